// Civilian behaviours and the waiting-point stop: the wait at the head,
// seats, a point considered once, the chance, onlookers in place and
// released, taxi customers in a burned-out vehicle, the zombie's victims,
// end and sounds, skating limits and the caller for help.

#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionTurnTo.h"
#include "game/persons/CivilianBehaviourFixture.h"

#include "game/actions/EActionCheckSeat.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionZombieBite.h"
#include "game/actions/EScriptActions.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/map/EStoppingPoint.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Names = std::vector<std::string>;

const kit::Vector kOrigin(0.0f, 0.0f, 0.0f);

// Opens the inherited burn stage to the tests, so a burned-out vehicle can be had without
// simulating a fire.
class BurnableVehicle : public EVehicle
{
public:
    void SetStage(int32_t stage) { mBurnStage = stage; }
};

TEST_F(CivilianBehaviourTest, AWaitAtTheHeadStopsEveryBehaviour)
{
    for (int32_t behaviour = 0; behaviour <= 8; ++behaviour)
    {
        SCOPED_TRACE(behaviour);
        mScene->Clear();
        // Two points of different kinds with a chance of 1 lie under the person, so a behaviour
        // that ignored the wait would have something to stop at.
        AddPoint(0, kOrigin, 200.0f, 1.0f);
        AddPoint(1, kOrigin, 200.0f, 1.0f);
        EPerson* person = AddCivilian(behaviour, kit::Vector(30.0f, 0.0f, 0.0f));
        // State 3 has follow-up steps in some behaviours: a skater, for example, would queue its
        // own removal. The queue must still hold nothing but the wait.
        Civil(*person).mCivState = 3;
        person->PushAction<EActionWait>(0, 10.0f);
        person->GetRole()->UpdateBehaviour();
        EXPECT_EQ(Classes(*person), Names{"EActionWait"});
        EXPECT_EQ(person->GetRole()->mWaitingPointId, -1);
    }
}

TEST_F(CivilianBehaviourTest, HostagesAndUnknownBehavioursDoNothing)
{
    AddPoint(0, kOrigin, 200.0f, 1.0f);
    // The values are a hostage and two numbers outside the handled range of 0 to 8. The point in
    // reach would stop a stroller, so an empty queue shows that nothing was tried.
    for (int32_t behaviour : {2, 9, -1})
    {
        SCOPED_TRACE(behaviour);
        EPerson* person = AddCivilian(behaviour, kit::Vector(30.0f, 0.0f, 0.0f));
        person->GetRole()->UpdateBehaviour();
        EXPECT_FALSE(person->HasActions());
        EXPECT_EQ(person->GetRole()->mWaitingPointId, -1);
    }
}

TEST_F(CivilianBehaviourTest, AStrollerStopsAtAPointItWalksThrough)
{
    EWaitingPoint* point = AddPoint(0, kOrigin, 200.0f, 1.0f);
    // A unit vector along y. The turn target below has y = 1000, which is this direction scaled by
    // 1000 from a person at y = 0.
    point->mDirection = kit::Vector(0.0f, 1.0f, 0.0f, 0.0f);
    EPerson* person = AddCivilian(0, kit::Vector(100.0f, 0.0f, 0.0f));
    person->GetRole()->UpdateBehaviour();

    EXPECT_EQ(Classes(*person), (Names{"EActionTurnTo", "EActionWait"}));
    const auto* turn = Find<EActionTurnTo>(*person, "EActionTurnTo");
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->GetTargetPoint().y, 1000.0f);
    const auto* wait = Find<EActionWait>(*person, "EActionWait");
    ASSERT_NE(wait, nullptr);
    // The point's duration is 4 and its variance 2, which gives the range of 4 to 6.
    EXPECT_GE(wait->GetDuration(), 4.0f);
    EXPECT_LE(wait->GetDuration(), 6.0f);
    EXPECT_EQ(person->GetRole()->mWaitingPointId, point->GetId());
    EXPECT_FLOAT_EQ(person->GetRole()->mLastStopPosition.x, 100.0f);
}

