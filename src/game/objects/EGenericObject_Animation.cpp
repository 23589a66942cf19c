// The generic object's animations: playing by name, the default animation,
// pausing and the queries; and the objects linked to it by name.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/ConfigManager.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

namespace
{

// "run..." or "walk...", ignoring case.
bool IsWalkOrRun(const BLString& name)
{
    // An empty or shorter name simply fails both comparisons. Any name that starts this way
    // counts, so "walk_injured" shares its phase with "run".
    return name.Left(3).EqualsNoCase("run") || name.Left(4).EqualsNoCase("walk");
}

bool HasAnimationData(const kit::Entity* entity)
{
    // A null entity and an entity without a model both count as having no animation data.
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    return model != nullptr && model->GetSequenceSetCount() > 0;
}

// Vegetation sways only at the full detail level.
bool IsVegetation(const EPrototype& prototype)
{
    // The directory the prototype is filed under decides, not its own name.
    const BLWString& group = prototype.GetDirectory();
    return group.EqualsNoCase(u"Trees") || group.EqualsNoCase(u"Bushes") || group.EqualsNoCase(u"Plants");
}

} // namespace

void EGenericObject::PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait)
{
    // Both flags are stored before the early returns, so they hold the latest request even when
    // nothing starts playing.
    mAnimationLooped = looped != 0;
    mAnimationImmediate = immediate != 0;
    // the ragdoll moves the person; the animation waits until it is back
    if (mType == kActorPerson && mPhysicsDriven)
    {
        mPendingAnimation = name;
        return;
    }
    if (!HasAnimationData(mEntity))
        return;

    // The position is read while the old walk or run is still current. Without it, switching
    // between walking and running would restart the step cycle and make the feet jump.
    if (mCurrentAnimation != nullptr && IsWalkOrRun(mCurrentAnimation->mName))
        mWalkPhase = mAnimationPlayer.GetPosition();

    if (name.EqualsNoCase("none") && mCurrentAnimation != nullptr)
    {
        // The players are paused here because the lookup below finds no entry for such a name
        // unless the prototype has one, and the null branch pauses nothing.
        mAnimationPlayer.PauseAll();
        mCurrentAnimation = nullptr;
    }

    const PrototypeAnimation* entry =
        mPrototype != nullptr ? mPrototype->GetAnimations().FindValue(name) : nullptr;
    if (entry == nullptr)
        mCurrentAnimation = nullptr;
    else if (entry != mCurrentAnimation)
    {
        // Looping scenery starts at a random fraction, so that equal objects side by side don't
        // move in step: a draw of 16384 gives about 0.5. Other types and modes begin at 0.
        const float start =
            mType == kActorObject && entry->mMode == 1 ? static_cast<float>(BLRand()) / 32767.0f : 0.0f;
        mAnimationPlayer.Play(entry, looped != 0, start);
        if (immediate != 0)
            mEntity->HandleAnimations(0.0f);
        // A phase of -1 or less means that none has been stored. The position is set after Play,
        // which has already placed the animation at its start value.
        if (mWalkPhase > -1.0f && IsWalkOrRun(name))
            mAnimationPlayer.SetPosition(mWalkPhase);
        mCurrentAnimation = entry;
        // Waiting is accepted just for mode 0. Asking again for the current animation skips this
        // whole branch, so it neither restarts nor changes the wait mark.
        mWaitForAnimation = wait != 0 && entry->mMode == 0;
    }

    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        PlayChildAnimation(state, BLString());
    }
}

void EGenericObject::ResumeLoadedMoveAnimation()
{
    // The name is taken and cleared before the checks, so a loaded animation is tried a single
    // time, even if it turns out to be unusable.
    const BLString name = mLoadedAnimationName;
    mLoadedAnimationName = BLString();
    if (!IsWalkOrRun(name) || mPhysicsDriven || mPrototype == nullptr ||
        mPrototype->GetAnimations().FindValue(name) == nullptr)
        return;
    // the base's play: the person's own resets the idle and collapse marks,
    // which the record restored
    const bool wait = mWaitForAnimation;
    // PlayAnimation gets 0 for wait and would clear the restored mark, hence the save and restore
    // around it.
    EGenericObject::PlayAnimation(name, 1, 0, 0);
    mWaitForAnimation = wait;
}

