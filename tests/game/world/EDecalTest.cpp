/*
 * Builds decals over synthetic ground and checks the mesh they produce, then sends them through
 * map records and save archives. Most tests start from Build, which sets size, rotation and
 * position before rebuilding, and then compare vertices, indices, boxes and sort keys with figures
 * worked out by hand. Record tests use either bytes assembled by DecalRecord or the bytes of a
 * freshly built decal, and the damaged inputs must leave the target as it was. Ground, textures,
 * image cache and terrain marks are shared state, so the fixture resets them around each test.
 */
#include "game/world/EDecal.h"
#include "../SceneTestFixture.h"
#include "../TgaTestFiles.h"
#include "WorldTestGround.h"
#include "game/scene/TgaImageCache.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitVisibilityObject.h"
#include "render/TerrainSectors.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

// The base scene is set up first and torn down last, so the ground, image cache and textures used
// here exist only while a scene does.
class EDecalTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        TgaImageCache::Create();
        kit::GetTextureManager().Clear();
        // Some tests compare the total number of marked sectors, 4 in one and 0 in another, so
        // marks left by an earlier test would spoil the count.
        ClearTerrainSectorMarks();
    }
    void TearDown() override
    {
        ClearGround();
        kit::GetTextureManager().Clear();
        TgaImageCache::Destroy();
        ClearTerrainSectorMarks();
        SceneTest::TearDown();
    }

    // A decal of the given size, rebuilt at the position.
    static std::unique_ptr<EDecal> Build(float width, float height, float rotation = 0.0f,
                                         kit::Vector position = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto decal = std::make_unique<EDecal>();
        decal->SetWidth(width);
        decal->SetHeight(height);
        decal->SetRotation(rotation);
        decal->SetPosition(position);
        // Rebuild comes last because the mesh depends on the values set above: the ground is
        // sampled at world positions, and the vertices are stored relative to the decal's
        // position.
        decal->Rebuild();
        return decal;
    }

    // The texture pair in the test folder; the diffuse image w x h.
    std::string WriteTexturePair(const std::string& base, int32_t width, int32_t height)
    {
        // The two images get different sizes so that a test can tell from the width alone which
        // file ended up as the diffuse image and which as the normal image.
        TgaSpec diffuse;
        diffuse.width = width;
        diffuse.height = height;
        TgaSpec normal;
        normal.width = 4;
        normal.height = 4;
        mDir.Write("decals/" + base + "_c.tga", MakeTga(diffuse));
        mDir.Write("decals/" + base + "_n.tga", MakeTga(normal));
        // The closing slash lets callers append a file name directly, and the same string serves
        // for comparing full file names.
        return (mDir.Path() / "decals").string() + "/";
    }
};

// The x of the first row's vertices: columns run from +W/2 towards -W/2.
std::vector<float> FirstRowX(const EDecal& decal, int32_t columns)
{
    std::vector<float> xs;
    const std::vector<DecalVertex> vertices = decal.GetVertices();
    // A row of n columns has n + 1 vertices, hence the <=. The second bound returns a short list
    // if the mesh is smaller than expected, which the caller's size check then reports instead of
    // a read past the end.
    for (int32_t i = 0; i <= columns && i < static_cast<int32_t>(vertices.size()); ++i)
        xs.push_back(vertices[static_cast<size_t>(i)].x);
    return xs;
}

