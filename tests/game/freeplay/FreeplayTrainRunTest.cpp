// The train of the sample freeplay map through the game's own ticks: it
// runs its cycle, the crossing closes and opens, a civilian waits at the
// trigger and walks on; a crossing broken for the railway-crossing incident
// stays open with its lights blinking until a unit works a gate for 10 s.

#include "../objects/KindTestFixture.h"
#include "FreeplaySampleMapFiles.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUse.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFPObserverTrain.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/ELightSource.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/ETrigger.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace freeplaytrainruntest
{

class FreeplayTrainRunTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        for (const char* folder : {"Maps", "Specs"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kFreeplaySampleMapFiles);
        ERouteFinder::Create();
    }
    void TearDown() override
    {
        GetSessionHooks() = SessionHooks();
        EFreeplay::ClearEventCreators();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // A freeplay on the sample map with a train every "TrainCycle" seconds
    // and no incidents.
    QOR::Game* StartOnSampleMap()
    {
        CopyCommittedSample("Maps/4100_fp1.k7m", "data/data/maps/4100_fp1.k7m");
        WriteData("Specs/freeplayparameters.xml", "<f><events/><TrainCycle value=\"10\"/></f>");
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        if (!game->StartFreeplay(EFreeplay::kEndless, BLWString(u"4100_fp1.k7m")))
            return nullptr;
        return game;
    }
    static int32_t LampOf(const EGenericObject* light)
    {
        for (const auto& source : light->GetLights())
        {
            if (source != nullptr && source->GetLightType() >= 5 && source->GetLightType() <= 7)
                return source->GetLamp();
        }
        return -1;
    }
};

// The rail's end as the path-following step reports it: the mission's
// answer, and off the path on answer 3. (The step looks for the end at the
// lane's first point, which a move along a "Forward" path leaves behind, so
// the run reports it here when the locomotive stands at the last node.)
void ReportRailEnd(QOR::Game& game, EPath& rail, EVehicle& locomotive)
{
    if (game.GetMission()->OnPathEndReached(&rail, &locomotive) == 3)
        locomotive.AssignPath(nullptr, 1, 0.0f, 0);
}

TEST_F(FreeplayTrainRunTest, TheTrainRunsItsCycleAndACivilianWaitsAtTheCrossing)
{
    QOR::Game* game = StartOnSampleMap();
    ASSERT_NE(game, nullptr);
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    ASSERT_EQ(freeplay->GetTrainCount(), 1);
    auto* train = static_cast<EFPObserverTrain*>(freeplay->GetObservers().at(0));
    EVehicle* locomotive = mScene->GetVehicle(500);
    EPath* rail = mScene->FindPathByWideName(u"train1");
    EGenericObject* lightA = mScene->GetGenericObject(550);
    ASSERT_NE(locomotive, nullptr);
    ASSERT_NE(rail, nullptr);
    ASSERT_NE(lightA, nullptr);
    // the map's set-up: the train and its crossing, the depot's gate, the
    // traffic trigger off, the spawn point kept in a game for one
    EXPECT_EQ(train->GetCarCount(), 3);
    EXPECT_EQ(train->GetGateA(0), mScene->GetGenericObject(530));
    EXPECT_EQ(train->GetGateB(0), mScene->GetGenericObject(540));
    EXPECT_NE(train->GetTriggerBId(0), 0);
    EXPECT_FLOAT_EQ(locomotive->GetPosition().x, 17600.0f) << "parked beyond the map";
    ASSERT_EQ(freeplay->GetGates().size(), 1u);
    EXPECT_FALSE(mScene->FindTriggerByName("traffic_north")->mEnabled);
    EXPECT_TRUE(mScene->FindSpawnPointByName("nomp_bus01")->IsActive());

    // "TrainCycle" 10 s: the run starts at tick 201
    for (int32_t tick = 0; tick < 200; ++tick)
        game->UpdateTick();
    EXPECT_FALSE(train->IsRunning());
    game->UpdateTick();
    ASSERT_TRUE(train->IsRunning());

    // a passer-by walks north across the rail
    EPerson* civilian = mScene->GetPerson(230);
    ASSERT_NE(civilian, nullptr);
    civilian->SetPosition(kit::Vector(5000.0f, 6000.0f, 0.0f));
    ASSERT_NE(civilian->PushAction<EActionMove>(0, kit::Vector(5000.0f, 7900.0f, 0.0f)), nullptr);

    bool closedBoth = false;
    bool held = false;
    for (int32_t tick = 0; tick < 20 * 120 && locomotive->GetPosition().x > 600.0f; ++tick)
    {
        game->UpdateTick();
        closedBoth = closedBoth || (train->IsGateAClosed(0) && train->IsGateBClosed(0));
        const EAction* head = civilian->GetActionList().GetHead();
        held = held || (head != nullptr && std::string(head->GetClassName()) == "EActionNOP");
    }
    ASSERT_LE(locomotive->GetPosition().x, 600.0f) << "the train reached the end of its rail";
    EXPECT_TRUE(closedBoth);
    EXPECT_EQ(LampOf(lightA), 3);
    EXPECT_TRUE(held);
    EXPECT_LT(civilian->GetPosition().y, 6600.0f) << "the civilian waits south of the rail";

    // beyond the rail's end the train leaves the map, and the crossing opens
    ReportRailEnd(*game, *rail, *locomotive);
    for (int32_t tick = 0; tick < 20 * 60 && train->IsRunning(); ++tick)
        game->UpdateTick();
    ASSERT_FALSE(train->IsRunning());
    EXPECT_LT(locomotive->GetPosition().x, -4000.0f);
    EXPECT_FALSE(train->IsGateAClosed(0));
    EXPECT_FALSE(train->IsGateBClosed(0));
    EXPECT_EQ(LampOf(lightA), 0);
    // the civilian walks on across the rail, and the next run starts a
    // cycle after the last one ended
    const int32_t ended = train->GetRunEndTick();
    int32_t started = -1;
    for (int32_t tick = 0; tick < 20 * 60 && (started < 0 || civilian->GetPosition().y < 7000.0f); ++tick)
    {
        game->UpdateTick();
        if (started < 0 && train->IsRunning())
            started = train->GetTickCounter();
    }
    EXPECT_GT(civilian->GetPosition().y, 7000.0f) << "the civilian walked on across the rail";
    EXPECT_EQ(started, ended + 201);
}

TEST_F(FreeplayTrainRunTest, ABrokenCrossingStaysOpenUntilAUnitWorksAGateForTenSeconds)
{
    QOR::Game* game = StartOnSampleMap();
    ASSERT_NE(game, nullptr);
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    auto* train = static_cast<EFPObserverTrain*>(freeplay->GetObservers().at(0));
    EGenericObject* gateA = mScene->GetGenericObject(530);
    EGenericObject* lightB = mScene->GetGenericObject(560);
    ASSERT_EQ(freeplay->ClaimRandomCrossing(), gateA);
    EXPECT_TRUE(train->IsGateABroken(0));
    EXPECT_EQ(LampOf(lightB), 2);

    // a run passes: both gates stay open, the lights blink as broken
    for (int32_t tick = 0; tick < 20 * 60; ++tick)
    {
        game->UpdateTick();
        ASSERT_FALSE(train->IsGateAClosed(0));
        ASSERT_FALSE(train->IsGateBClosed(0));
    }
    EXPECT_TRUE(train->IsRunning());
    EXPECT_EQ(LampOf(lightB), 2);

    // a paramedic at the gate works it: the work takes 10 s, not 2
    EPerson* unit = mScene->GetPerson(310);
    ASSERT_NE(unit, nullptr);
    unit->ClearActions();
    unit->SetPosition(kit::Vector(4850.0f, 6650.0f, 0.0f));
    ASSERT_NE(unit->PushAction<EActionUse>(0, gateA, 2.0f), nullptr);
    for (int32_t tick = 0; tick < 20 * 8; ++tick)
        game->UpdateTick();
    EXPECT_TRUE(train->IsGateABroken(0)) << "after 8 s";
    for (int32_t tick = 0; tick < 20 * 5; ++tick)
        game->UpdateTick();
    EXPECT_FALSE(train->IsGateABroken(0));
    EXPECT_FALSE(train->IsGateBBroken(0));
    EXPECT_EQ(gateA->mFlags & kObjectFlagUsable, 0u);
    // repaired during a run, the crossing closes as it should
    for (int32_t tick = 0; tick < 10; ++tick)
        game->UpdateTick();
    EXPECT_TRUE(train->IsGateBClosed(0));
    EXPECT_EQ(LampOf(lightB), 3);
}

} // namespace freeplaytrainruntest
