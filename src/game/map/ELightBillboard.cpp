// The billboards of a light source, drawn by the scene's icon renderer: the
// corona (kind 1), a camera-facing sprite that keeps its size on screen; the
// lit polygons (kind 2), flat coloured outlines such as glowing windows, one
// registration per polygon; and the glow (kind 4), a quad around the lamp,
// turned to the camera when the definition asks.

#include "game/map/ELightBillboard.h"

#include "game/map/ELightSource.h"
#include "game/scene/PrototypeLight.h"
#include "ge_baselib/BLLog.h"
#include "platform/kit/KitCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace
{

using lightbillboard::Vertex;

// A corona of size 100 seen from 1000 units gets a half-width of 100 * 1000 * 0.0004 = 40, and
// from 2000 units 80.
constexpr float kCoronaScale = 0.0004f;
constexpr float kCoronaTurn = 0.001f;
// Textured lit polygons are drawn this much larger around their centre.
constexpr float kPolygonGrowth = 4.0f / 3.0f;

// Writes five floats and then four colour bytes, at the offsets 0, 12 and 20 that
// GetVertexDescriptor reports. The colour is copied separately so that the layout does not depend
// on how Vertex is packed.
void Put(uint8_t* at, const Vertex& vertex)
{
    const float values[5] = {vertex.position.x, vertex.position.y, vertex.position.z, vertex.u, vertex.v};
    std::memcpy(at, values, sizeof(values));
    std::memcpy(at + 20, vertex.colour, 4);
}

// Steps by the writer's stride, which comes from the group's layout. An empty span makes Append
// answer null, so nothing is written and the count is 0.
int32_t Write(EIconVertexWriter& out, std::span<const Vertex> vertices)
{
    uint8_t* at = out.Append(static_cast<int32_t>(vertices.size()));
    if (at == nullptr)
        return 0;
    for (const Vertex& vertex : vertices)
    {
        Put(at, vertex);
        at += out.GetStride();
    }
    return static_cast<int32_t>(vertices.size());
}

// Picks one byte of the packed colour and scales it by k / 255, rounding down: 200 with k = 128
// gives 100. k has to stay within 0 to 255 for the result to fit the byte.
uint8_t Scaled(uint32_t colour, int32_t shift, int32_t k)
{
    return static_cast<uint8_t>(static_cast<int32_t>((colour >> shift) & 0xFFu) * k / 255);
}

// The vertex takes bits 16 to 23 first and bits 0 to 7 third, the reverse of their order in memory
// on a little-endian machine. Dimming acts on the colour alone; alpha is fixed at 255.
void SetColour(Vertex& vertex, uint32_t colour, int32_t k)
{
    vertex.colour[0] = Scaled(colour, 16, k);
    vertex.colour[1] = Scaled(colour, 8, k);
    vertex.colour[2] = Scaled(colour, 0, k);
    vertex.colour[3] = 255;
}

// Gives the radius of the smallest sphere around `from` that holds every vertex, as the visibility
// test needs it; 0 for no vertices.
float LargestDistance(std::span<const Vertex> vertices, const kit::Vector& from)
{
    float largest = 0.0f;
    for (const Vertex& vertex : vertices)
        largest = std::max(largest, (vertex.position - from).Length());
    return largest;
}

// The turn of the corner at b, along the normal.
float Turn(const kit::Vector& a, const kit::Vector& b, const kit::Vector& c, const kit::Vector& normal)
{
    // Positive for a corner that turns counter-clockwise seen against the normal, 0 for a straight
    // or repeated one. From (0,0) over (1,0) to (1,1) with the normal along +z it is 1.
    return (b - a).Cross(c - b).Dot(normal);
}

// Inside the triangle or on its sides; a point on one of its corners (a
// repeated point of the outline) does not count.
bool Inside(const kit::Vector& q, const kit::Vector& a, const kit::Vector& b, const kit::Vector& c,
            const kit::Vector& normal)
{
    if (q.IsNear(a, 0.0f) || q.IsNear(b, 0.0f) || q.IsNear(c, 0.0f))
        return false;
    // The three sides share one sign only if the triangle winds counter-clockwise about the
    // normal; the caller has checked that with Turn.
    return (b - a).Cross(q - a).Dot(normal) >= 0.0f && (c - b).Cross(q - b).Dot(normal) >= 0.0f &&
           (a - c).Cross(q - c).Dot(normal) >= 0.0f;
}

} // namespace

