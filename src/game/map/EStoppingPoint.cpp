/*
 * Lays out a roadside stop from a position and a rotation, and stores, loads and draws it. The
 * halt area is centred on the position, with the trigger area on one side and the wait area on the
 * other; only the trigger area is kept as a polygon, so it has to be rebuilt when the position or
 * rotation changes. The path and the waiting point are held as identifiers, with -1 for none, and
 * looked up in the scene on use. A map record names the path and leads to a new waiting point,
 * while an archive restores both identifiers.
 */
#include "game/map/EStoppingPoint.h"

#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/EWaitingPoint.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLSystemUtils.h"
#include "platform/kit/KitRenderer.h"
#include "render/DebugLines.h"

using maprecord::ArchiveComplete;

namespace
{

// From this version the path name is wide text; from the next the record
// carries the random-halt flag.
constexpr int32_t kFirstWithWideName = 257;
constexpr int32_t kFirstWithRandomHalt = 258;

// The halt and wait areas are 600 along the road, the trigger area 1000;
// each is 250 across.
constexpr float kTriggerHalfLength = 500.0f;
constexpr float kAreaHalfLength = 300.0f;
// Neighbouring centres lie twice this apart, so the areas touch without overlapping: along local y
// the trigger area spans -375 to -125, the halt area -125 to 125 and the wait area 125 to 375.
constexpr float kAreaHalfWidth = 125.0f;

// Stands in the map record for a missing path; on reading, this name skips the path lookup.
const char16_t kNoPath[] = u"none";

// The result is later scaled by half lengths, which gives true distances only while the matrix is
// a pure rotation without scale.
kit::Vector AxisX(const kit::Matrix3& rotation)
{
    return rotation * kit::Vector(1.0f, 0.0f, 0.0f, 0.0f);
}

kit::Vector AxisY(const kit::Matrix3& rotation)
{
    return rotation * kit::Vector(0.0f, 1.0f, 0.0f, 0.0f);
}

// The outline of a rectangle through its centre, line width 2.
void DrawRectangle(const kit::Vector& centre, const kit::Vector& halfX, const kit::Vector& halfY,
                   uint8_t green)
{
    // The corners go round the rectangle in order, so each joins the next by an edge, and the
    // modulo below closes the outline from corner 3 back to corner 0.
    const kit::Vector corners[4] = {centre - halfX - halfY, centre - halfX + halfY, centre + halfX + halfY,
                                    centre + halfX - halfY};
    for (int32_t k = 0; k < 4; ++k)
        DrawLine3D(corners[k], corners[(k + 1) % 4], 255, green, green, 255, 2.0f);
}

} // namespace

EStoppingPoint::EStoppingPoint() : EActor(kActorStoppingPoint) {}

EStoppingPoint::~EStoppingPoint() = default;

void EStoppingPoint::SetPosition(const kit::Vector& position)
{
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    // Snapping has to precede BuildTriggerArea, which takes its height from the position.
    SnapToGround(mPosition, 150.0f);
    BuildTriggerArea();
}

// Reads the current position and rotation, so it must run again after either changes. With an
// unrotated stop at (1000, 1000) the centre falls on (1000, 750) and the rectangle covers x 500 to
// 1500 and y 625 to 875.
void EStoppingPoint::BuildTriggerArea()
{
    const kit::Vector x500 = AxisX(mRotation) * kTriggerHalfLength;
    const kit::Vector y125 = AxisY(mRotation) * kAreaHalfWidth;
    mTriggerCentre = mPosition - y125 * 2.0f;
    mTriggerCentre.w = 1.0f;
    const kit::Vector& c = mTriggerCentre;
    mTriggerArea.Clear();
    // All corners take the centre's height, so the polygon is level even when the rotation tilts
    // its axes.
    for (const kit::Vector& corner : {c - x500 - y125, c - x500 + y125, c + x500 + y125, c + x500 - y125})
        mTriggerArea.AddPoint(corner.x, corner.y, c.z, false);
}

