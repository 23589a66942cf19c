/*
 * Turns a URL into a device and a path on it, runs the operation there and, where the caller
 * allows mounts, goes on to the targets of that device's matching mounts. A mount target is run
 * through the same operation with mounts switched off, so mounts never chain. Directory operations
 * and copies take a stricter route that ignores mounts and refuses unknown device names.
 * Operations that may alter what a lookup finds step mChanges up front, whether or not they then
 * succeed. A file from Open belongs to the caller until Close or Discard, and a finder until
 * FindClose.
 */
#include "ge_baselib/BLFileSystem.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/FSDevice.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{

// Deletes the file system at program exit unless the base library's
// shutdown did so first.
BLSingletonExitHolder<BLFileSystem> g_fileSystemHolder;

bool DebugMessages()
{
    return s_debuglevel.GetInt() >= 1;
}

const char* ModeName(int32_t mode)
{
    switch (mode)
    {
    case BLFM_READ:
        return "BLFM_READ";
    case BLFM_WRITE:
        return "BLFM_WRITE";
    case BLFM_APPEND:
        return "BLFM_APPEND";
    default:
        return "?";
    }
}

// Guards the %S of the messages against a null text pointer.
const char16_t* TextOf(const BLWString& s)
{
    return s.GetText() != nullptr ? s.GetText() : u"";
}

// The prefix a mount of the URL matches: the URL without its device name,
// '\' turned into '/'.
BLWString MountPrefix(const BLWString& url)
{
    // For example, "data:maps\x" gives the prefix "maps/x".
    const int32_t colon = url.Find(u':');
    BLWString prefix = colon >= 0 ? url.Mid(colon + 1, url.Length() - colon - 1) : url;
    prefix.Replace(u'\\', u'/');
    return prefix;
}

} // namespace

BLFileSystem::~BLFileSystem()
{
    mDevices.Clear();
}

BLWString BLFileSystem::DeviceNameOf(const BLWString& url)
{
    // A name needs at least two characters, so the drive letter in "c:/maps" is not taken for a
    // device, while "local:maps" gives "local".
    const int32_t colon = url.Find(u':');
    return colon < 2 ? BLWString() : url.Left(colon);
}

// Falls back to the default device when the URL has no device name or an unknown one. The answer
// is null while no device named "local" is registered, so callers must check it.
FSDevice* BLFileSystem::DeviceFromFilename(const BLWString& url)
{
    const int32_t colon = url.Find(u':');
    if (colon < 2)
        return mDefault;
    FSDevice* device = GetDevice(url.Left(colon));
    if (device == nullptr)
    {
        ConsolePrintf("?BLFileSystem::DeviceFromFilename(\"%S\"): unknown device name in URL", TextOf(url));
        return mDefault;
    }
    return device;
}

BLWString BLFileSystem::RelativePath(const BLWString& url, FSDevice* device, bool slashes) const
{
    // The name is stripped whenever it names the device, "local:" included.
    const int32_t colon = url.Find(u':');
    // With an unknown name the device passed in is the default one, the lookup below does not
    // match it and the whole URL stays as the path. With a known one, "local:maps\a" becomes
    // "maps/a" when slashes is set.
    BLWString path = url;
    if (colon >= 2 && device != nullptr && mDevices.FindValue(url.Left(colon)) == device)
        path = url.Mid(colon + 1, url.Length() - colon - 1);
    if (slashes)
        path.Replace(u'\\', u'/');
    return path;
}

FSDevice* BLFileSystem::GetDevice(const BLWString& name)
{
    return mDevices.FindValue(name);
}

