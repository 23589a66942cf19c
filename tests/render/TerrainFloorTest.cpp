/*
 * Tests a floor of 16 by 16 terrain tiles: loading and saving its file, importing Targa images,
 * marking changed tiles and giving textures to visible ones. Input files are built as byte
 * strings, written to disk and passed by path to Load or Import. Editor mode is a static switch
 * shared by the floors, so it has to be set before a floor is used that depends on it. A loaded
 * tile owns its image and textures in the editor, while in the game it borrows one of 26 slots.
 * There control runs from Load through AssignTileTextures to StreamTile and UploadStreamedTiles,
 * and Update covers the last two.
 */
#include "TerrainFloorTestFiles.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitMath.h"

#include <filesystem>

using namespace floortest;

namespace
{

class TerrainFloorTest : public FloorFiles
{
protected:
    // An offset of 0 stands for a tile without data. It cannot clash with a real one, because the
    // header takes 4 + 256 * 4 = 1028 bytes and tile data starts after it.
    static bool AllOffsetsZero(const TerrainFloor& floor)
    {
        for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
            if (floor.GetTileOffset(i) != 0)
                return false;
        return true;
    }
    // Counts image objects, not pixels: an image that holds no lines still counts, which is why a
    // header without pixels can give 256 further down.
    static int32_t TilesWithBaseImages(const TerrainFloor& floor)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
            count += floor.GetTile(i).mBaseImage ? 1 : 0;
        return count;
    }
};

TEST_F(TerrainFloorTest, DamagedFloorFilesAreRefusedAndLeaveTheStoreReset)
{
    // Each damaged file is a copy of this valid one with a single change, so a refusal can be put
    // down to that change.
    const std::string good = FloorFile({5});
    struct Case
    {
        const char* what;
        std::string bytes;
        // The truncated tile is tried in both modes because the editor reads tile data during Load
        // and the game leaves it for streaming. The game still has to refuse the file at load
        // time.
        bool editor;
    };
    std::string mark513 = good;
    PutLe32(mark513, 0, 513);
    // The entry of tile i lies at byte 4 + i * 4, so this writes the one of tile 9 at byte 40. The
    // value 1000 points into the offset table, which ends at 1028.
    std::string intoHeader = good;
    PutLe32(intoHeader, 4 + 9 * 4, 1000);
    // The file's one tile starts at 1028 and runs to the end. Starting tile 9 four bytes later
    // leaves its start inside the file and its last 4 bytes outside, so a check of the start alone
    // would not notice.
    std::string beyondEnd = good;
    PutLe32(beyondEnd, 4 + 9 * 4, 1028 + 4);
    const std::vector<Case> cases = {
        {"mark 513", mark513, false},
        {"short offset table", good.substr(0, 600), false},
        {"only the mark", good.substr(0, 4), true},
        {"offset inside the header", intoHeader, false},
        {"tile data beyond the end", beyondEnd, false},
        {"truncated tile", good.substr(0, good.size() - 1), true},
        {"truncated tile in the game", good.substr(0, good.size() - 1), false},
    };
    for (const Case& c : cases)
    {
        TerrainFloor::SetEditorMode(c.editor);
        TerrainFloor floor;
        EXPECT_FALSE(floor.Load(Write("bad.vft", c.bytes))) << c.what;
        EXPECT_FALSE(floor.IsFileOpen()) << c.what;
        EXPECT_TRUE(AllOffsetsZero(floor)) << c.what;
        EXPECT_FALSE(floor.GetTile(5).mColourTexture) << c.what;
    }
    // The last case switched the editor off, so the missing file is tried in game mode.
    TerrainFloor floor;
    EXPECT_FALSE(floor.Load(PathOf("missing.vft")));
}

