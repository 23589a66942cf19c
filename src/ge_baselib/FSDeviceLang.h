#pragma once
// The "lang" device: language-dependent data, looked for in three places in
// this order: the user's override O(r) = fs_savepath + r, the current
// language's folder L(r) = fs_basepath + fs_langpath + s_language + "/" + r,
// and the neutral folder A(r) = fs_basepath + fs_langpath + "any/" + r. A new
// file lands in the neutral folder. When s_language is empty at construction
// it becomes the first language folder found (sorted by name).
//
// A path whose L(r) leaves the program's folders is refused; an override or
// neutral path that leaves its own tree is simply not a candidate.

#include "ge_baselib/FSDevice.h"

class FSDeviceLang : public FSDeviceForward
{
public:
    // The inner device is the file system's default device at this moment.
    FSDeviceLang();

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
    Tree GetTree() const override { return Tree::Program; }

    static BLWString OverridePath(const BLWString& r);
    static BLWString LanguagePath(const BLWString& r);
    static BLWString NeutralPath(const BLWString& r);

protected:
    FSDevice* GetInner() const override { return mInner; }

private:
    // The candidate paths of a path. False (with the refusal line) when the
    // language path leaves the program's folders.
    struct Candidates
    {
        BLWString overridePath;
        bool overrideAllowed = false;
        BLWString languagePath;
        BLWString neutralPath;
        bool neutralAllowed = false;
    };
    bool MakeCandidates(const BLWString& path, Candidates& out) const;
    // The first candidate that exists; the neutral path when none does (null
    // when that one is not allowed either).
    const BLWString* Choose(const Candidates& c) const;
    void DetectLanguage();

    FSDevice* mInner;
};
