// The transport menu in the real program on the off-screen OpenGL backend:
// the result flow opens it for the sample transport-aid mission over the
// mission's loading picture, pre-filled with the pumper and two fire
// fighters; clicks alone then choose three vehicles (a row of the fire
// department, the technical relief's toggle and two of its rows), show the
// police's patrol car listed but not available, and send the squad, which
// starts the mission behind its loading page. The clicks' pixels come from
// the element tree's rectangles, and each click waits for its effect before
// the next one is put into the kit's input script, so no step depends on
// how many frames another took. Screenshots measure the menu's panel over
// the picture, the budgets' letters, the slots with the chosen units'
// pictures, the department toggles, the send button's label, the rows'
// pictures and prices, and the screen after sending; the mission's map
// hands its approach paths to the HUD's map overlay. Without a usable EGL
// driver the same clicks run on the headless backend without the pictures.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "ProgramTestHome.h"
#include "ScreenRect.h"
#include "app/GameApp.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QorBlinkText.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/hud/QorMapOverlay.h"
#include "gui/hud/QorSquadList.h"
#include "gui/hud/QorTransevacMenu.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFolders.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(TransportMenuEndToEnd, ClicksChooseThreeVehiclesAndSendStartsTheTransportMission)
{
    std::string errors;
    EXPECT_EQ(
        apptest::RunPictureChild("TransportMenuChild.*", kWidth, kHeight, errors, std::chrono::seconds(600)),
        0)
        << errors;
}

// ---- The child's half.

namespace
{

// The sample transport-aid mission: its budget and what its table
// pre-fills (the pumper at 1.000,- and two fire fighters at 100,-); the
// patrol car is listed, but not available.
constexpr int32_t kMission = 5;
constexpr int32_t kBudget = 8000;
constexpr int32_t kPreFilled = kBudget - 1000 - 2 * 100;
// frames a click may take to have its effect
constexpr int kClickLimit = 120;
// a vehicle of the sample map that the game starts on
constexpr int32_t kMapSquadCar = 4201;
// where the pointer rests between clicks: the bottom right corner, over
// the menu's background, whose tooltip, should one still fade out there,
// lies off the screen
constexpr int kRestX = kWidth - 4;
constexpr int kRestY = kHeight - 4;

using Shot = apptest::Picture;

using apptest::Rect;
using apptest::ScreenRect;

bool Near(const uint8_t* p, int r, int g, int b, int within)
{
    return std::abs(p[0] - r) <= within && std::abs(p[1] - g) <= within && std::abs(p[2] - b) <= within;
}

// The pixels of the rectangle (shrunk by `inset` on each side) that pass
// the test.
int CountIn(const Shot& shot, const Rect& rect, int inset, const std::function<bool(const uint8_t*)>& test)
{
    int count = 0;
    const int left = std::max(0, static_cast<int>(std::ceil(rect.x)) + inset);
    const int top = std::max(0, static_cast<int>(std::ceil(rect.y)) + inset);
    const int right = std::min(shot.width, static_cast<int>(rect.x + rect.width) - inset);
    const int bottom = std::min(shot.height, static_cast<int>(rect.y + rect.height) - inset);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

int Area(const Rect& rect, int inset)
{
    return std::max(0, static_cast<int>(rect.width) - 2 * inset) *
           std::max(0, static_cast<int>(rect.height) - 2 * inset);
}

int ColourIn(const Shot& shot, const Rect& rect, int r, int g, int b)
{
    return CountIn(shot, rect, 2, [&](const uint8_t* p) { return Near(p, r, g, b, 12); });
}

// Light letters: every channel bright, which neither the panel nor the
// loading picture is.
int TextIn(const Shot& shot, const Rect& rect)
{
    return CountIn(shot, rect, 0, [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) > 100; });
}

using vxtest::Narrow;

class TransportMenuChild : public apptest::ScriptedChildTest
{
protected:
    TransportMenuChild()
    {
        mSkipWithoutOffscreen = false;
        mRestX = kRestX;
        mRestY = kRestY;
    }

    static bool Run(const char* line) { return CommandManager::GetInstance()->Execute(line); }

    // A left click in the middle of the element, then the frames until it
    // has had its effect and the pointer is back at rest, so that no
    // element under it shows its hover look.
    bool Click(const UIElement* target, const std::function<bool()>& done)
    {
        return ScriptedChildTest::Click(target, done, kClickLimit) && Frames(3);
    }

    // The screenshot of the last shown frame; nothing (and true) on the
    // headless backend.
    bool TakeShot(const std::string& name, Shot& shot)
    {
        if (!mPictures)
            return true;
        return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
    }

