#include "game/freeplay/EFreeplay.h"

#include "game/controller/Game.h"

EFreeplay* EFreeplay::sController = nullptr;

EFreeplay::EFreeplay()
{
    sController = this;
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetMission(this);
}

EFreeplay::~EFreeplay()
{
    if (sController == this)
        sController = nullptr;
}
