/*
 * Keeps one particle effect, created by name through the particle manager, on the owner while a
 * timer runs. Update and the destructor both call DropLostEffect before they use mEffect, because
 * the manager can remove an effect while the action still holds its pointer. Saving covers the
 * name and the two times, so a loaded action creates a new effect on its next update.
 */
#include "game/actions/EActionEmitParticles.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

EActionEmitParticles::~EActionEmitParticles()
{
    // Also covers a manager that is already gone: mEffect is then cleared, so the GetInstance
    // result below is not used when null.
    DropLostEffect();
    if (mEffect != nullptr)
        ParticleManager::GetInstance()->DestroyEffect(mEffect);
}

bool EActionEmitParticles::Init(EGenericObject* owner, const BLString& effectName, float duration)
{
    EAction::Init(owner);
    mEffectName = effectName;
    mDuration = duration;
    mElapsed = 0.0f;
    return true;
}

void EActionEmitParticles::DropLostEffect()
{
    const ParticleManager* particles = ParticleManager::GetInstance();
    if (mEffect != nullptr && (particles == nullptr || !particles->IsLive(mEffect)))
        mEffect = nullptr;
}

int32_t EActionEmitParticles::Update()
{
    mElapsed += TickSeconds();
    DropLostEffect();
    ParticleManager* particles = ParticleManager::GetInstance();
    if (mEffect == nullptr && particles != nullptr)
        mEffect = particles->CreateEffect(mEffectName.GetText());
    if (mEffect != nullptr)
    {
        if (mOwner != nullptr)
            mEffect->SetPosition(mOwner->GetPosition());
        BroadcastParticleEffect(mEffect);
    }
    // With a duration of 1.0 and ticks of 0.25 the fourth step (1.0 > 1.0 is false) still runs,
    // and the fifth, at 1.25, ends.
    return mDuration <= 0.0f || mElapsed > mDuration ? kActionDone : kActionRunning;
}

bool EActionEmitParticles::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteString(mEffectName);
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mElapsed);
    return true;
}

bool EActionEmitParticles::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    BLString name;
    float duration = 0.0f;
    float elapsed = 0.0f;
    if (!archive->ReadStringChecked(&name) || !maprecord::ReadFloat(archive, duration) ||
        !maprecord::ReadFloat(archive, elapsed))
        return false;
    mEffectName = name;
    mDuration = duration;
    mElapsed = elapsed;
    return true;
}
