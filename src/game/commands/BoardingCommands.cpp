/*
 * Decides who may board, leave, load or unload vehicles and who may enter houses, and queues the
 * walk, the turn and the final action for it. Several target checks leave their findings in
 * members, such as the boarding point, the approach kind or the house to leave first, and the
 * execution reads them without testing again. An execution must therefore follow a successful
 * check of the same unit and target. Orders either clear the action list and append with mode 0,
 * or begin with one push in mode 4, which aborts what was queued, and append after it.
 */
#include "game/commands/BoardingCommands.h"

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionEmptyBoat.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionPutFollowerInCar.h"
#include "game/actions/EActionTurnTo.h"
#include "game/commands/AircraftCommands.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/ObjectList.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptAvailability.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/missions/EMission12.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTransporter.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActorTypes.h"

#include <initializer_list>

namespace
{

// MayBoard writes some of these as plain numbers: 6, 16 and 102 in its switch are the turntable
// ladder, the police helicopter and the technical helicopter. A changed value has to be changed
// there too.
constexpr int32_t kFunctionDecontamination = 5;
constexpr int32_t kFunctionTurntableLadder = 6;
constexpr int32_t kFunctionFireBoat = 12;
constexpr int32_t kFunctionPoliceHelicopter = 16;
constexpr int32_t kFunctionIntensiveCare = 20;
constexpr int32_t kFunctionRescueHelicopter = 22;
constexpr int32_t kFunctionAmbulance = 24;
constexpr int32_t kFunctionWheelLoader = 100;
constexpr int32_t kFunctionLowLoader = 101;
constexpr int32_t kFunctionTechnicalHelicopter = 102;

// Approach kinds of the vehicles' target positions.
constexpr int32_t kApproachBack = 4;
constexpr int32_t kApproachSide = 5;
constexpr int32_t kApproachSwim = 38;
constexpr int32_t kApproachLoad = 17;
constexpr int32_t kApproachDrop = 21;

constexpr int32_t kEquipmentHose = 256;
constexpr int32_t kEquipmentAxe = 512;
constexpr int32_t kMegaphoneEquipment = 0x4000;
constexpr uint32_t kFlagAccessible = 64;
constexpr uint32_t kFlagTransportable = 16;
constexpr uint32_t kFlagNotTransportable = 1;
// An entrance door in this state keeps out a person with an axe.
constexpr int32_t kDoorStateLocked = 4;

// Read from two sides: boarding needs more than this share of the full energy, while "LoadUp"
// takes a vehicle as a wreck at or below it.
constexpr float kEnergyShare = 0.1f;
constexpr float kEmptyCarWait = 0.05f;
constexpr float kHaltRadius = 250.0f;
constexpr int32_t kHaltTargets = 1;
constexpr float kUncoupleDuration = 1.0f;

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t v : values)
        if (v == value)
            return true;
    return false;
}

bool IsSelf(const GameObject& unit, const ObjectHandle& target)
{
    // Commands that act on the unit itself take the unit as their target; identifiers are
    // compared, and an invalid handle never matches.
    return unit.IsValid() && target.IsValid() && unit.GetId() == target.GetId();
}

// Contaminated with atomic or chemical matter: the kinds the
// decontamination vehicle takes.
bool IsContaminated(const PersonObject& person)
{
    return person.IsContaminatedWith(0) || person.IsContaminatedWith(1);
}

bool CarriesObjects(const GameObject& object)
{
    return object.IsValid() && !object.GetGenericObject()->GetContainedIds().empty();
}

bool IsTransporterLoaded(const VehicleObject& vehicle)
{
    const EVehicle* truck = vehicle.GetVehicle();
    const auto* transporter =
        truck != nullptr ? dynamic_cast<const EVFTransporter*>(truck->GetEquipment()) : nullptr;
    // The cast yields null for a vehicle function of another kind, so any vehicle that is no
    // transporter counts as not loaded.
    return transporter != nullptr && transporter->IsLoaded();
}

bool IsPulling(const GameObject& object)
{
    // The counterpart of PullsNothing in ArrestCommands.cpp; an invalid object pulls nothing.
    return object.IsValid() && object.GetGenericObject()->mPulledObjectId != -1;
}

int32_t ActingPlayer()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without a game the index falls back to 0.
    return game != nullptr ? game->GetActingPlayerIndex() : 0;
}

const EMission* CurrentMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

int32_t MissionCounter(const char* name)
{
    const EMission* mission = CurrentMission();
    // Without a mission every counter reads 0, so the actor checks of "UploadVehicle" and
    // "LoadUp", which need more than 0, fail.
    return mission != nullptr ? mission->GetCounter(name) : 0;
}

// The person's own rescue dog when it is at hand.
EPerson* PresentDog(const PersonObject& person)
{
    const EScene* scene = EScene::GetInstance();
    if (!person.IsValid() || scene == nullptr)
        return nullptr;
    // The link alone is not enough: the linked person must be found in the scene and be a rescue
    // dog, otherwise the handler is treated as having none.
    EPerson* dog = EActor::AsPerson(scene->GetGenericObject(person.GetPerson()->mLinkedPersonId));
    return dog != nullptr && dog->IsRescueDog() ? dog : nullptr;
}

