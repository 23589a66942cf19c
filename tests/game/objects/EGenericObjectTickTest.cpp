// The generic object's tick: the host update's order and removal contract,
// waiting for an animation, the burn stages, path following, the path-speed
// ramp, contamination, orders, and the client's catch-up and jumps.

#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterPath.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "render/ParticleManager.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Counts its updates and answers a fixed result.
class StepAction : public EAction
{
public:
    // With no arguments the action stays at the head of its list and may be interrupted. Tests
    // pass false where the object has to refuse orders while the action runs.
    explicit StepAction(int32_t result = kActionRunning, bool interruptible = true) : mResult(result)
    {
        SetInterruptible(interruptible);
    }
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionTickTestStep"; }
    int32_t Update() override
    {
        // Counting before answering lets a test tell whether a tick reached the action list at
        // all, whatever result the action is set up to give.
        ++updates;
        return mResult;
    }
    int32_t updates = 0;

private:
    int32_t mResult;
};

// Records the pushes the steps make and answers the animation question.
template <typename Base>
class Probe : public Base
{
public:
    using Base::Base;
    // The tick's wait for an animation is steered by this field alone, so a test can hold or
    // release an object without a real animation playing.
    bool IsAnimationFinished() const override { return animationFinished; }
    BLString GetCurrentAnimationName() const override { return BLString(animation.c_str()); }
    // Only a line of text is recorded and no action enters the list. The object therefore stays
    // idle after a push, and the next tick may push the same move again; the expected push lists
    // rely on that.
    EAction* PushMoveAlongPath(int32_t mode, EActor* path, bool forward) override
    {
        pushes.push_back("move " + std::to_string(mode) + (path != nullptr ? " path " : " none ") +
                         (forward ? "fwd" : "back"));
        return nullptr;
    }
    EAction* PushFlyToAlongPath(int32_t mode, EActor* path, bool forward) override
    {
        pushes.push_back("fly " + std::to_string(mode) + (path != nullptr ? " path " : " none ") +
                         (forward ? "fwd" : "back"));
        return nullptr;
    }
    // The parameter hides the member of the same name, so the record holds the animation being
    // asked for and not the one the probe reports as current.
    EAction* PushSwitchAnim(int32_t mode, const BLString& animation) override
    {
        pushes.push_back("anim " + std::to_string(mode) + " " + animation.GetBuffer());
        return nullptr;
    }
    EAction* PushWait(int32_t mode, float seconds) override
    {
        // The cast drops any fraction, so a wait of 600.0 seconds is recorded as "600" and can be
        // compared as plain text.
        pushes.push_back("wait " + std::to_string(mode) + " " + std::to_string(static_cast<int>(seconds)));
        return nullptr;
    }
    // Replaces the base behaviour with a counter, which lets the path cases check that vanishing
    // reports the destruction exactly once and that the other outcomes do not report it.
    void OnDestroyed() override { ++destroyed; }

    bool animationFinished = true;
    std::string animation;
    std::vector<std::string> pushes;
    int destroyed = 0;
};

// A person whose exposure always contaminates.
class ExposedPerson : public Probe<EPerson>
{
public:
    // Marks the person without any condition of its own, so whether a person ends up contaminated
    // depends only on whether the spreading code picked them.
    void TryContaminate(int32_t kind, int32_t causeId) override
    {
        mContaminated[kind] = 1;
        lastCause = causeId;
    }
    // Starts at -2 because -1 is a cause the spreading code really passes; a person who was never
    // exposed can thus be told from one exposed without a known cause.
    int32_t lastCause = -2;
};

// Gives a scripted answer at the end of a path and logs the burn events in order. The object's
// code acts on the returned number, so one field selects the branch under test.
class PathMission : public EMission
{
public:
    int32_t OnPathEndReached(EActor*, EGenericObject*) override
    {
        ++asked;
        return answer;
    }
    void OnObjectHalfBurned(EGenericObject*) override { events.push_back("half"); }
    void OnObjectBurnedDown(EGenericObject*) override { events.push_back("out"); }
    int32_t answer = 0;
    // Counts the questions, which shows whether the object considered itself arrived even when the
    // answer leads to no visible change.
    int asked = 0;
    std::vector<std::string> events;
};

class GenericObjectTickTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
    }
    void TearDown() override
    {
        // The scene is emptied while the particle manager still exists, so objects that go away
        // here can still reach it. The base teardown comes last, mirroring SetUp.
        mScene->Clear();
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    // Hands back the concrete type, so a test can go on using the probe's own fields. Tests do not
    // delete what they add; it goes with RemoveActor or when TearDown clears the scene.
    template <typename T>
    T* Add(T* actor)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }

    // A path whose lanes start at the given points.
    static std::unique_ptr<EPath> MakePath(int32_t mode, const kit::Vector& laneStart,
                                           const kit::Vector& oppositeStart)
    {
        auto path = std::make_unique<EPath>();
        path->mKind = mode;
        path->mBezierOffset = 40.0f;
        // With a single point the lane's start is also its end, so a unit standing near that point
        // counts as arrived and one far from it does not.
        path->GetLane().AddPoint(laneStart, false);
        path->GetOppositeLane().AddPoint(oppositeStart, false);
        return path;
    }

    // Four active fire objects of the given fuel each.
    static std::vector<EFireObject*> AddFires(EGenericObject* object, int count, float fuel)
    {
        std::vector<EFireObject*> fires;
        for (int k = 0; k < count; ++k)
        {
            auto* fire = new EFireObject(kit::Vector(), 10.0f, 20.0f, nullptr);
            fire->SetOwner(object);
            fire->SetFuel(fuel);
            // The fire object goes straight into the object's list, and the same pointer is
            // returned to the test, which can then change fuel or temperature in place between two
            // burn updates.
            object->mFireObjects.push_back(fire);
            fires.push_back(fire);
        }
        return fires;
    }
};

