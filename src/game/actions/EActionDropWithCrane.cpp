/*
 * Carries a crane's load to a stored point over many updates, with mState remembering the step
 * between calls. Update looks the crane up again from the owner each time, and a step stays
 * current until the crane call it polls returns true. A crane that can no longer be found fails
 * the action in whatever state it stands. The state and the point are saved, so a loaded action
 * carries on at the same step.
 */
#include "game/actions/EActionDropWithCrane.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionDropWithCrane::Init(EGenericObject* owner, float x, float y, float z)
{
    if (!EAction::Init(owner))
        return false;
    mState = 0;
    mDropPoint = kit::Vector(x, y, z, 1.0f);
    return true;
}

int32_t EActionDropWithCrane::Update()
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // The type test comes first; dynamic_cast of a null equipment yields null, so a matching
    // vehicle without equipment fails below like any other unfit owner.
    EVFCrane* crane = vehicle != nullptr && vehicle->GetFunctionType() == EVFCrane::kFunctionType
                          ? dynamic_cast<EVFCrane*>(vehicle->GetEquipment())
                          : nullptr;
    if (crane == nullptr)
        return kActionFailed;

    switch (mState)
    {
    case 0:
        // Reach is tested once, from where the owner stands now; the later states do not repeat
        // it.
        if (crane->GetLoad() == nullptr || !crane->CanReachFrom(mOwner->GetPosition(), mDropPoint))
            return kActionFailed;
        mState = 1;
        return kActionRunning;
    case 1:
        if (crane->GetLoad() == nullptr)
            return kActionFailed;
        if (crane->MoveLoadTo(mDropPoint))
        {
            if (crane->mBlocked != 0)
            {
                crane->MoveLoadTo(mDropPoint);
                return kActionDone;
            }
            mState = 2;
        }
        return kActionRunning;
    case 2:
        if (crane->LowerLoad())
        {
            if (crane->mBlocked != 0)
                return kActionDone;
            mState = 3;
        }
        return kActionRunning;
    case 3:
        mState = 4;
        return kActionRunning;
    case 4:
        if (crane->PrepareStow())
            mState = 5;
        return kActionRunning;
    case 5:
        if (!crane->Stow())
            return kActionRunning;
        // Reached once, since this same call returns kActionDone; the host test keeps the other
        // machines from adding the score too.
        if (QOR::Game* game = RunningGame(); game != nullptr && game->IsHost())
        {
            if (EPlayerInfo* player = game->GetPlayerSlot(mOwner->GetOwner()))
                player->AddScore(kSetDownScore);
        }
        return kActionDone;
    default:
        return kActionRunning;
    }
}

void EActionDropWithCrane::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mDropPoint.x);
    info->SetFloat(1, mDropPoint.y);
    info->SetFloat(2, mDropPoint.z);
}

bool EActionDropWithCrane::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteCount(static_cast<uint32_t>(mState));
    const float point[3] = {mDropPoint.x, mDropPoint.y, mDropPoint.z};
    archive->WriteVector(point);
    return true;
}

bool EActionDropWithCrane::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    uint32_t state = 0;
    kit::Vector point;
    // Both values go into locals first, in the order SerializeTo wrote them, and are copied to the
    // members after Ok.
    in.Count(state);
    in.Vector(point);
    if (!in.Ok())
        return false;
    mState = static_cast<int32_t>(state);
    mDropPoint = point;
    return true;
}
