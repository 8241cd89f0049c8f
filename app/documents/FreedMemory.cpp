/*
 * Asks the C library to return free heap memory to the system.
 */
#include "app/documents/FreedMemory.h"

#include <malloc.h>

void returnFreedMemory()
{
    malloc_trim(0);
}
