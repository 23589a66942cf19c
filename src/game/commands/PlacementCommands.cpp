/*
 * Carries out the orders of persons who hold equipment, in two ways. Jump pad, shears and chain
 * saw act on a target at once by queued walk and use actions. Tape and road block take two steps:
 * the first order disables all commands but a pick command, whose CheckTarget then shows a preview
 * around the unit, turned toward the command position. OnIssued removes that preview, and Execute
 * queues the laying and leaves the unit only "PickUp". A pick command keeps one preview and its
 * blocked flag between calls, and these two must change together.
 */
#include "game/commands/PlacementCommands.h"

#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/ObjectHandlingCommands.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"

#include <cmath>
#include <vector>

// Needed only as the element type of the hit list, which holds pointers, so the declaration is
// enough.
class ECollisionObject;

namespace
{

// The equipment constants are compared for equality with the held value, not masked.
constexpr int32_t kEquipmentShears = 2;
constexpr int32_t kEquipmentChainsaw = 4;
constexpr int32_t kEquipmentJumpPad = 8;
constexpr int32_t kEquipmentRoadBlock = 16;
constexpr int32_t kEquipmentBarrierTape = 0x1000000;

// A laid jump pad inflated in front of the house.
constexpr int32_t kJumpPadLaid = 2;
// Measured from the house's jump pad position through the pad target, not from where the unit
// stands.
constexpr float kJumpPadWalkOn = 500.0f;
constexpr int32_t kWalkToShears = 2;
constexpr int32_t kWalkToChainsaw = 13;
constexpr float kUseJumpPadTime = 3.0f;
constexpr float kUseShearsTime = 6.0f;
constexpr float kUseChainsawTime = 10.0f;
constexpr float kLayTime = 3.0f;
// The tape's walk after laying: aside by the side step, back by the back
// step; then the turn to a point far ahead and the halt.
constexpr float kTapeSideStep = 150.0f;
constexpr float kTapeBackStep = 50.0f;
constexpr float kTapeLookAhead = 5000.0f;
constexpr float kTapeHaltValue = 250.0f;

constexpr float kRadToDeg = 57.29578f;
// A quarter turn about the vertical axis, in the house's degrees.
constexpr float kQuarterTurn = 90.0f;

constexpr const char16_t* kTapeFreePrototype = u"mod:Prototypes/Objects/Equipment/barrier_tape2_green.k7p";
constexpr const char16_t* kTapeBlockedPrototype = u"mod:Prototypes/Objects/Equipment/barrier_tape2_red.k7p";
// Serves as both the free and the blocked preview, so a collision does not change how the road
// block looks.
constexpr const char16_t* kRoadBlockPrototype = u"mod:Prototypes/Objects/Equipment/roadblock02.k7p";

// Takes degrees; the other two angles stay 0, so the result never tilts.
kit::Matrix3 Yaw(float degrees)
{
    return kit::EulerToMatrix(degrees, 0.0f, 0.0f);
}

// The turn about the vertical axis from the unit toward the point.
kit::Matrix3 YawToward(const kit::Vector& from, const kit::Vector& to)
{
    // Height is ignored. A point straight along y gives 90 degrees, and two equal points give 0,
    // which is no real direction; callers therefore compare the distance with kTurnDistance where
    // that matters.
    return Yaw(std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg);
}

// Includes the height difference, unlike YawToward.
float Distance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Falls back to the origin without a game.
kit::Vector CommandPosition()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f);
}

// A valid person who holds the equipment and sits in no vehicle.
bool IsFreeHolder(GameObject& unit, int32_t equipment)
{
    PersonObject person(unit);
    return person.IsValid() && person.GetEquipment() == equipment && commandrules::IsInNoVehicle(person);
}

// The same test as IsFreeHolder without the vehicle rule, so a person who sits in a vehicle still
// passes.
bool HoldsAsPerson(GameObject& unit, int32_t equipment)
{
    PersonObject person(unit);
    return person.IsValid() && person.GetEquipment() == equipment;
}

} // namespace

