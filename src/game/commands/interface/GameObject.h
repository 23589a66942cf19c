#pragma once
// GameObject: the handle of one generic object (plain object, house,
// vehicle, person, open house). It keeps the object as an actor and as a
// generic object, neither owned. This file pair holds the life cycle, the
// operations each handle kind shares (placement, position, rotation) and
// the geometry queries; an invalid handle does nothing and getters answer
// the value in brackets.
//
// Rotations travel as nine floats m1 ... m9 in the object's storage order
// (three rows of three); m1, m4, m7, the first column, is the facing axis.
// Main thread only.

#include "game/commands/interface/ObjectHandle.h"

class EAction;
class EGenericObject;
class FireObject;
class OpenHouseObject;
class PathObject;
class PersonObject;
template <typename H>
class ObjectList;

// The kind code of an actor type: 1 object, 2 person, 3 house, 4 vehicle,
// 5 open house, 0 anything else.
int32_t ActorTypeToKind(int32_t actorType);

class GameObject : public ObjectHandle
{
public:
    GameObject() = default;
    GameObject(const GameObject& other) = default;
    GameObject& operator=(const GameObject& other) = default;
    explicit GameObject(EGenericObject* object);
    // The other handle's actor as the generic object. An actor of another
    // kind, or one the scene no longer holds, leaves the generic pointer
    // null: the handle stays empty instead of reading the actor as
    // something it is not, or reading freed memory.
    explicit GameObject(const ObjectHandle& other);
    ~GameObject() override = default;

    // Replaces only the generic object pointer.
    void SetGenericObject(EGenericObject* object) { mObject = object; }
    EGenericObject* GetGenericObject() const { return mObject; }

    // ---- The operations the kinds share
    // Placement mode 0 reports the height value as z, so that a position
    // read and written back leaves the object in place [(0, 0, 0)].
    kit::Vector& GetPosition(kit::Vector& out) const override;
    // Placement mode 0 also keeps z as the height value.
    void SetPosition(const kit::Vector& position) override;
    bool IsValid() const override;
    // Marks the placement dirty and applies it at once.
    virtual void UpdatePlacement();
    // Placement mode 0, free height.
    virtual void ResetPlacement();
    virtual void SetPlacement(int32_t mode);
    // The point (x, y, z) with the present rotation, adjusted to the ground
    // by the object's kind (persons and vehicles stand on it; plain objects
    // and houses keep it); only z is written back.
    virtual void AdjustHeight(const float* x, const float* y, float* z);
    // Placement mode, position and height value of the other object, in
    // that order; nothing for a null or invalid other.
    virtual void CopyPlacement(const GameObject* other);
    virtual void SetRotation(float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                             float m9);
    // Nothing for a null or invalid other.
    virtual void CopyRotation(const GameObject* other);
    // Keeps only the heading of the matrix: an upright turn about the
    // vertical axis towards (m1, m4) flattened and normalised; a vertical
    // first column leaves the heading zero.
    virtual void SetHeading(float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                            float m9);
    // Writes the matrix, then prints it on the console, on every call.
    virtual void GetRotation(float* m1, float* m2, float* m3, float* m4, float* m5, float* m6, float* m7,
                             float* m8, float* m9) const;
    // (m1, m4, m7); untouched when not valid.
    virtual void GetDirection(float* x, float* y, float* z) const;
    virtual kit::Vector& GetDirectionVector(kit::Vector& out) const;
    virtual void SetDirection(const kit::Vector& direction);
    // The look-at rotation towards the direction, up (0, 0, 1).
    virtual void SetDirection(float x, float y, float z);
    // Where the engine entity stands (it may trail the logical position).
    virtual void GetEntityPosition(float* x, float* y, float* z) const;
    // The height value: above the ground, absolute in placement mode 0 [0]
    // (the plain handle's box height is hidden by it).
    virtual float GetHeight() const;

