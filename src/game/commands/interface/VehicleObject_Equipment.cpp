// The vehicle handle's equipment operations: each reads the vehicle's
// function object by function type and leaves other types alone.
#include "game/commands/interface/VehicleObject.h"

#include "game/actions/EAction.h"
#include "game/map/EWaterJet.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/vehicles/EVFFireBoat.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVFSpotLight.h"
#include "game/vehicles/EVFTransEvac.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVFWheelLoader.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"

#include <cmath>

namespace
{
// Function types this file compares by number; the other types come from constants of their own
// classes, such as EVFCrane::kFunctionType. The boat transporter and the low loader are told apart
// by the number alone, because their readiness is asked of the vehicle and not of a function
// object.
constexpr int32_t kEquipmentHoseConnectors = 200;
constexpr int32_t kEquipmentSpotlight = 7;
constexpr int32_t kEquipmentDecontamination = 5;
constexpr int32_t kEquipmentBoatTransporter = 13;
constexpr int32_t kEquipmentLowLoader = 101;
// The cannons that carry a range of their own, and with the ladder's basket
// cannon those that the range test knows.
constexpr int32_t kEquipmentCannonTypes[] = {8, 10, 11};
// The cannon types plus the ladder's 6. IsInCannonRange first tests against this list and then
// picks the range in a branch per class, so a type added here also needs a branch there, or the
// answer for it stays false.
constexpr int32_t kEquipmentRangeTypes[] = {6, 8, 10, 11};
// The helicopters with a stretcher rope load to set down.
constexpr int32_t kEquipmentRopeLoadTypes[] = {22, 102};
// The command kind of extinguishing: where a cannon aims at a fire.
constexpr int32_t kExtinguishCommandKind = 28;
// The command kind of working at a hose connector.
constexpr int32_t kConnectorCommandKind = 37;
// What the cannon's shape values answer without a jet.
constexpr float kNoCannonValue = -1.0f;
// Compared with the vehicle's current action; GetHeliFollowTarget answers an empty handle unless
// the running action bears exactly this name.
constexpr const char* kHeliFollowAction = "EActionHeliFollow";
// The helicopters that land, and those with a landing test of their own.
constexpr int32_t kEquipmentLandingTypes[] = {16, 22, 102, 301};
// 301 is missing here on purpose of the reads: these three are read as EVFHelicopter, while
// IsLanded needs only the base function class. A vehicle of type 301 can therefore answer
// IsLanded, but gets the fallback value from the rope, searchlight and landing angle operations.
constexpr int32_t kEquipmentHelicopterTypes[] = {16, 22, 102};
// What the landing test answers without a helicopter.
constexpr float kNoLandingVector = -1.0f;
constexpr float kNoLandingFloats = 0.0f;

// N is deduced from the array, so a type list can grow without a change at the places that use it.
template <size_t N>
bool IsOneOf(int32_t type, const int32_t (&types)[N])
{
    for (int32_t candidate : types)
        if (candidate == type)
            return true;
    return false;
}

// The function object when the vehicle has that type and its object is of
// that class: a function object of another class under the number (a type
// changed where the factory had no class for it) is never read as this one.
template <typename T>
T* FunctionOf(const EVehicle* vehicle, int32_t type)
{
    // The type number and the class must both agree. The pointer that comes back is not const even
    // for a const vehicle, which is how const operations of the handle reach function objects they
    // can change.
    if (vehicle == nullptr || vehicle->GetFunctionType() != type)
        return nullptr;
    // A vehicle without a function object ends here as well: dynamic_cast of a null pointer gives
    // null.
    return dynamic_cast<T*>(vehicle->GetEquipment());
}

// The same for any of the types.
template <typename T, size_t N>
T* FunctionOfAny(const EVehicle* vehicle, const int32_t (&types)[N])
{
    if (vehicle == nullptr || !IsOneOf(vehicle->GetFunctionType(), types))
        return nullptr;
    // With the types {8, 10, 11}, a vehicle of type 22 is turned away before the cast, and one of
    // type 10 gets its object only when that is a T.
    return dynamic_cast<T*>(vehicle->GetEquipment());
}

// Height counts in full: from (0, 0, 0) to (3, 4, 12) the distance is 13, where the ground
// distance would be 5.
float Distance3(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The hose connector that carries the hose: the slot of the connector in
// use whose hose is this one; null when none does.
EGenericObject* ConnectorWithHose(const EVFHoseConnectors& connectors, int32_t hoseId)
{
    // Hose 0 stands for no hose. Without this test a person holding none would match a used
    // connector whose own hose identifier is 0.
    if (hoseId == 0)
        return nullptr;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
    {
        EGenericObject* connector = connectors.GetConnector(k);
        // The order matters: a slot may be empty, so the pointer is tested before the connector is
        // read. A connector that still has the hose's identifier but is not in use does not match.
        if (connector != nullptr && connectors.IsConnectorUsed(k) && connector->GetFirehoseId() == hoseId)
            return connector;
    }
    return nullptr;
}

// The generic object of a handle that is valid; null otherwise.
EGenericObject* ObjectOf(const GameObject* handle)
{
    // Folds a null handle and an invalid one into one null pointer, so callers need a single test.
    // IsValid is virtual, so a derived handle is asked by its own rule.
    return handle != nullptr && handle->IsValid() ? handle->GetGenericObject() : nullptr;
}

// Empty slots count neither as used nor as unused. With the slots used, empty, unused, used the
// result is 2.
int32_t UsedConnectors(const EVFHoseConnectors& connectors)
{
    int32_t used = 0;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        if (connectors.GetConnector(k) != nullptr && connectors.IsConnectorUsed(k))
            ++used;
    return used;
}
} // namespace

// A vehicle has one function type, so at most one of these branches applies and their order does
// not change the answer. A type without a branch falls through to 0.
uint8_t VehicleObject::IsDeployed() const
{
    if (!IsValid())
        return 0;
    if (const auto* crane = FunctionOf<EVFCrane>(mVehicle, EVFCrane::kFunctionType))
        return crane->mInstalled != 0 ? 1 : 0;
    if (const auto* ladder = FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType))
        return ladder->mInstalled != 0 ? 1 : 0;
    if (const auto* boat = FunctionOf<EVFFireBoat>(mVehicle, EVFFireBoat::kFunctionType))
        return boat->mReserved ? 1 : 0;
    if (const auto* loader = FunctionOf<EVFWheelLoader>(mVehicle, EVFWheelLoader::kFunctionType))
        return loader->mReserved ? 1 : 0;
    // Hose connectors have no deployed flag that is read here; the state follows from the count,
    // so it ends as soon as the last connector is no longer in use.
    if (const auto* connectors = FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors))
        return UsedConnectors(*connectors) > 0 ? 1 : 0;
    return 0;
}

