#pragma once
// A fire object: one spot that heats, ignites, burns and goes out; objects,
// persons and vehicles own theirs, free ones stand in the map.
//
// Heat enters only through AddHeat, Ignite and Extinguish; the game
// simulates every registered fire object once every k7_firesteps ticks
// (Simulate) with the step k7_firesteps / k7_tickspersecond seconds. The
// material decides ignition, charge, burn time, cooling and explosion; the
// running mission may refuse an ignition or keep a fire burning.
//
// Map record "FireObject", after the actor's: int32 version (260 written;
// above 260 refused), position x y z, inner and outer radius, material name
// (narrow), from 257 the smut intensity, then the effects (258/259 one of
// each kind, 260 two counted lists of name, offset and rotation).
// Save record, after the actor's: see SerializeTo.
//
// Ownership: the owner and the heat receiver are not owned; effect slots and
// their running effects are; smut patch points handed over by SetSmutPatch
// are borrowed from the fire child, while points that a copy or Assign
// made are this fire object's own. Main thread only.

#include "game/world/EActor.h"
#include "game/world/EPrototypeFireChild.h"
#include "game/world/EditorUndoHook.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class CircleBillboard;
class EGenericObject;
class EMaterial;
class ParticleEffect;

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class Texture;
} // namespace kit

inline constexpr int32_t kFireObjectMapVersion = 260;
inline constexpr int32_t kFireObjectFirstWithSmut = 257;
inline constexpr int32_t kFireObjectFirstWithEffects = 258;
inline constexpr int32_t kFireObjectFirstWithEffectRotation = 259;
inline constexpr int32_t kFireObjectFirstWithEffectLists = 260;
// A list of more effects than this in a map record is taken as damage.
inline constexpr int32_t kFireObjectMaxEffects = 1024;

// One effect of a fire object: the template name, offset and Euler rotation
// relative to the fire object, and the running effect (null while stopped).
struct FireEffectSlot
{
    BLString mName;
    kit::Vector mOffset;
    kit::Vector mRotation;
    ParticleEffect* mInstance = nullptr;
};

class EFireObject : public EActor
{
public:
    // Effect list states.
    enum EffectState : int32_t
    {
        kEffectsStopped = 0,
        kEffectsFading = 1,
        kEffectsRunning = 2,
    };
    // Command kind of the extinguishing command's target.
    static constexpr int32_t kExtinguishCommandKind = 28;
    // The smut mesh's vertex: position, normal, uv, tangent, colour.
    static constexpr int32_t kSmutVertexBytes = 48;

    // Smut texture "black.dds".
    EFireObject();
    // Resolves the material ("Standard" when unknown); smut texture
    // "dummysmut.tga".
    EFireObject(const kit::Vector& position, float innerRadius, float outerRadius, const char* material);
    // A copy without the fire's heat: temperature 0, fuel 1, not burning,
    // effect slots without instances. Registered (and in the scene's fire
    // list) like the other unless the scene builds a silent network copy.
    EFireObject(const EFireObject& other);
    EFireObject& operator=(const EFireObject&) = delete;
    // Leaves the grid (unless a network copy) and destroys its effects.
    ~EFireObject() override;
    // The copy's values with the heat, onto this fire object; its own
    // effects are destroyed first and the smut mesh is dropped.
    void Assign(const EFireObject& other);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    // A newer or damaged record gives false and leaves the fire object as it
    // was.
    bool ReadMapData(BLFile* file) override;
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    void NetReadDelta(EArchive* stream) override;
    kit::Vector GetCenter() const override { return mPosition; }
    float GetRadius2D() const override;

    // --- Placement and editing; each records its undo step in the editor ---
    void SetTransform(const kit::Vector& position, const kit::Matrix3& rotation);
    void SetInnerRadius(float radius);
    void SetOuterRadius(float radius);
    void Move(const kit::Vector& delta);
    void MoveToFloor();
    void MoveCenterToFloor();
    void SetDefaultSize();
    void SetMaterial(const char* name);
    void UpdateBounds();
    // The editor's rings follow the position and radii.
    void UpdateRings();
    // Shows or hides the editor's radius rings (only an active fire object
    // in the editor has them).
    void SetEditorMarkerVisible(bool visible);
    const CircleBillboard* GetRings() const { return mRings.get(); }
    void Activate();
    // Temperature / combustion; 0 without material or with combustion below
    // 0.001.
    float GetHeatRatio() const;
    int32_t GetParticleCount() const;
    void ResetFire();
    void SetVisible(bool visible);

    // Debug drawing for the editor's selection: a yellow cross on the
    // ground under the fire and 20-segment circles at both radii; DrawDebug
    // adds a white cross at the fire and the edges of the rings.
    void DrawMarker() const;
    void DrawDebug() const;
    // The editor's fire chains: a thin blue line to every fire object this
    // one's heat reaches and a thick cyan one to the middle between them.
    void DrawFireChains();

