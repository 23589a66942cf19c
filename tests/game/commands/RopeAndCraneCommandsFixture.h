#pragma once
// What the tests of the ladder basket, rope, crane, pulling and diving
// commands share: a running game whose command bar reports the clicked
// position the test sets, the command manager with the commands the units
// carry, and helpers that put units, houses and objects into the scene and
// issue a command for one selected unit through Game::IssueCommand.

#include "game/SceneTestFixture.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototype.h"
#include "game/vehicles/EVehicle.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

namespace groupcommandtest
{

class GroupCommandTest : public SceneTest
{
public:
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create();
        StartGame(0);
        GetCommandBarHooks().clickedPosition = [this] { return mClick; };
        // the commands units carry beside the one under test; the manager
        // owns them
        for (const char* name : {"Extinguish", "GetShears", "GetGloves", "Repair", "MoveTo"})
            new ECommand(name);
        mConsole->Forget();
    }
    void TearDown() override
    {
        mScene->Clear();
        GetCommandBarHooks() = CommandBarHooks();
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    template <typename T>
    T* Add(T* actor, const kit::Vector& at, float half, float height)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return Place(actor, at, half, height);
    }
    // Placed raw at the point with a box of the half size and the height.
    template <typename T>
    static T* Place(T* actor, const kit::Vector& at, float half, float height)
    {
        actor->SetTransformRaw(at, kit::Matrix3());
        actor->ResetBoundingBox();
        actor->ExtendBoundingBox(kit::Vector(at.x - half, at.y - half, at.z, 1.0f));
        actor->ExtendBoundingBox(kit::Vector(at.x + half, at.y + half, at.z + height, 1.0f));
        return actor;
    }
    // A commandable person with the commands (before its role, which reads
    // them).
    EPerson* AddPerson(int32_t role, std::initializer_list<const char*> commands,
                       const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = new EPerson();
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        Add(person, at, 10.0f, 180.0f);
        person->SetRole(role);
        person->mCommandable = true;
        return person;
    }
    EPerson* AddVictim(int32_t lifeState, const kit::Vector& at = kit::Vector(300.0f, 0.0f, 0.0f))
    {
        EPerson* person = AddPerson(kPersonRoleCivilian, {}, at);
        person->mCommandable = false;
        person->mLifeState = lifeState;
        return person;
    }
    EVehicle* AddVehicle(int32_t functionType, std::initializer_list<const char*> commands,
                         const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* vehicle = new EVehicle();
        for (const char* name : commands)
            vehicle->AssignCommand(BLString(name), 1);
        Add(vehicle, at, 50.0f, 100.0f);
        vehicle->SetFunctionType(functionType);
        vehicle->mCommandable = true;
        return vehicle;
    }
    EObject* AddObject(const kit::Vector& at = kit::Vector(300.0f, 0.0f, 0.0f))
    {
        return Add(new EObject(), at, 20.0f, 50.0f);
    }
    // An open house whose entrance is a window a floor up (wide), or on the
    // ground (narrow).
    EOpenHouse* AddHouse(bool wide, const kit::Vector& at = kit::Vector(1000.0f, 0.0f, 0.0f))
    {
        // the prototype outlives the scene, which the fixture clears later
        static const auto prototype = []
        {
            auto made = std::make_unique<EOpenHousePrototype>(BLWString(u""), BLWString(u"Window house"),
                                                              BLWString(u"mod:Prototypes/Test/window.k7p"));
            EPrototypeDoor door;
            door.mId = 21;
            door.mEntrance = true;
            door.SetPosition(kit::Vector(100.0f, 0.0f, 400.0f));
            made->AddDoor(door);
            return made;
        }();
        return Add(new EOpenHouse(wide ? prototype.get() : nullptr), at, 200.0f, 600.0f);
    }
    // The house names the person as the one waiting at its window.
    static void SetWaiting(EOpenHouse& house, EPerson& person, const char16_t* name)
    {
        person.SetName(BLWString(name));
        house.mLinkName2 = BLWString(name);
        house.mHasLink2 = true;
    }

    // Issues the command with the unit alone selected. Deselecting gives
    // back the commands a first click locked, so a unit already selected
    // alone stays selected.
    bool Issue(ECommand* command, EGenericObject* unit, EGenericObject* target, int32_t childId = 0)
    {
        const auto& selection = mScene->GetSelection();
        if (selection.size() != 1 || selection.front() != unit)
        {
            mScene->ClearSelection(false);
            EXPECT_TRUE(mScene->AddToSelection(unit, false));
        }
        unit->AssignCommand(command->GetName(), 1);
        return QOR::Game::GetInstance()->IssueCommand(command, target, childId, false, true);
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
    // Where the object's last queued movement ends; false without one.
    static bool LastOrderTarget(EGenericObject& object, kit::Vector& target)
    {
        const EActionList& list = object.GetActionList();
        for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        {
            if (list.GetAt(i)->GetOrderTarget(target))
                return true;
        }
        return false;
    }
    template <typename T>
    static T* ActionAt(EGenericObject& object, int32_t index)
    {
        EActionList& list = object.GetActionList();
        return index < list.GetCount() ? dynamic_cast<T*>(list.GetAt(index)) : nullptr;
    }

    kit::Vector mClick{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace groupcommandtest
