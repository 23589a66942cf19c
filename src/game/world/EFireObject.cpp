/*
 * Keeps the state of a fire object and carries it through editing, map files, save records and the
 * network. The editing calls record an undo step first, then change the values and, where place or
 * size changed, refresh the bounding box, the grid entry and the editor rings. Loading reads a
 * record into locals or a scratch state and applies it once it is whole, so a damaged one is
 * refused before the fire's own fields change. The network part compares the object with its net
 * copy, which holds the values last sent, and writes the groups that differ in the order the
 * reader expects.
 */
#include "game/world/EFireObject.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/CircleBillboard.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using maprecord::ArchiveComplete;

namespace
{

EScene* Scene()
{
    return EScene::GetInstance();
}

// Null when there is no scene; callers test the pointer before they touch the grid.
SceneGrid* Grid()
{
    EScene* scene = Scene();
    return scene != nullptr ? &scene->GetGrid() : nullptr;
}

// Without a scene the answer is false, so callers go down the normal path and meet their own null
// checks there.
bool SceneSilent()
{
    EScene* scene = Scene();
    return scene != nullptr && scene->IsNetworkCopySilent();
}

QOR::Game* GameObject()
{
    return QOR::Game::GetInstance();
}

// False as well when there is no game at all.
bool InHostGame()
{
    QOR::Game* game = GameObject();
    return game != nullptr && game->IsHost();
}

void WriteMatrix(EArchive* archive, const kit::Matrix3& m)
{
    archive->PutMatrix3x3(m.m);
}

void WriteXyz(EArchive* archive, const kit::Vector& v)
{
    const float xyz[3] = {v.x, v.y, v.z};
    archive->PutVector(xyz);
}

// Three floats make the 12 bytes checked for. On a short read v keeps its old value; on success w
// becomes 1 whatever the writer had there, since w is not part of the record.
bool ReadXyz(EArchive* archive, kit::Vector& v)
{
    float xyz[3];
    if (!ArchiveComplete(archive->TakeVector(xyz), 12))
        return false;
    v = kit::Vector(xyz[0], xyz[1], xyz[2], 1.0f);
    return true;
}

// Any byte other than 0 reads as true. On a short read the caller's value stays untouched.
bool ReadByteFlag(EArchive* archive, bool& value)
{
    uint8_t byte = 0;
    if (!ArchiveComplete(archive->TakeUChar(&byte), 1))
        return false;
    value = byte != 0;
    return true;
}

// Which side of a threshold a value lies on; equal counts as above.
bool Above(float value, float threshold)
{
    return value >= threshold;
}

} // namespace

// ---------------------------------------------------------------- life

EFireObject::EFireObject() : EActor(kActorFireObject)
{
    // No material is resolved and no bounds are computed here; the map and save readers do both
    // once they know the name, the place and the radii.
    mSmutTextureName = "black.dds";
    if (IsEditorMode())
    {
        mShown = true;
        mRingsShown = true;
        CreateRings();
    }
}

EFireObject::EFireObject(const kit::Vector& position, float innerRadius, float outerRadius,
                         const char* material)
    : EActor(kActorFireObject)
{
    mPosition = kit::Vector(position.x, position.y, position.z, position.w);
    mInnerRadius = innerRadius;
    mOuterRadius = outerRadius;
    mMaterialName = material != nullptr ? material : "";
    if (IsEditorMode())
    {
        mShown = true;
        mRingsShown = true;
        CreateRings();
    }
    // Needs the position and inner radius set above. The new object is not in the grid yet, so
    // this sets up the box and does not insert it.
    UpdateBounds();
    ResolveMaterial();
    mSmutTextureName = "dummysmut.tga";
}

EFireObject::EFireObject(const EFireObject& other) : EActor(kActorFireObject)
{
    if (IsEditorMode())
    {
        if (IsEditorRecordingUndo())
            RecordEditorUndo(new EFireObjectUndoStep(this, "Create"));
        mShown = true;
        mRingsShown = true;
    }
    // Must come before CreateRings and UpdateBounds, which work from the position and radii it
    // fills in.
    CopyFrom(other);
    if (IsEditorMode())
        CreateRings();
    // CopyFrom leaves mRegistered alone, so the copy has to join the fire list itself. It does so
    // only if the source was in the list.
    if (other.mRegistered && !SceneSilent())
        Register();
    UpdateBounds();
}

EFireObject::~EFireObject()
{
    // A fire object that goes without the scene's removal leaves no
    // dangling entry in the fire list.
    if (mRegistered)
    {
        if (EScene* scene = Scene())
            scene->FireListRemove(this);
    }
    // A net copy stands for the last sent values and not for an object in the world, so its end
    // leaves the grid alone.
    if (!IsNetCopy())
    {
        if (SceneGrid* grid = Grid())
            grid->RemoveActor(this, true);
    }
    DestroyAllEffects();
}