    // --- Simulation ---
    void Update();
    void Simulate();
    void UpdateClient();
    // True once the effects were released and the fire left the fire list.
    bool ReleaseWhenIdle();
    void AddHeat(float amount, float factor, EFireObject* source);
    void Ignite();
    void Extinguish();
    // The step length k7_firesteps / k7_tickspersecond.
    static float GetStepSeconds();
    // Whether heat of this fire reaches the other (the belong-together rules).
    bool HeatsNeighbour(const EFireObject& other) const;

    // --- Effects ---
    FireEffectSlot* AddSmallFireEffect(const char* name, const kit::Vector& offset,
                                       const kit::Vector& rotation);
    FireEffectSlot* AddLargeFireEffect(const char* name, const kit::Vector& offset,
                                       const kit::Vector& rotation);
    bool RemoveSmallFireEffect(FireEffectSlot* slot);
    bool RemoveLargeFireEffect(FireEffectSlot* slot);
    void StartSmallFireEffects();
    void StartLargeFireEffects();
    void FadeSmallFireEffects();
    void FadeLargeFireEffects();
    void StopSmallFireEffects();
    void StopLargeFireEffects();
    void UpdateEffects();
    kit::Vector GetTargetPosition(const EActor* unit, int32_t commandKind, kit::Vector* direction) const;

    // --- Smut ---
    // Borrowed: the fire object never frees these points.
    void SetSmutPatch(const SmutPatchPoint* points, int32_t width, int32_t height);
    // Stored, and applied to the smut mesh object when there is one.
    void SetSmutPosition(const kit::Vector& position);
    void SetSmutRotation(const kit::Matrix3& rotation);
    // Loads "mod:/Textures/Smut/" + name (a file that cannot be read leaves
    // no texture) and gives it to the smut mesh when there is one.
    void SetSmutTexture(const char* name);
    void SetIntensity(float value);
    // Makes the smut mesh (a triangle strip drawn with "smutpatch") and fills
    // its vertices in strip order; a patch of fewer than two rows or columns
    // builds nothing.
    void BuildSmutMesh();
    void UpdateSmutMesh();
    // Refreshes the smut mesh object for drawing: order, visibility by the
    // intensity, world box (smut position + local box).
    void CollectSmut();
    static constexpr const char* kSmutTextureFolder = "mod:/Textures/Smut/";
    static constexpr const char* kSmutTechnique = "smutpatch";
    static int32_t SmutVertexCount(int32_t width, int32_t height)
    {
        return (2 * height - 2) * (width + 1) - 1;
    }

    // --- Fields ---
    const kit::Vector& GetPosition() const { return mPosition; }
    const kit::Matrix3& GetRotation() const { return mRotation; }
    float GetInnerRadius() const { return mInnerRadius; }
    float GetOuterRadius() const { return mOuterRadius; }
    const BLString& GetMaterialName() const { return mMaterialName; }
    EMaterial* GetMaterialRecord() const { return mMaterial; }
    float GetTemperature() const { return mTemperature; }
    void SetTemperature(float value) { mTemperature = value; }
    float GetHeatInput() const { return mHeatInput; }
    void SetHeatInput(float value) { mHeatInput = value; }
    float GetFuel() const { return mFuel; }
    void SetFuel(float fuel) { mFuel = fuel; }
    bool IsFireBurning() const { return mFireBurning; }
    void SetFireBurning(bool burning);
    bool IsActive() const { return mActive; }
    // The remembered state of an object's fire, set when the fire is made.
    void SetActive(bool active) { mActive = active; }
    bool IsExploded() const { return mExploded; }
    // An incident that lights the fire object again clears the mark.
    void SetExploded(bool exploded) { mExploded = exploded; }
    bool IsInHouse() const { return mInHouse; }
    void SetInHouse(bool inHouse) { mInHouse = inHouse; }
    bool IsUnlinked() const { return mUnlinked; }
    void SetUnlinked(bool unlinked) { mUnlinked = unlinked; }
    EGenericObject* GetOwner() const { return mOwner; }
    void SetOwner(EGenericObject* owner) { mOwner = owner; }
    EGenericObject* GetHeatReceiver() const { return mHeatReceiver; }
    void SetHeatReceiver(EGenericObject* receiver) { mHeatReceiver = receiver; }
    int32_t GetFireChildId() const { return mFireChildId; }
    void SetFireChildId(int32_t id) { mFireChildId = id; }
    int32_t GetCulpritId() const { return mCulpritId; }
    void SetCulpritId(int32_t id) { mCulpritId = id; }
    bool IsRegistered() const { return mRegistered; }
    void SetRegistered(bool registered) { mRegistered = registered; }
    bool AreEffectsReleased() const { return mEffectsReleased; }
    void SetEffectsReleased(bool released) { mEffectsReleased = released; }
    int32_t GetSmallFireState() const { return mSmallState; }
    int32_t GetLargeFireState() const { return mLargeState; }
    const std::vector<std::unique_ptr<FireEffectSlot>>& GetSmallFireEffects() const { return mSmallEffects; }
    const std::vector<std::unique_ptr<FireEffectSlot>>& GetLargeFireEffects() const { return mLargeEffects; }
    float GetSmutIntensity() const { return mSmutIntensity; }
    float GetRequestedSmutIntensity() const { return mRequestedSmutIntensity; }
    const BLString& GetSmutTextureName() const { return mSmutTextureName; }
    const SmutPatchPoint* GetSmutPatch() const { return mSmutPoints; }
    bool OwnsSmutPatch() const { return !mOwnedSmutPoints.empty(); }
    bool HasSmutMesh() const { return mSmutMeshBuilt; }
    const std::vector<uint8_t>& GetSmutVertices() const { return mSmutVertices; }
    const kit::Vector& GetSmutBoxMin() const { return mSmutBoxMin; }
    const kit::Vector& GetSmutBoxMax() const { return mSmutBoxMax; }
    const std::shared_ptr<kit::MeshBuffer>& GetSmutMeshBuffer() const { return mSmutMeshBuffer; }
    const std::shared_ptr<kit::MeshBufferObject>& GetSmutMeshObject() const { return mSmutMeshObject; }
    const std::shared_ptr<kit::Texture>& GetSmutTexture() const { return mSmutTexture; }
    bool IsShown() const { return mShown; }
    bool HasReportedMissingMaterial() const { return mMissingMaterialReported; }

private:
    using SlotList = std::vector<std::unique_ptr<FireEffectSlot>>;

