// A freeplay fire put out in the real program by a player's clicks alone:
// freeplay started from its menu, the incidents left to the random fire,
// which the scheduler starts by its own draw on whichever of the map's
// burnable objects it picks; the camera led there by the fire's radar mark.
// A tanker fire engine bought and ordered through the order menu, its place
// a right click on the ground beside the fire, within its cannon's reach on
// the camera's side; the engine comes in at the map's entry with its two
// firefighters and drives there, and a click on the engine itself lets its
// crew out. An engine's cannon turns on the fire by itself and puts it out
// (a fire within the reach of the base's own engine is that engine's): the
// incident is solved and the points the navigator shows rise, in the game,
// in its text and in the screenshot's pixels.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "ScreenRect.h"
#include "TutorialByInput.h"
#include "WorldClicks.h"
#include "game/actions/EActionExtinguish.h"
#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIGeneralButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(FreeplayFireOutEndToEnd, ARandomFireIsPutOutByAnOrderedTankerSentByClicksForPoints)
{
    std::string errors;
    const std::map<std::string, std::string> extra =
        apptest::EnvironmentPassedOn({"VX_TUTORIAL_INPUT_TRACE", "VX_FREEPLAY_SHOTS"});
    EXPECT_EQ(apptest::RunPictureChild("FreeplayFireOutChild.*", kWidth, kHeight, errors,
                                       std::chrono::seconds(900), extra),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

using apptest::Picture;
using apptest::PixelRect;
using apptest::Rect;
using apptest::TutorialByInput;

constexpr const char16_t* kTanker = u"mod:Prototypes/Vehicles/Fire/tlf.k7p";
constexpr const char16_t* kFirefighter = u"mod:Prototypes/Persons/Fire Department/firefighter.k7p";
// the map's own tanker, which stands in the base from the start
constexpr int32_t kBaseTankerId = 720;
// how far from the fire the engine is sent: well within its cannon's reach
constexpr float kStandOff = 650.0f;

using vxtest::Narrow;

bool Settled(const CQorSlidingDialog* dialog)
{
    return dialog != nullptr && dialog->IsOpen() && !dialog->IsSliding();
}

float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class FreeplayFireOutChild : public apptest::FreeplayFromTheMenu<apptest::SteppedChildTest>
{
protected:
    static EScene& Scene() { return *EScene::GetInstance(); }

    // Where the engine is sent: south of the fire by the stand-off, on the
    // camera's side, so that what burns never hides the engine from the view.
    static kit::Vector PlaceBeside(const kit::Vector& fire)
    {
        return kit::Vector(fire.x, fire.y - kStandOff, 0.0f);
    }

    // The vehicle list's entry of the tanker bought and ordered by clicks
    // through the order menu: the strip, the fire department, the tanker's
    // row, buy and the question's OK, the order button; the order then
    // waits for its place.
    void BuyAndOrderTheTanker()
    {
        CQorOrderMenu* menu = CQorOrderMenu::GetInstance();
        ASSERT_NE(menu, nullptr);
        VehicleBrowser* fireDept = FindVehicleBrowser(BLWString(u"Fire Dept"));
        ASSERT_NE(fireDept, nullptr);
        ASSERT_TRUE(mPlay.Click(menu->GetOpenButton(), [&] { return Settled(menu); }));
        ASSERT_TRUE(mPlay.Click(menu->GetDepartmentButton(0), [&] { return Settled(fireDept); }));
        VehicleEntry* entry = FindVehicleEntry(BLWString(kTanker));
        ASSERT_NE(entry, nullptr);
        auto* row = dynamic_cast<UIQorVehicleListElement*>(fireDept->GetList()->GetRow(entry->index));
        ASSERT_NE(row, nullptr);
        VehicleInfo* info = VehicleInfo::GetInstance();
        ASSERT_TRUE(mPlay.Click(row->GetSelectButton(), [&] { return Settled(info); }));
        EXPECT_EQ(Narrow(info->GetRecord().mUnitName), "TLF");
        CQorBuySellPopup& popup = GetQorBuySellPopup();
        ASSERT_TRUE(mPlay.Click(info->GetBuyButton(), [&] { return Settled(&popup); }));
        UIBase* ok = popup.FindById(BLString("btnOk"));
        ASSERT_NE(ok, nullptr);
        const int32_t inBase = entry->inBase;
        ASSERT_TRUE(mPlay.Click(ok->AsElement(), [&] { return entry->inBase == inBase + 1; }));
        QOR::Game* game = QOR::Game::GetInstance();
        ASSERT_TRUE(mPlay.PlayUntil([&] { return info->GetOrderButton()->GetState() != 0; },
                                    TutorialByInput::kStepLimit))
            << "in base " << entry->inBase;
        ASSERT_TRUE(mPlay.Click(info->GetOrderButton(), [&] { return game->HasPendingAircraftOrders(); }));
    }

    // The incidents that run, for a failure's message.
    static std::string Running()
    {
        std::string running = "running:";
        for (const auto& event : Freeplay()->GetEvents())
            if (event->IsActive())
                running += " " + Narrow(event->GetClassName());
        return running + ", started " + std::to_string(Freeplay()->GetTriggeredCount());
    }

    // What the map's firefighters do, for a failure's message.
    static std::string Crew()
    {
        std::string crew;
        const EScene::ActorMap& actors = Scene().GetActors();
        for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
        {
            auto* person = EActor::AsPerson(node->mValue);
            if (person != nullptr &&
                person->GetPrototypeFileA().ToWide().EqualsNoCase(BLWString(kFirefighter)))
                crew += TutorialByInput::Doing(person) + "; ";
        }
        return crew;
    }

    // What the cannon does, for a failure's message.
    static std::string CannonState(EVehicle* tanker)
    {
        const EVFCannon* cannon = firefight::CannonOf(tanker);
        if (cannon == nullptr)
            return "no cannon";
        return "cannon target " + std::to_string(cannon->mCannonTargetId) + ", object " +
               std::to_string(cannon->mTargetObjectId) + ", on target " + std::to_string(cannon->mOnTarget) +
               "; " + TutorialByInput::Doing(tanker);
    }

    // The engines' cannons after every frame: which objects they sprayed.
    void WatchTheCannons()
    {
        for (const int32_t engine : mEngines)
        {
            const EVFCannon* cannon = firefight::CannonOf(Scene().GetVehicle(engine));
            if (cannon != nullptr && cannon->mOnTarget != 0 && cannon->mCannonTargetId >= 0)
                mSprayed.insert(cannon->mTargetObjectId);
        }
    }
    std::set<int32_t> mEngines{kBaseTankerId};
    std::set<int32_t> mSprayed;

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           {
                                                               const bool running = PlayFrame(feed);
                                                               WatchTheCannons();
                                                               return running;
                                                           },
                                                           kWidth, kHeight, kFramesPerSecond}};
};

} // namespace

