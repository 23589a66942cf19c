/*
 * Serves each path from the active modification's folder first and from the "base" device second.
 * MakeModPath, or an equivalent check, maps the path and tests it against the program tree; a path
 * that fails this test is refused outright, while a file the modification merely lacks is looked
 * up in the base. The settings are read anew on every call, so a changed k7_mod takes effect at
 * once. Searches run in two phases inside FSFinderMod, which remembers reported names so that a
 * base entry hidden by the modification is not listed again.
 */
#include "ge_baselib/FSDeviceMod.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"

namespace
{

constexpr const char* kWho = "FSDeviceMod";

// The modification settings belong to the modification manager, which sits
// above the base library; they are found by name.
const ConsoleVar* FindSetting(const char* name)
{
    // Looks up an existing registry without creating one; null means no registry or no such
    // setting, and callers must handle both.
    ConfigManager* registry = ConfigManager::GetExisting();
    return registry != nullptr ? registry->FindVar(name) : nullptr;
}

// The directory of p as M splits it, one leading separator dropped, and the
// name with its extension.
void SplitForMod(const BLWString& p, BLWString& directory, BLWString& file)
{
    // Callers join directory and file with nothing between them, so the directory has to keep its
    // trailing separator.
    const BLWSplitPath split(p);
    directory = split.mDirectory;
    const char16_t first = directory.GetAt(0);
    if (first == u'/' || first == u'\\')
        directory = directory.Mid(1, directory.Length() - 1);
    file = split.mName + split.mExtension;
}

} // namespace

// The base device is looked up once, here, so it has to be registered before this object is built;
// the methods test mInner for null because the lookup can fail.
FSDeviceMod::FSDeviceMod() : FSDeviceForward(BLWString(u"mod")), mInner(FindDevice(u"base")) {}

BLWString FSDeviceMod::GetActiveMod()
{
    const ConsoleVar* var = FindSetting("k7_mod");
    // An empty name stands for "no modification", whether the setting is absent or its value is
    // unusable.
    if (var == nullptr)
        return BLWString();
    const BLWString& name = var->GetWideText();
    // Only a single folder name selects a modification folder.
    if (name.IsEmpty() || name.Find(u'/') >= 0 || name.Find(u'\\') >= 0 || name == u"." || name == u"..")
        return BLWString();
    return name;
}

BLWString FSDeviceMod::GetModRoot()
{
    // The setting's value is joined as it stands, so it must bring its own trailing separator.
    // With fs_execdir "/g/bin/", the default path and the modification "hud" the root is
    // "/g/bin/../mods/hud/".
    const ConsoleVar* var = FindSetting("fs_modpath");
    const BLWString modPath = var != nullptr ? var->GetWideText() : BLWString(u"../mods/");
    return fs_execdir.GetWideText() + modPath + GetActiveMod() + u"/";
}

// Does not test whether a modification is active; with an empty name the result would point into
// the folder that holds the modifications, so callers ask GetActiveMod first.
BLWString FSDeviceMod::ModPath(const BLWString& p)
{
    BLWString directory, file;
    SplitForMod(p, directory, file);
    return GetModRoot() + directory + file;
}

// Has three outcomes: true with a usable path, false with refused unset when no modification is
// active, and false with refused set when the path leaves the tree. Callers fall back to the base
// only in the second case.
bool FSDeviceMod::MakeModPath(const BLWString& path, BLWString& out, bool& refused) const
{
    refused = false;
    if (GetActiveMod().IsEmpty())
        return false;
    out = ModPath(path);
    if (!CheckTree(kWho, out, path, Tree::Program, true))
    {
        refused = true;
        return false;
    }
    return true;
}

bool FSDeviceMod::Exists(const BLWString& path)
{
    BLWString m;
    bool refused;
    FSDevice* local = DefaultDevice();
    // MakeModPath has to stand first in the condition: it is what gives refused a value, and the
    // fallback below reads it even when there is no local device.
    if (MakeModPath(path, m, refused) && local != nullptr && local->Exists(m))
        return true;
    return !refused && mInner != nullptr && mInner->Exists(path);
}

bool FSDeviceMod::Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags)
{
    BLWString m;
    bool refused;
    FSDevice* local = DefaultDevice();
    if (MakeModPath(path, m, refused) && local != nullptr)
    {
        if (mode == BLFM_WRITE)
        {
            // The folders below the modification's root; the root itself must
            // exist already. Every one of them must lie in the tree, not only
            // the file: nothing is made when a step leaves it.
            BLWString directory, name;
            SplitForMod(path, directory, name);
            const BLWString root = GetModRoot();
            // A refused step ends the call here, without trying the base device.
            if (!CheckTreeSteps(kWho, root, directory, path, Tree::Program, true))
                return false;
            // Parents come before children, and starting at 1 keeps the created part from being
            // empty. For "ui/maps/" the separators at 2 and 7 create "ui" and then "ui/maps" below
            // the root. The results are ignored, as the Open that follows decides.
            for (int32_t i = 1; i < directory.Length(); ++i)
            {
                const char16_t c = directory.GetAt(i);
                if (c == u'/' || c == u'\\')
                    local->CreateDirectory(root + directory.Left(i));
            }
        }
        if (local->Open(file, m, mode, flags))
            return true;
    }
    return !refused && mInner != nullptr && mInner->Open(file, path, mode, flags);
}

