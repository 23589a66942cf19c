// Multiplayer events as a client receives them: a memory archive holding
// events one after another, each its wire id (an int) and the payload the
// event reads itself. The target makes the event class from the id as the
// receive loop does and stops at an unknown id, a failed read or the end of
// the message. Each input is a session of its own: the string table starts
// empty.

#include "FuzzSupport.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPGetawayCarEvents.h"
#include "game/events/MPHelicopterEvents.h"
#include "game/events/MPHoseEvents.h"
#include "game/events/MPLadderEvents.h"
#include "game/events/MPObjectEffectEvents.h"
#include "game/events/MPObjectEvents.h"
#include "game/events/MPOrderEvents.h"
#include "game/events/MPPrototypeEvents.h"
#include "game/events/MPSceneEvents.h"
#include "game/events/MPSessionEvents.h"
#include "game/events/MPSpotEvents.h"
#include "game/events/MPVehicleDamageEvents.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

#include <memory>

namespace
{

constexpr int kMaxEvents = 64;

std::unique_ptr<MPEvent> MakeEvent(int32_t wireId)
{
    switch (wireId)
    {
    case kMPCreateObjectEvent:
        return std::make_unique<MPCreateObjectEvent>();
    case kMPCreateActorEvent:
        return std::make_unique<MPCreateActorEvent>();
    case kMPRemoveObjectEvent:
        return std::make_unique<MPRemoveObjectEvent>();
    case kMPOrderEvent:
        return std::make_unique<MPOrderEvent>();
    case kMPAckOrderEvent:
        return std::make_unique<MPAckOrderEvent>();
    case kMPPingEvent:
        return std::make_unique<MPPingEvent>();
    case kMPAckPingEvent:
        return std::make_unique<MPAckPingEvent>();
    case kMPSetActivePlayerEvent:
        return std::make_unique<MPSetActivePlayerEvent>();
    case kMPReportCommandPosEvent:
        return std::make_unique<MPReportCommandPosEvent>();
    case kMPSyncEvent:
        return std::make_unique<MPSyncEvent>();
    case kMPNetworkResumedEvent:
        return std::make_unique<MPNetworkResumedEvent>();
    case kMPAddFirehoseEvent:
        return std::make_unique<MPAddFirehoseEvent>();
    case kMPRemoveFirehoseEvent:
        return std::make_unique<MPRemoveFirehoseEvent>();
    case kMPAddBloodspotEvent:
        return std::make_unique<MPAddBloodspotEvent>();
    case kMPUpdateSceneTimeEvent:
        return std::make_unique<MPUpdateSceneTimeEvent>();
    case kMPChangePrototypeEvent:
        return std::make_unique<MPChangePrototypeEvent>();
    case kMPAttachSoundEvent:
        return std::make_unique<MPAttachSoundEvent>();
    case kMPUnattachSoundEvent:
        return std::make_unique<MPUnattachSoundEvent>();
    case kMPExplodeVehicleEvent:
        return std::make_unique<MPExplodeVehicleEvent>();
    case kMPStartHeliDustEffectEvent:
        return std::make_unique<MPStartHeliDustEffectEvent>();
    case kMPAddRifleToGetawayCarEvent:
        return std::make_unique<MPAddRifleToGetawayCarEvent>();
    case kMPPlayDLKBasketAnimEvent:
        return std::make_unique<MPPlayDLKBasketAnimEvent>();
    case kMPChangeModelAsfEvent:
        return std::make_unique<MPChangeModelAsfEvent>();
    default:
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EArchiveStringTable::Create()->Clear();
    const auto archive = vxfuzz::ReceivedArchive(data, size);
    for (int i = 0; i < kMaxEvents && vxfuzz::HasBitsLeft(*archive); ++i)
    {
        int32_t wireId = 0;
        if (archive->ReadInt(&wireId) <= 0)
            break;
        const std::unique_ptr<MPEvent> event = MakeEvent(wireId);
        if (event == nullptr || !event->Read(archive.get()))
            break;
        event->GetName();
    }
    return 0;
}
