/*
 * Holds what prototypes have in common: model and surface values, commands, and owned lists of
 * children, fire children and lights, with the steps to copy, search, resolve and change them.
 * Derived prototypes call AssignBase to copy this part and then add their own. Objects in the
 * lists live on the heap, so a pointer handed out by an Add or Find method holds until that object
 * is removed or the prototype is assigned over. Terrain types are kept by name and looked up in
 * the table when asked for.
 */
#include "game/scene/EPrototype.h"

#include "game/objects/OrientedBox.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/BLSplitPath.h"
#include "platform/kit/KitGame.h"

#include <algorithm>

namespace
{

int32_t DefaultTerrainClass(int32_t type)
{
    if (type == EPrototype::kTypePerson)
        return 9;
    if (type == EPrototype::kTypeVehicle)
        return 1;
    return 0;
}

} // namespace

// Loading from here suits a plain prototype. A derived class passes kNoLoad and loads in its own
// constructor, because its overrides are not yet in force while this one runs.
EPrototype::EPrototype(int32_t type, const BLWString& directory, const BLWString& path, LoadMode load)
    : mType(type), mDirectory(directory), mPath(path), mTerrainClass(DefaultTerrainClass(type))
{
    for (BLString& name : mTerrainNames)
        name = BLString("Barricade");
    if (load == LoadMode::kLoad)
        (void)Load(path);
}

EPrototype::EPrototype(int32_t type, const BLWString& directory, const BLWString& name, const BLWString& path)
    : mType(type), mDirectory(directory), mPath(path), mName(name), mTerrainClass(DefaultTerrainClass(type))
{
    for (BLString& terrain : mTerrainNames)
        terrain = BLString("Barricade");
}

// The members not listed start at their defaults, and AssignBase then fills them.
EPrototype::EPrototype(const EPrototype& other)
    : mType(other.mType), mDirectory(other.mDirectory), mPath(other.mPath),
      mTerrainClass(DefaultTerrainClass(other.mType))
{
    EPrototype::Assign(other);
}

// The entity lives in the game, not in this object, so it has to be taken out by hand.
EPrototype::~EPrototype()
{
    RemovePersistentEntity();
    ClearAnimations();
}

void EPrototype::RemovePersistentEntity()
{
    if (mPersistentEntity != nullptr)
    {
        kit::GetGame().RemoveEntity(mPersistentEntity);
        mPersistentEntity = nullptr;
    }
}

void EPrototype::Assign(const EPrototype& source)
{
    AssignBase(source);
}

void EPrototype::AssignBase(const EPrototype& source)
{
    // Needed for more than speed: clearing the lists below would empty the source as well.
    if (&source == this)
        return;
    mType = source.mType;
    mDirectory = source.mDirectory;
    mName = source.mName;
    mPath = source.mPath;
    mIsParticle = source.mIsParticle;
    mModelName = source.mModelName;
    mHalfBurnedModelName = source.mHalfBurnedModelName;
    mFullBurnedModelName = source.mFullBurnedModelName;
    mExplosionEmitter = source.mExplosionEmitter;
    mPlacement = source.mPlacement;
    // a door, wheel or superstructure in the base list arrives as a plain
    // child with its type code
    mChildren.clear();
    // Each child is copied, so the two prototypes do not share one; pointers to the old children
    // end with the clear above.
    for (const auto& child : source.mChildren)
        mChildren.push_back(std::make_unique<EPrototypeChild>(*child));
    mFireChildren.clear();
    for (const auto& fireChild : source.mFireChildren)
        mFireChildren.push_back(std::make_unique<EPrototypeFireChild>(*fireChild));
    ClearAnimations();
    for (AnimationMap::Node* node = source.mAnimations.First(); node != nullptr;
         node = source.mAnimations.Next(node))
        InsertAnimation(*node->mValue);
    mDefaultAnimation = source.mDefaultAnimation;
    mPhysics = source.mPhysics;
    mCommands = source.mCommands;
    mLights.clear();
    for (const auto& light : source.mLights)
        mLights.push_back(std::make_unique<PrototypeLight>(*light));
    mCastShadow = source.mCastShadow;
    mReceiveShadow = source.mReceiveShadow;
    mFakeShadow = source.mFakeShadow;
    mLit = source.mLit;
    mAmbient = source.mAmbient;
    mPureAmbient = source.mPureAmbient;
    mReflection = source.mReflection;
    mAlphaReflection = source.mAlphaReflection;
    mCollision = source.mCollision;
    mDirtSpot = source.mDirtSpot;
    mUseCustomThreshold = source.mUseCustomThreshold;
    mCustomThreshold = source.mCustomThreshold;
    mDirtSpotTexture = source.mDirtSpotTexture;
    mSpecialShader = source.mSpecialShader;
    mSpecularExponent = source.mSpecularExponent;
    mSpecularMultiplier = source.mSpecularMultiplier;
    mFlags = source.mFlags;
    mGridMember = source.mGridMember;
    mPhysicsDriven = source.mPhysicsDriven;
    mEffectFile = source.mEffectFile;
    mTraceable = source.mTraceable;
    mSecondVisibility = source.mSecondVisibility;
    mShadowCull = source.mShadowCull;
    SetCollisionBox(source.mCollisionBox.get());
    // The copied lights keep their ids, so the counter comes along; otherwise the next AddLight
    // could repeat one.
    mNextLightId = source.mNextLightId;
    mEditingNotes = source.mEditingNotes;
    mTerrainClass = source.mTerrainClass;
    for (int32_t k = 0; k < kBurnStageCount; ++k)
        mTerrainNames[k] = source.mTerrainNames[k];
    mAnimationsBuilt = source.mAnimationsBuilt;
    // The entity is not shared. The old one goes, and a new one is made only if the source has
    // one, last of all, when the fields copied above are in place.
    RemovePersistentEntity();
    if (source.mPersistentEntity != nullptr)
        CreatePersistentModel();
}

