// The person's roles: construction with the capability flags, the role
// change of the person, behaviour bounds, speeds, the civilian's waiting
// point and the gangster's helpers. The records are in
// PersonRole_Records.cpp; the behaviours themselves in the behaviour files.

#include "game/persons/PersonRole.h"

#include "game/controller/Game.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitCollision.h"
#include "platform/kit/KitEntity.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

// Object flag of gangsters.
constexpr uint32_t kGangsterFlag = 256;
// The visibility trace of persons.
constexpr int32_t kSightTraceKind = 17;
constexpr int32_t kSightTraceMask = 8286;

// Without a scene the answer is false, and SetRole then applies its starting values.
bool SceneRestoresState()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsReadingSaveGame();
}

// The highest behaviour index of the role type; -1 when it has none.
int32_t MaxBehaviour(int32_t roleType)
{
    // The limits are inclusive, and EPerson::SetBehaviour relies on them: a type given a limit
    // here also needs its own case there, or its role would be cast to PersonRoleAnimal.
    switch (roleType)
    {
    case kPersonRoleCivilian:
        return 8;
    case kPersonRoleSquad:
        return 4;
    case kPersonRoleGangster:
        return 13;
    case kPersonRoleAnimal:
        return 15;
    default:
        return -1;
    }
}

} // namespace

// ---- The base role

PersonRoleInfo::PersonRoleInfo(EPerson* person, int32_t type) : mType(type), mPerson(person)
{
    // Without a person the type is still stored and the capability flags keep their default 0.
    if (person == nullptr)
        return;
    mIsRescueDog = person->PrototypeHasAnimation(BLString("bark")) ? 1 : 0;
    mIsParamedic = person->PrototypeHasAnimation(BLString("paramedicput")) ? 1 : 0;
    // Needs mIsParamedic from the line above: a person with the Heal command whose prototype also
    // has the paramedic animation does not count as a healer.
    mCanHeal = person->HasCommand(BLString("Heal")) && mIsParamedic == 0 ? 1 : 0;
    mCanAimedShot = person->HasCommand(BLString("AimedShot")) ? 1 : 0;
    mIsDiver = person->HasCommand(BLString("Dive")) ? 1 : 0;
    mIsDogHandler = person->HasCommand(BLString("CallDog")) ? 1 : 0;
    mCanNegotiate = person->HasCommand(BLString("Negotiate")) ? 1 : 0;
    mCanGetFlashgrenade = person->HasCommand(BLString("GetFlashgrenade")) ? 1 : 0;
}

PersonRoleInfo::~PersonRoleInfo() = default;

void PersonRoleInfo::UpdateBehaviour()
{
    // The civilian, squad, gangster and animal classes override this method, which leaves it as
    // the update of the drowning role.
    StopAtWaitingPoint(0);
}

// The reductions multiply. A move speed of 10 for a person that cannot run and holds equipment 2
// gives 10 * 0.5 * 0.75 = 3.75; a diver pulling an object gets 10 * 0.475 * 0.5 = 2.375.
float PersonRoleInfo::GetBaseSpeed() const
{
    if (mPerson == nullptr)
        return 0.0f;
    float speed = mPerson->mMoveSpeed;
    if (!mPerson->CanRun())
        speed *= 0.5f;
    const int32_t equipment = mPerson->GetEquipment();
    if (equipment == 2 || equipment == 4)
        speed *= 0.75f;
    if (mIsDiver != 0)
        speed *= 0.475f;
    if (mType == kPersonRoleDrowning && !mPerson->mInWater)
        speed *= 0.25f;
    if (mPerson->mPulledObjectId != -1)
        speed *= 0.5f;
    return speed;
}

float PersonRoleInfo::GetSpeed() const
{
    return GetBaseSpeed();
}

PersonRoleInfo* PersonRoleInfo::GetShadowRole() const
{
    if (mPerson == nullptr)
        return nullptr;
    EPerson* copy = EActor::AsPerson(mPerson->GetNetCopy());
    return copy != nullptr ? copy->GetRole() : nullptr;
}

// The counter lives in the person, so it carries over when the role object is replaced. Without a
// person it reads as 0 and the setter does nothing.
int32_t PersonRoleInfo::GetPersonSendTimer() const
{
    return mPerson != nullptr ? mPerson->GetNetRoundsWaited() : 0;
}

