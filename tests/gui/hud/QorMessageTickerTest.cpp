// The message ticker on the shipped objectives window, with texts measured
// at 10 units a character and frames of 0.1 s (7 units of scrolling): the
// ids and the network front, the separator, the pieces of a wide message,
// a message scrolling out with the host window closing, the halt, and the
// save record with its damaged forms.

#include "gui/hud/QorMessageTicker.h"
#include "../GuiTestFixture.h"

#include "game/controller/Game.h"
#include "game/events/MPFreeplayEvents.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/hud/QorObjectives.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Drives the ticker singleton together with the objectives window that hosts its text. The ticker
// exists before the window is shown, and showing the window gives it its text element, which SetUp
// checks. Tests then add messages and step time by hand through Frame, reading the numeric state,
// the displayed string and the left edge in between. Save and Load pass the ticker's record
// through real files, so a test can alter the bytes on the way.
class QorMessageTickerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        mExecDir = fs_execdir.GetWideText();
        namespace fs = std::filesystem;
        fs::create_directories(mDir.Path() / "bin");
        fs::create_directories(mDir.Path() / "data/gui/Objectives");
        fs::copy_file(vxtest::SourceDir() / "data/data/gui/Objectives/objectives.xml",
                      mDir.Path() / "data/gui/Objectives/objectives.xml");
        // ID_FIRE resolves to a text, while ID_EMPTY exists but is empty, so a test can tell an
        // empty string from an unknown id.
        mDir.Write("data/strings.xml", "<strings><string name=\"ID_FIRE\">Fire in the harbour</string>"
                                       "<string name=\"ID_EMPTY\"></string></strings>");
        fs_execdir.SetWideText(FSDevice::FromOsPath((mDir.Path() / "bin").string() + "/"));
        mBase = std::make_unique<FSDeviceBase>();
        ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:strings.xml")));

        mClock.meanDelta = 0.1f;
        mTicker = CQorMessageTicker::Create();
        // A fixed width per character makes every expected width a plain sum that does not depend
        // on the font.
        mTicker->SetMeasure([](const BLWString& text) { return 10.0f * static_cast<float>(text.Length()); });
        mTicker->SetResultShownQuery([] { return false; });
        mObjectives = std::make_unique<CQorObjectives>();
        mObjectives->ShowInstantly();
        ASSERT_TRUE(mObjectives->IsAttached()) << ConsoleText();
        // The window starts closed, so a test can see the ticker open it.
        mObjectives->SnapClosed();
        ASSERT_NE(mTicker->GetText(), nullptr);
    }
    void TearDown() override
    {
        mObjectives->Detach();
        mObjectives.reset();
        CQorMessageTicker::Destroy();
        // SetUp creates no game, but the test of the network front does; a game left behind would
        // still be a host for the next test.
        QOR::Game::Destroy();
        // The string list is a singleton as well and would keep this test's strings.
        StringsMetaList::GetInstance()->Clear();
        mBase.reset();
        fs_execdir.SetWideText(mExecDir);
        mLocal.reset();
        BLFileSystem::Destroy();
        GuiTest::TearDown();
    }

    // One frame of the HUD: the window's slide, then the ticker.
    void Frame()
    {
        // Time moves first, then the window, then the ticker, so the ticker meets the window as it
        // stands after this frame's slide.
        mClock.time += mClock.meanDelta;
        mObjectives->Update();
        CQorMessageTicker::GetInstance()->Update();
    }
    // Frames until the condition holds (at most `limit`); whether it held.
    template <typename Condition>
    bool FramesUntil(Condition condition, int limit = 2000)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // check after the loop covers the last frame: with limit 2000 there are up to 2001 checks
        // and 200 seconds of game time. The condition runs once between two frames, so it may also
        // record what it sees.
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    std::string Shown() const { return Narrow(mTicker->GetDisplayed()); }
    std::string SavePath(const char* name) const { return (mDir.Path() / name).string(); }
    bool Save(const char* name)
    {
        // The archive lives only inside this function, so tests read the file after the archive
        // object is gone.
        EArchive archive;
        if (!archive.Create(FSDevice::FromOsPath(SavePath(name)).GetText(), nullptr, 0, 1))
            return false;
        return mTicker->SerializeTo(&archive);
    }
    // Takes the raw bytes so that changed copies of a saved record can be tried. False stands for
    // a file that did not open as well as for a refused record.
    bool Load(const std::string& bytes)
    {
        mDir.Write("load.sav", bytes);
        EArchive archive;
        if (!archive.Open(FSDevice::FromOsPath(SavePath("load.sav")).GetText(), nullptr, nullptr, 0, false))
            return false;
        return mTicker->SerializeFrom(&archive);
    }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    BLWString mExecDir;
    // Not owned; it points at the singleton and has to be set again when a test destroys and
    // recreates the ticker.
    CQorMessageTicker* mTicker = nullptr;
    std::unique_ptr<CQorObjectives> mObjectives;
};