uint8_t VehicleObject::IsBasketRaised() const
{
    // The validity test has to come before mVehicle is read. An invalid handle, another function
    // type and a function object of another class all become the same null pointer, so one test
    // below covers them; most getters in this file follow this pattern.
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr ? ladder->mBasketUp : 0;
}

uint8_t VehicleObject::IsBasketMoving() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr ? ladder->mBasketMoving : 0;
}

bool VehicleObject::IsBasketEmpty() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    // -1 is the identifier for nobody in the basket. False does not prove that someone is in it,
    // since a vehicle without a ladder answers false too.
    return ladder != nullptr && ladder->GetBasketPersonId() == -1;
}

uint8_t VehicleObject::IsLadderCannonInUse() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr ? ladder->mUsingCannon : 0;
}

int32_t VehicleObject::GetLadderTargetId() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    // -1 means both a ladder without a target and a vehicle that is no ladder; a caller who must
    // tell them apart has to ask the function type.
    return ladder != nullptr ? ladder->GetTargetId() : -1;
}

bool VehicleObject::SetAutoCannon(bool on)
{
    if (!IsValid())
        return false;
    // The function type is not tested here, the vehicle gets the switch in every valid case. True
    // therefore says only that the handle was valid, not that a cannon took the setting.
    mVehicle->SetAutoCannon(on);
    return true;
}

