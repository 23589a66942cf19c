/*
 * Runs console command lines and holds the built-in commands. CommandManager::Execute splits a
 * line into statements and hands each to a ConsoleCommand's handler, or expands an alias and calls
 * itself with the result. Handlers reach back into the manager to list commands or edit aliases,
 * so the maps can change while a line is running. The maps hold plain pointers to commands they do
 * not own, which is why commands register and unregister themselves. One nesting counter is shared
 * by all running lines.
 */
#include "ge_baselib/CommandManager.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/StringsMetaList.h"

namespace
{

// Command lines in progress, aliases included. Every way out of Execute
// gives its own step back, so a refused line leaves the count where the
// line found it and the next line starts from 0.
int32_t g_nesting = 0;

// Deletes the manager at exit unless the base library's shutdown already
// has.
BLSingletonExitHolder<CommandManager> g_commandManagerHolder;

// Counts one running line for as long as the object lives. Copying is disabled because a copy
// would count down on destruction without having counted up.
class NestingStep
{
public:
    NestingStep() { ++g_nesting; }
    ~NestingStep() { --g_nesting; }
    NestingStep(const NestingStep&) = delete;
    NestingStep& operator=(const NestingStep&) = delete;
};

// Drops the message when there is no console. Strings must be passed as GetText() pointers to
// match %s, not as BLString objects.
template <typename... Args>
void Print(const char* format, Args... args)
{
    if (BLConsole* console = BLConsole::GetCurrent())
        console->Print(format, args...);
}

// The command line's first word and the text after the blank that ends it.
void SplitStatement(const BLString& statement, BLString& name, BLString& rest, int32_t& blank)
{
    // For "echo a b" blank is 4, name is "echo" and rest is "a b". Without a blank the whole
    // statement is the name and blank stays negative, which tells Execute that there are no
    // arguments to append.
    blank = statement.Find(' ');
    if (blank < 0)
    {
        name = statement;
        rest = BLString("");
        return;
    }
    name = statement.Left(blank);
    rest = statement.Mid(blank + 1, statement.Length());
}

bool HandleSet(const BLString& args)
{
    // The outcome of the assignment is not looked at, so a "set" that fails does not stop the
    // statements after it.
    ConfigManager::GetInstance()->ConsoleSet(args.GetText());
    return true;
}

bool HandleCmdList(const BLString& /*args*/)
{
    CommandManager::GetInstance()->ListCommands();
    return true;
}

bool HandleClear(const BLString& /*args*/)
{
    if (BLConsole* console = BLConsole::GetCurrent())
        console->Clear();
    return true;
}

bool HandleEcho(const BLString& args)
{
    if (BLConsole::GetCurrent() != nullptr)
        ConsolePrint("%s", args.GetText() != nullptr ? args.GetText() : "");
    return true;
}

// The word count selects the action: none lists the aliases, one removes that alias, two or more
// define it.
bool HandleAlias(const BLString& args)
{
    CommandManager* manager = CommandManager::GetInstance();
    BLTokenizer words(args);
    if (words.Count() == 0)
    {
        manager->ListAliases();
        return true;
    }
    const BLString& name = words.GetToken(0);
    if (words.Count() == 1)
    {
        if (manager->RemoveAlias(name))
            return true;
        Print("?alias: unknown alias '%s'", name.GetText());
        return false;
    }
    // The alias text is the raw rest of the line after the name and one
    // more character: quotes, commas and blanks stay as typed.
    int32_t start = 0;
    // Moves start to the first character of the name. With " hi echo a" start becomes 1, the name
    // has 2 characters, and the alias text begins at 1 + 2 + 1 = 4, giving "echo a".
    while (args.GetAt(start) == ' ' || args.GetAt(start) == ',')
        ++start;
    manager->DefineAlias(name, args.Mid(start + name.Length() + 1, args.Length()));
    return true;
}

bool HandleReloadStrings(const BLString& /*args*/)
{
    // Uses GetExisting so that the command does not create a list merely to reload it.
    if (StringsMetaList* list = StringsMetaList::GetExisting())
        list->Reload();
    return true;
}

// These objects are defined after g_commandManagerHolder and so are destroyed before it, which
// lets their destructors still find a manager that shutdown has not deleted.
ConsoleCommand g_cmdSet("set", HandleSet);
ConsoleCommand g_cmdCmdList("cmdlist", HandleCmdList);
ConsoleCommand g_cmdClear("clear", HandleClear);
ConsoleCommand g_cmdEcho("echo", HandleEcho);
ConsoleCommand g_cmdAlias("alias", HandleAlias);
ConsoleCommand g_cmdReloadStrings("reloadstrings", HandleReloadStrings);

} // namespace

// --- ConsoleCommand ---

ConsoleCommand::ConsoleCommand(const char* name, Handler handler) : mHandler(handler), mName(name)
{
    CommandManager::GetInstance()->Register(this);
}

ConsoleCommand::~ConsoleCommand()
{
    // GetExisting, not GetInstance: a command destroyed after the manager must not bring a new one
    // to life.
    if (CommandManager* manager = CommandManager::GetExisting())
        manager->UnregisterCommand(this);
}

