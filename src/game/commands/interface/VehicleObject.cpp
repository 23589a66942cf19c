/*
 * Lets commands work on a vehicle through a handle that keeps the actor a second time as an
 * EVehicle. Most operations are guarded forwards: IsValid is asked, then the vehicle or one of its
 * fields answers. Passengers and transported persons come back as lists through one helper that
 * turns stored identifiers into handles. The waiting-point searches go through the scene's grid
 * and answer an identifier, or -1 for nothing found, together with a spot derived from the point.
 * The overloads taking float pointers wrap the ones taking vectors.
 */
#include "game/commands/interface/VehicleObject.h"

#include "game/map/EWaitingPoint.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EFireObject.h"
#include "game/world/SceneGrid.h"

#include <algorithm>

namespace
{
// The smallest divisor of the defect timer.
constexpr float kMinDefectTimerScale = 0.01f;
// The waiting-point kinds the searches choose between.
constexpr int32_t kWaitingKindA = EWaitingPoint::kTfmbLandingStage; // 6
constexpr int32_t kWaitingKindB = EWaitingPoint::kFmbLandingStage;  // 7

EVehicle* AsVehicle(EActor* actor)
{
    // The type is compared before the cast, because static_cast itself checks nothing at run time.
    return actor != nullptr && actor->GetType() == kActorVehicle ? static_cast<EVehicle*>(actor) : nullptr;
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

kit::Vector SpotOf(const EWaitingPoint& point, float factor)
{
    // The spot lies along the point's direction, at a share of its radius: factor 0 gives the
    // centre, and with a direction of length 1, radius 200 and factor 0.5 it is 100 away.
    return point.GetPosition() + point.GetDirection() * (point.GetRadius() * factor);
}

float Distance(const kit::Vector& a, const kit::Vector& b)
{
    return (a - b).Length();
}

// One handle per identifier of the list, each on the scene's person of that
// identifier (an empty handle when the scene has none); free entries (0)
// are left out.
ObjectList<PersonObject> PersonsOf(const std::vector<int32_t>& ids)
{
    const EScene* scene = EScene::GetInstance();
    // The first pass counts the taken entries so that the list is sized once. Identifiers 12, 0, 7
    // give a count of 2.
    int32_t count = 0;
    for (int32_t id : ids)
        count += id != 0 ? 1 : 0;
    ObjectList<PersonObject> list;
    list.Allocate(count);
    int32_t slot = 0;
    for (int32_t id : ids)
    {
        if (id == 0)
            continue;
        EPerson* person = scene != nullptr ? scene->GetPerson(id) : nullptr;
        // The slot advances apart from the walk, so free entries leave no gaps. A person the scene
        // does not know still takes a slot, which keeps the filled slots equal to the count.
        list.SetAt(slot++, person != nullptr ? new PersonObject(person) : new PersonObject());
    }
    return list;
}
} // namespace

VehicleObject::VehicleObject(EVehicle* vehicle) : GameObject(vehicle), mVehicle(vehicle) {}

VehicleObject::VehicleObject(const GameObject& other) : GameObject(other)
{
    // An invalid source leaves mVehicle null, and this handle then fails IsValid too.
    if (other.IsValid())
        mVehicle = AsVehicle(other.GetGenericObject());
}

VehicleObject::VehicleObject(const ObjectHandle& other) : GameObject(other)
{
    // The base constructor has already run, so mObject holds what it made of the other handle.
    // Null or an object of another type gives a null mVehicle.
    mVehicle = AsVehicle(mObject);
}

void VehicleObject::SetVehicle(EActor* actor)
{
    // The base handle is not touched, and IsValid still asks it as well as this pointer.
    mVehicle = AsVehicle(actor);
}

bool VehicleObject::IsValid() const
{
    // The order matters: the base test and the null test come before the type is read through the
    // pointer.
    return GameObject::IsValid() && mVehicle != nullptr && mVehicle->GetType() == kActorVehicle;
}

// ---- state

void VehicleObject::SetDefect(bool defect)
{
    if (IsValid())
        mVehicle->SetDefect(defect);
}

uint8_t VehicleObject::IsDefect() const
{
    return IsValid() ? mVehicle->mDefect : 0;
}

bool VehicleObject::ApplyDamage(float amount)
{
    if (!IsValid())
        return false;
    // The result tells that the handle was valid, not what the damage did to the vehicle.
    mVehicle->ApplyDamage(amount);
    return true;
}

float VehicleObject::GetEnergy() const
{
    return IsValid() ? mVehicle->mEnergy : 0.0f;
}

void VehicleObject::SetEnergy(float value)
{
    if (IsValid())
        mVehicle->mEnergy = value;
}

float VehicleObject::GetMaxEnergy() const
{
    return IsValid() ? mVehicle->mMaxEnergy : 0.0f;
}

void VehicleObject::SetMaxEnergy(float value)
{
    if (IsValid())
        mVehicle->mMaxEnergy = value;
}

void VehicleObject::BecomeWreck()
{
    if (IsValid())
        mVehicle->BecomeWreck();
}

uint8_t VehicleObject::IsDestroyed() const
{
    return IsValid() ? mVehicle->mDestroyed : 0;
}

bool VehicleObject::IsCivil() const
{
    // An invalid handle counts as civil, so a caller looking for squad vehicles passes over it.
    return IsValid() ? mVehicle->IsCivilVehicle() : true;
}

void VehicleObject::SetLightsOff(bool off)
{
    if (IsValid())
        mVehicle->SetLightsOff(off);
}

uint8_t VehicleObject::IsLightsOff() const
{
    return IsValid() ? mVehicle->mLightsOff : 0;
}

void VehicleObject::SetFunctionType(int32_t type)
{
    if (IsValid())
        mVehicle->SetFunctionType(type);
}

int32_t VehicleObject::GetFunctionType() const
{
    return IsValid() ? mVehicle->GetFunctionType() : 0;
}

void VehicleObject::SetDefectTimerScale(float scale)
{
    if (IsValid())
        mVehicle->mSmoke = std::max(scale, kMinDefectTimerScale);
}

void VehicleObject::SetSirenSound(const char* name)
{
    if (!IsValid())
        return;
    // A null name clears the sound file instead of reaching the format call.
    mVehicle->mSirenSoundFile = name != nullptr ? BLWString::Formatted(u"%S", name) : BLWString(u"");
}

BLString VehicleObject::GetPathName() const
{
    return IsValid() ? mVehicle->mStandardPath.ToNarrow() : BLString("");
}

int32_t VehicleObject::GetCoupledCount() const
{
    return IsValid() ? mVehicle->GetNumWagons() : 0;
}

bool VehicleObject::Couple(const GameObject* object)
{
    // Both handles have to be valid before the object is fetched from the second. Whether that
    // object can be coupled is left to the vehicle, whose answer is passed back.
    if (!IsValid() || object == nullptr || !object->IsValid())
        return false;
    return mVehicle->CoupleWagon(object->GetGenericObject());
}

bool VehicleObject::Uncouple(const GameObject* object)
{
    if (!IsValid() || object == nullptr || !object->IsValid())
        return false;
    return mVehicle->UncoupleWagon(object->GetGenericObject());
}

FireObject VehicleObject::GetOwnFireObject() const
{
    if (!IsValid())
        return FireObject();
    return FireObject(mVehicle->GetOwnFireObject());
}

// ---- seats and transport places

bool VehicleObject::SetNumSeats(int32_t count, bool clear)
{
    if (!IsValid())
        return false;
    mVehicle->SetNumSeats(count, clear);
    // True means that the call reached a vehicle; the outcome of the change itself is not
    // reported.
    return true;
}

int32_t VehicleObject::GetNumPassengers() const
{
    return IsValid() ? mVehicle->GetNumPassengers() : 0;
}

int32_t VehicleObject::GetFreeSeats() const
{
    return IsValid() ? mVehicle->GetNumFreeSeats() : 0;
}

bool VehicleObject::AddPassenger(const PersonObject* person)
{
    if (!IsValid() || person == nullptr || !person->IsValid())
        return false;
    return mVehicle->AddPassenger(person->GetPerson());
}

bool VehicleObject::RemovePassenger(const PersonObject* person)
{
    if (!IsValid() || person == nullptr || !person->IsValid())
        return false;
    return mVehicle->RemovePassenger(person->GetPerson());
}

ObjectList<PersonObject> VehicleObject::GetPassengers() const
{
    if (!IsValid())
        return {};
    // Free seats are left out, so the list can be shorter than the number of seats, and a position
    // in it is not a seat number.
    return PersonsOf(mVehicle->mSeats);
}

bool VehicleObject::HasRepairer() const
{
    // With nobody aboard the answer is known without a scene look-up.
    if (!IsValid() || mVehicle->GetNumPassengers() == 0)
        return false;
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : mVehicle->mSeats)
    {
        if (id <= 0)
            continue;
        const EPerson* person = scene != nullptr ? scene->GetPerson(id) : nullptr;
        // An identifier may have no person in the scene, so the pointer is tested before the
        // command is asked for. The first match ends the search.
        if (person != nullptr && person->HasCommand(BLString("Repair")))
            return true;
    }
    return false;
}

