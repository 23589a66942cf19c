#pragma once
// A start entry point: a marked place at the edge of the playing area from
// which the player's units enter the map, with a facing direction. A vehicle
// that names a start entry point is put there, turned to its heading, and
// drives in to its home position; mission scripts find the points by name
// and identifier. The map editor places, moves and turns them.

#include "game/world/EActor.h"
#include "game/world/EditorUndoHook.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

class EStartEntryPoint : public EActor
{
public:
    static constexpr int32_t kMapVersion = 256;
    // The radius every point read from a map takes: the map record has none.
    static constexpr float kDefaultRadius = 100.0f;

    EStartEntryPoint();
    // Position and radius as given, then Refresh.
    EStartEntryPoint(const kit::Vector& position, float radius);
    ~EStartEntryPoint() override;

    // ---- Setters; in the editor each first records an undo step named
    // after it.
    void SetDirection(const kit::Vector& direction);
    // Snapped onto the ground below (object floors included) from 150 above.
    void SetPosition(const kit::Vector& position);
    void Move(float dx, float dy, float dz);
    // The point's height becomes the ground under it plus the radius, or the
    // ground itself.
    void MoveToFloor();
    void MoveCenterToFloor();

    const kit::Vector& GetDirection() const { return mDirection; }
    const kit::Vector& GetPosition() const { return mPosition; }
    float GetRadius() const override { return mRadius; }
    // atan2(y, x) of the direction, in [0, 2 pi).
    float GetHeading() const;

    // ---- Editor display
    // The world tick sets it every frame in the editor.
    void SetShowInEditor(bool show);
    bool IsShownInEditor() const { return mShowInEditor; }
    // Rebuilds the editor sphere and the scene-grid registration.
    void Refresh();
    const std::shared_ptr<kit::MeshBufferObject>& GetSphereObject() const { return mSphereObject; }
    const std::shared_ptr<kit::MeshBuffer>& GetSphereMesh() const { return mSphereMesh; }
    void DrawDebug(bool selected) const;
    void DrawEditor(bool selected) const;

    // ---- Records
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // What an undo step keeps: direction, position and radius.
    void CopyFrom(const EStartEntryPoint& other, bool refresh);

    // ---- Fields, in order
    kit::Vector mDirection{1.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float mRadius = kDefaultRadius;
    bool mShowInEditor = true;

private:
    void RecordUndo(const char* name);
    void ReleaseSphere();

    std::shared_ptr<kit::MeshBuffer> mSphereMesh;
    std::shared_ptr<kit::MeshBufferObject> mSphereObject;
};

// The editor's undo step of a start entry point setter: a snapshot of the
// point's values, exchanged with the point's on Undo and on Redo.
class EStartEntryPointUndoStep : public EditorUndoRecord
{
public:
    // Named "Edit StartEntryPoint: <name>".
    EStartEntryPointUndoStep(EStartEntryPoint* point, const char* name);
    ~EStartEntryPointUndoStep() override;

    bool Undo() override;
    bool Redo() override;
    int32_t GetMemorySize() const override { return 236; }

    const EStartEntryPoint& GetSnapshot() const { return *mSnapshot; }

private:
    void Exchange();

    EStartEntryPoint* mPoint;
    std::unique_ptr<EStartEntryPoint> mSnapshot;
};
