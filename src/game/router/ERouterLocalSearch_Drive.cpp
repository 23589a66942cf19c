// The local search's manoeuvres driven through the collision environment:
// one box query per stretch of a manoeuvre, the volumes filtered once per
// stretch, then the search's copy of the mover's volume placed sample by
// sample along the straight line or the curve. A free manoeuvre becomes a
// recorded move; a blocked one adds obstacle corners (ordinary items only).

#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterCurveChords.h"
#include "game/router/RouterGeometry.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// Movement classes that tell water areas apart.
constexpr int32_t kClassCar = 1;
constexpr int32_t kClassBoat = 5;
constexpr int32_t kClassShip = 6;
constexpr int32_t kClassDiver = 7;

// Squared gaps between two curve samples: vehicles, then everyone else.
constexpr float kVehicleGapMin = 64.0f;
constexpr float kVehicleGapMax = 1600.0f;
constexpr float kOtherGapMin = 4.0f;
constexpr float kOtherGapMax = 100.0f;

// A guard against a curve whose samples never settle (a damaged record):
// no manoeuvre of a sane length needs this many.
constexpr int32_t kMaxSamplesPerStretch = 100000;

// A placement turns an upright pose towards the ground's slope by at most
// 0.9 x acos(0.71) (40.3 degrees) and keeps its heading: bounds of the sine
// and of 1 - cosine of that angle, and of the square of the sine.
constexpr float kTiltSin = 0.66f;
constexpr float kTiltOneMinusCos = 0.25f;

// The mover's local box as the footprint test reads it (see KeepVolumes).
struct Footprint
{
    float alongX = 0.0f;
    float alongY = 0.0f;
    float alongZ = 0.0f;
    float diagonal = 0.0f;
    kit::Vector offset;
};

// The half sizes of the box's rectangle along the heading and across it when
// the placement tilts it by an angle of the given sine and 1 - cosine at
// most. The tilt's rows are (cos p, sin p sin r, sin p cos r) and
// (0, cos r, -sin r) for pitch p and roll r within the bound; the half
// diagonal holds the box in any rotation.
void FootprintHalves(const Footprint& f, float tiltSin, float tiltOneMinusCos, float& forward, float& side)
{
    const float sinSq = tiltSin * tiltSin;
    const kit::Vector& o = f.offset;
    forward = std::min(f.alongX + sinSq * f.alongY + tiltSin * f.alongZ, f.diagonal) +
              tiltOneMinusCos * std::fabs(o.x) + sinSq * std::fabs(o.y) + tiltSin * std::fabs(o.z);
    side = std::min(f.alongY + tiltSin * f.alongZ, f.diagonal) + tiltOneMinusCos * std::fabs(o.y) +
           tiltSin * std::fabs(o.z);
}

bool IsWaterOwner(const ECollisionObject& volume)
{
    return volume.GetSpeedValueAt(kClassCar) <= 0.0f &&
           (volume.GetSpeedValueAt(kClassBoat) > 0.0f || volume.GetSpeedValueAt(kClassShip) > 0.0f ||
            volume.GetSpeedValueAt(kClassDiver) > 0.0f);
}

kit::Vector Point(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, v.z, 1.0f);
}

float Distance2DSq(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The 2-D query box of two points widened on every side; z 0 at both corners.
void StretchBox(const kit::Vector& a, const kit::Vector& b, float widen, kit::Vector& minimum,
                kit::Vector& maximum)
{
    minimum = kit::Vector(std::min(a.x, b.x) - widen, std::min(a.y, b.y) - widen, 0.0f, 1.0f);
    maximum = kit::Vector(std::max(a.x, b.x) + widen, std::max(a.y, b.y) + widen, 0.0f, 1.0f);
}

// The curve with the realised end height in its last control points: the
// last point of a line, the last two of a cubic or a quartic.
ERouterCurve WithEndHeight(const ERouterCurve& curve, float height)
{
    kit::Vector p[ERouterCurve::kMaxDegree + 1];
    const int32_t degree = curve.GetDegree();
    for (int32_t i = 0; i <= degree && i <= ERouterCurve::kMaxDegree; ++i)
        p[i] = curve.GetControlPoint(i);
    ERouterCurve out = curve;
    switch (degree)
    {
    case 2:
        p[2].z = height;
        out.SetLine(p[0], p[1], p[2]);
        break;
    case 3:
        p[2].z = height;
        p[3].z = height;
        out.SetCubic(p[0], p[1], p[2], p[3]);
        break;
    case 4:
        p[3].z = height;
        p[4].z = height;
        out.SetQuartic(p[0], p[1], p[2], p[3], p[4]);
        break;
    default:
        break;
    }
    return out;
}

uint8_t Opposite(uint8_t direction)
{
    return direction == ERouterLocalSearch::kDirectionForward ? ERouterLocalSearch::kDirectionBackward
                                                              : ERouterLocalSearch::kDirectionForward;
}

} // namespace

