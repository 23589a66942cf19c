#pragma once
// The order stack: ordered vehicles on their way to the map. Each order
// waits for its travel time, then its vehicle is made at a matching entry
// point with its crew and drives, floats or flies in. Orders of the
// extinguishing aircraft (vehicle type 9) wait in a list of their own until
// the player has picked its target; after one is executed the aircraft
// stays locked in the vehicle browser for 180 game seconds.
// Saved form: count of travelling orders, each order (EOrder.h); count of
// pending aircraft orders, each order; float mAircraftCooldownStart.
// Main thread only. The game controller holds it.

#include "game/controller/EOrder.h"
#include "ge_baselib/EArchive.h"

#include <cstdint>
#include <list>

class IOrderStackWorld;

// Movement category of a vehicle type: 0 road, 1 water, 2 air.
int32_t OrderCategoryOfVehicleType(int32_t vehicleType);
bool IsHelicopterVehicleType(int32_t vehicleType);

class EOrderStack : public ISerializable
{
public:
    EOrderStack() = default;
    ~EOrderStack() override = default;
    EOrderStack(const EOrderStack&) = delete;
    EOrderStack& operator=(const EOrderStack&) = delete;

    // The world the stack reaches; installed by the game at start-up.
    static void SetWorld(IOrderStackWorld* world);
    static IOrderStackWorld* GetWorld();

    // From the vehicle dialog.
    void Push(const EOrder& order);
    void PushPending(const EOrder& order);
    void SetPendingTarget(float x, float y, float z, float w);
    bool PushAllPending();
    void CancelPending();
    void Clear();
    void InternalPush(const EOrder& order, int32_t player);
    // An order from a network peer: checked against the unit catalogue
    // before it is trusted (see the .cpp); false when refused.
    bool PushFromNetwork(const EOrder& order, int32_t player);
    void OnOrderExecuted(int32_t vehicleType);
    // After a saved game was read: every order still under way is passed
    // to the navigator again.
    void ReannounceOrders();
    int32_t CountOrders(const BLWString& prototype) const;
    // One simulation tick of dt game seconds.
    void Update(float dt);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const std::list<EOrder>& GetOrders() const { return mOrders; }
    const std::list<EOrder>& GetPendingAircraft() const { return mPendingAircraft; }
    float GetAircraftCooldownStart() const { return mAircraftCooldownStart; }

private:
    // Appends a copy, reusing a record of the free pool.
    static void Append(std::list<EOrder>& list, std::list<EOrder>& pool, const EOrder& order);
    void MoveAllToPool(std::list<EOrder>& list);
    // The arrival of one order at the entry points; true when a vehicle was
    // placed.
    bool Arrive(EOrder& order);

    std::list<EOrder> mOrders;
    std::list<EOrder> mPendingAircraft;
    // records of completed orders, reused by assignment
    std::list<EOrder> mFreePool;
    float mAircraftCooldownStart = -1.0f;
};
