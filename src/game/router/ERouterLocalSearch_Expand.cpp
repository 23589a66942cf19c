// The local search's manoeuvre generation: which straight runs, curves and
// two-curve manoeuvres (with a change of driving direction between the
// curves) are offered from a reached placement towards a node, chosen by
// the angle between the mover's heading and the node, the node's required
// heading and what the mover may do (reverse, turn on the spot, curve).

#include "game/router/ERouteTarget.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterSettings.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>

namespace
{

// v turned a quarter to the left.
kit::Vector Perp(const kit::Vector& v)
{
    // The z component is carried over unchanged, so the result is as long as v. For example (2, 1,
    // 0) becomes (-1, 2, 0), and subtracting the result instead of adding it gives the right-hand
    // side.
    return kit::Vector(-v.y, v.x, v.z);
}

kit::Vector Mid(const kit::Vector& a, const kit::Vector& b)
{
    return (a + b) * 0.5f;
}

// The middle point decides the shape. Callers that want a plain straight leg pass the midpoint of
// the ends, while GenerateTurning also passes a point on the heading with an end off to the side,
// which bends the run.
ERouterCurve Line(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2)
{
    ERouterCurve curve;
    curve.SetLine(p0, p1, p2);
    return curve;
}

ERouterCurve Cubic(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2, const kit::Vector& p3)
{
    ERouterCurve curve;
    curve.SetCubic(p0, p1, p2, p3);
    return curve;
}

ERouterCurve Quartic(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2,
                     const kit::Vector& p3, const kit::Vector& p4)
{
    ERouterCurve curve;
    curve.SetQuartic(p0, p1, p2, p3, p4);
    return curve;
}

// The point back from a turning point towards the end: a two-curve
// manoeuvre ends its first curve there, facing away from the end.
kit::Vector BackOff(const kit::Vector& turn, const kit::Vector& end, float arm)
{
    // The result lies on the line from end through turn, arm further out. With turn (0, 0), end
    // (3, 4) and arm 2 it is (-1.2, -1.6), so a straight second leg from there to the end passes
    // back over turn.
    return turn - (end - turn).Normalized() * arm;
}

} // namespace

// What the three generations share about one edge.
struct ERouterLocalSearch::Expansion
{
    // ExpandEdge fills this once per edge and the generators only read it. By then from and to are
    // not null and m is above zero.
    SearchNode* from = nullptr;
    SearchNode* to = nullptr;
    Placement placement;
    int32_t parent = 0;
    // depth of the new items
    int32_t depth = 0;
    float cost = 0.0f;
    bool alternatives = false;
    // angle between the heading and the edge, [0, pi]
    float delta = 0.0f;
    // arm length
    float m = 0.0f;
    kit::Vector S;
    kit::Vector E;
    // arm vector along the heading and its left perpendicular
    kit::Vector F;
    kit::Vector P;
    // Dt, dt, B, Bp and Pt are computed even when this is false, from a heading the node does not
    // require. The generators therefore test the flag before they use any of them.
    bool hasHeading = false;
    // the to node's heading as a unit vector, its difference to the
    // mover's heading, and the points beyond and before the end
    kit::Vector Dt;
    float dt = 0.0f;
    kit::Vector B;
    kit::Vector Bp;
    bool ahead = false;
    bool left = false;
    // the to node's heading direction times the arm, turned left
    kit::Vector Pt;
};

namespace
{

// Items are built and pushed in one place per kind.
struct ItemPusher
{
    // These are references, so a pusher must not outlive the Expansion it was built from. The
    // generators create it as a local, with the initialisers in this member order.
    ERouterLocalSearch& search;
    const ERouterLocalSearch::Expansion& x;
    const ERouteTarget& target;

