#pragma once
// Freeplay started as a player starts it, for the child halves of the
// program's freeplay play-throughs: the main menu's freeplay pair, the first
// map's picture and the freeplay menu's OK, each clicked once it stands still
// on the screen, the incidents' draws on a fixed seed; then Return on the
// loading page.

#include "ChildProgram.h"
#include "ScreenRect.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorMainMenu.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorRadar.h"
#include "platform/system/SysTime.h"
#include "ui/UIDualButton.h"
#include "ui/UIElement.h"
#include "ui/UIGeneralButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace apptest
{

// A button on the screen, neither moving, growing nor fading.
// The first vehicle of the prototype on the map, not hidden, other than
// the one the map itself placed under skipId; null while there is none.
inline EVehicle* VehicleOnTheMap(const char16_t* prototype, int32_t skipId = -1)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        auto* vehicle = dynamic_cast<EVehicle*>(node->mValue);
        if (vehicle != nullptr && !vehicle->IsHidden() && vehicle->GetId() != skipId &&
            vehicle->GetPrototypeFileA().ToWide().EqualsNoCase(BLWString(prototype)))
            return vehicle;
    }
    return nullptr;
}

inline bool AtRest(const UIElement* button)
{
    return button != nullptr && QORInterface::IsAttached(button) && !button->IsSleeping() &&
           !button->IsMoving() && !button->IsFading() && !button->IsWidthAnimating() &&
           button->GetWidth() > 0.0f;
}

// The element and the boxes that hold it not moving, and its place on the
// screen the one it had at the last look (kept in `last`): a panel that
// slides in after a delay has not begun to move at first.
inline bool StandsStill(const UIElement* element, Rect& last)
{
    for (const UIElement* e = element; e != nullptr; e = e->GetParent())
        if (e->IsMoving())
            return false;
    const Rect now = element != nullptr ? PixelRect(element) : Rect{};
    const bool same =
        now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
    last = now;
    return element != nullptr && same;
}

template <class Child>
class FreeplayFromTheMenu : public Child
{
protected:
    static EFreeplay* Freeplay() { return EFreeplay::GetController(); }
    static int32_t Budget() { return Freeplay() != nullptr ? Freeplay()->GetBudget() : -1; }

    // The first incident that runs; null while none does.
    static EFreeplayEvent* RunningIncident()
    {
        EFreeplay* freeplay = Freeplay();
        if (freeplay == nullptr)
            return nullptr;
        for (const auto& event : freeplay->GetEvents())
            if (event->IsActive())
                return event.get();
        return nullptr;
    }

    // The incidents left to the random fire, which may come first and soon:
    // the scheduler draws and starts it as it does any incident.
    static EFreeplayEvent* OnlyTheRandomFire()
    {
        EFreeplayEvent* fire = nullptr;
        for (const auto& event : Freeplay()->GetEvents())
        {
            const bool random = event->GetClassName() == BLWString(u"EFPRandomFire");
            event->SetEnabled(random);
            if (!random)
                continue;
            fire = event.get();
            event->SetMayAppearAsFirstEvent(true);
            event->SetAverageFrequency(20000.0f);
        }
        return fire;
    }

    // The burning fire object the incident lit, by its number; null while
    // none burns.
    static EFireObject* BurningFireOf(const EFreeplayEvent& incident)
    {
        const ESceneActorTable& fires = EScene::GetInstance()->GetFireList();
        for (int32_t i = 0; i < fires.GetCount(); ++i)
        {
            EFireObject* fire = EActor::AsFireObject(fires.GetAt(i));
            if (fire != nullptr && fire->GetCulpritId() == incident.GetRunningNumber() &&
                fire->IsFireBurning())
                return fire;
        }
        return nullptr;
    }

