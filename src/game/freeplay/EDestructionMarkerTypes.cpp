// The thirteen destruction markers: what each one remembers, when it may
// act, its safety condition and its clean-up action.

#include "game/freeplay/EDestructionMarkerTypes.h"

#include "game/freeplay/EFreeplay.h"
#include "game/map/ELiquid.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterEnvironment.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/SaveRecordIO.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// route-finder filter of the volume tests
constexpr uint32_t kVolumeTestFlags = 0x14;
// the fixed box of the show and remove-named markers, metres
constexpr float kFixedSafetyMeters = 10.0f;
// the objects a liquid's area clearing gathers: plain objects, vehicles
// and persons
constexpr int32_t kClearAreaKinds = 0x1a;
// the flags that make a plain object block a re-created car: bulldozable,
// transportable, pullable, recoverable, flotsam, carryable by bulldozer
constexpr uint32_t kMovableObjectFlags = 8u | 16u | 32u | 2048u | 4096u | 0x8000u;
// Terrain type name given to a virtual object once its ground may be used again. The drain-liquid
// and free-virtual-object markers both set it, and each then tells the route finder.
constexpr const char* kFreelyAccessible = "Freely accessible";

// May return null, so the helpers and the markers test the result before they use it.
EScene* Scene()
{
    return EScene::GetInstance();
}

// Null means "gone" to the callers. A negative id or a scene that does not exist ends the same way
// as an id the scene no longer knows, and the markers answer that with kGo, after which their
// action finds nothing to work on.
EGenericObject* FindObject(int32_t id)
{
    EScene* scene = Scene();
    return scene != nullptr && id >= 0 ? scene->GetGenericObject(id) : nullptr;
}

// Two separate signs count: a carrier id other than -1, or, for a person, a nonzero mCarried even
// while the carrier id is -1. The cast is valid because the actor type is compared first.
bool IsCarried(const EGenericObject& object)
{
    if (object.GetCarrierId() != -1)
        return true;
    return object.GetType() == kActorPerson && static_cast<const EPerson&>(object).mCarried != 0;
}

// Units (1), then burning objects (1) in the box of radius r around the
// point; 0 when neither.
int32_t UnitsOrFire(const kit::Vector& at, float r)
{
    // One box serves both tests. Units are looked for first, but either finding gives kWait, so
    // the order does not change the answer.
    const kit::Vector minimum = EDestructionMarker::BoxMin(at, r);
    const kit::Vector maximum = EDestructionMarker::BoxMax(at, r);
    if (EDestructionMarker::AnyUnitInBox(minimum, maximum))
        return EDestructionMarker::kWait;
    if (EDestructionMarker::AnyBurningObjectInBox(minimum, maximum))
        return EDestructionMarker::kWait;
    return EDestructionMarker::kGo;
}

// The common test of the markers that act on a standing object: gone 0;
// carried or hidden 2 (contained too when asked); burning 2; else 0.
int32_t StandingObjectMayAct(int32_t id, bool containedCounts)
{
    // A missing object must give kGo and not kRequeue, otherwise its marker would come round again
    // without end.
    const EGenericObject* object = FindObject(id);
    if (object == nullptr)
        return EDestructionMarker::kGo;
    if (IsCarried(*object) || object->IsHidden() || (containedCounts && object->GetContainer() != nullptr))
        return EDestructionMarker::kRequeue;
    if (object->IsBurning())
        return EDestructionMarker::kRequeue;
    return EDestructionMarker::kGo;
}

// Takes null, so a caller can pass the result of FindObject straight in.
void RemoveFromScene(EActor* actor)
{
    if (EScene* scene = Scene(); scene != nullptr && actor != nullptr)
        scene->RemoveActor(actor);
}

// A new object of the prototype file in the scene, with the prototype's
// placement mode; null without the prototype, when the object is not of
// the wanted actor type (0: any) or the scene refuses it.
EGenericObject* CreateFromPrototype(const BLWString& file, int32_t wantedType)
{
    // An empty file name stops here. That is how a marker whose object had no prototype ends up
    // creating nothing.
    EScene* scene = Scene();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (scene == nullptr || prototypes == nullptr || file.IsEmpty())
        return nullptr;
    EPrototype* prototype = prototypes->GetPrototype(file);
    if (prototype == nullptr)
        return nullptr;
    EGenericObject* object = scene->CreateObjectFromPrototype(prototype, -1);
    if (object == nullptr)
        return nullptr;
    // The type is compared first, so an object of the wrong type never enters the scene. AddActor
    // reports success by returning the same pointer; with any other result the object still
    // belongs to this function and has to be deleted here.
    if ((wantedType != 0 && object->GetType() != wantedType) || scene->AddActor(object, false) != object)
    {
        delete object;
        return nullptr;
    }
    // This is the prototype's default. A caller that remembers its own placement mode, as the
    // sliceable car does, sets it again afterwards.
    object->SetPlacement(prototype->mPlacement);
    return object;
}

// The transform goes in first and the dirty flag is raised before UpdatePlacement, so the update
// runs with the new position and a pending change.
void PlaceAt(EGenericObject& object, const kit::Vector& position, const kit::Matrix3& rotation)
{
    object.SetTransform(position, rotation);
    object.mPlacementDirty = true;
    object.UpdatePlacement();
}

// Copied as a file name and not kept as a pointer, so it can be written to a save and still be
// used when the object itself is gone.
BLWString PrototypeFileOf(const EGenericObject& object)
{
    const EPrototype* prototype = object.GetPrototype();
    return prototype != nullptr ? prototype->GetFileName() : BLWString();
}

