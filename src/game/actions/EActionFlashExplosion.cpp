/*
 * Burns down a fuse on the owner, then sets off a flash that stuns persons around it and finally
 * has the owner removed. Init starts the smoke, and Update adds up tick time in mElapsed and calls
 * Explode when the fuse has run out. The particle effect in mFlash marks the phase: while it is
 * live, Update only keeps it at the owner and waits out kAfterFlash. The particle manager owns
 * that effect and may end it by itself, so DropLostFlash has to run before the stored pointer is
 * used.
 */
#include "game/actions/EActionFlashExplosion.h"

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionSetStunned.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWeather.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <vector>

namespace
{

// Without a running game the tick is 0, so the fuse stands still.
float TickTime()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

} // namespace

EActionFlashExplosion::~EActionFlashExplosion()
{
    // Also clears mFlash when the particle manager is gone, which is why the next lines can use
    // the manager without a null test.
    DropLostFlash();
    if (mFlash != nullptr)
        ParticleManager::GetInstance()->DestroyEffect(mFlash);
    // an action deleted without Stop (a list cleared, a loaded record thrown
    // away) leaves no smoke behind; a grenade being deleted itself is no
    // longer in the scene and stops its smoke on its own
    const EScene* scene = EScene::GetInstance();
    // mOwner may already point to a deleted object, so it is only compared here, not followed. The
    // scene must return the very same pointer for the saved id before the smoke is touched.
    if (mOwnerId == -1 || scene == nullptr || scene->GetGenericObject(mOwnerId) != mOwner)
        return;
    if (EObject* grenade = Grenade())
        grenade->StopSmoke();
}

void EActionFlashExplosion::Stop(bool aborted)
{
    (void)aborted;
    // here, not in the destructor: the grenade may be going itself then
    if (EObject* grenade = Grenade())
        grenade->StopSmoke();
}

// Null for an owner that is not an EObject. The smoke calls are then skipped, while the fuse and
// the explosion work the same.
EObject* EActionFlashExplosion::Grenade() const
{
    return EActor::AsObject(mOwner);
}

void EActionFlashExplosion::DropLostFlash()
{
    const ParticleManager* particles = ParticleManager::GetInstance();
    if (mFlash != nullptr && (particles == nullptr || !particles->IsLive(mFlash)))
        mFlash = nullptr;
}

bool EActionFlashExplosion::Init(EGenericObject* owner, float fuse)
{
    EAction::Init(owner);
    // Kept for the destructor, which cannot ask mOwner for its id any more.
    mOwnerId = owner != nullptr ? owner->GetId() : -1;
    mFuse = fuse;
    mElapsed = 0.0f;
    if (EObject* grenade = Grenade())
        grenade->StartSmoke();
    return true;
}

int32_t EActionFlashExplosion::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    // Time runs on after the explosion too. With a fuse of 2.0 and ticks of 0.5, the fourth update
    // explodes.
    mElapsed += TickTime();
    if (EObject* grenade = Grenade())
        grenade->FollowSmoke();
    DropLostFlash();
    if (mFlash != nullptr)
    {
        mFlash->SetPosition(mOwner->GetPosition());
        // The wait is counted from the end of the fuse on the same clock, so no second timer is
        // needed.
        return mElapsed >= mFuse + kAfterFlash ? kActionDoneRemoveOwner : kActionRunning;
    }
    if (mElapsed < mFuse)
        return kActionRunning;
    Explode();
    return kActionRunning;
}

