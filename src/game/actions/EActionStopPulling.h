#pragma once
// EActionStopPulling: the rescuer lets go of the object he drags. He stops
// pulling, turns to it and puts it down ("putheavyobj"); once the animation
// has finished he turns to it again and stands idle, and the object is
// placed on the first free spot around it within 50, 100, 200 or 500. An
// object that has vanished leaves only the animations. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionStopPulling : public EAction
{
    VX_ACTION_CLASS("EActionStopPulling")

    static constexpr float kSpotRadii[4] = {50.0f, 100.0f, 200.0f, 500.0f};
    static constexpr float kSpotMargin = 0.5f;

    // The object the owner pulls now.
    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    // The owner and the target (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, the first-update flag (bool) and the target (int32);
    // a record cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    bool IsFirst() const { return mFirst; }
    int32_t GetTarget() const { return mTarget; }

private:
    // saved
    bool mFirst = true;
    int32_t mTarget = -1;
};
