/*
 * Decides when the basket commands and the ladder rescue apply, and turns an accepted command into
 * queued actions. Ladder and house are found from one another through the scene: by the house id a
 * vehicle carries, or by the vehicle id a house carries. Executions queue work on the person, the
 * ladder or both, and the order of the pushes is the order of the plan. Boarding and rescue keep
 * results of the last check in the command object, so the check must run for the same unit and
 * target directly before the execution.
 */
#include "game/commands/LadderBasketCommands.h"

#include "game/actions/EActionInstallAndSaveWithDLK.h"
#include "game/actions/EActionPush.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"

namespace
{

// Raising the basket, boarding it and "Save" require this function type; lowering the basket does
// not test it.
constexpr int32_t kFunctionLadder = 6;
constexpr int32_t kEquipmentHose = 256;
constexpr uint32_t kObjectHeld = 0x80000000u;
// Command target kinds.
constexpr int32_t kKindLadderParking = 18;
constexpr int32_t kKindBoardBasket = 19;
constexpr int32_t kKindDockedHouse = 22;
constexpr int32_t kKindRescuePerson = 36;
// Insert modes.
constexpr int32_t kAppend = 0;
// Used for the first push of a plan; the pushes after it use kAppend, since a second replace would
// throw away the steps queued before it.
constexpr int32_t kReplaceAll = 4;

// Passed when the basket is lowered as one step of a longer plan, where no position chosen by the
// player applies. It equals the fallback of CommandPosition().
const kit::Vector kNoExitPoint(0.0f, 0.0f, 0.0f, 1.0f);

EScene* Scene()
{
    return EScene::GetInstance();
}

kit::Vector CommandPosition()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// The open house the ladder vehicle's basket is docked at; null when none.
EOpenHouse* DockedHouse(const VehicleObject& ladder)
{
    EScene* scene = Scene();
    const int32_t id = ladder.GetLadderTargetId();
    // An id of -1 stands for no house, so it is not looked up.
    return scene != nullptr && id != -1 ? scene->GetOpenHouse(id) : nullptr;
}

// The ladder vehicle that docked at the house; null when none.
EVehicle* DockingLadder(const EOpenHouse& house)
{
    EScene* scene = Scene();
    // The installed flag is tested before the vehicle id is used, so an id left in a house without
    // a ladder is not followed.
    return scene != nullptr && house.mLadderInstalled != 0 ? scene->GetVehicle(house.mLadderVehicleId)
                                                           : nullptr;
}

// The person the house names as waiting for rescue at its window; null
// when it names none.
EPerson* WaitingPerson(const EOpenHouse& house)
{
    return EActor::AsPerson(house.FindLinkedObject2());
}

bool IsHeld(const EGenericObject& object)
{
    return (object.GetFlags() & kObjectHeld) != 0;
}

// A person inside the house's own list of objects that is neither hidden
// nor held.
bool HoldsFreePerson(const EOpenHouse& house)
{
    // Used by "Save" when the occupant count is 0. Ids that do not resolve to a person are
    // skipped, and one person who is neither hidden nor held is enough.
    EScene* scene = Scene();
    if (scene == nullptr)
        return false;
    for (int32_t id : house.mOccupantIds)
    {
        const EPerson* person = scene->GetPerson(id);
        if (person != nullptr && !person->IsHidden() && !IsHeld(*person))
            return true;
    }
    return false;
}

// Looser than HoldsFreePerson(): hidden and held persons count too. Boarding uses it to tell
// whether the docked house has somebody in it.
bool HasPersonsInList(const EOpenHouse& house)
{
    EScene* scene = Scene();
    if (scene == nullptr)
        return false;
    for (int32_t id : house.mOccupantIds)
        if (scene->GetPerson(id) != nullptr)
            return true;
    return false;
}

} // namespace

// ---- "BasketDown"

ECommandBasketDown::ECommandBasketDown() : ECommand(FindCommandSettings("BasketDown")) {}

// A person sees the command while standing in a raised basket, a vehicle while its own basket is
// raised. BasketUp tests the opposite basket state, so a unit is offered one of the two at a time.
bool ECommandBasketDown::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    if (person.IsValid())
        return person.IsInBasket() && person.IsBasketRaisedAtVehicle();
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.IsBasketRaised() != 0;
}