TEST_F(QorMessageTickerTest, IdsTheNetworkFrontAndRemoval)
{
    // Three ways to have nothing to show: an empty text, an id with an empty string and an unknown
    // id. Each returns -1, queues nothing and leaves the ticker in its resting state 4.
    EXPECT_EQ(mTicker->AddMessageAt(BLWString(), 1.0f, 1.0f, 1.0f), -1);
    EXPECT_EQ(mTicker->AddMessageLocal(BLWString(u"ID_EMPTY"), 1.0f, 1.0f, 1.0f), -1);
    EXPECT_EQ(mTicker->AddMessage(BLWString(u"ID_UNKNOWN"), 1.0f, 1.0f, 1.0f), -1);
    EXPECT_TRUE(mTicker->GetMessages().empty());
    EXPECT_EQ(mTicker->GetState(), 4);

    // the host: a message for player 2 shows nothing here and goes out once
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(3);
    // Here -1 does not mean failure: the message was sent, but it has no id because it was not
    // queued on this machine.
    EXPECT_EQ(mTicker->AddMessageForPlayer(BLWString(u"ID_FIRE"), 2, 1.0f, 0.0f, 0.0f), -1);
    EXPECT_TRUE(mTicker->GetMessages().empty());
    const MPEventQueue& queue = game->GetEventsToClients();
    ASSERT_EQ(queue.GetCount(), 1);
    const auto* event = dynamic_cast<const MPGameMessageEvent*>(queue.GetAt(0));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->mRecipient, 2);
    // Colour parts from 0 to 1 become bytes in the event: 1.0 gives 255 and 0.0 gives 0.
    EXPECT_EQ(event->mColor.GetRed(), 255);
    EXPECT_EQ(event->mColor.GetGreen(), 0);
    // The event carries the string id, not the text looked up here.
    EXPECT_EQ(Narrow(event->mTextId), "ID_FIRE");
    // everybody: here too; the player 0 form stays here; an unknown id sends nothing
    EXPECT_EQ(mTicker->AddMessage(BLWString(u"ID_FIRE"), 1.0f, 1.0f, 1.0f), 0);
    EXPECT_EQ(mTicker->AddMessageForPlayer(BLWString(u"ID_FIRE"), 0, 1.0f, 1.0f, 1.0f), 1);
    EXPECT_EQ(mTicker->AddMessage(BLWString(u"ID_UNKNOWN"), 1.0f, 1.0f, 1.0f), -1);
    // One event for player 2 and one for everybody; the player 0 form and the unknown id added
    // none.
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(Narrow(mTicker->GetMessages().front().text), "Fire in the harbour");
    EXPECT_EQ(mTicker->GetState(), 2) << "the first message of an idle ticker";

    // a waiting message can be taken back, a started one cannot
    EXPECT_TRUE(mTicker->RemoveMessage(1));
    EXPECT_FALSE(mTicker->RemoveMessage(1));
    EXPECT_FALSE(mTicker->RemoveMessage(-1));
    ASSERT_TRUE(FramesUntil([&] { return mTicker->IsMessageStarted(0); }));
    EXPECT_FALSE(mTicker->RemoveMessage(0));
    EXPECT_FALSE(mTicker->IsMessageStarted(7));
}

TEST_F(QorMessageTickerTest, TheFirstMessageGoesOnWithoutTheSeparatorTheNextWithIt)
{
    ASSERT_EQ(mTicker->AddMessageAt(BLWString(u"first"), 1.0f, 1.0f, 1.0f), 0);
    // the host window peeks out, then the line starts
    Frame();
    // Adding the message set state 2; the first update asks for the window and moves on to 3.
    EXPECT_EQ(mTicker->GetState(), 3);
    EXPECT_TRUE(mObjectives->IsWantedByTicker());
    EXPECT_TRUE(mObjectives->IsOpenedForTicker());
    EXPECT_TRUE(mObjectives->IsPeeking());
    ASSERT_TRUE(FramesUntil([&] { return mTicker->GetState() == 5; }));
    // State 5 is reached only after the slide has ended, so the line never starts on a moving
    // window.
    EXPECT_FALSE(mObjectives->IsSliding());
    EXPECT_FLOAT_EQ(mObjectives->GetPosY(), CQorObjectives::kPeekY);
    ASSERT_TRUE(FramesUntil([&] { return mTicker->IsMessageStarted(0); }));
    EXPECT_EQ(Shown(), "first");
    const float left = mTicker->GetTextLeft();
    Frame();
    EXPECT_FLOAT_EQ(mTicker->GetTextLeft(), left - 7.0f);

    ASSERT_EQ(mTicker->AddMessageAt(BLWString(u"second"), 1.0f, 1.0f, 0.0f), 1);
    Frame();
    EXPECT_TRUE(mTicker->IsMessageStarted(1));
    EXPECT_EQ(Shown(), "first   +++   second");
    // The separator becomes part of the stored text when the message starts, so it counts in the
    // width: 9 characters of separator and 6 of "second" give 15, or 150 units.
    EXPECT_EQ(Narrow(mTicker->GetMessages().back().text), "   +++   second");
    EXPECT_FLOAT_EQ(mTicker->GetMessages().back().width, 150.0f);
}

