// The getaway car: tyre burst, skid and halt, the speed query, the rifle's
// steps and shot, abandoning the car, the save record and the rifle event.

#include "../actions/OrderLegTestActions.h"
#include "../scene/PrototypeTestFixture.h"
#include "AnimationRig.h"
#include "game/actions/EActionBecomeGangster.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPGetawayCarEvents.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitTimer.h"

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using kit::Vector;

// Values for SetGameType. In the event test a car under type 3 queues an event for the clients
// when AddRifle is called, while under type 4 the received event builds the rifle and queues
// nothing.
constexpr int32_t kSinglePlayer = 0;
constexpr int32_t kServing = 3;
constexpr int32_t kClient = 4;
constexpr const char* kRiflePath = "mod:Prototypes/Vehicles/Test/rifle.k7p";
// The same model path in two widths: the prototype stores the wide form and the model manager is
// given the narrow one. They must stay identical, or the rifle's prototype asks for a model that
// MakeRifleRig did not register and GetEntity has nothing to return.
constexpr const char16_t* kRifleModel = u"mod:Models/Test/rifle.model";
constexpr const char* kRifleModelName = "mod:Models/Test/rifle.model";

// Records the mission callbacks as identifiers instead of pointers, so a test can compare whole
// lists with plain numbers, in the order in which the calls came.
class CarMission : public EMission
{
public:
    void OnGangsterNear(EPerson* gangster, EVehicle* car) override
    {
        leaving.emplace_back(gangster->GetId(), car->GetId());
    }
    void OnVehicleDamaged(EVehicle* vehicle, EActor* source, int32_t kind) override
    {
        // A hit without a source is stored as -1, so the record can be written without touching a
        // null actor.
        hits.emplace_back(vehicle->GetId(), source != nullptr ? source->GetId() : -1, kind);
    }

    std::vector<std::pair<int32_t, int32_t>> leaving;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> hits;
};

