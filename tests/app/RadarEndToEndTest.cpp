// The radar in the real program on the off-screen OpenGL backend, measured
// in a screenshot: the sample map's picture fills the radar's map with its
// pixels where the picture has them, the squad car's blip shows in its
// style's colour at the car's projected place, and the camera's view marker
// lightens the map around the camera's ground point and nowhere else; the
// navigator's group buttons show over its panel. The child is this test program in a program folder of its
// own, as the other off-screen runs start theirs; without a usable EGL driver the test is skipped.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "ProgramTestHome.h"
#include "ScreenRect.h"
#include "app/GameApp.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/CommandManager.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorRadar.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFolders.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"
#include "ui/UIElement.h"
#include "ui/UIRenderState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using apptest::kHeight;
using apptest::kWidth;
constexpr int32_t kMapSquadCar = 4201;

} // namespace

// ---- The parent's half.

TEST(RadarEndToEnd, TheRadarShowsTheMapPictureTheSquadCarAndTheViewAndTheNavigatorItsButtons)
{
    apptest::ProgramHome home;
    const fs::path program = home.dir.Path() / "program";
    std::string why;
    const fs::path binary = apptest::CopyProgramWithSelf(program, why);
    ASSERT_FALSE(binary.empty()) << why;
    std::map<std::string, std::string> env = apptest::ChildRunEnv(home, "offscreen", kWidth, kHeight, "");
    env.insert({apptest::kChildVariable, "1"});
    const int status = apptest::WaitExit(apptest::SpawnProgram(
        binary.string(), env, {"--gtest_filter=RadarChild.MeasuresTheRadarAndTheNavigator"}, home.Errors()));
    const std::string errors = vxtest::ReadFileBytes(home.Errors());
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    EXPECT_EQ(status, 0) << errors;
}

// ---- The child's half.

namespace
{

using Shot = apptest::Picture;

// An uncompressed 32-bit DDS picture (BGRA, top-down rows) as RGB; false
// for anything else.
bool DecodeDds(const std::string& bytes, Shot& out)
{
    auto le = [&bytes](size_t at)
    {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + k])) << (8 * k);
        return value;
    };
    if (bytes.size() < 128 || bytes.compare(0, 4, "DDS ") != 0 || le(88) != 32)
        return false;
    out.height = static_cast<int>(le(12));
    out.width = static_cast<int>(le(16));
    if (bytes.size() < 128 + static_cast<size_t>(out.width) * out.height * 4)
        return false;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (size_t i = 0; i < static_cast<size_t>(out.width) * out.height; ++i)
        for (int c = 0; c < 3; ++c)
            out.rgb[i * 3 + c] = static_cast<uint8_t>(bytes[128 + i * 4 + 2 - c]);
    return true;
}

bool Near(const uint8_t* p, const uint8_t* q, int within)
{
    return std::abs(p[0] - q[0]) <= within && std::abs(p[1] - q[1]) <= within &&
           std::abs(p[2] - q[2]) <= within;
}

bool Near(const uint8_t* p, int r, int g, int b, int within)
{
    const uint8_t q[3] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    return Near(p, q, within);
}

// The view marker is white at part opacity: over the map's green and grey
// it gives pixels brighter than either in every channel.
bool Lightened(const uint8_t* p)
{
    return std::min({p[0], p[1], p[2]}) >= 120;
}

class RadarChild : public apptest::ChildGameTest
{
};

// The screenshot of the last shown frame, as the renderer writes it.
bool TakeShot(const std::string& name, Shot& shot)
{
    return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
}

} // namespace

