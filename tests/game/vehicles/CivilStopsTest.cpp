// The taxi, the bus and the delivery car at their stopping points: the stop
// search, the drive up, alighting, boarding, leaving, the saved state and
// the delivery man. Random draws are seeded.

#include "../SceneTestFixture.h"
#include "../actions/OrderLegTestActions.h"
#include "game/actions/EActionBusWait.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionRedirectCar.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EWaitingPoint.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFBus.h"
#include "game/vehicles/EVFDriverCar.h"
#include "game/vehicles/EVFTaxi.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Names = std::vector<std::string>;

// Most stops in these tests stand here. Vehicles are placed at a stop's GetTriggerCentre(), the
// point the stop search is tested around, while the drive up is checked against GetPosition().
const kit::Vector kStandAt(1000.0f, 2000.0f, 0.0f);

// No test runs the game loop. A test calls Update() on the equipment, then changes seats and
// action lists by hand to the state a finished drive, walk or boarding would leave, and calls
// Update() again. The equipment reads only that state, so each phase change can be checked one
// step at a time. The scene holds the actors, while prototypes and the lent entity belong to the
// fixture.
class CivilStopsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mGame = StartGame(0);
        mPrototypes = EPrototypeManager::Create();
        // A fixed seed makes each test draw the same random numbers on every run. The random halt
        // test counts draws, and the bus test sets its own seeds.
        BLSRand(7);
    }
    // The order matters. Objects in the scene point at their prototypes and may show the fixture's
    // entity, so the scene is emptied first, then the index and the manager go, and the prototypes
    // are freed last.
    void TearDown() override
    {
        ClearScene();
        // the prototypes the test owns leave the manager's index first
        if (mPrototypes != nullptr)
        {
            auto& known = mPrototypes->GetDirectory(EPrototype::kTypePerson, BLWString(u"known"));
            // The values are set to null and the nodes stay, so the walk over the map remains
            // valid. The unique_ptrs in mOwnedPrototypes own these prototypes, and a pointer left
            // here would give them a second owner. Only the person directory needs this, because
            // CarPrototype() enters nothing in the index.
            for (auto* node = known.First(); node != nullptr; node = known.Next(node))
                node->mValue = nullptr;
        }
        EPrototypeManager::Destroy();
        SceneTest::TearDown();
        mOwnedPrototypes.clear();
    }

    // Every lent model goes back before the scene deletes its objects.
    void ClearScene()
    {
        // mEntity is a member of the fixture, so no object may still hold it when the scene
        // deletes its objects. Each object gets back the entity it had before GiveModel().
        for (auto& [object, own] : mLentModel)
            object->SetEntity(own);
        // The stored object pointers dangle once the scene is cleared. Tests that loop call
        // ClearScene() for each round and TearDown() calls it again, so old entries must not
        // survive.
        mLentModel.clear();
        mScene->Clear();
    }
    // A vehicle of the function type at the point, registered.
    EVehicle* AddVehicle(int32_t type, const kit::Vector& at, EPrototype* prototype = nullptr)
    {
        // The vehicle is registered before SetFunctionType() makes its equipment, so equipment
        // that needs the vehicle's identifier, such as the delivery car linking its driver, finds
        // a valid one. Type 0 is used for a vehicle whose equipment is to come from a save record.
        auto* vehicle = new EVehicle(prototype);
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        vehicle->SetTransformRaw(at, kit::Matrix3());
        vehicle->SetFunctionType(type);
        return vehicle;
    }
    static void MoveTo(EGenericObject& object, const kit::Vector& at)
    {
        object.SetTransformRaw(at, kit::Matrix3());
    }

    // A stop of the kind; bus stops and taxi stands get a waiting point.
    EStoppingPoint* AddStop(int32_t kind, const kit::Vector& at)
    {
        // Stop and waiting point are tied by identifier, so the point has to be in the scene
        // before its identifier is copied into the stop. A car halt gets no waiting point, and
        // AddWaiting() must therefore not be used with one.
        auto* stop = new EStoppingPoint();
        EXPECT_EQ(mScene->AddActor(stop, false), stop);
        stop->mKind = kind;
        stop->SetPosition(at);
        if (kind != EStoppingPoint::kCarHalt)
        {
            auto* point = new EWaitingPoint();
            EXPECT_EQ(mScene->AddActor(point, false), point);
            point->mKind =
                kind == EStoppingPoint::kBusStop ? EWaitingPoint::kBusStop : EWaitingPoint::kTaxiStation;
            stop->mWaitingPointId = point->GetId();
        }
        return stop;
    }
    // A civilian of the behaviour waiting at the stop, bound to its point.
    EPerson* AddWaiting(EStoppingPoint& stop, int32_t behaviour = 4)
    {
        // The person stands 250 to the side of the stop. The link has two halves, the person's
        // reference to the point and the point's list of persons, and both must be set, since the
        // tests check that calling a person undoes both. Persons are called in the order they were
        // added.
        EPerson* person = AddCivilian(behaviour, stop.GetPosition() + kit::Vector(0.0f, 250.0f, 0.0f));
        EWaitingPoint* point = stop.GetWaitingPoint();
        Civil(*person).SetWaitingPoint(point);
        point->AddWaiting(person);
        return person;
    }
    EPerson* AddCivilian(int32_t behaviour, const kit::Vector& at)
    {
        // The role has to be set before Civil() is used, because the behaviour lives in the role
        // object and not in the person.
        auto* person = new EPerson(nullptr);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        Civil(*person).mBehaviour = behaviour;
        MoveTo(*person, at);
        return person;
    }
    // A passenger seated in the vehicle.
    EPerson* AddPassenger(EVehicle& vehicle)
    {
        // This needs a free seat: a taxi has one and a bus eight. A full vehicle fails the
        // expectation.
        EPerson* person = AddCivilian(0, vehicle.GetPosition());
        EXPECT_TRUE(vehicle.AddPassenger(person));
        return person;
    }
    // The person's leave-car ran: out of the seat, nothing left to do.
    static void GetOut(EVehicle& vehicle, EPerson& person)
    {
        // Seat and action list change together, because a passenger counts as gone only when both
        // show it. The seat is freed without running the leave-car action.
        EXPECT_TRUE(vehicle.RemovePassenger(&person));
        person.ClearActions();
    }
    // The person's walk and enter-car ran: seated, its wait at the head.
    static void GetIn(EVehicle& vehicle, EPerson& person)
    {
        // A called person is given enter-car followed by a wait, so one who has just boarded sits
        // in a seat with only the wait left. The old actions are cleared first so that the wait
        // really is at the head.
        person.ClearActions();
        EXPECT_TRUE(vehicle.AddPassenger(&person));
        person.PushAction<EActionWait>(0, 1.0f);
    }
    // The cast is unchecked, so the person must already have the civilian role, as those made by
    // AddCivilian() do.
    static PersonRoleCivilian& Civil(EPerson& person)
    {
        return *static_cast<PersonRoleCivilian*>(person.GetRole());
    }
    // Both lanes get a point because the redirect needs a path with two usable lanes. With such a
    // path as the vehicle's current one, ExpectLeft() expects all three actions.
    EPath* AddPath(const char16_t* name)
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->SetName(BLWString(name));
        path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
        path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 10.0f, 0.0f), false);
        return path;
    }
    // The vehicle shows a model whose collision box is length long.
    void GiveModel(EGenericObject& object, float length)
    {
        // The box is centred on the object along x, so a length of 1000 gives -500 to 500. There
        // is one shared entity, so a second call changes the model for every object that already
        // shows it. The object's own entity is noted first for ClearScene() to put back.
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(kit::BoundingBox(kit::Vector(-length / 2.0f, -50.0f, 0.0f),
                                                        kit::Vector(length / 2.0f, 50.0f, 100.0f)));
        mEntity.SetModel(model);
        mLentModel.emplace_back(&object, object.GetEntity());
        object.SetEntity(&mEntity);
    }

    // Class names in queue order, head first. Comparing the whole list also catches an action that
    // should not be there.
    static Names Classes(EGenericObject& object)
    {
        Names names;
        for (int32_t i = 0; i < object.GetActionCount(); ++i)
            names.emplace_back(object.GetActionList().GetAt(i)->GetClassName());
        return names;
    }
    // Gives null both when no action of that class name is queued and when the one found is not a
    // T.
    template <typename T>
    static T* Find(const EGenericObject& object, const char* className)
    {
        return dynamic_cast<T*>(object.FindAction(className));
    }
    // A missing wait gives -1, which none of the durations expected here equals, so a comparison
    // then fails instead of reading a null pointer.
    static float Wait(const EGenericObject& object)
    {
        const auto* wait = Find<EActionWait>(object, "EActionWait");
        return wait != nullptr ? wait->GetDuration() : -1.0f;
    }
    // The vehicle's actions after it left the stop: the wait, the bus-wait at
    // the stop and the redirect with 1, 0.
    static void ExpectLeft(EVehicle& vehicle, const EStoppingPoint& stop, float wait)
    {
        // the redirect sets itself up only on a path with both lanes
        const EPath* path = EActor::AsPath(vehicle.mCurrentPath);
        // Without a usable path only two actions are expected, and the stop is not compared in
        // that case. A failed ASSERT ends only this helper, and the calling test goes on.
        if (path == nullptr || path->GetLane().GetPointCount() == 0 ||
            path->GetOppositeLane().GetPointCount() == 0)
        {
            ASSERT_EQ(Classes(vehicle), (Names{"EActionWait", "EActionBusWait"}));
            EXPECT_FLOAT_EQ(Wait(vehicle), wait);
            return;
        }
        // The wait is 2 seconds after somebody has boarded and 0 when the called person was lost.
        // The order is part of the check: the wait runs first, and the redirect comes last.
        ASSERT_EQ(Classes(vehicle), (Names{"EActionWait", "EActionBusWait", "EActionRedirectCar"}));
        EXPECT_FLOAT_EQ(Wait(vehicle), wait);
        EXPECT_EQ(Find<EActionBusWait>(vehicle, "EActionBusWait")->GetStopId(), stop.GetId());
        const auto* redirect = Find<EActionRedirectCar>(vehicle, "EActionRedirectCar");
        EXPECT_TRUE(redirect->KeepsLane());
        EXPECT_FALSE(redirect->ForcesReroute());
        EXPECT_TRUE(redirect->IsFirst());
    }

    // The delivery man's prototype, known to the prototype manager under the
    // file name.
    EPersonPrototype* DriverPrototype(const char16_t* file = EVFDriverCar::kDefaultDriver)
    {
        // The index holds a plain pointer under the file name, and mOwnedPrototypes holds the
        // owner. A delivery car makes its driver as soon as its equipment is set up, so this has
        // to be called before the car is added. The default name serves cars that have no
        // prototype of their own.
        auto prototype =
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"Delivery man"), BLWString(file));
        prototype->mRole = kPersonRoleCivilian;
        EPersonPrototype* raw = prototype.get();
        mPrototypes->GetDirectory(EPrototype::kTypePerson, BLWString(u"known")).Insert(BLWString(file), raw);
        mOwnedPrototypes.push_back(std::move(prototype));
        return raw;
    }
    EVehiclePrototype* CarPrototype(const char16_t* driver)
    {
        // This prototype is not entered in the manager's index, so it must be handed to the
        // vehicle directly. The task type 27 makes the EVehicle constructor itself create the
        // delivery equipment, before the vehicle is in the scene.
        auto prototype =
            std::make_unique<EVehiclePrototype>(BLWString(), BLWString(u"Van"), BLWString(u"mod:van.k7p"));
        prototype->mTaskType = 27;
        prototype->mDriver = BLWString(driver);
        EVehiclePrototype* raw = prototype.get();
        mOwnedPrototypes.push_back(std::move(prototype));
        return raw;
    }
    int32_t CountPersonsOf(const EPrototype* prototype) const
    {
        // Counts by comparing prototype pointers, so it finds a person wherever it is, seated or
        // not. The save test uses it to catch a second driver left behind.
        int32_t count = 0;
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
            count += static_cast<EGenericObject*>(node->mValue)->GetPrototype() == prototype ? 1 : 0;
        return count;
    }
    // A car halt with a person path.
    EStoppingPoint* AddCarHalt(bool randomHalt, bool withPath = true)
    {
        // Without a path the driver has no round to walk, and a delivery car passes such a halt
        // by.
        EStoppingPoint* halt = AddStop(EStoppingPoint::kCarHalt, kStandAt);
        halt->mRandomHalt = randomHalt;
        if (withPath)
            halt->mPathId = AddPath(u"delivery")->GetId();
        return halt;
    }

    QOR::Game* mGame = nullptr;
    EPrototypeManager* mPrototypes = nullptr;
    // Has to outlive the scene's objects and the manager, which is why TearDown() clears it last.
    std::vector<std::unique_ptr<EPrototype>> mOwnedPrototypes;
    // Shared by every object given a model through GiveModel(), and never owned by them.
    kit::Entity mEntity;
    // Each object that shows mEntity, with the entity it had before.
    std::vector<std::pair<EGenericObject*, kit::Entity*>> mLentModel;
};

