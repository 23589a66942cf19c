#pragma once
// EActionUpdateEnteredHouse: the last step of walking into or out of an open
// house, queued right behind the walk by EActionEnterHouse and
// EActionLeaveHouse. It records the house the person now stands in (none
// after leaving) for the person, the person it leads and the person it
// carries, moves the object it pulls into that house's object list (or out
// of the list of the house it was in) and lets the house update its
// entrance.
//
// - Not interruptible.
// - A person more than 60 from the point where it should stand fails (2),
//   which aborts what follows it.
// - An object pulled out of a house that no longer exists loses its house
//   and no house is touched.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EOpenHouse;
class EPerson;
struct EActionInfo;

class EActionUpdateEnteredHouse : public EAction
{
    VX_ACTION_CLASS("EActionUpdateEnteredHouse")

public:
    // How far the person may stand from the expected point.
    static constexpr float kMaxDistance = 60.0f;

    EActionUpdateEnteredHouse();

    using EAction::Init;
    // The point where the person is expected and the house it enters (null:
    // it leaves every house). False for an owner that is not a person.
    bool Init(EGenericObject* owner, const kit::Vector& position, EOpenHouse* house);

    int32_t Update() override;
    // Word 0: the house identifier (0: none); words 1 and 2: x and y of the
    // point.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the house identifier and the point.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetHouseId() const { return mHouse; }
    const kit::Vector& GetPosition() const { return mPosition; }

    // The object the person pulls (none: nothing) joins the house: its
    // house identifier and the house's object list. With no house it leaves
    // the list of the house it was in, when that house still exists, and
    // belongs to none.
    static void MovePulledObject(EPerson& person, EOpenHouse* house);

private:
    // saved
    int32_t mHouse = 0;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
};
