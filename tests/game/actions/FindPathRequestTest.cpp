// The find-path action's set-ups and pushes, its route requests, the state
// machine per search status, the street route's three pieces, Stop and the
// registration.

#include "FindPathTestFixture.h"
#include "game/actions/EActionRedirectCar.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/map/EPath.h"
#include "game/persons/PersonRole.h"

#include <cmath>
#include <string>
#include <vector>

using namespace findpathtest;

namespace
{

// Stands for the class names that decide what a stopping find-path does.
class NextTurnTo final : public EAction
{
    // The registered name string is what sets this class apart from NextNop. Both report running
    // forever and do nothing else, so a difference in how Stop treats them can come only from that
    // name.
    VX_ACTION_CLASS("EActionTurnTo")
    int32_t Update() override { return kActionRunning; }
};
class NextNop final : public EAction
{
    VX_ACTION_CLASS("EActionNOP")
    int32_t Update() override { return kActionRunning; }
};

// The tests step the action by hand. OrderTo gets the first request out, Answer gives that request
// a status and a route, and the following Update shows which state the action picks. Fields are
// read directly between the steps, so a test depends on the exact number of updates it makes.
class FindPathRequestTest : public FindPathTest
{
protected:
    // The smoothing cursor is asserted as the found route leaves it: no
    // shortcut attempts move it on (FindPathSmoothTest covers those).
    void SetUp() override
    {
        FindPathTest::SetUp();
        k7_rf_smoothsteps.SetInt(0);
    }
    void TearDown() override
    {
        // Without this the 0 from SetUp would carry over into tests that run later. SetUp does not
        // save the earlier value, so 5 is put back as a literal.
        k7_rf_smoothsteps.SetInt(5);
        FindPathTest::TearDown();
    }
    // A find-path of the owner to the point, set up and prepared (state 0
    // run): the first request is out.
    EActionFindPath* OrderTo(EGenericObject* owner, const kit::Vector& point, uint32_t setupFlags = 0)
    {
        // The argument types choose the set-up. An unsigned fourth value is taken as set-up flags,
        // whereas a float in the same place would be an arrival heading, so setupFlags must stay
        // unsigned.
        auto* action = owner->PushAction<EActionFindPath>(0, point.x, point.y, point.z, setupFlags);
        EXPECT_NE(action, nullptr);
        // EXPECT_NE records a failure but lets the helper go on, and ASSERT_NE cannot be used in a
        // function that returns a value. The null check therefore guards the update here, and
        // callers assert the returned pointer again.
        if (action != nullptr)
        {
            EXPECT_EQ(action->Update(), kActionRunning);
        }
        return action;
    }
    // The force-street trace answers blocked or free.
    void SetLineBlocked(bool blocked)
    {
        // The flag is captured by value because the router keeps the trace and calls it after this
        // helper has returned.
        mRouter->SetHitTrace(
            [blocked](const kit::Vector&, const kit::Vector&, int32_t column, int32_t mask, const EActor*,
                      const EActor*, EActor*&, kit::Vector&)
            {
                // These checks run inside each trace call, so every test that calls SetLineBlocked
                // also pins the column and mask the action passes, not just its reaction to the
                // answer.
                EXPECT_EQ(column, 18);
                EXPECT_EQ(mask, 64);
                return blocked;
            });
    }
};

} // namespace

// ---- Set-ups and pushes

TEST_F(FindPathRequestTest, EachSetUpStoresItsGoalAndClearsTheGoalFlags)
{
    auto* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(500.0f, 0.0f, 0.0f));

    EActionFindPath toPoint;
    // The fields are dirtied first. On a fresh action they might already be clear, and the checks
    // below could not tell a set-up that resets them from one that leaves them alone.
    toPoint.mGroupSlotDone = toPoint.mStreetEndTried = toPoint.mStreetEndAdjusted = true;
    toPoint.mIndicator = 2;
    toPoint.mIndicatorEnd = 40.0f;
    ASSERT_TRUE(toPoint.InitToPoint(person, 10.0f, 20.0f, 30.0f, 3));
    EXPECT_EQ(toPoint.mTargetId, -1);
    EXPECT_EQ(toPoint.mSetupFlags, 3u);
    EXPECT_FALSE(toPoint.mHasArrivalHeading);
    EXPECT_FALSE(toPoint.mGroupSlotDone || toPoint.mStreetEndTried || toPoint.mStreetEndAdjusted);
    EXPECT_EQ(toPoint.mIndicator, 0);
    EXPECT_EQ(toPoint.mIndicatorEnd, 0.0f);
    // Set-up flags of 3 leave no trace here: the request flags start at 2. The 0x8000 that set-up
    // flag bit 1 brings is checked on the request that goes out, in the table of the person
    // request test.
    EXPECT_EQ(toPoint.mRequestFlags, 2u);
    EActionInfo info;
    toPoint.GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_EQ(info.GetFloat(0), 10.0f);
    EXPECT_EQ(info.GetFloat(1), 20.0f);
    EXPECT_EQ(info.GetFloat(2), 30.0f);

    EActionFindPath withHeading;
    ASSERT_TRUE(withHeading.InitToPointWithHeading(person, 1.0f, 2.0f, 3.0f, 1.5f));
    EXPECT_TRUE(withHeading.mHasArrivalHeading);
    EXPECT_EQ(withHeading.mArrivalHeading, 1.5f);
    EXPECT_EQ(withHeading.mSetupFlags, 0u);

    EActionFindPath toObject;
    ASSERT_TRUE(toObject.InitToObject(person, target, 25, 7.0f, 50.0f, 200.0f));
    EXPECT_EQ(toObject.mTargetId, target->GetId());
    EXPECT_EQ(toObject.mApproachKind, 25);
    EXPECT_EQ(toObject.mSightRadius, 7.0f);
    EXPECT_EQ(toObject.mArrivalGap, 50.0f);
    EXPECT_EQ(toObject.mHoldGap, 200.0f);
    // The expected stand point is asked of the target with the same person and the same kind 25,
    // so the test follows whatever position the object offers for that kind instead of fixing
    // coordinates.
    const kit::Vector stand = target->GetCommandTargetPosition(person, 25, kit::Vector());
    EXPECT_EQ(toObject.mTargetPoint.x, stand.x);
    EXPECT_EQ(toObject.mTargetPoint.y, stand.y);
    // A null object makes the set-up return false, even on an action that was set up successfully
    // just before.
    EXPECT_FALSE(toObject.InitToObject(person, nullptr, 25, 0.0f, 0.0f, 0.0f));

    EActionFindPath toTarget;
    // The caller's target lives on the stack here. The action holds its own copy, so it does not
    // depend on how long the caller keeps the original.
    const EPositionTarget given(kit::Vector(7.0f, 8.0f, 9.0f));
    ASSERT_TRUE(toTarget.InitToTarget(person, &given));
    ASSERT_NE(toTarget.mTarget, nullptr);
    EXPECT_NE(toTarget.mTarget.get(), &given) << "a copy of the target";
    EXPECT_EQ(toTarget.mTarget->GetPosition(0)->x, 7.0f);
    toTarget.GetInfo(&info);
    // The same info object still held 10, 20 and 30 from the first action, so reading 0 also shows
    // that GetInfo overwrites the old goal.
    EXPECT_EQ(info.GetFloat(0), 0.0f) << "no goal point";
}