// ---- The factory

TEST_F(CivilStopsTest, TheCivilTypesGetTheirEquipmentAndSeats)
{
    // The vehicles have no prototype, so the seat counts of 1 and 8 can only come from the
    // equipment that the function type makes.
    EVehicle* taxi = AddVehicle(25, kit::Vector(0.0f, 0.0f, 0.0f));
    EVehicle* bus = AddVehicle(26, kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_NE(dynamic_cast<EVFTaxi*>(taxi->GetEquipment()), nullptr);
    EXPECT_NE(dynamic_cast<EVFBus*>(bus->GetEquipment()), nullptr);
    EXPECT_EQ(taxi->mNumSeats, 1);
    EXPECT_EQ(bus->mNumSeats, 8);
    EXPECT_TRUE(taxi->IsCivilVehicle());
    // nothing in the map record
    EXPECT_TRUE(MapRecordOf(*taxi->GetEquipment()).empty());
    EXPECT_TRUE(MapRecordOf(*bus->GetEquipment()).empty());
}

// ---- The taxi

TEST_F(CivilStopsTest, ATaxiPassesAnEmptyStandAndServesItOnlyAfterLeavingItsReach)
{
    EStoppingPoint* stand = AddStop(EStoppingPoint::kTaxiStand, kStandAt);
    // a bus stop on the same spot is none of the taxi's business
    AddStop(EStoppingPoint::kBusStop, kStandAt);
    // The taxi starts inside the trigger area of both stops. Only the taxi stand may show up in
    // mStop or mLastStop.
    EVehicle* vehicle = AddVehicle(25, stand->GetTriggerCentre());
    auto* taxi = static_cast<EVFTaxi*>(vehicle->GetEquipment());

    // An empty stand is not served, but it is remembered in mLastStop. That memory keeps the taxi
    // from looking at the same stand again on the next update.
    ASSERT_TRUE(taxi->Update());
    EXPECT_EQ(taxi->mStop, -1);
    EXPECT_EQ(taxi->mLastStop, stand->GetId());
    EXPECT_FALSE(vehicle->HasActions());

    // somebody comes to wait now: still passed by while within 500
    AddWaiting(*stand);
    taxi->Update();
    EXPECT_EQ(taxi->mStop, -1);
    EXPECT_FALSE(vehicle->HasActions());
    // 490 is still inside the reach of 500, so the stand stays remembered although somebody now
    // waits there.
    MoveTo(*vehicle, stand->GetTriggerCentre() + kit::Vector(490.0f, 0.0f, 0.0f));
    taxi->Update();
    EXPECT_EQ(taxi->mLastStop, stand->GetId());

    // beyond 500 the stand is forgotten
    MoveTo(*vehicle, stand->GetTriggerCentre() + kit::Vector(510.0f, 0.0f, 0.0f));
    // At 510 the distance check clears mLastStop. The stand is not taken in the same update,
    // because the taxi is no longer in its trigger area.
    taxi->Update();
    EXPECT_EQ(taxi->mLastStop, -1);
    EXPECT_EQ(taxi->mStop, -1);

    // back inside the trigger area: now it drives up to the halt position
    MoveTo(*vehicle, stand->GetTriggerCentre() + kit::Vector(100.0f, 50.0f, 0.0f));
    // The person added earlier is still waiting, and mLastStop is empty, so this time the stand is
    // accepted and the drive is queued.
    taxi->Update();
    EXPECT_EQ(taxi->mStop, stand->GetId());
    ASSERT_EQ(Classes(*vehicle), Names{"EActionFindPath"});
    const EActionFindPath& leg = *Find<EActionFindPath>(*vehicle, "EActionFindPath");
    EXPECT_FLOAT_EQ(leg.mTargetPoint.x, stand->GetPosition().x);
    EXPECT_FLOAT_EQ(leg.mTargetPoint.y, stand->GetPosition().y);
    ASSERT_TRUE(leg.mHasArrivalHeading);
    // the halt direction (-1, 0, 0) of an unturned stop
    EXPECT_NEAR(std::fabs(leg.mArrivalHeading), 3.14159265f, 1e-5f);
}

TEST_F(CivilStopsTest, ATaxiLetsEveryPassengerOutBeforeItCallsOneWaitingPerson)
{
    EStoppingPoint* stand = AddStop(EStoppingPoint::kTaxiStand, kStandAt);
    EPath* road = AddPath(u"road");
    EVehicle* vehicle = AddVehicle(25, stand->GetTriggerCentre());
    // The road is found by its name when the taxi leaves, and becomes mCurrentPath. The direction
    // set on the next line must come through the whole stop unchanged.
    vehicle->mStandardPath = BLWString(u"road");
    vehicle->mPathForward = false;
    auto* taxi = static_cast<EVFTaxi*>(vehicle->GetEquipment());
    EPerson* passenger = AddPassenger(*vehicle);
    EPerson* first = AddWaiting(*stand);
    EPerson* second = AddWaiting(*stand);

    taxi->Update();
    ASSERT_EQ(taxi->mStop, stand->GetId());
    // An empty action list is how the taxi knows that it has arrived, so clearing it stands for
    // the finished drive.
    vehicle->ClearActions();

    // at the stand: the passenger goes first, nobody is called yet
    taxi->Update();
    // Nobody may be called while the only seat is taken. mBoardingCalled therefore stays 0 and
    // both persons stay on the list until the passenger is out.
    const auto* leave = Find<EActionLeaveCar>(*passenger, "EActionLeaveCar");
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->GetVehicleId(), vehicle->GetId());
    EXPECT_EQ(leave->GetRow(), -1);
    EXPECT_EQ(leave->GetSlot(), -1);
    EXPECT_EQ(taxi->mBoardingCalled, 0);
    taxi->Update();
    EXPECT_EQ(passenger->GetActionCount(), 1) << "a leaving passenger is not sent again";
    EXPECT_EQ(stand->GetWaitingPoint()->GetWaitingCount(), 2);

    GetOut(*vehicle, *passenger);
    taxi->Update();
    EXPECT_EQ(taxi->mBoardingCalled, 1);
    EXPECT_EQ(taxi->mBoardingPerson, first->GetId());
    // Being called takes the person off the waiting list and clears its own reference, so no other
    // vehicle can call it too.
    EXPECT_EQ(stand->GetWaitingPoint()->GetWaitingIds(), std::vector<int32_t>{second->GetId()});
    EXPECT_EQ(Civil(*first).mWaitingPointRef, -1);
    const Names called = Classes(*first);
    ASSERT_GE(called.size(), 2u);
    // Only the last two actions are fixed, because the walk to the car may put others in front of
    // them.
    EXPECT_EQ(called[called.size() - 2], "EActionEnterCar");
    EXPECT_EQ(called.back(), "EActionWait");
    ASSERT_NE(Find<EActionEnterCar>(*first, "EActionEnterCar"), nullptr);
    EXPECT_EQ(Find<EActionEnterCar>(*first, "EActionEnterCar")->GetVehicleId(), vehicle->GetId());
    EXPECT_FLOAT_EQ(Find<EActionWait>(*first, "EActionWait")->GetDuration(), 1.0f);

    // on the way: the taxi waits
    first->ClearActions();
    // Any action other than the final wait will do for a person still on the way. The taxi must
    // neither give up nor drive off while it lasts.
    first->PushAction<EActionSwitchAnim>(0, BLString("walk"), false);
    taxi->Update();
    EXPECT_FALSE(vehicle->HasActions());

    GetIn(*vehicle, *first);
    taxi->Update();
    EXPECT_EQ(taxi->mBoardingCalled, 0);
    EXPECT_EQ(taxi->mStop, -1);
    EXPECT_EQ(taxi->mLastStop, stand->GetId());
    EXPECT_EQ(taxi->mBoardingPerson, -1);
    ExpectLeft(*vehicle, *stand, 2.0f);
    EXPECT_EQ(vehicle->mCurrentPath, road);
    EXPECT_FALSE(vehicle->mPathForward) << "the direction it had";
    // A taxi takes one person at a stop, so the second one is still on the list after it has left.
    EXPECT_EQ(stand->GetWaitingPoint()->GetWaitingCount(), 1);
}

