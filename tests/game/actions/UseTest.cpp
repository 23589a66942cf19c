// Using an object: the steps with and without the equipment bag, the use
// animation by the target's height, the timed use with its progress bar and
// the mission's hooks, the abort, the bag that must leave the scene grid
// before it is deleted, and the record.

#include "TechnicalWorkFixture.h"
#include "game/actions/EActionUse.h"
#include "game/objects/EObject.h"
#include "game/world/EScreenMask.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitScreenMask.h"

#include <algorithm>

namespace
{

using kit::Vector;
using techwork::WorkPerson;
using Played = std::vector<std::string>;

// Bit 31 alone. The bag object is expected to carry this flag while it lies on the ground.
constexpr uint32_t kHeldFlag = 0x80000000u;

// Records the mission hooks of a use.
class UseMission : public boarding::BoardingMission
{
public:
    // A missing person or object is recorded as -1, so a hook called without one shows up as a
    // wrong pair instead of crashing the test.
    void OnMineDisarmed(EPerson* person, EGenericObject* object) override
    {
        disarmed.push_back(
            {person != nullptr ? person->GetId() : -1, object != nullptr ? object->GetId() : -1});
    }
    bool IsMineMode() override { return mineMode; }
    // The person's id comes first, then the object's. An empty list means the hook has not been
    // called.
    std::vector<std::pair<int32_t, int32_t>> disarmed;
    // Off by default, so a use keeps its first animation unless a test switches the mode on.
    bool mineMode = false;
};

// A plain copy of a mask's place, size and colour, so that frame and fill can be compared number
// by number.
struct MaskRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t colour = 0;
};

// Reads the values back from the platform mask, which is what gets drawn. The mask is dereferenced
// without a check, so callers first assert that the bar exists.
MaskRect RectOf(const EScreenMask& mask)
{
    MaskRect r;
    mask.GetKitMask()->GetPos(r.x, r.y);
    mask.GetKitMask()->GetTargetSize(r.width, r.height);
    r.colour = mask.GetKitMask()->GetColor();
    return r;
}

// Packs red into the lowest byte and alpha into the highest: Rgba(130, 130, 235, 255) gives
// 0xFFEB8282. Each argument must stay within 0 to 255, or it spills into the next channel.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

class UseTest : public TechnicalWorkTest
{
protected:
    // The base SetUp has to run first because mGame is used right after it. The mission is handed
    // to the game, and the pointer is kept only to set the mode and read the records.
    void SetUp() override
    {
        TechnicalWorkTest::SetUp();
        mUseMission = new UseMission();
        mGame->SetMission(mUseMission);
        KnowBag();
        // the camera at the origin looks along x over 1024 x 768, 90 degrees
        // across: a point 1000 ahead at height 0 lands on (512, 384)
        kit::GetMainCamera().SetPosition(Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
        // At 90 degrees across, half the width (512) corresponds to a slope of 1, so 100 sideways
        // at a distance of 1000 moves a point by 51.2 pixels.
        kit::GetMainRenderContext().SetSize(1024, 768);
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
    }

    // A plain object at the point with a box of the height.
    EObject* Target(const Vector& at, float height)
    {
        auto* object = Add(new EObject(), at);
        // The box reaches 10 to each side, which makes the 2-D radius 10 * sqrt(2) = 14.14, and
        // rises from at.z by the height: z = -10 with height 20 puts the centre at 0.
        Box(*object, at, 10.0f, height);
        return object;
    }
    // Returns null when the action's Init refuses, hence the asserts in the tests. The action
    // stays in the person's list, so it must not be deleted through this pointer.
    EActionUse* Use(WorkPerson& person, EActor* target, float duration)
    {
        return person.PushAction<EActionUse>(0, target, duration);
    }
    // Updates through the object's action list instead of calling the action directly, for the
    // test in which the list itself later ends the action.
    static int32_t Step(EGenericObject& object) { return object.GetActionList().Update(); }

    UseMission* mUseMission = nullptr;
};

TEST_F(UseTest, AnUntimedUseEndsOnTheSecondWorkingUpdate)
{
    // The centres are 40 apart. Less both radii of 14.14 that leaves a gap of about 11.7, well
    // within reach.
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    EObject* switchBox = Target(Vector(1040.0f, 0.0f, 100.0f), 60.0f);
    EActionUse* use = Use(*person, switchBox, 0.0f);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->GetTargetId(), switchBox->GetId());

