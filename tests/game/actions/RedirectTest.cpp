// Traffic redirection: the officer's choice of street, his facing and the
// trigger area in front of him, which vehicles he turns back (and which he
// leaves alone, once and for all), the redirected vehicle's lane switch,
// its return to the lane and its reroute, and the saved states.

#include "StreetActionsFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionRedirect.h"
#include "game/actions/EActionRedirectCar.h"
#include "game/actions/EScriptActions.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/map/ETrigger.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/scene/EModManager.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLMath.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265358979323846f;

// Stands in for the mission in these tests. It logs each vehicle it is asked about in asked and
// vetoes those whose ids a test has put in refused. With refused empty it allows everything.
class RedirectMission : public boarding::BoardingMission
{
public:
    bool CanRedirect(EPerson* person, EGenericObject* object) override
    {
        // A null object is logged as -1, so the query still shows up in asked instead of being
        // lost.
        asked.push_back(object != nullptr ? object->GetId() : -1);
        (void)person;
        return refused.count(object != nullptr ? object->GetId() : -1) == 0;
    }
    std::set<int32_t> refused;
    std::vector<int32_t> asked;
};

// The heading difference folded into 0..pi.
float Difference(float a, float b)
{
    // fmod drops whole turns and the next line takes the shorter way round. Headings 3.0 and -3.0
    // differ by 6.0, which is above pi, so the result is about 0.283. Without the fold, two nearly
    // equal headings on either side of pi would look far apart.
    float d = std::fmod(std::fabs(a - b), 2.0f * kPi);
    return d > kPi ? 2.0f * kPi - d : d;
}

float Heading(const EGenericObject& object)
{
    // Column 0 is the object's own x axis in world space, the way it faces. The heading is
    // therefore in radians, 0 along +x and pi/2 along +y.
    const kit::Vector x = object.GetRotation().Column(0);
    return std::atan2(x.y, x.x);
}

class RedirectTest : public StreetActionsTest
{
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the lines below use its game, scene and console.
        StreetActionsTest::SetUp();
        mRedirectMission = new RedirectMission();
        mGame->SetMission(mRedirectMission);
        // The inherited pointer has to name the same mission the game now holds, otherwise the
        // fixture would go on with the earlier one.
        mMission = mRedirectMission;
        mOfficer = AddOfficer(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f);
        // Dropping what the set-up printed lets the tests count their own messages exactly.
        mConsole->Forget();
    }
    void TearDown() override
    {
        // A test may install a lambda that refers to its own local variables. Those are gone once
        // the test body ends, so the router must let go of it before the rest of the teardown
        // runs.
        ERouteFinder::GetInstance()->SetCollisionTest(nullptr);
        StreetActionsTest::TearDown();
    }
    // A path through the points, with lanes of the default width.
    EPath* AddPath(std::initializer_list<kit::Vector> points, bool traffic = true, float speed = 5.0f,
                   int32_t kind = kPathForward)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        for (const kit::Vector& p : points)
            path->GetCentreLine().AddPoint(p, false);
        path->mPreferred = traffic;
        path->mSpeed = speed;
        path->SetKind(kind);
        // This comes after the points are in, since the lanes are made from the centre line.
        // AddPath({}) therefore gives a path without lanes, which the set-up test of the
        // redirected car relies on.
        path->UpdateWidths(true);
        return path;
    }
    // A car at the point facing the heading, following the path (flag set).
    boarding::BoardingVehicle* AddCar(const kit::Vector& at, float headingDegrees, EPath* path)
    {
        auto* car = Add(new boarding::BoardingVehicle(), at);
        Place(*car, at, headingDegrees);
        car->mCurrentPath = path;
        // Cars start out in the forward direction, so their own lane is GetLaneForDirection(true)
        // and the other one is GetLaneForDirection(false).
        car->mPathForward = true;
        return car;
    }
    EActionRedirect* Redirect()
    {
        // The action is only put in the officer's list here. The tests then call Update
        // themselves, one call for each step they want to look at.
        auto* action = mOfficer->PushAction<EActionRedirect>(0);
        EXPECT_NE(action, nullptr);
        return action;
    }

    RedirectMission* mRedirectMission = nullptr;
    boarding::BoardingPerson* mOfficer = nullptr;
};

