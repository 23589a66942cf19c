#pragma once
// The music manager: the soundtrack list and its player. It plays no track,
// and its per-frame update answers true.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EMusicManager : public BLSingleton<EMusicManager>
{
public:
    EMusicManager() = default;
    virtual ~EMusicManager() = default;

    bool Update();
    // Stops the music; counted, as no track plays.
    void StopAll() { mStops += 1; }
    int32_t GetStopCount() const { return mStops; }
    // Reads the track list; counted, as no track plays.
    void LoadTrackList() { mTrackListLoads += 1; }
    int32_t GetTrackListLoadCount() const { return mTrackListLoads; }
    // Plays the named track; only the name is kept.
    void PlayTrack(const BLString& name) { mRequestedTrack = name; }
    const BLString& GetRequestedTrack() const { return mRequestedTrack; }
    // Pauses the music and lets it go on; only the state is kept, as no
    // track plays.
    void PauseAll() { mPaused = true; }
    void ResumeAll() { mPaused = false; }
    bool IsPaused() const { return mPaused; }

private:
    int32_t mStops = 0;
    int32_t mTrackListLoads = 0;
    BLString mRequestedTrack;
    bool mPaused = false;
};
