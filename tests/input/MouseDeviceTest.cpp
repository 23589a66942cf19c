// The mouse: axis halves from the change of movement, the wheel, latched
// buttons, modes, the clamped cursor and the mouse speed.

#include "InputTestFixture.h"
#include "ge_baselib/ConfigManager.h"

#include <cmath>
#include <cstdlib>

// The screen size the program's render settings hold.
ConsoleVar r_xres("r_xres", 800, 0);
// The cursor tests' SetScreen looks up both screen variables by these names, so a rename here has
// to be made there too.
ConsoleVar r_yres("r_yres", 600, 0);

namespace inputtest
{
namespace
{

// Each test places the pointer with MoveTo, advances the clock and updates the manager with Step,
// then reads what was dispatched from g_calls. SetUp binds X0+ to ZoomIn, which is logged as "A",
// and X0- to Other, logged as "B", so the letter tells which half of the axis fired.
class MouseTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The speed is a global variable that tests change, so it is set both here and in
        // TearDown. At 60 the axis scale K() is 5 / 41, about 0.122.
        s_mousespeed.SetInt(60);
        r_xres.SetInt(800);
        r_yres.SetInt(600);
        ASSERT_TRUE(mInput->Bind(BLString("Mouse0.X0+"), BLString("ZoomIn")));
        ASSERT_TRUE(mInput->Bind(BLString("Mouse0.X0-"), BLString("Other")));
        MoveTo(100, 100);
        // the first update takes the readings it compares with
        Step(16);
        // Drops whatever that first update dispatched, so each test starts with an empty log.
        g_calls.clear();
    }
    void TearDown() override
    {
        s_mousespeed.SetInt(60);
        InputTest::TearDown();
    }

    // A new frame of the kit's mouse, with the cursor at (x, y).
    static void MoveTo(float x, float y)
    {
        KitMouse().BeginFrame();
        KitMouse().SetPosition(x, y);
    }
    // The manager's update after the given milliseconds.
    void Step(uint32_t ms) const
    {
        g_ticks += ms;
        mInput->Update();
    }
    // The factor between movement and dispatched value. The accepted speeds of 1 to 100 keep the
    // divisor between 100 and 1, so it cannot become zero.
    static float K() { return 5.0f / static_cast<float>(101 - s_mousespeed.GetInt()); }
};

TEST_F(MouseTest, TheNineControlsInTheirOrder)
{
    struct Row
    {
        const char* serial;
        int32_t type;
        const char16_t* display;
        int32_t code;
    };
    // The row order is the control index order, with the minus half of each axis ahead of the plus
    // half. In the type numbers it is the other way round: X- is 3 and X+ is 2.
    const Row rows[] = {
        {"Mouse0.X0-", 3, u"ID_INPUTCODE_AXIS_X-", -1},
        {"Mouse0.X0+", 2, u"ID_INPUTCODE_AXIS_X+", -1},
        {"Mouse0.Y0-", 5, u"ID_INPUTCODE_AXIS_Y-", -1},
        {"Mouse0.Y0+", 4, u"ID_INPUTCODE_AXIS_Y+", -1},
        {"Mouse0.Z0-", 7, u"ID_INPUTCODE_AXIS_Z-", -1},
        {"Mouse0.Z0+", 6, u"ID_INPUTCODE_AXIS_Z+", -1},
        {"Mouse0.Button0", 14, u"ID_INPUTCODE_BUTTON_LEFT", 0},
        {"Mouse0.Button1", 14, u"ID_INPUTCODE_BUTTON_RIGHT", 0},
        {"Mouse0.Button2", 14, u"ID_INPUTCODE_BUTTON_MIDDLE", 0},
    };
    ASSERT_EQ(mMouse->GetControlCount(), 9);
    for (int32_t i = 0; i < 9; ++i)
    {
        const InputControl* control = mMouse->GetControl(i);
        EXPECT_STREQ(control->GetSerialName().GetText(), rows[i].serial);
        EXPECT_EQ(control->GetType(), rows[i].type) << rows[i].serial;
        EXPECT_EQ(control->GetDisplayName(), BLWString(rows[i].display)) << rows[i].serial;
        EXPECT_EQ(control->GetCode(), rows[i].code) << rows[i].serial;
    }
}

