#pragma once
// ConfigManager: the registry of every console variable, keyed by name
// without regard to case and walked in that order.
//
// The registry comes into being with the first variable that registers
// itself during static initialisation, so it exists before any code reads a
// setting. It does not own its variables, except those flagged
// ConsoleVar::kFlagOwned, which Clear deletes. A name that is taken stays
// with the variable that took it first.
//
// The settings file and the console's "set" command build on the look-ups
// here; they live beside this file. Main thread only.

#include "ge_baselib/BLList.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLRingBuffer.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ConsoleVar;

// Told about every change that a variable's setter has taken.
class ConfigListener
{
public:
    virtual ~ConfigListener() = default;
    virtual void OnVarChanged(ConsoleVar* var) = 0;
};

// Made on first use; deleted once, by the base library's shutdown or the
// exit holder. Variables that go away after the shutdown reach it through
// GetExisting.
class ConfigManager : public BLSingletonOnFirstUse<ConfigManager>
{
public:
    ConfigManager();
    virtual ~ConfigManager();

    // Adds the variable under its name. False, changing nothing, when the
    // name is taken (the earlier variable stays) or the variable has none.
    bool Register(ConsoleVar* var);
    // Removes the variable's entry when the entry is that variable; while the
    // map is walked the entry is only flagged and erased when the walk ends.
    void Unregister(ConsoleVar* var);
    ConsoleVar* FindVar(const BLString& name);
    ConsoleVar* FindVar(const char* name);
    int32_t GetCount() const { return mVars.GetCount(); }
    // Moves on whenever a registry is made or cleared or a variable is
    // registered or unregistered, in every registry of the process: a
    // caller that keeps what FindVar answered asks again once it moved.
    static uint64_t GetRegistryChanges() { return sRegistryChanges; }

    void AddListener(ConfigListener* listener);
    // Removes the first entry equal to the listener.
    void RemoveListener(ConfigListener* listener);
    // Tells every listener, in the order they were added.
    void NotifyChanged(ConsoleVar* var);

    // Calls visitor(const BLString& name, ConsoleVar* var) for every variable
    // in name order until it answers false. The visitor may register and
    // unregister variables.
    template <typename Visitor>
    void ForEach(Visitor&& visitor);

    // Empties `out` and appends every variable whose flags hold all of
    // `required` and none of `excluded`, in name order.
    void CollectByFlags(BLList<ConsoleVar*>& out, uint32_t required, uint32_t excluded);
    // Ends every active override and sets the saved value again.
    void RestoreAllForced();
    // Deletes the variables the registry owns and forgets all the others.
    void Clear();

    // The settings file (ConfigManager_File.cpp) and the console's "set"
    // command (ConfigManager_Settings.cpp).
    //
    // Writes every persistent variable (its value before any override) to
    // the settings file; nothing when no user folder can be had. When the
    // last load found the file damaged, the first save after it first keeps
    // what was read of that file as "<name>.cfg.damaged" (replacing an
    // older one; a file refused as too large is renamed to that name, one
    // that is no regular file is not kept) and says so in one log line and
    // on standard error. A file that cannot be written is told the same
    // way; false then.
    bool SaveConfig();
    // Applies the settings file's values to the persistent variables and
    // prints every variable ("cfg: %s = %s"). A missing file applies nothing;
    // a damaged one applies what was read before the damage. Only a regular
    // file (links followed) of at most kMaxFileBytes is read: anything else
    // is refused as damaged, with a log line and a line on standard error,
    // and nothing of it is read. A value its variable cannot hold (not a
    // number for a number, infinite, or out of the type's range) is refused
    // with a log line naming the setting; the variable keeps its value.
    void LoadConfig();
    // The largest settings file read.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    // "<user folder>/<module name>.cfg", or empty when no user folder can be
    // had.
    static BLWString GetConfigPath();
    // True from a load that found the settings file damaged until the save
    // that keeps it aside.
    bool WasDamagedOnLoad() const { return mDamage != Damage::None; }
    // The "set" command: list, search, show or change variables.
    void ConsoleSet(const char* line);

private:
    using VarMap = BLMapTree<BLString, ConsoleVar*>;

    // What the last load found wrong with the file.
    enum class Damage
    {
        None,
        Damaged,    // read, but not whole: mDamagedBytes hold what was read
        TooLarge,   // a regular file over the limit, not read
        NotRegular, // no regular file (or one that could not be read)
    };

    static inline uint64_t sRegistryChanges = 0;

    VarMap mVars;
    BLRingBuffer<ConfigListener*> mListeners;
    Damage mDamage = Damage::None;
    std::vector<uint8_t> mDamagedBytes;
    bool mSaveFailureTold = false;

    // The steps of LoadConfig: a file refused unread, the values of a file
    // read, and the "cfg:" lines.
    void RefuseFile(const BLWString& path, Damage damage, const std::string& why);
    void ApplyFile(const BLWString& path, std::vector<uint8_t>& bytes);
    void PrintAll();

    // Keeps the damaged settings file beside itself before a save replaces
    // it; one log line and one line on standard error either way.
    void KeepDamagedFile(const BLWString& path);
};

template <typename Visitor>
void ConfigManager::ForEach(Visitor&& visitor)
{
    mVars.LockIteration(true);
    for (auto* node = mVars.First(); node != nullptr; node = mVars.Next(node))
    {
        if (!visitor(node->mKey, node->mValue))
            break;
    }
    mVars.LockIteration(false);
}
