// Placement: setting an object down on the ground by its placement mode,
// for its own transform (UpdatePlacement) and for a candidate transform
// (ComputePlacementAt).

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Ground slopes whose normal z is at most this are too steep to tilt onto.
constexpr float kTiltNormalZ = 0.71f;
// Each placement turns the object this share of the way to the slope.
constexpr float kTiltShare = 0.9f;
constexpr float kMinTiltAngle = 0.001f;
// Mode 4 samples the terrain at this spacing under the resting face.
constexpr float kGridSpacing = 64.0f;
// Samples per face edge in mode 4: 64 x 1024 units cover the whole world.
constexpr int32_t kMaxGridSamples = 1024;
// A local box whose min.x lies above this is empty.
constexpr float kEmptyBoxLimit = 3.0e38f;

// Box corners as (x, y, z) picks of min (0) or max (1).
constexpr int32_t kCornerPicks[8][3] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                                        {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
// The faces by their corners f0 .. f3: top, bottom, x min, x max, y max,
// y min. Each normal (c[f1] - c[f0]) x (c[f2] - c[f0]) points out of the box.
constexpr int32_t kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {4, 0, 3, 5},
                                  {7, 6, 2, 1}, {5, 3, 2, 6}, {4, 7, 1, 0}};
constexpr int32_t kBottomFace = 1;

float TerrainHeight(float x, float y)
{
    SceneGrid* grid = GetSceneGrid();
    return grid != nullptr ? grid->GetTerrainHeight(x, y) : SceneGrid::kOutsideHeight;
}

float GroundHeight(const kit::Vector& point)
{
    SceneGrid* grid = GetSceneGrid();
    return grid != nullptr ? grid->GetGroundHeight(point) : SceneGrid::kOutsideHeight;
}

kit::Vector TerrainNormal(float x, float y)
{
    SceneGrid* grid = GetSceneGrid();
    return grid != nullptr ? grid->GetCornerRecord(x, y).normal : kit::Vector(0.0f, 0.0f, 1.0f);
}

// The entity's box in its own space, scaled as drawn; empty without a model.
kit::BoundingBox LocalBox(const kit::Entity* entity)
{
    kit::BoundingBox box;
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model == nullptr || !model->GetCollisionBoundingBox().IsValid())
        return box;
    const kit::BoundingBox& local = model->GetCollisionBoundingBox();
    const kit::Vector& scale = entity->GetScaling();
    box.Inflate(kit::Vector(local.min.x * scale.x, local.min.y * scale.y, local.min.z * scale.z));
    box.Inflate(kit::Vector(local.max.x * scale.x, local.max.y * scale.y, local.max.z * scale.z));
    return box;
}

bool IsEmptyBox(const kit::BoundingBox& box)
{
    return !(box.min.x <= kEmptyBoxLimit);
}

void WorldCorners(const kit::BoundingBox& box, const kit::Matrix3& rotation, const kit::Vector& position,
                  kit::Vector corners[8])
{
    for (int32_t k = 0; k < 8; ++k)
    {
        const kit::Vector local(kCornerPicks[k][0] != 0 ? box.max.x : box.min.x,
                                kCornerPicks[k][1] != 0 ? box.max.y : box.min.y,
                                kCornerPicks[k][2] != 0 ? box.max.z : box.min.z);
        corners[k] = rotation * local + position;
    }
}

// Corner k (0 to 3) of the face, as WorldCorners gives it.
kit::Vector FaceCorner(const kit::BoundingBox& box, const kit::Matrix3& rotation, const kit::Vector& position,
                       int32_t face, int32_t k)
{
    const int32_t* pick = kCornerPicks[kFaces[face][k]];
    const kit::Vector local(pick[0] != 0 ? box.max.x : box.min.x, pick[1] != 0 ? box.max.y : box.min.y,
                            pick[2] != 0 ? box.max.z : box.min.z);
    return rotation * local + position;
}

