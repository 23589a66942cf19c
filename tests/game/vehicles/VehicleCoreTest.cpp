// The vehicle's set-up, its update and replica update in order, the
// companion fire object, destruction and the network switch of physics.

#include "VehicleCoreFixture.h"
#include "game/actions/EAction.h"
#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLXmlDocument.h"

#include <functional>

using namespace vehiclecore;

namespace
{

// An action that ends its owner for good on its first update.
class GoneAction : public EAction
{
public:
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionVehicleCoreTestGone"; }
    // This result makes the vehicle's Update return true before any of its steps has run, which is
    // the "gone" case with its empty log.
    int32_t Update() override { return kActionDoneRemoveOwner; }
};

// One vehicle unit of speed figure 90 for the prototype file.
void LoadUnit(UnitCatalogue& catalogue, const char16_t* prototypeFile)
{
    // Builds the smallest unit the tests need: one prototype name and one speed under mission
    // value 0. The file name is the key by which a vehicle's prototype later finds this speed.
    BLWString xml(u"<unit id=\"PUMP\"><campaign><missions value=\"0\"><prototype name=\"");
    xml += BLWString(prototypeFile);
    xml += BLWString(u"\"/><speed value=\"90\"/></missions></campaign></unit>");
    BLXmlDocument document;
    // A failed ASSERT leaves only this helper; the calling test records the failure and carries
    // on.
    ASSERT_NE(document.Parse(xml.GetText()), nullptr);
    catalogue.LoadVehicle(document, BLWString(u"mod:Units/Vehicles/Pump/unit.xml"), 0);
    ASSERT_EQ(catalogue.GetVehicles().size(), 1u);
}

} // namespace

TEST_F(VehicleCoreTest, AnEmptyVehicleStartsWithTheCommonDefaults)
{
    // Stands alone, without prototype, scene entry or running game, so the values below are the
    // constructor's own defaults. For the same reason there is no companion fire object.
    EVehicle vehicle;
    EXPECT_EQ(vehicle.GetType(), kActorVehicle);
    EXPECT_FLOAT_EQ(vehicle.GetMoveSpeed(), 15.0f);
    EXPECT_FLOAT_EQ(vehicle.mEnergy, 5000.0f);
    EXPECT_FLOAT_EQ(vehicle.mMaxEnergy, 5000.0f);
    EXPECT_FLOAT_EQ(vehicle.mShotResistance, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.mSmoke, 1.5f);
    EXPECT_EQ(vehicle.mLightsOff, 1);
    EXPECT_EQ(vehicle.GetSlotNumber(), -1);
    EXPECT_EQ(vehicle.mTrainSound, -1);
    EXPECT_EQ(vehicle.mSirenSound, -1);
    EXPECT_EQ(vehicle.mStartObjectId, -1);
    EXPECT_EQ(vehicle.mDestroyed, 0);
    EXPECT_TRUE(vehicle.mSeats.empty());
    EXPECT_TRUE(vehicle.mTransportPlaces.empty());
    ASSERT_NE(vehicle.GetEquipment(), nullptr);
    EXPECT_EQ(vehicle.GetFunctionType(), 0);
    EXPECT_EQ(vehicle.GetEquipment()->GetVehicle(), &vehicle);
    // type 0 is civil: no commands, yet a unit the slot numbering accepts
    EXPECT_FALSE(vehicle.mCommandable);
    EXPECT_TRUE(vehicle.IsPlayerUnit());
    EXPECT_TRUE(vehicle.mOnlookersOnHurt);
    EXPECT_EQ(vehicle.mFireObject, nullptr);
}

