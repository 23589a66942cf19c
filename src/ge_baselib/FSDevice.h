#pragma once
// FSDevice: a named device of the file system ("local", "base", "lang",
// "save", "mod") that turns the path part of a device URL into real files.
// The file system strips "name:" from the URL and turns '\' into '/' before it
// calls a device, so a device sees paths such as "Specs/metastrings.xml".
//
// Every device registers itself with BLFileSystem under its name when it is
// made and leaves the table when it goes; it owns a list of mounts that the
// file system tries when a file is not found where its URL points.
//
// The devices of the game's data ("base", "lang", "mod") never reach outside
// the program's folder tree (the folder that holds bin/, data/, media/ and
// mods/), and "save" never outside the user folder: the real path is folded
// lexically ("." and "..") and a path that leaves its tree is refused with a
// "?" console line. The "local" device and plain paths are not restricted.
//
// Writes of every device, and every access of "mod", also follow the links of
// the path's existing part: a link inside the tree that leads out of it is
// refused. Links of the program's own layout are an installation's choice
// and stay allowed: the folders bin/, data/, media/ and mods/ (any folder
// right below the program's folder) may themselves lead elsewhere, and a
// path in one of them may lead anywhere inside it.
//
// Main thread only.

#include "ge_baselib/BLList.h"
#include "ge_baselib/BLWString.h"
#include "platform/system/SysDir.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BLFile;
class FSDevice;

// A device's private block for one open file.
class FSFileData
{
public:
    virtual ~FSFileData() = default;
};

// A view of a whole open file; unmapped when destroyed.
class FSFileMapping
{
public:
    virtual ~FSFileMapping() = default;
    virtual void* GetAddress() const = 0;
    virtual size_t GetSize() const = 0;
};

// A redirection of a device: paths that begin with the prefix (compared
// without regard to case) are tried again as target + the rest of the path.
struct FSMount
{
    BLWString mPrefix;
    BLWString mTarget;
};

// A directory search. The current entry is read after every successful
// FindFirst or FindNext. The mount fields belong to BLFileSystem, which
// continues a search through the device's mounts.
class FSFinder
{
public:
    virtual ~FSFinder();
    virtual bool FindFirst(const BLWString& pattern) = 0;
    virtual bool FindNext() = 0;

    // The current entry: its name (no folder) and whether it is a folder.
    const BLWString& GetName() const { return mName; }
    bool IsDirectory() const { return mIsDirectory != 0; }

protected:
    void SetEntry(const BLWString& name, bool isDirectory)
    {
        mName = name;
        mIsDirectory = isDirectory ? 1 : 0;
    }

private:
    friend class BLFileSystem;

    bool mDone = false;
    FSDevice* mMountDevice = nullptr;
    BLList<FSMount*>* mMountList = nullptr;
    BLListNode<FSMount*>* mNextMount = nullptr;
    BLWString mPattern;
    FSFinder* mSubSearch = nullptr;
    BLWString mName;
    int32_t mIsDirectory = 0;
};

// A search of the operating system's folders: names come sorted without
// regard to case, "." and ".." first (see platform/system/SysDir.h).
class FSFinderLocal : public FSFinder
{
public:
    bool FindFirst(const BLWString& pattern) override;
    bool FindNext() override;

private:
    void TakeCurrent();

    sys::DirSearch mSearch;
    bool mStarted = false;
};

class FSDevice
{
public:
    // The tree a device's paths must stay in.
    enum class Tree
    {
        None,    // unrestricted
        Program, // the folder that holds bin/, data/, media/ and mods/
        User,    // the user folder (fs_savepath)
    };

    // Registers the device with the file system under the name.
    explicit FSDevice(const BLWString& name);
    FSDevice(const FSDevice&) = delete;
    FSDevice& operator=(const FSDevice&) = delete;
    // Leaves the file system's table and frees the mounts.
    virtual ~FSDevice();

