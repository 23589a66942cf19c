/*
 * Plays prototype animations on an engine entity through slots, one for vertex animation or two
 * for skeletal. One of the Init methods has to succeed before Play does anything; Play then picks
 * a slot, sets up its control and, with a mixer, eases that slot in and the other out. Most
 * queries look at the current slot, whose index Play takes from the mixer input and which stays 0
 * without a mixer. Start times come from the engine timer, while positions come from the control
 * itself.
 */
#include "game/world/EAnimationPlayer.h"

#include "game/scene/PrototypeAnimation.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitThreadManager.h"
#include "platform/kit/KitTimer.h"

#include <algorithm>
#include <cmath>

namespace
{

// A fully eased-out input counts no more.
constexpr float kEaseEpsilon = 0.001f;

float EngineTime()
{
    return static_cast<float>(kit::GetTimer().GetTime());
}

// The renderer's settings live with the application; the player only reads
// them, through kept handles (every animated object asks as it is made).
bool RenderSwitch(const char* name, bool fallback)
{
    const ConsoleVar* var = ConsoleVarHandle::Held(name).Get();
    return var != nullptr ? var->GetBool() : fallback;
}

} // namespace

EAnimationPlayer::EAnimationPlayer() = default;

EAnimationPlayer::~EAnimationPlayer()
{
    Reset();
}

// Moving keeps the slots' raw control pointers valid: the controls live on the heap, and the
// shared pointers that hold them move along.
EAnimationPlayer::EAnimationPlayer(EAnimationPlayer&&) noexcept = default;
EAnimationPlayer& EAnimationPlayer::operator=(EAnimationPlayer&&) noexcept = default;

// Makes no call on the entity, only forgets it. The transition time falls back to 0.4 seconds too,
// so an owner that changed it must set it again after a reset.
void EAnimationPlayer::Reset()
{
    mInitialised = false;
    mMixer.reset();
    mAnimConfig.reset();
    mEntity = nullptr;
    mTransitionTime = kDefaultTransitionTime;
    mSlots.clear();
    mCurrentSlot = 0;
}

void EAnimationPlayer::Init(kit::Entity* entity, bool hasVertex, bool hasSkeletal)
{
    if (hasVertex && !hasSkeletal)
        InitVertex(entity);
    else if (hasSkeletal && !hasVertex)
        InitSkeletal(entity);
}

void EAnimationPlayer::InitVertex(kit::Entity* entity)
{
    mEntity = entity;
    mSlots.resize(1);
    mSlots[0].mMixerInput = 0;
    mInitialised = true;
}

void EAnimationPlayer::InitSkeletal(kit::Entity* entity)
{
    // Stored before the checks below, so HasEntity can be true while IsInitialised is still false.
    mEntity = entity;
    if (entity == nullptr)
        return;
    mAnimConfig = kit::AnimConfig::CreateSkeletal(entity->GetModelShared());
    if (!mAnimConfig)
        return;
    mSlots.resize(2);
    mMixer = std::make_shared<kit::AnimMixer>();
    mAnimConfig->SetFinalResult(mMixer);
    for (Slot& slot : mSlots)
    {
        slot.mSkeletalControl = std::make_shared<kit::SkeletalAnimControl>();
        slot.mControl = slot.mSkeletalControl.get();
        // GetCurrentSlot later uses this input number as an index into mSlots, so the new mixer's
        // inputs have to be numbered in slot order, 0 and 1.
        slot.mMixerInput = mMixer->AddInput(slot.mSkeletalControl);
    }
    entity->SetAnimConfig(mAnimConfig);
    mInitialised = true;
}

bool EAnimationPlayer::CountsInMix(const Slot& slot) const
{
    if (!mMixer)
        return true;
    // The transition test keeps a slot counted when it has just begun to ease in and its value is
    // still near 0. At 0.0005 with no transition running, the slot is out of the mix.
    return mMixer->GetEaseValue(slot.mMixerInput) > kEaseEpsilon || mMixer->IsInTransition(slot.mMixerInput);
}

// Tries three choices in order: the slot that already holds this animation, which is then
// restarted; a slot that is free, paused or faded out; and last the one that started earliest.
// With both slots busy since 3.0 and 5.5 seconds, the first is taken over.
EAnimationPlayer::Slot* EAnimationPlayer::ChooseSlot(const PrototypeAnimation* animation)
{
    if (mSlots.empty())
        return nullptr;
    for (Slot& slot : mSlots)
    {
        if (slot.mAnimation == animation)
            return &slot;
    }
    for (Slot& slot : mSlots)
    {
        // a slot without a control (a vertex slot before its first play, or
        // after a morph target) is free
        if (slot.mControl == nullptr || slot.mControl->IsPaused())
            return &slot;
        if (mMixer && !CountsInMix(slot))
            return &slot;
    }
    Slot* oldest = &mSlots[0];
    for (Slot& slot : mSlots)
    {
        if (slot.mStartTime < oldest->mStartTime)
            oldest = &slot;
    }
    return oldest;
}