bool BLFileSystem::RegisterDevice(FSDevice* device)
{
    ++mChanges;
    if (device == nullptr)
    {
        ConsolePrintf("?BLFileSystem::RegisterDevice(): attempt to register NULL device");
        return false;
    }
    const BLWString& name = device->GetName();
    if (mDevices.Find(name) != nullptr)
    {
        ConsolePrintf("?BLFileSystem::RegisterDevice(\"%S\"): device already registered", TextOf(name));
        return false;
    }
    mDevices.Insert(name, device);
    // The device called "local", in any letter case, serves the URLs that carry no device name.
    if (name.EqualsNoCase(u"local"))
        mDefault = device;
    ConsolePrintf("Registered FS device \"%S\"", TextOf(name));
    return true;
}

bool BLFileSystem::UnregisterDevice(FSDevice* device)
{
    ++mChanges;
    if (device == nullptr)
        return false;
    auto* node = mDevices.Find(device->GetName());
    // A different device may be registered under the same name, and it must not be removed in this
    // one's place.
    if (node == nullptr || node->mValue != device)
        return false;
    mDevices.Remove(device->GetName());
    // Without this, URLs that carry no device name would still be sent to the device that was just
    // removed.
    if (mDefault == device)
        mDefault = nullptr;
    return true;
}

// An empty prefix matches every path. Otherwise this is a plain text prefix that need not end at a
// folder: "map" also matches "maps/a". The path must already use '/', as MountPrefix stores it.
bool BLFileSystem::MountMatches(const FSMount& mount, const BLWString& path)
{
    const int32_t n = mount.mPrefix.Length();
    if (n == 0)
        return true;
    return path.Length() >= n &&
           BLWcsnicmp(path.GetText(), mount.mPrefix.GetText(), static_cast<size_t>(n)) == 0;
}

BLWString BLFileSystem::ApplyMount(const FSMount& mount, const BLWString& path)
{
    // The matched prefix is replaced by the target with nothing put between them: prefix "maps/"
    // and target "data:m/" turn "maps/a.b" into "data:m/a.b". A target without its final slash
    // would run into the file name.
    const int32_t n = mount.mPrefix.Length();
    return mount.mTarget + path.Mid(n, path.Length() - n);
}

bool BLFileSystem::MountTargetAllowed(FSDevice* device, const BLWString& applied)
{
    // A device without a tree sets no limit on its mount targets.
    if (device->GetTree() == FSDevice::Tree::None)
        return true;
    // A target on another device is guarded by that device.
    const BLWString name = DeviceNameOf(applied);
    if (!name.IsEmpty() && GetDevice(name) != nullptr)
        return true;
    // A target that names no registered device is checked against this device's own tree.
    return FSDevice::CheckTree("BLFileSystem", applied, applied, device->GetTree());
}

// Calls attempt with each allowed mounted form of the path and stops at the first result that
// tests true, be it a pointer, a bool or a filled optional. When none does, the answer is an empty
// Result: null, false or no value.
template <class Attempt>
auto BLFileSystem::TryMounts(FSDevice* device, const BLWString& path, Attempt attempt)
{
    using Result = decltype(attempt(path));
    // Mount appends to this list, so of two mounts that match, the older one is tried first.
    for (FSMount* mount : device->GetMounts())
    {
        if (!MountMatches(*mount, path))
            continue;
        const BLWString applied = ApplyMount(*mount, path);
        if (!MountTargetAllowed(device, applied))
            continue;
        if (Result result = attempt(applied))
            return result;
    }
    return Result{};
}

// Cuts the setting into words at spaces and commas and looks for each one inside the URL. With
// "a.cfg,b.cfg" a missing "local:b.cfg" is not reported.
bool BLFileSystem::IsExemptFromMissingMessage(const BLWString& url)
{
    const BLWString& words = fs_nomissingmsg.GetWideText();
    const char16_t* text = words.GetText();
    if (text == nullptr || url.GetText() == nullptr)
        return false;
    const int32_t length = words.Length();
    BLWString word;
    bool quoted = false;
    // The extra pass at i == length supplies a terminator, which makes the last word get tested
    // like the others.
    for (int32_t i = 0; i <= length; ++i)
    {
        const char16_t c = i < length ? text[i] : u'\0';
        // The end of the setting closes a word even while a quote is still open.
        const bool ends = c == u'\0' || (!quoted && (c == u' ' || c == u','));
        if (!ends)
        {
            // Quotes stay part of the word; they only keep separators in it.
            if (c == u'"')
                quoted = !quoted;
            const char16_t one[2] = {c, u'\0'};
            word.Append(one);
            continue;
        }
        // Two separators in a row, as in ", ", leave an empty word. It has to be skipped because
        // an empty text is found in every URL.
        if (!word.IsEmpty() && BLWcsstr(url.GetText(), word.GetText()) != nullptr)
            return true;
        word = BLWString();
    }
    return false;
}