TEST_F(GenericObjectTickTest, HeadActionDoneForGoodHidesAndAsksForRemovalAtOnce)
{
    auto* object = Add(new Probe<EObject>());
    object->GetActionList().Insert(0, new StepAction(kActionDoneRemoveOwner));
    // The heat bar time serves as a marker for the steps after the action list: a tick that gets
    // that far lowers it from 5 to 4, and one that stops early leaves it at 5.
    object->mHeatBarTime = 5;
    object->mCanTakeOrders = false;

    EXPECT_TRUE(object->Tick());
    EXPECT_TRUE(object->IsHidden());
    // nothing after the action list ran
    EXPECT_EQ(object->mHeatBarTime, 5);
    EXPECT_FALSE(object->mCanTakeOrders);

    // an action that goes on keeps the object and runs the later steps
    auto* other = Add(new Probe<EObject>());
    other->GetActionList().Insert(0, new StepAction(kActionRunning, false));
    other->mHeatBarTime = 5;
    EXPECT_FALSE(other->Tick());
    EXPECT_FALSE(other->IsHidden());
    EXPECT_EQ(other->mHeatBarTime, 4);
    // Here the flag is worked out again from the head action, which is not interruptible, whereas
    // the first object merely kept the false it was given.
    EXPECT_FALSE(other->mCanTakeOrders);
}

TEST_F(GenericObjectTickTest, WaitingForAnAnimationHoldsTheActionListUntilItEnds)
{
    auto* object = Add(new Probe<EObject>());
    auto* action = new StepAction();
    object->GetActionList().Insert(0, action);
    object->mWaitForAnimation = true;
    object->animationFinished = false;

    object->Tick();
    // A second tick shows that the wait does not run out by itself; as long as the animation
    // plays, the head action gets no update.
    object->Tick();
    EXPECT_EQ(action->updates, 0);
    EXPECT_TRUE(object->mWaitForAnimation);

    object->animationFinished = true;
    object->Tick();
    // The tick that notices the end of the animation also clears the flag and updates the action,
    // so no tick is lost between the wait and the next step.
    EXPECT_EQ(action->updates, 1);
    EXPECT_FALSE(object->mWaitForAnimation);
}

TEST_F(GenericObjectTickTest, FourFireObjectsTurnHalfBurnedBelowTwoAndBurnedOutAtTwoHundredths)
{
    auto* mission = new PathMission();
    // The mission has to be in place before the burn updates, since the stage changes are reported
    // to the running game's mission.
    StartGame(0)->SetMission(mission);
    auto* object = Add(new Probe<EObject>());
    std::vector<EFireObject*> fires = AddFires(object, 4, 1.0f);

    object->UpdateBurnStage();
    EXPECT_EQ(object->GetBurnStage(), 1);
    // the first update with fire objects sets the char amount
    EXPECT_FLOAT_EQ(object->mCharAmount, 0.0f);
    EXPECT_FLOAT_EQ(object->mLastFuelSum, 4.0f);

    // a sum of exactly 2.0 is not below 2.0
    for (EFireObject* fire : fires)
        fire->SetFuel(0.5f);
    // The fuel sum fell from 4.0 to 2.0, so the char is worked out anew: (1 - 2.0 / 4) x 0.8 =
    // 0.4. The stage is still 1.
    object->UpdateBurnStage();
    EXPECT_EQ(object->GetBurnStage(), 1);
    EXPECT_FLOAT_EQ(object->mCharAmount, 0.4f);

    // Brings the sum to 0.49 + 3 x 0.5 = 1.99, just under the half-burned limit.
    fires[0]->SetFuel(0.49f);
    object->UpdateBurnStage();
    EXPECT_EQ(object->GetBurnStage(), 2);
    EXPECT_EQ(mission->events, std::vector<std::string>({"half"}));
    // a drop of 0.01 does not rebuild the char
    EXPECT_FLOAT_EQ(object->mLastFuelSum, 2.0f);

    // 0.021 is still above 4 x 0.005
    for (EFireObject* fire : fires)
        fire->SetFuel(0.00525f);
    // The sum is now 4 x 0.00525 = 0.021. The fall from 2.0 is large enough to rebuild the char,
    // to about 0.796, while the stage stays at 2.
    object->UpdateBurnStage();
    EXPECT_EQ(object->GetBurnStage(), 2);
    const float charAt21 = (1.0f - 0.021f / 4.0f) * 0.8f;
    EXPECT_NEAR(object->mCharAmount, charAt21, 1e-5f);

    // exactly 4 x 0.005 is burned out
    fires[0]->SetFuel(0.01f);
    fires[1]->SetFuel(0.01f);
    fires[2]->SetFuel(0.0f);
    fires[3]->SetFuel(0.0f);
    object->UpdateBurnStage();
    EXPECT_EQ(object->GetBurnStage(), 4);
    EXPECT_EQ(mission->events, std::vector<std::string>({"half", "out"}));

    // the stage chars the object fully; at stage 4 the fuel counts as 0, but
    // a drop of 0.021 is not above 0.05
    EXPECT_FLOAT_EQ(object->mCharAmount, 0.8f);
    object->UpdateBurnStage();
    EXPECT_FLOAT_EQ(object->mCharAmount, 0.8f);
    EXPECT_NEAR(object->mLastFuelSum, 0.021f, 1e-6f);
    // Another update at stage 4 sends neither event again; each is tied to the change of stage and
    // not to being in it.
    EXPECT_EQ(mission->events.size(), 2u);
}

