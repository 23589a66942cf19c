// The server list: entries keyed by address, sorted by the shared priority
// keys with running games last, the selection kept on its entry through
// insertions and sorts, the rows' texts, the double click and the wheel.

#include "gui/front/QorServerList.h"
#include "FrontEndFixture.h"

#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <string>
#include <vector>

namespace guitest
{
namespace
{

// Each UTF-16 unit is cut to one char by a plain cast, so the result is faithful for the ASCII
// texts compared here and would garble others.
std::string ListText(const BLWString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out.push_back(static_cast<char>(text.GetAt(i)));
    return out;
}

// Mode 3, the map and 1 of 4 players are fixed, so two answers differ just in address, name, ping
// and running state. An ordering test can then put the result down to the name or the ping.
ServerAnswer ListAnswer(const char* address, const char16_t* name, int32_t ping, bool running = false)
{
    ServerAnswer answer;
    answer.mAddress = BLString(address);
    answer.mServerName = BLWString(name);
    answer.mGameMode = 3;
    answer.mPing = ping;
    answer.mMapFile = BLWString(u"4100_fp1.k7m");
    answer.mPlayerCount = 1;
    answer.mMaxPlayers = 4;
    answer.mRunning = running;
    return answer;
}

class QorServerListTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // The sort keys are static and outlive the list. A test that makes the name lead would
        // hand that order to the next one, so they are reset before the list is made and again in
        // TearDown.
        UIQorServerList::ResetSortKeys();
        // Three rows of 32 fill the height of 96, so a fourth entry makes the list scrollable.
        // RowText finds the row texts by the ids given here, and colorRunning is the 808080 that
        // the first test looks for.
        const std::string xml =
            "<QorServerList id='listServers' width='400' height='96' canselect='true' numDisplayElements='3' "
            "elementHeight='32' contentTopEdge='0'>"
            "<element id='row' width='400' height='32'>"
            "<Define id='colorOpen' value='ffffff'/><Define id='colorRunning' value='808080'/>"
            "<StaticBitmap id='bmpHighlight' width='400' height='32'/>"
            "<Button id='btnSelect' width='350' height='32'/><Button id='btnDoubleSelect' x='350' width='50' "
            "height='32'/>"
            "<StaticBitmap id='bmpLock' width='16' height='16'/><Button id='btnLockHelp' width='16' "
            "height='16'/>"
            "<StaticText id='textServerName' width='100' height='20' font='base:/Fonts/arial_10' text=''/>"
            "<StaticText id='textSlots' width='40' height='20' font='base:/Fonts/arial_10' text=''/>"
            "<StaticText id='textGameMode' width='40' height='20' font='base:/Fonts/arial_10' text=''/>"
            "<StaticText id='textMap' width='40' height='20' font='base:/Fonts/arial_10' text=''/>"
            "<StaticText id='textPing' width='40' height='20' font='base:/Fonts/arial_10' text=''/></element>"
            "<prev id='p' width='1' height='1'/><next id='n' width='1' height='1'/></QorServerList>";
        mList = std::make_unique<UIQorServerList>();
        ASSERT_TRUE(mList->LoadFromElement(Parse(xml))) << ConsoleText();
    }
    void TearDown() override
    {
        // The list is destroyed before the base fixture is torn down, the reverse of the order in
        // SetUp.
        mList.reset();
        UIQorServerList::ResetSortKeys();
        FrontEndTest::TearDown();
    }

    // Reads the entries in their sorted order and not the rows, so it needs no UpdateSlider
    // beforehand.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < mList->GetCount(); ++i)
            names.push_back(ListText(mList->GetEntry(i)->mServerName));
        return names;
    }
    // The cast is unchecked. Tests read rows through it with the list unscrolled, where row and
    // entry index agree.
    UIQorServerListElement* Row(int32_t row) const
    {
        return static_cast<UIQorServerListElement*>(mList->GetRow(row));
    }
    std::string RowText(int32_t row, const char* id) const
    {
        const UIStaticText* text = Row(row)->GetText(id);
        return text != nullptr ? ListText(text->GetText()) : std::string("<none>");
    }

    std::unique_ptr<UIQorServerList> mList;
};