// ---- Volume classes ----

int32_t ERouterLocalSearch::Classify(const ECollisionObject& volume) const
{
    EActor* owner = volume.GetOwner();
    if (mObject != nullptr && owner == mObject)
        return kVolumeIgnored;
    const bool passable = volume.GetSpeedValueAt(mTerrainClass) > 0.0f;
    if (passable && volume.GetKind() == 3 && mWaterVolumeId != kNone && IsWaterOwner(volume))
        return kVolumeAlwaysTested;
    if (passable)
        return kVolumeIgnored;
    const EPerson* person = EActor::AsPerson(owner);
    if (person != nullptr && person->mNoRouteCollision != 0)
        return kVolumeIgnored;
    if (volume.GetId() == mIgnoredVolumeId)
        return kVolumeIgnored;
    if (volume.GetKind() == 3)
        return kVolumeAlwaysTested;
    return kVolumeTestedWhenNear;
}

// ---- Moves ----

int32_t ERouterLocalSearch::RegisterMove(int32_t parent, const SearchMove& move)
{
    const int32_t id = static_cast<int32_t>(mMoves.size()) + 1;
    mMoves.emplace(id, move);
    mParents.emplace(id, parent);
    return id;
}

int32_t ERouterLocalSearch::DriveItem(const SearchItem& item, Placement& end)
{
    int32_t move = 0;
    switch (item.mType)
    {
    case kItemStraight:
        move = DriveStraight(item, false, end);
        break;
    case kItemCurve:
        move = DriveCurve(item, end);
        break;
    case kItemTwoCurves:
        move = DriveTwoCurves(item, end);
        break;
    case kItemFallback:
        move = DriveStraight(item, true, end);
        break;
    default:
        break;
    }
    PlaceOwedSample();
    return move;
}

// ---- Sampling ----

// What one stretch of a manoeuvre tests: the volumes near it, in identifier
// order so that corner nodes come out the same in every run; the set only
// for the water test of watercraft; the chord ends of the curve driven.
struct ERouterLocalSearch::StretchVolumes
{
    EVolumeSet all;
    std::vector<ECollisionObject*> ordered;
    RouterCurveChords chords;
    // The x-y box of each volume of the list that can block, widened by
    // the reach of the mover's box from a sample (its offset and its
    // bounding radius) and a margin well above the rounding of the overlap
    // test: a sample outside all of them overlaps none of the volumes
    // wherever its placement puts it in height or tilt.
    struct Reach
    {
        float minX;
        float minY;
        float maxX;
        float maxY;
    };
    std::vector<Reach> reaches;
    // per volume of the list, the index of its reach; -1 for one without
    std::vector<int32_t> reachOf;
    // Per reach, the volume's own x-y box (its centre and half sizes) and
    // the rounding margin of its reach.
    struct Bounds
    {
        float centreX;
        float centreY;
        float halfX;
        float halfY;
        float margin;
    };
    std::vector<Bounds> bounds;
    // The mover's box in the frame of its heading, whatever the tilt a
    // placement gives it: the centre's forward and sideways offset and the
    // half sizes around it; valid only for a box that turns with the mover.
    bool footprintValid = false;
    float footprintForward = 0.0f;
    float footprintSide = 0.0f;
    float footprintHalfForward = 0.0f;
    float footprintHalfSide = 0.0f;
    // What the half sizes are made of, for a tighter bound of the tilt: the
    // box's half extents along the heading, across it and upwards under its
    // local rotation, its half diagonal and its centre's offset.
    Footprint footprint;
    // the ground's slope around the samples tested last in the drive
    mutable EGenericObject::TiltBoundCache ground;
    // The closeness answers of the curve driven for the volumes asked so
    // far (the same curve and reach for every stretch of a drive): a table
    // of slots by the volume's address, probed in turn, whose slots count
    // only when they carry the drive's number. A drive that fills half of
    // it starts it again (a volume asked again is measured again).
    struct NearSlot
    {
        const ECollisionObject* volume = nullptr;
        uint32_t drive = 0;
        bool isNear = false;
    };
    static constexpr size_t kNearSlots = 256;
    std::vector<NearSlot> near;
    uint32_t nearDrive = 1;
    size_t nearCount = 0;
    // Forgets every answer: the next drive number (the table marked anew
    // when the numbers run out).
    void ForgetNear()
    {
        nearCount = 0;
        if (++nearDrive == 0)
        {
            for (NearSlot& slot : near)
                slot.drive = 0;
            nearDrive = 1;
        }
    }
    // the arc lengths of a curve driven by arc length
    ERouterCurve::LengthMemo lengths;
};

