/*
 * Builds a private temporary folder tree with the engine's file devices on it, and feeds fuzz
 * input to the program's readers as a device file, an archive file or a bit stream in memory.
 * Start comes first: it sets the two paths and the file system that the file helpers rely on, and
 * registers the teardown for process exit. PutFile turns bytes into a file and its URL, and
 * OpenFile and OpenArchive build on it, while ReceivedArchive needs no file. ReadRecords sits on
 * top, choosing one of these sources and looping a reader over it.
 */
#include "FuzzSupport.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceLang.h"
#include "ge_baselib/FSDeviceMod.h"
#include "ge_baselib/FSDeviceSave.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitMemory.h"
#include "platform/system/SysFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace vxfuzz
{

namespace
{

std::string g_top;
// Doubles as the started flag: while it is empty, Start has not yet run.
std::string g_root;

struct Devices
{
    std::unique_ptr<FSDeviceLocal> local;
    std::unique_ptr<FSDeviceBase> base;
    std::unique_ptr<FSDeviceLang> lang;
    std::unique_ptr<FSDeviceSave> save;
    std::unique_ptr<FSDeviceMod> mod;
};
Devices g_devices;

// As the program ends: the devices in the base library's order, the file
// system, then the tree.
void Stop()
{
    g_devices.mod.reset();
    g_devices.save.reset();
    g_devices.lang.reset();
    g_devices.base.reset();
    g_devices.local.reset();
    BLFileSystem::Destroy();
    // The error code overload keeps a failed removal from throwing out of the exit handler, which
    // would terminate the process.
    std::error_code error;
    std::filesystem::remove_all(g_top, error);
}

} // namespace

const std::string& Top()
{
    return g_top;
}

const std::string& Root()
{
    return g_root;
}

void Start()
{
    if (!g_root.empty())
        return;
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X in this buffer, so the string has to be writable and afterwards
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "vx-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    g_top = pattern;
    // From the working folder game/bin, five steps of ".." go through game, 3, 2 and 1 and end in
    // g_top.
    g_root = g_top + "/1/2/3";
    for (const char* folder : {"game/bin", "game/data/lang/any", "game/media", "game/mods", "xdg", "home"})
        fs::create_directories(fs::path(g_root) / folder);
    // The environment is changed before the devices are constructed, so user folders looked up
    // from here on resolve inside the tree.
    setenv("XDG_DATA_HOME", (g_root + "/xdg").c_str(), 1);
    setenv("HOME", (g_root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_root + "/home/.config").c_str(), 1);
    if (!sys::SetWorkingFolder(g_root + "/game/bin"))
        std::abort();
    fs_execdir.SetWideText(FSDevice::FromOsPath(g_root + "/game/bin/"));
    fs_logfile.SetWideText(u"");
    s_language.SetWideText(u"");
    // Failures are the point here: no console lines for them.
    s_debuglevel.SetInt(0);

    BLFileSystem::Create();
    BLFileSystem* fileSystem = BLFileSystem::GetInstance();
    // Stop resets the devices in the reverse of this creation order, so a new device needs its
    // place in both lists.
    g_devices.local = std::make_unique<FSDeviceLocal>();
    g_devices.base = std::make_unique<FSDeviceBase>();
    g_devices.lang = std::make_unique<FSDeviceLang>();
    g_devices.save = std::make_unique<FSDeviceSave>();
    fileSystem->Mount(BLWString(u"base:"), BLWString(u"../media/"));
    g_devices.mod = std::make_unique<FSDeviceMod>();
    // When the process ends normally; a campaign's crash leaves the tree
    // for a look.
    std::atexit(Stop);
}

BLWString PutFile(const std::string& name, const uint8_t* data, size_t size)
{
    // The name may contain folders: "maps/a.txt" becomes game/data/maps/a.txt and the URL
    // "base:maps/a.txt". An existing file of that name is replaced.
    const std::string path = g_root + "/game/data/" + name;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return FSDevice::FromOsPath("base:" + name);
}

BLWString PutFile(const std::string& name, const std::string& bytes)
{
    return PutFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void RemoveFile(const std::string& name)
{
    std::error_code error;
    std::filesystem::remove(g_root + "/game/data/" + name, error);
}

BLFile* OpenFile(const std::string& name, const uint8_t* data, size_t size)
{
    const BLWString url = PutFile(name, data, size);
    return BLFileSystem::GetInstance()->Open(url, BLFM_READ, false, 0);
}

void CloseFile(BLFile* file)
{
    BLFileSystem::GetInstance()->Close(file);
}

bool OpenArchive(EArchive& archive, const uint8_t* data, size_t size, bool preload)
{
    const BLWString url = PutFile("fuzz.arc", data, size);
    void* header = nullptr;
    int32_t length = 0;
    if (!archive.Open(url.GetText(), &header, &length, BLFM_READ, preload))
        return false;
    // The header's bytes are of no interest here, but the block that Open handed out has to be
    // released by its caller.
    kit::HeapFree(header);
    return true;
}

std::unique_ptr<EMemoryArchive> ReceivedArchive(const uint8_t* data, size_t size)
{
    // The static's initialiser runs the installation once, on the first call; later calls skip it.
    static const bool installed = (NetInstallBitStreamFactory(), true);
    (void)installed;
    NetBitStream received;
    received.WriteBytes(data, static_cast<int>(size));
    return std::make_unique<EMemoryArchive>(received);
}

bool HasBitsLeft(EMemoryArchive& archive)
{
    const BLBitStream* stream = archive.GetStream();
    return stream != nullptr && stream->GetReadPosition() < stream->GetBitLength();
}

void ReadRecords(const RecordReaders& readers, int source, bool preload, int32_t version, const uint8_t* data,
                 size_t size, int maxRecords)
{
    switch (source)
    {
    case 0:
        if (BLFile* file = OpenFile("fuzz.map", data, size))
        {
            // The limit also ends the loop for a reader that keeps succeeding without consuming
            // anything.
            for (int i = 0; i < maxRecords && readers.map(file); ++i)
            {
            }
            CloseFile(file);
        }
        break;
    case 1:
    {
        EArchive archive;
        if (OpenArchive(archive, data, size, preload))
        {
            if (version >= 0)
                archive.SetVersion(version);
            for (int i = 0; i < maxRecords && readers.save(&archive); ++i)
            {
            }
        }
        break;
    }
    default:
    {
        const auto archive = ReceivedArchive(data, size);
        if (version >= 0)
            archive->SetVersion(version);
        // The bits are checked after each read, so even an empty message gets one attempt, and a
        // reader that still succeeds at the end of the stream is stopped.
        for (int i = 0; i < maxRecords && readers.save(archive.get()) && HasBitsLeft(*archive); ++i)
        {
        }
        break;
    }
    }
}

} // namespace vxfuzz
