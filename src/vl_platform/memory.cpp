#include "vl_platform/memory.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VL_ADDRESS_SANITIZER 1
#endif

namespace vl {

void returnFreedMemory()
{
    // Under the address sanitizer, which allocates for itself, the C library's heap holds nothing
    // to give back. Yet the first call sets that heap up for the calling thread without a lock, and
    // of two workers that first call it at once, the second to end aborts the process.
#ifndef VL_ADDRESS_SANITIZER
    malloc_trim(0);
#endif
}

}  // namespace vl
