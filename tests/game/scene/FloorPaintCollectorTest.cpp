/*
 * Checks how decals and detail polygons are turned into the plain objects that floor painting
 * works from, and how the installed hook finds them for one floor tile. The conversion is tested
 * on actors outside the scene first, then through the hook on actors the scene created. The last
 * test saves and loads a map and expects no tile to be left marked for painting. The image cache,
 * the sector marks, the ground and the hooks are shared by the whole program, so the fixture or
 * the test that sets them also puts them back.
 */
#include "game/scene/FloorPaintCollector.h"
#include "../SceneTestFixture.h"
#include "../TgaTestFiles.h"
#include "../world/WorldTestGround.h"
#include "game/scene/ScenePartHooks.h"
#include "game/scene/TgaImageCache.h"
#include "game/world/EActorTypes.h"
#include "game/world/EDecal.h"
#include "game/world/EDetailPolygon.h"
#include "game/world/MapRecordIO.h"
#include "render/TerrainSectors.h"

#include <cmath>

namespace
{

class FloorPaintCollectorTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        TgaImageCache::Create();
        ClearTerrainSectorMarks();
        InstallFlatGround(0.0f);
        TgaSpec diffuse;
        // Width and height differ, so an exchange of the two shows up in the checks.
        diffuse.width = 8;
        diffuse.height = 4;
        mDir.Write("ground/oil_c.tga", MakeTga(diffuse));
        mDir.Write("ground/oil_n.tga", MakeTga(diffuse));
    }
    void TearDown() override
    {
        // The fixture's own ground, cache and marks go before the base fixture takes down its
        // part.
        ClearGround();
        TgaImageCache::Destroy();
        ClearTerrainSectorMarks();
        SceneTest::TearDown();
    }

    // No file of this name is written: only oil_c.tga and oil_n.tga exist, and the colour and
    // normal images are both found from the plain name.
    BLWString Texture() const { return PathOf("ground/oil.tga"); }

    // Leaves the closed state of the outline alone, so the strip test opens its outline before
    // filling it. The bounds are worked out once, after the last point.
    static void Fill(EPolygon& polygon, std::initializer_list<std::pair<float, float>> points)
    {
        polygon.SetRecordUndo(false);
        for (const auto& [x, y] : points)
            polygon.AddPoint(x, y, 0.0f, false);
        polygon.RecalcBounds();
    }
};