// The person leads an arrested person (a dog handler's linked dog does not
// count).
bool LeadsArrested(const PersonObject& person)
{
    if (!person.IsLeadingPerson())
        return false;
    const PersonObject led = person.GetLedPerson();
    // A led person who cannot be resolved still counts as arrested. Callers that go on to use him
    // must test the handle themselves, as "PutInCar" does.
    return !led.IsValid() || !led.IsRescueDog();
}

void TurnTo(GameObject& unit, EGenericObject* target)
{
    // Appends the turn, so it has to be called after the walk was pushed; with an invalid unit or
    // no target it queues nothing.
    if (unit.IsValid() && target != nullptr)
        unit.GetGenericObject()->PushAction<EActionTurnTo>(0, target);
}

} // namespace

// ---- "EnterCar"

ECommandEnterCar::ECommandEnterCar() : ECommand(FindCommandSettings("EnterCar")) {}

bool ECommandEnterCar::CheckActorImpl(GameObject& unit)
{
    return script::HasTransportFor(&unit);
}

bool ECommandEnterCar::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(target);
    if (!unit.IsValid() || !vehicle.IsValid())
        return false;
    // Set as soon as both handles are valid and before the other rules, so it is refreshed even
    // when the check then refuses. With a boarding key held the priority is ten times as high.
    mClickPriority = IsBoardingKeyHeld() ? 2000 : 200;
    // With a maximum of 500 a vehicle at 60 can be boarded and one at 40 cannot. The comparison is
    // strict, so a vehicle without any energy is refused even if its maximum is 0.
    if (!(vehicle.GetEnergy() > kEnergyShare * vehicle.GetMaxEnergy()))
        return false;
    PersonObject person(unit);
    const int32_t type = vehicle.GetFunctionType();
    // in a network game only a contaminated person boards another player's
    // vehicle, and only the decontamination vehicle
    if (unit.GetOwner() != vehicle.GetOwner() &&
        (!person.IsValid() || type != kFunctionDecontamination || !IsContaminated(person)))
        return false;
    if (!person.IsValid() || person.GetVehicleId() != -1)
        return false;
    // While the ladder is out, its vehicle stays closed as long as the house it leans on holds
    // anybody, squad member or not. A ladder without a valid house does not block boarding.
    if (type == kFunctionTurntableLadder && vehicle.IsDeployed() != 0)
    {
        OpenHouseObject house(ObjectHandle(EScene::GetInstance() != nullptr
                                               ? EScene::GetInstance()->GetActor(vehicle.GetLadderTargetId())
                                               : nullptr));
        if (house.IsValid() && house.GetSquadOccupantCount() + house.GetOtherOccupantCount() > 0)
            return false;
    }
    return MayBoard(unit, target);
}

