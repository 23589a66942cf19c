/*
 * Derives from one oriented box over a gap what crossing it needs: two landing ends, standing
 * spots for units, a free-area test, two barricade polygons and a ring of ground markers.
 * ComputeEndPoints turns the box into mEndA and mEndB, on which the target positions and the ring
 * are built, so it has to follow a change of the box; EditArea and ReadMapData do this while the
 * point is out of the scene grid. The map record stores the box and derives the ends again,
 * whereas the save record stores the ends too. Barricades are held as plain pointers to objects of
 * the scene.
 */
#include "game/world/EBridgeInstallPoint.h"

#include "game/controller/Game.h"
#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/GroundMarkers.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cmath>

using maprecord::ArchiveComplete;

namespace
{

constexpr float kMarkerHalfSize = 60.0f;
constexpr float kMarkerLift = 50.0f;
constexpr int32_t kMarkerRenderStage = 0x800000;

// A pointer means nothing in a saved game, so an actor is written as its identifier, with -1 for
// none; SerializeFrom starts its two identifiers at the same -1.
int32_t IdOf(const EActor* actor)
{
    return actor != nullptr ? actor->GetId() : -1;
}

} // namespace

EBridgeInstallPoint::~EBridgeInstallPoint()
{
    ReleaseMarkers();
    // a point read from a map stands in the grid also before the scene
    // takes it
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(this, true);
}

// --- records ---

bool EBridgeInstallPoint::SerializeTo(EArchive* archive)
{
    // The order of the writes below is the record's layout and has to match the chain of reads in
    // SerializeFrom.
    if (!EActor::SerializeTo(archive))
        return false;
    if (!mArea.SerializeTo(archive))
        return false;
    const float endA[3] = {mEndA.x, mEndA.y, mEndA.z};
    const float endB[3] = {mEndB.x, mEndB.y, mEndB.z};
    archive->WriteBool(mInstalled);
    archive->WriteVector(endA);
    archive->WriteInt(IdOf(mGapBarricade));
    archive->WriteBool(mInUse);
    archive->WriteFloat(mMarkerRadius);
    archive->WriteVector(endB);
    archive->WriteBool(mBarricadesActive);
    archive->WriteBool(mMarkersShown);
    archive->WriteBool(mMarkersFullRing);
    archive->WriteUChar(mAreaIdA);
    archive->WriteUChar(mAreaIdB);
    archive->WriteInt(IdOf(mApproachBarricade));
    return true;
}

// The point's own fields are read into locals and assigned after the last read has succeeded, so a
// short archive leaves them as they were. The actor's part has by then already been taken by the
// base.
bool EBridgeInstallPoint::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    OrientedBox area;
    if (!area.SerializeFrom(archive))
        return false;
    bool installed = false;
    bool inUse = false;
    bool barricades = false;
    bool shown = false;
    bool fullRing = false;
    float endA[3];
    float endB[3];
    float radius = 0.0f;
    int32_t gapId = -1;
    int32_t approachId = -1;
    uint8_t areaA = 0;
    uint8_t areaB = 0;
    // The chain stops at the first short read. A bool counts as read when the result is above 0,
    // the other types when their whole size has come: 12 bytes for a vector, 4 for an int or a
    // float, 1 for a byte.
    if (archive->ReadBool(&installed) <= 0 || !ArchiveComplete(archive->ReadVector(endA), 12) ||
        !ArchiveComplete(archive->ReadInt(&gapId), 4) || archive->ReadBool(&inUse) <= 0 ||
        !ArchiveComplete(archive->ReadFloat(&radius), 4) || !ArchiveComplete(archive->ReadVector(endB), 12) ||
        archive->ReadBool(&barricades) <= 0 || archive->ReadBool(&shown) <= 0 ||
        archive->ReadBool(&fullRing) <= 0 || !ArchiveComplete(archive->ReadUChar(&areaA), 1) ||
        !ArchiveComplete(archive->ReadUChar(&areaB), 1) || !ArchiveComplete(archive->ReadInt(&approachId), 4))
        return false;
    // The identifiers are looked up at this moment, so the barricades have to be in the scene
    // before the point is read. Without a scene both pointers become null.
    const EScene* scene = EScene::GetInstance();
    mArea = area;
    mInstalled = installed;
    // End A and the marker radius must be in place before SetHighlight runs below, because the
    // ring is sampled around them.
    mEndA = kit::Vector(endA[0], endA[1], endA[2], 1.0f);
    mGapBarricade = scene != nullptr ? scene->GetVirtualObject(gapId) : nullptr;
    mInUse = inUse;
    mMarkerRadius = radius;
    mEndB = kit::Vector(endB[0], endB[1], endB[2], 1.0f);
    mBarricadesActive = barricades;
    mAreaIdA = areaA;
    mAreaIdB = areaB;
    mApproachBarricade = scene != nullptr ? scene->GetVirtualObject(approachId) : nullptr;
    // the ring is built again, not copied
    SetHighlight(shown, fullRing);
    return true;
}

