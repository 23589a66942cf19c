#pragma once
// EActionWaveHelp: a person waves for help for a given time, then idles.
// The first Update plays "wavehelp" (an owner that is no person ends at
// once); every Update counts the tick down, and once less than nothing is
// left the person idles and the action is done, so 0 seconds wave for one
// tick. Interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionWaveHelp : public EAction
{
    VX_ACTION_CLASS("EActionWaveHelp")

    using EAction::Init;
    // Never refuses.
    bool Init(EGenericObject* owner, float seconds);
    int32_t Update() override;
    // The owner; word 0 the time left (float).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the time left and the first-tick flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetTimeLeft() const { return mTimeLeft; }
    bool IsFirstTick() const { return mFirstTick; }

private:
    // saved
    float mTimeLeft = 0.0f;
    bool mFirstTick = true;
};
