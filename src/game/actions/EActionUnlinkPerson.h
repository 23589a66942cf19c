#pragma once
// EActionUnlinkPerson: the owner lets go of the person it leads, which steps
// 20 units away from it onto a free spot; done after one update.
//
// - The led person is read from the owner at the update (not saved); the
//   owner leads nobody afterwards, whether or not that person still exists.
// - The released person takes commands again when it may and idles; the
//   free-position search tries radius 100, 200 and 300 (margin 0.5) and
//   writes "EActionUnlinkPerson::Update - FindFreePosition failed %d" after
//   each failure; the person moves to the last position tried in any case.
// - A handler (the command "SendDog") that releases a person with a squad
//   role (the rescue dog) sends it to free search, its first leg along the
//   way the handler faces; any other owner idles. The info bar is
//   refreshed when it shows the owner.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

struct EActionInfo;

class EActionUnlinkPerson : public EAction
{
    VX_ACTION_CLASS("EActionUnlinkPerson")

    // How far the released person steps away from the owner.
    static constexpr float kStepAway = 20.0f;
    static constexpr float kMargin = 0.5f;
    // The squad role's free search of the rescue dog.
    static constexpr int32_t kDogFreeSearch = 3;

    int32_t Update() override;
    // The owner and, in word 0, the led person (-1 before the update).
    void GetInfo(EActionInfo* info) const override;

    int32_t GetLedPersonId() const { return mLedPersonId; }

private:
    // not saved: taken from the owner at the update
    int32_t mLedPersonId = -1;
};

// Pushed with the owner only.
template <>
struct EActionPushTraits<EActionUnlinkPerson> : EActionPushDefaults<EActionUnlinkPerson>
{
};
