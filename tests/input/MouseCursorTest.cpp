// The mouse cursor on the headless kit: the hardware kind's cursor files,
// display count, lock and hints; the software kind's bitmaps, placement,
// auto-hide and Shift hint.

#include "input/MouseCursor.h"
#include "InputTestFixture.h"
#include "ge_baselib/ConfigManager.h"
#include "platform/kit/KitCursor.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "support/TestPictures.h"
#include "support/VxTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace inputtest
{
namespace
{

// Runs the hardware and software mouse cursors against in-memory files and a simulated pointer,
// then checks handles, bitmaps, positions and fades. The fixture answers file reads from a map and
// counts each request, so a test can tell a cached load from a repeated one. MoveTo sets the
// pointer and Step then runs the input frame followed by the cursor's update, so most effects are
// checked after a Step. The fixture holds one cursor at a time, built on first use, and a test
// must reset it before asking for the other kind.
const char* const kPictures[] = {
    "base:gui/Icons/cursor/cur_mouse01.dds",      "base:gui/Icons/cursor/cur_mouse02.dds",
    "base:gui/Icons/cursor/cur_mouse03.dds",      "base:gui/Icons/cursor/cur_maus_shift.dds",
    "base:gui/Icons/cursor/cursor_default01.dds", "base:gui/Icons/cursor/missing.dds",
    "base:gui/Icons/cursor/cur_mouse-left.dds",   "base:gui/Icons/cursor/cur_maus_all.dds",
    "base:gui/Icons/cursor/cur_mouse-right.dds",  "base:gui/Icons/cursor/cur_moveto.dds",
};

// Expected positions in the tests follow from the start state: an 800 by 600 screen with the
// pointer at (200, 100). Changing either in SetUp means working those numbers out again.
class CursorTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        SetScreen(800, 600);
        // The system cursor and the texture manager outlive a single test, so both are emptied
        // here. Display counts, live handles and loaded textures left by an earlier test would
        // otherwise show up in the checks.
        kit::GetSystemCursor().Reset();
        kit::GetTextureManager().Clear();
        for (const char* name : kPictures)
            AddFile(name, vxtest::DdsHeader(32, 32));
        AddFile("../media/gui/icons/cursor/default.cur", vxtest::CursorFile(16, 16, 32, 0, 0));
        AddFile("../media/gui/icons/cursor/cur_moveto.cur", vxtest::CursorFile(16, 16, 8, 3, 3));
        // The reader captures this fixture, so TearDown has to remove it before the fixture's maps
        // are gone.
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                // Counted before the lookup, so a request for a file that does not exist counts
                // too. The fallback test relies on this when it expects two reads of
                // moveto_none.cur.
                ++mReads[Lower(name)];
                const auto found = mFiles.find(Lower(name));
                if (found == mFiles.end())
                    return false;
                bytes = found->second;
                return true;
            });
        BitmapManager::Create();
        MoveTo(200, 100);
    }
    void TearDown() override
    {
        // The cursor goes first, while the bitmap manager its pictures came from still exists.
        mCursor.reset();
        BitmapManager::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        kit::GetSystemCursor().Reset();
        InputTest::TearDown();
    }

    // Folds only the letters A to Z, which is enough for the file names used here. AddFile, the
    // reader and ReadsOf all pass names through it, so lookups ignore case.
    static std::string Lower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    }
    void AddFile(const std::string& name, std::vector<uint8_t> bytes)
    {
        mFiles[Lower(name)] = std::move(bytes);
    }
    // A name that was never requested gives 0, because operator[] inserts a zero count for it.
    int32_t ReadsOf(const std::string& name) { return mReads[Lower(name)]; }
    static void SetScreen(int32_t width, int32_t height)
    {
        ConfigManager::GetInstance()->FindVar("r_xres")->SetInt(width);
        ConfigManager::GetInstance()->FindVar("r_yres")->SetInt(height);
    }
    // The pointer moves; the mouse device reads it at the next frame.
    static void MoveTo(float x, float y) { KitMouse().SetPosition(x, y); }
    // One frame: the input step, then the cursor's.
    void Step(float seconds)
    {
        // The input step must come first so that the cursor's update sees this frame's pointer,
        // keys and time. A cursor must already have been made through Hardware() or Software(),
        // since mCursor is used directly.
        Frame(seconds);
        mCursor->Update();
    }
    static void ExpectAt(const ManagedBitmap* image, float x, float y)
    {
        float ax = 0.0f;
        float ay = 0.0f;
        // The comparison is exact, with no tolerance. That works because the positions expected in
        // these tests are whole numbers, which a float holds exactly.
        image->GetPosition(&ax, &ay);
        EXPECT_EQ(ax, x);
        EXPECT_EQ(ay, y);
    }
    // Builds the cursor on the first call and hands back the same object afterwards. The cast does
    // not check the kind, so mCursor.reset() must come between a use of Software() and a use of
    // this.
    HardwareMouseCursor& Hardware()
    {
        if (!mCursor)
            mCursor = std::make_unique<HardwareMouseCursor>();
        return static_cast<HardwareMouseCursor&>(*mCursor);
    }
    SoftwareMouseCursor& Software()
    {
        if (!mCursor)
            mCursor = std::make_unique<SoftwareMouseCursor>();
        return static_cast<SoftwareMouseCursor&>(*mCursor);
    }

    std::map<std::string, std::vector<uint8_t>> mFiles;
    std::map<std::string, int32_t> mReads;
    std::unique_ptr<MouseCursor> mCursor;
};

