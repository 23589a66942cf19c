/*
 * Drives a thief through a robbery as a small state machine that moves on by at most one state per
 * update. Init stores the victim's id, and Update looks both persons up anew on each call, ending
 * the action when either is gone. The approach hands over to a short path to the victim. Within
 * reach, the thief's role changes first, then the escape path is chosen, and the victim reacts
 * last. The role change and the path search are borrowed from EActionPlantBomb, so changes there
 * also affect this action. The save methods store the state, so a loaded robbery goes on where it
 * stopped.
 */
#include "game/actions/EActionPickpocketing.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPlantBomb.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Height counts too: a thief 60 away along x but 60 lower is about 85 away, which is outside the
// reach of 80.
float Distance(const kit::Vector& a, const kit::Vector& b)
{
    return kit::Vector(a.x - b.x, a.y - b.y, a.z - b.z).Length();
}

// The cry of the victim's prototype gender (0 man, 1 woman); null for any
// other value or without a person prototype.
const char16_t* CryOf(const EPerson& victim)
{
    const EPrototype* prototype = victim.GetPrototype();
    // The type must be checked before the cast below, because static_cast does no check of its own
    // at run time.
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypePerson)
        return nullptr;
    switch (static_cast<const EPersonPrototype*>(prototype)->mGender)
    {
    case 0:
        return EActionPickpocketing::kManCry;
    case 1:
        return EActionPickpocketing::kWomanCry;
    default:
        return nullptr;
    }
}

} // namespace

bool EActionPickpocketing::Init(EGenericObject* owner, EGenericObject* victim,
                                const BLWString& escapePathPrefix, bool armed)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr || EActor::AsPerson(victim) == nullptr)
        return false;
    SetInterruptible(false);
    // The id is kept instead of a pointer, so a victim removed in the meantime shows up as a
    // failed lookup in Update and not as a dangling pointer.
    mTarget = victim->GetId();
    mStartPosition = owner->GetPosition();
    mEscapePathPrefix = escapePathPrefix;
    mArmed = armed;
    return true;
}

int32_t EActionPickpocketing::Update()
{
    EScene* scene = EScene::GetInstance();
    EPerson* victim = scene != nullptr ? EActor::AsPerson(scene->GetGenericObject(mTarget)) : nullptr;
    EPerson* thief = EActor::AsPerson(mOwner);
    if (victim == nullptr || thief == nullptr)
        return kActionDone;
    switch (mState)
    {
    case kStateStart:
        thief->SetSpeed(kSpeed, 0.0f);
        thief->GoToObject(1, victim, kApproachKind, 0, 50, 200);
        // on the run: a gangster in escape mode is not hurt by fire, and the
        // move becomes a run
        if (PersonRoleInfo* role = thief->GetRole())
            role->mEscapeMode = 1;
        thief->UpdateMoveAnimation(false, false);
        mState = kStateApproach;
        return kActionRunning;
    case kStateApproach:
    {
        const kit::Vector at = victim->GetPosition();
        if (Distance(thief->GetPosition(), at) < kLastSteps)
        {
            thief->PushAction<EActionFindPath>(1, at.x, at.y, at.z);
            mState = kStateAtVictim;
        }
        return kActionRunning;
    }
    case kStateAtVictim:
    {
        const kit::Vector at = victim->GetPosition();
        // With the victim 120 away, this update goes back to the approach. The next one finds 120
        // below 200, pushes a new path to the victim's current position and returns here.
        if (Distance(thief->GetPosition(), at) >= kReach)
        {
            // pushed back: the last steps again
            mState = kStateApproach;
            return kActionRunning;
        }
        EActionPlantBomb::BecomeGangster(*thief, mArmed);
        EPath* path = EActionPlantBomb::FindEscapePath(thief->GetPosition(), mEscapePathPrefix);
        // By now the thief is already a gangster. Without a path the action ends here, so there is
        // no flight, no protest and no cry.
        if (path == nullptr)
        {
            ConsolePrintf("?Action Pickpocketing: No nearest path found.");
            return kActionDone;
        }
        thief->mEscapePathName = path->GetName();
        // this aborts and clears the thief's own list, this action too: the
        // list defers that to the end of this update
        thief->SetEscapeMode(true, true, true);
        // Only the protest depends on health. The cry below is played for a victim in any life
        // state.
        if (victim->mLifeState == kPersonHealthy)
        {
            victim->PlayAnimation(BLString("demonstrate"), 1, 0, 0);
            victim->PushAction<EActionWait>(1, kProtestTime);
        }
        if (const char16_t* cry = CryOf(*victim))
        {
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->PlaySample3D(BLWString(cry), at.x, at.y, at.z, false);
        }
        mState = kStateDone;
        return kActionDone;
    }
    case kStateDone:
        return kActionDone;
    default:
        return kActionRunning;
    }
}

bool EActionPickpocketing::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mState);
    archive->WriteInt(mTarget);
    const float start[3] = {mStartPosition.x, mStartPosition.y, mStartPosition.z};
    archive->WriteVector(start);
    archive->WriteString(mEscapePathPrefix);
    archive->WriteBool(mArmed);
    return true;
}

bool EActionPickpocketing::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    int32_t state = 0;
    int32_t target = -1;
    float start[3] = {0.0f, 0.0f, 0.0f};
    BLWString prefix;
    bool armed = false;
    // The reads must keep the order of SerializeTo. They go into locals first, so a failed read
    // leaves this class's own fields as they were.
    if (!maprecord::ReadInt(archive, state) || !maprecord::ReadInt(archive, target) ||
        !maprecord::ReadVector(archive, start) || !archive->ReadStringChecked(&prefix) ||
        !maprecord::ReadBool(archive, armed))
    {
        ConsolePrintf("?EActionPickpocketing::SerializeFrom failed");
        return false;
    }
    mState = state;
    mTarget = target;
    // Only x, y and z are in the archive; the fourth component is set to 1 again, as in the
    // field's initial value.
    mStartPosition = kit::Vector(start[0], start[1], start[2], 1.0f);
    mEscapePathPrefix = prefix;
    mArmed = armed;
    return true;
}
