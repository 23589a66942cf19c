// The scene's construction defaults, reset and sound stop, its settings and
// its lifecycle console commands.

#include "audio/AHelper.h"
#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/map/ESunLight.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/world/ESceneCamera.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitResources.h"
#include "render/CameraManager.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace
{

// Builds the scene's sun, camera, base position and height field, returns the scene to its
// defaults, and ties console settings and commands to it. ConstructEnvironment reads the settings
// and installs the camera limit callbacks, which then act on the current scene's camera. The save
// and load commands share one path builder, which refuses names that lead out of the base folder
// before a file is touched.
constexpr uint32_t kPersistent = ConsoleVar::kFlagPersistent;

// The height limits of the scene camera follow the settings at once.
bool MinCamZChanged(ConsoleVar* var, int phase, const BLString&)
{
    const EScene* scene = EScene::GetInstance();
    // Acts only in the done phase, and does nothing while there is no scene or no camera.
    if (phase == ConsoleVar::kPhaseDone && scene != nullptr && scene->GetCamera() != nullptr)
        scene->GetCamera()->SetMinHeight(var->GetFloat());
    return true;
}

bool MaxCamZChanged(ConsoleVar* var, int phase, const BLString&)
{
    const EScene* scene = EScene::GetInstance();
    if (phase == ConsoleVar::kPhaseDone && scene != nullptr && scene->GetCamera() != nullptr)
        scene->GetCamera()->SetMaxHeight(var->GetFloat());
    return true;
}

} // namespace

ConsoleVar k7_showmousepos("k7_showmousepos", false, 0);
ConsoleVar k7_showobjnames("k7_showobjnames", false, kPersistent);
ConsoleVar k7_autosave_filepath("k7_autosave_filepath", u"mod:/Maps/autosave.k7m", kPersistent);
ConsoleVar k7_ambientsound("k7_ambientsound", true, kPersistent);
ConsoleVar k7_showcampos("k7_showcampos", false, kPersistent);
ConsoleVar k7_showpaths("k7_showpaths", false, 0);
// ConstructEnvironment copies both values into mBasePosition, so a later change does not move a
// base position already set.
ConsoleVar k7_defaultbasepos_x("k7_defaultbasepos_x", 219.0f, kPersistent);
ConsoleVar k7_defaultbasepos_y("k7_defaultbasepos_y", 70.0f, kPersistent);
ConsoleVar k7_showoccluder("k7_showoccluder", false, 0);
ConsoleVar k7_doocclusion("k7_doocclusion", true, kPersistent);

void EScene::ConstructEnvironment()
{
    mSun = std::make_unique<ESunLight>();
    if (CameraManager* cameras = CameraManager::GetInstance())
        mCamera = cameras->CreateCamera<ESceneCamera>("SceneCamera");
    else
        mCamera = std::make_unique<ESceneCamera>("SceneCamera");
    mCamera->SetPosition(mCameraStartPosition);
    mCamera->SetOrientation(mCameraStartRotation);
    k7_mincamz.SetCallback(MinCamZChanged);
    k7_maxcamz.SetCallback(MaxCamZChanged);
    mBasePosition = kit::Vector(k7_defaultbasepos_x.GetFloat(), k7_defaultbasepos_y.GetFloat(), 0.0f);
    // Both sides are widened before multiplying. SaveMap accepts only a field of 513 by 513
    // samples, so the terrain size set here decides whether the scene can be saved.
    mHeights.assign(static_cast<size_t>(mTerrainWidth) * static_cast<size_t>(mTerrainHeight), kDefaultHeight);
    SetAmbientGradient(BLString("default.tga"));
}

void EScene::Reset()
{
    // Clearing comes first, so that identifiers restart at 0 only once the old contents have been
    // dealt with.
    Clear();
    mNextActorId = 0;
    mTimeOfDay = SceneTime{12, 0, 0};
    mTimeSpeed = 1;
    if (mSun)
        mSun->SetTimeOfDay(12, 0, 0);
    const EditorHooks& editor = GetEditorHooks();
    if (IsEditorMode())
    {
        if (editor.loadDefaultMap)
            editor.loadDefaultMap();
        // Called after the default map is loaded, so the editor gets the clock as it stands then.
        if (editor.onTimeOfDay)
            editor.onTimeOfDay(mTimeOfDay.hours, mTimeOfDay.minutes, mTimeOfDay.seconds);
    }
    kit::PurgeAllResourceManagers();
}

