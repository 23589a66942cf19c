/*
 * Checks an object's command table through stub commands registered with the command manager: how
 * entries are added, removed, enabled and locked down, and how an update undoes a lock-down. Most
 * rules sit in one table of cases, where each case runs its steps on a new object and the result
 * is compared as text together with the change flags, the console and the cancelled picks. The
 * remaining tests cover queries by command object, the command bar hook, removal during a walk and
 * the prototype's animations. The manager has to exist before a command is built, and the hooks
 * are reset before it is destroyed.
 */
#include "../SceneTestFixture.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

// A command of a given group that counts its cancelled picks.
class TestCommand : public ECommand
{
public:
    // Building a command is enough to register it with the manager, which is why SetUp keeps no
    // pointer to the ones it creates.
    TestCommand(const char* name, int32_t group, std::map<std::string, int>& cancels)
        : ECommand(name), mCancels(cancels)
    {
        mGroup = group;
    }
    // Counts the calls under the command's own name and does nothing else, so a test sees which
    // picks were cancelled and how often.
    void CancelPick() override { ++mCancels[GetName().GetText()]; }

private:
    // A reference to the test's map, which therefore has to outlive the command.
    std::map<std::string, int>& mCancels;
};

// Exposes the table itself, for walks that remove entries.
class TableObject : public EGenericObject
{
public:
    // The name matters, as the console lines expected below end in it.
    TableObject() : EGenericObject(kActorObject) { SetName(BLWString(u"crate")); }
    CommandTable& Table() { return mCommands; }
};

class CommandTableTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create();
        // The group numbers leave wide gaps and are not listed in ascending order, so sorting by
        // group can be told from the order of creation.
        const std::pair<const char*, int32_t> commands[] = {
            {"MoveTo", 0},           {"Extinguish", 0},     {"Heal", 0},
            {"LeadAway", 1},         {"Arrest", 1},         {"Redirect", 17},
            {"GetChainsaw", 100},    {"GetMegaphone", 100}, {"PickUseRoadblockPosition", 0},
            {"PickHaltPosition", 0}, {"PickUp", 0},         {"CatchPerson", 0},
            {"UncatchPerson", 0},    {"SendDrone", 0},      {"CallDrone", 0},
        };
        // the manager owns them from here
        for (const auto& [name, group] : commands)
            new TestCommand(name, group, mCancels);
    }
    void TearDown() override
    {
        // A test may have installed a hook that captures its own local variables. The empty set
        // replaces it before those references could be used again.
        GetCommandBarHooks() = CommandBarHooks();
        ECommandManager::Destroy();
        SceneTest::TearDown();
    }

    // The commands write here by reference. As a member of the fixture it is still there when
    // TearDown destroys the manager and its commands.
    std::map<std::string, int> mCancels;
};

// "group:Name+,Name-;group:..." in table order.
std::string Describe(const EGenericObject& object)
{
    std::string text;
    const EGenericObject::CommandTable& table = object.GetCommands();
    // The walk uses the table's own First and Next, so it shows what any other walk would meet,
    // including one made while the table is locked.
    for (auto* group = table.First(); group != nullptr; group = table.Next(group))
    {
        if (!text.empty())
            text += ";";
        text += std::to_string(group->mKey) + ":";
        bool first = true;
        for (const EGenericObject::CommandEntry& entry : group->mValue)
        {
            text += first ? "" : ",";
            text += entry.mCommand->GetName().GetText();
            text += entry.mEnabled != 0 ? "+" : "-";
            first = false;
        }
    }
    return text;
}

// Joins the names that a lock-down has switched off and an update may bring back, in the order
// they were recorded.
std::string Recorded(const EGenericObject& object)
{
    std::string text;
    for (const BLString& name : object.GetCommandNames())
        text += (text.empty() ? "" : ",") + std::string(name.GetText());
    return text;
}

using Steps = std::function<void(EGenericObject&)>;

// Assigns the names in the given order, all of them enabled.
void Assign(EGenericObject& o, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        o.AssignCommand(BLString(name), 1);
}

