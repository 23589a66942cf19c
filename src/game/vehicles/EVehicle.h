#pragma once
// A vehicle (actor type 8): fire engines, police cars, ambulances,
// technical-rescue trucks, helicopters, boats, drones, trains and the civil
// traffic. It adds to the generic object seats and transport places (object
// identifiers, 0 free), a name link to one enclosed person, energy, damage,
// car fire, wreck and explosion, siren, lights and base-slot number, coupled
// wagons, door/wheel/superstructure parts, and exactly one equipment object
// chosen by its function type.

#include "game/objects/EGenericObject.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EDoorAnimator.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class EFireObject;
class EPerson;
class EPrototypeDoor;
class EScreenMask;
class EWaterJet;
class ParticleEffect;

class EVehicle : public EGenericObject
{
public:
    // The speed of a vehicle the unit catalogue does not set.
    static constexpr float kDefaultVehicleSpeed = 15.0f;
    // A coupled wagon: its object identifier and its offset.
    struct Wagon
    {
        int32_t mId = -1;
        kit::Vector mOffset{0.0f, 0.0f, 0.0f, 1.0f};
    };
    // A door animation of the part's model ("open", "close", "closed"): the
    // sequence's name, where the model keeps it, played once.
    struct DoorSequence
    {
        BLString mName;
        bool mPlayOnce = true;
        PrototypeAnimation mAnimation;
    };

    // ---- Construction, update and physics (EVehicle.cpp) ----
    // Null: the empty vehicle of the map loader.
    explicit EVehicle(EPrototype* prototype = nullptr, uint8_t creationFlag = 0);
    ~EVehicle() override;
    // The common member set-up of both constructors.
    virtual void InitVehicle();
    // The base, then the companion fire object in a running game.
    void InitInstance() override;
    // After a save game was read: the base, then the equipment's OnLoaded.
    void AfterLoad() override;
    bool Update() override;
    // The catch-up update of a replica (the generic client update).
    bool UpdateClient() override;
    void SyncFromPhysics() override;
    void EnablePhysics() override;
    // The water jet of the ladder or cannon of squad types 6, 8, 10, 11.
    virtual void UpdateWaterJet();
    // The per-frame render step of the generic object: the water jet.
    void UpdateRenderEffects() override { UpdateWaterJet(); }

private:
    // Gives the companion fire object its size once the vehicle has one.
    void SizeFireObject();
    // The water jet of the equipment of a squad vehicle, null without one.
    EWaterJet* GetEquipmentWaterJet() const;

public:
    // ---- end of construction, update and physics ----

    // ---- Damage, car fire, wreck and explosion (EVehicle_Damage.cpp) ----
    // Condition: intact while the energy stays above 11 % of the maximum;
    // at or below it the vehicle becomes defect: it stops, loses its
    // commands, lets its occupants out and a car fire starts, which grows
    // from intensity 0 to 10 in 10 x mSmoke seconds and then explodes the
    // vehicle unless it is put out first. A wreck (mDestroyed) takes no
    // more damage, hits or fire.
    static constexpr float kDefectShare = 0.11f;
    static constexpr float kRepairStep = 2.5f;
    static constexpr float kMaxFireIntensity = 10.0f;
    static constexpr const char* kDefaultWreckModel = "mod:Models/Objects/Wrecks/wreck01.MODEL";

