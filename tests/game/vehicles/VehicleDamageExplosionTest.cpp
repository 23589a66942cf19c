// The wreck, the explosion and its client form, the occupants' fate and the
// removal of a vehicle with persons inside.

#include "SmallEquipmentFixture.h"
#include "VehicleDamageTest.h"

#include "game/controller/EPlayerInfo.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPVehicleDamageEvents.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <map>

namespace vehicledamage
{
namespace
{

// Drives a vehicle into its wreck by several routes, namely Explode, BecomeWreck, a car fire at
// its limit, a received event and a bare OnDestroyed, and checks what each leaves behind.
// LoadedVehicle mixes persons of different roles and life states, so that Explode and BecomeWreck
// give different totals for the same load. It hands out ids because the persons leave the scene
// with the wreck and are looked up by id afterwards. The game type a test sets decides whether
// hooks, counters and events follow or just the visible explosion.
constexpr const char* kCounters[] = {
    "Squad injuries", "Squad deaths",    "Gangster injuries", "Gangster deaths", "Civil injuries",
    "Civil deaths",   "Animal injuries", "Animal deaths",     "Person injuries", "Person deaths"};

class VehicleExplosionTest : public VehicleDamageTest
{
protected:
    // Counters still at 0 are left out, so comparing the whole map also proves that none of the
    // other names in kCounters moved.
    std::map<std::string, int32_t> Counters() const
    {
        std::map<std::string, int32_t> values;
        for (const char* name : kCounters)
        {
            if (const int32_t value = Counter(name); value != 0)
                values[name] = value;
        }
        return values;
    }
    // A squad vehicle with a healthy squad member and an injured civilian
    // in its places, a healthy gangster and a dead animal in its seats and
    // an enclosed civilian.
    EVehicle* LoadedVehicle(std::vector<int32_t>& ids)
    {
        // The prototype has 4 seats and 4 transport places, so the two persons put into each of
        // them fit.
        EVehicle* vehicle = AddVehicle(5);
        EPerson* medic = AddPerson(u"Medic", kPersonRoleSquad);
        EPerson* victim = AddPerson(u"Victim", kPersonRoleCivilian, kPersonInjured);
        EPerson* robber = AddPerson(u"Robber", kPersonRoleGangster);
        EPerson* dog = AddPerson(u"Dog", kPersonRoleAnimal, kPersonDead);
        EPerson* enclosed = AddPerson(u"Enclosed", kPersonRoleCivilian);
        EXPECT_TRUE(vehicle->AddTransported(medic));
        EXPECT_TRUE(vehicle->AddTransported(victim));
        EXPECT_TRUE(vehicle->AddPassenger(robber));
        EXPECT_TRUE(vehicle->AddPassenger(dog));
        // The enclosed person holds neither a seat nor a place. The vehicle knows it by this name
        // and the flag alone, so the text must equal the name given to AddPerson above.
        vehicle->mDriverName = BLWString(u"Enclosed");
        vehicle->SetFlags(EVehicle::kPersonEnclosedFlag);
        ids = {medic->GetId(), victim->GetId(), robber->GetId(), dog->GetId(), enclosed->GetId()};
        return vehicle;
    }
    // Checks both sides of the link: the persons are out of the scene, and no seat, place, driver
    // name or flag still refers to one.
    void ExpectOccupantsGone(const EVehicle& vehicle, const std::vector<int32_t>& ids)
    {
        for (int32_t id : ids)
            EXPECT_FALSE(InScene(id)) << id;
        for (int32_t id : vehicle.mSeats)
            EXPECT_EQ(id, 0);
        for (int32_t id : vehicle.mTransportPlaces)
            EXPECT_EQ(id, 0);
        EXPECT_TRUE(vehicle.mDriverName.IsEmpty());
        EXPECT_FALSE(vehicle.HasFlags(EVehicle::kPersonEnclosedFlag));
    }
    // A failing ASSERT in here ends this helper but not the calling test; it keeps the entity
    // checks below it from using a null pointer.
    void ExpectWreck(const EVehicle& vehicle) const
    {
        EXPECT_EQ(vehicle.mDestroyed, 1);
        EXPECT_EQ(vehicle.GetBurnStage(), 4);
        EXPECT_FLOAT_EQ(vehicle.mEnergy, 0.0f);
        EXPECT_FALSE(vehicle.mCommandable);
        ASSERT_NE(vehicle.GetEntity(), nullptr);
        EXPECT_EQ(vehicle.GetEntity()->GetModel(), mWreckModel.get());
        // visible bit 1; the render effect adds the shadow bit 31
        EXPECT_EQ(vehicle.GetEntity()->GetVisibleBitmask() & 0x7FFFFFFFu, 1u);
        EXPECT_EQ(vehicle.GetEntity()->GetTraceAccuracy(), 7);
        EXPECT_EQ(vehicle.GetEntity()->GetUserData(), &vehicle);
    }
};

TEST_F(VehicleExplosionTest, OccupantsAreInjuredThenKilledOnceWithTheirCounters)
{
    std::vector<int32_t> ids;
    EVehicle* vehicle = LoadedVehicle(ids);
    // The defect state starts the car fire, so the explosion has something to end: both must be
    // off again below. The log is cleared next so that it holds just what Explode reports.
    vehicle->SetDefect(true);
    mMission->mLog.clear();

    ASSERT_TRUE(vehicle->Explode());
    ExpectWreck(*vehicle);
    EXPECT_TRUE(vehicle->HasFlags(16));
    EXPECT_EQ(vehicle->mHopping, 1);
    EXPECT_FALSE(vehicle->IsDefect());
    EXPECT_EQ(vehicle->mCarFireActive, 0);
    ASSERT_NE(vehicle->mExplosionEffect, nullptr);
    EXPECT_EQ(vehicle->mExplosionEffect->GetName(), "explosioncar01");

    // places, then seats, then the enclosed person; the injured victim is
    // only killed, the dead dog nothing
    const std::string id = std::to_string(vehicle->GetId());
    EXPECT_EQ(mMission->mLog,
              (HookLog{"destroyed " + id, "injured Medic", "died Medic", "died Victim", "injured Robber",
                       "died Robber", "injured Enclosed", "died Enclosed"}));
    // Explode counts changes of the life state. Victim was injured already and adds a death alone,
    // so Civil injuries is 1 (Enclosed) and Civil deaths is 2 (Victim, Enclosed). The person
    // totals are the sums over squad, gangsters and civilians: 1 + 1 + 1 injuries and 1 + 1 + 2
    // deaths. The dead dog moves no counter.
    EXPECT_EQ(Counters(), (std::map<std::string, int32_t>{{"Squad injuries", 1},
                                                          {"Squad deaths", 1},
                                                          {"Gangster injuries", 1},
                                                          {"Gangster deaths", 1},
                                                          {"Civil injuries", 1},
                                                          {"Civil deaths", 2},
                                                          {"Person injuries", 3},
                                                          {"Person deaths", 4}}));
    ExpectOccupantsGone(*vehicle, ids);

    // a wreck does not explode again
    mMission->mLog.clear();
    EXPECT_FALSE(vehicle->Explode());
    EXPECT_FALSE(vehicle->ExplodeReplica());
    EXPECT_TRUE(mMission->mLog.empty());
}

TEST_F(VehicleExplosionTest, BecomingAWreckCountsEveryOccupantInjuredAndDead)
{
    std::vector<int32_t> ids;
    EVehicle* vehicle = LoadedVehicle(ids);
    // Unlike Explode, this way makes no hop and no explosion effect, and the mission hears of the
    // destroyed vehicle but of no injured or dying person.
    vehicle->BecomeWreck();
    ExpectWreck(*vehicle);
    EXPECT_EQ(vehicle->mHopping, 0);
    EXPECT_EQ(vehicle->mExplosionEffect, nullptr);
    EXPECT_EQ(mMission->mLog, (HookLog{"destroyed " + std::to_string(vehicle->GetId())}));
    // The life state plays no part here: each of the five occupants counts once as injured and
    // once as dead, even Victim and the dead dog. Animals stay out of the person totals, so those
    // are 1 + 1 + 2 = 4 and not 5.
    EXPECT_EQ(Counters(), (std::map<std::string, int32_t>{{"Squad injuries", 1},
                                                          {"Squad deaths", 1},
                                                          {"Gangster injuries", 1},
                                                          {"Gangster deaths", 1},
                                                          {"Civil injuries", 2},
                                                          {"Civil deaths", 2},
                                                          {"Animal injuries", 1},
                                                          {"Animal deaths", 1},
                                                          {"Person injuries", 4},
                                                          {"Person deaths", 4}}));
    ExpectOccupantsGone(*vehicle, ids);
    // The log was not cleared, so a size of 1 means that the second call reported nothing.
    vehicle->BecomeWreck();
    EXPECT_EQ(mMission->mLog.size(), 1u);
}

TEST_F(VehicleExplosionTest, LastFreeGangsterInACivilCarSendsThePoliceHome)
{
    struct Case
    {
        int32_t type;
        int32_t notInCar;
        bool freeplay;
        bool reset;
    };
    // The last three cases each change one condition of the first: a second gangster outside a
    // car, a vehicle type that is not civil, and freeplay. Each alone must keep the police in
    // place. The second case shows that a counter of 0 works like 1.
    for (const Case& c : {Case{0, 1, false, true}, Case{26, 0, false, true}, Case{0, 2, false, false},
                          Case{5, 1, false, false}, Case{0, 1, true, false}})
    {
        mGame->SetFreeplay(c.freeplay);
        mMission->SetCounter("Gangsters NotInCar", c.notInCar);
        mMission->mLog.clear();
        EVehicle* car = AddVehicle(c.type);
        ASSERT_TRUE(car->AddPassenger(AddPerson(u"Robber", kPersonRoleGangster)));
        // a police vehicle holding a caught gangster
        EVehicle* police = AddVehicle(14);
        police->SetTransformRaw(kit::Vector(90000.0f, 90000.0f, 0.0f), kit::Matrix3());
        police->SetNumTransportPlaces(1, true);
        ASSERT_TRUE(police->AddTransported(AddPerson(u"Caught", kPersonRoleGangster)));
        // The reset is read from the lost commandable state, so the vehicle has to start out
        // commandable or the check would prove nothing.
        police->SetCommandable(true, 0);
        ASSERT_TRUE(car->Explode());
        EXPECT_EQ(!police->IsCommandable(), c.reset) << "type " << c.type << " counter " << c.notInCar;
    }
}

TEST_F(VehicleExplosionTest, VehicleOnATransporterTakesTheTransporterWithIt)
{
    EVehicle* transporter = AddVehicle(5);
    EVehicle* load = AddVehicle(5);
    transporter->AddContained(load);
    ASSERT_EQ(load->GetContainer(), transporter);
    // Just under the limit of 10, so the single UpdateCarFire below blows up the load, and the
    // load's explosion in turn reaches its container.
    Burn(*load, 9.99f);

    load->UpdateCarFire();
    EXPECT_EQ(load->mDestroyed, 1);
    EXPECT_EQ(transporter->mDestroyed, 1);
    const std::string a = std::to_string(load->GetId());
    const std::string b = std::to_string(transporter->GetId());
    // The load comes first as its own fire set it off. Each id appears once: the transporter's
    // explosion does not report the load it carries a second time.
    EXPECT_EQ(mMission->mLog, (HookLog{"destroyed " + a, "destroyed " + b}));
    // both go on updating as wrecks
    EXPECT_FALSE(load->Update());
    EXPECT_FALSE(transporter->Update());
    EXPECT_FALSE(load->Update());
}

TEST_F(VehicleExplosionTest, EventGoesOutOnlyWhileServing)
{
    struct Case
    {
        int32_t gameType;
        bool event;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{3, true}, Case{7, true}})
    {
        mGame->SetGameType(c.gameType);
        EVehicle* vehicle = AddVehicle(5);
        // Adding the vehicle may queue events of its own, so the queue is emptied just before the
        // explosion.
        mGame->GetEventsToClients().Clear();
        ASSERT_TRUE(vehicle->Explode());
        // the explosion goes out first; the removals of the scene follow
        const MPEventQueue& queue = mGame->GetEventsToClients();
        int32_t explosions = 0;
        // The whole queue is searched and its length is not compared, because scene removals share
        // it with the explosion.
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            explosions += queue.GetAt(i)->GetWireId() == kMPExplodeVehicleEvent ? 1 : 0;
        EXPECT_EQ(explosions, c.event ? 1 : 0) << "type " << c.gameType;
        if (!c.event)
            continue;
        auto* sent = dynamic_cast<MPExplodeVehicleEvent*>(queue.GetAt(0));
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->mVehicleId, vehicle->GetId());
    }
}

