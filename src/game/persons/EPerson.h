#pragma once
// A person: civilian, squad member, gangster or animal.

#include "game/objects/EGenericObject.h"

class EOpenHouse;

class EPerson : public EGenericObject
{
public:
    explicit EPerson(EPrototype* prototype = nullptr) : EGenericObject(kActorPerson, prototype) {}

    // Moves the person into an open house, or out of its house with null.
    void SetHouse(EOpenHouse* house);
    EOpenHouse* GetHouse() const { return mHouse; }
    // 2: a squad member.
    int32_t mRole = 0;
    // 0 healthy, 1 injured, 2 dead.
    int32_t mInjuryState = 0;

    // Bleeding: an injured person whose injury is of kind 1, 2 or 3 leaves
    // blood spots while this flag is set.
    int32_t mInjuryKind = 0;
    bool mLeavesBloodSpots = false;

private:
    EOpenHouse* mHouse = nullptr;
};
