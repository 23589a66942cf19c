// The painting of decals and detail polygons into a tile's 1024 x 1024
// buffer: pixel (px, py) counts east and north from the tile's south-west
// corner and is the word at (1023 - py) x 1024 + px. Image texel (x, y)
// counts y upwards, so it is stored in row H - 1 - y.

#include "render/TerrainFloor.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int32_t kSide = TerrainFloor::kTextureSide;
constexpr float kUnits = TerrainFloor::kUnitsPerPixel;

// BlendPixel samples both images with one set of texel coordinates, so a pair is usable only when
// both are present and equal in size.
bool SameSize(const FloorPaintImage& a, const FloorPaintImage& b)
{
    return a.present && b.present && a.width == b.width && a.height == b.height;
}

// The remainder keeps the sign of v, so a negative one is lifted by n: with n = 256, -1 gives 255.
int32_t Wrap(int64_t v, int32_t n)
{
    const int64_t m = v % n;
    return static_cast<int32_t>(m < 0 ? m + n : m);
}

uint32_t Texel(const FloorPaintImage& image, int32_t x, int32_t y)
{
    return image.pixels[static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width) +
                        static_cast<size_t>(x)];
}

// The four bilinear samples of every channel (B, G, R, A) of an image.
void Bilinear(const FloorPaintImage& image, int32_t x0, int32_t x1, int32_t y0, int32_t y1, float fx,
              float fy, float out[4])
{
    const uint32_t t00 = Texel(image, x0, y0);
    const uint32_t t10 = Texel(image, x1, y0);
    const uint32_t t01 = Texel(image, x0, y1);
    const uint32_t t11 = Texel(image, x1, y1);
    for (int32_t c = 0; c < 4; ++c)
    {
        const int32_t shift = c * 8;
        const float a = static_cast<float>((t00 >> shift) & 0xFF);
        const float b = static_cast<float>((t10 >> shift) & 0xFF);
        const float d = static_cast<float>((t01 >> shift) & 0xFF);
        const float e = static_cast<float>((t11 >> shift) & 0xFF);
        out[c] = (1.0f - fy) * ((1.0f - fx) * a + fx * b) + fy * ((1.0f - fx) * d + fx * e);
    }
}

int32_t Rounded(float v)
{
    return std::clamp(static_cast<int32_t>(v + 0.5f), 0, 255);
}

int32_t Clamp(int32_t v)
{
    return std::clamp(v, 0, kSide - 1);
}

// A whole number kept well inside the int32 range (non-numbers give 0).
int32_t Bounded(float v)
{
    // Written as a negated comparison so that a NaN enters this branch as well; it then fails the
    // test for below zero and gives 0.
    if (!(v > -1e9f))
        return v < 0.0f ? -1000000000 : 0;
    return static_cast<int32_t>(std::min(v, 1e9f));
}

int32_t PixelIndexOf(float v)
{
    // far-off and non-number values end up outside the buffer
    if (!(v > -1e9f && v < 1e9f))
        return -1;
    // The cast drops the fraction towards zero, so -0.4 still gives pixel 0, while -1.2 gives -1
    // and lies outside.
    return static_cast<int32_t>(v);
}

} // namespace

// a is the image's channel, b the buffer's. Mode 1 ignores k: dark image values darken, as 64 over
// 200 gives 100, and light ones brighten, as 200 over 100 gives 189. Otherwise k weighs the image:
// 200 over 100 with k = 128 gives 150.
int32_t TerrainFloor::BlendChannel(int32_t a, int32_t b, int32_t k, int32_t blendMode)
{
    if (blendMode == 1)
    {
        if (a < 128)
            return 2 * a * b / 255;
        return 255 - 2 * (255 - a) * (255 - b) / 255;
    }
    return (a * k + (255 - k) * b) / 255;
}

