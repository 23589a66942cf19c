// A car accident played headless on the sample freeplay map: the game
// starts the freeplay, the preparation takes the map's spare car "ccar01"
// (it has no driver) into the pool and hides it, the scheduler starts the
// accident, and the wreck copy stands marked where the car stood until the
// player's units clear it away, which solves the incident and hands the car
// back to the pool.

#include "IncidentPlayedFixture.h"
#include "audio/AManager.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPEventCarAccident.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace caraccidentplayedtest
{

class CarAccidentPlayedTest : public incidenttest::IncidentPlayedTest
{
protected:
    void SetUp() override
    {
        IncidentPlayedTest::SetUp();
        RegisterCarAccidents();
        // the screen shows the view of a camera far off the map, so the
        // spare car is never on screen
        mView.SetPosition(kit::Vector(-1.0e6f, 0.0f, 0.0f));
        mView.SetOrientation(kit::Vector(180.0f, 0.0f, 0.0f));
        kit::GetMainRenderContext().SetCamera(&mView);

        GetSessionHooks().addIncidentEntry =
            [this](const BLWString& textId, const kit::Vector& at, int32_t, int32_t number)
        {
            mEntries.push_back(std::string(textId.ToNarrow().GetText()) + " " + std::to_string(number));
            mEntryPlace = at;
        };
        GetSessionHooks().finishIncidentEntry = [this](int32_t number, bool solved, int32_t)
        { mEntries.push_back("finish " + std::to_string(number) + " " + std::to_string(solved)); };
        // only the car accident; it may come first and comes at once
        WriteData("Specs/freeplayparameters.xml",
                  "<f><events><EFPEventCarAccident>"
                  "<Enabled value=\"1\"/><MayAppearAsFirstEvent value=\"1\"/>"
                  "<AverageFrequency value=\"20000\"/><Worth value=\"1\"/>"
                  "<SafetyRadius value=\"5\"/><LifeDrain value=\"2\"/>"
                  "</EFPEventCarAccident></events>"
                  "<Seed value=\"5\"/><InitialEventWaitDuration value=\"0\"/>"
                  "<MinDurationBetweenEvents value=\"0\"/><ScoreCarAccident value=\"4\"/>"
                  "<cleanup><wait min=\"300\" max=\"480\"/></cleanup></f>");
        WriteData("Specs/fp_params_map1.xml", "<f/>");
        WriteData("Specs/fp_params_map1_endless.xml", "<f/>");
    }

    void TearDown() override
    {
        kit::GetMainRenderContext().SetCamera(nullptr);
        UnregisterCarAccidents();
        IncidentPlayedTest::TearDown();
    }

    kit::Camera mView;
    std::vector<std::string> mEntries;
    kit::Vector mEntryPlace;
};

TEST_F(CarAccidentPlayedTest, TheSpareCarBecomesAMarkedWreckUntilItIsClearedAway)
{
    mGame = QOR::Game::Create();
    mGame->SetGameType(0);
    ASSERT_TRUE(mGame->StartFreeplay(EFreeplay::kEndless, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    EFPEventCarAccident* accident = nullptr;
    for (const auto& event : freeplay->GetEvents())
        if (event->GetClassName() == BLWString(u"EFPEventCarAccident"))
            accident = dynamic_cast<EFPEventCarAccident*>(event.get());
    ASSERT_NE(accident, nullptr);

    EVehicle* car = mScene->FindVehicleByName("ccar01");
    ASSERT_NE(car, nullptr);
    const int32_t carId = car->GetId();
    EXPECT_TRUE(car->IsHidden()) << "the preparation hides the pool";
    ASSERT_EQ(accident->GetCarPool(), std::vector<int32_t>{carId});
    const kit::Vector stood = car->mPlacedPosition;

    ASSERT_TRUE(RunUntil([accident] { return accident->IsActive(); }, 400));
    const int32_t number = accident->GetRunningNumber();
    EVehicle* wreck = mScene->GetVehicle(accident->GetAccidentVehicleId());
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(std::string(wreck->GetName().ToNarrow().GetText()), "_ccar01accident");
    EXPECT_NE(wreck->mIncidentVehicle, 0);
    EXPECT_FALSE(wreck->IsHidden());
    EXPECT_NEAR(wreck->GetPosition().x, stood.x, 0.01f);
    EXPECT_NEAR(wreck->GetPosition().y, stood.y, 0.01f);
    EXPECT_EQ(wreck->FindDriver(), nullptr) << "the spare car had no driver";
    EXPECT_TRUE(car->IsHidden());
    EXPECT_TRUE(accident->GetCarPool().empty());
    ASSERT_EQ(mEntries.size(), 1u);
    EXPECT_EQ(mEntries[0], "ID_FREEPLAY_EVENT_CARACCIDENT " + std::to_string(number));
    EXPECT_NEAR(mEntryPlace.x, stood.x, 0.01f);

    // the wreck stays until it is cleared away
    for (int32_t i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(accident->IsActive());
    // no second accident after this one
    accident->SetEnabled(false);
    mScene->RemoveActor(wreck);
    ASSERT_TRUE(RunUntil([accident] { return !accident->IsActive(); }, 40));
    EXPECT_EQ(mEntries.back(), "finish " + std::to_string(number) + " 1");
    EXPECT_EQ(accident->GetCarPool(), std::vector<int32_t>{carId});
    EXPECT_TRUE(car->IsHidden());
}

} // namespace caraccidentplayedtest
