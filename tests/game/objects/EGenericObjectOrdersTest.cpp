// Movement orders: the command target positions by approach kind, the
// route planner's start and house replay by queue mode, the order in which
// the legs are queued, GoToPosition and GoToObject, AssignPath, the pull
// and link setters and the route distance. The movement actions queued and
// read back are the real classes.

#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionCrossBridge.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/map/EPath.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EFireObject.h"
#include "game/world/SceneGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Waypoint = EGenericObject::Waypoint;

// Another movement class, the use-path's, answering every order query as a
// queued find-path would: its answers must not count. It is only ever
// queued straight onto a list, never registered, so the real use-path keeps
// its name.
class AnsweringUsePath final : public EAction
{
    VX_ACTION_CLASS("EActionUsePath")
    bool InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg) override
    {
        // Keeps the whole leg, since the target, house and distance queries below answer from
        // stored fields alone. Update reports running, so nothing here ends the action.
        Init(owner);
        mLeg = leg;
        return true;
    }
    bool GetOrderTarget(kit::Vector& target) const override
    {
        target = mLeg.mPoint;
        return true;
    }
    // A leg without an object has no house, and -1 is the answer for that.
    int32_t GetOrderHouseId() const override { return mLeg.mObject != nullptr ? mLeg.mObject->GetId() : -1; }
    float GetOrderDistance() const override { return mDistance; }
    int32_t Update() override { return kActionRunning; }

    EOrderLeg mLeg;
    // Set by hand in the route distance test, which gives it 5 and still expects a route distance
    // of 0.
    float mDistance = 0.0f;
};

// A pulled object that counts how often its physics was switched off.
class PulledObject final : public EObject
{
public:
    // The base method is not called, so the override does nothing but count.
    void DisablePhysics() override { ++mDisabled; }
    int32_t mDisabled = 0;
};

// One action read back from a list, reduced to a form shared by the different action classes.
// Tests can then compare class and leg without casting each entry.
struct QueuedLeg
{
    std::string mClass;
    // Filled only as far as the action's class keeps the data. A move, for example, gives back a
    // point and leaves the rest at the defaults.
    EOrderLeg mLeg;
};

// Common ground for the order tests. Actors go into the scene, while fires stay with the fixture
// and are only linked to their owners. Queue writes actions onto a list and Queued turns a list
// back into legs.
class GenericObjectOrdersTest : public SceneTest
{
protected:
    // The order matters. The owners are reached through raw pointers, so their fire lists are
    // emptied while the scene still holds them and before the fires are destroyed. The scene is
    // cleared only after that, and the base fixture comes last.
    void TearDown() override
    {
        // An owner is listed once for each of its fires, so some lists are cleared repeatedly.
        // Clearing an empty list changes nothing.
        for (EGenericObject* object : mWithFires)
            object->mFireObjects.clear();
        mFires.clear();
        // The hooks may hold lambdas that capture a test's locals by reference. Those locals are
        // gone by now, so the defaults go back in before clearing the scene could call a hook.
        GetObjectHooks() = ObjectHooks();
        mScene->Clear();
        SceneTest::TearDown();
    }

    template <typename T>
    T* Add(T* actor)
    {
        // Expects the scene to hand back the same pointer, so that tests can go on using the actor
        // they created.
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }

    // An object of the type standing at the point, its box half extents
    // (hx, hx, hz) around it (the box's floor at the point's height).
    template <typename T>
    T* AddAt(const kit::Vector& point, float hx, float hz = 100.0f)
    {
        // The box reaches from the point's height up to twice hz above it, so the centre lies hz
        // higher than the position. A point at z 50 with the default hz of 100 has its centre at z
        // 150. The 2-D radius is hx times sqrt 2, about 28.28 for the usual 20.
        T* object = Add(new T());
        object->SetPositionXYZ(point.x, point.y, point.z);
        // The box is emptied first, so that the two opposite corners added next alone decide its
        // size.
        object->ResetBoundingBox();
        object->ExtendBoundingBox(kit::Vector(point.x - hx, point.y - hx, point.z),
                                  kit::Vector(point.x + hx, point.y + hx, point.z + 2.0f * hz));
        return object;
    }

    // Marks just the one grid cell that contains the point. A test must therefore mark the exact
    // spot the planner will look up, as neighbouring cells keep their code.
    void SetRegion(const kit::Vector& point, uint8_t code)
    {
        mScene->GetGrid().SetAreaId(SceneGrid::CellIndex(point.x), SceneGrid::CellIndex(point.y), code);
    }

    // Creates an install point that joins the regions first and second. The region codes are
    // written straight into it, so they need not match the grid cells around it. The caller picks
    // only x, as y is fixed at 2000.
    EBridgeInstallPoint* AddBridge(uint8_t first, uint8_t second, bool installed, float x)
    {
        auto* bridge = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
        EXPECT_NE(bridge, nullptr);
        bridge->SetArea(kit::Vector(100.0f, 50.0f, 10.0f), kit::Vector(x, 2000.0f, 0.0f), kit::Matrix3());
        bridge->mAreaIdA = first;
        bridge->mAreaIdB = second;
        // A bridge that is not installed still takes part in planning, but the route over it
        // counts as incomplete. GoToPositionQueuesTheLegsEvenWhenTheRouteIsIncomplete relies on
        // this.
        if (installed)
            bridge->MarkInstalled();
        return bridge;
    }

    EFireObject* AddFire(EGenericObject* owner, const kit::Vector& position, bool burning, bool inside)
    {
        // The fixture owns the fire through mFires, and the object gets a raw pointer. The owner
        // is noted as well, so that TearDown can unlink the fire before destroying it.
        mFires.push_back(std::make_unique<EFireObject>(position, 20.0f, 40.0f, "Standard"));
        EFireObject* fire = mFires.back().get();
        fire->SetFireBurning(burning);
        fire->SetInHouse(inside);
        owner->mFireObjects.push_back(fire);
        mWithFires.push_back(owner);
        return fire;
    }

    // Queues an action of class T set up with a leg straight onto the list.
    template <typename T>
    T* Queue(EGenericObject* object, const kit::Vector& point, EActor* target = nullptr)
    {
        T* action = new T();
        // The 0 does not mean the front of the list. Two calls in a row leave the first action
        // ahead of the second, and the tests rely on that when they queue a head and then a tail.
        // The action is on the list before its set-up runs.
        object->GetActionList().Insert(0, action);
        EOrderLeg leg;
        leg.mPoint = point;
        leg.mObject = target;
        // The form follows from the target. With one the leg names an object, and without one it
        // names just the point.
        leg.mForm = target != nullptr ? EOrderLeg::kObject : EOrderLeg::kPoint;
        // The class name in the message tells which action refused its leg, as this template
        // serves several classes.
        EXPECT_TRUE(action->InitOrderLeg(object, leg)) << action->GetClassName();
        return action;
    }