// The stretch lists of the drives in progress, kept between drives so that
// a drive allocates nothing once they have grown (main thread only, as the
// search). A drive borrows one for its run and gives it back emptied.
class ERouterLocalSearch::BorrowedStretchVolumes
{
public:
    BorrowedStretchVolumes()
    {
        std::vector<ERouterLocalSearch::StretchVolumes*>& spare = Spare();
        if (spare.empty())
        {
            mVolumes = new ERouterLocalSearch::StretchVolumes();
        }
        else
        {
            mVolumes = spare.back();
            spare.pop_back();
        }
    }
    ~BorrowedStretchVolumes()
    {
        mVolumes->all.clear();
        mVolumes->ordered.clear();
        mVolumes->chords.Clear();
        mVolumes->reaches.clear();
        mVolumes->reachOf.clear();
        mVolumes->bounds.clear();
        mVolumes->ForgetNear();
        mVolumes->ground = EGenericObject::TiltBoundCache();
        Spare().push_back(mVolumes);
    }
    BorrowedStretchVolumes(const BorrowedStretchVolumes&) = delete;
    BorrowedStretchVolumes& operator=(const BorrowedStretchVolumes&) = delete;
    ERouterLocalSearch::StretchVolumes& Get() const { return *mVolumes; }

private:
    // Never destroyed: the lists stay the program's until it ends.
    static std::vector<ERouterLocalSearch::StretchVolumes*>& Spare()
    {
        static auto* spare = new std::vector<ERouterLocalSearch::StretchVolumes*>();
        return *spare;
    }
    ERouterLocalSearch::StretchVolumes* mVolumes = nullptr;
};

void ERouterLocalSearch::QueryStretch(const kit::Vector& a, const kit::Vector& b, float widen,
                                      StretchVolumes& out, const ERouterCurve* curve)
{
    out.all.clear();
    out.ordered.clear();
    if (mEnvironment == nullptr)
        return;
    kit::Vector minimum;
    kit::Vector maximum;
    StretchBox(a, b, widen, minimum, maximum);
    // (in no set order: the list is sorted below)
    mEnvironment->GetVolumeGrid().QueryBoxUnordered(minimum, maximum, out.ordered,
                                                    static_cast<uint32_t>(mFlags));
    // Driving a curve, boxes count only when the curve passes within their
    // circumradius.
    std::erase_if(out.ordered,
                  [this, curve, &out](ECollisionObject* volume)
                  {
                      if (volume == nullptr)
                          return true;
                      const int32_t kind = Classify(*volume);
                      if (kind == kVolumeIgnored)
                          return true;
                      if (curve == nullptr || kind != kVolumeTestedWhenNear)
                          return false;
                      const auto* box = ToCollisionBox(volume);
                      return box != nullptr && !IsCurveNear(*curve, *box, out);
                  });
    // The grid lists them in cell order; the identifier sort starts from
    // ascending addresses, the order the volumes always came in, so that
    // even volumes sharing an identifier (a loaded one) end up as before.
    // A list this short the C++ library's sort orders by insertion, which
    // keeps equal identifiers in address order: one sort by identifier and
    // address gives the same list.
    constexpr size_t kInsertionSorted = 16;
    if (out.ordered.size() <= kInsertionSorted)
    {
        std::sort(out.ordered.begin(), out.ordered.end(),
                  [](const ECollisionObject* x, const ECollisionObject* y)
                  {
                      return x->GetId() < y->GetId() ||
                             (x->GetId() == y->GetId() && std::less<const ECollisionObject*>()(x, y));
                  });
        return;
    }
    std::sort(out.ordered.begin(), out.ordered.end(), std::less<ECollisionObject*>());
    std::sort(out.ordered.begin(), out.ordered.end(),
              [](const ECollisionObject* x, const ECollisionObject* y) { return x->GetId() < y->GetId(); });
}

bool ERouterLocalSearch::IsCurveNear(const ERouterCurve& curve, const ECollisionBox& box,
                                     StretchVolumes& volumes) const
{
    // asked once per drive: the stretches' queries overlap
    const ECollisionObject* volume = &box;
    if (volumes.near.empty())
        volumes.near.resize(StretchVolumes::kNearSlots);
    constexpr size_t kMask = StretchVolumes::kNearSlots - 1;
    const auto first = [volume]
    { return static_cast<size_t>((reinterpret_cast<uintptr_t>(volume) >> 4) * 0x9E3779B1u) >> 8 & kMask; };
    size_t at = first();
    while (volumes.near[at].drive == volumes.nearDrive)
    {
        if (volumes.near[at].volume == volume)
            return volumes.near[at].isNear;
        at = (at + 1) & kMask;
    }
    const bool isNear =
        CurveNearPoint(curve, box.GetBox().GetCenter(), box.GetBox().GetRadius() + mRadius2D, volumes.chords);
    if (volumes.nearCount >= StretchVolumes::kNearSlots / 2)
    {
        volumes.ForgetNear();
        at = first();
    }
    volumes.near[at] = {volume, volumes.nearDrive, isNear};
    volumes.nearCount += 1;
    return isNear;
}

