/*
 * Carries multiplayer events through a bit stream in both directions. Outgoing events are written
 * as an id followed by whatever their Write produces, either at once or from the queue within a
 * bit budget. Incoming streams take the opposite path: the id picks a creator from a table built
 * at compile time, the new event reads its own payload, and then it executes. Since nothing on the
 * wire marks where a payload ends, an event's Read has to consume exactly what its Write produced,
 * or the next id is taken from the wrong bits.
 */
#include "game/events/MPEventStream.h"

#include "game/controller/Game.h"
#include "game/events/MPAwardEvents.h"
#include "game/events/MPCameraEvents.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/events/MPChatEvents.h"
#include "game/events/MPCommandEvents.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPControllerEvents.h"
#include "game/events/MPDisconnectionReasonEvent.h"
#include "game/events/MPEffectEvents.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/events/MPGetawayCarEvents.h"
#include "game/events/MPHelicopterEvents.h"
#include "game/events/MPHoseEvents.h"
#include "game/events/MPLadderEvents.h"
#include "game/events/MPLeaveCarEvent.h"
#include "game/events/MPLoadEvents.h"
#include "game/events/MPLobbyEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/events/MPObjectChildEvents.h"
#include "game/events/MPObjectDataEvent.h"
#include "game/events/MPObjectEffectEvents.h"
#include "game/events/MPObjectEvents.h"
#include "game/events/MPOrderEvents.h"
#include "game/events/MPPhysicsEvents.h"
#include "game/events/MPPrototypeEvents.h"
#include "game/events/MPRadarEvents.h"
#include "game/events/MPSceneEvents.h"
#include "game/events/MPSelectionEvents.h"
#include "game/events/MPSessionEvents.h"
#include "game/events/MPSoundEvents.h"
#include "game/events/MPSpotEvents.h"
#include "game/events/MPSpotLightEvents.h"
#include "game/events/MPTransporterEvents.h"
#include "game/events/MPVehicleDamageEvents.h"
#include "game/events/MPVehicleDoorEvents.h"
#include "game/events/MPVehicleListEvents.h"
#include "ge_baselib/EMemoryArchive.h"