    // Reads the list from head to tail and changes nothing. Each known class is translated by its
    // own branch, because the classes keep their data in different fields. The result has one
    // entry per action, in running order.
    static std::vector<QueuedLeg> Queued(const EGenericObject* object)
    {
        std::vector<QueuedLeg> legs;
        // The cast is needed because the list is fetched through a non-const object. Only reading
        // calls follow.
        EActionList& list = const_cast<EGenericObject*>(object)->GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
        {
            EAction* action = list.GetAt(i);
            // the bridge crossing itself: its bridge as the leg's object
            if (const auto* crossing = dynamic_cast<const EActionCrossBridge*>(action))
            {
                EOrderLeg leg;
                leg.mForm = EOrderLeg::kObject;
                leg.mObject = crossing->GetBridge();
                legs.push_back({action->GetClassName(), leg});
                continue;
            }
            // the house actions themselves: their house
            const auto* enter = dynamic_cast<const EActionEnterHouse*>(action);
            const auto* leave = dynamic_cast<const EActionLeaveHouse*>(action);
            if (enter != nullptr || leave != nullptr)
            {
                EOrderLeg leg;
                leg.mForm = EOrderLeg::kObject;
                // The house actions keep an identifier, so the scene is asked for the object.
                // Tests can then compare it with the house pointer they hold.
                leg.mObject = EScene::GetInstance()->GetActor(enter != nullptr ? enter->GetHouseId()
                                                                               : leave->GetHouseId());
                legs.push_back({action->GetClassName(), leg});
                continue;
            }
            // the move action itself: a point leg
            if (const auto* move = dynamic_cast<const EActionMove*>(action))
            {
                // The form stays at its default, which EachLegKindBecomesItsAction expects to be
                // kPoint.
                EOrderLeg leg;
                leg.mPoint = move->mTargetPoint;
                legs.push_back({action->GetClassName(), leg});
                continue;
            }
            // the find-path action itself: its leg as its set-up stored it
            const auto* findPath = dynamic_cast<const EActionFindPath*>(action);
            // A class that no branch knows fails the test, but the loop goes on. Such an action
            // adds no entry, so the result is shorter than the list.
            EXPECT_NE(findPath, nullptr) << action->GetClassName();
            if (findPath == nullptr)
                continue;
            EOrderLeg leg;
            leg.mPoint = findPath->mTargetPoint;
            leg.mHasHeading = findPath->mHasArrivalHeading;
            leg.mHeading = findPath->mArrivalHeading;
            // An identifier of -1 marks a plain point leg. The command kind and the arguments are
            // read back only for an object leg and keep their defaults otherwise.
            if (findPath->mTargetId != -1)
            {
                leg.mForm = EOrderLeg::kObject;
                leg.mObject = EScene::GetInstance()->GetActor(findPath->mTargetId);
                leg.mCommandKind = findPath->mApproachKind;
                // The three arguments of the order end up in these three fields, in this order.
                // They are turned back into integers here, and the small whole numbers the tests
                // pass survive that exactly.
                leg.mArgs[0] = static_cast<int32_t>(findPath->mSightRadius);
                leg.mArgs[1] = static_cast<int32_t>(findPath->mArrivalGap);
                leg.mArgs[2] = static_cast<int32_t>(findPath->mHoldGap);
            }
            legs.push_back({action->GetClassName(), leg});
        }
        return legs;
    }

    // Leaves out the height, which tests check separately where it matters. The tolerance of 0.01
    // absorbs rounding from the radii and normalised directions.
    static void ExpectNear2D(const kit::Vector& a, const kit::Vector& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-2f);
        EXPECT_NEAR(a.y, b.y, 1e-2f);
    }

    // Owns the fires. The objects' fire lists point into it, so it must not be emptied while an
    // object is still linked.
    std::vector<std::unique_ptr<EFireObject>> mFires;
    // The owners to unlink in TearDown, with one entry for each fire added.
    std::vector<EGenericObject*> mWithFires;
};

// ---- Command target positions ----

TEST_F(GenericObjectOrdersTest, WithoutAUnitTheTargetsCentreComesBackUnchanged)
{
    // The box starts at z 50 and is 200 high, which puts the centre at z 150. Kind 15 steps a
    // person back by 200, so an unchanged centre shows that no step is taken without a unit.
    EObject* target = AddAt<EObject>(kit::Vector(300.0f, 200.0f, 50.0f), 100.0f);
    const kit::Vector point = target->GetCommandTargetPosition(nullptr, 15, nullptr);
    EXPECT_TRUE(point.IsNear(kit::Vector(300.0f, 200.0f, 150.0f), 1e-4f));
    // The result must be a proper point, with w at 1.
    EXPECT_EQ(point.w, 1.0f);
}