    // ---- Kinds and geometry
    int32_t GetKind() const; // [0]
    // 3-D distance of the positions [1e30 for a null or invalid other].
    float GetDistance(const GameObject* other) const;
    float GetDistanceTo(const GameObject* other) const { return GetDistance(other); }
    float GetDistance(float x, float y, float z) const; // [1e30]
    float GetDistance2D(const GameObject* other) const; // [1e30]
    float GetDistance2DTo(const GameObject* other) const { return GetDistance2D(other); }
    // The range is greater than the distance to the order target point.
    bool IsNearOrderTarget(float range) const;
    // The local offset turned and moved by the engine entity [the local
    // vector].
    kit::Vector& LocalToWorld(kit::Vector& out, const kit::Vector& local) const;
    // Corner 0 (min x, min y, min z), 1 (max x, min y), 2 (max x, max y),
    // 3 (min x, max y), 4 to 7 the same at max z; turned about the position.
    void GetBoxCorner(int32_t index, float* x, float* y, float* z) const;
    void DrawBoxCorners(int32_t red, int32_t green, int32_t blue) const;
    kit::Vector& GetChildPosition(kit::Vector& out, int32_t childId) const;
    // The last prototype child of that name wins [(0, 0, 0)].
    kit::Vector& GetChildPositionByName(kit::Vector& out, const char* name) const;
    bool IsInsideMapBounds() const; // [false]
    // The volumes at the position with the present rotation collide [true].
    bool HasCollisionAt(const kit::Vector& position) const;
    // The router's speed factor for the object at the point (x, y, z) [0].
    float GetGroundSpeedAt(const float* point) const;
    // How much this object's ground slows the other [0 for either invalid].
    float GetSpeedFactorFor(const GameObject* other) const;
    // Two console lines that rebuild the placement as script calls on the
    // variable name: the stored position (raw z) and the nine values.
    void PrintScript(const char* name) const;

    // ---- State and services (GameObject_State.cpp). Names compare
    // without regard to case.
    // Commands
    bool HasPrototypeCommand(const char* name) const; // [false]
    bool HasCommand(const char* name) const;          // [false]
    bool IsCommandEnabled(const char* name) const;    // [false]
    bool AssignCommand(const char* name);             // true [false]
    void RemoveCommand(const char* name);
    void SetCommandEnabled(const char* name, bool enabled);
    void DisableAllCommands();
    void SetCommandable(bool commandable);
    // Accepts commands and, in a network game, is the local player's [false].
    bool IsCommandable() const;

    // Animation
    // Prints "set animation <name>" first, also when not valid; "none"
    // stops the running animation.
    void PlayAnimation(const char* name);
    // No current animation, or no child and not the main player playing
    // [true].
    bool IsAnimationFinished() const;
    void PauseAnimations();
    bool IsCurrentAnimation(const char* name) const; // [false]
    void SetAnimationTime(float time, int32_t mode);
    void SetBodiesAnimated(bool animated);

    // Flags
    uint32_t GetFlags() const;          // [0]
    bool HasFlags(uint32_t mask) const; // any bit of the mask [false]
    void SetFlagWord(uint32_t flags);
    void SetFlags(uint32_t mask);
    void ClearFlags(uint32_t mask);
    void ToggleFlags(uint32_t mask);
    // Clears the word, then applies the change from 0 to the old word, so
    // that every set bit takes effect again.
    void ReapplyFlags();

    // Particle effect
    void StartParticleEffect();
    void StopParticleEffect();
    void PauseParticleEffect();
    void ResumeParticleEffect();
    void ScaleParticleEffect(float factor);
    void ScaleParticleValues2(float factor);
    void ScaleParticleValues3(float factor);
    void SetParticleVector(float x, float y, float z);
    bool IsParticleEffectFinished() const; // [false]

    // Destruction, blast and force
    void Explode();
    void Explode(int32_t ignored);
    // A material the scene does not know does nothing.
    void ApplyBlast(const char* materialName);
    void ApplyForce(int32_t body, const kit::Vector& a, const kit::Vector& b);

