// The transport helicopter (type 400): the ordered units it brings from the
// transport menu, its turbine and arrival sound, the cargo slots, the cargo
// lost with a wreck and its save record.

#include "../actions/OrderLegTestActions.h"
#include "../scene/PrototypeTestModels.h"
#include "ArchiveCuts.h"
#include "VehicleSeatsFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/controller/GameHooks.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFTransEvac.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EMemoryArchive.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;

// The transport menu as the HUD keeps it: the order's entries and counts.
struct RecordingMenu
{
    // The vector's order matters: the hooks hand entries out by index, and the tests expect the
    // units in slots and arrival callbacks in that same sequence.
    std::vector<TransportVehicleOrder> vehicles;
    std::vector<BLWString> persons;
    // Counts calls of the clear hook, so a test can tell an order consumed exactly once from one
    // left waiting or cleared twice.
    int32_t clears = 0;

    // The helicopter takes its order while it is being created, so a test that wants cargo on
    // arrival has to install the menu and fill it before AddHeli. The lambdas capture this object
    // by pointer, and it must therefore outlive the hooks.
    void Install()
    {
        GameHooks& hooks = GetGameHooks();
        hooks.hasTransportMenu = [] { return true; };
        hooks.transportVehicleOrder = [this](int32_t index, TransportVehicleOrder& entry)
        {
            // Returning false is how the caller learns that there is no entry at this index; the
            // out parameter is then left untouched. The negative check has to come before the cast
            // to size_t, which would turn -1 into a huge index.
            if (index < 0 || index >= static_cast<int32_t>(vehicles.size()))
                return false;
            entry = vehicles[static_cast<size_t>(index)];
            return true;
        };
        hooks.transportPersonOrder = [this](int32_t index, BLWString& name)
        {
            if (index < 0 || index >= static_cast<int32_t>(persons.size()))
                return false;
            name = persons[static_cast<size_t>(index)];
            return true;
        };
        // Empties both lists as well as counting, so a second reader of the menu finds no units
        // left.
        hooks.clearTransportOrder = [this]
        {
            ++clears;
            vehicles.clear();
            persons.clear();
        };
    }
    // The hooks are global and would otherwise keep pointing at a menu that dies with its test. It
    // is static because it touches nothing but the hooks, and running it without an earlier
    // Install does no harm.
    static void Uninstall()
    {
        GameHooks& hooks = GetGameHooks();
        hooks.hasTransportMenu = nullptr;
        hooks.transportVehicleOrder = nullptr;
        hooks.transportPersonOrder = nullptr;
        hooks.clearTransportOrder = nullptr;
    }
};

// Records the arrival callbacks in the order they come, so the tests can compare them with the
// slot order. The same mission object also holds the loss counters that the destruction tests
// read.
class ArrivalMission : public seatstest::CrewMission
{
public:
    void OnVehicleArrived(EVehicle* vehicle) override { mVehicles.push_back(vehicle); }
    void OnPersonArrived(EPerson* person) override { mPersons.push_back(person); }
    std::vector<EVehicle*> mVehicles;
    std::vector<EPerson*> mPersons;
};

// A vehicle that runs a step while the scene copies it for the network.
class CopiedVehicle : public EVehicle
{
public:
    using EVehicle::EVehicle;
    // The callback runs before the vehicle writes itself, which puts the test's step inside the
    // scene's copying. With no callback set the class behaves like a plain vehicle, and the save
    // test uses it that way.
    bool SerializeTo(EArchive* archive) override
    {
        if (mWhileCopied)
            mWhileCopied();
        return EVehicle::SerializeTo(archive);
    }
    // Sets the prototype pointer and nothing else. The equipment appears later, when the test
    // calls SetFunctionType, so the test decides what the scene and the menu look like at that
    // moment.
    void TakePrototypeOnly(EPrototype* prototype) { mPrototype = prototype; }
    std::function<void()> mWhileCopied;
};

// These paths are the keys under which SetUp makes the prototypes known; the tests use the same
// strings in orders and in mKnown lookups, so both sides must stay identical.
constexpr const char* kTurbineFile = "mod:Prototypes/Objects/ObjectChildren/transevac_turbine.k7p";
constexpr const char* kDoorFile = "mod:Prototypes/Objects/ObjectChildren/transevac_door.k7p";
constexpr const char* kHeliFile = "mod:Prototypes/Vehicles/Ambulance/transevac.k7p";
constexpr const char* kBareHeliFile = "mod:Prototypes/Vehicles/Ambulance/transevac_bare.k7p";
constexpr const char* kCarFile = "mod:Prototypes/Vehicles/Police/car.k7p";
constexpr const char* kVanFile = "mod:Prototypes/Vehicles/Police/van.k7p";
constexpr const char* kMedicFile = "mod:Prototypes/Persons/Police/medic.k7p";
constexpr const char* kHandlerFile = "mod:Prototypes/Persons/Police/handler.k7p";
constexpr const char* kDogFile = "mod:Prototypes/Persons/Ambulance/rescuedog.k7p";