void PersonRoleInfo::SetPersonSendTimer(int32_t value)
{
    if (mPerson != nullptr)
        mPerson->SetNetRoundsWaited(value);
}

// ---- Civilian

PersonRoleCivilian::PersonRoleCivilian(EPerson* person, int32_t behaviour)
    : PersonRoleInfo(person, kPersonRoleCivilian), mBehaviour(behaviour)
{
}

// When SetRole replaces the role, this runs with the person's mRole already pointing to the new
// one, because unique_ptr stores the new pointer before it deletes the old object.
PersonRoleCivilian::~PersonRoleCivilian()
{
    // A network copy shares its person's identifier: the real person stays
    // registered.
    if (mWaitingPointId >= 0 && mPerson != nullptr && !mPerson->IsNetCopy())
    {
        const EScene* scene = EScene::GetInstance();
        if (EWaitingPoint* point = scene != nullptr ? scene->GetWaitingPoint(mWaitingPointId) : nullptr)
            point->RemoveWaiting(mPerson);
    }
    mWaitingPointId = -1;
    mWaitingPointRef = -1;
}

// The role keeps an identifier and looks the point up on each call, so callers must expect null
// even while mWaitingPointRef is set.
EWaitingPoint* PersonRoleCivilian::GetWaitingPoint() const
{
    const EScene* scene = EScene::GetInstance();
    return mWaitingPointRef >= 0 && scene != nullptr ? scene->GetWaitingPoint(mWaitingPointRef) : nullptr;
}

void PersonRoleCivilian::SetWaitingPoint(EWaitingPoint* point)
{
    EPerson* person = mPerson;
    // Only a civilian that had a point and now gets none resumes its path. The test reads the old
    // mWaitingPointRef, so it must come before the assignment below.
    if (mWaitingPointRef >= 0 && point == nullptr && mBehaviour == 1 && person != nullptr &&
        person->mCarried == 0 && !person->IsInVehicle() && person->mLifeState == kPersonHealthy &&
        !person->mPathName.IsEmpty() && !person->mPhysicsDriven)
    {
        person->SetPathByWideName(person->mPathName, person->mPathForward, person->mPathSpeed);
    }
    // Both identifiers change together: GetWaitingPoint looks up the first, the destructor signs
    // off with the second.
    mWaitingPointRef = point != nullptr ? point->GetId() : -1;
    mWaitingPointId = mWaitingPointRef;
    mArrived = 0;
}

// ---- Squad

PersonRoleSquad::PersonRoleSquad(EPerson* person, int32_t behaviour)
    : PersonRoleInfo(person, kPersonRoleSquad), mBehaviour(behaviour)
{
}

// ---- Gangster

PersonRoleGangster::PersonRoleGangster(EPerson* person) : PersonRoleInfo(person, kPersonRoleGangster)
{
    // mBehaviour already starts at 1; the call is needed for the icon.
    SetBehaviour(1);
}

// Change the behaviour through this method: a direct write to mBehaviour would leave the icon as
// the previous behaviour set it.
void PersonRoleGangster::SetBehaviour(int32_t behaviour)
{
    mBehaviour = behaviour;
    if (mPerson != nullptr)
        mPerson->ShowEscapeIcon(behaviour != 4 && behaviour != 5);
}

bool PersonRoleGangster::CanTarget(const EPerson* person) const
{
    // Asks for the command at the moment of the call, not for the flag that the other person's
    // role stored when it was built.
    return person != nullptr && (mAttackNegotiators != 0 || !person->HasCommand(BLString("Negotiate")));
}

bool PersonRoleGangster::CanSee(const EGenericObject* person) const
{
    if (mPerson == nullptr || person == nullptr)
        return false;
    const kit::Vector from = mPerson->GetCenter();
    const kit::Vector to = person->GetCenter();
    const kit::Vector toPerson(to.x - from.x, to.y - from.y, to.z - from.z, 1.0f);
    float difference = std::fabs(HeadingFromVector(toPerson) - HeadingFromVector(mPerson->GetDirection()));
    // Headings wrap around, so a difference above pi is measured the other way: 350 and 10 degrees
    // differ by 340, which becomes 20. That passes a view angle of 60 (half is 30) but fails one
    // of 30 (half is 15).
    if (difference > std::numbers::pi_v<float>)
        difference = 2.0f * std::numbers::pi_v<float> - difference;
    if (difference * 180.0f / std::numbers::pi_v < float >> mViewAngle * 0.5f)
        return false;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // Without a route finder the view angle alone decides.
    if (finder == nullptr)
        return true;
    // The line runs from centre to centre, so both ends are left out; otherwise their own bodies
    // could count as obstacles.
    const std::vector<const EActor*> ignored{mPerson, person};
    return !finder->TraceLine(from, to, kSightTraceKind, kSightTraceMask, ignored);
}

