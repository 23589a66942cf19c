/*
 * Checks how outlines become triangles on a grid of 128-unit cells laid over the ground, and how
 * detail polygons add fading borders, texture coordinates, sort keys and visibility to that mesh.
 * The first tests call GridTriangulate and OrderCellPoints directly; later ones fill a polygon's
 * outline and read the vertices after a rebuild or a setter. Record tests cover old layouts, round
 * trips and damaged counts. Ground, terrain marks, image cache and shader libraries are shared
 * between tests, so the fixture clears them; tests that depend on the detail level register that
 * console variable themselves.
 */
#include "game/world/EDetailPolygon.h"
#include "../SceneTestFixture.h"
#include "WorldTestGround.h"
#include "game/scene/TgaImageCache.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitVisibilityObject.h"
#include "render/TerrainSectors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

// The fixture opens and closes the scene around its own state: the base goes up first and comes
// down last.
class EDetailPolygonTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        TgaImageCache::Create();
        ClearTerrainSectorMarks();
    }
    void TearDown() override
    {
        ClearGround();
        // One test loads a shader library into the shared manager; clearing it here keeps later
        // tests from finding its techniques.
        kit::GetShaderLibraryManager().Clear();
        TgaImageCache::Destroy();
        ClearTerrainSectorMarks();
        SceneTest::TearDown();
    }

    // Points go in with z 0, so any other height in a mesh comes from the ground or the height
    // offset. Undo recording is switched off first and stays off for the polygon. Filling the
    // outline is not relied on to build a mesh: the tests call Rebuild or a setter before reading
    // triangles.
    static void Fill(EPolygon& polygon, std::initializer_list<std::pair<float, float>> points)
    {
        polygon.SetRecordUndo(false);
        for (const auto& [x, y] : points)
            polygon.AddPoint(x, y, 0.0f, false);
    }

    // Detail polygon records hold their outline as a complete polygon record in the middle, so the
    // hand-made records can embed these bytes as they are.
    std::string PolygonBytes(std::initializer_list<std::pair<float, float>> points)
    {
        EPolygon polygon;
        Fill(polygon, points);
        return MapRecordOf(polygon);
    }
};

// Twice the x-y area of the triangles, every one counted positive.
float TriangleArea(const std::vector<kit::Vector>& points)
{
    float area = 0.0f;
    for (size_t i = 0; i + 2 < points.size(); i += 3)
    {
        const kit::Vector a = points[i + 1] - points[i];
        const kit::Vector b = points[i + 2] - points[i];
        // Half the size of the cross product is the triangle's own area; (0,0), (10,0), (0,10)
        // adds 50. Taking the absolute value keeps opposite windings from cancelling, so triangles
        // that overlap make the sum too large and gaps make it too small.
        area += std::fabs(a.x * b.y - a.y * b.x) / 2.0f;
    }
    return area;
}

// The corners must come in the given order from the given start. The same triangle listed from
// another corner does not match, so the expected values also fix the winding.
bool HasTriangle(const std::vector<kit::Vector>& points, const kit::Vector& a, const kit::Vector& b,
                 const kit::Vector& c)
{
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        if (points[i].IsNear(a, 1e-3f) && points[i + 1].IsNear(b, 1e-3f) && points[i + 2].IsNear(c, 1e-3f))
            return true;
    return false;
}

