// The turntable ladder's pose: the segments, basket, turntable and cannon
// from the three joints, the person in the basket, the cannon's aim and its
// water jet, the automatic search for a fire near the basket, and the basket
// person's fall.

#include "game/vehicles/EVFTurntableLadder.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaterJet.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr float kDegreesPerRadian = 57.29578f;
// Object, house, vehicle and open house.
constexpr int32_t kSearchTypeMask = 0x200E;
// Object flags that keep an object from the search: held, and the other
// exclusion mark.
constexpr uint32_t kSearchExcludedFlags = 0x80000000u | 0x40000000u;
// The person stands this far ahead in the basket.
constexpr float kPersonForward = 20.0f;
// From the cannon's far end back to the nozzle.
constexpr float kNozzleBack = 15.0f;
// The nozzle offset is in the cannon's own axes, so this shifts it sideways along the cannon's y
// axis and turns with the cannon.
constexpr float kNozzleSide = -5.0f;
// The nozzle of the pose from the vehicle's entity lies this much lower.
constexpr float kEntityNozzleDrop = 100.0f;
// Persons that fall out land within this radius, with this clearance.
constexpr float kFallRadius = 100.0f;
constexpr float kFallClearance = 0.5f;
constexpr int32_t kFallDamageKind = 3;

// The heading is the first Euler angle, so this is the inverse of Heading for a rotation that has
// no pitch or roll.
kit::Matrix3 TurnAboutZ(float degrees)
{
    return kit::EulerToMatrix(degrees, 0.0f, 0.0f);
}

// The first Euler angle (the heading) of a rotation, in degrees.
float Heading(const kit::Matrix3& rotation)
{
    return kit::MatrixToEuler(rotation).x;
}

bool HasAnimationName(const EObject& part)
{
    return !part.GetCurrentAnimationName().IsEmpty();
}

// CannonAimPoint asks this before it treats an actor as a generic object; fire objects are not in
// the list and take their own branch there.
bool IsGenericKind(int32_t type)
{
    return type == kActorObject || type == kActorHouse || type == kActorVehicle || type == kActorPerson ||
           type == kActorOpenHouse;
}

// Where the cannon sprays at the target: a burning object's extinguish
// position, a burning fire object's fire position, else the centre.
kit::Vector CannonAimPoint(EActor& target, const EVehicle* vehicle)
{
    // A target that no longer burns, or a burning one that is neither a generic object nor a fire
    // object, falls through to its centre, so the cannon has a point to aim at for every target.
    if (target.IsBurning())
    {
        if (IsGenericKind(target.GetType()))
        {
            if (const EGenericObject* object = EActor::AsGenericObject(&target))
                return object->GetCommandTargetPosition(vehicle, EVFTurntableLadder::kExtinguishTargetKind,
                                                        nullptr);
        }
        if (const EFireObject* fire = EActor::AsFireObject(&target))
            return fire->GetTargetPosition(vehicle, EVFTurntableLadder::kExtinguishTargetKind, nullptr);
    }
    return target.GetCenter();
}

// A person that leaves the basket stands on the ground nearby.
void PutOnGround(EPerson& person)
{
    // The custom placement is set before the person is placed. The free-position search then works
    // on the local position, and SetTransform applies what that holds afterwards. Without a route
    // finder the person simply stays where the basket had them. The route finder rebuilds the
    // person last, once the final transform is set.
    person.SetPlacement(EGenericObject::kPlacementCustom);
    kit::Vector position = person.GetPosition();
    kit::Matrix3 rotation = person.GetRotation();
    person.PlaceCustom(position, rotation);
    ERouteFinder* router = ERouteFinder::GetInstance();
    if (router != nullptr)
        router->FindFreePosition(&person, position, kFallRadius, kFallClearance, 0, nullptr);
    person.SetTransform(position, rotation);
    if (router != nullptr)
        router->RebuildObject(&person);
}

} // namespace

kit::Matrix3 EVFTurntableLadder::VehicleFrame() const
{
    // a rocking body is shown tilted by its entity alone
    const kit::Entity* entity = mVehicle->GetEntity();
    if (mVehicle->mRocking != 0 && entity != nullptr)
        return entity->GetRotationMatrix();
    return mVehicle->GetRotation();
}

