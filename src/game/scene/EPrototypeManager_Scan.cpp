// The prototype manager's folder scans: the index from the prototype
// folders, and prototypes for models that none uses yet.

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"

#include <algorithm>

namespace
{

// Keeps the prototype index in step with the files on disk, in two passes. ScanPrototypes empties
// the index and refills it from fixed folders: RegisterTree walks one level of subfolders and
// hands each accepted file to RegisterFile. ScanForNewModels starts from that filled index,
// gathers the model files, strikes off those a prototype names, and creates and saves a prototype
// for what is left. The index therefore has to be filled first, since with an empty one no model
// is struck off. Folder and name pattern decide a file's type, and mExtension decides which files
// are picked up.
const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

// Calls visit with every entry of the search (name, is a folder).
template <class Visit>
void Search(const BLWString& url, bool useMounts, Visit visit)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return;
    FSFinder* finder = fs->FindFirst(url, useMounts);
    if (finder == nullptr)
        return;
    // FindFirst already stands on an entry, so the visit comes before the first FindNext. The
    // visitor runs while the finder is still open.
    do
        visit(finder->GetName(), finder->IsDirectory());
    while (fs->FindNext(finder));
    fs->FindClose(finder);
}

bool StartsWithNoCase(const BLWString& text, const char16_t* prefix)
{
    const int32_t n = BLWString(prefix).Length();
    // The length is tested first, so Left is not asked for more characters than the text holds.
    return text.Length() >= n && text.Left(n).EqualsNoCase(prefix);
}

// "box.model" ends with ".MODEL" here, while a text shorter than the suffix does not match.
bool EndsWithNoCase(const BLWString& text, const char16_t* suffix)
{
    const int32_t n = BLWString(suffix).Length();
    return text.Length() >= n && text.Right(n).EqualsNoCase(suffix);
}

// Creates the folder and every missing folder above it, outermost first
// (a device path: "mod:" and the folders below it).
void MakeFolders(const BLWString& folder)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return;
    // For "mod:Prototypes/Objects" device is 3 and i starts at 4; the slash at 14 gives
    // "mod:Prototypes" and the end at 22 gives the whole path.
    const int32_t device = folder.Find(u':');
    for (int32_t i = device + 1; i <= folder.Length(); ++i)
    {
        if (i < folder.Length() && folder.GetAt(i) != u'/')
            continue;
        const BLWString level = folder.Left(i);
        // The first test skips the bare device name when a slash follows it directly. A failed
        // creation is not reported here; it shows later when the prototype's file cannot be
        // written.
        if (i > device + 1 && !fs->Exists(level, false))
            (void)fs->CreateDirectory(level);
    }
}

} // namespace

void EPrototypeManager::ListSubdirectories(const BLWString& folder, const BLWString& pattern,
                                           std::vector<BLWString>& out)
{
    Search(BLWString::Formatted(u"%s/%s", Text(folder), Text(pattern)), true,
           [&out](const BLWString& name, bool isDirectory)
           {
               // The leading dot test drops "." and ".." together with hidden folders.
               if (!isDirectory || name.GetAt(0) == u'.' || name.EqualsNoCase(u"CVS"))
                   return;
               // a search through the mounts may report a folder twice
               if (std::find(out.begin(), out.end(), name) == out.end())
                   out.push_back(name);
           });
}

void EPrototypeManager::ListFiles(const BLWString& folder, const BLWString& pattern,
                                  std::vector<BLWString>& out)
{
    Search(BLWString::Formatted(u"%s/%s", Text(folder), Text(pattern)), true,
           [&out](const BLWString& name, bool isDirectory)
           {
               if (!isDirectory && std::find(out.begin(), out.end(), name) == out.end())
                   out.push_back(name);
           });
}

// Goes exactly one folder level down: files lying directly in base, or deeper than base/sub, are
// not registered. An empty accept takes every file that matches the pattern.
void EPrototypeManager::RegisterTree(int32_t type, const BLWString& base, const BLWString* fixedDirectory,
                                     const BLWString& pattern,
                                     const std::function<bool(const BLWString&)>& accept)
{
    std::vector<BLWString> subdirectories;
    ListSubdirectories(base, BLWString(u"*"), subdirectories);
    for (const BLWString& sub : subdirectories)
    {
        const BLWString folder = BLWString::Formatted(u"%s/%s", Text(base), Text(sub));
        std::vector<BLWString> files;
        ListFiles(folder, pattern, files);
        for (const BLWString& file : files)
        {
            if (accept && !accept(file))
                continue;
            // Without a fixed directory the subfolder's own name becomes the directory in the
            // index.
            RegisterFile(type, fixedDirectory != nullptr ? *fixedDirectory : sub,
                         BLWString::Formatted(u"%s/%s", Text(folder), Text(file)));
        }
    }
}

