// The marked and sky-borne fires played headless on the sample freeplay
// map, one class at a time: the game starts the freeplay and its frames run
// the controller, the scheduler and the fires. A Christmas tree on a
// December day shows, burns down and unlocks its achievement; lightning
// strikes a passer-by; the bomb holds off a challenge's loss by two seconds
// where a gas explosion does not.

#include "FirePlayedFixture.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/incidents/EFPEventFlashStrike.h"
#include "game/incidents/EFPExplosion.h"
#include "game/incidents/EFPFireProcedures.h"
#include "game/incidents/EFPForestFire.h"
#include "game/incidents/EFPRandomFire.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/DefaultRadar.h"
#include "game/scene/EMaterial.h"
#include "game/scene/SceneSaveParts.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "platform/system/SysLocalTime.h"
#include "platform/system/SysTime.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace markedfireplayedtest
{

sys::LocalTime TenthOfDecember()
{
    sys::LocalTime at;
    at.year = 2026;
    at.month = 12;
    at.day = 10;
    at.hour = 15;
    return at;
}

class MarkedFirePlayedTest : public fireplayedtest::FirePlayedTest
{
protected:
    void SetUp() override
    {
        FirePlayedTest::SetUp();
        EAchievements::Destroy();
        EAchievements::Create();
    }
    void TearDown() override
    {
        sys::SetLocalTimeSource(nullptr);
        EAchievements::Destroy();
        FirePlayedTest::TearDown();
    }
};

TEST_F(MarkedFirePlayedTest, AChristmasTreeOnTheTenthOfDecemberShowsBurnsAndUnlocksItsAchievement)
{
    sys::SetLocalTimeSource(TenthOfDecember);
    WriteParameters(Section("EFPChristmastreeBurn", "<MinBurnTrees value=\"1\"/><MaxBurnTrees value=\"1\"/>"
                                                    "<IgnoreDate value=\"0\"/>"),
                    "<ScoreChristmasTreeBurn value=\"4\"/>");
    auto* burn = static_cast<EFPChristmastreeBurn*>(Start(EFreeplay::kEndless, u"EFPChristmastreeBurn"));
    ASSERT_NE(burn, nullptr);
    // hidden until the incident
    for (int32_t id : {670, 680, 690})
        EXPECT_TRUE(mScene->GetGenericObject(id)->IsHidden()) << id;
    ASSERT_TRUE(RunUntil([&] { return burn->IsActive(); }, 20 * 60));
    const int32_t number = burn->GetRunningNumber();
    EXPECT_TRUE(Called("entry ID_FREEPLAY_EVENT_CHRISTMASTREEBURN " + std::to_string(number)));
    // one tree shown and burning, the others still hidden
    EGenericObject* shown = nullptr;
    int32_t hidden = 0;
    for (int32_t id : {670, 680, 690})
    {
        EGenericObject* tree = mScene->GetGenericObject(id);
        if (tree->IsHidden())
        {
            ++hidden;
            continue;
        }
        shown = tree;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(hidden, 2);
    EXPECT_FALSE(shown->HasFlags(kObjectFlagInvisible));
    ASSERT_NE(shown->GetEntity(), nullptr);
    EXPECT_NE(shown->GetEntity()->GetVisibleBitmask(), 0u);
    const std::vector<EFireObject*> fires = fireincident::FireObjectsOf(*shown);
    ASSERT_FALSE(fires.empty());
    EXPECT_TRUE(fires[0]->IsFireBurning());
    EXPECT_EQ(fires[0]->GetCulpritId(), number);
    EXPECT_FALSE(EAchievements::GetInstance()->IsUnlocked(34));

    // left to burn down: failed, and the achievement is there all the same
    ASSERT_TRUE(RunUntil([&] { return !burn->IsActive(); }, 20 * 900));
    EXPECT_LE(fires[0]->GetFuel(), 0.0f);
    EXPECT_TRUE(Called("finish " + std::to_string(number) + " 0 0"));
    EXPECT_TRUE(Called("ticker Tree failed"));
    EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(34));
}

// The forest fire on the sample map with the shipped materials: the marked
// tree and the forest trees within BurnRange are lit together and burn as
// forest burns, charging for most of a minute and burning minutes, not
// seconds; a crate beyond the range stays cold, and the incident runs until
// the last tree is out and then fails, the forest burnt down.
TEST_F(MarkedFirePlayedTest, TheForestFireBurnsTheMarkedTreeAndTheForestAroundItForMinutes)
{
    std::filesystem::copy_file(vxtest::SourceDir() / "data/data/specs/materials.xml",
                               Path("game/data/Specs/materials.xml"),
                               std::filesystem::copy_options::overwrite_existing);
    WriteParameters(Section("EFPForestFire", "<BurnRange value=\"1200\"/>"),
                    "<ScoreForestFire value=\"3\"/>");
    auto* forest = static_cast<EFPForestFire*>(Start(EFreeplay::kEndless, u"EFPForestFire"));
    ASSERT_NE(forest, nullptr);
    const EMaterial* treeLarge = mScene->GetMaterial(BLString("treeLarge"));
    ASSERT_NE(treeLarge, nullptr);
    ASSERT_TRUE(RunUntil([&] { return forest->IsActive(); }, 20 * 60));
    const int32_t number = forest->GetRunningNumber();
    EXPECT_TRUE(Called("entry ID_FREEPLAY_EVENT_FORESTFIRE " + std::to_string(number)));
    std::vector<EFireObject*> trees;
    for (int32_t id : {630, 640, 650, 660})
        for (EFireObject* fire : fireincident::FireObjectsOf(*mScene->GetGenericObject(id)))
        {
            EXPECT_TRUE(fire->IsFireBurning()) << id;
            EXPECT_EQ(fire->GetCulpritId(), number) << id;
            trees.push_back(fire);
        }
    ASSERT_EQ(trees.size(), 4u);
    const std::vector<EFireObject*> crate = fireincident::FireObjectsOf(*mScene->GetGenericObject(610));
    ASSERT_FALSE(crate.empty());

    // half a minute on: still charging towards the material's heat, most
    // of the fuel left
    ASSERT_FALSE(RunUntil([&] { return !forest->IsActive(); }, 20 * 30));
    for (EFireObject* fire : trees)
    {
        EXPECT_TRUE(fire->IsFireBurning());
        EXPECT_GT(fire->GetTemperature(), 0.5f * treeLarge->mMaxTemperature);
        EXPECT_LT(fire->GetTemperature(), treeLarge->mMaxTemperature);
        EXPECT_GT(fire->GetFuel(), 0.9f);
    }
    // two minutes on: at full heat, still burning
    ASSERT_FALSE(RunUntil([&] { return !forest->IsActive(); }, 20 * 90));
    for (EFireObject* fire : trees)
    {
        EXPECT_TRUE(fire->IsFireBurning());
        EXPECT_FLOAT_EQ(fire->GetTemperature(), treeLarge->mMaxTemperature);
    }
    for (EFireObject* fire : crate)
        EXPECT_FALSE(fire->IsFireBurning());

    // left alone the forest burns down: failed
    ASSERT_TRUE(RunUntil([&] { return !forest->IsActive(); }, 20 * 300));
    for (EFireObject* fire : trees)
        EXPECT_LE(fire->GetFuel(), 0.0f);
    EXPECT_TRUE(Called("finish " + std::to_string(number) + " 0 0"));
}

// The strike's seed finds a passer-by within the strike radius.
class FlashStrikePlayedTest : public MarkedFirePlayedTest
{
protected:
    void TearDown() override
    {
        MarkedFirePlayedTest::TearDown();
        EWeatherStateMachine::Destroy();
    }
    void SetUp() override
    {
        MarkedFirePlayedTest::SetUp();
        WriteParameters(
            Section("EFPEventFlashStrike", "<DamageRadius value=\"2\"/><SearchDamageRounds value=\"400\"/>"),
            "<ScoreFlashStrike value=\"5\"/><cleanup><wait min=\"300\" max=\"480\"/></cleanup>"
            "<climate initial=\"thunderstorm\"><weather name=\"thunderstorm\" minduration=\"600\" "
            "maxduration=\"600\" changeduration=\"1\"><flash frequencyfactor=\"1\"/></weather>"
            "</climate>");
        // the lightning comes with the weather's thunderstorm
        EWeatherStateMachine::Create();
        // the seed's strike: the passer-by by the main road
        BLSRand(1);
    }

    // The start through the game and the frames until lightning struck; the
    // person struck.
    EPerson* StartAndStrike()
    {
        mStrike = static_cast<EFPEventFlashStrike*>(Start(EFreeplay::kEndless, u"EFPEventFlashStrike"));
        if (mStrike == nullptr || !RunUntil([this] { return mStrike->IsActive(); }, 20 * 60))
            return nullptr;
        mNumber = mStrike->GetRunningNumber();
        return mStrike->GetVictimId() > 0 ? mScene->GetPerson(mStrike->GetVictimId()) : nullptr;
    }

    EFPEventFlashStrike* mStrike = nullptr;
    int32_t mNumber = -1;
};

TEST_F(FlashStrikePlayedTest, AStruckPasserByLeftLyingFailsAfterTheCleanupWait)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    const int32_t victimId = victim->GetId();
    EXPECT_EQ(victim->mCulpritId, mNumber);
    EXPECT_GE(victim->mLifeState, kPersonInjured);
    EXPECT_TRUE(Called("entry ID_FREEPLAY_EVENT_FLASHSTRIKE " + std::to_string(mNumber)));
    ASSERT_TRUE(RunUntil([&] { return victim->mLifeState == kPersonDead; }, 20 * 900));
    const uint32_t died = mGame->GetClock().GetTickCount();
    ASSERT_TRUE(RunUntil([&] { return !mStrike->IsActive(); }, 20 * 300));
    // 0.9 of the 300 s cleanup wait
    EXPECT_NEAR(static_cast<int32_t>(mGame->GetClock().GetTickCount() - died), 20 * 270, 2);
    EXPECT_TRUE(Called("finish " + std::to_string(mNumber) + " 0 0"));
    EXPECT_TRUE(Called("ticker Lightning failed"));
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 0);
    // the body is taken away
    EXPECT_TRUE(RunUntil([&] { return mScene->GetPerson(victimId) == nullptr; }, 20));
}

