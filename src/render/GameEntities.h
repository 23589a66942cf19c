#pragma once
// The game's engine entity classes, registered with the kit under the names
// that the base library's CreateGameEntity uses: the physics entity (kind 0),
// the particle emitter (kind 1) and the base game entity (kind 2). So far
// they are kit entities with the owner link; the physics entity adds the
// bodies (render/VxPhysXEntity.h).

#include "platform/kit/KitEntity.h"

#include <cstdint>
#include <string>

class ParticleEffect;

// The base of the game's entity classes, and the class of entities that
// need no behaviour of their own. It never thinks: the first think and
// pre-think calls switch themselves off, and the owner drives the entity.
class BaseGameEntity : public kit::Entity
{
public:
    // "BaseGameEntity_cl", derived from the kit's entity, no variables of its
    // own.
    static const kit::EntityType& GetClassTypeId();
    const kit::EntityType* GetTypeId() const override { return &GetClassTypeId(); }

    void ThinkFunction() override { SetThinkFunctionStatus(false); }
    void PreThinkFunction() override { SetPreThinkFunctionStatus(false); }

    // The main entity of the game object this entity belongs to (child
    // models and overlays); null otherwise. Not owned.
    void SetOwnerEntity(kit::Entity* owner) { mOwnerEntity = owner; }
    kit::Entity* GetOwnerEntity() const { return mOwnerEntity; }
    // The actor type of the owning object (its pointer is the user data),
    // and what the renderer takes the entity for: 1 an object's main
    // entity, 4 a child of a flying unit.
    void SetOwnerType(int32_t type) { mOwnerType = type; }
    int32_t GetOwnerType() const { return mOwnerType; }
    void SetCategory(int32_t category) { mCategory = category; }
    int32_t GetCategory() const { return mCategory; }
    // Shadow casting; it also sets or clears bit 31 of the visible mask.
    void SetCastShadows(bool on)
    {
        mCastShadows = on;
        SetVisibleBitmask(on ? (GetVisibleBitmask() | 0x80000000u) : (GetVisibleBitmask() & 0x7fffffffu));
    }
    bool GetCastShadows() const { return mCastShadows; }

private:
    kit::Entity* mOwnerEntity = nullptr;
    int32_t mOwnerType = 0;
    int32_t mCategory = 0;
    bool mCastShadows = true;
};

// The physics entity (VxPhysXEntity) is in render/VxPhysXEntity.h.
class VxPhysXEntity;

// The entity of a particle-effect object: it carries the running effect
// (the particle manager keeps it). Its variables "EmitterFile" (the effect
// name, up to 259 characters, "default") and "Active" (a boolean, "TRUE"):
// when active, it starts the effect at its position when it is made and
// destroys it when it goes.
class Emitter : public BaseGameEntity
{
public:
    static constexpr size_t kEmitterFileLength = 260;
    static const kit::EntityType& GetClassTypeId();
    std::string GetEmitterFile() const;
    bool IsActive() const;
    const kit::EntityType* GetTypeId() const override { return &GetClassTypeId(); }

    void InitFunction() override;
    void DeInitFunction() override;
    void SetParticleEffect(ParticleEffect* effect) { mEffect = effect; }
    ParticleEffect* GetParticleEffect() const { return mEffect; }

private:
    ParticleEffect* mEffect = nullptr;
    bool mOwnsEffect = false;
};

// The effect name of an "EmitterFile=" parameter text (the quotes
// removed); empty when the text names none.
std::string EmitterFileOf(const std::string& parameters);

// The entity as one of the game's classes (by its class type); null for a
// plain kit entity or null.
BaseGameEntity* AsGameEntity(kit::Entity* entity);
// The entity as an emitter; null otherwise.
Emitter* AsEmitter(kit::Entity* entity);

// True when the classes are registered with the kit. Start-up calls it,
// which also keeps the registrations in the program.
bool GameEntityClassesRegistered();
