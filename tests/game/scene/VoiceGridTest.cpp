/*
 * Checks a scene's grid overlay: the strip mesh laid over the ground, the per-cell records with
 * their label masks, visibility, and the rebuild that loading a map triggers. Tests store an
 * origin, cell size, columns and rows through the scene, call Rebuild, and then read the mesh and
 * cells back. The mesh follows the stored size, while the cell records stay at 26 by 26.
 */
#include "../SceneTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/EScreenMask.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitScreenMask.h"

#include <cstring>
#include <set>
#include <vector>

namespace
{

class VoiceGridTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The base set-up runs first, then flat ground at height 50 gives the z that vertices and
        // cell centres are checked against.
        InstallFlatGround(50.0f);
    }
    void TearDown() override
    {
        ClearGround();
        // The hooks are reached through a shared reference, so resetting them keeps a test's
        // replacements from leaking into the next one.
        GetScenePartHooks() = ScenePartHooks();
        SceneTest::TearDown();
    }

    EVoiceGrid& Grid() { return *mScene->GetVoiceGrid(); }

    // Counts the masks the kit currently lists. Comparing counts taken before and after a rebuild
    // shows whether it left extra ones behind.
    static size_t LiveMasks()
    {
        std::vector<kit::ScreenMask*> masks;
        kit::GetScreenMasks(masks);
        return masks.size();
    }

    std::vector<uint16_t> Indices()
    {
        const kit::MeshBuffer& mesh = Grid().GetMesh();
        return std::vector<uint16_t>(mesh.GetIndexData(), mesh.GetIndexData() + mesh.GetIndexCount());
    }

    // u and v of a vertex
    std::pair<float, float> TexCoordOf(int32_t vertex)
    {
        const kit::MeshBuffer& mesh = Grid().GetMesh();
        float uv[2];
        // The vertex data is addressed in bytes, so the floats are copied out instead of being
        // read through a cast pointer.
        std::memcpy(uv,
                    mesh.GetVertexData() + vertex * mesh.GetLayout().stride + mesh.GetLayout().texCoordOffset,
                    sizeof(uv));
        return {uv[0], uv[1]};
    }
};

} // namespace

TEST_F(VoiceGridTest, TheSceneMakesItEmptyAndInvisible)
{
    // Grid() dereferences this pointer unchecked, so the test must stop here if it is null.
    ASSERT_NE(mScene->GetVoiceGrid(), nullptr);
    const kit::MeshBuffer& mesh = Grid().GetMesh();
    EXPECT_EQ(mesh.GetVertexCount(), 0);
    EXPECT_EQ(mesh.GetIndexCount(), 0);
    EXPECT_EQ(mesh.GetPrimitiveType(), kit::PrimitiveType::IndexedTriangleStrip);
    EXPECT_EQ(mesh.GetLayout().stride, 24);
    EXPECT_EQ(mesh.GetResourceName(), "<EVoiceGrid_mesh>");
    EXPECT_EQ(Grid().GetMeshObject().GetOrderStage(), 8);
    EXPECT_EQ(Grid().GetMeshObject().GetOrderSortKey(), 1998);
    EXPECT_FALSE(Grid().IsVisible());
    EXPECT_FALSE(Grid().AreLabelsBuilt());
    const EVoiceGrid::Cell* cell = Grid().GetCell(3, 4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mCentre.w, 1.0f);
    EXPECT_EQ(cell->mLetterMask, nullptr);
    // Valid indices run from 0 to 25, so 26 is the first one past the end. Both bad indices must
    // yield null, not a neighbouring cell.
    EXPECT_EQ(Grid().GetCell(26, 0), nullptr);
    EXPECT_EQ(Grid().GetCell(0, -1), nullptr);
}