#include <array>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace
{

using Creator = MPEvent* (*)();

// One instantiation per event class gives the table functions of a single signature. When memory
// runs out the result is null instead of an exception, and the receive loop then treats the event
// like an unknown id.
template <typename T>
MPEvent* Make()
{
    return new (std::nothrow) T();
}

// The factory's table, by wire id; a gap is an id whose class is not here.
constexpr std::array<Creator, kMPLastEventId + 1> MakeTable()
{
    // The empty braces set each slot to null first, so an id without an assignment yields null
    // from CreateMPEvent instead of an undefined pointer.
    std::array<Creator, kMPLastEventId + 1> table{};
    // The order of these assignments is free because each is indexed by its id, but two classes
    // given the same id would silently leave only the later one. A new class needs its id in the
    // enum and a line here; an id above kMPLastEventId needs that constant raised too, since it
    // sets both the table's size and the range check.
    table[kMPCreateObjectEvent] = &Make<MPCreateObjectEvent>;
    table[kMPCreateActorEvent] = &Make<MPCreateActorEvent>;
    table[kMPRemoveObjectEvent] = &Make<MPRemoveObjectEvent>;
    table[kMPCommandEvent] = &Make<MPCommandEvent>;
    table[kMPSelectionChangedEvent] = &Make<MPSelectionChangedEvent>;
    table[kMPOrderEvent] = &Make<MPOrderEvent>;
    table[kMPAckOrderEvent] = &Make<MPAckOrderEvent>;
    table[kMPPingEvent] = &Make<MPPingEvent>;
    table[kMPAckPingEvent] = &Make<MPAckPingEvent>;
    table[kMPUpdateSceneTimeEvent] = &Make<MPUpdateSceneTimeEvent>;
    table[kMPStartCamShakeEvent] = &Make<MPStartCamShakeEvent>;
    table[kMPEnablePhysicsEvent] = &Make<MPEnablePhysicsEvent>;
    table[kMPDisablePhysicsEvent] = &Make<MPDisablePhysicsEvent>;
    table[kMPApplyForceEvent] = &Make<MPApplyForceEvent>;
    table[kMPApplyBodyForceEvent] = &Make<MPApplyBodyForceEvent>;
    table[kMPStartParticleEffectEvent] = &Make<MPStartParticleEffectEvent>;
    table[kMPStopParticleEffectEvent] = &Make<MPStopParticleEffectEvent>;
    table[kMPPlayDLKBasketAnimEvent] = &Make<MPPlayDLKBasketAnimEvent>;
    table[kMPChangeModelAsfEvent] = &Make<MPChangeModelAsfEvent>;
    table[kMPStartHeliDustEffectEvent] = &Make<MPStartHeliDustEffectEvent>;
    table[kMPPlayAnimOpenDoorEvent] = &Make<MPPlayAnimOpenDoorEvent>;
    table[kMPPlayAnimCloseDoorEvent] = &Make<MPPlayAnimCloseDoorEvent>;
    table[kMPAddRifleToGetawayCarEvent] = &Make<MPAddRifleToGetawayCarEvent>;
    table[kMPPlayRwLightAnimationEvent] = &Make<MPPlayRwLightAnimationEvent>;
    table[kMPSetActivePlayerEvent] = &Make<MPSetActivePlayerEvent>;
    table[kMPChangeSpeedEvent] = &Make<MPChangeSpeedEvent>;
    table[kMPExplodeVehicleEvent] = &Make<MPExplodeVehicleEvent>;
    table[kMPAddFirehoseEvent] = &Make<MPAddFirehoseEvent>;
    table[kMPRemoveFirehoseEvent] = &Make<MPRemoveFirehoseEvent>;
    table[kMPReportCommandPosEvent] = &Make<MPReportCommandPosEvent>;
    table[kMPDisconnectionReasonEvent] = &Make<MPDisconnectionReasonEvent>;
    table[kMPMapLoadedEvent] = &Make<MPMapLoadedEvent>;
    table[kMPChangePrototypeEvent] = &Make<MPChangePrototypeEvent>;
    table[kMPRunParticleEffectEvent] = &Make<MPRunParticleEffectEvent>;
    table[kMPRemoveParticleEffectEvent] = &Make<MPRemoveParticleEffectEvent>;
    table[kMPAddBloodspotEvent] = &Make<MPAddBloodspotEvent>;
    table[kMPAttachSoundEvent] = &Make<MPAttachSoundEvent>;
    table[kMPUnattachSoundEvent] = &Make<MPUnattachSoundEvent>;
    table[kMPSyncEvent] = &Make<MPSyncEvent>;
    table[kMPReportAwardReceptionEvent] = &Make<MPReportAwardReceptionEvent>;
    table[kMPNetworkResumedEvent] = &Make<MPNetworkResumedEvent>;
    table[kMPRemoveFromSelectionEvent] = &Make<MPRemoveFromSelectionEvent>;
    table[kMPAddToSelectionHintEvent] = &Make<MPAddToSelectionHintEvent>;
    table[kMPPauseParticleEffectEvent] = &Make<MPPauseParticleEffectEvent>;
    table[kMPResumeParticleEffectEvent] = &Make<MPResumeParticleEffectEvent>;
    table[kMPPlayAnimOpenDoorByNameEvent] = &Make<MPPlayAnimOpenDoorByNameEvent>;
    table[kMPPlayAnimCloseDoorByNameEvent] = &Make<MPPlayAnimCloseDoorByNameEvent>;
    table[kMPChildEnabledEvent] = &Make<MPChildEnabledEvent>;
    // the session's and the match's flow
    table[kMPSetClientIdEvent] = &Make<MPSetClientIdEvent>;
    table[kMPJoinChallengeEvent] = &Make<MPJoinChallengeEvent>;
    table[kMPOnPlayerDisconnectedEvent] = &Make<MPOnPlayerDisconnectedEvent>;
    table[kMPNextActivePlayerEvent] = &Make<MPNextActivePlayerEvent>;
    table[kMPMatchFinishedEvent] = &Make<MPMatchFinishedEvent>;
    table[kMPHelloEvent] = &Make<MPHelloEvent>;
    table[kMPLobbyAnnouncementEvent] = &Make<MPLobbyAnnouncementEvent>;
    table[kMPLobbyServerNameEvent] = &Make<MPLobbyServerNameEvent>;
    table[kMPLobbyReadyStateEvent] = &Make<MPLobbyReadyStateEvent>;
    table[kMPLoadMapEvent] = &Make<MPLoadMapEvent>;
    table[kMPStartMatchEvent] = &Make<MPStartMatchEvent>;
    table[kMPNetworkPausedEvent] = &Make<MPNetworkPausedEvent>;
    table[kMPDummyEvent] = &Make<MPDummyEvent>;
    table[kMPDummyEvent2] = &Make<MPDummyEvent2>;
    // object data, player requests, vehicle lists, radar, transporters
    table[kMPObjectDataEvent] = &Make<MPObjectDataEvent>;
    table[kMPCameraMovedEvent] = &Make<MPCameraMovedEvent>;
    table[kMPBuyVehicleEvent] = &Make<MPBuyVehicleEvent>;
    table[kMPSellVehicleEvent] = &Make<MPSellVehicleEvent>;
    table[kMPVehicleOrderedEvent] = &Make<MPVehicleOrderedEvent>;
    table[kMPVehicleReturnedEvent] = &Make<MPVehicleReturnedEvent>;
    table[kMPVehicleRemoveDestroyedEvent] = &Make<MPVehicleRemoveDestroyedEvent>;
    table[kMPVehicleBoughtEvent] = &Make<MPVehicleBoughtEvent>;
    table[kMPVehicleSoldEvent] = &Make<MPVehicleSoldEvent>;
    table[kMPLeaveCarEvent] = &Make<MPLeaveCarEvent>;
    table[kMPReportRadarPingEvent] = &Make<MPReportRadarPingEvent>;
    table[kMPAddRadarPingEvent] = &Make<MPAddRadarPingEvent>;
    table[kMPFreezePhysicsEvent] = &Make<MPFreezePhysicsEvent>;
    table[kMPUnfreezePhysicsEvent] = &Make<MPUnfreezePhysicsEvent>;
    table[kMPStartTFMBUploadEvent] = &Make<MPStartTFMBUploadEvent>;
    table[kMPStartTFMBUnloadEvent] = &Make<MPStartTFMBUnloadEvent>;
    table[kMPAbortTFMBUploadEvent] = &Make<MPAbortTFMBUploadEvent>;
    table[kMPAbortTFMBUnloadEvent] = &Make<MPAbortTFMBUnloadEvent>;
    table[kMPStartTRLUploadEvent] = &Make<MPStartTRLUploadEvent>;
    table[kMPStartTRLUnloadEvent] = &Make<MPStartTRLUnloadEvent>;
    table[kMPAbortTRLUploadEvent] = &Make<MPAbortTRLUploadEvent>;
    table[kMPAbortTRLUnloadEvent] = &Make<MPAbortTRLUnloadEvent>;
    // the chat lines
    table[kMPReportChatEvent] = &Make<MPReportChatEvent>;
    table[kMPChatEvent] = &Make<MPChatEvent>;
    // sounds, videos, freeplay, weather, awards and scores
    table[kMPPlaySample2dEvent] = &Make<MPPlaySample2dEvent>;
    table[kMPPlaySample3dEvent] = &Make<MPPlaySample3dEvent>;
    table[kMPPlaySample3dByRefEvent] = &Make<MPPlaySample3dByRefEvent>;
    table[kMPPlaySample3dAndReplaceEvent] = &Make<MPPlaySample3dAndReplaceEvent>;
    table[kMPStopSampleEvent] = &Make<MPStopSampleEvent>;
    table[kMPPlaySupervisorVideo] = &Make<MPPlaySupervisorVideo>;
    table[kMPShowFreeplayEvent] = &Make<MPShowFreeplayEvent>;
    table[kMPShowFreeplayEventFailedEvent] = &Make<MPShowFreeplayEventFailedEvent>;
    table[kMPFinishFreeplayEvent] = &Make<MPFinishFreeplayEvent>;
    table[kMPGameMessageEvent] = &Make<MPGameMessageEvent>;
    table[kMPFreeplayMusicLevel] = &Make<MPFreeplayMusicLevel>;
    table[kMPFreeplayMoneyLeft] = &Make<MPFreeplayMoneyLeft>;
    table[kMPFreeplayScore] = &Make<MPFreeplayScore>;
    table[kMPChangeWeatherEvent] = &Make<MPChangeWeatherEvent>;
    table[kMPEnableSpecialWeatherEvent] = &Make<MPEnableSpecialWeatherEvent>;
    table[kMPReportAwardsEvent] = &Make<MPReportAwardsEvent>;
    table[kMPPublishScoreEvent] = &Make<MPPublishScoreEvent>;
    table[kMPScoreNotPublished] = &Make<MPScoreNotPublished>;
    return table;
}

// Built by the compiler, so the table is ready before any start-up code runs and is never written
// afterwards. An assignment beyond its 104 slots stops the build instead of corrupting memory.
constexpr std::array<Creator, kMPLastEventId + 1> kCreators = MakeTable();

// The sender's hello has been accepted: its record carries a name.
bool IsAdmitted(int32_t sender)
{
    // Without a game there are no player records to ask, so the sender counts as not admitted.
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return false;
    const EPlayerInfo* record = game->GetPlayerSlot(sender);
    // A missing record and a record without a name give the same answer.
    return record != nullptr && record->HasName();
}

} // namespace

