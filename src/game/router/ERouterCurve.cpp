/*
 * Evaluates Bezier curves of degree 2 to 4 and measures them along the ground plane. The setters
 * and FromRecord store control points, from which come the difference vectors and then the total
 * length, in that order, because the length is integrated from the differences. Points are
 * evaluated from the control points, derivatives and lengths from the differences. Finding the
 * parameter for a travelled length bisects over repeated length measurements, and two of its forms
 * keep those measurements in an object the caller passes in. Records hold just the degree and the
 * points; the rest is computed again after reading.
 */
#include "game/router/ERouterCurve.h"

#include "ge_baselib/EArchive.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// The positive abscissae of the 10-point Gauss-Legendre rule and their
// weights.
constexpr float kAbscissae[5] = {0.14887434f, 0.43339539f, 0.67940957f, 0.86506337f, 0.9739065f};
// The five add up to 1, and each serves two nodes. With a constant speed of 10 and t = 1 the sum
// is 20, and half the interval, 0.5, turns it into the length 10.
constexpr float kWeights[5] = {0.29552424f, 0.26926672f, 0.21908636f, 0.14945135f, 0.06667134f};

// Half the bisection's tolerance band, in world units.
constexpr float kLengthTolerance = 0.2f;

kit::Vector Delta(const kit::Vector& from, const kit::Vector& to)
{
    return kit::Vector(to.x - from.x, to.y - from.y, to.z - from.z, 1.0f);
}

} // namespace

// Sets out only on success, with w fixed at 1.
bool ReadCoarsePosition(EArchive* archive, kit::Vector& out)
{
    // ReadPosition leaves the values untouched when the record is cut off.
    float position[3] = {std::nanf(""), 0.0f, 0.0f};
    // The NaN put into x beforehand shows whether a position was delivered even when the call
    // reports success. A stored x that is NaN is refused as well.
    if (archive->ReadPosition(position) <= 0 || std::isnan(position[0]))
        return false;
    out = kit::Vector(position[0], position[1], position[2], 1.0f);
    return true;
}

// Takes degree + 1 points, and degree must not exceed kMaxDegree, as the copy below has no bound
// of its own. The points must not lie in this curve's own mPoints, which are cleared before the
// copy. Their w is kept as given, unlike in SetMeasured.
void ERouterCurve::SetPoints(int32_t degree, const kit::Vector* points)
{
    mDegree = static_cast<int8_t>(degree);
    // A curve of lower degree must not keep points of the previous one: IsRebuiltByItsSetter looks
    // at the unused slots too.
    for (kit::Vector& point : mPoints)
        point = kit::Vector();
    for (kit::Vector& delta : mDeltas)
        delta = kit::Vector();
    for (int32_t i = 0; i <= degree; ++i)
        mPoints[i] = points[i];
    Recompute();
}

// Must run after each change of degree or points, since GetDerivative and GetLengthAt read only
// the differences. A degree n has n of them: points with x of 0, 5 and 10 give 5 and 5.
void ERouterCurve::Recompute()
{
    for (kit::Vector& delta : mDeltas)
        delta = kit::Vector();
    for (int32_t i = 0; i < mDegree && i < kMaxDegree; ++i)
        mDeltas[i] = Delta(mPoints[i], mPoints[i + 1]);
    // Comes last because GetLengthAt integrates over the differences just written.
    mLength = mDegree == 0 ? 0.0f : GetLengthAt(1.0f);
}

// Tells whether degree and points alone are enough to restore this curve bit for bit. That needs a
// degree the evaluation knows, w of exactly 1 everywhere and zeros in the slots above the degree,
// since a setter would not bring back other values there.
bool ERouterCurve::IsRebuiltByItsSetter() const
{
    // Every other member follows from the degree and the points, and nothing
    // but the setters and the record's reader writes them.
    if (mDegree < 2 || mDegree > kMaxDegree)
        return false;
    // Comparing with == would take -0.0f for 0.0f, yet a rebuilt curve would then differ in its
    // bits.
    const auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int32_t i = 0; i <= kMaxDegree; ++i)
    {
        const kit::Vector& p = mPoints[i];
        if (!sameBits(p.w, 1.0f))
            return false;
        if (i > mDegree && !(sameBits(p.x, 0.0f) && sameBits(p.y, 0.0f) && sameBits(p.z, 0.0f)))
            return false;
    }
    return true;
}