// Tests the room first, then landing and pulling, then what the vehicle's type demands of the
// person. For a fire boat it also stores how the crew reaches it, which ExecuteImpl relies on.
bool ECommandEnterCar::MayBoard(GameObject& unit, ObjectHandle& target)
{
    PersonObject person(unit);
    VehicleObject vehicle(target);
    const int32_t type = vehicle.GetFunctionType();
    const bool carries = person.IsCarryingPerson();
    const bool leads = LeadsArrested(person);
    const bool contaminated = IsContaminated(person);
    // Seats are for those who board as crew, transport places for those who are brought in or
    // treated. The two are counted apart.
    const int32_t seats = vehicle.GetFreeSeats();
    const int32_t places = vehicle.GetFreeTransportPlaces();

    // room
    if (type == kFunctionDecontamination)
    {
        // Needs some reason to board: a person brought along, contamination, or a free seat for
        // crew.
        if (!(carries || leads || contaminated || seats > 0))
            return false;
        // With no free seat and one place left, a contaminated person alone gets in, but one who
        // carries or leads somebody fails the next test, which asks for two places. An
        // uncontaminated person alone needs a seat and no place.
        if (!(carries || leads || !contaminated || places >= 1))
            return false;
        if (!((!carries && !leads) || places >= 2))
            return false;
    }
    else if (!(seats > 0 || leads || carries))
    {
        return false;
    }
    // Whoever brings somebody along passes the seat test above even with no seat free, so the
    // place for that person has to be asked for here.
    if ((carries || leads) && places <= 0)
        return false;
    if (unit.HasCommand("FlyTo") && vehicle.IsLanded() == 0)
        return false;
    // A pulled object cannot come along, so it has to be let go before boarding.
    if (IsPulling(unit))
        return false;

    bool allowed = false;
    switch (type)
    {
    case 3:
    case 102:
        allowed = unit.HasCommand("Repair");
        break;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 200:
        // Any one of the three commands is enough, so different trades share these vehicles.
        allowed = unit.HasCommand("Extinguish") || unit.HasCommand("GetShears") || unit.HasCommand("Dive");
        break;
    case kFunctionDecontamination:
        // The hose condition binds both groups, the contaminated as well as those who qualify by
        // their command.
        allowed = (unit.HasCommand("DriveAwayPerson") || contaminated) && person.CanEnterVehicleWithHose();
        break;
    case kFunctionFireBoat:
    {
        // the boat lies at a landing stage: its crew boards from the shore
        const EVehicleFunction* boat = vehicle.GetVehicle()->GetEquipment();
        const EWaitingPoint* stage = boat != nullptr ? boat->FindWaitingPoint() : nullptr;
        if (stage != nullptr)
        {
            // With a stage the boarding is settled at once from the shore, and the command asked
            // for below plays no part.
            mBoardingPoint = EActionEmptyBoat::AshorePoint(*stage);
            mSwim = false;
            return true;
        }
        // Written only for fire boats; ExecuteImpl reads it only for that type, so a value left
        // from another boat does no more than wait for the next check.
        mSwim = true;
        allowed = unit.HasCommand("Dive");
        break;
    }
    case 14:
    case 15:
    case 16:
    case 17:
    {
        // Types 14 and 16 take anyone who can aim or has one of these four commands, and type 15
        // needs one of the four. Type 17 takes those who arrest or negotiate, but nobody who can
        // fetch flash grenades.
        const bool police = unit.HasCommand("Arrest") || unit.HasCommand("GetFlashgrenade") ||
                            unit.HasCommand("Negotiate") || unit.HasCommand("ScoutHouse");
        if (type == 15)
            allowed = police;
        else if (type == 17)
            allowed = (unit.HasCommand("Arrest") || unit.HasCommand("Negotiate")) &&
                      !unit.HasCommand("GetFlashgrenade");
        else
            allowed = unit.HasCommand("Aim") || police;
        if (allowed && leads && places <= 0)
            allowed = false;
        break;
    }
    case kFunctionIntensiveCare:
        allowed = person.CanHeal() || person.IsParamedic();
        // A paramedic who carries a patient needs a seat for himself in addition to the transport
        // place that was tested above.
        if (allowed && person.IsParamedic() && carries && seats <= 0)
            allowed = false;
        break;
    case 21:
        allowed = unit.HasCommand("Heal") && seats > 0 && (unit.HasCommand("Heal") || person.IsParamedic());
        break;
    case kFunctionRescueHelicopter:
        allowed = seats > 0 && (unit.HasCommand("Heal") || person.IsParamedic());
        break;
    case 23:
        allowed = unit.HasCommand("SendDog") || unit.HasCommand("CallDog");
        break;
    case kFunctionAmbulance:
        // Here even somebody with the "Heal" command is refused unless he is a paramedic, unlike
        // in the rescue helicopter.
        allowed = seats > 0 && person.IsParamedic();
        break;
    default:
        // Every type not listed is closed to this command, among them the wheel loader and the low
        // loader.
        allowed = false;
        break;
    }
    if (!allowed)
        return false;
    // who carries or leads with an extinguisher's hands, or is contaminated,
    // goes to the decontamination vehicle only
    if (((unit.HasCommand("extinguish") && (carries || leads)) || contaminated) &&
        type != kFunctionDecontamination)
        return false;
    return true;
}

