#pragma once
// The "mod" device: the active modification's folder over the game's data.
// The modification is active while the setting k7_mod (the modification
// manager's, found by name) holds a single folder name; its files are
// M(p) = fs_execdir + fs_modpath + k7_mod + "/" + p. A file of the
// modification hides the base file of the same name; everything else falls
// back to the "base" device. Writes go into the modification's folder while
// one is active; base files are never deleted through this device.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/FSDevice.h"

class FSDeviceMod : public FSDeviceForward
{
public:
    // The inner device is the one registered as "base" at this moment.
    FSDeviceMod();

    bool Exists(const BLWString& path) override;
    bool Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags) override;
    bool Delete(const BLWString& path) override;
    // Always false: a modification path has no single real file.
    bool Resolve(const BLWString& path, BLWString& real) override;
    int32_t GetFileFlags(const BLWString& path, int32_t mode, int32_t flags) override;
    FSFinder* FindFirst(const BLWString& pattern) override;
    BLWString GetRealPath(const BLWString& path) override;
    bool CreateDirectory(const BLWString& path) override;
    bool RemoveDirectory(const BLWString& path) override;
    bool Admits(const BLWString& path) const override;
    Tree GetTree() const override { return Tree::Program; }

    // The active modification's folder name; empty when none is active or
    // k7_mod is not a single folder name.
    static BLWString GetActiveMod();
    // fs_execdir + fs_modpath + the active modification + "/".
    static BLWString GetModRoot();
    // M(p): the modification root + the directory, name and extension of p
    // (one leading separator of the directory dropped).
    static BLWString ModPath(const BLWString& p);

protected:
    FSDevice* GetInner() const override { return mInner; }

private:
    // M(path) when a modification is active and the path stays in the
    // program's folders; false otherwise (`refused` tells which).
    bool MakeModPath(const BLWString& path, BLWString& out, bool& refused) const;

    FSDevice* mInner;
};

// The search of the "mod" device: the modification's entries first, then
// those of the data folder, each name (and kind) reported once.
class FSFinderMod : public FSFinderLocal
{
public:
    bool FindFirst(const BLWString& pattern) override;
    bool FindNext() override;

private:
    bool StartBasePhase();
    // Remembers the current entry; false when it was reported before.
    bool Remember();

    BLWString mSearchPattern = BLWString(u"undefined");
    BLWString mCallerPattern;
    bool mBasePhase = false;
    BLMapTree<BLWString, int32_t> mReported;
};