TEST_F(CivilianBehaviourTest, ATakenOrClosedSeatEndsTheScanWithoutAStop)
{
    struct Case
    {
        uint8_t seating;
        bool taken;
    };
    // The first row is a seat linked to an object but already taken. The second has no linked
    // object, as its id is -1, and so is closed.
    for (const Case c : {Case{1, true}, Case{0, false}})
    {
        SCOPED_TRACE(c.seating);
        mScene->Clear();
        EWaitingPoint* seat = AddPoint(8, kOrigin, 200.0f, 1.0f);
        seat->SetLinkedObjectId(c.seating != 0 ? 9998 : -1);
        // Writes an id straight into the waiting list. No actor with that id is needed for the
        // seat to count as taken.
        if (c.taken)
            seat->mWaiting.push_back(9999);
        EPerson* person = AddCivilian(0, kit::Vector(100.0f, 0.0f, 0.0f));
        // The result is true although nothing is queued: it says that the scan ended at a point,
        // not that the person stopped. The point's id is remembered, but the person is not entered
        // in its list.
        EXPECT_TRUE(person->GetRole()->StopAtWaitingPoint(0));
        EXPECT_FALSE(person->HasActions());
        EXPECT_EQ(person->GetRole()->mWaitingPointId, seat->GetId());
        EXPECT_FALSE(seat->IsWaiting(person->GetId()));
    }
}

TEST_F(CivilianBehaviourTest, AFreeSeatGivesTheSittingSequence)
{
    EWaitingPoint* seat = AddPoint(8, kOrigin, 200.0f, 1.0f);
    seat->SetLinkedObjectId(9998);
    EPerson* person = AddCivilian(0, kit::Vector(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(person->GetRole()->StopAtWaitingPoint(0));

    Names classes = Classes(*person);
    // The walk to the seat may put actions in front, so just the last six are compared. The size
    // check comes first because end() - 6 needs that many elements.
    ASSERT_GE(classes.size(), 6u);
    const Names tail(classes.end() - 6, classes.end());
    EXPECT_EQ(tail, (Names{"EActionCheckSeat", "EActionTurnTo", "EActionSwitchAnim", "EActionWait",
                           "EActionSwitchAnim", "EActionWait"}));
    // The seat is claimed as soon as the sequence is queued and not on arrival, so a second person
    // would find it taken.
    EXPECT_TRUE(seat->IsWaiting(person->GetId()));
    const auto* check = Find<EActionCheckSeat>(*person, "EActionCheckSeat");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetWaitingPointId(), seat->GetId());
}

TEST_F(CivilianBehaviourTest, AFailedChanceStillUsesThePointUp)
{
    EWaitingPoint* point = AddPoint(0, kOrigin, 200.0f, 0.0f);
    EPerson* person = AddCivilian(0, kit::Vector(100.0f, 0.0f, 0.0f));
    PersonRoleInfo& role = *person->GetRole();
    role.UpdateBehaviour();
    EXPECT_FALSE(person->HasActions());
    // The point is remembered although the chance failed. Without that, a person would draw again
    // on each update and almost surely stop in the end.
    EXPECT_EQ(role.mWaitingPointId, point->GetId());

    // the same point again: skipped even though it would now be taken
    point->mProbability = 1.0f;
    role.UpdateBehaviour();
    EXPECT_FALSE(person->HasActions());

    // outside its radius and away from the last stop it is forgotten ...
    point->AddWaiting(person);
    // At 300 the person is outside the radius of 200, so the remembered id can be dropped.
    Place(*person, kit::Vector(300.0f, 0.0f, 0.0f));
    role.UpdateBehaviour();
    EXPECT_EQ(role.mWaitingPointId, -1);
    EXPECT_FALSE(point->IsWaiting(person->GetId()));

    // ... and counts again when the person comes back
    Place(*person, kit::Vector(100.0f, 0.0f, 0.0f));
    role.UpdateBehaviour();
    EXPECT_EQ(Classes(*person), (Names{"EActionTurnTo", "EActionWait"}));
}

TEST_F(CivilianBehaviourTest, ProbabilityZeroNeverStopsAndOneAlwaysDoes)
{
    for (const float probability : {0.0f, 1.0f})
    {
        int stops = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            // A fresh scene for each seed gives a new person that has no remembered point, so each
            // of the 40 rounds is a real draw.
            mScene->Clear();
            BLSRand(seed);
            AddPoint(0, kOrigin, 200.0f, probability);
            EPerson* person = AddCivilian(0, kit::Vector(100.0f, 0.0f, 0.0f));
            person->GetRole()->UpdateBehaviour();
            stops += person->HasActions() ? 1 : 0;
        }
        // The counts are exact and not a range: a chance of 0 must fail and a chance of 1 must
        // succeed for each seed tried.
        EXPECT_EQ(stops, probability > 0.0f ? 40 : 0) << probability;
    }
}

