// A freeplay session on the sample map with the sample parameter files,
// started by the "freeplay" command and run headless with a fixed seed and
// a fixed tick: the same seeds give the same record of incident starts and
// ends, points and budget; another "Seed" gives another.

#include "../objects/KindTestFixture.h"
#include "FreeplaySampleMapFiles.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPFireIncidents.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/DefaultRadar.h"
#include "game/scene/SceneSaveParts.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/CommandManager.h"
#include "platform/system/SysTime.h"
#include "render/CoreTime.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace freeplaymilestonetest
{

class SteppedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.05f; }
    double now = 10.0;
};

uint32_t FixedTicks()
{
    return 123456u;
}

class FreeplayMilestoneTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        for (const char* folder : {"Maps", "Specs"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kFreeplaySampleMapFiles);
        ERouteFinder::Create();
        // the save-game body's parts: the router's, the scene's sun and
        // ambient emitters, the radar without an interface
        ERouteFinder::InstallSceneParts();
        InstallSunAndAmbientParts();
        InstallDefaultRadarPart(mRadar);
        mPreviousTime = GetCoreTimeSource();
        SetCoreTimeSource(&mTime);
        sys::SetTickCountSource(FixedTicks);
        RegisterMedicalIncidents();
        RegisterFireIncidents();
    }
    void TearDown() override
    {
        UnregisterFireIncidents();
        UnregisterMedicalIncidents();
        sys::SetTickCountSource(nullptr);
        SetCoreTimeSource(mPreviousTime);
        GetSessionHooks() = SessionHooks();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::RemoveSceneParts();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // The record of a session of the given minutes with the "Seed".
    // With a save minute, the game is saved at its end and loaded back
    // before the next minute runs.
    std::vector<std::string> Run(int32_t seed, int32_t minutes, int32_t saveMinute = -1)
    {
        std::vector<std::string> record;
        CopyCommittedSample("Maps/4100_fp1.k7m", "data/data/maps/4100_fp1.k7m");
        std::string parameters =
            vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/freeplayparameters.xml");
        const std::string seedKey = "<Seed value=\"0\"/>";
        const size_t at = parameters.find(seedKey);
        EXPECT_NE(at, std::string::npos);
        parameters.replace(at, seedKey.size(), "<Seed value=\"" + std::to_string(seed) + "\"/>");
        WriteData("Specs/freeplayparameters.xml", parameters);

        int32_t tick = 0;
        SessionHooks& hooks = GetSessionHooks();
        hooks.addIncidentEntry = [&](const BLWString& textId, const kit::Vector&, int32_t, int32_t number)
        {
            record.push_back(std::string("start ") + textId.ToNarrow().GetText() + " " +
                             std::to_string(number) + " @" + std::to_string(tick));
        };
        hooks.finishIncidentEntry = [&](int32_t number, bool solved, int32_t credits)
        {
            record.push_back("end " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(credits) + " @" + std::to_string(tick));
        };

        mTime.now = 10.0;
        BLSRand(77);
        std::srand(77);
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        EXPECT_TRUE(CommandManager::GetInstance()->Execute(BLString("freeplay 4100_fp1.k7m")));
        EFreeplay* freeplay = EFreeplay::GetController();
        EXPECT_NE(freeplay, nullptr);
        if (freeplay == nullptr)
            return record;
        mClasses.clear();
        for (const auto& event : freeplay->GetEvents())
            mClasses.insert(event->GetClassName().ToNarrow().GetText());
        const int32_t ticksPerMinute = 20 * 60;
        for (int32_t minute = 1; minute <= minutes; ++minute)
        {
            for (int32_t i = 0; i < ticksPerMinute; ++i, ++tick)
            {
                mTime.now += 0.05;
                game->UpdateTick();
            }
            record.push_back("minute " + std::to_string(minute) + " points " +
                             std::to_string(freeplay->GetPoints()) + " budget " +
                             std::to_string(freeplay->GetBudget()) + " started " +
                             std::to_string(freeplay->GetTriggeredCount()));
            if (minute == saveMinute)
            {
                mRunningAtSave = RunningIncidents(*freeplay);
                const std::string saved = "minute " + std::to_string(minute) + " " + Totals(*freeplay);
                const BLString path(Path("freeplay.vsg").string().c_str());
                EXPECT_TRUE(SaveGame(path, nullptr)) << "the running freeplay was not saved";
                EXPECT_TRUE(LoadGame(path)) << "the saved freeplay was not loaded";
                freeplay = EFreeplay::GetController();
                EXPECT_NE(freeplay, nullptr) << "no freeplay runs after the load";
                if (freeplay == nullptr)
                    return record;
                EXPECT_EQ(RunningIncidents(*freeplay), mRunningAtSave);
                record.push_back("loaded " + std::to_string(minute) + " " + Totals(*freeplay));
                EXPECT_EQ(record.back(), "loaded" + saved.substr(6));
            }
        }
        GetSessionHooks() = SessionHooks();
        game->SetMission(nullptr);
        QOR::Game::Destroy();
        return record;
    }

    static std::string Totals(EFreeplay& freeplay)
    {
        return "points " + std::to_string(freeplay.GetPoints()) + " budget " +
               std::to_string(freeplay.GetBudget()) + " started " +
               std::to_string(freeplay.GetTriggeredCount());
    }

    // Class and running number of every incident that runs.
    static std::set<std::string> RunningIncidents(EFreeplay& freeplay)
    {
        std::set<std::string> running;
        for (const auto& event : freeplay.GetEvents())
        {
            if (event->IsActive())
                running.insert(std::string(event->GetClassName().ToNarrow().GetText()) + " " +
                               std::to_string(event->GetRunningNumber()));
        }
        return running;
    }

    SteppedCoreTime mTime;
    ICoreTime* mPreviousTime = nullptr;
    DefaultRadar mRadar;
    std::set<std::string> mRunningAtSave;
    // the incident classes of the last run's controller
    std::set<std::string> mClasses;
};

