#pragma once
// The events that carry a multiplayer game from the connect to the match's
// end: the client's number, the admission hello, a player's leave, the turn
// passed on, the map's load and the match's start and end, a client's
// network pause, and the two dummies that keep their wire ids. Payloads, in
// wire order:
// - MPSetClientIdEvent: int32 player
// - MPOnPlayerDisconnectedEvent: narrow text id; int32 player
// - MPNextActivePlayerEvent, MPStartMatchEvent, MPNetworkPausedEvent: none
// - MPMatchFinishedEvent: int32 score; wide reason text id; wide result
//   text id
// - MPHelloEvent: wide name; wide password (as NetJoinPassword.h sends
//   it); wide modification name; 3 x uint32 content values; narrow version
//   major, minor and type; uint32 join version (kMPJoinWireVersion)
// - MPJoinChallengeEvent: 8 x uint32, the challenge's bytes four at a time,
//   low byte first
// - MPLoadMapEvent: int32 freeplay mode; int32 number of players; wide map
//   name
// - MPDummyEvent, MPDummyEvent2: int32 time
// A player index outside 0 to 3 makes the receiver ignore the event.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "net/NetJoinPassword.h"

#include <array>
#include <cstdint>

class MPSetClientIdEvent : public MPEvent
{
public:
    explicit MPSetClientIdEvent(int32_t player = 0) : MPEvent(kMPSetClientIdEvent), mPlayer(player) {}
    const char* GetName() const override { return "MPSetClientIdEvent"; }
    // The local player index becomes the value.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetPlayer() const { return mPlayer; }

private:
    int32_t mPlayer;
};

class MPOnPlayerDisconnectedEvent : public MPEvent
{
public:
    MPOnPlayerDisconnectedEvent(const BLString& textId = BLString(), int32_t player = -1)
        : MPEvent(kMPOnPlayerDisconnectedEvent), mTextId(textId), mPlayer(player)
    {
    }
    const char* GetName() const override { return "MPOnPlayerDisconnectedEvent"; }
    // The system chat line with the player's name, then the record is
    // freed.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const BLString& GetTextId() const { return mTextId; }
    int32_t GetPlayer() const { return mPlayer; }

private:
    BLString mTextId;
    int32_t mPlayer;
};

class MPNextActivePlayerEvent : public MPClientEvent
{
public:
    MPNextActivePlayerEvent() : MPClientEvent(kMPNextActivePlayerEvent) {}
    const char* GetName() const override { return "MPNextActivePlayerEvent"; }
    // On a host with a server, and only from the player who holds the
    // turn: the turn passes to the next player.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
};

class MPMatchFinishedEvent : public MPEvent
{
public:
    MPMatchFinishedEvent(int32_t score = -1, const BLWString& reason = BLWString(),
                         const BLWString& result = BLWString())
        : MPEvent(kMPMatchFinishedEvent), mScore(score), mReason(reason), mResult(result)
    {
    }
    const char* GetName() const override { return "MPMatchFinishedEvent"; }
    // The freeplay's score, then its finish with the two text ids.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetScore() const { return mScore; }
    const BLWString& GetReason() const { return mReason; }
    const BLWString& GetResult() const { return mResult; }

private:
    int32_t mScore;
    BLWString mReason;
    BLWString mResult;
};

class MPHelloEvent : public MPClientEvent
{
public:
    MPHelloEvent() : MPClientEvent(kMPHelloEvent) {}
    const char* GetName() const override { return "MPHelloEvent"; }
    // The controller's local name, typed password (digested), k7_mod, its
    // three content values and the version settings.
    void FillFromGame();
    // The host's admission (AdmitPlayer, GameNetwork.h).
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mPlayerName;
    // what travels: the password's digest, or empty
    BLWString mPassword;
    BLWString mModName;
    std::array<uint32_t, 3> mContent{};
    BLString mVersionMajor;
    BLString mVersionMinor;
    BLString mVersionType;
    // 0 when the hello ends before it
    uint32_t mJoinVersion = 0;
};

// The host's first word to a new connection; the client answers with its
// hello.
class MPJoinChallengeEvent : public MPEvent
{
public:
    explicit MPJoinChallengeEvent(const JoinChallenge& challenge = JoinChallenge{})
        : MPEvent(kMPJoinChallengeEvent), mChallenge(challenge)
    {
    }
    const char* GetName() const override { return "MPJoinChallengeEvent"; }
    // On a client: the challenge is kept and the hello goes out.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const JoinChallenge& GetChallenge() const { return mChallenge; }

private:
    JoinChallenge mChallenge;
};

class MPLoadMapEvent : public MPEvent
{
public:
    MPLoadMapEvent(int32_t mode = -1, int32_t players = 0, const BLWString& map = BLWString())
        : MPEvent(kMPLoadMapEvent), mMode(mode), mPlayers(players), mMapName(map)
    {
    }
    const char* GetName() const override { return "MPLoadMapEvent"; }
    // The client's load: lobby closed, type 4, the freeplay map started and
    // its load reported.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetMode() const { return mMode; }
    int32_t GetPlayers() const { return mPlayers; }
    const BLWString& GetMapName() const { return mMapName; }

private:
    int32_t mMode;
    int32_t mPlayers;
    BLWString mMapName;
};

class MPStartMatchEvent : public MPEvent
{
public:
    MPStartMatchEvent() : MPEvent(kMPStartMatchEvent) {}
    const char* GetName() const override { return "MPStartMatchEvent"; }
    // Game::StartClientMatch.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
};

class MPNetworkPausedEvent : public MPClientEvent
{
public:
    MPNetworkPausedEvent() : MPClientEvent(kMPNetworkPausedEvent) {}
    const char* GetName() const override { return "MPNetworkPausedEvent"; }
    // The sender's slot is exempt from the time-out.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
};

class MPDummyEvent : public MPEvent
{
public:
    explicit MPDummyEvent(int32_t time = 0) : MPEvent(kMPDummyEvent), mTime(time) {}
    const char* GetName() const override { return "MPDummyEvent"; }
    // A log line with the time and the controller's.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetTime() const { return mTime; }

private:
    int32_t mTime;
};

// The same as a client's class.
class MPDummyEvent2 : public MPClientEvent
{
public:
    explicit MPDummyEvent2(int32_t time = 0) : MPClientEvent(kMPDummyEvent2), mTime(time) {}
    const char* GetName() const override { return "MPDummyEvent2"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetTime() const { return mTime; }

private:
    int32_t mTime;
};
