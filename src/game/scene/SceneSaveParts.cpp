/*
 * Fills the shared table of save-game parts with callbacks for the sun, the ambient emitters and a
 * default radar. The sun and emitter callbacks look the scene up on each call, so they can be
 * installed before it exists, while the radar callbacks stay bound to the record they were given.
 */
#include "game/scene/SceneSaveParts.h"

#include "game/map/ESunLight.h"
#include "game/scene/DefaultRadar.h"
#include "game/scene/EScene.h"
#include "game/scene/ScenePartHooks.h"
#include "game/sound/EAmbientSoundManager.h"

void InstallSunAndAmbientParts()
{
    ScenePartHooks& parts = GetScenePartHooks();
    parts.sun.write = [](EArchive* archive)
    {
        // A missing scene or sun makes the part fail, so it is never reported as written.
        const EScene* scene = EScene::GetInstance();
        return scene != nullptr && scene->GetSun() != nullptr && scene->GetSun()->SerializeTo(archive);
    };
    parts.sun.read = [](EArchive* archive)
    {
        const EScene* scene = EScene::GetInstance();
        return scene != nullptr && scene->GetSun() != nullptr && scene->GetSun()->SerializeFrom(archive);
    };
    parts.ambientEmitters.write = [](EArchive* archive)
    {
        const EScene* scene = EScene::GetInstance();
        return scene != nullptr && scene->GetAmbientSounds() != nullptr &&
               scene->GetAmbientSounds()->SerializeTo(archive);
    };
    parts.ambientEmitters.read = [](EArchive* archive)
    {
        const EScene* scene = EScene::GetInstance();
        return scene != nullptr && scene->GetAmbientSounds() != nullptr &&
               scene->GetAmbientSounds()->SerializeFrom(archive);
    };
}

void InstallDefaultRadarPart(DefaultRadar& radar)
{
    ScenePartHooks& parts = GetScenePartHooks();
    // Both callbacks share one record, so a later write stores what the last read left in it.
    parts.radar.write = [&radar](EArchive* archive) { return radar.SerializeTo(archive); };
    parts.radar.read = [&radar](EArchive* archive) { return radar.SerializeFrom(archive); };
}