bool EBridgeInstallPoint::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // The ends are left out of the record, since ReadMapData computes them from the box.
    return WriteInt(file, kBridgeInstallPointVersion) && EActor::WriteMapData(file) &&
           mArea.WriteMapData(file) && WriteFloat(file, mMarkerRadius) && WriteByte(file, mAreaIdA) &&
           WriteByte(file, mAreaIdB);
}

bool EBridgeInstallPoint::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    SceneGrid* grid = GetSceneGrid();
    if (grid != nullptr)
        grid->RemoveActor(this, true);
    bool read = false;
    int32_t version = 0;
    if (ReadInt(file, version))
    {
        if (version > kBridgeInstallPointVersion)
        {
            ConsolePrintf("?Invalid EBridgeInstallPoint version");
        }
        else if (EActor::ReadMapData(file))
        {
            OrientedBox area;
            float radius = 200.0f;
            uint8_t areaA = 0;
            uint8_t areaB = 0;
            // The version test stands first in each alternative, so a missing field is not read
            // and keeps its default. A record of version 256 reads just the box, 257 adds the
            // radius, and 258 adds both area bytes.
            read = area.ReadMapData(file) &&
                   (version < kBridgeInstallPointFirstWithMarkerRadius || ReadFloat(file, radius)) &&
                   (version < kBridgeInstallPointFirstWithAreaIds ||
                    (ReadByte(file, areaA) && ReadByte(file, areaB)));
            if (read)
            {
                // The box goes in before ComputeEndPoints, which reads it. The editor's hook comes
                // last and so finds the ends in place, but the point is not yet back in the grid.
                mArea = area;
                mMarkerRadius = radius;
                mAreaIdA = areaA;
                mAreaIdB = areaB;
                ComputeEndPoints();
                if (IsEditorMode() && GetEditorHooks().onMapElementRead)
                    GetEditorHooks().onMapElementRead(this);
            }
        }
    }
    if (grid != nullptr)
        grid->InsertActor(this);
    return read;
}

// --- ends and targets ---

void EBridgeInstallPoint::ComputeEndPoints()
{
    // For an unrotated box centred at (1000, 2000, 0) with a half length of 300, a is (350, 0, 0)
    // and b is (0, 400, 0), which gives end A (1350, 2400, 0) and end B (650, 2400, 0).
    const kit::Matrix3& rotation = mArea.GetRotation();
    const kit::Vector& centre = mArea.GetCenter();
    const kit::Vector a = rotation * kit::Vector(mArea.GetExtents().x + 50.0f, 0.0f, 0.0f);
    const kit::Vector b = rotation * kit::Vector(0.0f, 400.0f, 0.0f);
    mEndA = centre + a + b;
    mEndB = centre - a + b;
    mEndA.w = 1.0f;
    mEndB.w = 1.0f;
}

