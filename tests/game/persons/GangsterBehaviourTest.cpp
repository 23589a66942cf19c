// The gangster's behaviours: the shooters' search and target rules, the
// hostage guard both ways and its once-only warning, the hidden gangster's
// sequence, the throwers, the fist fighter, the fear it spreads and the
// hostage shooting of freeplay observers. Small action classes under the
// real names record what the gangster pushed.

#include "game/actions/EActionEquipWeapon.h"
#include "game/actions/EActionFightPerson.h"
#include "game/actions/EActionShoot.h"
#include "game/actions/EActionThrowMolotov.h"
#include "game/actions/EActionThrowStone.h"
#include "game/actions/EActionTurnTo.h"
#include "game/persons/GangsterTestFixture.h"

#include "game/router/ERouteFinder.h"
#include "platform/kit/KitCollision.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace gangtest
{
namespace
{

using Names = std::vector<std::string>;

// ---- The shooters

TEST_F(GangsterTest, ShootersSearch900AndAcceptUpTo890)
{
    // The two distances straddle the accept limit of 890 by one unit: at 889 the squad member is
    // shot, at 891 the gangster leaves it alone.
    for (float x : {889.0f, 891.0f})
    {
        // Both passes put their people on the same spots, so those of the first pass must go
        // before the second is set up.
        mScene->Clear();
        GangPerson* gangster = AddGangster(0);
        Arm(gangster);
        GangPerson* squad = AddPerson(kit::Vector(x, 0.0f, 0.0f), kPersonRoleSquad);
        gangster->GetRole()->UpdateBehaviour();
        if (x < 890.0f)
        {
            // One update queues the shot and the wait behind it together, in this order. The
            // target is therefore read from index 0.
            EXPECT_EQ(Actions(*gangster), (Names{"EActionShoot", "EActionWait"}));
            EXPECT_EQ(ShotTargetAt(*gangster, 0), squad->GetId());
            // no power asked for: the gangster's own
            EXPECT_EQ(ActionAt<EActionShoot>(*gangster, 0)->GetPower(), Role(gangster)->mParamB);
            // An armed gangster starts its timer at 3. The unarmed one in the next test starts at
            // 4, because drawing comes first.
            EXPECT_EQ(Role(gangster)->mShotTimer, 3.0f);
            // Despite its name this field holds the id of the current target, which here is a
            // person. The value -1 stands for no target, and the tests below rely on both.
            EXPECT_EQ(gangster->mLinkedVehicleId, squad->GetId());
            EXPECT_EQ(gangster->idles, 1);
        }
        else
        {
            EXPECT_TRUE(Actions(*gangster).empty());
            EXPECT_EQ(gangster->mLinkedVehicleId, -1);
        }
    }
}

// Arm is deliberately not called here, so the draw has to come from the gangster's own queue. The
// target is a civilian with behaviour 0, which shows that behaviour 0 does not shoot at the squad
// alone.
TEST_F(GangsterTest, AnUnarmedShooterDrawsFirstAndWaitsLonger)
{
    GangPerson* gangster = AddGangster(0);
    GangPerson* civilian = AddPerson(kit::Vector(300.0f, 0.0f, 0.0f), kPersonRoleCivilian, 0);
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(Actions(*gangster), (Names{"EActionEquipWeapon", "EActionShoot", "EActionWait"}));
    EXPECT_TRUE(ActionAt<EActionEquipWeapon>(*gangster, 0)->IsDrawing());
    // The draw takes index 0, so the shot moves to index 1.
    EXPECT_EQ(ShotTargetAt(*gangster, 1), civilian->GetId());
    EXPECT_EQ(Role(gangster)->mShotTimer, 4.0f);

    // while the weapon is drawn the shooter is busy
    gangster->GetRole()->UpdateBehaviour();
    // The second update must add nothing to the three queued actions. If a busy gangster planned
    // again, the count would grow with each update.
    EXPECT_EQ(gangster->GetActionCount(), 3);
}

TEST_F(GangsterTest, NegotiatorsAreNoTargetsUnlessAllowed)
{
    // Behaviours 1 and 3 are each run with the permission off and on. The negotiator stands at
    // 200, well inside the range, so only the flag can decide the result.
    for (int32_t behaviour : {1, 3})
    {
        for (uint8_t allow : {0, 1})
        {
            mScene->Clear();
            GangPerson* gangster = AddGangster(behaviour);
            Arm(gangster);
            Role(gangster)->mAttackNegotiators = allow;
            GangPerson* negotiator =
                AddPerson(kit::Vector(200.0f, 0.0f, 0.0f), kPersonRoleSquad, -1, {"Negotiate"});
            gangster->GetRole()->UpdateBehaviour();
            // With the flag at 0 the target stays -1, and with 1 it becomes the negotiator's id.
            // The streamed values name the failing combination, since four of them share this
            // line.
            EXPECT_EQ(gangster->mLinkedVehicleId, allow != 0 ? negotiator->GetId() : -1)
                << behaviour << " " << int{allow};
        }
    }
}

TEST_F(GangsterTest, ThePreferredTargetWinsButMustBeSeen)
{
    // Both candidates lie inside 890, one at 100 and the preferred one at 800. A choice by
    // distance alone would take the near one, so the first expectation can only hold through the
    // preference.
    GangPerson* gangster = AddGangster(0);
    Arm(gangster);
    GangPerson* near = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f), kPersonRoleSquad);
    GangPerson* preferred = AddPerson(kit::Vector(0.0f, 800.0f, 0.0f), kPersonRoleCivilian, 0);
    Role(gangster)->mPreferredTargetId = preferred->GetId();
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(ShotTargetAt(*gangster, 0), preferred->GetId());

    // nothing may stand between them
    gangster->ClearActions();
    // The centre is copied before the lambda is made, so the trace compares with a fixed point.
    // Only x and y are compared, so the height at which the gangster aims does not matter.
    const kit::Vector hidden = preferred->GetCenter();
    // The trace reports a hit only for lines that end at the preferred target. The line to the
    // near one stays free, so the gangster falls back to it.
    ERouteFinder::GetInstance()->SetLineTrace([hidden](const kit::Vector&, const kit::Vector& to, int32_t,
                                                       int32_t, const std::vector<const EActor*>&)
                                              { return to.x == hidden.x && to.y == hidden.y; });
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(ShotTargetAt(*gangster, 0), near->GetId());
}

