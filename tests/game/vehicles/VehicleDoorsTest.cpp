// The vehicle's doors: the choice by type without and with a person, a
// hidden person when closing, names in other letter case, groups with their
// movers, the animated doors' sequences, the lines for missing doors, the
// events while serving and their wire form, and movers outliving the parts.

#include "ArchiveCuts.h"
#include "VehiclePartsFixture.h"
#include "game/events/MPVehicleDoorEvents.h"
#include "game/objects/EObject.h"
#include "game/scene/PrototypeAnimation.h"
#include "ge_baselib/EMemoryArchive.h"

#include <memory>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;

using kit::Vector;
using vehicleparts::DoorSpec;

constexpr int32_t kSinglePlayer = 0;
constexpr int32_t kServing = 3;
constexpr int32_t kClient = 4;

// Two crew doors on either side at the front, a load door at the back.
std::vector<DoorSpec> CrewAndLoadDoors()
{
    return {
        {.id = 11, .type = 1, .name = u"LeftDoor", .position = Vector(100.0f, 100.0f, 0.0f)},
        {.id = 12, .type = 1, .name = u"RightDoor", .position = Vector(100.0f, -100.0f, 0.0f)},
        {.id = 13, .type = 3, .name = u"RearDoor", .position = Vector(-200.0f, 0.0f, 0.0f)},
    };
}

int32_t MoverState(const EVehicle& vehicle, int32_t key)
{
    const auto found = vehicle.mDoorMovers.find(key);
    return found != vehicle.mDoorMovers.end() ? found->second.GetState() : -1;
}

std::string Played(const EVehicle& vehicle, int32_t key)
{
    const EAnimationPlayer::Slot* slot = vehicle.mDoorParts.at(key).mAnimationPlayer.GetCurrentSlot();
    return slot != nullptr && slot->mAnimation != nullptr ? std::string(slot->mAnimation->mName.GetText())
                                                          : std::string();
}

class VehicleDoorsTest : public VehiclePartsTest
{
protected:
    // A plain object standing at the point, registered with the scene.
    EObject* PersonAt(const Vector& at)
    {
        auto* person = new EObject(nullptr);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetTransformRaw(at, kit::Matrix3());
        return person;
    }
};

TEST_F(VehicleDoorsTest, TheDoorPartsAreBuiltWithTheModelAndNameTheVehicle)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()), Vector(500.0f, 0.0f, 0.0f));
    ASSERT_EQ(truck->mDoorParts.size(), 3u);
    for (const auto& [key, part] : truck->mDoorParts)
    {
        SCOPED_TRACE(key);
        ASSERT_NE(part.mEntity, nullptr);
        EXPECT_EQ(part.mEntity->GetUserData(), truck);
        EXPECT_EQ(truck->GetPartKeyByEntity(part.mEntity), key);
    }
    EXPECT_TRUE(PartEntity(truck->mDoorParts, 13)->GetPosition().IsNear(Vector(300.0f, 0.0f, 0.0f), 1e-3f));
    EXPECT_EQ(truck->GetPartKeyByEntity(truck->GetEntity()), 0);
    EXPECT_EQ(truck->GetPartKeyByEntity(nullptr), 0);
    // a door's child position is its definition's place on the vehicle
    EXPECT_TRUE(truck->GetChildPosition(12).IsNear(Vector(600.0f, -100.0f, 0.0f), 1e-3f));
}

TEST_F(VehicleDoorsTest, WithoutAPersonTheFirstDoorOfTheTypeWithOneTheNearest)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()));
    truck->PlayAnimOpenDoor(1, 1.0f, nullptr);
    EXPECT_EQ(MoverState(*truck, 11), EDoorAnimator::kOpening);
    EXPECT_EQ(truck->mDoorMovers.count(12), 0u);
    EXPECT_EQ(truck->mDoorMovers.at(11).GetEntity(), PartEntity(truck->mDoorParts, 11));

    // a person on the right: the right door, measured to the part entities
    EObject* person = PersonAt(Vector(120.0f, -300.0f, 0.0f));
    truck->PlayAnimOpenDoor(1, 1.0f, person);
    EXPECT_EQ(MoverState(*truck, 12), EDoorAnimator::kOpening);
    truck->PlayAnimCloseDoor(1, 1.0f, person);
    EXPECT_EQ(MoverState(*truck, 12), EDoorAnimator::kClosing);
    EXPECT_EQ(MoverState(*truck, 11), EDoorAnimator::kOpening);

    // the load door by its type
    truck->PlayAnimOpenDoor(3, 2.0f, nullptr);
    EXPECT_EQ(MoverState(*truck, 13), EDoorAnimator::kOpening);
    EXPECT_FLOAT_EQ(truck->mDoorMovers.at(13).GetOpenTime(), 2.0f);
}

