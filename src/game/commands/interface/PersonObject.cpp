/*
 * Reads and steers a person through a handle that checks, before each use, that the person is
 * still there. Life values are plain fields read and written directly, while damage, healing,
 * animations and messages are forwarded to the person's own methods. Values that belong to a role
 * need a cast of the role pointer, so the role type is compared first, often in a small helper
 * that returns null for the wrong role. Most setters do nothing on a mismatch; a few report it by
 * returning false.
 */
#include "game/commands/interface/PersonObject.h"

#include "game/actions/EActionExtinguish.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLConsole.h"

namespace
{
// Exclusive upper bound for the resistance index, so kinds 0 to 7 are accepted. It must not exceed
// the length of the person's table, since the guards below rely on it alone.
constexpr int32_t kResistanceCount = 8;
// The same kind of bound for the contamination flags: kinds 0 to 2.
constexpr int32_t kContaminationCount = 3;
// A firefighter whose resistance to fire reaches this wears the heavy gear.
constexpr float kHeavyGearFireResistance = 4000.0f;

EPerson* AsPerson(EActor* actor)
{
    return actor != nullptr && actor->GetType() == kActorPerson ? static_cast<EPerson*>(actor) : nullptr;
}

// Builds a string object for every question, so a chain of these tests costs one string and one
// lookup per command.
bool Has(const EPerson& person, const char* command)
{
    return person.HasCommand(BLString(command));
}
} // namespace

// Keeps the pointer as given; the kind is tested later by IsValid.
PersonObject::PersonObject(EPerson* person) : GameObject(person), mPerson(person) {}

// The virtual IsValid lets a derived handle apply its own rule; if it fails, no person is taken
// over.
PersonObject::PersonObject(const GameObject& other) : GameObject(other)
{
    if (other.IsValid())
        mPerson = AsPerson(other.GetGenericObject());
}

PersonObject::PersonObject(const ObjectHandle& other) : GameObject(other)
{
    // Uses the object that the base constructor has just set; null is handled by AsPerson.
    mPerson = AsPerson(mObject);
}

// Changes the typed pointer only. The base object stays, so an empty handle does not become valid
// through this call, and null makes a valid one invalid.
void PersonObject::SetPerson(EActor* actor)
{
    mPerson = AsPerson(actor);
}

bool PersonObject::IsValid() const
{
    // Each test protects the next: the base check, then the null test, then the read of the type
    // through the pointer.
    return GameObject::IsValid() && mPerson != nullptr && mPerson->GetType() == kActorPerson;
}

// ---- damage, healing and contamination

void PersonObject::ApplyDamage(int32_t kind, float amount)
{
    if (IsValid())
        mPerson->ApplyDamage(kind, amount, -1, true);
}

bool PersonObject::HealAmount(float amount)
{
    return IsValid() && mPerson->Heal(amount);
}

void PersonObject::Injure(int32_t kind, bool keepAnimation)
{
    if (IsValid())
        mPerson->Injure(kind, keepAnimation, -1);
}

void PersonObject::InjureBy(int32_t kind)
{
    if (IsValid())
        mPerson->InjureBy(kind, nullptr);
}

void PersonObject::Revive()
{
    if (IsValid())
        mPerson->Revive();
}

void PersonObject::Hit(int32_t kind, float strength, const ObjectHandle* source)
{
    // The strength is added as heat, not passed to ApplyDamage. The source is optional, and
    // without one the person gets a null actor.
    if (IsValid())
        mPerson->AddHeat(kind, strength, source != nullptr ? source->GetActorPointer() : nullptr);
}

void PersonObject::Contaminate(int32_t kind)
{
    if (IsValid())
        mPerson->Contaminate(kind);
}

void PersonObject::TryContaminate(int32_t kind)
{
    if (IsValid())
        mPerson->TryContaminate(kind, -1);
}

void PersonObject::Decontaminate(int32_t kind)
{
    if (IsValid())
        mPerson->Decontaminate(kind);
}

bool PersonObject::IsContaminated() const
{
    return IsValid() && mPerson->IsContaminated();
}

bool PersonObject::IsContaminatedWith(int32_t kind) const
{
    // a kind outside the flags answers false instead of reading past them
    if (!IsValid() || kind < 0 || kind >= kContaminationCount)
        return false;
    return mPerson->mContaminated[kind] != 0;
}

// ---- life values and resistances

