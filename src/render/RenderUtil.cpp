/*
 * Converts between metres and world units, packs positions into 16-bit components, maps points to
 * the screen and screen positions back to rays, and offers small matrix, box and debug drawing
 * helpers. The conversions work on their arguments alone, while the debug helpers pass their
 * output straight to the renderer or to DrawLine3D. Projection and ray share one camera frame:
 * column 0 of the rotation points forward, and screen coordinates grow against columns 1 and 2.
 * The object's lifetime brackets the line drawing hook, installed on construction and removed on
 * destruction.
 */
#include "render/RenderUtil.h"

#include "ge_baselib/BLFormat.h"
#include "platform/kit/KitRenderer.h"
#include "render/DebugLines.h"

#include <cmath>
#include <cstdarg>
#include <numbers>
#include <utility>

namespace
{

// Stores a coordinate in steps of two world units, so 101 becomes 50 and unpacks to 100. Values
// beyond 65534 either way are clamped, because casting an out-of-range double to int16_t is
// undefined.
int16_t PackComponent(float value)
{
    double h = static_cast<double>(value) * 0.5;
    // NaN fails both range comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(h))
        return 0;
    if (h > 32767.0)
        h = 32767.0;
    else if (h < -32767.0)
        h = -32767.0;
    return static_cast<int16_t>(h); // truncates toward zero
}

} // namespace

RenderUtil::RenderUtil()
{
    // the layers below draw their debug lines through the render layer
    InstallDrawLine3DHook();
}

RenderUtil::~RenderUtil()
{
    RemoveDrawLine3DHook();
}

float RenderUtil::MetersToWorldUnits(float meters) const
{
    return static_cast<float>(static_cast<double>(meters) * kWorldUnitsPerMeter);
}

float RenderUtil::WorldUnitsToMeters(float worldUnits) const
{
    return static_cast<float>(static_cast<double>(worldUnits) / kWorldUnitsPerMeter);
}

float* RenderUtil::VectorMetersToWorldUnits(float* v) const
{
    // Scales the caller's array in place and returns the same pointer; 2 m becomes 100.
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(static_cast<double>(v[i]) * 50.0);
    return v;
}

float* RenderUtil::VectorPhysicsToWorldUnits(float* v) const
{
    return VectorMetersToWorldUnits(v);
}

float* RenderUtil::VectorWorldUnitsToMeters(float* v) const
{
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(static_cast<double>(v[i]) / 50.0);
    return v;
}

float* RenderUtil::VectorWorldUnitsToPhysics(float* v) const
{
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(static_cast<double>(v[i]) * 0.02);
    return v;
}

void RenderUtil::PackPosition(const float v[3], int16_t& x, int16_t& y, int32_t& z) const
{
    x = PackComponent(v[0]);
    y = PackComponent(v[1]);
    z = PackComponent(v[2]);
}

// Expects x in the low and y in the high 16 bits of the word; the casts to int16_t restore their
// signs. Doubling undoes the halving in PackPosition, but not its truncation.
void RenderUtil::UnpackPosition(uint32_t word, int16_t z, float v[3]) const
{
    const int16_t x = static_cast<int16_t>(word & 0xFFFFu);
    const int16_t y = static_cast<int16_t>(word >> 16);
    v[0] = static_cast<float>(x) * 2.0f;
    v[1] = static_cast<float>(y) * 2.0f;
    v[2] = static_cast<float>(z) * 2.0f;
}

float RenderUtil::GetSmoothingFactor(float /*rate*/, float /*elapsed*/) const
{
    return 0.0f;
}

// The fields of view are full angles in degrees, and the screen runs from 0 to 1 with its centre
// at 0.5. With fovX 90, a point at camera coordinates (10, 5, 0) lands at sx 0.25, sy 0.5.
bool RenderUtil::ProjectToScreen(const kit::Vector& point, const kit::Vector& cameraPosition,
                                 const kit::Matrix3& cameraRotation, float fovX, float fovY, float& sx,
                                 float& sy) const
{
    const kit::Vector v = cameraRotation.TransformInverse(point - cameraPosition);
    // Points behind or almost at the camera plane are rejected before the division by v.x; sx and
    // sy then keep their old values, whereas a point off the screen still has them written.
    if (v.x < 0.001f)
        return false;
    constexpr float kHalfDegree = 0.5f * std::numbers::pi_v<float> / 180.0f;
    sx = 0.5f - (v.y / v.x) / std::tan(fovX * kHalfDegree) * 0.5f;
    sy = 0.5f - (v.z / v.x) / std::tan(fovY * kHalfDegree) * 0.5f;
    return sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f;
}

// Here sx and sy are measured from the screen centre, -1 to 1 across the view, unlike the 0 to 1
// of ProjectToScreen: its 0.25 corresponds to -0.5 here.
kit::Vector& RenderUtil::ViewRay(kit::Vector& out, const kit::Matrix3& cameraRotation, float fovX, float fovY,
                                 float sx, float sy) const
{
    constexpr float kHalfDegree = std::numbers::pi_v<float> / 360.0f;
    const float u = std::tan(fovX * kHalfDegree) * sx;
    const float v = std::tan(fovY * kHalfDegree) * sy;
    const kit::Matrix3& r = cameraRotation;
    out = kit::Vector(r(0, 0) - u * r(0, 1) - v * r(0, 2), r(1, 0) - u * r(1, 1) - v * r(1, 2),
                      r(2, 0) - u * r(2, 1) - v * r(2, 2));
    out.Normalize();
    out.w = 1.0f;
    return out;
}

