/*
 * Carries vehicle browser operations over the network in both directions and runs them on the
 * receiving machine. RequestVehicleListChange queues a buy or a sale to the server, and
 * AnnounceVehicleListChange queues the outcome from a serving machine to its clients. Both kinds
 * of event end in RunEntry, which turns list name and index into a position and hands it to the
 * one shared set of hooks. Requests write the name as text while announcements pass it through the
 * archive string table, so each Read has to stay paired with its own Write.
 */
#include "game/events/MPVehicleListEvents.h"

#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

namespace
{

// The client match's game types, in which the browser asks the server.
bool InClientMatch(const QOR::Game& game)
{
    return game.GetGameType() == 6 || game.GetGameType() == 11;
}

void RunEntry(VehicleListOp op, const BLWString& list, int32_t index, int32_t player)
{
    // Resolved on the receiving machine with the rotation its own hook reports, so the index that
    // travels is the one before rotation.
    int32_t entry = -1;
    if (!ResolveVehicleListEntry(list, index, entry))
        return;
    const VehicleListHooks& hooks = GetVehicleListHooks();
    // the host's own sale pays the refund without looking: a client's sale
    // needs a vehicle in base to sell
    if (op == VehicleListOp::kSell && (!hooks.hasVehicleInBase || !hooks.hasVehicleInBase(list, entry)))
        return;
    // Calling an empty std::function throws, so an operation without an installed hook ends
    // quietly here.
    if (hooks.run)
        hooks.run(list, entry, op, player);
}

} // namespace

VehicleListHooks& GetVehicleListHooks()
{
    // Built on the first call and shared from then on; the reference lets the installer fill the
    // same object the events read.
    static VehicleListHooks hooks;
    return hooks;
}

bool ResolveVehicleListEntry(const BLWString& list, int32_t index, int32_t& entry)
{
    const VehicleListHooks& hooks = GetVehicleListHooks();
    int32_t length = 0;
    int32_t rotation = 0;
    // The order matters: findList is tested before it is called, and length is looked at only
    // after the call has set it. A length of 0 must not reach the modulo below, and entry stays
    // untouched on every false.
    if (index < 0 || !hooks.findList || !hooks.findList(list, length, rotation) || length <= 0)
        return false;
    // Widened to 64 bits so that index plus rotation cannot overflow. Index 3 with rotation 4 in a
    // list of 5 gives 7 % 5, position 2.
    const int64_t position = (static_cast<int64_t>(index) + rotation) % length;
    // The remainder keeps the sign of the sum, so a negative rotation needs the length added back:
    // index 1, rotation -3, length 5 gives -2 and then 3.
    entry = static_cast<int32_t>(position < 0 ? position + length : position);
    return true;
}

bool RequestVehicleListChange(VehicleListOp op, const BLWString& list, int32_t index)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !InClientMatch(*game))
        return false;
    // Only these two operations have a request event; any other falls through to false.
    if (op == VehicleListOp::kBuy)
        game->QueueEventToServer(new MPBuyVehicleEvent(list, index));
    else if (op == VehicleListOp::kSell)
        game->QueueEventToServer(new MPSellVehicleEvent(list, index));
    else
        return false;
    return true;
}

void AnnounceVehicleListChange(VehicleListOp op, const BLWString& list, int32_t index)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->IsServing())
        return;
    switch (op)
    {
    case VehicleListOp::kOrdered:
        game->QueueEventToClients(new MPVehicleOrderedEvent(list, index));
        break;
    case VehicleListOp::kReturned:
        game->QueueEventToClients(new MPVehicleReturnedEvent(list, index));
        break;
    case VehicleListOp::kRemoveDestroyed:
        game->QueueEventToClients(new MPVehicleRemoveDestroyedEvent(list, index));
        break;
    case VehicleListOp::kBought:
        game->QueueEventToClients(new MPVehicleBoughtEvent(list, index));
        break;
    case VehicleListOp::kSold:
        game->QueueEventToClients(new MPVehicleSoldEvent(list, index));
        break;
    // These two travel from client to server only, so nothing is queued for them here.
    case VehicleListOp::kBuy:
    case VehicleListOp::kSell:
        break;
    }
}