// Takes the setup of the other fire object but not its fire: temperature and heat start at 0, fuel
// at 1, nothing burns. Effect slots are appended, not replaced, so an object that already has
// slots must clear them first, as Assign does.
void EFireObject::CopyFrom(const EFireObject& other)
{
    mPosition = other.mPosition;
    mRotation = other.mRotation;
    mInnerRadius = other.mInnerRadius;
    mOuterRadius = other.mOuterRadius;
    mMaterialName = other.mMaterialName;
    ResolveMaterial();
    mInHouse = other.mInHouse;
    mOwner = other.mOwner;
    mHeatReceiver = other.mHeatReceiver;
    // The copy's points are its own, whoever owned the other's.
    mOwnedSmutPoints.clear();
    mSmutPoints = nullptr;
    mSmutWidth = 0;
    mSmutHeight = 0;
    if (other.mSmutPoints != nullptr && other.mSmutWidth > 0 && other.mSmutHeight > 0)
    {
        // Widened to size_t before multiplying, so large dimensions do not overflow an int. A grid
        // 4 wide and 8 high copies 32 points.
        const size_t count = static_cast<size_t>(other.mSmutWidth) * static_cast<size_t>(other.mSmutHeight);
        mOwnedSmutPoints.assign(other.mSmutPoints, other.mSmutPoints + count);
        // Points into this object's own vector, so it must be taken after the assign, which may
        // move the storage.
        mSmutPoints = mOwnedSmutPoints.data();
        mSmutWidth = other.mSmutWidth;
        mSmutHeight = other.mSmutHeight;
    }
    mSmutTextureName = other.mSmutTextureName;
    mSmutIntensity = other.mSmutIntensity;
    mRequestedSmutIntensity = other.mRequestedSmutIntensity;
    // The slots get a null instance: a running effect belongs to one fire object, and sharing the
    // pointer would have both destroy it.
    for (const auto& slot : other.mSmallEffects)
        mSmallEffects.push_back(std::make_unique<FireEffectSlot>(
            FireEffectSlot{slot->mName, slot->mOffset, slot->mRotation, nullptr}));
    for (const auto& slot : other.mLargeEffects)
        mLargeEffects.push_back(std::make_unique<FireEffectSlot>(
            FireEffectSlot{slot->mName, slot->mOffset, slot->mRotation, nullptr}));
    mFireChildId = other.mFireChildId;
    mActive = other.mActive;
    mUnlinked = other.mUnlinked;
    mEffectsReleased = other.mEffectsReleased;
    mCulpritId = other.mCulpritId;
    mTemperature = 0.0f;
    mHeatInput = 0.0f;
    mFuel = 1.0f;
    // Goes through the setter so that the actor's flag follows mFireBurning.
    SetFireBurning(false);
    mSmallState = kEffectsStopped;
    mLargeState = kEffectsStopped;
}

// Makes this object equal to the other, including the running fire values that CopyFrom resets.
// The undo step uses it to put stored values in place.
void EFireObject::Assign(const EFireObject& other)
{
    // Clearing the slot lists below would empty the source as well if both were the same object.
    if (&other == this)
        return;
    // Before the clears, because the slots hold the only pointers to the running instances that
    // this code keeps.
    DestroyAllEffects();
    mSmallEffects.clear();
    mLargeEffects.clear();
    // Membership of the fire list is this object's own and is not taken over from the other.
    const bool registered = mRegistered;
    CopyFrom(other);
    mRegistered = registered;
    // After CopyFrom, which has just set these to a cold, full, unlit state.
    mTemperature = other.mTemperature;
    mHeatInput = other.mHeatInput;
    mFuel = other.mFuel;
    SetFireBurning(other.mFireBurning);
    // The smut mesh is rebuilt on demand.
    ReleaseSmutMesh();
    mRings.reset();
    if (mRingsShown && IsEditorMode())
        CreateRings();
    UpdateBounds();
}

// The fire object and its actor base each keep a burning flag. Changing the state through this one
// call keeps the two equal.
void EFireObject::SetFireBurning(bool burning)
{
    mFireBurning = burning;
    SetBurning(burning);
}

// Looks the material up by name and falls back to "Standard" when the name is unknown.
// mMaterialFound tells the two cases apart, and the asked-for name is kept either way. mMaterial
// can still be null, without a scene or when the fallback is absent too, so users of it check
// first.
void EFireObject::ResolveMaterial()
{
    EScene* scene = Scene();
    if (scene == nullptr)
    {
        mMaterial = nullptr;
        mMaterialFound = false;
        return;
    }
    mMaterial = scene->GetMaterial(mMaterialName.GetText());
    mMaterialFound = mMaterial != nullptr;
    if (mMaterial == nullptr)
        mMaterial = scene->GetMaterial("Standard");
}

void EFireObject::Register()
{
    EScene* scene = Scene();
    // A refused append leaves the flag clear, so the next heat tries again.
    if (scene != nullptr && scene->FireListAppend(this) >= 0)
        mRegistered = true;
}

// ---------------------------------------------------------------- editing

void EFireObject::RecordUndo(const char* what)
{
    // The step copies the current values when it is built, so this has to be called before the
    // change. Called afterwards it would store the new values and undo would do nothing.
    if (IsEditorMode() && IsEditorRecordingUndo())
        RecordEditorUndo(new EFireObjectUndoStep(this, what));
}

void EFireObject::SetTransform(const kit::Vector& position, const kit::Matrix3& rotation)
{
    // While a game exists, an inactive fire object stays where it is. Without a game the place can
    // be set in either state.
    if (GameObject() != nullptr && !mActive)
        return;
    RecordUndo("Position");
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mRotation = rotation;
    // Slots without an instance need nothing here: they keep just an offset and a rotation, which
    // this call does not change.
    for (auto& slot : mSmallEffects)
        if (slot->mInstance != nullptr)
            PlaceInstance(*slot);
    for (auto& slot : mLargeEffects)
        if (slot->mInstance != nullptr)
            PlaceInstance(*slot);
    UpdateBounds();
    UpdateRings();
}

void EFireObject::SetInnerRadius(float radius)
{
    RecordUndo("Inner-Radius");
    // Keeps the inner radius between 0 and the outer one: with an outer radius of 5, a request for
    // 8 gives 5 and one for -1 gives 0. The inner max keeps the upper limit from falling below 0,
    // since std::clamp is undefined when the limits are reversed.
    mInnerRadius = std::clamp(radius, 0.0f, std::max(0.0f, mOuterRadius));
    UpdateBounds();
    UpdateRings();
}

