/*
 * Computes the push a spherical field gives at a point, and stores, edits and draws such fields.
 * ComputeForceAt reads only the stored values, so a field built for one query needs neither the
 * scene grid nor a drawing. The two save formats and the two map formats each run through the same
 * fields in a fixed order, and the readers fill locals first and assign only after the last read
 * succeeds. Editor setters go through Edit, which records a ForceFieldUndoStep before it changes
 * the field and then redraws where asked. CopyValues moves values between a field and its undo
 * copy, and UpdateDrawing brings meshes, bounding box and grid entry into line with them.
 */
#include "game/world/EForceField.h"

#include "game/controller/Game.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/world/GroundMarkers.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLSystemUtils.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cmath>
#include <cstring>

using maprecord::ArchiveComplete;

namespace
{

// Vertices of the editor drawings: position, then the colour bytes blue,
// green, red, alpha.
constexpr int32_t kVertexBytes = 16;
// Each side takes two triangles of three unshared vertices, one in the base and one on the flank:
// 10 * 6 = 60 vertices, 960 bytes at 16 bytes each.
constexpr int32_t kConeSides = 10;
constexpr int32_t kConeVertices = kConeSides * 6;

// The colour offset of 12 follows the three position floats; it must agree with what
// VertexWriter::Put writes.
kit::VertexLayout ColouredLayout()
{
    kit::VertexLayout layout;
    layout.stride = kVertexBytes;
    layout.positionOffset = 0;
    layout.colorOffset = 12;
    return layout;
}

// Writes vertices one after another into a locked buffer. It has no end check, so the caller must
// put no more vertices than it locked.
struct VertexWriter
{
    uint8_t* p;
    uint8_t colour[4];

    // Twelve bytes of position and four of colour fill one 16-byte vertex exactly, then p moves to
    // the next.
    void Put(float x, float y, float z)
    {
        const float xyz[3] = {x, y, z};
        std::memcpy(p, xyz, 12);
        std::memcpy(p + 12, colour, 4);
        p += kVertexBytes;
    }
    void Put(const kit::Vector& v) { Put(v.x, v.y, v.z); }
};

} // namespace

// Draws nothing, which lets Exchange and ForceFieldUndoStep use a default field as a plain holder
// of values.
EForceField::EForceField() : EActor(kActorForceField) {}

EForceField::EForceField(const kit::Vector& position, float radius, float force) : EActor(kActorForceField)
{
    // The w is set to 1 whatever the caller passes, as both SerializeFrom and this constructor's
    // siblings do.
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mRadius = radius;
    mForce = force;
    mDirection = kit::Vector(0.0f, 0.0f, 1.0f, 1.0f);
    UpdateDrawing();
}

EForceField::EForceField(const kit::Vector& position, float radius, float force, int32_t type,
                         int32_t forceType, float forceFactor, int32_t duration)
    : EActor(kActorForceField)
{
    // With the field hidden, UpdateDrawing returns at once, so no mesh is made and the grid entry
    // is left alone.
    mShow = false;
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mRadius = radius;
    mForce = force;
    mDirection = kit::Vector(0.0f, 0.0f, 1.0f, 1.0f);
    mFieldType = type;
    mForceType = forceType;
    mForceFactor = forceFactor;
    mDuration = duration;
}

EForceField::~EForceField()
{
    // This also runs for fields that UpdateDrawing never put into the grid, such as the temporary
    // in Exchange; the grid itself may be absent too.
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(this, true);
}

// The order here is the format: SerializeFrom must read the same fields in the same order. Only x,
// y and z of the vectors are written.
bool EForceField::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    const float direction[3] = {mDirection.x, mDirection.y, mDirection.z};
    archive->WriteVector(position);
    archive->WriteFloat(mRadius);
    archive->WriteInt(mFieldType);
    archive->WriteVector(direction);
    archive->WriteFloat(mDirectionVariation);
    archive->WriteFloat(mForce);
    archive->WriteFloat(mForceVariation);
    archive->WriteInt(mForceType);
    archive->WriteFloat(mForceFactor);
    // The signed duration travels as an unsigned count and is cast back on reading, so -1 goes out
    // as 4294967295 and returns as -1.
    archive->WriteCount(static_cast<uint32_t>(mDuration));
    archive->WriteString(mForceVolume);
    archive->WriteUChar(mShow ? 1 : 0);
    archive->WriteCount(static_cast<uint32_t>(mReserved));
    return true;
}