void EStoppingPoint::DrawAreas() const
{
    const EditorHooks& hooks = GetEditorHooks();
    // The hook may be unset, in which case no stop counts as selected.
    const bool selected = hooks.selectedStoppingPoint && hooks.selectedStoppingPoint() == this;
    const uint8_t shade = selected ? 10 : 130;
    const kit::Vector x = AxisX(mRotation);
    const kit::Vector y = AxisY(mRotation) * kAreaHalfWidth;
    // The wait centre is stored nowhere; CreateWaitingPoint derives the same spot, and the two
    // must stay in agreement.
    const kit::Vector waitCentre = mPosition + y * 2.0f;
    DrawRectangle(mTriggerCentre, x * kTriggerHalfLength, y, shade);
    DrawRectangle(mPosition, x * kAreaHalfLength, y, shade);
    DrawRectangle(waitCentre, x * kAreaHalfLength, y, shade);
    // Packed as alpha, red, green, blue to match the outlines: shade 10 gives 0xFFFF0A0A, a strong
    // red, and 130 gives the paler 0xFFFF8282.
    const uint32_t colour = 0xFF000000u | 0x00FF0000u | (static_cast<uint32_t>(shade) << 8) | shade;
    kit::Renderer& renderer = kit::GetRenderer();
    renderer.DrawText3D(mTriggerCentre, "Trigger area", colour);
    renderer.DrawText3D(mPosition, "Halt area", colour);
    renderer.DrawText3D(waitCentre, "Wait area", colour);
}

EWaitingPoint* EStoppingPoint::GetWaitingPoint() const
{
    // Looking the point up on each call, rather than keeping a pointer, means that a removed
    // waiting point cannot leave a dangling one here.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mWaitingPointId != -1 ? scene->GetWaitingPoint(mWaitingPointId) : nullptr;
}

EPath* EStoppingPoint::GetPath() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mPathId != -1 ? scene->GetPath(mPathId) : nullptr;
}

void EStoppingPoint::CreateWaitingPoint()
{
    EScene* scene = EScene::GetInstance();
    // A car halt has no waiting passengers, and without a running game nothing is created; the
    // identifier then stays as it was.
    if (scene == nullptr || QOR::Game::GetInstance() == nullptr || mKind == kCarHalt)
        return;
    auto* point = static_cast<EWaitingPoint*>(scene->CreateWaitingPoint());
    if (point == nullptr)
        return;
    const kit::Vector y = AxisY(mRotation);
    // Faces against local y, from the wait area towards the halt area. The radius set below is
    // half the area's width, so the circle just fits across it.
    point->SetDirection(kit::Vector(-y.x, -y.y, -y.z, 1.0f));
    point->SetPosition(mPosition + y * (2.0f * kAreaHalfWidth));
    point->SetActive(true);
    point->SetRadius(kAreaHalfWidth);
    point->mKind = mKind == kBusStop ? EWaitingPoint::kBusStop : EWaitingPoint::kTaxiStation;
    mWaitingPointId = point->GetId();
}

// --- records ---

bool EStoppingPoint::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // A path that has left the scene is written as none. The waiting point and the free flag are
    // not part of this record.
    const EPath* path = GetPath();
    const BLWString name = path != nullptr ? path->GetName() : BLWString(kNoPath);
    bool ok = EActor::WriteMapData(file) && WriteInt(file, kMapVersion) &&
              WriteXyz(file, mPosition.x, mPosition.y, mPosition.z) &&
              WriteXyz(file, mTriggerCentre.x, mTriggerCentre.y, mTriggerCentre.z);
    // Once a write has failed, ok keeps the remaining ones from running.
    for (float value : mRotation.m)
        ok = ok && WriteFloat(file, value);
    return ok && mTriggerArea.WriteMapData(file) && WriteWStringToFile(file, name) && WriteInt(file, mKind) &&
           WriteByte(file, mRandomHalt ? 1 : 0);
}

