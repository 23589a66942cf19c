#pragma once
// EActionBecomeDead: the owner person suffers a fatal attack of a damage
// kind with no attacker (missions stage casualties with it). Done after one
// update, also for an owner that is no person. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionBecomeDead : public EAction
{
    VX_ACTION_CLASS("EActionBecomeDead")

public:
    using EAction::Init;
    // Stores the damage kind; true unless the base refuses.
    bool Init(EGenericObject* owner, uint32_t damageKind);

    int32_t Update() override;
    // Word 0: the damage kind.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the damage kind (unsigned 32-bit).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    uint32_t GetDamageKind() const { return mDamageKind; }

private:
    uint32_t mDamageKind = 0;
};

// Pushed with the damage kind.
template <>
struct EActionPushTraits<EActionBecomeDead> : EActionPushDefaults<EActionBecomeDead>
{
};
