/*
 * Passes requests to the C heap, asking for one byte instead of zero so that null means exhaustion
 * alone.
 */
#include "platform/kit/KitMemory.h"

#include <cstdlib>

namespace kit
{

void* HeapAlloc(size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void* HeapResize(void* block, size_t size)
{
    return std::realloc(block, size == 0 ? 1 : size);
}

void HeapFree(void* block)
{
    std::free(block);
}

} // namespace kit
