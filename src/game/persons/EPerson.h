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
    static constexpr int32_t kRoleSquad = 2;
    // 2: a squad member.
    int32_t mRole = 0;
    // 0 healthy, 1 injured, 2 dead.
    int32_t mInjuryState = 0;

private:
    EOpenHouse* mHouse = nullptr;
};
