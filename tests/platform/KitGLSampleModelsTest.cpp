// The sample models drawn by the OpenGL backend off-screen, lit by a sun
// and the ambient light as a map lights them: each shows its own colours,
// its faces in different brightness, nothing magenta. With
// VX_SAMPLE_MODELS_PICTURE set to a file name the line-up of all of them is
// written there as a PNG (docs/sample-models.png is made so).
// Without a usable EGL driver the tests are skipped.

#include "KitOffscreenRenderer.h"
#include "KitTestModels.h"

#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"

#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <png.h>

using kit::Vector;

namespace
{

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;

struct Rgb
{
    int r, g, b;
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

bool Reddish(const Rgb& p)
{
    return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
}
bool Greenish(const Rgb& p)
{
    return p.g > 40 && p.g * 10 > p.r * 13 && p.g * 10 > p.b * 13;
}
bool Whitish(const Rgb& p)
{
    return std::min({p.r, p.g, p.b}) > 110 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 40;
}
bool Yellowish(const Rgb& p)
{
    return p.r > 90 && p.g > 70 && p.b * 2 < p.g && p.r < p.g * 2;
}
bool Brownish(const Rgb& p)
{
    return p.r > 40 && p.r > p.g && p.g > p.b && p.r < 3 * p.b + 40 && p.r * 10 < p.g * 25;
}
bool Bluish(const Rgb& p)
{
    return p.b > 60 && p.b > 2 * p.r && p.b * 10 > p.g * 13;
}
bool Darkish(const Rgb& p)
{
    return std::max({p.r, p.g, p.b}) > 10 && std::max({p.r, p.g, p.b}) < 70;
}
bool Magenta(const Rgb& p)
{
    return p.r > 180 && p.b > 180 && p.g < 80;
}

struct Sample
{
    const char* file;
    // the colours the model must show, by name
    std::vector<std::pair<const char*, bool (*)(const Rgb&)>> colours;
};

const Sample kSamples[] = {
    {"vehicles/fire/tlf.model", {{"red", Reddish}, {"white", Whitish}}},
    {"vehicles/dlk/truck.model", {{"red", Reddish}}},
    {"vehicles/ambulance/rtw.model", {{"white", Whitish}, {"red", Reddish}}},
    {"vehicles/police/stw.model", {{"green", Greenish}, {"white", Whitish}}},
    {"houses/house.model", {{"roof red", Reddish}, {"wall white", Whitish}}},
    {"objects/trees/tree01.MODEL", {{"leaves", Greenish}, {"bark", Brownish}}},
    {"persons/firefighter.model", {{"uniform red", Reddish}, {"helmet yellow", Yellowish}}},
    {"persons/police.model", {{"uniform green", Greenish}}},
    {"persons/doctor.model", {{"coat white", Whitish}, {"stripe red", Reddish}}},
    {"persons/engineer.model", {{"overalls blue", Bluish}, {"helmet white", Whitish}}},
    {"persons/gangster.model", {{"jacket black", Darkish}, {"cap red", Reddish}}},
};

class KitGLSampleModels : public kittest::KitFixture
{
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        backend = kittest::StartOffscreenRenderer(renderer, kWidth, kHeight);
        if (backend == nullptr)
            return vxtest::EndWithoutOffscreen(renderer.GetLastError());
        kit::GetMainRenderContext().SetSize(kWidth, kHeight);
        kit::GetMainRenderContext().SetFOV(60.0f, 0.0f);
        // a sun high in the south-west and a grey sky's ambient light
        sun = kit::LightSource::Create(kit::LightType::Directional, Vector(-0.5f, 0.7f, 1.0f), 0.0f, 1.0f);
        renderer.SetGlobalAmbientColor(0xFF505050u);
    }

    void TearDown() override
    {
        sun.reset();
        renderer.DeInitEngine();
        KitFixture::TearDown();
    }

    kit::Entity* Place(const std::string& file, const Vector& at)
    {
        files[file] = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models" / file);
        return Create(file.c_str(), at);
    }

    // Looks at the point from the distance, from the south-west and above
    // (yaw 30, 35 degrees down), draws and reads the picture back.
    void Look(const Vector& at, float distance)
    {
        const float yaw = 30.0f * 3.14159265f / 180.0f;
        const float down = 35.0f * 3.14159265f / 180.0f;
        const Vector forward(std::cos(yaw) * std::cos(down), std::sin(yaw) * std::cos(down), -std::sin(down));
        kit::GetMainCamera().SetPosition(at - forward * distance);
        kit::GetMainCamera().SetOrientation(Vector(30.0f, 35.0f, 0.0f));
        renderer.AddContext(&kit::GetMainRenderContext(), "main", 1.0f);
        renderer.RenderContexts(-1e30f, 1e30f);
        renderer.UpdateScreen();
        ASSERT_TRUE(backend->ReadBackBuffer(picture));
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
    }

    Rgb At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        return Rgb{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
    }