void ECommandEnterCar::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    PersonObject person(unit);
    VehicleObject vehicle(target);
    if (!person.IsValid() || !vehicle.IsValid())
        return;
    EGenericObject* self = unit.GetGenericObject();
    EGenericObject* car = vehicle.GetGenericObject();
    const int32_t type = vehicle.GetFunctionType();
    // All pushes below append to this emptied list. It happens ahead of the classification test,
    // so a unit that is told to classify first has stopped its earlier work as well.
    unit.ClearActions();

    const bool carries = person.IsCarryingPerson();
    const bool contaminated = IsContaminated(person);
    if (carries)
    {
        const PersonObject patient = person.GetCarriedPerson();
        // The three medical vehicles take only classified patients; the order ends here with a
        // message to the acting player and nothing queued.
        if (patient.IsValid() && patient.IsClassified() == 0 &&
            IsOneOf(type, {kFunctionIntensiveCare, kFunctionAmbulance, kFunctionRescueHelicopter}))
        {
            AddTickerMessageForPlayer(BLWString(u"ALLM_CLASSIFY_FIRST"), ActingPlayer());
            return;
        }
        // A patient who is not contaminated has no business in the decontamination vehicle, so he
        // is set down before the walk starts.
        if (type == kFunctionDecontamination && patient.IsValid() && !IsContaminated(patient))
            unit.PushUnloadPerson(0);
    }

    int32_t kind = kApproachBack;
    // True once the way to the vehicle is already queued; the walk further down is then left out,
    // while the turn and the boarding still follow.
    bool boarded = false;
    if (type == kFunctionIntensiveCare)
    {
        kind = kApproachBack;
    }
    else if (type == kFunctionTechnicalHelicopter)
    {
        kind = kApproachSide;
    }
    else if (type == kFunctionFireBoat)
    {
        if (mSwim)
        {
            kind = kApproachSwim;
        }
        else
        {
            // Uses the shore point stored by MayBoard when it found the landing stage.
            self->GoToGroundPoint(0, mBoardingPoint, false);
            boarded = true;
        }
    }
    else
    {
        const bool healer = person.IsParamedic() || unit.HasCommand("Heal");
        // Medical staff go to the side once the vehicle transports somebody or a paramedic is
        // found carrying; everyone else, and medical staff otherwise, goes to the back.
        kind = healer && (vehicle.GetNumTransported() > 0 || script::HasParamedicCarrying(&unit))
                   ? kApproachSide
                   : kApproachBack;
    }
    // Has to come after the choice by type, since it overrides it: a contaminated person always
    // enters the decontamination vehicle from the side.
    if (((unit.HasCommand("extinguish") && (carries || LeadsArrested(person))) || contaminated) &&
        type == kFunctionDecontamination)
        kind = kApproachSide;

    if (!boarded)
    {
        // Three ways lead to the vehicle: with the dog, with a coupled hose, or plainly. The dog
        // comes first, and his handler's route ignores the approach kind chosen above.
        EPerson* dog = unit.HasCommand("SendDog") ? PresentDog(person) : nullptr;
        if (dog != nullptr)
        {
            // the handler sends his dog in first, then goes round to the back
            GameObject carObject(car);
            unit.PushMoveToObject(0, &carObject, kApproachSide);
            TurnTo(unit, car);
            unit.PushPutInCar(0, &carObject);
            unit.PushMoveToObject(0, &carObject, kApproachBack);
        }
        else if (unit.GetEquipment() == kEquipmentHose && unit.GetHoseId() > 0)
        {
            // the coupled line is taken off its coupling first; the walk to
            // the vehicle is then an ordinary one, not a hose walk
            GameObject coupling = unit.GetHoseSource();
            // If the coupling is gone there is nothing to take the line off from, but the walk is
            // still pushed as an ordinary one.
            if (coupling.IsValid())
            {
                unit.PushMoveToObject(0, &coupling, 0);
                unit.PushUseEquipment(0, &coupling, childId, kUncoupleDuration);
            }
            // The person looks free of a hose only while the walk is pushed. The identifier is
            // restored right after, because the uncoupling is still waiting in the queue and the
            // line is in his hands until it has run.
            const int32_t hose = self->GetFirehoseId();
            self->SetFirehoseId(-1);
            self->GoToObject(0, car, kind, 0, 50, 200);
            self->SetFirehoseId(hose);
        }
        else
        {
            GameObject carObject(car);
            unit.PushMoveToObject(0, &carObject, kind);
        }
    }
    // Common to all ways of approach: he turns to the vehicle before he gets in.
    TurnTo(unit, car);
    GameObject carObject(car);
    unit.PushEnterCar(0, &carObject);
}

// ---- "EmptyCar"

ECommandEmptyCar::ECommandEmptyCar() : ECommand(FindCommandSettings("EmptyCar")) {}

namespace
{

bool MayEmpty(const VehicleObject& vehicle)
{
    if (!vehicle.IsValid())
        return false;
    // A vehicle that can fly has to be on the ground before anybody gets out.
    if (vehicle.HasCommand("FlyTo") && vehicle.IsLanded() == 0)
        return false;
    // Only passengers count. A vehicle that holds nobody but transported persons cannot be emptied
    // with this command.
    return vehicle.GetNumPassengers() > 0;
}

} // namespace

bool ECommandEmptyCar::CheckActorImpl(GameObject& unit)
{
    return MayEmpty(VehicleObject(unit));
}

bool ECommandEmptyCar::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    // The actor check does not ask whether the vehicle is destroyed, so that is tested here along
    // with the target being the vehicle itself.
    return IsSelf(unit, target) && vehicle.IsDestroyed() == 0 && MayEmpty(vehicle);
}

void ECommandEmptyCar::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return;
    // The short wait replaces what the vehicle was doing, so it stands while people get out.
    // Cooling and extinguishing are left running.
    if (!unit.IsCurrentAction("EActionCool") && !unit.IsCurrentAction("EActionExtinguish"))
        unit.PushWait(4, kEmptyCarWait);
    ObjectList<PersonObject> passengers = vehicle.GetPassengers();
    // Taken once, so each passenger is told the same total along with his own index: three
    // passengers get (3, 0), (3, 1) and (3, 2). A skipped one leaves a gap in the indices and
    // still counts in the total.
    const int32_t count = passengers.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        PersonObject* passenger = passengers.GetAt(i);
        // Those whose prototype has the "bark" command stay inside; they are not sent out by this
        // order.
        if (passenger != nullptr && passenger->IsValid() && !passenger->HasPrototypeCommand("bark"))
            passenger->PushLeaveCar(4, &vehicle, count, i);
    }
    // Transported persons remain in any other vehicle; the technical helicopter alone lets them
    // out as well.
    if (vehicle.GetFunctionType() != kFunctionTechnicalHelicopter)
        return;
    ObjectList<PersonObject> transported = vehicle.GetTransported();
    for (int32_t i = 0; i < transported.GetCount(); ++i)
    {
        PersonObject* person = transported.GetAt(i);
        // The pair -1, -1 marks them as having no position in the row of passengers.
        if (person != nullptr && person->IsValid() && !person->HasPrototypeCommand("bark"))
            person->PushLeaveCar(4, &vehicle, -1, -1);
    }
}

