/*
 * Keeps a session's players in step: server ticks, round-trip times, the active player and the end
 * of a network pause. A ping carries its sender's clock and the known round trips; the receiver
 * stores the round trips and returns the stamp, and the acknowledgement subtracts it from the
 * clock on the machine where it executes. The stamp is only compared with the clock it came from,
 * so the machines' clocks need not agree.
 */
#include "game/events/MPSessionEvents.h"

#include "game/controller/Game.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/GameClock.h"

#include <cmath>
#include <cstring>

namespace
{

bool WriteTimeStamp(EMemoryArchive* archive, double time)
{
    // The bits of the double travel as two 32-bit halves, low half first, so the value arrives
    // exactly. For 1.0 the bits are 0x3FF0000000000000, which sends 0 and then 0x3FF00000.
    uint64_t bits = 0;
    std::memcpy(&bits, &time, sizeof bits);
    return archive->WriteCount(static_cast<uint32_t>(bits)) > 0 &&
           archive->WriteCount(static_cast<uint32_t>(bits >> 32)) > 0;
}

// Both halves or nothing: a cut stamp leaves the time as it was.
bool ReadTimeStamp(EMemoryArchive* archive, double* time)
{
    uint32_t low = 0;
    uint32_t high = 0;
    if (archive->ReadCount(&low) <= 0 || archive->ReadCount(&high) <= 0)
        return false;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    const uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
    std::memcpy(time, &bits, sizeof bits);
    if (!std::isfinite(*time))
        archive->NoteNonFinite();
    return true;
}

// Rounds halves up and clamps to what 16 bits hold: 41.5 gives 42, -3 gives 0 and 70000 gives
// 65535.
uint16_t WholeMilliseconds(float ms)
{
    const double rounded = std::floor(static_cast<double>(ms) + 0.5);
    // Written as a negation so that NaN, which fails every comparison, also gives 0 and never
    // reaches the cast.
    if (!(rounded > 0.0))
        return 0;
    return rounded >= 65535.0 ? 65535 : static_cast<uint16_t>(rounded);
}

} // namespace

// ---------------------------------------------------------------- sync

void MPSyncEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    game->OnServerTick(mTick);
}

bool MPSyncEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mTick) > 0;
}

bool MPSyncEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mTick) > 0;
}

// ---------------------------------------------------------------- ping

void MPPingEvent::Stamp()
{
    // The round trip counts from this call, not from the making of the event.
    mSendTime = GameClock::Instance()->GetTime();
    const QOR::Game* game = QOR::Game::GetInstance();
    for (int32_t player = 0; player < 4; ++player)
        mRoundTrips[player] = game != nullptr ? WholeMilliseconds(game->GetPlayerPing(player)) : 0;
}

void MPPingEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    for (int32_t player = 0; player < 4; ++player)
        game->SetPlayerPing(static_cast<float>(mRoundTrips[player]), player);
    game->QueueEventToServer(new MPAckPingEvent(mSendTime));
}

bool MPPingEvent::Write(EMemoryArchive* archive)
{
    bool ok = WriteTimeStamp(archive, mSendTime);
    // The write stands to the left of "&& ok", so all four values are attempted even after one has
    // failed.
    for (uint16_t roundTrip : mRoundTrips)
        ok = archive->WriteUShort(roundTrip) > 0 && ok;
    return ok;
}

bool MPPingEvent::Read(EMemoryArchive* archive)
{
    if (!ReadTimeStamp(archive, &mSendTime))
        return false;
    for (uint16_t& roundTrip : mRoundTrips)
        if (archive->ReadUShort(&roundTrip) <= 0)
            return false;
    return true;
}

void MPAckPingEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    // a stamp from the future is no round trip
    const double now = GameClock::Instance()->GetTime();
    if (mSendTime > now)
        return;
    // The clock runs in seconds and pings are in milliseconds: sent at 12.000 and back at 12.045
    // gives 45.
    const double roundTrip = (now - mSendTime) * 1000.0;
    game->SetPlayerPing(static_cast<float>(roundTrip), GetSender());
}

bool MPAckPingEvent::Write(EMemoryArchive* archive)
{
    return WriteTimeStamp(archive, mSendTime);
}

bool MPAckPingEvent::Read(EMemoryArchive* archive)
{
    return ReadTimeStamp(archive, &mSendTime);
}

// ---------------------------------------------------------------- turn

void MPSetActivePlayerEvent::Execute()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetActivePlayer(mPlayer);
}

bool MPSetActivePlayerEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mPlayer) > 0;
}

bool MPSetActivePlayerEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mPlayer) > 0;
}

// ---------------------------------------------------------------- network pause

void MPNetworkResumedEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // The sender picks the slot, so a player can end only its own pause; without a game or a slot
    // nothing happens.
    if (EPlayerInfo* slot = game != nullptr ? game->GetPlayerSlot(GetSender()) : nullptr)
        slot->ClearNetworkPaused();
}

bool MPNetworkResumedEvent::Write(EMemoryArchive* archive)
{
    (void)archive;
    // There is no payload: the event and its sender say everything, and Read likewise takes
    // nothing from the archive.
    return true;
}

bool MPNetworkResumedEvent::Read(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}
