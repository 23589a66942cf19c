// A heart attack played headless on the sample freeplay map: the game
// starts the freeplay, its frames run the controller and the scheduler
// strikes a passer-by. Left alone the victim dies, the incident fails after
// the cleanup countdown and the body is taken away; a victim that leaves
// the scene solves it, with half the score once it had died; a body carried
// when the countdown ends holds the failure until it is set down. Last the
// base's ambulance service saves the victim, ordered through the game, and
// the base's doctor, left alone, treats it where no camera sees him.

#include "IncidentPlayedFixture.h"
#include "audio/AManager.h"
#include "game/actions/EActionTreatPerson.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace medicalplayedtest
{

std::string Text(const BLWString& text)
{
    return text.ToNarrow().GetText();
}

class MedicalPlayedTest : public incidenttest::IncidentPlayedTest
{
protected:
    void SetUp() override
    {
        IncidentPlayedTest::SetUp();
        RegisterMedicalIncidents();

        WriteFile("texts.xml", "<strings>\n"
                               "  <string name=\"ID_FREEPLAY_POINTS\">%d points for %s</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_FAILED\">%s failed</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_HEARTATTACK\">Heart attack</string>\n"
                               "</strings>\n");
        StringsMetaList::GetInstance()->Clear();
        ASSERT_TRUE(
            StringsMetaList::GetInstance()->AddFile(BLString(OsPath("texts.xml").ToNarrow().GetText())));

        SessionHooks& session = GetSessionHooks();
        session.addRadarMarker = [this](const kit::Vector& at) { mMarkers.push_back(at); };
        session.addIncidentEntry =
            [this](const BLWString& textId, const kit::Vector&, int32_t, int32_t number)
        { mCalls.push_back("entry " + Text(textId) + " " + std::to_string(number)); };
        session.finishIncidentEntry = [this](int32_t number, bool solved, int32_t credits)
        {
            mCalls.push_back("finish " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(credits));
        };
        GetMissionHooks().playSupervisorMessage = [this](const BLWString& id)
        { mCalls.push_back("supervisor " + Text(id)); };
        GetInputHooks().addTickerMessage = [this](const BLWString& text)
        { mCalls.push_back("ticker " + Text(text)); };

        // only the heart attack; it may come first and comes at once
        WriteData("Specs/freeplayparameters.xml",
                  "<f><events><EFPEventHeartAttack>"
                  "<Enabled value=\"1\"/><MayAppearAsFirstEvent value=\"1\"/>"
                  "<AverageFrequency value=\"20000\"/><Worth value=\"1\"/>"
                  "<SupervisorStart value=\"ID_SUPERV_HEART\"/>"
                  "<Life value=\"6\"/><LifeDrain value=\"2\"/>"
                  "</EFPEventHeartAttack>"
                  "<EFPCramp><Enabled value=\"0\"/><AverageFrequency value=\"20000\"/><Worth value=\"1\"/>"
                  "</EFPCramp></events>"
                  "<Seed value=\"5\"/><InitialEventWaitDuration value=\"0\"/>"
                  "<MinDurationBetweenEvents value=\"0\"/><ScoreHeartAttack value=\"7\"/>"
                  "<cleanup><wait min=\"300\" max=\"480\"/></cleanup></f>");
        WriteData("Specs/fp_params_map1.xml", "<f/>");
        WriteData("Specs/fp_params_map1_endless.xml", "<f/>");
    }

    void TearDown() override
    {
        UnregisterMedicalIncidents();
        GetMissionHooks() = MissionHooks();
        GetInputHooks() = InputHooks();
        StringsMetaList::GetInstance()->Clear();
        IncidentPlayedTest::TearDown();
    }

    void Start()
    {
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        ASSERT_TRUE(mGame->StartFreeplay(EFreeplay::kEndless, BLWString(u"4100_fp1.k7m")));
        mFreeplay = EFreeplay::GetController();
        ASSERT_NE(mFreeplay, nullptr);
        for (const auto& event : mFreeplay->GetEvents())
        {
            if (event->GetClassName() == BLWString(u"EFPEventHeartAttack"))
                mHeartAttack = static_cast<EFPMedicalIncident*>(event.get());
        }
        ASSERT_NE(mHeartAttack, nullptr);
        ASSERT_EQ(mFreeplay->GetEvents().size(), 14u);
    }

    // The start through the game and the frames until the heart attack has
    // struck; the victim.
    EPerson* StartAndStrike()
    {
        Start();
        if (mFreeplay == nullptr || mHeartAttack == nullptr)
            return nullptr;
        if (!RunUntil([this] { return mHeartAttack->IsActive(); }, 200))
            return nullptr;
        mNumber = mHeartAttack->GetRunningNumber();
        return mScene->GetPerson(mHeartAttack->GetVictimId());
    }
    // The frames until the victim has died and the countdown runs.
    bool RunUntilDeadAndCounting(EPerson* victim)
    {
        return RunUntil([victim] { return victim->mLifeState == kPersonDead; }, 20 * 600) &&
               RunUntil([this] { return mHeartAttack->GetCountdown() >= 0.0f; }, 2);
    }

    bool Called(const std::string& call) const
    {
        for (const std::string& entry : mCalls)
        {
            if (entry == call)
                return true;
        }
        return false;
    }
    std::vector<std::string> PlayedSamples() const
    {
        std::vector<std::string> out;
        for (const BLWString& url : AManager::GetInstance()->GetPlayedSamples())
            out.push_back(Text(url));
        return out;
    }

    EFreeplay* mFreeplay = nullptr;
    EFPMedicalIncident* mHeartAttack = nullptr;
    int32_t mNumber = -1;
    std::vector<kit::Vector> mMarkers;
    std::vector<std::string> mCalls;
};

TEST_F(MedicalPlayedTest, AHeartAttackLeftAloneFailsAfterTheCountdownAndTheBodyGoes)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    const int32_t victimId = victim->GetId();
    // the unnamed man or woman; never the kid nor the named passers-by
    EXPECT_TRUE(victimId == 230 || victimId == 240) << victimId;
    EXPECT_EQ(victim->mLifeState, kPersonInjured);
    const int32_t number = mNumber;
    EXPECT_EQ(victim->mCulpritId, number);
    ASSERT_EQ(mMarkers.size(), 1u);
    EXPECT_TRUE(mMarkers[0].IsNear(victim->GetPosition(), 0.01f));
    EXPECT_TRUE(Called("entry ID_FREEPLAY_EVENT_HEARTATTACK " + std::to_string(number)));
    EXPECT_TRUE(Called("supervisor ID_SUPERV_HEART"));
    for (int32_t id : {200, 210, 220, 250})
        EXPECT_EQ(mScene->GetPerson(id)->mLifeState, kPersonHealthy) << id;

    // the drain takes the victim's last life
    ASSERT_TRUE(RunUntilDeadAndCounting(victim));
    const uint32_t died = mGame->GetClock().GetTickCount();
    EXPECT_TRUE(mHeartAttack->IsActive());
    ASSERT_TRUE(RunUntil([this] { return !mHeartAttack->IsActive(); }, 20 * 300));
    // 0.9 of the 300 s cleanup wait, in game ticks
    const int32_t ticks = static_cast<int32_t>(mGame->GetClock().GetTickCount() - died);
    EXPECT_NEAR(ticks, 20 * 270, 2);

    EXPECT_EQ(mFreeplay->GetPoints(), 100);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 0);
    EXPECT_TRUE(Called("ticker Heart attack failed"));
    EXPECT_TRUE(Called("finish " + std::to_string(number) + " 0 0"));
    const std::vector<std::string> played = PlayedSamples();
    EXPECT_NE(std::find(played.begin(), played.end(), "mod:Audio/FX/misc/failed.wav"), played.end());
    // the body is taken out of the scene
    EXPECT_TRUE(RunUntil([this, victimId] { return mScene->GetPerson(victimId) == nullptr; }, 20));
}