void EActionFlashExplosion::Explode()
{
    if (EObject* grenade = Grenade())
        grenade->StopSmoke();
    const kit::Vector position = mOwner->GetPosition();
    if (ParticleManager* particles = ParticleManager::GetInstance())
    {
        mFlash = particles->CreateEffect(kFlashEffect);
        if (mFlash != nullptr)
        {
            mFlash->SetPosition(position);
            BroadcastParticleEffect(mFlash);
        }
    }
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3D(BLWString(kBangSound), position.x, position.y, position.z, false);
    EScene* scene = EScene::GetInstance();
    // Only the screen flash depends on the owner being on a visible cell; the stun below does not.
    if (scene != nullptr && mOwner->IsOnVisibleCell())
        scene->GetFlash().TriggerFlash(kScreenFlashMs);

    EMission* mission = RunningMission();
    float radius = kRadius;
    if (mission != nullptr)
    {
        const float asked = mission->GetFlashRadius();
        // -1 means that the mission sets no radius of its own and kRadius stays. Any other value
        // replaces it, 0 included.
        if (asked != -1.0f)
            radius = asked;
    }

    // The vehicle branch in the loop is reached only with this setting on, because otherwise the
    // grid is asked for persons alone.
    const bool vehiclesToo = cheat_hegren.GetBool();
    if (SceneGrid* grid = GetSceneGrid())
    {
        grid->CollectActorsNearPoint(position.x, position.y, position.z, radius,
                                     vehiclesToo ? (kActorPerson | kActorVehicle) : kActorPerson);
        // a stunned person's pushes may query the grid: walk a copy
        const std::vector<EActor*> caught = grid->GetResults();
        for (EActor* actor : caught)
        {
            if (EPerson* person = EActor::AsPerson(actor))
            {
                // The squad is immune to the stun, and persons who are not healthy are left as
                // they are.
                if (person->mLifeState != kPersonHealthy || person->IsSquad())
                    continue;
                const BLString playing = person->GetCurrentAnimationName();
                // A person with no current animation is put into idle first, so that the stun does
                // not start from nothing.
                if (playing.GetText() == nullptr || playing.GetText()[0] == '\0')
                    person->PlayIdleAnimation();
                person->PushAction<EActionSetStunned>(1);
            }
            else if (EVehicle* vehicle = EActor::AsVehicle(actor))
            {
                vehicle->ApplyDamage(kVehicleDamage);
            }
        }
    }

    const kit::Vector at = mOwner->GetPosition();
    // Hidden, not removed: the action still needs its owner to place the effect until the wait is
    // over.
    mOwner->Hide();
    // Told last, so the mission's handler finds the persons already stunned and the owner hidden.
    if (mission != nullptr)
        mission->OnFlashExplosion(at.x, at.y, at.z, at.w);
}

void EActionFlashExplosion::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mFuse);
    info->SetFloat(1, mElapsed);
}

bool EActionFlashExplosion::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    // Has to precede the flag below, so that the flag and the effect record agree and no ended
    // effect is written.
    DropLostFlash();
    archive->WriteFloat(mFuse);
    archive->WriteFloat(mElapsed);
    archive->WriteBool(mFlash != nullptr);
    if (mFlash != nullptr)
        archive->WriteParticleEffect(mFlash);
    return true;
}

bool EActionFlashExplosion::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    // The id is not in this action's own data; it is taken again from the owner once the common
    // part has been read.
    mOwnerId = mOwner != nullptr ? mOwner->GetId() : -1;
    // Started before the rest is read, so the failure path below has to stop it again.
    if (EObject* grenade = Grenade())
        grenade->StartSmoke();
    float fuse = 0.0f;
    float elapsed = 0.0f;
    bool hasFlash = false;
    bool ok = maprecord::ReadFloat(archive, fuse) && maprecord::ReadFloat(archive, elapsed) &&
              maprecord::ReadBool(archive, hasFlash);
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* flash = nullptr;
    if (ok && hasFlash)
    {
        flash = particles != nullptr ? particles->CreateEffect(kFlashEffect) : nullptr;
        if (flash == nullptr)
        {
            // nothing to read the state into: read it past
            ParticleEffect scratch(kFlashEffect);
            ok = archive->ReadParticleEffect(&scratch) > 0;
        }
        else
        {
            ok = archive->ReadParticleEffect(flash) > 0;
        }
    }
    if (!ok)
    {
        // A flash can only have come from the manager, so particles is not null here.
        if (flash != nullptr)
            particles->DestroyEffect(flash);
        if (EObject* grenade = Grenade())
            grenade->StopSmoke();
        ConsolePrintf("?EActionFlashExplosion::SerializeFrom failed");
        return false;
    }
    mFuse = fuse;
    mElapsed = elapsed;
    // The effect held so far is given up only after the new one has been read in full, and only if
    // the manager still knows it.
    DropLostFlash();
    if (mFlash != nullptr)
        particles->DestroyEffect(mFlash);
    mFlash = flash;
    return true;
}
