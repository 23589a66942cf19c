// Device URL folding: the input is a path given to "mod:", "save:", "base:"
// and "lang:" for a folder and for a file written there. Whatever the path,
// nothing may appear outside the program's folders and the user folder; a
// new entry anywhere else stops the run. What a path made inside is removed
// again, so every input starts from the same tree.

#include "FuzzSupport.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/system/SysPath.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{

// The modification device finds its settings by name.
ConsoleVar g_mod("k7_mod", u"fuzzmod", ConsoleVar::kFlagReadOnly);
ConsoleVar g_modPath("fs_modpath", "../mods/", ConsoleVar::kFlagReadOnly);

std::set<std::string> Entries(const std::filesystem::path& top)
{
    std::set<std::string> entries;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(top, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        if (error)
            break;
        entries.insert(it->path().lexically_relative(top).generic_string());
    }
    return entries;
}

bool Allowed(const std::string& entry)
{
    // The program's folders and the user folder (below xdg/).
    return entry.rfind("1/2/3/game/", 0) == 0 || entry.rfind("1/2/3/xdg/", 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    // The registry the modification device finds its settings in.
    static ConfigManager* registry = ConfigManager::GetInstance();
    (void)registry;
    static const bool modFolder = std::filesystem::create_directories(vxfuzz::Root() + "/game/mods/fuzzmod");
    (void)modFolder;
    // The tree sits a few levels below the listed folder, so that paths
    // climbing out of it are seen.
    const std::filesystem::path top(vxfuzz::Top());
    const std::set<std::string> before = Entries(top);

    // Bytes are Latin-1 characters; a NUL ends the path.
    std::u16string units;
    for (size_t i = 0; i < size && i < 256 && data[i] != 0; ++i)
        units.push_back(static_cast<char16_t>(data[i]));
    const BLWString path(units.c_str());

    BLFileSystem* fs = BLFileSystem::GetInstance();
    for (const char16_t* device : {u"mod:", u"save:", u"base:", u"lang:"})
    {
        const BLWString url = BLWString(device) + path;
        fs->CreateDirectory(url);
        if (BLFile* file = fs->Open(url, BLFM_WRITE, true, 0))
        {
            file->Write("x", 1);
            fs->Close(file);
        }
    }

    for (const std::string& entry : Entries(top))
    {
        if (before.count(entry) != 0)
            continue;
        if (!Allowed(entry))
        {
            std::fprintf(stderr, "made outside the tree: %s\n", entry.c_str());
            std::abort();
        }
        std::error_code error;
        std::filesystem::remove_all(top / entry, error);
    }
    // The platform's path cache saw those folders made.
    sys::PathCacheClear();
    return 0;
}
