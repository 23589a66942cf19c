// The position services of generic objects: the ground shadow, the map
// bounds and open-house look-ups, the onlookers' waiting point, collision
// tests of candidate transforms, the rotated box corners and the planning of
// a route across the ground regions of the scene grid.

#include "game/objects/EGenericObject.h"

#include "game/map/EPolygon.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>

// Answers where an object stands and what lies around it, and keeps its ground shadow in step with
// that place. Most of the look-ups go through the scene singleton and settle for a fixed answer
// when there is none. The open-house search is one vertical trace shared by a static entry and a
// filtered one for the object itself. PlanPath reads the grid's area ids, strings bridge install
// points together and appends legs to the caller's list without clearing it.
void EGenericObject::UpdateGroundShadow(float scale)
{
    scale = std::clamp(scale, 0.0f, 1.0f);
    kit::Vector extent = GetBoxMax() - GetBoxMin();
    // A valid collision box of the model takes precedence over the object's own box. If neither is
    // usable the extent is zero and the quad shrinks to a point.
    if (mEntity != nullptr && mEntity->GetModel() != nullptr &&
        mEntity->GetModel()->GetCollisionBoundingBox().IsValid())
        extent = mEntity->GetModel()->GetCollisionBoundingBox().Extent();
    else if (IsBoxEmpty())
        extent = kit::Vector(0.0f, 0.0f, 0.0f);
    // This is half the quad's edge: a box of 200 by 100 at scale 1 gives 0.7 * 200 = 140, so the
    // quad spans 280.
    const float size = 0.7f * std::max(extent.x, extent.y) * scale;
    // Leaving here keeps both quads exactly as the previous call set them, position and visibility
    // included.
    if (size > 1000.0f)
        return;

    // position (3 floats), texture coordinate (2 floats), colour (4 bytes)
    constexpr int32_t kStride = 24;
    // The mesh is created once and shared by both quads, so rewriting its four vertices below
    // resizes the two together.
    if (mShadowMesh == nullptr)
    {
        mShadowMesh = std::make_shared<kit::MeshBuffer>();
        kit::VertexLayout layout;
        layout.stride = kStride;
        layout.positionOffset = 0;
        layout.texCoordOffset = 12;
        layout.colorOffset = 20;
        mShadowMesh->AllocateVertices(layout, 4);
    }
    // the lighting's shadow strength is not kept yet: full alpha
    const int32_t shadowValue = 0;
    const uint8_t colour[4] = {255, 255, 255, static_cast<uint8_t>(255 - shadowValue / 2)};
    const float corners[4][5] = {{-size, -size, 0.3f, 1.0f, 1.0f},
                                 {size, -size, 0.3f, 0.0f, 1.0f},
                                 {-size, size, 0.3f, 1.0f, 0.0f},
                                 {size, size, 0.3f, 0.0f, 0.0f}};
    if (uint8_t* vertices = mShadowMesh->LockVertices(0, 4))
    {
        for (int32_t i = 0; i < 4; ++i)
        {
            // The five floats fill bytes 0 to 19 and the colour bytes 20 to 23, which makes up the
            // stride exactly.
            std::memcpy(vertices + i * kStride, corners[i], sizeof(corners[i]));
            std::memcpy(vertices + i * kStride + 20, colour, 4);
        }
        mShadowMesh->UnlockVertices();
    }
    if (mShadowQuad == nullptr)
    {
        mShadowQuad = kit::MeshBufferObject::Create(mShadowMesh);
        mShadowQuad->SetOrder(8, -1999);
        mShadowQuad->SetVisibleBitmask(0xFFFFFFFFu);
    }
    if (mShadowQuad2 == nullptr)
    {
        mShadowQuad2 = kit::MeshBufferObject::Create(mShadowMesh);
        mShadowQuad2->SetOrder(0x8000, 119999);
        mShadowQuad2->SetVisibleBitmask(0xFFFFFFFFu);
    }
    // The quad itself is flat at height 0.3, so the box reaches one unit up and down to enclose
    // it.
    mShadowBoxMin = kit::Vector(-size, -size, -1.0f);
    mShadowBoxMax = kit::Vector(size, size, 1.0f);
    const kit::BoundingBox visibility(mShadowBoxMin, mShadowBoxMax);
    // An object exactly at zero in both x and y is hidden like an invisible one, whatever its
    // height.
    const bool hidden = (mFlags & kObjectFlagInvisible) != 0 || (mPosition.x == 0.0f && mPosition.y == 0.0f);
    for (const std::shared_ptr<kit::MeshBufferObject>& quad : {mShadowQuad, mShadowQuad2})
    {
        quad->SetVisibilityBoundingBox(visibility);
        // With the 0.3 already in the vertices the quad ends up 0.5 above the object's position.
        quad->SetPosition(kit::Vector(mPosition.x, mPosition.y, mPosition.z + 0.2f));
        quad->SetVisibleBitmask(hidden ? 0u : 0xFFFFFFFFu);
    }
}

