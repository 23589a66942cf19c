// The billboards of light sources: corona, glow and lit polygons as the icon
// renderer asks for their vertices.

#include "../SceneTestFixture.h"
#include "game/map/ELightBillboard.h"
#include "game/map/ELightSource.h"
#include "game/map/ESunLight.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/PrototypeLight.h"
#include "game/scene/SceneAppHooks.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLLog.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct ReadVertex
{
    kit::Vector position;
    float u = 0.0f;
    float v = 0.0f;
    uint8_t colour[4] = {0, 0, 0, 0};
};

class FixedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return mTime; }
    float GetFrameDelta() const override { return 0.0f; }
    double mTime = 0.0;
};

class LightBillboardTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetCoreTimeSource(&mTime);
        mLogBefore = fs_logfile.GetWideText();
        BLLog::Destroy();
        fs_logfile.SetText((mDir.Path() / "run.log").string().c_str());
    }
    void TearDown() override
    {
        BLLog::Destroy();
        fs_logfile.SetWideText(mLogBefore);
        SetCoreTimeSource(nullptr);
        GetSceneAppHooks().lightingDetail = nullptr;
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3());
        SceneTest::TearDown();
    }

    static void LookAt(const kit::Vector& eye, const kit::Vector& target)
    {
        kit::GetMainCamera().SetPosition(eye);
        kit::GetMainCamera().SetRotationMatrix(kit::MatrixLookAt(eye, target));
    }

    // The vertices of one call, the answer and the triangle count.
    static std::vector<ReadVertex> Fill(ELightSource& light, int32_t kind, int32_t extra,
                                        int32_t* answer = nullptr, int32_t* triangles = nullptr)
    {
        EIconVertexWriter out(ELightSource::kVertexBytes);
        int32_t count = -1;
        const int32_t written = light.FillVertices(out, kind, extra, &count);
        if (answer != nullptr)
            *answer = written;
        if (triangles != nullptr)
            *triangles = count;
        std::vector<ReadVertex> vertices(static_cast<size_t>(out.GetCount()));
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            const uint8_t* at = out.GetData() + i * ELightSource::kVertexBytes;
            float values[5];
            std::memcpy(values, at, sizeof(values));
            vertices[i].position = kit::Vector(values[0], values[1], values[2]);
            vertices[i].u = values[3];
            vertices[i].v = values[4];
            std::memcpy(vertices[i].colour, at + 20, 4);
        }
        return vertices;
    }

    static PrototypeLight Window(bool textured, bool darkLight)
    {
        PrototypeLight d;
        d.mPolygon = true;
        d.mDarkLight = darkLight;
        auto polygon = std::make_unique<PrototypeLitPolygon>();
        polygon->mPoints = {kit::Vector(-30.0f, -30.0f, 0.0f), kit::Vector(30.0f, -30.0f, 0.0f),
                            kit::Vector(30.0f, 30.0f, 0.0f), kit::Vector(-30.0f, 30.0f, 0.0f)};
        polygon->mTextured = textured;
        polygon->mColor = 0xFF60A0F0u;
        d.mLitPolygons.push_back(std::move(polygon));
        return d;
    }

    std::string Log() const
    {
        return mDir.Exists("run.log") ? vxtest::ReadFileBytes(mDir.Path() / "run.log") : std::string();
    }

    FixedCoreTime mTime;
    BLWString mLogBefore;
};