TEST_F(VehicleExplosionTest, ClientShowsTheExplosionWithoutStatistics)
{
    // In this game type Explode changes the vehicle itself but calls no hook, counts nothing and
    // queues no event.
    mGame->SetGameType(6);
    EVehicle* vehicle = AddVehicle(5);
    EPerson* driver = AddPerson(u"Driver", kPersonRoleSquad);
    ASSERT_TRUE(vehicle->AddPassenger(driver));
    // A running fire is needed to see that the client's explosion also ends it.
    Burn(*vehicle, 3.0f);
    mMission->mLog.clear();

    ASSERT_TRUE(vehicle->Explode());
    ExpectWreck(*vehicle);
    EXPECT_EQ(vehicle->mHopping, 1);
    EXPECT_EQ(vehicle->mCarFireActive, 0);
    ASSERT_NE(vehicle->mExplosionEffect, nullptr);
    EXPECT_TRUE(mMission->mLog.empty());
    EXPECT_TRUE(Counters().empty());
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);
    // the server's own statistics and removals reach the client by the
    // network
    EXPECT_TRUE(InScene(driver->GetId()));
}

TEST_F(VehicleExplosionTest, ExplodeEventRoundTripAndDamagedRecord)
{
    EVehicle* vehicle = AddVehicle(5);
    MPExplodeVehicleEvent sent(vehicle->GetId());
    EMemoryArchive archive;
    ASSERT_TRUE(sent.Write(&archive));
    auto readable = smallequip::Readable(archive);
    MPExplodeVehicleEvent received;
    ASSERT_TRUE(received.Read(readable.get()));
    EXPECT_EQ(received.mVehicleId, vehicle->GetId());

    // The type must be set before Execute, which then takes the client's way: the vehicle is a
    // wreck and the log stays empty.
    mGame->SetGameType(6);
    received.Execute();
    EXPECT_EQ(vehicle->mDestroyed, 1);
    EXPECT_TRUE(mMission->mLog.empty());
    // an identifier of no vehicle changes nothing
    MPExplodeVehicleEvent(vehicle->GetId() + 100).Execute();

    // A damaged record must be reported by the return value of Read, so a caller has to test it
    // before Execute.
    auto cut = smallequip::Cut(archive, 16);
    MPExplodeVehicleEvent damaged;
    EXPECT_FALSE(damaged.Read(cut.get()));
}

