// The jump-pad rescue: the pad's blow-up (the hidden cushion, the house's
// marks, an obstacle delaying the inflation, the occupants sent out, a
// second pad failing, the abort, a missing cushion, the record by archive
// version), the occupant leaving over the cushion (fitness, taking and
// freeing the cushion, the window jumper, the walk to the exit and its
// retry, the rope counter) and the jump onto the cushion (counters, the
// landing, the pause, step-off retries, walking away or being hurt).

#include "TechnicalWorkFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionJump.h"
#include "game/actions/EActionJumpOnPad.h"
#include "game/actions/EActionJumppadBlowup.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EActionLeaveHouseByJumppad.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "game/persons/PersonRole.h"
#include "game/router/ECollisionObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

// The blow-up builds its cushion from this prototype. A test that wants a cushion has to make the
// path known first; without that the action gets the cushion id -1.
constexpr const char* kCushionPath = "mod:Prototypes/Objects/Equipment/jumppad02.k7p";

// A pad or cushion that records what it plays; its animation finishes when
// the test says so.
class PadObject : public EObject
{
public:
    // The name is noted before the base class plays it, here without the flags, so the tests
    // compare bare names in the order of the calls.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EObject::PlayAnimation(name, looped, immediate, wait);
    }
    bool IsAnimationFinished() const override { return finished; }
    std::vector<std::string> played;
    bool finished = false;
};

// A person whose current animation the test names.
class Occupant : public techwork::WorkPerson
{
public:
    // Empty unless a test sets it. The name "hanging1" is what turns an occupant into the window
    // jumper.
    BLString GetCurrentAnimationName() const override { return BLString(animation.c_str()); }
    std::string animation;
};

// Answers whether a landing hurts, and records who asked.
class JumpMission : public boarding::BoardingMission
{
public:
    // The pairs hold the person's id first and the pad's second. The answer decides whether the
    // jumper ends up injured or walks away.
    bool OnJumpOn(EPerson* person, EGenericObject* pad) override
    {
        asked.emplace_back(person->GetId(), pad->GetId());
        return injure;
    }
    std::vector<std::pair<int32_t, int32_t>> asked;
    bool injure = false;
};

class JumppadRescueTest : public TechnicalWorkTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the game is used right after it.
        TechnicalWorkTest::SetUp();
        mJumpMission = new JumpMission();
        mGame->SetMission(mJumpMission);
        // Takes the place of the real collision search. Each question is recorded with the asking
        // object's id, or -1 for none, and uses up one obstacle while there are some. With
        // mObstacles at 2 the first two questions report a hit and the third finds the place free.
        ERouteFinder::GetInstance()->SetCollisionCollector(
            [this](EActor* object, const Vector&, const kit::Matrix3&, int32_t, float,
                   std::vector<ECollisionObject*>& hits)
            {
                hits.clear();
                mCollisionAsks.push_back(object != nullptr ? object->GetId() : -1);
                if (mObstacles > 0)
                {
                    --mObstacles;
                    hits.push_back(&mObstacle);
                }
                return !hits.empty();
            });
    }
    void TearDown() override
    {
        // The route finder is a single shared object and the collector holds a pointer to this
        // fixture. Left in place, it would be called for a fixture that no longer exists.
        ERouteFinder::GetInstance()->SetCollisionCollector(nullptr);
        TechnicalWorkTest::TearDown();
    }

    // The pad in front of the house at the origin, its box 60 wide and 10 high.
    PadObject* Pad(const Vector& at = Vector(300.0f, 0.0f, 5.0f))
    {
        // The recorder is cleared last, so plays caused by joining the scene do not count.
        auto* pad = Add(new PadObject(), at);
        Box(*pad, at, 60.0f, 10.0f);
        pad->played.clear();
        return pad;
    }
    // A healthy civilian in the house.
    Occupant* Civilian(EOpenHouse* house, const Vector& at = Inside())
    {
        // The house may be null, which gives a civilian outside any house, as the jump tests need.
        // Role, box and house are set before the recorder is cleared, so that what they cause to
        // be played is dropped.
        auto* person = Add(new Occupant(), at);
        person->SetRole(kPersonRoleCivilian);
        Box(*person, at, 10.0f, 180.0f);
        if (house != nullptr)
            person->SetHouse(house);
        person->played.clear();
        return person;
    }
    EGenericObject* Cushion(const EActionJumppadBlowup& blowup) const
    {
        // Looked up by id on each call, so the answer follows the scene and not a kept pointer.
        return mScene->GetGenericObject(blowup.GetCushionId());
    }
    // The class names of the object's list, head first.
    static std::vector<std::string> Listed(EGenericObject& object)
    {
        // The tests compare this whole list and not just its head, so an unexpected extra action
        // fails them too.
        std::vector<std::string> names;
        EActionList& list = object.GetActionList();
        for (int32_t k = 0; k < list.GetCount(); ++k)
            names.emplace_back(list.GetAt(k)->GetClassName());
        return names;
    }

    JumpMission* mJumpMission = nullptr;
    // The collector hands out a pointer to this box, so it has to live as long as the fixture.
    ECollisionBox mObstacle;
    int32_t mObstacles = 0;
    std::vector<int32_t> mCollisionAsks;
};