TEST_F(FindPathRequestTest, ThePushFormsReachTheirSetUps)
{
    auto* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(500.0f, 0.0f, 0.0f));

    // Each push goes to the same person and nothing is cleared in between, so the count grows by
    // one for each accepted form and reaches 5 before the refused ones are tried.
    auto* point = person->PushAction<EActionFindPath>(0, 1.0f, 2.0f, 3.0f);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->mSetupFlags, 0u);
    auto* flagged = person->PushAction<EActionFindPath>(0, 1.0f, 2.0f, 3.0f, 2u);
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(flagged->mSetupFlags, 2u);
    // Compared with the push before it, only the type of the last argument differs: 2u is stored
    // as set-up flags, 0.5f as a heading.
    auto* heading = person->PushAction<EActionFindPath>(0, 1.0f, 2.0f, 3.0f, 0.5f);
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->mHasArrivalHeading);
    // the object form's three values default to 0, 50 and 200
    auto* object = person->PushAction<EActionFindPath>(0, static_cast<EActor*>(target), 25);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->mSightRadius, 0.0f);
    EXPECT_EQ(object->mArrivalGap, 50.0f);
    EXPECT_EQ(object->mHoldGap, 200.0f);
    const EPositionTarget given(kit::Vector(7.0f, 8.0f, 9.0f));
    auto* routeTarget = person->PushAction<EActionFindPath>(0, static_cast<const ERouteTarget*>(&given));
    ASSERT_NE(routeTarget, nullptr);
    EXPECT_EQ(person->GetActionCount(), 5);

    // a null object or route target is refused before anything is made
    EXPECT_EQ(person->PushAction<EActionFindPath>(0, static_cast<EActor*>(nullptr), 25), nullptr);
    // The nulls are cast to a pointer type because a bare nullptr would not say which of the two
    // forms is meant.
    EXPECT_EQ(person->PushAction<EActionFindPath>(0, static_cast<const ERouteTarget*>(nullptr)), nullptr);
    EXPECT_EQ(person->GetActionCount(), 5);
}

TEST_F(FindPathRequestTest, OrderLegsAndTheQueuedRedirectReachTheSetUp)
{
    auto* vehicle = AddVehicle(0);
    // The redirect has to be in the list before the push. mHasRedirect is read right after the
    // push, before any update, so the set-up itself must have found it there.
    vehicle->GetActionList().Insert(0, new EActionRedirectCar());
    EOrderLeg leg;
    leg.mPoint = kit::Vector(100.0f, 0.0f, 0.0f);
    leg.mHasHeading = true;
    leg.mHeading = 0.25f;
    // The class is given only by name, so the callback sees a plain EAction and fills it through
    // InitOrderLeg. The leg is captured by reference, which is enough because the push uses the
    // callback before it returns.
    EAction* pushed = ActionPush::PushByName(*vehicle, 0, "EActionFindPath",
                                             [&leg](EAction& action, EGenericObject* owner)
                                             { return action.InitOrderLeg(owner, leg); });
    auto* action = dynamic_cast<EActionFindPath*>(pushed);
    ASSERT_NE(action, nullptr) << "the registered class is made by name";
    EXPECT_TRUE(action->mHasRedirect);
    EXPECT_TRUE(action->mHasArrivalHeading);
    EXPECT_EQ(action->mArrivalHeading, 0.25f);
    kit::Vector target;
    // The point of the order leg can be read back as the order's target, here x = 100.
    ASSERT_TRUE(action->GetOrderTarget(target));
    EXPECT_EQ(target.x, 100.0f);

    auto* object = Add(new EObject(), kit::Vector(300.0f, 0.0f, 0.0f));
    EOrderLeg objectLeg;
    objectLeg.mForm = EOrderLeg::kObject;
    objectLeg.mObject = object;
    objectLeg.mCommandKind = 24;
    // The integer arguments map by position to floats: 300 becomes the sight radius, 50 the
    // arrival gap and 200 the hold gap. Swapping two of them would compile and show up only in the
    // checks below.
    objectLeg.mArgs[0] = 300;
    objectLeg.mArgs[1] = 50;
    objectLeg.mArgs[2] = 200;
    EActionFindPath byObject;
    ASSERT_TRUE(byObject.InitOrderLeg(vehicle, objectLeg));
    EXPECT_EQ(byObject.mApproachKind, 24);
    EXPECT_EQ(byObject.mSightRadius, 300.0f);
    EXPECT_EQ(byObject.mArrivalGap, 50.0f);
    EXPECT_EQ(byObject.mHoldGap, 200.0f);
    // The object form passes its null check on to order legs: with the object taken away the same
    // leg is refused.
    objectLeg.mObject = nullptr;
    EXPECT_FALSE(byObject.InitOrderLeg(vehicle, objectLeg));
}