// Builds a scene with a controllable clock, a single player game, a recording mission and one
// rifle prototype. The tests then place cars, drive EVFGetawayCar by calling Update by hand and
// read its fields directly.
class GetawayCarTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        NetInstallBitStreamFactory();
        EArchiveStringTable::Create();
        ERouteFinder::Create();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        // The three settings are global, so their values are kept here and put back in TearDown;
        // otherwise they would leak into other tests. With 20 ticks a second and game speed 1, one
        // Update counts as 0.05 s, which the burst timing below depends on.
        mTicksPerSecond = k7_tickspersecond.GetFloat();
        mGameSpeed = k7_gamespeed.GetFloat();
        mAnimSpeed = k7_animspeed.GetFloat();
        k7_tickspersecond.SetFloat(20.0f);
        k7_gamespeed.SetFloat(1.0f);
        k7_animspeed.SetFloat(1.0f);
        // Animations run on the rig's clock, so time passes only when a test calls mRig.Step. The
        // lambda captures the fixture, which is why TearDown has to take the clock source away
        // before the fixture is destroyed.
        kit::GetTimer().SetClockSource([this] { return mRig.Now(); });
        mGame = QOR::Game::Create();
        mGame->SetGameType(kSinglePlayer);
        // The fixture does not delete the mission itself; mMission is kept only to read the
        // recorded calls.
        mMission = new CarMission();
        mGame->SetMission(mMission);
        // A fixed seed makes the random skid legs the same on every run. The test of the legs sets
        // its own seeds.
        BLSRand(2024);

        auto rifle = std::make_unique<EPrototype>(EPrototype::kTypeVehiclePart, BLWString(u""),
                                                  BLWString(u"rifle"), BLWString(kRiflePath));
        rifle->mModelName = BLWString(kRifleModel);
        // These animation names must match the sequences given to the model in MakeRifleRig, and
        // the rifle's steps are checked by the same names.
        AnimationRig::AddAnimation(rifle.get(), "take out", 0);
        AnimationRig::AddAnimation(rifle.get(), "shoot", 1);
        AnimationRig::AddAnimation(rifle.get(), "take in", 2);
        // The plain pointer is taken before the unique_ptr is moved into the list. The move does
        // not change the object's address, so mRiflePrototype holds until mPrototypes is cleared.
        mRiflePrototype = rifle.get();
        Know(kRiflePath, mRiflePrototype);
        mPrototypes.push_back(std::move(rifle));
        MakeRifleRig();
    }

    void TearDown() override
    {
        // Order matters here: the rig takes back what it lent while the rifles still exist, then
        // the scene is emptied, and the prototypes go last because cars and rifles were built from
        // plain pointers to them.
        mRig.GiveBack();
        mScene->Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        EArchiveStringTable::Destroy();
        kit::GetTimer().SetClockSource(nullptr);
        k7_tickspersecond.SetFloat(mTicksPerSecond);
        k7_gamespeed.SetFloat(mGameSpeed);
        k7_animspeed.SetFloat(mAnimSpeed);
        PrototypeTest::TearDown();
        mPrototypes.clear();
    }

    // A getaway car prototype, with the child "Rifle" unless told not to.
    EVehiclePrototype* CarPrototype(bool withRifle = true)
    {
        // The number of prototypes so far keeps each path unique. SetUp has already stored the
        // rifle, so the first car is car1.k7p and the next one car2.k7p.
        const std::string path =
            "mod:Prototypes/Vehicles/Test/car" + std::to_string(mPrototypes.size()) + ".k7p";
        auto car = std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"Getaway"),
                                                       BLWString(path.c_str()));
        // The task type decides which equipment the vehicle gets. Car() relies on it: with another
        // type its cast to EVFGetawayCar would give null.
        car->mTaskType = EVFGetawayCar::kFunctionType;
        if (withRifle)
        {
            EPrototypeChild* child = car->AddChild(mRiflePrototype);
            // AddRifle succeeds only for a car with this child. Its position and rotation are
            // relative to the car and come back in mRifleOffset and mRifleRotation, which the
            // tests compare with the values set here.
            child->mName = BLWString(u"Rifle");
            child->SetPosition(kRifleRest);
            child->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        }
        EVehiclePrototype* raw = car.get();
        Know(path, raw);
        mPrototypes.push_back(std::move(car));
        return raw;
    }

    // A getaway car in the scene at the point, facing +x, with a 400 x 200
    // box.
    EVehicle* AddCar(const Vector& at = Vector(1000.0f, 2000.0f, 0.0f), bool withRifle = true)
    {
        auto* car = new EVehicle(CarPrototype(withRifle));
        EXPECT_EQ(mScene->AddActor(car, false), car);
        // The car's prototype names no model, so the box is set by hand. Place takes half extents:
        // 200 and 100 give the 400 x 200 box.
        Place(*car, at, 200.0f, 100.0f, 150.0f);
        return car;
    }
    // A plain vehicle (no equipment) with a 100 x 100 box.
    EVehicle* AddTarget(const Vector& at)
    {
        auto* vehicle = new EVehicle();
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        Place(*vehicle, at, 50.0f, 50.0f, 100.0f);
        return vehicle;
    }
    // With the default behaviour of -1 SetBehaviour is not called at all, which is how the
    // civilian is made; 0 and above are set and must be accepted.
    EPerson* AddPerson(int32_t role, int32_t behaviour = -1)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        if (behaviour >= 0)
        {
            EXPECT_TRUE(person->SetBehaviour(behaviour));
        }
        return person;
    }
    // Sets the position with a default rotation, then empties the box and grows it by two opposite
    // corners in world coordinates. The point lies in the middle of the box in x and y but at its
    // bottom in z, so a height of 150 at z 0 spans 0 to 150.
    static void Place(EGenericObject& object, const Vector& at, float halfX, float halfY, float height)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        object.ResetBoundingBox();
        object.ExtendBoundingBox(Vector(at.x - halfX, at.y - halfY, at.z, 1.0f));
        object.ExtendBoundingBox(Vector(at.x + halfX, at.y + halfY, at.z + height, 1.0f));
    }
    // Only for vehicles made by AddCar. A vehicle from AddTarget carries equipment of type 0, and
    // the expectation does not end the function before the pointer is dereferenced.
    static EVFGetawayCar& Car(EVehicle* car)
    {
        auto* equipment = dynamic_cast<EVFGetawayCar*>(car->GetEquipment());
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }
    // The car drives a path with the move action that collides running.
    void Drive(EVehicle* car, float speed)
    {
        // Path and speed are written straight into the vehicle, without a route being planned.
        // StartTyreBurst takes its starting speed from mPathSpeed, so 12 here becomes mSpeed 12.
        car->mCurrentPath = &mPath;
        car->mPathSpeed = speed;
        // The action is needed: a car with an empty action list halts on the first update after
        // the burst and has no skid. A failed ASSERT in this helper leaves only the helper; the
        // test itself runs on.
        ASSERT_NE(car->PushAction<EActionNOP>(0), nullptr);
    }
    // Updates until the skid has begun; the updates it took.
    static int32_t UpdateUntilSkid(EVFGetawayCar& car)
    {
        int32_t updates = 0;
        // mBurstTime counts up from the burst and becomes -1 when the skid begins, which ends the
        // loop. The limit of 100 updates keeps a car that never skids from hanging the test.
        while (car.mBurstTime >= 0.0f && updates < 100)
        {
            car.Update();
            ++updates;
        }
        return updates;
    }
    // Returns class names in list order, so one comparison checks the kind, the number and the
    // order of the queued actions.
    static std::vector<std::string> Actions(EGenericObject& object)
    {
        std::vector<std::string> names;
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }
    static Vector MovePoint(EGenericObject& object, int32_t index)
    {
        auto* move = dynamic_cast<EActionMove*>(object.GetActionList().GetAt(index));
        EXPECT_NE(move, nullptr);
        // If the action at the index is no move, the expectation has already failed; the default
        // vector lets the test carry on and report instead of crashing on a null pointer.
        return move != nullptr ? move->mTargetPoint : Vector();
    }

    // ---- The save record through a save-game archive file
    std::string SaveBytes(EVehicleFunction& equipment)
    {
        {
            // The inner block destroys the archive before ReadFile opens the same file, so
            // everything written has reached the file by then.
            EArchive archive;
            EXPECT_TRUE(archive.Create(W(Path("car.vsg").string()).GetText(), nullptr, 0, 1));
            // Save and load must set the same version, since the body is read back under the
            // version it was written with.
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(equipment.SerializeTo(&archive));
        }
        return ReadFile("car.vsg");
    }
    bool Load(EVehicleFunction& equipment, const std::string& bytes)
    {
        // The bytes go through a file of their own, so changed or shortened records can be tried
        // without disturbing car.vsg. False means either that the archive would not open or that
        // the equipment refused the record.
        WriteFile("load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(W(Path("load.vsg").string()).GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        return equipment.SerializeFrom(&archive);
    }

    // A wide string as the archive file writes it: int32 length and the
    // UTF-16 units.
    static std::string WideRecord(const std::string& text)
    {
        // The length counts characters, not bytes. The 38 characters of kRiflePath give 4 + 76 =
        // 80 bytes.
        const int32_t length = static_cast<int32_t>(text.size());
        std::string record(reinterpret_cast<const char*>(&length), 4);
        for (char c : text)
        {
            // Each character becomes one UTF-16 unit with the low byte first and a zero high byte,
            // which holds only for ASCII text such as these paths.
            record.push_back(c);
            record.push_back('\0');
        }
        return record;
    }

    // The rig with the rifle's sequences; the rifle's own model too, so that
    // the rifle gets an entity.
    void MakeRifleRig()
    {
        kit::GetModelManager().AddModel(kRifleModelName, mRig.Make({"take out", "shoot", "take in"}));
    }

    // The rifle's place in the car's own axes. World positions expected in the tests are made by
    // rotating this by the car and adding the car's position.
    const Vector kRifleRest{10.0f, -5.0f, 80.0f};
    QOR::Game* mGame = nullptr;
    CarMission* mMission = nullptr;
    EPrototype* mRiflePrototype = nullptr;
    // Owns every prototype used by a test and also supplies the number in the car paths, so
    // entries must not be removed while a test runs.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    // Stays empty; the tests only compare its address with mCurrentPath to see whether a car is
    // still on its path.
    EPath mPath;
    float mTicksPerSecond = 20.0f;
    float mGameSpeed = 1.0f;
    float mAnimSpeed = 1.0f;
    AnimationRig mRig;
};

