// The scene grid's area map: which land area, joined to the others only by
// bridges still to be built, each cell belongs to.

#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/EActor.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"

#include <algorithm>

namespace
{

// Names of the objects that shape the area map start with "ign_area".
bool HasAreaPrefix(const EActor* actor)
{
    const char16_t* text = actor->GetName().GetText();
    if (text == nullptr)
        return false;
    // A name shorter than the prefix fails at its own terminator, which differs from the prefix
    // character there, so the text is not read past its end.
    for (const char16_t* prefix = kAreaMapPrefix; *prefix != 0; ++prefix, ++text)
    {
        if (*text != *prefix)
            return false;
    }
    return true;
}

// Both values have to be exactly zero. An object without a terrain type does not count as blocking
// and so leaves the area map alone.
bool BlocksEveryone(const ETerrainType* terrain)
{
    return terrain != nullptr && terrain->GetValue(kTerrainOffroad) == 0.0f &&
           terrain->GetValue(kTerrainCivilian) == 0.0f;
}

} // namespace

// Cells off the grid read as kAreaOutside, so callers may pass unclamped indices.
uint8_t SceneGrid::GetAreaId(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= kWidth || row >= kWidth)
        return kAreaOutside;
    return mAreaIds[static_cast<size_t>(CellOf(column, row))];
}

// Writes off the grid are dropped without notice, within the same bounds that GetAreaId checks.
void SceneGrid::SetAreaId(int32_t column, int32_t row, uint8_t value)
{
    if (column < 0 || row < 0 || column >= kWidth || row >= kWidth)
        return;
    mAreaIds[static_cast<size_t>(CellOf(column, row))] = value;
}

uint8_t SceneGrid::GetAreaIdAt(const kit::Vector& point) const
{
    return GetAreaId(CellIndex(point.x), CellIndex(point.y));
}

// Returns the point's own id when it lies below kAreaBlockedWater, otherwise the first such id met
// while searching outward. If the search finds none, the caller gets the point's own blocked value
// back and has to test for it.
uint8_t SceneGrid::FindAreaIdNear(const kit::Vector& point) const
{
    const int32_t x = CellIndex(point.x);
    const int32_t y = CellIndex(point.y);
    const uint8_t own = GetAreaId(x, y);
    if (own < kAreaBlockedWater)
        return own;
    // Looks along the four axes and the four diagonals, up to 49 cells out, not at whole rings.
    // From (10, 10) with i = 2 it reads (12, 10), (8, 10), (10, 12) and (10, 8), then the four
    // diagonal cells, but not (12, 11). At equal distance the axes win over the diagonals.
    for (int32_t i = 0; i < 50; ++i)
    {
        const int32_t probes[8][2] = {{x + i, y},     {x - i, y},     {x, y + i},     {x, y - i},
                                      {x - i, y - i}, {x - i, y + i}, {x + i, y - i}, {x + i, y + i}};
        for (const auto& probe : probes)
        {
            if (probe[0] < 0 || probe[1] < 0 || probe[0] >= kWidth || probe[1] >= kWidth)
                continue;
            const uint8_t value = GetAreaId(probe[0], probe[1]);
            if (value < kAreaBlockedWater)
                return value;
        }
    }
    return own;
}

// Spreads id over the kAreaNone cells joined to the start. The start cell is written unchecked, so
// the caller makes sure that it is on the grid and still kAreaNone. The id must differ from
// kAreaNone, or filled cells would look empty again and the loop would not end.
void SceneGrid::FloodFillZero(int32_t column, int32_t row, uint8_t id)
{
    // each cell is marked when it is pushed, so the stack never holds a
    // cell twice and W x W entries always suffice
    mFloodStack.clear();
    mAreaIds[static_cast<size_t>(CellOf(column, row))] = id;
    mFloodStack.push_back(CellOf(column, row));
    while (!mFloodStack.empty())
    {
        const int32_t cell = mFloodStack.back();
        mFloodStack.pop_back();
        const int32_t c = cell % kWidth;
        const int32_t r = cell / kWidth;
        // Cells join across edges, not corners, so a diagonal line of blocked cells is enough to
        // hold the fill back.
        const int32_t neighbours[4][2] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
        for (const auto& n : neighbours)
        {
            if (n[0] < 0 || n[1] < 0 || n[0] >= kWidth || n[1] >= kWidth)
                continue;
            uint8_t& value = mAreaIds[static_cast<size_t>(CellOf(n[0], n[1]))];
            if (value != kAreaNone)
                continue;
            value = id;
            mFloodStack.push_back(CellOf(n[0], n[1]));
        }
    }
}

