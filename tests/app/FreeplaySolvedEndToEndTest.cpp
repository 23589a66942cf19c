// A freeplay incident played in the real program by a player's clicks, as
// far as the sample map lets it go: the freeplay started from its menu, the
// base's doctor picked at once (a doctor left alone helps the nearest victim
// on his own but only holds it, and cannot then be sent), the first
// incident the freeplay's draws bring (a passer-by who fell; which one the
// draws pick varies), the camera led to each place by the radar, the doctor
// sent to the victim, who treats and examines it until its health bar is
// three quarters full, then the base's stretcher team picked and sent to
// the victim, which it lifts. The points shown on the navigator are the
// game's. The stretcher cannot board the base's ambulance yet: its seats are
// taken by the crew the program puts aboard, and the ambulance offers no
// order to get them out.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "ScreenRect.h"
#include "TutorialByInput.h"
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
#include "platform/system/SysTime.h"
#include "support/VxTest.h"
#include "ui/UIDualButton.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

} // namespace

TEST(FreeplaySolvedEndToEnd, AFallenPasserByIsTreatedByTheSentDoctorAndLiftedByTheStretcherTeam)
{
    std::string errors;
    std::map<std::string, std::string> extra;
    if (const char* trace = std::getenv("VX_TUTORIAL_INPUT_TRACE"))
        extra["VX_TUTORIAL_INPUT_TRACE"] = trace;
    EXPECT_EQ(apptest::RunPictureChild("FreeplaySolvedChild.*", kWidth, kHeight, errors,
                                       std::chrono::seconds(600), extra),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

using apptest::PixelRect;
using apptest::Rect;

// the sample map's ambulance service at its base
constexpr int32_t kStretcherTeamId = 310;
constexpr int32_t kDoctorId = 320;

std::string Narrow(const BLWString& text)
{
    return text.GetText() != nullptr ? std::string(text.ToNarrow().GetText()) : std::string();
}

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

    // The navigator's points text.
    static std::string PointsOnTheHud()
    {
        UIElement* navigator = QORInterface::GetIngameDialog(QorIngame::kNavigator);
        UIBase* found = navigator != nullptr ? navigator->FindById(BLString("points")) : nullptr;
        const auto* text = dynamic_cast<const UIStaticText*>(found);
        return text != nullptr ? Narrow(text->GetText()) : std::string();
    }
    static bool HudShowsPoints(int32_t points)
    {
        std::string digits;
        for (const char c : PointsOnTheHud())
            if (c >= '0' && c <= '9')
                digits += c;
        return digits == std::to_string(points);
    }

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
        ADD_FAILURE() << apptest::TutorialByInput::NotInView(unit);
        return false;
    }

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           { return PlayFrame(feed); },
                                                           kWidth, kHeight, kFramesPerSecond}};
};

} // namespace

TEST_F(FreeplaySolvedChild, TreatsAndLiftsTheVictimByClicks)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    // from here the clocks move a fixed step a frame
    BeginSteps();
    Mouse().Reset();
    Keys().Reset();
    const int32_t points = Freeplay()->GetPoints();
    ASSERT_TRUE(mPlay.PlayUntil([&] { return HudShowsPoints(points); }, 200)) << PointsOnTheHud();

    // the base's doctor picked at the start, ready to be sent (a doctor
    // left alone helps the nearest victim on his own, but only holds it)
    EPerson* doctor = Scene().GetPerson(kDoctorId);
    ASSERT_NE(doctor, nullptr);
    ASSERT_TRUE(CentreByRadar(doctor->GetPosition()));
    ASSERT_TRUE(SelectUnit(doctor));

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

    // the stretcher team picked where it stands, sent to the victim
    ASSERT_TRUE(CentreByRadar(team->GetPosition()));
    ASSERT_TRUE(SelectUnit(team));
    ASSERT_TRUE(CentreByRadar(victim->GetPosition()));
    ASSERT_TRUE(OrderOn(
        victim, [&] { return team->mCarriedPersonId == victimId; }, 20 * 90))
        << apptest::TutorialByInput::Doing(team);
    ASSERT_TRUE(mPlay.PlayUntil([&] { return !team->HasActions(); }, 20 * 30));

    // the victim lies on the stretcher; the incident runs on until the
    // victim leaves the map
    EXPECT_EQ(victim->mCarrierId, team->GetId());
    EXPECT_TRUE(incident->IsActive());
    EXPECT_EQ(Freeplay()->GetPoints(), points);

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