TEST_F(VehicleExplosionTest, AmbulanceBooksItsDyingPatientsAndTheHostScores)
{
    mGame->SetGameType(3);
    mGame->SetFreeplay(true);
    EPlayerInfo* player = mGame->GetPlayerSlot(0);
    ASSERT_NE(player, nullptr);

    EVehicle* ambulance = AddVehicle(20);
    EPerson* driver = AddPerson(u"Driver", kPersonRoleSquad);
    EPerson* dying = AddPerson(u"Dying", kPersonRoleCivilian, kPersonInjured);
    // The two injured civilians differ in their share of life alone, 0.5 against 0.9. That share
    // decides which of them is booked as a death.
    dying->mLife = 0.5f * dying->mMaxLife;
    EPerson* hurt = AddPerson(u"Hurt", kPersonRoleCivilian, kPersonInjured);
    hurt->mLife = 0.9f * hurt->mMaxLife;
    EPerson* robber = AddPerson(u"Robber", kPersonRoleGangster);
    EPerson* deadRobber = AddPerson(u"DeadRobber", kPersonRoleGangster, kPersonDead);
    deadRobber->mLife = -30.0f;
    ASSERT_TRUE(ambulance->AddPassenger(driver));
    for (EPerson* person : {dying, hurt, robber, deadRobber})
        ASSERT_TRUE(ambulance->AddTransported(person));
    const std::vector<int32_t> ids = {driver->GetId(), dying->GetId(), hurt->GetId(), robber->GetId(),
                                      deadRobber->GetId()};

    // Called directly, without Explode, so that the counters below come from the booking of the
    // occupants alone.
    ambulance->OnDestroyed();
    // Of five occupants just Dying reaches the mission's counters. Hurt, the driver and both
    // robbers add nothing there, and not even Person deaths moves.
    EXPECT_EQ(Counters(), (std::map<std::string, int32_t>{{"Civil deaths", 1}}));
    EXPECT_EQ(player->GetCounter(3), 1);
    EXPECT_EQ(player->GetCounter(2), 1);
    EXPECT_EQ(player->GetCounter(6), 1);
    EXPECT_EQ(player->GetCounter(7), 1);
    // Those who were not counted as dead are removed all the same.
    for (int32_t id : ids)
        EXPECT_FALSE(InScene(id));
    for (int32_t id : ambulance->mSeats)
        EXPECT_EQ(id, 0);
    for (int32_t id : ambulance->mTransportPlaces)
        EXPECT_EQ(id, 0);

    // type 28 scores nothing
    player->ClearScore();
    EVehicle* taxi = AddVehicle(28);
    ASSERT_TRUE(taxi->AddTransported(AddPerson(u"Guest", kPersonRoleGangster)));
    taxi->OnDestroyed();
    // Every category is checked, so a score booked under another number would show up too.
    for (int32_t category = 0; category < EPlayerInfo::kCategoryCount; ++category)
        EXPECT_EQ(player->GetCounter(category), 0) << category;
}

} // namespace
} // namespace vehicledamage