TEST_F(EDetailPolygonTest, GridTriangulationMergesFlatFullCellsIntoRuns)
{
    InstallFlatGround(5.0f);
    EPolygon square;
    // The outline reaches 10 past the grid lines at 0 and 256. That leaves 2 x 2 full cells,
    // surrounded by a ring of partly covered ones.
    Fill(square, {{-10, -10}, {266, -10}, {266, 266}, {-10, 266}});
    std::vector<kit::Vector> out;
    ASSERT_TRUE(GridTriangulate(square, out));
    ASSERT_EQ(out.size() % 3, 0u);
    // the pieces cover the square exactly
    EXPECT_NEAR(TriangleArea(out), 276.0f * 276.0f, 1.0f);
    for (float y0 : {0.0f, 128.0f})
    {
        // one run from x 0 to 256, closed by the partial cell at 256
        const float y1 = y0 + 128.0f;
        // A row of two full cells becomes a single rectangle of two triangles, 256 wide, instead
        // of four triangles with a shared edge at x 128.
        EXPECT_TRUE(HasTriangle(out, {0, y0, 5}, {0, y1, 5}, {256, y0, 5})) << y0;
        EXPECT_TRUE(HasTriangle(out, {0, y1, 5}, {256, y1, 5}, {256, y0, 5})) << y0;
    }
    // the corner shared by the four merged cells is no vertex
    for (const kit::Vector& p : out)
    {
        EXPECT_FALSE(p.IsNear(kit::Vector(128, 128, 5), 1e-3f));
        // The outline was filled with z 0, so a height of 5 shows that the mesh takes it from the
        // ground.
        EXPECT_FLOAT_EQ(p.z, 5.0f);
    }
}

TEST_F(EDetailPolygonTest, GridTriangulationOnSlopedGroundCutsEveryCell)
{
    // z = x / 8
    InstallGround(2, 2, 2048.0f, -1024.0f, -1024.0f, {-128.0f, 128.0f, -128.0f, 128.0f});
    EPolygon square;
    Fill(square, {{-10, -10}, {266, -10}, {266, 266}, {-10, 266}});
    std::vector<kit::Vector> out;
    ASSERT_TRUE(GridTriangulate(square, out));
    EXPECT_NEAR(TriangleArea(out), 276.0f * 276.0f, 1.0f);
    // full cells are emitted one by one: the inner corner is a vertex now
    EXPECT_TRUE(HasTriangle(out, {128, 0, 16}, {128, 128, 16}, {256, 0, 32}));
    for (const kit::Vector& p : out)
        EXPECT_NEAR(p.z, p.x / 8.0f, 0.05f);
}

TEST_F(EDetailPolygonTest, TriangleInsideOneCellIsOneTriangle)
{
    InstallFlatGround(0.0f);
    EPolygon triangle;
    Fill(triangle, {{10, 10}, {100, 20}, {50, 90}});
    std::vector<kit::Vector> out;
    ASSERT_TRUE(GridTriangulate(triangle, out));
    ASSERT_EQ(out.size(), 3u);
    // The corners may come out in any order, so each one is looked for among all the points.
    for (const kit::Vector& corner :
         {kit::Vector(10, 10, 0), kit::Vector(100, 20, 0), kit::Vector(50, 90, 0)})
        EXPECT_TRUE(std::any_of(out.begin(), out.end(),
                                [&](const kit::Vector& p) { return p.IsNear(corner, 1e-3f); }));
    // The edges from the first corner are (90, 10) and (40, 80), so the area is half of 7200 -
    // 400, or 3400.
    EXPECT_NEAR(TriangleArea(out), 0.5f * std::fabs(90.0f * 80.0f - 10.0f * 40.0f), 0.01f);
}

TEST_F(EDetailPolygonTest, ConcaveOutlineIsCoveredAndFarOutlinesAreRefused)
{
    InstallFlatGround(0.0f);
    // a notch from the top: the mesh covers the area once
    for (float tip : {170.0f})
    {
        SCOPED_TRACE(tip);
        EDetailPolygon polygon;
        // The fourth point pulls the top edge down to y 170. The area is the 600 x 500 rectangle
        // less a triangle 600 wide and 335 high: 300000 - 100500 = 199500. Filling the notch or
        // covering a part twice would exceed it.
        Fill(polygon.GetOutline(), {{5, 5}, {605, 5}, {605, 505}, {305, tip}, {5, 505}});
        polygon.Rebuild();
        std::vector<kit::Vector> points;
        for (const DetailVertex& v : polygon.GetTriangleVertices())
            points.emplace_back(v.x, v.y, v.z);
        EXPECT_NEAR(TriangleArea(points), 600.0f * 500.0f - 0.5f * 600.0f * (505.0f - tip), 2.0f);
    }

    EPolygon far;
    // 3e9 is beyond the signed 32-bit range and would span more than 23 million cells in x, so the
    // function has to return false for such an outline.
    Fill(far, {{0, 0}, {3e9f, 0}, {0, 100}});
    std::vector<kit::Vector> out;
    EXPECT_FALSE(GridTriangulate(far, out));
}

