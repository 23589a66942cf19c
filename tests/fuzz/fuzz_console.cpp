// The console's command line: word splitting (BLTokenizer, BLWTokenizer),
// statement splitting with "$name" substitution, and CommandManager::Execute
// running the statements through the base library's commands ("set",
// "alias", "echo", ...) and a recording command of the target's own. Every
// token is a string of its own (no token runs past the line's end), the
// aliases an input defined are removed and the console variables get their
// values of before the input back.

#include "FuzzSupport.h"
#include "VarSnapshot.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/CommandManager.h"

#include <string>
#include <vector>

namespace
{

const ConsoleCommand* g_alias = nullptr;
std::vector<BLString> g_defined;

// The base library's "alias", noting the names an input defines.
bool NotingAlias(const BLString& args)
{
    BLTokenizer words(args);
    if (words.Count() >= 2)
        g_defined.push_back(words.GetToken(0));
    return g_alias != nullptr && g_alias->Execute(args);
}

int32_t g_recorded = 0;

bool Record(const BLString& args)
{
    g_recorded += args.Length();
    return args.Length() % 7 != 3;
}

void Walk(const BLTokenizer& tokens)
{
    int32_t total = 0;
    for (int32_t i = 0; i < tokens.Count(); ++i)
        total += tokens.GetToken(i).Length();
    (void)total;
    (void)tokens.GetToken(tokens.Count());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static vxfuzz::VarSnapshot defaults;
    static const bool ready = []
    {
        CommandManager* manager = CommandManager::GetInstance();
        g_alias = manager->FindCommand(BLString("alias"));
        static ConsoleCommand noting;
        noting.SetName("alias");
        noting.SetHandler(NotingAlias);
        manager->Register(&noting);
        static ConsoleCommand record;
        record.SetName("fuzzrecord");
        record.SetHandler(Record);
        manager->Register(&record);
        return true;
    }();
    (void)ready;
    // a command line is text up to its end: the input up to its first NUL
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    const BLString line(narrow.c_str());
    Walk(BLTokenizer(line));
    Walk(BLTokenizer(line, BLTokenizer::kStatements));
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const BLWTokenizer wide(BLWString(units.c_str()));
    for (int32_t i = 0; i <= wide.Count(); ++i)
        (void)wide.GetToken(i).Length();

    CommandManager* manager = CommandManager::GetInstance();
    manager->Execute(line);
    for (const BLString& name : g_defined)
        manager->RemoveAlias(name);
    g_defined.clear();
    defaults.Restore();
    return 0;
}
