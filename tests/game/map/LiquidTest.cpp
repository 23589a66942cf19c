// Liquids: the level and the vertex alpha, the river and area surfaces and
// what too few points build, switches on an inactive liquid, the paint
// order, the grid cover of a river, hiding and showing, the material and
// the per-frame shader values, the map record by version and the save
// record (with the texture folders a save may name).

#include "AreaTestFixture.h"
#include "game/map/ELiquid.h"
#include "game/scene/SceneAppHooks.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// A clock under the test's control: the core time stands at zero while the frame delta is whatever
// the test stores in mDelta, so a liquid's time moves by known steps instead of by real frames.
class StepTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return 0.0; }
    float GetFrameDelta() const override { return mDelta; }
    // Zero until a test sets it, so without that a liquid's time would not advance.
    float mDelta = 0.0f;
};

// Builds liquids through the scene and then reads back their mesh buffers and the scene grid. The
// helpers look at real vertices rather than at the liquid's settings, so a setter that stores its
// value without rebuilding the surface fails these tests.
class LiquidTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        // The tests ask the liquid for its technique and read shader constants from it, so the
        // library is loaded before a test creates a liquid.
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
    }
    void TearDown() override
    {
        // The clock is a local of the test body and is gone by now, so the global pointer to it is
        // dropped before the rest of the teardown runs.
        SetCoreTimeSource(nullptr);
        // The hooks are global as well. Fresh ones take away the water list switch that a test may
        // have set, which would otherwise change the visibility masks in the tests after it.
        GetSceneAppHooks() = SceneAppHooks();
        kit::GetShaderLibraryManager().Clear();
        AreaTest::TearDown();
    }

    // Creates the liquid in the scene, which gives it back through RemoveLiquid. The kind is set
    // before the outline, so the points are built straight away as a river's open line or as an
    // area's closed shore.
    ELiquid* Add(int32_t kind, std::initializer_list<std::pair<float, float>> points, float z = 0.0f)
    {
        auto* liquid = static_cast<ELiquid*>(mScene->CreateLiquid());
        liquid->SetKind(kind);
        EPolygon outline;
        Outline(outline, points, z);
        liquid->SetPolygon(outline, true);
        return liquid;
    }
    // A square of 1000 by 1000 with a corner at the origin. The tests rely on the default border
    // of 50 and level of 1 that it keeps.
    ELiquid* Pond(float z = 0.0f)
    {
        return Add(ELiquid::kKindArea, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, z);
    }
    // Three points along the x axis make two segments, with the flow towards +x. Since the line
    // runs at y = 0, a vertex's y is its distance from the centre line.
    ELiquid* River() { return Add(ELiquid::kKindRiver, {{0, 0}, {1000, 0}, {2000, 0}}); }

    // Reads the raw vertex bytes as LiquidVertex and returns a copy, so the result stays the same
    // when a later setter rebuilds the buffer. A buffer with no vertices gives an empty vector.
    static std::vector<LiquidVertex> Vertices(const ELiquid& liquid)
    {
        const kit::MeshBuffer* buffer = liquid.GetMeshBuffer();
        const auto* first = reinterpret_cast<const LiquidVertex*>(buffer->GetVertexData());
        return std::vector<LiquidVertex>(first, first + buffer->GetVertexCount());
    }
    // The distinct alphas of the vertices, ascending.
    static std::vector<int> Alphas(const ELiquid& liquid)
    {
        std::vector<int> alphas;
        for (const LiquidVertex& vertex : Vertices(liquid))
            alphas.push_back(vertex.a);
        // Sorting has to come first, as std::unique drops equal values only where they are
        // neighbours.
        std::sort(alphas.begin(), alphas.end());
        alphas.erase(std::unique(alphas.begin(), alphas.end()), alphas.end());
        return alphas;
    }
    // The height passed is 0, yet a pond at 490 is found too, so the answer tells whether the
    // liquid is entered at x and y, not whether the point lies at its surface.
    bool InGrid(float x, float y)
    {
        return mScene->GetGrid().CollectActorsNearPoint(x, y, 0.0f, 1.0f, kActorLiquid);
    }
};