BLFile* BLFileSystem::OpenOnDevice(const BLWString& url, int32_t mode, bool tryMounts, int32_t flags)
{
    FSDevice* device = DeviceFromFilename(url);
    if (device == nullptr)
        return nullptr;
    const BLWString path = RelativePath(url, device, true);

    // A new file starts with its error flag set, so the test below passes only if the device
    // cleared the flag while opening.
    auto* file = new BLFile(device, mode);
    int32_t fileFlags = device->GetFileFlags(path, mode, flags);
    // The device receives the flags by pointer and may change them, so ApplyFlags gets what the
    // device reports and not what the caller asked for.
    device->Open(file, path, mode, &fileFlags);
    if (!file->HasError())
    {
        // A file whose flags cannot be applied is no use to the caller.
        if (file->ApplyFlags(fileFlags, mode))
            return file;
        // The device did open the file, so this failure is final and the mounts are not tried.
        delete file;
        return nullptr;
    }
    delete file;
    // A path refused for leaving its tree is not tried elsewhere either.
    if (!tryMounts || !device->Admits(path))
        return nullptr;

    // The applied path is a full URL and may lead to another device. The device that owns the
    // mount picks the flags first, and the device reached gets to adjust them in the inner call.
    // Passing false for tryMounts ends the recursion after one level.
    return TryMounts(
        device, path,
        [&](const BLWString& applied)
        { return OpenOnDevice(applied, mode, false, device->GetFileFlags(applied, mode, flags)); });
}

BLFile* BLFileSystem::Open(const BLWString& url, int32_t mode, bool tryMounts, int32_t flags)
{
    if (mode == BLFM_APPEND && (flags & BLFF_COMPRESSED) != 0)
    {
        // Refused before any device touches the file: a compressed stream
        // cannot be continued.
        if (DebugMessages())
        {
            ConsolePrintf("!Mode APPEND not allowed on compressed files.");
            ConsolePrintf("!Failed to open compressed file.");
        }
        return nullptr;
    }
    if (mode != BLFM_READ)
        ++mChanges;
    if (BLFile* file = OpenOnDevice(url, mode, tryMounts, flags))
        return file;
    // Only a caller that allowed mounts gets the message; with mounts off a failed open is silent.
    // The list of exempt words applies to reads alone, so a failed write is reported whatever its
    // name.
    if (tryMounts && DebugMessages() && !(mode == BLFM_READ && IsExemptFromMissingMessage(url)))
        ConsolePrintf("?BLFileSystem::Open(\"%S\",%s): Could not open", TextOf(url), ModeName(mode));
    return nullptr;
}

bool BLFileSystem::Close(BLFile*& file)
{
    if (file == nullptr)
        return true;
    // The mode has to be read before the file is deleted below.
    if (file->GetMode() != BLFM_READ)
        ++mChanges;
    // The file's destructor would close it as well, but then the result would be lost.
    const bool ok = file->Close();
    delete file;
    file = nullptr;
    return ok;
}

bool BLFileSystem::Discard(BLFile*& file)
{
    if (file == nullptr)
        return true;
    // Counted as a change even though the written data is thrown away.
    if (file->GetMode() != BLFM_READ)
        ++mChanges;
    const bool ok = file->Discard();
    delete file;
    file = nullptr;
    return ok;
}

