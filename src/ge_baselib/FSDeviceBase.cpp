/*
 * Looks up game data with the language-dependent copy ahead of the one in the data folder. A
 * lookup builds the data path, checks that it stays in the program's tree, offers the caller's
 * unchanged path to the "lang" device and then falls back on the data path. Both other devices are
 * fetched anew on each call, so either may be null. Deleting, searching and folder work start from
 * fs_basepath, without fs_execdir.
 */
#include "ge_baselib/FSDeviceBase.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"

namespace
{

constexpr const char* kWho = "FSDeviceBase";

} // namespace

FSDeviceBase::FSDeviceBase() : FSDeviceForward(BLWString(u"base")) {}

BLWString FSDeviceBase::DataPath(const BLWString& r)
{
    return fs_execdir.GetWideText() + fs_basepath.GetWideText() + r;
}

BLWString FSDeviceBase::BaseFolderPath(const BLWString& r)
{
    return fs_basepath.GetWideText() + r;
}

FSDevice* FSDeviceBase::GetInner() const
{
    return DefaultDevice();
}

FSDevice* FSDeviceBase::GetLang() const
{
    return FindDevice(u"lang");
}

bool FSDeviceBase::Exists(const BLWString& path)
{
    const BLWString data = DataPath(StripPath(path));
    // This runs before the language device is asked, so a path that leaves the tree is refused
    // even if a language copy exists.
    if (!CheckTree(kWho, data, path, Tree::Program))
        return false;
    FSDevice* lang = GetLang();
    if (lang != nullptr && lang->Exists(path))
        return true;
    FSDevice* local = GetInner();
    return local != nullptr && local->Exists(data);
}

bool FSDeviceBase::Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags)
{
    const BLWString data = DataPath(StripPath(path));
    if (!CheckTree(kWho, data, path, Tree::Program, mode != BLFM_READ))
        return false;
    FSDevice* local = GetInner();
    if (local == nullptr)
        return false;
    // Writing skips the language device, so the file lands in the data folder even when a language
    // copy exists. Appending asks it first and continues an existing language copy.
    if (mode != BLFM_WRITE)
    {
        FSDevice* lang = GetLang();
        if (lang != nullptr && lang->Exists(path))
            return lang->Open(file, path, mode, flags);
        // A missing file ends a read here; an append goes on, and the default device may create
        // the file.
        if (mode == BLFM_READ && !local->Exists(data))
            return false;
    }
    return local->Open(file, data, mode, flags);
}

int32_t FSDeviceBase::GetFileFlags(const BLWString& path, int32_t mode, int32_t flags)
{
    const BLWString data = DataPath(StripPath(path));
    // Refuses without printing, unlike the other lookups; 0 means no flags.
    if (!IsInTree(data, Tree::Program))
        return 0;
    FSDevice* lang = GetLang();
    if (lang != nullptr && lang->Exists(path))
        return lang->GetFileFlags(path, mode, flags);
    FSDevice* local = GetInner();
    return local != nullptr ? local->GetFileFlags(data, mode, flags) : 0;
}

bool FSDeviceBase::Resolve(const BLWString& path, BLWString& real)
{
    const BLWString data = DataPath(StripPath(path));
    if (!CheckTree(kWho, data, path, Tree::Program))
        return false;
    FSDevice* lang = GetLang();
    if (lang != nullptr && lang->Exists(path))
        return lang->Resolve(path, real);
    FSDevice* local = GetInner();
    return local != nullptr && local->Resolve(data, real);
}

bool FSDeviceBase::Delete(const BLWString& path)
{
    const BLWString base = BaseFolderPath(StripPath(path));
    if (!CheckTree(kWho, base, path, Tree::Program, true))
        return false;
    FSDevice* lang = GetLang();
    // The language device deletes only from the current language's folder. If it has the file only
    // as an override or neutral copy, Exists is true but Delete is false, and the copy under
    // fs_basepath is tried next.
    if (lang != nullptr && lang->Exists(path) && lang->Delete(path))
        return true;
    FSDevice* local = GetInner();
    return local != nullptr && local->Exists(base) && local->Delete(base);
}

BLWString FSDeviceBase::GetRealPath(const BLWString& path)
{
    const BLWString data = DataPath(StripPath(path));
    if (!CheckTree(kWho, data, path, Tree::Program))
        return BLWString();
    FSDevice* lang = GetLang();
    if (lang != nullptr && lang->Exists(path))
        return lang->GetRealPath(path);
    // The data path is returned without asking whether a file is there.
    return data;
}

FSFinder* FSDeviceBase::FindFirst(const BLWString& pattern)
{
    const BLWString base = BaseFolderPath(StripPath(pattern));
    FSDevice* local = GetInner();
    if (local == nullptr || !CheckTree(kWho, base, pattern, Tree::Program))
        return nullptr;
    return local->FindFirst(base);
}

bool FSDeviceBase::CreateDirectory(const BLWString& path)
{
    const BLWString root = fs_basepath.GetWideText();
    FSDevice* local = GetInner();
    // The check must come before CreateDirectory in this chain, so that nothing is made for a
    // refused path.
    return local != nullptr && CheckTreeSteps(kWho, root, path, path, Tree::Program, true) &&
           local->CreateDirectory(root + path);
}

bool FSDeviceBase::RemoveDirectory(const BLWString& path)
{
    const BLWString base = fs_basepath.GetWideText() + path;
    FSDevice* local = GetInner();
    return local != nullptr && CheckTree(kWho, base, path, Tree::Program, true) &&
           local->RemoveDirectory(base);
}

bool FSDeviceBase::CopyFile(const BLWString& source, const BLWString& target)
{
    return CopyInBaseFolder(kWho, GetInner(), source, target);
}

bool FSDeviceBase::Admits(const BLWString& path) const
{
    return IsInTree(DataPath(StripPath(path)), Tree::Program);
}
