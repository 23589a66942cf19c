/*
 * Keeps a marker's position, direction and radius in step with its editor sphere and its entry in
 * the scene grid. The setters record an undo step first, then change the value, and those that
 * alter the position end in Refresh, which rebuilds both. Reading a map or an archive writes the
 * fields directly and so records no undo. An undo step holds a second, hidden point as its
 * snapshot and swaps values with the real one through CopyFrom, which bypasses the setters and
 * therefore never records a step of its own.
 */
#include "game/map/EStartEntryPoint.h"

#include "game/router/RouterGeometry.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/GroundMarkers.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/DebugLines.h"

#include <array>

namespace
{

// SetPosition probes the ground from this far above the given point.
constexpr float kSnapLift = 150.0f;
// The editor sphere's colour.
constexpr std::array<uint8_t, 4> kSphereColour = {100, 255, 100, 64};

} // namespace

EStartEntryPoint::EStartEntryPoint() : EActor(kActorStartEntryPoint) {}

// Unlike the default constructor, this one calls Refresh, so with a scene grid present the point
// is registered before the constructor returns.
EStartEntryPoint::EStartEntryPoint(const kit::Vector& position, float radius) : EActor(kActorStartEntryPoint)
{
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mRadius = radius;
    Refresh();
}

// Refresh hands the grid a plain pointer to this object, so the point has to leave the grid before
// its memory goes.
EStartEntryPoint::~EStartEntryPoint()
{
    ReleaseSphere();
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(this, true);
}

float EStartEntryPoint::GetHeading() const
{
    return HeadingFromVector(mDirection);
}

// --- setters ---

void EStartEntryPoint::RecordUndo(const char* name)
{
    // Must run before the setter changes anything, because the step's constructor copies the
    // point's current values as the state to return to.
    if (IsEditorMode() && IsEditorRecordingUndo())
        RecordEditorUndo(new EStartEntryPointUndoStep(this, name));
}

// Stores the vector as given, without normalising it. No Refresh follows, since the sphere and the
// bounding box depend on position and radius alone.
void EStartEntryPoint::SetDirection(const kit::Vector& direction)
{
    RecordUndo("Direction");
    mDirection = direction;
}

void EStartEntryPoint::SetPosition(const kit::Vector& position)
{
    RecordUndo("Position");
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    // Snapping comes before Refresh so that the sphere and the bounding box are built at the final
    // height.
    SnapToGround(mPosition, kSnapLift);
    Refresh();
}

void EStartEntryPoint::Move(float dx, float dy, float dz)
{
    RecordUndo("Move");
    mPosition.x += dx;
    mPosition.y += dy;
    mPosition.z += dz;
    Refresh();
}

void EStartEntryPoint::MoveToFloor()
{
    RecordUndo("MoveToFloor");
    // Rests the sphere on the ground: with the ground at 12 and a radius of 100 the centre goes to
    // 112, where MoveCenterToFloor would put it at 12.
    mPosition.z = GetGroundHeightAt(mPosition) + mRadius;
    Refresh();
}

void EStartEntryPoint::MoveCenterToFloor()
{
    RecordUndo("MoveCenterToFloor");
    mPosition.z = GetGroundHeightAt(mPosition);
    Refresh();
}

// --- editor display ---

void EStartEntryPoint::ReleaseSphere()
{
    // Drops only this point's shares; whoever copied a pointer from GetSphereObject or
    // GetSphereMesh keeps that object alive.
    mSphereObject.reset();
    mSphereMesh.reset();
}

void EStartEntryPoint::SetShowInEditor(bool show)
{
    // With a call on every frame, this return keeps an unchanged flag from rebuilding the sphere
    // and the grid entry each time.
    if (show == mShowInEditor)
        return;
    mShowInEditor = show;
    if (show)
        Refresh();
    else
        ReleaseSphere();
}

void EStartEntryPoint::Refresh()
{
    // Only the sphere depends on the editor. The grid registration below also runs in a game and
    // for a hidden point.
    if (mShowInEditor && IsEditorMode())
    {
        groundmarkers::ShowEditorSphere(mSphereMesh, mSphereObject, mPosition, mRadius, kSphereColour);
    }

    // The order matters: the point leaves the grid while its old bounding box still stands, and
    // goes back in once the new box is complete, so it is never registered with a half-built one.
    SceneGrid* grid = GetSceneGrid();
    if (grid != nullptr)
        grid->RemoveActor(this, true);
    ResetBoundingBox();
    ExtendBoundingBox(mPosition);
    // A cube around the centre: position (500, 200, 0) with radius 100 gives (400, 100, -100) to
    // (600, 300, 100).
    ExtendBoundingBox(kit::Vector(mPosition.x - mRadius, mPosition.y - mRadius, mPosition.z - mRadius),
                      kit::Vector(mPosition.x + mRadius, mPosition.y + mRadius, mPosition.z + mRadius));
    if (grid != nullptr)
        grid->InsertActor(this);
}