TEST_F(GenericObjectOrdersTest, AUnitAtTheTargetsCentreHasAZeroDirectionAndNoNaN)
{
    // Both boxes have the same height and the same spot, so the centres coincide exactly.
    // Normalising the difference between them would divide zero by zero.
    EObject* target = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 100.0f);
    EPerson* unit = AddAt<EPerson>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    for (const int32_t kind : {8, 15, 20, 41})
    {
        SCOPED_TRACE(kind);
        // Starts at a value no result could have, so the check for zero proves that the method
        // writes the direction.
        kit::Vector direction(9.0f, 9.0f, 9.0f);
        const kit::Vector point = target->GetCommandTargetPosition(unit, kind, &direction);
        EXPECT_FALSE(std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z));
        EXPECT_TRUE(direction.IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
        // Radii and steps are laid off along the direction. With a zero direction they vanish, and
        // the point stays at the target's centre.
        ExpectNear2D(point, kit::Vector(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(GenericObjectOrdersTest, TheStandingPointStepsBackByKindAndUnit)
{
    // the target's 2-D radius is 100 * sqrt 2; the unit approaches from -x
    EObject* target = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 100.0f);
    const float targetRadius = 100.0f * std::sqrt(2.0f);
    struct Case
    {
        // The fields of a case are the approach kind, the unit's actor type and detail, and the
        // expected result. The step is the distance beyond the point where the two radii touch.
        // With atCentre set, radii and step play no part and the target's centre is expected.
        int32_t kind;
        int32_t unitType;
        int32_t detail; // person: equipment; vehicle: function type
        float step;
        bool atCentre;
    };
    // Kind 8 with a person of equipment 256 steps back 400. The radii are 141.42 and 28.28, so the
    // expected x is -169.71 - 400 = -569.71. The same unit type can get different steps, as
    // vehicles of function type 6 show with 650 for kind 10 and 5000 for kind 9.
    const Case cases[] = {
        {8, kActorPerson, 256, 400.0f, false},  {8, kActorPerson, 1, 140.0f, false},
        {8, kActorPerson, 0, 0.0f, false},      {10, kActorPerson, 257, 0.0f, false},
        {8, kActorVehicle, 10, 2000.0f, false}, {8, kActorVehicle, 8, 650.0f, false},
        {11, kActorVehicle, 11, 400.0f, false}, {10, kActorVehicle, 6, 650.0f, false},
        {8, kActorVehicle, 3, 0.0f, false},     {9, kActorVehicle, 6, 5000.0f, false},
        {9, kActorVehicle, 10, 2000.0f, false}, {9, kActorPerson, 256, 400.0f, false},
        {8, kActorObject, 0, 0.0f, false},      {15, kActorPerson, 0, 200.0f, false},
        {41, kActorPerson, 0, 500.0f, false},   {20, kActorPerson, 0, 25.0f, false},
        {99, kActorPerson, 0, 0.0f, false},     {12, kActorPerson, 0, 0.0f, true},
        {13, kActorVehicle, 0, 0.0f, true},     {17, kActorPerson, 0, 0.0f, true},
        {36, kActorPerson, 0, 0.0f, true},      {37, kActorPerson, 0, 0.0f, true},
        {38, kActorPerson, 0, 0.0f, true},
    };
    // Straight out on the x axis, so the direction to the target is exactly (1, 0, 0). The step is
    // not limited by the unit's distance. A step of 5000 puts the point at about x -5169.71, well
    // behind the unit.
    const kit::Vector unitAt(-3000.0f, 0.0f, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " type " << c.unitType << " detail " << c.detail);
        EGenericObject* unit = nullptr;
        if (c.unitType == kActorPerson)
        {
            auto* person = AddAt<EPerson>(unitAt, 20.0f);
            person->SetEquipment(c.detail);
            unit = person;
        }
        else if (c.unitType == kActorVehicle)
        {
            auto* vehicle = AddAt<EVehicle>(unitAt, 20.0f);
            vehicle->SetFunctionType(c.detail);
            unit = vehicle;
        }
        else
        {
            // A plain object has neither equipment nor a function type, so the case's detail is
            // not used.
            unit = AddAt<EObject>(unitAt, 20.0f);
        }
        kit::Vector direction;
        const kit::Vector point = target->GetCommandTargetPosition(unit, c.kind, &direction);
        EXPECT_TRUE(direction.IsNear(kit::Vector(1.0f, 0.0f, 0.0f), 1e-5f));
        // Subtracted from zero because the unit comes from negative x, so every step back makes x
        // smaller.
        const float expectedX = c.atCentre ? 0.0f : -(targetRadius + unit->GetRadius2D()) - c.step;
        ExpectNear2D(point, kit::Vector(expectedX, 0.0f, 0.0f));
        // raised and put on the ground (no terrain here)
        EXPECT_EQ(point.z, 0.0f);
        // Each case puts its unit on the same spot, so the last one is taken out first.
        mScene->RemoveActor(unit);
    }
}

TEST_F(GenericObjectOrdersTest, TheNearestVolumeOfTheTargetDecidesTheContactPoint)
{
    EObject* target = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 100.0f);
    EPerson* unit = AddAt<EPerson>(kit::Vector(-3000.0f, 0.0f, 0.0f), 20.0f);
    kit::Vector probe;
    // Replaces the search with one that records where it was asked and answers a fixed offset. The
    // test thus covers how the answer is used, not the geometry behind it.
    ERouteFinder::GetInstance()->SetNearestVolumeSearch(
        [&](const EActor* object, const kit::Vector& point, kit::Vector& offset, float*)
        {
            // The target's own volumes are to be searched, not the unit's.
            EXPECT_EQ(object, target);
            probe = point;
            offset = kit::Vector(-30.0f, 10.0f, 0.0f);
            return true;
        });
    const kit::Vector point = target->GetCommandTargetPosition(unit, 15, nullptr);
    // the probe lies 1.1 radii before the centre, at the centre's height
    const float radius = 100.0f * std::sqrt(2.0f);
    EXPECT_TRUE(probe.IsNear(kit::Vector(-1.1f * radius, 0.0f, 100.0f), 1e-3f));
    // The offset is subtracted from the probe. In x that gives -155.56 + 30 = -125.56, and the 200
    // of kind 15 lead on to -325.56. In y the 10 becomes -10. The unit's radius does not enter
    // here, unlike in the plain contact point.
    ExpectNear2D(point, kit::Vector(-1.1f * radius + 30.0f - 200.0f, -10.0f, 0.0f));
}

TEST_F(GenericObjectOrdersTest, BesideALyingPersonTheNearerSidePointWinsTheSecondOnATie)
{
    EPerson* lying = AddAt<EPerson>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    // The injured state is what makes the person count as lying. The side points are expected for
    // this target, not for the upright boxes of the other tests.
    lying->mLifeState = kPersonInjured;
    // Both persons have a radius of sqrt 800, about 28.28, so they touch at a distance of 56.57.
    const float contactX = -(std::sqrt(800.0f) * 2.0f);
    struct Case
    {
        kit::Vector unitAt;
        float sideY;
    };
    // The side points lie 37 to either side of the contact point in y. A unit at y 500 is nearer
    // to the positive one, and a unit at y -500 to the negative one. At y 0 both are equally far,
    // and the second, at -37, is expected.
    const Case cases[] = {
        {kit::Vector(-2000.0f, 500.0f, 0.0f), 37.0f},
        {kit::Vector(-2000.0f, -500.0f, 0.0f), -37.0f},
        {kit::Vector(-2000.0f, 0.0f, 0.0f), -37.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.unitAt.y);
        EPerson* unit = AddAt<EPerson>(c.unitAt, 20.0f);
        kit::Vector direction;
        const kit::Vector point = lying->GetCommandTargetPosition(unit, 20, &direction);
        // On the axis the contact point is known outright, so the expected x is -56.57 + 10 =
        // -46.57. The 25 that kind 20 steps back from an ordinary target is not added here.
        if (c.unitAt.y == 0.0f)
            ExpectNear2D(point, kit::Vector(contactX + 10.0f, -37.0f, 0.0f));
        else
        {
            // the contact point lies on the line towards the unit
            const kit::Vector contact =
                kit::Vector(0.0f, 0.0f, 0.0f) - direction * (2.0f * std::sqrt(800.0f));
            // For the unit at y 500 the contact point is about (-54.88, 13.72). The side point
            // then lies at (-44.88, 50.72).
            ExpectNear2D(point, kit::Vector(contact.x + 10.0f, contact.y + c.sideY, 0.0f));
        }
        mScene->RemoveActor(unit);
    }
}