    // Fire
    bool IsBurning() const;          // [false]
    bool IsBurningFlagged() const;   // a burning fire object inside [false]
    bool IsBurningUnflagged() const; // a burning fire object outside [false]
    bool HasFireObjects() const;     // [false]
    // A vehicle: 1 unless it is a wreck; else the active fire objects [0].
    int32_t CountActiveFireObjects() const;
    void IgniteFireObjects(const char* name);
    bool IsFireObjectBurning(const char* name) const; // [false]
    void IgniteAll();
    void ExtinguishAll();
    // Not destroyed, and no fire object warm without burning [false].
    bool IsNotHeatingUp() const;
    int32_t GetFireObjectCount() const; // [0]
    // The first fire object of the name; an empty handle when none [empty].
    FireObject GetFireObject(const char* name) const;
    // 0 <= index < count; an empty handle otherwise [empty].
    FireObject GetFireObject(int32_t index) const;
    int32_t GetBurnStage() const; // [1]
    // The prototype's model of the burn stage is named "Barricade" [false].
    bool IsBarricade() const;
    bool HasHeatMarker() const; // [false]

    // Lights (types 1 brake, 2 blue, 3 head, 4 special, 5 to 7 traffic,
    // 8 and 9 blinkers)
    void SetBrakeLights(bool on);
    void SetBrakeLights2(bool on) { SetBrakeLights(on); }
    bool AreType1LightsOn() const; // [false]
    void SetBlueLights(bool on);
    bool AreBlueLightsOn() const; // [false]
    void SetType3Lights(bool on);
    void SetType4Lights(bool on);
    bool GetType4LightState() const; // the first type-4 light [false]
    void SetTrafficLights(int32_t state);
    void SetBlinkers(int32_t state);
    int32_t GetBlinkerState() const; // the first blinker [0]
    void SetLightState(int32_t lightId, bool on);

    // Sounds
    void AttachSound(int32_t sound);
    void DetachSound(int32_t sound);

    // Visibility, selection and tracing
    bool IsOnVisibleCell() const; // [false]
    bool IsSelected() const;      // [false]
    // true at once when already selected [false].
    bool Select();
    // false when not selected [false].
    bool Deselect();
    void SetTraceAccuracy0() { SetTraceAccuracy(0); }
    void SetTraceAccuracy1() { SetTraceAccuracy(1); }
    void SetTraceAccuracy2() { SetTraceAccuracy(2); }
    void SetTraceAccuracy7() { SetTraceAccuracy(7); }
    // Every enabled child of the name.
    void SetChildTraceAccuracy0(const char* name) { SetChildTraceAccuracy(name, 0); }
    void SetChildTraceAccuracy1(const char* name) { SetChildTraceAccuracy(name, 1); }
    void SetChildTraceAccuracy2(const char* name) { SetChildTraceAccuracy(name, 2); }
    void SetChildTraceAccuracy7(const char* name) { SetChildTraceAccuracy(name, 7); }

    // Child models: the first prototype child of the name or identifier
    bool IsChildEnabled(const char* name) const;    // [false]
    bool IsAnyChildEnabled(const char* name) const; // [false]
    bool IsChildEnabledById(int32_t childId) const; // [false]
    // The child's name; the text lives as long as the handle's object
    // [null].
    const char* GetChildName(int32_t childId) const;
    // Then stops the object's particle effect; nothing without a match.
    void SetChildEnabled(const char* name, bool value);
    void PauseChildEffect(const char* name);

    // Carrying, containment, attachment and ownership
    bool IsLoaded() const;            // [false]
    bool HasContainedObjects() const; // [false]
    // One new handle per contained identifier, empty for a missing object
    // [empty list].
    ObjectList<GameObject>& GetContainedObjects(ObjectList<GameObject>& out) const;
    int32_t GetContainerId() const; // [0]
    bool IsAttached() const;        // [false]
    bool IsCarried() const;         // [false]
    bool HasLinkedPerson() const;   // [false]
    void SetLinkedPerson(int32_t personId);
    bool IsMoving() const;        // [false]
    bool HasHoseAttached() const; // [false]
    // The owning player in a network game; else -1 [-1].
    int32_t GetOwner() const;
    // Network games only, 0 <= player < the number of players.
    void SetOwner(int32_t player);
    int32_t GetHouseId() const; // [-1]