// The victim leaves the scene alive, as the ambulance's return to its base
// takes its patient away (the whole carry is played further below).
TEST_F(MedicalPlayedTest, AVictimTakenAwayAliveIsSolvedWithTheFullScore)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    for (int32_t i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(victim->mLifeState, kPersonInjured);
    mScene->RemoveActor(victim);
    Frame();
    EXPECT_FALSE(mHeartAttack->IsActive());
    EXPECT_EQ(mFreeplay->GetPoints(), 107);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 7 points for Heart attack"));
    EXPECT_TRUE(Called("finish " + std::to_string(mNumber) + " 1 7"));
    const std::vector<std::string> played = PlayedSamples();
    EXPECT_NE(std::find(played.begin(), played.end(), "mod:Audio/FX/misc/points.wav"), played.end());
}

TEST_F(MedicalPlayedTest, ABodyRemovedBeforeTheCountdownEndsGivesHalfTheScore)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    ASSERT_TRUE(RunUntilDeadAndCounting(victim));
    for (int32_t i = 0; i < 100; ++i)
        Frame();
    ASSERT_TRUE(mHeartAttack->IsActive());
    mScene->RemoveActor(victim);
    Frame();
    EXPECT_FALSE(mHeartAttack->IsActive());
    EXPECT_EQ(mFreeplay->GetPoints(), 103);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 3 points for Heart attack"));
}

