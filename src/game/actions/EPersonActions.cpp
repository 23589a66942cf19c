// The bodies of the least action forms that need the object or the
// controller.

#include "game/actions/EActionDisappear.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"

#include <algorithm>

float EActionDisappear::TickSeconds()
{
    if (const QOR::Game* game = QOR::Game::GetInstance())
        return game->GetTickStep();
    return 1.0f / static_cast<float>(std::max(1, k7_tickspersecond.GetInt()));
}