// ---- The blow-up

TEST_F(JumppadRescueTest, ThePadInflatesOnceItsPlaceIsFreeAndTheHouseSendsItsOccupantsOut)
{
    KnowObjectPrototype(kCushionPath);
    EOpenHouse* house = AddHouse();
    Occupant* first = Civilian(house);
    Occupant* second = Civilian(house, Vector(20.0f, 30.0f, 0.0f));
    PadObject* pad = Pad();
    auto* blowup = pad->PushAction<EActionJumppadBlowup>(4, static_cast<EGenericObject*>(house));
    ASSERT_NE(blowup, nullptr);

    // the hidden cushion at the pad's place, the house marked
    EGenericObject* cushion = Cushion(*blowup);
    ASSERT_NE(cushion, nullptr);
    EXPECT_TRUE(cushion->IsHidden());
    EXPECT_EQ(cushion->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_FLOAT_EQ(cushion->GetHeightOffset(), 5.0f);
    EXPECT_FLOAT_EQ(cushion->GetPosition().x, 300.0f);
    // The house is at 1 while a cushion is being prepared and at 2 once it is ready. The id beside
    // it names the cushion, not the pad.
    EXPECT_EQ(house->mJumpPadState, 1);
    EXPECT_EQ(house->mJumpPadId, cushion->GetId());

    // an obstacle on the cushion's place keeps the pad flat
    mObstacles = 2;
    const int32_t sounds = SoundCount();
    for (int32_t n = 0; n < 2; ++n)
    {
        EXPECT_EQ(blowup->Update(), kActionRunning);
        EXPECT_EQ(blowup->GetState(), EActionJumppadBlowup::kWaiting);
    }
    EXPECT_EQ(std::count(pad->played.begin(), pad->played.end(), "blowup"), 0);
    EXPECT_EQ(SoundCount(), sounds);
    // Each waiting update asks exactly once, and it asks for the cushion, since the cushion's
    // place has to be free and not the pad's own.
    ASSERT_EQ(mCollisionAsks.size(), 2u);
    EXPECT_EQ(mCollisionAsks[0], cushion->GetId());

    // free: the inflation starts
    EXPECT_EQ(blowup->Update(), kActionRunning);
    EXPECT_EQ(blowup->GetState(), EActionJumppadBlowup::kInflating);
    EXPECT_EQ(std::count(pad->played.begin(), pad->played.end(), "blowup"), 1);
    EXPECT_EQ(pad->played.back(), "blowup");
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_EQ(house->mJumpPadState, 1);

    // the animation runs
    EXPECT_EQ(blowup->Update(), kActionRunning);
    // While the animation runs nobody is sent out. The order to leave must not come before there
    // is a cushion to land on.
    EXPECT_FALSE(first->HasActions());
    pad->finished = true;
    // The result asks for the pad itself to be removed, as the cushion takes its place. Update was
    // called directly and no list acts on the result, so the pad can still be used below.
    EXPECT_EQ(blowup->Update(), kActionDoneRemoveOwner);
    EXPECT_FALSE(cushion->IsHidden());
    EXPECT_EQ(house->mJumpPadState, 2);
    EXPECT_EQ(house->mJumpPadId, cushion->GetId());
    for (Occupant* person : {first, second})
    {
        // Both occupants must get the leaving action, and each action must name the finished
        // cushion and this house.
        auto* leave = dynamic_cast<EActionLeaveHouseByJumppad*>(person->GetCurrentAction());
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->GetCushionId(), cushion->GetId());
        EXPECT_EQ(leave->GetHouseId(), house->GetId());
    }

    EActionInfo info;
    blowup->GetInfo(&info);
    EXPECT_EQ(info.mOwner, pad);
    EXPECT_EQ(info.GetObjectId(0), house->GetId());
}