TEST_F(LiquidTest, TheLevelIsClampedAndScalesTheWatersAlpha)
{
    ELiquid* pond = Pond();
    struct Case
    {
        float level;
        float stored;
        std::vector<int> alphas;
    };
    // Level 1.7 is stored as 1 and gives alpha 255, and -0.2 is stored as 0. Level 0.5 gives 0.5 *
    // 255 = 127.5, which is cut to 127, not rounded up. The 0 in the lists is the border's outer
    // edge; at level 0 the water has that alpha too, so one value remains.
    for (const Case& c : {Case{1.7f, 1.0f, {0, 255}}, Case{-0.2f, 0.0f, {0}}, Case{0.5f, 0.5f, {0, 127}}})
    {
        SCOPED_TRACE(c.level);
        pond->SetLevel(c.level);
        EXPECT_FLOAT_EQ(pond->GetLevel(), c.stored);
        EXPECT_EQ(Alphas(*pond), c.alphas);
    }
    // vertex colours are white
    for (const LiquidVertex& vertex : Vertices(*pond))
        EXPECT_TRUE(vertex.r == 255 && vertex.g == 255 && vertex.b == 255);
}

TEST_F(LiquidTest, RiverAndAreaSurfacesHaveTheirVertexCounts)
{
    struct Case
    {
        bool river;
        float border;
        int32_t vertices;
        int32_t triangles;
    };
    // Triangles share no vertices, so the vertex count is three times the triangle count. The
    // river has two segments of 24 vertices with a border and 12 without. The square takes 6
    // vertices for its inside, and the border adds 6 for each of its four sides: 6 + 4 * 6 = 30.
    for (const Case& c : {Case{true, 50.0f, 48, 16}, Case{true, 0.0f, 24, 8}, Case{false, 50.0f, 30, 10},
                          Case{false, 0.0f, 6, 2}})
    {
        SCOPED_TRACE(std::to_string(c.river) + " " + std::to_string(c.border));
        ELiquid* liquid = c.river ? River() : Pond();
        liquid->SetBorderWidth(c.border);
        EXPECT_EQ(liquid->GetMeshBuffer()->GetVertexCount(), c.vertices);
        EXPECT_EQ(liquid->GetMeshBuffer()->GetCurrentPrimitiveCount(), c.triangles);
        // the surface lies 10 above the points; only a border fades
        for (const LiquidVertex& vertex : Vertices(*liquid))
            EXPECT_FLOAT_EQ(vertex.z, 10.0f);
        // With a border the alpha runs from 255 at the water to 0 at the outer edge. Without one
        // there is no fading edge, and the water ends at full alpha.
        const std::vector<int> alphas = c.border > 0.0f ? std::vector<int>{0, 255} : std::vector<int>{255};
        EXPECT_EQ(Alphas(*liquid), alphas);
        EXPECT_TRUE(InGrid(500.0f, 0.0f));
        // Each case removes its liquid, or the next case's grid checks would find this one at the
        // same point.
        mScene->RemoveLiquid(liquid);
        EXPECT_FALSE(InGrid(500.0f, 0.0f));
    }
}

TEST_F(LiquidTest, TheRiverSectionSpansWidthAndBorderAcrossTheCentreLine)
{
    ELiquid* river = River();
    river->SetWidth(100.0f);
    river->SetBorderWidth(20.0f);
    // Start values far outside the surface, so the first vertex replaces both.
    float low = 1e9f;
    float high = -1e9f;
    for (const LiquidVertex& vertex : Vertices(*river))
    {
        low = std::min(low, vertex.y);
        high = std::max(high, vertex.y);
        EXPECT_FLOAT_EQ(vertex.nz, 1.0f);
        // the border's vertices are the outer ones
        EXPECT_EQ(vertex.a == 0, std::abs(vertex.y) > 110.0f) << vertex.y;
        // the first coordinates: the offset along the side, which points to
        // the right of the flow (-y here)
        EXPECT_FLOAT_EQ(vertex.u, -vertex.y / 2048.0f);
    }
    // Width counts from the centre line to one side, not from bank to bank: 100 of water and 20 of
    // border reach 120 on either side.
    EXPECT_FLOAT_EQ(low, -120.0f);
    EXPECT_FLOAT_EQ(high, 120.0f);
    // the box grows by width and border around the centre line
    EXPECT_FLOAT_EQ(river->GetBoxMin().x, -120.0f);
    EXPECT_FLOAT_EQ(river->GetBoxMax().y, 120.0f);
}