kit::Vector FaceNormal(const kit::Vector corners[8], int32_t face)
{
    const kit::Vector& c0 = corners[kFaces[face][0]];
    return (corners[kFaces[face][1]] - c0).Cross(corners[kFaces[face][2]] - c0).Normalized();
}

// The face the object rests on: the one pointing down the most, the bottom
// when none points down. d points from it up into the object. The corners
// are the box's under the rotation: when its first two rows have no z part
// (an object turned about the vertical axis only), corners above one
// another share x and y exactly, so every side face's normal has z 0 (or
// NaN) and never points down: only the top and the bottom are measured.
int32_t RestingFace(const kit::Vector corners[8], const kit::Matrix3& rotation, kit::Vector& d)
{
    const int32_t measured = rotation(0, 2) == 0.0f && rotation(1, 2) == 0.0f ? 2 : 6;
    int32_t resting = -1;
    float lowest = 0.0f;
    kit::Vector normal(0.0f, 0.0f, -1.0f);
    for (int32_t face = 0; face < measured; ++face)
    {
        const kit::Vector n = FaceNormal(corners, face);
        if (n.z < 0.0f && (resting < 0 || n.z < lowest))
        {
            resting = face;
            lowest = n.z;
            normal = n;
        }
    }
    if (resting < 0)
    {
        resting = kBottomFace;
        normal = FaceNormal(corners, kBottomFace);
    }
    d = -normal;
    return resting;
}

// The height from the origin to the resting face, along d.
float FaceOffset(int32_t face, const kit::Vector& d, const kit::BoundingBox& box)
{
    switch (face)
    {
    case 0:
        return d.z * box.max.z;
    case 2:
        return -d.z * box.min.x;
    case 3:
        return d.z * box.max.x;
    case 4:
        return d.z * box.max.y;
    case 5:
        return -d.z * box.min.y;
    default:
        return 0.0f;
    }
}

// Turns the rotation 90 % of the way from d to the ground normal n. Lying on
// its side (faces 2 and 3) the object takes all three angles of the turned
// rotation; on the other faces it keeps its heading and takes the turned
// rotation's pitch and roll. The frame is built from the heading of the
// facing axis and the turned rotation's vertical row (the sines and cosines
// of its pitch and roll) as the angles' matrix has them; where an angle is
// not unique (a pitch of 90 degrees, before or after the turn), and on the
// side faces, the angles are taken and turned back into a matrix, which
// gives such a rotation its one reading.
kit::Matrix3 Tilt(const kit::Matrix3& rotation, const kit::Vector& d, const kit::Vector& n, int32_t face,
                  bool normaliseLocalAxis)
{
    kit::Vector axis = rotation.TransformInverse(d.Cross(n).Normalized());
    if (normaliseLocalAxis)
        axis = axis.Normalized();
    const float angle = std::acos(std::clamp(d.Dot(n), -1.0f, 1.0f)) * kTiltShare;
    if (!(std::fabs(angle) > kMinTiltAngle))
        return rotation;
    const kit::Matrix3 turn = kit::Matrix3::FromAxisAngle(axis, angle);
    const float* r = rotation.m;
    const float* t = turn.m;
    // the turned rotation's vertical row: (-sin p, cos p sin r, cos p cos r)
    const float z0 = r[6] * t[0] + r[7] * t[3] + r[8] * t[6];
    const float z1 = r[6] * t[1] + r[7] * t[4] + r[8] * t[7];
    const float z2 = r[6] * t[2] + r[7] * t[5] + r[8] * t[8];
    const float sp = std::clamp(-z0, -1.0f, 1.0f);
    // the facing axis's heading: (cos y, sin y) times cos p of the rotation
    const float hx = r[0];
    const float hy = r[3];
    const float heading = std::sqrt(hx * hx + hy * hy);
    const float roll = std::sqrt(z1 * z1 + z2 * z2);
    constexpr float kGimbal = 0.99999f;
    if (face == 2 || face == 3 || std::fabs(sp) > kGimbal ||
        std::fabs(std::clamp(-r[6], -1.0f, 1.0f)) > kGimbal || !(heading > 0.0f) || !(roll > 0.0f))
    {
        const kit::Matrix3 tilted = rotation * turn;
        const kit::Vector oldAngles = kit::MatrixToEuler(rotation);
        const kit::Vector newAngles = kit::MatrixToEuler(tilted);
        if (face == 2 || face == 3)
            return kit::EulerToMatrix(newAngles);
        return kit::EulerToMatrix(oldAngles.x, newAngles.y, newAngles.z);
    }
    const float cy = hx / heading;
    const float sy = hy / heading;
    const float cp = std::sqrt(std::max(0.0f, 1.0f - sp * sp));
    const float sr = z1 / roll;
    const float cr = z2 / roll;
    return kit::EulerToMatrix(cy, sy, cp, sp, cr, sr);
}