TEST_F(JumppadRescueTest, ASecondPadFailsAndTheHouseKeepsItsReadyCushion)
{
    KnowObjectPrototype(kCushionPath);
    EOpenHouse* house = AddHouse();
    // The house is marked by hand as having a ready cushion, with a plain object in that role.
    house->mJumpPadState = 2;
    auto* first = Add(new EObject(), Vector(280.0f, 0.0f, 0.0f));
    house->mJumpPadId = first->GetId();
    PadObject* pad = Pad();
    auto* blowup = pad->PushAction<EActionJumppadBlowup>(4, static_cast<EGenericObject*>(house));
    // The push succeeds although the house is already served. The failure comes with the first
    // update, and until then the second pad must not touch the marks.
    ASSERT_NE(blowup, nullptr);
    EXPECT_EQ(house->mJumpPadState, 2);
    EXPECT_EQ(house->mJumpPadId, first->GetId());
    // the list aborts the failed pad; the house keeps its marks
    EXPECT_EQ(pad->GetActionList().Update(), kActionFailed);
    EXPECT_FALSE(pad->HasActions());
    EXPECT_EQ(house->mJumpPadState, 2);
    EXPECT_EQ(house->mJumpPadId, first->GetId());
    EXPECT_EQ(std::count(pad->played.begin(), pad->played.end(), "blowup"), 0);
}

TEST_F(JumppadRescueTest, AnAbortResetsTheHouseOnlyWhileItNamesTheCushion)
{
    KnowObjectPrototype(kCushionPath);
    // Only an aborted action that still finds its own cushion in the house resets it. In the third
    // case the house names an id 100 higher, so its state stays at 1 in spite of the abort.
    const struct
    {
        bool aborted;
        bool renamed;
        int32_t state;
    } cases[] = {{true, false, 0}, {false, false, 1}, {true, true, 1}};
    for (const auto& c : cases)
    {
        EOpenHouse* house = AddHouse();
        PadObject* pad = Pad();
        // Kept outside the pad's list so that Stop can be called with either value of the abort
        // flag.
        EActionJumppadBlowup blowup;
        ASSERT_TRUE(blowup.Init(pad, house));
        ASSERT_EQ(house->mJumpPadState, 1);
        if (c.renamed)
            house->mJumpPadId = blowup.GetCushionId() + 100;
        blowup.Stop(c.aborted);
        EXPECT_EQ(house->mJumpPadState, c.state) << c.aborted << c.renamed;
        // State and id have to change together: the id is 0 exactly when the state went back to 0.
        EXPECT_EQ(house->mJumpPadId == 0, c.state == 0);
    }
}

