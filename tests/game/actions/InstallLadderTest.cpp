// Setting up and packing up the turntable ladder and the crane: the order of
// the support and basket animations, the served object and its ladder marks,
// the basket's trace box, the reach check, the broadcast of the basket
// animation, the crane's two states and the saved state of both actions.

#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/TurntableLadderFixture.h"
#include "game/actions/EActionDeinstall.h"
#include "game/actions/EActionInstall.h"
#include "game/actions/EActionPush.h"
#include "game/events/MPLadderEvents.h"
#include "game/objects/EOpenHouse.h"
#include "game/vehicles/EVFCrane.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// With this game type set, a basket animation is queued for the clients; the broadcast test leaves
// it unset and expects none.
constexpr int32_t kServingGameType = 3;

class InstallLadderTest : public laddertest::TurntableLadderTest
{
protected:
    void SetUp() override
    {
        TurntableLadderTest::SetUp();
        // The queue belongs to the game instance, not to the test. Anything left in it would be
        // counted as this test's broadcasts.
        QOR::Game::GetInstance()->GetEventsToClients().Clear();
    }

    // One frame of the vehicle: its ladder places the parts (so that the
    // base stands where the reach is measured from), then the head action
    // runs.
    static void Frame(EGenericObject& owner)
    {
        // The function type is checked before the cast, so persons, cranes and vehicles without
        // equipment skip this step and only have their actions run.
        if (auto* vehicle = EActor::AsVehicle(&owner);
            vehicle != nullptr && vehicle->GetEquipment() != nullptr &&
            vehicle->GetFunctionType() == EVFTurntableLadder::kFunctionType)
            static_cast<EVFTurntableLadder*>(vehicle->GetEquipment())->PlaceParts();
        owner.GetActionList().Update();
    }
    // Frames until the owner's list is empty or the cap is reached, each
    // basket animation ending as soon as it started; the frames it took.
    static int32_t RunList(EGenericObject& owner, int32_t cap = 200)
    {
        int32_t frames = 0;
        // Reaching the cap also ends the loop, so the callers check the ladder's state afterwards
        // instead of relying on the list being empty.
        while (owner.HasActions() && frames < cap)
        {
            Frame(owner);
            // The pause comes after the frame, so an animation started in this frame counts as
            // ended in the next one.
            if (auto* vehicle = EActor::AsVehicle(&owner);
                vehicle != nullptr && vehicle->GetFunctionType() == EVFTurntableLadder::kFunctionType)
                static_cast<EVFTurntableLadder*>(vehicle->GetEquipment())->GetBasket()->PauseAnimations();
            ++frames;
        }
        return frames;
    }

    EOpenHouse* AddHouse(const kit::Vector& at)
    {
        auto* house = static_cast<EOpenHouse*>(mScene->AddActor(new EOpenHouse(), false));
        house->SetPosition(at);
        return house;
    }

    // The basket's trace box as the traces see it.
    static kit::BoundingBox TraceBox(const EVFTurntableLadder& ladder)
    {
        kit::BoundingBox box;
        // This box can be moved independently of the model, and that is what installing does.
        // ModelBox gives the unmoved box to compare it with.
        ladder.GetBasket()->GetEntity()->GetCustomTraceBBox(box);
        return box;
    }
    static kit::BoundingBox ModelBox(const EVFTurntableLadder& ladder)
    {
        return ladder.GetBasket()->GetEntity()->GetModel()->GetCollisionBoundingBox();
    }

    // The basket animations queued for the clients so far: vehicle and
    // animation.
    static std::vector<std::pair<int32_t, std::string>> Broadcasts()
    {
        std::vector<std::pair<int32_t, std::string>> sent;
        MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToClients();
        // The queue is read without being emptied, so a second call returns the earlier entries
        // again. Events of other types are passed over by the cast.
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (const auto* event = dynamic_cast<const MPPlayDLKBasketAnimEvent*>(queue.GetAt(i)))
                sent.emplace_back(event->mVehicleId, std::string(event->mAnimation.GetText()));
        return sent;
    }
};

