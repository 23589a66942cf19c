// The person handle: which handles see a person, the invalid values, the
// unit class by department and commands, the drain and recovery floors,
// kinds outside the resistance and contamination tables, the gangster
// values, the escape path line and the message pool pair; its relations:
// houses, carriers, the turntable ladder basket's reach bands, boarding
// with a hose, pulling a point into range and the neighbourhood searches.
#include "game/commands/interface/PersonObject.h"
#include "HandleTestFixture.h"

#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/VehicleObject.h"

#include "game/objects/EHouse.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/SceneGrid.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

// Construction from a foreign object does not fail, it leaves an empty handle. Its getters then
// answer fallbacks that differ by getter: 1 for the unit class, 0 for the life state, -1 for
// drain, recovery and upgrade level, null for the pool name.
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
    // Both handles are taken while the person still stands in the scene. After RemoveActor the raw
    // pointer is not used again, so the answers below come from the handles alone.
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
    // The parameter accepts a vehicle pointer, so the kind has to be tested at run time; on a
    // mismatch the handle ends up empty.
    set.SetPerson(vehicle);
    EXPECT_EQ(set.GetPerson(), nullptr);
}

// Rows with several commands fix which one wins. Dive beats Extinguish (6, not 5), and Negotiate,
// Aim, and grenade with Shoot each beat Arrest (9, 8 and 7, not 11). Reordering the tests in
// GetUnitClass changes these results.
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
    // The gangster row carries a fire brigade command and still gives 0, so the role is decided
    // before commands count. The two gear rows differ only in fire resistance: 4000 is already
    // heavy, 3999.9 is still light.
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
        // The department sits on the squad role, so SetRole must have run and the cast holds only
        // for that role. For the civilian and gangster rows the department column is therefore not
        // applied.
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
    // A negative value is raised to 0 instead of being refused: -5 is stored as 0, while 3.5
    // passes unchanged. A stored value thus cannot be mistaken for the -1 that an empty handle
    // answers.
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
    // Kinds 0 to 7 are the whole valid range. Each slot gets ten times its index, so the last one
    // holds 70 and an overwritten slot would show.
    for (int32_t kind = 0; kind < 8; ++kind)
        EXPECT_TRUE(handle.SetResistance(kind, 10.0f * static_cast<float>(kind)));
    EXPECT_FLOAT_EQ(handle.GetResistance(7), 70.0f);
    for (int32_t kind : {-1, 8, 9, 1000})
    {
        EXPECT_FALSE(handle.SetResistance(kind, 5.0f)) << kind;
        // A refused kind reads as 0, which is also the proper value of slot 0 here. Only the
        // setter's return value tells a bad kind from a missing resistance.
        EXPECT_FLOAT_EQ(handle.GetResistance(kind), 0.0f) << kind;
        EXPECT_FALSE(handle.IsContaminatedWith(kind)) << kind;
    }
    // the values beside the table stay as they were
    EXPECT_FLOAT_EQ(person->mResistance[7], 70.0f);
    // The test never sets this rate; 2.0 is what the person started with.
    EXPECT_FLOAT_EQ(person->mLifeLossRate, 2.0f);

    // Written by the constant and read back by number, which ties biological contamination to
    // index 2. One marked slot is enough for IsContaminated, while its neighbours 1 and 3 stay
    // clear.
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
    // The energy is still 200 of 500, so the dog flag alone turns the need for treatment off.
    person->GetRole()->mIsRescueDog = 1;
    EXPECT_FALSE(handle.NeedsTreatment());

    // The flags stand for injured, dead and life state 3, in that order. Injured holds for states
    // 1, 2 and 3, so a dead person counts as injured too, and code that must tell them apart has
    // to ask IsDead as well.
    const std::pair<int32_t, std::array<bool, 3>> states[] = {{0, {false, false, false}},
                                                              {1, {true, false, false}},
                                                              {2, {true, true, false}},
                                                              {3, {true, false, true}}};
    for (const auto& [state, flags] : states)
    {
        // The state is written straight to the field while the energy stays at 200, so the three
        // answers follow the state and not the energy.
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
    // The duration is kept as a whole number and cut, not rounded: 1234.9 becomes 1234.
    handle.SetGangsterShotDuration(1234.9f);
    handle.SetGangsterShootRange(25.0f);
    handle.SetGangsterSightAngle(90.0f);
    handle.SetGangsterSpread(12.0f);
    handle.SetGangsterFlagB(0);
    // The target is kept as an object id, not as a pointer.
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
    // The gangster values live on PersonRoleGangster, which a civilian does not have, so the call
    // must return without writing anything.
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
    // The angle is the full opening, so 90 leaves 45 to either side of the view direction. The
    // person looks along +x here: the first civilian lies at 0 degrees and is seen, the second at
    // 180 and is not.
    handle.SetGangsterSightAngle(90.0f);
    EXPECT_TRUE(handle.CanGangsterSee(ahead->GetId()));
    EXPECT_FALSE(handle.CanGangsterSee(behind->GetId()));
    EXPECT_FALSE(handle.CanGangsterSee(-5)); // no such object
}

