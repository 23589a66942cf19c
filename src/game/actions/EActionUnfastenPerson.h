#pragma once
// EActionUnfastenPerson: the technical rescue helicopter (function type 102)
// that has landed takes the person off its stretcher. The person is shown
// again beside the helicopter's stretcher point (33, -55, 35 in the
// helicopter's frame) turned with the helicopter, moved to a free place
// within 100 (margin 0.5) and released from the stretcher, which is reset
// empty. Failed (after one update) for any other owner, an empty
// stretcher, a helicopter still in the air or a fastened person the scene
// no longer holds. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionUnfastenPerson : public EAction
{
    VX_ACTION_CLASS("EActionUnfastenPerson")

    static constexpr int32_t kHelicopterType = 102;
    static constexpr float kSearchRadius = 100.0f;
    static constexpr float kMargin = 0.5f;

    int32_t Update() override;
    void Stop(bool aborted) override { (void)aborted; }
};

// Pushed with the owner only.
template <>
struct EActionPushTraits<EActionUnfastenPerson> : EActionPushDefaults<EActionUnfastenPerson>
{
};
