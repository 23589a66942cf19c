/*
 * Makes a person kneel with a rifle and keep turning towards the point its player indicates.
 * Update goes from the start through kneeling to aiming and then stays there: it reports running
 * on every call, so the action has to be ended from outside. The first step disables some commands
 * and Stop enables them again, so the two must stay paired. While aiming, GetAimPoint supplies the
 * point and AimTurnTowards does the turning.
 */
#include "game/actions/EActionPrepareAim.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

// The free position the turned person needs.
constexpr float kTurnRoomRadius = 10.0f;
constexpr float kTurnRoomMargin = 0.5f;

constexpr const char* kKneelAnimation = "kneelrifle";
constexpr const char* kAimAnimation = "targetrifle";
// Held while the kneeling person is not selected; selecting it raises the rifle again.
constexpr const char* kKneelIdleAnimation = "kneelrifleidle";
constexpr const char* kShootAnimation = "shootrifle";
// The commands that kneeling takes away.
constexpr const char* kDisabledCommands[] = {"MoveTo", "EnterCar", "EnterHouse"};

void SetCommandsEnabled(EGenericObject& owner, uint8_t enabled)
{
    for (const char* name : kDisabledCommands)
        owner.SetCommandEnabled(BLString(name), enabled);
}

// The local player's pointed position, kept by the command bar; none
// without one.
bool LocalPointedPosition(kit::Vector& point)
{
    const auto& hook = GetCommandBarHooks().clickedPosition;
    if (!hook)
        return false;
    point = hook();
    return true;
}

} // namespace

bool AimTurnTowards(EGenericObject& owner, const kit::Vector& point)
{
    const kit::Vector offset = point - owner.GetPosition();
    // Has to be a copy, since it is needed to undo the turn after SetRotation has changed the
    // owner.
    const kit::Matrix3 old = owner.GetRotation();
    // The angle is taken in the ground plane, with 0 along x: an offset of (10, 10) gives 45
    // degrees and (0, 5) gives 90.
    owner.SetRotation(
        kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), std::atan2(offset.y, offset.x)));
    kit::Vector position = owner.GetPosition();
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // The search runs with the new rotation already set, and may move the person slightly to make
    // room. Without a free position or a route finder the old rotation comes back and the position
    // stays as it was.
    if (finder != nullptr &&
        finder->FindFreePosition(&owner, position, kTurnRoomRadius, kTurnRoomMargin, 0, nullptr))
    {
        owner.SetPosition(position);
        return true;
    }
    owner.SetRotation(old);
    return false;
}

bool EActionPrepareAim::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    return owner != nullptr && owner->GetType() == kActorPerson;
}

bool EActionPrepareAim::IsAiming() const
{
    return mState == kAimingStage && mOwner != nullptr && mOwner->GetSelectionMask() != 0;
}

bool EActionPrepareAim::GetAimPoint(kit::Vector& point) const
{
    if (mOwner == nullptr)
        return false;
    QOR::Game* game = QOR::Game::GetInstance();
    // Without a network game, or for the local player's own unit, the local pointer counts, and
    // only while the unit is selected. Units of other players follow the command position held in
    // their player slot. When the result is false, the point is left untouched.
    if (game == nullptr || !IsNetworkGameType(game->GetGameType()) ||
        mOwner->GetOwner() == game->GetLocalPlayerIndex())
        return mOwner->IsSelected() && LocalPointedPosition(point);
    const EPlayerInfo* player = game->GetPlayerSlot(mOwner->GetOwner());
    if (player == nullptr || !player->IsConnected())
        return false;
    point = player->GetCommandPosition();
    return true;
}

int32_t EActionPrepareAim::Update()
{
    if (mOwner == nullptr)
        return kActionRunning;
    switch (mState)
    {
    case kStart:
        mOwner->PlayAnimation(BLString(kKneelAnimation), 1, 0, 0);
        SetCommandsEnabled(*mOwner, 0);
        mState = kKneeling;
        break;
    case kKneeling:
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(BLString(kAimAnimation), 1, 0, 0);
            mState = kAimingStage;
        }
        break;
    case kAimingStage:
    {
        const BLString current = mOwner->GetCurrentAnimationName();
        if (!current.IsEmpty())
        {
            const bool selected = mOwner->IsSelected();
            // Each animation is started only from a different one, so it does not restart with
            // every update. A shot under way is left to play while the person is selected.
            if (selected && current == BLString(kKneelIdleAnimation))
                mOwner->PlayAnimation(BLString(kAimAnimation), 1, 0, 0);
            else if (!selected &&
                     (current == BLString(kAimAnimation) || current == BLString(kShootAnimation)))
                mOwner->PlayAnimation(BLString(kKneelIdleAnimation), 1, 0, 0);
        }
        kit::Vector point;
        if (GetAimPoint(point))
        {
            // the aim point at the owner's height
            point.z = mOwner->GetPosition().z;
            // Levelling the point first makes this a distance on the ground. From (0, 0, 40) to a
            // pointer at (30, 40, 0) it is 50, where the slanted distance would be about 64.
            // Points that are too near are skipped, as they give no steady direction.
            if ((point - mOwner->GetPosition()).Length() >= kNearestAimPoint)
                AimTurnTowards(*mOwner, point);
        }
        break;
    }
    default:
        break;
    }
    return kActionRunning;
}

void EActionPrepareAim::Stop(bool aborted)
{
    (void)aborted;
    // Done for an abort and a normal end alike; otherwise the person would stay unable to move or
    // enter anything.
    if (mOwner != nullptr)
        SetCommandsEnabled(*mOwner, 1);
}

bool EActionPrepareAim::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mState);
    return true;
}

bool EActionPrepareAim::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t state = kStart;
    // The stage is the only field stored here. An action loaded in the aiming stage goes on aiming
    // and does not kneel down again.
    if (!maprecord::ReadInt(archive, state))
        return false;
    mState = state;
    return true;
}