    // Per update: the extinguishing-hit counter runs down, the car fire
    // grows and explodes the vehicle at intensity 10 (a refused explosion
    // holds it at 10 and tries again next update).
    virtual void UpdateCarFire();
    // The car-fire effect follows the vehicle; its emitters burn at
    // intensity / 10 of their starting rates.
    virtual void UpdateCarFireEffect();
    // While mRepairing: 2.5 energy per update, with no upper bound.
    virtual void UpdateRepair();
    // Positive damage lowers the energy (nothing while the car fire burns);
    // negative damage puts the car fire out step by step, whatever its
    // size. Nothing for a wreck or a fire drone (type 411).
    virtual void ApplyDamage(float amount);
    // The hit kinds as a vehicle takes them: 1 damage, 2 and 10 shots
    // against the shot resistance, 3 and 7 heat for the fire object, 4 a
    // halt of a civil vehicle on a path; the others only notify.
    void AddHeat(int32_t kind, float amount, EActor* source) override;
    // Compares with mCarFireActive: entering the defect state starts the
    // car fire, leaving it stops the fire.
    void SetDefect(bool defect);
    bool IsDefect() const { return mDefect != 0; }
    // The equipment the vehicle carries: the equipment bits of its object
    // flags (0x10000 fire extinguisher ... 0x800000 fire axe), as its
    // prototype and the map give them; a defect clears them.
    int32_t GetCarriedEquipment() const
    {
        return static_cast<int32_t>(GetFlags() & kObjectFlagEquipmentMask);
    }
    void StartCarFire();
    void StopCarFire();
    // Sets or clears mDestroyed; becoming a wreck leaves a burned spot when
    // the prototype asks for one.
    void SetWrecked(bool wrecked);
    // A wreck without an explosion (missions, the network): the occupants
    // count as injured and dead and leave the scene.
    void BecomeWreck();
    // The full explosion; false when the mission refuses it or the vehicle
    // is a wreck already. On a network client the client form runs.
    bool Explode() override;
    // The explosion as a network client shows it: no statistics, blast or
    // sound. False for a wreck.
    bool ExplodeReplica();
    // The seated and transported persons go with the vehicle (an ambulance
    // books its dying patients), then the base.
    void OnDestroyed() override;
    // Burning while defect, else the base.
    bool IsBurning() const override;
    bool HasFireObjects() const override { return true; }
    // 1 - energy / maximum while the fire object burns, else 0.
    float GetMaxFireTemperature() const override;
    bool IsHeating() const override;
    // Set while the car fire burns; repair above 10 % clears it.
    bool mRenderDamaged = false;

private:
    // Where the car-fire effect sits: the rotated offset (0.4 x box extent
    // in x, 0, 0) at the height of the box's top.
    kit::Vector CarFireEffectPosition() const;
    // A type-200 vehicle's hoses at its used connectors go.
    void ReleaseConnectorHoses();
    // The steps that every form of destruction shares: no mission news,
    // selections, info bar and base slot; mDestroyed, the interface's
    // release, hoses, energy, car fire.
    void BeginDestruction();
    // The engine entity becomes the wreck's model.
    void LoadWreckModel();
    // The explosion effect at the top of the box, with the vehicle's
    // rotation.
    void StartExplosionEffect();
    // A burned spot when the prototype asks for one.
    void LayBurnedSpot();
    // The camera shakes for 1 to 2 s with strength 20 to 40.
    static void ShakeCamera();
    // Every transported, then seated person, then the enclosed one, each
    // handed to the function and then removed from the scene.
    template <typename Fn>
    void RemoveOccupants(Fn&& count);
    // Stops taking commands, aborts and clears the actions, resets the
    // movement and ends any path order.
    void StopEverything();

public:
    // ---- end of damage ----

    // ---- Equipment (EVehicle_Equipment.cpp) ----
    // Replaces the equipment by the class of the type's table entry; a type
    // without a class keeps the object and only takes the number.
    void SetFunctionType(int32_t type);
    // The equipment's type number; 0 without equipment.
    int32_t GetFunctionType() const;
    EVehicleFunction* GetEquipment() const { return mEquipment.get(); }
    // Type 0 or 25 to 29; false without equipment.
    bool IsCivilVehicle() const;
    // Type 16, 22, 29, 102 or 301; false without equipment.
    bool IsHelicopter() const;
    // Type 200 only: one of the four hose connectors is present and
    // carries no hose; false for every other type.
    bool HasFreeHoseConnector() const;
    // Type 200 only: the present connectors that carry a hose; 0 otherwise.
    int32_t GetNumUsedHoseConnectors() const;
    void SetAutoCannon(bool on);
    void ChangePrototype(const BLWString& file) override;
    // After an edit in the vehicle's property panel.
    void ApplyEditorChanges();
    // The equipment's part of the save record: the type word, then the
    // equipment's own record; false fails the vehicle's save or load. The
    // read applies the type through the factory and, on a save read, takes
    // out again what the equipment's Init registered.
    bool SerializeEquipmentTo(EArchive* archive);
    bool SerializeEquipmentFrom(EArchive* archive);
    // In a running game, for a prototype of a type other than 0: the unit
    // catalogue's speed figure / 9.
    void TakeCatalogueSpeed();
    // ---- end of equipment ----