TEST_F(CursorTest, HardwareCursorFilesAreMappedLoadedOnceAndFallBack)
{
    // Two independent replacements, both ignoring case: a leading "base:" becomes "../media/" and
    // a trailing ".dds" becomes ".cur". The rest keeps its case, as "a/B" shows; "base" without
    // the colon and the ending ".png" stay as they are.
    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"base:gui/icons/cursor/default.dds", u"../media/gui/icons/cursor/default.cur"},
        {u"BASE:a/B.DDS", u"../media/a/B.cur"},
        {u"x.dds", u"x.cur"},
        {u"base:a.png", u"../media/a.png"},
        {u".dds", u".cur"},
        {u"base", u"base"},
    };
    for (const auto& [name, file] : names)
        EXPECT_STREQ(BLWString(HardwareMouseCursor::CursorFileName(BLWString(name))).ToNarrow().GetText(),
                     BLWString(file).ToNarrow().GetText());

    HardwareMouseCursor& cursor = Hardware();
    const kit::SystemCursor& kitCursor = kit::GetSystemCursor();
    EXPECT_TRUE(cursor.SetImage(BLWString(u"base:gui/icons/cursor/default.dds"), 0, 0));
    EXPECT_TRUE(cursor.SetImage(BLWString(u"base:gui/icons/cursor/Default.dds"), 0, 0));
    // Two calls whose names differ only in case cost one read, so the cursor cache ignores case as
    // well.
    EXPECT_EQ(ReadsOf("../media/gui/icons/cursor/default.cur"), 1);
    const uint32_t standard = cursor.GetHandle();
    ASSERT_NE(standard, 0u);
    EXPECT_EQ(kitCursor.GetCurrent(), standard);

    // the first update takes the cached default.cur as the default cursor
    Step(0.0f);
    EXPECT_EQ(ReadsOf("../media/gui/icons/cursor/default.cur"), 1);
    cursor.SetImage(BLWString(u"base:gui/icons/cursor/cur_moveto.dds"), 0, 0);
    const uint32_t moveTo = cursor.GetHandle();
    EXPECT_NE(moveTo, standard);
    EXPECT_EQ(kitCursor.GetCurrent(), moveTo);

    // a missing or damaged file gives the default cursor, and is tried again
    // each time
    std::vector<uint8_t> damaged = vxtest::CursorFile(16, 16, 32, 0, 0);
    // One altered byte is enough to make the load fail, although the file itself is found and
    // read.
    damaged[26] = 0;
    AddFile("../media/gui/icons/cursor/bad.cur", damaged);
    cursor.SetImage(BLWString(u"base:gui/icons/cursor/bad.dds"), 0, 0);
    EXPECT_EQ(cursor.GetHandle(), standard);
    cursor.SetImage(BLWString(u"base:gui/icons/cursor/moveto_none.dds"), 0, 0);
    cursor.SetImage(BLWString(u"base:gui/icons/cursor/moveto_none.dds"), 0, 0);
    EXPECT_EQ(ReadsOf("../media/gui/icons/cursor/moveto_none.cur"), 2);
    EXPECT_EQ(kitCursor.GetCurrent(), standard);
    // Only default.cur and cur_moveto.cur are cached. The damaged and the absent file leave no
    // entry, which is why the absent one was read twice.
    EXPECT_EQ(cursor.GetCachedCursorCount(), 2);

    cursor.Release();
    EXPECT_EQ(cursor.GetCachedCursorCount(), 0);
    EXPECT_EQ(kitCursor.GetLiveCount(), 0);
    EXPECT_EQ(cursor.GetHandle(), 0u);
}