TEST_F(MedicalPlayedTest, ABodyCarriedWhenTheCountdownEndsHoldsTheFailureUntilSetDown)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    const int32_t victimId = victim->GetId();
    ASSERT_TRUE(RunUntilDeadAndCounting(victim));
    ASSERT_TRUE(RunUntil([this] { return mHeartAttack->GetCountdown() < 1.0f; }, 20 * 300));
    // picked up in the last second
    victim->mCarrierId = 9999;
    for (int32_t i = 0; i < 60; ++i)
        Frame();
    EXPECT_FLOAT_EQ(mHeartAttack->GetCountdown(), 0.0f);
    EXPECT_TRUE(mHeartAttack->IsActive());
    EXPECT_FALSE(Called("ticker Heart attack failed"));
    // set down
    victim->mCarrierId = -1;
    Frame();
    EXPECT_FALSE(mHeartAttack->IsActive());
    EXPECT_TRUE(Called("ticker Heart attack failed"));
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 0);
    EXPECT_TRUE(RunUntil([this, victimId] { return mScene->GetPerson(victimId) == nullptr; }, 20));
}

// The ambulance service of the sample map saves the victim: the paramedic
// pair treats it, steps aside for the emergency doctor, who examines it,
// then lays it on the stretcher and carries it into the ambulance; sent
// home, the ambulance leaves the map with its patient. Every order goes
// through the game controller as a click issues it; the frames run the
// game and move the models' animations on as the program's frame does.
class MedicalCarryRunTest : public MedicalPlayedTest
{
protected:
    void SetUp() override
    {
        MedicalPlayedTest::SetUp();
        // a victim with time to be saved
        WriteData("Specs/freeplayparameters.xml",
                  "<f><events><EFPEventHeartAttack>"
                  "<Enabled value=\"1\"/><MayAppearAsFirstEvent value=\"1\"/>"
                  "<AverageFrequency value=\"20000\"/><Worth value=\"1\"/>"
                  "<SupervisorStart value=\"ID_SUPERV_HEART\"/>"
                  "<Life value=\"900\"/><LifeDrain value=\"2\"/>"
                  "</EFPEventHeartAttack></events>"
                  "<Seed value=\"5\"/><InitialEventWaitDuration value=\"0\"/>"
                  "<MinDurationBetweenEvents value=\"0\"/><ScoreHeartAttack value=\"7\"/>"
                  "<cleanup><wait min=\"300\" max=\"480\"/></cleanup></f>");
        // the units take their prototypes' commands when the map is read
        ECommandManager::Create();
        ECommandManager::GetInstance()->CreateAll();
        GetCommandBarHooks().clickedPosition = [this] { return mClickedAt; };
        // the stretcher waits for its animations
        mAnimate = true;
    }
    void TearDown() override
    {
        GetCommandBarHooks() = CommandBarHooks();
        MedicalPlayedTest::TearDown();
        ECommandManager::Destroy();
    }