TEST_F(EDetailPolygonTest, CellPointOrder)
{
    // Two points are refused while a single one is accepted, so the result does not simply mean
    // that a triangle can be made.
    std::vector<kit::Vector> two = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_FALSE(OrderCellPoints(two));
    std::vector<kit::Vector> one = {{5, 5, 0}};
    EXPECT_TRUE(OrderCellPoints(one));
    // a square's corners given crosswise come back as a walk round it
    std::vector<kit::Vector> square = {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}};
    ASSERT_TRUE(OrderCellPoints(square));
    for (size_t i = 0; i < 4; ++i)
    {
        // Between neighbouring corners the x and y steps add up to 10; across a diagonal they
        // would add up to 20. Neither the starting corner nor the direction of the walk is fixed
        // by this check.
        const kit::Vector d = square[(i + 1) % 4] - square[i];
        EXPECT_FLOAT_EQ(std::fabs(d.x) + std::fabs(d.y), 10.0f) << i;
    }
}

// 2-D distance of a point outside the box (x0, y0) .. (x1, y1) to it.
float DistanceToBox(float x, float y, float x0, float y0, float x1, float y1)
{
    // The zero in each maximum covers points level with the box, so a point inside gets distance
    // 0. For the box 10 to 250, the point (270, 100) gives dx 20 and dy 0.
    const float dx = std::max({x0 - x, 0.0f, x - x1});
    const float dy = std::max({y0 - y, 0.0f, y - y1});
    return std::sqrt(dx * dx + dy * dy);
}

int32_t AlphaOf(const DetailVertex& v)
{
    // Alpha is the top byte of the colour; 0x80FFFFFF gives 128.
    return static_cast<int32_t>(v.color >> 24);
}

