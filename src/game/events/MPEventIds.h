#pragma once
// The wire ids of the multiplayer events, one line per event class. An id is
// the first value of every event in the stream; the receive loop makes the
// class from it.

#include <cstdint>

enum MPEventId : int32_t
{
    kMPCreateObjectEvent = 2,     // server: an object made from a prototype
    kMPCreateActorEvent = 3,      // server: an actor made by type
    kMPRemoveObjectEvent = 4,     // server: an actor left the scene
    kMPCommandEvent = 8,          // client: a player command for one selected unit
    kMPSelectionChangedEvent = 9, // client: the player's selection, by identifiers
    kMPOrderEvent = 10,           // client: a vehicle order
    kMPAckOrderEvent = 11,        // server: an order was executed (vehicle type)

    kMPPingEvent = 13,             // server: send time and the four players' pings
    kMPAckPingEvent = 14,          // client: the ping's send time back
    kMPSetActivePlayerEvent = 51,  // server: the player who holds the turn
    kMPReportCommandPosEvent = 58, // client: where the player's aiming unit points
    kMPSyncEvent = 84,             // server: the server's tick count
    kMPNetworkResumedEvent = 90,   // client: the player's network pause ended
    kMPMapLoadedEvent = 72,        // client: the player has loaded the map

    kMPAddFirehoseEvent = 56,    // server: a hose joins a person to a source
    kMPRemoveFirehoseEvent = 57, // server: a hose was taken away

    // the game controller's own
    kMPChangeSpeedEvent = 53,          // server: the game speed changed
    kMPRemoveParticleEffectEvent = 80, // server: a mirrored particle effect ended
    kMPRunParticleEffectEvent = 79,    // server: an action started or moved a free-standing effect

    // server: a blood spot was laid
    kMPAddBloodspotEvent = 81,
    // server: the scene's time of day
    kMPUpdateSceneTimeEvent = 22,
    // server: the camera shakes (the mission's cutscene controller)
    kMPStartCamShakeEvent = 23,
    // server: a player of the session received an award
    kMPReportAwardReceptionEvent = 86,
    // server: a child model of an object was switched on or off
    kMPChildEnabledEvent = 100,
    // server: an object left the player's selection
    kMPRemoveFromSelectionEvent = 94,
    // server: an object joins the player's selection when it holds the hint
    kMPAddToSelectionHintEvent = 95,
    // server: physics switched on for an object (its transform first)
    kMPEnablePhysicsEvent = 28,
    // server: physics switched off for an object (its transform after)
    kMPDisablePhysicsEvent = 29,
    // server: a force on every body of an object
    kMPApplyForceEvent = 32,
    // server: a force on one body of an object at a point
    kMPApplyBodyForceEvent = 33,
    // server: the particle effect of a particle-effect object started
    kMPStartParticleEffectEvent = 34,
    // server: the particle effect of a particle-effect object stopped
    kMPStopParticleEffectEvent = 35,
    // server: the particle effect of a particle-effect object paused
    kMPPauseParticleEffectEvent = 96,
    // server: the particle effect of a particle-effect object resumed
    kMPResumeParticleEffectEvent = 97,
    // server: a networked sound follows an object
    kMPAttachSoundEvent = 82,
    // server: a networked sound no longer follows an object
    kMPUnattachSoundEvent = 83,
    // server: an object takes another prototype
    kMPChangePrototypeEvent = 74,
    // server: a spotlight truck raises or lowers its light mast
    kMPPlayRwLightAnimationEvent = 50,
    // server: a vehicle opens the doors of a door type
    kMPPlayAnimOpenDoorEvent = 47,
    // server: a vehicle closes the doors of a door type
    kMPPlayAnimCloseDoorEvent = 48,
    // server: a vehicle opens a door chosen by name
    kMPPlayAnimOpenDoorByNameEvent = 98,
    // server: a vehicle closes a door chosen by name
    kMPPlayAnimCloseDoorByNameEvent = 99,
    // server: a vehicle exploded
    kMPExplodeVehicleEvent = 55,
    // server: a helicopter raises its rotor dust
    kMPStartHeliDustEffectEvent = 46,
    // server: a getaway car took out its rifle
    kMPAddRifleToGetawayCarEvent = 49,
    // server: a recovery truck took its loaded or unloaded model
    kMPChangeModelAsfEvent = 45,
    // server: a turntable ladder's basket moves down or up
    kMPPlayDLKBasketAnimEvent = 36,