TEST_F(LiquidTest, TheAreaBorderLiesOutsideWhicheverWayTheOutlineTurns)
{
    for (bool clockwise : {false, true})
    {
        SCOPED_TRACE(clockwise);
        // The same square with its corners in the opposite order. The outward side has to follow
        // from the turn of the outline, or one of the two would get its border inside the water.
        ELiquid* pond =
            clockwise ? Add(ELiquid::kKindArea, {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}) : Pond();
        float low = 1e9f;
        for (const LiquidVertex& vertex : Vertices(*pond))
        {
            low = std::min(low, vertex.x);
            if (vertex.a == 0)
            {
                // The comparisons are strict, so a faded vertex may lie on the shore line itself
                // but not within the square.
                EXPECT_FALSE(vertex.x > 0.0f && vertex.x < 1000.0f && vertex.y > 0.0f && vertex.y < 1000.0f);
            }
        }
        // A corner moves outwards by 50 along the diagonal, so x and y each change by 50 /
        // sqrt(2), about 35.36. The box does not follow the corners: it grows by the full 50 along
        // each axis, to -50 and 1050.
        EXPECT_NEAR(low, -50.0f / std::sqrt(2.0f), 0.01f);
        EXPECT_FLOAT_EQ(pond->GetBoxMin().x, -50.0f);
        EXPECT_FLOAT_EQ(pond->GetBoxMax().y, 1050.0f);
        mScene->RemoveLiquid(pond);
    }
}

TEST_F(LiquidTest, TooFewPointsDrawNothingAndStayOutOfTheGrid)
{
    ELiquid* river = River();
    // Shows that the river was entered before, so the later check proves that the short outline
    // took it out.
    ASSERT_TRUE(InGrid(500.0f, 0.0f));
    EPolygon one;
    Outline(one, {{500, 0}});
    // A river needs two points for one segment. With a single one the old surface must be emptied
    // as well, not left in the buffer.
    river->SetPolygon(one, true);
    EXPECT_EQ(river->GetMeshBuffer()->GetVertexCount(), 0);
    EXPECT_EQ(river->GetMeshBuffer()->GetCurrentPrimitiveCount(), 0);
    EXPECT_FALSE(InGrid(500.0f, 0.0f));

    // Two points are enough for a river but enclose no area, so this outline builds nothing and
    // contains no point, not even one on the line between them.
    ELiquid* area = Add(ELiquid::kKindArea, {{0, 0}, {1000, 0}});
    EXPECT_EQ(area->GetMeshBuffer()->GetVertexCount(), 0);
    EXPECT_FALSE(InGrid(500.0f, 0.0f));
    EXPECT_FALSE(area->ContainsPoint(500.0f, 0.0f));
}

TEST_F(LiquidTest, AnInactiveLiquidStoresChangesAndBuildsThemWhenActivated)
{
    ELiquid* pond = Pond();
    pond->SetActive(false);
    EXPECT_TRUE(pond->IsHidden());
    EXPECT_EQ(pond->GetMeshObject()->GetVisibleBitmask(), 0u);
    EXPECT_FALSE(InGrid(500.0f, 500.0f));
    // The setters store their values while the liquid is inactive, but the surface waits for
    // SetActive(true).
    pond->SetLevel(0.5f);
    pond->SetBorderWidth(0.0f);
    // the last vertices stay as they were
    EXPECT_EQ(pond->GetMeshBuffer()->GetVertexCount(), 30);
    EXPECT_EQ(Alphas(*pond), (std::vector<int>{0, 255}));
    EXPECT_FLOAT_EQ(pond->GetLevel(), 0.5f);

    pond->SetActive(true);
    EXPECT_FALSE(pond->IsHidden());
    EXPECT_EQ(pond->GetMeshObject()->GetVisibleBitmask(), ELiquid::kPlainMask);
    // Activation builds from the stored values: no border leaves the 6 vertices of the square, and
    // level 0.5 gives them alpha 127.
    EXPECT_EQ(pond->GetMeshBuffer()->GetVertexCount(), 6);
    EXPECT_EQ(Alphas(*pond), std::vector<int>{127});
    EXPECT_TRUE(InGrid(500.0f, 500.0f));
}

TEST_F(LiquidTest, HiddenLiquidsLeaveTheGridAndComeBackOnlyWhenActive)
{
    // the ground is traced before the water comes
    const float ground = mScene->GetGrid().GetTerrainHeight(500.0f, 500.0f);
    // The points lie at 490 and the surface 10 above them, which makes the 500 that the height
    // query returns.
    ELiquid* pond = Pond(490.0f);
    EXPECT_FLOAT_EQ(mScene->GetGrid().GetTerrainHeight(500.0f, 500.0f), 500.0f);
    pond->SetVisible(false);
    EXPECT_FALSE(InGrid(500.0f, 500.0f));
    EXPECT_FLOAT_EQ(mScene->GetGrid().GetTerrainHeight(500.0f, 500.0f), ground);
    // a rebuild while hidden keeps it out
    pond->SetWidth(10.0f);
    EXPECT_FALSE(InGrid(500.0f, 500.0f));
    pond->SetVisible(true);
    // The second call finds the pond already visible and must not enter it again; a double entry
    // would survive the single removal below.
    pond->SetVisible(true);
    EXPECT_TRUE(InGrid(500.0f, 500.0f));
    // entered once: one removal empties the cell
    mScene->GetGrid().RemoveActor(pond, true);
    EXPECT_FALSE(InGrid(500.0f, 500.0f));

    pond->SetActive(false);
    // Show clears the hidden flag even on an inactive liquid, but being in the grid needs the
    // active state too.
    pond->Show();
    EXPECT_FALSE(pond->IsHidden());
    EXPECT_FALSE(InGrid(500.0f, 500.0f));
}