// ---- "EnterHouse"

ECommandEnterHouse::ECommandEnterHouse() : ECommand(FindCommandSettings("EnterHouse")) {}

bool ECommandEnterHouse::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    PersonObject person(unit);
    OpenHouseObject house(target);
    if (!person.IsValid() || !house.IsValid() || unit.GetHoseId() != 0)
        return false;
    // Out of a basket the rule is turned round: this way is for houses without a narrow entrance,
    // and the ladder must be raised at this very house. Doors and the accessible flag are not
    // asked for, as nobody walks through the entrance.
    if (person.GetVehicleId() != -1 && !house.HasNarrowEntrance() && person.IsInBasket() &&
        person.GetLadderTargetId() == house.GetId() && person.IsBasketRaisedAtVehicle())
    {
        mFromBasket = true;
        return true;
    }
    // Written on every check that gets this far, so an earlier basket case cannot steer an
    // execution that starts from the ground.
    mFromBasket = false;
    EOpenHouse* building = EActor::AsOpenHouse(target.GetActorPointer());
    if (building == nullptr || house.IsInsideShown() || !house.HasNarrowEntrance() ||
        !house.HasFlags(kFlagAccessible) || house.GetEntranceDoorId() == 0)
        return false;
    // Somebody in a vehicle who did not qualify for the basket way cannot enter from there.
    if (person.GetVehicleId() != -1)
        return false;
    const auto door = building->GetDoorStates().find(house.GetEntranceDoorId());
    // A door without a recorded state does not keep anybody out, and a locked one stops only a
    // person who holds an axe.
    if (door != building->GetDoorStates().end() && door->second.mState == kDoorStateLocked &&
        unit.GetEquipment() == kEquipmentAxe)
        return false;
    const int32_t current = person.GetCurrentHouseId();
    if (current == -1)
    {
        mLeaveFirst = false;
        // A person outdoors may go straight in unless he has the hose in hand.
        return unit.GetEquipment() != kEquipmentHose;
    }
    if (person.HasNarrowHouseEntrance())
    {
        OpenHouseObject inside(ObjectHandle(EScene::GetInstance()->GetActor(current)));
        // From inside another house he can come only if that house has a narrow entrance and a
        // door to leave by. Both facts are stored so that the execution can lead him out first.
        if (inside.IsValid() && inside.GetEntranceDoorId() != 0)
        {
            mLeaveFirst = true;
            mHouseToLeave = current;
            mExitPoint = person.GetHouseEntrancePosition(false);
            return unit.GetEquipment() != kEquipmentHose;
        }
    }
    return false;
}

void ECommandEnterHouse::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    OpenHouseObject house(target);
    if (!unit.IsValid() || !house.IsValid())
        return;
    EGenericObject* self = unit.GetGenericObject();
    GameObject houseObject(target);
    if (mFromBasket)
    {
        // The basket is already at the house, so neither a walk nor a turn is queued.
        unit.PushEnterHouse(4, &houseObject);
        return;
    }
    kit::Vector inside;
    kit::Vector outside;
    // With true the call gives the point in front of the entrance, with false the one behind it.
    house.GetEntrancePosition(true, &outside.x, &outside.y, &outside.z);
    house.GetEntrancePosition(false, &inside.x, &inside.y, &inside.z);
    // The first push must clear the old actions and later ones must not. When a house has to be
    // left first, that walk takes mode 4 and this drops to 0; otherwise the walk to the entrance
    // would wipe the leaving steps.
    int32_t mode = 4;
    if (mLeaveFirst)
    {
        self->GoToPosition(4, nullptr, mExitPoint, true);
        const EScene* scene = EScene::GetInstance();
        // Only the identifier was stored by the check, so the house is looked up again for the
        // order.
        GameObject current(scene != nullptr ? scene->GetGenericObject(mHouseToLeave) : nullptr);
        unit.PushLeaveHouse(0, &current);
        mode = 0;
    }
    self->GoToPosition(mode, nullptr, outside, true);
    // He turns from the outer point towards the inner one, so that he faces the entrance when he
    // goes in.
    unit.PushTurnTo(0, inside, 0.0f);
    unit.PushEnterHouse(0, &houseObject);
}

// ---- "M12EnterRoom"

ECommandM12EnterRoom::ECommandM12EnterRoom() : ECommand(FindCommandSettings("M12EnterRoom")) {}

namespace
{

const EMission12* Mission12()
{
    const EMission* mission = CurrentMission();
    // The number is compared before the cast, so the class alone does not make a mission count as
    // this one.
    if (mission == nullptr || mission->GetMissionNumber() != EMission12::kMissionNumber)
        return nullptr;
    return dynamic_cast<const EMission12*>(mission);
}

} // namespace

bool ECommandM12EnterRoom::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    // No selected unit ever makes this command visible for a group.
    return false;
}