void EFireObject::SetOuterRadius(float radius)
{
    RecordUndo("Outer-Radius");
    // The other half of the rule that the outer radius is not below the inner: with an inner
    // radius of 3, a request for 2 gives 3.
    mOuterRadius = std::max(radius, mInnerRadius);
    UpdateBounds();
    UpdateRings();
}

void EFireObject::Move(const kit::Vector& delta)
{
    RecordUndo("Move");
    mPosition = kit::Vector(mPosition.x + delta.x, mPosition.y + delta.y, mPosition.z + delta.z, 1.0f);
    UpdateBounds();
    UpdateRings();
}

void EFireObject::MoveToFloor()
{
    RecordUndo("Move To Floor");
    // The sphere of the inner radius rests on the ground: at ground height 10 with an inner radius
    // of 2 the centre goes to 12.
    mPosition.z = GetGroundHeightAt(mPosition) + mInnerRadius;
    UpdateBounds();
    UpdateRings();
}

void EFireObject::MoveCenterToFloor()
{
    RecordUndo("Move Center To Floor");
    // Here the centre itself lies on the ground, so the lower half of the inner sphere is below
    // it.
    mPosition.z = GetGroundHeightAt(mPosition);
    UpdateBounds();
    UpdateRings();
}

void EFireObject::SetDefaultSize()
{
    RecordUndo("Default Size");
    // An inner radius of 3 gives an outer one of 6.
    mOuterRadius = 2.0f * mInnerRadius;
    UpdateBounds();
    UpdateRings();
}

// A null name counts as an empty one. The network reader calls this too; outside the editor
// RecordUndo does nothing, so no undo step comes from there.
void EFireObject::SetMaterial(const char* name)
{
    RecordUndo("Material");
    mMaterialName = name != nullptr ? name : "";
    ResolveMaterial();
}

// The box is a cube around the centre, half a side being the inner radius: at x = 10 with an inner
// radius of 2 it runs from 8 to 12. The outer radius plays no part in it. Call this after each
// change of position or inner radius.
void EFireObject::UpdateBounds()
{
    ResetBoundingBox();
    ExtendBoundingBox(mPosition.x - mInnerRadius, mPosition.y - mInnerRadius, mPosition.z - mInnerRadius);
    ExtendBoundingBox(mPosition.x + mInnerRadius, mPosition.y + mInnerRadius, mPosition.z + mInnerRadius);
    // The box is up to date by now; a silent network copy just stays out of the grid.
    if (SceneSilent())
        return;
    if (SceneGrid* grid = Grid())
    {
        // Taken out and put back so that the grid sees the new box. An object that was not in the
        // grid stays out, so this call cannot be used to insert one.
        if (grid->RemoveActor(this, false))
            grid->InsertActor(this);
    }
}

void EFireObject::CreateRings()
{
    mRings = std::make_unique<CircleBillboard>(mPosition, mInnerRadius, mOuterRadius, 10, nullptr);
}

void EFireObject::UpdateRings()
{
    if (!mRingsShown || mRings == nullptr)
        return;
    // The inner radius goes to 0 first, so that the rings never see an
    // inner radius above the outer one.
    mRings->SetCenter(mPosition);
    // For example, going from radii 4 and 8 to 1 and 2: setting the outer radius to 2 straight
    // away would leave it below the old inner radius of 4.
    mRings->SetInnerRadius(0.0f);
    mRings->SetOuterRadius(mOuterRadius);
    mRings->SetInnerRadius(mInnerRadius);
}

// Asking for the rings outside the editor or on an inactive object is refused, and the flag
// returns to false, so a later request with the conditions met is not taken for a repeat.
void EFireObject::SetEditorMarkerVisible(bool visible)
{
    if (mRingsShown == visible)
        return;
    mRingsShown = visible;
    mRings.reset();
    if (!visible)
        return;
    if (IsEditorMode() && mActive)
    {
        CreateRings();
        UpdateRings();
    }
    else
        mRingsShown = false;
}

// The corner distance of the square footprint of the bounding box, so a circle of this radius
// covers the box: an inner radius of 2 gives about 2.83.
float EFireObject::GetRadius2D() const
{
    return mInnerRadius * std::sqrt(2.0f);
}

// A repeated call returns early, so the host marks the object changed once for each switch from
// inactive to active.
void EFireObject::Activate()
{
    if (mActive)
        return;
    mActive = true;
    UpdateBounds();
    if (InHostGame())
        MarkChanged();
}

// Temperature as a share of mCombustion: 150 against 300 gives 0.5. The result is not capped and
// can exceed 1. No material, or an mCombustion below 0.001, gives 0 and avoids dividing by almost
// nothing.
float EFireObject::GetHeatRatio() const
{
    if (mMaterial == nullptr || mMaterial->mCombustion < 0.001f)
        return 0.0f;
    return mTemperature / mMaterial->mCombustion;
}

int32_t EFireObject::GetParticleCount() const
{
    int32_t count = 0;
    for (const auto* list : {&mSmallEffects, &mLargeEffects})
        for (const auto& slot : *list)
            if (slot->mInstance != nullptr)
                count += slot->mInstance->GetActiveParticleCount();
    return count;
}

// Puts the fire out and makes the object fresh fuel again. The smut intensity, the active flag and
// the place in the fire list are left as they are.
void EFireObject::ResetFire()
{
    mTemperature = 0.0f;
    mHeatInput = 0.0f;
    mFuel = 1.0f;
    SetFireBurning(false);
    mExploded = false;
    StopSmallFireEffects();
    StopLargeFireEffects();
}

