#pragma once
// SpawnPointObject: the handle of a spawn point (actor type 0x4000), a map
// element that creates objects from a weighted list of prototypes. It is a
// plain ObjectHandle that also keeps the actor as a spawn point, not owned,
// set only when the actor is one. Every operation asks IsValid first; an
// invalid handle does nothing and getters answer the value in brackets.
// Main thread only.

#include "game/commands/interface/ObjectHandle.h"

class ESpawnPoint;
class GameObject;

class SpawnPointObject : public ObjectHandle
{
public:
    SpawnPointObject() = default;
    SpawnPointObject(const SpawnPointObject& other) = default;
    SpawnPointObject& operator=(const SpawnPointObject& other) = default;
    explicit SpawnPointObject(ESpawnPoint* spawnPoint);
    // The other's actor when this copy is valid and it is a spawn point.
    explicit SpawnPointObject(const ObjectHandle& other);
    ~SpawnPointObject() override = default;

    // The spawn point pointer only: the actor when it is a spawn point,
    // else null.
    void SetSpawnPoint(EActor* actor);
    ESpawnPoint* GetSpawnPoint() const { return mSpawnPoint; }

    // The spawn position [(0, 0, 0)].
    kit::Vector& GetPosition(kit::Vector& out) const override;
    bool IsValid() const override;
    // The spawn position [untouched].
    virtual void GetPositionXYZ(float* x, float* y, float* z) const;

    // Switching on zeroes the spawn timer, so that the next update spawns.
    void SetActive(bool active);
    // Creates one object from an entry drawn by weight (a single entry is
    // taken whatever its weight) and names it. Not valid, no entries, or
    // nothing created: an empty handle and nothing named.
    GameObject& Spawn(GameObject& out, const char* name) const;

private:
    ESpawnPoint* mSpawnPoint = nullptr;
};