bool VehicleObject::IsInCannonRange(const GameObject* target) const
{
    EGenericObject* object = ObjectOf(target);
    // IsValid stands before the function type because the type is read through mVehicle, which may
    // be null in an invalid handle.
    if (!IsValid() || object == nullptr || !IsOneOf(mVehicle->GetFunctionType(), kEquipmentRangeTypes))
        return false;
    float range = 0.0f;
    // A cannon brings its own reach, the ladder uses a constant shared by all ladders. A listed
    // type whose function object is of neither class has no range and answers false.
    if (const auto* cannon = FunctionOfAny<EVFCannon>(mVehicle, kEquipmentCannonTypes))
        range = cannon->mReach;
    else if (FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) != nullptr)
        range = EVFTurntableLadder::kSearchRadius;
    else
        return false;
    // Measured from the vehicle's position, not from the nozzle or the basket.
    const kit::Vector& from = mVehicle->GetPosition();
    // Tests one fire: an actor that is not a fire object is out of range, whatever its distance.
    const auto inRange = [&](EActor* actor)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr)
            return false;
        // The aim point is worked out for this vehicle and the extinguish command, so it need not
        // be the fire's own position.
        const kit::Vector point = fire->GetTargetPosition(mVehicle, kExtinguishCommandKind, nullptr);
        // Strictly less: with a range of 40, a point exactly 40 away is out of range.
        return Distance3(from, point) < range;
    };
    // a vehicle only by the fire it carries itself
    if (object->GetType() == kActorVehicle)
        return inRange(object->GetOwnFireObject());
    // One fire in reach is enough: with a range of 40 and fires at 55 and 38 the answer is true.
    // An object without fires is never in range.
    for (EActor* fire : object->mFireObjects)
        if (inRange(fire))
            return true;
    return false;
}

int32_t VehicleObject::SetCannonIgnoreValue(int32_t value)
{
    if (!IsValid())
        return 0;
    // The type is returned whether or not a value was stored: a ladder answers 6 here and keeps
    // nothing. 0 comes back for an invalid handle.
    if (auto* cannon = FunctionOfAny<EVFCannon>(mVehicle, kEquipmentCannonTypes))
        cannon->mExcludedMark = value;
    return mVehicle->GetFunctionType();
}

int32_t VehicleObject::SetCannonValueA(float value)
{
    if (!IsValid())
        return 0;
    const auto* cannon = FunctionOfAny<EVFCannon>(mVehicle, kEquipmentCannonTypes);
    // SetWidths takes both values at once, so the present growth is handed back unchanged. Without
    // a jet the value is dropped and not kept for a later one, and the answer is still the
    // function type.
    if (EWaterJet* jet = cannon != nullptr ? cannon->GetWaterJet() : nullptr)
        jet->SetWidths(value, jet->GetWidthGrowth());
    return mVehicle->GetFunctionType();
}

float VehicleObject::GetCannonValueA() const
{
    const auto* cannon = IsValid() ? FunctionOfAny<EVFCannon>(mVehicle, kEquipmentCannonTypes) : nullptr;
    const EWaterJet* jet = cannon != nullptr ? cannon->GetWaterJet() : nullptr;
    // One fallback for three cases: invalid handle, no cannon of these types, and a cannon without
    // a jet.
    return jet != nullptr ? jet->GetStartWidth() : kNoCannonValue;
}

int32_t VehicleObject::SetCannonValueB(float value)
{
    if (!IsValid())
        return 0;
    const auto* cannon = FunctionOfAny<EVFCannon>(mVehicle, kEquipmentCannonTypes);
    // The counterpart of SetCannonValueA: here the start width is read back so that only the
    // growth changes.
    if (EWaterJet* jet = cannon != nullptr ? cannon->GetWaterJet() : nullptr)
        jet->SetWidths(jet->GetStartWidth(), value);
    return mVehicle->GetFunctionType();
}

float VehicleObject::GetCannonValueB() const
{
    const auto* cannon = IsValid() ? FunctionOfAny<EVFCannon>(mVehicle, kEquipmentCannonTypes) : nullptr;
    const EWaterJet* jet = cannon != nullptr ? cannon->GetWaterJet() : nullptr;
    return jet != nullptr ? jet->GetWidthGrowth() : kNoCannonValue;
}

bool VehicleObject::HasUnusedConnector() const
{
    const auto* connectors =
        IsValid() ? FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors) : nullptr;
    if (connectors == nullptr)
        return false;
    // Only a connector that is present can be unused, so false means either that all present ones
    // are in use or that there are none.
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        if (connectors->GetConnector(k) != nullptr && !connectors->IsConnectorUsed(k))
            return true;
    return false;
}

int32_t VehicleObject::CountUsedConnectors() const
{
    const auto* connectors =
        IsValid() ? FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors) : nullptr;
    // The same count that IsDeployed uses, so for this type the two agree: deployed exactly when
    // this is above 0.
    return connectors != nullptr ? UsedConnectors(*connectors) : 0;
}