void WriteMatrix(EArchive* archive, const kit::Matrix3& matrix)
{
    archive->WriteMatrix3x3(matrix.m);
}

// The names are equal, any case; an empty name matches nothing.
bool SameName(const BLWString& a, const BLWString& b)
{
    // Without the test for an empty name, a marker with an unnamed car or driver would match the
    // unnamed actors of the scene. Testing one side is enough: when only b is empty, the
    // comparison fails by itself.
    return !a.IsEmpty() && a.EqualsNoCase(b);
}

} // namespace

// ---- Collision volume copies ----

MarkerVolumes::MarkerVolumes() = default;
// Defaulted here, where ECollisionBox is a complete type, because destroying the unique_ptr
// elements needs its full definition.
MarkerVolumes::~MarkerVolumes() = default;

namespace
{

// Shape, local offset and local rotation come from the source box, but the world transform comes
// from the caller, so the copy can stand where the source does not. Bounds and footprint are
// rebuilt last, after the values they are worked out from.
std::unique_ptr<ECollisionBox> CopyBox(const ECollisionBox& from, const kit::Vector& position,
                                       const kit::Matrix3& rotation)
{
    auto copy = std::make_unique<ECollisionBox>();
    copy->SetExtents(from.GetBox().GetExtents(), true);
    copy->SetLocalOffset(from.GetLocalOffset(), true);
    copy->SetLocalRotation(from.GetLocalRotation(), true);
    copy->SetTransform(position, rotation, true);
    copy->GetBox().ComputeBounds();
    copy->RebuildFootprint();
    return copy;
}

} // namespace

// For an object that need not stand at the wanted place: the environment makes a new set of
// volumes for it, and copies of the boxes are put at the given position and rotation.
void MarkerVolumes::CopyFromPrototype(EGenericObject& object, const kit::Vector& position,
                                      const kit::Matrix3& rotation)
{
    ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return;
    // The volumes in this list belong to this method. Each is deleted in the loop, whether or not
    // it was a box, and only the box copies are kept.
    ERouterEnvironment::VolumeList made;
    finder->GetEnvironment().CreateVolumes(&object, made);
    for (ECollisionObject* volume : made)
    {
        if (const ECollisionBox* box = ToCollisionBox(volume))
            mVolumes.push_back(CopyBox(*box, position, rotation));
        delete volume;
    }
}

// Unlike CopyFromPrototype, this reads volumes the environment already holds for the object, so
// they are borrowed and must not be deleted. The copies stand at the object's present transform
// and do not follow it later.
void MarkerVolumes::CopyRegistered(EGenericObject& object)
{
    ERouteFinder* finder = ERouteFinder::GetInstance();
    const ERouterEnvironment::VolumeList* registered =
        finder != nullptr ? finder->GetEnvironment().GetVolumes(&object) : nullptr;
    // With no route finder or no registered volumes the set stays empty, and AnyCollides then
    // reports no collision.
    if (registered == nullptr)
        return;
    for (ECollisionObject* volume : *registered)
    {
        if (const ECollisionBox* box = ToCollisionBox(volume))
            mVolumes.push_back(CopyBox(*box, object.GetPosition(), object.GetRotation()));
    }
}

// Takes the length of each box's extents vector and returns the largest: extents of 3, 4 and 12
// give sqrt(9 + 16 + 144) = 13. The local offset of a box is not counted. An empty set gives 0.
float MarkerVolumes::GetLargestRadius() const
{
    float largest = 0.0f;
    for (const auto& volume : mVolumes)
    {
        const kit::Vector& e = volume->GetBox().GetExtents();
        largest = std::max(largest, std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z));
    }
    return largest;
}

// Stops at the first box that hits something. An empty set or a missing route finder counts as no
// collision, so the marker is not held back by this test.
bool MarkerVolumes::AnyCollides() const
{
    ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return false;
    for (const auto& volume : mVolumes)
    {
        if (finder->GetEnvironment().TestVolume(nullptr, *volume, kVolumeTestFlags, false, 0))
            return true;
    }
    return false;
}

// The count goes first because Read needs it to know how many box records follow. A failure part
// way leaves the count and the earlier boxes already written.
bool MarkerVolumes::Write(EArchive* archive) const
{
    archive->WriteInt(static_cast<int32_t>(mVolumes.size()));
    for (const auto& volume : mVolumes)
    {
        if (!volume->SerializeTo(archive))
            return false;
    }
    return true;
}

bool MarkerVolumes::Read(EArchive* archive)
{
    saverecord::Reader in(archive);
    int32_t count = 0;
    // a volume's record holds its extents and placement at least
    in.IntCountOf(count, 32);
    if (!in.Ok())
        return false;
    // The boxes are gathered in a local list and moved into the member only when the last one has
    // loaded, so a failed read leaves the present set untouched.
    std::vector<std::unique_ptr<ECollisionBox>> loaded;
    for (int32_t i = 0; i < count; ++i)
    {
        auto volume = std::make_unique<ECollisionBox>();
        if (!volume->SerializeFrom(archive))
            return false;
        loaded.push_back(std::move(volume));
    }
    mVolumes = std::move(loaded);
    return true;
}

// ---- 0: chopped tree ----

EDestructionMarkerChoppedTree::EDestructionMarkerChoppedTree(EGenericObject& tree,
                                                             const kit::Vector& position,
                                                             const kit::Matrix3& rotation)
    : EDestructionMarker(position, tree.GetId(), kChoppedTree), mPrototypeFile(PrototypeFileOf(tree)),
      mRotation(rotation)
{
    // The boxes are put at the position handed in, which is also the marker's position, and not at
    // wherever the tree is now. Nothing later looks the tree up by its id: the file name, rotation
    // and boxes are enough to make a new one.
    mVolumes.CopyFromPrototype(tree, position, rotation);
    mVolumeRadius = mVolumes.GetLargestRadius();
}