TEST_F(CommandTableTest, EdgeCases)
{
    // The defaults describe the common outcome: not commandable, reason 0, both change flags set,
    // a silent console and no cancelled pick. A case names only what differs from that.
    struct Case
    {
        const char* what;
        Steps steps;
        std::string table;
        std::string recorded = "";
        int commandable = 0;
        int reason = 0;
        // Set to 1 by a change to the entries and not counted up: the first case assigns four
        // commands and still expects 1.
        int commandsChanged = 1;
        // Tells of entries being switched on or off, apart from their being added or removed.
        // Assigning a command, even a disabled one, does not set it.
        int statesChanged = 1;
        std::string consoleLine = "";
        std::map<std::string, int> cancels = {};
    };
    const Case cases[] = {
        {.what = "groups ascending, assignment order within a group",
         .steps =
             [](EGenericObject& o) {
                 // The groups arrive as 1, 100, 0, 0 and have to come out as 0, 1, 100, with
                 // MoveTo still ahead of Extinguish.
                 Assign(o, {"LeadAway", "GetChainsaw", "MoveTo", "Extinguish"});
             },
         .table = "0:MoveTo+,Extinguish+;1:LeadAway+;100:GetChainsaw+",
         .statesChanged = 0},
        {.what = "a name already present keeps its entry, whatever its case",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo"});
             // The second call asks for the disabled state, yet the entry stays enabled: assigning
             // is no way to switch a command.
             o.AssignCommand(BLString("moveto"), 0);
         },
         .table = "0:MoveTo+",
         .statesChanged = 0},
        {.what = "assigned disabled",
         .steps = [](EGenericObject& o) { o.AssignCommand(BLString("Heal"), 0); },
         .table = "0:Heal-",
         .statesChanged = 0},
        {.what = "an unknown name changes nothing",
         .steps = [](EGenericObject& o) { o.AssignCommand(BLString("Fly"), 1); },
         .table = "",
         .commandsChanged = 0,
         .statesChanged = 0,
         .consoleLine = "?Tried to assign unknown command 'Fly' to object crate"},
        {.what = "the last of a group goes with its group and comes back alone",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "LeadAway"});
             // LeadAway is alone in group 1, so the group goes with it. Arrest then opens a new
             // group 1 that must not bring the old entry back.
             o.RemoveCommand(BLString("leadaway"));
             Assign(o, {"Arrest"});
         },
         .table = "0:MoveTo+;1:Arrest+",
         .statesChanged = 0},
        {.what = "removing a name not in the table",
         .steps = [](EGenericObject& o) { o.RemoveCommand(BLString("Heal")); },
         .table = "",
         .commandsChanged = 0,
         .statesChanged = 0,
         .consoleLine = "?Tried to remove unassigned command 'Heal' from object crate"},
        {.what = "removing everything",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Redirect"});
             o.RemoveAllCommands();
         },
         .table = "",
         .statesChanged = 0},
        {.what = "the value it already has changes no state",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo"});
             o.SetCommandEnabled(BLString("MoveTo"), 1);
             // Switching a command that is not in the table is passed over in silence, unlike
             // removing one, which prints a line.
             o.SetCommandEnabled(BLString("Heal"), 0);
         },
         .table = "0:MoveTo+",
         .statesChanged = 0},
        {.what = "switching one by name",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Heal"});
             o.SetCommandEnabled(BLString("HEAL"), 0);
         },
         .table = "0:MoveTo+,Heal-"},
        {.what = "disabling all marks the states even when none was on",
         .steps = [](EGenericObject& o) { o.DisableAllCommands(); },
         .table = "",
         .commandsChanged = 0},
        {.what = "not commandable with reason 3",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Heal"});
             // A new object is not commandable. Without this step the later call with false would
             // find nothing to change and would take over the reason alone.
             o.SetCommandable(true, 0);
             o.SetCommandEnabled(BLString("Heal"), 0);
             o.SetCommandable(false, 3);
         },
         .table = "0:MoveTo-,Heal-",
         .reason = 3},
        {.what = "again with reason 5: the entries stay, the reason changes",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Heal"});
             o.SetCommandable(true, 0);
             o.SetCommandable(false, 3);
             // Switched on by hand while the object is locked. The second call with false must
             // leave it on and merely replace reason 3 by 5.
             o.SetCommandEnabled(BLString("MoveTo"), 1);
             o.SetCommandable(false, 5);
         },
         .table = "0:MoveTo+,Heal-",
         .reason = 5},
        {.what = "commandable again with reason 7 enables all, reason 0",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Heal"});
             o.SetCommandEnabled(BLString("Heal"), 0);
             // The object is not commandable yet, so this stores reason 3 and leaves the entries
             // alone.
             o.SetCommandable(false, 3);
             // Becoming commandable enables everything, even Heal, which had been switched off on
             // its own. The 7 is dropped and the reason becomes 0.
             o.SetCommandable(true, 7);
         },
         .table = "0:MoveTo+,Heal+",
         .commandable = 1},
        {.what = "not commandable already: only the reason is taken",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo"});
             // The object starts out not commandable, so MoveTo stays enabled and the state flag
             // stays 0.
             o.SetCommandable(false, 4);
         },
         .table = "0:MoveTo+",
         .reason = 4,
         .statesChanged = 0},
        {.what = "keeping MoveTo switches off and records Extinguish only",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Extinguish", "Heal"});
             // Heal is off before the lock-down, so it is not recorded and the update will not
             // switch it on.
             o.SetCommandEnabled(BLString("Heal"), 0);
             o.DisableCommandsExcept(BLString("MoveTo"));
         },
         .table = "0:MoveTo+,Extinguish-,Heal-",
         .recorded = "Extinguish"},
        {.what = "the update restores what was recorded and no more",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Extinguish", "Heal"});
             o.SetCommandEnabled(BLString("Heal"), 0);
             o.DisableCommandsExcept(BLString("MoveTo"));
             // The recorded Extinguish comes back and the record is emptied. Heal was never
             // recorded and stays off.
             o.UpdateCommandStates(true);
         },
         .table = "0:MoveTo+,Extinguish+,Heal-"},
        {.what = "the kept names compare exactly",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "Extinguish", "Heal", "LeadAway"});
             // Here case counts, unlike in the other lookups by name: "moveto" does not protect
             // MoveTo, while Heal and LeadAway are kept.
             o.DisableCommandsExcept(BLString("moveto"), BLString("Heal"), BLString("LeadAway"));
         },
         .table = "0:MoveTo-,Extinguish-,Heal+;1:LeadAway+",
         .recorded = "MoveTo,Extinguish"},
        {.what = "a launched drone holds the update without force",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"SendDrone", "CallDrone", "MoveTo"});
             // Leaves SendDrone off and CallDrone on, the pair of states that the update takes as
             // a drone in the air.
             o.DisableCommandsExcept(BLString("CallDrone"));
             // The update returns with the record untouched, so a later one can still restore
             // SendDrone and MoveTo.
             o.UpdateCommandStates(false);
         },
         .table = "0:SendDrone-,CallDrone+,MoveTo-",
         .recorded = "SendDrone,MoveTo"},
        {.what = "with force the drone's commands come back",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"SendDrone", "CallDrone", "MoveTo"});
             o.DisableCommandsExcept(BLString("CallDrone"));
             // The same states as in the case before, but force skips the check for the drone and
             // everything recorded is restored.
             o.UpdateCommandStates(true);
         },
         .table = "0:SendDrone+,CallDrone+,MoveTo+"},
        {.what = "a catch with the megaphone holds the update",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"CatchPerson", "UncatchPerson", "GetMegaphone"});
             // CatchPerson is off while UncatchPerson and GetMegaphone are on. That combination
             // means a catch is under way, and the update waits.
             o.DisableCommandsExcept(BLString("UncatchPerson"), BLString("GetMegaphone"));
             o.UpdateCommandStates(false);
         },
         .table = "0:CatchPerson-,UncatchPerson+;100:GetMegaphone+",
         .recorded = "CatchPerson"},
        {.what = "a road block waiting to be picked up holds the update",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "PickUp", "PickUseRoadblockPosition"});
             // PickUp and PickUseRoadblockPosition both on with MoveTo off is the state that holds
             // this update.
             o.DisableCommandsExcept(BLString("PickUp"), BLString("PickUseRoadblockPosition"));
             o.UpdateCommandStates(false);
         },
         .table = "0:MoveTo-,PickUp+,PickUseRoadblockPosition+",
         .recorded = "MoveTo"},
        {.what = "without the pick-up state the picks are cancelled",
         .steps =
             [](EGenericObject& o)
         {
             Assign(o, {"MoveTo", "PickUp", "PickUseRoadblockPosition", "PickHaltPosition", "Heal"});
             // PickUp is switched off too, so nothing holds the update. It restores the four
             // recorded commands and cancels the picks of PickHaltPosition and
             // PickUseRoadblockPosition once each.
             o.DisableCommandsExcept(BLString("PickHaltPosition"));
             o.UpdateCommandStates(false);
         },
         .table = "0:MoveTo+,PickUp+,PickUseRoadblockPosition+,PickHaltPosition+,Heal+",
         .cancels = {{"PickHaltPosition", 1}, {"PickUseRoadblockPosition", 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counts and the console are shared by the whole test, so both are emptied before each
        // case. The object is new each time and needs no reset.
        mCancels.clear();
        mConsole->Forget();
        TableObject object;
        c.steps(object);
        EXPECT_EQ(Describe(object), c.table);
        EXPECT_EQ(Recorded(object), c.recorded);
        EXPECT_EQ(object.GetCommandable(), c.commandable);
        EXPECT_EQ(object.GetCommandDisableReason(), c.reason);
        EXPECT_EQ(object.GetCommandsChanged(), c.commandsChanged);
        EXPECT_EQ(object.GetCommandStatesChanged(), c.statesChanged);
        // A case without a console line demands silence, so an unexpected message fails it as
        // well.
        if (c.consoleLine.empty())
            EXPECT_TRUE(mConsole->Lines().empty());
        else
            EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{c.consoleLine});
        EXPECT_EQ(mCancels, c.cancels);
    }
}

