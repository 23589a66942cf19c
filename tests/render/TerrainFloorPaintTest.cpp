/*
 * Tests how the terrain floor paints objects into a tile's pixels and bakes the result into
 * compressed textures. The paint tests call the static blend and draw functions on a grey buffer,
 * using one-colour images and a simple point-list outline. The bake tests import a generated
 * Targa, let a floor bake it, on the calling thread or through its worker, and decompress single
 * blocks to compare colours within a tolerance. The last two rebuild the committed sample floors
 * and then stream them with editor mode off.
 */
#include "TerrainFloorTestFiles.h"
#include "ge_baselib/ConsoleVar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <squish.h>
#include <thread>
#include <utility>

using namespace floortest;

namespace
{

// A tile is 2048 world units and 1024 pixels wide, so a pixel covers two units and the tests halve
// a distance to get pixels.
constexpr int32_t kSide = TerrainFloor::kTextureSide;

// A fixture's outline: a point list in the ground plane, closed or open.
class TestOutline : public FloorPaintOutline
{
public:
    // (the painter asks a closed and an open outline the same questions)
    TestOutline(std::vector<std::pair<float, float>> points, bool /*closed*/) : mPoints(std::move(points)) {}

    int32_t GetPointCount() const override { return static_cast<int32_t>(mPoints.size()); }
    void GetBounds(float& minX, float& minY, float& maxX, float& maxY) const override
    {
        // The limits start inverted so that the first point sets all four; an outline without
        // points leaves the minimum above the maximum.
        minX = minY = 1e30f;
        maxX = maxY = -1e30f;
        for (const auto& [x, y] : mPoints)
        {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    // Even-odd rule: the point is inside when a ray from it toward +x crosses an odd number of
    // edges. A point on the left or bottom side of a box counts as inside, one on the right or top
    // side as outside.
    bool IsInside(float x, float y) const override
    {
        bool inside = false;
        for (size_t i = 0; i < mPoints.size(); ++i)
        {
            const auto& r = mPoints[i];
            const auto& s = mPoints[(i + 1) % mPoints.size()];
            // Taking one end of the edge and not the other counts a corner shared by two edges
            // once. It also passes over horizontal edges, which would make the division below one
            // by zero.
            if ((y >= r.second && y < s.second) || (y >= s.second && y < r.second))
                if (r.first + (y - r.second) * (s.first - r.first) / (s.second - r.second) > x)
                    inside = !inside;
        }
        return inside;
    }
    // The modulo joins the last point to the first, so the loop is closed. The distance has no
    // sign; IsInside tells the two sides apart.
    float GetEdgeDistance(float x, float y) const override
    {
        float best = 1e30f;
        for (size_t i = 0; i < mPoints.size(); ++i)
            best = std::min(best, SegmentDistance(x, y, i, (i + 1) % mPoints.size(), false, nullptr));
        return best;
    }
    // The closing edge is left out here. The outputs are written when a segment is nearer than
    // 1e30, so beyond the ends of the line they keep the caller's values and the returned 1e30
    // tells that nothing was found. On a tie the earlier segment wins.
    float GetSegmentDistance(float x, float y, float& startX, float& startY, bool& leftSide) const override
    {
        float best = 1e30f;
        for (size_t i = 0; i + 1 < mPoints.size(); ++i)
        {
            bool left = false;
            // A line of two points has one segment that is both first and last.
            const bool first = i == 0;
            const bool last = i + 2 == mPoints.size();
            const float d = SegmentDistance(x, y, i, i + 1, true, &left, first, last);
            if (d < best)
            {
                best = d;
                startX = mPoints[i].first;
                startY = mPoints[i].second;
                leftSide = left;
            }
        }
        return best;
    }

private:
    float SegmentDistance(float x, float y, size_t a, size_t b, bool openEnds, bool* left, bool first = false,
                          bool last = false) const
    {
        const float ax = mPoints[a].first;
        const float ay = mPoints[a].second;
        const float ex = mPoints[b].first - ax;
        const float ey = mPoints[b].second - ay;
        // t is the foot of the perpendicular as a fraction of the segment: from (100, 1000) to
        // (900, 1000), x = 500 gives 400 * 800 / 640000 = 0.5. Neighbouring points must differ, or
        // the divisor is zero.
        const float t = ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey);
        if (left != nullptr)
            *left = ex * (y - ay) - ey * (x - ax) >= 0.0f;
        // An open line ends square: a foot before its first or after its last point counts as far
        // away. At inner joints t is clamped instead, so the distance runs round the corner
        // without a gap.
        if (openEnds && ((t < 0.0f && first) || (t > 1.0f && last)))
            return 1e30f;
        const float c = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(x - (ax + c * ex), y - (ay + c * ey));
    }

    std::vector<std::pair<float, float>> mPoints;
};

// An image of one colour.
struct Picture
{
    Picture(int32_t w, int32_t h, uint32_t pixel) : pixels(size_t(w) * size_t(h), pixel)
    {
        image.present = true;
        // The image points into this object's own pixels, so a Picture must outlive the paint
        // objects made from it and must not be copied, as the copy's image would still point at
        // the source. A zero size gives a null pointer while present stays true, which the polygon
        // test relies on.
        image.pixels = pixels.empty() ? nullptr : pixels.data();
        image.width = w;
        image.height = h;
    }
    std::vector<uint32_t> pixels;
    FloorPaintImage image;
};

// Each channel must lie in 0 .. 255; nothing is masked, so a larger value would spill into its
// neighbours.
uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

class TerrainFloorPaintTest : public FloorFiles
{
protected:
    TerrainFloorPaintTest() : mBuffer(size_t(kSide) * kSide, kGrey) {}

