/*
 * Carries an extruded ground outline with its direction and force through save games and map
 * files, and builds its editor drawing. Each setter stores an undo step while the old values still
 * stand, then changes one value. mDrawnStamp, compared with the outline's change counter, tells
 * UpdateDrawing whether the meshes, bounding box and grid entry need rebuilding. An undo step
 * holds a second volume and swaps values with the edited one.
 */
#include "game/world/EForceVolume.h"

#include "game/controller/Game.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/world/EForceField.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cstring>

using maprecord::ArchiveComplete;

namespace
{

constexpr int32_t kVertexBytes = 16;

// Steps the cursor past the vertex, so successive calls fill the buffer without gaps. The lift
// goes on z alone: 0 gives the base point, the volume's height the point above it.
void Put(uint8_t*& p, const kit::Vector& v, float lift)
{
    static constexpr uint8_t kColour[4] = {200, 200, 255, 64};
    const float xyz[3] = {v.x, v.y, v.z + lift};
    std::memcpy(p, xyz, 12);
    std::memcpy(p + 12, kColour, 4);
    p += kVertexBytes;
}

} // namespace

EForceVolume::EForceVolume() : EActor(kActorForceVolume)
{
    // A new volume counts as drawn: UpdateDrawing does nothing until the outline's counter moves
    // or a setter puts the stamp at -1.
    mDrawnStamp = mOutline.GetChangeCounter();
}

EForceVolume::~EForceVolume()
{
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(this, true);
}

bool EForceVolume::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    if (!mOutline.SerializeTo(archive))
        return false;
    // SerializeFrom reads these fields back in the same order, 33 bytes in all: 12 + 4 + 12 + 4 +
    // 1.
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    const float direction[3] = {mDirection.x, mDirection.y, mDirection.z};
    archive->WriteVector(position);
    archive->WriteFloat(mHeight);
    archive->WriteVector(direction);
    archive->WriteFloat(mForce);
    archive->WriteUChar(mShow ? 1 : 0);
    return true;
}

bool EForceVolume::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    // The volume's own fields are assigned only after the last read, so a short archive leaves
    // them alone; the actor's part has already been loaded by then.
    EPolygon outline;
    if (!outline.SerializeFrom(archive))
        return false;
    float position[3];
    float direction[3];
    float height = 0.0f;
    float force = 0.0f;
    uint8_t show = 0;
    if (!ArchiveComplete(archive->ReadVector(position), 12) ||
        !ArchiveComplete(archive->ReadFloat(&height), 4) ||
        !ArchiveComplete(archive->ReadVector(direction), 12) ||
        !ArchiveComplete(archive->ReadFloat(&force), 4) || !ArchiveComplete(archive->ReadUChar(&show), 1))
        return false;
    mOutline.CopyFrom(outline);
    mOutline.SetClosed(outline.IsClosed());
    // what was saved is what is drawn: no redraw pending
    mDrawnStamp = mOutline.GetChangeCounter();
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    mHeight = height;
    mDirection = kit::Vector(direction[0], direction[1], direction[2], 1.0f);
    mForce = force;
    mShow = show != 0;
    return true;
}

bool EForceVolume::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // The chain stops at the first write that fails. Position comes ahead of the outline here,
    // unlike in the save game, and mShow is left out, so reading a map keeps that flag as it was.
    return EActor::WriteMapData(file) && WriteInt(file, kForceVolumeMapVersion) &&
           WriteXyz(file, mPosition.x, mPosition.y, mPosition.z) && mOutline.WriteMapData(file) &&
           WriteFloat(file, mHeight) && WriteXyz(file, mDirection.x, mDirection.y, mDirection.z) &&
           WriteFloat(file, mForce);
}

bool EForceVolume::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version) || version > kForceVolumeMapVersion)
        return false;
    // Starting from the current vectors keeps their w, as only x, y and z are read.
    kit::Vector position = mPosition;
    kit::Vector direction = mDirection;
    EPolygon outline;
    float height = 0.0f;
    float force = 0.0f;
    if (!ReadPosition(file, position.x, position.y, position.z, "Force volume", GetId()) ||
        !outline.ReadMapData(file) || !ReadFloat(file, height) ||
        !ReadXyz(file, direction.x, direction.y, direction.z) || !ReadFloat(file, force))
        return false;
    mPosition = position;
    mOutline.CopyFrom(outline);
    mHeight = height;
    mDirection = direction;
    mForce = force;
    UpdateDrawing();
    return true;
}