TEST_F(CommandTableTest, QueriesByCommandObjectAskForThatVeryObject)
{
    ECommandManager* manager = ECommandManager::GetInstance();
    // The manager finds "Heal" under "heal", so its lookup ignores case.
    ECommand* heal = manager->Find(BLString("heal"));
    ASSERT_NE(heal, nullptr);
    TableObject object;
    object.AssignCommand(BLString("Heal"), 0);
    object.AssignCommand(BLString("MoveTo"), 1);
    EXPECT_TRUE(object.HasCommand(heal));
    EXPECT_EQ(object.IsCommandEnabled(heal), 0);
    EXPECT_EQ(object.IsCommandEnabled(manager->Find(BLString("MoveTo"))), 1);
    EXPECT_EQ(object.IsCommandEnabled(BLString("MOVETO")), 1);

    // a command that took over the name is another object
    std::map<std::string, int> cancels;
    // The newer command takes over the name in the manager, but the object's entry still points to
    // the earlier one. Asking by pointer therefore fails for the newer, while asking by name
    // succeeds.
    ECommand* newer = new TestCommand("Heal", 0, cancels);
    EXPECT_EQ(manager->Find(BLString("Heal")), newer);
    EXPECT_FALSE(object.HasCommand(newer));
    EXPECT_TRUE(object.HasCommand(BLString("Heal")));
    // when it goes, the earlier one has its name back
    delete newer;
    EXPECT_EQ(manager->Find(BLString("Heal")), heal);
    // A null command counts as not enabled. The cast picks the overload for command objects over
    // the one for names.
    EXPECT_EQ(object.IsCommandEnabled(static_cast<const ECommand*>(nullptr)), 0);
}