TEST_F(RadarChild, MeasuresTheRadarAndTheNavigator)
{
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission ordersample"));
    ASSERT_TRUE(FramesUntil([] { return EScene::GetInstance()->GetVehicle(kMapSquadCar) != nullptr; }));
    CQorRadar* radar = CQorRadar::GetInstance();
    ASSERT_NE(radar, nullptr);
    const EVehicle* car = EScene::GetInstance()->GetVehicle(kMapSquadCar);
    const int32_t style = CQorRadar::StyleOf(*car);
    ASSERT_EQ(style, CQorRadar::kPoliceVehicle);
    // the mission's HUD set-up opens the radar; the car's blip comes with
    // the first refresh
    ASSERT_TRUE(FramesUntil(
        [radar, style]
        {
            if (!radar->IsOpen() || radar->IsSliding())
                return false;
            for (const CQorRadar::Blip& blip : radar->GetBlips())
                if (blip.style == style)
                    return true;
            return false;
        }));
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 3; }));
    Shot shot;
    ASSERT_TRUE(TakeShot("radar", shot));

    UIBase* mapBase = radar->FindById(BLString("radar_map"));
    UIElement* mapElement = mapBase != nullptr ? mapBase->AsElement() : nullptr;
    ASSERT_NE(mapElement, nullptr);
    const apptest::Rect map = apptest::ScreenRect(mapElement);
    ASSERT_GT(map.width, 100.0f);
    ASSERT_GT(map.height, 100.0f);

    // where the car and the camera's ground point lie on the screen
    float u = 0.0f, v = 0.0f;
    radar->WorldToRadar(car->GetPosition().x, car->GetPosition().y, u, v);
    const float carX = map.x + u;
    const float carY = map.y + v;
    const kit::Vector focus = EScene::GetInstance()->GetCamera()->GetLookAtPoint();
    float fu = 0.0f, fv = 0.0f;
    radar->WorldToRadar(focus.x, focus.y, fu, fv);
    const float viewX = map.x + fu;
    const float viewY = map.y + fv;
    // the marker is 32 wide, turned about the camera's point
    const float viewRadius = 16.0f * std::sqrt(2.0f) + 2.0f;
    std::vector<std::pair<float, float>> blips;
    for (const CQorRadar::Blip& blip : radar->GetBlips())
        blips.emplace_back(map.x + blip.x, map.y + blip.y);
    auto nearBlip = [&blips](float x, float y)
    {
        return std::any_of(blips.begin(), blips.end(),
                           [x, y](const auto& b) { return std::hypot(b.first - x, b.second - y) < 8.0f; });
    };

    // 1. the map picture: every pixel of the picture whose neighbours share
    // its colour is on the screen at its place in the map's rectangle, and
    // the screen's road grey lies where the picture has its roads
    Shot picture;
    ASSERT_TRUE(
        DecodeDds(vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/maps/ordersample.dds"), picture));
    ASSERT_GT(picture.width, 2);
    const uint8_t roadGrey[3] = {90, 90, 90};
    auto toScreen = [&](int px, int py, float& sx, float& sy)
    {
        sx = map.x + (static_cast<float>(px) + 0.5f) * map.width / static_cast<float>(picture.width);
        sy = map.y + (static_cast<float>(py) + 0.5f) * map.height / static_cast<float>(picture.height);
    };
    auto covered = [&](float sx, float sy)
    { return std::hypot(sx - viewX, sy - viewY) < viewRadius + 3.0f || nearBlip(sx, sy); };
    int compared = 0;
    int matched = 0;
    for (int py = 1; py + 1 < picture.height; ++py)
        for (int px = 1; px + 1 < picture.width; ++px)
        {
            const uint8_t* colour = picture.At(px, py);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy)
                for (int dx = -1; dx <= 1 && uniform; ++dx)
                    uniform = Near(picture.At(px + dx, py + dy), colour, 0);
            float sx = 0.0f, sy = 0.0f;
            toScreen(px, py, sx, sy);
            if (!uniform || covered(sx, sy))
                continue;
            ++compared;
            matched += Near(shot.At(static_cast<int>(sx), static_cast<int>(sy)), colour, 8) ? 1 : 0;
        }
    EXPECT_GT(compared, picture.width * picture.height / 3);
    EXPECT_GE(matched * 100, compared * 97) << matched << " of " << compared << " picture pixels in place";
    int roadOnScreen = 0;
    int roadInPlace = 0;
    for (int y = static_cast<int>(map.y); y < static_cast<int>(map.y + map.height); ++y)
        for (int x = static_cast<int>(map.x); x < static_cast<int>(map.x + map.width); ++x)
        {
            if (!Near(shot.At(x, y), roadGrey, 8) ||
                covered(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                continue;
            ++roadOnScreen;
            // the picture's pixel under it, or one beside it (the
            // filtering blends the roads' edges)
            const int px =
                static_cast<int>((static_cast<float>(x) + 0.5f - map.x) * picture.width / map.width);
            const int py =
                static_cast<int>((static_cast<float>(y) + 0.5f - map.y) * picture.height / map.height);
            bool road = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int qx = std::clamp(px + dx, 0, picture.width - 1);
                    const int qy = std::clamp(py + dy, 0, picture.height - 1);
                    road = road || Near(picture.At(qx, qy), roadGrey, 0);
                }
            roadInPlace += road ? 1 : 0;
        }
    // the picture's roads cover about a fifth of it
    EXPECT_GT(roadOnScreen, static_cast<int>(map.width * map.height) / 8);
    EXPECT_GE(roadInPlace * 100, roadOnScreen * 97) << roadInPlace << " of " << roadOnScreen;

    // 2. the squad car's blip: the police vehicles' green, centred on the
    // car's projected place
    int greens = 0;
    float sumX = 0.0f, sumY = 0.0f;
    for (int y = static_cast<int>(carY) - 6; y <= static_cast<int>(carY) + 6; ++y)
        for (int x = static_cast<int>(carX) - 6; x <= static_cast<int>(carX) + 6; ++x)
            if (Near(shot.At(x, y), 0x20, 0xff, 0x20, 24))
            {
                ++greens;
                sumX += static_cast<float>(x) + 0.5f;
                sumY += static_cast<float>(y) + 0.5f;
            }
    const CQorRadar::BlipStyle& police = radar->GetStyle(style);
    ASSERT_GT(police.width, 2.0f);
    EXPECT_GE(greens, static_cast<int>((police.width - 1.0f) * (police.height - 1.0f)))
        << "at " << carX << ", " << carY;
    if (greens > 0)
    {
        EXPECT_NEAR(sumX / static_cast<float>(greens), carX, 1.5f);
        EXPECT_NEAR(sumY / static_cast<float>(greens), carY, 1.5f);
    }

    // 3. the view marker lightens the map around the camera's ground point
    // and nowhere else on the map
    const apptest::Rect square = apptest::ScreenRect(radar->GetSquare());
    int inside = 0;
    int outside = 0;
    for (int y = static_cast<int>(map.y); y < static_cast<int>(map.y + map.height); ++y)
        for (int x = static_cast<int>(map.x); x < static_cast<int>(map.x + map.width); ++x)
        {
            if (!Lightened(shot.At(x, y)))
                continue;
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            if (std::hypot(cx - viewX, cy - viewY) <= viewRadius)
                ++inside;
            else if (!nearBlip(cx, cy) && !(cx >= square.x && cx < square.x + square.width &&
                                            cy >= square.y && cy < square.y + square.height))
                ++outside;
        }
    UIRenderState marker;
    radar->GetViewMarker()->GetRenderState(marker);
    EXPECT_GT(inside, 150) << "view at " << viewX << ", " << viewY << ", yaw " << marker.GetRotation();
    EXPECT_LT(outside, 10);

    // 4. the navigator's group buttons lie over its panel: their picture's
    // green fills much of each button
    CQorNavigator* navigator = CQorNavigator::GetInstance();
    ASSERT_NE(navigator, nullptr);
    for (const char* id : {"btnGroup1", "btnGroup6"})
    {
        SCOPED_TRACE(id);
        UIBase* button = navigator->FindById(BLString(id));
        ASSERT_NE(button, nullptr);
        const apptest::Rect rect = apptest::ScreenRect(button->AsElement());
        ASSERT_GT(rect.width * rect.height, 100.0f);
        int green = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                green += Near(shot.At(x, y), 70, 90, 70, 8) ? 1 : 0;
        EXPECT_GT(green, static_cast<int>(rect.width * rect.height) / 2);
    }
}
