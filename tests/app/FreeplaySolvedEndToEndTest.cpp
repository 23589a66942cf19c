// A freeplay incident solved in the real program by a player's clicks: the
// freeplay started from its menu, the base's doctor picked at once, the
// first incident the freeplay's draws bring (a passer-by who fell; which
// one the draws pick varies), the camera led to each place by the radar,
// the doctor sent to the victim, who treats and examines it until its
// health bar is three quarters full; the base's ambulance emptied by its
// command button (its crew gets out), the stretcher team sent to lift the
// victim and then to the ambulance, which it boards with the victim; the
// ambulance sent home, where it leaves the map with its patient. The
// incident is then solved and the points the navigator shows rise, in the
// game, in its text and in the screenshot's pixels.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "ScreenRect.h"
#include "TutorialByInput.h"
#include "WorldClicks.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorRadar.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysTime.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIDualButton.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(FreeplaySolvedEndToEnd, AFallenPasserByIsTreatedCarriedIntoTheEmptiedAmbulanceAndDrivenHomeForPoints)
{
    std::string errors;
    const std::map<std::string, std::string> extra =
        apptest::EnvironmentPassedOn({"VX_TUTORIAL_INPUT_TRACE", "VX_FREEPLAY_SHOTS"});
    EXPECT_EQ(apptest::RunPictureChild("FreeplaySolvedChild.*", kWidth, kHeight, errors,
                                       std::chrono::seconds(600), extra),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

using apptest::Picture;
using apptest::PixelRect;
using apptest::Rect;

// the sample map's ambulance service at its base
constexpr int32_t kHomeBaseId = 120;
constexpr int32_t kAmbulanceId = 300;
constexpr int32_t kStretcherTeamId = 310;
constexpr int32_t kDoctorId = 320;

using vxtest::Narrow;

class FreeplaySolvedChild : public apptest::FreeplayFromTheMenu<apptest::SteppedChildTest>
{
protected:
    static EScene& Scene() { return *EScene::GetInstance(); }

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

    static std::string PointsOnTheHud() { return apptest::NavigatorPoints(); }
    static UIElement* PointsText() { return apptest::NavigatorPointsText(); }
    static bool HudShowsPoints(int32_t points) { return apptest::NavigatorShowsPoints(points); }

    // A left click on the radar where it shows the point: the camera goes
    // there, as a player takes it to a mark.
    bool CentreByRadar(const kit::Vector& place)
    {
        auto* radar = dynamic_cast<CQorRadar*>(QORInterface::GetIngameDialog(QorIngame::kRadar));
        if (radar == nullptr)
            return false;
        float u = 0.0f, v = 0.0f;
        radar->WorldToRadar(place.x, place.y, u, v);
        const Rect map = PixelRect(radar->GetMapButton());
        const float x = std::round(map.x + u * map.width / radar->GetMapButton()->GetWidth());
        const float y = std::round(map.y + v * map.height / radar->GetMapButton()->GetHeight());
        const auto near = [&]
        {
            const kit::Vector look = apptest::TutorialByInput::LookAt();
            return std::hypot(look.x - place.x, look.y - place.y) < 400.0f;
        };
        return mPlay.ClickAt(x, y, "MouseLeft", near);
    }

    // The order click (right) at a pixel off the HUD where the command
    // bar's pick finds the target itself, which is what an order is aimed
    // at (a victim lying beside its doctor is not one a click selects).
    bool OrderOn(EGenericObject* target, const std::function<bool()>& done, int32_t limit)
    {
        for (float up : {1.0f, 10.0f, 20.0f, 40.0f, 60.0f, 80.0f})
        {
            float x = 0.0f, y = 0.0f;
            if (!apptest::TutorialByInput::Project(target->GetPosition() + kit::Vector(0.0f, 0.0f, up), x, y))
                continue;
            x = std::round(x);
            y = std::round(y);
            if (x < 20.0f || x > kWidth - 20.0f || y < 20.0f || y > kHeight - 20.0f ||
                apptest::TutorialByInput::OnHud(x, y))
                continue;
            EGenericObject* picked = nullptr;
            int32_t child = 0;
            kit::Vector at;
            CQorActions::Pick(x, y, &picked, &child, &at);
            if (picked == target && child == 0)
                return mPlay.ClickAt(x, y, "MouseRight", done, limit);
        }
        // a victim the doctor kneels before: a pixel of what shows of it
        float x = 0.0f, y = 0.0f;
        if (mPlay.BodyPixel(
                target,
                [&](float px, float py)
                {
                    EGenericObject* picked = nullptr;
                    int32_t child = 0;
                    kit::Vector at;
                    CQorActions::Pick(px, py, &picked, &child, &at);
                    return picked == target && child == 0;
                },
                x, y))
            return mPlay.ClickAt(x, y, "MouseRight", done, limit);
        ADD_FAILURE() << apptest::TutorialByInput::NotInView(target);
        return false;
    }

    // The unit picked by a left click where it shows: at the first of the
    // pixels over its foot where the controller's pick finds it and the
    // click selects it alone.
    bool SelectUnit(EGenericObject* unit)
    {
        QOR::Game* game = QOR::Game::GetInstance();
        for (float up : {40.0f, 80.0f, 20.0f, 120.0f, 60.0f, 100.0f, 10.0f, 160.0f})
        {
            float x = 0.0f, y = 0.0f;
            if (!apptest::TutorialByInput::Project(unit->GetPosition() + kit::Vector(0.0f, 0.0f, up), x, y))
                continue;
            x = std::round(x);
            y = std::round(y);
            if (x < 20.0f || x > kWidth - 20.0f || y < 20.0f || y > kHeight - 20.0f ||
                apptest::TutorialByInput::OnHud(x, y) || game->PickObjectAt(x, y) != unit)
                continue;
            if (mPlay.ClickAt(
                    x, y, "MouseLeft", [&] { return Scene().GetSelection() == EScene::Selection{unit}; }, 10))
                return true;
        }
        float x = 0.0f, y = 0.0f;
        if (mPlay.BodyPixel(
                unit, [&](float px, float py) { return game->PickObjectAt(px, py) == unit; }, x, y) &&
            mPlay.ClickAt(
                x, y, "MouseLeft", [&] { return Scene().GetSelection() == EScene::Selection{unit}; }, 10))
            return true;
        ADD_FAILURE() << apptest::TutorialByInput::NotInView(unit);
        return false;
    }

    // The screenshot of the last shown frame; with VX_FREEPLAY_SHOTS naming
    // a folder, a copy there to look at.
    static bool Shot(const std::string& name, Picture& shot)
    {
        return apptest::KeptScreenShot(name, shot, kWidth, kHeight);
    }

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           { return PlayFrame(feed); },
                                                           kWidth, kHeight, kFramesPerSecond}};
};

} // namespace

