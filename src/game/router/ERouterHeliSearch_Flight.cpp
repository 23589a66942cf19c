// The helicopter search's path: the route's curves with the take-off climb
// of a helicopter on the ground and the landing descent, each fitted on a
// route curve and flown through the collision environment before it is
// taken.

#include "game/router/ERouterHeliSearch.h"

#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979f;
// The share of a route curve a take-off or landing may take: most of it,
// or less than half when both sit on the route's only curve.
constexpr float kFitShare = 0.95f;
constexpr float kSharedFitShare = 0.45f;

// The fourth component is 1 for a position; Horizontal returns 0 there, as a direction has no
// place.
kit::Vector Point(float x, float y, float z)
{
    return kit::Vector(x, y, z, 1.0f);
}

float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The heading part of a vector as a unit direction. A vector that is vertical or nearly so (under
// 0.000001 across) gives zero instead of a division by almost nothing; an arm laid along it then
// has no horizontal reach.
kit::Vector Horizontal(const kit::Vector& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < 0.000001f)
        return kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    return kit::Vector(v.x / length, v.y / length, 0.0f, 0.0f);
}

// The height is given outright and does not follow from the direction. A negative length steps
// backwards, which is how the arms before an arrival point are placed.
kit::Vector Along(const kit::Vector& p, const kit::Vector& direction, float length, float z)
{
    return Point(p.x + direction.x * length, p.y + direction.y * length, z);
}

// The result refers into the curve, so the curve has to outlive it.
const kit::Vector& EndOf(const ERouterCurve& curve)
{
    return curve.GetControlPoint(curve.GetDegree());
}

// A cubic from a, leaving along the direction, to b, arriving along the
// tangent; both arms half the distance, at most the longest arm.
ERouterCurve Join(const kit::Vector& a, const kit::Vector& leave, const kit::Vector& b,
                  const kit::Vector& arrive)
{
    // The cap takes over from 800 units on: a distance of 600 gives arms of 300, a distance of
    // 1000 gives 400 and not 500.
    const float arm = std::min(0.5f * Distance2D(a, b), ERouterHeliSearch::kMaxControlLength);
    ERouterCurve join;
    // Each arm keeps the height of its own end, so the join leaves and arrives level even when the
    // two heights differ.
    join.SetCubic(a, Along(a, leave, arm, a.z), Along(b, arrive, -arm, b.z), b);
    return join;
}

} // namespace

// A result of 0 is usable: IsFlightFree then tests every sample with no pitch.
float ERouterHeliSearch::GetOwnerMaxSpeed() const
{
    if (mObject == nullptr)
        return 0.0f;
    if (EVehicle* vehicle = EActor::AsVehicle(mObject))
        return vehicle->GetMaxSpeed();
    return mObject->GetMoveSpeed();
}

// An empty route succeeds with no curves, so AssemblePath checks the count itself before it takes
// the first or last one. After a failure the vector holds the curves found so far.
bool ERouterHeliSearch::CollectCurves(const std::vector<int32_t>& route,
                                      std::vector<ERouterCurve>& curves) const
{
    curves.clear();
    for (size_t i = 0; i < route.size(); ++i)
    {
        const auto found = mCurves.find(route[i]);
        if (found == mCurves.end())
        {
            if (i == 0 || i + 1 == route.size())
                ConsolePrintf("?error getting curve");
            else
                ConsolePrintf("?ERouterHeliSearch::Compute: error while building path");
            return false;
        }
        curves.push_back(found->second);
    }
    return true;
}