TEST_F(FindPathRequestTest, TheClassJoinsItsFixedEntry)
{
    // The id is pinned as a literal. A change in registration that moved the class to another
    // entry would fail here, even if the lookup by name still worked.
    EXPECT_EQ(EActionFindPath::StaticTypeId(), 51);
    EXPECT_STREQ(EActionFindPath::StaticClassName(), "EActionFindPath");
    EActionTypeRegistry& registry = *EActionTypeRegistry::GetInstance();
    EXPECT_EQ(registry.FindByName("EActionFindPath"), 51);
    // The registry hands out a new object that the caller owns, hence the unique_ptr. Checking id
    // and name on the instance ties it to the static values above.
    std::unique_ptr<EAction> made(registry.CreateByName("EActionFindPath"));
    ASSERT_NE(dynamic_cast<EActionFindPath*>(made.get()), nullptr);
    EXPECT_EQ(made->GetTypeId(), 51);
    EXPECT_STREQ(made->GetClassName(), "EActionFindPath");
}

// ---- Requests

TEST_F(FindPathRequestTest, APersonRequestsALocalSearchWithItsFlags)
{
    struct Case
    {
        const char* what;
        int32_t role;
        bool danger;
        bool selfLinked;
        uint32_t setupFlags;
        int32_t flags;
    };
    // A request normally starts from 0x2 and conditions add bits: drowning gives 0x2 | 0x8 = 0xA,
    // and set-up flag bit 1 gives 0x8002. The fleeing person is the exception, since there 0x2 is
    // dropped and the flags are 0.
    const Case cases[] = {
        {"a plain walker", kPersonRoleCivilian, false, false, 0, 0x2},
        {"a drowning person may swim", kPersonRoleDrowning, false, false, 0, 0x2 | 0x8},
        {"a person fleeing a danger of kind 5", kPersonRoleCivilian, true, false, 0, 0},
        {"a person linked to itself", kPersonRoleSquad, false, true, 0, 0x2 | 0x100000},
        {"setup flag bit 1", kPersonRoleSquad, false, false, 2, 0x2 | 0x8000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* person = AddPerson();
        person->SetRole(c.role);
        if (c.danger)
        {
            PersonDanger danger;
            danger.mType = 5;
            person->mDangers.push_back(danger);
        }
        if (c.selfLinked)
            person->mLinkedPersonId = person->GetId();
        // Role, danger and link are set before this call because the update inside OrderTo already
        // builds the request. Changing them afterwards would not alter the flags read below.
        auto* action = OrderTo(person, kit::Vector(1000.0f, 0.0f, 0.0f), c.setupFlags);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->mState, EActionFindPath::kStateMainSearch);
        EXPECT_EQ(PendingKind(person), 1);
        EXPECT_EQ(PendingFlags(person), c.flags);
        EXPECT_FALSE(action->mStreetMode);
        EXPECT_FALSE(action->mBrakeAtEnd) << "persons never brake at the end";
        // The first update counts as attempt 1. The count matters because a fourth request without
        // a found route is refused.
        EXPECT_EQ(action->mAttempts, 1);
        // Being kinematic and having both movement markers at 1 belongs to a move under way, and
        // it holds from the first request on, before any route exists. Stop sets the markers back
        // to 0.
        EXPECT_TRUE(person->mKinematic);
        EXPECT_EQ(person->mMovementMarkers[0], 1);
        EXPECT_EQ(person->mMovementMarkers[1], 1);
        EXPECT_EQ(action->mSearchStamp, static_cast<uint32_t>(mGame->GetTick()));
        // Each row starts with a fresh person, so a danger, a link or a pending search cannot leak
        // into the next case.
        person->ClearActions();
        mScene->RemoveActor(person);
    }
}