class TransEvacTest : public seatstest::VehicleSeatsTest
{
protected:
    void SetUp() override
    {
        VehicleSeatsTest::SetUp();
        new seatstest::NamedCommand("GoHome");
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mArrivals = new ArrivalMission();
        mGame->SetMission(mArrivals);
        // One box model serves both the turbine and the door, since the tests compare prototypes
        // and positions but not shapes.
        WriteData("Models/Objects/turbine.model", prototest::BoxGltf(10.0f, 10.0f, 5.0f));

        auto turbine = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""),
                                                    BLWString(u"Turbine"), BLWString(kTurbineFile));
        turbine->mModelName = BLWString(u"mod:Models/Objects/turbine.model");
        // The raw pointer has to be taken before the move below, which leaves the unique_ptr
        // empty. mOwned keeps the prototype alive from then on.
        mTurbine = turbine.get();
        Know(kTurbineFile, mTurbine);
        mOwned.push_back(std::move(turbine));
        auto door = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Door"),
                                                 BLWString(kDoorFile));
        door->mModelName = BLWString(u"mod:Models/Objects/turbine.model");
        mDoor = door.get();
        Know(kDoorFile, mDoor);
        mOwned.push_back(std::move(door));

        mHeli = VehiclePrototype(kHeliFile, u"TransEvac", EVFTransEvac::kType);
        EPrototypeChild* child = mHeli->AddChild(mTurbine);
        // The part is found by its child name. The sample files spell the names in lower case and
        // this fixture in mixed case, and both are expected to work, so the lookup must not depend
        // on case.
        child->mName = BLWString(u"Turbine");
        // This rest offset is what the turbine tests calculate with: a helicopter at (1000, 500,
        // 0) puts its turbine at (960, 500, 90).
        child->SetPosition(Vector(-40.0f, 0.0f, 90.0f));
        child = mHeli->AddChild(mDoor);
        child->mName = BLWString(u"DummyDoor");
        // Same vehicle type but no children, for the case where the equipment finds no turbine.
        mBareHeli = VehiclePrototype(kBareHeliFile, u"TransEvacBare", EVFTransEvac::kType);

        // Both vehicles are given GoHome on purpose: the check that an ordered unit lacks the
        // command proves something only if its prototype had it.
        VehiclePrototype(kCarFile, u"Car", 17, {"GoHome"});
        VehiclePrototype(kVanFile, u"Van", 17, {"GoHome"});
        // Besides name and file, the two persons differ in one command. The tests expect the one
        // with Heal to arrive with the case, and the one with SendDog to arrive without it but
        // with a dog.
        PersonPrototype(kMedicFile, u"Medic", 2, {"Heal", "GoHome"});
        PersonPrototype(kHandlerFile, u"Handler", 2, {"SendDog", "GoHome"});
        // No order names the dog. It enters the scene as a companion of the handler, so its
        // prototype has to be known although it has no personnel unit.
        PersonPrototype(kDogFile, u"Dog", 2);
        // Person orders carry unit names, not prototype files, so the names must be in the
        // catalogue before an order can be resolved. The units are set up first and scanned
        // afterwards.
        PersonnelUnit("Medic", kMedicFile);
        PersonnelUnit("Handler", kHandlerFile);
        mCatalogue->ScanUnits();
        // Drops whatever the setup printed, so later console checks see only the messages of the
        // test itself.
        mConsole->Forget();
    }

    void TearDown() override
    {
        // Unhooks the menu before the base class takes its objects down, so nothing during that
        // teardown can reach the order through the hooks.
        RecordingMenu::Uninstall();
        VehicleSeatsTest::TearDown();
    }

    // Any waiting order is loaded inside AddVehicle, before the helicopter is moved to its place.
    // The position matters only to later Update calls, which put the turbine relative to it.
    EVehicle* AddHeli(EVehiclePrototype* prototype = nullptr)
    {
        EVehicle* heli = AddVehicle(prototype != nullptr ? prototype : mHeli);
        if (heli != nullptr)
            heli->SetTransformRaw(Vector(1000.0f, 500.0f, 0.0f), kit::Matrix3());
        return heli;
    }

    static EVFTransEvac& Evac(EVehicle* vehicle)
    {
        auto* equipment = vehicle != nullptr ? dynamic_cast<EVFTransEvac*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }

    // Seats, places and speed are set to known values so the loading test can recognise them on
    // the arrived vehicle. An empty alternative means that the entry has just one possible
    // prototype.
    static TransportVehicleOrder Order(const char* file, const char* alternative = "")
    {
        TransportVehicleOrder entry;
        entry.mPrototype = BLWString(file);
        entry.mAlternativePrototype = BLWString(alternative);
        entry.mSeats = 3;
        entry.mTransportPlaces = 1;
        entry.mSpeed = 90.0f;
        return entry;
    }

    // An idle object gives an empty string instead of null, so a failed string comparison prints a
    // readable result.
    static const char* HeadName(EGenericObject* object)
    {
        const EAction* head = object->GetCurrentAction();
        return head != nullptr ? head->GetClassName() : "";
    }

    RecordingMenu mMenu;
    ArrivalMission* mArrivals = nullptr;
    EPrototype* mTurbine = nullptr;
    EPrototype* mDoor = nullptr;
    EVehiclePrototype* mHeli = nullptr;
    EVehiclePrototype* mBareHeli = nullptr;
};

