#pragma once
// EPrototype: the template from which every physical game object is made,
// one per prototype file (".k7p"), owned by the prototype manager. It holds
// what all objects of its kind share: the models of the three burn stages,
// render switches, object flags, terrain types, children, fire spots,
// animations, commands, lights, a container volume, a physics description
// and an explosion effect.
//
// A prototype file has two forms with the same tree: XML (UTF-16 with a
// byte-order mark) and BinaryXML (typed attributes). `k7_loadbinary` (2:
// BinaryXML) says which form is written and which is tried first. The
// BinaryXML file of a path is the path with the three characters after its
// first '.' removed and "k7p" appended; the smut patch file beside it the
// path with the four characters from its first '.' removed and ".smu"
// appended. The first '.' of the whole path counts, also in a folder name.
//
// Person, vehicle and open-house prototypes derive from it and add their
// own fields and elements after the base ones. Main thread only.

#include "game/scene/PrototypeAnimation.h"
#include "game/scene/PrototypeElement.h"
#include "game/scene/PrototypeLight.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/BLWorldQuery.h"
#include "render/PhysicsObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class BLXmlElement;
class BinaryXMLElement;
class ConsoleVar;
class EPrototypeChild;
class EPrototypeFireChild;
class ETerrainType;
class OrientedBox;
namespace kit
{
class Entity;
class Model;
} // namespace kit

// "k7_loadbinary": 2 reads BinaryXML first and writes it; anything else
// reads and writes XML.
extern ConsoleVar k7_loadbinary;

class EPrototype
{
public:
    // Type codes: 0 object, 1 person, 2 house, 3 vehicle, 4 vehicle part,
    // 5 open house, 6 open-house part.
    static constexpr int32_t kTypeObject = 0;
    static constexpr int32_t kTypePerson = 1;
    static constexpr int32_t kTypeHouse = 2;
    static constexpr int32_t kTypeVehicle = 3;
    static constexpr int32_t kTypeVehiclePart = 4;
    static constexpr int32_t kTypeOpenHouse = 5;
    static constexpr int32_t kTypeOpenHousePart = 6;
    // Burn stages, the index of the terrain types.
    static constexpr int32_t kBurnStageCount = 3;
    // The default ObjectFlags bit of objects whose up-facing triangles are
    // floors that units stand on.
    static constexpr uint32_t kObjectFlagWalkable = 0x4000;
    // The "Version" the writers put on the root.
    static constexpr int32_t kFileVersion = 258;
    // Where hidden entities are parked.
    static constexpr float kParking[3] = {-65500.0f, 65500.0f, -65500.0f};

    enum class LoadMode
    {
        kLoad,
        kNoLoad,
    };

    // A registered file: defaults, then Load of the path when asked to.
    EPrototype(int32_t type, const BLWString& directory, const BLWString& path, LoadMode load);
    // A new prototype: defaults with a name, nothing read.
    EPrototype(int32_t type, const BLWString& directory, const BLWString& name, const BLWString& path);
    // Defaults, then Assign.
    EPrototype(const EPrototype& other);
    EPrototype& operator=(const EPrototype&) = delete;
    virtual ~EPrototype();

    // Copies every field of the base part (nothing for itself); the
    // persistent entity is recreated when the source has one.
    virtual void Assign(const EPrototype& source);
    // The child of that id, or null; the subclasses search their lists too.
    virtual EPrototypeChild* FindChildById(int32_t id) const;
    // Keeps the children whose prototype resolves, deletes the others.
    virtual void ResolveChildren();
    // Appends the file path of each child's resolved prototype.
    virtual bool CollectPrototypeFiles(std::vector<BLWString>& list) const;
    // The prototype into the root element of either form, and back. The
    // subclasses write and read their part after the base part.
    virtual void WriteElement(const PrototypeElement& root) const;
    virtual void ReadElement(const PrototypeElement& root);
    void WriteXml(BLXmlElement* root) const { WriteElement(PrototypeElement(root)); }
    void ReadXml(BLXmlElement* root) { ReadElement(PrototypeElement(root)); }
    void WriteBinaryXml(BinaryXMLElement* root) const { WriteElement(PrototypeElement(root)); }
    void ReadBinaryXml(BinaryXMLElement* root) { ReadElement(PrototypeElement(root)); }

