#pragma once
// EActionCallDog: the dog handler whistles and his rescue dog comes to him
// and, when he leads nobody, onto the leash. Ends after one update and
// never fails.
//
// - The whistle plays once (saved, so a loaded call does not whistle again).
// - Given the handler himself as the dog, the nearest dog of the scene (a
//   prototype with "bark") that is not linked and is healthy is taken by
//   three-dimensional distance; none: nothing more happens.
// - The dog walks to the handler (mode 4, approach kind 25, 10 and 250); a
//   link to the handler follows when he leads nobody; a rescue dog searches
//   freely until the link takes effect.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionCallDog : public EAction
{
    VX_ACTION_CLASS("EActionCallDog")

    static constexpr int32_t kApproachKind = 25;
    static constexpr int32_t kApproachNear = 10;
    static constexpr int32_t kApproachFar = 250;
    static constexpr int32_t kDogFreeSearch = 3;

    using EAction::Init;
    // False without a dog; the handler himself asks for the nearest dog.
    bool Init(EGenericObject* owner, EGenericObject* dog);

    int32_t Update() override;
    // The owner and, in word 0, the dog.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the dog and the whistle-pending flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetDogId() const { return mDogId; }
    bool IsWhistlePending() const { return mWhistlePending; }

private:
    // The nearest free, healthy dog's id; 0 when none.
    int32_t FindNearestDog() const;

    int32_t mDogId = 0;
    bool mWhistlePending = true;
};

// Pushed with the dog (required).
template <>
struct EActionPushTraits<EActionCallDog> : EActionPushWithRequiredObject<EActionCallDog>
{
};