// One frame is one step here: state 0 puts out the supports, 1 leads to 2, 2 starts the basket,
// and 3 waits for the basket before the ladder counts as installed.
TEST_F(InstallLadderTest, InstallPlaysSupportsThenBasketAndServesTheHouse)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    ASSERT_TRUE(ladder.HasAllParts());
    EOpenHouse* house = AddHouse(kit::Vector(600.0f, 0.0f, 0.0f));
    // The type has to be set before the basket starts moving, since the broadcast is queued in
    // that frame.
    QOR::Game::GetInstance()->SetGameType(kServingGameType);

    auto* install = truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(house));
    ASSERT_NE(install, nullptr);
    EXPECT_FALSE(install->IsInterruptible());
    EXPECT_EQ(install->GetTargetId(), house->GetId());
    EActionInfo info;
    install->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), house->GetId());

    // state 0: the supports; the house is served from now on
    Frame(*truck);
    EXPECT_EQ(install->GetState(), 1);
    EXPECT_EQ(ladder.GetTargetId(), house->GetId());
    EXPECT_EQ(house->mLadderInstalled, 1);
    EXPECT_EQ(house->mLadderVehicleId, truck->GetId());
    // The house is marked as soon as the work begins, but the ladder is not installed before the
    // basket is down. The two must not be taken for the same thing.
    EXPECT_EQ(ladder.mInstalled, 0);
    EXPECT_TRUE(Broadcasts().empty());

    // the supports are out: the basket comes down on basket and cannon
    Frame(*truck);
    EXPECT_EQ(install->GetState(), 2);
    Frame(*truck);
    EXPECT_EQ(install->GetState(), 3);
    EXPECT_EQ(ladder.mBasketMoving, 1);
    EXPECT_STREQ(ladder.GetBasket()->GetCurrentAnimationName().GetText(), "dlk_basket_down");
    EXPECT_STREQ(ladder.GetCannon()->GetCurrentAnimationName().GetText(), "dlk_basket_down");
    const auto sent = Broadcasts();
    // Basket and cannon both play the animation, yet the clients get a single event, which carries
    // the truck's identifier.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, truck->GetId());
    EXPECT_EQ(sent[0].second, "dlk_basket_down");

    // installed only once the basket's animation has ended; then the basket
    // picks lower
    Frame(*truck);
    EXPECT_EQ(install->GetState(), 3);
    EXPECT_EQ(ladder.mInstalled, 0);
    // Only the basket is paused, never the cannon, so it is the basket's animation that the action
    // waits for.
    ladder.GetBasket()->PauseAnimations();
    RunList(*truck);
    EXPECT_FALSE(truck->HasActions());
    EXPECT_EQ(ladder.mInstalled, 1);
    const kit::BoundingBox model = ModelBox(ladder);
    const kit::BoundingBox trace = TraceBox(ladder);
    // The box moves down by 110 without changing size: a model box from 0 to 50 would be traced
    // from -110 to -60. Its x stays where it was.
    EXPECT_FLOAT_EQ(trace.min.z, model.min.z - 110.0f);
    EXPECT_FLOAT_EQ(trace.max.z, model.max.z - 110.0f);
    EXPECT_FLOAT_EQ(trace.min.x, model.min.x);
}

TEST_F(InstallLadderTest, TheBasketBroadcastNeedsAServingGame)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    // The truck is its own target, which needs no house and passes without the reach check.
    ASSERT_NE(truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(truck)), nullptr);
    RunList(*truck);
    // The ladder really was set up, so the empty queue below is not just the result of an action
    // that failed early.
    EXPECT_EQ(Ladder(truck).mInstalled, 1);
    EXPECT_TRUE(Broadcasts().empty());
}