    UIElement* Row(int32_t row) const
    {
        auto* element = dynamic_cast<UIQorSquadListElement*>(mMenu->GetSquadList()->GetRow(row));
        return element != nullptr ? element->GetSelectButton()->AsElement() : nullptr;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> names;
        const UIQorSquadList* list = mMenu->GetSquadList();
        for (int32_t i = 0; i < list->GetItemCount(); ++i)
            names.push_back(Narrow(list->GetEntry(i)->GetName()));
        return names;
    }
    std::vector<std::string> Vehicles() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < mMenu->GetVehicleCount(); ++i)
            names.push_back(Narrow(mMenu->GetVehicleRecord(i)->GetName()));
        return names;
    }

    CQorTransevacMenu* mMenu = nullptr;
};

// The sample vehicles' slot pictures (their "icon_on" fill).
struct UnitLook
{
    const char* unit;
    int r, g, b;
};
constexpr UnitLook kLooks[] = {
    {"LF", 220, 60, 40},
    {"FMB", 200, 40, 30},
    {"RL", 60, 90, 190},
    {"GKW", 40, 70, 170},
};

const UnitLook* LookOf(const std::string& unit)
{
    for (const UnitLook& look : kLooks)
        if (unit == look.unit)
            return &look;
    return nullptr;
}

} // namespace

