#include "render/GameEntities.h"

#include "ge_baselib/BLWorldQuery.h"
#include "platform/system/SysCharCase.h"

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

bool GameEntityClassesRegistered()
{
    return kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityPhysics)) &&
           kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityEmitter)) &&
           kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityBaseGame));
}
