/*
 * Builds the scene's parts in a fixed order, from the weather objects to the voice grid, and binds
 * three console commands to the running scene. The handlers fetch the scene anew on every call,
 * since the command objects are static and exist whether or not a scene does. Without a scene,
 * sceneinfo and liquidfactor do nothing and still answer true, while idinfo answers false.
 */
#include "game/scene/EScene.h"

#include "game/map/ESunLight.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/SceneTerrain.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/CommandManager.h"

#include <cstdlib>

EScene::EScene()
{
    CreateWeather();
    // the base library's world queries ask the grid for ground heights
    InstallSceneGridHook();
    ConstructEnvironment();
    MakeSceneTerrain();
    LoadAnimationInfo();
    mIconRenderer = std::make_unique<EIconRenderer>();
    mAmbientSounds = std::make_unique<EAmbientSoundManager>();
    mAmbientSounds->Init();
    LoadMaterials();
    LoadMissionInfos();
    CreateWeatherRenderer();
    mVoiceGrid = std::make_unique<EVoiceGrid>(this);
}

namespace
{

bool SceneInfo(const BLString& args)
{
    (void)args;
    if (const EScene* scene = EScene::GetInstance())
        scene->PrintSceneInfo();
    return true;
}

// idinfo <identifier>
bool IdInfo(const BLString& args)
{
    const EScene* scene = EScene::GetInstance();
    const char* text = args.GetText();
    // Missing text, or text that does not begin with a number, gives identifier 0; "12abc" gives
    // 12.
    const long id = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return scene != nullptr && scene->PrintIdInfo(static_cast<int32_t>(id));
}

// liquidfactor <number>
bool LiquidFactor(const BLString& args)
{
    const char* text = args.GetText();
    if (EScene* scene = EScene::GetInstance())
        scene->SetLiquidFactor(text != nullptr ? std::strtof(text, nullptr) : 0.0f);
    return true;
}

ConsoleCommand g_sceneinfo("sceneinfo", SceneInfo);
ConsoleCommand g_idinfo("idinfo", IdInfo);
ConsoleCommand g_liquidfactor("liquidfactor", LiquidFactor);

} // namespace