// Without a scene or a bounds polygon nothing limits the map, so the answer is true. Height plays
// no part in the test.
bool EGenericObject::IsInsideMapBounds() const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return true;
    const EPolygon& bounds = scene->GetEffectiveBounds();
    if (bounds.GetPointCount() == 0)
        return true;
    return bounds.IsPointInside(mPosition.x, mPosition.y);
}

EOpenHouse* EGenericObject::FindOpenHouseAt(const kit::Vector& point, bool wide, const kit::Entity* ignore)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    // The trace runs straight down. For a point at height 200 the narrow form goes from 250 to
    // 100, the wide one from 700 to -300.
    const kit::Vector from(point.x, point.y, point.z + (wide ? 500.0f : 50.0f));
    const kit::Vector to(point.x, point.y, point.z - (wide ? 500.0f : 100.0f));
    BLTraceHit hit;
    if (!TraceWorldLine(from, to, kBLTraceEngine, &hit, kActorOpenHouse, ignore) || hit.entity == nullptr)
        return nullptr;
    EGenericObject* object = scene->FindGenericObjectByEntity(hit.entity);
    // The type is checked again on the object found, because the static_cast below is only valid
    // for an open house.
    if (object == nullptr || object->GetType() != kActorOpenHouse)
        return nullptr;
    return static_cast<EOpenHouse*>(object);
}

EOpenHouse* EGenericObject::FindContainingOpenHouse() const
{
    if (mType != kActorObject && mType != kActorPerson)
        return nullptr;
    const BLString name = GetName().ToNarrow();
    // A std::string must not be built from a null pointer, so a name without a buffer becomes an
    // empty string.
    std::string lower(name.GetBuffer() != nullptr ? name.GetBuffer() : "");
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The marker in the name opts an object out in any letter case, since the name was lowered
    // first.
    if (lower.find("notinhouse") != std::string::npos)
        return nullptr;
    // The object's own entity is passed as the one to ignore, as the trace starts and ends around
    // its own position.
    return FindOpenHouseAt(mPosition, false, GetEntity());
}

EWaitingPoint* EGenericObject::CreateWaitingPoint()
{
    // An object holds one waiting point at most, and further calls return the same one. In the
    // editor none is created, so the result there may be null.
    if (mWaitingPoint != nullptr || IsEditorMode())
        return mWaitingPoint;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    auto* point = static_cast<EWaitingPoint*>(scene->CreateWaitingPoint());
    if (point == nullptr)
        return nullptr;
    point->SetLinkedObjectId(GetId());
    point->mKind = 9;
    point->SetPosition(mPosition);
    point->SetRadius(3.0f * mBoundRadius2D);
    // The catchment stops growing at 2000: a bound radius of 150 gives 1500, and anything from 200
    // up gives 2000.
    point->SetCatchmentRadius(std::min(10.0f * mBoundRadius2D, 2000.0f));
    point->mProbability = 0.5f;
    // The draw is scaled so that 0 gives a duration of 0 and 32767 gives 5.
    point->mDuration = static_cast<float>(BLRand()) / 32767.0f * 5.0f;
    mWaitingPoint = point;
    return point;
}