// The order of the fields is the record format and must match SerializeFrom exactly, the base part
// first. The same holds for the other marker pairs below.
bool EDestructionMarkerChoppedTree::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    archive->WriteString(mPrototypeFile);
    WriteMatrix(archive, mRotation);
    archive->WriteFloat(mVolumeRadius);
    return mVolumes.Write(archive);
}

// The fields are checked before the boxes are read, since a bad value earlier would leave the
// archive at the wrong place for the box count.
bool EDestructionMarkerChoppedTree::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Text(mPrototypeFile);
    in.Matrix(mRotation);
    in.Float(mVolumeRadius);
    return in.Ok() && mVolumes.Read(archive);
}

// Both distances are widened by the radius of the largest box, so they count from the tree's
// outside and not from its middle. If Meters gives 50 and the radius is 13, the box is built with
// 63. The cheaper area tests come before the collision test, and every obstacle here gives kWait,
// never kRequeue.
int32_t EDestructionMarkerChoppedTree::CheckCondition()
{
    const FreeplayCleanup& cleanup = Cleanup();
    const float people = Meters(cleanup.mChoppedTreeNoPeople) + mVolumeRadius;
    if (AnyPersonOrVehicleInBox(BoxMin(mPosition, people), BoxMax(mPosition, people)))
        return kWait;
    const float fire = Meters(cleanup.mChoppedTreeNoFire) + mVolumeRadius;
    if (AnyBurningOrBurntObjectInBox(BoxMin(mPosition, fire), BoxMax(mPosition, fire)))
        return kWait;
    return mVolumes.AnyCollides() ? kWait : kGo;
}

// Makes a new plain object and does not touch an old one. When the prototype can't be found or the
// scene refuses the object, nothing is placed and nothing is reported.
void EDestructionMarkerChoppedTree::Execute()
{
    if (EGenericObject* tree = CreateFromPrototype(mPrototypeFile, kActorObject))
        PlaceAt(*tree, mPosition, mRotation);
}

// ---- 1: killed person ----

EDestructionMarkerKilledPerson::EDestructionMarkerKilledPerson(EPerson& person)
    : EDestructionMarker(person.GetPosition(), person.GetId(), kKilledPerson),
      mCounter(person.IsAnimal() ? 0 : 3)
{
}

bool EDestructionMarkerKilledPerson::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    archive->WriteInt(mCounter);
    return true;
}

// The counter is part of the record, so a loaded marker goes on with the turns it had left and
// does not start again.
bool EDestructionMarkerKilledPerson::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Int(mCounter);
    return in.Ok();
}

// The order matters because the last step changes the counter: a turn refused by the base class or
// by one of the tests before it does not count down.
int32_t EDestructionMarkerKilledPerson::MayAct()
{
    const int32_t base = EDestructionMarker::MayAct();
    if (base != kGo)
        return base;
    EScene* scene = Scene();
    EPerson* person = scene != nullptr && mObjectId >= 0 ? scene->GetPerson(mObjectId) : nullptr;
    if (person == nullptr)
        return kGo;
    if (person->IsInVehicle() || person->GetCarrierId() != -1 || person->IsHidden())
        return kRequeue;
    // the cadaver incident keeps its animal only while it runs: compared
    // with -1, every dead animal of no incident would wait for ever
    const EFreeplay* freeplay = EFreeplay::GetController();
    const int32_t cadaver = freeplay != nullptr ? freeplay->GetAnimalCadaverIncidentId() : -1;
    if (person->IsAnimal() && cadaver != -1 && person->mCulpritId == cadaver)
        return kRequeue;
    const EScene::Selection& selection = scene->GetSelection();
    // A selected person is left alone until the selection lets go of it.
    if (std::find(selection.begin(), selection.end(), person) != selection.end())
        return kRequeue;
    // The value before the decrement decides. A human starts at 3, so three turns see 3, 2 and 1
    // and are put back, and the fourth sees 0 and goes. An animal starts at 0 and goes on its
    // first turn. Later calls take the counter below zero, which still gives kGo.
    const int32_t before = mCounter--;
    return before <= 0 ? kGo : kRequeue;
}

// Measured from where the body is now, not from the position stored when the marker was made,
// since it may have been moved in between.
int32_t EDestructionMarkerKilledPerson::CheckCondition()
{
    const EGenericObject* person = FindObject(mObjectId);
    if (person == nullptr)
        return kGo;
    const float r = Meters(Cleanup().mKilledPerson);
    return AnyUnitInBox(BoxMin(person->GetPosition(), r), BoxMax(person->GetPosition(), r)) ? kWait : kGo;
}

void EDestructionMarkerKilledPerson::Execute()
{
    EScene* scene = Scene();
    EGenericObject* person = FindObject(mObjectId);
    if (scene == nullptr || person == nullptr)
        return;
    // MayAct refuses selected persons, but the person may have been selected since. The selection
    // holds plain pointers, so it must drop this one before the actor leaves the scene.
    scene->RemoveFromSelection(person);
    scene->RemoveActor(person);
}

// ---- 2: delete object ----

EDestructionMarkerDeleteObject::EDestructionMarkerDeleteObject(EGenericObject& object)
    : EDestructionMarker(object.GetPosition(), object.GetId(), kDeleteObject)
{
}

// Passes false for containers: an object inside a container may still be deleted, while a carried,
// hidden or burning one is put back.
int32_t EDestructionMarkerDeleteObject::MayAct()
{
    const int32_t base = EDestructionMarker::MayAct();
    return base != kGo ? base : StandingObjectMayAct(mObjectId, false);
}