void EVFTurntableLadder::PlaceSegments(const kit::Vector& position, const kit::Matrix3& frame)
{
    // Read from the right: a segment is raised by the elevation, swung by the turntable and then
    // carried by the vehicle.
    const kit::Matrix3 ladder = frame * mTurntable * mElevation;
    // The base's rest position is added outside the turntable's rotation. Turning the ladder
    // therefore swings l1 about the base and leaves the base itself where it is.
    kit::Vector at = position + frame * (mTurntable * (mElevation * mSegmentOffsets[0]) + mBaseRestPosition);
    mSegments[0]->SetPosition(at);
    for (size_t k = 1; k < mSegments.size(); ++k)
    {
        // Offsets add up along the ladder, each taken from the segment before it. With x offsets
        // of 30, 20 and 20 for l2 to l4, they stand 30, 50 and 70 ahead of l1, so lengthening the
        // offset of l2 by 10 carries l3 and l4 along by 10 too.
        at = at + ladder * mSegmentOffsets[k];
        mSegments[k]->SetPosition(at);
    }
}

// The chain runs from the vehicle outwards: segments, ladder tip, basket, then person and cannon,
// each placed from the one before. Aiming comes after the nozzle is known, and the cannon part is
// set last because aiming changes mCannonRotation. That matrix is carried from call to call, so
// the person and the nozzle are placed with the aim of the previous call.
void EVFTurntableLadder::PlaceParts()
{
    if (mVehicle == nullptr || !HasAllParts())
        return;
    const kit::Matrix3 frame = VehicleFrame();
    const kit::Vector position = mVehicle->GetPosition();
    const kit::Matrix3 ladder = frame * mTurntable * mElevation;

    // This must run first: the tip below is read back from the position of l4.
    PlaceSegments(position, frame);

    // the basket stays level while it is up or moving on the supports
    const bool level = mInstalled != 0 && (mBasketUp != 0 || mBasketMoving != 0);
    // A level basket keeps the vehicle's heading and drops its pitch and roll; otherwise the
    // basket tilts with the vehicle.
    const kit::Matrix3 basketFrame = level ? TurnAboutZ(Heading(frame)) : frame;

    // The tip lies one segment length ahead of the origin of l4, along the ladder's x axis.
    const kit::Vector tip = mSegments[3]->GetPosition() + ladder * kit::Vector(mLengths[3], 0.0f, 0.0f);
    const kit::Vector basket = tip + mTurntable * (basketFrame * mBasketOffset);
    mBasket->SetPosition(basket);

    if (EPerson* person = GetBasketPerson())
    {
        const bool carrying = person->mCarriedPersonId != -1;
        // Somebody who works the cannon or carries a person stands in line with the cannon's
        // sideways offset; anybody else stands in the middle.
        const float side = mUsingCannon != 0 || carrying ? mCannonOffset.y : 0.0f;
        kit::Vector at = basket + mTurntable * (basketFrame * kit::Vector(kPersonForward, side, 0.0f));
        // The drop is taken straight down in world space, whatever the basket's tilt: a basket at
        // height 900 puts the person at 790.
        at.z -= kPersonDrop;
        person->SetPositionXYZ(at.x, at.y, at.z);
        person->SetHeightOffset(at.z);
        kit::Matrix3 rotation = basketFrame * mTurntable;
        // The person turns along with the cannon while using it.
        if (mUsingCannon != 0)
            rotation = rotation * mCannonRotation;
        if (carrying)
        {
            const BLString animation = person->GetCurrentAnimationName();
            // A carrier is turned a further -90 degrees in heading except during the idle
            // animation. An empty animation name counts as not idle, so it gets the turn as well.
            if (animation.IsEmpty() || !animation.EqualsNoCase("idle"))
                rotation = rotation * kit::EulerToMatrix(-90.0f, 0.0f, 0.0f);
        }
        person->SetRotation(rotation);
        // A client leaves the fall to the other side and only shows the person. The drop clears
        // mBasketPersonId and mUsingCannon, so the next call finds nobody here, while the rest of
        // this pose still completes.
        if (person->mLifeState >= kPersonInjured && !InClientGame())
            DropBasketPerson();
    }

    // This is the cannon's origin before the pivot correction further down; the nozzle and the aim
    // direction are both taken from it.
    kit::Vector cannon = basket + mTurntable * (basketFrame * mCannonOffset);
    const bool animatedCannon = HasAnimationName(*mCannon);
    // The nozzle is a point in the cannon's axes, turned into the world. For a model 120 long it
    // is (105, -5, 0): 15 back from the far end and 5 to the side.
    mNozzle = cannon + frame * mTurntable * mCannonRotation *
                           kit::Vector(PartLength(mCannon.get()) - kNozzleBack, kNozzleSide, 0.0f);
    if (animatedCannon)
        mNozzle.z -= kAnimatedNozzleDrop;
    mNozzle.w = 1.0f;

    mBase->SetPosition(position + frame * mBaseRestPosition);

    // The rest rotation from the prototype is applied first, so the basket keeps its own built-in
    // orientation under the turntable's turn.
    mBasket->SetRotation(basketFrame * mTurntable * mBasketRestRotation);
    for (const std::unique_ptr<EObject>& segment : mSegments)
        segment->SetRotation(ladder);
    mBase->SetRotation(frame * mTurntable);

    // The target is looked up by identifier on each call, so one that has disappeared is treated
    // like no target: the cannon swings back to straight ahead and the jet stops.
    EActor* target = GetCannonTarget();
    if (target == nullptr)
    {
        mCannonRotation = kit::Matrix3::Identity();
        if (mWaterJet != nullptr && mWaterJet->IsActive())
            mWaterJet->SetActive(false);
    }
    else if (mWaterJet != nullptr)
    {
        const kit::Vector aim = CannonAimPoint(*target, mVehicle);
        mWaterJet->SetRotation(kit::MatrixLookAt(mNozzle, aim));
        mWaterJet->SetStart(mNozzle);
        mWaterJet->SetTarget(aim);
        // The cannon is aimed before the jet gets its new elevation, so AimCannon reads the
        // elevation set by the previous call.
        AimCannon(aim - cannon);

        // the launch angle from the squared horizontal share of the unit
        // direction (its square root is not taken)
        const kit::Vector u = (aim - mNozzle).Normalized();
        // The clamp keeps rounding from pushing the value outside the range of acos. A level
        // direction gives 1, hence 0 degrees and the step 25; a direction 30 degrees up gives
        // 0.75, hence about 41 degrees and the step 50; one at 45 degrees gives 0.5, hence 60
        // degrees and the step 75.
        const float horizontal = std::clamp(u.x * u.x + u.y * u.y, 0.0f, 1.0f);
        const float elevation = std::acos(horizontal) * kDegreesPerRadian;
        const float step = elevation < 25.0f ? 25.0f : (elevation < 50.0f ? 50.0f : 75.0f);
        // the jet is recomputed when the angle changed or is not its step's
        // value: going through the step value marks it in both cases
        mWaterJet->SetElevation(step);
        mWaterJet->SetElevation(elevation);
        mWaterJet->SetActive(true);
        mWaterJet->Update();
    }

    // Built only now so that it contains the aim just computed.
    const kit::Matrix3 cannonTurn = basketFrame * mTurntable * mCannonRotation;
    if (animatedCannon)
    {
        // an animated cannon turns about a point below its origin
        const kit::Vector up(0.0f, 0.0f, 1.0f);
        // The origin shifts so that the pivot point stays fixed. With a level basket and the
        // cannon pitched by 30 degrees, the origin moves 53.5 sideways and about 14.3 down; with
        // no cannon rotation the two up vectors cancel and nothing moves.
        cannon = cannon + (cannonTurn * up - (basketFrame * mTurntable) * up) * kCannonPivotDepth;
    }
    mCannon->SetRotation(cannonTurn);
    mCannon->SetPosition(cannon);
}