    // Model and prototype
    int32_t ReplaceModel(const char* name); // [0]
    void ChangePrototype(const char* name);
    // The prototype's own narrow copies, valid while it lives [null].
    const char* GetPrototypeName() const;
    const char* GetPrototypeFile() const;
    const char* GetModelName() const;

    // ---- Relations, movement and surroundings
    // (GameObject_Surroundings.cpp)
    // Fire hose held by the object
    int32_t GetHoseId() const; // 0 none [0]
    // The object at the hose's source end [empty].
    GameObject GetHoseSource() const;
    // Joint index's two waypoints [untouched; also without a hose].
    void GetHoseEntry(int32_t index, float out[3], float out2[3]) const;
    // 1 or 2, the segment the ground point lies on; else 0 [0].
    int32_t GetHoseSegmentAt(float x, float y) const;
    // A hose-connector vehicle's connector hoses, the held hose, and a
    // person's equipment.
    void RemoveHoses();

    // Person equipment and contamination
    int32_t GetEquipment() const; // persons only [0]
    // A person's equipment other than 0, 4096 and 0x200000 [false].
    bool HasEquipment() const;
    void SetEquipment(int32_t equipment);
    // Every update the object offers contamination within the radius.
    void SetContaminationArea(int32_t kind, float radius);
    void ClearContaminationArea();
    // Once: every person within the radius (3-D) tries to catch it.
    void ContaminatePersonsInRadius(int32_t kind, float radius);

    // Object and vehicle details
    // A water thrower vehicle's water-on byte [false].
    bool IsWaterThrowerOn() const;
    // The stored flag kept in the object's saved state, which the boat sets
    // on each pontoon it lays [false].
    bool GetStoredFlag() const;
    // The bridge install point linked to the object (a laid pontoon's; its
    // command target positions lead across it): its installed flag [false],
    // its in-use flag [true], its identifier [-1]. Without one: false,
    // false and -1.
    bool GetLinkedActorFlag() const;
    bool GetLinkedActorState() const;
    int32_t GetLinkedActorId() const;
    bool AttractsOnlookers() const; // [false]
    void SetAttractsOnlookers(bool value);
    bool HasWaitingPoint() const; // [false]
    // Made once per object; true when there is one afterwards [false].
    bool CreateWaitingPoint();
    bool SetWaitingPointRadii(float radius, float catchmentRadius); // [false]
    bool RemoveWaitingPoint();                                      // [false]
    bool HasLink() const;                                           // [false]
    bool IsPhysicsEnabled() const;                                  // [false]
    bool IsHydrant() const;                                         // [false]
    bool IsJumpPad() const;                                         // [false]
    bool IsRoadBlock() const;                                       // [false]
    bool IsBarrierTape() const;                                     // [false]

    // Movement, paths and router
    // Prints "setpath <name> (<path>) forward|backward", then sets the path
    // (null: clears it) without clearing the actions.
    void SetPath(const char* name, float speed, bool forward);
    void SetPath(const PathObject* path, float speed, bool forward);
    void ClearPath();
    PathObject GetPath() const; // [empty]
    // With a path: a null name or the path's name [false].
    bool IsOnPath(const char* name) const;
    bool GetPathDirection() const;     // [true]
    bool HasContainmentVolume() const; // [false]
    void SetPathPaused(bool paused);
    bool IsPathPaused() const; // [false]
    void SetSpeed(float speed, float step);
    void SetBaseSpeed(float speed);
    float GetMaxSpeed() const; // [0]
    float GetSpeed() const;    // [0]
    // The object's own reaction to entering or leaving a bridge area (the
    // water under a bridge); persons react, the others keep the flag.
    void SetInBridgeArea(bool inside);
    bool IsInBridgeArea() const; // [false]
    bool RemoveFromRouter() { return RemoveFromRouteFinder(); }
    // Writes the link record's position when there is one; false always.
    bool GetLinkPosition(float* x, float* y, float* z) const;
    // Objects are never connected: false always.
    bool IsConnected(const GameObject* other) const;
    // The saved and replicated byte beside the flag word; the value's low
    // byte is kept.
    void SetStoredValue(int32_t value);

