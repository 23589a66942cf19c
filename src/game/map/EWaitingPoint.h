#pragma once
// A waiting point: a circular spot where units gather or wait. Civilians stop
// or sit there, onlookers gather round a place or an object, passengers wait
// at bus stops and taxi stations, and fire-brigade boats are put into or
// taken out of the water at landing stages. The persons' behaviours decide
// who goes where; the point keeps the data they read and the list of who is
// waiting.

#include "game/world/EActor.h"
#include "game/world/EditorUndoHook.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

class EWaitingPoint : public EActor
{
public:
    // The kinds, in the order of the editor's "Types" list.
    enum Kind : int32_t
    {
        kCivilWait = 0,
        kGazerLocation = 1,
        kTaxiStation = 2,
        kBusStop = 3,
        kGazerTarget = 4,
        kGangsterStop = 5,
        kTfmbLandingStage = 6,
        kFmbLandingStage = 7,
        kSeating = 8,
        // onlookers round an object (no editor name)
        kObjectOnlookers = 9,
    };
    static constexpr int32_t kMapVersion = 260;

    EWaitingPoint();
    EWaitingPoint(const kit::Vector& position, float radius);
    ~EWaitingPoint() override;

    // ---- Setters; in the editor each first records an undo step named
    // after it.
    void SetDirection(const kit::Vector& direction);
    void SetPosition(const kit::Vector& position);
    void SetRadius(float radius);
    // Hides the landing-stage marker in the editor first; no refresh.
    void SetCatchmentRadius(float radius);
    void Move(float dx, float dy, float dz);
    // The point's height becomes the ground under it plus the radius, or the
    // ground itself.
    void MoveToFloor();
    void MoveCenterToFloor();
    // Values outside 0..1 are ignored.
    void SetProbability(float probability);

    const kit::Vector& GetDirection() const { return mDirection; }
    const kit::Vector& GetPosition() const { return mPosition; }
    float GetRadius() const override { return mRadius; }
    float GetCatchmentRadius() const { return mCatchmentRadius; }
    float GetProbability() const { return mProbability; }

    // Deactivation during a game releases the waiting civilians of gazer
    // points (kinds 1 and 4) and empties the list for every kind.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }

    // ---- The waiting list, by identifier, in arrival order.
    void AddWaiting(const EActor* actor);
    // False when the actor is not waiting.
    bool RemoveWaiting(const EActor* actor);
    // The first waiting actor that still exists, taken off the list (those
    // gone meanwhile are dropped); null when none is left.
    EActor* PopFirstWaiting();
    bool IsWaiting(int32_t actorId) const;
    int32_t GetWaitingCount() const { return static_cast<int32_t>(mWaiting.size()); }
    const std::vector<int32_t>& GetWaitingIds() const { return mWaiting; }

    // The seat of a "Seating" point, or the watched object of a kind-9
    // point, by identifier; -1 none.
    int32_t GetLinkedObjectId() const { return mLinkedObjectId; }
    void SetLinkedObjectId(int32_t id) { mLinkedObjectId = id; }
    // A "Seating" point whose seat was found.
    bool HasSeat() const { return mLinkedObjectId != -1; }
    // Looks up the seat of a "Seating" point: the first object near the
    // point whose prototype file ends in "_seat" and a four-character
    // extension.
    void FindSeat();

    // ---- Editor display
    // The world tick sets it every frame in the editor.
    void SetShowInEditor(bool show);
    bool IsShownInEditor() const { return mShowInEditor; }
    // Rebuilds the editor sphere and the scene-grid registration.
    void Refresh();
    const std::shared_ptr<kit::MeshBufferObject>& GetSphereObject() const { return mSphereObject; }
    void DrawDebug() const;
    void DrawEditor();

    // ---- The landing-stage marker: squares round the catchment circle on
    // the land side, or the water side when inverted.
    void ShowLandingMarker(bool show, bool inverted);
    bool IsMarkerShown() const { return mMarkerShown; }
    bool IsMarkerInverted() const { return mMarkerInverted; }
    const std::shared_ptr<kit::MeshBuffer>& GetMarkerMesh() const { return mMarkerMesh; }

    // ---- Records
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // What an undo step keeps: direction, position, radii, probability,
    // duration, active flag, kind and the waiting list.
    void CopyFrom(const EWaitingPoint& other, bool refresh);

    // ---- Fields, in order
    kit::Vector mDirection{1.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float mRadius = 100.0f;
    float mCatchmentRadius = 100.0f;
    bool mShowInEditor = true;
    bool mActive = true;
    int32_t mKind = kCivilWait;
    // actor identifiers
    std::vector<int32_t> mWaiting;
    float mProbability = 1.0f;
    // the base waiting time and a random extra, in seconds
    float mDuration = 5.0f;
    float mDurationVariance = 3.0f;
    int32_t mLinkedObjectId = -1;

private:
    void RecordUndo(const char* name);
    void ReleaseSphere();
    void ReleaseMarker();
    // Kinds 1 and 4 on deactivation, 1 to 4 on destruction.
    void ReleaseCivilians();

    std::shared_ptr<kit::MeshBuffer> mSphereMesh;
    std::shared_ptr<kit::MeshBufferObject> mSphereObject;
    std::shared_ptr<kit::MeshBuffer> mMarkerMesh;
    std::shared_ptr<kit::MeshBufferObject> mMarkerObject;
    bool mMarkerShown = false;
    bool mMarkerInverted = false;
};

// The editor's undo step of a waiting point setter: a snapshot of the
// point's values, exchanged with the point's on Undo and on Redo.
class EWaitingPointUndoStep : public EditorUndoRecord
{
public:
    // Named "Edit WaitingPoint: <name>".
    EWaitingPointUndoStep(EWaitingPoint* point, const char* name);
    ~EWaitingPointUndoStep() override;

    bool Undo() override;
    bool Redo() override;
    int32_t GetMemorySize() const override { return 252; }

    const EWaitingPoint& GetSnapshot() const { return *mSnapshot; }

private:
    void Exchange();

    EWaitingPoint* mPoint;
    std::unique_ptr<EWaitingPoint> mSnapshot;
};