// A second way to pose the ladder, from the position and rotation of the vehicle's entity instead
// of the vehicle's own. The basket follows the entity's full tilt here, with no levelling, and the
// cannon is put straight ahead. The person and the water jet are not touched. It answers true even
// when there was nothing to place.
bool EVFTurntableLadder::UpdateParts(const kit::Vector& velocity)
{
    (void)velocity;
    const kit::Entity* entity = mVehicle != nullptr ? mVehicle->GetEntity() : nullptr;
    if (entity == nullptr || !HasAllParts())
        return true;
    const kit::Matrix3 frame = entity->GetRotationMatrix();
    const kit::Vector position = entity->GetPosition();
    const kit::Matrix3 ladder = frame * mTurntable * mElevation;

    PlaceSegments(position, frame);
    const kit::Vector tip = mSegments[3]->GetPosition() + ladder * kit::Vector(mLengths[3], 0.0f, 0.0f);
    const kit::Vector basket = tip + mTurntable * (frame * mBasketOffset);
    mBasket->SetPosition(basket);
    const kit::Vector cannon = basket + mTurntable * (frame * mCannonOffset);
    mNozzle =
        cannon + frame * mTurntable * mCannonRotation * kit::Vector(PartLength(mCannon.get()), 0.0f, 0.0f);
    mNozzle.z -= kEntityNozzleDrop;
    mNozzle.w = 1.0f;
    mCannon->SetPosition(cannon);
    mBase->SetPosition(position + frame * mBaseRestPosition);
    mBasket->SetRotation(frame * mTurntable * mBasketRestRotation);
    for (const std::unique_ptr<EObject>& segment : mSegments)
        segment->SetRotation(ladder);
    mBase->SetRotation(frame * mTurntable);
    // Resetting the stored matrix, and not just the part's rotation, makes the next PlaceParts
    // start from a cannon that points straight ahead.
    mCannonRotation = kit::Matrix3::Identity();
    mCannon->SetRotation(frame * mTurntable);
    return true;
}