// ---- Halt

ECommandHalt::ECommandHalt() : ECommand(FindCommandSettings("Halt")) {}

// Stricter than the other actor checks here: the person must also be outside any vehicle and
// neither lead nor carry somebody.
bool ECommandHalt::CheckActorImpl(GameObject& unit)
{
    PersonObject person(unit);
    return IsFreeHolder(unit, kEquipmentBarrierTape) && !person.IsLeadingPerson() &&
           !person.IsCarryingPerson();
}

bool ECommandHalt::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return unit.IsValid() && target.GetId() == unit.GetId() && CheckActorImpl(unit);
}

// Queues no action. Disabling "Halt" along with the rest is what opens the second step, because
// MayPlace of the pick command demands that "Halt" be disabled.
void ECommandHalt::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (EGenericObject* object = unit.IsValid() ? unit.GetGenericObject() : nullptr)
        object->DisableCommandsExcept(BLString("PickHaltPosition"));
}

// ---- UseRoadBlock

ECommandUseRoadBlock::ECommandUseRoadBlock() : ECommand(FindCommandSettings("UseRoadBlock")) {}

bool ECommandUseRoadBlock::CheckActorImpl(GameObject& unit)
{
    return HoldsAsPerson(unit, kEquipmentRoadBlock);
}

bool ECommandUseRoadBlock::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return HoldsAsPerson(unit, kEquipmentRoadBlock) && target.GetId() == unit.GetId();
}

// Nothing is laid yet; the unit is only left with the command that picks the place.
void ECommandUseRoadBlock::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (EGenericObject* object = unit.IsValid() ? unit.GetGenericObject() : nullptr)
        object->DisableCommandsExcept(BLString("PickUseRoadblockPosition"));
}

// ---- UseJumppad

ECommandUseJumppad::ECommandUseJumppad() : ECommand(FindCommandSettings("UseJumppad")) {}

bool ECommandUseJumppad::CheckActorImpl(GameObject& unit)
{
    return HoldsAsPerson(unit, kEquipmentJumpPad) && commandrules::MissionCounter("Houses for jumppad") > 0;
}

bool ECommandUseJumppad::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!IsFreeHolder(unit, kEquipmentJumpPad))
        return false;
    OpenHouseObject house(target);
    // The validity test must stay first, since the house is dereferenced right after it. A house
    // with a laid pad, or one without a pad target, is refused.
    return house.IsValid() && house.GetOpenHouse()->mJumpPadState != kJumpPadLaid && house.HasJumpPadTarget();
}

// The person walks to the pad target, uses the equipment on the house and then walks on along the
// line from the pad position through the target.
void ECommandUseJumppad::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    OpenHouseObject house(target);
    if (!house.IsValid())
        return;
    kit::Vector pad;
    kit::Vector side;
    house.GetJumpPadTarget(pad);
    house.GetJumpPadPosition(side);
    unit.PushMoveTo(4, pad, true);
    unit.PushUseEquipment(0, &house, childId, kUseJumpPadTime);
    const kit::Vector along(pad.x - side.x, pad.y - side.y, pad.z - side.z);
    const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
    // Stretches the line to a length of 500. With side at the origin and pad at (200, 0, 0) the
    // scale is 2.5 and the walk ends at (500, 0, 0). If both points coincide, the scale is 0 and
    // the walk ends at side, without a division by zero.
    const float scale = length > 0.0f ? kJumpPadWalkOn / length : 0.0f;
    unit.PushMoveTo(
        0, kit::Vector(side.x + along.x * scale, side.y + along.y * scale, side.z + along.z * scale), true);
}

// ---- UseShears

ECommandUseShears::ECommandUseShears() : ECommand(FindCommandSettings("UseShears")) {}

