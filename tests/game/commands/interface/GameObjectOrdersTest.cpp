// The game object handle's action orders: the class each order queues and
// what it answers, how target handles are looked up and filtered by type,
// the push's refusals (physics, modes 4 and 5, classes not built), the
// action record, and the orders with steps of their own (hose removal,
// unlinking, pontoon install, hose walk, marker destination).
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/PersonObject.h"

#include "HandleTestFixture.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/EMemoryArchive.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

// Gives each test a fresh squad person at the origin as the acting object. Tests that need a plain
// object or a vehicle to act make their own, and recording is switched off again before the base
// fixture cleans up.
class OrdersTest : public HandleTest
{
protected:
    void SetUp() override
    {
        HandleTest::SetUp();
        mOwner = AddPerson(kPersonRoleSquad, {}, kit::Vector(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // A test may have pointed the stream at an archive on its own stack. That archive is gone
        // once the test body returns, and TearDown runs after that, so the flag and the pointer
        // must be cleared before the base tear-down touches the person.
        mOwner->mRecordActions = false;
        mOwner->mRecordStream = nullptr;
        HandleTest::TearDown();
    }

    // The classes of the object's list from the head.
    static std::string Classes(EGenericObject& object)
    {
        std::string text;
        EActionList& list = object.GetActionList();
        // Names are joined by one space with none in front: two waiting actions give "EActionNOP
        // EActionNOP", an empty list gives an empty text. Comparing this text therefore checks
        // count, classes and order at once.
        for (int32_t i = 0; i < list.GetCount(); ++i)
            text += std::string(i > 0 ? " " : "") + list.GetAt(i)->GetClassName();
        return text;
    }

    EPerson* mOwner = nullptr;
};

// What a table row's order gets: the acting handle and the target handle.
using Order = std::function<EAction*(GameObject& self, const GameObject* target)>;

// One line of the order table. With queued null the order must answer null and leave the list
// empty. With answers false an action must be queued although the row's function gives null.
struct OrderRow
{
    // Printed as the trace of a failing row, and also the key by which
    // AHandleWhoseObjectIsGoneGivesNoOrder picks its rows. Renaming one of those rows without
    // changing the list there would drop it from that test without any failure.
    const char* name;
    Order order;
    // the class queued; null: nothing
    const char* queued;
    // the order answers the action (else it answers nothing)
    bool answers;
};

// Orders whose classes accept a person owner alone or with a person target.
const std::vector<OrderRow>& PersonRows()
{
    // Built at the first call and then shared by the tests of the program run. The functions
    // capture nothing, so a row works only on the handles it is given and can be run again with
    // others.
    static const std::vector<OrderRow> rows = {
        {"NOP", [](GameObject& g, const GameObject*) { return g.PushNOP(0); }, "EActionNOP", true},
        {"Wait",
         [](GameObject& g, const GameObject*)
         {
             // Rows that end in return nullptr do not pass on any result of the push. The queued
             // action is then visible in the owner's list alone, which is why these rows have
             // answers set to false.
             g.PushWait(0, 2.0f);
             return nullptr;
         },
         "EActionWait", false},
        {"Tag",
         [](GameObject& g, const GameObject*)
         {
             g.PushTag(0, "mark");
             return nullptr;
         },
         "EActionTag", false},
        {"DeleteOwner", [](GameObject& g, const GameObject*) { return g.PushDeleteOwner(0); },
         "EActionDeleteOwner", true},
        {"ShowHide", [](GameObject& g, const GameObject*) { return g.PushShowHide(0, 1); }, "EActionShowHide",
         true},
        {"Disappear", [](GameObject& g, const GameObject*) { return g.PushDisappear(0, 1.0f, 0.0f, 0); },
         "EActionDisappear", true},
        {"Halt", [](GameObject& g, const GameObject*) { return g.PushHalt(0, 500.0f, 2); }, "EActionHalt",
         true},
        {"EmitParticles",
         [](GameObject& g, const GameObject*) { return g.PushEmitParticles(0, "smoke", 1.0f); },
         "EActionEmitParticles", true},
        {"TurnToPoint",
         [](GameObject& g, const GameObject*)
         {
             // This row turns to a point and the next one to an object. Both overloads have to
             // queue the same class.
             g.PushTurnTo(0, kit::Vector(100.0f, 0.0f, 0.0f), 0.5f);
             return nullptr;
         },
         "EActionTurnTo", false},
        {"TurnToObject",
         [](GameObject& g, const GameObject* t)
         {
             // The target handle is passed on as a pointer, so the order looks its object up
             // itself. This row is run again with a target whose object is gone, and must then
             // queue nothing.
             g.PushTurnTo(0, t, 0.5f);
             return nullptr;
         },
         "EActionTurnTo", false},
        {"ExecuteCommandOnTarget",
         [](GameObject& g, const GameObject* t) { return g.PushExecuteCommand(0, "Heal", t, 1, 0); },
         "EActionExecuteCommand", true},
        {"ExecuteCommandAtPoint",
         [](GameObject& g, const GameObject*)
         { return g.PushExecuteCommand(0, "Heal", kit::Vector(10.0f, 0.0f, 0.0f)); },
         "EActionExecuteCommand", true},
        {"FindPathToObject",
         [](GameObject& g, const GameObject* t) { return g.PushFindPathToObject(0, t, 0.0f, 50.0f); },
         "EActionFindPath", true},
        {"Appear", [](GameObject& g, const GameObject*) { return g.PushAppear(0, 1.0f); }, "EActionAppear",
         true},
        {"Dive", [](GameObject& g, const GameObject*) { return g.PushDive(0, 1.0f); }, "EActionDive", true},
        {"Throw",
         [](GameObject& g, const GameObject*) { return g.PushThrow(0, kit::Vector(100.0f, 0.0f, 0.0f)); },
         "EActionThrow", true},
        {"ThrowStone",
         [](GameObject& g, const GameObject*)
         { return g.PushThrowStone(0, kit::Vector(100.0f, 0.0f, 0.0f), 2.0f); },
         "EActionThrowStone", true},
        {"Jump",
         [](GameObject& g, const GameObject*) { return g.PushJump(0, kit::Vector(100.0f, 0.0f, 0.0f), 0); },
         "EActionJump", true},
        {"MoveWithDog",
         [](GameObject& g, const GameObject*)
         { return g.PushMoveWithDog(0, kit::Vector(100.0f, 0.0f, 0.0f)); },
         "EActionMoveWithDog", true},
        {"InterruptAnim", [](GameObject& g, const GameObject*) { return g.PushInterruptAnim(0, "wave"); },
         "EActionInterruptAnim", true},
        {"InterruptAnimTimed",
         [](GameObject& g, const GameObject*) { return g.PushInterruptAnim(0, "wave", 1.0f, 1); },
         "EActionInterruptAnim", true},
        {"UsePath", [](GameObject& g, const GameObject*) { return g.PushUsePath(0, "road", 1.0f, 1); },
         "EActionUsePath", true},
        {"SwitchAnim",
         [](GameObject& g, const GameObject*)
         {
             g.PushSwitchAnim(0, "wave");
             return nullptr;
         },
         "EActionSwitchAnim", false},
        {"EquipWeapon",
         [](GameObject& g, const GameObject*)
         {
             g.PushEquipWeapon(0, 1);
             return nullptr;
         },
         "EActionEquipWeapon", false},
        {"MoveWithHose",
         [](GameObject& g, const GameObject*)
         {
             g.PushMoveWithHose(0, kit::Vector(100.0f, 0.0f, 0.0f));
             return nullptr;
         },
         "EActionMoveWithHose", false},
        {"Negotiate", [](GameObject& g, const GameObject* t) { return g.PushNegotiate(0, t); },
         "EActionNegotiate", true},
        {"Aim", [](GameObject& g, const GameObject* t) { return g.PushAim(0, t, 500.0f); }, "EActionAim",
         true},
        {"Shoot",
         [](GameObject& g, const GameObject* t)
         {
             g.PushShoot(0, t);
             return nullptr;
         },
         "EActionShoot", false},
        {"FistFight",
         [](GameObject& g, const GameObject* t)
         {
             g.PushFistFight(0, t, 0);
             return nullptr;
         },
         "EActionFistFight", false},
        {"CheckVictim",
         [](GameObject& g, const GameObject* t)
         {
             // The order wants a person handle, so one is made from the general target handle. It
             // lives only until the function returns, and the dereference means this row needs a
             // target that is not null.
             const PersonObject person(*t);
             return g.PushCheckVictim(0, &person, 1.0f);
         },
         "EActionCheckVictim", true},
        {"LinkPerson",
         [](GameObject& g, const GameObject* t)
         {
             // As with CheckVictim, the person handle is a local built from the target, so the row
             // may not be run with a null target pointer.
             const PersonObject person(*t);
             return g.PushLinkPerson(0, &person);
         },
         "EActionLinkPerson", true},
        {"EvacuatePerson", [](GameObject& g, const GameObject* t) { return g.PushEvacuatePerson(0, t); },
         "EActionEvacuatePerson", true},
        {"ArrestPerson", [](GameObject& g, const GameObject* t) { return g.PushArrestPerson(0, t, 0); },
         "EActionArrestPerson", true},
        {"TreatPerson", [](GameObject& g, const GameObject* t) { return g.PushTreatPerson(0, t, 0); },
         "EActionTreatPerson", true},
        {"CallDog", [](GameObject& g, const GameObject* t) { return g.PushCallDog(0, t); }, "EActionCallDog",
         true},
        {"SendPeople",
         [](GameObject& g, const GameObject*)
         { return g.PushSendPeople(0, 300.0f, kit::Vector(0.0f, 0.0f, 0.0f)); },
         "EActionSendPeople", true},
        {"Scout", [](GameObject& g, const GameObject*) { return g.PushScout(0); }, "EActionScout", true},
        {"Drop", [](GameObject& g, const GameObject*) { return g.PushDrop(0); }, "EActionDrop", true},
        {"StopPulling", [](GameObject& g, const GameObject*) { return g.PushStopPulling(0); },
         "EActionStopPulling", true},
        // a person is nothing to pull or to hand equipment to: the set-up
        // refuses, the order answers null and queues nothing
        {"Pull", [](GameObject& g, const GameObject* t) { return g.PushPull(0, t); }, nullptr, true},
        {"EquipmentToObject",
         [](GameObject& g, const GameObject* t) { return g.PushEquipmentToObject(0, t); }, nullptr, true},
    };
    return rows;
}

// Runs the whole table against one owner and one civilian target 300 units away. Each row is
// judged on the list alone and on the returned pointer; nothing here lets the queued actions run.
TEST_F(OrdersTest, EachOrderQueuesItsClassAndAnswersAsItsRowSays)
{
    EPerson* other = AddPerson(kPersonRoleCivilian, {}, kit::Vector(300.0f, 0.0f, 0.0f));
    const GameObject target(other);
    for (const OrderRow& row : PersonRows())
    {
        SCOPED_TRACE(row.name);
        // Without this the actions of earlier rows would still be waiting, and the count of 1
        // below would hold for the first row only.
        mOwner->GetActionList().Clear();
        GameObject self(mOwner);
        EAction* answer = row.order(self, &target);
        EActionList& list = mOwner->GetActionList();
        // Rows that queue nothing are finished here. Going on would fail at the count of 1 and
        // then ask an empty list for its last action.
        if (row.queued == nullptr)
        {
            EXPECT_EQ(answer, nullptr);
            EXPECT_EQ(list.GetCount(), 0);
            continue;
        }
        // This must be an ASSERT, because the next checks dereference the last action. The message
        // prints the classes found, which tells a missing action from a surplus one.
        ASSERT_EQ(list.GetCount(), 1) << Classes(*mOwner);
        EXPECT_STREQ(list.GetLast()->GetClassName(), row.queued);
        EXPECT_EQ(list.GetLast()->GetOwner(), mOwner);
        // The pointers are compared, not just the classes: an order that answers must hand out the
        // very action that sits at the end of the list.
        EXPECT_EQ(answer, row.answers ? list.GetLast() : nullptr);
    }
}

TEST_F(OrdersTest, AHandleWhoseObjectIsGoneGivesNoOrder)
{
    // the target's object left the scene: orders that need it give nothing
    EPerson* other = AddPerson(kPersonRoleCivilian, {}, kit::Vector(300.0f, 0.0f, 0.0f));
    // The handle is made while the person is still in the scene and the person is removed
    // afterwards. The orders thus get a handle that is not null but no longer finds its object.
    const GameObject gone(other);
    mScene->RemoveActor(other);
    GameObject self(mOwner);
    // Just these four rows are run with the lost target. The list is not cleared between them, so
    // the single count of 0 after the loops covers all four.
    for (const char* name : {"TurnToObject", "FindPathToObject", "Pull", "EquipmentToObject"})
        for (const OrderRow& row : PersonRows())
            if (std::string(row.name) == name)
            {
                SCOPED_TRACE(name);
                EXPECT_EQ(row.order(self, &gone), nullptr);
            }
    EXPECT_EQ(mOwner->GetActionList().GetCount(), 0) << Classes(*mOwner);

    // the acting handle itself gone: nothing at all
    EPerson* actor = AddPerson(kPersonRoleSquad, {}, kit::Vector(600.0f, 0.0f, 0.0f));
    // The same sequence for the acting side: the handle is taken first and its person removed
    // after.
    GameObject goneSelf(actor);
    mScene->RemoveActor(actor);
    // The target is now the living owner, so the lost object is the one that acts. The complete
    // table can run here, as the target pointer that some rows dereference is valid.
    const GameObject target(mOwner);
    for (const OrderRow& row : PersonRows())
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.order(goneSelf, &target), nullptr);
    }
}

