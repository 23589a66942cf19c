#pragma once
// Scene events: the serving host keeps its clients' time of day in step.
//
// MPUpdateSceneTimeEvent (22)
//   int32  hours (0-23)
//   int32  minutes (0-59)
//   int32  seconds (0-59)

#include "game/events/MPEvent.h"

#include <cstdint>

class MPUpdateSceneTimeEvent : public MPEvent
{
public:
    MPUpdateSceneTimeEvent();
    MPUpdateSceneTimeEvent(int32_t hours, int32_t minutes, int32_t seconds);
    const char* GetName() const override { return "MPUpdateSceneTimeEvent"; }
    // The client's scene moves to the time (EScene::SetTargetTimeOfDay).
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    // A time outside the clock's range is refused.
    bool Read(EMemoryArchive* archive) override;

    int32_t mHours = 0;
    int32_t mMinutes = 0;
    int32_t mSeconds = 0;
};
