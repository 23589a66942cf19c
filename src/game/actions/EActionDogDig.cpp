/*
 * Lets a dog dig for a set time with an animation and a particle effect, provided it starts out in
 * snow. Init stores the time; the first Update does the start-up, and each Update that gets past
 * it takes off one tick. The effect lives in the particle manager and is only pointed to here, so
 * Stop, the destructor and a restart all release it through DestroyEffect.
 */
#include "game/actions/EActionDogDig.h"

#include "game/controller/GameQueries.h"
#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

EActionDogDig::~EActionDogDig()
{
    DestroyEffect();
}

bool EActionDogDig::Init(EGenericObject* owner, float seconds)
{
    EAction::Init(owner);
    mTimeLeft = seconds;
    mStartedDigging = false;
    return true;
}

void EActionDogDig::DestroyEffect()
{
    if (mEffect == nullptr)
        return;
    ParticleManager* particles = ParticleManager::GetInstance();
    // The manager may already have dropped the effect, so the pointer is handed back only while
    // IsLive still knows it.
    if (particles != nullptr && particles->IsLive(mEffect))
        particles->DestroyEffect(mEffect);
    mEffect = nullptr;
}

void EActionDogDig::Stop(bool aborted)
{
    (void)aborted;
    DestroyEffect();
}

bool EActionDogDig::IsInSnow(EGenericObject& dog)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    SceneGrid& grid = scene->GetGrid();
    // The hits stay in the grid and are read back from there, so no other grid query belongs
    // inside the loop below.
    grid.CollectActorsNearActor(&dog, 0.0f, kActorVirtualObject);
    const kit::Vector& at = dog.GetPosition();
    for (int32_t i = 0; i < grid.GetResultCount(); ++i)
    {
        const EVirtualObject* area = EActor::AsVirtualObject(grid.GetResult(i));
        if (area != nullptr && area->mSnowEffects && area->GetOutline().IsPointInside(at.x, at.y))
            return true;
    }
    return false;
}

int32_t EActionDogDig::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (!mStartedDigging)
    {
        mStartedDigging = true;
        if (!IsInSnow(*mOwner))
            return kActionDone;
        // After loading, the start-up runs again and an effect may still be held; it goes first so
        // that the new pointer does not orphan it.
        DestroyEffect();
        if (ParticleManager* particles = ParticleManager::GetInstance())
            mEffect = particles->CreateEffect(kEffect);
        if (mEffect != nullptr)
        {
            mEffect->SetPosition(mOwner->GetPosition());
            mEffect->SetRotation(mOwner->GetRotation());
            BroadcastParticleEffect(mEffect);
        }
        mOwner->PlayAnimation(BLString("findperson"), 1, 0, 0);
    }
    // The first update counts too: 1.0 second with ticks of 0.25 is done on the fourth update.
    mTimeLeft -= TickSeconds();
    return mTimeLeft <= 0.0f ? kActionDone : kActionRunning;
}

void EActionDogDig::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTimeLeft);
}

bool EActionDogDig::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mTimeLeft);
    return true;
}

bool EActionDogDig::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    float left = 0.0f;
    if (!maprecord::ReadFloat(archive, left))
        return false;
    mTimeLeft = left;
    // Makes the next Update test for snow again and rebuild the effect, which the record does not
    // hold.
    mStartedDigging = false;
    return true;
}