bool ECommandBasketDown::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    if (vehicle.IsValid())
    {
        // A vehicle has to be its own target. A person, handled further down, has to have no
        // target at all.
        if (!target.IsValid() || target.GetId() != vehicle.GetId())
            return false;
        if (vehicle.IsDeployed() == 0 || vehicle.IsBasketRaised() == 0 || vehicle.IsBasketMoving() != 0)
            return false;
        const EOpenHouse* house = DockedHouse(vehicle);
        // Being docked does not block lowering by itself; the basket must just not be at the
        // house. Without a docked house lowering is allowed as well, whereas BasketUp needs one.
        return house == nullptr || house->mBasketAtHouse == 0;
    }
    PersonObject person(unit);
    return person.IsValid() && !target.IsValid() && person.IsBasketRaisedAtVehicle();
}

void ECommandBasketDown::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushBasketDown(kReplaceAll, CommandPosition());
}

// ---- "BasketUp"

ECommandBasketUp::ECommandBasketUp() : ECommand(FindCommandSettings("BasketUp")) {}

bool ECommandBasketUp::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    if (person.IsValid())
        return person.IsInBasket() && !person.IsBasketRaisedAtVehicle();
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.IsBasketRaised() == 0;
}

bool ECommandBasketUp::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid() || !target.IsValid() || target.GetId() != vehicle.GetId())
        return false;
    // The ladder must be set up, with its basket down and at rest, so a second order during the
    // movement is refused.
    if (vehicle.GetFunctionType() != kFunctionLadder || vehicle.IsDeployed() == 0 ||
        vehicle.IsBasketRaised() != 0 || vehicle.IsBasketMoving() != 0)
        return false;
    const EOpenHouse* house = DockedHouse(vehicle);
    return house != nullptr && house->mBasketAtHouse == 0;
}

void ECommandBasketUp::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushBasketUp(kReplaceAll);
}

// ---- "EnterBasket"

ECommandEnterBasket::ECommandEnterBasket() : ECommand(FindCommandSettings("EnterBasket")) {}

bool ECommandEnterBasket::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && !person.IsInBasket();
}

bool ECommandEnterBasket::CheckActorImpl(GameObject& unit)
{
    PersonObject person(unit);
    return !person.IsInBasket();
}

bool ECommandEnterBasket::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // The command object is reused between checks, so the flags of an earlier target are cleared
    // before any early return. Otherwise the execution could resolve the target as the wrong kind.
    mFromPerson = false;
    mFromVehicle = false;
    mFromHouse = false;
    PersonObject person(unit);
    if (!person.IsValid() || !target.IsValid())
        return false;
    EActor* targetActor = target.GetActorPointer();
    EPerson* self = person.GetPerson();

    EVehicle* ladderVehicle = nullptr;
    if (EVehicle* vehicle = EActor::AsVehicle(targetActor))
    {
        ladderVehicle = vehicle;
        mFromVehicle = true;
    }
    else if (EOpenHouse* house = EActor::AsOpenHouse(targetActor))
    {
        // A person who refers to this house cannot board by clicking it, but may still qualify by
        // clicking the ladder or the waiting person, if the house test at the end passes.
        if (self->GetHouseRef() == house->GetId())
            return false;
        ladderVehicle = DockingLadder(*house);
        mFromHouse = true;
    }
    else if (EPerson* waiting = EActor::AsPerson(targetActor))
    {
        const EOpenHouse* house = waiting->GetHouse();
        // Being inside a house is not enough: the person clicked must be the one the house itself
        // names as waiting.
        if (house == nullptr || WaitingPerson(*house) != waiting)
            return false;
        ladderVehicle = DockingLadder(*house);
        mFromPerson = true;
    }
    if (ladderVehicle == nullptr)
        return false;

    VehicleObject ladder(ladderVehicle);
    if (ladder.IsDeployed() == 0 || ladder.GetFunctionType() != kFunctionLadder ||
        ladder.IsBasketMoving() != 0 || !ladder.IsBasketEmpty())
        return false;
    const EOpenHouse* docked = DockedHouse(ladder);
    // The list and the occupant count are separate sources; either one showing somebody is
    // sufficient. A ladder docked at an empty house cannot be boarded.
    if (docked == nullptr || (!HasPersonsInList(*docked) && docked->GetOccupantCount() <= 0))
        return false;
    if (self->IsInVehicle())
        return false;
    const EOpenHouse* own = self->GetHouse();
    // The person may start outside, in a house with a narrow entrance, or in the docked house
    // itself. From another house without a narrow entrance boarding is refused, and the route
    // choice in ExecuteImpl relies on that.
    return own == nullptr || own->HasNarrowEntrance() || own == docked;
}

