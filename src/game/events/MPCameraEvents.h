#pragma once
// Camera events: a serving host shakes its clients' cameras with its own.
//
// MPStartCamShakeEvent (23)
//   float  duration in seconds
//   float  strength

#include "game/events/MPEvent.h"

class MPStartCamShakeEvent : public MPEvent
{
public:
    MPStartCamShakeEvent();
    MPStartCamShakeEvent(float duration, float strength);
    const char* GetName() const override { return "MPStartCamShakeEvent"; }
    // With a game and its mission: the mission's cutscene controller shakes
    // the camera, locally only, so that a client never sends it back.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    // A value that is not a finite number is refused.
    bool Read(EMemoryArchive* archive) override;

    float mDuration = 0.0f;
    float mStrength = 0.0f;
};