void ERouterLocalSearch::KeepVolumes(StretchVolumes& volumes) const
{
    volumes.all.clear();
    volumes.reaches.clear();
    volumes.reachOf.clear();
    volumes.bounds.clear();
    // The box centre lies within the offset's length of the sample, and the
    // box within its bounding radius of the centre, in any rotation. A box
    // of fixed rotation keeps it at every sample: its x-y extent and the
    // offset of its centre from the sample are known exactly.
    // (The radius is that of the extents unless a damaged record said
    // otherwise; the larger of the two holds the box either way.)
    const OrientedBox& mover = mCollisionBox.GetBox();
    float moverX =
        mCollisionBox.GetLocalOffset().Length() + std::max(mover.GetRadius(), mover.GetExtents().Length());
    float moverY = moverX;
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    if (mCollisionBox.HasFixedRotation())
    {
        const kit::Matrix3& r = mover.GetRotation();
        const kit::Vector& e = mover.GetExtents();
        const kit::Vector offset = r * mCollisionBox.GetLocalOffset();
        shiftX = offset.x;
        shiftY = offset.y;
        moverX = std::fabs(r(0, 0)) * e.x + std::fabs(r(0, 1)) * e.y + std::fabs(r(0, 2)) * e.z;
        moverY = std::fabs(r(1, 0)) * e.x + std::fabs(r(1, 1)) * e.y + std::fabs(r(1, 2)) * e.z;
    }
    // A box that turns with the mover: its local box (the offset and the
    // extents under the local rotation) turned by the tilt, in the frame of
    // the heading.
    const int32_t mode = mDrivenObject != nullptr ? mDrivenObject->GetPlacement() : 0;
    volumes.footprintValid = !mCollisionBox.HasFixedRotation() && mode != EGenericObject::kPlacementCustom;
    if (volumes.footprintValid)
    {
        const kit::Matrix3& l = mCollisionBox.GetLocalRotation();
        const kit::Vector& e = mover.GetExtents();
        Footprint& f = volumes.footprint;
        f.alongX = std::fabs(l(0, 0)) * e.x + std::fabs(l(0, 1)) * e.y + std::fabs(l(0, 2)) * e.z;
        f.alongY = std::fabs(l(1, 0)) * e.x + std::fabs(l(1, 1)) * e.y + std::fabs(l(1, 2)) * e.z;
        f.alongZ = std::fabs(l(2, 0)) * e.x + std::fabs(l(2, 1)) * e.y + std::fabs(l(2, 2)) * e.z;
        f.diagonal = e.Length();
        f.offset = mCollisionBox.GetLocalOffset();
        volumes.footprintForward = f.offset.x;
        volumes.footprintSide = f.offset.y;
        FootprintHalves(f, kTiltSin, kTiltOneMinusCos, volumes.footprintHalfForward,
                        volumes.footprintHalfSide);
    }
    const int32_t testMode = mCollisionBox.GetVirtualTestMode();
    for (const ECollisionObject* volume : volumes.ordered)
    {
        // the overlap test's own cases: a box against a box, a prism by the
        // box's corners and centre (and its outline points) inside it,
        // anything else never
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 0.0f;
        float maxY = 0.0f;
        // the whole x-y extent, for the test along the heading
        float fullMinX = 0.0f;
        float fullMinY = 0.0f;
        float fullMaxX = 0.0f;
        float fullMaxY = 0.0f;
        bool reachable = false;
        if (volume->GetKind() != 3)
        {
            if (const ECollisionBox* box = volume->AsBox())
            {
                // the box's own x-y extent: disjoint boxes have a separating
                // axis among those the overlap test tries
                const OrientedBox& other = box->GetBox();
                const kit::Vector& centre = other.GetCenter();
                const kit::Vector& e = other.GetExtents();
                const kit::Matrix3& r = other.GetRotation();
                const float halfX =
                    std::fabs(r(0, 0)) * e.x + std::fabs(r(0, 1)) * e.y + std::fabs(r(0, 2)) * e.z;
                const float halfY =
                    std::fabs(r(1, 0)) * e.x + std::fabs(r(1, 1)) * e.y + std::fabs(r(1, 2)) * e.z;
                // and never more than its bounding sphere, which the overlap
                // test checks first
                const float radius = other.GetRadius();
                minX = centre.x - std::min(halfX, radius);
                maxX = centre.x + std::min(halfX, radius);
                minY = centre.y - std::min(halfY, radius);
                maxY = centre.y + std::min(halfY, radius);
                fullMinX = centre.x - halfX;
                fullMaxX = centre.x + halfX;
                fullMinY = centre.y - halfY;
                fullMaxY = centre.y + halfY;
                reachable = true;
            }
        }
        else if (volume->AsPrism() != nullptr && (testMode == 0 || testMode == 1))
        {
            const ERouterPolygon& outline = volume->GetOutline();
            for (int32_t i = 0; i < outline.GetVertexCount(); ++i)
            {
                const kit::Vector& v = outline.GetVertex(i);
                minX = i == 0 ? v.x : std::min(minX, v.x);
                maxX = i == 0 ? v.x : std::max(maxX, v.x);
                minY = i == 0 ? v.y : std::min(minY, v.y);
                maxY = i == 0 ? v.y : std::max(maxY, v.y);
            }
            reachable = outline.GetVertexCount() > 0;
            fullMinX = minX;
            fullMaxX = maxX;
            fullMinY = minY;
            fullMaxY = maxY;
        }
        if (!reachable)
        {
            volumes.reachOf.push_back(-1);
            continue;
        }
        volumes.reachOf.push_back(static_cast<int32_t>(volumes.reaches.size()));
        const float largest =
            std::max(std::max(std::fabs(minX), std::fabs(maxX)), std::max(std::fabs(minY), std::fabs(maxY)));
        const float size = std::max(std::max(maxX - minX, maxY - minY), std::max(moverX, moverY));
        const float margin = 1.0f + size * 1.0e-3f + largest * 1.0e-4f;
        const float widenX = moverX * 1.001f + margin;
        const float widenY = moverY * 1.001f + margin;
        // the sample where the box centre lies shifted by the offset
        StretchVolumes::Reach reach{minX - widenX - shiftX, minY - widenY - shiftY, maxX + widenX - shiftX,
                                    maxY + widenY - shiftY};
        // a NaN anywhere keeps the volume reachable from everywhere
        StretchVolumes::Bounds own{(fullMinX + fullMaxX) * 0.5f, (fullMinY + fullMaxY) * 0.5f,
                                   (fullMaxX - fullMinX) * 0.5f, (fullMaxY - fullMinY) * 0.5f, margin};
        if (!(reach.minX <= reach.maxX) || !(reach.minY <= reach.maxY) || !(margin < 1e30f))
        {
            reach = {-3.0e38f, -3.0e38f, 3.0e38f, 3.0e38f};
            own = {0.0f, 0.0f, 3.0e38f, 3.0e38f, 0.0f};
        }
        volumes.reaches.push_back(reach);
        volumes.bounds.push_back(own);
    }
    // only the water test reads the set
    if (mWaterVolumeId == kNone)
        return;
    for (ECollisionObject* volume : volumes.ordered)
        volumes.all.insert(volume);
}