bool ECommandUseShears::CheckActorImpl(GameObject& unit)
{
    return HoldsAsPerson(unit, kEquipmentShears) &&
           commandrules::MissionCounter("Car with enclosed person") > 0;
}

bool ECommandUseShears::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    VehicleObject car(target);
    if (!car.IsValid() || !IsFreeHolder(unit, kEquipmentShears))
        return false;
    // The car must not be defect, must hold an enclosed person and must not be carried itself.
    return car.IsDefect() == 0 && car.HasEnclosedPerson() && !car.IsCarried();
}

void ECommandUseShears::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    GameObject car(target);
    kit::Vector point;
    // The car supplies the approach point for this unit and walk kind, and the walk goes to that
    // fixed point as it was when the order was given.
    car.GetCommandTargetPosition(point, &unit, kWalkToShears);
    unit.PushMoveTo(4, point, true);
    unit.PushTurnTo(0, &car, 0.0f);
    unit.PushUseEquipment(0, &car, childId, kUseShearsTime);
}

// ---- UseChainSaw

ECommandUseChainSaw::ECommandUseChainSaw() : ECommand(FindCommandSettings("UseChainSaw")) {}

bool ECommandUseChainSaw::CheckActorImpl(GameObject& unit)
{
    return HoldsAsPerson(unit, kEquipmentChainsaw) && commandrules::MissionCounter("Cutable_Objects") > 0;
}

// Only validity is asked of the object; the counter of cuttable objects is read in CheckActorImpl.
bool ECommandUseChainSaw::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    return IsFreeHolder(unit, kEquipmentChainsaw) && GameObject(target).IsValid();
}

void ECommandUseChainSaw::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    GameObject object(target);
    unit.PushMoveToObject(4, &object, kWalkToChainsaw);
    unit.PushTurnTo(0, &object, 0.0f);
    unit.PushUseEquipment(0, &object, childId, kUseChainsawTime);
}

// ---- The pick commands

ECommandPlacementPick::ECommandPlacementPick(const char* rowName, const Rules& rules)
    : ECommand(FindCommandSettings(rowName)), mRules(rules)
{
}

// Null when there is no preview or when its object has gone in the meantime, so callers must test
// the result each time.
EGenericObject* ECommandPlacementPick::GetPreview() const
{
    return mPreview.IsValid() ? mPreview.GetGenericObject() : nullptr;
}

// Also called when no preview exists, and then it just resets the handle and the flag.
void ECommandPlacementPick::DeletePreview()
{
    EScene* scene = EScene::GetInstance();
    if (EGenericObject* preview = GetPreview(); preview != nullptr && scene != nullptr)
        scene->DeleteActor(preview);
    mPreview = GameObject();
    // a new preview starts free: a blocked state kept from a dropped one
    // would leave a fresh green preview standing where it collides
    mPreviewBlocked = false;
}

// On success the scene holds the preview and DeletePreview removes it through the scene. On
// failure the handle and the flag stay as they were.
bool ECommandPlacementPick::CreatePreview(bool blocked)
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    const char16_t* path = blocked ? mRules.mBlockedPrototype : mRules.mFreePrototype;
    EPrototype* prototype = prototypes != nullptr ? prototypes->GetPrototype(BLWString(path)) : nullptr;
    if (scene == nullptr || prototype == nullptr)
        return false;
    auto* preview = new EObject(prototype);
    // Any other return value means the scene did not take the object, so it is still ours to
    // delete.
    if (scene->AddActor(preview, false) != preview)
    {
        delete preview;
        return false;
    }
    preview->SetPlacement(EGenericObject::kPlacementLowestCorner);
    preview->SetHeightOffset(kPreviewHeight);
    mPreview = GameObject(preview);
    mPreviewBlocked = blocked;
    return true;
}

