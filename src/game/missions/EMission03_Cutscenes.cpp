// Mission 3's scripted sequences: the opening flight, the cable-car cabin
// that drops after its countdown unless its person is safe, the gas and power
// hazards until engineers shut them off, the dust rising from the damaged
// hotel and the hotel's five-phase collapse that ends in a black screen.

#include "game/missions/EMission03.h"
#include "game/missions/MissionActorIds.h"

#include "game/actions/EScriptActions.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/CampaignScriptNames.h"
#include "game/objects/EHouse.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "render/RenderUtil.h"

#include <cmath>

namespace n = mission03;

namespace
{

// Without a sound system the call quietly does nothing, so the collapse phases need no check of
// their own.
void PlaySample2D(const char16_t* url)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample2D(BLWString(url), false);
}

// Callers set mPhase right after this call; OnCameraPathFinished reads it to tell which flight has
// arrived.
void FlyCamera(const char* marker, float seconds)
{
    // ease-in on, ease-out off
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString(marker), seconds, false, true);
}

} // namespace

// ---- Opening ----

void EMission03::StartOpening()
{
    mInStartCutscene = true;
    GetCutsceneController().BeginCutscene(true, true);
    ShowLetterbox(0.0f);
    StartEffects(mStartDust);
    // The camera does not move yet. mPhase is left alone until StartOpeningFlight, so a flight is
    // expected only from then on.
    StartTimer(n::kTimerOpening, mCutSceneMissionStartWaitOnStart);
}

void EMission03::StartOpeningFlight()
{
    if (EScene* scene = EScene::GetInstance())
    {
        // The path speed is configured in meters, while the scene takes world units.
        const float speed = RenderUtil::GetInstance()->MetersToWorldUnits(mCutSceneMissionStartCamSpeed);
        scene->PlayCameraPath(BLString(n::kCameraPath), speed, 0.0f);
    }
    mPhase = 1;
}

void EMission03::EndOpening()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(false, 0.0f);
    mPhase = 0;
    mInStartCutscene = false;
    // The objectives are set once the cutscene is closed and its flag cleared, just before the
    // info bar and navigator slide in.
    SetObjectives();
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.slideOpen)
    {
        ui.slideOpen(HudDialog::InfoBar, 0.0f);
        ui.slideOpen(HudDialog::Navigator, 0.0f);
    }
}

// mPhase names the flight being waited for: 1 the opening path, 2 the flight to the cabin, 3 the
// return from it, 4 the flight to the hotel. Each of these cases leaves mPhase at 0, directly or
// through EndOpening and RunCollapsePhase(1), so that a later flight does not trigger the same
// step again. With any other value the event is ignored.
bool EMission03::OnCameraPathFinished()
{
    switch (mPhase)
    {
    case 1:
        EndOpening();
        break;
    case 2:
        // Arrival does not drop the cabin at once: the timer keeps the camera on it for a moment
        // first.
        StartTimer(n::kTimerCabinDrop, mCutSceneCabinStartDropTime);
        mPhase = 0;
        break;
    case 3:
        // the return from the cabin is over: a later flight is no return
        mPhase = 0;
        Hint(u"HINT_M03_14");
        break;
    case 4:
        RunCollapsePhase(1);
        break;
    default:
        break;
    }
    return true;
}

// ---- The cabin ----

void EMission03::StartCabinCutscene()
{
    mInCabinCutscene = true;
    // Hints 12 and 13 are marked as done without being shown, as the cutscene overtakes them.
    mHint12Done = true;
    mHint13Done = true;
    SetMusicLevel(0.5f);
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    FlyCamera(n::kCabinMarker, mCutSceneCabinStartCameraTransitionTime);
    mPhase = 2;
}

void EMission03::EndCabinCutscene()
{
    HideLetterbox(0.0f);
    // The transition time gives the camera a flight back. Phase 3 waits for that flight to end,
    // and only then does hint 14 appear.
    GetCutsceneController().EndCutscene(true, mCutSceneCabinStartCameraTransitionTime);
    mPhase = 3;
    mInCabinCutscene = false;
}