TEST_F(CursorTest, HardwareVisibilityIsAFlagOverTheDisplayCount)
{
    HardwareMouseCursor& cursor = Hardware();
    const kit::SystemCursor& kitCursor = kit::GetSystemCursor();
    ASSERT_TRUE(cursor.Init());
    EXPECT_TRUE(cursor.IsVisible());
    cursor.Hide();
    EXPECT_EQ(kitCursor.GetDisplayCount(), -1);
    // A second Hide must not lower the count again. If it did, the single Show below would leave
    // the count at -1 and the cursor out of sight.
    cursor.Hide();
    EXPECT_EQ(kitCursor.GetDisplayCount(), -1);
    cursor.Show();
    EXPECT_TRUE(cursor.IsVisible());
    EXPECT_EQ(kitCursor.GetDisplayCount(), 0);

    // someone else hid the system cursor many times: the refresh shows it
    // again within its ten calls a frame, and never raises it past 0
    for (int i = 0; i < 15; ++i)
        kit::GetSystemCursor().Show(false);
    Step(0.0f);
    // Fifteen outside hides took the count from 0 to -15, and one update raised it by ten, to -5.
    EXPECT_EQ(kitCursor.GetDisplayCount(), -5);
    for (int i = 0; i < 50; ++i)
        Step(0.0f);
    EXPECT_EQ(kitCursor.GetDisplayCount(), 0);
    for (int i = 0; i < 200; ++i)
        Step(0.0f);
    EXPECT_EQ(kitCursor.GetDisplayCount(), 0);
    cursor.Hide();
    EXPECT_FALSE(kitCursor.IsShown());

    // without a primary mouse the cursor cannot be shown
    DestroyInput();
    // A separate local object, because the fixture's cursor was set up while a mouse was present.
    HardwareMouseCursor lonely;
    lonely.Show();
    EXPECT_FALSE(lonely.IsVisible());
    ASSERT_TRUE(InitInput());
    // Input was destroyed and built again, so the fixture's pointer has to be taken anew before
    // TearDown.
    mInput = InputManager::GetInstance();
}

