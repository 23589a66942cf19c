#pragma once
// The "save" device: the user's own folder for saves, logs and settings.
// Every path becomes S(r) = fs_savepath + r on the inner device and must stay
// inside the user folder.
//
// Construction sets the user folder up: the user's data folder (XDG) followed
// by fs_savesubfolder, created level by level, becomes fs_savepath; the
// user's pictures folder, or the user folder when there is none, becomes
// fs_screenshotpath.

#include "ge_baselib/FSDevice.h"

class FSDeviceSave : public FSDeviceForward
{
public:
    // The inner device is the file system's default device at this moment.
    FSDeviceSave();

    bool Exists(const BLWString& path) override;
    bool Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags) override;
    std::unique_ptr<FSFileMapping> Map(BLFile* file) override;
    bool Delete(const BLWString& path) override;
    bool Resolve(const BLWString& path, BLWString& real) override;
    int32_t GetFileFlags(const BLWString& path, int32_t mode, int32_t flags) override;
    FSFinder* FindFirst(const BLWString& pattern) override;
    BLWString GetRealPath(const BLWString& path) override;
    bool CreateDirectory(const BLWString& path) override;
    bool RemoveDirectory(const BLWString& path) override;
    bool CopyFile(const BLWString& source, const BLWString& target) override;
    bool Admits(const BLWString& path) const override;
    Tree GetTree() const override { return Tree::User; }

    static BLWString SavePath(const BLWString& r);

protected:
    FSDevice* GetInner() const override { return mInner; }

private:
    void SetUpUserFolder();
    // S(r) of the path, false (with the refusal line) when it leaves the
    // user folder.
    bool MakePath(const BLWString& path, BLWString& out) const;

    FSDevice* mInner;
};