void ECommandEnterBasket::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    PersonObject person(unit);
    if (!person.IsValid())
        return;
    EPerson* self = person.GetPerson();
    unit.ClearActions();

    // A coupled hose goes back to its coupling first; the walks that follow
    // are ordinary walks.
    const int32_t hoseId = unit.GetHoseId();
    bool hoseHeldAside = false;
    if (unit.GetEquipment() == kEquipmentHose && hoseId > 0)
    {
        GameObject coupling = unit.GetHoseSource();
        if (coupling.IsValid())
        {
            unit.PushMoveToObject(kReplaceAll, &coupling, 0);
            unit.PushUseEquipment(kAppend, &coupling, childId, 1.0f);
        }
        // The id is cleared while the walks below are queued and put back at the end. Leaving
        // between the two without restoring it would cost the person the hose.
        self->SetFirehoseId(0);
        hoseHeldAside = true;
    }

    EActor* targetActor = target.GetActorPointer();
    EVehicle* ladderVehicle = nullptr;
    // The ladder is looked up again from the target, along the path the check noted. The docking
    // may yield no ladder, in which case nothing is queued for boarding.
    if (mFromVehicle)
        ladderVehicle = EActor::AsVehicle(targetActor);
    else if (mFromHouse)
        ladderVehicle = EActor::AsOpenHouse(targetActor) != nullptr
                            ? DockingLadder(*EActor::AsOpenHouse(targetActor))
                            : nullptr;
    else if (mFromPerson)
    {
        const EPerson* waiting = EActor::AsPerson(targetActor);
        const EOpenHouse* house = waiting != nullptr ? waiting->GetHouse() : nullptr;
        ladderVehicle = house != nullptr ? DockingLadder(*house) : nullptr;
    }
    VehicleObject ladder(ladderVehicle);
    if (ladder.IsValid())
    {
        EOpenHouse* docked = DockedHouse(ladder);
        const EOpenHouse* own = self->GetHouse();
        const bool narrow = own != nullptr && own->HasNarrowEntrance();
        // Read before any basket move is queued. The step below and the later house entry both
        // depend on this starting state, not on where the basket ends up.
        const bool raised = ladder.IsBasketRaised() != 0;

        const kit::Vector boarding =
            own == nullptr || narrow
                ? ladderVehicle->GetCommandTargetPosition(self, kKindBoardBasket, nullptr)
                : own->GetEntrancePosition(false);
        // 0 leaves the basket alone, 1 pushes it up and 2 pushes it down. Someone outside with the
        // basket raised gets 2, so it comes down to them; someone in a docked house without a
        // narrow entrance gets 1 while it is down and 0 once it is raised.
        int32_t step = 0;
        if (own == nullptr)
            step = raised ? 2 : 0;
        else if (narrow)
            step = raised ? 1 : 0;
        else
            step = raised ? 0 : 1;

        if (step == 0)
        {
            // Already in the docked house with the basket up, the person goes to the house's own
            // point of kind 22 instead of the entrance position.
            if (own != nullptr && !narrow && docked != nullptr)
                self->GoToObject(kAppend, docked, kKindDockedHouse, 0, 50, 200);
            else
                unit.PushMoveTo(kAppend, boarding, false);
        }
        else
        {
            // The basket move goes into the ladder's queue and replaces what was there, while the
            // walk and the boarding go into the person's queue.
            if (step == 1)
                ladder.PushBasketUp(kReplaceAll);
            else
                ladder.PushBasketDown(kReplaceAll, kNoExitPoint);
            unit.PushMoveTo(kAppend, boarding, false);
        }
        unit.PushEnterBasket(kAppend, &ladder);

        // With the basket down at the start, the person also goes on into the house. From outside
        // that gives: walk to the boarding point, enter the basket, enter the house, walk to the
        // waiting person, lift them if their life state is above 0, enter the basket again. With a
        // raised basket the plan ends at the first boarding.
        if (!raised && docked != nullptr)
        {
            GameObject dockedHandle(docked);
            unit.PushEnterHouse(kAppend, &dockedHandle);
            if (EPerson* waiting = WaitingPerson(*docked))
            {
                GameObject waitingHandle(waiting);
                unit.PushMoveToObject(kAppend, &waitingHandle, kKindRescuePerson);
                if (waiting->mLifeState > 0)
                    unit.PushLiftPerson(kAppend, &waitingHandle);
                else
                    unit.PushArrestPerson(kAppend, &waitingHandle, 0);
            }
            // Queued even when nobody is waiting, so the person does not stay behind in the house.
            unit.PushEnterBasket(kAppend, &ladder);
        }
    }
    if (hoseHeldAside && unit.IsValid())
        self->SetFirehoseId(hoseId);
}

