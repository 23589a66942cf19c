// Obstacle box merging: after a map load neighbouring boxes of plain static
// scenery are replaced by their bounding box wherever it wastes little
// space, so that queries test fewer boxes and routes walk around fewer
// corners.

#include "game/router/ERouterEnvironment.h"

#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/scene/EPrototype.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLWorldQuery.h"

#include <algorithm>

namespace
{

// Object flags of things that can be used, moved, cut, recovered, carried
// or that float: their boxes stay their own. Bit 1, Usable, Bulldozable,
// Transportable, Pullable, Cutable, Recoverable, Flotsam, Carryable by
// bulldozer.
constexpr uint32_t kUnmergeableFlags = 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x200 | 0x800 | 0x1000 | 0x8000;
// The prototype's "Flags" bit of objects with walkable floors.
constexpr uint32_t kPrototypeFloorFlag = 0x4000;

// A centre distance beyond both half-extent lengths plus this never merges.
constexpr float kPartnerReach = 40.0f;
// Volume limits of the pair and of the merged box.
constexpr float kMaxPairVolume = 1.25e8f;
constexpr float kMaxWasteRatio = 1.15f;
constexpr float kMaxRatioWaste = 3000000.0f;
constexpr float kMaxWaste = 400000.0f;
// Flat ground: boxes standing on the ground (within 50) whose merged
// footprint adds less than 4900 to theirs.
constexpr float kUpTolerance = 0.9f;
constexpr float kGroundReach = 50.0f;
constexpr float kMaxFootprintGain = 4900.0f;

float BoxVolume(const ECollisionBox& box)
{
    const kit::Vector& e = box.GetBox().GetExtents();
    return 8.0f * e.x * e.y * e.z;
}

bool StandsOnGround(const ECollisionBox& box)
{
    return GetGroundHeightAt(box.GetBox().GetCenter()) > box.GetBoundsMin().z - kGroundReach;
}

} // namespace

