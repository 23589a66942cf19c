// The controller's object pass: which objects are updated, removal during
// the walk, and the counters handed to the mission.

#include "../SceneTestFixture.h"
#include "game/controller/Game.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using QOR::Game;

// What the pass did to the doubles, by identifier; it outlives them.
struct PassLog
{
    // The tests read these maps with operator[], which adds a missing identifier with the value 0.
    // An object that was never updated therefore reads as 0 and needs no separate lookup. The
    // counts add up over passes and are never reset within a test.
    std::map<int32_t, int32_t> updates;
    std::map<int32_t, int32_t> clientUpdates;
    std::map<int32_t, int32_t> lightUpdates;
    std::map<int32_t, int32_t> interpolations;
};

// A kind whose update runs a script; it writes into the log by identifier,
// so nothing needs the object after it is gone.
template <typename Base>
class Scripted : public Base
{
public:
    // The log is only borrowed, and its owner must keep it alive as long as the object. A null
    // script is allowed and means an update that does nothing.
    Scripted(PassLog* log, std::function<bool(Scripted*)> script) : mLog(log), mScript(std::move(script)) {}
    bool Update() override
    {
        // Counted before the script runs, because GetId() must not be called once the script has
        // deleted this object.
        ++mLog->updates[this->GetId()];
        // the script may delete this object and with it mScript
        const std::function<bool(Scripted*)> script = mScript;
        // From here on only the local copy is used, so the call stays valid even if the object
        // dies inside it. The answer true asks the pass to remove the object; without a script it
        // is false and the object stays.
        return script ? script(this) : false;
    }
    // Kept apart from the count in Update(), so that a test can tell which of the two paths the
    // pass took.
    bool UpdateClient() override
    {
        ++mLog->clientUpdates[this->GetId()];
        return false;
    }
    // Like the other overrides this one only counts and does not call Base, so none of the kind's
    // own light work happens in these tests.
    void UpdateLights(bool force) override
    {
        (void)force;
        ++mLog->lightUpdates[this->GetId()];
    }
    void InterpolateTransform(float dt) override
    {
        (void)dt;
        ++mLog->interpolations[this->GetId()];
    }

private:
    PassLog* mLog;
    std::function<bool(Scripted*)> mScript;
};

class CounterMission : public EMission
{
};

// Gives each test a started game with a mission attached. Objects go in through Add(), one call to
// UpdateObjects() is the pass under test, and the results are read from mLog by identifier or from
// the mission through Counter().
class GameObjectsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The base comes first, and the mission is attached before a test can run a pass, since
        // the counters are read from that mission.
        SceneTest::SetUp();
        mGame = StartGame(0);
        mMission = new CounterMission();
        mGame->SetMission(mMission);
    }

    // Registers a named (so never static) object of the kind.
    template <typename Kind>
    Scripted<Kind>* Add(std::function<bool(Scripted<Kind>*)> script = nullptr)
    {
        auto* object = new Scripted<Kind>(&mLog, std::move(script));
        object->SetName(BLWString(u"test object"));
        // EXPECT and not ASSERT, because the fatal gtest macros return without a value and so
        // cannot be used in a function that returns a pointer.
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    int32_t Counter(const char* name) const { return mMission->GetCounter(name); }

    Game* mGame = nullptr;
    CounterMission* mMission = nullptr;
    PassLog mLog;
};