    void Straight(uint8_t direction) const
    {
        search.PushItem(ERouterLocalSearch::SearchItem(x.placement, x.parent, *x.from, *x.to, x.depth, x.cost,
                                                       direction, target));
    }
    // A straight item whose start heading faces the edge, with extra cost
    // before it (turning on the spot).
    void StraightFacing(uint8_t direction, float extra) const
    {
        // The turn is made on a copy, so later items of the same edge still start from the reached
        // heading. The new heading runs from the from node to E, not from the placement's own
        // position.
        ERouterLocalSearch::Placement turned = x.placement;
        turned.mHeading = HeadingFromVector(x.E - x.from->mPosition);
        search.PushItem(ERouterLocalSearch::SearchItem(turned, x.parent, *x.from, *x.to, x.depth,
                                                       x.cost + extra, direction, target));
    }
    void Curve(uint8_t direction, const ERouterCurve& curve) const
    {
        search.PushItem(ERouterLocalSearch::SearchItem(x.placement, x.parent, *x.from, *x.to, x.depth, x.cost,
                                                       direction, target, curve));
    }
    void TwoCurves(uint8_t direction, const ERouterCurve& first, const ERouterCurve& second) const
    {
        search.PushItem(ERouterLocalSearch::SearchItem(x.placement, x.parent, *x.from, *x.to, x.depth, x.cost,
                                                       direction, target, first, second));
    }
};

} // namespace

void ERouterLocalSearch::ExpandEdge(SearchNode* from, SearchNode* to, const Placement& placement,
                                    int32_t parent, int32_t depth, float cost, bool fallback)
{
    // The generators dereference mTarget without testing it again, so this check has to stay ahead
    // of them.
    if (from == nullptr || to == nullptr || mTarget == nullptr)
        return;
    // A true result ends the expansion here, with no manoeuvre generated for the edge. It is
    // handed the caller's depth, before the increment below.
    if (RouteThroughContainment(from, to, placement, parent, depth, cost))
        return;

    Expansion x;
    x.from = from;
    x.to = to;
    x.placement = placement;
    x.parent = parent;
    x.depth = depth + 1;
    x.cost = cost;
    // A fallback expansion gets only the basic manoeuvres, even when alternatives are switched on.
    x.alternatives = mTryAlternatives != 0 && !fallback;
    x.S = placement.mPosition;
    x.E = to->mPosition;
    // The angle is measured against the line between the two nodes, while ahead and left below are
    // taken from the placement's position. Differences above pi are folded back: headings 3.0 and
    // -3.0 differ by 6.0, which becomes about 0.28.
    float delta = std::fabs(placement.mHeading - HeadingFromVector(to->mPosition - from->mPosition));
    if (delta > kBLPi)
        delta = kBLTwoPi - delta;
    x.delta = delta;
    // Half the distance is the upper limit, so the arms at the two ends together never exceed the
    // distance between them. With a manoeuvre length of 4 and a distance of 3 the arm is min(2,
    // 1.5) = 1.5.
    x.m = std::min(mManoeuvreLength / 2.0f, (x.E - x.S).Length() / 2.0f);
    // This stops the expansion when start and end coincide or the manoeuvre length is not
    // positive, as every control point is offset by this arm.
    if (x.m <= 0.0f)
        return;
    const kit::Vector forward = VectorFromHeading(placement.mHeading);
    x.F = forward * x.m;
    x.P = Perp(x.F);
    x.hasHeading = to->mHasHeading != 0;
    x.Dt = VectorFromHeading(to->mHeading);
    x.Pt = Perp(x.Dt * x.m);
    x.dt = AngleDifference(placement.mHeading, to->mHeading);
    x.B = x.E + x.Dt * x.m;
    x.Bp = x.E - x.Dt * x.m;
    // ahead: in front of the lateral axis; left: left of the heading line
    x.ahead = SignedArea2D(x.S, x.S - Perp(forward), x.E) >= 0.0f;
    // Only the sign counts here, so the unit vector does as well as the arm. An end exactly on the
    // heading line counts as left, which gives GenerateTurning a definite side.
    x.left = SignedArea2D(x.S, x.S + forward, x.E) >= 0.0f;

    // The same tolerance is used at both ends of the range. If it were 0.1, a delta of 0.05 would
    // go straight ahead, 3.1 would be a reverse since pi - 3.1 is about 0.04, and 1.5 would be a
    // turn.
    const float mad = k7_rf_mad.GetFloat();
    if (delta < mad)
        GenerateStraightAhead(x);
    else if (std::fabs(kBLPi - delta) < mad)
        GenerateReverse(x);
    else
        GenerateTurning(x);
}