namespace obstaclemerge
{

bool IsMergeCandidate(const ECollisionObject* volume)
{
    if (volume == nullptr || volume->GetKind() != 0 || volume->GetOwner() == nullptr)
        return false;
    const EActor* owner = volume->GetOwner();
    if (owner->GetType() != kActorObject && owner->GetType() != kActorHouse)
        return false;
    const auto* object = static_cast<const EGenericObject*>(owner);
    if ((object->mFlags & kUnmergeableFlags) != 0)
        return false;
    const EPrototype* prototype = object->GetPrototype();
    if (prototype != nullptr && (prototype->GetDefaultObjectFlags() & kPrototypeFloorFlag) != 0)
        return false;
    if (object->IsPhysicsDriven())
        return false;
    if (object->HasFireObjects())
    {
        // burning must not change the terrain under the merged box
        if (prototype == nullptr || prototype->GetTerrainType(0) != prototype->GetTerrainType(1) ||
            prototype->GetTerrainType(1) != prototype->GetTerrainType(2))
            return false;
    }
    if (object->mCarrierId != -1 || object->mIsHydrant)
        return false;
    return object->GetName().EqualsNoCase(u"unnamed");
}

bool TerrainEquals(const ECollisionObject& a, const ECollisionObject& b)
{
    return a.GetSpeedValues() == b.GetSpeedValues();
}

bool FindMergePartner(const EVolumeGrid& grid, const ECollisionBox& box, int32_t& cellIndex,
                      int32_t& indexInCell)
{
    const VolumeCellRange range = grid.GetCellRange(box.GetBoundsMin(), box.GetBoundsMax());
    const int32_t firstColumn = std::max(range.minColumn - 1, 0);
    const int32_t lastColumn = std::min(range.maxColumn + 1, grid.GetColumns() - 1);
    const int32_t firstRow = std::max(range.minRow - 1, 0);
    const int32_t lastRow = std::min(range.maxRow + 1, grid.GetRows() - 1);
    const float boxVolume = BoxVolume(box);
    const float boxReach = box.GetBox().GetExtents().Length();
    // A volume is listed in every cell of its stored range, and the scan
    // goes row by row: it is first met in the first cell of that range
    // within the scan's, and passed over in the others.
    const auto seenBefore = [&](const ECollisionObject* volume, int32_t column, int32_t row)
    {
        const bool listedHere = column >= volume->mCellMinX && column <= volume->mCellMaxX &&
                                row >= volume->mCellMinY && row <= volume->mCellMaxY;
        return listedHere && (column != std::max(volume->mCellMinX, firstColumn) ||
                              row != std::max(volume->mCellMinY, firstRow));
    };

    for (int32_t row = firstRow; row <= lastRow; ++row)
    {
        for (int32_t column = firstColumn; column <= lastColumn; ++column)
        {
            const EVolumeGrid::CellList& cell = grid.GetCell(column, row);
            for (int32_t i = 0; i < cell.GetCount(); ++i)
            {
                const ECollisionObject* volume = cell[i];
                if (volume == &box || volume->GetKind() == 3 || seenBefore(volume, column, row))
                    continue;
                const auto* other = ToCollisionBox(volume);
                if (other == nullptr || !IsMergeCandidate(other) || !TerrainEquals(*other, box))
                    continue;
                const float reach = other->GetBox().GetExtents().Length() + boxReach + kPartnerReach;
                if ((other->GetBox().GetCenter() - box.GetBox().GetCenter()).Length() > reach)
                    continue;

                const float pair = BoxVolume(*other) + boxVolume;
                float mergedArea = 0.0f;
                const float merged = ECollisionBox::MergedBoxVolume(box, *other, nullptr, &mergedArea);
                const float boxArea = box.GetBox().GetUpFaceArea(kUpTolerance);
                const float otherArea = other->GetBox().GetUpFaceArea(kUpTolerance);
                const bool flatGround = boxArea > 0.0f && otherArea > 0.0f && StandsOnGround(box) &&
                                        StandsOnGround(*other) &&
                                        mergedArea - (boxArea + otherArea) < kMaxFootprintGain;
                const bool worth = (merged / pair < kMaxWasteRatio && merged - pair < kMaxRatioWaste) ||
                                   merged - pair < kMaxWaste || flatGround;
                if (pair > 1.0f && pair < kMaxPairVolume && merged > 1.0f && worth)
                {
                    cellIndex = column + grid.GetColumns() * row;
                    indexInCell = i;
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace obstaclemerge

void ERouterEnvironment::ReplaceMergedVolumes(ECollisionObject* m, ECollisionObject* p, ECollisionObject* n)
{
    if (ObjectEntry* first = FindEntry(m->GetOwner()))
        std::replace(first->volumes.begin(), first->volumes.end(), m, n);
    ObjectEntry* second = FindEntry(p->GetOwner());
    if (second == nullptr)
        return;
    second->volumes.erase(std::remove(second->volumes.begin(), second->volumes.end(), p),
                          second->volumes.end());
    if (second->volumes.empty())
        RemoveEntry(second);
}

void ERouterEnvironment::OptimiseBoxes()
{
    // the volumes found without a partner carry this pass's number
    static uint32_t passes = 0;
    const uint32_t pass = ++passes != 0 ? passes : ++passes;
    const int32_t columns = mVolumeGrid.GetColumns();
    for (int32_t row = 0; row < mVolumeGrid.GetRows(); ++row)
    {
        // empty cells are passed over by the occupancy bits, read afresh at
        // each step (a merged box may fill cells further on)
        for (int32_t column = mVolumeGrid.NextListedColumn(0, row); column < columns;
             column = mVolumeGrid.NextListedColumn(column + 1, row))
        {
            const EVolumeGrid::CellList& cell = mVolumeGrid.GetCell(column, row);
            int32_t i = 0;
            while (i < cell.GetCount())
            {
                ECollisionObject* m = cell[i];
                if (m->GetKind() == 3 || m->mMergePass == pass)
                {
                    ++i;
                    continue;
                }
                auto* box = ToCollisionBox(m);
                int32_t partnerCell = 0;
                int32_t partnerIndex = 0;
                if (box == nullptr || !obstaclemerge::IsMergeCandidate(box) ||
                    !obstaclemerge::FindMergePartner(mVolumeGrid, *box, partnerCell, partnerIndex))
                {
                    m->mMergePass = pass;
                    ++i;
                    continue;
                }
                auto* partner = static_cast<ECollisionBox*>(
                    mVolumeGrid.GetCell(partnerCell % columns, partnerCell / columns)[partnerIndex]);
                ECollisionBox* merged = ECollisionBox::MergeBoxes(*box, *partner);
                merged->mMergePass = 0;
                ReplaceMergedVolumes(box, partner, merged);
                mVolumeGrid.AddVolume(merged);
                RememberVolumeId(merged);
                for (ECollisionBox* gone : {box, partner})
                {
                    mVolumeGrid.RemoveVolume(gone);
                    ForgetVolumeId(gone);
                    delete gone;
                }
                // the merged box may take in further neighbours
                i = 0;
            }
        }
    }
}
