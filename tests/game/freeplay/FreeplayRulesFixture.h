/*
 * Builds a scene, the sound objects and a small string table for each test, and replaces the HUD
 * and network callbacks with lambdas that append one line of text per call to a shared list. A
 * test calls Begin for the game and its controller, adds actors and fires marked with an incident
 * number, runs a rule and then searches the list. Since HUD and network write to the same list,
 * the order between them can be checked too. The lambdas hold a pointer to the fixture, so
 * TearDown must put default hooks back before the fixture is gone.
 */
#pragma once
// What the tests of the freeplay controller's scoring and incident queries
// share: a scene with a game of the chosen type and a freeplay controller
// as its mission (not started), persons, vehicles and fire objects of an
// incident, a string table, and the HUD's and the network's hooks recorded
// in one call list.

#include "audio/AManager.h"
#include "game/SceneTestFixture.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/freeplay/FreeplayNetHooks.h"
#include "game/persons/EPerson.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/StringsMetaList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace freeplayrules
{

// An incident whose score the test sets.
class ScoredIncident : public EFreeplayEvent
{
public:
    explicit ScoredIncident(const char16_t* className = u"EFPRandomFire")
        : EFreeplayEvent(BLWString(className))
    {
    }
    // Reads the field on each call, so a test can change the score of a running incident between
    // two steps.
    int32_t GetScore() override { return score; }
    int32_t score = 0;
};

inline std::string Narrow(const BLWString& text)
{
    // Keeps the low byte of each unit, which is exact for ASCII only: U+0141 would come out as
    // "A". A null text pointer gives an empty string.
    std::string out;
    for (const char16_t* c = text.GetText(); c != nullptr && *c != 0; ++c)
        out.push_back(static_cast<char>(*c));
    return out;
}

class FreeplayRulesTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EGameSound::Create();
        AManager::Create();
        // The formats take a number and a text in that order; 250 with the text of ID_TEST_FIRE
        // reads "250 points for Fire". Changing a wording here changes what tests must expect in
        // the ticker entries.
        mDir.Write("texts.xml", "<strings>\n"
                                "  <string name=\"ID_FREEPLAY_POINTS\">%d points for %s</string>\n"
                                "  <string name=\"ID_CAMP_CREDITS\">%d credits for %s</string>\n"
                                "  <string name=\"ID_FREEPLAY_EVENT_FAILED\">%s failed</string>\n"
                                "  <string name=\"ID_TEST_FIRE\">Fire</string>\n"
                                "</strings>\n");
        StringsMetaList* strings = StringsMetaList::GetInstance();
        // The list is a singleton, so strings from earlier users are dropped before the test's own
        // file is added.
        strings->Clear();
        // If this fails, SetUp ends here and the hooks are not installed; GoogleTest then skips
        // the test body but still runs TearDown.
        ASSERT_TRUE(strings->AddFile(BLString(PathOf("texts.xml").ToNarrow().GetText())));

        GetInputHooks().addTickerMessage = [this](const BLWString& text)
        { mCalls.push_back("ticker " + Narrow(text)); };
        SessionHooks& hud = GetSessionHooks();
        hud.setPointsText = [this](const BLString& text)
        { mCalls.push_back(std::string("points ") + text.GetText()); };
        hud.finishIncidentEntry = [this](int32_t number, bool solved, int32_t credits)
        {
            // The flag is written as 1 or 0: number 7, solved, with 250 credits gives "entry 7 1
            // 250". Tests match these strings, so the format is part of the fixture's contract.
            mCalls.push_back("entry " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(credits));
        };
        hud.highlightCountdown = [this](int32_t state, float seconds) {
            // The cast cuts the fraction off: 2.9 seconds are recorded as 2, and a test cannot
            // tell the two apart.
            mCalls.push_back("highlight countdown " + std::to_string(state) + " " +
                             std::to_string(int(seconds)));
        };
        hud.highlightBudget = [this](int32_t state, float seconds) {
            mCalls.push_back("highlight budget " + std::to_string(state) + " " +
                             std::to_string(int(seconds)));
        };
        hud.highlightPoints = [this](int32_t state, float seconds) {
            mCalls.push_back("highlight points " + std::to_string(state) + " " +
                             std::to_string(int(seconds)));
        };
        FreeplayNetHooks& net = GetFreeplayNetHooks();
        net.sendScore = [this](int32_t points, int32_t credits, const BLWString& textId)
        {
            // Network entries start with "net ", so one prefix search separates them from the
            // HUD's.
            mCalls.push_back("net score " + std::to_string(points) + " " + std::to_string(credits) + " " +
                             Narrow(textId));
        };
        net.sendFinish = [this](int32_t number, bool solved, int32_t credits, const BLWString& className)
        {
            mCalls.push_back("net finish " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(credits) + " " + Narrow(className));
        };
        net.sendEventFailed = [this](const BLWString& textId)
        { mCalls.push_back("net failed " + Narrow(textId)); };
    }

    void TearDown() override
    {
        // Each hook set is replaced as a whole, which also removes callbacks that a single test
        // has added.
        GetInputHooks() = InputHooks();
        GetSessionHooks() = SessionHooks();
        GetFreeplayNetHooks() = FreeplayNetHooks();
        StringsMetaList::GetInstance()->Clear();
        // Taken down in the reverse order of SetUp, with the scene last.
        AManager::Destroy();
        EGameSound::Destroy();
        SceneTest::TearDown();
    }

    // A game of the type with a freeplay controller of the sub-mode as its
    // mission (the game owns it).
    EFreeplay* Begin(int32_t gameType = 0, int32_t subMode = EFreeplay::kEndless)
    {
        mGame = StartGame(gameType);
        mGame->SetFreeplay(true);
        // The test must not delete the returned controller; it may use the pointer only as long as
        // the game exists.
        auto* freeplay = new EFreeplay();
        freeplay->Initialise(subMode, BLWString(u"4100_fp1.k7m"));
        return freeplay;
    }

    // An active incident with the running number, its countdown and text.
    static void Activate(EFreeplayEvent& incident, int32_t number, float countdown)
    {
        // This id is in the string table of SetUp, so messages about the incident can find the
        // text "Fire". The running number is what ties the incident to actors and fires made with
        // the same number.
        incident.SetTextId(BLWString(u"ID_TEST_FIRE"));
        incident.SetActive(true);
        incident.SetRunningNumber(number);
        incident.SetCountdown(countdown);
    }

    EPerson* MakePerson(int32_t role, int32_t number = -1)
    {
        auto* person = new EPerson(nullptr);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        person->mCulpritId = number;
        // Each person starts at the same spot, so a test that depends on distance has to move them
        // itself.
        person->SetPosition(kit::Vector(100.0f, 100.0f, 0.0f));
        return person;
    }

    EVehicle* MakeVehicle(int32_t number = -1)
    {
        auto* vehicle = new EVehicle(nullptr);
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        vehicle->mCulpritId = number;
        return vehicle;
    }

    EFireObject* MakeFire(int32_t number, bool burning, float fuel)
    {
        auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
        EXPECT_NE(fire, nullptr);
        // A negative index counts as failure to enter the scene's fire list. Burning and fuel are
        // set separately afterwards, so a fire that has fuel but does not burn can be made as
        // well.
        EXPECT_GE(mScene->FireListAppend(fire), 0);
        fire->SetCulpritId(number);
        fire->SetBurning(burning);
        fire->SetFuel(fuel);
        return fire;
    }

    bool Called(const std::string& call) const
    {
        for (const std::string& entry : mCalls)
        {
            // The whole entry must match: "entry 7" does not find "entry 7 1 250".
            // CallsStartingWith is the one for partial matches.
            if (entry == call)
                return true;
        }
        return false;
    }
    // The calls that begin with the prefix, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& entry : mCalls)
        {
            // With start position 0, rfind can match only at the beginning, so a prefix found
            // later in an entry does not count.
            if (entry.rfind(prefix, 0) == 0)
                out.push_back(entry);
        }
        return out;
    }
    std::vector<std::string> PlayedSamples() const
    {
        std::vector<std::string> out;
        // Reads the sound singleton, so it works only between SetUp and TearDown.
        for (const BLWString& url : AManager::GetInstance()->GetPlayedSamples())
            out.push_back(Narrow(url));
        return out;
    }

    QOR::Game* mGame = nullptr;
    // Grows through the whole test; to look at one step alone, a test has to clear it before that
    // step.
    std::vector<std::string> mCalls;
};

} // namespace freeplayrules
