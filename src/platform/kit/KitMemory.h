#pragma once
// The engine heap. Every container and string buffer that does not come from
// the small-block allocator is taken from here and given back here.

#include <cstddef>

namespace kit
{

// A block of at least `size` bytes, or null when the heap is exhausted.
void* HeapAlloc(size_t size);
// The block (from HeapAlloc) moved or grown in place to at least `size`
// bytes, its first bytes kept; null when the heap is exhausted, and the old
// block then stays as it was.
void* HeapResize(void* block, size_t size);
// Takes back a block from HeapAlloc; null is ignored.
void HeapFree(void* block);

} // namespace kit