void EGenericObject::StartDefaultAnimation()
{
    // The player is reset and bound to the present entity before anything is played, since the
    // entity may have been replaced by a burn stage.
    mAnimationPlayer.Reset();
    if (mEntity != nullptr && mPrototype != nullptr && mPrototype->GetAnimationCount() > 0)
        mAnimationPlayer.Init(mEntity, mPrototype->HasAnimationKind(EAnimationPlayer::kKindVertex),
                              mPrototype->HasAnimationKind(EAnimationPlayer::kKindSkeletal));

    if (QOR::Game::GetInstance() != nullptr && mPrototype != nullptr && IsVegetation(*mPrototype) &&
        DetailLevel() < 2)
    {
        PlayAnimation(BLString("none"), 0, 0, 0);
        return;
    }
    if (mStartAnimation.IsEmpty())
    {
        PlayAnimation(mPrototype != nullptr ? mPrototype->GetDefaultAnimation() : BLString("none"), 1, 0, 0);
        return;
    }
    // the start animation of the map or save game plays once
    const BLString start = mStartAnimation;
    // Clearing the name makes the next call fall back on the prototype's default. The animation
    // itself is still started as looped.
    mStartAnimation = BLString();
    PlayAnimation(start, 1, 0, 0);
}

bool EGenericObject::IsAnimationFinished() const
{
    // No current animation counts as finished, so a caller waiting for the end is not held up.
    // Otherwise one child model still playing is enough to keep this false.
    if (mCurrentAnimation == nullptr)
        return true;
    for (const auto& [id, state] : mChildModels)
    {
        (void)id;
        if (state.mAnimationPlayer.IsPlaying())
            return false;
    }
    return !mAnimationPlayer.IsPlaying();
}

void EGenericObject::PauseAnimations()
{
    mAnimationsPaused = true;
    mAnimationPlayer.PauseAll();
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        state.mAnimationPlayer.PauseAll();
    }
}

void EGenericObject::ResumeAnimations()
{
    // The flag is cleared before the early return, so the object doesn't stay marked as paused
    // when it has nothing to resume.
    mAnimationsPaused = false;
    // without a current animation the players stay as they are
    if (mCurrentAnimation == nullptr)
        return;
    mAnimationPlayer.ResumeAll();
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        state.mAnimationPlayer.ResumeAll();
    }
}

void EGenericObject::SetAnimationTime(float seconds, bool keepPaused)
{
    mAnimationPlayer.SetTime(seconds, keepPaused);
}

float EGenericObject::GetAnimationTime() const
{
    return mAnimationPlayer.GetTime();
}

void EGenericObject::SetAnimationPosition(float position)
{
    mAnimationPlayer.SetPosition(position);
}

float EGenericObject::GetAnimationLength() const
{
    return mAnimationPlayer.GetDuration();
}

// ---- Linked objects ----

EActor* EGenericObject::FindActorByLinkName(const BLWString& name) const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    const EScene::ActorMap& actors = scene->GetActors();
    // This is a linear walk over the scene's actors; with duplicate names the first in map order
    // wins.
    for (const EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        if (node->mValue != nullptr && node->mValue->GetName().EqualsNoCase(name))
            return node->mValue;
    }
    return nullptr;
}

EActor* EGenericObject::FindLinkedObject() const
{
    // The name is resolved anew on each call and no pointer is kept, so the result follows actors
    // that come and go.
    return mHasLink && !mLinkName.IsEmpty() ? FindActorByLinkName(mLinkName) : nullptr;
}

EActor* EGenericObject::FindLinkedObject2() const
{
    return mHasLink2 && !mLinkName2.IsEmpty() ? FindActorByLinkName(mLinkName2) : nullptr;
}
