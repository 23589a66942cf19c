// The find-path action's saved record: a round trip in every state, the
// effect that comes back under its default name, and damaged records that
// are refused (cut short, or holding an index that would read outside an
// array or a route).

#include "FindPathTestFixture.h"
#include "render/ParticleManager.h"

#include <string>

using namespace findpathtest;

namespace
{

// A route target of a kind that no reader knows.
class UnknownKindTarget final : public ERouteTarget
{
public:
    // Kind 6 is the value the damaged-record case "a target of kind 6" is refused for. The
    // overrides below only make the class concrete and describe a target without positions that is
    // never reached.
    UnknownKindTarget() : ERouteTarget(6) {}
    // The class holds no data of its own, so a newly made target is as good as a copy.
    std::unique_ptr<ERouteTarget> Clone() const override { return std::make_unique<UnknownKindTarget>(); }
    bool IsReached(const EGenericObject*, const kit::Vector&, const kit::Matrix3&) const override
    {
        return false;
    }
    float GetHeuristic(const kit::Vector&) const override { return 0.0f; }
    int32_t GetPositionCount() const override { return 0; }
    // Null goes with the position count of 0: there is no index for which a position could be
    // handed out.
    const kit::Vector* GetPosition(int32_t) const override { return nullptr; }
    bool HasHeading(int32_t) const override { return false; }
    float GetHeading(int32_t) const override { return 0.0f; }
    int32_t GetHeadingMode(int32_t) const override { return 0; }
};

// Fill builds an action whose record is valid, and ExpectSame compares an action with the one read
// back from its record. The tests start from Fill and then change single members, so a refusal can
// be put down to that change.
class FindPathSaveTest : public FindPathTest
{
protected:
    // A find-path of a street drive with every member set away from its
    // constructed value.
    void Fill(EActionFindPath& action, EGenericObject* owner, int32_t state)
    {
        // This runs before the assignments so that they have the last word over whatever it sets.
        // A failed ASSERT returns from Fill only; the calling test goes on.
        ASSERT_TRUE(action.InitToPointWithHeading(owner, 6000.0f, 10.0f, 5.0f, 1.25f));
        action.mSearchStamp = 77;
        action.mReplanAfterLimit = true;
        action.mWalkSlowed = true;
        action.mGroupSlotDone = true;
        action.mStreetEndTried = true;
        action.mGroupMove = true;
        action.mGroupLeadVehicle = true;
        action.mGroupOffsetSide = -30.0f;
        action.mGroupOffsetBack = 45.0f;
        action.mGroupCentre = kit::Vector(1.0f, 2.0f, 3.0f);
        action.mApproachKind = 17;
        action.mSightRadius = 250.0f;
        // The target repeats the ordered point and heading, and ExpectSame reads the heading back
        // through GetHeading(0). With the multi-position and the sphere target below, one record
        // carries three different target classes.
        action.mTarget = std::make_unique<EPositionTarget>(kit::Vector(6000.0f, 10.0f, 5.0f), 1.25f);
        action.mJoinTarget = std::make_unique<EMultiPositionTarget>(
            std::vector<kit::Vector>{kit::Vector(1000, 0, 0), kit::Vector(2000, 0, 0)});
        action.mStreetEndAdjusted = true;
        action.mStreetEndTarget = std::make_unique<ESphereTarget>(kit::Vector(5900.0f, 0.0f, 0.0f), 40.0f);
        // Both candidates and the chosen join node must name nodes of the main route set below. It
        // has seven nodes, so 0 to 6 are good and 1 and 2 lie well inside.
        action.mJoinNodeCount = 2;
        action.mJoinNodes[0] = 1;
        action.mJoinNodes[1] = 2;
        action.mJoinNode = 2;
        action.mSpeedLimit = 11.0f;
        action.mSpeed = 7.5f;
        action.mTravelled = 1234.5f;
        // The state is the caller's choice. The other values are picked so that the record is
        // accepted in each state from 0 to 5.
        action.mState = state;
        action.mStreetMode = true;
        action.mLocalOnly = true;
        action.mLineBlocked = true;
        // The last argument is the node count. The three pieces get 3, 7 and 2 nodes, different
        // numbers, so a check made against the wrong piece shows up in the damage cases.
        action.mJoinPath = StraightRoute(kit::Vector(), kit::Vector(2000, 0, 0), 3);
        action.mMainPath = StraightRoute(kit::Vector(), kit::Vector(6000, 0, 0), 7);
        action.mFinalPath = StraightRoute(kit::Vector(6000, 0, 0), kit::Vector(6000, 10, 0), 2);
        action.mSegment = EActionFindPath::kPieceMain;
        action.mStreetNetwork = 1;
        action.mBrakeAtEnd = true;
        action.mLastMoveFlags = 3;
        action.mWaiting = true;
        action.mWaitTime = 0.35f;
        action.mClearWay = true;
        action.mRequestFlags = 0x8012;
        action.mSetupFlags = 2;
        action.mAttempts = 2;
        action.mArrivalGap = 50.0f;
        action.mHoldGap = 200.0f;
        // The smoothing cursor must stay inside the piece named by mSmoothPath. Here that is the
        // main route, whose last node is 6, so mSmoothTo sits exactly on the upper limit.
        action.mSmoothFrom = 1;
        action.mSmoothTo = 6;
        action.mSmoothPath = EActionFindPath::kPieceMain;
        action.mViaEntrance = true;
        action.mIndicatorEnd = 800.0f;
        action.mIndicator = 2;
    }
    // Floats are compared for exact equality, since a saved value has to come back unchanged and
    // not merely close. Targets and routes are separate objects in the two actions, so they are
    // compared by what they report, such as kind or node count, and never by pointer.
    static void ExpectSame(const EActionFindPath& a, const EActionFindPath& b)
    {
        EXPECT_EQ(a.mSearchStamp, b.mSearchStamp);
        EXPECT_EQ(a.mReplanAfterLimit, b.mReplanAfterLimit);
        EXPECT_EQ(a.mWalkSlowed, b.mWalkSlowed);
        EXPECT_EQ(a.mGroupSlotDone, b.mGroupSlotDone);
        EXPECT_EQ(a.mStreetEndTried, b.mStreetEndTried);
        EXPECT_EQ(a.mGroupMove, b.mGroupMove);
        EXPECT_EQ(a.mGroupLeadVehicle, b.mGroupLeadVehicle);
        EXPECT_EQ(a.mGroupOffsetSide, b.mGroupOffsetSide);
        EXPECT_EQ(a.mGroupOffsetBack, b.mGroupOffsetBack);
        EXPECT_EQ(a.mGroupCentre.y, b.mGroupCentre.y);
        EXPECT_EQ(a.mTargetPoint.x, b.mTargetPoint.x);
        EXPECT_EQ(a.mTargetPoint.z, b.mTargetPoint.z);
        EXPECT_EQ(a.mTargetId, b.mTargetId);
        EXPECT_EQ(a.mHasArrivalHeading, b.mHasArrivalHeading);
        EXPECT_EQ(a.mArrivalHeading, b.mArrivalHeading);
        EXPECT_EQ(a.mApproachKind, b.mApproachKind);
        EXPECT_EQ(a.mSightRadius, b.mSightRadius);
        // Presence is asserted before anything is dereferenced: if only one side had a target, the
        // calls below would go through a null pointer. Two missing targets count as equal, which
        // the plain walker's record relies on.
        ASSERT_EQ(a.mTarget != nullptr, b.mTarget != nullptr);
        if (a.mTarget != nullptr)
        {
            EXPECT_EQ(a.mTarget->GetType(), b.mTarget->GetType());
            EXPECT_EQ(a.mTarget->GetHeading(0), b.mTarget->GetHeading(0));
        }
        ASSERT_EQ(a.mJoinTarget != nullptr, b.mJoinTarget != nullptr);
        if (a.mJoinTarget != nullptr)
        {
            EXPECT_EQ(a.mJoinTarget->GetPositionCount(), b.mJoinTarget->GetPositionCount());
        }
        ASSERT_EQ(a.mStreetEndTarget != nullptr, b.mStreetEndTarget != nullptr);
        if (a.mStreetEndTarget != nullptr)
        {
            EXPECT_EQ(a.mStreetEndTarget->GetType(), b.mStreetEndTarget->GetType());
        }
        EXPECT_EQ(a.mStreetEndAdjusted, b.mStreetEndAdjusted);
        EXPECT_EQ(a.mJoinNodeCount, b.mJoinNodeCount);
        // Only the entries counted by mJoinNodeCount are compared; what the array holds beyond
        // them does not matter here.
        for (int32_t k = 0; k < a.mJoinNodeCount; ++k)
            EXPECT_EQ(a.mJoinNodes[k], b.mJoinNodes[k]);
        EXPECT_EQ(a.mJoinNode, b.mJoinNode);
        EXPECT_EQ(a.mSpeedLimit, b.mSpeedLimit);
        EXPECT_EQ(a.mSpeed, b.mSpeed);
        EXPECT_EQ(a.mTravelled, b.mTravelled);
        EXPECT_EQ(a.mState, b.mState);
        EXPECT_EQ(a.mStreetMode, b.mStreetMode);
        EXPECT_EQ(a.mLocalOnly, b.mLocalOnly);
        EXPECT_EQ(a.mLineBlocked, b.mLineBlocked);
        EXPECT_EQ(a.mJoinPath.GetNodeCount(), b.mJoinPath.GetNodeCount());
        EXPECT_EQ(a.mMainPath.GetNodeCount(), b.mMainPath.GetNodeCount());
        EXPECT_EQ(a.mFinalPath.GetNodeCount(), b.mFinalPath.GetNodeCount());
        EXPECT_EQ(a.mMainPath.GetLength(), b.mMainPath.GetLength());
        EXPECT_EQ(a.mSegment, b.mSegment);
        EXPECT_EQ(a.mBrakeAtEnd, b.mBrakeAtEnd);
        EXPECT_EQ(a.mLastMoveFlags, b.mLastMoveFlags);
        EXPECT_EQ(a.mWaiting, b.mWaiting);
        EXPECT_EQ(a.mWaitTime, b.mWaitTime);
        EXPECT_EQ(a.mRequestFlags, b.mRequestFlags);
        EXPECT_EQ(a.mSetupFlags, b.mSetupFlags);
        EXPECT_EQ(a.mAttempts, b.mAttempts);
        EXPECT_EQ(a.mArrivalGap, b.mArrivalGap);
        EXPECT_EQ(a.mHoldGap, b.mHoldGap);
        EXPECT_EQ(a.mClearWay, b.mClearWay);
        EXPECT_EQ(a.mSmoothFrom, b.mSmoothFrom);
        EXPECT_EQ(a.mSmoothTo, b.mSmoothTo);
        EXPECT_EQ(a.mSmoothPath, b.mSmoothPath);
        EXPECT_EQ(a.mViaEntrance, b.mViaEntrance);
        EXPECT_EQ(a.mIndicatorEnd, b.mIndicatorEnd);
        EXPECT_EQ(a.mIndicator, b.mIndicator);
        EXPECT_EQ(a.mStreetNetwork, b.mStreetNetwork);
        EXPECT_EQ(a.mEffectName, b.mEffectName);
    }
};

} // namespace

