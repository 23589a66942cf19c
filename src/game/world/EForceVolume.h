#pragma once
// A force volume: a prism placed in the map editor, a ground outline
// extruded upwards by a height, with a push direction and a force. Maps and
// save games carry it; the editor draws it as a translucent prism with a
// cone at the outline's centre. It exerts no force of its own; a force field
// can name it.
//
// Map record, after the actor's: int32 version (256 written; above 256
// refused), position x y z, the outline's own record, height, direction
// x y z, force. Save record, after the actor's: the outline's save record,
// position, height, direction, force, show (byte).
// Main thread only.

#include "game/map/EPolygon.h"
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

inline constexpr int32_t kForceVolumeMapVersion = 256;

class EForceVolume : public EActor
{
public:
    EForceVolume();
    // Leaves the scene grid.
    ~EForceVolume() override;

    bool SerializeTo(EArchive* archive) override;
    // False when the actor's part or the outline fails, or the archive runs
    // short. No redraw: the drawn stamp takes the outline's counter.
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    // A newer or damaged record gives false; the volume's own values are
    // then unchanged.
    bool ReadMapData(BLFile* file) override;

    // Position, the outline's points, height, direction and force; with
    // redraw, the drawing follows.
    void CopyValues(const EForceVolume& other, bool redraw);
    // Rebuilds the editor's prism and cone, the box and the grid entry when
    // the outline changed since the last drawing (or the stamp was reset);
    // never while a game runs. Fewer than three points, or not shown, take
    // the drawing away and the volume out of the grid.
    void UpdateDrawing();

    // Editor setters: each first records its undo step in the editor.
    void SetPosition(const kit::Vector& position);
    void SetPolygon(const EPolygon& polygon);
    void SetHeight(float height);
    // Normalised; a zero vector stays zero.
    void SetDirection(const kit::Vector& direction);
    void SetForce(float force);

    const kit::Vector& GetPosition() const { return mPosition; }
    EPolygon& GetOutline() { return mOutline; }
    const EPolygon& GetOutline() const { return mOutline; }
    float GetHeight() const { return mHeight; }
    const kit::Vector& GetDirection() const { return mDirection; }
    float GetForce() const { return mForce; }
    bool IsShown() const { return mShow; }
    void SetShown(bool show) { mShow = show; }
    int32_t GetDrawnStamp() const { return mDrawnStamp; }

    // The editor drawing; null until drawn.
    const std::shared_ptr<kit::MeshBuffer>& GetPrismMesh() const { return mPrismMesh; }
    const std::shared_ptr<kit::MeshBufferObject>& GetPrismObject() const { return mPrismObject; }
    const std::shared_ptr<kit::MeshBufferObject>& GetConeObject() const { return mConeObject; }

private:
    void RecordUndo(const char* what);
    void ReleaseDrawing();

    // saved
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    EPolygon mOutline;
    float mHeight = 50.0f;
    kit::Vector mDirection{0.0f, 0.0f, 1.0f, 1.0f};
    float mForce = 0.0f;
    bool mShow = true;
    // derived: the outline's change counter when last drawn; -1 redraws
    int32_t mDrawnStamp = 0;
    // presentation (never saved)
    std::shared_ptr<kit::MeshBuffer> mPrismMesh;
    std::shared_ptr<kit::MeshBufferObject> mPrismObject;
    std::shared_ptr<kit::MeshBuffer> mConeMesh;
    std::shared_ptr<kit::MeshBufferObject> mConeObject;
    // kept for the objects the volume acts on; nothing fills it yet
    std::vector<EActor*> mAffected;
};

// The editor's undo step of a force volume setter: a copy of the volume's
// values, exchanged with the volume's on Undo and on Redo.
class ForceVolumeUndoStep : public EditorUndoRecord
{
public:
    // Named "Edit ForceVolume : <what>".
    ForceVolumeUndoStep(EForceVolume* volume, const char* what);

    bool Undo() override;
    bool Redo() override;
    int32_t GetMemorySize() const override;

    const EForceVolume& GetStored() const { return mStored; }

private:
    void Exchange();

    EForceVolume* mVolume;
    EForceVolume mStored;
};
