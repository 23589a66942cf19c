// The freeplay rows of the command interface (its messages, its homicide
// incident and its parameters) and the controller's script settings.

#include "HandleTestFixture.h"

#include "audio/AManager.h"
#include "game/sound/EGameSound.h"

#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/freeplay/FreeplayNetHooks.h"
#include "game/scene/EModManager.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

// Replaces the interface hooks with recorders, so that a message sent by a script call ends up in
// the fixture's own lists, where the cases can read it without a real dialog.
class ScriptFreeplayRowsTest : public HandleTest
{
protected:
    void SetUp() override
    {
        HandleTest::SetUp();
        InterfaceHooks& hooks = GetInterfaceHooks();
        // Reports every dialog as present, since no real one is created here.
        hooks.dialogExists = [](HudDialog) { return true; };
        hooks.addObjectiveMessage = [this](const HudObjectiveMessage& message)
        { mMessages.push_back(message); };
        // The colour arrives as a pointer to four floats, and the values are copied so that they
        // can be compared after the call.
        hooks.setRadarMessageColor = [this](const float color[4]) { mRadarColor.assign(color, color + 4); };
    }
    void TearDown() override
    {
        // The recorders capture this fixture, so they are removed before it is torn down. Left in
        // place, they would point to a destroyed object when the next test adds a message.
        GetInterfaceHooks() = InterfaceHooks();
        HandleTest::TearDown();
    }
    // A freeplay game in the sub-mode; the game owns the controller.
    EFreeplay* StartFreeplay(int32_t subMode, int32_t gameType = 0)
    {
        // The game comes first, since it is to own the controller.
        QOR::Game* game = StartGame(gameType);
        game->SetFreeplay(true);
        // The pointer is not passed to the game here: constructing the controller is enough for
        // the script functions to find it. The caller receives it for adjusting numbers and
        // parameters and must not delete it.
        auto* freeplay = new EFreeplay();
        freeplay->SetSubMode(subMode);
        return freeplay;
    }

    // Grows with every message and is not emptied when a game is destroyed, so a case that starts
    // two games finds the messages of both.
    std::vector<HudObjectiveMessage> mMessages;
    std::vector<float> mRadarColor;
};