TEST_F(LiquidTest, PaintOrderStaysWithinItsLimits)
{
    ELiquid* pond = Pond();
    EXPECT_EQ(pond->GetMeshObject()->GetOrderStage(), 128);
    // The sort key is 6549 minus the paint order, so a raised liquid gets a smaller key: order 50
    // gives 6499 and order -49 gives 6598.
    EXPECT_EQ(pond->GetMeshObject()->GetOrderSortKey(), 6549);
    for (int32_t i = 0; i < 60; ++i)
        pond->RaisePaintOrder();
    EXPECT_EQ(pond->GetPaintOrder(), 50);
    EXPECT_EQ(pond->GetMeshObject()->GetOrderSortKey(), 6499);
    // From 50, 120 steps down would reach -70; the order stops at -49. The limits are not
    // symmetric, so the lower one is not simply the upper one negated.
    for (int32_t i = 0; i < 120; ++i)
        pond->LowerPaintOrder();
    EXPECT_EQ(pond->GetPaintOrder(), -49);
    EXPECT_EQ(pond->GetMeshObject()->GetOrderSortKey(), 6598);
}

TEST_F(LiquidTest, ARiverCoversPointsUpToItsWidthPlus64)
{
    ELiquid* river = River();
    // The default width of 150 plus 64 gives a reach of 214, and a point at exactly that distance
    // is outside. The border plays no part: 0, 50 and 500 give the same answers.
    for (float border : {50.0f, 0.0f, 500.0f})
    {
        SCOPED_TRACE(border);
        river->SetBorderWidth(border);
        // beside a segment and beyond the last point
        EXPECT_TRUE(river->ContainsPoint(500.0f, 150.0f + 63.0f));
        EXPECT_FALSE(river->ContainsPoint(500.0f, 150.0f + 64.0f));
        EXPECT_TRUE(river->ContainsPoint(2000.0f + 213.0f, 0.0f));
        EXPECT_FALSE(river->ContainsPoint(2000.0f + 214.0f, 0.0f));
    }
    // A river without points has no segment to measure a distance to, so it contains nothing, not
    // even the origin.
    ELiquid empty;
    empty.SetKind(ELiquid::kKindRiver);
    EXPECT_FALSE(empty.ContainsPoint(0.0f, 0.0f));
}

TEST_F(LiquidTest, TheMaterialIsAlwaysLiquidWithTheParameterText)
{
    ELiquid* pond = Pond();
    pond->SetEffectName(BLString("water_forward_special"));
    // An empty effect name is ignored and the earlier one stays. The name is stored, but the
    // technique is built on "liquid" whatever it says.
    pond->SetEffectName(BLString());
    EXPECT_EQ(pond->GetEffectName(), BLString("water_forward_special"));
    // The setters clamp before the text is made: flow speed 2 becomes 1, direction -3 becomes -1,
    // texture scale 25 becomes 20 and reflection -1 becomes 0. Direction 0.25 is within range and
    // passes unchanged.
    pond->SetFlowSpeed(2.0f);
    pond->SetFlowDirX(-3.0f);
    pond->SetFlowDirY(0.25f);
    pond->SetTextureScale(25.0f);
    pond->SetReflectionIntensity(-1.0f);
    pond->SetFullbright(true);
    ASSERT_NE(pond->GetTechnique(), nullptr);
    EXPECT_EQ(pond->GetTechnique()->GetEffectName(), "liquid");
    // The last value of gAttribs2 is the reverse of the fullbright switch: 0 while it is on, 1
    // while it is off. The number of decimals is part of the expected text.
    EXPECT_EQ(pond->GetTechnique()->GetParameterText(),
              "gAttribs=1.00000000,20.0000,0.0000; gAttribs2=-1.00000000,0.2500,0.0000;");
    EXPECT_EQ(pond->GetMeshBuffer()->GetDefaultTechnique().get(), pond->GetTechnique());

    pond->SetFullbright(false);
    EXPECT_EQ(pond->GetTechnique()->GetParameterText(),
              "gAttribs=1.00000000,20.0000,0.0000; gAttribs2=-1.00000000,0.2500,1.0000;");
}

