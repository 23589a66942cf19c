#pragma once
// EActionBecomeInjured: the owner is injured at once with a damage kind and
// keeps only a share of the energy the injury left it (missions set up
// casualties with it). Done after one update, also for an owner that is no
// person. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionBecomeInjured : public EAction
{
    VX_ACTION_CLASS("EActionBecomeInjured")

    using EAction::Init;
    // Stores the damage kind and the energy factor; true.
    bool Init(EGenericObject* owner, int32_t kind, float factor);

    int32_t Update() override;
    // The owner and, in word 0, the damage kind.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the kind (a count) and the factor.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetKind() const { return mKind; }
    float GetFactor() const { return mFactor; }

private:
    int32_t mKind = 0;
    float mFactor = 0.5f;
};

// Pushed with the damage kind and the energy factor.
template <>
struct EActionPushTraits<EActionBecomeInjured> : EActionPushDefaults<EActionBecomeInjured>
{
};
