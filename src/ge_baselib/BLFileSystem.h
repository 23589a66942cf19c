#pragma once
// BLFileSystem: the one road through which the program opens, tests, deletes
// and lists files.
//
// What it promises:
// - A URL is a device name, a colon and a path ("mod:Specs/metastrings.xml",
//   "save:quicksave.vsg"), or a plain path for the default device "local". A
//   colon at index 0 or 1 ("C:\...") is no device name. "local:" names the
//   local device like any other name.
// - '/' and '\' are both accepted; on the disk a name that does not exist in
//   its exact spelling is looked up without regard to case, and a write
//   replaces an existing file whose name differs only in case.
// - Devices: "local" (unrestricted), "base", "lang", "save" and "mod" (each
//   kept inside its own folder tree; see FSDevice.h). Mounts redirect paths of
//   a device that are not found, in the order they were added.
// - A file opened for writing replaces the old one only when it is closed
//   without error; until then, and after a failure, the old file is whole.
// - Directory searches list names sorted without regard to case. Searches
//   through mounts may report a name twice; only "mod" removes duplicates.
// - Failure messages are printed only while s_debuglevel is 1 or more; a
//   failed read whose URL holds a word of fs_nomissingmsg is never reported.
// Main thread only.

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class FSDevice;
class FSFinder;
struct FSMount;

// The base library's start-up creates the file system (GetInstance is null
// before); its shutdown or the exit holder destroys it, whichever comes first.
// Devices must be deleted before.
class BLFileSystem : public BLSingleton<BLFileSystem>
{
public:
    // The device that owns the URL: the one named before the first ":" (at
    // index 2 or later), else the default device. An unknown name prints a
    // line and answers the default device.
    FSDevice* DeviceFromFilename(const BLWString& url);
    FSDevice* GetDevice(const BLWString& name);
    FSDevice* GetDefaultDevice() const { return mDefault; }
    bool RegisterDevice(FSDevice* device);
    // Removes the device's entry when the entry is that device.
    bool UnregisterDevice(FSDevice* device);

    // The file, or null. With tryMounts, the device's mounts are tried in
    // order when the device cannot open it. Appending with the compressed
    // flag is refused before any device touches the file.
    BLFile* Open(const BLWString& url, int32_t mode, bool tryMounts, int32_t flags);
    // Closes and deletes the file and nulls the pointer; null does nothing.
    // True when the file ended without error (a write that did not end
    // cleanly left the old file in place).
    bool Close(BLFile*& file);
    // Like Close, but what was written to the file is thrown away and the
    // old file stays as it was (BLFile::Discard).
    bool Discard(BLFile*& file);
    bool Exists(const BLWString& url, bool useMounts);
    bool Delete(const BLWString& url, bool useMounts);
    // The real path of an existing file; empty when there is none. No
    // mounts.
    BLWString TransformFilename(const BLWString& url);

    // Directory search over the device and, with useMounts, its matching
    // mounts. The caller owns the finder and ends with FindClose.
    FSFinder* FindFirst(const BLWString& url, bool useMounts);
    bool FindNext(FSFinder* finder);
    void FindClose(FSFinder* finder);

    // Adds a mount to the end of the URL's device's list: prefix = the text
    // after the first ":" (all of it when there is none), target as given.
    bool Mount(const BLWString& url, const BLWString& target);
    // Removes the first mount of the device with that prefix and target.
    bool Unmount(const BLWString& url, const BLWString& target);

    bool CreateDirectory(const BLWString& url);
    bool RemoveDirectory(const BLWString& url);
    // Copies the source file to the target, replacing an older target. On
    // one device the device copies; between devices the source is read
    // through its device and written through the target's with the same
    // flags. False when either URL names an unknown device or a device
    // refuses its path.
    bool CopyFile(const BLWString& source, const BLWString& target);
    BLWString GetRealPath(const BLWString& url);

    // Moves on whenever what the devices hold may have changed through this
    // file system: a device (un)registered, a mount added or removed, a file
    // written, closed after writing, deleted or copied, a directory made or
    // removed. Whoever remembers answers about files forgets them when it
    // moved.
    uint64_t GetChangeCount() const { return mChanges; }

    // Helpers of the URL rules, exposed for the devices and the tests.
    //
    // The device name of a URL ("" for a plain path) and the relative path
    // (backslashes turned into slashes when asked).
    static BLWString DeviceNameOf(const BLWString& url);
    BLWString RelativePath(const BLWString& url, FSDevice* device, bool slashes) const;
    // True when the mount's prefix begins the path, without regard to case.
    static bool MountMatches(const FSMount& mount, const BLWString& path);
    static BLWString ApplyMount(const FSMount& mount, const BLWString& path);
    // True when a failed read of the URL is not to be reported.
    static bool IsExemptFromMissingMessage(const BLWString& url);

private:
    friend class BLSingleton<BLFileSystem>;
    BLFileSystem() = default;
    ~BLFileSystem();

    BLFile* OpenOnDevice(const BLWString& url, int32_t mode, bool tryMounts, int32_t flags);
    // A mount of a device that keeps to a tree may not lead out of it through
    // a plain path.
    bool MountTargetAllowed(FSDevice* device, const BLWString& applied);
    // Tries the path's mounted forms in mount order (the mounts that match and
    // whose target is allowed) until `attempt` answers something that tests
    // true; that answer, or an empty one.
    template <class Attempt>
    auto TryMounts(FSDevice* device, const BLWString& path, Attempt attempt);
    // The device and path of the directory operations.
    FSDevice* DeviceForDirectoryOp(const BLWString& url, BLWString& path);

    BLMapTree<BLWString, FSDevice*> mDevices;
    FSDevice* mDefault = nullptr;
    uint64_t mChanges = 0;
};
