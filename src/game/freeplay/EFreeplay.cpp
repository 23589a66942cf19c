#include "game/freeplay/EFreeplay.h"

#include "game/controller/Game.h"
#include "ge_baselib/CommandManager.h"

EFreeplay* EFreeplay::sController = nullptr;

ConsoleVar k7_fp_debug("k7_fp_debug", false, 0);

namespace
{

// reloadfreeplayparameters: the base parameter file again, every key from
// its default; nothing without a running freeplay
bool ReloadFreeplayParameters(const BLString& args)
{
    (void)args;
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->LoadParameters(true);
    return true;
}

ConsoleCommand g_reloadfreeplayparameters("reloadfreeplayparameters", ReloadFreeplayParameters);

} // namespace

EFreeplay::EFreeplay()
{
    sController = this;
    mRecentEvents.SetMaxSize(2);
    for (int32_t i = 0; i < kFreeplayScoreKeyCount; ++i)
        mEventScores[i] = DefaultFreeplayScore(i);
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetMission(this);
}

EFreeplay::~EFreeplay()
{
    // the observers give their objects' marks back while the controller
    // still stands
    StopAmbience();
    DeleteObservers();
    ClearDestructionMarkers();
    if (sController == this)
        sController = nullptr;
}