// The preview stands at a fixed offset from the unit, turned by the rotation. The cursor thus
// chooses only the direction, never the distance.
void ECommandPlacementPick::PlacePreview(const EGenericObject& unit, const kit::Matrix3& rotation)
{
    EGenericObject* preview = GetPreview();
    if (preview == nullptr)
        return;
    const kit::Vector offset = rotation * kit::Vector(kPreviewOffsetX, 0.0f, kPreviewOffsetZ);
    const kit::Vector& at = unit.GetPosition();
    preview->SetTransformAndPlace(kit::Vector(at.x + offset.x, at.y + offset.y, at.z + offset.z), rotation);
    preview->Show();
}

// Requires the first step to have disabled the locking command. The type test lets the callers use
// AsPerson straight afterwards, so it has to be evaluated before that.
bool ECommandPlacementPick::MayPlace(EGenericObject* unit) const
{
    return unit != nullptr && unit->IsCommandEnabled(BLString(mRules.mLockingCommand)) == 0 &&
           unit->GetType() == kActorPerson;
}

// A failed check also removes the preview, so none is left behind when the selection grows beyond
// one unit or the equipment changes.
bool ECommandPlacementPick::CheckActor(EGenericObject* unit)
{
    const EScene* scene = EScene::GetInstance();
    if (MayPlace(unit) && scene != nullptr && scene->GetSelection().size() <= 1)
    {
        if (EActor::AsPerson(unit)->GetEquipment() == mRules.mEquipment)
            return true;
    }
    DeletePreview();
    return false;
}

// More than a query: each accepted call moves the preview and, except on a client, turns the unit
// as well.
bool ECommandPlacementPick::CheckTarget(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    if (!MayPlace(unit) || EActor::AsPerson(unit)->GetEquipment() != mRules.mEquipment)
    {
        DeletePreview();
        return false;
    }
    if (GetPreview() == nullptr)
    {
        mPreview = GameObject();
        mPreviewBlocked = false;
        // If no preview can be made, the place is accepted without a collision test.
        if (!CreatePreview(false))
            return true;
    }
    EGenericObject* preview = GetPreview();
    const kit::Vector cursor = CommandPosition();
    // Close to the unit the direction to the cursor would swing at the slightest movement, so the
    // preview keeps its present rotation there.
    const kit::Matrix3 rotation = Distance(cursor, unit->GetPosition()) > kTurnDistance
                                      ? YawToward(unit->GetPosition(), cursor)
                                      : preview->GetRotation();
    PlacePreview(*unit, rotation);
    // The unit stands a quarter turn away from the preview. On a client its rotation is left
    // alone.
    if (!commandrules::IsNetworkClient())
        unit->SetRotation(rotation * Yaw(kQuarterTurn));

    std::vector<ECollisionObject*> hits;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    // Without a route finder every place counts as free. Only the result is used, not the
    // collected hits.
    const bool collides = router != nullptr && router->FindCollisions(preview, preview->GetPosition(),
                                                                      preview->GetRotation(), hits, 0, 0.0f);
    if (collides)
    {
        // The preview is rebuilt only when the state changes; while it stays blocked, the existing
        // one is just moved.
        if (!mPreviewBlocked)
            Recreate(*unit, true, cursor);
        return false;
    }
    if (mPreviewBlocked)
        Recreate(*unit, false, cursor);
    mPreviewBlocked = false;
    return true;
}

