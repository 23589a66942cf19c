// Mission 2's cutscenes: the intro that Start begins, the two station
// buildings and the old house that the fires begin, and the outro with the
// convoy; mCutsceneState ties each camera flight to its next step. Also the
// hints at every cutscene's end. The timers that end their steps are
// dispatched with the others in EMission02_Incidents.cpp.

#include "game/missions/EMission02.h"

#include "game/map/ESpawnPoint.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EForceField.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLFileSystemSettings.h"

#include <vector>

namespace
{

// Plays the mission's cutscenes as a small state machine over mCutsceneState. A start method shows
// the letterbox, sends the camera off and stores a state; when the flight ends,
// OnCameraPathFinished reads it and sets off the blast. Timers started there come back through
// OnTimer, which calls EndStationCutscene or, after a fade, SwapOldHouseForRuin. The outro
// differs: it ends when enough convoy vehicles have spawned. Hints that belong to a cutscene wait
// in the mPendingHint flags until OnCutsceneEnd gives them.
constexpr const char16_t* kStationBlastSound = u"mod:Audio/FX/destruction/Explosion02.wav";
constexpr const char16_t* kHouseBlastSound = u"mod:Audio/FX/destruction/explosion03.wav";

} // namespace

// States 1 to 4 wait for a flight, and their cases leave 0 behind, so a second notice can't set
// off the same blast again. The values 5 to 8 mark cutscenes that are over; they fall to the
// default, so a flight that ends then starts nothing.
bool EMission02::OnCameraPathFinished()
{
    switch (mCutsceneState)
    {
    case 1:
        // the intro is over: the letterbox goes and the timers run
        HideLetterbox(0.0f);
        GetCutsceneController().EndCutscene(false, 0.0f);
        mCutsceneState = 0;
        break;
    case 2:
    case 3:
    {
        // the camera looks at the station: it blows, the person follows
        const int32_t which = mCutsceneState - 1;
        // State 2 gives which 1 and state 3 gives which 2, so the blast's index is 0 or 1. The
        // timer starts before the blast is looked up: a missing blast object costs the effect and
        // the sound, but the cutscene still ends.
        StartTimer(which == 1 ? "Cutscene_Station9_01_WaitingTimer" : "Cutscene_Station9_02_WaitingTimer",
                   mStation9WaitingTime);
        if (EGenericObject* blast = ObjectById(mStationExplosionIds[which - 1]))
        {
            blast->StartParticleEffect();
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->PlaySample3DAt(BLWString(kStationBlastSound), blast->GetPosition());
        }
        // Leads to RevealHangingPerson, which also sets mPendingHint20. It has to run out before
        // the waiting timer if that flag is to be set when this cutscene ends.
        StartTimer(which == 1 ? "Cutscene_Station9_01_PersonWillBeVisibleTimer"
                              : "Cutscene_Station9_02_PersonWillBeVisibleTimer",
                   mStation9PersonVisibleTime);
        mCutsceneState = 0;
        break;
    }
    case 4:
        ExplodeOldHouse();
        break;
    default:
        break;
    }
    return true;
}

// ---- The stations ----

void EMission02::StartStationCutscene(int32_t which)
{
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString(which == 1 ? "09_cutscene01" : "09_cutscene02"),
                                   mStation9TransitionTime, false, true);
    // Read when the flight ends: 2 and 3 tell OnCameraPathFinished which station to blow up.
    mCutsceneState = which == 1 ? 2 : 3;
}

void EMission02::EndStationCutscene(int32_t which)
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(true, mStation9TransitionTime);
    mCutsceneState = which == 1 ? 5 : 6;
    if (EGenericObject* blast = ObjectById(mStationExplosionIds[which - 1]))
        blast->StopParticleEffect();
}

// ---- The old house ----

void EMission02::StartExplosionCutscene()
{
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString("08_cutscene01"), mExplodingHouseTransitionTime, false, true);
    mCutsceneState = 4;
}

// The house itself stays in place here. The waiting timer leads to a fade of mBlackScreenDuration
// and then to SwapOldHouseForRuin, so the exchange comes well after the blast.
void EMission02::ExplodeOldHouse()
{
    StartTimer("Cutscene_ExplodingHouse_WaitingTimer", mExplodingHouseWaitingTime);
    EGenericObject* blasts[5] = {};
    // The five effects go together or not at all. One missing object also drops the sound, but the
    // force field below works regardless.
    bool allThere = true;
    for (int32_t i = 0; i < 5; ++i)
    {
        blasts[i] = ObjectById(mHouseExplosionIds[i]);
        allThere = allThere && blasts[i] != nullptr;
    }
    if (allThere)
    {
        for (EGenericObject* blast : blasts)
            blast->StartParticleEffect();
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kHouseBlastSound), blasts[0]->GetPosition());
    }

    EScene* scene = EScene::GetInstance();
    const EGenericObject* house = ObjectById(mOldHouseId);
    if (house != nullptr && scene != nullptr)
    {
        const kit::Vector& at = house->GetPosition();
        // Moves the field's centre from the house's position along x. A box from x 100 to 700
        // gives 300, so a house at x 400 gets its centre at x 700, at the height of the box's
        // bottom.
        const float halfWidth = 0.5f * (house->GetBoxMax().x - house->GetBoxMin().x);
        // made for this blast only; never in the scene
        const EForceField field(kit::Vector(at.x + halfWidth, at.y, house->GetBoxMin().z), 800.0f, 100000.0f,
                                1, EForceField::kFallOffLinear, 1.0f, 0);
        const kit::Vector& centre = field.GetPosition();
        SceneGrid& grid = scene->GetGrid();
        // The search takes its radius from the field, so the two can't drift apart when the
        // field's radius is changed.
        grid.CollectActorsNearPoint(centre.x, centre.y, centre.z, field.GetFieldRadius(),
                                    kActorVehicle | kActorPerson);
        // a person falling over may ask the grid again: walk a copy
        const std::vector<EActor*> caught = grid.GetResults();
        for (EActor* actor : caught)
        {
            EGenericObject* object = EActor::AsGenericObject(actor);
            if (object == nullptr)
                continue;
            // A person not yet under physics loses its actions and is handed over first; the test
            // below then asks again and pushes it in the same pass.
            if (object->GetType() == kActorPerson && !object->IsPhysicsDriven())
            {
                object->ClearActions();
                object->EnablePhysics();
            }
            if (object->IsPhysicsDriven())
            {
                object->PushByForceField(field);
            }
            else if (EVehicle* vehicle = EActor::AsVehicle(object))
            {
                // A vehicle outside physics isn't pushed; the strength of the field at its
                // position becomes its damage instead.
                vehicle->ApplyDamage(field.ComputeForceAt(vehicle->GetPosition()).Length());
            }
        }
    }
    mCutsceneState = 0;
}

