#pragma once
// The modification manager: the list of modifications (one folder each
// below the mods folder, described by its "k7mod.info"), headed by the base
// game, and the switch of the active one. The active modification lives in
// "k7_mod", which the "mod:" device follows; a switch makes every loaded
// prototype, material, terrain type, map and table come from the new
// folder.
//
// "k7_mod" is only ever set to a folder name that the scan found (or
// emptied), so nothing a user types or a modification's files say leads
// outside the mods folder.
//
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. Main
// thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"

#include <cstdint>
#include <memory>
#include <vector>

// The folder name of the active modification; empty for the base game
// (wide text, read-only for the console).
extern ConsoleVar k7_mod;
// The mods folder below the program folder (narrow text "../mods/",
// read-only).
extern ConsoleVar fs_modpath;

struct EModEntry
{
    BLWString mFolder;
    BLWString mDisplayName;
    BLWString mAuthor;
    BLWString mIconPath;
    BLWString mComment;
    int32_t mMajor = 0;
    int32_t mMinor = 0;
};

class EModManager : public BLSingleton<EModManager>
{
public:
    EModManager() = default;
    virtual ~EModManager() = default;

    // Clear, then ScanMods.
    void Initialize();
    void Clear();
    // Appends the base game and one entry per modification folder.
    void ScanMods();
    // Makes the entry whose folder or display name is the name (ignoring
    // case) active and reloads; an unknown name means the base game. 0 when
    // the base game was active already and nothing was reloaded.
    int32_t SwitchMod(const BLWString& name);
    // Makes all loaded data follow the active modification; the result of
    // restarting the data checksum.
    int32_t ReloadModData();

    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    const EModEntry* GetEntry(int32_t index) const
    {
        return index >= 0 && index < GetCount() ? mEntries[static_cast<size_t>(index)].get() : nullptr;
    }
    // Whether the modification may be activated on this machine: the base
    // game always; a modification when its "k7mod.key" holds exactly this
    // machine's 4-byte fingerprint (little-endian), the mark of one made
    // here.
    bool CheckMod(const EModEntry& mod) const;

    // The entry whose folder name is the name (ignoring case), or null.
    const EModEntry* FindByFolder(const BLWString& folder) const;

    // The mods folder: fs_execdir + fs_modpath.
    static BLWString GetModsFolder();

private:
    std::vector<std::unique_ptr<EModEntry>> mEntries;
};

// "switchmod <folder name>".
bool SwitchModCommand(const BLString& args);