namespace lightbillboard
{

// Gives the unit normal about which the outline runs counter-clockwise, or zero when there are too
// few points or the corner at point 0 is straight. With a zero normal every turn is 0, so
// CutIntoTriangles then finds no triangle.
kit::Vector OutlineNormal(const std::vector<kit::Vector>& points)
{
    const size_t n = points.size();
    if (n < 3)
        return kit::Vector(0.0f, 0.0f, 0.0f);
    const kit::Vector& last = points[n - 1];
    kit::Vector normal = (points[0] - last).Cross(points[1] - last);
    const float length = normal.Length();
    if (length <= 0.0f)
        return kit::Vector(0.0f, 0.0f, 0.0f);
    normal = normal / length;
    // The first normal comes from the corner at point 0 alone and points the wrong way if that
    // corner is a notch. The majority of the corners decides: an L of six points starting at its
    // notch counts 1 along and 5 against, so the normal is flipped.
    int32_t along = 0;
    int32_t against = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const float turn = Turn(points[(i + n - 1) % n], points[i], points[(i + 1) % n], normal);
        if (turn > 0.0f)
            ++along;
        else if (turn < 0.0f)
            ++against;
    }
    return against > along ? -normal : normal;
}

// Ear clipping: cuts off a corner whose triangle holds no other remaining point, until two points
// are left. Answers indices into points, three per triangle, at most n - 2 triangles. The normal
// must be the one the outline winds around, as OutlineNormal gives it.
std::vector<int32_t> CutIntoTriangles(const std::vector<kit::Vector>& points, const kit::Vector& normal)
{
    std::vector<int32_t> triangles;
    const size_t n = points.size();
    if (n < 3)
        return triangles;
    std::vector<int32_t> left(n);
    for (size_t i = 0; i < n; ++i)
        left[i] = static_cast<int32_t>(i);
    size_t at = 0;
    // The limit ends the search when no corner qualifies, as an outline crossing itself can cause;
    // the triangles found so far are kept.
    for (size_t attempt = 0; left.size() >= 3 && attempt < 2 * n; ++attempt)
    {
        const size_t m = left.size();
        // Removing the last entry or stepping past it leaves `at` at the end, so it wraps to the
        // start.
        at %= m;
        const int32_t a = left[(at + m - 1) % m];
        const int32_t b = left[at];
        const int32_t c = left[(at + 1) % m];
        // A notch or a straight corner is never an ear.
        bool ear = Turn(points[a], points[b], points[c], normal) > 0.0f;
        for (size_t k = 0; ear && k < m; ++k)
        {
            const int32_t q = left[k];
            if (q != a && q != b && q != c && Inside(points[q], points[a], points[b], points[c], normal))
                ear = false;
        }
        if (!ear)
        {
            ++at;
            continue;
        }
        // After the erase `at` already stands on the next corner. A convex square gives {3, 0, 1}
        // and then {3, 1, 2}.
        triangles.insert(triangles.end(), {a, b, c});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return triangles;
}

} // namespace lightbillboard

int32_t ELightSource::FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                                   int32_t* primitiveCount)
{
    // Cleared first, so that each path that draws nothing also reports no triangles.
    if (primitiveCount != nullptr)
        *primitiveCount = 0;
    if (kind == kKindCorona)
        return FillCorona(out, primitiveCount);
    if (kind == kKindLitPolygon)
        return FillLitPolygon(out, extra, primitiveCount);
    if (kind == kKindGlow && !mNoGlow)
        return FillGlow(out, primitiveCount);
    BLLog::GetInstance()->Printf("Something wrent wrong at Lighting Rebuild");
    return 0;
}

// One answer serves all registrations of the light: if one of its enabled parts touches the view,
// its entries are all filled. The radii are those stored by the fill methods, so the spheres
// follow what was last written.
bool ELightSource::IsVisible()
{
    if (!mEnabled || !mOn || mDef == nullptr)
        return false;
    const kit::Frustum view = kit::GetMainRenderContext().GetViewFrustum();
    if (mDef->mCorona && view.ContainsSphere(mPosition, mCoronaRadius))
        return true;
    if (mDef->mPolygon && view.ContainsSphere(mPosition, mPolygonRadius))
        return true;
    return mDef->mRadiate && view.ContainsSphere(mPosition, mGlowRadius);
}

kit::VertexLayout ELightSource::GetVertexDescriptor() const
{
    kit::VertexLayout layout;
    layout.stride = kVertexBytes;
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    return layout;
}

int32_t ELightSource::GetMaxVertexCount(int32_t kind) const
{
    if (mDef == nullptr)
        return 0;
    if (kind == kKindGlow && mDef->mRadiate)
        return 6;
    if (kind == kKindCorona && mDef->mCorona)
        return 6;
    // Counts the outline points of all polygons, for each registration. A light with one square
    // answers 4 though FillLitPolygon writes 12, and the renderer then goes by what was written.
    if (kind == kKindLitPolygon && mDef->mPolygon)
    {
        int32_t points = 0;
        for (const auto& polygon : mDef->mLitPolygons)
            points += static_cast<int32_t>(polygon->mPoints.size());
        return points;
    }
    return 0;
}

