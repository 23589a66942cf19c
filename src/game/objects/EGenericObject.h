#pragma once
// EGenericObject: the common class of every physical game object: plain
// objects (EObject, type 2), houses (EHouse, 4), vehicles (EVehicle, 8),
// persons (EPerson, 16) and open houses (EOpenHouse, 8192).
//
// Contracts:
// - The scene creates an object (by type when a map or save game is read,
//   from a prototype otherwise), registers it, runs InitInstance and deletes
//   it. The destructor unlinks the object from everything that refers to it
//   (container, contained objects, selections, the info panel, occupants,
//   fire objects); see EGenericObject_Lifecycle.cpp for the order.
// - Other objects are referred to by identifier, never by pointer, and are
//   looked up in the scene each time; an identifier that no longer resolves
//   ends the operation. "None" is -1 for most links and 0 for a container.
// - The virtual operations below are the interface the kinds (EObject,
//   EHouse, EOpenHouse, EPerson, EVehicle) replace; they keep this order,
//   and operations added later go in their place in it.
// Main thread only.

#include "game/actions/EActionList.h"
#include "game/map/EHighlightMarker.h"
#include "game/map/ELightSource.h"
#include "game/objects/ChildModelState.h"
#include "game/objects/ObjectFlags.h"
#include "game/objects/TiltBoundCache.h"
#include "game/world/EActor.h"
#include "game/world/EAnimationPlayer.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/BLList.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "render/RenderCollection.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class BLFile;
class EAction;
class EArchive;
class EBridgeInstallPoint;
class EForceField;
class EMaterial;
class ECommand;
class EOpenHouse;
struct EOrderLeg;
class EPrototype;
class EPrototypeChild;
class ERouterPath;
class ETerrainType;
class EVirtualObject;
class EWaitingPoint;
class MPEvent;
class ParticleEffect;
struct PrototypeAnimation;
namespace kit
{
class Entity;
class MeshBuffer;
class MeshBufferObject;
class Technique;
} // namespace kit

class EGenericObject : public EActor
{
public:
    // By actor type: every field at its default.
    explicit EGenericObject(int32_t type, uint8_t creationFlag = 0);
    // From a prototype: the defaults, then what the prototype gives
    // (placement, flags, grid, physics, effect, terrain class, its commands
    // in list order, enabled; lights; kind markers). A null prototype makes
    // the object by type.
    EGenericObject(int32_t type, EPrototype* prototype, uint8_t creationFlag = 0);
    ~EGenericObject() override;

    // --- Overridable operations, in their order ---
    void InitInstance() override;
    // GetRadius, GetRadius2D and GetCenter read the actor box, from which
    // UpdateBounds also derives the bounding sphere (mBoundCenter ...).
    // After each network send: the name flag, both command markers, the
    // queued light changes and the animation switches go back.
    virtual void ResetNetworkState();
    // Builds the engine entity from the model file, or from the prototype's
    // model when null. The wide form converts the name to narrow text (at
    // most 1024 bytes) and passes a null name on as null.
    bool LoadModel(const char16_t* modelFile);
    virtual bool LoadModel(const char* modelFile);
    // False for houses and open houses; else true when neither carried nor
    // in a container.
    virtual bool IsFree() const;
    virtual void SetInWater(bool inWater) { mInWater = inWater; }
    // How the object would stand at a candidate transform: its placement
    // (modes 1, 2, 3, 4 and 6) applied to the given position and rotation in
    // place, committing and drawing nothing. Modes 0, 5 and 7 and an empty
    // actor box leave the candidate as it is.
    virtual void ComputePlacementAt(kit::Vector& position, kit::Matrix3& rotation);
    using TiltBoundCache = ::TiltBoundCache;
    // How far ComputePlacementAt tilts an upright pose turned to the heading
    // (radians about z) at the position: the angle between its z axis and
    // the vertical is at most atan of the answer, rounding included; 0 when
    // it stays upright, negative when nothing better is known than the
    // placement's own steepest tilt (ground beyond the grid or not traced).
    // With a cache the slope may come from a wider box around the position.
    float BoundCandidateTilt(const kit::Vector& position, float heading,
                             TiltBoundCache* cache = nullptr) const;
    // The same for the heading's cosine and sine, as std::cos and std::sin
    // give them.
    float BoundCandidateTilt(const kit::Vector& position, float cosine, float sine,
                             TiltBoundCache* cache) const;
    // Holds the visibility (render techniques leave it alone) and hides the
    // entity.
    virtual void MakeInvisible();
    virtual void Select(int32_t player);
    virtual void SelectLocal();
    // Asks the mission first when the bit is set; a refusal changes nothing.
    virtual void Deselect(int32_t player);
    virtual void DeselectLocal();
    virtual void DeselectAll();
    virtual void RemoveOverlayEntity();
    // Placement mode 6's hook: a class places the given transform its own
    // way, in place; nothing here.
    virtual void PlaceCustom(kit::Vector& position, kit::Matrix3& rotation)
    {
        (void)position;
        (void)rotation;
    }
    // A person advances the water jet of the hose it holds; nothing here.
    virtual void UpdateRenderEffects() {}
    // Heat or harm of a kind from the source (null: none); see
    // EGenericObject_Burning.cpp for the kinds.
    virtual void AddHeat(int32_t kind, float amount, EActor* source);
    // The highest temperature of the active fire objects relative to their
    // material's maximum; 0 without any.
    virtual float GetMaxFireTemperature() const;
    // An active fire object takes heat (on a client: the replicated flag).
    virtual bool IsHeating() const;
    // False when the running mission refuses (the fire then tries again).
    virtual bool Explode();
    virtual void SetPathLock() { mPathLocked = true; }
    virtual void ClearPathLock() { mPathLocked = false; }
    // In the editor the scene calls it for every person and vehicle; a
    // person places its screen icon. Nothing here.
    virtual void UpdateEditorIcon() {}
    virtual float GetMoveSpeed() const { return mMoveSpeed; }
    virtual void SetMoveSpeed(float speed) { mMoveSpeed = speed; }

    // --- Built by the render, light and shadow code ---
    // Rebuilds the light sources from the prototype.
    void CreateLights();
    // The first render technique the object's effect gives, or null.
    std::shared_ptr<kit::Technique> BuildRenderEffect();
    // Makes the mesh of the selection marker (mSelectionMarkerMesh).
    void CreateSelectionMarker();
    // Creates or resizes the ground shadow quad.
    void UpdateGroundShadow(float scale);
    // The kind markers (road block, jump pad, hydrant, area light, barrier
    // tape) from the prototype; nothing without one.
    void UpdateKindMarkers();

    // --- Data model ---
    EPrototype* GetPrototype() const { return mPrototype; }
    // The engine entity that shows the object; the object removes it from
    // the engine when it goes.
    kit::Entity* GetEntity() const { return mEntity; }
    void SetEntity(kit::Entity* entity) { mEntity = entity; }
    // 1 normal, 2 half burned, 4 fully burned.
    int32_t GetBurnStage() const { return mBurnStage; }
    // The movement class: the object's own (not 0) or its prototype's; 0
    // without either.
    int32_t GetTerrainClass() const;
    void SetTerrainClass(int32_t terrainClass) { mTerrainClass = terrainClass; }
    // The prototype's terrain type for the current burn stage; null when it
    // names none or the table does not know it.
    ETerrainType* GetCurrentTerrainType() const;
    // The prototype's file name in narrow text; empty without a prototype.
    BLString GetPrototypeFileA() const;
    uint8_t GetCreationFlag() const { return mCreationFlag; }

    // For a reader that registers the object in the middle of its read:
    // false when another actor holds the identifier (the reader then fails
    // and its loader deletes the object).
    bool RegisterSelf();

    // Decides whether the object needs no per-frame update and stores it.
    bool UpdateStaticFlag();
    bool IsStatic() const { return mStatic; }
    // The flag as a save game's directory stores it.
    void SetStatic(bool isStatic) { mStatic = isStatic; }
    // The replication state of a plain object: 0 when nothing about it
    // changes while the game runs, 6 when it must always be sent, 1 for a
    // light bound to a traffic controller.
    int32_t ClassifyObjectNetState() const;

    // Whether the scene enters the object into the route finder after a
    // save game was read.
    bool IsRouteRegistered() const { return mRouteRegistered; }
    void SetRouteRegistered(bool registered) { mRouteRegistered = registered; }
    // The collision environment stands the object for by exactly one volume
    // (its bounds then come from that volume).
    bool HasSingleRouteVolume() const { return mRouteSingleVolume; }
    void SetSingleRouteVolume(bool single) { mRouteSingleVolume = single; }

    // Sum of the active fire objects' temperatures over the number of all
    // fire objects; 0 without any.
    float GetAverageFireTemperature() const;
    // Sum of the fire objects' material "maxtemp" over their number when the
    // sum is above 0.1, else 0.
    float GetAverageMaxTemperature() const;
    void SetCharAmount(float value);