bool BLFileSystem::Exists(const BLWString& url, bool useMounts)
{
    FSDevice* device = DeviceFromFilename(url);
    if (device == nullptr)
        return false;
    const BLWString path = RelativePath(url, device, true);
    if (device->Exists(path))
        return true;
    // A path the device does not admit must not be found through a mount either, the same rule
    // OpenOnDevice follows.
    if (!useMounts || !device->Admits(path))
        return false;
    return TryMounts(device, path, [this](const BLWString& applied) { return Exists(applied, false); });
}

bool BLFileSystem::Delete(const BLWString& url, bool useMounts)
{
    ++mChanges;
    FSDevice* device = DeviceFromFilename(url);
    if (device == nullptr)
        return false;
    const BLWString path = RelativePath(url, device, true);
    // With mounts off the device is asked to delete without a look first. With mounts on, a file
    // at the direct path wins and the mounted ones stay untouched.
    if (useMounts && !device->Exists(path))
    {
        if (!device->Admits(path))
            return false;
        // The first mounted form that exists is deleted, or nothing.
        auto deleteIfThere = [this](const BLWString& applied) -> std::optional<bool>
        {
            if (!Exists(applied, false))
                return std::nullopt;
            return Delete(applied, false);
        };
        // No value means the file is not there and the next mount is tried. A value of false means
        // it is there but could not be deleted, and that ends the search too, since a filled
        // optional tests true. When no mount had the file, value_or gives false.
        return TryMounts(device, path, deleteIfThere).value_or(false);
    }
    return device->Delete(path);
}

// Asks the device for the real form of the path and answers an empty text when there is no device
// or it cannot resolve the path. Mounts are not consulted and slashes are passed on unchanged.
// After an unknown device name the default device gets the whole URL, name included.
BLWString BLFileSystem::TransformFilename(const BLWString& url)
{
    const int32_t colon = url.Find(u':');
    FSDevice* device = mDefault;
    BLWString path = url;
    if (colon >= 2)
    {
        if (FSDevice* named = GetDevice(url.Left(colon)))
        {
            device = named;
            path = url.Mid(colon + 1, url.Length() - colon - 1);
        }
        else
            ConsolePrintf("?BLFileSystem::TransformFilename(\"%S\"): unknown device name in URL",
                          TextOf(url));
    }
    BLWString real;
    if (device != nullptr && device->Resolve(path, real))
        return real;
    return BLWString();
}

FSFinder* BLFileSystem::FindFirst(const BLWString& url, bool useMounts)
{
    FSDevice* device = DeviceFromFilename(url);
    if (device == nullptr)
        return nullptr;
    const BLWString pattern = RelativePath(url, device, true);
    FSFinder* finder = device->FindFirst(pattern);
    // With mounts off the finder goes back without a mount list, and FindNext then ends after the
    // finder's own entries.
    if (!useMounts || (finder == nullptr && !device->Admits(pattern)))
        return finder;

    BLList<FSMount*>& mounts = device->GetMounts();
    // When the direct search found something, all mounts are still to come. Otherwise the loop
    // below moves this past the mount that supplied the finder, so that FindNext does not search
    // it twice.
    BLListNode<FSMount*>* next = mounts.GetHead();
    if (finder == nullptr)
    {
        for (BLListNode<FSMount*>* node = mounts.GetHead(); node != nullptr; node = node->mNext)
        {
            next = node->mNext;
            if (!MountMatches(*node->mItem, pattern))
                continue;
            const BLWString applied = ApplyMount(*node->mItem, pattern);
            if (!MountTargetAllowed(device, applied))
                continue;
            finder = FindFirst(applied, false);
            if (finder != nullptr)
                break;
        }
        if (finder == nullptr)
            return nullptr;
    }
    // These describe the device and pattern first asked for, even if the finder came from a mount
    // target on another device, because FindNext matches the remaining mounts against them.
    // mNextMount points into the device's own list, so the search relies on that node staying
    // there until FindNext has passed it.
    finder->mMountDevice = device;
    finder->mMountList = &mounts;
    finder->mNextMount = next;
    finder->mPattern = pattern;
    finder->mSubSearch = nullptr;
    return finder;
}