TEST_F(GenericObjectTickTest, BurnStepAveragesOverAllFireObjectsAndKeepsTheCharWithoutActiveOnes)
{
    auto* object = Add(new Probe<EObject>());
    std::vector<EFireObject*> fires = AddFires(object, 2, 1.0f);
    fires[0]->SetTemperature(300.0f);
    fires[0]->SetFireBurning(true);
    // Hotter than the first but not burning, so it adds nothing to the sum while still counting in
    // the divisor: (300 + 0) / 2 = 150.
    fires[1]->SetTemperature(500.0f);
    object->mCharAmount = 0.3f;
    object->UpdateBurnStage();
    // only the burning one counts, divided by both
    EXPECT_FLOAT_EQ(object->mAverageFireTemperature, 150.0f);

    // no fire object active: nothing to measure the char by, it stays
    StartGame(0);
    // The material is created under the name that the fire objects are given below; the assertion
    // stops the test if that preparation fails.
    ASSERT_NE(mScene->AddMaterial("SpentForTickTest"), nullptr);
    auto* cold = Add(new Probe<EObject>());
    std::vector<EFireObject*> spent = AddFires(cold, 2, 0.0f);
    for (EFireObject* fire : spent)
    {
        fire->SetMaterial("SpentForTickTest");
        // One simulation step without fuel turns the fire object inactive. The assertion after it
        // guards the premise, because an active one would let the char be measured and change the
        // 0.3.
        fire->Simulate();
        ASSERT_FALSE(fire->IsActive());
    }
    cold->mCharAmount = 0.3f;
    cold->UpdateBurnStage();
    EXPECT_FLOAT_EQ(cold->mCharAmount, 0.3f);
}

TEST_F(GenericObjectTickTest, PathModesAtTheEndFollowTheMissionsAnswer)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t answer;
        bool leaveAtEnd;
        bool removed;
        bool pathKept;
        // Written as if the object had set out forward. Mode 1 sets out backward, so its expected
        // value is inverted in the check below.
        bool forwardAfter;
        int destroyed;
        int pushes;
    };
    const Case cases[] = {
        {"mode 0 other answer drops the path", 0, 0, false, false, false, true, 0, 0},
        {"mode 0 leaving at the end vanishes", 0, 0, true, true, true, true, 1, 0},
        {"mode 1 other answer drops the path", 1, 7, false, false, false, true, 0, 0},
        {"mode 2 goes on", 2, 0, false, false, true, true, 0, 1},
        {"mode 3 turns round", 3, 0, false, false, true, false, 0, 1},
        {"answer 1 vanishes", 2, 1, false, true, true, true, 1, 0},
        {"answer 2 restarts", 0, 2, false, false, true, true, 0, 1},
        {"answer 3 drops the path", 3, 3, false, false, false, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new mission for each case starts its question count at 0, so the check for exactly one
        // question needs no reset.
        auto* mission = new PathMission();
        mission->answer = c.answer;
        // Only the first case starts a game; later ones reuse it and just swap the mission.
        QOR::Game* game = QOR::Game::GetInstance() != nullptr ? QOR::Game::GetInstance() : StartGame(0);
        game->SetMission(mission);

        // the forward lane starts 60 away (inside 100 and inside 40 + 10 + ...)
        std::unique_ptr<EPath> path =
            MakePath(c.mode, kit::Vector(30.0f, 0.0f, 500.0f), kit::Vector(5000.0f, 0.0f, 0.0f));
        path->mDeleteAtEnd = c.leaveAtEnd;
        auto* object = Add(new Probe<EObject>());
        object->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        // mode 1 swaps the lanes
        object->mPathForward = c.mode != 1;
        object->mCurrentPath = path.get();

        EXPECT_EQ(object->Tick(), c.removed);
        EXPECT_EQ(mission->asked, 1);
        EXPECT_EQ(object->mCurrentPath == path.get(), c.pathKept);
        // For mode 1 the table says true and the check expects false, which means that the
        // direction it started with is unchanged. Only mode 3 flips the direction.
        EXPECT_EQ(object->mPathForward, c.mode == 1 ? !c.forwardAfter : c.forwardAfter);
        EXPECT_EQ(object->destroyed, c.destroyed);
        // Outcomes that keep the object on its path push the next move within the same tick;
        // dropping the path or vanishing pushes nothing.
        EXPECT_EQ(static_cast<int>(object->pushes.size()), c.pushes);
        if (c.answer == 2)
        {
            // back to the start of the lane in use
            EXPECT_FLOAT_EQ(object->GetPosition().x, 30.0f);
        }
        // The path belongs to this round of the loop and is freed at its end, so the object must
        // let go of it first.
        object->mCurrentPath = nullptr;
        mScene->RemoveActor(object);
    }
}

