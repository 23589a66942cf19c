// The objectives window over the shipped layout: the freeplay incident ring
// with its rows, colours and scrolling, the peek when an incident arrives,
// the chat box, the hint replay and the save record with its damaged forms.

#include "gui/hud/QorObjectives.h"
#include "../GuiTestFixture.h"

#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/CameraLocation.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "gui/hud/HudMessageHooks.h"
#include "gui/hud/SupervisorPlayer.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIEvents.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticText.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Fixture that runs the objectives window on a copy of the shipped layout inside a temporary
// folder, with a scene, a game and a freeplay mission built around it. The tests add incidents
// with Add, let simulated time pass with Frames, and then read the window's entries, rows and
// position. Record and Read take the window's state through a real archive file, so a test can
// alter the bytes in between. The window starts snapped shut with an empty freeplay ring.
class QorObjectivesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        // fs_execdir is a global setting that outlives the test, so its value is kept here and put
        // back in TearDown.
        mExecDir = fs_execdir.GetWideText();
        namespace fs = std::filesystem;
        fs::create_directories(mDir.Path() / "bin");
        fs::create_directories(mDir.Path() / "data/gui/Objectives");
        fs::copy_file(vxtest::SourceDir() / "data/data/gui/Objectives/objectives.xml",
                      mDir.Path() / "data/gui/Objectives/objectives.xml");
        // The program folder becomes the temporary bin, with the copied layout in the data folder
        // beside it. This has to be set before the base device and the window are made below.
        fs_execdir.SetWideText(FSDevice::FromOsPath((mDir.Path() / "bin").string() + "/"));
        mBase = std::make_unique<FSDeviceBase>();
        // One simulated frame is a twentieth of a second; Frames steps the clock by this amount.
        mClock.meanDelta = 0.05f;
        EScene::Create();
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        // the game's mission from here on
        mFreeplay = new EFreeplay();
        SupervisorPlayer::Create();
        mObjectives = std::make_unique<CQorObjectives>();
        mObjectives->ShowInstantly();
        ASSERT_TRUE(mObjectives->IsAttached()) << ConsoleText();
        mObjectives->SnapClosed();
        mObjectives->SetupFreeplay();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the window goes before the player, the game
        // and the scene, and the devices go before the file system they were created after.
        mObjectives->Detach();
        mObjectives.reset();
        SupervisorPlayer::Destroy();
        QOR::Game::Destroy();
        EScene::Destroy();
        mBase.reset();
        fs_execdir.SetWideText(mExecDir);
        mLocal.reset();
        BLFileSystem::Destroy();
        GuiTest::TearDown();
    }

    // The key also sets the place: key 7 lands at (700, 50, 0). The -1 is the entry's object id,
    // so these incidents belong to no object.
    void Add(const char16_t* textId, int32_t key)
    {
        const float at[4] = {100.0f * static_cast<float>(key), 50.0f, 0.0f, 1.0f};
        mObjectives->AddEntry(BLWString(textId), at, -1, key);
    }
    void Frames(float seconds)
    {
        // The clock moves before each update, so the window sees the new time in the same step.
        // Frames(0.1f) makes two updates, Frames(0.5f) about ten, which is enough for a slide to
        // reach its end.
        for (float t = 0.0f; t < seconds; t += mClock.meanDelta)
        {
            mClock.time += mClock.meanDelta;
            mObjectives->Update();
        }
    }
    std::string Record(const char* name)
    {
        // The inner block ends the archive's life before the file is read back, so the returned
        // bytes are those of a finished file.
        const std::string path = (mDir.Path() / name).string();
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(FSDevice::FromOsPath(path).GetText(), nullptr, 0, 1));
            EXPECT_TRUE(mObjectives->WriteState(&archive));
        }
        return vxtest::ReadFileBytes(path);
    }
    // False means either that the archive did not open or that the window refused the record. Each
    // call writes load.sav anew, so one case's bytes do not reach the next.
    bool Read(const std::string& bytes)
    {
        mDir.Write("load.sav", bytes);
        EArchive archive;
        const std::string path = (mDir.Path() / "load.sav").string();
        if (!archive.Open(FSDevice::FromOsPath(path).GetText(), nullptr, nullptr, 0, false))
            return false;
        return mObjectives->ReadState(&archive);
    }

    // Declared first and therefore destroyed last, so the folder outlives the other members that
    // work on its files.
    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    BLWString mExecDir;
    // A plain pointer because the fixture does not delete it; the tests use it only to switch the
    // sub-mode.
    EFreeplay* mFreeplay = nullptr;
    std::unique_ptr<CQorObjectives> mObjectives;
};