TEST_F(GenericObjectOrdersTest, FireKindsAnswerTheChosenFireObjectsPointAtOnce)
{
    // The half extent of 300 gives a radius of about 424.26, so the plain contact point lies far
    // from every fire and cannot be mistaken for a fire's answer.
    EObject* target = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 300.0f);
    EPerson* unit = AddAt<EPerson>(kit::Vector(-3000.0f, 0.0f, 0.0f), 20.0f);
    // fires at height 250: an answer at once keeps it (no ground step)
    EFireObject* far = AddFire(target, kit::Vector(200.0f, 0.0f, 250.0f), true, false);
    // Seen from the unit at x -3000, this fire is about 2750 away and the burning one below it
    // about 2802. Kind 28 must therefore pass over a nearer fire, while kind 29 takes it.
    EFireObject* nearCold = AddFire(target, kit::Vector(-250.0f, 0.0f, 250.0f), false, false);
    EFireObject* nearBurning = AddFire(target, kit::Vector(-200.0f, 100.0f, 250.0f), true, false);
    // The nearest of the four, at about 2740. Kinds 28 and 29 still leave it out, because its
    // inside flag differs from that of a unit standing outside.
    EFireObject* inside = AddFire(target, kit::Vector(-260.0f, 0.0f, 250.0f), true, true);
    (void)far;

    struct Case
    {
        int32_t kind;
        EFireObject* fire;
        // The kind handed on to the fire itself. It equals the case's kind except for 30, which is
        // passed on as 28.
        int32_t askKind;
    };
    const Case cases[] = {
        // burning, inside flag as the unit (outside): the nearer burning one
        {28, nearBurning, 28},
        // any burning state: the cold one is nearer still
        {29, nearCold, 29},
        // a person: burning fires inside only
        {30, inside, 28},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const kit::Vector point = target->GetCommandTargetPosition(unit, c.kind, nullptr);
        // The expected value comes from the fire's own answer, so the test fixes which fire is
        // chosen and not where one stands to fight it.
        const kit::Vector expected = c.fire->GetTargetPosition(unit, c.askKind, nullptr);
        EXPECT_TRUE(point.IsNear(expected, 1e-3f));
        // A point put on the ground would have height 0, so this shows that the ground step was
        // left out.
        EXPECT_GT(point.z, 200.0f);
    }

    // kind 30 is for persons only: a vehicle gets the plain contact point
    EVehicle* vehicle = AddAt<EVehicle>(kit::Vector(-3000.0f, 0.0f, 0.0f), 20.0f);
    // The radii of 424.26 and 28.28 put the contact point at x -452.55, on the ground. The burning
    // fire inside does not count for a vehicle.
    const kit::Vector point = target->GetCommandTargetPosition(vehicle, 30, nullptr);
    EXPECT_EQ(point.z, 0.0f);
    ExpectNear2D(point, kit::Vector(-(300.0f * std::sqrt(2.0f) + vehicle->GetRadius2D()), 0.0f, 0.0f));
}

TEST_F(GenericObjectOrdersTest, BridgeKindsAskTheLinkedInstallPoint)
{
    EObject* target = AddAt<EObject>(kit::Vector(500.0f, 0.0f, 0.0f), 50.0f);
    EVehicle* unit = AddAt<EVehicle>(kit::Vector(-3000.0f, 0.0f, 0.0f), 20.0f);
    EBridgeInstallPoint* bridge = AddBridge(1, 2, true, 0.0f);
    target->mBridgeInstallPoint = bridge;
    const kit::Vector approachA =
        bridge->GetCommandTargetPosition(unit, EBridgeInstallPoint::kPurposeApproachA, nullptr);
    const kit::Vector approachB =
        bridge->GetCommandTargetPosition(unit, EBridgeInstallPoint::kPurposeApproachB, nullptr);
    // If the two approach points coincided, the checks for kind 31 below could not tell the ends
    // apart.
    ASSERT_FALSE(approachA.IsNear(approachB, 1.0f));

    // kind 23: the install point's own kind-23 point
    ExpectNear2D(target->GetCommandTargetPosition(unit, 23, nullptr),
                 bridge->GetCommandTargetPosition(unit, EBridgeInstallPoint::kPurposeEndA, nullptr));

    // kind 31 by the region the target stands in
    SetRegion(target->GetPosition(), 1);
    ExpectNear2D(target->GetCommandTargetPosition(unit, 31, nullptr), approachA);
    SetRegion(target->GetPosition(), 2);
    ExpectNear2D(target->GetCommandTargetPosition(unit, 31, nullptr), approachB);
    // elsewhere: the end nearer to the unit
    SetRegion(target->GetPosition(), 7);
    // The nearer end is worked out from the unit's centre, so the test does not depend on where
    // the install point places its ends.
    const bool aNearer = (approachA - unit->GetCenter()).Length() < (approachB - unit->GetCenter()).Length();
    ExpectNear2D(target->GetCommandTargetPosition(unit, 31, nullptr), aNearer ? approachA : approachB);
    // The link is a raw pointer set by hand, and it is taken back before TearDown clears the
    // scene.
    target->mBridgeInstallPoint = nullptr;
}

// ---- The route planner and the queue ----

