// Bulldozing a bush with the wheel loader: only a wheel loader may own the
// action, the reach at the first update, the push with its dust after one
// second, the flattening after two, a mission that keeps the bush, and the
// record.

#include "TechnicalWorkFixture.h"
#include "game/actions/EActionPlanate.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVFWheelLoader.h"

#include <algorithm>

namespace
{

using kit::Vector;
using Played = std::vector<std::string>;

// Records the bulldozing hooks and answers CanPlanate as told.
class PlanateMission : public boarding::BoardingMission
{
public:
    // The started list holds each call's arguments in call order. The tests compare it with the
    // pair bush id, loader id, so a and b must not be swapped here.
    void OnPlanate(int32_t a, int32_t b) override { started.emplace_back(a, b); }
    bool CanPlanate(int32_t a, int32_t b) override
    {
        // Each question is noted before it is answered, so a refused bush counts as asked too.
        asked.emplace_back(a, b);
        return allow;
    }
    std::vector<std::pair<int32_t, int32_t>> started;
    std::vector<std::pair<int32_t, int32_t>> asked;
    bool allow = true;
};

// A vehicle that records its animations.
class LoaderVehicle : public EVehicle
{
public:
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EVehicle::PlayAnimation(name, looped, immediate, wait);
    }
    std::vector<std::string> played;
};

// Places loaders and bushes with known boxes and swaps in the recording mission after the base
// set-up, so the expected gaps, hook calls and animations can be worked out by hand.
class PlanateTest : public TechnicalWorkTest
{
protected:
    void SetUp() override
    {
        TechnicalWorkTest::SetUp();
        mPlanate = new PlanateMission();
        mGame->SetMission(mPlanate);
    }
    LoaderVehicle* Loader(const Vector& at = Vector(0.0f, 0.0f, 0.0f), int32_t function = 100)
    {
        auto* loader = Add(new LoaderVehicle(), at);
        loader->SetFunctionType(function);
        // The half size of 50 gives a 2-D radius of 50 x 1.41421 = 70.71, and the bush's 30 below
        // gives 42.43. The reach test builds its distances from these two, so changing a box means
        // changing that test.
        Box(*loader, at, 50.0f, 200.0f);
        // Forgets whatever the set-up played, so a test sees just the animations that follow.
        loader->played.clear();
        return loader;
    }
    EObject* Bush(const Vector& at)
    {
        auto* bush = Add(new EObject(), at);
        Box(*bush, at, 30.0f, 100.0f);
        bush->SetFlags(EActionPlanate::kBulldozableFlag);
        return bush;
    }
    // Asks the scene's grid for objects within 20 of the actor's centre and looks for this very
    // pointer among them. The collecting call fills the result list that is read next, so it has
    // to come first.
    bool InGrid(const EActor& actor) const
    {
        const Vector at = actor.GetCenter();
        mScene->GetGrid().CollectActorsNearPoint(at.x, at.y, at.z, 20.0f, kActorObject);
        const auto& found = mScene->GetGrid().GetResults();
        return std::find(found.begin(), found.end(), &actor) != found.end();
    }
    PlanateMission* mPlanate = nullptr;
};

