// The move action's saved record: a round trip of a move under way, the
// effect that comes back under its default name, and damaged records (cut
// short, or holding counts the action does not know) that are refused and
// leave the action as it was.

#include "MoveFixture.h"
#include "render/ParticleManager.h"

#include <string>

namespace
{

using namespace movetest;

// Each test writes an EActionMove with SaveRecordOf and reads it into a second one with
// ReadSaveRecord. Fill and ExpectSame belong together: a saved member missing from Fill would
// match its constructed value even if the record lost it, and one missing from ExpectSame would go
// uncompared.
class MoveSaveTest : public MoveTest
{
protected:
    // A move along a path, under way, with every member away from its
    // constructed value.
    void Fill(EActionMove& move, EGenericObject* owner)
    {
        EPath* path = AddPath({kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(900.0f, 0.0f, 0.0f),
                               kit::Vector(900.0f, 900.0f, 0.0f)},
                              2);
        // The fatal assertions need a function that returns void. A failure leaves Fill early and
        // the calling test carries on.
        ASSERT_TRUE(move.InitToPath(owner, path, true));
        // Begin builds the route and clears mNeedsBegin. It also sets members such as mRamming, so
        // the hand-written values below have to come after it.
        ASSERT_TRUE(move.Begin());
        move.mStopWhenBlocked = 1;
        move.mForward = false;
        move.mSpeed = 3.5f;
        move.mTravelled = 120.0f;
        move.mWaiting = true;
        move.mWaitTime = 0.25f;
        move.mRamming = true;
        move.mSkippedFrames = 2;
        move.mEffectName = "splash";
        move.mIndicatorEnd = 640.0f;
        move.mIndicator = 2;
    }
    // The owner and the effect are left out, and the tests check them themselves, because an
    // effect comes back under another name than it was saved with.
    static void ExpectSame(const EActionMove& a, const EActionMove& b)
    {
        EXPECT_EQ(a.mNeedsBegin, b.mNeedsBegin);
        EXPECT_EQ(a.mStopWhenBlocked, b.mStopWhenBlocked);
        EXPECT_EQ(a.mPathId, b.mPathId);
        EXPECT_EQ(a.mPath.GetNodeCount(), b.mPath.GetNodeCount());
        // The length is the one value compared with a tolerance; everything else here must match
        // exactly.
        EXPECT_NEAR(a.mPath.GetLength(), b.mPath.GetLength(), 2.0f);
        EXPECT_EQ(a.mCollisionMode, b.mCollisionMode);
        EXPECT_EQ(a.mForward, b.mForward);
        EXPECT_EQ(a.mTargetPoint.x, b.mTargetPoint.x);
        EXPECT_EQ(a.mTargetPoint.y, b.mTargetPoint.y);
        EXPECT_EQ(a.mTargetPoint.z, b.mTargetPoint.z);
        EXPECT_EQ(a.mSpeed, b.mSpeed);
        EXPECT_EQ(a.mTravelled, b.mTravelled);
        EXPECT_EQ(a.mWaiting, b.mWaiting);
        EXPECT_EQ(a.mWaitTime, b.mWaitTime);
        EXPECT_EQ(a.mRamming, b.mRamming);
        EXPECT_EQ(a.mSkippedFrames, b.mSkippedFrames);
        EXPECT_EQ(a.mEffectName, b.mEffectName);
        EXPECT_EQ(a.mIndicatorEnd, b.mIndicatorEnd);
        EXPECT_EQ(a.mIndicator, b.mIndicator);
    }
};

TEST_F(MoveSaveTest, TheRecordComesBack)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    EActionMove saved;
    Fill(saved, person);
    const std::string bytes = SaveRecordOf(saved);
    EActionMove loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    ExpectSame(saved, loaded);
    EXPECT_EQ(loaded.GetOwner(), person);
    // Saving the loaded move again must give the same bytes, which also covers saved values that
    // ExpectSame doesn't look at.
    EXPECT_EQ(SaveRecordOf(loaded), bytes);

    // a fresh straight move: the route is still to be built
    EActionMove fresh;
    ASSERT_TRUE(fresh.InitToPoint(person, 10.0f, 20.0f, 30.0f, -1, 0));
    EActionMove again;
    ASSERT_TRUE(ReadSaveRecord(again, SaveRecordOf(fresh)));
    ExpectSame(fresh, again);
    EXPECT_TRUE(again.mNeedsBegin);
    // Begin never ran on the fresh move, so its record holds an empty route, and the loaded move
    // still has to build one on its first tick.
    EXPECT_EQ(again.mPath.GetNodeCount(), 0);
}

