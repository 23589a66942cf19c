// The object's tick: the update of the host or of a client.

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"

bool EGenericObject::Tick()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsClientReplicaGameType(game->GetGameType()))
        return UpdateClient();
    return Update();
}

// The update steps come with the object's own per-tick code.
bool EGenericObject::Update()
{
    return false;
}

bool EGenericObject::UpdateClient()
{
    return false;
}