TEST_F(QorMessageTickerTest, AWideMessageGoesOnInPiecesWithoutSeparators)
{
    // 300 characters measure 3000 units, more than the text element can hold.
    const std::u16string wide(300, u'a');
    ASSERT_EQ(mTicker->AddMessageAt(BLWString(wide.c_str()), 1.0f, 1.0f, 1.0f), 0);
    ASSERT_TRUE(FramesUntil([&] { return mTicker->IsMessageStarted(0); }));
    // the text element is 2000 wide: 200 characters, the rest a piece
    ASSERT_EQ(mTicker->GetMessages().size(), 2u);
    EXPECT_EQ(Shown(), std::string(200, 'a'));
    EXPECT_TRUE(mTicker->GetMessages().back().piece);
    EXPECT_EQ(mTicker->GetMessages().back().id, 1);
    // The piece takes an id of its own although the caller was given only 0, so the next message
    // added would get 2.
    EXPECT_EQ(mTicker->GetNextId(), 2);
    ASSERT_TRUE(FramesUntil([&] { return mTicker->IsMessageStarted(1); }));
    // the piece follows the first part after the spaces that fill the gap
    const std::string shown = Shown();
    // Guards the subtraction below: with fewer than 100 characters the unsigned size would wrap
    // and substr would throw.
    ASSERT_GE(shown.size(), 100u);
    EXPECT_EQ(shown.substr(shown.size() - 100), std::string(100, 'a'));
    // Everything before the last 100 characters is spaces, so no character of the first part is
    // left in the line. How many spaces there are is not fixed.
    EXPECT_EQ(shown.find_first_not_of(' '), shown.size() - 100);
    EXPECT_EQ(shown.find("+++"), std::string::npos);
    EXPECT_EQ(mTicker->GetMessages().size(), 1u);
}

TEST_F(QorMessageTickerTest, AMessageScrolledOutLeavesAndTheHostWindowCloses)
{
    ASSERT_EQ(mTicker->AddMessageAt(BLWString(u"first"), 1.0f, 1.0f, 1.0f), 0);
    std::vector<int32_t> states;
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            // Notes a state only when it differs from the last one, so a state held for many
            // frames appears once. The add has already left state 4, and the size check makes sure
            // a change was seen before 4 counts as the end.
            if (states.empty() || states.back() != mTicker->GetState())
                states.push_back(mTicker->GetState());
            return mTicker->GetState() == 4 && states.size() > 1;
        }));
    // state 1 (the line ran empty) passes within the frame: the scroll sets
    // it and the state machine after it moves on to 0
    EXPECT_EQ(states, (std::vector<int32_t>{2, 3, 5, 0, 4}));
    EXPECT_TRUE(mTicker->GetMessages().empty());
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(mTicker->IsScrolling());
    EXPECT_FALSE(mObjectives->IsOpen());
    EXPECT_FALSE(mObjectives->IsWantedByTicker());
    // the text waits just outside the box's right edge again
    EXPECT_FLOAT_EQ(mTicker->GetTextLeft(), mTicker->GetStartLeft() + mTicker->GetBox()->GetWidth());
}

TEST_F(QorMessageTickerTest, AHaltedLineStands)
{
    ASSERT_EQ(mTicker->AddMessageAt(BLWString(u"first"), 1.0f, 1.0f, 1.0f), 0);
    ASSERT_TRUE(FramesUntil([&] { return mTicker->IsMessageStarted(0); }));
    mTicker->SetHalted(true);
    const float left = mTicker->GetTextLeft();
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_FLOAT_EQ(mTicker->GetTextLeft(), left);
    EXPECT_EQ(mTicker->GetMessages().size(), 1u);
    EXPECT_EQ(Shown(), "first");
    mTicker->SetHalted(false);
    Frame();
    // The line goes on from where it stood by a single step; the time that passed during the halt
    // is not made up.
    EXPECT_FLOAT_EQ(mTicker->GetTextLeft(), left - 7.0f);
}

