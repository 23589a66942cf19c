// Dangers: what a report records and how the person reacts at once, the
// periodic response (heat damage, fading, opposite dangers, forced flight,
// the flight target against a router that is blocked everywhere), the end
// of a flight, the heat look-up's house rule and the walk along the map
// path at a map start. Small action classes under the movement and turning
// classes' names record what the person pushed.

#include "game/SceneTestFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionTurnTo.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/actions/OrderLegTestActions.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using namespace ordertest;

class DangerMission : public EMission
{
public:
    void OnPersonDamaged(EPerson* person, EActor* source, int32_t type) override
    {
        told.emplace_back(person->GetId(), source != nullptr ? source->GetId() : -1, type);
    }
    std::vector<std::tuple<int32_t, int32_t, int32_t>> told;
};

class DangerPerson : public EPerson
{
public:
    void ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse) override
    {
        damages.emplace_back(kind, amount);
        EPerson::ApplyDamage(kind, amount, attackerId, collapse);
    }
    void PlayIdleAnimation() override { ++idles; }

    std::vector<std::pair<int32_t, float>> damages;
    int idles = 0;
};

PersonDanger Record(int32_t type, float strength, const kit::Vector& direction)
{
    PersonDanger danger;
    danger.mType = type;
    danger.mStrength = strength;
    danger.mDirection = direction;
    return danger;
}

class PersonDangerTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
        RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mGame = StartGame(0);
        mMission = new DangerMission();
        mGame->SetMission(mMission);
    }
    void TearDown() override
    {
        mScene->Clear();
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    DangerPerson* AddPerson(const kit::Vector& at, int32_t role = kPersonRoleCivilian)
    {
        auto* person = new DangerPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        person->SetTransformRaw(at, kit::Matrix3());
        return person;
    }
    // A map path with both lanes, so that it can be assigned.
    EPath* AddPath(const char16_t* name, float speed = 6.0f)
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->SetName(BLWString(name));
        path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
        path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 10.0f, 0.0f), false);
        path->mSpeed = speed;
        return path;
    }
    template <typename T>
    T* AddAt(const kit::Vector& at)
    {
        auto* object = new T();
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetTransformRaw(at, kit::Matrix3());
        return object;
    }

    // Every collision query is counted; blocked decides the answer.
    void InstallRouter(std::function<bool(const kit::Vector&)> blocked)
    {
        ERouteFinder::GetInstance()->SetCollisionTest(
            [this, blocked](EActor*, const kit::Vector& position, const kit::Matrix3&, int32_t mode, int32_t)
            {
                ++mCollisionTests;
                mCollisionModes.push_back(mode);
                return blocked(position);
            });
    }

    // Where the head find-path goes; fails when the head is none.
    static kit::Vector HeadTarget(const EGenericObject& person)
    {
        const EAction* head = person.GetCurrentAction();
        kit::Vector target(-1.0f, -1.0f, -1.0f);
        EXPECT_TRUE(head != nullptr && head->IsClass("EActionFindPath"));
        if (head != nullptr)
        {
            EXPECT_TRUE(head->GetOrderTarget(target));
        }
        return target;
    }
    static std::vector<std::string> Classes(EGenericObject& object)
    {
        std::vector<std::string> names;
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }
    static void ExpectNear(const kit::Vector& a, const kit::Vector& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
    // A find-path towards the point at the head, as a walker has.
    static void Walk(EGenericObject& person, const kit::Vector& to)
    {
        EOrderLeg leg;
        leg.mPoint = to;
        ASSERT_NE(ActionPush::PushByName(person, 0, "EActionFindPath",
                                         [&leg](EAction& action, EGenericObject* owner)
                                         { return action.InitOrderLeg(owner, leg); }),
                  nullptr);
    }

    QOR::Game* mGame = nullptr;
    DangerMission* mMission = nullptr;
    int mCollisionTests = 0;
    std::vector<int32_t> mCollisionModes;
};

// ---- Reports ----