TEST_F(QorServerListTest, RunningGamesGoLastWhateverTheKeysAndShowNoPing)
{
    // whatever key leads and whichever way, a running game stays below the
    // open ones
    for (int32_t key = 0; key < UIQorServerList::kSortKeyCount; ++key)
    {
        for (int32_t direction : {0, 1})
        {
            SCOPED_TRACE(std::to_string(key) + "/" + std::to_string(direction));
            // The keys are set on an empty list, so each answer has to be sorted into place as it
            // is added.
            mList->ClearServers();
            mList->SetPrimarySortKey(key);
            mList->SetPrimaryDirection(direction);
            mList->AddOrUpdate(ListAnswer("10.0.0.1:1", u"Alpha", 10, true));
            mList->AddOrUpdate(ListAnswer("10.0.0.2:1", u"Bravo", 500));
            mList->AddOrUpdate(ListAnswer("10.0.0.3:1", u"Charlie", 90));
            ASSERT_EQ(mList->GetCount(), 3);
            // Alpha has the first name and the lowest ping, 10, so ascending order by either would
            // put it at index 0. It stands at 2 because it is running.
            EXPECT_EQ(ListText(mList->GetEntry(2)->mServerName), "Alpha");
            // The answer said 10, but the entry of a running game holds -1, which the row shows as
            // "-".
            EXPECT_EQ(mList->GetEntry(2)->mPing, -1);
        }
    }
    mList->UpdateSlider(1);
    EXPECT_EQ(RowText(2, "textPing"), "-");
    EXPECT_EQ(RowText(2, "textSlots"), "1/4");
    // no string table: the mode's and the known map's texts are their ids
    EXPECT_EQ(RowText(2, "textGameMode"), "ID_FREEPLAY_NEVERENDING");
    EXPECT_EQ(RowText(2, "textMap"), "ID_FP_TITLE_MAP1");
    // The colour is parsed from the same text as colorRunning in the layout. Row 0 is an open game
    // and must differ from it.
    BLColor running;
    running.FromString("808080");
    EXPECT_TRUE(Row(2)->GetText("textPing")->GetTextColor() == running);
    EXPECT_FALSE(Row(0)->GetText("textPing")->GetTextColor() == running);
}

TEST_F(QorServerListTest, TheNameKeyTwiceSortsDescendingAndKeepsTheOtherKeysOrder)
{
    mList->AddOrUpdate(ListAnswer("a:1", u"bravo", 30));
    mList->AddOrUpdate(ListAnswer("b:1", u"Alpha", 20));
    mList->AddOrUpdate(ListAnswer("c:1", u"charlie", 10));
    mList->AddOrUpdate(ListAnswer("d:1", u"Alpha", 5));
    // Name and ping are all that differ in a way the order could show, and the pings run 5, 10,
    // 20, 30: by default the ping counts before the name.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "charlie", "Alpha", "bravo"}));

    mList->SetPrimarySortKey(UIQorServerList::kSortServerName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Alpha", "bravo", "charlie"}));
    // the two of one name keep the ping order below the name
    EXPECT_EQ(mList->GetEntry(0)->mPing, 5);
    // Direction 1 turns round the leading key alone. The names now descend, while the two Alphas
    // still stand with ping 5 before ping 20.
    mList->SetPrimaryDirection(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"charlie", "bravo", "Alpha", "Alpha"}));
    EXPECT_EQ(mList->GetEntry(2)->mPing, 5);
    // Each pair holds the key at [0] and its direction at [1]. Making key 4, the name, lead moves
    // it to the front and shifts 0 to 3 back by one place; 5 stays last.
    const auto& keys = UIQorServerList::GetSortKeys();
    const std::vector<int32_t> order = {keys[0][0], keys[1][0], keys[2][0],
                                        keys[3][0], keys[4][0], keys[5][0]};
    EXPECT_EQ(order, (std::vector<int32_t>{4, 0, 1, 2, 3, 5}));
    EXPECT_EQ(keys[0][1], 1);
    EXPECT_EQ(keys[1][1], 0);
}