    // ---- Seats, transport places, the enclosed person and the crew
    // (EVehicle_Seats.cpp, EVehicle_Crew.cpp, EVehicle_Driver.cpp) ----
    bool AddPassenger(EPerson* person);
    bool RemovePassenger(EPerson* person);
    int32_t GetSeatIndex(const EPerson* person) const;
    int32_t GetNumPassengers() const;
    int32_t GetNumFreeSeats() const;
    bool AddTransported(EPerson* person);
    bool RemoveTransported(EPerson* person);
    int32_t GetNumTransported() const;
    int32_t GetFreeTransportPlaces() const;
    void SetNumSeats(int32_t count, bool clear);
    void SetNumTransportPlaces(int32_t count, bool clear);
    bool HasDogInTransport() const;
    int32_t GetNumWagons() const { return static_cast<int32_t>(mWagons.size()); }
    // Object flag bit 0 ("PersonEnclosed"): a person sits enclosed in the
    // vehicle, named by mDriverName.
    static constexpr uint32_t kPersonEnclosedFlag = 1;
    // Flag bit 0 ("PersonEnclosed") and a driver name.
    bool HasLinkedObjectName() const;
    // With flag bit 0 set and a driver name, the first generic object of the
    // scene of that name (ignoring case); null otherwise.
    EGenericObject* FindDriver() const;
    // The supports are out: the installed byte of a crane or turntable
    // ladder function; false for every other vehicle.
    bool IsInstalled() const;
    // The crew persons (and drones, and a rescue dog) of the vehicle's unit
    // in the unit catalogue; nothing for a unit the catalogue does not know.
    void CreateCrew();
    // The unit a prototype name stands for: the name up to its first blank.
    static BLWString CrewUnitName(const BLWString& prototypeName);
    // The second try for a crew prototype file that does not exist:
    // "_upgraded2" before ".k7p", or before a "_m"/"_f" right in front of
    // it; empty for a name without ".k7p".
    static BLWString UpgradedCrewFile(const BLWString& file);
    // The starting equipment of a new crew member: the first that applies
    // of healer, marksman, mechanic, scout, fire fighter, road block,
    // flash grenade; 0 for none.
    static int32_t CrewStartingEquipment(const EPerson& person);
    // ---- end of seats, places and crew ----

    // ---- Siren, lights, base slot and status bar (EVehicle_Lights.cpp) ----
    // The siren sounds for at most this long; over its last second it fades.
    static constexpr float kMaxSirenSeconds = 60.0f;
    // The siren sample of a vehicle type: empty for a type without a siren,
    // and for types 1, 2, 3 and 101 while their sample file is missing.
    static BLWString SirenSampleForType(int32_t type);
    // Starts the siren for the seconds (clamped to 0..60; 0 plays it once,
    // unlooped). A positive time restarts a running siren; 0 or less leaves
    // a running one alone. Nothing sounds while no blue light is on.
    void PlaySiren(float seconds);
    void SoundSirenOnce() { PlaySiren(0.0f); }
    // Switches every light source off, or back on (each as its own state
    // says), and the headlights' switch with them.
    void SetLightsOff(bool off);
    bool AreLightsOff() const { return mLightsOff != 0; }
    // The generic switch; a switch-on lasts one second (Update ends it).
    void SetBrakeLights(uint8_t on) override;
    // The base, then the lights of the equipment's parts.
    void UpdateLights(bool force) override;
    // Lights and siren: a squad vehicle without orders flashes both
    // blinkers; the siren sample plays while its time runs.
    virtual void UpdateHazardLights();
    // Both blinkers on (value 3) or off (0).
    void SetHazardLights(bool on);
    virtual void UpdateSiren();
    // The base slot number shown over the vehicle: 1 to 99 show a number,
    // -1 none.
    int32_t GetSlotNumber() const { return mBaseSlot; }
    // Stores the number and builds its icons anew (digits, voice icon,
    // frame); a number outside 1..99 gets none.
    void SetBaseSlot(int32_t slot);
    // Once per frame: the number label over the vehicle while voice control
    // is on, and the energy (or car-fire) bar while it is selected.
    void DrawStatusBar();
    void UpdateDisplay(float dt) override;

private:
    void HideNumberIcons();
    void HideEnergyBar();
    // The label's anchor on the screen in pixels: x over the vehicle's
    // centre, y at the top of its box on the screen. False when the centre
    // does not lie in front of the camera.
    bool GetLabelAnchor(float& x, float& y) const;
    void PlaceNumberLabel(float x, float y);
    void PlaceEnergyBar(float x, float y);

public:
    // ---- end of siren, lights, base slot and status bar ----

