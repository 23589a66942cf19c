#include "ge_baselib/BLLog.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLFormat.h"
#include "platform/system/SysFile.h"
#include "platform/system/SysPath.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

namespace
{

// Deletes the log at exit unless the base library's shutdown already has.
BLSingletonExitHolder<BLLog> g_logHolder;

// The file name as the file layer takes it; empty when logging is off.
std::string LogFileName()
{
    const char16_t* name = fs_logfile.GetWideText().GetText();
    if (name == nullptr || name[0] == 0)
        return std::string();
    return sys::Utf16ToUtf8(name);
}

} // namespace

BLLog::BLLog()
{
    const std::string name = LogFileName();
    if (!name.empty())
        sys::DeleteFile(name);
}

int BLLog::Printf(const char* format, ...)
{
    const std::string name = LogFileName();
    if (name.empty())
        return 0;
    static char buffer[kLineLength + 2];
    va_list args;
    va_start(args, format);
    BLVsnprintf(buffer, kLineLength, format != nullptr ? format : "", args);
    va_end(args);
    buffer[kLineLength] = '\0';
    size_t length = std::strlen(buffer);
    buffer[length++] = '\n';

    sys::File file;
    if (!file.Open(name, sys::FileMode::Append))
    {
        NoteLoss(file.LastError());
        return 0;
    }
    const bool written =
        file.Seek(0, sys::SeekOrigin::End) >= 0 && file.Write(buffer, length) == static_cast<int64_t>(length);
    const int error = file.LastError();
    if (file.Close() && written)
    {
        mWritten = true;
        return 0;
    }
    NoteLoss(error != 0 ? error : file.LastError());
    return -1;
}

void BLLog::NoteLoss(int error)
{
    // no log folder at all was told at start-up; a log that stops working is not
    if (!mWritten && error == ENOENT)
        return;
    if (mLostLines++ == 0)
        mFirstLossError = error;
}