TEST_F(HandleTest, EscapePathLineNamesNoneForNull)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    // Drops the lines collected so far, since the comparison below expects exactly the two lines
    // of the two calls.
    mConsole->Forget();
    handle.SetEscapePathName(nullptr);
    handle.SetEscapePathName("02_escapeway");
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"escapepath (none)", "escapepath 02_escapeway"}));
    EXPECT_EQ(person->mEscapePathName, BLWString(u"02_escapeway"));
    handle.SetPathName("street");
    EXPECT_EQ(person->mPathName, BLWString(u"street"));
    mConsole->Forget();
    // An empty handle must return before the line is written, or the console would show a path for
    // nobody.
    PersonObject().SetEscapePathName(nullptr);
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(HandleTest, MessagePoolPair)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    handle.SetMessagePool("witnesses");
    EXPECT_EQ(person->mUseDefaultMessagePool, 0);
    // Wrapped in std::string so that the text is compared and not the pointer.
    EXPECT_EQ(std::string(handle.GetMessagePoolName()), "witnesses");
    EXPECT_TRUE(handle.HasMessagePool());
    handle.SetMessagePool("");
    EXPECT_FALSE(handle.HasMessagePool());
    handle.UseDefaultMessagePool();
    EXPECT_EQ(person->mUseDefaultMessagePool, 1);
    EXPECT_EQ(std::string(handle.GetMessagePoolName()), "");
    // Choosing the default pool counts as having one: the flag alone makes this true, without a
    // pool name being set.
    EXPECT_TRUE(handle.HasMessagePool());
}

TEST_F(HandleTest, MarkedCivilianAndBehaviourTests)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    PersonObject handle(person);
    auto* role = static_cast<PersonRoleCivilian*>(person->GetRole());
    role->mBehaviour = 1;
    // A civilian with behaviour 1 is marked only when it has a waiting point and has arrived
    // there. The steps below take away one of the two at a time, and either loss is enough for
    // false.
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
    // A null pointer and a pointer to an empty handle are different cases: null is accepted, an
    // empty handle is refused. An empty handle on the asking side refuses even null.
    EXPECT_TRUE(handle.RoleReactTo(nullptr));
    EXPECT_FALSE(handle.RoleReactTo(&empty));
    PersonObject other(AddPerson(kPersonRoleSquad));
    EXPECT_TRUE(handle.RoleReactTo(&other));
    EXPECT_FALSE(empty.RoleReactTo(nullptr));

    EPersonPrototype prototype(BLWString(u"mod:Prototypes/Persons/Test"), BLWString(u"kid"),
                               BLWString(u"mod:Prototypes/Persons/Test/kid.k7p"));
    for (const auto& [gender, expected] : {std::pair{1, 1}, {3, 3}, {4, 0}, {0, 0}})
    {
        // The gender is set before the person is built from the prototype. Values 1 and 3 come
        // through as they are, while 4 and 0 both read as 0.
        prototype.mGender = gender;
        EPerson* person = Add(new EPerson(&prototype));
        EXPECT_EQ(PersonObject(person).GetGender(), expected) << gender;
        // The prototype is a local of this test and the scene belongs to the fixture, so no person
        // built from it is left behind in the scene.
        mScene->RemoveActor(person);
    }
}

