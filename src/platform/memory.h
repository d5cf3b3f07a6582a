// The door's heap between calls' busy moments: what a node that sits idle gives back.
#pragma once

namespace platform {

// Returns the heap's free pages to the kernel (the pages freed since the last time stay
// dirty otherwise, in every idle node). Cheap when little was freed.
void ReleaseFreeMemory();

}  // namespace platform