    void ForEachPixel(const std::function<void(const Rgb&)>& f) const
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                f(At(x, y));
    }

    vxtest::ScopedEnv frames{"VX_KIT_FRAMES", std::nullopt};
    kit::Renderer renderer;
    kit::RenderBackend* backend = nullptr;
    std::shared_ptr<kit::LightSource> sun;
    kit::Image picture;
};

} // namespace

// One model at a time, filling the view: each of its colours covers pixels
// of its own, its faces turned to and from the sun differ in brightness, and
// no pixel is magenta.
TEST_F(KitGLSampleModels, EachModelShowsItsColoursOnLitAndShadedFaces)
{
    for (const Sample& sample : kSamples)
    {
        SCOPED_TRACE(sample.file);
        kit::GetGame().Clear();
        kit::Entity* entity = Place(sample.file, Vector(0, 0, 0));
        ASSERT_NE(entity, nullptr);
        const kit::BoundingBox& box = entity->GetModel()->GetBoundingBox();
        const Vector centre = (box.min + box.max) * 0.5f;
        const float size = (box.max - box.min).Length();
        Look(centre, size * 1.3f);
        int magenta = 0;
        int drawn = 0;
        int darkest = 255;
        int brightest = 0;
        ForEachPixel(
            [&](const Rgb& p)
            {
                magenta += Magenta(p) ? 1 : 0;
                if (p.r + p.g + p.b <= 24)
                    return;
                ++drawn;
                darkest = std::min(darkest, p.Luma());
                brightest = std::max(brightest, p.Luma());
            });
        EXPECT_EQ(magenta, 0);
        EXPECT_GT(drawn, kWidth * kHeight / 40);
        // the faces towards the sun and those away from it
        EXPECT_GT(brightest - darkest, 60);
        for (const auto& colour : sample.colours)
        {
            const auto& [name, is] = colour;
            SCOPED_TRACE(name);
            int count = 0;
            ForEachPixel([&](const Rgb& p) { count += colour.second(p) ? 1 : 0; });
            EXPECT_GT(count, 20);
        }
    }
}

// A gangster is told from a civilian at a glance: dark from head to foot
// where the civilian wears green and blue.
TEST_F(KitGLSampleModels, AGangsterLooksUnlikeACivilian)
{
    struct Seen
    {
        int dark = 0, green = 0, blue = 0, drawn = 0;
    };
    const auto look = [&](const char* file)
    {
        kit::GetGame().Clear();
        Seen seen;
        kit::Entity* entity = Place(file, Vector(0, 0, 0));
        EXPECT_NE(entity, nullptr) << file;
        if (entity == nullptr)
            return seen;
        Look(Vector(0, 0, 90), 270.0f);
        ForEachPixel(
            [&](const Rgb& p)
            {
                if (p.r + p.g + p.b <= 24)
                    return;
                ++seen.drawn;
                seen.dark += Darkish(p) ? 1 : 0;
                seen.green += Greenish(p) ? 1 : 0;
                seen.blue += Bluish(p) ? 1 : 0;
            });
        return seen;
    };
    const Seen civilian = look("persons/civilian.model");
    const Seen gangster = look("persons/gangster.model");
    ASSERT_GT(civilian.drawn, 500);
    ASSERT_GT(gangster.drawn, 500);
    EXPECT_GT(civilian.green + civilian.blue, civilian.drawn / 3);
    EXPECT_LT(gangster.green + gangster.blue, gangster.drawn / 50);
    EXPECT_GT(gangster.dark, gangster.drawn / 2);
    EXPECT_LT(civilian.dark, civilian.drawn / 4);
}

// A civilian with the adults' set, walking: two frames half a stride apart
// differ in the legs (the trousers' pixels move), not in the head.
TEST_F(KitGLSampleModels, AWalkingPersonsLegsMoveBetweenFrames)
{
    files["persons/adult_anim.anim"] =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/persons/adult_anim.anim");
    const std::shared_ptr<kit::AnimSequenceSet> set =
        kit::GetAnimSequenceSetManager().LoadAnimSequenceSet("persons/adult_anim.anim");
    ASSERT_NE(set, nullptr);
    kit::Entity* person = Place("persons/civilian.model", Vector(0, 0, 0));
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(person->GetModel()->AddSequenceSet(set));
    auto config = kit::AnimConfig::CreateSkeletal(person->GetModelShared());
    ASSERT_TRUE(config);
    auto walk = std::make_shared<kit::SkeletalAnimControl>();
    walk->SetCurrentSequence(set->GetSequence("walk"));
    ASSERT_NE(walk->GetCurrentSequence(), nullptr);
    config->SetFinalResult(walk);
    person->SetAnimConfig(config);

    // a grown person, 180 tall: the view on its middle from close by
    const Vector centre(0, 0, 90);
    walk->SetCurrentSequenceTime(0.0f);
    Look(centre, 270.0f);
    const kit::Image first = picture;
    walk->SetCurrentSequenceTime(0.5f);
    Look(centre, 270.0f);

    // the rows the figure covers, and which of its pixels changed
    int top = kHeight, bottom = -1;
    std::vector<std::pair<int, int>> changed;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
            const int a = first.rgb[i] + first.rgb[i + 1] + first.rgb[i + 2];
            const int b = picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2];
            if (a > 24 || b > 24)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (std::abs(a - b) > 60)
                changed.emplace_back(x, y);
        }
    ASSERT_GT(bottom - top, kHeight / 3) << "the figure fills the view";
    EXPECT_GT(changed.size(), 200u) << "the legs moved";
    // the legs are the lower half of the figure; the head above stays
    const int waist = top + (bottom - top) / 2;
    const auto above = std::count_if(changed.begin(), changed.end(),
                                     [&](const std::pair<int, int>& p) { return p.second < waist - 10; });
    EXPECT_LT(static_cast<size_t>(above), changed.size() / 10);
}

