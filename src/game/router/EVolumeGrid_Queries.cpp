// The four questions asked of the volume grid: the test, the collecting
// test, the box query and the segment query, with the query flags that
// select which obstacles count.

#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/EVolumeGrid.h"
#include "game/scene/EPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActorTypes.h"

#include <bit>
#include <cstdlib>

namespace
{

// Movement classes read here.
constexpr int32_t kClassCar = 1;
constexpr int32_t kClassBoat = 5;
constexpr int32_t kClassShip = 6;
constexpr int32_t kClassDiver = 7;

// Object flag Bulldozable.
constexpr uint32_t kBulldozableFlag = 0x8;

// A helicopter whose bottom is more than 15 units above the ground.
bool IsFlyingHelicopter(EActor* owner)
{
    // A vehicle without a function object counts as not flying, the same as one that is not a
    // helicopter or that reports itself landed.
    const EVehicle* vehicle = EActor::AsVehicle(owner);
    if (vehicle == nullptr || !vehicle->IsHelicopter())
        return false;
    const EVehicleFunction* function = vehicle->GetEquipment();
    return function != nullptr && !function->IsLanded();
}

// A virtual object named "noflight" in any letter case.
bool IsNoFlightZone(EActor* owner)
{
    const EVirtualObject* area = EActor::AsVirtualObject(owner);
    return area != nullptr && area->GetName().EqualsNoCase(u"noflight");
}

// What only flying helicopters and no-flight zones pass.
bool CountsWithoutFlight(EActor* owner)
{
    return IsFlyingHelicopter(owner) || IsNoFlightZone(owner);
}

// Bit 0x2: kind-2 volumes, but a drowning person stays an obstacle.
bool SkippedAsKinematic(const ECollisionObject& volume)
{
    // Volumes of kind 0 or 1 are never dropped here. A kind-2 volume whose owner is no person is
    // dropped, because only a person can claim the drowning exception.
    if (volume.GetKind() != 2)
        return false;
    const EPerson* person = EActor::AsPerson(volume.GetOwner());
    return person == nullptr || !person->IsDrowning();
}

// The owner is a generic object whose collision flag is off.
bool OwnerWithoutCollision(EActor* owner)
{
    // A volume without an owner is not skipped by this rule, so it can still block. The type is
    // checked before the flag, so the flag is read for generic actors only.
    return owner != nullptr && IsGenericActorType(owner->GetType()) && !OwnerHasCollisionFlag(owner);
}

// A plain object (actor type 2), or null.
const EGenericObject* ObjectOf(EActor* owner)
{
    // The test is for the exact actor type, so the road block, bulldozable and jump pad rules
    // can't match persons, vehicles or virtual objects.
    return owner != nullptr && owner->GetType() == kActorObject ? EActor::AsGenericObject(owner) : nullptr;
}

bool IsRoadBlock(EActor* owner)
{
    const EGenericObject* object = ObjectOf(owner);
    return object != nullptr && object->mIsRoadBlock;
}

bool IsBulldozable(EActor* owner)
{
    const EGenericObject* object = ObjectOf(owner);
    return object != nullptr && object->HasFlags(kBulldozableFlag);
}

bool IsJumpPad(EActor* owner)
{
    const EGenericObject* object = ObjectOf(owner);
    return object != nullptr && object->mIsJumpPad;
}

// A virtual object's volume closed to cars and open to boats, ships or
// divers.
bool IsWaterArea(const ECollisionObject& volume)
{
    const EActor* owner = volume.GetOwner();
    if (owner == nullptr || owner->GetType() != kActorVirtualObject)
        return false;
    // A speed above zero means the class may enter. Speeds of car 0, boat 0.5, ship 0 and diver 0
    // make a water area; with car 0.2 it is not one, since cars can pass.
    return volume.GetSpeedValueAt(kClassCar) <= 0.0f &&
           (volume.GetSpeedValueAt(kClassBoat) > 0.0f || volume.GetSpeedValueAt(kClassShip) > 0.0f ||
            volume.GetSpeedValueAt(kClassDiver) > 0.0f);
}

bool IsGivingWay(EActor* owner)
{
    const EPerson* person = EActor::AsPerson(owner);
    return person != nullptr && person->CanBePushedAside();
}

// The identifier fields hold -1 for none; none is never a link.
bool RefersTo(int32_t id, const EGenericObject* mover)
{
    // Without a mover nothing is a link, so the carrier and linked flags have no effect on a query
    // made for no object.
    return mover != nullptr && id != -1 && id == mover->GetId();
}

// The rules of the table that the box query also applies.
bool SkippedByObstacleFlags(const ECollisionObject& volume, EActor* owner, uint32_t flags)
{
    // Each bit works alone and one match is enough. The carrier and linked bits are not handled
    // here because they need the mover, which the box query does not have; Scan tests them itself.
    if ((flags & kQuerySkipRoadBlocks) != 0 && IsRoadBlock(owner))
        return true;
    if ((flags & kQuerySkipBulldozable) != 0 && IsBulldozable(owner))
        return true;
    if ((flags & kQuerySkipGiveWay) != 0 && IsGivingWay(owner))
        return true;
    if ((flags & kQuerySkipWater) != 0 && IsWaterArea(volume))
        return true;
    return false;
}

// The scratch marks of the outline points of a boat's box, one array for
// each of the two tests.
std::vector<uint8_t>& TestMarks()
{
    // Static, so the array keeps the room it grew and later tests of outlines no larger need no
    // allocation. Scan resets the contents at the start of each boat or ship query.
    static std::vector<uint8_t> marks;
    return marks;
}

std::vector<uint8_t>& CollectMarks()
{
    static std::vector<uint8_t> marks;
    return marks;
}

} // namespace

