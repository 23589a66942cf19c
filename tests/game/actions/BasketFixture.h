#pragma once
// What the basket action tests share: the turntable ladder fixture's truck
// with its parts placed, an open house whose basket point (target kind 22)
// the test puts where it likes, a vehicle stand point (kind 19) for the
// person leaving the basket, the sound front end with audio channels, and a
// loop that runs an action list until its head answers.

#include "../vehicles/TurntableLadderFixture.h"
#include "audio/AHelper.h"
#include "game/actions/EActionList.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/EArchive.h"

#include <cstdint>
#include <string>

namespace baskettest
{

// An open house whose basket point is the test's; other kinds as usual.
class WindowHouse : public EOpenHouse
{
public:
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override
    {
        if (kind == 22)
            return mWindow;
        return EOpenHouse::GetCommandTargetPosition(unit, kind, directionOut);
    }
    using EOpenHouse::GetCommandTargetPosition;

    kit::Vector mWindow{0.0f, 0.0f, 0.0f, 1.0f};
};

class BasketTest : public laddertest::TurntableLadderTest
{
protected:
    void SetUp() override
    {
        TurntableLadderTest::SetUp();
        if (AHelper::GetInstance() == nullptr)
        {
            AHelper::Create();
            mOwnsAudio = true;
        }
        if (EGameSound::GetInstance() == nullptr)
        {
            EGameSound::Create();
            mOwnsSound = true;
        }
        // one tick sets the clock's tick length
        QOR::Game::GetInstance()->GetClock().Tick();
        mConsole->Forget();
    }

    void TearDown() override
    {
        mScene->Clear();
        if (ERouteFinder* finder = ERouteFinder::GetInstance())
            finder->SetFreePositionSearch(nullptr);
        if (mOwnsSound)
            EGameSound::Destroy();
        if (mOwnsAudio)
            AHelper::Destroy();
        TurntableLadderTest::TearDown();
    }

    // A truck at the position with the heading (degrees), parts placed.
    EVehicle* AddPlacedTruck(const kit::Vector& at, float heading = 0.0f)
    {
        EVehicle* truck = AddTruck(at);
        if (truck == nullptr)
            return nullptr;
        truck->SetRotation(kit::EulerToMatrix(heading, 0.0f, 0.0f));
        truck->GetEquipment()->Update();
        return truck;
    }

    WindowHouse* AddHouse(const kit::Vector& window)
    {
        auto* house = static_cast<WindowHouse*>(mScene->AddActor(new WindowHouse(), false));
        house->mWindow = window;
        house->SetPosition(kit::Vector(window.x, window.y, 0.0f));
        return house;
    }

    // Every free-position search answers the flag; a found one leaves the
    // position as asked.
    void AnswerFreePositions(bool found)
    {
        ERouteFinder::GetInstance()->SetFreePositionSearch(
            [this, found](EActor* object, kit::Vector& position, float radius, float margin, int32_t flags,
                          const EActor* ignored)
            {
                (void)object;
                (void)flags;
                (void)ignored;
                mSearches.push_back({position, radius, margin});
                return found;
            });
    }

    // Updates the action until it answers something else than running, at
    // most limit times; that answer (running when the limit was reached).
    static int32_t Run(EAction& action, int32_t* updates = nullptr, int32_t limit = 3000)
    {
        for (int32_t k = 1; k <= limit; ++k)
        {
            const int32_t result = action.Update();
            if (result != kActionRunning)
            {
                if (updates != nullptr)
                    *updates = k;
                return result;
            }
        }
        if (updates != nullptr)
            *updates = limit;
        return kActionRunning;
    }

    // The action's save record, and reading bytes back as one.
    std::string SaveRecordOf(EAction& action)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(Path("record.vsg").string().c_str(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(action.SerializeTo(&archive));
        }
        return ReadFile("record.vsg");
    }
    bool ReadSaveRecord(EAction& action, const std::string& bytes)
    {
        WriteFile("load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(Path("load.vsg").string().c_str(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        return action.SerializeFrom(&archive);
    }

    struct Search
    {
        kit::Vector position;
        float radius;
        float margin;
    };
    std::vector<Search> mSearches;
    bool mOwnsAudio = false;
    bool mOwnsSound = false;
};

} // namespace baskettest
