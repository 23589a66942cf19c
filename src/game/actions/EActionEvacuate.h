#pragma once
// EActionEvacuate: a vehicle's loudspeaker clears an open house in one
// tick. Outside network games the announcement plays; every civilian inside
// that can walk walks out to a random point 200 to 400 in front of the
// entrance (within 90 degrees either side of the line from the house's
// centre through the entrance); hostages stay silently, anyone else who
// cannot leave (not a healthy, free civilian) stays with a console line.
// Once nobody is inside, the entrance closes. A house whose entrance is
// wide (raised) is not evacuated. Without a house the action does nothing.
// While the campaign's mission "MISSION02" runs a plain house is accepted
// at the push, but only open houses are evacuated (a plain one fails).
// Interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionEvacuate : public EAction
{
    VX_ACTION_CLASS("EActionEvacuate")

    using EAction::Init;
    // A null house: nothing to evacuate (the id -1). Otherwise the owner
    // must be a vehicle and the house an open house (or a plain house in
    // "MISSION02").
    bool Init(EGenericObject* owner, EActor* house);
    int32_t Update() override;
    // The owner; word 0 the house (object identifier).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the house's identifier.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetHouseId() const { return mHouseId; }

private:
    // saved
    int32_t mHouseId = -1;
};
