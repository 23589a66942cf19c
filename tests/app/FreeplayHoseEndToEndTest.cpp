// A freeplay fire put out in the real program by a firefighter's hose, by a
// player's clicks alone: freeplay started from its menu; the base's
// firefighter, picked by a click, takes a hose from the base's engine by
// the command bar's button; the engine is sent east by clicks, out of its
// cannon's reach. Then the incidents are left to the random fire on
// whichever burnable object its draw picks, the camera led about by the
// radar's marks: an order click on the hydrant nearest the fire couples the
// hose to it, an order click on what burns and the firefighter walks the
// hose there and turns it on the fire. The fire is put out with fuel left,
// the incident solved, and the points the navigator shows rise.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "ScreenRect.h"
#include "TutorialByInput.h"
#include "WorldClicks.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EFirehose.h"
#include "gui/hud/QorActions.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(FreeplayHoseEndToEnd, ARandomFireIsPutOutByTheBaseFirefightersHoseCoupledByClicksForPoints)
{
    std::string errors;
    const std::map<std::string, std::string> extra =
        apptest::EnvironmentPassedOn({"VX_TUTORIAL_INPUT_TRACE", "VX_FREEPLAY_SHOTS"});
    EXPECT_EQ(apptest::RunPictureChild("FreeplayHoseChild.PutsOut*", kWidth, kHeight, errors,
                                       std::chrono::seconds(900), extra),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

using apptest::TutorialByInput;

// the map's own engine and firefighter, and its hydrants
constexpr int32_t kBaseTankerId = 720;
constexpr int32_t kBaseFirefighterId = 730;
constexpr int32_t kHydrantIds[] = {740, 741, 742};
// east of the base, beyond its cannon's reach of what may burn
const kit::Vector kEngineAway(8000.0f, 3700.0f, 0.0f);

using vxtest::Narrow;

class FreeplayHoseChild : public apptest::FreeplayFromTheMenu<apptest::SteppedChildTest>
{
protected:
    static EScene& Scene() { return *EScene::GetInstance(); }

    // The map's hydrant nearest the point.
    static EGenericObject* NearestHydrant(const kit::Vector& at)
    {
        EGenericObject* nearest = nullptr;
        for (const int32_t id : kHydrantIds)
        {
            EGenericObject* hydrant = Scene().GetGenericObject(id);
            if (hydrant != nullptr && (nearest == nullptr || (hydrant->GetPosition() - at).Length() <
                                                                 (nearest->GetPosition() - at).Length()))
                nearest = hydrant;
        }
        return nearest;
    }

    // The commands the bar lists, with their states, for a failure's message.
    static std::string Bar()
    {
        std::string listed = "the bar lists";
        if (CQorActions* bar = CQorActions::GetInstance())
        {
            int32_t index = 0;
            for (const auto& entry : bar->GetListedCommands())
                listed += std::string(" ") + entry.second->GetName().GetText() + "(" +
                          std::to_string(bar->GetState(index++)) + ")";
            const ECommand* current = bar->GetCurrentCommand();
            listed += std::string(", armed ") + (current != nullptr ? current->GetName().GetText() : "-");
        }
        return listed;
    }

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           { return PlayFrame(feed); },
                                                           kWidth, kHeight, kFramesPerSecond}};
};

} // namespace