// Each round calls one person, lets something happen to it and checks that the taxi gives up in
// the very next update. The scene is rebuilt for each case, so nothing carries over.
TEST_F(CivilStopsTest, ATaxiDrivesOnAtOnceWhenTheCalledPersonIsHurtCarriedOrGone)
{
    enum Fate
    {
        kInjured,
        kCarried,
        kRemoved,
        kNobody,
    };
    for (Fate fate : {kInjured, kCarried, kRemoved, kNobody})
    {
        SCOPED_TRACE(static_cast<int>(fate));
        ClearScene();
        EStoppingPoint* stand = AddStop(EStoppingPoint::kTaxiStand, kStandAt);
        EVehicle* vehicle = AddVehicle(25, stand->GetTriggerCentre());
        auto* taxi = static_cast<EVFTaxi*>(vehicle->GetEquipment());
        EPerson* caller = AddWaiting(*stand);
        taxi->Update();
        vehicle->ClearActions();
        // The person leaves the list after the taxi has accepted the stand but before it calls
        // anybody. The call is then marked as made with no person, 1 and -1, and the following
        // update drives on.
        if (fate == kNobody)
            stand->GetWaitingPoint()->RemoveWaiting(caller);
        taxi->Update();
        EXPECT_EQ(taxi->mBoardingCalled, 1);
        EXPECT_EQ(taxi->mBoardingPerson, fate == kNobody ? -1 : caller->GetId());
        switch (fate)
        {
        case kInjured:
            caller->mLifeState = kPersonInjured;
            break;
        case kCarried:
            caller->mCarried = 1;
            // put back on the list meanwhile: it is taken off again
            stand->GetWaitingPoint()->AddWaiting(caller);
            break;
        case kRemoved:
            mScene->RemoveActor(caller);
            break;
        case kNobody:
            break;
        }
        taxi->Update();
        EXPECT_EQ(taxi->mBoardingCalled, 0);
        EXPECT_EQ(taxi->mBoardingPerson, -1);
        // The wait is 0 here, against 2 after a successful boarding. This scene holds no path, so
        // ExpectLeft() takes its branch with two actions.
        ExpectLeft(*vehicle, *stand, 0.0f);
        // Holds in all four cases: the person was called off the list, removed by hand, or put
        // back and taken off again.
        EXPECT_EQ(stand->GetWaitingPoint()->GetWaitingCount(), 0);
    }
}

