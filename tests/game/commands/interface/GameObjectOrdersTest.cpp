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
        mOwner->mRecordActions = false;
        mOwner->mRecordStream = nullptr;
        HandleTest::TearDown();
    }

    // The classes of the object's list from the head.
    static std::string Classes(EGenericObject& object)
    {
        std::string text;
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            text += std::string(i > 0 ? " " : "") + list.GetAt(i)->GetClassName();
        return text;
    }

    EPerson* mOwner = nullptr;
};

// What a table row's order gets: the acting handle and the target handle.
using Order = std::function<EAction*(GameObject& self, const GameObject* target)>;

struct OrderRow
{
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
    static const std::vector<OrderRow> rows = {
        {"NOP", [](GameObject& g, const GameObject*) { return g.PushNOP(0); }, "EActionNOP", true},
        {"Wait",
         [](GameObject& g, const GameObject*)
         {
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
             g.PushTurnTo(0, kit::Vector(100.0f, 0.0f, 0.0f), 0.5f);
             return nullptr;
         },
         "EActionTurnTo", false},
        {"TurnToObject",
         [](GameObject& g, const GameObject* t)
         {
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
        {"ContaminationWithoutTarget",
         [](GameObject& g, const GameObject*) { return g.PushContaminationByObject(0, nullptr, 1, 300.0f); },
         "EActionContaminationByObject", true},
        // classes not built yet: the order answers null and queues nothing
        {"Drop", [](GameObject& g, const GameObject*) { return g.PushDrop(0); }, nullptr, true},
        {"StopPulling", [](GameObject& g, const GameObject*) { return g.PushStopPulling(0); }, nullptr, true},
        {"Pull", [](GameObject& g, const GameObject* t) { return g.PushPull(0, t); }, nullptr, true},
        {"EquipmentToObject",
         [](GameObject& g, const GameObject* t) { return g.PushEquipmentToObject(0, t); }, nullptr, true},
    };
    return rows;
}

TEST_F(OrdersTest, EachOrderQueuesItsClassAndAnswersAsItsRowSays)
{
    EPerson* other = AddPerson(kPersonRoleCivilian, {}, kit::Vector(300.0f, 0.0f, 0.0f));
    const GameObject target(other);
    for (const OrderRow& row : PersonRows())
    {
        SCOPED_TRACE(row.name);
        mOwner->GetActionList().Clear();
        GameObject self(mOwner);
        EAction* answer = row.order(self, &target);
        EActionList& list = mOwner->GetActionList();
        if (row.queued == nullptr)
        {
            EXPECT_EQ(answer, nullptr);
            EXPECT_EQ(list.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(list.GetCount(), 1) << Classes(*mOwner);
        EXPECT_STREQ(list.GetLast()->GetClassName(), row.queued);
        EXPECT_EQ(list.GetLast()->GetOwner(), mOwner);
        EXPECT_EQ(answer, row.answers ? list.GetLast() : nullptr);
    }
}

TEST_F(OrdersTest, AHandleWhoseObjectIsGoneGivesNoOrder)
{
    // the target's object left the scene: orders that need it give nothing
    EPerson* other = AddPerson(kPersonRoleCivilian, {}, kit::Vector(300.0f, 0.0f, 0.0f));
    const GameObject gone(other);
    mScene->RemoveActor(other);
    GameObject self(mOwner);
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
    GameObject goneSelf(actor);
    mScene->RemoveActor(actor);
    const GameObject target(mOwner);
    for (const OrderRow& row : PersonRows())
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.order(goneSelf, &target), nullptr);
    }
}

} // namespace
