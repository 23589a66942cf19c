// An officer halting persons and traffic: the halt signal (stimulus kind 4)
// every tick to those in front of him, 300 x (1 - s / radius)^2 for persons,
// 100 for oncoming vehicles; getaway cars, departing vehicles and freeplay
// trains are spared; the mission's may-halt hook ends a tick's signalling;
// the animations, the signal paddle and the facing along the street; the
// saved state.

#include "StreetActionsFixture.h"
#include "game/actions/EActionHalt.h"
#include "game/actions/EActionPush.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/scene/EModManager.h"

#include <cmath>
#include <utility>

namespace
{

using HaltNames = std::vector<std::string>;

// Puts an officer at the origin, surrounds him with persons and vehicles that record the signals
// sent to them, and updates his halt action by hand. An update gathers targets by kind, puts them
// to the mission and signals those it allows, so the tests read both the recorded signals and the
// list of targets the mission was asked about. The fixture must be set up first, since it swaps in
// the recording mission before the officer is added. Targets are placed before the update that
// should find them, and signals pile up over updates, so the counts also tell how many ticks
// reached a target.
struct Signal
{
    int32_t kind;
    float amount;
    const EActor* source;
};

// A person that records the stimuli it receives.
class SignalledPerson : public boarding::BoardingPerson
{
public:
    // Records without calling the base class, so a signal causes no reaction that could move the
    // person or alter a later tick.
    void AddHeat(int32_t kind, float amount, EActor* source) override
    {
        signals.push_back({kind, amount, source});
    }
    std::vector<Signal> signals;
};
class SignalledVehicle : public boarding::BoardingVehicle
{
public:
    void AddHeat(int32_t kind, float amount, EActor* source) override
    {
        signals.push_back({kind, amount, source});
    }
    std::vector<Signal> signals;
};

// Records whom it was asked about; refuses everything when told to.
class HaltMission : public boarding::BoardingMission
{
public:
    // The question is noted before the answer is given, so refused targets appear in the list too.
    bool CanHalt(EGenericObject* unit, EGenericObject* target) override
    {
        asked.emplace_back(unit, target);
        return !refuse;
    }
    bool refuse = false;
    std::vector<std::pair<EGenericObject*, EGenericObject*>> asked;
};

class HaltTest : public StreetActionsTest
{
protected:
    void SetUp() override
    {
        StreetActionsTest::SetUp();
        mHaltMission = new HaltMission();
        mGame->SetMission(mHaltMission);
        // The fixture's own pointer is moved to the same object, so both name the mission the game
        // is using.
        mMission = mHaltMission;
        // the officer at the origin looks along +x
        mOfficer = AddOfficer(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f);
    }
    SignalledPerson* AddWalker(const kit::Vector& at)
    {
        auto* person = Add(new SignalledPerson(), at);
        person->SetRole(kPersonRoleCivilian);
        Place(*person, at);
        return person;
    }
    SignalledVehicle* AddCar(const kit::Vector& at, float headingDegrees, int32_t function = 0)
    {
        auto* car = Add(new SignalledVehicle(), at);
        // With 0 the car keeps the function type it was built with.
        if (function != 0)
            car->SetFunctionType(function);
        Place(*car, at, headingDegrees);
        return car;
    }
    EActionHalt* Halt(float radius, int32_t kind)
    {
        // A helper that returns a value can't use a fatal assertion, so it only records the
        // failure; callers assert on the pointer before using it.
        auto* halt = mOfficer->PushAction<EActionHalt>(0, radius, kind);
        EXPECT_NE(halt, nullptr);
        return halt;
    }