int32_t PersonObject::GetLifeState() const
{
    return IsValid() ? mPerson->mLifeState : 0;
}

bool PersonObject::IsInjured() const
{
    // Every state above 0 counts, so a person in state 2 is both injured and dead, and state 3
    // counts as injured too.
    return IsValid() && mPerson->mLifeState > 0;
}

bool PersonObject::IsDead() const
{
    return IsValid() && mPerson->mLifeState == 2;
}

bool PersonObject::IsInLifeState3() const
{
    return IsValid() && mPerson->mLifeState == 3;
}

float PersonObject::GetEnergy() const
{
    return IsValid() ? mPerson->mEnergy : 0.0f;
}

// The value is stored as given: it is not limited by the maximum, and the life state is not
// changed here.
void PersonObject::SetEnergy(float value)
{
    if (IsValid())
        mPerson->mEnergy = value;
}

float PersonObject::GetMaxEnergy() const
{
    return IsValid() ? mPerson->mMaxEnergy : 0.0f;
}

// The current energy is left alone. Raising the maximum from 100 to 150 at energy 100 therefore
// makes NeedsTreatment true for a squad member who is not a dog.
void PersonObject::SetMaxEnergy(float value)
{
    if (IsValid())
        mPerson->mMaxEnergy = value;
}

float PersonObject::GetLife() const
{
    return IsValid() ? mPerson->mLife : 0.0f;
}

void PersonObject::SetLife(float value)
{
    if (IsValid())
        mPerson->mLife = value;
}

float PersonObject::GetMaxLife() const
{
    return IsValid() ? mPerson->mMaxLife : 0.0f;
}

void PersonObject::SetMaxLife(float value)
{
    if (IsValid())
        mPerson->mMaxLife = value;
}

// Negative values are stored as 0. A rate set here thus cannot be confused with the -1 that the
// getter returns for an invalid handle.
void PersonObject::SetInjuredLifeDrain(float value)
{
    if (IsValid())
        mPerson->mLifeLossRate = value > 0.0f ? value : 0.0f;
}

float PersonObject::GetInjuredLifeDrain() const
{
    return IsValid() ? mPerson->mLifeLossRate : -1.0f;
}

void PersonObject::SetVehicleRecovery(float value)
{
    // Limited from below in the same way as the life drain: -5 is stored as 0, and 2.5 stays 2.5.
    if (IsValid())
        mPerson->mHealRate = value > 0.0f ? value : 0.0f;
}

float PersonObject::GetVehicleRecovery() const
{
    return IsValid() ? mPerson->mHealRate : -1.0f;
}

int32_t PersonObject::GetLastDamageKind() const
{
    return IsValid() ? mPerson->mInjuryKind : 0;
}

float PersonObject::GetResistance(int32_t kind) const
{
    // kinds outside the table answer 0 instead of reading past it
    if (!IsValid() || kind < 0 || kind >= kResistanceCount)
        return 0.0f;
    return mPerson->mResistance[kind];
}

// The result tells whether the value was stored. A change of the fire resistance can also change a
// firefighter's GetUnitClass, which compares it with 4000.
bool PersonObject::SetResistance(int32_t kind, float value)
{
    if (!IsValid() || kind < 0 || kind >= kResistanceCount)
        return false;
    mPerson->mResistance[kind] = value;
    return true;
}

bool PersonObject::NeedsTreatment() const
{
    // The comparison is strict, so full energy means no treatment. Civilians and rescue dogs give
    // false however low their energy is.
    return IsValid() && mPerson->mEnergy < mPerson->mMaxEnergy &&
           mPerson->GetRoleType() == kPersonRoleSquad && !mPerson->IsRescueDog();
}

// ---- role and abilities

int32_t PersonObject::GetRoleType() const
{
    return IsValid() ? mPerson->GetRoleType() : 0;
}

void PersonObject::SetRole(int32_t roleType)
{
    if (IsValid())
        mPerson->SetRole(roleType);
}

int32_t PersonObject::GetBehaviour() const
{
    // The role pointer is tested as well as the handle, since the switch below calls through it.
    if (!IsValid() || mPerson->GetRole() == nullptr)
        return 0;
    switch (mPerson->GetRoleType())
    {
    case kPersonRoleCivilian:
    case kPersonRoleSquad:
    case kPersonRoleAnimal:
    case kPersonRoleGangster:
        return mPerson->GetRole()->GetBehaviour();
    // Other role types answer 0, the same as an invalid handle.
    default:
        return 0;
    }
}