    // ---- Trains and coupled wagons (EVehicle_Train.cpp) ----
    // The train's samples: start, running (looped), stop.
    static constexpr const char16_t* kTrainStartSound = u"mod:Audio/FX/Vehicles/Train06.wav";
    static constexpr const char16_t* kTrainRunSound = u"mod:Audio/FX/Vehicles/Train01.wav";
    static constexpr const char16_t* kTrainStopSound = u"mod:Audio/FX/Vehicles/Train05.wav";
    // A coupled wagon keeps its offset from the puller (world axes) and
    // names the puller as its container. False for null; uncoupling also
    // for an object that is not coupled.
    bool CoupleWagon(EGenericObject* object);
    bool UncoupleWagon(EGenericObject* object);
    // The wagons follow, the engine sounds; a burning puller or wagon stops
    // the train.
    virtual void UpdateTrain();
    // The speed ramps down to 0 and the stop sample sounds.
    void StopTrain();

private:
    // One wagon is towed: it turns towards its coupling point.
    void TowWagon(const Wagon& wagon);
    // Several wagons keep their world offsets.
    void MoveWagons();

public:
    // The handle of the stop sample while it is the train's sound: a train
    // that is still slowing down does not start it again.
    int32_t mTrainStopSound = -1;
    // ---- end of trains ----

    // ---- Map record, save record and network delta (EVehicle_Records.cpp) ----
    // Map record (version 272) after the generic object's: energy, wreck and
    // lights-off state, the two path names, the equipment's own map data,
    // the enclosed person's name, shot resistance, smoke, start object and
    // delays, and the transport-wreck byte. Older versions read what they
    // hold and keep defaults for the rest. False when the generic part fails
    // or the record ends early.
    static constexpr int32_t kMapRecordVersion = 272;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    // Save record (42 fields) after the generic object's, with the
    // equipment's record after its type word. Every stored count is checked
    // against what the archive still holds before anything is allocated.
    // The reader fails at the first record that fails; the vehicle's own
    // fields change only once the record was read whole.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // Network delta (18 fields) after the generic object's, compared with
    // the last-sent copy; see EVehicle_Records.cpp for the items.
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    // A damaged delta (a value that cannot be read, a refused count) marks
    // the stream failed and stops there.
    void NetReadDelta(EArchive* stream) override;
    // The first archive version whose vehicle records carry the siren file.
    static constexpr int32_t kFirstSaveWithSirenFile = 279;
    // The companion fire object as the last-sent copy knows it, by
    // identifier (-1 none): a copy keeps no pointer to an actor that may
    // leave the scene before the copy goes.
    int32_t mSentFireObjectId = -1;

private:
    struct SavedFields;
    bool ReadSavedHead(EArchive* archive, SavedFields& r);
    bool ReadSavedTail(EArchive* archive, SavedFields& r);
    void ApplySavedFields(SavedFields& r);
    // A saved car-fire or explosion effect: made by its name and given its
    // state, or (a name that is no plain effect name, no particle manager,
    // a last-sent copy) its state read past. False when the state cannot be read.
    bool ReadSavedEffect(EArchive* archive, const BLString& name, ParticleEffect*& effect);

public:
    // ---- end of records ----

    // ---- Parts, doors, wheels and body motion (EVehicle_Parts.cpp) ----
    // Door types the callers pass: 1 crew doors, 2 second entry doors, 3
    // load doors. A door's action type: 0 swung by a door mover, 1 played
    // from its model's "open" and "close" sequences.
    //
    // Opening and closing by type: while serving, the event goes to the
    // clients first, then the local animation runs. Without a person the
    // first door of the type in definition order is taken, with one the door
    // whose part entity stands nearest to it (a hidden person counts from
    // where it was hidden when closing). A door of a group moves every
    // member of the group. No door: a "?no door found" line.
    void PlayAnimOpenDoor(int32_t doorType, float speed, EGenericObject* person);
    void PlayAnimCloseDoor(int32_t doorType, float speed, EGenericObject* person);
    // The same with the door chosen by its name, ignoring case.
    void PlayAnimOpenDoorByName(const BLWString& name, float speed, EGenericObject* person);
    void PlayAnimCloseDoorByName(const BLWString& name, float speed, EGenericObject* person);
    // Every door part plays the child animation of that name.
    void PlayAnimationOnDoors(const BLString& name);