TEST_F(PersonDangerTest, ShotRecordsTheReducedAmountAndFleesTwoHundredFiftyOrOneHundredTwentyFive)
{
    struct Case
    {
        bool farPointBlocked;
        float expectedX;
        int expectedTests;
    };
    for (const Case& c : {Case{false, 250.0f, 1}, Case{true, 125.0f, 1}})
    {
        SCOPED_TRACE(c.farPointBlocked);
        mCollisionTests = 0;
        mCollisionModes.clear();
        InstallRouter([&c](const kit::Vector& at) { return c.farPointBlocked && at.x > 200.0f; });
        DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        person->mResistance[kDamageShot] = 20.0f;
        DangerPerson* shooter = AddPerson(kit::Vector(-100.0f, 0.0f, 0.0f), kPersonRoleGangster);

        person->OnDanger(2, 50.0f, shooter);

        ASSERT_EQ(person->GetDangerCount(), 1);
        PersonDanger record;
        person->GetDanger(0, record);
        EXPECT_FLOAT_EQ(record.mStrength, 30.0f);
        EXPECT_EQ(record.mType, 2);
        EXPECT_EQ(record.mSourceId, shooter->GetId());
        ExpectNear(record.mDirection, kit::Vector(1.0f, 0.0f, 0.0f));
        // the shot hurts at once: the energy loses 30
        EXPECT_FLOAT_EQ(person->mEnergy, 970.0f);
        EXPECT_EQ(person->mFleeMode, 2);
        ExpectNear(HeadTarget(*person), kit::Vector(c.expectedX, 0.0f, 0.0f));
        // one test only, also when it collides; a person stands in mode 2
        EXPECT_EQ(mCollisionTests, c.expectedTests);
        EXPECT_EQ(mCollisionModes, std::vector<int32_t>{2});
        EXPECT_EQ(mMission->told.back(), std::make_tuple(person->GetId(), shooter->GetId(), 2));
        mScene->Clear();
    }
}

TEST_F(PersonDangerTest, SquadMemberRecordsButReactsOnlyToBlows)
{
    struct Case
    {
        int32_t type;
        int32_t fleeMode;
    };
    for (const Case& c : {Case{4, 0}, Case{2, 0}, Case{3, 2}})
    {
        SCOPED_TRACE(c.type);
        DangerPerson* squad = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
        ASSERT_EQ(squad->mAvoidanceFlags & 1, 1);
        DangerPerson* source = AddPerson(kit::Vector(0.0f, -100.0f, 0.0f), kPersonRoleGangster);

        squad->OnDanger(c.type, 40.0f, source);

        EXPECT_EQ(squad->GetDangerCount(), 1);
        EXPECT_EQ(squad->mFleeMode, c.fleeMode);
        EXPECT_EQ(squad->HasActions(), c.fleeMode != 0);
        if (c.fleeMode != 0)
            ExpectNear(HeadTarget(*squad), kit::Vector(0.0f, 250.0f, 0.0f));
        mScene->Clear();
    }
}

TEST_F(PersonDangerTest, FollowerRecordsStrengthZeroExceptForVehicles)
{
    struct Case
    {
        int32_t type;
        float strength;
        bool flees;
    };
    for (const Case& c : {Case{2, 0.0f, false}, Case{4, 0.0f, false}, Case{5, 10.0f, true}})
    {
        SCOPED_TRACE(c.type);
        DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        person->mFollowedPersonId = 7;
        auto* vehicle = AddAt<EVehicle>(kit::Vector(-100.0f, 0.0f, 0.0f));

        person->OnDanger(c.type, 10.0f, vehicle);

        ASSERT_EQ(person->GetDangerCount(), 1);
        PersonDanger record;
        person->GetDanger(0, record);
        EXPECT_FLOAT_EQ(record.mStrength, c.strength);
        EXPECT_EQ(person->mFleeMode != 0, c.flees);
        EXPECT_EQ(person->HasActions(), c.flees);
        mScene->Clear();
    }
}

TEST_F(PersonDangerTest, PassingVehicleSendsThePersonOutOfItsLane)
{
    // the vehicle drives along +x; the person stands ahead and to its left
    DangerPerson* person = AddPerson(kit::Vector(100.0f, 100.0f, 0.0f));
    auto* vehicle = AddAt<EVehicle>(kit::Vector(0.0f, 0.0f, 0.0f));
    vehicle->mMoveDirection = kit::Vector(1.0f, 0.0f, 0.0f);

    person->OnDanger(5, 10.0f, vehicle);

    PersonDanger record;
    person->GetDanger(0, record);
    // normalize(left (0, 1, 0) + away (0.707, 0.707, 0))
    const kit::Vector expected =
        (kit::Vector(0.0f, 1.0f, 0.0f) + kit::Vector(1.0f, 1.0f, 0.0f).Normalized()).Normalized();
    ExpectNear(record.mDirection, expected);
}