void PersonObject::SetBehaviour(int32_t behaviour)
{
    if (IsValid())
        mPerson->SetBehaviour(behaviour);
}

uint8_t PersonObject::IsInEscapeMode() const
{
    // The && binds tighter than the ?:, so the role is read only when both tests have passed.
    return IsValid() && mPerson->GetRole() != nullptr ? mPerson->GetRole()->mEscapeMode : 0;
}

uint8_t PersonObject::CanNegotiate() const
{
    return IsValid() && mPerson->GetRole() != nullptr ? mPerson->GetRole()->mCanNegotiate : 0;
}

bool PersonObject::IsParamedic() const
{
    return IsValid() && mPerson->IsParamedic();
}

bool PersonObject::IsRescueDog() const
{
    return IsValid() && mPerson->IsRescueDog();
}

bool PersonObject::CanHeal() const
{
    return IsValid() && mPerson->CanHeal();
}

bool PersonObject::CanCallDog() const
{
    return IsValid() && mPerson->CanCallDog();
}

bool PersonObject::CanGetFlashgrenade() const
{
    return IsValid() && mPerson->CanGetFlashgrenade();
}

bool PersonObject::CanUseRoadBlock() const
{
    return IsValid() && mPerson->CanUseRoadBlock();
}

bool PersonObject::CanRepair() const
{
    return IsValid() && mPerson->CanRepair();
}

bool PersonObject::CanOnlyExtinguish() const
{
    return IsValid() && mPerson->CanOnlyExtinguish();
}

bool PersonObject::IsFireFighter() const
{
    return IsValid() && mPerson->IsFireFighter();
}

bool PersonObject::CanDive() const
{
    return IsValid() && mPerson->CanDive();
}

bool PersonObject::IsDrowning() const
{
    return IsValid() && mPerson->IsDrowning();
}

bool PersonObject::IsCivilianBehaviour2() const
{
    // The role type has to be tested too, because behaviour numbers are counted per role: 2 means
    // police for a squad member.
    return IsValid() && mPerson->GetRoleType() == kPersonRoleCivilian && GetBehaviour() == 2;
}

bool PersonObject::IsAnimalBehaviour12() const
{
    return IsValid() && mPerson->GetRoleType() == kPersonRoleAnimal && GetBehaviour() == 12;
}

bool PersonObject::IsMarkedCivilian() const
{
    if (!IsValid() || mPerson->GetRoleType() != kPersonRoleCivilian)
        return false;
    // The cast is correct only because the role type was compared just above; keep the two
    // together.
    const auto* role = static_cast<const PersonRoleCivilian*>(mPerson->GetRole());
    return role->mBehaviour == 1 && role->mWaitingPointRef != 0 && role->mArrived != 0;
}

int32_t PersonObject::GetGender() const
{
    if (!IsValid())
        return 0;
    const EPrototype* prototype = mPerson->GetPrototype();
    // The prototype's type is compared before the cast, as a prototype of another type has no
    // gender field to read.
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypePerson)
        return 0;
    const int32_t gender = static_cast<const EPersonPrototype*>(prototype)->mGender;
    // Values outside 1 to 3 are reported as 0, the same answer as for a missing prototype.
    return gender >= 1 && gender <= 3 ? gender : 0;
}