TEST_F(GangsterTest, VehicleRulesByBehaviour)
{
    // function types: 25 civil, 200 squad, 303 drone
    struct Case
    {
        int32_t behaviour;
        int32_t type;
        float distance;
        bool preferred;
        bool shot;
    };
    // Civil vehicles are shot at by behaviour 0 but not by 1 or 3. Behaviour 1 takes a squad
    // vehicle at 400 but not at 240, while 3 takes it at 240 as well. A drone needs to be the
    // preferred target for behaviour 0, and for 1 even that does not help. The last two rows show
    // the limit of 890 from both sides, with 880 accepted and 895 refused.
    const Case cases[] = {
        {0, 25, 400.0f, false, true},   {1, 25, 400.0f, false, false},  {3, 25, 400.0f, false, false},
        {1, 200, 400.0f, false, true},  {1, 200, 240.0f, false, false}, {3, 200, 240.0f, false, true},
        {0, 303, 400.0f, false, false}, {0, 303, 400.0f, true, true},   {1, 303, 400.0f, true, false},
        {0, 200, 880.0f, false, true},  {0, 200, 895.0f, false, false},
    };
    for (const Case& c : cases)
    {
        // Each row must see its own vehicle only, as one left over from the row before could be
        // chosen instead.
        mScene->Clear();
        GangPerson* gangster = AddGangster(c.behaviour);
        Arm(gangster);
        GangVehicle* vehicle = AddVehicle(kit::Vector(c.distance, 0.0f, 0.0f), c.type);
        if (c.preferred)
            Role(gangster)->mPreferredTargetId = vehicle->GetId();
        gangster->GetRole()->UpdateBehaviour();
        EXPECT_EQ(gangster->mLinkedVehicleId, c.shot ? vehicle->GetId() : -1)
            << c.behaviour << " " << c.type << " " << c.distance;
    }

    // a destroyed vehicle or a burned-out one is no target
    mScene->Clear();
    GangPerson* gangster = AddGangster(0);
    Arm(gangster);
    GangVehicle* wreck = AddVehicle(kit::Vector(300.0f, 0.0f, 0.0f), 200);
    // Type 200 at 300 would be a target for behaviour 0, as the table row at 880 shows, so the
    // flag alone makes the difference.
    wreck->mDestroyed = 1;
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(gangster->mLinkedVehicleId, -1);
}

