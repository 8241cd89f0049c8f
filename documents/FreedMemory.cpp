#include "documents/FreedMemory.h"

#include <malloc.h>

void tuneAllocatorForDocuments()
{
    // Without fast bins a freed block merges with its free neighbours as it is freed.
    mallopt(M_MXFAST, 0);
}

void returnFreedMemory()
{
    malloc_trim(0);
}