void DrawGroundQuad(const kit::Vector ground[4])
{
    const auto& draw = GetWorldHooks().drawLine3D;
    if (!draw)
        return;
    for (int32_t k = 0; k < 4; ++k)
        draw(ground[k], ground[(k + 1) % 4], 255, 255, 255, 255, 1.0f);
}

} // namespace

void EGenericObject::SetPlacement(int32_t mode)
{
    const kit::Vector p = IsHidden() ? mPlacedPosition : mPosition;
    if (mPlacement == kPlacementFree && mode != kPlacementFree)
        mHeightOffset -= GroundHeight(p);
    else if (mPlacement != kPlacementFree && mode == kPlacementFree)
        mHeightOffset = p.z;
    mPlacement = mode;
    UpdatePlacement();
    if (mode == kPlacementPhysics)
        EnablePhysics();
    else if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(this);
}

void EGenericObject::UpdatePlacement()
{
    if (!mPlacementDirty || IsHidden())
        return;
    if (mEntity == nullptr)
    {
        mPlacementDirty = false;
        return;
    }
    // an empty actor box keeps the placement pending until the box is valid
    if (mBoxMin.x == mBoxMax.x && mBoxMin.y == mBoxMax.y && mBoxMin.z == mBoxMax.z)
        return;
    // the object's own transform is placed in place: mode 5 places it again
    // through this operation in the middle of its step
    ApplyPlacement(mPlacement, mPosition, mRotation, false);
    CommitTransform();
}

void EGenericObject::ComputePlacementAt(kit::Vector& position, kit::Matrix3& rotation)
{
    if (mPlacement == kPlacementFree || mPlacement == kPlacementPhysics ||
        mPlacement == kPlacementFaceOnGround)
        return;
    if (mBoxMin.x == mBoxMax.x && mBoxMin.y == mBoxMax.y && mBoxMin.z == mBoxMax.z)
        return;
    ApplyPlacement(mPlacement, position, rotation, true);
}

float EGenericObject::BoundCandidateTilt(const kit::Vector& position, float heading,
                                         TiltBoundCache* cache) const
{
    return BoundCandidateTilt(position, std::cos(heading), std::sin(heading), cache);
}