void EFireObject::SetVisible(bool visible)
{
    // Both flags must agree before the call counts as a repeat, because SetEditorMarkerVisible can
    // change the rings on their own.
    if (mShown == visible && mRingsShown == visible)
        return;
    mShown = visible;
    mRings.reset();
    mRingsShown = false;
    if (visible && IsEditorMode())
    {
        mRingsShown = true;
        CreateRings();
        UpdateRings();
    }
}

// ---------------------------------------------------------------- undo step

EFireObjectUndoStep::EFireObjectUndoStep(EFireObject* fire, const char* label)
    : EditorUndoRecord(BLString::Formatted("Edit Fire-Object %s%s", label != nullptr ? ": " : "",
                                           label != nullptr ? label : "")
                           .GetText()),
      mFire(fire), mPosition(fire->GetPosition()), mInnerRadius(fire->GetInnerRadius()),
      mOuterRadius(fire->GetOuterRadius()), mMaterialName(fire->GetMaterialName())
{
}

// Exchanges the stored values with the object's current ones, so the same call serves undo and
// redo. If the inner radius went from 2 to 5, the step holds 2; undo puts 2 in place and keeps 5,
// redo does the reverse. The fire object must still exist when this runs.
void EFireObjectUndoStep::Swap()
{
    // The current values are read before Assign overwrites them; they become the stored ones at
    // the end.
    const kit::Vector position = mFire->GetPosition();
    const float inner = mFire->GetInnerRadius();
    const float outer = mFire->GetOuterRadius();
    const BLString material = mFire->GetMaterialName();
    // A temporary carries the stored values, so that Assign refreshes material, bounds and rings
    // in one go. It is not registered in the fire list.
    EFireObject stored(mPosition, mInnerRadius, mOuterRadius, mMaterialName.GetText());
    mFire->Assign(stored);
    mPosition = position;
    mInnerRadius = inner;
    mOuterRadius = outer;
    mMaterialName = material;
}

bool EFireObjectUndoStep::Undo()
{
    Swap();
    return true;
}

bool EFireObjectUndoStep::Redo()
{
    Swap();
    return true;
}

// ---------------------------------------------------------------- map record

BLString EFireObject::MapMaterialName() const
{
    // A found material writes its current name, so that a rename in the
    // editor reaches the map; a fallback keeps the name that was asked for.
    return mMaterial != nullptr && mMaterialFound ? mMaterial->mName : mMaterialName;
}

bool EFireObject::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // The order of the fields is the file format: it must match what ReadMapData reads for the
    // newest version. A change of layout needs a new version number and a branch in the reader.
    if (!EActor::WriteMapData(file) || !WriteInt(file, kFireObjectMapVersion) ||
        !WriteXyz(file, mPosition.x, mPosition.y, mPosition.z) || !WriteFloat(file, mInnerRadius) ||
        !WriteFloat(file, mOuterRadius) || !WriteStringToFile(file, MapMaterialName()) ||
        !WriteFloat(file, mSmutIntensity))
        return false;
    // Small effects first, then large ones. The reader tells them apart by this order alone, as no
    // kind is written.
    for (const SlotList* list : {&mSmallEffects, &mLargeEffects})
    {
        if (!WriteInt(file, static_cast<int32_t>(list->size())))
            return false;
        for (const auto& slot : *list)
        {
            if (!WriteStringToFile(file, slot->mName) ||
                !WriteXyz(file, slot->mOffset.x, slot->mOffset.y, slot->mOffset.z) ||
                !WriteXyz(file, slot->mRotation.x, slot->mRotation.y, slot->mRotation.z))
                return false;
        }
    }
    return true;
}

namespace
{

// An effect as read from a map, held back until the whole record has proved good.
struct MapEffect
{
    BLString name;
    kit::Vector offset;
    // Stays in force for the oldest effect layout, which stores no rotation.
    kit::Vector rotation{0.0f, 0.0f, 0.0f, 1.0f};
    bool large = false;
};

// Without rotation for the layouts that hold exactly one small and one large effect: there the
// rotations, if present, follow after both effects and are read by the caller.
bool ReadEffect(BLFile* file, bool withRotation, MapEffect& effect)
{
    using namespace maprecord;
    if (!ReadStringFromFile(file, effect.name) ||
        !maprecord::ReadXyz(file, effect.offset.x, effect.offset.y, effect.offset.z))
        return false;
    if (withRotation && !maprecord::ReadXyz(file, effect.rotation.x, effect.rotation.y, effect.rotation.z))
        return false;
    return true;
}

} // namespace