TEST_F(GangsterTest, TheHostageTakersHostageKneelsAndRises)
{
    GangPerson* gangster = AddGangster(1);
    Arm(gangster);
    GangPerson* hostage = AddPerson(kit::Vector(20.0f, 0.0f, 0.0f), kPersonRoleCivilian, 2);
    // The link to the hostage must stand before the first update, since it tells the gangster
    // whose animation to drive.
    gangster->mLinkedPersonId = hostage->GetId();
    GangPerson* squad = AddPerson(kit::Vector(400.0f, 0.0f, 0.0f), kPersonRoleSquad);
    gangster->GetRole()->UpdateBehaviour();
    // The hostage is moved in two steps. The first update with a target plays the way down, and
    // the next one plays the looped kneeling.
    EXPECT_EQ(hostage->animation, BLString("hostage_down"));
    // The shot of the first update still fills the queue. It is emptied so that the next update
    // reaches the hostage again.
    gangster->ClearActions();
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(hostage->animation, BLString("hostage_kneel"));
    EXPECT_EQ(hostage->lastLooped, 1);
    // a hostage taker does not play idle or leave its path
    EXPECT_EQ(gangster->idles, 0);

    // nobody left to shoot: the hostage gets up
    squad->mLifeState = kPersonDead;
    // The gangster has to be idle again, or it would not notice that its target has died.
    gangster->ClearActions();
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(hostage->animation, BLString("hostage_up"));
    // With the only target dead the stored id is reset as well, so no stale target remains.
    EXPECT_EQ(gangster->mLinkedVehicleId, -1);
}

TEST_F(GangsterTest, ItActsOnlyWhenAble)
{
    GangPerson* gangster = AddGangster(0);
    Arm(gangster);
    AddPerson(kit::Vector(200.0f, 0.0f, 0.0f), kPersonRoleSquad);
    // Each entry switches one hindrance on or off, so the states are tested one at a time. The
    // lambdas refer to the local gangster and must not outlive this test.
    const std::vector<std::function<void(bool)>> states = {
        [&](bool on) { gangster->mStunned = on ? 1 : 0; },
        [&](bool on) { gangster->mCarried = on ? 1 : 0; },
        [&](bool on) { gangster->mLifeState = on ? kPersonInjured : kPersonHealthy; },
    };
    for (const auto& set : states)
    {
        set(true);
        gangster->GetRole()->UpdateBehaviour();
        // A target stands at 200 throughout, so an empty queue can only come from the state just
        // set.
        EXPECT_FALSE(gangster->HasActions());
        set(false);
    }
    // With the states switched off again the same scene leads to actions. This proves that the
    // earlier silence was not caused by a missing target.
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_TRUE(gangster->HasActions());
}

// Gives the object a traced entity: a box of the half size around its
// position.
void GiveTracedEntity(EGenericObject& object, float half)
{
    kit::Entity* entity = kit::GetGame().CreateEntity("BaseGameEntity_cl", object.GetPosition(), nullptr, "");
    // In a helper a failed assertion leaves only the helper, not the calling test. The test then
    // goes on with an object that has no entity.
    ASSERT_NE(entity, nullptr);
    auto model = std::make_shared<kit::Model>();
    // The box starts at the feet and reaches up to 180. With a half size of 10 it is 20 wide, so
    // someone standing 100 to the side does not touch the line of fire.
    model->SetCollisionBoundingBox(
        kit::BoundingBox(kit::Vector(-half, -half, 0.0f), kit::Vector(half, half, 180.0f)));
    entity->SetModel(model);
    entity->SetTraceAccuracy(kit::kTraceBox);
    object.SetEntity(entity);
}