TEST_F(PersonDangerTest, OutsideTheBoundsOnlyBlowsAreRecorded)
{
    EPolygon& bounds = mScene->GetMapBoundary();
    bounds.AddPoint(1000.0f, 1000.0f, 0.0f, false);
    bounds.AddPoint(2000.0f, 1000.0f, 0.0f, false);
    bounds.AddPoint(2000.0f, 2000.0f, 0.0f, false);
    bounds.AddPoint(1000.0f, 2000.0f, 0.0f, false);
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    DangerPerson* source = AddPerson(kit::Vector(-100.0f, 0.0f, 0.0f), kPersonRoleGangster);

    struct Case
    {
        int32_t type;
        int32_t records;
        bool told;
    };
    // the sprays pass the area rule (the mission hears of them) but make no
    // record
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 0, false}, Case{4, 0, false},
                          Case{7, 0, true}, Case{8, 0, true}, Case{3, 1, true}})
    {
        SCOPED_TRACE(c.type);
        person->mDangers.clear();
        mMission->told.clear();
        person->OnDanger(c.type, 20.0f, source);
        EXPECT_EQ(person->GetDangerCount(), c.records);
        EXPECT_EQ(mMission->told.size(), c.told ? 1u : 0u);
    }
    // nothing hurt the person but the blow
    EXPECT_EQ(person->damages, (std::vector<std::pair<int32_t, float>>{{3, 20.0f}}));
}

TEST_F(PersonDangerTest, RefusedReportsLeaveNoRecord)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    DangerPerson* source = AddPerson(kit::Vector(-100.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* name;
        int32_t type;
        float amount;
        bool withSource;
        int32_t records;
    };
    const Case cases[] = {
        {"negative amount", 1, -5.0f, true, 0},
        {"shot without source", 2, 10.0f, false, 0},
        {"halt of 0", 4, 0.0f, true, 0},
        {"threat without source", 11, 10.0f, false, 0},
        {"heat without source", 1, 10.0f, false, 1},
        {"gun of a vehicle", 10, 10.0f, true, 0},
        {"resisted blow", 3, 5.0f, true, 0},
    };
    person->mResistance[kDamageBlow] = 5.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        person->mDangers.clear();
        person->OnDanger(c.type, c.amount, c.withSource ? source : nullptr);
        EXPECT_EQ(person->GetDangerCount(), c.records);
        EXPECT_EQ(person->mFleeMode, 0);
    }
    // the heat record without a source has no direction
    PersonDanger record;
    person->mDangers.clear();
    person->OnDanger(1, 10.0f, nullptr);
    person->GetDanger(0, record);
    ExpectNear(record.mDirection, kit::Vector(0.0f, 0.0f, 0.0f));

    // airborne or injured persons ignore everything
    person->mDangers.clear();
    person->mAirborneCount = 1;
    person->OnDanger(3, 50.0f, source);
    person->mAirborneCount = 0;
    person->mLifeState = kPersonInjured;
    person->OnDanger(3, 50.0f, source);
    EXPECT_EQ(person->GetDangerCount(), 0);
}