bool EFireObject::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    // Taken before the base reads its part, so that a failure further on can undo what the base
    // has changed.
    const MapRecordFields before = GetMapRecordFields();
    if (!EActor::ReadMapData(file))
        return false;
    auto fail = [&]()
    {
        RestoreMapRecordFields(before);
        return false;
    };
    int32_t version = 0;
    if (!ReadInt(file, version))
        return fail();
    // Older versions are read through the branches below; a newer one has an unknown layout and is
    // refused.
    if (version > kFireObjectMapVersion)
    {
        ConsolePrintf("?Invalid fire-object version");
        return fail();
    }
    kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    float inner = 0.0f;
    float outer = 0.0f;
    BLString material;
    // Starts from the present intensity so that the finite check below has a real value to test
    // when the version stores none.
    float smut = mSmutIntensity;
    if (!ReadXyz(file, position.x, position.y, position.z) || !ReadFloat(file, inner) ||
        !ReadFloat(file, outer) || !ReadStringFromFile(file, material))
        return fail();
    if (version >= kFireObjectFirstWithSmut && !ReadFloat(file, smut))
        return fail();
    // 24 bytes of offset and rotation and at least 5 of name per effect.
    constexpr int64_t kMinEffectBytes = 4 + 1 + 24;
    std::vector<MapEffect> effects;
    // In these two versions the effects are a fixed pair, the small one first.
    if (version == kFireObjectFirstWithEffects || version == kFireObjectFirstWithEffectRotation)
    {
        MapEffect small;
        MapEffect large;
        large.large = true;
        if (!ReadEffect(file, false, small) || !ReadEffect(file, false, large))
            return fail();
        if (version == kFireObjectFirstWithEffectRotation &&
            (!ReadXyz(file, small.rotation.x, small.rotation.y, small.rotation.z) ||
             !ReadXyz(file, large.rotation.x, large.rotation.y, large.rotation.z)))
            return fail();
        effects.push_back(small);
        effects.push_back(large);
    }
    else if (version >= kFireObjectFirstWithEffectLists)
    {
        for (int32_t list = 0; list < 2; ++list)
        {
            int32_t count = 0;
            // A damaged count is refused before the loop starts. With 29 bytes as the least size,
            // 100 effects need 2900 bytes left in the file. The product is 64 bits wide and cannot
            // overflow.
            if (!ReadInt(file, count) || count < 0 || count > kFireObjectMaxEffects ||
                count * kMinEffectBytes > BytesLeft(file))
                return fail();
            for (int32_t k = 0; k < count; ++k)
            {
                MapEffect effect;
                effect.large = list == 1;
                if (!ReadEffect(file, true, effect))
                    return fail();
                effects.push_back(effect);
            }
        }
    }
    // Infinite or NaN radii would spread into the bounding box and the grid, so the record is
    // refused.
    if (!std::isfinite(inner) || !std::isfinite(outer) || !std::isfinite(smut))
        return fail();

    // No step below can refuse the record, so the object changes from here on.
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mInnerRadius = inner;
    mOuterRadius = outer;
    mMaterialName = material;
    ResolveMaterial();
    UpdateBounds();
    UpdateRings();
    if (version >= kFireObjectFirstWithSmut)
    {
        mSmutIntensity = smut;
        if (mSmutIntensity > 0.0f)
            BuildSmutMesh();
    }
    for (const MapEffect& effect : effects)
    {
        // The fixed-pair versions store both effects even when one is unused, and an empty name
        // marks the unused one. The list versions write just the slots that exist, so their
        // entries are all added.
        if (version < kFireObjectFirstWithEffectLists && effect.name.IsEmpty())
            continue;
        if (effect.large)
            AddLargeFireEffect(effect.name.GetText(), effect.offset, effect.rotation);
        else
            AddSmallFireEffect(effect.name.GetText(), effect.offset, effect.rotation);
    }
    if (IsEditorMode())
    {
        // Last, so that the hook sees the object with its effects and mark in place.
        const EditorHooks& hooks = GetEditorHooks();
        if (hooks.onMapElementRead)
            hooks.onMapElementRead(this);
    }
    return true;
}

// ---------------------------------------------------------------- save record

bool EFireObject::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    // Changes the layout: a silent scene leaves out the particle data and the registered flag.
    // SerializeFrom makes the same choice, so writer and reader must agree on it or the fields
    // shift.
    const bool silent = SceneSilent();
    WriteXyz(archive, mPosition);
    WriteMatrix(archive, mRotation);
    archive->PutFloat(mInnerRadius);
    archive->PutFloat(mOuterRadius);
    archive->WriteString(mMaterialName);
    archive->PutUChar(mShown ? 1 : 0);
    archive->PutUChar(mRingsShown ? 1 : 0);
    archive->PutFloat(mTemperature);
    archive->PutFloat(mHeatInput);
    archive->PutFloat(mFuel);
    archive->PutUChar(mFireBurning ? 1 : 0);
    archive->PutFloat(mSmutIntensity);
    archive->PutFloat(mRequestedSmutIntensity);
    WriteXyz(archive, mSmutPosition);
    WriteMatrix(archive, mSmutRotation);
    archive->PutUChar(mInHouse ? 1 : 0);
    archive->PutUChar(mExploded ? 1 : 0);
    // For each list the state and the count come before its slots; small is list 0 and large list
    // 1, as in the reader.
    for (int32_t list = 0; list < 2; ++list)
    {
        const SlotList& slots = list == 0 ? mSmallEffects : mLargeEffects;
        archive->PutInt(list == 0 ? mSmallState : mLargeState);
        archive->PutInt(static_cast<int32_t>(slots.size()));
        for (const auto& slot : slots)
        {
            archive->WriteString(slot->mName);
            WriteXyz(archive, slot->mOffset);
            WriteXyz(archive, slot->mRotation);
            // Written in the silent case too, although no particle data follows then; the reader
            // looks at both conditions before it expects any.
            archive->PutUChar(slot->mInstance != nullptr ? 1 : 0);
            if (slot->mInstance != nullptr && !silent)
                archive->WriteParticleEffect(slot->mInstance);
        }
    }
    archive->PutInt(mFireChildId);
    archive->WriteString(mSmutTextureName);
    archive->PutUChar(mActive ? 1 : 0);
    archive->PutUChar(mUnlinked ? 1 : 0);
    archive->PutUChar(mEffectsReleased ? 1 : 0);
    archive->PutInt(mCulpritId);
    if (!silent)
        archive->PutUChar(mRegistered ? 1 : 0);
    return true;
}