// Four cases, by whether the helicopter is airborne and whether it lands. The path is built in a
// local and stored only at the end, so a failed fit leaves mPath as it was.
bool ERouterHeliSearch::AssemblePath(const std::vector<int32_t>& route)
{
    std::vector<ERouterCurve> curves;
    if (!CollectCurves(route, curves))
        return false;
    ERouterPath path(ERouterPath::kTypeCurve);
    path.AppendPoint(mStartPosition, mStartHeading, 0);
    auto append = [&path](const ERouterCurve& curve) { path.AppendCurve(EndOf(curve), curve, 1); };
    const bool airborne = mStartHeight > kAirborneHeight;
    const size_t count = curves.size();

    // The only case that accepts an empty route: the path is then just the start point.
    if (airborne && !mLand)
    {
        for (const ERouterCurve& curve : curves)
            append(curve);
    }
    else if (airborne)
    {
        if (count == 0)
            return false;
        const ERouterCurve& last = curves.back();
        ERouterCurve landing;
        // The descent takes at most 95 percent of the last curve, which leaves room for the join
        // before it. A curve of 1000 asks for 950; one of 2000 asks for 1900, which FitLanding
        // cuts to 1100.
        if (!FitLanding(last, kFitShare * last.GetLength(), landing))
            return false;
        const kit::Vector& first = last.GetControlPoint(0);
        const kit::Vector& touch = landing.GetControlPoint(0);
        const ERouterCurve join =
            Join(first, VectorFromHeading(mStartHeading), touch, Horizontal(landing.GetDerivative(0.0f)));
        // The last route curve is left out because the join and the descent take its place.
        for (size_t i = 0; i + 1 < count; ++i)
            append(curves[i]);
        append(join);
        append(landing);
    }
    else if (!mLand)
    {
        if (count == 0)
            return false;
        const ERouterCurve& first = curves.front();
        ERouterCurve takeOff;
        if (!FitTakeOff(first, kFitShare * first.GetLength(), takeOff))
            return false;
        const kit::Vector& top = EndOf(takeOff);
        kit::Vector end = EndOf(first);
        // The join must not sink below the height the climb has just reached.
        end.z = std::max(end.z, top.z);
        const kit::Vector e = Horizontal(takeOff.GetDerivative(1.0f));
        const float arm = std::min(0.5f * Distance2D(top, end), kMaxControlLength);
        ERouterCurve join;
        // The middle point lies ahead of the climb's top along its final heading, so the join sets
        // out the way the climb ends.
        join.SetLine(top, Along(top, e, arm, top.z), end);
        append(takeOff);
        append(join);
        for (size_t i = 1; i < count; ++i)
            append(curves[i]);
    }
    else
    {
        // From the ground to a landing: the climb on the first curve, the
        // descent on the last, and joins between them, in route order.
        if (count == 0)
            return false;
        // On a single curve of 1000 the climb ends by 450 and the descent starts no earlier than
        // 550, so the two cannot overlap and the join bridges the gap.
        const float share = count == 1 ? kSharedFitShare : kFitShare;
        const ERouterCurve& first = curves.front();
        const ERouterCurve& last = curves.back();
        ERouterCurve takeOff;
        ERouterCurve landing;
        if (!FitTakeOff(first, share * first.GetLength(), takeOff) ||
            !FitLanding(last, share * last.GetLength(), landing))
            return false;
        const kit::Vector& top = EndOf(takeOff);
        const kit::Vector e = Horizontal(takeOff.GetDerivative(1.0f));
        const kit::Vector& touch = landing.GetControlPoint(0);
        const kit::Vector t = Horizontal(landing.GetDerivative(0.0f));
        append(takeOff);
        if (count == 1)
        {
            append(Join(top, e, touch, t));
        }
        else
        {
            kit::Vector end = EndOf(first);
            end.z = std::max(end.z, top.z);
            const float arm = std::min(0.5f * Distance2D(top, end), kMaxControlLength);
            ERouterCurve climbJoin;
            climbJoin.SetLine(top, Along(top, e, arm, top.z), end);
            append(climbJoin);
            // The first and last curves are already replaced by fitted pieces; with two curves
            // this loop adds nothing.
            for (size_t i = 1; i + 1 < count; ++i)
                append(curves[i]);
            // the descent is reached from where the previous piece ended,
            // leaving the way the last route curve starts
            const kit::Vector& from = last.GetControlPoint(0);
            append(Join(from, Horizontal(last.GetDerivative(0.0f)), touch, t));
        }
        append(landing);
    }
    mPath = path;
    return true;
}

// ---- Take-off and landing ----

void ERouterHeliSearch::MakeTakeOff(const ERouterCurve& route, float length, ERouterCurve& out) const
{
    const float cruise = GetCruiseHeight();
    const kit::Vector& first = route.GetControlPoint(0);
    // The climb starts at the helicopter's real height, not at the height of the route curve.
    const kit::Vector p0 = Point(first.x, first.y, mStartHeight);
    const float t = route.GetParameterAtLength(length);
    kit::Vector p3 = route.GetPoint(t);
    p3 = Point(p3.x, p3.y, cruise);
    const kit::Vector t3 = Horizontal(route.GetDerivative(t));
    const kit::Vector h = VectorFromHeading(mStartHeading);
    const float arm = std::min(0.4f * Distance2D(p0, p3), kMaxControlLength);
    // The first arm already gains 30 percent of the climb: from height 0 to a cruise of 1000 it
    // stands at 300, from 100 at 370. The second arm is at cruise height, so the climb levels out.
    out.SetCubic(p0, Along(p0, h, arm, 0.3f * cruise + 0.7f * mStartHeight), Along(p3, t3, -arm, cruise), p3);
}