TEST_F(RedirectTest, TheStreetIsTheBestScoredSlowPathAndTheOfficerFacesItsTraffic)
{
    // Paths run along y beside the officer (who looks along +x), so only
    // their distance counts: a path no spawn point uses counts ten times as
    // far. One running towards +y makes him face -y; one towards -y, +y.
    struct PathSpec
    {
        // The officer stands at the origin, so the distance that counts is the absolute value of
        // x. The sign just picks the side of him the path runs on.
        float x;
        bool towardsPlusY;
        bool traffic;
        float speed;
    };
    struct Case
    {
        const char* name;
        std::vector<PathSpec> paths;
        int32_t winner; // index; -1 none
    };
    // The first two cases sit on either side of the tenfold weight: 50 * 10 = 500 beats 600, while
    // 70 * 10 = 700 loses to it. In the third, 600 and 60 * 10 tie. In the fourth, the path 20
    // away would win on distance, but speed 16.0 rules it out while 15.9 is still accepted.
    const Case cases[] = {
        {"the quiet path 50 away scores 500, below the traffic path 600 away",
         {{600.0f, true, true, 5.0f}, {-50.0f, false, false, 5.0f}},
         1},
        {"the quiet path 70 away scores 700, above the traffic path 600 away",
         {{600.0f, true, true, 5.0f}, {-70.0f, false, false, 5.0f}},
         0},
        {"equal scores keep the earlier path", {{-600.0f, false, true, 5.0f}, {60.0f, true, false, 5.0f}}, 0},
        {"a fast path never wins", {{20.0f, true, true, 16.0f}, {-300.0f, false, true, 15.9f}}, 1},
        {"only fast paths: none", {{20.0f, true, true, 16.0f}}, -1},
        {"no path at all", {}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Paths left from the previous case would compete with the new ones. Clearing the scene
        // takes the officer with it, so he is added again before anything uses mOfficer.
        mScene->Clear();
        mConsole->Forget();
        mOfficer = AddOfficer(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f);
        std::vector<EPath*> paths;
        for (const PathSpec& p : c.paths)
        {
            // Each path runs from one side of y = 0 to the other, so its nearest point to the
            // officer is (x, 0) whichever way it runs.
            const float from = p.towardsPlusY ? -1000.0f : 1000.0f;
            paths.push_back(
                AddPath({kit::Vector(p.x, from, 0.0f), kit::Vector(p.x, -from, 0.0f)}, p.traffic, p.speed));
        }
        EActionRedirect* redirect = Redirect();
        ASSERT_NE(redirect, nullptr);
        if (c.winner < 0)
        {
            // With no usable street the first update already ends the action. It prints one
            // message and lays no trigger, which the id of -1 shows.
            EXPECT_EQ(redirect->Update(), kActionDone);
            EXPECT_EQ(ConsoleCount("no path found for redirect."), 1);
            EXPECT_EQ(redirect->GetTriggerId(), -1);
            continue;
        }
        EXPECT_EQ(redirect->Update(), kActionRunning);
        // The text is the shared ending of the two failure messages, "no path found for redirect."
        // and "path not valid for redirect."
        EXPECT_EQ(ConsoleCount("redirect."), 0);
        const float expected = c.paths[static_cast<size_t>(c.winner)].towardsPlusY ? -kPi / 2.0f : kPi / 2.0f;
        EXPECT_LT(Difference(Heading(*mOfficer), expected), 1e-3f);
    }
}

TEST_F(RedirectTest, TheSetUpPaddlesTurnsAgainstABackwardPathAndLaysTheTrigger)
{
    // a backward path running towards -y: its traffic comes from -y
    EPath* street = AddPath({kit::Vector(-200.0f, 1000.0f, 0.0f), kit::Vector(-200.0f, -1000.0f, 0.0f)}, true,
                            5.0f, kPathBackward);
    ASSERT_NE(street, nullptr);
    // Searches made while the scene was set up are dropped, so the count of one further down
    // belongs to the officer's turn.
    mSearches.clear();
    EActionRedirect* redirect = Redirect();
    EXPECT_EQ(redirect->Update(), kActionRunning);
    // A single update does the whole set-up: the animation, the paddle, the turn and the trigger.
    EXPECT_FALSE(redirect->IsSetUpPending());
    ASSERT_FALSE(mOfficer->played.empty());
    EXPECT_EQ(mOfficer->played.front(), "sendvehicle");
    EXPECT_EQ(mOfficer->GetEquipment(), EActionRedirect::kSignalPaddle);
    EXPECT_LT(Difference(Heading(*mOfficer), -kPi / 2.0f), 1e-3f) << "towards -y, against the traffic";
    ASSERT_EQ(mSearches.size(), 1u);
    EXPECT_FLOAT_EQ(mSearches[0].radius, 10.0f);
    EXPECT_FLOAT_EQ(mSearches[0].margin, 0.5f);

    ETrigger* trigger = mScene->GetTrigger(redirect->GetTriggerId());
    ASSERT_NE(trigger, nullptr);
    EXPECT_FALSE(trigger->IsMeshVisible());
    EXPECT_FLOAT_EQ(trigger->GetHeight(), 300.0f);
    // 100 to 300 in front (along -y), 400 either side, 150 below him
    EXPECT_NEAR(trigger->GetBoxMin().y, -300.0f, 1e-2f);
    // He faces -y, so the near edge at 100 becomes the box's maximum and the far edge at 300 its
    // minimum.
    EXPECT_NEAR(trigger->GetBoxMax().y, -100.0f, 1e-2f);
    EXPECT_NEAR(trigger->GetBoxMin().x, -400.0f, 1e-2f);
    EXPECT_NEAR(trigger->GetBoxMax().x, 400.0f, 1e-2f);
    // With the bottom 150 below him and a height of 300, the area reaches from z = -150 to z =
    // 150.
    EXPECT_NEAR(trigger->GetBoxMin().z, -150.0f, 1e-2f);

    // the trigger leaves the scene with the action; Stop idles him
    // (updated directly, the action never started, so clearing the list
    // does not stop it: Stop is called as the list would)
    const int32_t triggerId = redirect->GetTriggerId();
    redirect->Stop(true);
    EXPECT_EQ(mOfficer->played.back(), "<idle>");
    mOfficer->ClearActions();
    // The id was read before ClearActions, because the action and its GetTriggerId are gone after
    // it.
    EXPECT_EQ(mScene->GetTrigger(triggerId), nullptr);
}

TEST_F(RedirectTest, AFailedTurnOrAOnePointStreetEndsTheAction)
{
    EPath* street = AddPath({kit::Vector(200.0f, -1000.0f, 0.0f), kit::Vector(200.0f, 1000.0f, 0.0f)});
    // He starts out facing +x. The street's traffic runs towards +y, so a successful turn would
    // have left him facing -y, and the check below can tell the two apart.
    const kit::Matrix3 before = mOfficer->GetRotation();
    // The hook reports no free place at all, which makes the turn fail.
    mFreePlace = [](EActor*, kit::Vector&) { return false; };
    EActionRedirect* redirect = Redirect();
    EXPECT_EQ(redirect->Update(), kActionDone);
    EXPECT_EQ(ConsoleCount("?Could not rotate owner to face against path dir"), 1);
    EXPECT_LT(Difference(Heading(*mOfficer), HeadingFromMatrix(before)), 1e-4f) << "the old rotation is back";
    EXPECT_EQ(redirect->GetTriggerId(), -1);
    mOfficer->ClearActions();

    // With the hook removed the turn can succeed again, so the second half fails because of the
    // street and not because of the turn.
    mFreePlace = nullptr;
    street->GetCentreLine().Clear();
    // A single point gives the street no direction, so there is nothing to face against.
    street->GetCentreLine().AddPoint(kit::Vector(200.0f, 0.0f, 0.0f), false);
    // The lanes still follow the old two-point line until the widths are updated.
    street->UpdateWidths(true);
    redirect = Redirect();
    EXPECT_EQ(redirect->Update(), kActionDone);
    EXPECT_EQ(ConsoleCount("path not valid for redirect."), 1);
}

TEST_F(RedirectTest, OncomingPathFollowersInTheAreaAreTurnedBackOnceAndTheOthersLeftAlone)
{
    // the street along x; the officer at the origin faces +x, its traffic
    // comes along -x towards him
    EPath* street = AddPath({kit::Vector(3000.0f, 600.0f, 0.0f), kit::Vector(-3000.0f, 600.0f, 0.0f)});
    EActionRedirect* redirect = Redirect();
    // This update does the set-up while the street is still empty. Facing +x, the officer gets an
    // area of x from 100 to 300 and y from -400 to 400, and the cars are placed to fit it.
    ASSERT_EQ(redirect->Update(), kActionRunning);
    ASSERT_LT(Difference(Heading(*mOfficer), 0.0f), 1e-3f);

    enum Kind
    {
        kOncoming,
        kSameWay,
        kNoPath,
        kFlagClear,
        kPhysics,
        kBusyHead,
        kOutside,
    };
    struct Case
    {
        Kind kind;
        float y;
        bool redirected;
        // Being seen is separate from being redirected. A vehicle in the seen set is passed over
        // in later updates, even if it was left alone the first time.
        bool seen;
    };
    // Cars without a path or with the flag clear are skipped without being remembered. The
    // physics-driven car and the one with a busy head are remembered although nothing is pushed on
    // them.
    const Case cases[] = {
        {kOncoming, -300.0f, true, true}, {kSameWay, -240.0f, false, true},
        {kNoPath, -180.0f, false, false}, {kFlagClear, -120.0f, false, false},
        {kPhysics, -60.0f, false, true},  {kBusyHead, 0.0f, false, true},
        {kOutside, 60.0f, false, false},
    };
    std::vector<boarding::BoardingVehicle*> cars;
    for (const Case& c : cases)
    {
        // x = 200 is the middle of the area, and x = 400 lies 100 beyond its far edge.
        const float x = c.kind == kOutside ? 400.0f : 200.0f;
        // Heading 170 is 10 degrees off straight at the officer and still counts as oncoming.
        // Heading 10 is just as far off his own direction and counts as driving his way.
        auto* car = AddCar(kit::Vector(x, c.y, 0.0f), c.kind == kSameWay ? 10.0f : 170.0f, street);
        if (c.kind == kNoPath)
            car->mCurrentPath = nullptr;
        if (c.kind == kFlagClear)
            car->mPathForward = false;
        if (c.kind == kPhysics)
            car->mPhysicsDriven = true;
        // A wait that can't be interrupted, at the head of the list, is what makes this car busy.
        if (c.kind == kBusyHead)
            car->PushAction<EActionWait>(0, 5.0f)->SetInterruptible(false);
        cars.push_back(car);
    }
    EXPECT_EQ(redirect->Update(), kActionRunning);
    for (size_t i = 0; i < cars.size(); ++i)
    {
        SCOPED_TRACE(static_cast<int>(cases[i].kind));
        const auto* pushed =
            dynamic_cast<const EActionRedirectCar*>(cars[i]->FindAction("EActionRedirectCar"));
        // The search returns null when no such action is in the list, so the pointer itself says
        // whether the car was redirected.
        EXPECT_EQ(pushed != nullptr, cases[i].redirected);
        if (pushed != nullptr)
        {
            EXPECT_FALSE(pushed->KeepsLane());
            EXPECT_FALSE(pushed->ForcesReroute());
            EXPECT_EQ(cars[i]->GetActionCount(), 1);
        }
        EXPECT_EQ(redirect->GetSeenVehicles().count(cars[i]->GetId()) == 1, cases[i].seen);
    }

    // a vehicle seen driving the officer's way stays alone after it turns
    cars[1]->SetTransformRaw(cars[1]->GetPosition(),
                             kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), kPi));
    // Without its action, a second redirection of this car would show up again. The other car now
    // heads towards the officer, so only the seen set keeps both of them alone.
    cars[0]->ClearActions();
    EXPECT_EQ(redirect->Update(), kActionRunning);
    EXPECT_FALSE(cars[1]->HasAction("EActionRedirectCar"));
    EXPECT_FALSE(cars[0]->HasAction("EActionRedirectCar")) << "handled once";
}