TEST_F(MouseTest, SteadyMotionSendsOneValueAtTheStartAndOneAtTheEnd)
{
    // Four frames of 10 pixels each. Only the first differs from the movement before it, so the
    // other three dispatch nothing.
    for (int32_t frame = 1; frame <= 4; ++frame)
    {
        MoveTo(100.0f + 10.0f * static_cast<float>(frame), 100.0f);
        Step(16);
    }
    MoveTo(140.0f, 100.0f);
    Step(16);
    Step(16);
    // The stop changes the movement from 10 to 0, a difference of -10, which the minus half
    // reports as a positive 10. The second idle step adds nothing.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].first, "A");
    EXPECT_FLOAT_EQ(g_calls[0].second, 10.0f * K());
    EXPECT_EQ(g_calls[1].first, "B");
    EXPECT_FLOAT_EQ(g_calls[1].second, 10.0f * K());
    EXPECT_EQ(mMouse->GetLastMoveX(), 0);

    // a change of speed sends the difference
    g_calls.clear();
    MoveTo(150.0f, 100.0f);
    Step(16);
    MoveTo(154.0f, 100.0f);
    Step(16);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].first, "B");
    // The pointer still moves right, but 4 after 10 is a change of -6, so the minus half fires
    // with 6.
    EXPECT_FLOAT_EQ(g_calls[1].second, 6.0f * K());
}

TEST_F(MouseTest, ALateFrameMultipliesTheMovementBeforeTruncation)
{
    struct Case
    {
        uint32_t ms;
        float dx;
        const char* half;
        int32_t move;
    };
    // m = max(1, ms / 1000); the move truncated toward zero
    const Case cases[] = {
        {500, 3.0f, "A", 3},  {2500, 3.0f, "A", 7}, {2500, -3.0f, "B", -7},
        {1999, 1.0f, "A", 1}, {4000, 2.0f, "A", 8},
    };
    float x = 100.0f;
    for (const Case& c : cases)
    {
        // from rest
        MoveTo(x, 100.0f);
        Step(16);
        // Clears the remembered movement so that the late frame is compared with zero, and the
        // dispatched value is then the whole movement.
        mMouse->ReleaseAll();
        g_calls.clear();
        x += c.dx;
        MoveTo(x, 100.0f);
        Step(c.ms);
        // At 2500 ms the factor is 2.5, so 3 pixels become 7.5 and then 7, and -3 becomes -7.
        // Truncating the factor first would give 6. At 1999 ms, 1 pixel becomes 1.999 and stays 1.
        EXPECT_EQ(mMouse->GetLastMoveX(), c.move) << c.ms << " " << c.dx;
        ASSERT_EQ(g_calls.size(), 1u) << c.ms << " " << c.dx;
        EXPECT_EQ(g_calls[0].first, c.half);
        EXPECT_FLOAT_EQ(g_calls[0].second, static_cast<float>(std::abs(c.move)) * K());
    }
}

TEST_F(MouseTest, OneWheelNotchIsReportedOnceAndNotDifferenced)
{
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Z0+"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Z0-"), BLString("Other")));
    MoveTo(100.0f, 100.0f);
    KitMouse().AddWheel(1.0f);
    Step(16);
    // One notch counts as 120.
    EXPECT_EQ(mMouse->GetWheel(), 120);
    MoveTo(100.0f, 100.0f);
    Step(16);
    EXPECT_EQ(mMouse->GetWheel(), 0);
    // two notches down in a row: each update reports its own
    for (int32_t i = 0; i < 2; ++i)
    {
        MoveTo(100.0f, 100.0f);
        KitMouse().AddWheel(-2.0f);
        Step(16);
    }
    // The return to 0 sends no opposite value, and the two equal turns of -240 are both reported.
    // With the differencing used for X and Y, the second of them would vanish.
    EXPECT_EQ(g_calls, (Calls{{"A", 120.0f * K()}, {"B", 240.0f * K()}, {"B", 240.0f * K()}}));
}