// ---- Init and the arrival sound ----

TEST_F(TransEvacTest, WithoutTheMenuNothingIsLoadedAndNoSoundEverPlays)
{
    EVehicle* heli = AddHeli();
    ASSERT_NE(heli, nullptr);
    EVFTransEvac& evac = Evac(heli);
    EXPECT_NE(evac.GetTurbine(), nullptr);
    EXPECT_EQ(evac.GetDoorPrototype(), mDoor);
    EXPECT_FALSE(evac.IsAircraft());
    EXPECT_EQ(evac.CountVehicles(), 0);
    EXPECT_TRUE(heli->IsPlayerUnit());
    // The value has three stages in these tests: -1 when no sound is due, 0 when it is armed but
    // not yet played, and a positive handle once Update has started it.
    EXPECT_EQ(evac.GetArrivalSound(), -1);
    // Several updates, to show that -1 is a lasting state and not merely a delay before the sound.
    for (int k = 0; k < 3; ++k)
        evac.Update();
    EXPECT_EQ(evac.GetArrivalSound(), -1);
    EXPECT_FALSE(heli->HasAction("EActionUnloadTransEvac"));
}

// A menu that is present but empty still counts as an arrival: the order is cleared, the
// helicopter stops being a player unit and the sound goes from -1 to 0. Only the unload action is
// left out, as there is no cargo for it.
TEST_F(TransEvacTest, AnEmptyOrderArmsTheSoundWhichPlaysOnceAtTheTurbine)
{
    mMenu.Install();
    EVehicle* heli = AddHeli();
    ASSERT_NE(heli, nullptr);
    EVFTransEvac& evac = Evac(heli);
    EXPECT_EQ(mMenu.clears, 1);
    EXPECT_FALSE(heli->IsPlayerUnit());
    EXPECT_EQ(evac.CountVehicles() + evac.CountPersons(), 0);
    EXPECT_FALSE(heli->HasAction("EActionUnloadTransEvac"));
    EXPECT_EQ(evac.GetArrivalSound(), 0);

    evac.Update();
    // the turbine sits at the vehicle plus its rest offset
    EXPECT_TRUE(evac.GetTurbine()->GetPosition().IsNear(Vector(960.0f, 500.0f, 90.0f), 1e-3f));
    const int32_t handle = evac.GetArrivalSound();
    EXPECT_GT(handle, 0);
    // networked: the clients hear it too
    EXPECT_TRUE(EGameSound::IsNetworkHandle(handle));
    // Moving the helicopter between two updates separates the two jobs of Update: the turbine
    // follows to 0 - 40 = -40, while the unchanged handle shows that the sound was not started
    // again.
    heli->SetTransformRaw(Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    evac.Update();
    EXPECT_EQ(evac.GetArrivalSound(), handle);
    EXPECT_TRUE(evac.GetTurbine()->GetPosition().IsNear(Vector(-40.0f, 0.0f, 90.0f), 1e-3f));

    // without a turbine the armed sound never plays
    EVehicle* bare = AddHeli(mBareHeli);
    // The bare helicopter is armed by the same empty order, so its 0 comes from Init. It stays 0
    // because Update has no turbine to play the sound at.
    EVFTransEvac& bareEvac = Evac(bare);
    EXPECT_EQ(bareEvac.GetTurbine(), nullptr);
    EXPECT_EQ(bareEvac.GetArrivalSound(), 0);
    bareEvac.Update();
    EXPECT_EQ(bareEvac.GetArrivalSound(), 0);
}

// Init runs twice here. The first run happens without a menu and leaves the sound at -1; the
// second is triggered from inside the network copy, with an order waiting. Everything checked
// afterwards is the effect of that second run.
TEST_F(TransEvacTest, InitWhileTheSceneBuildsACopyLoadsNothingButClearsTheOrder)
{
    auto* heli = new CopiedVehicle();
    heli->TakePrototypeOnly(mHeli);
    ASSERT_EQ(mScene->AddActor(heli, false), heli);
    heli->SetFunctionType(EVFTransEvac::kType);
    // Set after the first Init, so that the later check can show the second one leaving the flag
    // alone; a normal arrival with a menu would clear it.
    heli->SetPlayerUnit(true);
    // The menu must not be installed earlier: SetFunctionType above would then load the order at
    // once and leave nothing for the run during the copy.
    mMenu.Install();
    mMenu.vehicles.push_back(Order(kCarFile));
    mMenu.persons.emplace_back(u"Medic");
    const size_t actors = mScene->GetActors().GetCount();
    heli->mWhileCopied = [&] { heli->GetEquipment()->Init(); };
    mScene->MakeNetworkCopy(heli);

    EVFTransEvac& evac = Evac(heli);
    // An unchanged count shows both that no ordered unit was created and that the network copy did
    // not stay among the scene's actors.
    EXPECT_EQ(mScene->GetActors().GetCount(), actors);
    EXPECT_EQ(evac.CountVehicles() + evac.CountPersons(), 0);
    EXPECT_EQ(evac.GetArrivalSound(), -1);
    EXPECT_TRUE(heli->IsPlayerUnit());
    // The order is used up although nobody came, so it cannot be delivered by a later helicopter.
    EXPECT_EQ(mMenu.clears, 1);
    EXPECT_TRUE(mMenu.vehicles.empty());
    evac.Update();
    EXPECT_EQ(evac.GetArrivalSound(), -1);
}

// ---- The ordered units ----

TEST_F(TransEvacTest, TheOrderedUnitsArriveHiddenInTheSlotsAndTheUnloadStarts)
{
    // The unknown file stands between two good ones on purpose. Car, unknown, van must end up as
    // car in slot 0 and van in slot 1, without a gap for the skipped entry.
    mMenu.Install();
    mMenu.vehicles.push_back(Order(kCarFile));
    mMenu.vehicles.push_back(Order("mod:Prototypes/Vehicles/Police/missing.k7p"));
    mMenu.vehicles.push_back(Order(kVanFile));
    mMenu.persons.emplace_back(u"Medic");
    mMenu.persons.emplace_back(u"Handler");
    EVehicle* heli = AddHeli();
    ASSERT_NE(heli, nullptr);
    EVFTransEvac& evac = Evac(heli);

    // the missing prototype is skipped without a word of its own
    ASSERT_EQ(evac.CountVehicles(), 2);
    EXPECT_FALSE(mConsole->Has("Unknown Prototype"));
    for (uint32_t k = 0; k < 2; ++k)
    {
        EVehicle* vehicle = evac.GetVehicle(k);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_TRUE(vehicle->IsHidden());
        // These values come from the order entry. The speed is converted on the way: the 90 of the
        // order becomes a move speed of 10, a ninth of it.
        EXPECT_EQ(vehicle->mNumSeats, 3);
        EXPECT_EQ(vehicle->mNumTransportPlaces, 1);
        EXPECT_FLOAT_EQ(vehicle->GetMoveSpeed(), 10.0f);
        EXPECT_FALSE(vehicle->HasCommand(BLString("GoHome")));
    }
    EXPECT_EQ(evac.GetVehicle(0)->GetPrototype(), mKnown[kCarFile]);
    EXPECT_EQ(evac.GetVehicle(1)->GetPrototype(), mKnown[kVanFile]);
    // The mission hears of each vehicle once and in slot order, and not at all of the entry that
    // was skipped.
    EXPECT_EQ(mArrivals->mVehicles, (std::vector<EVehicle*>{evac.GetVehicle(0), evac.GetVehicle(1)}));

    ASSERT_EQ(evac.CountPersons(), 2);
    EPerson* medic = evac.GetPerson(0);
    EPerson* handler = evac.GetPerson(1);
    ASSERT_NE(medic, nullptr);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(medic->IsHidden());
    EXPECT_FALSE(medic->HasCommand(BLString("GoHome")));
    EXPECT_TRUE(handler->IsHidden());
    EXPECT_EQ(medic->GetEquipment(), EPerson::kEquipmentCase);
    EXPECT_EQ(handler->GetEquipment(), 0);
    EXPECT_EQ(mArrivals->mPersons, (std::vector<EPerson*>{medic, handler}));

    // the handler's dog: hidden, carried by it, parked at it, in no slot
    EPerson* dog = nullptr;
    // The dog is in no cargo slot, so the equipment cannot hand it out; the search goes through
    // all actors and picks the person with the dog's prototype.
    const EScene::ActorMap& actors = mScene->GetActors();
    for (const EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        EPerson* person = EActor::AsPerson(node->mValue);
        if (person != nullptr && person->GetPrototype() == mKnown[kDogFile])
            dog = person;
    }
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->IsHidden());
    EXPECT_EQ(dog->mCarried, 1);
    EXPECT_EQ(dog->mCarrierPersonId, handler->GetId());
    EXPECT_EQ(dog->mLinkedPersonId, handler->GetId());

    // started (twice), the second insertion replacing the first
    EXPECT_EQ(heli->GetActionList().GetCount(), 1);
    EXPECT_STREQ(HeadName(heli), "EActionUnloadTransEvac");
    EXPECT_FALSE(heli->IsPlayerUnit());
    // Armed but silent, since no Update has run yet.
    EXPECT_EQ(evac.GetArrivalSound(), 0);
    EXPECT_EQ(mMenu.clears, 1);
}