bool VehicleObject::HasConnectorForHose(const GameObject* person) const
{
    const EGenericObject* holder = ObjectOf(person);
    const auto* connectors = IsValid() && holder != nullptr
                                 ? FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors)
                                 : nullptr;
    // The holder can be read without another test, because connectors is only set when the holder
    // was found. A person without a hose gets false from the helper.
    return connectors != nullptr && ConnectorWithHose(*connectors, holder->GetFirehoseId()) != nullptr;
}

bool VehicleObject::GetConnectorPositionForHose(const GameObject* person, kit::Vector& position) const
{
    const EGenericObject* holder = ObjectOf(person);
    const auto* connectors = IsValid() && holder != nullptr
                                 ? FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors)
                                 : nullptr;
    const EGenericObject* connector =
        connectors != nullptr ? ConnectorWithHose(*connectors, holder->GetFirehoseId()) : nullptr;
    if (connector == nullptr)
        return false;
    // Written only once a connector is found, which keeps the caller's position untouched on every
    // false answer. The place depends on the person who will work there.
    position = connector->GetCommandTargetPosition(holder, kConnectorCommandKind, nullptr);
    return true;
}

uint8_t VehicleObject::IsLanded() const
{
    if (!IsValid() || !IsOneOf(mVehicle->GetFunctionType(), kEquipmentLandingTypes))
        return 0;
    // Asked through the base class without a cast, so all four landing types share this path
    // whatever class their function object has.
    const EVehicleFunction* function = mVehicle->GetEquipment();
    return function != nullptr && function->IsLanded() ? 1 : 0;
}

float VehicleObject::GetLandingValue(const GameObject* target, const kit::Vector& position) const
{
    const auto* helicopter =
        IsValid() ? FunctionOfAny<EVFHelicopter>(mVehicle, kEquipmentHelicopterTypes) : nullptr;
    if (helicopter == nullptr)
        return kNoLandingVector;
    // A null or invalid target handle arrives as null, which means no target was given, and the
    // position decides.
    return helicopter->FindLandingAngle(ObjectOf(target), position);
}

float VehicleObject::GetLandingValue(const GameObject* target, float x, float y, float z) const
{
    // The test is repeated here because the vector form would answer -1.0 for other types. Once a
    // helicopter is certain, its answer passes through unchanged, including -1 for no fitting
    // angle.
    if (!IsValid() || FunctionOfAny<EVFHelicopter>(mVehicle, kEquipmentHelicopterTypes) == nullptr)
        return kNoLandingFloats;
    return GetLandingValue(target, kit::Vector(x, y, z));
}

uint8_t VehicleObject::HasRopeLoad() const
{
    const auto* helicopter =
        IsValid() ? FunctionOfAny<EVFHelicopter>(mVehicle, kEquipmentHelicopterTypes) : nullptr;
    return helicopter != nullptr && helicopter->HasRopePerson() ? 1 : 0;
}

uint8_t VehicleObject::IsSearchLightOn() const
{
    // The searchlight is asked of the vehicle itself, so the type number decides alone and no
    // function object is needed.
    if (!IsValid() || !IsOneOf(mVehicle->GetFunctionType(), kEquipmentHelicopterTypes))
        return 0;
    return mVehicle->IsSearchlightOn() ? 1 : 0;
}

bool VehicleObject::CanSetDownRopeLoad(const GameObject* target, const kit::Vector& position) const
{
    // The police helicopter (16) is not in this list: HasRopeLoad may answer 1 for it while this
    // stays false.
    const auto* helicopter =
        IsValid() ? FunctionOfAny<EVFHelicopter>(mVehicle, kEquipmentRopeLoadTypes) : nullptr;
    return helicopter != nullptr && helicopter->CanLetDownRopePersonAt(ObjectOf(target), position);
}

bool VehicleObject::CanSetDownRopeLoad(const GameObject* target, float x, float y, float z) const
{
    return CanSetDownRopeLoad(target, kit::Vector(x, y, z));
}

bool VehicleObject::CanLetDownEngineer(const GameObject* target, const kit::Vector& position) const
{
    // Needs the derived rescue class, not just EVFHelicopter, since only that one has the
    // engineer's test.
    const auto* helicopter =
        IsValid() ? FunctionOf<EVFRescueHelicopter>(mVehicle, EVFHelicopter::kTypeTechnicalRescue) : nullptr;
    return helicopter != nullptr && helicopter->CanLetDownEngineerAt(ObjectOf(target), position);
}