// The adults' set in the water: a drowning or treading person is in it up
// to the chest, leant back (no more than about half of a person stands out,
// its feet deep under); one floating or swimming lies flat on the surface.
TEST_F(KitGLSampleModels, ThePersonsInTheWaterAreInItUpToTheirChests)
{
    files["persons/adult_anim.anim"] =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/persons/adult_anim.anim");
    const std::shared_ptr<kit::AnimSequenceSet> set =
        kit::GetAnimSequenceSetManager().LoadAnimSequenceSet("persons/adult_anim.anim");
    ASSERT_NE(set, nullptr);
    kit::Entity* person = Place("persons/civilian.model", Vector(0, 0, 0));
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(person->GetModel()->AddSequenceSet(set));
    auto config = kit::AnimConfig::CreateSkeletal(person->GetModelShared());
    ASSERT_TRUE(config);
    const struct
    {
        const char* sequence;
        float lowest;
        float highest;
    } poses[] = {
        {"drown1", -140.0f, 100.0f},
        {"swimidle", -140.0f, 100.0f},
        {"drown3", -20.0f, 35.0f},
        {"swim", -30.0f, 45.0f},
    };
    for (const auto& pose : poses)
    {
        SCOPED_TRACE(pose.sequence);
        auto control = std::make_shared<kit::SkeletalAnimControl>();
        control->SetCurrentSequence(set->GetSequence(pose.sequence));
        ASSERT_NE(control->GetCurrentSequence(), nullptr);
        control->SetCurrentSequenceTime(0.0f);
        config->SetFinalResult(control);
        float low = 1e9f;
        float high = -1e9f;
        for (const Vector& v : config->GetCurrentSkinnedPositions())
        {
            low = std::min(low, v.z);
            high = std::max(high, v.z);
        }
        EXPECT_GT(low, pose.lowest);
        EXPECT_LT(high, pose.highest);
        EXPECT_GT(high, 10.0f) << "something shows over the surface";
    }
}

// All of them side by side, for the eye (and the docs' picture).
TEST_F(KitGLSampleModels, TheLineUpShowsEveryKindApart)
{
    const struct
    {
        const char* file;
        Vector at;
        float scale;
    } row[] = {
        {"houses/house.model", Vector(0, 520, 0), 1.0f},
        {"objects/trees/tree01.MODEL", Vector(-120, 760, 0), 1.0f},
        {"vehicles/fire/tlf.model", Vector(0, 160, 0), 1.0f},
        {"vehicles/ambulance/rtw.model", Vector(0, -100, 0), 1.0f},
        {"vehicles/police/stw.model", Vector(0, -360, 0), 1.0f},
        {"persons/firefighter.model", Vector(-300, 120, 0), 1.0f},
        {"persons/doctor.model", Vector(-300, -20, 0), 1.0f},
        {"persons/police.model", Vector(-300, -160, 0), 1.0f},
        {"persons/civilian.model", Vector(-300, -300, 0), 1.0f},
    };
    for (const auto& r : row)
    {
        kit::Entity* entity = Place(r.file, r.at);
        ASSERT_NE(entity, nullptr) << r.file;
        entity->SetScaling(Vector(r.scale, r.scale, r.scale));
    }
    Look(Vector(-100, 150, 80), 1700.0f);
    int red = 0, green = 0, white = 0, magenta = 0;
    ForEachPixel(
        [&](const Rgb& p)
        {
            red += Reddish(p) ? 1 : 0;
            green += Greenish(p) ? 1 : 0;
            white += Whitish(p) ? 1 : 0;
            magenta += Magenta(p) ? 1 : 0;
        });
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 200);
    EXPECT_GT(white, 200);
    EXPECT_EQ(magenta, 0);
    if (const char* out = std::getenv("VX_SAMPLE_MODELS_PICTURE"))
    {
        std::vector<uint8_t> rgba;
        for (size_t i = 0; i < picture.rgb.size(); i += 3)
            rgba.insert(rgba.end(), {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2], 255});
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGBA;
        EXPECT_TRUE(png_image_write_to_file(&image, out, 0, rgba.data(), 0, nullptr));
    }
}
