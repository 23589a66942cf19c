#pragma once
// EActionDropWithCrane: the recovery crane (function type 1) sets the load
// it holds down at a point and folds back into its driving position. Steps:
// aim (0: no load or a point out of reach fails), carry the load over and
// lower it (1: a lost load fails), set down (2), one update of pause (3),
// fold (4) and rest (5). A crane that reports itself blocked while carrying
// or setting down ends there. On a machine that hosts the game the owner's
// player scores the set-down (category 13) at rest. Interruptible.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionDropWithCrane : public EAction
{
    VX_ACTION_CLASS("EActionDropWithCrane")

    static constexpr int32_t kSetDownScore = 13;

    using EAction::Init;
    bool Init(EGenericObject* owner, float x, float y, float z);
    int32_t Update() override;
    // The owner and the drop point's x, y and z in words 0 to 2.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the state (count) and the drop point; a record
    // cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mState = 0;
    kit::Vector mDropPoint{0.0f, 0.0f, 0.0f, 1.0f};
};