TEST_F(JumppadRescueTest, TheBlowupRefusesNoHouseAndFailsWithoutACushion)
{
    PadObject* pad = Pad();
    auto* object = Add(new EObject(), Vector(0.0f, 0.0f, 0.0f));
    // An object that is no house is refused at the push, and so is null. Neither may leave an
    // action on the pad.
    EXPECT_EQ(pad->PushAction<EActionJumppadBlowup>(4, object), nullptr);
    EXPECT_EQ(pad->PushAction<EActionJumppadBlowup>(4, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_FALSE(pad->HasActions());

    // the cushion's prototype is missing: set up, but no cushion and no marks
    EOpenHouse* house = AddHouse();
    auto* blowup = pad->PushAction<EActionJumppadBlowup>(4, static_cast<EGenericObject*>(house));
    ASSERT_NE(blowup, nullptr);
    EXPECT_EQ(blowup->GetCushionId(), -1);
    EXPECT_EQ(house->mJumpPadState, 0);
    // Without a cushion the update fails before any collision question is asked, so the pad does
    // not wait for a place that nothing will fill.
    EXPECT_EQ(blowup->Update(), kActionFailed);
    EXPECT_TRUE(mCollisionAsks.empty());
}

TEST_F(JumppadRescueTest, TheRecordCarriesTheAnimationTimeFromVersion278On)
{
    KnowObjectPrototype(kCushionPath);
    EOpenHouse* house = AddHouse();
    PadObject* pad = Pad();
    EActionJumppadBlowup blowup;
    ASSERT_TRUE(blowup.Init(pad, house));
    // No obstacle is set, so a single update already reaches the inflating state that the record
    // is to keep.
    ASSERT_EQ(blowup.Update(), kActionRunning);
    // The same action is written in both versions, so any difference in what is read back comes
    // from the version alone.
    for (const int32_t version : {278, 277})
    {
        EMemoryArchive written;
        written.SetVersion(version);
        ASSERT_TRUE(blowup.SerializeTo(&written));
        EActionJumppadBlowup read;
        auto in = archivecuts::Readable(written, version);
        ASSERT_TRUE(read.SerializeFrom(in.get()));
        EXPECT_EQ(read.GetOwner(), pad);
        EXPECT_EQ(read.GetCushionId(), blowup.GetCushionId());
        EXPECT_EQ(read.GetState(), EActionJumppadBlowup::kInflating);
        EXPECT_EQ(read.GetHouseId(), house->GetId());
        // A record of version 277 has no animation time, and the action read from it keeps -1 in
        // its place.
        const float expected = version >= 278 ? pad->GetAnimationTime() : -1.0f;
        EXPECT_FLOAT_EQ(read.GetRestoreAnimTime(), expected);
        // from version 278 on the record ends with the animation time
        const int32_t end = version >= 278 ? static_cast<int32_t>(written.GetSize()) : 0;
        // The position counts bits, so each step of 8 cuts at the next byte. For version 277 the
        // end is 0 and no cut is tried.
        for (int32_t bits = 0; bits < end; bits += 8)
        {
            EActionJumppadBlowup cut;
            auto part = archivecuts::Cut(written, bits, version);
            EXPECT_FALSE(cut.SerializeFrom(part.get())) << bits;
        }
    }
}

// ---- Leaving the house over the cushion

TEST_F(JumppadRescueTest, OnlyAFitCivilianLeavesByJumpPad)
{
    EOpenHouse* house = AddHouse();
    auto* cushion = Add(new PadObject(), Vector(300.0f, 0.0f, 0.0f));
    // The first case is fit, and each of the others differs from it in a single value, so a
    // refusal can be put down to that value.
    const struct
    {
        int32_t role;
        int32_t lifeState;
        bool led;
        bool carried;
        bool fit;
    } cases[] = {
        {kPersonRoleCivilian, 0, false, false, true},  {kPersonRoleSquad, 0, false, false, false},
        {kPersonRoleGangster, 0, false, false, false}, {kPersonRoleCivilian, 1, false, false, false},
        {kPersonRoleCivilian, 0, true, false, false},  {kPersonRoleCivilian, 0, false, true, false},
    };
    for (const auto& c : cases)
    {
        Occupant* person = Civilian(house);
        person->SetRole(c.role);
        person->mLifeState = c.lifeState;
        // The led column sets mCarried and the carried column sets mCarrierId. Either of them
        // alone must make the person unfit.
        person->mCarried = c.led ? 1 : 0;
        if (c.carried)
            person->mCarrierId = cushion->GetId();
        EXPECT_EQ(EActionLeaveHouseByJumppad::IsFit(person), c.fit) << c.role << c.lifeState;
        auto* leave = person->PushAction<EActionLeaveHouseByJumppad>(4, static_cast<EGenericObject*>(house),
                                                                     static_cast<EGenericObject*>(cushion));
        EXPECT_EQ(leave != nullptr, c.fit);
        // The counter goes up as part of a successful set-up. A refused push must leave it at 0,
        // because no action would exist to lower it again.
        EXPECT_EQ(person->mAirborneCount, c.fit ? 1 : 0);
        if (leave != nullptr)
        {
            EXPECT_FALSE(leave->IsInterruptible());
        }
    }
    Occupant* person = Civilian(house);
    // The person is fit this time, so the refusals come from the null cushion and, below, from an
    // object that is no house.
    EXPECT_EQ(person->PushAction<EActionLeaveHouseByJumppad>(4, static_cast<EGenericObject*>(house),
                                                             static_cast<EGenericObject*>(nullptr)),
              nullptr);
    EXPECT_EQ(person->PushAction<EActionLeaveHouseByJumppad>(4, static_cast<EGenericObject*>(cushion),
                                                             static_cast<EGenericObject*>(cushion)),
              nullptr);
    EXPECT_EQ(person->mAirborneCount, 0);
}

TEST_F(JumppadRescueTest, TheOccupantTakesTheFreeCushionWalksOutJumpsAndFreesIt)
{
    EOpenHouse* house = AddHouse();
    auto* cushion = Add(new PadObject(), Vector(300.0f, 0.0f, 0.0f));
    Box(*cushion, cushion->GetPosition(), 60.0f, 40.0f);
    // a person already at the entrance's inside point, one farther in
    Occupant* person = Civilian(house, Vector(300.0f, 300.0f, 0.0f));
    // Held outside the person's list and updated by hand. The test can then empty that list to act
    // out the end of a walk or jump without removing this action.
    EActionLeaveHouseByJumppad leave;
    ASSERT_TRUE(leave.Init(person, house, cushion));

    // the cushion is busy: the person waits
    cushion->PushAction<EActionNOP>(0);
    EXPECT_EQ(leave.Update(), kActionRunning);
    EXPECT_EQ(leave.GetState(), EActionLeaveHouseByJumppad::kWaitForCushion);
    cushion->GetActionList().Clear();

    // free: taken with a NOP, and the walk to the exit goes first
    EXPECT_EQ(leave.Update(), kActionRunning);
    EXPECT_EQ(leave.GetState(), EActionLeaveHouseByJumppad::kWalkToExit);
    // The NOP is the mark of possession: as long as it is in the cushion's list, other occupants
    // find the cushion busy and wait.
    EXPECT_EQ(Listed(*cushion), std::vector<std::string>{"EActionNOP"});
    EXPECT_TRUE(person->HasActions());

    // still far from the exit: the cushion is freed and the person waits
    person->GetActionList().Clear();
    EXPECT_EQ(leave.Update(), kActionRunning);
    EXPECT_EQ(leave.GetState(), EActionLeaveHouseByJumppad::kWaitForCushion);
    EXPECT_FALSE(cushion->HasActions());
    // The wait delays the next attempt. The cushion is already free by then, so someone nearer to
    // the exit can take it meanwhile.
    ASSERT_EQ(Listed(*person), std::vector<std::string>{"EActionWait"});
    person->GetActionList().Clear();

    // at the exit now: leaves the house, then jumps onto the cushion
    EXPECT_EQ(leave.Update(), kActionRunning);
    person->GetActionList().Clear();
    person->SetPosition(Inside());
    EXPECT_EQ(leave.Update(), kActionRunning);
    EXPECT_EQ(leave.GetState(), EActionLeaveHouseByJumppad::kJump);
    EXPECT_EQ(Listed(*person), std::vector<std::string>{"EActionLeaveHouse"});
    person->GetActionList().Clear();
    EXPECT_EQ(leave.Update(), kActionRunning);
    ASSERT_EQ(Listed(*person), std::vector<std::string>{"EActionJumpOnPad"});
    // The cushion must stay taken through leaving the house and through the jump, or a second
    // person could land on the first.
    EXPECT_EQ(Listed(*cushion), std::vector<std::string>{"EActionNOP"});
    EXPECT_EQ(leave.Update(), kActionRunning);
    EXPECT_EQ(leave.GetState(), EActionLeaveHouseByJumppad::kJumped);
    // after the jump the cushion is free for the next one
    EXPECT_EQ(leave.Update(), kActionDone);
    EXPECT_FALSE(cushion->HasActions());
    // Being done does not lower the counter, only Stop does. No list owns this action, so the test
    // has to call it.
    EXPECT_EQ(person->mAirborneCount, 1);
    leave.Stop(false);
    EXPECT_EQ(person->mAirborneCount, 0);
}

TEST_F(JumppadRescueTest, TheWindowJumperLeavesWithoutWalkingToTheExit)
{
    EOpenHouse* house = AddHouse();
    auto* cushion = Add(new PadObject(), Vector(300.0f, 0.0f, 0.0f));
    // The place is far from the exit and the person would normally have to walk. The animation
    // name set below is what spares it that.
    Occupant* person = Civilian(house, Vector(0.0f, 200.0f, 300.0f));
    person->animation = "hanging1";
    EActionLeaveHouseByJumppad leave;
    ASSERT_TRUE(leave.Init(person, house, cushion));
    EXPECT_EQ(leave.Update(), kActionRunning);
    // A single update takes the cushion and orders the leaving, without passing through the walk.
    EXPECT_EQ(leave.GetState(), EActionLeaveHouseByJumppad::kJump);
    EXPECT_EQ(Listed(*person), std::vector<std::string>{"EActionLeaveHouse"});
    EXPECT_EQ(Listed(*cushion), std::vector<std::string>{"EActionNOP"});
}

TEST_F(JumppadRescueTest, AnOccupantThatIsNoLongerFitFailsAndFreesATakenCushion)
{
    const struct
    {
        bool taken;
        bool aborted;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& c : cases)
    {
        EOpenHouse* house = AddHouse();
        auto* cushion = Add(new PadObject(), Vector(300.0f, 0.0f, 0.0f));
        Occupant* person = Civilian(house, Vector(300.0f, 300.0f, 0.0f));
        EActionLeaveHouseByJumppad leave;
        ASSERT_TRUE(leave.Init(person, house, cushion));
        // One update is enough to take the free cushion. Without it the action is still waiting
        // and holds nothing.
        if (c.taken)
        {
            ASSERT_EQ(leave.Update(), kActionRunning);
            ASSERT_TRUE(cushion->HasActions());
        }
        if (c.aborted)
        {
            // An abort has to undo both things the action did, the hold on the cushion and the
            // raised counter. The checks for an unfit person do not apply to this case.
            leave.Stop(true);
            EXPECT_FALSE(cushion->HasActions());
            EXPECT_EQ(person->mAirborneCount, 0);
            continue;
        }
        // The person becomes unfit after the set-up, so the fitness must be tested again on each
        // update and not only at the push.
        person->mLifeState = 1;
        EXPECT_EQ(leave.Update(), kActionFailed);
        EXPECT_FALSE(cushion->HasActions());
        // a cushion this person never took stays with its owner
        if (!c.taken)
        {
            // This NOP stands for another person's hold. The failing action never took the
            // cushion, so it must not clear the list.
            cushion->PushAction<EActionNOP>(0);
            EXPECT_EQ(leave.Update(), kActionFailed);
            EXPECT_TRUE(cushion->HasActions());
        }
    }
    // the cushion gone
    EOpenHouse* house = AddHouse();
    auto* cushion = Add(new PadObject(), Vector(300.0f, 0.0f, 0.0f));
    Occupant* person = Civilian(house);
    EActionLeaveHouseByJumppad leave;
    ASSERT_TRUE(leave.Init(person, house, cushion));
    // The action knows the cushion by its id. Once the actor is deleted the update has to notice
    // this and fail.
    mScene->DeleteActor(cushion);
    EXPECT_EQ(leave.Update(), kActionFailed);
}

TEST_F(JumppadRescueTest, TheLeavingRecordKeepsHouseCushionAndState)
{
    EOpenHouse* house = AddHouse();
    auto* cushion = Add(new PadObject(), Vector(300.0f, 0.0f, 0.0f));
    Occupant* person = Civilian(house, Vector(300.0f, 300.0f, 0.0f));
    EActionLeaveHouseByJumppad leave;
    ASSERT_TRUE(leave.Init(person, house, cushion));
    // The update moves the state on to the walk, so the record is not written in the state the
    // action starts in.
    ASSERT_EQ(leave.Update(), kActionRunning);
    std::unique_ptr<EActionLeaveHouseByJumppad> read = RoundTrip(leave);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), person);
    EXPECT_EQ(read->GetHouseId(), house->GetId());
    EXPECT_EQ(read->GetCushionId(), cushion->GetId());
    EXPECT_EQ(read->GetState(), EActionLeaveHouseByJumppad::kWalkToExit);
    EXPECT_FALSE(read->IsInterruptible());
    ExpectCutsRefused(leave);
}