// ---- Tyre burst, skid and halt ----

TEST_F(GetawayCarTest, TheFactoryMakesTheCarWhoseSpeedIsZeroUntilATyreBursts)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    EXPECT_EQ(car.GetType(), 28);
    EXPECT_EQ(car.mArmed, 1);
    EXPECT_EQ(car.mIncidentCar, 0);
    // A new car has no rifle even though its prototype has the child; it appears only through
    // AddRifle or a loaded record.
    EXPECT_EQ(car.GetRifle(), nullptr);
    // queries before a burst take nothing off
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(car.GetMaxSpeed(), 0.0f);
}

TEST_F(GetawayCarTest, ABurstAtSpeed12SkidsAfterHalfASecondAndStopsWhenTheSpeedRunsOut)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    Drive(vehicle, 12.0f);
    car.StartTyreBurst();
    EXPECT_EQ(car.mTyreBurst, 1);
    EXPECT_EQ(car.mSpeed, 12.0f);

    // nine ticks of 0.05 s: still bursting, still on the path
    for (int32_t k = 0; k < 9; ++k)
        car.Update();
    // Nine updates of 0.05 s add up to 0.45 s, one tick short of the half second at which the skid
    // starts.
    EXPECT_NEAR(car.mBurstTime, 0.45f, 1e-4f);
    EXPECT_EQ(vehicle->mCurrentPath, &mPath);
    // A query during the burst gives the full speed and takes nothing off; the loss begins with
    // the skid.
    EXPECT_EQ(car.GetMaxSpeed(), 12.0f);
    // One more tick makes 0.5 s, but the sum of ten rounded floats may fall just below it, so a
    // second update is allowed.
    EXPECT_LE(UpdateUntilSkid(car), 2);
    EXPECT_EQ(car.mBurstTime, -1.0f);
    // Starting the skid takes the car off its path and replaces the action pushed by Drive with
    // three moves: to a start point ahead of the car and then along two legs.
    EXPECT_EQ(vehicle->mCurrentPath, nullptr);
    EXPECT_EQ(Actions(*vehicle), (std::vector<std::string>{"EActionMove", "EActionMove", "EActionMove"}));
    ASSERT_NE(car.GetTyreEffectFront(), nullptr);
    ASSERT_NE(car.GetTyreEffectRear(), nullptr);
    EXPECT_EQ(car.GetTyreEffectFront()->GetName(), "wheelburst01");
    EXPECT_TRUE(car.GetTyreEffectFront()->GetPosition().IsNear(vehicle->GetPosition(), 1e-3f));
    // the rear effect sits a radius ahead and half the width to the side,
    // turned round
    const Vector rearAt = vehicle->GetPosition() + Vector(vehicle->GetRadius2D(), 0.0f, 0.0f);
    EXPECT_TRUE(car.GetTyreEffectRear()->GetPosition().IsNear(rearAt, 1e-3f));
    EXPECT_TRUE(car.GetTyreEffectRear()->GetRotation().IsNear(kit::EulerToMatrix(180.0f, 0.0f, 0.0f), 1e-4f));

    // every query now takes 0.03 off: 12 lasts 400 queries (within float
    // rounding) and the next gives 0 for good
    for (int32_t k = 0; k < 399; ++k)
        EXPECT_GT(car.GetMaxSpeed(), 0.02f);
    // After 399 queries 12 - 399 * 0.03 = 0.03 is left, so this update must not halt the car yet.
    car.Update();
    EXPECT_EQ(car.mStopped, 0);
    // This is the 400th query. Rounding may leave a tiny rest here, hence the tolerance; the two
    // queries after it must give exactly 0, which shows that the speed is held at zero and does
    // not go negative.
    EXPECT_NEAR(car.GetMaxSpeed(), 0.0f, 1e-4f);
    EXPECT_EQ(car.GetMaxSpeed(), 0.0f);
    EXPECT_EQ(car.GetMaxSpeed(), 0.0f);

    // the next update halts the car: a wait in place of the moves, and the
    // armed car's (empty) cabin is abandoned
    car.Update();
    EXPECT_EQ(car.mStopped, 1);
    EXPECT_EQ(car.mTyreBurst, 0);
    EXPECT_EQ(Actions(*vehicle), (std::vector<std::string>{"EActionWait"}));
    auto* wait = dynamic_cast<EActionWait*>(vehicle->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetDuration(), 0.0f);
    // the halt is final
    car.Update();
    EXPECT_EQ(car.mStopped, 1);
}

