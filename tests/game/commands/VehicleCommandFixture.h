#pragma once
// What the vehicle, boarding and aircraft command tests share: the handle
// fixture's scene and commands, a running game whose command position the
// test sets, a route finder whose flying ground the test chooses, and
// issuing a command for one selected unit through the game controller.

#include "game/commands/interface/HandleTestFixture.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/controller/Game.h"
#include "game/objects/CommandBarHooks.h"
#include "game/router/ERouteFinder.h"
#include "platform/kit/KitInput.h"

#include <string>
#include <vector>

namespace vehiclecommandtest
{

class VehicleCommandTest : public handletest::HandleTest
{
protected:
    void SetUp() override
    {
        HandleTest::SetUp();
        mGame = StartGame(0);
        GetCommandBarHooks().clickedPosition = [this] { return mClicked; };
        ERouteFinder::Create();
        ERouteFinder::GetInstance()->SetSpeedFactorQuery([this](int32_t movementClass, const kit::Vector& at)
                                                         { return SpeedFactor(movementClass, at); });
    }
    void TearDown() override
    {
        ReleaseKeys();
        HandleTest::TearDown();
        ERouteFinder::Destroy();
        GetCommandBarHooks() = CommandBarHooks();
        QOR::Game::Destroy();
    }

    // Flying ground everywhere but beyond x = mNoFlyBeyond.
    float SpeedFactor(int32_t movementClass, const kit::Vector& at) const
    {
        mAskedClass = movementClass;
        return at.x > mNoFlyBeyond ? 0.0f : 1.0f;
    }

    static void SetKey(const char* name, bool down)
    {
        kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(kit::FindKeyCode(name), down);
    }
    static void ReleaseKeys()
    {
        SetKey("E", false);
        SetKey("Delete", false);
    }

    EVehicle* AddUnitVehicle(int32_t functionType, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        EVehicle* vehicle = AddVehicle(at);
        vehicle->SetFunctionType(functionType);
        vehicle->mCommandable = true;
        return vehicle;
    }

    // Selects only the unit, which takes orders and has the command, and
    // issues the command on the target.
    bool Issue(ECommand* command, EGenericObject* unit, EGenericObject* target)
    {
        unit->mCommandable = true;
        if (!unit->HasCommand(command))
            unit->AssignCommand(command->GetName(), 1);
        mScene->ClearSelection(false);
        EXPECT_TRUE(mScene->AddToSelection(unit, false));
        return mGame->IssueCommand(command, target, 0, false, true);
    }

    static std::vector<std::string> Actions(EGenericObject* object)
    {
        std::vector<std::string> names;
        EActionList& list = object->GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }

    QOR::Game* mGame = nullptr;
    kit::Vector mClicked{0.0f, 0.0f, 0.0f};
    float mNoFlyBeyond = 1.0e9f;
    mutable int32_t mAskedClass = -1;
};

} // namespace vehiclecommandtest