TEST_F(QorObjectivesTest, TheRingKeepsTwentyAndScrollingStopsAtSixteen)
{
    // One more than the ring holds: key 21 pushes out key 1, which leaves 21 at index 0 down to 2
    // at index 19.
    for (int32_t key = 1; key <= 21; ++key)
        Add(u"ID_FIRE", key);
    EXPECT_EQ(mObjectives->GetEntryCount(), 20);
    EXPECT_EQ(mObjectives->GetListCount(), 20);
    EXPECT_EQ(mObjectives->GetEntry(0).key, 21) << "the newest in front";
    EXPECT_EQ(mObjectives->GetEntry(19).key, 2) << "the oldest dropped";
    // Thirty steps are more than the list allows. With twenty entries and four visible rows the
    // last useful offset is 20 - 4 = 16, and the further events must leave it there.
    for (int i = 0; i < 30; ++i)
        mObjectives->OnEvent(UIKindEvent(kUIEventGame1001, mObjectives.get()));
    EXPECT_EQ(mObjectives->GetScroll(), 16);
    // The opposite event goes back one step from the limit at once, so the surplus steps above
    // were not stored up.
    mObjectives->OnEvent(UIKindEvent(kUIEventGame1000, mObjectives.get()));
    EXPECT_EQ(mObjectives->GetScroll(), 15);
    // a new incident shows the newest again
    Add(u"ID_FIRE", 22);
    EXPECT_EQ(mObjectives->GetScroll(), 0);
}

TEST_F(QorObjectivesTest, FourRowsOrLessDoNotScroll)
{
    // Four entries fill the four rows exactly, the largest count for which the highest offset is
    // still 0.
    for (int32_t key = 1; key <= 4; ++key)
        Add(u"ID_FIRE", key);
    mObjectives->Scroll(kUIEventGame1001);
    EXPECT_EQ(mObjectives->GetScroll(), 0);
}