    // The unit alone selected, the command issued at the target.
    bool Order(EGenericObject* unit, const char* command, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        if (!mScene->AddToSelection(unit, false))
            return false;
        ECommand* order = ECommandManager::GetInstance()->Find(BLString(command));
        return order != nullptr && mGame->IssueCommand(order, target, 0, false, true);
    }
    static bool Idle(EGenericObject& unit) { return unit.GetActionList().GetCount() == 0; }
    static std::string Head(EGenericObject& unit)
    {
        return unit.GetActionList().GetCount() > 0 ? unit.GetActionList().GetAt(0)->GetClassName() : "";
    }

    kit::Vector mClickedAt{0.0f, 0.0f, 0.0f};
};

TEST_F(MedicalCarryRunTest, TheParamedicPairCarriesTheVictimIntoTheAmbulanceAndItsReturnSolvesTheIncident)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    const int32_t victimId = victim->GetId();
    const int32_t number = mNumber;
    ASSERT_EQ(mMarkers.size(), 1u);
    EXPECT_TRUE(Called("entry ID_FREEPLAY_EVENT_HEARTATTACK " + std::to_string(number)));
    EXPECT_TRUE(Called("supervisor ID_SUPERV_HEART"));
    // the base's units
    EVehicle* ambulance = mScene->GetVehicle(300);
    EPerson* pair = mScene->GetPerson(310);
    EPerson* doctor = mScene->GetPerson(320);
    ASSERT_NE(ambulance, nullptr);
    ASSERT_NE(pair, nullptr);
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(ambulance->GetFunctionType(), 24);
    EXPECT_TRUE(pair->IsParamedic());
    EXPECT_TRUE(doctor->CanHeal());

    // the pair treats the victim: held, its drain made up for
    ASSERT_TRUE(Order(pair, "Heal", victim));
    ASSERT_TRUE(RunUntil([&] { return victim->mUnderTreatment != 0; }, 20 * 60));
    EXPECT_EQ(Head(*pair), "EActionTreatPerson");
    const float treatedFrom = victim->mLife;
    for (int32_t i = 0; i < 20 * 5; ++i)
        Frame();
    EXPECT_EQ(Head(*pair), "EActionTreatPerson");
    EXPECT_GT(victim->mLife, treatedFrom);
    // not examined yet: a stretcher may not take it into the ambulance
    EXPECT_EQ(victim->mClassified, 0);

    // the pair steps aside and the doctor examines the victim
    mClickedAt = pair->GetPosition() + kit::Vector(150.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Order(pair, "MoveTo", nullptr));
    ASSERT_TRUE(RunUntil([&] { return Idle(*pair); }, 20 * 20));
    EXPECT_EQ(victim->mUnderTreatment, 0);
    ASSERT_TRUE(Order(doctor, "Heal", victim));
    ASSERT_TRUE(RunUntil([&] { return victim->mClassified != 0; }, 20 * 60));

    // onto the stretcher ...
    ASSERT_TRUE(Order(pair, "Lift", victim));
    ASSERT_TRUE(RunUntil([&] { return pair->mCarriedPersonId == victimId; }, 20 * 60));
    EXPECT_EQ(victim->mCarrierId, pair->GetId());
    ASSERT_TRUE(RunUntil([&] { return Idle(*pair); }, 20 * 20));
    // ... the doctor lets go of a patient that is carried
    EXPECT_TRUE(RunUntil([&] { return Idle(*doctor); }, 20));
    EXPECT_EQ(victim->mUnderTreatment, 0);

    // ... into the ambulance
    ASSERT_TRUE(Order(pair, "EnterCar", ambulance));
    ASSERT_TRUE(RunUntil([&] { return victim->IsInVehicle(); }, 20 * 60));
    EXPECT_EQ(victim->GetVehicle(), ambulance);
    EXPECT_FALSE(victim->IsCarried());
    EXPECT_TRUE(mHeartAttack->IsActive());
    EXPECT_EQ(victim->mLifeState, kPersonInjured);

    // home: the ambulance drives to the map's exit and leaves with the victim
    ASSERT_TRUE(Order(ambulance, "GoHome", mScene->GetGenericObject(120)));
    const kit::Vector from = ambulance->GetPosition();
    float travelled = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (const EVehicle* going = mScene->GetVehicle(300))
                travelled = std::max(travelled, from.x - going->GetPosition().x);
            return mScene->GetVehicle(300) == nullptr;
        },
        20 * 120));
    EXPECT_GT(travelled, 4000.0f);
    Frame();
    EXPECT_EQ(mScene->GetPerson(victimId), nullptr);
    EXPECT_FALSE(mHeartAttack->IsActive());
    EXPECT_EQ(mFreeplay->GetPoints(), 107);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 7 points for Heart attack"));
    EXPECT_TRUE(Called("finish " + std::to_string(number) + " 1 7"));
    const std::vector<std::string> played = PlayedSamples();
    EXPECT_NE(std::find(played.begin(), played.end(), "mod:Audio/FX/misc/points.wav"), played.end());
}