TEST_F(GenericObjectOrdersTest, ModeZeroPlansFromTheLastQueuedFindPathOrMove)
{
    // the object stands in region 7, from which no bridge leads; from
    // region 1 a bridge leads to the goal's region 3
    EObject* mover = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    const kit::Vector inOne(-3000.0f, 0.0f, 0.0f);
    const kit::Vector inSeven(0.0f, 0.0f, 0.0f);
    const kit::Vector goal(3000.0f, 0.0f, 0.0f);
    // Each of the three points needs its own code, as the planner compares the region it starts
    // from with that of the goal. The result therefore shows which start it took.
    SetRegion(inSeven, 7);
    SetRegion(inOne, 1);
    SetRegion(goal, 3);
    AddBridge(1, 3, true, 1000.0f);

    struct Case
    {
        const char* name;
        // Queued in this order, so the last pair ends up at the tail of the list.
        std::vector<std::pair<int32_t, kit::Vector>> queued; // 0 find-path, 1 move, 2 other
        int32_t mode;
        size_t legs;
    };
    // Three legs mean the start lay in region 1: to the bridge, across it, and on to the goal. One
    // leg means the start lay in region 7, where no bridge helps and the goal is approached
    // directly. Queuing region 1 and then 7 gives one leg, and the reverse order gives three.
    const Case cases[] = {
        {"move queued", {{1, inOne}}, 0, 3u},
        {"find-path queued", {{0, inOne}}, 0, 3u},
        {"the last wins", {{0, inOne}, {1, inSeven}}, 0, 1u},
        {"the last wins again", {{1, inSeven}, {0, inOne}}, 0, 3u},
        {"other classes do not count", {{0, inOne}, {2, inSeven}}, 0, 3u},
        {"only mode 0 continues", {{1, inOne}}, 4, 1u},
        {"mode 2 starts at the object", {{0, inOne}}, 2, 1u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mover->GetActionList().Clear();
        for (const auto& [kind, point] : c.queued)
        {
            if (kind == 0)
                Queue<EActionFindPath>(mover, point);
            else if (kind == 1)
                Queue<EActionMove>(mover, point);
            else
                Queue<AnsweringUsePath>(mover, point);
        }
        // Starts with four stale entries. The expected sizes of 3 and 1 hold only if PlanRoute
        // replaces the contents and does not append to them.
        std::vector<Waypoint> legs(4);
        EXPECT_TRUE(mover->PlanRoute(nullptr, goal, c.mode, &legs));
        ASSERT_EQ(legs.size(), c.legs);
        EXPECT_TRUE(legs.back().mPosition.IsNear(goal, 1e-4f));
    }
}

// The person stands outside all the time, so a leave-house leg can come only from the queued
// enter-house. The planner has to count just the actions that will have run before the new legs
// begin, and that depends on where the queue mode inserts them.
TEST_F(GenericObjectOrdersTest, QueuedHouseActionsCountByQueueMode)
{
    EOpenHouse* house = AddAt<EOpenHouse>(kit::Vector(1000.0f, 1000.0f, 0.0f), 200.0f);
    EPerson* person = AddAt<EPerson>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    const kit::Vector goal(-500.0f, 0.0f, 0.0f);
    struct Case
    {
        int32_t mode;
        int32_t queuedBefore; // plain find-paths queued ahead of the enter-house
        int32_t queuedAfter;
        bool inHouse;
    };
    // Mode 2 inserts after the head, so an enter-house counts at the head but not behind a
    // find-path. Mode 3 inserts before the last action, so it counts with an action after it but
    // not as the last one itself. Modes 1 and 4 put the legs first or clear the list, so nothing
    // queued counts.
    const Case cases[] = {
        {0, 0, 0, true}, {5, 0, 0, true},  {1, 0, 0, false}, {4, 0, 0, false},
        {2, 0, 1, true}, {2, 1, 0, false}, {3, 0, 1, true},  {3, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " before " << c.queuedBefore);
        person->GetActionList().Clear();
        for (int32_t i = 0; i < c.queuedBefore; ++i)
            Queue<EActionFindPath>(person, kit::Vector(0.0f, 0.0f, 0.0f));
        // The point is of no interest here, since the house travels as the leg's object.
        Queue<EActionEnterHouse>(person, kit::Vector(0.0f, 0.0f, 0.0f), house);
        for (int32_t i = 0; i < c.queuedAfter; ++i)
            Queue<EActionFindPath>(person, kit::Vector(0.0f, 0.0f, 0.0f));
        std::vector<Waypoint> legs;
        EXPECT_TRUE(person->PlanRoute(nullptr, goal, c.mode, &legs));
        if (c.inHouse)
        {
            // out of the house first: to its inner entrance point, leave it
            ASSERT_EQ(legs.size(), 3u);
            EXPECT_EQ(legs[0].mKind, 1);
            EXPECT_EQ(legs[1].mKind, 4);
            EXPECT_EQ(legs[1].mObject, house);
            EXPECT_EQ(legs[2].mKind, 1);
        }
        else
        {
            ASSERT_EQ(legs.size(), 1u);
            EXPECT_EQ(legs[0].mKind, 1);
        }
        EXPECT_TRUE(legs.back().mPosition.IsNear(goal, 1e-4f));
    }

    // a queued leave-house takes the person out again
    person->GetActionList().Clear();
    // Entering and leaving cancel out. The plan starts outside again and needs only the leg to the
    // goal.
    Queue<EActionEnterHouse>(person, kit::Vector(), house);
    Queue<EActionLeaveHouse>(person, kit::Vector(), house);
    std::vector<Waypoint> legs;
    EXPECT_TRUE(person->PlanRoute(nullptr, goal, 0, &legs));
    EXPECT_EQ(legs.size(), 1u);
}

TEST_F(GenericObjectOrdersTest, APersonGoingWithinItsOwnHouseGetsOneLeg)
{
    // Both the person and the thing are tied to the same house, so no leave-house leg is wanted
    // even though the person is inside.
    EOpenHouse* house = AddAt<EOpenHouse>(kit::Vector(1000.0f, 1000.0f, 0.0f), 200.0f);
    EPerson* person = AddAt<EPerson>(kit::Vector(1000.0f, 1000.0f, 0.0f), 20.0f);
    person->SetHouse(house);
    EObject* thing = AddAt<EObject>(kit::Vector(1100.0f, 1000.0f, 0.0f), 10.0f);
    // Written directly, so the thing counts as being in the house without any action having
    // brought it there.
    thing->mHouseId = house->GetId();
    // Lies 50 beside the thing, so the checks show that the leg ends at the given goal and not at
    // the target object.
    const kit::Vector goal(1100.0f, 1050.0f, 0.0f);
    std::vector<Waypoint> legs;
    EXPECT_TRUE(person->PlanRoute(thing, goal, 4, &legs));
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].mKind, 1);
    EXPECT_TRUE(legs[0].mPosition.IsNear(goal, 1e-4f));
    // Takes the person out of the house again before the scene is cleared.
    person->SetHouse(nullptr);
}