TEST_F(CivilStopsTest, AWreckedTaxiStopsThePersonWalkingUpToIt)
{
    EStoppingPoint* stand = AddStop(EStoppingPoint::kTaxiStand, kStandAt);
    EVehicle* vehicle = AddVehicle(25, stand->GetTriggerCentre());
    auto* taxi = static_cast<EVFTaxi*>(vehicle->GetEquipment());
    EPerson* caller = AddWaiting(*stand);
    taxi->Update();
    vehicle->ClearActions();
    taxi->Update();
    ASSERT_TRUE(caller->HasAction("EActionEnterCar"));

    // The person's queue is replaced by a single wait of 1 second, so it no longer walks to a
    // vehicle that cannot take it.
    taxi->OnDestroyed();
    EXPECT_EQ(Classes(*caller), Names{"EActionWait"});
    EXPECT_FLOAT_EQ(Wait(*caller), 1.0f);
    EXPECT_EQ(taxi->mBoardingPerson, -1);
    // a destroyed taxi does nothing more
    vehicle->mDestroyed = 1;
    // A destroyed taxi still answers true, unlike the bus and the delivery car, whose Update()
    // answers false once destroyed.
    EXPECT_TRUE(taxi->Update());
}

// ---- The bus

// Runs a bus with three passengers through one stop with ten persons
// waiting and answers how many got out and in.
struct BusRun
{
    int32_t out = 0;
    int32_t aboard = 0;
};