TEST_F(GangsterTest, MarksmenNeedAFreeLineOfFire)
{
    struct Case
    {
        int32_t behaviour;
        bool preferred;
        bool blocked;
        bool shot;
    };
    // Behaviours 8 and 11 shoot as soon as the line is free, while 10 also wants the target to be
    // its preferred one. A person in between stops each of the three, even when 10 has its
    // preferred target.
    const Case cases[] = {
        {8, false, false, true}, {8, false, true, false},  {10, false, false, false}, {10, true, false, true},
        {10, true, true, false}, {11, false, false, true}, {11, false, true, false},
    };
    for (const Case& c : cases)
    {
        mScene->Clear();
        // The entities are created in the game and not in the scene, so both are cleared. A
        // blocker left from an earlier row could otherwise stand in the line of a free one.
        kit::GetGame().Clear();
        GangPerson* gangster = AddGangster(c.behaviour);
        Arm(gangster);
        GiveTracedEntity(*gangster, 10.0f);
        GangPerson* squad = AddPerson(kit::Vector(400.0f, 0.0f, 0.0f), kPersonRoleSquad);
        GiveTracedEntity(*squad, 10.0f);
        if (c.preferred)
            Role(gangster)->mPreferredTargetId = squad->GetId();
        if (c.blocked)
        {
            // an animal: no target of any of the three
            GangPerson* between = AddPerson(kit::Vector(200.0f, 0.0f, 0.0f), kPersonRoleAnimal);
            GiveTracedEntity(*between, 10.0f);
        }
        gangster->GetRole()->UpdateBehaviour();
        EXPECT_EQ(gangster->mLinkedVehicleId, c.shot ? squad->GetId() : -1)
            << c.behaviour << " " << c.preferred << " " << c.blocked;
    }
    // The game object is shared beyond this test, so the entities made by the last row are removed
    // here.
    mScene->Clear();
    kit::GetGame().Clear();
}

TEST_F(GangsterTest, AShotWhoseLineOfFireClosedEndsOnceItsTimeIsUp)
{
    GangPerson* gangster = AddGangster(8);
    Arm(gangster);
    GiveTracedEntity(*gangster, 10.0f);
    GangPerson* squad = AddPerson(kit::Vector(400.0f, 0.0f, 0.0f), kPersonRoleSquad);
    GiveTracedEntity(*squad, 10.0f);
    gangster->GetRole()->UpdateBehaviour();
    // The rest of the test is about a running shot, so it stops here if none was started.
    ASSERT_EQ(gangster->mLinkedVehicleId, squad->GetId());
    // The blocker arrives only after the shot has begun. Had it been there earlier, the gangster
    // would not have chosen the target at all.
    GangPerson* between = AddPerson(kit::Vector(200.0f, 0.0f, 0.0f), kPersonRoleGangster);
    GiveTracedEntity(*between, 10.0f);
    // while the timer runs the shot goes on
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(Actions(*gangster), (Names{"EActionShoot", "EActionWait"}));
    // The timer is set to zero by hand, which stands for the time having passed. No clock has to
    // run for it.
    Role(gangster)->mShotTimer = 0.0f;
    gangster->GetRole()->UpdateBehaviour();
    // The timer must stay at zero, because a new shot would have started it again. Together with
    // the empty queue this shows that the old shot ended and no other followed.
    EXPECT_EQ(Role(gangster)->mShotTimer, 0.0f);
    EXPECT_FALSE(gangster->HasActions());
    mScene->Clear();
    kit::GetGame().Clear();
}

TEST_F(GangsterTest, TheRampageSparesGangstersAndWhomTheMissionForbids)
{
    GangPerson* gangster = AddGangster(12);
    Arm(gangster);
    GiveTracedEntity(*gangster, 10.0f);
    // This gangster is much nearer than the civilian, about 141 against 400, so sparing it is a
    // real choice. Its box covers y from 90 to 110 and does not block the line along y = 0.
    GangPerson* other = AddPerson(kit::Vector(100.0f, 100.0f, 0.0f), kPersonRoleGangster);
    GiveTracedEntity(*other, 10.0f);
    GangPerson* civilian = AddPerson(kit::Vector(400.0f, 0.0f, 0.0f), kPersonRoleCivilian, 0);
    GiveTracedEntity(*civilian, 10.0f);
    mMission->forbidden = true;
    mMission->forbiddenId = civilian->GetId();
    gangster->GetRole()->UpdateBehaviour();
    // Neither the spared gangster nor the forbidden civilian is taken, so there is no target.
    EXPECT_EQ(gangster->mLinkedVehicleId, -1);
    mMission->forbidden = false;
    gangster->GetRole()->UpdateBehaviour();
    // Nothing but the mission's ban has changed, so the ban alone had protected the civilian.
    EXPECT_EQ(gangster->mLinkedVehicleId, civilian->GetId());
    mScene->Clear();
    kit::GetGame().Clear();
}

// ---- The hostage guard

