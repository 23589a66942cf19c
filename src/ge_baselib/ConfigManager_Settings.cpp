// The console's "set" command of the variable registry.

#include "ge_baselib/ConfigManager.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/ConsoleVar.h"

#include <cstring>

namespace
{

void PrintListing(ConsoleVar* var)
{
    char flags[4] = {'-', '-', '-', 0};
    if (var->GetFlags() & ConsoleVar::kFlagReadOnly)
        flags[0] = 'r';
    if (var->GetFlags() & ConsoleVar::kFlagPersistent)
        flags[1] = 'p';
    if (var->GetFlags() & ConsoleVar::kFlagOwned)
        flags[2] = 'a';
    const char type[2] = {var->GetType(), 0};
    if (var->GetType() == ConsoleVar::kTypeBool)
    {
        ConsolePrint("[%s][%s] %s = %s", type, flags, var->GetName(), var->GetBool() ? "on" : "off");
        return;
    }
    const char* text = var->GetText().GetText();
    ConsolePrint("[%s][%s] %s = \"%s\"", type, flags, var->GetName(), text != nullptr ? text : "");
}

// Lists the variables whose lower-case name holds the lower-case part (every
// variable for null), with the console's redraw held back meanwhile.
// Answers how many were listed.
int32_t ListMatching(ConfigManager& registry, const char* part)
{
    BLString needle(part != nullptr ? part : "");
    needle.ToLower();
    BLList<ConsoleVar*> matches;
    registry.ForEach(
        [&](const BLString& name, ConsoleVar* var)
        {
            BLString lower(name);
            lower.ToLower();
            if (part == nullptr || std::strstr(lower.GetText(), needle.GetText()) != nullptr)
                matches.PushBack(var);
            return true;
        });
    if (matches.GetCount() == 0)
        return 0;
    BLConsole* console = BLConsole::GetCurrent();
    if (console != nullptr)
        console->SetRefreshSuppressed(true);
    for (ConsoleVar* var : matches)
        PrintListing(var);
    if (console != nullptr)
        console->SetRefreshSuppressed(false);
    return matches.GetCount();
}

} // namespace

void ConfigManager::ConsoleSet(const char* line)
{
    if (line == nullptr)
        return;
    BLTokenizer words{BLString(line)};
    if (words.Count() == 0)
    {
        ListMatching(*this, nullptr);
        return;
    }
    const BLString& name = words.GetToken(0);
    if (ConsoleVar* var = FindVar(name))
    {
        if (words.Count() < 2)
        {
            PrintListing(var);
            return;
        }
        // The value is the raw rest after the first blank, quotes, commas
        // and further blanks included; without a blank it is empty.
        const char* blank = std::strchr(line, ' ');
        const char* value = blank != nullptr ? blank + 1 : "";
        if (var->GetFlags() & ConsoleVar::kFlagReadOnly)
        {
            ConsolePrint("?%s is read only.", var->GetName());
            return;
        }
        var->SetText(value);
        return;
    }
    if (BLConsole::GetCurrent() == nullptr)
        return;
    if (words.Count() >= 2)
        ConsolePrint("?variable %s not found", name.GetText());
    if (ListMatching(*this, name.GetText()) == 0)
        ConsolePrint("!no matches found");
}