TEST_F(LiquidTest, PreRenderAdvancesTheShaderTimeAndFillsTheWaterList)
{
    StepTime time;
    time.mDelta = 0.1f;
    SetCoreTimeSource(&time);
    // The frame delta is multiplied by the game speed, so one PreRender adds 0.1 * 2 = 0.2 to the
    // liquid's time.
    k7_gamespeed.SetFloat(2.0f);
    ELiquid* pond = Pond();
    EXPECT_EQ(pond->GetMeshObject()->GetVisibleBitmask(), ELiquid::kPlainMask);

    // without the application's list nothing joins it
    pond->PreRender();
    EXPECT_EQ(mScene->GetLiquidCollection().GetCount(), 0);
    EXPECT_FLOAT_EQ(pond->GetTime(), 0.2f);
    std::array<float, 4> value{};
    ASSERT_TRUE(pond->GetTechnique()->GetConstant("gTime", value));
    EXPECT_FLOAT_EQ(value[0], 0.2f);

    GetSceneAppHooks().keepsWaterRenderList = [] { return true; };
    // The mask is chosen again here, so the liquid moves from the plain mask to the water list's
    // as soon as the hook answers true.
    pond->UpdateCameraPosition();
    EXPECT_EQ(pond->GetMeshObject()->GetVisibleBitmask(), ELiquid::kWaterListMask);
    EXPECT_EQ(pond->GetMeshObject()->GetVisibilityObject(), nullptr);
    pond->PreRender();
    EXPECT_TRUE(mScene->GetLiquidCollection().Contains(pond->GetMeshObject()));
    // Emptied by hand, so the zero count further down shows that the hidden pond did not join, not
    // that an old entry was missing.
    mScene->GetLiquidCollection().Clear();

    // hidden: the time runs on, the shader keeps its value
    pond->Hide();
    EXPECT_EQ(pond->GetMeshObject()->GetVisibleBitmask(), 0u);
    pond->PreRender();
    EXPECT_EQ(mScene->GetLiquidCollection().GetCount(), 0);
    // Three calls of 0.2 each make 0.6, while the shader still holds the 0.4 of the second call,
    // the last one made while the pond was visible.
    EXPECT_FLOAT_EQ(pond->GetTime(), 0.6f);
    ASSERT_TRUE(pond->GetTechnique()->GetConstant("gTime", value));
    EXPECT_FLOAT_EQ(value[0], 0.4f);
}

// --- records ---

class LiquidRecordTest : public LiquidTest
{
protected:
    // The map record of the given version, built field by field.
    std::string RecordOfVersion(int32_t version, float flowSpeed = 0.5f, float textureScale = 2.0f)
    {
        // A plain actor of the liquid kind supplies the part that comes first in the record,
        // before the liquid's version number.
        EActor base(kActorLiquid);
        base.SetName(BLWString(u"lake"));
        EPolygon outline;
        Square(outline, 0.0f, 0.0f, 1000.0f, 1000.0f);
        RecordBytes body;
        body.Int(version);
        // The fields after the outline are collected apart, because the outline's own record
        // stands between the version and them. Each test below adds what that version brought in,
        // so version 256 ends right after the outline and 264 ends with the level. The order of
        // the tests is the order in the record.
        RecordBytes rest;
        if (version >= 257)
            rest.Float(200.0f).Float(30.0f).Int(ELiquid::kKindRiver);
        if (version >= 258)
            rest.Narrow("water_custom");
        if (version >= 259)
            rest.Byte(1);
        if (version >= 260)
            rest.Int(7);
        if (version >= 261)
            rest.Byte(0);
        if (version >= 262)
            rest.Narrow("propset");
        if (version >= 263)
            rest.Float(flowSpeed)
                .Float(textureScale)
                .Float(0.25f)
                .Narrow("a.dds")
                .Narrow("b.dds")
                .Narrow("c.dds");
        if (version >= 264)
            rest.Float(0.5f);
        if (version >= 265)
            rest.Int(3);
        if (version >= 272)
            rest.Float(-0.5f).Float(0.75f);
        if (version >= 273)
            rest.Byte(1);
        return MapRecordOf(base) + body.Str() + MapRecordOf(outline) + rest.Str();
    }