// Width is split into tiles of 64 plus one narrower column for what remains. For 100 the row runs
// 50, 50 - 64 = -14, -14 - 36 = -50. For 64.5 the leftover 0.5 is dropped, so the row ends at
// 32.25 - 64 = -31.75 and not at -32.25.
TEST_F(EDecalTest, TilesOf64WithTheRemainderRule)
{
    InstallFlatGround(0.0f);
    struct Case
    {
        // The height stays at 64 throughout, which is one row of tiles and so two rows of
        // vertices.
        float width;
        int32_t columns;
        std::vector<float> xs;
    };
    const std::vector<Case> cases = {
        {100.0f, 2, {50.0f, -14.0f, -50.0f}},
        {128.0f, 2, {64.0f, 0.0f, -64.0f}},
        {20.0f, 1, {10.0f, -10.0f}},
        // a remainder below 1 is no column: 64.5 gives one column of 64
        {64.5f, 1, {32.25f, -31.75f}},
        {0.5f, 0, {0.25f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        auto decal = Build(c.width, 64.0f);
        const auto vertices = decal->GetVertices();
        // Two vertex rows of columns + 1 each. A width of 0.5 has no column but still yields 2
        // vertices, both at x 0.25, with no triangles. The check is fatal because the code below
        // reads the first and last vertex.
        ASSERT_EQ(vertices.size(), static_cast<size_t>((c.columns + 1) * 2));
        EXPECT_EQ(decal->GetTriangleCount(), 2 * c.columns);
        // Two triangles per tile with three indices each; the mesh buffer must report the same
        // number of primitives as the decal itself.
        EXPECT_EQ(decal->GetIndices().size(), static_cast<size_t>(6 * c.columns));
        EXPECT_EQ(decal->GetMeshBuffer()->GetCurrentPrimitiveCount(), 2 * c.columns);
        const std::vector<float> xs = FirstRowX(*decal, c.columns);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-3f) << i;
        // u falls from 1 at +x; v rises from 0 at +y; all 8 above the ground
        EXPECT_FLOAT_EQ(vertices[0].u, 1.0f);
        EXPECT_FLOAT_EQ(vertices[0].v, 0.0f);
        EXPECT_NEAR(vertices.back().v, 1.0f, 1e-6f);
        for (const DecalVertex& v : vertices)
            EXPECT_FLOAT_EQ(v.z, 8.0f);
    }
    // With both sides below 1 there are neither columns nor rows, and the decal must cope with
    // having nothing to draw.
    auto none = Build(0.5f, 0.5f);
    EXPECT_EQ(none->GetTriangleCount(), 0);
}

TEST_F(EDecalTest, GridDropsOntoTheGroundAndMissesKeepTheLastHit)
{
    // ground z = x / 10 + 50 for x >= 0 only
    InstallGround(2, 2, 1000.0f, 0.0f, -500.0f, {50.0f, 150.0f, 50.0f, 150.0f});
    // At position x 64 a width of 256 covers world x 192 down to -64: four columns, five vertices
    // per row, ten in all. The last column lies where there is no ground.
    auto decal = Build(256.0f, 64.0f, 0.0f, kit::Vector(64.0f, 0.0f, 20.0f));
    const std::vector<DecalVertex> vertices = decal->GetVertices();
    ASSERT_EQ(vertices.size(), 10u);
    // first row from world x 192 down to -64: hits up to x 0, then a miss
    const float expected[5] = {192.0f / 10 + 50, 128.0f / 10 + 50, 64.0f / 10 + 50, 50.0f, 50.0f};
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(vertices[static_cast<size_t>(i)].x, 128.0f - 64.0f * i, 1e-3f);
        // Vertex heights are local: ground height minus the decal's own z of 20, plus the lift of
        // 8. The first vertex gets 69.2 - 20 + 8 = 57.2; the last has no ground below it and
        // reuses the 50 found at x 0, giving 38.
        EXPECT_NEAR(vertices[static_cast<size_t>(i)].z, expected[i] - 20.0f + 8.0f, 0.05f) << i;
    }
    // normals of a sloped mesh lean against the slope; tangents are unit
    EXPECT_LT(vertices[1].nx, 0.0f);
    EXPECT_GT(vertices[1].nz, 0.9f);
    for (const DecalVertex& v : vertices)
        EXPECT_NEAR(std::sqrt(v.tx * v.tx + v.ty * v.ty + v.tz * v.tz), 1.0f, 1e-4f);
    // the boxes: local from the vertices, world moved by the position
    EXPECT_NEAR(decal->GetLocalBox().min.x, -128.0f, 1e-3f);
    EXPECT_NEAR(decal->GetBoxMin().x, -64.0f, 1e-3f);
    EXPECT_NEAR(decal->GetBoxMax().y, 32.0f, 1e-3f);
    ASSERT_NE(decal->GetVisibilityObject(), nullptr);
    // the terrain under the decal is to be painted again
    EXPECT_TRUE(IsTerrainSectorDirty(8, 8));
    EXPECT_TRUE(IsTerrainSectorDirty(7, 7));
    EXPECT_EQ(CountDirtyTerrainSectors(), 4);
}

