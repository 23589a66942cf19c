/*
 * Breaks a door of an open house on the first update and then waits while the splinter effect
 * plays. The timer doubles as the start mark: zero means the door is still to be broken. As the
 * timer is saved, an action loaded midway only waits out the rest. The effect is released by the
 * destructor, or by loading when another replaces it.
 */
#include "game/actions/EActionDoorSplinter.h"

#include "game/actions/ActionEffectRecord.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EOpenHouse.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

EActionDoorSplinter::~EActionDoorSplinter()
{
    actioneffect::Destroy(mEffect);
}

bool EActionDoorSplinter::Init(EGenericObject* owner, int32_t doorId)
{
    EAction::Init(owner);
    mDoorId = doorId;
    mTimer = 0.0f;
    return true;
}

int32_t EActionDoorSplinter::Update()
{
    if (mTimer == 0.0f)
    {
        EOpenHouse* house = EActor::AsOpenHouse(mOwner);
        if (house == nullptr)
        {
            ConsolePrintf("?door splinter action on object that is no open house!");
            return kActionDone;
        }
        // Asked for before RemoveDoor takes the door away; the effect and the sound both use this
        // place.
        const kit::Vector at = house->GetDoorPosition(mDoorId, kit::Vector(0.0f, 0.0f, 0.0f));
        if (mEffect == nullptr)
        {
            if (ParticleManager* particles = ParticleManager::GetInstance())
                mEffect = particles->CreateEffect(kEffect);
        }
        if (mEffect != nullptr)
        {
            mEffect->SetPosition(at);
            BroadcastParticleEffect(mEffect);
        }
        house->RemoveDoor(mDoorId);
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3D(BLWString(kSound), at.x, at.y, at.z, false);
    }
    // Tested before the tick is added, and 4.0 itself does not end it: with ticks of 0.5 the ninth
    // update goes from 4.0 to 4.5 and the tenth is done.
    if (mTimer > kDuration)
        return kActionDone;
    mTimer += TickSeconds();
    return kActionRunning;
}

void EActionDoorSplinter::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetInt(0, mDoorId);
}

bool EActionDoorSplinter::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mDoorId);
    archive->WriteFloat(mTimer);
    actioneffect::Write(archive, mEffect);
    return true;
}

bool EActionDoorSplinter::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t doorId = 0;
    float timer = 0.0f;
    ParticleEffect* effect = nullptr;
    // The effect is read last, so a record that ends before it creates none, and the members keep
    // their values until all three reads succeed.
    if (!maprecord::ReadInt(archive, doorId) || !maprecord::ReadFloat(archive, timer) ||
        !actioneffect::Read(archive, kEffect, effect))
        return false;
    mDoorId = doorId;
    mTimer = timer;
    actioneffect::Destroy(mEffect);
    mEffect = effect;
    return true;
}