TEST_F(GenericObjectOrdersTest, LegsAreQueuedSoThatTheyRunInListOrder)
{
    EObject* mover = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    // The legs get x values of 100, 200 and 300, and the two actions queued beforehand get -1 and
    // -2. One number per action is then enough to read the order from the list.
    std::vector<Waypoint> legs(3);
    for (int32_t i = 0; i < 3; ++i)
        legs[static_cast<size_t>(i)].mPosition = kit::Vector(100.0f * static_cast<float>(i + 1), 0.0f, 0.0f);
    const kit::Vector head(-1.0f, 0.0f, 0.0f);
    const kit::Vector tail(-2.0f, 0.0f, 0.0f);
    struct Case
    {
        int32_t mode;
        std::vector<float> order; // x of the queued points, head first
    };
    // Where legs go in at a fixed place, as in modes 1 and 2, pushing them one by one in their own
    // order would turn them round to 300, 200, 100. The table demands the original order there
    // too. Mode 5 puts 100 in place of -1 and the others behind -2.
    const Case cases[] = {
        {0, {-1, -2, 100, 200, 300}},
        {1, {100, 200, 300, -1, -2}},
        {2, {-1, 100, 200, 300, -2}},
        {3, {-1, 100, 200, 300, -2}},
        {4, {100, 200, 300}},
        // the first replaces the head, the rest are appended: still in order
        {5, {100, -2, 200, 300}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        mover->GetActionList().Clear();
        Queue<EActionFindPath>(mover, head);
        Queue<EActionFindPath>(mover, tail);
        mover->QueueWaypoints(legs, c.mode, false, kit::Vector(), 0.0f, false);
        const std::vector<QueuedLeg> queued = Queued(mover);
        // A wrong count ends the test here, since the loop reads both lists by the same index.
        ASSERT_EQ(queued.size(), c.order.size());
        for (size_t i = 0; i < queued.size(); ++i)
        {
            EXPECT_EQ(queued[i].mClass, "EActionFindPath");
            EXPECT_EQ(queued[i].mLeg.mPoint.x, c.order[i]) << i;
        }
    }
}

TEST_F(GenericObjectOrdersTest, EachLegKindBecomesItsAction)
{
    // a person: only persons walk into and out of houses
    EPerson* mover = AddAt<EPerson>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    EObject* target = AddAt<EObject>(kit::Vector(2000.0f, 0.0f, 0.0f), 50.0f);
    EOpenHouse* house = AddAt<EOpenHouse>(kit::Vector(-2000.0f, 0.0f, 0.0f), 200.0f);
    EBridgeInstallPoint* bridge = AddBridge(1, 2, true, 500.0f);
    const kit::Vector goal(700.0f, 10.0f, 0.0f);

    // The first two legs keep their default kind and carry only a position, which makes them point
    // legs. The others need an object.
    std::vector<Waypoint> legs(7);
    legs[0].mPosition = kit::Vector(100.0f, 0.0f, 0.0f);
    legs[1].mPosition = goal;
    legs[2].mKind = 2;
    legs[2].mObject = target;
    legs[2].mCommandKind = 15;
    legs[2].mArgs[0] = 4;
    legs[2].mArgs[1] = 5;
    legs[2].mArgs[2] = 6;
    legs[3].mKind = 3;
    legs[3].mObject = house;
    legs[4].mKind = 4;
    legs[4].mObject = house;
    legs[5].mKind = 5;
    legs[5].mObject = bridge;
    // a leg without its object is skipped
    legs[6].mKind = 3;

    // The call passes a target point and a speed of 7.5. The last argument chooses between
    // find-path actions and direct moves, and is off here.
    mover->QueueWaypoints(legs, 0, true, goal, 7.5f, false);
    std::vector<QueuedLeg> queued = Queued(mover);
    // Seven legs go in and six actions come out, because the last leg names no object.
    ASSERT_EQ(queued.size(), 6u);
    EXPECT_EQ(queued[0].mClass, "EActionFindPath");
    EXPECT_EQ(queued[0].mLeg.mForm, EOrderLeg::kPoint);
    // the leg that ends exactly at the target point is the one pushed with
    // the speed; the find-path action keeps no speed of its own
    EXPECT_EQ(queued[1].mClass, "EActionFindPath");
    EXPECT_EQ(queued[1].mLeg.mPoint.x, goal.x);
    EXPECT_EQ(queued[1].mLeg.mPoint.y, goal.y);
    EXPECT_EQ(queued[2].mClass, "EActionFindPath");
    EXPECT_EQ(queued[2].mLeg.mForm, EOrderLeg::kObject);
    EXPECT_EQ(queued[2].mLeg.mObject, target);
    EXPECT_EQ(queued[2].mLeg.mCommandKind, 15);
    EXPECT_EQ(queued[2].mLeg.mArgs[0], 4);
    EXPECT_EQ(queued[2].mLeg.mArgs[1], 5);
    EXPECT_EQ(queued[2].mLeg.mArgs[2], 6);
    EXPECT_EQ(queued[3].mClass, "EActionEnterHouse");
    EXPECT_EQ(queued[3].mLeg.mObject, house);
    EXPECT_EQ(queued[4].mClass, "EActionLeaveHouse");
    EXPECT_EQ(queued[5].mClass, "EActionCrossBridge");
    EXPECT_EQ(queued[5].mLeg.mObject, bridge);

    // direct: moves straight to the points, and to the object's standing
    // point for the leg's kind
    mover->GetActionList().Clear();
    // Keeps the two point legs and the object leg. House and bridge legs are left out of the
    // direct run.
    legs.resize(3);
    mover->QueueWaypoints(legs, 0, true, goal, 7.5f, true);
    queued = Queued(mover);
    ASSERT_EQ(queued.size(), 3u);
    for (const QueuedLeg& leg : queued)
        EXPECT_EQ(leg.mClass, "EActionMove");
    EXPECT_EQ(queued[1].mLeg.mForm, EOrderLeg::kPoint);
    // A move has no object to follow, so the standing point is fixed when the leg is queued. For a
    // person and kind 15 it lies at x 2000 - 98.99 - 200, about 1701.
    EXPECT_TRUE(queued[2].mLeg.mPoint.IsNear(target->GetCommandTargetPosition(mover, 15, nullptr), 1e-3f));
}

TEST_F(GenericObjectOrdersTest, APushByNameThatCannotBeMadeQueuesNothing)
{
    EObject* mover = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    // A set-up that always succeeds, so a null result can come only from the name.
    auto accept = [](EAction&, EGenericObject*) { return true; };
    // a name of the table whose class has not joined (the first such one
    // in this build), and an unknown name
    const EActionTypeRegistry& registry = *EActionTypeRegistry::GetInstance();
    const char* unjoined = nullptr;
    // Identifiers start at 1, and the loop ends at the first one without a creator. Searching for
    // it keeps the test independent of which classes this build registers.
    for (int32_t id = 1; id <= kActionTypeCount && unjoined == nullptr; ++id)
    {
        if (registry.GetCreator(static_cast<uint8_t>(id)) == nullptr)
            unjoined = registry.GetName(static_cast<uint8_t>(id));
    }
    // once every class of the table has joined, only the unknown name is left
    if (unjoined != nullptr)
    {
        EXPECT_EQ(ActionPush::PushByName(*mover, 0, unjoined, accept), nullptr);
    }
    EXPECT_EQ(ActionPush::PushByName(*mover, 0, "EActionNoSuchThing", accept), nullptr);
    EXPECT_EQ(mover->GetActionCount(), 0);
    // a set-up that fails takes the action out again
    EXPECT_EQ(
        ActionPush::PushByName(*mover, 0, "EActionFindPath", [](EAction&, EGenericObject*) { return false; }),
        nullptr);
    EXPECT_EQ(mover->GetActionCount(), 0);
    // while physics drives the object nothing is pushed
    std::vector<Waypoint> legs(1);
    legs[0].mPosition = kit::Vector(10.0f, 0.0f, 0.0f);
    mover->mPhysicsDriven = true;
    mover->QueueWaypoints(legs, 0, false, kit::Vector(), 0.0f, false);
    EXPECT_EQ(mover->GetActionCount(), 0);
    mover->mPhysicsDriven = false;
    // The same call again with the flag cleared. It now queues its action, which proves that the
    // flag alone held it back.
    mover->QueueWaypoints(legs, 0, false, kit::Vector(), 0.0f, false);
    EXPECT_EQ(mover->GetActionCount(), 1);
}

TEST_F(GenericObjectOrdersTest, GoToPositionQueuesTheLegsEvenWhenTheRouteIsIncomplete)
{
    EObject* mover = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    const kit::Vector goal(3000.0f, 0.0f, 0.0f);
    SetRegion(mover->GetPosition(), 1);
    SetRegion(goal, 3);
    // The bridge joins the right regions but is not installed, which is why PlanRoute returns
    // false below.
    EBridgeInstallPoint* bridge = AddBridge(1, 3, false, 1000.0f);
    std::vector<Waypoint> legs;
    EXPECT_FALSE(mover->PlanRoute(nullptr, goal, 0, &legs));
    mover->GoToPosition(0, nullptr, goal, false);
    const std::vector<QueuedLeg> queued = Queued(mover);
    // The way to the bridge and the crossing are queued, but the leg to the goal is missing. A
    // complete route would have three actions.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].mClass, "EActionFindPath");
    EXPECT_EQ(queued[1].mClass, "EActionCrossBridge");
    EXPECT_EQ(queued[1].mLeg.mObject, bridge);
}

TEST_F(GenericObjectOrdersTest, GoToObjectEndsAtTheObjectOnlyOnSuccess)
{
    EObject* mover = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    EObject* target = AddAt<EObject>(kit::Vector(3000.0f, 0.0f, 0.0f), 50.0f);
    // Asked for beforehand, because the route is planned to this standing point and not to the
    // target's position. The region code has to go on its cell.
    const kit::Vector stand = target->GetCommandTargetPosition(mover, 15, nullptr);
    SetRegion(mover->GetPosition(), 1);
    SetRegion(stand, 3);

    // no bridge laid: the legs go as points
    EBridgeInstallPoint* bridge = AddBridge(1, 3, false, 1000.0f);
    mover->GoToObject(0, target, 15, 1, 2, 3);
    std::vector<QueuedLeg> queued = Queued(mover);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1].mClass, "EActionCrossBridge");

    // laid: the last leg goes to the object with the kind and arguments
    bridge->MarkInstalled();
    mover->GetActionList().Clear();
    // Mode 4 clears the list and plans from the object's own place, so the three actions are
    // exactly those of this order.
    mover->GoToObject(4, target, 15, 1, 2, 3);
    queued = Queued(mover);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[2].mClass, "EActionFindPath");
    EXPECT_EQ(queued[2].mLeg.mForm, EOrderLeg::kObject);
    EXPECT_EQ(queued[2].mLeg.mObject, target);
    EXPECT_EQ(queued[2].mLeg.mCommandKind, 15);
    EXPECT_EQ(queued[2].mLeg.mArgs[2], 3);
}