    void RecordUndo(const char* what);
    void CreateRings();
    static void DrawCross(const kit::Vector& at, uint8_t r, uint8_t g, uint8_t b);
    void DrawRing(float radius) const;
    void ResolveMaterial();
    void Register();
    void CopyFrom(const EFireObject& other);
    void PlaceInstance(FireEffectSlot& slot) const;
    FireEffectSlot* AddEffect(SlotList& list, int32_t& state, bool large, const char* name,
                              const kit::Vector& offset, const kit::Vector& rotation);
    bool RemoveEffect(SlotList& list, int32_t& state, FireEffectSlot* slot);
    void StartEffects(SlotList& list, int32_t& state);
    void FadeEffects(SlotList& list, int32_t& state);
    void StopEffects(SlotList& list, int32_t& state);
    void DestroyAllEffects();
    void FadeBoth();
    void OwnerRecomputes();
    void SpreadHeat(float dt);
    void ShareFuel();
    // The name that a map record carries for the material.
    BLString MapMaterialName() const;

    // saved
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
    float mInnerRadius = 50.0f;
    float mOuterRadius = 100.0f;
    BLString mMaterialName;
    EMaterial* mMaterial = nullptr;
    // the name was found in the table (not the "Standard" fallback)
    bool mMaterialFound = false;
    bool mShown = false;
    bool mRingsShown = false;
    float mTemperature = 0.0f;
    float mHeatInput = 0.0f;
    float mFuel = 1.0f;
    bool mFireBurning = false;
    float mSmutIntensity = 0.0f;
    float mRequestedSmutIntensity = 0.0f;
    kit::Vector mSmutPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mSmutRotation;
    bool mInHouse = false;
    EGenericObject* mOwner = nullptr;
    SlotList mSmallEffects;
    SlotList mLargeEffects;
    int32_t mSmallState = kEffectsStopped;
    int32_t mLargeState = kEffectsStopped;
    EGenericObject* mHeatReceiver = nullptr;
    const SmutPatchPoint* mSmutPoints = nullptr;
    int32_t mSmutWidth = 0;
    int32_t mSmutHeight = 0;
    BLString mSmutTextureName;
    bool mExploded = false;
    int32_t mFireChildId = -1;
    bool mActive = true;
    bool mRegistered = false;
    bool mUnlinked = false;
    bool mEffectsReleased = false;
    int32_t mCulpritId = -1;
    // owned smut points (made by a copy or Assign)
    std::vector<SmutPatchPoint> mOwnedSmutPoints;
    // presentation (never saved): the smut mesh's vertices and local box
    bool mSmutMeshBuilt = false;
    std::vector<uint8_t> mSmutVertices;
    kit::Vector mSmutBoxMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f};
    kit::Vector mSmutBoxMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
    bool mMissingMaterialReported = false;
    std::unique_ptr<CircleBillboard> mRings;
    // the smut mark on the engine (never saved)
    std::shared_ptr<kit::MeshBuffer> mSmutMeshBuffer;
    std::shared_ptr<kit::MeshBufferObject> mSmutMeshObject;
    std::shared_ptr<kit::Texture> mSmutTexture;
    void ReleaseSmutMesh();
};

// The editor's undo step of a fire object setter: position, radii and
// material name, exchanged with the fire object's on Undo and on Redo.
class EFireObjectUndoStep : public EditorUndoRecord
{
public:
    // Named "Edit Fire-Object : <label>" ("Edit Fire-Object " without one).
    EFireObjectUndoStep(EFireObject* fire, const char* label);
    bool Undo() override;
    bool Redo() override;
    int32_t GetMemorySize() const override { return static_cast<int32_t>(sizeof(*this)); }

private:
    void Swap();

    EFireObject* mFire;
    kit::Vector mPosition;
    float mInnerRadius;
    float mOuterRadius;
    BLString mMaterialName;
};