TEST_F(GenericObjectTickTest, PathEndIsTheLastPointOfTheLaneTravelled)
{
    auto* mission = new PathMission();
    QOR::Game* game = QOR::Game::GetInstance() != nullptr ? QOR::Game::GetInstance() : StartGame(0);
    game->SetMission(mission);
    // an open path east along y = 0, its opposite lane back west along y = 50
    auto path = std::make_unique<EPath>();
    path->mKind = 0;
    path->mDeleteAtEnd = false;
    // The two lanes run in opposite directions, so each one's last point lies at the end where the
    // other begins. Distance to the wrong end would make a unit arrive the moment it sets out.
    path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
    path->GetLane().AddPoint(kit::Vector(2000.0f, 0.0f, 0.0f), false);
    path->GetOppositeLane().AddPoint(kit::Vector(2000.0f, 50.0f, 0.0f), false);
    path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 50.0f, 0.0f), false);

    const struct
    {
        const char* name;
        float x;
        float y;
        bool forward;
        bool asked;
    } cases[] = {
        {"set at the start it drives off", 0.0f, 0.0f, true, false},
        {"on the way it drives on", 1000.0f, 0.0f, true, false},
        {"at the far end it has arrived", 1950.0f, 0.0f, true, true},
        {"the way back starts at the far end", 2000.0f, 50.0f, false, false},
        {"the way back ends where the path began", 40.0f, 50.0f, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This mission is shared by the cases, so the count is cleared for each of them.
        mission->asked = 0;
        auto* object = Add(new Probe<EObject>());
        object->SetPosition(kit::Vector(c.x, c.y, 0.0f));
        object->mPathForward = c.forward;
        object->mCurrentPath = path.get();
        EXPECT_FALSE(object->Tick());
        // At x = 1950 the unit is 50 from the forward lane's end at 2000, and at x = 40 it is 40
        // from the opposite lane's end at 0; both count as arrived. The others are at least 1000
        // from their end.
        EXPECT_EQ(mission->asked, c.asked ? 1 : 0);
        // an open path is left at its end; before it the unit moves on
        EXPECT_EQ(object->mCurrentPath == path.get(), !c.asked);
        EXPECT_EQ(object->pushes.size(), c.asked ? 0u : 1u);
        object->mCurrentPath = nullptr;
        mScene->RemoveActor(object);
    }

    // the mission's restart puts the unit back at the start, from where it
    // drives the path again instead of arriving on every tick
    mission->answer = 2;
    mission->asked = 0;
    auto* object = Add(new Probe<EObject>());
    // Ten units before the end, so the first tick asks the mission, whose answer 2 moves the unit
    // to x = 0 and pushes a move.
    object->SetPosition(kit::Vector(1990.0f, 0.0f, 0.0f));
    object->mCurrentPath = path.get();
    object->Tick();
    EXPECT_FLOAT_EQ(object->GetPosition().x, 0.0f);
    // From x = 0 the end is 2000 away, so this tick pushes another move without asking; the count
    // stays at 1.
    object->Tick();
    EXPECT_EQ(mission->asked, 1);
    EXPECT_EQ(object->pushes, std::vector<std::string>({"move 0 path fwd", "move 0 path fwd"}));
    object->mCurrentPath = nullptr;
    mScene->RemoveActor(object);
}

TEST_F(GenericObjectTickTest, PathFollowingPushesTheRightMovesAndWaitsWhileBusy)
{
    std::unique_ptr<EPath> path =
        MakePath(0, kit::Vector(1000.0f, 0.0f, 0.0f), kit::Vector(-1000.0f, 0.0f, 0.0f));

    // away from the end: a move along the path; height does not count
    auto* object = Add(new Probe<EObject>());
    object->SetPosition(kit::Vector(0.0f, 0.0f, 5000.0f));
    object->mCurrentPath = path.get();
    // The direction only shows up as "back" in the push. The opposite lane's point at x = -1000 is
    // as far away as the forward one, so neither direction has arrived.
    object->mPathForward = false;
    EXPECT_FALSE(object->Tick());
    EXPECT_EQ(object->pushes, std::vector<std::string>({"move 0 path back"}));

    // a flying unit flies
    auto* helicopter = Add(new Probe<EVehicle>());
    helicopter->SetFunctionType(22);
    helicopter->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    helicopter->mCurrentPath = path.get();
    helicopter->Tick();
    EXPECT_EQ(helicopter->pushes, std::vector<std::string>({"fly 0 path fwd"}));

    // a sitting person stands up first
    auto* person = Add(new Probe<EPerson>());
    person->animation = "Sit";
    person->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    person->mCurrentPath = path.get();
    person->Tick();
    // The order matters: the moves would otherwise start while the person still sits. Both pushes
    // come from the same tick.
    EXPECT_EQ(person->pushes, std::vector<std::string>({"anim 0 standup2", "move 0 path fwd"}));

    // a person in a vehicle, a hidden or physics-driven object: nothing
    auto* seated = Add(new Probe<EPerson>());
    seated->SetVehicle(helicopter);
    seated->mCurrentPath = path.get();
    seated->Tick();
    EXPECT_TRUE(seated->pushes.empty());
    // The person is taken out of the vehicle again before the scene is cleared, so the link does
    // not outlive the check.
    seated->SetVehicle(nullptr);

    // busy: only the speed ramps
    auto* busy = Add(new Probe<EObject>());
    busy->mCurrentPath = path.get();
    busy->GetActionList().Insert(0, new StepAction());
    busy->SetSpeed(10.0f, 2.0f);
    // Set after SetSpeed, which with a step of 2 leaves the current speed alone. One tick then
    // gives 5 + 2 = 7, still short of the target of 10.
    busy->mPathSpeed = 5.0f;
    busy->Tick();
    EXPECT_TRUE(busy->pushes.empty());
    EXPECT_FLOAT_EQ(busy->mPathSpeed, 7.0f);

    // The path is local to this test and is freed before TearDown clears the scene, so no object
    // may still point at it.
    for (EGenericObject* each : std::vector<EGenericObject*>{object, helicopter, person, seated, busy})
        each->mCurrentPath = nullptr;
}

