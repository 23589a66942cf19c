// The freeplay clock on a scene with spawn points, driven through the game's
// tick: the start time with its zone and the noon earnings, the clock's
// speed, zone changes rescaling the traffic spawn points (a factor of 0
// does not stick), the lightning factor, and a parameter reload during the
// game with fewer zones and another climate.

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/map/ESpawnPoint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace freeplaytimezonestest
{

// Runs the controller inside a game with a scene. Parameters writes the file that Start makes the
// controller read, so it has to come first, and spawn points and their rates are set up before
// Start too. After that the ticks alone move the clock.
class FreeplayTimeZonesTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Specs"));
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mGame->SetFreeplay(true);
        EWeatherStateMachine::Create();
        // The hook captures the fixture and counts the popups, which is how the tests see a
        // payment. It is global and would outlive the fixture, so TearDown puts the default hooks
        // back.
        GetSessionHooks().showEarningsPopup = [this](const BLWString&) { ++mEarnings; };
    }
    void TearDown() override
    {
        GetSessionHooks() = SessionHooks();
        // The controller is taken off the game while the game and the weather it works with still
        // exist.
        mGame->SetMission(nullptr);
        QOR::Game::Destroy();
        EWeatherStateMachine::Destroy();
        KindTest::TearDown();
    }

    // The content replaces the whole file. A section left out of a later call is gone at the next
    // load and does not keep its earlier value.
    void Parameters(const std::string& content)
    {
        WriteData("Specs/freeplayparameters.xml", "<f><events/><Seed value=\"3\"/>" + content + "</f>");
    }
    static std::string Key(const std::string& key, const std::string& value)
    {
        return "<" + key + " value=\"" + value + "\"/>";
    }
    ESpawnPoint* MakeSpawnPoint(int32_t category)
    {
        auto* point = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        point->mCategory = category;
        return point;
    }
    EFreeplay* Start(int32_t subMode = EFreeplay::kEndless)
    {
        auto* freeplay = new EFreeplay();
        freeplay->Initialise(subMode, BLWString(u"4100_fp1.k7m"));
        freeplay->Start();
        return freeplay;
    }
    void RunTicks(int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i)
            mGame->UpdateTick();
    }
    // Ticks until the scene's clock shows the hour and minute (at most
    // limit ticks); false when it never did.
    bool RunUntil(int32_t hour, int32_t minute, int32_t limit = 100000)
    {
        // The time is compared before the tick, so a clock that already shows the minute passes
        // without any tick. Seconds are ignored, which makes this stop at the first tick within
        // the minute.
        for (int32_t i = 0; i < limit; ++i)
        {
            const SceneTime& now = mScene->GetTimeOfDay();
            if (now.hours == hour && now.minutes == minute)
                return true;
            mGame->UpdateTick();
        }
        return false;
    }

    QOR::Game* mGame = nullptr;
    int32_t mEarnings = 0;
};

// The zones are listed out of order on purpose of the index check: sorted by start time, 6:00 is
// zone 0 and 18:00 is zone 1.
const char* const kZones = R"(<timezones>
    <timezone starttime="18:00"><VehicleTraffic factor="2"/><PersonTraffic factor="1"/>
        <PickPocketing factor="0.25"/></timezone>
    <timezone starttime="6:00"><VehicleTraffic factor="0"/><PersonTraffic factor="0.5"/>
        <PickPocketing factor="3"/></timezone>
</timezones>)";