// (here, beside the scans that call it for every listed entry, so that it
// is inlined into them)
inline bool EVolumeGrid::Visit(ECollisionObject* volume, int32_t mark)
{
    // True means the current query has met this volume before and the caller must pass over it. A
    // volume is marked at its first meeting, before the filters run, so a rejected volume is not
    // examined again in its other cells.
    if (volume->mQueryMark == mark)
        return true;
    volume->mQueryMark = mark;
    return false;
}

template <bool runStartsOnly, typename CellVisitor>
void EVolumeGrid::ForEachListedCell(const VolumeCellRange& range, CellVisitor&& visit) const
{
    // An inverted column range visits nothing; with inverted rows the row loop below ends before
    // its first pass.
    if (range.minColumn > range.maxColumn)
        return;
    // Columns split into a word (column / 64) and a bit (column % 64). For columns 70 to 130 the
    // words are 1 and 2; the first mask keeps bits 6 to 63 of word 1, the last mask bits 0 to 2 of
    // word 2. When both ends fall in one word, both masks apply to it.
    const int32_t firstWord = range.minColumn >> 6;
    const int32_t lastWord = range.maxColumn >> 6;
    const uint64_t firstMask = ~uint64_t{0} << (range.minColumn & 63);
    const uint64_t lastMask = ~uint64_t{0} >> (63 - (range.maxColumn & 63));
    for (int32_t row = range.minRow; row <= range.maxRow; ++row)
    {
        const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(mRowWords);
        // Both bit arrays share one layout, so the same word and bit address a cell in either.
        // While the grid has never listed a volume all bits are clear, and the still empty mSingle
        // and mCells are not indexed below.
        const uint64_t* words = (runStartsOnly ? mRunStarts.data() : mOccupied.data()) + rowStart;
        for (int32_t w = firstWord; w <= lastWord; ++w)
        {
            uint64_t bits = words[w];
            if (w == firstWord)
            {
                // A run may begin left of the range, where its start bit is masked away. If a
                // volume alone fills columns 3 to 9 and the range is 5 to 8, the start bit sits at
                // 3; column 5 is added back from its occupancy bit, or the volume would be missed
                // in this row.
                bits &= firstMask;
                // the range's first cell starts a run of the range
                if constexpr (runStartsOnly)
                    bits |= mOccupied[rowStart + static_cast<size_t>(w)] &
                            (uint64_t{1} << (range.minColumn & 63));
            }
            if (w == lastWord)
                bits &= lastMask;
            while (bits != 0)
            {
                // The lowest set bit gives the next column, so columns come in ascending order:
                // bit 6 of word 1 is column 70. The following line clears that bit.
                const int32_t column = w * 64 + std::countr_zero(bits);
                bits &= bits - 1;
                const int32_t cell = CellAt(column, row);
                // A pointer to the entry serves as an array of one, so the visitor handles both
                // storage forms alike. A null entry in a listed cell means that it lists two or
                // more volumes, and the full list is read.
                ECollisionObject* const* single = &mSingle[static_cast<size_t>(cell)];
                if (*single != nullptr)
                {
                    // A false from the visitor ends the whole scan, not just the current row.
                    if (!visit(single, 1))
                        return;
                    continue;
                }
                const CellList& list = mCells[cell];
                if (!visit(list.GetData(), list.GetCount()))
                    return;
            }
        }
    }
}

