// The scripted moves: the glide to a point (its steps by time and by
// distance, the rotation blend, the height offset, the hand-over of the
// speed) and the hand-over to a map path, with their saved states.

#include "../SceneTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUsePath.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Quaternion;
using kit::Vector;

// Compares each component on its own, so a failure names the axis. The epsilon bounds the error
// per axis, not the distance between the points.
void ExpectNear(const Vector& got, const Vector& want, float epsilon = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, epsilon);
    EXPECT_NEAR(got.y, want.y, epsilon);
    EXPECT_NEAR(got.z, want.z, epsilon);
}

void ExpectNear(const Matrix3& got, const Matrix3& want, float epsilon = 1e-4f)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], epsilon) << "element " << i;
}

// The yaw of a rotation in degrees, in (-180, 180].
float Yaw(const Matrix3& rotation)
{
    // Column 0 is the direction the rotation faces, and its z is ignored. A facing of (0, 1, 0)
    // gives atan2(1, 0), which is 90 degrees.
    const Vector facing = rotation.Column(0);
    return std::atan2(facing.y, facing.x) * kit::kRadToDeg;
}

// An object that records what it is told about map paths.
class PathFollower : public EObject
{
public:
    // The call is recorded before the base class acts on it, so the list holds the arguments as
    // they came in while the object still behaves as an ordinary one.
    void AssignPath(EActor* path, uint8_t forward, float speed, uint8_t abortActions) override
    {
        calls.push_back({path, forward, speed, abortActions});
        EObject::AssignPath(path, forward, speed, abortActions);
    }
    struct Call
    {
        // Kept only for comparison. The record does not own the path, which may leave the scene
        // afterwards.
        EActor* path;
        uint8_t forward;
        float speed;
        uint8_t abortActions;
    };
    std::vector<Call> calls;
};

// Most tests keep the action on the stack and call Update by hand, so each call is one tick. The
// owner is a registered actor of the scene, and its position and speed are what the tests read
// back.
class ScriptedMoveTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
    }
    void TearDown() override
    {
        // The tick rate is a global setting that outlives the game, so each test puts back 20.
        k7_tickspersecond.SetInt(20);
        SceneTest::TearDown();
    }
    // The tick length is 1 / ticks per second from the next tick on.
    void SetTickRate(int32_t ticksPerSecond)
    {
        k7_tickspersecond.SetInt(ticksPerSecond);
        // Setting the rate alone changes nothing yet. One clock tick brings in the new length, so
        // that the next Update of an action already uses it.
        mGame->GetClock().Tick();
    }
    // A registered object at the position, facing along x, with the speed
    // value and the placement mode.
    EObject* Mover(const Vector& at, float speed, int32_t placement = EGenericObject::kPlacementFree)
    {
        auto* object = new EObject();
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->mPlacement = placement;
        // The default matrix is the identity, whose first column is the x axis, so the object
        // starts with a yaw of 0.
        object->SetTransformRaw(at, Matrix3());
        object->SetMoveSpeed(speed);
        return object;
    }
    // The action's saved state, as the save body holds it.
    std::string Save(EAction& action) { return SaveRecordOf(action); }
    bool Load(EAction& action, const std::string& bytes) { return ReadSaveRecord(action, bytes); }

    QOR::Game* mGame = nullptr;
};

// ---- The glide to a point ----