int32_t ELightSource::FillCorona(EIconVertexWriter& out, int32_t* primitiveCount)
{
    if (mDef == nullptr)
        return 0;
    const kit::Camera& camera = kit::GetMainCamera();
    const kit::Vector eye = camera.GetPosition();
    const kit::Matrix3& turn = camera.GetRotationMatrix();
    const kit::Vector centre = mPosition + mCoronaOffset;
    const float distance = (eye - mPosition).Length();
    // the sprite turns slowly as the camera moves
    const float angle = (mPosition.x + mPosition.y + eye.x + eye.y) * kCoronaTurn;
    // a and b are perpendicular unit vectors in the camera's local y-z plane, turned by the angle,
    // so the sprite faces along the camera's local x axis. A coordinate sum of 1000 gives one
    // radian.
    const kit::Vector a = turn * kit::Vector(0.0f, std::sin(angle), std::cos(angle));
    const kit::Vector b = turn * kit::Vector(0.0f, std::cos(angle), -std::sin(angle));
    // the same size on screen at any distance; nothing while hidden
    const float half = mDef->mCoronaSize * distance * mCoronaVisibility * kCoronaScale;

    Vertex corners[4];
    corners[0].position = centre + a * half - b * half;
    corners[1].position = centre + a * half + b * half;
    corners[2].position = centre - a * half - b * half;
    corners[3].position = centre - a * half + b * half;
    // Brightness goes into alpha here, unlike the glow and the polygons, which dim their colour.
    // The clamp keeps an intensity outside 0 to 255 from wrapping in the byte.
    const uint8_t alpha = static_cast<uint8_t>(std::clamp(mIntensity, 0, 255));
    for (int32_t k = 0; k < 4; ++k)
    {
        corners[k].u = static_cast<float>(k % 2);
        corners[k].v = static_cast<float>(k / 2);
        corners[k].colour[3] = alpha;
    }
    // The two triangles share the diagonal between corners 1 and 2.
    const std::array<Vertex, 6> vertices = {corners[0], corners[1], corners[2],
                                            corners[3], corners[2], corners[1]};
    // Measured from mPosition and not from the offset centre, because IsVisible places its sphere
    // at mPosition.
    mCoronaRadius = LargestDistance(vertices, mPosition);
    if (primitiveCount != nullptr)
        *primitiveCount = 2;
    return Write(out, vertices);
}

int32_t ELightSource::FillGlow(EIconVertexWriter& out, int32_t* primitiveCount)
{
    if (mDef == nullptr)
        return 0;
    kit::Vector points[4];
    // A fixed glow takes the definition's four points, turned with the lamp and moved to its
    // place.
    if (!mDef->mBillboard)
    {
        for (int32_t k = 0; k < 4; ++k)
            points[k] = mPosition + mGlowOffset + mRotation * mDef->mPoints[k];
    }
    else
    {
        // A camera-facing glow is turned about the mean of its points, so the quad pivots in place
        // rather than swinging around the lamp. mGlowOffset is not added on this path.
        kit::Vector turned[4];
        kit::Vector centre(0.0f, 0.0f, 0.0f);
        for (int32_t k = 0; k < 4; ++k)
        {
            turned[k] = mRotation * mDef->mPoints[k];
            centre = centre + turned[k];
        }
        centre = centre / 4.0f;
        // upright first, then facing the camera
        const kit::Matrix3 upright =
            kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 1.0f, 0.0f), kit::kPi / 2.0f);
        for (int32_t k = 0; k < 4; ++k)
            points[k] = centre + mBillboardRotation * (upright * (turned[k] - centre)) + mPosition;
    }

    // the corners at texture coordinates (0, 0), (1, 0), (0, 1), (1, 1)
    const int32_t order[4] = {1, mDef->mBillboard ? 2 : 0, mDef->mBillboard ? 0 : 2, 3};
    // Both factors count out of 255, so 128 and 128 give 64; the division comes last to keep the
    // precision.
    const int32_t k = SunFactor() * mIntensity / 255;
    Vertex corners[4];
    for (int32_t c = 0; c < 4; ++c)
    {
        // Points 1 and 3 stay at (0, 0) and (1, 1) in both orders. The camera-facing one swaps
        // points 0 and 2, which exchanges u and v and reverses the winding.
        corners[c].position = points[order[c]];
        corners[c].u = static_cast<float>(c % 2);
        corners[c].v = static_cast<float>(c / 2);
        SetColour(corners[c], mDef->mColor, k);
    }
    const std::array<Vertex, 6> vertices = {corners[0], corners[1], corners[2],
                                            corners[2], corners[1], corners[3]};
    mGlowRadius = LargestDistance(vertices, mPosition);
    if (primitiveCount != nullptr)
        *primitiveCount = 2;
    return Write(out, vertices);
}