TEST_F(GangsterTest, TheHostageGuardShootsAHostageWhenATargetComes)
{
    GangPerson* gangster = AddGangster(2);
    Arm(gangster);
    // A civilian with behaviour 2 counts as a hostage in these tests, one with behaviour 0 does
    // not.
    GangPerson* hostage = AddPerson(kit::Vector(30.0f, 0.0f, 0.0f), kPersonRoleCivilian, 2);
    // no target yet: nothing happens, the guard stays
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_FALSE(gangster->HasActions());
    EXPECT_EQ(Role(gangster)->mBehaviour, 2);

    // a squad member in behaviour 0 is no target
    GangPerson* squad = AddPerson(kit::Vector(500.0f, 0.0f, 0.0f), kPersonRoleSquad, 0);
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_FALSE(gangster->HasActions());

    // The same squad member on the same spot becomes a target through its behaviour alone.
    ASSERT_TRUE(squad->SetBehaviour(2));
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(Actions(*gangster), (Names{"EActionShoot", "EActionWait"}));
    // The squad member only sets off the shooting. The shot itself goes to the hostage, and so
    // does the stored target id.
    EXPECT_EQ(ShotTargetAt(*gangster, 0), hostage->GetId());
    EXPECT_EQ(gangster->mLinkedVehicleId, hostage->GetId());
}

TEST_F(GangsterTest, AHostageGuardAloneFleesAsAShooter)
{
    GangPerson* gangster = AddGangster(2);
    // With neither hostage nor target around, one update turns the guard into behaviour 0 and sets
    // its escape mode.
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(Role(gangster)->mBehaviour, 0);
    EXPECT_EQ(Role(gangster)->mEscapeMode, 1);

    // without hostages a target is shot at directly (drawn first)
    GangPerson* guard = AddGangster(2, kit::Vector(3000.0f, 0.0f, 0.0f));
    GangPerson* squad = AddPerson(kit::Vector(3300.0f, 0.0f, 0.0f), kPersonRoleSquad, 2);
    guard->GetRole()->UpdateBehaviour();
    // Unlike the shooter of behaviour 0, the guard queues only the draw. The shot follows in a
    // later update, once it is armed and idle.
    EXPECT_EQ(Actions(*guard), (Names{"EActionEquipWeapon"}));
    guard->ClearActions();
    Arm(guard);
    guard->GetRole()->UpdateBehaviour();
    EXPECT_EQ(Actions(*guard), (Names{"EActionShoot", "EActionWait"}));
    EXPECT_EQ(guard->mLinkedVehicleId, squad->GetId());
}

TEST_F(GangsterTest, TheWarningBandWarnsOnce)
{
    GangPerson* gangster = AddGangster(2);
    AddPerson(kit::Vector(30.0f, 0.0f, 0.0f), kPersonRoleCivilian, 2);
    // beyond 890 but within the warning range of 1000
    AddPerson(kit::Vector(950.0f, 0.0f, 0.0f), kPersonRoleSquad, 2);
    // Two updates run in the same situation, so a warning that was not remembered would appear
    // twice in the mission's list.
    gangster->GetRole()->UpdateBehaviour();
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(mMission->warnings, std::vector<EPerson*>{gangster});
    // The band between 890 and 1000 leads to a warning only. The hostage is not shot yet.
    EXPECT_FALSE(gangster->HasActions());
}

TEST_F(GangsterTest, ObserversShootEveryHostageInRange)
{
    GangPerson* gangster = AddGangster(2);
    GangPerson* first = AddPerson(kit::Vector(30.0f, 0.0f, 0.0f), kPersonRoleCivilian, 2);
    GangPerson* second = AddPerson(kit::Vector(60.0f, 0.0f, 0.0f), kPersonRoleCivilian, 2);
    // An ordinary civilian stands between the two hostages. It must not be shot, which the exact
    // action list below confirms.
    AddPerson(kit::Vector(40.0f, 0.0f, 0.0f), kPersonRoleCivilian, 0);
    // The method is called directly, without an update and without any target in the scene.
    EXPECT_TRUE(Role(gangster)->ShootHostages(500.0f));
    const Names actions = Actions(*gangster);
    // The weapon is drawn once, then each hostage gets its own shot and wait. This puts the shots
    // at indices 1 and 3.
    ASSERT_EQ(actions,
              (Names{"EActionEquipWeapon", "EActionShoot", "EActionWait", "EActionShoot", "EActionWait"}));
    std::vector<int32_t> shot{ShotTargetAt(*gangster, 1), ShotTargetAt(*gangster, 3)};
    // The order in which the hostages are shot is left open, so the ids are sorted first. The
    // comparison then expects the person added first to have the lower id.
    std::sort(shot.begin(), shot.end());
    EXPECT_EQ(shot, (std::vector<int32_t>{first->GetId(), second->GetId()}));
    // The argument is passed on as the power of the shot, in contrast to the ordinary shooter,
    // which uses its own value.
    EXPECT_EQ(ActionAt<EActionShoot>(*gangster, 1)->GetPower(), 500.0f);
}