// Units and fire are tested first and give kWait; driven vehicles and injured persons give
// kRequeue. With a unit and an injured person both near, the answer is therefore kWait.
int32_t EDestructionMarkerDeleteObject::CheckCondition()
{
    const EGenericObject* object = FindObject(mObjectId);
    if (object == nullptr)
        return kGo;
    const float r = Meters(Cleanup().mDeleteObject);
    const kit::Vector minimum = BoxMin(object->GetPosition(), r);
    const kit::Vector maximum = BoxMax(object->GetPosition(), r);
    if (AnyUnitInBox(minimum, maximum) || AnyBurningObjectInBox(minimum, maximum))
        return kWait;
    if (AnyDrivenVehicleInBox(minimum, maximum) || AnyInjuredPersonInBox(minimum, maximum))
        return kRequeue;
    return kGo;
}

// An object that vanished after the check comes back as null, and the removal then does nothing.
void EDestructionMarkerDeleteObject::Execute()
{
    RemoveFromScene(FindObject(mObjectId));
}

// ---- 3: delete wreck ----

EDestructionMarkerDeleteWreck::EDestructionMarkerDeleteWreck(EVehicle& vehicle, bool keepDriver)
    : EDestructionMarker(vehicle.GetPosition(), vehicle.GetId(), kDeleteWreck), mKeepDriver(keepDriver)
{
}

bool EDestructionMarkerDeleteWreck::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    archive->WriteBool(mKeepDriver);
    return true;
}

bool EDestructionMarkerDeleteWreck::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    // A record below kFirstVersionWithFlag holds no flag. The default is set first and nothing
    // more is read, because reading a value that isn't there would eat into whatever follows in
    // the archive.
    mKeepDriver = false;
    if (archive->GetVersion() < kFirstVersionWithFlag)
        return true;
    saverecord::Reader in(archive);
    in.Bool(mKeepDriver);
    return in.Ok();
}

// Stricter than the delete-object marker: a wreck in a container is put back too. mKeepDriver
// lifts the linked-name test here and the driven-vehicle test in CheckCondition; Execute does not
// look at it.
int32_t EDestructionMarkerDeleteWreck::MayAct()
{
    const int32_t base = EDestructionMarker::MayAct();
    if (base != kGo)
        return base;
    EScene* scene = Scene();
    const EVehicle* vehicle = scene != nullptr && mObjectId >= 0 ? scene->GetVehicle(mObjectId) : nullptr;
    if (vehicle == nullptr)
        return kGo;
    if (IsCarried(*vehicle) || vehicle->IsHidden() || vehicle->GetContainer() != nullptr)
        return kRequeue;
    if (!mKeepDriver && vehicle->HasLinkedObjectName())
        return kRequeue;
    return vehicle->IsBurning() ? kRequeue : kGo;
}

int32_t EDestructionMarkerDeleteWreck::CheckCondition()
{
    EScene* scene = Scene();
    const EVehicle* vehicle = scene != nullptr && mObjectId >= 0 ? scene->GetVehicle(mObjectId) : nullptr;
    if (vehicle == nullptr)
        return kGo;
    const float r = Meters(Cleanup().mDeleteWreck);
    const kit::Vector minimum = BoxMin(vehicle->GetPosition(), r);
    const kit::Vector maximum = BoxMax(vehicle->GetPosition(), r);
    if (AnyUnitInBox(minimum, maximum) || AnyBurningObjectInBox(minimum, maximum))
        return kWait;
    // Skipped when mKeepDriver is set, so a driven vehicle in the box then does not hold the wreck
    // back. Units, fire and injured persons still do.
    if (!mKeepDriver && AnyDrivenVehicleInBox(minimum, maximum))
        return kRequeue;
    return AnyInjuredPersonInBox(minimum, maximum) ? kRequeue : kGo;
}

// Empties the vehicle before removing it: transported persons, then seats, then the driver, and
// the vehicle last, because the earlier steps still work on it.
void EDestructionMarkerDeleteWreck::Execute()
{
    EScene* scene = Scene();
    EVehicle* vehicle = scene != nullptr && mObjectId >= 0 ? scene->GetVehicle(mObjectId) : nullptr;
    if (vehicle == nullptr)
        return;
    // the places as they are now: each removal changes them
    const std::vector<int32_t> transported = vehicle->mTransportPlaces;
    for (int32_t id : transported)
    {
        // An id of 0 marks an empty place, and an id the scene no longer knows is skipped in the
        // same way.
        if (EPerson* person = id != 0 ? scene->GetPerson(id) : nullptr)
        {
            // The person is taken off the vehicle before leaving the scene, so the vehicle does
            // not keep a place for an actor that is gone.
            vehicle->RemoveTransported(person);
            scene->RemoveActor(person);
        }
    }
    // Copied only after the transported persons are out, so the list shows the seats as that first
    // loop left them.
    const std::vector<int32_t> seats = vehicle->mSeats;
    for (int32_t id : seats)
    {
        if (EPerson* person = id != 0 ? scene->GetPerson(id) : nullptr)
        {
            vehicle->RemovePassenger(person);
            scene->RemoveActor(person);
        }
    }
    // Looked up after the seats are emptied, so this catches a driver who is still found then. The
    // name is cleared as well, so the vehicle no longer points to a removed person by name.
    if (EGenericObject* driver = vehicle->FindDriver())
    {
        scene->RemoveActor(driver);
        vehicle->mDriverName = BLWString();
    }
    scene->RemoveActor(vehicle);
}

// ---- 4: unburn object ----