TEST_F(FreeplayTimeZonesTest, ZoneChangesRescaleTheTrafficSpawnPointsAndAZeroFactorDoesNotStick)
{
    ESpawnPoint* cars = MakeSpawnPoint(ESpawnPoint::kCategoryVehicle);
    ESpawnPoint* walkers = MakeSpawnPoint(ESpawnPoint::kCategoryPerson);
    ESpawnPoint* crates = MakeSpawnPoint(ESpawnPoint::kCategoryObject);
    // A rate other than 1 shows that the factors multiply the point's own rate and do not replace
    // it: 2 x 0.5 gives 1 by day and 2 x 1 gives 2 at night.
    walkers->SetRateFactor(2.0f);
    Parameters(Key("StartTime", "5:50") + kZones);
    EFreeplay* freeplay = Start();
    struct Step
    {
        int32_t hour;
        int32_t minute;
        int32_t zone;
        bool changed;
        float cars;
        float walkers;
        float pickpockets;
    };
    // the night zone goes on past midnight; each rate is the point's own
    // before the first rescale times the zone's factor
    const Step steps[] = {
        {5, 50, 1, false, 2.0f, 2.0f, 0.25f},
        {6, 0, 0, true, 0.0f, 1.0f, 3.0f},
        {17, 59, 0, false, 0.0f, 1.0f, 3.0f},
        {18, 0, 1, true, 2.0f, 2.0f, 0.25f},
    };
    // The first zone, found at the start, does not count as a change, so the tick is still 0 at
    // 5:50.
    int32_t lastChange = 0;
    for (const Step& s : steps)
    {
        // The clock is put forward to just before 17:59, within zone 0, which saves the ticks for
        // the hours between.
        if (s.hour == 17)
            mScene->SetTimeOfDay(17, 58, 0);
        ASSERT_TRUE(RunUntil(s.hour, s.minute)) << s.hour << ":" << s.minute;
        // One more tick lets the controller act on the time that the clock has just reached.
        RunTicks(1);
        EXPECT_EQ(freeplay->GetCurrentTimeZoneIndex(), s.zone) << s.hour << ":" << s.minute;
        EXPECT_FLOAT_EQ(cars->GetRateFactor(), s.cars) << s.hour << ":" << s.minute;
        EXPECT_FLOAT_EQ(walkers->GetRateFactor(), s.walkers) << s.hour << ":" << s.minute;
        EXPECT_FLOAT_EQ(crates->GetRateFactor(), 1.0f) << "other kinds are left alone";
        EXPECT_FLOAT_EQ(freeplay->GetCurrentTimeZone().mFactors[FreeplayTimeZone::kPickPocketing],
                        s.pickpockets);
        // the tick of the change is kept
        EXPECT_EQ(freeplay->GetTimeZoneChangeTick() != lastChange, s.changed) << s.hour << ":" << s.minute;
        if (s.changed)
        {
            // The change is noted with the count before the tick ended. If that tick took the
            // count from n to n + 1, the noted value is n.
            EXPECT_EQ(freeplay->GetTimeZoneChangeTick(), freeplay->GetTickCount() - 1);
        }
        lastChange = freeplay->GetTimeZoneChangeTick();
    }
}

// A start at or after 12:00 pays the day's earnings on the first tick, 1000 + 55 = 1055, well
// below the maximum of 5000. An earlier start pays nothing yet.
TEST_F(FreeplayTimeZonesTest, TheStartTimeSetsTheClockTheNoonEarningsAndTheSpeed)
{
    struct Case
    {
        const char* start;
        const char* speedFactor;
        bool paid;
        int32_t speed;
    };
    // the clock runs 24 times real time by day and 48 times by night
    const Case cases[] = {
        {"13:00", "1", true, 24}, {"12:00", "1", true, 24},   {"11:00", "1", false, 24},
        {"3:00", "1", false, 48}, {"20:00", "0.5", true, 24}, {"13:00", "0", true, 0},
    };
    for (const Case& c : cases)
    {
        mEarnings = 0;
        Parameters(Key("StartTime", c.start) + Key("TimeSpeedFactor", c.speedFactor) +
                   Key("StartBudget", "1000") + Key("Earnings", "55") + Key("MaxBudget", "5000"));
        EFreeplay* freeplay = Start();
        RunTicks(1);
        EXPECT_EQ(mEarnings, c.paid ? 1 : 0) << c.start;
        EXPECT_EQ(freeplay->GetBudget(), c.paid ? 1055 : 1000) << c.start;
        EXPECT_EQ(freeplay->GetCurrentTimeZoneIndex(), 0) << "one neutral zone without the section";
        EXPECT_FLOAT_EQ(freeplay->GetCurrentTimeZone().mFactors[FreeplayTimeZone::kVehicleTraffic], 1.0f);
        // Taken by value, so it keeps the old time while the clock runs on.
        const SceneTime start = mScene->GetTimeOfDay();
        // These ticks must not carry the 11:00 case to noon, as it still expects no payment
        // afterwards.
        RunTicks(200);
        EXPECT_EQ(mScene->GetTimeSpeed(), c.speed) << c.start;
        EXPECT_EQ(mEarnings, c.paid ? 1 : 0) << "once a day";
        EXPECT_EQ(mScene->GetTimeOfDay() == start, c.speed == 0) << "the clock stands still at speed 0 only";
        // Each case makes a new controller, so the old one leaves the game first.
        mGame->SetMission(nullptr);
    }
}