// ---- Hiding

TEST_F(GangsterTest, AHiddenGangsterShootsItsAskerAndFleesWhenShotAt)
{
    GangPerson* gangster = AddGangster(4);
    Arm(gangster);
    GangPerson* asker = AddPerson(kit::Vector(50.0f, 0.0f, 0.0f), kPersonRoleSquad);
    // The question alone triggers the shot, so no update is needed before the queue is checked.
    EXPECT_TRUE(gangster->GetRole()->OnQuestioned(asker));
    EXPECT_EQ(Actions(*gangster), (Names{"EActionShoot", "EActionWait"}));
    EXPECT_EQ(ShotTargetAt(*gangster, 0), asker->GetId());
    EXPECT_EQ(Role(gangster)->mAlerted, 1);

    // shot at: it returns fire once
    GangPerson* hidden = AddGangster(4, kit::Vector(2000.0f, 0.0f, 0.0f));
    GangPerson* shooter = AddPerson(kit::Vector(2100.0f, 0.0f, 0.0f), kPersonRoleSquad);
    GangPerson* civilian = AddPerson(kit::Vector(2050.0f, 0.0f, 0.0f), kPersonRoleCivilian, 0);
    EXPECT_TRUE(hidden->GetRole()->OnShotAt(civilian));
    // A shot from a civilian is answered with true, but it does not alert the gangster. The return
    // value therefore does not tell whether it reacted.
    EXPECT_EQ(Role(hidden)->mAlerted, 0);
    EXPECT_TRUE(hidden->GetRole()->OnShotAt(shooter));
    EXPECT_EQ(Actions(*hidden), (Names{"EActionEquipWeapon", "EActionShoot", "EActionWait"}));
    EXPECT_EQ(Role(hidden)->mAlerted, 1);
    EXPECT_TRUE(hidden->GetRole()->OnShotAt(shooter));
    // Once alerted, a further shot from the same person adds nothing, so the three actions are not
    // doubled.
    EXPECT_EQ(hidden->GetActionCount(), 3);

    // busy while it shoots; once idle it flees as a hostage taker
    hidden->GetRole()->UpdateBehaviour();
    EXPECT_EQ(Role(hidden)->mBehaviour, 4);
    // Emptying the queue stands for the return fire having finished. Only then does the next
    // update change the behaviour from 4 to 1 and clear the alert.
    hidden->ClearActions();
    hidden->GetRole()->UpdateBehaviour();
    EXPECT_EQ(Role(hidden)->mBehaviour, 1);
    EXPECT_EQ(Role(hidden)->mEscapeMode, 1);
    EXPECT_EQ(Role(hidden)->mAlerted, 0);
}

TEST_F(GangsterTest, AnAlertedGangsterTurnsTowardsAShooterItCannotSee)
{
    GangPerson* gangster = AddGangster(0);
    // The shooter is 180 degrees away from the facing direction, so a view of 90 degrees cannot
    // include it.
    Role(gangster)->mViewAngle = 90.0f;
    // behind it (the gangster faces +x)
    GangPerson* shooter = AddPerson(kit::Vector(-300.0f, 0.0f, 0.0f), kPersonRoleSquad);
    EXPECT_TRUE(gangster->GetRole()->OnShotAt(shooter));
    // Only the turn is queued, with neither draw nor shot. The assertion must hold before index 0
    // is read as a turn.
    ASSERT_EQ(Actions(*gangster), (Names{"EActionTurnTo"}));
    EXPECT_EQ(ActionAt<EActionTurnTo>(*gangster, 0)->GetTargetPoint().x, -300.0f);
    EXPECT_EQ(ActionAt<EActionTurnTo>(*gangster, 0)->GetTurnTime(), 1.0f);
    EXPECT_EQ(Role(gangster)->mAlerted, 1);
}

// ---- Throwers