TEST_F(QorObjectivesTest, AnIncidentRowShowsItsTimeAndTurnsToTheSolvedColour)
{
    // The time is set before the incident is added because an entry is stamped on arrival. The
    // seconds are stored too, though the row prints only hour and minute, as 14:05.
    EScene::GetInstance()->SetTimeOfDay(14, 5, 30);
    Add(u"ID_FIRE", 7);
    // closed: the window peeks out
    EXPECT_TRUE(mObjectives->IsPeeking());
    Frames(0.5f);
    EXPECT_FLOAT_EQ(mObjectives->GetPosY(), CQorObjectives::kPeekY);
    const ObjectiveEntry& entry = mObjectives->GetEntry(0);
    EXPECT_EQ(entry.hour, 14);
    EXPECT_EQ(entry.minute, 5);
    EXPECT_EQ(entry.second, 30);
    UIStaticText* row = mObjectives->GetIncidentText(0);
    UISelectable* button = mObjectives->GetIncidentButton(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Narrow(row->GetText()), "14:05 ID_FIRE");
    EXPECT_TRUE(row->GetTextColor() == mObjectives->GetColour(CQorObjectives::kColourRunning));
    // The tooltip's text id is the incident's own id with _TOOLTIP added.
    EXPECT_EQ(Narrow(button->GetTooltip()), "ID_FIRE_TOOLTIP");
    EXPECT_FALSE(button->IsSleeping());
    EXPECT_FLOAT_EQ(row->GetOwnState().GetOffsetY(), 5.0f);

    // The entry is found by its key, not by its row. The flag becomes state 1 for solved and 2 for
    // failed, and the number is stored as the entry's value.
    mObjectives->SetEntryState(7, true, 300);
    Frames(0.1f);
    EXPECT_EQ(mObjectives->GetEntry(0).state, 1);
    EXPECT_EQ(mObjectives->GetEntry(0).value, 300);
    EXPECT_TRUE(row->GetTextColor() == mObjectives->GetColour(CQorObjectives::kColourSolved));
    // Without this the colour check above would prove little: if both colours were equal, a row
    // that never changed would pass it as well.
    EXPECT_FALSE(mObjectives->GetColour(CQorObjectives::kColourSolved) ==
                 mObjectives->GetColour(CQorObjectives::kColourRunning));
    EXPECT_TRUE(button->IsSleeping());
    EXPECT_EQ(Narrow(button->GetTooltip()), "");

    // a failed one; in the missions sub-mode the rows show the text alone
    Add(u"ID_FLOOD", 8);
    // The new incident takes index 0 and pushes the solved one to index 1, so the row pointer
    // fetched earlier now shows ID_FLOOD.
    mObjectives->SetEntryState(8, false, 0);
    mFreeplay->SetSubMode(EFreeplay::kMissions);
    Frames(0.1f);
    EXPECT_EQ(Narrow(row->GetText()), "ID_FLOOD");
    EXPECT_TRUE(row->GetTextColor() == mObjectives->GetColour(CQorObjectives::kColourFailed));

    // the open button takes the peek to the whole window
    mObjectives->ToggleOpen();
    EXPECT_FALSE(mObjectives->IsPeeking());
    Frames(0.5f);
    EXPECT_FLOAT_EQ(mObjectives->GetPosY(), 0.0f);
    EXPECT_TRUE(mObjectives->IsOpen());
    mObjectives->ToggleOpen();
    Frames(0.5f);
    // From the peek, the first toggle opened the window fully instead of closing it; only this
    // second one, from the open state, sends it to its closed place.
    EXPECT_FLOAT_EQ(mObjectives->GetPosY(), CQorObjectives::kClosedY);
}

TEST_F(QorObjectivesTest, AScriptsFreeplayMessagesAreIncidentRowsMarkedByTheirIds)
{
    InstallHudMessageHooks();
    // The scripts' interface asks this hook whether a dialog exists. Here it says yes for each
    // one, and it is cleared again at the end of the test.
    GetInterfaceHooks().dialogExists = [](HudDialog) { return true; };
    QOR::Game::GetInstance()->SetFreeplay(true);
    mFreeplay->SetSubMode(EFreeplay::kEndless);
    EScene::GetInstance()->SetTimeOfDay(9, 7, 0);

    // The script function returns an id that becomes the entry's key, and the two calls get
    // consecutive ids. That id is what the resolving calls further down use to find the row.
    const int32_t first = script::AddFreeplayMessage("ID_FIRE", 300.0f, 400.0f, 0.0f, 12);
    const int32_t second = script::AddFreeplayMessage("ID_FLOOD", 1.0f, 0.0f, 0.0f, -1);
    ASSERT_EQ(second, first + 1);
    ASSERT_EQ(mObjectives->GetEntryCount(), 2);
    EXPECT_TRUE(mObjectives->IsPeeking()) << "a message peeks out as an incident does";
    // The first message sits at index 1 because the second one was put in front of it.
    const ObjectiveEntry& entry = mObjectives->GetEntry(1);
    EXPECT_EQ(Narrow(entry.textId), "ID_FIRE");
    EXPECT_EQ(entry.key, first);
    EXPECT_EQ(entry.objectId, 12);
    EXPECT_EQ(entry.position[0], 300.0f);
    EXPECT_EQ(entry.position[1], 400.0f);
    // The script passes only three coordinates; the fourth component is filled in as 1.
    EXPECT_EQ(entry.position[3], 1.0f);
    EXPECT_EQ(entry.state, 0);
    Frames(0.5f);
    EXPECT_EQ(Narrow(mObjectives->GetIncidentText(1)->GetText()), "09:07 ID_FIRE");

    // resolving marks its row: solved without a button, failed with one
    script::ResolveFreeplayMessage(first, true, 50);
    script::ResolveFreeplayMessage(second, false, 0);
    Frames(0.1f);
    EXPECT_EQ(mObjectives->GetEntry(1).state, 1);
    EXPECT_EQ(mObjectives->GetEntry(1).value, 50);
    EXPECT_EQ(mObjectives->GetEntry(0).state, 2);
    EXPECT_TRUE(mObjectives->GetIncidentButton(1)->IsSleeping());
    EXPECT_FALSE(mObjectives->GetIncidentButton(0)->IsSleeping());
    // Only ids first and first + 1 are in the ring, so first + 5 matches nothing and the hook
    // reports that by returning false.
    EXPECT_FALSE(GetInterfaceHooks().markObjectiveMessage(first + 5, 1, 0)) << "no row has that id";

    // The hooks live outside the fixture, so they are taken out here and not left for the next
    // test.
    RemoveHudMessageHooks();
    GetInterfaceHooks().dialogExists = nullptr;
}