// ---- Relations and surroundings
// An object whose command-target point is the test's; it notes how it was
// asked.
class MarkedObject : public EObject
{
public:
    // The point comes from mPoint and not from the object's place, so a test can move the target
    // freely. Overriding this overload would hide the others of the same name; the using
    // declaration below keeps them callable.
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override
    {
        (void)directionOut;
        mAskedUnit = unit;
        mAskedKind = kind;
        return mPoint;
    }
    using EObject::GetCommandTargetPosition;

    kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
    // These two are mutable because the override is const, and they keep only the last call. Null
    // is both the start value and a legal answer, so check it together with the kind, whose -1
    // means never asked.
    mutable const EActor* mAskedUnit = nullptr;
    mutable int32_t mAskedKind = -1;
};

// A house that answers the same way.
class MarkedHouse : public EHouse
{
public:
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override
    {
        (void)directionOut;
        mAskedUnit = unit;
        mAskedKind = kind;
        return mPoint;
    }
    using EHouse::GetCommandTargetPosition;

    kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
    mutable const EActor* mAskedUnit = nullptr;
    mutable int32_t mAskedKind = -1;
};

// Fixture for tests that need a person among other objects. Its mPerson is a squad member, and the
// helpers build function vehicles, a raised ladder the person is at, and grid entries for the
// searches.
class RelationsTest : public HandleTest
{
protected:
    void SetUp() override
    {
        // The base must be set up first, because the scene that AddPerson needs comes from it.
        HandleTest::SetUp();
        // the manager owns it
        new ECommand("AttachFireHose");
        mPerson = AddPerson(kPersonRoleSquad);
    }

    // A vehicle of the function type with a plain function object.
    EVehicle* AddFunctionVehicle(int32_t type, const kit::Vector& at)
    {
        EVehicle* vehicle = AddVehicle(at);
        // The vehicle owns the function object. Assigning another one later, as the search test
        // does to change the type, destroys this one.
        vehicle->mEquipment = std::make_unique<EVehicleFunction>(vehicle, type);
        return vehicle;
    }

    // A ladder truck at the origin whose raised basket stands at the point;
    // the person is at it.
    EVFTurntableLadder* AddLadder(const kit::Vector& basketAt)
    {
        EVehicle* truck = AddVehicle();
        auto ladder = std::make_unique<EVFTurntableLadder>(truck, EVFTurntableLadder::kFunctionType);
        ladder->mBasket = std::make_unique<EObject>();
        ladder->mBasket->SetTransformRaw(basketAt, kit::Matrix3());
        ladder->mBasketUp = 1;
        // Taken before the move, after which the local pointer is null. The truck owns the ladder,
        // so the result is good only as long as the truck keeps this equipment.
        EVFTurntableLadder* raw = ladder.get();
        truck->mEquipment = std::move(ladder);
        // This id is the person's only link to the ladder: questions go from the person to the
        // vehicle and from there to its equipment. Setting it to -1 cuts them all off.
        mPerson->mVehicleId = truck->GetId();
        return raw;
    }

    // Stands the actor in the scene grid with its box.
    template <typename T>
    T* InGrid(T* actor)
    {
        // Removed first so that an actor already in the grid does not end up there twice.
        mScene->GetGrid().RemoveActor(actor, true);
        mScene->GetGrid().InsertActor(actor);
        return actor;
    }