// Objects are looked up one by one and a missing one is skipped, so the rest of the exchange and
// the end of the cutscene still take place.
void EMission02::SwapOldHouseForRuin()
{
    if (EGenericObject* house = ObjectById(mOldHouseId))
        house->Hide();
    if (EGenericObject* ruin = ObjectById(mRuinId))
    {
        ruin->Show();
        IgniteLastFireObject(ruin);
    }
    // The result goes in untested because IgniteLastFireObject returns on null.
    IgniteLastFireObject(ObjectById(mBurningRuinId));
    if (EGenericObject* glass = ObjectById(mOldGlassId))
        glass->Hide();
    if (EGenericObject* glass = ObjectById(mNewGlassId))
        glass->Show();
    for (int32_t id : mOldStateObjects)
    {
        if (EGenericObject* object = ObjectById(id))
            object->Hide();
    }
    for (int32_t id : mNewStateObjects)
    {
        if (EGenericObject* object = ObjectById(id))
            object->Show();
    }
    for (int32_t id : {mVictim1, mVictim2})
    {
        // A victim that isn't found isn't counted, so mExtraInjured grows by 0, 1 or 2 here.
        if (EPerson* victim = PersonById(id))
        {
            victim->Show();
            // they count for the injured objective from now on
            ++mExtraInjured;
        }
    }
    const EScene* scene = EScene::GetInstance();
    if (EVirtualObject* area =
            scene != nullptr && mBarricadeId != -1 ? scene->GetVirtualObject(mBarricadeId) : nullptr)
    {
        area->SetTerrainType(BLString("Barricade"));
        // The router is told after the terrain type has changed; told earlier, it would still read
        // the old type.
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->UpdateObjectTerrain(area);
    }
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(false, 0.0f);
    mCutsceneState = 8;
    mPendingHint19 = true;
}

// ---- The outro ----

void EMission02::StartOutro()
{
    mOutroStarted = true;
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    // No state is stored for this flight: the vehicles counted in OnSpawnedVehicle end the outro,
    // not the camera's arrival.
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString("outro01"), mFinalTransitionTime, false, true);
    if (ESpawnPoint* convoy = SpawnPointById(mConvoySpawnId))
        convoy->SetActive(true, true);
}

void EMission02::OnSpawnedVehicle(EVehicle* vehicle, const BLWString* pathName)
{
    if (vehicle == nullptr || pathName == nullptr || !pathName->EqualsNoCase(BLWString(u"convoypath01")))
        return;
    // Both limits are tested for equality, so each acts once as the count passes it. If
    // mTrucksForEnd were 4, the fourth vehicle would end the outro and a fifth would change
    // nothing.
    ++mConvoyCount;
    if (mConvoyCount == mTrucksForHint)
        Hint(u"HINT_M02_23");
    if (mConvoyCount == mTrucksForEnd)
    {
        GetCutsceneController().EndLetterbox(0.0f, true, 3.0f);
        GetCutsceneController().EndCutscene(false, 0.0f);
        mCutsceneState = 7;
        StartTimer("Timer_MissionFinishedTimer", mMissionFinishedTime);
    }
}

void EMission02::OnCutsceneEnd()
{
    // The hints on new units go out once, at the first cutscene end that gets here, and before any
    // pending hint. For "de" one supervisor line stands for them; any other language, or a null
    // text, gets the four hints.
    if (!mNewUnitHintsDone)
    {
        const char* language = s_language.GetText();
        if (language != nullptr && BLString(language) == "de")
        {
            PlaySupervisor(BLWString(u"HINT_M02_NEW_UNIT_01"));
        }
        else
        {
            for (const char16_t* hint : {u"HINT_M02_NEW_UNIT_01", u"HINT_M02_NEW_UNIT_02",
                                         u"HINT_M02_NEW_UNIT_03", u"HINT_M02_NEW_UNIT_04"})
                Hint(hint);
        }
        mNewUnitHintsDone = true;
    }
    if (mPendingHint19)
    {
        // Cleared as it is used, so the end of a later cutscene doesn't repeat the hint.
        mPendingHint19 = false;
        Hint(u"HINT_M02_19");
    }
    if (mPendingHint20)
    {
        mPendingHint20 = false;
        Hint(u"HINT_M02_20");
    }
}
