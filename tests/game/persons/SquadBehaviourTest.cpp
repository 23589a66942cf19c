// The squad role's behaviours: the rescue dog's search, find, check and
// bark with its samples and roaming, automatic extinguishing, gathering
// and letting go of followers, and returning fire.

#include "SquadTestFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EActionDogDig.h"
#include "game/actions/EActionEquipWeapon.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionShoot.h"
#include "game/actions/EActionTurnTo.h"

#include <cmath>

using namespace squadtest;

namespace
{

// Puts one person at a time through role calls, mostly UpdateBehaviour and OnShotAt, and reads the
// result from the person's action queue, the role's fields and what the test mission recorded. The
// dog tests walk a state machine from 3 (search) over 4 (go and dig) and 5 (check) to 6 (bark).
// Clearing the queue by hand stands for the queued walk or dig being over. Flags, distances and
// equipment numbers are set directly, so one condition can be varied while the rest stays fit.
constexpr uint32_t kHidden = 0x2000u;

// Measures on the ground plane: the z difference is left out, so two points 10 apart in x and 500
// apart in height are 10 apart here.
float GroundDistance(const kit::Vector& a, const kit::Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// ---- The rescue dog

class RescueDogTest : public SquadTest
{
protected:
    // The dog starts in state 3, the search, at the origin and well inside the play area, with
    // nothing queued. Tests that begin in another state overwrite mDogState after this.
    void SetUp() override
    {
        SquadTest::SetUp();
        SetPlayArea(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f);
        mDog = AddDog(kit::Vector(0.0f, 0.0f, 0.0f));
        Role(mDog)->mDogState = 3;
    }
    // One behaviour update. Stepping by hand lets a test look at the state between two updates,
    // for example at 5 before it becomes 6.
    void Tick() { Role(mDog)->UpdateBehaviour(); }

    SquadPerson* mDog = nullptr;
};

TEST_F(RescueDogTest, ADogIsNeverCommandableAndCarriedMeansStateTwo)
{
    // Both values are set wrong again before each update, so the role has to correct them on each
    // of the three ticks and not just on the first.
    for (int tick = 0; tick < 3; ++tick)
    {
        mDog->SetCommandable(true, 0);
        mDog->mRescueDogMark = 0;
        Tick();
        EXPECT_FALSE(mDog->IsCommandable());
        EXPECT_EQ(mDog->mRescueDogMark, 1);
    }
    mDog->mCarried = 1;
    Tick();
    EXPECT_EQ(Role(mDog)->mDogState, 2);

    // an ordinary squad member keeps its orders
    SquadPerson* unit = AddSquad(kit::Vector(900.0f, 0.0f, 0.0f));
    unit->SetCommandable(true, 0);
    Role(unit)->UpdateBehaviour();
    EXPECT_TRUE(unit->IsCommandable());
}

// Follows one victim through the whole sequence: 3 while it is far away, 4 after the dog has come
// near, 5 once the queue is empty, then 6, where the dog stays.
TEST_F(RescueDogTest, ABuriedPersonFarAwayIsPreferredAndDugOut)
{
    // At 60 this person is far closer than the buried one at 3000 and even within barking
    // distance. It still loses, because a person with the kHidden flag goes before one without it.
    SquadPerson* near = AddCivilian(kit::Vector(60.0f, 0.0f, 0.0f), kPersonInjured);
    SquadPerson* buried = AddCivilian(kit::Vector(3000.0f, 0.0f, 0.0f), kPersonInjured);
    buried->SetFlags(kHidden);
    // neither candidate: hidden from the world, or excluded
    SquadPerson* gone = AddCivilian(kit::Vector(20.0f, 0.0f, 0.0f), kPersonInjured);
    gone->SetFlags(kHidden);
    // The person carries the same flag as the buried one and lies at 20, so without the check for
    // Hide() it would win as the nearest buried person.
    gone->Hide();
    SquadPerson* excluded = AddCivilian(kit::Vector(10.0f, 0.0f, 0.0f), kPersonInjured);
    excluded->SetFlags(0x40000000u);

    Tick();
    PersonRoleSquad* role = Role(mDog);
    EXPECT_EQ(role->mDogTargetId, buried->GetId());
    // The target is already remembered, but at 3000 it is beyond the 100 a find needs, so the
    // state stays 3 and no bark is reported.
    EXPECT_EQ(role->mDogState, 3);
    EXPECT_TRUE(mMission->barks.empty());
    (void)near;

    // the roam runs wait, go, turn, dig and bark
    const std::vector<std::string> actions = Actions(*mDog);
    // Five is the least that can be there: the wait, at least one path leg, the turn, the dig and
    // the bark animation. It also keeps the indices counted from the back in range.
    ASSERT_GE(actions.size(), 5u);
    EXPECT_EQ(actions.front(), "EActionWait");
    EXPECT_EQ(actions[actions.size() - 3], "EActionTurnTo");
    EXPECT_EQ(actions[actions.size() - 2], "EActionDogDig");
    EXPECT_EQ(actions.back(), "EActionSwitchAnim");
    // Checks everything between the first action and the last three, as the number of path legs is
    // left open. With five actions that is index 1 alone, with six it is 1 and 2.
    for (size_t i = 1; i + 3 < actions.size(); ++i)
        EXPECT_EQ(actions[i], "EActionFindPath");
    auto* dig = Find<EActionDogDig>(*mDog, "EActionDogDig");
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->GetTimeLeft(), 3.0f);
    auto* turn = Find<EActionTurnTo>(*mDog, "EActionTurnTo");
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetTargetId(), buried->GetId());