void VehicleObject::SetNumTransportPlaces(int32_t count, bool clear)
{
    if (IsValid())
        mVehicle->SetNumTransportPlaces(count, clear);
}

int32_t VehicleObject::GetNumTransported() const
{
    return IsValid() ? mVehicle->GetNumTransported() : 0;
}

int32_t VehicleObject::GetFreeTransportPlaces() const
{
    return IsValid() ? mVehicle->GetFreeTransportPlaces() : 0;
}

bool VehicleObject::AddTransported(const PersonObject* person)
{
    if (!IsValid() || person == nullptr || !person->IsValid())
        return false;
    return mVehicle->AddTransported(person->GetPerson());
}

bool VehicleObject::RemoveTransported(const PersonObject* person)
{
    if (!IsValid() || person == nullptr || !person->IsValid())
        return false;
    return mVehicle->RemoveTransported(person->GetPerson());
}

ObjectList<PersonObject> VehicleObject::GetTransported() const
{
    if (!IsValid())
        return {};
    // Built like the passenger list, but from the transport places; the two are stored separately.
    return PersonsOf(mVehicle->mTransportPlaces);
}

bool VehicleObject::HasEnclosedPerson() const
{
    if (!IsValid())
        return false;
    // The name and the flag together mark the state. Enclosing sets both and releasing clears
    // both; a change to one alone would make them disagree.
    return !mVehicle->mDriverName.IsEmpty() && mVehicle->HasFlags(EVehicle::kPersonEnclosedFlag);
}