TEST_F(EDecalTest, FlatGroundGivesUpNormalsAndTangentsAlongMinusX)
{
    InstallFlatGround(0.0f);
    auto decal = Build(128.0f, 128.0f);
    for (const DecalVertex& v : decal->GetVertices())
    {
        EXPECT_NEAR(v.nz, 1.0f, 1e-6f);
        // The tangent follows the direction in which the columns run, from +x to -x.
        EXPECT_NEAR(v.tx, -1.0f, 1e-6f);
    }
}

TEST_F(EDecalTest, QuarterTurnTurnsTheCornersAQuarterTurn)
{
    InstallFlatGround(0.0f);
    auto straight = Build(192.0f, 64.0f);
    // The rotation is in radians; this value is a quarter of a full turn.
    auto turned = Build(192.0f, 64.0f, 1.5707964f);
    const auto a = straight->GetVertices();
    const auto b = turned->GetVertices();
    ASSERT_EQ(a.size(), b.size());
    // Both decals have the same size, so vertex i is the same grid point in both and can be
    // compared by index. The first one, (96, 32), has to land on (-32, 96).
    for (size_t i = 0; i < a.size(); ++i)
    {
        // yaw turns x towards y: (x, y) becomes (-y, x)
        EXPECT_NEAR(b[i].x, -a[i].y, 1e-3f) << i;
        EXPECT_NEAR(b[i].y, a[i].x, 1e-3f) << i;
    }
}

// A 16-bit index can name 65536 vertices, so (columns + 1) * (rows + 1) may not exceed that. 300 x
// 300 tiles would need 301 * 301 = 90601 and are cut to 255 x 255, exactly 65536. With one row,
// 65536 / 2 - 1 = 32767 columns remain. With two columns, 65536 / 3 rounds down to 21845 vertex
// rows, so 21844 rows of tiles.
TEST_F(EDecalTest, OversizeDecalIsCutToWhatSixteenBitIndicesReach)
{
    InstallFlatGround(0.0f, 16384.0f);
    struct Case
    {
        float width, height;
        int32_t columns, rows;
    };
    for (const Case& c : {Case{64.0f * 300, 64.0f * 300, 255, 255}, Case{64.0f * 40000 + 10, 64.0f, 32767, 1},
                          Case{100.0f, 64.0f * 70000, 2, 21844}})
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Earlier console output is dropped so that the message has to come from this case's own
        // rebuild.
        mConsole->Forget();
        auto decal = Build(c.width, c.height);
        EXPECT_TRUE(mConsole->Has("needs more than 65536 vertices"));
        const size_t count = decal->GetVertices().size();
        EXPECT_EQ(count, static_cast<size_t>((c.columns + 1) * (c.rows + 1)));
        EXPECT_LE(count, 65536u);
        EXPECT_EQ(decal->GetTriangleCount(), 2 * c.columns * c.rows);
        const std::vector<uint16_t> indices = decal->GetIndices();
        // The largest index must be the last vertex. An index that wrapped round at 16 bits would
        // leave the maximum too small or point back into the first rows.
        EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), count - 1);
        // The decal's own width shrinks along with the grid: the first case ends at 255 * 64 =
        // 16320. In the third only the rows are cut, so the width stays at 100, less than the 128
        // of two full tiles.
        EXPECT_FLOAT_EQ(decal->GetWidth(), std::min(c.width, 64.0f * c.columns));
    }
}