    HaltMission* mHaltMission = nullptr;
    boarding::BoardingPerson* mOfficer = nullptr;
};

TEST_F(HaltTest, PersonsInFrontGetTheSignalFallingToNothingAtTheRadius)
{
    struct Case
    {
        kit::Vector at;
        // -1: no signal; -2: the grid's cells may or may not reach it, and
        // a signal there is 0
        float amount;
    };
    // The diagonal case is 45 degrees off his view and still counts as in front, unlike the one at
    // 90 degrees. Its distance is 141.4, so 1 - 0.7071 = 0.2929 and the amount is 300 x 0.0858,
    // about 25.7.
    const Case cases[] = {
        {kit::Vector(50.0f, 0.0f, 0.0f), 168.75f}, // 300 x 0.75^2
        {kit::Vector(0.0f, 100.0f, 0.0f), -1.0f},  // beside him
        {kit::Vector(-50.0f, 0.0f, 0.0f), -1.0f},  // behind him
        {kit::Vector(100.0f, 100.0f, 0.0f), 300.0f * (1.0f - 0.70710678f) * (1.0f - 0.70710678f)},
        {kit::Vector(200.0f, 0.0f, 0.0f), -2.0f},  // at the radius
        {kit::Vector(2000.0f, 0.0f, 0.0f), -1.0f}, // out of reach
    };
    std::vector<SignalledPerson*> persons;
    for (const Case& c : cases)
        persons.push_back(AddWalker(c.at));
    EActionHalt* halt = Halt(200.0f, EActionHalt::kHaltPersons);
    ASSERT_NE(halt, nullptr);
    // Two ticks show that the signal is repeated: after tick n a person in front holds n signals.
    for (int32_t tick = 1; tick <= 2; ++tick)
    {
        EXPECT_EQ(halt->Update(), kActionRunning);
        for (size_t i = 0; i < persons.size(); ++i)
        {
            SCOPED_TRACE(i);
            const std::vector<Signal>& signals = persons[i]->signals;
            if (cases[i].amount == -1.0f)
            {
                EXPECT_TRUE(signals.empty());
                continue;
            }
            // At the radius 1 - 200 / 200 is 0, so it makes no difference whether the person is
            // collected: any signal there must be worth nothing.
            if (cases[i].amount == -2.0f)
            {
                for (const Signal& signal : signals)
                    EXPECT_FLOAT_EQ(signal.amount, 0.0f);
                continue;
            }
            ASSERT_EQ(signals.size(), static_cast<size_t>(tick));
            EXPECT_EQ(signals.back().kind, EActionHalt::kHaltSignal);
            EXPECT_EQ(signals.back().source, mOfficer);
            EXPECT_NEAR(signals.back().amount, cases[i].amount, 0.01f);
        }
    }
    // The animation is played anew on each update, hence two entries for two ticks.
    EXPECT_EQ(Played(*mOfficer), (HaltNames{"stopperson", "stopperson"}));
    // Halting persons is done with empty hands; the paddle belongs to the vehicle kind.
    EXPECT_EQ(mOfficer->GetEquipment(), 0);
    // Stopping has to send him back to idle, or he would keep the halting pose.
    halt->Stop(false);
    EXPECT_EQ(Played(*mOfficer).back(), "<idle>");
}

TEST_F(HaltTest, OnlyOncomingVehiclesAreHaltedAndGetawayCarsNever)
{
    auto* oncoming = AddCar(kit::Vector(300.0f, 0.0f, 0.0f), 180.0f);
    auto* slanted = AddCar(kit::Vector(300.0f, 100.0f, 0.0f), 130.0f); // 130 degrees off
    // At 110 degrees the car counts as crossing, at 130 as oncoming, so the dividing angle lies
    // between these two headings.
    auto* crossing = AddCar(kit::Vector(300.0f, -100.0f, 0.0f), 110.0f);
    auto* departing = AddCar(kit::Vector(300.0f, 50.0f, 0.0f), 0.0f);
    // Heads straight at him like the first car, so the function type is the one thing that can
    // spare it.
    auto* getaway = AddCar(kit::Vector(300.0f, -50.0f, 0.0f), 180.0f, EActionHalt::kGetawayCarFunction);
    // Has an oncoming heading but stands behind him, which separates the position check from the
    // heading check.
    auto* behind = AddCar(kit::Vector(-300.0f, 0.0f, 0.0f), 180.0f);
    auto* walker = AddWalker(kit::Vector(100.0f, 0.0f, 0.0f));
    EActionHalt* halt = Halt(500.0f, EActionHalt::kHaltVehicles);
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->Update(), kActionRunning);
    for (auto* car : {oncoming, slanted})
    {
        ASSERT_EQ(car->signals.size(), 1u);
        EXPECT_EQ(car->signals[0].kind, 4);
        // Flat and independent of distance: the person formula would give 300 x (1 - 300 / 500)^2
        // = 48 for the nearer car, and less for the slanted one.
        EXPECT_FLOAT_EQ(car->signals[0].amount, 100.0f);
        EXPECT_EQ(car->signals[0].source, mOfficer);
    }
    for (auto* car : {crossing, departing, getaway, behind})
        EXPECT_TRUE(car->signals.empty());
    EXPECT_TRUE(walker->signals.empty()) << "kind 1 collects vehicles only";
    EXPECT_EQ(Played(*mOfficer), (HaltNames{"stopvehicle"}));
    EXPECT_EQ(mOfficer->GetEquipment(), EActionHalt::kSignalPaddle);
    // only the two oncoming ones were put to the mission
    EXPECT_EQ(mHaltMission->asked.size(), 2u);
    EXPECT_EQ(mHaltMission->asked[0].first, mOfficer);
}

