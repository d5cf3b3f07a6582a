// Releasing the heap's free pages through the C library's allocator.
#include "platform/memory.h"

#include <malloc.h>

namespace platform {

void ReleaseFreeMemory() { malloc_trim(0); }

}  // namespace platform