// Yields mCannonRotation relative to the turntable, which is why the turntable's own direction is
// subtracted: PlaceParts multiplies the result onto the basket frame and the turntable. A
// turntable heading of 90 and a target heading of 120 give a cannon turn of 30.
void EVFTurntableLadder::AimCannon(const kit::Vector& direction)
{
    if (mVehicle == nullptr || !HasAllParts())
        return;
    kit::Vector ahead =
        TurnAboutZ(Heading(mVehicle->GetRotation())) * (mTurntable * kit::Vector(1.0f, 0.0f, 0.0f));
    kit::Vector toward = direction;
    const EMission* mission = RunningMission();
    // Outside the special mode both directions are flattened, so they differ in heading alone. In
    // that mode the height difference counts too.
    if (mission == nullptr || !mission->IsSpecialMode())
    {
        ahead.z = 0.0f;
        toward.z = 0.0f;
    }
    ahead.Normalize();
    toward.Normalize();
    float aheadHeading = 0.0f;
    float aheadPitch = 0.0f;
    float towardHeading = 0.0f;
    float towardPitch = 0.0f;
    float roll = 0.0f;
    VectorToAngles(ahead, aheadHeading, aheadPitch, roll);
    VectorToAngles(toward, towardHeading, towardPitch, roll);
    // Negative pitch raises the cannon, so it may rise by at most 60 degrees and never dips below
    // the turntable's line: a difference of -80 becomes -60, and one of 10 becomes 0.
    float pitch = std::clamp(towardPitch - aheadPitch, -60.0f, 0.0f);
    // the jet's elevation of the last update decides with a jet
    if (mWaterJet != nullptr)
        pitch = -mWaterJet->GetElevation();
    mCannonRotation = kit::EulerToMatrix(towardHeading - aheadHeading, pitch, 0.0f);
}