TEST_F(EDecalTest, TextureNamingAndSizeFromTheDiffuseTexture)
{
    const std::string folder = WriteTexturePair("oil", 50, 30);
    // All three spellings must lead to the same two files: a name with another extension, one
    // without the _c suffix, and the exact diffuse name.
    for (const std::string name : {"oil_c.dds", "oil.tga", "oil_c.tga"})
    {
        SCOPED_TRACE(name);
        EDecal decal;
        decal.SetTexture(FSDevice::FromOsPath(folder + name));
        ASSERT_NE(decal.GetDiffuseImage(), nullptr);
        EXPECT_EQ(decal.GetDiffuseImage()->GetWidth(), 50);
        EXPECT_EQ(decal.GetNormalImage()->GetWidth(), 4);
        // The decal takes two units per pixel of the diffuse image: 50 x 30 pixels become 100 x
        // 60.
        EXPECT_FLOAT_EQ(decal.GetWidth(), 100.0f);
        EXPECT_FLOAT_EQ(decal.GetHeight(), 60.0f);
        ASSERT_NE(decal.GetMeshBuffer()->GetChannelTexture(1), nullptr);
        // Channel 0 carries the diffuse texture and channel 1 the normal texture, both under the
        // resolved names and not the name passed in.
        EXPECT_EQ(decal.GetMeshBuffer()->GetChannelTexture(0)->GetFilename(), folder + "oil_c.tga");
        EXPECT_EQ(decal.GetMeshBuffer()->GetChannelTexture(1)->GetFilename(), folder + "oil_n.tga");
    }
}

TEST_F(EDecalTest, OrderLimitsAndSortKey)
{
    EDecal decal;
    for (int32_t i = 0; i < 60; ++i)
        decal.RaiseOrder();
    EXPECT_EQ(decal.GetOrder(), 50);
    // The key is -1649 minus the order, so a higher order gives a lower key. Raising stops at 50
    // and lowering at -49, however often they are called.
    EXPECT_EQ(decal.GetMeshObject()->GetOrderSortKey(), -1649 - 50);
    EXPECT_EQ(decal.GetMeshObject()->GetOrderStage(), 0x8000);
    for (int32_t i = 0; i < 200; ++i)
        decal.LowerOrder();
    EXPECT_EQ(decal.GetOrder(), -49);
    // SetOrder is not held to the limits of raising and lowering: 200 is kept, and the key becomes
    // -1649 - 200 = -1849.
    decal.SetOrder(200);
    EXPECT_EQ(decal.GetOrder(), 200);
    EXPECT_EQ(decal.GetMeshObject()->GetOrderSortKey(), -1849);
    // A new decal starts with only the lowest bit set. Hiding clears the mask and showing sets all
    // 32 bits, so a hide and show does not bring back the initial value.
    EXPECT_EQ(decal.GetMeshObject()->GetVisibleBitmask(), 1u);
    decal.SetVisible(false);
    EXPECT_EQ(decal.GetMeshObject()->GetVisibleBitmask(), 0u);
    decal.SetVisible(true);
    EXPECT_EQ(decal.GetMeshObject()->GetVisibleBitmask(), 0xFFFFFFFFu);
}

TEST_F(EDecalTest, CopyTakesTextureSizeRotationAndOrder)
{
    const std::string folder = WriteTexturePair("tar", 8, 8);
    EDecal source;
    source.SetTexture(FSDevice::FromOsPath(folder + "tar.tga"));
    // SetTexture sets the size from the 8 x 8 image, 16 x 16 units, so the width has to be changed
    // after it. The height is left alone and shows in the copy as 16.
    source.SetWidth(300.0f);
    source.SetRotation(0.5f);
    source.SetOrder(7);
    EDecal copy(source);
    EXPECT_EQ(copy.GetTextureName(), source.GetTextureName());
    EXPECT_FLOAT_EQ(copy.GetWidth(), 300.0f);
    EXPECT_FLOAT_EQ(copy.GetHeight(), 16.0f);
    EXPECT_FLOAT_EQ(copy.GetRotation(), 0.5f);
    // The copied order has to reach the copy's own mesh object too: -1649 - 7 = -1656. Its
    // visibility mask has every bit set, unlike the single bit of a decal built from nothing.
    EXPECT_EQ(copy.GetMeshObject()->GetOrderSortKey(), -1656);
    EXPECT_EQ(copy.GetMeshObject()->GetVisibleBitmask(), 0xFFFFFFFFu);
}

