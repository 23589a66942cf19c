/*
 * Switches on physics for an owner of the person type, then finishes at once.
 */
#include "game/actions/EActionEnablePhysXActor.h"

#include "game/objects/EGenericObject.h"
#include "game/world/EActorTypes.h"

int32_t EActionEnablePhysXActor::Update()
{
    if (mOwner != nullptr && mOwner->GetType() == kActorPerson)
        mOwner->EnablePhysics();
    return kActionDone;
}