// mShow and the actor's own part stay as they are. With redraw false no mesh is built and the grid
// is not touched, which suits the undo step's private copies.
void EForceVolume::CopyValues(const EForceVolume& other, bool redraw)
{
    mPosition = other.mPosition;
    mOutline.CopyFrom(other.mOutline);
    mHeight = other.mHeight;
    mDirection = other.mDirection;
    mForce = other.mForce;
    if (redraw)
        UpdateDrawing();
}

// All four pointers are dropped together, because UpdateDrawing tests only the two meshes before
// it uses the objects.
void EForceVolume::ReleaseDrawing()
{
    mPrismObject.reset();
    mPrismMesh.reset();
    mConeObject.reset();
    mConeMesh.reset();
}

void EForceVolume::UpdateDrawing()
{
    // Returning before the stamp is taken leaves the change pending for a later call made without
    // a game.
    if (QOR::Game::GetInstance() != nullptr)
        return;
    if (mOutline.GetChangeCounter() == mDrawnStamp)
        return;
    // Taken before the point count is checked, so an outline with too few points is also dealt
    // with once and not on every call.
    mDrawnStamp = mOutline.GetChangeCounter();

    const int32_t n = mOutline.GetPointCount();
    if (n <= 2 || !mShow)
    {
        ReleaseDrawing();
        if (SceneGrid* grid = GetSceneGrid())
            grid->RemoveActor(this, true);
        return;
    }

    std::vector<kit::Vector> points;
    points.reserve(static_cast<size_t>(n));
    for (const EPolygonPoint* point : mOutline.GetPoints())
        points.push_back(point->GetPosition());

    if (!mConeMesh)
    {
        mConeMesh = std::make_shared<kit::MeshBuffer>();
        mConeObject = kit::MeshBufferObject::Create(mConeMesh);
    }
    EForceField::BuildCone(*mConeMesh, mForce);
    kit::Vector centroid;
    mOutline.GetCentroid(&centroid);
    centroid.w = 1.0f;
    mConeObject->SetPosition(centroid);
    mConeObject->SetVisibleBitmask(0xFFFFFFFFu);

    // an outline that cannot be cut whole keeps the triangles cut so far
    std::vector<kit::Vector> triangles;
    TriangulatePolygon(points.data(), n, triangles);
    const int32_t t = static_cast<int32_t>(triangles.size() / 3);
    // Top and bottom take 3 vertices per triangle each (6t), and each of the n walls takes two
    // triangles (6n). A square with n = 4 and t = 2 needs 36 vertices, drawn as 12 triangles.
    const int32_t vertices = 6 * (n + t);
    if (!mPrismMesh)
    {
        mPrismMesh = std::make_shared<kit::MeshBuffer>();
        mPrismObject = kit::MeshBufferObject::Create(mPrismMesh);
    }
    kit::VertexLayout layout;
    layout.stride = kVertexBytes;
    layout.positionOffset = 0;
    layout.colorOffset = 12;
    mPrismMesh->AllocateVertices(layout, vertices);
    if (uint8_t* p = mPrismMesh->LockVertices(0, vertices))
    {
        for (int32_t i = 0; i < t; ++i)
            for (int32_t c = 0; c < 3; ++c)
                Put(p, triangles[static_cast<size_t>(3 * i + c)], mHeight);
        // The bottom repeats the top's triangles with the second and third corners swapped, which
        // turns them to face the opposite way.
        for (int32_t i = 0; i < t; ++i)
        {
            Put(p, triangles[static_cast<size_t>(3 * i)], 0.0f);
            Put(p, triangles[static_cast<size_t>(3 * i + 2)], 0.0f);
            Put(p, triangles[static_cast<size_t>(3 * i + 1)], 0.0f);
        }
        // the walls face outwards on a counter-clockwise outline
        std::vector<kit::Vector> ring = points;
        // A clockwise outline is walked backwards; otherwise the winding below would make its
        // walls face inwards.
        if (!mOutline.IsCounterClockwise())
            ring.assign(points.rbegin(), points.rend());
        for (int32_t i = 0; i < n; ++i)
        {
            const kit::Vector& r = ring[static_cast<size_t>(i)];
            const kit::Vector& next = ring[static_cast<size_t>((i + 1) % n)];
            Put(p, r, mHeight);
            Put(p, r, 0.0f);
            Put(p, next, mHeight);
            Put(p, next, mHeight);
            Put(p, r, 0.0f);
            Put(p, next, 0.0f);
        }
        mPrismMesh->UnlockVertices();
    }
    mPrismMesh->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    mPrismMesh->SetPrimitiveCount(2 * (n + t));
    mPrismObject->SetPosition(mPosition);
    mPrismObject->SetVisibleBitmask(0xFFFFFFFFu);

    // Base and lifted points both count: a point at z 10 with height 50 stretches the box from 10
    // to 60.
    ResetBoundingBox();
    for (const kit::Vector& point : points)
    {
        ExtendBoundingBox(point);
        ExtendBoundingBox(point.x, point.y, point.z + mHeight);
    }
    if (SceneGrid* grid = GetSceneGrid())
    {
        // Inserted again only when RemoveActor answers true, so a redraw does not by itself bring
        // the volume into the grid.
        if (grid->RemoveActor(this, false))
            grid->InsertActor(this);
    }
}