// Skips the integration and trusts the caller's length. It should be what GetLengthAt(1) gives for
// these points, because GetParameterAtLength uses it to decide when the end of the curve is
// reached.
void ERouterCurve::SetMeasured(int32_t degree, const kit::Vector* points, float length)
{
    mDegree = static_cast<int8_t>(degree);
    for (int32_t i = 0; i <= kMaxDegree; ++i)
        mPoints[i] = i <= degree ? kit::Vector(points[i].x, points[i].y, points[i].z, 1.0f) : kit::Vector();
    for (int32_t i = 0; i < kMaxDegree; ++i)
        mDeltas[i] = i < degree ? Delta(mPoints[i], mPoints[i + 1]) : kit::Vector();
    mLength = length;
}

// Stored as a quadratic, the lowest degree that GetPoint evaluates. The curve is straight only if
// p1 lies on the line through p0 and p2; with p1 halfway between them the speed is constant too.
void ERouterCurve::SetLine(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2)
{
    const kit::Vector points[3] = {p0, p1, p2};
    SetPoints(2, points);
}

void ERouterCurve::SetCubic(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2,
                            const kit::Vector& p3)
{
    const kit::Vector points[4] = {p0, p1, p2, p3};
    SetPoints(3, points);
}

void ERouterCurve::SetQuartic(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2,
                              const kit::Vector& p3, const kit::Vector& p4)
{
    const kit::Vector points[5] = {p0, p1, p2, p3, p4};
    SetPoints(4, points);
}

// Compares x, y and z of the used points by value: 0.0f equals -0.0f, and a NaN makes a curve
// unequal even to itself. Differences and length are left out, so a curve from SetMeasured can
// equal one with another length.
bool ERouterCurve::operator==(const ERouterCurve& other) const
{
    if (mDegree != other.mDegree)
        return false;
    for (int32_t i = 0; i <= mDegree && i <= kMaxDegree; ++i)
    {
        const kit::Vector& a = mPoints[i];
        const kit::Vector& b = other.mPoints[i];
        if (a.x != b.x || a.y != b.y || a.z != b.z)
            return false;
    }
    return true;
}

// Writes the degree as one char, then degree + 1 positions: a quadratic gives one char and three
// positions. w is not stored, and reading sets it to 1.
bool ERouterCurve::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    archive->PutChar(static_cast<char>(mDegree));
    for (int32_t i = 0; i <= mDegree && i <= kMaxDegree; ++i)
    {
        const float position[3] = {mPoints[i].x, mPoints[i].y, mPoints[i].z};
        archive->WritePosition(position);
    }
    return true;
}

// The curve is replaced only after the whole record has been read, so a failure leaves it as it
// was.
bool ERouterCurve::SerializeFrom(EArchive* archive)
{
    int32_t degree = 0;
    kit::Vector points[kMaxDegree + 1];
    if (!ReadRecord(archive, degree, points))
        return false;
    *this = FromRecord(degree, points);
    return true;
}

// Reads a record without measuring anything; FromRecord does the costly part. On failure neither
// degree nor points are touched.
bool ERouterCurve::ReadRecord(EArchive* archive, int32_t& degree, kit::Vector (&points)[kMaxDegree + 1])
{
    if (archive == nullptr)
        return false;
    char stored = 0;
    if (archive->TakeChar(&stored) <= 0)
        return false;
    // Whether plain char is signed depends on the platform; the cast makes a stored 0xFF read as
    // -1 everywhere. A negative degree then reads no positions.
    const int8_t signedDegree = static_cast<int8_t>(stored);
    // Has to come before the loop, which would otherwise write past the end of the local array.
    if (signedDegree > kMaxDegree)
        return false;
    kit::Vector read[kMaxDegree + 1];
    for (int32_t i = 0; i <= signedDegree; ++i)
    {
        if (!ReadCoarsePosition(archive, read[i]))
            return false;
    }
    degree = signedDegree;
    for (int32_t i = 0; i <= kMaxDegree; ++i)
        points[i] = read[i];
    return true;
}