TEST_F(ScriptedMoveTest, ByTimeTheTickReachingTheDurationIsFollowedByOneMoreAtTheEnd)
{
    // 2.0 s in ticks of 0.5 s: t = 0.25, 0.5, 0.75, 1.0, then once more at
    // t = 1; the step is the blended speed value itself (no tick factor)
    SetTickRate(2);
    EObject* owner = Mover(Vector(0, 0, 0), 2.0f);
    EActionMoveToPoint move;
    ASSERT_TRUE(move.Init(owner, Vector(100, 0, 0), Matrix3(), 10.0f, 2.0f));
    EXPECT_TRUE(move.IsFirstUpdatePending());

    // The speed goes from 2 to 10, so t = 0.25 gives 2 + 8 x 0.25 = 4. The last 10 is the extra
    // step with t held at 1. The sum is 38, well short of the target at 100: with a duration set,
    // time ends the move and not the distance.
    const float steps[] = {4.0f, 6.0f, 8.0f, 10.0f, 10.0f};
    float x = 0.0f;
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        const bool last = i + 1 == std::size(steps);
        EXPECT_EQ(move.Update(), last ? kActionDone : kActionRunning);
        x += steps[i];
        ExpectNear(owner->GetPosition(), Vector(x, 0, 0));
        // The replicated speed follows the blended value on each tick, unlike the owner's own
        // speed value, which keeps the starting 2.
        EXPECT_FLOAT_EQ(owner->mReplicatedSpeed, steps[i]);
        // the speed value is handed over only at the end
        EXPECT_FLOAT_EQ(owner->GetMoveSpeed(), last ? 10.0f : 2.0f);
    }
    // Five updates ran, but the elapsed time stops at the duration.
    EXPECT_FLOAT_EQ(move.GetElapsed(), 2.0f);
    EXPECT_FLOAT_EQ(move.GetStartSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(move.GetPathLength(), 100.0f);
    ExpectNear(move.GetDirection(), Vector(1, 0, 0));
}

TEST_F(ScriptedMoveTest, EqualSpeedsStepTheSameDistanceWhateverTheTickTime)
{
    // The duration is 1 s, so a rate of 4 gives 5 updates and 25 units, and a rate of 20 gives 21
    // updates and 105 units. The step itself stays at 5.
    for (int32_t rate : {4, 20})
    {
        SCOPED_TRACE(rate);
        SetTickRate(rate);
        EObject* owner = Mover(Vector(10, 20, 0), 5.0f);
        EActionMoveToPoint move;
        move.Init(owner, Vector(10, 1020, 0), Matrix3(), 5.0f, 1.0f);
        int32_t updates = 0;
        int32_t result = kActionRunning;
        // The limit keeps a move that never ends from looping for ever.
        while (result == kActionRunning && updates < 100)
        {
            const Vector before = owner->GetPosition();
            result = move.Update();
            ++updates;
            ExpectNear(owner->GetPosition(), before + Vector(0, 5, 0));
        }
        // one step per tick of the second, and the final one
        EXPECT_EQ(updates, rate + 1);
        ExpectNear(owner->GetPosition(), Vector(10, 20 + 5.0f * (rate + 1), 0));
    }
}

TEST_F(ScriptedMoveTest, ByDistanceTheCoverMeasuredBeforeTheStepEndsItOneStepBeyond)
{
    struct Case
    {
        const char* what;
        float duration;
        int32_t updates;
        float endX;
    };
    // 23 away in steps of 5: covered 0, 5, 10, 15, 20 and then 25 > 23, so
    // the sixth step ends it at 30
    const Case cases[] = {
        {"no duration", 0.0f, 6, 30.0f},
        {"a negative duration", -1.0f, 6, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject* owner = Mover(Vector(0, 0, 0), 5.0f);
        EActionMoveToPoint move;
        // A duration of zero or less selects the move by distance.
        move.Init(owner, Vector(23, 0, 0), Matrix3(), 5.0f, c.duration);
        for (int32_t i = 1; i < c.updates; ++i)
            ASSERT_EQ(move.Update(), kActionRunning) << i;
        EXPECT_EQ(move.Update(), kActionDone);
        ExpectNear(owner->GetPosition(), Vector(c.endX, 0, 0));
        // The elapsed time is not counted when the distance decides.
        EXPECT_EQ(move.GetElapsed(), 0.0f);
    }

    // the speed blends by the share covered, t not clamped: 4 -> 20 over 40,
    // each step 4 + 16 x covered / 40, the covered distance growing by the
    // factor 1.4; covered 43.3 > 40 ends it with a step at t above 1
    EObject* owner = Mover(Vector(0, 0, 0), 4.0f);
    EActionMoveToPoint blend;
    blend.Init(owner, Vector(40, 0, 0), Matrix3(), 20.0f, 0.0f);
    // For the third step the covered distance is 4 + 5.6 = 9.6, and 4 + 16 x 9.6 / 40 = 7.84.
    const float steps[] = {4.0f, 5.6f, 7.84f, 10.976f, 15.3664f, 21.51296f};
    float x = 0.0f;
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        EXPECT_EQ(blend.Update(), i + 1 == std::size(steps) ? kActionDone : kActionRunning) << i;
        x += steps[i];
        EXPECT_NEAR(owner->GetPosition().x, x, 1e-3f) << i;
    }
    // The owner receives the target speed of exactly 20, not the 21.5 of the last step, which ran
    // past it.
    EXPECT_FLOAT_EQ(owner->GetMoveSpeed(), 20.0f);
}