// The base's ambulance service takes the struck passer-by away: the
// paramedic pair treats it, the emergency doctor examines it, the pair
// carries it into the ambulance, and the ambulance sent home leaves the map
// with it. Every order goes through the game.
TEST_F(FlashStrikePlayedTest, AStruckPasserByCarriedOffInTheAmbulanceSolves)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    const int32_t victimId = victim->GetId();
    const int32_t number = mNumber;
    EVehicle* ambulance = mScene->GetVehicle(300);
    EPerson* pair = mScene->GetPerson(310);
    EPerson* doctor = mScene->GetPerson(320);
    ASSERT_NE(ambulance, nullptr);
    ASSERT_NE(pair, nullptr);
    ASSERT_NE(doctor, nullptr);

    ASSERT_TRUE(Order(pair, "Heal", victim));
    ASSERT_TRUE(RunUntil([&] { return victim->mUnderTreatment != 0; }, 20 * 60));
    for (int32_t i = 0; i < 20 * 5; ++i)
        Frame();
    mClickedAt = pair->GetPosition() + kit::Vector(150.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Order(pair, "MoveTo", nullptr));
    ASSERT_TRUE(RunUntil([&] { return Idle(*pair); }, 20 * 20));
    ASSERT_TRUE(Order(doctor, "Heal", victim));
    ASSERT_TRUE(RunUntil([&] { return victim->mClassified != 0; }, 20 * 60));
    ASSERT_TRUE(Order(pair, "Lift", victim));
    ASSERT_TRUE(RunUntil([&] { return pair->mCarriedPersonId == victimId; }, 20 * 60));
    ASSERT_TRUE(RunUntil([&] { return Idle(*pair); }, 20 * 20));
    ASSERT_TRUE(Order(pair, "EnterCar", ambulance));
    ASSERT_TRUE(RunUntil([&] { return victim->IsInVehicle(); }, 20 * 60));
    EXPECT_TRUE(mStrike->IsActive());
    EXPECT_EQ(victim->mLifeState, kPersonInjured);

    ambulance->AssignCommand(BLString("GoHome"), 1);
    ASSERT_TRUE(Order(ambulance, "GoHome", mScene->GetGenericObject(120)));
    ASSERT_TRUE(RunUntil([&] { return mScene->GetVehicle(300) == nullptr; }, 20 * 120));
    Frame();
    EXPECT_EQ(mScene->GetPerson(victimId), nullptr);
    EXPECT_FALSE(mStrike->IsActive());
    EXPECT_TRUE(Called("finish " + std::to_string(number) + " 1 5"));
    EXPECT_TRUE(Called("ticker 5 points for Lightning"));
    EXPECT_EQ(mFreeplay->GetPoints(), 105);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
}

