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

class EArchive;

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
    // Every registered sound of that name (any case) takes the factor.
    void SetSoundVolume(const BLWString& name, float volume);

    // The save-game part: the number of sounds (Int), then per sound its
    // name (wide text) and its volume factor (Float). The reader gives each
    // factor read to every registered sound of that name and skips names
    // that are not registered; a part that does not arrive whole changes
    // nothing and answers false.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

    // Once per world tick: the emitters follow the listener while ambient
    // sound is on (a muted manager sounds again), or fall silent. Counted,
    // as no sample plays yet.
    void Update()
    {
        mUpdates += 1;
        mMuted = false;
    }
    void Mute()
    {
        mMutes += 1;
        mMuted = true;
    }
    bool IsMuted() const { return mMuted; }
    int32_t GetUpdateCount() const { return mUpdates; }
    int32_t GetMuteCount() const { return mMutes; }

private:
    // saved with the save game (name and factor per sound)
    std::vector<BLWString> mSoundNames;
    std::vector<float> mSoundVolumes;
    // presentation (never saved)
    bool mMuted = false;
    int32_t mUpdates = 0;
    int32_t mMutes = 0;
};
