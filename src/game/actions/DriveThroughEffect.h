#pragma once
// The particle effect a vehicle raises where its route crosses a
// drive-through area (a ford, a puddle). The find-path and the move actions
// each keep their own effect and its name and share this step.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EAction;
class ParticleEffect;
class SceneGrid;

namespace drivethrough
{

// Corner flag of the scene grid's cells that hold a drive-through area.
constexpr uint8_t kCell = 0x10;
// How far from the vehicle's point an area is looked for.
constexpr float kRadius = 10.0f;

// Finds the first virtual area within kRadius of the point that names an
// effect (through the find-path action's drive-through hook). None: the
// running effect stops. The same effect again: it resumes when paused (only
// when `resumePaused`), restarts when stopped and moves to the point.
// Another one: it replaces the running effect and the action sends it to
// the clients.
void Update(EAction& action, SceneGrid& grid, ParticleEffect*& effect, BLString& effectName,
            const kit::Vector& point, bool resumePaused);

} // namespace drivethrough