// A challenge whose rating limit shrinks by 0.01 a tick from 0.2: a second
// after the start the city's load (nothing of weight: the explosion is worth
// 0) passes it and the challenge is lost at once, unless a bomb went off in
// the two seconds before.
class ExplosionPlayedTest : public MarkedFirePlayedTest
{
protected:
    // The explosion's start and the lost challenge, in ticks of the game.
    std::pair<int64_t, int64_t> StartAndLoss(const char* className, const char16_t* wideName)
    {
        std::string section = Section(className, "<MapType value=\"0\"/>");
        const std::string worth = "<Worth value=\"1\"/>";
        section.replace(section.find(worth), worth.size(), "<Worth value=\"0\"/>");
        WriteParameters(section,
                        "<Rating><UpperLimitEasy value=\"0.2\"/><UpperLimitMedium value=\"0.2\"/>"
                        "<UpperLimitHard value=\"0.2\"/><ChallengeAbortRatingDifference value=\"0\"/>"
                        "<TimeFactor value=\"-0.01\"/></Rating>");
        EFreeplayEvent* explosion = Start(EFreeplay::kChallenge, wideName);
        if (explosion == nullptr || !RunUntil([&] { return explosion->IsActive(); }, 20))
            return {-1, -1};
        const auto started = static_cast<int64_t>(mGame->GetClock().GetTickCount());
        if (!RunUntil([&] { return mLostAt >= 0; }, 20 * 10))
            return {started, -1};
        EXPECT_TRUE(Called("lost ID_FREEPLAY_MISSION_FINISHED ID_CHALLENGE_LOST_CONTROL"));
        return {started, mLostAt};
    }
};

