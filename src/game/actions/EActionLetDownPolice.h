#pragma once
// EActionLetDownPolice: the special-unit helicopter (function type 301) lets
// every passenger down its rope, one after the other. States: 0 door 3
// opens (the helicopter takes no orders), 1 after 2 s the next passenger
// (the first occupied seat) sits at the door and the rope goes down with
// him ("roping"; no passenger left: the action waits), 2 the rope arrives
// and goes up, 3 it is up: an idle passenger stands at a free place (50,
// 200, then 500 around him) and, while others are still aboard, walks 40
// along -x to make room; then the next passenger (1), or the door closes
// (4), 2 s, done (5).
//
// The passenger is held by identifier: one that vanished is skipped and the
// rope comes up empty. Stopping ends the winch sample, gives the helicopter
// its orders back and sets a passenger taken from his seat but not yet down
// on the ground below him. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionLetDownPolice : public EAction
{
    VX_ACTION_CLASS("EActionLetDownPolice")

    static constexpr int32_t kHelicopterType = 301;
    static constexpr float kSeatTurn = 270.0f;
    static constexpr float kFreeRadii[3] = {50.0f, 200.0f, 500.0f};
    static constexpr float kFreeMargin = 2.0f;
    // A passenger walks this far along -x when others follow him.
    static constexpr float kMakeRoom = 40.0f;

    ~EActionLetDownPolice() override;

    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The common part, then state, timer, the passenger (-1 none) and the
    // winch sample. A saved sample starts the winch again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mState = 0;
    float mTimer = 0.0f;
    int32_t mPerson = -1;
    int32_t mSoundHandle = 0;
};