TEST_F(VehicleDoorsTest, ClosingForAHiddenPersonMeasuresFromWhereItWasHidden)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()));
    EObject* person = PersonAt(Vector(120.0f, -300.0f, 0.0f));
    // inside the vehicle: parked far away at the hidden place
    person->Hide();
    ASSERT_TRUE(person->IsHidden());
    ASSERT_FALSE(person->GetPosition().IsNear(Vector(120.0f, -300.0f, 0.0f), 1.0f));

    // opening measures from where it stands now (nearer the left door)...
    truck->PlayAnimOpenDoor(1, 1.0f, person);
    EXPECT_EQ(MoverState(*truck, 11), EDoorAnimator::kOpening);
    EXPECT_EQ(truck->mDoorMovers.count(12), 0u);
    // ...closing from where it was hidden: the right door
    truck->PlayAnimCloseDoor(1, 1.0f, person);
    // (a closed door's mover stays closed)
    EXPECT_EQ(MoverState(*truck, 12), EDoorAnimator::kClosed);
    EXPECT_EQ(MoverState(*truck, 11), EDoorAnimator::kOpening);
    ASSERT_EQ(truck->mDoorMovers.count(12), 1u);
    EXPECT_EQ(truck->mDoorMovers.at(12).GetEntity(), PartEntity(truck->mDoorParts, 12));
}

TEST_F(VehicleDoorsTest, NamesCompareIgnoringCaseAndMissingDoorsWriteALine)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()));
    truck->PlayAnimOpenDoorByName(BLWString(u"reardoor"), 1.0f, nullptr);
    EXPECT_EQ(MoverState(*truck, 13), EDoorAnimator::kOpening);
    truck->PlayAnimCloseDoorByName(BLWString(u"REARDOOR"), 1.0f, nullptr);
    EXPECT_EQ(MoverState(*truck, 13), EDoorAnimator::kClosing);

    mConsole->Forget();
    truck->PlayAnimOpenDoor(2, 1.0f, nullptr);
    EXPECT_TRUE(mConsole->Has("?no door found for animation with door-type 2"));
    truck->PlayAnimCloseDoorByName(BLWString(u"Roof"), 1.0f, nullptr);
    EXPECT_TRUE(mConsole->Has("?no door found for animation with name Roof"));
    EXPECT_EQ(truck->mDoorMovers.size(), 1u);
}

TEST_F(VehicleDoorsTest, AGroupedRotatingDoorMovesTheGroupWithOneMoverEach)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(
        4, {
               {.id = 21, .type = 3, .group = 5, .position = Vector(-200.0f, 50.0f, 0.0f)},
               {.id = 22, .type = 3, .group = 6, .position = Vector(-200.0f, 0.0f, 0.0f)},
               {.id = 23, .type = 1, .group = 5, .position = Vector(-200.0f, -50.0f, 0.0f)},
           }));
    truck->PlayAnimOpenDoor(3, 1.0f, nullptr);
    ASSERT_EQ(truck->mDoorMovers.size(), 2u);
    EXPECT_EQ(MoverState(*truck, 21), EDoorAnimator::kOpening);
    EXPECT_EQ(MoverState(*truck, 23), EDoorAnimator::kOpening);
    const EDoorAnimator* first = &truck->mDoorMovers.at(21);

    // again: the same movers, which keep opening
    truck->PlayAnimOpenDoor(3, 1.0f, nullptr);
    EXPECT_EQ(truck->mDoorMovers.size(), 2u);
    EXPECT_EQ(&truck->mDoorMovers.at(21), first);
    truck->PlayAnimCloseDoor(1, 0.5f, nullptr);
    EXPECT_EQ(truck->mDoorMovers.size(), 2u);
    EXPECT_EQ(MoverState(*truck, 21), EDoorAnimator::kClosing);
    EXPECT_EQ(MoverState(*truck, 23), EDoorAnimator::kClosing);
    EXPECT_FLOAT_EQ(truck->mDoorMovers.at(21).GetCloseTime(), 0.5f);
}