namespace
{

// The actor's part of the save record, kept so that a fire object whose own
// part turns out damaged can be put back as it was.
// A text of the save record; an empty text is a whole text, one that did
// not arrive refuses the record. A file archive tells the two apart itself.
// The memory archive answers 0 for both but empties the string for an
// empty text, so there the string starts as a marker that no arrived text
// leaves in place with 0.
bool ReadRecordText(EArchive* archive, BLString& value)
{
    if (archive->GetFileSize() > 0)
        return archive->ReadStringChecked(&value);
    BLString read("\x01<unread>");
    if (archive->ReadString(&read) <= 0 && !read.IsEmpty())
        return false;
    value = read;
    return true;
}

struct ActorSaveFields
{
    int32_t type;
    int32_t id;
    BLWString name;
    // The four cell bounds in the order min x, min y, max x, max y, then the query stamp.
    // restoreActor reads them back by these positions.
    int32_t cells[5];
    kit::Vector boxMin;
    kit::Vector boxMax;
    bool boxEmpty;
    bool hidden;
    bool burning;
    int32_t extra;
    int32_t netRoundsWaited;
};

} // namespace

bool EFireObject::SerializeFrom(EArchive* archive)
{
    // Filled by position, so the order here must follow the members of ActorSaveFields. Taken
    // before the base reads, as the base writes straight into the object.
    const ActorSaveFields actor{
        mType,    mId,     mName,           {mCellMinX, mCellMinY, mCellMaxX, mCellMaxY, mQueryStamp},
        mBoxMin,  mBoxMax, mBoxEmpty,       mHidden,
        mBurning, mExtra,  mNetRoundsWaited};
    // Puts the cells back along with the rest: a refused record leaves the object in the grid, and
    // its cells must still be the ones from before.
    auto restoreActor = [this, &actor]
    {
        mType = actor.type;
        mId = actor.id;
        mName = actor.name;
        mCellMinX = actor.cells[0];
        mCellMinY = actor.cells[1];
        mCellMaxX = actor.cells[2];
        mCellMaxY = actor.cells[3];
        mQueryStamp = actor.cells[4];
        mBoxMin = actor.boxMin;
        mBoxMax = actor.boxMax;
        mBoxEmpty = actor.boxEmpty;
        mHidden = actor.hidden;
        mBurning = actor.burning;
        mExtra = actor.extra;
        mNetRoundsWaited = actor.netRoundsWaited;
    };
    if (!EActor::SerializeFrom(archive))
    {
        restoreActor();
        return false;
    }
    const bool silent = SceneSilent();

    // The whole record is read into a scratch state first; only a record
    // that arrived whole replaces the fire object's. The archive is read as
    // far as the record goes either way.
    struct Scratch
    {
        kit::Vector position;
        float rotation[9];
        float inner = 0.0f;
        float outer = 0.0f;
        BLString material;
        bool shown = false;
        bool ringsShown = false;
        float temperature = 0.0f;
        float heatInput = 0.0f;
        float fuel = 0.0f;
        uint8_t burning = 0;
        float smut = 0.0f;
        float requestedSmut = 0.0f;
        kit::Vector smutPosition;
        float smutRotation[9];
        bool inHouse = false;
        bool exploded = false;
        SlotList lists[2];
        int32_t states[2] = {kEffectsStopped, kEffectsStopped};
        int32_t fireChildId = -1;
        BLString smutTexture;
        bool active = false;
        bool unlinked = false;
        bool effectsReleased = false;
        int32_t culpritId = -1;
        bool registered = false;
    } in;
    in.position = mPosition;
    in.smutPosition = mSmutPosition;
    ParticleManager* particles = ParticleManager::GetInstance();
    // The instances made so far belong to no fire object yet and the slots hold plain pointers, so
    // they have to be destroyed by hand. A slot that fails to read has no instance at that point,
    // so the lists cover them all.
    auto refuse = [&]
    {
        for (SlotList& slots : in.lists)
            for (auto& slot : slots)
                if (slot->mInstance != nullptr && particles != nullptr)
                    particles->DestroyEffect(slot->mInstance);
        restoreActor();
        return false;
    };

    // The reads are chained with && so that the first short one stops the rest. The 36 bytes are
    // the nine floats of the matrix.
    bool ok = ReadXyz(archive, in.position) && ArchiveComplete(archive->TakeMatrix3x3(in.rotation), 36) &&
              ArchiveComplete(archive->TakeFloat(&in.inner), 4) &&
              ArchiveComplete(archive->TakeFloat(&in.outer), 4);
    if (!ok)
        return refuse();
    if (!ReadRecordText(archive, in.material))
        return refuse();
    ok = ReadByteFlag(archive, in.shown) && ReadByteFlag(archive, in.ringsShown) &&
         ArchiveComplete(archive->TakeFloat(&in.temperature), 4) &&
         ArchiveComplete(archive->TakeFloat(&in.heatInput), 4) &&
         ArchiveComplete(archive->TakeFloat(&in.fuel), 4) &&
         ArchiveComplete(archive->TakeUChar(&in.burning), 1) &&
         ArchiveComplete(archive->TakeFloat(&in.smut), 4) &&
         ArchiveComplete(archive->TakeFloat(&in.requestedSmut), 4) && ReadXyz(archive, in.smutPosition) &&
         ArchiveComplete(archive->TakeMatrix3x3(in.smutRotation), 36) && ReadByteFlag(archive, in.inHouse) &&
         ReadByteFlag(archive, in.exploded);
    if (!ok)
        return refuse();
    for (int32_t list = 0; list < 2; ++list)
    {
        SlotList& slots = in.lists[list];
        int32_t& state = in.states[list];
        int32_t count = 0;
        // The count is checked before the loop, so a damaged one cannot lead to a huge number of
        // slots.
        if (!ArchiveComplete(archive->TakeInt(&state), 4) || !ArchiveComplete(archive->TakeInt(&count), 4) ||
            count < 0 || count > kFireObjectMaxEffects)
            return refuse();
        // An unknown state does not refuse the record; it counts as stopped.
        if (state < kEffectsStopped || state > kEffectsRunning)
            state = kEffectsStopped;
        for (int32_t k = 0; k < count; ++k)
        {
            auto slot = std::make_unique<FireEffectSlot>();
            bool hasInstance = false;
            if (!ReadRecordText(archive, slot->mName) || !ReadXyz(archive, slot->mOffset) ||
                !ReadXyz(archive, slot->mRotation) || !ReadByteFlag(archive, hasInstance))
                return refuse();
            // Has to mirror the condition in SerializeTo, otherwise the next slot would be read
            // from the middle of particle data.
            if (hasInstance && !silent)
            {
                slot->mInstance =
                    particles != nullptr ? particles->CreateEffect(slot->mName.GetText()) : nullptr;
                if (slot->mInstance != nullptr)
                {
                    archive->ReadParticleEffect(slot->mInstance);
                    if (state == kEffectsFading)
                        slot->mInstance->Pause();
                }
                else
                {
                    // Without effects the record is still read past.
                    ParticleEffect scratch(slot->mName.GetText());
                    archive->ReadParticleEffect(&scratch);
                }
            }
            slots.push_back(std::move(slot));
        }
    }
    if (!ArchiveComplete(archive->TakeInt(&in.fireChildId), 4))
        return refuse();
    ok = ReadRecordText(archive, in.smutTexture) && ReadByteFlag(archive, in.active) &&
         ReadByteFlag(archive, in.unlinked) && ReadByteFlag(archive, in.effectsReleased) &&
         ArchiveComplete(archive->TakeInt(&in.culpritId), 4);
    if (!ok || (!silent && !ReadByteFlag(archive, in.registered)))
        return refuse();

    // The record is whole: it replaces the fire object's state.
    if (!silent)
    {
        // Leaves the grid before its place changes; it goes back in below only if the record says
        // it is active.
        if (SceneGrid* grid = Grid())
            grid->RemoveActor(this, true);
    }
    // Ends the old effects while the old slots still point at them; the lists are replaced further
    // down.
    DestroyAllEffects();
    mPosition = in.position;
    std::memcpy(mRotation.m, in.rotation, sizeof(in.rotation));
    mInnerRadius = in.inner;
    mOuterRadius = in.outer;
    mMaterialName = in.material;
    ResolveMaterial();
    mShown = in.shown;
    mRingsShown = in.ringsShown;
    mTemperature = in.temperature;
    mHeatInput = in.heatInput;
    mFuel = in.fuel;
    mSmutIntensity = in.smut;
    mRequestedSmutIntensity = in.requestedSmut;
    mSmutPosition = in.smutPosition;
    mInHouse = in.inHouse;
    mExploded = in.exploded;
    SetFireBurning(in.burning != 0);
    std::memcpy(mSmutRotation.m, in.smutRotation, sizeof(in.smutRotation));
    // The scratch slots hand over their instances here, so from now on DestroyAllEffects is what
    // ends them.
    mSmallEffects = std::move(in.lists[0]);
    mLargeEffects = std::move(in.lists[1]);
    mSmallState = in.states[0];
    mLargeState = in.states[1];
    mFireChildId = in.fireChildId;
    mSmutTextureName = in.smutTexture;
    mActive = in.active;
    mUnlinked = in.unlinked;
    mEffectsReleased = in.effectsReleased;
    mCulpritId = in.culpritId;
    if (!silent)
    {
        if (in.registered && !mRegistered)
            Register();
        // applying the mark takes the requested value along; the one saved
        // (grown in steps too small to redraw yet) stays
        SetIntensity(mSmutIntensity);
        mRequestedSmutIntensity = in.requestedSmut;
        if (mActive)
        {
            if (SceneGrid* grid = Grid())
                grid->InsertActor(this);
            UpdateBounds();
        }
    }
    else
    {
        // A silent copy gets its box and nothing more: no fire list, no applied mark and no grid
        // entry.
        ResetBoundingBox();
        ExtendBoundingBox(mPosition.x - mInnerRadius, mPosition.y - mInnerRadius, mPosition.z - mInnerRadius);
        ExtendBoundingBox(mPosition.x + mInnerRadius, mPosition.y + mInnerRadius, mPosition.z + mInnerRadius);
    }
    return true;
}

