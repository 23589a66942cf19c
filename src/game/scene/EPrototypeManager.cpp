/*
 * Keeps an index of prototype files in three nested maps, where a null value stands for a file
 * that is known but not in memory. Look-ups by path or by position end in LoadEntry, which builds
 * the object, stores it in its entry and lets it resolve its children, and that leads back into
 * the look-up for each file still to be loaded. The index owns the prototypes, while children hold
 * plain pointers to them, so whatever deletes prototypes must keep those pointers in mind.
 * Precache marks are stored by path apart from the index, and the unload calls consult them to
 * decide what stays.
 */
#include "game/scene/EPrototypeManager.h"

#include "game/controller/LoadTimeProfiler.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitResources.h"

#include <algorithm>

namespace
{

// Stands in an empty text for a null pointer, so that the %S and %s arguments of the formatted
// calls below are never null.
const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

} // namespace

EPrototypeManager::EPrototypeManager()
{
    // The position in this array is the type code, so the order has to follow the codes: 0 gives
    // "Objects", 3 and 4 both give "Vehicles".
    const char16_t* const names[kTypeCount] = {u"Objects",  u"Persons",    u"Houses",    u"Vehicles",
                                               u"Vehicles", u"OpenHouses", u"OpenHouses"};
    for (int32_t type = 0; type < kTypeCount; ++type)
        mTypeNames.Insert(type, BLWString(names[type]));
}

EPrototypeManager::~EPrototypeManager()
{
    ClearAll();
}

// The caller gets ownership. Null means only that the type code has no class; a file that could
// not be read still yields an object, and LoadEntry asks WasRead to tell the two apart.
EPrototype* EPrototypeManager::NewPrototype(int32_t type, const BLWString& directory, const BLWString& path)
{
    switch (type)
    {
    // These four types have no class of their own, so the base class carries the type code. The
    // classes below are not handed a code, since each stands for one type.
    case EPrototype::kTypeObject:
    case EPrototype::kTypeHouse:
    case EPrototype::kTypeVehiclePart:
    case EPrototype::kTypeOpenHousePart:
        return new EPrototype(type, directory, path, EPrototype::LoadMode::kLoad);
    case EPrototype::kTypePerson:
        return new EPersonPrototype(directory, path);
    case EPrototype::kTypeVehicle:
        return new EVehiclePrototype(directory, path);
    case EPrototype::kTypeOpenHouse:
        return new EOpenHousePrototype(directory, path);
    default:
        return nullptr;
    }
}

namespace
{

// The entries a load has filled so far, outermost first, while it runs (the
// manager is the program's only one, on the main thread).
std::vector<EPrototypeManager::EntryMap::Node*> g_loadingNow;

} // namespace

