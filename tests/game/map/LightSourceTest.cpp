// Light sources: lit or dark by type, switches, visibility and the clock,
// flashing, engine lights by lighting detail, switching, and the records of
// light and definition.

#include "../SceneTestFixture.h"
#include "game/map/ELightSource.h"
#include "game/map/ESunLight.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/PrototypeLight.h"
#include "game/scene/SceneAppHooks.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitLight.h"
#include "render/CoreTime.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace
{

class FixedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return mTime; }
    float GetFrameDelta() const override { return 0.0f; }
    double mTime = 0.0;
};

class LightSourceTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetCoreTimeSource(&mTime);
    }
    void TearDown() override
    {
        SetCoreTimeSource(nullptr);
        GetSceneAppHooks().lightingDetail = nullptr;
        SceneTest::TearDown();
    }

    static PrototypeLight Definition(int32_t type, int32_t visibility)
    {
        PrototypeLight d;
        d.mLightType = type;
        d.mLightVisibility = visibility;
        return d;
    }

    static void UseLightingDetail(int32_t detail)
    {
        GetSceneAppHooks().lightingDetail = [detail] { return detail; };
    }

    // Whether the light is lit after one update at the clock.
    bool OnAt(ELightSource& light, int32_t hours, int32_t minutes, int32_t seconds)
    {
        mScene->SetTimeOfDay(hours, minutes, seconds);
        light.Update();
        return light.IsOn();
    }

    std::string Save(const ELightSource& light, const std::string& name = "light.vsg")
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf(name).GetText(), nullptr, 0, 1));
            EXPECT_TRUE(light.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / name);
    }
    bool Load(ELightSource& light, const std::string& bytes)
    {
        mDir.Write("light-in.vsg", bytes);
        EArchive archive;
        EXPECT_TRUE(archive.Open(PathOf("light-in.vsg").GetText(), nullptr, nullptr, 0, false));
        return light.SerializeFrom(&archive);
    }

    FixedCoreTime mTime;
};