bool EVolumeGrid::TestVolume(EGenericObject* mover, ECollisionBox& volume, uint32_t flags, bool useClass,
                             int32_t movementClass)
{
    return Scan(mover, volume, nullptr, flags, useClass, movementClass, TestMarks());
}

bool EVolumeGrid::CollectVolumes(EGenericObject* mover, ECollisionBox& volume, EVolumeSet& found,
                                 uint32_t flags, bool useClass, int32_t movementClass)
{
    return Scan(mover, volume, &found, flags, useClass, movementClass, CollectMarks());
}

bool EVolumeGrid::Scan(EGenericObject* mover, ECollisionBox& volume, EVolumeSet* found, uint32_t flags,
                       bool useClass, int32_t movementClass, std::vector<uint8_t>& marks)
{
    // The presence of a set selects the mode: without one the scan stops at the first hit, with
    // one it goes through the whole range.
    const bool collecting = found != nullptr;
    const VolumeCellRange range = GetCellRange(volume.GetBoundsMin(), volume.GetBoundsMax());

    // A boat or ship counts how much of its outline lies in water that
    // allows its class.
    bool waterMode = false;
    int32_t moverClass = 0;
    const ERouterPolygon* outline = nullptr;
    if (mover != nullptr)
    {
        // The water count goes by the mover's own class, even when useClass makes the speed rule
        // use another one.
        moverClass = mover->GetTerrainClass();
        if (moverClass == kClassBoat || moverClass == kClassShip)
        {
            volume.RebuildFootprint();
            outline = &volume.GetFootprint();
            // One mark per outline vertex, all cleared, since the array still holds those of the
            // previous query.
            marks.assign(static_cast<size_t>(outline->GetVertexCount()), 0);
            waterMode = true;
        }
    }

    // A person jumping on a pad passes through the pads, but only when
    // collecting.
    const EPerson* moverPerson = EActor::AsPerson(mover);
    const bool jumping = collecting && moverPerson != nullptr && moverPerson->mJumpCount != 0;

    // Taken once for the whole scan. Starting another query on the grid from within the visitor
    // would overwrite marks and let volumes be met twice.
    const int32_t mark = NextQueryMark();
    const size_t countBefore = collecting ? found->size() : 0;
    ECollisionObject* lastWater = nullptr;

    bool hit = false;
    ForEachListedCell(range,
                      [&](ECollisionObject* const* entries, int32_t count)
                      {
                          for (int32_t i = 0; i < count; ++i)
                          {
                              ECollisionObject* other = entries[i];
                              if (Visit(other, mark))
                                  continue;
                              EActor* owner = other->GetOwner();
                              // The mover's own volumes never block it. The null check matters:
                              // without it, a query for no object would skip every volume that has
                              // no owner.
                              if (mover != nullptr && owner == mover)
                                  continue;
                              // This rule and the collision flag below hold in no-flight mode too;
                              // the rules in the else branch do not.
                              if ((flags & kQuerySkipKinematic) != 0 && SkippedAsKinematic(*other))
                                  continue;
                              if (OwnerWithoutCollision(owner))
                                  continue;

                              if ((flags & kQueryNoFlight) != 0)
                              {
                                  // no speed rule: a flying helicopter or a no-flight zone
                                  // is in the way of every class
                                  if (!CountsWithoutFlight(owner))
                                      continue;
                              }
                              else
                              {
                                  const EPerson* person = EActor::AsPerson(owner);
                                  // A carried person is no obstacle, whatever the flags say.
                                  if (person != nullptr && person->mCarried != 0)
                                      continue;
                                  if (SkippedByObstacleFlags(*other, owner, flags))
                                      continue;
                                  if (!collecting && (flags & kQuerySkipCarriers) != 0 && person != nullptr &&
                                      RefersTo(person->mCarriedPersonId, mover))
                                      continue;
                                  if ((flags & kQuerySkipLinked) != 0 && person != nullptr &&
                                      RefersTo(person->mLinkedVehicleId, mover))
                                      continue;
                                  if (jumping && IsJumpPad(owner))
                                      continue;

                                  // Runs before the speed rule, which drops such passable volumes.
                                  // When useClass names another class, the area may both count as
                                  // water here and still block below.
                                  if (waterMode && other->GetSpeedValueAt(moverClass) > 0.0f)
                                  {
                                      if (const EVirtualObject* area = EActor::AsVirtualObject(owner))
                                      {
                                          const EPolygon& water = area->GetOutline();
                                          for (int32_t k = 0; k < outline->GetVertexCount(); ++k)
                                          {
                                              const kit::Vector& point = outline->GetVertex(k);
                                              // A point already marked is not tested again, so
                                              // overlapping water areas count it once. lastWater
                                              // therefore ends as the last area that added a new
                                              // point.
                                              if (marks[static_cast<size_t>(k)] == 0 &&
                                                  water.IsPointInside(point.x, point.y))
                                              {
                                                  marks[static_cast<size_t>(k)] = 1;
                                                  lastWater = other;
                                              }
                                          }
                                      }
                                  }

                                  // Any speed above zero lets the mover through; zero or less
                                  // makes the volume a candidate for a hit.
                                  const float speed = useClass ? other->GetSpeedValueAt(movementClass)
                                                               : other->GetSpeedValue(mover);
                                  if (speed > 0.0f)
                                      continue;
                              }

                              // Sharing a cell only means that the two are near each other. This
                              // overlap test decides, and it comes last so that it runs only for
                              // volumes that passed every filter.
                              if (!volume.Intersects(*other))
                                  continue;
                              if (!collecting)
                              {
                                  // the test ends at its first hit
                                  hit = true;
                                  // The iteration returns nothing itself, so the hit is kept in
                                  // the flag read after the scan.
                                  return false;
                              }
                              found->insert(other);
                          }
                          return true;
                      });
    if (hit)
        return true;

    if (waterMode)
    {
        // With 8 points, 4 in water leave 4 outside, and 4 >= 4 blocks the mover; 5 in water leave
        // 3 outside, and it passes.
        const int32_t points = outline->GetVertexCount();
        int32_t inWater = 0;
        for (int32_t k = 0; k < points; ++k)
            inWater += marks[static_cast<size_t>(k)] != 0 ? 1 : 0;
        // no more than half of the outline in water that allows the class
        if (points - inWater >= inWater)
        {
            // The water area stands in the set as the obstacle. If no area took in a point,
            // nothing is added and the result is still true, so a caller can get true with an
            // unchanged set.
            if (collecting && lastWater != nullptr)
                found->insert(lastWater);
            return true;
        }
    }
    // Only growth counts: hits on volumes that were in the set before the call do not make the
    // result true. For the plain test this is the false result.
    return collecting && found->size() > countBefore;
}

