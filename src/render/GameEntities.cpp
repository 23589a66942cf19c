#include "render/GameEntities.h"

#include "ge_baselib/BLWorldQuery.h"
#include "platform/system/SysCharCase.h"
#include "render/ParticleManager.h"
#include "render/VxPhysXEntity.h"

#include <memory>

namespace
{

const kit::EntityClassRegistration s_physicsEntity(GetGameEntityClassName(kBLEntityPhysics),
                                                   []() -> std::unique_ptr<kit::Entity>
                                                   { return std::make_unique<VxPhysXEntity>(); });
const kit::EntityClassRegistration s_emitter(GetGameEntityClassName(kBLEntityEmitter),
                                             []() -> std::unique_ptr<kit::Entity>
                                             { return std::make_unique<Emitter>(); });
const kit::EntityClassRegistration s_baseGameEntity(GetGameEntityClassName(kBLEntityBaseGame),
                                                    []() -> std::unique_ptr<kit::Entity>
                                                    { return std::make_unique<BaseGameEntity>(); });

bool HasClass(const kit::Entity* entity, int32_t kind)
{
    return entity != nullptr && sys::EqualsNoCase(entity->GetClassName(), GetGameEntityClassName(kind));
}

} // namespace

BaseGameEntity* AsGameEntity(kit::Entity* entity)
{
    for (int32_t kind : {kBLEntityPhysics, kBLEntityEmitter, kBLEntityBaseGame})
    {
        if (HasClass(entity, kind))
            return static_cast<BaseGameEntity*>(entity);
    }
    return nullptr;
}

Emitter* AsEmitter(kit::Entity* entity)
{
    return HasClass(entity, kBLEntityEmitter) ? static_cast<Emitter*>(entity) : nullptr;
}

std::string EmitterFileOf(const std::string& parameters)
{
    static const std::string kKey = "EmitterFile=";
    const size_t at = parameters.find(kKey);
    if (at == std::string::npos)
        return std::string();
    std::string rest = parameters.substr(at + kKey.size());
    if (!rest.empty() && rest[0] == '"')
    {
        const size_t end = rest.find('"', 1);
        return end == std::string::npos ? rest.substr(1) : rest.substr(1, end - 1);
    }
    const size_t end = rest.find_first_of(" \t");
    return end == std::string::npos ? rest : rest.substr(0, end);
}

void Emitter::InitFunction()
{
    const std::string name = EmitterFileOf(GetParameters());
    ParticleManager* particles = ParticleManager::GetInstance();
    if (name.empty() || particles == nullptr)
        return;
    mEffect = particles->CreateEffect(name.c_str());
    mOwnsEffect = mEffect != nullptr;
}

void Emitter::DeInitFunction()
{
    if (mOwnsEffect)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->DestroyEffect(mEffect);
    }
    mEffect = nullptr;
    mOwnsEffect = false;
}

bool GameEntityClassesRegistered()
{
    return kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityPhysics)) &&
           kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityEmitter)) &&
           kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityBaseGame));
}
