// The GUI manager's screen overlay and cursor looks in the real program on
// the off-screen OpenGL backend.
//
// The fade: a freeplay's start fades the 3D view in from black (the
// controller's fade-out of its overlay, 2 seconds on the tick count, begun
// when the map is loaded). The freeplay is chosen in the main menu and
// started from the loading page with the controller's tick count held and
// then moved on by hand, so the screenshots catch the start of the fade,
// its middle and its end: the view is dark at first, lighter in the middle
// and lightest once the overlay has gone; the HUD stays in front of it.
//
// Without a usable EGL driver the same steps run on the headless backend
// without the pictures.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "game/controller/Game.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorLoadingPage.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(ScreenOverlayEndToEnd, AFreeplaysStartFadesTheViewInFromBlack)
{
    std::string errors;
    // on the program's clock of fixed frames: the freeplay menu has slid in
    // after its 60 frames however fast the machine draws them
    EXPECT_EQ(apptest::RunPictureChild("ScreenOverlayChild.FadesTheFreeplaysStartIn", kWidth, kHeight, errors,
                                       std::chrono::seconds(900), {{"VX_KIT_FRAME_MS", apptest::kFrameMs}}),
              0)
        << errors;
}

namespace
{

using Shot = apptest::Picture;

// The mean brightness (0 to 255) of the picture.
double Brightness(const Shot& shot)
{
    double sum = 0.0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
        {
            const uint8_t* p = shot.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return shot.width * shot.height > 0 ? sum / (shot.width * shot.height) : 0.0;
}

// The controller's tick count while the test holds it.
uint32_t g_ticks = 0;
uint32_t HeldTicks()
{
    return g_ticks;
}

class ScreenOverlayChild : public apptest::ScriptedChildTest
{
protected:
    ScreenOverlayChild() { mSkipWithoutOffscreen = false; }

    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetTickSource(nullptr);
        apptest::ScriptedChildTest::TearDown();
    }

    bool TakeShot(const std::string& name, Shot& shot)
    {
        if (!mPictures)
            return true;
        return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
    }

    static const UIManager& Gui() { return *UIManager::GetInstance(); }
};

} // namespace

TEST_F(ScreenOverlayChild, FadesTheFreeplaysStartIn)
{
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(UIManager::GetInstance(), nullptr);
    g_ticks = 1000000;
    game->SetTickSource(HeldTicks);
    EXPECT_FALSE(Gui().IsScreenOverlayVisible()) << "no fade before a game";

    // the main menu's freeplay bar, the first map, the menu's OK
    CQorFreeplayMenu& menu = GetQorFreeplayMenu();
    ASSERT_TRUE(ClickAt(
        422, 202, [&] { return menu.GetParent() != nullptr; }, kLongLimit));
    ASSERT_TRUE(Frames(60)) << "the menu slides in";
    ASSERT_TRUE(ClickAt(560, 190, [&] { return menu.GetSelectedMap() != nullptr; }));
    ASSERT_TRUE(ClickAt(250, 150, [] { return CQorLoadingPage::IsShown(); }));
    // the map is loaded and the play begun behind the loading page
    ASSERT_TRUE(FramesUntil([] { return Gui().IsScreenOverlayVisible(); }));
    ASSERT_TRUE(Key("Return", [] { return !CQorLoadingPage::IsShown(); }));
    ASSERT_TRUE(Frames(3));

    // with the ticks held the fade stays at its start
    ASSERT_TRUE(Gui().IsScreenOverlayVisible());
    EXPECT_EQ(Gui().GetScreenOverlayColor().GetAlpha(), 255);
    Shot start;
    ASSERT_TRUE(TakeShot("fade-start", start));

    g_ticks += 1000;
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(Gui().IsScreenOverlayVisible());
    const int middleAlpha = Gui().GetScreenOverlayColor().GetAlpha();
    EXPECT_GT(middleAlpha, 100);
    EXPECT_LT(middleAlpha, 155);
    Shot middle;
    ASSERT_TRUE(TakeShot("fade-middle", middle));

    g_ticks += 1500;
    ASSERT_TRUE(Frames(2));
    EXPECT_FALSE(Gui().IsScreenOverlayVisible()) << "the fade ends after 2 seconds";
    Shot after;
    ASSERT_TRUE(TakeShot("fade-after", after));

    if (mPictures)
    {
        const double lit = Brightness(after);
        ASSERT_GT(lit, 20.0) << "the map shows once the fade is over";
        EXPECT_LT(Brightness(start), lit * 0.5) << "the view starts dark";
        EXPECT_GT(Brightness(middle), Brightness(start));
        EXPECT_LT(Brightness(middle), lit);
    }
}