void EForceVolume::RecordUndo(const char* what)
{
    // Has to run before the setter's assignment, because the step copies the volume as it stands.
    if (IsEditorRecordingUndo())
        RecordEditorUndo(new ForceVolumeUndoStep(this, what));
}

void EForceVolume::SetPosition(const kit::Vector& position)
{
    RecordUndo("Position");
    mPosition = position;
    if (mPrismObject)
        mPrismObject->SetPosition(mPosition);
}

void EForceVolume::SetPolygon(const EPolygon& polygon)
{
    RecordUndo("Polygon");
    mOutline.CopyFrom(polygon);
    UpdateDrawing();
}

void EForceVolume::SetHeight(float height)
{
    RecordUndo("Height");
    mHeight = height;
    // A new height leaves the outline's counter alone, so the stamp is reset to make UpdateDrawing
    // rebuild.
    mDrawnStamp = -1;
    UpdateDrawing();
}

void EForceVolume::SetDirection(const kit::Vector& direction)
{
    RecordUndo("Direction");
    mDirection = kit::Vector(direction.x, direction.y, direction.z, direction.w);
    NormalizeVector(mDirection);
    mDrawnStamp = -1;
}

void EForceVolume::SetForce(float force)
{
    RecordUndo("Force");
    mForce = force;
    // The cone's mesh is built from the force, so it must be rebuilt although the outline is the
    // same.
    mDrawnStamp = -1;
    UpdateDrawing();
}

// --- undo ---

ForceVolumeUndoStep::ForceVolumeUndoStep(EForceVolume* volume, const char* what)
    : EditorUndoRecord(BLString::Formatted("Edit ForceVolume %s%s", ": ", what).GetText()), mVolume(volume)
{
    mStored.CopyValues(*volume, false);
}

// One swap serves both directions. With height 80 in the volume and 50 stored, Undo leaves 50 in
// the volume and 80 stored, and Redo swaps them back.
void ForceVolumeUndoStep::Exchange()
{
    EForceVolume previous;
    previous.CopyValues(*mVolume, false);
    mVolume->CopyValues(mStored, true);
    mStored.CopyValues(previous, false);
}

bool ForceVolumeUndoStep::Undo()
{
    Exchange();
    return true;
}

bool ForceVolumeUndoStep::Redo()
{
    Exchange();
    return true;
}

int32_t ForceVolumeUndoStep::GetMemorySize() const
{
    // Counts 32 bytes per outline point, so 10 points add 320 to the step's own size.
    return static_cast<int32_t>(sizeof(*this)) + mStored.GetOutline().GetPointCount() * 32;
}