void EPrototype::SetCollisionBox(const OrientedBox* box)
{
    // The new box is made before the old one is deleted, so passing the prototype's own box works.
    mCollisionBox = box != nullptr ? std::make_unique<OrientedBox>(*box) : nullptr;
}

ETerrainType* EPrototype::GetTerrainType(int32_t stage) const
{
    const ETerrainTable* table = ETerrainTable::GetInstance();
    if (table == nullptr || stage < 0 || stage >= kBurnStageCount)
        return nullptr;
    // Looked up anew at each call, so no pointer is kept here that would go stale when
    // ReloadModData clears the table.
    return table->GetTerrainType(mTerrainNames[stage]);
}

void EPrototype::SetTerrainType(int32_t stage, const BLString& name)
{
    if (stage < 0 || stage >= kBurnStageCount)
        return;
    const ETerrainTable* table = ETerrainTable::GetInstance();
    const ETerrainType* type = table != nullptr ? table->GetTerrainType(name) : nullptr;
    // the table's spelling when it knows the name; else the name as given,
    // so that it is written back unchanged
    mTerrainNames[stage] = type != nullptr ? type->mName : name;
}

BLSurfaceSettings EPrototype::GetSurfaceSettings() const
{
    BLSurfaceSettings surface;
    surface.materialValues[0] = mSpecularExponent;
    surface.materialValues[1] = mSpecularMultiplier;
    surface.transparent = mUseCustomThreshold;
    // The stored threshold survives while the switch is off but does not show: 0.3 comes out as -1
    // until the switch is on.
    surface.alphaThreshold = mUseCustomThreshold ? mCustomThreshold : -1.0f;
    return surface;
}

namespace
{

// Outside the editor a setter just stores its value. The setters below store first and call this
// second, because the settings are read back from the prototype.
void ReapplySurface(kit::Entity* entity, const EPrototype& prototype)
{
    if (IsEditorMode() && entity != nullptr)
        ApplySurfaceSettings(entity, prototype.GetSurfaceSettings(), false);
}

} // namespace

void EPrototype::SetSpecularExponent(float value)
{
    mSpecularExponent = value;
    ReapplySurface(mPersistentEntity, *this);
}

void EPrototype::SetSpecularMultiplier(float value)
{
    mSpecularMultiplier = value;
    ReapplySurface(mPersistentEntity, *this);
}

void EPrototype::SetUseCustomThreshold(bool on)
{
    mUseCustomThreshold = on;
    ReapplySurface(mPersistentEntity, *this);
}

void EPrototype::SetCustomThreshold(float value)
{
    mCustomThreshold = value;
    ReapplySurface(mPersistentEntity, *this);
}

BLWString EPrototype::GetExplosionEmitterName() const
{
    const BLWSplitPath parts(mExplosionEmitter);
    return parts.mName;
}

void EPrototype::AddCommand(const BLString& name)
{
    for (const BLString& command : mCommands)
    {
        // Case does not count, and the first spelling stays: after "Enter", adding "ENTER" changes
        // nothing.
        if (command.EqualsNoCase(name))
            return;
    }
    mCommands.push_back(name);
}

bool EPrototype::ListsCommand(const char* name) const
{
    return std::any_of(mCommands.begin(), mCommands.end(),
                       [name](const BLString& command) { return command.EqualsNoCase(name); });
}

bool EPrototype::RemoveCommand(const BLString& name)
{
    // Takes out the first match, which is enough for a list filled through AddCommand, as that
    // adds no duplicates.
    const auto found = std::find_if(mCommands.begin(), mCommands.end(),
                                    [&name](const BLString& command) { return command.EqualsNoCase(name); });
    if (found == mCommands.end())
        return false;
    mCommands.erase(found);
    return true;
}

