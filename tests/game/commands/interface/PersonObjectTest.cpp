// The person handle: which handles see a person, the invalid values, the
// unit class by department and commands, the drain and recovery floors,
// kinds outside the resistance and contamination tables, the gangster
// values, the escape path line and the message pool pair.
#include "game/commands/interface/PersonObject.h"
#include "HandleTestFixture.h"

#include "game/commands/interface/FireObject.h"

#include "game/scene/EPersonPrototype.h"

#include <array>
#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

TEST_F(HandleTest, PersonHandleSeesOnlyPersons)
{
    EVehicle* vehicle = AddVehicle();
    GameObject vehicleObject(vehicle);
    PersonObject fromGameObject(vehicleObject);
    EXPECT_FALSE(fromGameObject.IsValid());
    EXPECT_EQ(fromGameObject.GetPerson(), nullptr);
    EXPECT_EQ(fromGameObject.GetUnitClass(), 1);
    EXPECT_EQ(fromGameObject.GetLifeState(), 0);
    EXPECT_FLOAT_EQ(fromGameObject.GetInjuredLifeDrain(), -1.0f);
    EXPECT_FLOAT_EQ(fromGameObject.GetVehicleRecovery(), -1.0f);
    EXPECT_EQ(fromGameObject.GetUpgradeLevel(), -1);
    EXPECT_EQ(fromGameObject.GetMessagePoolName(), nullptr);
    EXPECT_FALSE(PersonObject(ObjectHandle(vehicle)).IsValid());

    EPerson* person = AddPerson(kPersonRoleCivilian);
    EXPECT_TRUE(PersonObject(GameObject(person)).IsValid());
    EXPECT_TRUE(PersonObject(ObjectHandle(person)).IsValid());

    // from a game object the source's own test is asked, from a plain
    // handle only the kind; neither reads a person that has gone
    GameObject stale(person);
    ObjectHandle staleHandle(person);
    mScene->RemoveActor(person);
    EXPECT_EQ(PersonObject(stale).GetPerson(), nullptr);
    PersonObject fromHandle(staleHandle);
    EXPECT_EQ(fromHandle.GetPerson(), nullptr);
    EXPECT_FALSE(fromHandle.IsValid());
    EXPECT_EQ(fromHandle.GetRoleType(), 0);
    // nor does a handle on an actor that is no generic object
    FireObject fire(AddFire());
    EXPECT_FALSE(PersonObject(fire).IsValid());

    PersonObject set;
    set.SetPerson(vehicle);
    EXPECT_EQ(set.GetPerson(), nullptr);
}

TEST_F(HandleTest, UnitClassFollowsDepartmentAndCommands)
{
    struct Case
    {
        const char* what;
        int32_t role;
        int32_t department;
        std::vector<const char*> commands;
        float fireResistance;
        bool paramedic;
        int32_t expected;
    };
    const Case cases[] = {
        {"healthy civilian", kPersonRoleCivilian, 0, {}, 0.0f, false, 0},
        {"gangster", kPersonRoleGangster, 1, {"Extinguish"}, 0.0f, false, 0},
        {"diver", kPersonRoleSquad, 1, {"Dive", "Extinguish"}, 0.0f, false, 6},
        {"extinguisher only", kPersonRoleSquad, 1, {"Extinguish"}, 0.0f, false, 5},
        {"heavy gear at 4000", kPersonRoleSquad, 1, {"Extinguish", "GetShears"}, 4000.0f, false, 4},
        {"light gear at 3999.9", kPersonRoleSquad, 1, {"Extinguish", "GetShears"}, 3999.9f, false, 3},
        {"fire brigade without", kPersonRoleSquad, 1, {"GetShears"}, 0.0f, false, 1},
        {"negotiator who arrests", kPersonRoleSquad, 2, {"Arrest", "Negotiate"}, 0.0f, false, 9},
        {"sharpshooter", kPersonRoleSquad, 2, {"Aim", "Arrest"}, 0.0f, false, 8},
        {"special unit", kPersonRoleSquad, 2, {"GetFlashgrenade", "Shoot", "Arrest"}, 0.0f, false, 7},
        {"grenade without shot", kPersonRoleSquad, 2, {"GetFlashgrenade", "Arrest"}, 0.0f, false, 11},
        {"scout", kPersonRoleSquad, 2, {"ScoutHouse"}, 0.0f, false, 10},
        {"police without", kPersonRoleSquad, 2, {}, 0.0f, false, 1},
        {"paramedic", kPersonRoleSquad, 3, {"Heal"}, 0.0f, true, 13},
        {"doctor", kPersonRoleSquad, 3, {"Heal"}, 0.0f, false, 12},
        {"dog handler", kPersonRoleSquad, 3, {"CallDog", "SendDog"}, 0.0f, false, 14},
        {"handler without send", kPersonRoleSquad, 3, {"CallDog"}, 0.0f, false, 1},
        {"engineer", kPersonRoleSquad, 4, {"Repair", "Use"}, 0.0f, false, 2},
        {"repair only", kPersonRoleSquad, 4, {"Repair"}, 0.0f, false, 1},
        {"other department", kPersonRoleSquad, 7, {"Repair", "Use"}, 0.0f, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* person = new EPerson();
        for (const char* name : c.commands)
            person->AssignCommand(BLString(name), 1);
        Add(person);
        person->SetRole(c.role);
        if (c.role == kPersonRoleSquad)
            static_cast<PersonRoleSquad*>(person->GetRole())->mBehaviour = c.department;
        person->mResistance[kDamageFire] = c.fireResistance;
        person->GetRole()->mIsParamedic = c.paramedic ? 1 : 0;
        EXPECT_EQ(PersonObject(person).GetUnitClass(), c.expected);
    }
}

TEST_F(HandleTest, DrainAndRecoveryStoreNothingBelowZero)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    const std::pair<float, float> cases[] = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {3.5f, 3.5f}};
    for (const auto& [given, stored] : cases)
    {
        handle.SetInjuredLifeDrain(given);
        EXPECT_FLOAT_EQ(person->mLifeLossRate, stored) << given;
        EXPECT_FLOAT_EQ(handle.GetInjuredLifeDrain(), stored);
        handle.SetVehicleRecovery(given);
        EXPECT_FLOAT_EQ(handle.GetVehicleRecovery(), stored) << given;
    }
}