TEST_F(FindPathSaveTest, TheRecordComesBackInEveryState)
{
    auto* vehicle = AddVehicle(8);
    // What the reader accepts depends on the state, for example where the smoothing cursor may
    // stand, so the same full set of members is tried in each of them.
    for (int32_t state = 0; state <= 5; ++state)
    {
        SCOPED_TRACE(state);
        EActionFindPath saved;
        Fill(saved, vehicle, state);
        // Set after Fill and before saving, so the false found in the loaded action shows that the
        // flag was left out of the record, not that it was never raised.
        saved.mHasRedirect = true;
        const std::string bytes = SaveRecordOf(saved);
        EActionFindPath loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
        ExpectSame(saved, loaded);
        // The owner comes back as the very same vehicle object, not as a copy of it.
        EXPECT_EQ(loaded.GetOwner(), vehicle);
        EXPECT_FALSE(loaded.mHasRedirect) << "the queued redirect is looked at again, not saved";
        // written again, the loaded action gives the same record
        EXPECT_EQ(SaveRecordOf(loaded), bytes);
    }

    // a plain walker's record: no targets, empty routes, no join
    auto* person = AddPerson();
    // This action does not go through Fill, so it takes the branches of ExpectSame where both
    // targets are null and the routes are empty.
    EActionFindPath plain;
    ASSERT_TRUE(plain.InitToPoint(person, 10.0f, 0.0f, 0.0f, 0));
    EActionFindPath loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, SaveRecordOf(plain)));
    ExpectSame(plain, loaded);
}

