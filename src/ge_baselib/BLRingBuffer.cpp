/*
 * Prints the ring buffer template's warning, keeping the console include out of its header.
 */
#include "ge_baselib/BLRingBuffer.h"

#include "ge_baselib/BLConsole.h"

namespace bl_detail
{

void WarnRingBufferNotEmpty()
{
    ConsolePrintf("%s", "!BLRingBuffer::SetMaxSize: Buffer not empty");
}

} // namespace bl_detail