// On a short archive the field's own values stay as they were, but the actor's part has already
// been read by then.
bool EForceField::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    float position[3];
    float direction[3];
    float radius = 0.0f;
    float directionVariation = 0.0f;
    float force = 0.0f;
    float forceVariation = 0.0f;
    float forceFactor = 0.0f;
    int32_t type = 0;
    int32_t forceType = 0;
    uint32_t duration = 0;
    uint32_t reserved = 0;
    uint8_t show = 0;
    BLWString name;
    // The number beside each read is the size in bytes of a complete value: 12 for three floats, 4
    // for a float, integer or count.
    if (!ArchiveComplete(archive->ReadVector(position), 12) ||
        !ArchiveComplete(archive->ReadFloat(&radius), 4) || !ArchiveComplete(archive->ReadInt(&type), 4) ||
        !ArchiveComplete(archive->ReadVector(direction), 12) ||
        !ArchiveComplete(archive->ReadFloat(&directionVariation), 4) ||
        !ArchiveComplete(archive->ReadFloat(&force), 4) ||
        !ArchiveComplete(archive->ReadFloat(&forceVariation), 4) ||
        !ArchiveComplete(archive->ReadInt(&forceType), 4) ||
        !ArchiveComplete(archive->ReadFloat(&forceFactor), 4) ||
        !ArchiveComplete(archive->ReadCount(&duration), 4))
        return false;
    // The result of the name is not tested itself; the show byte and reserved count after it must
    // still be complete.
    archive->ReadString(&name);
    if (!ArchiveComplete(archive->ReadUChar(&show), 1) || !ArchiveComplete(archive->ReadCount(&reserved), 4))
        return false;
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    mRadius = radius;
    mFieldType = type;
    mDirection = kit::Vector(direction[0], direction[1], direction[2], 1.0f);
    mDirectionVariation = directionVariation;
    mForce = force;
    mForceVariation = forceVariation;
    mForceType = forceType;
    mForceFactor = forceFactor;
    mDuration = static_cast<int32_t>(duration);
    mForceVolume = name;
    mShow = show != 0;
    mReserved = static_cast<int32_t>(reserved);
    // Comes after mShow is assigned, because the loaded flag decides whether anything is drawn.
    UpdateDrawing();
    return true;
}

// The version goes first among the field's own values so that ReadMapData can choose the name's
// format. The show flag and the reserved value are not part of this record, and the chain stops at
// the first write that fails.
bool EForceField::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    return EActor::WriteMapData(file) && WriteInt(file, kForceFieldMapVersion) &&
           WriteXyz(file, mPosition.x, mPosition.y, mPosition.z) && WriteFloat(file, mRadius) &&
           WriteInt(file, mFieldType) && WriteXyz(file, mDirection.x, mDirection.y, mDirection.z) &&
           WriteFloat(file, mDirectionVariation) && WriteFloat(file, mForce) &&
           WriteFloat(file, mForceVariation) && WriteInt(file, mForceType) &&
           WriteFloat(file, mForceFactor) && WriteInt(file, mDuration) &&
           WriteWStringToFile(file, mForceVolume);
}

bool EForceField::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    // Older versions pass: 256 is read with a narrow name, 257 with a wide one, and 258 is refused
    // before any further value is read.
    if (!ReadInt(file, version) || version > kForceFieldMapVersion)
        return false;
    // Starting from the current vectors keeps their w, since the reads below supply only x, y and
    // z.
    kit::Vector position = mPosition;
    kit::Vector direction = mDirection;
    float radius = 0.0f;
    float directionVariation = 0.0f;
    float force = 0.0f;
    float forceVariation = 0.0f;
    float forceFactor = 0.0f;
    int32_t type = 0;
    int32_t forceType = 0;
    int32_t duration = 0;
    BLWString name;
    if (!ReadPosition(file, position.x, position.y, position.z, "Force field", GetId()) ||
        !ReadFloat(file, radius) || !ReadInt(file, type) ||
        !ReadXyz(file, direction.x, direction.y, direction.z) || !ReadFloat(file, directionVariation) ||
        !ReadFloat(file, force) || !ReadFloat(file, forceVariation) || !ReadInt(file, forceType) ||
        !ReadFloat(file, forceFactor) || !ReadInt(file, duration))
        return false;
    if (!ReadName(file, version >= kForceFieldFirstWithWideName, name))
        return false;
    mPosition = position;
    mRadius = radius;
    mFieldType = type;
    mDirection = direction;
    mDirectionVariation = directionVariation;
    mForce = force;
    mForceVariation = forceVariation;
    mForceType = forceType;
    mForceFactor = forceFactor;
    mDuration = duration;
    mForceVolume = name;
    UpdateDrawing();
    return true;
}