TEST_F(GetawayCarTest, TheSkidLegsLieWithinTheirLengthsAndFifteenDegreesOfTheHeading)
{
    for (uint32_t seed : {1u, 7u, 99u, 4242u, 31337u})
    {
        SCOPED_TRACE(seed);
        // Each pass sets its own seed, and the trace names it, so a failing pair of legs can be
        // produced again from the seed alone.
        BLSRand(seed);
        EVehicle* vehicle = AddCar(Vector(500.0f, -300.0f, 0.0f));
        // the car faces 40 degrees
        vehicle->SetTransformRaw(vehicle->GetPosition(), kit::EulerToMatrix(40.0f, 0.0f, 0.0f));
        EVFGetawayCar& car = Car(vehicle);
        Drive(vehicle, 10.0f);
        car.StartTyreBurst();
        UpdateUntilSkid(car);
        ASSERT_EQ(Actions(*vehicle).size(), 3u);

        // The car's heading as a unit vector. Both legs are measured against it, not against each
        // other.
        const Vector forward = vehicle->GetRotation() * Vector(1.0f, 0.0f, 0.0f, 0.0f);
        const Vector start = MovePoint(*vehicle, 0);
        // The first move is not random: it leads 50 units straight ahead. The legs start from that
        // point and not from the car's position.
        EXPECT_TRUE(start.IsNear(vehicle->GetPosition() + forward * 50.0f, 1e-3f));
        const Vector first = MovePoint(*vehicle, 1);
        const Vector second = MovePoint(*vehicle, 2);
        const Vector legs[2] = {first - start, second - first};
        // Lower and upper length for each leg: the first is 100 to 200 long, the second 100 to
        // 250. The small tolerances in the checks are for float rounding only.
        const float lo[2] = {100.0f, 100.0f};
        const float hi[2] = {200.0f, 250.0f};
        for (int32_t k = 0; k < 2; ++k)
        {
            const float length = legs[k].Length();
            EXPECT_GE(length, lo[k] - 1e-3f);
            EXPECT_LE(length, hi[k] + 1e-3f);
            // The dot product divided by the leg's length is the cosine of its angle to the
            // heading, as forward has length 1. Cosine falls as the angle grows to either side, so
            // one check against cos 15 degrees, about 0.966, covers a turn to the left and to the
            // right.
            const float cosine = (legs[k].x * forward.x + legs[k].y * forward.y) / length;
            EXPECT_GE(cosine, std::cos(15.0f * kit::kDegToRad) - 1e-5f);
            EXPECT_NEAR(legs[k].z, 0.0f, 1e-3f);
        }
    }
}

TEST_F(GetawayCarTest, ASecondRoadBlockOrAWreckChangesNothing)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    Drive(vehicle, 12.0f);
    car.StartTyreBurst();
    // Two ticks bring the timer to about 0.1 s, so a burst that started again would show as a
    // changed mBurstTime.
    car.Update();
    car.Update();
    const float time = car.mBurstTime;
    // The path speed is changed on purpose: if the second call read it again, mSpeed would become
    // 30 instead of staying 12.
    vehicle->mPathSpeed = 30.0f;
    car.StartTyreBurst();
    EXPECT_EQ(car.mBurstTime, time);
    EXPECT_EQ(car.mSpeed, 12.0f);

    // a wreck bursts no tyres
    EVehicle* wreck = AddCar(Vector(-1000.0f, 0.0f, 0.0f));
    // Must be set before the burst, since StartTyreBurst is what refuses a destroyed vehicle.
    // mSpeed staying 0 shows that the path speed was not even taken over.
    wreck->mDestroyed = 1;
    Drive(wreck, 12.0f);
    Car(wreck).StartTyreBurst();
    EXPECT_EQ(Car(wreck).mTyreBurst, 0);
    EXPECT_EQ(Car(wreck).mSpeed, 0.0f);
}

TEST_F(GetawayCarTest, ACarWithoutActionsHaltsAtOnce)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    // Path and speed are set without Drive, because Drive would also push an action and so give
    // the car a skid.
    vehicle->mCurrentPath = &mPath;
    vehicle->mPathSpeed = 12.0f;
    car.mArmed = 0;
    car.StartTyreBurst();
    car.Update();
    EXPECT_EQ(car.mStopped, 1);
    EXPECT_EQ(car.mTyreBurst, 0);
    // An unarmed car is not touched by Abandon, so it is the halt itself that clears the current
    // path.
    EXPECT_EQ(vehicle->mCurrentPath, nullptr);
    // an unarmed car keeps its path names: nobody abandons it
    EXPECT_EQ(Actions(*vehicle), (std::vector<std::string>{"EActionWait"}));
}

// ---- Rifle ----

