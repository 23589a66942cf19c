#pragma once
// The order events: a client's vehicle order for the server, and the
// server's acknowledgement of an executed order (vehicle type) that runs the
// aircraft's cool-down on the clients too. Payloads: the order's record
// (EOrder.h; a client's order never carries a vehicle), one int32.

#include "game/controller/EOrder.h"
#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"

class MPOrderEvent : public MPClientEvent
{
public:
    MPOrderEvent() : MPClientEvent(kMPOrderEvent) {}
    explicit MPOrderEvent(const EOrder& order) : MPClientEvent(kMPOrderEvent), mOrder(order)
    {
        mOrder.mWaitingVehicle = nullptr;
    }
    const char* GetName() const override { return "MPOrderEvent"; }
    // The server checks the order and queues it for the sender.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const EOrder& GetOrder() const { return mOrder; }

private:
    EOrder mOrder;
};

class MPAckOrderEvent : public MPEvent
{
public:
    explicit MPAckOrderEvent(int32_t vehicleType = 0) : MPEvent(kMPAckOrderEvent), mVehicleType(vehicleType)
    {
    }
    const char* GetName() const override { return "MPAckOrderEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetVehicleType() const { return mVehicleType; }

private:
    int32_t mVehicleType;
};
