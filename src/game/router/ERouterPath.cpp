#include "game/router/ERouterPath.h"

#include "ge_baselib/BLMath.h"

#include <cmath>

namespace
{

float TurnHalf(float heading)
{
    return heading <= kBLPi ? heading + kBLPi : heading - kBLPi;
}

} // namespace

void ERouterPath::Clear()
{
    mType = kTypeEmpty;
    mNodes.Clear();
    mCurves.Clear();
    mChanged = true;
}

void ERouterPath::AppendPoint(const kit::Vector& position, float heading, int32_t moveFlags)
{
    mChanged = true;
    ERouterPathNode node;
    if (mNodes.GetCount() > 0)
    {
        const ERouterPathNode& last = mNodes[mNodes.GetCount() - 1];
        const float dx = position.x - last.mPosition.x;
        const float dy = position.y - last.mPosition.y;
        node.mDistance = last.mDistance + std::sqrt(dx * dx + dy * dy);
    }
    node.mPosition = position;
    node.mDirection = heading;
    node.mMoveFlags = static_cast<uint8_t>(moveFlags);
    mNodes.PushBack(node);
    if (IsCurveType())
    {
        ERouterCurve point;
        point.SetLine(position, position, position);
        mCurves.PushBack(point);
    }
}

void ERouterPath::AppendCurve(const kit::Vector& end, const ERouterCurve& curve, int32_t moveFlags)
{
    mChanged = true;
    ERouterPathNode node;
    node.mDistance = curve.GetLength();
    if (mNodes.GetCount() > 0)
        node.mDistance += mNodes[mNodes.GetCount() - 1].mDistance;
    float heading = HeadingFromVector(curve.GetDerivative(1.0f));
    if ((moveFlags & kMoveReverse) != 0)
        heading = TurnHalf(heading);
    node.mPosition = end;
    node.mDirection = heading;
    node.mMoveFlags = static_cast<uint8_t>(moveFlags);
    mNodes.PushBack(node);
    mCurves.PushBack(curve);
}

float ERouterPath::GetLength() const
{
    const int32_t count = mNodes.GetCount();
    return count > 0 ? mNodes[count - 1].mDistance : 0.0f;
}

int32_t ERouterPath::FindNodeAtDistance(float distance) const
{
    const int32_t count = mNodes.GetCount();
    if (distance <= 0.0f || count == 0)
        return 1;
    if (distance >= mNodes[count - 1].mDistance)
        return count - 1;
    if (count == 1)
        return 1;
    for (int32_t i = 1; i < count; ++i)
    {
        if (distance <= mNodes[i].mDistance)
            return i;
    }
    return count - 1;
}

float ERouterPath::GetSegmentStartDistance(int32_t index) const
{
    const int32_t count = mNodes.GetCount();
    if (index < 1)
        return 0.0f;
    if (index < count)
        return mNodes[index - 1].mDistance;
    return GetLength();
}

kit::Vector ERouterPath::GetPositionAtDistance(float distance) const
{
    const int32_t count = mNodes.GetCount();
    if (count == 0 || !IsKnownType())
        return kit::Vector();
    const int32_t i = FindNodeAtDistance(distance);
    const float local = i < 1 ? 0.0f : distance - mNodes[i - 1].mDistance;
    if (IsCurveType())
    {
        const int32_t curves = mCurves.GetCount();
        if (i >= curves)
            return curves > 0 ? mCurves[curves - 1].GetPoint(1.0f) : kit::Vector();
        const ERouterCurve& curve = mCurves[i];
        return curve.GetPoint(curve.GetParameterAtLength(local));
    }
    if (i >= count)
        return mNodes[count - 1].mPosition;
    if (i < 1)
        return mNodes[i].mPosition;
    const kit::Vector from = mNodes[i - 1].mPosition;
    kit::Vector direction = mNodes[i].mPosition - from;
    NormalizeVector(direction);
    kit::Vector result = from + direction * local;
    result.w = 1.0f;
    return result;
}
