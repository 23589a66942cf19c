// The plain object: its map record and the grenade smoke.

#include "game/objects/EObject.h"

#include "game/actions/EActionTypeRegistry.h"
#include "game/objects/KindRecordTail.h"
#include "ge_baselib/BLConsole.h"
#include "render/ParticleManager.h"

namespace
{

// The kind is worked out from the action's name at compile time, so MirrorSmoke has only one byte
// to compare in each client update.
constexpr uint8_t kFlashExplosionKind = ActionTypeIdOf("EActionFlashExplosion");

} // namespace

EObject::~EObject()
{
    // mSmoke is a plain pointer, so its own destruction would not end the effect; without this
    // call a running effect would outlive the object it follows.
    StopSmoke();
}

bool EObject::WriteMapData(BLFile* file)
{
    return EGenericObject::WriteMapData(file) && kindrecord::WriteTail(file);
}

bool EObject::ReadMapData(BLFile* file)
{
    if (!EGenericObject::ReadMapData(file))
        return false;
    // The tail follows the generic record in the file, so the two reads must keep the order in
    // which WriteMapData writes them.
    if (!kindrecord::ReadTail(file))
    {
        ConsolePrintf("?Object record ends early or holds a bad legacy text");
        return false;
    }
    LoadModel(static_cast<const char*>(nullptr));
    return RegisterSelf();
}

bool EObject::UpdateClient()
{
    // This comes before the generic update so that the smoke is brought up to date whatever that
    // update returns.
    MirrorSmoke();
    return EGenericObject::UpdateClient();
}

int32_t EObject::NetWriteDelta(EArchive* stream, int32_t mode)
{
    return EGenericObject::NetWriteDelta(stream, mode);
}

void EObject::NetReadDelta(EArchive* stream)
{
    EGenericObject::NetReadDelta(stream);
}

bool EObject::SmokeAlive()
{
    if (mSmoke == nullptr)
        return false;
    const ParticleManager* manager = ParticleManager::GetInstance();
    // The pointer is handed to the manager before anything dereferences it, because an effect the
    // manager has already removed would leave it dangling.
    if (manager == nullptr || !manager->IsLive(mSmoke))
        mSmoke = nullptr;
    return mSmoke != nullptr;
}

void EObject::StartSmoke()
{
    if (SmokeAlive())
        return;
    ParticleManager* manager = ParticleManager::GetInstance();
    mSmoke = manager != nullptr ? manager->CreateEffect(kSmokeEffect) : nullptr;
    if (mSmoke != nullptr)
        mSmoke->SetPosition(mPosition);
}

void EObject::FollowSmoke()
{
    if (SmokeAlive())
        mSmoke->SetPosition(mPosition);
}

void EObject::StopSmoke()
{
    if (!SmokeAlive())
        return;
    // The manager needs no null check here, since SmokeAlive answers true only when a manager
    // exists and still holds the effect.
    ParticleManager::GetInstance()->DestroyEffect(mSmoke);
    mSmoke = nullptr;
}

void EObject::MirrorSmoke()
{
    if (!IsCurrentActionKind(kFlashExplosionKind))
    {
        StopSmoke();
        return;
    }
    if (SmokeAlive())
        FollowSmoke();
    else
        StartSmoke();
}