void ERouterLocalSearch::GenerateStraightAhead(const Expansion& x)
{
    const ItemPusher push{*this, x, *mTarget};
    // With no heading to meet, a small error in the start heading is simply turned away at no
    // extra cost.
    if (!x.hasHeading)
    {
        push.StraightFacing(kDirectionForward, 0.0f);
        return;
    }
    if (x.dt < k7_rf_mad.GetFloat())
    {
        push.Straight(kDirectionForward);
        return;
    }
    // The setting is a fraction of pi: 0.5 would admit differences below a quarter turn. With
    // kFlagDirectOnly the single curve is taken for any difference, so the overshoot further down
    // is not reached.
    if (x.dt < k7_rf_tdtf.GetFloat() * kBLPi || (mFlags & kFlagDirectOnly) != 0)
    {
        // The inner control points lie on the mover's heading and one arm before the end on the
        // node's heading, so the curve leaves along the first and arrives along the second. The
        // alternative drives past the end to B and comes straight back.
        push.Curve(kDirectionForward, Cubic(x.S, x.S + x.F, x.E - x.Dt * x.m, x.E));
        if (x.alternatives)
            push.TwoCurves(kDirectionForward, Cubic(x.S, x.S + x.F, x.E, x.B), Line(x.B, Mid(x.B, x.E), x.E));
        return;
    }
    // Without alternatives, an edge whose end heading differs this much yields no item at all.
    if (!x.alternatives)
        return;
    // Overshoot to the side of the end's heading, then back into the end.
    const kit::Vector turn = SignedArea2D(x.S, x.E, x.B) >= 0.0f ? x.S + x.F + x.P : x.S + x.F - x.P;
    // The first curve finishes on the line through turn and the end, moving away from the end, so
    // the second leg can be straight.
    const kit::Vector back = BackOff(turn, x.E, x.m);
    push.TwoCurves(kDirectionForward, Cubic(x.S, x.S + x.F, turn, back), Line(back, Mid(back, x.E), x.E));
}

void ERouterLocalSearch::GenerateReverse(const Expansion& x)
{
    const ItemPusher push{*this, x, *mTarget};
    // The end is behind a mover that cannot back up, so it must come round. The node's required
    // heading plays no part in this branch, and if neither curving nor turning on the spot is
    // allowed, nothing is offered.
    if (mMayReverse == 0)
    {
        if (mMayCurve != 0)
        {
            // turning round to the left and to the right
            push.Curve(kDirectionForward, Cubic(x.S, x.S + x.F, x.S + x.F + x.P, x.E));
            push.Curve(kDirectionForward, Cubic(x.S, x.S + x.F, x.S + x.F - x.P, x.E));
        }
        if (mMayTurnOnSpot != 0)
            push.StraightFacing(kDirectionForward, k7_rf_htp.GetFloat());
        return;
    }
    if (!x.hasHeading)
    {
        push.StraightFacing(kDirectionBackward, 0.0f);
        if (!x.alternatives)
            return;
        const kit::Vector a = x.S - x.F;
        // The end is almost exactly behind, so neither side is preferred and both mirrored
        // versions are offered. The direction passed belongs to the first curve, which leaves
        // through S - F.
        for (const float sign : {1.0f, -1.0f})
        {
            const kit::Vector turn = a + x.P * sign;
            const kit::Vector back = BackOff(turn, x.E, x.m);
            push.TwoCurves(kDirectionBackward, Cubic(x.S, a, turn, back), Line(back, Mid(back, x.E), x.E));
        }
        return;
    }
    if (x.dt < k7_rf_mad.GetFloat())
    {
        push.StraightFacing(kDirectionBackward, 0.0f);
        return;
    }
    if (x.dt < k7_rf_tdtf.GetFloat() * kBLPi)
    {
        // Backing in reverses the approach: the mover comes from B, beyond the end, so that it
        // stands in the node's heading on arrival. The alternative backs past the end to Bp and
        // then pulls forward.
        push.Curve(kDirectionBackward, Cubic(x.S, x.S - x.F, x.B, x.E));
        if (x.alternatives)
            push.TwoCurves(kDirectionBackward, Cubic(x.S, x.S - x.F, x.E, x.Bp),
                           Line(x.Bp, Mid(x.Bp, x.E), x.E));
        return;
    }
    if (!x.alternatives)
        return;
    const kit::Vector turn = SignedArea2D(x.S, x.E, x.B) >= 0.0f ? x.S - x.F - x.P : x.S - x.F + x.P;
    const kit::Vector back = BackOff(turn, x.E, x.m);
    push.TwoCurves(kDirectionForward, Cubic(x.S, x.S - x.F, turn, back), Line(back, Mid(back, x.E), x.E));
}

