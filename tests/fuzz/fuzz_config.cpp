// The settings file: ConfigManager::LoadConfig on any bytes as the user
// folder's settings file, applied to the persistent console variables that
// the program's libraries register. What a load applied survives a save and
// a second load unchanged. Every variable gets its value of before the
// input back afterwards, and the settings file and its kept copy go.

#include "FuzzSupport.h"
#include "VarSnapshot.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/system/SysPath.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

std::vector<BLWString> PersistentValues()
{
    std::vector<BLWString> values;
    ConfigManager::GetInstance()->ForEach(
        [&](const BLString& /*name*/, ConsoleVar* var)
        {
            if (var->HasFlags(ConsoleVar::kFlagPersistent))
                values.push_back(var->GetPersistedWideText());
            return true;
        });
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static vxfuzz::VarSnapshot defaults;
    ConfigManager* config = ConfigManager::GetInstance();
    const BLWString wide = ConfigManager::GetConfigPath();
    if (wide.IsEmpty())
        std::abort();
    const std::filesystem::path path = sys::Utf16ToUtf8(std::u16string_view(wide.GetText()));
    std::filesystem::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    config->LoadConfig();
    const std::vector<BLWString> loaded = PersistentValues();
    config->SaveConfig();
    config->LoadConfig();
    if (config->WasDamagedOnLoad())
    {
        std::fprintf(stderr, "the settings file the program saved reads as damaged\n");
        std::abort();
    }
    const std::vector<BLWString> again = PersistentValues();
    for (size_t i = 0; i < loaded.size() && i < again.size(); ++i)
    {
        const char16_t* a = loaded[i].GetText() != nullptr ? loaded[i].GetText() : u"";
        const char16_t* b = again[i].GetText() != nullptr ? again[i].GetText() : u"";
        if (std::u16string_view(a) != std::u16string_view(b))
        {
            std::fprintf(stderr, "a setting changed through a save and a load: \"%s\" became \"%s\"\n",
                         BLWString(a).ToNarrow().GetText(), BLWString(b).ToNarrow().GetText());
            std::abort();
        }
    }
    defaults.Restore();
    std::error_code error;
    std::filesystem::remove(path, error);
    std::filesystem::remove(path.string() + ".damaged", error);
    return 0;
}
