/*
 * Mirrors a particle effect by network id, name, position and orientation. The sending side
 * captures these from a live effect, and the receiving side restarts its copy or creates one. The
 * name passes through the archive string table, so Write and Read must both use the table at the
 * same place in the payload.
 */
#include "game/events/MPEffectEvents.h"

#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

MPRunParticleEffectEvent::MPRunParticleEffectEvent(const ParticleEffect& effect)
    : MPEvent(kMPRunParticleEffectEvent), mEffectId(effect.GetNetworkId()),
      mEffectName(effect.GetName().c_str()), mPosition(effect.GetPosition()),
      mOrientation(kit::Quaternion::FromMatrix(effect.GetRotation()))
{
    // The w component is not sent; Read sets it to 1 as well, so both sides hold the same
    // position.
    mPosition.w = 1.0f;
}

void MPRunParticleEffectEvent::Execute()
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    const kit::Matrix3 rotation = mOrientation.ToMatrix();
    // A known id reuses its effect, whatever name the event carries. Creating another would put
    // two effects under one id, and a lookup by id returns a single effect.
    if (ParticleEffect* effect = particles->FindEffectByNetworkId(mEffectId))
    {
        effect->SetPosition(mPosition);
        effect->SetRotation(rotation);
        effect->Restart();
        return;
    }
    ParticleEffect* effect = particles->CreateEffect(mEffectName.GetText());
    if (effect == nullptr)
        return;
    // Without the id neither a later run event nor the removal event could find this effect.
    effect->SetNetworkId(mEffectId);
    effect->SetPosition(mPosition);
    effect->SetRotation(rotation);
}

bool MPRunParticleEffectEvent::Write(EMemoryArchive* archive)
{
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    const float orientation[4] = {mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w};
    if (archive->WriteInt(mEffectId) <= 0)
        return false;
    EArchiveStringTable::Create()->WriteString(archive, mEffectName);
    return archive->WriteVector(position) > 0 && archive->WriteFloat4(orientation) > 0;
}

bool MPRunParticleEffectEvent::Read(EMemoryArchive* archive)
{
    // a damaged event leaves the fields as they were
    int32_t id = -1;
    BLString name;
    float position[3] = {0.0f, 0.0f, 0.0f};
    // The identity rotation is just a starting value: it is overwritten by a successful read and
    // dropped after a failed one.
    float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (archive->ReadInt(&id) <= 0 || !EArchiveStringTable::Create()->ReadString(archive, &name) ||
        archive->ReadVector(position) <= 0 || archive->ReadFloat4(orientation) <= 0)
        return false;
    mEffectId = id;
    mEffectName = name;
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    // The components keep the order x, y, z, w in which Write lays them out.
    mOrientation = kit::Quaternion{orientation[0], orientation[1], orientation[2], orientation[3]};
    return true;
}
