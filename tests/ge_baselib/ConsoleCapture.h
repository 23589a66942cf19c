#pragma once
// A console for tests: becomes the current console for its lifetime and
// keeps every line printed to it. The log is switched off meanwhile, so
// nothing lands in the working folder.

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLLog.h"

#include <string>
#include <vector>

namespace vxtest
{

class ConsoleCapture : public BLConsole
{
public:
    ConsoleCapture() : mPrevious(BLConsole::GetCurrent()), mPreviousLog(fs_logfile.GetWideText())
    {
        fs_logfile.SetText("");
        BLConsole::SetCurrent(this);
    }
    ~ConsoleCapture() override
    {
        BLConsole::SetCurrent(mPrevious);
        fs_logfile.SetWideText(mPreviousLog);
    }

    void AddLine(const char* text) override { mLines.push_back(text != nullptr ? text : ""); }
    void Refresh() override {}
    void SetInputText(const char*) override {}
    const BLString& GetInputText() override { return mInput; }
    void ScrollUp(int32_t) override {}
    void ScrollDown(int32_t) override {}
    void SetInputOption(int32_t) override {}
    void Activate() override {}

    const std::vector<std::string>& Lines() const { return mLines; }
    void Forget() { mLines.clear(); }

private:
    BLConsole* mPrevious;
    BLWString mPreviousLog;
    BLString mInput;
    std::vector<std::string> mLines;
};

} // namespace vxtest
