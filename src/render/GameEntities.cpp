/*
 * Registers three entity classes with the kit, each with a factory, and describes their types for
 * checked downcasts. BaseGameEntity derives from the kit's entity, and the other two derive from
 * it, so AsGameEntity accepts all three. An emitter reads its variables in InitFunction, asks the
 * particle manager for an effect, and gives it back in DeInitFunction.
 */
#include "render/GameEntities.h"

#include "ge_baselib/BLWorldQuery.h"
#include "render/ParticleManager.h"
#include "render/VxPhysXEntity.h"

#include <memory>

namespace
{

// These objects register during static initialisation; the lambdas run only when an entity of the
// class is made.
const kit::EntityClassRegistration s_physicsEntity(GetGameEntityClassName(kBLEntityPhysics),
                                                   []() -> std::unique_ptr<kit::Entity>
                                                   { return std::make_unique<VxPhysXEntity>(); });
const kit::EntityClassRegistration s_emitter(GetGameEntityClassName(kBLEntityEmitter),
                                             []() -> std::unique_ptr<kit::Entity>
                                             { return std::make_unique<Emitter>(); });
const kit::EntityClassRegistration s_baseGameEntity(GetGameEntityClassName(kBLEntityBaseGame),
                                                    []() -> std::unique_ptr<kit::Entity>
                                                    { return std::make_unique<BaseGameEntity>(); });

} // namespace

const kit::EntityType& BaseGameEntity::GetClassTypeId()
{
    // A function-local static is built on first call, so the parent's type exists before this one
    // takes its address, whatever the initialisation order of the source files.
    static const kit::EntityType type{
        GetGameEntityClassName(kBLEntityBaseGame), &kit::Entity::GetClassTypeId(), {}};
    return type;
}

const kit::EntityType& Emitter::GetClassTypeId()
{
    static const kit::EntityType type{GetGameEntityClassName(kBLEntityEmitter),
                                      &BaseGameEntity::GetClassTypeId(),
                                      {{"EmitterFile", kit::EntityVariableKind::String, "default"},
                                       {"Active", kit::EntityVariableKind::Bool, "TRUE"}}};
    return type;
}

const kit::EntityType& VxPhysXEntity::GetClassTypeId()
{
    static const kit::EntityType type{
        GetGameEntityClassName(kBLEntityPhysics), &BaseGameEntity::GetClassTypeId(), {}};
    return type;
}

BaseGameEntity* AsGameEntity(kit::Entity* entity)
{
    // The class type check is what makes the static_cast below valid; a derived class passes too.
    if (entity == nullptr || !entity->GetTypeId()->IsDerivedFrom(BaseGameEntity::GetClassTypeId()))
        return nullptr;
    return static_cast<BaseGameEntity*>(entity);
}

Emitter* AsEmitter(kit::Entity* entity)
{
    if (entity == nullptr || !entity->GetTypeId()->IsDerivedFrom(Emitter::GetClassTypeId()))
        return nullptr;
    return static_cast<Emitter*>(entity);
}

std::string EmitterFileOf(const std::string& parameters)
{
    // The first matching name wins, and the comparison is case-sensitive.
    for (const auto& [name, value] : kit::ParseEntityParameters(parameters))
    {
        if (name == "EmitterFile")
            return value;
    }
    return std::string();
}

std::string Emitter::GetEmitterFile() const
{
    std::string name = GetVariable("EmitterFile");
    // Leaves room for a terminator within kEmitterFileLength: a name of 300 characters is cut to
    // 259.
    if (name.size() > kEmitterFileLength - 1)
        name.resize(kEmitterFileLength - 1);
    return name;
}

bool Emitter::IsActive() const
{
    // Lower-casing a copy, ASCII letters only, lets the default "TRUE" match "true". Any other
    // text, such as "yes" or an empty value, counts as inactive.
    std::string active = GetVariable("Active");
    for (char& c : active)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return active == "1" || active == "true";
}

void Emitter::InitFunction()
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (!IsActive() || particles == nullptr)
        return;
    // an entity made with an empty name carries no effect
    const std::string name = GetEmitterFile();
    if (name.empty())
        return;
    mEffect = particles->CreateEffect(name.c_str());
    // Ownership is recorded only for an effect that was really created here; an effect set through
    // SetParticleEffect while this flag is off is not destroyed by DeInitFunction.
    mOwnsEffect = mEffect != nullptr;
    if (mEffect != nullptr)
        mEffect->SetPosition(GetPosition());
}

void Emitter::DeInitFunction()
{
    if (mOwnsEffect)
    {
        // The manager may be gone before the entity; then only the pointer is dropped.
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->DestroyEffect(mEffect);
    }
    // Clearing both members makes a repeated DeInitFunction do nothing.
    mEffect = nullptr;
    mOwnsEffect = false;
}

bool GameEntityClassesRegistered()
{
    return kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityPhysics)) &&
           kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityEmitter)) &&
           kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityBaseGame));
}