TEST_F(ScriptedMoveTest, AMoveToWhereTheOwnerStandsHandsOverTheSpeedAndEnds)
{
    // Covers both ways of ending. Even with 2 s set, a path of no length is over at the first
    // update.
    for (float duration : {2.0f, 0.0f})
    {
        SCOPED_TRACE(duration);
        EObject* owner = Mover(Vector(300, -40, 12), 3.0f);
        EActionMoveToPoint move;
        move.Init(owner, Vector(300, -40, 12), kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 8.0f, duration);
        EXPECT_EQ(move.Update(), kActionDone);
        EXPECT_FLOAT_EQ(owner->GetMoveSpeed(), 8.0f);
        ExpectNear(owner->GetPosition(), Vector(300, -40, 12));
        // Without a length there is no direction to normalise, and dividing by zero would put NaN
        // into the position.
        EXPECT_TRUE(std::isfinite(owner->GetPosition().x));
        EXPECT_EQ(move.GetPathLength(), 0.0f);
    }
}

TEST_F(ScriptedMoveTest, OnlyTheFreePlacementTakesTheHeightAsItsOffset)
{
    SetTickRate(2);
    struct Case
    {
        int32_t placement;
        float offset;
    };
    // one step of 10 along (0.6, 0, 0.8): z 8
    for (const Case& c :
         {Case{EGenericObject::kPlacementFree, 8.0f}, Case{EGenericObject::kPlacementTerrain, 7.0f},
          Case{EGenericObject::kPlacementCustom, 7.0f}})
    {
        SCOPED_TRACE(c.placement);
        EObject* owner = Mover(Vector(0, 0, 0), 10.0f, c.placement);
        // The offset starts at 7, apart from the 8 the step gives, so a kept value and a written
        // one can be told apart.
        owner->mHeightOffset = 7.0f;
        EActionMoveToPoint move;
        move.Init(owner, Vector(60, 0, 80), Matrix3(), 10.0f, 5.0f);
        ASSERT_EQ(move.Update(), kActionRunning);
        // The target is 100 away, so a step of 10 covers a tenth of (60, 0, 80). The position is
        // the same in all three placements; only the offset differs.
        ExpectNear(owner->GetPosition(), Vector(6, 0, 8));
        EXPECT_FLOAT_EQ(owner->GetHeightOffset(), c.offset);
    }
}

TEST_F(ScriptedMoveTest, TheOwnerTurnsToTheTargetRotationAlongTheMove)
{
    SetTickRate(4);
    EObject* owner = Mover(Vector(0, 0, 0), 1.0f);
    EActionMoveToPoint move;
    move.Init(owner, Vector(0, 100, 0), kit::EulerToMatrix(80.0f, 0.0f, 0.0f), 1.0f, 1.0f);
    // Four ticks a second over 1 s advance t by 0.25, or 20 of the 80 degrees. The fifth update is
    // the extra one at the end and repeats 80.
    const float yaws[] = {20.0f, 40.0f, 60.0f, 80.0f, 80.0f};
    for (size_t i = 0; i < std::size(yaws); ++i)
    {
        move.Update();
        EXPECT_NEAR(Yaw(owner->GetRotation()), yaws[i], 1e-3f) << i;
    }
    // the start is taken at the first update, not at the set-up
    EObject* late = Mover(Vector(0, 0, 0), 1.0f);
    EActionMoveToPoint later;
    later.Init(late, Vector(0, 100, 0), Matrix3(), 1.0f, 1.0f);
    // Moving the owner between Init and the first Update shows where the start is read. The path
    // is then 50 long, not 100, and a quarter of the turn from 40 back to 0 leaves 30.
    late->SetTransformRaw(Vector(0, 50, 0), kit::EulerToMatrix(40.0f, 0.0f, 0.0f));
    later.Update();
    ExpectNear(later.GetStart(), Vector(0, 50, 0));
    EXPECT_FLOAT_EQ(later.GetPathLength(), 50.0f);
    EXPECT_NEAR(Yaw(late->GetRotation()), 30.0f, 1e-3f);
}

