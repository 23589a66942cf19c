#pragma once
// VehicleObject: the handle of one vehicle (actor type 8). It is a
// GameObject that also keeps the vehicle, not owned, set only when the
// actor is a vehicle. Every operation asks IsValid first; an invalid handle
// does nothing and getters answer the value in brackets.
//
// Departments group the function types in fixed ranges: fire brigade 5 to
// 13 and 200, police 14 to 19 and 300, medical service 20 to 24 and 400,
// technical rescue 1 to 4 and 100 to 102.
// Main thread only.

#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectList.h"
#include "game/commands/interface/PersonObject.h"

class EVehicle;
class EActor;

class VehicleObject : public GameObject
{
public:
    VehicleObject() = default;
    VehicleObject(const VehicleObject& other) = default;
    VehicleObject& operator=(const VehicleObject& other) = default;
    explicit VehicleObject(EVehicle* vehicle);
    // Keeps the vehicle when the source handle is valid and names one.
    explicit VehicleObject(const GameObject& other);
    // Keeps the actor when it is a vehicle; the source's own kind test is
    // not asked, only that its actor still lives.
    explicit VehicleObject(const ObjectHandle& other);
    ~VehicleObject() override = default;

    // The vehicle pointer only: the actor when it is a vehicle, else null.
    void SetVehicle(EActor* actor);
    EVehicle* GetVehicle() const { return mVehicle; }

    bool IsValid() const override;

    // ---- State
    void SetDefect(bool defect);
    uint8_t IsDefect() const;
    // [the validity result]
    bool ApplyDamage(float amount);
    float GetEnergy() const; // [0]
    void SetEnergy(float value);
    float GetMaxEnergy() const; // [0]
    void SetMaxEnergy(float value);
    void BecomeWreck();
    uint8_t IsDestroyed() const;
    bool IsCivil() const; // [true]
    void SetLightsOff(bool off);
    uint8_t IsLightsOff() const;
    void SetFunctionType(int32_t type);
    int32_t GetFunctionType() const; // [0]
    // Values below 0.01 are stored as 0.01.
    void SetDefectTimerScale(float scale);
    // The siren sample's name; null stores an empty name (the sirens by
    // type).
    void SetSirenSound(const char* name);
    // The name of the path the vehicle follows, narrowed [""].
    BLString GetPathName() const;
    int32_t GetCoupledCount() const; // [0]
    // Nothing for a null or invalid other [false].
    bool Couple(const GameObject* object);
    bool Uncouple(const GameObject* object);
    // The vehicle's own fire object [empty].
    FireObject GetOwnFireObject() const;

    // ---- Seats and transport places
    bool SetNumSeats(int32_t count, bool clear);
    int32_t GetNumPassengers() const; // [0]
    int32_t GetFreeSeats() const;     // [0]
    // Both handles must be valid [false].
    bool AddPassenger(const PersonObject* person);
    bool RemovePassenger(const PersonObject* person);
    // One handle per occupied seat, in seat order; a seat whose person the
    // scene no longer has gives an empty handle [empty list].
    ObjectList<PersonObject> GetPassengers() const;
    // A seated person has the command "Repair".
    bool HasRepairer() const;
    void SetNumTransportPlaces(int32_t count, bool clear);
    int32_t GetNumTransported() const;      // [0]
    int32_t GetFreeTransportPlaces() const; // [0]
    bool AddTransported(const PersonObject* person);
    bool RemoveTransported(const PersonObject* person);
    ObjectList<PersonObject> GetTransported() const;
    // A name is stored and the person-enclosed flag is set [false].
    bool HasEnclosedPerson() const;
    // Injures and hides every person of the name and stores the name;
    // refused while one is enclosed and when nobody bears the name.
    bool EncloseInjuredPerson(const char* name);
    // Clears name and flag; true in every valid case.
    bool ReleaseEnclosedPerson();

