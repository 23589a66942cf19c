// The terrain: its 256 tiles on the map's heights, the physics height field
// under them, the techniques, the neighbour textures of the visibility
// update, the editor's textures and the device callbacks.

#include "render/Terrain.h"
#include "TerrainFloorTestFiles.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitDeviceCallbacks.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitVisibilityObject.h"
#include "platform/physics/PhysWorld.h"
#include "platform/physics/RecordingWorld.h"
#include "render/PhysicsManager.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace floortest;

namespace
{

constexpr const char* kShaderLibrary = "shaders/terraintest";
const std::filesystem::path kDefaultColourSample = "data/media/vbase/textures/default_terrain.tga";

// A grid of 513 x 513 heights made by a rule over (column, row).
std::vector<uint16_t> Grid(int32_t width, int32_t height,
                           const std::function<int32_t(int32_t, int32_t)>& rule)
{
    // Stored row by row, row 0 being the map's northern edge. The cast to 16 bits wraps, so a rule
    // has to stay within 0 .. 65535; the steepest grids here stop at 60000.
    std::vector<uint16_t> grid(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            grid[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)] =
                static_cast<uint16_t>(rule(c, r));
    return grid;
}

void ExpectAt(const kit::Vector& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// A copy of one packed 44-byte vertex: 12 bytes of position, 12 of normal, 8 of texture
// coordinates and 12 of tangent, in that order.
struct Vertex
{
    float position[3];
    float normal[3];
    float uv[2];
    float tangent[3];
};

// Row i counts north from the tile's southern edge and column j east from its western edge, both 0
// .. 16. Vertex (4, 2) is number 4 * 17 + 2 = 70, at byte 3080. The mesh must hold its vertices,
// which it does not after a device release.
Vertex VertexOf(BaseTerrainMesh& mesh, int32_t i, int32_t j)
{
    kit::MeshBuffer& buffer = *mesh.GetMeshBuffer();
    const int32_t index = i * 17 + j;
    Vertex v{};
    const uint8_t* at = buffer.GetVertexData() + static_cast<size_t>(index) * BaseTerrainMesh::kVertexStride;
    std::memcpy(v.position, at, 12);
    std::memcpy(v.normal, at + 12, 12);
    std::memcpy(v.uv, at + 24, 8);
    std::memcpy(v.tangent, at + 32, 12);
    return v;
}

// The tiles a frustum of vertical planes sees: columns c0 .. c1 and rows
// r0 .. r1, each plane a little inside the outer edges.
kit::Frustum Tiles(int32_t c0, int32_t c1, int32_t r0, int32_t r1)
{
    // A point is inside a plane when its dot product with the normal plus the fourth value is not
    // negative. The 10-unit inset keeps out neighbours that merely share an edge: Tiles(0, 15, 5,
    // 5) runs from y -6134 to -4106, while row 5 itself spans -6144 to -4096.
    kit::Frustum frustum{};
    const float west = static_cast<float>(c0) * 2048.0f - 16384.0f + 10.0f;
    const float east = static_cast<float>(c1 + 1) * 2048.0f - 16384.0f - 10.0f;
    const float south = static_cast<float>(r0) * 2048.0f - 16384.0f + 10.0f;
    const float north = static_cast<float>(r1 + 1) * 2048.0f - 16384.0f - 10.0f;
    frustum.planes[0] = kit::Vector(1.0f, 0.0f, 0.0f, -west);
    frustum.planes[1] = kit::Vector(-1.0f, 0.0f, 0.0f, east);
    frustum.planes[2] = kit::Vector(0.0f, 1.0f, 0.0f, -south);
    frustum.planes[3] = kit::Vector(0.0f, -1.0f, 0.0f, north);
    return frustum;
}

// Adds what a whole terrain needs to the floor fixture: the shader library, a file reader, the
// scene hooks and the optional physics world. A test that wants physics has to create the manager
// before it calls Make, because the terrain builds its first height field on construction.
class TerrainTest : public FloorFiles
{
protected:
    void SetUp() override
    {
        FloorFiles::SetUp();
        // Remembered so that TearDown releases the library only when this fixture was the one that
        // brought it in.
        mHadLibrary = kit::GetShaderLibraryManager().IsLoaded(kShaderLibrary);
        kit::GetShaderLibraryManager().LoadShaderLibrary(kShaderLibrary);
        // the kit's files come from the shipped media folder of the engine
        kit::SetFileReader(
            [](const std::string& name, std::vector<uint8_t>& bytes)
            {
                // Every name but the default colour's is refused, so a texture that reaches the
                // reader under another name fails to load instead of picking up a stray file.
                if (name != Terrain::kDefaultColourName)
                    return false;
                const std::string read = vxtest::ReadFileBytes(vxtest::SourceDir() / kDefaultColourSample);
                bytes.assign(read.begin(), read.end());
                return !bytes.empty();
            });
        GetTerrainHooks() = TerrainHooks();
    }
    void TearDown() override
    {
        // The terrain goes first, while the physics world that holds its body, the device
        // callbacks it is registered with and the file system are still there.
        mTerrain.reset();
        GetTerrainHooks() = TerrainHooks();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
        kit::SetFileReader(nullptr);
        if (!mHadLibrary)
            kit::GetShaderLibraryManager().ReleaseShaderLibrary(kShaderLibrary);
        FloorFiles::TearDown();
    }

    // A second call builds the new terrain before the old one is deleted, so two exist for a
    // moment, and references to the first are dead afterwards.
    Terrain& Make()
    {
        mTerrain = std::make_unique<Terrain>();
        return *mTerrain;
    }
    static std::string TechniqueOf(BaseTerrainMesh& mesh)
    {
        return mesh.GetTechnique() ? mesh.GetTechnique()->GetEffectName() : std::string("(none)");
    }

    std::unique_ptr<Terrain> mTerrain;
    bool mHadLibrary = false;
};

TEST_F(TerrainTest, TilesArePlacedRowByRowWithTheirNamesOrderAndFlatBoxes)
{
    Terrain& terrain = Make();
    struct Case
    {
        int32_t column, row;
        float x, y;
    };
    // A tile's origin is its centre: column 3 gives 3 * 2048 - 16384 + 1024 = -9216, and row 5
    // gives -5120. Column and row differ in that case so that a swap of the two would show.
    for (const Case& c :
         {Case{0, 0, -15360.0f, -15360.0f}, Case{3, 5, -9216.0f, -5120.0f}, Case{15, 15, 15360.0f, 15360.0f}})
    {
        BaseTerrainMesh& mesh = terrain.GetMesh(c.row * 16 + c.column);
        EXPECT_EQ(mesh.GetTileX(), c.column);
        EXPECT_EQ(mesh.GetTileY(), c.row);
        kit::MeshBuffer& buffer = *mesh.GetMeshBuffer();
        EXPECT_EQ(buffer.GetResourceName(),
                  "<baseterrain_mesh_" + std::to_string(c.column) + "_" + std::to_string(c.row) + ">");
        // 17 x 17 vertices enclose 16 x 16 quads, and each quad takes two triangles, so 256 * 6 =
        // 1536 indices.
        EXPECT_EQ(buffer.GetVertexCount(), 289);
        EXPECT_EQ(buffer.GetIndexCount(), 1536);
        EXPECT_EQ(buffer.GetLayout().stride, 44);
        EXPECT_EQ(buffer.GetPrimitiveType(), kit::PrimitiveType::IndexedTriangleList);
        const kit::MeshBufferObject& object = *mesh.GetMeshObject();
        ExpectAt(object.GetPosition(), c.x, c.y, -2062.0f);
        EXPECT_EQ(object.GetOrderStage(), 8);
        EXPECT_EQ(object.GetOrderSortKey(), 0);
        const kit::BoundingBox& box = object.GetVisibilityBoundingBox();
        // The box is relative to the tile's centre, hence half a tile each way. Its z range is
        // that of a terrain that has not been given heights yet.
        ExpectAt(box.min, -1024.0f, -1024.0f, -10.0f);
        ExpectAt(box.max, 1024.0f, 1024.0f, 10.0f);
        ASSERT_NE(object.GetVisibilityObject(), nullptr);
        EXPECT_EQ(object.GetVisibilityObject()->GetVisTestFlags(), kit::VisibilityObject::kTestFrustum | 2u);
        EXPECT_EQ(TechniqueOf(mesh), "terrain");
        EXPECT_FALSE(mesh.mMirrorX || mesh.mMirrorY);
    }
    // the default colour is the shipped sample, the normal map the kit's
    ASSERT_NE(terrain.GetDefaultColour(), nullptr);
    EXPECT_EQ(terrain.GetDefaultColour()->GetFilename(), Terrain::kDefaultColourName);
    EXPECT_EQ(terrain.GetNeutralNormal(), kit::GetTextureManager().GetNeutralNormalMap());
    // which holds its one pixel, straight up (blue, green, red, alpha), so
    // that no file is looked for under its name when it is drawn
    const std::vector<uint8_t> up = {255, 128, 128, 255};
    EXPECT_EQ(terrain.GetNeutralNormal()->GetLevel0(), up);
}

TEST_F(TerrainTest, WithoutHeightsTheMeshLiesAtMinus782AndThePhysicsGroundAtZ0)
{
    PhysicsManager::Create();
    Terrain& terrain = Make();
    phys::World* world = PhysicsManager::GetInstance()->GetWorld();
    ASSERT_NE(terrain.GetPhysicsActor(), phys::kNoBody);
    EXPECT_TRUE(world->HasBody(terrain.GetPhysicsActor()));
    // The base is the physics height of grid value 32768, the middle of the 16-bit range. Physics
    // lengths are engine lengths times 0.02.
    EXPECT_NEAR(Terrain::PhysicsGroundBase(), 0.729f, 0.0005f);

    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    ASSERT_TRUE(world->Raycast(kit::Vector(10.0f, 20.0f, 50.0f), kit::Vector(0.0f, 0.0f, -1.0f), 100.0f,
                               impact, normal, distance));
    EXPECT_NEAR(impact.z, 0.729f, 0.01f);

    // Null heights of size 0 are valid input and mean flat ground: the vertices then lie at 1280
    // above the tile's origin at -2062, which is where grid value 20000 would put them (20000 *
    // 0.064 = 1280).
    terrain.SetHeights(nullptr, 0, 0);
    BaseTerrainMesh& mesh = terrain.GetMesh(120);
    // The south-western corner, the middle (8 * 17 + 8 = 144) and the north-eastern corner of the
    // tile.
    for (const int32_t at : {0, 144, 288})
    {
        const Vertex v = VertexOf(mesh, at / 17, at % 17);
        EXPECT_FLOAT_EQ(v.position[2] + mesh.GetMeshObject()->GetPosition().z, -782.0f);
        EXPECT_FLOAT_EQ(v.normal[2], 1.0f);
        // A straight up normal (0, 0, 1) makes the candidate (-nz, 0, nx) equal to (-1, 0, 0),
        // while (ny, -nx, 0) has no length.
        EXPECT_FLOAT_EQ(v.tangent[0], -1.0f);
    }
    ASSERT_TRUE(world->Raycast(kit::Vector(10.0f, 20.0f, 50.0f), kit::Vector(0.0f, 0.0f, -1.0f), 100.0f,
                               impact, normal, distance));
    EXPECT_NEAR(impact.z, 0.729f, 0.01f) << "the two grounds differ until the scene sets the heights";
}

// Each height is a grid value times 0.064. Two grids are used because one height alone could not
// tell a wrong column from a wrong row.
TEST_F(TerrainTest, VerticesSampleThe513GridByTruncationClampedAtTheEasternAndNorthernEdges)
{
    Terrain& terrain = Make();
    // the value tells the column in one grid and the row in the other
    const std::vector<uint16_t> columns = Grid(513, 513, [](int32_t c, int32_t) { return c * 100; });
    const std::vector<uint16_t> rows = Grid(513, 513, [](int32_t, int32_t r) { return r * 100; });
    struct Case
    {
        int32_t tile, vertex;
    };
    // k = 16 x tile + vertex: column 2k, except 513 clamped to 512; row
    // 2 (256 - k), except 513 clamped to 512 at the southern edge
    for (const Case& c : {Case{0, 0}, Case{0, 5}, Case{7, 16}, Case{15, 3}, Case{15, 16}})
    {
        // The vertex's number counted across the whole map, 0 .. 256. Tile 7 with vertex 16 gives
        // 128, which is grid column 256 and also grid row 256; tile 0 with vertex 5 gives column
        // 10 but row 502, since rows count from the north.
        const int32_t k = 16 * c.tile + c.vertex;
        terrain.SetHeights(columns.data(), 513, 513);
        // Tile row 4 and vertex row 3 are arbitrary here, as every row of this grid is alike; the
        // same holds for tile column 9 in the row check.
        BaseTerrainMesh& inRow = terrain.GetMesh(4 * 16 + c.tile);
        EXPECT_FLOAT_EQ(VertexOf(inRow, 3, c.vertex).position[2], std::min(2 * k, 512) * 100 * 0.064f)
            << "tile column " << c.tile << " vertex column " << c.vertex;
        terrain.SetHeights(rows.data(), 513, 513);
        BaseTerrainMesh& inColumn = terrain.GetMesh(c.tile * 16 + 9);
        // The added 1 for k = 0 spells out the southern edge: 2 * 256 + 1 = 513 is cut to row 512.
        EXPECT_FLOAT_EQ(VertexOf(inColumn, c.vertex, 3).position[2],
                        std::min(2 * (256 - k) + (k == 0), 512) * 100 * 0.064f)
            << "tile row " << c.tile << " vertex row " << c.vertex;
    }

    // positions, texture coordinates, the two triangles per quad and the box
    BaseTerrainMesh& mesh = terrain.GetMesh(0);
    // Still the row grid from the loop's last pass. Vertex (16, 16) is the north-eastern corner; u
    // grows to the east and v to the south, so it has u = 1 and v = 0.
    const Vertex corner = VertexOf(mesh, 16, 16);
    EXPECT_FLOAT_EQ(corner.position[0], 1024.0f);
    EXPECT_FLOAT_EQ(corner.position[1], 1024.0f);
    EXPECT_FLOAT_EQ(corner.uv[0], 1.0f);
    EXPECT_FLOAT_EQ(corner.uv[1], 0.0f);
    const Vertex inner = VertexOf(mesh, 4, 2);
    // Vertices are 128 units apart: column 2 gives -1024 + 2 * 128 = -768 and u = 2 / 16, row 4
    // gives -512 and v = 1 - 4 / 16.
    EXPECT_FLOAT_EQ(inner.position[0], -768.0f);
    EXPECT_FLOAT_EQ(inner.position[1], -512.0f);
    EXPECT_FLOAT_EQ(inner.uv[0], 0.125f);
    EXPECT_FLOAT_EQ(inner.uv[1], 0.75f);
    const kit::MeshBuffer& buffer = *mesh.GetMeshBuffer();
    // Of the quad's corners, 0 is south-west, 1 south-east, 17 north-west and 18 north-east. The
    // triangles share the diagonal 1 - 17 and both run counter-clockwise seen from above; a
    // changed order would turn faces over.
    const uint16_t firstQuad[6] = {1, 17, 0, 18, 17, 1};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(buffer.GetIndex(i), firstQuad[i]);
    // The south-western corner of the last quad, number 255 of the tile, whose indices start at
    // 255 * 6 = 1530.
    const int32_t n = 15 * 17 + 15;
    const int32_t lastQuad[6] = {n + 1, n + 17, n, n + 18, n + 17, n + 1};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(buffer.GetIndex(1530 + i), lastQuad[i]);
    // the row grid: this tile's rows run from 512 (south) to 480 (north)
    const kit::BoundingBox& box = mesh.GetMeshObject()->GetVisibilityBoundingBox();
    // The box has to follow the real heights or the tile would be culled wrongly: row 480 gives
    // 48000 and row 512 gives 51200, so z runs from 3072 to 3276.8.
    EXPECT_FLOAT_EQ(box.min.z, 48000 * 0.064f);
    EXPECT_FLOAT_EQ(box.max.z, 51200 * 0.064f);
    EXPECT_FLOAT_EQ(box.min.x, -1024.0f);
    EXPECT_FLOAT_EQ(box.max.y, 1024.0f);
}

// The normal leans away from rising ground, so ground that rises to the east has a negative x. The
// tangent is picked from two vectors at right angles to the normal, and its sign tells which one
// won: a slope to the east leaves the first candidate no x at all, while the steep case gets a
// positive x only from the first.
TEST_F(TerrainTest, NormalsFollowTheNeighboursAndTheTangentIsTheLongerCandidate)
{
    Terrain& terrain = Make();
    struct Case
    {
        const char* what;
        std::function<int32_t(int32_t, int32_t)> rule;
        // signs of the normal's x and y, and of the tangent's x
        int32_t nx, ny, tangentX;
    };
    const Case cases[] = {
        {"rising east", [](int32_t c, int32_t) { return c * 100; }, -1, 0, -1},
        {"rising north", [](int32_t, int32_t r) { return (512 - r) * 100; }, 0, -1, -1},
        // steep enough that (ny, -nx, 0) is longer than (-nz, 0, nx)
        {"steep south", [](int32_t, int32_t r) { return std::min(r, 200) * 300; }, 0, 1, 1},
    };
    // Components within 1e-6 of zero count as zero, so rounding does not pass for a slope.
    auto sign = [](float v) { return v > 1e-6f ? 1 : (v < -1e-6f ? -1 : 0); };
    for (const Case& c : cases)
    {
        const std::vector<uint16_t> grid = Grid(513, 513, c.rule);
        terrain.SetHeights(grid.data(), 513, 513);
        // grid column 272, row 176
        const Vertex v = VertexOf(terrain.GetMesh(10 * 16 + 8), 8, 8);
        EXPECT_EQ(sign(v.normal[0]), c.nx) << c.what;
        EXPECT_EQ(sign(v.normal[1]), c.ny) << c.what;
        EXPECT_GT(v.normal[2], 0.0f) << c.what;
        EXPECT_NEAR(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2], 1.0f,
                    1e-5f);
        EXPECT_EQ(sign(v.tangent[0]), c.tangentX) << c.what;
        EXPECT_NEAR(v.tangent[0] * v.normal[0] + v.tangent[1] * v.normal[1] + v.tangent[2] * v.normal[2],
                    0.0f, 1e-5f);
        EXPECT_NEAR(v.tangent[0] * v.tangent[0] + v.tangent[1] * v.tangent[1] + v.tangent[2] * v.tangent[2],
                    1.0f, 1e-5f);
    }
    // at the grid's eastern edge the missing neighbour counts as the
    // centre: the slope there is measured over one column, not two
    const std::vector<uint16_t> east = Grid(513, 513, [](int32_t c, int32_t) { return c * 100; });
    terrain.SetHeights(east.data(), 513, 513);
    // Vertex 15 of the easternmost tile reads grid column 510 and has neighbours on both sides;
    // vertex 16 reads 512, the last column.
    const float inner = VertexOf(terrain.GetMesh(15), 5, 15).normal[0];
    const float edge = VertexOf(terrain.GetMesh(15), 5, 16).normal[0];
    EXPECT_LT(edge, 0.0f);
    // Only about a half, because normalising shortens the steeper normal a little more.
    EXPECT_NEAR(edge / inner, 0.5f, 0.05f);
}

TEST_F(TerrainTest, TheHeightFieldSamplesWholeGridPointsAndIsReplacedOnEverySet)
{
    PhysicsManager::Create();
    Terrain& terrain = Make();
    phys::World* world = PhysicsManager::GetInstance()->GetWorld();
    // The body of the flat field that the constructor made; the manager was created first so that
    // there is a world to hold it.
    const int32_t first = terrain.GetPhysicsActor();
    // 300 columns: sample a takes column 299 a / 256 made whole by + 0.5
    const std::vector<uint16_t> grid = Grid(300, 300, [](int32_t c, int32_t) { return 20000 + 100 * c; });
    terrain.SetHeights(grid.data(), 300, 300);
    EXPECT_FALSE(world->HasBody(first)) << "the old actor goes first";
    EXPECT_TRUE(world->HasBody(terrain.GetPhysicsActor()));
    EXPECT_EQ(world->GetBodyCount(), 1);
    struct Case
    {
        int32_t a, column;
    };
    // Sample 3 shows the rounding: 299 * 3 / 256 + 0.5 = 4.004, so column 4, where plain
    // truncation would take 3. Sample 255 gives 298.3, so the last grid column, 299, is not
    // reached.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 4}, Case{100, 117}, Case{255, 298}})
    {
        // Samples are 2.56 physics units apart, from the western edge at -327.68. The ray goes
        // down exactly on a sample, so no blending between neighbours enters the result; row 37 is
        // arbitrary, as the heights depend on the column alone.
        const float x = -327.68f + 2.56f * static_cast<float>(c.a);
        const float y = 327.68f - 2.56f * 37.0f;
        kit::Vector impact;
        kit::Vector normal;
        float distance = 0.0f;
        ASSERT_TRUE(world->Raycast(kit::Vector(x, y, 200.0f), kit::Vector(0.0f, 0.0f, -1.0f), 400.0f, impact,
                                   normal, distance))
            << c.a;
        // Grid values are taken relative to 32768: column 117 holds 31700, which is 1068 steps
        // below the base.
        const float expected =
            static_cast<float>(20000 + 100 * c.column - 32768) * Terrain::kFieldHeightScale +
            Terrain::PhysicsGroundBase();
        EXPECT_NEAR(impact.z, expected, 0.02f) << "sample " << c.a;
    }
    // The terrain still holds the number of a body whose world is now gone. The next set must drop
    // that number and make no new body.
    PhysicsManager::Destroy();
    terrain.SetHeights(grid.data(), 300, 300);
    EXPECT_EQ(terrain.GetPhysicsActor(), phys::kNoBody) << "no physics, no actor";
}

// A save game of the map already shown hands the terrain the heights it
// holds: tiles and height field stay; anything else makes them again.
TEST_F(TerrainTest, HeightsSetAgainOnlyWhenTheyOrTheirHeightFieldChanged)
{
    PhysicsManager::Create();
    Terrain& terrain = Make();
    phys::World* world = PhysicsManager::GetInstance()->GetWorld();
    std::vector<uint16_t> grid = Grid(300, 300, [](int32_t c, int32_t r) { return 20000 + 100 * c + r; });
    EXPECT_TRUE(terrain.SetHeightsIfChanged(grid.data(), 300, 300)) << "the flat start holds no grid";
    const int32_t first = terrain.GetPhysicsActor();
    EXPECT_FALSE(terrain.SetHeightsIfChanged(grid.data(), 300, 300));
    EXPECT_EQ(terrain.GetPhysicsActor(), first);
    EXPECT_TRUE(world->HasBody(first));

    const float before = VertexOf(terrain.GetMesh(7, 7), 0, 0).position[2];
    // Changed in place: the address and the size stay as they were, so the terrain can notice this
    // only by comparing the values with those it was given before.
    for (uint16_t& value : grid)
        value = static_cast<uint16_t>(value + 500);
    EXPECT_TRUE(terrain.SetHeightsIfChanged(grid.data(), 300, 300)) << "one grid's values changed";
    EXPECT_NE(terrain.GetPhysicsActor(), first);
    EXPECT_NE(VertexOf(terrain.GetMesh(7, 7), 0, 0).position[2], before);
    // The same buffer read as 300 x 150, its northern half; the size counts as a change of its
    // own.
    EXPECT_TRUE(terrain.SetHeightsIfChanged(grid.data(), 300, 150)) << "another size";

    // the tiles lose their vertices with the device; the physics world goes
    EXPECT_TRUE(terrain.SetHeightsIfChanged(grid.data(), 300, 300));
    terrain.ReleaseDeviceResources();
    EXPECT_TRUE(terrain.SetHeightsIfChanged(grid.data(), 300, 300)) << "the tiles lost their vertices";
    // The body is released behind the terrain's back. The heights are unchanged, so what has to be
    // noticed is that the stored number no longer names a body in the world.
    world->ReleaseBody(terrain.GetPhysicsActor());
    EXPECT_TRUE(terrain.SetHeightsIfChanged(grid.data(), 300, 300)) << "the height field was taken away";
    EXPECT_TRUE(world->HasBody(terrain.GetPhysicsActor()));
    PhysicsManager::Destroy();
    PhysicsManager::Create();
    EXPECT_TRUE(terrain.SetHeightsIfChanged(grid.data(), 300, 300)) << "a new physics world";
    EXPECT_TRUE(PhysicsManager::GetInstance()->GetWorld()->HasBody(terrain.GetPhysicsActor()));
    PhysicsManager::Destroy();
}

// Ties the two grounds together, the one that is drawn and the one that is collided with, which
// are sampled separately from the same grid. Value 30000 puts the mesh at 1920 - 2062 = -142 and
// value 20000 at -782. The three spots lie in different quarters, so a field mirrored on one axis
// puts a box on the wrong level.
TEST_F(TerrainTest, ABoxDroppedOnTheHeightFieldRestsWhereTheMeshShowsTheGround)
{
    PhysicsManager::Create();
    Terrain& terrain = Make();
    // a plateau in the north-east quarter, the default ground elsewhere
    const std::vector<uint16_t> grid =
        Grid(513, 513, [](int32_t c, int32_t r) { return c >= 256 && r < 256 ? 30000 : 20000; });
    terrain.SetHeights(grid.data(), 513, 513);
    phys::World* world = PhysicsManager::GetInstance()->GetWorld();
    struct Case
    {
        float x, y;
        int32_t tile;
    };
    for (const Case& c : {Case{8000.0f, 8000.0f, 11 * 16 + 11}, Case{-8000.0f, -8000.0f, 4 * 16 + 4},
                          Case{-8000.0f, 8000.0f, 11 * 16 + 4}})
    {
        phys::Shape box;
        box.mKind = phys::Shape::kBox;
        box.mHalfExtents = kit::Vector(0.5f, 0.5f, 0.5f);
        box.mMass = 10.0f;
        phys::BodyDesc desc;
        desc.mShapes.push_back(box);
        // Engine units times 0.02 are physics units. The start at z 10 is above both levels, which
        // lie near -2.8 and -15.6.
        desc.mPosition = kit::Vector(c.x * 0.02f, c.y * 0.02f, 10.0f);
        const phys::BodyId body = world->CreateBody(desc);
        ASSERT_NE(body, phys::kNoBody);
        // Four seconds of simulated time to fall and come to rest.
        for (int32_t step = 0; step < 240; ++step)
            world->Step(1.0f / 60.0f);
        // the mesh's ground: its middle vertex, which the box sits near
        BaseTerrainMesh& mesh = terrain.GetMesh(c.tile);
        const float ground = VertexOf(mesh, 8, 8).position[2] + mesh.GetMeshObject()->GetPosition().z;
        // The body's position is its centre: half the box's height down to its underside, then
        // times 50 back to engine units.
        const float bottom = (world->GetPosition(body).z - 0.5f) * 50.0f;
        EXPECT_NEAR(bottom, ground, 5.0f) << c.x << ", " << c.y;
        // Removed before the next drop, so each box meets nothing but the height field.
        world->ReleaseBody(body);
    }
}

TEST_F(TerrainTest, TechniquesCarryTheScenesSpecularValuesAndResetTheMirrors)
{
    {
        Terrain& terrain = Make();
        // With no hook set the values fall back to exponent 0 and multiplier 1.
        EXPECT_EQ(terrain.GetTechnique(0)->GetParameterText(), "specexp=0.0000;specmul=1.0000") << "no scene";
    }
    // Set before the second terrain is made, because techniques take the scene's values when they
    // are created and do not ask again later.
    GetTerrainHooks().specularValues = [](float& exponent, float& multiplier)
    {
        exponent = 12.5f;
        multiplier = 0.25f;
        return true;
    };
    Terrain& terrain = Make();
    for (int32_t i = 0; i < 4; ++i)
    {
        ASSERT_NE(terrain.GetTechnique(i), nullptr);
        EXPECT_EQ(terrain.GetTechnique(i)->GetEffectName(), Terrain::kTechniqueNames[i]);
        EXPECT_EQ(terrain.GetTechnique(i)->GetParameterText(), "specexp=12.5000;specmul=0.2500");
    }
    BaseTerrainMesh& mesh = terrain.GetMesh(17);
    mesh.mMirrorX = true;
    mesh.mMirrorY = true;
    mesh.SetTechnique(terrain.GetTechnique(3));
    // Holding on to the old technique keeps its address in use, so the new one cannot land there
    // and the comparison below means something.
    const std::shared_ptr<kit::Technique> old = terrain.GetTechnique(0);
    terrain.CreateTechniques();
    EXPECT_NE(terrain.GetTechnique(0), old) << "made anew";
    EXPECT_EQ(mesh.GetTechnique(), terrain.GetTechnique(0));
    EXPECT_FALSE(mesh.mMirrorX || mesh.mMirrorY);
}

class TerrainVisibilityTest : public TerrainTest
{
protected:
    // The file is written with shared data: header plus one tile of 3,670,016 bytes, however many
    // tiles are listed, where 32 separate copies would take about 117 MB. Textures are still one
    // per floor slot, so tests can tell tiles apart by pointer.
    Terrain& Load(const std::vector<int32_t>& tiles)
    {
        Terrain& terrain = Make();
        EXPECT_TRUE(terrain.LoadFloor(Write("floor.vft", FloorFile(tiles, true))));
        return terrain;
    }
    // One word per tile from column c0 to c1: a dash for the plain technique, otherwise what
    // follows "terrain_". Every tile asked for must have a technique, since the shorter "(none)"
    // cannot be cut at that place.
    std::string Techniques(Terrain& terrain, int32_t row, int32_t c0, int32_t c1)
    {
        std::string out;
        for (int32_t c = c0; c <= c1; ++c)
        {
            const std::string name = TechniqueOf(terrain.GetMesh(c, row));
            out += (c > c0 ? " " : "") +
                   (name == "terrain" ? std::string("-") : name.substr(std::strlen("terrain_")));
        }
        return out;
    }
};

TEST_F(TerrainVisibilityTest, AnUntexturedTileBorrowsFromTheWestAndARunFromTheEast)
{
    // row 5: floor data at columns 3 and 5 only
    Terrain& terrain = Load({5 * 16 + 3, 5 * 16 + 5});
    terrain.UpdateVisibility(Tiles(0, 15, 5, 5));
    EXPECT_FALSE(terrain.GetFloor().IsPaused()) << "the worker goes on";
    const std::shared_ptr<kit::Texture> west = terrain.GetMesh(3, 5).GetBaseTexture();
    const std::shared_ptr<kit::Texture> east = terrain.GetMesh(5, 5).GetBaseTexture();
    ASSERT_NE(west, nullptr);
    ASSERT_NE(west, terrain.GetDefaultColour());
    // If both sources were the same texture, the checks on who borrows from whom would prove
    // nothing.
    ASSERT_NE(east, west);
    // between the two: the remembered western source, mirrored at distance 1
    EXPECT_EQ(terrain.GetMesh(4, 5).GetBaseTexture(), west);
    EXPECT_TRUE(terrain.GetMesh(4, 5).mMirrorX);
    EXPECT_FALSE(terrain.GetMesh(4, 5).mMirrorY);
    // the run west of column 3 looks ahead: mirrored at odd distances only
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_EQ(terrain.GetMesh(c, 5).GetBaseTexture(), west) << c;
    // Mirroring alternates with the distance to the source, so that edges meet: column 0 is 3 away
    // from column 3 and flips, column 1 is 2 away and does not. East of column 5 the count starts
    // anew, so column 6 flips and column 15, at distance 10, does not.
    EXPECT_EQ(Techniques(terrain, 5, 0, 15),
              "mirror_x - mirror_x - mirror_x - mirror_x - mirror_x - mirror_x - "
              "mirror_x - mirror_x -");
    for (int32_t c = 6; c < 16; ++c)
        EXPECT_EQ(terrain.GetMesh(c, 5).GetBaseTexture(), east) << c;
    // tiles out of view keep the defaults and borrow nothing
    EXPECT_FALSE(terrain.GetMesh(4, 6).mVisible);
    EXPECT_EQ(TechniqueOf(terrain.GetMesh(4, 6)), "terrain");

    // new techniques put every tile back; the next frame mirrors again
    terrain.CreateTechniques();
    EXPECT_EQ(Techniques(terrain, 5, 0, 4), "- - - - -");
    EXPECT_FALSE(terrain.GetMesh(4, 5).mMirrorX);
    terrain.UpdateVisibility(Tiles(0, 15, 5, 5));
    EXPECT_EQ(Techniques(terrain, 5, 0, 4), "mirror_x - mirror_x - mirror_x");
    // Compared by pointer, since a stale technique from before the rebuild would carry the same
    // name.
    EXPECT_EQ(terrain.GetMesh(4, 5).GetTechnique(), terrain.GetTechnique(1));
}

TEST_F(TerrainVisibilityTest, RowsWithoutSourcesAreSolvedInTheColumnPassAndTheFinalRowPass)
{
    // visible: (2, 4), (2, 5), (3, 5); the south-eastern (3, 4) is cut off
    // by a diagonal plane through the block's middle
    Terrain& terrain = Load({4 * 16 + 2});
    // Two columns by two rows. If (3, 4) were visible it would borrow from (2, 4) in the row pass
    // and then serve (3, 5) in the column pass, and the final row pass would have nothing left to
    // solve.
    kit::Frustum frustum = Tiles(2, 3, 4, 5);
    const float middleX = 3.0f * 2048.0f - 16384.0f;
    const float middleY = 5.0f * 2048.0f - 16384.0f;
    // Keeps points where y - middleY is at least x - middleX + 1. The south-eastern tile reaches
    // equality at best, at the shared corner, and the extra 1 shuts that corner out as well; the
    // other three tiles each have a part that passes.
    frustum.planes[4] = kit::Vector(-1.0f, 1.0f, 0.0f, middleX - middleY - 1.0f);
    terrain.UpdateVisibility(frustum);
    ASSERT_TRUE(terrain.GetMesh(2, 4).mVisible);
    ASSERT_TRUE(terrain.GetMesh(2, 5).mVisible);
    ASSERT_TRUE(terrain.GetMesh(3, 5).mVisible);
    ASSERT_FALSE(terrain.GetMesh(3, 4).mVisible);
    const std::shared_ptr<kit::Texture> own = terrain.GetMesh(2, 4).GetBaseTexture();
    // column pass: one row north of the source, mirrored in y
    EXPECT_EQ(terrain.GetMesh(2, 5).GetBaseTexture(), own);
    EXPECT_EQ(TechniqueOf(terrain.GetMesh(2, 5)), "terrain_mirror_y");
    // no source in its row nor its column until the final row pass, from
    // the tile the column pass solved: x flips, y is copied
    EXPECT_EQ(terrain.GetMesh(3, 5).GetBaseTexture(), own);
    EXPECT_TRUE(terrain.GetMesh(3, 5).mMirrorX);
    EXPECT_TRUE(terrain.GetMesh(3, 5).mMirrorY);
    EXPECT_EQ(TechniqueOf(terrain.GetMesh(3, 5)), "terrain_mirror_xy");
    // The flag is cleared once a source is found; left set, the tile would still count as
    // unsolved.
    EXPECT_FALSE(terrain.GetMesh(3, 5).mNeedsNeighbour);
}

TEST_F(TerrainVisibilityTest, ATileThatGetsItsOwnTextureAfterBorrowingReturnsToTerrain)
{
    // 32 visible tiles with data share 26 slots: row 1 from column 10 on
    // has none and borrows from column 9
    std::vector<int32_t> tiles;
    for (int32_t i = 0; i < 32; ++i)
        tiles.push_back(i);
    Terrain& terrain = Load(tiles);
    terrain.UpdateVisibility(Tiles(0, 15, 0, 1));
    // Row 0 takes 16 slots and row 1 gets the remaining 10, for its columns 0 .. 9. Column 10 is
    // therefore the first without one, at distance 1 from its source.
    EXPECT_EQ(terrain.GetFloor().GetAssignedCount(), 26);
    BaseTerrainMesh& tile = terrain.GetMesh(10, 1);
    EXPECT_EQ(tile.GetBaseTexture(), terrain.GetMesh(9, 1).GetBaseTexture());
    EXPECT_EQ(TechniqueOf(tile), "terrain_mirror_x");

    // row 0 leaves the view and frees its slots: the tile takes one
    terrain.UpdateVisibility(Tiles(0, 15, 1, 1));
    EXPECT_NE(tile.GetBaseTexture(), terrain.GetMesh(9, 1).GetBaseTexture());
    EXPECT_NE(tile.GetBaseTexture(), terrain.GetDefaultColour());
    // The mirror flags have to go along with the borrowed texture, or the tile would show its own
    // picture flipped.
    EXPECT_FALSE(tile.mMirrorX || tile.mMirrorY);
    EXPECT_EQ(tile.GetTechnique(), terrain.GetTechnique(0));
    // the tiles out of view show the defaults again
    EXPECT_EQ(terrain.GetMesh(0, 0).GetBaseTexture(), terrain.GetDefaultColour());
    EXPECT_EQ(terrain.GetMesh(0, 0).GetNormalTexture(), terrain.GetNeutralNormal());
    // Columns 0 .. 9 keep the slots they had, so what is counted is the 6 new ones for columns 10
    // .. 15.
    EXPECT_EQ(terrain.GetFloor().GetAssignedCount(), 6) << "counted anew every frame";
}

TEST_F(TerrainVisibilityTest, TheEditorShowsOwnTexturesOrDefaultsAndBorrowsNothing)
{
    // Set before loading: in this mode the tile has its texture straight after the load, without a
    // visibility update to hand out slots.
    TerrainFloor::SetEditorMode(true);
    Terrain& terrain = Load({5 * 16 + 3});
    const std::shared_ptr<kit::Texture> own = terrain.GetFloor().GetTile(5 * 16 + 3).mColourTexture;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(terrain.GetMesh(3, 5).GetBaseTexture(), own);
    EXPECT_EQ(terrain.GetMesh(4, 5).GetBaseTexture(), terrain.GetDefaultColour());
    EXPECT_EQ(terrain.GetMesh(4, 5).GetNormalTexture(), terrain.GetNeutralNormal());
    terrain.UpdateVisibility(Tiles(0, 15, 5, 5));
    EXPECT_FALSE(terrain.GetMesh(4, 5).mVisible) << "no visibility update in the editor";
    EXPECT_EQ(terrain.GetMesh(4, 5).GetBaseTexture(), terrain.GetDefaultColour());
    EXPECT_EQ(Techniques(terrain, 5, 0, 15), "- - - - - - - - - - - - - - - -");

    // a paused application keeps the worker paused and the marks waiting
    terrain.GetFloor().MarkAllDirty();
    terrain.ApplyTileTextures(true);
    EXPECT_TRUE(terrain.GetFloor().IsPaused());
    terrain.ApplyTileTextures(false);
    EXPECT_FALSE(terrain.GetFloor().IsPaused());
}

TEST_F(TerrainVisibilityTest, TheDeviceCallbacksReleaseAndRebuildFromTheScenesHeights)
{
    PhysicsManager::Create();
    const std::vector<uint16_t> grid = Grid(513, 513, [](int32_t c, int32_t) { return 20000 + c; });
    // The hook hands out a pointer into the local grid and captures it by reference, so the grid
    // has to outlive every use of the hook. The terrain is deleted before the test ends.
    GetTerrainHooks().heights = [&grid](const uint16_t*& heights, int32_t& width, int32_t& height)
    {
        heights = grid.data();
        width = 513;
        height = 513;
        return true;
    };
    Terrain& terrain = Load({5 * 16 + 3});
    terrain.SetHeights(grid.data(), 513, 513);
    terrain.UpdateVisibility(Tiles(0, 15, 5, 5));
    // Column 4 must be borrowing by now, otherwise finding the default on it after the release
    // would show nothing.
    ASSERT_NE(terrain.GetMesh(4, 5).GetBaseTexture(), terrain.GetDefaultColour());
    const int32_t actor = terrain.GetPhysicsActor();

    kit::GetDeviceCallbacks().onReleaseResources.TriggerCallbacks();
    // A tile that was never in view, the one with its own texture and the one that borrowed it:
    // all three must let go, since a borrower also keeps the texture alive.
    for (const int32_t index : {0, 5 * 16 + 3, 5 * 16 + 4})
    {
        EXPECT_EQ(terrain.GetMesh(index).GetMeshBuffer()->GetVertexCount(), 0);
        EXPECT_EQ(terrain.GetMesh(index).GetBaseTexture(), terrain.GetDefaultColour());
        EXPECT_EQ(terrain.GetMesh(index).GetNormalTexture(), terrain.GetNeutralNormal());
    }
    EXPECT_EQ(terrain.GetFloor().GetSlot(0).mColourTexture, nullptr) << "the floor let go of its textures";

    kit::GetDeviceCallbacks().onRestoreResources.TriggerCallbacks();
    BaseTerrainMesh& mesh = terrain.GetMesh(5 * 16 + 3);
    EXPECT_EQ(mesh.GetMeshBuffer()->GetVertexCount(), 289);
    // No heights are passed in after the release, so these come through the hook. Tile column 3,
    // vertex 4 is map vertex 52 and grid column 104: 20104 * 0.064 = 1286.656.
    EXPECT_FLOAT_EQ(VertexOf(mesh, 0, 4).position[2], static_cast<float>(20000 + 2 * (48 + 4)) * 0.064f);
    EXPECT_NE(terrain.GetPhysicsActor(), actor) << "the height field is built again";
    // One body, so the field from before the release was removed and not just forgotten.
    EXPECT_EQ(PhysicsManager::GetInstance()->GetWorld()->GetBodyCount(), 1);
    terrain.UpdateVisibility(Tiles(0, 15, 5, 5));
    EXPECT_NE(terrain.GetMesh(3, 5).GetBaseTexture(), terrain.GetDefaultColour()) << "slots come back";

    // deleted, the terrain hears the callbacks no more
    const int32_t handlers = kit::GetDeviceCallbacks().onReleaseResources.GetHandlerCount();
    mTerrain.reset();
    EXPECT_EQ(kit::GetDeviceCallbacks().onReleaseResources.GetHandlerCount(), handlers - 1);
    // The manager is still alive here, which shows that the terrain's own deletion takes its body
    // out of the world.
    EXPECT_EQ(PhysicsManager::GetInstance()->GetWorld()->GetBodyCount(), 0);
}

} // namespace