    // ---- the rest of the table: these ids are known on the wire; a class
    // joins the factory as it is written, and until then its id creates
    // nothing
    kMPSetClientIdEvent = 0,             // server: the client's player number
    kMPObjectDataEvent = 1,              // server: the replicated object states
    kMPShowFreeplayEvent = 5,            // server: a freeplay incident is shown
    kMPShowFreeplayEventFailedEvent = 6, // server: a freeplay incident failed
    kMPFinishFreeplayEvent = 7,          // server: a freeplay incident ended
    kMPCameraMovedEvent = 12,            // client: the player's camera moved
    kMPGameMessageEvent = 15,            // server: a message for the players
    kMPPlaySample2dEvent = 16,           // server: a sound without a place
    kMPPlaySample3dEvent = 17,           // server: a sound at a place
    kMPPlaySample3dByRefEvent = 18,      // server: a sound at an object
    kMPPlaySample3dAndReplaceEvent = 19, // server: a sound replacing another
    kMPStopSampleEvent = 20,             // server: a sound stops
    kMPPlaySupervisorVideo = 21,         // server: a supervisor video
    kMPFreeplayMusicLevel = 24,          // server: the freeplay music level
    kMPFreeplayMoneyLeft = 25,           // server: the freeplay money
    kMPFreeplayScore = 26,               // server: the freeplay score
    kMPOnPlayerDisconnectedEvent = 27,   // server: a player left
    kMPFreezePhysicsEvent = 30,          // nobody sends it
    kMPUnfreezePhysicsEvent = 31,        // nobody sends it
    kMPStartTFMBUploadEvent = 37,        // server: transporter equipment
    kMPStartTFMBUnloadEvent = 38,
    kMPAbortTFMBUploadEvent = 39,
    kMPAbortTFMBUnloadEvent = 40,
    kMPStartTRLUploadEvent = 41,
    kMPStartTRLUnloadEvent = 42,
    kMPAbortTRLUploadEvent = 43,
    kMPAbortTRLUnloadEvent = 44,
    kMPNextActivePlayerEvent = 52,       // client: the turn passes on
    kMPMatchFinishedEvent = 54,          // server: the match is over
    kMPBuyVehicleEvent = 59,             // client: buy a vehicle
    kMPSellVehicleEvent = 60,            // client: sell a vehicle
    kMPVehicleOrderedEvent = 61,         // server: a vehicle was ordered
    kMPVehicleReturnedEvent = 62,        // server: a vehicle came back
    kMPVehicleRemoveDestroyedEvent = 63, // server: a destroyed vehicle left
    kMPVehicleBoughtEvent = 64,          // server: a vehicle was bought
    kMPVehicleSoldEvent = 65,            // server: a vehicle was sold
    kMPHelloEvent = 66,                  // client: name, password, mod, version
    kMPDisconnectionReasonEvent = 67,    // server: why the client is dropped
    kMPLobbyAnnouncementEvent = 68,      // server: the lobby's players
    kMPLobbyServerNameEvent = 69,        // server: the lobby's server name
    kMPLobbyReadyStateEvent = 70,        // client: the player is ready
    kMPLoadMapEvent = 71,                // server: load the map
    kMPStartMatchEvent = 73,             // server: the match starts
    kMPReportChatEvent = 75,             // client: a chat line
    kMPChatEvent = 76,                   // server: a chat line for everyone
    kMPChangeWeatherEvent = 77,          // server: the weather changed
    kMPEnableSpecialWeatherEvent = 78,   // server: special weather
    kMPReportAwardsEvent = 85,           // server: the players' stars
    kMPPublishScoreEvent = 87,           // server: the score was published
    kMPScoreNotPublished = 88,           // server: the score was not published
    kMPNetworkPausedEvent = 89,          // client: the player's network paused
    kMPLeaveCarEvent = 91,               // client: leave a vehicle
    kMPReportRadarPingEvent = 92,        // client: a radar ping
    kMPAddRadarPingEvent = 93,           // server: a radar ping for everyone
    kMPDummyEvent = 101,                 // nobody sends it
    kMPDummyEvent2 = 102,                // nobody sends it (a client class)
    kMPJoinChallengeEvent = 103,         // server: what the hello must answer

    // the ids that create an event: 0 to kMPLastEventId
    kMPLastEventId = 103,
};

// The join handshake's version, the hello's last value. 0 (a hello without
// it): the password's digest over nothing, the hello sent at the connect;
// 2: the host's challenge first, the hello's digest over it.
constexpr uint32_t kMPJoinWireVersion = 2;