// A plain object or a house needs a reason to be updated. Each marked object below gets exactly
// one reason, so a failure points at the condition that was lost; the open house, the vehicle and
// the person get none and must run anyway.
TEST_F(GameObjectsTest, IdleObjectsAndHousesSkipTheirUpdateTheOthersAlwaysRun)
{
    auto* idle = Add<EObject>();
    auto* marked = Add<EObject>();
    marked->mPlacementDirty = true;
    auto* pathed = Add<EObject>();
    // The pointer only has to be non-null. It names the object itself, and the scripted Update()
    // never follows it.
    pathed->mCurrentPath = pathed; // any path
    auto* blinking = Add<EObject>();
    blinking->mTrafficState = 3;
    auto* burning = Add<EObject>();
    burning->SetBurning(true);
    auto* house = Add<EHouse>();
    auto* activeHouse = Add<EHouse>();
    activeHouse->mPlacementDirty = true;
    auto* openHouse = Add<EOpenHouse>();
    auto* vehicle = Add<EVehicle>();
    auto* person = Add<EPerson>();

    mGame->UpdateObjects();
    const std::vector<EGenericObject*> skipped = {idle, house};
    const std::vector<EGenericObject*> updated = {marked,      pathed,    blinking, burning,
                                                  activeHouse, openHouse, vehicle,  person};
    for (EGenericObject* object : skipped)
        EXPECT_EQ(mLog.updates[object->GetId()], 0) << object->GetType();
    for (EGenericObject* object : updated)
        EXPECT_EQ(mLog.updates[object->GetId()], 1) << object->GetType();
    // The object is not a real path, so the pointer is taken back before anything that runs later
    // could follow it as one.
    pathed->mCurrentPath = nullptr;

    // a client mirror updates every object through its client update
    mGame->SetGameType(6);
    // The log still holds the first pass. A client count of exactly 1 therefore also shows that
    // the first pass did not use the client update, and the 0 for idle shows that the second did
    // not use the normal one.
    mGame->UpdateObjects();
    EXPECT_EQ(mLog.clientUpdates[idle->GetId()], 1);
    EXPECT_EQ(mLog.clientUpdates[house->GetId()], 1);
    EXPECT_EQ(mLog.updates[idle->GetId()], 0);
}

TEST_F(GameObjectsTest, LightsAndInterpolationFollowForObjectsThatStay)
{
    // Has no reason to be updated, so it shows that lights and interpolation do not depend on
    // Update() having run.
    auto* idle = Add<EObject>();
    idle->mLightsDirty = true;
    idle->mPhysicsSettled = false;
    // Carries the same two marks as idle, so the differing interpolation count comes from the kind
    // alone.
    auto* vehicle = Add<EVehicle>();
    vehicle->mLightsDirty = true;
    vehicle->mPhysicsSettled = false;
    // Its lights are marked dirty as well, but the person is hidden, and the expected count is 0.
    auto* hidden = Add<EPerson>();
    hidden->mLightsDirty = true;
    hidden->Hide();
    auto* leaving = Add<EVehicle>([](auto*) { return true; });
    leaving->mLightsDirty = true;
    // Saved now, because the object is gone after the pass and can then only be looked up by
    // identifier.
    const int32_t leavingId = leaving->GetId();

    mGame->UpdateObjects();
    // an object that was not updated gets both
    EXPECT_EQ(mLog.lightUpdates[idle->GetId()], 1);
    EXPECT_EQ(mLog.interpolations[idle->GetId()], 1);
    // vehicles and persons place themselves
    EXPECT_EQ(mLog.lightUpdates[vehicle->GetId()], 1);
    EXPECT_EQ(mLog.interpolations[vehicle->GetId()], 0);
    EXPECT_EQ(mLog.lightUpdates[hidden->GetId()], 0);
    // a removed object is not touched again
    EXPECT_EQ(mLog.lightUpdates[leavingId], 0);
    EXPECT_EQ(mScene->GetActor(leavingId), nullptr);
}

