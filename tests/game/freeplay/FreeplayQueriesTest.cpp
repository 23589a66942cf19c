// What incidents ask the freeplay controller: the per-incident counts, the
// fire statistics, sending an incident's persons away, the on-screen test,
// the gas cloud and the scene statistics with their refresh interval.

#include "FreeplayRulesFixture.h"
#include "game/actions/EActionContaminationByVehicle.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <functional>

using namespace freeplayrules;

namespace
{

// The application's core time as the test sets it.
class SteppedCoreTime : public ICoreTime
{
public:
    // Time moves only when a test writes to "now", so the refresh interval can be checked without
    // waiting.
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 100.0;
};

// The main render context at the test's size, given back afterwards.
class ScreenSize
{
public:
    ScreenSize(int32_t width, int32_t height)
    {
        // The old size must be read before the new one is set, or the destructor would give back
        // the test's size.
        kit::GetMainRenderContext().GetSize(mWidth, mHeight);
        kit::GetMainRenderContext().SetSize(width, height);
    }
    // Runs at the end of the scope, also when a failed ASSERT leaves the test early, so the shared
    // context does not keep a test's size.
    ~ScreenSize() { kit::GetMainRenderContext().SetSize(mWidth, mHeight); }
    // A copy would restore the size a second time, possibly over one set in between.
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace

TEST_F(FreeplayRulesTest, IncidentCountsGoByRunningNumber)
{
    EFreeplay* freeplay = Begin();
    EPerson* healthy = MakePerson(kPersonRoleCivilian, 2);
    EPerson* injured = MakePerson(kPersonRoleCivilian, 2);
    injured->mLifeState = kPersonInjured;
    EPerson* dead = MakePerson(kPersonRoleCivilian, 2);
    dead->mLifeState = kPersonDead;
    // The dead animal separates two counters: it is among the injured or dead, but not among the
    // dead persons.
    EPerson* deadAnimal = MakePerson(kPersonRoleAnimal, 2);
    deadAnimal->mLifeState = kPersonDead;
    EPerson* contaminated = MakePerson(kPersonRoleCivilian, 2);
    contaminated->mContaminated[1] = true;
    // another incident's and nobody's
    MakePerson(kPersonRoleCivilian, 3)->mLifeState = kPersonDead;
    MakePerson(kPersonRoleCivilian, -1)->mLifeState = kPersonDead;
    (void)healthy;

    EVehicle* defect = MakeVehicle(2);
    defect->SetDefect(true);
    EVehicle* wreck = MakeVehicle(2);
    wreck->mDestroyed = 1;
    // An intact vehicle of the same incident, which neither vehicle counter may include.
    MakeVehicle(2);
    MakeVehicle(5)->mDestroyed = 1;

    struct Case
    {
        const char* what;
        int32_t count;
        int32_t expected;
    };
    // The counts are taken while this table is built, so all objects must exist before it.
    // Incident 2 has five persons: healthy, injured, dead, the animal and the contaminated one.
    // Three of them, the injured, the dead and the animal, count as injured or dead.
    const Case cases[] = {
        {"persons", freeplay->CountEventPersons(2), 5},
        {"injured or dead", freeplay->CountInjuredEventPersons(2), 3},
        {"dead, not the animal", freeplay->CountDeadEventPersons(2), 1},
        {"contaminated", freeplay->CountContaminatedEventPersons(2), 1},
        {"defect vehicles", freeplay->CountDefectEventVehicles(2), 1},
        {"destroyed vehicles", freeplay->CountDestroyedEventVehicles(2), 1},
        {"another incident's dead", freeplay->CountDeadEventPersons(3), 1},
        {"an incident without objects", freeplay->CountEventPersons(9), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.count, c.expected);
    }
}

TEST_F(FreeplayRulesTest, FireStatisticsTellWhetherSomethingSurvived)
{
    struct Fire
    {
        bool burning;
        // The share of fuel left: 0 is burnt out and 1 is untouched.
        float fuel;
    };
    struct Case
    {
        const char* what;
        std::vector<Fire> fires;
        int32_t burning;
        bool saved;
    };
    // A fire counts as saved when nothing burns any more and at least one object has burnt only in
    // part, with fuel between 0 and 1. One object still burning is enough to deny it, even beside
    // a half-burnt one. An incident without fire objects counts as saved too.
    const Case cases[] = {
        {"all burnt out", {{false, 0.0f}, {false, 0.0f}}, 0, false},
        {"one left at half its fuel", {{false, 0.0f}, {false, 0.5f}}, 0, true},
        {"one still burning", {{true, 0.5f}, {false, 0.5f}}, 1, false},
        {"never burnt (fuel 1) is not partly burnt", {{false, 0.0f}, {false, 1.0f}}, 0, false},
        {"no fire objects at all", {}, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SteppedCoreTime clock;
        // Set before the controller is started, so that the refresh below goes by this clock and
        // not by real time.
        SetCoreTimeSource(&clock);
        EFreeplay* freeplay = Begin();
        for (const Fire& fire : c.fires)
            MakeFire(7, fire.burning, fire.fuel);
        // a fire of no incident and one of another
        MakeFire(-1, true, 0.5f);
        MakeFire(8, true, 0.5f);
        freeplay->RefreshStatistics();
        EXPECT_EQ(freeplay->GetBurningCount(7), c.burning);
        EXPECT_EQ(freeplay->IsEventFireSaved(7), c.saved);
        EXPECT_EQ(freeplay->GetBurningCount(8), 1);
        // The fire without an incident must not create an entry under -1.
        EXPECT_EQ(freeplay->GetFireStatistics().count(-1), 0u);
        // The clock is local to the loop's body, so the source is taken back before the clock is
        // destroyed.
        SetCoreTimeSource(nullptr);
        // Without clearing the scene and the game, the fires of one case would be counted in the
        // next, as the incident numbers are reused.
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(FreeplayRulesTest, RemovingAnIncidentsPersonsLeavesThoseThatAreNotFree)
{
    EFreeplay* freeplay = Begin();
    EPerson* walker = MakePerson(kPersonRoleCivilian, 4);
    EPerson* inHouse = MakePerson(kPersonRoleCivilian, 4);
    // An id other than -1 is enough to mark the person as being in a house; no house needs to
    // exist in the scene.
    inHouse->mHouseId = 999;
    EPerson* carried = MakePerson(kPersonRoleCivilian, 4);
    carried->mCarrierId = walker->GetId();
    EPerson* driver = MakePerson(kPersonRoleCivilian, 4);
    EVehicle* car = MakeVehicle();
    // The seat and the person each refer to the other, so both sides are set to make a proper
    // driver.
    car->SetNumSeats(1, true);
    car->mSeats[0] = driver->GetId();
    driver->SetVehicle(car);
    EPerson* bystander = MakePerson(kPersonRoleCivilian, -1);

    // The result tells whether everyone could be sent away. It is false because of the person in
    // the house and the carried one, yet those who are free are already leaving after this same
    // call.
    EXPECT_FALSE(freeplay->RemoveEventPersons(4));
    EXPECT_TRUE(walker->HasAction("EActionDeleteOwner"));
    EXPECT_FALSE(inHouse->HasAction("EActionDeleteOwner"));
    EXPECT_FALSE(carried->HasAction("EActionDeleteOwner"));
    EXPECT_FALSE(bystander->HasAction("EActionDeleteOwner"));
    // a vehicle without a type is a civil car: its driver goes with it
    ASSERT_TRUE(car->IsCivilVehicle());
    EXPECT_TRUE(driver->HasAction("EActionDeleteOwner"));

    // once the last one is free, every person can be sent away
    inHouse->mHouseId = -1;
    carried->mCarrierId = -1;
    // The second call may meet persons that are already leaving; they do not keep the result from
    // being true.
    EXPECT_TRUE(freeplay->RemoveEventPersons(4));
    EXPECT_TRUE(inHouse->HasAction("EActionDeleteOwner"));
}

TEST_F(FreeplayRulesTest, AFreeDriversLinkedCarLosesItsLink)
{
    EFreeplay* freeplay = Begin();
    EPerson* driver = MakePerson(kPersonRoleCivilian, 1);
    EVehicle* car = MakeVehicle();
    car->SetNumSeats(1, true);
    car->mSeats[0] = driver->GetId();
    driver->SetVehicle(car);
    car->mDriverName = BLWString(u"Enclosed");
    car->SetFlags(EVehicle::kPersonEnclosedFlag);
    // Makes sure that the car has a link before the call, since otherwise the check that the link
    // is gone would prove nothing.
    ASSERT_TRUE(car->HasLinkedObjectName());
    EXPECT_TRUE(freeplay->RemoveEventPersons(1));
    // Sending the driver away also clears the car's enclosed flag, so the car does not keep
    // pointing to a person who will be deleted.
    EXPECT_FALSE(car->HasFlags(EVehicle::kPersonEnclosedFlag));
}

TEST_F(FreeplayRulesTest, OnScreenReachesTwentyPerCentBeyondEachEdge)
{
    EFreeplay* freeplay = Begin();
    // Fixes the size the limits are worked out from, since they are shares of the width and
    // height.
    const ScreenSize size(1000, 800);
    kit::RenderContext& context = kit::GetMainRenderContext();
    // the world point 2000 units along the view ray through the pixel
    const auto at = [&context](float x, float y)
    {
        kit::Vector start;
        kit::Vector direction;
        context.GetTraceDirFromScreenPos(x, y, start, direction);
        // This turns the projection round: the person is put where it must appear at the wanted
        // pixel, whatever the camera is.
        return start + direction * 2000.0f;
    };
    struct Case
    {
        const char* what;
        float x;
        float y;
        bool onScreen;
    };
    // 120 % of the width is 1200, -20 % is -200 (height: 960 and -160); the
    // points lie half a pixel inside or outside
    const Case cases[] = {
        {"the middle", 500.0f, 400.0f, true},
        {"just inside 120 % of the width", 1199.5f, 400.0f, true},
        {"at 120.5 % of the width", 1205.0f, 400.0f, false},
        {"just inside -20 % of the width", -199.5f, 400.0f, true},
        {"at -20.5 % of the width", -205.0f, 400.0f, false},
        {"just inside 120 % of the height", 500.0f, 959.5f, true},
        {"at 120.5 % of the height", 500.0f, 964.0f, false},
        {"just inside -20 % of the height", 500.0f, -159.5f, true},
        {"at -20.5 % of the height", 500.0f, -164.0f, false},
    };
    EPerson* person = MakePerson(kPersonRoleCivilian);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        person->SetPosition(at(c.x, c.y));
        EXPECT_EQ(freeplay->IsOnScreen(person), c.onScreen);
    }
    // behind the camera nothing projects
    kit::Vector start;
    kit::Vector direction;
    context.GetTraceDirFromScreenPos(500.0f, 400.0f, start, direction);
    // The same ray followed backwards. The middle of the screen is used, so only the place behind
    // the camera can make the answer false.
    person->SetPosition(start - direction * 2000.0f);
    EXPECT_FALSE(freeplay->IsOnScreen(person));
    EXPECT_FALSE(freeplay->IsOnScreen(nullptr));
}

TEST_F(FreeplayRulesTest, AHiddenObjectIsJudgedWhereItWasHidden)
{
    EFreeplay* freeplay = Begin();
    const ScreenSize size(1000, 800);
    kit::RenderContext& context = kit::GetMainRenderContext();
    kit::Vector start;
    kit::Vector direction;
    context.GetTraceDirFromScreenPos(500.0f, 400.0f, start, direction);
    const kit::Vector seen = start + direction * 2000.0f;
    const kit::Vector behind = start - direction * 2000.0f;

    EPerson* person = MakePerson(kPersonRoleCivilian);
    person->SetPosition(seen);
    // Hiding remembers the place the object has at that moment, so the position must be set before
    // it.
    person->Hide();
    ASSERT_TRUE(person->IsHidden());
    // wherever the hidden object is parked now, its hidden place counts
    person->SetPosition(behind);
    EXPECT_TRUE(freeplay->IsOnScreen(person));

    EPerson* other = MakePerson(kPersonRoleCivilian);
    other->SetPosition(behind);
    other->Hide();
    other->SetPosition(seen);
    // The reverse case: hidden behind the camera and then moved into view, it still counts as off
    // screen.
    EXPECT_FALSE(freeplay->IsOnScreen(other));
}

TEST_F(FreeplayRulesTest, EachPersonCountsOnceInTheFirstCounterThatApplies)
{
    using Stats = EFreeplay::SceneStatistics;
    struct Case
    {
        const char* what;
        // Brings a newly made person into the state under test.
        std::function<void(EPerson&)> make;
        int32_t role;
        int32_t Stats::*counter; // null: not counted
    };
    EFreeplay* freeplay = Begin();
    EVehicle* car = MakeVehicle();
    EVehicle* enclosing = MakeVehicle();
    enclosing->SetFlags(EVehicle::kPersonEnclosedFlag);
    // The order of the checks shows in the mixed cases: injury goes before contamination and
    // before being a gangster. For gangsters only the low byte of the equipment counts and 64 is
    // the limit: 0x1C0 has the low byte 192 and is armed, while 0x100 has 0 and is not. Hidden
    // persons are skipped unless they are in a house or in a vehicle, and a vehicle with the
    // enclosed flag does not help them.
    const Case cases[] = {
        {"dead", [](EPerson& p) { p.mLifeState = kPersonDead; }, kPersonRoleCivilian, &Stats::mDeadPersons},
        {"injured and contaminated: injured only",
         [](EPerson& p)
         {
             p.mLifeState = kPersonInjured;
             p.mContaminated[0] = true;
         },
         kPersonRoleCivilian, &Stats::mInjuredPersons},
        {"contaminated", [](EPerson& p) { p.mContaminated[2] = true; }, kPersonRoleCivilian,
         &Stats::mContaminatedPersons},
        {"an injured gangster is injured", [](EPerson& p) { p.mLifeState = 2; }, kPersonRoleGangster,
         &Stats::mInjuredPersons},
        {"a gangster with equipment 64", [](EPerson& p) { p.mEquipment = 64; }, kPersonRoleGangster,
         &Stats::mArmedGangsters},
        {"a gangster with equipment 0x1C0: low byte 192", [](EPerson& p) { p.mEquipment = 0x1C0; },
         kPersonRoleGangster, &Stats::mArmedGangsters},
        {"a gangster with equipment 0x100: low byte 0", [](EPerson& p) { p.mEquipment = 0x100; },
         kPersonRoleGangster, &Stats::mOtherGangsters},
        {"a gangster with equipment 63", [](EPerson& p) { p.mEquipment = 63; }, kPersonRoleGangster,
         &Stats::mOtherGangsters},
        {"a civilian of behaviour 2", [](EPerson& p) { ASSERT_TRUE(p.SetBehaviour(2)); }, kPersonRoleCivilian,
         &Stats::mCiviliansBehaviour2},
        {"a healthy civilian", [](EPerson&) {}, kPersonRoleCivilian, nullptr},
        {"a healthy squad member", [](EPerson&) {}, kPersonRoleSquad, nullptr},
        {"hidden on foot: skipped",
         [](EPerson& p)
         {
             p.mLifeState = kPersonDead;
             p.Hide();
         },
         kPersonRoleCivilian, nullptr},
        {"hidden in a house: counted",
         [](EPerson& p)
         {
             p.mLifeState = kPersonDead;
             p.mHouseId = 500;
             p.Hide();
         },
         kPersonRoleCivilian, &Stats::mDeadPersons},
        {"hidden in a car: counted",
         [car](EPerson& p)
         {
             p.mLifeState = kPersonDead;
             p.SetVehicle(car);
             p.Hide();
         },
         kPersonRoleCivilian, &Stats::mDeadPersons},
        {"hidden in a car with a person enclosed: skipped",
         [enclosing](EPerson& p)
         {
             p.mLifeState = kPersonDead;
             p.SetVehicle(enclosing);
             p.Hide();
         },
         kPersonRoleCivilian, nullptr},
    };
    // All counters are compared in each case, not only the expected one, so a person counted twice
    // is noticed.
    int32_t Stats::*const all[] = {
        &Stats::mDestroyedVehicles,   &Stats::mInjuredPersons, &Stats::mContaminatedPersons,
        &Stats::mDeadPersons,         &Stats::mArmedGangsters, &Stats::mOtherGangsters,
        &Stats::mCiviliansBehaviour2, &Stats::mBurningHouses,  &Stats::mBurningObjects};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* person = MakePerson(c.role);
        c.make(*person);
        // The persons of earlier cases stay in the scene, but CountPerson looks at one person
        // only, so clearing the counters is enough between cases.
        freeplay->ClearStatistics();
        freeplay->CountPerson(person);
        const Stats& stats = freeplay->GetSceneStatistics();
        for (int32_t Stats::*counter : all)
            EXPECT_EQ(stats.*counter, counter == c.counter ? 1 : 0);
    }
}

TEST_F(FreeplayRulesTest, StatisticsRefreshEveryFiveSecondsOrAfterAStart)
{
    SteppedCoreTime clock;
    SetCoreTimeSource(&clock);
    clock.now = 100.0;
    EFreeplay* freeplay = Begin();
    auto* burning = new EObject();
    ASSERT_EQ(mScene->AddActor(burning, false), burning);
    burning->SetBurning(true);
    auto* hiddenBurning = new EObject();
    ASSERT_EQ(mScene->AddActor(hiddenBurning, false), hiddenBurning);
    hiddenBurning->SetBurning(true);
    // Burning but hidden, so it must not be counted: the expected number of burning objects is 1
    // and not 2.
    hiddenBurning->Hide();
    // A burning house goes to the counter for houses and does not also count as a burning object.
    auto* house = new EOpenHouse();
    ASSERT_EQ(mScene->AddActor(house, false), house);
    house->SetBurning(true);
    MakeVehicle()->mDestroyed = 1;
    MakePerson(kPersonRoleCivilian)->mLifeState = kPersonDead;

    freeplay->RefreshStatistics();
    // A reference to the controller's own counters, so the checks below see each refresh without
    // asking again.
    const EFreeplay::SceneStatistics& stats = freeplay->GetSceneStatistics();
    EXPECT_EQ(stats.mBurningObjects, 1);
    EXPECT_EQ(stats.mBurningHouses, 1);
    EXPECT_EQ(stats.mDestroyedVehicles, 1);
    EXPECT_EQ(stats.mDeadPersons, 1);

    // within five seconds nothing is counted anew
    MakePerson(kPersonRoleCivilian)->mLifeState = kPersonDead;
    // 4.9 seconds after the refresh at 100.0 the old numbers stay. At 105.0 the interval has
    // passed exactly, and that is enough for a new count.
    clock.now = 104.9;
    freeplay->RefreshStatistics();
    EXPECT_EQ(stats.mDeadPersons, 1);
    clock.now = 105.0;
    freeplay->RefreshStatistics();
    EXPECT_EQ(stats.mDeadPersons, 2);

    // an incident's start forces the next refresh
    MakePerson(kPersonRoleCivilian)->mLifeState = kPersonDead;
    // One second after the refresh at 105.0, so without an incident's start the new dead person is
    // not seen yet.
    clock.now = 106.0;
    freeplay->RefreshStatistics();
    EXPECT_EQ(stats.mDeadPersons, 2);
    ScoredIncident incident;
    // The clock stays at 106.0 from here on, so the third dead person can only appear because the
    // start made the next refresh due at once.
    ASSERT_TRUE(freeplay->RegisterEventStart(&incident, kit::Vector(0.0f, 0.0f, 0.0f, 1.0f), nullptr));
    freeplay->RefreshStatistics();
    EXPECT_EQ(stats.mDeadPersons, 3);
    // The clock lives on this test's stack and must not stay the time source after it.
    SetCoreTimeSource(nullptr);
}

TEST_F(FreeplayRulesTest, AGasCloudRisesOverItsSourceAndContaminatesInRange)
{
    EPrototypeManager* prototypes = EPrototypeManager::Create();
    EFreeplay* freeplay = Begin();
    EVehicle* source = MakeVehicle();
    source->SetPosition(kit::Vector(300.0f, 400.0f, 20.0f));
    // The source vehicle and the cloud are compared by number of objects, so the count is taken
    // after the vehicle is made.
    const size_t before = mScene->GetGenericObjects().GetCount();
    // without the prototype nothing is made
    freeplay->SpawnGasCloud(source);
    EXPECT_EQ(mScene->GetGenericObjects().GetCount(), before);

    const BLWString file(u"mod:Prototypes/Objects/Particles/gas01.k7p");
    prototypes->GetDirectory(0, BLWString(u"Particles"))
        .Insert(file, new EPrototype(0, BLWString(u"Particles"), BLWString(u"gas01"), file));
    freeplay->SpawnGasCloud(source);
    ASSERT_EQ(mScene->GetGenericObjects().GetCount(), before + 1);
    // The new object is not returned by the call, so it is looked up among the scene's generic
    // objects by its prototype's file.
    EGenericObject* gas = nullptr;
    const EScene::ActorMap& objects = mScene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        auto* object = EActor::AsGenericObject(node->mValue);
        if (object != nullptr && object->GetPrototype() != nullptr &&
            object->GetPrototype()->GetFileName() == file)
            gas = object;
    }
    ASSERT_NE(gas, nullptr);
    // 50 units over the source, placed freely at that height
    EXPECT_EQ(gas->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_FLOAT_EQ(gas->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(gas->GetPosition().y, 400.0f);
    // The source's height of 20 plus 50.
    EXPECT_FLOAT_EQ(gas->GetHeightOffset(), 70.0f);
    // the contamination follows the source, kind 1, "ContaminationRange"
    // (10 m) in world units
    auto* contamination = dynamic_cast<EActionContaminationByVehicle*>(gas->GetCurrentAction());
    ASSERT_NE(contamination, nullptr);
    EXPECT_EQ(contamination->GetFollowedId(), source->GetId());
    EXPECT_EQ(contamination->GetKind(), 1);
    // 10 metres become 500, which is 50 world units to a metre.
    EXPECT_FLOAT_EQ(contamination->GetRadius(), 500.0f);
    // The scene's objects refer to their prototypes, so they are removed before the prototype
    // manager is destroyed.
    mScene->Clear();
    QOR::Game::Destroy();
    EPrototypeManager::Destroy();
}