TEST_F(MoveSaveTest, ASavedEffectComesBackUnderTheDefaultName)
{
    ParticleManager::Create();
    auto* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f);
    EActionMove saved;
    Fill(saved, car);
    saved.mEffect = ParticleManager::GetInstance()->CreateEffect("splash");
    ASSERT_NE(saved.mEffect, nullptr);
    saved.mEffect->SetPosition(kit::Vector(4.0f, 5.0f, 6.0f));
    const std::string bytes = SaveRecordOf(saved);
    {
        // The inner scope ends the loaded action's life before the next count, which must fall
        // from 2 effects to the 1 that the saved move holds.
        EActionMove loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
        ASSERT_NE(loaded.mEffect, nullptr);
        EXPECT_EQ(loaded.mEffect->GetName(), "default");
        EXPECT_EQ(loaded.mEffect->GetPosition().y, 5.0f);
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 2);
    }
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 1) << "let go with the action";

    // a record cut inside the effect's state makes no effect that stays
    const size_t cut = bytes.size() - 12;
    {
        EActionMove loaded;
        EXPECT_FALSE(ReadSaveRecord(loaded, bytes.substr(0, cut)));
        EXPECT_EQ(loaded.mEffect, nullptr);
    }
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 1);
    ParticleManager::Destroy();
    // The saved move outlives the manager, so its pointer is cleared before its destructor could
    // let go of an effect that went with the manager.
    saved.mEffect = nullptr;
}

TEST_F(MoveSaveTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    struct Case
    {
        const char* what;
        void (*damage)(EActionMove&);
    };
    // Each entry spoils one member of a filled move, so the record keeps its normal layout and
    // only the value is out of range. Fill uses 2 for the skipped ticks, the collision mode and
    // the indicator, and 1 for stop-when-blocked, all of which load in TheRecordComesBack. The
    // values 3, 3, 3 and 2 are therefore the first ones refused.
    const Case cases[] = {
        {"three skipped ticks", [](EActionMove& m) { m.mSkippedFrames = 3; }},
        {"negative skipped ticks", [](EActionMove& m) { m.mSkippedFrames = -1; }},
        {"huge skipped ticks", [](EActionMove& m) { m.mSkippedFrames = 0x7fffffff; }},
        {"collision mode 3", [](EActionMove& m) { m.mCollisionMode = 3; }},
        {"stop-when-blocked 2", [](EActionMove& m) { m.mStopWhenBlocked = 2; }},
        {"indicator side 3", [](EActionMove& m) { m.mIndicator = 3; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionMove saved;
        Fill(saved, person);
        c.damage(saved);
        EActionMove loaded;
        // The target has its own values here: the saved move aims at x 900 along a path, this one
        // at x 7 with no path, so a partly applied record would show.
        ASSERT_TRUE(loaded.InitToPoint(person, 7.0f, 8.0f, 9.0f, 0, 0));
        EXPECT_FALSE(ReadSaveRecord(loaded, SaveRecordOf(saved)));
        EXPECT_TRUE(mConsole->Has("?EActionMove::SerializeFrom failed"));
        // Forgetting the message keeps this case's text from satisfying the check of the next one.
        mConsole->Forget();
        EXPECT_EQ(loaded.mTargetPoint.x, 7.0f);
        EXPECT_EQ(loaded.mPathId, -1);
        EXPECT_EQ(loaded.mSkippedFrames, 0);
        EXPECT_EQ(loaded.mCollisionMode, 0);
    }
}

TEST_F(MoveSaveTest, ARecordCutShortAnywhereIsRefused)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    EActionMove saved;
    Fill(saved, person);
    const std::string bytes = SaveRecordOf(saved);
    // The loop tries each length from 0 to one byte short of the whole, with a new action each
    // time.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        EActionMove loaded;
        EXPECT_FALSE(ReadSaveRecord(loaded, bytes.substr(0, length))) << length;
    }
    // The full record must still load, which shows that the refusals above come from the cut
    // alone.
    EActionMove whole;
    EXPECT_TRUE(ReadSaveRecord(whole, bytes));
}

} // namespace
