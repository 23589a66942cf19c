#pragma once
// What the played fire incident tests share: the fire incidents registered,
// a parameter file of the test's incident sections and keys, texts for the
// messages, the controller's entries, messages and lose dialog written down,
// the game's orders and clicks, and the freeplay started through the game
// with the incident of the test looked up.

#include "IncidentPlayedFixture.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPFireIncidents.h"
#include "game/objects/CommandBarHooks.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/StringsMetaList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fireplayedtest
{

inline std::string Text(const BLWString& text)
{
    return text.ToNarrow().GetText();
}

class FirePlayedTest : public incidenttest::IncidentPlayedTest
{
protected:
    void SetUp() override
    {
        IncidentPlayedTest::SetUp();
        // the incidents draw from the process-wide generator: the same
        // things burn whichever tests ran before
        BLSRand(8);
        RegisterFireIncidents();
        WriteFile("texts.xml", "<strings>\n"
                               "  <string name=\"ID_FREEPLAY_POINTS\">%d points for %s</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_FAILED\">%s failed</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_RANDOMFIRE\">Fire</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN\">Fire</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_CHRISTMASTREEBURN\">Tree</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_FLASHSTRIKE\">Lightning</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_BOMB_EXPLOSION\">Bomb</string>\n"
                               "  <string name=\"ID_FREEPLAY_EVENT_SEWERAGE_EXPLOSION\">Sewer</string>\n"
                               "</strings>\n");
        StringsMetaList::GetInstance()->Clear();
        ASSERT_TRUE(
            StringsMetaList::GetInstance()->AddFile(BLString(OsPath("texts.xml").ToNarrow().GetText())));
        SessionHooks& session = GetSessionHooks();
        session.addIncidentEntry =
            [this](const BLWString& textId, const kit::Vector&, int32_t, int32_t number)
        { mCalls.push_back("entry " + Text(textId) + " " + std::to_string(number)); };
        session.finishIncidentEntry = [this](int32_t number, bool solved, int32_t credits)
        {
            mCalls.push_back("finish " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(credits));
        };
        session.showLoseDialog = [this](const BLWString& title, const BLWString& reason)
        {
            mLostAt = static_cast<int64_t>(mGame->GetClock().GetTickCount());
            mCalls.push_back("lost " + Text(title) + " " + Text(reason));
        };
        GetInputHooks().addTickerMessage = [this](const BLWString& text)
        { mCalls.push_back("ticker " + Text(text)); };
        WriteData("Specs/fp_params_map1.xml", "<f/>");
        WriteData("Specs/fp_params_map1_endless.xml", "<f/>");
        WriteData("Specs/fp_params_map1_challenge.xml", "<f/>");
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

    // The parameter file: the incident sections given (each may come first
    // and comes at once unless its keys say otherwise), then the other keys.
    void WriteParameters(const std::string& events, const std::string& keys)
    {
        WriteData("Specs/freeplayparameters.xml", "<f><events>" + events +
                                                      "</events><Seed value=\"3\"/>"
                                                      "<InitialEventWaitDuration value=\"0\"/>"
                                                      "<MinDurationBetweenEvents value=\"0\"/>" +
                                                      keys + "</f>");
    }
    static std::string Section(const char* className, const std::string& keys)
    {
        return std::string("<") + className +
               "><Enabled value=\"1\"/><MayAppearAsFirstEvent value=\"1\"/>"
               "<AverageFrequency value=\"20000\"/><Worth value=\"1\"/>" +
               keys + "</" + className + ">";
    }

    // The freeplay started through the game in the sub-mode; the incident of
    // the class, null without it.
    EFreeplayEvent* Start(int32_t subMode, const char16_t* className)
    {
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        if (!mGame->StartFreeplay(subMode, BLWString(u"4100_fp1.k7m")))
            return nullptr;
        mFreeplay = EFreeplay::GetController();
        if (mFreeplay == nullptr)
            return nullptr;
        for (const auto& event : mFreeplay->GetEvents())
        {
            if (event->GetClassName() == BLWString(className))
                return event.get();
        }
        return nullptr;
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

    bool Called(const std::string& call) const
    {
        return std::find(mCalls.begin(), mCalls.end(), call) != mCalls.end();
    }
    bool Played(const char16_t* url) const
    {
        const auto& played = AManager::GetInstance()->GetPlayedSamples();
        return std::find(played.begin(), played.end(), BLWString(url)) != played.end();
    }

    EFreeplay* mFreeplay = nullptr;
    std::vector<std::string> mCalls;
    kit::Vector mClickedAt{0.0f, 0.0f, 0.0f};
    int64_t mLostAt = -1;
};

} // namespace fireplayedtest
