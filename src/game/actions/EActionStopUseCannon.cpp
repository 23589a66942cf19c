/*
 * Resets the ladder's cannon state in one Update, reaching the ladder through the person's
 * vehicle; the failed result is the regular way out, done the one without a ladder.
 */
#include "game/actions/EActionStopUseCannon.h"

#include "game/actions/EActionBasket.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"

int32_t EActionStopUseCannon::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    EVFTurntableLadder* ladder = person != nullptr ? basketaction::LadderOf(person->GetVehicle()) : nullptr;
    if (ladder == nullptr)
        return kActionDone;
    person->PlayIdleAnimation();
    ladder->mUsingCannon = 0;
    ladder->mCannonRotation = kit::Matrix3();
    // Without a cannon part the person keeps his rotation.
    if (const EObject* cannon = ladder->GetCannon())
        person->SetRotation(cannon->GetRotation());
    // failing empties the list
    return kActionFailed;
}
