#pragma once
// The "base" device: the game's data. A path is looked for through the "lang"
// device first (looked up by name on every call), then in the data folder
// D(r) = fs_execdir + fs_basepath + r. Open files live on the default device.
// Writes always go to the data folder.

#include "ge_baselib/FSDevice.h"

class FSDeviceBase : public FSDeviceForward
{
public:
    FSDeviceBase();

    bool Exists(const BLWString& path) override;
    bool Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags) override;
    bool Delete(const BLWString& path) override;
    bool Resolve(const BLWString& path, BLWString& real) override;
    int32_t GetFileFlags(const BLWString& path, int32_t mode, int32_t flags) override;
    FSFinder* FindFirst(const BLWString& pattern) override;
    BLWString GetRealPath(const BLWString& path) override;
    bool CreateDirectory(const BLWString& path) override;
    bool RemoveDirectory(const BLWString& path) override;
    bool CopyFile(const BLWString& source, const BLWString& target) override;
    bool Admits(const BLWString& path) const override;
    Tree GetTree() const override { return Tree::Program; }

    // D(r) and B(r) = fs_basepath + r.
    static BLWString DataPath(const BLWString& r);
    static BLWString BaseFolderPath(const BLWString& r);

protected:
    FSDevice* GetInner() const override;

private:
    FSDevice* GetLang() const;
};
