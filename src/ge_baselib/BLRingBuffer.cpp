#include "ge_baselib/BLRingBuffer.h"

#include "ge_baselib/BLLog.h"

namespace bl_detail
{

// FIXME: goes to the console once the base library has one; until then the
// line goes straight to the log, where the console would also have sent it.
void WarnRingBufferNotEmpty()
{
    BLLog::GetInstance()->Printf("%s", "!BLRingBuffer::SetMaxSize: Buffer not empty");
}

} // namespace bl_detail