TEST_F(PlanateTest, OnlyAWheelLoaderMayBulldozeABush)
{
    LoaderVehicle* loader = Loader();
    EObject* bush = Bush(Vector(150.0f, 0.0f, 0.0f));
    techwork::WorkPerson* person = Worker(Vector(0.0f, 100.0f, 0.0f));
    // This is the same class as the loader with function type 1 in place of 100. The refusal
    // therefore rests on what the vehicle does, not on its C++ type.
    LoaderVehicle* truck = Loader(Vector(0.0f, -300.0f, 0.0f), 1);
    struct Case
    {
        const char* what;
        EGenericObject* owner;
        EGenericObject* bush;
        bool accepted;
    };
    const Case cases[] = {
        {"the wheel loader", loader, bush, true},
        {"no bush", loader, nullptr, false},
        {"a person carrying nothing", person, bush, false},
        {"another vehicle", truck, bush, false},
        {"no owner", nullptr, bush, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionPlanate planate;
        EXPECT_EQ(planate.Init(c.owner, c.bush), c.accepted);
        // This must hold for refused set-ups as well, since the loop checks it after every Init.
        EXPECT_FALSE(planate.IsInterruptible());
    }
    // A refused Init shows up here as a null result from PushAction, and the person's list stays
    // empty. The casts give the argument the type EGenericObject*, which a bare null does not
    // have.
    EXPECT_EQ(person->PushAction<EActionPlanate>(0, static_cast<EGenericObject*>(bush)), nullptr);
    EXPECT_FALSE(person->HasActions());
    EXPECT_EQ(loader->PushAction<EActionPlanate>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
}

TEST_F(PlanateTest, TheFirstUpdateFailsBeyondTheReachAndAMissingBushFails)
{
    LoaderVehicle* loader = Loader();
    // the gap: the centre distance less both 2-D radii (70.7 and 42.4)
    EObject* near = Bush(Vector(70.71068f + 42.42641f + 199.0f, 0.0f, 0.0f));
    // Leaves a gap of 201 along y, against 199 along x for the near bush. One passes and the other
    // fails, so the limit lies between these two values.
    EObject* far = Bush(Vector(0.0f, 70.71068f + 42.42641f + 201.0f, 0.0f));
    EActionPlanate ok;
    ASSERT_TRUE(ok.Init(loader, near));
    EXPECT_EQ(ok.Update(), kActionRunning);
    EActionPlanate tooFar;
    ASSERT_TRUE(tooFar.Init(loader, far));
    EXPECT_EQ(tooFar.Update(), kActionFailed);
    // later the reach is not asked again; a bush that goes fails it
    EXPECT_EQ(ok.Update(), kActionRunning);
    // The pointer near is not used after this. The action has to notice by itself that its bush is
    // gone.
    mScene->DeleteActor(near);
    EXPECT_EQ(ok.Update(), kActionFailed);
}

// Steps one action through all of its 11 updates: the first checks the reach, the second starts
// the push at timer 0, the seventh raises the dust at 1.25 and the eleventh flattens the bush at
// 2.25.
TEST_F(PlanateTest, TheLoaderPushesRaisesDustAfterOneSecondAndFlattensTheBushAfterTwo)
{
    LoaderVehicle* loader = Loader();
    EObject* bush = Bush(Vector(150.0f, 0.0f, 10.0f));
    ASSERT_TRUE(InGrid(*bush));
    EActionPlanate* planate = loader->PushAction<EActionPlanate>(0, static_cast<EGenericObject*>(bush));
    ASSERT_NE(planate, nullptr);
    // Counted after the push, so the difference below comes from the updates alone.
    const int32_t sounds = SoundCount();
    auto* wheelLoader = dynamic_cast<EVFWheelLoader*>(loader->GetEquipment());
    ASSERT_NE(wheelLoader, nullptr);

    EXPECT_EQ(planate->Update(), kActionRunning);
    // The first update checks the reach and plays nothing. The animations and the sound belong to
    // the second.
    EXPECT_TRUE(loader->played.empty());
    EXPECT_EQ(planate->Update(), kActionRunning);
    EXPECT_EQ(loader->played, (Played{"none", "bulldoze"}));
    EXPECT_EQ(SoundCount(), sounds + 1);
    // The timer starts from 0 on this update without adding a tick. An action that has not begun
    // holds -1.
    EXPECT_FLOAT_EQ(planate->GetTimer(), 0.0f);

    // a quarter second a tick: 1.0 is not yet past it
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(planate->Update(), kActionRunning);
    EXPECT_FALSE(planate->IsDustStarted());
    EXPECT_TRUE(mPlanate->started.empty());
    // The timer goes from 1.0 to 1.25 here, the first value past one second, and the dust and the
    // mission's hook come in the same update.
    EXPECT_EQ(planate->Update(), kActionRunning);
    EXPECT_TRUE(planate->IsDustStarted());
    ASSERT_NE(wheelLoader->GetThudEffect(), nullptr);
    EXPECT_FALSE(wheelLoader->GetThudEffect()->IsStopped());
    // The dust stands at the bush's x of 150, not at the loader's 0. Its height of 30 is 20 above
    // the z the bush was placed at.
    EXPECT_FLOAT_EQ(wheelLoader->GetThudEffect()->GetPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(wheelLoader->GetThudEffect()->GetPosition().z, 30.0f);
    EXPECT_EQ(mPlanate->started,
              (std::vector<std::pair<int32_t, int32_t>>{{bush->GetId(), loader->GetId()}}));

    // 1.5, 1.75 and 2.0 wait; 2.25 flattens
    for (int32_t n = 0; n < 3; ++n)
        EXPECT_EQ(planate->Update(), kActionRunning);
    // The bush keeps its flag through the whole push and loses it in the update that returns done.
    EXPECT_TRUE(bush->HasFlags(EActionPlanate::kBulldozableFlag));
    EXPECT_EQ(planate->Update(), kActionDone);
    EXPECT_FALSE(bush->HasFlags(EActionPlanate::kBulldozableFlag));
    EXPECT_EQ(mPlanate->asked.size(), 1u);
    EXPECT_EQ(bush->GetTerrainClass(), EActionPlanate::kTerrainClass);
    EXPECT_FALSE(InGrid(*bush));
    // Still one call after the flattening: the hook belongs to the dust and is not repeated at the
    // end.
    EXPECT_EQ(mPlanate->started.size(), 1u);

    EActionInfo info;
    planate->GetInfo(&info);
    EXPECT_EQ(info.mOwner, loader);
    EXPECT_EQ(info.GetObjectId(0), bush->GetId());
    EXPECT_EQ(info.GetInt(1), 1);
}

TEST_F(PlanateTest, AMissionThatKeepsTheBushLeavesItsModelButTakesItsBulldozableFlag)
{
    mPlanate->allow = false;
    LoaderVehicle* loader = Loader();
    EObject* bush = Bush(Vector(150.0f, 0.0f, 0.0f));
    EActionPlanate planate;
    ASSERT_TRUE(planate.Init(loader, bush));
    int32_t updates = 0;
    int32_t result = kActionRunning;
    // The cap of 40 ends the loop if the action never finishes, and the check on the result then
    // fails instead of the test hanging.
    while (result == kActionRunning && updates < 40)
    {
        result = planate.Update();
        ++updates;
    }
    EXPECT_EQ(result, kActionDone);
    // One update for the reach, one for the start and nine ticks of 0.25 up to 2.25 make 11, so a
    // refusal takes as long as a real flattening.
    EXPECT_EQ(updates, 11);
    EXPECT_FALSE(bush->HasFlags(EActionPlanate::kBulldozableFlag));
    EXPECT_NE(bush->GetTerrainClass(), EActionPlanate::kTerrainClass);
    // The refused bush can still be found in the grid, whereas a flattened one cannot.
    EXPECT_TRUE(InGrid(*bush));
    EXPECT_EQ(mPlanate->asked.size(), 1u);
}

TEST_F(PlanateTest, TheRecordKeepsTheTimerAndTheDust)
{
    LoaderVehicle* loader = Loader();
    EObject* bush = Bush(Vector(150.0f, 0.0f, 0.0f));
    EActionPlanate* planate = loader->PushAction<EActionPlanate>(0, static_cast<EGenericObject*>(bush));
    ASSERT_NE(planate, nullptr);
    // Seven updates bring the timer to 1.25, just past the dust, so the record is written with the
    // dust flag set and the flattening still to come.
    for (int32_t n = 0; n < 7; ++n)
        EXPECT_EQ(planate->Update(), kActionRunning);
    ASSERT_TRUE(planate->IsDustStarted());
    std::unique_ptr<EActionPlanate> read = RoundTrip(*planate);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), loader);
    EXPECT_EQ(read->GetTargetId(), bush->GetId());
    EXPECT_TRUE(read->IsDustStarted());
    EXPECT_FLOAT_EQ(read->GetTimer(), planate->GetTimer());
    // neither the reach nor the start again: it goes on to the flattening
    const int32_t sounds = SoundCount();
    int32_t result = kActionRunning;
    // Four more updates are enough, for 1.5, 1.75, 2.0 and 2.25. The limit of ten leaves room
    // without letting the loop run on.
    for (int32_t n = 0; n < 10 && result == kActionRunning; ++n)
        result = read->Update();
    EXPECT_EQ(result, kActionDone);
    EXPECT_EQ(SoundCount(), sounds);
    // The copy knows from its record that the dust was raised, so the mission is not told a second
    // time.
    EXPECT_EQ(mPlanate->started.size(), 1u);

    EActionPlanate fresh;
    // Init accepts the same bush although the read action has already finished with it.
    ASSERT_TRUE(fresh.Init(loader, bush));
    std::unique_ptr<EActionPlanate> unstarted = RoundTrip(fresh);
    ASSERT_NE(unstarted, nullptr);
    // The -1 has to survive the record, or a loaded action would take itself for started and skip
    // the reach check and the opening of the push.
    EXPECT_FLOAT_EQ(unstarted->GetTimer(), -1.0f);
    EXPECT_FALSE(unstarted->IsDustStarted());

    ExpectCutsRefused(*planate);
}

} // namespace