TEST_F(QorServerListTest, AKnownAddressUpdatesItsEntryAndAnUnknownMapShowsItsFileName)
{
    mList->AddOrUpdate(ListAnswer("10.0.0.7:58282", u"Old", 40));
    // The same address with another name, ping and map must overwrite the first entry, so the
    // count stays 1 and Find still gives index 0.
    ServerAnswer again = ListAnswer("10.0.0.7:58282", u"New", 60);
    again.mMapFile = BLWString(u"MyCity.k7m");
    again.mNationality = BLWString(u"de");
    again.mProtected = true;
    mList->AddOrUpdate(again);
    ASSERT_EQ(mList->GetCount(), 1);
    EXPECT_EQ(mList->Find(BLString("10.0.0.7:58282")), 0);
    EXPECT_EQ(ListText(mList->GetEntry(0)->mServerName), "New");
    EXPECT_EQ(ListText(mList->GetEntry(0)->mMapTitle), "MyCity.k7m");
    // The code arrives as "de" and is stored in capitals.
    EXPECT_EQ(ListText(mList->GetEntry(0)->mNationality), "DE");
    mList->UpdateSlider(1);
    EXPECT_FALSE(Row(0)->GetLock()->IsSleeping());

    struct Case
    {
        const char16_t* file;
        const char* title;
    };
    // Known files are matched without regard to case, as 4100_FP2.K7M shows. A file outside the
    // known set, such as 4100_fp4.k7m, comes back as its own name, and an empty name stays empty.
    const Case cases[] = {{u"4100_FP2.K7M", "ID_FP_TITLE_MAP2"},
                          {u"4100_fp3.k7m", "ID_FP_TITLE_MAP3"},
                          {u"4100_fpd.k7m", "ID_FP_TITLE_MAP_PLUSARA_1"},
                          {u"4200_fp.k7m", "ID_FP_TITLE_MAP_4200"},
                          {u"4100_fp4.k7m", "4100_fp4.k7m"},
                          {u"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ListText(UIQorServerList::MapTitle(BLWString(c.file))), c.title);
}

TEST_F(QorServerListTest, TheSelectionStaysOnItsGameThroughInsertionsAndSorts)
{
    struct Case
    {
        int32_t selected;
        int32_t newPing;
        // Index of the selected entry after the insertion. With entry 0 (ping 10) selected, a new
        // ping of 5 goes before it and gives 1, while 15 goes after it and leaves 0. No selection,
        // -1, stays -1.
        int32_t expectedSelection;
    };
    // entries at pings 10, 20, 30; the new one goes before or after the
    // selected one
    const Case cases[] = {
        {0, 5, 1}, {0, 15, 0}, {1, 15, 2}, {1, 25, 1}, {2, 35, 2}, {2, 10, 3}, {-1, 5, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.newPing));
        mList->ClearServers();
        mList->AddOrUpdate(ListAnswer("a:1", u"A", 10));
        mList->AddOrUpdate(ListAnswer("b:1", u"B", 20));
        mList->AddOrUpdate(ListAnswer("c:1", u"C", 30));
        mList->SetSelection(c.selected);
        // The address is copied before the insertion, since the entry at this index may be another
        // one afterwards.
        const BLString address = c.selected >= 0 ? mList->GetEntry(c.selected)->mAddress : BLString();
        mList->AddOrUpdate(ListAnswer("new:1", u"N", c.newPing));
        EXPECT_EQ(mList->GetSelection(), c.expectedSelection);
        if (c.selected >= 0)
        {
            EXPECT_TRUE(mList->GetSelectedEntry()->mAddress.EqualsNoCase(address));
        }
    }
    // a sort takes the selection along too
    mList->SetSelection(0);
    mList->SetPrimarySortKey(UIQorServerList::kSortServerName);
    mList->SetPrimaryDirection(1);
    EXPECT_EQ(ListText(mList->GetSelectedEntry()->mServerName), "N");
}

TEST_F(QorServerListTest, ASecondPressWithinAThirdOfASecondIsADoubleClick)
{
    // Stands on the root to count the double clicks sent out by the list. It draws nothing and
    // returns false, so it doesn't take the event.
    struct Listener : UIElement
    {
        int32_t Draw(const UIRenderState&, int32_t order) override { return order; }
        bool OnEvent(const UIEvent& event) override
        {
            if (event.GetType() == kUIEventDoubleClick)
                ++doubleClicks;
            return false;
        }
        int32_t doubleClicks = 0;
    };
    Listener listener;
    UIManager::GetInstance()->AttachToRoot(&listener);
    mList->AddOrUpdate(ListAnswer("a:1", u"A", 10));
    mList->AddOrUpdate(ListAnswer("b:1", u"B", 20));
    mList->UpdateSlider(1);

    struct Step
    {
        double time;
        int32_t row;
        int32_t doubleClicks;
    };
    // The press at 1.5 comes 0.5 s after the first and is too late; 1.7 is 0.2 s later and counts.
    // That pair is then used up, so 1.8 starts anew. At 1.85 the row is another one, and 2.0
    // completes the pair on row 1.
    const Step steps[] = {{1.0, 0, 0}, {1.5, 0, 0}, {1.7, 0, 1}, {1.8, 0, 1}, {1.85, 1, 1}, {2.0, 1, 2}};
    for (const Step& step : steps)
    {
        // Time is set by hand, so the gaps between presses are exact and don't depend on the
        // machine.
        mClock.time = step.time;
        mList->OnRowPressed(step.row, step.row, true);
        EXPECT_EQ(listener.doubleClicks, step.doubleClicks) << step.time;
        // Every press selects its row, whether or not it completes a double click.
        EXPECT_EQ(mList->GetSelection(), step.row);
    }
    // The listener is a local object, so it must leave the root before the test returns and
    // destroys it.
    UIManager::GetInstance()->DetachFromRoot(&listener);
}

TEST_F(QorServerListTest, TheWheelScrollsByOneRow)
{
    // Six different addresses give six entries for three rows, so the first visible entry can move
    // between 0 and 3.
    for (int i = 0; i < 6; ++i)
        mList->AddOrUpdate(ListAnswer(("h" + std::to_string(i)).c_str(), u"S", 10 * i));
    mList->OnEvent(UIWheelEvent(kUIEventGame1001, 1.0f, mList->GetRow(0)));
    EXPECT_EQ(mList->GetFirstVisible(), 1);
    // The same kind sent as an action carries no element under the mouse, and still scrolls on
    // from 1 to 2.
    mList->OnEvent(UIActionEvent(kUIEventAction, kUIEventGame1001, 1.0f));
    EXPECT_EQ(mList->GetFirstVisible(), 2);
    mList->OnEvent(UIWheelEvent(kUIEventGame1000, 1.0f, mList->GetRow(1)));
    EXPECT_EQ(mList->GetFirstVisible(), 1);
    // the wheel over something else is not the list's
    UIQorServerList other;
    mList->OnEvent(UIWheelEvent(kUIEventGame1000, 1.0f, &other));
    EXPECT_EQ(mList->GetFirstVisible(), 1);
}

} // namespace
} // namespace guitest

