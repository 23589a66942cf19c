/*
 * Formats messages and sends them to a scroll-back, the log or both, and keeps a history of typed
 * commands. The free functions format into g_message and pass the text to the current console's
 * member functions, which put it into mLineBuffer before storing or logging it. Both buffers are
 * overwritten by the next message. The scroll-back and history are arrays of owned string pointers
 * whose slots are filled from construction on, so adding an entry shifts pointers rather than
 * text.
 */
#include "ge_baselib/BLConsole.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLError.h"
#include "ge_baselib/BLFormat.h"
#include "ge_baselib/BLLog.h"

#include <cstring>
#include <new>

namespace
{

// Stands in for the file name in this file's out-of-memory errors.
constexpr const char* kConsoleSource = "console";

// Characters the free print functions keep of one message.
constexpr int32_t kMessageLength = 1023;

// Not owned: nothing in this file deletes the console it points to.
BLConsole* g_console = nullptr;

// Does not return null: a failed allocation leaves through BLRaiseOutOfMemory, which throws.
BLString* NewLine(const char* text, int32_t line)
{
    BLString* s = new (std::nothrow) BLString(text);
    if (s == nullptr)
        BLRaiseOutOfMemory(kConsoleSource, line);
    return s;
}

void DeleteLines(BLArray<BLString*>& lines, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        delete lines[i];
}

} // namespace

BLConsole* BLConsole::GetCurrent()
{
    return g_console;
}

void BLConsole::SetCurrent(BLConsole* console)
{
    g_console = console;
}

BLConsole::BLConsole()
{
    mLines.Resize(kLineCount);
    mHistory.Resize(kHistorySize);
    // Every slot is null before the first allocation, so the handler below can delete all of them
    // however far the filling got.
    for (int32_t i = 0; i < kLineCount; ++i)
        mLines[i] = nullptr;
    for (int32_t i = 0; i < kHistorySize; ++i)
        mHistory[i] = nullptr;
    try
    {
        for (int32_t i = 0; i < kLineCount; ++i)
            mLines[i] = NewLine("", __LINE__);
        for (int32_t i = 0; i < kHistorySize; ++i)
            mHistory[i] = NewLine("", __LINE__);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the strings made
        // so far are freed here.
        DeleteLines(mLines, kLineCount);
        DeleteLines(mHistory, kHistorySize);
        throw;
    }
}

BLConsole::~BLConsole()
{
    DeleteLines(mLines, kLineCount);
    DeleteLines(mHistory, kHistorySize);
}

void BLConsole::AddLine(const char* text)
{
    // the new line is made first, so a failure leaves the scroll-back whole
    BLString* line = NewLine(text, __LINE__);
    // Slot 0 is freed first, then the other 499 pointers move down over it. Slot 499 is left as a
    // duplicate of 498 until the new line replaces it.
    delete mLines[0];
    std::memmove(&mLines[0], &mLines[1], sizeof(BLString*) * (kLineCount - 1));
    mLines[kLineCount - 1] = line;
}

void BLConsole::AddHistory(const char* text)
{
    if (text == nullptr)
        text = "";
    // The count serves as an index bound here and as the insert position below, so it must stay
    // within 0..kHistorySize.
    for (int32_t i = 0; i < mHistoryCount; ++i)
    {
        if (BLStricmp(mHistory[i]->GetText(), text) != 0)
            continue;
        if (i >= mHistoryCount - 1)
            return;
        // the entry moves to the newest place and keeps its first spelling
        BLString* entry = mHistory[i];
        // With a, b, c, d held and "B" added, i is 1: c and d move down and b goes last, giving a,
        // c, d, b.
        std::memmove(&mHistory[i], &mHistory[i + 1], sizeof(BLString*) * (mHistoryCount - 1 - i));
        mHistory[mHistoryCount - 1] = entry;
        return;
    }
    // While there is room, the string made by the constructor is reused, so no pointer changes.
    if (mHistoryCount < kHistorySize)
    {
        *mHistory[mHistoryCount] = text;
        ++mHistoryCount;
        return;
    }
    // The history is full. The new entry is made before the oldest is deleted, so a failed
    // allocation here loses nothing.
    BLString* entry = NewLine(text, __LINE__);
    delete mHistory[0];
    std::memmove(&mHistory[0], &mHistory[1], sizeof(BLString*) * (kHistorySize - 1));
    mHistory[kHistorySize - 1] = entry;
}