TEST_F(FindPathSaveTest, ASavedEffectComesBackUnderTheDefaultName)
{
    // The manager has to exist before the first effect is made and still be there when the record
    // is read, because reading creates an effect of its own.
    ParticleManager::Create();
    auto* vehicle = AddVehicle(0);
    EActionFindPath saved;
    Fill(saved, vehicle, EActionFindPath::kStateFollow);
    saved.mEffect = ParticleManager::GetInstance()->CreateEffect("splash");
    ASSERT_NE(saved.mEffect, nullptr);
    // The position is what ties the new effect to the old one: the name is lost on loading, but y
    // must still be 5.
    saved.mEffect->SetPosition(kit::Vector(4.0f, 5.0f, 6.0f));
    saved.mEffectName = "splash";
    const std::string bytes = SaveRecordOf(saved);
    {
        // The block ends the loaded action's life before the manager is destroyed. Inside it there
        // are two effects, the saved action's and the loaded one's; after it only the first is
        // left.
        EActionFindPath loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
        ASSERT_NE(loaded.mEffect, nullptr);
        EXPECT_EQ(loaded.mEffect->GetName(), "default");
        EXPECT_EQ(loaded.mEffect->GetPosition().y, 5.0f);
        // The member keeps the name that was asked for, "splash", although the effect object
        // itself now goes by "default".
        EXPECT_EQ(loaded.mEffectName, "splash");
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 2);
    }
    // the action lets its effect go when it is deleted
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 1);
    ParticleManager::Destroy();
    // The saved action lives until the end of the test, after the manager has gone. Without this
    // its destructor would still hold a pointer to an effect of the destroyed manager.
    saved.mEffect = nullptr;
}

