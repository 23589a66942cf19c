/*
 * Holds one process-wide callback and forwards reports to it, dropping any whose message is null.
 */
#include "platform/kit/KitError.h"

namespace kit
{

namespace
{
ErrorCallback g_callback = nullptr;
}

void SetErrorCallback(ErrorCallback callback)
{
    g_callback = callback;
}

ErrorCallback GetErrorCallback()
{
    return g_callback;
}

void ReportError(ErrorKind kind, const char* message)
{
    if (g_callback != nullptr && message != nullptr)
        g_callback(kind, message);
}

} // namespace kit