TEST_F(CivilianBehaviourTest, GangstersSkipGazerAndSeatPointsButStopAtGangsterStops)
{
    AddPoint(1, kOrigin, 200.0f, 1.0f);
    // Built by hand because AddCivilian would give it the civilian role.
    auto* gangster = new EPerson(Prototype(0));
    ASSERT_EQ(mScene->AddActor(gangster, false), gangster);
    gangster->SetRole(kPersonRoleGangster);
    Place(*gangster, kit::Vector(100.0f, 0.0f, 0.0f));
    // As with a closed seat, true without any action means that the point was considered and gave
    // no stop.
    EXPECT_TRUE(gangster->GetRole()->StopAtWaitingPoint(5));
    EXPECT_FALSE(gangster->HasActions());

    AddPoint(5, kit::Vector(50.0f, 0.0f, 0.0f), 200.0f, 1.0f);
    // The first point is still in reach, so the scan has to get past it to find the gangster stop.
    EXPECT_TRUE(gangster->GetRole()->StopAtWaitingPoint(5));
    EXPECT_EQ(Classes(*gangster), (Names{"EActionTurnTo", "EActionWait"}));
}

TEST_F(CivilianBehaviourTest, NoStopForAPersonThatMayNotStop)
{
    AddPoint(0, kOrigin, 200.0f, 1.0f);
    EPerson* person = AddCivilian(0, kit::Vector(100.0f, 0.0f, 0.0f));
    person->mKeepPosition = 1;
    EXPECT_FALSE(person->GetRole()->StopAtWaitingPoint(0));
    // Cleared again so that the next refusal comes from the escape mode and not from this flag.
    person->mKeepPosition = 0;
    person->GetRole()->mEscapeMode = 1;
    EXPECT_FALSE(person->GetRole()->StopAtWaitingPoint(0));
    person->mFleeMode = 1;
    // The escape mode is still set at this point, so this call is made with both modes on.
    EXPECT_FALSE(person->GetRole()->StopAtWaitingPoint(5));
    EXPECT_FALSE(person->HasActions());
}

// The person's 2-D radius (its 20 x 20 box) counts against the distance.
constexpr float kOwnRadius = 14.142136f;