TEST_F(ExplosionPlayedTest, TheBombHoldsOffTheChallengesLossByTwoSeconds)
{
    const auto [started, lost] = StartAndLoss("EFPBombExplosion", u"EFPBombExplosion");
    ASSERT_GE(started, 0);
    ASSERT_GE(lost, 0);
    // the limit is passed about 20 ticks in; the loss waits for the bomb's
    // two seconds of 20 ticks
    EXPECT_NEAR(static_cast<double>(lost - started), 40.0, 1.0);
}

TEST_F(ExplosionPlayedTest, WithoutTheBombTheChallengeIsLostWhenTheLimitIsPassed)
{
    const auto [started, lost] = StartAndLoss("EFPGasExplosion", u"EFPGasExplosion");
    ASSERT_GE(started, 0);
    ASSERT_GE(lost, 0);
    // the tick the limit is passed
    EXPECT_NEAR(static_cast<double>(lost), 21.0, 2.0);
    EXPECT_LT(lost - started, 30);
}

} // namespace markedfireplayedtest

namespace markedfireplayedtest
{

uint32_t FixedTicks()
{
    return 123456u;
}

// A game saved while a random fire burns, or while lightning's victim
// lies there, loaded back, runs the incident to the end it has in a game
// never saved, at the same frame.
class FireSavePlayedTest : public FlashStrikePlayedTest
{
protected:
    void SetUp() override
    {
        FlashStrikePlayedTest::SetUp();
        // the save game's parts: the router's, the sun and ambient emitters,
        // the radar without an interface
        ERouteFinder::InstallSceneParts();
        InstallSunAndAmbientParts();
        InstallDefaultRadarPart(mRadar);
        sys::SetTickCountSource(FixedTicks);
    }
    void TearDown() override
    {
        sys::SetTickCountSource(nullptr);
        FlashStrikePlayedTest::TearDown();
        ERouteFinder::RemoveSceneParts();
    }

