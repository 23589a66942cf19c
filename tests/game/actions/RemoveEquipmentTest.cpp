// Putting equipment down: the animations by kind, the loose object left at
// the hand's last pose that deletes itself after 6 seconds, the kinds that
// leave nothing, and the record.

#include "CarryingFixture.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionRemoveEquipment.h"
#include "game/actions/EScriptActions.h"

#include <string>
#include <vector>

namespace
{

using kit::Vector;

// Each test gives a person a piece of equipment, then updates an EActionRemoveEquipment by hand,
// so one call is one step of the action. The put-down animation comes first, then the hands are
// emptied and a loose object appears if the kind has one with a known prototype, and a second
// animation ends the action. The person's finished flag decides when an animation counts as
// played, so it must be set before the update that is to wait or move on. Other tests follow the
// loose object's own action list and a saved and reloaded action.
class RemoveEquipmentTest : public CarryingTest
{
protected:
    // A person carrying the kind, standing turned at a height.
    techwork::WorkPerson* Carrier(int32_t kind)
    {
        // The height of 30 is what the height offset of a dropped object is compared with later,
        // and the turn below makes a lost rotation show up in the object's first column.
        techwork::WorkPerson* person = Worker(Vector(100.0f, 50.0f, 30.0f));
        person->SetRotation(kit::EulerToMatrix(45.0f, 0.0f, 0.0f));
        person->mEquipment = kind;
        return person;
    }
    int32_t ObjectCount() const { return mScene->GetGenericObjects().GetCount(); }
};

// Per kind the updates run: start the put-down animation, wait while it is unfinished, two updates
// that empty the hands and start the second animation, wait again, done.
TEST_F(RemoveEquipmentTest, EachKindPlaysItsAnimationsAndLeavesItsObject)
{
    // Name, prototype file and animations are listed separately because none follows from another:
    // jumppad loads jumppad01.k7p, and kind 0x1000000 starts with putobj but ends with putobj2_b.
    const struct
    {
        int32_t kind;
        const char* putDown;
        const char* after;
        const char16_t* name;
        const char* prototype;
    } cases[] = {
        {1, "putobj", "putobj_b", u"fireextinguisher", "fireextinguisher.k7p"},
        {2, "putobj", "putobj_b", u"jawsoflife", "jawsoflife.k7p"},
        {4, "putobj", "putobj_b", u"chainsaw", "chainsaw.k7p"},
        {8, "putobj2", "putobj2_b", u"jumppad", "jumppad01.k7p"},
        {16, "putobj2", "putobj2_b", u"roadblock", "roadblock.k7p"},
        {32, "putobj", "putobj_b", u"flashgrenade", "flashgrenade.k7p"},
        {64, "putobj", "putobj_b", u"gun", "gun.k7p"},
        {128, "putobj2", "putobj2_b", u"rifle", "rifle.k7p"},
        {256, "putobj", "putobj_b", u"firehose01", "firehose01.k7p"},
        {512, "putobj2", "putobj2_b", u"fireaxe", "fireaxe.k7p"},
        {1024, "putobj", "putobj_b", u"vxcase", "vxcase.k7p"},
        {8192, "putobj", "putobj_b", u"thwbag", "thwbag.k7p"},
        {0x1000000, "putobj", "putobj2_b", u"barriertape", "barrier_tape2.k7p"},
    };
    for (const auto& c : cases)
    {
        // Removes the previous case's person and object, so that the search by name below can find
        // exactly one.
        mScene->Clear();
        KnowObjectPrototype(std::string("mod:Prototypes/Objects/Equipment/") + c.prototype);
        techwork::WorkPerson* person = Carrier(c.kind);
        auto* action = person->PushAction<EActionRemoveEquipment>(0);
        ASSERT_NE(action, nullptr);
        // Must be unset before the first update; otherwise the second one would already move past
        // the put-down animation and the check that the equipment is still held would fail.
        person->finished = false;
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetKind(), c.kind);
        ASSERT_EQ(person->played.size(), 1u) << c.kind;
        EXPECT_EQ(person->played[0], c.putDown);
        // the model stays in the hands until the animation has finished
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(person->GetEquipment(), c.kind);
        person->finished = true;
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(person->GetEquipment(), 0) << c.kind;
        ASSERT_EQ(person->played.size(), 2u);
        EXPECT_EQ(person->played[1], c.after);

        const std::vector<EGenericObject*> left = ObjectsNamed(c.name);
        ASSERT_EQ(left.size(), 1u) << c.kind;
        EGenericObject* object = left[0];
        // at the hand's pose: without a model entity the person's own
        kit::Vector hand;
        kit::Matrix3 turn;
        // The person hasn't moved since the drop, so the hand's pose read now is still the one the
        // object was given.
        person->GetRightHandTransform(&hand, &turn);
        EXPECT_TRUE(Near(object->GetPosition(), hand)) << c.kind;
        EXPECT_TRUE(Near(object->GetRotation().Column(0), turn.Column(0))) << c.kind;
        EXPECT_EQ(object->GetPlacement(), EGenericObject::kPlacementFree);
        EXPECT_FLOAT_EQ(object->GetHeightOffset(), hand.z);
        ASSERT_EQ(ActionNames(*object), (std::vector<std::string>{"EActionWait", "EActionDeleteOwner"}));
        // The cast relies on the name check above, which has just shown that the first action in
        // the list is the wait.
        EXPECT_FLOAT_EQ(static_cast<EActionWait*>(object->GetCurrentAction())->GetDuration(), 6.0f);

        // The second animation is waited for as well: the action ends only on the update after it
        // has finished.
        person->finished = false;
        EXPECT_EQ(action->Update(), kActionRunning);
        person->finished = true;
        EXPECT_EQ(action->Update(), kActionDone);
    }
}