TEST_F(CivilianBehaviourTest, AnOnlookerInPlaceTurnsAndWaitsWithoutBinding)
{
    struct Case
    {
        int32_t kind;
        float distance;
        bool inPlace;
    };
    // With a radius of 200, kind 1 is in place from close by out to somewhere between 245 and 260.
    // Kind 4 also has an inner limit between 140 and 160, so standing too near counts as out of
    // place.
    const Case cases[] = {{1, 100.0f, true}, {1, 245.0f, true}, {1, 260.0f, false},
                          {4, 160.0f, true}, {4, 245.0f, true}, {4, 140.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.distance);
        mScene->Clear();
        EWaitingPoint* point = AddPoint(c.kind, kOrigin, 200.0f);
        // The person's own radius is half the diagonal of its box, the root of 10 squared plus 10
        // squared. Adding it makes the measured distance equal to the table value: 245 puts the
        // centre at about 259.14.
        EPerson* person = AddCivilian(1, kit::Vector(c.distance + kOwnRadius, 0.0f, 0.0f));
        PersonRoleCivilian& role = Civil(*person);
        role.UpdateBehaviour();
        if (c.inPlace)
        {
            EXPECT_EQ(Classes(*person), (Names{"EActionTurnTo", "EActionWait"}));
            EXPECT_FLOAT_EQ(Find<EActionWait>(*person, "EActionWait")->GetDuration(), 3.0f);
            // Someone already in place takes no slot at the point, so there is nothing to release
            // later.
            EXPECT_EQ(role.GetWaitingPoint(), nullptr);
            EXPECT_EQ(point->GetWaitingCount(), 0);
        }
        else
        {
            const Names classes = Classes(*person);
            ASSERT_GE(classes.size(), 3u);
            // The way there is framed by a wait at each end with at least one action between them.
            // This time the person is bound to the point and listed there.
            EXPECT_EQ(classes.front(), "EActionWait");
            EXPECT_EQ(classes.back(), "EActionWait");
            EXPECT_EQ(role.GetWaitingPoint(), point);
            EXPECT_TRUE(point->IsWaiting(person->GetId()));
        }
    }
}

TEST_F(CivilianBehaviourTest, AnOnlookerOnAPathIsReleasedAtOnce)
{
    EWaitingPoint* point = AddPoint(1, kOrigin, 200.0f);
    // At 500 the person is out of place and gets bound to the point, which is the state the
    // release below has to undo.
    EPerson* person = AddCivilian(1, kit::Vector(500.0f, 0.0f, 0.0f));
    PersonRoleCivilian& role = Civil(*person);
    role.UpdateBehaviour();
    ASSERT_EQ(role.GetWaitingPoint(), point);
    ASSERT_TRUE(point->IsWaiting(person->GetId()));

    auto* path = new EPath();
    ASSERT_EQ(mScene->AddActor(path, false), path);
    // The queue starts with a wait, and a wait at the head stops every behaviour, so it must go
    // before the next update.
    person->ClearActions();
    person->mCurrentPath = path;
    role.UpdateBehaviour();
    EXPECT_EQ(role.GetWaitingPoint(), nullptr);
    // Release has to undo both sides: the role's id and arrival flag, and the entry in the point's
    // list. A leftover entry would keep counting someone who has gone.
    EXPECT_EQ(role.mWaitingPointId, -1);
    EXPECT_EQ(role.mArrived, 0);
    EXPECT_FALSE(point->IsWaiting(person->GetId()));
    EXPECT_EQ(person->mCurrentPath, nullptr);
}

TEST_F(CivilianBehaviourTest, AnArrivedOnlookerKeepsWaiting)
{
    EWaitingPoint* point = AddPoint(1, kOrigin, 200.0f);
    EPerson* person = AddCivilian(1, kit::Vector(500.0f, 0.0f, 0.0f));
    PersonRoleCivilian& role = Civil(*person);
    role.UpdateBehaviour();
    ASSERT_EQ(role.GetWaitingPoint(), point);
    person->ClearActions();
    // Moving the person by hand stands in for the walk, whose queued actions were just cleared.
    Place(*person, kit::Vector(50.0f, 0.0f, 0.0f));
    role.UpdateBehaviour();
    EXPECT_EQ(role.mArrived, 1);
    ASSERT_EQ(Classes(*person), Names{"EActionWait"});
    const float wait = Find<EActionWait>(*person, "EActionWait")->GetDuration();
    // An arrived onlooker waits for 5 to 10 seconds at a time, unlike the fixed 3 seconds of one
    // who was in place from the start.
    EXPECT_GE(wait, 5.0f);
    EXPECT_LE(wait, 10.0f);
}