EDestructionMarkerUnburnObject::EDestructionMarkerUnburnObject(EGenericObject& object)
    : EDestructionMarker(object.GetPosition(), object.GetId(), kUnburnObject)
{
}

// Passes true for containers, unlike the delete and hide markers: an object inside a container is
// put back and not restored there.
int32_t EDestructionMarkerUnburnObject::MayAct()
{
    const int32_t base = EDestructionMarker::MayAct();
    return base != kGo ? base : StandingObjectMayAct(mObjectId, true);
}

// Units give kWait, but fire nearby gives kRequeue, where the delete-object marker would answer
// kWait to both.
int32_t EDestructionMarkerUnburnObject::CheckCondition()
{
    const EGenericObject* object = FindObject(mObjectId);
    if (object == nullptr)
        return kGo;
    const float r = Meters(Cleanup().mUnburnObject);
    const kit::Vector minimum = BoxMin(object->GetPosition(), r);
    const kit::Vector maximum = BoxMax(object->GetPosition(), r);
    if (AnyUnitInBox(minimum, maximum))
        return kWait;
    return AnyBurningObjectInBox(minimum, maximum) ? kRequeue : kGo;
}

void EDestructionMarkerUnburnObject::Execute()
{
    EGenericObject* object = FindObject(mObjectId);
    if (object == nullptr)
        return;
    object->SetBurnStage(1);
    // Walks a copy of the list, so the loop stays valid even if resetting or activating a fire
    // changes the object's own list.
    for (EActor* actor : std::vector<EActor*>(object->mFireObjects))
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr)
            continue;
        fire->ResetFire();
        fire->SetCulpritId(-1);
        // Each fire is reset, cut off from its culprit and switched off before Activate, so it
        // starts again from the inactive state and with no incident attached.
        fire->SetActive(false);
        fire->Activate();
    }
}

// ---- 5: restore position ----

EDestructionMarkerRestorePosition::EDestructionMarkerRestorePosition(EGenericObject& object)
    : EDestructionMarker(object.GetPosition(), object.GetId(), kRestorePosition),
      mPrototypeFile(PrototypeFileOf(object)), mName(object.GetName()), mRotation(object.GetRotation()),
      mActorType(object.GetType()), mRadius2D(object.GetRadius2D()), mBurnStage(object.GetBurnStage())
{
    // Taken while the object still stands at the place to be restored. These boxes are used in
    // CheckCondition only when the object itself no longer exists.
    mVolumes.CopyRegistered(object);
}

bool EDestructionMarkerRestorePosition::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    archive->WriteString(mPrototypeFile);
    archive->WriteString(mName);
    WriteMatrix(archive, mRotation);
    archive->WriteInt(mActorType);
    archive->WriteFloat(mRadius2D);
    archive->WriteInt(mBurnStage);
    return mVolumes.Write(archive);
}

bool EDestructionMarkerRestorePosition::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Text(mPrototypeFile);
    in.Text(mName);
    in.Matrix(mRotation);
    in.Int(mActorType);
    in.Float(mRadius2D);
    in.Int(mBurnStage);
    return in.Ok() && mVolumes.Read(archive);
}

int32_t EDestructionMarkerRestorePosition::MayAct()
{
    const int32_t base = EDestructionMarker::MayAct();
    if (base != kGo)
        return base;
    const EGenericObject* object = FindObject(mObjectId);
    if (object == nullptr)
        return kGo;
    if (IsCarried(*object) || object->IsHidden() || object->GetContainer() != nullptr || object->IsBurning())
        return kRequeue;
    // An object under physics control must have settled first, or it would be moved while still in
    // motion. One not driven by physics counts as at rest.
    const bool atRest = !object->IsPhysicsDriven() || object->IsPhysicsSettled();
    return atRest ? kGo : kRequeue;
}

// Checks both ends of the move: the place where the object is now, if it still exists, and then
// the remembered place. At either end units give kWait and fire gives kRequeue. Both distances are
// widened by the radius the object had when the marker was made.
int32_t EDestructionMarkerRestorePosition::CheckCondition()
{
    const FreeplayCleanup& cleanup = Cleanup();
    EGenericObject* object = FindObject(mObjectId);
    if (object != nullptr)
    {
        const float rs = Meters(cleanup.mRestoreSource) + mRadius2D;
        const kit::Vector& at = object->GetPosition();
        if (AnyUnitInBox(BoxMin(at, rs), BoxMax(at, rs)))
            return kWait;
        if (AnyBurningObjectInBox(BoxMin(at, rs), BoxMax(at, rs)))
            return kRequeue;
    }
    const float rd = Meters(cleanup.mRestoreDestination) + mRadius2D;
    if (AnyUnitInBox(BoxMin(mPosition, rd), BoxMax(mPosition, rd)))
        return kWait;
    if (AnyBurningObjectInBox(BoxMin(mPosition, rd), BoxMax(mPosition, rd)))
        return kRequeue;
    // A living object tests its own fit at the old place. The boxes copied at creation stand in
    // for one that is gone and has to be made anew.
    if (object != nullptr)
        return object->TestPlacementAt(mPosition, mRotation) ? kWait : kGo;
    return mVolumes.AnyCollides() ? kWait : kGo;
}

void EDestructionMarkerRestorePosition::Execute()
{
    EGenericObject* object = FindObject(mObjectId);
    if (object == nullptr)
    {
        Recreate();
        return;
    }
    // Only a vehicle whose burn stage changed is replaced. Remembered at stage 1 and now at 3, a
    // car is removed and made again; still at 1, it is just moved back. A plain object that went
    // from 1 to 3 is moved too and keeps stage 3.
    if (object->GetType() != kActorVehicle || object->GetBurnStage() == mBurnStage)
    {
        PlaceAt(*object, mPosition, mRotation);
        return;
    }
    // The old vehicle goes before the new one is made, so the two never stand in the scene
    // together under the same name. The pointer must not be used after this.
    RemoveFromScene(object);
    Recreate();
}