TEST_F(FindPathRequestTest, AVehicleUsesTheStreetsUnlessTheLineIsBlockedNearbyOrItMayNot)
{
    struct Case
    {
        const char* what;
        int32_t functionType;
        bool blocked;
        float distance;
        bool onPath;
        int32_t kind;
    };
    // Kind 2 is the street search and kind 1 the local one. A blocked line alone does not rule out
    // the streets: at 2000, below the limit of 2500, the search is local, at 4000 it uses the
    // street. With a free line even a goal 500 away uses it. The two drones and the vehicle on a
    // map path search locally although their line is free and the goal is far.
    const Case cases[] = {
        {"a free line to a far goal", 0, false, 2000.0f, false, 2},
        {"a free line to a near goal", 0, false, 500.0f, false, 2},
        {"a blocked line to a goal nearer than 2500", 0, true, 2000.0f, false, 1},
        {"a blocked line to a goal beyond 2500", 0, true, 4000.0f, false, 2},
        {"a police drone", 303, false, 4000.0f, false, 1},
        {"a fire drone", 411, false, 4000.0f, false, 1},
        {"a vehicle on a map path", 0, false, 4000.0f, true, 1},
    };
    EPath path;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetLineBlocked(c.blocked);
        auto* vehicle = AddVehicle(c.functionType);
        if (c.onPath)
            vehicle->mCurrentPath = &path;
        auto* action = OrderTo(vehicle, kit::Vector(c.distance, 0.0f, 0.0f));
        ASSERT_NE(action, nullptr);
        // The trace result is stored whatever is decided from it: in the 4000 case the line counts
        // as blocked and the street is still chosen.
        EXPECT_EQ(action->mLineBlocked, c.blocked);
        EXPECT_EQ(action->mStreetMode, c.kind == 2);
        EXPECT_EQ(action->mBrakeAtEnd, true);
        if (c.kind == 2)
        {
            // without streets the street search fails at once: the vehicle
            // plans over free ground in the same tick and keeps polling
            EXPECT_EQ(action->Update(), kActionRunning);
            EXPECT_FALSE(action->mStreetMode);
            EXPECT_EQ(action->mState, EActionFindPath::kStateMainSearch);
        }
        // By now every row has a local request out, either from the start or after the street
        // search failed and the second update replaced it.
        EXPECT_EQ(PendingKind(vehicle), 1);
        vehicle->mCurrentPath = nullptr;
        vehicle->ClearActions();
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(FindPathRequestTest, ANonCivilVehicleClearsTheWayOnlyOnItsFirstAttempt)
{
    // A blocked line and a goal at 1000, nearer than 2500, make the first request a local one. Its
    // flags can then be read at once, without going through the street search first.
    SetLineBlocked(true);
    auto* engine = AddVehicle(8);
    auto* action = OrderTo(engine, kit::Vector(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->mClearWay);
    EXPECT_EQ(PendingFlags(engine), 0x2 | 0x10);
    // Calling StartSearch directly makes the second attempt without waiting for an answer to the
    // first. The flags go from 0x12 to 0x2, so clearing the way is dropped for the retry.
    action->StartSearch();
    EXPECT_FALSE(action->mClearWay);
    EXPECT_EQ(PendingFlags(engine), 0x2);

    auto* car = AddVehicle(0);
    auto* civil = OrderTo(car, kit::Vector(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(civil, nullptr);
    EXPECT_FALSE(civil->mClearWay);
    EXPECT_EQ(PendingFlags(car), 0x2);

    // the wheel loader asks for bulldozing
    auto* loader = AddVehicle(100);
    ASSERT_NE(OrderTo(loader, kit::Vector(1000.0f, 0.0f, 0.0f)), nullptr);
    // Only the 0x800 bit is compared, since this vehicle's request may carry other bits as well,
    // such as the 0x10 seen on the engine's first attempt.
    EXPECT_EQ(PendingFlags(loader) & 0x800, 0x800);
}

TEST_F(FindPathRequestTest, TheFourthRequestWithoutAFoundRouteIsRefused)
{
    auto* person = AddPerson();
    auto* action = OrderTo(person, kit::Vector(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(action, nullptr);
    // OrderTo has already made request 1, so these two calls bring the count to 3, the last value
    // at which a request still goes out.
    action->StartSearch();
    action->StartSearch();
    EXPECT_EQ(action->mAttempts, 3);
    EXPECT_EQ(action->mState, EActionFindPath::kStateMainSearch);
    // The refused call changes the state but not the count, which stays at 3. The action itself
    // finishes only on the next update, when it sees the no-route state.
    action->StartSearch();
    EXPECT_EQ(action->mState, EActionFindPath::kStateNoRoute);
    EXPECT_EQ(action->mAttempts, 3);
    EXPECT_EQ(action->Update(), kActionDone);

    // a found route counts the requests from 0 again
    auto* walker = AddPerson();
    auto* again = OrderTo(walker, kit::Vector(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(again, nullptr);
    again->StartSearch();
    Answer(walker, 5);
    // The count is set to a value other than 0, so the 0 checked at the end must come from the
    // found route.
    again->mAttempts = 2;
    Answer(walker, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(1000, 0, 0), 3));
    again->Update();
    EXPECT_EQ(again->mAttempts, 0);
}

TEST_F(FindPathRequestTest, AGoneOrHiddenTargetObjectRefusesTheRequest)
{
    // Both ways of losing the target are tried: hidden, where the object still exists, and removed
    // from the scene. They must end alike.
    for (const bool hide : {false, true})
    {
        SCOPED_TRACE(hide ? "hidden" : "gone");
        auto* person = AddPerson();
        auto* target = Add(new EObject(), kit::Vector(500.0f, 0.0f, 0.0f));
        auto* action = person->PushAction<EActionFindPath>(0, static_cast<EActor*>(target), 36);
        ASSERT_NE(action, nullptr);
        // PrepareGoal is called by hand instead of through Update, so the goal is resolved but no
        // request is out yet. That leaves room to take the target away just before StartSearch.
        ASSERT_TRUE(action->PrepareGoal());
        ASSERT_EQ(action->mTarget->GetType(), ERouteTarget::kTypeObject);
        if (hide)
            target->Hide();
        else
            mScene->RemoveActor(target);
        action->StartSearch();
        EXPECT_EQ(action->mState, EActionFindPath::kStateNoRoute);
        // The target is checked before anything reaches the router, so no search is left pending
        // for a goal that is gone.
        EXPECT_EQ(PendingKind(person), 0);
        EXPECT_EQ(action->Update(), kActionDone);
        person->ClearActions();
    }
}

TEST_F(FindPathRequestTest, InitToTargetGoesStraightToTheRequest)
{
    auto* person = AddPerson();
    const EPositionTarget given(kit::Vector(700.0f, 0.0f, 0.0f));
    auto* action = person->PushAction<EActionFindPath>(0, static_cast<const ERouteTarget*>(&given));
    ASSERT_NE(action, nullptr);
    // One update is enough to get from the set-up to a pending main search, as with a point goal.
    // The difference lies in the target, which keeps its x of 700 exactly.
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, EActionFindPath::kStateMainSearch);
    const ERouterSearch* search = mRouter->GetSearch(person);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(search->GetTarget(), nullptr);
    EXPECT_EQ(search->GetTarget()->GetPosition(0)->x, 700.0f) << "the given target, not a free spot";
}

// ---- The state machine

TEST_F(FindPathRequestTest, TheMainSearchStatusDecidesTheNextStep)
{
    // The statuses are written as numbers: 5 is still computing, 0 no route, 1 failed, 3 found and
    // 4 cut short by a limit. In the state column 1 is the main search, which OrderTo leaves the
    // action in, and 4 is following a route.
    struct Case
    {
        const char* what;
        bool vehicle;
        int32_t status;
        int32_t result;
        int32_t state;
        bool stillKinematic;
    };
    // a found route sets the unit off along it; one cut short by a search
    // limit is planned again once driven to its end (below)
    const Case cases[] = {
        {"a person still computing stops and waits", false, 5, kActionRunning, 1, true},
        {"a vehicle still computing drives on", true, 5, kActionRunning, 1, true},
        {"no route ends the action", false, 0, kActionDone, 1, true},
        {"a failed search ends the action", false, 1, kActionDone, 1, true},
        {"a found route is followed", false, 3, kActionRunning, 4, true},
        {"a route cut short is followed", false, 4, kActionRunning, 4, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // With the line blocked and the goal at 1000 the vehicle searches locally too. Its route
        // then goes straight to mMainPath, without the join and final pieces of a street route,
        // and both kinds of unit can share the checks.
        SetLineBlocked(true);
        EGenericObject* unit = c.vehicle ? static_cast<EGenericObject*>(AddVehicle(0)) : AddPerson();
        auto* action = OrderTo(unit, kit::Vector(1000.0f, 0.0f, 0.0f));
        ASSERT_NE(action, nullptr);
        Answer(unit, c.status, StraightRoute(unit->GetPosition(), kit::Vector(1000, 0, 0), 4));
        EXPECT_EQ(action->Update(), c.result);
        EXPECT_EQ(action->mState, c.state);
        EXPECT_EQ(unit->mKinematic, c.stillKinematic);
        if (c.status == 3 || c.status == 4)
        {
            EXPECT_EQ(action->mMainPath.GetNodeCount(), 4);
            // The cursor spans the whole route of four nodes, from index 0 to index 3. This holds
            // because SetUp turned the smoothing steps off.
            EXPECT_EQ(action->mSmoothFrom, 0);
            EXPECT_EQ(action->mSmoothTo, 3);
        }
        if (c.status == 4)
        {
            // at the end of the route cut short: plan again from here
            action->mTravelled = action->mMainPath.GetLength();
            EXPECT_EQ(action->Update(), kActionRunning);
            EXPECT_EQ(action->mState, EActionFindPath::kStatePlan);
            // Unlike the update that started following, the one that goes back to planning stops
            // the unit: it stands while the next route is worked out.
            EXPECT_FALSE(unit->mKinematic);
        }
        unit->ClearActions();
        mScene->RemoveActor(unit);
    }
}

TEST_F(FindPathRequestTest, ARouteCutShortFinishesWhenARedirectIsQueued)
{
    auto* vehicle = AddVehicle(0);
    vehicle->GetActionList().Insert(0, new EActionRedirectCar());
    // The action goes in at index 1, above the redirect at 0, which makes it the current one while
    // the redirect waits behind it. At index 0 it would be queued under the redirect instead.
    auto* action = vehicle->PushAction<EActionFindPath>(1, 1000.0f, 0.0f, 0.0f);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(vehicle->GetCurrentAction(), action);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_TRUE(action->mLocalOnly) << "a queued redirect plans locally";
    Answer(vehicle, ERouterSearch::kStatusCutShort, StraightRoute(kit::Vector(), kit::Vector(1000, 0, 0), 4));
    EXPECT_EQ(action->Update(), kActionRunning);
    // The route is remembered as cut short, yet it is still driven to its end first. What the flag
    // leads to is decided there: with a redirect waiting the action finishes, without one it goes
    // back to planning.
    EXPECT_TRUE(action->mReplanAfterLimit);
    // at the route's end it finishes instead of planning again
    action->mTravelled = action->mMainPath.GetLength();
    EXPECT_EQ(action->Update(), kActionDone);
}

TEST_F(FindPathRequestTest, AGoalOutOfReachEndsTheMoveOnceACutShortRouteGetsNoNearer)
{
    // the injured lies inside the box of a unit standing over him: the
    // search gets the lifter up to that box and no further
    auto* lifter = AddPerson();
    auto* injured = AddPerson(kit::Vector(600.0f, 0.0f, 0.0f));
    Add(new EObject(), kit::Vector(600.0f, 0.0f, 0.0f), 60.0f);
    auto* action = lifter->PushAction<EActionFindPath>(0, static_cast<EActor*>(injured), 36);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->Update(), kActionRunning);
    const kit::Vector boxEdge(530.0f, 0.0f, 0.0f);
    // The lifter starts 600 from the injured and this route ends 70 away from him. That is
    // progress, so the first cut-short route is followed by another plan.
    Answer(lifter, ERouterSearch::kStatusCutShort, StraightRoute(lifter->GetPosition(), boxEdge, 4));
    EXPECT_EQ(action->Update(), kActionRunning);
    // the first route cut short brought him nearer: at its end he plans again
    action->mTravelled = action->mMainPath.GetLength();
    // Nothing drives the lifter in this test. Setting the travelled length only marks the route as
    // finished, so he has to be placed at its end for the next plan to start from there.
    lifter->SetTransformRaw(boxEdge, kit::Matrix3());
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, EActionFindPath::kStatePlan);

    // planned again from the box's edge, the route cut short is where he
    // stands: the move ends there instead of planning the same goal again
    int32_t updates = 0;
    int32_t result = kActionRunning;
    // The limit of 20 updates turns endless replanning into a failed check instead of a hanging
    // test.
    while (result == kActionRunning && updates < 20)
    {
        result = action->Update();
        // Planning and following also take updates, during which no main search is waiting, so an
        // answer is given only when a request is really out. The route from the edge to the edge
        // has no length and leaves the distance at 70, no nearer than before.
        if (action->mState == EActionFindPath::kStateMainSearch && PendingKind(lifter) != 0)
            Answer(lifter, ERouterSearch::kStatusCutShort, StraightRoute(boxEdge, boxEdge, 2));
        ++updates;
    }
    EXPECT_EQ(result, kActionDone) << "still planning after " << updates << " steps";
}

TEST_F(FindPathRequestTest, AStreetRouteJoinsTheStreetAtACandidateBeyondTheLookAhead)
{
    auto* vehicle = AddVehicle(0);
    auto* action = OrderTo(vehicle, kit::Vector(6000.0f, 0.0f, 0.0f));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->mStreetMode);
    // nodes every 1000 along the street; all but the first lie beyond twice
    // the look-ahead
    const ERouterPath street = StraightRoute(kit::Vector(0, 0, 0), kit::Vector(6000, 0, 0), 7);
    Answer(vehicle, ERouterSearch::kStatusFound, street);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, EActionFindPath::kStateJoinSearch);
    // Node 0 lies at the vehicle and is too near. Nodes 1, 2 and 3, at 1000, 2000 and 3000, are
    // taken. Nodes 4 to 6 are beyond the look-ahead as well but are left out, so the list stops at
    // three.
    EXPECT_EQ(action->mJoinNodeCount, 3);
    EXPECT_EQ(action->mJoinNodes[0], 1);
    EXPECT_EQ(action->mJoinNodes[1], 2);
    EXPECT_EQ(action->mJoinNodes[2], 3);
    ASSERT_NE(action->mJoinTarget, nullptr);
    EXPECT_EQ(action->mJoinTarget->GetType(), ERouteTarget::kTypeMultiPosition);
    EXPECT_EQ(action->mJoinTarget->GetPositionCount(), 4) << "three candidates and the goal";
    const ERouterSearch* join = mRouter->GetSearch(vehicle);
    ASSERT_NE(join, nullptr);
    // The way to the street is itself a local search over free ground, with all four positions as
    // targets at once. Where its route ends tells which of them was reached.
    EXPECT_EQ(join->GetKind(), 1);
    EXPECT_EQ(join->GetTarget()->GetPositionCount(), 4);

    // the join route ends at candidate node 2: the final piece is requested
    // from the street's last node
    Answer(vehicle, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(2000, 0, 0), 3));
    EXPECT_EQ(action->Update(), kActionRunning);
    // The join route's end at x = 2000 matches node 2 of the street, so the street is entered
    // there and the nodes before it are skipped.
    EXPECT_EQ(action->mJoinNode, 2);
    EXPECT_EQ(action->mState, EActionFindPath::kStateFinalSearch);
    const ERouterSearch* final = mRouter->GetSearch(vehicle);
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetStartPosition().x, 6000.0f);

    // a final route that makes the street worth it: the route is driven
    Answer(vehicle, ERouterSearch::kStatusFound,
           StraightRoute(kit::Vector(6000, 0, 0), kit::Vector(6000, 10, 0), 2));
    action->Update();
    EXPECT_EQ(action->mState, EActionFindPath::kStateFollow);
    EXPECT_TRUE(action->mStreetMode);
    // Following starts on the join piece, with the street in mMainPath and the final piece coming
    // after it.
    EXPECT_EQ(action->mSmoothPath, EActionFindPath::kPieceJoin);
}

TEST_F(FindPathRequestTest, StreetJoinFallbacks)
{
    // no usable candidate: a plain local request
    auto* vehicle = AddVehicle(0);
    auto* action = OrderTo(vehicle, kit::Vector(6000.0f, 0.0f, 0.0f));
    ASSERT_NE(action, nullptr);
    // The whole street route is only 10 long, so neither node lies beyond the look-ahead and no
    // join search is made.
    Answer(vehicle, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(10, 0, 0), 2));
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, EActionFindPath::kStateMainSearch);
    EXPECT_FALSE(action->mStreetMode);
    EXPECT_EQ(PendingKind(vehicle), 1);

    // candidates that each make the way longer than the straight line
    auto* second = AddVehicle(0, kit::Vector(0, 0, 0));
    auto* detour = OrderTo(second, kit::Vector(3000.0f, 0.0f, 0.0f));
    ASSERT_NE(detour, nullptr);
    // The street leads away at a right angle to the goal. By way of the node at (0, 2000) the trip
    // is at least 2000 + 3606 = 5606, and by way of (0, 3000) at least 3000 + 4243 = 7243, against
    // 3000 in a straight line. Both candidates are dropped.
    ERouterPath away(ERouterPath::kTypePolyline);
    away.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
    away.AppendPoint(kit::Vector(0, 2000, 0), 0.0f, 1);
    away.AppendPoint(kit::Vector(0, 3000, 0), 0.0f, 1);
    Answer(second, ERouterSearch::kStatusFound, away);
    detour->Update();
    EXPECT_EQ(detour->mState, EActionFindPath::kStateMainSearch);
    EXPECT_FALSE(detour->mStreetMode);
    EXPECT_EQ(detour->mJoinNodeCount, 0);

    // a failed join search is asked again over free ground only
    auto* third = AddVehicle(0);
    auto* join = OrderTo(third, kit::Vector(6000.0f, 0.0f, 0.0f));
    ASSERT_NE(join, nullptr);
    Answer(third, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(6000, 0, 0), 7));
    join->Update();
    ASSERT_EQ(join->mState, EActionFindPath::kStateJoinSearch);
    Answer(third, ERouterSearch::kStatusNoPath);
    EXPECT_EQ(join->Update(), kActionRunning);
    // mLocalOnly is set so that the repeated request keeps off the streets. In the first fallback
    // above, by contrast, only the street mode is checked.
    EXPECT_TRUE(join->mLocalOnly);
    EXPECT_FALSE(join->mStreetMode);
    EXPECT_EQ(join->mState, EActionFindPath::kStateMainSearch);
    EXPECT_EQ(PendingKind(third), 1);

    // so is one that failed without a search: the vehicle stays where it
    // is instead of jumping onto the street
    auto* fourth = AddVehicle(0, kit::Vector(0, 500, 0));
    auto* unsearched = OrderTo(fourth, kit::Vector(6000.0f, 0.0f, 0.0f));
    ASSERT_NE(unsearched, nullptr);
    // This street begins at (1000, 0) while the vehicle stands at (0, 500), so any jump onto the
    // street would show in the position checked at the end.
    Answer(fourth, ERouterSearch::kStatusFound,
           StraightRoute(kit::Vector(1000, 0, 0), kit::Vector(6000, 0, 0), 6));
    unsearched->Update();
    ASSERT_EQ(unsearched->mState, EActionFindPath::kStateJoinSearch);
    Answer(fourth, ERouterSearch::kStatusFailed);
    EXPECT_EQ(unsearched->Update(), kActionRunning);
    EXPECT_TRUE(unsearched->mLocalOnly);
    EXPECT_EQ(unsearched->mState, EActionFindPath::kStateMainSearch);
    EXPECT_FLOAT_EQ(fourth->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(fourth->GetPosition().y, 500.0f);
}

