#pragma once
// The game's engine entity classes, registered with the kit under the names
// that the base library's CreateGameEntity uses: the physics entity (kind 0)
// and the base game entity (kind 2). So far they are plain kit entities;
// bodies and the rest of their behaviour come with the physics entity.

#include "platform/kit/KitEntity.h"

class BaseGameEntity : public kit::Entity
{
};

class VxPhysXEntity : public BaseGameEntity
{
};

// True when both classes are registered with the kit. Start-up calls it,
// which also keeps the registrations in the program.
bool GameEntityClassesRegistered();
