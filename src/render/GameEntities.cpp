#include "render/GameEntities.h"

#include "ge_baselib/BLWorldQuery.h"

#include <memory>

namespace
{

const kit::EntityClassRegistration s_physicsEntity(GetGameEntityClassName(kBLEntityPhysics),
                                                   []() -> std::unique_ptr<kit::Entity>
                                                   { return std::make_unique<VxPhysXEntity>(); });
const kit::EntityClassRegistration s_baseGameEntity(GetGameEntityClassName(kBLEntityBaseGame),
                                                    []() -> std::unique_ptr<kit::Entity>
                                                    { return std::make_unique<BaseGameEntity>(); });

} // namespace

bool GameEntityClassesRegistered()
{
    return kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityPhysics)) &&
           kit::EntityClassRegistry::IsRegistered(GetGameEntityClassName(kBLEntityBaseGame));
}