    // Without a bag there is nothing to set down, so the first update goes straight to step 3 and
    // starts the work animation.
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetStep(), 3);
    // the first working update only clears the flag
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(person->played, (Played{"useobjmidloop"}));
    EXPECT_EQ(use->Update(), kActionDone);
    EXPECT_EQ(person->played, (Played{"useobjmidloop", "<idle>"}));
    // no timing: no bar, no hook
    EXPECT_EQ(use->GetBarFrame(), nullptr);
    EXPECT_TRUE(mUseMission->disarmed.empty());
}

TEST_F(UseTest, TheBagIsSetDownBeforeAndTakenUpAfterTheWork)
{
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    // The quarter turn tells an offset in the person's own frame from one along the world axes:
    // without it the bag would lie at (1008, -30, 35).
    person->SetRotation(kit::Matrix3::FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), 1.5707964f));
    person->SetEquipment(EquipmentBag::kEquipment);
    EObject* target = Target(Vector(1040.0f, 0.0f, 100.0f), 60.0f);
    EActionUse* use = Use(*person, target, 0.0f);
    ASSERT_NE(use, nullptr);

    // With the animation reported as unfinished the action has to stay in step 1, however often it
    // is updated.
    person->finished = false;
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_TRUE(use->HasBag());
    EXPECT_EQ(use->GetStep(), 1);
    // waits for "putobj" to finish
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetStep(), 1);
    person->finished = true;
    // One update after "putobj" has finished, the object appears on the ground and the equipment
    // leaves the hand together, so the bag is never in both places.
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetStep(), 2);
    ASSERT_TRUE(use->GetBag().IsDown());
    const EGenericObject* bag = use->GetBag().GetObject();
    EXPECT_EQ(person->GetEquipment(), 0);
    EXPECT_TRUE(bag->HasFlags(kHeldFlag));
    // (8, -30, 35) turned a quarter to the left: (30, 8, 35)
    EXPECT_NEAR(bag->GetPosition().x, 1030.0f, 1e-3f);
    EXPECT_NEAR(bag->GetPosition().y, 8.0f, 1e-3f);
    EXPECT_NEAR(bag->GetPosition().z, 35.0f, 1e-3f);
    // m[1] lies off the diagonal: it is 0 without a turn and 1 or -1 after the quarter turn, so
    // equal values show that the bag took over the person's rotation.
    EXPECT_NEAR(bag->GetRotation().m[1], person->GetRotation().m[1], 1e-6f);
    // the bag is no scene object
    EXPECT_EQ(mScene->GetActor(bag->GetId()) == bag, false);

    // The animations now count as finished, so nothing holds the steps up: one update starts the
    // work, two more pass the untimed work, and the next takes the bag up.
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetStep(), 3);
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetStep(), 4);
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetStep(), 5);
    EXPECT_FALSE(use->GetBag().IsDown());
    EXPECT_EQ(person->GetEquipment(), EquipmentBag::kEquipment);
    // The equipment is already back, but the action still has to wait for the last "putobj_b"
    // before it may end.
    person->finished = false;
    EXPECT_EQ(use->Update(), kActionRunning);
    person->finished = true;
    EXPECT_EQ(use->Update(), kActionDone);
    EXPECT_EQ(person->played,
              (Played{"putobj", "putobj_b", "useobjmidloop", "<idle>", "putobj", "putobj_b"}));
}