void EVFTurntableLadder::AutoAim()
{
    if (mVehicle == nullptr || !HasAllParts())
        return;
    EVehicle& vehicle = *mVehicle;
    // The search only acts for an idle vehicle, so it does not replace orders under way. Energy at
    // or below a tenth of the maximum also stops it: with a maximum of 1000, that is 100 or less.
    if (vehicle.HasActions() || vehicle.mDestroyed != 0 || vehicle.mDefect != 0 ||
        0.1f * vehicle.mMaxEnergy >= vehicle.mEnergy)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const kit::Vector basket = mBasket->GetPosition();
    scene->GetGrid().CollectActorsNearPoint(basket.x, basket.y, basket.z, kSearchRadius, kSearchTypeMask);
    // what the mission answers may query the grid again: walk a copy
    const std::vector<EActor*> candidates = scene->GetGrid().GetResults();

    EMission* mission = RunningMission();
    const bool cannonRule = mission != nullptr && mission->IsSpecialMode();
    // Without a mission the reach is 0, but it is only compared under the special mode, which
    // needs a mission.
    const float reach = mission != nullptr ? std::fabs(mission->GetExtinguishRange()) : 0.0f;
    const BLString extinguish("Extinguish");
    EGenericObject* best = nullptr;
    bool bestInReach = false;
    float bestDistance = kSearchRadius;
    for (EActor* actor : candidates)
    {
        EGenericObject* object = EActor::AsGenericObject(actor);
        if (object == nullptr || object == &vehicle || !object->IsBurning() || object->mHouseId != -1 ||
            (object->GetFlags() & kSearchExcludedFlags) != 0)
            continue;
        // The mission has a veto on each candidate, the same command check by name; without a
        // mission every burning candidate passes.
        if (mission != nullptr && !mission->CanIssueCommand(extinguish, &vehicle, object))
            continue;
        const kit::Vector spot = object->GetCommandTargetPosition(&vehicle, kExtinguishTargetKind, nullptr);
        bool inReach = false;
        if (cannonRule)
        {
            // Reach is measured from the nozzle, while the nearest object is chosen by distance
            // from the basket.
            if ((spot - mNozzle).Length() > reach)
                continue;
            inReach = true;
        }
        const float distance = (spot - basket).Length();
        // The comparison is strict: an object whose target position is exactly kSearchRadius away
        // is not taken, and of two at equal distance the first one found stays.
        if (distance < bestDistance)
        {
            best = object;
            bestDistance = distance;
            bestInReach = inReach;
        }
    }
    if (best == nullptr)
        return;

    vehicle.ClearActions();
    // bestInReach can only be true in the special mode, so the supports are queued there alone and
    // only if they are not out yet. The order matters: install, then turn the base towards the
    // fire, then spray.
    if (bestInReach && mInstalled == 0)
        ActionPush::PushByName(vehicle, 0, "EActionInstall",
                               [](EAction& action, EGenericObject* owner) { return action.Init(owner); });
    ActionPush::PushByName(vehicle, 0, "EActionTurnBase",
                           [best](EAction& action, EGenericObject* owner)
                           { return action.InitWithObject(owner, best, 0, 0); });
    ActionPush::PushByName(vehicle, 0, "EActionCannonExtinguish",
                           [best](EAction& action, EGenericObject* owner)
                           { return action.InitCannonExtinguish(owner, best, kSearchCoolingValue, 0); });
}

void EVFTurntableLadder::DropBasketPerson()
{
    EPerson* person = GetBasketPerson();
    EScene* scene = EScene::GetInstance();
    if (person != nullptr && scene != nullptr)
    {
        PutOnGround(*person);
        // The carried person is taken out of the container list here, before that list is copied
        // below, so that one person is not dropped and injured twice.
        if (EPerson* carried = scene->GetPerson(person->mCarriedPersonId))
        {
            PutOnGround(*carried);
            person->RemoveContained(carried);
            carried->SetCarrier(nullptr, false);
            carried->Injure(kFallDamageKind, true, -1);
        }
        person->mCarriedPersonId = -1;
        // The loop erases from the person's own list, so it walks a copy; erasing from the list
        // being walked would invalidate the iteration.
        const std::vector<int32_t> contained = person->GetContainedIds();
        for (int32_t id : contained)
        {
            EPerson* held = scene->GetPerson(id);
            if (held == nullptr)
                continue;
            PutOnGround(*held);
            held->SetHeightOffset(0.0f);
            person->mContainedIds.erase(
                std::remove(person->mContainedIds.begin(), person->mContainedIds.end(), id),
                person->mContainedIds.end());
            held->mContainerId = 0;
            held->SetCarrier(nullptr, false);
            held->Injure(kFallDamageKind, true, -1);
            held->PlayInjuredAnimation();
        }
        // Both links to a vehicle are cut only if they point at this one; a link to another
        // vehicle stays.
        if (mVehicle != nullptr && person->mLinkedVehicleId == mVehicle->GetId())
            person->SetLinkedVehicle(nullptr);
        if (mVehicle != nullptr && person->GetVehicle() == mVehicle)
            person->SetVehicle(nullptr);
        person->Injure(kFallDamageKind, true, -1);
    }
    // Cleared even when the person could not be found, so a stale identifier does not keep the
    // basket occupied.
    mBasketPersonId = -1;
    mUsingCannon = 0;
}