TEST_F(GetawayCarTest, AddRifleBuildsTheChildAndFailsWithoutOne)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    ASSERT_TRUE(car.AddRifle());
    EObject* rifle = car.GetRifle();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->GetPrototype(), mRiflePrototype);
    EXPECT_EQ(car.mParts.size(), 1u);
    EXPECT_TRUE(car.mRifleOffset.IsNear(kRifleRest, 1e-5f));
    ASSERT_NE(rifle->GetEntity(), nullptr);
    // The entity of the rifle points back to the car and not to the rifle, so whoever finds the
    // entity gets the vehicle.
    EXPECT_EQ(rifle->GetEntity()->GetUserData(), static_cast<void*>(vehicle));

    // a second call replaces the rifle
    ASSERT_TRUE(car.AddRifle());
    // Still one part after the second call, so the old rifle was taken out before the new one was
    // added. The pointer fetched earlier is not used past this point; GetRifle is asked again.
    EXPECT_EQ(car.mParts.size(), 1u);

    // the rifle follows the car
    vehicle->SetTransformRaw(Vector(100.0f, 50.0f, 0.0f), kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // The rifle's transform is worked out from the car's when UpdateRifle runs, so it has to be
    // called after the car was moved.
    car.UpdateRifle();
    const Vector expected = Vector(100.0f, 50.0f, 0.0f) + vehicle->GetRotation() * kRifleRest;
    EXPECT_TRUE(car.GetRifle()->GetPosition().IsNear(expected, 1e-3f));
    // The car's rotation stands on the left because the child's rotation is relative to the car;
    // with the factors exchanged the child's turn would be applied in world axes.
    EXPECT_TRUE(car.GetRifle()->GetRotation().IsNear(
        vehicle->GetRotation() * kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 1e-4f));

    EVehicle* plain = AddCar(Vector(-500.0f, 0.0f, 0.0f), false);
    // Without the child the call fails and leaves neither a rifle nor an empty entry in mParts.
    EXPECT_FALSE(Car(plain).AddRifle());
    EXPECT_EQ(Car(plain).GetRifle(), nullptr);
    EXPECT_TRUE(Car(plain).mParts.empty());
}

TEST_F(GetawayCarTest, TheRifleGoesThroughItsFourStepsAndTheShotHitsAfterTheShootAnimation)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    EVehicle* target = AddTarget(Vector(1300.0f, 2000.0f, 0.0f));
    ASSERT_TRUE(car.AddRifle());
    // Lending has to follow AddRifle, since the rig is lent to that very rifle object. From here
    // on mRig.Step decides when its animations end.
    mRig.Lend(*car.GetRifle());
    EObject& rifle = *car.GetRifle();

    car.TakeAim(target, 250.0f);
    EXPECT_EQ(car.mRifleState, EVFGetawayCar::kRifleTakenOut);
    EXPECT_STREQ(rifle.GetCurrentAnimationName().GetText(), "take out");
    // a second aim while the shot is under way changes nothing
    car.TakeAim(vehicle, 1.0f);
    // The second aim named the car itself and a strength of 1; target and strength must still be
    // those of the first aim.
    EXPECT_EQ(car.mShotTargetId, target->GetId());
    EXPECT_EQ(car.mShotStrength, 250.0f);

    const char* expected[] = {"shoot", "take in"};
    const int32_t states[] = {EVFGetawayCar::kRifleFired, EVFGetawayCar::kRifleTakenIn};
    for (int32_t step = 0; step < 2; ++step)
    {
        // nothing happens while the animation runs
        car.Update();
        EXPECT_EQ(car.mRifleState, step == 0 ? EVFGetawayCar::kRifleTakenOut : EVFGetawayCar::kRifleFired);
        // The step is long enough for the running sequence to end, which the next line confirms.
        // The state does not change by time alone: it takes an Update after the animation has
        // finished.
        mRig.Step(1.25f);
        ASSERT_TRUE(rifle.IsAnimationFinished());
        car.Update();
        EXPECT_EQ(car.mRifleState, states[step]);
        EXPECT_STREQ(rifle.GetCurrentAnimationName().GetText(), expected[step]);
        if (step == 0)
        {
            // the muzzle flash at the rifle, and no hit yet
            ASSERT_NE(car.GetMuzzleFlash(), nullptr);
            EXPECT_EQ(car.GetMuzzleFlash()->GetName(), "muzzleflash02");
            // a continuous layer: the flash burns until it is finished
            car.GetMuzzleFlash()->AddLayer(ParticleLayerDesc());
            // The flash sits at a fixed offset in the rifle's own axes, so the offset is rotated
            // by the rifle before its position is added.
            const Vector muzzle = rifle.GetPosition() + rifle.GetRotation() * Vector(37.0f, -80.0f, 30.0f);
            EXPECT_TRUE(car.GetMuzzleFlash()->GetPosition().IsNear(muzzle, 1e-3f));
            kit::Matrix3 turn;
            MakeRotationZDegrees(-62.0f, turn);
            // The extra turn of -62 degrees about z stands on the right, so it is made in the
            // rifle's axes and not in those of the world.
            EXPECT_TRUE(car.GetMuzzleFlash()->GetRotation().IsNear(rifle.GetRotation() * turn, 1e-4f));
            // The shot has been fired but nothing is hit yet. The damage comes with the next
            // change of state, in the update that finds "shoot" finished and starts "take in".
            EXPECT_TRUE(mMission->hits.empty());
        }
    }
    // the armed car's shot: kind 10 with the strength, the car as source
    ASSERT_EQ(mMission->hits.size(), 1u);
    EXPECT_EQ(mMission->hits[0], std::make_tuple(target->GetId(), vehicle->GetId(), 10));
    EXPECT_EQ(target->mKind10Hit, 1);

    mRig.Step(1.25f);
    car.Update();
    // The end of "take in" returns the rifle to idle. The flash is not tied to this state: it is
    // still there and goes only in an update after it is marked finished.
    EXPECT_EQ(car.mRifleState, EVFGetawayCar::kRifleIdle);
    // a finished muzzle flash goes
    ASSERT_NE(car.GetMuzzleFlash(), nullptr);
    car.GetMuzzleFlash()->SetFinished(true);
    car.Update();
    EXPECT_EQ(car.GetMuzzleFlash(), nullptr);
}