// Covers both sides of the rule: counts of zero are taken from the prototype during construction,
// and a count that is already set survives a later set-up.
TEST_F(VehicleCoreTest, ThePrototypeFillsOnlyCountsLeftAtZero)
{
    EVehiclePrototype* prototype = Prototype(3);
    prototype->mPassengerCount = 3;
    prototype->mTransportCount = 2;
    prototype->mShotResistance = 40.0f;
    prototype->mSmokeLevelDuration = 3.0f;

    EVehicle vehicle(prototype);
    EXPECT_EQ(vehicle.mNumSeats, 3);
    EXPECT_EQ(vehicle.mSeats, std::vector<int32_t>({0, 0, 0}));
    EXPECT_EQ(vehicle.mNumTransportPlaces, 2);
    EXPECT_EQ(vehicle.mTransportPlaces, std::vector<int32_t>({0, 0}));
    EXPECT_FLOAT_EQ(vehicle.mShotResistance, 40.0f);
    EXPECT_FLOAT_EQ(vehicle.mSmoke, 3.0f);
    EXPECT_EQ(vehicle.GetFunctionType(), 3);
    EXPECT_TRUE(vehicle.mCommandable);

    // a count the map set stays; the set-up frees every seat
    vehicle.mNumSeats = 5;
    // Puts an occupant into the first seat. The set-up has to grow the list from three seats to
    // the five now counted and also clear this 77, leaving five zeros.
    vehicle.mSeats[0] = 77;
    vehicle.InitVehicle();
    EXPECT_EQ(vehicle.mNumSeats, 5);
    EXPECT_EQ(vehicle.mSeats, std::vector<int32_t>(5, 0));
    EXPECT_EQ(vehicle.mNumTransportPlaces, 2);
}

TEST_F(VehicleCoreTest, TheSetUpResetsTheRunningStateAndTakesTheHome)
{
    EVehicle vehicle(Prototype(3));
    // The position changes after construction, so the home can match it only if the second set-up
    // takes it anew.
    vehicle.SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
    // From here on the running state is given values that differ from a fresh vehicle, so that the
    // checks after InitVehicle show real resets and not values that were never touched.
    vehicle.mEnergy = 10.0f;
    vehicle.mDestroyed = 1;
    vehicle.mCarFireActive = 1;
    vehicle.mDefect = 1;
    vehicle.mRepairing = 1;
    vehicle.mKind10Hit = 1;
    vehicle.mHazardLights = 1;
    vehicle.mBrakeLightTime = 2.0f;
    vehicle.mStartObjectId = 4;
    vehicle.mStayAtStart = 1;
    vehicle.mStartDelay = 3.0f;
    vehicle.mLightsOff = 0;

    vehicle.InitVehicle();
    EXPECT_FLOAT_EQ(vehicle.mEnergy, 5000.0f);
    EXPECT_EQ(vehicle.mDestroyed, 0);
    EXPECT_EQ(vehicle.mCarFireActive, 0);
    EXPECT_EQ(vehicle.mDefect, 0);
    EXPECT_EQ(vehicle.mRepairing, 0);
    EXPECT_EQ(vehicle.mKind10Hit, 0);
    EXPECT_EQ(vehicle.mHazardLights, 0);
    EXPECT_FLOAT_EQ(vehicle.mBrakeLightTime, 0.0f);
    EXPECT_EQ(vehicle.mStartObjectId, -1);
    EXPECT_EQ(vehicle.mStayAtStart, 0);
    EXPECT_FLOAT_EQ(vehicle.mStartDelay, 0.0f);
    // the set-up parks the lights, then the squad type switches them on
    EXPECT_EQ(vehicle.mLightsOff, 0);
    EXPECT_FLOAT_EQ(vehicle.mHomePosition.x, 10.0f);
    EXPECT_FLOAT_EQ(vehicle.mHomePosition.y, 20.0f);
    EXPECT_FLOAT_EQ(vehicle.mHomePosition.z, 30.0f);
}

