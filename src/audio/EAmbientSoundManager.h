#pragma once
// EAmbientSoundManager: the ambient sounds of the map. Each registered sound
// file name (relative to "mod:/Audio/Ambient/") owns one bit of the scene
// grid's ambient layer, 1 shifted left by its index; at most 32 are
// registered. The scene owns the one manager and registers the sounds of
// its ambient polygons whenever it rebuilds them.
//
// So far the manager keeps the registrations and their volume factors; the
// audio layer plays no samples yet, so registering never fails on a load.
// Main thread only.

#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class EAmbientSoundManager
{
public:
    static constexpr int32_t kMaxSounds = 32;

    // Forgets every registered sound and its volume factor.
    void Clear();
    // Registers the name with volume factor 1.0 and answers its bit; -1 when
    // 32 sounds are registered already (nothing is registered then).
    int32_t AddSound(const BLWString& name);
    // The bit of the first registered sound of that name, compared without
    // regard to case; false (mask untouched) when none has it.
    bool GetSoundMask(const BLWString& name, int32_t* mask) const;
    int32_t GetSoundCount() const { return static_cast<int32_t>(mSoundNames.size()); }
    const BLWString& GetSoundName(int32_t index) const { return mSoundNames[static_cast<size_t>(index)]; }
    float GetSoundVolume(int32_t index) const { return mSoundVolumes[static_cast<size_t>(index)]; }

private:
    // saved with the save game (name and factor per sound)
    std::vector<BLWString> mSoundNames;
    std::vector<float> mSoundVolumes;
};