// Physics is switched on directly on the object. Two ordinary orders are refused first, then five
// exempt ones are queued one after the other, and the list is compared as a whole at the end.
TEST_F(OrdersTest, PhysicsRefusesOrdersButTheAlwaysRows)
{
    mOwner->mPhysicsDriven = true;
    GameObject self(mOwner);
    EXPECT_EQ(self.PushNOP(0), nullptr);
    EXPECT_EQ(self.PushHalt(0, 100.0f, 0), nullptr);
    EXPECT_EQ(mOwner->GetActionList().GetCount(), 0);

    // delete-owner, tag and wait are queued here although physics runs,
    // like the push's own three exemptions
    EXPECT_NE(self.PushDeleteOwner(0), nullptr);
    // The results of tag and wait are not looked at here; that they were taken shows in the class
    // list below.
    self.PushTag(0, "mark");
    self.PushWait(0, 1.0f);
    EXPECT_NE(self.PushShowHide(0, 0), nullptr);
    EXPECT_NE(self.PushDisappear(0, 1.0f, 0.0f, 0), nullptr);
    // The list was never cleared, so this text proves three things: all five were taken, they
    // stand in the order of the calls, and the refused NOP and Halt left nothing behind.
    EXPECT_EQ(Classes(*mOwner), "EActionDeleteOwner EActionTag EActionWait EActionShowHide EActionDisappear");
    mOwner->mPhysicsDriven = false;
}