// Takes radians and builds, read row by row, the product of a turn by a1 about x, by -a2 about y
// and by a3 about z, then splits it again into the engine's own Euler angles.
void RenderUtil::AnglesToEngineEuler(float a1, float a2, float a3, float out[3]) const
{
    const float c1 = std::cos(a1);
    const float s1 = std::sin(a1);
    const float c2 = std::cos(a2);
    const float s2 = std::sin(a2);
    const float c3 = std::cos(a3);
    const float s3 = std::sin(a3);
    kit::Matrix3 m;
    m.m[0] = c2 * c3;
    m.m[1] = -c2 * s3;
    m.m[2] = -s2;
    m.m[3] = c1 * s3 - s1 * s2 * c3;
    m.m[4] = c1 * c3 + s1 * s2 * s3;
    m.m[5] = -s1 * c2;
    m.m[6] = s1 * s3 + c1 * s2 * c3;
    m.m[7] = s1 * c3 - c1 * s2 * s3;
    m.m[8] = c1 * c2;
    const kit::Vector euler = kit::MatrixToRadEuler(m);
    out[0] = euler.x;
    out[1] = euler.y;
    out[2] = euler.z;
}

// Swaps axis by axis, so first ends as the minimum and second as the maximum corner: (5, 0, 3) and
// (1, 2, 9) become (1, 0, 3) and (5, 2, 9).
void RenderUtil::SortBoxCorners(kit::Vector& first, kit::Vector& second) const
{
    if (first.x > second.x)
        std::swap(first.x, second.x);
    if (first.y > second.y)
        std::swap(first.y, second.y);
    if (first.z > second.z)
        std::swap(first.z, second.z);
}

bool RenderUtil::InvertMatrix3(kit::Matrix3& matrix) const
{
    const float* a = matrix.m;
    // the rule of Sarrus, positive and negative terms summed apart
    const float positive = a[0] * a[4] * a[8] + a[1] * a[5] * a[6] + a[2] * a[3] * a[7];
    const float negative = a[2] * a[4] * a[6] + a[0] * a[5] * a[7] + a[1] * a[3] * a[8];
    const float determinant = positive - negative;
    // Only an exact zero counts as singular; the matrix is then left unchanged.
    if (determinant == 0.0f)
        return false;
    // Cofactors go into a separate matrix because a still points into the input, which every later
    // element reads.
    kit::Matrix3 inverse;
    inverse.m[0] = (a[4] * a[8] - a[5] * a[7]) / determinant;
    inverse.m[1] = (a[2] * a[7] - a[1] * a[8]) / determinant;
    inverse.m[2] = (a[1] * a[5] - a[2] * a[4]) / determinant;
    inverse.m[3] = (a[5] * a[6] - a[3] * a[8]) / determinant;
    inverse.m[4] = (a[0] * a[8] - a[2] * a[6]) / determinant;
    inverse.m[5] = (a[2] * a[3] - a[0] * a[5]) / determinant;
    inverse.m[6] = (a[3] * a[7] - a[4] * a[6]) / determinant;
    inverse.m[7] = (a[1] * a[6] - a[0] * a[7]) / determinant;
    inverse.m[8] = (a[0] * a[4] - a[1] * a[3]) / determinant;
    matrix = inverse;
    return true;
}

int32_t RenderUtil::NextPowerOfTwo(int32_t n) const
{
    int32_t power = 1;
    // Gives 1 for n of 1 or less, 8 for both 5 and 8, and stops at 2^30, since another doubling
    // would not fit in int32_t.
    while (power < n && power < (1 << 30))
        power <<= 1;
    return power;
}

void RenderUtil::DebugText3D(const kit::Vector& position, const char* format, ...) const
{
    char text[1024];
    va_list args;
    va_start(args, format);
    const int written = BLVsnprintf(text, 1022, format, args);
    va_end(args);
    // on overflow the text is cut at its last character
    text[written >= 0 ? written : 1022] = '\0';
    kit::GetRenderer().DrawText3D(position, text, 0xFFFFFFFFu);
}

void RenderUtil::DebugStar(const kit::Vector& centre, float length, float red, float green, float blue,
                           float width) const
{
    // Colour channels are expected in 0 to 255; fractions are dropped, and going through int32_t
    // makes larger values wrap, 300 giving 44.
    const auto r = static_cast<uint8_t>(static_cast<int32_t>(red));
    const auto g = static_cast<uint8_t>(static_cast<int32_t>(green));
    const auto b = static_cast<uint8_t>(static_cast<int32_t>(blue));
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int step = 0; step < 10; ++step)
        {
            // One angle varies at a time, in ten steps of 36 degrees, so each axis contributes ten
            // lines starting at the centre.
            float angles[3] = {0.0f, 0.0f, 0.0f};
            angles[axis] = static_cast<float>(step) * 36.0f;
            const kit::Vector direction = kit::EulerToMatrix(angles[0], angles[1], angles[2]).Column(0);
            DrawLine3D(centre, centre + direction * length, r, g, b, 255, width);
        }
    }
}
