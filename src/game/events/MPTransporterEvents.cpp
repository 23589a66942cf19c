/*
 * Turns the transporters' load and unload steps into events on the server and replays them on the
 * clients. The installed hook picks one of eight event classes from the truck's function type and
 * the step. Those classes only fix the wire id, function type and direction; two shared bases do
 * the reading, writing and executing. On arrival the truck is looked up again by its id and must
 * have the function type that the event class stands for.
 */
#include "game/events/MPTransporterEvents.h"

#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFBoatTransporter.h"
#include "game/vehicles/EVFLowLoader.h"
#include "game/vehicles/EVFTransporter.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

// The truck's transporter when the truck exists and has the function.
EVFTransporter* FindTransporter(int32_t truckId, int32_t functionType)
{
    // Null covers a missing scene, a missing truck, another function type and equipment of another
    // class, so callers need just one test.
    EScene* scene = EScene::GetInstance();
    EVehicle* truck = scene != nullptr ? scene->GetVehicle(truckId) : nullptr;
    if (truck == nullptr || truck->GetFunctionType() != functionType)
        return nullptr;
    return dynamic_cast<EVFTransporter*>(truck->GetEquipment());
}

// Each type other than the boat transporter's is treated as a low loader here, so the caller has
// to rule out other types first. The new event belongs to the caller.
MPEvent* MakeTransferEvent(int32_t functionType, TransferEvent event, int32_t truckId, int32_t objectId)
{
    const bool boat = functionType == EVFBoatTransporter::kFunctionType;
    switch (event)
    {
    case TransferEvent::StartLoad:
        // The two event classes do not convert to each other, so one side is cast to the base to
        // give the conditional a common type.
        return boat ? static_cast<MPEvent*>(new MPStartTFMBUploadEvent(truckId, objectId))
                    : new MPStartTRLUploadEvent(truckId, objectId);
    case TransferEvent::StartUnload:
        return boat ? static_cast<MPEvent*>(new MPStartTFMBUnloadEvent(truckId, objectId))
                    : new MPStartTRLUnloadEvent(truckId, objectId);
    case TransferEvent::AbortLoad:
        // An abort names only the truck; the object id is dropped.
        return boat ? static_cast<MPEvent*>(new MPAbortTFMBUploadEvent(truckId))
                    : new MPAbortTRLUploadEvent(truckId);
    case TransferEvent::AbortUnload:
        return boat ? static_cast<MPEvent*>(new MPAbortTFMBUnloadEvent(truckId))
                    : new MPAbortTRLUnloadEvent(truckId);
    }
    // Reached only by a value outside the four steps.
    return nullptr;
}

} // namespace

// Wire id, function type and direction come from the derived class. The last two are never
// written: the receiver gets them by building the class that belongs to the wire id.
MPTransferStartEvent::MPTransferStartEvent(int32_t wireId, int32_t functionType, bool load, int32_t truckId,
                                           int32_t objectId)
    : MPEvent(wireId), mTruckId(truckId), mObjectId(objectId), mFunctionType(functionType), mLoad(load)
{
}

void MPTransferStartEvent::Execute()
{
    EVFTransporter* transporter = FindTransporter(mTruckId, mFunctionType);
    EScene* scene = EScene::GetInstance();
    EVehicle* object = scene != nullptr ? scene->GetVehicle(mObjectId) : nullptr;
    // A start needs both vehicles, unlike an abort, which manages with the truck.
    if (transporter == nullptr || object == nullptr)
        return;
    if (mLoad)
        transporter->StartLoad(object);
    else
        transporter->StartUnload(object);
}

bool MPTransferStartEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mTruckId) > 0 && archive->WriteInt(mObjectId) > 0;
}

bool MPTransferStartEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mTruckId) > 0 && archive->ReadInt(&mObjectId) > 0;
}

// Holds no object id, so the payload is one int32 where a start has two.
MPTransferAbortEvent::MPTransferAbortEvent(int32_t wireId, int32_t functionType, bool load, int32_t truckId)
    : MPEvent(wireId), mTruckId(truckId), mFunctionType(functionType), mLoad(load)
{
}