// Handles plain objects and vehicles; for a person or other actor type it returns without making
// anything. The name is restored because the prototype does not supply the one this object had.
void EDestructionMarkerRestorePosition::Recreate()
{
    if (mActorType != kActorObject && mActorType != kActorVehicle)
        return;
    EGenericObject* object = CreateFromPrototype(mPrototypeFile, mActorType);
    if (object == nullptr)
        return;
    object->SetName(mName);
    PlaceAt(*object, mPosition, mRotation);
}

// ---- 6: sliceable car ----

EDestructionMarkerSliceableCar::EDestructionMarkerSliceableCar()
    : mCounter(Cleanup().mSliceableCarWaitMultiplier)
{
    // The base class is default-constructed here, with no object to take a position or id from, so
    // the type has to be set by hand. The car and driver fields are left for the creator or
    // SerializeFrom to fill.
    mType = kSliceableCar;
}

bool EDestructionMarkerSliceableCar::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    archive->WriteString(mVehicleFile);
    archive->WriteString(mVehicleName);
    archive->WriteString(mDriverFile);
    archive->WriteString(mDriverName);
    archive->WriteInt(mVehiclePlacement);
    archive->WriteInt(mDriverPlacement);
    archive->WriteFloat(mVehicleHeight);
    archive->WriteFloat(mDriverHeight);
    saverecord::WriteVector(archive, mDriverPosition);
    WriteMatrix(archive, mVehicleRotation);
    WriteMatrix(archive, mDriverRotation);
    archive->WriteInt(mVehicleFlags);
    if (!mVolumes.Write(archive))
        return false;
    archive->WriteFloat(mVehicleRadius2D);
    archive->WriteInt(mCounter);
    archive->WriteBool(mNoWater);
    return true;
}

bool EDestructionMarkerSliceableCar::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Text(mVehicleFile);
    in.Text(mVehicleName);
    in.Text(mDriverFile);
    in.Text(mDriverName);
    in.Int(mVehiclePlacement);
    in.Int(mDriverPlacement);
    in.Float(mVehicleHeight);
    in.Float(mDriverHeight);
    in.Vector(mDriverPosition);
    in.Matrix(mVehicleRotation);
    in.Matrix(mDriverRotation);
    in.Int(mVehicleFlags);
    // The boxes sit in the middle of the record and are read through a reader of their own, so the
    // fields before them are checked first. The last three fields follow with the first reader.
    if (!in.Ok() || !mVolumes.Read(archive))
        return false;
    in.Float(mVehicleRadius2D);
    in.Int(mCounter);
    in.Bool(mNoWater);
    return in.Ok();
}

// Counts down on each turn the base class lets through. A starting value of 3 is put back three
// times and goes on the fourth turn; a value of 0 or less goes at once.
int32_t EDestructionMarkerSliceableCar::MayAct()
{
    const int32_t base = EDestructionMarker::MayAct();
    if (base != kGo)
        return base;
    const int32_t before = mCounter--;
    return before > 0 ? kRequeue : kGo;
}

int32_t EDestructionMarkerSliceableCar::CheckCondition()
{
    EScene* scene = Scene();
    if (scene == nullptr)
        return kGo;
    // Walks the whole object map for a vehicle or person still bearing the remembered name. While
    // either exists the marker is put back, so the car and its driver are not made twice.
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        const EActor* actor = node->mValue;
        if (actor == nullptr)
            continue;
        if (actor->GetType() == kActorVehicle && SameName(mVehicleName, actor->GetName()))
            return kRequeue;
        if (actor->GetType() == kActorPerson && SameName(mDriverName, actor->GetName()))
            return kRequeue;
    }
    ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return kGo;
    for (const auto& volume : mVolumes.Get())
    {
        EVolumeSet found;
        // Collects what each box hits instead of asking yes or no, because the owner decides
        // whether a hit matters. Hits without an owner are passed over.
        finder->GetEnvironment().FindVolumeCollisions(nullptr, *volume, found, 0);
        for (ECollisionObject* hit : found)
        {
            EActor* owner = hit != nullptr ? hit->GetOwner() : nullptr;
            if (owner == nullptr)
                continue;
            if (owner->GetType() == kActorVehicle || owner->GetType() == kActorPerson)
                return kWait;
            const EGenericObject* object =
                owner->GetType() == kActorObject ? EActor::AsGenericObject(owner) : nullptr;
            // Vehicles and persons block whatever their state, but a plain object blocks only when
            // physics drives it or one of the movable flags is set. An object with flag 32 holds
            // the car back; one with only flag 64 does not, so fixed scenery at the spot is
            // ignored.
            if (object != nullptr &&
                (object->IsPhysicsDriven() || (object->GetFlags() & kMovableObjectFlags) != 0))
                return kWait;
        }
    }
    return kGo;
}

