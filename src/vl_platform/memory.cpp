#include "vl_platform/memory.h"

#include <malloc.h>

namespace vl {

void returnFreedMemory()
{
    malloc_trim(0);
}

}  // namespace vl