// In area mode alpha falls from 255 at the outline to 0 at half the border width. With a border of
// 40 a vertex 5 outside gets 255 * (1 - 5 / 20) = 191.25, cut to 191, and from 20 outwards it is
// 0.
TEST_F(EDetailPolygonTest, AreaBorderFadesOverHalfItsWidth)
{
    InstallFlatGround(0.0f);
    EDetailPolygon polygon;
    Fill(polygon.GetOutline(), {{10, 10}, {250, 10}, {250, 250}, {10, 250}});
    polygon.SetBorderWidth(40.0f);
    const std::vector<DetailVertex>& vertices = polygon.GetTriangleVertices();
    ASSERT_GT(vertices.size(), 0u);
    // Records that at least one vertex lies inside the fade. Without it, a mesh with nothing but
    // full and zero alpha could pass.
    bool between = false;
    for (const DetailVertex& v : vertices)
    {
        EXPECT_FLOAT_EQ(v.z, 1.0f);
        // The colour itself stays white, so the fade is carried by alpha alone.
        EXPECT_EQ(v.color & 0x00FFFFFFu, 0x00FFFFFFu);
        const float d = DistanceToBox(v.x, v.y, 10, 10, 250, 250);
        const int32_t expected = std::max(0, static_cast<int32_t>(255.0f * (1.0f - d / 20.0f)));
        EXPECT_NEAR(AlphaOf(v), expected, 1) << v.x << "," << v.y;
        between = between || (AlphaOf(v) > 0 && AlphaOf(v) < 255);
        // u is measured over the outline's own width of 240, not the grown mesh, so it leaves the
        // range 0 to 1 in the border: x -10 gives about -0.083.
        EXPECT_NEAR(v.u, (v.x - 10.0f) / 240.0f, 1e-5f);
    }
    EXPECT_TRUE(between);
    EXPECT_EQ(polygon.GetMeshBuffer()->GetVertexCount(), static_cast<int32_t>(vertices.size()));
    EXPECT_TRUE(polygon.IsVisible());
    // area mode sorts one below the order's key; test flags on its visibility object
    EXPECT_EQ(polygon.GetMeshObject()->GetOrderSortKey(), -1550);
    ASSERT_NE(polygon.GetMeshObject()->GetVisibilityObject(), nullptr);
    EXPECT_EQ(polygon.GetMeshObject()->GetVisibilityObject()->GetVisTestFlags(), 0x101u);
    // the world box is the outline grown by the border; the terrain under it is marked
    EXPECT_FLOAT_EQ(polygon.GetBoxMin().x, -30.0f);
    EXPECT_FLOAT_EQ(polygon.GetBoxMax().y, 290.0f);
    EXPECT_TRUE(IsTerrainSectorDirty(8, 8));
    EXPECT_TRUE(IsTerrainSectorDirty(7, 7));

    polygon.SetBorderWidth(0.0f);
    // The vertices are fetched again because the setter has rebuilt the mesh. Without a border
    // there is nothing to fade.
    for (const DetailVertex& v : polygon.GetTriangleVertices())
        EXPECT_EQ(AlphaOf(v), 255);
}

TEST_F(EDetailPolygonTest, PathStripFadesBeyondTheHalfWidth)
{
    InstallFlatGround(0.0f);
    EDetailPolygon polygon;
    Fill(polygon.GetOutline(), {{10, 0}, {500, 0}});
    // The half width is chosen so that the grid line at 128 falls 30 into the border of 40, which
    // puts vertices at a known point of the fade.
    polygon.SetHalfWidth(98.0f);
    polygon.SetBorderWidth(40.0f);
    // Switching to path mode also opens the outline, so its two points form a line with a strip on
    // either side instead of a closed area.
    polygon.SetMode(EDetailPolygon::kModePath);
    EXPECT_FALSE(polygon.GetOutline().IsClosed());
    const std::vector<DetailVertex>& vertices = polygon.GetTriangleVertices();
    ASSERT_GT(vertices.size(), 0u);
    // Counts the vertices at distance 128, so that the alpha check there cannot pass merely
    // because no such vertex exists.
    int32_t atCellEdge = 0;
    float minY = 1e9f, maxY = -1e9f;
    for (const DetailVertex& v : vertices)
    {
        const float d = std::fabs(v.y);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        if (d <= 98.0f)
        {
            EXPECT_EQ(AlphaOf(v), 255);
        }
        // 30 beyond the half width is 0.75 of the border
        if (std::fabs(d - 128.0f) < 1e-3f)
        {
            // A path fades over the whole border, unlike an area: 255 * (1 - 30 / 40) = 63.75, cut
            // to 63. Alpha reaches 0 at 98 + 40 = 138, which is also where the mesh ends.
            EXPECT_EQ(AlphaOf(v), 63);
            ++atCellEdge;
        }
        if (std::fabs(d - 138.0f) < 1e-3f)
        {
            EXPECT_EQ(AlphaOf(v), 0);
        }
        // u runs across the strip from its outer edge, v along it
        EXPECT_NEAR(v.u, (138.0f - v.y) / 2048.0f, 1e-4f);
        EXPECT_NEAR(v.v, (v.x - 10.0f + 98.0f) / 2048.0f, 1e-4f);
    }
    EXPECT_GT(atCellEdge, 0);
    EXPECT_NEAR(minY, -138.0f, 1e-3f);
    EXPECT_NEAR(maxY, 138.0f, 1e-3f);
    // At order 0 a path has the key -1549, one above the -1550 of an area.
    EXPECT_EQ(polygon.GetMeshObject()->GetOrderSortKey(), -1549);
}