// Expects a degree no higher than kMaxDegree, which ReadRecord ensures. Slots above the degree
// keep what the default constructor gave them.
ERouterCurve ERouterCurve::FromRecord(int32_t degree, const kit::Vector (&points)[kMaxDegree + 1])
{
    ERouterCurve made;
    made.mDegree = static_cast<int8_t>(degree);
    for (int32_t i = 0; i <= made.mDegree; ++i)
        made.mPoints[i] = points[i];
    made.Recompute();
    return made;
}

kit::Vector ERouterCurve::GetPoint(float t) const
{
    const float s = 1.0f - t;
    const kit::Vector* p = mPoints;
    kit::Vector result;
    switch (mDegree)
    {
    case 2:
        result = p[0] * (s * s) + p[1] * (2.0f * t * s) + p[2] * (t * t);
        break;
    case 3:
        result =
            p[0] * (s * s * s) + p[1] * (3.0f * t * s * s) + p[2] * (3.0f * t * t * s) + p[3] * (t * t * t);
        break;
    case 4:
        result = p[0] * (s * s * s * s) + p[1] * (4.0f * t * s * s * s) + p[2] * (6.0f * t * t * s * s) +
                 p[3] * (4.0f * t * t * t * s) + p[4] * (t * t * t * t);
        break;
    default:
        return kit::Vector();
    }
    // The sums above may have scaled and added w as well, so it is set outright.
    result.w = 1.0f;
    return result;
}

// Fills steps + 1 entries of both arrays, with both ends of the curve included: 4 steps give t =
// 0, 0.25, 0.5, 0.75 and 1. steps must be at least 1, because it is the divisor of t.
void ERouterCurve::GetPlanePoints(int32_t steps, float* xs, float* ys) const
{
    // GetPoint's sums term by term, for all parameters at once: each
    // parameter's values come out of the same operations in the same order
    const kit::Vector* p = mPoints;
    const float n = static_cast<float>(steps);
    switch (mDegree)
    {
    case 2:
        for (int32_t i = 0; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / n;
            const float s = 1.0f - t;
            const float b0 = s * s;
            const float b1 = 2.0f * t * s;
            const float b2 = t * t;
            xs[i] = p[0].x * b0 + p[1].x * b1 + p[2].x * b2;
            ys[i] = p[0].y * b0 + p[1].y * b1 + p[2].y * b2;
        }
        break;
    case 3:
        for (int32_t i = 0; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / n;
            const float s = 1.0f - t;
            const float b0 = s * s * s;
            const float b1 = 3.0f * t * s * s;
            const float b2 = 3.0f * t * t * s;
            const float b3 = t * t * t;
            xs[i] = p[0].x * b0 + p[1].x * b1 + p[2].x * b2 + p[3].x * b3;
            ys[i] = p[0].y * b0 + p[1].y * b1 + p[2].y * b2 + p[3].y * b3;
        }
        break;
    case 4:
        for (int32_t i = 0; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / n;
            const float s = 1.0f - t;
            const float b0 = s * s * s * s;
            const float b1 = 4.0f * t * s * s * s;
            const float b2 = 6.0f * t * t * s * s;
            const float b3 = 4.0f * t * t * t * s;
            const float b4 = t * t * t * t;
            xs[i] = p[0].x * b0 + p[1].x * b1 + p[2].x * b2 + p[3].x * b3 + p[4].x * b4;
            ys[i] = p[0].y * b0 + p[1].y * b1 + p[2].y * b2 + p[3].y * b3 + p[4].y * b4;
        }
        break;
    default:
        // The arrays are filled for other degrees too, so the caller never reads leftover values.
        for (int32_t i = 0; i <= steps; ++i)
            xs[i] = ys[i] = 0.0f;
        break;
    }
}