TEST_F(QorMessageTickerTest, ALoadedTickerGoesOnWithTheSameMessages)
{
    mTicker->AddMessageAt(BLWString(u"first"), 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return mTicker->IsMessageStarted(0); }));
    mTicker->AddMessageAt(BLWString(u"second"), 1.0f, 1.0f, 1.0f);
    mTicker->AddMessageAt(BLWString(u"third"), 1.0f, 1.0f, 1.0f);
    for (int i = 0; i < 5; ++i)
        Frame();
    const std::string shown = Shown();
    const float left = mTicker->GetTextLeft();
    ASSERT_TRUE(Save("ticker.sav"));
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "ticker.sav");

    // a new ticker on the same window takes the record
    CQorMessageTicker::Destroy();
    mTicker = CQorMessageTicker::Create();
    // The measuring function and the result query are not taken from the old ticker and must be
    // set on the new one.
    mTicker->SetMeasure([](const BLWString& text) { return 10.0f * static_cast<float>(text.Length()); });
    mTicker->SetResultShownQuery([] { return false; });
    // The window was shown while the old ticker existed, so the new one is bound to it by hand
    // before the record is read.
    mTicker->Bind(mObjectives.get(), mObjectives.get());
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Shown(), shown);
    EXPECT_FLOAT_EQ(mTicker->GetTextLeft(), left);
    // The state comes back as saved, so the line scrolls on without going through 2 and 3 again.
    EXPECT_EQ(mTicker->GetState(), 5);
    EXPECT_TRUE(mTicker->IsScrolling());
    ASSERT_EQ(mTicker->GetMessages().size(), 3u);
    EXPECT_EQ(mTicker->GetMessages().back().id, 2);
    EXPECT_EQ(Narrow(mTicker->GetMessages().back().text), "third");
    // The id counter is restored with the messages; starting again at 0 would clash with ids 0 to
    // 2, which are still queued.
    EXPECT_EQ(mTicker->AddMessageAt(BLWString(u"fourth"), 1.0f, 1.0f, 1.0f), 3);
    Frame();
    EXPECT_FLOAT_EQ(mTicker->GetTextLeft(), left - 7.0f);
    ASSERT_TRUE(FramesUntil([&] { return mTicker->IsMessageStarted(2); }));
    // "third" was saved without a separator, so this shows that a loaded message still gets one
    // when it starts.
    EXPECT_NE(Shown().find("   +++   third"), std::string::npos);
}

TEST_F(QorMessageTickerTest, ADamagedRecordFailsAndKeepsTheTicker)
{
    mTicker->AddMessageAt(BLWString(u"first"), 1.0f, 1.0f, 1.0f);
    mTicker->AddMessageAt(BLWString(u"second"), 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(Save("ticker.sav"));
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "ticker.sav");
    // Keeps the offsets used below inside the record; the furthest is the cut at byte 37.
    ASSERT_GT(bytes.size(), 40u);
    // the record after the file's flag byte and empty header block: halted,
    // id counter, scrolling, speed, start left, state, state time, count ...
    const size_t stateAt = 1 + 4 + 1 + 4 + 1 + 4 + 4;
    const size_t countAt = stateAt + 4 + 4;
    std::string badState = bytes;
    badState[stateAt] = 9;
    std::string hugeCount = bytes;
    // The highest byte of a little-endian count: 2 messages turn into 0x10000002, far more than
    // the file could hold.
    hugeCount[countAt + 3] = 0x10;
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut in a message", bytes.substr(0, countAt + 10)},
        {"cut before the binding", bytes.substr(0, bytes.size() - 1)},
        {"state 9", badState},
        {"a count beyond the bytes", hugeCount},
        {"empty", std::string(1, '\0')},
    };
    // All cases run on the same ticker and no frame passes between them, so any change a refused
    // load made would show in the checks: two messages, next id 2, state 2.
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Load(c.bytes)) << c.name;
        ASSERT_EQ(mTicker->GetMessages().size(), 2u) << c.name;
        EXPECT_EQ(Narrow(mTicker->GetMessages().front().text), "first") << c.name;
        EXPECT_EQ(mTicker->GetNextId(), 2) << c.name;
        EXPECT_EQ(mTicker->GetState(), 2) << c.name;
    }
    // The untouched bytes still load, so the refusals above came from the damage, and a refused
    // load does not block a later one.
    EXPECT_TRUE(Load(bytes));
}

} // namespace
} // namespace guitest