TEST_F(CivilianBehaviourTest, TaxiAndBusPassengersLeaveABurnedOutVehicleAsStrollers)
{
    for (const int32_t behaviour : {3, 4})
    {
        // Stage 4 is burned out. Stage 1 is the control: the vehicle has a burn stage but the
        // passenger stays in it.
        for (const int32_t stage : {1, 4})
        {
            SCOPED_TRACE(testing::Message() << behaviour << " " << stage);
            mScene->Clear();
            auto* vehicle = new BurnableVehicle();
            ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
            vehicle->SetStage(stage);
            EPerson* person = AddCivilian(behaviour, kit::Vector(100.0f, 0.0f, 0.0f));
            person->SetVehicle(vehicle);
            PersonRoleCivilian& role = Civil(*person);
            // Set beforehand so that the reset is visible. It happens at both stages, while the
            // change of behaviour needs stage 4.
            role.mArrived = 1;
            role.UpdateBehaviour();
            EXPECT_EQ(role.mArrived, 0);
            EXPECT_EQ(role.mWaitingPointId, -1);
            if (stage == 4)
            {
                EXPECT_EQ(role.mBehaviour, 0);
                const auto* leave = Find<EActionLeaveCar>(*person, "EActionLeaveCar");
                ASSERT_NE(leave, nullptr);
                EXPECT_EQ(leave->GetVehicleId(), vehicle->GetId());
                // Row and slot are both -1, so the action names no particular seat.
                EXPECT_EQ(leave->GetRow(), -1);
                EXPECT_EQ(leave->GetSlot(), -1);
            }
            else
            {
                EXPECT_EQ(role.mBehaviour, behaviour);
                EXPECT_FALSE(person->HasActions());
            }
        }
    }
}

TEST_F(CivilianBehaviourTest, ATaxiCustomerWalksToTheNearestStationAndArrives)
{
    AddPoint(2, kit::Vector(3000.0f, 0.0f, 0.0f), 100.0f);
    EWaitingPoint* near = AddPoint(2, kit::Vector(1000.0f, 0.0f, 0.0f), 100.0f);
    // The nearest point of all, but of another kind. The taxi customer has to pass it over, and
    // also the station at 3000 that was added first.
    AddPoint(3, kit::Vector(50.0f, 0.0f, 0.0f), 100.0f);
    EPerson* person = AddCivilian(3, kOrigin);
    PersonRoleCivilian& role = Civil(*person);
    role.UpdateBehaviour();
    EXPECT_EQ(role.GetWaitingPoint(), near);
    EXPECT_EQ(Classes(*person).front(), "EActionWait");
    EXPECT_EQ(Classes(*person).back(), "EActionTurnTo");
    // Unlike an onlooker, a taxi customer is not listed while still on the way. The entry is made
    // on arrival.
    EXPECT_FALSE(near->IsWaiting(person->GetId()));

    person->ClearActions();
    // 50 short of the station's centre, which is within its radius of 100.
    Place(*person, kit::Vector(950.0f, 0.0f, 0.0f));
    role.UpdateBehaviour();
    EXPECT_EQ(role.mArrived, 1);
    EXPECT_TRUE(near->IsWaiting(person->GetId()));
}