TEST_F(InstallLadderTest, TheLadderAsItsOwnTargetServesNothingAndSkipsTheReachCheck)
{
    EVehicle* truck = AddTruck(kit::Vector(5000.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    // a left-over served object goes
    EObject* crate = AddFire(kit::Vector(5200.0f, 0.0f, 0.0f));
    // The crate is set as served beforehand, so the null target at the end shows that it was
    // cleared.
    ladder.SetTarget(crate);
    // the owner alone (the automatic search pushes it so) is the same
    ASSERT_NE(ActionPush::PushByName(*truck, 0, "EActionInstall",
                                     [](EAction& action, EGenericObject* owner)
                                     { return action.Init(owner); }),
              nullptr);
    auto* install = static_cast<EActionInstall*>(truck->GetCurrentAction());
    EXPECT_EQ(install->GetTargetId(), truck->GetId());
    // and so is the typed push without a target
    auto* typed = truck->PushAction<EActionInstall>(0);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetTargetId(), truck->GetId());
    RunList(*truck);
    EXPECT_EQ(ladder.mInstalled, 1);
    EXPECT_EQ(ladder.GetTarget(), nullptr);
}

// The two cases lie 1 on either side of the limit, at distances of 999 and 1001.
TEST_F(InstallLadderTest, ATargetBeyondTheReachOfTheBaseFailsAtTheStart)
{
    struct Case
    {
        float beyond;
        bool installs;
    };
    for (const Case& c : {Case{-1.0f, true}, Case{1.0f, false}})
    {
        SCOPED_TRACE(c.beyond);
        EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EVFTurntableLadder& ladder = Ladder(truck);
        // the reach is measured from the base part, in 3-D
        ladder.PlaceParts();
        const kit::Vector base = ladder.GetBase()->GetPosition();
        // The house only needs a rough place at first; the exact distance is set below.
        EOpenHouse* house = AddHouse(kit::Vector(base.x, base.y + 600.0f, 0.0f));
        // The distance counts to the point that the house offers this truck for command 22, which
        // need not be the house's own position.
        const kit::Vector spot = house->GetCommandTargetPosition(truck, 22, nullptr);
        const kit::Vector direction = (spot - base) * (1.0f / (spot - base).Length());
        // The house is pushed along the line from the base to that point by whatever is missing.
        // If the point is 620 away and 1001 is wanted, the house moves 381 further out.
        house->SetPosition(house->GetPosition() + direction * (1000.0f + c.beyond - (spot - base).Length()));
        const kit::Vector moved = house->GetCommandTargetPosition(truck, 22, nullptr);
        // The point is asked for again after the move, as it could have shifted against the house.
        // The tolerance of 0.05 is far below the margin of 1, so the case stays on its side of the
        // limit.
        ASSERT_NEAR((moved - base).Length(), 1000.0f + c.beyond, 0.05f);

        ASSERT_NE(truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(house)), nullptr);
        RunList(*truck);
        EXPECT_EQ(ladder.mInstalled, c.installs ? 1 : 0);
        // A failed start must leave no trace: neither the ladder nor the house may be marked.
        EXPECT_EQ(ladder.GetTarget(), c.installs ? house : nullptr);
        EXPECT_EQ(house->mLadderInstalled, c.installs ? 1 : 0);
    }
}

TEST_F(InstallLadderTest, AMissingTargetFailsAndANullTargetIsRefused)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    // An explicit null is refused, unlike a push without any target, which means the truck itself.
    EXPECT_EQ(truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_FALSE(truck->HasActions());

    EObject* crate = AddFire(kit::Vector(300.0f, 0.0f, 0.0f));
    ASSERT_NE(truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(crate)), nullptr);
    // The crate goes after the push was accepted but before the first frame, so the action has to
    // notice the loss when it starts.
    mScene->RemoveActor(crate);
    RunList(*truck);
    EXPECT_EQ(Ladder(truck).mInstalled, 0);
}

// The second round shows that nothing adds up: the trace box must again be 110 lower, not 220, and
// the house must accept the ladder again.
TEST_F(InstallLadderTest, InstallAndDeinstallTwiceRestoreTheTraceBoxAndTheHouse)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    EOpenHouse* house = AddHouse(kit::Vector(600.0f, 0.0f, 0.0f));
    QOR::Game::GetInstance()->SetGameType(kServingGameType);
    // The model's box is taken once, before any installing, and serves as the reference for both
    // rounds.
    const kit::BoundingBox model = ModelBox(ladder);

    for (int32_t round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // Emptied in each round, so the count of two below covers one basket going down and one
        // going up.
        QOR::Game::GetInstance()->GetEventsToClients().Clear();
        ASSERT_NE(truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(house)), nullptr);
        RunList(*truck);
        ASSERT_EQ(ladder.mInstalled, 1);
        EXPECT_FLOAT_EQ(TraceBox(ladder).min.z, model.min.z - 110.0f);
        // an installed ladder ends at once
        ASSERT_NE(truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(house)), nullptr);
        // The second push finds the ladder installed, so a single frame is enough to empty the
        // list.
        Frame(*truck);
        EXPECT_FALSE(truck->HasActions());

        auto* deinstall = truck->PushAction<EActionDeinstall>(0);
        ASSERT_NE(deinstall, nullptr);
        EXPECT_FALSE(deinstall->IsInterruptible());
        // Packing up begins with the basket. The first frame already starts its way up, and the
        // supports come later.
        Frame(*truck);
        EXPECT_EQ(deinstall->GetState(), 1);
        EXPECT_EQ(ladder.mBasketMoving, 1);
        EXPECT_STREQ(ladder.GetBasket()->GetCurrentAnimationName().GetText(), "dlk_basket_up");
        EXPECT_STREQ(ladder.GetCannon()->GetCurrentAnimationName().GetText(), "dlk_basket_up");
        const auto sent = Broadcasts();
        // Entry 0 is the basket coming down during the installation; entry 1 is the one that
        // packing up has just added.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].second, "dlk_basket_up");
        ladder.GetBasket()->PauseAnimations();
        RunList(*truck);
        EXPECT_EQ(ladder.mInstalled, 0);
        EXPECT_EQ(ladder.mBasketMoving, 0);
        EXPECT_EQ(ladder.GetTarget(), nullptr);
        EXPECT_EQ(house->mLadderInstalled, 0);
        // Both marks are taken back, the vehicle's identifier to -1, so the house no longer points
        // to this truck.
        EXPECT_EQ(house->mLadderVehicleId, -1);
        const kit::BoundingBox trace = TraceBox(ladder);
        EXPECT_FLOAT_EQ(trace.min.z, model.min.z);
        EXPECT_FLOAT_EQ(trace.max.z, model.max.z);

        // a packed ladder ends at once
        ASSERT_NE(truck->PushAction<EActionDeinstall>(0), nullptr);
        Frame(*truck);
        EXPECT_FALSE(truck->HasActions());
        // Ending at once must not start the basket again.
        EXPECT_EQ(ladder.mBasketMoving, 0);
    }
}