TEST_F(LightBillboardTest, TheCoronaKeepsItsSizeOnScreen)
{
    const struct
    {
        float distance;
        float half;
    } kCases[] = {{1000.0f, 51.2f}, {2000.0f, 102.4f}};
    for (const auto& c : kCases)
    {
        PrototypeLight d;
        d.mOffset = kit::Vector(0.0f, 0.0f, 10.0f);
        ELightSource light(nullptr, d);
        light.SetPosition(kit::Vector(500.0f, 300.0f, 0.0f));
        LookAt(kit::Vector(500.0f - c.distance, 300.0f, 0.0f), light.GetPosition());
        light.Update();
        ASSERT_FLOAT_EQ(light.GetCoronaVisibility(), 1.0f);

        int32_t answer = 0;
        int32_t triangles = 0;
        const std::vector<ReadVertex> v = Fill(light, ELightSource::kKindCorona, -1, &answer, &triangles);
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ(answer, 6);
        EXPECT_EQ(triangles, 2);
        // (0, 0) and (1, 0) lie 2h apart; every corner h sqrt 2 from the centre
        EXPECT_NEAR((v[1].position - v[0].position).Length(), 2.0f * c.half, 1e-2f) << c.distance;
        const kit::Vector centre(500.0f, 300.0f, 10.0f);
        for (const ReadVertex& vertex : v)
            EXPECT_NEAR((vertex.position - centre).Length(), c.half * std::sqrt(2.0f), 1e-2f);
        // texture coordinates (0,0) (1,0) (0,1), then (1,1) (0,1) (1,0)
        const float uv[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 0}};
        for (int32_t i = 0; i < 6; ++i)
        {
            EXPECT_FLOAT_EQ(v[i].u, uv[i][0]) << i;
            EXPECT_FLOAT_EQ(v[i].v, uv[i][1]) << i;
            EXPECT_EQ(v[i].colour[3], 255);
        }
        // the sprite faces the camera: its corners lie across the view
        EXPECT_NEAR((v[1].position - v[0].position).Dot(kit::GetMainCamera().GetDirection()), 0.0f, 1e-2f);
        EXPECT_GT(light.GetCoronaRadius(), c.half);
    }
}

TEST_F(LightBillboardTest, AHiddenCoronaWritesItsSixVerticesOnOnePoint)
{
    PrototypeLight d;
    d.mOffset = kit::Vector(5.0f, 0.0f, 0.0f);
    ELightSource light(nullptr, d);
    light.SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    LookAt(kit::Vector(-900.0f, 0.0f, 0.0f), light.GetPosition());
    // no update: never judged visible
    const std::vector<ReadVertex> v = Fill(light, ELightSource::kKindCorona, -1);
    ASSERT_EQ(v.size(), 6u);
    for (const ReadVertex& vertex : v)
        EXPECT_TRUE(vertex.position.IsNear(kit::Vector(105.0f, 0.0f, 0.0f), 1e-4f));

    // a lamp that is not lit is not visible at all
    EXPECT_FALSE(light.IsVisible());
    light.Update();
    EXPECT_TRUE(light.IsVisible());
    light.SetEnabled(false);
    EXPECT_FALSE(light.IsVisible());
}

TEST_F(LightBillboardTest, AnEngineLightInPlaceOfTheGlowLeavesNoGlowToDraw)
{
    GetSceneAppHooks().lightingDetail = [] { return 5; };
    StartGame(0);
    EGenericObject owner(kActorObject, static_cast<EPrototype*>(nullptr));
    PrototypeLight d;
    d.mVisionLight = true;
    ELightSource light(&owner, d);
    EXPECT_TRUE(light.HasNoGlow());
    EXPECT_NE(light.GetEngineLight(), nullptr);
    const EIconRenderer::Group* glow = mScene->GetIconRenderer()->FindGroup(light.GetLightmapPath());
    EXPECT_TRUE(glow == nullptr || glow->items.empty());
    // the estimate keeps its value
    EXPECT_EQ(light.GetMaxVertexCount(ELightSource::kKindGlow), 6);

    int32_t answer = -1;
    EXPECT_TRUE(Fill(light, ELightSource::kKindGlow, -1, &answer).empty());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Log(), "Something wrent wrong at Lighting Rebuild\n");

    // a vehicle's lamp keeps its glow
    EGenericObject car(kActorVehicle, static_cast<EPrototype*>(nullptr));
    ELightSource headlight(&car, d);
    EXPECT_FALSE(headlight.HasNoGlow());
    EXPECT_EQ(Fill(headlight, ELightSource::kKindGlow, -1).size(), 6u);
}

TEST_F(LightBillboardTest, KindsWithoutABillboardWriteNothing)
{
    ELightSource light(nullptr, Window(false, false));
    const struct
    {
        int32_t kind;
        int32_t extra;
        bool logged;
    } kCases[] = {{0, -1, true}, {3, -1, true}, {8, 0, true}, {2, -1, false}, {2, 1, false}};
    for (const auto& c : kCases)
    {
        BLLog::Destroy();
        std::filesystem::remove(mDir.Path() / "run.log");
        int32_t answer = -1;
        int32_t triangles = -1;
        EXPECT_TRUE(Fill(light, c.kind, c.extra, &answer, &triangles).empty()) << c.kind;
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(triangles, 0);
        EXPECT_EQ(Log(), c.logged ? "Something wrent wrong at Lighting Rebuild\n" : "")
            << c.kind << " " << c.extra;
    }
}