float EGenericObject::BoundCandidateTilt(const kit::Vector& position, float c, float s,
                                         TiltBoundCache* cache) const
{
    switch (mPlacement)
    {
    case kPlacementFree:
    case kPlacementTerrain:
    case kPlacementLowestCorner:
    case kPlacementPhysics:
    case kPlacementFaceOnGround:
        return 0.0f;
    case kPlacementFaceOnTerrain:
    case kPlacementFaceOnTerrainGrid:
        break;
    default:
        return -1.0f;
    }
    if (mBoxMin.x == mBoxMax.x && mBoxMin.y == mBoxMax.y && mBoxMin.z == mBoxMax.z)
        return 0.0f;
    if (cache != nullptr && !cache->boxKnown)
    {
        cache->box = LocalBox(mEntity);
        cache->boxKnown = true;
    }
    const kit::BoundingBox box = cache != nullptr ? cache->box : LocalBox(mEntity);
    if (IsEmptyBox(box))
        return 0.0f;
    // Upright, the object rests on its bottom face, a rectangle along the
    // heading; its x-y box, one unit wider for the rounding of its corners.
    const float ac = std::fabs(c);
    const float as = std::fabs(s);
    const float midX = (box.min.x + box.max.x) * 0.5f;
    const float midY = (box.min.y + box.max.y) * 0.5f;
    const float halfX = (box.max.x - box.min.x) * 0.5f;
    const float halfY = (box.max.y - box.min.y) * 0.5f;
    const float centreX = position.x + c * midX - s * midY;
    const float centreY = position.y + s * midX + c * midY;
    const float reachX = ac * halfX + as * halfY + 1.0f;
    const float reachY = as * halfX + ac * halfY + 1.0f;
    const float minX = centreX - reachX;
    const float minY = centreY - reachY;
    const float maxX = centreX + reachX;
    const float maxY = centreY + reachY;
    const bool normals = mPlacement == kPlacementFaceOnTerrainGrid;
    SceneGrid::SlopeBound slope;
    if (cache != nullptr && cache->valid && minX >= cache->minX && minY >= cache->minY &&
        maxX <= cache->maxX && maxY <= cache->maxY)
    {
        slope.alongX = cache->alongX;
        slope.alongY = cache->alongY;
        slope.normalTan = cache->normalTan;
    }
    else
    {
        SceneGrid* grid = GetSceneGrid();
        if (grid == nullptr)
            return -1.0f;
        // a cache takes a cell more on every side, for the candidates
        // that follow along a path
        constexpr float kCacheMargin = static_cast<float>(SceneGrid::kCellSize);
        if (cache != nullptr && grid->GetSlopeBound(minX - kCacheMargin, minY - kCacheMargin,
                                                    maxX + kCacheMargin, maxY + kCacheMargin, normals, slope))
        {
            cache->valid = true;
            cache->minX = minX - kCacheMargin;
            cache->minY = minY - kCacheMargin;
            cache->maxX = maxX + kCacheMargin;
            cache->maxY = maxY + kCacheMargin;
            cache->alongX = slope.alongX;
            cache->alongY = slope.alongY;
            cache->normalTan = slope.normalTan;
        }
        else if (!grid->GetSlopeBound(minX, minY, maxX, maxY, normals, slope))
        {
            return -1.0f;
        }
    }
    float tangent = 0.0f;
    if (normals)
    {
        // the normalised sum of corner normals, each within the cone
        tangent = slope.normalTan;
    }
    else
    {
        // The face's two triangles share its area; the ground's normal is
        // the mean of their planes' gradients. A triangle's legs run along
        // the heading and across it, and the height changes along a leg by
        // at most |c| gx + |s| gy (or |s| gx + |c| gy) a unit.
        const float gx = slope.alongX;
        const float gy = slope.alongY;
        tangent = std::sqrt(gx * gx + gy * gy + 4.0f * ac * as * gx * gy);
    }
    if (!(tangent < 1.0e6f))
        return -1.0f;
    return tangent * 1.01f + 1.0e-3f;
}