TEST_F(GenericObjectOrdersTest, GoToObjectWithKind25PlansAcrossRegionsFromTheLastFindPath)
{
    EObject* mover = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    EObject* target = AddAt<EObject>(kit::Vector(3000.0f, 0.0f, 0.0f), 50.0f);
    // The standing point of kind 25 is where the region must be marked, so it is worked out with
    // the same kind as the order.
    const kit::Vector stand = target->GetCommandTargetPosition(mover, 25, nullptr);
    const kit::Vector inThree(2500.0f, 500.0f, 0.0f);
    SetRegion(mover->GetPosition(), 1);
    SetRegion(stand, 3);
    SetRegion(inThree, 3);
    AddBridge(1, 3, true, 1000.0f);

    struct Case
    {
        const char* name;
        int32_t queued; // -1 nothing, 0 a find-path into region 3, 1 a move there
        int32_t mode;
        // Counts the actions this order adds, without the one queued beforehand.
        size_t added;
    };
    // Crossing takes three legs, and for this kind the object leg comes on top, which makes four.
    // Kind 15 needs three in the same setting, as its last leg itself goes to the object. A start
    // already in region 3 needs the object leg only.
    const Case cases[] = {
        {"from region 1: across the bridge", -1, 0, 4u},
        {"after a find-path into region 3: straight to the object", 0, 0, 1u},
        {"a queued move does not count", 1, 0, 4u},
        {"other modes start at the object", 0, 2, 4u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mover->GetActionList().Clear();
        if (c.queued == 0)
            Queue<EActionFindPath>(mover, inThree);
        else if (c.queued == 1)
            Queue<EActionMove>(mover, inThree);
        // Taken before the order, since some cases have an action waiting and others have none.
        const size_t before = static_cast<size_t>(mover->GetActionCount());
        mover->GoToObject(c.mode, target, 25, 7, 8, 9);
        const std::vector<QueuedLeg> queued = Queued(mover);
        ASSERT_EQ(queued.size(), before + c.added);
        // the object leg runs last
        const QueuedLeg& last = queued.back();
        EXPECT_EQ(last.mLeg.mForm, EOrderLeg::kObject);
        EXPECT_EQ(last.mLeg.mObject, target);
        EXPECT_EQ(last.mLeg.mCommandKind, 25);
        EXPECT_EQ(last.mLeg.mArgs[0], 7);
    }
}

// ---- Paths, pulling, linking, route distance ----

TEST_F(GenericObjectOrdersTest, AssignPathTakesOnlyUsablePathsAndFixesTheCollisionMode)
{
    // Builds a path whose lanes are either both filled with one point or both empty. One point per
    // lane is enough for the path to be taken.
    auto makePath = [&](bool lanes, int32_t mode)
    {
        auto* path = Add(new EPath());
        // The name appears in the console lines expected below, so the two must match.
        path->SetName(BLWString(u"street"));
        path->mCollisionMode = mode;
        path->mSpeed = 9.0f;
        if (lanes)
        {
            path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
            path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 10.0f, 0.0f), false);
        }
        return path;
    };

    // the default by kind; a person without a router volume keeps none
    struct Case
    {
        int32_t type;
        // A mode of -1 means none is set yet, and AssignPath then fills in a default that depends
        // on the kind of object.
        int32_t modeBefore;
        int32_t modeAfter;
        // The console line expected, or null where no such complaint may appear.
        const char* line;
    };
    // A vehicle's unset mode becomes 1 and a plain object's becomes 0. Mode 2 falls back to 0 with
    // a complaint for all the objects tried here. The person with an unset mode gets the same line
    // as the vehicle with mode 2. A mode of 1 is left as it is.
    const Case cases[] = {
        {kActorPerson, -1, 0,
         "?LD: never use ONCOLLISION_USERF-Paths with units without collisionbox!!! (path=street)"},
        {kActorVehicle, -1, 1, nullptr},
        {kActorObject, -1, 0, nullptr},
        {kActorObject, 2, 0, "?LD: never use ONCOLLISION_USERF-Paths with non-units!!! (path=street)"},
        {kActorVehicle, 2, 0,
         "?LD: never use ONCOLLISION_USERF-Paths with units without collisionbox!!! (path=street)"},
        {kActorPerson, 1, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.modeBefore);
        EGenericObject* object = c.type == kActorPerson    ? static_cast<EGenericObject*>(Add(new EPerson()))
                                 : c.type == kActorVehicle ? static_cast<EGenericObject*>(Add(new EVehicle()))
                                                           : static_cast<EGenericObject*>(Add(new EObject()));
        EPath* path = makePath(true, c.modeBefore);
        // Drops the lines of the previous case, which could otherwise satisfy or spoil this one.
        mConsole->Forget();
        // The speed of 0 is below the limit, so the path's own 9 is used. The 0 after the path
        // gives the backward direction, and the last 0 leaves the queued actions alone.
        object->AssignPath(path, 0, 0.0f, 0);
        EXPECT_EQ(object->mCurrentPath, path);
        EXPECT_EQ(path->mCollisionMode, c.modeAfter);
        const std::vector<std::string>& lines = mConsole->Lines();
        if (c.line != nullptr)
            EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.line)), lines.end());
        else
            EXPECT_FALSE(mConsole->Has("?LD:"));
        // the path's speed below 0.01, else the given one
        EXPECT_EQ(object->mPathSpeed, 9.0f);
        EXPECT_FALSE(object->mPathForward);
    }

    EObject* object = Add(new EObject());
    // Serves to show whether AssignPath aborts the queued actions. The count stays at 1 as long as
    // it does not.
    Queue<EActionFindPath>(object, kit::Vector());
    EPath* path = makePath(true, 0);
    object->AssignPath(path, 1, 3.0f, 0);
    EXPECT_EQ(object->mPathSpeed, 3.0f);
    EXPECT_TRUE(object->mPathForward);
    EXPECT_EQ(object->GetActionCount(), 1);
    // the current path again: nothing, not even the abort
    object->AssignPath(path, 0, 1.0f, 1);
    EXPECT_EQ(object->GetActionCount(), 1);
    EXPECT_EQ(object->mPathSpeed, 3.0f);
    // a path with an empty lane is not taken; the abort is done
    EPath* empty = makePath(false, 0);
    // Fills one lane only, as a path with just one usable lane must be refused too.
    empty->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
    object->AssignPath(empty, 1, 3.0f, 1);
    // The refused path does not leave the old one in place. The object ends up with no path.
    EXPECT_EQ(object->mCurrentPath, nullptr);
    EXPECT_EQ(object->GetActionCount(), 0);
    // null leaves the path
    object->AssignPath(path, 1, 3.0f, 0);
    object->AssignPath(nullptr, 1, 3.0f, 0);
    EXPECT_EQ(object->mCurrentPath, nullptr);
}

