#pragma once
// The game's engine entity classes, registered with the kit under the names
// that the base library's CreateGameEntity uses: the physics entity (kind 0),
// the particle emitter (kind 1) and the base game entity (kind 2). So far
// they are plain kit entities with the owner link; bodies and the rest of
// their behaviour come with the physics entity.

#include "platform/kit/KitEntity.h"

class ParticleEffect;

class BaseGameEntity : public kit::Entity
{
public:
    // The main entity of the game object this entity belongs to (child
    // models and overlays); null otherwise. Not owned.
    void SetOwnerEntity(kit::Entity* owner) { mOwnerEntity = owner; }
    kit::Entity* GetOwnerEntity() const { return mOwnerEntity; }

private:
    kit::Entity* mOwnerEntity = nullptr;
};

class VxPhysXEntity : public BaseGameEntity
{
};

// The entity of a particle-effect object: it carries the running effect
// (not owned; the particle manager keeps it).
class Emitter : public BaseGameEntity
{
public:
    void SetParticleEffect(ParticleEffect* effect) { mEffect = effect; }
    ParticleEffect* GetParticleEffect() const { return mEffect; }

private:
    ParticleEffect* mEffect = nullptr;
};

// The entity as one of the game's classes (by its class name); null for a
// plain kit entity or null.
BaseGameEntity* AsGameEntity(kit::Entity* entity);
// The entity as an emitter; null otherwise.
Emitter* AsEmitter(kit::Entity* entity);

// True when the classes are registered with the kit. Start-up calls it,
// which also keeps the registrations in the program.
bool GameEntityClassesRegistered();