    // A save record as an archive of the given version writes it.
    static void WriteSave(EMemoryArchive& out, int32_t version, const std::array<const char*, 6>& texts)
    {
        // The version decides whether the fullbright switch is in the record, so ReadSave must be
        // given the same number, or the texts after it would be read from the wrong place.
        out.SetVersion(version);
        EActor base(kActorLiquid);
        base.SerializeTo(&out);
        EPolygon outline;
        Square(outline, 0.0f, 0.0f, 1000.0f, 1000.0f);
        outline.SerializeTo(&out);
        out.WriteFloat(150.0f);
        out.WriteFloat(50.0f);
        out.WriteInt(ELiquid::kKindArea);
        out.WriteString(BLString("water_forward_default"));
        out.WriteBool(true);
        out.WriteInt(1);
        out.WriteBool(true);
        // The first of these is the level, which a test reads back as 0.75.
        for (float value : {0.75f, 0.025f, 1.0f, 1.0f, 1.0f, 0.55f, 0.0f})
            out.WriteFloat(value);
        out.WriteInt(0);
        if (version >= kLiquidSaveFirstWithFullbright)
            out.WriteBool(true);
        // Three texture names come first, then their three folders in the same order: base, normal
        // map, cube map.
        for (const char* text : texts)
            out.WriteString(BLString(text));
    }
    static bool ReadSave(ELiquid& liquid, EMemoryArchive& out, int32_t version)
    {
        // A separate archive reads the written stream. It is told the version by the caller and
        // does not take it from the writer.
        EMemoryArchive in(*out.GetStream());
        in.SetVersion(version);
        return liquid.SerializeFrom(&in);
    }
};

