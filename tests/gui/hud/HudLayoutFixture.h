#pragma once
// The HUD tests' world over the shipped layouts: the front end's world (the
// repository's data as the "base" device, the game's element classes, the
// pictures) with a scene and a game controller running a mission.

#include "../front/FrontEndFixture.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"

namespace guitest
{

class HudLayoutTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        EScene::Create();
        ERouteFinder::Create();
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        mMission = new EMission();
        game->SetMission(mMission);
    }
    void TearDown() override
    {
        EScene::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        FrontEndTest::TearDown();
    }

    EMission* mMission = nullptr;
};

} // namespace guitest