EGenericObject* PersonRoleGangster::TraceBeyond(EGenericObject* object, EGenericObject* other)
{
    if (object == nullptr || other == nullptr)
        return nullptr;
    const kit::Vector start = object->GetCenter();
    const kit::Vector through = other->GetCenter();
    // Doubles the distance: from x = 0 through x = 10 the ray ends at x = 20, so it can also find
    // something behind the other object when it misses that one.
    const kit::Vector end(start.x + 2.0f * (through.x - start.x), start.y + 2.0f * (through.y - start.y),
                          start.z + 2.0f * (through.z - start.z), 1.0f);
    kit::Entity* otherEntity = other->GetEntity();
    // The accuracy is remembered, switched for this one trace and put back before the result is
    // examined, so no return path leaves the entity changed.
    const int32_t accuracy = otherEntity != nullptr ? otherEntity->GetTraceAccuracy() : 0;
    if (otherEntity != nullptr)
        otherEntity->SetTraceAccuracy(kit::kTraceCustomBox);
    kit::TraceHit hit;
    // Here a result of 0 means that the line hit something; ERouteFinder::TraceLine in CanSee
    // reports that with true.
    const bool blocked =
        kit::GetCollisionToolkit().TraceLine(start, end, -1, object->GetEntity(), nullptr, &hit) == 0;
    if (otherEntity != nullptr)
        otherEntity->SetTraceAccuracy(accuracy);
    const EScene* scene = EScene::GetInstance();
    if (!blocked || hit.entity == nullptr || scene == nullptr)
        return nullptr;
    return scene->FindGenericObjectByEntity(hit.entity);
}

// Leaves mAlerted set, so a further call starts the escape again; TakeEscapeRequest clears it.
bool PersonRoleGangster::CheckEscapeRequest()
{
    if (mAlerted != 0 && mPerson != nullptr)
        mPerson->StartEscape();
    return false;
}

bool PersonRoleGangster::TakeEscapeRequest()
{
    if (mAlerted != 0 && mPerson != nullptr)
        mPerson->StartEscape();
    // Cleared after the test above, so a second call starts no escape unless the gangster was
    // alerted again.
    mAlerted = 0;
    return true;
}

bool PersonRoleGangster::NotifyMissionOnce()
{
    if (mWarned == 0)
    {
        const QOR::Game* game = QOR::Game::GetInstance();
        if (EMission* mission = game != nullptr ? game->GetMission() : nullptr)
            mission->OnLimitReached(mPerson);
        // Set even when there was no mission to tell, so the notice is not repeated later.
        mWarned = 1;
    }
    return true;
}

// ---- Animal

PersonRoleAnimal::PersonRoleAnimal(EPerson* person)
    : PersonRoleInfo(person, kPersonRoleAnimal), mSoundTimer(5.0f + static_cast<float>(BLRand() % 25))
{
}

PersonRoleAnimal::~PersonRoleAnimal() = default;

float PersonRoleAnimal::GetSpeed() const
{
    if (mIsRescueDog != 0)
        return 4.0f;
    const bool canRun = mPerson != nullptr && mPerson->CanRun();
    const float base = canRun ? 2.0f : 1.0f;
    // One factor for each behaviour from 0 to 13; the array size and the bound below must change
    // together. Behaviour 10 gives 2 * 6 = 12 for an animal that can run and 1 * 6 = 6 for one
    // that cannot.
    static constexpr float kFactors[14] = {2.0f, 1.4f, 2.0f, 1.7f, 2.5f, 3.0f, 1.9f,
                                           3.0f, 3.0f, 2.8f, 6.0f, 1.0f, 2.0f, 2.6f};
    if (mBehaviour >= 0 && mBehaviour <= 13)
        return base * kFactors[mBehaviour];
    // This speed does not depend on whether the animal can run.
    if (mBehaviour == 14)
        return 7.0f;
    if (mBehaviour == 15)
        return canRun ? 7.5f : 2.5f;
    return GetBaseSpeed();
}

// ---- The person's role