TEST_F(RedirectTest, TheMissionsVetoEndsTheUpdateAndFreeplayTrainsAreSpared)
{
    EPath* street = AddPath({kit::Vector(3000.0f, 600.0f, 0.0f), kit::Vector(-3000.0f, 600.0f, 0.0f)});
    EActionRedirect* redirect = Redirect();
    ASSERT_EQ(redirect->Update(), kActionRunning);
    auto* first = AddCar(kit::Vector(200.0f, -200.0f, 0.0f), 180.0f, street);
    auto* second = AddCar(kit::Vector(200.0f, 200.0f, 0.0f), 180.0f, street);
    // Both cars are refused because the order in which the area yields them is not fixed.
    // Whichever comes first is the one the mission is asked about.
    mRedirectMission->refused = {first->GetId(), second->GetId()};
    EXPECT_EQ(redirect->Update(), kActionRunning);
    ASSERT_EQ(mRedirectMission->asked.size(), 1u) << "the first refusal ends the update";
    EXPECT_EQ(redirect->GetSeenVehicles().size(), 1u) << "the refused vehicle counts as seen";
    // With the veto lifted, the next update passes over the car already seen and redirects the
    // other one.
    mRedirectMission->refused.clear();
    EXPECT_EQ(redirect->Update(), kActionRunning);
    EXPECT_EQ(redirect->GetSeenVehicles().size(), 2u);
    // Adding the two flags gives 1 whichever car was refused first, so the check does not depend
    // on the order.
    EXPECT_EQ(first->HasAction("EActionRedirectCar") + second->HasAction("EActionRedirectCar"), 1)
        << "the one refused first stays seen and alone";

    auto* train = AddCar(kit::Vector(250.0f, 0.0f, 0.0f), 180.0f, street);
    train->SetName(BLWString(u"TRAIN_cargo"));
    new EFreeplay();
    // From here on the test runs in freeplay, so the pointers to the earlier mission are dropped.
    mRedirectMission = nullptr;
    mMission = nullptr;
    EXPECT_EQ(redirect->Update(), kActionRunning);
    EXPECT_FALSE(train->HasAction("EActionRedirectCar")) << "the name is compared ignoring case";
    // The spared train is not remembered as seen. That is why the same action can still redirect
    // it once a modification is set.
    EXPECT_EQ(redirect->GetSeenVehicles().count(train->GetId()), 0u);
    k7_mod.SetWideText(u"Firefighters");
    EXPECT_EQ(redirect->Update(), kActionRunning);
    // The modification name is global, so it is changed again right after the one update that
    // needs it, and later tests do not run with it.
    k7_mod.SetWideText(u"");
    EXPECT_TRUE(train->HasAction("EActionRedirectCar")) << "with a modification trains are redirected";
}

