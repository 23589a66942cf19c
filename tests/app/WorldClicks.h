#pragma once
// What a freeplay play-through by clicks does and reads off the screen
// besides the tutorial's picks and command-bar buttons (TutorialByInput.h):
// an order click on a unit wherever on its box the order would find it, the
// points the navigator shows, as text and as pixels in two screenshots, and
// the screenshots themselves, kept for a look when VX_FREEPLAY_SHOTS names
// a folder.

#include "ChildProgram.h"
#include "ScreenRect.h"
#include "TutorialByInput.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/QorActions.h"
#include "platform/system/SysFolders.h"
#include "ui/UIElement.h"
#include "ui/UIStaticText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace apptest
{

// A pixel off the HUD and inside the screen's margins where both the
// controller's pick (a click selects there) and the command bar's (an order
// is aimed there) find the object itself: the projections of points over
// its box, from its middle outwards. A unit's outline on the screen is wider
// than the few points over its foot that the tutorial's pick tries.
inline bool OrderPixelOf(EGenericObject* object, float width, float height, float& px, float& py)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (object == nullptr || game == nullptr || object->IsBoxEmpty())
        return false;
    // the box in the world, or about the object's place when it is kept
    // relative to it
    kit::Vector low = object->GetBoxMin();
    kit::Vector high = object->GetBoxMax();
    const kit::Vector at = object->GetPosition();
    if (at.x < low.x - 1.0f || at.x > high.x + 1.0f || at.y < low.y - 1.0f || at.y > high.y + 1.0f)
    {
        low = low + at;
        high = high + at;
    }
    constexpr float kSteps[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f};
    for (const float fz : kSteps)
        for (const float fy : kSteps)
            for (const float fx : kSteps)
            {
                const kit::Vector point(low.x + (high.x - low.x) * fx, low.y + (high.y - low.y) * fy,
                                        low.z + (high.z - low.z) * fz);
                float x = 0.0f, y = 0.0f;
                if (!TutorialByInput::Project(point, x, y))
                    continue;
                x = std::round(x);
                y = std::round(y);
                if (x < 20.0f || x > width - 20.0f || y < 20.0f || y > height - 20.0f ||
                    TutorialByInput::OnHud(x, y))
                    continue;
                EGenericObject* picked = nullptr;
                int32_t child = 0;
                kit::Vector at;
                CQorActions::Pick(x, y, &picked, &child, &at);
                if (std::getenv("VX_TUTORIAL_INPUT_TRACE") != nullptr)
                    std::fprintf(
                        stderr, "box pick %d at %.0f %.0f (%.0f %.0f %.0f): bar %d child %d controller %d\n",
                        object->GetId(), x, y, point.x, point.y, point.z,
                        picked != nullptr ? picked->GetId() : -1, child,
                        game->PickObjectAt(x, y) != nullptr ? game->PickObjectAt(x, y)->GetId() : -1);
                if (picked == object && child == 0 && game->PickObjectAt(x, y) == object)
                {
                    px = x;
                    py = y;
                    return true;
                }
            }
    return false;
}

// The order click (right) on the object where it shows; then the frames
// until `done` holds. When it does not show, the tutorial's order click,
// which says so.
inline bool OrderOnScreen(TutorialByInput& play, EGenericObject* target, float width, float height,
                          const std::function<bool()>& done, int32_t limit)
{
    float x = 0.0f, y = 0.0f;
    if (!OrderPixelOf(target, width, height, x, y))
        return play.OrderAt(target, done, limit);
    return play.ClickAt(x, y, "MouseRight", done, limit);
}

// The navigator's points text; null while it is not shown.
inline UIElement* NavigatorPointsText()
{
    UIElement* navigator = QORInterface::GetIngameDialog(QorIngame::kNavigator);
    return navigator != nullptr ? dynamic_cast<UIElement*>(navigator->FindById(BLString("points"))) : nullptr;
}

// What the navigator's points text reads; empty while it is not shown.
inline std::string NavigatorPoints()
{
    const auto* text = dynamic_cast<const UIStaticText*>(NavigatorPointsText());
    if (text == nullptr || text->GetText().GetText() == nullptr)
        return std::string();
    return std::string(text->GetText().ToNarrow().GetText());
}

// The navigator reads these points (its digits, whatever separates them).
inline bool NavigatorShowsPoints(int32_t points)
{
    std::string digits;
    for (const char c : NavigatorPoints())
        if (c >= '0' && c <= '9')
            digits += c;
    return digits == std::to_string(points);
}

// The screenshot of the last shown frame at the size; with VX_FREEPLAY_SHOTS
// naming a folder, a copy there to look at.
inline bool KeptScreenShot(const std::string& name, Picture& shot, int width, int height)
{
    if (!TakeScreenShot(name, shot, width, height))
        return false;
    if (const char* keep = std::getenv("VX_FREEPLAY_SHOTS"))
    {
        const std::filesystem::path file =
            std::filesystem::path(sys::ProgramFile()).parent_path() / (name + ".bmp");
        std::error_code error;
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    return true;
}

// Within the rectangle (pixels): how many pixels differ clearly between the
// two shots, and how many are light in the second (drawn text).
struct PixelChange
{
    int changed = 0;
    int light = 0;
};
inline PixelChange ChangeWithin(const Picture& before, const Picture& after, const Rect& rect)
{
    PixelChange change;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
        {
            if (x < 0 || y < 0 || x >= after.width || y >= after.height || x >= before.width ||
                y >= before.height)
                continue;
            const uint8_t* a = before.At(x, y);
            const uint8_t* b = after.At(x, y);
            change.changed +=
                std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
            change.light += b[0] + b[1] + b[2] > 450 ? 1 : 0;
        }
    return change;
}

} // namespace apptest