TEST_F(LightBillboardTest, HalfIntensityScalesCoronaAlphaAndGlowColour)
{
    PrototypeLight d;
    d.mFlashFrequency = 1.0f;
    d.mBrightLight = true;
    d.mColor = 0xFF40C0FFu;
    ELightSource light(nullptr, d);
    mTime.mTime = 0.0; // c = 0.5
    light.Update();
    ASSERT_EQ(light.GetIntensity(), 127);

    for (const ReadVertex& vertex : Fill(light, ELightSource::kKindCorona, -1))
    {
        EXPECT_EQ(vertex.colour[0], 255);
        EXPECT_EQ(vertex.colour[3], 127);
    }
    const int32_t k = mScene->GetSun()->GetDayLightFactor() * 127 / 255;
    const std::vector<ReadVertex> glow = Fill(light, ELightSource::kKindGlow, -1);
    ASSERT_EQ(glow.size(), 6u);
    for (const ReadVertex& vertex : glow)
    {
        EXPECT_EQ(vertex.colour[0], 0x40 * k / 255);
        EXPECT_EQ(vertex.colour[1], 0xC0 * k / 255);
        EXPECT_EQ(vertex.colour[2], 0xFF * k / 255);
        EXPECT_EQ(vertex.colour[3], 255);
    }
    // at the noon factor 255: (value x 127) / 255
    if (mScene->GetSun()->GetDayLightFactor() == 255)
    {
        EXPECT_EQ(glow[0].colour[2], 127);
    }
}

TEST_F(LightBillboardTest, TheGlowsCornerOrderDependsOnTheBillboard)
{
    // the definition's corners P0 (-100,-100), P1 (100,-100), P2 (100,100),
    // P3 (-100,100); vertices at (0,0) (1,0) (0,1) (0,1) (1,0) (1,1)
    const kit::Vector p[4] = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
    {
        PrototypeLight d;
        d.mBillboard = false;
        ELightSource light(nullptr, d);
        light.SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
        light.SetGlowOffset(kit::Vector(0.0f, 0.0f, 5.0f));
        const std::vector<ReadVertex> v = Fill(light, ELightSource::kKindGlow, -1);
        ASSERT_EQ(v.size(), 6u);
        const int32_t corner[6] = {1, 0, 2, 2, 0, 3};
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_TRUE(v[i].position.IsNear(kit::Vector(10.0f, 20.0f, 35.0f) + p[corner[i]], 1e-3f)) << i;
        EXPECT_NEAR(light.GetGlowRadius(), (kit::Vector(100.0f, 100.0f, 5.0f)).Length(), 1e-2f);
    }
    {
        // facing the camera: stood up about the y axis, turned by the
        // billboard rotation (none before an update)
        PrototypeLight d;
        ELightSource light(nullptr, d);
        light.SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
        const std::vector<ReadVertex> v = Fill(light, ELightSource::kKindGlow, -1);
        ASSERT_EQ(v.size(), 6u);
        const int32_t corner[6] = {1, 2, 0, 0, 2, 3};
        const kit::Matrix3 upright =
            kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 1.0f, 0.0f), kit::kPi / 2.0f);
        for (int32_t i = 0; i < 6; ++i)
        {
            EXPECT_TRUE(
                v[i].position.IsNear(kit::Vector(10.0f, 20.0f, 30.0f) + upright * p[corner[i]], 1e-3f))
                << i;
            // the quad stands across the x axis
            EXPECT_NEAR(v[i].position.x, 10.0f, 1e-3f);
        }
        // after an update it turns to the camera
        LookAt(kit::Vector(10.0f, -980.0f, 30.0f), light.GetPosition());
        light.Update();
        for (const ReadVertex& vertex : Fill(light, ELightSource::kKindGlow, -1))
            EXPECT_NEAR(vertex.position.y, 20.0f, 1e-2f);
    }
}