    // Action list
    void ClearActions();
    // On a network client by the replicated action kind [false].
    bool IsCurrentAction(const char* name) const;
    bool IsPreparingAim() const;
    bool IsWaiting() const;         // [false]
    bool HasActions() const;        // [false]
    bool IsIdle() const;            // [false]
    int32_t GetActionCount() const; // 0 on a client [0]
    // Actions that the head lets interrupt [false].
    bool CanInterruptActions() const;

    // Neighbourhood, areas and triggers. Hits of kinds 2, 4, 8, 16 and
    // 8192, in the grid's order.
    ObjectList<GameObject>& GetObjectsNear(ObjectList<GameObject>& out, float margin,
                                           uint32_t typeMask) const;
    // Only hits of the name (null: all).
    ObjectList<GameObject>& GetObjectsNearByName(ObjectList<GameObject>& out, float margin, const char* name,
                                                 uint32_t typeMask) const;
    // The hit at the smallest 2-D gap; the earlier one on ties [empty].
    GameObject GetNearestObject(float margin, uint32_t typeMask) const;
    // Only hits whose gap is greater than minGap [empty].
    GameObject GetNearestObjectBeyond(float margin, float minGap, uint32_t typeMask) const;
    // The trigger handle's trigger tests objects, vehicles and persons and
    // finds this object [false; also for an invalid trigger handle].
    bool IsInsideTrigger(const GameObject& trigger) const;
    // Any trigger of the name, in the scene's order [false].
    bool IsInsideTrigger(const char* name) const;
    // The first trigger of the name found it at its last test [false].
    bool IsFoundByTrigger(const char* name) const;
    // Any virtual object of the name collects it [false].
    bool IsInsideVirtualObject(const char* name) const;
    // The first point of the lane this object takes on the path of the
    // name lies within range in x and y [false].
    bool IsNearPathPoint(const char* name, float range) const;
    // Trigger handles only: switch the trigger [false].
    bool EnableTrigger();
    bool DisableTrigger();

