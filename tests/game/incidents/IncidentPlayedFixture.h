#pragma once
// What the played incident tests share: the sample freeplay map's folders
// and files, the route finder, the sound services and a game clock moved by
// hand, 50 ms a frame. The game the test starts and the services go with
// the test; a test's own hooks and registrations are its own to undo before
// this TearDown runs.

#include "../freeplay/FreeplaySampleMapFiles.h"
#include "../objects/KindTestFixture.h"
#include "audio/AManager.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EGameSound.h"
#include "game/world/Conditions.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "render/CoreTime.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace incidenttest
{

class HandTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

class IncidentPlayedTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        for (const char* folder :
             {"Maps", "Specs", "Prototypes/Houses/Samples", "Prototypes/Persons/Samples"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kFreeplaySampleMapFiles);
        ERouteFinder::Create();
        SetCoreTimeSource(&mTime);
        if (EGameSound::GetInstance() == nullptr)
            EGameSound::Create();
        if (AManager::GetInstance() == nullptr)
            AManager::Create();
    }

    void TearDown() override
    {
        GetSessionHooks() = SessionHooks();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        SetCoreTimeSource(nullptr);
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        AManager::Destroy();
        EGameSound::Destroy();
        KindTest::TearDown();
    }

    // A frame of the game; with mAnimate, then what the program's frame does
    // after it: the entities' animations move on by the frame's time (here
    // every entity counts as seen).
    void Frame()
    {
        mTime.mMs += 50;
        mGame->UpdateFrame(1);
        if (!mAnimate)
            return;
        kit::Game& engine = kit::GetGame();
        for (int32_t i = 0; i < engine.GetEntityCount(); ++i)
        {
            kit::Entity* entity = engine.GetEntity(i);
            if (entity != nullptr && entity->GetAnimConfig() != nullptr)
                entity->HandleAnimations(0.05f);
        }
    }
    // Frames until the test holds; false when it did not within the count.
    template <typename Test>
    bool RunUntil(Test test, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            if (test())
                return true;
            Frame();
        }
        return test();
    }

    HandTime mTime;
    QOR::Game* mGame = nullptr;
    bool mAnimate = false;
};

} // namespace incidenttest
