/*
 * Keeps names and volume factors in two parallel lists, so a sound's index is the same in both and
 * also gives its mask bit.
 */
#include "audio/EAmbientSoundManager.h"

void EAmbientSoundManager::Clear()
{
    mSoundNames.clear();
    mSoundVolumes.clear();
}

int32_t EAmbientSoundManager::AddSound(const BLWString& name)
{
    if (GetSoundCount() >= kMaxSounds)
        return -1;
    const int32_t index = GetSoundCount();
    mSoundNames.push_back(name);
    mSoundVolumes.push_back(1.0f);
    // Shifted unsigned so that index 31 reaches the top bit; that mask is the negative number
    // -2147483648, not a failure.
    return static_cast<int32_t>(1u << static_cast<uint32_t>(index));
}

bool EAmbientSoundManager::GetSoundMask(const BLWString& name, int32_t* mask) const
{
    for (size_t i = 0; i < mSoundNames.size(); ++i)
    {
        if (mSoundNames[i].EqualsNoCase(name))
        {
            if (mask != nullptr)
                *mask = static_cast<int32_t>(1u << static_cast<uint32_t>(i));
            return true;
        }
    }
    return false;
}
