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

// The base library's default console gives the no-op view hooks.
class ConsoleCapture : public BLDefaultConsole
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

    const std::vector<std::string>& Lines() const { return mLines; }
    void Forget() { mLines.clear(); }

    // Whether any line holds the part.
    bool Has(const std::string& part) const
    {
        for (const std::string& line : mLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Lines of one severity, by their first character ('?', '!').
    size_t CountStartingWith(char severity) const
    {
        size_t n = 0;
        for (const std::string& line : mLines)
            n += !line.empty() && line[0] == severity;
        return n;
    }

private:
    BLConsole* mPrevious;
    BLWString mPreviousLog;
    std::vector<std::string> mLines;
};

} // namespace vxtest