TEST_F(EDetailPolygonTest, TooFewPointsOrALowDetailLevelInAGameHideTheMesh)
{
    InstallFlatGround(0.0f);
    // The variable is registered under the name the polygon looks up, and it has to exist before
    // the first rebuild here.
    ConsoleVar level("k7_detaillevel", 2, 0);
    EDetailPolygon polygon;
    Fill(polygon.GetOutline(), {{10, 10}, {100, 10}, {50, 100}});
    polygon.Rebuild();
    ASSERT_TRUE(polygon.IsVisible());
    EXPECT_EQ(polygon.GetMeshObject()->GetVisibleBitmask(), 1u);

    StartGame(1);
    // Level 1 hides the polygon once a game runs, and level 2 brings it back. The change takes
    // effect at the next rebuild, so each new value is followed by one.
    level.SetInt(1);
    polygon.Rebuild();
    EXPECT_FALSE(polygon.IsVisible());
    EXPECT_EQ(polygon.GetMeshObject()->GetVisibleBitmask(), 0u);

    level.SetInt(2);
    polygon.Rebuild();
    EXPECT_TRUE(polygon.IsVisible());
    // Two points are left, which enclose no area, so the rebuild must also empty the vertex buffer
    // and not just hide the old mesh.
    polygon.GetOutline().RemovePoint(polygon.GetOutline().GetPoint(0));
    polygon.Rebuild();
    EXPECT_FALSE(polygon.IsVisible());
    EXPECT_EQ(polygon.GetMeshBuffer()->GetVertexCount(), 0);
    // shown again only with a mesh
    polygon.SetVisible(true);
    EXPECT_EQ(polygon.GetMeshObject()->GetVisibleBitmask(), 0u);
}

TEST_F(EDetailPolygonTest, OrderLimits)
{
    EDetailPolygon polygon;
    for (int32_t i = 0; i < 60; ++i)
        polygon.RaiseOrder();
    EXPECT_EQ(polygon.GetOrder(), 50);
    // The base key of -1549 less the order: -1549 - 50 = -1599.
    EXPECT_EQ(polygon.GetMeshObject()->GetOrderSortKey(), -1599);
    for (int32_t i = 0; i < 200; ++i)
        polygon.LowerOrder();
    // The lower limit is -49, so the range of -49 to 50 holds 100 orders. The 200 calls are more
    // than enough to cross it from the top.
    EXPECT_EQ(polygon.GetOrder(), -49);
    EXPECT_EQ(polygon.GetTextureName(), BLString("detail.tga"));
}

TEST_F(EDetailPolygonTest, DoubleScalingDoublesEveryPolygonsScale)
{
    // The command must also succeed while the scene has no detail polygon to change.
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("dpDoubleScaling"));
    InstallFlatGround(0.0f);
    EnterEditor();
    kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/editor");
    // The polygon is created through the scene because the command takes no polygon and works on
    // those the scene holds.
    auto* polygon = EActor::AsDetailPolygon(mScene->CreateDetailPolygon());
    ASSERT_NE(polygon, nullptr);
    Fill(polygon->GetOutline(), {{10, 10}, {100, 10}, {50, 100}});
    polygon->SetTextureScale(3.0f);
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("dpDoubleScaling"));
    EXPECT_FLOAT_EQ(polygon->GetTextureScale(), 6.0f);
    ASSERT_NE(polygon->GetMeshBuffer()->GetDefaultTechnique(), nullptr);
    // The doubled scale has to reach the technique's parameters, not just the polygon's field, or
    // the drawn texture would keep its old size.
    EXPECT_EQ(polygon->GetMeshBuffer()->GetDefaultTechnique()->GetParameterText(), "gParams=6.0000,0,0,0;");
    EXPECT_EQ(polygon->GetMeshBuffer()->GetDefaultTechnique()->GetEffectName(), "editor_detailpoly");
}

