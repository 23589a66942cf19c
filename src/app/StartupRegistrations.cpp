#include "app/StartupRegistrations.h"

#include "audio/EMusicManager.h"
#include "audio/MicrophoneCalibration.h"
#include "audio/VoiceTokenQueue.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/GameConsoleCommands.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EAwards.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/map/SpawnPointRegistry.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/TgaImageCache.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/VehicleFunctionFactory.h"
#include "game/world/Conditions.h"
#include "game/world/DataChecksum.h"
#include "game/world/FileMapListCache.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "gui/hud/SupervisorPlayer.h"
#include "input/InputCommands.h"
#include "net/EVersionCheck.h"
#include "net/GVerDaxLayer.h"
#include "net/NetPerformanceMonitor.h"
#include "render/BitmapFont.h"

#include <cstring>
#include <iterator>

// 1. The font-name slot lives with the user vehicle-texture writer
// (game/scene/EUserTextureBuilder.cpp).

// 2. The setting.
ConsoleVar k7_voicecamctrl("k7_voicecamctrl", false, 0);

namespace
{

// Tokens go to the queue only while it exists: before the start-up made it
// and after the shutdown deleted it a spoken word does nothing.
void PushToken(int32_t kind, int32_t value)
{
    VoiceTokenQueue* queue = VoiceTokenQueue::GetInstance();
    if (queue == nullptr)
        return;
    // each kind has its own class, which answers the queue's questions
    queue->Push(VoiceToken::Create(kind, value));
}

void PushWord(int32_t word)
{
    PushToken(VoiceToken::kWord, word);
}

int32_t Number(const BLString& args)
{
    return BLAtoi(args.GetText());
}

bool SelectToken(const BLString& args)
{
    PushWord(2);
    PushToken(VoiceToken::kNumber, Number(args));
    return true;
}

bool SwitchToken(const BLString& args)
{
    static const struct
    {
        const char* word;
        int32_t code;
    } kDepartments[] = {{"fire", 5}, {"pol", 6}, {"amb", 7}, {"tec", 8}, {"close", 9}};
    for (const auto& department : kDepartments)
    {
        if (args.EqualsNoCase(department.word))
        {
            PushWord(department.code);
            break;
        }
    }
    return true;
}

bool PosToken(const BLString& args)
{
    // a letter and up to two digits; the reading stops at the end of the
    // argument, so "c" alone is the letter and 0
    const char* text = args.GetText();
    const size_t length = std::strlen(text);
    const int32_t letter = length > 0 ? static_cast<unsigned char>(text[0]) - 'a' : -'a';
    char digits[3] = {0, 0, 0};
    for (size_t i = 1; i < 3 && i < length; ++i)
        digits[i - 1] = text[i];
    PushToken(VoiceToken::kLetter, letter);
    PushToken(VoiceToken::kNumber, BLAtoi(digits));
    return true;
}

// The vehicle, crew and location tokens carry the argument's number.
template <int32_t Kind>
bool NumberToken(const BLString& args)
{
    PushToken(Kind, Number(args));
    return true;
}

bool CamPosToken(const BLString& args)
{
    const int32_t n = Number(args);
    PushToken(VoiceToken::kCameraSlot, (n >= 1 && n <= 3) ? n : 0);
    return true;
}

template <int32_t Word>
bool WordToken(const BLString&)
{
    PushWord(Word);
    return true;
}

bool SetFogIntensity(const BLString& args)
{
    // The scene's weather keeps the value within 0 to 2; without a scene
    // nothing happens.
    if (EScene* scene = EScene::GetInstance())
        scene->SetFogIntensity(static_cast<float>(BLAtof(args.GetText())));
    return true;
}

// 3. The token commands, in this order, then the weather's command.
ConsoleCommand g_selecttoken("selecttoken", SelectToken);
ConsoleCommand g_gohometoken("gohometoken", WordToken<3>);
ConsoleCommand g_emptycartoken("emptycartoken", WordToken<4>);
ConsoleCommand g_switchtoken("switchtoken", SwitchToken);
ConsoleCommand g_quittoken("quittoken", WordToken<1>);
ConsoleCommand g_vehicletoken("vehicletoken", NumberToken<VoiceToken::kVehicle>);
ConsoleCommand g_sendtoken("sendtoken", WordToken<10>);
ConsoleCommand g_sendtotoken("sendtotoken", WordToken<11>);
ConsoleCommand g_postoken("postoken", PosToken);
ConsoleCommand g_crewtoken("crewtoken", NumberToken<VoiceToken::kCrew>);
ConsoleCommand g_addcrewtoken("addcrewtoken", WordToken<12>);
ConsoleCommand g_removecrewtoken("removecrewtoken", WordToken<13>);
ConsoleCommand g_addvehicletoken("addvehicletoken", WordToken<14>);
ConsoleCommand g_removevehicletoken("removevehicletoken", WordToken<15>);
ConsoleCommand g_loctoken("loctoken", NumberToken<VoiceToken::kLocation>);
ConsoleCommand g_briefingtoken("briefingtoken", WordToken<16>);
ConsoleCommand g_objectivestoken("objectivestoken", WordToken<17>);
ConsoleCommand g_maptoken("maptoken", WordToken<18>);
ConsoleCommand g_tipstoken("tipstoken", WordToken<19>);
ConsoleCommand g_questtoken("questtoken", WordToken<20>);
ConsoleCommand g_mainmenutoken("mainmenutoken", WordToken<21>);
ConsoleCommand g_cameratoken("cameratoken", WordToken<22>);
ConsoleCommand g_campostoken("campostoken", CamPosToken);
ConsoleCommand g_settoken("settoken", WordToken<23>);
ConsoleCommand g_deletetoken("deletetoken", WordToken<24>);
ConsoleCommand g_weather_setfogintensity("weather_setfogintensity", SetFogIntensity);

// The input manager's bindings at run time.
ConsoleCommand g_bind("bind", InputBindCommand);
ConsoleCommand g_precachefont("PrecacheFont", PrecacheFontCommand);
ConsoleCommand g_uncachefonts("UncacheFonts", UncacheFontsCommand);
ConsoleCommand g_unbind("unbind", InputUnbindCommand);

const ConsoleCommand* const kTokenCommands[] = {
    &g_selecttoken,   &g_gohometoken,     &g_emptycartoken,   &g_switchtoken,        &g_quittoken,
    &g_vehicletoken,  &g_sendtoken,       &g_sendtotoken,     &g_postoken,           &g_crewtoken,
    &g_addcrewtoken,  &g_removecrewtoken, &g_addvehicletoken, &g_removevehicletoken, &g_loctoken,
    &g_briefingtoken, &g_objectivestoken, &g_maptoken,        &g_tipstoken,          &g_questtoken,
    &g_mainmenutoken, &g_cameratoken,     &g_campostoken,     &g_settoken,           &g_deletetoken,
};

const ConsoleCommand* FindTokenCommand(const BLString& name)
{
    for (const ConsoleCommand* command : kTokenCommands)
    {
        if (command->GetName().EqualsNoCase(name))
            return command;
    }
    return nullptr;
}

// 4. The exit holders of the program-wide singletons, in the order of their
// definition. At process end they run from the last to the first, before the
// commands above are destroyed; each deletes only what the orderly shutdown
// left behind (its destroyed flag keeps it from deleting twice).
constexpr ExitHolder kExitHolders[] = {
    {"command manager", ECommandManager::DestroyAtExit},
    {"modification manager", EModManager::DestroyAtExit},
    {"prototype manager", EPrototypeManager::DestroyAtExit},
    {"TGA image cache", TgaImageCache::DestroyAtExit},
    {"conditions list", Conditions::DestroyAtExit},
    {"route finder", ERouteFinder::DestroyAtExit},
    {"terrain-type table", ETerrainTable::DestroyAtExit},
    {"campaign progress", ECampaignProgress::DestroyAtExit},
    {"award table", EAwards::DestroyAtExit},
    {"achievements table", EAchievements::DestroyAtExit},
    {"music manager", EMusicManager::DestroyAtExit},
    {"spawn-point registry", SpawnPointRegistry::DestroyAtExit},
    {"supervisor player", SupervisorPlayer::DestroyAtExit},
    {"action type registry", EActionTypeRegistry::DestroyAtExit},
    {"vehicle equipment factory", VehicleFunctionFactory::DestroyAtExit},
    {"archive string table", EArchiveStringTable::DestroyAtExit},
    {"game sound front end", EGameSound::DestroyAtExit},
    {"weather-state machine", EWeatherStateMachine::DestroyAtExit},
    {"file and map list cache", FileMapListCache::DestroyAtExit},
    {"version HTTP client", GVerDaxLayer::DestroyAtExit},
    {"version query", EVersionCheck::DestroyAtExit},
    {"performance overlay", NetPerformanceMonitor::DestroyAtExit},
    {"microphone input", MicrophoneCalibration::DestroyAtExit},
    {"voice-token queue", VoiceTokenQueue::DestroyAtExit},
    {"data checksum", DataChecksum::DestroyAtExit},
};

struct ExitHolders
{
    ~ExitHolders() { RunExitHolders(); }
} g_exitHolders;

// 5. The files of the libraries that define only registering objects: each
// defines an anchor, and this table, kept by the compiler though nothing
// reads it, refers to every one, so that the linker takes them whenever it
// takes this file.
[[gnu::used]] const void* const kRegistrationAnchors[] = {
    &QOR::g_gameConsoleCommandsAnchor,
};

} // namespace

void LinkStartupRegistrations() {}

std::span<const ExitHolder> GetExitHolders()
{
    return kExitHolders;
}

void RunExitHolders()
{
    for (size_t i = std::size(kExitHolders); i-- > 0;)
        kExitHolders[i].destroyAtExit();
}

bool IsVoiceTokenCommand(const BLString& name)
{
    return FindTokenCommand(name) != nullptr;
}

bool RunVoiceTokenLine(const BLString& line)
{
    const char* text = line.GetText();
    // one statement of plain words: nothing the command line would expand
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c == '$' || *c == '"' || *c == ';' || *c == '\n' || *c == '\r')
            return false;
    }
    const char* blank = std::strchr(text, ' ');
    const BLString name = blank != nullptr ? line.Left(static_cast<int32_t>(blank - text)) : line;
    const ConsoleCommand* command = FindTokenCommand(name);
    return command != nullptr && command->Execute(BLString(blank != nullptr ? blank + 1 : ""));
}