TEST_F(GenericObjectTickTest, SpeedRampReachesTheTargetExactlyAndStops)
{
    EObject object;
    // A step of 0 means no ramp: the speed takes the target at once.
    object.SetSpeed(12.0f, 0.0f);
    EXPECT_FLOAT_EQ(object.mPathSpeed, 12.0f);
    EXPECT_FLOAT_EQ(object.mPathSpeedStep, 0.0f);

    // With a step the call only sets the target and the rate; the speed moves when the ramp is
    // run.
    object.SetSpeed(20.0f, 3.0f);
    EXPECT_FLOAT_EQ(object.mPathSpeed, 12.0f);
    // The third step would give 18 + 3 = 21 and is cut to the target of 20. The fourth finds the
    // target reached and changes nothing.
    const float expected[] = {15.0f, 18.0f, 20.0f, 20.0f};
    for (float value : expected)
    {
        object.RampPathSpeed();
        EXPECT_FLOAT_EQ(object.mPathSpeed, value);
    }
    EXPECT_FLOAT_EQ(object.mPathSpeedStep, 0.0f);

    // A negative step ramps downward. From 20 it goes to 16, and the next step to 12 would pass
    // 14.5, so it stops there and the step is cleared.
    object.SetSpeed(14.5f, -4.0f);
    object.RampPathSpeed();
    EXPECT_FLOAT_EQ(object.mPathSpeed, 16.0f);
    object.RampPathSpeed();
    EXPECT_FLOAT_EQ(object.mPathSpeed, 14.5f);
    EXPECT_FLOAT_EQ(object.mPathSpeedStep, 0.0f);
}

TEST_F(GenericObjectTickTest, OrdersFollowTheHeadOnTheHostAndTheCachedAnswerOnAClient)
{
    auto* object = Add(new Probe<EObject>());
    EXPECT_TRUE(object->CanTakeOrders());
    auto* head = new StepAction(kActionRunning, false);
    object->GetActionList().Insert(0, head);
    // No tick has run in between, so the answer is taken from the head action itself and not from
    // the stored flag.
    EXPECT_FALSE(object->CanTakeOrders());
    head->SetInterruptible(true);
    EXPECT_TRUE(object->CanTakeOrders());

    // From here on the object answers as a client: the head is interruptible, yet the stored false
    // decides.
    QOR::Game* game = StartGame(6);
    object->mCanTakeOrders = false;
    EXPECT_FALSE(object->CanTakeOrders());
    // the client update leaves the cached answer alone
    EXPECT_FALSE(object->Tick());
    EXPECT_FALSE(object->mCanTakeOrders);
    // A client's tick does not run the action list, so the head has had no update until the game
    // type is switched back.
    EXPECT_EQ(head->updates, 0);
    // Changing the type of the running game makes the next tick a host tick, which updates the
    // head once and refreshes the stored flag from it.
    game->SetGameType(0);
    object->Tick();
    EXPECT_TRUE(object->mCanTakeOrders);
    EXPECT_EQ(head->updates, 1);
}

