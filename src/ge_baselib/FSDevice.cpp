/*
 * Supplies the common part of file devices: registration with the file system, the list of open
 * files, path conversion and the checks that keep a path within the program's or the user's
 * folders. The checks all go through Locate, which compares folded paths first and follows links
 * only on request; IsInTree answers quietly, while CheckTree also prints the reason. Operations a
 * device does not override fail with false or null. The forwarding device hands its calls to an
 * inner device and reports failure when there is none.
 */
#include "ge_baselib/FSDevice.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysPath.h"

#include <algorithm>
#include <string_view>

namespace
{

// `here` holds the working folder once asked for: a check asks for it at
// most once, however many relative paths it makes absolute.
std::string Absolute(const std::string& path, std::string& here)
{
    // Nothing is folded here: with the working folder "/home/u", "../a" becomes "/home/u/../a",
    // and the later checks have to resolve the dots.
    if (!path.empty() && path.front() == '/')
        return path;
    if (here.empty())
        here = sys::WorkingFolder();
    return here + "/" + path;
}

enum class Where
{
    Inside,
    Outside,     // the folded path leaves the tree
    LinkOutside, // a link on the way leads out of it
};

std::string TreeRoot(FSDevice::Tree tree, std::string& here)
{
    // The program's tree starts one level above the executable's folder: "/opt/app/bin" gives
    // "/opt/app/bin/..", which folds to "/opt/app".
    if (tree == FSDevice::Tree::Program)
        return Absolute(FSDevice::ToOsPath(fs_execdir.GetWideText()), here) + "/..";
    return Absolute(FSDevice::ToOsPath(fs_savepath.GetWideText()), here);
}

// Tree::None accepts every path, links included. Otherwise the folded path must lie in the tree
// before links are looked at, so Inside without followLinks says nothing about where links lead.
Where Locate(const BLWString& path, FSDevice::Tree tree, bool followLinks)
{
    if (tree == FSDevice::Tree::None)
        return Where::Inside;
    std::string here;
    const std::string root = TreeRoot(tree, here);
    const std::string osPath = Absolute(FSDevice::ToOsPath(path), here);
    if (!sys::IsInsideFolder(osPath, root))
        return Where::Outside;
    if (!followLinks || sys::StaysInsideFolder(osPath, root))
        return Where::Inside;
    if (tree == FSDevice::Tree::Program)
    {
        // the folder right below the program's folder that the path is in,
        // followed wherever the installation leads it
        const std::string folded = sys::NormalizeLexically(osPath);
        std::string top = sys::NormalizeLexically(root);
        // Trailing slashes go so that the offset below is right, but a root of "/" keeps its only
        // character.
        while (top.size() > 1 && top.back() == '/')
            top.pop_back();
        // Finds the end of the first folder below the root. For "/opt/app" and
        // "/opt/app/data/x.txt", start is 9 and end is 13, so top becomes "/opt/app/data". That
        // folder may itself be a link out of the tree, but a link further down must not leave its
        // target. A path equal to the root has no such folder and is refused.
        const size_t start = top.size() == 1 ? 1 : top.size() + 1;
        const size_t end = folded.find('/', start);
        if (start < folded.size())
        {
            top = folded.substr(0, end);
            if (sys::StaysInsideFolder(osPath, top))
                return Where::Inside;
        }
    }
    return Where::LinkOutside;
}

} // namespace

FSDevice* FSDevice::DefaultDevice()
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    return fs != nullptr ? fs->GetDefaultDevice() : nullptr;
}

FSDevice* FSDevice::FindDevice(const char16_t* name)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    return fs != nullptr ? fs->GetDevice(BLWString(name)) : nullptr;
}

bool FSDevice::CopyInBaseFolder(const char* who, FSDevice* device, const BLWString& source,
                                const BLWString& target)
{
    // The base folder is joined as it stands, with no separator added. The messages show the
    // caller's shorter path, and the copy starts only after both paths pass, the target with its
    // links followed.
    const BLWString from = fs_basepath.GetWideText() + source;
    const BLWString to = fs_basepath.GetWideText() + target;
    return device != nullptr && CheckTree(who, from, source, Tree::Program) &&
           CheckTree(who, to, target, Tree::Program, true) && device->CopyFile(from, to);
}

FSFinder::~FSFinder()
{
    delete mSubSearch;
}

bool FSFinderLocal::FindFirst(const BLWString& pattern)
{
    // A failed first search also clears mStarted, so FindNext answers false and does not carry on
    // an earlier search.
    mStarted = mSearch.First(FSDevice::ToOsPath(pattern));
    if (mStarted)
        TakeCurrent();
    return mStarted;
}

bool FSFinderLocal::FindNext()
{
    if (!mStarted || !mSearch.Next())
        return false;
    TakeCurrent();
    return true;
}

void FSFinderLocal::TakeCurrent()
{
    const sys::DirEntry& entry = mSearch.Current();
    SetEntry(FSDevice::FromOsPath(entry.name), entry.isDirectory);
}

FSDevice::FSDevice(const BLWString& name) : mName(name)
{
    // Only the base part exists during this call, so a virtual call made on the device while it
    // registers does not reach the derived class. The same holds in the destructor.
    if (BLFileSystem* fs = BLFileSystem::GetInstance())
        fs->RegisterDevice(this);
}