// The zombie's victims: the first in the grid's order that qualifies.
TEST_F(CivilianBehaviourTest, AZombiePicksOnlyAQualifyingVictim)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(EPerson&);
        int32_t gender;
        bool picked;
    };
    // Each refused row changes one property of an otherwise fitting civilian, so a failure points
    // to the condition that broke. The first two rows show that men and women both qualify.
    const Case cases[] = {
        {"plain civilian", [](EPerson&) {}, 0, true},
        {"woman", [](EPerson&) {}, 1, true},
        {"child", [](EPerson&) {}, 2, false},
        {"zombie", [](EPerson& v) { Civil(v).mBehaviour = 7; }, 0, false},
        {"injured", [](EPerson& v) { v.mLifeState = kPersonInjured; }, 0, false},
        {"hidden", [](EPerson& v) { v.Hide(); }, 0, false},
        {"flag hidden", [](EPerson& v) { v.SetFlags(0x2000u); }, 0, false},
        {"held", [](EPerson& v) { v.SetFlags(0x80000000u); }, 0, false},
        {"carried", [](EPerson& v) { v.mCarried = 1; }, 0, false},
        {"has a carrier", [](EPerson& v) { v.mCarrierId = 77; }, 0, false},
        {"squad", [](EPerson& v) { v.SetRole(kPersonRoleSquad); }, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPerson* zombie = AddCivilian(7, kOrigin);
        EPerson* victim = AddCivilian(0, kit::Vector(800.0f, 0.0f, 0.0f), c.gender);
        c.spoil(*victim);
        EXPECT_EQ(Civil(*zombie).UpdateZombie(), c.picked);
        if (c.picked)
        {
            // For a zombie, mCivState holds the id of its victim and not a step number as it does
            // for the skater or the delivery person.
            EXPECT_EQ(Civil(*zombie).mCivState, victim->GetId());
            EXPECT_EQ(Classes(*zombie).front(), "EActionFindPath");
            const auto* bite = Find<EActionZombieBite>(*zombie, "EActionZombieBite");
            ASSERT_NE(bite, nullptr);
            EXPECT_EQ(bite->GetVictimId(), victim->GetId());
            EXPECT_FLOAT_EQ(bite->GetTimeLeft(), 5.0f);
        }
        else
        {
            EXPECT_FALSE(zombie->HasActions());
        }
    }
}

TEST_F(CivilianBehaviourTest, AZombieChasesItsVictimWhileActionsRemain)
{
    EPerson* zombie = AddCivilian(7, kOrigin);
    EPerson* victim = AddCivilian(0, kit::Vector(800.0f, 0.0f, 0.0f));
    PersonRoleCivilian& role = Civil(*zombie);
    ASSERT_TRUE(role.UpdateZombie());
    const int32_t count = zombie->GetActionCount();
    // False here means that no new victim was picked. The queue keeps its length, so the bite is
    // not ordered twice, and the victim's id stays.
    EXPECT_FALSE(role.UpdateZombie());
    EXPECT_EQ(zombie->GetActionCount(), count);
    EXPECT_EQ(role.mCivState, victim->GetId());
}

TEST_F(CivilianBehaviourTest, AnInjuredZombieWaitsAndDisappears)
{
    for (const int32_t state : {kPersonInjured, kPersonDying})
    {
        SCOPED_TRACE(state);
        mScene->Clear();
        EPerson* zombie = AddCivilian(7, kOrigin);
        // A victim that would qualify stands in reach, so the test shows that the zombie's own
        // state is checked before any hunting.
        AddCivilian(0, kit::Vector(800.0f, 0.0f, 0.0f));
        zombie->mLifeState = state;
        EXPECT_FALSE(Civil(*zombie).UpdateZombie());
        EXPECT_EQ(Classes(*zombie), (Names{"EActionWait", "EActionDisappear"}));
        EXPECT_FLOAT_EQ(Find<EActionWait>(*zombie, "EActionWait")->GetDuration(), 2.0f);
        const auto* gone = Find<EActionDisappear>(*zombie, "EActionDisappear");
        EXPECT_FLOAT_EQ(gone->GetDuration(), 5.0f);
        EXPECT_FLOAT_EQ(gone->GetDelay(), 1.0f);
        EXPECT_TRUE(gone->IsFading());
    }
}

