// Turning units on the spot and rotating objects by script: the turn's
// timing, easing, collisions and end, the vehicle's terrain tilt around it,
// the rotation's shares, the pushes and the saved states.

#include "../SceneTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionRotateTarget.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A person that counts its idle animations.
class TurnPerson : public EPerson
{
public:
    // The base is not called, so the count is the only effect and no animation has to be
    // available.
    void PlayIdleAnimation() override { ++idles; }
    int idles = 0;
};

// The actions whose presence behind a turn decides what its end does; only
// their class names matter.
class FollowingMove final : public EAction
{
    // The name given here, not that of the C++ class, is what the turn finds in the list. The
    // update never ends, so the action stays in the list until the test clears it.
    VX_ACTION_CLASS("EActionMove")
    int32_t Update() override { return kActionRunning; }
};
class FollowingEnterHouse final : public EAction
{
    VX_ACTION_CLASS("EActionEnterHouse")
    int32_t Update() override { return kActionRunning; }
};
class FollowingNop final : public EAction
{
    VX_ACTION_CLASS("EActionNOP")
    int32_t Update() override { return kActionRunning; }
};

// The heading of a rotation in degrees, [0, 360).
float Heading(const kit::Matrix3& rotation)
{
    // The conversion gives the heading as the first of the three angles, in the same order in
    // which HeadingMatrix passes it back.
    return kit::MatrixToEuler(rotation).x;
}

kit::Matrix3 HeadingMatrix(float degrees)
{
    return kit::EulerToMatrix(degrees, 0.0f, 0.0f);
}

class TurnToTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The game has to exist before the tick rate is set, because SetTickRate ticks its clock.
        // Four ticks per second make a tick of 0.25 s, which the tests below rely on unless they
        // set another rate.
        mGame = StartGame(0);
        SetTickRate(4);
    }
    void TearDown() override
    {
        mScene->Clear();
        // The tick rate is a global variable that outlives the fixture, so it is put back for the
        // tests that run after this one.
        k7_tickspersecond.SetInt(20);
        SceneTest::TearDown();
    }
    // The tick length is 1 / ticks per second from the next tick on.
    void SetTickRate(int32_t ticksPerSecond)
    {
        k7_tickspersecond.SetInt(ticksPerSecond);
        // This one tick makes the new length valid. The tests do not tick the clock themselves, so
        // an update of an action counts the same tick length until the rate is set again.
        mGame->GetClock().Tick();
    }
    template <typename T>
    T* Add(T* actor, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        // The pose is set after the actor has joined the scene, so whatever adding does to its
        // position or rotation is overwritten.
        actor->SetTransformRaw(at, kit::Matrix3());
        return actor;
    }
    EVehicle* AddVehicle(int32_t functionType)
    {
        auto* vehicle = Add(new EVehicle());
        // Type 0 is what a new vehicle has already, so it is left alone.
        if (functionType != 0)
            vehicle->SetFunctionType(functionType);
        return vehicle;
    }
    // The collision test answers by the flags it is asked with; the free
    // position search answers as set, moving the position by the offset.
    void InstallRouter(bool collidesPlain, bool collidesSofter, bool freePosition,
                       const kit::Vector& offset = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        // The finder is shared, so calling this again in the middle of a test replaces the answers
        // for a turn that is already running.
        ERouteFinder* finder = ERouteFinder::GetInstance();
        finder->SetCollisionTest(
            [this, collidesPlain, collidesSofter](EActor*, const kit::Vector&, const kit::Matrix3&,
                                                  int32_t flags, int32_t)
            {
                // The flags are noted in the order of the calls, which shows both how often a turn
                // asked and which test it asked first.
                mCollisionFlags.push_back(flags);
                return flags == 2 ? collidesSofter : collidesPlain;
            });
        finder->SetFreePositionSearch(
            [this, freePosition, offset](EActor*, kit::Vector& position, float radius, float margin,
                                         int32_t flags, const EActor* ignored)
            {
                // All arguments are kept as floats in one row, so that a single comparison covers
                // them. The last entry only says whether an actor was to be ignored.
                mFreeSearches.push_back(
                    {radius, margin, static_cast<float>(flags), ignored != nullptr ? 1.0f : 0.0f});
                // The position is changed only on success, so a caller that uses it after a
                // refusal gets its own value back.
                if (freePosition)
                    position = position + offset;
                return freePosition;
            });
    }
    // Updates until the action ends; the number of updates it took.
    int32_t RunToEnd(EAction& action, int32_t limit = 100)
    {
        // The update that ends the action is counted. If the limit is reached the answer is -1 and
        // mLastResult keeps its earlier value, so check the count first.
        for (int32_t n = 1; n <= limit; ++n)
        {
            const int32_t result = action.Update();
            if (result != kActionRunning)
            {
                mLastResult = result;
                return n;
            }
        }
        return -1;
    }
    // The action's saved state, as the save body holds it.
    std::string Save(EAction& action) { return SaveRecordOf(action); }
    bool Load(EAction& action, const std::string& bytes) { return ReadSaveRecord(action, bytes); }

    QOR::Game* mGame = nullptr;
    std::vector<int32_t> mCollisionFlags;
    std::vector<std::vector<float>> mFreeSearches;
    int32_t mLastResult = -1;
};