TEST_F(LiquidRecordTest, MapRecordRoundTripAndADamagedRecord)
{
    ELiquid* river = River();
    river->SetName(BLWString(u"Stream"));
    river->SetWidth(120.0f);
    river->SetBorderWidth(0.0f);
    river->SetLevel(0.25f);
    river->SetUpdateHeight(false);
    river->SetFlowSpeed(0.5f);
    river->SetFlowDirX(-1.0f);
    river->SetFullbright(true);
    river->SetBaseTexture(BLString("mud.dds"));
    river->RaisePaintOrder();
    const std::string record = MapRecordOf(*river);

    ELiquid copy;
    bool atEnd = false;
    ASSERT_TRUE(ReadMapRecord(copy, record, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(copy.GetName(), BLWString(u"Stream"));
    EXPECT_EQ(copy.GetKind(), ELiquid::kKindRiver);
    EXPECT_FALSE(copy.GetPolygon().IsClosed());
    EXPECT_EQ(copy.GetPolygon().GetPointCount(), 3);
    EXPECT_FLOAT_EQ(copy.GetWidth(), 120.0f);
    EXPECT_FLOAT_EQ(copy.GetLevel(), 0.25f);
    EXPECT_FALSE(copy.GetUpdateHeight());
    EXPECT_TRUE(copy.IsFullbright());
    EXPECT_FLOAT_EQ(copy.GetFlowDirX(), -1.0f);
    EXPECT_EQ(copy.GetBaseTexture(), BLString("mud.dds"));
    EXPECT_EQ(copy.GetPaintOrder(), 1);
    // an active liquid is built at once
    EXPECT_EQ(copy.GetMeshBuffer()->GetVertexCount(), 24);
    // Writing the copy again must give the same bytes, which also covers the fields that are not
    // compared one by one above.
    EXPECT_EQ(MapRecordOf(copy), record);

    // cut anywhere after the actor's part: refused, nothing changed
    EActor base(kActorLiquid);
    // The name has the same length as the river's, so the size of this record tells where the
    // actor's part ends in the full one.
    base.SetName(BLWString(u"Stream"));
    const size_t actorBytes = MapRecordOf(base).size();
    // In all three cuts the actor's part is whole, yet the name must stay "before": the reader may
    // change the liquid only once the entire record has been read, even when just the last byte is
    // lacking.
    for (size_t keep : {actorBytes + 2, actorBytes + 30, record.size() - 1})
    {
        SCOPED_TRACE(keep);
        ELiquid damaged;
        damaged.SetName(BLWString(u"before"));
        EXPECT_FALSE(ReadMapRecord(damaged, record.substr(0, keep)));
        EXPECT_EQ(damaged.GetName(), BLWString(u"before"));
        EXPECT_EQ(damaged.GetPolygon().GetPointCount(), 0);
        EXPECT_EQ(damaged.GetKind(), ELiquid::kKindArea);
        EXPECT_FLOAT_EQ(damaged.GetLevel(), 1.0f);
    }
}

TEST_F(LiquidRecordTest, OlderMapVersionsReadWithTheirDefaults)
{
    struct Case
    {
        int32_t version;
        const char* effect;
        const char* baseTexture;
        float level;
        int32_t paintOrder;
        bool updateHeight;
        bool fullbright;
    };
    // A field that the version does not carry keeps the default of a new liquid. The switch for
    // updating the height is false from 261 on, as the record then holds a 0 for it, and the
    // textures change between 262 and 264. Version 300 reads with the same layout as 273.
    for (const Case& c : {Case{256, "", "liquid6.dds", 1.0f, 0, true, false},
                          Case{257, "", "liquid6.dds", 1.0f, 0, true, false},
                          Case{261, "water_custom", "liquid6.dds", 1.0f, 0, false, false},
                          Case{262, "water_custom", "liquid6.dds", 1.0f, 0, false, false},
                          Case{264, "water_custom", "a.dds", 0.5f, 0, false, false},
                          Case{273, "water_custom", "a.dds", 0.5f, 3, false, true},
                          Case{300, "water_custom", "a.dds", 0.5f, 3, false, true}})
    {
        SCOPED_TRACE(c.version);
        ELiquid liquid;
        bool atEnd = false;
        ASSERT_TRUE(ReadMapRecord(liquid, RecordOfVersion(c.version), &atEnd));
        // The reader must stop exactly at the end; bytes left over would shift whatever follows in
        // a map.
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(liquid.GetEffectName(), BLString(c.effect));
        EXPECT_EQ(liquid.GetBaseTexture(), BLString(c.baseTexture));
        EXPECT_FLOAT_EQ(liquid.GetLevel(), c.level);
        EXPECT_EQ(liquid.GetPaintOrder(), c.paintOrder);
        EXPECT_EQ(liquid.GetUpdateHeight(), c.updateHeight);
        EXPECT_EQ(liquid.IsFullbright(), c.fullbright);
        EXPECT_EQ(liquid.GetKind(), c.version >= 257 ? ELiquid::kKindRiver : ELiquid::kKindArea);
        EXPECT_FLOAT_EQ(liquid.GetWidth(), c.version >= 257 ? 200.0f : 150.0f);
        EXPECT_FLOAT_EQ(liquid.GetFlowDirY(), c.version >= 272 ? 0.75f : 1.0f);
        EXPECT_EQ(liquid.GetNormalMap(), BLString(c.version >= 263 ? "b.dds" : "water_normal1.dds"));
        EXPECT_TRUE(liquid.IsActive());
        EXPECT_EQ(liquid.GetPolygon().GetPointCount(), 4);
    }
}

TEST_F(LiquidRecordTest, AMapsFarMaterialValuesAreCutTo127Characters)
{
    ELiquid liquid;
    // The map reader keeps the values as they are, without the clamping of the setters. 3e38 takes
    // 39 digits before the point, so two such numbers with their decimals already fill most of the
    // 127 characters, and the rest of the text is cut off.
    ASSERT_TRUE(ReadMapRecord(liquid, RecordOfVersion(273, 3e38f, 3e38f)));
    EXPECT_FLOAT_EQ(liquid.GetFlowSpeed(), 3e38f);
    ASSERT_NE(liquid.GetTechnique(), nullptr);
    const std::string text = liquid.GetTechnique()->GetParameterText();
    EXPECT_EQ(text.size(), 127u);
    EXPECT_EQ(text.substr(0, 10), "gAttribs=3");
}

TEST_F(LiquidRecordTest, SaveRecordRoundTripRebuildsAndResetsTheTime)
{
    StepTime time;
    time.mDelta = 0.5f;
    SetCoreTimeSource(&time);
    ELiquid* pond = Pond();
    pond->SetLevel(0.5f);
    // The pond becomes a river after its outline was set. Its four points then form an open line
    // of three segments, which is why the copy has 3 * 24 vertices.
    pond->SetKind(ELiquid::kKindRiver);
    pond->SetWidth(80.0f);
    pond->SetFullbright(true);
    pond->SetCubeMap(BLString("night.dds"));
    pond->LowerPaintOrder();
    pond->PreRender();
    ASSERT_GT(pond->GetTime(), 0.0f);

    ELiquid copy;
    ASSERT_TRUE(SaveRoundTrip(*pond, copy));
    EXPECT_EQ(copy.GetKind(), ELiquid::kKindRiver);
    EXPECT_FALSE(copy.GetPolygon().IsClosed());
    EXPECT_FLOAT_EQ(copy.GetWidth(), 80.0f);
    EXPECT_FLOAT_EQ(copy.GetLevel(), 0.5f);
    EXPECT_TRUE(copy.IsFullbright());
    EXPECT_EQ(copy.GetCubeMap(), BLString("night.dds"));
    EXPECT_EQ(copy.GetPaintOrder(), -1);
    // The time is not carried over: the copy starts at zero although the pond had already
    // advanced.
    EXPECT_FLOAT_EQ(copy.GetTime(), 0.0f);
    EXPECT_EQ(copy.GetMeshBuffer()->GetVertexCount(), 3 * 24);
    EXPECT_EQ(Alphas(copy), (std::vector<int>{0, 127}));

    // a record cut short anywhere leaves the liquid as it was
    EMemoryArchive written;
    written.SetVersion(kSaveVersion);
    ASSERT_TRUE(pond->SerializeTo(&written));
    // The archive counts its size in bits. Adding 7 before the division rounds up to whole bytes,
    // so 1001 bits need 126 bytes, and one more is kept as spare.
    std::vector<uint8_t> bytes(static_cast<size_t>(written.GetSize() + 7) / 8 + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The cuts go up in whole bytes from an empty record and stay below the full size, so the
    // longest one lacks between 1 and 8 bits.
    for (int32_t bits = 0; bits < written.GetSize(); bits += 8)
    {
        EMemoryArchive cut;
        cut.AppendBits(bytes.data(), bits);
        EMemoryArchive in(*cut.GetStream());
        in.SetVersion(kSaveVersion);
        ELiquid damaged;
        EXPECT_FALSE(damaged.SerializeFrom(&in)) << bits;
        EXPECT_EQ(damaged.GetKind(), ELiquid::kKindArea);
        EXPECT_EQ(damaged.GetPolygon().GetPointCount(), 0);
        EXPECT_EQ(damaged.GetMeshBuffer()->GetVertexCount(), 0);
    }
}

TEST_F(LiquidRecordTest, SavedTextureFoldersAndNamesAreUsedOnlyInsideTheGamesDevices)
{
    // The device name is accepted in either case, and the folder is kept as it was written.
    const std::array<const char*, 6> own = {"mud.dds",         "ripple.dds",       "dusk.dds",
                                            "mod:textures/a/", "base:textures/b/", "MOD:sky/"};
    EMemoryArchive good;
    WriteSave(good, kSaveVersion, own);
    ELiquid liquid;
    ASSERT_TRUE(ReadSave(liquid, good, kSaveVersion));
    EXPECT_EQ(liquid.GetBaseTexture(), BLString("mud.dds"));
    EXPECT_EQ(liquid.GetBaseTextureDir(), BLString("mod:textures/a/"));
    EXPECT_EQ(liquid.GetNormalMapDir(), BLString("base:textures/b/"));
    EXPECT_EQ(liquid.GetCubeMapDir(), BLString("MOD:sky/"));
    EXPECT_TRUE(liquid.IsFullbright());

    // The names hold a way up, a folder within the name, and nothing at all. The folders are an
    // absolute path, a drive path, and one that starts on a known device but climbs out of it, so
    // checking the beginning alone is not enough.
    const std::array<const char*, 6> foreign = {
        "../../secret.dds", "a/b.dds", "", "/etc/", "C:\\textures\\", "base:textures/../../../"};
    EMemoryArchive bad;
    WriteSave(bad, kSaveVersion, foreign);
    ELiquid kept;
    // The record still loads as a whole; a refused text is replaced by the default for its own
    // field.
    ASSERT_TRUE(ReadSave(kept, bad, kSaveVersion));
    EXPECT_EQ(kept.GetBaseTexture(), BLString("liquid6.dds"));
    EXPECT_EQ(kept.GetNormalMap(), BLString("water_normal1.dds"));
    EXPECT_EQ(kept.GetCubeMap(), BLString("___japan_sky.dds"));
    EXPECT_EQ(kept.GetBaseTextureDir(), BLString("base:textures/water/base/"));
    EXPECT_EQ(kept.GetNormalMapDir(), BLString("base:textures/water/normal/"));
    EXPECT_EQ(kept.GetCubeMapDir(), BLString("base:textures/skyboxes/"));

    // archives before 289 carry no fullbright switch
    EMemoryArchive old;
    WriteSave(old, 288, own);
    ELiquid older;
    ASSERT_TRUE(ReadSave(older, old, 288));
    EXPECT_FALSE(older.IsFullbright());
    // The texts follow the place of the switch, so a correct cube map shows that the reader did
    // not look for a switch in this older layout.
    EXPECT_EQ(older.GetCubeMap(), BLString("dusk.dds"));
    EXPECT_FLOAT_EQ(older.GetLevel(), 0.75f);
}

} // namespace