// Builds the car, then its driver, hides both and offers the car to the freeplay controller.
// Without the car nothing else happens.
void EDestructionMarkerSliceableCar::Execute()
{
    EGenericObject* made = CreateFromPrototype(mVehicleFile, kActorVehicle);
    EVehicle* vehicle = EActor::AsVehicle(made);
    if (vehicle == nullptr)
        return;
    vehicle->SetName(mVehicleName);
    // Replaces the prototype's placement mode set by CreateFromPrototype with the remembered one,
    // before the placement is updated.
    vehicle->SetPlacement(mVehiclePlacement);
    vehicle->SetTransform(mPosition, mVehicleRotation);
    vehicle->SetHeightOffset(mVehicleHeight);
    // The remembered flags go in here, ahead of the enclosed-person flag set with the driver
    // below. The other way round, this call could overwrite that flag.
    vehicle->SetFlagWord(static_cast<uint32_t>(mVehicleFlags));
    vehicle->mPlacementDirty = true;
    vehicle->UpdatePlacement();
    // The driver is optional: an empty file name or a failed creation leaves a car without one,
    // and the steps after this block still run.
    if (EPerson* driver = EActor::AsPerson(CreateFromPrototype(mDriverFile, kActorPerson)))
    {
        driver->SetName(mDriverName);
        driver->SetPlacement(mDriverPlacement);
        driver->SetTransform(mDriverPosition, mDriverRotation);
        driver->SetHeightOffset(mDriverHeight);
        driver->mPlacementDirty = true;
        driver->UpdatePlacement();
        vehicle->SetFlags(EVehicle::kPersonEnclosedFlag);
        // Car and driver are tied in both directions, by name on the vehicle and by pointer on the
        // driver, so both halves must be kept in step.
        vehicle->mDriverName = mDriverName;
        driver->SetLinkedVehicle(vehicle);
        driver->Hide();
    }
    vehicle->Hide();

    const EFreeplay* controller = EFreeplay::GetController();
    // The prefix changes which names count as spare cars: "mp_" in a multiplayer game, nothing
    // otherwise or without a controller.
    const BLWString prefix(controller != nullptr && controller->IsMultiplayer() ? u"mp_" : u"");
    if (EFreeplay::IsSpareCarName(mVehicleName, prefix))
    {
        // Hands over the hidden car together with the water setting. A car whose name is not a
        // spare car name simply stays in the scene, hidden.
        if (EFreeplay* freeplay = EFreeplay::GetController())
            freeplay->AddSpareCar(vehicle, mNoWater);
    }
}

// ---- 7: hide object ----

EDestructionMarkerHideObject::EDestructionMarkerHideObject(EGenericObject& object)
    : EDestructionMarker(object.GetPosition(), object.GetId(), kHideObject)
{
}

int32_t EDestructionMarkerHideObject::MayAct()
{
    const int32_t base = EDestructionMarker::MayAct();
    return base != kGo ? base : StandingObjectMayAct(mObjectId, false);
}

int32_t EDestructionMarkerHideObject::CheckCondition()
{
    const EGenericObject* object = FindObject(mObjectId);
    // Uses the delete-wreck distance, as the free-virtual-object marker does, so changing that one
    // setting moves all three markers.
    return object != nullptr ? UnitsOrFire(object->GetPosition(), Meters(Cleanup().mDeleteWreck)) : kGo;
}

void EDestructionMarkerHideObject::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
        object->Hide();
}

// ---- 8: drain liquid ----

EDestructionMarkerDrainLiquid::EDestructionMarkerDrainLiquid(EActor& liquid, int32_t virtualObjectId,
                                                             int32_t waitingPointId, bool clearArea)
    : EDestructionMarker(liquid.GetCenter(), liquid.GetId(), kDrainLiquid), mVirtualObjectId(virtualObjectId),
      mWaitingPointId(waitingPointId), mClearArea(clearArea)
{
}

bool EDestructionMarkerDrainLiquid::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    archive->WriteInt(mVirtualObjectId);
    archive->WriteInt(mWaitingPointId);
    archive->WriteBool(mClearArea);
    return true;
}

bool EDestructionMarkerDrainLiquid::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Int(mVirtualObjectId);
    in.Int(mWaitingPointId);
    in.Bool(mClearArea);
    return in.Ok();
}

// The distance grows with the liquid: its 2D radius plus 30, added as it stands and not passed
// through Meters. A liquid of radius 70 is checked with 100.
int32_t EDestructionMarkerDrainLiquid::CheckCondition()
{
    EScene* scene = Scene();
    const ELiquid* liquid = scene != nullptr && mObjectId >= 0 ? scene->GetLiquid(mObjectId) : nullptr;
    if (liquid == nullptr)
        return kGo;
    return UnitsOrFire(liquid->GetCenter(), liquid->GetRadius2D() + 30.0f);
}

void EDestructionMarkerDrainLiquid::Execute()
{
    EScene* scene = Scene();
    if (scene == nullptr)
        return;
    // Closing the waiting point and hiding the liquid do not depend on each other or on the area;
    // an id below zero means there is none to handle.
    if (EWaitingPoint* point = mWaitingPointId >= 0 ? scene->GetWaitingPoint(mWaitingPointId) : nullptr)
        point->SetActive(false);
    if (ELiquid* liquid = mObjectId >= 0 ? scene->GetLiquid(mObjectId) : nullptr)
        liquid->Hide();
    EVirtualObject* area = mVirtualObjectId >= 0 ? scene->GetVirtualObject(mVirtualObjectId) : nullptr;
    // Everything from here on needs both the flag and an existing area. Without them the terrain
    // type stays as it was.
    if (!mClearArea || area == nullptr)
        return;
    ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder != nullptr)
        finder->UpdateObjectTerrain(area);
    // Fills the list that GetInside returns, so it must run before the loop.
    area->CollectInside(kClearAreaKinds);
    for (EActor* actor : area->GetInside())
    {
        if (EPerson* person = EActor::AsPerson(actor))
        {
            // Carried and hidden persons stay. The others leave the selection first, for the same
            // reason as in the killed-person marker.
            if (!IsCarried(*person) && !person->IsHidden())
            {
                scene->RemoveFromSelection(person);
                scene->RemoveActor(person);
            }
        }
        else if (EVehicle* vehicle = EActor::AsVehicle(actor))
        {
            // Leaves burning, hidden and non-civil vehicles where they are, so the player's own
            // vehicles are not swept away with the traffic.
            if (!vehicle->IsBurning() && !vehicle->IsHidden() && vehicle->IsCivilVehicle())
                scene->RemoveActor(vehicle);
        }
        else if (actor != nullptr && actor->GetType() == kActorObject &&
                 actor->GetName().EqualsNoCase(u"fgrr_signal"))
        {
            scene->RemoveActor(actor);
        }
    }
    // The ground is opened only after the clearing, and the route finder is told again afterwards,
    // since its earlier update still saw the old terrain type.
    area->SetTerrainType(BLString(kFreelyAccessible));
    if (finder != nullptr)
        finder->UpdateObjectTerrain(area);
}