bool EStoppingPoint::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version))
        return false;
    // Compared as unsigned, so a negative version is refused just as 259 is.
    if (static_cast<uint32_t>(version) > static_cast<uint32_t>(kMapVersion))
    {
        ConsolePrintf("?Invalid stopping point version");
        return false;
    }
    kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    kit::Vector centre(0.0f, 0.0f, 0.0f, 1.0f);
    kit::Matrix3 rotation;
    if (!ReadPosition(file, position.x, position.y, position.z, "Stopping point", GetId()) ||
        !ReadPosition(file, centre.x, centre.y, centre.z, "Stopping point", GetId()))
        return false;
    for (float& value : rotation.m)
    {
        if (!ReadFloat(file, value))
            return false;
    }
    // The polygon is read into a local with undo recording off; the stop's own trigger area stays
    // as it was until the whole record has been read.
    EPolygon area;
    area.SetRecordUndo(false);
    BLWString name;
    int32_t kind = 0;
    // Starts from the present value because older records lack the flag: version 257 has a wide
    // name but no flag byte, so the stop keeps its setting.
    uint8_t randomHalt = mRandomHalt ? 1 : 0;
    if (!area.ReadMapData(file) || !ReadName(file, version >= kFirstWithWideName, name) ||
        !ReadInt(file, kind))
        return false;
    if (version >= kFirstWithRandomHalt && !ReadByte(file, randomHalt))
        return false;

    // Nothing below can fail the read, so the fields change together or not at all. The trigger
    // area comes from the record and is not rebuilt.
    mPosition = position;
    mTriggerCentre = centre;
    mRotation = rotation;
    mTriggerArea.CopyFrom(area);
    mKind = kind;
    mRandomHalt = randomHalt != 0;
    // The name is resolved once, here, so the paths must already be in the scene; an unknown name
    // leaves -1.
    mPathId = -1;
    const EScene* scene = EScene::GetInstance();
    if (scene != nullptr && name != BLWString(kNoPath))
    {
        const EPath* path = version >= kFirstWithWideName ? scene->FindPathByWideName(name.GetText())
                                                          : scene->FindPathByName(name.ToNarrow().GetText());
        mPathId = path != nullptr ? path->GetId() : -1;
    }
    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    // Comes last because it needs the kind, position and rotation just stored. The editor hook
    // above therefore runs before the new waiting point is known.
    CreateWaitingPoint();
    return true;
}

bool EStoppingPoint::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    const float centre[3] = {mTriggerCentre.x, mTriggerCentre.y, mTriggerCentre.z};
    archive->WriteVector(position);
    archive->WriteVector(centre);
    archive->WriteMatrix3x3(mRotation.m);
    // An identifier that no longer leads to a waiting point is saved as -1; the path below is
    // treated alike.
    archive->WriteInt(GetWaitingPoint() != nullptr ? mWaitingPointId : -1);
    if (!mTriggerArea.SerializeTo(archive))
        return false;
    archive->WriteBool(mFree);
    archive->WriteInt(GetPath() != nullptr ? mPathId : -1);
    archive->WriteInt(mKind);
    archive->WriteBool(mRandomHalt);
    return true;
}

bool EStoppingPoint::SerializeFrom(EArchive* archive)
{
    using namespace maprecord;
    if (!EActor::SerializeFrom(archive))
        return false;
    float position[3];
    float centre[3];
    kit::Matrix3 rotation;
    int32_t waitingPointId = -1;
    // The matrix is nine floats of 4 bytes, hence the 36 that a complete read must return.
    if (!ReadVector(archive, position) || !ReadVector(archive, centre) ||
        !ArchiveComplete(archive->ReadMatrix3x3(rotation.m), 36) || !ReadInt(archive, waitingPointId))
        return false;
    EPolygon area;
    area.SetRecordUndo(false);
    bool free = true;
    int32_t pathId = -1;
    int32_t kind = 0;
    bool randomHalt = true;
    if (!area.SerializeFrom(archive) || !ReadBool(archive, free) || !ReadInt(archive, pathId) ||
        !ReadInt(archive, kind) || !ReadBool(archive, randomHalt))
        return false;
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    mTriggerCentre = kit::Vector(centre[0], centre[1], centre[2], 1.0f);
    mRotation = rotation;
    mTriggerArea.CopyFrom(area);
    mFree = free;
    mKind = kind;
    mRandomHalt = randomHalt;
    // Identifiers are kept only if the scene knows them, so waiting points and paths have to be
    // loaded before the stops. A saved 42 with no such waiting point becomes -1. No waiting point
    // is created here, as the saved one is taken up again.
    const EScene* scene = EScene::GetInstance();
    mWaitingPointId =
        scene != nullptr && scene->GetWaitingPoint(waitingPointId) != nullptr ? waitingPointId : -1;
    mPathId = scene != nullptr && scene->GetPath(pathId) != nullptr ? pathId : -1;
    return true;
}
