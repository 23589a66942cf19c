/*
 * Keeps a spot in the world where actors wait: a position with a radius and a catchment radius, a
 * kind, and an ordered list of waiting actors held by identifier. Setters that move or resize the
 * point first record an undo step, then change the field; Refresh brings the bounding box, the
 * grid entry and the editor sphere into line. The map and archive readers fill locals before they
 * commit to the members. An undo step owns a snapshot point and swaps it with the live one, so the
 * destructor's release of civilians matters to the snapshots as well.
 */
#include "game/map/EWaitingPoint.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/GroundMarkers.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "input/InputManager.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/DebugLines.h"

#include <algorithm>
#include <cmath>

using maprecord::ArchiveComplete;

namespace
{

// The versions from which the map record carries a field.
constexpr int32_t kFirstWithKind = 257;
// Gates the probability as well as the duration, since both are read from this version on.
constexpr int32_t kFirstWithDuration = 258;
constexpr int32_t kFirstWithVariance = 259;
constexpr int32_t kFirstWithCatchment = 260;

// The landing-stage squares.
constexpr float kMarkerHalfSize = 20.0f;
constexpr float kMarkerLift = 5.0f;

bool GameExists()
{
    return QOR::Game::GetInstance() != nullptr;
}

} // namespace

// Does not call Refresh, so the point enters no grid until a setter or a reader does. Undo
// snapshots rely on this.
EWaitingPoint::EWaitingPoint() : EActor(kActorWaitingPoint) {}

EWaitingPoint::EWaitingPoint(const kit::Vector& position, float radius) : EActor(kActorWaitingPoint)
{
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mRadius = radius;
    // The catchment starts out equal to the radius, until it is set or read separately.
    mCatchmentRadius = radius;
    Refresh();
}

EWaitingPoint::~EWaitingPoint()
{
    ReleaseSphere();
    // Has to run before the list is cleared, because ReleaseCivilians walks that list to find who
    // is bound to this point.
    if (mKind >= kGazerLocation && mKind <= kGazerTarget)
        ReleaseCivilians();
    mWaiting.clear();
    ReleaseMarker();
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(this, true);
}

// --- setters ---

void EWaitingPoint::RecordUndo(const char* name)
{
    // The undo step copies the point as it is now, so setters must call this before they change
    // anything. If the radius goes from 50 to 80, the step has to hold 50.
    if (IsEditorMode() && IsEditorRecordingUndo())
        RecordEditorUndo(new EWaitingPointUndoStep(this, name));
}

void EWaitingPoint::SetDirection(const kit::Vector& direction)
{
    RecordUndo("Direction");
    mDirection = direction;
}

void EWaitingPoint::SetPosition(const kit::Vector& position)
{
    RecordUndo("Position");
    mPosition = position;
    Refresh();
}

void EWaitingPoint::SetRadius(float radius)
{
    RecordUndo("Radius");
    mRadius = radius;
    // The bounding box is derived from the radius, so the grid entry has to be renewed with it.
    Refresh();
}

void EWaitingPoint::SetCatchmentRadius(float radius)
{
    RecordUndo("CatchmentRadius");
    // Drops the marker built for the old radius. The next DrawEditor then sees a changed state and
    // builds a new ring; otherwise ShowLandingMarker would return early and keep the old one.
    if (IsEditorMode())
        ShowLandingMarker(false, mMarkerInverted);
    mCatchmentRadius = radius;
}

void EWaitingPoint::Move(float dx, float dy, float dz)
{
    RecordUndo("Move");
    mPosition.x += dx;
    mPosition.y += dy;
    mPosition.z += dz;
    Refresh();
}

void EWaitingPoint::MoveToFloor()
{
    RecordUndo("MoveToFloor");
    // Rests the sphere on the ground instead of sinking its centre: with ground at 100 and a
    // radius of 30 the centre goes to 130.
    mPosition.z = GetGroundHeightAt(mPosition) + mRadius;
    Refresh();
}

void EWaitingPoint::MoveCenterToFloor()
{
    RecordUndo("MoveCenterToFloor");
    // Here the centre itself lies on the ground, so the lower half of the sphere is below it.
    mPosition.z = GetGroundHeightAt(mPosition);
    Refresh();
}

void EWaitingPoint::SetProbability(float probability)
{
    // A value outside 0 to 1 is ignored rather than clamped, and NaN fails both comparisons, so
    // the old probability stays.
    if (probability >= 0.0f && probability <= 1.0f)
        mProbability = probability;
}