// --- map records ---

TEST_F(EDetailPolygonTest, Version257RecordIsRebuiltFromItsOutline)
{
    InstallFlatGround(0.0f);
    RecordBytes head;
    head.Int(259)
        .Int(kActorDetailPolygon)
        .Int(5)
        .Wide("dp")
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0);
    head.Int(257);
    RecordBytes tail;
    // Version 257 has no order, which therefore reads as 0. The values here start with the half
    // width of 80, and the float after the texture name is the height offset, where version 259
    // has the texture scale.
    tail.Float(80.0f).Float(0.0f).Int(0).Int(2).Int(-1).Narrow("grass.tga").Float(3.0f);
    const std::string bytes =
        head.Str() + PolygonBytes({{10, 10}, {200, 10}, {200, 150}}) + tail.Str() + "\x01";
    EDetailPolygon polygon;
    ASSERT_TRUE(ReadMapRecord(polygon, bytes));
    EXPECT_EQ(polygon.GetOrder(), 0);
    EXPECT_EQ(polygon.GetBlendMode(), 2);
    EXPECT_FLOAT_EQ(polygon.GetHalfWidth(), 80.0f);
    EXPECT_FLOAT_EQ(polygon.GetHeightOffset(), 3.0f);
    EXPECT_EQ(polygon.GetTextureName(), BLString("grass.tga"));
    EXPECT_TRUE(polygon.GetOutline().IsClosed());
    EXPECT_EQ(polygon.GetOutline().GetPointCount(), 3);
    // no triangles stored: built from the outline, at the height offset
    ASSERT_GT(polygon.GetTriangleCount(), 0);
    // The ground is at 0, so the height of 3 comes from the stored offset alone.
    EXPECT_FLOAT_EQ(polygon.GetTriangleVertices()[0].z, 3.0f);
    EXPECT_FALSE(polygon.IsWorldAnchored());
}

TEST_F(EDetailPolygonTest, Version259RecordKeepsPlacementDefaultsAndUsesItsTriangles)
{
    RecordBytes head;
    head.Int(259)
        .Int(kActorDetailPolygon)
        .Int(6)
        .Wide("dp")
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0);
    head.Int(259);
    RecordBytes tail;
    // The order of 7 now comes first, and the float after the name is read as the texture scale.
    // Half width 60 and border 12 differ so that the box check below can confirm both.
    tail.Int(7).Float(60.0f).Float(12.0f).Int(1).Int(0).Int(99).Narrow("mud_c.dds").Float(2.0f);
    std::string bytes = head.Str() + PolygonBytes({{0, 0}, {300, 0}}) + tail.Str() + "\x01";
    RecordBytes triangles;
    triangles.Int(1);
    // A vertex is nine values of four bytes, 36 bytes in all, and a triangle is 108. The x values
    // 0, 10 and 20 tell the three vertices apart.
    for (int32_t v = 0; v < 3; ++v)
        triangles.Float(v * 10.0f)
            .Float(1)
            .Float(2)
            .Int(static_cast<int32_t>(0x80FFFFFFu))
            .Float(0.5f)
            .Float(0.25f)
            .Float(0)
            .Float(0)
            .Float(1);
    bytes += triangles.Str();
    EDetailPolygon polygon;
    ASSERT_TRUE(ReadMapRecord(polygon, bytes));
    EXPECT_EQ(polygon.GetOrder(), 7);
    EXPECT_EQ(polygon.GetMode(), EDetailPolygon::kModePath);
    EXPECT_FALSE(polygon.GetOutline().IsClosed());
    EXPECT_FLOAT_EQ(polygon.GetTextureScale(), 2.0f);
    EXPECT_FLOAT_EQ(polygon.GetTextureOffset1(), 0.0f);
    EXPECT_FALSE(polygon.IsWorldAnchored());
    EXPECT_FALSE(polygon.IsNotPainted());
    // A strip along the 300-unit outline would need more than one triangle, so a count of 1 shows
    // that the stored mesh was used and not rebuilt.
    ASSERT_EQ(polygon.GetTriangleCount(), 1);
    EXPECT_FLOAT_EQ(polygon.GetTriangleVertices()[2].x, 20.0f);
    EXPECT_EQ(polygon.GetTriangleVertices()[1].color, 0x80FFFFFFu);
    EXPECT_EQ(polygon.GetMeshBuffer()->GetVertexCount(), 3);
    // world box: the outline grown by border and half width
    EXPECT_FLOAT_EQ(polygon.GetBoxMin().y, -72.0f);
    mScene->GetGrid().RemoveActor(&polygon, true);
}

