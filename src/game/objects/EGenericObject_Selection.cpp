// The command and position queries of generic objects; the selection bits
// are in EGenericObject_Flags.cpp.

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "platform/kit/KitEntity.h"

bool EGenericObject::IsCommandable() const
{
    if (!mCommandable)
        return false;
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
        return mOwner == game->GetActingPlayerIndex();
    return true;
}

kit::Vector EGenericObject::GetWorldPosition() const
{
    if (mEntity != nullptr)
        return mEntity->GetPosition();
    return GetCenter();
}