    // Reads the file: BinaryXML first when `k7_loadbinary` is 2, else (or
    // when that fails) XML. True when either form was read. Outside the
    // editor the persistent entity follows a read. A file in neither form
    // leaves the defaults.
    bool Load(const BLWString& path);
    // The last Load read the file (a new prototype was never read).
    bool WasRead() const { return mRead; }
    // Why the last Load read nothing ("the file is empty", ...); empty
    // after a read.
    const BLString& GetReadProblem() const { return mReadProblem; }
    // Writes the form `k7_loadbinary` selects; false when it cannot be
    // written.
    bool Save();
    bool SaveBinary();
    // The file names derived from a prototype path (see the top).
    static BLWString BinaryPathOf(const BLWString& path);
    static BLWString SmutPathOf(const BLWString& path);

    int32_t GetType() const { return mType; }
    const BLWString& GetDirectory() const { return mDirectory; }
    const BLWString& GetName() const { return mName; }
    void SetName(const BLWString& name) { mName = name; }
    // The device path of the prototype file.
    const BLWString& GetFileName() const { return mPath; }
    // The model names a particle effect, not a model.
    bool IsParticle() const { return mIsParticle; }
    void SetParticle(bool particle) { mIsParticle = particle; }

    // "TerrainClass": the movement class of objects made from it.
    int32_t GetTerrainClass() const { return mTerrainClass; }
    void SetTerrainClass(int32_t terrainClass) { mTerrainClass = terrainClass; }
    // The terrain type of each burn stage (unburned, half, fully burned):
    // looked up in the terrain table by name; null when the table has no
    // type of that name. A name the table does not know is kept, and
    // written back.
    ETerrainType* GetTerrainType(int32_t stage) const;
    void SetTerrainType(int32_t stage, const BLString& name);
    const BLString& GetTerrainTypeName(int32_t stage) const
    {
        static const BLString kNone;
        return stage >= 0 && stage < kBurnStageCount ? mTerrainNames[stage] : kNone;
    }
    void SetTerrainTypeName(int32_t stage, const BLString& name) { SetTerrainType(stage, name); }
    uint32_t GetDefaultObjectFlags() const { return mFlags; }
    void SetDefaultObjectFlags(uint32_t flags) { mFlags = flags; }
    bool HasContainerVolume() const { return mCollisionBox != nullptr; }
    const OrientedBox* GetCollisionBox() const { return mCollisionBox.get(); }
    void SetCollisionBox(const OrientedBox* box);

    // Surface settings; in the editor the persistent entity's model takes
    // them at once.
    void SetSpecularExponent(float value);
    void SetSpecularMultiplier(float value);
    void SetUseCustomThreshold(bool on);
    void SetCustomThreshold(float value);
    // What the entities made from it give their model's surfaces.
    BLSurfaceSettings GetSurfaceSettings() const;
    void SetDefaultAnimation(const BLString& name) { mDefaultAnimation = name; }
    const BLString& GetDefaultAnimation() const { return mDefaultAnimation; }
    // The file name part of the explosion emitter (no device, folder or
    // extension).
    BLWString GetExplosionEmitterName() const;

    // Commands: no duplicates (ignoring case).
    void AddCommand(const BLString& name);
    bool RemoveCommand(const BLString& name);
    const std::vector<BLString>& GetCommands() const { return mCommands; }
    // The command list holds the name, ignoring case.
    bool ListsCommand(const char* name) const;

    // Children.
    EPrototypeChild* AddChild(EPrototype* prototype);
    void RemoveChild(EPrototypeChild* child);
    const std::vector<std::unique_ptr<EPrototypeChild>>& GetChildren() const { return mChildren; }
    // Takes the fire child.
    EPrototypeFireChild* AddFireChild(std::unique_ptr<EPrototypeFireChild> fireChild);
    void RemoveFireChild(EPrototypeFireChild* fireChild);
    EPrototypeFireChild* FindFireChildById(int32_t id) const;
    const std::vector<std::unique_ptr<EPrototypeFireChild>>& GetFireChildren() const { return mFireChildren; }

    // Lights: a copy of the template (or a new light) with the next id.
    PrototypeLight* AddLight(const PrototypeLight* light);
    void RemoveLight(PrototypeLight* light);
    const std::vector<std::unique_ptr<PrototypeLight>>& GetLights() const { return mLights; }
    int32_t GetNextLightId() const { return mNextLightId; }