    // Placement: the world position (w 1) and the rotation.
    const kit::Vector& GetPosition() const { return mPosition; }
    // SetPositionXYZ with the vector's three components.
    void SetPosition(const kit::Vector& position);
    const kit::Matrix3& GetRotation() const { return mRotation; }
    // Keeps a running interpolation going (EGenericObject_Transform.cpp).
    void SetRotation(const kit::Matrix3& rotation);
    // The forward axis: the rotation's first column, w 1.
    kit::Vector GetDirection() const;
    // The fire hose linked to the object (the person at its nozzle or its
    // water source) by identifier, -1 for none.
    int32_t GetFirehoseId() const { return mFirehoseId; }
    void SetFirehoseId(int32_t id) { mFirehoseId = id; }
    // A unit of the local player's forces.
    bool IsPlayerUnit() const { return mPlayerUnit; }
    void SetPlayerUnit(bool playerUnit) { mPlayerUnit = playerUnit; }

    // Network client: the replicated route.
    ERouterPath* GetRouterPath() const { return mRoutePath.get(); }
    // Network client route: both distances at once.
    void SetRouteDistance(float distance)
    {
        mRouteDistance = distance;
        mRouteDistanceServer = distance;
    }
    // Removes the waiting point from the scene; false when there is none.
    bool RemoveWaitingPoint();

    // --- Flags, selection, ownership (EGenericObject_Flags.cpp) ---
    // Each ends with OnFlagsChanged(new word, old word).
    void SetFlags(uint32_t bits);
    void ClearFlags(uint32_t bits);
    void ToggleFlags(uint32_t bits);
    void SetFlagWord(uint32_t word);
    void ClearAllFlags();
    bool HasFlags(uint32_t bits) const { return (mFlags & bits) == bits; }
    uint32_t GetFlags() const { return mFlags; }
    // Clears the blocked bit when it is set; nothing otherwise.
    void Unblock();
    // Looks at the invisible bit only: hides the entity and takes it out of
    // traces, or shows it again.
    void OnFlagsChanged(uint32_t newFlags, uint32_t oldFlags);

    // The acting player's bit (bit 0 without a game controller).
    bool IsSelected() const;
    bool IsSelectedBy(int32_t player) const;
    uint32_t GetSelectionMask() const { return mSelectionMask; }
    // Accepts commands and, in a network game, belongs to the acting player.
    bool IsCommandable() const;
    // Where the object stands: its entity's position, else its box centre.
    kit::Vector GetWorldPosition() const;
    // CanTakeOrders: see the per-frame update below.
    bool mSelectable = true;
    bool mCommandable = false;
    void SetOwner(int32_t player) { mOwner = player; }
    int32_t GetOwner() const { return mOwner; }
    // A squad person or a vehicle that is not a civil vehicle.
    bool IsSquadUnit() const;
    // Not hidden, not invisible, and on a cell the scene grid shows.
    bool IsOnVisibleCell() const;
    // While "k7_footprints" is on, for persons and vehicles out of water, on
    // ground that takes tracks: the last track position.
    void UpdateTrackPosition(const kit::Vector& position);
    void SetOnRoute(bool onRoute) { mOnRoute = onRoute; }
    void SetMoving(bool moving) { mMoving = moving; }

    // --- Containment (EGenericObject_Containment.cpp) ---
    // Null when the container identifier is 0 or no longer resolves.
    EGenericObject* GetContainer() const;
    // Stores the identifier (0 for null); answers true.
    bool SetContainer(EGenericObject* container);
    // Between two persons: this one carries the other. Otherwise the object
    // is loaded into this one.
    void AddContained(EGenericObject* object);
    // The counterpart of AddContained; an object that is not listed is left
    // alone.
    void RemoveContained(EGenericObject* object);
    const std::vector<int32_t>& GetContainedIds() const { return mContainedIds; }
    // With a carrier: hidden when asked, else out of the route finder, shown
    // and its waiting point off. Null: back in the route finder unless
    // hidden, and shown.
    void SetCarrier(EGenericObject* carrier, bool hide);
    int32_t GetCarrierId() const { return mCarrierId; }

    // ---- Hover and highlighting icons (shown by the cursor update)
    // The mouse-over highlight switch (EGenericObject_Render.cpp).
    void SetMouseOverHighlight(bool on);
    bool HasMouseOverHighlight() const { return mMouseOverHighlight; }
    // The highlighting icon over the object; -1 none. Setting makes the
    // icon (cell 35 for -1) and shows it; clearing destroys it
    // (EGenericObject_Render.cpp).
    void SetTargetHighlight(int32_t icon);
    void ClearTargetHighlight();
    int32_t GetTargetHighlight() const { return mTargetHighlightIcon; }
    // How the object answers the mouse: above 3 it may be picked through
    // whatever stands in front of it along the view ray.
    int32_t mMouseOverState = 0;
    // ---- end of hover and highlighting icons

    // --- Action list ---
    // Aborts every action with notification, then clears the list.
    void ClearActions();
    void TruncateActions() { mActionList.TruncateToHead(); }
    EActionList& GetActionList() { return mActionList; }
    bool HasActions() const { return !mActionList.IsEmpty(); }
    int32_t GetActionCount() const { return mActionList.GetCount(); }
    EAction* GetCurrentAction() const { return mActionList.GetHead(); }
    EAction* GetSecondAction() const { return mActionList.GetSecond(); }
    EAction* FindAction(const char* className) const { return mActionList.Find(className); }
    bool HasAction(const char* className) const { return FindAction(className) != nullptr; }
    bool IsCurrentAction(const char* className) const;
    bool IsWaiting() const { return IsCurrentAction("EActionWait"); }
    // Some queued action is an "EActionTag" with this tag text, ignoring
    // case (EGenericObject_Tags.cpp).
    bool HasTagAction(const char* tag) const;
    // Network client: the replicated type id of the head action.
    bool IsCurrentActionKind(int32_t kind) const { return mCurrentActionKind == kind; }
    bool HasNoCurrentActionKind() const { return mCurrentActionKind == 0; }
    bool HasCurrentActionKind() const { return mCurrentActionKind != 0; }
    bool IsWaitingKind() const;

    // --- Pushing actions ---
    // Makes a T, inserts it with the insert mode, sets it up with the
    // arguments and records it while the object's actions are recorded; the
    // action (owned by the list) or null when refused. Defined in
    // game/actions/EActionPush.h, which callers include.
    template <typename T, typename... Args>
    T* PushAction(int32_t mode, Args&&... args);