// Mode 0 puts one action in the list, which is then protected from interruption. Modes 4 and 5
// must bounce off it, for ordinary orders and for those exempt from the physics refusal alike,
// while mode 0 still appends.
TEST_F(OrdersTest, ModeFourBehindAHeadThatMayNotBeInterruptedGivesNull)
{
    GameObject self(mOwner);
    EAction* head = self.PushNOP(0);
    ASSERT_NE(head, nullptr);
    // The protection belongs to the action, not to the list or the order, so it can only be set
    // once the action has been queued and returned.
    head->SetInterruptible(false);
    for (int32_t mode : {4, 5})
    {
        SCOPED_TRACE(mode);
        EXPECT_EQ(self.PushNOP(mode), nullptr);
        // the always rows keep this refusal
        EXPECT_EQ(self.PushDeleteOwner(mode), nullptr);
        // The refusal of the wait is read from the list, which must still hold the one NOP.
        self.PushWait(mode, 1.0f);
        EXPECT_EQ(Classes(*mOwner), "EActionNOP");
        // The class text alone would not notice the head being replaced by another NOP, so the
        // pointer is compared too.
        EXPECT_EQ(mOwner->GetActionList().GetHead(), head);
    }
    // other modes still queue
    EXPECT_NE(self.PushNOP(0), nullptr);
    EXPECT_EQ(Classes(*mOwner), "EActionNOP EActionNOP");
}