int32_t FSDeviceMod::GetFileFlags(const BLWString& path, int32_t mode, int32_t flags)
{
    const BLWString active = GetActiveMod();
    FSDevice* local = DefaultDevice();
    if (!active.IsEmpty() && local != nullptr)
    {
        const BLWString m = ModPath(path);
        // Corresponds to a refusal in the other methods: the base device is not asked.
        if (!IsInTree(m, Tree::Program, true))
            return 0;
        // Zero from the modification's file counts as "nothing there" and lets the base answer.
        if (const int32_t modFlags = local->GetFileFlags(m, mode, flags))
            return modFlags;
    }
    return mInner != nullptr ? mInner->GetFileFlags(path, mode, flags) : 0;
}

bool FSDeviceMod::Delete(const BLWString& path)
{
    // Base files are never deleted through the modification device.
    BLWString m;
    bool refused;
    FSDevice* local = DefaultDevice();
    // With no active modification MakeModPath fails, so the answer is false and nothing is
    // touched.
    return MakeModPath(path, m, refused) && local != nullptr && local->Delete(m);
}

bool FSDeviceMod::Resolve(const BLWString& /*path*/, BLWString& /*real*/)
{
    return false;
}

BLWString FSDeviceMod::GetRealPath(const BLWString& path)
{
    BLWString m;
    bool refused;
    BLFileSystem* fs = BLFileSystem::GetInstance();
    // The modification's path counts only when the file exists; otherwise the base device's answer
    // is used.
    if (MakeModPath(path, m, refused) && fs != nullptr && fs->Exists(m, true))
        return m;
    if (refused || mInner == nullptr)
        return BLWString();
    BLWString real = mInner->GetRealPath(path);
    // An empty answer must stay empty, or the prefix below would turn it into the program's
    // folder. A path starting with "/" is kept; with fs_execdir "/g/bin/", "data/a.xml" becomes
    // "/g/bin/data/a.xml".
    if (real.IsEmpty() || real.GetAt(0) == u'/')
        return real;
    return fs_execdir.GetWideText() + real;
}

bool FSDeviceMod::CreateDirectory(const BLWString& path)
{
    // The base device is used only while no modification is active; once one is, a failure does
    // not fall back to it.
    if (GetActiveMod().IsEmpty())
        return mInner != nullptr && mInner->CreateDirectory(path);
    const BLWString root = GetModRoot();
    FSDevice* local = DefaultDevice();
    return local != nullptr && CheckTreeSteps(kWho, root, path, path, Tree::Program, true) &&
           local->CreateDirectory(root + path);
}

bool FSDeviceMod::RemoveDirectory(const BLWString& path)
{
    if (GetActiveMod().IsEmpty())
        return mInner != nullptr && mInner->RemoveDirectory(path);
    const BLWString folder = GetModRoot() + path;
    FSDevice* local = DefaultDevice();
    return local != nullptr && CheckTree(kWho, folder, path, Tree::Program, true) &&
           local->RemoveDirectory(folder);
}

// The caller receives ownership of the finder; null means that neither phase found an entry or
// that the pattern was refused.
FSFinder* FSDeviceMod::FindFirst(const BLWString& pattern)
{
    auto* finder = new FSFinderMod;
    if (finder->FindFirst(pattern))
        return finder;
    delete finder;
    return nullptr;
}

bool FSFinderMod::Remember()
{
    BLWString key(GetName().GetText());
    // The kind is part of the key, so a folder and a file of the same name are both reported,
    // while "a.xml" in the modification hides the file "a.xml" of the base.
    key.Insert(IsDirectory() ? u"__DIR__" : u"__FILE__", 0);
    if (mReported.Find(key) != nullptr)
        return false;
    mReported.Insert(key, 1);
    return true;
}

bool FSFinderMod::FindFirst(const BLWString& pattern)
{
    mCallerPattern = pattern;
    mBasePhase = false;
    if (!FSDeviceMod::GetActiveMod().IsEmpty())
    {
        mSearchPattern = FSDeviceMod::ModPath(pattern);
        if (!FSDevice::CheckTree(kWho, mSearchPattern, pattern, FSDevice::Tree::Program, true))
            return false;
        // On a new finder nothing is remembered yet, so the first entry needs no duplicate test;
        // it is only recorded for the later ones.
        if (FSFinderLocal::FindFirst(mSearchPattern))
        {
            Remember();
            return true;
        }
    }
    return StartBasePhase();
}

bool FSFinderMod::StartBasePhase()
{
    // Set before anything can fail: FindNext starts this phase whenever the flag is unset, so a
    // failed start would otherwise be repeated.
    mBasePhase = true;
    BLWString directory, file;
    SplitForMod(mCallerPattern, directory, file);
    // The data folder is searched directly through the settings, not through the inner device.
    mSearchPattern = fs_execdir.GetWideText() + fs_basepath.GetWideText() + directory + file;
    if (!FSDevice::CheckTree(kWho, mSearchPattern, mCallerPattern, FSDevice::Tree::Program))
        return false;
    if (!FSFinderLocal::FindFirst(mSearchPattern))
        return false;
    // FindFirst already stands on an entry, so that one is tested before moving on.
    do
    {
        if (Remember())
            return true;
    } while (FSFinderLocal::FindNext());
    return false;
}

bool FSFinderMod::FindNext()
{
    while (FSFinderLocal::FindNext())
    {
        if (Remember())
            return true;
    }
    // When the modification's entries run out, the first unreported base entry becomes the answer
    // of this same call.
    return mBasePhase ? false : StartBasePhase();
}

// Follows the same choice as the file methods: the modification's path decides while one is
// active, otherwise the base device does, and without a base device every path is admitted.
bool FSDeviceMod::Admits(const BLWString& path) const
{
    if (!GetActiveMod().IsEmpty())
        return IsInTree(ModPath(path), Tree::Program, true);
    return mInner == nullptr || mInner->Admits(path);
}