// The catalogue speed needs a running game, a squad type and a catalogue entry for the prototype
// file. Each of the other rows takes away one of these and falls back to the default of 15.
TEST_F(VehicleCoreTest, ASquadVehicleInARunningGameDrivesAtItsCatalogueSpeed)
{
    const char16_t* known = u"mod:Prototypes/Vehicles/pump.k7p";
    struct Case
    {
        const char* name;
        bool game;
        int32_t type;
        const char16_t* file;
        bool catalogue;
        float speed;
    };
    // The figure 90 divided by 0.9 gives 100, and divided by 9 gives about 11.11, which is the
    // 100/9 expected of the squad row.
    const Case cases[] = {
        {"outside a game", false, 3, known, true, 15.0f},
        {"civil type 0", true, 0, known, true, 15.0f},
        // 90 / 0.9 / 9
        {"squad type", true, 3, known, true, 100.0f / 9.0f},
        {"unknown to the catalogue", true, 3, u"mod:Prototypes/Vehicles/other.k7p", true, 15.0f},
        {"no catalogue", true, 3, known, false, 15.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.game)
            StartGame(0);
        if (c.catalogue)
            LoadUnit(*UnitCatalogue::Create(), known);
        // Game and catalogue must exist before this line, because the speed is settled while the
        // vehicle is constructed.
        EVehicle vehicle(Prototype(c.type, c.file));
        EXPECT_NEAR(vehicle.GetMoveSpeed(), c.speed, 1e-4f);
        // Catalogue and game are dropped after each row, so the next row sees only what it asks
        // for. Without this the "no catalogue" row would find the entry loaded before it.
        UnitCatalogue::Destroy();
        QOR::Game::Destroy();
    }
}

// Compares the complete log for each state, so a step that is missing, added or moved fails the
// row.
TEST_F(VehicleCoreTest, TheUpdateRunsItsStepsInOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(LoggingVehicle&)> prepare;
        StepLog steps;
    };
    // A wreck stops after the hazard lights, while a hidden vehicle skips only its equipment.
    // Brake lights are switched off between car fire and hazard lights, and pending damage is
    // applied between equipment and siren.
    const Case cases[] = {
        {"plain",
         [](LoggingVehicle&) {},
         {"train", "car fire", "hazard lights", "repair", "equipment", "siren"}},
        {"brake lights run out",
         [](LoggingVehicle& v) { v.mBrakeLightTime = 0.01f; },
         {"train", "car fire", "brake lights 0", "hazard lights", "repair", "equipment", "siren"}},
        {"wreck", [](LoggingVehicle& v) { v.mDestroyed = 1; }, {"train", "car fire", "hazard lights"}},
        {"hidden",
         [](LoggingVehicle& v) { v.Hide(); },
         {"train", "car fire", "hazard lights", "repair", "siren"}},
        {"pending damage",
         [](LoggingVehicle& v) { v.mPendingDamage = 100.0f; },
         {"train", "car fire", "hazard lights", "repair", "equipment", "damage 100 pending 0", "siren"}},
        {"gone", [](LoggingVehicle& v) { v.GetActionList().Insert(0, new GoneAction()); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* vehicle = Add(new LoggingVehicle());
        c.prepare(*vehicle);
        const bool gone = vehicle->Update();
        // An empty step list doubles as the expected return value: only the row whose action
        // removes the owner reports true.
        EXPECT_EQ(gone, c.steps.empty());
        EXPECT_EQ(vehicle->mLog, c.steps);
        // Update merely reports that the vehicle is done. It is still in the scene here, and
        // taking it out keeps the rows apart.
        mScene->RemoveActor(vehicle);
    }

    // the brake lights count down by the frame time
    auto* vehicle = Add(new LoggingVehicle());
    // One second is longer than a frame, so the time does not run out and the remainder can be
    // compared exactly.
    vehicle->mBrakeLightTime = 1.0f;
    vehicle->Update();
    EXPECT_FLOAT_EQ(vehicle->mBrakeLightTime, 1.0f - TickSeconds());
}

// Follows the energy from the default 5000: 1000 damage leaves 4000 and clears the mark, then 4000
// more leaves 0 and the mark stays.
TEST_F(VehicleCoreTest, PendingDamageIsAppliedOnceAndAnEnergyLeftClearsTheKind10Mark)
{
    auto* vehicle = Add(new LoggingVehicle());
    // Damage is only queued here; the energy stays as it is until the next Update.
    vehicle->mPendingDamage = 1000.0f;
    vehicle->mKind10Hit = 1;
    vehicle->Update();
    EXPECT_FLOAT_EQ(vehicle->mPendingDamage, 0.0f);
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 4000.0f);
    EXPECT_EQ(vehicle->mKind10Hit, 0);

    // Emptied so that the count below looks at the second update alone and not at the hit already
    // logged by the first.
    vehicle->mLog.clear();
    vehicle->Update();
    EXPECT_EQ(std::count(vehicle->mLog.begin(), vehicle->mLog.end(), "damage 1000 pending 0"), 0);

    // nothing left: the mark stays for the wreck's removal
    vehicle->mPendingDamage = 4000.0f;
    // Set again because the first update cleared it. This time no energy is left, so the same
    // update must leave it alone.
    vehicle->mKind10Hit = 1;
    vehicle->Update();
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 0.0f);
    EXPECT_EQ(vehicle->mKind10Hit, 1);
}