// ClearAll comes first, so pointers to prototypes obtained before a scan must not be used after
// it.
void EPrototypeManager::ScanPrototypes()
{
    ClearAll();
    // With the extension ".k7p" this is "*.k7p". The batch conversion changes mExtension between
    // two scans, so patterns are built anew on each call.
    const BLWString all = BLWString(u"*") + mExtension;
    const auto withExtension = [this](const char16_t* stem) { return BLWString(stem) + mExtension; };

    const struct
    {
        int32_t type;
        const char16_t* base;
    } plain[] = {
        {EPrototype::kTypeObject, u"mod:Prototypes/Objects"},
        {EPrototype::kTypePerson, u"mod:Prototypes/Persons"},
        {EPrototype::kTypeHouse, u"mod:Prototypes/Houses"},
    };
    for (const auto& row : plain)
        RegisterTree(row.type, BLWString(row.base), nullptr, all, nullptr);

    const BLWString vehicles(u"mod:Prototypes/Vehicles");
    const struct
    {
        const char16_t* directory;
        const char16_t* stem;
    } parts[] = {{u"Doors", u"*_door*"}, {u"Wheels", u"*_wheel*"}, {u"Superstructures", u"*_super*"}};
    // Parts are recognised by file name and filed under the fixed directory of their row,
    // whichever vehicle folder they lie in.
    for (const auto& row : parts)
    {
        const BLWString directory(row.directory);
        RegisterTree(EPrototype::kTypeVehiclePart, vehicles, &directory, withExtension(row.stem), nullptr);
    }
    // a vehicle is every file whose tail from its last '_' names no part
    RegisterTree(EPrototype::kTypeVehicle, vehicles, nullptr, all,
                 [](const BLWString& file)
                 {
                     // "van_wheel2.k7p" has the tail "_wheel2.k7p" and is refused; "van_red.k7p"
                     // has "_red.k7p" and is a vehicle. A name without '_' is tested whole and
                     // passes, as it cannot start with '_'.
                     const int32_t underscore = file.FindLast(u'_');
                     const BLWString tail =
                         underscore >= 0 ? file.Mid(underscore, file.Length() - underscore) : file;
                     return !StartsWithNoCase(tail, u"_super") && !StartsWithNoCase(tail, u"_door") &&
                            !StartsWithNoCase(tail, u"_wheel");
                 });

    const BLWString openHouses(u"mod:Prototypes/OpenHouses");
    const struct
    {
        const char16_t* directory;
        const char16_t* stem;
    } houseParts[] = {{u"Ceilings", u"*_ceiling"}, {u"Walls", u"*_wall*"}, {u"Doors", u"*_door*"}};
    for (const auto& row : houseParts)
    {
        const BLWString directory(row.directory);
        RegisterTree(EPrototype::kTypeOpenHousePart, openHouses, &directory, withExtension(row.stem),
                     nullptr);
    }
    // A pointer to an empty name is not the same as nullptr: open houses get the empty directory
    // instead of their subfolder's name.
    const BLWString none(u"");
    RegisterTree(EPrototype::kTypeOpenHouse, openHouses, &none, withExtension(u"*_floor"), nullptr);
}

// The folder must end in '/' (or ':'), because the search pattern and the entry names are appended
// to it directly. Subfolders are followed to any depth.
void EPrototypeManager::CollectModelFiles(std::vector<BLWString>& list, const BLWString& folder)
{
    // The entries are copied out first, so the finder is closed before the recursion starts a
    // search of its own.
    std::vector<std::pair<BLWString, bool>> entries;
    Search(folder + u"*", false,
           [&entries](const BLWString& name, bool isDirectory) { entries.emplace_back(name, isDirectory); });
    for (const auto& [name, isDirectory] : entries)
    {
        if (isDirectory)
        {
            if (name != u"." && name != u"..")
                CollectModelFiles(list, folder + name + u"/");
            continue;
        }
        if (!EndsWithNoCase(name, u".MODEL"))
            continue;
        BLWString path = folder + name;
        // Prototypes name their models with "mod:", so "base:Models/a.MODEL" is listed as
        // "mod:Models/a.MODEL" to be comparable with them. The 5 is the length of "base:".
        if (StartsWithNoCase(path, u"base:"))
            path = BLWString(u"mod:") + path.Mid(5, path.Length() - 5);
        list.push_back(path);
    }
}