// Answers the entry's prototype, loading it first when the entry is empty. The call is re-entrant:
// resolving children looks up their files and comes back here before the outer call has finished.
// If A needs B and B needs C, the list grows to A, B, C; the calls for C and B return early and
// the call for A checks all three.
EPrototype* EPrototypeManager::LoadEntry(int32_t type, const BLWString& directory, EntryMap::Node* entry,
                                         bool* loaded)
{
    // Also the way out for a child whose prototype is still being loaded further up the call
    // chain: its entry is filled by then, and loaded stays false.
    if (entry->mValue != nullptr)
        return entry->mValue;
    // told once; the next scan tries the file again
    if (mRefused.Find(entry->mKey) != nullptr)
        return nullptr;
    EPrototype* prototype = NewPrototype(type, directory, entry->mKey);
    if (prototype == nullptr)
    {
        ConsolePrintf("?Prototype not compatible: %S", Text(entry->mKey));
        return nullptr;
    }
    // A file that cannot be read gives no prototype: an object made from
    // defaults alone would stand in the world without a model, and a unit
    // would be offered that cannot be built. Its users fall back as for a
    // missing file.
    if (!prototype->WasRead())
    {
        ConsolePrintf("?Prototype %S cannot be read: %s", Text(entry->mKey),
                      prototype->GetReadProblem().GetText());
        delete prototype;
        mRefused.Insert(entry->mKey, 1);
        return nullptr;
    }
    // stored before its children resolve, so that a child naming its own
    // parent finds it instead of loading it again
    entry->mValue = prototype;
    // Pushed only after the file was read, so the failure paths above have nothing to take back.
    // It must precede ResolveChildren, because the first element is how a nested call sees that it
    // is not the outermost.
    g_loadingNow.push_back(entry);
    prototype->ResolveChildren();
    // A nested load leaves the cycle check to the outermost one, as the prototypes above it have
    // not resolved all their children yet. Its result is therefore provisional until the outermost
    // call returns.
    if (g_loadingNow.front() != entry)
    {
        if (loaded != nullptr)
            *loaded = true;
        return prototype;
    }
    // The outermost load has all it pulled in: superstructures that carry
    // each other in a cycle would be walked without end, so a load that met
    // one keeps none of the prototypes it loaded (only they can point at
    // each other).
    std::vector<EntryMap::Node*> loadedNow;
    // The swap also empties the shared list, on the failure path as well as on success. An entry
    // left behind would stay in front and make every later load take itself for a nested one.
    loadedNow.swap(g_loadingNow);
    bool cycle = false;
    for (const EntryMap::Node* node : loadedNow)
    {
        // A false answer from CollectPrototypeFiles is the sign of a cycle; the collected names
        // themselves are not used here.
        std::vector<BLWString> files;
        if (!node->mValue->CollectPrototypeFiles(files))
        {
            cycle = true;
            break;
        }
    }
    if (cycle)
    {
        ConsolePrintf("?Prototype not loaded: %S", Text(entry->mKey));
        // The entries stay in the index with a null value, and the paths are not added to
        // mRefused, so a later look-up loads them afresh. Prototypes that were in memory before
        // this load are not in the list and are left alone.
        for (EntryMap::Node* node : loadedNow)
        {
            delete node->mValue;
            node->mValue = nullptr;
        }
        return nullptr;
    }
    // Set only after the cycle check, so the outermost caller never sees true together with a null
    // result.
    if (loaded != nullptr)
        *loaded = true;
    return prototype;
}

EPrototype* EPrototypeManager::GetPrototype(const BLWString& path)
{
    return FindPrototype(path, nullptr);
}

// Searches every directory of every type, because the path alone does not tell which directory it
// is filed under. The first entry found decides: when its load fails, the null is returned and
// higher type codes are not tried.
EPrototype* EPrototypeManager::FindPrototype(const BLWString& path, bool* loaded)
{
    if (loaded != nullptr)
        *loaded = false;
    for (TypeMap::Node* type = mIndex.First(); type != nullptr; type = mIndex.Next(type))
    {
        DirectoryMap& directories = *type->mValue;
        for (DirectoryMap::Node* dir = directories.First(); dir != nullptr; dir = directories.Next(dir))
        {
            if (EntryMap::Node* entry = dir->mValue->Find(path))
                return LoadEntry(type->mKey, dir->mKey, entry, loaded);
        }
    }
    ConsolePrintf("?Prototype not found: %S", Text(path));
    return nullptr;
}

BLWString EPrototypeManager::GetTypeName(int32_t type) const
{
    const auto* node = mTypeNames.Find(type);
    return node != nullptr ? node->mValue : BLWString(u"");
}

int32_t EPrototypeManager::GetTypeCount(int32_t type) const
{
    const DirectoryMap* directories = mIndex.FindValue(type);
    return directories != nullptr ? directories->GetCount() : 0;
}

// Maps have no access by position, so the walk starts at the first node each time. With three
// directories, i = 3 steps past the last node and gives the empty name, just as a negative i does.
BLWString EPrototypeManager::GetEntryName(int32_t type, int32_t i) const
{
    const DirectoryMap* directories = mIndex.FindValue(type);
    if (directories == nullptr || i < 0)
        return BLWString(u"");
    const DirectoryMap::Node* dir = directories->First();
    for (int32_t k = 0; dir != nullptr && k < i; ++k)
        dir = directories->Next(dir);
    return dir != nullptr ? dir->mKey : BLWString(u"");
}

const EPrototypeManager::EntryMap* EPrototypeManager::FindDirectory(int32_t type,
                                                                    const BLWString& directory) const
{
    const DirectoryMap* directories = mIndex.FindValue(type);
    return directories != nullptr ? directories->FindValue(directory) : nullptr;
}