TEST_F(EDecalTest, VisibilityObjectsTakeAndGiveTheMesh)
{
    InstallFlatGround(0.0f);
    auto a = Build(64.0f, 64.0f, 0.0f, kit::Vector(100.0f, 0.0f, 0.0f));
    auto b = Build(64.0f, 64.0f, 0.0f, kit::Vector(-100.0f, 0.0f, 0.0f));
    auto shared = kit::VisibilityObject::Create();
    // Each decal moves its mesh object into the shared visibility object, whose box then joins
    // both: 100 + 32 = 132 on one side and -100 - 32 = -132 on the other.
    a->SetVisibilityObject(shared);
    b->SetVisibilityObject(shared);
    EXPECT_EQ(a->GetVisibilityObject(), shared);
    EXPECT_EQ(shared->GetObjectCount(), 2);
    const kit::BoundingBox& box = shared->GetBoundingBox();
    EXPECT_NEAR(box.min.x, -132.0f, 1e-3f);
    EXPECT_NEAR(box.max.x, 132.0f, 1e-3f);
    // Destroying a decal must take its mesh object out of the shared visibility object, which
    // lives on with the other decal.
    b.reset();
    EXPECT_EQ(shared->GetObjectCount(), 1);
    EXPECT_TRUE(shared->AreBoundsChanged());
}

// --- map records ---

// A record of an older version by hand: one tile of two triangles.
std::string DecalRecord(int32_t version, const std::string& name, bool cutIndex = false)
{
    RecordBytes bytes;
    bytes.Int(259)
        .Int(kActorDecal)
        .Int(12)
        .Wide("decal")
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0);
    bytes.Int(version);
    if (version >= 257)
        bytes.Wide(name);
    else
        bytes.Narrow(name);
    bytes.Float(0.25f).Float(90.0f).Float(70.0f).Float(10).Float(20).Float(30);
    if (version >= 260)
        bytes.Int(4);
    bytes.Int(4).Int(6).Int(2);
    const int32_t floats = version >= 259 ? 11 : 8;
    // Each float holds vertex * 100 + its place in the vertex, so a field read from the wrong
    // offset shows at once. Place 7 of vertex 1 is 107, which the reading test expects as nz.
    for (int32_t v = 0; v < 4; ++v)
        for (int32_t f = 0; f < floats; ++f)
            bytes.Float(static_cast<float>(v * 100 + f));
    std::string out = bytes.Str();
    for (int32_t index : {0, 1, 3, 0, 3, cutIndex ? 4 : 2})
    {
        // Indices are 16-bit values with the low byte first; these are small enough for the high
        // byte to be zero.
        out.push_back(static_cast<char>(index));
        out.push_back('\0');
    }
    if (version >= 258)
    {
        RecordBytes box;
        box.Float(-5).Float(-6).Float(1).Float(5).Float(6).Float(9);
        out += box.Str();
    }
    return out;
}

class EDecalVersionTest : public EDecalTest, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(EDecalVersionTest, OlderRecordsRead)
{
    const int32_t version = GetParam();
    EDecal decal;
    ASSERT_TRUE(ReadMapRecord(decal, DecalRecord(version, "decals/none.tga")));
    EXPECT_EQ(decal.GetId(), 12);
    EXPECT_EQ(decal.GetTextureName(), BLWString(u"decals/none.tga"));
    EXPECT_FLOAT_EQ(decal.GetRotation(), 0.25f);
    // the stored size, not the texture's (which is missing here)
    EXPECT_FLOAT_EQ(decal.GetWidth(), 90.0f);
    EXPECT_FLOAT_EQ(decal.GetHeight(), 70.0f);
    EXPECT_EQ(decal.GetOrder(), version >= 260 ? 4 : 0);
    EXPECT_EQ(decal.GetTriangleCount(), 2);
    const auto vertices = decal.GetVertices();
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_FLOAT_EQ(vertices[1].nz, 107.0f);
    // Records before 259 store eight floats per vertex, and the tangent is left at zero instead of
    // being worked out from the mesh.
    EXPECT_FLOAT_EQ(vertices[1].tx, version >= 259 ? 108.0f : 0.0f);
    EXPECT_FLOAT_EQ(vertices[1].tz, version >= 259 ? 110.0f : 0.0f);
    EXPECT_EQ(decal.GetIndices(), (std::vector<uint16_t>{0, 1, 3, 0, 3, 2}));
    if (version >= 258)
    {
        EXPECT_FLOAT_EQ(decal.GetLocalBox().min.y, -6.0f);
        ASSERT_NE(decal.GetVisibilityObject(), nullptr);
        EXPECT_FLOAT_EQ(decal.GetMeshObject()->GetVisibilityBoundingBox().max.z, 9.0f);
    }
    else
    {
        // Without a stored box the decal falls back to a fixed one. It is not measured from the
        // vertices, whose x values here run from 0 to 300.
        EXPECT_FLOAT_EQ(decal.GetLocalBox().min.x, -64.0f);
        EXPECT_FLOAT_EQ(decal.GetLocalBox().max.z, 8.0f);
        // not handed to the mesh object
        EXPECT_EQ(decal.GetVisibilityObject(), nullptr);
        EXPECT_FALSE(decal.GetMeshObject()->GetVisibilityBoundingBox().IsValid());
    }
    // world box = local box + position; in the grid; no ray, no terrain mark
    EXPECT_FLOAT_EQ(decal.GetBoxMin().x, decal.GetLocalBox().min.x + 10.0f);
    EXPECT_FLOAT_EQ(decal.GetBoxMax().z, decal.GetLocalBox().max.z + 30.0f);
    EXPECT_EQ(CountDirtyTerrainSectors(), 0);
    EXPECT_FLOAT_EQ(decal.GetMeshObject()->GetPosition().y, 20.0f);
    // Reading placed this local decal in the scene's grid, so it is taken out while it still
    // exists.
    mScene->GetGrid().RemoveActor(&decal, true);
}