// The derivative of a curve of degree n is n times a curve of degree n - 1 over the difference
// vectors. It is not normalized: its size is the distance covered per unit of t. Differences of 5
// and 5 in a quadratic give 10 at each t.
kit::Vector ERouterCurve::GetDerivative(float t) const
{
    const float s = 1.0f - t;
    const kit::Vector* d = mDeltas;
    kit::Vector result;
    switch (mDegree)
    {
    case 2:
        result = (d[0] * s + d[1] * t) * 2.0f;
        break;
    case 3:
        result = (d[0] * (s * s) + d[1] * (2.0f * t * s) + d[2] * (t * t)) * 3.0f;
        break;
    case 4:
        result = (d[0] * (s * s * s) + d[1] * (3.0f * t * s * s) + d[2] * (3.0f * t * t * s) +
                  d[3] * (t * t * t)) *
                 4.0f;
        break;
    default:
        return kit::Vector();
    }
    result.w = 1.0f;
    return result;
}

namespace
{

// The ground-plane speeds |(dB/dt).xy| of a curve of the degree with the
// difference vectors d at the parameters u[0 .. count - 1], each from
// GetDerivative's sums term by term in the same order.
template <int32_t Degree>
void PlaneSpeeds(const kit::Vector* d, const float* u, int32_t count, float* speed)
{
#if defined(__SSE2__)
    // four parameters at once, lane by lane the same operations
    const auto splat = [](float v) { return _mm_set1_ps(v); };
    // Takes only full groups of four, so nothing is read or written past count. The unaligned
    // loads and stores let callers pass plain float arrays.
    for (int32_t i = 0; i + 4 <= count; i += 4)
    {
        const __m128 v = _mm_loadu_ps(u + i);
        const __m128 s = _mm_sub_ps(splat(1.0f), v);
        __m128 x;
        __m128 y;
        // Chosen at compile time. The last branch takes each degree other than 2 and 3, so the
        // template is meant for 2, 3 and 4 only.
        if constexpr (Degree == 2)
        {
            x = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(splat(d[0].x), s), _mm_mul_ps(splat(d[1].x), v)),
                           splat(2.0f));
            y = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(splat(d[0].y), s), _mm_mul_ps(splat(d[1].y), v)),
                           splat(2.0f));
        }
        else if constexpr (Degree == 3)
        {
            const __m128 b0 = _mm_mul_ps(s, s);
            const __m128 b1 = _mm_mul_ps(_mm_mul_ps(splat(2.0f), v), s);
            const __m128 b2 = _mm_mul_ps(v, v);
            x = _mm_mul_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(d[0].x), b0), _mm_mul_ps(splat(d[1].x), b1)),
                           _mm_mul_ps(splat(d[2].x), b2)),
                splat(3.0f));
            y = _mm_mul_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(d[0].y), b0), _mm_mul_ps(splat(d[1].y), b1)),
                           _mm_mul_ps(splat(d[2].y), b2)),
                splat(3.0f));
        }
        else
        {
            // The products are grouped as the scalar code multiplies from left to right, (s * s) *
            // s and ((3 * v) * s) * s, because another grouping could round differently.
            const __m128 ss = _mm_mul_ps(s, s);
            const __m128 b0 = _mm_mul_ps(ss, s);
            const __m128 v3 = _mm_mul_ps(splat(3.0f), v);
            const __m128 b1 = _mm_mul_ps(_mm_mul_ps(v3, s), s);
            const __m128 b2 = _mm_mul_ps(_mm_mul_ps(v3, v), s);
            const __m128 b3 = _mm_mul_ps(_mm_mul_ps(v, v), v);
            x = _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(d[0].x), b0),
                                                            _mm_mul_ps(splat(d[1].x), b1)),
                                                 _mm_mul_ps(splat(d[2].x), b2)),
                                      _mm_mul_ps(splat(d[3].x), b3)),
                           splat(4.0f));
            y = _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(d[0].y), b0),
                                                            _mm_mul_ps(splat(d[1].y), b1)),
                                                 _mm_mul_ps(splat(d[2].y), b2)),
                                      _mm_mul_ps(splat(d[3].y), b3)),
                           splat(4.0f));
        }
        _mm_storeu_ps(speed + i, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y))));
    }
    // Where the scalar loop takes over: for a count of 10 the vectors cover 0 to 7 and done is 8;
    // for 12 nothing is left.
    const int32_t done = count - count % 4;