// The ordered helicopter is itself of the transport type, so its own Init runs while the outer one
// is still working through the menu. It must neither take entries nor clear the list: the car that
// follows it still reaches slot 1 of the outer helicopter, and the single clear is the outer
// one's.
TEST_F(TransEvacTest, AnOrderedTransportHelicopterComesEmptyAndLeavesTheOrderToTheFirst)
{
    mMenu.Install();
    mMenu.vehicles = {Order(kHeliFile), Order(kCarFile)};
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    ASSERT_EQ(evac.CountVehicles(), 2);
    EVFTransEvac& inner = Evac(evac.GetVehicle(0));
    EXPECT_EQ(inner.CountVehicles(), 0);
    EXPECT_EQ(inner.GetArrivalSound(), -1);
    EXPECT_NE(inner.GetTurbine(), nullptr);
    EXPECT_EQ(evac.GetVehicle(1)->GetPrototype(), mKnown[kCarFile]);
    EXPECT_EQ(mMenu.clears, 1);
}

TEST_F(TransEvacTest, TheAlternativePrototypeComesOnlyWhenTheDiceAreOdd)
{
    mMenu.Install();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        // The test draws the number first to learn its parity, then seeds again so that the
        // loading code draws the same one. An odd number must bring the van, an even one the car.
        // Any other draw made between the reseeding and the choice would shift the result.
        BLSRand(seed);
        const bool odd = (BLRand() & 1) != 0;
        BLSRand(seed);
        // The order has to be filled again in each round, because the helicopter of the previous
        // round cleared it.
        mMenu.vehicles = {Order(kCarFile, kVanFile), Order(kCarFile)};
        EVehicle* heli = AddHeli();
        EVFTransEvac& evac = Evac(heli);
        ASSERT_EQ(evac.CountVehicles(), 2);
        EXPECT_EQ(evac.GetVehicle(0)->GetPrototype(), mKnown[odd ? kVanFile : kCarFile]);
        // no alternative: no throw of the dice either
        EXPECT_EQ(evac.GetVehicle(1)->GetPrototype(), mKnown[kCarFile]);
        BLSRand(seed);
        BLRand();
        const int next = BLRand();
        BLSRand(seed);
        BLRand();
        EXPECT_EQ(BLRand(), next);
    }
}