TEST_F(InstallLadderTest, OtherVehiclesAndOwnersFail)
{
    // a vehicle without equipment, and a person
    auto truck = std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"plain"),
                                                     BLWString(u"mod:Prototypes/Vehicles/Test/plain.k7p"));
    // The vehicle has a model but no task type, so it is created without a ladder or crane.
    truck->mModelName = BLWString(laddertest::kTruckModel);
    Know("mod:Prototypes/Vehicles/Test/plain.k7p", truck.get());
    EVehicle* plain = EActor::AsVehicle(mScene->CreateObject(truck.get(), -1));
    ASSERT_NE(plain, nullptr);
    EPerson* person = AddPerson();
    // The casts bring both owners to one pointer type, which the braced list needs in order to
    // have an element type.
    for (EGenericObject* owner : {static_cast<EGenericObject*>(plain), static_cast<EGenericObject*>(person)})
    {
        auto* install = owner->PushAction<EActionInstall>(0, owner);
        ASSERT_NE(install, nullptr);
        // The update is called directly, because running the list would not hand back the result.
        EXPECT_EQ(install->Update(), kActionFailed);
        owner->ClearActions();
        auto* deinstall = owner->PushAction<EActionDeinstall>(0);
        ASSERT_NE(deinstall, nullptr);
        EXPECT_EQ(deinstall->Update(), kActionFailed);
        owner->ClearActions();
    }
    // The vehicle is removed from the scene while its prototype still exists.
    mScene->Clear();
    mPrototypes.push_back(std::move(truck));
}

TEST_F(InstallLadderTest, TheCraneSetsUpAndPacksUpInTwoStates)
{
    auto prototype = std::make_unique<EVehiclePrototype>(
        BLWString(u""), BLWString(u"FGrR"), BLWString(u"mod:Prototypes/Vehicles/Test/crane.k7p"));
    prototype->mModelName = BLWString(laddertest::kTruckModel);
    // The task type decides which equipment the vehicle is created with, so it has to be set
    // before CreateObject.
    prototype->mTaskType = EVFCrane::kFunctionType;
    Know("mod:Prototypes/Vehicles/Test/crane.k7p", prototype.get());
    EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(prototype.get(), -1));
    // The move passes on ownership without changing the prototype's address, so the pointer
    // registered above stays valid.
    mPrototypes.push_back(std::move(prototype));
    ASSERT_NE(truck, nullptr);
    // The cast below relies on this check: only a vehicle with the crane's function type has this
    // equipment.
    ASSERT_EQ(truck->GetFunctionType(), EVFCrane::kFunctionType);
    auto& crane = static_cast<EVFCrane&>(*truck->GetEquipment());

    auto* install = truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(truck));
    ASSERT_NE(install, nullptr);
    // The crane has no basket to wait for, so it needs two updates: the first goes to state 1, the
    // second finishes.
    EXPECT_EQ(install->Update(), kActionRunning);
    EXPECT_EQ(install->GetState(), 1);
    EXPECT_EQ(crane.mInstalled, 0);
    EXPECT_EQ(install->Update(), kActionDone);
    EXPECT_EQ(crane.mInstalled, 1);
    truck->ClearActions();
    // installed: at once
    install = truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(truck));
    EXPECT_EQ(install->Update(), kActionDone);
    truck->ClearActions();

    auto* deinstall = truck->PushAction<EActionDeinstall>(0);
    ASSERT_NE(deinstall, nullptr);
    EXPECT_EQ(deinstall->Update(), kActionRunning);
    EXPECT_EQ(deinstall->GetState(), 1);
    // The crane counts as installed until packing up has finished, not just until it has begun.
    EXPECT_EQ(crane.mInstalled, 1);
    EXPECT_EQ(deinstall->Update(), kActionDone);
    EXPECT_EQ(crane.mInstalled, 0);
    truck->ClearActions();
    deinstall = truck->PushAction<EActionDeinstall>(0);
    EXPECT_EQ(deinstall->Update(), kActionDone);
    // State 0 shows that the action ended before taking its first step.
    EXPECT_EQ(deinstall->GetState(), 0);
}