TEST_F(FindPathSaveTest, DamagedRecordsAreRefused)
{
    auto* vehicle = AddVehicle(0);
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table may not capture anything; all they
        // can change is the action passed in.
        void (*damage)(EActionFindPath&);
    };
    const Case cases[] = {
        {"four join candidates", [](EActionFindPath& a) { a.mJoinNodeCount = 4; }},
        {"a negative join count", [](EActionFindPath& a) { a.mJoinNodeCount = -1; }},
        {"a join node beyond the street route it drives", [](EActionFindPath& a) { a.mJoinNode = 7; }},
        {"a join node beyond the street route while the last piece is searched",
         [](EActionFindPath& a)
         {
             // The case before this one checks the same join node while following. Here the state
             // is changed as well, since the limit has to hold during the final search too. Node 7
             // is one past the last node, 6.
             a.mState = EActionFindPath::kStateFinalSearch;
             a.mJoinNode = 7;
         }},
        {"a join node below -1", [](EActionFindPath& a) { a.mJoinNode = -2; }},
        {"a join candidate beyond the main route", [](EActionFindPath& a) { a.mJoinNodes[1] = 9; }},
        {"piece 3", [](EActionFindPath& a) { a.mSegment = 3; }},
        {"piece -1", [](EActionFindPath& a) { a.mSegment = -1; }},
        {"smoothing piece 3", [](EActionFindPath& a) { a.mSmoothPath = 3; }},
        {"a smoothing cursor beyond its piece", [](EActionFindPath& a) { a.mSmoothTo = 7; }},
        {"a negative smoothing cursor", [](EActionFindPath& a) { a.mSmoothFrom = -1; }},
        {"a smoothing cursor beyond the join piece",
         [](EActionFindPath& a)
         {
             // Index 5 would be fine in the seven-node main route but not in the three-node join
             // route, so this fails only if the limit is taken from the piece that mSmoothPath
             // names.
             a.mSmoothPath = EActionFindPath::kPieceJoin;
             a.mSmoothTo = 5;
         }},
        {"a target of kind 6",
         [](EActionFindPath& a) { a.mJoinTarget = std::make_unique<UnknownKindTarget>(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionFindPath saved;
        Fill(saved, vehicle, EActionFindPath::kStateFollow);
        // The damage comes after Fill, which would otherwise overwrite it.
        c.damage(saved);
        EActionFindPath loaded;
        // The damaged action is written out as it stands; it is the read that has to notice.
        EXPECT_FALSE(ReadSaveRecord(loaded, SaveRecordOf(saved)));
        EXPECT_TRUE(mConsole->Has("?EActionFindPath::SerializeFrom failed"));
        // The console is emptied after each case, or the message of an earlier case would satisfy
        // the check of a later one.
        mConsole->Forget();
    }
}

// A unit that searches anew keeps the smoothing cursor of the route it had:
// here a cursor that smoothed six nodes to their end while the route being
// searched has two so far. The record reads back as it was (following sets
// the cursor anew); while following, a cursor outside its piece is damage.
TEST_F(FindPathSaveTest, ASearchStartedAfterASmoothedRouteSavesAndLoads)
{
    auto* vehicle = AddVehicle(0);
    EActionFindPath saved;
    Fill(saved, vehicle, EActionFindPath::kStateMainSearch);
    // With street mode off, the join node 2 and the candidate 2 left by Fill do not make the read
    // fail, although the two-node main route set below ends at node 1.
    saved.mStreetMode = false;
    // This route has six nodes and could hold the cursor, but mSmoothPath names the main route,
    // where 5 and 4 are both out of range.
    saved.mJoinPath = StraightRoute(kit::Vector(), kit::Vector(2000, 0, 0), 6);
    saved.mMainPath = StraightRoute(kit::Vector(), kit::Vector(6000, 0, 0), 2);
    saved.mSmoothPath = EActionFindPath::kPieceMain;
    saved.mSmoothFrom = 5;
    saved.mSmoothTo = 4;
    const std::string bytes = SaveRecordOf(saved);
    EActionFindPath loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_FALSE(mConsole->Has("?EActionFindPath::SerializeFrom failed"));
    EXPECT_EQ(loaded.mSmoothFrom, 5);
    EXPECT_EQ(loaded.mSmoothTo, 4);
    EXPECT_EQ(SaveRecordOf(loaded), bytes);

    // the same cursor while following is still refused
    EActionFindPath following;
    Fill(following, vehicle, EActionFindPath::kStateFollow);
    following.mStreetMode = false;
    // The same two-node route again, so the cursor lies outside its piece just as before, but now
    // in a state that uses it.
    following.mMainPath = saved.mMainPath;
    following.mSmoothFrom = 5;
    following.mSmoothTo = 4;
    EActionFindPath refused;
    EXPECT_FALSE(ReadSaveRecord(refused, SaveRecordOf(following)));
}

TEST_F(FindPathSaveTest, ARecordCutShortAnywhereIsRefused)
{
    auto* vehicle = AddVehicle(0);
    EActionFindPath saved;
    Fill(saved, vehicle, EActionFindPath::kStateFollow);
    const std::string bytes = SaveRecordOf(saved);
    // every shorter record: the read fails, never reads past the end
    for (size_t length = 0; length < bytes.size(); length += 3)
    {
        EActionFindPath loaded;
        EXPECT_FALSE(ReadSaveRecord(loaded, bytes.substr(0, length))) << length;
    }
    // The uncut record must load, which shows that the failures above come from the cutting and
    // not from the record's contents.
    EActionFindPath whole;
    EXPECT_TRUE(ReadSaveRecord(whole, bytes));
}

// A car ordered over the streets and driven through the router's answers:
// mid-way on its street route, and after it dropped the street for free
// ground, where the join node (16) still names a node of the street route
// that the four-node main route no longer has. Both states read back and
// write the same bytes again.
TEST_F(FindPathSaveTest, ACarMidStreetRouteAndOneThatLeftTheStreetSaveAndLoad)
{
    // A budget of 0 switches smoothing off, so the routes keep the node counts given in the
    // answers while the cars are driven.
    k7_rf_smoothsteps.SetInt(0);
    const auto roundTrip = [this](EActionFindPath& action, const char* what)
    {
        SCOPED_TRACE(what);
        const std::string bytes = SaveRecordOf(action);
        EActionFindPath loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
        EXPECT_EQ(loaded.mJoinNode, action.mJoinNode);
        EXPECT_EQ(loaded.mJoinNodeCount, action.mJoinNodeCount);
        EXPECT_EQ(loaded.mStreetMode, action.mStreetMode);
        EXPECT_EQ(loaded.mState, action.mState);
        EXPECT_EQ(loaded.mSegment, action.mSegment);
        EXPECT_EQ(loaded.mMainPath.GetNodeCount(), action.mMainPath.GetNodeCount());
        // Comparing the bytes also covers the saved members that are not checked one by one above.
        EXPECT_EQ(SaveRecordOf(loaded), bytes);
        EXPECT_FALSE(mConsole->Has("?EActionFindPath::SerializeFrom failed"));
    };
    // a street route of 21 nodes: the first 16 bunched round the car (too
    // near to join), then one every 1000 from x 1000 to 5000; the join
    // route meets it at node 16
    ERouterPath street(ERouterPath::kTypePolyline);
    for (int32_t i = 0; i < 21; ++i)
    {
        // Node 15 lies at x 15, node 16 at 1000 * 1 and node 20 at 1000 * 5, which is where the
        // final pieces answered below begin.
        const float x = i < 16 ? static_cast<float>(i) : 1000.0f * static_cast<float>(i - 15);
        street.AppendPoint(kit::Vector(x, 0.0f, 0.0f, 1.0f), 0.0f, i == 0 ? 0 : 1);
    }
    // It ends at x 1000, the place of street node 16, and that is why the join node comes out as
    // 16.
    const ERouterPath joining = StraightRoute(kit::Vector(), kit::Vector(1000, 0, 0), 3);
    // Takes a car through the first two of three searches: each Update moves the action on to its
    // next search and Answer supplies the result for the following Update. It returns with the
    // final search still open, so the caller's answer decides whether the car stays on the street.
    const auto orderOverTheStreet = [&](EVehicle* vehicle)
    {
        auto* action = vehicle->PushAction<EActionFindPath>(0, 6000.0f, 0.0f, 0.0f, 0u);
        EXPECT_NE(action, nullptr);
        // ASSERT cannot be used in a lambda that returns a value, so null is handed back and the
        // callers assert on it.
        if (action == nullptr)
            return action;
        action->Update();
        EXPECT_TRUE(action->mStreetMode);
        Answer(vehicle, ERouterSearch::kStatusFound, street);
        action->Update();
        EXPECT_EQ(action->mState, EActionFindPath::kStateJoinSearch);
        Answer(vehicle, ERouterSearch::kStatusFound, joining);
        action->Update();
        EXPECT_EQ(action->mJoinNode, 16);
        EXPECT_EQ(action->mState, EActionFindPath::kStateFinalSearch);
        return action;
    };

    auto* onStreet = AddVehicle(0);
    auto* driving = orderOverTheStreet(onStreet);
    ASSERT_NE(driving, nullptr);
    // This piece runs the remaining 1000 straight to the ordered point, so the street stays
    // worthwhile and street mode is kept.
    Answer(onStreet, ERouterSearch::kStatusFound,
           StraightRoute(kit::Vector(5000, 0, 0), kit::Vector(6000, 0, 0), 2));
    driving->Update();
    ASSERT_EQ(driving->mState, EActionFindPath::kStateFollow);
    ASSERT_TRUE(driving->mStreetMode);
    // The car first has to drive the join route. The limit of 400 updates keeps a car that never
    // gets to the street from hanging the test; the assertion after the loop then reports it.
    for (int32_t tick = 0; tick < 400 && driving->mSegment != EActionFindPath::kPieceMain; ++tick)
        driving->Update();
    ASSERT_EQ(driving->mSegment, EActionFindPath::kPieceMain) << "on the street itself";
    roundTrip(*driving, "mid-way on the street");

    // a final piece that makes the street a detour: the car plans over free
    // ground and follows a route of four nodes
    auto* leaving = AddVehicle(0);
    // A second car is used because the first has already had its final search answered and is
    // following its route.
    auto* left = orderOverTheStreet(leaving);
    ASSERT_NE(left, nullptr);
    // With 1000 to join, 4000 along the street and 9000 for this piece the way would be 14000,
    // against 6000 straight to the ordered point.
    Answer(leaving, ERouterSearch::kStatusFound,
           StraightRoute(kit::Vector(5000, 0, 0), kit::Vector(5000, 9000, 0), 2));
    left->Update();
    // The same Update that drops street mode also leaves the action waiting for a new search,
    // which the next answer fills with the four-node route.
    ASSERT_FALSE(left->mStreetMode);
    Answer(leaving, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(6000, 0, 0), 4));
    left->Update();
    ASSERT_EQ(left->mState, EActionFindPath::kStateFollow);
    ASSERT_EQ(left->mMainPath.GetNodeCount(), 4);
    // Node 16 is far beyond the four-node route, yet the record must load because street mode is
    // off. With street mode on, a join node outside the main route is refused, as in the damage
    // cases.
    ASSERT_EQ(left->mJoinNode, 16);
    roundTrip(*left, "off the street, the join node left from the street route");
    // The setting is shared by the whole program, so it is put back for the tests that run
    // afterwards.
    k7_rf_smoothsteps.SetInt(5);
}