int32_t EPrototypeManager::GetDirectoryCount(int32_t type, const BLWString& directory) const
{
    const EntryMap* entries = FindDirectory(type, directory);
    return entries != nullptr ? entries->GetCount() : 0;
}

// The reference points at the key inside the index, or at a static empty text. It is good only
// while the entry exists, so copy it before calling RemovePrototype or ClearAll.
const BLWString& EPrototypeManager::GetPrototypeFileName(int32_t type, const BLWString& directory,
                                                         int32_t i) const
{
    static const BLWString kEmpty(u"");
    const EntryMap* entries = FindDirectory(type, directory);
    if (entries == nullptr || i < 0)
        return kEmpty;
    const EntryMap::Node* entry = entries->First();
    for (int32_t k = 0; entry != nullptr && k < i; ++k)
        entry = entries->Next(entry);
    return entry != nullptr ? entry->mKey : kEmpty;
}

// Walks the nodes itself instead of using FindDirectory, since LoadEntry has to write to the
// entry. Null can also mean that the file is there but could not be loaded.
EPrototype* EPrototypeManager::GetPrototypeAt(int32_t type, const BLWString& directory, int32_t i)
{
    DirectoryMap* directories = mIndex.FindValue(type);
    if (directories == nullptr || i < 0)
        return nullptr;
    DirectoryMap::Node* dir = directories->Find(directory);
    if (dir == nullptr)
        return nullptr;
    EntryMap::Node* entry = dir->mValue->First();
    for (int32_t k = 0; entry != nullptr && k < i; ++k)
        entry = dir->mValue->Next(entry);
    return entry != nullptr ? LoadEntry(type, dir->mKey, entry, nullptr) : nullptr;
}

// The maps hold raw pointers, so the levels are freed from the inside out: prototypes, file maps,
// directory maps, and then the index nodes. Every prototype pointer handed out before is invalid
// afterwards. Refused files get a new chance, while the precache marks stay, being paths and not
// pointers.
void EPrototypeManager::ClearAll()
{
    for (TypeMap::Node* type = mIndex.First(); type != nullptr; type = mIndex.Next(type))
    {
        DirectoryMap* directories = type->mValue;
        for (DirectoryMap::Node* dir = directories->First(); dir != nullptr; dir = directories->Next(dir))
        {
            EntryMap* entries = dir->mValue;
            for (EntryMap::Node* entry = entries->First(); entry != nullptr; entry = entries->Next(entry))
            {
                delete entry->mValue;
                entry->mValue = nullptr;
            }
            delete entries;
        }
        delete directories;
    }
    mIndex.Clear();
    mRefused.Clear();
}

// Finds the two upper levels of the index or creates them, so a mere query should go through
// FindDirectory, which adds nothing. A new map is deleted again when its node cannot be inserted,
// as nothing else would own it.
EPrototypeManager::EntryMap& EPrototypeManager::GetDirectory(int32_t type, const BLWString& name)
{
    TypeMap::Node* typeNode = mIndex.Find(type);
    if (typeNode == nullptr)
    {
        auto* directories = new DirectoryMap();
        typeNode = mIndex.Insert(type, directories);
        if (typeNode == nullptr)
        {
            delete directories;
            BLRaiseOutOfMemory("game\\prototypemanager", __LINE__);
        }
    }
    DirectoryMap::Node* dir = typeNode->mValue->Find(name);
    if (dir == nullptr)
    {
        auto* entries = new EntryMap();
        dir = typeNode->mValue->Insert(name, entries);
        if (dir == nullptr)
        {
            delete entries;
            BLRaiseOutOfMemory("game\\prototypemanager", __LINE__);
        }
    }
    return *dir->mValue;
}

// False means that the directory is already in the index. For a new one the folder is created on
// disk when missing, for example "mod:Prototypes/Objects/Trees/"; the outcome of that is ignored
// and the directory is registered either way.
bool EPrototypeManager::AddDirectory(int32_t type, const BLWString& name)
{
    if (FindDirectory(type, name) != nullptr)
        return false;
    // The part types live in the same folder tree as their vehicle or open house, so for them only
    // the index entry is made.
    if (type != EPrototype::kTypeVehiclePart && type != EPrototype::kTypeOpenHousePart)
    {
        const BLWString folder =
            BLWString::Formatted(u"mod:Prototypes/%s/%s/", Text(GetTypeName(type)), Text(name));
        BLFileSystem* fs = BLFileSystem::GetInstance();
        if (fs != nullptr && !fs->Exists(folder, false))
            (void)fs->CreateDirectory(folder);
    }
    (void)GetDirectory(type, name);
    return true;
}