// --- activity and the waiting list ---

void EWaitingPoint::ReleaseCivilians()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // Unbinds the civilians but leaves the list as it is; callers clear it afterwards.
    for (int32_t id : mWaiting)
    {
        EPerson* person = EActor::AsPerson(scene->GetActor(id));
        // Skips identifiers that no longer lead to a person, and persons who are not civilians.
        // The role cast below depends on this test.
        if (person == nullptr || !person->IsCivilian())
            continue;
        static_cast<PersonRoleCivilian*>(person->GetRole())->SetWaitingPoint(nullptr);
    }
}

void EWaitingPoint::SetActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    // Only deactivation in a running game empties the list. Without a game the entries are kept.
    if (active || !GameExists())
        return;
    // The civilians must be released while the list still names them, so this comes before the
    // clear.
    if (mKind == kGazerLocation || mKind == kGazerTarget)
        ReleaseCivilians();
    mWaiting.clear();
}

void EWaitingPoint::AddWaiting(const EActor* actor)
{
    // Appends without looking for duplicates. An actor added twice holds two places, and
    // RemoveWaiting gives up only the first.
    if (actor != nullptr)
        mWaiting.push_back(actor->GetId());
}

bool EWaitingPoint::RemoveWaiting(const EActor* actor)
{
    if (actor == nullptr)
        return false;
    const auto it = std::find(mWaiting.begin(), mWaiting.end(), actor->GetId());
    if (it == mWaiting.end())
        return false;
    // Erasing in place keeps the others in their order of arrival.
    mWaiting.erase(it);
    return true;
}

// Serves the list first come, first served and throws away identifiers whose actor is gone. With
// 7, 9, 12 waiting and actor 7 deleted, it returns actor 9 and leaves 12. Without a scene no
// identifier resolves, so the list is drained and the answer is null.
EActor* EWaitingPoint::PopFirstWaiting()
{
    const EScene* scene = EScene::GetInstance();
    while (!mWaiting.empty())
    {
        const int32_t id = mWaiting.front();
        mWaiting.erase(mWaiting.begin());
        if (EActor* actor = scene != nullptr ? scene->GetActor(id) : nullptr)
            return actor;
    }
    return nullptr;
}

bool EWaitingPoint::IsWaiting(int32_t actorId) const
{
    // Compares identifiers only, so an actor that has since been deleted still counts as waiting
    // until it is removed or popped.
    return std::find(mWaiting.begin(), mWaiting.end(), actorId) != mWaiting.end();
}

// --- the seat ---

void EWaitingPoint::FindSeat()
{
    SceneGrid* grid = GetSceneGrid();
    if (grid == nullptr || !grid->CollectActorsNearActor(this, mRadius, kActorObject))
        return;
    const std::vector<EActor*> found = grid->GetResults();
    for (EActor* actor : found)
    {
        const EGenericObject* object = EActor::AsGenericObject(actor);
        const EPrototype* prototype = object != nullptr ? object->GetPrototype() : nullptr;
        if (prototype == nullptr)
            continue;
        // "_seat" and a four-character extension end the file name; a
        // shorter name cannot hold them
        const BLWString& file = prototype->GetFileName();
        const int32_t length = file.Length();
        // Five characters of "_seat" plus four of extension make nine; below that the index length
        // - 9 would be negative.
        if (length < 9)
            continue;
        bool match = true;
        static constexpr char kEnding[] = "_seat";
        for (int32_t k = 0; k < 5 && match; ++k)
        {
            // For "a_seat.xyz" the length is 10, so the comparison starts at index 1 and reads
            // "_seat".
            char16_t c = file.GetText()[length - 9 + k];
            // Folds A to Z to lower case, so "_SEAT" matches too.
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            match = c == static_cast<char16_t>(kEnding[k]);
        }
        if (match)
        {
            // The first match in the grid's order wins, and the identifier is stored rather than
            // the pointer.
            mLinkedObjectId = actor->GetId();
            return;
        }
    }
}

// --- editor display ---

void EWaitingPoint::ReleaseSphere()
{
    mSphereObject.reset();
    mSphereMesh.reset();
}

void EWaitingPoint::SetShowInEditor(bool show)
{
    if (show == mShowInEditor)
        return;
    mShowInEditor = show;
    // Refresh builds the sphere again from the current position and radius, which may have changed
    // while it was hidden.
    if (show)
        Refresh();
    else
        ReleaseSphere();
}

