// The local search's items: their costs and priorities, and the open list,
// a binary heap with the smallest priority on top (no tie-break) over slots
// that are used again once their item is taken.

#include "game/router/ERouteTarget.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{

using OpenList = ERouterLocalSearch::OpenList;

bool SameBits(float a, float b)
{
    // Comparing bytes sets 0.0 apart from -0.0 and lets a NaN equal itself, both unlike ==. With
    // == a curve holding -0.0 could pass for the default one, and its sign would be lost on the
    // way back.
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

bool SamePoint(const kit::Vector& a, const kit::Vector& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// Equal in everything a caller can see, to the bit: the degree, every
// control point and the length (the rest follows from the points).
bool SameCurve(const ERouterCurve& a, const ERouterCurve& b)
{
    if (a.GetDegree() != b.GetDegree() || !SameBits(a.GetLength(), b.GetLength()))
        return false;
    // The loop runs to kMaxDegree and not to the curve's own degree, so a value left in a point
    // above the degree also makes two curves differ.
    for (int32_t i = 0; i <= ERouterCurve::kMaxDegree; ++i)
    {
        if (!SamePoint(a.GetControlPoint(i), b.GetControlPoint(i)))
            return false;
    }
    return true;
}

// Whether the curve is a default one in everything a caller can see: an
// item's unused curves are, and the open list keeps none for them.
bool IsDefaultCurve(const ERouterCurve& curve)
{
    static const ERouterCurve none;
    return SameCurve(curve, none);
}

// The curve of degree 2 to 4 through its setter.
void RebuildCurve(int32_t degree, const kit::Vector* points, ERouterCurve& out)
{
    // Any degree other than 2 or 3 ends in the quartic branch, which reads five points, so the
    // caller must keep to 2 to 4.
    if (degree == 2)
        out.SetLine(points[0], points[1], points[2]);
    else if (degree == 3)
        out.SetCubic(points[0], points[1], points[2], points[3]);
    else
        out.SetQuartic(points[0], points[1], points[2], points[3], points[4]);
}

// Height is left out: from (0, 0, 0) to (3, 4, 100) the distance is 5.
float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

ERouterLocalSearch::SearchItem::SearchItem(const Placement& placement, int32_t parent, const SearchNode& from,
                                           const SearchNode& to, int32_t depth, float costBefore,
                                           uint8_t direction, const ERouteTarget& target)
    : mType(kItemStraight), mStartPlacement(placement), mParentMove(parent), mStart(from.mId),
      mTarget(to.mId), mDepth(depth), mCostBefore(costBefore), mDirection(direction)
{
    // The comparisons take the direction as passed, fallback mark included:
    // a fallback item always pays the change penalty and the back factor.
    mCost = costBefore;
    if (direction != placement.mDirection)
        mCost += k7_rf_changepenalty.GetFloat();
    const float length = Distance2D(from.mPosition, to.mPosition);
    // Anything but exactly kDirectionForward pays the back factor, which is why a marked direction
    // does too.
    mCost += direction == kDirectionForward ? length : k7_rf_backfactor.GetFloat() * length;
    mPriority = mCost + k7_rf_tef.GetFloat() * target.GetHeuristic(to.mPosition);
    if ((direction & kFallbackMark) != 0)
    {
        // The mark goes only after the cost is settled. From here on mType alone tells a fallback,
        // and mDirection is a plain direction again.
        mDirection = static_cast<uint8_t>(direction & ~kFallbackMark);
        mType = kItemFallback;
        // Puts fallbacks behind ordinary items: a priority of 50 becomes (50 + 10000) * 4 = 40200.
        // mCost stays as it was, so the cost itself is not inflated.
        mPriority = (mPriority + 10000.0f) * 4.0f;
    }
}

// Costs the move by the length along the curve, not by the distance between the nodes. There is no
// fallback handling here: the direction is stored as passed.
ERouterLocalSearch::SearchItem::SearchItem(const Placement& placement, int32_t parent, const SearchNode& from,
                                           const SearchNode& to, int32_t depth, float costBefore,
                                           uint8_t direction, const ERouteTarget& target,
                                           const ERouterCurve& curve)
    : mType(kItemCurve), mStartPlacement(placement), mParentMove(parent), mStart(from.mId), mTarget(to.mId),
      mDepth(depth), mCostBefore(costBefore), mDirection(direction), mCurve1(curve)
{
    mCost = costBefore;
    if (direction != placement.mDirection)
        mCost += k7_rf_changepenalty.GetFloat();
    const float length = curve.GetLength();
    mCost += direction == kDirectionForward ? length : k7_rf_backfactor.GetFloat() * length;
    mPriority = mCost + k7_rf_tef.GetFloat() * target.GetHeuristic(to.mPosition);
}

// mDirection is that of the first curve. Example with penalty 10, back factor 2, curve lengths 5
// and 3, nothing spent before and a placement already facing forward: a forward start costs 5 + 10
// + 2 * 3 = 21, while a backward start adds a second penalty and costs 10 + 2 * 5 + 10 + 3 = 33.
ERouterLocalSearch::SearchItem::SearchItem(const Placement& placement, int32_t parent, const SearchNode& from,
                                           const SearchNode& to, int32_t depth, float costBefore,
                                           uint8_t direction, const ERouteTarget& target,
                                           const ERouterCurve& curve1, const ERouterCurve& curve2)
    : mType(kItemTwoCurves), mStartPlacement(placement), mParentMove(parent), mStart(from.mId),
      mTarget(to.mId), mDepth(depth), mCostBefore(costBefore), mDirection(direction), mCurve1(curve1),
      mCurve2(curve2)
{
    const float back = k7_rf_backfactor.GetFloat();
    const float penalty = k7_rf_changepenalty.GetFloat();
    mCost = costBefore;
    if (direction != placement.mDirection)
        mCost += penalty;
    mCost += direction == kDirectionForward ? curve1.GetLength() : back * curve1.GetLength();
    // the second curve runs the other way
    mCost += penalty;
    mCost += direction == kDirectionForward ? back * curve2.GetLength() : curve2.GetLength();
    // The factor covers cost and heuristic together. A cost of 21 with a weighted heuristic of 9
    // gives 120, so a single curve with any priority below 120 is taken first. mCost remains 21.
    mPriority = (mCost + k7_rf_tef.GetFloat() * target.GetHeuristic(to.mPosition)) * 4.0f;
}

// ---- The open list ----

namespace
{

// Orders a before b when a's priority is greater, so the heap's top is the
// smallest priority. The heap algorithms see nothing but these comparisons,
// so a heap of (priority, slot) pairs takes exactly the order a heap of the
// items would.
template <class Entry>
bool ComesAfter(const Entry& a, const Entry& b)
{
    // The comparison must stay strict, as the standard heap functions require; >= would call equal
    // items ordered both ways.
    return a.mPriority > b.mPriority;
}

} // namespace

// The arrays refer to each other by index, so they are emptied together: a free index left behind
// would point past the end of its emptied array. The vectors keep their capacity for the next use.
void OpenList::clear()
{
    mHeap.clear();
    mSlots.clear();
    mFreeSlots.clear();
    mCurves.clear();
    mFreeCurves.clear();
    mPoints.clear();
    for (auto& free : mFreePoints)
        free.clear();
}

namespace
{

template <class Array>
void LimitArray(Array& array, size_t bytes)
{
    // Measures capacity, not size, and swaps with a new array because clear() would not release
    // the memory. With a limit of 32768 bytes, room for 8192 four-byte indices stays and room for
    // 8193 goes.
    if (array.capacity() * sizeof(typename Array::value_type) > bytes)
        Array().swap(array);
}

} // namespace

// Call this on an emptied list. Each array is judged alone and loses its contents with its room,
// so a filled list could keep heap entries whose slots are gone.
void OpenList::LimitRoom(size_t bytes)
{
    LimitArray(mHeap, bytes);
    LimitArray(mSlots, bytes);
    LimitArray(mFreeSlots, bytes);
    LimitArray(mCurves, bytes);
    LimitArray(mFreeCurves, bytes);
    LimitArray(mPoints, bytes);
    for (auto& free : mFreePoints)
        LimitArray(free, bytes);
}

void OpenList::swap(OpenList& other) noexcept
{
    mHeap.swap(other.mHeap);
    mSlots.swap(other.mSlots);
    mFreeSlots.swap(other.mFreeSlots);
    mCurves.swap(other.mCurves);
    mFreeCurves.swap(other.mFreeCurves);
    mPoints.swap(other.mPoints);
    for (size_t i = 0; i < std::size(mFreePoints); ++i)
        mFreePoints[i].swap(other.mFreePoints[i]);
}

// The returned index means nothing without the form: a place in mCurves for kCurveWhole, the first
// of a run in mPoints for a degree, and an unused 0 for a default curve.
int32_t OpenList::KeepCurve(const ERouterCurve& curve, uint8_t& form, float& length)
{
    form = kCurveDefault;
    length = 0.0f;
    if (IsDefaultCurve(curve))
        return 0;
    // Only the control points (and the length) are kept when the setter
    // makes the very same curve of them again; anything else is kept whole.
    if (curve.IsRebuiltByItsSetter())
    {
        const int32_t degree = curve.GetDegree();
        kit::Vector points[ERouterCurve::kMaxDegree + 1];
        for (int32_t i = 0; i <= degree; ++i)
            points[i] = curve.GetControlPoint(i);
        // The form doubles as the degree, so kCurveDefault and kCurveWhole must stay clear of 2 to
        // 4.
        form = static_cast<uint8_t>(degree);
        length = curve.GetLength();
        return KeepPoints(degree, points);
    }
    form = kCurveWhole;
    if (!mFreeCurves.empty())
    {
        const int32_t index = mFreeCurves.back();
        mFreeCurves.pop_back();
        mCurves[static_cast<size_t>(index)] = curve;
        return index;
    }
    mCurves.push_back(curve);
    return static_cast<int32_t>(mCurves.size() - 1);
}

int32_t OpenList::KeepPoints(int32_t degree, const kit::Vector* points)
{
    // Each degree has its own free list, since a run holds degree + 1 points and fits only curves
    // of the same degree. Degrees 2 to 4 map to lists 0 to 2.
    auto& free = mFreePoints[degree - 2];
    int32_t at = 0;
    if (!free.empty())
    {
        at = free.back();
        free.pop_back();
    }
    else
    {
        at = static_cast<int32_t>(mPoints.size());
        // With 10 points present, a cubic starts at 10 and the array grows to 14.
        mPoints.resize(mPoints.size() + static_cast<size_t>(degree) + 1);
    }
    // w is not stored; RestoreCurve puts 1 in its place.
    for (int32_t i = 0; i <= degree; ++i)
        mPoints[static_cast<size_t>(at + i)] = Point{points[i].x, points[i].y, points[i].z};
    return at;
}

// For a default form nothing is written, so out must come in as a default curve.
void OpenList::RestoreCurve(int32_t index, uint8_t form, float length, ERouterCurve& out) const
{
    if (form == kCurveWhole)
        out = mCurves[static_cast<size_t>(index)];
    else if (form != kCurveDefault)
    {
        kit::Vector points[ERouterCurve::kMaxDegree + 1];
        for (int32_t i = 0; i <= form; ++i)
        {
            const Point& p = mPoints[static_cast<size_t>(index + i)];
            points[i] = kit::Vector(p.x, p.y, p.z, 1.0f);
        }
        // kUnmeasured marks a length not yet known, so the curve goes through its ordinary setter;
        // otherwise the stored length is handed over with the points.
        if (length == kUnmeasured)
            RebuildCurve(form, points, out);
        else
            out.SetMeasured(form, points, length);
    }
}

// Only the index is noted, and the data stays until it is overwritten. Dropping the same curve
// twice would give one place to two items.
void OpenList::DropCurve(int32_t index, uint8_t form)
{
    if (form == kCurveWhole)
        mFreeCurves.push_back(index);
    else if (form != kCurveDefault)
        mFreePoints[form - 2].push_back(index);
}

void OpenList::Push(const SearchItem& item)
{
    uint8_t form1 = kCurveDefault;
    uint8_t form2 = kCurveDefault;
    float length1 = 0.0f;
    float length2 = 0.0f;
    const int32_t curve1 = KeepCurve(item.mCurve1, form1, length1);
    const int32_t curve2 = KeepCurve(item.mCurve2, form2, length2);
    PushSlot(item, curve1, form1, length1, curve2, form2, length2);
}

// Takes over curves that are already kept, and Pop gives them back. The item's own mCurve1 and
// mCurve2 are not read here.
void OpenList::PushSlot(const SearchItem& item, int32_t curve1, uint8_t form1, float length1, int32_t curve2,
                        uint8_t form2, float length2)
{
    Slot slot{};
    slot.mStartPlacement = item.mStartPlacement;
    slot.mType = item.mType;
    slot.mParentMove = item.mParentMove;
    slot.mStart = item.mStart;
    slot.mTarget = item.mTarget;
    slot.mDepth = item.mDepth;
    slot.mCostBefore = item.mCostBefore;
    slot.mCost = item.mCost;
    slot.mPriority = item.mPriority;
    slot.mDirection = item.mDirection;
    slot.mCurve1 = curve1;
    slot.mForm1 = form1;
    slot.mLength1 = length1;
    slot.mCurve2 = curve2;
    slot.mForm2 = form2;
    slot.mLength2 = length2;
    int32_t at = 0;
    if (!mFreeSlots.empty())
    {
        at = mFreeSlots.back();
        mFreeSlots.pop_back();
        mSlots[static_cast<size_t>(at)] = slot;
    }
    else
    {
        at = static_cast<int32_t>(mSlots.size());
        mSlots.push_back(slot);
    }
    // The heap moves these small pairs while the slots stay put, so a slot number holds until its
    // item is popped. The priority is a copy: changing it in the slot would not reorder the heap.
    mHeap.push_back(Entry{item.mPriority, at});
    std::push_heap(mHeap.begin(), mHeap.end(), ComesAfter<Entry>);
}

// i is a place in the heap, not a slot number, and is not checked. Place 0 has the smallest
// priority; the rest follow heap order, not sorted order.
ERouterLocalSearch::SearchItem OpenList::operator[](size_t i) const
{
    const Slot& slot = mSlots[static_cast<size_t>(mHeap[i].mSlot)];
    SearchItem item;
    item.mType = slot.mType;
    item.mStartPlacement = slot.mStartPlacement;
    item.mParentMove = slot.mParentMove;
    item.mStart = slot.mStart;
    item.mTarget = slot.mTarget;
    item.mDepth = slot.mDepth;
    item.mCostBefore = slot.mCostBefore;
    item.mCost = slot.mCost;
    item.mPriority = slot.mPriority;
    item.mDirection = slot.mDirection;
    RestoreCurve(slot.mCurve1, slot.mForm1, slot.mLength1, item.mCurve1);
    RestoreCurve(slot.mCurve2, slot.mForm2, slot.mLength2, item.mCurve2);
    return item;
}

bool OpenList::Pop(SearchItem& out)
{
    if (mHeap.empty())
        return false;
    // pop_heap only moves the top entry to the end, so the item is read from the last place before
    // pop_back removes it.
    std::pop_heap(mHeap.begin(), mHeap.end(), ComesAfter<Entry>);
    out = (*this)[mHeap.size() - 1];
    const int32_t at = mHeap.back().mSlot;
    mHeap.pop_back();
    const Slot& slot = mSlots[static_cast<size_t>(at)];
    DropCurve(slot.mCurve1, slot.mForm1);
    DropCurve(slot.mCurve2, slot.mForm2);
    // Freed last, once the item has been copied out and both curves dropped; the next push may
    // overwrite the slot.
    mFreeSlots.push_back(at);
    return true;
}

// Copies every open item in heap order and leaves the list unchanged.
std::vector<ERouterLocalSearch::SearchItem> OpenList::Items() const
{
    std::vector<SearchItem> items;
    items.reserve(mHeap.size());
    for (size_t i = 0; i < mHeap.size(); ++i)
        items.push_back((*this)[i]);
    return items;
}

void ERouterLocalSearch::PushItem(const SearchItem& item)
{
    mOpen.Push(item);
}

// Returns false once no item is open, and out then keeps what it held.
bool ERouterLocalSearch::PopItem(SearchItem& out)
{
    return mOpen.Pop(out);
}
