#include "ge_baselib/BLBaseInit.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLLog.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceLang.h"
#include "ge_baselib/FSDeviceSave.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/system/SysFile.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysInstanceLock.h"
#include "platform/system/SysMachine.h"
#include "platform/system/SysPath.h"
#include "platform/system/SysProcess.h"
#include "platform/system/SysTime.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

bool g_initialised = false;
sys::InstanceLock g_instanceLock;

FSDevice* g_deviceLocal = nullptr;
FSDevice* g_deviceBase = nullptr;
FSDevice* g_deviceLang = nullptr;
FSDevice* g_deviceSave = nullptr;

BLWString Wide(const std::string& utf8)
{
    return BLWString(sys::Utf8ToUtf16(utf8).c_str());
}

// The program folder (with its trailing separator) and the program's name
// without folder and extension.
void SplitProgramFile(const std::string& file, std::string& folder, std::string& name)
{
    const size_t slash = file.rfind('/');
    folder = slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
    name = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
}

void DeleteDevice(FSDevice*& device)
{
    delete device;
    device = nullptr;
}

} // namespace

void CreateFileSystem()
{
    BLFileSystem::Create();
}

void CreateClassFactory()
{
    BLClassFactory::GetInstance();
}

bool IsBaseInitialised()
{
    return g_initialised;
}

bool BaseInit()
{
    if (g_initialised)
        return false;
    BLSRand(sys::TickCountMs());
    g_initialised = true;

    // 1. The console every later line goes through.
    BLConsole::SetCurrent(new BLDefaultConsole());

    // 2. There is no module handle on this system; s_hinstance keeps 0.

    // 3. Where the program lives and what it is called.
    std::string folder;
    std::string name;
    SplitProgramFile(sys::ProgramFile(), folder, name);
    fs_execdir.SetWideText(Wide(folder));
    s_modulename.SetWideText(Wide(name));

    // 4. The log goes to the user folder, or to "../log" without one. The
    // user folder is made here, as the lock below lies in it.
    const std::string dataFolder = sys::UserDataFolder();
    BLWString logFolder(u"../log");
    std::string userFolder;
    if (!dataFolder.empty())
    {
        logFolder = Wide(dataFolder);
        logFolder.Append(u"/");
        logFolder.Append(fs_savesubfolder.GetWideText());
        userFolder = sys::NormalizeLexically(sys::Utf16ToUtf8(
            std::u16string_view(logFolder.GetText() != nullptr ? logFolder.GetText() : u"")));
        while (userFolder.size() > 1 && userFolder.back() == '/')
            userFolder.pop_back();
        if (!sys::MakeFolders(userFolder, 0700))
            userFolder.clear();
    }
    fs_logfile.SetWideText(
        BLWString::Formatted(u"%s/%s.log", logFolder.GetText(), s_modulename.GetWideText().GetText()));

    // 5. The program folder becomes the working folder, so "../data/"
    // resolves beside it.
    sys::SetWorkingFolder(folder);

    // 6. One copy per program file and user folder: the lock lies in the
    // user folder it protects. A second copy goes before it logs or opens
    // anything: its first line would create the log and so delete the
    // running copy's. It says so on standard error only.
    // Without any lock a second copy could not be kept out, so the start
    // ends here too, saying on standard error which places were tried.
    const sys::InstanceLock::Result lock = g_instanceLock.Acquire(name, userFolder);
    if (lock == sys::InstanceLock::Result::HeldByOther)
    {
        std::fprintf(stderr, "%s: another copy is running (it holds %s); this one ends with status 255\n",
                     name.c_str(), g_instanceLock.GetHeldElsewhere().c_str());
        sys::ExitNow(-1);
    }
    if (lock == sys::InstanceLock::Result::Unavailable)
    {
        std::fprintf(stderr, "%s: start-up failed: no single-instance lock could be taken: %s\n",
                     name.c_str(), g_instanceLock.GetFailure().c_str());
        sys::ExitNow(1);
    }

    // 7. Who runs it and where; the defaults stay when the system does not
    // say.
    const std::string user = sys::UserName();
    if (!user.empty())
        s_username.SetText(user.c_str());
    const std::string box = sys::ComputerName();
    if (!box.empty())
        s_boxname.SetText(box.c_str());

    // 8. The run's first log line; it starts a new log.
    ConsolePrintf("Init Filesystem...");

    // A run that ended during a replacing write (killed, or a second quit
    // signal) left that write's temporary file; the lock says no other copy
    // writes here now, and a write still running holds its file.
    if (!userFolder.empty())
    {
        const int removed = sys::RemoveLeftoverTemporaryFiles(userFolder);
        if (removed > 0)
            ConsolePrintf("!Removed %d unfinished temporary file(s) of an earlier run from %s", removed,
                          userFolder.c_str());
    }

    // 9. The file system and its standard devices; local first, because lang
    // and save keep their files on the default device. save creates the
    // user folder.
    CreateFileSystem();
    g_deviceLocal = new FSDeviceLocal();
    g_deviceBase = new FSDeviceBase();
    g_deviceLang = new FSDeviceLang();
    g_deviceSave = new FSDeviceSave();

    // 10. A base file found nowhere else is looked for in the media folder,
    // then once more through the language device. The middle mount has no
    // colon on purpose: it belongs to the local device and sends a plain
    // path that begins with "base" ("base/gui/a.xml") to the media folder
    // ("../media/gui/a.xml"), which the first mount does not serve.
    BLFileSystem* fs = BLFileSystem::GetInstance();
    fs->Mount(BLWString(u"base:"), BLWString(u"../media/"));
    fs->Mount(BLWString(u"base"), BLWString(u"../media"));
    fs->Mount(BLWString(u"base:"), BLWString(u"lang:"));

    // 11. The name-to-creator registry that actions and GUI elements use.
    CreateClassFactory();

    // 12. The settings file, now that the devices can reach it.
    ConfigManager::GetInstance()->LoadConfig();

    // 13. The list of string tables, made on first use.
    StringsMetaList::GetInstance();
    return true;
}

bool BaseShutdown()
{
    const std::string name =
        s_modulename.GetText().GetText() != nullptr ? s_modulename.GetText().GetText() : std::string();
    StringsMetaList::Destroy();

    ConfigManager::GetInstance()->SaveConfig();
    ConsolePrintf("Destroy Filesystem...");
    DeleteDevice(g_deviceSave);
    DeleteDevice(g_deviceLang);
    DeleteDevice(g_deviceBase);
    DeleteDevice(g_deviceLocal);
    BLFileSystem::Destroy();
    CommandManager::Destroy();
    ConfigManager::Destroy();

    ConsolePrintf("Destroy Console...");
    BLConsole* console = BLConsole::GetCurrent();
    BLConsole::SetCurrent(nullptr);
    delete console;
    // the log cannot tell its own losses: standard error does
    if (const BLLog* log = BLLog::GetExisting(); log != nullptr && log->GetLostLines() > 0)
        std::fprintf(stderr, "%s: %d line(s) could not be written to the log %s: %s\n", name.c_str(),
                     log->GetLostLines(),
                     sys::NormalizeLexically(sys::Utf16ToUtf8(fs_logfile.GetWideText().GetText())).c_str(),
                     std::strerror(log->GetFirstLossError()));
    BLLog::Destroy();

    g_instanceLock.Release();
    g_initialised = false;
    return true;
}