    static EFreeplayEvent* Find(const char16_t* className)
    {
        EFreeplay* freeplay = EFreeplay::GetController();
        if (freeplay == nullptr)
            return nullptr;
        for (const auto& event : freeplay->GetEvents())
        {
            if (event->GetClassName() == BLWString(className))
                return event.get();
        }
        return nullptr;
    }

    // The incident's end with the frame it came at, after the check of what
    // ran when it started; with save, the game is saved and loaded back
    // 100 frames after the start.
    std::vector<std::string> Play(const char16_t* className, uint32_t seed, bool save)
    {
        std::vector<std::string> ends;
        int32_t frame = 0;
        BLSRand(seed);
        if (Start(EFreeplay::kEndless, className) == nullptr)
            return ends;
        GetSessionHooks().finishIncidentEntry = [&](int32_t number, bool solved, int32_t credits)
        {
            ends.push_back(std::to_string(number) + " " + std::to_string(solved) + " " +
                           std::to_string(credits) + " @" + std::to_string(frame));
        };
        const auto running = [&]
        {
            const EFreeplayEvent* event = Find(className);
            return event != nullptr && event->IsActive();
        };
        for (; frame < 20 * 60 && !running(); ++frame)
            Frame();
        if (!running())
            return ends;
        for (const int32_t start = frame; frame < start + 100; ++frame)
            Frame();
        // what runs: the fires of the incident, its victim
        const int32_t number = Find(className)->GetRunningNumber();
        const auto* strike = dynamic_cast<const EFPEventFlashStrike*>(Find(className));
        const int32_t victim = strike != nullptr ? strike->GetVictimId() : -1;
        const int32_t burning = fireincident::TallyFires(number).mBurning;
        if (save)
        {
            const BLString path(Path("fires.vsg").string().c_str());
            EXPECT_TRUE(SaveGame(path, nullptr));
            EXPECT_TRUE(LoadGame(path));
            EXPECT_TRUE(running()) << "the incident runs on after the load";
            EXPECT_EQ(Find(className)->GetRunningNumber(), number);
            EXPECT_EQ(fireincident::TallyFires(number).mBurning, burning);
            if (strike != nullptr)
            {
                const auto* loaded = static_cast<const EFPEventFlashStrike*>(Find(className));
                EXPECT_EQ(loaded->GetVictimId(), victim);
                EXPECT_NE(mScene->GetPerson(victim), nullptr);
            }
        }
        ends.push_back("running " + std::to_string(number) + " victim " + std::to_string(victim) +
                       " burning " + std::to_string(burning));
        for (; frame < 20 * 1200 && running(); ++frame)
            Frame();
        return ends;
    }

    // The same end, within the five seconds of the controller's fire count,
    // which the load starts afresh.
    static void ExpectSameEnd(const std::vector<std::string>& saved, const std::vector<std::string>& straight)
    {
        ASSERT_EQ(saved.size(), straight.size()) << ::testing::PrintToString(saved);
        ASSERT_EQ(saved.size(), 2u);
        EXPECT_EQ(saved[0], straight[0]);
        const size_t at = straight[1].find('@');
        EXPECT_EQ(saved[1].substr(0, at), straight[1].substr(0, at));
        EXPECT_NEAR(std::stoi(saved[1].substr(at + 1)), std::stoi(straight[1].substr(at + 1)), 20 * 5 + 2)
            << saved[1] << " / " << straight[1];
    }

