/*
 * Wraps a scene actor as a handle that can report its place, be switched on or off, and create one
 * named object by a weighted draw. Conversions from a general actor or handle share one type
 * check. The operations ask the overriding IsValid, which needs both a valid base handle and the
 * kept pointer.
 */
#include "game/commands/interface/SpawnPointObject.h"

#include "game/commands/interface/GameObject.h"
#include "game/map/ESpawnPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLRandom.h"

#include <vector>

namespace
{
// The largest value BLRand gives.
constexpr double kRandMax = 32767.0;

ESpawnPoint* AsSpawnPoint(EActor* actor)
{
    if (actor == nullptr || actor->GetType() != kActorSpawnPoint)
        return nullptr;
    return static_cast<ESpawnPoint*>(actor);
}

// The entry a draw picks: r runs through the weights in order until it is
// no longer greater than an entry's weight. Rounding can leave r above the
// last weight; the walk then stops at the last entry.
const ESpawnPoint::Entry& ChooseEntry(const std::vector<ESpawnPoint::Entry>& entries)
{
    // The list must not be empty; Spawn tests that before calling. A single entry needs no draw.
    if (entries.size() == 1)
        return entries.front();
    float total = 0.0f;
    for (const ESpawnPoint::Entry& entry : entries)
        total += entry.weight;
    // With weights 1 and 3 the total is 4. A draw of 16384 gives r just above 2, which exceeds 1,
    // so r drops to about 1 and the second entry is taken.
    float r = static_cast<float>(BLRand() / kRandMax * total);
    size_t index = 0;
    while (index + 1 < entries.size() && r > entries[index].weight)
    {
        r -= entries[index].weight;
        ++index;
    }
    return entries[index];
}
} // namespace

SpawnPointObject::SpawnPointObject(ESpawnPoint* spawnPoint)
    : ObjectHandle(spawnPoint), mSpawnPoint(spawnPoint)
{
}

SpawnPointObject::SpawnPointObject(const ObjectHandle& other) : ObjectHandle(other)
{
    // The base test is named explicitly: this class's own IsValid also needs mSpawnPoint, which is
    // still null here.
    if (ObjectHandle::IsValid())
        mSpawnPoint = AsSpawnPoint(mActor);
}

void SpawnPointObject::SetSpawnPoint(EActor* actor)
{
    mSpawnPoint = AsSpawnPoint(actor);
}

kit::Vector& SpawnPointObject::GetPosition(kit::Vector& out) const
{
    if (!IsValid())
    {
        out = kit::Vector(0.0f, 0.0f, 0.0f);
        return out;
    }
    const kit::Vector& position = mSpawnPoint->GetPosition();
    out = kit::Vector(position.x, position.y, position.z);
    return out;
}

bool SpawnPointObject::IsValid() const
{
    return ObjectHandle::IsValid() && mSpawnPoint != nullptr;
}

void SpawnPointObject::GetPositionXYZ(float* x, float* y, float* z) const
{
    if (!IsValid())
        return;
    const kit::Vector& position = mSpawnPoint->GetPosition();
    if (x != nullptr)
        *x = position.x;
    if (y != nullptr)
        *y = position.y;
    if (z != nullptr)
        *z = position.z;
}

void SpawnPointObject::SetActive(bool active)
{
    if (IsValid())
        mSpawnPoint->SetActive(active, true);
}

GameObject& SpawnPointObject::Spawn(GameObject& out, const char* name) const
{
    // Emptied first, so that each early return hands back an empty handle even if the caller
    // passed a used one.
    out = GameObject();
    EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr || mSpawnPoint->GetEntries().empty())
        return out;
    const ESpawnPoint::Entry& entry = ChooseEntry(mSpawnPoint->GetEntries());
    EActor* created = scene->CreateObject(entry.prototype, -1);
    EGenericObject* object = EActor::AsGenericObject(created);
    if (object == nullptr)
        return out;
    // A null name becomes an empty one.
    object->SetName(BLWString(name != nullptr ? name : ""));
    out = GameObject(object);
    return out;
}