bool ERouterLocalSearch::IsSampleClear(const kit::Vector& position, const StretchVolumes& volumes) const
{
    // Placing moves a pose in height and tilts it, never across the
    // ground; the water test is the only one that needs the placed box.
    if (mWaterVolumeId != kNone || !(position.x == position.x && position.y == position.y))
        return false;
    return std::none_of(volumes.reaches.begin(), volumes.reaches.end(),
                        [&position](const StretchVolumes::Reach& r) {
                            return position.x >= r.minX && position.x <= r.maxX && position.y >= r.minY &&
                                   position.y <= r.maxY;
                        });
}

bool ERouterLocalSearch::IsSampleClearAtHeading(const kit::Vector& position, float c, float s,
                                                const StretchVolumes& volumes) const
{
    if (!volumes.footprintValid || mWaterVolumeId != kNone ||
        !(position.x == position.x && position.y == position.y))
        return false;
    // The ground under the box bounds its tilt far below the placement's
    // steepest on most ground: the tangent t of the tilt gives sin <= t and
    // 1 - cos <= t^2 / 2. Without an object nothing places the box. Where
    // the ground gives no bound, the steepest tilt does. (PoseAtHeading's
    // turn; the placement keeps it up to the rounding of its angles, far
    // below the margins.)
    const float tangent =
        mDrivenObject != nullptr ? mDrivenObject->BoundCandidateTilt(position, c, s, &volumes.ground) : 0.0f;
    if (!(tangent >= 0.0f && tangent < kTiltSin))
        return IsFootprintApart(position, c, s, volumes.footprintHalfForward, volumes.footprintHalfSide,
                                volumes);
    float forward = 0.0f;
    float side = 0.0f;
    FootprintHalves(volumes.footprint, tangent, 0.5f * tangent * tangent, forward, side);
    return IsFootprintApart(position, c, s, forward, side, volumes);
}

