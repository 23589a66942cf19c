#pragma once
// The prototype manager: every prototype file below "mod:Prototypes", known
// by its device path and grouped by prototype type and directory. The
// prototype of a file is created the first time anybody asks for it and is
// owned by the manager; a precache list keeps a chosen set loaded across
// the purges of map changes.
//
// Index: type code -> directory name -> file path -> prototype (null while
// the file is not loaded). Every text key compares without regard to case.
// Types 3 and 4 share the "Vehicles" tree and 5 and 6 the "OpenHouses" tree;
// the file names decide the type, so a file can stand in two types, and a
// look-up answers the lower code.
//
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. Main
// thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EPrototype;
class EPrototypeChild;

class EPrototypeManager : public BLSingleton<EPrototypeManager>
{
public:
    using EntryMap = BLMapTree<BLWString, EPrototype*>;
    using DirectoryMap = BLMapTree<BLWString, EntryMap*>;
    using TypeMap = BLMapTree<int32_t, DirectoryMap*>;

    // The seven type codes 0 to 6.
    static constexpr int32_t kTypeCount = 7;

    EPrototypeManager();
    virtual ~EPrototypeManager();

    // Look-up.
    EPrototype* GetPrototype(const BLWString& path);
    // Sets loaded to true only when this call loaded the prototype.
    EPrototype* FindPrototype(const BLWString& path, bool* loaded);
    // The folder name of the type below "mod:Prototypes/"; empty for a type
    // that does not exist.
    BLWString GetTypeName(int32_t type) const;
    // Directories of the type (0 when it has none).
    int32_t GetTypeCount(int32_t type) const;
    // The i-th directory name of the type in key order; empty when absent.
    BLWString GetEntryName(int32_t type, int32_t i) const;
    // Files in the directory (0 when absent).
    int32_t GetDirectoryCount(int32_t type, const BLWString& directory) const;
    // The i-th file path of the directory in key order; empty when absent.
    const BLWString& GetPrototypeFileName(int32_t type, const BLWString& directory, int32_t i) const;
    // The i-th file's prototype, loaded on first use; null when absent.
    EPrototype* GetPrototypeAt(int32_t type, const BLWString& directory, int32_t i);

    // Registry upkeep.
    void ScanPrototypes();
    void ClearAll();
    bool AddDirectory(int32_t type, const BLWString& name);
    bool RemoveDirectory(int32_t type, const BLWString& name);
    EntryMap& GetDirectory(int32_t type, const BLWString& name);
    EPrototype* CreatePrototype(int32_t type, const BLWString& directory, const BLWString& path);
    void RegisterFile(int32_t type, const BLWString& directory, const BLWString& path);
    bool RemovePrototype(EPrototype* prototype, bool deleteFile);
    // Saves every loaded prototype; the number of files that could not be
    // written goes to failed when it is given. True when all were written.
    bool SaveAll(int32_t* failed = nullptr);
    void ForEachPrototype(const std::function<void(EPrototype*)>& visitor);
    // Loaded prototypes in the index.
    int32_t GetLoadedCount() const;

    // Cache control.
    bool PrecachePrototypes(const BLWString& listFile);
    bool PrecacheSinglePrototype(const BLWString& path);
    void MarkPrecached(const std::vector<std::unique_ptr<EPrototypeChild>>& children);
    bool IsPrecached(const BLWString& path) const { return mPrecached.Find(path) != nullptr; }
    void UnloadAllButPrecached();
    // keep: file paths of the next map's prototypes; compared ignoring case.
    void PurgeUnused(const BLMapTree<BLWString, uint8_t>& keep);
    // "genprototypes": a prototype for every model that none uses yet.
    void ScanForNewModels();

    // Read by the batch commands.
    void SetLoadOnRegister(bool on) { mLoadOnRegister = on; }
    bool GetLoadOnRegister() const { return mLoadOnRegister; }
    void SetExtension(const BLWString& extension) { mExtension = extension; }
    const BLWString& GetExtension() const { return mExtension; }

    // Scan helpers: the names below folder matching the pattern, through the
    // mounts. Directories skip names beginning with '.' and "CVS".
    static void ListSubdirectories(const BLWString& folder, const BLWString& pattern,
                                   std::vector<BLWString>& out);
    static void ListFiles(const BLWString& folder, const BLWString& pattern, std::vector<BLWString>& out);
    // Model files (".MODEL") below the folder on its own device, "base:"
    // turned into "mod:".
    static void CollectModelFiles(std::vector<BLWString>& list, const BLWString& folder);

private:
    // A new prototype of the type's class, read from its file; null for a
    // type without a class.
    static EPrototype* NewPrototype(int32_t type, const BLWString& directory, const BLWString& path);
    // Loads the entry when it is empty; prints "not compatible" on failure.
    // A file that cannot be read is refused with a message that names it
    // and why, once until the next scan: the entry stays empty and the
    // look-up answers null, as for a missing file.
    EPrototype* LoadEntry(int32_t type, const BLWString& directory, EntryMap::Node* entry, bool* loaded);
    const EntryMap* FindDirectory(int32_t type, const BLWString& directory) const;
    // Registers base/S/<file> for every subdirectory S and file matching the
    // pattern; `accept` filters the file names.
    void RegisterTree(int32_t type, const BLWString& base, const BLWString* fixedDirectory,
                      const BLWString& pattern, const std::function<bool(const BLWString&)>& accept);
    // Deletes every loaded prototype for which drop answers true.
    void UnloadWhere(const std::function<bool(const BLWString&)>& drop);

    BLMapTree<int32_t, BLWString> mTypeNames;
    TypeMap mIndex;
    BLMapTree<BLWString, uint8_t> mPrecached;
    // Files refused since the last scan.
    BLMapTree<BLWString, uint8_t> mRefused;
    bool mLoadOnRegister = false;
    BLWString mExtension{u".k7p"};
};

// The handlers of the prototype batch console commands. Each refuses, with a
// console line, while the scene holds generic objects (their prototypes are
// deleted by the rescan), prints how many files it wrote and how many it
// could not write, and fails when any could not be written.
bool LoadSavePrototypesCommand(const BLString& args);
bool ConvertPrototypesCommand(const BLString& args);
bool ResetEditNotesCommand(const BLString& args);
// "genprototypes".
bool GenPrototypesCommand(const BLString& args);