    // The pending order's place given on the radar: a right click on the
    // point's mark, the radar's units stretched to the view's pixels, then
    // the mouse off the map; done once no order waits for its place.
    void PlaceTheOrderOnTheRadar(const kit::Vector& place)
    {
        QOR::Game* game = QOR::Game::GetInstance();
        ASSERT_NE(game, nullptr);
        auto* radar = dynamic_cast<CQorRadar*>(QORInterface::GetIngameDialog(QorIngame::kRadar));
        ASSERT_NE(radar, nullptr);
        float u = 0.0f, v = 0.0f;
        radar->WorldToRadar(place.x, place.y, u, v);
        const Rect map = PixelRect(radar->GetMapButton());
        const std::string mark =
            std::to_string(std::lround(map.x + u * map.width / radar->GetMapButton()->GetWidth())) + ";" +
            std::to_string(std::lround(map.y + v * map.height / radar->GetMapButton()->GetHeight()));
        ASSERT_TRUE(this->After(this->Input({{0, "Move=" + mark}, {2, "MouseRight"}, {4, "Move=1000;10"}}), 5,
                                [&] { return !game->HasPendingAircraftOrders(); }));
    }

    // The vehicle, by its number, comes 2,000 closer to the point on the
    // ground in at most 20 * 120 frames.
    void DrivesTowards(int32_t vehicleId, const kit::Vector& place)
    {
        const auto distance = [&]
        {
            const EVehicle* at = EScene::GetInstance()->GetVehicle(vehicleId);
            return at != nullptr ? std::hypot(at->GetPosition().x - place.x, at->GetPosition().y - place.y)
                                 : -1.0f;
        };
        const float from = distance();
        ASSERT_TRUE(
            this->FramesUntil([&] { return distance() >= 0.0f && distance() < from - 2000.0f; }, 20 * 120))
            << distance() << " from " << from;
    }

    // The frames a front-end page may take to slide out and the next to
    // slide in: the slides run on the clock, and on a quiet machine's clock
    // a frame of the menus takes a few milliseconds.
    static constexpr int kMenuSlideLimit = 3000;

    // From the main menu to the running freeplay on the first map, the
    // order menu awake.
    void StartTheFirstMapByClicks()
    {
        auto* mainMenu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
        ASSERT_NE(mainMenu, nullptr);
        ASSERT_TRUE(this->FramesUntil(
            [&]
            {
                return QORInterface::IsAttached(mainMenu) &&
                       mainMenu->GetSlideState() == CQorMainMenu::kIdle && !mainMenu->AreButtonsLocked() &&
                       AtRest(mainMenu->GetButton("freeplay2"));
            }));
        CQorFreeplayMenu& freeplayMenu = GetQorFreeplayMenu();
        // (the maps lie on a panel that slides in after the menu's pairs)
        Rect mapAt;
        ASSERT_TRUE(this->Click(
            mainMenu->GetButton("freeplay2"),
            [&]
            {
                return QORInterface::IsAttached(&freeplayMenu) &&
                       AtRest(freeplayMenu.GetMapButton(0, false)) &&
                       AtRest(freeplayMenu.GetButton(CQorFreeplayMenu::kOk, false)) &&
                       StandsStill(freeplayMenu.GetMapButton(0, false), mapAt);
            },
            kMenuSlideLimit));
        ASSERT_TRUE(
            this->Click(freeplayMenu.GetMapButton(0, false), [&]
                        { return freeplayMenu.GetSelectedMap() == freeplayMenu.GetMapButton(0, false); }));
        // the incidents' draws start from a fixed seed, so that every run
        // meets the same first incident
        sys::SetTickCountSource([] { return 123456u; });
        ASSERT_TRUE(this->Click(
            freeplayMenu.GetButton(CQorFreeplayMenu::kOk, false),
            [&] { return !QORInterface::IsAttached(&freeplayMenu); }, Child::kStepLimit));
        // the loading page waits for a key
        CQorOrderMenu* menu = nullptr;
        ASSERT_TRUE(this->FramesUntil(
            [&] { return (menu = CQorOrderMenu::GetInstance()) != nullptr && menu->IsAttached(); }));
        ASSERT_TRUE(this->Key("Return", [&] { return Freeplay() != nullptr && !menu->IsSleeping(); }));
        sys::SetTickCountSource(nullptr);
    }
};

} // namespace apptest