bool VehicleObject::EncloseInjuredPerson(const char* name)
{
    // A vehicle that already encloses somebody refuses a second call, so the stored name is not
    // overwritten.
    if (!IsValid() || HasEnclosedPerson() || name == nullptr)
        return false;
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* persons = scene != nullptr ? scene->GetMapOfKind(kActorPerson) : nullptr;
    if (persons == nullptr)
        return false;
    const BLWString wanted(name);
    // Matches are gathered first and changed afterwards, so that injuring or hiding a person
    // cannot alter the map while it is being walked.
    std::vector<EPerson*> found;
    for (auto* node = persons->First(); node != nullptr; node = persons->Next(node))
        if (node->mValue != nullptr && node->mValue->GetName().EqualsNoCase(wanted))
            found.push_back(static_cast<EPerson*>(node->mValue));
    // Without a match the vehicle is left as it was.
    if (found.empty())
        return false;
    // The name need not be unique: two persons sharing it are both injured and hidden.
    for (EPerson* person : found)
    {
        person->Injure(kDamageBlow, true, -1);
        person->Hide();
    }
    // The caller's spelling is stored, which may differ in case from the person's own name.
    mVehicle->mDriverName = wanted;
    mVehicle->SetFlags(EVehicle::kPersonEnclosedFlag);
    return HasEnclosedPerson();
}

bool VehicleObject::ReleaseEnclosedPerson()
{
    if (!IsValid())
        return false;
    // With nobody enclosed there is nothing to clear, and the answer is still true; false stands
    // for an invalid handle.
    if (HasEnclosedPerson())
    {
        mVehicle->mDriverName = BLWString(u"");
        mVehicle->ClearFlags(EVehicle::kPersonEnclosedFlag);
    }
    return true;
}

// ---- doors

void VehicleObject::OpenDoors(int32_t doorType, float speed, const GameObject* object)
{
    if (IsValid())
        mVehicle->PlayAnimOpenDoor(doorType, speed, object != nullptr ? object->GetGenericObject() : nullptr);
}

void VehicleObject::CloseDoors(int32_t doorType, float speed, const GameObject* object)
{
    if (IsValid())
        mVehicle->PlayAnimCloseDoor(doorType, speed,
                                    object != nullptr ? object->GetGenericObject() : nullptr);
}

void VehicleObject::OpenDoorsByName(const char* name, float speed, const GameObject* object)
{
    // The name is required here, because a string is built from it.
    if (IsValid() && name != nullptr)
        mVehicle->PlayAnimOpenDoorByName(BLWString(name), speed,
                                         object != nullptr ? object->GetGenericObject() : nullptr);
}

void VehicleObject::CloseDoorsByName(const char* name, float speed, const GameObject* object)
{
    if (IsValid() && name != nullptr)
        mVehicle->PlayAnimCloseDoorByName(BLWString(name), speed,
                                          object != nullptr ? object->GetGenericObject() : nullptr);
}

