#pragma once
// A force field: a sphere that pushes. Inside its radius ComputeForceAt
// yields a force along a fixed direction (type 0) or away from the centre
// (any other type), with a strength that falls off towards the rim (force
// type 1 linear, 2 quadratic, any other none). Blasts build one on the spot
// to ask objects for their reaction; placed in the map editor it is stored
// in maps and save games and drawn in the editor as a translucent sphere and
// cone, and exerts no force of its own.
//
// Map record, after the actor's: int32 version (257 written; above 257
// refused), position x y z, radius, int32 type, direction x y z, direction
// variation, force, force variation, int32 force type, force factor, int32
// duration, the force-volume name (wide; narrow up to 256).
// Save record, after the actor's: position, radius, type, direction,
// direction variation, force, force variation, force type, force factor,
// duration (count), force-volume name (wide), show (byte), reserved (count).
// Main thread only.

#include "game/world/EActor.h"
#include "game/world/EditorUndoHook.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

inline constexpr int32_t kForceFieldMapVersion = 257;
inline constexpr int32_t kForceFieldFirstWithWideName = 257;

class EForceField : public EActor
{
public:
    enum Type : int32_t
    {
        kDirectional = 0, // any other value is radial
    };
    enum ForceType : int32_t
    {
        kFallOffNone = 0,
        kFallOffLinear = 1,
        kFallOffQuadratic = 2,
    };

    // Every field at the parameterised constructor's value, with radius and
    // force 0 and the direction (0, 0, 0): shown in the editor, reserved 0.
    EForceField();
    // The defaults with these three, then the drawing.
    EForceField(const kit::Vector& position, float radius, float force);
    // A field the program makes for a moment (a blast): the defaults with
    // these values, hidden, never drawn and never an editor's undo step.
    EForceField(const kit::Vector& position, float radius, float force, int32_t type, int32_t forceType,
                float forceFactor, int32_t duration);
    // Leaves the scene grid.
    ~EForceField() override;

    bool SerializeTo(EArchive* archive) override;
    // False when the actor's part fails or the archive runs short.
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    // A newer or damaged record gives false; the field's own values are then
    // unchanged.
    bool ReadMapData(BLFile* file) override;

    // The force at a point: zero beyond the radius (the rim is inside);
    // t = distance / radius, e = 1 - t, a = 1 - t (1 - force factor); the
    // strength is e a force (linear), e e a force (quadratic) or the force;
    // along the stored direction as it is, or along the normalised offset
    // from the centre (zero at the centre). The result's w is 1.
    kit::Vector ComputeForceAt(const kit::Vector& point) const;

    // Position, radius, type, direction and its variation, force and its
    // variation, force type, force factor, duration and the force-volume
    // name; with redraw, the drawing follows.
    void CopyValues(const EForceField& other, bool redraw);
    // Rebuilds the editor's sphere and cone, the box and the grid entry;
    // only while shown and no game runs.
    void UpdateDrawing();

    // Editor setters: each first records its undo step in the editor.
    void SetPosition(const kit::Vector& position);
    void SetRadius(float radius);
    void SetType(int32_t type);
    void SetDirection(const kit::Vector& direction);
    void SetDirectionVariation(float variation);
    void SetForce(float force);
    void SetForceVariation(float variation);
    void SetForceType(int32_t type);
    void SetForceFactor(float factor);
    void SetDuration(int32_t duration);
    void SetForceVolume(const BLWString& name);

    const kit::Vector& GetPosition() const { return mPosition; }
    float GetFieldRadius() const { return mRadius; }
    int32_t GetFieldType() const { return mFieldType; }
    const kit::Vector& GetDirection() const { return mDirection; }
    float GetDirectionVariation() const { return mDirectionVariation; }
    float GetForce() const { return mForce; }
    float GetForceVariation() const { return mForceVariation; }
    int32_t GetForceType() const { return mForceType; }
    float GetForceFactor() const { return mForceFactor; }
    int32_t GetDuration() const { return mDuration; }
    const BLWString& GetForceVolume() const { return mForceVolume; }
    bool IsShown() const { return mShow; }
    void SetShown(bool show) { mShow = show; }
    int32_t GetReserved() const { return mReserved; }
    void SetReserved(int32_t value) { mReserved = value; }

    // The editor drawing; null until drawn.
    const std::shared_ptr<kit::MeshBufferObject>& GetSphereObject() const { return mSphereObject; }
    const std::shared_ptr<kit::MeshBufferObject>& GetConeObject() const { return mConeObject; }

    // Fills a buffer with the ten-sided cone of height force along +z (base
    // radius 0.2 force; a force that is not positive reverses the winding):
    // 60 vertices of position and colour, blue 255, green 255, red 0, alpha
    // 64. The force volume draws the same cone.
    static void BuildCone(kit::MeshBuffer& buffer, float force);

private:
    // Records the setter's undo step when the editor records.
    void RecordUndo(const char* what);
    // An editor's change: the undo step named what, then the field takes the
    // value; a field that shapes the drawing redraws it.
    template <typename T>
    void Edit(const char* what, T& field, const T& value, bool redraws);

    // saved
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float mRadius = 0.0f;
    int32_t mFieldType = kDirectional;
    kit::Vector mDirection{0.0f, 0.0f, 0.0f, 1.0f};
    float mDirectionVariation = 0.0f;
    float mForce = 0.0f;
    float mForceVariation = 0.0f;
    int32_t mForceType = kFallOffNone;
    float mForceFactor = 1.0f;
    int32_t mDuration = 0;
    BLWString mForceVolume;
    bool mShow = true;
    int32_t mReserved = 0;
    // presentation (never saved)
    std::shared_ptr<kit::MeshBuffer> mSphereMesh;
    std::shared_ptr<kit::MeshBufferObject> mSphereObject;
    std::shared_ptr<kit::MeshBuffer> mConeMesh;
    std::shared_ptr<kit::MeshBufferObject> mConeObject;
    // kept for the objects the field acts on; nothing fills them yet
    std::vector<EActor*> mAffected;
    std::vector<EActor*> mAffectedBefore;
};

// The editor's undo step of a force field setter: a copy of the field's
// values, exchanged with the field's on Undo and on Redo.
class ForceFieldUndoStep : public EditorUndoRecord
{
public:
    // Named "Edit ForceField : <what>".
    ForceFieldUndoStep(EForceField* field, const char* what);

    bool Undo() override;
    bool Redo() override;
    int32_t GetMemorySize() const override;

    const EForceField& GetStored() const { return mStored; }

private:
    void Exchange();

    EForceField* mField;
    EForceField mStored;
};