TEST_F(EDetailPolygonTest, NewestRecordRoundTripsAndMatchesTheGoldenFile)
{
    InstallFlatGround(0.0f);
    EDetailPolygon polygon;
    polygon.SetName(u"meadow");
    Fill(polygon.GetOutline(), {{10, 10}, {300, 20}, {150, 200}});
    polygon.SetBlendMode(1);
    polygon.SetBorderWidth(16.0f);
    // These fields belong to the newest layout. The values set here are the ones the checks on the
    // copy expect back.
    polygon.SetTextureOffset1(3.0f);
    polygon.SetTextureRotation(45.0f);
    polygon.SetWorldAnchored(false);
    polygon.SetNotPainted(true);
    polygon.SetPainterOption(true);
    polygon.RaiseOrder();
    const std::string bytes = MapRecordOf(polygon);

    EDetailPolygon back;
    ASSERT_TRUE(ReadMapRecord(back, bytes));
    EXPECT_EQ(back.GetNameA(), "meadow");
    EXPECT_EQ(back.GetOrder(), 1);
    EXPECT_EQ(back.GetBlendMode(), 1);
    EXPECT_FLOAT_EQ(back.GetTextureOffset1(), 3.0f);
    EXPECT_FLOAT_EQ(back.GetTextureRotation(), 45.0f);
    EXPECT_FALSE(back.IsWorldAnchored());
    EXPECT_TRUE(back.IsNotPainted());
    EXPECT_TRUE(back.GetPainterOption());
    // The counts are compared first, as a fatal check, because the memory comparison below reads
    // as many bytes as the original holds.
    ASSERT_EQ(back.GetTriangleCount(), polygon.GetTriangleCount());
    EXPECT_EQ(std::memcmp(back.GetTriangleVertices().data(), polygon.GetTriangleVertices().data(),
                          polygon.GetTriangleVertices().size() * sizeof(DetailVertex)),
              0);
    // Writing the copy again must give the same bytes, which also covers stored fields that have
    // no check of their own above.
    EXPECT_EQ(MapRecordOf(back), bytes);

    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/detailpolygon_v263.bin";
    // The variable rewrites the reference file before it is compared, so it is meant for a
    // deliberate change of the layout or the mesh; an ordinary run only reads the file.
    if (std::getenv("VX_REGENERATE") != nullptr)
        std::ofstream(golden, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(vxtest::ReadFileBytes(golden), bytes);
}

TEST_F(EDetailPolygonTest, DamagedTriangleCountsAreRefusedAndChangeNothing)
{
    InstallFlatGround(0.0f);
    EDetailPolygon source;
    Fill(source.GetOutline(), {{10, 10}, {100, 10}, {50, 100}});
    source.Rebuild();
    const std::string whole = MapRecordOf(source);
    // The triangles end the record at 108 bytes each, with their four-byte count just before them,
    // so the count's place can be found from the end whatever the length of the name and outline.
    const size_t countAt = whole.size() - static_cast<size_t>(source.GetTriangleCount()) * 108 - 4;
    auto withCount = [&](int32_t count)
    {
        RecordBytes replaced;
        replaced.Int(count);
        std::string out = whole;
        out.replace(countAt, 4, replaced.Str());
        return out;
    };
    // 0x7FFFFFFF triangles of 108 bytes overflow a 32-bit size, so a reader that multiplied in 32
    // bits could take the count for a small one. One triangle too many tests the exact limit, as
    // only the last 108 bytes are missing.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"count beyond the file", withCount(0x7FFFFFFF)},
        {"one more than stored", withCount(source.GetTriangleCount() + 1)},
        {"negative count", withCount(-1)},
        {"last triangle cut short", whole.substr(0, whole.size() - 5)},
        {"outline cut short", whole.substr(0, 54 + 4 + 10)},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        // The target starts with a name and a half width of its own but no outline, so both
        // overwritten values and points left over from a partial read would show.
        EDetailPolygon polygon;
        polygon.SetName(u"kept");
        polygon.SetHalfWidth(33.0f);
        EXPECT_FALSE(ReadMapRecord(polygon, bytes));
        EXPECT_EQ(polygon.GetNameA(), "kept");
        EXPECT_FLOAT_EQ(polygon.GetHalfWidth(), 33.0f);
        EXPECT_EQ(polygon.GetOutline().GetPointCount(), 0);
        EXPECT_EQ(polygon.GetTriangleCount(), 0);
    }
}