    EPerson* mPerson = nullptr;
};

TEST_F(RelationsTest, AnInvalidHandleAnswersItsNeutralValues)
{
    const PersonObject empty;
    EXPECT_EQ(empty.GetCurrentHouseId(), -1);
    EXPECT_EQ(empty.GetVehicleId(), -1);
    EXPECT_EQ(empty.GetLedPersonId(), -1);
    EXPECT_EQ(empty.GetLadderTargetId(), -1);
    EXPECT_EQ(empty.GetLinkedVehicleId(), -1);
    EXPECT_FALSE(empty.GetLedPerson().IsValid());
    EXPECT_FALSE(empty.GetCarriedPerson().IsValid());
    // On a valid person -1 is accepted as leaving the house; without a person even that is
    // refused.
    EXPECT_FALSE(PersonObject().SetHouse(-1));
    kit::Vector far(5000.0f, 0.0f, 0.0f);
    EXPECT_FALSE(empty.BringPointIntoRange(far));
    EXPECT_EQ(far.x, 5000.0f);

    // a valid person whose led person is not in the scene: an empty handle
    mPerson->mLinkedPersonId = 4711;
    const PersonObject person(mPerson);
    // Leading is judged by the stored id alone, and no object here has the id 4711. Callers must
    // therefore test the handle from GetLedPerson even after this has answered true.
    EXPECT_TRUE(person.IsLeadingPerson());
    EXPECT_EQ(person.GetLedPersonId(), 4711);
    EXPECT_FALSE(person.GetLedPerson().IsValid());
    EXPECT_FALSE(person.IsLedPersonContaminated());
}

TEST_F(RelationsTest, SetHouseRefusesUnknownHousesButLeavesWithMinusOne)
{
    PersonObject person(mPerson);
    EXPECT_FALSE(person.SetHouse(4711));
    // Accepted even though the person is in no house, so leaving needs no check beforehand.
    EXPECT_TRUE(person.SetHouse(-1));
    EXPECT_EQ(person.GetCurrentHouseId(), -1);
}

TEST_F(RelationsTest, SetCarrierAddsAndRemovesTheContainment)
{
    EVehicle* carrier = AddVehicle(kit::Vector(100.0f, 0.0f, 0.0f));
    const GameObject carrierHandle(carrier);
    PersonObject person(mPerson);

    // The relation is kept on both sides, as the carrier's id on the person and the person's id in
    // the carrier's list. Both must change together, here and on removal.
    person.SetCarrier(true, 0, &carrierHandle);
    EXPECT_EQ(mPerson->mCarrierId, carrier->GetId());
    EXPECT_TRUE(person.HasCarrier());
    EXPECT_EQ(carrier->GetContainedIds(), std::vector<int32_t>{mPerson->GetId()});

    person.SetCarrier(false, 0, &carrierHandle);
    EXPECT_EQ(mPerson->mCarrierId, -1);
    EXPECT_FALSE(person.HasCarrier());
    EXPECT_TRUE(carrier->GetContainedIds().empty());
}

