/*
 * Turns the civilians around the owner into its followers. Each frame a grid query finds the
 * persons in reach, and those who do not follow the owner yet are marked and sent towards it. The
 * follow target is the only record of who has been handled, so it keeps a civilian from getting a
 * new path every frame.
 */
#include "game/actions/EActionFollow.h"

#include "game/actions/EActionPush.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"

#include <vector>

bool EActionFollow::Init(EGenericObject* owner)
{
    return EAction::Init(owner) && owner != nullptr && owner->GetType() == kActorPerson;
}

EAction* EActionFollow::PushFindPathToLeader(EGenericObject& person, int32_t mode, EGenericObject* leader,
                                             int32_t approachKind)
{
    if (leader == nullptr)
        return nullptr;
    EOrderLeg leg;
    leg.mForm = EOrderLeg::kObject;
    leg.mObject = leader;
    leg.mCommandKind = approachKind;
    leg.mArgs[0] = kSightRadius;
    leg.mArgs[1] = kArrivalGap;
    leg.mArgs[2] = kHoldGap;
    // The lambda holds leg by reference, so it may only run before this function returns.
    return ActionPush::PushByName(person, mode, "EActionFindPath",
                                  [&leg](EAction& action, EGenericObject* owner)
                                  { return action.InitOrderLeg(owner, leg); });
}

int32_t EActionFollow::Update()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || mOwner == nullptr)
        return kActionRunning;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(mOwner, kReach, kActorPerson) || grid.GetResultCount() == 0)
        return kActionRunning;
    // the pushes below may query the grid again: walk a copy of the result
    const std::vector<EActor*> found = grid.GetResults();
    const int32_t leaderId = mOwner->GetId();
    for (EActor* actor : found)
    {
        // Only the owner's own followers are skipped: a civilian who follows someone else is taken
        // over.
        EPerson* person = EActor::AsPerson(actor);
        if (person == nullptr || person == mOwner || !person->IsCivilian() ||
            person->GetFollowTarget() == leaderId)
            continue;
        person->SetFollowTarget(leaderId);
        PushFindPathToLeader(*person, kPushMode, mOwner, kApproachKind);
    }
    return kActionRunning;
}