bool ERouterLocalSearch::IsFootprintApart(const kit::Vector& position, float c, float s, float hf, float hs,
                                          const StretchVolumes& volumes)
{
    const float ac = std::fabs(c);
    const float as = std::fabs(s);
    const float px = position.x + c * volumes.footprintForward - s * volumes.footprintSide;
    const float py = position.y + s * volumes.footprintForward + c * volumes.footprintSide;
    // the mover's rectangle against each volume's box it may reach: apart
    // along x, y, the heading or across it (NaN never counts as apart)
    const size_t count = volumes.reaches.size();
    for (size_t i = 0; i < count; ++i)
    {
        const StretchVolumes::Reach& r = volumes.reaches[i];
        if (!(position.x >= r.minX && position.x <= r.maxX && position.y >= r.minY && position.y <= r.maxY))
            continue;
        const StretchVolumes::Bounds& b = volumes.bounds[i];
        const float dx = px - b.centreX;
        const float dy = py - b.centreY;
        const bool apart = std::fabs(dx) > b.halfX + ac * hf + as * hs + b.margin ||
                           std::fabs(dy) > b.halfY + as * hf + ac * hs + b.margin ||
                           std::fabs(c * dx + s * dy) > hf + ac * b.halfX + as * b.halfY + b.margin ||
                           std::fabs(c * dy - s * dx) > hs + as * b.halfX + ac * b.halfY + b.margin;
        if (!apart)
            return false;
    }
    return true;
}

bool ERouterLocalSearch::TestSample(const SearchItem& item, const kit::Vector& position, float heading,
                                    float cosine, float sine, bool fallback, StretchVolumes& volumes)
{
    if (IsSampleClear(position, volumes))
    {
        // free; the box is placed here only when the drive ends on it
        mSampleOwed = true;
        mOwedPosition = position;
        mOwedHeading = heading;
        mOwedCurve = nullptr;
        return true;
    }
    if (IsSampleClearAtHeading(position, cosine, sine, volumes))
    {
        mSampleOwed = true;
        mOwedPosition = position;
        mOwedHeading = heading;
        mOwedCurve = nullptr;
        return true;
    }
    return PlaceAndTestSample(item, position, heading, fallback, volumes);
}

bool ERouterLocalSearch::PlaceAndTestSample(const SearchItem& item, const kit::Vector& position,
                                            float heading, bool fallback, StretchVolumes& volumes)
{
    mSampleOwed = false;
    kit::Vector placed;
    kit::Matrix3 rotation;
    PoseAtHeading(mDrivenObject, position, heading, placed, rotation);
    mCollisionBox.PlaceFast(placed, rotation);
    if (mWaterVolumeId != kNone && !WaterCheck(item, mCollisionBox, volumes.all))
        return false;
    bool hit = false;
    // a sample outside a volume's reach cannot meet it, however placed (a
    // sample that is no number is tested as it comes)
    const bool reachKnown = position.x == position.x && position.y == position.y;
    // The placed box's x-y extent around its centre: a volume whose own x-y
    // extent lies further off along x or y than the two and the margin
    // cannot meet it (NaN never counts as apart).
    const OrientedBox& placedBox = mCollisionBox.GetBox();
    const kit::Vector& placedCentre = placedBox.GetCenter();
    const kit::Matrix3& placedRotation = placedBox.GetRotation();
    const kit::Vector& placedExtents = placedBox.GetExtents();
    const float placedHalfX = std::fabs(placedRotation(0, 0)) * placedExtents.x +
                              std::fabs(placedRotation(0, 1)) * placedExtents.y +
                              std::fabs(placedRotation(0, 2)) * placedExtents.z;
    const float placedHalfY = std::fabs(placedRotation(1, 0)) * placedExtents.x +
                              std::fabs(placedRotation(1, 1)) * placedExtents.y +
                              std::fabs(placedRotation(1, 2)) * placedExtents.z;
    const size_t count = volumes.ordered.size();
    for (size_t i = 0; i < count; ++i)
    {
        ECollisionObject* volume = volumes.ordered[i];
        const int32_t reach = reachKnown ? volumes.reachOf[i] : -1;
        if (reach >= 0)
        {
            const StretchVolumes::Reach& r = volumes.reaches[static_cast<size_t>(reach)];
            if (!(position.x >= r.minX && position.x <= r.maxX && position.y >= r.minY &&
                  position.y <= r.maxY))
                continue;
            const StretchVolumes::Bounds& b = volumes.bounds[static_cast<size_t>(reach)];
            if (std::fabs(placedCentre.x - b.centreX) > b.halfX + placedHalfX + b.margin ||
                std::fabs(placedCentre.y - b.centreY) > b.halfY + placedHalfY + b.margin)
                continue;
        }
        if (volume->GetSpeedValueAt(mTerrainClass) > 0.0f || !mCollisionBox.Intersects(*volume))
            continue;
        if (fallback)
            return false;
        AddObstacleNodes(item, volume);
        hit = true;
    }
    return !hit;
}

void ERouterLocalSearch::PlaceOwedSample()
{
    if (!mSampleOwed)
        return;
    mSampleOwed = false;
    const float heading =
        mOwedCurve != nullptr ? CurveHeading(*mOwedCurve, mOwedT, mOwedDirection) : mOwedHeading;
    mOwedCurve = nullptr;
    kit::Vector placed;
    kit::Matrix3 rotation;
    PoseAtHeading(mDrivenObject, mOwedPosition, heading, placed, rotation);
    mCollisionBox.PlaceFast(placed, rotation);
}

