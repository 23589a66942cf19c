#pragma once
// A spawn point: where civilians and vehicles come into the map.

#include "game/world/EActor.h"

class ESpawnPoint : public EActor
{
public:
    ESpawnPoint() : EActor(kActorSpawnPoint) {}

    // The spawn point's step of every simulation tick; nothing until the
    // spawning itself is built.
    virtual void Update() {}

    // Where a vehicle of the player comes in.
    static constexpr int32_t kKindRoad = 0;
    static constexpr int32_t kKindWater = 1;
    static constexpr int32_t kKindAir = 2;
    // The function type that stands for any vehicle.
    static constexpr int32_t kAnyFunctionType = 500;
    bool mEnabled = true;
    int32_t mKind = kKindRoad;
    int32_t mFunctionType = kAnyFunctionType;
    float mRadius = 0.0f;
    const kit::Vector& GetPosition() const { return mPosition; }
    void SetPosition(const kit::Vector& position) { mPosition = position; }

private:
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
};
