#include "game/sound/EGameSound.h"

#include "game/controller/Game.h"

int32_t EGameSound::PlaySample3D(const BLWString& url, float x, float y, float z, bool loop)
{
    (void)url;
    (void)x;
    (void)y;
    (void)z;
    (void)loop;
    if (QOR::Game::GetInstance() == nullptr)
        return 0;
    return NextNetworkHandle();
}

void EGameSound::StopSampleLocal(int32_t handle)
{
    (void)handle;
}