// Delivers the finder's own entries first and then those of each remaining mount, one sub-search
// at a time. Names are not compared between them, so one that exists in two places is reported
// twice.
bool BLFileSystem::FindNext(FSFinder* finder)
{
    if (finder == nullptr || finder->mDone)
        return false;
    if (finder->mSubSearch != nullptr)
    {
        if (finder->mSubSearch->FindNext())
        {
            // The caller only looks at the outer finder, so the entry of the sub-search is copied
            // into it.
            finder->SetEntry(finder->mSubSearch->GetName(), finder->mSubSearch->IsDirectory());
            return true;
        }
    }
    else if (finder->FindNext())
        return true;

    if (finder->mMountList == nullptr)
    {
        // Later calls return at the top without asking a device again.
        finder->mDone = true;
        return false;
    }
    // The device that owns the mounts decides which targets are allowed.
    FSDevice* device = finder->mMountDevice;
    while (finder->mNextMount != nullptr)
    {
        FSMount* mount = finder->mNextMount->mItem;
        // Stepping on before the tests matters: each continue below would otherwise meet the same
        // mount again and never end.
        finder->mNextMount = finder->mNextMount->mNext;
        if (!MountMatches(*mount, finder->mPattern))
            continue;
        const BLWString applied = ApplyMount(*mount, finder->mPattern);
        if (device != nullptr && !MountTargetAllowed(device, applied))
            continue;
        // The sub-search used up so far is released before its pointer is overwritten.
        delete finder->mSubSearch;
        finder->mSubSearch = FindFirst(applied, false);
        if (finder->mSubSearch != nullptr)
        {
            // FindFirst already stands on its first entry, so that entry is handed out now;
            // calling FindNext first would skip it.
            finder->SetEntry(finder->mSubSearch->GetName(), finder->mSubSearch->IsDirectory());
            return true;
        }
    }
    finder->mDone = true;
    return false;
}

void BLFileSystem::FindClose(FSFinder* finder)
{
    delete finder;
}

bool BLFileSystem::Mount(const BLWString& url, const BLWString& target)
{
    ++mChanges;
    FSDevice* device = DeviceFromFilename(url);
    if (device == nullptr)
        return false;
    auto* mount = new FSMount;
    mount->mPrefix = MountPrefix(url);
    // The target is stored as given and not checked here; MountTargetAllowed judges it each time
    // the mount is used.
    mount->mTarget = target;
    // Duplicates are accepted. The list keeps the pointer, and Unmount deletes the mount it
    // removes.
    device->GetMounts().PushBack(mount);
    return true;
}

bool BLFileSystem::Unmount(const BLWString& url, const BLWString& target)
{
    ++mChanges;
    FSDevice* device = DeviceFromFilename(url);
    if (device == nullptr)
        return false;
    const BLWString prefix = MountPrefix(url);
    BLList<FSMount*>& mounts = device->GetMounts();
    for (BLListNode<FSMount*>* node = mounts.GetHead(); node != nullptr; node = node->mNext)
    {
        FSMount* mount = node->mItem;
        // The prefix went through MountPrefix, so either kind of slash matches. The target is
        // compared as it was given to Mount, apart from letter case.
        if (mount->mPrefix.EqualsNoCase(prefix) && mount->mTarget.EqualsNoCase(target))
        {
            mounts.RemoveNode(node);
            delete mount;
            // Only the first match goes, so a pair mounted twice needs two calls. Returning here
            // also keeps the loop from stepping on from the removed node.
            return true;
        }
    }
    return false;
}