TEST_F(ScriptedMoveTest, TheBlendTakesTheShorterArcAndKeepsUnitColumns)
{
    const Quaternion identity;
    struct Case
    {
        const char* what;
        float fromYaw;
        float toYaw;
        float t;
        float yaw;
    };
    // From 170 to -170 the short way is 20 degrees, so the middle lies at 180 and not at 0. The
    // factor is not clamped: 1.25 of a 40 degree turn gives 50, and -0.5 gives -20.
    const Case cases[] = {
        {"half way", 0.0f, 90.0f, 0.5f, 45.0f},
        {"the shorter way round", 170.0f, -170.0f, 0.5f, 180.0f},
        {"beyond the end", 0.0f, 40.0f, 1.25f, 50.0f},
        {"before the start", 0.0f, 40.0f, -0.5f, -20.0f},
        // cosine above 0.9999: plain weights
        {"a small turn", 10.0f, 11.0f, 0.5f, 10.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Quaternion from = Quaternion::FromMatrix(kit::EulerToMatrix(c.fromYaw, 0.0f, 0.0f));
        const Quaternion to = Quaternion::FromMatrix(kit::EulerToMatrix(c.toYaw, 0.0f, 0.0f));
        const Matrix3 blended = EActionMoveToPoint::Interpolate(from, to, c.t);
        // The remainder folds the difference into -180 to 180, so a yaw of -180 counts as equal to
        // one of 180.
        EXPECT_NEAR(std::fabs(std::remainder(Yaw(blended) - c.yaw, 360.0f)), 0.0f, 1e-2f);
        // the same rotation given by the negated quaternion turns the same way
        const Quaternion negated{-to.x, -to.y, -to.z, -to.w};
        // A quaternion and its negative stand for the same rotation. Unless the blend allows for
        // the sign, one of the two would turn the long way round.
        ExpectNear(EActionMoveToPoint::Interpolate(from, negated, c.t), blended);
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(blended.Column(col).Length(), 1.0f, 1e-5f) << col;
    }
    // plain weights on a turn under 0.8 degrees leave the quaternion short
    // of unit length; the columns come out unit all the same
    const Quaternion a = Quaternion::FromMatrix(kit::EulerToMatrix(0.0f, 0.0f, 0.0f));
    const Quaternion b = Quaternion::FromMatrix(kit::EulerToMatrix(0.0f, 0.0f, 1.5f));
    // The turn is 1.5 degrees, and the dot product is the cosine of half of it, about 0.99991. The
    // assertion makes sure that the plain weights are really in use here.
    ASSERT_GE(a.Dot(b), 0.9999f);
    const Matrix3 mid = EActionMoveToPoint::Interpolate(a, b, 0.5f);
    for (int col = 0; col < 3; ++col)
        EXPECT_FLOAT_EQ(mid.Column(col).Length(), 1.0f) << col;
    // Two equal rotations have no angle between them. Weights divided by its sine would be 0 / 0,
    // so this case too relies on the plain ones.
    ExpectNear(EActionMoveToPoint::Interpolate(identity, identity, 0.3f), Matrix3());
}

TEST_F(ScriptedMoveTest, TheMoveIsPushedWhileThePhysicsRunsAndShowsItsTargetSpeed)
{
    EObject* owner = Mover(Vector(0, 0, 0), 1.0f);
    // Set before the pushes, because it is the push that accepts or refuses an action by this
    // flag.
    owner->mPhysicsDriven = true;
    auto* move = owner->PushAction<EActionMoveToPoint>(0, Vector(50, 0, 0), Matrix3(), 6.5f, 0.0f);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(owner->GetCurrentAction(), move);
    // the path hand-over is refused under physics, as every other class
    EXPECT_EQ(owner->PushAction<EActionUsePath>(0, "Ring", 1.0f, true), nullptr);
    // The refused push leaves the queue as it was, with the first move alone in it.
    EXPECT_EQ(owner->GetActionList().GetCount(), 1);

    EActionInfo info;
    move->GetInfo(&info);
    EXPECT_EQ(info.mOwner, owner);
    EXPECT_EQ(info.GetKind(0), EActionInfoKind::kFloat);
    // The slot shows the speed the move is heading for, not the owner's present 1.
    EXPECT_FLOAT_EQ(info.GetFloat(0), 6.5f);
    for (int32_t i = 1; i < EActionInfo::kWordCount; ++i)
        EXPECT_EQ(info.GetKind(i), EActionInfoKind::kNone) << i;
}

TEST_F(ScriptedMoveTest, ASavedMoveGoesOnWhereItWas)
{
    SetTickRate(2);
    EObject* owner = Mover(Vector(0, 0, 0), 2.0f);
    EActionMoveToPoint move;
    move.Init(owner, Vector(100, 0, 0), kit::EulerToMatrix(60.0f, 0.0f, 0.0f), 10.0f, 2.0f);
    // No action list runs this move, so the started flag is set by hand. Otherwise the check on
    // the loaded copy would have nothing to find.
    move.SetStarted();
    // Two updates take steps of 4 and 6, so the save is made at x = 10 with 1 s of the 2 s
    // elapsed.
    ASSERT_EQ(move.Update(), kActionRunning);
    ASSERT_EQ(move.Update(), kActionRunning);
    const std::string bytes = Save(move);
    // the last fields: first update pending, duration, elapsed
    EXPECT_EQ(bytes.substr(bytes.size() - 9), RecordBytes().Byte(0).Float(2.0f).Float(1.0f).Str());

    EActionMoveToPoint loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), owner);
    EXPECT_TRUE(loaded.IsStarted());
    EXPECT_FALSE(loaded.IsFirstUpdatePending());
    ExpectNear(loaded.GetStart(), Vector(0, 0, 0));
    ExpectNear(loaded.GetTarget(), Vector(100, 0, 0));
    ExpectNear(loaded.GetDirection(), Vector(1, 0, 0));
    EXPECT_FLOAT_EQ(loaded.GetStartRotation().w, move.GetStartRotation().w);
    EXPECT_FLOAT_EQ(loaded.GetTargetRotation().z, move.GetTargetRotation().z);
    EXPECT_FLOAT_EQ(loaded.GetStartSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(loaded.GetTargetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(loaded.GetPathLength(), 100.0f);
    EXPECT_FLOAT_EQ(loaded.GetDuration(), 2.0f);
    EXPECT_FLOAT_EQ(loaded.GetElapsed(), 1.0f);
    // the loaded one takes the original's remaining steps
    EXPECT_EQ(loaded.Update(), kActionRunning);
    EXPECT_EQ(loaded.Update(), kActionRunning);
    EXPECT_EQ(loaded.Update(), kActionDone);
    // The loaded move drives the same owner on from x = 10 with steps of 8, 10 and 10, which gives
    // 38. That is where the unsaved move of the first test ends as well.
    ExpectNear(owner->GetPosition(), Vector(38, 0, 0));
    EXPECT_NEAR(Yaw(owner->GetRotation()), 60.0f, 1e-3f);

    // a fresh one saved before its first update starts at the owner then
    EActionMoveToPoint fresh;
    fresh.Init(owner, Vector(38, 50, 0), Matrix3(), 5.0f, 0.0f);
    EActionMoveToPoint loadedFresh;
    ASSERT_TRUE(Load(loadedFresh, Save(fresh)));
    EXPECT_TRUE(loadedFresh.IsFirstUpdatePending());
    EXPECT_EQ(loadedFresh.Update(), kActionRunning);
    // The pending flag came back with the record, so the start is taken from the owner's place at
    // the first update after loading.
    ExpectNear(loadedFresh.GetStart(), Vector(38, 0, 0));
}

TEST_F(ScriptedMoveTest, ACutShortMoveRecordIsRefusedAndLeavesTheFieldsAsTheyWere)
{
    EObject* owner = Mover(Vector(0, 0, 0), 2.0f);
    EActionMoveToPoint move;
    move.Init(owner, Vector(100, 0, 0), Matrix3(), 10.0f, 2.0f);
    move.Update();
    const std::string bytes = Save(move);
    // the own fields: 3 vectors (12), 2 rotations (16), 5 floats, 1 flag
    const size_t own = 3 * 12 + 2 * 16 + 5 * 4 + 1;
    // The own fields are 36 + 32 + 20 + 1 = 89 bytes at the end of the record. The sizes run from
    // none of them present to all but the last byte, while the part in front is always whole.
    for (size_t size = bytes.size() - own; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        EActionMoveToPoint loaded;
        // The values differ from those in the record, so any field written before the refusal
        // would show. An owner isn't needed for a move that is never updated.
        loaded.Init(nullptr, Vector(1, 2, 3), Matrix3(), 4.0f, 5.0f);
        EXPECT_FALSE(Load(loaded, bytes.substr(0, size)));
        ExpectNear(loaded.GetTarget(), Vector(1, 2, 3));
        EXPECT_EQ(loaded.GetTargetSpeed(), 4.0f);
        EXPECT_EQ(loaded.GetDuration(), 5.0f);
        EXPECT_EQ(loaded.GetPathLength(), 0.0f);
        EXPECT_TRUE(loaded.IsFirstUpdatePending());
    }
}

// ---- The hand-over to a map path ----

TEST_F(ScriptedMoveTest, UsePathHandsTheNamedPathOverOrTakesTheOwnerOffItsPath)
{
    // The path needs both its place in the scene and a name, since the action finds it there by
    // name.
    EActor* ring = mScene->AddActor(mScene->CreateActor(kActorPath, -1, 0, false), false);
    ring->SetName(u"Ring");
    struct Case
    {
        const char* what;
        const char* name;
        int32_t pathId;
        bool leave;
        size_t calls;
    };
    // An unknown name and no name both give the id -1. Only the leaving flag tells them apart: the
    // first makes no call at all, the second takes the owner off its path.
    const Case cases[] = {
        {"a known name, any case", "RING", ring->GetId(), false, 1},
        {"an unknown name changes nothing", "Square", -1, false, 0},
        {"no name leaves the path", nullptr, -1, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* owner = new PathFollower();
        ASSERT_EQ(mScene->AddActor(owner, false), owner);
        auto* use = owner->PushAction<EActionUsePath>(0, c.name, 7.5f, false);
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->GetPathId(), c.pathId);
        EXPECT_EQ(use->IsLeavingPath(), c.leave);
        // the list runs it once and it is done
        EXPECT_EQ(owner->GetActionList().Update(), kActionDone);
        EXPECT_TRUE(owner->GetActionList().IsEmpty());
        ASSERT_EQ(owner->calls.size(), c.calls);
        // An unknown name makes no call, so there is no first entry to look at.
        if (c.calls == 0)
            continue;
        const PathFollower::Call& call = owner->calls[0];
        EXPECT_EQ(call.path, c.leave ? nullptr : ring);
        // Leaving sends a fixed forward of 1 and a speed of 0, whatever was pushed; here that was
        // false and 7.5.
        EXPECT_EQ(call.forward, c.leave ? 1 : 0);
        EXPECT_FLOAT_EQ(call.speed, c.leave ? 0.0f : 7.5f);
        EXPECT_EQ(call.abortActions, 0);
    }
}

TEST_F(ScriptedMoveTest, UsePathByObjectTakesFlagThenSpeedAndIgnoresAVanishedPath)
{
    EActor* ring = mScene->AddActor(mScene->CreateActor(kActorPath, -1, 0, false), false);
    auto* owner = new PathFollower();
    mScene->AddActor(owner, false);

    EActionUsePath use;
    // The flag comes before the speed here, while Init and the push by name take the speed first.
    // Both types convert silently to each other, so a swapped pair would still compile.
    ASSERT_TRUE(use.InitUsePath(owner, ring, true, 3.0f));
    EXPECT_EQ(use.GetPathId(), ring->GetId());
    EXPECT_TRUE(use.GetPathFlag());
    EXPECT_FLOAT_EQ(use.GetSpeed(), 3.0f);
    EXPECT_FALSE(use.IsLeavingPath());
    EActionInfo info;
    use.GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), ring->GetId());
    EXPECT_TRUE(info.GetFlag(1));
    // The kind is checked as well, so that the false below is known to be a flag that was set and
    // not an empty slot.
    EXPECT_EQ(info.GetKind(2), EActionInfoKind::kFlag);
    EXPECT_FALSE(info.GetFlag(2));
    EXPECT_EQ(use.Update(), kActionDone);
    ASSERT_EQ(owner->calls.size(), 1u);
    EXPECT_EQ(owner->calls[0].path, ring);
    EXPECT_EQ(owner->calls[0].forward, 1);
    EXPECT_FLOAT_EQ(owner->calls[0].speed, 3.0f);

    // the path is gone by the time the action runs: nothing, and no failure
    EActionUsePath late;
    late.InitUsePath(owner, ring, false, 2.0f);
    // The action keeps the id of the path and looks it up only in Update, so a path removed in
    // between is simply not found.
    mScene->RemoveActor(ring);
    EXPECT_EQ(late.Update(), kActionDone);
    // The count must stay at 1. Passing on a null path here would take the owner off the path it
    // is following.
    EXPECT_EQ(owner->calls.size(), 1u);

    // a null path leaves the path
    EActionUsePath off;
    // A null path is a valid request to leave, so the set-up succeeds where the move along a path
    // refuses one.
    ASSERT_TRUE(off.InitUsePath(owner, nullptr, false, 9.0f));
    EXPECT_TRUE(off.IsLeavingPath());
    EXPECT_EQ(off.Update(), kActionDone);
    ASSERT_EQ(owner->calls.size(), 2u);
    EXPECT_EQ(owner->calls[1].path, nullptr);
}