TEST_F(VehicleDoorsTest, AnimatedDoorsPlayTheirSequencesAndLendThemToTheGroup)
{
    EVehicle* truck = MakeVehicle(
        MakeVehiclePrototype(4, {
                                    {.id = 31, .type = 3, .action = 1, .group = 7, .animated = true},
                                    {.id = 32, .type = 2, .action = 0, .group = 7},
                                    {.id = 33, .type = 2, .action = 1, .group = 7, .animated = true},
                                    {.id = 34, .type = 1, .action = 1, .animated = true},
                                    {.id = 35, .type = 2, .action = 1},
                                }));
    // the first sequence of each name counts, whatever its letter case
    ASSERT_EQ(truck->mDoorOpenAnims.count(31), 1u);
    EXPECT_STREQ(truck->mDoorOpenAnims.at(31).mName.GetText(), "Open");
    EXPECT_EQ(truck->mDoorOpenAnims.at(31).mAnimation.mSetIndex, 0);
    EXPECT_EQ(truck->mDoorOpenAnims.at(31).mAnimation.mSequenceIndex, 0);
    EXPECT_EQ(truck->mDoorCloseAnims.at(31).mAnimation.mSequenceIndex, 2);
    EXPECT_EQ(truck->mDoorClosedAnims.at(31).mAnimation.mSetIndex, 1);
    EXPECT_TRUE(truck->mDoorOpenAnims.at(31).mPlayOnce);
    // a door model without sequences registers none; a rotating one is not
    // looked at
    EXPECT_EQ(truck->mDoorOpenAnims.count(35), 0u);
    EXPECT_EQ(truck->mDoorOpenAnims.count(32), 0u);
    // the part's player is set up and holds still
    EXPECT_TRUE(truck->mDoorParts.at(34).mAnimationPlayer.HasEntity());
    EXPECT_FALSE(truck->mDoorParts.at(34).mAnimationPlayer.IsPlaying());

    truck->PlayAnimOpenDoor(1, 1.0f, nullptr);
    EXPECT_EQ(Played(*truck, 34), "Open");
    truck->PlayAnimCloseDoor(1, 1.0f, nullptr);
    EXPECT_EQ(Played(*truck, 34), "close");
    // without a record nothing plays
    truck->PlayAnimOpenDoor(2, 1.0f, nullptr);
    EXPECT_EQ(truck->mDoorMovers.count(32), 1u);
    EXPECT_EQ(Played(*truck, 33), "");

    // the animated door of a group: the rotating member swings, the others
    // play the chosen door's record
    truck->mDoorMovers.clear();
    truck->PlayAnimOpenDoor(3, 1.0f, nullptr);
    EXPECT_EQ(MoverState(*truck, 32), EDoorAnimator::kOpening);
    EXPECT_EQ(Played(*truck, 31), "Open");
    EXPECT_EQ(Played(*truck, 33), "Open");
}

TEST_F(VehicleDoorsTest, EventsGoToTheClientsOnlyWhileServing)
{
    QOR::Game* game = QOR::Game::GetInstance();
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()));
    EObject* person = PersonAt(Vector(120.0f, -300.0f, 0.0f));
    game->SetGameType(kSinglePlayer);
    truck->PlayAnimOpenDoor(1, 1.0f, person);
    truck->PlayAnimOpenDoorByName(BLWString(u"RearDoor"), 1.0f, nullptr);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    game->SetGameType(kServing);
    truck->mDoorMovers.clear();
    truck->PlayAnimOpenDoor(1, 1.5f, person);
    truck->PlayAnimCloseDoor(3, 0.5f, nullptr);
    truck->PlayAnimOpenDoorByName(BLWString(u"LeftDoor"), 1.0f, nullptr);
    // a door that is not there still goes out: the client finds none either
    truck->PlayAnimCloseDoorByName(BLWString(u"Roof"), 2.0f, person);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 4);
    // the local animation follows
    EXPECT_EQ(MoverState(*truck, 12), EDoorAnimator::kOpening);

    const auto* open = dynamic_cast<MPPlayAnimDoorEvent*>(game->GetEventsToClients().GetAt(0));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetWireId(), 47);
    EXPECT_STREQ(open->GetName(), "MPPlayAnimOpenDoorEvent");
    EXPECT_EQ(open->mVehicleId, truck->GetId());
    EXPECT_EQ(open->mDoorType, 1);
    EXPECT_FLOAT_EQ(open->mSpeed, 1.5f);
    EXPECT_EQ(open->mPersonId, person->GetId());
    const auto* close = dynamic_cast<MPPlayAnimDoorEvent*>(game->GetEventsToClients().GetAt(1));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetWireId(), 48);
    EXPECT_EQ(close->mPersonId, -1);
    const auto* byName = dynamic_cast<MPPlayAnimDoorByNameEvent*>(game->GetEventsToClients().GetAt(2));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetWireId(), 98);
    EXPECT_TRUE(byName->mDoorName.EqualsNoCase(u"LeftDoor"));
    const auto* closeByName = dynamic_cast<MPPlayAnimDoorByNameEvent*>(game->GetEventsToClients().GetAt(3));
    ASSERT_NE(closeByName, nullptr);
    EXPECT_EQ(closeByName->GetWireId(), 99);
    EXPECT_EQ(closeByName->mPersonId, person->GetId());
}