// Must follow any change of position or radius. It redraws the editor sphere if that is shown,
// then takes the actor out of the grid, rebuilds its box and inserts it again.
void EWaitingPoint::Refresh()
{
    if (mShowInEditor && IsEditorMode())
    {
        groundmarkers::ShowEditorSphere(mSphereMesh, mSphereObject, mPosition, mRadius);
    }

    SceneGrid* grid = GetSceneGrid();
    // The actor leaves the grid while it still has the old box; the new one is set only after
    // that.
    if (grid != nullptr)
        grid->RemoveActor(this, true);
    // The box covers the larger of the two radii: with a radius of 100 and a catchment of 250 it
    // reaches 250 to every side.
    const float reach = std::max(mRadius, mCatchmentRadius);
    ResetBoundingBox();
    ExtendBoundingBox(mPosition);
    ExtendBoundingBox(kit::Vector(mPosition.x - reach, mPosition.y - reach, mPosition.z - reach),
                      kit::Vector(mPosition.x + reach, mPosition.y + reach, mPosition.z + reach));
    if (grid != nullptr)
        grid->InsertActor(this);
}

void EWaitingPoint::DrawDebug() const
{
    // Lifted slightly so that the cross and the arrow do not lie in the ground surface.
    const kit::Vector ground(mPosition.x, mPosition.y, GetGroundHeightAt(mPosition) + 2.5f);
    DrawCross3D(ground, 30.0f, 255, 255, 0);

    groundmarkers::DrawEditorArrow(ground, mDirection, mRadius + 20.0f, 255, 255, 0, 255, 2.0f);

    DrawGroundCircle(mPosition, mRadius, 20, 255, 255, 0, 1.0f);
    // The second circle is drawn just for the gazer and landing-stage kinds.
    if (mKind == kGazerLocation || mKind == kGazerTarget || mKind == kTfmbLandingStage ||
        mKind == kFmbLandingStage)
        DrawGroundCircle(mPosition, mCatchmentRadius, 20, 0, 255, 0, 1.0f);
}

void EWaitingPoint::DrawEditor()
{
    if (!mShowInEditor)
    {
        // A hidden point must not leave its marker behind. Passing the current inversion means a
        // marker that is already hidden costs nothing.
        ShowLandingMarker(false, mMarkerInverted);
        return;
    }
    DrawDebug();
    DrawCross3D(mPosition, 30.0f, 255, 255, 255);
    const InputManager* input = InputManager::GetInstance();
    const bool ctrl = input != nullptr && input->IsCtrlDown();
    // Without Ctrl the marker is inverted and shows the samples in water; holding Ctrl switches to
    // the dry ones.
    ShowLandingMarker(true, !ctrl);
}

// --- the landing-stage marker ---

void EWaitingPoint::ReleaseMarker()
{
    mMarkerObject.reset();
    mMarkerMesh.reset();
}

// Samples the catchment circle, picks the wet or the dry samples and builds squares on them.
void EWaitingPoint::ShowLandingMarker(bool show, bool inverted)
{
    // DrawEditor asks for the marker each time it draws, so an unchanged request returns before
    // the costly sampling.
    if (show == mMarkerShown && inverted == mMarkerInverted)
        return;
    mMarkerShown = show;
    mMarkerInverted = inverted;
    if (!show)
    {
        ReleaseMarker();
        return;
    }

    SceneGrid* grid = GetSceneGrid();
    const std::vector<kit::Vector> ring =
        groundmarkers::SampleCircle(mPosition.x, mPosition.y, mCatchmentRadius);
    std::vector<bool> marked(ring.size());
    for (size_t i = 0; i < ring.size(); ++i)
    {
        // Without a grid every sample counts as dry.
        const bool water = grid != nullptr && grid->IsInWater(ring[i].x, ring[i].y, 0.0f, true);
        // Inverted marks the water samples (true == true) and not inverted the dry ones (false ==
        // false).
        marked[i] = water == inverted;
    }

    const std::vector<kit::Vector> points = groundmarkers::CollectRingPoints(ring, marked);
    if (points.empty())
        return;
    groundmarkers::MarkerMesh built =
        groundmarkers::BuildSquares(points, kMarkerHalfSize, kMarkerLift, grid, 0);
    mMarkerMesh = std::move(built.mesh);
    mMarkerObject = std::move(built.object);
}

