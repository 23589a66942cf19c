/*
 * Separates a leader from the person it leads, all in one update. The link is cut first, then the
 * person is pushed away and settled on a free spot, and at the end the owner's follow-up is
 * chosen. The identifier read at the start stays in the action, so GetInfo can still report it
 * after the owner has forgotten it.
 */
#include "game/actions/EActionUnlinkPerson.h"

#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"

#include <cmath>

namespace
{

// Smallest first, so that the person ends as near to the owner as the space allows.
constexpr float kSearchRadii[] = {100.0f, 200.0f, 300.0f};

} // namespace

int32_t EActionUnlinkPerson::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    // Must be read before the next line, which overwrites it in the owner.
    mLedPersonId = mOwner->mLinkedPersonId;
    mOwner->SetLinkedPerson(-1);

    const EScene* scene = EScene::GetInstance();
    EPerson* led = scene != nullptr && mLedPersonId != -1 ? scene->GetPerson(mLedPersonId) : nullptr;
    if (led != nullptr)
    {
        led->SetCarried(false, nullptr);
        const kit::Vector& from = mOwner->GetPosition();
        kit::Vector spot = led->GetPosition();
        const float dx = spot.x - from.x;
        const float dy = spot.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // The step lengthens the line from owner to person. With the owner at (0, 0) and the
        // person at (3, 4) the length is 5, the step (12, 16) and the new spot (15, 20). Two
        // persons on the same point give no direction, and the test avoids a division by zero.
        if (length > 0.0f)
        {
            spot.x += dx / length * kStepAway;
            spot.y += dy / length * kStepAway;
        }
        const ERouteFinder* finder = ERouteFinder::GetInstance();
        int32_t attempt = 1;
        for (float radius : kSearchRadii)
        {
            // Without a finder each of the three passes counts as a failure and is logged.
            if (finder != nullptr && finder->FindFreePosition(led, spot, radius, kMargin, 0, nullptr))
                break;
            ConsolePrintf("EActionUnlinkPerson::Update - FindFreePosition failed %d", attempt);
            ++attempt;
        }
        led->SetPosition(spot);
    }

    if (mOwner->HasCommand(BLString("SendDog")))
    {
        // the released rescue dog searches on its own, first running the
        // way the handler faces
        if (led != nullptr && led->IsSquad())
        {
            // The unchecked cast relies on IsSquad being true just for persons with this role.
            auto* role = static_cast<PersonRoleSquad*>(led->GetRole());
            role->mDogState = kDogFreeSearch;
            role->mDogGoAhead = 1;
            role->mDogDirection = mOwner->GetRotation();
            role->mDogTargetId = -1;
        }
    }
    else if (EPerson* owner = EActor::AsPerson(mOwner))
    {
        owner->PlayIdleAnimation();
    }
    ObjectHooks& hooks = GetObjectHooks();
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == mOwner)
        hooks.setInfoObject(mOwner, true);
    return kActionDone;
}

void EActionUnlinkPerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mLedPersonId);
}
