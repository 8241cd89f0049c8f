#pragma once

// Allocator settings for a process that opens big documents, made once at start-up. A DOM is
// millions of small blocks; glibc keeps freed ones of this size in fast bins and merges them all
// at once (malloc_consolidate) the next time a large block is freed or memory is trimmed, which
// stalls closing a big document and exiting for a second or more.
void tuneAllocatorForDocuments();

// Gives the memory a closed document freed back to the system. A DOM is millions of small
// blocks, which the allocator would otherwise keep for the process after they are freed.
void returnFreedMemory();