TEST_F(TerrainFloorTest, GameLoadKeepsTexturesForTheSlotsWhileTheEditorFillsEveryTile)
{
    // Tile data follows the header in the order of the list: tile 3 at 1028 and tile 200 directly
    // behind it, one kTileBytes further on.
    const BLWString path = Write("two.vft", FloorFile({3, 200}));
    {
        // The block ends the game floor before the mode changes, so the same file is then loaded
        // by a new floor in editor mode.
        TerrainFloor floor;
        ASSERT_TRUE(floor.Load(path));
        EXPECT_TRUE(floor.IsFileOpen());
        EXPECT_FALSE(floor.IsPaused());
        EXPECT_EQ(floor.GetTileOffset(3), 1028);
        EXPECT_EQ(floor.GetTileOffset(200), 1028 + TerrainFloor::kTileBytes);
        for (int32_t i : {3, 200})
        {
            EXPECT_FALSE(floor.GetTile(i).mColourTexture);
            EXPECT_FALSE(floor.GetTile(i).mBaseImage);
        }
    }
    TerrainFloor::SetEditorMode(true);
    TerrainFloor floor;
    ASSERT_TRUE(floor.Load(path));
    for (int32_t i : {3, 200})
    {
        const FloorTile& tile = floor.GetTile(i);
        // The lines below dereference these pointers, so a missing one has to end the test here.
        ASSERT_TRUE(tile.mBaseImage && tile.mBaseTexture && tile.mColourTexture && tile.mNormalTexture) << i;
        EXPECT_EQ(tile.mBaseImage->mPixels[12345], BasePixel(i));
        EXPECT_EQ(tile.mColourTexture->GetFormat(), kit::TextureFormat::Dxt5);
        EXPECT_EQ(tile.mColourTexture->GetFilename(), "floor_diffuse_TODO");
        EXPECT_EQ(tile.mNormalTexture->GetFormat(), kit::TextureFormat::Dxt1);
        EXPECT_EQ(tile.mBaseTexture->GetFormat(), kit::TextureFormat::Bgra8);
        ASSERT_EQ(tile.mColourTexture->GetLevel0().size(), size_t(TerrainFloor::kColourBytes));
        EXPECT_EQ(tile.mColourTexture->GetLevel0()[777], uint8_t(ColourByte(i)));
        ASSERT_EQ(tile.mNormalTexture->GetLevel0().size(), size_t(TerrainFloor::kNormalBytes));
        EXPECT_EQ(tile.mNormalTexture->GetLevel0().back(), uint8_t(NormalByte(i)));
    }
    EXPECT_FALSE(floor.GetTile(4).mColourTexture);
    EXPECT_EQ(TilesWithBaseImages(floor), 2);
}