void BLConsole::CopyFrom(BLConsole& other)
{
    if (&other == this)
        return;
    // Read through the virtual accessors, so a derived console can supply its own storage. The
    // lines must number at least kLineCount, and the history at least the count it reports, up to
    // kHistorySize.
    BLArray<BLString*>& lines = other.GetLines();
    BLArray<BLString*>& history = other.GetHistory();
    int32_t count = other.GetHistoryCount();
    if (count < 0)
        count = 0;
    if (count > kHistorySize)
        count = kHistorySize;
    mHistoryCount = count;
    mHistoryCursor = other.GetHistoryCursor();
    // The text is assigned, not the pointers, so each console goes on owning its own strings.
    for (int32_t i = 0; i < kLineCount; ++i)
        *mLines[i] = *lines[i];
    // Slots from count upwards keep their old text; AddHistory does not search them and overwrites
    // them as the history grows.
    for (int32_t i = 0; i < count; ++i)
        *mHistory[i] = *history[i];
    Refresh();
}

void BLConsole::Clear()
{
    // The strings stay allocated, because AddLine and CopyFrom expect a valid pointer in every
    // slot.
    for (int32_t i = 0; i < kLineCount; ++i)
        *mLines[i] = "";
}

void BLConsole::SetRefreshSuppressed(bool suppressed)
{
    mRefreshSuppressed = suppressed;
    // Passing false redraws even if refreshing was not suppressed before.
    if (!suppressed)
        Refresh();
}

int BLConsole::FormatLine(const char* format, va_list args)
{
    if (format == nullptr)
        format = "";
    // The free functions hand their text on through "%s": it is copied
    // as it stands, as the formatter would (a null text takes the formatter).
    if (format[0] == '%' && format[1] == 's' && format[2] == '\0')
    {
        // The argument is read from a copy, so args is still at its start if a null text falls
        // through to the formatter.
        va_list copy;
        va_copy(copy, args);
        const char* text = va_arg(copy, const char*);
        va_end(copy);
        if (text != nullptr)
        {
            // The search stops at kLineLength, which leaves the buffer's last byte for the
            // terminator. A longer text is cut there.
            const size_t length = strnlen(text, kLineLength);
            // memmove permits overlap, so the text may lie in mLineBuffer itself, which
            // GetLineBuffer hands to derived classes.
            std::memmove(mLineBuffer, text, length);
            mLineBuffer[length] = '\0';
            return static_cast<int>(length);
        }
    }
    BLVsnprintf(mLineBuffer, kLineLength + 1, format, args);
    mLineBuffer[kLineLength] = '\0';
    // Counted from the buffer, so the result is the length that was kept after any cut.
    return static_cast<int>(std::strlen(mLineBuffer));
}

void BLConsole::AddLineAndRefresh()
{
    // AddLine and Refresh are virtual, so the derived console decides what becomes of the line.
    AddLine(mLineBuffer);
    if (!mRefreshSuppressed)
        Refresh();
}

int BLConsole::VPrint(const char* format, va_list args)
{
    const int length = FormatLine(format, args);
    AddLineAndRefresh();
    return length;
}

int BLConsole::VPrintf(const char* format, va_list args)
{
    int length = FormatLine(format, args);
    // the console shows one message per line, so one trailing line feed is
    // dropped; a second stays
    if (length > 0 && mLineBuffer[length - 1] == '\n')
        mLineBuffer[--length] = '\0';
    // Passed as an argument to "%s", so a '%' in the finished text is not expanded again. The log
    // gets the line before the view is touched.
    BLLog::GetInstance()->Printf("%s", mLineBuffer);
    AddLineAndRefresh();
    return length;
}