void MPTransferAbortEvent::Execute()
{
    // the vehicle a load hid comes back through the truck's own record of it
    if (EVFTransporter* transporter = FindTransporter(mTruckId, mFunctionType))
        transporter->AbortTransfer(nullptr, mLoad);
}

bool MPTransferAbortEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mTruckId) > 0;
}

bool MPTransferAbortEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mTruckId) > 0;
}

// The default ids of -1 in the declaration allow an event to be built empty and filled by Read;
// the same holds for the seven classes below.
MPStartTFMBUploadEvent::MPStartTFMBUploadEvent(int32_t truckId, int32_t objectId)
    : MPTransferStartEvent(kMPStartTFMBUploadEvent, EVFBoatTransporter::kFunctionType, true, truckId,
                           objectId)
{
}

MPStartTFMBUnloadEvent::MPStartTFMBUnloadEvent(int32_t truckId, int32_t objectId)
    : MPTransferStartEvent(kMPStartTFMBUnloadEvent, EVFBoatTransporter::kFunctionType, false, truckId,
                           objectId)
{
}

MPAbortTFMBUploadEvent::MPAbortTFMBUploadEvent(int32_t truckId)
    : MPTransferAbortEvent(kMPAbortTFMBUploadEvent, EVFBoatTransporter::kFunctionType, true, truckId)
{
}

MPAbortTFMBUnloadEvent::MPAbortTFMBUnloadEvent(int32_t truckId)
    : MPTransferAbortEvent(kMPAbortTFMBUnloadEvent, EVFBoatTransporter::kFunctionType, false, truckId)
{
}

MPStartTRLUploadEvent::MPStartTRLUploadEvent(int32_t truckId, int32_t objectId)
    : MPTransferStartEvent(kMPStartTRLUploadEvent, EVFLowLoader::kFunctionType, true, truckId, objectId)
{
}

MPStartTRLUnloadEvent::MPStartTRLUnloadEvent(int32_t truckId, int32_t objectId)
    : MPTransferStartEvent(kMPStartTRLUnloadEvent, EVFLowLoader::kFunctionType, false, truckId, objectId)
{
}

MPAbortTRLUploadEvent::MPAbortTRLUploadEvent(int32_t truckId)
    : MPTransferAbortEvent(kMPAbortTRLUploadEvent, EVFLowLoader::kFunctionType, true, truckId)
{
}

MPAbortTRLUnloadEvent::MPAbortTRLUnloadEvent(int32_t truckId)
    : MPTransferAbortEvent(kMPAbortTRLUnloadEvent, EVFLowLoader::kFunctionType, false, truckId)
{
}

void InstallTransporterEvents()
{
    // Assigning replaces whatever function the hook held before, so installing twice does not send
    // events twice.
    GetTransporterHooks().queueEvent = [](EVehicle* truck, TransferEvent event, EVehicle* object)
    {
        // The game is looked up at each call, not at installation, so the hook can be installed
        // before a game exists.
        QOR::Game* game = QOR::Game::GetInstance();
        if (game == nullptr || truck == nullptr)
            return;
        const int32_t type = truck->GetFunctionType();
        // Keeps other vehicle types away from MakeTransferEvent, which would take them for low
        // loaders.
        if (type != EVFBoatTransporter::kFunctionType && type != EVFLowLoader::kFunctionType)
            return;
        // A missing object travels as -1. An abort ignores that value; a start sent with it finds
        // no vehicle on the client and does nothing.
        game->QueueEventToClients(
            MakeTransferEvent(type, event, truck->GetId(), object != nullptr ? object->GetId() : -1));
    };
}

void RemoveTransporterEvents()
{
    GetTransporterHooks().queueEvent = nullptr;
}

bool TransporterEventsInstalled()
{
    // Tells whether the hook holds a function at all, not whether it is the one installed above.
    return static_cast<bool>(GetTransporterHooks().queueEvent);
}