TEST_F(HaltTest, BothKindsSignalEveryoneInFrontByDistanceAndARefusalEndsTheTick)
{
    auto* car = AddCar(kit::Vector(100.0f, 0.0f, 0.0f), 0.0f); // departing, still signalled
    auto* walker = AddWalker(kit::Vector(50.0f, 30.0f, 0.0f));
    EActionHalt* halt = Halt(200.0f, EActionHalt::kHaltBoth);
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->Update(), kActionRunning);
    ASSERT_EQ(car->signals.size(), 1u);
    // With both kinds the vehicle gets the distance formula: 100 of 200 leaves 0.5, so 300 x 0.25
    // = 75 and not the flat 100.
    EXPECT_FLOAT_EQ(car->signals[0].amount, 300.0f * 0.5f * 0.5f);
    ASSERT_EQ(walker->signals.size(), 1u);

    EXPECT_EQ(mHaltMission->asked.size(), 2u);

    // the first refusal ends the tick: the other one is not even asked
    mHaltMission->refuse = true;
    // Emptied so that the size below counts the questions of the refused tick alone.
    mHaltMission->asked.clear();
    EXPECT_EQ(halt->Update(), kActionRunning);
    EXPECT_EQ(mHaltMission->asked.size(), 1u);
    // Still the one signal from the first tick. The test doesn't fix which of the two is asked
    // first, so it checks both.
    EXPECT_EQ(car->signals.size(), 1u);
    EXPECT_EQ(walker->signals.size(), 1u);
}

TEST_F(HaltTest, TrainsKeepGoingOnlyInFreeplayWithoutAModification)
{
    auto* train = AddCar(kit::Vector(300.0f, 0.0f, 0.0f), 180.0f);
    // The two names differ in the case of the first letter, and only the lower-case one is spared
    // later on.
    train->SetName(BLWString(u"train_cargo"));
    auto* tram = AddCar(kit::Vector(300.0f, 60.0f, 0.0f), 180.0f);
    tram->SetName(BLWString(u"Train_tram"));
    EActionHalt* halt = Halt(500.0f, EActionHalt::kHaltVehicles);
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->Update(), kActionRunning);
    EXPECT_EQ(train->signals.size(), 1u) << "outside freeplay";

    // the freeplay controller becomes the game's mission
    new EFreeplay();
    // Both pointers named the mission that has just been replaced, so they are cleared to keep
    // them from being used afterwards.
    mHaltMission = nullptr;
    mMission = nullptr;
    EXPECT_EQ(halt->Update(), kActionRunning);
    EXPECT_EQ(train->signals.size(), 1u) << "spared in freeplay";
    // The tram was signalled in both ticks, which shows that freeplay alone does not stop the
    // signalling of vehicles.
    EXPECT_EQ(tram->signals.size(), 2u) << "the name is compared as it stands";

    // a modification runs: trains are halted again
    k7_mod.SetWideText(u"Firefighters");
    EXPECT_EQ(halt->Update(), kActionRunning);
    // The setting is global, so it is emptied right after the update and before the check, and
    // later tests start without a modification.
    k7_mod.SetWideText(u"");
    // One signal from before freeplay and one from this tick; the freeplay tick in between added
    // none.
    EXPECT_EQ(train->signals.size(), 2u);
}