// ---- departments, placement and searches

bool VehicleObject::IsFireBrigadeVehicle() const
{
    if (!IsValid())
        return false;
    const int32_t type = mVehicle->GetFunctionType();
    // Over 1 to 24 the four department tests split the types without overlap: 1 to 4 technical, 5
    // to 13 fire brigade, 14 to 19 police, 20 to 24 medical. Type 13 answers here and 14 in the
    // police test. A new type has to go into one range only to keep this so.
    return InRange(type, 5, 13) || type == 200;
}

bool VehicleObject::IsPoliceVehicle() const
{
    if (!IsValid())
        return false;
    const int32_t type = mVehicle->GetFunctionType();
    return InRange(type, 14, 19) || type == 300;
}

bool VehicleObject::IsMedicalVehicle() const
{
    if (!IsValid())
        return false;
    const int32_t type = mVehicle->GetFunctionType();
    return InRange(type, 20, 24) || type == 400;
}

bool VehicleObject::IsTechnicalVehicle() const
{
    if (!IsValid())
        return false;
    const int32_t type = mVehicle->GetFunctionType();
    // This department has a second range, 100 to 102, where the others add a single value.
    return InRange(type, 1, 4) || InRange(type, 100, 102);
}

bool VehicleObject::CanPlaceTurnedAround(const GameObject* object, const kit::Vector& position) const
{
    if (!IsValid())
        return false;
    if (object == nullptr || !object->IsValid())
        return false;
    // half a turn about the vertical, then the vehicle's own rotation
    kit::Matrix3 halfTurn;
    // Negating the first two diagonal terms turns (3, 1) into (-3, -1) and leaves the height
    // alone.
    halfTurn.m[0] = -1.0f;
    halfTurn.m[4] = -1.0f;
    const kit::Matrix3 rotation = halfTurn * mVehicle->GetRotation();
    // It is the other object that is tested at the position, with the vehicle's turned rotation.
    // The result is inverted: true from the test means false here.
    return !object->GetGenericObject()->TestPlacementAt(position, rotation);
}

bool VehicleObject::CanPlaceTurnedAround(const GameObject* object, float x, float y, float z) const
{
    return CanPlaceTurnedAround(object, kit::Vector(x, y, z));
}