void EScene::StopAllSounds()
{
    if (mAmbientSounds)
    {
        // The sounds are stopped before they are released. The grid's ambient bits are cleared
        // below even when there is no ambient sound manager.
        mAmbientSounds->StopAll();
        mAmbientSounds->ReleaseAll();
    }
    mGrid.ClearAmbientBits();
    if (AHelper* audio = AHelper::GetInstance())
        audio->ReleaseAll();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->StopAll();
}

namespace
{

std::string TrimBlanks(const BLString& name)
{
    std::string text(name.GetText() != nullptr ? name.GetText() : "");
    const size_t first = text.find_first_not_of(" \t");
    // A name of blanks only must be caught first, because substr throws when it starts at npos.
    // For two blanks, "a b" and one blank, first is 2 and the last index 4, so 3 characters are
    // kept.
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

bool IsConsoleFileNameContained(const BLString& name)
{
    const std::string text = TrimBlanks(name);
    if (text.empty())
        return true;
    const bool absolute = text[0] == '/' || text[0] == '\\';
    // Two dots are refused anywhere, so "a..b" fails as "../a" does. A colon is refused because
    // the caller puts its own "base:" prefix in front. "maps/one" passes.
    const bool unsafe = text.find("..") != std::string::npos || text.find(':') != std::string::npos ||
                        text.find('\\') != std::string::npos;
    return !absolute && !unsafe;
}

bool MakeSaveGamePath(const BLString& name, BLString* path)
{
    const std::string text = TrimBlanks(name);
    if (text.empty())
    {
        *path = BLString("base:test.vsg");
        return true;
    }
    // On refusal path is left unchanged. The extension is always appended: "slot1" becomes
    // "base:slot1.vsg", and "slot1.vsg" would become "base:slot1.vsg.vsg".
    if (!IsConsoleFileNameContained(name))
        return false;
    *path = BLString(("base:" + text + ".vsg").c_str());
    return true;
}

namespace
{

bool WipeScene(const BLString&)
{
    if (EScene* scene = EScene::GetInstance())
        scene->Clear();
    return true;
}

// settime <hour>: a whole decimal number 0-23.
bool SetTime(const BLString& args)
{
    const char* text = args.GetText() != nullptr ? args.GetText() : "";
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long hour = std::strtol(text, &end, 10);
    if (end == text || errno != 0)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Trailing blanks pass, but "12x" does not. The range is checked while the value is still a
    // long, before it is narrowed.
    if (*end != '\0' || hour < 0 || hour > 23)
        return false;
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->SetHour(static_cast<int32_t>(hour));
}

// Both commands report the save's or the load's own result.
bool RunSaveGameCommand(const BLString& args, bool save)
{
    BLString path;
    // An empty name is accepted and means the same default file for saving and loading.
    if (!MakeSaveGamePath(args, &path))
    {
        ConsolePrintf("?%s: the name must stay inside the base folder", save ? "serto" : "serfrom");
        return false;
    }
    return save ? SaveGame(path, nullptr) : LoadGame(path);
}

bool SerTo(const BLString& args)
{
    return RunSaveGameCommand(args, true);
}

bool SerFrom(const BLString& args)
{
    return RunSaveGameCommand(args, false);
}

ConsoleCommand g_loadsaveprototypes("loadsaveprototypes", LoadSavePrototypesCommand);
ConsoleCommand g_convertprototypes("convertprototypes", ConvertPrototypesCommand);
ConsoleCommand g_reset_editnotes("reset_editnotes", ResetEditNotesCommand);
ConsoleCommand g_genprototypes("genprototypes", GenPrototypesCommand);
ConsoleCommand g_wipescene("wipescene", WipeScene);
ConsoleCommand g_settime("settime", SetTime);
ConsoleCommand g_serto("serto", SerTo);
ConsoleCommand g_serfrom("serfrom", SerFrom);

} // namespace
