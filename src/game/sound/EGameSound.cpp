#include "game/sound/EGameSound.h"

#include "audio/AManager.h"

int32_t EGameSound::NextLocalHandle()
{
    return 2 * mHandleCounter++ + 1;
}

int32_t EGameSound::PlaySample2DLocal(const BLWString& url, bool loop)
{
    const int32_t handle = NextLocalHandle();
    AManager* audio = AManager::GetInstance();
    return audio != nullptr ? audio->PlaySample2D(url, loop, handle) : 0;
}
