// Mission 1's cutscenes (the introduction flight, the crash at the
// crossroads, the burning car's explosion), the fading thunderstorm and the
// bystanders who panic at the crash and then flee.

#include "game/missions/EMission01.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeather.h"
#include "game/map/EWeatherLayers.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "render/CoreTime.h"
#include "render/ParticleEffect.h"
#include "render/ParticleManager.h"
#include "render/RenderUtil.h"

namespace
{

// The cursor is reached through the session hooks, and nothing happens when showCursor is not
// installed. The crossing and explosion starts hide the cursor and CloseCutscene shows it again.
void ShowMissionCursor(bool visible)
{
    const SessionHooks& hooks = GetSessionHooks();
    if (hooks.showCursor)
        hooks.showCursor(visible);
}

void PlaceEffect(const char* name, const kit::Vector& position)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    if (ParticleEffect* effect = particles->CreateEffect(name))
        effect->SetPosition(position);
}

void PlayCrashSample(const char16_t* url, const kit::Vector& position)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3D(BLWString(url), position.x, position.y, position.z, false);
}

} // namespace

// ---- Introduction ----

void EMission01::StartIntroCutscene()
{
    mInIntro = true;
    GetCutsceneController().BeginCutscene(true, true);
    ShowLetterbox(0.0f);
    if (EScene* scene = EScene::GetInstance())
    {
        // The speed member is in metres while PlayCameraPath is given world units, so it is
        // converted here.
        const float speed = RenderUtil::GetInstance()->MetersToWorldUnits(mCutscene01_CameraSpeedinMeters);
        scene->PlayCameraPath(BLString("cutscene"), speed, 0.0f);
    }
    // Phase 1 makes OnCameraPathFinished take the next arrival as the end of the introduction.
    // Being nonzero, it also keeps CheckCrossing and CanExplode from starting another cutscene
    // meanwhile.
    mPhase = 1;
}

// The mission's camera moves all report here, and mPhase alone tells which one has arrived. Phases
// 3 to 8 are crossing moves 1 to 6, so phase 5 starts "cutscene_cross_3" with
// mCutsceneCross_duration[2]. A crossing case leaves mPhase as it is; MoveCamera sets the next
// one.
bool EMission01::OnCameraPathFinished()
{
    switch (mPhase)
    {
    case 1:
        HideLetterbox(0.0f);
        GetCutsceneController().EndCutscene(false, 0.0f);
        // Phase and flag are cleared first, so EndIntroduction already runs with the introduction
        // over.
        mPhase = 0;
        mInIntro = false;
        EndIntroduction();
        break;
    case 3:
        StartTimer("cutscene_cross_1", mCutsceneCross_duration[0]);
        OnCrossCrash();
        break;
    case 4:
        StartTimer("cutscene_cross_2", mCutsceneCross_duration[1]);
        break;
    case 5:
        StartTimer("cutscene_cross_3", mCutsceneCross_duration[2]);
        OnReporterRuns();
        break;
    case 6:
        StartTimer("cutscene_cross_4", mCutsceneCross_duration[3]);
        break;
    case 7:
        StartTimer("cutscene_cross_5", mCutsceneCross_duration[4]);
        OnReporterCarCrash();
        // With the declared defaults the dust is due 3 seconds after the camera arrives and the
        // exchange of the cars at 4, so the cloud hides it. A replace time below the dust time
        // would show the swap openly.
        StartTimer("Cutscene02_DustEffects", mCutsceneCross_dusteffects_time);
        StartTimer("Cutscene02_ReplaceCar", mCutsceneCross_carreplace_time);
        break;
    case 8:
        StartTimer("cutscene_cross_6", mCutsceneCross_duration[5]);
        break;
    case 9:
        // Must come before Explode: at phase 9 CanExplode still answers false for this car, and
        // the blast would be refused in its own cutscene.
        mPhase = 10;
        // asks CanExplode again, which now lets it go
        if (EVehicle* car = VehicleById(mBurningCarId))
            car->Explode();
        StartTimer("Timer_Cutscene_Explosion", mCutsceneExplosionTime);
        break;
    default:
        break;
    }
    return true;
}

// ---- The crossing ----

void EMission01::CheckCrossing()
{
    // Both the victim's removal and the extinguished fire are needed, in whichever order they
    // happen. mCrossStarted makes the crossing a single event, and an achievement window on screen
    // only postpones it.
    if (mCrossStarted || !mVictimCarriedOff || !mFireOut || IsAchievementShowing())
        return;
    // tried again on a later tick while another cutscene runs, or while
    // the one before still closes its letterbox: begun then, the crossing
    // would be ended by that close and its own end would never come
    if (mPhase != 0 || GetCutsceneController().IsCutsceneRunning())
        return;
    StartCrossingCutscene();
}