#else
    const int32_t done = 0;
#endif
    // Handles the rest, or all parameters where SSE2 is missing. Its formulas must stay in step
    // with the vector branches, or a speed would depend on its place in the array.
    for (int32_t i = done; i < count; ++i)
    {
        const float v = u[i];
        const float s = 1.0f - v;
        float x;
        float y;
        if constexpr (Degree == 2)
        {
            x = (d[0].x * s + d[1].x * v) * 2.0f;
            y = (d[0].y * s + d[1].y * v) * 2.0f;
        }
        else if constexpr (Degree == 3)
        {
            const float b0 = s * s;
            const float b1 = 2.0f * v * s;
            const float b2 = v * v;
            x = (d[0].x * b0 + d[1].x * b1 + d[2].x * b2) * 3.0f;
            y = (d[0].y * b0 + d[1].y * b1 + d[2].y * b2) * 3.0f;
        }
        else
        {
            const float b0 = s * s * s;
            const float b1 = 3.0f * v * s * s;
            const float b2 = 3.0f * v * v * s;
            const float b3 = v * v * v;
            x = (d[0].x * b0 + d[1].x * b1 + d[2].x * b2 + d[3].x * b3) * 4.0f;
            y = (d[0].y * b0 + d[1].y * b1 + d[2].y * b2 + d[3].y * b3) * 4.0f;
        }
        speed[i] = std::sqrt(x * x + y * y);
    }
}

} // namespace

// Integrates the ground-plane speed from 0 to t, so height differences add nothing to the length.
// Speed is a square root of a polynomial, so for bent curves the result is in general an
// approximation. The differences must be up to date.
float ERouterCurve::GetLengthAt(float t) const
{
    // the speeds at the ten nodes h +- h a_k, then their weighted sum in the
    // order of the rule (twelve slots: the vector steps take four at once)
    const float h = t * 0.5f;
    float u[12] = {};
    for (int32_t k = 0; k < 5; ++k)
    {
        // Mirrors each abscissa around the middle of the interval from 0 to t. With t = 1 the
        // first pair is about 0.574 and 0.426.
        u[2 * k] = h + h * kAbscissae[k];
        u[2 * k + 1] = h - h * kAbscissae[k];
    }
    float speed[12] = {};
    switch (mDegree)
    {
    case 2:
        PlaneSpeeds<2>(mDeltas, u, 12, speed);
        break;
    case 3:
        PlaneSpeeds<3>(mDeltas, u, 12, speed);
        break;
    case 4:
        PlaneSpeeds<4>(mDeltas, u, 12, speed);
        break;
    default:
        // Speeds stay zero for other degrees, which makes their length 0.
        break;
    }
    float sum = 0.0f;
    // Reads slots 0 to 9 only; the last two are padding, and their speeds are ignored.
    for (int32_t k = 0; k < 5; ++k)
        sum += kWeights[k] * (speed[2 * k] + speed[2 * k + 1]);
    return h * sum;
}

