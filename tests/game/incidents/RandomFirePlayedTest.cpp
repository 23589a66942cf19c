// A random fire played headless on the sample freeplay map: the game starts
// the freeplay, its frames run the controller and the scheduler sets one of
// the map's burnable objects alight. The base's fire engine, ordered
// through the game to the fire, puts it out: solved, with the score; left
// alone the fire burns out: failed.

#include "IncidentPlayedFixture.h"
#include "audio/AManager.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPFireIncidents.h"
#include "game/incidents/EFPRandomFire.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/kit/KitEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace randomfireplayedtest
{

std::string Text(const BLWString& text)
{
    return text.ToNarrow().GetText();
}

class RandomFirePlayedTest : public incidenttest::IncidentPlayedTest
{
protected:
    void SetUp() override
    {
        IncidentPlayedTest::SetUp();
        // the incidents draw from the process-wide generator: the same
        // object burns whichever tests ran before
        BLSRand(8);
        RegisterFireIncidents();
        WriteFile("texts.xml", "<strings>\n"
                               "  <string name=\"ID_FREEPLAY_POINTS\">%d points for %s</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_FAILED\">%s failed</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_RANDOMFIRE\">Fire</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN\">Fire</string>\n"
                               "</strings>\n");
        StringsMetaList::GetInstance()->Clear();
        ASSERT_TRUE(
            StringsMetaList::GetInstance()->AddFile(BLString(OsPath("texts.xml").ToNarrow().GetText())));
        GetSessionHooks().finishIncidentEntry = [this](int32_t number, bool solved, int32_t credits)
        {
            mCalls.push_back("finish " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(credits));
        };
        GetInputHooks().addTickerMessage = [this](const BLWString& text)
        { mCalls.push_back("ticker " + Text(text)); };
        // only the random fire, at once
        WriteData("Specs/freeplayparameters.xml",
                  "<f><events><EFPRandomFire>"
                  "<Enabled value=\"1\"/><MayAppearAsFirstEvent value=\"1\"/>"
                  "<AverageFrequency value=\"20000\"/><Worth value=\"1\"/><MapType value=\"0\"/>"
                  "</EFPRandomFire></events>"
                  "<Seed value=\"3\"/><InitialEventWaitDuration value=\"0\"/>"
                  "<MinDurationBetweenEvents value=\"0\"/><ScoreRandomFire value=\"6\"/></f>");
        WriteData("Specs/fp_params_map1.xml", "<f/>");
        WriteData("Specs/fp_params_map1_endless.xml", "<f/>");
        ECommandManager::Create();
        ECommandManager::GetInstance()->CreateAll();
        GetCommandBarHooks().clickedPosition = [this] { return mClickedAt; };
        mAnimate = true;
    }
    void TearDown() override
    {
        GetCommandBarHooks() = CommandBarHooks();
        GetInputHooks() = InputHooks();
        UnregisterFireIncidents();
        StringsMetaList::GetInstance()->Clear();
        IncidentPlayedTest::TearDown();
        ECommandManager::Destroy();
    }

    // The freeplay started through the game and run until the random fire
    // burns; the burning fire object.
    EFireObject* StartAndIgnite()
    {
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        if (!mGame->StartFreeplay(EFreeplay::kEndless, BLWString(u"4100_fp1.k7m")))
            return nullptr;
        mFreeplay = EFreeplay::GetController();
        for (const auto& event : mFreeplay->GetEvents())
        {
            if (event->GetClassName() == BLWString(u"EFPRandomFire"))
                mFire = static_cast<EFPFireStart*>(event.get());
        }
        if (mFire == nullptr || !RunUntil([this] { return mFire->IsActive(); }, 20 * 60))
            return nullptr;
        mNumber = mFire->GetRunningNumber();
        const ESceneActorTable& fires = mScene->GetFireList();
        for (int32_t i = 0; i < fires.GetCount(); ++i)
        {
            EFireObject* fire = EActor::AsFireObject(fires.GetAt(i));
            if (fire != nullptr && fire->GetCulpritId() == mNumber && fire->IsFireBurning())
                return fire;
        }
        return nullptr;
    }

    bool Order(EGenericObject* unit, const char* command, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        if (!mScene->AddToSelection(unit, false))
            return false;
        ECommand* order = ECommandManager::GetInstance()->Find(BLString(command));
        return order != nullptr && mGame->IssueCommand(order, target, 0, false, true);
    }

    bool Called(const std::string& call) const
    {
        return std::find(mCalls.begin(), mCalls.end(), call) != mCalls.end();
    }

    EFreeplay* mFreeplay = nullptr;
    EFPFireStart* mFire = nullptr;
    int32_t mNumber = -1;
    std::vector<std::string> mCalls;
    kit::Vector mClickedAt{0.0f, 0.0f, 0.0f};
};

TEST_F(RandomFirePlayedTest, TheFireEngineSentToTheHousePutsOutItsFireAndScores)
{
    EFireObject* fire = StartAndIgnite();
    ASSERT_NE(fire, nullptr);
    // the seed's fire: the northern house
    EGenericObject* burning = fire->GetOwner();
    ASSERT_NE(burning, nullptr);
    EXPECT_EQ(burning->GetId(), 100);
    EVehicle* engine = mScene->GetVehicle(720);
    ASSERT_NE(engine, nullptr);
    // the engine, ordered to the main road beside the fire, puts it out on
    // its arrival, before its firefighter is even called
    mClickedAt = kit::Vector(burning->GetPosition().x + 300.0f, 4050.0f, 0.0f);
    ASSERT_TRUE(fire->IsFireBurning());
    ASSERT_TRUE(Order(engine, "MoveTo", nullptr));
    ASSERT_TRUE(RunUntil([&] { return engine->GetActionList().GetCount() == 0; }, 20 * 120));
    EXPECT_TRUE(engine->GetPosition().IsNear(mClickedAt, 100.0f));
    ASSERT_TRUE(RunUntil([&] { return !mFire->IsActive(); }, 20 * 240));
    // put out by water, with fuel left
    EXPECT_LT(fire->GetTemperature(), 0.0f);
    EXPECT_GT(fire->GetFuel(), 0.0f);
    EXPECT_TRUE(Called("finish " + std::to_string(mNumber) + " 1 6"));
    EXPECT_EQ(mFreeplay->GetPoints(), 106);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 6 points for Fire"));
    const auto& played = AManager::GetInstance()->GetPlayedSamples();
    EXPECT_NE(std::find(played.begin(), played.end(), BLWString(u"mod:Audio/FX/misc/points.wav")),
              played.end());
}

// Left alone, the house burns out; its fire objects leave the scene's fire
// list soon after, and the incident still fails.
TEST_F(RandomFirePlayedTest, AFireLeftToBurnOutFails)
{
    EFireObject* fire = StartAndIgnite();
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !mFire->IsActive(); }, 20 * 900));
    EXPECT_LE(fire->GetFuel(), 0.0f);
    EXPECT_FALSE(fire->IsRegistered());
    EXPECT_TRUE(Called("finish " + std::to_string(mNumber) + " 0 0"));
    EXPECT_EQ(mFreeplay->GetPoints(), 100);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 0);
    EXPECT_TRUE(Called("ticker Fire failed"));
}