void EPrototypeManager::ScanForNewModels()
{
    std::vector<BLWString> models;
    CollectModelFiles(models, BLWString(u"mod:Models/"));

    for (TypeMap::Node* type = mIndex.First(); type != nullptr; type = mIndex.Next(type))
    {
        DirectoryMap& directories = *type->mValue;
        for (DirectoryMap::Node* dir = directories.First(); dir != nullptr; dir = directories.Next(dir))
        {
            EntryMap& entries = *dir->mValue;
            for (EntryMap::Node* entry = entries.First(); entry != nullptr; entry = entries.Next(entry))
            {
                // The model name belongs to the prototype, not to the index entry, so each entry
                // has to be loaded before its model can be struck off.
                EPrototype* prototype = LoadEntry(type->mKey, dir->mKey, entry, nullptr);
                if (prototype == nullptr)
                    continue;
                const auto used = std::find(models.begin(), models.end(), prototype->mModelName);
                if (used != models.end())
                    models.erase(used);
                else
                    ConsolePrintf("Scan for new models: Model %S used by prototype %S not found.",
                                  Text(prototype->mModelName), Text(prototype->GetName()));
            }
        }
    }

    // The prefix is 10 characters long and leaves out the slash, which the path building below
    // relies on.
    const int32_t prefix = BLWString(u"mod:Models").Length();
    for (const BLWString& model : models)
    {
        // "mod:Models/" type folder '/' directory '/' ... file
        const BLWString relative = model.Mid(prefix + 1, model.Length() - prefix - 1);
        // "mod:Models/Objects/Misc/box_big.MODEL" gives the relative path
        // "Objects/Misc/box_big.MODEL", the type folder "Objects" and the directory "Misc". A
        // model directly in the type folder gets an empty directory.
        const int32_t firstSlash = relative.Find(u'/');
        const BLWString typeFolder = firstSlash >= 0 ? relative.Left(firstSlash) : BLWString(u"");
        BLWString directory(u"");
        if (firstSlash >= 0)
        {
            const BLWString rest = relative.Mid(firstSlash + 1, relative.Length() - firstSlash - 1);
            const int32_t secondSlash = rest.Find(u'/');
            if (secondSlash >= 0)
                directory = rest.Left(secondSlash);
        }
        // The type code stays 0 when no type name equals the folder.
        int32_t typeCode = 0;
        for (auto* node = mTypeNames.First(); node != nullptr; node = mTypeNames.Next(node))
        {
            if (node->mValue.EqualsNoCase(typeFolder))
            {
                typeCode = node->mKey;
                break;
            }
        }
        // The tail keeps its leading slash: the example becomes
        // "mod:Prototypes/Objects/Misc/box_big.MODEL". Cutting the 6 characters of ".MODEL" and
        // adding the extension gives "box_big.k7p" in that folder.
        BLWString path = BLWString(u"mod:Prototypes") + model.Mid(prefix, model.Length() - prefix);
        path = path.Left(path.Length() - 6) + mExtension;

        const int32_t slash = model.FindLast(u'/');
        const BLWString file = model.Mid(slash + 1, model.Length() - slash - 1);
        BLWString baseName = file.Left(file.Length() - 6);
        // the half and fully burned variants belong to the model they burn
        if (EndsWithNoCase(baseName, u"_hbrnd") || EndsWithNoCase(baseName, u"_fbrnd"))
            continue;
        // Done after the test for burned variants, which looks for the underscore. "box_big" ends
        // up as the name "_new_ box big".
        baseName.Replace(u'_', u' ');
        const BLWString name = BLWString(u"_new_ ") + baseName;

        // The folders must exist before Save, since the prototype tree need not have the model
        // tree's folders yet.
        MakeFolders(path.Left(path.FindLast(u'/')));
        EPrototype* prototype = CreatePrototype(typeCode, directory, path);
        if (prototype == nullptr)
        {
            ConsolePrintf("!Unable to create prototype %S", Text(path));
            continue;
        }
        prototype->SetName(name);
        prototype->mModelName = model;
        prototype->mPlacement = 1;
        if (!prototype->Save())
        {
            // not kept in the index either: a prototype without a file would
            // be gone at the next scan, and a later run may try again
            ConsolePrintf("?Unable to write prototype %S for model %S", Text(path), Text(model));
            (void)RemovePrototype(prototype, false);
            continue;
        }
        ConsolePrintf("Created prototype for model %S", Text(model));
    }
    models.clear();
}