TEST_F(HandleTest, KindsOutsideTheTablesAreRefused)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    for (int32_t kind = 0; kind < 8; ++kind)
        EXPECT_TRUE(handle.SetResistance(kind, 10.0f * static_cast<float>(kind)));
    EXPECT_FLOAT_EQ(handle.GetResistance(7), 70.0f);
    for (int32_t kind : {-1, 8, 9, 1000})
    {
        EXPECT_FALSE(handle.SetResistance(kind, 5.0f)) << kind;
        EXPECT_FLOAT_EQ(handle.GetResistance(kind), 0.0f) << kind;
        EXPECT_FALSE(handle.IsContaminatedWith(kind)) << kind;
    }
    // the values beside the table stay as they were
    EXPECT_FLOAT_EQ(person->mResistance[7], 70.0f);
    EXPECT_FLOAT_EQ(person->mLifeLossRate, 2.0f);

    person->mContaminated[kContaminationBiological] = 1;
    EXPECT_TRUE(handle.IsContaminatedWith(2));
    EXPECT_FALSE(handle.IsContaminatedWith(1));
    EXPECT_FALSE(handle.IsContaminatedWith(3));
    EXPECT_TRUE(handle.IsContaminated());
}

TEST_F(HandleTest, LifeValuesAndStates)
{
    EPerson* person = AddPerson(kPersonRoleSquad);
    PersonObject handle(person);
    handle.SetMaxEnergy(500.0f);
    handle.SetEnergy(200.0f);
    EXPECT_FLOAT_EQ(person->mEnergy, 200.0f);
    EXPECT_TRUE(handle.NeedsTreatment());
    person->GetRole()->mIsRescueDog = 1;
    EXPECT_FALSE(handle.NeedsTreatment());

    const std::pair<int32_t, std::array<bool, 3>> states[] = {{0, {false, false, false}},
                                                              {1, {true, false, false}},
                                                              {2, {true, true, false}},
                                                              {3, {true, false, true}}};
    for (const auto& [state, flags] : states)
    {
        person->mLifeState = state;
        EXPECT_EQ(handle.GetLifeState(), state);
        EXPECT_EQ(handle.IsInjured(), flags[0]) << state;
        EXPECT_EQ(handle.IsDead(), flags[1]) << state;
        EXPECT_EQ(handle.IsInLifeState3(), flags[2]) << state;
    }
}

