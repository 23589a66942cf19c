/*
 * Mans the turntable ladder's cannon within a single update: the ladder is reached through the
 * person's vehicle, so an owner who is no person or has no ladder changes nothing.
 */
#include "game/actions/EActionUseCannon.h"

#include "game/actions/EActionBasket.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLString.h"

int32_t EActionUseCannon::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    EVFTurntableLadder* ladder = person != nullptr ? basketaction::LadderOf(person->GetVehicle()) : nullptr;
    if (ladder == nullptr)
        return kActionDone;
    person->PlayAnimation(BLString("holdobj2"), 1, 0, 0);
    ladder->mUsingCannon = 1;
    // failing empties the list: the person stays at the cannon
    return kActionFailed;
}