TEST_F(TerrainFloorTest, TargaImportsAreCentredOnTheFloor)
{
    TerrainFloor::SetEditorMode(true);
    struct Case
    {
        int32_t width;
        int32_t height;
        // Indices are row * 16 + column. An image n tiles wide starts at column 8 - n / 2, so
        // widths of 1, 2 and 4 tiles start at columns 8, 7 and 6. A single row of tiles lands in
        // row 7, two rows in 7 and 8.
        std::vector<int32_t> tiles;
        // per row of tiles
        int32_t columns;
        // the middle extent
        int32_t middleColumns;
        int32_t rows;
    };
    const std::vector<Case> cases = {
        {512, 512, {7 * 16 + 8}, 1, 0, 1},
        {1024, 512, {7 * 16 + 7, 7 * 16 + 8}, 2, 0, 1},
        {2048,
         1024,
         {7 * 16 + 6, 7 * 16 + 7, 7 * 16 + 8, 7 * 16 + 9, 8 * 16 + 6, 8 * 16 + 7, 8 * 16 + 8, 8 * 16 + 9},
         4,
         4,
         2},
    };
    for (const Case& c : cases)
    {
        TargaSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        TerrainFloor floor;
        // Dropping the earlier lines ties the console check at the end of the loop to this import.
        mConsole->Forget();
        ASSERT_TRUE(floor.Import(Write("floor.tga", Targa(spec)))) << c.width;
        EXPECT_TRUE(mBoxes.empty());
        EXPECT_EQ(TilesWithBaseImages(floor), static_cast<int32_t>(c.tiles.size())) << c.width;
        for (const int32_t index : c.tiles)
        {
            const FloorTile& tile = floor.GetTile(index);
            ASSERT_TRUE(tile.mBaseImage) << index;
            EXPECT_TRUE(tile.mFlags & FloorTile::kDirty);
            ASSERT_TRUE(tile.mBaseTexture);
            EXPECT_EQ(tile.mBaseTexture->GetLevel0().size(), size_t(TerrainFloor::kBaseBytes));
        }
        // the first tile takes the image's top left corner, the last its
        // bottom right
        const FloorImage& first =
            *floor.GetTile(c.tiles[c.tiles.size() - 1 - size_t(c.columns - 1)]).mBaseImage;
        // Tile rows count upwards while image rows count downwards, so the image's top is in the
        // highest tile row. With eight tiles in four columns, the first tile is entry 8 - 1 - 3 =
        // 4, which is 8 * 16 + 6, and the last is entry 3, which is 7 * 16 + 9.
        EXPECT_EQ(first.mPixels[0], TargaPixel(0, 0)) << c.width;
        EXPECT_EQ(first.mPixels[511 * 512 + 3], TargaPixel(3, 511)) << c.width;
        const FloorImage& last = *floor.GetTile(c.tiles[size_t(c.columns - 1)]).mBaseImage;
        EXPECT_EQ(last.mPixels[511 * 512 + 511], TargaPixel(c.width - 1, c.height - 1)) << c.width;
        int32_t columns = 0;
        int32_t rows = 0;
        // The column result is not the tile width: it is 0 for floors one and two tiles wide and 4
        // for a width of four. The rows do match the tiles, with 1, 1 and 2.
        floor.CountMiddleExtent(&columns, &rows);
        EXPECT_EQ(columns, c.middleColumns);
        EXPECT_EQ(rows, c.rows);
        // The message gives the column and then the row counted from the other end, 15 - row, so
        // tile 7 * 16 + 8 reads 8.8. All three images cover that tile but with different source
        // positions, hence the check stops after "src".
        EXPECT_TRUE(mConsole->Has("processing tile 8.8 (src ")) << c.width;
    }
    // These two lines come from the last import, 2048 by 1024. Tile 9.7 is column 9 of index row
    // 8, the image's top right, and its source is x 1536, y 0 from the top. Tile 6.8 is column 6
    // of index row 7, with its source 512 lines down.
    EXPECT_TRUE(mConsole->Has("processing tile 9.7 (src 1536.0)"));
    EXPECT_TRUE(mConsole->Has("processing tile 6.8 (src 0.512)"));
}

TEST_F(TerrainFloorTest, RefusedTargasSayWhyAndLeaveNoBaseImages)
{
    TerrainFloor::SetEditorMode(true);
    struct Case
    {
        TargaSpec spec;
        const char* box;
    };
    const char* const kSize = "Import error: Floor texture width and height must be a multiple of 512";
    const char* const kPacked = "Import error: Floor texture is packed or not in 32 bit format";
    std::vector<Case> cases(4);
    cases[0].spec.width = 640;
    cases[0].box = kSize;
    cases[1].spec.bits = 24;
    cases[1].box = kPacked;
    // Type 10 is the run-length packed form of a true-colour Targa, so it is refused even at 32
    // bits.
    cases[2].spec.type = 10;
    cases[2].box = kPacked;
    // the size is tested first
    cases[3].spec.width = 640;
    cases[3].spec.bits = 24;
    cases[3].box = kSize;
    // The headers alone have to bring about the refusal, so no pixel data is written behind them.
    for (Case& c : cases)
        c.spec.writePixels = false;

    // The floor starts with a loaded tile, so the loop can tell that a refused import drops the
    // base image but keeps the textures.
    TerrainFloor floor;
    ASSERT_TRUE(floor.Load(Write("one.vft", FloorFile({7 * 16 + 8}))));
    for (const Case& c : cases)
    {
        // Each refusal has to show exactly one box, so the boxes of the case before must not be
        // counted.
        mBoxes.clear();
        EXPECT_FALSE(floor.Import(Write("bad.tga", Targa(c.spec))));
        ASSERT_EQ(mBoxes.size(), 1u);
        EXPECT_EQ(mBoxes[0], c.box);
        EXPECT_EQ(TilesWithBaseImages(floor), 0);
        // the textures stay until the next import or load
        EXPECT_TRUE(floor.GetTile(7 * 16 + 8).mColourTexture);
    }
    mBoxes.clear();
    EXPECT_FALSE(floor.Import(PathOf("none.tga")));
    EXPECT_EQ(mBoxes, std::vector<std::string>{"Import error: Failed to open floor texture file"});

    // without the editor's box the text is a warning line
    GetTerrainFloorHooks().messageBox = nullptr;
    // The warning line starts with "?" in place of the box's "Import error: ".
    EXPECT_FALSE(floor.Import(PathOf("none.tga")));
    EXPECT_TRUE(mConsole->Has("?Failed to open floor texture file"));
}