TEST_F(TransEvacTest, APersonUnitTheCatalogueDoesNotListHasNoPrototypeAndIsSkipped)
{
    mMenu.Install();
    // The unknown name comes first, so the test also shows that the medic moves up into slot 0
    // instead of leaving it empty.
    mMenu.persons = {BLWString(u"Nobody"), BLWString(u"Medic")};
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    ASSERT_EQ(evac.CountPersons(), 1);
    EXPECT_EQ(evac.GetPerson(0)->GetPrototype(), mKnown[kMedicFile]);
    EXPECT_EQ(evac.GetPerson(0)->mUpgradeLevel, 0);
}

// There are twelve person slots. With eleven taken, the first of two ordered medics fills the last
// one and the second finds no room; he is still created, but not hidden.
TEST_F(TransEvacTest, UnitsBeyondFreeSlotsStayInTheSceneVisible)
{
    mMenu.Install();
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    // eleven persons already aboard
    for (int k = 0; k < 11; ++k)
        ASSERT_TRUE(evac.AddPerson(AddPerson(mKnown[kMedicFile])));
    // The order is filled only now and loaded by a direct call, because the helicopter already
    // consumed the empty order when it was created and the slots had to be filled in between.
    mMenu.persons = {BLWString(u"Medic"), BLWString(u"Medic")};
    evac.LoadOrderedUnits();
    EXPECT_EQ(evac.CountPersons(), 12);
    // Everyone who got a slot was hidden by AddPerson, so the persons still visible are exactly
    // those who were left over.
    std::vector<EPerson*> visible;
    const EScene::ActorMap& actors = mScene->GetActors();
    for (const EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        EPerson* person = EActor::AsPerson(node->mValue);
        if (person != nullptr && !person->IsHidden())
            visible.push_back(person);
    }
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0]->GetPrototype(), mKnown[kMedicFile]);
}