TEST_F(FreeplayTimeZonesTest, TheLightningFactorComesFromTheWeatherOrTheCampaignMission)
{
    Parameters(
        R"(<climate><weather name="Thunder" changeduration="0.1"><flash frequencyfactor="0.75"/></weather>
        </climate>)");
    EFreeplay* freeplay = Start();
    // The weather needs some ticks to change over before its full flash factor applies.
    RunTicks(200);
    EXPECT_FLOAT_EQ(freeplay->GetFlashFrequencyFactor(), 0.75f);
    EXPECT_FLOAT_EQ(mScene->GetFlash().GetIntensity(), 0.75f);
    freeplay->GetMission().mFlashFrequencyFactor = 0.25f;
    // The mission's factor of 0.25 is already set; with the campaign's sub mode it takes the place
    // of the weather's 0.75.
    freeplay->SetSubMode(EFreeplay::kMissions);
    EXPECT_FLOAT_EQ(freeplay->GetFlashFrequencyFactor(), 0.25f);
}

// A reload must find the zone and the weather state anew, because the old index and the old state
// may not exist in the new file.
TEST_F(FreeplayTimeZonesTest, AParameterReloadDuringTheGameFindsTheZoneAndTheStateAgain)
{
    ESpawnPoint* cars = MakeSpawnPoint(ESpawnPoint::kCategoryVehicle);
    const std::string climate = R"(<climate initial="Grey">
        <weather name="Grey"><fog intensity="0.5"/><transition state="Wet"/></weather>
        <weather name="Wet"><rain intensity="1"/><transition state="Grey"/></weather></climate>)";
    Parameters(Key("StartTime", "20:00") + R"(<timezones><timezone starttime="6:00"/>
        <timezone starttime="12:00"/><timezone starttime="19:00"><VehicleTraffic factor="3"/></timezone>
        </timezones>)" +
               climate);
    EFreeplay* freeplay = Start();
    RunTicks(10);
    EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance();
    // 20:00 lies in the zone from 19:00, the third. Index 2 is past the end of the list loaded
    // next.
    ASSERT_EQ(freeplay->GetCurrentTimeZoneIndex(), 2);
    EXPECT_FLOAT_EQ(cars->GetRateFactor(), 3.0f);
    ASSERT_EQ(weather->GetCurrentStateName(), BLWString(u"Grey"));

    // one zone left, the climate changed but still naming the state
    Parameters(R"(<timezones><timezone starttime="0:00"><VehicleTraffic factor="0.5"/></timezone></timezones>
        <climate><weather name="Blue"/><weather name="grey"><snow intensity="1"/></weather></climate>)");
    freeplay->LoadParameters(true);
    EXPECT_EQ(freeplay->GetCurrentTimeZoneIndex(), 0);
    // The new factor applies to the point's own rate of 1. Applied to the scaled rate of 3 it
    // would give 1.5.
    EXPECT_FLOAT_EQ(cars->GetRateFactor(), 0.5f);
    // The state is found again without regard to case and takes the new spelling. "Blue" stands
    // first in the file, so this is not a fall back to the first state.
    EXPECT_EQ(weather->GetCurrentStateName(), BLWString(u"grey"));
    // With a single zone the clock has no other to move to, and the index must stay within the
    // list over many ticks.
    RunTicks(5000);
    EXPECT_EQ(freeplay->GetCurrentTimeZoneIndex(), 0);

    // the state gone: the initial one
    Parameters(R"(<climate initial="Blue"><weather name="Blue"/><weather name="Red"/></climate>)");
    freeplay->LoadParameters(true);
    EXPECT_EQ(weather->GetCurrentStateName(), BLWString(u"Blue"));
    // Without a time zone section the factor is 1, so the point returns to its own rate.
    EXPECT_FLOAT_EQ(cars->GetRateFactor(), 1.0f) << "one neutral zone";
    RunTicks(100);
    EXPECT_EQ(freeplay->GetCurrentTimeZoneIndex(), 0);
}

} // namespace freeplaytimezonestest
