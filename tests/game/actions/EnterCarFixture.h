#pragma once
// What the boarding tests share: the seat tests' game with a mission that
// keeps its counters, the commands the boarding rules ask about, recording
// stand-ins for the classes that have not landed (leave-car, return-to-base
// ...), a ticking clock, and persons and vehicles made and placed in one
// call.

#include "../vehicles/VehicleSeatsFixture.h"
#include "OrderLegTestActions.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace entercartest
{

// Keeps the counters of the base.
class BoardingMission : public EMission
{
};

class EnterCarTest : public seatstest::VehicleSeatsTest
{
protected:
    void SetUp() override
    {
        VehicleSeatsTest::SetUp();
        ERouteFinder::Create();
        for (const char* name : {"PutInCar", "Lift"})
            new seatstest::NamedCommand(name);
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mBoardingMission = new BoardingMission();
        // the seat fixture's mission goes with the replacement
        mGame->SetMission(mBoardingMission);
        mMission = nullptr;
        // one tick sets the clock's tick length (1/20 s)
        mGame->GetClock().Tick();
        if (EGameSound::GetInstance() == nullptr)
        {
            EGameSound::Create();
            mOwnsSound = true;
        }
        mConsole->Forget();
    }

    void TearDown() override
    {
        mScene->Clear();
        if (mOwnsSound)
            EGameSound::Destroy();
        ERouteFinder::Destroy();
        VehicleSeatsTest::TearDown();
    }

    // A squad person at the point with the commands.
    EPerson* Person(const kit::Vector& at, std::initializer_list<const char*> commands = {},
                    EPrototype* prototype = nullptr)
    {
        EPerson* person = AddPerson(prototype);
        person->SetRole(kPersonRoleSquad);
        for (const char* command : commands)
            person->AssignCommand(BLString(command), 1);
        person->SetTransformRaw(at, kit::Matrix3());
        return person;
    }

    // A vehicle of the function type with its seats and transport places.
    EVehicle* Vehicle(int32_t type, int32_t seats, int32_t places,
                      const kit::Vector& at = kit::Vector(0, 0, 0))
    {
        EVehicle* vehicle = AddVehicle();
        vehicle->SetFunctionType(type);
        vehicle->SetNumSeats(seats, true);
        vehicle->SetNumTransportPlaces(places, true);
        vehicle->SetTransformRaw(at, kit::Matrix3());
        return vehicle;
    }

    // The owner carries the other person (a patient on the stretcher).
    static void Carry(EPerson& carrier, EPerson& carried)
    {
        carrier.AddContained(&carried);
        carried.SetCarrier(&carrier, false);
    }
    // The owner leads the other person (a prisoner, a dog).
    static void Lead(EPerson& leader, EPerson& follower)
    {
        leader.mLinkedPersonId = follower.GetId();
        follower.SetCarried(true, &leader);
    }

    // Runs the object's list once and answers the result.
    static int32_t Step(EGenericObject& object) { return object.GetActionList().Update(); }
    // Runs until the head has ended (at most the limit); the number of
    // ticks it took, the last result in `result`.
    static int32_t RunToEnd(EGenericObject& object, int32_t& result, int32_t limit = 200)
    {
        const EAction* head = object.GetCurrentAction();
        for (int32_t tick = 1; tick <= limit; ++tick)
        {
            result = Step(object);
            if (object.GetCurrentAction() != head || result != kActionRunning)
                return tick;
        }
        return -1;
    }

    static std::vector<std::string> Classes(const EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < object.GetActionCount(); ++i)
            names.emplace_back(const_cast<EGenericObject&>(object).GetActionList().GetAt(i)->GetClassName());
        return names;
    }

    static int32_t Sounds() { return EGameSound::GetInstance()->GetCounter(); }

    // The action's save record, as a save body holds it.
    std::string SaveRecordOf(EAction& action)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(RecordPath("record.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(action.SerializeTo(&archive));
        }
        return ReadFile("record.vsg");
    }
    bool ReadSaveRecord(EAction& action, const std::string& bytes)
    {
        WriteFile("load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(RecordPath("load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        return action.SerializeFrom(&archive);
    }
    BLWString RecordPath(const std::string& name) const { return FSDevice::FromOsPath(Path(name).string()); }

    BoardingMission* mBoardingMission = nullptr;
    bool mOwnsSound = false;
};

} // namespace entercartest
