#pragma once
// The console: every message of the program goes through the current console
// and, for most messages, on into the log file.
//
// A message carries its severity in its first character ('?' error, '!'
// warning or notice; '&', '>' and '|' only choose a colour). The console and
// the log keep the text as it is, severity character included, one message
// per line:
//   Print   scroll-back only
//   Printf  scroll-back and log (one trailing line feed is dropped first)
//   Log     log only
// The Debug variants do the same, but only while the setting s_debug is on.
//
// BLConsole keeps the last 500 lines (index 0 the oldest) and the last 50
// typed commands; a console window derives from it and supplies the view
// hooks. BLDefaultConsole has no view and keeps no lines; it feeds the log.
//
// Formatting goes through BLFormat, so in a format %s is narrow and %S wide
// (char16_t) text. Main thread only: the line buffers are shared and
// unlocked.

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLString.h"

#include <cstdarg>
#include <cstdint>

class BLConsole
{
public:
    static constexpr int32_t kLineCount = 500;
    static constexpr int32_t kHistorySize = 50;
    // Characters one formatted console line keeps.
    static constexpr int32_t kLineLength = 2048;

    // The process-wide console that all code prints through; null before the
    // base library starts and after it shuts down.
    static BLConsole* GetCurrent();
    // Does not delete the previous console: the caller swaps and deletes.
    static void SetCurrent(BLConsole* console);

    BLConsole();
    virtual ~BLConsole();
    BLConsole(const BLConsole&) = delete;
    BLConsole& operator=(const BLConsole&) = delete;

    virtual BLArray<BLString*>& GetLines() { return mLines; }
    virtual BLArray<BLString*>& GetHistory() { return mHistory; }
    virtual int32_t GetHistoryCount() const { return mHistoryCount; }
    // Stores the count; the entries stay as they are.
    virtual void SetHistoryCount(int32_t count) { mHistoryCount = count; }
    // Kept for console views that step through the history; -1 when none
    // is chosen.
    virtual int32_t GetHistoryCursor() const { return mHistoryCursor; }
    virtual void SetHistoryCursor(int32_t cursor) { mHistoryCursor = cursor; }
    // The first scroll-back line a view shows.
    virtual int32_t GetScrollPosition() const { return mScrollPosition; }
    virtual void SetScrollPosition(int32_t position) { mScrollPosition = position; }
    virtual void SetFlag(bool flag) { mFlag = flag; }
    virtual bool GetFlag() const { return mFlag; }

    // Drops the oldest line and appends the text as the newest; the scroll
    // position stays.
    virtual void AddLine(const char* text);
    // Appends a typed command. A command that is already there (ignoring
    // case) moves to the newest place and keeps its first spelling; when 50
    // are held the oldest goes.
    virtual void AddHistory(const char* text);
    // Takes over another console's lines and history (count, cursor and
    // entries), then refreshes. Used when a console window replaces the
    // current console and when it hands back.
    virtual void CopyFrom(BLConsole& other);
    // Empties all 500 lines without a refresh.
    virtual void Clear();

    // Each returns the length of the formatted line, 0 when nothing was done.
    int Print(const char* format, ...);
    int Printf(const char* format, ...);
    int Log(const char* format, ...);
    int DebugPrint(const char* format, ...);
    int DebugPrintf(const char* format, ...);
    int DebugLog(const char* format, ...);
    int VPrint(const char* format, va_list args);
    int VPrintf(const char* format, va_list args);
    int VLog(const char* format, va_list args);

    // While suppressed, new lines do not redraw the view; lifting the
    // suppression redraws at once.
    virtual void SetRefreshSuppressed(bool suppressed);
    bool IsRefreshSuppressed() const { return mRefreshSuppressed; }

    // View hooks.
    virtual void Refresh() = 0;
    virtual void SetInputText(const char* text) = 0;
    virtual const BLString& GetInputText() = 0;
    virtual void ScrollUp(int32_t lines) = 0;
    virtual void ScrollDown(int32_t lines) = 0;
    virtual void SetInputOption(int32_t option) = 0;
    virtual void Activate() = 0;
    virtual void Show(bool /*visible*/) {}

protected:
    // The text formatted last.
    const char* GetLineBuffer() const { return mLineBuffer; }

private:
    // Formats into the line buffer, cut to kLineLength characters; returns
    // the length.
    int FormatLine(const char* format, va_list args);
    void AddLineAndRefresh();

    BLArray<BLString*> mLines;
    BLArray<BLString*> mHistory;
    int32_t mHistoryCount = 0;
    int32_t mHistoryCursor = -1;
    bool mFlag = true;
    bool mRefreshSuppressed = false;
    int32_t mScrollPosition = 0;
    char mLineBuffer[kLineLength + 1] = {};
};

// The console the base library starts with: no view, no scroll-back (its
// AddLine does nothing), every hook a no-op. Its Printf still feeds the log
// and its history still works.
class BLDefaultConsole : public BLConsole
{
public:
    void AddLine(const char* text) override;
    void Refresh() override {}
    void SetInputText(const char* /*text*/) override {}
    const BLString& GetInputText() override;
    void ScrollUp(int32_t /*lines*/) override {}
    void ScrollDown(int32_t /*lines*/) override {}
    void SetInputOption(int32_t /*option*/) override {}
    void Activate() override {}
};

// Format into one shared buffer (at most 1023 characters kept) and hand the
// finished text to the current console, so a '%' inside an argument is never
// expanded twice. Each returns what the console returns, 0 without a console.
int ConsolePrint(const char* format, ...);      // scroll-back only
int ConsolePrintf(const char* format, ...);     // scroll-back and log
int ConsoleLog(const char* format, ...);        // log only
int ConsoleDebugPrint(const char* format, ...); // the same, while s_debug is on
int ConsoleDebugPrintf(const char* format, ...);
int ConsoleDebugLog(const char* format, ...);
