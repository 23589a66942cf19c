// The scene's ground spots: the three lists it owns and the blood spots it
// announces to the clients.

#include "game/controller/Game.h"
#include "game/events/MPSpotEvents.h"
#include "game/scene/EScene.h"

void EScene::AddBloodSpot(EBloodSpot* spot)
{
    if (spot == nullptr)
        return;
    mBloodSpots.emplace_back(spot);
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsServingGameType(game->GetGameType()))
        game->QueueEventToClients(new MPAddBloodspotEvent(*spot));
}

void EScene::ClearSpots()
{
    mTrackPrints.clear();
    mBloodSpots.clear();
    mBurnedSpots.clear();
    if (mIconRenderer)
        mIconRenderer->Clear();
}