GameObject VehicleObject::GetHeliFollowTarget() const
{
    // The action's name is checked before its information is read, because object 0 is taken to be
    // the followed one only for this action.
    if (!IsValid() || mVehicle->GetFunctionType() != EVFHelicopter::kTypePolice ||
        !mVehicle->IsCurrentAction(kHeliFollowAction))
        return GameObject();
    const EAction* head = mVehicle->GetCurrentAction();
    const EScene* scene = EScene::GetInstance();
    if (head == nullptr || scene == nullptr)
        return GameObject();
    EActionInfo info;
    head->GetInfo(&info);
    // The action gives an identifier, not a pointer, so the object is looked up anew at each call;
    // when the scene does not find it, the handle is empty.
    EGenericObject* followed = scene->GetGenericObject(info.GetObjectId(0));
    return followed != nullptr ? GameObject(followed) : GameObject();
}

bool VehicleObject::IsTransEvacLoaded() const
{
    const auto* transport = IsValid() ? FunctionOf<EVFTransEvac>(mVehicle, EVFTransEvac::kType) : nullptr;
    return transport != nullptr && transport->CountPersons() > 0;
}

bool VehicleObject::LoadIntoTransEvac(const PersonObject* person)
{
    auto* transport = IsValid() ? FunctionOf<EVFTransEvac>(mVehicle, EVFTransEvac::kType) : nullptr;
    // The person's handle is tested before its pointer is passed on. False can thus mean a bad
    // handle or another vehicle type as well as a full transport.
    if (transport == nullptr || person == nullptr || !person->IsValid())
        return false;
    return transport->AddPerson(person->GetPerson());
}

uint8_t VehicleObject::IsCraneReady() const
{
    // only a crane is read as one
    const auto* crane = IsValid() ? FunctionOf<EVFCrane>(mVehicle, EVFCrane::kFunctionType) : nullptr;
    return crane != nullptr && crane->IsReadyToDrive() ? 1 : 0;
}

bool VehicleObject::GetCraneLiftPosition(const GameObject* target, kit::Vector& position) const
{
    EGenericObject* object = ObjectOf(target);
    auto* crane =
        IsValid() && object != nullptr ? FunctionOf<EVFCrane>(mVehicle, EVFCrane::kFunctionType) : nullptr;
    if (crane == nullptr)
        return false;
    // The copy is both the start of the search and the place for its result, so a failed search
    // cannot disturb the caller's position.
    kit::Vector stand = mVehicle->GetPosition();
    if (!crane->FindCranePosition(stand, object))
        return false;
    position = stand;
    return true;
}

bool VehicleObject::GetCraneLiftPosition(const GameObject* target, float* x, float* y, float* z) const
{
    kit::Vector position;
    // All three pointers are needed and are tested before the search; none is written unless a
    // place was found.
    if (x == nullptr || y == nullptr || z == nullptr || !GetCraneLiftPosition(target, position))
        return false;
    *x = position.x;
    *y = position.y;
    *z = position.z;
    return true;
}

bool VehicleObject::CanCraneDropAt(const kit::Vector& position) const
{
    const auto* crane = IsValid() ? FunctionOf<EVFCrane>(mVehicle, EVFCrane::kFunctionType) : nullptr;
    // Reach is tested first, so the placement check runs only for points the crane can get to from
    // the vehicle's present position.
    return crane != nullptr && crane->CanReachFrom(mVehicle->GetPosition(), position) &&
           crane->CheckLoadPlacement(position);
}

bool VehicleObject::CanCraneDropAt(float x, float y, float z) const
{
    return CanCraneDropAt(kit::Vector(x, y, z));
}

uint8_t VehicleObject::IsWheelLoaderReady() const
{
    const auto* loader =
        IsValid() ? FunctionOf<EVFWheelLoader>(mVehicle, EVFWheelLoader::kFunctionType) : nullptr;
    return loader != nullptr && loader->IsBucketUp() ? 1 : 0;
}

uint8_t VehicleObject::IsWheelLoaderBusy() const
{
    const auto* loader =
        IsValid() ? FunctionOf<EVFWheelLoader>(mVehicle, EVFWheelLoader::kFunctionType) : nullptr;
    return loader != nullptr && loader->IsBucketMoving() ? 1 : 0;
}