// An unknown device name answers null instead of the default device, so a mistyped name cannot
// create, remove or copy anything there. The path keeps its slashes as written.
FSDevice* BLFileSystem::DeviceForDirectoryOp(const BLWString& url, BLWString& path)
{
    const int32_t colon = url.Find(u':');
    if (colon < 2)
    {
        path = url;
        return mDefault;
    }
    path = url.Mid(colon + 1, url.Length() - colon - 1);
    return GetDevice(url.Left(colon));
}

bool BLFileSystem::CreateDirectory(const BLWString& url)
{
    ++mChanges;
    BLWString path;
    FSDevice* device = DeviceForDirectoryOp(url, path);
    return device != nullptr && device->CreateDirectory(path);
}

bool BLFileSystem::RemoveDirectory(const BLWString& url)
{
    ++mChanges;
    BLWString path;
    FSDevice* device = DeviceForDirectoryOp(url, path);
    return device != nullptr && device->RemoveDirectory(path);
}

namespace
{

// Copies the source's data into the target; false when either side fails or
// the source delivers less than its size.
bool CopyData(BLFile& from, BLFile& to)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(BLFile::kBufferSize));
    // A file of 150000 bytes goes over in pieces of 65536, 65536 and 18928. An empty one skips the
    // loop, and the error flags alone decide.
    for (int32_t left = from.GetSize(); left > 0;)
    {
        const int32_t n = from.Read(buffer.data(), std::min(left, BLFile::kBufferSize));
        // A read of 0 bytes while some are still due means the source ended early; going on would
        // loop forever.
        if (n <= 0 || from.HasError() || to.Write(buffer.data(), n) != n || to.HasError())
            return false;
        left -= n;
    }
    return !from.HasError() && !to.HasError();
}

// A copy between two devices: the source is read through its device and the
// copy written through the target's, with the source's flags, so that it
// reads back as the source does. Each device keeps its own rules (a path
// leaving its tree is refused there), and the target replaces an older file
// only when the whole copy was written.
bool CopyBetweenDevices(BLFileSystem& fs, const BLWString& source, const BLWString& target)
{
    // Mounts are off for both files, so only the two URLs named are touched. CopyFile has already
    // refused unknown device names, which Open would send to the default device.
    BLFile* from = fs.Open(source, BLFM_READ, false, 0);
    if (from == nullptr)
        return false;
    const int32_t flags =
        (from->IsCompressed() ? BLFF_COMPRESSED : 0) | (from->IsScrambled() ? BLFF_SCRAMBLED : 0);
    BLFile* to = fs.Open(target, BLFM_WRITE, false, flags);
    if (to == nullptr)
    {
        fs.Close(from);
        return false;
    }
    const bool copied = CopyData(*from, *to);
    if (!copied)
        to->SetError(); // the older target stays as it was
    fs.Close(from);
    // Close has to stand first: with copied on the left, a failed copy would skip it and the
    // target file would never be closed or deleted.
    return fs.Close(to) && copied;
}

} // namespace

bool BLFileSystem::CopyFile(const BLWString& source, const BLWString& target)
{
    ++mChanges;
    BLWString sourcePath, targetPath;
    FSDevice* sourceDevice = DeviceForDirectoryOp(source, sourcePath);
    FSDevice* targetDevice = DeviceForDirectoryOp(target, targetPath);
    if (sourceDevice == nullptr || targetDevice == nullptr)
        return false;
    // Within one device the copy is left to the device, which gets the paths without their device
    // names. Between two devices the full URLs are passed on, because Open splits them itself.
    if (sourceDevice == targetDevice)
        return sourceDevice->CopyFile(sourcePath, targetPath);
    return CopyBetweenDevices(*this, source, target);
}

BLWString BLFileSystem::GetRealPath(const BLWString& url)
{
    FSDevice* device = DeviceFromFilename(url);
    if (device == nullptr)
        return BLWString();
    // Backslashes are kept here, unlike in the lookups above.
    return device->GetRealPath(RelativePath(url, device, false));
}