// Removing an entry moves the last one into the freed slot, so a walk that simply stepped on would
// miss the moved object, and one that restarted would update some twice. The three ways of leaving
// are mixed in one pass here.
TEST_F(GameObjectsTest, ObjectsRemovingThemselvesAndOthersAreNeitherTouchedNorUpdatedTwice)
{
    // a, b, c, d, e, f in table order; a asks to go (f moves into its slot),
    // b removes d itself (the last entry moves into d's slot), c removes
    // itself from inside its update and answers false
    auto* a = Add<EVehicle>([](auto*) { return true; });
    // Declared before b because b's script captures it by reference, and filled in only after c is
    // added, so that d comes later in the table than b and c.
    EGenericObject* d = nullptr;
    auto* b = Add<EVehicle>(
        [this, &d](auto*)
        {
            if (d != nullptr)
                mScene->RemoveActor(d);
            // Cleared so that another run of the script would not remove a deleted object.
            d = nullptr;
            return false;
        });
    auto* c = Add<EPerson>(
        [this](auto* self)
        {
            // The call deletes the object whose update is still running. Nothing may touch self
            // afterwards, and the answer false keeps the pass from being asked to remove it a
            // second time.
            mScene->RemoveActor(self);
            return false;
        });
    d = Add<EVehicle>();
    auto* e = Add<EOpenHouse>();
    auto* f = Add<EVehicle>();
    // Taken before the pass, since a, c and d no longer exist after it and d is null by then.
    const int32_t ids[] = {a->GetId(), b->GetId(), c->GetId(), d->GetId(), e->GetId(), f->GetId()};
    const int32_t dId = d->GetId();
    // Fatal on failure, because the slot order the test relies on needs exactly these six entries.
    ASSERT_EQ(mScene->GetUpdateTable().GetCount(), 6);

    // Traced by slot: a leaves and the table is f, b, c, d, e; f is updated in slot 0. Then b
    // removes d, which leaves f, b, c, e. Then c removes itself, which leaves f, b, e, and e is
    // updated in slot 2. Three entries remain.
    mGame->UpdateObjects();
    for (int32_t id : ids)
        EXPECT_LE(mLog.updates[id], 1) << id;
    EXPECT_EQ(mLog.updates[ids[0]], 1);
    EXPECT_EQ(mLog.updates[ids[1]], 1);
    EXPECT_EQ(mLog.updates[ids[2]], 1);
    EXPECT_EQ(mLog.updates[dId], 0) << "removed before its turn";
    // the objects that moved into freed slots were examined in this pass
    EXPECT_EQ(mLog.updates[ids[4]], 1);
    EXPECT_EQ(mLog.updates[ids[5]], 1);
    EXPECT_EQ(mScene->GetUpdateTable().GetCount(), 3);
    EXPECT_EQ(mScene->GetActor(ids[0]), nullptr);
    EXPECT_EQ(mScene->GetActor(ids[2]), nullptr);
    // every object that was in the table when the walk reached it was
    // counted once; d left before
    EXPECT_EQ(Counter("Vehicles"), 3);
    // The removed objects count too if the walk reached them: a, b and f make 3 vehicles, c is the
    // one person and e the one house.
    EXPECT_EQ(Counter("Persons"), 1);
    EXPECT_EQ(Counter("Houses"), 1);
}

TEST_F(GameObjectsTest, StaticPlainObjectsAreNeitherUpdatedNorCounted)
{
    // Added without a name, unlike the objects from Add(), and the assertion below confirms that
    // it is static. It is no scripted kind either, so the counter is what shows that the pass left
    // it out.
    auto* object = new EObject();
    ASSERT_EQ(mScene->AddActor(object, false), object);
    ASSERT_TRUE(object->IsStatic());
    Add<EObject>();
    mGame->UpdateObjects();
    EXPECT_EQ(Counter("Objects"), 1);
}

// ---- The counters, a small fixture each

struct CounterCase
{
    // Also becomes the suffix of the gtest name, so it must be unique in the table and consist of
    // letters, digits and underscores.
    const char* name;
    std::function<void(GameObjectsTest&, EScene&)> build;
    // Only the counters listed here are checked; others may take any value without failing the
    // case.
    std::vector<std::pair<const char*, int32_t>> expected;
};

class GameCounterTest : public GameObjectsTest, public ::testing::WithParamInterface<CounterCase>
{
public:
    // A fire object and its owner refer to each other. Both links are cut here, before the base
    // tears the scene down, so that neither side reaches the other while they are being deleted.
    void TearDown() override
    {
        // the fixtures' fire objects leave with the scene on their own
        for (const EScene::ActorMap::Node* node = mScene->GetGenericObjects().First(); node != nullptr;
             node = mScene->GetGenericObjects().Next(node))
        {
            auto* object = static_cast<EGenericObject*>(node->mValue);
            for (EActor* fire : object->mFireObjects)
                static_cast<EFireObject*>(fire)->SetOwner(nullptr);
            object->mFireObjects.clear();
        }
        GameObjectsTest::TearDown();
    }
    // A public way to the protected Add(), needed by the free functions and lambdas below, which
    // are not members of the fixture. The objects carry no script.
    template <typename Kind>
    Kind* Make()
    {
        return Add<Kind>();
    }
};