// 256 is the base layout, and each later value adds one change, so a failure in one version points
// at the step that broke.
INSTANTIATE_TEST_SUITE_P(Versions, EDecalVersionTest, ::testing::Values(256, 257, 258, 259, 260));

TEST_F(EDecalTest, NewestRecordRoundTripsAndMatchesTheGoldenFile)
{
    // The ground slopes in both x and y, so heights and normals vary and the byte comparison
    // covers more than a flat mesh would.
    InstallGround(2, 2, 1000.0f, -500.0f, -500.0f, {0.0f, 40.0f, 10.0f, 50.0f});
    auto decal = Build(100.0f, 70.0f, 0.3f, kit::Vector(10.0f, -20.0f, 5.0f));
    decal->SetName(u"oil");
    decal->SetOrder(-3);
    const std::string bytes = MapRecordOf(*decal);

    EDecal back;
    ASSERT_TRUE(ReadMapRecord(back, bytes));
    EXPECT_EQ(back.GetNameA(), "oil");
    EXPECT_EQ(back.GetOrder(), -3);
    EXPECT_FLOAT_EQ(back.GetRotation(), 0.3f);
    EXPECT_EQ(back.GetIndices(), decal->GetIndices());
    const auto a = decal->GetVertices();
    const auto b = back.GetVertices();
    ASSERT_EQ(a.size(), b.size());
    // The vertices must survive bit for bit, which is stricter than comparing floats with a
    // tolerance.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(DecalVertex)), 0);
    EXPECT_FLOAT_EQ(back.GetLocalBox().max.z, decal->GetLocalBox().max.z);
    EXPECT_EQ(MapRecordOf(back), bytes);

    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/decal_v260.bin";
    // With VX_REGENERATE set the stored file is overwritten first, and the temporary stream closes
    // at the end of the statement, so the comparison below then reads the new bytes. Without it,
    // any change in layout or in the computed mesh fails here.
    if (std::getenv("VX_REGENERATE") != nullptr)
        std::ofstream(golden, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(vxtest::ReadFileBytes(golden), bytes);
    mScene->GetGrid().RemoveActor(&back, true);
}

TEST_F(EDecalTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    const std::string whole = DecalRecord(260, "x.tga");
    // the counts follow the name: actor 54 bytes, version, name, 6 floats, order
    const size_t counts = 54 + 4 + (4 + 2 * 6) + 24 + 4;
    auto withCounts = [&](int32_t v, int32_t i, int32_t t)
    {
        RecordBytes replaced;
        replaced.Int(v).Int(i).Int(t);
        std::string out = whole;
        // Exactly twelve bytes are replaced, so the record keeps its length and only the counts
        // disagree with the data.
        out.replace(counts, 12, replaced.Str());
        return out;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The large counts also test the size arithmetic: 0x7FFFFFF0 indices of two bytes come to
    // 0xFFFFFFE0, which is negative as a signed 32-bit number. Six indices make two triangles, so
    // three must be refused. The box is the final 24 bytes; cutting 27 removes it and one and a
    // half indices.
    const std::vector<Case> cases = {
        {"index beyond the vertices", DecalRecord(260, "x.tga", true)},
        {"vertex count beyond the file", withCounts(0x7FFFFFF, 6, 2)},
        {"index count beyond the file", withCounts(4, 0x7FFFFFF0, 2)},
        {"negative vertex count", withCounts(-1, 6, 2)},
        {"more triangles than indices", withCounts(4, 6, 3)},
        {"negative triangle count", withCounts(4, 6, -1)},
        {"box cut short", whole.substr(0, whole.size() - 2)},
        {"indices cut short", whole.substr(0, whole.size() - 24 - 3)},
    };
    InstallFlatGround(0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The target already has a mesh, a name and an id different from the record's 12, so a
        // reader that stores values before it has checked the whole record is caught.
        auto decal = Build(64.0f, 64.0f);
        decal->SetName(u"kept");
        decal->SetId(3);
        const auto before = decal->GetVertices();
        const kit::Vector boxMin = decal->GetBoxMin();
        EXPECT_FALSE(ReadMapRecord(*decal, c.bytes));
        EXPECT_EQ(decal->GetNameA(), "kept");
        EXPECT_EQ(decal->GetId(), 3);
        EXPECT_EQ(decal->GetVertices().size(), before.size());
        EXPECT_EQ(decal->GetTriangleCount(), 2);
        // A tolerance of 0 asks for the same corner as before, not one recomputed nearby.
        EXPECT_TRUE(decal->GetBoxMin().IsNear(boxMin, 0.0f));
    }
}

TEST_F(EDecalTest, SaveRecordRoundTripsAndRefusesDamagedBlocks)
{
    InstallFlatGround(3.0f);
    auto decal = Build(130.0f, 64.0f, 1.0f, kit::Vector(5.0f, 6.0f, 0.0f));
    decal->SetOrder(9);
    decal->SetName(u"mud");
    EMemoryArchive archive;
    archive.SetVersion(291);
    ASSERT_TRUE(decal->SerializeTo(&archive));

    EDecal back;
    // Reading goes through a second archive made from the first one's stream, and it needs the
    // same version set before SerializeFrom.
    EMemoryArchive in(*archive.GetStream());
    in.SetVersion(291);
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetOrder(), 9);
    EXPECT_FLOAT_EQ(back.GetWidth(), 130.0f);
    EXPECT_FLOAT_EQ(back.GetPosition().y, 6.0f);
    EXPECT_EQ(back.GetIndices(), decal->GetIndices());
    EXPECT_EQ(back.GetTriangleCount(), decal->GetTriangleCount());
    EXPECT_NE(back.GetVisibilityObject(), nullptr);
    mScene->GetGrid().RemoveActor(&back, true);

    // an index block that names a vertex beyond the vertex block
    EDecal liar;
    EMemoryArchive bad;
    bad.SetVersion(291);
    // The qualified call writes only the actor part, so the decal's fields can follow by hand with
    // chosen contents.
    ASSERT_TRUE(liar.EActor::SerializeTo(&bad));
    const float zero[3] = {0, 0, 0};
    const DecalVertex vertex{};
    const uint16_t indices[3] = {0, 0, 7};
    bad.WriteString(BLWString(u"x.tga"));
    bad.WriteFloat(0.0f);
    bad.WriteVector(zero);
    bad.WriteVector(zero);
    bad.WriteVector(zero);
    // One vertex, three indices and one triangle agree with the blocks that follow. Only the index
    // 7 is out of range, as vertex 0 is the only one.
    bad.WriteInt(1);
    bad.WriteInt(3);
    bad.WriteInt(1);
    bad.WriteBlock(&vertex, sizeof vertex);
    bad.WriteBlock(indices, sizeof indices);
    bad.WriteFloat(1.0f);
    bad.WriteFloat(1.0f);
    bad.WriteInt(0);
    EMemoryArchive badIn(*bad.GetStream());
    badIn.SetVersion(291);
    EDecal target;
    EXPECT_FALSE(target.SerializeFrom(&badIn));
    EXPECT_TRUE(target.GetVertices().empty());
}

} // namespace