// The variations, the duration and the force-volume name play no part in the result.
kit::Vector EForceField::ComputeForceAt(const kit::Vector& point) const
{
    const kit::Vector d(point.x - mPosition.x, point.y - mPosition.y, point.z - mPosition.z);
    // The test below is written as a negated comparison so that a distance that is not a number
    // also gives zero. The radius test keeps 0 / 0 out of the division at the centre of a field
    // with radius 0.
    const float dist = d.Length();
    // a field without a radius reaches no point, its centre included
    if (!(dist <= mRadius) || !(mRadius > 0.0f))
        return kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    const float t = dist / mRadius;
    const float e = 1.0f - t;
    // The force factor is the value a reaches at the rim. With radius 100, distance 50, force 10
    // and factor 0.5, t and e are 0.5 and a is 0.75, so linear gives 3.75 and quadratic 1.875.
    // Factor 1 keeps a at 1. At the rim e is 0, so both fall-offs end at zero, while a field
    // without fall-off still has its full force there.
    const float a = 1.0f - t * (1.0f - mForceFactor);
    float strength = mForce;
    if (mForceType == kFallOffLinear)
        strength = e * a * mForce;
    else if (mForceType == kFallOffQuadratic)
        strength = e * e * a * mForce;
    // The stored direction is not normalised, so its length scales the force: (0, 0, 2) doubles
    // it.
    kit::Vector direction(mDirection.x, mDirection.y, mDirection.z);
    if (mFieldType != kDirectional)
    {
        direction = d;
        direction.Normalize();
    }
    return kit::Vector(direction.x * strength, direction.y * strength, direction.z * strength, 1.0f);
}

// The show flag, the reserved value, the actor's own data and the drawing stay those of the
// target. Undo copies pass false for redraw, so that they never build a drawing.
void EForceField::CopyValues(const EForceField& other, bool redraw)
{
    mPosition = other.mPosition;
    mRadius = other.mRadius;
    mFieldType = other.mFieldType;
    mDirection = other.mDirection;
    mDirectionVariation = other.mDirectionVariation;
    mForce = other.mForce;
    mForceVariation = other.mForceVariation;
    mForceType = other.mForceType;
    mForceFactor = other.mForceFactor;
    mDuration = other.mDuration;
    mForceVolume = other.mForceVolume;
    if (redraw)
        UpdateDrawing();
}

void EForceField::BuildCone(kit::MeshBuffer& buffer, float force)
{
    // A buffer that already has the right size is refilled in place, so repeated edits do not
    // allocate again.
    if (buffer.GetVertexCount() != kConeVertices)
        buffer.AllocateVertices(ColouredLayout(), kConeVertices);
    uint8_t* bytes = buffer.LockVertices(0, kConeVertices);
    if (bytes == nullptr)
        return;
    VertexWriter out{bytes, {255, 255, 0, 64}};
    // A negative force gives a negative base radius and an apex below the base; force 10 gives
    // radius 2 and an apex at z = 10.
    const float base = 0.2f * force;
    const kit::Vector centre(0.0f, 0.0f, 0.0f);
    const kit::Vector apex(0.0f, 0.0f, force);
    auto corner = [base](int32_t i)
    {
        const float angle = 2.0f * kit::kPi * static_cast<float>(i) / static_cast<float>(kConeSides);
        return kit::Vector(base * std::cos(angle), base * std::sin(angle), 0.0f);
    };
    // The last side uses corner 10, whose angle is a full turn, and so closes the cone at corner
    // 0.
    for (int32_t i = 0; i < kConeSides; ++i)
    {
        // a force that is not positive turns the cone over: the winding
        // turns with it
        const kit::Vector first = force > 0.0f ? corner(i) : corner(i + 1);
        const kit::Vector second = force > 0.0f ? corner(i + 1) : corner(i);
        out.Put(first);
        out.Put(centre);
        out.Put(second);
        out.Put(second);
        out.Put(apex);
        out.Put(first);
    }
    buffer.UnlockVertices();
    buffer.SetPrimitiveType(kit::PrimitiveType::TriangleList);
    buffer.SetPrimitiveCount(kConeVertices / 3);
}

