// Taking hold of a heavy object: the reach by collision volume or by
// position, the hold itself (turn, animations, carrier, notices, the link
// let go, the call), a waiting pull, the contaminated animal only a
// firefighter without shears takes away, and the record.

#include "CarryingFixture.h"
#include "game/actions/EActionPull.h"
#include "game/commands/ECommand.h"
#include "game/persons/PersonRole.h"
#include "game/scene/PrototypeAnimation.h"

#include <string>
#include <vector>

namespace
{

using kit::Vector;

// Drives the pull action tick by tick and checks both ends of the hold: what the puller records,
// what the target records, and what the mission is told. Each test places a puller and a target,
// initialises the action with both, then calls Update and compares its result, state and side
// effects. Animations end only when a test sets the puller's finished flag, so the waiting ticks
// can be seen one at a time. The nearest-volume search lives in a singleton and is shared by all
// tests, so TearDown removes it.
class PullTest : public CarryingTest
{
protected:
    void SetUp() override
    {
        CarryingTest::SetUp();
        // The contaminated animal test assigns this command by name to the firefighter who has
        // shears.
        new ECommand("GetShears"); // the manager owns it
    }
    void TearDown() override
    {
        // The route finder is a singleton, so a search left installed would go on answering in the
        // tests that run afterwards.
        ERouteFinder::GetInstance()->SetNearestVolumeSearch(nullptr);
        CarryingTest::TearDown();
    }
    // A rescuer of a prototype that knows the dragging animation.
    techwork::WorkPerson* Rescuer(const Vector& at)
    {
        EPersonPrototype* prototype = Prototype({}, u"rescuer");
        // Only the name is filled in. The hold later changes this entry's mode on the prototype,
        // and a test reads it back as 1.
        PrototypeAnimation drag;
        drag.mName = BLString("dragheavyobj");
        prototype->InsertAnimation(drag);
        auto* person = Add(new techwork::WorkPerson(prototype), at);
        person->SetRole(kPersonRoleSquad);
        // A half width of 10 gives the 2-D radius sqrt(10*10 + 10*10) = 14.1 that the position
        // cases take off the distance.
        Box(*person, at, 10.0f, 180.0f);
        // Emptied so that tests can compare the whole list of animations, not just its tail.
        person->played.clear();
        return person;
    }
};

TEST_F(PullTest, TheReachIsMeasuredToTheNearestVolumeOrBetweenThePositions)
{
    // The reach is 100. By position, 110 - 14.1 = 95.9 is within it and 120 - 14.1 = 105.9 is not.
    // The volume rows put the target where its position would give the opposite answer: 400 away
    // is still pulled with a gap of 90, and 50 away is refused with a gap of 101.
    const struct
    {
        const char* what;
        float targetX;
        // The answer of the search. False makes the action fall back to the distance between the
        // positions.
        bool volume;
        float volumeGap;
        bool pulled;
    } cases[] = {
        // without a volume: the distance less the rescuer's 2-D radius (14.1)
        {"position, 110 away", 110.0f, false, 0.0f, true},
        {"position, 120 away", 120.0f, false, 0.0f, false},
        {"position, 150 away", 150.0f, false, 0.0f, false},
        {"volume 90 away", 400.0f, true, 90.0f, true},
        {"volume 101 away", 50.0f, true, 101.0f, false},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        techwork::WorkPerson* person = Rescuer(Vector(0.0f, 0.0f, 0.0f));
        carrying::Thing* crate = AddThing(Vector(c.targetX, 0.0f, 0.0f));
        // Copied into locals and captured by value, because the search stays installed after this
        // pass of the loop has ended.
        const bool volume = c.volume;
        const float gap = c.volumeGap;
        ERouteFinder::GetInstance()->SetNearestVolumeSearch(
            [volume, gap](const EActor*, const Vector&, Vector& offset, float*)
            {
                // The offset points along y although the crate lies along x, so only its length
                // can decide the case.
                offset = Vector(0.0f, gap, 0.0f);
                return volume;
            });
        EActionPull action;
        ASSERT_TRUE(action.Init(person, crate));
        EXPECT_FALSE(action.IsInterruptible());
        const int32_t result = action.Update();
        // A target out of reach ends the action as done, not as failed, and leaves both sides
        // without a hold (-1).
        EXPECT_EQ(result, c.pulled ? kActionRunning : kActionDone) << c.what;
        EXPECT_EQ(person->mPulledObjectId, c.pulled ? crate->GetId() : -1) << c.what;
        EXPECT_EQ(crate->GetCarrierId(), c.pulled ? person->GetId() : -1) << c.what;
        EXPECT_EQ(mCarryMission->pulled.size(), c.pulled ? 1u : 0u) << c.what;
        // The count is checked per case, so the notice of this one must not carry over into the
        // next.
        mCarryMission->pulled.clear();
    }
}

TEST_F(PullTest, TakingHoldTurnsCallsAndLetsTheLinkGo)
{
    techwork::WorkPerson* person = Rescuer(Vector(0.0f, 0.0f, 0.0f));
    // Placed 40 higher than the person, so that the level facing checked below shows the height is
    // left out of the turn.
    carrying::Thing* crate = AddThing(Vector(0.0f, 90.0f, 40.0f));
    carrying::Thing* wreck = AddThing(Vector(3000.0f, 0.0f, 0.0f));
    wreck->SetName(BLWString(u"wreck"));
    // Set by hand so that its clearing can be seen once the link is let go.
    wreck->SetFlags(EActionPull::kHeldFlag);
    // The link names its object; the action has to find the wreck by this name to release it, even
    // 3000 away.
    crate->mLinkName = BLWString(u"wreck");
    crate->mHasLink = true;
    auto* action = person->PushAction<EActionPull>(0, static_cast<EGenericObject*>(crate));
    ASSERT_NE(action, nullptr);
    // Keeps the animation of taking hold running, which holds the action in kFinishHold.
    person->finished = false;
    const int32_t voices = VoiceCount();
    EXPECT_EQ(action->Update(), kActionRunning);
    // faces the crate, level
    EXPECT_TRUE(Near(person->GetRotation().Column(0), Vector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(person->played, (std::vector<std::string>{"getheavyobj"}));
    EXPECT_EQ(person->GetPrototype()->GetAnimationMode(BLString("dragheavyobj")), 1);
    EXPECT_EQ(person->mPulledObjectId, crate->GetId());
    EXPECT_EQ(crate->GetCarrierId(), person->GetId());
    EXPECT_EQ(mCarryMission->pulled, (std::vector<int32_t>{crate->GetId()}));
    // The mission is told of the released wreck by a notice of its own, apart from the one for the
    // pulled crate.
    EXPECT_EQ(mCarryMission->attached, (std::vector<int32_t>{wreck->GetId()}));
    EXPECT_EQ(wreck->GetFlags() & EActionPull::kHeldFlag, 0u);
    EXPECT_FALSE(crate->mHasLink);
    EXPECT_EQ(VoiceCount(), voices + 1);
    EXPECT_EQ(LastVoice().mGroup, BLString("push"));
    EXPECT_EQ(action->GetState(), EActionPull::kFinishHold);
    // The hold is complete after the first update; the later ones only wait for the animation to
    // end.
    EXPECT_EQ(action->Update(), kActionRunning);
    person->finished = true;
    EXPECT_EQ(action->Update(), kActionDone);
}

TEST_F(PullTest, ALinkWithoutItsObjectStaysAndAMissingTargetIsWaitedFor)
{
    techwork::WorkPerson* person = Rescuer(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* crate = AddThing(Vector(60.0f, 0.0f, 0.0f));
    // No actor bears this name, so the link cannot be resolved. The crate is taken hold of all the
    // same, and the link and the attached list stay as they were.
    crate->mLinkName = BLWString(u"nobody");
    crate->mHasLink = true;
    EActionPull action;
    ASSERT_TRUE(action.Init(person, crate));
    EXPECT_EQ(action.Update(), kActionRunning);
    EXPECT_TRUE(crate->mHasLink);
    EXPECT_TRUE(mCarryMission->attached.empty());

    carrying::Thing* gone = AddThing(Vector(60.0f, 60.0f, 0.0f));
    EActionPull waiting;
    ASSERT_TRUE(waiting.Init(person, gone));
    // Removed only after Init has accepted it, so the update is what meets the missing target.
    mScene->RemoveActor(gone);
    // A vanished target neither fails nor ends the action: it stays in kTakeHold and keeps
    // returning running.
    for (int32_t n = 0; n < 10; ++n)
        EXPECT_EQ(waiting.Update(), kActionRunning);
    EXPECT_EQ(waiting.GetState(), EActionPull::kTakeHold);
    EXPECT_EQ(EActionPull().Init(person, nullptr), false);
}

TEST_F(PullTest, OnlyAFirefighterWithoutShearsTakesAContaminatedAnimalAway)
{
    // Only the first row meets all the conditions; each other row breaks exactly one: no shears,
    // contaminated, or an animal.
    const struct
    {
        const char* what;
        bool shears;
        bool contaminated;
        int32_t role;
        bool takenAway;
    } cases[] = {
        {"firefighter, contaminated animal", false, true, kPersonRoleAnimal, true},
        {"firefighter with shears", true, true, kPersonRoleAnimal, false},
        {"clean animal", false, false, kPersonRoleAnimal, false},
        {"contaminated civilian", false, true, kPersonRoleCivilian, false},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        techwork::WorkPerson* firefighter = Worker(Vector(0.0f, 0.0f, 0.0f));
        firefighter->AssignCommand(BLString("Extinguish"), 1);
        if (c.shears)
            firefighter->AssignCommand(BLString("GetShears"), 1);
        techwork::WorkPerson* animal = Worker(Vector(60.0f, 0.0f, 0.0f));
        animal->SetRole(c.role);
        animal->mContaminated[kContaminationChemical] = c.contaminated ? 1 : 0;
        // The animal leaves the scene during the test, so it is looked up by identifier from here
        // on and not through the pointer.
        const int32_t animalId = animal->GetId();
        EActionPull action;
        ASSERT_TRUE(action.Init(firefighter, animal));
        firefighter->finished = false;
        const int32_t first = action.Update();
        EXPECT_EQ(first, c.takenAway ? kActionRunning : kActionDone) << c.what;
        // Taking the animal away is not a hold, so no pulled object is recorded even in the row
        // that succeeds.
        EXPECT_EQ(firefighter->mPulledObjectId, -1) << c.what;
        if (!c.takenAway)
        {
            EXPECT_TRUE(firefighter->played.empty()) << c.what;
            EXPECT_NE(mScene->GetPerson(animalId), nullptr);
            continue;
        }
        EXPECT_EQ(firefighter->played, (std::vector<std::string>{"putobj2"}));
        // The first animation is still running, and the animal must stay in the scene until it
        // ends.
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_NE(mScene->GetPerson(animalId), nullptr);
        firefighter->finished = true;
        // This update removes the animal and starts the second animation, in that same tick. The
        // finished flag stays true, so the next update ends the action and returns the firefighter
        // to idle.
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(mScene->GetPerson(animalId), nullptr);
        EXPECT_EQ(action.GetState(), EActionPull::kPutAnimalAway);
        EXPECT_EQ(firefighter->played.back(), "putobj2_b");
        EXPECT_EQ(action.Update(), kActionDone);
        EXPECT_EQ(firefighter->played.back(), "<idle>");
    }
}

TEST_F(PullTest, TheRecordKeepsTargetAndState)
{
    techwork::WorkPerson* person = Rescuer(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* crate = AddThing(Vector(60.0f, 0.0f, 0.0f));
    EActionPull action;
    ASSERT_TRUE(action.Init(person, crate));
    // One update moves the state from kTakeHold to kFinishHold, so the record is checked with a
    // state other than the starting one.
    action.Update();
    auto read = RoundTrip(action);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTarget(), crate->GetId());
    EXPECT_EQ(read->GetState(), EActionPull::kFinishHold);
    ExpectCutsRefused(action);
    EActionInfo info;
    action.GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), crate->GetId());
}

} // namespace