TEST_F(GangsterTest, TheStoneThrowerHitsEveryCandidateUntilThePreferredOne)
{
    GangPerson* gangster = AddGangster(6);
    GangPerson* a = AddPerson(kit::Vector(20.0f, 20.0f, 0.0f), kPersonRoleSquad);
    GangPerson* b = AddPerson(kit::Vector(40.0f, 20.0f, 0.0f), kPersonRoleSquad);
    GangPerson* civilian = AddPerson(kit::Vector(60.0f, 20.0f, 0.0f), kPersonRoleCivilian, 0);
    // The truck at 400 is hit, while the car, 500 away, is spared because of its type. The squad
    // member at 760 is left out by its distance.
    GangVehicle* truck = AddVehicle(kit::Vector(400.0f, 0.0f, 0.0f), 200);
    GangVehicle* car = AddVehicle(kit::Vector(400.0f, 300.0f, 0.0f), 25);
    GangPerson* far = AddPerson(kit::Vector(760.0f, 0.0f, 0.0f), kPersonRoleSquad);
    gangster->GetRole()->UpdateBehaviour();
    for (GangPerson* hit : {a, b})
    {
        ASSERT_EQ(hit->damages.size(), 1u);
        EXPECT_EQ(hit->damages[0], std::make_tuple(0, 10.0f, -1, true));
    }
    EXPECT_TRUE(civilian->damages.empty());
    EXPECT_TRUE(far->damages.empty());
    // A vehicle takes 50 from the stone, a person 10.
    EXPECT_EQ(truck->damages, std::vector<float>{50.0f});
    EXPECT_TRUE(car->damages.empty());
    // the sequence of the last one stays queued
    ASSERT_EQ(Actions(*gangster), (Names{"EActionTurnTo", "EActionThrowStone", "EActionWait"}));
    // the stone's lie time
    EXPECT_EQ(ActionAt<EActionThrowStone>(*gangster, 1)->GetLieTime(), 20.0f);
    // The wait is not a fixed value, so the test checks only that it lies between 4 and 7.
    const float wait = ActionAt<EActionWait>(*gangster, 2)->GetDuration();
    EXPECT_TRUE(wait >= 4.0f && wait <= 7.0f) << wait;

    // busy while it waits; with a preferred target it stops after it
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(a->damages.size(), 1u);
    gangster->ClearActions();
    Role(gangster)->mPreferredTargetId = a->GetId();
    gangster->GetRole()->UpdateBehaviour();
    // Both a and b are still within reach, but the round ends after the preferred one. So a now
    // has two hits and b keeps its single one.
    EXPECT_EQ(a->damages.size(), 2u);
    EXPECT_EQ(b->damages.size(), 1u);
    EXPECT_EQ(gangster->mLinkedVehicleId, a->GetId());
}

TEST_F(GangsterTest, TheMolotovThrowerAttacksVehiclesOnly)
{
    GangPerson* gangster = AddGangster(9);
    // The squad member is nearer than any vehicle added later, and still it is neither attacked
    // nor harmed.
    GangPerson* squad = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f), kPersonRoleSquad);
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_FALSE(gangster->HasActions());
    EXPECT_EQ(gangster->mLinkedVehicleId, -1);

    // The car and the drone are within reach too. The drone is exactly as far away as the truck,
    // at 300, so the type decides and not the distance.
    AddVehicle(kit::Vector(300.0f, 300.0f, 0.0f), 25);
    AddVehicle(kit::Vector(0.0f, 300.0f, 0.0f), 303);
    GangVehicle* truck = AddVehicle(kit::Vector(300.0f, 0.0f, 0.0f), 200);
    gangster->GetRole()->UpdateBehaviour();
    ASSERT_EQ(Actions(*gangster), (Names{"EActionTurnTo", "EActionThrowMolotov", "EActionWait"}));
    // This turn follows a target by its id, whereas the alerted gangster above turns to a fixed
    // point.
    EXPECT_EQ(ActionAt<EActionTurnTo>(*gangster, 0)->GetTargetId(), truck->GetId());
    // the heat at the fixed range, without a culprit
    const auto* molotov = ActionAt<EActionThrowMolotov>(*gangster, 1);
    EXPECT_EQ(molotov->GetHeat(), 4000.0f);
    EXPECT_EQ(molotov->GetRadius(), 250.0f);
    EXPECT_EQ(molotov->GetCulprit(), -1);
    EXPECT_EQ(molotov->GetTargetPoint().x, 300.0f);
    EXPECT_EQ(gangster->mLinkedVehicleId, truck->GetId());
    EXPECT_TRUE(squad->damages.empty());
}

// ---- The fist fighter