// --- records ---

bool EWaitingPoint::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // ReadMapData takes the fields in this order. The chain ends at the first write that fails.
    return EActor::WriteMapData(file) && WriteInt(file, kMapVersion) &&
           WriteXyz(file, mDirection.x, mDirection.y, mDirection.z) &&
           WriteXyz(file, mPosition.x, mPosition.y, mPosition.z) && WriteFloat(file, mRadius) &&
           WriteByte(file, mActive ? 1 : 0) && WriteInt(file, mKind) && WriteFloat(file, mProbability) &&
           WriteFloat(file, mDuration) && WriteFloat(file, mDurationVariance) &&
           WriteFloat(file, mCatchmentRadius);
}

bool EWaitingPoint::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version))
        return false;
    // The unsigned comparison rejects negative versions together with those that are too new: -1
    // becomes 4294967295.
    if (static_cast<uint32_t>(version) > static_cast<uint32_t>(kMapVersion))
    {
        ConsolePrintf("?Invalid waiting point version");
        return false;
    }
    // Locals hold the record until all of it has been read, so a failure leaves this class's
    // members alone. Those that start from a member keep the present value when the version lacks
    // the field: a version 258 record brings kind, probability and duration but neither variance
    // nor catchment.
    kit::Vector direction = mDirection;
    kit::Vector position = mPosition;
    float radius = 0.0f;
    uint8_t active = mActive ? 1 : 0;
    int32_t kind = mKind;
    float probability = mProbability;
    float duration = mDuration;
    float variance = mDurationVariance;
    float catchment = mCatchmentRadius;
    if (!ReadXyz(file, direction.x, direction.y, direction.z) ||
        !ReadPosition(file, position.x, position.y, position.z, "Waiting point", GetId()) ||
        !ReadFloat(file, radius))
        return false;
    if (version >= kFirstWithKind && (!ReadByte(file, active) || !ReadInt(file, kind)))
        return false;
    if (version >= kFirstWithDuration && (!ReadFloat(file, probability) || !ReadFloat(file, duration)))
        return false;
    if (version >= kFirstWithVariance && !ReadFloat(file, variance))
        return false;
    if (version >= kFirstWithCatchment && !ReadFloat(file, catchment))
        return false;
    mDirection = kit::Vector(direction.x, direction.y, direction.z, 1.0f);
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mRadius = radius;
    mActive = active != 0;
    mKind = kind;
    mProbability = probability;
    mDuration = duration;
    mDurationVariance = variance;
    mCatchmentRadius = catchment;
    // Runs after the members are set, because the box and the sphere are computed from them.
    Refresh();
    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    // The search starts from this actor, so it has to wait until the position, the radius and the
    // box are the new ones.
    if (mKind == kSeating)
        FindSeat();
    return true;
}

bool EWaitingPoint::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    const float direction[3] = {mDirection.x, mDirection.y, mDirection.z};
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    archive->WriteVector(direction);
    archive->WriteVector(position);
    archive->WriteFloat(mRadius);
    archive->WriteFloat(mCatchmentRadius);
    archive->WriteBool(mShowInEditor);
    archive->WriteBool(mActive);
    archive->WriteInt(mKind);
    // The count goes before the identifiers so that the reader knows where the list ends.
    archive->WriteCount(static_cast<uint32_t>(mWaiting.size()));
    for (int32_t id : mWaiting)
        archive->WriteInt(id);
    archive->WriteFloat(mProbability);
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mDurationVariance);
    archive->WriteBool(mMarkerShown);
    archive->WriteBool(mMarkerInverted);
    return true;
}