// Sorts a person by role, then behaviour, then commands. The first match wins, so the order of the
// tests is part of the result. 0 means not a squad member, and 1 stands both for an invalid handle
// and for a squad member that fits no class.
int32_t PersonObject::GetUnitClass() const
{
    if (!IsValid())
        return 1;
    if (mPerson->GetRoleType() != kPersonRoleSquad)
        return 0;
    const EPerson& p = *mPerson;
    switch (p.GetRole()->GetBehaviour())
    {
    case 1: // fire brigade
        // Tested first because a diver may also be able to extinguish: with both commands the
        // answer is still 6.
        if (Has(p, "Dive"))
            return 6;
        // Extinguishing without the shears sets this class apart; those who have both go on to the
        // resistance test.
        if (Has(p, "Extinguish") && !Has(p, "GetShears"))
            return 5;
        // The limit itself counts as heavy gear: a resistance of 3999 gives 3, and 4000 gives 4.
        if (Has(p, "Extinguish"))
            return p.mResistance[kDamageFire] >= kHeavyGearFireResistance ? 4 : 3;
        return 1;
    case 2: // police
        // Special skills come before common ones, so an officer with both Negotiate and Arrest is
        // 9, not 11.
        if (Has(p, "Negotiate"))
            return 9;
        if (Has(p, "Aim"))
            return 8;
        // Both commands are needed. Someone with Shoot and Arrest but no GetFlashgrenade falls
        // through to 11.
        if (Has(p, "GetFlashgrenade") && Has(p, "Shoot"))
            return 7;
        if (Has(p, "Arrest"))
            return 11;
        if (Has(p, "ScoutHouse"))
            return 10;
        return 1;
    case 3: // medical service
        // Asked before Heal, so a paramedic who also has that command stays 13.
        if (p.IsParamedic())
            return 13;
        if (Has(p, "Heal"))
            return 12;
        if (Has(p, "CallDog") && Has(p, "SendDog"))
            return 14;
        return 1;
    case 4: // technical rescue
        // The && is evaluated before the ?:, so 2 needs both commands and either one alone gives
        // 1.
        return Has(p, "Repair") && Has(p, "Use") ? 2 : 1;
    default:
        return 1;
    }
}

bool PersonObject::RoleReactTo(const PersonObject* other) const
{
    if (!IsValid())
        return false;
    // No person at all counts as a reaction, while a handle that is there but invalid does not.
    if (other == nullptr)
        return true;
    if (!other->IsValid())
        return false;
    // Only gangsters choose their targets; every other role reacts to any valid person.
    if (mPerson->GetRoleType() != kPersonRoleGangster)
        return true;
    return static_cast<const PersonRoleGangster*>(mPerson->GetRole())->CanTarget(other->mPerson);
}

uint8_t PersonObject::GetStatusFlag() const
{
    return IsValid() ? static_cast<uint8_t>(mPerson->GetStatusFlag()) : 0;
}

void PersonObject::SetUpgradeLevel(int32_t level)
{
    if (IsValid())
        mPerson->SetUpgradeLevel(level);
}

int32_t PersonObject::GetUpgradeLevel() const
{
    return IsValid() ? mPerson->mUpgradeLevel : -1;
}

// ---- gangster values

namespace
{
// Expects a person that is not null, so callers ask IsValid first.
PersonRoleGangster* GangsterRole(EPerson* person)
{
    return person->GetRoleType() == kPersonRoleGangster ? static_cast<PersonRoleGangster*>(person->GetRole())
                                                        : nullptr;
}
} // namespace

// Writes one setter per use. Expr is pasted into the generated body, so it has to refer to the
// parameter by the name value. A person who is not a gangster is skipped without a message.
#define VX_GANGSTER_SETTER(Name, Type, Member, Expr)                                                         \
    void PersonObject::Name(Type value)                                                                      \
    {                                                                                                        \
        if (!IsValid())                                                                                      \
            return;                                                                                          \
        if (PersonRoleGangster* role = GangsterRole(mPerson))                                                \
            role->Member = Expr;                                                                             \
    }

// Setter and field names often differ, so check the third argument to see what is changed. The
// shot duration loses its fraction: 2.9 is stored as 2.
VX_GANGSTER_SETTER(SetGangsterShootRange, float, mAttackRange, value)
VX_GANGSTER_SETTER(SetGangsterNearRange, float, mParamA, value)
VX_GANGSTER_SETTER(SetGangsterShootPower, float, mParamB, value)
VX_GANGSTER_SETTER(SetGangsterShotDuration, float, mParamC, static_cast<int32_t>(value))
VX_GANGSTER_SETTER(SetGangsterSightAngle, float, mViewAngle, value)
VX_GANGSTER_SETTER(SetGangsterAlertRange, float, mThrowValue, value)
VX_GANGSTER_SETTER(SetGangsterSpread, float, mFearRadius, value)
VX_GANGSTER_SETTER(SetGangsterFlagA, uint8_t, mAttackNegotiators, value)
VX_GANGSTER_SETTER(SetGangsterFlagB, uint8_t, mSpreadsFear, value)

#undef VX_GANGSTER_SETTER

void PersonObject::SetGangsterTarget(const ObjectHandle& target)
{
    // An invalid target is ignored and the earlier preference stays, so this call cannot be used
    // to clear it.
    if (!IsValid() || !target.IsValid())
        return;
    if (PersonRoleGangster* role = GangsterRole(mPerson))
        role->mPreferredTargetId = target.GetId();
}