    // the dog arrived: the find within 100 barks once and tells the mission
    mDog->ClearActions();
    // The person lies at 3000, so the dog now stands 50 away and the next search counts as a find.
    // The queue was emptied before, because a busy dog would not search again.
    Place(*mDog, kit::Vector(2950.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    Tick();
    EXPECT_EQ(role->mDogState, 4);
    ASSERT_EQ(mMission->barks.size(), 1u);
    EXPECT_EQ(mMission->barks[0].first, mDog);
    EXPECT_EQ(mMission->barks[0].second, buried);
    ASSERT_FALSE(mDog->animations.empty());
    EXPECT_EQ(mDog->animations.back(), "bark");
    EXPECT_EQ(mDog->lastLooped, 1);
    // it still goes the last bit and digs; 4 waits for that
    EXPECT_TRUE(mDog->HasAction("EActionDogDig"));
    // The dig is still queued, so this second update must leave the state at 4.
    Tick();
    EXPECT_EQ(role->mDogState, 4);

    // 4 goes to 5 once idle, 5 reveals the person and barks
    mDog->ClearActions();
    // With the queue empty, this update does no more than move 4 on to 5. The person is revealed
    // one update later.
    Tick();
    EXPECT_EQ(role->mDogState, 5);
    Tick();
    EXPECT_EQ(role->mDogState, 6);
    EXPECT_EQ(buried->mFoundByDog, 1);
    // Finding the person takes the flag off again, so from here on it no longer counts as buried.
    EXPECT_EQ(buried->GetFlags() & kHidden, 0u);
    ASSERT_EQ(mMission->found.size(), 1u);
    EXPECT_EQ(mMission->found[0], buried);
    // Further updates in state 6 go on barking but must not report the same person to the mission
    // again, so the list of finds stays at one entry.
    for (int tick = 0; tick < 5; ++tick)
        Tick();
    EXPECT_EQ(mMission->found.size(), 1u);
    EXPECT_EQ(role->mDogState, 6);
}

TEST_F(RescueDogTest, AllPersonsCountWhenNoneIsBuried)
{
    // None of the four has the buried flag, so the search falls back to everyone who needs help.
    // The healthy person and the carried one are both nearer, at 30, and have to be passed over
    // for the dying one at 90.
    SquadPerson* far = AddCivilian(kit::Vector(400.0f, 0.0f, 0.0f), kPersonInjured);
    SquadPerson* near = AddCivilian(kit::Vector(0.0f, 90.0f, 0.0f), kPersonDying);
    SquadPerson* healthy = AddCivilian(kit::Vector(0.0f, 30.0f, 0.0f));
    SquadPerson* carried = AddCivilian(kit::Vector(30.0f, 0.0f, 0.0f), kPersonInjured);
    // Any carrier id will do here; the person at 400 merely lends its own.
    carried->mCarrierId = far->GetId();
    (void)healthy;
    // FindVictim answers with the state to go to: 90 is within the 100 of a find, so it is 4 and
    // not 3.
    EXPECT_EQ(Role(mDog)->FindVictim(), 4);
    EXPECT_EQ(Role(mDog)->mDogTargetId, near->GetId());
}

TEST_F(RescueDogTest, AVehicleFindMarksItsDriverAndALostLinkEndsTheBarking)
{
    EVehicle* car = AddVehicle(kit::Vector(150.0f, 0.0f, 0.0f));
    // The driver stands thousands of units away from the car, so nothing but the name can link the
    // two.
    SquadPerson* driver = AddCivilian(kit::Vector(5000.0f, 5000.0f, 0.0f));
    driver->SetName(BLWString(u"Trapped driver"));
    // The case differs from the person's name on purpose: the link has to be found without regard
    // to upper and lower case.
    car->mDriverName = BLWString(u"trapped DRIVER");
    car->SetFlags(EVehicle::kPersonEnclosedFlag);
    PersonRoleSquad* role = Role(mDog);
    // Target and state are set by hand, which skips the search and starts at the check. At 150 the
    // car is near enough for the check to succeed.
    role->mDogTargetId = car->GetId();
    role->mDogState = 5;

    Tick();
    EXPECT_EQ(role->mDogState, 6);
    EXPECT_EQ(driver->mFoundByDog, 1);
    // A second update with the link intact keeps the dog barking, so the fall back to 3 further
    // down comes from the emptied name.
    Tick();
    EXPECT_EQ(role->mDogState, 6);

    car->mDriverName = BLWString();
    Tick();
    EXPECT_EQ(role->mDogState, 3);
    // A count of one shows that the dog was put to idle when the barking ended and not before,
    // when 5 became 6.
    EXPECT_EQ(mDog->idles, 1);
}

// Runs states 5 and 6 against a target that does not exist and one that is there but 500 away. All
// four fall back to 3. Only leaving 6 puts the dog to idle, since only there is a bark under way.
TEST_F(RescueDogTest, ChecksAndBarksFallBackWhenTheFindIsGoneOrFar)
{
    PersonRoleSquad* role = Role(mDog);
    SquadPerson* victim = AddCivilian(kit::Vector(500.0f, 0.0f, 0.0f), kPersonInjured);
    const struct
    {
        int32_t state;
        bool present;
        int idles;
    } cases[] = {{5, false, 0}, {5, true, 0}, {6, false, 1}, {6, true, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        // The counter adds up over the cases, so it starts again from zero for each.
        mDog->idles = 0;
        role->mDogState = c.state;
        // 4242 stands for an id that no object in the scene has.
        role->mDogTargetId = c.present ? victim->GetId() : 4242;
        Tick();
        // the search starts again the next tick
        EXPECT_EQ(role->mDogState, 3);
        EXPECT_EQ(mDog->idles, c.idles);
        EXPECT_EQ(victim->mFoundByDog, 0);
        // Leaves the next case an idle dog, whatever this update may have queued.
        mDog->ClearActions();
    }
}

TEST_F(RescueDogTest, EachSampleBelongsToItsStateAndMutingDelaysTheBark)
{
    PersonRoleSquad* role = Role(mDog);
    // At 150 the victim is too far for a new find, which takes 100, but near enough for state 6 to
    // hold.
    SquadPerson* victim = AddCivilian(kit::Vector(0.0f, 150.0f, 0.0f), kPersonInjured);
    role->mDogTargetId = victim->GetId();

    // searching: the snow sample loops
    mDog->PushAction<EActionWait>(0, 10.0f);
    // The wait pushed before keeps the dog busy, so this update stays in state 3 and just handles
    // the samples.
    Tick();
    EXPECT_GT(role->mSnowSound, 0);
    const int32_t snow = role->mSnowSound;
    Tick();
    // The same handle after a second update means the loop runs on and was not started anew.
    EXPECT_EQ(role->mSnowSound, snow);
    EXPECT_EQ(role->mBarkSound, -1);

    // barking: the snow stops and a bark comes at once, then every 5 s
    role->mDogState = 6;
    // A timer at zero makes the bark due at once.
    role->mBarkTimer = 0.0f;
    Tick();
    EXPECT_EQ(role->mSnowSound, -1);
    EXPECT_GT(role->mBarkSound, 0);
    EXPECT_FLOAT_EQ(role->mBarkTimer, 5.0f);
    const int32_t first = role->mBarkSound;
    // The number of updates in five seconds. At a tick of 0.1 s it would be 50, and the checks
    // below would accept 49 to 51.
    const int32_t ticks = static_cast<int32_t>(std::lround(5.0f / TickSeconds()));
    int32_t waited = 0;
    // A new bark shows itself by a new handle. The limit of twice the expected time makes a bark
    // that never comes a failed check and not an endless loop.
    while (role->mBarkSound == first && waited < 2 * ticks)
    {
        Tick();
        ++waited;
    }
    // One tick either way is allowed, because the timer is counted down in float steps and may
    // cross zero a tick early or late.
    EXPECT_GE(waited, ticks - 1);
    EXPECT_LE(waited, ticks + 1);

    // muted: the timer runs down but the bark waits for the sound
    Mute(true);
    role->mBarkTimer = 0.0f;
    // The counter rises by one for each sample started, so comparing it shows whether anything was
    // played at all.
    const int32_t counter = SoundCounter();
    Tick();
    Tick();
    EXPECT_EQ(SoundCounter(), counter);
    // The timer runs on below zero while muted and is not set back to 5, which is why the bark is
    // due as soon as the sound returns.
    EXPECT_LT(role->mBarkTimer, 0.0f);
    Mute(false);
    Tick();
    // One bark and no more: those missed while muted are not made up for.
    EXPECT_EQ(SoundCounter(), counter + 1);
    EXPECT_FLOAT_EQ(role->mBarkTimer, 5.0f);

    // any other state stops the bark
    role->mDogState = 4;
    // An idle dog would go from 4 to 5 in this update; the wait holds it in 4 while the samples
    // are checked.
    mDog->PushAction<EActionWait>(0, 10.0f);
    Tick();
    EXPECT_EQ(role->mBarkSound, -1);
    EXPECT_EQ(role->mSnowSound, -1);
}

TEST_F(RescueDogTest, RoamingGoesAheadOrToARandomPointInsideThePlayArea)
{
    PersonRoleSquad* role = Role(mDog);
    role->mDogGoAhead = 1;
    // A yaw of 90 degrees turns the forward axis from x to y, so the leg 50 ahead of the dog at
    // the origin ends at (0, 50).
    role->mDogDirection = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    role->Roam();
    // The go-ahead order holds for one leg. Roam clears it, so the rounds below pick random
    // points.
    EXPECT_EQ(role->mDogGoAhead, 0);
    auto* leg = Find<EActionFindPath>(*mDog, "EActionFindPath");
    ASSERT_NE(leg, nullptr);
    EXPECT_NEAR(leg->mTargetPoint.x, 0.0f, 1e-3f);
    EXPECT_NEAR(leg->mTargetPoint.y, 50.0f, 1e-3f);
    EXPECT_EQ(Actions(*mDog).front(), "EActionWait");

    // The point is random, so twenty rounds are tried. The dog never moves between them, as the
    // legs are queued but not walked.
    for (int round = 0; round < 20; ++round)
    {
        mDog->ClearActions();
        role->Roam();
        leg = Find<EActionFindPath>(*mDog, "EActionFindPath");
        ASSERT_NE(leg, nullptr);
        const float distance = GroundDistance(leg->mTargetPoint, mDog->GetPosition());
        // Random legs are 200 to 600 long; the 0.1 on both sides takes up float rounding.
        EXPECT_GE(distance, 199.9f);
        EXPECT_LE(distance, 600.1f);
    }
}

TEST_F(RescueDogTest, RoamingInATinyPlayAreaGivesUpAndOutsideItDoesNothing)
{
    PersonRoleSquad* role = Role(mDog);
    // A random leg is at least 200 long, so no point around the dog can lie in an area of 100. The
    // search for one has to end without a leg, with the state still 3.
    SetPlayArea(kit::Vector(0.0f, 0.0f, 0.0f), 100.0f);
    Tick();
    EXPECT_TRUE(Actions(*mDog).empty());
    EXPECT_EQ(role->mDogState, 3);

    // The dog at the origin now lies outside the area, which is a different reason for an empty
    // queue than the one above.
    SetPlayArea(kit::Vector(9000.0f, 0.0f, 0.0f), 3000.0f);
    role->mDogGoAhead = 1;
    Tick();
    EXPECT_TRUE(Actions(*mDog).empty());
    // The go-ahead order is still set, so roaming was left before it was used up.
    EXPECT_EQ(role->mDogGoAhead, 1);
}

// ---- Automatic extinguishing

TEST_F(SquadTest, AnIdleUnitPutsOutTheNearestFireWithinItsReach)
{
    // For each kind of equipment one distance lies inside the reach and one outside: 240 and 320
    // around the extinguisher's 275, 650 and 740 around the hose's 700.
    const struct
    {
        const char* what;
        bool extinguisher;
        float distance;
        bool pushed;
    } cases[] = {
        {"extinguisher near", true, 240.0f, true},
        {"extinguisher beyond 275", true, 320.0f, false},
        {"hose near", false, 650.0f, true},
        {"hose beyond 700", false, 740.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the unit and fire of the case before, so that a fire left at 240 cannot answer
        // for the one at 320. The play area is set again afterwards.
        mScene->Clear();
        SetPlayArea(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f);
        SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        if (c.extinguisher)
            unit->mEquipment = 1;
        else
            unit->SetFirehoseId(77);
        EObject* fire = AddObject(kit::Vector(c.distance, 0.0f, 0.0f), true);
        // An object that does not burn stands at half the distance, for example at 325 in front of
        // the fire at 650, and must not be picked although it is nearer.
        AddObject(kit::Vector(c.distance * 0.5f, 0.0f, 0.0f), false);
        // The mission lives on across the cases, so its record of questions is emptied for the
        // count below.
        mMission->asked.clear();
        Role(unit)->UpdateBehaviour();
        auto* action = Find<EActionExtinguish>(*unit, "EActionExtinguish");
        ASSERT_EQ(action != nullptr, c.pushed);
        if (action != nullptr)
        {
            EXPECT_EQ(action->GetTargetId(), fire->GetId());
            // The strength depends on the equipment: 12.5 with the extinguisher, 20 with the hose.
            EXPECT_EQ(action->GetStrength(), c.extinguisher ? 12.5f : 20.0f);
            // Exactly one question: the mission is asked about the fire and not about the object
            // that does not burn.
            ASSERT_EQ(mMission->asked.size(), 1u);
            EXPECT_EQ(std::get<0>(mMission->asked[0]), "Extinguish");
            EXPECT_EQ(std::get<1>(mMission->asked[0]), unit);
        }
    }
}

TEST_F(SquadTest, AutomaticExtinguishingNeedsAnIdleWillingUnitAndAWillingMission)
{
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    unit->SetFirehoseId(77);
    // Both fires lie within the hose's 700, so reach plays no part in which one is taken.
    EObject* near = AddObject(kit::Vector(300.0f, 0.0f, 0.0f), true);
    EObject* far = AddObject(kit::Vector(500.0f, 0.0f, 0.0f), true);

    // the mission refuses the near one only
    struct Picky : SquadMission
    {
        bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target) override
        {
            // Called for its record alone, which the test counts below. The base's answer is
            // dropped.
            SquadMission::CanIssueCommand(command, unit, target);
            return target != refused;
        }
        EGenericObject* refused = nullptr;
    };
    auto* picky = new Picky();
    picky->refused = near;
    // From here on the fixture's mMission is no longer the mission in force, so the questions are
    // read through picky.
    mGame->SetMission(picky);
    Role(unit)->UpdateBehaviour();
    auto* action = Find<EActionExtinguish>(*unit, "EActionExtinguish");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTargetId(), far->GetId());
    // Two questions in order of distance: the fire at 300 is refused, then the one at 500 is
    // allowed. A refusal moves the search on and does not end it.
    EXPECT_EQ(picky->asked.size(), 2u);

    // refusing all: nothing
    unit->ClearActions();
    struct Refusing : SquadMission
    {
        bool CanIssueCommand(const BLString&, EGenericObject*, EGenericObject*) override { return false; }
    };
    mGame->SetMission(new Refusing());
    Role(unit)->UpdateBehaviour();
    EXPECT_TRUE(Actions(*unit).empty());

    // busy, switched off, or without hose or extinguisher: nothing
    mGame->SetMission(new SquadMission());
    // The mission now in force agrees again, so the checks that follow cannot pass because of a
    // refusal. The queue must hold just this wait afterwards.
    unit->PushAction<EActionWait>(0, 5.0f);
    Role(unit)->UpdateBehaviour();
    EXPECT_EQ(Actions(*unit), std::vector<std::string>{"EActionWait"});
    unit->ClearActions();
    Role(unit)->mAutoExtinguish = 0;
    Role(unit)->UpdateBehaviour();
    EXPECT_TRUE(Actions(*unit).empty());
    // Switched on again, so that the missing hose is the one reason left for doing nothing.
    Role(unit)->mAutoExtinguish = 1;
    unit->SetFirehoseId(-1);
    Role(unit)->UpdateBehaviour();
    EXPECT_TRUE(Actions(*unit).empty());
}

TEST_F(SquadTest, AnExtinguisherInsideAHouseOnlyFightsThatHousesFires)
{
    auto* house = new EOpenHouse();
    ASSERT_EQ(mScene->AddActor(house, false), house);
    // The house stands far from both fires and from the unit. What belongs to it is decided by the
    // ids set below, not by position.
    Place(*house, kit::Vector(2000.0f, 2000.0f, 0.0f), 100.0f, 300.0f);
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    unit->mEquipment = 1;
    unit->SetHouse(house);
    ASSERT_EQ(unit->GetHouseRef(), house->GetId());

    EObject* outside = AddObject(kit::Vector(100.0f, 0.0f, 0.0f), true);
    EObject* inside = AddObject(kit::Vector(200.0f, 0.0f, 0.0f), true);
    // The fire of the house is the farther one, 200 against 100, and both are within the
    // extinguisher's 275. Taking it shows that the house goes before the distance.
    inside->mHouseId = house->GetId();
    (void)outside;
    Role(unit)->UpdateBehaviour();
    auto* action = Find<EActionExtinguish>(*unit, "EActionExtinguish");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTargetId(), inside->GetId());

    // outside every house the nearest fire counts
    unit->ClearActions();
    unit->SetHouse(nullptr);
    Role(unit)->UpdateBehaviour();
    action = Find<EActionExtinguish>(*unit, "EActionExtinguish");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTargetId(), outside->GetId());
}

