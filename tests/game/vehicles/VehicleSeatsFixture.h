/*
 * Sets up a small game for a test and takes it down again, so that seats, transports and crews run
 * against the engine's own scene and managers. A test writes unit files and enters prototypes
 * first, then has the catalogue scan them, and only then adds vehicles and makes their crews. What
 * the vehicle reports on the way lands in the recording mission, where the test reads it back.
 * Prototypes belong to the fixture, while persons and vehicles go into the scene, so tear-down
 * empties the scene before it lets go of the prototypes.
 */
#pragma once
// What the seat and crew tests share: the prototype test tree with a game
// controller and a recording mission, the commands that crew persons carry,
// a unit catalogue read from unit files the test writes, and person and
// vehicle prototypes that the test owns and enters in the manager's index.

#include "../scene/PrototypeTestFixture.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace seatstest
{

// Adds nothing to ECommand but its constructors, so a command in these tests is no more than its
// name.
class NamedCommand : public ECommand
{
public:
    using ECommand::ECommand;
};

// Records what the vehicle tells the mission.
class CrewMission : public EMission
{
public:
    struct Transport
    {
        int32_t personId = -1;
        // what the vehicle showed while the mission was told
        int32_t transported = -1;
        int32_t freePlaces = -1;
        bool personHidden = false;
    };
    void OnTransportedAdded(EVehicle* vehicle, EPerson* person) override
    {
        // The numbers are read during the call, because the vehicle changes right after it;
        // reading them later through a kept pointer would give the state after boarding.
        mTransports.push_back({person->GetId(), vehicle->GetNumTransported(),
                               vehicle->GetFreeTransportPlaces(), person->IsHidden()});
    }
    void OnVehicleCrew(EVehicle* vehicle, std::vector<BLWString>& crew) override
    {
        mCrewVehicle = vehicle;
        // Copied before mChangeCrew runs, so mCrewSeen holds the list as the vehicle offered it,
        // not as the test changed it.
        mCrewSeen = crew;
        if (mChangeCrew)
            mChangeCrew(crew);
    }
    void OnCrewMemberCreated(EPerson* person, EVehicle* vehicle) override
    {
        // Both lists grow together: entry k of mMemberVehicles is the vehicle reported with entry
        // k of mMembers.
        mMembers.push_back(person);
        mMemberVehicles.push_back(vehicle);
    }

    std::vector<Transport> mTransports;
    // Stays null until a vehicle offers a crew list, which is how a test tells that the mission
    // was not asked.
    EVehicle* mCrewVehicle = nullptr;
    std::vector<BLWString> mCrewSeen;
    // Empty unless a test sets it. It gets the vehicle's own list by reference, so its edits reach
    // the caller.
    std::function<void(std::vector<BLWString>&)> mChangeCrew;
    std::vector<EPerson*> mMembers;
    std::vector<EVehicle*> mMemberVehicles;
};

// Every command a crew person or vehicle of these tests may carry.
inline const char* const kCrewCommands[] = {
    "Heal",         "AimedShot",       "Repair",   "ScoutHouse", "Extinguish",  "GetShears",
    "UseRoadBlock", "GetFlashgrenade", "SendDog",  "SendDrone",  "SendDroneFW", "bark",
    "Dive",         "MoveTo",          "EmptyCar", "GoHome",
};

class VehicleSeatsTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        ECommandManager::Create();
        for (const char* name : kCrewCommands)
            new NamedCommand(name);
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        // The fixture keeps this pointer only to read the records and does not delete the mission
        // itself.
        mMission = new CrewMission();
        mGame->SetMission(mMission);
        mCatalogue = UnitCatalogue::Create();
        WriteData("Models/Persons/civilian.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/persons/civilian.model"));
        WriteData("Models/Vehicles/van.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/van.model"));
    }

    void TearDown() override
    {
        // The actors go first, while the game, the catalogue and their prototypes still exist. The
        // prototypes in mOwned go last, after the base class has finished, because Know was given
        // plain pointers to them.
        mScene->Clear();
        UnitCatalogue::Destroy();
        QOR::Game::Destroy();
        ECommandManager::Destroy();
        PrototypeTest::TearDown();
        mOwned.clear();
    }

    // A person prototype entered in the manager's index under the file.
    EPersonPrototype* PersonPrototype(const std::string& file, const char16_t* name, int32_t role,
                                      std::initializer_list<const char*> commands = {})
    {
        auto prototype =
            std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(name), BLWString(file.c_str()));
        prototype->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        prototype->mRole = role;
        for (const char* command : commands)
            prototype->AddCommand(BLString(command));
        // Taken before the move, which leaves the unique_ptr null. The object itself stays where
        // it is, so the pointer is good until TearDown clears mOwned.
        EPersonPrototype* raw = prototype.get();
        Know(file, raw);
        mOwned.push_back(std::move(prototype));
        return raw;
    }

    EVehiclePrototype* VehiclePrototype(const std::string& file, const char16_t* name, int32_t type = 17,
                                        std::initializer_list<const char*> commands = {})
    {
        auto prototype =
            std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(name), BLWString(file.c_str()));
        prototype->mModelName = BLWString(u"mod:Models/Vehicles/van.model");
        prototype->mTaskType = type;
        for (const char* command : commands)
            prototype->AddCommand(BLString(command));
        EVehiclePrototype* raw = prototype.get();
        Know(file, raw);
        mOwned.push_back(std::move(prototype));
        return raw;
    }

    // A personnel unit of the police whose level-0 prototype is the file.
    void PersonnelUnit(const std::string& id, const std::string& file) const
    {
        // The id serves as both folder name and XML id. The prototype file is only named here and
        // need not exist, which the tests use for a missing crew member.
        WriteData("Units/Personnel/Police/" + id + "/unit.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<unit id=\"" + id +
                      "\"><campaign><missions value=\"0\"><prototype name=\"" + file +
                      "\"/><price value=\"100\"/></missions></campaign></unit>\n");
    }
    // A police vehicle unit with the crew, in order.
    void VehicleUnit(const std::string& id, const std::vector<std::string>& crew) const
    {
        // One element per member, in the order given; an id that occurs twice is written twice,
        // and an empty crew gives an empty personnel element.
        std::string personnel;
        for (const std::string& member : crew)
            personnel += "<unit id=\"" + member + "\"><defaultcount value=\"1\"/></unit>";
        WriteData("Units/Vehicles/Police/" + id + "/unit.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<unit id=\"" + id +
                      "\"><campaign><missions value=\"0\"><prototype name=\"mod:Prototypes/Vehicles/Police/" +
                      id + ".k7p\"/><speed value=\"90\"/><personnel>" + personnel +
                      "</personnel></missions></campaign></unit>\n");
    }

    EPerson* AddPerson(EPrototype* prototype = nullptr)
    {
        // Without a prototype the person is a bare actor, enough for tests of seats alone.
        EPerson* person = prototype != nullptr
                              ? EActor::AsPerson(mScene->CreateObject(prototype, -1))
                              : static_cast<EPerson*>(mScene->AddActor(new EPerson(), false));
        // The ASSERT macros need a function that returns nothing, so a failure here is recorded
        // and the caller still gets the null pointer.
        EXPECT_NE(person, nullptr);
        return person;
    }

    EVehicle* AddVehicle(EPrototype* prototype = nullptr)
    {
        EVehicle* vehicle = prototype != nullptr
                                ? EActor::AsVehicle(mScene->CreateObject(prototype, -1))
                                : static_cast<EVehicle*>(mScene->AddActor(new EVehicle(), false));
        EXPECT_NE(vehicle, nullptr);
        return vehicle;
    }

    QOR::Game* mGame = nullptr;
    CrewMission* mMission = nullptr;
    UnitCatalogue* mCatalogue = nullptr;
    // Holds person and vehicle prototypes alike and only grows during a test, so its size can
    // serve to number new files.
    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

} // namespace seatstest