bool PersonObject::CanGangsterSee(int32_t objectId) const
{
    // The object is looked up by its identifier on every call. A missing scene or an unknown
    // identifier means it cannot be seen.
    const EScene* scene = EScene::GetInstance();
    const EGenericObject* object = scene != nullptr ? scene->GetGenericObject(objectId) : nullptr;
    if (object == nullptr || !IsValid())
        return false;
    const PersonRoleGangster* role = GangsterRole(mPerson);
    return role != nullptr && role->CanSee(object);
}

// ---- paths, escape and messages

void PersonObject::SetPathName(const char* name)
{
    // A null name is stored as an empty one, since null is not passed on to the string.
    if (IsValid())
        mPerson->mPathName = BLWString(name != nullptr ? name : "");
}

void PersonObject::SetEscapePathName(const char* name)
{
    if (!IsValid())
        return;
    mPerson->mEscapePathName = BLWString(name != nullptr ? name : "");
    // The name needs its own null test here, because printing null with %s is undefined.
    ConsolePrintf("escapepath %s", name != nullptr ? name : "(none)");
}

void PersonObject::SetEscapeMode(bool escape, bool clearActions)
{
    if (IsValid())
        mPerson->SetEscapeMode(escape, clearActions, true);
}

void PersonObject::SetEscapeIconSuppressed(uint8_t suppressed)
{
    if (!IsValid())
        return;
    // The flag is kept and the icon is updated at once, with the opposite sense: suppressed 1 asks
    // the person to hide it, 0 to show it.
    mPerson->mEscapeIconSuppressed = suppressed;
    mPerson->ShowEscapeIcon(suppressed == 0);
}

uint8_t PersonObject::IsEscapeIconSuppressed() const
{
    return IsValid() ? mPerson->mEscapeIconSuppressed : 0;
}

void PersonObject::SetMessagePool(const char* name)
{
    if (!IsValid())
        return;
    // A named pool and the default pool exclude each other, so the default flag is cleared. Both
    // fields are set before the update that follows them.
    mPerson->mUseDefaultMessagePool = 0;
    mPerson->mMessagePool = BLString(name != nullptr ? name : "");
    mPerson->UpdateMessagePool();
}

void PersonObject::UseDefaultMessagePool()
{
    if (!IsValid())
        return;
    // The pool is updated twice, first with no name and the default flag off, then with the flag
    // on. The name stays empty afterwards, which is why HasMessagePool also tests the flag.
    mPerson->mUseDefaultMessagePool = 0;
    mPerson->mMessagePool = BLString("");
    mPerson->UpdateMessagePool();
    mPerson->mUseDefaultMessagePool = 1;
    mPerson->UpdateMessagePool();
}

const char* PersonObject::GetMessagePoolName() const
{
    // Null for an invalid handle, so test it before printing. The text belongs to the person, so
    // copy it if it must outlast a change of pool.
    return IsValid() ? mPerson->mMessagePool.GetText() : nullptr;
}

bool PersonObject::HasMessagePool() const
{
    return IsValid() && (mPerson->mUseDefaultMessagePool != 0 || !mPerson->mMessagePool.IsEmpty());
}

void PersonObject::SetControlWord(bool on)
{
    // Replaces the whole word, not a single bit. HasControlBit then reads 1 & 1 = 1 after on, and
    // 2 & 1 = 0 after off.
    if (IsValid())
        mPerson->mAvoidanceFlags = on ? 1 : 2;
}

int32_t PersonObject::HasControlBit() const
{
    return IsValid() ? (mPerson->mAvoidanceFlags & 1) : 0;
}

bool PersonObject::HasActiveMode() const
{
    return IsValid() && (mPerson->mFleeMode == 1 || mPerson->mFleeMode == 2);
}

bool PersonObject::IsVictim() const
{
    // The whole name must match, with case ignored: "Victim" counts, "victim2" does not.
    return IsValid() && mPerson->GetNameA().EqualsNoCase("victim");
}

// ---- equipment, animation and other state

void PersonObject::SetAttachedModel(const char* name)
{
    if (IsValid())
        mPerson->SetWeapon(BLWString(name != nullptr ? name : ""));
}

