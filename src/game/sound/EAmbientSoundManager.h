#pragma once
// EAmbientSoundManager: the ambient sounds of the map and the fire crackle.
// Each registered sound file name (relative to "mod:/Audio/Ambient/") owns
// one bit of the scene grid's ambient layer, 1 shifted left by its index; at
// most 32 are registered, each with a channel record of its own. Three fire
// sounds ("fire01.wav" to "fire03.wav") stand for low, middle and high
// intensity.
//
// Every world tick the update counts the visible grid cells: a sound is
// heard the more loudly the more of the visible ground its polygons cover
// (never above -7 dB below the 2-D volume, and not at all on ten cells or
// fewer), and one fire sound plays by the share of visible cells that burn
// (never above -5 dB). A sound whose file does not load keeps its bit and
// stays silent.
//
// The scene owns the one manager: it sets it up, registers the sounds of
// its ambient polygons whenever it rebuilds them, runs the update and
// writes the volume factors into save games. Main thread only.

#include "audio/AHelper.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class EArchive;
class EAmbientPolygon;
class SceneGrid;

class EAmbientSoundManager
{
public:
    static constexpr int32_t kMaxSounds = 32;
    static constexpr int32_t kFireSounds = 3;
    // 2-D samples with volume control
    static constexpr int32_t kSampleFlags = 16;

    EAmbientSoundManager();
    virtual ~EAmbientSoundManager();
    EAmbientSoundManager(const EAmbientSoundManager&) = delete;
    EAmbientSoundManager& operator=(const EAmbientSoundManager&) = delete;

    // The channel records and the fire sounds; true.
    bool Init();
    void LoadFireSounds();
    // Forgets every registered sound and its volume factor (after StopAll).
    void Clear();
    // Registers the name with volume factor 1.0, loads its sample and
    // answers its bit; -1 when 32 sounds are registered already. A sample
    // that does not load leaves the sound registered and silent, with its
    // bit like any other, so every polygon of the name is marked alike.
    int32_t AddSound(const BLWString& name);
    // The bit of the first registered sound of that name, compared without
    // regard to case; false (mask untouched) when none has it.
    bool GetSoundMask(const BLWString& name, int32_t* mask) const;
    int32_t GetSoundCount() const { return static_cast<int32_t>(mSoundNames.size()); }
    const BLWString& GetSoundName(int32_t index) const { return mSoundNames[static_cast<size_t>(index)]; }
    float GetSoundVolume(int32_t index) const { return mSoundVolumes[static_cast<size_t>(index)]; }
    // Every registered sound of that name (any case) takes the factor.
    void SetSoundVolume(const BLWString& name, float volume);
    void SetPolygonSoundVolume(const EAmbientPolygon& polygon, float volume);
    // Replaces the registered sounds by the names (factors 1.0), each loaded
    // into the channel of its index. Only the first 32 are taken: there are
    // no more channels.
    void SetSounds(const std::vector<BLWString>& names);

    // Once per world tick, from the scene's grid.
    void Update();
    // The update's steps after the checks, from the counts of the visible
    // cells: count[i] cells carry sound i's bit.
    void UpdateFromCounts(int32_t total, int32_t burning, const int32_t* counts);
    void Pause();
    // Every sample goes on (the ambient ones silent) and an update sets the
    // right volumes.
    void Resume();
    void StopAll();
    void ReleaseAll();
    void Shutdown();
    bool IsPaused() const { return mPaused; }
    // How often the update ran past its checks' start and StopAll ran.
    int32_t GetUpdateCount() const { return mUpdates; }
    int32_t GetStopCount() const { return mStops; }

    // The save-game part: the number of sounds (Int), then per sound its
    // name (wide text) and its volume factor (Float). The reader gives each
    // factor read to every registered sound of that name and skips names
    // that are not registered; a part that does not arrive whole changes
    // nothing and answers false.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

    // The channel records (null before Init).
    AHelper::Soundsample* GetAmbientChannel(int32_t index) const;
    AHelper::Soundsample* GetFireChannel(int32_t index) const;

    // The attenuation of a covered share x under the cap.
    static int32_t ShareToMillibel(float share, int32_t cap);

private:
    void LoadChannel(int32_t index);
    static void StopChannel(AHelper::Soundsample* channel);
    static void PlayAt(AHelper::Soundsample* channel, int32_t millibel);

    // saved with the save game (name and factor per sound)
    std::vector<BLWString> mSoundNames;
    std::vector<float> mSoundVolumes;
    // presentation (never saved)
    std::vector<std::unique_ptr<AHelper::Soundsample>> mAmbientChannels;
    std::vector<std::unique_ptr<AHelper::Soundsample>> mFireChannels;
    bool mPaused = false;
    int32_t mUpdates = 0;
    int32_t mStops = 0;
};