    // ---- Doors (the object, when given, chooses the nearest door)
    void OpenDoors(int32_t doorType, float speed, const GameObject* object);
    void CloseDoors(int32_t doorType, float speed, const GameObject* object);
    void OpenDoorsByName(const char* name, float speed, const GameObject* object);
    void CloseDoorsByName(const char* name, float speed, const GameObject* object);

    // ---- Departments, placement and searches
    bool IsFireBrigadeVehicle() const;
    bool IsPoliceVehicle() const;
    bool IsMedicalVehicle() const;
    bool IsTechnicalVehicle() const;
    // The given object fits at the position turned half round against the
    // vehicle's rotation [the validity result].
    bool CanPlaceTurnedAround(const GameObject* object, const kit::Vector& position) const;
    bool CanPlaceTurnedAround(const GameObject* object, float x, float y, float z) const;
    // The nearest active waiting point of kind 6 (flag set) or 7 around the
    // position whose catchment radius reaches it (ties: the first found);
    // its spot (position + direction x radius x factor) goes to the
    // position; its identifier, -1 for none (position unchanged).
    int32_t FindWaitingPoint(bool kind6, kit::Vector& position, float factor) const;
    int32_t FindWaitingPoint(bool kind6, float* x, float* y, float* z, float factor) const;
    // Both kinds; the spot nearer the position wins, kind 6 on a tie.
    bool FindNearestWaitingPoint(kit::Vector& position, float factor) const;
    bool FindNearestWaitingPoint(float* x, float* y, float* z, float factor) const;
    // The first point in the grid's order around the vehicle whose radius
    // reaches the vehicle's position.
    int32_t FindWaitingPointAtVehicle(bool kind6, kit::Vector& out, float factor) const;
    int32_t FindWaitingPointAtVehicle(bool kind6, float* x, float* y, float* z, float factor) const;
    // The first free bridge install point in identifier order whose end
    // lies strictly within its radius of the position; the place to stand
    // at it goes to the position.
    int32_t FindBridgeInstallPoint(kit::Vector& position) const;
    int32_t FindBridgeInstallPoint(float* x, float* y, float* z) const;

    // ---- Equipment (VehicleObject_Equipment.cpp). Each row reads the
    // vehicle's function object and does nothing for other function types,
    // answering the value in brackets.
    // Crane (1), turntable ladder (6), fire boat (12) and wheel loader
    // (100): their deployed flag; hose connectors (200): a connector in use
    // [false].
    uint8_t IsDeployed() const;
    // Turntable ladder (6)
    uint8_t IsBasketRaised() const;      // [0]
    uint8_t IsBasketMoving() const;      // [0]
    bool IsBasketEmpty() const;          // [false]
    uint8_t IsLadderCannonInUse() const; // [0]
    int32_t GetLadderTargetId() const;   // -1 none [-1]
    // Water cannons: the ladder's basket cannon (6) and the cannons (8, 10,
    // 11). Switches the automatic aiming [the validity result].
    bool SetAutoCannon(bool on);
    // The target lies within the cannon's reach, measured in space from the
    // vehicle to the point at which the cannon fights each of the target's
    // fires; a target vehicle only by its own fire [false].
    bool IsInCannonRange(const GameObject* target) const;
    // Cannons 8, 10 and 11: their automatic aiming skips burning objects
    // whose actor value equals it (0 or less: none). Answers the function
    // type [the validity result].
    int32_t SetCannonIgnoreValue(int32_t value);
    // Cannons 8, 10 and 11 with a water jet: the jet's start width (A) and
    // width growth (B). The setters answer the function type [the validity
    // result]; the getters -1.0 for other types and without a jet [-1.0].
    int32_t SetCannonValueA(float value);
    float GetCannonValueA() const;
    int32_t SetCannonValueB(float value);
    float GetCannonValueB() const;