FSDevice::~FSDevice()
{
    // Unregistering comes first, before the files and mounts are taken apart. The files are told
    // that their device is gone but not deleted; the mounts are owned and deleted.
    if (BLFileSystem* fs = BLFileSystem::GetInstance())
        fs->UnregisterDevice(this);
    {
        const std::lock_guard<std::mutex> lock(mFilesLock);
        // The lock is held here and is not recursive, so LoseDevice must not come back into
        // DetachFile on this thread.
        for (BLFile* file : mFiles)
            file->LoseDevice();
        mFiles.clear();
    }
    for (FSMount* mount : mMounts)
        delete mount;
    mMounts.Clear();
}

void FSDevice::AttachFile(BLFile* file)
{
    const std::lock_guard<std::mutex> lock(mFilesLock);
    mFiles.push_back(file);
}

void FSDevice::DetachFile(BLFile* file)
{
    const std::lock_guard<std::mutex> lock(mFilesLock);
    // The last entry fills the gap, which avoids shifting the rest but does not keep the order. A
    // file that is not in the list is ignored.
    const auto found = std::find(mFiles.begin(), mFiles.end(), file);
    if (found != mFiles.end())
    {
        *found = mFiles.back();
        mFiles.pop_back();
    }
}

bool FSDevice::Exists(const BLWString& /*path*/)
{
    ConsolePrintf("!WARNING: 'Exists' not implemented for '%S' device\n", mName.GetText());
    return false;
}

std::unique_ptr<FSFileMapping> FSDevice::Map(BLFile* /*file*/)
{
    return nullptr;
}

FSFinder* FSDevice::FindFirst(const BLWString& /*pattern*/)
{
    ConsolePrintf("!WARNING: 'FindFirst' not implemented for '%S' device\n", mName.GetText());
    return nullptr;
}

bool FSDevice::CreateDirectory(const BLWString& /*path*/)
{
    return false;
}

bool FSDevice::RemoveDirectory(const BLWString& /*path*/)
{
    return false;
}

bool FSDevice::CopyFile(const BLWString& /*source*/, const BLWString& /*target*/)
{
    return false;
}

// Drops one leading slash at most: "\data\a.txt" gives "data/a.txt", but "//a" gives "/a".
BLWString FSDevice::StripPath(const BLWString& path)
{
    BLWString r(path.GetText() != nullptr ? path.GetText() : u"");
    r.Replace(u'\\', u'/');
    if (r.GetAt(0) == u'/')
        return r.Mid(1, r.Length() - 1);
    return r;
}

bool FSDevice::IsInTree(const BLWString& path, Tree tree, bool followLinks)
{
    return Locate(path, tree, followLinks) == Where::Inside;
}

// The check is made on path; given appears only in the message, as the caller's own spelling.
bool FSDevice::CheckTree(const char* who, const BLWString& path, const BLWString& given, Tree tree,
                         bool followLinks)
{
    const Where where = Locate(path, tree, followLinks);
    if (where == Where::Inside)
        return true;
    ConsolePrintf("?%s(\"%S\"): %s %s", who, given.GetText() != nullptr ? given.GetText() : u"",
                  where == Where::LinkOutside ? "a link leads the path out of" : "the path leaves",
                  tree == Tree::User ? "the user folder" : "the program's folders");
    return false;
}

// Tests each folder on the way as well as the end. Under "/opt/app/", "x/../../app/y" folds back
// inside, but its step "x/../.." is "/opt" and fails. Starting at 1 skips a leading separator,
// which has no step before it.
bool FSDevice::CheckTreeSteps(const char* who, const BLWString& root, const BLWString& rel,
                              const BLWString& given, Tree tree, bool followLinks)
{
    const int32_t length = rel.Length();
    for (int32_t i = 1; i < length; ++i)
    {
        const char16_t c = rel.GetAt(i);
        if ((c == u'/' || c == u'\\') && !CheckTree(who, root + rel.Left(i), given, tree, followLinks))
            return false;
    }
    return CheckTree(who, root + rel, given, tree, followLinks);
}

std::string FSDevice::ToOsPath(const BLWString& path)
{
    if (path.GetText() == nullptr)
        return std::string();
    return sys::Utf16ToUtf8(std::u16string_view(path.GetText(), static_cast<size_t>(path.Length())));
}

BLWString FSDevice::FromOsPath(const std::string& path)
{
    const std::u16string wide = sys::Utf8ToUtf16(path);
    return BLWString(wide.c_str());
}

std::unique_ptr<FSFileMapping> FSDeviceForward::Map(BLFile* file)
{
    // The inner device is asked for on each call and not kept, so each of these methods handles
    // its absence.
    FSDevice* inner = GetInner();
    return inner != nullptr ? inner->Map(file) : nullptr;
}

void FSDeviceForward::Close(BLFile* file)
{
    if (FSDevice* inner = GetInner())
        inner->Close(file);
    else
        file->SetError();
}

int32_t FSDeviceForward::Read(BLFile* file, void* buffer, int32_t bytes)
{
    FSDevice* inner = GetInner();
    return inner != nullptr ? inner->Read(file, buffer, bytes) : 0;
}

int32_t FSDeviceForward::Write(BLFile* file, const void* buffer, int32_t bytes)
{
    FSDevice* inner = GetInner();
    return inner != nullptr ? inner->Write(file, buffer, bytes) : 0;
}

int32_t FSDeviceForward::Seek(BLFile* file, int32_t offset, int32_t origin)
{
    FSDevice* inner = GetInner();
    // A missing device gives -1, since 0 could be taken for the start of the file.
    return inner != nullptr ? inner->Seek(file, offset, origin) : -1;
}