TEST_F(FreeplayMilestoneTest, FiveMinutesRepeatWithTheSameSeedAndDifferWithAnother)
{
    const std::vector<std::string> first = Run(4100, 5);
    const std::vector<std::string> second = Run(4100, 5);
    const std::vector<std::string> other = Run(9157, 5);
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    size_t starts = 0;
    for (const std::string& line : first)
        starts += line.rfind("start ", 0) == 0 ? 1 : 0;
    EXPECT_GT(starts, 0u) << "incidents started in five minutes";
    // the fire incidents take part beside the medical ones
    for (const char* name :
         {"EFPRandomFire", "EFPRandomFireNoHouses", "EFPEventCigarette", "EFPEventCigaretteNoHouses",
          "EFPForestFire", "EFPChristmastreeBurn", "EFPEventFlashStrike", "EFPGasExplosion",
          "EFPBombExplosion", "EFPEventHeartAttack"})
        EXPECT_EQ(mClasses.count(name), 1u) << name;
}

// A save taken while incidents run loads into the running controller with
// the same totals and the same incidents, and the session goes on: the
// incident that ran at the save ends by its own rules, at the tick it ends
// at in a session never saved. (What starts later draws from the process's
// generator, which a save does not hold.)
TEST_F(FreeplayMilestoneTest, ASaveWhileAnIncidentRunsLoadsAndItEndsByItsOwnRules)
{
    std::vector<std::string> saved = Run(4100, 10, 2);
    ASSERT_FALSE(mRunningAtSave.empty()) << "no incident ran at the save";
    const auto loaded = std::find_if(saved.begin(), saved.end(),
                                     [](const std::string& line) { return line.rfind("loaded ", 0) == 0; });
    ASSERT_NE(loaded, saved.end());
    saved.erase(loaded);
    const std::vector<std::string> straight = Run(4100, 10);
    const auto firstEnd = [](const std::vector<std::string>& record)
    {
        return std::find_if(record.begin(), record.end(),
                            [](const std::string& line) { return line.rfind("end ", 0) == 0; });
    };
    ASSERT_NE(firstEnd(straight), straight.end()) << "nothing ended in ten minutes";
    ASSERT_NE(firstEnd(saved), saved.end()) << ::testing::PrintToString(saved);
    const std::vector<std::string> untilEnd(saved.cbegin(), firstEnd(saved) + 1);
    EXPECT_EQ(untilEnd, std::vector<std::string>(straight.begin(), firstEnd(straight) + 1));
    // the incident that ended ran at the save
    const std::string& end = untilEnd.back();
    const std::string number = end.substr(4, end.find(' ', 4) - 4);
    EXPECT_TRUE(std::any_of(mRunningAtSave.begin(), mRunningAtSave.end(),
                            [&](const std::string& running)
                            { return running.substr(running.rfind(' ') + 1) == number; }))
        << end;
}

} // namespace freeplaymilestonetest