void ERouterLocalSearch::GenerateTurning(const Expansion& x)
{
    const ItemPusher push{*this, x, *mTarget};
    // Multiplying P by this sign makes it point to the side on which the end lies, so one formula
    // serves left and right.
    const float side = x.left ? 1.0f : -1.0f;
    if (x.hasHeading)
    {
        if (x.dt >= k7_rf_tdtf.GetFloat() * kBLPi)
        {
            // The extra control point, out to the end's side, gives the curve room to swing round
            // to a heading far from the mover's own.
            push.Curve(kDirectionForward,
                       Quartic(x.S, x.S + x.F, x.S + x.F + x.P * side, x.E - x.Dt * x.m, x.E));
            if (mMayReverse == 0)
                return;
            push.Curve(kDirectionBackward, Quartic(x.S, x.S - x.F, x.B + x.Pt * side, x.B, x.E));
            if (!x.alternatives)
                return;
            const kit::Vector a = x.ahead ? x.S + x.F : x.S - x.F;
            const kit::Vector turn = x.left ? a - x.Pt : a + x.Pt;
            const ERouterCurve first = Line(x.S, a, turn);
            // The arm is worked out again because the second curve starts at turn, not at S. With
            // a manoeuvre length of 4 and turn 2 away from the end it is min(2, 1) = 1.
            const float a2 = std::min(mManoeuvreLength / 2.0f, (x.E - turn).Length() / 2.0f);
            // The second curve leaves turn against the first curve's final direction, so the
            // change of driving direction happens without a kink.
            const kit::Vector d1 = first.GetDerivative(1.0f).Normalized();
            push.TwoCurves(x.ahead ? kDirectionForward : kDirectionBackward, first,
                           Cubic(turn, turn - d1 * a2, x.E + x.Dt * a2, x.E));
            return;
        }
        if (x.ahead)
        {
            push.Curve(kDirectionForward, Cubic(x.S, x.S + x.F, x.E - x.Dt * x.m, x.E));
            if (x.alternatives)
                push.TwoCurves(kDirectionForward, Cubic(x.S, x.S + x.F, x.E, x.B),
                               Line(x.B, Mid(x.B, x.E), x.E));
        }
        else if (mMayReverse != 0)
        {
            push.Curve(kDirectionBackward, Cubic(x.S, x.S - x.F, x.B, x.E));
            if (x.alternatives)
                push.TwoCurves(kDirectionBackward, Cubic(x.S, x.S - x.F, x.E, x.Bp),
                               Line(x.Bp, Mid(x.Bp, x.E), x.E));
        }
        else if (mMayTurnOnSpot != 0)
        {
            // This is the last resort for an end behind a mover that cannot reverse. The turn is
            // towards the edge, not to the node's heading, and it adds the turning cost.
            push.StraightFacing(kDirectionForward, k7_rf_htp.GetFloat());
        }
        return;
    }

    if (mMayCurve != 0)
    {
        // An end in front needs one bend. For an end behind, the sideways control point makes the
        // mover swing round towards it.
        if (x.ahead)
            push.Curve(kDirectionForward, Line(x.S, x.S + x.F, x.E));
        else
            push.Curve(kDirectionForward, Cubic(x.S, x.S + x.F, x.S + x.F + x.P * side, x.E));
        if (mMayReverse != 0)
        {
            // An end behind is reached backward with a single bend. One in front gets a single
            // backward curve only when it is more than about 30 degrees off the heading.
            if (!x.ahead)
                push.Curve(kDirectionBackward, Line(x.S, x.S - x.F, x.E));
            else if (x.delta > 0.5235988f)
                push.Curve(kDirectionBackward, Cubic(x.S, x.S - x.F, x.S - x.F + x.P * side, x.E));
            if (x.alternatives)
            {
                // forward away from the end, then backward into it
                const kit::Vector turn = x.S + x.F - x.P * side;
                const kit::Vector back = BackOff(turn, x.E, x.m);
                push.TwoCurves(kDirectionForward, Cubic(x.S, x.S + x.F, turn, back),
                               Line(back, Mid(back, x.E), x.E));
                // backward, then forward into the end
                const kit::Vector g = x.S - x.F;
                const kit::Vector backG = BackOff(g, x.E, x.m);
                push.TwoCurves(kDirectionBackward, Line(x.S, g, backG), Line(backG, Mid(backG, x.E), x.E));
            }
        }
        // A mover that curves but cannot turn on the spot may lack room to line up, so it is also
        // offered a first move straight ahead or back.
        if (mMayTurnOnSpot == 0)
            AddAuxiliaryNodes(x);
    }
    if (mMayTurnOnSpot != 0)
        push.StraightFacing(kDirectionForward, k7_rf_htp.GetFloat());
}