bool ERouterLocalSearch::FollowsHeight() const
{
    const EGenericObject* object = GetLiveObject();
    return object == nullptr || object->GetPlacement() == 0;
}

// ---- Straight manoeuvres ----

int32_t ERouterLocalSearch::DriveStraight(const SearchItem& item, bool fallback, Placement& end)
{
    const SearchNode* target = GetNode(item.mTarget);
    if (target == nullptr)
        return 0;
    const kit::Vector s = Point(item.mStartPlacement.mPosition);
    const kit::Vector e = Point(target->mPosition);
    const kit::Vector line = e - s;
    const float length = line.Length();
    const float arm = std::min(mManoeuvreLength * 0.5f, length * 0.5f);
    end = item.mStartPlacement;
    end.mDirection = item.mDirection;

    const int32_t stretches = static_cast<int32_t>(std::floor(length / mCheckLength)) + 1;
    const kit::Vector unit = length > 0.0f ? line * (1.0f / length) : kit::Vector(0.0f, 0.0f, 0.0f);
    const bool followsHeight = FollowsHeight();
    mDrivenObject = GetLiveObject();
    kit::Vector position = s;
    float driven = 0.0f;
    // every sample keeps the start's heading
    const float heading = item.mStartPlacement.mHeading;
    const float cosine = std::cos(heading);
    const float sine = std::sin(heading);
    const BorrowedStretchVolumes borrowed;
    StretchVolumes& volumes = borrowed.Get();
    for (int32_t k = 1; k <= stretches; ++k)
    {
        const float from = static_cast<float>(k - 1) / static_cast<float>(stretches);
        const float to = static_cast<float>(k) / static_cast<float>(stretches);
        const kit::Vector a = Point(s + line * from);
        const kit::Vector b = k == stretches ? e : Point(s + line * to);
        QueryStretch(a, b, mRadius2D + arm, volumes);
        // boxes count only when the whole line passes near their outline
        std::erase_if(volumes.ordered,
                      [&](ECollisionObject* volume) {
                          return Classify(*volume) == kVolumeTestedWhenNear &&
                                 volume->GetSegmentDistance(s, e) > mRadius2D;
                      });
        KeepVolumes(volumes);
        const float stretchEnd = length * to;
        if (volumes.ordered.empty())
        {
            position = b;
            driven = std::max(driven, stretchEnd);
            continue;
        }
        int32_t samples = 0;
        while (driven < stretchEnd && samples++ < kMaxSamplesPerStretch)
        {
            driven += mStepLength;
            kit::Vector sample = driven >= length ? e : Point(s + unit * driven);
            if (!followsHeight)
                sample.z = position.z;
            if (!TestSample(item, sample, heading, cosine, sine, fallback, volumes))
                return 0;
            position = sample;
        }
    }
    end.mPosition = position;
    end.mHeading = item.mStartPlacement.mHeading;

    SearchMove move;
    move.mDirection = item.mDirection;
    move.mCurve.SetLine(s, Point((s + position) * 0.5f), position);
    move.mStart = item.mStartPlacement;
    move.mEnd = end;
    return RegisterMove(item.mParentMove, move);
}

// ---- Curves ----

float ERouterLocalSearch::CurveHeading(const ERouterCurve& curve, float t, uint8_t direction) const
{
    const kit::Vector derivative = curve.GetDerivative(t);
    return HeadingFromVector(direction == kDirectionBackward ? derivative * -1.0f : derivative);
}

