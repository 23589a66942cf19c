/*
 * Sends a person to a bomb, starts the bomb and turns the person into a fleeing gangster. Init
 * fixes the bomb's place once, and the approach, the last steps and the reach test all use that
 * stored point, while the bomb itself is looked up by id in each update. At the bomb the order is
 * fixed: bomb, role, escape path, escape mode. FindEscapePath and BecomeGangster are static and
 * keep no state, which lets the pickpocket use them as well.
 */
#include "game/actions/EActionPlantBomb.h"

#include "game/actions/EActionBomb.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/map/EPath.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Measured in all three axes: 50 off in each gives about 87, which is too far to plant at a reach
// of 80.
float Distance(const kit::Vector& a, const kit::Vector& b)
{
    return kit::Vector(a.x - b.x, a.y - b.y, a.z - b.z).Length();
}

} // namespace

bool EActionPlantBomb::Init(EGenericObject* owner, EGenericObject* bomb, const BLWString& escapePathPrefix,
                            float bombTime, bool armed, int32_t culprit)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr || bomb == nullptr)
        return false;
    SetInterruptible(false);
    mBomb = bomb->GetId();
    mStartPosition = owner->GetPosition();
    // a bomb waiting to be planted is hidden: it lies where it will show
    mBombPosition = bomb->IsHidden() ? bomb->mPlacedPosition : bomb->GetPosition();
    mEscapePathPrefix = escapePathPrefix;
    mArmed = armed;
    mBombTime = bombTime;
    mCulprit = culprit;
    return true;
}

// Looks at each actor of the scene on every call, so it suits a single decision better than a call
// per update.
EPath* EActionPlantBomb::FindEscapePath(const kit::Vector& point, const BLWString& prefix)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    const int32_t length = prefix.Length();
    EPath* best = nullptr;
    float bestDistance = 1e30f;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        EPath* path = EActor::AsPath(node->mValue);
        // the name must begin with the prefix, not merely contain it
        if (path == nullptr || path->GetName().Left(length) != prefix)
            continue;
        const float distance = path->GetDistanceToLane(point, EPath::kLineCentre, nullptr, nullptr);
        // For distances of 500, 300 and 300 in map order, the second path wins, because an equal
        // distance does not replace the best so far.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = path;
        }
    }
    return best;
}

// An unarmed person keeps whatever equipment it has; nothing is taken away here.
void EActionPlantBomb::BecomeGangster(EPerson& person, bool armed)
{
    person.SetRole(kPersonRoleGangster);
    if (armed)
        person.SetEquipment(kEquipmentGun);
    // The role is fetched after SetRole because the behaviour belongs to the gangster role.
    // Fetched earlier, it would be the previous role, and the cast could give null and skip the
    // behaviour.
    if (auto* role = dynamic_cast<PersonRoleGangster*>(person.GetRole()))
        role->SetBehaviour(armed ? kArmedBehaviour : kUnarmedBehaviour);
}

int32_t EActionPlantBomb::Update()
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* bomb = scene != nullptr ? scene->GetGenericObject(mBomb) : nullptr;
    EPerson* bomber = EActor::AsPerson(mOwner);
    // A bomb that has disappeared ends the action as done, not as failed.
    if (bomb == nullptr || bomber == nullptr)
        return kActionDone;
    switch (mState)
    {
    case kStateStart:
        bomber->SetSpeed(kSpeed, 0.0f);
        bomber->GoToGroundPoint(1, mBombPosition, false);
        // on the run: a gangster in escape mode is not hurt by fire, and the
        // move becomes a run
        if (PersonRoleInfo* role = bomber->GetRole())
            role->mEscapeMode = 1;
        bomber->UpdateMoveAnimation(false, false);
        mState = kStateApproach;
        return kActionRunning;
    case kStateApproach:
        // The next state is entered as soon as the last steps are pushed, so they are not pushed
        // again while the bomber stays within reach of the bomb.
        if (Distance(bomber->GetPosition(), mBombPosition) < kLastSteps)
        {
            bomber->PushAction<EActionFindPath>(1, mBombPosition.x, mBombPosition.y, mBombPosition.z);
            mState = kStateAtBomb;
        }
        return kActionRunning;
    case kStateAtBomb:
    {
        if (Distance(bomber->GetPosition(), mBombPosition) >= kPlantReach)
        {
            // pushed back: the last steps again
            mState = kStateApproach;
            return kActionRunning;
        }
        bomb->Show();
        // The countdown is pushed onto the bomb and not onto the bomber, so it does not depend on
        // this action, which ends in the same update.
        bomb->PushAction<EActionBomb>(4, mBombTime, mCulprit);
        BecomeGangster(*bomber, mArmed);
        EPath* path = FindEscapePath(bomber->GetPosition(), mEscapePathPrefix);
        // The bomb is already shown and started at this point, so a missing path costs the bomber
        // the flight but does not stop the countdown.
        if (path == nullptr)
        {
            ConsolePrintf("?Action PlantBomb: No nearest path found.");
            return kActionDone;
        }
        bomber->mEscapePathName = path->GetName();
        bomber->SetEscapeMode(true, false, true);
        mState = kStateDone;
        return kActionDone;
    }
    case kStateDone:
        return kActionDone;
    default:
        return kActionRunning;
    }
}

void EActionPlantBomb::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mBomb);
}

bool EActionPlantBomb::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mState);
    archive->WriteInt(mBomb);
    const float start[3] = {mStartPosition.x, mStartPosition.y, mStartPosition.z};
    archive->WriteVector(start);
    archive->WriteString(mEscapePathPrefix);
    archive->WriteBool(mArmed);
    // The place is saved instead of being worked out again, because Init's choice depends on
    // whether the bomb was hidden at that moment.
    const float at[3] = {mBombPosition.x, mBombPosition.y, mBombPosition.z};
    archive->WriteVector(at);
    archive->WriteFloat(mBombTime);
    archive->WriteInt(mCulprit);
    return true;
}

bool EActionPlantBomb::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    int32_t state = 0;
    int32_t bomb = -1;
    float start[3] = {0.0f, 0.0f, 0.0f};
    BLWString prefix;
    bool armed = false;
    float at[3] = {0.0f, 0.0f, 0.0f};
    float bombTime = 0.0f;
    int32_t culprit = -1;
    // Same order as in SerializeTo; a change to one needs the same change in the other. Locals
    // take the values first, so a record that breaks off midway leaves the fields of this class
    // unchanged.
    if (!maprecord::ReadInt(archive, state) || !maprecord::ReadInt(archive, bomb) ||
        !maprecord::ReadVector(archive, start) || !archive->ReadStringChecked(&prefix) ||
        !maprecord::ReadBool(archive, armed) || !maprecord::ReadVector(archive, at) ||
        !maprecord::ReadFloat(archive, bombTime) || !maprecord::ReadInt(archive, culprit))
    {
        ConsolePrintf("?EActionPlantBomb::SerializeFrom failed");
        return false;
    }
    mState = state;
    mBomb = bomb;
    mStartPosition = kit::Vector(start[0], start[1], start[2], 1.0f);
    mEscapePathPrefix = prefix;
    mArmed = armed;
    mBombPosition = kit::Vector(at[0], at[1], at[2], 1.0f);
    mBombTime = bombTime;
    mCulprit = culprit;
    return true;
}