void EMission01::StartCrossingCutscene()
{
    mCrossStarted = true;
    GetCutsceneController().BeginCutscene(false, false);
    ShowLetterbox(0.0f);
    MoveCamera("cutscene_cross_1", mCutsceneCross_transition_time[0], 3);
    ShowMissionCursor(false);
}

// The phase must fit the marker, since it selects the case that runs on arrival: 3 to 8 for the
// crossing, 9 for the explosion.
void EMission01::MoveCamera(const char* marker, float seconds, int32_t phase)
{
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString(marker), seconds, false, true);
    mPhase = phase;
}

void EMission01::OnCrossCrash()
{
    const EScene* scene = EScene::GetInstance();
    const EVirtualObject* point = scene != nullptr ? scene->GetVirtualObject(mCrossSoundPointId) : nullptr;
    // Without the named point the crash has neither sound nor debris, but the cutscene goes on
    // because the caller has already started its timer.
    if (point == nullptr)
        return;
    const kit::Vector centre = point->GetCenter();
    PlayCrashSample(u"mod:Audio/FX/destruction/cologne01.wav", centre);
    PlaceEffect("m01_debris", centre);
}

void EMission01::OnReporterRuns()
{
    EPerson* reporter = PersonById(mTvGuyId);
    const EScene* scene = EScene::GetInstance();
    const EPath* path = scene != nullptr ? scene->GetPath(mTvGuyPathId) : nullptr;
    if (reporter == nullptr || path == nullptr)
        return;
    // StartEscape takes no path, so the route is passed through mEscapePathName, which has to be
    // set beforehand.
    reporter->mEscapePathName = path->GetName();
    reporter->StartEscape();
}

void EMission01::OnReporterCarCrash()
{
    EVehicle* enter = VehicleById(mTvCarEnterId);
    EVehicle* smash = VehicleById(mTvCarSmashId);
    EVehicle* slice = VehicleById(mTvCarSliceId);
    // The crash is played with three vehicles standing in for one car: the driving one, the
    // animated one and the wreck that is cut open. If one is gone, none of them is touched.
    if (enter == nullptr || smash == nullptr || slice == nullptr)
        return;
    enter->Hide();
    smash->Show();
    if (EPerson* reporter = PersonById(mTvGuyId))
    {
        reporter->Injure(0, true, -1);
        if (enter->GetNumTransported() > 0)
            enter->RemoveTransported(reporter);
        // the wreck holds him until the jaws of life free him
        slice->mDriverName = reporter->GetName();
        // The reporter is tied to the wreck now, before OnReplaceCar shows it, so that it already
        // has its occupant when it appears.
        reporter->SetVehicle(slice);
        slice->SetFlags(EVehicle::kPersonEnclosedFlag);
    }
    smash->PlayAnimation(BLString("kreuzfall"), 1, 0, 0);
}

void EMission01::OnReplaceCar()
{
    EVehicle* smash = VehicleById(mTvCarSmashId);
    EVehicle* slice = VehicleById(mTvCarSliceId);
    if (smash == nullptr || slice == nullptr)
        return;
    smash->Hide();
    slice->Show();
    mCarReplaced = true;
}

void EMission01::OnDustAndPanic()
{
    // The stored position is used instead of the vehicle's, so dust, sound and turning work
    // without looking the car up.
    const kit::Vector spot(mSliceCarPosition[0], mSliceCarPosition[1], mSliceCarPosition[2]);
    PlaceEffect("dustcloud", spot);
    PlaceEffect("m01_carimpact", spot);
    PlayCrashSample(u"mod:Audio/FX/destruction/klonk02.wav", spot);
    mPanicStarted = true;
    for (int32_t id : mPanicPersons)
    {
        EPerson* person = PersonById(id);
        if (person == nullptr)
            continue;
        const EAction* current = person->GetCurrentAction();
        // Only the turn depends on the person being free to act; the wait and the shout follow for
        // every panic person still found.
        if (!person->IsPendingRemoval() && (current == nullptr || current->IsInterruptible()))
            person->PushAction<EActionTurnTo>(4, spot.x, spot.y, spot.z, 1.0f);
        person->PushAction<EActionWait>(0, 1.0f);
        ShoutFlee(person);
    }
}

void EMission01::ShoutFlee(EPerson* person)
{
    if (EVoiceTable* voices = EVoiceTable::GetInstance())
        voices->PlayVoice3D("flee", person->mGender, person->GetVoiceSet(), person->GetPosition());
}

