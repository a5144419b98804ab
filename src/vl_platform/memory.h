#pragma once

namespace vl {

// Gives back to the system the memory that was freed but kept for later allocations, such as that
// of a thread which has ended. It takes up to tens of milliseconds and may hold up other threads'
// allocations meanwhile: call it from a worker, once after a large release.
void returnFreedMemory();

}  // namespace vl