// The map's markers are out of sight from the start: the Christmas trees
// hidden until their day, the gas and bomb spots' models invisible for good.
TEST_F(RandomFirePlayedTest, TheHiddenMarkersAreNotSeen)
{
    EFireObject* fire = StartAndIgnite();
    ASSERT_NE(fire, nullptr);
    for (int32_t id : {670, 680, 690})
    {
        EGenericObject* tree = mScene->GetGenericObject(id);
        ASSERT_NE(tree, nullptr) << id;
        EXPECT_TRUE(tree->IsHidden()) << id;
        EXPECT_TRUE(tree->HasFlags(kObjectFlagInvisible)) << id;
        ASSERT_NE(tree->GetEntity(), nullptr) << id;
        EXPECT_EQ(tree->GetEntity()->GetVisibleBitmask(), 0u) << id;
    }
    for (int32_t id : {700, 710})
    {
        EGenericObject* spot = mScene->GetGenericObject(id);
        ASSERT_NE(spot, nullptr) << id;
        EXPECT_TRUE(spot->mVisibilityHeld) << id;
        ASSERT_NE(spot->GetEntity(), nullptr) << id;
        EXPECT_EQ(spot->GetEntity()->GetVisibleBitmask(), 0u) << id;
    }
    // the seed's random fire burns the house, not the gas spot among the
    // crates nor a tree
    EXPECT_EQ(fire->GetOwner()->GetId(), 100);
}

} // namespace randomfireplayedtest