    // ---- Action orders (GameObject_Orders.cpp). Each queues one action on
    // the object's list with the insert mode (0 append, 1 before the head,
    // 2 after the head, 3 before the last, 4 abort all and append, 5 replace
    // the head) through the object's push, with its refusals: physics
    // running (but for the classes queued regardless: move-to-point,
    // disappear, show-hide, delete-owner, tag and wait), modes 4 and 5
    // behind a head that may not be interrupted, a failed set-up. Orders
    // that answer give the queued action, null when nothing was queued.
    // A target handle is looked up again by its identifier; a null or
    // invalid target handle gives no order where the order needs an object.
    // Without a target
    EAction* PushNOP(int32_t mode);
    EAction* PushStopPulling(int32_t mode);
    EAction* PushDrop(int32_t mode);
    // A held fire hose leaves the scene first, also when the action is then
    // refused.
    EAction* PushRemoveEquipment(int32_t mode);
    void PushUnloadPerson(int32_t mode);
    EAction* PushReturnToBase(int32_t mode);
    // Only with a linked person, whose carried state is released first.
    void PushUnlinkPerson(int32_t mode);
    EAction* PushPrepareAim(int32_t mode);
    EAction* PushAimEnd(int32_t mode);
    EAction* PushRedirect(int32_t mode);
    void PushDeinstall(int32_t mode);
    EAction* PushDeleteOwner(int32_t mode);
    void PushBasketUp(int32_t mode);
    EAction* PushUseCannon(int32_t mode);
    EAction* PushStopUseCannon(int32_t mode);
    void PushEmptyBoat(int32_t mode);
    EAction* PushWaterOn(int32_t mode);
    EAction* PushWaterOff(int32_t mode);
    EAction* PushPutInBase(int32_t mode);
    EAction* PushScout(int32_t mode);
    EAction* PushLetDownEngineer(int32_t mode);
    EAction* PushUnfastenPerson(int32_t mode);
    EAction* PushUnloadTransEvac(int32_t mode);
    // With plain values
    void PushSwitchAnim(int32_t mode, const char* name);
    EAction* PushShowHide(int32_t mode, int32_t show);
    void PushTag(int32_t mode, const char* name);
    EAction* PushUnload(int32_t mode, int32_t value);
    // A valid source is looked up again (the action then gets null when the
    // scene lacks it); without one the form without a source.
    void PushGetEquipment(int32_t mode, const GameObject* source, int32_t equipment);
    void PushWait(int32_t mode, float time);
    void PushEquipWeapon(int32_t mode, int32_t weapon);
    EAction* PushRedirectCar(int32_t mode, int32_t a, int32_t b);
    EAction* PushUsePath(int32_t mode, const char* name, float value, int32_t flags);
    EAction* PushEmitParticles(int32_t mode, const char* effectName, float duration);
    EAction* PushHalt(int32_t mode, float value, int32_t flags);
    EAction* PushDive(int32_t mode, float value);
    EAction* PushInterruptAnim(int32_t mode, const char* name);
    EAction* PushInterruptAnim(int32_t mode, const char* name, float a, int32_t b);
    EAction* PushDogDig(int32_t mode, float value);
    EAction* PushDisappear(int32_t mode, float a, float b, int32_t c);
    void PushLightOn(int32_t mode, int32_t value);
    EAction* PushLiftDown(int32_t mode, float a, float b, int32_t c);
    EAction* PushAppear(int32_t mode, float value);
    // The bridge install of the identifier; nothing when the scene lacks it.
    EAction* PushCrossBridge(int32_t mode, int32_t bridgeInstallId);
    // Boat and pontoon vehicles (function type 2) only.
    void PushInstall(int32_t mode, int32_t bridgeInstallId);
    // The target handle's actor, none for a null or invalid handle.
    EAction* PushExecuteCommand(int32_t mode, const char* name, const GameObject* target, int32_t a,
                                int32_t b);
    // To a point
    // Holding a hose: a hose walk (findPath does not count); else a route.
    void PushMoveTo(int32_t mode, const kit::Vector& point, bool findPath);
    void PushMoveWithHose(int32_t mode, const kit::Vector& point);
    void PushTurnTo(int32_t mode, const kit::Vector& point, float value);
    EAction* PushThrow(int32_t mode, const kit::Vector& point);
    void PushFlyTo(int32_t mode, const kit::Vector& point, int32_t flags, float value);
    EAction* PushMoveWithDog(int32_t mode, const kit::Vector& point);
    void PushBasketDown(int32_t mode, const kit::Vector& point);
    EAction* PushLetDownOnRope(int32_t mode, const kit::Vector& point);
    EAction* PushDropWithCrane(int32_t mode, const kit::Vector& point);
    EAction* PushThrowStone(int32_t mode, const kit::Vector& point, float value);
    EAction* PushJump(int32_t mode, const kit::Vector& point, int32_t flags);
    EAction* PushUseEquipmentAt(int32_t mode, const kit::Vector& point, float value);
    EAction* PushSendPeople(int32_t mode, float value, const kit::Vector& point);
    EAction* PushThrowMolotov(int32_t mode, const kit::Vector& point, float a, float b);
    EAction* PushExecuteCommand(int32_t mode, const char* name, const kit::Vector& point);
    // To another object
    // Holding a hose: a hose walk to the target; else a route to it.
    void PushMoveToObject(int32_t mode, const GameObject* target, int32_t commandKind);
    void PushMoveToObject(int32_t mode, int32_t targetId, int32_t commandKind);
    EAction* PushFindPathToObject(int32_t mode, const GameObject* target, float a, float b);
    void PushEnterCar(int32_t mode, const GameObject* vehicle);
    EAction* PushPull(int32_t mode, const GameObject* target);
    void PushLeaveCar(int32_t mode, const GameObject* vehicle, int32_t a, int32_t b);
    void PushPickUp(int32_t mode, const GameObject* target);
    EAction* PushPush(int32_t mode, const GameObject* target, float value);
    EAction* PushExtinguish(int32_t mode, const GameObject* target, float value);
    EAction* PushLoadUp(int32_t mode, const GameObject* target);
    void PushMoveBucket(int32_t mode, const GameObject* target, int32_t value);
    void PushPlanate(int32_t mode, const GameObject* target);
    EAction* PushTreatPerson(int32_t mode, const GameObject* person, int32_t value);
    EAction* PushArrestPerson(int32_t mode, const GameObject* person, int32_t value);
    EAction* PushAskPerson(int32_t mode, const GameObject* person);
    EAction* PushLiftPerson(int32_t mode, const GameObject* person);
    void PushUseEquipment(int32_t mode, const GameObject* target, int32_t a, float b);
    void PushTurnTo(int32_t mode, const GameObject* target, float value);
    EAction* PushAim(int32_t mode, const GameObject* target, float value);
    void PushShoot(int32_t mode, const GameObject* target);
    void PushShoot(int32_t mode, int32_t targetId);
    EAction* PushNegotiate(int32_t mode, const GameObject* target);
    EAction* PushRepair(int32_t mode, const GameObject* target);
    EAction* PushFlyTo(int32_t mode, const PathObject* path, int32_t flags);
    void PushInstall(int32_t mode, const GameObject* target);
    void PushPutInCar(int32_t mode, const GameObject* target);
    void PushOpenDoor(int32_t mode, const GameObject* target, int32_t door);
    EAction* PushEnterBasket(int32_t mode, const GameObject* vehicle);
    void PushEnterHouse(int32_t mode, const GameObject* target);
    void PushEnterHouse(int32_t mode, int32_t houseId);
    void PushLeaveHouse(int32_t mode, const GameObject* target);
    EAction* PushCannonExtinguish(int32_t mode, const GameObject* target, float value, int32_t flags);
    void PushTurnBase(int32_t mode, const GameObject* target);
    void PushCool(int32_t mode, const GameObject* target);
    // Without a target (null) the action gets none.
    EAction* PushEvacuate(int32_t mode, const GameObject* target);
    EAction* PushLiftWithRope(int32_t mode, const GameObject* person);
    EAction* PushLiftWithCrane(int32_t mode, const GameObject* target);
    EAction* PushUse(int32_t mode, const GameObject* target);
    EAction* PushRotateTarget(int32_t mode, const GameObject* target, float a, float b, float c, float d);
    EAction* PushHeliFollow(int32_t mode, const GameObject* target);
    EAction* PushCallDog(int32_t mode, const GameObject* person);
    void PushFistFight(int32_t mode, const GameObject* target, int32_t value);
    EAction* PushJumpOnPad(int32_t mode, const GameObject* target);
    EAction* PushExamineVehicle(int32_t mode, const GameObject* vehicle);
    EAction* PushWolfpackWait(int32_t mode, const GameObject* target, int32_t value);
    void PushScout(int32_t mode, const OpenHouseObject* house);
    EAction* PushEvacuatePerson(int32_t mode, const GameObject* person);
    EAction* PushEquipmentToObject(int32_t mode, const GameObject* target);
    // Without a target (null) the action gets none.
    EAction* PushContaminationByObject(int32_t mode, const GameObject* target, int32_t kind, float value);
    EAction* PushLinkPerson(int32_t mode, const PersonObject* person);
    void PushCheckFreeConnector(int32_t mode, const GameObject* target);
    EAction* PushCheckVictim(int32_t mode, const PersonObject* person, float value);
    // To the destination's place (its height in placement mode 0) and
    // rotation; a hidden destination is shown while it is read.
    EAction* PushMoveToPoint(int32_t mode, const GameObject* destination, float a, float b);

protected:
    EGenericObject* mObject = nullptr;

private:
    void SetTraceAccuracy(int32_t accuracy);
    void SetChildTraceAccuracy(const char* name, int32_t accuracy);
};