TEST_F(OrdersTest, TheRecordIsWrittenWhileRecording)
{
    EMemoryArchive record;
    // Recording takes two settings, the flag and a stream to write to. The person only holds a
    // pointer to this local archive, and TearDown takes it away again.
    mOwner->mRecordActions = true;
    mOwner->mRecordStream = &record;
    GameObject self(mOwner);
    // also through the orders' own push of the always rows
    self.PushWait(2, 1.5f);
    // A second archive over the recorded stream reads it from the start. The four reads must
    // follow the order of writing: tag, class name, mode, identifier. Swapping two of them would
    // misread the rest.
    EMemoryArchive reader(*record.GetStream());
    BLString tag;
    BLString className;
    // Neither -1 is an expected value, so a number that was never read cannot pass the checks.
    int32_t mode = -1;
    int32_t id = -1;
    reader.ReadString(&tag);
    reader.ReadString(&className);
    reader.ReadInt(&mode);
    reader.ReadInt(&id);
    EXPECT_STREQ(tag.GetText(), "action");
    EXPECT_STREQ(className.GetText(), "EActionWait");
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(id, mOwner->GetId());

    // a refused order writes nothing
    const int32_t size = record.GetSize();
    // The same order with mode 0 is queued in the table above, so it is mode 9 that brings the
    // refusal here.
    EXPECT_EQ(self.PushDrop(9), nullptr);
    EXPECT_EQ(record.GetSize(), size);
}