MPEvent* CreateMPEvent(int32_t wireId)
{
    // The id comes straight from the wire, so the range is checked before it becomes an index: -1
    // cast to size_t would be a huge number far outside the table.
    if (wireId < 0 || wireId > kMPLastEventId)
        return nullptr;
    const Creator create = kCreators[static_cast<size_t>(wireId)];
    return create != nullptr ? create() : nullptr;
}

void WriteMPEventNow(EMemoryArchive* stream, MPEvent* event)
{
    // Ownership is taken before the checks, so the early return deletes the event as well. The
    // caller must not touch the pointer after this call.
    const std::unique_ptr<MPEvent> owned(event);
    if (stream == nullptr || owned == nullptr)
        return;
    // The id has to precede the payload, because the receiver needs it to make the object that can
    // read the rest.
    stream->WriteInt(owned->GetWireId());
    owned->Write(stream);
}

void MPEventQueue::Flush(EMemoryArchive* stream)
{
    // A negative budget means no limit, so this form leaves none of the taken events behind and
    // the result can be ignored.
    Flush(stream, -1);
}

bool MPEventQueue::Flush(EMemoryArchive* stream, int32_t maxBits)
{
    // what an event's Write queues meanwhile waits for the next flush
    std::vector<std::unique_ptr<MPEvent>> events = std::move(mEvents);
    // A moved-from vector is valid but its content is unspecified; clearing it guarantees an empty
    // queue for events added while the loop runs.
    mEvents.clear();
    size_t written = 0;
    for (; written < events.size(); ++written)
    {
        // With no stream the events are still released one by one, so a flush to null discards the
        // queue and reports true.
        if (stream != nullptr)
        {
            // The budget is tested before an event, not after, so an event is never split but the
            // last one may overrun. With maxBits 1000 and a size of 990, a 200-bit event is still
            // written, giving 1190, and the next one waits. The size includes what the stream held
            // before the call, and a budget of 0 writes nothing.
            if (maxBits >= 0 && stream->GetSize() >= maxBits)
                break;
            stream->WriteInt(events[written]->GetWireId());
            events[written]->Write(stream);
        }
        // Released as soon as it is written, so from here on only the entries from `written`
        // upwards still hold events.
        events[written].reset();
    }
    // True means the events taken at the start are gone; those queued during their Write may still
    // be waiting in mEvents.
    if (written == events.size())
        return true;
    // the rest goes first in the next frame
    std::vector<std::unique_ptr<MPEvent>> later = std::move(mEvents);
    mEvents.clear();
    // Unsent events go back ahead of the newer ones to keep the sending order. If A, B and C were
    // taken, A was written and queued D, and the budget then ran out, the queue becomes B, C, D.
    for (size_t i = written; i < events.size(); ++i)
        mEvents.push_back(std::move(events[i]));
    for (std::unique_ptr<MPEvent>& event : later)
        mEvents.push_back(std::move(event));
    return false;
}