    // Prints a warning and answers false.
    virtual bool Exists(const BLWString& path);
    // Opens the real file behind the path for the BLFile; *flags may be
    // changed (reading takes them from the file's header). False leaves the
    // file's error flag set.
    virtual bool Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags) = 0;
    // Null: the device cannot map.
    virtual std::unique_ptr<FSFileMapping> Map(BLFile* file);
    virtual bool Delete(const BLWString& path) = 0;
    virtual void Close(BLFile* file) = 0;
    virtual int32_t Read(BLFile* file, void* buffer, int32_t bytes) = 0;
    virtual int32_t Write(BLFile* file, const void* buffer, int32_t bytes) = 0;
    // origin 0 from the start, 1 from the end, 2 from the current place; the
    // new offset on disk, or -1 when the device did not move.
    virtual int32_t Seek(BLFile* file, int32_t offset, int32_t origin) = 0;
    // The real path of an existing file; false when there is none.
    virtual bool Resolve(const BLWString& path, BLWString& real) = 0;
    virtual int32_t GetFileFlags(const BLWString& path, int32_t mode, int32_t flags) = 0;
    // Prints a warning and answers null.
    virtual FSFinder* FindFirst(const BLWString& pattern);
    virtual BLWString GetRealPath(const BLWString& path) = 0;
    virtual bool CreateDirectory(const BLWString& path);
    virtual bool RemoveDirectory(const BLWString& path);
    virtual bool CopyFile(const BLWString& source, const BLWString& target);

    const BLWString& GetName() const { return mName; }
    BLList<FSMount*>& GetMounts() { return mMounts; }
    virtual Tree GetTree() const { return Tree::None; }
    // False when the path leaves the device's tree. Nothing is printed: the
    // device's own operations print the refusal. The file system tries no
    // mounts for a path that is not admitted.
    virtual bool Admits(const BLWString& /*path*/) const { return true; }

    // Helpers shared by the devices.
    //
    // The relative path r of the path forms: '\' turned into '/', one leading
    // separator removed.
    static BLWString StripPath(const BLWString& path);
    // True when the path (relative paths count from the working folder)
    // folds into the tree; with followLinks the path followed through the
    // links of its existing part must stay in it too (see the top).
    static bool IsInTree(const BLWString& path, Tree tree, bool followLinks = false);
    // IsInTree, printing the "?" refusal line (naming the device class and
    // the path as the caller gave it) when the path leaves its tree.
    static bool CheckTree(const char* who, const BLWString& path, const BLWString& given, Tree tree,
                          bool followLinks = false);
    // CheckTree for every folder on the way from root to root + rel: root +
    // each part of rel up to a separator, then root + rel. A path that leaves
    // the tree at any step is refused, even when it comes back: the folders
    // it passes would be made outside the tree.
    static bool CheckTreeSteps(const char* who, const BLWString& root, const BLWString& rel,
                               const BLWString& given, Tree tree, bool followLinks = false);
    // Paths to the operating system are UTF-8.
    static std::string ToOsPath(const BLWString& path);
    static BLWString FromOsPath(const std::string& path);
    // The file system's default device, and the device registered under a
    // name; null without a file system.
    static FSDevice* DefaultDevice();
    static FSDevice* FindDevice(const char16_t* name);
    // Copies fs_basepath + source to fs_basepath + target on the device;
    // false (with the refusal line) when either leaves the program's folders.
    static bool CopyInBaseFolder(const char* who, FSDevice* device, const BLWString& source,
                                 const BLWString& target);

private:
    friend class BLFile;
    // The files made on this device that are not destroyed yet: a device
    // that goes away first cuts them loose, so they never reach it again.
    void AttachFile(BLFile* file);
    void DetachFile(BLFile* file);

    BLList<FSMount*> mMounts;
    BLWString mName;
    std::mutex mFilesLock;
    std::vector<BLFile*> mFiles;
};

// The operating system's files, paths used unchanged (relative to the
// working folder).
class FSDeviceLocal : public FSDevice
{
public:
    FSDeviceLocal();

    bool Exists(const BLWString& path) override;
    bool Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags) override;
    std::unique_ptr<FSFileMapping> Map(BLFile* file) override;
    bool Delete(const BLWString& path) override;
    void Close(BLFile* file) override;
    int32_t Read(BLFile* file, void* buffer, int32_t bytes) override;
    int32_t Write(BLFile* file, const void* buffer, int32_t bytes) override;
    int32_t Seek(BLFile* file, int32_t offset, int32_t origin) override;
    bool Resolve(const BLWString& path, BLWString& real) override;
    int32_t GetFileFlags(const BLWString& path, int32_t mode, int32_t flags) override;
    FSFinder* FindFirst(const BLWString& pattern) override;
    BLWString GetRealPath(const BLWString& path) override;
    bool CreateDirectory(const BLWString& path) override;
    bool RemoveDirectory(const BLWString& path) override;
    bool CopyFile(const BLWString& source, const BLWString& target) override;
};

// Base class of the devices that keep their files on another device.
class FSDeviceForward : public FSDevice
{
public:
    using FSDevice::FSDevice;

    std::unique_ptr<FSFileMapping> Map(BLFile* file) override;
    void Close(BLFile* file) override;
    int32_t Read(BLFile* file, void* buffer, int32_t bytes) override;
    int32_t Write(BLFile* file, const void* buffer, int32_t bytes) override;
    int32_t Seek(BLFile* file, int32_t offset, int32_t origin) override;

protected:
    // The device the open files really live on; null answers false, 0 or
    // null (Seek: the file's position).
    virtual FSDevice* GetInner() const = 0;
};