// Pass 0 paints colour and takes the word's alpha from the normal image's alpha; the other pass
// paints the normal image's colours. In both passes the weight k comes from the colour image's
// alpha.
void TerrainFloor::BlendPixel(const FloorPaintImage& colour, const FloorPaintImage& normal, float tx,
                              float ty, uint32_t* buffer, int32_t px, int32_t py, int32_t pass,
                              bool keepAlpha, int32_t blendMode, float strength)
{
    if (px < 0 || py < 0 || px >= kSide || py >= kSide || !SameSize(colour, normal) || colour.width < 1 ||
        colour.height < 1 || colour.pixels == nullptr || normal.pixels == nullptr)
        return;
    // Tested before the casts to int64_t below, which are undefined for NaN and for values out of
    // range.
    if (!(tx > -1e9f && tx < 1e9f && ty > -1e9f && ty < 1e9f))
        return;
    uint32_t& word = buffer[static_cast<size_t>(kSide - 1 - py) * kSide + static_cast<size_t>(px)];
    int32_t dst[4] = {int32_t(word & 0xFF), int32_t((word >> 8) & 0xFF), int32_t((word >> 16) & 0xFF),
                      int32_t(word >> 24)};

    const int32_t w = colour.width;
    const int32_t h = colour.height;
    // The right and upper neighbours wrap, so images tile: at width 256, tx = 255.5 blends columns
    // 255 and 0 half and half.
    const int32_t x0 = Wrap(static_cast<int64_t>(tx), w);
    const int32_t x1 = Wrap(static_cast<int64_t>(tx + 1.0f), w);
    const int32_t y0 = Wrap(static_cast<int64_t>(ty), h);
    const int32_t y1 = Wrap(static_cast<int64_t>(ty + 1.0f), h);
    const float fx = tx - std::floor(tx);
    const float fy = ty - std::floor(ty);
    float c[4];
    float n[4];
    Bilinear(colour, x0, x1, y0, y1, fx, fy, c);
    Bilinear(normal, x0, x1, y0, y1, fx, fy, n);
    // Alpha scaled by strength: 127.5 at strength 0.5 gives 128 x 0.5 = 64 of 255.
    const int32_t k = std::clamp(static_cast<int32_t>(strength * (c[3] + 0.5f)), 0, 255);

    if (pass == 0)
    {
        for (int32_t ch = 0; ch < 3; ++ch)
            dst[ch] = BlendChannel(Rounded(c[ch]), dst[ch], k, blendMode);
        if (!keepAlpha)
            dst[3] = ((255 - k) * dst[3] + k * Rounded(n[3])) / 255;
    }
    else
    {
        for (int32_t ch = 0; ch < 3; ++ch)
            dst[ch] = ((255 - k) * dst[ch] + k * Rounded(n[ch])) / 255;
        dst[3] = 255;
    }
    word = (uint32_t(dst[3]) << 24) | (uint32_t(dst[2]) << 16) | (uint32_t(dst[1]) << 8) | uint32_t(dst[0]);
}

// Walks the pixels of the box around the turned decal and maps each back to a texel, so turning
// leaves no holes. The decal's x and y are its centre, and its rotation is in radians.
void TerrainFloor::DrawDecal(const FloorPaintObject& decal, uint32_t* buffer, float x0, float y0,
                             int32_t pass)
{
    if (!SameSize(decal.colour, decal.normal) || decal.colour.width < 1 || decal.colour.height < 1)
        return;
    const int32_t W = decal.colour.width;
    const int32_t H = decal.colour.height;
    const float a = decal.rotation;
    const float w = decal.width;
    const float h = decal.height;
    const float sx = (w / static_cast<float>(W)) / kUnits;
    const float sy = (h / static_cast<float>(H)) / kUnits;
    if (!(sx > 0.0f) || !(sy > 0.0f))
        return;
    // Extent of the turned rectangle: 200 x 100 turned a quarter gives a box 100 wide and 200
    // high. The added half makes the casts below round.
    const float bwf = std::fabs(std::cos(-a) * w) + std::fabs(std::sin(-a) * h) + 0.5f;
    const float bhf = std::fabs(std::sin(-a) * w) + std::fabs(std::cos(-a) * h) + 0.5f;
    // a box beyond any tile paints nothing
    if (!(bwf < 1e7f && bhf < 1e7f))
        return;
    const int32_t bw = static_cast<int32_t>(bwf);
    const int32_t bh = static_cast<int32_t>(bhf);
    const int32_t nx = static_cast<int32_t>(static_cast<float>(bw) / kUnits);
    const int32_t ny = static_cast<int32_t>(static_cast<float>(bh) / kUnits);
    const float ox = (decal.x - static_cast<float>(bw / 2) - x0) / kUnits;
    const float oy = (decal.y - static_cast<float>(bh / 2) - y0) / kUnits;
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    // only the rows and columns that land in the buffer: the others would
    // be skipped one by one
    const int32_t iFirst = std::max(0, Bounded(std::floor(-oy)) - 1);
    // One spare row beyond the tile allows for rounding; the test on py still decides. Bounded
    // keeps the sum from overflowing int32_t.
    const int32_t iEnd = std::min(ny, Bounded(std::ceil(kSide - oy)) + 1);
    const int32_t jFirst = std::max(0, Bounded(std::floor(-ox)) - 1);
    const int32_t jEnd = std::min(nx, Bounded(std::ceil(kSide - ox)) + 1);
    for (int32_t i = iFirst; i < iEnd; ++i)
    {
        const int32_t py = PixelIndexOf(static_cast<float>(i) + oy);
        if (py < 0 || py >= kSide)
            continue;
        const float v = static_cast<float>(i) - static_cast<float>(ny) * 0.5f;
        for (int32_t j = jFirst; j < jEnd; ++j)
        {
            const float u = static_cast<float>(j) - static_cast<float>(nx) * 0.5f;
            // Turns the offset back by the rotation and scales it to texels. Positions outside the
            // image are the box's empty corners; skipping them keeps BlendPixel's wrapping from
            // repeating the decal there.
            const float tx = (ca * u + sa * v + 0.5f) / sx + static_cast<float>(W / 2);
            const float ty = (ca * v - sa * u + 0.5f) / sy + static_cast<float>(H / 2);
            if (!(tx >= 0.0f && tx < static_cast<float>(W) && ty >= 0.0f && ty < static_cast<float>(H)))
                continue;
            const int32_t px = PixelIndexOf(static_cast<float>(j) + ox);
            if (px < 0 || px >= kSide)
                continue;
            BlendPixel(decal.colour, decal.normal, tx, ty, buffer, px, py, pass, false, 0, 1.0f);
        }
    }
}