TEST_F(HandleTest, GangsterValuesReachOnlyGangsters)
{
    EPerson* gangster = AddPerson(kPersonRoleGangster);
    EPerson* civilian = AddPerson(kPersonRoleCivilian);
    PersonObject handle(gangster);
    handle.SetGangsterShotDuration(1234.9f);
    handle.SetGangsterShootRange(25.0f);
    handle.SetGangsterSightAngle(90.0f);
    handle.SetGangsterSpread(12.0f);
    handle.SetGangsterFlagB(0);
    handle.SetGangsterTarget(ObjectHandle(civilian));
    const auto* role = static_cast<const PersonRoleGangster*>(gangster->GetRole());
    EXPECT_EQ(role->mParamC, 1234);
    EXPECT_FLOAT_EQ(role->mAttackRange, 25.0f);
    EXPECT_FLOAT_EQ(role->mViewAngle, 90.0f);
    EXPECT_FLOAT_EQ(role->mFearRadius, 12.0f);
    EXPECT_EQ(role->mSpreadsFear, 0);
    EXPECT_EQ(role->mPreferredTargetId, civilian->GetId());

    // an invalid target changes nothing; a civilian takes no gangster value
    handle.SetGangsterTarget(ObjectHandle());
    EXPECT_EQ(role->mPreferredTargetId, civilian->GetId());
    PersonObject(civilian).SetGangsterShotDuration(5.0f);
    EXPECT_EQ(civilian->GetRoleType(), kPersonRoleCivilian);
    EXPECT_FALSE(PersonObject(civilian).CanGangsterSee(gangster->GetId()));
}

TEST_F(HandleTest, GangsterSeesWithinHalfItsSightAngle)
{
    EPerson* gangster = AddPerson(kPersonRoleGangster, {}, kit::Vector(0.0f, 0.0f, 0.0f));
    EPerson* ahead = AddPerson(kPersonRoleCivilian, {}, kit::Vector(100.0f, 0.0f, 0.0f));
    EPerson* behind = AddPerson(kPersonRoleCivilian, {}, kit::Vector(-100.0f, 0.0f, 0.0f));
    PersonObject handle(gangster);
    handle.SetGangsterSightAngle(90.0f);
    EXPECT_TRUE(handle.CanGangsterSee(ahead->GetId()));
    EXPECT_FALSE(handle.CanGangsterSee(behind->GetId()));
    EXPECT_FALSE(handle.CanGangsterSee(-5)); // no such object
}

TEST_F(HandleTest, EscapePathLineNamesNoneForNull)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    mConsole->Forget();
    handle.SetEscapePathName(nullptr);
    handle.SetEscapePathName("02_escapeway");
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"escapepath (none)", "escapepath 02_escapeway"}));
    EXPECT_EQ(person->mEscapePathName, BLWString(u"02_escapeway"));
    handle.SetPathName("street");
    EXPECT_EQ(person->mPathName, BLWString(u"street"));
    mConsole->Forget();
    PersonObject().SetEscapePathName(nullptr);
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(HandleTest, MessagePoolPair)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    handle.SetMessagePool("witnesses");
    EXPECT_EQ(person->mUseDefaultMessagePool, 0);
    EXPECT_EQ(std::string(handle.GetMessagePoolName()), "witnesses");
    EXPECT_TRUE(handle.HasMessagePool());
    handle.SetMessagePool("");
    EXPECT_FALSE(handle.HasMessagePool());
    handle.UseDefaultMessagePool();
    EXPECT_EQ(person->mUseDefaultMessagePool, 1);
    EXPECT_EQ(std::string(handle.GetMessagePoolName()), "");
    EXPECT_TRUE(handle.HasMessagePool());
}

TEST_F(HandleTest, MarkedCivilianAndBehaviourTests)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    auto* role = static_cast<PersonRoleCivilian*>(person->GetRole());
    role->mBehaviour = 1;
    role->mWaitingPointRef = 4;
    role->mArrived = 0;
    EXPECT_FALSE(handle.IsMarkedCivilian());
    role->mArrived = 1;
    EXPECT_TRUE(handle.IsMarkedCivilian());
    role->mWaitingPointRef = 0;
    EXPECT_FALSE(handle.IsMarkedCivilian());
    role->mBehaviour = 2;
    EXPECT_TRUE(handle.IsCivilianBehaviour2());
    EXPECT_EQ(handle.GetBehaviour(), 2);

    person->SetName(BLWString(u"VICTIM"));
    EXPECT_TRUE(handle.IsVictim());
}

TEST_F(HandleTest, RoleReactionAndGender)
{
    EPerson* civilian = AddPerson(kPersonRoleCivilian);
    PersonObject handle(civilian);
    PersonObject empty;
    EXPECT_TRUE(handle.RoleReactTo(nullptr));
    EXPECT_FALSE(handle.RoleReactTo(&empty));
    PersonObject other(AddPerson(kPersonRoleSquad));
    EXPECT_TRUE(handle.RoleReactTo(&other));
    EXPECT_FALSE(empty.RoleReactTo(nullptr));

    EPersonPrototype prototype(BLWString(u"mod:Prototypes/Persons/Test"), BLWString(u"kid"),
                               BLWString(u"mod:Prototypes/Persons/Test/kid.k7p"));
    for (const auto& [gender, expected] : {std::pair{1, 1}, {3, 3}, {4, 0}, {0, 0}})
    {
        prototype.mGender = gender;
        EPerson* person = Add(new EPerson(&prototype));
        EXPECT_EQ(PersonObject(person).GetGender(), expected) << gender;
        mScene->RemoveActor(person);
    }
}

} // namespace

