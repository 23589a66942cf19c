#pragma once
// EActionLinkPerson: the owner takes a person on: an officer leads an
// arrested person, a handler his rescue dog on the leash. Done or failed
// after one update; the link lasts until EActionUnlinkPerson or the
// person's own code releases it.
//
// - The person must exist, be healthy and not be fastened to a vehicle.
// - A rescue dog as owner (its prototype has "bark") links to its handler:
//   a dog without a squad role fails; a gap above 50 sends the dog to free
//   search and fails; a handler driven by physics ends it; otherwise the
//   handler gets a new link in mode 4 that leads the dog.
// - Any other owner leads the person: a gap above 75 fails (with ignore
//   distance the gap counts as 0); a person already linked ends it. The
//   owner plays "swimidle" or "arrestidle" (not a handler: "CallDog"), the
//   led person idles unless the owner swims, a gangster drops its
//   equipment; the person follows the owner, takes its rotation and stands
//   at the owner's position plus its own anchor offset turned with the
//   owner.
// Not interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionLinkPerson : public EAction
{
    VX_ACTION_CLASS("EActionLinkPerson")

    static constexpr float kDogReach = 50.0f;
    static constexpr float kPersonReach = 75.0f;
    // The squad role's free search of the rescue dog.
    static constexpr int32_t kDogFreeSearch = 3;

    EActionLinkPerson();

    using EAction::Init;
    // False without a person; stores its id and the flag.
    bool Init(EGenericObject* owner, EGenericObject* person, bool ignoreDistance = false);

    int32_t Update() override;
    // The owner and, in word 0, the led person.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the led person and the ignore-distance flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetLedPersonId() const { return mLedPersonId; }
    bool IsIgnoringDistance() const { return mIgnoreDistance; }

private:
    int32_t UpdateDog(EPerson& handler, float gap);
    int32_t UpdateLeader(EPerson& led, float gap);

    int32_t mLedPersonId = 0;
    bool mIgnoreDistance = false;
};

// Pushed with the person (required); ignore distance false.
template <>
struct EActionPushTraits<EActionLinkPerson> : EActionPushWithRequiredObject<EActionLinkPerson>
{
    static bool SetUp(EActionLinkPerson& action, EGenericObject* owner, EGenericObject* person)
    {
        return action.Init(owner, person, false);
    }
};