    // Body motion. Rocking: the body sways for 3.0 s after a motion ends
    // (never for aircraft, boats and on terrain classes 5 and 6). Hop: the
    // exploding wreck jumps and lands, igniting its fire object.
    void StartRocking();
    void StopRocking();
    void StartHop();
    bool IsRocking() const { return mRocking != 0; }
    bool IsHopping() const { return mHopping != 0; }

    // Parts: built with the model from the prototype's "Doors", "Wheels"
    // and (editor) "Superstructures"; their entities name the vehicle.
    void Hide() override;
    void Show() override;
    void HideKeepPosition() override;
    void UpdateAttachments() override;
    void UpdateChildModels() override;
    void DestroyEntity(uint8_t keepIcon) override;
    kit::Vector GetChildPosition(int32_t id) const override;
    // The render effect's techniques also reach the equipment's parts and
    // the part entities, which cast shadows as the prototype says.
    void ApplyTechniques(const TechniqueList& list, bool additionalPasses) override;
    // Doors, steering and spinning wheels, superstructures, then the
    // equipment's parts; the delta is the vehicle's velocity.
    void UpdateChildEntityPositions(const kit::Vector& delta) override;
    // The base, then hop, rocking and the door movers.
    void InterpolateTransform(float dt) override;
    // The base, then the rocking ends.
    void SetPathLock() override;
    // The base, then the rocking starts.
    void ClearPathLock() override;
    // The axes of every part definition, while "s_debug" is on.
    void DrawDebug() const;
    // The key of the part whose entity it is (the base's child id first);
    // 0 when none.
    virtual int32_t GetPartKeyByEntity(const kit::Entity* entity) const;
    // Places the wheels for the burn stage; the first wheel that is not
    // shown loses its entity and ends the pass.
    void PlaceWheels();
    // Every door and wheel part (in the editor also the superstructures)
    // loses its entity, with the door animations and wheel kinds. The door
    // movers stay, holding no entity until the parts come back.
    void ReleaseParts();
    // The wreck's release of the door movers.
    void ReleaseDoorMovers();
    // A wheel's kind by the side its local position lies on: 1 y < 0 and
    // x > 0, 2 y < 0 and x <= 0, 3 y >= 0 and x > 0, 4 y >= 0 and x <= 0.
    // Kinds 1 and 3 steer.
    static uint8_t WheelKindAt(const kit::Vector& local);

private:
    // What hiding adds to the generic object's: the door, wheel and (in the
    // editor) superstructure parts, the equipment parts and the energy bars.
    void HideOwnParts();
    // The door definitions of the prototype, in list order.
    const std::vector<std::unique_ptr<EPrototypeChild>>* DoorDefinitions() const;
    // Opens or closes a chosen door (and its group).
    void RunDoor(EPrototypeDoor& door, float speed, bool open);
    // The door definitions that match, in definition order.
    std::vector<EPrototypeDoor*> FindDoors(const std::function<bool(const EPrototypeDoor&)>& matches) const;
    // Opens or closes the door chosen among the candidates; false when none
    // is there.
    bool RunChosenDoor(const std::vector<EPrototypeDoor*>& candidates, float speed, EGenericObject* person,
                       bool open);
    // The door among the candidates: the first, or the one nearest to the
    // person.
    EPrototypeDoor* ChooseDoor(const std::vector<EPrototypeDoor*>& candidates, const EGenericObject* person,
                               bool closing) const;
    // The "open", "close" and "closed" sequences of an animated door.
    void CollectDoorSequences(const EPrototypeDoor& door, ChildModelState& part);

public:
    // ---- end of parts ----