void ERouterLocalSearch::AddAuxiliaryNodes(const Expansion& x)
{
    // Only near the to node's obstacle (or for a node beside none).
    ECollisionObject* volume = FindVolume(x.to->mVolumeId);
    if (volume != nullptr)
    {
        bool close = false;
        // Every kind other than 3 is cast to a box without a check, so a new kind of volume needs
        // its own branch here.
        if (volume->GetKind() == 3)
        {
            close = volume->GetFootprintDistance(x.from->mPosition, nullptr) <= mClearance;
        }
        else
        {
            const OrientedBox& box = static_cast<ECollisionBox*>(volume)->GetBox();
            // This is a circle around the box, coarser than the footprint distance above. With a
            // ground radius of 3 and a clearance of 1, a centre distance of 3.8 counts as close.
            close = (x.from->mPosition - box.GetCenter()).Length() <= box.GetGroundRadius() + mClearance;
        }
        if (!close)
            return;
    }
    const int32_t count = volume != nullptr ? volume->GetFootprint().GetVertexCount() : 0;
    const int32_t volumeId = volume != nullptr ? x.to->mVolumeId : kNone;
    struct Auxiliary
    {
        kit::Vector position;
        int32_t keyCorner;
        uint8_t direction;
    };
    // The keys lie past the real corner numbers, so claims for auxiliary nodes do not clash with
    // those for corners. With 4 vertices and corner 2 they are 6 forward and 10 backward; without
    // a volume, -2 and -3 keep the two apart.
    const Auxiliary auxiliaries[2] = {
        {x.S + x.F, volume != nullptr ? count + x.to->mCorner : -2, kDirectionForward},
        {x.S - x.F, volume != nullptr ? 2 * count + x.to->mCorner : -3, kDirectionBackward},
    };
    for (const Auxiliary& aux : auxiliaries)
    {
        // The claim comes before the node is created, so a refused one leaves no node behind. It
        // is tied to this position and heading as well as the corner.
        if (!ClaimCorner(x.placement.mPosition, x.placement.mHeading, volumeId, aux.keyCorner))
            continue;
        SearchNode* node =
            CreateChainedCornerNode(x.to->mVolumeId, x.to->mSide, x.to->mCorner, x.to->mChain, aux.position);
        // A node that from already has as a neighbour is not offered a second time as an
        // auxiliary.
        if (x.from->mNeighbours.count(node->mId) != 0)
            continue;
        // The auxiliary node stands in for the to node, so the search goes on from it to the same
        // neighbours. If there are none yet, it is connected to the targets instead.
        if (x.to->mNeighbours.empty())
            ConnectToTargets(node, false);
        else
            node->mNeighbours = x.to->mNeighbours;
        // The item leads to the new node rather than to x.to, and the mark added to the direction
        // sets it apart from an ordinary straight run. The sum is an int, hence the cast.
        PushItem(SearchItem(x.placement, x.parent, *x.from, *node, x.depth, x.cost,
                            static_cast<uint8_t>(aux.direction + kFallbackMark), *mTarget));
    }
}
