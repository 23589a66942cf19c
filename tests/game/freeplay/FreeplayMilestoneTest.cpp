// A freeplay session on the sample map with the sample parameter files,
// started by the "freeplay" command and run headless with a fixed seed and
// a fixed tick: the same seeds give the same record of incident starts and
// ends, points and budget; another "Seed" gives another.

#include "../objects/KindTestFixture.h"
#include "FreeplaySampleMapFiles.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/CommandManager.h"
#include "platform/system/SysTime.h"
#include "render/CoreTime.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        mPreviousTime = GetCoreTimeSource();
        SetCoreTimeSource(&mTime);
        sys::SetTickCountSource(FixedTicks);
        RegisterMedicalIncidents();
    }
    void TearDown() override
    {
        UnregisterMedicalIncidents();
        sys::SetTickCountSource(nullptr);
        SetCoreTimeSource(mPreviousTime);
        GetSessionHooks() = SessionHooks();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // The record of a session of the given minutes with the "Seed".
    std::vector<std::string> Run(int32_t seed, int32_t minutes)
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
        }
        GetSessionHooks() = SessionHooks();
        game->SetMission(nullptr);
        QOR::Game::Destroy();
        return record;
    }

    SteppedCoreTime mTime;
    ICoreTime* mPreviousTime = nullptr;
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
}

} // namespace freeplaymilestonetest