void EMission03::DropCabin()
{
    // A rescued person cancels the whole drop: the cabin stays visible too, since the return comes
    // before it is hidden.
    if (mCabinPersonSafe)
        return;
    if (EPerson* person = PersonById(mCabinPersonId))
    {
        person->SetHouse(nullptr);
        person->EnablePhysics();
        person->SetPlacement(EGenericObject::kPlacementCustom);
        person->Injure(3, false, -1);
        // The energy is written after Injure, so the configured share stands whatever Injure left
        // behind. With a share of 0.25 and a maximum of 200 the person ends at 50.
        person->mEnergy = mCabinPersonInjureEnergy * person->mMaxEnergy;
    }
    if (EGenericObject* cabin = ObjectById(mCabinId))
        cabin->Hide();
}

// ---- Gas and power ----

void EMission03::OnTrigger(const BLWString& triggerName, EGenericObject* object)
{
    if (object == nullptr)
        return;
    if (scriptnames::NameIs(triggerName, BLString(n::kGasTrigger)))
        HarmInGasArea(*object);
    else if (scriptnames::NameIs(triggerName, BLString(n::kPowerTrigger)))
        HarmInPowerArea(*object);
}

// Engineers are sent to the gas switch and take no harm, other persons are injured and vehicles
// explode. Every path for a person who can repair returns before the injury code.
void EMission03::HarmInGasArea(EGenericObject& object)
{
    if (object.GetType() == kActorPerson)
    {
        auto& person = static_cast<EPerson&>(object);
        if (person.CanRepair())
        {
            // an engineer runs to the switch once; the tag marks the errand
            EGenericObject* gasSwitch = ObjectById(mGasSwitchId);
            // The test looks for the action class, not for the text "runaway", so any EActionTag
            // on the person counts as an errand already under way. Without it each further trigger
            // event would give the order again.
            if (gasSwitch == nullptr || person.HasAction("EActionTag"))
                return;
            person.GoToObject(4, gasSwitch, kGasSwitchCommand, 0, 50, 200);
            person.PushAction<EActionTag>(0, "runaway");
            return;
        }
        // Someone already injured, or worse, is left alone, so repeated trigger events do not
        // injure the same person twice.
        if (person.mLifeState >= kPersonInjured)
            return;
        HintOnce(mHint06Done, u"HINT_M03_06");
        SetMusicLevel(0.1f);
        person.Injure(1, true, -1);
        return;
    }
    if (object.GetType() == kActorVehicle)
    {
        auto& vehicle = static_cast<EVehicle&>(object);
        if (vehicle.mDestroyed != 0)
            return;
        // Persons and vehicles share mHint06Done, so the hint comes once, for whichever is harmed
        // first.
        HintOnce(mHint06Done, u"HINT_M03_06");
        vehicle.Explode();
    }
}

// This differs from the gas area in that engineers are simply spared: they get no order to go to
// the power switch.
void EMission03::HarmInPowerArea(EGenericObject& object)
{
    if (object.GetType() == kActorPerson)
    {
        auto& person = static_cast<EPerson&>(object);
        if (person.mLifeState >= kPersonInjured || person.CanRepair())
            return;
        HintOnce(mHint18Done, u"HINT_M03_18");
        person.Injure(1, true, -1);
        return;
    }
    if (object.GetType() == kActorVehicle)
    {
        auto& vehicle = static_cast<EVehicle&>(object);
        if (vehicle.mDestroyed != 0)
            return;
        HintOnce(mHint18Done, u"HINT_M03_18");
        vehicle.Explode();
    }
}

// A trigger that no longer exists is skipped, so a second shutdown does no harm here.
void EMission03::RemoveTrigger(const char* name)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    if (ETrigger* trigger = scene->FindTriggerByName(name))
        scene->RemoveActor(trigger);
}

void EMission03::ShutOffGas()
{
    mGasOff = true;
    // Clearing the usable flag keeps the switch from being offered for use again.
    if (EGenericObject* gasSwitch = ObjectById(mGasSwitchId))
        gasSwitch->ClearFlags(kFlagUsable);
    if (EGenericObject* pipe = ObjectById(mGasPipeId))
    {
        // the gas no longer feeds the pipe's fire
        for (EActor* actor : pipe->mFireObjects)
        {
            // The pipe's list holds plain actors, so the cast picks out the fires and passes over
            // anything else.
            if (auto* fire = dynamic_cast<EFireObject*>(actor))
                fire->Extinguish();
        }
    }
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(mGasSoundHandle);
    RemoveTrigger(n::kGasTrigger);
    mHint07Done = true;
    mHint08Done = true;
}