bool EWaitingPoint::SerializeFrom(EArchive* archive)
{
    using namespace maprecord;
    if (!EActor::SerializeFrom(archive))
        return false;
    // Nothing reaches the members until the last field has been read; any early return leaves this
    // class's part of the point unchanged.
    float direction[3];
    float position[3];
    float radius = 0.0f;
    float catchment = 0.0f;
    bool show = false;
    bool active = false;
    int32_t kind = 0;
    uint32_t count = 0;
    if (!ReadVector(archive, direction) || !ReadVector(archive, position) || !ReadFloat(archive, radius) ||
        !ReadFloat(archive, catchment) || !ReadBool(archive, show) || !ReadBool(archive, active) ||
        !ReadInt(archive, kind) || !ArchiveComplete(archive->ReadCount(&count), 4))
        return false;
    // every identifier takes four bytes
    if (count > static_cast<uint64_t>(archive->GetBytesLeft()) / 4)
        return false;
    // The count has passed the size test by now, so the loop is bounded by the data: 40 remaining
    // bytes allow at most 10 identifiers.
    std::vector<int32_t> waiting;
    const EScene* scene = EScene::GetInstance();
    for (uint32_t k = 0; k < count; ++k)
    {
        // Each identifier is read even if it is then dropped, or the probability after the list
        // would be taken from the wrong place.
        int32_t id = -1;
        if (!ReadInt(archive, id))
            return false;
        // Without a scene nothing can be looked up and the list comes out empty.
        if (scene != nullptr && scene->GetGenericObject(id) != nullptr)
            waiting.push_back(id);
    }
    float probability = 0.0f;
    float duration = 0.0f;
    float variance = 0.0f;
    bool markerShown = false;
    bool markerInverted = false;
    if (!ReadFloat(archive, probability) || !ReadFloat(archive, duration) || !ReadFloat(archive, variance) ||
        !ReadBool(archive, markerShown) || !ReadBool(archive, markerInverted))
        return false;
    mDirection = kit::Vector(direction[0], direction[1], direction[2], 1.0f);
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    mRadius = radius;
    mCatchmentRadius = catchment;
    mShowInEditor = show;
    mActive = active;
    mKind = kind;
    mWaiting = std::move(waiting);
    mProbability = probability;
    mDuration = duration;
    mDurationVariance = variance;
    // Has to come after the position and the catchment radius are set, since the ring is sampled
    // from them.
    ShowLandingMarker(markerShown, markerInverted);
    // While a save game is loading the box and the grid entry are not renewed here.
    if (scene == nullptr || !scene->IsLoadingSaveGame())
        Refresh();
    return true;
}

// With refresh false the target gets the values but no new box and no grid entry, which is what
// the undo snapshots need. A live point has to be copied with refresh true.
void EWaitingPoint::CopyFrom(const EWaitingPoint& other, bool refresh)
{
    mDirection = other.mDirection;
    mPosition = other.mPosition;
    mRadius = other.mRadius;
    mCatchmentRadius = other.mCatchmentRadius;
    mProbability = other.mProbability;
    mDuration = other.mDuration;
    mActive = other.mActive;
    mKind = other.mKind;
    mWaiting = other.mWaiting;
    if (refresh)
        Refresh();
}

// --- the undo step ---

EWaitingPointUndoStep::EWaitingPointUndoStep(EWaitingPoint* point, const char* name)
    : EditorUndoRecord(BLString::Formatted("Edit WaitingPoint %s%s", name != nullptr ? ": " : "",
                                           name != nullptr ? name : "")
                           .GetText()),
      mPoint(point), mSnapshot(std::make_unique<EWaitingPoint>())
{
    // Keeps the snapshot from ever showing an editor sphere at the point's place.
    mSnapshot->mShowInEditor = false;
    mSnapshot->CopyFrom(*point, false);
}

EWaitingPointUndoStep::~EWaitingPointUndoStep()
{
    // the snapshot's list holds the point's civilians: they stay bound
    mSnapshot->mWaiting.clear();
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(mSnapshot.get(), true);
}

// Swaps the live point with the snapshot through a temporary. Afterwards the snapshot holds what
// the point had, which is why one method serves both directions.
void EWaitingPointUndoStep::Exchange()
{
    EWaitingPoint previous;
    previous.mShowInEditor = false;
    previous.CopyFrom(*mPoint, false);
    // The live point is refreshed, as its box and grid entry must follow the restored position and
    // radii.
    mPoint->CopyFrom(*mSnapshot, true);
    mSnapshot->CopyFrom(previous, false);
    // The temporary is destroyed at the end of this method. With the list still filled, the
    // destructor of a gazer kind would unbind civilians that belong to the live point.
    previous.mWaiting.clear();
    // The hook is optional and runs last, when both sides of the swap are complete.
    if (const auto& refresh = GetEditorHooks().onWaitingPointEdited)
        refresh();
}

bool EWaitingPointUndoStep::Undo()
{
    // With 80 in the point and 50 in the snapshot, this leaves 50 in the point and 80 in the
    // snapshot for Redo.
    Exchange();
    return true;
}

bool EWaitingPointUndoStep::Redo()
{
    // The same swap again, so it counts on Undo having run before it.
    Exchange();
    return true;
}