// ---- Saved state ----

template <typename Action>
std::unique_ptr<EMemoryArchive> Written(Action& action)
{
    auto archive = std::make_unique<EMemoryArchive>();
    // A failed write is reported here, but the archive is still returned.
    EXPECT_TRUE(action.SerializeTo(archive.get()));
    return archive;
}

TEST_F(InstallLadderTest, TheSavedStateRoundTripsAndACutRecordChangesNothing)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EOpenHouse* house = AddHouse(kit::Vector(600.0f, 0.0f, 0.0f));
    auto* install = truck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(house));
    ASSERT_NE(install, nullptr);
    // Three frames lead from state 0 to 3, where the installation waits for the basket and has a
    // state worth saving.
    Frame(*truck);
    Frame(*truck);
    Frame(*truck);
    ASSERT_EQ(install->GetState(), 3);
    // The flag is set by hand because the installation is still waiting. A packed ladder would
    // make the deinstall action end at once, in state 0.
    Ladder(truck).mInstalled = 1;
    // This action stays out of the truck's list, where the installation is still at the head, and
    // is updated by hand.
    auto deinstall = std::make_unique<EActionDeinstall>();
    deinstall->Init(truck);
    deinstall->Update();
    // With the basket's animation ended, the second update goes on from state 1 to state 2.
    Ladder(truck).GetBasket()->PauseAnimations();
    deinstall->Update();
    ASSERT_EQ(deinstall->GetState(), 2);

    auto installRecord = Written(*install);
    auto deinstallRecord = Written(*deinstall);
    EActionInstall installBack;
    ASSERT_TRUE(installBack.SerializeFrom(archivecuts::Readable(*installRecord).get()));
    EXPECT_EQ(installBack.GetOwner(), truck);
    EXPECT_EQ(installBack.GetTargetId(), house->GetId());
    EXPECT_EQ(installBack.GetState(), 3);
    // The timer is compared with the running action's own value, so the loaded action waits just
    // as long as the original would.
    EXPECT_FLOAT_EQ(installBack.GetTimer(), install->GetTimer());
    EXPECT_EQ(installBack.GetSegments(), 0);
    EXPECT_FALSE(installBack.IsInterruptible());
    EActionDeinstall deinstallBack;
    ASSERT_TRUE(deinstallBack.SerializeFrom(archivecuts::Readable(*deinstallRecord).get()));
    EXPECT_EQ(deinstallBack.GetState(), 2);
    EXPECT_FLOAT_EQ(deinstallBack.GetTimer(), deinstall->GetTimer());

    // every cut short of the whole record is refused and leaves the fields
    const int32_t installBits = installRecord->GetSize();
    // The size is in bits, so the steps of 8 cut at each byte. The full length is left out, since
    // that record loads.
    for (int32_t bits = 0; bits < installBits; bits += 8)
    {
        // A new action for each cut keeps an earlier attempt from hiding a partial write: -1 and 0
        // are the values it starts with.
        EActionInstall fresh;
        EXPECT_FALSE(fresh.SerializeFrom(archivecuts::Cut(*installRecord, bits).get())) << bits;
        EXPECT_EQ(fresh.GetTargetId(), -1) << bits;
        EXPECT_EQ(fresh.GetState(), 0) << bits;
    }
    const int32_t deinstallBits = deinstallRecord->GetSize();
    for (int32_t bits = 0; bits < deinstallBits; bits += 8)
    {
        // The same check for packing up, whose own state must still be 0 after each refused load.
        EActionDeinstall fresh;
        EXPECT_FALSE(fresh.SerializeFrom(archivecuts::Cut(*deinstallRecord, bits).get())) << bits;
        EXPECT_EQ(fresh.GetState(), 0) << bits;
    }
}

} // namespace