kit::Vector EBridgeInstallPoint::GetCommandTargetPosition(const EActor* unit, int32_t purpose,
                                                          kit::Vector* directionOut) const
{
    const kit::Matrix3& rotation = mArea.GetRotation();
    if (directionOut != nullptr)
    {
        *directionOut = rotation * kit::Vector(1.0f, 0.0f, 0.0f);
        directionOut->w = 1.0f;
    }
    // The qualified call goes straight to the base. An unqualified one would reach the override
    // below, which calls this overload again, and would never end.
    if (purpose != kPurposeEndA && purpose != kPurposeApproachA && purpose != kPurposeApproachB)
        return EActor::GetCommandTargetPosition(unit, purpose, kit::Vector());
    // The spot is moved outwards by 1.05 times the unit's radius, a little more than the unit
    // needs. Without a unit the shift is 200 in the editor and 0 in the game.
    float s = 0.0f;
    if (unit != nullptr)
        s = unit->GetRadius2D() * 1.05f;
    else if (IsEditorMode())
        s = 200.0f;
    const kit::Vector k = rotation * kit::Vector(s, 0.0f, 0.0f);
    // This takes back the 400 units that ComputeEndPoints added along y, so the approach spots lie
    // level with the box's centre. With the box centred at (1000, 2000, 0), half length 300 and a
    // unit radius of 100, purpose 23 gives (1455, 2400, 0), 35 gives (1455, 2000, 0) and 32 gives
    // (545, 2000, 0).
    const kit::Vector d = rotation * kit::Vector(0.0f, -400.0f, 0.0f);
    kit::Vector result = purpose == kPurposeEndA        ? mEndA + k
                         : purpose == kPurposeApproachA ? mEndA + k + d
                                                        : mEndB - k + d;
    result.w = 1.0f;
    return result;
}

kit::Vector EBridgeInstallPoint::GetCommandTargetPosition(const EActor* other, int32_t mode,
                                                          const kit::Vector& hint) const
{
    (void)hint;
    // The null pointer selects the overload above, so this does not call itself.
    return GetCommandTargetPosition(other, mode, nullptr);
}

// --- the free area and the barricades ---

bool EBridgeInstallPoint::IsAreaFree() const
{
    // With no route finder there is nothing to test against, and the area counts as free.
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        return true;
    const kit::Vector& e = mArea.GetExtents();
    const kit::Matrix3& rotation = mArea.GetRotation();
    // Moving the centre by 325 and adding 325 to the half size stretches the box on the +y side
    // alone. With e.y = 100 the half size is 455 around 325, so it reaches from -130 to 780, which
    // is 130 + 650. In height it spans from -3 to +1 times e.z.
    const kit::Vector halfExtents(e.x, 1.3f * e.y + 325.0f, 2.0f * e.z);
    kit::Vector centre = mArea.GetCenter() + rotation * kit::Vector(0.0f, 325.0f, -e.z);
    centre.w = 1.0f;
    return !router->TestBox(halfExtents, centre, rotation, kAreaTestMovementClass, kAreaTestFlags);
}

void EBridgeInstallPoint::SetBarricades(bool on)
{
    // The flag records what was asked for and is set even when PlaceBarricades returns without
    // placing anything.
    mBarricadesActive = on;
    if (on)
    {
        PlaceBarricades();
        return;
    }
    if (mApproachBarricade != nullptr)
    {
        if (EScene* scene = EScene::GetInstance())
            scene->RemoveActor(mApproachBarricade);
        mApproachBarricade = nullptr;
    }
}

void EBridgeInstallPoint::PlaceBarricades()
{
    EScene* scene = EScene::GetInstance();
    if (QOR::Game::GetInstance() == nullptr || mInstalled || scene == nullptr)
        return;
    const kit::Vector& e = mArea.GetExtents();
    const kit::Matrix3& rotation = mArea.GetRotation();
    kit::Vector c = mArea.GetCenter();
    // The corners lie at the box's bottom face, lowered by another 256 units.
    c.z -= 256.0f;
    auto corner = [&](float x, float y) { return c + rotation * kit::Vector(x, y, -e.z); };
    const kit::Vector p1 = corner(-e.x, -1.3f * e.y);
    const kit::Vector p2 = corner(e.x, -1.3f * e.y);
    const kit::Vector p3 = corner(e.x, 1.3f * e.y);
    const kit::Vector p4 = corner(-e.x, 1.3f * e.y);
    const kit::Vector k = rotation * kit::Vector(0.0f, 650.0f, 0.0f);

    // The second outline starts from p3 and p4, the gap's +y edge, so the two barricades share
    // that edge and leave no slit between them. It covers the same 650-unit approach that
    // IsAreaFree tests.
    const kit::Vector outlines[2][4] = {{p1, p2, p3, p4}, {p3, p4, p4 + k, p3 + k}};
    EVirtualObject** slots[2] = {&mGapBarricade, &mApproachBarricade};
    for (int32_t i = 0; i < 2; ++i)
    {
        EPolygon outline;
        outline.SetRecordUndo(false);
        for (const kit::Vector& point : outlines[i])
            outline.AddPoint(point.x, point.y, point.z, false);
        auto* barricade = new EVirtualObject();
        barricade->SetOutline(outline);
        barricade->SetTerrainType(BLString("Barricade"));
        // an automatic identifier is always free: the scene takes it
        scene->AddActor(barricade, false);
        barricade->UpdateRouter();
        *slots[i] = barricade;
    }
}