TEST_F(VoiceGridTest, FiveByThreeCellsGiveTwentyFourVerticesAndAStripOfForty)
{
    mScene->SetVoiceGrid(kit::Vector(100.0f, 200.0f, 0.0f), 10.0f, 5, 3);
    ASSERT_TRUE(Grid().Rebuild());
    const kit::MeshBuffer& mesh = Grid().GetMesh();
    ASSERT_EQ(mesh.GetVertexCount(), 24);
    // rows joined by a repeated last and first index
    const std::vector<uint16_t> expected{0,  6,  1,  7,  2,  8,  3,  9,  4,  10, 5,  11, 11, 6,
                                         6,  12, 7,  13, 8,  14, 9,  15, 10, 16, 11, 17, 17, 12,
                                         12, 18, 13, 19, 14, 20, 15, 21, 16, 22, 17, 23};
    // Five cells need 6 vertices across, so each row of cells takes 12 indices. Three rows make
    // 36, and two joins of 2 indices each bring the strip to 40.
    EXPECT_EQ(Indices(), expected);
    // row by row from the origin, on the ground
    const kit::Vector first = mesh.GetVertexPosition(0);
    // With 6 vertices per row, index 7 is row 1, column 1, and index 23 is row 3, column 5.
    const kit::Vector seventh = mesh.GetVertexPosition(7);
    const kit::Vector last = mesh.GetVertexPosition(23);
    EXPECT_FLOAT_EQ(first.x, 100.0f);
    EXPECT_FLOAT_EQ(first.y, 200.0f);
    EXPECT_FLOAT_EQ(seventh.x, 110.0f);
    EXPECT_FLOAT_EQ(seventh.y, 210.0f);
    EXPECT_FLOAT_EQ(last.x, 150.0f);
    EXPECT_FLOAT_EQ(last.y, 230.0f);
    EXPECT_NEAR(last.z, 50.0f, 0.05f);
    // u flips every vertex and starts at 0 in each row, v flips every row
    struct Case
    {
        int32_t vertex;
        float u;
        float v;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{5, 1, 0}, Case{6, 0, 1}, Case{7, 1, 1},
                         Case{12, 0, 0}, Case{23, 1, 1}})
    {
        EXPECT_EQ(TexCoordOf(c.vertex), std::make_pair(c.u, c.v)) << c.vertex;
    }
    uint32_t colour = 0;
    // Vertex 5 starts at byte 5 * 24 = 120, and its colour sits 12 bytes in, after the three
    // position floats.
    std::memcpy(&colour, mesh.GetVertexData() + 5 * 24 + 12, sizeof(colour));
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    // A strip of 40 indices has 40 - 2 = 38 triangles: 30 cover the 15 cells and 8 are the
    // degenerate ones at the two joins.
    EXPECT_EQ(mesh.GetCurrentPrimitiveCount(), 38);

    // one cell each way: a single row, no joins
    mScene->SetVoiceGrid(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f, 1, 1);
    Grid().Rebuild();
    EXPECT_EQ(Indices(), (std::vector<uint16_t>{0, 2, 1, 3}));
}

TEST_F(VoiceGridTest, DefaultSettingsLabelEveryCellAtItsCentreOnTheGround)
{
    ASSERT_TRUE(Grid().Rebuild());
    EXPECT_TRUE(Grid().AreLabelsBuilt());
    EXPECT_EQ(Grid().GetMesh().GetVertexCount(), 27 * 27);
    // Each of the 26 rows takes 2 * 27 = 54 indices, and 25 joins add 50, giving 1454.
    EXPECT_EQ(Grid().GetMesh().GetIndexCount(), 2 * 26 * 28 - 2);
    struct Case
    {
        int32_t row;
        int32_t column;
        float x;
        float y;
        float z;
    };
    // a1, c2, and z26 beyond the terrain
    for (const Case c : {Case{0, 0, 600.0f, 600.0f, 50.0f}, Case{1, 2, 3000.0f, 1800.0f, 50.0f},
                         Case{25, 25, 30600.0f, 30600.0f, -780.0f}})
    {
        // The row moves y and the column moves x. Row 1, column 2 with 1200 cells is centred at x
        // = 2.5 * 1200 = 3000 and y = 1.5 * 1200 = 1800.
        const EVoiceGrid::Cell* cell = Grid().GetCell(c.row, c.column);
        EXPECT_FLOAT_EQ(cell->mCentre.x, c.x);
        EXPECT_FLOAT_EQ(cell->mCentre.y, c.y);
        EXPECT_NEAR(cell->mCentre.z, c.z, 0.05f);
        EXPECT_EQ(cell->mCentre.w, 1.0f);
    }
    // a row number from 10 on has a second digit; every label is hidden
    for (int32_t row = 0; row < 26; ++row)
    {
        const EVoiceGrid::Cell* cell = Grid().GetCell(row, 7);
        ASSERT_NE(cell->mLetterMask, nullptr);
        ASSERT_NE(cell->mDigitMask, nullptr);
        ASSERT_NE(cell->mBackMask, nullptr);
        // Rows count from 0 but labels from 1, so row 9 is the first with a two-digit number.
        EXPECT_EQ(cell->mSecondDigitMask != nullptr, row >= 9) << row;
        EXPECT_FALSE(cell->mLetterMask->IsShown());
        EXPECT_FALSE(cell->mBackMask->GetKitMask()->IsVisible());
        EXPECT_TRUE(cell->mBackMask->GetFlag());
        EXPECT_FALSE(cell->mDigitMask->GetFlag());
    }
    EXPECT_TRUE(Grid().ShowLabels(true));
    // A true result from ShowLabels does not mean this mask is shown; it is still hidden when the
    // call returns.
    EXPECT_FALSE(Grid().GetCell(4, 4)->mDigitMask->IsShown());
}