    // ---- Placement, use positions and orders (EVehicle_Placement.cpp) ----
    // Placement mode 6: drones (303, 411) hover 400 and 1000 above the
    // surface; other vehicles tilt to three ground probes under their
    // physics box. Nothing in placement mode 0.
    void PlaceCustom(kit::Vector& position, kit::Matrix3& rotation) override;
    // Where a unit stands to use the vehicle, by command kind: the doors of
    // door type 1 (falling back to type 2), 3 and 2 (kinds 1 to 5), its
    // front end (7), beside it (11), the ladder's basket (16, 19), its
    // centre (17), its back end (21) and a free hose connector (39). Other
    // kinds, and a kind whose entity, unit, equipment or door is missing,
    // take the generic answer.
    using EGenericObject::GetCommandTargetPosition;
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override;
    // Map start: the standard path of the editor (terrain class 15 unless
    // the vehicle keeps 5 or 6).
    void ApplyStandardPath();
    // Map start: hidden at the start entry point, then waits, shows itself
    // when the way is clear and drives (or flies) in to its home position.
    // Nothing beyond hiding an extinguishing aircraft in a network game or
    // in freeplay.
    void StartFromEntryPoint();
    // Stops taking commands and goes back to the home position.
    void ReturnToBase();
    // A wreck only leaves its path; any other vehicle takes the path and,
    // when one is given, switches its lights on.
    void AssignPath(EActor* path, uint8_t forward, float speed, uint8_t abortActions) override;
    // The equipment's maximum speed (without equipment the vehicle's speed
    // value), for boats times the water current's factor along the heading.
    float GetMaxSpeed() const;

private:
    // The door of the type that a unit at the reference point uses: the one
    // whose part stands nearest with a generic object, else the first.
    const EPrototypeDoor* FindUseDoor(int32_t doorType, const EActor* unit) const;
    // Kinds 1 to 5; false without a door of the type.
    bool DoorUsePosition(const EActor* unit, int32_t doorType, float extra, kit::Vector& out) const;
    // The point raised by 100 and set onto the ground below it.
    static kit::Vector OnGround(const kit::Vector& point);

public:
    // ---- end of placement, use positions and orders ----

    // ---- Terrain tilt (EVehicle_TerrainTilt.cpp) ----
    // While the terrain-tilt flag is set the vehicle follows the ground's
    // tilt. Turning on the spot suspends it: the rotation goes to the engine
    // entity as it is and the flag is cleared (nothing when it is clear).
    void SuspendTerrainTilt();
    // Applies pending placement; except for the aircraft, boats and drones
    // (function types 10, 12, 16, 22, 29, 102, 301, 303, 411) the tilt value
    // is reset and, unless the terrain class is 5 or 6 (boats, ships), the
    // flag set again.
    void ResumeTerrainTilt();
    bool HasTerrainTilt() const { return mTerrainTilt != 0; }
    uint8_t mTerrainTilt = 1;
    float mTiltValue = 0.0f;
    // ---- end of terrain tilt ----

    // ---- Movement start and stop (EVehicle_Movement.cpp) ----
    // The movement actions call these when the vehicle starts and stops
    // driving (or flying). Stopping marks a parked pose; starting gives the
    // engine entity the vehicle's rotation again and clears the mark.
    // Helicopters and the function types 10, 12, 303 and 411 are left alone.
    void OnMovementStarted();
    void OnMovementStopped();
    bool IsParkedPose() const { return mParkedPose; }
    // The turn indicator lights: 0 off, 1 one side, 2 the other side.
    void SetIndicatorLights(int32_t side) { SetType8And9LightValue(side); }
    // The lights of type 1: on while the vehicle stands.
    void SetHeadlights(bool on) { SetBrakeLights(on ? 1 : 0); }
    bool mParkedPose = false;
    // ---- end of movement start and stop ----

    EFireObject* GetOwnFireObject() const override { return mFireObject; }