void EAnimationPlayer::Play(const PrototypeAnimation* animation, bool blend, float startPosition)
{
    if (!mInitialised || mEntity == nullptr || mEntity->GetModel() == nullptr || animation == nullptr)
        return;
    mAnimConfig = mEntity->GetAnimConfigShared();
    if (mAnimConfig && animation->mKind == kKindSkeletal && RenderSwitch("r_hwskinning", false))
        mAnimConfig->SetHardwareSkinning(true);

    // Modes 1 and 2 loop; other modes play without the loop flag.
    uint32_t flags = (animation->mMode == 1 || animation->mMode == 2) ? kit::kAnimFlagLoop : 0;
    if (RenderSwitch("r_anim_usethread", true) && kit::GetThreadManager().GetThreadCount() >= 1)
        flags |= kit::kAnimFlagWorkerThreads;

    Slot* slot = ChooseSlot(animation);
    if (slot == nullptr)
        return;

    kit::Model* model = mEntity->GetModel();
    const kit::AnimSequenceSet* set = model->GetSequenceSet(animation->mSetIndex);
    const kit::AnimSequence* sequence =
        set != nullptr ? set->GetSequence(animation->mSequenceIndex) : nullptr;
    // The slot has been chosen but not changed yet, so a set or sequence index that finds nothing
    // leaves the running animation alone.
    if (sequence == nullptr)
        return;

    // The console factor is read at each play: 1.5 in the prototype times 2 gives 3. A control
    // already running keeps the speed it was given.
    const float speed = animation->mSpeed * k7_animspeed.GetFloat();
    if (animation->mKind == kKindVertex)
    {
        // A length of exactly 0 marks a single pose. The slot then has no control, so IsPlaying
        // does not count it and GetPlayedFraction returns 1.
        if (sequence->GetLength() == 0.0f)
        {
            // a morph target: a fixed pose instead of a control
            if (slot->mControl != nullptr)
                slot->mControl->Pause();
            slot->mControl = nullptr;
            slot->mVertexControl.reset();
            mAnimConfig = kit::AnimConfig::CreateMorph(mEntity->GetModelShared());
            mEntity->SetAnimConfig(mAnimConfig);
            if (mAnimConfig)
                mAnimConfig->AddMorphTarget(sequence, 1.0f);
        }
        else
        {
            mAnimConfig = kit::AnimConfig::CreateVertex(mEntity->GetModelShared());
            auto control = std::make_shared<kit::VertexAnimControl>();
            control->SetCurrentSequence(sequence);
            control->SetFlags(flags);
            control->SetSpeed(speed);
            control->Play();
            // The shared pointer keeps the new control alive for the slot, since mControl is raw.
            // Both must be replaced together, or mControl could point at the released control.
            slot->mVertexControl = control;
            slot->mControl = control.get();
            if (mAnimConfig)
                mAnimConfig->AddVertexInput(control, 1.0f);
            mEntity->SetAnimConfig(mAnimConfig);
        }
    }
    else if (slot->mControl != nullptr)
    {
        slot->mControl->SetCurrentSequence(sequence);
        slot->mControl->SetFlags(flags);
        slot->mControl->SetSpeed(speed);
        slot->mControl->Play();
    }

    // Has to follow SetCurrentSequence, because the fraction refers to the new sequence.
    if (slot->mControl != nullptr)
        slot->mControl->SetCurrentSequencePosition(startPosition);
    slot->mAnimation = animation;
    // The clock starts now whatever the start position: a play begun at 0.5 still reports a played
    // fraction of 0 at first.
    slot->mStartTime = EngineTime();
    slot->mEasedOut = false;
    mEntity->SetAnimateAlways(animation->mAnimateAlways);

    if (mMixer)
    {
        // A transition of 0.4 seconds into a sequence of 0.25 is cut to 0.25; without blend the
        // ease is 0.
        const float ease = blend ? std::min(mTransitionTime, sequence->GetLength()) : 0.0f;
        mMixer->EaseIn(slot->mMixerInput, ease);
        mCurrentSlot = slot->mMixerInput;
        for (Slot& other : mSlots)
        {
            // A slot already told to fade is skipped, so its fade is not started over by a further
            // play. Playing in that slot clears the mark again.
            if (&other == slot || other.mEasedOut)
                continue;
            mMixer->EaseOut(other.mMixerInput, ease);
            other.mEasedOut = true;
        }
    }
}

