#pragma once
// The fire-fighting boat (function type 12, "FireFighters FMB"): it plays
// the particle effects of its child models while it lies still (at rest or
// kinematic) and pauses them while it drives. The list of effects is
// filled by CollectEffects, which the boat transporter calls on the boat
// it unloads; a fire boat placed in a map keeps an empty list and does
// nothing. The effects belong to the particle manager; the list only
// refers to them, and one the manager no longer runs is skipped.
// Main thread only.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>
#include <vector>

class ParticleEffect;

class EVFFireBoat : public EVehicleFunction
{
public:
    static constexpr int32_t kFunctionType = 12;

    EVFFireBoat(EVehicle* vehicle, int32_t type);
    ~EVFFireBoat() override;

    // One bool, the reserved flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // False for a wreck or an empty list. At rest or kinematic every paused
    // effect resumes and restarts; moving, every running effect pauses.
    bool Update() override;
    // Empties the list (the effects stay), enables the vehicle's physics and
    // clears the part list.
    void OnDestroyed() override;

    // Appends the effect of every child model of the vehicle that carries
    // one, in the order of the vehicle's child-model map.
    void CollectEffects();
    const std::vector<ParticleEffect*>& GetEffects() const { return mEffects; }

    // saved; read by nothing else
    bool mReserved = false;

private:
    // presentation
    std::vector<ParticleEffect*> mEffects;
};
