/*
 * Redirects paths into the user's folder by stripping them, putting fs_savepath in front and
 * passing the result to the default device. The constructor fills fs_savepath, so SavePath gives
 * the user folder only after a device has been built. MakePath is the usual gate before the inner
 * device; operations that change files add a second, stricter CheckTree call.
 */
#include "ge_baselib/FSDeviceSave.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "platform/system/SysFolders.h"

namespace
{

constexpr const char* kWho = "FSDeviceSave";

} // namespace

// The inner device is set before the body runs, because SetUpUserFolder creates folders through
// it. When it is null the settings are still filled in, but no folder is made.
FSDeviceSave::FSDeviceSave() : FSDeviceForward(BLWString(u"save")), mInner(DefaultDevice())
{
    SetUpUserFolder();
}

void FSDeviceSave::SetUpUserFolder()
{
    const std::string dataFolder = sys::UserDataFolder();
    // Without a data folder fs_savepath keeps the value it had.
    if (!dataFolder.empty())
    {
        const BLWString root = FromOsPath(dataFolder) + u"/";
        BLWString sub = fs_savesubfolder.GetWideText();
        sub.Replace(u'\\', u'/');
        // Each level up to and including its "/"; a part after the last "/"
        // is not created, and a "/" at the very start creates nothing.
        for (int32_t i = 0; mInner != nullptr && i < sub.Length(); ++i)
        {
            if (sub.GetAt(i) != u'/')
                continue;
            if (i == 0)
                break;
            // Parents are created before their children: "vx/save/" gives "vx/" at index 2 and
            // "vx/save/" at index 7.
            mInner->CreateDirectory(root + sub.Left(i + 1));
        }
        // SavePath adds no separator, so fs_savesubfolder has to end with one: "vx/" puts "a.sav"
        // at "vx/a.sav", while "vx" would give "vxa.sav".
        fs_savepath.SetWideText(root + fs_savesubfolder.GetWideText());
    }

    const std::string pictures = sys::PicturesFolder();
    if (!pictures.empty())
        fs_screenshotpath.SetWideText(FromOsPath(pictures));
    else if (!dataFolder.empty())
    {
        // No pictures folder: the screenshots stay in the user folder.
        BLWString user = fs_savepath.GetWideText();
        user.TrimRight(u'/');
        fs_screenshotpath.SetWideText(user);
    }
}

BLWString FSDeviceSave::SavePath(const BLWString& r)
{
    return fs_savepath.GetWideText() + r;
}

// True also guarantees that mInner is not null, which is why callers use it without a test. The
// output is written even on failure and must not be used then.
bool FSDeviceSave::MakePath(const BLWString& path, BLWString& out) const
{
    out = SavePath(StripPath(path));
    return mInner != nullptr && CheckTree(kWho, out, path, Tree::User);
}

bool FSDeviceSave::Exists(const BLWString& path)
{
    BLWString s;
    return MakePath(path, s) && mInner->Exists(s);
}

bool FSDeviceSave::Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags)
{
    BLWString s;
    // Every mode but BLFM_READ has to pass the check with its last argument true as well.
    return MakePath(path, s) && (mode == BLFM_READ || CheckTree(kWho, s, path, Tree::User, true)) &&
           mInner->Open(file, s, mode, flags);
}

// Answers null for every file, so callers need another way to read the contents.
std::unique_ptr<FSFileMapping> FSDeviceSave::Map(BLFile* /*file*/)
{
    return nullptr;
}

bool FSDeviceSave::Delete(const BLWString& path)
{
    BLWString s;
    // A file that does not exist gives false without a delete being attempted.
    return MakePath(path, s) && CheckTree(kWho, s, path, Tree::User, true) && mInner->Exists(s) &&
           mInner->Delete(s);
}

bool FSDeviceSave::Resolve(const BLWString& path, BLWString& real)
{
    BLWString s;
    return MakePath(path, s) && mInner->Resolve(s, real);
}

int32_t FSDeviceSave::GetFileFlags(const BLWString& path, int32_t mode, int32_t flags)
{
    // Builds the path itself instead of using MakePath; a path outside the user folder yields 0,
    // the same as a missing inner device.
    const BLWString s = SavePath(StripPath(path));
    if (mInner == nullptr || !IsInTree(s, Tree::User))
        return 0;
    return mInner->GetFileFlags(s, mode, flags);
}

FSFinder* FSDeviceSave::FindFirst(const BLWString& pattern)
{
    BLWString s;
    return MakePath(pattern, s) ? mInner->FindFirst(s) : nullptr;
}

BLWString FSDeviceSave::GetRealPath(const BLWString& path)
{
    BLWString s;
    // Existence is not tested: the result is where the file would lie, and empty means refused or
    // no inner device.
    return MakePath(path, s) ? s : BLWString();
}

bool FSDeviceSave::CreateDirectory(const BLWString& path)
{
    // Checks each step below the save root, which is SavePath of an empty string, before anything
    // is created. MakePath is not involved, so null is tested here.
    return mInner != nullptr &&
           CheckTreeSteps(kWho, SavePath(BLWString()), StripPath(path), path, Tree::User, true) &&
           mInner->CreateDirectory(SavePath(StripPath(path)));
}

bool FSDeviceSave::RemoveDirectory(const BLWString& path)
{
    BLWString s;
    return MakePath(path, s) && CheckTree(kWho, s, path, Tree::User, true) && mInner->RemoveDirectory(s);
}

bool FSDeviceSave::CopyFile(const BLWString& source, const BLWString& target)
{
    BLWString from, to;
    // Only the target is written, so only it needs the stricter check.
    return MakePath(source, from) && MakePath(target, to) && CheckTree(kWho, to, target, Tree::User, true) &&
           mInner->CopyFile(from, to);
}

bool FSDeviceSave::Admits(const BLWString& path) const
{
    return IsInTree(SavePath(StripPath(path)), Tree::User);
}