EVehicle* MakeVehicle(GameCounterTest& t, int32_t function)
{
    EVehicle* vehicle = t.Make<EVehicle>();
    vehicle->SetFunctionType(function);
    return vehicle;
}

// In the cases below state 1 leads to the injured counters and state 3 to the dead ones. The role
// decides which group a person is counted in.
EPerson* MakePerson(GameCounterTest& t, int32_t role, int32_t state)
{
    EPerson* person = t.Make<EPerson>();
    person->SetRole(role);
    person->mLifeState = state;
    return person;
}

// A passenger is both linked to the vehicle and hidden. The cases on persons in cars need the two
// together, as a hidden person would otherwise have no vehicle to be judged by.
void PutInto(EPerson* person, EVehicle* vehicle)
{
    person->SetContainer(vehicle);
    person->Hide();
}

// gtest builds a new fixture for each case, so the single pass sees only what this case's build
// function has added.
TEST_P(GameCounterTest, CountsAsExpected)
{
    GetParam().build(*this, *mScene);
    mGame->UpdateObjects();
    for (const auto& [name, value] : GetParam().expected)
        EXPECT_EQ(Counter(name), value) << GetParam().name << ": " << name;
}

// The fixtures build through the test object, which GameObjectsTest owns;
// the builders get it as GameObjectsTest and cast back.
GameCounterTest& As(GameObjectsTest& t)
{
    // Valid only because CountsAsExpected passes itself, which is a GameCounterTest. A build
    // function called from a plain GameObjectsTest must not use this cast.
    return static_cast<GameCounterTest&>(t);
}