TEST_F(QorObjectivesTest, AWrappedChatMessageMovesTheLinesUpByItsPieces)
{
    // A fixed width of 10 per character replaces real font metrics, so where a line wraps depends
    // only on its length.
    mObjectives->SetChatMeasure([](const BLWString& text)
                                { return 10.0f * static_cast<float>(text.Length()); });
    mObjectives->AddChatLine(BLWString(u"Ann"), BLWString(u"one"));
    mObjectives->AddChatLine(BLWString(u"Ann"), BLWString(u"two"));
    // The newest line is at index 4 and older ones move towards 0. Both lines are kept as the
    // window formatted them, so the test can follow them without knowing how name and text are
    // joined.
    const std::string one = Narrow(mObjectives->GetChatLine(3));
    const std::string two = Narrow(mObjectives->GetChatLine(4));
    EXPECT_NE(one.find("one"), std::string::npos);
    // the chat box is 600 wide: 60 characters a line
    const std::u16string words = u"alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima";
    // The words alone are 72 characters, over the limit of 60, so the message takes two lines. The
    // earlier lines therefore move up by two, from 3 and 4 to 1 and 2.
    mObjectives->AddChatLine(BLWString(u"Ann"), BLWString(words.c_str()));
    EXPECT_EQ(Narrow(mObjectives->GetChatLine(1)), one);
    EXPECT_EQ(Narrow(mObjectives->GetChatLine(2)), two);
    const std::string first = Narrow(mObjectives->GetChatLine(3));
    const std::string last = Narrow(mObjectives->GetChatLine(4));
    EXPECT_LE(first.size(), 60u);
    EXPECT_NE(first.find("alpha"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this asks whether the piece
    // begins with the colour mark.
    EXPECT_EQ(last.rfind("\xa7(6)", 0), 0u) << "the last piece carries the colour on";
    EXPECT_NE(last.find("lima"), std::string::npos);
    // the chat box shows the five lines, each followed by " \n"
    EXPECT_EQ(Narrow(mObjectives->GetChatText()->GetText()),
              " \n" + one + " \n" + two + " \n" + first + " \n" + last + " \n");
    mObjectives->ClearChat();
    EXPECT_EQ(Narrow(mObjectives->GetChatLine(4)), "");
}

TEST_F(QorObjectivesTest, TheAgainButtonReplaysTheLastHintOnly)
{
    SupervisorPlayer* player = SupervisorPlayer::GetInstance();
    mObjectives->PlayHintAgain();
    EXPECT_TRUE(player->GetQueue().empty()) << "no hint yet";
    // The flag chooses the kind of speech. With false the name becomes a wav path in the Hints
    // folder; with true, further down, the queued item is of the supervisor kind.
    mObjectives->SetLastHint(BLWString(u"HINT_HOSE"), false);
    mObjectives->PlayHintAgain();
    ASSERT_EQ(player->GetQueue().size(), 1u);
    EXPECT_EQ(Narrow(player->GetQueue().front().speech), "lang:Audio/FX/Voices/Hints/HINT_HOSE.wav");
    // while the player is busy nothing more is queued
    mObjectives->PlayHintAgain();
    EXPECT_EQ(player->GetQueue().size(), 1u);
    // Emptying the queue makes the player idle again; otherwise the next replay would be ignored
    // like the one before.
    player->Clear();
    mObjectives->SetLastHint(BLWString(u"SUPERV_01"), true);
    mObjectives->PlayHintAgain();
    ASSERT_EQ(player->GetQueue().size(), 1u);
    EXPECT_EQ(player->GetQueue().front().kind, SupervisorPlayer::kSupervisor);
}

TEST_F(QorObjectivesTest, TheRingIsSavedAndDamagedRecordsKeepIt)
{
    EScene::GetInstance()->SetTimeOfDay(9, 41, 2);
    Add(u"ID_FIRE", 1);
    Add(u"ID_FLOOD", 2);
    // Marking the older entry as failed with a value gives the record something besides defaults
    // to bring back.
    mObjectives->SetEntryState(1, false, 25);
    const std::string bytes = Record("ring.sav");
    // This empties the ring, so the two entries found after Read can only have come from the
    // record.
    mObjectives->SetupFreeplay();
    ASSERT_EQ(mObjectives->GetEntryCount(), 0);
    ASSERT_TRUE(Read(bytes));
    ASSERT_EQ(mObjectives->GetEntryCount(), 2);
    EXPECT_EQ(mObjectives->GetListCount(), 2);
    EXPECT_EQ(Narrow(mObjectives->GetEntry(0).textId), "ID_FLOOD");
    const ObjectiveEntry& older = mObjectives->GetEntry(1);
    EXPECT_EQ(older.key, 1);
    EXPECT_EQ(older.state, 2);
    EXPECT_EQ(older.value, 25);
    EXPECT_EQ(older.hour, 9);
    EXPECT_EQ(older.minute, 41);
    EXPECT_FLOAT_EQ(older.position[0], 100.0f);

    // after the flag byte and the empty header block: the count
    const size_t countAt = 1 + 4;
    auto withCount = [&](int32_t count)
    {
        // Works on a copy, so each damaged record differs from the good one in its count alone.
        std::string changed = bytes;
        std::memcpy(&changed[countAt], &count, 4);
        return changed;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The ring holds twenty, so 21 is just past the limit. A count of 3 is allowed in itself, but
    // the data ends after two entries. Cutting six bytes leaves the last entry incomplete while
    // the count still says 2.
    const Case cases[] = {
        {"21 entries", withCount(21)},
        {"a negative count", withCount(-1)},
        {"more entries than bytes", withCount(3)},
        {"cut in an entry", bytes.substr(0, bytes.size() - 6)},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Read(c.bytes)) << c.name;
        // The ring still holds the entries from the good read, so a refused record must neither
        // clear it nor leave it half filled. Each case relies on the one before having kept this.
        ASSERT_EQ(mObjectives->GetEntryCount(), 2) << c.name;
        EXPECT_EQ(Narrow(mObjectives->GetEntry(0).textId), "ID_FLOOD") << c.name;
    }
}

// A mission's start closes the window with its objectives left in it, so a
// script that slides it in (the tutorial does) shows them; the close button
// also hides the content, and only the open button brings it back.
TEST_F(QorObjectivesTest, AMissionStartsCloseLeavesTheObjectivesForTheNextSlideIn)
{
    InstallHudMessageHooks();
    // A missing id gives null, since dynamic_cast passes null through, and the assertion below
    // then stops the test before the pointers are used.
    const auto element = [&](const char* id)
    { return dynamic_cast<UIElement*>(mObjectives->FindById(BLString(id))); };
    UIElement* box = element("boxObjectives");
    UIElement* open = element("btnOpen");
    UIElement* close = element("btnClose");
    ASSERT_TRUE(box != nullptr && open != nullptr && close != nullptr);
    struct Case
    {
        const char* how;
        std::function<void()> closing;
        bool keepsObjectives;
    };
    const Case cases[] = {
        {"the mission start's close", [] { GetSessionHooks().closeObjectivesDialog(false); }, true},
        {"the close button", [&] { mObjectives->ToggleOpen(); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        // opened by its button: the objectives show
        mObjectives->ToggleOpen();
        Frames(0.5f);
        ASSERT_TRUE(mObjectives->IsOpen());
        ASSERT_FALSE(box->IsSleeping());
        c.closing();
        Frames(0.5f);
        EXPECT_FALSE(mObjectives->IsOpen());
        // Both ways of closing leave the buttons alike, the open one awake and the close one
        // asleep. They differ only in whether the objectives' box stays awake.
        EXPECT_FALSE(open->IsSleeping());
        EXPECT_TRUE(close->IsSleeping());
        // slid in as the scripts do it
        mObjectives->SlideIn(0.0f);
        Frames(0.5f);
        EXPECT_TRUE(mObjectives->IsOpen());
        // SlideIn moves the window without waking its content, so the box is still as the last
        // close left it: awake after the mission start's close, asleep after the close button.
        EXPECT_EQ(!box->IsSleeping(), c.keepsObjectives);
        // closed again by its button for the next case
        mObjectives->ToggleOpen();
        Frames(0.5f);
    }
    RemoveHudMessageHooks();
}

TEST_F(QorObjectivesTest, OneBackgroundShowsAndEachCheckBoxHasAnOpenAndADoneFace)
{
    const auto element = [&](const char* id)
    { return dynamic_cast<UIElement*>(mObjectives->FindById(BLString(id))); };
    UIElement* single = element("backgroundSingle");
    UIElement* team = element("backgroundTeam");
    ASSERT_TRUE(single != nullptr && team != nullptr);
    // from its first frame, before any slide: one translucent background,
    // never both over each other
    EXPECT_FALSE(single->IsSleeping());
    EXPECT_TRUE(team->IsSleeping());

    // a finished objective is told from an open one by its check box's face
    // (the program draws them; here no bitmap is made, so the layout is read
    // as text): each box names an open and a done picture the data ships
    const std::string layout =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/gui/Objectives/objectives.xml");
    // Returns the picture name given for one face, without its base: prefix, or an empty string if
    // the face is not found before the end of the button.
    const auto picture = [&](size_t from, size_t to, const std::string& face)
    {
        const size_t at = layout.find("<" + face + " image=\"base:", from);
        if (at == std::string::npos || at > to)
            return std::string();
        // Skips the opening bracket, the face's name and the 13 characters up to the end of base:.
        // For "false" that is 5 + 14 = 19 characters, which lands on the first letter of the file
        // name.
        const size_t name = at + face.size() + 14;
        return layout.substr(name, layout.find('"', name) - name);
    };
    for (int i = 0; i < 6; ++i)
    {
        // The closing quote belongs to the search text, so button 1 could not be mistaken for an
        // id that merely starts with the same characters.
        const size_t from = layout.find("<ToggleButton id=\"ob_button" + std::to_string(i) + "\"");
        ASSERT_NE(from, std::string::npos) << i;
        const size_t to = layout.find("</ToggleButton>", from);
        const std::string open = picture(from, to, "false");
        const std::string done = picture(from, to, "true");
        ASSERT_FALSE(open.empty() || done.empty()) << i;
        EXPECT_NE(open, done) << i;
        for (const std::string& name : {open, done})
            EXPECT_TRUE(std::filesystem::exists(vxtest::SourceDir() / "data/data" / name)) << name;
    }
}

TEST_F(QorObjectivesTest, TheTickersViewIsThePeek)
{
    mObjectives->OpenTickerView();
    EXPECT_TRUE(mObjectives->IsOpenedForTicker());
    Frames(0.5f);
    EXPECT_FLOAT_EQ(mObjectives->GetPosY(), CQorObjectives::kPeekY);
    // wanted: the view stays; no longer wanted: it closes
    mObjectives->SetWantedByTicker(true);
    // While the ticker wants the view this call changes nothing. The same call closes the window
    // once the wish is withdrawn.
    mObjectives->CloseTickerView();
    EXPECT_TRUE(mObjectives->IsOpen());
    mObjectives->SetWantedByTicker(false);
    mObjectives->CloseTickerView();
    Frames(0.5f);
    EXPECT_FALSE(mObjectives->IsOpen());
    EXPECT_FLOAT_EQ(mObjectives->GetPosY(), CQorObjectives::kClosedY);
    EXPECT_FALSE(mObjectives->IsOpenedForTicker());
}

} // namespace

// The fixture's unnamed namespace is already closed here, but its names remain visible in the rest
// of guitest within this source file.
TEST_F(QorObjectivesTest, TheCameraButtonFliesToItsIncidentOnlyFromTheOpenWindow)
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetPosition(kit::Vector(0.0f, -1500.0f, 1500.0f));
    // rows: entry 8 at (800, 50, 0) first, entry 7 at (700, 50, 0) below it
    Add(u"ID_FIRE", 7);
    Add(u"ID_FLOOD", 8);
    Frames(0.5f);
    ASSERT_TRUE(mObjectives->IsPeeking());
    UISelectable* first = mObjectives->GetIncidentButton(0);
    UISelectable* second = mObjectives->GetIncidentButton(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // while it only peeks, a press does nothing
    mObjectives->OnEvent(UIKindEvent(kUIEventPress, second));
    EXPECT_TRUE(scene->GetCameraFlights().empty());

    mObjectives->ToggleOpen();
    Frames(0.5f);
    ASSERT_TRUE(mObjectives->IsOpen());
    // The press is tried only once the slide has ended, so the window is fully open and at rest.
    ASSERT_FALSE(mObjectives->IsSliding());
    struct Case
    {
        const char* name;
        UISelectable* button;
        bool cameraThere; // the camera already 2000 back from the target, 30 aside
        bool flies;
        float x; // of the incident
    };
    // The case that moves the camera comes last, because nothing puts the camera back afterwards.
    const Case cases[] = {
        {"second row", second, false, true, 700.0f},
        {"first row", first, false, true, 800.0f},
        {"camera within 50 of its place", first, true, false, 800.0f},
    };
    for (const Case& c : cases)
    {
        // where the scene places the camera for a flight to the incident
        scene->ClearCameraFlights();
        // The scene works out by itself where a camera looking at the incident has to stand. The
        // test takes that place as the expected one and does not repeat the calculation.
        const CameraLocation* reference = scene->AddCameraFlight(
            kit::Vector(c.x, 50.0f, 0.0f), camera->GetOrientation(), 1.0f, false, false);
        ASSERT_NE(reference, nullptr);
        // Copied by value, because the flight it comes from is dropped on the next line.
        const kit::Vector placed = reference->mPosition;
        scene->ClearCameraFlights();
        // a flight left from before stays when nothing flies
        scene->AddCameraFlight(kit::Vector(1.0f, 2.0f, 3.0f), camera->GetOrientation(), 5.0f, false, false);
        if (c.cameraThere)
        {
            kit::Vector direction = camera->GetLookAtPoint() - camera->GetPosition();
            // Guards the division below, which would fail on a direction of length zero.
            ASSERT_GT(direction.Length(), 0.0f);
            direction = direction * (1.0f / direction.Length());
            // Starts from the first row's incident at (800, 50, 0), goes 2000 back along the view
            // and then 30 along x. That is 30 away from the goal, inside the limit of 50, so the
            // button has no reason to fly.
            camera->SetPosition(kit::Vector(800.0f, 50.0f, 0.0f) - direction * 2000.0f +
                                kit::Vector(30.0f, 0.0f, 0.0f));
        }
        mObjectives->OnEvent(UIKindEvent(kUIEventPress, c.button));
        const std::list<CameraLocation*>& flights = scene->GetCameraFlights();
        // One flight is expected either way, so the count alone does not tell the cases apart. The
        // duration does: 5.0 is the flight queued beforehand, 1.0 the one the button started.
        ASSERT_EQ(flights.size(), 1u) << c.name;
        const CameraLocation* flight = flights.front();
        if (!c.flies)
        {
            EXPECT_FLOAT_EQ(flight->mDuration, 5.0f) << c.name;
            continue;
        }
        // the queue dropped; one flight of 1.0 s to the incident, the
        // camera's own orientation kept
        EXPECT_FLOAT_EQ(flight->mDuration, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(flight->mPosition.x, placed.x) << c.name;
        EXPECT_FLOAT_EQ(flight->mPosition.y, placed.y) << c.name;
        EXPECT_FLOAT_EQ(flight->mPosition.z, placed.z) << c.name;
        EXPECT_FLOAT_EQ(flight->mRotation.x, camera->GetOrientation().x) << c.name;
    }
    scene->ClearCameraFlights();
}

} // namespace guitest