TEST_F(VehicleDoorsTest, AClientRunsTheReceivedEventsAndRefusesCutOnes)
{
    QOR::Game* game = QOR::Game::GetInstance();
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()));
    EObject* person = PersonAt(Vector(120.0f, -300.0f, 0.0f));

    MPPlayAnimOpenDoorEvent sent(truck->GetId(), 1, 1.5f, person->GetId());
    EMemoryArchive archive;
    ASSERT_TRUE(sent.Write(&archive));
    MPPlayAnimOpenDoorEvent received;
    ASSERT_TRUE(received.Read(Readable(archive).get()));
    EXPECT_EQ(received.mVehicleId, truck->GetId());
    EXPECT_EQ(received.mDoorType, 1);
    EXPECT_FLOAT_EQ(received.mSpeed, 1.5f);
    EXPECT_EQ(received.mPersonId, person->GetId());
    game->SetGameType(kClient);
    received.Execute();
    EXPECT_EQ(MoverState(*truck, 12), EDoorAnimator::kOpening);
    // a client sends nothing on
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    MPPlayAnimCloseDoorByNameEvent sentByName(truck->GetId(), BLWString(u"rightdoor"), 0.5f, -1);
    EMemoryArchive named;
    ASSERT_TRUE(sentByName.Write(&named));
    MPPlayAnimCloseDoorByNameEvent receivedByName;
    ASSERT_TRUE(receivedByName.Read(Readable(named).get()));
    EXPECT_TRUE(receivedByName.mDoorName.EqualsNoCase(u"RightDoor"));
    receivedByName.Execute();
    EXPECT_EQ(MoverState(*truck, 12), EDoorAnimator::kClosing);

    // a vehicle that is gone: nothing happens
    MPPlayAnimOpenDoorEvent lost(truck->GetId() + 1000, 1, 1.0f, -1);
    lost.Execute();

    // cut short: refused
    for (int32_t bits : {16, 40, 80})
    {
        SCOPED_TRACE(bits);
        MPPlayAnimOpenDoorEvent damaged;
        EXPECT_FALSE(damaged.Read(Cut(archive, bits).get()));
    }
    for (int32_t bits : {48, 100, 200})
    {
        SCOPED_TRACE(bits);
        MPPlayAnimCloseDoorByNameEvent damagedByName;
        EXPECT_FALSE(damagedByName.Read(Cut(named, bits).get()));
    }
    // an empty name travels as such
    MPPlayAnimOpenDoorByNameEvent unnamed(truck->GetId(), BLWString(u""), 1.0f, -1);
    EMemoryArchive empty;
    ASSERT_TRUE(unnamed.Write(&empty));
    MPPlayAnimOpenDoorByNameEvent receivedUnnamed;
    ASSERT_TRUE(receivedUnnamed.Read(Readable(empty).get()));
    EXPECT_TRUE(receivedUnnamed.mDoorName.IsEmpty());
    EXPECT_EQ(receivedUnnamed.mPersonId, -1);
}

TEST_F(VehicleDoorsTest, MoversOutliveThePartsWithoutTheirEntities)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()));
    truck->PlayAnimOpenDoor(1, 1.0f, nullptr);
    truck->PlayAnimationOnDoors(BLString("wave"));
    ASSERT_EQ(truck->mDoorMovers.size(), 1u);

    truck->ReleaseParts();
    EXPECT_TRUE(truck->mDoorParts.empty());
    EXPECT_TRUE(truck->mWheelParts.empty());
    ASSERT_EQ(truck->mDoorMovers.size(), 1u);
    EXPECT_EQ(truck->mDoorMovers.at(11).GetEntity(), nullptr);
    // the body's update advances the mover without touching a removed entity
    truck->InterpolateTransform(0.1f);
    EXPECT_FALSE(truck->mDoorMovers.at(11).IsMoving());

    // the parts come back: the mover swings the new door
    truck->UpdateChildModels();
    ASSERT_NE(PartEntity(truck->mDoorParts, 11), nullptr);
    EXPECT_EQ(truck->mDoorMovers.at(11).GetEntity(), PartEntity(truck->mDoorParts, 11));

    // the wreck lets the movers go too
    truck->ReleaseDoorMovers();
    EXPECT_TRUE(truck->mDoorMovers.empty());
}

} // namespace