bool ConsoleCommand::Execute(const BLString& args) const
{
    if (mHandler == nullptr)
        return false;
    return mHandler(BLString::Formatted("%s", args.GetText() != nullptr ? args.GetText() : ""));
}

// --- CommandManager ---

CommandManager::~CommandManager() = default;

int32_t CommandManager::GetNestingDepth()
{
    return g_nesting;
}

// The map key is the command's name at this moment; a later SetName does not move the entry. A
// replaced command is only dropped from the map, not deleted, and does not come back when its
// successor unregisters.
void CommandManager::Register(ConsoleCommand* command)
{
    if (command == nullptr)
        return;
    mCommands.Remove(command->GetName());
    mCommands.Insert(command->GetName(), command, true);
}

void CommandManager::Unregister(const BLString& name)
{
    if (!mCommands.Remove(name))
        Print("?Cannot unregister unknown command %s", name.GetText());
}

void CommandManager::UnregisterCommand(const ConsoleCommand* command)
{
    if (command == nullptr)
        return;
    auto* node = mCommands.Find(command->GetName());
    // Compares pointers because another command may have taken the name. Destroying the replaced
    // one must not remove its successor.
    if (node != nullptr && node->mValue == command)
        mCommands.Remove(command->GetName());
}

// A disabled command looks absent, so Execute goes on to an alias of that name. DefineAlias
// searches the map directly, so a disabled command still blocks new aliases.
ConsoleCommand* CommandManager::FindCommand(const BLString& name) const
{
    auto* node = mCommands.Find(name);
    if (node == nullptr || node->mValue->GetEnabled() == 0)
        return nullptr;
    return node->mValue;
}

void CommandManager::Enable(const BLString& name, int32_t value)
{
    auto* node = mCommands.Find(name);
    if (node == nullptr)
    {
        Print("?Cannot activate unknown command %s", name.GetText());
        return;
    }
    node->mValue->SetEnabled(value);
}

bool CommandManager::Execute(const BLString& line)
{
    NestingStep step;
    // The step above already counts this line, so 128 nested lines run and the 129th is refused.
    // An alias that runs itself ends here, and the false travels back through all the levels.
    if (g_nesting > kMaxNesting)
    {
        Print("?Recursive command sequence");
        return false;
    }
    if (line.IsEmpty())
        return true;
    // Statements run in order, and a failure stops the rest without undoing those already run.
    BLTokenizer statements(line, BLTokenizer::kStatements);
    for (int32_t i = 0; i < statements.Count(); ++i)
    {
        const BLString& statement = statements.GetToken(i);
        BLString name;
        BLString args;
        int32_t blank = -1;
        SplitStatement(statement, name, args, blank);
        if (ConsoleCommand* command = FindCommand(name))
        {
            if (!command->Execute(args))
                return false;
            continue;
        }
        if (const BLString* alias = FindAlias(name))
        {
            // The arguments follow the alias text after the one blank.
            BLString expanded(*alias);
            // Copying from blank itself keeps the separator: alias text "echo hi" called with " a
            // b" becomes "echo hi a b". If the alias holds several statements, the arguments join
            // the last one.
            if (blank >= 0)
                expanded.Append(statement.Mid(blank, statement.Length()));
            if (!Execute(expanded))
                return false;
            continue;
        }
        Print("?unknown command '%s'", name.GetText());
        return false;
    }
    return true;
}

void CommandManager::ListCommands()
{
    BLMapTree<BLString, ConsoleCommand*>::ScopedIterationLock lock(mCommands);
    for (auto* node = mCommands.First(); node != nullptr; node = mCommands.Next(node))
    {
        if (node->mValue->GetEnabled() != 0)
            Print("%s\n", node->mKey.GetText());
    }
}

void CommandManager::DefineAlias(const BLString& name, const BLString& text)
{
    if (mCommands.Find(name) != nullptr)
    {
        Print("?Invalid alias identifier '%s'", name.GetText());
        return;
    }
    if (mAliases.Find(name) != nullptr)
    {
        Print("Note: alias '%s' has been redefined", name.GetText());
        mAliases.Remove(name);
    }
    mAliases.Insert(name, text, true);
}

bool CommandManager::RemoveAlias(const BLString& name)
{
    return mAliases.Remove(name);
}

// The pointer leads into the map's node, so it must not be kept across a removal or redefinition
// of the alias. Execute copies the text before running it for that reason.
const BLString* CommandManager::FindAlias(const BLString& name) const
{
    auto* node = mAliases.Find(name);
    return node != nullptr ? &node->mValue : nullptr;
}

void CommandManager::ListAliases()
{
    // The console is fetched once, so the one whose refresh is suppressed is also the one switched
    // back on.
    BLConsole* console = BLConsole::GetCurrent();
    if (console != nullptr)
        console->SetRefreshSuppressed(true);
    {
        BLMapTree<BLString, BLString>::ScopedIterationLock lock(mAliases);
        for (auto* node = mAliases.First(); node != nullptr; node = mAliases.Next(node))
            Print("%s: %s", node->mKey.GetText(), node->mValue.GetText());
    }
    if (console != nullptr)
        console->SetRefreshSuppressed(false);
}