TEST_F(CivilStopsTest, ABusLetsARandomNumberOutAndTakesWaitingPersonsUpToARandomCount)
{
    // Several seeds give different mixes of persons staying, leaving and boarding. A mismatch is
    // reported with its seed.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        SCOPED_TRACE(seed);
        ClearScene();
        EStoppingPoint* stop = AddStop(EStoppingPoint::kBusStop, kStandAt);
        EVehicle* vehicle = AddVehicle(26, stop->GetTriggerCentre());
        GiveModel(*vehicle, 1000.0f);
        auto* bus = static_cast<EVFBus*>(vehicle->GetEquipment());
        std::vector<EPerson*> passengers;
        for (int k = 0; k < 3; ++k)
            passengers.push_back(AddPassenger(*vehicle));
        for (int k = 0; k < 10; ++k)
            AddWaiting(*stop, 3);

        // the draws the bus makes, in order
        BLSRand(seed);
        // The draws must match the bus in number and order, since one draw more or less shifts all
        // that follow. First comes how many of the three stay, 0 to 3. Then comes one pick for
        // each that leaves: with a stay of 1 these are taken modulo 3 and modulo 2. Last comes the
        // count to fill up to, 0 to 8, the bus having eight seats.
        const int32_t stay = BLRand() % 4;
        std::vector<int32_t> picks;
        for (int32_t left = 3; left > stay; --left)
            picks.push_back(BLRand() % left);
        const int32_t reach = BLRand() % 9;

        // Seeding again with the same value makes the bus draw the numbers just predicted.
        // Everything that might draw while building the scene has already run.
        BLSRand(seed);
        bus->Update();
        ASSERT_EQ(bus->mPhase, EVFBus::kApproaching);
        EXPECT_EQ(bus->mTargetCount, stay);
        EXPECT_FALSE(stop->mFree);
        // it halts with its length at the stop: 0.3 x 1000 along (-1, 0, 0)
        const EActionFindPath& leg = *Find<EActionFindPath>(*vehicle, "EActionFindPath");
        // With the stop at x = 1000 and a bus 1000 long, the target is 1000 - 300 = 700. The y
        // stays that of the stop.
        EXPECT_FLOAT_EQ(leg.mTargetPoint.x, stop->GetPosition().x - 300.0f);
        EXPECT_FLOAT_EQ(leg.mTargetPoint.y, stop->GetPosition().y);

        bus->Update();
        EXPECT_EQ(bus->mPhase, EVFBus::kApproaching) << "still driving";
        vehicle->ClearActions();
        bus->Update();
        EXPECT_EQ(bus->mPhase, EVFBus::kAlighting);

        BusRun run;
        for (size_t n = 0; n < picks.size(); ++n)
        {
            // the picked seat among the occupied ones
            std::vector<int32_t> seated;
            // A pick counts occupied seats only, and an id of 0 marks an empty one. The list is
            // built anew for every pick and before Update(), because each passenger who leaves
            // changes the numbering.
            for (int32_t id : vehicle->mSeats)
                if (id != 0)
                    seated.push_back(id);
            bus->Update();
            ASSERT_EQ(bus->mBoardingPerson, seated[static_cast<size_t>(picks[n])]);
            EPerson* leaving = mScene->GetPerson(bus->mBoardingPerson);
            ASSERT_TRUE(leaving->IsCurrentAction("EActionLeaveCar"));
            // one at a time: nothing more while this one leaves
            bus->Update();
            EXPECT_EQ(bus->mBoardingPerson, leaving->GetId());
            GetOut(*vehicle, *leaving);
            ++run.out;
        }
        // This update finds the bus down to the number that stays, draws the boarding count and
        // changes the phase. When all three stay the loop above does not run at all, and this is
        // the first update at the stop.
        bus->Update();
        EXPECT_EQ(run.out, 3 - stay);
        ASSERT_EQ(bus->mPhase, EVFBus::kBoarding);
        EXPECT_EQ(bus->mTargetCount, reach);

        // At most eight persons can board, so 20 rounds are enough, and the guard only ends a bus
        // that never finishes. When no person is being boarded the lookup gives null and nobody is
        // seated.
        for (int guard = 0; guard < 20 && bus->mPhase == EVFBus::kBoarding; ++guard)
        {
            bus->Update();
            if (EPerson* boarding = mScene->GetPerson(bus->mBoardingPerson))
            {
                ASSERT_TRUE(boarding->HasAction("EActionEnterCar"));
                EXPECT_FLOAT_EQ(Find<EActionWait>(*boarding, "EActionWait")->GetDuration(), 5.0f);
                GetIn(*vehicle, *boarding);
            }
        }
        EXPECT_EQ(bus->mPhase, EVFBus::kDriving);
        // The drawn count is the number aboard to reach, not the number to take in. With 1 staying
        // and a count of 6, five get in. With 3 staying and a count of 1, nobody does and 3
        // remain. The ten persons waiting are always enough for eight seats.
        EXPECT_EQ(vehicle->GetNumPassengers(), std::max(reach, stay));
        EXPECT_EQ(bus->mLastStop, stop->GetId());
        ExpectLeft(*vehicle, *stop, 2.0f);
    }
}

TEST_F(CivilStopsTest, ABusStopHeldByOneBusIsSkippedByOthersUntilThatBusIsFarAway)
{
    EStoppingPoint* stop = AddStop(EStoppingPoint::kBusStop, kStandAt);
    AddWaiting(*stop);
    EVehicle* first = AddVehicle(26, stop->GetTriggerCentre());
    // The second bus is 200 away and within the trigger area, so only the claim on the stop keeps
    // it from serving it.
    EVehicle* second = AddVehicle(26, stop->GetTriggerCentre() + kit::Vector(-200.0f, 0.0f, 0.0f));
    auto* held = static_cast<EVFBus*>(first->GetEquipment());
    auto* other = static_cast<EVFBus*>(second->GetEquipment());

    held->Update();
    ASSERT_EQ(held->mStop, stop->GetId());
    other->Update();
    EXPECT_EQ(other->mStop, -1);
    EXPECT_EQ(other->mPhase, EVFBus::kDriving);

    // the first bus serves the stop and leaves it: still held nearby
    held->mPhase = EVFBus::kDriving;
    // The phase and both stop fields are set by hand to what a finished service leaves, which
    // skips the alighting and boarding.
    held->mLastStop = held->mStop;
    held->mStop = -1;
    // At 400 the first bus is still within the reach of 500, so its claim holds although it has
    // already left.
    MoveTo(*first, stop->GetTriggerCentre() + kit::Vector(400.0f, 0.0f, 0.0f));
    held->Update();
    other->Update();
    EXPECT_FALSE(stop->mFree);
    EXPECT_EQ(other->mStop, -1);

    MoveTo(*first, stop->GetTriggerCentre() + kit::Vector(600.0f, 0.0f, 0.0f));
    // The first bus has to be updated before the other one, because its own distance check is what
    // frees the stop.
    held->Update();
    EXPECT_TRUE(stop->mFree);
    EXPECT_EQ(held->mLastStop, -1);
    other->Update();
    EXPECT_EQ(other->mStop, stop->GetId());
    EXPECT_FALSE(stop->mFree);
}

