#pragma once
// Console commands: named functions that the console, key bindings, scripts
// and other code run by a line of text.
//
// A ConsoleCommand is a static object of the area that owns the function; it
// registers itself by name with the CommandManager when it is constructed,
// and a later registration of the same name (any case) replaces the earlier
// one. The manager runs command lines: "$name" substitution and statement
// splitting (BLTokenizer.h), then for each statement the command named by
// its first word with the rest after one blank as argument text, else an
// alias of that name (its text followed by the same arguments, run as a
// command line of its own). An unknown name, a handler that answers false or
// nesting deeper than kMaxNesting ends the line.
//
// Names of commands and aliases are matched without regard to case. All
// output of the manager goes to the console's scroll-back only, not to the
// log. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class ConsoleCommand
{
public:
    // Gets the argument text; false ends the command line.
    using Handler = bool (*)(const BLString& args);

    // An unregistered command without name or handler.
    ConsoleCommand() = default;
    // Registers the command, making the manager when there is none.
    ConsoleCommand(const char* name, Handler handler);
    // Leaves the manager when it still holds this command, so no entry
    // outlives its command.
    ~ConsoleCommand();
    ConsoleCommand(const ConsoleCommand&) = delete;
    ConsoleCommand& operator=(const ConsoleCommand&) = delete;

    // False without a handler; otherwise the handler's answer. The handler
    // gets a copy of the text cut at 8192 characters.
    bool Execute(const BLString& args) const;

    const BLString& GetName() const { return mName; }
    void SetName(const char* name) { mName = BLString(name); }
    void SetHandler(Handler handler) { mHandler = handler; }
    void SetEnabled(int32_t enabled) { mEnabled = enabled; }
    int32_t GetEnabled() const { return mEnabled; }

private:
    Handler mHandler = nullptr;
    BLString mName;
    // 0: treated as absent
    int32_t mEnabled = 1;
};

// Made by the first console command's constructor (or the first
// GetInstance), during static initialisation; deleted once, by the base
// library's shutdown before the variable registry, or by the exit holder.
class CommandManager : public BLSingletonOnFirstUse<CommandManager>
{
public:
    // Deeper nesting of command lines (aliases running aliases) fails with
    // "?Recursive command sequence".
    static constexpr int32_t kMaxNesting = 128;

    CommandManager() = default;
    virtual ~CommandManager();

    // The later registration of a name wins.
    void Register(ConsoleCommand* command);
    // Prints "?Cannot unregister unknown command %s" for an unknown name.
    void Unregister(const BLString& name);
    // Removes the entry only when it is this command; silent.
    void UnregisterCommand(const ConsoleCommand* command);
    // The registered and enabled command of that name, or null.
    ConsoleCommand* FindCommand(const BLString& name) const;
    // Prints "?Cannot activate unknown command %s" for an unknown name.
    void Enable(const BLString& name, int32_t value);

    // True when every statement ran and none answered false.
    bool Execute(const BLString& line);
    bool Execute(const char* line) { return Execute(BLString(line)); }

    // "%s\n" with the name of every enabled command, in name order.
    void ListCommands();

    // A command of that name refuses the alias; an existing alias is
    // replaced with a note.
    void DefineAlias(const BLString& name, const BLString& text);
    bool RemoveAlias(const BLString& name);
    // The alias's text, or null.
    const BLString* FindAlias(const BLString& name) const;
    void ListAliases();

    // Command lines in progress right now (0 between lines).
    static int32_t GetNestingDepth();

private:
    BLMapTree<BLString, ConsoleCommand*> mCommands;
    BLMapTree<BLString, BLString> mAliases;
};