bool EPrototypeManager::RemoveDirectory(int32_t type, const BLWString& name)
{
    (void)type;
    (void)name;
    return false;
}

// Makes a new prototype and writes its file, in contrast to NewPrototype, which reads an existing
// one. Null means that the path is already filed under this type and directory, or that the type
// has no class.
EPrototype* EPrototypeManager::CreatePrototype(int32_t type, const BLWString& directory,
                                               const BLWString& path)
{
    if (const EntryMap* entries = FindDirectory(type, directory); entries != nullptr && entries->Find(path))
        return nullptr;
    // the name is the file name without folder and extension
    BLWString name = path;
    // Both kinds of slash count, and the later one wins. For "mod:Prototypes/Objects/a.b.k7p" it
    // is at 22 of 30 characters, so Mid(23, 7) gives "a.b.k7p"; the last dot then cuts it to
    // "a.b". Taking the folder off first keeps a dot in a folder name from being mistaken for the
    // extension.
    const int32_t slash = std::max(name.FindLast(u'/'), name.FindLast(u'\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1, name.Length() - slash - 1);
    const int32_t dot = name.FindLast(u'.');
    if (dot >= 0)
        name = name.Left(dot);
    EPrototype* prototype = nullptr;
    switch (type)
    {
    case EPrototype::kTypeObject:
    case EPrototype::kTypeHouse:
    case EPrototype::kTypeVehiclePart:
    case EPrototype::kTypeOpenHousePart:
        prototype = new EPrototype(type, directory, name, path);
        break;
    case EPrototype::kTypePerson:
        prototype = new EPersonPrototype(directory, name, path);
        break;
    case EPrototype::kTypeVehicle:
        prototype = new EVehiclePrototype(directory, name, path);
        break;
    case EPrototype::kTypeOpenHouse:
        prototype = new EOpenHousePrototype(directory, name, path);
        break;
    default:
        return nullptr;
    }
    // From here on the index owns the prototype. The result of the save is dropped, so a prototype
    // returned here does not prove that its file was written.
    GetDirectory(type, directory).Insert(path, prototype);
    (void)prototype->Save();
    return prototype;
}

// Registering a known path again changes nothing, so a prototype already loaded under it survives.
void EPrototypeManager::RegisterFile(int32_t type, const BLWString& directory, const BLWString& path)
{
    EntryMap& entries = GetDirectory(type, directory);
    if (entries.Find(path) != nullptr)
        return;
    // The null value marks the file as not loaded; unless mLoadOnRegister is set, LoadEntry fills
    // it on first use.
    EntryMap::Node* entry = entries.Insert(path, nullptr);
    if (entry != nullptr && mLoadOnRegister)
        entry->mValue = NewPrototype(type, directory, path);
}

// Deletes the prototype and its entry, so the file is no longer listed, unlike after an unload. On
// false nothing was deleted and the pointer is still good. Children elsewhere that refer to the
// prototype are not updated here.
bool EPrototypeManager::RemovePrototype(EPrototype* prototype, bool deleteFile)
{
    if (prototype == nullptr)
        return false;
    DirectoryMap* directories = mIndex.FindValue(prototype->GetType());
    if (directories == nullptr)
        return false;
    EntryMap* entries = directories->FindValue(prototype->GetDirectory());
    if (entries == nullptr)
        return false;
    EntryMap::Node* entry = entries->Find(prototype->GetFileName());
    if (entry == nullptr)
        return false;
    // Has to come before the delete below, as the path is taken from the prototype.
    if (deleteFile)
    {
        if (BLFileSystem* fs = BLFileSystem::GetInstance())
            (void)fs->Delete(prototype->GetFileName(), false);
    }
    // A copy, because the key belongs to the node that Remove takes out.
    const BLWString path = entry->mKey;
    if (entry->mValue == prototype)
        entry->mValue = nullptr;
    delete prototype;
    entries->Remove(path);
    return true;
}

bool EPrototypeManager::SaveAll(int32_t* failed)
{
    // A failed save is counted and the walk goes on, so one bad file does not keep the others from
    // being written.
    int32_t failures = 0;
    ForEachPrototype(
        [&failures](EPrototype* prototype)
        {
            if (!prototype->Save())
                ++failures;
        });
    if (failed != nullptr)
        *failed = failures;
    return failures == 0;
}

// Visits loaded prototypes only and never triggers a load, in order of type code, directory and
// path. The iteration lock is held on the file map while the visitor runs, so a visitor should not
// add or remove entries.
void EPrototypeManager::ForEachPrototype(const std::function<void(EPrototype*)>& visitor)
{
    for (TypeMap::Node* type = mIndex.First(); type != nullptr; type = mIndex.Next(type))
    {
        DirectoryMap& directories = *type->mValue;
        for (DirectoryMap::Node* dir = directories.First(); dir != nullptr; dir = directories.Next(dir))
        {
            EntryMap& entries = *dir->mValue;
            const EntryMap::ScopedIterationLock lock(entries);
            for (EntryMap::Node* entry = entries.First(); entry != nullptr; entry = entries.Next(entry))
            {
                if (entry->mValue != nullptr)
                    visitor(entry->mValue);
            }
        }
    }
}

int32_t EPrototypeManager::GetLoadedCount() const
{
    int32_t count = 0;
    // The cast is needed because the walk is not const; the visitor only counts, so nothing
    // changes.
    const_cast<EPrototypeManager*>(this)->ForEachPrototype([&count](EPrototype*) { ++count; });
    return count;
}

// True means that the list was read, not that its prototypes were loaded: single failures are
// printed and skipped.
bool EPrototypeManager::PrecachePrototypes(const BLWString& listFile)
{
    const LoadTimeScope scope("PrecachePrototypes");
    BLXmlDocument document(listFile.GetText());
    if (!document.LoadFile())
        return false;
    BLXmlElement* root = document.FirstChildElement();
    if (root == nullptr)
        return false;
    ConsolePrintf("!Precaching prototypes");
    for (BLXmlElement* e = root->FirstChildElement("prototype"); e != nullptr;
         e = e->NextSiblingElement("prototype"))
    {
        // The list holds paths relative to the prototype folder: "Objects/a.k7p" is looked up as
        // "mod:Prototypes/Objects/a.k7p".
        const char16_t* file = e->Attribute("filepath");
        if (file == nullptr || file[0] == u'\0')
            continue;
        (void)PrecacheSinglePrototype(BLWString(u"mod:Prototypes/") + file);
    }
    return true;
}

bool EPrototypeManager::PrecacheSinglePrototype(const BLWString& path)
{
    const LoadTimeScope scope("PrecacheSinglePrototype");
    bool loaded = false;
    EPrototype* prototype = FindPrototype(path, &loaded);
    if (prototype == nullptr)
    {
        ConsolePrintf("Precaching of prototype %S failed.", Text(path));
        return false;
    }
    // Marks are set only for a prototype that this very call brought into memory; one loaded
    // earlier gives false and gets no mark here.
    if (!loaded)
        return false;
    MarkPrecached(prototype->GetChildren());
    // Vehicles and open houses keep parts in lists outside GetChildren, so these are marked
    // separately. The type code makes the casts valid, since both creating functions build exactly
    // these classes for it.
    if (prototype->GetType() == EPrototype::kTypeVehicle)
    {
        const auto* vehicle = static_cast<const EVehiclePrototype*>(prototype);
        MarkPrecached(vehicle->mWheels);
        MarkPrecached(vehicle->mDoors);
        MarkPrecached(vehicle->mSuperstructures);
    }
    else if (prototype->GetType() == EPrototype::kTypeOpenHouse)
    {
        const auto* house = static_cast<const EOpenHousePrototype*>(prototype);
        MarkPrecached(house->mDoors);
        MarkPrecached(house->mWalls);
        // The ceiling is a single optional part and not a list, and its file may be unresolved,
        // hence the two null checks.
        if (house->mCeiling != nullptr && house->mCeiling->GetPrototype() != nullptr)
            mPrecached.Insert(house->mCeiling->GetPrototype()->GetFileName(), 1);
    }
    ConsolePrintf("Prototype %S precached", Text(path));
    mPrecached.Insert(path, 1);
    return true;
}

void EPrototypeManager::MarkPrecached(const std::vector<std::unique_ptr<EPrototypeChild>>& children)
{
    for (const auto& child : children)
    {
        EPrototype* prototype = child->GetPrototype();
        if (prototype == nullptr)
            continue;
        // a path marked before is not walked again, so a cycle of children
        // ends
        if (mPrecached.Find(prototype->GetFileName()) != nullptr)
            continue;
        // Marked before going deeper: with A and B as children of each other, starting from A
        // marks B, then A, and stops when B turns up again.
        mPrecached.Insert(prototype->GetFileName(), 1);
        MarkPrecached(prototype->GetChildren());
    }
}

// Frees the objects but keeps the entries, so counts and file names stay the same and the next
// look-up loads the file again. Nothing here checks for children that point at a dropped
// prototype; the predicate has to account for them.
void EPrototypeManager::UnloadWhere(const std::function<bool(const BLWString&)>& drop)
{
    for (TypeMap::Node* type = mIndex.First(); type != nullptr; type = mIndex.Next(type))
    {
        DirectoryMap& directories = *type->mValue;
        for (DirectoryMap::Node* dir = directories.First(); dir != nullptr; dir = directories.Next(dir))
        {
            EntryMap& entries = *dir->mValue;
            for (EntryMap::Node* entry = entries.First(); entry != nullptr; entry = entries.Next(entry))
            {
                if (entry->mValue == nullptr || !drop(entry->mKey))
                    continue;
                delete entry->mValue;
                entry->mValue = nullptr;
            }
        }
    }
}

void EPrototypeManager::UnloadAllButPrecached()
{
    UnloadWhere([this](const BLWString& path) { return mPrecached.Find(path) == nullptr; });
}

void EPrototypeManager::PurgeUnused(const BLMapTree<BLWString, uint8_t>& keep)
{
    // A prototype that stays holds its children's prototypes, and they hold
    // theirs: everything a kept or precached prototype reaches stays too, so
    // no child is left pointing at a deleted prototype.
    BLMapTree<BLWString, uint8_t> kept;
    // Works on a copy, as the set grows below while the caller's set is const.
    for (auto* node = keep.First(); node != nullptr; node = keep.Next(node))
        kept.Insert(node->mKey, 1);
    std::vector<BLWString> files;
    // Repeats until a pass adds nothing. If A is kept and uses B, but B is visited first, B is
    // skipped in the first pass and added through A; the second pass then adds what B uses. The
    // set only grows, so the loop ends.
    for (bool grew = true; grew;)
    {
        grew = false;
        ForEachPrototype(
            [&](EPrototype* prototype)
            {
                const BLWString& path = prototype->GetFileName();
                if (kept.Find(path) == nullptr && mPrecached.Find(path) == nullptr)
                    return;
                files.clear();
                prototype->CollectPrototypeFiles(files);
                for (const BLWString& file : files)
                {
                    if (kept.Find(file) == nullptr)
                    {
                        // Files reached from precached prototypes go here too and not into
                        // mPrecached, so they are held for this purge only.
                        kept.Insert(file, 1);
                        grew = true;
                    }
                }
            });
    }
    UnloadWhere([this, &kept](const BLWString& path)
                { return mPrecached.Find(path) == nullptr && kept.Find(path) == nullptr; });
    // Comes after the prototypes are gone, so that resources only they were using can count as
    // unused. A resource manager that is not found is skipped.
    if (kit::ResourceManagerRef* models = kit::FindResourceManager("Models"))
    {
        const int32_t unloaded = models->UnloadUnusedResources(15.0f, true);
        const int32_t purged = models->PurgeUnusedResources();
        ConsolePrintf("ModelManager unloaded %d ressources, purged %d ressources", unloaded, purged);
    }
    if (kit::ResourceManagerRef* textures = kit::FindResourceManager("Textures"))
    {
        const int32_t unloaded = textures->UnloadUnusedResources(15.0f, true);
        ConsolePrintf("TextureManager unloaded %d ressources", unloaded);
    }
}
