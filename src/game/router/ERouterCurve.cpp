#include "game/router/ERouterCurve.h"

#include "ge_baselib/EArchive.h"

#include <cmath>
#include <cstddef>

namespace
{

// The positive abscissae of the 10-point Gauss-Legendre rule and their
// weights.
constexpr float kAbscissae[5] = {0.14887434f, 0.43339539f, 0.67940957f, 0.86506337f, 0.9739065f};
constexpr float kWeights[5] = {0.29552424f, 0.26926672f, 0.21908636f, 0.14945135f, 0.06667134f};

// Half the bisection's tolerance band, in world units.
constexpr float kLengthTolerance = 0.2f;

kit::Vector Delta(const kit::Vector& from, const kit::Vector& to)
{
    return kit::Vector(to.x - from.x, to.y - from.y, to.z - from.z, 1.0f);
}

} // namespace

bool ReadCoarsePosition(EArchive* archive, kit::Vector& out)
{
    // ReadPosition leaves the values untouched when the record is cut off.
    float position[3] = {std::nanf(""), 0.0f, 0.0f};
    if (archive->ReadPosition(position) <= 0 || std::isnan(position[0]))
        return false;
    out = kit::Vector(position[0], position[1], position[2], 1.0f);
    return true;
}

void ERouterCurve::SetPoints(int32_t degree, const kit::Vector* points)
{
    mDegree = static_cast<int8_t>(degree);
    for (kit::Vector& point : mPoints)
        point = kit::Vector();
    for (kit::Vector& delta : mDeltas)
        delta = kit::Vector();
    for (int32_t i = 0; i <= degree; ++i)
        mPoints[i] = points[i];
    Recompute();
}

void ERouterCurve::Recompute()
{
    for (kit::Vector& delta : mDeltas)
        delta = kit::Vector();
    for (int32_t i = 0; i < mDegree && i < kMaxDegree; ++i)
        mDeltas[i] = Delta(mPoints[i], mPoints[i + 1]);
    mLength = mDegree == 0 ? 0.0f : GetLengthAt(1.0f);
}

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

bool ERouterCurve::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    archive->WriteChar(static_cast<char>(mDegree));
    for (int32_t i = 0; i <= mDegree && i <= kMaxDegree; ++i)
    {
        const float position[3] = {mPoints[i].x, mPoints[i].y, mPoints[i].z};
        archive->WritePosition(position);
    }
    return true;
}

bool ERouterCurve::SerializeFrom(EArchive* archive)
{
    int32_t degree = 0;
    kit::Vector points[kMaxDegree + 1];
    if (!ReadRecord(archive, degree, points))
        return false;
    *this = FromRecord(degree, points);
    return true;
}

bool ERouterCurve::ReadRecord(EArchive* archive, int32_t& degree, kit::Vector (&points)[kMaxDegree + 1])
{
    if (archive == nullptr)
        return false;
    char stored = 0;
    if (archive->ReadChar(&stored) <= 0)
        return false;
    const int8_t signedDegree = static_cast<int8_t>(stored);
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
    result.w = 1.0f;
    return result;
}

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

float ERouterCurve::GetLengthAt(float t) const
{
    const float h = t * 0.5f;
    float sum = 0.0f;
    for (int32_t k = 0; k < 5; ++k)
    {
        const kit::Vector a = GetDerivative(h + h * kAbscissae[k]);
        const kit::Vector b = GetDerivative(h - h * kAbscissae[k]);
        sum += kWeights[k] * (std::sqrt(a.x * a.x + a.y * a.y) + std::sqrt(b.x * b.x + b.y * b.y));
    }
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
    if (length <= 0.0f)
        return 0.0f;
    if (length >= total)
        return 1.0f;
    float low = 0.0f;
    float high = 1.0f;
    float t = 0.5f;
    size_t node = 1;
    for (int32_t step = 0; step < ERouterCurve::kBisectionSteps; ++step)
    {
        const float at = lengthAt(step, node, t);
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
    return t;
}

} // namespace

float ERouterCurve::GetParameterAtLength(float length) const
{
    return BisectLength(mLength, length, [this](int32_t, size_t, float t) { return GetLengthAt(t); });
}

float ERouterCurve::GetParameterAtLength(float length, LengthMemo& memo) const
{
    return BisectLength(mLength, length,
                        [&](int32_t, size_t node, float t)
                        {
                            if (node >= (size_t{1} << LengthMemo::kLevels))
                                return GetLengthAt(t);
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

float ERouterCurve::GetParameterAtLength(float length, BisectionTrail& trail) const
{
    return BisectLength(mLength, length,
                        [&](int32_t step, size_t, float t)
                        {
                            BisectionTrail::Step& kept = trail.mSteps[step];
                            int32_t way = 0;
                            while (way < kept.count && kept.parameters[way] != t)
                                ++way;
                            if (way < kept.count)
                                return kept.lengths[way];
                            const float at = GetLengthAt(t);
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