TEST_F(ScriptedMoveTest, UsePathRecordsComeBackAndCutOnesAreRefused)
{
    EActor* ring = mScene->AddActor(mScene->CreateActor(kActorPath, -1, 0, false), false);
    ring->SetName(u"Ring");
    auto* owner = new PathFollower();
    mScene->AddActor(owner, false);
    EActionUsePath use;
    // The flag, the speed and the leaving state all differ from those of a newly constructed
    // action, so a record applied in part would show in the checks on the cut ones.
    use.Init(owner, "Ring", 4.0f, false);
    const std::string bytes = Save(use);
    // The own fields take ten bytes: the id in four, the flag in one, the speed in four and the
    // leaving flag in one.
    EXPECT_EQ(bytes.substr(bytes.size() - 10),
              RecordBytes().Int(ring->GetId()).Byte(0).Float(4.0f).Byte(0).Str());

    EActionUsePath loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetPathId(), ring->GetId());
    EXPECT_FALSE(loaded.GetPathFlag());
    EXPECT_FLOAT_EQ(loaded.GetSpeed(), 4.0f);
    EXPECT_FALSE(loaded.IsLeavingPath());
    // Running the loaded action shows that the saved id still leads to the path in the scene.
    EXPECT_EQ(loaded.Update(), kActionDone);
    ASSERT_EQ(owner->calls.size(), 1u);
    EXPECT_EQ(owner->calls[0].path, ring);

    // The sizes run from none of the ten bytes to nine of them, so even a record that lacks only
    // the leaving flag is refused.
    for (size_t size = bytes.size() - 10; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        EActionUsePath cut;
        EXPECT_FALSE(Load(cut, bytes.substr(0, size)));
        // These are the values of a newly constructed action: no path, forward, speed 5 and
        // leaving.
        EXPECT_EQ(cut.GetPathId(), -1);
        EXPECT_TRUE(cut.GetPathFlag());
        EXPECT_FLOAT_EQ(cut.GetSpeed(), 5.0f);
        EXPECT_TRUE(cut.IsLeavingPath());
    }
}

} // namespace
