/*
 * Watches a flying object and makes it burst once. While the state is kStateFlying, Update polls
 * for a contact or for rest and then calls Burst, which does its damage within that same update;
 * afterwards Update only waits for the effect in mExplosion to finish. The particle manager can
 * let go of that effect earlier, so DropLostExplosion has to run before the pointer is used.
 */
#include "game/actions/EActionCheckMolotov.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <vector>

namespace
{

// the function kinds of the helicopters
constexpr int32_t kHelicopterKinds[] = {16, 22, 102};

} // namespace

EActionCheckMolotov::~EActionCheckMolotov()
{
    // Has to come first, so that an effect the manager no longer holds is not destroyed again. A
    // pointer that survives it also proves that the manager exists.
    DropLostExplosion();
    if (mExplosion != nullptr)
        ParticleManager::GetInstance()->DestroyEffect(mExplosion);
}

void EActionCheckMolotov::DropLostExplosion()
{
    const ParticleManager* particles = ParticleManager::GetInstance();
    if (mExplosion != nullptr && (particles == nullptr || !particles->IsLive(mExplosion)))
        mExplosion = nullptr;
}

bool EActionCheckMolotov::Init(EGenericObject* owner, float heat, float radius, int32_t culprit)
{
    EAction::Init(owner);
    mHeat = heat;
    mRadius = radius;
    mCulprit = culprit;
    return true;
}

int32_t EActionCheckMolotov::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mState == kStateFlying)
    {
        if (mOwner->mContactHit || mOwner->IsPhysicsSettled())
            Burst();
        // Still running right after the burst, so the effect is first checked in the next update.
        return kActionRunning;
    }
    DropLostExplosion();
    // No effect at all, because none could be created or the manager let it go, counts as
    // finished; otherwise the hidden owner would stay in the scene.
    return mExplosion == nullptr || mExplosion->IsFinished() ? kActionDoneRemoveOwner : kActionRunning;
}

bool EActionCheckMolotov::IsSpared(const EFireObject& fire, bool freeplay)
{
    EGenericObject* owner = fire.GetOwner();
    if (owner == nullptr)
        return false;
    if (const EVehicle* vehicle = EActor::AsVehicle(owner))
    {
        for (int32_t kind : kHelicopterKinds)
        {
            if (vehicle->GetFunctionType() == kind)
                return true;
        }
    }
    // Only free play looks at the name, in any letter case; the helicopters above are spared in
    // both modes.
    return freeplay && owner->GetName().EqualsNoCase(kDemonstrator);
}

void EActionCheckMolotov::Burst()
{
    const kit::Vector at = mOwner->GetPosition();
    if (ParticleManager* particles = ParticleManager::GetInstance())
    {
        mExplosion = particles->CreateEffect(kEffect);
        if (mExplosion != nullptr)
        {
            mExplosion->SetPosition(at);
            BroadcastParticleEffect(mExplosion);
        }
    }

    const QOR::Game* game = RunningGame();
    const bool freeplay = game != nullptr && game->IsFreeplay();
    if (SceneGrid* grid = GetSceneGrid())
    {
        grid->CollectActorsNearActor(mOwner, mRadius, kActorFireObject);
        // heating may query the grid again: walk a copy
        const std::vector<EActor*> caught = grid->GetResults();
        for (EActor* actor : caught)
        {
            EFireObject* fire = EActor::AsFireObject(actor);
            if (fire == nullptr || IsSpared(*fire, freeplay))
                continue;
            // Distance does not weaken the heat: with the default values, a fire object close by
            // and one at the edge of the 250 radius are both given 4000.
            fire->AddHeat(mHeat, 1.0f, nullptr);
            fire->SetCulpritId(mCulprit);
        }
        // The list still holds the spared ones, so a burst that reaches only a helicopter is
        // heard, while one with no fire object in the radius stays silent.
        if (!caught.empty())
        {
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->PlaySample3D(BLWString(kSound), at.x, at.y, at.z, false);
        }
    }

    if (const EScene* scene = EScene::GetInstance())
    {
        if (const EMaterial* material = scene->GetMaterial(kMaterial))
            mOwner->ApplyBlast(*material);
    }
    // Hidden but not yet removed, because this action still runs on the owner until the effect
    // ends; Update then returns kActionDoneRemoveOwner.
    mOwner->Hide();
    mState = kStateBurst;
}

void EActionCheckMolotov::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mHeat);
    info->SetFloat(1, mRadius);
}

bool EActionCheckMolotov::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    // Keeps the presence flag and the state below from being written for an effect that is already
    // gone.
    DropLostExplosion();
    archive->WriteFloat(mHeat);
    archive->WriteFloat(mRadius);
    archive->WriteBool(mExplosion != nullptr);
    if (mExplosion != nullptr)
        archive->WriteParticleEffect(mExplosion);
    archive->WriteInt(mState);
    archive->WriteInt(mCulprit);
    return true;
}

bool EActionCheckMolotov::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    float heat = 0.0f;
    float radius = 0.0f;
    bool hasEffect = false;
    bool ok = maprecord::ReadFloat(archive, heat) && maprecord::ReadFloat(archive, radius) &&
              maprecord::ReadBool(archive, hasEffect);
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* effect = nullptr;
    if (ok && hasEffect)
    {
        effect = particles != nullptr ? particles->CreateEffect(kEffect) : nullptr;
        if (effect == nullptr)
        {
            // nothing to read the state into: read it past
            ParticleEffect scratch(kEffect);
            // State and culprit follow the effect's data, so leaving that unread would shift them.
            ok = archive->ReadParticleEffect(&scratch) > 0;
        }
        else
        {
            ok = archive->ReadParticleEffect(effect) > 0;
        }
    }
    int32_t state = 0;
    int32_t culprit = -1;
    ok = ok && maprecord::ReadInt(archive, state) && maprecord::ReadInt(archive, culprit);
    if (!ok)
    {
        // The new effect is not in mExplosion yet, so the destructor would not find it. The
        // members of this class still have their former values.
        if (effect != nullptr)
            particles->DestroyEffect(effect);
        ConsolePrintf("?EActionCheckMolotov::SerializeFrom failed");
        return false;
    }
    mHeat = heat;
    mRadius = radius;
    // After this call an mExplosion that is not null means that the manager is there, so particles
    // needs no check of its own.
    DropLostExplosion();
    if (mExplosion != nullptr)
        particles->DestroyEffect(mExplosion);
    // Null here together with kStateBurst lets the next update end the action.
    mExplosion = effect;
    mState = state;
    mCulprit = culprit;
    return true;
}
