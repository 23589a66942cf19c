/*
 * Numbers every game sound and passes it to the sample channels, and on a serving machine also to
 * the clients. The public calls differ in which handle they take and whether they check the game
 * and the volume, then meet in the same few helpers. A networked call checks first, takes an even
 * handle, plays locally and sends the event last, under the handle the local play answered. The
 * counter is the only state kept here; what is playing is known to the channels alone.
 */
#include "game/sound/EGameSound.h"

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "game/controller/Game.h"
#include "game/events/MPSoundEvents.h"

namespace
{

QOR::Game* GameNow()
{
    return QOR::Game::GetInstance();
}

// The sample channels when they run; null while no audio layer plays.
AHelper* Channels()
{
    AHelper* channels = AHelper::GetInstance();
    return channels != nullptr && channels->GetChannelCount() > 0 ? channels : nullptr;
}

// A category muted at 0 or below; without sample channels nothing is muted.
bool IsMuted(int32_t category)
{
    const AHelper* channels = AHelper::GetInstance();
    return channels != nullptr && channels->GetCategoryVolume(category) <= 0.0f;
}

// The event goes to the clients when this machine serves, else nowhere.
void Mirror(MPEvent* event)
{
    QOR::Game* game = GameNow();
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(event);
    else
        delete event;
}

// Asked before an event is built, so a machine that serves nobody allocates none.
bool Serving()
{
    const QOR::Game* game = GameNow();
    return game != nullptr && game->IsServing();
}

int32_t Play2D(const BLWString& url, bool loop, int32_t handle)
{
    // Runs before the channels are looked at, so the play is noted under the same handle even when
    // no channel runs.
    if (AManager* audio = AManager::GetInstance())
        audio->PlaySample2D(url, loop, handle);
    AHelper* channels = Channels();
    // Answering the handle counts as success, so a host without running channels still sends its
    // plays to the clients.
    return channels != nullptr ? channels->PlaySample2D(url, loop, handle) : handle;
}

int32_t Play3D(const BLWString& url, float x, float y, float z, bool loop, int32_t handle)
{
    AHelper* channels = Channels();
    return channels != nullptr ? channels->PlaySample3D(url, x, y, z, loop, handle) : handle;
}

int32_t Play3DThen(const BLWString& url, const BLWString& followUrl, float x, float y, float z,
                   int32_t handle)
{
    AHelper* channels = Channels();
    return channels != nullptr ? channels->PlaySample3DThenLoop(url, followUrl, x, y, z, handle) : handle;
}

bool Replay3D(int32_t handle, float x, float y, float z, bool loop)
{
    AHelper* channels = Channels();
    // Unlike a play, this fails without channels, as there is no sample to start again.
    return channels != nullptr && channels->ReplaySample3D(handle, x, y, z, loop);
}

} // namespace

EGameSound::EGameSound()
{
    Reset();
}

// Starting at 1 keeps every handle at 2 or above, so an answer of 0 or below can stand for a
// failed play.
void EGameSound::Reset()
{
    mCounter = 1;
    if (AHelper* channels = AHelper::GetInstance())
        channels->ResetHandleCounter();
}

int32_t EGameSound::NextNetworkHandle()
{
    // From a fresh counter this gives 2; a local handle taken next gives 2 * 2 + 1 = 5.
    return 2 * mCounter++;
}

int32_t EGameSound::NextLocalHandle()
{
    return 2 * mCounter++ + 1;
}

// ---- Networked calls ----

int32_t EGameSound::PlaySample2D(const BLWString& url, bool loop)
{
    // Checked before the handle is taken, so a refused call leaves no gap in the numbering. A play
    // that fails later has used its handle up.
    if (GameNow() == nullptr || IsMuted(AHelper::kCategory2D))
        return 0;
    const int32_t played = Play2D(url, loop, NextNetworkHandle());
    if (played <= 0)
        return played;
    if (Serving())
        Mirror(new MPPlaySample2dEvent(url, loop, played));
    return played;
}

int32_t EGameSound::PlaySample3D(const BLWString& url, float x, float y, float z, bool loop)
{
    if (GameNow() == nullptr || IsMuted(AHelper::kCategory3D))
        return 0;
    const int32_t played = Play3D(url, x, y, z, loop, NextNetworkHandle());
    if (played <= 0)
        return played;
    if (Serving())
        Mirror(new MPPlaySample3dEvent(url, kit::Vector(x, y, z, 1.0f), loop, played));
    return played;
}

// Plays once without looping; the point's w is not used.
int32_t EGameSound::PlaySample3DAt(const BLWString& url, const kit::Vector& point)
{
    return PlaySample3D(url, point.x, point.y, point.z, false);
}