// The top of the target (z plus height) is compared with the person's middle, and only a lower top
// means kneeling: 0 + 89 kneels, 0 + 90 and 100 + 20 stand. The vehicle's top is at 20 and it is
// still worked standing, so the kind of target counts too.
TEST_F(UseTest, AnObjectLowerThanThePersonsMiddleIsWorkedKneeling)
{
    struct Case
    {
        const char* what;
        bool vehicle;
        float z;
        float height;
        const char* animation;
    };
    // the person stands on 0 and is 180 high: its middle is 90
    const Case cases[] = {
        {"a mine on the ground", false, 0.0f, 20.0f, "disarm_mine"},
        {"an object whose top is just below the middle", false, 0.0f, 89.0f, "disarm_mine"},
        {"an object whose top is at the middle", false, 0.0f, 90.0f, "useobjmidloop"},
        {"a raised switch", false, 100.0f, 20.0f, "useobjmidloop"},
        {"a low vehicle", true, 0.0f, 20.0f, "useobjmidloop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
        EGenericObject* target = nullptr;
        if (c.vehicle)
        {
            target = AddVehicle(0, Vector(1040.0f, 0.0f, c.z));
            // The vehicle gets the same box as the mine on the ground, so the two cases differ in
            // nothing but the kind of target.
            Box(*target, Vector(1040.0f, 0.0f, c.z), 10.0f, c.height);
        }
        else
        {
            target = Target(Vector(1040.0f, 0.0f, c.z), c.height);
        }
        EActionUse use;
        ASSERT_TRUE(use.Init(person, target, 0.0f));
        EXPECT_EQ(use.Update(), kActionRunning);
        EXPECT_EQ(person->played, (Played{c.animation}));
        // Both actors go before the next case, which places its own at the same points.
        mScene->DeleteActor(target);
        mScene->DeleteActor(person);
    }
}

// A null target is refused by Init, so no action comes into being. Distance and a vanished target
// are found out by Update, which answers with a failure.
TEST_F(UseTest, AMissingOrDistantTargetFails)
{
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    EActionUse refused;
    EXPECT_FALSE(refused.Init(person, nullptr, 1.0f));
    EXPECT_EQ(person->PushAction<EActionUse>(0, static_cast<EActor*>(nullptr), 0.0f), nullptr);

    // the gap is the centre distance less both radii (14.14 each)
    EObject* near = Target(Vector(1000.0f + 99.5f + 2.0f * 14.142136f, 0.0f, 0.0f), 20.0f);
    EActionUse atReach;
    ASSERT_TRUE(atReach.Init(person, near, 0.0f));
    EXPECT_EQ(atReach.Update(), kActionRunning);
    // One unit farther than the first target, with a gap of 100.5. Init still accepts it, and the
    // update fails. The gaps 99.5 and 100.5 enclose a reach of 100 with half a unit to spare for
    // rounding.
    EObject* far = Target(Vector(1000.0f + 100.5f + 2.0f * 14.142136f, 0.0f, 0.0f), 20.0f);
    EActionUse beyond;
    ASSERT_TRUE(beyond.Init(person, far, 0.0f));
    EXPECT_EQ(beyond.Update(), kActionFailed);

    // the target goes while the person works
    EActionUse gone;
    ASSERT_TRUE(gone.Init(person, near, 0.0f));
    EXPECT_EQ(gone.Update(), kActionRunning);
    // The target was valid in the first update, so the action has to notice in the second that it
    // no longer exists. A pointer kept from before would now lead to a deleted actor.
    mScene->DeleteActor(near);
    EXPECT_EQ(gone.Update(), kActionFailed);
}

TEST_F(UseTest, ATimedUseShowsItsProgressAndTellsTheMissionAtTheEnd)
{
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    // the target's centre projects on (512, 384)
    EObject* mine = Target(Vector(1040.0f, 0.0f, -10.0f), 20.0f);
    EActionUse* use = Use(*person, mine, 1.0f);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->Update(), kActionRunning);
    // The first update only starts the work. The bar's masks are made by the first working update,
    // and at the end they are hidden but still there to be asked.
    ASSERT_EQ(use->GetBarFrame(), nullptr);

    // a quarter of a second a tick
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(use->GetElapsed(), 0.25f);
    EXPECT_FLOAT_EQ(use->GetUseProgress(), 0.25f);
    // While it is worked on, the target carries the id of the person using it.
    EXPECT_EQ(mine->mUserId, person->GetId());
    ASSERT_NE(use->GetBarFrame(), nullptr);
    ASSERT_NE(use->GetBarFill(), nullptr);
    EXPECT_TRUE(use->GetBarFrame()->IsShown());
    EXPECT_TRUE(use->GetBarFill()->IsShown());
    float x = 0.0f;
    float y = 0.0f;
    // The expected places are derived from the projected centre, so they follow the camera set in
    // SetUp.
    ASSERT_TRUE(kit::GetMainRenderContext().Project2D(mine->GetCenter(), x, y));
    // The frame is centred on the target: 42 by 10 pixels, so its corner lies 21 left of and 5
    // above the point.
    const MaskRect frame = RectOf(*use->GetBarFrame());
    EXPECT_FLOAT_EQ(frame.x, x - 21.0f);
    EXPECT_FLOAT_EQ(frame.y, y - 5.0f);
    EXPECT_FLOAT_EQ(frame.width, 42.0f);
    EXPECT_FLOAT_EQ(frame.height, 10.0f);
    EXPECT_EQ(frame.colour, Rgba(130, 130, 235, 255));
    // The fill keeps one pixel of frame around it, which leaves 40 by 8. Its left edge is fixed
    // and the width grows with the progress: 0.25 * 40 = 10.
    const MaskRect fill = RectOf(*use->GetBarFill());
    EXPECT_FLOAT_EQ(fill.x, x - 20.0f);
    EXPECT_FLOAT_EQ(fill.y, y - 4.0f);
    EXPECT_FLOAT_EQ(fill.width, 10.0f);
    EXPECT_FLOAT_EQ(fill.height, 8.0f);
    EXPECT_EQ(fill.colour, Rgba(0, 0, 220, 255));

    // at exactly the duration it still runs; past it the bar goes
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(use->GetElapsed(), 0.75f);
    // Four quarters add up to exactly 1.0 in binary floating point, so this update really meets
    // the limit and does not land beside it by rounding.
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(use->GetUseProgress(), 1.0f);
    EXPECT_TRUE(mUseMission->disarmed.empty());
    // Elapsed is now 1.25 and past the duration. This one update hides the bar, tells the mission
    // once and puts the person back to idle.
    EXPECT_EQ(use->Update(), kActionDone);
    EXPECT_FALSE(use->GetBarFrame()->IsShown());
    EXPECT_FALSE(use->GetBarFill()->IsShown());
    ASSERT_EQ(mUseMission->disarmed.size(), 1u);
    EXPECT_EQ(mUseMission->disarmed[0], std::make_pair(person->GetId(), mine->GetId()));
    EXPECT_EQ(person->played.back(), "<idle>");
}