TEST_F(GenericObjectTickTest, ClientClosesSmallGapsAtItsSpeedAndJumpsOverLargeOnes)
{
    StartGame(6);
    struct Case
    {
        const char* name;
        float speed;
        float gap;
        float expectedX;
    };
    // one tick is 1/20 s: a speed of 10 covers 10 x 50 / 20 = 25 units
    const Case cases[] = {
        {"closes part of the gap", 10.0f, 100.0f, 25.0f},
        {"a step that reaches the gap jumps", 10.0f, 25.0f, 25.0f},
        {"beyond 500 jumps", 10.0f, 501.0f, 501.0f},
        {"500 still closes", 20.0f, 500.0f, 50.0f},
        {"standing still jumps", 0.0f, 80.0f, 80.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* object = Add(new Probe<EObject>());
        // the scene keeps the last received state in the object's copy
        auto* copy = static_cast<EGenericObject*>(object->GetNetCopy());
        // The target position is written into this copy, so without it the case could not be set
        // up; the assertion ends the test before the pointer is used.
        ASSERT_NE(copy, nullptr);
        object->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        copy->SetPosition(kit::Vector(c.gap, 0.0f, 0.0f));
        // The step comes from this speed: 20 gives 20 x 50 / 20 = 50 units per tick. At 0 the step
        // would be 0 and the gap would stay open for good, hence the jump.
        object->mReplicatedSpeed = c.speed;
        EXPECT_FALSE(object->Tick());
        EXPECT_FLOAT_EQ(object->GetPosition().x, c.expectedX);
        EXPECT_FLOAT_EQ(object->GetPosition().y, 0.0f);
        mScene->RemoveActor(object);
    }
}

TEST_F(GenericObjectTickTest, ClientRouteCatchUpIsClampedAndDrivesTheObjectAlongTheRoute)
{
    StartGame(6);
    auto* object = Add(new Probe<EVehicle>());
    object->SetPosition(kit::Vector(0.0f, 0.0f, 10.0f));
    object->mKinematic = true;
    ERouterPath* route = object->GetRouterPath();
    route->SetType(ERouterPath::kTypePolyline);
    route->AppendPoint(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, 0);
    route->AppendPoint(kit::Vector(10000.0f, 0.0f, 0.0f), 0.0f, 1);
    object->mReplicatedSpeed = 10.0f;
    object->mRouteDistance = 0.0f;
    // far behind the server: the distance is clamped to 1000 behind
    object->mRouteDistanceServer = 4000.0f;
    // Two updates are already counted, so the single call below is the third one, which does the
    // moving and sets the count back to 0.
    object->mRouteUpdateCount = 2;

    object->UpdateClientState();
    // three frames' worth: dt = 0.15; c = 1000 x 0.002 x 0.15 + 1 = 1.3,
    // then 1.3 + (1 - 1.3) x 0.5 x 0.15 = 1.2775
    EXPECT_NEAR(object->mRouteCatchUp, 1.2775f, 1e-4f);
    // This comes to about 95.8 units. Both distances advance by it, so the gap of 1000 left by the
    // clamp is still 1000 after the update.
    const float step = 10.0f * 50.0f * 1.2775f * 0.15f;
    EXPECT_NEAR(object->mRouteDistance, 3000.0f + step, 0.01f);
    EXPECT_NEAR(object->mRouteDistanceServer, 4000.0f + step, 0.01f);
    EXPECT_NEAR(object->GetPosition().x, 3000.0f + step, 0.01f);
    // the route's height is within 2000: the object keeps its own
    EXPECT_FLOAT_EQ(object->GetPosition().z, 10.0f);
    EXPECT_EQ(object->mRouteUpdateCount, 0);
}

TEST_F(GenericObjectTickTest, ContaminationInFreeplayIncidentCutsEnergyAndMakesTheVictimWait)
{
    QOR::Game* game = StartGame(0);
    auto* freeplay = new EFreeplay();
    // The second number, 4242, is what the victim later carries as its culprit id, because the
    // source is a plain object with no culprit of its own.
    freeplay->SetCurrentIncident({1, 4242});
    game->SetFreeplay(true);

    auto* source = Add(new Probe<EObject>());
    source->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    source->mContaminationSource = true;
    source->mContaminationKind = 1;
    source->mContaminationRadius = 200.0f;
    source->mIncidentRole = 27;

    auto addPerson = [&](float x, float z)
    {
        auto* person = Add(new ExposedPerson());
        person->SetPosition(kit::Vector(x, 0.0f, z));
        // The two corners give a box reaching 10 units to each side of the position. The person is
        // then registered with the route finder as well as with the scene.
        person->ExtendBoundingBox(kit::Vector(x - 10.0f, -10.0f, z - 10.0f));
        person->ExtendBoundingBox(kit::Vector(x + 10.0f, 10.0f, z + 10.0f));
        ERouteFinder::GetInstance()->AddObject(person);
        return person;
    };
    ExposedPerson* victim = addPerson(100.0f, 0.0f);
    ExposedPerson* squad = addPerson(-100.0f, 0.0f);
    // The role does not protect from contamination; it only spares the person the order to wait.
    squad->SetRole(kPersonRoleSquad);
    // inside the square but more than 200 away in 3-D
    ExposedPerson* above = addPerson(100.0f, 190.0f);
    ExposedPerson* elsewhere = addPerson(50.0f, 0.0f);
    // At 50 units this person is closest to the source, so only the differing house id keeps the
    // contamination away.
    elsewhere->mHouseId = 77;

    source->Tick();
    EXPECT_TRUE(victim->IsContaminated());
    EXPECT_EQ(victim->lastCause, -1);
    EXPECT_FLOAT_EQ(victim->mEnergy, victim->mMaxEnergy * 0.75f);
    EXPECT_EQ(victim->mCulpritId, 4242);
    EXPECT_EQ(victim->pushes, std::vector<std::string>({"wait 4 600"}));
    EXPECT_TRUE(squad->IsContaminated());
    EXPECT_TRUE(squad->pushes.empty());
    EXPECT_FALSE(above->IsContaminated());
    EXPECT_FALSE(elsewhere->IsContaminated());

    // a contaminated person passes its culprit on instead
    auto* carrierPerson = Add(new ExposedPerson());
    // Placed 900 units from the nearest person of the first group, so with a radius of 200 only
    // the person added at x = 1050 can be reached.
    carrierPerson->SetPosition(kit::Vector(1000.0f, 0.0f, 0.0f));
    carrierPerson->mContaminationSource = true;
    carrierPerson->mContaminationRadius = 200.0f;
    carrierPerson->mCulpritId = 55;
    carrierPerson->mIncidentRole = 27;
    ExposedPerson* next = addPerson(1050.0f, 0.0f);
    // Called directly and not through Tick, so the results below come from the spreading step
    // alone.
    carrierPerson->SpreadContamination();
    EXPECT_EQ(next->mCulpritId, 55);
    EXPECT_EQ(next->lastCause, 55);
    // The energy cut and the wait belong to the incident's own source. Someone infected by a
    // person keeps full energy and gets no push, only the passed-on culprit.
    EXPECT_FLOAT_EQ(next->mEnergy, next->mMaxEnergy);
    EXPECT_TRUE(next->pushes.empty());
}

} // namespace