TEST_F(PersonDangerTest, WalkerTurnsTowardsAWeakDangerAndStopsWalking)
{
    struct Case
    {
        const char* name;
        bool walking;
        float heading;
        bool turns;
    };
    // the vehicle stands at +x; heading 0 faces it
    const Case cases[] = {
        {"walking towards it", true, 0.0f, true},
        {"walking away", true, 180.0f, false},
        {"walking across", true, 90.0f, false},
        {"standing", false, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        person->SetTransformRaw(kit::Vector(0.0f, 0.0f, 0.0f), kit::EulerToMatrix(c.heading, 0.0f, 0.0f));
        auto* vehicle = AddAt<EVehicle>(kit::Vector(100.0f, 0.0f, 0.0f));
        EPath* path = AddPath(u"street");
        person->AssignPath(path, 1, 0.0f, 0);
        ASSERT_EQ(person->mCurrentPath, path);
        if (c.walking)
            Walk(*person, kit::Vector(500.0f, 0.0f, 0.0f));

        person->OnDanger(5, 3.0f, vehicle);

        EXPECT_EQ(person->GetDangerCount(), 1);
        if (c.turns)
        {
            // the turn replaced the walk and faces the vehicle
            ASSERT_EQ(Classes(*person), std::vector<std::string>{"EActionTurnTo"});
            const auto* turn = static_cast<const EActionTurnTo*>(person->GetCurrentAction());
            ExpectNear(turn->GetTargetPoint(), kit::Vector(100.0f, 0.0f, 0.0f));
            EXPECT_EQ(turn->GetTurnTime(), 0.0f);
            EXPECT_EQ(person->mFleeMode, 2);
            EXPECT_EQ(person->mCurrentPath, nullptr);
        }
        else
        {
            EXPECT_EQ(person->GetActionCount(), c.walking ? 1 : 0);
            EXPECT_EQ(person->mFleeMode, 0);
            EXPECT_EQ(person->mCurrentPath, path);
        }
        mScene->Clear();
    }
}

TEST_F(PersonDangerTest, ShotDuringAnInterruptAnimationKeepsTheHeadAndWalksAfterIt)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    DangerPerson* shooter = AddPerson(kit::Vector(-100.0f, 0.0f, 0.0f), kPersonRoleGangster);
    ASSERT_NE(person->PushInterruptAnimAction(0, BLString("becomeshot"), false), nullptr);
    Walk(*person, kit::Vector(0.0f, 500.0f, 0.0f));
    Walk(*person, kit::Vector(0.0f, 900.0f, 0.0f));

    person->OnDanger(2, 50.0f, shooter);

    ASSERT_EQ(Classes(*person), (std::vector<std::string>{"EActionInterruptAnim", "EActionFindPath"}));
    kit::Vector target;
    ASSERT_TRUE(person->GetActionList().GetAt(1)->GetOrderTarget(target));
    ExpectNear(target, kit::Vector(250.0f, 0.0f, 0.0f));
}

// ---- The response ----

TEST_F(PersonDangerTest, HeatAboveThreeBurnsAndThreeDoesNot)
{
    struct Case
    {
        std::vector<float> heats;
        float damage;
    };
    for (const Case& c : {Case{{1.0f, 2.5f}, 3.5f}, Case{{1.0f, 2.0f}, 0.0f}})
    {
        DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        for (float heat : c.heats)
            person->OnDanger(1, heat, nullptr);
        person->UpdateDangerResponse();
        if (c.damage > 0.0f)
            EXPECT_EQ(person->damages, (std::vector<std::pair<int32_t, float>>{{kDamageFire, c.damage}}));
        else
            EXPECT_TRUE(person->damages.empty());
        mScene->Clear();
    }
}

TEST_F(PersonDangerTest, ResponseRunsOnlyInFireStepZeroAndTheUpdateEmptiesTheList)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->mDangers.push_back(Record(1, 5.0f, kit::Vector(0.0f, 0.0f, 0.0f)));
    mGame->UpdateFires();
    ASSERT_NE(mGame->GetFireUpdatePhase(), 0);
    person->Update();
    EXPECT_TRUE(person->damages.empty());
    EXPECT_EQ(person->GetDangerCount(), 1);

    while (mGame->GetFireUpdatePhase() != 0)
        mGame->UpdateFires();
    person->Update();
    EXPECT_EQ(person->damages.size(), 1u);
    EXPECT_EQ(person->GetDangerCount(), 0);
}

TEST_F(PersonDangerTest, FleeStrengthOfSeventyFadesToZeroInTenPeriods)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->mFleeStrength = 70.0f;
    person->mFleeDirection = kit::Vector(1.0f, 0.0f, 0.0f);
    person->mFleeMode = 2;
    person->mEnergy = 500.0f;

    for (int period = 1; period <= 9; ++period)
    {
        person->UpdateDangerResponse();
        EXPECT_NEAR(person->mFleeStrength, 70.0f - 7.0f * static_cast<float>(period), 1e-4f);
        EXPECT_EQ(person->mFleeMode, 2);
    }
    person->UpdateDangerResponse();
    EXPECT_EQ(person->mFleeStrength, 0.0f);
    EXPECT_EQ(person->mFleeMode, 0);
    EXPECT_FLOAT_EQ(person->mFleeEnergyThreshold, 350.0f);
    ExpectNear(person->mFleeDirection, kit::Vector(0.0f, 0.0f, 0.0f));
}