// The steps depend on their order: the blocked marks are the walls for the flood from the bridge
// ends, and pockets can be absorbed once the areas are known. The map is reset first, so a rebuild
// is complete in itself, but the actor lists in mCells must be up to date beforehand.
bool SceneGrid::BuildAreaMap()
{
    std::fill(mAreaIds.begin(), mAreaIds.end(), kAreaNone);
    // With no owner, or a boundary polygon without points, no cell is ruled out as outside.
    const EPolygon* boundary = mOwner != nullptr ? &mOwner->GetMapBoundary() : nullptr;
    const bool useBoundary = boundary != nullptr && boundary->GetPointCount() > 0;

    // marking pass
    for (int32_t row = 0; row < kWidth; ++row)
    {
        for (int32_t column = 0; column < kWidth; ++column)
        {
            const float x = CornerCoord(column);
            const float y = CornerCoord(row);
            uint8_t& value = mAreaIds[static_cast<size_t>(CellOf(column, row))];
            if (useBoundary && !boundary->IsPointInside(x, y))
            {
                value = kAreaOutside;
                continue;
            }
            // Blocked water ends this walk and so wins over other marks. An unreachable mark lets
            // it run on, so a water area later in the list can still replace it.
            for (EActor* actor : mCells[static_cast<size_t>(CellOf(column, row))])
            {
                if (actor->GetType() == kActorVirtualObject)
                {
                    const auto* area = static_cast<const EVirtualObject*>(actor);
                    const ETerrainType* terrain = area->GetTerrainType();
                    if (!BlocksEveryone(terrain) || !HasAreaPrefix(actor))
                        continue;
                    if (terrain->IsWater())
                    {
                        value = kAreaBlockedWater;
                        break;
                    }
                    value = kAreaUnreachable;
                }
                else if (IsGenericActorType(actor->GetType()))
                {
                    auto* object = static_cast<EGenericObject*>(actor);
                    const EPrototype* prototype = object->GetPrototype();
                    if (!object->IsStatic() || !BlocksEveryone(object->GetCurrentTerrainType()) ||
                        (prototype != nullptr && prototype->HasContainerVolume()) || !HasAreaPrefix(actor))
                        continue;
                    // Without a volume query, objects leave no mark, while virtual objects still
                    // do.
                    const IRouteVolumeQuery* volumes = mVolumeQuery;
                    if (volumes == nullptr)
                        continue;
                    // an upright box of one cell around the corner, as tall
                    // as the object
                    const float halfHeight = (actor->GetBoxMax().z - actor->GetBoxMin().z) * 0.5f;
                    const ECollisionBox box(kit::Vector(64.0f, 64.0f, halfHeight, 1.0f),
                                            kit::Vector(x, y, actor->GetCenter().z, 1.0f),
                                            kit::Matrix3::Identity(), kit::Vector(0.0f, 0.0f, 0.0f, 1.0f),
                                            kit::Matrix3::Identity(), nullptr, false);
                    const int32_t count = volumes->GetVolumeCount(object);
                    for (int32_t index = 0; index < count; ++index)
                    {
                        if (volumes->VolumeIntersects(object, index, box))
                        {
                            value = kAreaUnreachable;
                            // Leaves the volume loop alone; the walk over the cell's actors goes
                            // on.
                            break;
                        }
                    }
                }
            }
        }
    }

    // bridge pass: each end's land becomes an area
    int32_t nextId = 1;
    if (mOwner != nullptr)
    {
        const EScene::ActorMap* points = mOwner->GetMapOfKind(kActorBridgeInstallPoint);
        // Ids are handed out in map order, and the loop ends once they run out. Bridge points not
        // reached by then keep the area ids they had.
        for (auto* node = points != nullptr ? points->First() : nullptr;
             node != nullptr && nextId <= kAreaLast; node = points->Next(node))
        {
            auto* point = static_cast<EBridgeInstallPoint*>(node->mValue);
            const int32_t purposes[2] = {EBridgeInstallPoint::kPurposeApproachA,
                                         EBridgeInstallPoint::kPurposeApproachB};
            uint8_t* ends[2] = {&point->mAreaIdA, &point->mAreaIdB};
            for (int32_t end = 0; end < 2; ++end)
            {
                const kit::Vector at =
                    point->GetCommandTargetPosition(nullptr, purposes[end], kit::Vector(0.0f, 0.0f, 0.0f));
                const int32_t column = CellIndex(at.x);
                const int32_t row = CellIndex(at.y);
                if (column < 0 || row < 0 || column >= kWidth || row >= kWidth)
                    continue;
                const uint8_t value = mAreaIds[static_cast<size_t>(CellOf(column, row))];
                // An end on blocked ground starts no area, and its stored id stays as it was.
                if (value >= kAreaBlockedWater)
                    continue;
                // An earlier end has already flooded this land, so its id is shared. If one bridge
                // gave its banks 1 and 2, a second bridge that starts on the latter bank reads 2
                // here and uses up no new id.
                if (value != kAreaNone)
                {
                    *ends[end] = value;
                    continue;
                }
                // Needed besides the loop condition, because the first end of this same point may
                // have taken the last id.
                if (nextId > kAreaLast)
                    continue;
                *ends[end] = static_cast<uint8_t>(nextId);
                FloodFillZero(column, row, static_cast<uint8_t>(nextId));
                ++nextId;
            }
        }
    }

    // Land that no bridge end reached joins the marked cells, so the next pass treats both as one
    // kind of region.
    for (uint8_t& value : mAreaIds)
    {
        if (value == kAreaNone)
            value = kAreaUnreachable;
    }

    // enclosed regions bordered by exactly one area take that area
    std::vector<uint8_t> visited(static_cast<size_t>(kWidth * kWidth), 0);
    std::vector<int32_t> region;
    // Each pass gathers one whole unreachable region. Two regions share no cell edge, so filling
    // one cannot change the borders that another one sees, and the scan order does not matter.
    for (int32_t start = 0; start < kWidth * kWidth; ++start)
    {
        if (mAreaIds[static_cast<size_t>(start)] != kAreaUnreachable ||
            visited[static_cast<size_t>(start)] != 0)
            continue;
        region.clear();
        mFloodStack.clear();
        visited[static_cast<size_t>(start)] = 1;
        mFloodStack.push_back(start);
        int32_t border = -1;
        int32_t otherBorders = 0;
        while (!mFloodStack.empty())
        {
            const int32_t cell = mFloodStack.back();
            mFloodStack.pop_back();
            region.push_back(cell);
            const int32_t c = cell % kWidth;
            const int32_t r = cell / kWidth;
            const int32_t neighbours[4][2] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
            for (const auto& n : neighbours)
            {
                if (n[0] < 0 || n[1] < 0 || n[0] >= kWidth || n[1] >= kWidth)
                    continue;
                const int32_t next = CellOf(n[0], n[1]);
                const uint8_t value = mAreaIds[static_cast<size_t>(next)];
                if (value == kAreaUnreachable)
                {
                    if (visited[static_cast<size_t>(next)] == 0)
                    {
                        // The cell's value stays unchanged while the region is gathered, so this
                        // mark is what keeps a cell from being pushed twice.
                        visited[static_cast<size_t>(next)] = 1;
                        mFloodStack.push_back(next);
                    }
                }
                else if (value < kAreaBlockedWater)
                {
                    // The first area met becomes the candidate, and contacts with another area are
                    // counted. Contacts in the order 1, 1, 2 give border 1 and otherBorders 1, so
                    // the region stays unreachable; contacts with 1 and blocked water alone turn
                    // it into area 1.
                    if (border < 0)
                        border = value;
                    else if (value != border)
                        ++otherBorders;
                }
            }
        }
        // A region that touches no area keeps border at -1 and is left alone.
        if (border >= 0 && otherBorders == 0)
        {
            for (int32_t cell : region)
                mAreaIds[static_cast<size_t>(cell)] = static_cast<uint8_t>(border);
        }
    }
    mFloodStack.clear();
    return true;
}