TEST_F(UseTest, TheBarStaysHiddenWhileTheTargetIsBehindTheCamera)
{
    WorkPerson* person = Worker(Vector(-1000.0f, 0.0f, 0.0f));
    EObject* mine = Target(Vector(-1040.0f, 0.0f, 0.0f), 20.0f);
    EActionUse* use = Use(*person, mine, 2.0f);
    ASSERT_NE(use, nullptr);
    // One starting update and three working ones make 0.75 of 2 seconds. The use is still running,
    // so the bar is hidden because of the camera and not because the work has ended.
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(use->Update(), kActionRunning);
    ASSERT_NE(use->GetBarFrame(), nullptr);
    EXPECT_FALSE(use->GetBarFrame()->IsShown());
    EXPECT_FALSE(use->GetBarFill()->IsShown());
}

TEST_F(UseTest, InMineModeTheFinishedAnimationIsRestartedAsDisarming)
{
    mUseMission->mineMode = true;
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    // The target stands at 100, above the person's middle, so the use begins with "useobjmidloop"
    // and "disarm_mine" can only come from the restart.
    EObject* mine = Target(Vector(1040.0f, 0.0f, 100.0f), 20.0f);
    EActionUse* use = Use(*person, mine, 5.0f);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->Update(), kActionRunning);
    // Even in mine mode an animation that is still playing is left alone. The change waits until
    // it has finished.
    person->finished = false;
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(person->played, (Played{"useobjmidloop"}));
    person->finished = true;
    EXPECT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(person->played, (Played{"useobjmidloop", "idle", "disarm_mine"}));
}