void EForceField::UpdateDrawing()
{
    if (!mShow || QOR::Game::GetInstance() != nullptr)
        return;

    // The mesh is created once and kept together with its object; later calls only refill it.
    if (!mConeMesh)
    {
        mConeMesh = std::make_shared<kit::MeshBuffer>();
        mConeObject = kit::MeshBufferObject::Create(mConeMesh);
    }
    BuildCone(*mConeMesh, mForce);
    mConeObject->SetPosition(mPosition);
    // A radial field has no single direction to show, so its cone gets an empty mask.
    mConeObject->SetVisibleBitmask(mFieldType == kDirectional ? 0xFFFFFFFFu : 0u);

    groundmarkers::ShowEditorSphere(mSphereMesh, mSphereObject, mPosition, mRadius);

    // The box is reset first because extending alone could never shrink it after a smaller radius.
    // A centre at x = 10 with radius 5 spans 5 to 15 in x.
    ResetBoundingBox();
    ExtendBoundingBox(mPosition.x - mRadius, mPosition.y - mRadius, mPosition.z - mRadius);
    ExtendBoundingBox(mPosition.x + mRadius, mPosition.y + mRadius, mPosition.z + mRadius);
    if (SceneGrid* grid = GetSceneGrid())
    {
        // The field goes back in only if it was taken out, so redrawing does not add a field that
        // was not in the grid.
        if (grid->RemoveActor(this, false))
            grid->InsertActor(this);
    }
}

void EForceField::RecordUndo(const char* what)
{
    // The step, with its full copy of the values, is made only while the editor records.
    if (IsEditorRecordingUndo())
        RecordEditorUndo(new ForceFieldUndoStep(this, what));
}

template <typename T>
void EForceField::Edit(const char* what, T& field, const T& value, bool redraws)
{
    // Must come before the assignment: the step copies the field as it is now, and afterwards the
    // old value would be lost.
    RecordUndo(what);
    field = value;
    if (redraws)
        UpdateDrawing();
}

void EForceField::SetPosition(const kit::Vector& position)
{
    Edit("Position", mPosition, position, true);
}

// A radius of zero or less makes ComputeForceAt return zero everywhere.
void EForceField::SetRadius(float radius)
{
    Edit("Radius", mRadius, radius, true);
}

void EForceField::SetType(int32_t type)
{
    Edit("Type", mFieldType, type, false);
}

void EForceField::SetDirection(const kit::Vector& direction)
{
    Edit("Direction", mDirection, direction, true);
}

void EForceField::SetDirectionVariation(float variation)
{
    Edit("Direction Variation", mDirectionVariation, variation, false);
}

// A negative force turns the push into a pull: a radial field then draws towards its centre.
void EForceField::SetForce(float force)
{
    Edit("Force", mForce, force, true);
}

void EForceField::SetForceVariation(float variation)
{
    Edit("Force Variation", mForceVariation, variation, false);
}

void EForceField::SetForceType(int32_t type)
{
    Edit("Force Type", mForceType, type, false);
}

// Factor 0 makes a equal to e, so a linear fall-off behaves as a squared one and a quadratic as a
// cubed one.
void EForceField::SetForceFactor(float factor)
{
    Edit("Force Factor", mForceFactor, factor, false);
}

void EForceField::SetDuration(int32_t duration)
{
    Edit("Duration", mDuration, duration, false);
}

void EForceField::SetForceVolume(const BLWString& name)
{
    Edit("ForceVolume", mForceVolume, name, false);
}

// --- undo ---

ForceFieldUndoStep::ForceFieldUndoStep(EForceField* field, const char* what)
    : EditorUndoRecord(BLString::Formatted("Edit ForceField %s%s", ": ", what).GetText()), mField(field)
{
    // Takes the values from before the edit. The step keeps a plain pointer to the field, which
    // must therefore outlive every Undo and Redo.
    mStored.CopyValues(*field, false);
}

// Swapping lets one stored copy serve both ways. After a radius edit from 100 to 150 the step
// holds 100; Undo puts 100 into the field and keeps 150, and Redo swaps them back. The calls must
// therefore alternate. Only the live field is redrawn.
void ForceFieldUndoStep::Exchange()
{
    EForceField previous;
    previous.CopyValues(*mField, false);
    mField->CopyValues(mStored, true);
    mStored.CopyValues(previous, false);
}

bool ForceFieldUndoStep::Undo()
{
    Exchange();
    return true;
}

bool ForceFieldUndoStep::Redo()
{
    Exchange();
    return true;
}

int32_t ForceFieldUndoStep::GetMemorySize() const
{
    // Covers the step with its embedded field copy, but not memory its members allocate elsewhere.
    return static_cast<int32_t>(sizeof(*this));
}