// ---- Cargo slots ----

TEST_F(TransEvacTest, CargoSlotsHoldIdentifiersAndAGoneObjectReadsAsEmpty)
{
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    std::vector<EVehicle*> cars;
    for (int k = 0; k < 9; ++k)
        cars.push_back(AddVehicle(mKnown[kCarFile]));
    for (int k = 0; k < 8; ++k)
        ASSERT_TRUE(evac.AddVehicle(cars[static_cast<size_t>(k)]));
    // All eight vehicle slots are taken. A refused vehicle must stay visible, so hiding may happen
    // only once a slot has been found.
    EXPECT_FALSE(evac.AddVehicle(cars[8]));
    EXPECT_FALSE(cars[8]->IsHidden());
    EXPECT_FALSE(evac.AddVehicle(nullptr));
    EXPECT_EQ(evac.CountVehicles(), 8);
    // Indices 8 and 12 are the first ones past the vehicle and person slots; they read as empty
    // instead of reaching beyond the arrays.
    EXPECT_EQ(evac.GetVehicle(8), nullptr);
    EXPECT_EQ(evac.GetPerson(12), nullptr);
    EXPECT_EQ(evac.GetVehicle(3), cars[3]);

    // The second removal fails because the first emptied the slot. Null must fail too, even though
    // slot 3 is now empty: an empty slot does not count as a match for it.
    EXPECT_TRUE(evac.RemoveVehicle(cars[3]));
    EXPECT_FALSE(evac.RemoveVehicle(cars[3]));
    EXPECT_FALSE(evac.RemoveVehicle(nullptr));
    EXPECT_EQ(evac.GetVehicle(3), nullptr);
    // the first empty slot takes the next one
    ASSERT_TRUE(evac.AddVehicle(cars[8]));
    EXPECT_EQ(evac.GetVehicle(3), cars[8]);

    // a cargo vehicle that left the scene leaves an empty slot behind
    mScene->RemoveActor(cars[5]);
    // The slot still refers to the removed car, but the scene no longer finds an object for it.
    // The count follows what can be found, so 8 becomes 7.
    EXPECT_EQ(evac.GetVehicle(5), nullptr);
    EXPECT_EQ(evac.CountVehicles(), 7);

    // an object the scene does not know cannot be held
    EVehicle loose;
    EXPECT_FALSE(evac.AddVehicle(&loose));

    EPerson* person = AddPerson(mKnown[kMedicFile]);
    ASSERT_TRUE(evac.AddPerson(person));
    EXPECT_TRUE(person->IsHidden());
    EXPECT_EQ(evac.GetNumPersons(), 1);
    EXPECT_TRUE(evac.RemovePerson(person));
    EXPECT_EQ(evac.CountPersons(), 0);
}

// ---- Destruction ----

TEST_F(TransEvacTest, AWreckWithCargoDeletesItAndCountsItLost)
{
    mMenu.Install();
    mMenu.vehicles = {Order(kCarFile), Order(kVanFile)};
    mMenu.persons = {BLWString(u"Medic"), BLWString(u"Medic"), BLWString(u"Handler")};
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    ASSERT_EQ(evac.CountVehicles(), 2);
    ASSERT_EQ(evac.CountPersons(), 3);
    // The pointers are collected beforehand because OnDestroyed empties the slots. They stay
    // usable afterwards, as the cargo is given an action that deletes it later and is not deleted
    // on the spot.
    std::vector<EGenericObject*> cargo = {evac.GetVehicle(0), evac.GetVehicle(1), evac.GetPerson(0),
                                          evac.GetPerson(1), evac.GetPerson(2)};
    // Starting at 4 shows that losses are added to the counter and do not replace it: 4 + 3
    // persons = 7. The other two counters start from nothing and show the bare numbers.
    mArrivals->SetCounter("Squad deaths", 4);

    evac.OnDestroyed();
    EXPECT_EQ(mArrivals->GetCounter("Burnt Vehicles"), 2);
    EXPECT_EQ(mArrivals->GetCounter("Squad deaths"), 7);
    EXPECT_EQ(mArrivals->GetCounter("Person deaths"), 3);
    for (EGenericObject* object : cargo)
        EXPECT_STREQ(HeadName(object), "EActionDeleteOwner");
    EXPECT_EQ(evac.CountVehicles() + evac.CountPersons(), 0);
    EXPECT_EQ(evac.GetTurbine(), nullptr);
    EXPECT_TRUE(evac.GetParts().empty());
}