    // ---- Developer recording (EGenericObject_Recording.cpp) ----
    // While on, every action pushed onto the object is also written into
    // the archive as an action record; the recording counter starts at 0.
    void SetActionRecording(bool on, EArchive* archive);
    bool IsRecordingActions() const { return mRecordActions; }
    // The object's per-tick record: position, 3 x 3 rotation and "---".
    void WriteTransformRecord(EArchive* archive) const;
    // The fire object that a person or a vehicle carries of its own (the
    // scene owns it); null for the other kinds and while there is none.
    virtual EFireObject* GetOwnFireObject() const { return nullptr; }
    // ---- end of the developer recording ----

protected:
    // The fire object a person or a vehicle carries: made by the scene in a
    // running game for an object of creation flag 0 that has none yet,
    // linked both ways, of the material given and placed at the object.
    // None while the scene restores actors (a network copy or a save game
    // brings it back with the object's record). Null when none is made.
    EFireObject* MakeOwnFireObject(const char* material);

public:
    // --- Fields ---
    // Saved, replicated and read by the kinds, actions, commands and
    // missions; see the constructors for the defaults.
    kit::Vector mShadowBoxMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f};
    kit::Vector mShadowBoxMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
    EAnimationPlayer mAnimationPlayer;
    BLString mStartAnimation;
    bool mAnimationLooped = true;
    bool mAnimationImmediate = false;
    uint8_t mCurrentActionKind = 0;
    uint32_t mFlags = 0;
    uint8_t mReplicatedByte = 0;
    bool mOnRoute = false;
    bool mInWater = false;
    bool mPathLocked = false;
    uint8_t mSavedByteA = 0;
    bool mKinematic = false;
    bool mMayDive = false;
    float mSteerAngle = 0.0f;
    uint32_t mSelectionMask = 0;
    int32_t mCarrierId = -1;
    std::vector<int32_t> mContainedIds;
    int32_t mCarriedPersonId = -1;
    int32_t mPulledObjectId = -1;
    int32_t mLinkedPersonId = -1;
    int32_t mHouseId = -1;
    int32_t mContainerId = 0;
    BLString mEffectFile;
    BLString mSavedTextA;
    BLString mSavedTextB;
    int32_t mSpareIntA = 1;
    int32_t mSpareIntB = 0;
    int32_t mLightCount = 0;
    std::map<int32_t, uint8_t> mLightStates;
    EActor* mCurrentPath = nullptr;
    int32_t mPathSection = 0;
    float mMoveSpeed = 10.0f;
    bool mPathForward = true;
    kit::Vector mLastTrackPosition = kUnsetPosition;
    int32_t mCulpritId = -1;
    mutable bool mHeating = false;
    std::shared_ptr<kit::MeshBuffer> mSelectionMarkerMesh;
    std::shared_ptr<kit::MeshBufferObject> mSelectionMarker;
    std::shared_ptr<kit::MeshBufferObject> mSelectionMarker2;
    kit::Entity* mOverlayEntity = nullptr;
    std::shared_ptr<kit::MeshBuffer> mShadowMesh;
    std::shared_ptr<kit::MeshBufferObject> mShadowQuad;
    std::shared_ptr<kit::MeshBufferObject> mShadowQuad2;
    bool mMouseOverHighlight = false;
    bool mTutorialHighlight = false;
    int32_t mTargetHighlightIcon = -1;
    bool mDroneHighlight = false;
    std::shared_ptr<kit::Technique> mDroneHighlightTechnique;
    kit::Vector mBoundCenter{0.0f, 0.0f, 0.0f, 1.0f};
    float mBoundRadius = 0.0f;
    float mBoundRadius2D = 0.0f;
    float mReplicatedSpeed = 0.0f;
    float mHeightOffset = 0.0f;
    int32_t mPlacement = 0;
    BLWString mMissingPrototypeFile;
    kit::Vector mStoredPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mStoredRotation;
    kit::Vector mMoveDirection{0.0f, 0.0f, 0.0f, 1.0f};
    float mMoveStepLength = 0.0f;
    kit::Vector mPrevPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mPrevRotationQuat;
    kit::Quaternion mRotationQuat;
    float mInterpolation = 0.0f;
    bool mInterpolating = false;
    bool mStoodStill = false;
    float mEditorLift = 0.0f;
    bool mEditorLiftApplied = false;
    bool mEditorRotating = false;
    bool mMoving = false;
    int32_t mReplicatedInt = -1;
    kit::Vector mPlacedPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mInGrid = true;
    bool mSeparateChildrenMade = false;
    bool mPrototypePhysics = true;
    bool mPhysicsSettled = true;
    bool mPhysicsStatic = true;
    bool mPhysicsDriven = false;
    bool mBodiesAnimated = false;
    bool mContactHit = false;
    uint8_t mSavedByteC = 0;
    kit::Vector mDivePosition = kUnsetPosition;
    std::vector<EActor*> mFireObjects;
    int32_t mSavedIntA = -1;
    bool mPlacementDirty = false;
    bool mHitFlag = false;
    bool mTerrainArea = false;
    bool mFixedBounds = false;
    // per particle layer as loaded: birth rate, start and end speed, start
    // and end size
    std::vector<std::array<float, 5>> mParticleLayerBase;
    // fire-object identifier to (active, burning)
    std::map<int32_t, std::pair<bool, bool>> mFireStates;
    float mWalkPhase = -1.0f;
    // A loaded person's current animation as its record named it, until
    // ResumeLoadedMoveAnimation has used it.
    BLString mLoadedAnimationName;
    std::vector<int32_t> mOccupantIds;
    float mLastFuelSum = 1e30f;
    float mPathSpeed = 5.0f;
    float mPathSpeedStep = 0.0f;
    float mPathTargetSpeed = 0.0f;
    int32_t mSavedPathSection = -1;
    bool mPathPaused = false;
    // The script state word: missions set 1 while a script holds the object
    // and 2 once it lets go (bit 0 is what they test). Saved with the object.
    int32_t mScriptState = 0;
    float mSavedVector[3] = {-1e30f, -1e30f, -1e30f};
    float mSavedFloat = 100.0f;
    BLString mPendingAnimation;
    kit::Vector mPullOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mPullRotation;
    std::vector<int32_t> mForceFieldIds;
    EVirtualObject* mTrafficArea = nullptr;
    float mTrafficTimer = 0.0f;
    float mTrafficDuration = 0.0f;
    // the traffic controller the light is bound to, -1 none
    int32_t mTrafficGroup = -1;
    int32_t mTrafficIndex = -1;
    int32_t mTrafficState = 0;
    bool mTrafficBlinkOn = false;
    int32_t mSavedIntC = 0;
    kit::Vector mSavedPosition = kUnsetPosition;
    uint8_t mSavedByteB = 0;
    EBridgeInstallPoint* mBridgeInstallPoint = nullptr;
    bool mOnlookersOnHurt = false;
    EWaitingPoint* mWaitingPoint = nullptr;
    uint8_t mFireSignal = 0;
    int32_t mMarkerColourMode = 0;
    bool mRecordActions = false;
    int32_t mRecordValue = 0;
    EArchive* mRecordStream = nullptr;
    BLWString mLinkName;
    bool mHasLink = false;
    bool mWaitForAnimation = false;
    BLWString mLinkName2;
    bool mHasLink2 = false;
    bool mContaminationSource = false;
    int32_t mContaminationKind = 0;
    float mContaminationRadius = 0.0f;
    int32_t mIncidentRole = -1;
    bool mIsRoadBlock = false;
    bool mIsJumpPad = false;
    bool mIsHydrant = false;
    bool mIsAreaLight = false;
    bool mIsBarrierTape = false;
    // ---- Move planning: the object blocks the way of units ordered onto
    // it.
    uint8_t mBlocking = 0;
    // ---- end of move planning
    int32_t mOwner = 0;
    bool mCanTakeOrders = true;
    bool mTranslucent = false;
    std::unique_ptr<ERouterPath> mRoutePath;
    float mRouteDistance = -1.0f;
    float mRouteDistanceServer = -1.0f;
    float mRouteSentDistance = -1.0f;
    float mRouteCatchUp = 1.0f;
    int32_t mRouteUpdateCount = 0;
    bool mLightsDirty = false;
    uint8_t mSavedByteD = 0;
    int32_t mHeatBarTime = 0;
    float mAverageFireTemperature = 0.0f;
    float mAverageMaxTemperature = 0.0f;
    float mProgress = -1.0f;
    int32_t mUserId = 0;
    float mCharAmount = 0.0f;
    bool mVisibilityHeld = false;

    // Set by freeplay events on objects they involve.
    bool mEventMark = false;
    // A water source's hose marker: 1 while a hose is coupled, the
    // identifier of the person who reserved it, 0 or -1 when free.
    int32_t mHoseMarker = 0;
    // The glow of the object's first surface shader (null while it has
    // none), whose constant "GlowColor" the drone scan sets.
    std::shared_ptr<kit::Technique> mSurfaceShader;
    bool mPlayerUnit = false;

    // --- Per-frame operations (the scene's world tick) ---
    //
    // The movement between game ticks, advanced by the frame's step in
    // seconds (the editor passes 0).
    virtual void InterpolateTransform(float dt);
    // Persons and vehicles have their own per-frame step here.
    virtual void FrameHook() {}

    // ---- Object tick (the controller's object pass)
    // Runs UpdateClient where objects mirror the server, else Update. True
    // asks the pass to remove the object from the scene (which deletes it).
    bool Tick();
    virtual bool Update();
    virtual bool UpdateClient();
    // ---- end of the object tick
    // The status symbols shown above the object: the heat bar here, the
    // status display for persons (EGenericObject_Display.cpp).
    virtual void UpdateDisplay(float dt);
    // The position and rotation of the engine entity into the object
    // (EGenericObject_Physics.cpp).
    virtual void SyncFromPhysics();
    // Off the visible cells in a game nothing happens unless forced;
    // rebuilds the light sources when the prototype's light count changed,
    // then every light source updates itself.
    virtual void UpdateLights(bool force);
    // Every control of the main and the child players paused; resume plays
    // them on, only while an animation is current.
    virtual void PauseAnimations();
    virtual void ResumeAnimations();
    bool AreAnimationsPaused() const { return mAnimationsPaused; }
    // The editor's overlay model in the foreground, made from the prototype;
    // RemoveEntity takes it away again.
    virtual void CreateOverlayEntity(EPrototype* prototype);
    virtual void RemoveEntity();
    EPrototype* GetOverlayPrototype() const { return mOverlayPrototype; }
    // Set while the object moves, and once its placement is done.
    bool IsMoving() const { return mMoving; }
    bool IsPlaced() const { return mPlaced; }
    bool mPlaced = true;
    // Set by the movement actions while a vehicle drives backwards; its
    // wheels then spin the other way.
    bool mReversing = false;
    // ---- Movement markers (the movement actions) ----
    // [0]: set by a find-path request and cleared by its Stop; other units
    // read it as "about to move". [1]: set by the requests and set-ups of
    // both movement actions and cleared by their Stop.
    uint8_t mMovementMarkers[2] = {0, 0};
    // ---- end of movement markers ----
    // The particle effect of a particle object's entity; not owned.
    ParticleEffect* mParticleEffect = nullptr;
    // --- Render passes ---
    //
    // Occlusion: the counter runs from 0 to 4; above 3 the object is hidden
    // behind scenery and shows through it. The reference point is the
    // object's centre while it is hidden, else the off-map point.
    static kit::Vector OffMapPoint() { return kit::Vector(-65500.0f, 65500.0f, -65500.0f, 1.0f); }
    int32_t mOcclusionCounter = 0;
    kit::Vector mOcclusionPoint = OffMapPoint();
    // While the occlusion counter is above 3 the entity draws in front of
    // the scenery; the shadow casting follows the prototype's "CastShadow",
    // then the techniques are built again (EGenericObject_Render.cpp).
    virtual void RefreshRenderEffect();
    // Every frame while the renderer collects translucent entities: the
    // entity joins the collection when the object is translucent and its
    // box is in view; its fire objects collect their effects.
    virtual void CollectForRender(EntityCollection& translucent);
    // The editor's overlay of the object (persons, vehicles and open houses
    // draw one).
    virtual void DrawEditorOverlay() {}
    // The entities of the object's child models; not owned here yet.
    std::vector<kit::Entity*> mChildEntities;

    // ---- Animation playing ----
    // Plays the prototype's animation of that name with the looped and
    // apply-at-once bytes; with the wait byte (mode-0 animations only) the
    // object's update holds its action list until the animation has
    // finished. A person driven by physics only keeps the name; "none"
    // pauses; an unknown name clears the current animation; the current one
    // is not restarted; the children play along (EGenericObject_Animation.cpp).
    virtual void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait);
    // After a person's load: the current animation the record named plays
    // again when it is a walk or a run ("walk..." or "run..."), looped, as
    // a move plays it (the record holds the name, not the loop flag), with
    // everything else the record restored left as it is; a person driven
    // by physics keeps its pending animation. Any other named animation
    // gives way to the default one the loaded model started.
    void ResumeLoadedMoveAnimation();
    // IsAnimationFinished is with the per-frame update below.
    // ---- end of animation playing ----

    // ---- Command table (EGenericObject_Commands.cpp) ----
    // The player commands the object takes, by the command's group number
    // in ascending order, in assignment order within a group, each name at
    // most once. The commands belong to the command manager. Names compare
    // without regard to case, except the names that DisableCommandsExcept
    // keeps and the two pick commands of UpdateCommandStates.
    struct CommandEntry
    {
        ECommand* mCommand = nullptr;
        uint8_t mEnabled = 0;
    };
    using CommandList = BLList<CommandEntry>;
    using CommandTable = BLMapTree<int32_t, CommandList>;

    // Adds the manager's command of that name; a name already in the table
    // keeps its entry as it is.
    void AssignCommand(const BLString& name, uint8_t enabled);
    void RemoveCommand(const BLString& name);
    void RemoveAllCommands();
    bool HasCommand(const BLString& name) const;
    // That very command object.
    bool HasCommand(const ECommand* command) const;
    // The enabled byte of the first entry of that name or command; 0 when
    // there is none.
    uint8_t IsCommandEnabled(const BLString& name) const;
    uint8_t IsCommandEnabled(const ECommand* command) const;
    // Nothing when the name is not in the table.
    void SetCommandEnabled(const BLString& name, uint8_t enabled);
    void DisableAllCommands();
    // The reason is kept while the object is not commandable (0 when it is
    // made commandable); the entries follow only a change of the switch.
    void SetCommandable(bool commandable, uint8_t reason);
    // Switches off every enabled command but the named ones (compared
    // exactly) and remembers what it switched off; UpdateCommandStates
    // switches those on again.
    void DisableCommandsExcept(const BLString& keep);
    void DisableCommandsExcept(const BLString& keep, const BLString& keep2);
    void DisableCommandsExcept(const BLString& keep, const BLString& keep2, const BLString& keep3);
    // Drops the pick commands' previews and re-enables what
    // DisableCommandsExcept switched off. Without force nothing happens
    // while the object awaits the second click of a two-click order.
    void UpdateCommandStates(bool force);
    // Whether the prototype has an animation of that name.
    bool PrototypeHasAnimation(const BLString& name) const;

    const CommandTable& GetCommands() const { return mCommands; }
    const std::vector<BLString>& GetCommandNames() const { return mCommandNames; }
    uint8_t GetCommandable() const { return mCommandable; }
    uint8_t GetCommandDisableReason() const { return mCommandDisableReason; }
    // The change markers that the network writer reads and clears.
    uint8_t GetCommandsChanged() const { return mCommandsChanged; }
    uint8_t GetCommandStatesChanged() const { return mCommandStatesChanged; }

    // ---- Per-frame update (EGenericObject_Tick.cpp, EGenericObject_Path.cpp) ----
    // Tick, Update and UpdateClient are declared with the object tick above;
    // on a client only the server removes objects, so UpdateClient answers
    // false.
    // The client's route interpolation and the use-progress bar.
    void UpdateClientState() override;
    // The path speed: with step 0 at once, else by the step per update until
    // the target is reached exactly.
    void SetSpeed(float value, float step);
    // On a client the replicated answer; else true when the action list is
    // empty or its head may be interrupted.
    bool CanTakeOrders() const;
    // The steps of the update, each on its own.
    void UpdateSelectionMarker();
    void UpdateBurnStage();
    // Follows mCurrentPath on its own; true when the object is to go.
    bool FollowPath();
    // ---- Map path assignment
    // The scene's map path of that name (none when absent) to AssignPath,
    // without aborting actions (EGenericObject_Path.cpp).
    void SetPathByWideName(const BLWString& name, bool forward, float speed);
    // ---- end of map path assignment
    void RampPathSpeed();
    void UpdatePulledObject(const kit::Vector& position, const kit::Matrix3& rotation);
    void UpdateLinkedPerson(const kit::Vector& position, const kit::Matrix3& rotation);
    void SpreadContamination();
    // True without a current animation; false while the main player or a
    // child's plays (EGenericObject_Animation.cpp).
    virtual bool IsAnimationFinished() const;
    // The name of the animation the main entity plays; empty when none.
    virtual BLString GetCurrentAnimationName() const;
    // Strict: the view alone decides; otherwise, in a network game, an
    // object the network still follows counts as in view.
    bool IsInView(bool strict) const;
    // The selection marker's colour (red, green, blue, alpha), re-applied
    // only when mMarkerColourMode changes.
    float mMarkerColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The client's use-progress bar (made on first use).
    std::unique_ptr<EScreenMask> mProgressBarBack;
    std::unique_ptr<EScreenMask> mProgressBar;
    // Pushes that the steps queue; each answers the queued action, or null
    // when refused. The movement and fly-to actions come with their own
    // classes; until then nothing is queued.
    virtual EAction* PushMoveAlongPath(int32_t mode, EActor* path, bool forward);
    virtual EAction* PushFlyToAlongPath(int32_t mode, EActor* path, bool forward);
    virtual EAction* PushSwitchAnim(int32_t mode, const BLString& animation);
    virtual EAction* PushWait(int32_t mode, float seconds);
    // Operations of the burning, sound and track code that the update calls;
    // empty until that code exists.
    // Moves every attached sound that still plays to the object; ended ones
    // leave the ring (EGenericObject_Lights.cpp).
    void UpdateAttachedSounds();
    // Lays a footprint or skid mark (EGenericObject_Render.cpp).
    void LayTrackMark(const kit::Vector& direction, const kit::Vector& position);
    // ---- end of the per-frame update ----

    // ---- Render techniques, markers and track marks (EGenericObject_Render.cpp) ----
    using TechniqueList = std::vector<std::shared_ptr<kit::Technique>>;
    // The list for the object's entities, with the named technique when one
    // is given (null: the effect text and the highlights decide), applied
    // at once. False, with nothing applied, while the object is hidden.
    bool BuildTechniques(TechniqueList& list, const char* technique);
    // The list on the entity and every enabled child entity that is no
    // emitter: replacing the surfaces' techniques, or added as further
    // passes. An empty list gives the models' own techniques back. Kinds
    // with parts of their own add them.
    virtual void ApplyTechniques(const TechniqueList& list, bool additionalPasses);
    // The same on one entity (none: nothing).
    static void ApplyTechniquesToEntity(kit::Entity* entity, const TechniqueList& list,
                                        bool additionalPasses);
    // Stores the effect text and builds the techniques again.
    void SetSpecialShader(const BLString& effect);
    // A change is stored and, unless the visibility is held, rebuilds.
    void SetTutorialHighlight(bool on);
    bool HasTutorialHighlight() const { return mTutorialHighlight; }
    // The fire drone's scan highlight: stored, its technique dropped, then
    // a rebuild.
    void SetDroneHighlight(bool on);
    bool HasDroneHighlight() const { return mDroneHighlight; }
    // That pass of the drone highlight's technique (a technique has one
    // pass here: index 0); null otherwise.
    std::shared_ptr<kit::Technique> GetDroneTechniquePass(int32_t index) const;
    bool IsTranslucent() const { return mTranslucent; }
    // The prototype's "CastShadow"; on without a prototype.
    bool PrototypeCastsShadow() const;
    // The command-target icon; null while there is none.
    std::unique_ptr<EHighlightMarker> mTargetHighlight;
    // The foot of the person's last footprint.
    bool mTrackFoot = false;
    // ---- end of render techniques, markers and track marks ----

    // ---- Position services (EGenericObject_Positions.cpp) ----
    // Inside the scene's effective bounds polygon (everywhere without one).
    bool IsInsideMapBounds() const;
    // The open house that a vertical trace through the point meets; wide
    // traces 500 up and down, else 50 up and 100 down. The trace leaves out
    // the ignored entity: an object asking where it stands passes its own,
    // which the trace would meet first.
    static EOpenHouse* FindOpenHouseAt(const kit::Vector& point, bool wide,
                                       const kit::Entity* ignore = nullptr);
    // Objects and persons whose name holds no "notinhouse" only.
    EOpenHouse* FindContainingOpenHouse() const;
    // The onlookers' waiting point, made on the first call in a game.
    EWaitingPoint* CreateWaitingPoint();
    // The route finder's collision test of the object's volumes there.
    bool TestPositionAt(const kit::Vector& position);
    bool TestPlacementAt(const kit::Vector& position, const kit::Matrix3& rotation);
    // Corner 0..7 of the actor box, turned about mPosition by mRotation.
    void GetBoxCorner(int32_t index, kit::Vector& out) const;
    void DrawBoxCorners(uint32_t colour) const;
    // One leg of a movement order.
    struct Waypoint
    {
        // 1 go to the point, 2 go to the object, 3 enter the house, 4 leave
        // the house, 5 cross the bridge install point
        int32_t mKind = 1;
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        EActor* mObject = nullptr;
        int32_t mCommandKind = 0;
        int32_t mArgs[3] = {0, 0, 0};
    };
    // The legs from start to target across the grid's ground regions and
    // the bridge install points between them, appended to the list when
    // given. True when the regions are connected (see the .cpp).
    bool PlanPath(const kit::Vector& start, const kit::Vector& target, std::vector<Waypoint>* waypoints);
    // Whether the object's collision volumes, placed at the transform, stay
    // clear of units: false when they hit a vehicle or person without
    // physics that takes commands (in a network game only the acting
    // player's) or is a road block (EGenericObject_PlaceFree.cpp).
    static bool IsPlaceFreeOfUnits(EGenericObject* object, const kit::Vector& position,
                                   const kit::Matrix3& rotation);
    // ---- end of the position services ----

    // ---- Movement orders (EGenericObject_Orders.cpp) ----
    // Orders queue one action per leg on the object's own action list (the
    // movement classes are pushed by name). Queue modes are the action
    // list's insert modes: 0 append, 1 before the head, 2 after the head, 3
    // before the last action, 4 abort all and append, 5 replace the head.
    //
    // Where the unit stands to act on this object with the approach kind;
    // the target's centre without a unit. The direction from the unit
    // towards the target (ground plane, unit length; zero when they share a
    // centre) goes to directionOut when given. Houses and open houses add
    // their own kinds.
    virtual kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                                 kit::Vector* directionOut) const;
    kit::Vector GetCommandTargetPosition(const EActor* other, int32_t mode,
                                         const kit::Vector& hint) const override;
    // The legs to the goal (the target object may be null), with a person's
    // way out of and into open houses; the list (when given) is emptied
    // first. True when the route is complete.
    bool PlanRoute(EGenericObject* target, const kit::Vector& goal, int32_t mode,
                   std::vector<Waypoint>* waypoints);
    // One action per leg; the legs always run in list order.
    void QueueWaypoints(const std::vector<Waypoint>& waypoints, int32_t mode, bool useSpeed,
                        const kit::Vector& target, float speed, bool direct);
    // Queues what the planner gave, even when the route is not complete.
    void GoToPosition(int32_t mode, EGenericObject* target, const kit::Vector& goal, bool direct);
    // To the target's command target position for the approach kind; the
    // last leg goes to the object itself.
    void GoToObject(int32_t mode, EGenericObject* target, int32_t kind, int32_t arg1, int32_t arg2,
                    int32_t arg3);
    void GoToPositionIgnoringHouses(int32_t mode, const kit::Vector& goal, bool direct);
    void GoToGroundPointAtSpeed(int32_t mode, const kit::Vector& goal, float speed, bool direct);
    // GoToPosition to the goal with the object under it (a vertical trace
    // from 50 above to 100 below) as the target.
    void GoToGroundPoint(int32_t mode, const kit::Vector& goal, bool direct);
    // The map path the object follows on its own (null: none). The current
    // path again does nothing; a path with an empty lane is not taken; a
    // speed below 0.01 takes the path's.
    virtual void AssignPath(EActor* path, uint8_t forward, float speed, uint8_t abortActions);
    void SetPulledObject(int32_t id);
    // -1: none. A linked person makes the router rebuild the object's
    // volumes and look for a free place near it.
    void SetLinkedPerson(int32_t id);
    // The head movement action's distance; 0 for others.
    float GetRouteDistance() const;