TEST_F(VoiceGridTest, ASecondRebuildMovesTheCentresAndKeepsTheMasks)
{
    Grid().Rebuild();
    // Counted after the first rebuild, since that is the one that creates the labels.
    const size_t masks = LiveMasks();
    const EScreenMask* letter = Grid().GetCell(2, 3)->mLetterMask.get();
    const EScreenMask* second = Grid().GetCell(12, 3)->mSecondDigitMask.get();
    mScene->SetVoiceGrid(kit::Vector(-1000.0f, 0.0f, 0.0f), 100.0f, 4, 4);
    Grid().Rebuild();
    EXPECT_EQ(LiveMasks(), masks);
    // An equal count could also come from destroying and recreating masks, so the pointers are
    // compared too. Row 12 is used for the second digit because rows below 9 have none.
    EXPECT_EQ(Grid().GetCell(2, 3)->mLetterMask.get(), letter);
    EXPECT_EQ(Grid().GetCell(12, 3)->mSecondDigitMask.get(), second);
    // the records cover all 26 by 26 cells whatever the grid's size
    EXPECT_FLOAT_EQ(Grid().GetCell(25, 25)->mCentre.x, -1000.0f + 50.0f + 2500.0f);
    EXPECT_EQ(Grid().GetMesh().GetVertexCount(), 25);
}

TEST_F(VoiceGridTest, StoredSizesOutsideOneToTwentySixBuildAClampedMesh)
{
    // a map or a save carries the sizes as they were written
    struct Case
    {
        int32_t columns;
        int32_t rows;
        int32_t vertices;
    };
    // Each size is clamped to 1..26 before one is added for the vertices. For example, -5 by 3
    // becomes 1 by 3, giving 2 * 4 = 8 vertices, and 100000 by 2 becomes 26 by 2, giving 27 * 3.
    for (const Case c : {Case{0, 0, 4}, Case{-5, 3, 8}, Case{100000, 2, 27 * 3}, Case{26, 27, 27 * 27}})
    {
        mScene->SetVoiceGrid(kit::Vector(0.0f, 0.0f, 0.0f), 1200.0f, c.columns, c.rows);
        EXPECT_TRUE(Grid().Rebuild());
        EXPECT_EQ(Grid().GetMesh().GetVertexCount(), c.vertices) << c.columns << " x " << c.rows;
    }
}

TEST_F(VoiceGridTest, VisibleSetsEveryBitAndHiddenNone)
{
    Grid().SetVisible(true);
    EXPECT_EQ(Grid().GetMeshObject().GetVisibleBitmask(), 0xFFFFFFFFu);
    Grid().SetVisible(false);
    EXPECT_EQ(Grid().GetMeshObject().GetVisibleBitmask(), 0u);
    // clearing the scene hides it
    Grid().SetVisible(true);
    mScene->Clear();
    EXPECT_FALSE(Grid().IsVisible());
}

TEST_F(VoiceGridTest, ReadingAMapRebuildsTheOverlayFromTheStoredGrid)
{
    // the route finder's chunk is written and read empty
    ScenePartHooks& parts = GetScenePartHooks();
    parts.writeRouterMapChunk = [](BLFile*) { return true; };
    parts.readRouterMapChunk = [](BLFile*) { return true; };
    mScene->SetVoiceGrid(kit::Vector(0.0f, 0.0f, 0.0f), 600.0f, 3, 2);
    BLFile* out = OpenWrite("map.bin");
    ASSERT_TRUE(mScene->SaveMap(out));
    Close(out);
    // A different grid replaces the saved one, so the sizes checked below can only come from the
    // file.
    mScene->SetVoiceGrid(kit::Vector(0.0f, 0.0f, 0.0f), 1200.0f, 26, 26);
    // No rebuild has run yet, so labels found after loading prove that LoadMap itself did it.
    ASSERT_FALSE(Grid().AreLabelsBuilt());

    BLFile* in = BLFileSystem::GetInstance()->Open(PathOf("map.bin"), BLFM_READ, false, 0);
    ASSERT_TRUE(mScene->LoadMap(in));
    Close(in);
    EXPECT_TRUE(Grid().AreLabelsBuilt());
    EXPECT_EQ(Grid().GetMesh().GetVertexCount(), 4 * 3);
    // Half of the saved 600 cell is 300; the overwritten 1200 grid would give 600.
    EXPECT_FLOAT_EQ(Grid().GetCell(0, 0)->mCentre.x, 300.0f);
}
