#pragma once

// Gives the memory a closed document freed back to the system. A DOM is millions of small
// blocks, which the allocator would otherwise keep for the process after they are freed.
void returnFreedMemory();
