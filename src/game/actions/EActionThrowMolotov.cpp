/*
 * Takes a person through the two throw animations and lets a bottle fly at the release, using the
 * static launch helpers of EActionThrow. Heat, radius and culprit are not used here: they are
 * stored until Release passes them to the check action on the bottle, which then carries its own
 * values. The bottle in the hand is equipment that the start sets and the release clears, and Stop
 * clears it when the throw ends in between.
 */
#include "game/actions/EActionThrowMolotov.h"

#include "game/actions/EActionCheckMolotov.h"
#include "game/actions/EActionThrow.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EActionThrowMolotov::Init(EGenericObject* owner, const kit::Vector& target, float heat, float radius,
                               int32_t culprit)
{
    EAction::Init(owner);
    mState = kStateStart;
    mTargetPoint = kit::Vector(target.x, target.y, target.z, 1.0f);
    mHeat = heat;
    mRadius = radius;
    mCulprit = culprit;
    return true;
}

bool EActionThrowMolotov::InitThrow(EGenericObject* owner, const kit::Vector& target, float value)
{
    // The single value becomes the heat; the radius is the fixed one of the class and the culprit
    // is passed as -1.
    return Init(owner, target, value, kFixedRadius, -1);
}

int32_t EActionThrowMolotov::Update()
{
    EPerson* thrower = EActor::AsPerson(mOwner);
    // An owner that is no person counts as done here, whereas EActionThrow fails in that case.
    if (thrower == nullptr)
        return kActionDone;
    switch (mState)
    {
    case kStateStart:
        thrower->PlayAnimation(BLString("throwgrenade01"), 1, 0, 0);
        // Sets the whole equipment value instead of adding a flag, so whatever the person held
        // before is replaced. The release sets 0 and does not bring it back.
        thrower->SetEquipment(kEquipmentBottle);
        mState = kStateWindUp;
        return kActionRunning;
    case kStateWindUp:
        if (thrower->IsAnimationFinished())
        {
            thrower->PlayAnimation(BLString("throwgrenade02"), 1, 0, 0);
            mState = kStateRelease;
        }
        return kActionRunning;
    case kStateRelease:
        // The hand is emptied before the launch and whatever its outcome. Release gives no result,
        // so the animation plays to its end even when no bottle could be made.
        thrower->SetEquipment(0);
        Release();
        mState = kStateFinish;
        return kActionRunning;
    case kStateFinish:
        return thrower->IsAnimationFinished() ? kActionDone : kActionRunning;
    default:
        return kActionRunning;
    }
}

void EActionThrowMolotov::Release()
{
    EPerson* thrower = EActor::AsPerson(mOwner);
    EObject* bottle = EActionThrow::MakeThrownObject(kBottlePrototype, u"molotov");
    if (thrower == nullptr || bottle == nullptr)
        return;
    kit::Vector hand;
    thrower->GetRightHandTransform(&hand, nullptr);
    // The flat throw is never asked for, so a bottle is lobbed inside a house too, unlike the
    // grenade.
    if (!EActionThrow::LaunchThrownObject(*bottle, hand, mTargetPoint, kMaxThrow, false))
    {
        // without a check the bottle never bursts
        ConsolePrintf("?molotov has no/wrong physics object");
        return;
    }
    // Copied into locals so that the set-up captures plain values and does not need this action.
    const float heat = mHeat;
    const float radius = mRadius;
    const int32_t culprit = mCulprit;
    EActionThrow::PutOnThrownObject(
        *bottle, 4, new EActionCheckMolotov(),
        [bottle, heat, radius, culprit](EAction& action)
        { return static_cast<EActionCheckMolotov&>(action).Init(bottle, heat, radius, culprit); });
}

void EActionThrowMolotov::Stop(bool aborted)
{
    (void)aborted;
    EPerson* person = EActor::AsPerson(mOwner);
    // Compared as a whole value, not as a bit, so other equipment is left alone. After the release
    // the value is 0 and nothing happens here.
    if (person != nullptr && person->GetEquipment() == kEquipmentBottle)
        person->SetEquipment(0);
}

void EActionThrowMolotov::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTargetPoint.x);
    info->SetFloat(1, mTargetPoint.y);
    info->SetFloat(2, mTargetPoint.z);
}

bool EActionThrowMolotov::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    const float point[3] = {mTargetPoint.x, mTargetPoint.y, mTargetPoint.z};
    archive->WriteVector(point);
    archive->WriteInt(mState);
    archive->WriteFloat(mHeat);
    archive->WriteFloat(mRadius);
    archive->WriteInt(mCulprit);
    return true;
}

bool EActionThrowMolotov::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    float point[3] = {0.0f, 0.0f, 0.0f};
    int32_t state = 0;
    float heat = 0.0f;
    float radius = 0.0f;
    int32_t culprit = -1;
    // The order is that of SerializeTo. One failed read gives up the whole record, and the members
    // keep their values.
    if (!maprecord::ReadVector(archive, point) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, heat) || !maprecord::ReadFloat(archive, radius) ||
        !maprecord::ReadInt(archive, culprit))
    {
        ConsolePrintf("?EActionThrowMolotov::SerializeFrom failed");
        return false;
    }
    // The saved point has three parts, so w is set to 1 again.
    mTargetPoint = kit::Vector(point[0], point[1], point[2], 1.0f);
    mState = state;
    mHeat = heat;
    mRadius = radius;
    mCulprit = culprit;
    return true;
}
