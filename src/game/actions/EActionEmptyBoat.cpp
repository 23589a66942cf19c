/*
 * Unloads a boat in a single Update: it finds the landing stage, turns it into one ashore point,
 * then lands the crew and after them the transported persons around that point. LandCrewMember and
 * LandTransported each ask the route finder for a free place before they take anybody off the
 * boat, so a failed search leaves the person in its seat or place. The state kept between calls is
 * the time of the last hint, shared by all boats.
 */
#include "game/actions/EActionEmptyBoat.h"

#include "game/actions/ActionHudHooks.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "render/CoreTime.h"

#include <cmath>
#include <vector>

namespace
{

constexpr uint32_t kFlotsamFlag = 4096;
constexpr float kTwoPi = 6.2831855f;
const char16_t* const kNoFreePosition = u"NO_FREE_POSITION_AT_LANDINGSTAGE";

// The application-clock second of the last hint for a person left aboard;
// below every clock reading until the first one plays.
float g_lastHintTime = -1.0e30f;

EPerson* FindPerson(int32_t id)
{
    // Both 0 and -1 count as no person and give null, as does a missing scene.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != 0 && id != -1 ? scene->GetPerson(id) : nullptr;
}

bool IsDog(const EPerson& person)
{
    return PrototypeListsCommand(person.GetPrototype(), "bark");
}

// The idle or injured animation, started at a random point of it.
void PlayLandedAnimation(EPerson& person)
{
    if (person.mLifeState < kPersonInjured)
        person.PlayIdleAnimation();
    else
        person.PlayInjuredAnimation();
    person.SetAnimationPosition(BLRand01());
}

// The throttled hint of a person that stays aboard.
void HintNoFreePosition()
{
    EMission* mission = RunningMission();
    if (mission == nullptr)
        return;
    const float now = GetCoreTime();
    // The second test lets the hint play when the clock has gone back: after a hint at 100, a time
    // of 105 is silent, 110.5 plays, and so does 3.
    if (now - g_lastHintTime > EActionEmptyBoat::kHintInterval || now < g_lastHintTime)
    {
        mission->PlayHint(BLWString(kNoFreePosition));
        g_lastHintTime = now;
    }
}

} // namespace

void EActionEmptyBoat::ResetHintClock()
{
    g_lastHintTime = -1.0e30f;
}

kit::Vector EActionEmptyBoat::AshorePoint(const EWaitingPoint& stage)
{
    const kit::Vector& at = stage.GetPosition();
    const kit::Vector& direction = stage.GetDirection();
    // With a stage at x 1000, radius 500 and direction (1, 0, 0), back is 0.8 * 500 = 400 and the
    // point lies at x 600.
    const float back = kAshoreShare * stage.GetRadius();
    kit::Vector point(at.x - back * direction.x, at.y - back * direction.y, at.z - back * direction.z, 1.0f);
    // Without a scene the height stays the one worked out from the stage.
    if (EScene* scene = EScene::GetInstance())
        point.z =
            scene->GetGrid().GetGroundHeight(kit::Vector(point.x, point.y, point.z + kGroundProbe, 1.0f));
    return point;
}

bool EActionEmptyBoat::StaysAboard(const EPerson& person)
{
    return person.HasCommand(BLString("Extinguish")) ||
           person.GetName().EqualsNoCase(BLWString(u"fmb_dummy"));
}

int32_t EActionEmptyBoat::Update()
{
    EVehicle* boat = EActor::AsVehicle(mOwner);
    if (boat == nullptr || boat->GetFunctionType() != kFireBoat || boat->GetEquipment() == nullptr)
        return kActionDone;
    const EWaitingPoint* stage = boat->GetEquipment()->FindWaitingPoint();
    if (stage == nullptr)
        return kActionDone;
    const kit::Vector ashore = AshorePoint(*stage);

    // landing changes the seats and places: walk copies
    const std::vector<int32_t> crew = boat->mSeats;
    for (int32_t id : crew)
    {
        EPerson* person = FindPerson(id);
        if (person == nullptr)
            continue;
        // Leaving here also skips the transported persons below, since they are handled after the
        // whole crew.
        if (!LandCrewMember(*boat, *person, ashore))
            return kActionDone;
    }

    // Taken after the crew loop, so dogs and carried persons who were landed with the crew are no
    // longer in the list and are not landed twice.
    const std::vector<int32_t> transported = boat->mTransportPlaces;
    for (int32_t id : transported)
    {
        EPerson* person = FindPerson(id);
        if (person == nullptr || StaysAboard(*person))
            continue;
        if (EMission* mission = RunningMission())
            mission->OnPassengerRemoved(person);
        LandTransported(*boat, *person, ashore);
    }
    return kActionDone;
}