TEST_F(CommandTableTest, TheLockDownAsksTheCommandBarToRebuild)
{
    std::vector<uint8_t> refreshes;
    // The hook refers to a local list, which is fine for this test because TearDown replaces the
    // hooks.
    GetCommandBarHooks().refreshCommandBar = [&refreshes](uint8_t rebuild) { refreshes.push_back(rebuild); };
    TableObject object;
    object.AssignCommand(BLString("MoveTo"), 1);
    object.SetCommandEnabled(BLString("MoveTo"), 0);
    object.UpdateCommandStates(true);
    // Neither switching a single command nor a forced update with nothing recorded asks for a
    // refresh.
    EXPECT_TRUE(refreshes.empty());
    // MoveTo is the one entry and is among the kept names, so there is nothing to lock. The bar is
    // still asked once, with the rebuild argument 1.
    object.DisableCommandsExcept(BLString("MoveTo"), BLString("Heal"));
    EXPECT_EQ(refreshes, std::vector<uint8_t>{1});
}

TEST_F(CommandTableTest, RemovalDuringAWalkOfTheTableIsDeferred)
{
    TableObject object;
    for (const char* name : {"MoveTo", "LeadAway", "GetChainsaw"})
        object.AssignCommand(BLString(name), 1);
    EGenericObject::CommandTable& table = object.Table();
    std::vector<int32_t> groups;
    {
        // While the lock lives, removed entries are only flagged, so the walk's current and next
        // groups stay valid. The inner block ends the lock before the count is checked.
        EGenericObject::CommandTable::ScopedIterationLock lock(table);
        for (auto* group = table.First(); group != nullptr; group = table.Next(group))
        {
            groups.push_back(group->mKey);
            if (group->mKey == 0)
            {
                // the next group's only command goes, and another of that
                // group comes and goes twice while the walk runs
                object.RemoveCommand(BLString("LeadAway"));
                // The flagged group is already hidden from walks, although it has not been taken
                // out yet.
                EXPECT_EQ(Describe(object), "0:MoveTo+;100:GetChainsaw+");
                object.AssignCommand(BLString("Arrest"), 1);
                object.RemoveCommand(BLString("Arrest"));
                // no empty group is left behind the one still flagged
                EXPECT_EQ(Describe(object), "0:MoveTo+;100:GetChainsaw+");
                // Assigned a third time and disabled, so the final text shows that this entry
                // survives and not one of the earlier, enabled ones.
                object.AssignCommand(BLString("Arrest"), 0);
                EXPECT_EQ(Describe(object), "0:MoveTo+;1:Arrest-;100:GetChainsaw+");
            }
        }
    }
    // Group 1 is visited because Arrest was put back before the walk moved on from group 0.
    EXPECT_EQ(groups, (std::vector<int32_t>{0, 1, 100}));
    // Three groups and no more: the flagged remains of group 1 are gone once the lock has ended.
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(Describe(object), "0:MoveTo+;1:Arrest-;100:GetChainsaw+");
    // Without a lock the removal takes effect at once, and the emptied group goes too.
    object.RemoveCommand(BLString("Arrest"));
    EXPECT_EQ(Describe(object), "0:MoveTo+;100:GetChainsaw+");
}

TEST_F(CommandTableTest, PrototypeAnimationsAreLookedUpWithoutCase)
{
    // An object without a prototype has no animations, and asking it must give false and not fail.
    EXPECT_FALSE(TableObject().PrototypeHasAnimation(BLString("Open")));
    EPrototype prototype(0, BLWString(u""), BLWString(u"Crate"), BLWString(u"crate.k7p"));
    PrototypeAnimation open;
    open.mName = BLString("Open");
    prototype.InsertAnimation(open);
    // The prototype is declared before the object that points to it, so it is destroyed after it.
    EGenericObject object(kActorObject, &prototype);
    EXPECT_TRUE(object.PrototypeHasAnimation(BLString("OPEN")));
    EXPECT_FALSE(object.PrototypeHasAnimation(BLString("Close")));
    // the command table is not consulted
    object.AssignCommand(BLString("MoveTo"), 1);
    EXPECT_FALSE(object.PrototypeHasAnimation(BLString("MoveTo")));
}

} // namespace