bool EGenericObject::ApplyPlacement(int32_t mode, kit::Vector& position, kit::Matrix3& rotation,
                                    bool candidate)
{
    const bool rotating = mEditorRotating && !candidate;
    switch (mode)
    {
    case kPlacementFree:
        position.z = mHeightOffset;
        return true;
    case kPlacementTerrain:
    {
        position.z = mHeightOffset + TerrainHeight(position.x, position.y);
        kit::Vector forward(rotation(0, 0), rotation(1, 0), 0.0f);
        if (forward.Normalize() < 1e-6f)
        {
            // facing straight up or down: the heading is the yaw
            const float yaw = kit::MatrixToEuler(rotation).x * kit::kDegToRad;
            forward = kit::Vector(std::cos(yaw), std::sin(yaw), 0.0f);
        }
        rotation = kit::Matrix3::FromColumns(forward, kit::Vector(-forward.y, forward.x, 0.0f),
                                             kit::Vector(0.0f, 0.0f, 1.0f));
        return true;
    }
    case kPlacementLowestCorner:
    {
        const kit::BoundingBox box = LocalBox(mEntity);
        if (IsEmptyBox(box))
            return false;
        float lowest = 20000.0f;
        for (int32_t k = 0; k < 8; ++k)
        {
            const kit::Vector local((k & 1) != 0 ? box.min.x : box.max.x,
                                    (k & 2) != 0 ? box.min.y : box.max.y,
                                    (k & 4) != 0 ? box.min.z : box.max.z);
            const kit::Vector corner = rotation * local + position;
            lowest = std::min(lowest, corner.z - GroundHeight(corner));
        }
        position.z = (position.z - lowest) + mHeightOffset;
        return true;
    }
    case kPlacementFaceOnTerrain:
    case kPlacementFaceOnGround:
        if (rotating)
            return false;
        PlaceOnFace(mode, position, rotation, candidate);
        return true;
    case kPlacementFaceOnTerrainGrid:
        if (rotating)
            return false;
        PlaceOnTerrainGrid(position, rotation);
        return true;
    case kPlacementPhysics:
        if (!candidate)
            PlacePhysicsInEditor();
        return true;
    case kPlacementCustom:
        if (rotating)
            return false;
        if (!candidate && IsEditorMode())
            position.z = mHeightOffset;
        PlaceCustom(position, rotation);
        return true;
    default:
        return false;
    }
}

void EGenericObject::PlaceOnFace(int32_t mode, kit::Vector& position, kit::Matrix3& rotation, bool candidate)
{
    const kit::BoundingBox box = LocalBox(mEntity);
    if (IsEmptyBox(box))
        return;
    // (the grid looked up once for the eight heights)
    SceneGrid* const grid = GetSceneGrid();
    const auto groundUnder = [mode, grid](const kit::Vector& corner)
    {
        if (grid == nullptr)
            return SceneGrid::kOutsideHeight;
        return mode == kPlacementFaceOnTerrain ? grid->GetTerrainHeight(corner.x, corner.y)
                                               : grid->GetGroundHeight(corner);
    };

    kit::Vector ground[4];
    kit::Vector d;
    int32_t face = kBottomFace;
    const float* r = rotation.m;
    if (r[2] == 0.0f && r[5] == 0.0f && r[6] == 0.0f && r[7] == 0.0f && r[8] == 1.0f &&
        (box.max.x - box.min.x) * (box.max.y - box.min.y) >= 1.0f)
    {
        // Upright (turned about the vertical only): it rests on its bottom,
        // whose corners share the height, and d is the vertical. The corners
        // come out as the whole box's would.
        d = kit::Vector(0.0f, 0.0f, 1.0f);
        const float z = box.min.z + position.z;
        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t* pick = kCornerPicks[kFaces[kBottomFace][k]];
            const float x = pick[0] != 0 ? box.max.x : box.min.x;
            const float y = pick[1] != 0 ? box.max.y : box.min.y;
            ground[k] = kit::Vector(r[0] * x + r[1] * y + position.x, r[3] * x + r[4] * y + position.y, z);
        }
    }
    else
    {
        kit::Vector corners[8];
        WorldCorners(box, rotation, position, corners);
        face = RestingFace(corners, rotation, d);
        for (int32_t k = 0; k < 4; ++k)
            ground[k] = corners[kFaces[face][k]];
    }
    for (kit::Vector& corner : ground)
        corner.z = groundUnder(corner);
    if (!candidate && s_debug.GetBool())
        DrawGroundQuad(ground);
    const kit::Vector normal = ((ground[2] - ground[0]).Cross(ground[1] - ground[0]) +
                                (ground[3] - ground[0]).Cross(ground[2] - ground[0]))
                                   .Normalized();
    const bool tilts = normal.z > kTiltNormalZ;
    kit::Matrix3 turned = rotation;
    if (tilts)
        turned = Tilt(rotation, d, normal, face, false);
    // Unturned, the face's corners are those measured above, and so are the
    // heights under them.
    const bool turnedAtAll = std::memcmp(turned.m, rotation.m, sizeof rotation.m) != 0;
    rotation = turned;
    float sum = 0.0f;
    float highest = 0.0f;
    for (int32_t k = 0; k < 4; ++k)
    {
        const float h = turnedAtAll ? groundUnder(FaceCorner(box, rotation, position, face, k)) : ground[k].z;
        sum += h;
        highest = k == 0 ? h : std::max(highest, h);
    }
    // too steep to rest flat: lean towards the highest corner
    position.z = tilts ? mHeightOffset + sum / 4.0f : mHeightOffset + (sum + 4.0f * highest) / 8.0f;
    position.z += FaceOffset(face, d, box);
}