TEST_F(CivilianBehaviourTest, TheZombieGroansAboutOncePer360Ticks)
{
    // The fixture does not set up the voice table, so this test creates it and takes it down again
    // at the end.
    EVoiceTable::Create();
    BLSRand(7);
    EPerson* zombie = AddCivilian(7, kOrigin);
    for (int i = 0; i < 36000; ++i)
        Civil(*zombie).UpdateZombie();
    const int32_t groans = EVoiceTable::GetInstance()->GetRequestCount();
    // 36000 ticks at one groan in 360 give about 100. The range of 61 to 139 leaves room for the
    // random draw.
    EXPECT_GT(groans, 60);
    EXPECT_LT(groans, 140);
    EXPECT_EQ(EVoiceTable::GetInstance()->GetLastRequest().mGroup, BLString("zombie"));
    EVoiceTable::Destroy();
}

TEST_F(CivilianBehaviourTest, SkatingLimitInAndOutOfFreeplay)
{
    EPerson* skater = AddCivilian(8, kOrigin);
    Civil(*skater).UpdateIceSkater();
    // Outside freeplay the limit is a fixed 920 and the request for a random one stays set, so it
    // can still be met once freeplay is on.
    EXPECT_FLOAT_EQ(Civil(*skater).mLimit, 920.0f);
    EXPECT_EQ(Civil(*skater).mLimitNeedsRandom, 1);

    auto* freeplay = new EFreeplay();
    freeplay->SetSkatingTime(1000.0f);
    mGame->SetFreeplay(true);
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        BLSRand(seed);
        PersonRoleCivilian& role = Civil(*skater);
        role.mLimitNeedsRandom = 1;
        role.UpdateIceSkater();
        EXPECT_EQ(role.mLimitNeedsRandom, 0);
        // With a skating time of 1000 the limit lies between 800 and 1190, so between 0.8 and 1.19
        // times the set time.
        EXPECT_GE(role.mLimit, 800.0f);
        EXPECT_LE(role.mLimit, 1190.0f);
        // drawn once only
        const float limit = role.mLimit;
        // The flag was cleared by the first call. A new draw on each update would move the limit
        // while the skater is on the ice.
        role.UpdateIceSkater();
        EXPECT_FLOAT_EQ(role.mLimit, limit);
    }
}

TEST_F(CivilianBehaviourTest, ASkaterAtTheEndLeavesTheGame)
{
    EPerson* skater = AddCivilian(8, kOrigin);
    PersonRoleCivilian& role = Civil(*skater);
    role.mCivState = 3;
    role.UpdateIceSkater();
    EXPECT_EQ(Classes(*skater), Names{"EActionDeleteOwner"});
    // The state goes back to 0 together with the queued removal, so a further update does not find
    // state 3 again.
    EXPECT_EQ(role.mCivState, 0);

    // on the ice the time runs even with actions queued
    role.mCivState = 2;
    role.mElapsed = 0.0f;
    role.UpdateIceSkater();
    EXPECT_GT(role.mElapsed, 0.0f);
}

TEST_F(CivilianBehaviourTest, ACallerForHelpReplansOnlyWhileWalkingOrIdle)
{
    EPerson* caller = AddCivilian(6, kOrigin);
    PersonRoleCivilian& role = Civil(*caller);
    caller->PushAction<EActionSwitchAnim>(0, BLString("wavehelp"), false);
    // Waving is neither walking nor idling, so the running animation is left to finish and nothing
    // is added.
    role.UpdateWaveHelp();
    EXPECT_EQ(Classes(*caller), Names{"EActionSwitchAnim"});

    // idle: over many draws it waves about 2 times in 20
    int waves = 0;
    BLSRand(3);
    for (int i = 0; i < 400; ++i)
    {
        // Makes the caller idle again. Otherwise the first plan made would block the draws that
        // follow.
        caller->ClearActions();
        role.UpdateWaveHelp();
        if (caller->HasAction("EActionSwitchAnim"))
        {
            ++waves;
            EXPECT_TRUE(caller->HasAction("EActionWait"));
        }
    }
    // Two in 20 over 400 draws gives about 40, and the bounds accept 16 to 69.
    EXPECT_GT(waves, 15);
    EXPECT_LT(waves, 70);
}

} // namespace