TEST_F(CivilStopsTest, ABusThatServesTheNextStopBeforeLeavingTheReachOfTheLastFreesTheLast)
{
    EStoppingPoint* first = AddStop(EStoppingPoint::kBusStop, kStandAt);
    // The stops are 400 apart, less than the reach of 500. Distance alone would thus never free
    // the first stop here, and it has to be given up when the second one is claimed.
    EStoppingPoint* second = AddStop(EStoppingPoint::kBusStop, kStandAt + kit::Vector(-400.0f, 0.0f, 0.0f));
    EVehicle* vehicle = AddVehicle(26, first->GetTriggerCentre());
    auto* bus = static_cast<EVFBus*>(vehicle->GetEquipment());
    // empty and nobody waiting: passed by, still claimed
    bus->Update();
    EXPECT_EQ(bus->mLastStop, first->GetId());
    EXPECT_FALSE(first->mFree);

    // the next stop, 400 on: passed by as well, and the first is given up
    MoveTo(*vehicle, second->GetTriggerCentre());
    bus->Update();
    EXPECT_EQ(bus->mLastStop, second->GetId());
    EXPECT_TRUE(first->mFree);
    EXPECT_FALSE(second->mFree);
}

TEST_F(CivilStopsTest, AnEmptyBusPassesAStopWithNobodyWaiting)
{
    EStoppingPoint* stop = AddStop(EStoppingPoint::kBusStop, kStandAt);
    EVehicle* vehicle = AddVehicle(26, stop->GetTriggerCentre());
    auto* bus = static_cast<EVFBus*>(vehicle->GetEquipment());
    bus->Update();
    EXPECT_EQ(bus->mPhase, EVFBus::kDriving);
    EXPECT_EQ(bus->mStop, -1);
    EXPECT_EQ(bus->mLastStop, stop->GetId());
    EXPECT_FALSE(vehicle->HasActions());
    vehicle->mDestroyed = 1;
    EXPECT_FALSE(bus->Update());
}

// The equipment's part of a vehicle's save record: the type word, then the
// equipment's own record.
struct EquipmentRecord
{
    // Gives the vehicle's two equipment calls the names that SaveRecordOf() and ReadSaveRecord()
    // use. The vehicle is not owned and must outlive the record.
    EVehicle* vehicle;
    bool SerializeTo(EArchive* archive) { return vehicle->SerializeEquipmentTo(archive); }
    bool SerializeFrom(EArchive* archive) { return vehicle->SerializeEquipmentFrom(archive); }
};

TEST_F(CivilStopsTest, ABusSavedWhileBoardingGoesOnWithTheSameTargetCount)
{
    EStoppingPoint* stop = AddStop(EStoppingPoint::kBusStop, kStandAt);
    EVehicle* vehicle = AddVehicle(26, stop->GetTriggerCentre());
    auto* bus = static_cast<EVFBus*>(vehicle->GetEquipment());
    EPerson* boarding = AddWaiting(*stop);
    EPerson* next = AddWaiting(*stop);
    bus->Update();
    vehicle->ClearActions();
    // Setting the phase and a target of 2 by hand avoids the random draws, so the numbers further
    // down are certain.
    bus->mPhase = EVFBus::kBoarding;
    bus->mTargetCount = 2;
    bus->mBoardingPerson = -1;
    bus->Update();
    ASSERT_EQ(bus->mBoardingPerson, boarding->GetId());

    EquipmentRecord saved{vehicle};
    const std::string bytes = SaveRecordOf(saved);

    // The vehicle starts with type 0, so its bus equipment can only have come from the type word
    // in the record.
    EVehicle* loaded = AddVehicle(0, stop->GetTriggerCentre());
    EquipmentRecord read{loaded};
    ASSERT_TRUE(ReadSaveRecord(read, bytes));
    auto* copy = dynamic_cast<EVFBus*>(loaded->GetEquipment());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mPhase, EVFBus::kBoarding);
    EXPECT_EQ(copy->mTargetCount, 2);
    EXPECT_EQ(copy->mStop, stop->GetId());
    EXPECT_EQ(copy->mLastStop, -1);
    // Persons and stops are saved as identifiers. The loaded bus is in the same scene, so it finds
    // the very same persons. The first bus is not updated again and does not compete for them.
    EXPECT_EQ(copy->mBoardingPerson, boarding->GetId());
    EXPECT_EQ(copy->mReserved, 0);

    // the loaded bus watches the same person and calls the next
    GetIn(*loaded, *boarding);
    copy->Update();
    EXPECT_EQ(copy->mBoardingPerson, next->GetId());
    GetIn(*loaded, *next);
    copy->Update();
    EXPECT_EQ(copy->mPhase, EVFBus::kDriving);
    // Two aboard meet the saved target of 2, which is why the copy stopped boarding and drove on.
    EXPECT_EQ(loaded->GetNumPassengers(), 2);
}