// True means that a collision was found at the position with the current rotation. Without a route
// finder the answer is false.
bool EGenericObject::TestPositionAt(const kit::Vector& position)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr && finder->HasCollision(this, position, mRotation, 0, 0);
}

// Same meaning of the result as in TestPositionAt, but with the caller's rotation in place of the
// object's own.
bool EGenericObject::TestPlacementAt(const kit::Vector& position, const kit::Matrix3& rotation)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr && finder->HasCollision(this, position, rotation, 0, 0);
}

// The box bounds are treated as world coordinates: the offset from mPosition is rotated and moved
// back, so the object's position is the pivot. The index wraps at 8, so 9 gives corner 1.
void EGenericObject::GetBoxCorner(int32_t index, kit::Vector& out) const
{
    // min or max per axis: x max for 1, 2, 5, 6; y max for 2, 3, 6, 7; z
    // max from 4 on
    const int32_t corner = index & 7;
    const bool maxX = corner == 1 || corner == 2 || corner == 5 || corner == 6;
    const bool maxY = corner == 2 || corner == 3 || corner == 6 || corner == 7;
    const bool maxZ = corner >= 4;
    const kit::Vector& lo = GetBoxMin();
    const kit::Vector& hi = GetBoxMax();
    const kit::Vector local(maxX ? hi.x : lo.x, maxY ? hi.y : lo.y, maxZ ? hi.z : lo.z);
    const kit::Vector turned = mRotation * (local - mPosition);
    out = kit::Vector(turned.x + mPosition.x, turned.y + mPosition.y, turned.z + mPosition.z, 1.0f);
}

void EGenericObject::DrawBoxCorners(uint32_t colour) const
{
    kit::Vector corners[8];
    for (int32_t i = 0; i < 8; ++i)
        GetBoxCorner(i, corners[i]);
    // The pairs rely on the numbering of GetBoxCorner: 0 to 3 run round the bottom, 4 to 7 round
    // the top, and the last four edges join the two rings.
    static const int32_t kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    kit::Renderer& renderer = kit::GetRenderer();
    for (const auto& edge : kEdges)
        renderer.DrawSingleLine(corners[edge[0]], corners[edge[1]], colour, 1.0f);
    for (int32_t i = 0; i < 8; ++i)
        renderer.DrawText3D(corners[i], std::to_string(i), colour);
}

namespace
{

// A bridge of a planned chain and the end at which the walk enters it.
struct ChainLink
{
    EBridgeInstallPoint* point = nullptr;
    bool enteredAtFirst = true;
};

// Keeps a bridge from entering the same chain twice, which is also what makes the growth of a
// chain end.
bool InChain(const std::vector<ChainLink>& chain, const EBridgeInstallPoint* point)
{
    return std::any_of(chain.begin(), chain.end(),
                       [point](const ChainLink& link) { return link.point == point; });
}

} // namespace

