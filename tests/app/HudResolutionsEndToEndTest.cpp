// The freeplay HUD in the real program at four wide screens: the radar
// stands at the upper right and the navigator at the lower right corner,
// wholly on the screen; the order menu's strip at the left edge, the radar
// and the navigator take no room of one another, nor the objectives
// window's panel and the radar; every text shown in their boxes fits its
// box's width; and a click on the order menu's strip, at its place on that
// screen, still opens it. Headless children
// measure the element tree as the program places it.

#include "ChildProgram.h"
#include "ScreenRect.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorOrderMenu.h"
#include "support/VxTest.h"
#include "ui/UIContainer.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

TEST(HudResolutionsEndToEnd, TheHudKeepsItsCornersAndItsTextsFitAtFourWideScreens)
{
    for (const auto& [width, height] : {std::pair{1280, 720}, {1280, 800}, {1600, 900}, {1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::string errors;
        EXPECT_EQ(apptest::RunBackendChild("HudSizesChild.*", "headless", width, height, errors,
                                           std::chrono::seconds(300)),
                  0)
            << errors;
    }
}

// ---- The child's half.

namespace
{

using apptest::Rect;
using apptest::ScreenRect;

bool Inside(const Rect& rect, float width, float height)
{
    return rect.x >= -0.5f && rect.y >= -0.5f && rect.x + rect.width <= width + 0.5f &&
           rect.y + rect.height <= height + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x + 0.5f < b.x + b.width && b.x + 0.5f < a.x + a.width && a.y + 0.5f < b.y + b.height &&
           b.y + 0.5f < a.y + a.height;
}

std::string Show(const Rect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
           std::to_string(rect.height);
}

// Every shown element under the root, the root first.
void ForEachShown(UIElement* root, const std::function<void(UIElement&)>& visit)
{
    if (root == nullptr || root->IsSleeping())
        return;
    visit(*root);
    if (const UIContainer* container = root->AsContainer())
        for (int32_t i = 0; i < container->GetChildCount(); ++i)
            ForEachShown(container->GetChildAt(i), visit);
}

class HudSizesChild : public apptest::ScriptedChildTest
{
protected:
    // The element's rectangle in the screen's pixels: the layouts' GUI
    // units (1024 x 768) scaled to the screen.
    Rect Pixels(const UIElement* element) const
    {
        Rect rect = ScreenRect(element);
        const float sx = mWidth / UIRenderState::kVirtualWidth;
        const float sy = mHeight / UIRenderState::kVirtualHeight;
        return Rect{rect.x * sx, rect.y * sy, rect.width * sx, rect.height * sy};
    }

    float mWidth = 0.0f;
    float mHeight = 0.0f;
};

} // namespace

TEST_F(HudSizesChild, MeasuresTheFreeplayHud)
{
    const char* desktop = std::getenv("VX_KIT_DESKTOP");
    ASSERT_NE(desktop, nullptr);
    const std::string size = desktop;
    const float width = mWidth = std::stof(size.substr(0, size.find('x')));
    const float height = mHeight = std::stof(size.substr(size.find('x') + 1));
    mRestX = static_cast<int>(width) / 2;
    mRestY = static_cast<int>(height) / 2;

    ASSERT_TRUE(CommandManager::GetInstance()->Execute("freeplay 4100_fp1.k7m"));
    CQorOrderMenu* menu = nullptr;
    ASSERT_TRUE(
        FramesUntil([&] { return (menu = CQorOrderMenu::GetInstance()) != nullptr && menu->IsAttached(); }));
    ASSERT_TRUE(Key("Return", [&] { return EFreeplay::GetController() != nullptr && !menu->IsSleeping(); }));
    UIElement* radar = QORInterface::GetIngameDialog(QorIngame::kRadar);
    UIElement* navigator = QORInterface::GetIngameDialog(QorIngame::kNavigator);
    ASSERT_TRUE(radar != nullptr && navigator != nullptr);
    const auto* sliding = dynamic_cast<const CQorSlidingDialog*>(radar);
    ASSERT_TRUE(FramesUntil([&] { return sliding != nullptr && !sliding->IsSliding(); }, kStepLimit));

    // the corners, as the layouts anchor them, scaled to the screen
    const Rect radarRect = Pixels(radar);
    const Rect navigatorRect = Pixels(navigator);
    EXPECT_TRUE(Inside(radarRect, width, height)) << Show(radarRect);
    EXPECT_TRUE(Inside(navigatorRect, width, height)) << Show(navigatorRect);
    EXPECT_NEAR(radarRect.y, 0.0f, 1.0f);
    EXPECT_NEAR(navigatorRect.x + navigatorRect.width, width, 1.0f);
    EXPECT_NEAR(navigatorRect.y + navigatorRect.height, height, 1.0f);
    EXPECT_GT(radarRect.x, width / 2) << Show(radarRect);
    EXPECT_FALSE(Overlap(radarRect, navigatorRect)) << Show(radarRect) << " / " << Show(navigatorRect);
    // the objectives window's panel, centred at the top, ends where the
    // radar begins
    UIElement* objectives = QORInterface::GetIngameDialog(QorIngame::kObjectives);
    ASSERT_NE(objectives, nullptr);
    for (const char* id : {"backgroundSingle", "backgroundTeam"})
    {
        UIBase* found = objectives->FindById(BLString(id));
        ASSERT_NE(found, nullptr) << id;
        const Rect panel = Pixels(found->AsElement());
        EXPECT_LE(panel.x + panel.width, radarRect.x + 0.5f)
            << id << " " << Show(panel) << " / " << Show(radarRect);
        EXPECT_NEAR(panel.x + panel.width * 0.5f, width * 0.5f, 1.0f) << id << " " << Show(panel);
    }
    const Rect strip = Pixels(menu->GetOpenButton());
    EXPECT_TRUE(Inside(strip, width, height)) << Show(strip);
    EXPECT_LT(strip.x, width / 4) << Show(strip);
    for (const Rect& other : {radarRect, navigatorRect})
        EXPECT_FALSE(Overlap(strip, other)) << Show(strip) << " / " << Show(other);

    // the texts in the radar's and the navigator's boxes
    int texts = 0;
    for (UIElement* dialog : {radar, navigator})
        ForEachShown(dialog,
                     [&](UIElement& element)
                     {
                         auto* text = dynamic_cast<UIStaticText*>(&element);
                         if (text == nullptr || text->GetText().IsEmpty())
                             return;
                         ++texts;
                         const Rect box = Pixels(text);
                         EXPECT_TRUE(Inside(box, width, height)) << text->GetText().ToNarrow().GetText();
                         EXPECT_LE(text->GetTextWidth(), box.width + 1.0f)
                             << text->GetText().ToNarrow().GetText() << " in " << Show(box);
                     });
    EXPECT_GT(texts, 3);

    // the strip is clicked where it shows
    ASSERT_TRUE(
        ClickAt(strip.CentreX(), strip.CentreY(), [&] { return menu->IsOpen() && !menu->IsSliding(); }));
    const Rect open = Pixels(menu);
    EXPECT_TRUE(Inside(open, width, height)) << Show(open);
}