private:
    // The end point of the last queued find-path (or move, unless
    // findPathOnly); false when none is queued.
    bool FindLastQueuedTarget(bool findPathOnly, kit::Vector& target) const;
    // The open house the first actions of the list (how many by the queue
    // mode) leave the object in, starting from the given one.
    EOpenHouse* ReplayQueuedHouses(EOpenHouse* house, int32_t mode) const;
    // The generic object under the point (a trace from 50 above to 100
    // below, this object left out); null when none.
    EGenericObject* FindObjectUnder(const kit::Vector& point) const;
    // The push of one leg; null when refused or the class is not there.
    EAction* PushLeg(const char* className, int32_t mode, const EOrderLeg& leg);

public:
    // ---- end of movement orders ----

protected:
    // saved (the commandable switch itself is mCommandable, above)
    CommandTable mCommands;
    uint8_t mCommandDisableReason = 0;
    std::vector<BLString> mCommandNames;
    // presentation (cleared after each network send)
    uint8_t mCommandsChanged = 0;
    uint8_t mCommandStatesChanged = 0;
    // ---- end of the command table ----

public:
    // ---- Hotkey services: blue lights and extinguish bars ----
    // The blue lights on or off; the object keeps the switch and switches
    // its type-2 lights (EGenericObject_Lights.cpp).
    virtual void SetBlueLights(bool on);
    bool AreBlueLightsOn() const { return mBlueLightsOn; }
    // The heat bar's masks go and are built again under the current
    // setting when next shown (EGenericObject_Display.cpp).
    virtual void DropExtinguishBars();
    bool mBlueLightsOn = false;
    // ---- end of the hotkey services ----

    // ---- Network delta and prototype changes (EGenericObject_Net.cpp,
    // EGenericObject_Prototype.cpp) ----
    // The delta after the actor's part, compared with the last-sent copy
    // (GetNetCopy; without one every item reads unchanged): see
    // EGenericObject_Net.cpp for the items. Mode 0 writes nothing and answers
    // the highest priority pending (0 none, 1 minor, 2 send now); mode 1
    // writes every item behind its changed bit, brings the copy up to date,
    // clears the change markers and answers 1 when anything was written.
    // Other modes write the same bits without touching the copy or the
    // markers. Each item written resets the rounds waited.
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    // Applies a delta on a client. A damaged one (a value that cannot be
    // read, a refused count) marks the stream failed and stops there.
    void NetReadDelta(EArchive* stream) override;
    // The object takes the prototype of that file: a file that is no
    // "base:" or "mod:" device path, or that the prototype manager cannot
    // load, changes nothing and sends nothing. A serving machine sends the
    // change to its clients for an object with an identifier.
    virtual void ChangePrototype(const BLWString& file);
    // Tears the engine side down: the entity, the target highlight (unless
    // kept), the lights switched off, the ground shadow hidden, the child
    // entities and the fire objects released.
    virtual void DestroyEntity(uint8_t keepIcon);
    // The child entities, then every fire object leaves the scene (deleted
    // in the editor); the fire-object list is emptied.
    void ReleaseFireObjectsAndChildren();
    // Every child model loses its entity; the child-model map is emptied.
    void ReleaseChildEntities();
    // Another model for the object: the child entities and fire objects
    // go, the model is loaded into a new entity (with the prototype's
    // animations) and the default animation starts.
    void ReplaceModel(const char* modelFile);
    void ReplaceModelW(const char16_t* modelFile);