TEST_F(FreeplayFireOutChild, PutsOutTheFireByClicks)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    BeginSteps();
    Mouse().Reset();
    Keys().Reset();
    EFreeplayEvent* incident = OnlyTheRandomFire();
    ASSERT_NE(incident, nullptr);
    const int32_t points = Freeplay()->GetPoints();
    ASSERT_TRUE(mPlay.PlayUntil([&] { return apptest::NavigatorShowsPoints(points); }, 200))
        << apptest::NavigatorPoints();
    const UIElement* pointsText = apptest::NavigatorPointsText();
    ASSERT_NE(pointsText, nullptr);
    const Rect pointsRect = PixelRect(pointsText);
    Picture before;
    if (mPictures)
        ASSERT_TRUE(apptest::KeptScreenShot("fire-points-before", before, kWidth, kHeight));

    // the fire, wherever the draw put it
    ASSERT_TRUE(mPlay.PlayUntil([&] { return incident->IsActive(); }, 20 * 900)) << Running();
    EFireObject* fire = nullptr;
    ASSERT_TRUE(mPlay.PlayUntil([&] { return (fire = BurningFireOf(*incident)) != nullptr; }, 20 * 5));
    EGenericObject* burning = fire->GetOwner();
    ASSERT_NE(burning, nullptr);
    const int32_t burningId = burning->GetId();
    std::cerr << "the fire: " << Narrow(burning->GetName()) << " (" << burningId << ") at "
              << burning->GetPosition().x << ", " << burning->GetPosition().y << std::endl;

    // the engine bought and ordered; its place a right click on the ground
    // beside the fire, where the fire's radar mark took the camera
    ASSERT_NO_FATAL_FAILURE(BuyAndOrderTheTanker());
    const int32_t bought = Budget();
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_TRUE(mPlay.CentreByRadar(burning)) << TutorialByInput::NotInView(burning);
    const kit::Vector place = PlaceBeside(fire->GetPosition());
    ASSERT_TRUE(mPlay.OrderAtPoint(place, [&] { return !game->HasPendingAircraftOrders(); }));

    // the engine comes onto the map with its crew and drives there
    EVehicle* tanker = nullptr;
    ASSERT_TRUE(mPlay.PlayUntil(
        [&] { return (tanker = apptest::VehicleOnTheMap(kTanker, kBaseTankerId)) != nullptr; }, 20 * 90));
    const int32_t tankerId = tanker->GetId();
    mEngines.insert(tankerId);
    ASSERT_EQ(tanker->GetNumPassengers(), 2);
    ASSERT_TRUE(incident->IsActive()) << "the fire went out before the engine came";
    const auto arrived = [&](const kit::Vector& at)
    {
        return mPlay.PlayUntil(
            [&]
            {
                EVehicle* engine = Scene().GetVehicle(tankerId);
                return engine != nullptr && !engine->HasActions() &&
                       Distance2D(engine->GetPosition(), at) < 300.0f;
            },
            20 * 180);
    };
    EXPECT_TRUE(arrived(place)) << TutorialByInput::Doing(tanker) << ", sent to " << place.x << ", "
                                << place.y;
    EXPECT_LT(Budget(), bought);

    // a click on the engine, then an order click on it: its crew gets out;
    // where no pixel of it takes the order, the engine is moved aside by a
    // click on the ground and clicked again
    ASSERT_TRUE(mPlay.CentreByRadar(tanker));
    ASSERT_TRUE(mPlay.Select(tanker));
    float x = 0.0f, y = 0.0f;
    for (const float aside : {300.0f, -300.0f})
    {
        if (apptest::OrderPixelOf(tanker, kWidth, kHeight, x, y))
            break;
        const kit::Vector moved = tanker->GetPosition() + kit::Vector(aside, 0.0f, 0.0f);
        ASSERT_TRUE(mPlay.CentreByRadar(tanker));
        ASSERT_TRUE(mPlay.OrderAtPoint(moved, [&] { return tanker->HasActions(); }));
        EXPECT_TRUE(arrived(moved)) << TutorialByInput::Doing(tanker);
    }
    ASSERT_TRUE(apptest::OrderOnScreen(
        mPlay, tanker, kWidth, kHeight, [&] { return tanker->GetNumPassengers() == 0; }, 20 * 30))
        << tanker->GetNumPassengers() << " still aboard";
    if (mPictures)
    {
        Picture out;
        ASSERT_TRUE(apptest::KeptScreenShot("fire-crew-out", out, kWidth, kHeight));
    }

    // an engine's cannon puts the fire out (the base's own where the fire
    // lies within its reach): solved, with points
    ASSERT_TRUE(mPlay.PlayUntil([&] { return !incident->IsActive(); }, 20 * 300)) << CannonState(tanker);
    EXPECT_EQ(mSprayed.count(burningId), 1u)
        << "the cannons sprayed " << ::testing::PrintToString(mSprayed) << "; " << Crew();
    if (EGenericObject* after = Scene().GetGenericObject(burningId))
        EXPECT_FALSE(after->IsBurning());
    EXPECT_GT(Freeplay()->GetPoints(), points);
    const int32_t solved = Freeplay()->GetPoints();
    EXPECT_TRUE(mPlay.PlayUntil([&] { return apptest::NavigatorShowsPoints(solved); }, 20))
        << apptest::NavigatorPoints();
    if (mPictures)
    {
        // the navigator's points drawn anew: their pixels changed
        Picture after;
        ASSERT_TRUE(apptest::KeptScreenShot("fire-points-after", after, kWidth, kHeight));
        const apptest::PixelChange change = apptest::ChangeWithin(before, after, pointsRect);
        EXPECT_GT(change.changed, 10) << "the points' pixels did not change";
        EXPECT_GT(change.light, 10) << "no points drawn";
    }
}