// ---- 9: respawn person ----

bool EDestructionMarkerRespawnPerson::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    saverecord::WriteVector(archive, mPersonPosition);
    WriteMatrix(archive, mRotation);
    archive->WriteString(mPrototypeFile);
    return true;
}

bool EDestructionMarkerRespawnPerson::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Vector(mPersonPosition);
    in.Matrix(mRotation);
    in.Text(mPrototypeFile);
    return in.Ok();
}

// Uses the person's own stored position, which is separate from the marker's. The new person is
// placed first and then hidden, so it waits in the scene until something shows it.
void EDestructionMarkerRespawnPerson::Execute()
{
    EGenericObject* person = CreateFromPrototype(mPrototypeFile, kActorPerson);
    if (person == nullptr)
        return;
    PlaceAt(*person, mPersonPosition, mRotation);
    person->Hide();
}

// ---- 10: show object ----

int32_t EDestructionMarkerShowObject::CheckCondition()
{
    const EGenericObject* object = FindObject(mObjectId);
    if (object == nullptr)
        return kGo;
    const float r = Meters(kFixedSafetyMeters);
    const kit::Vector& at = object->GetPosition();
    // Fire is the only obstacle here, and it gives kRequeue. Units nearby do not hold the object
    // back.
    return AnyBurningObjectInBox(BoxMin(at, r), BoxMax(at, r)) ? kRequeue : kGo;
}

void EDestructionMarkerShowObject::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
        object->Show();
}

// ---- 11: remove named objects ----

EDestructionMarkerRemoveNamedObjects::EDestructionMarkerRemoveNamedObjects(EGenericObject& object,
                                                                           const BLString& name)
    : EDestructionMarker(object.GetPosition(), object.GetId(), kRemoveNamedObjects), mName(name)
{
}

bool EDestructionMarkerRemoveNamedObjects::SerializeTo(EArchive* archive)
{
    EDestructionMarker::SerializeTo(archive);
    archive->WriteString(mName);
    return true;
}

bool EDestructionMarkerRemoveNamedObjects::SerializeFrom(EArchive* archive)
{
    if (!EDestructionMarker::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Text(mName);
    return in.Ok();
}

// Measured from the object's centre, not its position as in most of the markers above.
int32_t EDestructionMarkerRemoveNamedObjects::CheckCondition()
{
    const EGenericObject* object = FindObject(mObjectId);
    return object != nullptr ? UnitsOrFire(object->GetCenter(), Meters(kFixedSafetyMeters)) : kGo;
}

// Treats the two groups differently: the marker's own object is removed from the scene, while the
// plain objects bearing the stored name are only hidden.
void EDestructionMarkerRemoveNamedObjects::Execute()
{
    RemoveFromScene(FindObject(mObjectId));
    EScene* scene = Scene();
    // Comes after the removal, so a marker with an empty name still removes its own object.
    if (scene == nullptr || mName.IsEmpty())
        return;
    // Converted once before the loop, because the name is stored narrow and the actors' names are
    // wide.
    const BLWString name = mName.ToWide();
    // Only the map of plain objects is walked, so a vehicle or person with the same name stays
    // visible. The whole name must match, in any case.
    const EScene::ActorMap* objects = scene->GetMapOfKind(kActorObject);
    if (objects == nullptr)
        return;
    for (const EScene::ActorMap::Node* node = objects->First(); node != nullptr; node = objects->Next(node))
    {
        EActor* actor = node->mValue;
        if (actor != nullptr && actor->GetName().EqualsNoCase(name))
            actor->Hide();
    }
}

// ---- 12: free virtual object ----

EDestructionMarkerFreeVirtualObject::EDestructionMarkerFreeVirtualObject(EActor& virtualObject)
    : EDestructionMarker(virtualObject.GetCenter(), virtualObject.GetId(), kFreeVirtualObject)
{
}

// An area that no longer exists gives kGo, and Execute then returns without doing anything.
int32_t EDestructionMarkerFreeVirtualObject::CheckCondition()
{
    EScene* scene = Scene();
    const EVirtualObject* area =
        scene != nullptr && mObjectId >= 0 ? scene->GetVirtualObject(mObjectId) : nullptr;
    return area != nullptr ? UnitsOrFire(area->GetCenter(), Meters(Cleanup().mDeleteWreck)) : kGo;
}

void EDestructionMarkerFreeVirtualObject::Execute()
{
    EScene* scene = Scene();
    EVirtualObject* area = scene != nullptr && mObjectId >= 0 ? scene->GetVirtualObject(mObjectId) : nullptr;
    if (area == nullptr)
        return;
    // The type must change before the route finder is told, or it would take in the old one.
    // Without a route finder the new type is still set.
    area->SetTerrainType(BLString(kFreelyAccessible));
    if (ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->UpdateObjectTerrain(area);
}
