#pragma once
// EActionMoveBucket: raises or lowers the bucket of a wheel loader
// (function type 100). The set-up marks the bucket as pending; the first of
// three updates sets the bucket's position and clears the mark, the third
// ends. It cannot be interrupted (insert modes 4 and 5 are refused while it
// runs). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EVFWheelLoader;

class EActionMoveBucket : public EAction
{
    VX_ACTION_CLASS("EActionMoveBucket")

    static constexpr int32_t kWheelLoaderFunction = 100;

    using EAction::Init;
    // False without an owner, for an owner without the wheel loader, and
    // when the bucket already stands as asked with nothing pending.
    // Otherwise step 0, the bucket pending, not interruptible. The value
    // is not used.
    bool Init(EGenericObject* owner, int32_t value, bool up);
    int32_t Update() override;
    // The common part, then the step, the spare value and the requested
    // position.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetStep() const { return mStep; }
    bool IsUpRequested() const { return mUp; }

private:
    EVFWheelLoader* WheelLoader() const;

    // saved
    int32_t mStep = 0;
    float mSpare = 0.0f;
    bool mUp = false;
};

template <>
struct EActionPushTraits<EActionMoveBucket> : EActionPushDefaults<EActionMoveBucket>
{
};