TEST_F(FreeplaySolvedChild, SolvesTheIncidentByClicks)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    // from here the clocks move a fixed step a frame
    BeginSteps();
    Mouse().Reset();
    Keys().Reset();
    const int32_t points = Freeplay()->GetPoints();
    ASSERT_TRUE(mPlay.PlayUntil([&] { return HudShowsPoints(points); }, 200)) << PointsOnTheHud();
    const UIElement* pointsText = PointsText();
    ASSERT_NE(pointsText, nullptr);
    const Rect pointsRect = PixelRect(pointsText);

    // the base's doctor picked at the start, ready to be sent (a doctor
    // left alone helps the nearest victim on his own)
    EPerson* doctor = Scene().GetPerson(kDoctorId);
    ASSERT_NE(doctor, nullptr);
    ASSERT_TRUE(CentreByRadar(doctor->GetPosition()));
    ASSERT_TRUE(SelectUnit(doctor));
    // the points before, on screen
    Picture before;
    if (mPictures)
        ASSERT_TRUE(Shot("freeplay-points-before", before));

    // the first incident
    EFreeplayEvent* incident = nullptr;
    ASSERT_TRUE(mPlay.PlayUntil([&] { return (incident = RunningIncident()) != nullptr; }, 20 * 600));
    auto* medical = dynamic_cast<EFPMedicalIncident*>(incident);
    ASSERT_NE(medical, nullptr) << Narrow(incident->GetClassName());
    const int32_t victimId = medical->GetVictimId();
    EPerson* victim = Scene().GetPerson(victimId);
    ASSERT_NE(victim, nullptr);
    EPerson* team = Scene().GetPerson(kStretcherTeamId);
    ASSERT_NE(team, nullptr);
    EVehicle* ambulance = Scene().GetVehicle(kAmbulanceId);
    ASSERT_NE(ambulance, nullptr);
    EGenericObject* home = Scene().GetGenericObject(kHomeBaseId);
    ASSERT_NE(home, nullptr);

    // the doctor sent to the victim treats and examines it
    ASSERT_TRUE(CentreByRadar(victim->GetPosition()));
    ASSERT_TRUE(OrderOn(
        victim, [&] { return doctor->HasActions(); }, 20 * 5));
    // examined, and strong enough again for the stretcher (its health bar
    // three quarters full)
    ASSERT_TRUE(mPlay.PlayUntil(
        [&] { return victim->mClassified != 0 && victim->mLife >= 0.75f * victim->mMaxLife; }, 20 * 120))
        << apptest::TutorialByInput::Doing(doctor) << "; victim " << victim->mLife << " examined "
        << int(victim->mClassified);

    // the ambulance came with its crew aboard and room in the back for a
    // patient; an order click on the ambulance itself lets the crew out
    ASSERT_TRUE(CentreByRadar(ambulance->GetPosition()));
    EXPECT_EQ(ambulance->GetFreeTransportPlaces(), 1);
    ASSERT_GT(ambulance->GetNumPassengers(), 0);
    ASSERT_TRUE(SelectUnit(ambulance));
    ASSERT_TRUE(OrderOn(
        ambulance, [&] { return ambulance->GetNumPassengers() == 0; }, 20 * 30))
        << ambulance->GetNumPassengers() << " still aboard";
    EXPECT_GT(ambulance->GetNumFreeSeats(), 0);
    if (mPictures)
    {
        Picture out;
        ASSERT_TRUE(Shot("freeplay-crew-out", out));
    }

    // the stretcher team picked where it stands, sent to the victim
    ASSERT_TRUE(CentreByRadar(team->GetPosition()));
    ASSERT_TRUE(SelectUnit(team));
    ASSERT_TRUE(CentreByRadar(victim->GetPosition()));
    ASSERT_TRUE(OrderOn(
        victim, [&] { return team->mCarriedPersonId == victimId; }, 20 * 90))
        << apptest::TutorialByInput::Doing(team);
    ASSERT_TRUE(mPlay.PlayUntil([&] { return !team->HasActions(); }, 20 * 30));
    EXPECT_EQ(victim->mCarrierId, team->GetId());

    // ... and on to the ambulance, which it boards with the victim
    ASSERT_TRUE(CentreByRadar(ambulance->GetPosition()));
    ASSERT_TRUE(OrderOn(
        ambulance, [&] { return team->HasActions(); }, 20 * 5))
        << "free seats " << ambulance->GetNumFreeSeats() << ", places " << ambulance->GetFreeTransportPlaces()
        << ", paramedic " << team->IsParamedic() << ", current "
        << (CQorActions::GetInstance()->GetCurrentCommand() != nullptr
                ? CQorActions::GetInstance()->GetCurrentCommand()->GetName().GetText()
                : "-");
    ASSERT_TRUE(mPlay.PlayUntil([&] { return victim->IsInVehicle() && team->IsInVehicle(); }, 20 * 90))
        << apptest::TutorialByInput::Doing(team);
    EXPECT_EQ(victim->GetVehicle(), ambulance);
    if (mPictures)
    {
        Picture aboard;
        ASSERT_TRUE(Shot("freeplay-victim-aboard", aboard));
    }
    EXPECT_TRUE(incident->IsActive());
    EXPECT_EQ(Freeplay()->GetPoints(), points);

    // the ambulance sent home: it drives off the map with its patient, and
    // the incident is solved
    ASSERT_TRUE(SelectUnit(ambulance));
    ASSERT_TRUE(CentreByRadar(home->GetPosition()));
    ASSERT_TRUE(OrderOn(
        home, [&] { return ambulance->HasActions(); }, 20 * 5));
    ASSERT_TRUE(mPlay.PlayUntil([&] { return !incident->IsActive(); }, 20 * 240))
        << apptest::TutorialByInput::Doing(ambulance);
    EXPECT_EQ(Scene().GetPerson(victimId), nullptr);
    EXPECT_GT(Freeplay()->GetPoints(), points);
    const int32_t solved = Freeplay()->GetPoints();
    EXPECT_TRUE(mPlay.PlayUntil([&] { return HudShowsPoints(solved); }, 20)) << PointsOnTheHud();
    if (mPictures)
    {
        // the navigator's points drawn anew: their pixels changed
        Picture after;
        ASSERT_TRUE(Shot("freeplay-points-after", after));
        int changed = 0;
        int ink = 0;
        for (int y = static_cast<int>(pointsRect.y); y < static_cast<int>(pointsRect.y + pointsRect.height);
             ++y)
            for (int x = static_cast<int>(pointsRect.x);
                 x < static_cast<int>(pointsRect.x + pointsRect.width); ++x)
            {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const uint8_t* a = before.At(x, y);
                const uint8_t* b = after.At(x, y);
                changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
                ink += b[0] + b[1] + b[2] > 450 ? 1 : 0;
            }
        EXPECT_GT(changed, 10) << "the points' pixels did not change";
        EXPECT_GT(ink, 10) << "no points drawn";
    }

    // every file of the game's own data it asked for was there, but the
    // mouse cursors of the selection and of the commands ("base:basedata/
    // *.cur"), which the sample data does not ship yet
    std::string faults;
    std::istringstream lines(apptest::DataFaultsOfThisRun());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() &&
            !(line.find("base:basedata/") != std::string::npos && line.find(".cur\"") != std::string::npos))
            faults += line + "\n";
    EXPECT_TRUE(faults.empty()) << faults;
}
