#pragma once
// Vehicle list events: a client asks the server to buy or sell a vehicle of
// a vehicle browser's entry; the server announces what changed in an
// entry (ordered, returned, destroyed and removed, bought, sold) so that
// every client's browser keeps the same book.
//
// MPBuyVehicleEvent (59), MPSellVehicleEvent (60)          client
//   wide   list name
//   int32  entry index
// MPVehicleOrderedEvent (61), MPVehicleReturnedEvent (62),
// MPVehicleRemoveDestroyedEvent (63), MPVehicleBoughtEvent (64),
// MPVehicleSoldEvent (65)                                  server
//   table  list name
//   int32  entry index
//
// An entry is its list's name and its index; the receiver finds the list
// by name and takes the entry at (index + the list's rotation) modulo the
// list's length. A negative index, an empty list or an unknown name does
// nothing. A client's sale needs a vehicle of the entry in base.

#include "game/events/MPEvent.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

enum class VehicleListOp : int32_t
{
    kBuy,
    kSell,
    kOrdered,
    kReturned,
    kRemoveDestroyed,
    kBought,
    kSold,
};

// The vehicle browsers' lists, which the HUD owns; it installs these at
// start-up. Until then no list is found and every list event does nothing.
struct VehicleListHooks
{
    // The list of that name among the browsers' lists: its length and its
    // rotation offset. False when no list has the name.
    std::function<bool(const BLWString& list, int32_t& length, int32_t& rotation)> findList;
    // The entry at that position of the list has a vehicle in base.
    std::function<bool(const BLWString& list, int32_t entry)> hasVehicleInBase;
    // The entry's operation; buy and sell act for the player (the sender),
    // the announcements come with -1.
    std::function<void(const BLWString& list, int32_t entry, VehicleListOp op, int32_t player)> run;
};

VehicleListHooks& GetVehicleListHooks();

// The position of the entry in the list: (index + rotation) modulo the
// length; false for a negative index, an unknown list or an empty one.
bool ResolveVehicleListEntry(const BLWString& list, int32_t index, int32_t& entry);

// What a browser entry does with the network. In a client match (game types
// 6 and 11) a buy or a sale becomes the request to the server and true is
// answered: the entry then does nothing itself. Otherwise false.
bool RequestVehicleListChange(VehicleListOp op, const BLWString& list, int32_t index);
// On a serving machine an entry's change (ordered to sold) goes to the
// clients.
void AnnounceVehicleListChange(VehicleListOp op, const BLWString& list, int32_t index);

class MPVehicleListEvent : public MPClientEvent
{
public:
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mList;
    int32_t mIndex = -1;

protected:
    MPVehicleListEvent(int32_t wireId, VehicleListOp op, const BLWString& list, int32_t index);

private:
    VehicleListOp mOp;
};

class MPBuyVehicleEvent : public MPVehicleListEvent
{
public:
    explicit MPBuyVehicleEvent(const BLWString& list = BLWString(), int32_t index = -1);
    const char* GetName() const override { return "MPBuyVehicleEvent"; }
};

class MPSellVehicleEvent : public MPVehicleListEvent
{
public:
    explicit MPSellVehicleEvent(const BLWString& list = BLWString(), int32_t index = -1);
    const char* GetName() const override { return "MPSellVehicleEvent"; }
};

class MPVehicleListChangeEvent : public MPEvent
{
public:
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mList;
    int32_t mIndex = -1;

protected:
    MPVehicleListChangeEvent(int32_t wireId, VehicleListOp op, const BLWString& list, int32_t index);

private:
    VehicleListOp mOp;
};

class MPVehicleOrderedEvent : public MPVehicleListChangeEvent
{
public:
    explicit MPVehicleOrderedEvent(const BLWString& list = BLWString(), int32_t index = -1);
    const char* GetName() const override { return "MPVehicleOrderedEvent"; }
};

class MPVehicleReturnedEvent : public MPVehicleListChangeEvent
{
public:
    explicit MPVehicleReturnedEvent(const BLWString& list = BLWString(), int32_t index = -1);
    const char* GetName() const override { return "MPVehicleReturnedEvent"; }
};

class MPVehicleRemoveDestroyedEvent : public MPVehicleListChangeEvent
{
public:
    explicit MPVehicleRemoveDestroyedEvent(const BLWString& list = BLWString(), int32_t index = -1);
    const char* GetName() const override { return "MPVehicleRemoveDestroyedEvent"; }
};

class MPVehicleBoughtEvent : public MPVehicleListChangeEvent
{
public:
    explicit MPVehicleBoughtEvent(const BLWString& list = BLWString(), int32_t index = -1);
    const char* GetName() const override { return "MPVehicleBoughtEvent"; }
};

class MPVehicleSoldEvent : public MPVehicleListChangeEvent
{
public:
    explicit MPVehicleSoldEvent(const BLWString& list = BLWString(), int32_t index = -1);
    const char* GetName() const override { return "MPVehicleSoldEvent"; }
};