TEST_F(CursorTest, HardwareInitLayersAndTheFirstMissingImage)
{
    HardwareMouseCursor& cursor = Hardware();
    ASSERT_TRUE(cursor.Init());
    // The three button hints share one layer and the Shift hint, index 3, has its own.
    const int32_t layers[] = {-30990, -30990, -30990, -39994};
    for (int32_t i = 0; i < 4; ++i)
    {
        ASSERT_NE(cursor.GetHintImage(i), nullptr);
        EXPECT_EQ(cursor.GetHintImage(i)->GetLayer(), layers[i]);
        EXPECT_FALSE(cursor.GetHintImage(i)->IsVisible());
        EXPECT_EQ(cursor.GetHintImage(i)->GetAlpha(), 0.0f);
    }
    // Without this reset the next Hardware() would return the cursor already initialised, and the
    // missing pictures would not be noticed.
    mCursor.reset();

    mFiles.erase(Lower("base:gui/Icons/cursor/cur_mouse03.dds"));
    mFiles.erase(Lower("base:gui/Icons/cursor/cur_maus_shift.dds"));
    // Drops the textures loaded by the first cursor, so the second Init has to go back to the file
    // map, where two pictures are now gone.
    kit::GetTextureManager().Clear();
    mConsole.Forget();
    HardwareMouseCursor& second = Hardware();
    // A missing hint picture makes Init return false, yet the cursor still ends up visible.
    EXPECT_FALSE(second.Init());
    EXPECT_TRUE(second.IsVisible());
    // only the first missing one is reported
    EXPECT_TRUE(
        mConsole.Has("?Could not find software mouse cursor image 'base:gui/Icons/cursor/cur_mouse03.dds'"));
    EXPECT_FALSE(mConsole.Has("cur_maus_shift"));
    // the loaded ones stay
    EXPECT_NE(second.GetHintImage(0), nullptr);
}

TEST_F(CursorTest, LockedHardwareCursorKeepsItsPosition)
{
    HardwareMouseCursor& cursor = Hardware();
    int32_t x = 0;
    int32_t y = 0;
    cursor.Lock();
    MoveTo(300, 250);
    cursor.GetPosition(x, y);
    // While locked, the cursor reports where the pointer was at Lock, (200, 100), and not the
    // (300, 250) it has moved to since.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    cursor.Unlock();
    // No Step has run since the move, so after Unlock the position is up to date without waiting
    // for a frame.
    cursor.GetPosition(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 250);
    cursor.SetPosition(40, 30);
    // SetPosition moves the pointer itself, not just a stored copy.
    EXPECT_EQ(KitMouse().GetX(), 40.0f);
    EXPECT_EQ(KitMouse().GetY(), 30.0f);
}