private:
    // The route window due in this write: the first node index and the last
    // (inclusive); false when nothing is due.
    bool FindDueRouteNodes(const EGenericObject* copy, int32_t& first, int32_t& last,
                           float& sentDistance) const;
    // The use progress of the person named by mUserId; -1 without one.
    float ComputeUseProgress() const;

public:
    // ---- end of the network delta and prototype changes ----
    // ---- Placement and transforms (EGenericObject_Placement.cpp,
    // EGenericObject_Transform.cpp) ----
    // The logical transform is what the game logic sets; the entity draws
    // it. Setters only mark the placement dirty; UpdatePlacement applies the
    // placement mode once and ends in CommitTransform, which drags along
    // everything that follows the object. MoveTo is one simulation step whose
    // drawn transform InterpolateTransform advances frame by frame; every
    // other setter but SetRotation and SetHeightOffset ends that at once.
    //
    // Placement modes: 0 free (z is the height offset), 1 upright on the
    // terrain, 2 lowest box corner on the ground, 3 resting on a box face on
    // the terrain, 4 the same over a 64-unit terrain grid, 5 physics, 6 the
    // class's own rule (PlaceCustom), 7 resting on a box face on the ground
    // (terrain or objects).
    static constexpr int32_t kPlacementFree = 0;
    static constexpr int32_t kPlacementTerrain = 1;
    static constexpr int32_t kPlacementLowestCorner = 2;
    static constexpr int32_t kPlacementFaceOnTerrain = 3;
    static constexpr int32_t kPlacementFaceOnTerrainGrid = 4;
    static constexpr int32_t kPlacementPhysics = 5;
    static constexpr int32_t kPlacementCustom = 6;
    static constexpr int32_t kPlacementFaceOnGround = 7;

    // Converts the height offset between absolute (mode 0) and above the
    // ground (the others), stores the mode and places the object.
    void SetPlacement(int32_t mode);
    int32_t GetPlacement() const { return mPlacement; }
    // Applies the placement when it is dirty; nothing while hidden. Without
    // an entity the request is dropped; with an empty actor box it stays
    // pending.
    void UpdatePlacement();
    bool IsPlacementDirty() const { return mPlacementDirty; }
    void SetPositionXYZ(float x, float y, float z);
    void MoveBy(const kit::Vector& delta);
    // Mode 0: the absolute height; the ground modes: the height above the
    // ground.
    void SetHeightOffset(float offset);
    float GetHeightOffset() const { return mHeightOffset; }
    void SetTransform(const kit::Vector& position, const kit::Matrix3& rotation);
    // Commits without placing.
    void SetTransformRaw(const kit::Vector& position, const kit::Matrix3& rotation);
    // Places at once.
    void SetTransformAndPlace(const kit::Vector& position, const kit::Matrix3& rotation);
    // One movement step; the entity stays where it is drawn and
    // InterpolateTransform moves it there.
    void MoveTo(const kit::Vector& position, const kit::Matrix3& rotation, bool place);
    // The common end of a transform change: water, entity and followers,
    // grid cells, editor house membership, ground shadow, waiting point.
    void CommitTransform();
    // The in-water flag from the water areas under the object.
    void CheckVirtualAreas();
    // The logical transform to the entity (unless physics drives it), the
    // route finder, the bounds and the fire objects, attachments and
    // overlay.
    void SyncEntityTransform();
    // The actor box and the bounding sphere from the model's collision box.
    void UpdateBounds();
    virtual void SetBounds(const kit::Vector& centre, float radius, float radius2D);
    // The overlay entity, when there is one, on top of the actor box.
    virtual void UpdateOverlayPosition();
    // The local offset at which a linked person walks beside this object.
    virtual void GetAnchorOffset(kit::Vector& out) const;
    // ---- Marked position (a diver's buoy keeps the sunken object's) ----
    void SetAnchorPosition(const kit::Vector& position) { mAnchorPosition = position; }
    const kit::Vector& GetAnchorPosition() const { return mAnchorPosition; }
    kit::Vector mAnchorPosition{0.0f, 0.0f, 0.0f, 1.0f};
    // ---- end of marked position ----
    // The world position of the prototype child with that id; (0, 0, 0, 1)
    // without one.
    virtual kit::Vector GetChildPosition(int32_t id) const;
    // Whether the child model with that id is enabled; false without one.
    virtual bool GetChildFlag(int32_t id) const;
    // Children, lights, selection markers and shadow after the entity's
    // drawn transform moved by delta.
    virtual void UpdateChildEntityPositions(const kit::Vector& delta);
    // Pausing while a path is assigned also makes the object kinematic and
    // locks the path.
    void SetPathPaused(bool paused);
    // Both selection markers at the point, 15 above it.
    void PlaceSelectionMarker(const kit::Vector& point);
    // Keeps the carried person at its carrying offset: it jumps when its
    // height changes by more than 100, else it moves one step.
    void UpdateCarriedPerson(const kit::Vector& position, const kit::Matrix3& rotation);

    // Operations of the physics code that the transform code calls
    // (EGenericObject_Physics.cpp).
    virtual void EnablePhysics();
    virtual void SetKinematic(bool on);
    // The rest counter that the ragdoll entity keeps; 0 without an entity
    // or when the prototype has no ragdoll.
    int32_t GetRagdollRestCount() const;