TEST_F(TerrainFloorTest, TargaHeaderFieldsAndShortDataAreHandled)
{
    TerrainFloor::SetEditorMode(true);
    struct Case
    {
        const char* what;
        TargaSpec spec;
    };
    // An ID field and a colour map lie between the 18-byte header and the pixels. Skipping them by
    // the wrong length would shift the pixels, and ignoring the top-left origin would turn the
    // image upside down; the four sample points show both.
    std::vector<Case> cases(3);
    cases[0].what = "ID field and colour map";
    cases[0].spec.idLength = 7;
    cases[0].spec.colourMapEntries = 5;
    cases[1].what = "top-left origin";
    cases[1].spec.topFirst = true;
    cases[2].what = "both";
    cases[2].spec.idLength = 3;
    cases[2].spec.topFirst = true;
    for (const Case& c : cases)
    {
        TerrainFloor floor;
        ASSERT_TRUE(floor.Import(Write("h.tga", Targa(c.spec)))) << c.what;
        const FloorImage& image = *floor.GetTile(7 * 16 + 8).mBaseImage;
        for (const auto& [x, y] :
             std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {511, 0}, {5, 300}, {511, 511}})
            EXPECT_EQ(image.mPixels[size_t(y) * 512 + size_t(x)], TargaPixel(x, y))
                << c.what << " " << x << "," << y;
    }

    // a file cut short: the lines read keep their pixels, the rest is zero
    TargaSpec shortSpec;
    const size_t rowBytes = 512 * 4;
    // the bottom 100 rows and half of the next
    shortSpec.cutTo = 18 + 100 * rowBytes + rowBytes / 2;
    TerrainFloor floor;
    ASSERT_TRUE(floor.Import(Write("short.tga", Targa(shortSpec))));
    const FloorImage& image = *floor.GetTile(7 * 16 + 8).mBaseImage;
    // Pixel takes coordinates of the whole tile, although the image holds fewer lines. The samples
    // sit on both sides of the cut: x 255 in row 411 is the last pixel delivered and x 256 the
    // first that reads as zero.
    EXPECT_EQ(image.Pixel(0, 511), TargaPixel(0, 511));
    EXPECT_EQ(image.Pixel(511, 412), TargaPixel(511, 412));
    EXPECT_EQ(image.Pixel(255, 411), TargaPixel(255, 411));
    EXPECT_EQ(image.Pixel(256, 411), 0u);
    EXPECT_EQ(image.Pixel(0, 0), 0u);
    // only the lines the file delivered are held, and the whole tile reads
    // the same as its lines
    EXPECT_EQ(image.mTop, 411);
    // Row 411 counts as held although only half of it arrived: 100 full rows and the partial one
    // make 101.
    EXPECT_EQ(image.mLines, 101);
    EXPECT_EQ(image.mPixels.size(), size_t(101) * 512);
    const std::vector<uint32_t> whole = image.WholePixels();
    ASSERT_EQ(whole.size(), size_t(512) * 512);
    EXPECT_EQ(whole[511 * 512], TargaPixel(0, 511));
    EXPECT_EQ(whole[411 * 512 + 256], 0u);
    EXPECT_EQ(whole[0], 0u);
    EXPECT_TRUE(floor.GetTile(7 * 16 + 8).mBaseTexture);

    // a header that promises the full floor with no pixels behind it fills
    // all 256 tiles with zeros
    TargaSpec big;
    // 8192 is 16 * 512, so the image covers the floor from edge to edge.
    big.width = 8192;
    big.height = 8192;
    big.writePixels = false;
    ASSERT_TRUE(floor.Import(Write("big.tga", Targa(big))));
    EXPECT_EQ(TilesWithBaseImages(floor), 256);
    EXPECT_EQ(floor.GetTile(0).mBaseImage->Pixel(100, 0), 0u);
    // but holds nothing: no lines and no textures, however large the
    // header's promise
    for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
    {
        const FloorTile& tile = floor.GetTile(i);
        EXPECT_FALSE(tile.mBaseImage->HoldsPixels()) << i;
        EXPECT_TRUE(tile.mBaseImage->mPixels.empty()) << i;
        // The same floor held a texture for tile 7 * 16 + 8 from the short import above, so this
        // also shows that an import drops the textures of the one before.
        EXPECT_FALSE(tile.mBaseTexture || tile.mColourTexture || tile.mNormalTexture) << i;
    }
    // and saves as a floor without data
    ASSERT_TRUE(floor.Save(PathOf("big.vft")));
    // 1028 bytes is the bare header: a tile whose image holds no lines is written with offset 0
    // and no data.
    EXPECT_EQ(Read("big.vft").size(), 1028u);
    EXPECT_TRUE(mConsole->Has("processing tile 15.15 (src 7680.7680)"));
}