namespace guitest
{
namespace
{

// Answers come from the network: odd values are shown as they are, never
// trusted for more.
TEST_F(QorServerListTest, OddAnswersAreListedWithoutTrust)
{
    struct Case
    {
        const char* address;
        int32_t mode;
        int32_t ping;
        int32_t count;
        int32_t maximum;
        // Modes 0 and 7 have no text and show "?". A negative ping shows "-", while the player
        // counts are printed as they came, even 9/2.
        const char* modeText;
        const char* pingText;
        const char* slots;
    };
    // The smallest int is written as -2147483647 - 1 because 2147483648 doesn't fit an int.
    const Case cases[] = {
        {"", 7, 12, 1, 4, "?", "12", "1/4"},
        {"x", 0, -5, 9, 2, "?", "-", "9/2"},
        {"y", 4, 2147483647, -1, -2147483647 - 1, "ID_FREEPLAY_CHALLENGE", "2147483647", "-1/-2147483648"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        mList->ClearServers();
        ServerAnswer answer = ListAnswer(c.address, u"", c.ping);
        answer.mGameMode = c.mode;
        answer.mPlayerCount = c.count;
        answer.mMaxPlayers = c.maximum;
        // The name becomes 300 escape characters, so length and control characters are tried along
        // with the odd numbers.
        answer.mServerName = BLWString(std::u16string(300, u'\x1b').c_str());
        mList->AddOrUpdate(answer);
        // the same answer again is the same entry
        mList->AddOrUpdate(answer);
        // An empty address is a key like another: the first case adds it twice and still has one
        // entry.
        ASSERT_EQ(mList->GetCount(), 1);
        mList->UpdateSlider(1);
        EXPECT_EQ(RowText(0, "textGameMode"), c.modeText);
        EXPECT_EQ(RowText(0, "textPing"), c.pingText);
        EXPECT_EQ(RowText(0, "textSlots"), c.slots);
    }
    // the extremes compare without overflow under every key
    ServerAnswer low = ListAnswer("z", u"z", -2147483647 - 1);
    low.mPlayerCount = 2147483647;
    low.mMaxPlayers = -2147483647 - 1;
    low.mGameMode = -2147483647 - 1;
    mList->AddOrUpdate(low);
    // Each call sorts the two entries with another key in the lead, so every key gets to compare
    // them.
    for (int32_t key = 0; key < UIQorServerList::kSortKeyCount; ++key)
        mList->SetPrimarySortKey(key);
    EXPECT_EQ(mList->GetCount(), 2);
}

} // namespace
} // namespace guitest