template <bool runStartsOnly, typename Add>
void EVolumeGrid::ScanBox(const kit::Vector& minimum, const kit::Vector& maximum, uint32_t flags, Add&& add)
{
    const VolumeCellRange range = GetCellRange(minimum, maximum);
    // Both box queries with a list rely on this mark alone for uniqueness. It covers one call, so
    // a volume already in the caller's list from an earlier call is appended again.
    const int32_t mark = NextQueryMark();
    ForEachListedCell<runStartsOnly>(range,
                                     [&](ECollisionObject* const* entries, int32_t count)
                                     {
                                         for (int32_t i = 0; i < count; ++i)
                                         {
                                             ECollisionObject* other = entries[i];
                                             if (Visit(other, mark))
                                                 continue;
                                             if ((flags & kQuerySkipNonStatic) != 0 && other->GetKind() != 0)
                                                 continue;
                                             if ((flags & kQuerySkipKinematic) != 0 &&
                                                 SkippedAsKinematic(*other))
                                                 continue;
                                             EActor* owner = other->GetOwner();
                                             if (OwnerWithoutCollision(owner))
                                                 continue;
                                             // In no-flight mode the road block, bulldozable,
                                             // give-way and water bits are not consulted; the bits
                                             // 0x1 and 0x2 and the owner's collision flag have
                                             // already been applied.
                                             if ((flags & kQueryNoFlight) != 0)
                                             {
                                                 if (CountsWithoutFlight(owner))
                                                     add(other);
                                                 continue;
                                             }
                                             if (SkippedByObstacleFlags(*other, owner, flags))
                                                 continue;
                                             add(other);
                                         }
                                         // The visitor never stops early, so every listed cell
                                         // chosen by the scan is read.
                                         return true;
                                     });
}

