#pragma once
// One prototype child shown as an entity of a generic object: the placed
// part (a door, a wheel, any child model) with its switches, its place
// relative to the object and the player of its own animations.

#include "game/world/EAnimationPlayer.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

namespace kit
{
class Entity;
}

struct ChildModelState
{
    // the child id of the prototype's child description
    int32_t mId = -1;
    bool mEnabled = false;
    // the entity is a particle emitter
    bool mEmitter = false;
    // cleared while the object is hidden
    bool mVisible = true;
    // made on first use; the engine owns it
    kit::Entity* mEntity = nullptr;
    // copied from the description on each update
    kit::Matrix3 mLocalRotation;
    kit::Vector mLocalPosition{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mStageMask = 0;
    // the collision environment made volumes of the child's shapes
    bool mRouterRegistered = false;
    EAnimationPlayer mAnimationPlayer;
};