void EBridgeInstallPoint::MarkInstalled()
{
    // From here on PlaceBarricades does nothing. Dropping the pointer also means that a later save
    // writes -1 for the gap barricade.
    mInstalled = true;
    mGapBarricade = nullptr;
}

// --- the marker ring ---

void EBridgeInstallPoint::ReleaseMarkers()
{
    mMarkerObject.reset();
    mMarkerMesh.reset();
}

void EBridgeInstallPoint::SetHighlight(bool show, bool fullRing)
{
    // Besides saving work, this keeps an existing ring when the same request comes again. A change
    // of either flag releases the old ring and, if shown, builds a new one.
    if (show == mMarkersShown && fullRing == mMarkersFullRing)
        return;
    mMarkersShown = show;
    mMarkersFullRing = fullRing;
    ReleaseMarkers();
    if (!show)
        return;

    const std::vector<kit::Vector> ring = groundmarkers::SampleCircle(mEndA.x, mEndA.y, mMarkerRadius);

    SceneGrid* grid = GetSceneGrid();
    // Samples start as wet, so with fullRing the whole circle goes on to CollectRingPoints.
    std::vector<bool> wet(ring.size(), true);
    if (!fullRing)
    {
        // Without a grid no water can be found, and each sample counts as dry.
        for (size_t i = 0; i < ring.size(); ++i)
            wet[i] = grid != nullptr && grid->IsInWater(ring[i].x, ring[i].y, 0.0f, true);
    }
    // the wet part of the ring is closed along the shore
    const std::vector<kit::Vector> markers = groundmarkers::CollectRingPoints(ring, wet);
    if (markers.empty())
        return;
    groundmarkers::MarkerMesh built =
        groundmarkers::BuildSquares(markers, kMarkerHalfSize, kMarkerLift, grid, kMarkerRenderStage);
    mMarkerMesh = std::move(built.mesh);
    mMarkerObject = std::move(built.object);
}

// --- the editor's operations ---

template <typename Change>
void EBridgeInstallPoint::EditArea(Change change)
{
    // The point leaves the grid while it still has the box it was entered with, and the ends are
    // derived before it returns, so the grid does not meet a half-changed point.
    SceneGrid* grid = GetSceneGrid();
    if (grid != nullptr)
        grid->RemoveActor(this, true);
    change();
    ComputeEndPoints();
    if (grid != nullptr)
        grid->InsertActor(this);
}

void EBridgeInstallPoint::SetArea(const OrientedBox& area)
{
    EditArea([&] { mArea = area; });
}

void EBridgeInstallPoint::SetArea(const kit::Vector& halfExtents, const kit::Vector& centre,
                                  const kit::Matrix3& rotation)
{
    SetArea(OrientedBox(halfExtents, centre, rotation));
}

void EBridgeInstallPoint::Move(const kit::Vector& offset)
{
    // The offset is rebuilt from x, y and z so that its own w does not reach the centre.
    EditArea([&] { mArea.SetCenter(mArea.GetCenter() + kit::Vector(offset.x, offset.y, offset.z)); });
}

void EBridgeInstallPoint::ChangeLength(float delta)
{
    EditArea(
        [&]
        {
            kit::Vector extents = mArea.GetExtents();
            // The delta applies to the half length: 10 makes the box 20 longer. A half length of
            // 30 with a delta of -50 stops at 1 instead of turning negative.
            extents.x = std::fmax(extents.x + delta, 1.0f);
            mArea.SetExtents(extents);
        });
}

void EBridgeInstallPoint::Rotate(float degrees)
{
    EditArea(
        [&]
        {
            kit::Matrix3 turn;
            MakeRotationZDegrees(degrees, turn);
            // The turn is multiplied from the left, so it acts about the world's vertical axis
            // even when the box is tilted. The centre stays and the ends swing around it.
            mArea.SetRotation(turn * mArea.GetRotation());
        });
}