TEST_F(CivilStopsTest, ACutShortRecordIsRefusedAndChangesNothing)
{
    EVehicle* taxiVehicle = AddVehicle(25, kStandAt);
    EVehicle* busVehicle = AddVehicle(26, kStandAt);
    EVehicle* carVehicle = AddVehicle(27, kStandAt);
    auto* taxi = static_cast<EVFTaxi*>(taxiVehicle->GetEquipment());
    auto* bus = static_cast<EVFBus*>(busVehicle->GetEquipment());
    auto* car = static_cast<EVFDriverCar*>(carVehicle->GetEquipment());
    taxi->mStop = 5;
    taxi->mBoardingCalled = 1;
    bus->mPhase = EVFBus::kBoarding;
    bus->mTargetCount = 4;
    car->mPhase = EVFDriverCar::kDriverAway;
    const std::string taxiBytes = SaveRecordOf(*taxi);
    const std::string busBytes = SaveRecordOf(*bus);
    const std::string carBytes = SaveRecordOf(*car);

    EVFTaxi taxiCopy(taxiVehicle, 25);
    EVFBus busCopy(busVehicle, 26);
    EVFDriverCar carCopy(carVehicle, 27);
    // Only the last two bytes are missing, so the earlier fields could still be read. The copies
    // must keep their starting values all the same, which means that nothing may be stored before
    // the whole record has been read.
    EXPECT_FALSE(ReadSaveRecord(taxiCopy, taxiBytes.substr(0, taxiBytes.size() - 2)));
    EXPECT_FALSE(ReadSaveRecord(busCopy, busBytes.substr(0, busBytes.size() - 2)));
    EXPECT_FALSE(ReadSaveRecord(carCopy, carBytes.substr(0, carBytes.size() - 2)));
    EXPECT_EQ(taxiCopy.mStop, -1);
    EXPECT_EQ(taxiCopy.mBoardingCalled, 0);
    EXPECT_EQ(busCopy.mPhase, EVFBus::kDriving);
    EXPECT_EQ(busCopy.mTargetCount, 0);
    EXPECT_EQ(carCopy.mPhase, EVFDriverCar::kDriving);

    // The full record is read into the same object that refused the short one, so a failed read
    // must leave it usable.
    ASSERT_TRUE(ReadSaveRecord(taxiCopy, taxiBytes));
    EXPECT_EQ(taxiCopy.mStop, 5);
    EXPECT_EQ(taxiCopy.mBoardingCalled, 1);
    ASSERT_TRUE(ReadSaveRecord(carCopy, carBytes));
    EXPECT_EQ(carCopy.mPhase, EVFDriverCar::kDriverAway);
}

// ---- The delivery car

TEST_F(CivilStopsTest, ADeliveryCarMakesItsDriverAndRunsTheDeliveryRound)
{
    // The prototype has to be known before the vehicle is added, since the driver is made while
    // the equipment is set up.
    EPersonPrototype* man = DriverPrototype();
    EStoppingPoint* halt = AddCarHalt(false);
    EPath* road = AddPath(u"road");
    EVehicle* vehicle = AddVehicle(27, halt->GetTriggerCentre());
    vehicle->mStandardPath = BLWString(u"road");
    auto* car = dynamic_cast<EVFDriverCar*>(vehicle->GetEquipment());
    ASSERT_NE(car, nullptr);

    // the driver: seated, not commandable, a delivery man of this car
    EPerson* driver = car->GetDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetPrototype(), man);
    EXPECT_EQ(vehicle->mNumSeats, 1);
    EXPECT_EQ(vehicle->mSeats, std::vector<int32_t>{driver->GetId()});
    EXPECT_EQ(driver->GetCommandable(), 0);
    EXPECT_EQ(Civil(*driver).mBehaviour, EVFDriverCar::kDeliveryBehaviour);
    EXPECT_EQ(Civil(*driver).mVehicleId, vehicle->GetId());

    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kApproaching);
    EXPECT_EQ(car->mStop, halt->GetId());
    EXPECT_EQ(car->GetCurrentStoppingPoint(), nullptr) << "not there yet";
    car->Update();
    // The phase becomes kStopped as soon as the drive is queued, not on arrival. Whether the car
    // has arrived shows only in its action list, so the phase holds while the drive is still
    // there.
    EXPECT_EQ(car->mPhase, EVFDriverCar::kStopped);
    ASSERT_EQ(Classes(*vehicle), Names{"EActionFindPath"});
    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kStopped) << "still driving";

    vehicle->ClearActions();
    EPath* round = halt->GetPath();
    ASSERT_TRUE(round->mDeleteAtEnd);
    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kDriverLeaving);
    EXPECT_EQ(Find<EActionLeaveCar>(*driver, "EActionLeaveCar")->GetVehicleId(), vehicle->GetId());
    // The halt's path has this flag set at first. The car clears it before the driver starts on
    // the path, and hands the path over in the forward direction.
    EXPECT_FALSE(round->mDeleteAtEnd);
    EXPECT_EQ(driver->mCurrentPath, round);
    EXPECT_TRUE(driver->mPathForward);
    EXPECT_EQ(car->GetCurrentStoppingPoint(), halt);

    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kDriverLeaving);
    // The car watches the seat: the phase moves to kDriverAway only when the driver is no longer
    // in it.
    GetOut(*vehicle, *driver);
    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kDriverAway);
    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kDriverAway) << "waits for its driver";
    // the delivery man's own round starts from the halt the car stands at
    Civil(*driver).UpdateDelivery();
    EXPECT_EQ(Civil(*driver).mCivState, 1);
    // The driver finds the path through the halt its car is standing at, so the car has to report
    // that halt for as long as the driver is away.
    EXPECT_EQ(Civil(*driver).mPathId, round->GetId());

    GetIn(*vehicle, *driver);
    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kDriving);
    EXPECT_EQ(car->mLastStop, halt->GetId());
    // Only the wait is queued. Unlike the taxi and the bus, the delivery car adds no bus-wait and
    // no redirect.
    EXPECT_EQ(Classes(*vehicle), Names{"EActionWait"});
    EXPECT_FLOAT_EQ(Wait(*vehicle), 2.0f);
    EXPECT_EQ(vehicle->mCurrentPath, road);

    // the halt served last is passed by
    vehicle->ClearActions();
    // The car still stands in the trigger area of its halt. Only mLastStop keeps it from starting
    // the round again.
    car->Update();
    EXPECT_EQ(car->mPhase, EVFDriverCar::kDriving);

    // destroyed: the driver loses the car
    car->OnDestroyed();
    // The driver may outlive the car, so both the reference and the delivery behaviour are reset.
    EXPECT_EQ(Civil(*driver).mVehicleId, -1);
    EXPECT_EQ(Civil(*driver).mBehaviour, 0);
    vehicle->mDestroyed = 1;
    EXPECT_FALSE(car->Update());
}

