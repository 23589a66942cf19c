// The polygon and mesh builders of the math helpers.

#include "ge_baselib/BLMath.h"

#include <cmath>

float OutlineDoubleArea2D(const kit::Vector* points, int32_t count)
{
    if (points == nullptr || count <= 0)
        return 0.0f;
    const kit::Vector& last = points[count - 1];
    float sum = OutlineAreaTerm(last.x, last.y, points[0].x, points[0].y);
    // The closing edge is already in the sum, so a unit square walked counter-clockwise gives 2.
    for (int32_t i = 0; i + 1 < count; ++i)
        sum += OutlineAreaTerm(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    return sum;
}

// Each pass tests the corner j between its neighbours i and k; an ear is output and its corner
// dropped, so a complete cut of n points gives n - 2 triangles. A convex counter-clockwise outline
// 0, 1, 2, 3 yields 3, 0, 1 and then 1, 2, 3.
bool TriangulatePolygon(const kit::Vector* points, int32_t count, std::vector<kit::Vector>& out)
{
    if (points == nullptr || count < 3)
        return false;

    // Counter-clockwise outlines are walked forwards, clockwise ones
    // backwards, so every ear turns counter-clockwise.
    const float area = OutlineDoubleArea2D(points, count);
    std::vector<int32_t> indices(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        indices[static_cast<size_t>(i)] = area > 0.0f ? i : count - 1 - i;

    int32_t remaining = count;
    int32_t idx = remaining - 1;
    // Two rounds over the current outline without an ear end the search; each cut renews the
    // allowance for the smaller outline.
    int32_t budget = 2 * remaining;
    while (remaining > 2)
    {
        if (budget <= 0)
            return false;
        --budget;
        const int32_t i = idx % remaining;
        const int32_t j = (idx + 1) % remaining;
        const int32_t k = (idx + 2) % remaining;
        if (IsEarIndexed(points, i, j, k, indices))
        {
            out.push_back(points[indices[static_cast<size_t>(i)]]);
            out.push_back(points[indices[static_cast<size_t>(j)]]);
            out.push_back(points[indices[static_cast<size_t>(k)]]);
            // i, j and k are positions in the shrinking list, so the three points are output
            // before the erase shifts what follows j.
            indices.erase(indices.begin() + j);
            --remaining;
            budget = 2 * remaining;
        }
        ++idx;
        if (idx >= remaining)
            idx = 0;
    }
    return true;
}

void BuildConeMesh(const kit::Vector& direction, float length, int32_t segments,
                   std::vector<kit::Vector>& out)
{
    out.clear();
    if (segments <= 0)
        return;
    out.reserve(static_cast<size_t>(segments) * 6);
    const float radius = 0.2f * length;
    const float step = kBLTwoPi / static_cast<float>(segments);
    const kit::Vector origin(0.0f, 0.0f, 0.0f, 1.0f);
    const kit::Vector apex(0.0f, 0.0f, length, 1.0f);
    for (int32_t i = 0; i < segments; ++i)
    {
        float a1 = static_cast<float>(i) * step;
        float a2 = static_cast<float>(i + 1) * step;
        // A negative length puts the apex below the base, which would turn the faces inside out;
        // swapping the angles keeps them counter-clockwise seen from outside.
        if (length <= 0.0f)
        {
            const float t = a1;
            a1 = a2;
            a2 = t;
        }
        const kit::Vector r1(radius * std::cos(a1), radius * std::sin(a1), 0.0f, 1.0f);
        const kit::Vector r2(radius * std::cos(a2), radius * std::sin(a2), 0.0f, 1.0f);
        out.push_back(r1);
        out.push_back(origin);
        out.push_back(r2);
        out.push_back(r2);
        out.push_back(apex);
        out.push_back(r1);
    }

    if (std::fabs(direction.z) < 1.0f)
    {
        // x, y and direction form a right-handed frame, which keeps the winding: direction (1, 0,
        // 0) gives x (0, 1, 0) and y (0, 0, 1), and the apex lands on (length, 0, 0). x needs
        // normalising because its length is the sine of the tilt from the z axis.
        kit::Vector x;
        CrossProduct(kit::Vector(0.0f, 0.0f, 1.0f), x, direction);
        NormalizeVector(x);
        kit::Vector y;
        CrossProduct(direction, y, x);
        for (kit::Vector& v : out)
        {
            const kit::Vector p = x * v.x + y * v.y + direction * v.z;
            v = kit::Vector(p.x, p.y, p.z, 1.0f);
        }
    }
}