TEST_F(RedirectTest, TheOfficersStateRoundTripsAndACutRecordIsRefused)
{
    AddPath({kit::Vector(3000.0f, 600.0f, 0.0f), kit::Vector(-3000.0f, 600.0f, 0.0f)});
    EActionRedirect* redirect = Redirect();
    ASSERT_EQ(redirect->Update(), kActionRunning);
    // The cars follow a second street, laid after the officer chose his. They are handled all the
    // same, so a vehicle need not be on the chosen street to be turned back.
    EPath* street = AddPath({kit::Vector(3000.0f, 900.0f, 0.0f), kit::Vector(-3000.0f, 900.0f, 0.0f)});
    // All three positions lie within the area's 400 to either side, and x = 200 lies between its
    // 100 and 300.
    for (float y : {150.0f, -150.0f, 0.0f})
        AddCar(kit::Vector(200.0f, y, 0.0f), 180.0f, street);
    EXPECT_EQ(redirect->Update(), kActionRunning);
    ASSERT_EQ(redirect->GetSeenVehicles().size(), 3u);

    auto copy = RoundTrip<EActionRedirect>(*redirect);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsSetUpPending());
    // The copy takes over the id of the existing trigger and does not lay one of its own.
    EXPECT_EQ(copy->GetTriggerId(), redirect->GetTriggerId());
    EXPECT_EQ(copy->GetSeenVehicles(), redirect->GetSeenVehicles());
    // A record that ends too early must make the read fail, not leave a half-filled action.
    EXPECT_FALSE(ReadsCutShortRecord<EActionRedirect>(*redirect));
    // the copy, deleted, takes the shared trigger with it
    const int32_t triggerId = copy->GetTriggerId();
    copy.reset();
    EXPECT_EQ(mScene->GetTrigger(triggerId), nullptr);
}