TEST_F(OrdersTest, TargetTypesFilterTheOrder)
{
    GameObject self(mOwner);
    EObject* crate = AddObject(kit::Vector(100.0f, 0.0f, 0.0f));
    EPerson* witness = AddPerson(kPersonRoleCivilian, {}, kit::Vector(200.0f, 0.0f, 0.0f));
    const GameObject crateHandle(crate);
    const GameObject witnessHandle(witness);
    // asking takes persons only
    EXPECT_EQ(self.PushAskPerson(0, &crateHandle), nullptr);
    // For asking, a null target is refused like one of the wrong type. The contamination order
    // further down takes null.
    EXPECT_EQ(self.PushAskPerson(0, nullptr), nullptr);
    EXPECT_EQ(mOwner->GetActionList().GetCount(), 0);
    // Same owner and same mode as the refused calls; only the type of the target differs.
    EAction* asked = self.PushAskPerson(0, &witnessHandle);
    ASSERT_NE(asked, nullptr);
    EXPECT_STREQ(asked->GetClassName(), "EActionAskPerson");

    // the contamination source: a plain object's, without a target or
    // following one
    GameObject barrel(AddObject(kit::Vector(-100.0f, 0.0f, 0.0f)));
    // The acting handle stands for a plain object here, not a person. Null is a valid target for
    // this order and queues the action without one.
    EAction* source = barrel.PushContaminationByObject(0, nullptr, 1, 300.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ(source->GetClassName(), "EActionContaminationByObject");
    EXPECT_NE(barrel.PushContaminationByObject(0, &crateHandle, 1, 300.0f), nullptr);
    // Both calls used mode 0, so the second action joins the first in the list and does not
    // replace it.
    EXPECT_EQ(barrel.GetActionCount(), 2);
}

TEST_F(OrdersTest, RemoveEquipmentTakesTheHoseAwayEvenWhenRefused)
{
    EObject* hydrant = AddObject(kit::Vector(100.0f, 0.0f, 0.0f));
    EFirehose* hose = mScene->AddFirehose(mOwner, hydrant, -1);
    ASSERT_NE(hose, nullptr);
    // The identifier is kept because the order takes the hose out of the scene. After that the
    // pointer must not be used, and the check below looks the hose up by number.
    const int32_t hoseId = hose->GetId();
    // Makes sure the owner really holds a hose; otherwise the check after the order would say
    // nothing about its removal.
    ASSERT_GT(mOwner->GetFirehoseId(), 0);
    GameObject self(mOwner);
    // the hose goes before the push, whether the push is taken or not
    mOwner->mPhysicsDriven = true;
    // Physics refuses the push, so the answer is null and the list stays empty, yet the hose is
    // already gone. A caller cannot read from a null answer that nothing has changed.
    EXPECT_EQ(self.PushRemoveEquipment(0), nullptr);
    EXPECT_EQ(mScene->GetFirehose(hoseId), nullptr);
    EXPECT_EQ(mOwner->GetActionList().GetCount(), 0);
}

TEST_F(OrdersTest, MoveToWithAHoseWalksTheHose)
{
    GameObject self(mOwner);
    EObject* hydrant = AddObject(kit::Vector(100.0f, 0.0f, 0.0f));
    ASSERT_NE(mScene->AddFirehose(mOwner, hydrant, -1), nullptr);
    // With a hose in hand the path flag makes no difference to the class: both values must give
    // the hose walk.
    for (bool findPath : {true, false})
    {
        // Each comparison below is against the full class text, so the list is emptied before
        // every order.
        mOwner->GetActionList().Clear();
        self.PushMoveTo(0, kit::Vector(500.0f, 0.0f, 0.0f), findPath);
        EXPECT_EQ(Classes(*mOwner), "EActionMoveWithHose") << findPath;
    }
    // to an object as well
    EPerson* other = AddPerson(kPersonRoleCivilian, {}, kit::Vector(300.0f, 0.0f, 0.0f));
    const GameObject target(other);
    mOwner->GetActionList().Clear();
    // Two overloads lead to the same result: this one names the target by handle, the later one by
    // the object's identifier.
    self.PushMoveToObject(0, &target, 1);
    EXPECT_EQ(Classes(*mOwner), "EActionMoveWithHose");
    mOwner->GetActionList().Clear();
    self.PushMoveToObject(0, other->GetId(), 1);
    EXPECT_EQ(Classes(*mOwner), "EActionMoveWithHose");
}

TEST_F(OrdersTest, UnlinkPersonOnlyWithALinkedPerson)
{
    GameObject self(mOwner);
    // Without a linked person the order queues nothing at all. This must be tried before the link
    // is made below.
    self.PushUnlinkPerson(0);
    EXPECT_EQ(mOwner->GetActionList().GetCount(), 0);

    EPerson* led = AddPerson(kPersonRoleCivilian, {}, kit::Vector(50.0f, 0.0f, 0.0f));
    // The link has two sides, and both are set by hand: the civilian is marked as carried by the
    // owner, and the owner stores the civilian's identifier.
    led->SetCarried(true, mOwner);
    ASSERT_EQ(led->mCarried, 1);
    mOwner->SetLinkedPerson(led->GetId());
    // The person is let go by the order itself. Nothing runs the action between this call and the
    // next check, yet mCarried is already 0, and the action is queued as well.
    self.PushUnlinkPerson(0);
    EXPECT_EQ(led->mCarried, 0);
    EXPECT_EQ(Classes(*mOwner), "EActionUnlinkPerson");
}

TEST_F(OrdersTest, InstallByBridgeIdentifierOnlyForBoats)
{
    EVehicle* truck = AddVehicle();
    GameObject vehicle(truck);
    // A vehicle that is no boat and a person both try the same bridge identifier. Neither may end
    // up with an action in its list.
    vehicle.PushInstall(0, 1);
    GameObject person(mOwner);
    person.PushInstall(0, 1);
    EXPECT_EQ(truck->GetActionList().GetCount(), 0);
    EXPECT_EQ(mOwner->GetActionList().GetCount(), 0);
    // a bridge that does not exist gives nothing either
    EXPECT_EQ(vehicle.PushCrossBridge(0, 4711), nullptr);
    EXPECT_EQ(truck->GetActionList().GetCount(), 0);
}

TEST_F(OrdersTest, MoveToPointReadsAHiddenMarkerAndHidesItAgain)
{
    EObject* marker = AddObject(kit::Vector(400.0f, 300.0f, 0.0f));
    // With this placement the height offset of 75 decides the expected z. The marker was created
    // at z 0, so a target taken from the plain position would be told apart.
    marker->SetPlacement(EGenericObject::kPlacementFree);
    marker->SetHeightOffset(75.0f);
    marker->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // Hidden after it has been placed and turned, so the order has to read position and rotation
    // from a hidden object and leave it hidden.
    marker->Hide();
    const GameObject destination(marker);
    GameObject self(mOwner);
    // Physics is on for this one order only. Unlike NOP or Halt in the physics test, a move to a
    // point must still be queued.
    mOwner->mPhysicsDriven = true;
    // A cast of null stays null, so the ASSERT below still catches a refused order before the
    // action is used.
    auto* action = static_cast<EActionMoveToPoint*>(self.PushMoveToPoint(0, &destination, 2.0f, 3.0f));
    mOwner->mPhysicsDriven = false;
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->GetClassName(), "EActionMoveToPoint");
    EXPECT_TRUE(marker->IsHidden());
    EXPECT_FLOAT_EQ(action->GetTarget().x, 400.0f);
    EXPECT_FLOAT_EQ(action->GetTarget().y, 300.0f);
    // placement mode 0: the height value
    EXPECT_FLOAT_EQ(action->GetTarget().z, 75.0f);
    EXPECT_FLOAT_EQ(action->GetTargetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(action->GetDuration(), 3.0f);
    // The rotations are compared by what they do to the first axis. The action's rotation is
    // turned into a matrix first, and such a conversion rounds, hence the tolerance of 1e-4 in
    // place of an exact comparison.
    const kit::Vector facing = action->GetTargetRotation().ToMatrix().Column(0);
    EXPECT_NEAR(facing.x, marker->GetRotation().Column(0).x, 1e-4f);
    EXPECT_NEAR(facing.y, marker->GetRotation().Column(0).y, 1e-4f);

    // a shown marker stays shown; a gone one gives nothing
    marker->Show();
    EXPECT_NE(self.PushMoveToPoint(0, &destination, 0.0f, 0.0f), nullptr);
    EXPECT_FALSE(marker->IsHidden());
    mScene->RemoveActor(marker);
    // The handle still exists but its marker has left the scene, so there is no place to read and
    // the order answers null.
    EXPECT_EQ(self.PushMoveToPoint(0, &destination, 0.0f, 0.0f), nullptr);
}

} // namespace