TEST_F(HaltTest, TheOfficerFacesAlongTheNearestLane)
{
    // a preferred path 400 away and another 100 away: weighted ten times,
    // the preferred one is nearer
    auto* near = static_cast<EPath*>(mScene->CreatePath());
    // This path runs along x and the preferred one along y, so the axis he faces tells which of
    // them was chosen.
    near->GetCentreLine().AddPoint(-1000.0f, 100.0f, 0.0f, false);
    near->GetCentreLine().AddPoint(1000.0f, 100.0f, 0.0f, false);
    near->UpdateWidths(true);
    auto* preferred = static_cast<EPath*>(mScene->CreatePath());
    preferred->GetCentreLine().AddPoint(400.0f, -1000.0f, 0.0f, false);
    preferred->GetCentreLine().AddPoint(400.0f, 0.0f, 0.0f, false);
    preferred->GetCentreLine().AddPoint(400.0f, 1000.0f, 0.0f, false);
    preferred->UpdateWidths(true);
    // The factor of ten makes 400 count like 40 against 100. At 400 the path also lies outside the
    // halt radius of 200, so the radius does not limit the search for a lane.
    preferred->mPreferred = true;
    EActionHalt* halt = Halt(200.0f, EActionHalt::kHaltVehicles);
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->Update(), kActionRunning);
    // a forward path: he looks against its lane's direction
    const kit::Vector facing = mOfficer->GetRotation().Column(0);
    // The absolute value accepts either direction along y; the sign is checked against the lane
    // further down.
    EXPECT_NEAR(std::fabs(facing.y), 1.0f, 1e-3f) << "along the preferred path (y), not the near one (x)";
    const EPolygon& lane = preferred->GetLane();
    // The direction is the difference of the first two points, so fewer than two would leave
    // nothing to subtract.
    ASSERT_GE(lane.GetPointCount(), 2);
    const kit::Vector laneDirection = lane.GetPoint(1)->GetPosition() - lane.GetPoint(0)->GetPosition();
    // A negative product means opposite signs: he looks towards the traffic coming along the lane.
    EXPECT_LT(facing.y * laneDirection.y, 0.0f);

    // Changing the kind between updates shows that the facing is worked out again on each tick and
    // not fixed at the first.
    preferred->mKind = kPathBackward;
    EXPECT_EQ(halt->Update(), kActionRunning);
    const EPolygon& backLane = preferred->GetLane();
    ASSERT_GE(backLane.GetPointCount(), 2);
    const kit::Vector backDirection =
        backLane.GetPoint(1)->GetPosition() - backLane.GetPoint(0)->GetPosition();
    // For a backward path the sign turns round: he looks the way the lane's points run.
    EXPECT_GT(mOfficer->GetRotation().Column(0).y * backDirection.y, 0.0f);
}

TEST_F(HaltTest, UnknownKindsCollectNothingAndTheStateRoundTrips)
{
    auto* walker = AddWalker(kit::Vector(50.0f, 0.0f, 0.0f));
    mOfficer->SetTransformRaw(kit::Vector(0.0f, 0.0f, 0.0f), mOfficer->GetRotation());
    // Kind 7 is accepted by the push and keeps running, but it gathers no targets and plays no
    // animation.
    EActionHalt* odd = Halt(200.0f, 7);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Update(), kActionRunning);
    EXPECT_TRUE(walker->signals.empty());
    EXPECT_TRUE(Played(*mOfficer).empty());
    // Clears the odd action so that the next one is the officer's only action when it is saved.
    mOfficer->ClearActions();

    EActionHalt* halt = Halt(250.0f, EActionHalt::kHaltBoth);
    ASSERT_NE(halt, nullptr);
    EXPECT_TRUE(halt->IsSignalling());
    EActionInfo info;
    halt->GetInfo(&info);
    EXPECT_FLOAT_EQ(info.GetFloat(0), 250.0f);
    // Saves the action and loads it into a new one; radius, kind, signalling flag and post must
    // survive.
    const auto copy = RoundTrip<EActionHalt>(*halt);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetRadius(), 250.0f);
    EXPECT_EQ(copy->GetTargetKind(), EActionHalt::kHaltBoth);
    EXPECT_TRUE(copy->IsSignalling());
    // The post matches the officer's place at the origin.
    EXPECT_FLOAT_EQ(copy->GetPost().x, 0.0f);
    // A record that ends too early must be refused.
    EXPECT_FALSE(ReadsCutShortRecord<EActionHalt>(*halt));
}

} // namespace