TEST_F(TransportMenuChild, ClicksChooseThreeVehiclesAndSendTheSquad)
{
    // a game runs: the result flow opens the menu from a mission's end
    ASSERT_TRUE(Run("mission ordersample"));
    ASSERT_TRUE(FramesUntil([] { return EScene::GetInstance()->GetVehicle(kMapSquadCar) != nullptr; }));
    ASSERT_TRUE(Frames(3));
    mMenu = CQorTransevacMenu::GetInstance();
    ASSERT_NE(mMenu, nullptr);
    ASSERT_FALSE(mMenu->IsShown());
    Shot before;
    ASSERT_TRUE(TakeShot("before", before));

    // 1. the result flow opens the menu for the transport mission
    qorresult::OpenTransportMenu(kMission);
    ASSERT_TRUE(FramesUntil([&] { return mMenu->IsShown() && !mMenu->IsSliding(); }));
    ASSERT_TRUE(Frames(3));
    ASSERT_NE(mMenu->GetBackground(), nullptr);
    ASSERT_NE(mMenu->GetBackground()->GetBitmap(), nullptr);
    EXPECT_EQ(Narrow(mMenu->GetBackground()->GetBitmap()->GetName()), "base:gui/loading/bg_m05.dds");
    EXPECT_EQ(mMenu->GetMissionIndex(), kMission);
    EXPECT_EQ(mMenu->GetInitialBudget(), kBudget);
    EXPECT_EQ(mMenu->GetRemainingBudget(), kPreFilled);
    EXPECT_EQ(Vehicles(), std::vector<std::string>{"LF"});
    EXPECT_EQ(mMenu->GetCrewCount(), 2);
    EXPECT_EQ(Narrow(mMenu->GetSelectedDepartment()), "Fire Dept");
    // the department's vehicles listed for the mission, in catalogue order,
    // then its crew
    const std::vector<std::string> fire = Rows();
    ASSERT_EQ(fire.size(), 3u);
    EXPECT_EQ(fire[2], "FF");
    const int32_t boat = fire[0] == "FMB" ? 0 : 1;
    ASSERT_EQ(fire[static_cast<size_t>(boat)], "FMB");
    ASSERT_EQ(fire[static_cast<size_t>(1 - boat)], "LF");
    Shot open;
    ASSERT_TRUE(TakeShot("open", open));

    const Rect slot0 = ScreenRect(mMenu->GetVehicleSlot(0));
    const Rect slot1 = ScreenRect(mMenu->GetVehicleSlot(1));
    const Rect current = ScreenRect(mMenu->GetCurrentBudgetText());
    const Rect remaining = ScreenRect(mMenu->GetRemainingBudgetText());
    const Rect send = ScreenRect(mMenu->GetSendButton());
    const Rect fireToggle = ScreenRect(mMenu->GetDepartmentButton(0));
    const Rect reliefToggle = ScreenRect(mMenu->GetDepartmentButton(1));
    // the gap between the squad list and the slots shows the panel only
    const Rect gap{268.0f, 140.0f, 44.0f, 360.0f};
    if (mPictures)
    {
        // the panel (20, 24, 32, nearly opaque) over the loading picture,
        // which the game before did not show
        EXPECT_GT(ColourIn(open, gap, 20, 24, 32), Area(gap, 2) * 9 / 10);
        EXPECT_LT(ColourIn(before, gap, 20, 24, 32), Area(gap, 2) / 2);
        // the pumper's picture in the first vehicle slot, the empty slot's
        // in the second, the send button's green
        EXPECT_GT(ColourIn(open, slot0, 220, 60, 40), Area(slot0, 2) * 8 / 10);
        EXPECT_GT(ColourIn(open, slot1, 40, 40, 48), Area(slot1, 2) * 8 / 10);
        // the two fire fighters' portraits in the first crew slots, the
        // empty crew slot's picture in the third
        for (int32_t slot = 0; slot < 3; ++slot)
        {
            SCOPED_TRACE(slot);
            const Rect rect = ScreenRect(mMenu->GetCrewSlot(slot));
            if (slot < 2)
                EXPECT_GT(ColourIn(open, rect, 230, 130, 40), Area(rect, 2) * 8 / 10);
            else
                EXPECT_GT(ColourIn(open, rect, 40, 40, 48), Area(rect, 2) * 8 / 10);
        }
        EXPECT_GT(ColourIn(open, send, 30, 120, 40), Area(send, 2) * 8 / 10);
        // with its label's light letters on the green (inside its frame)
        EXPECT_GT(CountIn(open, send, 2,
                          [](const uint8_t* p) {
                              return std::min({p[0], p[1], p[2]}) > 100;
                          }),
                  20);
        // the fire department's toggle down, the technical relief's up
        EXPECT_GT(ColourIn(open, fireToggle, 180, 40, 30), Area(fireToggle, 2) * 8 / 10);
        EXPECT_GT(ColourIn(open, reliefToggle, 15, 30, 80), Area(reliefToggle, 2) * 8 / 10);
        // both budgets are written in white; the gap holds no letters
        EXPECT_GT(TextIn(open, current), 20);
        EXPECT_GT(TextIn(open, remaining), 20);
        EXPECT_EQ(TextIn(open, gap), 0);
    }

    // 2. the fire department's row of the fire-fighting boat
    ASSERT_TRUE(Click(Row(boat), [&] { return mMenu->GetVehicleCount() == 2; }));
    EXPECT_EQ(mMenu->GetRemainingBudget(), kPreFilled - 1500);

    // 3. the technical relief's toggle, then both of its rows
    ASSERT_TRUE(Click(mMenu->GetDepartmentButton(1)->AsElement(),
                      [&] { return Narrow(mMenu->GetSelectedDepartment()) == "THW"; }));
    const std::vector<std::string> relief = Rows();
    ASSERT_EQ(relief.size(), 2u);
    ASSERT_TRUE(Click(Row(0), [&] { return mMenu->GetVehicleCount() == 3; }));
    ASSERT_TRUE(Click(Row(1), [&] { return mMenu->GetVehicleCount() == 4; }));
    EXPECT_EQ(Vehicles(), (std::vector<std::string>{"LF", "FMB", relief[0], relief[1]}));
    EXPECT_EQ(mMenu->GetRemainingBudget(), kPreFilled - 1500 - 1500 - 1000);
    EXPECT_EQ(Narrow(mMenu->GetRemainingBudgetText()->GetText()), Narrow(FormatNumber(2800, true)));
    Shot chosen;
    ASSERT_TRUE(TakeShot("chosen", chosen));
    if (mPictures)
    {
        // each chosen vehicle's picture in its slot, in the order chosen;
        // the fifth slot still empty
        for (int32_t slot = 0; slot < 4; ++slot)
        {
            SCOPED_TRACE(slot);
            const UnitLook* look = LookOf(Vehicles()[static_cast<size_t>(slot)]);
            ASSERT_NE(look, nullptr);
            const Rect rect = ScreenRect(mMenu->GetVehicleSlot(slot));
            EXPECT_GT(ColourIn(chosen, rect, look->r, look->g, look->b), Area(rect, 2) * 8 / 10);
        }
        const Rect slot4 = ScreenRect(mMenu->GetVehicleSlot(4));
        EXPECT_GT(ColourIn(chosen, slot4, 40, 40, 48), Area(slot4, 2) * 8 / 10);
        // the toggles swapped their looks
        EXPECT_GT(ColourIn(chosen, fireToggle, 90, 20, 15), Area(fireToggle, 2) * 8 / 10);
        EXPECT_GT(ColourIn(chosen, reliefToggle, 30, 60, 160), Area(reliefToggle, 2) * 8 / 10);
        // the rows of the technical relief: its blue vehicles drawn above
        // their names on the department's dark blue, each price in white
        // (the budget covers both)
        for (int32_t row = 0; row < 2; ++row)
        {
            SCOPED_TRACE(row);
            auto* element = dynamic_cast<UIQorSquadListElement*>(mMenu->GetSquadList()->GetRow(row));
            ASSERT_NE(element, nullptr);
            const Rect picture = ScreenRect(element->GetSelectButton());
            EXPECT_GT(ColourIn(chosen, picture, 40, 70, 170), Area(picture, 2) / 20);
            EXPECT_GT(ColourIn(chosen, picture, 20, 40, 110), Area(picture, 2) / 20);
            const Rect price = ScreenRect(element->GetPriceText());
            EXPECT_GT(TextIn(chosen, price), 20);
            EXPECT_EQ(CountIn(chosen, price, 0, [](const uint8_t* p) { return p[0] > 150 && p[1] < 80; }), 0);
        }
        // the remaining budget's letters changed with the choice
        int differing = 0;
        for (int y = static_cast<int>(remaining.y); y < static_cast<int>(remaining.y + remaining.height); ++y)
            for (int x = static_cast<int>(remaining.x); x < static_cast<int>(remaining.x + remaining.width);
                 ++x)
            {
                const uint8_t* now = chosen.At(x, y);
                differing += Near(open.At(x, y), now[0], now[1], now[2], 40) ? 0 : 1;
            }
        EXPECT_GT(differing, 10);
    }

    // 4. the police: its patrol car is listed, but the mission's transport
    // aid marks it not available; its row shows the disabled picture and
    // its price in white
    ASSERT_TRUE(Click(mMenu->GetDepartmentButton(2)->AsElement(),
                      [&] { return Narrow(mMenu->GetSelectedDepartment()) == "Police"; }));
    ASSERT_EQ(Rows(), std::vector<std::string>{"STW"});
    auto* patrol = dynamic_cast<UIQorSquadListElement*>(mMenu->GetSquadList()->GetRow(0));
    ASSERT_NE(patrol, nullptr);
    EXPECT_TRUE(patrol->GetSelectButton()->IsDisabled());
    Shot police;
    ASSERT_TRUE(TakeShot("police", police));
    if (mPictures)
    {
        // the disabled picture is the patrol car greyed: no green left
        const Rect picture = ScreenRect(patrol->GetSelectButton());
        const int grey = CountIn(police, picture, 2,
                                 [](const uint8_t* p)
                                 { return std::abs(p[0] - p[1]) < 14 && std::abs(p[1] - p[2]) < 14; });
        EXPECT_GT(grey, Area(picture, 2) * 9 / 10);
        EXPECT_LT(ColourIn(police, picture, 40, 120, 60), Area(picture, 2) / 50);
        EXPECT_GT(TextIn(police, ScreenRect(patrol->GetPriceText())), 20);
    }

    // 5. "send": the menu goes and the mission starts behind its loading page
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    ASSERT_NE(progress, nullptr);
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Click(mMenu->GetSendButton()->AsElement(),
                      [&] { return progress->GetCurrentMissionIndex() == kMission; }));
    EXPECT_FALSE(mMenu->IsShown());
    EXPECT_EQ(game->GetLastLoadIndex(), static_cast<uint32_t>(kMission));
    EXPECT_EQ(game->GetPendingLoadIndex(), 0u);
    const SessionHooks& session = GetSessionHooks();
    ASSERT_TRUE(session.isLoadingScreenOpen);
    EXPECT_TRUE(session.isLoadingScreenOpen());
    // the squad stays chosen for the mission to bring in
    EXPECT_EQ(mMenu->GetVehicleCount(), 4);
    // the mission's map came with its road, water and air approach paths,
    // which the start handed to the HUD's map overlay
    const CQorMapOverlay* overlay = CQorMapOverlay::GetInstance();
    ASSERT_NE(overlay, nullptr);
    for (int32_t path = 0; path < CQorMapOverlay::kPathCount; ++path)
    {
        SCOPED_TRACE(path);
        const std::vector<EScene::MapPoint>& approach = EScene::GetInstance()->GetWaypoints(path);
        EXPECT_GE(approach.size(), 2u);
        ASSERT_EQ(overlay->GetPath(path).size(), approach.size());
        EXPECT_FLOAT_EQ(overlay->GetPath(path).back().x, approach.back().x);
        EXPECT_FLOAT_EQ(overlay->GetPath(path).back().y, approach.back().y);
    }
    Shot sent;
    ASSERT_TRUE(TakeShot("sent", sent));
    if (mPictures)
    {
        // neither the panel nor the chosen pumper's slot stays on the screen
        EXPECT_LT(ColourIn(sent, gap, 20, 24, 32), Area(gap, 2) / 2);
        EXPECT_LT(ColourIn(sent, slot0, 220, 60, 40), Area(slot0, 2) / 2);
    }
}