TEST_F(CivilStopsTest, ACarMadeFromItsPrototypeLinksItsDriverOnceItHasAnIdentifier)
{
    DriverPrototype(u"mod:Prototypes/Persons/Civil/courier.k7p");
    EVehiclePrototype* van = CarPrototype(u"mod:Prototypes/Persons/Civil/courier.k7p");
    // The constructor makes equipment and driver before the vehicle has an identifier, so the
    // driver's link can only be -1 at first. The first Update() after registration fills it in.
    auto* vehicle = new EVehicle(van);
    auto* car = dynamic_cast<EVFDriverCar*>(vehicle->GetEquipment());
    ASSERT_NE(car, nullptr);
    EPerson* driver = car->GetDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(Civil(*driver).mVehicleId, -1);
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    car->Update();
    EXPECT_EQ(Civil(*driver).mVehicleId, vehicle->GetId());
}

TEST_F(CivilStopsTest, ARandomHaltIsUsedAboutHalfOfTheTimes)
{
    struct Case
    {
        bool random;
        bool path;
        int lowest;
        int highest;
    };
    // With a random halt about 100 of 200 passes should use it. The spread of such a count is
    // about 7, so 70 to 130 leaves ample room. The other two cases are exact: a plain halt is
    // always used, and one without a path never is.
    for (const Case& c : {Case{true, true, 70, 130}, Case{false, true, 200, 200}, Case{false, false, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.random) + " " + std::to_string(c.path));
        ClearScene();
        EStoppingPoint* halt = AddCarHalt(c.random, c.path);
        EVehicle* vehicle = AddVehicle(27, halt->GetTriggerCentre());
        auto* car = static_cast<EVFDriverCar*>(vehicle->GetEquipment());
        int used = 0;
        for (int pass = 0; pass < 200; ++pass)
        {
            // Every pass has to look like a first meeting. With mLastStop left set, the car would
            // pass the halt by without deciding again.
            car->mPhase = EVFDriverCar::kDriving;
            car->mStop = -1;
            car->mLastStop = -1;
            car->Update();
            if (car->mPhase == EVFDriverCar::kApproaching)
                ++used;
            else
                EXPECT_EQ(car->mLastStop, halt->GetId());
        }
        EXPECT_GE(used, c.lowest);
        EXPECT_LE(used, c.highest);
    }
}

TEST_F(CivilStopsTest, AnEmptyDriverAttributeMakesNoDriverAndTheCarWaitsAtItsHalt)
{
    // An empty name differs from having no prototype: the default driver is not used, and a
    // console message reports it.
    EVehiclePrototype* van = CarPrototype(u"");
    EStoppingPoint* halt = AddCarHalt(false);
    EVehicle* vehicle = AddVehicle(27, halt->GetTriggerCentre(), van);
    auto* car = static_cast<EVFDriverCar*>(vehicle->GetEquipment());
    EXPECT_EQ(car->mDriver, -1);
    EXPECT_EQ(vehicle->GetNumPassengers(), 0);
    EXPECT_TRUE(mConsole->Has("!EVFDriverCar::Init: the prototype mod:van.k7p names no driver"));

    for (int k = 0; k < 5; ++k)
    {
        // Clearing the actions each time lets the car arrive. After the first two updates it is in
        // kStopped, and with no driver to send out it stays there through the others.
        car->Update();
        vehicle->ClearActions();
    }
    EXPECT_EQ(car->mPhase, EVFDriverCar::kStopped);
}

TEST_F(CivilStopsTest, ADeliveryCarOnAClientInAMatchMakesNothing)
{
    // The driver's prototype is known here, so a missing driver can only be due to the game type.
    DriverPrototype();
    for (int32_t type : {6, 10, 11})
    {
        SCOPED_TRACE(type);
        // The type has to be set before the vehicle is added, because that is when the driver
        // would be made. The car gets no seat either.
        mGame->SetGameType(type);
        EVehicle* vehicle = AddVehicle(27, kStandAt);
        auto* car = static_cast<EVFDriverCar*>(vehicle->GetEquipment());
        EXPECT_EQ(car->mDriver, -1);
        EXPECT_EQ(vehicle->mNumSeats, 0);
    }
}

TEST_F(CivilStopsTest, ADeliveryCarReadBackFromASaveHasOnlyItsSavedDriver)
{
    EPersonPrototype* man = DriverPrototype();
    EStoppingPoint* halt = AddCarHalt(false);
    EVehicle* vehicle = AddVehicle(27, halt->GetTriggerCentre());
    auto* car = static_cast<EVFDriverCar*>(vehicle->GetEquipment());
    EPerson* driver = car->GetDriver();
    ASSERT_NE(driver, nullptr);
    car->mPhase = EVFDriverCar::kDriverAway;
    car->mStop = halt->GetId();
    EquipmentRecord saved{vehicle};
    const std::string bytes = SaveRecordOf(saved);
    ASSERT_EQ(CountPersonsOf(man), 1);

    // the save read: the equipment's Init makes a driver before the record
    EVehicle* loaded = AddVehicle(0, halt->GetTriggerCentre());
    // The flag is up only while the record is read, and is lowered again so that the rest of the
    // test sees a normal scene.
    mScene->SetReadingSaveGame(true);
    EquipmentRecord read{loaded};
    ASSERT_TRUE(ReadSaveRecord(read, bytes));
    mScene->SetReadingSaveGame(false);
    auto* copy = dynamic_cast<EVFDriverCar*>(loaded->GetEquipment());
    ASSERT_NE(copy, nullptr);
    // The saved identifier replaces that of the driver made during the read, and the count below
    // shows that the replaced person has left the scene too.
    EXPECT_EQ(copy->mDriver, driver->GetId());
    EXPECT_EQ(copy->mPhase, EVFDriverCar::kDriverAway);
    EXPECT_EQ(copy->mStop, halt->GetId());
    EXPECT_EQ(CountPersonsOf(man), 1) << "no second delivery man";
    // The equipment's record holds the driver's identifier but does not seat the driver, so the
    // loaded vehicle is empty.
    EXPECT_EQ(loaded->GetNumPassengers(), 0) << "the one Init made left the seat";
}

} // namespace