void EMission01::StopPanic()
{
    if (!mStopPanicRequest)
        return;
    for (int32_t id : mPanicPersons)
    {
        EPerson* person = PersonById(id);
        if (person == nullptr)
            continue;
        // Drops what is left of the turn and the wait from OnDustAndPanic, so the flight does not
        // queue behind them.
        person->ClearActions();
        // each panicking person runs along the path of its own name
        person->mEscapePathName = person->GetName();
        person->StartEscape();
    }
    mStopPanicRequest = false;
}

void EMission01::EndCrossing()
{
    CloseCutscene();
    EScene* scene = EScene::GetInstance();
    // A null scene gives a null blocker, so the call inside the branch always has a scene. A
    // blocker already gone does not keep the crossing from finishing.
    if (EVirtualObject* blocker = scene != nullptr ? scene->FindVirtualObjectByName("squadblocker") : nullptr)
        scene->RemoveActor(blocker);
    mCrossFinished = true;
}

void EMission01::CloseCutscene()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(false, 0.0f);
    // Back at 0, CheckCrossing and CanExplode may begin the next cutscene as soon as the
    // controller reports that none is running.
    mPhase = 0;
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.slideOpen)
    {
        ui.slideOpen(HudDialog::InfoBar, 0.0f);
        ui.slideOpen(HudDialog::BaseWindow, 0.0f);
    }
    ShowMissionCursor(true);
}

// ---- The explosion ----

bool EMission01::CanExplode(EGenericObject* object)
{
    // The question has a side effect. Other objects, and the car in phase 10, may explode at once;
    // otherwise the burning car is refused, and the first refusal with no cutscene in the way
    // starts the explosion cutscene, whose camera arrival then blows the car up.
    if (object == nullptr || mBurningCarId == -1 || object->GetId() != mBurningCarId || mPhase == 10)
        return true;
    // The introduction or the crossing keeps the camera until it ends: its
    // end would be lost to the explosion's, and the mission would never
    // start or finish. The car asks again with every update, so the
    // explosion follows on the first ask after that cutscene and its
    // closing letterbox.
    if (!mExplosionStarted && mPhase == 0 && !GetCutsceneController().IsCutsceneRunning())
        StartExplosionCutscene();
    return false;
}

void EMission01::StartExplosionCutscene()
{
    mExplosionStarted = true;
    GetCutsceneController().BeginCutscene(false, false);
    ShowLetterbox(0.0f);
    MoveCamera("cutscene_explosion", mCutsceneExplosion_transition_time, 9);
    ShowMissionCursor(false);
}

// ---- The fading storm ----

void EMission01::UpdateFades()
{
    const ICoreTime* time = GetCoreTimeSource();
    // Without a time source the frame counts as 0 seconds and running fades stand still.
    const float frameTime = time != nullptr ? time->GetFrameDelta() : 0.0f;
    StepFade(mRain, 0, frameTime);
    StepFade(mStorm, 1, frameTime);
    StepFade(mFlash, 2, frameTime);
}

// The intensity follows the share of time left. For the storm's defaults of 0.28 over 60 seconds,
// 15 elapsed seconds leave 45, which is 75 percent, giving 0.21.
void EMission01::StepFade(Fade& fade, int32_t which, float frameTime)
{
    if (fade.mDone)
        return;
    fade.mElapsed += frameTime;
    float current = 0.0f;
    // a fade without a positive duration ends at once
    if (fade.mDuration > 0.0f)
    {
        float remaining = fade.mDuration - fade.mElapsed;
        if (!(remaining > 0.0f))
            remaining = 0.0f;
        current = ((remaining * 100.0f) / fade.mDuration) * fade.mStart / 100.0f;
    }
    fade.mNow = current;
    // The final 0 is written before mDone is set; the other way round the layer would keep a faint
    // rest. A negative start value writes nothing and ends the fade at once.
    if (current >= 0.0f)
        SetWeatherIntensity(which, current);
    if (current <= 0.0f)
        fade.mDone = true;
}

void EMission01::SetWeatherIntensity(int32_t which, float intensity)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    if (which == 0)
        scene->GetRain().SetIntensity(intensity);
    else if (which == 1)
        scene->GetStorm().SetIntensity(intensity);
    else
        scene->GetFlash().SetIntensity(intensity);
}

float EMission01::GetWeatherIntensity(int32_t which)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return 0.0f;
    if (which == 0)
        return scene->GetRain().GetIntensity();
    if (which == 1)
        return scene->GetStorm().GetIntensity();
    return scene->GetFlash().GetIntensity();
}

// ---- Left unwired ----

void EMission01::PlayHint06()
{
    if (mHint06Done)
        return;
    mHint06Done = true;
    Hint(u"HINT_M01_06");
    SetMusicLevel(0.2f);
}