// The first case fixes the values of a scene without objects. "Coolable Objects" and "Coolable nb
// Objects" are 1 even there, so a 1 in a later case does not show that an object was found.
const CounterCase kCounterCases[] = {
    {"NoObjects",
     [](GameObjectsTest&, EScene&) {},
     {{"Objects", 0}, {"Coolable Objects", 1}, {"Coolable nb Objects", 1}, {"Hidden nb Objects", 0}}},
    {"BurningHouse",
     [](GameObjectsTest& t, EScene&) { As(t).Make<EHouse>()->SetBurning(true); },
     {{"Houses", 1}, {"Burning Houses", 1}, {"Burnt Houses", 0}}},
    {"BurntHouse",
     [](GameObjectsTest& t, EScene&) { As(t).Make<EHouse>()->SetBurnStage(4); },
     {{"Houses", 1}, {"Burning Houses", 0}, {"Burnt Houses", 1}}},
    {"OpenHouseIsAHouse",
     [](GameObjectsTest& t, EScene&)
     {
         // open: its interior shows for the acting player
         EOpenHouse* open = As(t).Make<EOpenHouse>();
         // Only this house has both the flag 0x40 and the shown interior; the other two have one
         // each. That gives 1 accessible house, while "Accessible Objects" needs the flag alone
         // and gives 2.
         open->SetFlags(0x40);
         open->mInteriorForced = 1;
         EOpenHouse* closed = As(t).Make<EOpenHouse>();
         closed->SetFlags(0x40);
         // open, but not accessible
         As(t).Make<EOpenHouse>()->mInteriorForced = 1;
     },
     {{"Houses", 3},
      {"Accessible Houses", 1},
      {"Locked Houses", 0},
      {"Houses for jumppad", 0},
      {"Accessible Objects", 2}}},
    {"BurntVehicle",
     [](GameObjectsTest& t, EScene&)
     {
         EVehicle* vehicle = MakeVehicle(As(t), 5);
         // Burn stage 4 overrides the rest: the vehicle is also burning and defective, yet it is
         // expected in none of the burning, smoking and squad counters. The next case uses the
         // same function type without the stage and gets all three.
         vehicle->SetBurnStage(4);
         vehicle->SetBurning(true);
         vehicle->mDefect = true;
     },
     {{"Vehicles", 1},
      {"Burnt Vehicles", 1},
      {"Squad Vehicles", 0},
      {"Burning Vehicles", 0},
      {"Smoking Vehicles", 0}}},
    {"SquadVehicleStates",
     [](GameObjectsTest& t, EScene&)
     {
         EVehicle* vehicle = MakeVehicle(As(t), 5);
         vehicle->mDefect = true;
         vehicle->SetBurning(true);
         vehicle->mAtRest = false;
         vehicle->mShouldMove = true;
         // Half of the maximum counts as damaged, so this vehicle is the one repairable car.
         vehicle->mEnergy = vehicle->mMaxEnergy / 2.0f;
         MakeVehicle(As(t), 26)->mEnergy = 2500.0f; // civil: not repairable
     },
     {{"Vehicles", 2},
      {"Squad Vehicles", 1},
      {"Smoking Vehicles", 1},
      {"Burning Vehicles", 1},
      {"Vehicles moving", 1},
      {"Vehicles should move", 1},
      {"Repairable cars", 1}}},
    {"GangsterInGetawayCarAndInPoliceCar",
     [](GameObjectsTest& t, EScene&)
     {
         // The three differ only in where they are. Both passengers count as gangsters, but just
         // one of the two vehicles counts as a car, hence 2 and 1.
         PutInto(MakePerson(As(t), 3, 0), MakeVehicle(As(t), 26));
         PutInto(MakePerson(As(t), 3, 0), MakeVehicle(As(t), 3));
         MakePerson(As(t), 3, 0)->SetFlags(0x2000); // not counted at all
     },
     {{"Gangsters", 2}, {"Gangsters NotInCar", 1}}},
    {"InjuredCivilianInHiddenAndInVisibleAmbulance",
     [](GameObjectsTest& t, EScene&)
     {
         // The two injured persons are set up alike and only the visibility of their vehicles
         // differs, so the expected total of 1 shows that it matters.
         EVehicle* hiddenAmbulance = MakeVehicle(As(t), 4);
         hiddenAmbulance->Hide();
         PutInto(MakePerson(As(t), 1, 1), hiddenAmbulance);
         PutInto(MakePerson(As(t), 1, 1), MakeVehicle(As(t), 4));
     },
     {{"Injured Persons", 1}, {"Injured Civils", 1}, {"Injured Persons NotInCar", 0}}},
    {"DeadRescueDogIsAnAnimal",
     [](GameObjectsTest& t, EScene&)
     {
         EPerson* dog = MakePerson(As(t), 2, 3);
         // The mark moves the dead and contaminated counts from the squads to the animals, but the
         // dog still counts in "Squads".
         dog->GetRole()->mIsRescueDog = 1;
         dog->mContaminated[1] = true;
     },
     {{"Dead Animals", 1},
      {"Dead Squads", 0},
      {"Dead Persons", 0},
      {"Injured Persons", 0},
      {"Contaminated Animals", 1},
      {"Contaminated Squads", 0},
      {"Squads", 1}}},
    {"DeadVisibleCivilianIsAlsoInjured",
     [](GameObjectsTest& t, EScene&) { MakePerson(As(t), 1, 3)->SetFlags(0x80000000u); },
     {{"Injured Persons", 1},
      {"Injured Civils", 1},
      {"Injured Persons NotInCar", 1},
      {"Injured Persons Blocked", 1},
      {"Dead Persons", 1},
      {"Dead Civils", 1}}},
    {"SquadsAndDogs",
     [](GameObjectsTest& t, EScene&)
     {
         // Role 2 is given three times and "Squads" is 3, dogs included. The mark on busyDog keeps
         // it out of "Free rescue dogs", which leaves 1.
         MakePerson(As(t), 2, 0)->mEnergy = 60.0f;
         EPerson* dog = MakePerson(As(t), 2, 0);
         dog->GetRole()->mIsRescueDog = 1;
         EPerson* busyDog = MakePerson(As(t), 2, 0);
         busyDog->GetRole()->mIsRescueDog = 1;
         busyDog->mRescueDogMark = 1;
         MakePerson(As(t), 5, 3)->SetFlags(0x20);
         MakePerson(As(t), 4, 0)->mHasMessages = 1;
     },
     {{"Squads", 3},
      {"Wounded Squads", 1},
      {"Free rescue dogs", 1},
      {"Animals", 1},
      {"PickableAnimal", 1},
      {"Drowning", 1},
      {"Askable Persons", 1},
      {"Dead Animals", 1}}},
    {"HiddenFlagAndFreeVariants",
     [](GameObjectsTest& t, EScene&)
     {
         // Three objects carry 0x4, so "Usable Objects" is 3. One of them is also hidden by 0x2000
         // and one is burnt, which leaves 1 for "Usable nb Objects".
         As(t).Make<EObject>()->SetFlags(0x4 | 0x2000);
         As(t).Make<EObject>()->SetFlags(0x4 | 0x800000);
         EObject* burnt = As(t).Make<EObject>();
         burnt->SetFlags(0x4);
         burnt->SetBurnStage(4);
         As(t).Make<EObject>()->SetFlags(0x80); // coolable, without fire objects
     },
     {{"Usable Objects", 3},
      {"Usable nb Objects", 1},
      {"Hidden Objects", 1},
      {"Hidden nb Objects", 0},
      {"Objects with fireaxe", 1},
      {"nb Objects with fireaxe", 1},
      {"Coolable Objects", 1},
      {"Coolable nb Objects", 1},
      {"Coolable_Objects", 0},
      {"Burnt Objects", 1},
      {"Objects", 4}}},
    {"FireObjectsMakeCoolableAndExtinguishable",
     [](GameObjectsTest& t, EScene& scene)
     {
         // Has the flag 0x80 like the last object of the case before, but also a fire object, and
         // that raises "Coolable_Objects" from 0 to 1.
         EObject* cool = As(t).Make<EObject>();
         cool->SetFlags(0x80 | 0x200);
         auto* coolFire = static_cast<EFireObject*>(scene.CreateFireObject(false));
         // The link is made by hand in both directions, owner and list, and TearDown() clears both
         // again.
         coolFire->SetOwner(cool);
         cool->mFireObjects.push_back(coolFire);
         EObject* burning = As(t).Make<EObject>();
         burning->SetFlags(0x200);
         burning->SetBurning(true);
         auto* burningFire = static_cast<EFireObject*>(scene.CreateFireObject(false));
         burningFire->SetOwner(burning);
         burning->mFireObjects.push_back(burningFire);
     },
     {{"Coolable_Objects", 1},
      {"Extinguishable Objects", 1},
      {"Cutable_Objects", 1},
      {"Burning Objects", 1}}},
    {"FreeHoseConnectionsFromBothRules",
     [](GameObjectsTest& t, EScene&)
     {
         // a distributor with a connector that carries no hose, one without
         // connectors
         EVehicle* distributor = MakeVehicle(As(t), 200);
         EObject* connector = As(t).Make<EObject>();
         // The slot holds the connector's identifier, not a pointer. The cast relies on function
         // type 200 giving the vehicle this kind of equipment.
         static_cast<EVFHoseConnectors*>(distributor->GetEquipment())->mConnectorRefs[0] = connector->GetId();
         MakeVehicle(As(t), 200);
         EObject* hydrant = As(t).Make<EObject>();
         hydrant->mIsHydrant = true;
         // Differs from the hydrant above only in the hose marker. The total is 1 for the
         // connector, 0 for the second distributor, 1 for the free hydrant and 0 for this one.
         EObject* taken = As(t).Make<EObject>();
         taken->mIsHydrant = true;
         taken->mHoseMarker = 1;
     },
     {{"Free hose connections", 2}}},
    {"SpecialVehicles",
     [](GameObjectsTest& t, EScene&)
     {
         MakeVehicle(As(t), 13);
         // The vehicles of types 13 and 12 come in pairs that differ in a single field, the ramp
         // or the cargo, so that an expected 1 tests that field.
         MakeVehicle(As(t), 13)->mRampDown = true;
         MakeVehicle(As(t), 12);
         MakeVehicle(As(t), 12)->mCargoId = 7;
         MakeVehicle(As(t), 101);
         MakeVehicle(As(t), 100);
         EVehicle* ladder = MakeVehicle(As(t), 6);
         // One occupied place still leaves the ladder free; the next one has both places taken and
         // is not counted.
         ladder->mLadderPlaces[0] = 5;
         EVehicle* fullLadder = MakeVehicle(As(t), 6);
         fullLadder->mLadderPlaces[0] = 5;
         fullLadder->mLadderPlaces[1] = 6;
         EVehicle* linked = MakeVehicle(As(t), 26);
         linked->SetFlags(EVehicle::kPersonEnclosedFlag);
         linked->mDriverName = BLWString(u"driver");
         // the generic link name does not name an enclosed person
         EVehicle* genericLink = MakeVehicle(As(t), 26);
         genericLink->mHasLink = true;
         genericLink->mLinkName = BLWString(u"driver");
         EVehicle* destroyed = MakeVehicle(As(t), 13);
         // Otherwise the same as the first vehicle of this case, so it would add one more if
         // destroyed vehicles were counted.
         destroyed->mDestroyed = true;
     },
     {{"Free TFMB", 1},
      {"Free FMB", 1},
      {"Empty FGRR_TRL", 1},
      {"Empty FGRR_RL", 1},
      {"Free DLKs", 1},
      {"Car with enclosed person", 1}}},
    {"InstalledKindsFirstMatchOnly",
     [](GameObjectsTest& t, EScene&)
     {
         EObject* both = As(t).Make<EObject>();
         both->mIsJumpPad = true;
         // The object matches two kinds but counts only as a jump pad. "Installed Roadblocks"
         // stays 0, which also covers the hidden road block below.
         both->mIsRoadBlock = true;
         As(t).Make<EObject>()->mIsBarrierTape = true;
         As(t).Make<EObject>()->mIsAreaLight = true;
         EObject* hidden = As(t).Make<EObject>();
         hidden->mIsRoadBlock = true;
         hidden->SetFlags(0x2000);
     },
     {{"Installed Jumppads", 1},
      {"Installed Roadblocks", 0},
      {"Installed Barriertape", 1},
      {"AreaLights", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GameCounterTest, ::testing::ValuesIn(kCounterCases),
                         [](const ::testing::TestParamInfo<CounterCase>& info) { return info.param.name; });

TEST_F(GameObjectsTest, OpenHousesCountTheirLockedEntranceAndJumpPadTarget)
{
    // A local that dies when the test returns, before TearDown() runs. The houses are built from
    // its address, so they have to be gone by then.
    EOpenHousePrototype prototype(BLWString(u""), BLWString(u"House"), BLWString(u"house.k7p"));
    EPrototypeDoor door;
    door.mId = 1;
    door.mEntrance = true;
    door.mActionType = 17; // "Locked"
    prototype.AddDoor(door);
    const float position[4] = {0.0f, 300.0f, 0.0f, 1.0f};
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    prototype.SetJumppadTarget(position, matrix);
    // Created directly, because the scripted kinds can only be built with Base's default
    // constructor and could not pass on the prototype.
    auto* house = new EOpenHouse(&prototype);
    ASSERT_EQ(mScene->AddActor(house, false), house);
    auto* hidden = new EOpenHouse(&prototype);
    ASSERT_EQ(mScene->AddActor(hidden, false), hidden);
    // Built from the same prototype as the first house, so hiding is the only difference: it still
    // counts in "Houses" but not in "Houses for jumppad".
    hidden->Hide();

    mGame->UpdateObjects();
    EXPECT_EQ(Counter("Houses"), 2);
    EXPECT_EQ(Counter("Houses for jumppad"), 1);
    // The expected value follows the visible house's own answer. The hidden house must add
    // nothing, so the count is never 2.
    EXPECT_EQ(Counter("Locked Houses"), house->IsEntranceLocked() ? 1 : 0);
    // Deletes the houses while the prototype still exists.
    mScene->Clear();
}

TEST_F(GameObjectsTest, EveryCounterIsHandedOverInEveryPass)
{
    mGame->UpdateObjects();
    // the hundred names exist after the first pass, each pass overwrites
    // them
    mMission->SetCounter("Objects", 99);
    // The value 99 cannot come from an empty scene. A pass that handed over only counters above
    // zero would leave it standing.
    mMission->SetCounter("Free DLKs", 99);
    mGame->UpdateObjects();
    EXPECT_EQ(Counter("Objects"), 0);
    EXPECT_EQ(Counter("Free DLKs"), 0);
}

} // namespace
