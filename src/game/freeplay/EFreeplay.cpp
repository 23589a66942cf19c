#include "game/freeplay/EFreeplay.h"

#include "game/controller/Game.h"

EFreeplay* EFreeplay::sController = nullptr;

ConsoleVar k7_fp_debug("k7_fp_debug", false, 0);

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