TEST_F(HandleTest, StateWordsCountersAndRoleBytes)
{
    EPerson* squad = AddPerson(kPersonRoleSquad);
    EPerson* civilian = AddPerson(kPersonRoleCivilian);
    PersonObject handle(squad);
    PersonObject invalid;

    // the avoidance word: 1 or 2, bit 0 read back; the flee mode 1 and 2
    handle.SetControlWord(false);
    EXPECT_EQ(squad->mAvoidanceFlags, 2);
    EXPECT_EQ(handle.HasControlBit(), 0);
    handle.SetControlWord(true);
    EXPECT_EQ(squad->mAvoidanceFlags, 1);
    EXPECT_EQ(handle.HasControlBit(), 1);
    for (const auto& [mode, active] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}})
    {
        squad->mFleeMode = mode;
        EXPECT_EQ(handle.HasActiveMode(), active) << mode;
    }

    // the four state bytes a client receives: carried, under treatment and
    // the two of the treatment's bookkeeping
    squad->mUnderTreatment = 1;
    squad->mTreated = 0;
    squad->mTreated2 = 1;
    EXPECT_EQ(handle.IsTreated(), 1);
    EXPECT_EQ(handle.GetStateByteC(), 0);
    EXPECT_EQ(handle.GetStateByteD(), 1);
    squad->mTreated = 1;
    squad->mUnderTreatment = 0;
    EXPECT_EQ(handle.IsTreated(), 0);
    EXPECT_EQ(handle.GetStateByteC(), 1);
    handle.SetSavedFlag(1);
    EXPECT_EQ(squad->mReservedFlag, 1);

    // the jump counter never drops below 0; the second counter resets
    handle.DecrementCounter();
    EXPECT_EQ(squad->mJumpCount, 0);
    handle.IncrementCounter();
    handle.IncrementCounter();
    handle.DecrementCounter();
    EXPECT_EQ(squad->mJumpCount, 1);
    squad->mAirborneCount = 3;
    handle.ResetCounter2();
    EXPECT_EQ(squad->mAirborneCount, 0);

    // the hose flag only for a squad member that holds a hose
    auto* role = static_cast<PersonRoleSquad*>(squad->GetRole());
    handle.SetSquadHoseFlag(0);
    EXPECT_EQ(role->mAutoExtinguish, 1);
    EXPECT_EQ(handle.GetSquadHoseFlag(), 0);
    ASSERT_NE(mScene->AddFirehose(squad, nullptr, -1), nullptr);
    EXPECT_EQ(handle.GetSquadHoseFlag(), 1);
    handle.SetSquadHoseFlag(0);
    EXPECT_EQ(role->mAutoExtinguish, 0);
    EXPECT_EQ(handle.GetSquadHoseFlag(), 0);
    PersonObject(civilian).SetSquadHoseFlag(1);
    EXPECT_EQ(PersonObject(civilian).GetSquadHoseFlag(), 0);

    // the dog value only for a rescue dog
    EXPECT_FALSE(handle.SetDogValue(5.0f));
    EXPECT_FLOAT_EQ(handle.GetDogValue(), -1.0f);
    EXPECT_FLOAT_EQ(role->mSquadParam, 1000.0f);
    role->mIsRescueDog = 1;
    EXPECT_TRUE(handle.SetDogValue(5.0f));
    EXPECT_FLOAT_EQ(handle.GetDogValue(), 5.0f);
    EXPECT_FALSE(PersonObject(civilian).SetDogValue(5.0f));

    // an empty handle answers the defaults and changes nothing
    EXPECT_EQ(invalid.HasControlBit(), 0);
    EXPECT_FALSE(invalid.HasActiveMode());
    EXPECT_EQ(invalid.GetStateByteC(), 0);
    EXPECT_EQ(invalid.GetStateByteD(), 0);
    EXPECT_EQ(invalid.GetSquadHoseFlag(), 0);
    EXPECT_FALSE(invalid.SetDogValue(1.0f));
    EXPECT_FLOAT_EQ(invalid.GetDogValue(), -1.0f);
    invalid.SetControlWord(true);
    invalid.IncrementCounter();
    invalid.ResetCounter2();
}