bool EActionEmptyBoat::LandCrewMember(EVehicle& boat, EPerson& person, const kit::Vector& ashore)
{
    person.SetHeightOffset(0.0f);
    person.SetPlacement(EGenericObject::kPlacementCustom);
    kit::Vector place = ashore;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // The search starts from the ashore point in place and leaves there the free position that
    // SetPosition uses below.
    if (finder == nullptr || !finder->FindFreePosition(&person, place, kSearchRadius, kMargin, 0, nullptr))
    {
        AddTickerMessageForPlayer(BLWString(kNoFreePosition), boat.GetOwner(), 1.0f, 1.0f, 1.0f);
        ConsolePrintf("?no free position found to leave boat");
        return false;
    }
    boat.RemovePassenger(&person);
    person.SetContainer(nullptr);
    person.Show();
    person.SetPosition(place);
    ConsolePrintf("EmptyBoat: Removed Passenger.");
    if (person.mLifeState > kPersonHealthy)
    {
        person.PlayInjuredAnimation();
        return true;
    }

    SetDownCarried(boat, person);

    if (person.HasCommand(BLString("CallDog")))
    {
        const std::vector<int32_t> places = boat.mTransportPlaces;
        for (int32_t id : places)
        {
            EPerson* dog = FindPerson(id);
            // LandTransported runs inside the test: it is reached for dogs alone, and a dog
            // without a free place is skipped and stays aboard without being tied to the handler.
            if (dog == nullptr || !IsDog(*dog) || !LandTransported(boat, *dog, ashore))
                continue;
            // the dog follows its handler
            dog->SetCarried(true, &person);
            if (QOR::Game* game = RunningGame())
                game->RemoveFromSelection(dog);
            person.SetLinkedPerson(dog->GetId());
        }
    }

    person.PlayIdleAnimation();
    person.SetAnimationPosition(BLRand01());
    return true;
}

void EActionEmptyBoat::SetDownCarried(EVehicle& boat, EPerson& carrier)
{
    EPerson* carried = carrier.mCarriedPersonId != -1 ? FindPerson(carrier.mCarriedPersonId) : nullptr;
    if (carried == nullptr)
        return;
    boat.RemoveTransported(carried);
    if (ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->RemoveObject(carried);
    if (carrier.IsParamedic())
    {
        // it lies on the stretcher
        carried->Hide();
        return;
    }
    // The carrier is brought up to date first, because the carried person's position and rotation
    // are taken from his.
    carrier.mPlacementDirty = true;
    carrier.UpdatePlacement();
    const EPersonPrototype* prototype = AsPersonPrototype(carried->GetPrototype());
    const float* local =
        prototype != nullptr && prototype->mCarryStyle == 2 ? kShoulderOffset : kBesideOffset;
    // The offset turns with the carrier. Unrotated at (100, 200, 10), he sets the person down at
    // (158, 200, 10), or at (143, 200, 45) for carry style 2.
    const kit::Vector turned = carrier.GetRotation() * kit::Vector(local[0], local[1], local[2]);
    const kit::Vector& at = carrier.GetPosition();
    carried->SetTransformRaw(kit::Vector(at.x + turned.x, at.y + turned.y, at.z + turned.z, 1.0f),
                             carrier.GetRotation());
    carried->SetHeightOffset(at.z);
    carried->mPlacementDirty = true;
    carried->UpdatePlacement();
    carried->PlayAnimation(BLString("idleinjured02"), 1, 0, 0);
}

bool EActionEmptyBoat::LandTransported(EVehicle& boat, EPerson& person, const kit::Vector& ashore)
{
    person.ClearFlags(kFlotsamFlag);
    person.SetHeightOffset(0.0f);
    person.SetPlacement(EGenericObject::kPlacementCustom);
    // A draw of 16384 gives 0.5 of a full turn, 3.14 radians about the vertical axis, so landed
    // persons face different ways.
    const float heading = static_cast<float>(BLRand()) / 32768.0f * kTwoPi;
    person.SetRotation(kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading));
    kit::Vector place = ashore;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr || !finder->FindFreePosition(&person, place, kSearchRadius, kMargin, 0, nullptr))
    {
        // Unlike a crew member's failure, this one uses the throttled hint, and the callers go on
        // with the next person.
        HintNoFreePosition();
        ConsolePrintf("?no free position found to leave boat");
        return false;
    }
    boat.RemoveTransported(&person);
    person.SetContainer(nullptr);
    person.Show();
    person.SetPosition(place);
    PlayLandedAnimation(person);
    return true;
}