    DefaultRadar mRadar;
};

TEST_F(FireSavePlayedTest, ARandomFireSavedWhileItBurnsEndsAsInAGameNeverSaved)
{
    WriteParameters(Section("EFPRandomFire", "<MapType value=\"0\"/>"), "<ScoreRandomFire value=\"6\"/>");
    const std::vector<std::string> straight = Play(u"EFPRandomFire", 8, false);
    TearDown();
    SetUp();
    WriteParameters(Section("EFPRandomFire", "<MapType value=\"0\"/>"), "<ScoreRandomFire value=\"6\"/>");
    const std::vector<std::string> saved = Play(u"EFPRandomFire", 8, true);
    ASSERT_EQ(straight.size(), 2u) << ::testing::PrintToString(straight);
    EXPECT_GT(std::stoi(straight[0].substr(straight[0].rfind(' ') + 1)), 0) << straight[0];
    // burnt out: failed
    EXPECT_EQ(straight[1].substr(0, 6), "0 0 0 ");
    ExpectSameEnd(saved, straight);
}

TEST_F(FireSavePlayedTest, ALightningVictimSavedWhileItLiesThereEndsAsInAGameNeverSaved)
{
    const std::vector<std::string> straight = Play(u"EFPEventFlashStrike", 1, false);
    TearDown();
    SetUp();
    const std::vector<std::string> saved = Play(u"EFPEventFlashStrike", 1, true);
    ASSERT_EQ(straight.size(), 2u) << ::testing::PrintToString(straight);
    EXPECT_EQ(straight[0], "running 0 victim 220 burning 0");
    // left lying: failed after the cleanup wait
    EXPECT_EQ(straight[1].substr(0, 6), "0 0 0 ");
    ExpectSameEnd(saved, straight);
}

} // namespace markedfireplayedtest

namespace markedfireplayedtest
{

// A random fire and lightning's victim at once: the first fire, put out by
// the base's engine, lets two incidents run together; then lightning
// strikes a person while a second fire burns. The game saved while both
// run plays on to both ends; loaded back from the save, it plays to the
// same ends.
class FireAndVictimSavePlayedTest : public FireSavePlayedTest
{
protected:
    void SetUp() override
    {
        FireSavePlayedTest::SetUp();
        // the fire comes first
        std::string strike =
            Section("EFPEventFlashStrike", "<DamageRadius value=\"2\"/><SearchDamageRounds value=\"400\"/>");
        const std::string first = "<MayAppearAsFirstEvent value=\"1\"/>";
        strike.replace(strike.find(first), first.size(), "<MayAppearAsFirstEvent value=\"0\"/>");
        WriteParameters(
            Section("EFPRandomFire", "<MapType value=\"0\"/>") + strike,
            "<ScoreRandomFire value=\"6\"/><ScoreFlashStrike value=\"5\"/>"
            "<MinEventRepeatDistance value=\"1\"/><cleanup><wait min=\"300\" max=\"480\"/></cleanup>"
            "<climate initial=\"thunderstorm\"><weather name=\"thunderstorm\" minduration=\"600\" "
            "maxduration=\"600\" changeduration=\"1\"><flash frequencyfactor=\"1\"/></weather>"
            "</climate>");
    }

    bool Run(const std::function<bool()>& until, int32_t limit)
    {
        for (const int32_t start = mFrame; mFrame < start + limit && !until(); ++mFrame)
            Frame();
        return until();
    }

    // From the start to the moment the second fire and the victim have run
    // together for 100 frames; empty when it went otherwise, with the
    // reason in mWhy.
    bool PlayToBoth(uint32_t seed)
    {
        BLSRand(seed);
        auto* fire = static_cast<EFPFireStart*>(Start(EFreeplay::kEndless, u"EFPRandomFire"));
        auto* strike = static_cast<EFPEventFlashStrike*>(Find(u"EFPEventFlashStrike"));
        if (fire == nullptr || strike == nullptr)
            return false;
        GetSessionHooks().finishIncidentEntry = [this](int32_t number, bool solved, int32_t credits)
        {
            mEnds.push_back(std::to_string(number) + " " + std::to_string(solved) + " " +
                            std::to_string(credits) + " @" + std::to_string(mFrame - mFrom));
        };
        if (!Run([&] { return fire->IsActive(); }, 20 * 60))
            return mWhy = "the fire did not come first", false;
        // the first fire, the northern house: the engine beside it puts it
        // out with its cannon, and two incidents may run at once
        EVehicle* engine = mScene->GetVehicle(720);
        mClickedAt = kit::Vector(mScene->GetGenericObject(100)->GetPosition().x + 300.0f, 4050.0f, 0.0f);
        if (!Order(engine, "MoveTo", nullptr) || !Run([&] { return !fire->IsActive(); }, 20 * 300))
            return mWhy = "the first fire burns on", false;
        if (mFreeplay->GetConcurrencyLevel() != 2)
            return mWhy = "one incident at a time", false;
        // the engine back to the base
        mClickedAt = kit::Vector(5600.0f, 3000.0f, 0.0f);
        Order(engine, "MoveTo", nullptr);
        if (!Run([&] { return fire->IsActive() && strike->IsActive() && strike->GetVictimId() > 0; },
                 20 * 600))
            return mWhy = "not both at once", false;
        Run([] { return false; }, 100);
        mFireNumber = fire->GetRunningNumber();
        mStrikeNumber = strike->GetRunningNumber();
        return true;
    }