// ---- Followers

class FollowerTest : public SquadTest
{
protected:
    void SetUp() override
    {
        SquadTest::SetUp();
        SetPlayArea(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f);
        mLeader = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        // A person that follows itself is a leader; this is the mark the role looks for before it
        // gathers anyone.
        mLeader->mFollowedPersonId = mLeader->GetId();
    }
    // Updates the leader's role only. Whatever the civilians do in these tests is queued for them
    // by the leader.
    void Tick() { Role(mLeader)->UpdateBehaviour(); }

    SquadPerson* mLeader = nullptr;
};

TEST_F(FollowerTest, CiviliansAroundALeaderJoinAndWalkToIt)
{
    SquadPerson* civilian = AddCivilian(kit::Vector(200.0f, 0.0f, 0.0f));
    Tick();
    EXPECT_EQ(civilian->mFollowedPersonId, mLeader->GetId());
    auto* leg = Find<EActionFindPath>(*civilian, "EActionFindPath");
    ASSERT_NE(leg, nullptr);
    // The leg is tied to the leader's id, so its target is the person and not a fixed point on the
    // map.
    EXPECT_EQ(leg->mTargetId, mLeader->GetId());
    EXPECT_EQ(leg->mApproachKind, 25);
    EXPECT_EQ(leg->mSightRadius, 150.0f);
    EXPECT_EQ(leg->mArrivalGap, 150.0f);
    EXPECT_EQ(leg->mHoldGap, 200.0f);

    // only a leader that follows itself gathers
    SquadPerson* other = AddCivilian(kit::Vector(-200.0f, 0.0f, 0.0f));
    mLeader->mFollowedPersonId = -1;
    // The leader is back at -1, so the new civilian at the same distance of 200 as the first is
    // left alone.
    Tick();
    EXPECT_EQ(other->mFollowedPersonId, -1);
}