    // ---- Fields, in order ----
    ChildModelMap mDoorParts;
    ChildModelMap mWheelParts;
    ChildModelMap mSuperstructureParts;
    // object identifiers, 0 free
    std::vector<int32_t> mSeats;
    int32_t mNumSeats = 0;
    std::vector<int32_t> mTransportPlaces;
    int32_t mNumTransportPlaces = 0;
    std::vector<Wagon> mWagons;
    int32_t mTrainSound = -1;
    // the companion fire object; the scene owns it
    EFireObject* mFireObject = nullptr;
    float mEnergy = 5000.0f;
    float mMaxEnergy = 5000.0f;
    uint8_t mRepairing = 0;
    float mShotResistance = 0.0f;
    uint8_t mDestroyed = 0;
    // the enclosed person's name ("EnclosedPerson")
    BLWString mDriverName;
    std::map<int32_t, EDoorAnimator> mDoorMovers;
    std::map<int32_t, DoorSequence> mDoorOpenAnims;
    std::map<int32_t, DoorSequence> mDoorCloseAnims;
    std::map<int32_t, DoorSequence> mDoorClosedAnims;
    uint8_t mRocking = 0;
    float mRockTime = 0.0f;
    BLWString mStandardPath;
    BLWString mEscapePath;
    std::unique_ptr<EVehicleFunction> mEquipment;
    // all light sources off ("Parking")
    uint8_t mLightsOff = 1;
    uint8_t mCarFireActive = 0;
    uint8_t mDefect = 0;
    ParticleEffect* mCarFireEffect = nullptr;
    ParticleEffect* mExplosionEffect = nullptr;
    BLString mCarFireEffectName;
    BLString mExplosionEffectName;
    float mHopBaseZ = 0.0f;
    float mHopTime = 0.0f;
    uint8_t mHopping = 0;
    int32_t mSirenSound = -1;
    float mSirenTime = 0.0f;
    // damage collected in this frame, applied in Update
    float mPendingDamage = 0.0f;
    kit::Matrix3 mWheelSpinPosY;
    kit::Matrix3 mWheelSpinNegY;
    std::map<const kit::Entity*, uint8_t> mWheelKinds;
    EScreenMask* mEnergyBar = nullptr;
    EScreenMask* mEnergyBarFrame = nullptr;
    uint8_t mKind10Hit = 0;
    // placed by a freeplay incident: the vehicle checks treat it as
    // destroyed
    uint8_t mIncidentVehicle = 0;
    float mBrakeLightTime = 0.0f;
    uint8_t mHazardLights = 0;
    float mFireIntensity = 0.0f;
    float mSmoke = 1.5f;
    std::vector<float> mEmitterRates;
    // empty: the siren sample by type
    BLWString mSirenSoundFile;
    // 1 to 50 for squad vehicles, -1 none
    int32_t mBaseSlot = -1;
    // tens digit, units digit, voice icon, frame
    EScreenMask* mNumberIcons[4] = {nullptr, nullptr, nullptr, nullptr};
    kit::Vector mHomePosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mHomeRotation;
    // the object the vehicle starts from, by identifier (-1 none)
    int32_t mStartObjectId = -1;
    float mStartDelay = 0.0f;
    float mReturnDelay = 0.0f;
    uint8_t mStayAtStart = 0;
    // ---- end of the fields ----

    // ---- Kept from earlier code: what the landed readers use until the
    // vehicle Parts that own them land.
    // A helicopter stands on the ground.
    bool mLanded = true;
    // The entities of the equipment parts; not owned here yet.
    std::vector<kit::Entity*> mEquipmentEntities;

    // While set, the vehicle's open door parts keep turning by their open
    // angle every update.
    bool mSpin = false;

    // The editor's two target texts, shown in the vehicle's label.
    BLWString mTargetTexts[2];
    // What the selection feedback reads of the special function: the
    // pontoon's two state fields (both clear: ready to lay a bridge), the
    // open house that the turntable ladder aims at (-1 none), and the boat
    // transporter's lowered ramp.
    int32_t mPontoonState[2] = {0, 0};
    int32_t mLadderTargetId = -1;
    bool mRampDown = false;
    bool IsReadyToLoad() const { return mRampDown; }

    // ---- What the object counters read of a vehicle
    // Clear while the vehicle still rolls; should-move is set while it has
    // somewhere to go; a defective vehicle smokes.
    bool mAtRest = true;
    bool mShouldMove = false;
    // The object in the cargo slot, -1 when empty.
    int32_t mCargoId = -1;
    // Who stands on the turntable ladder's two places; -1 free.
    int32_t mLadderPlaces[2] = {-1, -1};
    // ---- end of the counters' fields

    // ---- end of the kept block
};