// ---- EActionTurnTo

TEST_F(TurnToTest, ASmoothTurnTakesTheHalfTurnTimeScaledByTheAngle)
{
    struct Case
    {
        const char* what;
        kit::Vector point;
        float halfTurnTime;
        float turnTime;
        float heading;
        // the turn time in whole ticks
        int ticks;
    };
    // The turn time is the half-turn time multiplied by the angle over 180. The third row turns 90
    // degrees the short way to 270, which at 2 s per half turn takes 1 s or 20 ticks. Its point
    // also lies 50 higher, which must not tilt the person.
    const Case cases[] = {
        {"a quarter turn", kit::Vector(0.0f, 100.0f, 0.0f), 1.0f, 0.5f, 90.0f, 10},
        {"a half turn", kit::Vector(-100.0f, 0.0f, 0.0f), 1.0f, 1.0f, 180.0f, 20},
        {"a quarter turn the other way, slowly", kit::Vector(0.0f, -100.0f, 50.0f), 2.0f, 1.0f, 270.0f, 20},
        {"an eighth of a turn", kit::Vector(100.0f, 100.0f, 0.0f), 1.0f, 0.25f, 45.0f, 5},
    };
    // ticks of 0.05 s: the turn ends in the tick whose summed tick times reach
    // the turn time (a float sum may reach it one tick late), at most one
    // tick's angle short of the heading
    SetTickRate(20);
    InstallRouter(false, false, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* person = Add(new TurnPerson());
        EActionTurnTo turn;
        ASSERT_TRUE(turn.InitToPoint(person, c.point.x, c.point.y, c.point.z, c.halfTurnTime));
        // A turn to a point has no target object, which is stored as the id -1.
        EXPECT_EQ(turn.GetTargetId(), -1);
        EXPECT_EQ(turn.Update(), kActionRunning);
        EXPECT_FALSE(turn.IsFirstUpdatePending());
        EXPECT_NEAR(turn.GetTurnTime(), c.turnTime, 1e-4f);
        EXPECT_TRUE(person->mKinematic);
        // The first update was made above to look at the state after it, so it is added to the
        // count.
        const int updates = RunToEnd(turn) + 1;
        EXPECT_GE(updates, c.ticks);
        EXPECT_LE(updates, c.ticks + 1);
        EXPECT_EQ(mLastResult, kActionDone);
        // One tick turns 180 * 0.05 = 9 degrees at a half-turn time of 1 s and 4.5 degrees at 2 s.
        // The difference is taken as an angle, so headings on both sides of 360 compare correctly.
        const float stepAngle = 180.0f * 0.05f / c.halfTurnTime;
        EXPECT_LE(std::fabs(AngleDifferenceDegrees(Heading(person->GetRotation()), c.heading)),
                  stepAngle + 0.01f);
        EXPECT_NEAR(person->GetRotation()(2, 2), 1.0f, 1e-5f) << "turned about the vertical only";
        // the moved flag of the last step is cleared at the end
        EXPECT_FALSE(person->mInterpolating);
        mScene->RemoveActor(person);
    }
}