namespace
{

TEST_F(GenericObjectTickTest, SelectionMarkerColourFollowsTheStateAndHidesInCutscenes)
{
    QOR::Game* game = StartGame(0);
    auto* mission = new PathMission();
    game->SetMission(mission);
    auto* object = Add(new Probe<EObject>());
    object->CreateSelectionMarker();
    object->mSelectionMarker = kit::MeshBufferObject::Create(object->mSelectionMarkerMesh);
    object->mSelectionMarker2 = kit::MeshBufferObject::Create(object->mSelectionMarkerMesh);
    // Hidden beforehand, so the visible mask checked after the first update must have been set by
    // that update.
    object->mSelectionMarker->SetVisibleBitmask(0);
    object->SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
    object->mCommandable = true;
    // Differs from the modes 0, 1 and 2 expected below, so the first update has to see a change
    // and write the colour.
    object->mMarkerColourMode = -1;

    // commandable but not selected: the other colour
    object->UpdateSelectionMarker();
    EXPECT_EQ(object->mMarkerColourMode, 2);
    EXPECT_FLOAT_EQ(object->mMarkerColour[0], 1.0f);
    EXPECT_NE(object->mSelectionMarker->GetVisibleBitmask(), 0u);
    // The second marker floats 15 units above the object: 30 + 15 = 45.
    EXPECT_TRUE(object->mSelectionMarker2->GetPosition().IsNear(kit::Vector(10.0f, 20.0f, 45.0f), 1e-4f));

    object->mSelectionMask = 1;
    object->UpdateSelectionMarker();
    EXPECT_EQ(object->mMarkerColourMode, 0);
    EXPECT_FLOAT_EQ(object->mMarkerColour[0], 0.5f);
    // A selected object with an action in its list gets a different mode from an idle selected
    // one, so the marker also shows that it is busy.
    object->GetActionList().Insert(0, new StepAction());
    object->UpdateSelectionMarker();
    EXPECT_EQ(object->mMarkerColourMode, 1);

    // The object is still selected and busy here, so it is the cutscene that hides both markers,
    // overriding its state.
    mission->GetCutsceneController().BeginCutscene();
    object->UpdateSelectionMarker();
    EXPECT_EQ(object->mSelectionMarker->GetVisibleBitmask(), 0u);
    EXPECT_EQ(object->mSelectionMarker2->GetVisibleBitmask(), 0u);
    // The cutscene has to end first; otherwise the last check would pass because of it and not
    // because the object is neither selected nor commandable.
    mission->GetCutsceneController().EndCutscene();

    // neither selected nor commandable: hidden
    object->mSelectionMask = 0;
    object->mCommandable = false;
    object->UpdateSelectionMarker();
    EXPECT_EQ(object->mSelectionMarker->GetVisibleBitmask(), 0u);
}

TEST_F(GenericObjectTickTest, LinkedPersonFollowsWithPlacementOnTheHostAndWithoutOnAClient)
{
    QOR::Game* game = StartGame(0);
    auto* leader = Add(new Probe<EVehicle>());
    auto* person = Add(new Probe<EPerson>());
    // an entity with a box, so that a placement is applied at once
    auto model = std::make_shared<kit::Model>();
    model->SetCollisionBoundingBox(
        kit::BoundingBox(kit::Vector(-10.0f, -10.0f, 0.0f), kit::Vector(10.0f, 10.0f, 40.0f)));
    kit::Entity* entity = kit::GetGame().CreateEntity("VxPhysXEntity", kit::Vector(), nullptr, "");
    ASSERT_NE(entity, nullptr);
    entity->SetModel(model);
    person->SetEntity(entity);
    person->SetPosition(kit::Vector());
    // The link is an id that is looked up again on each update, not a pointer, which is why the
    // stale id at the end of the test can simply be skipped.
    leader->mLinkedPersonId = person->GetId();
    leader->mPlacement = 0;
    leader->mHeightOffset = 77.0f;
    person->mPlacement = 1;
    const kit::Matrix3 quarter = kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), kit::kPi / 2.0f);

    // The quarter turn takes (35, 0, 0) to (0, 35, 0), and adding the leader's position gives
    // (100, 35, 5). The height of 5 is then replaced by the leader's offset of 77.
    leader->UpdateLinkedPerson(kit::Vector(100.0f, 0.0f, 5.0f), quarter);
    // the anchor (35, 0, 0) turned by a quarter, placed free at the leader's
    // height offset
    EXPECT_TRUE(person->GetPosition().IsNear(kit::Vector(100.0f, 35.0f, 77.0f), 1e-3f));
    EXPECT_EQ(person->mPlacement, 0);
    EXPECT_FLOAT_EQ(person->mHeightOffset, 77.0f);
    EXPECT_FALSE(person->mPlacementDirty);

    game->SetGameType(6);
    person->mPlacementDirty = false;
    person->mPlacement = 1;
    // Without a turn the anchor stays at (35, 0, 0). On a client only the position is taken over;
    // the placement mode keeps the 1 set just before.
    leader->UpdateLinkedPerson(kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    EXPECT_TRUE(person->GetPosition().IsNear(kit::Vector(35.0f, 0.0f, 0.0f), 1e-3f));
    EXPECT_EQ(person->mPlacement, 1);
    EXPECT_FALSE(person->mPlacementDirty);

    // a link that no longer resolves is skipped
    leader->mLinkedPersonId = 99999;
    leader->UpdateLinkedPerson(kit::Vector(500.0f, 0.0f, 0.0f), kit::Matrix3());
    // Had the link still been followed, the person would now stand at x = 535.
    EXPECT_TRUE(person->GetPosition().IsNear(kit::Vector(35.0f, 0.0f, 0.0f), 1e-3f));
}