// Where the full update has car fire, the replica has only its effect, and hazard lights and
// repair do not run. The equipment is called through UpdateReplica, so its entry reads
// differently.
TEST_F(VehicleCoreTest, TheReplicaUpdateFollowsWithoutRunningTheSimulation)
{
    struct Case
    {
        const char* name;
        std::function<void(LoggingVehicle&)> prepare;
        StepLog steps;
    };
    // As in the full update, hiding leaves out just the equipment, while a wreck loses the siren
    // as well.
    const Case cases[] = {
        {"plain", [](LoggingVehicle&) {}, {"train", "car fire effect", "equipment replica", "siren"}},
        {"wreck", [](LoggingVehicle& v) { v.mDestroyed = 1; }, {"train", "car fire effect"}},
        {"hidden", [](LoggingVehicle& v) { v.Hide(); }, {"train", "car fire effect", "siren"}},
        // damage and brake lights are the server's
        {"pending damage",
         [](LoggingVehicle& v)
         {
             // In the full update these two values would add a damage and a brake light entry.
             // Here the log has to equal that of the plain row.
             v.mPendingDamage = 50.0f;
             v.mBrakeLightTime = 0.01f;
         },
         {"train", "car fire effect", "equipment replica", "siren"}},
    };
    StartGame(6);
    // Checked before the rows, since in any other game Tick would not take the replica path and
    // every log would differ for the wrong reason.
    ASSERT_TRUE(InReplicaGame());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* vehicle = Add(new LoggingVehicle());
        c.prepare(*vehicle);
        // the scene's tick takes the replica update on a client
        EXPECT_FALSE(vehicle->Tick());
        EXPECT_EQ(vehicle->mLog, c.steps);
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(VehicleCoreTest, AfterALoadTheEquipmentHearsOfIt)
{
    // Needs neither scene nor game. The single entry also shows that AfterLoad runs none of the
    // logged update steps.
    LoggingVehicle vehicle;
    vehicle.AfterLoad();
    EXPECT_EQ(vehicle.mLog, StepLog({"equipment loaded"}));
}

TEST_F(VehicleCoreTest, TheCompanionFireObjectIsMadeOnlyInARunningGameForANewVehicle)
{
    struct Case
    {
        const char* name;
        bool game;
        uint8_t creationFlag;
        bool readingSave;
        bool made;
    };
    // The first row meets all conditions and each later row breaks exactly one of them, so a
    // wrongly made fire object points straight at the condition that failed.
    const Case cases[] = {
        {"running game", true, 0, false, true},
        {"no game", false, 0, false, false},
        {"creation flag set", true, 1, false, false},
        {"save game read", true, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.game)
            StartGame(0);
        mScene->SetReadingSaveGame(c.readingSave);
        // the scene initialises the instance of an actor it takes
        auto* vehicle = new EVehicle(nullptr, c.creationFlag);
        // Must come before Add, because the fire object is made and placed while the scene
        // initialises the vehicle. Set later, the position would not be the 5 and 7 checked below.
        vehicle->SetPosition(kit::Vector(5.0f, 6.0f, 7.0f));
        Add(vehicle);
        // The mark is needed only while the vehicle is being added. Clearing it at once keeps it
        // out of the removal and the following rows.
        mScene->SetReadingSaveGame(false);
        EFireObject* fire = vehicle->mFireObject;
        ASSERT_EQ(fire != nullptr, c.made);
        EXPECT_EQ(vehicle->GetOwnFireObject(), fire);
        if (fire != nullptr)
        {
            // The fire object is an actor of the scene in its own right, found by its id, and it
            // is tied to the vehicle both as owner and as heat receiver.
            EXPECT_EQ(mScene->GetFireObject(fire->GetId()), fire);
            EXPECT_EQ(fire->GetOwner(), vehicle);
            EXPECT_EQ(fire->GetHeatReceiver(), vehicle);
            // "Standard" is what a vehicle without a prototype gets; the radius stays 0 because
            // this vehicle has no size yet.
            EXPECT_EQ(std::string(fire->GetMaterialName().GetText()), "Standard");
            EXPECT_FLOAT_EQ(fire->GetInnerRadius(), 0.0f);
            EXPECT_FLOAT_EQ(fire->GetPosition().x, 5.0f);
            EXPECT_FLOAT_EQ(fire->GetPosition().z, 7.0f);

            // a second initialisation keeps it
            vehicle->InitInstance();
            EXPECT_EQ(vehicle->mFireObject, fire);
            // The unchanged pointer alone would not reveal an extra fire object left in the scene,
            // so the count is checked too.
            EXPECT_EQ(FireObjectCount(), 1);

            // the fire object goes with the vehicle
            const int32_t id = fire->GetId();
            // The id was copied beforehand because the fire object goes with the vehicle, and the
            // pointer must not be read after this call.
            mScene->RemoveActor(vehicle);
            EXPECT_EQ(mScene->GetFireObject(id), nullptr);
        }
        else
        {
            mScene->RemoveActor(vehicle);
        }
        // Holds for both branches: nothing was made, or what was made left with its vehicle.
        EXPECT_EQ(FireObjectCount(), 0);
        QOR::Game::Destroy();
    }
}

TEST_F(VehicleCoreTest, TheFireObjectTakesThePrototypesMaterialAndItsSizeOnTheFirstUpdate)
{
    StartGame(0);
    EVehiclePrototype* prototype = Prototype(0);
    prototype->mMaterial = BLString("Car");
    // The material is read when the fire object is made, so it has to be set on the prototype
    // before the vehicle joins the scene.
    auto* vehicle = Add(new EVehicle(prototype));
    EFireObject* fire = vehicle->mFireObject;
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(std::string(fire->GetMaterialName().GetText()), "Car");

    // without a size the fire object waits
    vehicle->Update();
    EXPECT_FLOAT_EQ(fire->GetInnerRadius(), 0.0f);

    // a box 6 by 8: 2-D radius 5
    vehicle->ExtendBoundingBox(kit::Vector(-3.0f, -4.0f, 0.0f, 1.0f), kit::Vector(3.0f, 4.0f, 2.0f, 1.0f));
    // Half the box is 3 by 4, and the root of 9 + 16 is 5. The height of 2 plays no part in the
    // 2-D radius.
    ASSERT_FLOAT_EQ(vehicle->GetRadius2D(), 5.0f);
    vehicle->Update();
    EXPECT_FLOAT_EQ(fire->GetOuterRadius(), 16.0f);
    EXPECT_FLOAT_EQ(fire->GetInnerRadius(), 4.5f);

    // sized once
    vehicle->ExtendBoundingBox(kit::Vector(-30.0f, -40.0f, 0.0f, 1.0f),
                               kit::Vector(30.0f, 40.0f, 2.0f, 1.0f));
    // The box is now 60 by 80 with a 2-D radius of 50, yet the fire object keeps the inner radius
    // it got from the first size.
    vehicle->Update();
    EXPECT_FLOAT_EQ(fire->GetInnerRadius(), 4.5f);
}

// Persons are tied to the vehicle in three ways: by id in a seat, by id in a transport place, and
// by name. The bystander has none of these ties and has to survive.
TEST_F(VehicleCoreTest, DestroyingAVehicleRemovesItsCrewTransportedAndEnclosedPersons)
{
    StartGame(0);
    EVehiclePrototype* prototype = Prototype(3);
    prototype->mPassengerCount = 3;
    prototype->mTransportCount = 1;
    auto* vehicle = Add(new EVehicle(prototype));
    EPerson* first = AddPerson(u"First");
    EPerson* second = AddPerson(u"Second");
    EPerson* patient = AddPerson(u"Patient");
    EPerson* driver = AddPerson(u"Driver");
    EPerson* bystander = AddPerson(u"Bystander");
    // The 0 is a free seat between two taken ones. The removal has to step over it and still reach
    // the second person behind it.
    vehicle->mSeats = {first->GetId(), 0, second->GetId()};
    vehicle->mTransportPlaces = {patient->GetId()};
    // The driver sits in no seat and no transport place; this flag bit and the two names below are
    // the vehicle's only tie to him.
    vehicle->mFlags |= 1u;
    vehicle->mDriverName = BLWString(u"Driver");
    vehicle->mLinkName = BLWString(u"Driver");
    // Ids are collected while the persons still exist, as their pointers are no longer valid after
    // the removal.
    const int32_t ids[] = {first->GetId(), second->GetId(), patient->GetId(), driver->GetId()};
    const int32_t fireId = vehicle->mFireObject->GetId();

    mScene->RemoveActor(vehicle);
    for (int32_t id : ids)
        EXPECT_EQ(mScene->GetActor(id), nullptr) << id;
    EXPECT_EQ(mScene->GetActor(fireId), nullptr);
    EXPECT_EQ(mScene->GetPerson(bystander->GetId()), bystander);
}

// Gives a net copy the same kinds of ties that make an ordinary vehicle take its persons and fire
// object along, then checks that deleting the copy touches none of them.
TEST_F(VehicleCoreTest, AShadowCopyRemovesNothingFromTheScene)
{
    StartGame(0);
    auto* vehicle = Add(new EVehicle(Prototype(3)));
    EFireObject* fire = vehicle->mFireObject;
    ASSERT_NE(fire, nullptr);
    EPerson* crew = AddPerson(u"Crew");
    EPerson* driver = AddPerson(u"Driver");

    // the copy names the vehicle's persons and fire object
    auto* copy = new EVehicle(Prototype(3));
    // The mark must be set before the delete, because the destructor is where a vehicle would
    // otherwise remove what it refers to.
    copy->SetIsNetCopy(true);
    copy->mSeats = {crew->GetId()};
    copy->mTransportPlaces = {driver->GetId()};
    copy->mFlags |= 1u;
    copy->mDriverName = BLWString(u"Driver");
    copy->mLinkName = BLWString(u"Driver");
    // Two vehicles now point at one fire object, though its owner is still the original.
    copy->mFireObject = fire;
    // The copy was never added to the scene, so the test deletes it directly instead of calling
    // RemoveActor.
    delete copy;

    EXPECT_EQ(mScene->GetPerson(crew->GetId()), crew);
    EXPECT_EQ(mScene->GetPerson(driver->GetId()), driver);
    EXPECT_EQ(mScene->GetFireObject(fire->GetId()), fire);
    // Being still in the scene is not enough: the links between the original and its fire object
    // must also hold in both directions.
    EXPECT_EQ(fire->GetOwner(), vehicle);
    EXPECT_EQ(vehicle->mFireObject, fire);
}

TEST_F(VehicleCoreTest, AFireObjectRemovedFirstLeavesTheVehicleWithoutOne)
{
    StartGame(0);
    auto* vehicle = Add(new EVehicle());
    ASSERT_NE(vehicle->mFireObject, nullptr);
    // Reverses the usual order of removal. The vehicle's pointer has to become null here, or it
    // would be left pointing at a removed actor.
    mScene->RemoveActor(vehicle->mFireObject);
    EXPECT_EQ(vehicle->mFireObject, nullptr);
    // Removing the vehicle afterwards exercises its clean-up with no fire object left to take
    // along.
    mScene->RemoveActor(vehicle);
}