// Emptying the hands does not depend on an object being left. Kind 512 still picks putobj2 from
// its kind although no prototype is known, and the number of objects stays the same.
TEST_F(RemoveEquipmentTest, KindsOutsideTheTableAndMissingPrototypesOnlyAnimate)
{
    const struct
    {
        const char* what;
        int32_t kind;
        bool knowPrototype;
        const char* putDown;
        const char* after;
    } cases[] = {
        {"megaphone", 0x4000, false, "putobj", "putobj_b"},
        {"empty hands", 0, false, "putobj", "putobj_b"},
        {"a listed kind without its prototype", 512, false, "putobj2", "putobj2_b"},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        techwork::WorkPerson* person = Carrier(c.kind);
        // Counted after the person is made, so that only what the action adds could change the
        // number.
        const int32_t before = ObjectCount();
        EActionRemoveEquipment action;
        ASSERT_TRUE(action.Init(person));
        int32_t result = kActionRunning;
        // The limit of ten updates turns an action that never ends into a failed check instead of
        // an endless loop.
        for (int32_t n = 0; n < 10 && result == kActionRunning; ++n)
            result = action.Update();
        EXPECT_EQ(result, kActionDone) << c.what;
        EXPECT_EQ(person->played, (std::vector<std::string>{c.putDown, c.after})) << c.what;
        EXPECT_EQ(ObjectCount(), before) << c.what;
        EXPECT_EQ(person->GetEquipment(), 0);
    }
}

TEST_F(RemoveEquipmentTest, TheLooseObjectIsGoneAfterSixSeconds)
{
    KnowObjectPrototype("mod:Prototypes/Objects/Equipment/chainsaw.k7p");
    techwork::WorkPerson* person = Carrier(4);
    EActionRemoveEquipment action;
    ASSERT_TRUE(action.Init(person));
    // Three updates are enough when animations count as finished at once: the first starts the
    // put-down animation and the next two get as far as the loose object.
    for (int32_t n = 0; n < 3; ++n)
        action.Update();
    const std::vector<EGenericObject*> left = ObjectsNamed(u"chainsaw");
    ASSERT_EQ(left.size(), 1u);
    EGenericObject* saw = left[0];
    // quarter-second ticks: the wait holds for 24 of them, then the delete
    // action takes the object out of the world
    int32_t ticks = 0;
    int32_t result = kActionRunning;
    // The clock and the object's action list are advanced separately, one tick and one update per
    // round. Six seconds at a quarter second each make 24 rounds; the upper bound of 26 leaves
    // room for the updates that start the wait and change to the delete action. The cap of 40 ends
    // the loop if the object never goes.
    while (ticks < 40 && result != kActionDoneRemoveOwner)
    {
        Ticks(1);
        result = saw->GetActionList().Update();
        ++ticks;
    }
    EXPECT_EQ(result, kActionDoneRemoveOwner);
    EXPECT_GE(ticks, 24);
    EXPECT_LE(ticks, 26);
}

TEST_F(RemoveEquipmentTest, TheJumpPadLiesFreeAtTheHand)
{
    KnowObjectPrototype("mod:Prototypes/Objects/Equipment/jumppad01.k7p");
    techwork::WorkPerson* person = Carrier(8);
    EActionRemoveEquipment action;
    ASSERT_TRUE(action.Init(person));
    for (int32_t n = 0; n < 3; ++n)
        action.Update();
    const std::vector<EGenericObject*> pads = ObjectsNamed(u"jumppad");
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_FLOAT_EQ(pads[0]->GetHeightOffset(), 30.0f);
}

// One update with an unfinished animation stops the action at step 1, so the record holds a step
// other than the starting one. The owner read back must be the same person, not a copy.
TEST_F(RemoveEquipmentTest, TheRecordKeepsStepAndKind)
{
    techwork::WorkPerson* person = Carrier(0x1000000);
    EActionRemoveEquipment action;
    ASSERT_TRUE(action.Init(person));
    person->finished = false;
    action.Update();
    auto read = RoundTrip(action);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStep(), 1);
    EXPECT_EQ(read->GetKind(), 0x1000000);
    EXPECT_EQ(read->GetOwner(), person);
    ExpectCutsRefused(action);

    EActionInfo info;
    action.GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    // The info holds the kind at index 0 and the step at index 1.
    EXPECT_EQ(info.GetInt(0), 0x1000000);
    EXPECT_EQ(info.GetInt(1), 1);
}

} // namespace