// ---------------------------------------------------------------- network

int32_t EFireObject::NetWriteDelta(EArchive* stream, int32_t mode)
{
    const int32_t base = EActor::NetWriteDelta(stream, mode);
    // The net copy holds the values last sent. Each group below is compared with it and, when
    // written, stored in it, so the same change is not sent twice.
    auto* sent = static_cast<EFireObject*>(EActor::AsFireObject(GetNetCopy()));
    bool temperatureChanged = false;
    bool fuelChanged = false;
    bool burningChanged = false;
    bool activeChanged = false;
    bool smutChanged = false;
    bool smutImportant = false;
    bool materialChanged = false;
    // Without a net copy there is nothing to compare with, and the six flags stay false.
    if (sent != nullptr)
    {
        // The temperature is sent when it crosses one of these levels, not on each change. A
        // burning object with a maximum of 1000 has levels 900, 1000 and 0: 850 to 880 sends
        // nothing, 880 to 910 does. An unlit one with an mCombustion of 300 has 99 and 198. For an
        // unlit object owned by a person the list stays empty.
        std::vector<float> thresholds;
        if (mMaterial != nullptr)
        {
            if (mFireBurning)
                thresholds = {0.9f * mMaterial->mMaxTemperature, mMaterial->mMaxTemperature, 0.0f};
            else if (mOwner == nullptr || mOwner->GetType() != kActorPerson)
                thresholds = {0.33f * mMaterial->mCombustion, 0.66f * mMaterial->mCombustion};
        }
        for (float t : thresholds)
            if (Above(mTemperature, t) != Above(sent->mTemperature, t))
                temperatureChanged = true;
        // What counts is whether fuel is left: 0.8 to 0.3 is not sent, 0.1 to 0 is.
        fuelChanged = (mFuel > 0.0f) != (sent->mFuel > 0.0f);
        burningChanged = mFireBurning != sent->mFireBurning;
        activeChanged = mActive != sent->mActive;
        // Measured from the last sent value, so small steps add up: with 0.50 sent, 0.51 stays
        // local and 0.53 goes out. A jump of more than 0.2 also makes the change an important one.
        const float smutDelta = std::fabs(mSmutIntensity - sent->mSmutIntensity);
        smutChanged = mSmutMeshBuilt && smutDelta > 0.02f;
        smutImportant = mSmutMeshBuilt && smutDelta > 0.2f;
        materialChanged = mMaterial != sent->mMaterial;
    }
    // Mode 0 writes nothing and answers how pressing an update is: 2 for an important change, 1
    // for a minor one, otherwise whatever the base says.
    if (mode == 0)
    {
        if (fuelChanged || burningChanged || activeChanged || materialChanged || smutImportant)
            return 2;
        // The fire's own minor changes do not lower an important answer of
        // the base.
        if (temperatureChanged || smutChanged)
            return base == 2 ? 2 : 1;
        return base;
    }
    int32_t result = base;
    // Run for each group written: the answer becomes 1 and the count of rounds waited starts over.
    auto sentGroup = [&]()
    {
        result = 1;
        mNetRoundsWaited = 0;
    };
    // Each group is a flag followed by its value if the flag is set. NetReadDelta reads the same
    // order, so a group moved or added here must move there too.
    stream->WriteBool(temperatureChanged);
    if (temperatureChanged)
    {
        stream->WriteFloat(mTemperature);
        sent->mTemperature = mTemperature;
        sentGroup();
    }
    stream->WriteBool(fuelChanged);
    if (fuelChanged)
    {
        stream->WriteFloat(mFuel);
        sent->mFuel = mFuel;
        sentGroup();
    }
    stream->WriteBool(burningChanged);
    if (burningChanged)
    {
        stream->WriteUChar(mFireBurning ? 1 : 0);
        sent->mFireBurning = mFireBurning;
        sentGroup();
    }
    stream->WriteBool(activeChanged);
    if (activeChanged)
    {
        stream->WriteUChar(mActive ? 1 : 0);
        sent->mActive = mActive;
        sentGroup();
    }
    stream->WriteBool(smutChanged);
    if (smutChanged)
    {
        stream->WriteFloat(mSmutIntensity);
        sent->mSmutIntensity = mSmutIntensity;
        sentGroup();
    }
    stream->WriteBool(materialChanged);
    if (materialChanged)
    {
        sentGroup();
        if (mode == 1)
        {
            EArchiveStringTable::Create()->WriteString(stream,
                                                       mMaterial != nullptr ? mMaterial->mName : BLString());
            sent->mMaterial = mMaterial;
        }
    }
    return result;
}

