// Mission 2's camera flights: the intro that Start begins and the starts of
// the station and exploding-house cutscenes that the fires begin.

#include "game/missions/EMission02.h"

#include "game/scene/EScene.h"

bool EMission02::OnCameraPathFinished()
{
    if (mCutsceneState == 1)
    {
        // the intro is over: the letterbox goes and the timers run
        HideLetterbox(0.0f);
        GetCutsceneController().EndCutscene(false, 0.0f);
        mCutsceneState = 0;
    }
    return true;
}

void EMission02::StartStationCutscene(int32_t which)
{
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString(which == 1 ? "09_cutscene01" : "09_cutscene02"),
                                   mStation9TransitionTime, false, true);
    mCutsceneState = which == 1 ? 2 : 3;
}

void EMission02::StartExplosionCutscene()
{
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString("08_cutscene01"), mExplodingHouseTransitionTime, false, true);
    mCutsceneState = 4;
}