void EGenericObject::PlaceOnTerrainGrid(kit::Vector& position, kit::Matrix3& rotation)
{
    const kit::BoundingBox box = LocalBox(mEntity);
    if (IsEmptyBox(box))
        return;
    kit::Vector corners[8];
    WorldCorners(box, rotation, position, corners);
    kit::Vector d;
    const int32_t face = RestingFace(corners, rotation, d);

    const kit::Vector& origin = corners[kFaces[face][0]];
    const kit::Vector e1 = corners[kFaces[face][1]] - origin;
    const kit::Vector e2 = corners[kFaces[face][3]] - origin;
    const float l1 = e1.Length();
    const float l2 = e2.Length();
    const auto samples = [](float length)
    { return static_cast<int32_t>(std::min(std::floor(length / kGridSpacing), kMaxGridSamples - 1.0f)) + 1; };
    const int32_t p = samples(l1);
    const int32_t q = samples(l2);
    // a box flat in one direction samples one row along it
    const kit::Vector u1 = l1 > 0.0f ? e1 / l1 : kit::Vector(0.0f, 0.0f, 0.0f);
    const kit::Vector u2 = l2 > 0.0f ? e2 / l2 : kit::Vector(0.0f, 0.0f, 0.0f);

    float highest = -32000.0f;
    kit::Vector normalSum(0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < p; ++i)
    {
        for (int32_t j = 0; j < q; ++j)
        {
            const kit::Vector s = origin + u1 * (kGridSpacing * static_cast<float>(i)) +
                                  u2 * (kGridSpacing * static_cast<float>(j));
            highest = std::max(highest, TerrainHeight(s.x, s.y));
            normalSum += TerrainNormal(s.x, s.y);
        }
    }
    const kit::Vector normal = normalSum.Normalized();
    if (normal.z > kTiltNormalZ)
        rotation = Tilt(rotation, d, normal, face, true);
    position.z = highest + FaceOffset(face, d, box);
}

void EGenericObject::PlacePhysicsInEditor()
{
    // in a game the simulation places the object
    if (QOR::Game::GetInstance() != nullptr || !mPhysicsDriven)
        return;
    const EditorHooks& hooks = GetEditorHooks();
    if (mEditorLift == 0.0f && hooks.currentObject && hooks.currentObject() == this)
    {
        // the object being edited is first set onto the terrain
        const bool liftApplied = mEditorLiftApplied;
        mPlacement = kPlacementFaceOnTerrain;
        UpdatePlacement();
        mPlacement = kPlacementPhysics;
        mEditorLiftApplied = liftApplied;
    }
    if (!mEditorLiftApplied)
    {
        mEditorLift = 0.0f;
    }
    else
    {
        // each change of the height offset lifts the object once
        mPosition.z += mHeightOffset;
        mEditorLift += mHeightOffset;
    }
    mHeightOffset = 0.0f;
    mEditorLiftApplied = true;
}