TEST_F(RelationsTest, BasketReachTakesTheBandByTheTargetsHeight)
{
    EVFTurntableLadder* ladder = AddLadder(kit::Vector(0.0f, 0.0f, 1000.0f));
    auto* target = Add(new MarkedObject());
    const ObjectHandle targetHandle(target);
    const PersonObject person(mPerson);

    struct Row
    {
        float height;     // above the vehicle
        float horizontal; // from the basket
        bool inReach;
    };
    // The truck stands at the origin, so a point's z is its height above the vehicle. At a
    // distance of 1000, height 150 falls in the narrow band and is out of reach, while 150.5 falls
    // in the wide band and is within it.
    const Row rows[] = {
        // exactly 150 above: the narrow band 350 to 850, both ends inside
        {150.0f, 850.0f, true},
        {150.0f, 350.0f, true},
        {150.0f, 349.0f, false},
        {150.0f, 851.0f, false},
        {150.0f, 1000.0f, false},
        // above 150: the wide band 100 to 1400
        {150.5f, 1000.0f, true},
        {150.5f, 1400.0f, true},
        {150.5f, 1401.0f, false},
        {150.5f, 100.0f, true},
        {150.5f, 99.0f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.height << " " << row.horizontal);
        // only the ground-plane distance counts, whatever the basket height
        target->mPoint = kit::Vector(row.horizontal, 0.0f, row.height, 1.0f);
        EXPECT_EQ(person.IsInBasketReach(&targetHandle), row.inReach);
    }
    // a plain object is asked without a part, mode 8
    EXPECT_EQ(target->mAskedKind, 8);
    EXPECT_EQ(target->mAskedUnit, nullptr);
    // a house with the basket part, mode 26
    auto* house = Add(new MarkedHouse());
    // Height 100 selects the narrow band, and 500 lies between 350 and 850.
    house->mPoint = kit::Vector(500.0f, 0.0f, 100.0f, 1.0f);
    const ObjectHandle houseHandle(house);
    EXPECT_TRUE(person.IsInBasketReach(&houseHandle));
    EXPECT_EQ(house->mAskedKind, 26);
    EXPECT_EQ(house->mAskedUnit, ladder->GetBasket());

    // a basket target already set: in reach wherever the point lies
    target->mPoint = kit::Vector(5000.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(person.IsInBasketReach(&targetHandle));
    // The point has not moved since the refusal above; only the target id differs.
    ladder->mTargetId = target->GetId();
    EXPECT_TRUE(person.IsInBasketReach(&targetHandle));

    // a lowered basket, or no target handle: never
    ladder->mBasketUp = 0;
    // The target id is still set from the step above, so the raised basket must be tested before
    // the target shortcut. Swapping the two would answer true for a lowered basket.
    EXPECT_FALSE(person.IsInBasketReach(&targetHandle));
    ladder->mBasketUp = 1;
    EXPECT_FALSE(person.IsInBasketReach(nullptr));
    // the person at no vehicle
    mPerson->mVehicleId = -1;
    EXPECT_FALSE(person.IsInBasketReach(&targetHandle));
    EXPECT_FALSE(person.IsBasketRaisedAtVehicle());
}

TEST_F(RelationsTest, LadderQuestionsReadThePersonsVehicle)
{
    EVFTurntableLadder* ladder = AddLadder(kit::Vector(0.0f, 0.0f, 1000.0f));
    const PersonObject person(mPerson);
    EXPECT_TRUE(person.IsBasketRaisedAtVehicle());
    EXPECT_FALSE(person.IsInBasket());
    // No target is set yet, which counts as true. Once a vehicle is the target, the answer follows
    // whether that vehicle burns.
    EXPECT_TRUE(person.IsLadderTargetBurningOrNone());
    ladder->mBasketPersonId = mPerson->GetId();
    ladder->mUsingCannon = 1;
    EXPECT_TRUE(person.IsInBasket());
    EXPECT_TRUE(person.IsLadderCannonInUse());

    // the same ladder: the basket target is that vehicle, no hose in hand
    EVehicle* served = AddVehicle(kit::Vector(800.0f, 0.0f, 0.0f));
    const VehicleObject servedHandle(served);
    // Standing at a raised ladder is not enough; the ladder must also have this vehicle as its
    // target.
    EXPECT_FALSE(person.IsAtSameLadderAs(servedHandle));
    ladder->mTargetId = served->GetId();
    EXPECT_EQ(person.GetLadderTargetId(), served->GetId());
    EXPECT_TRUE(person.IsAtSameLadderAs(servedHandle));
    EXPECT_FALSE(person.IsLadderTargetBurningOrNone());
    served->SetBurning(true);
    EXPECT_TRUE(person.IsLadderTargetBurningOrNone());
    ladder->mBasketUp = 0;
    EXPECT_FALSE(person.IsAtSameLadderAs(servedHandle));
}

TEST_F(RelationsTest, BringPointIntoRangePullsFarPointsTo950Closer)
{
    const PersonObject person(mPerson);
    // The person is at the origin and the limit of 1300 is inclusive: 1300 less 950 leaves 350. At
    // 1299.9 the point is left exactly as it was and the result is false.
    kit::Vector edge(1300.0f, 0.0f, 0.0f);
    EXPECT_TRUE(person.BringPointIntoRange(edge));
    EXPECT_NEAR(edge.x, 350.0f, 1e-3f);
    EXPECT_NEAR(edge.y, 0.0f, 1e-3f);

    kit::Vector inside(1299.9f, 0.0f, 0.0f);
    EXPECT_FALSE(person.BringPointIntoRange(inside));
    EXPECT_EQ(inside.x, 1299.9f);

    // the three-float form, along a diagonal
    float x = 3000.0f;
    float y = 4000.0f;
    float z = 0.0f;
    EXPECT_TRUE(person.BringPointIntoRange(&x, &y, &z));
    // The distance is 5000 and the direction 0.6 by 0.8, so the 950 splits into 570 and 760. The
    // point lands at 2430, 3240, still 4050 away: the pull is made once and not repeated until the
    // point is in range.
    EXPECT_NEAR(x, 3000.0f - 570.0f, 1e-2f);
    EXPECT_NEAR(y, 4000.0f - 760.0f, 1e-2f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(RelationsTest, HoseCarriersBoardOnlyWhenContaminated)
{
    struct Row
    {
        const char* what;
        bool hoseCommand;
        int32_t ownContamination; // -1 none
        bool carries;
        int32_t ledContamination; // -2 leads nobody, -1 a clean person
        bool mayBoard;
    };
    // Only kinds 0 and 1 open the way, never biological alone. A hose unit must have one itself
    // and neither carry nor lead anyone, which is why the leading row fails although the led
    // person is chemical too. Another unit is held back only by a led person without kind 0 or 1.
    const Row rows[] = {
        {"hose unit, clean", true, -1, false, -2, false},
        {"hose unit, atomic", true, 0, false, -2, true},
        {"hose unit, chemical", true, 1, false, -2, true},
        {"hose unit, biological only", true, 2, false, -2, false},
        {"hose unit, chemical, carrying", true, 1, true, -2, false},
        {"hose unit, chemical, leading", true, 1, false, 1, false},
        {"other unit", false, -1, false, -2, true},
        {"other unit leading a clean person", false, -1, false, -1, false},
        {"other unit leading an atomic person", false, -1, false, 0, true},
        {"other unit leading a biological person", false, -1, false, 2, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        EPerson* unit = AddPerson(kPersonRoleSquad, {});
        if (row.hoseCommand)
            unit->AssignCommand(BLString("AttachFireHose"), 1);
        if (row.ownContamination >= 0)
            unit->mContaminated[row.ownContamination] = 1;
        // No such person exists; carrying is judged by the id alone.
        if (row.carries)
            unit->mCarriedPersonId = 4711;
        if (row.ledContamination > -2)
        {
            EPerson* led = AddPerson(kPersonRoleCivilian);
            if (row.ledContamination >= 0)
                led->mContaminated[row.ledContamination] = 1;
            unit->mLinkedPersonId = led->GetId();
        }
        EXPECT_EQ(PersonObject(unit).CanEnterVehicleWithHose(), row.mayBoard);
    }
}

TEST_F(RelationsTest, NeighbourhoodSearchesCountOnlyTheirUnits)
{
    InGrid(mPerson);
    const PersonObject person(mPerson);
    // an injured squad member next to the person does not count
    EPerson* medic = InGrid(AddPerson(kPersonRoleSquad, {}, kit::Vector(50.0f, 0.0f, 0.0f)));
    medic->mLifeState = 1;
    // The asking person is a healthy squad member in the same grid, so false here also shows that
    // it does not count itself.
    EXPECT_FALSE(person.IsSquadUnitNear(200.0f));
    medic->mLifeState = 0;
    EXPECT_TRUE(person.IsSquadUnitNear(200.0f));
    // a squad member without a police command is no police unit
    EXPECT_FALSE(person.IsPoliceUnitNear(200.0f));
    medic->AssignCommand(BLString("Negotiate"), 1);
    EXPECT_TRUE(person.IsPoliceUnitNear(200.0f));
    // Injured again so that the medic drops out, and the answers below can come only from the van.
    medic->mLifeState = 1;

    // vehicles: a police vehicle of type 19 counts for the police search
    EVehicle* van = InGrid(AddFunctionVehicle(19, kit::Vector(150.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(person.IsPoliceUnitNear(300.0f));
    EXPECT_TRUE(person.IsSquadVehicleNear(300.0f));
    // With the medic out, this is true because of the van: the unit search counts squad vehicles
    // as well as persons.
    EXPECT_TRUE(person.IsSquadUnitNear(300.0f));
    van->mDestroyed = 1;
    EXPECT_FALSE(person.IsPoliceUnitNear(300.0f));
    EXPECT_FALSE(person.IsSquadVehicleNear(300.0f));
    van->mDestroyed = 0;
    // a fire brigade vehicle is a squad vehicle but no police unit
    van->mEquipment = std::make_unique<EVehicleFunction>(van, 8);
    EXPECT_FALSE(person.IsPoliceUnitNear(300.0f));
    EXPECT_TRUE(person.IsSquadVehicleNear(300.0f));
}

TEST_F(RelationsTest, FindVehicleByNamePrefixIgnoresCase)
{
    InGrid(mPerson);
    const PersonObject person(mPerson);
    EVehicle* van = InGrid(AddVehicle(kit::Vector(200.0f, 0.0f, 0.0f)));
    van->SetName(BLWString(u"POLICE VAN 2"));
    // A marker value that shows the id is written only on success; the failed searches must leave
    // it at -7.
    int32_t id = -7;
    EXPECT_FALSE(person.FindVehicleByNamePrefix(400.0f, "fire", &id));
    EXPECT_FALSE(person.FindVehicleByNamePrefix(400.0f, nullptr, &id));
    // The van stands 200 away, so the right prefix does not help within a radius of 100.
    EXPECT_FALSE(person.FindVehicleByNamePrefix(100.0f, "police", &id));
    EXPECT_EQ(id, -7);
    EXPECT_TRUE(person.FindVehicleByNamePrefix(400.0f, "police", &id));
    EXPECT_EQ(id, van->GetId());
    // a wreck is passed over
    van->mDestroyed = 1;
    id = -7;
    EXPECT_FALSE(person.FindVehicleByNamePrefix(400.0f, "pol", &id));
    EXPECT_EQ(id, -7);
}

} // namespace

// HandleTest is still found here, as names from an unnamed namespace are visible in the scope
// around it.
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
    // Swapping the two bytes shows which getter reads which: IsTreated follows mUnderTreatment,
    // while mTreated is answered by GetStateByteC.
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
    // Without a hose the call is ignored, so the stored flag keeps its starting 1, while the
    // getter answers 0 for want of a hose.
    handle.SetSquadHoseFlag(0);
    EXPECT_EQ(role->mAutoExtinguish, 1);
    EXPECT_EQ(handle.GetSquadHoseFlag(), 0);
    // An assertion that ends the test on failure, since the checks after it depend on the hose.
    // With it in hand the getter shows the stored 1 at once, though nobody set it.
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
    // These return nothing to compare; the test passes if they come back without touching the
    // absent person.
    invalid.SetControlWord(true);
    invalid.IncrementCounter();
    invalid.ResetCounter2();
}