void PersonObject::RemoveAttachedModel()
{
    if (IsValid())
        mPerson->RemoveWeapon();
}

void PersonObject::StopAndIdle()
{
    if (!IsValid())
        return;
    // Path and actions are dropped before the idle animation starts, so that neither is left to
    // move the person on.
    mPerson->AssignPath(nullptr, 1, 0.0f, 0);
    mPerson->ClearActions();
    mPerson->PlayIdleAnimation();
}

void PersonObject::PlayIdleAnimation()
{
    if (IsValid())
        mPerson->PlayIdleAnimation();
}

void PersonObject::PlayInjuredAnimation()
{
    if (IsValid())
        mPerson->PlayInjuredAnimation();
}

void PersonObject::SetLeavesBloodSpots(bool on)
{
    if (IsValid())
        mPerson->SetLeavesBloodSpots(on);
}

// Reads mUnderTreatment; the field mTreated is the one that GetStateByteC returns.
uint8_t PersonObject::IsTreated() const
{
    return IsValid() ? mPerson->mUnderTreatment : 0;
}

uint8_t PersonObject::GetStateByteC() const
{
    return IsValid() ? mPerson->mTreated : 0;
}

uint8_t PersonObject::GetStateByteD() const
{
    return IsValid() ? mPerson->mTreated2 : 0;
}

void PersonObject::SetSavedFlag(uint8_t flag)
{
    if (IsValid())
        mPerson->mReservedFlag = flag;
}

void PersonObject::IncrementCounter()
{
    if (IsValid())
        ++mPerson->mJumpCount;
}

void PersonObject::DecrementCounter()
{
    // Stops at 0, so a decrement without a matching increment does not make the counter negative.
    if (IsValid() && mPerson->mJumpCount > 0)
        --mPerson->mJumpCount;
}

void PersonObject::ResetCounter2()
{
    if (IsValid())
        mPerson->mAirborneCount = 0;
}

uint8_t PersonObject::IsClassified() const
{
    return IsValid() ? mPerson->mClassified : 0;
}

void PersonObject::SetClassified(uint8_t classified)
{
    if (IsValid())
        mPerson->mClassified = classified;
}

void PersonObject::SetRateValue(float value)
{
    if (IsValid())
        mPerson->mPatientSearchRadius = value;
}

namespace
{

// The squad role of a squad member that holds a hose line; null otherwise.
PersonRoleSquad* HoseHolderRole(EPerson& person)
{
    // The role type is compared first, which also makes the cast below correct.
    if (person.GetRoleType() != kPersonRoleSquad || !firefight::HoldsHose(person))
        return nullptr;
    return static_cast<PersonRoleSquad*>(person.GetRole());
}

// The squad role of a rescue dog; null for every other person.
PersonRoleSquad* RescueDogRole(EPerson& person)
{
    if (person.GetRoleType() != kPersonRoleSquad || !person.IsRescueDog())
        return nullptr;
    return static_cast<PersonRoleSquad*>(person.GetRole());
}

} // namespace

void PersonObject::SetSquadHoseFlag(uint8_t flag)
{
    if (!IsValid())
        return;
    // Stored only while the hose is held; at other times the call has no effect.
    if (PersonRoleSquad* role = HoseHolderRole(*mPerson))
        role->mAutoExtinguish = flag;
}

uint8_t PersonObject::GetSquadHoseFlag() const
{
    if (!IsValid())
        return 0;
    const PersonRoleSquad* role = HoseHolderRole(*mPerson);
    // Without a hose the answer is 0 even if the flag was set earlier: the field is not cleared,
    // just not reported.
    return role != nullptr ? role->mAutoExtinguish : 0;
}

// Unlike the hose flag setter, this one reports whether the value was stored: false for an invalid
// handle and for anyone but a rescue dog.
bool PersonObject::SetDogValue(float value)
{
    if (!IsValid())
        return false;
    PersonRoleSquad* role = RescueDogRole(*mPerson);
    if (role == nullptr)
        return false;
    role->mSquadParam = value;
    return true;
}

float PersonObject::GetDogValue() const
{
    if (!IsValid())
        return -1.0f;
    const PersonRoleSquad* role = RescueDogRole(*mPerson);
    // SetDogValue does not limit its input, so a stored -1 looks the same as the answer for a
    // person who is not a rescue dog.
    return role != nullptr ? role->mSquadParam : -1.0f;
}