TEST_F(UseTest, AnAbortIdlesAndGivesTheBagBackAndTheBagLeavesTheGrid)
{
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    person->SetEquipment(EquipmentBag::kEquipment);
    EObject* mine = Target(Vector(1040.0f, 0.0f, 0.0f), 20.0f);
    // Ten seconds of work cannot run out in this test, so the action can only end by the abort.
    EActionUse* use = Use(*person, mine, 10.0f);
    ASSERT_NE(use, nullptr);
    // Two updates through the list: the first starts "putobj", the second puts the bag on the
    // ground.
    EXPECT_EQ(Step(*person), kActionRunning);
    EXPECT_EQ(Step(*person), kActionRunning);
    ASSERT_TRUE(use->GetBag().IsDown());
    EGenericObject* bag = use->GetBag().GetObject();
    // the bag lies in the grid as a model would put it there
    const Vector at = bag->GetPosition();
    Box(*bag, at, 5.0f, 20.0f);
    ASSERT_TRUE(mScene->GetGrid().CollectActorsNearPoint(at.x, at.y, at.z, 50.0f, kActorObject));
    const auto& found = mScene->GetGrid().GetResults();
    // Shows that the grid really holds the bag before the abort. Otherwise the second query would
    // prove nothing.
    EXPECT_NE(std::find(found.begin(), found.end(), bag), found.end());

    person->played.clear();
    // Clearing the list ends the action in the middle of its work: the person idles, gets the
    // equipment back at once without playing "putobj" again, and the bag object goes.
    person->ClearActions();
    EXPECT_EQ(person->played, (Played{"<idle>"}));
    EXPECT_EQ(person->GetEquipment(), EquipmentBag::kEquipment);
    EXPECT_FALSE(person->HasActions());
    // the grid no longer holds the freed bag: the query reads no freed
    // memory (the sanitizer tells) and finds it not
    ASSERT_TRUE(mScene->GetGrid().CollectActorsNearPoint(at.x, at.y, at.z, 50.0f, kActorObject));
    // Reading the type touches each actor found. The mine may be among them, and an entry left
    // over from the bag would be read here as well.
    for (const EActor* actor : mScene->GetGrid().GetResults())
        EXPECT_EQ(actor->GetType(), kActorObject);
}

TEST_F(UseTest, AnActionDeletedWithTheBagOnTheGroundTakesItOutOfTheGrid)
{
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    person->SetEquipment(EquipmentBag::kEquipment);
    EObject* mine = Target(Vector(1040.0f, 0.0f, 0.0f), 20.0f);
    Vector at;
    {
        // A local action in its own block: its destructor runs at the closing brace, with the bag
        // still down and without an abort before it.
        EActionUse use;
        ASSERT_TRUE(use.Init(person, mine, 10.0f));
        EXPECT_EQ(use.Update(), kActionRunning);
        EXPECT_EQ(use.Update(), kActionRunning);
        ASSERT_TRUE(use.GetBag().IsDown());
        EGenericObject* bag = use.GetBag().GetObject();
        // Copied out now, because the bag object no longer exists after the block.
        at = bag->GetPosition();
        Box(*bag, at, 5.0f, 20.0f);
    }
    // a query over the bag's cells touches every actor they hold
    ASSERT_TRUE(mScene->GetGrid().CollectActorsNearPoint(at.x, at.y, at.z, 50.0f, kActorObject));
    // The mine lies about 44 from the bag's place in the plane, inside the 50 of the query, so it
    // may turn up. Nothing else may.
    for (const EActor* actor : mScene->GetGrid().GetResults())
        EXPECT_EQ(actor, static_cast<const EActor*>(mine));
}