TEST_F(GetawayCarTest, AnArmedCarShootsWithKind10AnUnarmedOneWithKind2)
{
    for (uint8_t armed : {uint8_t{1}, uint8_t{0}})
    {
        SCOPED_TRACE(static_cast<int>(armed));
        // The list keeps growing over the mission's life, so the first pass's hit has to be
        // removed before the second pass counts its own.
        mMission->hits.clear();
        // The flag also serves as a factor for the place: armed puts the car at x 3000 and its
        // target at 3400, unarmed at 0 and 400, so the two pairs stand well apart.
        EVehicle* vehicle = AddCar(Vector(armed * 3000.0f, 0.0f, 0.0f));
        EVFGetawayCar& car = Car(vehicle);
        car.mArmed = armed;
        EVehicle* target = AddTarget(Vector(armed * 3000.0f + 400.0f, 0.0f, 0.0f));
        ASSERT_TRUE(car.AddRifle());
        mRig.Lend(*car.GetRifle());
        car.TakeAim(target, 300.0f);
        // Two rounds are enough for a hit: the first ends "take out" and fires, the second ends
        // "shoot" and deals the damage.
        for (int32_t k = 0; k < 2; ++k)
        {
            mRig.Step(1.25f);
            car.Update();
        }
        ASSERT_EQ(mMission->hits.size(), 1u);
        EXPECT_EQ(std::get<2>(mMission->hits[0]), armed != 0 ? 10 : 2);
        // mKind10Hit is set by the kind 10 hit only, so it equals the armed flag in both passes.
        EXPECT_EQ(target->mKind10Hit, armed);
        // The next pass lends the same rig to another rifle, so it is taken back from this one
        // first.
        mRig.GiveBack();
    }
}

TEST_F(GetawayCarTest, TakeAimNeedsARifleAndIsIgnoredInEveryNetworkGame)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    EVehicle* target = AddTarget(Vector(1300.0f, 2000.0f, 0.0f));
    // Without a rifle the call leaves no trace: the state stays idle and the target identifier
    // keeps its -1.
    car.TakeAim(target, 100.0f);
    EXPECT_EQ(car.mRifleState, EVFGetawayCar::kRifleIdle);
    EXPECT_EQ(car.mShotTargetId, -1);

    ASSERT_TRUE(car.AddRifle());
    for (int32_t type : {1, kServing, kClient, 6, 12})
    {
        mGame->SetGameType(type);
        car.TakeAim(target, 100.0f);
        EXPECT_EQ(car.mRifleState, EVFGetawayCar::kRifleIdle) << type;
        EXPECT_EQ(car.mShotTargetId, -1) << type;
    }
    mGame->SetGameType(kSinglePlayer);
    // The same call works once the game type is back to single player, which shows that the type
    // alone caused the refusals above.
    car.TakeAim(target, 100.0f);
    EXPECT_EQ(car.mRifleState, EVFGetawayCar::kRifleTakenOut);
}

TEST_F(GetawayCarTest, AServingMachineSendsTheRifleFirstAndAClientBuildsItFromTheEvent)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    ASSERT_TRUE(car.AddRifle());
    // Outside a serving game AddRifle builds the rifle without queueing an event.
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    EVehicle* plain = AddCar(Vector(-500.0f, 0.0f, 0.0f), false);
    EVehicle* clientCar = AddCar(Vector(0.0f, 900.0f, 0.0f));
    mGame->SetGameType(kServing);
    // The queue is emptied after all cars have been added, so the count of 2 below comes from the
    // two AddRifle calls alone: the plain car's event at index 0, this car's at index 1.
    mGame->GetEventsToClients().Clear();
    // sent even when no rifle can be built
    EXPECT_FALSE(Car(plain).AddRifle());
    ASSERT_TRUE(car.AddRifle());
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 2);
    auto* sent = dynamic_cast<MPAddRifleToGetawayCarEvent*>(mGame->GetEventsToClients().GetAt(1));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->GetWireId(), 49);
    EXPECT_EQ(sent->mVehicleId, vehicle->GetId());

    // the client side: the message builds the rifle on the client's car,
    // and nothing is sent again
    EMemoryArchive archive;
    ASSERT_TRUE(MPAddRifleToGetawayCarEvent(clientCar->GetId()).Write(&archive));
    // A second archive is opened over the written bytes, so the event is read from the start of
    // the stream as a receiver would read it.
    EMemoryArchive readable(*archive.GetStream());
    MPAddRifleToGetawayCarEvent received;
    ASSERT_TRUE(received.Read(&readable));
    EXPECT_EQ(received.mVehicleId, clientCar->GetId());
    mGame->SetGameType(kClient);
    mGame->GetEventsToClients().Clear();
    // Checked before Execute, so the rifle found afterwards can only have come from the event.
    ASSERT_EQ(Car(clientCar).GetRifle(), nullptr);
    received.Execute();
    EXPECT_NE(Car(clientCar).GetRifle(), nullptr);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // a vehicle of another type or an unknown identifier is left alone
    EVehicle* other = AddTarget(Vector(0.0f, -900.0f, 0.0f));
    // Execute has to check both that the identifier finds a vehicle and that its equipment is a
    // getaway car; this target has equipment of type 0.
    MPAddRifleToGetawayCarEvent(other->GetId()).Execute();
    MPAddRifleToGetawayCarEvent(9999).Execute();
    EXPECT_EQ(other->GetEquipment()->GetType(), 0);

    // a message cut short is refused
    EMemoryArchive empty;
    EMemoryArchive emptyReadable(*empty.GetStream());
    MPAddRifleToGetawayCarEvent damaged;
    EXPECT_FALSE(damaged.Read(&emptyReadable));
}

// ---- Abandoning ----