TEST_F(CursorTest, HardwareButtonHintFadesInAfterTwoSecondsAndNotWhenWithdrawn)
{
    HardwareMouseCursor& cursor = Hardware();
    ASSERT_TRUE(cursor.Init());
    // Hint kind 3 is drawn by the picture at index 2.
    ManagedBitmap* right = cursor.GetHintImage(2);
    // off until enabled
    cursor.SetMouseHint(3, -1);
    EXPECT_FALSE(right->IsVisible());
    cursor.EnableHints(true);

    // kind 3, withdrawn after 1.5 s: never drawn
    cursor.SetMouseHint(3, -1);
    // Visible does not mean drawn yet: the picture is switched on at once but its alpha stays 0
    // through the delay.
    EXPECT_TRUE(right->IsVisible());
    for (int i = 0; i < 6; ++i)
    {
        Step(0.25f);
        EXPECT_EQ(right->GetAlpha(), 0.0f) << i;
    }
    cursor.SetMouseHint(0, -1);
    for (int i = 0; i < 20; ++i)
    {
        Step(0.25f);
        EXPECT_EQ(right->GetAlpha(), 0.0f) << i;
    }
    // The delay is part of the fade value. It rests at -8 and rises by 4 a second, so it needs 2 s
    // to reach 0 and another 0.25 s to reach 1. Six steps of 0.25 s had only brought it to -2 when
    // the hint was withdrawn.
    EXPECT_EQ(cursor.GetHintAlpha(), -8.0f);

    // left alone it appears after 2 s beside the pointer, full at 80%
    cursor.SetMouseHint(3, -1);
    for (int i = 0; i < 8; ++i)
        Step(0.25f);
    EXPECT_EQ(right->GetAlpha(), 0.0f);
    MoveTo(400, 300);
    Step(0.125f);
    // After 2.125 s the fade value is 0.5, and 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(right->GetAlpha(), 0.4f);
    // The hint follows the pointer at an offset of (20, 20): (400, 300) gives (420, 320).
    ExpectAt(right, 420.0f, 320.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(right->GetAlpha(), 0.8f);
    // the same kind and parameter again changes nothing
    cursor.SetMouseHint(3, -1);
    Step(0.25f);
    // A repeated request must not restart the two-second delay, or a caller that asks every frame
    // would keep the hint from ever appearing.
    EXPECT_FLOAT_EQ(right->GetAlpha(), 0.8f);
}

TEST_F(CursorTest, ShiftHeldPutsTheShiftHintAwayForGood)
{
    struct Case
    {
        bool software;
    };
    for (const Case c : {Case{false}, Case{true}})
    {
        SCOPED_TRACE(c.software ? "software" : "hardware");
        mCursor.reset();
        MouseCursor& cursor =
            c.software ? static_cast<MouseCursor&>(Software()) : static_cast<MouseCursor&>(Hardware());
        ASSERT_TRUE(cursor.Init());
        // The accessor has to match the kind created above, because neither one checks it.
        ManagedBitmap* shift = c.software ? Software().GetHintImage(3) : Hardware().GetHintImage(3);
        cursor.SetShiftHint(true);
        Step(0.1f);
        EXPECT_TRUE(shift->IsVisible());
        // 0.1 s into the fade the alpha is 0.2, which fits a rise of 2 per second and a full hint
        // after half a second.
        EXPECT_FLOAT_EQ(shift->GetAlpha(), 1.0f - 2.0f * 0.4f);
        SetKey("LShift", true);
        Step(0.1f);
        EXPECT_FALSE(shift->IsVisible());
        SetKey("LShift", false);
        for (int i = 0; i < 10; ++i)
            Step(0.1f);
        // Releasing Shift does not bring the hint back, even after a full second. Only another
        // SetShiftHint(true) does.
        EXPECT_FALSE(shift->IsVisible());
        cursor.SetShiftHint(true);
        Step(0.1f);
        EXPECT_TRUE(shift->IsVisible());
        Step(0.5f);
        EXPECT_EQ(shift->GetAlpha(), 1.0f);
        EXPECT_TRUE(shift->IsVisible());
        // false hides it at the next update
        cursor.SetShiftHint(false);
        Step(0.0f);
        EXPECT_FALSE(shift->IsVisible());
    }
    // the hardware hint keeps clear of the screen's edges
    mCursor.reset();
    ASSERT_TRUE(Hardware().Init());
    MoveTo(5, 590);
    Hardware().SetShiftHint(true);
    Step(0.1f);
    // The expected corner is (24, 540). The pointer's x of 5 is raised to 52 before 28 is taken
    // off, and its y of 590 is lowered to 600 - 42 = 558 before 18 is taken off.
    ExpectAt(Hardware().GetHintImage(3), 52.0f - 28.0f, 600.0f - 42.0f - 18.0f);
}

TEST_F(CursorTest, SoftwareCursorInitCentresAndLayersItsPictures)
{
    SoftwareMouseCursor& cursor = Software();
    ASSERT_TRUE(cursor.Init());
    EXPECT_TRUE(cursor.IsVisible());
    int32_t x = 0;
    int32_t y = 0;
    cursor.GetPosition(x, y);
    // Init places the software cursor at the middle of the screen, 800 / 2 and 600 / 2, and not at
    // the pointer's (200, 100). The first update then moves it to the pointer.
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    ASSERT_NE(cursor.GetImage(), nullptr);
    EXPECT_EQ(cursor.GetImage()->GetLayer(), -40002);
    EXPECT_TRUE(cursor.GetImage()->IsVisible());
    ExpectAt(cursor.GetImage(), 400.0f, 300.0f);
    ASSERT_NE(cursor.GetAltImage(), nullptr);
    EXPECT_EQ(cursor.GetAltImage()->GetLayer(), -40001);
    EXPECT_FALSE(cursor.GetAltImage()->IsVisible());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(cursor.GetHintImage(i)->GetLayer(), -40003 - i);

    // the alternative image stands in while the image is disabled
    cursor.SetImageEnabled(false);
    EXPECT_TRUE(cursor.GetAltImage()->IsVisible());
    cursor.SetImageEnabled(true);
    EXPECT_FALSE(cursor.GetAltImage()->IsVisible());

    // the same name in any case changes nothing; a new one loads
    EXPECT_FALSE(cursor.SetImage(BLWString(u"BASE:gui/icons/cursor/CURSOR_default01.dds"), 5, 5));
    EXPECT_TRUE(cursor.SetImage(BLWString(u"base:gui/Icons/cursor/cur_moveto.dds"), 1, 2));
    Step(0.0f);
    // The picture's corner is the pointer less the hotspot: (200 - 1, 100 - 2) = (199, 98).
    ExpectAt(cursor.GetImage(), 199.0f, 98.0f);

    cursor.Hide();
    EXPECT_FALSE(cursor.GetImage()->IsVisible());
    cursor.Release();
    EXPECT_EQ(cursor.GetImage(), nullptr);
}

TEST_F(CursorTest, SoftwareCursorWithoutItsImageStaysHidden)
{
    mFiles.erase(Lower("base:gui/Icons/cursor/cursor_default01.dds"));
    SoftwareMouseCursor& cursor = Software();
    // Unlike the hardware kind with a missing hint picture, Init succeeds here, and the failure
    // shows only as a cursor that cannot be made visible.
    EXPECT_TRUE(cursor.Init());
    EXPECT_FALSE(cursor.IsVisible());
    EXPECT_TRUE(mConsole.Has(
        "?Could not find software mouse cursor image 'base:gui/Icons/cursor/cursor_default01.dds'"));
    EXPECT_EQ(cursor.GetAltImage(), nullptr);
    cursor.Show();
    EXPECT_FALSE(cursor.IsVisible());
}

TEST_F(CursorTest, SoftwareAutoHideAndLock)
{
    SoftwareMouseCursor& cursor = Software();
    ASSERT_TRUE(cursor.Init());
    // Takes the cursor from the screen's middle to the pointer before auto-hide is on, so that
    // this jump plays no part in the idle time measured below.
    Step(0.0f);
    cursor.SetAutoHide(true);
    Step(1.0f);
    Step(1.0f);
    EXPECT_TRUE(cursor.IsVisible());
    // Two idle seconds leave the cursor visible and the third hides it.
    Step(1.0f);
    EXPECT_FALSE(cursor.IsVisible());
    EXPECT_FALSE(cursor.GetImage()->IsVisible());
    MoveTo(210, 100);
    Step(0.1f);
    EXPECT_TRUE(cursor.IsVisible());
    ExpectAt(cursor.GetImage(), 210.0f, 100.0f);

    // locked: the picture stays and the idle time does not run
    cursor.Lock();
    MoveTo(500, 400);
    for (int i = 0; i < 5; ++i)
        Step(1.0f);
    // Five seconds locked would be more than enough to hide an unlocked cursor.
    EXPECT_TRUE(cursor.IsVisible());
    ExpectAt(cursor.GetImage(), 210.0f, 100.0f);
    cursor.Unlock();
    Step(0.1f);
    ExpectAt(cursor.GetImage(), 500.0f, 400.0f);
}

TEST_F(CursorTest, SoftwareHintsAndTheShiftOffsetOfTheHotspot)
{
    // Each row is hotspot x, hotspot y, then the expected offset x and y. A hotspot near one side
    // sends the hint towards the other: (1, 2) at the top left gives (16, 16), while (20, 22)
    // gives (-25, -16). The last two rows get no offset.
    const int32_t table[][4] = {
        {1, 2, 16, 16},   {3, 24, 16, -16}, {2, 12, 28, 0},    {22, 2, -25, 16}, {20, 22, -25, -16},
        {25, 13, -30, 0}, {13, 2, -2, 27},  {13, 29, -2, -20}, {0, 0, 0, 0},     {2, 1, 0, 0},
    };
    for (const auto& row : table)
    {
        // Starting from 7 rather than 0 proves that the rows expecting 0 are really written.
        int32_t x = 7;
        int32_t y = 7;
        SoftwareMouseCursor::ShiftHintOffset(row[0], row[1], x, y);
        EXPECT_EQ(x, row[2]) << row[0] << "," << row[1];
        EXPECT_EQ(y, row[3]) << row[0] << "," << row[1];
    }

    SoftwareMouseCursor& cursor = Software();
    ASSERT_TRUE(cursor.Init());
    cursor.SetImage(BLWString(u"base:gui/Icons/cursor/cur_moveto.dds"), 1, 2);
    cursor.EnableHints(true);
    cursor.SetMouseHint(1, 0);
    EXPECT_TRUE(cursor.GetHintImage(0)->IsVisible());
    EXPECT_FALSE(cursor.GetHintImage(2)->IsVisible());
    cursor.SetShiftHint(true);
    Step(0.125f);
    // No two-second delay here: the software hint is at half strength after 0.125 s and full after
    // 0.25 s, at alpha 1 instead of the hardware's 0.8.
    EXPECT_FLOAT_EQ(cursor.GetHintImage(0)->GetAlpha(), 0.5f);
    // image corner (199, 98): hints beside it, the Shift hint at (16, 16)
    ExpectAt(cursor.GetHintImage(0), 214.0f, 98.0f);
    ExpectAt(cursor.GetHintImage(1), 209.0f, 78.0f);
    // This picture was checked above to be hidden, but it is placed with the others all the same.
    ExpectAt(cursor.GetHintImage(2), 229.0f, 98.0f);
    ExpectAt(cursor.GetHintImage(3), 215.0f, 114.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(cursor.GetHintImage(0)->GetAlpha(), 1.0f);
    // back to none: the icons fade out over 0.25 s
    cursor.SetMouseHint(0, 0);
    Step(0.125f);
    EXPECT_FLOAT_EQ(cursor.GetHintImage(0)->GetAlpha(), 0.5f);
    Step(0.125f);
    EXPECT_FLOAT_EQ(cursor.GetHintImage(0)->GetAlpha(), 0.0f);
}

TEST_F(CursorTest, TheSampleDataServesBothKinds)
{
    // the repository's cursor folder, found by file name as the devices
    // find "base:gui/Icons/cursor/" and "../media/gui/icons/cursor/"
    mFiles.clear();
    const std::filesystem::path folder = vxtest::SourceDir() / "data" / "media" / "gui" / "icons" / "Cursor";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const std::string name = entry.path().filename().string();
        // Registered under two names because the software kind asks for "base:" pictures and the
        // hardware kind for "../media/" cursor files.
        AddFile("base:gui/Icons/cursor/" + name, bytes);
        AddFile("../media/gui/icons/cursor/" + name, bytes);
    }
    mConsole.Forget();
    ASSERT_TRUE(Software().Init());
    EXPECT_TRUE(Software().IsVisible());
    // Lets Hardware() build its own cursor instead of casting the software one.
    mCursor.reset();
    ASSERT_TRUE(Hardware().Init());
    Step(0.0f);
    const uint32_t standard = Hardware().GetHandle();
    ASSERT_NE(standard, 0u);
    Hardware().SetImage(BLWString(u"base:gui/icons/cursor/cur_moveto.dds"), 0, 0);
    EXPECT_NE(Hardware().GetHandle(), standard);
    const kit::CursorImage* cross = kit::GetSystemCursor().GetImage(Hardware().GetHandle());
    ASSERT_NE(cross, nullptr);
    // SetImage was given (0, 0), so this hotspot comes from the cursor file and not from the
    // arguments.
    EXPECT_EQ(cross->hotspotX, 15);
    EXPECT_EQ(cross->hotspotY, 15);
    EXPECT_TRUE(mConsole.Lines().empty());
}

} // namespace
} // namespace inputtest