private:
    // Applies the mode to the given transform (the object's own when
    // committing). Answers false when only the commit remains.
    bool ApplyPlacement(int32_t mode, kit::Vector& position, kit::Matrix3& rotation, bool candidate);
    void PlaceOnFace(int32_t mode, kit::Vector& position, kit::Matrix3& rotation, bool candidate);
    void PlaceOnTerrainGrid(kit::Vector& position, kit::Matrix3& rotation);
    void PlacePhysicsInEditor();
    // Out of the grid's cells and in again when the move left them.
    void ReinsertIntoGrid();
    // Editor: an open house drags the objects and persons in it along.
    void DragHouseContents(const kit::Vector& delta);
    void TurnHouseContents(const kit::Matrix3& oldRotation);
    void LiftHouseContents(float change);
    void UpdateHouseMembership();
    void UpdateShadowPlacement();
    // ---- end of placement and transforms ----

public:
    // ---- Burning, burn stages and destruction (EGenericObject_Burning.cpp) ----
    // The actor's burning byte follows the object's fire objects. A change
    // tells the mission and, in a game, moves the statistics counter
    // "Burning Objects" (plain objects) or "Burning Houses" (houses and open
    // houses) by one.
    void SetBurning(bool burning) override;
    // SetBurning with whether an active fire object burns.
    void UpdateBurning() override;
    // An active fire object burns; the inside and outside forms look only at
    // the fire objects with and without the "Inhouse" flag. (The actor's
    // IsBurning answers the byte that UpdateBurning keeps; a vehicle also
    // burns while defect.)
    bool HasBurningFireObject() const;
    bool IsBurningInside() const;
    bool IsBurningOutside() const;
    bool HasActiveFireObjects() const;
    virtual bool HasFireObjects() const { return !mFireObjects.empty(); }
    // Ignites every fire object with fuel above 0 that does not burn.
    void ReigniteFireObjects();
    // Names compare without regard to case; every match is ignited. By id:
    // the first fire object with that fire id.
    void IgniteFireObjectsByName(const char* name);
    void IgniteFireObjectsByWideName(const char16_t* name);
    void IgniteFireObjectById(int32_t fireId);
    bool IsFireObjectBurningByName(const char* name) const;
    bool IsFireObjectBurningByWideName(const char16_t* name) const;
    bool IsFireObjectBurningById(int32_t fireId) const;
    // Stage 1 intact, 2 half burned, 4 fully burned: the stage's model (an
    // empty half or fully burned model keeps the entity and only chars it),
    // the burned spot and the harm to an open house's occupants at 4. The
    // same stage again does nothing unless forced; forcing also cuts the
    // fuel (halved at 2, none at 4) or the intensity (1).
    void SetBurnStage(int32_t stage, uint8_t force = 0);
    // The explosion sound: below a blast-force sum of 9000
    // "explosion0<i+1>.wav", else 05 when i > 2 and 06 otherwise, with
    // i = int(draw / 32767 x 3).
    static BLWString GetExplosionSound(float blastForceSum, int32_t draw);
    // Open houses only: the "FireSignal" particle children follow the value.
    void SetFireSignal(bool on);
    // Destroys what the object holds (contained objects, a carried person)
    // and tells the mission; the caller removes the object itself.
    virtual void OnDestroyed();
    // 1 unless the object is held as a terrain area; then the current
    // stage's terrain speed value for the moving object's class.
    float GetTerrainSpeedFactor(const EGenericObject* mover) const;
    // The current stage's terrain type's value at that index; 0 without one.
    float GetTerrainValue(int32_t index) const;
    // In the scene grid or out of it (forced), on a change only.
    void SetInGrid(bool inGrid);