bool ECommandM12EnterRoom::CheckActor(EGenericObject* unit)
{
    return EActor::AsPerson(unit) != nullptr;
}

bool ECommandM12EnterRoom::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    // A person with a hose line is refused, and the target has to be a plain object; whether it is
    // one of the rooms is for the mission to say.
    if (EActor::AsPerson(unit) == nullptr || unit->GetFirehoseId() > 0 || target == nullptr ||
        target->GetType() != kActorObject)
        return false;
    const EMission12* mission = Mission12();
    return mission != nullptr && mission->IsRoom(EActor::AsGenericObject(target));
}

void ECommandM12EnterRoom::Execute(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    const EMission12* mission = Mission12();
    if (unit == nullptr || target == nullptr || target->GetType() != kActorObject || mission == nullptr)
        return;
    // Entering consists of a walk to the point the mission gives for this room; no house is
    // entered and no further action is queued.
    unit->GoToGroundPoint(4, mission->GetRoomEntryPoint(EActor::AsGenericObject(target)), false);
}

// ---- "PutInCar"

ECommandPutInCar::ECommandPutInCar() : ECommand(FindCommandSettings("PutInCar")) {}

namespace
{

// A person whom the civilians round him follow: he made himself their leader
// with the megaphone.
bool IsOwnCatchLeader(GameObject& unit)
{
    const EPerson* person = EActor::AsPerson(unit.GetGenericObject());
    // "UncatchPerson" ends this state by setting the follow target to -1.
    return person != nullptr && person->GetFollowTarget() == person->GetId();
}

} // namespace

bool ECommandPutInCar::CheckActorImpl(GameObject& unit)
{
    PersonObject person(unit);
    // One of three reasons is enough: followers gathered by megaphone, an arrested person, or a
    // carried one. Which vehicle suits which is left to the target check.
    return person.IsValid() && (IsOwnCatchLeader(unit) || LeadsArrested(person) || person.IsCarryingPerson());
}

bool ECommandPutInCar::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    PersonObject person(unit);
    VehicleObject vehicle(target);
    if (!person.IsValid() || !vehicle.IsValid() || vehicle.GetFunctionType() == 0 ||
        vehicle.GetFreeTransportPlaces() <= 0 || vehicle.IsDestroyed() != 0)
        return false;
    // Contaminated persons are turned away here; their way into a vehicle is "EnterCar" with the
    // decontamination vehicle.
    if (person.GetVehicleId() != -1 || IsContaminated(person))
        return false;
    const PersonObject led = person.GetLedPerson();
    const bool leads = LeadsArrested(person);
    if (leads && led.IsValid() && IsContaminated(led))
        return false;
    const bool police = person.CanUseRoadBlock() || person.CanGetFlashgrenade();
    const int32_t type = vehicle.GetFunctionType();
    bool any = false;
    bool back = false;
    // Each row below names one pairing of load and vehicle with its approach kind. At least one
    // must apply, and a back approach would win over a side one, although no type appears with
    // both kinds as the rows stand.
    auto row = [&](bool applies, int32_t kind)
    {
        if (!applies)
            return;
        any = true;
        back = back || kind == kApproachBack;
    };
    row(person.IsCarryingPerson() && type == kFunctionIntensiveCare, kApproachBack);
    row(leads && police && (type == 14 || type == 15), kApproachBack);
    // Besides the right load, the police helicopter must be on the ground; the other rows ask for
    // no landing.
    row(leads && police && type == kFunctionPoliceHelicopter && vehicle.IsLanded() != 0, kApproachSide);
    row(leads && police && (type == 17 || type == 300), kApproachSide);
    row((person.IsCarryingPerson() || leads) && type == 400, kApproachBack);
    // Stored even when it is false, so that the execution does not call followers over for a
    // person who merely leads or carries somebody.
    mLoadsFollowers = type == 300 && unit.GetEquipment() == kMegaphoneEquipment && IsOwnCatchLeader(unit);
    row(mLoadsFollowers, kApproachSide);
    if (!any)
        return false;
    // Examples: a carried patient for the intensive care vehicle gives the back, an arrested
    // person led by police to type 17 gives the side.
    mApproachKind = back ? kApproachBack : kApproachSide;
    return true;
}

void ECommandPutInCar::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    PersonObject person(unit);
    VehicleObject vehicle(target);
    if (!person.IsValid() || !vehicle.IsValid())
        return;
    const PersonObject patient = person.GetCarriedPerson();
    // The same demand as in "EnterCar", but tested before anything is pushed, so the unit goes on
    // with what it was doing.
    if (person.IsCarryingPerson() && patient.IsValid() && patient.IsClassified() == 0 &&
        IsOneOf(vehicle.GetFunctionType(),
                {kFunctionIntensiveCare, kFunctionAmbulance, kFunctionRescueHelicopter}))
    {
        AddTickerMessageForPlayer(BLWString(u"ALLM_CLASSIFY_FIRST"), ActingPlayer());
        return;
    }
    EGenericObject* car = vehicle.GetGenericObject();
    // The point is worked out once, while the order is given, for the approach kind the check has
    // chosen.
    const kit::Vector approach =
        car->GetCommandTargetPosition(unit.GetGenericObject(), mApproachKind, nullptr);
    unit.GetGenericObject()->GoToPosition(4, car, approach, false);
    TurnTo(unit, car);
    if (mLoadsFollowers)
    {
        // the followers are called over and taken in one by one
        unit.GetGenericObject()->PushAction<EActionPutFollowerInCar>(0, car);
        return;
    }
    GameObject carObject(car);
    unit.PushPutInCar(0, &carObject);
}