TEST_F(FollowerTest, TheCandidateFilterKeepsOthersOut)
{
    // Each entry spoils one condition for a civilian that would otherwise be near enough to join.
    // The functions capture nothing, which is what lets them be stored as plain function pointers.
    const struct
    {
        const char* what;
        void (*prepare)(SquadPerson&);
        kit::Vector at;
    } cases[] = {
        {"needs rescue", [](SquadPerson& p) { p.SetFlags(0x1000000u); }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"held", [](SquadPerson& p) { p.SetFlags(0x80000000u); }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"hidden flag", [](SquadPerson& p) { p.SetFlags(0x2000u); }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"hidden", [](SquadPerson& p) { p.Hide(); }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"injured", [](SquadPerson& p) { p.mLifeState = kPersonInjured; }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"carried", [](SquadPerson& p) { p.mCarried = 1; }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"escaping", [](SquadPerson& p) { p.GetRole()->mEscapeMode = 1; }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"airborne", [](SquadPerson& p) { p.mAirborneCount = 1; }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"avoids", [](SquadPerson& p) { p.mAvoidanceFlags = 1; }, kit::Vector(100.0f, 0.0f, 0.0f)},
        {"too high", [](SquadPerson&) {}, kit::Vector(100.0f, 0.0f, 250.0f)},
        {"too far", [](SquadPerson&) {}, kit::Vector(2000.0f, 0.0f, 0.0f)},
        {"to the car", [](SquadPerson& p) { p.PushAction<EActionTag>(0, "PUTFOLLOWINCAR"); },
         kit::Vector(100.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SquadPerson* civilian = AddCivilian(c.at);
        c.prepare(*civilian);
        Tick();
        EXPECT_EQ(civilian->mFollowedPersonId, -1);
        // A person that is kept out must not be sent walking either.
        EXPECT_EQ(civilian->FindAction("EActionFindPath"), nullptr);
        // Takes the civilian out of the scene, so that each update deals with the one person of
        // its own case.
        mScene->GetGrid().RemoveActor(civilian, true);
    }
    // a height step below 200 and avoidance flags 1 | 4 still join
    SquadPerson* civilian = AddCivilian(kit::Vector(100.0f, 0.0f, 150.0f));
    // Bit 1 alone kept the "avoids" case out, so it is the added bit 4 that lets this person join.
    civilian->mAvoidanceFlags = 5;
    Tick();
    EXPECT_EQ(civilian->mFollowedPersonId, mLeader->GetId());
}

TEST_F(FollowerTest, FollowersWalkingOrWaitingStayAndOthersLeave)
{
    // The head is the action a follower has queued, with null for an empty queue. The idle and the
    // fleeing case both have none, so the flee mode alone makes the fleeing one stay.
    const struct
    {
        const char* what;
        const char* head;
        int32_t fleeMode;
        bool stays;
    } cases[] = {
        {"walking", "EActionFindPath", 0, true},
        {"waiting", "EActionWait", 0, true},
        {"idle", nullptr, 0, false},
        {"animating", "EActionSwitchAnim", 0, false},
        {"fleeing", nullptr, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SquadPerson* civilian = AddCivilian(kit::Vector(100.0f, 0.0f, 0.0f));
        // Joined by hand, so the update below decides about a follower and not about a candidate.
        civilian->mFollowedPersonId = mLeader->GetId();
        civilian->mFleeMode = c.fleeMode;
        // The wait and the animation need arguments of their own. The path action is pushed by
        // name and initialised with just its owner, since only its kind matters here.
        if (c.head != nullptr && std::string(c.head) == "EActionWait")
            civilian->PushAction<EActionWait>(0, 5.0f);
        else if (c.head != nullptr && std::string(c.head) == "EActionSwitchAnim")
            civilian->PushAction<EActionSwitchAnim>(0, BLString("wave"), false);
        else if (c.head != nullptr)
            ActionPush::PushByName(*civilian, 0, c.head,
                                   [](EAction& action, EGenericObject* owner) { return action.Init(owner); });
        Tick();
        // A person let go stands 100 away and would qualify to join again. The -1 shows that it is
        // not gathered back in the same update.
        EXPECT_EQ(civilian->mFollowedPersonId, c.stays ? mLeader->GetId() : -1);
        mScene->GetGrid().RemoveActor(civilian, true);
    }
}

// ---- Returning fire

TEST_F(SquadTest, OnlyAFreeUnitThatMayShootReturnsFire)
{
    SquadPerson* gangster = AddPerson(kit::Vector(500.0f, 0.0f, 0.0f), kPersonRoleGangster);
    SquadPerson* comrade = AddSquad(kit::Vector(600.0f, 0.0f, 0.0f));

    // a squad shooter: no reaction, false
    SquadPerson* armed = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f), {"Shoot"});
    // 64 counts as a weapon already in hand, which is why no draw is queued for this unit.
    armed->mEquipment = 64;
    // False is the answer for a shooter from the own squad. Against the gangster the answer is
    // true, whether or not a shot follows.
    EXPECT_FALSE(Role(armed)->OnShotAt(comrade));
    EXPECT_TRUE(Actions(*armed).empty());

    // armed: shoots back at once
    EXPECT_TRUE(Role(armed)->OnShotAt(gangster));
    EXPECT_EQ(Actions(*armed), std::vector<std::string>{"EActionShoot"});
    auto* shot = Find<EActionShoot>(*armed, "EActionShoot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetTargetId(), gangster->GetId());
    // the default power
    EXPECT_EQ(shot->GetPower(), k7_shooter_power.GetFloat());

    // unarmed: draws first
    SquadPerson* unarmed = AddSquad(kit::Vector(0.0f, 100.0f, 0.0f), {"Shoot"});
    EXPECT_TRUE(Role(unarmed)->OnShotAt(gangster));
    // The order matters: the weapon has to be drawn before the shot behind it can start.
    EXPECT_EQ(Actions(*unarmed), (std::vector<std::string>{"EActionEquipWeapon", "EActionShoot"}));
    auto* draw = Find<EActionEquipWeapon>(*unarmed, "EActionEquipWeapon");
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(draw->IsDrawing());

    // without the command: nothing, true
    SquadPerson* medic = AddSquad(kit::Vector(0.0f, 200.0f, 0.0f));
    // The unit was added without the Shoot command. True therefore does not mean that it shoots;
    // that is read from the queue.
    EXPECT_TRUE(Role(medic)->OnShotAt(gangster));
    EXPECT_TRUE(Actions(*medic).empty());
}

TEST_F(SquadTest, ABusyOrUnableUnitDoesNotReturnFire)
{
    SquadPerson* gangster = AddPerson(kit::Vector(500.0f, 0.0f, 0.0f), kPersonRoleGangster);
    // The first two entries show which queued actions still count as free, a wait and an interrupt
    // animation. The others each block the shot in their own way.
    const struct
    {
        const char* what;
        void (*prepare)(SquadPerson&);
        bool acts;
    } cases[] = {
        {"waiting", [](SquadPerson& p) { p.PushAction<EActionWait>(0, 5.0f); }, true},
        {"interrupted", [](SquadPerson& p) { p.PushInterruptAnimAction(0, BLString("duck"), false); }, true},
        {"busy", [](SquadPerson& p) { p.PushAction<EActionSwitchAnim>(0, BLString("wave"), false); }, false},
        {"injured", [](SquadPerson& p) { p.mLifeState = kPersonInjured; }, false},
        {"carried", [](SquadPerson& p) { p.mCarried = 1; }, false},
        {"stunned", [](SquadPerson& p) { p.mStunned = 1; }, false},
        {"flash grenade", [](SquadPerson& p) { p.mEquipment = 32; }, false},
        {"leading", [](SquadPerson& p) { p.mLinkedPersonId = 5; }, false},
        {"airborne", [](SquadPerson& p) { p.mAirborneCount = 1; }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f), {"Shoot"});
        // Command and weapon are given to all cases, so the prepared condition alone decides.
        unit->mEquipment = 64;
        // Runs after the weapon is set, because the flash grenade case replaces the 64 with 32.
        c.prepare(*unit);
        EXPECT_TRUE(Role(unit)->OnShotAt(gangster));
        EXPECT_EQ(unit->HasAction("EActionShoot"), c.acts);
    }
}