// True means that the list, if given, now ends with a leg to the target. Equal regions need one
// leg; otherwise installed bridges are chained from the start's region towards the target's.
bool EGenericObject::PlanPath(const kit::Vector& start, const kit::Vector& target,
                              std::vector<Waypoint>* waypoints)
{
    auto appendTarget = [&]
    {
        if (waypoints != nullptr)
        {
            Waypoint leg;
            leg.mKind = 1;
            leg.mPosition = kit::Vector(target.x, target.y, target.z, 1.0f);
            waypoints->push_back(leg);
        }
    };
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
    {
        appendTarget();
        return true;
    }
    const SceneGrid& grid = scene->GetGrid();
    const uint8_t a = grid.GetAreaIdAt(start);
    const EPolygon& bounds = scene->GetEffectiveBounds();
    // A target outside the bounds polygon takes its region from the nearby search instead of the
    // exact look-up.
    const uint8_t d = bounds.GetPointCount() > 0 && !bounds.IsPointInside(target.x, target.y)
                          ? grid.FindAreaIdNear(target)
                          : grid.GetAreaIdAt(target);
    // No bridge is considered when either id is at or above the blocked-water value or both points
    // share a region.
    if (a >= SceneGrid::kAreaBlockedWater || d >= SceneGrid::kAreaBlockedWater || a == d)
    {
        appendTarget();
        return true;
    }

    // the bridge install points in the order of the scene's map
    std::vector<EBridgeInstallPoint*> points;
    if (const EScene::ActorMap* map = scene->GetMapOfKind(kActorBridgeInstallPoint))
        for (const EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
            if (node->mValue != nullptr)
                points.push_back(static_cast<EBridgeInstallPoint*>(node->mValue));

    std::vector<ChainLink> chain;
    EBridgeInstallPoint* direct = nullptr;
    bool directAtFirst = true;
    bool complete = false;
    for (EBridgeInstallPoint* point : points)
    {
        const bool atFirst = point->mAreaIdA == a;
        if (!atFirst && point->mAreaIdB != a)
            continue;
        // A bridge joining both regions is remembered even if it is not installed, as the fallback
        // after the loop. The last such bridge in map order wins.
        if ((atFirst ? point->mAreaIdB : point->mAreaIdA) == d)
        {
            direct = point;
            directAtFirst = atFirst;
        }
        chain.clear();
        chain.push_back({point, atFirst});
        // The search is greedy: it takes the first installed bridge that touches the far region
        // and never steps back. With start 1, target 3 and bridges 1-2 and 2-3, the first link
        // leads to 2, the second to 3, and the chain is complete. A dead end makes the outer loop
        // try another first bridge.
        while (true)
        {
            // The push_back at the end of the pass may reallocate the chain and invalidate this
            // reference, so it is taken afresh each time round.
            const ChainLink& last = chain.back();
            if (!last.point->IsInstalled())
                break;
            const uint8_t far = last.enteredAtFirst ? last.point->mAreaIdB : last.point->mAreaIdA;
            if (far == d)
            {
                complete = true;
                break;
            }
            ChainLink next;
            for (EBridgeInstallPoint* candidate : points)
            {
                if (!candidate->IsInstalled() || InChain(chain, candidate))
                    continue;
                if (candidate->mAreaIdA == far || candidate->mAreaIdB == far)
                {
                    next = {candidate, candidate->mAreaIdA == far};
                    break;
                }
            }
            if (next.point == nullptr)
                break;
            chain.push_back(next);
        }
        if (complete)
            break;
    }
    if (!complete && direct != nullptr)
        chain.assign(1, ChainLink{direct, directAtFirst});

    if (waypoints == nullptr)
        return false;
    // Each bridge adds two legs at the same spot: a walk to the entry side, then a crossing that
    // names the bridge. A complete chain of two gives four legs plus the target.
    for (const ChainLink& link : chain)
    {
        const int32_t kind = link.enteredAtFirst ? EBridgeInstallPoint::kPurposeApproachA
                                                 : EBridgeInstallPoint::kPurposeApproachB;
        const kit::Vector approach = link.point->GetCommandTargetPosition(this, kind, nullptr);
        Waypoint go;
        go.mKind = 1;
        go.mPosition = kit::Vector(approach.x, approach.y, approach.z, 1.0f);
        waypoints->push_back(go);
        Waypoint cross = go;
        cross.mKind = 5;
        cross.mObject = link.point;
        waypoints->push_back(cross);
    }
    // An empty chain means that no bridge touches the start's region, and the target is then
    // approached directly. On false the list may hold bridge legs but no target leg.
    if (complete || chain.empty())
    {
        appendTarget();
        return true;
    }
    return false;
}