bool VehicleObject::CanWheelLoaderReach(const GameObject* object) const
{
    EGenericObject* other = ObjectOf(object);
    const auto* loader = IsValid() && other != nullptr
                             ? FunctionOf<EVFWheelLoader>(mVehicle, EVFWheelLoader::kFunctionType)
                             : nullptr;
    return loader != nullptr && loader->HasRoomAhead(other);
}

uint8_t VehicleObject::IsBoatTransporterReady() const
{
    // The boat transporter and the low loader share one readiness test on the vehicle; the type
    // number alone separates them. A lowered low loader (101) answers 0 here and 1 from
    // IsLowLoaderReady.
    if (!IsValid() || mVehicle->GetFunctionType() != kEquipmentBoatTransporter)
        return 0;
    return mVehicle->IsReadyToLoad() ? 1 : 0;
}

uint8_t VehicleObject::IsLowLoaderReady() const
{
    if (!IsValid() || mVehicle->GetFunctionType() != kEquipmentLowLoader)
        return 0;
    return mVehicle->IsReadyToLoad() ? 1 : 0;
}

uint8_t VehicleObject::IsBoatFlagSet() const
{
    const auto* boat = IsValid() ? FunctionOf<EVFBoat>(mVehicle, EVFBoat::kFunctionType) : nullptr;
    return boat != nullptr && boat->mInstalled ? 1 : 0;
}

uint8_t VehicleObject::IsDecontaminationActive() const
{
    const auto* unit =
        IsValid() ? FunctionOf<EVFDecontamination>(mVehicle, kEquipmentDecontamination) : nullptr;
    // The flag is passed on as stored and not narrowed to 0 or 1 as in IsBoatFlagSet.
    return unit != nullptr ? unit->mDeployed : 0;
}

uint8_t VehicleObject::IsSpotlightOn() const
{
    const auto* spotlight = IsValid() ? FunctionOf<EVFSpotLight>(mVehicle, kEquipmentSpotlight) : nullptr;
    return spotlight != nullptr ? spotlight->mLightOn : 0;
}

uint8_t VehicleObject::HasRifle() const
{
    const auto* car = IsValid() ? FunctionOf<EVFGetawayCar>(mVehicle, EVFGetawayCar::kFunctionType) : nullptr;
    return car != nullptr ? car->mArmed : 0;
}

bool VehicleObject::IsRifleOut() const
{
    const auto* car = IsValid() ? FunctionOf<EVFGetawayCar>(mVehicle, EVFGetawayCar::kFunctionType) : nullptr;
    // Every state but idle counts as out, so the answer is already true while the rifle is being
    // taken out and stays true until it is put back.
    return car != nullptr && car->mRifleState != EVFGetawayCar::kRifleIdle;
}

bool VehicleObject::AddRifle()
{
    auto* car = IsValid() ? FunctionOf<EVFGetawayCar>(mVehicle, EVFGetawayCar::kFunctionType) : nullptr;
    return car != nullptr && car->AddRifle();
}

void VehicleObject::TakeOutRifle(const GameObject* target, float strength)
{
    EGenericObject* object = ObjectOf(target);
    auto* car = IsValid() && object != nullptr
                    ? FunctionOf<EVFGetawayCar>(mVehicle, EVFGetawayCar::kFunctionType)
                    : nullptr;
    // Only the handles and the vehicle type are tested here; whether the rifle can be taken out is
    // up to the car. Nothing is reported back, but IsRifleOut shows the state afterwards.
    if (car != nullptr)
        car->TakeAim(object, strength);
}

bool VehicleObject::SetGetawayFlag(uint8_t flag)
{
    auto* car = IsValid() ? FunctionOf<EVFGetawayCar>(mVehicle, EVFGetawayCar::kFunctionType) : nullptr;
    if (car == nullptr)
        return false;
    // Stored as given, so GetGetawayFlag returns the same number. That getter also answers 0 for
    // other vehicles, while the result here tells whether the vehicle is such a car.
    car->mIncidentCar = flag;
    return true;
}

uint8_t VehicleObject::GetGetawayFlag() const
{
    const auto* car = IsValid() ? FunctionOf<EVFGetawayCar>(mVehicle, EVFGetawayCar::kFunctionType) : nullptr;
    return car != nullptr ? car->mIncidentCar : 0;
}

bool VehicleObject::CanCraneReachTop(const GameObject* target) const
{
    (void)target;
    return false;
}