void ERouterHeliSearch::MakeLanding(const ERouterCurve& route, float length, ERouterCurve& out) const
{
    const float cruise = GetCruiseHeight();
    // The length is measured back from the end: 1100 on a curve of 3000 starts the descent at
    // 1900.
    const float t = route.GetParameterAtLength(route.GetLength() - length);
    kit::Vector p0 = route.GetPoint(t);
    p0 = Point(p0.x, p0.y, cruise);
    const kit::Vector& end = EndOf(route);
    // Height 0 is the ground surface, since route heights are relative to it.
    const kit::Vector p3 = Point(end.x, end.y, 0.0f);
    const kit::Vector t0 = Horizontal(route.GetDerivative(t));
    const kit::Vector t3 = Horizontal(route.GetDerivative(1.0f));
    const float arm = std::min(0.4f * Distance2D(p0, p3), kMaxControlLength);
    // The last arm is a fifth of the first, which makes the final part steep. Over a distance of
    // 1000 the arm is 400, and the last control point stands 80 before the touchdown at height 300
    // (cruise 1000).
    out.SetCubic(p0, Along(p0, t0, arm, p0.z), Along(p3, t3, -0.2f * arm, 0.3f * cruise), p3);
}

bool ERouterHeliSearch::FitTakeOff(const ERouterCurve& route, float wanted, ERouterCurve& out) const
{
    float length = std::min(wanted, kMaxFitLength);
    for (int32_t attempt = 0; attempt < kFitAttempts; ++attempt)
    {
        ERouterCurve candidate;
        MakeTakeOff(route, length, candidate);
        if (IsFlightFree(candidate, false))
        {
            out = candidate;
            return true;
        }
        // Both end heights stay, so a shorter climb is a steeper one. From 1100 the tries run
        // 1100, 550, 275 and so on, down to about 2. The output is written only on success.
        length *= 0.5f;
    }
    return false;
}

bool ERouterHeliSearch::FitLanding(const ERouterCurve& route, float wanted, ERouterCurve& out) const
{
    float length = std::min(wanted, kMaxFitLength);
    for (int32_t attempt = 0; attempt < kFitAttempts; ++attempt)
    {
        ERouterCurve candidate;
        MakeLanding(route, length, candidate);
        if (IsFlightFree(candidate, true))
        {
            out = candidate;
            return true;
        }
        // The touchdown point stays fixed; halving moves the start of the descent closer to it.
        length *= 0.5f;
    }
    return false;
}

bool ERouterHeliSearch::IsFlightFree(const ERouterCurve& curve, bool landing) const
{
    const float length = curve.GetLength();
    // a curve that cannot be measured cannot be flown
    if (!std::isfinite(length))
        return false;
    if (length <= 0.0f)
        return true;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    // Without a route finder there is nothing to test against, and the curve counts as free.
    if (router == nullptr)
        return true;
    const float top = GetOwnerMaxSpeed();
    float speed = landing ? top : 0.0f;
    float height = (mFlags & kFlagHighCruise) != 0 ? kHighCruiseHeight : (landing ? kCruiseHeight : 0.0f);
    for (int32_t step = 1;; ++step)
    {
        const float s = kFitTestStep * static_cast<float>(step);
        // the speed of a sample follows the height of the one before it
        if (height < kCruiseHeight)
            speed = top * (0.3f + 0.7f * std::max(height / kCruiseHeight, 0.0f));
        const float t = curve.GetParameterAtLength(s);
        const kit::Vector point = curve.GetPoint(t);
        height = point.z;
        // The curve's height is relative to the ground, while the collision test needs a scene
        // position, so the surface height under each sample is added.
        const kit::Vector position = Point(point.x, point.y, SurfaceHeightAt(point) + height);
        const float pitch = top > 0.0f ? kFullSpeedPitch * speed / top : 0.0f;
        const float yaw = HeadingFromVector(curve.GetDerivative(t)) * kRadiansToDegrees;
        const kit::Matrix3 rotation = kit::EulerToMatrix(yaw, pitch, 0.0f);
        if (router->HasCollision(mObject, position, rotation, kObstacleQueryFlags, kFitCollisionMargin))
            return false;
        // Checked after the test, so the last sample lies at or past the end: a length of 50 is
        // tested at 20, 40 and 60. The start point itself is not tested.
        if (!(length > s))
            return true;
    }
}