void EMission03::ShutOffPower()
{
    mPowerOff = true;
    if (EGenericObject* powerSwitch = ObjectById(mPowerSwitchId))
        powerSwitch->ClearFlags(kFlagUsable);
    if (EGenericObject* sparks = ObjectById(mSparksId))
        EScene::GetInstance()->RemoveActor(sparks);
    RemoveTrigger(n::kPowerTrigger);
    mHint19Done = true;
    mHint20Done = true;
}

// ---- Hotel dust ----

void EMission03::UpdateDust()
{
    // Each run starts the next one through StartDustTimer, even when the burning hotel is gone and
    // no sound is played. The cycle ends when StartHotelCollapse removes the timer.
    StartEffects(mDust);
    if (EGenericObject* hotel = ObjectById(mHotelBurningId))
    {
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            const kit::Vector at = hotel->GetPosition();
            sound->PlaySample3D(BLWString(n::kDustSound), at.x, at.y, at.z, false);
        }
    }
    StartDustTimer();
}

void EMission03::StartDustTimer()
{
    // Dividing by 32767 turns the random number into a share of the span between the two limits.
    // With limits of 10 and 30 seconds, a draw of 0 waits 10 seconds and a draw of 32767 waits 30.
    const float draw = static_cast<float>(BLRand()) / 32767.0f;
    StartTimer(n::kTimerDust, mHotelMinDustRestart + (mHotelMaxDustRestart - mHotelMinDustRestart) * draw);
}

// ---- Hotel collapse ----

void EMission03::StartHotelCollapse()
{
    mInHotelCutscene = true;
    // the dust stops for good
    GetTimers().Remove(BLString(n::kTimerDust));
    // Two hotels stand in for each other: the burning one is hidden, and the one that will break
    // apart is shown in its place at burn stage 4.
    if (EGenericObject* burning = ObjectById(mHotelBurningId))
        burning->Hide();
    if (EGenericObject* hotel = ObjectById(mHotelId))
    {
        hotel->SetBurnStage(4);
        hotel->Show();
        EScene* scene = EScene::GetInstance();
        for (int32_t id : MissionActorIdsOfKind(kActorObject))
        {
            EGenericObject* child = scene->GetGenericObject(id);
            // Objects belonging to the hotel are found by their house id and get the same burn
            // stage, so they match the building when they appear.
            if (child == nullptr || child->mHouseId != mHotelId)
                continue;
            child->SetBurnStage(4);
            child->Show();
        }
    }
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    FlyCamera(n::kHotelMarker, mCutSceneHotelStartCameraTransitionTime);
    // The collapse itself starts when this flight arrives and OnCameraPathFinished calls
    // RunCollapsePhase(1).
    mPhase = 4;
}

