#pragma once
// What the tests of the medical, arrest, police-talk and rescue-dog commands
// share: a running game (type 0, which runs commands where they are issued)
// with a mission whose arrest and evacuation answers the test sets, the
// command manager holding the commands of these groups, the clicked
// position of the command bar, and units, persons and vehicles standing in
// the scene. Commands go through Game::IssueCommand as a player's would.

#include "../map/AreaTestFixture.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/commands/ArrestCommands.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/MedicalCommands.h"
#include "game/commands/PoliceTalkCommands.h"
#include "game/commands/RescueDogCommands.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVehicle.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace persontest
{

// A mission whose arrest permission and evacuation decision the test sets.
class CommandMission : public EMission
{
public:
    bool AllowArrest(EPerson* person) override
    {
        ++mArrestAsked;
        return person != nullptr && mAllowArrest;
    }
    bool CanEvacuate(bool& allowed, EGenericObject* house) override
    {
        if (!mDecidesEvacuation || house == nullptr)
            return false;
        allowed = mEvacuationAllowed;
        return true;
    }

    bool mAllowArrest = false;
    int32_t mArrestAsked = 0;
    bool mDecidesEvacuation = false;
    bool mEvacuationAllowed = false;
};

class PersonCommandTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        mGame = StartGame(0);
        mMission = new CommandMission();
        mGame->SetMission(mMission);
        ECommandManager::Create();
        // the manager owns them
        new ECommandHeal();
        new ECommandCheckVictim();
        new ECommandUnfastenPerson();
        new ECommandEvacuate();
        new ECommandEvacuatePerson();
        new ECommandArrest();
        new ECommandLeadAway();
        new ECommandDriveAwayPerson();
        new ECommandReleaseArrested();
        new ECommandCatchPerson();
        new ECommandUncatchPerson();
        new ECommandNegotiate();
        new ECommandAskPerson();
        new ECommandSendPeople();
        new ECommandRedirect();
        new ECommandCallDog();
        new ECommandSendDog();
        new ECommandPickSendDogPosition();
        for (const char* name : {"PutInCar", "MoveTo", "GetGloves", "bark"})
            new ECommand(name);
        CommandBarHooks& bar = GetCommandBarHooks();
        bar.clickedPosition = [this] { return mClicked; };
    }
    void TearDown() override
    {
        GetCommandBarHooks() = CommandBarHooks();
        AreaTest::TearDown();
        ECommandManager::Destroy();
    }

    static ECommand* Command(const char* name)
    {
        return ECommandManager::GetInstance()->Find(BLString(name));
    }

    // A person of the role standing at the point (box 20 wide, 180 high).
    EPerson* Person(int32_t role, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = new EPerson();
        Place(person, kit::Vector(at.x - 10.0f, at.y - 10.0f, at.z),
              kit::Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f));
        person->SetTransformRaw(kit::Vector(at.x, at.y, at.z, 1.0f), kit::Matrix3());
        person->SetRole(role);
        return person;
    }
    // A selected, commandable squad member with the commands and the
    // equipment.
    EPerson* Unit(std::initializer_list<const char*> commands, int32_t equipment = 0,
                  const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        EPerson* unit = Person(kPersonRoleSquad, at);
        Select(unit, commands);
        unit->mEquipment = equipment;
        return unit;
    }
    void Select(EGenericObject* unit, std::initializer_list<const char*> commands)
    {
        unit->mCommandable = true;
        for (const char* name : commands)
            unit->AssignCommand(BLString(name), 1);
        EXPECT_TRUE(mScene->AddToSelection(unit, false));
    }
    EVehicle* Vehicle(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* vehicle = new EVehicle();
        Place(vehicle, kit::Vector(at.x - 50.0f, at.y - 50.0f, at.z),
              kit::Vector(at.x + 50.0f, at.y + 50.0f, at.z + 100.0f));
        vehicle->SetTransformRaw(kit::Vector(at.x, at.y, at.z, 1.0f), kit::Matrix3());
        return vehicle;
    }

    // Issues the command for the selection as its button does, without the
    // group check (these tests have no command bar, whose availability
    // counts come from the game's frames); true when a unit took it.
    bool Issue(const char* command, EGenericObject* target, int32_t childId = 0)
    {
        ECommand* found = Command(command);
        EXPECT_NE(found, nullptr) << command;
        return found != nullptr && mGame->IssueCommand(found, target, childId, false, true);
    }

    // The classes of the object's list from the head, space-separated.
    static std::string Classes(EGenericObject& object)
    {
        std::string text;
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            text += std::string(i > 0 ? " " : "") + list.GetAt(i)->GetClassName();
        return text;
    }

    QOR::Game* mGame = nullptr;
    CommandMission* mMission = nullptr;
    kit::Vector mClicked{300.0f, 0.0f, 0.0f};
};

} // namespace persontest