TEST_F(UseTest, TheRecordKeepsTheWorkAndSetsALyingBagDownAgain)
{
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    person->SetEquipment(EquipmentBag::kEquipment);
    EObject* mine = Target(Vector(1040.0f, 0.0f, 0.0f), 20.0f);
    EActionUse* use = Use(*person, mine, 3.0f);
    ASSERT_NE(use, nullptr);
    // Two updates set the bag down, the third starts the work and two more count time, so the
    // record is written at 0.5 of 3 seconds.
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(use->Update(), kActionRunning);
    ASSERT_EQ(use->GetStep(), 3);
    ASSERT_TRUE(use->GetBag().IsDown());

    std::unique_ptr<EActionUse> read = RoundTrip(*use);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), person);
    EXPECT_EQ(read->GetTargetId(), mine->GetId());
    EXPECT_FLOAT_EQ(read->GetElapsed(), use->GetElapsed());
    EXPECT_FLOAT_EQ(read->GetDuration(), 3.0f);
    EXPECT_TRUE(read->HasBag());
    EXPECT_EQ(read->GetStep(), 3);
    ASSERT_TRUE(read->GetBag().IsDown());
    // The read action must have a bag object of its own. With a shared one, both actions would
    // take away the same object.
    EXPECT_NE(read->GetBag().GetObject(), use->GetBag().GetObject());
    // The person is not turned here, so the sideways offset of -30 appears unchanged as the bag's
    // y.
    EXPECT_NEAR(read->GetBag().GetObject()->GetPosition().y, -30.0f, 1e-3f);

    // the untimed flag travels too: the read action ends on its next update
    EActionUse untimed;
    // The first action has already set the equipment down, so this one starts without a bag and
    // reaches the work in one update. The second update clears the flag. Were that not recorded,
    // the read action would need two more updates to end.
    ASSERT_TRUE(untimed.Init(person, mine, 0.0f));
    EXPECT_EQ(untimed.Update(), kActionRunning);
    EXPECT_EQ(untimed.Update(), kActionRunning);
    std::unique_ptr<EActionUse> again = RoundTrip(untimed);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->GetBag().IsDown());
    EXPECT_EQ(again->Update(), kActionDone);

    ExpectCutsRefused(*use);
}

TEST_F(UseTest, GetInfoHandsTheTargetAndTheTimes)
{
    WorkPerson* person = Worker(Vector(1000.0f, 0.0f, 0.0f));
    EObject* mine = Target(Vector(1040.0f, 0.0f, 0.0f), 20.0f);
    EActionUse* use = Use(*person, mine, 4.0f);
    ASSERT_NE(use, nullptr);
    // The first update starts the work and the second counts a quarter of a second, the 0.25
    // expected below.
    use->Update();
    use->Update();
    EActionInfo info;
    use->GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_EQ(info.GetObjectId(0), mine->GetId());
    // Slots 1 and 2 give access to the action's own numbers, not copies, so a write through the
    // pointer changes the running use.
    float* elapsed = info.GetFloatRef(1);
    float* duration = info.GetFloatRef(2);
    ASSERT_NE(elapsed, nullptr);
    ASSERT_NE(duration, nullptr);
    EXPECT_FLOAT_EQ(*elapsed, 0.25f);
    EXPECT_FLOAT_EQ(*duration, 4.0f);
    // a mission shortens the work through the record
    *duration = 0.3f;
    // This update brings elapsed to 0.5, which is past the new 0.3. With the old duration of 4 the
    // use would go on.
    EXPECT_EQ(use->Update(), kActionDone);
}

} // namespace