// ---- The jump onto the cushion

class JumpOnPadTest : public JumppadRescueTest
{
protected:
    // A jumper 300 from a cushion of 2-D radius 60 whose top is at 40.
    void Prepare()
    {
        mCushion = Add(new PadObject(), Vector(300.0f, 0.0f, 0.0f));
        // 42.4264 times the square root of 2 is 60, the distance from the centre to a corner. That
        // is the radius from which the step-off distance and the test for still being on the
        // cushion follow.
        Box(*mCushion, mCushion->GetPosition(), 42.4264f, 40.0f);
        mCushion->played.clear();
        // No house is given, and the person starts 300 above the ground and 300 to the side of the
        // cushion, so the jump goes along the x axis.
        mPerson = Civilian(nullptr, Vector(0.0f, 0.0f, 300.0f));
    }
    PadObject* mCushion = nullptr;
    Occupant* mPerson = nullptr;
};

TEST_F(JumpOnPadTest, TheJumperLandsPausesStepsOffAndWalksAway)
{
    Prepare();
    // run beside the person's list, which the test empties
    EActionJumpOnPad action;
    ASSERT_TRUE(action.Init(mPerson, mCushion));
    EActionJumpOnPad* onPad = &action;
    EXPECT_FALSE(onPad->IsInterruptible());
    EXPECT_FLOAT_EQ(onPad->GetPadPoint().x, 300.0f);
    // The point to land on is the middle of the cushion at the height of its top, not the
    // cushion's own position at height 0.
    EXPECT_FLOAT_EQ(onPad->GetPadPoint().z, 40.0f);
    EXPECT_FLOAT_EQ(onPad->GetWaitTime(), 3.0f);

    // the jump runs first
    EXPECT_EQ(onPad->Update(), kActionRunning);
    // Both counters are already up although the test has not updated the jump yet, so they are
    // tied to the whole stay on the cushion.
    EXPECT_EQ(mPerson->mJumpCount, 1);
    EXPECT_EQ(mPerson->mAirborneCount, 1);
    auto* jump = dynamic_cast<EActionJump*>(mPerson->GetCurrentAction());
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->GetTarget().x, 300.0f);
    EXPECT_FLOAT_EQ(jump->GetTarget().z, 40.0f);
    // The jump is taken out without being flown, and the person is then placed by hand at 41, one
    // above the target, which is where a real landing leaves it.
    mPerson->GetActionList().Remove(jump);

    // the landing
    const int32_t sounds = SoundCount();
    mPerson->SetPosition(Vector(300.0f, 0.0f, 41.0f));
    EXPECT_EQ(onPad->Update(), kActionRunning);
    EXPECT_EQ(SoundCount(), sounds + 1);
    // Whole lists are compared, so this also fixes the order, "none" before the visible animation,
    // and rules out further plays.
    EXPECT_EQ(mCushion->played, (std::vector<std::string>{"none", "fall"}));
    EXPECT_EQ(mPerson->played, (std::vector<std::string>{"none", "standup3"}));

    // 3 seconds at a quarter second a tick: the pause ends on the 13th
    int32_t ticks = 0;
    while (onPad->GetState() == EActionJumpOnPad::kPausing && ticks < 40)
    {
        EXPECT_EQ(onPad->Update(), kActionRunning);
        ++ticks;
    }
    // Twelve ticks add up to exactly 3.0 seconds and the pause still holds, so it takes the
    // thirteenth to end it.
    EXPECT_EQ(ticks, 13);
    EXPECT_EQ(onPad->GetState(), EActionJumpOnPad::kStepOff);

    // the step-off: 1.5 radii away from where he jumped from
    mSearches.clear();
    EXPECT_EQ(onPad->Update(), kActionRunning);
    EXPECT_EQ(onPad->GetState(), EActionJumpOnPad::kWalkAwayState);
    EXPECT_EQ(onPad->GetTries(), 1);
    ASSERT_EQ(mSearches.size(), 1u);
    EXPECT_FLOAT_EQ(mSearches[0].radius, 100.0f);
    // The person came from x 0 to x 300, so away means further along x: 1.5 times the radius of 60
    // is 90, which gives 390.
    EXPECT_NEAR(mSearches[0].position.x, 300.0f + 90.0f, 0.1f);
    EXPECT_NEAR(mSearches[0].position.y, 0.0f, 0.1f);
    EXPECT_EQ(mPerson->GetPlacement(), EGenericObject::kPlacementCustom);
    EXPECT_EQ(Listed(*mPerson), std::vector<std::string>{"EActionMove"});
    mPerson->GetActionList().Clear();

    // still on the cushion: steps off again
    EXPECT_EQ(onPad->Update(), kActionRunning);
    EXPECT_EQ(onPad->GetState(), EActionJumpOnPad::kStepOff);
    // The counter must not go down between two tries, because the person is still on the cushion.
    EXPECT_EQ(mPerson->mJumpCount, 1);

    // off the cushion: counters down, walks 200 on
    mPerson->SetPosition(Vector(390.0f, 0.0f, 0.0f));
    onPad->Update();
    mPerson->GetActionList().Clear();
    EXPECT_EQ(onPad->Update(), kActionDone);
    EXPECT_EQ(mPerson->mJumpCount, 0);
    EXPECT_EQ(mPerson->mAirborneCount, 0);
    // Two step-offs were needed, but the mission is asked just once, when the person has left the
    // cushion.
    ASSERT_EQ(mJumpMission->asked.size(), 1u);
    EXPECT_EQ(mJumpMission->asked[0].first, mPerson->GetId());
    EXPECT_EQ(mJumpMission->asked[0].second, mCushion->GetId());
    auto* walk = dynamic_cast<EActionFindPath*>(mPerson->GetCurrentAction());
    ASSERT_NE(walk, nullptr);
    Vector goal;
    ASSERT_TRUE(walk->GetOrderTarget(goal));
    // The walk continues in the same direction from where the person stands: 390 + 200 = 590.
    EXPECT_NEAR(goal.x, 590.0f, 0.1f);
    EXPECT_EQ(mPerson->mLifeState, 0);
}