// The base's doctor, left alone, goes to the victim on his own and treats
// it while no one looks there: the frames move on only the animations that
// play whether seen or not, as the program's frame does for what the camera
// does not see. The doctor kneels down, and the victim's life rises while
// he treats it, as when a player sends him.
TEST_F(MedicalCarryRunTest, TheBasesDoctorLeftAloneTreatsTheVictimOutOfSightAndItsLifeRises)
{
    EPerson* victim = StartAndStrike();
    ASSERT_NE(victim, nullptr);
    EPerson* doctor = mScene->GetPerson(320);
    ASSERT_NE(doctor, nullptr);
    ASSERT_FALSE(doctor->IsSelected());
    // nothing is seen from here on
    mAnimate = false;
    const auto unseen = [&](int32_t frames, const std::function<bool()>& until)
    {
        kit::Game& engine = kit::GetGame();
        for (int32_t i = 0; i < frames; ++i)
        {
            if (until())
                return true;
            Frame();
            for (int32_t e = 0; e < engine.GetEntityCount(); ++e)
            {
                kit::Entity* entity = engine.GetEntity(e);
                if (entity != nullptr && entity->GetAnimConfig() != nullptr && entity->GetAnimateAlways())
                    entity->HandleAnimations(0.05f);
            }
        }
        return until();
    };
    const auto treating = [&]
    {
        const auto* treat = dynamic_cast<const EActionTreatPerson*>(doctor->GetCurrentAction());
        return treat != nullptr ? treat->GetStage() : -1;
    };
    ASSERT_TRUE(unseen(20 * 120, [&] { return victim->mUnderTreatment != 0 && treating() >= 0; }))
        << Head(*doctor) << " " << victim->mLife;
    // the case put down and opened, the doctor kneeling: the treatment
    ASSERT_TRUE(unseen(20 * 30, [&] { return treating() == 10; })) << "stage " << treating();
    const float from = victim->mLife;
    unseen(20 * 10, [] { return false; });
    EXPECT_EQ(treating(), 10);
    EXPECT_NE(victim->mUnderTreatment, 0);
    // the doctor's medication less the victim's drain, ten seconds long
    EXPECT_NEAR(victim->mLife,
                std::min(victim->mMaxLife, from + 10.0f * (victim->mHealRate - victim->mLifeLossRate)), 10.0f)
        << "from " << from;
    EXPECT_GT(victim->mLife, from + 10.0f);
}

} // namespace medicalplayedtest