TEST_F(ScriptFreeplayRowsTest, MessagesTakeTheRunningNumberAboveAMillion)
{
    EFreeplay* freeplay = StartFreeplay(EFreeplay::kEndless);
    // The key is one million plus the running number: 41 gives 1000041, the next message gets
    // 1000042, and 43 is left as the next number.
    freeplay->SetNextRunningNumber(41);
    mScene->SetTimeOfDay(14, 30, 5);
    EXPECT_EQ(script::AddFreeplayMessage("FP_FIRE", 1.0f, 0.5f, 0.0f, 7), 1000041);
    EXPECT_EQ(script::AddFreeplayMessage("FP_THEFT", 0.0f, 0.0f, 1.0f, 8), 1000042);
    EXPECT_EQ(freeplay->GetNextRunningNumber(), 43);
    ASSERT_EQ(mMessages.size(), 2u);
    const HudObjectiveMessage& first = mMessages[0];
    EXPECT_EQ(first.mText, BLWString(u"FP_FIRE"));
    EXPECT_EQ(first.mKey, 1000041);
    // The last argument of the call arrives as the tag, separate from the key that the call
    // returns.
    EXPECT_EQ(first.mTag, 7);
    EXPECT_EQ(first.mState, 0);
    EXPECT_EQ(first.mValue, 0);
    EXPECT_EQ(first.mHours, 14);
    EXPECT_EQ(first.mMinutes, 30);
    EXPECT_EQ(first.mSeconds, 5);
    EXPECT_FLOAT_EQ(first.mColor[1], 0.5f);
    // The call takes three colour parts, and the fourth is filled in as 1.
    EXPECT_FLOAT_EQ(first.mColor[3], 1.0f);
    // the radar shows the last colour
    EXPECT_EQ(mRadarColor, (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST_F(ScriptFreeplayRowsTest, MessagesAreRefusedWithoutTakingANumber)
{
    struct Case
    {
        const char* what;
        int32_t subMode;
        int32_t gameType;
        const char* text;
        bool freeplay;
    };
    // Each row has one reason for refusal. Game types 6 and 8 are clients, and the last row keeps
    // an accepted sub-mode but switches the game's freeplay flag off.
    const Case cases[] = {
        {"null text", EFreeplay::kEndless, 0, nullptr, true},
        {"freeplay missions", EFreeplay::kMissions, 0, "FP_FIRE", true},
        {"client in a match", EFreeplay::kNetworkEndless, 6, "FP_FIRE", true},
        {"connected client", EFreeplay::kNetworkEndless, 8, "FP_FIRE", true},
        {"campaign mission", EFreeplay::kEndless, 0, "FP_FIRE", false},
    };
    for (const Case& c : cases)
    {
        EFreeplay* freeplay = StartFreeplay(c.subMode, c.gameType);
        // A number other than zero makes it visible that a refused message neither takes a number
        // nor resets the count.
        freeplay->SetNextRunningNumber(5);
        // Overrides the flag that StartFreeplay has just set to true, which the campaign row
        // depends on.
        QOR::Game::GetInstance()->SetFreeplay(c.freeplay);
        EXPECT_EQ(script::AddFreeplayMessage(c.text, 1.0f, 1.0f, 1.0f, 0), -1) << c.what;
        EXPECT_EQ(freeplay->GetNextRunningNumber(), 5) << c.what;
        EXPECT_TRUE(mMessages.empty()) << c.what;
        // Ends the game so that the next row starts its own with another type and sub-mode.
        QOR::Game::Destroy();
    }
    // a serving host adds them
    StartFreeplay(EFreeplay::kNetworkEndless, 3);
    // The fresh controller counts from 0, so the first key is exactly one million.
    EXPECT_EQ(script::AddFreeplayMessage("FP_FIRE", 1.0f, 1.0f, 1.0f, 0), 1000000);
}

TEST_F(ScriptFreeplayRowsTest, AServingHostsMessageIsListedOnItsClientsToo)
{
    // a single player's message stays on this machine
    StartFreeplay(EFreeplay::kEndless, 0);
    ASSERT_EQ(script::AddFreeplayMessage("FP_FIRE", 1.0f, 0.5f, 0.25f, 7), 1000000);
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToClients().GetCount(), 0);
    QOR::Game::Destroy();

    StartFreeplay(EFreeplay::kNetworkEndless, 3)->SetNextRunningNumber(12);
    const MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToClients();
    // Starting the game may already have queued events. Remembering the count makes the index
    // below point at the event this message adds.
    const int32_t before = queue.GetCount();
    ASSERT_EQ(script::AddFreeplayMessage("FP_THEFT", 0.0f, 0.5f, 0.25f, 9), 1000012);
    ASSERT_EQ(queue.GetCount(), before + 1);
    // The queue holds events through a base type, and the cast yields null for another kind of
    // event, which the assertion catches before the fields are read.
    const auto* shown = dynamic_cast<const MPShowFreeplayEvent*>(queue.GetAt(before));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mIncident, 1000012);
    EXPECT_EQ(shown->mTargetId, 9);
    // The event carries the colour in its position: green 0.5 arrives as y and blue 0.25 as z.
    EXPECT_EQ(shown->mPosition.y, 0.5f);
    EXPECT_EQ(shown->mPosition.z, 0.25f);
    EXPECT_EQ(shown->mTextId, BLWString(u"FP_THEFT"));
    // One message comes from the single-player game and one from the host's, because the fixture's
    // list outlives the first game.
    EXPECT_EQ(mMessages.size(), 2u) << "the host lists it as well";
}

TEST_F(ScriptFreeplayRowsTest, ParametersAndTheHomicideOnlyInFreeplayOutsideItsMissions)
{
    // Without a game the getter gives 0 and the homicide query false.
    EXPECT_EQ(script::GetMaxParkingSpace(), 0);
    EXPECT_FALSE(script::IsHomicideRunning());
    EFreeplay* freeplay = StartFreeplay(EFreeplay::kChallenge);
    EXPECT_EQ(script::GetMaxParkingSpace(), freeplay->GetParameters().mMaxParkingSpace);
    EXPECT_EQ(script::GetMaxParkingSpace(), 30);
    EXPECT_FLOAT_EQ(script::GetEventFrequencyFactor(), freeplay->GetParameters().mGlobalEventFrequencyFactor);
    EXPECT_FLOAT_EQ(script::GetActivePlayerSwitchTime(), freeplay->GetParameters().mTimeActivePlayerSwitchMP);

    auto homicide = std::make_unique<EFreeplayEvent>(BLWString(u"EFPHomicide"));
    // Keeps a plain pointer, because ownership moves to the controller below. It stays usable as
    // long as the controller keeps the event.
    EFreeplayEvent* running = homicide.get();
    // Another incident goes in first, so the homicide has to be recognised by name and not by
    // being the first.
    freeplay->AddEvent(std::make_unique<EFreeplayEvent>(BLWString(u"EFPFire")));
    freeplay->AddEvent(std::move(homicide));
    // Having the incident in the list is not enough; it must also be active.
    EXPECT_FALSE(script::IsHomicideRunning());
    running->SetActive(true);
    EXPECT_TRUE(script::IsHomicideRunning());

    // the setters reach the parameters the getters read
    script::SetMaxParkingSpace(12);
    script::SetEventFrequencyFactor(0.25f);
    script::SetActivePlayerSwitchTime(90.0f);
    EXPECT_EQ(freeplay->GetParameters().mMaxParkingSpace, 12);
    EXPECT_FLOAT_EQ(script::GetEventFrequencyFactor(), 0.25f);
    EXPECT_FLOAT_EQ(script::GetActivePlayerSwitchTime(), 90.0f);

    freeplay->SetSubMode(EFreeplay::kMissions);
    EXPECT_EQ(script::GetMaxParkingSpace(), 0);
    EXPECT_FLOAT_EQ(script::GetEventFrequencyFactor(), 0.0f);
    // In the missions sub-mode the setter has no effect. The stored value is read directly from
    // the parameters, since the getter answers 0 here whatever is stored.
    script::SetMaxParkingSpace(40);
    EXPECT_EQ(freeplay->GetParameters().mMaxParkingSpace, 12);
    // the homicide is asked in every sub-mode
    EXPECT_TRUE(script::IsHomicideRunning());
}

TEST_F(ScriptFreeplayRowsTest, IncidentPositionsAreTheIncidentsArea)
{
    EXPECT_FALSE(script::IsFreeplayEventPositionAllowed(0.0f, 0.0f, 0.0f));
    EFreeplay* freeplay = StartFreeplay(EFreeplay::kEndless);
    // no incident yet
    EXPECT_FALSE(script::IsFreeplayEventPositionAllowed(0.0f, 0.0f, 0.0f));
    auto fire = std::make_unique<EFreeplayEvent>(BLWString(u"EFPFire"));
    // The area spans -1000 to 1000 in x and -500 to 500 in y, with both corners at height 0.
    fire->SetArea(kit::Vector(-1000.0f, -500.0f, 0.0f, 1.0f), kit::Vector(1000.0f, 500.0f, 0.0f, 1.0f));
    freeplay->AddEvent(std::move(fire));
    struct Case
    {
        float x, y;
        bool allowed;
    };
    // The edges belong to the area: (1000, 500) is allowed, while x = 1000.5 and y = -501 are just
    // outside. The query passes a height of 50, which differs from the corners' 0 and does not
    // matter.
    const Case cases[] = {
        {0.0f, 0.0f, true}, {1000.0f, 500.0f, true}, {1000.5f, 0.0f, false}, {0.0f, -501.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(script::IsFreeplayEventPositionAllowed(c.x, c.y, 50.0f), c.allowed) << c.x << "," << c.y;
    freeplay->SetSubMode(EFreeplay::kMissions);
    EXPECT_FALSE(script::IsFreeplayEventPositionAllowed(0.0f, 0.0f, 0.0f));
}

TEST_F(ScriptFreeplayRowsTest, ControllerSettingsOfScripts)
{
    EXPECT_EQ(script::GetControllerText(), nullptr);
    QOR::Game* game = StartGame(0);
    // A new game has this text without any script setting it.
    EXPECT_STREQ(script::GetControllerText(), "Injured Persons");
    script::SetControllerText("Burning Houses");
    EXPECT_STREQ(script::GetControllerText(), "Burning Houses");
    // Null is ignored and the previous text stays, where the scene's text would be cleared by it.
    script::SetControllerText(nullptr);
    EXPECT_STREQ(script::GetControllerText(), "Burning Houses");

    script::SetSelectionRectEnabled(false);
    EXPECT_FALSE(game->IsDragSelectEnabled());
    script::SetPopupKeepOpen(true);
    EXPECT_TRUE(game->IsPopupMenuPinned());
    script::SetPopupKeepOpen(false);
    EXPECT_FALSE(game->IsPopupMenuPinned());

    // Left off until the end of the session, so that the reset checked there is a visible change.
    script::SetDeselectEnabled(false);
    EXPECT_FALSE(game->IsDeselectEnabled());
    script::SetSessionFlag(false);
    EXPECT_FALSE(game->HasSinglePlayerRules());
    script::SetSessionFlag(true);
    EXPECT_TRUE(game->HasSinglePlayerRules());
    // a session's end lets a click deselect again
    game->EndSession();
    EXPECT_TRUE(game->IsDeselectEnabled());
}

TEST_F(ScriptFreeplayRowsTest, ResolvingMarksTheMessageAndPlaysThePointsSoundOnSuccess)
{
    // Stands in for the dialog: it marks the message with the given key and answers whether there
    // was one.
    GetInterfaceHooks().markObjectiveMessage = [this](int32_t key, int32_t state, int32_t value)
    {
        for (HudObjectiveMessage& message : mMessages)
            if (message.mKey == key)
            {
                message.mState = state;
                message.mValue = value;
                return true;
            }
        return false;
    };
    // The audio manager is created before the game sound and destroyed after it. It records the
    // samples played, which lets the case check the sound by name.
    AManager* audio = AManager::Create();
    EGameSound::Create();
    StartFreeplay(EFreeplay::kEndless);
    const int32_t first = script::AddFreeplayMessage("FP_FIRE", 1.0f, 0.0f, 0.0f, 0);
    const int32_t second = script::AddFreeplayMessage("FP_FLOOD", 1.0f, 0.0f, 0.0f, 0);
    ASSERT_EQ(first, 1000000);
    // Adds a message whose key is one below the freeplay range. The hook above would find it, so
    // its unchanged state shows that the number was refused before the hook was asked.
    mMessages.push_back(HudObjectiveMessage{});
    mMessages.back().mKey = 999999;

    // an id below the freeplay's is not theirs
    EXPECT_FALSE(script::ResolveFreeplayMessage(999999, true, 50));
    EXPECT_EQ(mMessages.back().mState, 0);
    EXPECT_TRUE(audio->GetPlayedSamples().empty());

    // The return value is false even when the message was resolved, so it says nothing about
    // success. The state, the value and the sound are what tell: state 1 with value 50 here.
    EXPECT_FALSE(script::ResolveFreeplayMessage(first, true, 50));
    EXPECT_EQ(mMessages[0].mState, 1);
    EXPECT_EQ(mMessages[0].mValue, 50);
    ASSERT_EQ(audio->GetPlayedSamples().size(), 1u);
    EXPECT_EQ(audio->GetPlayedSamples().back().ToNarrow(), "mod:Audio/FX/misc/points.wav");

    // a failure is marked without the sound
    EXPECT_FALSE(script::ResolveFreeplayMessage(second, false, 20));
    // Failure is state 2, and the value is still passed on to the message. The sample count stays
    // at one from the success before.
    EXPECT_EQ(mMessages[1].mState, 2);
    EXPECT_EQ(mMessages[1].mValue, 20);
    EXPECT_EQ(audio->GetPlayedSamples().size(), 1u);

    // nothing in the freeplay missions
    EFreeplay::GetController()->SetSubMode(EFreeplay::kMissions);
    EXPECT_FALSE(script::ResolveFreeplayMessage(first, false, 0));
    // The call asked for a failure, which would have set state 2. State 1 from the earlier success
    // shows that the message was left alone.
    EXPECT_EQ(mMessages[0].mState, 1);

    EGameSound::Destroy();
    AManager::Destroy();
}

} // namespace

// Stands after the closing brace of the unnamed namespace, whose names remain visible in the rest
// of the same source file, so the fixture can still be used.
TEST_F(ScriptFreeplayRowsTest, ASolvedMessageScoresOnlyUnderAModification)
{
    struct Case
    {
        const char* what;
        const char16_t* mod;
        int32_t gameType;
        bool success;
        int32_t points;
        std::vector<std::string> calls;
    };
    // The score starts at 100 and each message is worth 50. Without a modification the text shows
    // 100 and the score stays; with one, both become 150. A host also sends total 150 and earned
    // 50, and the blank at the end of that entry is followed by an empty text id. A failure
    // produces no call at all.
    const Case cases[] = {
        {"no modification: the score only shown", u"", 0, true, 100, {"points 100"}},
        {"a modification: the points join the score", u"mymod", 0, true, 150, {"points 150"}},
        {"a serving host tells its clients", u"mymod", 3, true, 150, {"points 150", "score 150 50 "}},
        {"a failure books nothing", u"mymod", 3, false, 100, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> calls;
        // Both recorders write to the vector of this round, so the order of the entries is the
        // order of the calls.
        GetSessionHooks().setPointsText = [&calls](const BLString& text)
        { calls.push_back(std::string("points ") + text.GetText()); };
        GetFreeplayNetHooks().sendScore = [&calls](int32_t points, int32_t earned, const BLWString& textId)
        {
            calls.push_back("score " + std::to_string(points) + " " + std::to_string(earned) + " " +
                            textId.ToNarrow().GetText());
        };
        // The modification is set before the game starts and holds for the whole round; an empty
        // text means none.
        k7_mod.SetWideText(c.mod);
        EFreeplay* freeplay = StartFreeplay(EFreeplay::kEndless, c.gameType);
        const int32_t id = script::AddFreeplayMessage("FP_FIRE", 1.0f, 0.0f, 0.0f, 0);
        ASSERT_GE(id, 1000000);
        EXPECT_FALSE(script::ResolveFreeplayMessage(id, c.success, 50));
        EXPECT_EQ(freeplay->GetPoints(), c.points);
        EXPECT_EQ(calls, c.calls);
        // The modification is global and would otherwise carry over into later tests.
        k7_mod.SetWideText(u"");
        // The recorders refer to a vector that ends with this round, so both sets of hooks go back
        // to their defaults before the game is destroyed.
        GetSessionHooks() = SessionHooks();
        GetFreeplayNetHooks() = FreeplayNetHooks();
        QOR::Game::Destroy();
    }
}