private:
    // SetBurnStage after its same-stage test. The model re-applies the
    // stage through it (reapply): the look only, no burned spot and no harm.
    void ApplyBurnStage(int32_t stage, uint8_t force, bool reapply);
    // The entity of a stage: a new kind-0 entity of the model (null keeps
    // the present one), set up as the model loader sets up its own.
    void SetUpStageEntity(const BLWString* model);
    void CharAndCutFuel(int32_t stage, uint8_t force);
    // Every child entity goes (UpdateChildModels makes the stage's again).
    void RemoveChildEntities();
    void InjureOpenHouseOccupants();

public:
    // ---- end of burning, burn stages and destruction ----

public:
    // ---- Physics bodies, forces and blasts (EGenericObject_Physics.cpp) ----
    // Physics drives an object (mPhysicsDriven) as a rigid body or a ragdoll
    // while it is switched on; SyncFromPhysics copies the bodies' transform
    // into the object until they come to rest. A serving machine mirrors
    // switches and forces to its clients. Nothing here acts without a
    // physics entity (particle objects have none) or a prototype.
    //
    // Builds the entity's bodies from the prototype's physics description
    // (made from the model's box on first use): persons as ragdolls on the
    // skeleton, or as one simple body in network games with
    // "k7_mp_noragdolls". Nothing outside the grid.
    void BindPhysicsBodies(kit::Entity* entity);
    // Rebuilds the bodies undriven (unless the description keeps its
    // geometry) and stops the simulation; children and occupants too; the
    // route finder takes the object's new place.
    virtual void DisablePhysics();
    // The entity drops its bodies; the object is no longer driven.
    void ResetPhysics();
    // The bodies follow the animation, with contact reports, or simulate.
    void SetBodiesAnimated(bool on, float blend);
    // Pushes with the field's force at the object when that reaches 1000.
    virtual void PushByForceField(const EForceField& field);
    // An impulse on one body (world units, x 0.02 at the bodies); an index
    // beyond the description's bodies is logged and the entity ignores it.
    virtual void ApplyForce(uint32_t body, const kit::Vector& position, const kit::Vector& force);
    // An impulse on every body; a client enables physics first (the force
    // comes from the server).
    virtual void ApplyForceToAllBodies(const kit::Vector& force);
    // The explosion of a fire object's material around the object.
    void ApplyBlast(const EMaterial& material);
    // Pushes the driven vehicles, persons and plain objects in the field's
    // square; persons that are not driven fall as ragdolls first.
    void ApplyForceField(const EForceField& field);
    bool IsPhysicsDriven() const { return mPhysicsDriven; }
    bool IsPhysicsSettled() const { return mPhysicsSettled; }
    bool IsPhysicsStatic() const { return mPhysicsStatic; }
    // ---- end of physics bodies, forces and blasts ----

public:
    // ---- Model, child models and the map record (EGenericObject_Model.cpp,
    // EGenericObject_MapRecord.cpp) ----
    using ChildModelMap = std::map<int32_t, ChildModelState>;

    // Moves the child entities and the fire objects to the object (rebuilds
    // the fire objects when the prototype's fire count changed).
    virtual void UpdateAttachments();
    // Makes, moves and removes the child entities; in a game spawns the
    // prototype's separate-object children once.
    virtual void UpdateChildModels();
    // The child id whose entity it is; 0 when none.
    int32_t GetChildIdByEntity(const kit::Entity* entity) const;
    // Hide parks the object at the hidden place in a game and remembers
    // where it stood; Show puts it back when it is still parked there.
    // Twice hidden is hidden once.
    void Hide() override;
    void Show() override;
    // As Hide, also when already hidden, without moving the object.
    virtual void HideKeepPosition();
    void ReloadModel();
    // Queues the switch for the clients when serving; makes the entry when
    // there is none.
    void SetChildEnabledById(int32_t id, bool on);
    void SetChildEnabled(const EPrototypeChild* child, bool on);
    // An empty name plays the current animation's, else the child
    // prototype's default animation.
    void PlayChildAnimation(ChildModelState& state, const BLString& name);
    bool IsChildEnabled(const EPrototypeChild* child) const;
    void PauseChildEffect(const EPrototypeChild* child);
    const ChildModelMap& GetChildModels() const { return mChildModels; }
    ChildModelMap& GetChildModels() { return mChildModels; }

    // The map-file record: the actor part, then the object's own (version
    // 284). Reading refuses newer versions and damaged counts without
    // changing the object; a missing prototype takes the dummy of its kind.
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    // Remembers the state of the lights of that prototype light id.
    void SetLightState(int32_t id, uint8_t state);
    void SwitchAllLightsOn();
    void SwitchAllLightsOff();

    ChildModelMap mChildModels;
    // The animation last started on the entity; null for none.
    const PrototypeAnimation* mCurrentAnimation = nullptr;

protected:
    // The body of UpdateChildModels over one list of child descriptions and
    // its entries; the kinds run it over their own lists (new entries
    // enabled).
    void UpdateChildList(const std::vector<std::unique_ptr<EPrototypeChild>>& list, ChildModelMap& entries,
                         bool newEnabled);
    // The body of UpdateAttachments over one list and its entries: in a game
    // the entries' entities follow the object (with "k7_fastchildupdate"
    // each entry is updated in full), in the editor UpdateChildList runs.
    void MoveChildList(const std::vector<std::unique_ptr<EPrototypeChild>>& list, ChildModelMap& entries,
                       bool newEnabled);
    static ChildModelState NewChildState(int32_t id, bool enabled);
    void MoveChildEntity(const EPrototypeChild& child, ChildModelState& state);
    void RemoveChildEntity(ChildModelState& state);
    void UpdateChildEntry(const EPrototypeChild& child, ChildModelState& state);

private:
    // 7 (polygons), 2 (custom box) or 0 by kind, editor and prototype.
    int32_t GetMainTraceAccuracy() const;
    // The fire objects anew from the prototype, their remembered states
    // applied; then placed.
    void RebuildFireObjects();
    // Each fire object at the object's transform of its description.
    void PlaceFireObjects();
    void SpawnSeparateChild(const EPrototypeChild& child);
    // Enabled, and the burn stage is one of the description's.
    bool IsChildShown(const EPrototypeChild& child, const ChildModelState& state) const;
    // mChildEntities from the entries.
    void RefreshChildEntityList();
    // What Hide and HideKeepPosition share.
    void HideParts();
    // ---- end of the model block ----

public:
    // ---- Small helpers of the person's equipment code (ragdoll mass in
    // EGenericObject_Physics.cpp)
    // The summed mass of the ragdoll entity's bodies; 0 without an entity
    // or when the prototype has no ragdoll.
    float GetRagdollMass() const;
    // The point the dive action keeps.
    void SetDivePosition(const kit::Vector& position) { mDivePosition = position; }
    // ---- end of the equipment code's helpers

public:
    // ---- Lights, effects, sounds and animations (EGenericObject_Lights.cpp,
    // EGenericObject_Animation.cpp) ----
    // Light types that objects switch: 1 brake light, 2 blue light, 3
    // headlight, 4 special light.
    static constexpr int32_t kLightTypeBrake = 1;
    static constexpr int32_t kLightTypeBlue = 2;
    static constexpr int32_t kLightTypeHead = 3;
    static constexpr int32_t kLightTypeSpecial = 4;

    // Frees every light source; every remembered state goes off.
    void DeleteLights();
    // Switches that type's switch of every light source of the type; when
    // one matched and this machine serves, (type, on) is queued for the next
    // network delta.
    void SetLightTypeState(int32_t type, uint8_t on);
    virtual void SetBrakeLights(uint8_t on) { SetLightTypeState(kLightTypeBrake, on); }
    void SetType3LightsState(uint8_t on) { SetLightTypeState(kLightTypeHead, on); }
    void SetType4LightsState(uint8_t on) { SetLightTypeState(kLightTypeSpecial, on); }
    const std::vector<std::unique_ptr<ELightSource>>& GetLights() const { return mLights; }
    // The searchlight: the special-light switch of the first light source
    // of type 4; false without one.
    bool IsSearchlightOn() const;
    const std::vector<std::pair<uint8_t, uint8_t>>& GetLightChanges() const { return mLightChanges; }

    // The particle effect of a particle-effect object (its emitter entity's);
    // null for other objects. The operations below do nothing without one;
    // the serving side queues each change for its clients.
    ParticleEffect* GetParticleEffect() const;
    void StartParticleEffect();
    void StopParticleEffect();
    void PauseParticleEffect();
    void ResumeParticleEffect();
    // True when stopped, and without an effect.
    bool IsParticleEffectStopped() const;
    // Stopped, no layers, or no layer at or below the effect's detail level
    // still emitting or alive; false without an effect.
    bool IsParticleEffectFinished() const;
    // The birth rates, speeds or sizes of the layers: factor x the base
    // values stored when the object was set up. Layers without a stored base
    // stay as they are.
    void ScaleParticleEffect(float factor);
    void ScaleParticleSpeed(float factor);
    void ScaleParticleSize(float factor);
    void SetParticleDirection(float x, float y, float z);

    // A sound that follows the object; a networked (even) handle is sent to
    // the clients when serving.
    void AttachSound(int32_t handle);
    const std::deque<int32_t>& GetAttachedSounds() const { return mSounds; }

    // Resets the player and sets it up for the entity; vegetation in a game
    // below detail 2 plays "none"; else the pending start animation once, or
    // the prototype's default, looped.
    virtual void StartDefaultAnimation();
    // The main player's time; setting it pauses the control or lets it play.
    void SetAnimationTime(float seconds, bool keepPaused);
    float GetAnimationTime() const;
    void SetAnimationPosition(float position);
    // The current sequence's length; 1 without one.
    float GetAnimationLength() const;

    // The scene's actor whose name is the link name (ignoring case), the
    // first found; null without a link.
    EActor* FindLinkedObject() const;
    EActor* FindLinkedObject2() const;