// The redirected vehicle on a street along x, its lanes of width 200.
class RedirectCarTest : public RedirectTest
{
protected:
    void SetUp() override
    {
        RedirectTest::SetUp();
        // Six points make five segments, numbered by their first point. Segment 1 runs from x =
        // -1000 to 0 on the centre line, and segment 2 from 0 to 1000.
        mStreet = AddPath({kit::Vector(-3000.0f, 0.0f, 0.0f), kit::Vector(-1000.0f, 0.0f, 0.0f),
                           kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(1000.0f, 0.0f, 0.0f),
                           kit::Vector(2000.0f, 0.0f, 0.0f), kit::Vector(3000.0f, 0.0f, 0.0f)});
    }
    // The point the fraction along the lane's segment, and its heading.
    static kit::Vector OnLane(const EPolygon& lane, int32_t segment, float fraction, float* headingDegrees)
    {
        // The segment must have a following point, so the last valid index is the point count
        // minus two.
        const kit::Vector a = lane.GetPoint(segment)->GetPosition();
        const kit::Vector b = lane.GetPoint(segment + 1)->GetPosition();
        *headingDegrees = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / kPi;
        // The fraction 0 gives the segment's first point, 1 its second and 0.5 the middle. The
        // heading is in degrees because AddCar takes degrees.
        return a + (b - a) * fraction;
    }
    EPath* mStreet = nullptr;
};