    // What runs: the incidents' numbers, the fire's burning count, the
    // victim and its state.
    std::string Running()
    {
        const auto* strike = static_cast<EFPEventFlashStrike*>(Find(u"EFPEventFlashStrike"));
        const EPerson* victim = mScene->GetPerson(strike->GetVictimId());
        return "fire " + std::to_string(Find(u"EFPRandomFire")->GetRunningNumber()) + " burning " +
               std::to_string(fireincident::TallyFires(mFireNumber).mBurning) + " strike " +
               std::to_string(strike->GetRunningNumber()) + " victim " +
               std::to_string(strike->GetVictimId()) + " life " +
               std::to_string(victim != nullptr ? victim->mLifeState : -1);
    }

    // From here to the ends of the two, in the order they came.
    std::vector<std::string> PlayOn()
    {
        mEnds.clear();
        mFrom = mFrame;
        const auto ended = [&](int32_t number)
        {
            return std::any_of(mEnds.begin(), mEnds.end(),
                               [&](const std::string& end)
                               { return end.rfind(std::to_string(number) + " ", 0) == 0; });
        };
        Run([&] { return ended(mFireNumber) && ended(mStrikeNumber); }, 20 * 1200);
        std::vector<std::string> two;
        for (const std::string& end : mEnds)
            if (end.rfind(std::to_string(mFireNumber) + " ", 0) == 0 ||
                end.rfind(std::to_string(mStrikeNumber) + " ", 0) == 0)
                two.push_back(end);
        return two;
    }

    int32_t mFrame = 0;
    int32_t mFrom = 0;
    int32_t mFireNumber = -1;
    int32_t mStrikeNumber = -1;
    std::vector<std::string> mEnds;
    std::string mWhy;
};

TEST_F(FireAndVictimSavePlayedTest, AFireAndALightningVictimSavedTogetherEndAsInTheGamePlayedOn)
{
    // the seed's second fire and the struck emergency doctor, both left
    // alone
    ASSERT_TRUE(PlayToBoth(32)) << mWhy;
    const std::string before = Running();
    EXPECT_EQ(before, "fire 2 burning 1 strike 1 victim 320 life " + std::to_string(kPersonInjured));
    const BLString path(Path("both.vsg").string().c_str());
    ASSERT_TRUE(SaveGame(path, nullptr));
    // the process-wide draws start alike on both ways on
    BLSRand(61);
    const std::vector<std::string> playedOn = PlayOn();
    ASSERT_TRUE(LoadGame(path));
    EXPECT_EQ(Running(), before);
    BLSRand(61);
    const std::vector<std::string> loaded = PlayOn();
    // both fail, left alone
    ASSERT_EQ(playedOn.size(), 2u) << ::testing::PrintToString(playedOn);
    EXPECT_EQ(playedOn[0].substr(0, 6), "2 0 0 ");
    EXPECT_EQ(playedOn[1].substr(0, 6), "1 0 0 ");
    ASSERT_EQ(loaded.size(), playedOn.size()) << ::testing::PrintToString(loaded);
    for (size_t i = 0; i < playedOn.size(); ++i)
    {
        // the same verdict, within the five seconds of the controller's
        // fire count, which the load starts afresh
        const size_t at = playedOn[i].find('@');
        EXPECT_EQ(loaded[i].substr(0, at), playedOn[i].substr(0, at));
        EXPECT_NEAR(std::stoi(loaded[i].substr(at + 1)), std::stoi(playedOn[i].substr(at + 1)), 20 * 5 + 2)
            << loaded[i] << " / " << playedOn[i];
    }
}

} // namespace markedfireplayedtest