// The angle left is 0, so the turn time scales down to 0 as well and the first update is also the
// last, although a half-turn time of 1 s was given.
TEST_F(TurnToTest, FacingThePointAlreadyTurnsAtOnce)
{
    auto* person = Add(new TurnPerson());
    person->SetRotation(HeadingMatrix(45.0f));
    EActionTurnTo turn;
    turn.InitToPoint(person, 100.0f, 100.0f, 0.0f, 1.0f);
    EXPECT_EQ(turn.Update(), kActionDone);
    EXPECT_NEAR(turn.GetTurnTime(), 0.0f, 1e-4f);
    EXPECT_NEAR(Heading(person->GetRotation()), 45.0f, 0.01f);
}

TEST_F(TurnToTest, APointCloserThanAHundredthEndsAtOnceAndStopClearsTheMark)
{
    auto* person = Add(new TurnPerson(), kit::Vector(10.0f, 20.0f, 30.0f));
    person->SetRotation(HeadingMatrix(33.0f));
    EActionTurnTo turn;
    // The point is 0.005 away in x. At such a distance the direction says nothing, so the heading
    // must stay at 33 and not swing to 0.
    turn.InitToPoint(person, 10.005f, 20.0f, 30.0f, 1.0f);
    EXPECT_EQ(turn.Update(), kActionDone);
    // The owner is marked even by a turn that ends at once. Only Stop takes the mark off and
    // starts the idle animation, and the test has to call it because no action list drives this
    // action.
    EXPECT_TRUE(person->mKinematic);
    EXPECT_NEAR(Heading(person->GetRotation()), 33.0f, 1e-3f);
    turn.Stop(false);
    EXPECT_FALSE(person->mKinematic);
    EXPECT_EQ(person->idles, 1);
}

TEST_F(TurnToTest, TheTargetObjectIsLookedUpAtTheFirstUpdateOnly)
{
    InstallRouter(false, false, true);
    auto* person = Add(new TurnPerson());
    auto* target = Add(new EObject(), kit::Vector(100.0f, 0.0f, 0.0f));
    EActionTurnTo turn;
    ASSERT_TRUE(turn.InitToObject(person, target, 1.0f));
    EXPECT_EQ(turn.GetTargetId(), target->GetId());
    EXPECT_FLOAT_EQ(turn.GetTargetPoint().x, 100.0f);
    // it moved before the turn started: its position then counts
    target->SetTransformRaw(kit::Vector(0.0f, 100.0f, 0.0f), kit::Matrix3());
    EXPECT_EQ(turn.Update(), kActionRunning);
    EXPECT_FLOAT_EQ(turn.GetTargetPoint().y, 100.0f);
    // The time proves which position was used. The new one is 90 degrees away and gives 0.5 s,
    // while the position at Init lay straight ahead and would have given 0.
    EXPECT_FLOAT_EQ(turn.GetTurnTime(), 0.5f);
    // gone later: the stored point is used
    mScene->RemoveActor(target);
    // An update sets the heading for the time elapsed so far and then adds the tick. The first one
    // stood at 0 degrees, the next gives 45 and the one after it 90, so two more are needed.
    EXPECT_EQ(RunToEnd(turn), 2);
    EXPECT_EQ(mLastResult, kActionDone);
    EXPECT_NEAR(Heading(person->GetRotation()), 90.0f, 0.01f);

    // gone before the first update: the turn fails
    auto* other = Add(new EObject(), kit::Vector(0.0f, 50.0f, 0.0f));
    EActionTurnTo late;
    late.InitToObject(person, other, 1.0f);
    mScene->RemoveActor(other);
    // Before the first update there is only the id to go by, and a missing object cannot be turned
    // to, even though Init had already stored its point.
    EXPECT_EQ(late.Update(), kActionFailed);
}