TEST_F(RedirectCarTest, TheSetUpWantsAVehicleOnAPathWithBothLanes)
{
    auto* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, mStreet);
    EXPECT_NE(car->PushAction<EActionRedirectCar>(0, false, true), nullptr);
    car->ClearActions();
    car->mCurrentPath = nullptr;
    // The action's own set-up refuses a vehicle without a path. The push then returns null and
    // leaves nothing behind in the list, as the next check shows.
    EXPECT_EQ(car->PushAction<EActionRedirectCar>(0, false, false), nullptr);
    EXPECT_EQ(car->GetActionCount(), 0);
    car->mCurrentPath = mStreet;
    EXPECT_EQ(mOfficer->PushAction<EActionRedirectCar>(0, false, false), nullptr) << "not a vehicle";
    // A path without points has no lanes, so being on a path is not enough for the set-up.
    EPath* bare = AddPath({});
    car->mCurrentPath = bare;
    EXPECT_EQ(car->PushAction<EActionRedirectCar>(0, false, false), nullptr) << "no lanes";

    // the civil stops' push by name: keep lane 1, force reroute 0
    car->mCurrentPath = mStreet;
    // Pushing by name yields a plain EAction, so the lambda passes the two flags as integers
    // through InitRedirectCar. The cast below confirms which class was made.
    EAction* named = ActionPush::PushByName(*car, 0, "EActionRedirectCar",
                                            [](EAction& action, EGenericObject* owner)
                                            { return action.InitRedirectCar(owner, 1, 0); });
    const auto* redirect = dynamic_cast<EActionRedirectCar*>(named);
    ASSERT_NE(redirect, nullptr);
    EXPECT_TRUE(redirect->KeepsLane());
    EXPECT_FALSE(redirect->ForcesReroute());
}

