#include "game/sound/EGameSound.h"

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "game/controller/Game.h"

namespace
{

bool HasGame()
{
    return QOR::Game::GetInstance() != nullptr;
}

// A 2-D sample goes to the audio manager when there is one; the handle is
// answered either way.
int32_t Play2D(const BLWString& url, bool loop, int32_t handle)
{
    if (AManager* audio = AManager::GetInstance())
        audio->PlaySample2D(url, loop, handle);
    return handle;
}

} // namespace

EGameSound::EGameSound()
{
    Reset();
}

void EGameSound::Reset()
{
    // the audio layer's own automatic handles would restart at -1000 here
    mCounter = 1;
}

int32_t EGameSound::NextNetworkHandle()
{
    return 2 * mCounter++;
}

int32_t EGameSound::NextLocalHandle()
{
    return 2 * mCounter++ + 1;
}

// The networked calls. Once an audio layer exists, each plays the sample
// with the handle here, answers what that layer answers, and on a serving
// machine queues the matching sound event when the play succeeded; for now
// the handle is answered and nothing plays or is queued.

int32_t EGameSound::PlaySample2D(const BLWString& url, bool loop)
{
    if (!HasGame())
        return 0;
    return Play2D(url, loop, NextNetworkHandle());
}

int32_t EGameSound::PlaySample3D(const BLWString& url, float x, float y, float z, bool loop)
{
    (void)url;
    (void)x;
    (void)y;
    (void)z;
    (void)loop;
    if (!HasGame())
        return 0;
    return NextNetworkHandle();
}

int32_t EGameSound::PlaySample3DAt(const BLWString& url, const kit::Vector& point)
{
    return PlaySample3D(url, point.x, point.y, point.z, false);
}

bool EGameSound::ReplaySample3D(int32_t handle, float x, float y, float z, bool loop)
{
    if (!HasGame())
        return false;
    return ReplaySample3DLocal(handle, x, y, z, loop);
}

bool EGameSound::ReplaySample3DAt(int32_t handle, const kit::Vector& point, bool loop)
{
    return ReplaySample3D(handle, point.x, point.y, point.z, loop);
}

int32_t EGameSound::PlaySample3DAndReplace(const BLWString& url, const BLWString& followUrl, float x, float y,
                                           float z)
{
    (void)url;
    (void)followUrl;
    (void)x;
    (void)y;
    (void)z;
    if (!HasGame())
        return 0;
    return NextNetworkHandle();
}

void EGameSound::StopSample(int32_t handle)
{
    StopSampleLocal(handle);
}

bool EGameSound::SetSamplePosition(int32_t handle, const kit::Vector& position, bool immediate)
{
    if (!HasGame())
        return false;
    if (AHelper* channels = AHelper::GetInstance())
        channels->SetSamplePosition(handle, position.x, position.y, position.z, immediate);
    return true;
}

// The local calls check neither the game controller nor the volumes.

int32_t EGameSound::PlaySample2DLocal(const BLWString& url, bool loop)
{
    return Play2D(url, loop, NextLocalHandle());
}

int32_t EGameSound::PlaySample2DChain(const BLWString& url, const BLWString& follow1,
                                      const BLWString& follow2, const BLWString& follow3)
{
    (void)url;
    (void)follow1;
    (void)follow2;
    (void)follow3;
    return NextLocalHandle();
}

int32_t EGameSound::PlaySample3DLocal(const BLWString& url, float x, float y, float z, bool loop)
{
    (void)url;
    (void)x;
    (void)y;
    (void)z;
    (void)loop;
    return NextLocalHandle();
}

int32_t EGameSound::PlaySample3DLocalAt(const BLWString& url, const kit::Vector& point)
{
    return PlaySample3DLocal(url, point.x, point.y, point.z, false);
}

int32_t EGameSound::PlaySample3DAndReplaceLocal(const BLWString& url, const BLWString& followUrl, float x,
                                                float y, float z)
{
    (void)url;
    (void)followUrl;
    (void)x;
    (void)y;
    (void)z;
    return NextLocalHandle();
}

bool EGameSound::ReplaySample3DLocal(int32_t handle, float x, float y, float z, bool loop)
{
    // no sample is registered under any handle while no audio layer plays
    (void)handle;
    (void)x;
    (void)y;
    (void)z;
    (void)loop;
    return false;
}

bool EGameSound::ReplaySample3DLocalAt(int32_t handle, const kit::Vector& point, bool loop)
{
    return ReplaySample3DLocal(handle, point.x, point.y, point.z, loop);
}

void EGameSound::StopSampleLocal(int32_t handle)
{
    // the sample's channel ends; the sample itself goes nowhere yet
    if (AHelper* channels = AHelper::GetInstance())
        channels->EndSample(handle);
}