protected:
    std::vector<std::unique_ptr<ELightSource>> mLights;
    // light-type switches for the next network delta: (type, on)
    std::vector<std::pair<uint8_t, uint8_t>> mLightChanges;
    // attached sound handles, oldest first
    std::deque<int32_t> mSounds;

private:
    // The layer description of every layer with a stored base, set by fn.
    template <typename Fn>
    void RescaleParticleLayers(Fn fn);
    // Queues the event for the clients when serving.
    void QueueToClients(MPEvent* event) const;
    EActor* FindActorByLinkName(const BLWString& name) const;
    // ---- end of lights, effects, sounds and animations ----

public:
    // ---- Traffic lights (EGenericObject_TrafficLight.cpp) ----
    // An object named "traffic_<group>_<index>_<seconds>" is a traffic light
    // in a game. It rules the virtual object "traffic_<group>_<index>",
    // switching its terrain between "Road" and "TLRed"; the lights of one
    // group (the scene's traffic-light group) turn green one after another.
    // Group 0 is a lone light that blinks yellow and rules no area.
    // States (mTrafficState): 0 green, 1 yellow, 2 red, 3 blinking. Lamp
    // values: 0 off, 1 green, 2 yellow, 3 red.
    static constexpr float kTrafficBlinkSeconds = 0.85f;
    static constexpr float kTrafficYellowSeconds = 1.5f;
    static constexpr const char* kTrafficTerrainOpen = "Road";
    static constexpr const char* kTrafficTerrainClosed = "TLRed";

    // After a map was loaded, in a game only: sets the light up from its
    // name (lower-cased); a name without the prefix and three integers
    // leaves the object as it is. A missing area is logged; such a light
    // keeps its start lamps. The light joins its group under its index
    // unless the index is taken; the first light makes the group, with the
    // turn at index 1. Only plain objects can join a group.
    void InitTrafficLight();
    // One step of the light's timer and phase: the scene's tick runs the
    // group's current light (every light while it blinks), the object's
    // update a lone blinking light. Network clients only blink.
    void UpdateTrafficLight();
    // Clients: the timer runs, and only the blinking changes here; the
    // other states come with the server's delta.
    void UpdateTrafficBlink();
    // state 0, lamps 1, area "Road", timer = duration
    void SetTrafficGreen();
    // state 2, lamps 3, area "TLRed", timer = duration
    void SetTrafficRed();
    // state 3, lamps 2, blink on, timer 0.85, area "Road"
    void SetTrafficBlinking();
    // The lamp value into every light of types 5 to 7.
    void SetTrafficLamps(int32_t lamp);
    bool IsTrafficLight() const { return mTrafficArea != nullptr; }
    // Every light of the object's group blinks, or all turn red and the one
    // at index 1 green with the turn back at 1; with setUsable, flag 0x4 is
    // set on each while blinking and cleared otherwise.
    void SwitchTrafficLightGroup(bool blinking, bool setUsable);

    // Light-type queries and setters on the light sources.
    // A light of type 2 with its type-2 switch on.
    bool IsBlueLightOn() const;
    // A light of type 1 with its type-1 switch on.
    bool IsBrakeLightOn() const;
    // The type-4 switch of the first type-4 light; false without one.
    bool GetType4LightState() const;
    // The value into every light of types 8 and 9 (the blinkers).
    void SetType8And9LightValue(int32_t value);
    // That value of the first light of type 8 or 9; 0 without one.
    int32_t GetType8And9LightValue() const;

private:
    // The area's terrain, then the route finder's refresh of it; nothing
    // without an area.
    void SetTrafficAreaTerrain(const char* terrain);
    // ---- end of traffic lights ----

public:
    // ---- Save state (EGenericObject_Save.cpp) ----
    // The save-game record after the actor's: the running state, the action
    // list, the command table, fire objects, child models, lights, links to
    // other actors by identifier (-1 none) and the physics entity's state.
    // While the scene builds a network shadow copy the links read back empty
    // (identifier fields keep their values), light records and the particle
    // block are left out and the model is not loaded.
    bool SerializeTo(EArchive* archive) override;
    // Reads the whole record before it changes the object's own fields: a
    // short or damaged record, a count the archive cannot hold or a fire
    // object that is missing or owned by another object fails and leaves
    // them as they were (the action list's own record is read in place and
    // taken back; the actor part is the actor's). A
    // prototype that cannot be found takes the dummy of the object's kind
    // and keeps the saved file in mMissingPrototypeFile.
    bool SerializeFrom(EArchive* archive) override;

private:
    struct SaveRecord;
    bool ReadSaveRecord(EArchive* archive, SaveRecord& r);
    // The fire objects named by the record, checked; false when one is
    // missing or owned by another object.
    bool ResolveSavedFireObjects(SaveRecord& r) const;
    // False when the saved waiting point is another object's.
    bool SavedWaitingPointIsFree(const SaveRecord& r) const;
    void ApplySaveRecord(SaveRecord& r);
    // The model of the stored burn stage, without the stage's side effects.
    void LoadBurnStageModel();
    // ---- end of the save state ----

public:
    // ---- Heat bar and small services (EGenericObject_Display.cpp) ----
    // The heat bar over a heated object, after the target highlight: hidden
    // during cutscenes and camera flights, without heat-bar time, with an
    // average temperature below 1 and while the average maximum is 0 or
    // less. Its masks are made only while "e_extinguish_bars" is on; masks
    // made before are still shown and hidden.
    void UpdateHeatBar();
    // Games only: the command-target highlight follows the object on the
    // screen while the game's icon time is above 0 and takes it as its
    // display time; otherwise it is switched off, and once off with no
    // display time left it is destroyed.
    void UpdateTargetHighlight();
    // The action type registry's id of the name against the replicated kind
    // of the head action.
    bool IsCurrentActionKindNamed(const char* className) const;
    // The head action's class, ignoring case; false without actions.
    bool IsHeadActionNamed(const char* className) const { return IsCurrentAction(className); }
    // On a network client no replicated head action; else an empty list.
    bool HasNoActions() const;
    // The object spreads contamination of the kind within the radius; a
    // culprit of 0 or more becomes the object's culprit.
    void SetContaminationSource(int32_t kind, float radius, int32_t culpritId);
    void ClearContaminationSource() { mContaminationSource = false; }
    // Every attached sound is stopped through the game sound front end, in
    // ring order; the ring is emptied.
    void StopAttachedSounds();
    // The handle leaves the ring when it is there; a networked (even) handle
    // is sent to the clients when serving.
    void DetachSound(int32_t handle);

    // presentation (never saved): the heat bar's fill and back
    std::unique_ptr<EScreenMask> mHeatBar;
    std::unique_ptr<EScreenMask> mHeatBarBack;
    // ---- end of the heat bar and small services ----

protected:
    EPrototype* mPrototype = nullptr;
    kit::Entity* mEntity = nullptr;
    kit::Vector mPosition = kUnsetPosition;
    kit::Matrix3 mRotation;
    EActionList mActionList;
    int32_t mTerrainClass = 0;
    int32_t mBurnStage = 1;
    uint8_t mCreationFlag = 0;
    bool mAnimationsPaused = false;
    EPrototype* mOverlayPrototype = nullptr;
    bool mStatic = false;
    bool mRouteRegistered = true;
    bool mRouteSingleVolume = false;
    int32_t mFirehoseId = -1;

private:
    // The profiling elements of the class, registered with the first object.
    static void RegisterProfilingElements();
    // The steps of the destructor.
    void UnlinkContainment();
    void ReleaseRenderObjects();
    void ReleaseFireObjects();
};
