#pragma once
// EActionLetDownEngineer: the technical rescue helicopter (function type
// 102) lets an engineer (the first seated person with "Repair") down its
// rope where it hovers. States: 1 door 3 opens (the helicopter takes no
// orders), 2 after 2 s the engineer sits at the door and the winch operator
// leans out (without an engineer the door stays open and the action
// waits), 3 he slides down ("engineer_roping"), 4 the rope arrives, 5 he
// stands on the ground and takes orders, the rope goes up empty, 6 it is
// stowed, 7 the operator is back in, 8 the door closes, 9 2 s, 10 done.
//
// The engineer is held by identifier: one that vanished is skipped and the
// rope comes up empty. Stopping ends the winch sample, gives the helicopter
// its orders back and sets an engineer taken from his seat but not yet down
// on the ground below him. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionLetDownEngineer : public EAction
{
    VX_ACTION_CLASS("EActionLetDownEngineer")

    static constexpr int32_t kHelicopterType = 102;
    static constexpr float kSeatTurn = 90.0f;
    static constexpr const char* kEngineerCommand = "Repair";

    ~EActionLetDownEngineer() override;

    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The common part, then state, timer, the engineer (-1 none) and the
    // winch sample. A saved sample starts the winch again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mState = 1;
    float mTimer = 0.0f;
    int32_t mPerson = -1;
    int32_t mSoundHandle = 0;
};