bool ERouterLocalSearch::DriveOneCurve(const SearchItem& item, const ERouterCurve& curve, uint8_t direction,
                                       bool byArcLength, Placement& end)
{
    const SearchNode* target = GetNode(item.mTarget);
    if (target == nullptr)
        return false;
    const kit::Vector startToEnd = target->mPosition - item.mStartPlacement.mPosition;
    const float arm = std::min(mManoeuvreLength * 0.5f, startToEnd.Length() * 0.5f);
    const float length = curve.GetLength();
    const int32_t stretches = static_cast<int32_t>(std::floor(length / mCheckLength)) + 1;
    const bool followsHeight = FollowsHeight();
    mDrivenObject = GetLiveObject();
    const float gapMin = mVehicle ? kVehicleGapMin : kOtherGapMin;
    const float gapMax = mVehicle ? kVehicleGapMax : kOtherGapMax;

    kit::Vector position = Point(curve.GetPoint(0.0f));
    float t = 0.0f;
    float arc = 0.0f;
    float step = length > 0.0f ? mStepLength / length : 2.0f;
    bool halved = false;
    const BorrowedStretchVolumes borrowed;
    StretchVolumes& volumes = borrowed.Get();
    volumes.lengths.Clear();
    // the curve's point at the start of the stretch (the end of the last one)
    kit::Vector stretchStart = curve.GetPoint(0.0f);
    for (int32_t k = 1; k <= stretches; ++k)
    {
        const float t1 = static_cast<float>(k) / static_cast<float>(stretches);
        const kit::Vector stretchEnd = curve.GetPoint(t1);
        QueryStretch(stretchStart, stretchEnd, mRadius2D + arm, volumes, &curve);
        stretchStart = stretchEnd;
        KeepVolumes(volumes);
        if (volumes.ordered.empty())
        {
            t = t1;
            arc = std::max(arc, curve.GetLengthAt(t1));
            position = Point(stretchEnd);
            continue;
        }
        int32_t samples = 0;
        while (t < t1 && samples++ < kMaxSamplesPerStretch)
        {
            float candidate = 0.0f;
            // the curve's point at the candidate when the gap test made it
            kit::Vector candidatePoint;
            bool pointKnown = false;
            if (byArcLength)
            {
                arc += mStepLength;
                candidate = std::min(curve.GetParameterAtLength(arc, volumes.lengths), t1);
                if (mStepLength <= 0.0f)
                    candidate = t1;
            }
            else
            {
                candidate = t + step;
                if (candidate < t1)
                {
                    candidatePoint = curve.GetPoint(candidate);
                    pointKnown = true;
                    const float gap = Distance2DSq(candidatePoint, position);
                    if (gap < gapMin && !halved)
                    {
                        step *= 2.0f;
                        continue;
                    }
                    if (gap > gapMax)
                    {
                        step *= 0.5f;
                        halved = true;
                        continue;
                    }
                }
                else
                {
                    candidate = t1;
                }
                halved = false;
            }
            t = candidate;
            kit::Vector sample = Point(pointKnown ? candidatePoint : curve.GetPoint(t));
            if (!followsHeight)
                sample.z = position.z;
            if (IsSampleClear(sample, volumes))
            {
                mSampleOwed = true;
                mOwedPosition = sample;
                mOwedCurve = &curve;
                mOwedT = t;
                mOwedDirection = direction;
            }
            else
            {
                // The heading's cosine and sine straight from the curve's
                // direction; the heading itself only for a placement (the
                // owed one takes it from the curve too).
                const kit::Vector derivative = curve.GetDerivative(t);
                const kit::Vector along = direction == kDirectionBackward ? derivative * -1.0f : derivative;
                const float speed = std::sqrt(along.x * along.x + along.y * along.y);
                const bool turned = speed > 0.0f && speed < 1.0e30f;
                const float heading = turned ? 0.0f : HeadingFromVector(along);
                const float cosine = turned ? along.x / speed : std::cos(heading);
                const float sine = turned ? along.y / speed : std::sin(heading);
                if (IsSampleClearAtHeading(sample, cosine, sine, volumes))
                {
                    mSampleOwed = true;
                    mOwedPosition = sample;
                    mOwedCurve = &curve;
                    mOwedT = t;
                    mOwedDirection = direction;
                }
                else if (!PlaceAndTestSample(item, sample, turned ? HeadingFromVector(along) : heading, false,
                                             volumes))
                {
                    return false;
                }
            }
            position = sample;
        }
    }
    // the curve is the caller's: what is owed on it is paid before it goes
    PlaceOwedSample();
    end.mPosition = position;
    end.mHeading = CurveHeading(curve, 1.0f, direction);
    end.mDirection = direction;
    return true;
}

int32_t ERouterLocalSearch::DriveCurve(const SearchItem& item, Placement& end)
{
    end = item.mStartPlacement;
    end.mDirection = item.mDirection;
    if (!DriveOneCurve(item, item.mCurve1, item.mDirection, false, end))
        return 0;
    SearchMove move;
    move.mDirection = item.mDirection;
    move.mCurve = WithEndHeight(item.mCurve1, end.mPosition.z);
    move.mStart = item.mStartPlacement;
    move.mEnd = end;
    return RegisterMove(item.mParentMove, move);
}

int32_t ERouterLocalSearch::DriveTwoCurves(const SearchItem& item, Placement& end)
{
    Placement middle = item.mStartPlacement;
    middle.mDirection = item.mDirection;
    if (!DriveOneCurve(item, item.mCurve1, item.mDirection, true, middle))
        return 0;
    const uint8_t back = Opposite(item.mDirection);
    end = middle;
    end.mDirection = back;
    if (!DriveOneCurve(item, item.mCurve2, back, true, end))
        return 0;

    SearchMove first;
    first.mDirection = item.mDirection;
    first.mCurve = WithEndHeight(item.mCurve1, middle.mPosition.z);
    first.mStart = item.mStartPlacement;
    first.mEnd = middle;
    const int32_t firstId = RegisterMove(item.mParentMove, first);

    SearchMove second;
    second.mDirection = back;
    second.mCurve = WithEndHeight(item.mCurve2, end.mPosition.z);
    second.mStart = middle;
    second.mEnd = end;
    return RegisterMove(firstId, second);
}