    // Hose connectors (200): of the four, those present
    bool HasUnusedConnector() const;     // [false]
    int32_t CountUsedConnectors() const; // [0]
    // A connector in use carries the hose the person holds [false].
    bool HasConnectorForHose(const GameObject* person) const;
    // And where the person stands to work at it [false, position
    // untouched].
    bool GetConnectorPositionForHose(const GameObject* person, kit::Vector& position) const;
    // Helicopters 16, 22, 102 and 301
    uint8_t IsLanded() const; // [0]
    // Helicopters 16, 22 and 102: the angle at which the helicopter fits
    // at the position (or the target's, when given), -1 when none; -1.0
    // for other types [-1.0]. The three-float form answers 0.0 for other
    // types [0.0].
    float GetLandingValue(const GameObject* target, const kit::Vector& position) const;
    float GetLandingValue(const GameObject* target, float x, float y, float z) const;
    // Helicopters 16, 22 and 102: a person hangs on the stretcher rope
    // [0]; the searchlight is on [0].
    uint8_t HasRopeLoad() const;
    uint8_t IsSearchLightOn() const;
    // Helicopters 22 and 102: the stretcher's person fits on the ground at
    // the position (or on the target) [false].
    bool CanSetDownRopeLoad(const GameObject* target, const kit::Vector& position) const;
    bool CanSetDownRopeLoad(const GameObject* target, float x, float y, float z) const;
    // The technical rescue helicopter (102): its engineer fits there
    // [false].
    bool CanLetDownEngineer(const GameObject* target, const kit::Vector& position) const;
    // The police helicopter (16) following an object: that object [empty].
    GameObject GetHeliFollowTarget() const;
    // Transport helicopter (400): its twelve person places
    bool IsTransEvacLoaded() const; // [false]
    // Into the first free place, hidden; false when all twelve are taken.
    bool LoadIntoTransEvac(const PersonObject* person);
    // Crane (1): extension, elevation and rope at rest and the
    // superstructure facing the front (a find-path at the head turns it on
    // the way); 0 for other types [0].
    uint8_t IsCraneReady() const;
    // Crane (1): where the crane stands to lift the target, searched from
    // the vehicle's position; written only when found [false].
    bool GetCraneLiftPosition(const GameObject* target, kit::Vector& position) const;
    bool GetCraneLiftPosition(const GameObject* target, float* x, float* y, float* z) const;
    // Crane (1): the point lies within reach from where the vehicle stands
    // and the load can be set down there [false].
    bool CanCraneDropAt(const kit::Vector& position) const;
    bool CanCraneDropAt(float x, float y, float z) const;
    // Wheel loader (100): bucket up [0], bucket moving [0], room for the
    // object ahead [false].
    uint8_t IsWheelLoaderReady() const;
    uint8_t IsWheelLoaderBusy() const;
    bool CanWheelLoaderReach(const GameObject* object) const;
    // Boat transporter (13) and low loader (101): the ramp is down, the load
    // standing on the truck [0].
    uint8_t IsBoatTransporterReady() const;
    uint8_t IsLowLoaderReady() const;
    // Pontoon boat (2): the bridge is complete [0].
    uint8_t IsBoatFlagSet() const;
    // Decontamination unit (5): deployed [0].
    uint8_t IsDecontaminationActive() const;
    // Spotlight truck (7): its light is on [0].
    uint8_t IsSpotlightOn() const;
    // Getaway car (28): armed with a rifle [0]; the rifle is out (from
    // taking it out until it is back) [false].
    uint8_t HasRifle() const;
    bool IsRifleOut() const;
    // Builds the rifle from the prototype's child [false].
    bool AddRifle();
    // With a rifle that is idle and outside network games: takes it out to
    // shoot at the target with the strength.
    void TakeOutRifle(const GameObject* target, float strength);
    // The car's incident flag: true when stored [false].
    bool SetGetawayFlag(uint8_t flag);
    uint8_t GetGetawayFlag() const; // [0]
    // The crane's top-reach test answers false in every case.
    bool CanCraneReachTop(const GameObject* target) const;

protected:
    EVehicle* mVehicle = nullptr;

private:
    int32_t CollectWaitingPoint(bool kind6, const kit::Vector& position, float factor,
                                kit::Vector* spot) const;
};