TEST_F(GetawayCarTest, AbandonLetsTheGangstersOutAndLeavesTheCarWithoutPathOrActions)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    vehicle->SetNumSeats(3, true);
    // The behaviours 2 and 4 differ so that the check below can tell whether each gangster keeps
    // his own. The civilian is seated between them to show that he is skipped and does not end the
    // round.
    EPerson* first = AddPerson(kPersonRoleGangster, 2);
    EPerson* civilian = AddPerson(kPersonRoleCivilian);
    EPerson* second = AddPerson(kPersonRoleGangster, 4);
    ASSERT_TRUE(vehicle->AddPassenger(first));
    ASSERT_TRUE(vehicle->AddPassenger(civilian));
    ASSERT_TRUE(vehicle->AddPassenger(second));
    vehicle->mStandardPath = BLWString(u"road");
    vehicle->mEscapePath = BLWString(u"escape");
    vehicle->mCurrentPath = &mPath;
    // The lights are switched on first, as otherwise mLightsOff being 1 at the end would prove
    // nothing.
    vehicle->SetLightsOff(false);
    ASSERT_NE(vehicle->PushAction<EActionNOP>(0), nullptr);

    car.Abandon();
    // One report per gangster, in the order in which they were seated, and none for the civilian.
    EXPECT_EQ(mMission->leaving,
              (std::vector<std::pair<int32_t, int32_t>>{{first->GetId(), vehicle->GetId()},
                                                        {second->GetId(), vehicle->GetId()}}));
    for (EPerson* gangster : {first, second})
    {
        // Leaving the car comes first, because becoming a gangster again is meant for a person
        // already outside.
        ASSERT_EQ(Actions(*gangster), (std::vector<std::string>{"EActionLeaveCar", "EActionBecomeGangster"}));
        auto* leave = dynamic_cast<EActionLeaveCar*>(gangster->GetActionList().GetAt(0));
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->GetVehicleId(), vehicle->GetId());
        EXPECT_EQ(leave->GetRow(), -1);
        EXPECT_EQ(leave->GetSlot(), -1);
        auto* become = dynamic_cast<EActionBecomeGangster*>(gangster->GetActionList().GetAt(1));
        ASSERT_NE(become, nullptr);
        EXPECT_EQ(become->GetBehaviour(), gangster == first ? 2u : 4u);
        EXPECT_TRUE(become->GetEscape());
        EXPECT_TRUE(become->GetEscapeOption());
    }
    EXPECT_TRUE(Actions(*civilian).empty());
    EXPECT_EQ(vehicle->mLightsOff, 1);
    EXPECT_FALSE(vehicle->HasActions());
    EXPECT_EQ(vehicle->mCurrentPath, nullptr);
    EXPECT_TRUE(vehicle->mStandardPath.IsEmpty());
    EXPECT_TRUE(vehicle->mEscapePath.IsEmpty());
}

TEST_F(GetawayCarTest, AnUnarmedOrEmptyCarIsNotAbandoned)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    vehicle->mEscapePath = BLWString(u"escape");
    vehicle->mCurrentPath = &mPath;
    // armed but empty
    car.Abandon();
    // The car is armed here, so the empty cabin alone is what makes Abandon return without
    // touching the path.
    EXPECT_EQ(vehicle->mCurrentPath, &mPath);

    vehicle->SetNumSeats(1, true);
    EPerson* gangster = AddPerson(kPersonRoleGangster, 1);
    ASSERT_TRUE(vehicle->AddPassenger(gangster));
    // Now a gangster is aboard and only the missing arms hold Abandon back: path, path names and
    // the gangster's actions all stay as they were.
    car.mArmed = 0;
    car.Abandon();
    EXPECT_EQ(vehicle->mCurrentPath, &mPath);
    EXPECT_FALSE(vehicle->mEscapePath.IsEmpty());
    EXPECT_TRUE(Actions(*gangster).empty());
    EXPECT_TRUE(mMission->leaving.empty());
}

// ---- Save record ----

