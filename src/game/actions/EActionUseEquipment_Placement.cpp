// The roadblock and barrier tape roll-outs of the use-equipment action.

#include "game/actions/EActionUseEquipment.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cmath>

namespace
{

constexpr float kRadToDeg = 57.29578f;
constexpr float kRoadblockHeight = 10.0f;
// Distance the owner covers while the tape unrolls, reached when the roll's animation is at its
// end.
constexpr float kTapeWalk = 300.0f;
constexpr float kTurnSearchRadius = 10.0f;
constexpr float kSearchMargin = 0.5f;

// The rotation about the vertical axis by the angle in radians.
kit::Matrix3 Yaw(float radians)
{
    return kit::EulerToMatrix(radians * kRadToDeg, 0.0f, 0.0f);
}

} // namespace

// Creates an object from the prototype, adds it to the scene and leaves it hidden for the roll-out
// to show. Returns null without a scene or prototype, or when the scene does not take the object.
EGenericObject* EActionUseEquipment::PlaceObject(const char16_t* path, const kit::Vector& at,
                                                 const kit::Matrix3& rotation)
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype = prototypes != nullptr ? prototypes->GetPrototype(BLWString(path)) : nullptr;
    if (scene == nullptr || prototype == nullptr)
        return nullptr;
    auto* object = new EObject(prototype);
    // An object the scene did not take still belongs to this method and has to be deleted here.
    if (scene->AddActor(object, false) != object)
    {
        delete object;
        return nullptr;
    }
    // The placement mode has to be set before the transform, so that the object is placed by it.
    object->SetPlacement(EGenericObject::kPlacementLowestCorner);
    object->SetTransformAndPlace(at, rotation);
    object->Hide();
    return object;
}

// The identifiers are reset even if an object is already gone, so no stale one remains.
void EActionUseEquipment::DeletePlaced()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t* id : {&mPlaced1Id, &mPlaced2Id})
    {
        if (EGenericObject* object = FindPlaced(*id))
            scene->DeleteActor(object);
        *id = -1;
    }
}

// Turns the owner towards the target point if there is one, then puts the roll and the finished
// stand, both hidden, at the same spot in front of the owner.
void EActionUseEquipment::PlaceRoadblock()
{
    if (mAtPosition)
    {
        const kit::Matrix3 old = mOwner->GetRotation();
        const kit::Vector& at = mOwner->GetPosition();
        // The angle from the owner to the point: a point straight along +y gives pi / 2, which Yaw
        // turns into 90 degrees.
        mOwner->SetRotation(Yaw(std::atan2(mPosition.y - at.y, mPosition.x - at.x)));
        // The search works on a copy and serves as a test: without a free place for the turned
        // owner the former rotation comes back, and a place that is found does not move the owner.
        kit::Vector place = at;
        const ERouteFinder* router = ERouteFinder::GetInstance();
        if (router == nullptr ||
            !router->FindFreePosition(mOwner, place, kTurnSearchRadius, kSearchMargin, 0, nullptr))
        {
            ConsolePrintf("?Could not rotate owner to face against path dir");
            mOwner->SetRotation(old);
        }
    }
    else
    {
        ConsolePrintf("?no path found for roadblock use.");
    }
    const kit::Matrix3& rotation = mOwner->GetRotation();
    kit::Vector at = mOwner->GetPosition() + rotation * kit::Vector(20.0f, 0.0f, 50.0f, 1.0f);
    // w is set to 1 again because the sum of two vectors need not leave it at 1.
    at.w = 1.0f;
    if (EGenericObject* stand = PlaceObject(kRoadblockStandPrototype, at, rotation))
    {
        stand->SetHeightOffset(kRoadblockHeight);
        // Placed a second time because PlaceObject had placed it before the height offset was set.
        stand->SetTransformAndPlace(at, rotation);
        stand->SetLinkedPerson(mOwner->GetId());
        stand->Hide();
        mPlaced2Id = stand->GetId();
    }
    if (EGenericObject* roll = PlaceObject(kRoadblockPrototype, at, rotation))
        mPlaced1Id = roll->GetId();
    mPlacementStep = 1;
}