void EAnimationPlayer::PauseAll()
{
    for (Slot& slot : mSlots)
    {
        if (slot.mControl != nullptr)
            slot.mControl->Pause();
    }
}

void EAnimationPlayer::ResumeAll()
{
    for (Slot& slot : mSlots)
    {
        if (slot.mControl != nullptr)
            slot.mControl->Play();
    }
}

void EAnimationPlayer::StopLooping()
{
    for (Slot& slot : mSlots)
    {
        // Clears the loop bit alone and keeps the worker thread flag. The next Play sets the flags
        // anew, so looping can return.
        if (slot.mControl != nullptr)
            slot.mControl->SetFlags(slot.mControl->GetFlags() & ~kit::kAnimFlagLoop);
    }
}

bool EAnimationPlayer::IsPlaying() const
{
    // A slot that is fading out still counts, so this can be true after the current control has
    // been paused.
    return std::any_of(mSlots.begin(), mSlots.end(),
                       [this](const Slot& slot) {
                           return slot.mControl != nullptr && !slot.mControl->IsPaused() && CountsInMix(slot);
                       });
}

const EAnimationPlayer::Slot* EAnimationPlayer::GetCurrentSlot() const
{
    // With no slots the index 0 already fails the range check, which covers a player that was
    // never set up.
    if (mCurrentSlot < 0 || mCurrentSlot >= GetSlotCount())
        return nullptr;
    return &mSlots[static_cast<size_t>(mCurrentSlot)];
}

kit::AnimControl* EAnimationPlayer::CurrentControl() const
{
    const Slot* slot = GetCurrentSlot();
    return slot != nullptr ? slot->mControl : nullptr;
}

const PrototypeAnimation* EAnimationPlayer::GetCurrentAnimation() const
{
    const Slot* slot = GetCurrentSlot();
    if (slot == nullptr || slot->mControl == nullptr || slot->mControl->IsPaused() || !CountsInMix(*slot))
        return nullptr;
    return slot->mAnimation;
}

float EAnimationPlayer::GetElapsedTime() const
{
    const Slot* slot = GetCurrentSlot();
    if (slot == nullptr || slot->mControl == nullptr)
        return 0.0f;
    return EngineTime() - slot->mStartTime;
}

float EAnimationPlayer::GetPlayedFraction() const
{
    const Slot* slot = GetCurrentSlot();
    if (slot == nullptr || slot->mControl == nullptr || slot->mControl->GetCurrentSequence() == nullptr)
        return 1.0f;
    // The floor of 0.01 avoids a division by zero. The speed's sign is dropped so that backwards
    // play also counts up: 1.5 seconds at speed -2 over a length of 4 gives 0.75. A looping
    // animation stays at 1 after its first pass.
    const float length = std::max(slot->mControl->GetSequenceLength(), 0.01f);
    const float fraction = (EngineTime() - slot->mStartTime) * std::fabs(slot->mControl->GetSpeed()) / length;
    return std::clamp(fraction, 0.0f, 1.0f);
}

float EAnimationPlayer::GetPosition() const
{
    const kit::AnimControl* control = CurrentControl();
    if (control == nullptr)
        return 0.0f;
    const float length = control->GetSequenceLength();
    const float position = length > 0.0f ? control->GetCurrentSequenceTime() / length : 0.0f;
    // At time 1 of 4 a forward control gives 0.25 and a backward one 0.75.
    return control->GetSpeed() < 0.0f ? 1.0f - position : position;
}

void EAnimationPlayer::SetPosition(float fraction)
{
    if (kit::AnimControl* control = CurrentControl())
        control->SetCurrentSequencePosition(fraction);
}

float EAnimationPlayer::GetTime() const
{
    const kit::AnimControl* control = CurrentControl();
    return control != nullptr ? control->GetCurrentSequenceTime() : 0.0f;
}

void EAnimationPlayer::SetTime(float seconds, bool keepPaused)
{
    kit::AnimControl* control = CurrentControl();
    if (control == nullptr || control->GetCurrentSequence() == nullptr)
        return;
    // The slot's start time is not moved, so GetElapsedTime and GetPlayedFraction take no notice
    // of the jump. Without keepPaused, a control that was paused starts running.
    control->SetCurrentSequenceTime(seconds);
    if (keepPaused)
        control->Pause();
    else
        control->Play();
}

float EAnimationPlayer::GetDuration() const
{
    const kit::AnimControl* control = CurrentControl();
    // Returning 1 keeps a division by the duration defined when there is no control; a control's
    // own length is passed on unchanged.
    return control != nullptr ? control->GetSequenceLength() : 1.0f;
}