// number is the extra value of the registration and picks the polygon. The outline is cut in the
// lamp's local space, and only the finished vertices are turned and moved into the world.
int32_t ELightSource::FillLitPolygon(EIconVertexWriter& out, int32_t number, int32_t* primitiveCount)
{
    if (mDef == nullptr || number < 0 || number >= static_cast<int32_t>(mDef->mLitPolygons.size()))
        return 0;
    const PrototypeLitPolygon& polygon = *mDef->mLitPolygons[static_cast<size_t>(number)];
    // A copy, because the growth below must not change the shared definition.
    std::vector<kit::Vector> points = polygon.mPoints;
    if (points.size() < 3)
        return 0;
    kit::Vector centre(0.0f, 0.0f, 0.0f);
    for (const kit::Vector& point : points)
        centre = centre + point;
    centre = centre / static_cast<float>(points.size());
    // A point 3 units from the centre moves to 4.
    if (!mDef->mDarkLight && polygon.mTextured)
    {
        for (kit::Vector& point : points)
            point = centre + (point - centre) * kPolygonGrowth;
    }

    const kit::Vector normal = lightbillboard::OutlineNormal(points);
    const std::vector<int32_t> triangles = lightbillboard::CutIntoTriangles(points, normal);

    // a frame in the outline's plane: the first edge and its perpendicular
    kit::Vector across = points[1] - points[0];
    across = across - normal * across.Dot(normal);
    if (across.Length() <= 0.0f)
        across = std::fabs(normal.z) < 0.9f ? normal.Cross(kit::Vector(0.0f, 0.0f, 1.0f))
                                            : normal.Cross(kit::Vector(1.0f, 0.0f, 0.0f));
    // The edge had its part along the normal removed, so across and up are perpendicular unit
    // vectors, and the dot products below measure real lengths.
    across = across.Normalized();
    const kit::Vector up = normal.Cross(across);
    float minU = 0.0f;
    float maxU = 0.0f;
    float minV = 0.0f;
    float maxV = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float u = (points[i] - points[0]).Dot(across);
        const float v = (points[i] - points[0]).Dot(up);
        // The first point seeds all four limits. Offsets are taken from points[0], so minima are
        // at most 0 and maxima at least 0.
        minU = i == 0 ? u : std::min(minU, u);
        maxU = i == 0 ? u : std::max(maxU, u);
        minV = i == 0 ? v : std::min(minV, v);
        maxV = i == 0 ? v : std::max(maxV, v);
    }
    // An outline without extent in one direction divides by 1 instead of 0.
    const float width = maxU - minU > 0.0f ? maxU - minU : 1.0f;
    const float height = maxV - minV > 0.0f ? maxV - minV : 1.0f;

    // A dark light keeps its full colour whatever the sun factor and the intensity.
    const int32_t k = mDef->mDarkLight ? 255 : SunFactor() * mIntensity / 255;
    std::vector<Vertex> vertices;
    // Twice the indices, as the back faces follow: a square gives 6 indices, 12 vertices and 4
    // triangles.
    vertices.reserve(triangles.size() * 2);
    for (int32_t index : triangles)
    {
        const kit::Vector& point = points[static_cast<size_t>(index)];
        Vertex vertex;
        vertex.position = mRotation * point + mPosition;
        // Stretches the texture once over the outline's extent: with u from -10 to 30, a point at
        // 10 gets 0.5.
        vertex.u = ((point - points[0]).Dot(across) - minU) / width;
        vertex.v = ((point - points[0]).Dot(up) - minV) / height;
        SetColour(vertex, polygon.mColor, k);
        vertices.push_back(vertex);
    }
    // both faces: the same triangles wound the other way
    for (size_t i = triangles.size(); i-- > 0;)
        vertices.push_back(vertices[i]);

    if (number < static_cast<int32_t>(mPolygonBounds.size()))
    {
        // Two opposite corners of the outline's rectangle, turned with the lamp but without
        // mPosition, so the box is relative to the lamp. The turn can swap which is smaller, hence
        // the minimum and maximum per axis.
        const kit::Vector low = mRotation * (points[0] + across * minU + up * minV);
        const kit::Vector high = mRotation * (points[0] + across * maxU + up * maxV);
        mPolygonBounds[static_cast<size_t>(number)] = {
            kit::Vector(std::min(low.x, high.x), std::min(low.y, high.y), std::min(low.z, high.z)),
            kit::Vector(std::max(low.x, high.x), std::max(low.y, high.y), std::max(low.z, high.z))};
    }
    mPolygonRadius = LargestDistance(vertices, mPosition);
    if (primitiveCount != nullptr)
        *primitiveCount = static_cast<int32_t>(vertices.size()) / 3;
    return Write(out, vertices);
}
