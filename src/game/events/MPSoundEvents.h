#pragma once
// Sound and video events: a serving host mirrors the networked plays and
// stops of its sound front end (EGameSound) and its supervisor videos to the
// clients, which play them the same way under the host's even handles.
// Urls and names travel as table strings and arrive widened again.
//
// MPPlaySample2dEvent (16)             table string url; bool loop; int32 handle
// MPPlaySample3dEvent (17)             table string url; vector position; bool loop;
//                                      int32 handle
// MPPlaySample3dByRefEvent (18)        int32 handle; vector position; bool loop
// MPPlaySample3dAndReplaceEvent (19)   table string url; table string follow-up url;
//                                      vector position; int32 handle
// MPStopSampleEvent (20)               int32 handle
// MPPlaySupervisorVideo (21)           table string video name; table string voice name
//
// A client plays a file name from the host only when it is a path of the
// game's data devices ("base:", "mod:" or "lang:", which never reach outside
// the program's folder tree); any other name plays nothing.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

// Whether a file name that came over the network may be played: a url of
// the "base", "mod" or "lang" device with a path after the colon.
bool IsGameDataUrl(const BLWString& url);

class MPPlaySample2dEvent : public MPEvent
{
public:
    MPPlaySample2dEvent() : MPEvent(kMPPlaySample2dEvent) {}
    MPPlaySample2dEvent(const BLWString& url, bool loop, int32_t handle)
        : MPEvent(kMPPlaySample2dEvent), mUrl(url), mLoop(loop), mHandle(handle)
    {
    }
    const char* GetName() const override { return "MPPlaySample2dEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mUrl;
    bool mLoop = false;
    int32_t mHandle = -1;
};

class MPPlaySample3dEvent : public MPEvent
{
public:
    MPPlaySample3dEvent() : MPEvent(kMPPlaySample3dEvent) {}
    MPPlaySample3dEvent(const BLWString& url, const kit::Vector& position, bool loop, int32_t handle)
        : MPEvent(kMPPlaySample3dEvent), mUrl(url), mPosition(position), mLoop(loop), mHandle(handle)
    {
    }
    const char* GetName() const override { return "MPPlaySample3dEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mUrl;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mLoop = false;
    int32_t mHandle = -1;
};

class MPPlaySample3dByRefEvent : public MPEvent
{
public:
    MPPlaySample3dByRefEvent() : MPEvent(kMPPlaySample3dByRefEvent) {}
    MPPlaySample3dByRefEvent(int32_t handle, const kit::Vector& position, bool loop)
        : MPEvent(kMPPlaySample3dByRefEvent), mHandle(handle), mPosition(position), mLoop(loop)
    {
    }
    const char* GetName() const override { return "MPPlaySample3dByRefEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mHandle = -1;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mLoop = false;
};

class MPPlaySample3dAndReplaceEvent : public MPEvent
{
public:
    MPPlaySample3dAndReplaceEvent() : MPEvent(kMPPlaySample3dAndReplaceEvent) {}
    MPPlaySample3dAndReplaceEvent(const BLWString& url, const BLWString& followUrl,
                                  const kit::Vector& position, int32_t handle)
        : MPEvent(kMPPlaySample3dAndReplaceEvent), mUrl(url), mFollowUrl(followUrl), mPosition(position),
          mHandle(handle)
    {
    }
    const char* GetName() const override { return "MPPlaySample3dAndReplaceEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mUrl;
    BLWString mFollowUrl;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mHandle = -1;
};

class MPStopSampleEvent : public MPEvent
{
public:
    explicit MPStopSampleEvent(int32_t handle = -1) : MPEvent(kMPStopSampleEvent), mHandle(handle) {}
    const char* GetName() const override { return "MPStopSampleEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mHandle = -1;
};

class MPPlaySupervisorVideo : public MPEvent
{
public:
    MPPlaySupervisorVideo() : MPEvent(kMPPlaySupervisorVideo) {}
    MPPlaySupervisorVideo(const BLWString& video, const BLWString& voice)
        : MPEvent(kMPPlaySupervisorVideo), mVideo(video), mVoice(voice)
    {
    }
    const char* GetName() const override { return "MPPlaySupervisorVideo"; }
    // The supervisor player shows the video; a name that is not a data
    // path is left out (both left out: nothing is shown).
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mVideo;
    BLWString mVoice;
};

// A serving host's supervisor video goes to its clients (the supervisor
// player calls it once its video runs).
void SendSupervisorVideo(const BLWString& video, const BLWString& voice);
