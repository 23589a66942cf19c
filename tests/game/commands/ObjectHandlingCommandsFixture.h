#pragma once
// What the object handling, placement and weapon command tests share: a
// fresh scene with the whole command set, a running single-player game
// with a mission whose counters and aimed-shot range the test sets, the
// cursor position the commands read, and helpers that put selected units
// and targets into the scene and read back what a command queued.

#include "game/SceneTestFixture.h"

#include "game/actions/EAction.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVehicle.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace handlingtest
{

class RangeMission : public EMission
{
public:
    float GetAimedShotRange(EPerson*, EGenericObject*) override { return mRange; }
    float mRange = 0.0f;
};

class CommandIssueTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create()->CreateAll();
        mGame = StartGame(0);
        mMission = new RangeMission();
        mGame->SetMission(mMission);
        GetCommandBarHooks().clickedPosition = [this] { return mCursor; };
        mConsole->Forget();
    }
    void TearDown() override
    {
        GetCommandBarHooks() = CommandBarHooks();
        mScene->Clear();
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    static ECommand* Command(const char* name)
    {
        ECommand* command = ECommandManager::GetInstance()->Find(BLString(name));
        EXPECT_NE(command, nullptr) << name;
        return command;
    }
    template <typename T>
    T* Add(T* object, const kit::Vector& at, float half = 10.0f)
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetTransformRaw(at, kit::Matrix3());
        object->ResetBoundingBox();
        object->ExtendBoundingBox(kit::Vector(at.x - half, at.y - half, at.z, 1.0f));
        object->ExtendBoundingBox(kit::Vector(at.x + half, at.y + half, at.z + 2.0f * half, 1.0f));
        return object;
    }
    // A commandable person with the commands and the equipment; not
    // selected.
    EPerson* Person(int32_t role, std::initializer_list<const char*> commands, int32_t equipment = 0,
                    const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = Add(new EPerson(), at);
        person->SetRole(role);
        person->mCommandable = true;
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        person->SetEquipment(equipment);
        return person;
    }
    // The same, selected.
    EPerson* Unit(std::initializer_list<const char*> commands, int32_t equipment = 0,
                  const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        EPerson* person = Person(kPersonRoleSquad, commands, equipment, at);
        EXPECT_TRUE(mScene->AddToSelection(person, false));
        return person;
    }
    EVehicle* Vehicle(int32_t functionType, const kit::Vector& at,
                      std::initializer_list<const char*> commands = {})
    {
        auto* vehicle = new EVehicle();
        vehicle->SetFunctionType(functionType);
        vehicle->mCommandable = true;
        for (const char* name : commands)
            vehicle->AssignCommand(BLString(name), 1);
        return Add(vehicle, at, 50.0f);
    }
    EObject* Object(const kit::Vector& at, uint32_t flags = 0)
    {
        auto* object = Add(new EObject(), at);
        object->SetFlags(flags);
        return object;
    }

    bool Issue(const char* name, EGenericObject* target, int32_t childId = 0)
    {
        return mGame->IssueCommand(Command(name), target, childId, false, true);
    }
    // The class names of the unit's queued actions, head first.
    static std::vector<std::string> Queued(EGenericObject& unit)
    {
        std::vector<std::string> names;
        EActionList& list = unit.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }

    QOR::Game* mGame = nullptr;
    RangeMission* mMission = nullptr;
    kit::Vector mCursor{0.0f, 0.0f, 0.0f};
};

} // namespace handlingtest