TEST_F(FindPathRequestTest, AJoinRouteThatReachesTheGoalIsDrivenAlone)
{
    auto* vehicle = AddVehicle(0);
    auto* action = OrderTo(vehicle, kit::Vector(6000.0f, 0.0f, 0.0f));
    ASSERT_NE(action, nullptr);
    Answer(vehicle, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(6000, 0, 0), 7));
    action->Update();
    ASSERT_EQ(action->mState, EActionFindPath::kStateJoinSearch);
    // The route ends 900 beside the goal point, but far nearer to it than to the candidates at x =
    // 1000 to 3000. It counts as having reached the goal, the fourth position of the join target.
    Answer(vehicle, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(6000, 900, 0), 5));
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, EActionFindPath::kStateFollow);
    EXPECT_FALSE(action->mStreetMode);
    // The join route has replaced the street as main path: 5 nodes instead of 7. With the street
    // gone no final search is needed and the action follows at once.
    EXPECT_EQ(action->mMainPath.GetNodeCount(), 5);
    EXPECT_EQ(action->mSmoothTo, 4);
}

TEST_F(FindPathRequestTest, TheFinalSearchKeepsOrDropsTheStreet)
{
    struct Case
    {
        const char* what;
        int32_t status;
        float finalLength;
        int32_t state;
        bool streetMode;
    };
    // Each row joins at 1000 and then has 5000 of street left. A final piece of 10 makes 6010 in
    // total, close to the straight 6000, and the street is kept. A final piece of 9000 makes
    // 15000, and the action goes back to a local main search.
    const Case cases[] = {
        {"no final route: the street is driven without it", 0, 0.0f, 4, true},
        {"a final route of a sensible length", 3, 10.0f, 4, true},
        {"a final route that makes the street a detour", 3, 9000.0f, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* vehicle = AddVehicle(0);
        auto* action = OrderTo(vehicle, kit::Vector(6000.0f, 0.0f, 0.0f));
        ASSERT_NE(action, nullptr);
        Answer(vehicle, ERouterSearch::kStatusFound,
               StraightRoute(kit::Vector(), kit::Vector(6000, 0, 0), 7));
        action->Update();
        // The join route ends at street node 1, the first candidate, which takes the action to the
        // final search that each row then answers differently.
        Answer(vehicle, ERouterSearch::kStatusFound,
               StraightRoute(kit::Vector(), kit::Vector(1000, 0, 0), 3));
        action->Update();
        ASSERT_EQ(action->mState, EActionFindPath::kStateFinalSearch);
        Answer(vehicle, c.status,
               StraightRoute(kit::Vector(6000, 0, 0), kit::Vector(6000, c.finalLength, 0), 2));
        action->Update();
        EXPECT_EQ(action->mState, c.state);
        EXPECT_EQ(action->mStreetMode, c.streetMode);
        vehicle->ClearActions();
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(FindPathRequestTest, AStreetRouteWithoutItsFinalPieceEndsAtTheStreetsEnd)
{
    auto* vehicle = AddVehicle(0);
    auto* action = OrderTo(vehicle, kit::Vector(6000.0f, 0.0f, 0.0f));
    ASSERT_NE(action, nullptr);
    // The following state is set up by hand, which skips the three searches. An empty final path
    // on a street route is what remains when the final search finds nothing.
    action->mState = EActionFindPath::kStateFollow;
    action->mStreetMode = true;
    action->mMainPath = StraightRoute(kit::Vector(), kit::Vector(3000, 0, 0), 4);
    action->mFinalPath.Clear();
    action->mSegment = EActionFindPath::kPieceMain;
    action->mTravelled = 3000.0f;
    // The vehicle has to be moving before the update, or the check that it stopped would prove
    // nothing.
    ASSERT_TRUE(vehicle->mKinematic);
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_FALSE(vehicle->mKinematic) << "stopped where the street ends";
    EXPECT_TRUE(vehicle->IsParkedPose());
}

// ---- Stop

TEST_F(FindPathRequestTest, StopCancelsTheSearchAndStopsUnlessAMovementTakesOver)
{
    struct Case
    {
        const char* what;
        bool aborted;
        int32_t next;
        bool stops;
    };
    // next: 0 none, 1 a turn-to, 2 another kind, 3 a map path of mode 2
    const Case cases[] = {
        {"finished with nothing behind", false, 0, true},
        {"finished in front of a turn-to", false, 1, false},
        {"finished in front of another action", false, 2, true},
        {"finished on a map path of mode 2", false, 3, false},
        {"aborted in front of a turn-to", true, 1, true},
    };
    EPath path;
    path.mCollisionMode = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* vehicle = AddVehicle(0);
        auto* action = OrderTo(vehicle, kit::Vector(1000.0f, 0.0f, 0.0f));
        ASSERT_NE(action, nullptr);
        // A request must really be pending here, otherwise finding none after Stop would not show
        // that it was cancelled.
        ASSERT_NE(PendingKind(vehicle), 0);
        // Inserting at index 0 puts the new action behind the find-path, where Stop looks for what
        // comes next.
        if (c.next == 1)
            vehicle->GetActionList().Insert(0, new NextTurnTo());
        else if (c.next == 2)
            vehicle->GetActionList().Insert(0, new NextNop());
        else if (c.next == 3)
            vehicle->mCurrentPath = &path;
        action->Stop(c.aborted);
        EXPECT_EQ(PendingKind(vehicle), 0) << "no search is left behind";
        // Only a movement that takes over keeps the unit kinematic: a turn-to waiting behind or a
        // map path of mode 2. The last row shows that an abort stops the vehicle even with a
        // turn-to waiting.
        EXPECT_EQ(vehicle->mKinematic, !c.stops);
        EXPECT_TRUE(vehicle->IsParkedPose()) << "the stop hook runs in every case";
        EXPECT_EQ(vehicle->mMovementMarkers[0], 0);
        EXPECT_EQ(vehicle->mMovementMarkers[1], 0);
        vehicle->mCurrentPath = nullptr;
        // Stop was called directly and did not take the action off the list, so the list is
        // emptied by hand before the vehicle goes.
        vehicle->GetActionList().Clear();
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(FindPathRequestTest, AHostPublishesTheRouteAndClearsItOnStop)
{
    // The game type is set before the order, so that it is already in force when the found route
    // is taken over and published on the person.
    mGame->SetGameType(1);
    auto* person = AddPerson();
    auto* action = OrderTo(person, kit::Vector(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->mBrakeAtEnd);
    Answer(person, ERouterSearch::kStatusFound, StraightRoute(kit::Vector(), kit::Vector(1000, 0, 0), 4));
    action->Update();
    ASSERT_NE(person->GetRouterPath(), nullptr);
    EXPECT_EQ(person->GetRouterPath()->GetNodeCount(), 4);
    action->Stop(true);
    // The published path object stays on the person and is emptied, so the pointer remains valid
    // but has no nodes. The distance goes to -1, which cannot be mistaken for a remaining length
    // of 0.
    EXPECT_EQ(person->GetRouterPath()->GetNodeCount(), 0);
    EXPECT_EQ(person->mRouteDistanceServer, -1.0f);
    EXPECT_GE(person->mIdles, 1) << "a stopped person idles";
}

TEST_F(FindPathRequestTest, TheTargetSpeedFollowsTheLinkedPersonThePathAndTheLimit)
{
    auto* person = AddPerson();
    const float own = person->GetMoveSpeed();
    // The speed limit used below is this speed minus 1, so the person must be faster than 1 for
    // the limit to stay above 0.
    ASSERT_GT(own, 1.0f);
    // The action is never pushed or updated. The set-up gives it the owner, and that is enough to
    // ask for its speeds.
    EActionFindPath action;
    ASSERT_TRUE(action.InitToPoint(person, 100.0f, 0.0f, 0.0f, 0));
    EXPECT_EQ(action.GetMaxSpeed(), own);
    action.mSpeedLimit = own - 1.0f;
    EXPECT_EQ(action.GetTargetSpeed(false, false), own - 1.0f);
    // With the first argument true the limit is passed over and the person's own speed comes back,
    // although mSpeedLimit is still set.
    EXPECT_EQ(action.GetTargetSpeed(true, false), own);

    EPath path;
    person->mCurrentPath = &path;
    person->mPathSpeed = 9.0f;
    EXPECT_EQ(action.GetMaxSpeed(), 9.0f);
    auto* leader = AddPerson();
    person->mLinkedPersonId = leader->GetId();
    // The map path with its speed of 9 is still set at this point, so the link to the leader takes
    // precedence over the path, and the path over the person's own speed.
    EXPECT_EQ(action.GetMaxSpeed(), leader->GetMoveSpeed()) << "a linked person keeps to the other's pace";
    // The path is a local of this test while the person stays in the scene until the tear-down, so
    // the pointer must not outlive it.
    person->mCurrentPath = nullptr;
}