TEST_F(TerrainFloorTest, SavesWriteTheLayoutAndReplaceTheOpenFileWhole)
{
    TerrainFloor::SetEditorMode(true);
    {
        TerrainFloor floor;
        ASSERT_TRUE(floor.Save(PathOf("empty.vft")));
        const std::string empty = Read("empty.vft");
        ASSERT_EQ(empty.size(), 1028u);
        EXPECT_EQ(Le32At(empty, 0), 512u);
        // From byte 4 on there is nothing but zeros, which means all 256 offsets are 0.
        EXPECT_EQ(empty.find_first_not_of('\0', 4), std::string::npos);
        // the game does not save
        TerrainFloor::SetEditorMode(false);
        TerrainFloor gameFloor;
        EXPECT_FALSE(gameFloor.Save(PathOf("game.vft")));
        EXPECT_FALSE(std::filesystem::exists(mDir.Path() / "game.vft"));
        TerrainFloor::SetEditorMode(true);
    }

    // tiles 3 and 40 in a file; saved onto the open file itself
    const BLWString path = Write("map.vft", FloorFile({40, 3}));
    TerrainFloor floor;
    ASSERT_TRUE(floor.Load(path));
    ASSERT_TRUE(floor.Save(path));
    EXPECT_TRUE(floor.IsFileOpen());
    const std::string saved = Read("map.vft");
    ASSERT_EQ(saved.size(), size_t(1028 + 2 * TerrainFloor::kTileBytes));
    EXPECT_EQ(Le32At(saved, 4 + 3 * 4), 1028u);
    EXPECT_EQ(Le32At(saved, 4 + 40 * 4), uint32_t(1028 + TerrainFloor::kTileBytes));
    EXPECT_EQ(saved, FloorFile({3, 40}));

    // the reopened file serves the next load
    floor.Reload();
    EXPECT_TRUE(floor.IsFileOpen());
    ASSERT_TRUE(floor.GetTile(40).mBaseImage);
    EXPECT_EQ(floor.GetTile(40).mBaseImage->mPixels[0], BasePixel(40));

    // a save that fails half-way (tile 40's image is damaged) leaves the
    // old file and the offsets as they were
    floor.GetTile(40).mBaseImage->mSize = 16;
    EXPECT_FALSE(floor.Save(path));
    EXPECT_EQ(Read("map.vft"), saved);
    EXPECT_EQ(floor.GetTileOffset(40), int32_t(1028 + TerrainFloor::kTileBytes));
    EXPECT_FALSE(floor.IsPaused());
    EXPECT_FALSE(floor.Save(PathOf("no/such/folder/x.vft")));

    // a floor with fewer tiles loaded over it saves what it has
    ASSERT_TRUE(floor.Load(Write("fewer.vft", FloorFile({3}))));
    EXPECT_FALSE(floor.GetTile(40).mBaseImage);
    ASSERT_TRUE(floor.Save(PathOf("fewer-saved.vft")));
    EXPECT_EQ(Read("fewer-saved.vft"), FloorFile({3}));
}