void EPerson::SetRole(int32_t& type, bool drowningWithoutDamage)
{
    // Assigning the present type again keeps the role object, and with it the behaviour and all
    // other role state.
    if (type == 0 || type == GetRoleType())
        return;
    // The starting value for all types; squad and gangster roles replace it with 1 below unless a
    // save is being read.
    mAvoidanceFlags = 2;
    std::unique_ptr<PersonRoleInfo> role;
    // The new role is built while mRole still holds the old one, so whatever a constructor calls
    // on the person still meets the former role.
    switch (type)
    {
    case kPersonRoleCivilian:
        role = std::make_unique<PersonRoleCivilian>(this, 0);
        break;
    case kPersonRoleSquad:
        role = std::make_unique<PersonRoleSquad>(this, 0);
        break;
    case kPersonRoleGangster:
        role = std::make_unique<PersonRoleGangster>(this);
        break;
    case kPersonRoleDrowning:
        role = std::make_unique<PersonRoleInfo>(this, kPersonRoleDrowning);
        break;
    case kPersonRoleAnimal:
        role = std::make_unique<PersonRoleAnimal>(this);
        break;
    default:
        return;
    }

    const bool restoring = SceneRestoresState();
    // While a save is read, these starting values are skipped, so setting the drowning role then
    // does not injure the person.
    if (!restoring)
    {
        switch (type)
        {
        case kPersonRoleCivilian:
            mTerrainClass = 9;
            break;
        case kPersonRoleSquad:
            mTerrainClass = 10;
            mAvoidanceFlags = 1;
            mClassified = 1;
            break;
        case kPersonRoleGangster:
            mTerrainClass = 9;
            mAvoidanceFlags = 1;
            break;
        case kPersonRoleDrowning:
            // The first branch writes the injured state straight into the fields and hides the
            // icon; the second leaves the injury to Injure.
            if (drowningWithoutDamage)
            {
                mLifeState = kPersonInjured;
                mEnergy = 0.0f;
                mInjuryKind = kDamageDrowning;
                ShowEscapeIcon(false);
            }
            else
            {
                Injure(kDamageDrowning, true, -1);
            }
            mTerrainClass = 9;
            SetStandingTraceBox();
            break;
        // Only the animal type arrives here, because the first switch has already returned for
        // unknown types.
        default:
            // A new animal role starts with behaviour 0, which walks.
            mTerrainClass = 13;
            break;
        }
    }
    // Outside the restoring test, so a gangster gets its flag while a save is read too.
    if (type == kPersonRoleGangster)
        SetFlags(kGangsterFlag);

    // the old role (a civilian leaves its waiting point) goes after the new
    // one exists
    mRole = std::move(role);

    // Comes after the swap, so the question whether the person can be commanded is asked with the
    // new role in place.
    if (!restoring)
        SetCommandable(CanBeCommanded(), 0);
}

bool EPerson::SetBehaviour(int32_t behaviour)
{
    // The limit itself is accepted: a squad member takes 0 to 4 and refuses 5. The drowning role
    // has the limit -1 and refuses every index, so the default case below gets only animals and
    // its cast holds.
    if (behaviour < 0 || mRole == nullptr || behaviour > MaxBehaviour(mRole->mType))
        return false;
    switch (mRole->mType)
    {
    case kPersonRoleCivilian:
    {
        auto* civilian = static_cast<PersonRoleCivilian*>(mRole.get());
        if (civilian->mWaitingPointRef >= 0)
        {
            // Signs off before the next call, because SetWaitingPoint(nullptr) clears the
            // identifier by which the point is found.
            if (EWaitingPoint* point = civilian->GetWaitingPoint())
                point->RemoveWaiting(this);
            civilian->SetWaitingPoint(nullptr);
        }
        // Must stay after SetWaitingPoint, which tests the old behaviour: a civilian going from 1
        // to 3 resumes its path only because mBehaviour is still 1 at that moment.
        civilian->mBehaviour = behaviour;
        break;
    }
    case kPersonRoleSquad:
        static_cast<PersonRoleSquad*>(mRole.get())->mBehaviour = behaviour;
        break;
    case kPersonRoleGangster:
        // Uses the role's own setter, which also updates the escape icon.
        static_cast<PersonRoleGangster*>(mRole.get())->SetBehaviour(behaviour);
        break;
    default:
        static_cast<PersonRoleAnimal*>(mRole.get())->mBehaviour = behaviour;
        break;
    }
    return true;
}