void EFireObject::NetReadDelta(EArchive* stream)
{
    // The base part comes first in the stream, as in NetWriteDelta. If it failed, the position in
    // the stream is unknown and nothing more can be read from it.
    EActor::NetReadDelta(stream);
    if (stream->HasReadFailed())
        return;
    // A value that cannot be read marks the stream failed and ends the read;
    // each item takes effect only once it arrived whole.
    const auto fail = [stream]() { stream->MarkReadFailed(); };
    // Answers whether the flag arrived; what it says comes back in changed. A flag of false is a
    // good read and leaves the value as it is.
    const auto readChanged = [stream](bool& changed)
    {
        changed = false;
        return stream->ReadBool(&changed) > 0;
    };
    bool changed = false;
    if (!readChanged(changed))
        return fail();
    if (changed)
    {
        float value = 0.0f;
        if (stream->ReadFloat(&value) <= 0)
            return fail();
        mTemperature = value;
    }
    if (!readChanged(changed))
        return fail();
    if (changed)
    {
        float value = 0.0f;
        if (stream->ReadFloat(&value) <= 0)
            return fail();
        mFuel = value;
    }
    if (!readChanged(changed))
        return fail();
    if (changed)
    {
        uint8_t burning = 0;
        if (stream->ReadUChar(&burning) <= 0)
            return fail();
        SetFireBurning(burning != 0);
        // A fire lit by the other side has to enter the local fire list too. Going out does not
        // take it off the list here.
        if (burning != 0 && !mRegistered)
            Register();
    }
    if (!readChanged(changed))
        return fail();
    if (changed)
    {
        uint8_t active = 0;
        if (stream->ReadUChar(&active) <= 0)
            return fail();
        mActive = active != 0;
        // An object switched off lets its small and large effects fade.
        if (!mActive)
            FadeBoth();
    }
    if (!readChanged(changed))
        return fail();
    if (changed)
    {
        float smut = 0.0f;
        if (stream->ReadFloat(&smut) <= 0)
            return fail();
        // The net copy takes the received value too, so the next comparison does not see it as a
        // local change to send.
        if (auto* sent = static_cast<EFireObject*>(EActor::AsFireObject(GetNetCopy())))
            sent->mSmutIntensity = smut;
        SetIntensity(smut);
    }
    if (!readChanged(changed))
        return fail();
    if (changed)
    {
        BLString name;
        if (!EArchiveStringTable::Create()->ReadString(stream, &name))
            return fail();
        // Looks the name up in the local scene, with "Standard" as the fallback for a name it does
        // not know.
        SetMaterial(name.GetText());
    }
}