TEST_F(GenericObjectTickTest, PulledObjectTrailsBehindAtItsOffsetLength)
{
    StartGame(0);
    auto* puller = Add(new Probe<EVehicle>());
    auto* pulled = Add(new Probe<EObject>());
    pulled->mPlacement = 1;
    pulled->mHeightOffset = 12.0f;
    puller->mPulledObjectId = pulled->GetId();
    // The length is the root of 60² + 80², which is 100. Only that length sets the trailing
    // distance, not the direction of the offset: 1000 - 100 = 900 in x and 0 in y.
    puller->mPullOffset = kit::Vector(-60.0f, 80.0f, 0.0f);
    const kit::Matrix3 quarter = kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), kit::kPi / 2.0f);
    puller->mPullRotation = quarter;

    // the ground under the grid's empty world is far below: the height
    // follows the puller's own
    puller->UpdatePulledObject(kit::Vector(1000.0f, 0.0f, 300.0f), kit::Matrix3());
    EXPECT_NEAR(pulled->GetPosition().x, 900.0f, 1e-3f);
    EXPECT_NEAR(pulled->GetPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(pulled->GetPosition().z, 400.0f, 1e-3f);
    // The puller itself is not turned, so the pulled object's rotation is the pull rotation alone.
    EXPECT_TRUE(pulled->GetRotation().IsNear(quarter, 1e-5f));
    // not in mode 0: the height offset becomes 0
    EXPECT_FLOAT_EQ(pulled->mHeightOffset, 0.0f);
}

TEST_F(GenericObjectTickTest, ClientRouteOutOfViewFollowsEveryThirdFrame)
{
    StartGame(6);
    auto* object = Add(new Probe<EObject>());
    // far beyond the view's far plane
    object->SetPosition(kit::Vector(0.0f, 0.0f, -200000.0f));
    // The rest of the test depends on the object being out of view, as one in view would not skip
    // frames in this way.
    ASSERT_FALSE(object->IsInView(true));
    object->mKinematic = true;
    ERouterPath* route = object->GetRouterPath();
    route->SetType(ERouterPath::kTypePolyline);
    route->AppendPoint(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, 0);
    route->AppendPoint(kit::Vector(10000.0f, 0.0f, 0.0f), 0.0f, 1);
    object->mReplicatedSpeed = 4.0f;
    // Set through the method, after which the object runs at the plain speed with no catch-up; the
    // distance expected below would otherwise be larger.
    object->SetRouteDistance(100.0f);

    object->UpdateClientState();
    // The first two calls only count. The distance stays at 100 until the third call makes up for
    // all three frames, giving 100 + 30 = 130.
    object->UpdateClientState();
    EXPECT_EQ(object->mRouteUpdateCount, 2);
    EXPECT_FLOAT_EQ(object->mRouteDistance, 100.0f);
    object->UpdateClientState();
    EXPECT_EQ(object->mRouteUpdateCount, 0);
    // three frames at once, at the even pace: 4 x 50 x 0.15
    EXPECT_NEAR(object->mRouteDistance, 130.0f, 1e-3f);
    EXPECT_NEAR(object->GetPosition().x, 130.0f, 1e-3f);
    // the route's height is more than 2000 away: the object takes it
    EXPECT_NEAR(object->GetPosition().z, 0.0f, 1e-3f);
}

} // namespace

namespace
{

TEST_F(GenericObjectTickTest, ObjectPassRemovesAnObjectWhoseHeadIsDoneForGoodAndSkipsIdleOnes)
{
    QOR::Game* game = StartGame(0);
    game->SetMission(new PathMission());
    auto named = [&](const char16_t* name)
    {
        auto* object = new Probe<EObject>();
        object->SetName(BLWString(name));
        Add(object);
        // The same marker as in the first test: the pass has ticked an object if the value has
        // dropped to 4.
        object->mHeatBarTime = 5;
        return object;
    };
    auto* leaving = named(u"leaving");
    leaving->GetActionList().Insert(0, new StepAction(kActionDoneRemoveOwner));
    // The id is read before the pass, because the object may no longer exist afterwards and must
    // then be looked up by id and not through the pointer.
    const int32_t leavingId = leaving->GetId();
    auto* idle = named(u"idle");
    auto* placing = named(u"placing");
    // This object has no action either, so the pending placement is the only thing that sets it
    // apart from the idle one.
    placing->mPlacementDirty = true;

    game->UpdateObjects();
    EXPECT_EQ(mScene->GetGenericObject(leavingId), nullptr);
    // an idle plain object is not ticked; one that needs placement is
    EXPECT_EQ(idle->mHeatBarTime, 5);
    EXPECT_EQ(placing->mHeatBarTime, 4);

    // on a client every plain object is ticked (through the client update)
    game->SetGameType(6);
    // Gives the client update something to show. The bar can only exist afterwards if the pass
    // ticked this object, which it left out as host.
    idle->mProgress = 0.5f;
    game->UpdateObjects();
    EXPECT_NE(idle->mProgressBar, nullptr);
}

} // namespace
