#pragma once
// The lobby's events: a row of the player list, the server's name and a
// client's ready flag. Payloads, in wire order:
// - MPLobbyAnnouncementEvent: int32 row; the row (bool in use; only when
//   in use: wide name, bool ready)
// - MPLobbyServerNameEvent: wide server name
// - MPLobbyReadyStateEvent: bool ready

#include "game/controller/LobbyPlayerRow.h"
#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class MPLobbyAnnouncementEvent : public MPEvent
{
public:
    MPLobbyAnnouncementEvent(int32_t row = -1, const LobbyPlayerRow& record = LobbyPlayerRow())
        : MPEvent(kMPLobbyAnnouncementEvent), mRow(row), mRecord(record)
    {
    }
    const char* GetName() const override { return "MPLobbyAnnouncementEvent"; }
    // The lobby's row takes the record; the player's record is reset and,
    // for a name, connected with it.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetRow() const { return mRow; }
    const LobbyPlayerRow& GetRecord() const { return mRecord; }

private:
    int32_t mRow;
    LobbyPlayerRow mRecord;
};

class MPLobbyServerNameEvent : public MPEvent
{
public:
    explicit MPLobbyServerNameEvent(const BLWString& name = BLWString())
        : MPEvent(kMPLobbyServerNameEvent), mServerName(name)
    {
    }
    const char* GetName() const override { return "MPLobbyServerNameEvent"; }
    // The controller's server name; a client's lobby learns it is admitted.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const BLWString& GetServerName() const { return mServerName; }

private:
    BLWString mServerName;
};

class MPLobbyReadyStateEvent : public MPClientEvent
{
public:
    explicit MPLobbyReadyStateEvent(bool ready = false)
        : MPClientEvent(kMPLobbyReadyStateEvent), mReady(ready)
    {
    }
    const char* GetName() const override { return "MPLobbyReadyStateEvent"; }
    // The sender's row takes the flag when it is in use.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    bool IsReady() const { return mReady; }

private:
    bool mReady;
};