TEST_F(FreeplayHoseChild, PutsOutTheFireWithACoupledHoseByClicks)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    BeginSteps();
    Mouse().Reset();
    Keys().Reset();
    // no incident until the firefighter holds a hose and the base's engine
    // has gone east, out of its cannon's reach of everything the random
    // fire may light
    EFreeplayEvent* incident = OnlyTheRandomFire();
    ASSERT_NE(incident, nullptr);
    incident->SetEnabled(false);
    EVehicle* engine = Scene().GetVehicle(kBaseTankerId);
    EPerson* firefighter = Scene().GetPerson(kBaseFirefighterId);
    ASSERT_TRUE(engine != nullptr && firefighter != nullptr);
    // the firefighter picked by a click; the hose button sends him to the
    // nearest vehicle with hoses, from which he takes one
    ASSERT_TRUE(mPlay.CentreByRadar(firefighter));
    ASSERT_TRUE(mPlay.Select(firefighter));
    ASSERT_TRUE(mPlay.PressCommandButton("GetFirehose"));
    ASSERT_TRUE(mPlay.PlayUntil(
        [&] { return (firefighter->GetEquipment() & 256) != 0 && !firefighter->HasActions(); }, 20 * 90))
        << TutorialByInput::Doing(firefighter) << "; " << Bar();
    EXPECT_LT(firefighter->GetFirehoseId(), 0) << "no hose laid before it is coupled";

    ASSERT_TRUE(mPlay.CentreByRadar(engine));
    ASSERT_TRUE(mPlay.Select(engine));
    // in two drives, each to a point on the screen
    for (const kit::Vector& to : {(engine->GetPosition() + kEngineAway) * 0.5f, kEngineAway})
    {
        ASSERT_TRUE(mPlay.CentreByRadar(engine));
        ASSERT_TRUE(mPlay.OrderAtPoint(to, [&] { return engine->HasActions(); }));
        ASSERT_TRUE(mPlay.PlayUntil([&] { return !engine->HasActions(); }, 20 * 180))
            << TutorialByInput::Doing(engine);
    }
    ASSERT_LT(std::hypot(engine->GetPosition().x - kEngineAway.x, engine->GetPosition().y - kEngineAway.y),
              300.0f)
        << TutorialByInput::Doing(engine);

    incident->SetEnabled(true);
    const int32_t points = Freeplay()->GetPoints();
    ASSERT_TRUE(mPlay.PlayUntil([&] { return incident->IsActive(); }, 20 * 900));
    EFireObject* fire = nullptr;
    ASSERT_TRUE(mPlay.PlayUntil([&] { return (fire = BurningFireOf(*incident)) != nullptr; }, 20 * 5));
    EGenericObject* burning = fire->GetOwner();
    ASSERT_NE(burning, nullptr);
    const std::string where =
        "the fire: " + Narrow(burning->GetName()) + " (" + std::to_string(burning->GetId()) + ") at " +
        std::to_string(burning->GetPosition().x) + ", " + std::to_string(burning->GetPosition().y);

    // an order click on the hydrant nearest the fire couples the hose to it
    EGenericObject* hydrant = NearestHydrant(burning->GetPosition());
    ASSERT_NE(hydrant, nullptr);
    ASSERT_TRUE(mPlay.CentreByRadar(firefighter));
    ASSERT_TRUE(mPlay.Select(firefighter));
    ASSERT_TRUE(mPlay.CentreByRadar(hydrant));
    const auto coupling = [&] { return firefighter->HasAction("EActionUseEquipment"); };
    ASSERT_TRUE(mPlay.OrderAt(
        hydrant, [&] { return firefighter->GetFirehoseId() >= 0 && !coupling(); }, 20 * 90))
        << where << "; " << TutorialByInput::Doing(firefighter) << "; " << Bar();
    const EFirehose* hose = Scene().GetFirehose(firefighter->GetFirehoseId());
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->GetSource(), hydrant);

    ASSERT_TRUE(incident->IsActive()) << where << " went out before the hose was coupled";

    // an order click on what burns: he walks the hose there and turns it
    // on the fire until it is out (a fire within the hose's reach of the
    // hydrant he turns it on by himself)
    if (!firefighter->HasAction("EActionExtinguish"))
    {
        ASSERT_TRUE(mPlay.CentreByRadar(burning));
        ASSERT_TRUE(mPlay.OrderAt(
            burning, [&] { return firefighter->HasAction("EActionExtinguish"); }, 20 * 90))
            << where << "; " << TutorialByInput::Doing(firefighter) << "; " << Bar();
    }
    ASSERT_TRUE(mPlay.PlayUntil([&] { return !incident->IsActive(); }, 20 * 300))
        << where << "; " << TutorialByInput::Doing(firefighter);
    EXPECT_FALSE(fire->IsFireBurning());
    EXPECT_GT(fire->GetFuel(), 0.0f) << where << ": burnt out, not put out";
    EXPECT_GT(Freeplay()->GetPoints(), points) << where;
    EXPECT_TRUE(mPlay.PlayUntil([&] { return apptest::NavigatorShowsPoints(Freeplay()->GetPoints()); }, 20))
        << apptest::NavigatorPoints();
    // the engine stood east all along
    EXPECT_LT(std::hypot(engine->GetPosition().x - kEngineAway.x, engine->GetPosition().y - kEngineAway.y),
              300.0f);
}