TEST_F(GenericObjectOrdersTest, PullingAndLinkingSetTheirLinks)
{
    EObject* puller = AddAt<EObject>(kit::Vector(100.0f, 0.0f, 0.0f), 20.0f);
    auto* pulled = AddAt<PulledObject>(kit::Vector(-100.0f, 50.0f, 0.0f), 20.0f);
    pulled->mPhysicsDriven = true;
    // The offset is the pulled object's position minus the puller's, (-100, 50) - (100, 0) =
    // (-200, 50). The pulled object is driven by physics at this moment, so its physics has to be
    // switched off once.
    puller->SetPulledObject(pulled->GetId());
    EXPECT_EQ(puller->mPulledObjectId, pulled->GetId());
    EXPECT_TRUE(puller->mPullOffset.IsNear(kit::Vector(-200.0f, 50.0f, 0.0f), 1e-4f));
    EXPECT_EQ(pulled->mDisabled, 1);
    // an identifier that does not resolve only stores it
    puller->SetPulledObject(4711);
    EXPECT_EQ(puller->mPulledObjectId, 4711);
    EXPECT_TRUE(puller->mPullOffset.IsNear(kit::Vector(-200.0f, 50.0f, 0.0f), 1e-4f));

    int32_t searches = 0;
    // Stands in for the search for a free place. It checks the values it is given and moves the
    // position by 30 in x, so its effect can be seen on the puller.
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [&](EActor*, kit::Vector& position, float radius, float margin, int32_t flags, const EActor* ignored)
        {
            ++searches;
            EXPECT_EQ(radius, 100.0f);
            EXPECT_EQ(margin, 0.5f);
            EXPECT_EQ(flags, 0);
            EXPECT_EQ(ignored, nullptr);
            position.x += 30.0f;
            return true;
        });
    EGenericObject* refreshed = nullptr;
    // Names the puller as the object whose information is on display, so a change to its link has
    // to refresh it.
    GetObjectHooks().getInfoObject = [&] { return puller; };
    GetObjectHooks().setInfoObject = [&](EGenericObject* object, bool) { refreshed = object; };
    // Clearing the link needs no free place, so the search is not called. The display is refreshed
    // all the same.
    puller->SetLinkedPerson(-1);
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(refreshed, puller);
    puller->SetLinkedPerson(12);
    EXPECT_EQ(puller->mLinkedPersonId, 12);
    EXPECT_EQ(searches, 1);
    // The puller has moved from x 100 to 130, so the position found by the search was really
    // applied.
    EXPECT_NEAR(puller->GetPosition().x, 130.0f, 1e-4f);
}

TEST_F(GenericObjectOrdersTest, TheRouteDistanceIsTheHeadMovementActions)
{
    EObject* mover = AddAt<EObject>(kit::Vector(0.0f, 0.0f, 0.0f), 20.0f);
    // An empty list gives 0.
    EXPECT_EQ(mover->GetRouteDistance(), 0.0f);
    // The action would answer 5 if it were asked, so the 0 shows that its class is left out.
    Queue<AnsweringUsePath>(mover, kit::Vector())->mDistance = 5.0f;
    EXPECT_EQ(mover->GetRouteDistance(), 0.0f);
    mover->GetActionList().Clear();
    // the real classes answer the distance they have covered
    auto* findPath = Queue<EActionFindPath>(mover, kit::Vector());
    EXPECT_EQ(mover->GetRouteDistance(), 0.0f);
    findPath->mTravelled = 120.0f;
    // Queued behind the find-path, so its 30 must neither replace the 120 nor be added to it.
    Queue<EActionMove>(mover, kit::Vector())->mTravelled = 30.0f;
    EXPECT_EQ(mover->GetRouteDistance(), 120.0f);
    mover->GetActionList().Clear();
    Queue<EActionMove>(mover, kit::Vector())->mTravelled = 30.0f;
    EXPECT_EQ(mover->GetRouteDistance(), 30.0f);
    // a flight at the head counts as well
    mover->GetActionList().Clear();
    // Inserted without an order leg, since only the travelled distance matters here and Queue
    // would run the set-up as well.
    auto* flight = new EActionFlyTo();
    flight->mTravelled = 45.0f;
    mover->GetActionList().Insert(0, flight);
    EXPECT_EQ(mover->GetRouteDistance(), 45.0f);
}

} // namespace