TEST_F(TerrainFloorTest, MarksBecomeDirtyFlagsWhenTakenOver)
{
    TerrainFloor floor;
    // Tiles are 2048 units wide and the origin is a corner between them, so a box of 100 units
    // around it touches the four tiles of rows and columns 7 and 8.
    floor.MarkRegion(kit::BoundingBox(kit::Vector(-100, -100, 0), kit::Vector(100, 100, 0)));
    std::vector<int32_t> marked;
    for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
        if (floor.IsMarked(i))
            marked.push_back(i);
    EXPECT_EQ(marked, (std::vector<int32_t>{7 * 16 + 7, 7 * 16 + 8, 8 * 16 + 7, 8 * 16 + 8}));
    floor.TakeOverMarks();
    for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
    {
        EXPECT_FALSE(floor.IsMarked(i));
        const bool wanted = std::find(marked.begin(), marked.end(), i) != marked.end();
        EXPECT_EQ((floor.GetTile(i).mFlags & FloorTile::kDirty) != 0, wanted) << i;
    }
    // This box lies within one tile: (5050 + 16384) / 2048 is 10.4, so row and column are both 10
    // and the index is 170.
    floor.MarkRegion(kit::BoundingBox(kit::Vector(5000, 5000, 0), kit::Vector(5100, 5100, 0)));
    floor.ClearMarks();
    floor.TakeOverMarks();
    // Marks cleared before the takeover leave no dirty flag behind.
    EXPECT_FALSE(floor.GetTile(TerrainFloor::TileIndexAt(5050, 5050)).mFlags & FloorTile::kDirty);
    floor.MarkRegion(kit::BoundingBox(kit::Vector(5000, 5000, 0), kit::Vector(5100, 5100, 0)));
    floor.MarkAllDirty();
    // MarkAllDirty drops the pending marks too, as the flags it sets already cover them.
    EXPECT_FALSE(floor.IsMarked(TerrainFloor::TileIndexAt(5050, 5050)));
    for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
        EXPECT_TRUE(floor.GetTile(i).mFlags & FloorTile::kDirty) << i;
}