TEST_F(JumpOnPadTest, AFailedStepOffTurnsTenDegreesFurtherEachTry)
{
    Prepare();
    mFreePlace = [](EActor*, Vector&) { return false; };
    EActionJumpOnPad onPad;
    ASSERT_TRUE(onPad.Init(mPerson, mCushion));
    ASSERT_EQ(onPad.Update(), kActionRunning);
    mPerson->GetActionList().Clear();
    mPerson->SetPosition(Vector(300.0f, 0.0f, 41.0f));
    // Runs through the landing and the pause until the step-off is due. The limit of 40 keeps a
    // stuck action from looping for ever.
    for (int32_t n = 0; n < 40 && onPad.GetState() != EActionJumpOnPad::kStepOff; ++n)
        onPad.Update();
    ASSERT_EQ(onPad.GetState(), EActionJumpOnPad::kStepOff);
    mSearches.clear();
    // Each update makes one try and one search. With no place found the state stays at the
    // step-off, so the next update tries again.
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(onPad.Update(), kActionRunning);
    EXPECT_EQ(onPad.GetTries(), 4);
    EXPECT_EQ(onPad.GetState(), EActionJumpOnPad::kStepOff);
    ASSERT_EQ(mSearches.size(), 4u);
    for (int32_t n = 0; n < 4; ++n)
    {
        // The first try goes straight on at 0 degrees and the fourth is turned by 30. For that one
        // the place asked for is 300 + 77.9 = 377.9 in x and 45 in y, still 90 from the middle.
        const float angle = static_cast<float>(n) * 10.0f * 3.14159265f / 180.0f;
        EXPECT_NEAR(mSearches[static_cast<size_t>(n)].position.x, 300.0f + 90.0f * std::cos(angle), 0.1f)
            << n;
        EXPECT_NEAR(mSearches[static_cast<size_t>(n)].position.y, 90.0f * std::sin(angle), 0.1f) << n;
    }
    // No move may be ordered towards a place that was not found, and the person still counts as
    // jumping.
    EXPECT_FALSE(mPerson->HasActions());
    EXPECT_EQ(mPerson->mJumpCount, 1);
}