TEST_F(PersonDangerTest, OppositeDangersDoNotCancelOut)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->mDangers.push_back(Record(9, 10.0f, kit::Vector(1.0f, 0.0f, 0.0f)));
    person->mDangers.push_back(Record(9, 10.0f, kit::Vector(-1.0f, 0.0f, 0.0f)));

    person->UpdateDangerResponse();

    // the second is turned by 55 degrees first
    const float c = std::cos(55.0f * kit::kDegToRad);
    const float s = std::sin(55.0f * kit::kDegToRad);
    const kit::Vector v(10.0f - 10.0f * c, -10.0f * s, 0.0f);
    EXPECT_NEAR(person->mFleeStrength, v.Length(), 1e-3f);
    ExpectNear(person->mFleeDirection, v.Normalized());
    EXPECT_EQ(person->mFleeMode, 2);
    ExpectNear(HeadTarget(*person), v.Normalized() * 250.0f);
}

TEST_F(PersonDangerTest, FleeStrengthIsCappedAtSeventyAndAHaltAloneGivesLevelOne)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->mDangers.push_back(Record(4, 50.0f, kit::Vector(0.0f, 1.0f, 0.0f)));
    person->mDangers.push_back(Record(4, 50.0f, kit::Vector(0.0f, 1.0f, 0.0f)));
    person->UpdateDangerResponse();
    EXPECT_FLOAT_EQ(person->mFleeStrength, 70.0f);
    EXPECT_EQ(person->mFleeMode, 1);
}

TEST_F(PersonDangerTest, FlightAgainstARouterBlockedEverywhereEnds)
{
    InstallRouter([](const kit::Vector&) { return true; });
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->mDangers.push_back(Record(9, 20.0f, kit::Vector(0.0f, 1.0f, 0.0f)));

    person->UpdateDangerResponse();

    // a fixed number of 75-unit steps, then the last point tried
    EXPECT_EQ(mCollisionTests, EPerson::kFleeTargetSteps);
    ExpectNear(HeadTarget(*person),
               kit::Vector(0.0f, 250.0f + 75.0f * static_cast<float>(EPerson::kFleeTargetSteps), 0.0f));
    EXPECT_EQ(person->mFleeMode, 2);
}