int BLConsole::VLog(const char* format, va_list args)
{
    // Unlike VPrintf, this keeps a trailing line feed. It also replaces the text in the line
    // buffer although no line is added.
    const int length = FormatLine(format, args);
    BLLog::GetInstance()->Printf("%s", mLineBuffer);
    return length;
}

int BLConsole::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = VPrint(format, args);
    va_end(args);
    return result;
}

int BLConsole::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = VPrintf(format, args);
    va_end(args);
    return result;
}

int BLConsole::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = VLog(format, args);
    va_end(args);
    return result;
}

int BLConsole::DebugPrint(const char* format, ...)
{
    // The setting is tested before any formatting, so a disabled message leaves the line buffer as
    // it was.
    if (!s_debug.GetBool())
        return 0;
    va_list args;
    va_start(args, format);
    const int result = VPrint(format, args);
    va_end(args);
    return result;
}

int BLConsole::DebugPrintf(const char* format, ...)
{
    if (!s_debug.GetBool())
        return 0;
    va_list args;
    va_start(args, format);
    const int result = VPrintf(format, args);
    va_end(args);
    return result;
}

int BLConsole::DebugLog(const char* format, ...)
{
    if (!s_debug.GetBool())
        return 0;
    va_list args;
    va_start(args, format);
    const int result = VLog(format, args);
    va_end(args);
    return result;
}

// The 500 lines from the base constructor stay empty, so CopyFrom can still read them from this
// console.
void BLDefaultConsole::AddLine(const char* /*text*/) {}

const BLString& BLDefaultConsole::GetInputText()
{
    // Static, because the caller receives a reference that must outlive the call.
    static const BLString empty;
    return empty;
}

// The free functions format into one shared buffer and pass the result on as
// text, so a '%' that an argument brings in is printed, not expanded.
namespace
{

// Holds one message at a time: the pointer FormatMessage returns shows the new text after the next
// call.
char g_message[kMessageLength + 1];

const char* FormatMessage(const char* format, va_list args)
{
    if (format == nullptr)
        format = "";
    BLVsnprintf(g_message, kMessageLength + 1, format, args);
    g_message[kMessageLength] = '\0';
    return g_message;
}

// Hands the message on to the current console; 0 without one.
int PassOn(int (BLConsole::*output)(const char*, ...), const char* format, va_list args)
{
    if (g_console == nullptr)
        return 0;
    // An argument "50%d" printed through "%s" becomes the message "50%d", which FormatLine then
    // copies literally. At 1023 characters at most, the message fits the console line without a
    // second cut.
    return (g_console->*output)("%s", FormatMessage(format, args));
}

} // namespace

int ConsolePrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = PassOn(&BLConsole::Print, format, args);
    va_end(args);
    return result;
}

int ConsolePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = PassOn(&BLConsole::Printf, format, args);
    va_end(args);
    return result;
}

int ConsoleLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = PassOn(&BLConsole::Log, format, args);
    va_end(args);
    return result;
}

int ConsoleDebugPrint(const char* format, ...)
{
    // The member function tests s_debug too; testing here first saves formatting a message that
    // would be dropped.
    if (!s_debug.GetBool())
        return 0;
    va_list args;
    va_start(args, format);
    const int result = PassOn(&BLConsole::DebugPrint, format, args);
    va_end(args);
    return result;
}

int ConsoleDebugPrintf(const char* format, ...)
{
    if (!s_debug.GetBool())
        return 0;
    va_list args;
    va_start(args, format);
    const int result = PassOn(&BLConsole::DebugPrintf, format, args);
    va_end(args);
    return result;
}

int ConsoleDebugLog(const char* format, ...)
{
    if (!s_debug.GetBool())
        return 0;
    va_list args;
    va_start(args, format);
    const int result = PassOn(&BLConsole::DebugLog, format, args);
    va_end(args);
    return result;
}