TEST_F(TurnToTest, AnInstantTurnOfAVehicleNeedsRoomOrIsUndone)
{
    struct Case
    {
        const char* what;
        bool vehicle;
        bool room;
        float heading;
        float x;
        size_t searches;
    };
    // A vehicle asks for a free position after turning and takes over the one it gets, here 7
    // further in x. If there is none, the rotation is put back, yet the action still ends as done.
    // A person turns without any search.
    const Case cases[] = {
        {"a vehicle with room moves to the free position", true, true, 90.0f, 7.0f, 1},
        {"a vehicle without room keeps its rotation", true, false, 0.0f, 0.0f, 1},
        {"a person turns without asking", false, false, 90.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptied for each row, since the count of searches is compared with the row's own.
        mFreeSearches.clear();
        InstallRouter(false, false, c.room, kit::Vector(7.0f, 0.0f, 0.0f));
        EGenericObject* owner =
            c.vehicle ? static_cast<EGenericObject*>(AddVehicle(0)) : Add(new TurnPerson());
        // Without a time the push leaves the turn time at 0, which makes the turn instant.
        auto* turn = owner->PushAction<EActionTurnTo>(0, 0.0f, 300.0f, 0.0f);
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->GetTurnTime(), 0.0f);
        EXPECT_EQ(turn->Update(), kActionDone);
        EXPECT_NEAR(AngleDifferenceDegrees(Heading(owner->GetRotation()), c.heading), 0.0f, 0.01f);
        EXPECT_FLOAT_EQ(owner->GetPosition().x, c.x);
        ASSERT_EQ(mFreeSearches.size(), c.searches);
        if (c.searches != 0)
        {
            // The search is asked with a radius of 10, a margin of 0.5, no flags and no actor to
            // ignore.
            EXPECT_EQ(mFreeSearches[0], (std::vector<float>{10.0f, 0.5f, 0.0f, 0.0f}));
        }
        if (c.vehicle)
        {
            // The tilt is on again whether the turn was kept or undone, so an instant turn does
            // not leave it suspended.
            EXPECT_TRUE(static_cast<EVehicle*>(owner)->HasTerrainTilt());
        }
        mScene->RemoveActor(owner);
    }
}

