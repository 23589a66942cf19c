/*
 * Turns one relative path into up to three real paths and works on the one that fits the
 * operation. MakeCandidates builds them and marks which may be used; Choose then picks one for
 * Open and Resolve. The paths depend on the global s_language, read on each call, so changing it
 * redirects later calls. File access uses the device stored at construction, while folder changes
 * and copies ask for the default device when called.
 */
#include "ge_baselib/FSDeviceLang.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystemSettings.h"

namespace
{

constexpr const char* kWho = "FSDeviceLang";

} // namespace

FSDeviceLang::FSDeviceLang() : FSDeviceForward(BLWString(u"lang")), mInner(DefaultDevice())
{
    DetectLanguage();
}

void FSDeviceLang::DetectLanguage()
{
    if (!s_language.GetWideText().IsEmpty() || mInner == nullptr)
        return;
    // The first language folder in sorted order, so every machine makes the
    // same choice.
    const BLWString pattern = fs_basepath.GetWideText() + fs_langpath.GetWideText() + u"*";
    FSFinder* finder = mInner->FindFirst(pattern);
    if (finder == nullptr)
        return;
    // FindFirst has already loaded the first entry, so the body runs before FindNext. Names
    // starting with a dot are skipped, which covers "." and "..". If no folder qualifies,
    // s_language stays empty.
    do
    {
        if (finder->IsDirectory() && finder->GetName().GetAt(0) != u'.')
        {
            s_language.SetWideText(finder->GetName());
            break;
        }
    } while (finder->FindNext());
    delete finder;
}

BLWString FSDeviceLang::OverridePath(const BLWString& r)
{
    return fs_savepath.GetWideText() + r;
}

BLWString FSDeviceLang::LanguagePath(const BLWString& r)
{
    return fs_basepath.GetWideText() + fs_langpath.GetWideText() + s_language.GetWideText() + u"/" + r;
}

BLWString FSDeviceLang::NeutralPath(const BLWString& r)
{
    return fs_basepath.GetWideText() + fs_langpath.GetWideText() + u"any/" + r;
}

bool FSDeviceLang::MakeCandidates(const BLWString& path, Candidates& out) const
{
    const BLWString r = StripPath(path);
    out.languagePath = LanguagePath(r);
    if (!CheckTree(kWho, out.languagePath, path, Tree::Program))
        return false;
    out.overridePath = OverridePath(r);
    // For "../x.xml" the language path folds to fs_basepath + fs_langpath + "x.xml" and can still
    // be in the program's tree, while the override path leaves the user folder, so only the
    // override is dropped.
    out.overrideAllowed = IsInTree(out.overridePath, Tree::User);
    out.neutralPath = NeutralPath(r);
    out.neutralAllowed = IsInTree(out.neutralPath, Tree::Program);
    return true;
}

// Needs a non-null mInner. The answer points into c and is valid only while c lives.
const BLWString* FSDeviceLang::Choose(const Candidates& c) const
{
    if (c.overrideAllowed && mInner->Exists(c.overridePath))
        return &c.overridePath;
    if (mInner->Exists(c.languagePath))
        return &c.languagePath;
    // There is no Exists test here: this sends a newly written file to the neutral folder and
    // leaves a read of a missing file to fail in the inner device.
    return c.neutralAllowed ? &c.neutralPath : nullptr;
}

bool FSDeviceLang::Exists(const BLWString& path)
{
    Candidates c;
    if (mInner == nullptr || !MakeCandidates(path, c))
        return false;
    return (c.overrideAllowed && mInner->Exists(c.overridePath)) || mInner->Exists(c.languagePath) ||
           (c.neutralAllowed && mInner->Exists(c.neutralPath));
}

bool FSDeviceLang::Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags)
{
    Candidates c;
    if (mInner == nullptr || !MakeCandidates(path, c))
        return false;
    const BLWString* chosen = Choose(c);
    // Comparing addresses tells which candidate was chosen, and so which tree it must stay in once
    // links are followed.
    return chosen != nullptr &&
           (mode == BLFM_READ ||
            CheckTree(kWho, *chosen, path, chosen == &c.overridePath ? Tree::User : Tree::Program, true)) &&
           mInner->Open(file, *chosen, mode, flags);
}

std::unique_ptr<FSFileMapping> FSDeviceLang::Map(BLFile* /*file*/)
{
    return nullptr;
}

bool FSDeviceLang::Resolve(const BLWString& path, BLWString& real)
{
    Candidates c;
    if (mInner == nullptr || !MakeCandidates(path, c))
        return false;
    const BLWString* chosen = Choose(c);
    if (chosen == nullptr)
        return false;
    if (mInner->Resolve(*chosen, real))
        return true;
    // The caller still gets the chosen path although the answer is false. The earlier returns
    // leave real untouched.
    real = *chosen;
    return false;
}

int32_t FSDeviceLang::GetFileFlags(const BLWString& path, int32_t mode, int32_t flags)
{
    const BLWString language = LanguagePath(StripPath(path));
    if (mInner == nullptr || !IsInTree(language, Tree::Program))
        return 0;
    return mInner->GetFileFlags(language, mode, flags);
}

bool FSDeviceLang::Delete(const BLWString& path)
{
    Candidates c;
    if (mInner == nullptr || !MakeCandidates(path, c))
        return false;
    // Override and neutral copies stay, so the path may still exist after a successful delete.
    return mInner->Exists(c.languagePath) && CheckTree(kWho, c.languagePath, path, Tree::Program, true) &&
           mInner->Delete(c.languagePath);
}

FSFinder* FSDeviceLang::FindFirst(const BLWString& pattern)
{
    Candidates c;
    if (mInner == nullptr || !MakeCandidates(pattern, c))
        return nullptr;
    if (FSFinder* finder = mInner->FindFirst(c.languagePath))
        return finder;
    // The neutral folder is searched only when the language folder gives no match; results are not
    // merged.
    return c.neutralAllowed ? mInner->FindFirst(c.neutralPath) : nullptr;
}

BLWString FSDeviceLang::GetRealPath(const BLWString& path)
{
    const BLWString language = LanguagePath(StripPath(path));
    // The language path is returned even when no file is there; a refused path gives an empty
    // string.
    return CheckTree(kWho, language, path, Tree::Program) ? language : BLWString();
}

bool FSDeviceLang::CreateDirectory(const BLWString& path)
{
    const BLWString root = LanguagePath(BLWString());
    FSDevice* device = DefaultDevice();
    return device != nullptr && CheckTreeSteps(kWho, root, StripPath(path), path, Tree::Program, true) &&
           device->CreateDirectory(root + StripPath(path));
}

bool FSDeviceLang::RemoveDirectory(const BLWString& path)
{
    const BLWString language = LanguagePath(StripPath(path));
    FSDevice* device = DefaultDevice();
    return device != nullptr && CheckTree(kWho, language, path, Tree::Program, true) &&
           device->RemoveDirectory(language);
}

bool FSDeviceLang::CopyFile(const BLWString& source, const BLWString& target)
{
    // Both paths count from fs_basepath, not from the language folder.
    return CopyInBaseFolder(kWho, DefaultDevice(), source, target);
}

bool FSDeviceLang::Admits(const BLWString& path) const
{
    return IsInTree(LanguagePath(StripPath(path)), Tree::Program);
}