// ---- "Save"

ECommandSave::ECommandSave() : ECommand(FindCommandSettings("Save")) {}

bool ECommandSave::CheckGroupVisibility(EGenericObject* unit)
{
    return EActor::AsVehicle(unit) != nullptr;
}

bool ECommandSave::CheckActor(EGenericObject* unit)
{
    const EVehicle* vehicle = EActor::AsVehicle(unit);
    if (vehicle == nullptr)
        return false;
    // Stored here and in CheckTarget(), and read by Execute(). It starts at 0, so an execution
    // without a preceding check does nothing.
    mFunctionType = vehicle->GetFunctionType();
    return mFunctionType == kFunctionLadder;
}

bool ECommandSave::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    const EVehicle* vehicle = EActor::AsVehicle(unit);
    if (vehicle == nullptr)
        return false;
    mFunctionType = vehicle->GetFunctionType();
    if (mFunctionType != kFunctionLadder || target == nullptr)
        return false;
    if (const EPerson* person = EActor::AsPerson(target))
    {
        const EOpenHouse* house = person->GetHouse();
        // A person counts as a target just while the house names them as waiting and they are
        // neither held nor hidden.
        return house != nullptr && WaitingPerson(*house) == person && !IsHeld(*person) && !person->IsHidden();
    }
    const EOpenHouse* house = EActor::AsOpenHouse(target);
    if (house == nullptr || house->HasNarrowEntrance())
        return false;
    // A waiting person who is held or hidden rules the house out, even if others are inside. With
    // nobody waiting, the occupant count or a free person in the list decides.
    if (const EPerson* waiting = WaitingPerson(*house))
        if (IsHeld(*waiting) || waiting->IsHidden())
            return false;
    if (house->GetOccupantCount() > 0)
        return true;
    return HoldsFreePerson(*house);
}

void ECommandSave::Execute(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    if (mFunctionType != kFunctionLadder || unit == nullptr || target == nullptr)
        return;
    EOpenHouse* house = EActor::AsOpenHouse(target);
    if (const EPerson* person = EActor::AsPerson(target))
        house = person->GetHouse();
    if (house == nullptr)
        return;
    VehicleObject ladder(EActor::AsVehicle(unit));
    const bool setUp = ladder.IsDeployed() != 0;
    const bool raised = ladder.IsBasketRaised() != 0;
    mApproachPoint = house->GetCommandTargetPosition(unit, kKindLadderParking, nullptr);

    if (static_cast<EActor*>(house) != unit || setUp || raised)
    {
        // the basket comes down and the supports go in before the drive
        int32_t mode = kReplaceAll;
        // The first step needed takes kReplaceAll and switches the mode for the rest. Raised and
        // set up: basket down (4), supports in (0), drive (0). Set up with the basket down:
        // supports in (4), drive (0). Neither: the drive itself replaces the queue.
        if (raised)
        {
            ladder.PushBasketDown(mode, kNoExitPoint);
            mode = kAppend;
        }
        if (setUp)
        {
            ladder.PushDeinstall(mode);
            mode = kAppend;
        }
        ladder.PushMoveTo(mode, mApproachPoint, false);
    }
    // Appended so that it starts from the approach point. It receives the house's id, also when a
    // person was clicked.
    unit->PushAction<EActionInstallAndSaveWithDLK>(kAppend, house->GetId());
}
