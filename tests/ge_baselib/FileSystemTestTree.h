#pragma once
// A program folder tree in a temporary folder for the file-system tests:
//
//   <tmp>/game/bin/    the program folder and the working folder (fs_execdir)
//   <tmp>/game/data/   fs_basepath "../data/", with lang/ for the language folders
//   <tmp>/game/media/  the fallback of "base:" and the root of "mod"
//   <tmp>/game/mods/   the modifications
//   <tmp>/xdg/         XDG_DATA_HOME; the user folder lies below it
//   <tmp>/home/        HOME
//
// Paths in the helpers are relative to <tmp>, so a test can also place files
// outside the program's tree.
// The file system and its devices are made as the base library's start-up
// makes them, and console lines are captured instead of logged.

#include "ConsoleCapture.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceLang.h"
#include "ge_baselib/FSDeviceMod.h"
#include "ge_baselib/FSDeviceSave.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysPath.h"
#include "support/VxTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline BLWString W(const std::string& utf8)
{
    return FSDevice::FromOsPath(utf8);
}
inline std::string U(const BLWString& text)
{
    return FSDevice::ToOsPath(text);
}

// The names a search reports ("name/" for a folder), in order; closes the
// search.
inline std::vector<std::string> Listing(FSFinder* finder)
{
    std::vector<std::string> names;
    if (finder == nullptr)
        return names;
    do
        names.push_back(U(finder->GetName()) + (finder->IsDirectory() ? "/" : ""));
    while (BLFileSystem::GetInstance()->FindNext(finder));
    BLFileSystem::GetInstance()->FindClose(finder);
    return names;
}

class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        mRoot = mDir.Path();
        for (const char* folder : {"game/bin", "game/data/lang", "game/media", "game/mods", "xdg", "home"})
            fs::create_directories(mRoot / folder);
        mXdg.emplace("XDG_DATA_HOME", (mRoot / "xdg").string());
        mHome.emplace("HOME", (mRoot / "home").string());
        mConfig.emplace("XDG_CONFIG_HOME", (mRoot / "home" / ".config").string());

        mOldFolder = sys::WorkingFolder();
        ASSERT_TRUE(sys::SetWorkingFolder((mRoot / "game/bin").string()));
        SetWide(fs_execdir, (mRoot / "game/bin").string() + "/");
        SetWide(fs_logfile, "");
        SetWide(s_language, "");
        SetWide(fs_savepath, "");
        SetWide(fs_screenshotpath, "");
        s_debuglevel.SetInt(2);

        mConsole.emplace();
        BLFileSystem::Create();
    }

    void TearDown() override
    {
        mMod.reset();
        mSave.reset();
        mLang.reset();
        mBase.reset();
        mLocal.reset();
        BLFileSystem::Destroy();
        mConsole.reset();
        sys::SetWorkingFolder(mOldFolder);
        for (ConsoleVar* var : {&fs_execdir, &s_language, &fs_savepath, &fs_screenshotpath})
            var->SetWideText(u"");
        fs_execdir.SetWideText(u"./");
    }

    static void SetWide(ConsoleVar& var, const std::string& utf8) { var.SetWideText(W(utf8)); }

    // The devices and mounts of the base library's start-up, in its order;
    // the modification device and its mount as the application adds them.
    void MakeDevices(bool withMod = false)
    {
        BLFileSystem* fs = BLFileSystem::GetInstance();
        mLocal = std::make_unique<FSDeviceLocal>();
        mBase = std::make_unique<FSDeviceBase>();
        mLang = std::make_unique<FSDeviceLang>();
        mSave = std::make_unique<FSDeviceSave>();
        fs->Mount(W("base:"), W("../media/"));
        fs->Mount(W("base"), W("../media"));
        fs->Mount(W("base:"), W("lang:"));
        if (withMod)
        {
            mMod = std::make_unique<FSDeviceMod>();
            fs->Mount(W("mod"), W("../media"));
        }
    }

    // The repository's particle effects below the data folder, where
    // "base:Emitters/" finds them.
    void CopyShippedEmitters() const
    {
        for (const auto& entry :
             std::filesystem::directory_iterator(vxtest::SourceDir() / "data/data/Emitters"))
            WriteFile("game/data/Emitters/" + entry.path().filename().string(),
                      vxtest::ReadFileBytes(entry.path()));
    }

    // For tests of what happens without them ("missing" included).
    void RemoveShippedEmitters() const { std::filesystem::remove_all(Path("game/data/Emitters")); }

    std::filesystem::path Path(const std::string& relative) const { return mRoot / relative; }
    void WriteFile(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string ReadFile(const std::string& relative) const { return vxtest::ReadFileBytes(Path(relative)); }
    bool FileThere(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }

    static BLFileSystem& FS() { return *BLFileSystem::GetInstance(); }

    // Opens, reads the whole file through BLFile and closes it; nullopt when
    // it does not open.
    static std::optional<std::string> ReadUrl(const std::string& url, bool mounts = true)
    {
        BLFile* file = FS().Open(W(url), BLFM_READ, mounts, 0);
        if (file == nullptr)
            return std::nullopt;
        std::string bytes(static_cast<size_t>(file->GetSize()), '\0');
        const int32_t n = file->Read(bytes.data(), file->GetSize());
        bytes.resize(static_cast<size_t>(n > 0 ? n : 0));
        FS().Close(file);
        return bytes;
    }

    static bool WriteUrl(const std::string& url, const std::string& bytes, int32_t flags = 0,
                         bool mounts = true)
    {
        BLFile* file = FS().Open(W(url), BLFM_WRITE, mounts, flags);
        if (file == nullptr)
            return false;
        const bool written = file->Write(bytes.data(), static_cast<int32_t>(bytes.size())) ==
                             static_cast<int32_t>(bytes.size());
        return FS().Close(file) && written;
    }

    vxtest::TempDir mDir;
    std::filesystem::path mRoot;
    std::optional<vxtest::ConsoleCapture> mConsole;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    std::unique_ptr<FSDeviceLang> mLang;
    std::unique_ptr<FSDeviceSave> mSave;
    std::unique_ptr<FSDeviceMod> mMod;

private:
    std::optional<vxtest::ScopedEnv> mXdg, mHome, mConfig;
    std::string mOldFolder;
};