TEST_F(PersonDangerTest, ForcedFlightMakesAnUnselectedTiredUnitFleeFromHeat)
{
    struct Case
    {
        const char* name;
        float energy;
        bool selected;
        bool flees;
    };
    const Case cases[] = {
        {"tired", 600.0f, false, true},
        {"fresh", 800.0f, false, false},
        {"selected", 600.0f, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DangerPerson* squad = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
        squad->mCommandable = true;
        squad->mEnergy = c.energy;
        if (c.selected)
            squad->SelectLocal();
        squad->mDangers.push_back(Record(1, 2.0f, kit::Vector(1.0f, 0.0f, 0.0f)));
        squad->mDangers.push_back(Record(1, 2.0f, kit::Vector(1.0f, 0.0f, 0.0f)));

        squad->UpdateDangerResponse();

        EXPECT_EQ(squad->mFleeMode != 0, c.flees);
        EXPECT_EQ(squad->HasActions(), c.flees);
        mScene->Clear();
    }
}

TEST_F(PersonDangerTest, EndOfFlightLooksBackWaitsAndWalksItsPathAgain)
{
    BLSRand(7);
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    EPath* path = AddPath(u"stroll");
    person->mPathName = BLWString(u"stroll");
    person->mFleeMode = 2;
    person->mFleeStrength = 9.0f;
    person->mFleeDirection = kit::Vector(1.0f, 0.0f, 0.0f);
    Walk(*person, kit::Vector(250.0f, 0.0f, 0.0f));

    person->UpdateDangerResponse();

    EXPECT_EQ(person->mFleeMode, 0);
    EXPECT_FLOAT_EQ(person->mFleeEnergyThreshold, 700.0f);
    ASSERT_EQ(Classes(*person), (std::vector<std::string>{"EActionTurnTo", "EActionWait"}));
    ExpectNear(static_cast<const EActionTurnTo*>(person->GetCurrentAction())->GetTargetPoint(),
               kit::Vector(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(person->idles, 1);
    EXPECT_EQ(person->mCurrentPath, path);
}

TEST_F(PersonDangerTest, EndOfFlightFollowsTheFollowedPerson)
{
    DangerPerson* leader = AddPerson(kit::Vector(300.0f, 0.0f, 0.0f));
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->mFollowedPersonId = leader->GetId();
    person->mFleeMode = 2;

    person->UpdateDangerResponse();

    ASSERT_EQ(Classes(*person), std::vector<std::string>{"EActionFindPath"});
    const auto* follow = dynamic_cast<const EActionFindPath*>(person->GetCurrentAction());
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->mTargetId, leader->GetId());
    EXPECT_EQ(follow->mApproachKind, 25);
    EXPECT_EQ(follow->mSightRadius, 150.0f);
    EXPECT_EQ(follow->mArrivalGap, 150.0f);
    EXPECT_EQ(follow->mHoldGap, 200.0f);
    EXPECT_EQ(person->idles, 0);
}

TEST_F(PersonDangerTest, InjuredPersonCalmsDownAndHeatingNeedsAHeatRecord)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(person->IsHeating());
    person->mDangers.push_back(Record(1, 0.0f, kit::Vector()));
    EXPECT_FALSE(person->IsHeating());
    person->mDangers.push_back(Record(1, 2.0f, kit::Vector()));
    EXPECT_TRUE(person->IsHeating());
    EXPECT_TRUE(person->mHeating);

    person->mFleeMode = 2;
    person->mLifeState = kPersonInjured;
    EXPECT_FALSE(person->IsHeating());
    person->UpdateDangerResponse();
    EXPECT_EQ(person->mFleeMode, 0);
    EXPECT_TRUE(person->damages.empty());
}

// ---- Heat at a point ----

TEST_F(PersonDangerTest, HeatAtAPointFollowsTheHouseRuleAndTheDistance)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // the person made its own fire object when it joined the running game
    EFireObject* own = person->mFireObject;
    ASSERT_NE(own, nullptr);
    person->mFireObject = nullptr;
    EXPECT_EQ(person->GetHeatAt(kit::Vector()), 0.0f);
    person->mFireObject = own;
    own->SetInnerRadius(50.0f);
    // it stands in no fire list and counts for nothing here
    own->SetActive(false);

    EOpenHouse* house = AddAt<EOpenHouse>(kit::Vector(0.0f, 0.0f, 0.0f));
    EOpenHouse* other = AddAt<EOpenHouse>(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* car = AddAt<EVehicle>(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* inHouseObject = AddAt<EVehicle>(kit::Vector(0.0f, 0.0f, 0.0f));
    inHouseObject->mHouseId = house->GetId();

    std::vector<EFireObject*> fires;
    auto fireAt = [&](EGenericObject* owner, bool inside, float x)
    {
        auto* fire = EActor::AsFireObject(mScene->CreateFireObject(true));
        fires.push_back(fire);
        fire->SetOuterRadius(100.0f);
        fire->SetTransform(kit::Vector(x, 0.0f, 0.0f), kit::Matrix3());
        fire->SetOwner(owner);
        fire->SetInHouse(inside);
        fire->SetTemperature(100.0f);
        if (mScene->FireListAppend(fire) >= 0)
            fire->SetRegistered(true);
        return fire;
    };
    // d = 1 - (distance - 50) / 100: at 50 full heat, at 100 a quarter
    struct Case
    {
        const char* name;
        EOpenHouse* personHouse;
        EGenericObject* owner;
        bool inside;
        float distance;
        float heat;
    };
    const Case cases[] = {
        {"outside, a car's fire, near", nullptr, car, false, 40.0f, 100.0f},
        {"outside, a car's fire, at d 0.5", nullptr, car, false, 100.0f, 25.0f},
        {"outside, a car's fire, beyond", nullptr, car, false, 150.0f, 0.0f},
        {"outside, a free fire", nullptr, nullptr, false, 40.0f, 0.0f},
        {"outside, an inside fire", nullptr, car, true, 40.0f, 0.0f},
        {"outside, a fire of an object in a house", nullptr, inHouseObject, false, 40.0f, 0.0f},
        {"inside, the house's inside fire", house, house, true, 40.0f, 100.0f},
        {"inside, the house's outside fire", house, house, false, 40.0f, 0.0f},
        {"inside, an object of the house", house, inHouseObject, false, 40.0f, 100.0f},
        {"inside, another house", house, other, true, 40.0f, 0.0f},
        {"inside, a free inside fire", house, nullptr, true, 40.0f, 100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        person->SetHouse(c.personHouse);
        EFireObject* fire = fireAt(c.owner, c.inside, c.distance);
        EXPECT_NEAR(person->GetHeatAt(kit::Vector(0.0f, 0.0f, 0.0f)), c.heat, 1e-3f);
        // an inactive fire gives nothing
        fire->SetActive(false);
        EXPECT_EQ(person->GetHeatAt(kit::Vector(0.0f, 0.0f, 0.0f)), 0.0f);
    }
    person->SetHouse(nullptr);
    // the owners do not know these fires: they must not reach back into
    // them when the scene is cleared
    for (EFireObject* fire : fires)
        fire->SetOwner(nullptr);
}

TEST_F(PersonDangerTest, AFireWithoutOuterRadiusHeatsNoPoint)
{
    DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    EFireObject* own = person->mFireObject;
    ASSERT_NE(own, nullptr);
    own->SetInnerRadius(50.0f);
    own->SetActive(false);
    auto* car = AddAt<EVehicle>(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* fire = EActor::AsFireObject(mScene->CreateFireObject(true));
    fire->SetInnerRadius(0.0f);
    fire->SetOuterRadius(0.0f);
    ASSERT_EQ(fire->GetOuterRadius(), 0.0f);
    fire->SetOwner(car);
    fire->SetTemperature(100.0f);
    if (mScene->FireListAppend(fire) >= 0)
        fire->SetRegistered(true);
    // the share would be 1 - (distance - 50) / 0: as for a point beyond the
    // reach, nothing, whether the point is within the own inner radius, on
    // it or past it
    for (float distance : {0.0f, 40.0f, 50.0f, 60.0f})
    {
        SCOPED_TRACE(distance);
        fire->SetTransform(kit::Vector(distance, 0.0f, 0.0f), kit::Matrix3());
        EXPECT_EQ(person->GetHeatAt(kit::Vector(0.0f, 0.0f, 0.0f)), 0.0f);
    }
    // with a reach the same fire heats
    fire->SetOuterRadius(100.0f);
    fire->SetTransform(kit::Vector(40.0f, 0.0f, 0.0f), kit::Matrix3());
    EXPECT_NEAR(person->GetHeatAt(kit::Vector(0.0f, 0.0f, 0.0f)), 100.0f, 1e-3f);
    fire->SetOwner(nullptr);
}

// ---- The map start ----

TEST_F(PersonDangerTest, DefaultPathWaitsThenWalksTheEscapeOrNormalPath)
{
    BLSRand(3);
    EPath* walk = AddPath(u"walk");
    EPath* away = AddPath(u"away");

    struct Case
    {
        const char* name;
        bool escape;
        bool injured;
        bool named;
        EPath* path;
    };
    const Case cases[] = {
        {"normal", false, false, true, walk},
        {"escape", true, false, true, away},
        {"injured", false, true, true, nullptr},
        {"no names", false, false, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DangerPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        if (c.named)
        {
            person->mPathName = BLWString(u"walk");
            person->mEscapePathName = BLWString(u"away");
        }
        person->GetRole()->mEscapeMode = c.escape ? 1 : 0;
        if (c.injured)
            person->mLifeState = kPersonInjured;

        person->StartDefaultPath();

        EXPECT_EQ(person->mCurrentPath, c.path);
        EXPECT_EQ(person->HasActions(), c.path != nullptr);
        if (c.path != nullptr)
        {
            EXPECT_TRUE(person->IsWaiting());
            EXPECT_TRUE(person->mPathForward);
            EXPECT_FLOAT_EQ(person->mPathSpeed, 6.0f);
        }
    }
}

} // namespace
