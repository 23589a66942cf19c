// What a player clicks is what an order is aimed at: in freeplay started
// from its menu, the camera led by the radar to the base's tanker fire
// engine and to the persons about it; over every pixel of their outlines
// where the controller's pick (the one a click selects with) finds the
// unit, the command bar's pick (the one an order is aimed with) finds the
// same unit. A unit's physics body is a box about its model's bounds, taller
// than the triangles the view ray meets (the engine's hose reel stands above
// its tank), and must not count as ground in front of it.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "TutorialByInput.h"
#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "gui/hud/QorActions.h"
#include "platform/kit/KitCamera.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(FreeplayPickEndToEnd, TheCommandBarAimsAtTheUnitAClickSelects)
{
    std::string errors;
    EXPECT_EQ(apptest::RunPictureChild("FreeplayPickChild.*", kWidth, kHeight, errors,
                                       std::chrono::seconds(600), {{"VX_KIT_FRAME_MS", apptest::kFrameMs}}),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

using apptest::TutorialByInput;

// the map's own tanker, which stands in the base from the start
constexpr int32_t kBaseTankerId = 720;

struct Agreement
{
    int controller = 0;
    int both = 0;
    // pixels where another unit stands in front of the one compared
    int hidden = 0;
};

// The point lies nearer the view than the unit's box: whatever it belongs
// to stands in front of the unit.
bool InFront(const kit::Vector& point, const EGenericObject& unit)
{
    const kit::Vector eye = kit::GetMainCamera().GetPosition();
    const kit::Vector low = unit.GetBoxMin();
    const kit::Vector high = unit.GetBoxMax();
    const kit::Vector at = unit.GetPosition();
    const bool local =
        !(at.x < low.x - 1.0f || at.x > high.x + 1.0f || at.y < low.y - 1.0f || at.y > high.y + 1.0f);
    const kit::Vector centre = local ? (low + high) * 0.5f : at + (low + high) * 0.5f;
    const kit::Vector half = (high - low) * 0.5f;
    const float reach = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    const kit::Vector toPoint = point - eye;
    const kit::Vector toUnit = centre - eye;
    return toPoint.Length() < toUnit.Length() - reach;
}

class FreeplayPickChild : public apptest::FreeplayFromTheMenu<apptest::SteppedChildTest>
{
protected:
    // Over a grid of pixels covering the object's box on the screen: where
    // the controller's pick finds the object, and where the bar's does too.
    static Agreement Compare(EGenericObject* object)
    {
        Agreement agreement;
        QOR::Game* game = QOR::Game::GetInstance();
        kit::Vector low = object->GetBoxMin();
        kit::Vector high = object->GetBoxMax();
        const kit::Vector at = object->GetPosition();
        if (at.x < low.x - 1.0f || at.x > high.x + 1.0f || at.y < low.y - 1.0f || at.y > high.y + 1.0f)
        {
            low = low + at;
            high = high + at;
        }
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (int corner = 0; corner < 8; ++corner)
        {
            const kit::Vector point((corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                                    (corner & 4) != 0 ? high.z : low.z);
            float x = 0.0f, y = 0.0f;
            if (!TutorialByInput::Project(point, x, y))
                return agreement;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        const float step = std::max(1.0f, std::min(right - left, bottom - top) / 24.0f);
        for (float y = std::round(top); y <= bottom; y += step)
            for (float x = std::round(left); x <= right; x += step)
            {
                if (x < 20.0f || x > kWidth - 20.0f || y < 20.0f || y > kHeight - 20.0f ||
                    TutorialByInput::OnHud(x, y) || game->PickObjectAt(x, y) != object)
                    continue;
                ++agreement.controller;
                EGenericObject* picked = nullptr;
                int32_t child = 0;
                kit::Vector where;
                CQorActions::Pick(x, y, &picked, &child, &where);
                if (picked == object)
                    ++agreement.both;
                else if (picked != nullptr && InFront(where, *object))
                {
                    // another unit stands in front of this one there: the
                    // controller's pick holds the unit by its outline
                    // through it, the bar's meets the one in front
                    --agreement.controller;
                    ++agreement.hidden;
                }
            }
        return agreement;
    }

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           { return PlayFrame(feed); },
                                                           kWidth, kHeight, kFramesPerSecond}};
};

} // namespace

TEST_F(FreeplayPickChild, BothPicksFindTheSameUnit)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    BeginSteps();
    Mouse().Reset();
    Keys().Reset();
    EScene& scene = *EScene::GetInstance();
    EGenericObject* tanker = scene.GetVehicle(kBaseTankerId);
    ASSERT_NE(tanker, nullptr);
    ASSERT_TRUE(mPlay.CentreByRadar(tanker)) << TutorialByInput::NotInView(tanker);
    (void)mPlay.PlayUntil([] { return false; }, 5);

    // the tanker and the persons shown about it
    std::vector<EGenericObject*> units{tanker};
    const EScene::ActorMap& actors = scene.GetActors();
    for (const auto* node = actors.First(); node != nullptr && units.size() < 6; node = actors.Next(node))
    {
        EPerson* person = EActor::AsPerson(node->mValue);
        if (person == nullptr || person->IsHidden() || person->GetEntity() == nullptr)
            continue;
        const kit::Vector d = person->GetPosition() - tanker->GetPosition();
        if (std::hypot(d.x, d.y) < 1500.0f)
            units.push_back(person);
    }
    int checked = 0;
    for (EGenericObject* unit : units)
    {
        const Agreement agreement = Compare(unit);
        std::cerr << "unit " << unit->GetId() << ": controller " << agreement.controller << ", both "
                  << agreement.both << ", behind another " << agreement.hidden << std::endl;
        if (unit == tanker)
            ASSERT_GT(agreement.controller, 50) << "the tanker hardly shows";
        if (agreement.controller == 0)
            continue;
        ++checked;
        // the controller's pick sees through what stands in front (the
        // base's roof over the engine's rear): that share may differ
        EXPECT_GE(agreement.both * 10, agreement.controller * 8)
            << "unit " << unit->GetId() << ": the bar found it at " << agreement.both << " of the "
            << agreement.controller << " pixels where a click selects it";
    }
    EXPECT_GE(checked, 1);
}