TEST_F(LightSourceTest, BothBoundaryTimesAreNight)
{
    ELightSource light(nullptr, Definition(0, 1));
    light.SetMorningTime(7, 15, 0);
    light.SetEveningTime(19, 40, 0);
    const struct
    {
        int32_t h, m, s;
        bool on;
    } kCases[] = {
        {7, 15, 0, true},  {7, 15, 1, false}, {19, 39, 59, false},
        {19, 40, 0, true}, {3, 0, 0, true},   {12, 0, 0, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(OnAt(light, c.h, c.m, c.s), c.on) << c.h << ":" << c.m << ":" << c.s;
}

TEST_F(LightSourceTest, LightTypesFollowTheirSwitchesPhasesAndTheNight)
{
    const struct
    {
        const char* what;
        int32_t type;
        std::function<void(ELightSource&)> set;
        int32_t hour;
        bool on;
    } kCases[] = {
        {"always", 0, [](ELightSource&) {}, 12, true},
        {"brake set", 1, [](ELightSource& l) { l.SetTypeSwitch(1, true); }, 12, true},
        {"brake clear", 1, [](ELightSource&) {}, 22, false},
        {"blue set", 2, [](ELightSource& l) { l.SetTypeSwitch(2, true); }, 12, true},
        {"blue clear", 2, [](ELightSource&) {}, 12, false},
        {"headlight at noon", 3, [](ELightSource&) {}, 12, false},
        {"headlight at night", 3, [](ELightSource&) {}, 22, true},
        {"headlight switched off", 3, [](ELightSource& l) { l.SetTypeSwitch(3, false); }, 22, false},
        {"special set", 4, [](ELightSource& l) { l.SetTypeSwitch(4, true); }, 12, true},
        {"special clear", 4, [](ELightSource&) {}, 22, false},
        {"green, phase 1", 5, [](ELightSource& l) { l.SetLamp(1); }, 12, true},
        {"green, phase 0", 5, [](ELightSource&) {}, 12, false},
        {"yellow, phase 2", 6, [](ELightSource& l) { l.SetLamp(2); }, 12, true},
        {"yellow, phase 3", 6, [](ELightSource& l) { l.SetLamp(3); }, 12, false},
        {"red, phase 3", 7, [](ELightSource& l) { l.SetLamp(3); }, 12, true},
        {"red, phase 0", 7, [](ELightSource&) {}, 22, false},
        {"left, blinker 1", 8, [](ELightSource& l) { l.SetBlinkValue(1); }, 12, true},
        {"left, blinker 2", 8, [](ELightSource& l) { l.SetBlinkValue(2); }, 12, false},
        {"left, blinker 3", 8, [](ELightSource& l) { l.SetBlinkValue(3); }, 12, true},
        {"right, blinker 2", 9, [](ELightSource& l) { l.SetBlinkValue(2); }, 12, true},
        {"right, blinker 3", 9, [](ELightSource& l) { l.SetBlinkValue(3); }, 12, true},
        {"right, blinker 0", 9, [](ELightSource&) {}, 12, false},
        {"unknown type", 10, [](ELightSource&) {}, 22, false},
    };
    for (const auto& c : kCases)
    {
        ELightSource light(nullptr, Definition(c.type, 0));
        c.set(light);
        EXPECT_EQ(OnAt(light, c.hour, 0, 0), c.on) << c.what;
    }

    // a lit light follows its switch at the next update
    ELightSource brake(nullptr, Definition(1, 0));
    brake.SetTypeSwitch(1, true);
    EXPECT_TRUE(OnAt(brake, 12, 0, 0));
    brake.SetTypeSwitch(1, false);
    EXPECT_FALSE(OnAt(brake, 12, 0, 0));
}

TEST_F(LightSourceTest, ARandomNightLightSwitchesWhenItsTimerRunsOut)
{
    BLSRand(77);
    const float first = static_cast<float>(BLRand() % 100 + 60);
    const float second = static_cast<float>(BLRand() % 100 + 60);
    BLSRand(77);
    ELightSource light(nullptr, Definition(0, 2));
    EXPECT_FLOAT_EQ(light.GetFlickerTimer(), first);

    // by day it stays dark and the timer stands
    EXPECT_FALSE(OnAt(light, 12, 0, 0));
    EXPECT_FLOAT_EQ(light.GetFlickerTimer(), first);

    // at night the timer runs down by one tick per update, without a game
    // 1 / k7_tickspersecond
    mScene->SetTimeOfDay(23, 0, 0);
    const float tick = 1.0f / static_cast<float>(k7_tickspersecond.GetInt());
    light.Update();
    EXPECT_FALSE(light.IsOn());
    EXPECT_NEAR(light.GetFlickerTimer(), first - tick, 1e-3f);
    int32_t updates = 1;
    while (!light.IsOn() && updates < 100000)
    {
        light.Update();
        ++updates;
    }
    // it switched once the timer fell below 0, and drew the next time
    ASSERT_TRUE(light.IsOn());
    EXPECT_NEAR(static_cast<float>(updates), first / tick + 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(light.GetFlickerTimer(), second);
}

TEST_F(LightSourceTest, FlashingScalesTheIntensityAndACapDarkensTheLowHalf)
{
    // frequency 1: c = 0.5 + 0.5 sin(pi (time + phase))
    const struct
    {
        const char* what;
        float frequency;
        bool cap;
        float phase;
        double time;
        bool on;
        int32_t intensity;
    } kCases[] = {
        {"steady at 0.001", 0.001f, false, 0.0f, 1.5, true, 255},
        {"crest", 1.0f, false, 0.0f, 0.5, true, 255},
        {"trough", 1.0f, false, 0.0f, 1.5, true, 0},
        {"phase moves the crest", 1.0f, false, 1.0f, 0.5, true, 0},
        {"capped: middle still lit", 1.0f, true, 0.0f, 0.0, true, 127},
        {"capped: rising half", 1.0f, true, 0.0f, 0.25, true, 217},
        {"capped: falling half dark", 1.0f, true, 0.0f, 1.5, false, 0},
        {"capped: late falling half dark", 1.0f, true, 0.0f, 1.9, false, 0},
    };
    for (const auto& c : kCases)
    {
        PrototypeLight d = Definition(0, 0);
        d.mFlashFrequency = c.frequency;
        d.mCapIntensity = c.cap;
        d.mIntensityLimit = 0.5f;
        ELightSource light(nullptr, d);
        light.SetFlashPhase(c.phase);
        mTime.mTime = c.time;
        light.Update();
        EXPECT_EQ(light.IsOn(), c.on) << c.what;
        if (c.on)
        {
            EXPECT_EQ(light.GetIntensity(), c.intensity) << c.what;
        }
    }
}

TEST_F(LightSourceTest, EngineLightsDependOnTheLightingDetail)
{
    const struct
    {
        int32_t detail;
        bool blue;
        bool standard;
    } kCases[] = {{1, false, false}, {2, false, false}, {3, true, false}, {4, true, false}, {5, true, true}};
    for (const auto& c : kCases)
    {
        UseLightingDetail(c.detail);
        for (int32_t type : {0, 2})
        {
            PrototypeLight d = Definition(type, 0);
            d.mVisionLight = true;
            ELightSource light(nullptr, d);
            EXPECT_EQ(light.GetEngineLight() != nullptr, type == 2 ? c.blue : c.standard)
                << "detail " << c.detail << ", type " << type;
        }
    }

    // none without the flag or with an intensity of 1
    UseLightingDetail(5);
    PrototypeLight weak = Definition(0, 0);
    weak.mVisionLight = true;
    weak.mVisionLightIntensity = 1.0f;
    EXPECT_EQ(ELightSource(nullptr, weak).GetEngineLight(), nullptr);
    EXPECT_EQ(ELightSource(nullptr, Definition(0, 0)).GetEngineLight(), nullptr);
}

TEST_F(LightSourceTest, AnEngineLightStartsDarkLikeItsLampAndTakesItsColour)
{
    UseLightingDetail(5);
    PrototypeLight d = Definition(0, 0);
    d.mVisionLight = true;
    d.mVisionLightIntensity = 900.0f;
    d.mVisionLightZOffset = 50.0f;
    d.mOffset = kit::Vector(10.0f, 0.0f, 0.0f);
    d.mColor = 0xFF80FF40u;
    d.mBrightLight = true;
    ELightSource light(nullptr, d);
    const kit::LightSource* engine = light.GetEngineLight();
    ASSERT_NE(engine, nullptr);
    // the lamp is not lit before its first update: neither is the point light
    EXPECT_FALSE(light.IsOn());
    EXPECT_FALSE(engine->IsEnabled());
    EXPECT_FLOAT_EQ(engine->GetRadius(), 900.0f);
    EXPECT_FALSE(engine->HasCorona());
    EXPECT_FALSE(engine->CastsShadows());
    EXPECT_EQ(engine->GetAttenuationTexture(), "atten/smooth.dds");

    // placed at the turned offset, raised by the height
    light.SetPosition(kit::Vector(100.0f, 200.0f, 0.0f));
    light.SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    const kit::Vector expected = kit::Vector(100.0f, 200.0f, 50.0f) + light.GetRotation() * d.mOffset;
    EXPECT_TRUE(engine->GetPosition().IsNear(expected, 1e-3f));

    light.Update();
    EXPECT_TRUE(engine->IsEnabled());
    const int32_t k = mScene->GetSun()->GetDayLightFactor() * 255 / 255;
    const uint32_t red = 0x80 * k / 255;
    const uint32_t green = 0xFF * k / 255;
    const uint32_t blue = 0x40 * k / 255;
    EXPECT_EQ(light.GetEngineColor(), 0xFF000000u + red * 65536u + green * 256u + blue);
    EXPECT_EQ(engine->GetColor(), red | green << 8 | blue << 16 | 0xFF000000u);
}

TEST_F(LightSourceTest, DisablingDarkensAtOnceAndEnablingDecidesAtOnce)
{
    UseLightingDetail(5);
    PrototypeLight d = Definition(0, 1);
    d.mVisionLight = true;
    ELightSource light(nullptr, d);
    EXPECT_TRUE(OnAt(light, 23, 0, 0));
    ASSERT_NE(light.GetEngineLight(), nullptr);
    EXPECT_TRUE(light.GetEngineLight()->IsEnabled());

    light.SetEnabled(false);
    EXPECT_FALSE(light.IsEnabled());
    EXPECT_FALSE(light.IsOn());
    EXPECT_FALSE(light.GetEngineLight()->IsEnabled());
    // a disabled light ignores its updates
    light.Update();
    EXPECT_FALSE(light.IsOn());

    light.SetEnabled(true);
    EXPECT_TRUE(light.IsOn());
    EXPECT_TRUE(light.GetEngineLight()->IsEnabled());

    // by day enabling leaves it dark
    light.SetEnabled(false);
    mScene->SetTimeOfDay(12, 0, 0);
    light.SetEnabled(true);
    EXPECT_FALSE(light.IsOn());
}

TEST_F(LightSourceTest, TheRecordRoundTripsWithAndWithoutADefinition)
{
    PrototypeLight d = Definition(3, 1);
    d.mId = 9;
    d.mFlashFrequency = 2.5f;
    d.mColor = 0x11223344u;
    d.mOffset = kit::Vector(1.0f, 2.0f, 3.0f);
    d.mLightMap = BLString("glow.tga");
    d.mPolygon = true;
    d.mDarkLight = true;
    for (int32_t k = 0; k < 2; ++k)
    {
        auto polygon = std::make_unique<PrototypeLitPolygon>();
        polygon->mPoints = {kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(10.0f, 0.0f, 0.0f),
                            kit::Vector(10.0f, 0.0f, 10.0f + k)};
        polygon->mColor = 0xFF00FF00u + static_cast<uint32_t>(k);
        polygon->mTextured = k == 1;
        polygon->mTexture = BLString("window.tga");
        d.mLitPolygons.push_back(std::move(polygon));
    }
    d.mVisionLightIntensity = 700.0f;
    d.mBurnStatus = 4;
    ELightSource light(nullptr, d);
    light.SetTypeSwitch(3, false);
    light.SetTypeSwitch(4, true);
    light.SetLamp(2);
    light.SetBlinkValue(3);
    light.SetMorningTime(7, 31, 0);
    light.SetEveningTime(19, 5, 0);
    light.SetFlashPhase(0.25f);
    light.SetGlowOffset(kit::Vector(0.0f, 0.0f, 5.0f));
    light.SetOwnerFlag(true);
    light.SetPosition(kit::Vector(50.0f, 60.0f, 70.0f));
    light.SetEulerAngles(kit::Vector(90.0f, 0.0f, 0.0f));
    light.SetEnabled(false);
    const std::string bytes = Save(light);

    ELightSource back(nullptr);
    ASSERT_TRUE(Load(back, bytes));
    ASSERT_NE(back.GetDefinition(), nullptr);
    const PrototypeLight& b = *back.GetDefinition();
    EXPECT_EQ(b.mId, 9);
    EXPECT_EQ(b.mLightType, 3);
    EXPECT_FLOAT_EQ(b.mFlashFrequency, 2.5f);
    EXPECT_EQ(b.mColor, 0x11223344u);
    EXPECT_STREQ(b.mLightMap.GetText(), "glow.tga");
    ASSERT_EQ(b.mLitPolygons.size(), 2u);
    EXPECT_FLOAT_EQ(b.mLitPolygons[1]->mPoints[2].z, 11.0f);
    EXPECT_TRUE(b.mLitPolygons[1]->mTextured);
    EXPECT_TRUE(b.mDarkLight);
    // not stored: defaults
    EXPECT_FLOAT_EQ(b.mVisionLightIntensity, 1200.0f);
    EXPECT_EQ(b.mBurnStatus, 3);
    EXPECT_EQ(b.mPolygonRevision, 0);

    EXPECT_FALSE(back.IsEnabled());
    EXPECT_FALSE(back.GetTypeSwitch(3));
    EXPECT_TRUE(back.GetTypeSwitch(4));
    EXPECT_EQ(back.GetLamp(), 2);
    EXPECT_EQ(back.GetBlinkValue(), 3);
    EXPECT_EQ(back.GetMorningTime(), (std::array<int32_t, 3>{7, 31, 0}));
    EXPECT_EQ(back.GetEveningTime(), (std::array<int32_t, 3>{19, 5, 0}));
    EXPECT_FLOAT_EQ(back.GetFlashPhase(), 0.25f);
    EXPECT_TRUE(back.GetOwnerFlag());
    EXPECT_TRUE(back.GetPosition().IsNear(kit::Vector(50.0f, 60.0f, 70.0f), 1e-4f));
    EXPECT_TRUE(back.GetRotation().IsNear(light.GetRotation(), 1e-5f));
    EXPECT_TRUE(back.GetCoronaOffset().IsNear(light.GetCoronaOffset(), 1e-4f));
    EXPECT_STREQ(back.GetLightmapPath().GetText(), "Lightmaps/glow.tga");
    EXPECT_STREQ(back.GetCoronaPath().GetText(), "Coronas/corona0.tga");
    ASSERT_EQ(back.GetPolygonTextures().size(), 2u);
    EXPECT_STREQ(back.GetPolygonTextures()[0].GetText(), "Lightmaps/window.tga");
    // the read light writes the same record, apart from the engine radius
    // (the 4 bytes before the owner's identifier), which follows the
    // definition read: its default
    std::string again = Save(back, "back.vsg");
    ASSERT_EQ(again.size(), bytes.size());
    float radius = 0.0f;
    std::memcpy(&radius, again.data() + again.size() - 8, 4);
    EXPECT_FLOAT_EQ(radius, 1200.0f);
    again.replace(again.size() - 8, 4, bytes.substr(bytes.size() - 8, 4));
    EXPECT_EQ(again, bytes);

    // without a definition: a record of the light alone, read back empty
    ELightSource empty(nullptr);
    empty.SetLamp(3);
    const std::string plain = Save(empty, "plain.vsg");
    ELightSource filled(nullptr, d);
    ASSERT_TRUE(Load(filled, plain));
    EXPECT_EQ(filled.GetDefinition(), nullptr);
    EXPECT_EQ(filled.GetLamp(), 3);
    EXPECT_EQ(Save(filled, "plain-back.vsg"), plain);
}

TEST_F(LightSourceTest, DamagedCountsAreRefusedAndLeaveTheLightAsItWas)
{
    PrototypeLight d = Definition(0, 0);
    d.mPolygon = true;
    auto polygon = std::make_unique<PrototypeLitPolygon>();
    polygon->mPoints = {kit::Vector(1.0f, 2.0f, 3.0f), kit::Vector(4.0f, 5.0f, 6.0f),
                        kit::Vector(7.0f, 8.0f, 9.0f)};
    polygon->mColor = 0xABCDEF01u;
    d.mLitPolygons.push_back(std::move(polygon));
    ELightSource light(nullptr, d);
    const std::string bytes = Save(light);

    auto intBytes = [](uint32_t v)
    {
        std::string out(4, '\0');
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<char>(v >> (8 * k));
        return out;
    };
    auto floatBytes = [&](float f)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        return intBytes(bits);
    };
    // the polygon count 1 and point count 3 stand right before the first
    // point; the bounds count 1 right before the first bound
    const size_t points = bytes.find(floatBytes(1.0f) + floatBytes(2.0f) + floatBytes(3.0f));
    ASSERT_NE(points, std::string::npos);
    ASSERT_EQ(bytes.substr(points - 8, 8), intBytes(1) + intBytes(3));

    const struct
    {
        const char* what;
        size_t at;
    } kCases[] = {{"lit polygons", points - 8}, {"points", points - 4}};
    for (const auto& c : kCases)
    {
        for (uint32_t count : {0x40000000u, 0xFFFFFFFFu, 5000u})
        {
            std::string damaged = bytes;
            damaged.replace(c.at, 4, intBytes(count));
            ELightSource back(nullptr);
            back.SetLamp(2);
            EXPECT_FALSE(Load(back, damaged)) << c.what << " " << count;
            EXPECT_EQ(back.GetDefinition(), nullptr) << c.what;
            EXPECT_EQ(back.GetLamp(), 2) << c.what;
        }
    }
    // the polygon bounds of an empty light: none; after the count follow
    // the phase, two vectors, the glow offset, the blinker, the owner flag,
    // the colour, four floats and the owner
    ELightSource empty(nullptr);
    const std::string plain = Save(empty, "plain.vsg");
    const size_t boundsAt = plain.size() - (4 + 4 + 24 + 12 + 4 + 1 + 4 + 16 + 4);
    ASSERT_EQ(plain.substr(boundsAt, 4), intBytes(0));
    std::string damaged = plain;
    damaged.replace(boundsAt, 4, intBytes(0x10000000));
    ELightSource back(nullptr);
    EXPECT_FALSE(Load(back, damaged));
    EXPECT_TRUE(back.GetPolygonBounds().empty());
    // and a record cut short anywhere
    for (size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 1})
    {
        ELightSource shortened(nullptr);
        EXPECT_FALSE(Load(shortened, bytes.substr(0, cut))) << cut;
        EXPECT_EQ(shortened.GetDefinition(), nullptr);
    }
}

// The committed sample record, made by the writer here. To regenerate it
// after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='LightSource*Sample*'
TEST_F(LightSourceTest, TheCommittedSampleRecordLoadsAndWritesItselfBack)
{
    const std::filesystem::path committed = vxtest::SourceDir() / "data/saverecords/light-source.bin";
    if (vxtest::RegeneratingSamples())
    {
        PrototypeLight d = Definition(2, 0);
        d.mId = 4;
        d.mFlashFrequency = 3.0f;
        d.mColor = 0xFF2040FFu;
        d.mPolygon = true;
        auto polygon = std::make_unique<PrototypeLitPolygon>();
        polygon->mPoints = {kit::Vector(-20.0f, 0.0f, 0.0f), kit::Vector(20.0f, 0.0f, 0.0f),
                            kit::Vector(20.0f, 0.0f, 30.0f), kit::Vector(-20.0f, 0.0f, 30.0f)};
        polygon->mTextured = true;
        d.mLitPolygons.push_back(std::move(polygon));
        ELightSource light(nullptr, d);
        light.SetTypeSwitch(2, true);
        light.SetMorningTime(7, 12, 0);
        light.SetEveningTime(19, 48, 0);
        light.SetPosition(kit::Vector(640.0f, 320.0f, 150.0f));
        light.SetEulerAngles(kit::Vector(45.0f, 0.0f, 0.0f));
        light.Update();
        const std::string bytes = Save(light);
        vxtest::WriteCommittedSample(committed, bytes);
    }
    const std::string bytes = vxtest::ReadFileBytes(committed);
    ASSERT_FALSE(bytes.empty());
    ELightSource back(nullptr);
    ASSERT_TRUE(Load(back, bytes));
    ASSERT_NE(back.GetDefinition(), nullptr);
    EXPECT_EQ(back.GetLightId(), 4);
    EXPECT_EQ(back.GetLightType(), 2);
    EXPECT_TRUE(back.GetTypeSwitch(2));
    EXPECT_TRUE(back.IsOn());
    EXPECT_EQ(back.GetPolygonBounds().size(), 1u);
    EXPECT_EQ(Save(back, "back.vsg"), bytes);
}

TEST_F(LightSourceTest, RefreshFollowsEditsOfTheDefinitionInTheEditor)
{
    EnterEditor();
    PrototypeLight d = Definition(0, 0);
    d.mPolygon = true;
    auto polygon = std::make_unique<PrototypeLitPolygon>();
    polygon->mPoints = {kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(10.0f, 0.0f, 0.0f),
                        kit::Vector(0.0f, 10.0f, 0.0f)};
    polygon->mTexture = BLString("Rectangle2.tga");
    d.mLitPolygons.push_back(std::move(polygon));
    ELightSource light(nullptr, d);
    EIconRenderer* renderer = mScene->GetIconRenderer();
    ASSERT_NE(renderer, nullptr);
    // registration: the window effect for the rectangle texture
    const EIconRenderer::Group* window = renderer->FindGroup(BLString("Lightmaps/Rectangle2.tga"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->items.size(), 1u);
    EXPECT_EQ(window->kinds[0], ELightSource::kKindLitPolygon);
    EXPECT_NE(renderer->FindGroup(BLString("Coronas/corona0.tga")), nullptr);
    EXPECT_NE(renderer->FindGroup(BLString("Lightmaps/lightmap0_nos3tc.tga")), nullptr);

    // the same names in other case: nothing changes
    light.EditDefinition()->mLightMap = BLString("LIGHTMAP0_NOS3TC.TGA");
    light.Update();
    EXPECT_STREQ(light.GetLightmapPath().GetText(), "Lightmaps/lightmap0_nos3tc.tga");

    // a new glow texture moves the glow's registration
    light.EditDefinition()->mLightMap = BLString("other.tga");
    light.Update();
    EXPECT_STREQ(light.GetLightmapPath().GetText(), "lightmaps/other.tga");
    EXPECT_TRUE(renderer->FindGroup(BLString("Lightmaps/lightmap0_nos3tc.tga"))->items.empty());
    EXPECT_EQ(renderer->FindGroup(BLString("lightmaps/other.tga"))->items.size(), 1u);

    // new polygons: registered again, every one as "fakelight"
    light.EditDefinition()->mPolygonRevision = 1;
    light.Update();
    ASSERT_EQ(light.GetPolygonTextures().size(), 1u);
    EXPECT_STREQ(light.GetPolygonTextures()[0].GetText(), "lightmaps/Rectangle2.tga");
    EXPECT_EQ(window->items.size(), 1u);
    EXPECT_EQ(light.GetPolygonBounds().size(), 1u);

    // the editor's preview forces the lamp
    light.SetEditorOverride(1);
    light.Update();
    EXPECT_FALSE(light.IsOn());
    light.SetEditorOverride(2);
    light.EditDefinition()->mLightType = 1;
    light.Update();
    EXPECT_TRUE(light.IsOn());
}

} // namespace