// The delete action cannot get in front of an action that may not be interrupted, so the car keeps
// its action and its list stays at one entry. The loss is counted and the slot emptied regardless
// of that.
TEST_F(TransEvacTest, CargoBusyWithAnUninterruptibleActionIsStillCountedLost)
{
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    EVehicle* car = AddVehicle(mKnown[kCarFile]);
    ASSERT_TRUE(evac.AddVehicle(car));
    auto* busy = new EActionReturnToBase();
    busy->Init(car);
    // Must be set before OnDestroyed runs, since this flag is what makes the car refuse the delete
    // action.
    busy->SetInterruptible(false);
    ASSERT_TRUE(car->GetActionList().Insert(0, busy));

    // nothing of the cargo travels: the equipment adds no network state
    EMemoryArchive probe;
    EXPECT_EQ(evac.WriteNetworkState(&probe, 0), 0);
    EXPECT_EQ(evac.WriteNetworkState(&probe, 1), 0);
    EXPECT_EQ(probe.GetSize(), 0);

    evac.OnDestroyed();
    EXPECT_EQ(car->GetCurrentAction(), busy);
    EXPECT_EQ(car->GetActionList().GetCount(), 1);
    EXPECT_EQ(mArrivals->GetCounter("Burnt Vehicles"), 1);
    EXPECT_EQ(evac.CountVehicles(), 0);
}

// Deinit shares with OnDestroyed the emptying of the slots and the dropping of the turbine and
// parts, but it gives the cargo no delete action and touches no counter.
TEST_F(TransEvacTest, AClientReplayOfTheExplosionOnlyEmptiesTheSlots)
{
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    EVehicle* car = AddVehicle(mKnown[kCarFile]);
    EPerson* medic = AddPerson(mKnown[kMedicFile]);
    ASSERT_TRUE(evac.AddVehicle(car));
    ASSERT_TRUE(evac.AddPerson(medic));
    evac.Deinit();
    EXPECT_EQ(evac.CountVehicles() + evac.CountPersons(), 0);
    EXPECT_EQ(evac.GetTurbine(), nullptr);
    EXPECT_TRUE(evac.GetParts().empty());
    // the cargo itself stays, untouched and uncounted
    EXPECT_EQ(mScene->GetVehicle(car->GetId()), car);
    EXPECT_EQ(car->GetCurrentAction(), nullptr);
    EXPECT_EQ(mArrivals->GetCounter("Burnt Vehicles"), 0);
    EXPECT_EQ(mArrivals->GetCounter("Person deaths"), 0);
}

// ---- Save record ----