// A closed outline is filled; an open one becomes a strip along its segments. The border fades the
// strength: outside the strip width for an open outline, inside the edge for a closed one.
void TerrainFloor::DrawDetailPolygon(const FloorPaintObject& polygon, uint32_t* buffer, float x0, float y0,
                                     int32_t pass, bool keepAlpha)
{
    if (!SameSize(polygon.colour, polygon.normal) || !polygon.outline || polygon.outline->GetPointCount() < 1)
        return;
    const FloorPaintOutline& outline = *polygon.outline;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    outline.GetBounds(minX, minY, maxX, maxY);
    const bool open = !polygon.closed;
    const float border = polygon.borderWidth;
    const float width = polygon.stripWidth;
    const float reach = border + width;
    int32_t c0 = PixelIndexOf((minX - x0) / kUnits);
    int32_t c1 = PixelIndexOf((maxX - x0) / kUnits);
    int32_t r0 = PixelIndexOf((minY - y0) / kUnits);
    int32_t r1 = PixelIndexOf((maxY - y0) / kUnits);
    if (open)
    {
        const int32_t m = PixelIndexOf(border) + PixelIndexOf(width);
        c0 -= m;
        r0 -= m;
        c1 += m;
        r1 += m;
    }
    // a box that lies wholly beside the tile paints nothing on it
    if (c1 < 0 || r1 < 0 || c0 >= kSide || r0 >= kSide)
        return;
    // Clamped only after the test above: clamping first would pull a box beside the tile onto its
    // edge pixels.
    c0 = Clamp(c0);
    c1 = Clamp(c1);
    r0 = Clamp(r0);
    r1 = Clamp(r1);
    const float theta = -polygon.rot * 3.1415927f / 180.0f;
    const float st = std::sin(theta);
    const float ct = std::cos(theta);
    const float W = static_cast<float>(polygon.colour.width);
    const float H = static_cast<float>(polygon.colour.height);
    const bool emptyImage = polygon.colour.width < 1 || polygon.colour.height < 1;
    const int32_t mode = polygon.overlay ? 1 : 0;

    for (int32_t r = r0; r <= r1; ++r)
    {
        for (int32_t c = c0; c <= c1; ++c)
        {
            const float X = static_cast<float>(c) * kUnits + x0;
            const float Y = static_cast<float>(r) * kUnits + y0;
            float U = 0.0f;
            float V = 0.0f;
            float strength = 1.0f;
            if (open)
            {
                float sx = 0.0f;
                float sy = 0.0f;
                bool left = false;
                const float d = outline.GetSegmentDistance(X, Y, sx, sy, left);
                if (!(d <= reach))
                    continue;
                // With width 32 and border 16, d = 40 gives (48 - 40) / 16 = 0.5. The border is
                // above zero here, since d lies beyond width but within reach.
                if (d > width)
                    strength = (reach - d) / border;
                const float dx = sx - X;
                const float dy = sy - Y;
                // The offset to (sx, sy) is the long side of a right triangle and d one leg, so U
                // is the other: offset (30, 40) with d = 40 gives 30. The max stops rounding from
                // handing sqrt a negative number.
                U = std::sqrt(std::max(0.0f, dx * dx + dy * dy - d * d));
                V = left ? d : -d;
            }
            else
            {
                if (!outline.IsInside(X, Y))
                    continue;
                // minX and minY belong to the whole outline, not to the tile, so the pattern runs
                // on across tile borders. With ofsGlobal it also lines up between polygons of
                // equal settings.
                U = polygon.ofsGlobal ? X : X - minX;
                V = polygon.ofsGlobal ? Y : Y - minY;
                if (border > 0.0f)
                {
                    const float e = outline.GetEdgeDistance(X, Y);
                    if (border > e)
                        strength = e / border;
                }
            }
            if (emptyImage)
            {
                // An image without texels has no size to divide by, so the shape is filled with
                // opaque white in either pass.
                buffer[static_cast<size_t>(kSide - 1 - r) * kSide + static_cast<size_t>(c)] = 0xFFFFFFFFu;
                continue;
            }
            const float P = U / polygon.scale - polygon.xOfs;
            const float Q = V / polygon.scale + polygon.yOfs;
            const float tu = (st * Q + ct * P) / W;
            const float tv = (ct * Q - st * P) / H;
            // Keeps the fraction, so negative positions repeat too: tu = -0.25 gives 0.75, or 192
            // at width 256. Rounding can yield exactly W, which BlendPixel wraps to 0.
            const float tx = (tu - std::floor(tu)) * W;
            const float ty = (tv - std::floor(tv)) * H;
            BlendPixel(polygon.colour, polygon.normal, tx, ty, buffer, c, r, pass, keepAlpha, mode, strength);
        }
    }
}
