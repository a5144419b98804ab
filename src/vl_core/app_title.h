#pragma once

namespace vl {

inline constexpr char kAppTitle[] = "Vantrel Player";

}  // namespace vl