TEST_F(TerrainFloorTest, TileIndexOfAPointIsClampedIntoTheFloor)
{
    struct Case
    {
        float x;
        float y;
        int32_t index;
    };
    // The floor runs from -16384 to 16384 on both axes. -14337 is the last whole unit of column 0
    // and -14336 the first of column 1. Points outside are clamped for each axis on its own: x 1e9
    // with y -1e9 gives column 15, row 0, index 15.
    const Case cases[] = {
        {-16384.0f, -16384.0f, 0}, {-14337.0f, -16000.0f, 0},  {-14336.0f, -16000.0f, 1},
        {0.0f, 0.0f, 8 * 16 + 8},  {-1.0f, -1.0f, 7 * 16 + 7}, {16383.0f, 16383.0f, 255},
        {1e9f, -1e9f, 15},         {-50000.0f, 20000.0f, 240},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainFloor::TileIndexAt(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST_F(TerrainFloorTest, TwentySevenVisibleTilesShareTwentySixSlots)
{
    // every tile of rows 0 and 1 has data (one shared copy)
    std::vector<int32_t> tiles;
    for (int32_t i = 0; i < 32; ++i)
        tiles.push_back(i);
    TerrainFloor floor;
    ASSERT_TRUE(floor.Load(Write("rows.vft", FloorFile(tiles, true))));
    std::shared_ptr<kit::Texture> colour;
    std::shared_ptr<kit::Texture> normal;
    for (int32_t i = 0; i < 27; ++i)
    {
        // The 27th call returns true as well, although no slot is left. A caller learns of the
        // shortage from the empty colour pointer, not from the result.
        EXPECT_TRUE(floor.AssignTileTextures(i % 16, i / 16, true, true, &colour, &normal)) << i;
        EXPECT_EQ(colour != nullptr, i < 26) << i;
        // lighting detail 0: the neutral normal map
        EXPECT_FALSE(normal) << i;
    }
    EXPECT_EQ(floor.GetAssignedCount(), 26);
    for (int32_t s = 0; s < TerrainFloor::kSlotCount; ++s)
    {
        // Slots are handed out in order, so slot s belongs to tile s. The checks on slot 3 below
        // rely on this.
        EXPECT_EQ(floor.GetSlot(s).mRow * 16 + floor.GetSlot(s).mColumn, s);
        EXPECT_EQ(floor.GetSlot(s).mState, 1);
    }
    EXPECT_FALSE(floor.GetTile(26).mSlot);
    // still wanted: nothing changes; a tile without data takes no slot
    EXPECT_FALSE(floor.AssignTileTextures(3, 0, true, true, &colour, &normal));
    EXPECT_TRUE(floor.AssignTileTextures(3, 9, true, true, &colour, &normal));
    EXPECT_FALSE(colour);
    // tile 3 gives its slot back and tile 26 takes it
    EXPECT_TRUE(floor.AssignTileTextures(3, 0, false, false, &colour, &normal));
    EXPECT_FALSE(floor.GetTile(3).mSlot);
    EXPECT_EQ(floor.GetSlot(3).mState, 0);
    EXPECT_FALSE(floor.AssignTileTextures(3, 0, false, false, &colour, &normal));
    // Column 10 of row 1 is tile 26, the one left without a slot above. Slot 3 is the only free
    // one, so the tile must get that.
    EXPECT_TRUE(floor.AssignTileTextures(10, 1, true, true, &colour, &normal));
    EXPECT_EQ(floor.GetTile(26).mSlot.load(), &floor.GetSlot(3));
    EXPECT_EQ(colour, floor.GetSlot(3).mColourTexture);

    // with lighting detail 4 the slots carry normal textures
    ConsoleVar detail("start_lightingdetail", 4);
    TerrainFloor detailed;
    ASSERT_TRUE(detailed.Load(PathOf("rows.vft")));
    EXPECT_TRUE(detailed.AssignTileTextures(0, 0, true, true, &colour, &normal));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->GetFormat(), kit::TextureFormat::Dxt1);

    // the editor hands out the tiles' own textures
    TerrainFloor::SetEditorMode(true);
    TerrainFloor editor;
    ASSERT_TRUE(editor.Load(Write("one.vft", FloorFile({2}))));
    // The result is false here, yet both pointers are filled in, so they have to be read whatever
    // the call returns.
    EXPECT_FALSE(editor.AssignTileTextures(2, 0, true, true, &colour, &normal));
    EXPECT_EQ(colour, editor.GetTile(2).mColourTexture);
    EXPECT_EQ(normal, editor.GetTile(2).mNormalTexture);
}

TEST_F(TerrainFloorTest, WithoutAWorkerTheGameStreamsOnTheMainThreadSixteenBuffersAtATime)
{
    std::vector<int32_t> tiles;
    for (int32_t i = 0; i < 20; ++i)
        tiles.push_back(i);
    // tile 19 has data of its own, the others share tile 0's
    std::string bytes = FloorFile(tiles, true);
    // The offset has to be taken before the data is appended: at this point the size of the string
    // is the position where tile 19's data will start.
    PutLe32(bytes, 4 + 19 * 4, static_cast<uint32_t>(bytes.size()));
    bytes += TileData(19);
    TerrainFloor floor;
    ASSERT_FALSE(floor.HasWorker());
    ASSERT_TRUE(floor.Load(Write("s.vft", bytes)));
    std::shared_ptr<kit::Texture> colour;
    std::shared_ptr<kit::Texture> normal;
    for (int32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(floor.AssignTileTextures(i % 16, i / 16, true, true, &colour, &normal));

    // StreamTile returns true for the last four tiles too, although no buffer is left for them.
    // Their slots show it by staying in state 1.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_TRUE(floor.StreamTile(i));
    EXPECT_EQ(floor.GetStreamBufferCount(), 16);
    // A slot's state is 0 when free, 1 when assigned and waiting for data, 2 when its data is read
    // into a buffer and 3 when uploaded to the texture.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(floor.GetTile(i).mSlot.load()->mState, i < 16 ? 2 : 1) << i;
    EXPECT_EQ(floor.UploadStreamedTiles(), 16);
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(floor.GetTile(i).mSlot.load()->mState, i < 16 ? 3 : 1) << i;

    // the per-frame step reads and uploads the rest
    floor.Update();
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(floor.GetTile(i).mSlot.load()->mState, 3) << i;
    const auto& tile0 = floor.GetTile(0).mSlot.load()->mColourTexture->GetLevel0();
    ASSERT_EQ(tile0.size(), size_t(TerrainFloor::kColourBytes));
    EXPECT_EQ(tile0[5000], uint8_t(ColourByte(0)));
    const FloorTextureSlot& slot19 = *floor.GetTile(19).mSlot.load();
    // Tile 19 was read through its own offset. Had it followed the shared one, tile 0's byte would
    // be here.
    EXPECT_EQ(slot19.mColourTexture->GetLevel0()[5000], uint8_t(ColourByte(19)));
    // no normal textures at lighting detail 0
    EXPECT_FALSE(slot19.mNormalTexture);

    // the editor streams nothing
    TerrainFloor::SetEditorMode(true);
    TerrainFloor editor;
    EXPECT_EQ(editor.UploadStreamedTiles(), 0);
}

TEST_F(TerrainFloorTest, TheWorkerStreamsWhatTheFrameWaitsForAndAFileErrorEndsIt)
{
    // The variable must be set before the floor is constructed, because HasWorker is asked
    // directly afterwards.
    ConsoleVar useThread("e_terrainthread", true);
    std::vector<int32_t> tiles;
    for (int32_t i = 0; i < 20; ++i)
        tiles.push_back(i);
    const BLWString path = Write("w.vft", FloorFile(tiles, true));
    TerrainFloor floor;
    if (!floor.HasWorker())
        GTEST_SKIP() << "the machine reports one processor";
    ASSERT_TRUE(floor.Load(path));
    std::shared_ptr<kit::Texture> colour;
    std::shared_ptr<kit::Texture> normal;
    for (int32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(floor.AssignTileTextures(i % 16, i / 16, true, true, &colour, &normal));
    // the visibility update ends by letting the worker run
    floor.Resume();
    // Update waits for the assigned tiles, uploads them and leaves the floor paused again, so the
    // slots can be checked without the worker changing them.
    floor.Update();
    EXPECT_TRUE(floor.IsPaused());
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(floor.GetTile(i).mSlot.load()->mState, 3) << i;

    // the file loses its tiles: the worker ends on the failed read, the
    // main thread fails too and the frame does not wait for ever
    for (int32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(floor.AssignTileTextures(i % 16, i / 16, false, false, &colour, &normal));
    // 2000 bytes keep the header and 972 bytes of tile data. The floor still has the old offsets
    // in memory, so the tiles get slots as before and the failure comes with the read.
    std::filesystem::resize_file(mDir.Path() / "w.vft", 2000);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(floor.AssignTileTextures(i, 0, true, true, &colour, &normal));
    floor.Resume();
    floor.Update();
    // The test requires only that no slot counts as uploaded; which earlier state it stops in is
    // left open.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NE(floor.GetTile(i).mSlot.load()->mState, 3) << i;
}

TEST_F(TerrainFloorTest, ReleasedTexturesLeaveTheFloorPaused)
{
    TerrainFloor floor;
    ASSERT_TRUE(floor.Load(Write("r.vft", FloorFile({0}))));
    std::shared_ptr<kit::Texture> colour;
    std::shared_ptr<kit::Texture> normal;
    ASSERT_TRUE(floor.AssignTileTextures(0, 0, true, true, &colour, &normal));
    // Gives up the test's own reference, so it does not keep the slot's texture alive across the
    // release.
    colour.reset();
    floor.ReleaseTextures();
    EXPECT_TRUE(floor.IsPaused());
    EXPECT_FALSE(floor.GetSlot(0).mColourTexture);
    EXPECT_EQ(floor.GetSlot(0).mState, 0);
    EXPECT_FALSE(floor.GetTile(0).mSlot);
    // Reset closes the file but does not lift the pause that ReleaseTextures set.
    floor.Reset();
    EXPECT_FALSE(floor.IsFileOpen());
    EXPECT_TRUE(floor.IsPaused());
}

} // namespace
