#pragma once
// What the order stack needs of the world around it: the mission's money,
// prototypes, the scene's entry points and vehicles, persons, movement, the
// HUD's vehicle browser and navigator, voices and turn passing. The game
// installs its implementation at start-up; without one the stack behaves as
// if no prototype existed (orders are refused with their message).
// Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <vector>

class EntryExitPoint;
class EOrder;
class EVehicle;

// The facts of a prototype that the order stack reads.
struct OrderPrototypeInfo
{
    bool mIsVehicle = false;
    int32_t mVehicleType = 0;
};

class IOrderStackWorld
{
public:
    virtual ~IOrderStackWorld() = default;

    // Prototypes: false when there is none of that name.
    virtual bool LookUpPrototype(const BLWString& name, OrderPrototypeInfo* info) = 0;

    // The running mission's money, its charge and its arrival hook.
    virtual int32_t GetMoney() = 0;
    virtual void SpendMoney(int32_t amount) = 0;
    virtual void OnVehicleArrived(EVehicle* vehicle) = 0;

    // Freeplay: whether it runs outside sub-mode 2, and the vehicle
    // browser's stock of a prototype there (taking one decrements it).
    virtual bool IsFreeplayWithStock() = 0;
    virtual bool IsFreeplay() = 0;
    virtual int32_t GetStock(const BLWString& prototype) = 0;
    virtual void TakeFromStock(const BLWString& prototype) = 0;
    // Network games: the controller passes the turn on after an order.
    virtual void RequestNextActivePlayer() = 0;

    // The in-game page: whether it exists, the navigator's distance factor
    // for a category (1.0 while it is not active), its incoming-unit icon.
    virtual bool HasInGamePage() = 0;
    virtual float GetDistanceFactor(int32_t category) = 0;
    virtual void NotifyIncoming(int32_t category, int32_t vehicleType, int32_t crew, float travelTime) = 0;
    // The navigator's hook for an order a loaded game still has under way,
    // with the time it has left.
    virtual void NotifyRestored(int32_t category, int32_t vehicleType, int32_t crew, float travelTime,
                                float timeLeft) = 0;
    // The vehicle browser's lock and count-down of a unit.
    virtual void SetUnitLocked(const char16_t* unit, bool locked) = 0;
    virtual void SetUnitCountdown(const char16_t* unit, float seconds) = 0;

    // The scene's entry and exit points in scene order.
    virtual std::vector<const EntryExitPoint*> GetEntryPoints() = 0;
    virtual float GetGroundHeight(float x, float y) = 0;
    // A new vehicle from the prototype, added to the scene with the order's
    // owner, seats, transport places and speed (mSpeed / 9); null when it
    // cannot be made.
    virtual EVehicle* CreateVehicle(const EOrder& order) = 0;
    // Puts the vehicle at the position with the heading (radians about the
    // vertical axis) and updates its placement.
    virtual void PlaceVehicle(EVehicle* vehicle, const float position[3], float heading) = 0;
    virtual void GetVehiclePosition(EVehicle* vehicle, float position[3]) = 0;
    virtual bool HasCollision(EVehicle* vehicle, int32_t flags, float radius) = 0;
    virtual void SetHidden(EVehicle* vehicle, bool hidden) = 0;
    // The scene's vehicle of an identifier, or null.
    virtual EVehicle* FindVehicle(int32_t id) = 0;
    // Drones carried by the vehicle ("SendDrone", "SendDroneFW").
    virtual void LoadDrones(EVehicle* vehicle) = 0;
    // Movement: to the destination behind the entry point (abort all and
    // append), for the aircraft over the target to the far point and home,
    // and to the order's target (append).
    virtual void DriveIn(EVehicle* vehicle, int32_t category, const float destination[3], bool hasTarget) = 0;
    virtual void FlyPass(EVehicle* vehicle, const float target[2], const float farPoint[2]) = 0;
    virtual void SendToTarget(EVehicle* vehicle, int32_t category, const float target[4]) = 0;
    virtual void PlayArrivedVoice(EVehicle* vehicle) = 0;
    // A crew member made from the prototype, seated in the vehicle with its
    // upgrade level and the equipment of its role, its dog when it has one.
    virtual void AddCrewMember(EVehicle* vehicle, const BLWString& prototype, int32_t owner,
                               int32_t level) = 0;
};