// Picks the nearest active point of the wanted kind whose catchment radius reaches the position.
// The spot pointer must not be null; it is written only when a point is found.
int32_t VehicleObject::CollectWaitingPoint(bool kind6, const kit::Vector& position, float factor,
                                           kit::Vector* spot) const
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return -1;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearPoint(position.x, position.y, position.z, 0.0f, kActorWaitingPoint))
        return -1;
    const int32_t kind = kind6 ? kWaitingKindA : kWaitingKindB;
    const EWaitingPoint* best = nullptr;
    float bestDistance = 0.0f;
    for (EActor* actor : grid.GetResults())
    {
        const EWaitingPoint* point = EActor::AsWaitingPoint(actor);
        if (point == nullptr || !point->IsActive() || point->mKind != kind)
            continue;
        const float distance = Distance(point->GetPosition(), position);
        // The edge counts as inside: with a catchment radius of 300, a distance of 300 passes and
        // 301 does not.
        if (point->GetCatchmentRadius() < distance)
            continue;
        // The strict comparison keeps the earlier of two equally distant points. The null test
        // lets the first candidate in, as bestDistance means nothing until then.
        if (best == nullptr || distance < bestDistance)
        {
            best = point;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        return -1;
    *spot = SpotOf(*best, factor);
    return best->GetId();
}

int32_t VehicleObject::FindWaitingPoint(bool kind6, kit::Vector& position, float factor) const
{
    if (!IsValid())
        return -1;
    // The search writes to a separate spot, so position is unchanged when nothing is found.
    kit::Vector spot;
    const int32_t id = CollectWaitingPoint(kind6, position, factor, &spot);
    if (id != -1)
        position = kit::Vector(spot.x, spot.y, spot.z, position.w);
    return id;
}

int32_t VehicleObject::FindWaitingPoint(bool kind6, float* x, float* y, float* z, float factor) const
{
    // All three are read as the start of the search as well as written, so none may be null.
    if (x == nullptr || y == nullptr || z == nullptr)
        return -1;
    kit::Vector position(*x, *y, *z);
    // After a failed search the position is still the starting one, and the write-back below
    // restores the same values.
    const int32_t id = FindWaitingPoint(kind6, position, factor);
    *x = position.x;
    *y = position.y;
    *z = position.z;
    return id;
}

bool VehicleObject::FindNearestWaitingPoint(kit::Vector& position, float factor) const
{
    if (!IsValid())
        return false;
    // Each search overwrites its argument, so each gets its own copy. The original position stays
    // as the reference for the comparison below.
    kit::Vector spotB = position;
    kit::Vector spotA = position;
    const bool foundB = FindWaitingPoint(false, spotB, factor) != -1;
    const bool foundA = FindWaitingPoint(true, spotA, factor) != -1;
    if (!foundA && !foundB)
        return false;
    // The distances compared are those to the spots, not to the points' centres. With 40 against
    // 60 the nearer spot wins; on a tie kind 6 does. If only one kind was found, its spot is taken
    // without comparing.
    if (!foundB || (foundA && Distance(spotA, position) <= Distance(spotB, position)))
        position = spotA;
    else
        position = spotB;
    return true;
}

bool VehicleObject::FindNearestWaitingPoint(float* x, float* y, float* z, float factor) const
{
    if (x == nullptr || y == nullptr || z == nullptr)
        return false;
    kit::Vector position(*x, *y, *z);
    const bool found = FindNearestWaitingPoint(position, factor);
    *x = position.x;
    *y = position.y;
    *z = position.z;
    return found;
}

int32_t VehicleObject::FindWaitingPointAtVehicle(bool kind6, kit::Vector& out, float factor) const
{
    if (!IsValid())
        return -1;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return -1;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(mVehicle, 0.0f, kActorWaitingPoint))
        return -1;
    const int32_t kind = kind6 ? kWaitingKindA : kWaitingKindB;
    // Takes the first fitting point in the grid's order, not the nearest, and measures from the
    // vehicle itself against the point's own radius instead of its catchment radius.
    for (EActor* actor : grid.GetResults())
    {
        const EWaitingPoint* point = EActor::AsWaitingPoint(actor);
        if (point == nullptr || !point->IsActive() || point->mKind != kind)
            continue;
        if (point->GetRadius() < Distance(point->GetPosition(), mVehicle->GetPosition()))
            continue;
        out = SpotOf(*point, factor);
        return point->GetId();
    }
    return -1;
}

int32_t VehicleObject::FindWaitingPointAtVehicle(bool kind6, float* x, float* y, float* z, float factor) const
{
    kit::Vector spot;
    const int32_t id = FindWaitingPointAtVehicle(kind6, spot, factor);
    // Leaves before any write, so the caller's values survive a failed search.
    if (id == -1)
        return -1;
    // These are outputs only, so a caller may pass null for a coordinate it does not need.
    if (x != nullptr)
        *x = spot.x;
    if (y != nullptr)
        *y = spot.y;
    if (z != nullptr)
        *z = spot.z;
    return id;
}

int32_t VehicleObject::FindBridgeInstallPoint(kit::Vector& position) const
{
    if (!IsValid())
        return -1;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* points =
        scene != nullptr ? scene->GetMapOfKind(kActorBridgeInstallPoint) : nullptr;
    if (points == nullptr)
        return -1;
    // Walks the scene's map of install points and stops at the first that fits; a nearer one later
    // in the map is not considered.
    for (auto* node = points->First(); node != nullptr; node = points->Next(node))
    {
        const EBridgeInstallPoint* point = EActor::AsBridgeInstallPoint(node->mValue);
        // Points already installed or in use are passed over.
        if (point == nullptr || point->IsInstalled() || point->IsInUse())
            continue;
        // Measured from end A alone, and strictly: a position exactly at the marker radius is
        // outside, unlike the waiting-point tests.
        if (!(Distance(point->GetEndA(), position) < point->GetMarkerRadius()))
            continue;
        // The position handed back is the point's command target for this vehicle at end A, not
        // end A itself.
        const kit::Vector target =
            point->GetCommandTargetPosition(mVehicle, EBridgeInstallPoint::kPurposeEndA, nullptr);
        position = kit::Vector(target.x, target.y, target.z, position.w);
        return point->GetId();
    }
    return -1;
}

int32_t VehicleObject::FindBridgeInstallPoint(float* x, float* y, float* z) const
{
    // The coordinates are both the place to search from and the result, so all three are needed.
    if (x == nullptr || y == nullptr || z == nullptr)
        return -1;
    kit::Vector position(*x, *y, *z);
    const int32_t id = FindBridgeInstallPoint(position);
    *x = position.x;
    *y = position.y;
    *z = position.z;
    return id;
}