// ---- the client's requests

MPVehicleListEvent::MPVehicleListEvent(int32_t wireId, VehicleListOp op, const BLWString& list, int32_t index)
    : MPClientEvent(wireId), mList(list), mIndex(index), mOp(op)
{
}

// Acts only on a serving machine, since a request is the server's to decide; the announcements'
// Execute has no such test.
void MPVehicleListEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->IsServing())
        return;
    RunEntry(mOp, mList, mIndex, GetSender());
}

bool MPVehicleListEvent::Write(EMemoryArchive* archive)
{
    archive->WriteString(mList);
    return archive->WriteInt(mIndex) > 0;
}

bool MPVehicleListEvent::Read(EMemoryArchive* archive)
{
    // an empty name is a whole text too
    char16_t* text = nullptr;
    if (archive->ReadWideText(&text) < 0 || text == nullptr)
        return false;
    mList = BLWString(text);
    // ReadWideText leaves the buffer to this method, which frees it only after mList has been
    // built from it.
    kit::HeapFree(text);
    return archive->ReadInt(&mIndex) > 0;
}

// With the default arguments the event holds index -1, which ResolveVehicleListEntry refuses until
// Read has filled in a real one.
MPBuyVehicleEvent::MPBuyVehicleEvent(const BLWString& list, int32_t index)
    : MPVehicleListEvent(kMPBuyVehicleEvent, VehicleListOp::kBuy, list, index)
{
}

MPSellVehicleEvent::MPSellVehicleEvent(const BLWString& list, int32_t index)
    : MPVehicleListEvent(kMPSellVehicleEvent, VehicleListOp::kSell, list, index)
{
}

// ---- the server's announcements

MPVehicleListChangeEvent::MPVehicleListChangeEvent(int32_t wireId, VehicleListOp op, const BLWString& list,
                                                   int32_t index)
    : MPEvent(wireId), mList(list), mIndex(index), mOp(op)
{
}

void MPVehicleListChangeEvent::Execute()
{
    RunEntry(mOp, mList, mIndex, -1);
}

bool MPVehicleListChangeEvent::Write(EMemoryArchive* archive)
{
    EArchiveStringTable::Create()->WriteString(archive, mList);
    return archive->WriteInt(mIndex) > 0;
}

bool MPVehicleListChangeEvent::Read(EMemoryArchive* archive)
{
    // Name before index, as Write lays them out; when the name fails, the index is not read at
    // all.
    return EArchiveStringTable::Create()->ReadString(archive, &mList) && archive->ReadInt(&mIndex) > 0;
}

MPVehicleOrderedEvent::MPVehicleOrderedEvent(const BLWString& list, int32_t index)
    : MPVehicleListChangeEvent(kMPVehicleOrderedEvent, VehicleListOp::kOrdered, list, index)
{
}

MPVehicleReturnedEvent::MPVehicleReturnedEvent(const BLWString& list, int32_t index)
    : MPVehicleListChangeEvent(kMPVehicleReturnedEvent, VehicleListOp::kReturned, list, index)
{
}

MPVehicleRemoveDestroyedEvent::MPVehicleRemoveDestroyedEvent(const BLWString& list, int32_t index)
    : MPVehicleListChangeEvent(kMPVehicleRemoveDestroyedEvent, VehicleListOp::kRemoveDestroyed, list, index)
{
}

MPVehicleBoughtEvent::MPVehicleBoughtEvent(const BLWString& list, int32_t index)
    : MPVehicleListChangeEvent(kMPVehicleBoughtEvent, VehicleListOp::kBought, list, index)
{
}

MPVehicleSoldEvent::MPVehicleSoldEvent(const BLWString& list, int32_t index)
    : MPVehicleListChangeEvent(kMPVehicleSoldEvent, VehicleListOp::kSold, list, index)
{
}