void EVolumeGrid::QueryBox(const kit::Vector& minimum, const kit::Vector& maximum, EVolumeSet& found,
                           uint32_t flags)
{
    ScanBox<false>(minimum, maximum, flags, [&found](ECollisionObject* volume) { found.insert(volume); });
}

void EVolumeGrid::QueryBox(const kit::Vector& minimum, const kit::Vector& maximum,
                           std::vector<ECollisionObject*>& found, uint32_t flags)
{
    ScanBox<false>(minimum, maximum, flags, [&found](ECollisionObject* volume) { found.push_back(volume); });
}

void EVolumeGrid::QueryBoxUnordered(const kit::Vector& minimum, const kit::Vector& maximum,
                                    std::vector<ECollisionObject*>& found, uint32_t flags)
{
    // Reading run starts only changes how often and in which cell a volume is first met, hence the
    // order, but not which volumes are found.
    ScanBox<true>(minimum, maximum, flags, [&found](ECollisionObject* volume) { found.push_back(volume); });
}

void EVolumeGrid::QuerySegment(const kit::Vector& start, const kit::Vector& end, EVolumeSet& found,
                               uint32_t flags)
{
    const int32_t mark = NextQueryMark();
    auto visitCell = [&](int32_t column, int32_t row)
    {
        // Reads through GetCell, which yields an empty list while the grid has no cell storage, so
        // a segment query on an unused grid finds nothing.
        const CellList& list = GetCell(column, row);
        for (int32_t i = 0; i < list.GetCount(); ++i)
        {
            ECollisionObject* other = list[i];
            if (Visit(other, mark))
                continue;
            // Unlike the other queries, this one makes no exception for a drowning person.
            if ((flags & kQuerySkipKinematic) != 0 && other->GetKind() == 2)
                continue;
            found.insert(other);
        }
    };

    // Both ends are clamped to the grid, so a segment that leaves it is walked between border
    // cells.
    int32_t x = GetColumn(start.x);
    int32_t y = GetRow(start.y);
    const int32_t x1 = GetColumn(end.x);
    const int32_t y1 = GetRow(end.y);
    const int32_t nx = std::abs(x1 - x);
    const int32_t ny = std::abs(y1 - y);
    const int32_t sx = x1 >= x ? 1 : -1;
    const int32_t sy = y1 >= y ? 1 : -1;
    int32_t error = 0;

    // one cell per step along the main direction; the error term decides
    // when the other coordinate follows
    if (nx < ny)
    {
        // Rows are the main direction. For 2 columns and 5 rows from (0,0) the error after each
        // step is 4, 8, 2, 6, 0; above 5 it drops by 10 and the column moves. The cells are (0,0),
        // (0,1), (1,2), (1,3), (2,4), (2,5).
        for (;;)
        {
            visitCell(x, y);
            // Tested after the visit, so the end cell is included.
            if (y == y1)
                break;
            y += sy;
            error += 2 * nx;
            if (error > ny)
            {
                error -= 2 * ny;
                x += sx;
            }
        }
    }
    else
    {
        // Also takes equal distances: with 3 and 3 both coordinates move at every step. When start
        // and end share a cell, that cell is visited once and the loop ends.
        for (;;)
        {
            visitCell(x, y);
            if (x == x1)
                break;
            x += sx;
            error += 2 * ny;
            // On an exact tie the row stays. For 4 columns and 1 row the error runs 2, 4, 6: the 4
            // is not above 4, so the row changes only on the third step, giving (0,0), (1,0),
            // (2,0), (3,1), (4,1).
            if (error > nx)
            {
                y += sy;
                error -= 2 * nx;
            }
        }
    }
}