namespace
{

// The bisection of GetParameterAtLength over a curve of the total length;
// lengthAt(step, node, t) answers the length at t, where node numbers the
// bisection's tree (1 the root, 2n and 2n + 1 below n), so the callers can
// keep what they measured.
template <typename LengthAt>
float BisectLength(float total, float length, LengthAt&& lengthAt)
{
    // These two checks also settle a curve of length zero: a length is then either at most 0 or at
    // least the total, and the search never starts.
    if (length <= 0.0f)
        return 0.0f;
    if (length >= total)
        return 1.0f;
    float low = 0.0f;
    float high = 1.0f;
    float t = 0.5f;
    // The path from the root fixes both the node number and t, so a node stands for the same t in
    // each search. That is why lengths kept by node stay valid for other target lengths on the
    // same curve.
    size_t node = 1;
    for (int32_t step = 0; step < ERouterCurve::kBisectionSteps; ++step)
    {
        const float at = lengthAt(step, node, t);
        // Stops as soon as the length is close enough. On a line of length 10 with even speed, a
        // target of 3 measures 5 at 0.5, 2.5 at 0.25, 3.75 at 0.375 and 3.125 at 0.3125, which is
        // within 0.2 and is returned. The nodes visited are 1, 2, 5 and 10.
        if (std::fabs(at - length) < kLengthTolerance)
            return t;
        if (at < length)
        {
            low = t;
            node = node * 2 + 1;
        }
        else
        {
            high = t;
            node = node * 2;
        }
        t = (low + high) * 0.5f;
    }
    // After the last step t is a midpoint that has not been measured, so the tolerance is not
    // assured here.
    return t;
}

} // namespace

float ERouterCurve::GetParameterAtLength(float length) const
{
    return BisectLength(mLength, length, [this](int32_t, size_t, float t) { return GetLengthAt(t); });
}

// Gives the same result as the plain form but measures each node of the upper levels only once.
// The memo carries no mark of its curve, so it must be used with one curve and started afresh when
// that curve changes.
float ERouterCurve::GetParameterAtLength(float length, LengthMemo& memo) const
{
    return BisectLength(mLength, length,
                        [&](int32_t, size_t node, float t)
                        {
                            // The first kLevels steps have nodes below 2^kLevels; deeper ones have
                            // no slot and are measured each time.
                            if (node >= (size_t{1} << LengthMemo::kLevels))
                                return GetLengthAt(t);
                            // One bit per node tells whether its length is known, so the lengths
                            // need no special value for unset. Node 70 is bit 6 of word 1.
                            uint64_t& word = memo.mKnown.bits[node / 64];
                            const uint64_t bit = uint64_t{1} << (node % 64);
                            if ((word & bit) == 0)
                            {
                                memo.mLengths[node] = GetLengthAt(t);
                                word |= bit;
                            }
                            return memo.mLengths[node];
                        });
}

// Keeps the upper levels by node, as the memo does, and adds a small cache per step for the deeper
// ones, where a slot for each node would cost too much room. It serves searches for neighbouring
// lengths, which share most of their path. Like the memo, a trail belongs to one unchanged curve.
float ERouterCurve::GetParameterAtLength(float length, BisectionTrail& trail) const
{
    return BisectLength(mLength, length,
                        [&](int32_t step, size_t node, float t)
                        {
                            if (node < (size_t{1} << BisectionTrail::kKeptLevels))
                            {
                                uint64_t& word = trail.mKept.bits[node / 64];
                                const uint64_t bit = uint64_t{1} << (node % 64);
                                if ((word & bit) == 0)
                                {
                                    trail.mKeptLengths[node] = GetLengthAt(t);
                                    word |= bit;
                                }
                                return trail.mKeptLengths[node];
                            }
                            // Indexed by the step, so mSteps needs an entry for each step the
                            // bisection can reach.
                            BisectionTrail::Step& kept = trail.mSteps[step];
                            int32_t way = 0;
                            // Exact comparison is right here: the same path of halvings yields the
                            // same bits. Even if two nodes shared a t, the kept length would fit
                            // both, as it depends on t alone.
                            while (way < kept.count && kept.parameters[way] != t)
                                ++way;
                            if (way < kept.count)
                                return kept.lengths[way];
                            const float at = GetLengthAt(t);
                            // Free entries are filled first. After that next goes round the
                            // entries, so the one written longest ago is replaced.
                            if (kept.count < BisectionTrail::kWays)
                            {
                                way = kept.count++;
                            }
                            else
                            {
                                way = kept.next;
                                kept.next = static_cast<uint8_t>((kept.next + 1) % BisectionTrail::kWays);
                            }
                            kept.parameters[way] = t;
                            kept.lengths[way] = at;
                            return at;
                        });
}