TEST_F(GetawayCarTest, ASaveDuringTheSkidRestoresBothTyreEffectsTheSpeedAndTheTimer)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    EVehicle* target = AddTarget(Vector(1300.0f, 2000.0f, 0.0f));
    Drive(vehicle, 12.0f);
    ASSERT_TRUE(car.AddRifle());
    car.StartTyreBurst();
    UpdateUntilSkid(car);
    for (int32_t k = 0; k < 100; ++k)
        car.GetMaxSpeed();
    // Each effect gets a mark of its own, a count of 17 at the front and a pause at the rear, so
    // the load shows that each one's state returns to the right effect.
    car.GetTyreEffectFront()->SetParticleCount(17);
    car.GetTyreEffectRear()->Pause();
    // Leaves a shot pending with the rifle being taken out, so the record has a state and a target
    // to carry.
    car.TakeAim(target, 50.0f);
    car.mIncidentCar = 1;
    const std::string bytes = SaveBytes(car);

    // The car loaded into has no rifle child in its prototype. The rifle found after loading must
    // therefore come from the prototype path in the record.
    EVehicle* loaded = AddCar(Vector(-2000.0f, 0.0f, 0.0f), false);
    EVFGetawayCar& copy = Car(loaded);
    const int32_t effectsBefore = ParticleManager::GetInstance()->GetEffectCount();
    ASSERT_TRUE(Load(copy, bytes));
    // Exactly two more effects: the tyres at front and rear. No shot was fired, so there is no
    // muzzle flash to restore.
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effectsBefore + 2);
    EXPECT_EQ(copy.mTyreBurst, 1);
    EXPECT_EQ(copy.mStopped, 0);
    EXPECT_EQ(copy.mBurstTime, -1.0f);
    EXPECT_FLOAT_EQ(copy.mSpeed, car.mSpeed);
    // 100 queries at 0.03 took 3 off the 12. This check fixes the value itself, while the one
    // above only compares the two cars.
    EXPECT_NEAR(copy.mSpeed, 9.0f, 1e-3f);
    ASSERT_NE(copy.GetTyreEffectFront(), nullptr);
    ASSERT_NE(copy.GetTyreEffectRear(), nullptr);
    EXPECT_EQ(copy.GetTyreEffectFront()->GetName(), "wheelburst01");
    EXPECT_EQ(copy.GetTyreEffectRear()->GetName(), "wheelburst01");
    EXPECT_EQ(copy.GetTyreEffectFront()->GetActiveParticleCount(), 17);
    EXPECT_TRUE(copy.GetTyreEffectRear()->IsPaused());
    EXPECT_TRUE(
        copy.GetTyreEffectRear()->GetPosition().IsNear(car.GetTyreEffectRear()->GetPosition(), 1e-4f));
    EXPECT_EQ(copy.GetMuzzleFlash(), nullptr);
    // the rifle from its prototype at the saved place, the shot and marks
    ASSERT_NE(copy.GetRifle(), nullptr);
    EXPECT_EQ(copy.GetRifle()->GetPrototype(), mRiflePrototype);
    EXPECT_EQ(copy.mParts.size(), 1u);
    EXPECT_TRUE(copy.mRifleOffset.IsNear(kRifleRest, 1e-5f));
    EXPECT_TRUE(copy.mRifleRotation.IsNear(kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_EQ(copy.mRifleState, EVFGetawayCar::kRifleTakenOut);
    EXPECT_EQ(copy.GetShotTarget(), target);
    EXPECT_EQ(copy.mArmed, 1);
    EXPECT_EQ(copy.mIncidentCar, 1);
    // the strength of the pending shot is not kept
    EXPECT_EQ(copy.mShotStrength, 0.0f);
    // the skid goes on from there
    EXPECT_NEAR(copy.GetMaxSpeed(), 9.0f - 0.03f, 1e-3f);
}

TEST_F(GetawayCarTest, ARifleNamedOutsideTheBaseAndModDevicesIsNotLoaded)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    ASSERT_TRUE(car.AddRifle());
    const std::string bytes = SaveBytes(car);
    const std::string saved = WideRecord(kRiflePath);
    // The replacement below needs the position of this text, so the test stops here if the path is
    // not stored in the expected form.
    ASSERT_NE(bytes.find(saved), std::string::npos);

    // the manager would hand out a prototype under each of these names
    for (const char* name : {"save:Prototypes/Vehicles/Test/rifle.k7p", "Prototypes/Vehicles/Test/rifle.k7p",
                             "mod:../../../outside/rifle.k7p"})
    {
        SCOPED_TRACE(name);
        // The prototype is made known under the changed name as well. A missing rifle then means
        // that the name was refused and not that the prototype could not be found.
        Know(name, mRiflePrototype);
        std::string changed = bytes;
        // The length is replaced along with the text, so the fields after it still line up. The
        // first name has 39 characters instead of 38, making the record two bytes longer.
        changed.replace(changed.find(saved), saved.size(), WideRecord(name));
        EVehicle* loaded = AddCar(Vector(-2000.0f, 0.0f, 0.0f), false);
        // A refused name is no error of the record: the load succeeds and only the rifle is left
        // out.
        ASSERT_TRUE(Load(Car(loaded), changed));
        EXPECT_EQ(Car(loaded).GetRifle(), nullptr);
        EXPECT_TRUE(Car(loaded).mParts.empty());
        // the rest of the record is read as usual
        EXPECT_EQ(Car(loaded).mArmed, 1);
    }
    // the record as written brings the rifle back
    EVehicle* loaded = AddCar(Vector(-2000.0f, 0.0f, 0.0f), false);
    ASSERT_TRUE(Load(Car(loaded), bytes));
    ASSERT_NE(Car(loaded).GetRifle(), nullptr);
    EXPECT_EQ(Car(loaded).GetRifle()->GetPrototype(), mRiflePrototype);
}

TEST_F(GetawayCarTest, ARecordCutShortFailsAndLeavesNoEffectOrRifleBehind)
{
    EVehicle* vehicle = AddCar();
    EVFGetawayCar& car = Car(vehicle);
    Drive(vehicle, 12.0f);
    ASSERT_TRUE(car.AddRifle());
    car.StartTyreBurst();
    UpdateUntilSkid(car);
    const std::string bytes = SaveBytes(car);

    EVehicle* loaded = AddCar(Vector(-2000.0f, 0.0f, 0.0f), false);
    EVFGetawayCar& copy = Car(loaded);
    // Counted after the saved car's own two effects were made, so it must stay the same after each
    // failed load.
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    // every cut from just after the archive's header to one byte short
    for (size_t cut = 2; cut < bytes.size(); cut += 7)
    {
        SCOPED_TRACE(cut);
        // The same car is used for every cut, so a failed load must also undo what it had already
        // read; otherwise an effect or rifle from one cut would show up in the next.
        EXPECT_FALSE(Load(copy, bytes.substr(0, cut)));
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
        EXPECT_EQ(copy.GetRifle(), nullptr);
        EXPECT_EQ(copy.mTyreBurst, 0);
        EXPECT_EQ(copy.GetTyreEffectFront(), nullptr);
    }
    // The loop goes in steps of 7 and may jump over the last positions, so the record lacking just
    // its final byte is tried separately.
    EXPECT_FALSE(Load(copy, bytes.substr(0, bytes.size() - 1)));
    // After all the failed attempts the full record still loads into the same car, so none of them
    // left it in a state that blocks loading.
    EXPECT_TRUE(Load(copy, bytes));
    EXPECT_EQ(copy.mTyreBurst, 1);
}

} // namespace