TEST_F(GangsterTest, TheFistFighterWalksThenFights)
{
    GangPerson* gangster = AddGangster(7);
    GangPerson* squad = AddPerson(kit::Vector(300.0f, 0.0f, 0.0f), kPersonRoleSquad);
    gangster->GetRole()->UpdateBehaviour();
    EXPECT_EQ(gangster->mLinkedVehicleId, squad->GetId());
    EXPECT_TRUE(gangster->HasActions());
    // At 300 the gangster already has its target and something to do, but the fight must not start
    // before it is close.
    EXPECT_EQ(gangster->FindAction("EActionFightPerson"), nullptr);

    gangster->ClearActions();
    // Moving the squad member to 40 replaces the walk, and the cleared queue lets the gangster
    // decide anew.
    Place(*squad, kit::Vector(40.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    gangster->GetRole()->UpdateBehaviour();
    ASSERT_EQ(Actions(*gangster), (Names{"EActionFightPerson"}));
    auto* fight = ActionAt<EActionFightPerson>(*gangster, 0);
    EXPECT_EQ(fight->GetTargetId(), squad->GetId());
    // no fight back asked for, strength 1, an arrester fights back
    EXPECT_EQ(std::make_tuple(fight->GetFightBack(), fight->GetStrength(), fight->GetFightBackIfArrester()),
              std::make_tuple(false, 1.0f, true));
}

TEST_F(GangsterTest, TheFistFightersReachComesFromTheMissionButTheBestStartsAt750)
{
    struct Case
    {
        float missionReach;
        float distance;
        bool found;
    };
    // The effective limit is the smaller of the mission's reach and 750. A reach of 200 refuses
    // 300, and a reach of 1000 still refuses 800 but accepts 700. With -1 the limit of 750
    // remains, so 740 is found and 760 is not.
    const Case cases[] = {{-1.0f, 740.0f, true},
                          {-1.0f, 760.0f, false},
                          {200.0f, 300.0f, false},
                          {1000.0f, 800.0f, false},
                          {1000.0f, 700.0f, true}};
    for (const Case& c : cases)
    {
        mScene->Clear();
        // The reach must be set before the update, which is when the target is searched.
        mMission->shootRange = c.missionReach;
        GangPerson* gangster = AddGangster(7);
        GangPerson* squad = AddPerson(kit::Vector(c.distance, 0.0f, 0.0f), kPersonRoleSquad);
        gangster->GetRole()->UpdateBehaviour();
        EXPECT_EQ(gangster->mLinkedVehicleId, c.found ? squad->GetId() : -1)
            << c.missionReach << " " << c.distance;
    }
}

// ---- Fear

TEST_F(GangsterTest, FearReachesCiviliansButNotHostages)
{
    GangPerson* gangster = AddGangster(0);
    Role(gangster)->mSpreadsFear = 1;
    GangPerson* civilian = AddPerson(kit::Vector(1000.0f, 0.0f, 0.0f), kPersonRoleCivilian, 0);
    // This civilian stands exactly on the radius of 1500, which still counts as inside.
    GangPerson* atRadius = AddPerson(kit::Vector(0.0f, 1500.0f, 0.0f), kPersonRoleCivilian, 0);
    GangPerson* hostage = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f), kPersonRoleCivilian, 2);
    GangPerson* squad = AddPerson(kit::Vector(0.0f, 950.0f, 0.0f), kPersonRoleSquad);
    squad->mLifeState = kPersonDead; // not a target
    gangster->GetRole()->UpdateBehaviour();
    ASSERT_EQ(civilian->dangers.size(), 1u);
    EXPECT_EQ(std::get<0>(civilian->dangers[0]), 11);
    // The value grows with the distance, as distance times 100 divided by 1500. At 1000 this gives
    // about 66.7, and at the radius itself 100.
    EXPECT_FLOAT_EQ(std::get<1>(civilian->dangers[0]), 1000.0f * 100.0f / 1500.0f);
    EXPECT_EQ(std::get<2>(civilian->dangers[0]), gangster->GetId());
    ASSERT_EQ(atRadius->dangers.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<1>(atRadius->dangers[0]), 100.0f);
    EXPECT_TRUE(hostage->dangers.empty());
    EXPECT_TRUE(squad->dangers.empty());

    // hiding gangsters spread none
    for (int32_t behaviour : {4, 5})
    {
        // The danger from the first update is still recorded. It has to be removed, or the
        // emptiness check would fail for a reason of its own.
        civilian->dangers.clear();
        ASSERT_TRUE(gangster->SetBehaviour(behaviour));
        gangster->GetRole()->UpdateBehaviour();
        EXPECT_TRUE(civilian->dangers.empty()) << behaviour;
    }
}

} // namespace
} // namespace gangtest
