// Dangers: the reports that reach a person (fire heat, shots, blows, halt
// orders, passing vehicles, the gangsters' threat), the records they leave
// for one response period, the periodic response that turns them into fire
// damage and a flight, the end of a flight, the heat look-up of the patient
// and vehicle searches, the stun timer and the walk along the map path when
// a map starts.
//
// The response period is the controller's fire step: records gather over
// k7_firesteps ticks, the response runs in the tick whose step is 0 and the
// person's update empties the list right after it.

#include "game/persons/EPerson.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EFireObject.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/BLRandom.h"

#include <algorithm>
#include <cmath>

namespace
{

// A flight starts above this strength; at or below it a report only makes
// a walker turn, and a flight ends.
constexpr float kFlightStrength = 3.0f;
constexpr float kFleeStrengthLimit = 70.0f;
constexpr float kFleeFade = 7.0f;
constexpr float kFleeDistance = 250.0f;
constexpr float kFleeDistanceShort = 125.0f;
constexpr float kFleeTargetStep = 75.0f;
// The router's collision mode of a person standing at a point.
constexpr int32_t kPersonCollisionMode = 2;
// Two dangers this opposite each other would cancel out: the later one is
// turned first.
constexpr float kOppositeCosine = -0.91f;
constexpr float kOppositeTurnDegrees = 55.0f;
// A walker whose facing axis and the flee direction have a dot product
// below this walks towards the danger.
constexpr float kTowardsSourceDot = -0.7f;
constexpr float kTurnBackDistance = 100.0f;
constexpr float kLookBackDistance = 10.0f;
constexpr float kHoseProbeDistance = 20.0f;
constexpr float kEnergyThresholdFactor = 0.7f;
constexpr int32_t kFollowCommandKind = 25;
constexpr int32_t kFollowArgs[3] = {150, 150, 200};

enum DangerType : int32_t
{
    kDangerHarm = 0,
    kDangerHeat = 1,
    kDangerShot = 2,
    kDangerBlow = 3,
    kDangerHalt = 4,
    kDangerVehicle = 5,
    kDangerOther = 9,
    kDangerThreat = 11,
};

float RandomUnit()
{
    return static_cast<float>(BLRand()) / 32767.0f;
}

bool IsZero(const kit::Vector& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Where a report comes from: a fire object's own position, else the
// object's position, else the actor's centre.
kit::Vector SourcePoint(EActor* source)
{
    if (const EFireObject* fire = EActor::AsFireObject(source))
        return fire->GetPosition();
    if (const EGenericObject* object = EActor::AsGenericObject(source))
        return object->GetPosition();
    return source->GetCenter();
}

kit::Vector TurnAboutZ(const kit::Vector& v, float degrees)
{
    const float c = std::cos(degrees * kit::kDegToRad);
    const float s = std::sin(degrees * kit::kDegToRad);
    return kit::Vector(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// Away from a passing vehicle and out of its lane: the side of the lane is
// the sign of the triangle (vehicle, vehicle + 1000 m, person).
kit::Vector AwayFromVehicle(const EGenericObject& vehicle, const kit::Vector& person)
{
    const kit::Vector& m = vehicle.mMoveDirection;
    const kit::Vector away = person - vehicle.GetPosition();
    if (IsZero(m) || IsZero(away))
        return away.Normalized();
    const kit::Vector ahead = m * 1000.0f;
    const float area = ahead.x * away.y - ahead.y * away.x;
    const kit::Vector side = area >= 0.0f ? kit::Vector(-m.y, m.x, m.z) : kit::Vector(m.y, -m.x, -m.z);
    return (side.Normalized() + away.Normalized()).Normalized();
}

bool FlightBlocked(EPerson& person, const kit::Vector& target)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr &&
           finder->HasCollision(&person, target, person.GetRotation(), kPersonCollisionMode, 0);
}

bool HeadIsInterruptible(const EGenericObject& object)
{
    const EAction* head = object.GetCurrentAction();
    return head == nullptr || head->IsInterruptible();
}

// A turn-to towards the point at once (turn time 0), pushed with the mode.
void PushTurnTo(EGenericObject& object, int32_t mode, const kit::Vector& point)
{
    if (object.IsPhysicsDriven() || !HeadIsInterruptible(object))
        return;
    ActionPush::PushByName(object, mode, "EActionTurnTo",
                           [&point](EAction& action, EGenericObject* owner)
                           { return action.InitToPoint(owner, point.x, point.y, point.z, 0.0f); });
}

// The map path is given up: no path, forward, the path's speed, no abort.
void StopFollowingPath(EGenericObject& object)
{
    object.AssignPath(nullptr, 1, 0.0f, 0);
}

} // namespace

// ---- Reports ----

void EPerson::OnDanger(int32_t type, float amount, EActor* source)
{
    if (type != kDangerBlow && type != 7 && type != 8 && !IsInsideMapBounds())
        return;
    if (EMission* mission = RunningMission())
        mission->OnPersonDamaged(this, source, type);

    if (type == kDangerHeat && IsGangster() && mRole->mEscapeMode != 0)
        return;
    if (amount < 0.0f || mLifeState != kPersonHealthy || mAirborneCount != 0)
        return;

    const bool noDirection = (IsGangster() || (IsAnimal() && mRole->GetBehaviour() == 12)) &&
                             (type == kDangerShot || type == kDangerOther);
    float strength = amount;
    kit::Vector direction(0.0f, 0.0f, 0.0f);
    switch (type)
    {
    case kDangerHarm:
    case kDangerShot:
    case kDangerBlow:
    {
        ApplyDamage(type, amount, -1, true);
        strength = amount - mResistance[type];
        if (type == kDangerShot && mLifeState != kPersonHealthy)
        {
            const QOR::Game* game = RunningGame();
            const EPerson* shooter = EActor::AsPerson(source);
            if (game != nullptr && game->IsFreeplay() && shooter != nullptr && shooter->IsSquad())
            {
                ReportSquadAttack(EActor::AsGenericObject(source));
                mCulpritId = -1000;
            }
        }
        if (source == nullptr || strength <= 0.0f)
            return;
        break;
    }
    case kDangerHeat:
        break;
    case kDangerHalt:
    case kDangerVehicle:
    case kDangerOther:
    case kDangerThreat:
        if (!(amount > 0.0f) || source == nullptr)
            return;
        break;
    default:
        // the sprays, a vehicle gun and kinds nobody reports leave nothing
        return;
    }

    if (source != nullptr && !noDirection)
    {
        const EGenericObject* vehicle = EActor::AsGenericObject(source);
        if (type == kDangerVehicle && vehicle != nullptr)
            direction = AwayFromVehicle(*vehicle, mPosition);
        else
            direction = (mPosition - SourcePoint(source)).Normalized();
    }
    if (mFollowedPersonId > 0 && type != kDangerVehicle)
    {
        direction = kit::Vector(0.0f, 0.0f, 0.0f);
        strength = 0.0f;
    }

    PersonDanger record;
    record.mStrength = strength;
    record.mDirection = kit::Vector(direction.x, direction.y, direction.z, 1.0f);
    record.mType = type;
    record.mSourceId = source != nullptr ? source->GetId() : -1;
    mDangers.push_back(record);

    if (mPhysicsDriven || mFleeMode != 0 || mLifeState != kPersonHealthy || mCarried != 0 ||
        mCarrierId != -1 || mInWater)
        return;
    if ((mAvoidanceFlags & 1) != 0 && type != kDangerBlow)
        return;
    if (IsCivilianBehaviour2() || IsZero(direction) || strength <= 0.0f)
        return;

    if (strength > kFlightStrength)
    {
        kit::Vector target = mPosition + direction * kFleeDistance;
        if (FlightBlocked(*this, target))
            target = mPosition + direction * kFleeDistanceShort;
        if (type == kDangerShot && IsCurrentAction("EActionInterruptAnim"))
        {
            // the interrupting animation plays on; the walk comes after it
            TruncateActions();
            GoToGroundPoint(0, target, false);
        }
        else
        {
            GoToGroundPoint(4, target, false);
        }
    }
    else
    {
        if (!IsCurrentAction("EActionFindPath") && !IsCurrentAction("EActionMove"))
            return;
        const kit::Vector forward = mRotation * kit::Vector(1.0f, 0.0f, 0.0f);
        if (!(forward.Dot(direction) < kTowardsSourceDot))
            return;
        PushTurnTo(*this, 4, mPosition - direction * kTurnBackDistance);
    }
    mFleeMode = type == kDangerHalt ? 1 : 2;
    StopFollowingPath(*this);
}

bool EPerson::IsHeating() const
{
    if (InReplicaGame())
        return EGenericObject::IsHeating();
    mHeating = false;
    if (mLifeState != kPersonHealthy)
        return false;
    for (const PersonDanger& danger : mDangers)
    {
        if (danger.mType == kDangerHeat && danger.mStrength > 0.0f)
        {
            mHeating = true;
            return true;
        }
    }
    return false;
}

// ---- The response ----

void EPerson::UpdateDangerResponse()
{
    if (mLifeState != kPersonHealthy)
    {
        mFleeMode = 0;
        return;
    }
    const QOR::Game* game = RunningGame();
    if (game == nullptr || game->GetFireUpdatePhase() != 0)
        return;

    float heat = 0.0f;
    float shots = 0.0f;
    bool alarm = false;
    for (const PersonDanger& danger : mDangers)
    {
        if (danger.mType == kDangerHeat)
            heat += danger.mStrength;
        else if (danger.mType == kDangerShot)
            shots += danger.mStrength;
        if (danger.mType == kDangerShot || danger.mType == kDangerVehicle)
            alarm = true;
    }
    if (alarm && IsGangster())
        static_cast<PersonRoleGangster*>(mRole.get())->mAlerted = 1;

    auto clearFlee = [this]
    {
        mFleeDirection = kit::Vector(0.0f, 0.0f, 0.0f, mFleeDirection.w);
        mFleeStrength = 0.0f;
    };
    if (heat > kFlightStrength)
    {
        ApplyDamage(kDamageFire, heat, -1, true);
        if (mLifeState != kPersonHealthy || mPhysicsDriven)
            clearFlee();
    }
    if (IsCivilianBehaviour2())
        clearFlee();
    mFleeStrength = std::max(0.0f, mFleeStrength - kFleeFade);

    const bool forced = IsCommandable() && !IsSelected() && mEnergy < mFleeEnergyThreshold &&
                        (heat > 0.0f || (shots != 0.0f && !HasCommand(BLString("Shoot"))));

    const bool mayFlee = !mPhysicsDriven && mLifeState == kPersonHealthy && mCarried == 0 && !IsInVehicle() &&
                         mCarrierId == -1 && !mInWater;
    int32_t level = 1;
    if (mayFlee && !mDangers.empty())
    {
        kit::Vector v = mFleeDirection * mFleeStrength;
        for (const PersonDanger& danger : mDangers)
        {
            if (!(danger.mStrength > 0.0f))
                continue;
            if ((mAvoidanceFlags & 1) != 0 && danger.mType != kDangerBlow && !forced)
                continue;
            kit::Vector direction = danger.mDirection;
            if (!IsZero(v) && !IsZero(direction) &&
                v.Dot(direction) / (v.Length() * direction.Length()) < kOppositeCosine)
                direction = TurnAboutZ(direction, kOppositeTurnDegrees);
            v += direction * danger.mStrength;
            if (danger.mType != kDangerHalt)
                level = 2;
        }
        if (!IsZero(v))
        {
            mFleeStrength = std::min(v.Length(), kFleeStrengthLimit);
            v.Normalize();
            const EScene* scene = EScene::GetInstance();
            const EFirehose* hose = IsSquad() && scene != nullptr && GetFirehoseId() != -1
                                        ? scene->GetFirehose(GetFirehoseId())
                                        : nullptr;
            if (hose != nullptr && hose->IsBeyondReach(mPosition + v * kHoseProbeDistance))
            {
                // back towards the hose's last joint, which keeps the reach
                const kit::Vector back = (hose->GetJoint(2) - mPosition).Normalized();
                mFleeDirection = kit::Vector(back.x, back.y, back.z, 1.0f);
            }
            else
            {
                mFleeDirection = kit::Vector(v.x, v.y, v.z, 1.0f);
            }
        }
    }

    if (mayFlee && mFleeStrength > kFlightStrength)
    {
        int32_t mode = 4;
        if (mFleeMode == 0)
            StopFollowingPath(*this);
        else if (IsCurrentAction("EActionFindPath"))
            mode = 0;
        mFleeMode = std::max(mFleeMode, level);

        const kit::Vector direction(mFleeDirection.x, mFleeDirection.y, mFleeDirection.z);
        kit::Vector target = mPosition + direction * kFleeDistance;
        // the router may report collisions far along the direction: after
        // the last step the last point tried is taken
        for (int32_t step = 0; step < kFleeTargetSteps && FlightBlocked(*this, target); ++step)
            target += direction * kFleeTargetStep;

        if (mode == 0 && IsCurrentAction("EActionFindPath"))
        {
            const EAction* second = GetSecondAction();
            if (second != nullptr && second->IsClass("EActionFindPath"))
                GetActionList().RemoveLast();
        }
        GoToGroundPoint(mode, target, false);
    }

    if (mFleeMode != 0 && (mFleeStrength <= kFlightStrength || (IsCommandable() && IsSelected())))
        EndFlight();
}

void EPerson::EndFlight()
{
    mFleeMode = 0;
    mFleeEnergyThreshold = kEnergyThresholdFactor * mEnergy;
    const kit::Vector direction(mFleeDirection.x, mFleeDirection.y, mFleeDirection.z);
    const kit::Vector lookBack = mPosition - direction * kLookBackDistance;
    mFleeStrength = 0.0f;
    mFleeDirection = kit::Vector(0.0f, 0.0f, 0.0f, mFleeDirection.w);

    if (mCarried != 0 || IsInVehicle() || mCarrierId != -1 || mLifeState != kPersonHealthy || IsHidden() ||
        HasFlags(kObjectFlagInvisible) || mPhysicsDriven)
        return;

    if (mRole != nullptr && mRole->mEscapeMode != 0)
    {
        SetPathByWideName(mEscapePathName, mPathForward, mPathSpeed);
        return;
    }

    const EScene* scene = EScene::GetInstance();
    EPerson* followed =
        mFollowedPersonId >= 0 && scene != nullptr ? scene->GetPerson(mFollowedPersonId) : nullptr;
    if (followed != nullptr && HeadIsInterruptible(*this))
    {
        EOrderLeg leg;
        leg.mForm = EOrderLeg::kObject;
        leg.mObject = followed;
        leg.mCommandKind = kFollowCommandKind;
        std::copy(std::begin(kFollowArgs), std::end(kFollowArgs), leg.mArgs);
        ActionPush::PushByName(*this, 4, "EActionFindPath",
                               [&leg](EAction& action, EGenericObject* owner)
                               { return action.InitOrderLeg(owner, leg); });
        return;
    }

    if (!HasActions() || IsCurrentAction("EActionWait") || IsCurrentAction("EActionFindPath") ||
        IsCurrentAction("EActionMove"))
    {
        PushTurnTo(*this, 4, lookBack);
        PushAction<EActionWait>(0, 3.0f + 5.0f * RandomUnit());
        PlayIdleAnimation();
    }
    if (!mPathName.IsEmpty())
        SetPathByWideName(mPathName, mPathForward, mPathSpeed);
}

void EPerson::ResetFlee()
{
    mFleeMode = 0;
    mFleeDirection = kit::Vector(0.0f, 0.0f, 0.0f, mFleeDirection.w);
    mFleeStrength = 0.0f;
}

void EPerson::UpdateStunned()
{
    const QOR::Game* game = RunningGame();
    if (mStunned != 0 && game != nullptr && game->GetClock().GetGameTime() > mStunnedUntil)
        mStunned = 0;
}

// ---- Heat at a point ----

float EPerson::GetHeatAt(const kit::Vector& position) const
{
    const EScene* scene = EScene::GetInstance();
    if (mFireObject == nullptr || scene == nullptr)
        return 0.0f;
    const EOpenHouse* house = GetHouse();
    const ESceneActorTable& fires = scene->GetFireList();
    float sum = 0.0f;
    for (int32_t index = 0; index < ESceneActorTable::kCapacity; ++index)
    {
        EActor* actor = fires.GetAt(index);
        if (actor == nullptr)
            break;
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr || !fire->IsActive())
            continue;
        // fires inside a house heat only who is in it, and the other way
        // round
        const EGenericObject* owner = fire->GetOwner();
        const bool inside = fire->IsInHouse();
        if (house == nullptr && (inside || (owner != nullptr && owner->mHouseId != -1)))
            continue;
        if (static_cast<const EGenericObject*>(house) == owner && !inside)
            continue;
        if (house != nullptr && owner != nullptr && static_cast<const EGenericObject*>(house) != owner &&
            owner->mHouseId != house->GetId())
            continue;

        // a fire without an outer radius heats no point
        const float outer = fire->GetOuterRadius();
        if (!(outer > 0.0f))
            continue;
        const float d =
            1.0f - ((fire->GetPosition() - position).Length() - mFireObject->GetInnerRadius()) / outer;
        if (d >= 1.0f)
            sum += fire->GetTemperature();
        else if (d > 0.0f)
            sum += fire->GetTemperature() * d * d;
    }
    return sum;
}

// ---- The map start ----

void EPerson::StartDefaultPath()
{
    if (mCarried != 0 || (mLifeState != kPersonHealthy && !IsDrowning()) || IsInVehicle() ||
        mCarrierId != -1 || mPhysicsDriven)
        return;
    if (mPathName.IsEmpty() && mEscapePathName.IsEmpty())
        return;
    PushAction<EActionWait>(0, 4.0f * RandomUnit());
    const bool escape = mRole != nullptr && mRole->mEscapeMode != 0;
    SetPathByWideName(escape ? mEscapePathName : mPathName, true, 0.0f);
}

// ---- The own fire object follows ----

void EPerson::UpdateAttachments()
{
    EGenericObject::UpdateAttachments();
    if (mFireObject != nullptr)
        mFireObject->SetTransform(mPosition, mRotation);
}

void EPerson::UpdateChildModels()
{
    EGenericObject::UpdateChildModels();
    if (mFireObject != nullptr)
        mFireObject->SetTransform(mPosition, mRotation);
}