TEST_F(JumpOnPadTest, TheMissionMayHaveTheLandingHurt)
{
    Prepare();
    mJumpMission->injure = true;
    EActionJumpOnPad onPad;
    ASSERT_TRUE(onPad.Init(mPerson, mCushion));
    ASSERT_EQ(onPad.Update(), kActionRunning);
    mPerson->GetActionList().Clear();
    mPerson->SetPosition(Vector(300.0f, 0.0f, 41.0f));
    int32_t ticks = 0;
    // Goes through landing, pause and the first step-off. The mission's answer plays no part until
    // the person is off the cushion.
    while (onPad.GetState() != EActionJumpOnPad::kWalkAwayState && ticks < 40)
    {
        onPad.Update();
        ++ticks;
    }
    mPerson->GetActionList().Clear();
    // 100 from the middle is beyond the radius of 60, so the next update ends the action.
    mPerson->SetPosition(Vector(400.0f, 0.0f, 0.0f));
    EXPECT_EQ(onPad.Update(), kActionDone);
    EXPECT_EQ(mPerson->mLifeState, kPersonInjured);
    // An injured person must not get the walk away, but its counters still have to come down.
    EXPECT_FALSE(mPerson->HasAction("EActionFindPath"));
    EXPECT_EQ(mPerson->mJumpCount, 0);
}

