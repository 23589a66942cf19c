#pragma once
// What the movement, firefighting and equipment fetch command tests share:
// the fire-fighting scene (squad members, burning objects, vehicles with
// equipment, houses, hoses), a mission whose ladder rule, reach and cooling
// permission the test sets, a command bar whose clicked position and
// hovered and picked objects the test sets, and issuing a command for one
// selected unit through the game controller.

#include "../actions/FireFightFixture.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/GameObject.h"
#include "game/controller/Game.h"
#include "game/objects/CommandBarHooks.h"

#include <string>
#include <vector>

namespace fieldcommandtest
{

class CommandMission : public squadtest::SquadMission
{
public:
    bool IsSpecialMode() const override { return specialMode; }
    float GetExtinguishRange() const override { return reach; }
    bool AllowCooling(EGenericObject* unit, EGenericObject* target, int32_t kind) override
    {
        (void)unit, (void)target, (void)kind;
        return allowCooling;
    }

    bool specialMode = false;
    float reach = 1250.0f;
    bool allowCooling = false;
};

class FieldCommandTest : public firetest::FireFightTest
{
protected:
    void SetUp() override
    {
        FireFightTest::SetUp();
        mCommandMission = new CommandMission();
        // the game owns it; the squad fixture's mission goes
        mGame->SetMission(mCommandMission);
        mMission = mCommandMission;
        CommandBarHooks& bar = GetCommandBarHooks();
        bar.clickedPosition = [this] { return mClicked; };
        bar.hoveredObject = [this] { return mHovered; };
        bar.pickedObject = [this] { return mPicked; };
    }
    void TearDown() override
    {
        GetCommandBarHooks() = CommandBarHooks();
        FireFightTest::TearDown();
    }

    // The unit alone is selected and takes commands.
    void Select(EGenericObject* unit)
    {
        mScene->ClearSelection(false);
        unit->mCommandable = true;
        EXPECT_TRUE(mScene->AddToSelection(unit, false));
    }
    // The command for the selected unit (which needs the command) at the
    // target, as a click issues it.
    bool Issue(ECommand* command, EGenericObject* target, int32_t childId = 0)
    {
        return mGame->IssueCommand(command, target, childId, false, true);
    }
    // Gives the unit the command, selects it and issues the command.
    bool Order(ECommand* command, EGenericObject* unit, EGenericObject* target, int32_t childId = 0)
    {
        if (!unit->HasCommand(command))
            unit->AssignCommand(command->GetName(), 1);
        Select(unit);
        return Issue(command, target, childId);
    }
    // A generic command of the name unless the manager has one: units take
    // only the commands the manager knows.
    static void Known(const char* name)
    {
        if (ECommandManager::GetInstance()->Find(BLString(name)) == nullptr)
            new ECommand(name); // the manager owns it
    }
    // A fire brigade squad member; "Extinguish" without "GetShears" makes
    // him a light firefighter (class 5).
    squadtest::SquadPerson* AddFirefighter(const kit::Vector& at, int32_t equipment,
                                           const std::vector<const char*>& commands = {"Extinguish"})
    {
        for (const char* name : commands)
            Known(name);
        squadtest::SquadPerson* person = AddSquad(at, commands);
        person->SetBehaviour(1);
        person->mEquipment = equipment;
        return person;
    }
    // The console lines so far that hold the text.
    int32_t Printed(const std::string& text) const
    {
        int32_t n = 0;
        for (const std::string& line : mConsole->Lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    EObject* AddHydrant(const kit::Vector& at)
    {
        EObject* hydrant = AddObject(at, false);
        hydrant->mIsHydrant = true;
        return hydrant;
    }

    CommandMission* mCommandMission = nullptr;
    kit::Vector mClicked{0.0f, 0.0f, 0.0f};
    EGenericObject* mHovered = nullptr;
    EGenericObject* mPicked = nullptr;
};

} // namespace fieldcommandtest