void EStartEntryPoint::DrawDebug(bool selected) const
{
    // Raised by 2 so that the cross and the arrow do not lie in the ground surface.
    const kit::Vector ground(mPosition.x, mPosition.y, GetGroundHeightAt(mPosition) + 2.0f);
    if (selected)
    {
        DrawCross3D(ground, 30.0f, 255, 255, 0);
        groundmarkers::DrawEditorArrow(ground, mDirection, mRadius + 20.0f, 255, 255, 0, 255, 2.0f);
        DrawGroundCircle(mPosition, mRadius, 20, 64, 64, 0, 2.0f);
    }
    else
    {
        groundmarkers::DrawEditorArrow(ground, mDirection, mRadius + 20.0f, 128, 128, 0, 128, 2.0f);
        DrawGroundCircle(mPosition, mRadius, 20, 128, 128, 0, 2.0f);
    }
}

void EStartEntryPoint::DrawEditor(bool selected) const
{
    DrawDebug(selected);
    if (selected)
        DrawCross3D(mPosition, 30.0f, 255, 255, 255);
}

// --- records ---

bool EStartEntryPoint::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // The chain stops at the first failed write. ReadMapData expects the same order, direction
    // before position.
    return EActor::WriteMapData(file) && WriteInt(file, kMapVersion) &&
           WriteXyz(file, mDirection.x, mDirection.y, mDirection.z) &&
           WriteXyz(file, mPosition.x, mPosition.y, mPosition.z);
}

bool EStartEntryPoint::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version))
        return false;
    // The unsigned comparison also refuses negative versions: -1 becomes 4294967295, far above
    // 256. Lower versions pass.
    if (static_cast<uint32_t>(version) > static_cast<uint32_t>(kMapVersion))
    {
        ConsolePrintf("?Invalid startentry point version");
        return false;
    }
    // Read into locals first, so a record cut short leaves the point's own direction and position
    // untouched.
    kit::Vector direction;
    kit::Vector position;
    if (!ReadXyz(file, direction.x, direction.y, direction.z) ||
        !ReadPosition(file, position.x, position.y, position.z, "Start entry point", GetId()))
        return false;
    mDirection = kit::Vector(direction.x, direction.y, direction.z, 1.0f);
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    // the record keeps no radius
    mRadius = kDefaultRadius;
    Refresh();
    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    return true;
}

bool EStartEntryPoint::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    // The radius is not archived; a point that is loaded keeps the one it has, 100 for a
    // default-constructed point.
    const float direction[3] = {mDirection.x, mDirection.y, mDirection.z};
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    archive->WriteVector(direction);
    archive->WriteVector(position);
    return true;
}

bool EStartEntryPoint::SerializeFrom(EArchive* archive)
{
    using namespace maprecord;
    if (!EActor::SerializeFrom(archive))
        return false;
    float direction[3];
    float position[3];
    if (!ReadVector(archive, direction) || !ReadVector(archive, position))
        return false;
    mDirection = kit::Vector(direction[0], direction[1], direction[2], 1.0f);
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    // While a save game loads, neither sphere nor grid entry is built here. Without a scene the
    // load counts as an ordinary one and refreshes.
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || !scene->IsLoadingSaveGame())
        Refresh();
    return true;
}

void EStartEntryPoint::CopyFrom(const EStartEntryPoint& other, bool refresh)
{
    // The display flag is deliberately left out of the copy, so a snapshot stays hidden and the
    // real point keeps its own setting.
    mDirection = other.mDirection;
    mPosition = other.mPosition;
    mRadius = other.mRadius;
    if (refresh)
        Refresh();
}

// --- the undo step ---

EStartEntryPointUndoStep::EStartEntryPointUndoStep(EStartEntryPoint* point, const char* name)
    : EditorUndoRecord(BLString::Formatted("Edit StartEntryPoint %s%s", name != nullptr ? ": " : "",
                                           name != nullptr ? name : "")
                           .GetText()),
      mPoint(point), mSnapshot(std::make_unique<EStartEntryPoint>())
{
    // Hidden, and copied without a refresh, the snapshot gets no sphere and no grid entry of its
    // own.
    mSnapshot->mShowInEditor = false;
    mSnapshot->CopyFrom(*point, false);
}

EStartEntryPointUndoStep::~EStartEntryPointUndoStep()
{
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(mSnapshot.get(), true);
}

// A three-way swap in which only the real point refreshes. If a move took z from 0 to 50, the
// snapshot holds 0; Undo puts 0 in the point and 50 in the snapshot, and Redo swaps them back. The
// point is held by plain pointer and must still exist.
void EStartEntryPointUndoStep::Exchange()
{
    EStartEntryPoint previous;
    previous.mShowInEditor = false;
    previous.CopyFrom(*mPoint, false);
    mPoint->CopyFrom(*mSnapshot, true);
    mSnapshot->CopyFrom(previous, false);
}

bool EStartEntryPointUndoStep::Undo()
{
    Exchange();
    return true;
}

bool EStartEntryPointUndoStep::Redo()
{
    Exchange();
    return true;
}