TEST_F(TransEvacTest, TheRecordWritesTwentyIdentifiersWithMinusOneForEmptySlots)
{
    EVehicle* heli = AddHeli();
    EVFTransEvac& evac = Evac(heli);
    EVehicle* car = AddVehicle(mKnown[kCarFile]);
    EPerson* medic = AddPerson(mKnown[kMedicFile]);
    // into slots 0 and 5 (the ones between taken, then freed)
    std::vector<EVehicle*> fill;
    ASSERT_TRUE(evac.AddVehicle(car));
    // Four vans take slots 1 to 4, and further down five medics take person slots 0 to 4. That
    // pushes the next van and the medic under test into slot 5 of their lists; removing the
    // fillers then leaves gaps in the middle of the record.
    for (int k = 0; k < 4; ++k)
    {
        fill.push_back(AddVehicle(mKnown[kVanFile]));
        ASSERT_TRUE(evac.AddVehicle(fill.back()));
    }
    std::vector<EPerson*> persons;
    for (int k = 0; k < 5; ++k)
    {
        persons.push_back(AddPerson(mKnown[kMedicFile]));
        ASSERT_TRUE(evac.AddPerson(persons.back()));
    }
    ASSERT_TRUE(evac.AddPerson(medic));
    ASSERT_TRUE(evac.AddVehicle(AddVehicle(mKnown[kVanFile])));
    for (EVehicle* vehicle : fill)
        evac.RemoveVehicle(vehicle);
    for (EPerson* person : persons)
        evac.RemovePerson(person);
    EXPECT_EQ(evac.GetVehicle(0), car);
    EXPECT_EQ(evac.GetPerson(5), medic);
    EVehicle* fifth = evac.GetVehicle(5);
    ASSERT_NE(fifth, nullptr);

    EMemoryArchive written;
    ASSERT_TRUE(evac.SerializeTo(&written));
    auto readable = Readable(written);
    std::vector<int32_t> ids(20);
    for (int32_t& id : ids)
        ASSERT_GT(readable->ReadInt(&id), 0);
    // The record holds the eight vehicle slots first and then the twelve person slots, so person
    // slot 5 is entry 8 + 5 = 13. Empty slots are written too, which keeps each slot at a fixed
    // place.
    std::vector<int32_t> expected(20, -1);
    expected[0] = car->GetId();
    expected[5] = fifth->GetId();
    expected[8 + 5] = medic->GetId();
    EXPECT_EQ(ids, expected);

    // read back into another helicopter; a cut record changes nothing
    EVFTransEvac& other = Evac(AddHeli());
    // The cut falls near the end, after the vehicle entries. A reader that filled the slots while
    // reading would already hold the car by then; the count of 0 shows that the slots change only
    // after the whole record has been read.
    auto cut = Cut(written, static_cast<int32_t>(written.GetSize()) - 8);
    EXPECT_FALSE(other.SerializeFrom(cut.get()));
    EXPECT_EQ(other.CountVehicles() + other.CountPersons(), 0);
    auto whole = Readable(written);
    ASSERT_TRUE(other.SerializeFrom(whole.get()));
    EXPECT_EQ(other.GetVehicle(0), car);
    EXPECT_EQ(other.GetVehicle(5), fifth);
    EXPECT_EQ(other.GetPerson(5), medic);
    EXPECT_EQ(other.CountVehicles(), 2);
    EXPECT_EQ(other.CountPersons(), 1);
}

TEST_F(TransEvacTest, ASaveReadRebuildsTurbineAndDoorButTakesNoOrderAndPlaysNoSound)
{
    mMenu.Install();
    mMenu.vehicles = {Order(kCarFile)};
    auto* saved = new CopiedVehicle();
    saved->TakePrototypeOnly(mHeli);
    ASSERT_EQ(mScene->AddActor(saved, false), saved);
    // The menu is already installed here, so this call loads the car, and the record written below
    // has cargo in it.
    saved->SetFunctionType(EVFTransEvac::kType);
    EVFTransEvac& savedEvac = Evac(saved);
    ASSERT_EQ(savedEvac.CountVehicles(), 1);
    EMemoryArchive archive;
    ASSERT_TRUE(saved->SerializeEquipmentTo(&archive));

    // a new order waits in the menu while the save is read
    mMenu.vehicles = {Order(kVanFile)};
    mMenu.clears = 0;
    // Counted before the second helicopter is registered, which explains the + 1 further down: it
    // is that helicopter itself, and no van has been created.
    const size_t actors = mScene->GetActors().GetCount();
    auto* loaded = new CopiedVehicle();
    loaded->TakePrototypeOnly(mHeli);
    // The registration for loading takes an actor that already has its identifier, so the test
    // picks one beyond the next number the scene would hand out.
    loaded->SetId(mScene->GetNextActorId() + 1);
    mScene->RegisterActorForLoad(loaded, false);
    loaded->SetPlayerUnit(true);
    mScene->SetReadingSaveGame(true);
    auto readable = Readable(archive);
    // The result is kept and checked only after the flag is switched off, because a failing ASSERT
    // leaves the test at once and would leave the scene in its reading state.
    const bool read = loaded->SerializeEquipmentFrom(readable.get());
    mScene->SetReadingSaveGame(false);
    ASSERT_TRUE(read);

    EVFTransEvac& evac = Evac(loaded);
    EXPECT_NE(evac.GetTurbine(), nullptr);
    EXPECT_EQ(evac.GetDoorPrototype(), mDoor);
    EXPECT_EQ(evac.CountVehicles(), 1);
    EXPECT_EQ(evac.GetVehicle(0), savedEvac.GetVehicle(0));
    EXPECT_EQ(mScene->GetActors().GetCount(), actors + 1);
    // Unlike Init during a network copy, reading a save leaves the waiting order alone, so the van
    // remains for the next real arrival.
    EXPECT_EQ(mMenu.clears, 0);
    EXPECT_EQ(mMenu.vehicles.size(), 1u);
    // The flag set before the read survives; taking an order would have cleared it.
    EXPECT_TRUE(loaded->IsPlayerUnit());
    // the record brings the cargo back without starting another unload
    EXPECT_FALSE(loaded->HasAction("EActionUnloadTransEvac"));
    evac.Update();
    EXPECT_EQ(evac.GetArrivalSound(), -1);
}

} // namespace
