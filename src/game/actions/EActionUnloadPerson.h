#pragma once
// EActionUnloadPerson: a person sets down the person it carries, in one of
// three ways:
// - a diver on land lets go at once and puts the person 50 ahead on the
//   ground (at a free spot when there is one), then fails the action so
//   that the rest of the list goes;
// - a unit with "putinjuredup" plays its set-down with the person's
//   "putinjuredup02" (refused when the drop position lies in another house
//   or is blocked), a blood spot under a bleeding person;
// - a paramedic pair with "paramedicput" puts the person at a free spot
//   near it and takes its own prototype back; without a free spot the
//   person stays carried and the action ends normally.
// A unit with neither waits until its list is cleared. Not interruptible.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionUnloadPerson : public EAction
{
    VX_ACTION_CLASS("EActionUnloadPerson")

    static constexpr float kDiverDropDistance = 50.0f;
    static constexpr float kGroundProbeLift = 100.0f;
    static constexpr float kFreeSpotRadius = 100.0f;
    static constexpr float kFreeSpotMargin = 30.0f;
    static constexpr int32_t kBlockedMode = 0x10000;
    static constexpr int32_t kBlockedFlags = 10;
    static constexpr float kBloodSpotSize = 32.0f;
    static constexpr float kBloodSpotLifetime = 60.0f;

    EActionUnloadPerson();

    // False when the owner carries nobody.
    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    // The owner, and the person's identifier in word 0.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the person and the state; a record cut short
    // changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mPersonId = 0;
    int32_t mState = 0;

private:
    int32_t DiverDrop(EPerson& person);
    int32_t PutInjuredUp(EPerson& person);
    int32_t ParamedicPut(EPerson& person);
    // Let go of the person, which no carrier holds any more.
    void Release(EPerson& person);
    void RefreshInfoBar();
};

template <>
struct EActionPushTraits<EActionUnloadPerson> : EActionPushDefaults<EActionUnloadPerson>
{
};
