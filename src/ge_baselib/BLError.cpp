/*
 * Implements an exception that owns heap copies of its message and file name, so it does not
 * depend on the caller's strings. Constructing it from texts logs the report and then calls the
 * debugger break; copying it does neither.
 */
#include "ge_baselib/BLError.h"

#include "ge_baselib/BLLog.h"
#include "platform/kit/KitMemory.h"
#include "platform/system/SysDebug.h"

#include <cstring>
#include <new>

namespace
{

char* CopyText(const char* text)
{
    if (text == nullptr)
        text = "UNKNOWN";
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(kit::HeapAlloc(n));
    // A BLError cannot be raised here, as making one needs this function again.
    if (copy == nullptr)
        throw std::bad_alloc();
    std::memcpy(copy, text, n);
    return copy;
}

} // namespace

BLError::BLError(const char* message, int32_t code, const char* file, int32_t line)
    : mMessage(CopyText(message)), mCode(code), mFile(CopyText(file)), mLine(line)
{
    // Runs after the members are set, so a null text is already "UNKNOWN" in the report.
    BLLog::GetInstance()->Printf("*** EXCEPTION %x at %s (%i): %s", static_cast<unsigned>(mCode), mFile,
                                 mLine, mMessage);
    sys::BreakIntoDebugger();
}

BLError::BLError(const BLError& other)
    : mMessage(CopyText(other.mMessage)), mCode(other.mCode), mFile(CopyText(other.mFile)), mLine(other.mLine)
{
}

BLError& BLError::operator=(const BLError& other)
{
    if (this != &other)
    {
        // Both copies are made before the old texts are freed, so a failed allocation leaves this
        // error's contents as they were.
        char* message = CopyText(other.mMessage);
        char* file = CopyText(other.mFile);
        kit::HeapFree(mMessage);
        kit::HeapFree(mFile);
        mMessage = message;
        mFile = file;
        mCode = other.mCode;
        mLine = other.mLine;
    }
    return *this;
}

BLError::~BLError()
{
    kit::HeapFree(mMessage);
    kit::HeapFree(mFile);
}

void BLRaise(const char* message, int32_t code, const char* file, int32_t line)
{
    throw BLError(message, code, file, line);
}