TEST_F(TurnToTest, HelicoptersEaseInAndOut)
{
    InstallRouter(false, false, true);
    // Ticks of 0.125 s cut the turn of 0.5 s into quarters, so five updates show both ends and the
    // three points between.
    SetTickRate(8);
    struct Case
    {
        int32_t functionType;
        float headings[5];
    };
    // a quarter turn in 0.5 s: t = 0, 0.25, 0.5, 0.75, 1
    const Case cases[] = {
        {0, {0.0f, 22.5f, 45.0f, 67.5f, 90.0f}},
        {22, {0.0f, 11.25f, 45.0f, 78.75f, 90.0f}},
        {102, {0.0f, 11.25f, 45.0f, 78.75f, 90.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.functionType);
        EVehicle* vehicle = AddVehicle(c.functionType);
        ASSERT_EQ(vehicle->GetFunctionType(), c.functionType);
        EActionTurnTo turn;
        turn.InitToPoint(vehicle, 0.0f, 100.0f, 0.0f, 1.0f);
        for (float heading : c.headings)
        {
            turn.Update();
            EXPECT_NEAR(Heading(vehicle->GetRotation()), heading, 0.01f);
        }
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(TurnToTest, ABlockedStepWaitsOrEndsTheTurnWhereItIs)
{
    // only the plain test collides: the turn waits without progress
    InstallRouter(true, false, true);
    EVehicle* vehicle = AddVehicle(0);
    EActionTurnTo turn;
    turn.InitToPoint(vehicle, 0.0f, 100.0f, 0.0f, 1.0f);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(turn.Update(), kActionRunning);
    // A tick spent waiting is not counted. If it were, the vehicle would jump ahead by the whole
    // wait as soon as the way was free.
    EXPECT_EQ(turn.GetElapsed(), 0.0f);
    EXPECT_NEAR(Heading(vehicle->GetRotation()), 0.0f, 1e-3f);
    // Each of the five updates asks with flags 0 first and, since that collides, once more with 2.
    // Only the second answer decides between waiting and giving up.
    EXPECT_EQ(mCollisionFlags, (std::vector<int32_t>{0, 2, 0, 2, 0, 2, 0, 2, 0, 2}));
    EXPECT_FALSE(vehicle->HasTerrainTilt()) << "suspended while it turns";

    // free again: it goes on from where it waited
    InstallRouter(false, false, true);
    EXPECT_EQ(turn.Update(), kActionRunning);
    // The first free update still sets the heading for time 0 and only then counts its tick. The
    // 45 degrees therefore appear one update later.
    EXPECT_FLOAT_EQ(turn.GetElapsed(), 0.25f);
    EXPECT_EQ(turn.Update(), kActionRunning);
    EXPECT_NEAR(Heading(vehicle->GetRotation()), 45.0f, 0.01f);

    // both tests collide: it ends at once, the tilt stays suspended and the
    // moved flag as the last step left it
    InstallRouter(true, true, true);
    // A turn that is blocked for good reports done, not failed, so the owner's next actions still
    // run. The heading it stopped at is not the one asked for.
    EXPECT_EQ(turn.Update(), kActionDone);
    EXPECT_NEAR(Heading(vehicle->GetRotation()), 45.0f, 0.01f);
    EXPECT_FALSE(vehicle->HasTerrainTilt());
    EXPECT_TRUE(vehicle->mInterpolating);
}

TEST_F(TurnToTest, AVehicleTurnSuspendsTheTerrainTiltUntilItsEnd)
{
    InstallRouter(false, false, true);
    EVehicle* vehicle = AddVehicle(0);
    kit::Entity entity;
    vehicle->SetEntity(&entity);
    vehicle->SetRotation(HeadingMatrix(10.0f));
    // The entity is given another rotation than the vehicle on purpose. Without the difference the
    // hand-over checked below could not be seen.
    entity.SetRotationMatrix(kit::Matrix3());
    // Any value other than 0 will do, as it only has to show that the end of the turn resets it.
    vehicle->mTiltValue = 3.0f;
    EActionTurnTo turn;
    turn.InitToPoint(vehicle, 0.0f, 100.0f, 0.0f, 1.0f);
    EXPECT_EQ(turn.Update(), kActionRunning);
    EXPECT_FALSE(vehicle->HasTerrainTilt());
    // the suspension handed the rotation it had to the entity
    EXPECT_TRUE(entity.GetRotationMatrix().IsNear(HeadingMatrix(10.0f), 1e-5f));
    // 80 degrees in 0.44 s: the second step passes the turn time
    EXPECT_EQ(RunToEnd(turn), 1);
    EXPECT_TRUE(vehicle->HasTerrainTilt());
    EXPECT_EQ(vehicle->mTiltValue, 0.0f);
    // The entity is a local variable while the vehicle stays in the scene until the tear-down, so
    // the link has to be cut before the entity goes.
    vehicle->SetEntity(nullptr);
}

TEST_F(TurnToTest, ResumingTheTerrainTiltDependsOnTheKindAndTheTerrain)
{
    struct Case
    {
        const char* what;
        int32_t functionType;
        int32_t terrainClass;
        bool tilts;
        float tiltValue;
    };
    // The two refusals differ in what they leave behind. Terrain classes 5 and 6 keep the tilt off
    // but still reset the value to 0. The function types 22, 12 and 303 are turned away before
    // that, so their value stays at 2.
    const Case cases[] = {
        {"a car", 0, 0, true, 0.0f},
        {"a fire engine", 8, 3, true, 0.0f},
        {"a boat on water", 0, 5, false, 0.0f},
        {"a ship", 0, 6, false, 0.0f},
        {"the rescue helicopter", 22, 0, false, 2.0f},
        {"the fire boat", 12, 0, false, 2.0f},
        {"the police drone", 303, 0, false, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* vehicle = AddVehicle(c.functionType);
        vehicle->SetTerrainClass(c.terrainClass);
        vehicle->mTiltValue = 2.0f;
        vehicle->SuspendTerrainTilt();
        EXPECT_FALSE(vehicle->HasTerrainTilt());
        // a second suspension changes nothing
        vehicle->SuspendTerrainTilt();
        vehicle->ResumeTerrainTilt();
        EXPECT_EQ(vehicle->HasTerrainTilt(), c.tilts);
        EXPECT_EQ(vehicle->mTiltValue, c.tiltValue);
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(TurnToTest, AMovementBehindTheTurnKeepsTheOwnerMarkedAtANormalEnd)
{
    struct Case
    {
        const char* what;
        // A function and not a ready action, so that an action is created only for the row that
        // uses it. The lambdas capture nothing and so convert to a plain function pointer.
        EAction* (*next)();
        bool aborted;
        bool keepsMark;
    };
    const Case cases[] = {
        {"a move follows", [] { return static_cast<EAction*>(new FollowingMove()); }, false, true},
        {"an entry into a house follows", [] { return static_cast<EAction*>(new FollowingEnterHouse()); },
         false, true},
        {"something else follows", [] { return static_cast<EAction*>(new FollowingNop()); }, false, false},
        {"nothing follows", [] { return static_cast<EAction*>(nullptr); }, false, false},
        {"aborted before a move", [] { return static_cast<EAction*>(new FollowingMove()); }, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* person = Add(new TurnPerson());
        // an instant turn ends in its first update, a smooth one runs on
        auto* turn = person->PushAction<EActionTurnTo>(0, 0.0f, 100.0f, 0.0f, c.aborted ? 1.0f : 0.0f);
        ASSERT_NE(turn, nullptr);
        if (EAction* next = c.next())
        {
            // Insert takes the action as it is, without the Init that a push would make, so the
            // owner is set here.
            next->Init(person);
            // The update below still runs the turn first, so index 0 lies behind the running
            // action and not in front of it.
            person->GetActionList().Insert(0, next);
        }
        EXPECT_EQ(person->GetActionList().Update(), c.aborted ? kActionRunning : kActionDone);
        if (c.aborted)
        {
            EXPECT_TRUE(person->mKinematic);
            // Clearing the list aborts the turn. An abort takes the mark off even with a move
            // behind it, since that move goes too and would not clear the mark later.
            person->ClearActions();
        }
        else
        {
            EXPECT_NEAR(Heading(person->GetRotation()), 90.0f, 0.01f);
        }
        EXPECT_EQ(person->mKinematic, c.keepsMark);
        // The idle animation and the mark exclude each other: a person about to walk on must not
        // fall into its idle pose between the two actions.
        EXPECT_EQ(person->idles, c.keepsMark ? 0 : 1);
        // The following actions never end by themselves, so the list is emptied by hand before the
        // person is removed. This comes after the checks, because clearing could change what they
        // look at.
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
    }
}

TEST_F(TurnToTest, PushFormsAndTheirRefusals)
{
    auto* person = Add(new TurnPerson());
    auto* target = Add(new EObject(), kit::Vector(0.0f, 40.0f, 0.0f));
    // towards an object: the object is required; the time defaults to 0
    EXPECT_EQ(person->PushAction<EActionTurnTo>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    // A refused push must not leave a half-prepared action in the list.
    EXPECT_EQ(person->GetActionCount(), 0);
    auto* toObject = person->PushAction<EActionTurnTo>(0, target);
    ASSERT_NE(toObject, nullptr);
    EXPECT_EQ(toObject->GetTargetId(), target->GetId());
    EXPECT_EQ(toObject->GetTurnTime(), 0.0f);
    auto* slowly = person->PushAction<EActionTurnTo>(0, target, 2.0f);
    ASSERT_NE(slowly, nullptr);
    EXPECT_EQ(slowly->GetTurnTime(), 2.0f);
    // towards a point, with or without the time
    auto* toPoint = person->PushAction<EActionTurnTo>(0, 1.0f, 2.0f, 3.0f, 0.5f);
    ASSERT_NE(toPoint, nullptr);
    EXPECT_EQ(toPoint->GetTurnTime(), 0.5f);
    EXPECT_FLOAT_EQ(toPoint->GetTargetPoint().z, 3.0f);
    EXPECT_EQ(toPoint->GetTargetId(), -1);

    // by class name, as the persons push it: the registered class, at once
    EAction* byName = ActionPush::PushByName(*person, 0, "EActionTurnTo",
                                             [target](EAction& action, EGenericObject* owner)
                                             { return action.InitWithObject(owner, target, 5, 6); });
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetTypeId(), 125);
    // The two numbers given to InitWithObject, 5 and 6, do not become the turn time, so a turn
    // pushed by name is instant.
    EXPECT_EQ(static_cast<EActionTurnTo*>(byName)->GetTurnTime(), 0.0f);
    EXPECT_EQ(ActionPush::PushByName(*person, 0, "EActionTurnTo",
                                     [](EAction& action, EGenericObject* owner)
                                     { return action.InitWithObject(owner, nullptr, 0, 0); }),
              nullptr);
    // Four pushes went through: two towards the object, one towards the point and one by name. The
    // two refused ones are not in the list.
    EXPECT_EQ(person->GetActionCount(), 4);

    EActionInfo info;
    toPoint->GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    // Slots 0 to 2 hold the point and slot 3 the target's id, which is -1 here because this turn
    // has no object.
    EXPECT_FLOAT_EQ(info.GetFloat(0), 1.0f);
    EXPECT_FLOAT_EQ(info.GetFloat(1), 2.0f);
    EXPECT_FLOAT_EQ(info.GetFloat(2), 3.0f);
    EXPECT_EQ(info.GetObjectId(3), -1);
    person->GetActionList().Clear();
}

TEST_F(TurnToTest, ALoadedTurnGoesOnWhereTheSavedOneStood)
{
    InstallRouter(false, false, true);
    auto* person = Add(new TurnPerson());
    auto* target = Add(new EObject(), kit::Vector(0.0f, 100.0f, 0.0f));
    EActionTurnTo turn;
    turn.InitToObject(person, target, 1.0f);
    // Two updates of 0.25 s bring the elapsed time to the full 0.5 s, but the heading set last is
    // that of 0.25 s, or 45 degrees. The turn needs one more update, which the loaded action
    // makes.
    turn.Update();
    turn.Update();
    const std::string bytes = Save(turn);

    EActionTurnTo loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), person);
    EXPECT_EQ(loaded.GetTargetId(), target->GetId());
    EXPECT_FALSE(loaded.IsFirstUpdatePending());
    EXPECT_FLOAT_EQ(loaded.GetTurnTime(), 0.5f);
    EXPECT_FLOAT_EQ(loaded.GetElapsed(), 0.5f);
    // Saving the loaded action again must give the same bytes, which also covers stored values
    // that have no getter here.
    EXPECT_EQ(Save(loaded), bytes);
    // the loaded one finishes the turn
    EXPECT_EQ(loaded.Update(), kActionDone);
    EXPECT_NEAR(Heading(person->GetRotation()), 90.0f, 0.01f);

    // a record cut anywhere is refused and changes nothing
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        EActionTurnTo cut;
        // The turn time of 4 and the pending first update both differ from the saved 0.5 and
        // false, so a value taken over before the read failed would show.
        cut.InitToPoint(person, 1.0f, 2.0f, 3.0f, 4.0f);
        EXPECT_FALSE(Load(cut, bytes.substr(0, length))) << length;
        EXPECT_FLOAT_EQ(cut.GetTurnTime(), 4.0f) << length;
        EXPECT_TRUE(cut.IsFirstUpdatePending()) << length;
    }
}

// ---- EActionRotateTarget

TEST_F(TurnToTest, RotateTargetAppliesItsSharesTickByTick)
{
    // duration 2.5 s in one-second ticks: shares 0.4, 0.4 and 0.2
    SetTickRate(1);
    auto* owner = Add(new EObject());
    auto* target = Add(new EObject(), kit::Vector(50.0f, 0.0f, 0.0f));
    // The heading is the second of the three angles. The shares are the tick over the duration: 1
    // / 2.5 = 0.4 twice and then the remaining 0.5 / 2.5 = 0.2, which gives 40, 80 and 100 degrees
    // and no overshoot.
    auto* rotate = owner->PushAction<EActionRotateTarget>(0, target, 0.0f, 100.0f, 0.0f, 2.5f);
    ASSERT_NE(rotate, nullptr);
    EXPECT_FLOAT_EQ(rotate->GetRemaining(), 2.5f);
    const float headings[] = {40.0f, 80.0f, 100.0f};
    for (float heading : headings)
    {
        EXPECT_EQ(rotate->Update(), kActionRunning);
        EXPECT_NEAR(Heading(target->GetRotation()), heading, 1e-3f);
    }
    // The third update applies the last share but still reports running and only sets the finished
    // mark. The fourth finds the mark and ends without turning the target again.
    EXPECT_FLOAT_EQ(rotate->GetRemaining(), EActionRotateTarget::kFinished);
    EXPECT_EQ(rotate->Update(), kActionDone);
    EXPECT_NEAR(Heading(target->GetRotation()), 100.0f, 1e-3f);
    // The owner only carries the action. It is the target that turns.
    EXPECT_EQ(Heading(owner->GetRotation()), 0.0f);

    EActionInfo info;
    rotate->GetInfo(&info);
    EXPECT_EQ(info.mOwner, owner);
    EXPECT_EQ(info.GetObjectId(0), target->GetId());
    owner->GetActionList().Clear();
}

TEST_F(TurnToTest, RotateTargetHandsTheAnglesToTheEulerConversionSecondFirstThird)
{
    SetTickRate(1);
    auto* owner = Add(new EObject());
    auto* target = Add(new EObject());
    target->SetRotation(HeadingMatrix(30.0f));
    EActionRotateTarget rotate;
    ASSERT_TRUE(rotate.SetUp(owner, target, 20.0f, 40.0f, 60.0f, 2.0f));
    EXPECT_EQ(rotate.Update(), kActionRunning);
    // One tick of a duration of 2 s is half of each angle: 10, 20 and 30. The conversion takes the
    // second one first, hence 20, 10, 30. The share is multiplied from the left onto the rotation
    // the target has, and starting at 30 degrees makes a wrong order of the factors visible.
    const kit::Matrix3 expected = kit::EulerToMatrix(20.0f, 10.0f, 30.0f) * HeadingMatrix(30.0f);
    EXPECT_TRUE(target->GetRotation().IsNear(expected, 1e-5f));
}

TEST_F(TurnToTest, RotateTargetRefusesAndFails)
{
    auto* owner = Add(new EObject());
    auto* target = Add(new EObject());
    struct Case
    {
        const char* what;
        EGenericObject* target;
        float duration;
    };
    // The share is a division by the duration, so a duration of 0 or less is refused at the push,
    // just like a missing target.
    const Case refused[] = {
        {"no target", nullptr, 1.0f},
        {"no duration", target, 0.0f},
        {"a negative duration", target, -1.0f},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(owner->PushAction<EActionRotateTarget>(0, c.target, 1.0f, 2.0f, 3.0f, c.duration), nullptr);
        EXPECT_EQ(owner->GetActionCount(), 0);
    }

    // a target that has gone fails it
    auto* rotate = owner->PushAction<EActionRotateTarget>(0, target, 1.0f, 2.0f, 3.0f, 1.0f);
    ASSERT_NE(rotate, nullptr);
    // The push was accepted while the target was there. The update looks it up again and fails
    // when it finds none.
    mScene->RemoveActor(target);
    EXPECT_EQ(rotate->Update(), kActionFailed);
    owner->GetActionList().Clear();

    // one the class factory made and nobody set up ends at once
    std::unique_ptr<NamedInstance> made(BLClassFactory::GetInstance()->CreateByName("EActionRotateTarget"));
    // The factory hands out the base type, and the pointer above owns the object, so this one is
    // only a view of it.
    auto* fresh = dynamic_cast<EActionRotateTarget*>(made.get());
    ASSERT_NE(fresh, nullptr);
    // A new action starts with the finished mark as its remaining time. Its first update therefore
    // ends as done and does not fail for want of a target.
    EXPECT_FLOAT_EQ(fresh->GetRemaining(), -0.1f);
    EXPECT_EQ(fresh->Update(), kActionDone);
}

TEST_F(TurnToTest, RotateTargetRecordRoundTripsAndRefusesCutRecords)
{
    SetTickRate(1);
    auto* owner = Add(new EObject());
    auto* target = Add(new EObject());
    EActionRotateTarget rotate;
    rotate.SetUp(owner, target, 10.0f, 20.0f, 30.0f, 2.5f);
    rotate.Update();
    const std::string bytes = Save(rotate);

    EActionRotateTarget loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), owner);
    EXPECT_EQ(loaded.GetTargetId(), target->GetId());
    EXPECT_FLOAT_EQ(loaded.GetDuration(), 2.5f);
    // One tick of 1 s has been used up of the 2.5 s, so a loaded action has the shares for 1.5 s
    // still to apply.
    EXPECT_FLOAT_EQ(loaded.GetRemaining(), 1.5f);
    EXPECT_EQ(Save(loaded), bytes);

    for (size_t length = 0; length < bytes.size(); ++length)
    {
        EActionRotateTarget cut;
        EXPECT_FALSE(Load(cut, bytes.substr(0, length))) << length;
        // The fresh action keeps the finished mark after a refused read, so updating it would end
        // at once and not turn anything by a half-read record.
        EXPECT_FLOAT_EQ(cut.GetRemaining(), EActionRotateTarget::kFinished) << length;
    }
}

} // namespace