TEST_F(MouseTest, AClickWithinOneFrameIsAPressThenAReleaseInTheNext)
{
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Button1"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->HardBind(BLString("Mouse0.Button1"), RecordFixed));
    KitMouse().SetButtonDown(1, true);
    KitMouse().SetButtonDown(1, false);
    Step(16);
    // Press and release both came before this update, yet only the press is sent. The release
    // waits for the next update, so a quick click is not lost. The bound action runs before the
    // fixed callback.
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"fixed", 1.0f}}));
    EXPECT_TRUE(mMouse->IsButtonHeld(1));
    Step(16);
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"fixed", 1.0f}, {"A", -1.0f}, {"fixed", -1.0f}}));
    Step(16);
    EXPECT_EQ(g_calls.size(), 4u);
    EXPECT_FALSE(mMouse->IsButtonHeld(1));

    // a held button: one press, one release
    g_calls.clear();
    KitMouse().SetButtonDown(1, true);
    Step(16);
    Step(16);
    KitMouse().SetButtonDown(1, false);
    Step(16);
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"fixed", 1.0f}, {"A", -1.0f}, {"fixed", -1.0f}}));

    // indices past the middle button are ignored
    g_calls.clear();
    mMouse->LatchButtonDown(3);
    mMouse->LatchButtonDown(-1);
    // The valid button indices are 0 to 2, so the values on both sides of that range are tried.
    Step(16);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MouseTest, InModeOneTheAxesDispatchNothingButButtonsAndFixedCallbacksDo)
{
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Button0"), BLString("Other")));
    ASSERT_TRUE(mInput->HardBind(BLString("Mouse0.X0+"), RecordFixed));
    mInput->SetMode(1);
    MoveTo(110.0f, 100.0f);
    KitMouse().SetButtonDown(0, true);
    Step(16);
    // The X0+ binding to "A" is skipped in mode 1 while its fixed callback still gets the
    // movement. The axis comes before the button.
    EXPECT_EQ(g_calls, (Calls{{"fixed", 10.0f * K()}, {"B", 1.0f}}));

    // ReleaseAll in mode 1: neither the opposite half (X-, no fixed
    // callback) nor the button dispatches
    g_calls.clear();
    mInput->ReleaseAll();
    EXPECT_EQ(g_calls, (Calls{}));
    // Although nothing was dispatched, the held button and the last movement are cleared.
    EXPECT_FALSE(mMouse->IsButtonHeld(0));
    EXPECT_EQ(mMouse->GetLastMoveX(), 0);

    mInput->SetMode(0);
    MoveTo(120.0f, 100.0f);
    KitMouse().SetButtonDown(0, true);
    Step(16);
    g_calls.clear();
    mInput->ReleaseAll();
    // The first entry is the X- half cancelling the outstanding movement of 10, and the second is
    // the button's release.
    EXPECT_EQ(g_calls, (Calls{{"B", 10.0f * K()}, {"B", -1.0f}}));
    // then at rest: a second release sends nothing
    g_calls.clear();
    mInput->ReleaseAll();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MouseTest, TheCursorStaysOnTheScreen)
{
    struct Case
    {
        float x;
        float y;
        int32_t xres;
        int32_t yres;
        int32_t clampedX;
        int32_t clampedY;
    };
    // The upper limit is inclusive: 800 on an 800-wide screen stays 800. A screen size of 0 or
    // below pins the coordinate to 0.
    const Case cases[] = {
        {-5.0f, 2000.0f, 800, 600, 0, 600},   {400.0f, 300.0f, 800, 600, 400, 300},
        {900.0f, -1.0f, 800, 600, 800, 0},    {50.0f, 50.0f, 0, -1, 0, 0},
        {800.0f, 600.0f, 800, 600, 800, 600},
    };
    for (const Case& c : cases)
    {
        r_xres.SetInt(c.xres);
        r_yres.SetInt(c.yres);
        MoveTo(c.x, c.y);
        Step(16);
        // A start value outside every expected result shows that GetPosition really writes both
        // coordinates.
        int32_t x = -99;
        int32_t y = -99;
        mMouse->GetPosition(x, y);
        EXPECT_EQ(x, c.clampedX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.clampedY) << c.x << "," << c.y;
    }
}

TEST_F(MouseTest, TheMouseSpeedTakesOneToAHundred)
{
    const ConsoleVar* found = ConfigManager::GetInstance()->FindVar("s_mousespeed");
    ASSERT_EQ(found, &s_mousespeed);
    EXPECT_TRUE(s_mousespeed.HasFlags(ConsoleVar::kFlagPersistent));
    struct Case
    {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {{"0", false}, {"101", false}, {"x", false}, {"-3", false},
                          {"1", true},  {"100", true},  {"42", true}};
    for (const Case& c : cases)
    {
        // Back to 60 before each case, so that a rejected text can be seen to leave the old value
        // in place.
        s_mousespeed.SetInt(60);
        mConsole.Forget();
        EXPECT_EQ(s_mousespeed.SetText(c.text), c.accepted) << c.text;
        if (c.accepted)
        {
            EXPECT_EQ(s_mousespeed.GetInt(), std::atoi(c.text)) << c.text;
            EXPECT_TRUE(mConsole.Lines().empty()) << c.text;
        }
        else
        {
            EXPECT_EQ(s_mousespeed.GetInt(), 60) << c.text;
            EXPECT_EQ(mConsole.Lines(), (std::vector<std::string>{"?s_mousespeed: valid range 1..100\n"}))
                << c.text;
        }
    }
    // the scale follows the speed: 1 gives 0.05, 100 gives 5
    s_mousespeed.SetInt(100);
    MoveTo(102.0f, 100.0f);
    Step(16);
    ASSERT_EQ(g_calls.size(), 1u);
    // At speed 100 the scale is 5 / (101 - 100) = 5, so the 2 pixels from 100 to 102 give 10.
    EXPECT_FLOAT_EQ(g_calls[0].second, 10.0f);
}

} // namespace
} // namespace inputtest