bool EGameSound::ReplaySample3D(int32_t handle, float x, float y, float z, bool loop)
{
    if (GameNow() == nullptr || IsMuted(AHelper::kCategory3D))
        return false;
    if (!Replay3D(handle, x, y, z, loop))
        return false;
    // Clients know a sample by the host's even handle only: a replay of 6 is sent on, one of 5
    // stays here.
    if (Serving() && IsNetworkHandle(handle))
        Mirror(new MPPlaySample3dByRefEvent(handle, kit::Vector(x, y, z, 1.0f), loop));
    return true;
}

bool EGameSound::ReplaySample3DAt(int32_t handle, const kit::Vector& point, bool loop)
{
    return ReplaySample3D(handle, point.x, point.y, point.z, loop);
}

int32_t EGameSound::PlaySample3DAndReplace(const BLWString& url, const BLWString& followUrl, float x, float y,
                                           float z)
{
    if (GameNow() == nullptr)
        return 0;
    // With no volume check before it, a muted host still takes a handle here and sends the event
    // if the channels answer a positive one.
    const int32_t played = Play3DThen(url, followUrl, x, y, z, NextNetworkHandle());
    if (played <= 0)
        return played;
    if (Serving())
        Mirror(new MPPlaySample3dAndReplaceEvent(url, followUrl, kit::Vector(x, y, z, 1.0f), played));
    return played;
}

void EGameSound::StopSample(int32_t handle)
{
    // The result of the local stop is not asked for: the clients are told even if the sample has
    // already ended here.
    StopSampleLocal(handle);
    if (Serving() && IsNetworkHandle(handle))
        Mirror(new MPStopSampleEvent(handle));
}

bool EGameSound::SetSamplePosition(int32_t handle, const kit::Vector& position, bool immediate)
{
    if (GameNow() == nullptr)
        return false;
    if (AHelper* channels = AHelper::GetInstance())
        channels->SetSamplePosition(handle, position.x, position.y, position.z, immediate);
    // True says only that a game controller exists, not that a sample was moved. The move is not
    // sent to clients.
    return true;
}

// ---- Local calls ----

int32_t EGameSound::PlaySample2DLocal(const BLWString& url, bool loop)
{
    return Play2D(url, loop, NextLocalHandle());
}

int32_t EGameSound::PlaySample2DChain(const BLWString& url, const BLWString& follow1,
                                      const BLWString& follow2, const BLWString& follow3)
{
    // Taken once up front, so the log and the channels share one handle; only the first url is
    // logged, not the follow-ups.
    const int32_t handle = NextLocalHandle();
    if (AManager* audio = AManager::GetInstance())
        audio->PlaySample2D(url, false, handle);
    AHelper* channels = Channels();
    return channels != nullptr ? channels->PlaySample2DSequence(url, follow1, follow2, follow3, handle)
                               : handle;
}

int32_t EGameSound::PlaySample3DLocal(const BLWString& url, float x, float y, float z, bool loop)
{
    return Play3D(url, x, y, z, loop, NextLocalHandle());
}

int32_t EGameSound::PlaySample3DLocalAt(const BLWString& url, const kit::Vector& point)
{
    return PlaySample3DLocal(url, point.x, point.y, point.z, false);
}

int32_t EGameSound::PlaySample3DAndReplaceLocal(const BLWString& url, const BLWString& followUrl, float x,
                                                float y, float z)
{
    return Play3DThen(url, followUrl, x, y, z, NextLocalHandle());
}

bool EGameSound::ReplaySample3DLocal(int32_t handle, float x, float y, float z, bool loop)
{
    return Replay3D(handle, x, y, z, loop);
}

bool EGameSound::ReplaySample3DLocalAt(int32_t handle, const kit::Vector& point, bool loop)
{
    return ReplaySample3DLocal(handle, point.x, point.y, point.z, loop);
}

// Takes either kind of handle. An even one ends here without the clients being told, which is what
// StopSample adds.
void EGameSound::StopSampleLocal(int32_t handle)
{
    if (AHelper* channels = AHelper::GetInstance())
        channels->EndSample(handle);
}

// ---- The host's sound events on a client ----

int32_t EGameSound::PlayMirrored2D(const BLWString& url, bool loop, int32_t handle)
{
    // No game or volume check stands before the mirrored plays. The host's handle is kept so that
    // its later replay and stop events, which carry only that number, find the sample.
    return Play2D(url, loop, handle);
}

int32_t EGameSound::PlayMirrored3D(const BLWString& url, const kit::Vector& point, bool loop, int32_t handle)
{
    return Play3D(url, point.x, point.y, point.z, loop, handle);
}

int32_t EGameSound::PlayMirrored3DAndReplace(const BLWString& url, const BLWString& followUrl,
                                             const kit::Vector& point, int32_t handle)
{
    return Play3DThen(url, followUrl, point.x, point.y, point.z, handle);
}