    // Animations.
    using AnimationMap = BLMapTree<BLString, PrototypeAnimation*>;
    const AnimationMap& GetAnimations() const { return mAnimations; }
    int32_t GetAnimationCount() const { return mAnimations.GetCount(); }
    // Inserts a copy unless the name is taken; false then.
    bool InsertAnimation(const PrototypeAnimation& entry);
    void ClearAnimations();
    // The hidden entity that keeps the model loaded (none for particles).
    void CreatePersistentModel();
    kit::Entity* GetPersistentEntity() const { return mPersistentEntity; }
    // Builds the animation table from the model's sequences (the entity's,
    // or a temporary one's); only when forced or not built yet.
    void CreateAnimations(kit::Entity* entity, bool force);
    bool AreAnimationsBuilt() const { return mAnimationsBuilt; }
    bool HasPhysicsGeometry() const { return mPhysics.GetGeomCount() > 0; }
    bool HasAnimationKind(int32_t kind) const;
    // False exactly when the writers leave the entry out.
    bool AnimationDiffersFromDefault(const PrototypeAnimation& entry) const;
    int32_t GetAnimationMode(const BLString& name) const;
    void SetAnimationMode(const BLString& name, int32_t mode);
    float GetAnimationSpeed(const BLString& name) const;
    void SetAnimationSpeed(const BLString& name, float speed);
    bool GetAnimateAlways(const BLString& name) const;
    void SetAnimateAlways(const BLString& name, bool on);
    bool GetForceUnique(const BLString& name) const;
    void SetForceUnique(const BLString& name, bool on);

    // saved
    bool mIsParticle = false;
    BLWString mModelName;
    BLWString mHalfBurnedModelName;
    BLWString mFullBurnedModelName;
    BLWString mExplosionEmitter;
    int32_t mPlacement = 3;
    PhysicsObject mPhysics;
    bool mCastShadow = true;
    bool mReceiveShadow = true;
    bool mFakeShadow = true;
    bool mLit = true;
    bool mAmbient = false;
    bool mPureAmbient = false;
    bool mReflection = false;
    bool mAlphaReflection = false;
    bool mCollision = true;
    bool mDirtSpot = false;
    bool mUseCustomThreshold = false;
    float mCustomThreshold = 0.0f;
    BLWString mDirtSpotTexture;
    BLString mSpecialShader;
    float mSpecularExponent = 10.0f;
    float mSpecularMultiplier = 1.0f;
    uint32_t mFlags = 0;
    // ---- Move planning: units may always go onto objects of this
    // prototype, walkable or not.
    uint8_t mAlwaysEnterable = 0;
    // ---- end of move planning
    // What objects made from the prototype take over: scene-grid membership,
    // moved by physics from the start, the render effect's name, and for
    // plain objects whether traces hit them and whether they carry the
    // second visibility bit.
    bool mGridMember = true;
    bool mPhysicsDriven = false;
    BLString mEffectFile;
    bool mTraceable = false;
    bool mSecondVisibility = false;
    int32_t mShadowCull = 0;
    int32_t mEditingNotes = 0;

protected:
    // The base part of the copy (Assign calls it; the subclasses' own
    // copies call it before their part).
    void AssignBase(const EPrototype& source);
    // The smut patch file beside the prototype file, after the children.
    void WriteSmutPatches() const;
    void ReadSmutPatches();
    // The "Children" element: children, then fire children.
    void WriteChildren(const PrototypeElement& root) const;
    void ReadChildren(const PrototypeElement& root);
    void WriteAnimations(const PrototypeElement& root) const;
    void ReadAnimations(const PrototypeElement& root);
    void WriteLights(const PrototypeElement& root) const;
    void ReadLights(const PrototypeElement& root);
    // Deletes the persistent entity from the kit's game.
    void RemovePersistentEntity();
    // Persons: the scene's adult sequence set joins the model when their
    // skeletons match; true when it did.
    bool AddAdultAnimationSet(kit::Model& model) const;

    // not stored
    int32_t mType;
    BLWString mDirectory;
    BLWString mPath;
    // saved
    BLWString mName;
    std::vector<std::unique_ptr<EPrototypeChild>> mChildren;
    std::vector<std::unique_ptr<EPrototypeFireChild>> mFireChildren;
    AnimationMap mAnimations;
    BLString mDefaultAnimation{"none"};
    std::vector<BLString> mCommands;
    std::vector<std::unique_ptr<PrototypeLight>> mLights;
    std::unique_ptr<OrientedBox> mCollisionBox;
    int32_t mTerrainClass;
    BLString mTerrainNames[kBurnStageCount];
    // derived (rebuilt after load)
    int32_t mNextLightId = 1;
    bool mAnimationsBuilt = false;
    kit::Entity* mPersistentEntity = nullptr;
    // The persistent entity shows the placeholder: the model file is missing.
    bool mModelMissing = false;

    // The last Load read the file.
    bool mRead = false;
    BLString mReadProblem;
};

// The prototype (null: none) lists the command, ignoring case.
inline bool PrototypeListsCommand(const EPrototype* prototype, const char* name)
{
    return prototype != nullptr && prototype->ListsCommand(name);
}
