#pragma once

namespace vl {

// Whether the machine has a graphics card that programs can use. Loads no driver.
bool hasGraphicsCard();

}  // namespace vl
