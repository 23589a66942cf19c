/*
 * Removes an owner after a delay by fading its technique's alpha or by lowering its height offset
 * below the ground. Update counts the delay down and moves mPhase from waiting through starting to
 * running; Init sets the values all three phases work with. A fade does its whole countdown in the
 * starting phase, while a sinking owner only gets its target and speed there and moves in the
 * running phase. Both end with the answer that has the owner removed, so nothing here deletes it.
 */
#include "game/actions/EActionDisappear.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitShader.h"

#include <algorithm>

namespace
{

// The ground under the point; the point's own height without a scene.
float GroundUnder(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGrid().GetGroundHeight(point) : point.z;
}

} // namespace

EActionDisappear::EActionDisappear() = default;

EActionDisappear::~EActionDisappear() = default;

bool EActionDisappear::Init(EGenericObject* owner, float duration, float delay, bool fade)
{
    // Refused before the base Init, so a null owner changes nothing in the action.
    if (owner == nullptr)
        return false;
    EAction::Init(owner);
    mDuration = duration;
    mFadeLeft = duration;
    mDelay = delay;
    mPhase = kWaiting;
    mFade = fade;
    return true;
}

int32_t EActionDisappear::Update()
{
    const float frame = TickSeconds();
    // Counted in every phase, so the delay turns negative once it has run out; only the waiting
    // phase tests it.
    mDelay -= frame;
    switch (mPhase)
    {
    case kWaiting:
        if (mDelay <= 0.0f)
        {
            if (mFade && mOwner != nullptr)
            {
                EGenericObject::TechniqueList list;
                mOwner->BuildTechniques(list, kFadeTechnique);
                // the previous technique, if any, is let go here
                mFadeEffect = list.empty() ? nullptr : list.front();
                // Needed after a load: SerializeFrom sets the time left to 0, and an action still
                // waiting then would otherwise skip its fade.
                mFadeLeft = mDuration;
            }
            mPhase = kStarting;
        }
        return kActionRunning;
    case kStarting:
        return UpdateStarting(frame);
    default:
        return UpdateRunning(frame);
    }
}

int32_t EActionDisappear::UpdateStarting(float frame)
{
    if (mFade)
    {
        // With a duration of 2 and steps of 0.5 the alpha goes 0.75, 0.5, 0.25, 0, and the fourth
        // step ends the phase. The countdown does not depend on the technique, so an owner without
        // one is still removed on time.
        mFadeLeft -= frame;
        // a duration of 0 or less has nothing left to fade: transparent at
        // once (the ratio would never fall for a negative one)
        const float alpha = mDuration > 0.0f ? std::clamp(mFadeLeft / mDuration, 0.0f, 1.0f) : 0.0f;
        if (mFadeEffect != nullptr)
            mFadeEffect->SetConstant(kFadeConstant, alpha, alpha, alpha, alpha);
        if (alpha <= 0.0f)
            mPhase = kRunning;
        return kActionRunning;
    }
    if (mOwner == nullptr)
    {
        mPhase = kRunning;
        return kActionRunning;
    }
    // Taken before the placement changes, so that the free height starts where the owner stands.
    const kit::Vector position = mOwner->GetPosition();
    mOwner->SetPlacement(EGenericObject::kPlacementFree);
    mOwner->SetHeightOffset(position.z);
    const float boxHeight = mOwner->GetBoxMax().z - mOwner->GetBoxMin().z;
    // Ground at 100 and a box 50 high give a target of 100 - 1.2 x 50 = 40. From height 100 over a
    // duration of 3 the speed is then (40 - 100) / 3 = -20, negative because it is added to the
    // height.
    mTargetHeight = GroundUnder(position) - kSinkDepthFactor * boxHeight;
    // a duration of 0 or less goes all the way in the next step
    mSinkSpeed = mDuration > 0.0f ? (mTargetHeight - position.z) / mDuration : mTargetHeight - position.z;
    mPhase = kRunning;
    return kActionRunning;
}

int32_t EActionDisappear::UpdateRunning(float frame)
{
    if (mFade || mOwner == nullptr)
        return kActionDoneRemoveOwner;
    const float height = mOwner->GetHeightOffset();
    // Tested before moving, so an owner already at or below its target is removed without sinking.
    // The last step may pass the target a little, which is why this is not a test for equality.
    if (height <= mTargetHeight)
        return kActionDoneRemoveOwner;
    mOwner->SetHeightOffset(mDuration > 0.0f ? height + frame * mSinkSpeed : mTargetHeight);
    return kActionRunning;
}

void EActionDisappear::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mDuration);
    info->SetFloat(1, mDelay);
    info->SetFloat(2, mTargetHeight);
}

bool EActionDisappear::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mDelay);
    archive->WriteInt(mPhase);
    archive->WriteFloat(mTargetHeight);
    archive->WriteBool(mFade);
    archive->WriteFloat(mSinkSpeed);
    return true;
}

bool EActionDisappear::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    float duration = 0.0f;
    float delay = 0.0f;
    int32_t phase = kWaiting;
    float targetHeight = 0.0f;
    bool fade = false;
    float sinkSpeed = 0.0f;
    if (!maprecord::ReadFloat(archive, duration) || !maprecord::ReadFloat(archive, delay) ||
        !maprecord::ReadInt(archive, phase) || !maprecord::ReadFloat(archive, targetHeight) ||
        !maprecord::ReadBool(archive, fade) || !maprecord::ReadFloat(archive, sinkSpeed))
        return false;
    // Update treats any value it does not know as the running phase, which can remove the owner at
    // once; a phase out of range therefore fails the load.
    if (phase < kWaiting || phase > kRunning)
        return false;
    mDuration = duration;
    mDelay = delay;
    mPhase = phase;
    mTargetHeight = targetHeight;
    mFade = fade;
    mSinkSpeed = sinkSpeed;
    // the fading time left is not saved: a fade in phase 1 ends at once
    mFadeLeft = 0.0f;
    mFadeEffect.reset();
    return true;
}