// Phases 1 to 5 each end by starting the timer at index phase - 1, which paces the sequence; phase
// 6 starts none and closes the cutscene. Phases 1 to 3 set one list of pieces loose each, and
// phases 1 to 5 each start one wave of effects.
void EMission03::RunCollapsePhase(int32_t phase)
{
    switch (phase)
    {
    case 1:
        mPhase = 0;
        if (EGenericObject* hotel = ObjectById(mHotelId))
        {
            const kit::Vector centre = hotel->GetCenter();
            for (int32_t id : mPieces[0])
            {
                EGenericObject* piece = ObjectById(id);
                if (piece == nullptr)
                    continue;
                piece->EnablePhysics();
                const kit::Vector at = piece->GetCenter();
                kit::Vector away(at.x - centre.x, at.y - centre.y, at.z - centre.z, 0.0f);
                const float length = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
                // The direction from the hotel's centre to the piece is scaled to the length
                // kPiecePush, so near and far pieces are pushed equally hard. An offset of (3, 0,
                // 4) has length 5 and becomes (0.6, 0, 0.8) times kPiecePush. A piece exactly at
                // the centre keeps a zero vector, which avoids a division by zero.
                if (length > 0.0f)
                    away = kit::Vector(away.x / length * kPiecePush, away.y / length * kPiecePush,
                                       away.z / length * kPiecePush, 0.0f);
                // The push acts at a point kPiecePushRaise above the piece's centre, so it can tip
                // the piece as well as move it.
                piece->ApplyForce(0, kit::Vector(at.x, at.y, at.z + kPiecePushRaise), away);
            }
        }
        StartEffects(mWaves[0]);
        GetCutsceneController().ShakeCamera(kShakeDuration, kShakeStrength, true);
        PlaySample2D(n::kBreakdown2Sound);
        StartTimer(n::kTimerPhases[0], mCutSceneHotelPhaseTime[0]);
        break;
    case 2:
        // From here on pieces get physics but no outward push.
        EnablePhysics(mPieces[1]);
        StartEffects(mWaves[1]);
        StartTimer(n::kTimerPhases[1], mCutSceneHotelPhaseTime[1]);
        break;
    case 3:
        EnablePhysics(mPieces[2]);
        StartEffects(mWaves[2]);
        PlaySample2D(n::kBreakdownSound);
        StartTimer(n::kTimerPhases[2], mCutSceneHotelPhaseTime[2]);
        break;
    case 4:
        if (EGenericObject* hotel = ObjectById(mHotelId))
            hotel->ResetPhysics();
        StartEffects(mWaves[3]);
        StartTimer(n::kTimerPhases[3], mCutSceneHotelPhaseTime[3]);
        break;
    case 5:
        StartEffects(mWaves[4]);
        GetCutsceneController().StopShake();
        PlaySample2D(n::kCeilingSound);
        StartTimer(n::kTimerPhases[4], mCutSceneHotelPhaseTime[4]);
        break;
    case 6:
        // The black time is handed over as the letterbox ends, before the cutscene itself is
        // closed.
        GetCutsceneController().EndLetterbox(0.0f, true, mCutSceneHotelEndBlackTime);
        GetCutsceneController().EndCutscene(false, 0.0f);
        mInHotelCutscene = false;
        break;
    default:
        break;
    }
}

void EMission03::OnCutsceneCameraDone()
{
    FinishCollapse();
}

// Swaps the collapsing hotel and its pieces for the ruin and debris. Persons caught in the hotel
// area are counted as dead and removed, while vehicles stay in the scene as wrecks.
void EMission03::FinishCollapse()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    if (EGenericObject* hotel = ObjectById(mHotelId))
        scene->RemoveActor(hotel);
    for (std::vector<int32_t>& list : mPieces)
    {
        for (int32_t id : list)
        {
            if (EGenericObject* piece = ObjectById(id))
                scene->RemoveActor(piece);
        }
        // The ids now refer to removed actors, so the lists are emptied with them.
        list.clear();
    }
    if (EVirtualObject* area = scene->FindVirtualObjectByName(n::kHotelArea))
    {
        area->CollectInside(kHotelAreaMask);
        std::vector<int32_t> inside;
        // Ids are gathered before anyone is touched, because removing actors could change the
        // area's list while it is being walked.
        for (EActor* actor : area->GetInside())
            inside.push_back(actor->GetId());
        for (int32_t id : inside)
        {
            if (EPerson* person = scene->GetPerson(id))
            {
                person->InjureBy(0, nullptr);
                AddToCounterByName(BLString("Person deaths"), 1);
                // Removal comes last, as the person is still needed for the injury.
                scene->RemoveActor(person);
            }
            else if (EVehicle* vehicle = scene->GetVehicle(id))
            {
                vehicle->BecomeWreck();
            }
        }
    }
    if (EGenericObject* ruin = ObjectById(mRuinId))
        ruin->Show();
    for (int32_t id : mDebris)
    {
        if (EGenericObject* debris = ObjectById(id))
        {
            debris->Show();
            debris->StartParticleEffect();
        }
    }
    mDebris.clear();
}

// ---- Lists ----

void EMission03::StartEffects(const std::vector<int32_t>& list)
{
    // Ids whose object has left the scene are skipped, and without a scene nothing starts.
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : list)
    {
        if (EGenericObject* object = scene != nullptr ? scene->GetGenericObject(id) : nullptr)
            object->StartParticleEffect();
    }
}

void EMission03::EnablePhysics(const std::vector<int32_t>& list)
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : list)
    {
        if (EGenericObject* object = scene != nullptr ? scene->GetGenericObject(id) : nullptr)
            object->EnablePhysics();
    }
}