MPStreamResult ExecuteMPEventStream(EMemoryArchive* stream, int32_t sender)
{
    if (stream == nullptr)
        return MPStreamResult::kDone;
    // This one flag decides which classes are accepted, whether a sender is set and whether
    // admission is checked.
    const bool fromServer = sender < 0;
    for (;;)
    {
        int32_t wireId = 0;
        if (stream->ReadInt(&wireId) <= 0)
            return MPStreamResult::kDone;
        // The event is owned by this pass of the loop, so each continue and return below deletes
        // it too.
        const std::unique_ptr<MPEvent> event(CreateMPEvent(wireId));
        if (event == nullptr)
            continue;
        // each side sends only its own classes; a stray one means the
        // peer's stream is not what this side can follow
        if (event->HasSender() == fromServer)
            return MPStreamResult::kBroken;
        // The cast relies on the check above: in a client's stream only classes with a sender get
        // this far.
        if (!fromServer)
            static_cast<MPClientEvent*>(event.get())->SetSender(sender);

        // Both marks are cleared for each event, so a mark left by earlier reading is not held
        // against this payload.
        stream->ClearReadFailed();
        stream->ClearReadNonFinite();
        // The returned bool is ignored on purpose: a short payload is no error here, and only the
        // archive's two marks decide what happens next.
        event->Read(stream);
        if (stream->HasReadFailed())
        {
            // Cleared so that the caller does not get the archive back with the mark still set.
            stream->ClearReadFailed();
            return MPStreamResult::kBroken;
        }
        // The payload has been consumed, so the loop can go on with the next id and loses only
        // this event.
        if (stream->HasReadNonFinite())
            continue;
        // Tested after the read, because reading is the only way past a payload of unknown length.
        // The record is asked again for each event, so once a hello has given it a name, later
        // events of the same stream run.
        if (!fromServer && wireId != kMPHelloEvent && !IsAdmitted(sender))
            continue;
        event->Execute();
    }
}