    // Rows are stored from the north down while py counts up with world y, so py = 0 reads the
    // last row, 1023.
    uint32_t At(int32_t px, int32_t py) const { return mBuffer[size_t(kSide - 1 - py) * kSide + size_t(px)]; }
    // A pixel painted with exactly the starting grey does not count as changed.
    int32_t CountChanged() const
    {
        return static_cast<int32_t>(
            std::count_if(mBuffer.begin(), mBuffer.end(), [](uint32_t p) { return p != kGrey; }));
    }

    static constexpr uint32_t kGrey = 0x80808080u;
    std::vector<uint32_t> mBuffer;
};

TEST_F(TerrainFloorPaintTest, ChannelsBlendByOverlayOrByCoverage)
{
    struct Case
    {
        int32_t a;
        int32_t b;
        int32_t k;
        int32_t mode;
        int32_t result;
    };
    // Mode 0 goes from b to a by k / 255: 50 + 150 * 128 / 255 gives 125. Mode 1 ignores k and
    // overlays, with a choosing the branch: a dark 64 gives 2 * 64 * 128 / 255 = 64, a bright 192
    // gives 255 - 2 * 63 * 127 / 255, that is 255 - 62 = 193.
    const Case cases[] = {
        {64, 128, 0, 1, 64},    {192, 128, 0, 1, 193},  {64, 128, 255, 1, 64},
        {0, 200, 255, 1, 0},    {255, 10, 0, 1, 255},   {200, 50, 0, 0, 50},
        {200, 50, 255, 0, 200}, {200, 50, 128, 0, 125}, {100, 100, 77, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainFloor::BlendChannel(c.a, c.b, c.k, c.mode), c.result)
            << c.a << " " << c.b << " " << c.k;
}

TEST_F(TerrainFloorPaintTest, PixelsBlendColourAndSpecularInPassZeroAndNormalsInPassOne)
{
    const Picture opaque(2, 2, Argb(255, 10, 20, 30));
    const Picture opaqueNormal(2, 2, Argb(90, 100, 110, 120));
    const Picture clear(2, 2, Argb(0, 10, 20, 30));
    struct Case
    {
        const char* what;
        const FloorPaintImage* colour;
        int32_t pass;
        bool keepAlpha;
        float strength;
        uint32_t result;
    };
    // In both passes the colour image's alpha decides the coverage. Pass 0 also writes the normal
    // image's alpha, here 90, into the buffer's alpha unless that is to be kept. Half strength
    // meets the grey halfway: (128 + 90) / 2 = 109 and (128 + 10) / 2 = 69. Pass 1 sets the alpha
    // to 255 even where nothing is covered.
    const Case cases[] = {
        {"covered colour", &opaque.image, 0, false, 1.0f, Argb(90, 10, 20, 30)},
        {"covered, alpha kept", &opaque.image, 0, true, 1.0f, Argb(128, 10, 20, 30)},
        {"uncovered colour", &clear.image, 0, false, 1.0f, kGrey},
        {"half strength", &opaque.image, 0, false, 0.5f, Argb(109, 69, 74, 79)},
        {"covered normal", &opaque.image, 1, false, 1.0f, Argb(255, 100, 110, 120)},
        {"uncovered normal", &clear.image, 1, false, 1.0f, Argb(255, 128, 128, 128)},
    };
    for (const Case& c : cases)
    {
        std::fill(mBuffer.begin(), mBuffer.end(), kGrey);
        TerrainFloor::BlendPixel(*c.colour, opaqueNormal.image, 0.25f, 0.75f, mBuffer.data(), 10, 20, c.pass,
                                 c.keepAlpha, 0, c.strength);
        EXPECT_EQ(At(10, 20), c.result) << c.what;
        // No pixel but the addressed one may change, and a case that ends in grey must count none.
        EXPECT_EQ(CountChanged(), At(10, 20) != kGrey ? 1 : 0) << c.what;
    }

    // bilinear between texels (0, 0) = 0 and (1, 0) = 200 of a row image
    std::vector<uint32_t> row = {Argb(255, 0, 0, 0), Argb(255, 200, 200, 200)};
    FloorPaintImage ramp;
    ramp.present = true;
    ramp.pixels = row.data();
    ramp.width = 2;
    ramp.height = 1;
    std::vector<uint32_t> rowNormal(2, Argb(0, 0, 0, 0));
    FloorPaintImage rampNormal = ramp;
    rampNormal.pixels = rowNormal.data();
    // The position 0.25 lies a quarter of the way from the first texel to the last, 0.25 * (2 -
    // 1), so the channel becomes 200 * 0.25 = 50.
    TerrainFloor::BlendPixel(ramp, rampNormal, 0.25f, 0.0f, mBuffer.data(), 0, 0, 0, true, 0, 1.0f);
    EXPECT_EQ(At(0, 0) & 0xFF, 50u);
}

TEST_F(TerrainFloorPaintTest, DecalsCoverTheirBoxAndOnlyWhereTheirImageLands)
{
    const Picture red(256, 256, Argb(255, 200, 0, 0));
    const Picture normal(256, 256, Argb(255, 1, 2, 3));
    FloorPaintObject decal;
    decal.colour = red.image;
    decal.normal = normal.image;
    decal.width = 512.0f;
    decal.height = 512.0f;
    // the centre of tile 0
    decal.x = -16384.0f + 1024.0f;
    // The centre is 1024 units from the tile's corner, which is pixel 512. A width of 512 units is
    // 256 pixels, so the decal covers pixels 384 to 639 on both axes.
    decal.y = -16384.0f + 1024.0f;
    TerrainFloor::DrawDecal(decal, mBuffer.data(), -16384.0f, -16384.0f, 0);
    EXPECT_EQ(CountChanged(), 256 * 256);
    for (const auto& [x, y] :
         std::vector<std::pair<int32_t, int32_t>>{{384, 384}, {639, 639}, {384, 639}, {500, 400}})
        EXPECT_EQ(At(x, y), Argb(255, 200, 0, 0)) << x << "," << y;
    for (const auto& [x, y] :
         std::vector<std::pair<int32_t, int32_t>>{{383, 500}, {640, 500}, {500, 383}, {500, 640}})
        EXPECT_EQ(At(x, y), kGrey) << x << "," << y;

    // differing image sizes paint nothing
    std::fill(mBuffer.begin(), mBuffer.end(), kGrey);
    const Picture small(128, 256, Argb(255, 1, 2, 3));
    FloorPaintObject mismatched = decal;
    mismatched.normal = small.image;
    TerrainFloor::DrawDecal(mismatched, mBuffer.data(), -16384.0f, -16384.0f, 0);
    EXPECT_EQ(CountChanged(), 0);

    // turned by 45 degrees: the box's corners stay, the middle is painted
    FloorPaintObject turned = decal;
    // The angle is in radians. The mismatched decal painted nothing, so the buffer is still grey
    // and needs no refill.
    turned.rotation = 3.14159265f / 4.0f;
    TerrainFloor::DrawDecal(turned, mBuffer.data(), -16384.0f, -16384.0f, 0);
    // the box is about 724 units (362 pixels) across, from pixel 331
    EXPECT_EQ(At(512, 512), Argb(255, 200, 0, 0));
    EXPECT_EQ(At(335, 335), kGrey);
    EXPECT_EQ(At(688, 688), kGrey);
    EXPECT_EQ(At(512, 340), Argb(255, 200, 0, 0));
    // Turning keeps the area, so the count stays near 65536; the two percent allow for the stepped
    // slanted edges.
    EXPECT_NEAR(CountChanged(), 256 * 256, 256 * 256 / 50);

    // a decal far larger than the floor covers the whole tile, and one far
    // away none of it
    FloorPaintObject huge = decal;
    huge.width = 4e6f;
    huge.height = 4e6f;
    TerrainFloor::DrawDecal(huge, mBuffer.data(), -16384.0f, -16384.0f, 0);
    EXPECT_EQ(CountChanged(), kSide * kSide);
    std::fill(mBuffer.begin(), mBuffer.end(), kGrey);
    FloorPaintObject far = decal;
    far.x = 1e9f;
    // The decal's pixels would lie some 500 million columns to the east, so the range has to be
    // clipped to the tile before anything is written.
    TerrainFloor::DrawDecal(far, mBuffer.data(), -16384.0f, -16384.0f, 0);
    EXPECT_EQ(CountChanged(), 0);
}

TEST_F(TerrainFloorPaintTest, ClosedPolygonsFadeInOverTheirBorder)
{
    const Picture colour(4, 4, Argb(255, 0, 0, 0));
    const Picture normal(4, 4, Argb(255, 0, 0, 0));
    // the square 200 .. 800 of the tile at the origin, grown by 20
    FloorPaintObject polygon;
    polygon.kind = FloorPaintObject::Kind::DetailPolygon;
    polygon.colour = colour.image;
    polygon.normal = normal.image;
    polygon.borderWidth = 20.0f;
    // The points already contain the growth by 20, so the fade of 20 units runs inward from 180
    // and reaches full strength at 200.
    polygon.outline = std::make_shared<TestOutline>(
        std::vector<std::pair<float, float>>{{180, 180}, {820, 180}, {820, 820}, {180, 820}}, true);
    TerrainFloor::DrawDetailPolygon(polygon, mBuffer.data(), 0.0f, 0.0f, 0, false);
    // grey 128 fades to black with the strength: e / 20 at e units inside
    struct Case
    {
        float x;
        int32_t blue;
    };
    // At 190 the strength is 10 / 20, leaving 128 * 0.5 = 64; at 196 it is 16 / 20, leaving 25.6,
    // cut to 25. Each x is even, so x / 2 names the pixel that starts exactly there. Row 250 is
    // far from the other borders.
    const Case cases[] = {{178.0f, 128}, {180.0f, 128}, {190.0f, 64}, {196.0f, 25}, {200.0f, 0}, {500.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(int32_t(At(int32_t(c.x / 2), 250) & 0xFF), c.blue) << c.x;

    // an empty colour image paints its pixels opaque white
    const Picture empty(0, 0, 0);
    const Picture emptyNormal(0, 0, 0);
    polygon.colour = empty.image;
    polygon.normal = emptyNormal.image;
    std::fill(mBuffer.begin(), mBuffer.end(), kGrey);
    TerrainFloor::DrawDetailPolygon(polygon, mBuffer.data(), 0.0f, 0.0f, 1, false);
    EXPECT_EQ(At(250, 250), 0xFFFFFFFFu);
    EXPECT_EQ(At(89, 250), kGrey);
    // The outline spans 640 units, pixels 90 to 409: the left and bottom sides belong to it, the
    // right and top sides do not.
    EXPECT_EQ(CountChanged(), 320 * 320);
}

TEST_F(TerrainFloorPaintTest, OpenStripsPaintAlongTheirLineAndFadeBeyondTheirWidth)
{
    const Picture colour(8, 8, Argb(255, 0, 0, 0));
    const Picture normal(8, 8, Argb(255, 0, 0, 0));
    FloorPaintObject strip;
    strip.kind = FloorPaintObject::Kind::DetailPolygon;
    strip.closed = false;
    strip.colour = colour.image;
    strip.normal = normal.image;
    strip.stripWidth = 10.0f;
    strip.borderWidth = 10.0f;
    strip.outline =
        std::make_shared<TestOutline>(std::vector<std::pair<float, float>>{{100, 1000}, {900, 1000}}, false);
    TerrainFloor::DrawDetailPolygon(strip, mBuffer.data(), 0.0f, 0.0f, 0, false);
    struct Case
    {
        float y;
        int32_t blue;
    };
    // full strength to 10 units, fading to none at 20
    const Case cases[] = {{1000.0f, 0}, {1010.0f, 0},   {1014.0f, 51}, {990.0f, 0},
                          {986.0f, 51}, {1020.0f, 128}, {1030.0f, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(int32_t(At(250, int32_t(c.y / 2)) & 0xFF), c.blue) << c.y;
    // nothing beyond the first and the last point
    EXPECT_EQ(At(48, 500), kGrey);
    EXPECT_EQ(At(452, 500), kGrey);
    // Pixel 50 is x = 100, right on the first point, where t = 0 still belongs to the line; pixels
    // 48 and 452 are x = 96 and 904, past the ends.
    EXPECT_NE(At(50, 500), kGrey);

    // an overlay strip over grey 128 with texels of 64
    const Picture dark(8, 8, Argb(0, 64, 64, 64));
    strip.colour = dark.image;
    strip.overlay = true;
    std::fill(mBuffer.begin(), mBuffer.end(), kGrey);
    TerrainFloor::DrawDetailPolygon(strip, mBuffer.data(), 0.0f, 0.0f, 0, true);
    // The overlay works although the texels' alpha is 0: 2 * 64 * 128 / 255 = 64. The buffer's
    // alpha stays at 128.
    EXPECT_EQ(At(250, 500), Argb(128, 64, 64, 64));
}

// DXT keeps colours to a few steps.
::testing::AssertionResult Near(const std::array<uint8_t, 4>& got, const std::array<uint8_t, 4>& want)
{
    // DXT block colours have 5 or 6 bits a channel, steps of about 8 and 4, so rounding alone can
    // move a value by several units.
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(int32_t(got[i]) - int32_t(want[i])) > 6)
            return ::testing::AssertionFailure()
                   << "channel " << i << ": " << int32_t(got[i]) << " for " << int32_t(want[i]);
    return ::testing::AssertionSuccess();
}

// A 512 x 512 Targa of one pixel value (bytes B G R A): tile 7 * 16 + 8.
std::string PlainTarga(char b, char g, char r, char a)
{
    TargaSpec spec;
    // The helper then supplies just the header, and the pixels are appended below.
    spec.writePixels = false;
    std::string tga = Targa(spec);
    tga.reserve(tga.size() + 512 * 512 * 4);
    for (int32_t i = 0; i < 512 * 512; ++i)
        tga += std::string{b, g, r, a};
    return tga;
}

// Row 7, column 8 of a grid 16 tiles wide. The map starts at -16384 on both axes, so the tile's
// corner is at x = -16384 + 8 * 2048 = 0 and y = -16384 + 7 * 2048 = -2048.
constexpr int32_t kPlainTile = 7 * 16 + 8;
// its south-west corner
constexpr float kPlainX0 = 0.0f;
constexpr float kPlainY0 = -2048.0f;

// The bake, on the main thread (no worker): through the floor's save.
class TerrainFloorBakeTest : public TerrainFloorPaintTest
{
protected:
    void SetUp() override
    {
        TerrainFloorPaintTest::SetUp();
        // The mode belongs to the class and not to one floor, so it is set before a test builds
        // its floor; the streaming tests switch it off for theirs.
        TerrainFloor::SetEditorMode(true);
    }

    // The baked colour (DXT5) or normal (DXT1) of a pixel of a tile, R G B A.
    static std::array<uint8_t, 4> Baked(const TerrainFloor& floor, int32_t tile, bool colour, int32_t px,
                                        int32_t py)
    {
        const FloorTile& t = floor.GetTile(tile);
        const std::vector<uint8_t>& level =
            colour ? t.mColourTexture->GetLevel0() : t.mNormalTexture->GetLevel0();
        const int32_t x = px;
        const int32_t y = kSide - 1 - py;
        const size_t blockBytes = colour ? 16 : 8;
        // A level has 1024 / 4 = 256 blocks in a row. Pixel (3, 1000) is stored in row 1023 - 1000
        // = 23, so it is in block 5 * 256 + 0 = 1280, at place 3 * 4 + 3 = 15 of its sixteen
        // pixels.
        const size_t block = size_t(y / 4) * 256 + size_t(x / 4);
        uint8_t rgba[64];
        squish::Decompress(rgba, level.data() + block * blockBytes, colour ? squish::kDxt5 : squish::kDxt1);
        const int32_t k = (y % 4) * 4 + x % 4;
        return {rgba[k * 4], rgba[k * 4 + 1], rgba[k * 4 + 2], rgba[k * 4 + 3]};
    }
};

TEST_F(TerrainFloorBakeTest, APlainTileBakesIntoItsBaseImageAndAFlatNormal)
{
    TerrainFloor floor;
    ASSERT_FALSE(floor.HasWorker());
    ASSERT_TRUE(floor.Import(Write("plain.tga", PlainTarga('\x40', '\x50', '\x60', '\x70'))));
    const int32_t tile = kPlainTile;
    // without a worker nothing bakes in the editor's frames
    floor.Update();
    EXPECT_TRUE(floor.GetTile(tile).mFlags & FloorTile::kDirty);
    // The import marks tile 0 dirty too, although the image does not reach it.
    EXPECT_TRUE(floor.GetTile(0).mFlags & FloorTile::kDirty);
    ASSERT_TRUE(floor.Save(PathOf("plain.vft")));
    // One bake: the save passes over dirty tiles that have no base image.
    EXPECT_EQ(floor.GetBakeCount(), 1);
    // the dirty tiles without base images just lost the flag
    EXPECT_FALSE(floor.GetTile(0).mFlags & FloorTile::kDirty);
    EXPECT_FALSE(floor.GetTile(tile).mFlags & FloorTile::kDirty);
    // The file's bytes are in the order B G R A, so 40 50 60 70 comes back as red 60, green 50,
    // blue 40, alpha 70.
    EXPECT_TRUE(Near(Baked(floor, tile, true, 3, 1000), {0x60, 0x50, 0x40, 0x70}));
    EXPECT_TRUE(Near(Baked(floor, tile, false, 3, 1000), {0x7F, 0x7F, 0xFF, 0xFF}));
    const std::string saved = Read("plain.vft");
    // The header is 4 bytes and 256 offsets of 4 bytes, 1028 in all, followed by the one stored
    // tile.
    ASSERT_EQ(saved.size(), size_t(1028 + TerrainFloor::kTileBytes));
    // The entry of tile 120 is at 4 + 480 = 484 and points right behind the header, where the base
    // image's first pixel is stored.
    EXPECT_EQ(Le32At(saved, 4 + size_t(tile) * 4), 1028u);
    EXPECT_EQ(Le32At(saved, 1028), 0x70605040u);
}

TEST_F(TerrainFloorBakeTest, ObjectsPaintInKeyOrderWithTheGridOrderForEqualKeys)
{
    const Picture red(4, 4, Argb(255, 255, 0, 0));
    const Picture green(4, 4, Argb(255, 0, 255, 0));
    const Picture blue(4, 4, Argb(255, 0, 0, 255));
    // The alpha of a normal image ends up as the alpha of the baked colour, so 60 is expected
    // there. The 200 of normal2 must not appear, since its object changes only normals.
    const Picture normal(4, 4, Argb(60, 10, 20, 30));
    const Picture normal2(4, 4, Argb(200, 40, 50, 60));
    auto square =
        std::make_shared<TestOutline>(std::vector<std::pair<float, float>>{{kPlainX0, kPlainY0},
                                                                           {kPlainX0 + 1000, kPlainY0},
                                                                           {kPlainX0 + 1000, kPlainY0 + 1000},
                                                                           {kPlainX0, kPlainY0 + 1000}},
                                      true);
    FloorPaintObject decal;
    decal.colour = red.image;
    decal.normal = normal.image;
    decal.x = kPlainX0 + 500.0f;
    decal.y = kPlainY0 + 500.0f;
    decal.width = 1000.0f;
    decal.height = 1000.0f;
    // A decal of order 0 sorts level with a polygon of order 1 and after a polygon of order 0.
    // That is why {decal, first} ends red although first comes later in the list.
    decal.paintOrder = 0;
    FloorPaintObject polygon;
    polygon.kind = FloorPaintObject::Kind::DetailPolygon;
    polygon.colour = green.image;
    polygon.normal = normal.image;
    polygon.outline = square;
    polygon.paintOrder = 1;
    FloorPaintObject first = polygon;
    first.colour = blue.image;
    first.paintOrder = 0;
    // changes only the normals
    FloorPaintObject normalOnly = polygon;
    normalOnly.normal = normal2.image;
    normalOnly.useOnlyNormalMap = true;
    normalOnly.paintOrder = 5;

    struct Case
    {
        const char* what;
        std::vector<FloorPaintObject> objects;
        std::array<uint8_t, 4> colour;
        std::array<uint8_t, 4> normal;
    };
    std::vector<Case> cases = {
        // both keys 1: the grid's order holds
        {"decal, then polygon", {decal, polygon}, {0, 255, 0, 60}, {10, 20, 30, 255}},
        {"polygon, then decal", {polygon, decal}, {255, 0, 0, 60}, {10, 20, 30, 255}},
        {"order 0 first", {decal, first}, {255, 0, 0, 60}, {10, 20, 30, 255}},
        {"normal only", {decal, normalOnly}, {255, 0, 0, 60}, {40, 50, 60, 255}},
    };
    FloorPaintObject keepSpec = polygon;
    // The colour's alpha then stays that of the base image, 0x70.
    keepSpec.ignoreSpec = true;
    cases.push_back({"ignore spec", {keepSpec}, {0, 255, 0, 0x70}, {10, 20, 30, 255}});

    const BLWString image = Write("floor.tga", PlainTarga('\x40', '\x50', '\x60', '\x70'));
    for (const Case& c : cases)
    {
        TerrainFloor floor;
        ASSERT_TRUE(floor.Import(image));
        // The hook refers to c, so the baking that calls it has to end within this turn of the
        // loop; FinishBaking sees to that.
        GetTerrainFloorHooks().collectPaintObjects =
            [&c](float x0, float y0, float size, std::vector<FloorPaintObject>& out)
        {
            EXPECT_EQ(x0, kPlainX0);
            EXPECT_EQ(y0, kPlainY0);
            EXPECT_EQ(size, 2048.0f);
            out = c.objects;
        };
        floor.FinishBaking();
        EXPECT_EQ(floor.GetBakeCount(), 1) << c.what;
        // Pixel (100, 2) is 200 and 4 units from the tile's corner, inside both the decal and the
        // square.
        EXPECT_TRUE(Near(Baked(floor, kPlainTile, true, 100, 2), c.colour)) << c.what;
        EXPECT_TRUE(Near(Baked(floor, kPlainTile, false, 100, 2), c.normal)) << c.what;
    }
}

TEST_F(TerrainFloorBakeTest, TheWorkerBakesOneTileAtATimeAndHandsEachOver)
{
    // Declared before the floors, the variable exists when they are built and is destroyed after
    // them.
    ConsoleVar useThread("e_terrainthread", true);
    TerrainFloor floor;
    if (!floor.HasWorker())
        GTEST_SKIP() << "the machine reports one processor";
    // two tiles: 7 * 16 + 7 and 7 * 16 + 8
    TargaSpec spec;
    // Twice the width of one tile, laid around the middle of the map, so it fills columns 7 and 8.
    spec.width = 1024;
    spec.writePixels = false;
    std::string tga = Targa(spec);
    for (int32_t i = 0; i < 1024 * 512; ++i)
        tga += std::string{'\x11', '\x22', '\x33', '\x44'};
    const BLWString image = Write("w.tga", tga);
    ASSERT_TRUE(floor.Import(image));
    // a frame prepares the jobs; the worker bakes the first and waits
    floor.Update();
    while (!floor.IsHandOverPending())
        std::this_thread::yield();
    // The pause gives the worker time to start the second tile too early; the count must still be
    // 1, because the first bake has not been taken over.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(floor.GetBakeCount(), 1);
    // the frames take each bake over
    while (floor.GetBakeCount() < 2 || floor.IsHandOverPending())
    {
        // Update takes a finished bake over and lets the worker go on, so the loop must call it
        // until both are counted and none is waiting.
        floor.Update();
        std::this_thread::yield();
    }
    floor.FinishBaking();
    // With both tiles done, FinishBaking has nothing left to bake.
    EXPECT_EQ(floor.GetBakeCount(), 2);
    for (const int32_t tile : {7 * 16 + 7, kPlainTile})
        EXPECT_TRUE(Near(Baked(floor, tile, true, 512, 512), {0x33, 0x22, 0x11, 0x44})) << tile;
    ASSERT_TRUE(floor.Save(PathOf("w.vft")));
    EXPECT_EQ(Read("w.vft").size(), size_t(1028 + 2 * TerrainFloor::kTileBytes));

    // a floor that goes away while its worker bakes waits for it
    TerrainFloor doomed;
    ASSERT_TRUE(doomed.Import(image));
    doomed.Update();
}

} // namespace

namespace
{

// The shipped default floor ("base:maps/default/default.vft"): one grass
// coloured tile at the middle of the map, imported, baked and saved by the
// floor itself; the game streams it back.
TEST_F(TerrainFloorBakeTest, TheShippedDefaultFloorIsWhatTheWritersMake)
{
    {
        TerrainFloor floor;
        ASSERT_TRUE(floor.Import(Write("grass.tga", PlainTarga('\x30', '\x70', '\x50', '\x40'))));
        ASSERT_TRUE(floor.Save(PathOf("default.vft")));
    }
    const std::string made = Read("default.vft");
    ASSERT_EQ(made.size(), size_t(1028 + TerrainFloor::kTileBytes));
    // The sample must equal what Import and Save make of this one colour, so a change to their
    // output calls for a new sample as well.
    EXPECT_TRUE(
        vxtest::MatchesCommittedSample(vxtest::SourceDir() / "data/data/maps/default/default.vft", made));

    TerrainFloor::SetEditorMode(false);
    TerrainFloor game;
    ASSERT_TRUE(game.Load(
        FSDevice::FromOsPath((vxtest::SourceDir() / "data/data/maps/default/default.vft").string())));
    std::shared_ptr<kit::Texture> colour;
    std::shared_ptr<kit::Texture> normal;
    // The request names column 8 and row 7, the one tile with data. The first request uses slot 0,
    // and a single Update brings the texture's full data in.
    ASSERT_TRUE(game.AssignTileTextures(8, 7, true, true, &colour, &normal));
    game.Update();
    EXPECT_EQ(game.GetSlot(0).mState, 3);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetLevel0().size(), size_t(TerrainFloor::kColourBytes));
}

// The harbour's floor ("base:maps/missions/mission05.vft"): a flat floor of
// one tile of weathered grey concrete, the quays' and the basin's bed under
// its water, that every tile of the map streams; a floor of one tile saved
// plainly shows only where that tile is in view.
TEST_F(TerrainFloorBakeTest, TheHarbourFloorIsOneConcreteTileForEveryTile)
{
    const std::filesystem::path committed = vxtest::SourceDir() / "data/data/maps/missions/mission05.vft";
    std::string plain;
    {
        TerrainFloor floor;
        ASSERT_TRUE(floor.Import(Write("concrete.tga", PlainTarga('\x5c', '\x60', '\x62', '\x40'))));
        ASSERT_TRUE(floor.Save(PathOf("plain.vft")));
        plain = Read("plain.vft");
        // The second argument makes all tiles share one stored tile: every offset points right
        // behind the header, and the file is no longer than the plain save's.
        ASSERT_TRUE(floor.Save(PathOf("mission05.vft"), true));
        for (int32_t tile = 0; tile < TerrainFloor::kTileCount; ++tile)
            EXPECT_EQ(floor.GetTileOffset(tile), TerrainFloor::kHeaderSize) << tile;
    }
    const std::string made = Read("mission05.vft");
    ASSERT_EQ(made.size(), size_t(1028 + TerrainFloor::kTileBytes));
    // the same tile's bytes as the plain save's
    EXPECT_EQ(made.substr(1028), plain.substr(1028));
    EXPECT_TRUE(vxtest::MatchesCommittedSample(committed, made));

    TerrainFloor::SetEditorMode(false);
    TerrainFloor game;
    ASSERT_TRUE(game.Load(FSDevice::FromOsPath(committed.string())));
    // a tile far from the middle one gets the concrete too
    for (const auto& [column, row] : {std::pair{8, 7}, std::pair{11, 10}, std::pair{0, 15}})
    {
        // The trace number joins both indices, so column 8, row 7 shows as 807.
        SCOPED_TRACE(column * 100 + row);
        std::shared_ptr<kit::Texture> colour;
        std::shared_ptr<kit::Texture> normal;
        ASSERT_TRUE(game.AssignTileTextures(column, row, true, true, &colour, &normal));
        // Each tile is asked for and updated on its own; with the plain save, the two tiles other
        // than (8, 7) would have no data to stream.
        game.Update();
        ASSERT_TRUE(colour);
        EXPECT_EQ(colour->GetLevel0().size(), size_t(TerrainFloor::kColourBytes));
    }
}

} // namespace