void EActionUseEquipment::PlaceBarrierTape()
{
    // A quarter turn clockwise. The offset (0, 20) in the turned frame is (20, 0) in the former
    // one, so the tape lies as far ahead as the roadblock does.
    const kit::Matrix3 rotation = mOwner->GetRotation() * Yaw(-3.14159265f * 0.5f);
    mOwner->SetRotation(rotation);
    kit::Vector at = mOwner->GetPosition() + rotation * kit::Vector(0.0f, 20.0f, 50.0f, 1.0f);
    at.w = 1.0f;
    if (EGenericObject* roll = PlaceObject(kTapePrototype, at, rotation))
        mPlaced1Id = roll->GetId();
    if (EGenericObject* end = PlaceObject(kTapePrototype, at, rotation))
    {
        end->SetLinkedPerson(mOwner->GetId());
        end->Hide();
        mPlaced2Id = end->GetId();
    }
    mPlacementStep = 1;
}

// Shared start of both roll-outs. Step 1 plays the put-down animation; step 3 waits for its end,
// then swaps the carried equipment for the visible roll and starts the roll's animation. Step 4 is
// handled by the callers.
int32_t EActionUseEquipment::StartRollOut(EGenericObject& roll, EGenericObject& other,
                                          const char* rollAnimation, bool walkAlong)
{
    if (mPlacementStep == 1)
    {
        other.Show();
        other.Hide();
        mOwner->PlayAnimation(BLString("putobj03"), 1, 0, 0);
        mPlacementStep = 3;
        return kActionRunning;
    }
    if (!mOwner->IsAnimationFinished())
        return kActionRunning;
    other.Show();
    if (EPerson* person = OwnerPerson())
    {
        person->RemoveEquipment();
        // TapeRollOut moves the owner along with the roll, which calls for the moving animation;
        // at a roadblock the owner stays in place.
        if (walkAlong)
            person->UpdateMoveAnimation(true, false);
        else
            person->PlayIdleAnimation();
    }
    roll.Show();
    roll.PlayAnimation(BLString(rollAnimation), 1, 0, 0);
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = mOwner->GetPosition();
        sound->PlaySample3D(BLWString(kRoadblockSound), at.x, at.y, at.z, false);
    }
    mPlacementStep = 4;
    mInterruptible = false;
    other.Hide();
    return kActionRunning;
}

int32_t EActionUseEquipment::RoadblockRollOut()
{
    EGenericObject* roll = FindPlaced(mPlaced1Id);
    EGenericObject* stand = FindPlaced(mPlaced2Id);
    if (roll == nullptr || stand == nullptr)
        return kActionDone;
    switch (mPlacementStep)
    {
    case 1:
    case 3:
        return StartRollOut(*roll, *stand, "rollout", false);
    case 4:
        if (!roll->IsAnimationFinished())
            return kActionRunning;
        stand->Show();
        EScene::GetInstance()->DeleteActor(roll);
        // The stand has to outlast the action: with the identifiers cleared, DeletePlaced no
        // longer refers to it.
        mPlaced1Id = -1;
        mPlaced2Id = -1;
        return kActionDone;
    default:
        return kActionRunning;
    }
}

int32_t EActionUseEquipment::TapeRollOut()
{
    EGenericObject* roll = FindPlaced(mPlaced1Id);
    EGenericObject* end = FindPlaced(mPlaced2Id);
    if (roll == nullptr || end == nullptr)
        return kActionDone;
    EPerson* person = OwnerPerson();
    switch (mPlacementStep)
    {
    case 1:
    case 3:
        return StartRollOut(*roll, *end, "role_out", true);
    case 4:
    {
        if (roll->IsAnimationFinished())
        {
            end->Show();
            EScene::GetInstance()->DeleteActor(roll);
            mPlaced1Id = -1;
            mPlaced2Id = -1;
            if (person != nullptr)
                person->PlayIdleAnimation();
            return kActionDone;
        }
        const float length = roll->GetAnimationLength();
        // A length of 0 would divide by zero, so progress then stays 0. With length 4 and time 1
        // progress is 0.25, which puts the owner 0.25 * 300 = 75 along a unit direction.
        const float progress = length > 0.0f ? roll->GetAnimationTime() / length : 0.0f;
        const kit::Vector forward = roll->GetDirection();
        kit::Vector at = roll->GetPosition() + kit::Vector(-25.0f, 0.0f, 50.0f, 1.0f);
        at.x += forward.x * kTapeWalk * progress;
        at.y += forward.y * kTapeWalk * progress;
        at.z += forward.z * kTapeWalk * progress;
        at.w = 1.0f;
        mOwner->SetHeightOffset(kRoadblockHeight);
        // The position is worked out afresh from the roll, not added to the owner's last one, so
        // steps of uneven length do not build up an error.
        mOwner->SetTransformAndPlace(at, roll->GetRotation());
        return kActionRunning;
    }
    default:
        return kActionRunning;
    }
}