TEST_F(EDetailPolygonTest, SaveRecordRoundTrips)
{
    InstallFlatGround(0.0f);
    EDetailPolygon polygon;
    Fill(polygon.GetOutline(), {{10, 10}, {100, 10}, {50, 100}});
    polygon.SetTextureScale(5.0f);
    polygon.SetNotPainted(true);
    EMemoryArchive archive;
    archive.SetVersion(291);
    ASSERT_TRUE(polygon.SerializeTo(&archive));

    EDetailPolygon back;
    EMemoryArchive in(*archive.GetStream());
    // The version is not taken from the stream here; the reading archive must be given the same
    // number as the writing one before it is used.
    in.SetVersion(291);
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_FLOAT_EQ(back.GetTextureScale(), 5.0f);
    EXPECT_TRUE(back.IsNotPainted());
    EXPECT_EQ(back.GetOutline().GetPointCount(), 3);
    // The save record brings its triangles along, and they must match in number and then bit for
    // bit.
    ASSERT_EQ(back.GetTriangleCount(), polygon.GetTriangleCount());
    EXPECT_EQ(std::memcmp(back.GetTriangleVertices().data(), polygon.GetTriangleVertices().data(),
                          polygon.GetTriangleVertices().size() * sizeof(DetailVertex)),
              0);
}

} // namespace

namespace
{

TEST_F(EDetailPolygonTest, DetailLevelChangeRebuildsTheScenesPolygons)
{
    InstallFlatGround(0.0f);
    ConsoleVar level("k7_detaillevel", 2, 0);
    // RebuildAllInScene takes no polygon, so the one under test is made by the scene and not as a
    // local variable.
    auto* polygon = EActor::AsDetailPolygon(mScene->CreateDetailPolygon());
    ASSERT_NE(polygon, nullptr);
    Fill(polygon->GetOutline(), {{10, 10}, {100, 10}, {50, 100}});
    polygon->Rebuild();
    ASSERT_TRUE(polygon->IsVisible());
    StartGame(1);
    level.SetInt(1);
    EDetailPolygon::RebuildAllInScene();
    EXPECT_FALSE(polygon->IsVisible());
    // Any level from 2 up shows the polygon; 3 is used here and 2 in the test of a single polygon.
    level.SetInt(3);
    EDetailPolygon::RebuildAllInScene();
    EXPECT_TRUE(polygon->IsVisible());
}

} // namespace