TEST_F(JumpOnPadTest, TheJumpOnPadRecordAndRefusals)
{
    Prepare();
    auto* object = Add(new EObject(), Vector(0.0f, 0.0f, 0.0f));
    // Refused because the jumper is no person. The next line has a proper person but no cushion.
    EXPECT_EQ(object->PushAction<EActionJumpOnPad>(0, static_cast<EGenericObject*>(mCushion)), nullptr);
    EXPECT_EQ(mPerson->PushAction<EActionJumpOnPad>(0, static_cast<EGenericObject*>(nullptr)), nullptr);

    EActionJumpOnPad onPad;
    ASSERT_TRUE(onPad.Init(mPerson, mCushion));
    // Three updates take the action past its start. The values read back are compared with what
    // the running action has reached, so the test does not depend on the exact state.
    ASSERT_EQ(onPad.Update(), kActionRunning);
    ASSERT_EQ(onPad.Update(), kActionRunning);
    ASSERT_EQ(onPad.Update(), kActionRunning);
    std::unique_ptr<EActionJumpOnPad> read = RoundTrip(onPad);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetState(), onPad.GetState());
    EXPECT_EQ(read->GetCushionId(), mCushion->GetId());
    EXPECT_FLOAT_EQ(read->GetWaitTimer(), onPad.GetWaitTimer());
    EXPECT_FLOAT_EQ(read->GetWaitTime(), 3.0f);
    // The start is the place where the person stood at the set-up. It has to survive loading,
    // because the direction of the step-off is derived from it.
    EXPECT_FLOAT_EQ(read->GetStart().z, 300.0f);
    EXPECT_FLOAT_EQ(read->GetPadPoint().x, 300.0f);
    EXPECT_EQ(read->GetTries(), onPad.GetTries());
    ExpectCutsRefused(onPad);

    // the cushion gone: done
    mScene->DeleteActor(mCushion);
    // A cushion that is gone ends this action as done, whereas the action for leaving the house
    // fails in the same situation.
    EXPECT_EQ(onPad.Update(), kActionDone);
}

} // namespace