// ---- Unloading

ECommandUnload::ECommandUnload() : ECommand(FindCommandSettings("Unload")) {}

namespace
{

// Loaded, and every load fits at its drop point turned half round.
bool EveryLoadFits(const GameObject& unit)
{
    VehicleObject vehicle(unit);
    const EScene* scene = EScene::GetInstance();
    if (!vehicle.IsValid() || scene == nullptr)
        return false;
    EGenericObject* car = vehicle.GetGenericObject();
    // A copy of the list, so adding the carried person to it does not change what the vehicle
    // contains.
    std::vector<int32_t> loads = car->GetContainedIds();
    if (car->mCarriedPersonId != -1)
        loads.push_back(car->mCarriedPersonId);
    // An empty vehicle has nothing to unload, so it does not count as fitting.
    if (loads.empty())
        return false;
    for (int32_t id : loads)
    {
        EGenericObject* load = scene->GetGenericObject(id);
        // One load that cannot be found refuses the whole order, just as one that does not fit
        // does.
        if (load == nullptr)
            return false;
        GameObject loadObject(load);
        // Each load has its own drop point and is tried there on its own, not together with the
        // others.
        const kit::Vector drop = car->GetCommandTargetPosition(load, kApproachDrop, nullptr);
        if (!vehicle.CanPlaceTurnedAround(&loadObject, drop))
            return false;
    }
    return true;
}

} // namespace

bool ECommandUnload::CheckActorImpl(GameObject& unit)
{
    return EveryLoadFits(unit);
}

bool ECommandUnload::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Tested again at the target, since the ground that was free for the actor check may be taken
    // by now.
    return IsSelf(unit, target) && EveryLoadFits(unit);
}

void ECommandUnload::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushUnload(4, -1);
}

ECommandUnloadPerson::ECommandUnloadPerson() : ECommand(FindCommandSettings("UnloadPerson")) {}

bool ECommandUnloadPerson::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && person.IsCarryingPerson();
}

bool ECommandUnloadPerson::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    PersonObject person(unit);
    if (!person.IsValid())
        return false;
    const PersonObject carried = person.GetCarriedPerson();
    // He must be idle, so nobody is set down in the middle of another order, and not in a vehicle.
    if (!carried.IsValid() || person.GetVehicleId() != -1 || !unit.IsIdle())
        return false;
    // The order can be given on the bearer or on the person he carries.
    return IsSelf(unit, target) || (target.IsValid() && target.GetId() == carried.GetId());
}

void ECommandUnloadPerson::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushUnloadPerson(4);
}

ECommandUnloadVehicle::ECommandUnloadVehicle() : ECommand(FindCommandSettings("UnloadVehicle")) {}

bool ECommandUnloadVehicle::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.GetFunctionType() == kFunctionLowLoader &&
           IsTransporterLoaded(vehicle);
}

bool ECommandUnloadVehicle::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // The visibility rule is used as the target rule as well, so a change there changes both.
    return IsSelf(unit, target) && CheckGroupVisibilityImpl(unit);
}

void ECommandUnloadVehicle::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushUnload(4, -1);
}

// ---- Loading

ECommandUploadVehicle::ECommandUploadVehicle() : ECommand(FindCommandSettings("UploadVehicle")) {}

bool ECommandUploadVehicle::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return false;
    const int32_t type = vehicle.GetFunctionType();
    // A wheel loader shows the command at any time, a low loader only while nothing is on it.
    return (type == kFunctionLowLoader && !IsTransporterLoaded(vehicle)) || type == kFunctionWheelLoader;
}

bool ECommandUploadVehicle::CheckActorImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return false;
    // Each of the two vehicles asks its own mission counter, and the command is open only while
    // that counter is above 0.
    switch (vehicle.GetFunctionType())
    {
    case kFunctionLowLoader:
        return MissionCounter("Empty FGRR_RL") > 0;
    case kFunctionWheelLoader:
        return MissionCounter("Empty FGRR_TRL") > 0;
    default:
        return false;
    }
}