namespace
{

// A delivery vehicle's function that stands at a stopping point or drives.
class DeliveryFunction : public EVehicleFunction
{
public:
    explicit DeliveryFunction(EVehicle* vehicle) : EVehicleFunction(vehicle, 0) {}
    // Reports whatever stop the test has set, so the vehicle can arrive without being driven. Null
    // means that it is not at a stop.
    EStoppingPoint* GetCurrentStoppingPoint() const override { return mStop; }
    EStoppingPoint* mStop = nullptr;
};

TEST_F(CivilianBehaviourTest, ADeliveryPersonWalksItsRoundAndReturns)
{
    auto* vehicle = new EVehicle();
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    Place(*vehicle, kit::Vector(300.0f, 0.0f, 0.0f));
    auto function = std::make_unique<DeliveryFunction>(vehicle);
    // Kept as a raw pointer because ownership moves to the vehicle below. It is usable as long as
    // the vehicle keeps this equipment.
    DeliveryFunction* delivery = function.get();
    vehicle->mEquipment = std::move(function);
    auto* path = new EPath();
    ASSERT_EQ(mScene->AddActor(path, false), path);
    path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
    path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 10.0f, 0.0f), false);
    auto* stop = new EStoppingPoint();
    ASSERT_EQ(mScene->AddActor(stop, false), stop);
    // The stop refers to the path by id. This is where the delivery person learns which path to
    // walk.
    stop->mPathId = path->GetId();

    EPerson* person = AddCivilian(5, kOrigin);
    PersonRoleCivilian& role = Civil(*person);
    role.mVehicleId = vehicle->GetId();

    // no stopping point yet: state 0 stays
    role.UpdateDelivery();
    EXPECT_EQ(role.mCivState, 0);
    EXPECT_FALSE(person->HasActions());

    delivery->mStop = stop;
    // The round goes through the states 0, 1, 2, 3 and back to 0. Reaching a stop starts it: the
    // path id is copied and a wait of 30 seconds is queued.
    role.UpdateDelivery();
    EXPECT_EQ(role.mCivState, 1);
    EXPECT_EQ(role.mPathId, path->GetId());
    ASSERT_EQ(Classes(*person), Names{"EActionWait"});
    EXPECT_FLOAT_EQ(Find<EActionWait>(*person, "EActionWait")->GetDuration(), 30.0f);

    // State 1 holds for as long as the wait is queued. Clearing the actions stands in for the 30
    // seconds passing.
    role.UpdateDelivery();
    EXPECT_EQ(role.mCivState, 1);
    person->ClearActions();
    role.UpdateDelivery();
    EXPECT_EQ(role.mCivState, 2);
    // State 2 passes without the queue being cleared first. This step puts the person on the path,
    // to be walked against its direction.
    role.UpdateDelivery();
    EXPECT_EQ(role.mCivState, 3);
    EXPECT_EQ(person->mCurrentPath, path);
    EXPECT_FALSE(person->mPathForward);

    // An empty queue in state 3 means that the walk is over, so the next update sends the person
    // back to the vehicle.
    person->ClearActions();
    role.UpdateDelivery();
    EXPECT_EQ(role.mCivState, 0);
    const auto* enter = Find<EActionEnterCar>(*person, "EActionEnterCar");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->GetVehicleId(), vehicle->GetId());

    // a destroyed vehicle ends the round
    person->ClearActions();
    // The stopping point is still set, so an intact vehicle would start a new round here. The
    // destroyed flag has to be what keeps the state at 0.
    vehicle->mDestroyed = 1;
    role.UpdateDelivery();
    EXPECT_EQ(role.mCivState, 0);
    EXPECT_FALSE(person->HasActions());
}

} // namespace