// Swaps the prototype by deleting and creating anew. The new preview knows nothing of the old
// position, so it has to be placed again before returning.
void ECommandPlacementPick::Recreate(EGenericObject& unit, bool blocked, const kit::Vector& cursor)
{
    DeletePreview();
    if (!CreatePreview(blocked))
    {
        // No preview exists at this point; the next CheckTarget notices that and starts over with
        // a free one.
        mPreviewBlocked = blocked;
        return;
    }
    const bool client = commandrules::IsNetworkClient();
    const kit::Matrix3 toward = YawToward(unit.GetPosition(), cursor);
    // Near the unit this is the rotation of the newly created preview, not that of the deleted
    // one. The pointer is valid because CreatePreview has just succeeded.
    const kit::Matrix3 toward30 =
        Distance(cursor, unit.GetPosition()) > kTurnDistance ? toward : GetPreview()->GetRotation();
    const kit::Matrix3 quarter = Yaw(kQuarterTurn);
    if (mRules.mTape && !blocked)
    {
        if (!client)
            unit.SetRotation(toward30 * quarter);
        PlacePreview(unit, toward30);
    }
    else if (mRules.mTape)
    {
        unit.SetRotation(toward);
        PlacePreview(unit, unit.GetRotation());
    }
    else if (!blocked)
    {
        unit.SetRotation(toward);
        PlacePreview(unit, toward);
        unit.SetRotation(toward * quarter);
    }
    else
    {
        if (!client)
            unit.SetRotation(toward30);
        PlacePreview(unit, toward30);
    }
}

// The preview has served its purpose once the order is out, whether or not a unit is given.
void ECommandPlacementPick::OnIssued(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    DeletePreview();
    if (unit != nullptr && commandrules::IsNetworkClient())
        unit->UpdateCommandStates(false);
}

// Lays the equipment at the unit's own position and rotation, as CheckTarget left them; the target
// argument is not used.
void ECommandPlacementPick::Execute(EGenericObject* unit, EActor* /*target*/, int32_t childId)
{
    if (unit == nullptr || !IsSwitchOn(kSwitchExecute))
        return;
    unit->UpdateCommandStates(false);
    GameObject handle(unit);
    // refused (mode 4) while the unit is frozen or its head holds on
    handle.PushUseEquipment(4, &handle, childId, kLayTime);
    if (mRules.mTape)
    {
        // The first column is the direction the unit faces, the same axis that YawToward turns
        // toward a point.
        const kit::Vector facing = unit->GetRotation().Column(0);
        const kit::Vector side = Yaw(-kQuarterTurn) * facing;
        const kit::Vector& at = unit->GetPosition();
        // With the unit at the origin facing (1, 0, 0), side is (0, -1, 0) and the unit steps to
        // (-50, -150, 0), aside and slightly back from the tape.
        const kit::Vector aside(at.x + kTapeSideStep * side.x - kTapeBackStep * facing.x,
                                at.y + kTapeSideStep * side.y - kTapeBackStep * facing.y,
                                at.z + kTapeSideStep * side.z - kTapeBackStep * facing.z);
        unit->PushAction<EActionMove>(0, aside);
        // The point is taken from the old position, but it lies so far ahead that the unit faces
        // almost as before: in the example the turn from (-50, -150) to (5000, 0) differs by about
        // 1.7 degrees.
        handle.PushTurnTo(0,
                          kit::Vector(at.x + kTapeLookAhead * facing.x, at.y + kTapeLookAhead * facing.y,
                                      at.z + kTapeLookAhead * facing.z),
                          0.0f);
        handle.PushHalt(0, kTapeHaltValue, 0);
    }
    // Must come after UpdateCommandStates, so that no later call here changes the command states
    // again. ECommandPickUp keeps itself visible for a road block layer whose "MoveTo" is
    // disabled, even while loaded.
    unit->DisableCommandsExcept(BLString("PickUp"));
}

// The tape flag selects the walk aside and the halt in Execute, and its own pair of rotations in
// Recreate.
ECommandPickHaltPosition::ECommandPickHaltPosition()
    : ECommandPlacementPick("PickHaltPosition",
                            {"Halt", kEquipmentBarrierTape, kTapeFreePrototype, kTapeBlockedPrototype, true})
{
}

// Without the tape flag the unit stays where it laid the block, with no walk, turn or halt queued.
ECommandPickUseRoadblockPosition::ECommandPickUseRoadblockPosition()
    : ECommandPlacementPick("PickUseRoadblockPosition", {"UseRoadblock", kEquipmentRoadBlock,
                                                         kRoadBlockPrototype, kRoadBlockPrototype, false})
{
}