TEST_F(RedirectCarTest, OnItsNewLaneItDrivesOnElseItIsRerouted)
{
    // The car starts out forward, so this is the lane it switches to unless it keeps its own.
    const EPolygon& otherLane = *mStreet->GetLaneForDirection(false);
    const EPolygon& ownLane = *mStreet->GetLaneForDirection(true);
    struct Case
    {
        const char* name;
        bool keepLane;
        bool forceReroute;
        float sideOffset;  // added to y
        float turnDegrees; // added to the lane's heading
        bool drivesOn;
    };
    // The pairs close in on two limits: between 69 and 71 units beside the lane, and between 19
    // and 21 degrees off its heading. The last two cases stand perfectly on the other lane, yet
    // one is forced to reroute and the other wants its own lane.
    const Case cases[] = {
        {"on the other lane, heading along it", false, false, 0.0f, 0.0f, true},
        {"69 beside it", false, false, 69.0f, 0.0f, true},
        {"71 beside it", false, false, 71.0f, 0.0f, false},
        {"19 degrees off", false, false, 0.0f, 19.0f, true},
        {"21 degrees off", false, false, 0.0f, 21.0f, false},
        {"forced on the first update", false, true, 0.0f, 0.0f, false},
        {"keeping its lane while standing on the other", true, false, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float heading = 0.0f;
        kit::Vector at = OnLane(otherLane, 2, 0.5f, &heading);
        // The street runs along x, so an offset in y is a pure sideways distance from the lane.
        at.y += c.sideOffset;
        auto* car = AddCar(at, heading + c.turnDegrees, mStreet);
        auto* redirect = car->PushAction<EActionRedirectCar>(0, c.keepLane, c.forceReroute);
        ASSERT_NE(redirect, nullptr);
        const int32_t result = redirect->Update();
        EXPECT_EQ(car->mPathForward, c.keepLane) << "the other lane unless kept";
        if (c.drivesOn)
        {
            EXPECT_EQ(result, kActionDone);
            // The car was put in the middle of segment 2, and the action has to find that segment
            // from the position alone.
            EXPECT_EQ(redirect->GetSegment(), 2);
            const auto* move = dynamic_cast<const EActionMove*>(car->FindAction("EActionMove"));
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(move->mPathId, mStreet->GetId());
            // The new move follows the path against its forward direction, which matches the
            // switched flag.
            EXPECT_FALSE(move->mForward);
        }
        else
        {
            // After a reroute the action stays in the list behind the route search, so it can
            // check the lane again later.
            EXPECT_EQ(result, kActionRunning);
            EXPECT_FALSE(redirect->IsFirst());
            EXPECT_FALSE(car->HasAction("EActionMove"));
            EXPECT_TRUE(car->HasAction("EActionFindPath"));
            EXPECT_FALSE(car->HasAction("EActionWait")) << "no pause on the first update";
            EXPECT_EQ(car->GetCurrentAction()->GetClassName(), std::string("EActionFindPath"));
        }
        // The next case puts its car at about the same place, so this one must be gone first.
        mScene->RemoveActor(car);
    }
    (void)ownLane;
}

TEST_F(RedirectCarTest, TheRerouteTakesUpToThreeFreeLanePointsAheadAndLaterTriesPauseFirst)
{
    const EPolygon& lane = *mStreet->GetLaneForDirection(false);
    // The reroute may use point 4, and the heading there is taken towards point 5, so the lane
    // needs at least six points.
    ASSERT_GE(lane.GetPointCount(), 6);
    float heading = 0.0f;
    kit::Vector at = OnLane(lane, 1, 0.5f, &heading);
    // 300 to the side is far outside the limit of about 70, so the car is off its lane, while
    // segment 1 remains the nearest.
    at.y += 300.0f;
    auto* car = AddCar(at, heading, mStreet);
    // the lane's third point is blocked
    const kit::Vector blocked = lane.GetPoint(2)->GetPosition();
    std::vector<kit::Vector> probed;
    // Returning true means the place is blocked. The lambda refers to this test's local variables,
    // so it must not be called after the test ends; TearDown removes it.
    ERouteFinder::GetInstance()->SetCollisionTest(
        [&](EActor*, const kit::Vector& position, const kit::Matrix3&, int32_t mode, int32_t flags)
        {
            EXPECT_EQ(mode, 2);
            EXPECT_EQ(flags, 50);
            probed.push_back(position);
            // Only x and y are compared, with a tolerance of 1, so a difference in height does not
            // matter.
            return std::fabs(position.x - blocked.x) < 1.0f && std::fabs(position.y - blocked.y) < 1.0f;
        });
    auto* redirect = car->PushAction<EActionRedirectCar>(0, false, false);
    ASSERT_NE(redirect, nullptr);
    EXPECT_EQ(redirect->Update(), kActionRunning);
    EXPECT_EQ(redirect->GetSegment(), 1);
    const auto* find = dynamic_cast<const EActionFindPath*>(car->GetCurrentAction());
    ASSERT_NE(find, nullptr);
    ASSERT_NE(find->mTarget, nullptr);
    ASSERT_EQ(find->mTarget->GetType(), ERouteTarget::kTypeMultiPosition);
    // points 1, 3 and 4 of the lane (point 2 blocked), heading along it
    const int32_t expected[] = {1, 3, 4};
    ASSERT_EQ(find->mTarget->GetPositionCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        const kit::Vector want = lane.GetPoint(expected[i])->GetPosition();
        EXPECT_NEAR(find->mTarget->GetPosition(i)->x, want.x, 1e-2f);
        EXPECT_NEAR(find->mTarget->GetPosition(i)->y, want.y, 1e-2f);
        EXPECT_TRUE(find->mTarget->HasHeading(i));
        // Each target's heading points to the next lane point, even if that one is blocked, so the
        // car arrives already facing along the lane.
        const kit::Vector next = lane.GetPoint(expected[i] + 1)->GetPosition();
        EXPECT_LT(Difference(find->mTarget->GetHeading(i), std::atan2(next.y - want.y, next.x - want.x)),
                  1e-3f);
    }
    EXPECT_EQ(probed.size(), 4u) << "the search stops after the third free point";

    // a later try, still off the lane: a pause of 1.5 to 3 seconds first
    car->ClearActions();
    // The action is put into the list by hand, so Init has to be called by hand as well.
    car->GetActionList().Insert(0, redirect = new EActionRedirectCar());
    ASSERT_TRUE(redirect->Init(car, false, false));
    EXPECT_EQ(redirect->Update(), kActionRunning);
    // The first update used up the try without a pause. The car has not moved, so this one is a
    // later try and puts a wait in front of the new route search.
    EXPECT_EQ(redirect->Update(), kActionRunning);
    // At least the wait, the new route search and the redirect action itself are in the list.
    ASSERT_GE(car->GetActionCount(), 3);
    const auto* wait = dynamic_cast<const EActionWait*>(car->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_GE(wait->GetDuration(), 1.5f);
    EXPECT_LE(wait->GetDuration(), 3.0f);
    // The wait has to come before the search, otherwise the pause would follow the new route
    // instead of delaying it.
    EXPECT_EQ(car->GetActionList().GetAt(1)->GetClassName(), std::string("EActionFindPath"));
}

TEST_F(RedirectCarTest, LoopPathsHaveNoLaneToReturnToAndAPathlessVehicleEnds)
{
    // The kind is changed after the path was built. A loop gives no lane for a direction, even
    // though the path has points and widths.
    mStreet->SetKind(kPathLoop);
    auto* car = AddCar(kit::Vector(0.0f, 500.0f, 0.0f), 90.0f, mStreet);
    auto* redirect = car->PushAction<EActionRedirectCar>(0, false, true);
    ASSERT_NE(redirect, nullptr);
    EXPECT_EQ(redirect->Update(), kActionRunning) << "forced: rerouted, but without a lane nowhere";
    // The redirect action is alone in the list: without lane points there was no target to search
    // a route to.
    EXPECT_EQ(car->GetActionCount(), 1);
    EXPECT_EQ(redirect->Update(), kActionDone) << "no lane counts as on it";
    EXPECT_FALSE(car->HasAction("EActionMove"));

    car->mCurrentPath = nullptr;
    // PushAction would refuse a vehicle without a path. The action is therefore inserted directly
    // and given only the base class's Init, which skips that check, so that Update itself meets
    // the missing path.
    auto* pathless = new EActionRedirectCar();
    car->GetActionList().Insert(0, pathless);
    pathless->EAction::Init(car);
    EXPECT_EQ(pathless->Update(), kActionDone);
}

TEST_F(RedirectCarTest, TheStateRoundTripsAndOldSavesHaveNoForcedReroute)
{
    auto* car = AddCar(kit::Vector(0.0f, 500.0f, 0.0f), 90.0f, mStreet);
    // Both flags are set to true, so a value lost on the way through the archive would be noticed.
    auto* redirect = car->PushAction<EActionRedirectCar>(0, true, true);
    ASSERT_NE(redirect, nullptr);
    // The update clears the first-try flag and fills in the segment, so the saved record holds a
    // state from the middle of the action.
    EXPECT_EQ(redirect->Update(), kActionRunning);
    ASSERT_GE(redirect->GetSegment(), 0);
    struct Case
    {
        int32_t version;
        bool forced;
    };
    // The two versions are the first that stores the force flag and the one just before it.
    for (const Case& c : {Case{EActionRedirectCar::kFirstVersionWithForceReroute, true},
                          Case{EActionRedirectCar::kFirstVersionWithForceReroute - 1, false}})
    {
        SCOPED_TRACE(c.version);
        EMemoryArchive archive;
        archive.SetVersion(c.version);
        // an old save did not write the flag
        if (c.forced)
            ASSERT_TRUE(redirect->SerializeTo(&archive));
        else
        {
            // The old layout is written by hand: the base part, the keep-lane flag, the first-try
            // flag and the segment. The order must match what SerializeFrom reads, since the
            // record is read back in sequence.
            ASSERT_TRUE(redirect->EAction::SerializeTo(&archive));
            archive.WriteBool(redirect->KeepsLane());
            archive.WriteBool(redirect->IsFirst());
            archive.WriteInt(redirect->GetSegment());
        }
        EMemoryArchive reader(*archive.GetStream());
        // The reader needs the version before it reads, because that decides whether a force flag
        // is taken from the stream.
        reader.SetVersion(c.version);
        EActionRedirectCar copy;
        ASSERT_TRUE(copy.SerializeFrom(&reader));
        EXPECT_TRUE(copy.KeepsLane());
        EXPECT_FALSE(copy.IsFirst());
        EXPECT_EQ(copy.GetSegment(), redirect->GetSegment());
        // The original is forced in both cases. Read from the older version, the copy falls back
        // to false because its record has no such flag.
        EXPECT_EQ(copy.ForcesReroute(), c.forced);
    }
    EXPECT_FALSE(ReadsCutShortRecord<EActionRedirectCar>(*redirect));
}

} // namespace