TEST_F(FloorPaintCollectorTest, DecalsAndDetailPolygonsAreCopiedWithTheirPaintingFields)
{
    EDecal decal;
    decal.SetTexture(Texture());
    decal.SetWidth(300.0f);
    decal.SetHeight(200.0f);
    decal.SetRotation(0.5f);
    decal.SetPosition(kit::Vector(100.0f, -50.0f, 0.0f));
    decal.SetOrder(7);
    // The same object is filled again by the polygon and the strip further down, so a conversion
    // must overwrite what the one before left in it.
    FloorPaintObject object;
    ASSERT_TRUE(MakeFloorPaintObject(decal, object));
    EXPECT_EQ(object.kind, FloorPaintObject::Kind::Decal);
    EXPECT_EQ(object.paintOrder, 7);
    EXPECT_FLOAT_EQ(object.x, 100.0f);
    EXPECT_FLOAT_EQ(object.y, -50.0f);
    EXPECT_FLOAT_EQ(object.rotation, 0.5f);
    EXPECT_FLOAT_EQ(object.width, 300.0f);
    EXPECT_FLOAT_EQ(object.height, 200.0f);
    ASSERT_TRUE(object.colour.present && object.normal.present);
    EXPECT_EQ(object.colour.width, 8);
    EXPECT_EQ(object.colour.height, 4);
    EXPECT_EQ(object.colour.pixels, decal.GetDiffuseImage()->GetPixels());

    // a closed area with a border: the outline comes grown by it, and the
    // copy stays when the polygon changes
    EDetailPolygon polygon;
    Fill(polygon.GetOutline(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    polygon.SetBorderWidth(20.0f);
    polygon.SetHalfWidth(7.0f);
    polygon.SetTextureScale(3.0f);
    polygon.SetTextureOffset1(0.25f);
    polygon.SetTextureOffset2(0.5f);
    polygon.SetTextureRotation(30.0f);
    // The names change on the way: world anchored becomes ofsGlobal, not painted becomes
    // useOnlyNormalMap, the painter option becomes ignoreSpec, and blend mode 1 sets overlay.
    polygon.SetWorldAnchored(false);
    polygon.SetNotPainted(true);
    polygon.SetPainterOption(true);
    polygon.SetBlendMode(1);
    ASSERT_TRUE(MakeFloorPaintObject(polygon, object));
    EXPECT_EQ(object.kind, FloorPaintObject::Kind::DetailPolygon);
    EXPECT_TRUE(object.closed);
    EXPECT_TRUE(object.overlay);
    EXPECT_FLOAT_EQ(object.stripWidth, 7.0f);
    EXPECT_FLOAT_EQ(object.borderWidth, 20.0f);
    EXPECT_FLOAT_EQ(object.scale, 3.0f);
    EXPECT_FLOAT_EQ(object.xOfs, 0.25f);
    EXPECT_FLOAT_EQ(object.yOfs, 0.5f);
    EXPECT_FLOAT_EQ(object.rot, 30.0f);
    EXPECT_FALSE(object.ofsGlobal);
    EXPECT_TRUE(object.useOnlyNormalMap);
    EXPECT_TRUE(object.ignoreSpec);
    ASSERT_TRUE(object.outline);
    // If the outline were shared with the polygon, its left edge would now lie near 4986 and not
    // near -14.
    polygon.GetOutline().Move(5000.0f, 0.0f, 0.0f);
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    object.outline->GetBounds(minX, minY, maxX, maxY);
    // each corner moved 20 units out along its bisector
    const float d = 20.0f / std::sqrt(2.0f);
    // 20 divided by the root of 2 is about 14.14, so the square of 100 units reaches from -14.14
    // to 114.14 on both axes.
    EXPECT_NEAR(minX, -d, 0.01f);
    EXPECT_NEAR(minY, -d, 0.01f);
    EXPECT_NEAR(maxX, 100.0f + d, 0.01f);
    EXPECT_NEAR(maxY, 100.0f + d, 0.01f);
    EXPECT_TRUE(object.outline->IsInside(-10.0f, 50.0f));
    // The middle lies 50 units from the polygon's own edge but 64.14 from the grown one.
    EXPECT_NEAR(object.outline->GetEdgeDistance(50.0f, 50.0f), 50.0f + d, 0.01f);

    // an open strip keeps its line; its ends do not attract
    EDetailPolygon strip;
    strip.GetOutline().SetClosed(false);
    Fill(strip.GetOutline(), {{0, 0}, {100, 0}});
    strip.SetMode(EDetailPolygon::kModePath);
    strip.SetBorderWidth(10.0f);
    ASSERT_TRUE(MakeFloorPaintObject(strip, object));
    EXPECT_FALSE(object.closed);
    ASSERT_TRUE(object.outline);
    float sx = 1.0f;
    float sy = 1.0f;
    bool left = false;
    EXPECT_NEAR(object.outline->GetSegmentDistance(40.0f, 6.0f, sx, sy, left), 6.0f, 0.001f);
    EXPECT_FLOAT_EQ(sx, 0.0f);
    // The point lies only 5 units before the start of the line, yet the distance exceeds 1000, so
    // paint does not run past the ends of a strip.
    EXPECT_GT(object.outline->GetSegmentDistance(-5.0f, 0.0f, sx, sy, left), 1000.0f);

    EActor other(kActorDecal << 1);
    EXPECT_FALSE(MakeFloorPaintObject(other, object));
}

TEST_F(FloorPaintCollectorTest, TheInstalledHookCollectsWhatTheGridHoldsOnATile)
{
    auto* polygon = EActor::AsDetailPolygon(mScene->CreateDetailPolygon());
    ASSERT_NE(polygon, nullptr);
    Fill(polygon->GetOutline(), {{10, 10}, {100, 10}, {50, 100}});
    polygon->SetTexture("oil.tga");
    polygon->Rebuild();
    auto* decal = EActor::AsDecal(mScene->CreateDecal());
    ASSERT_NE(decal, nullptr);
    decal->SetTexture(Texture());
    decal->SetPosition(kit::Vector(300.0f, 300.0f, 0.0f));
    decal->Rebuild();

    InstallFloorPaintCollector();
    ASSERT_TRUE(IsFloorPaintCollectorInstalled());
    std::vector<FloorPaintObject> found;
    // the tile from the origin to the north-east holds both
    GetTerrainFloorHooks().collectPaintObjects(0.0f, 0.0f, 2048.0f, found);
    ASSERT_EQ(found.size(), 2u);
    // The order in which the hook delivers is left open; it is enough that one object of each kind
    // came.
    EXPECT_NE(found[0].kind, found[1].kind);
    // The list is emptied first, so that the two objects already found cannot be taken for a
    // result of the next call.
    found.clear();
    GetTerrainFloorHooks().collectPaintObjects(-16384.0f, -16384.0f, 2048.0f, found);
    EXPECT_TRUE(found.empty());
    RemoveFloorPaintCollector();
    EXPECT_FALSE(IsFloorPaintCollectorInstalled());
}

TEST_F(FloorPaintCollectorTest, ALoadedMapLeavesNoFloorTileMarked)
{
    // the router's chunk: nothing but an empty value
    ScenePartHooks& parts = GetScenePartHooks();
    parts.writeRouterMapChunk = [](BLFile* file) { return maprecord::WriteInt(file, 0); };
    parts.readRouterMapChunk = [](BLFile* file)
    {
        int32_t value = 0;
        return maprecord::ReadInt(file, value);
    };
    BLFile* out = OpenWrite("map.bin");
    // The result is kept until the file is closed, because a failed ASSERT leaves the test at
    // once.
    const bool saved = mScene->SaveMap(out);
    Close(out);
    ASSERT_TRUE(saved);
    // The box reaches 100 units to each side of the origin, where four tiles meet, so four marks
    // are set for the load to remove.
    MarkTerrainSectorsDirty(kit::BoundingBox(kit::Vector(-100, -100, 0), kit::Vector(100, 100, 0)));
    ASSERT_EQ(CountDirtyTerrainSectors(), 4);
    BLFile* in = BLFileSystem::GetInstance()->Open(PathOf("map.bin"), BLFM_READ, false, 0);
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(mScene->LoadMap(in));
    Close(in);
    EXPECT_EQ(CountDirtyTerrainSectors(), 0);
    // TearDown does not touch these hooks, so the test restores the defaults itself.
    GetScenePartHooks() = ScenePartHooks();
}

} // namespace