bool ECommandUploadVehicle::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject self(unit);
    VehicleObject other(target);
    if (!self.IsValid() || !other.IsValid() || self.GetId() == other.GetId())
        return false;
    const bool selfIsLow = self.GetFunctionType() == kFunctionLowLoader;
    // Either vehicle can be ordered, so the pair is sorted by role first. Two low loaders fail
    // below because one would have to be the wheel loader, and two wheel loaders fail for the
    // reverse reason.
    VehicleObject& low = selfIsLow ? self : other;
    VehicleObject& wheel = selfIsLow ? other : self;
    if (low.GetFunctionType() != kFunctionLowLoader || wheel.GetFunctionType() != kFunctionWheelLoader)
        return false;
    if (low.IsDestroyed() != 0 || wheel.IsDestroyed() != 0)
        return false;
    // A low loader can be occupied in two ways, by a vehicle on its transporter or by contained
    // objects, and either one refuses a new load.
    if (IsTransporterLoaded(low) || CarriesObjects(low))
        return false;
    // Nobody may be left in the wheel loader, neither as passenger nor transported, before it goes
    // onto the other vehicle.
    return wheel.GetNumPassengers() == 0 && wheel.GetNumTransported() == 0;
}

void ECommandUploadVehicle::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject self(unit);
    VehicleObject other(target);
    if (!self.IsValid() || !other.IsValid())
        return;
    // The roles are sorted once more as in the check, because the order may have been given to
    // either vehicle.
    const bool selfIsLow = self.GetFunctionType() == kFunctionLowLoader;
    VehicleObject& low = selfIsLow ? self : other;
    VehicleObject& wheel = selfIsLow ? other : self;
    mWheelLoaderId = wheel.GetId();
    // the wheel loader ordered: a low loader on its way stops to be loaded
    if (!selfIsLow && low.GetSpeed() > 0.0f)
        low.ClearActions();
    kit::Vector position;
    low.GetPosition(position);
    kit::Vector axis;
    low.GetDirectionVector(axis);
    // The loading point lies behind the low loader by both radii together, so the two do not
    // overlap. With the low loader at (100, 0, 0), a direction of (1, 0, 0) and radii of 6 and 4
    // the point is (90, 0, 0).
    const float back = low.GetRadius2D() + wheel.GetRadius2D();
    const kit::Vector loading(position.x - axis.x * back, position.y - axis.y * back,
                              position.z - axis.z * back);
    // The steps go to the wheel loader in either case, even when the low loader was the unit
    // ordered.
    wheel.GetGenericObject()->GoToPosition(4, nullptr, loading, false);
    wheel.PushLoadUp(0, &low);
}

ECommandLoadUp::ECommandLoadUp() : ECommand(FindCommandSettings("LoadUp")) {}

bool ECommandLoadUp::CheckActorImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    // The vehicle must be free in both respects, and the mission must still count something to
    // transport.
    return vehicle.IsValid() && !IsTransporterLoaded(vehicle) && !CarriesObjects(vehicle) &&
           MissionCounter("Transportable Objects") > 0;
}

bool ECommandLoadUp::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    GameObject object(target);
    if (!vehicle.IsValid() || !object.IsValid() || vehicle.GetId() == object.GetId() ||
        CarriesObjects(vehicle))
        return false;
    // Flags of 16 pass, 17 is refused because bit 1 overrides the permission, and 0 lacks the
    // permission. Anything burning has to be put out first.
    if (!object.HasFlags(kFlagTransportable) || object.HasFlags(kFlagNotTransportable) || object.IsBurning())
        return false;
    VehicleObject wreck(target);
    // An object that is no vehicle needs no further test; what follows asks whether a vehicle is
    // enough of a wreck.
    if (!wreck.IsValid())
        return true;
    if (wreck.IsDestroyed() != 0 || wreck.IsLightsOff() != 0)
        return true;
    // A vehicle neither destroyed nor with its lights off may still go if its energy is down to a
    // tenth, say 40 out of 500, and no car fire is active.
    return wreck.GetEnergy() <= kEnergyShare * wreck.GetMaxEnergy() &&
           wreck.GetVehicle()->mCarFireActive == 0;
}

void ECommandLoadUp::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject object(target);
    if (!unit.IsValid() || !object.IsValid())
        return;
    // The walk replaces earlier orders; the loading is appended so that it starts after the
    // vehicle has reached the object.
    unit.GetGenericObject()->GoToObject(4, object.GetGenericObject(), kApproachLoad, 0, 50, 200);
    unit.PushLoadUp(0, &object);
}

// ---- "HaltVehicle"

ECommandHaltVehicle::ECommandHaltVehicle() : ECommand(FindCommandSettings("HaltVehicle")) {}

namespace
{

bool MayGiveHaltSignal(const GameObject& unit)
{
    PersonObject person(unit);
    // Both hands must be free and he must stand on the ground; a linked rescue dog is no obstacle,
    // because LeadsArrested leaves it out.
    return person.IsValid() && !unit.HasEquipment() && !LeadsArrested(person) && !person.IsCarryingPerson() &&
           person.GetVehicleId() == -1;
}

} // namespace

bool ECommandHaltVehicle::CheckActorImpl(GameObject& unit)
{
    return MayGiveHaltSignal(unit);
}

bool ECommandHaltVehicle::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // The signal is given on the unit itself, not on the vehicle that is to stop.
    return IsSelf(unit, target) && MayGiveHaltSignal(unit);
}

void ECommandHaltVehicle::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushHalt(4, kHaltRadius, kHaltTargets);
}