// The list owns the new child; the caller may use the returned pointer but must not delete it.
EPrototypeChild* EPrototype::AddChild(EPrototype* prototype)
{
    mChildren.push_back(std::make_unique<EPrototypeChild>(prototype));
    return mChildren.back().get();
}

void EPrototype::RemoveChild(EPrototypeChild* child)
{
    // Matched by address, not by content. A pointer that is not in the list, null included,
    // changes nothing; a match is deleted, and the caller's pointer is dead from then on.
    const auto found =
        std::find_if(mChildren.begin(), mChildren.end(), [child](const auto& c) { return c.get() == child; });
    if (found != mChildren.end())
        mChildren.erase(found);
}

EPrototypeChild* EPrototype::FindChildById(int32_t id) const
{
    for (const auto& child : mChildren)
    {
        if (child->mId == id)
            return child.get();
    }
    return nullptr;
}

void EPrototype::ResolveChildren()
{
    // Resolving happens inside the test, so this both resolves the children and deletes those that
    // fail.
    std::erase_if(mChildren, [](const auto& child) { return !child->ResolvePrototype(); });
}

bool EPrototype::CollectPrototypeFiles(std::vector<BLWString>& list) const
{
    for (const auto& child : mChildren)
    {
        // Only direct children are listed, without going down into theirs, and repeated files stay
        // repeated.
        if (child->GetPrototype() != nullptr)
            list.push_back(child->GetPrototype()->GetFileName());
    }
    return true;
}

EPrototypeFireChild* EPrototype::AddFireChild(std::unique_ptr<EPrototypeFireChild> fireChild)
{
    if (fireChild == nullptr)
        return nullptr;
    // Takes ownership and leaves the id as given, unlike AddLight, which hands out a new one.
    mFireChildren.push_back(std::move(fireChild));
    return mFireChildren.back().get();
}

void EPrototype::RemoveFireChild(EPrototypeFireChild* fireChild)
{
    const auto found = std::find_if(mFireChildren.begin(), mFireChildren.end(),
                                    [fireChild](const auto& f) { return f.get() == fireChild; });
    if (found != mFireChildren.end())
        mFireChildren.erase(found);
}

EPrototypeFireChild* EPrototype::FindFireChildById(int32_t id) const
{
    for (const auto& fireChild : mFireChildren)
    {
        if (fireChild->mId == id)
            return fireChild.get();
    }
    return nullptr;
}

// Written out by hand because the lit polygons are held by unique_ptr, which cannot be copied. A
// field added to the light must be added here too, or copies will not carry its value.
PrototypeLight::PrototypeLight(const PrototypeLight& other)
    : mId(other.mId), mRadiate(other.mRadiate), mCorona(other.mCorona), mBillboard(other.mBillboard),
      mFlashFrequency(other.mFlashFrequency), mFlashOffset(other.mFlashOffset),
      mCoronaSize(other.mCoronaSize), mVisionLightZOffset(other.mVisionLightZOffset), mColor(other.mColor),
      mOffset(other.mOffset), mLightMap(other.mLightMap), mCoronaTexture(other.mCoronaTexture),
      mCapIntensity(other.mCapIntensity), mIntensityLimit(other.mIntensityLimit),
      mLightType(other.mLightType), mLightVisibility(other.mLightVisibility), mPolygon(other.mPolygon),
      mPolygonRevision(other.mPolygonRevision), mBurnStatus(other.mBurnStatus),
      mBrightLight(other.mBrightLight), mDarkLight(other.mDarkLight), mVisionLight(other.mVisionLight),
      mVisionLightIntensity(other.mVisionLightIntensity)
{
    for (int32_t k = 0; k < 4; ++k)
        mPoints[k] = other.mPoints[k];
    for (const auto& polygon : other.mLitPolygons)
        mLitPolygons.push_back(std::make_unique<PrototypeLitPolygon>(*polygon));
}

PrototypeLight* EPrototype::AddLight(const PrototypeLight* light)
{
    auto added =
        light != nullptr ? std::make_unique<PrototypeLight>(*light) : std::make_unique<PrototypeLight>();
    // Overrides the id copied from the given light. Removing a light does not turn the counter
    // back: with the counter at 6, the next light gets 6 even after light 5 is removed, so an old
    // id does not come to mean a new light.
    added->mId = mNextLightId++;
    mLights.push_back(std::move(added));
    return mLights.back().get();
}

void EPrototype::RemoveLight(PrototypeLight* light)
{
    const auto found =
        std::find_if(mLights.begin(), mLights.end(), [light](const auto& l) { return l.get() == light; });
    if (found != mLights.end())
        mLights.erase(found);
}