TEST_F(LightBillboardTest, AWindowOfFourPointsWritesBothFaces)
{
    ELightSource light(nullptr, Window(false, false));
    EXPECT_EQ(light.GetMaxVertexCount(ELightSource::kKindLitPolygon), 4);
    int32_t answer = 0;
    int32_t triangles = 0;
    const std::vector<ReadVertex> v = Fill(light, ELightSource::kKindLitPolygon, 0, &answer, &triangles);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(answer, 12);
    EXPECT_EQ(triangles, 4);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(v[11 - i].position.IsNear(v[i].position, 0.0f)) << i;
        // not textured: not enlarged
        EXPECT_LE(std::fabs(v[i].position.x), 30.0f);
        EXPECT_LE(std::fabs(v[i].position.y), 30.0f);
        // the texture covers the polygon
        EXPECT_TRUE(v[i].u == 0.0f || v[i].u == 1.0f) << v[i].u;
        EXPECT_TRUE(v[i].v == 0.0f || v[i].v == 1.0f) << v[i].v;
    }
    // the two triangles of the front face cover the square: area 3600
    float area = 0.0f;
    for (size_t t = 0; t < 2; ++t)
        area += 0.5f * (v[3 * t + 1].position - v[3 * t].position)
                           .Cross(v[3 * t + 2].position - v[3 * t].position)
                           .Length();
    EXPECT_NEAR(area, 3600.0f, 1e-2f);
    ASSERT_EQ(light.GetPolygonBounds().size(), 1u);
    EXPECT_TRUE(light.GetPolygonBounds()[0][0].IsNear(kit::Vector(-30.0f, -30.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(light.GetPolygonBounds()[0][1].IsNear(kit::Vector(30.0f, 30.0f, 0.0f), 1e-3f));
    EXPECT_NEAR(light.GetPolygonRadius(), 30.0f * std::sqrt(2.0f), 1e-2f);
}

TEST_F(LightBillboardTest, TexturedWindowsGrowUnlessTheyAreDarkLights)
{
    const struct
    {
        bool textured;
        bool dark;
        float reach;
    } kCases[] = {{true, false, 40.0f}, {false, false, 30.0f}, {true, true, 30.0f}};
    for (const auto& c : kCases)
    {
        ELightSource light(nullptr, Window(c.textured, c.dark));
        light.SetPosition(kit::Vector(1000.0f, 0.0f, 0.0f));
        const std::vector<ReadVertex> v = Fill(light, ELightSource::kKindLitPolygon, 0);
        ASSERT_EQ(v.size(), 12u);
        for (const ReadVertex& vertex : v)
        {
            EXPECT_NEAR(std::fabs(vertex.position.x - 1000.0f), c.reach, 1e-3f);
            EXPECT_NEAR(std::fabs(vertex.position.y), c.reach, 1e-3f);
        }
    }

    // a dark light keeps its colour at any time and flash
    PrototypeLight d = Window(true, true);
    d.mFlashFrequency = 1.0f;
    ELightSource dark(nullptr, d);
    mScene->SetTimeOfDay(13, 0, 0);
    mTime.mTime = 0.0;
    dark.Update();
    ASSERT_EQ(dark.GetIntensity(), 127);
    for (const ReadVertex& vertex : Fill(dark, ELightSource::kKindLitPolygon, 0))
    {
        EXPECT_EQ(vertex.colour[0], 0x60);
        EXPECT_EQ(vertex.colour[1], 0xA0);
        EXPECT_EQ(vertex.colour[2], 0xF0);
        EXPECT_EQ(vertex.colour[3], 255);
    }
}

TEST_F(LightBillboardTest, EarClippingCutsConcaveOutlinesAndStops)
{
    using lightbillboard::CutIntoTriangles;
    using lightbillboard::OutlineNormal;
    // an L shape, clockwise: the normal turns to keep the corners convex
    const std::vector<kit::Vector> l = {{0, 0, 0},   {0, 20, 0},  {10, 20, 0},
                                        {10, 10, 0}, {20, 10, 0}, {20, 0, 0}};
    const kit::Vector normal = OutlineNormal(l);
    EXPECT_TRUE(normal.IsNear(kit::Vector(0.0f, 0.0f, -1.0f), 1e-5f));
    const std::vector<int32_t> cut = CutIntoTriangles(l, normal);
    ASSERT_EQ(cut.size(), 12u);
    float area = 0.0f;
    for (size_t t = 0; t < cut.size(); t += 3)
        area += 0.5f * (l[cut[t + 1]] - l[cut[t]]).Cross(l[cut[t + 2]] - l[cut[t]]).Length();
    EXPECT_NEAR(area, 300.0f, 1e-3f);

    // fewer than 3 points, or points on one line: nothing
    EXPECT_TRUE(CutIntoTriangles({{0, 0, 0}, {1, 0, 0}}, kit::Vector(0.0f, 0.0f, 1.0f)).empty());
    const std::vector<kit::Vector> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_TRUE(CutIntoTriangles(line, OutlineNormal(line)).empty());
}

} // namespace
