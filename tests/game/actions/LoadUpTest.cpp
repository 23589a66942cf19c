// Loading onto a vehicle: the set-up, the failures (held, too far, burning,
// a crewed boat), the recovery truck's sequence (door, winch, the wreck
// inside and hidden, the loaded model and its wire event, the tag) with the
// campaign trip home queued behind it and none in freeplay, the release of
// a linked object on Stop, and the saved record.

#include "DroneFlightFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionLoadUp.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnitArrived.h"
#include "game/actions/EScriptActions.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "ge_baselib/EMemoryArchive.h"

#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using dronetest::AnimatedVehicle;
using kit::Vector;

// Keeps ids in call order instead of pointers, so a test can compare a whole vector: a second
// call, or a call for the wrong object, fails the comparison as surely as a missing one.
class LoadMission final : public EMission
{
public:
    void OnLoadedUp(EGenericObject* object) override { loaded.push_back(object->GetId()); }
    void OnPickedUp(EGenericObject* object) override { released.push_back(object->GetId()); }
    std::vector<int32_t> loaded;
    std::vector<int32_t> released;
};

class LoadUpTest : public dronetest::DroneFlightTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first because mGame is used right after it. Clearing the
        // client events here means ModelEvents() counts what this test produced and nothing queued
        // during set-up.
        DroneFlightTest::SetUp();
        mLoads = new LoadMission();
        mGame->SetMission(mLoads);
        mGame->GetEventsToClients().Clear();
    }
    void TearDown() override
    {
        mGame->GetEventsToClients().Clear();
        // The campaign table switches freeplay and game type on the shared game, and a failed
        // ASSERT can leave it in the middle of a case, so both are put back here rather than at
        // the end of that test.
        mGame->SetFreeplay(false);
        mGame->SetGameType(0);
        DroneFlightTest::TearDown();
    }
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < object.GetActionList().GetCount(); ++i)
            names.emplace_back(object.GetActionList().GetAt(i)->GetClassName());
        return names;
    }
    // Runs the action until it leaves the state or ends (at most 10 s).
    static int32_t RunState(EActionLoadUp& action)
    {
        // The starting state is remembered so that the loop can stop on the first change. If 1000
        // updates pass without one, the result is still kActionRunning, so callers check mState as
        // well as the result.
        const int32_t state = action.mState;
        int32_t result = kActionRunning;
        for (int32_t tick = 0; tick < 1000 && result == kActionRunning && action.mState == state; ++tick)
            result = action.Update();
        return result;
    }
    int32_t ModelEvents() const
    {
        int32_t count = 0;
        MPEventQueue& queue = mGame->GetEventsToClients();
        // Events of other classes give a null cast and are skipped. A model event with mLoaded
        // unset adds 0, so a change back to the unloaded model would not be counted.
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (const auto* event = dynamic_cast<const MPChangeModelAsfEvent*>(queue.GetAt(i)))
                count += event->mLoaded ? 1 : 0;
        return count;
    }

    LoadMission* mLoads = nullptr;
};

TEST_F(LoadUpTest, TheSetUpNeedsATargetAndAnEmptyCarrier)
{
    AnimatedVehicle* truck = AddVehicle(4, Vector(0, 0, 0));
    AnimatedVehicle* wreck = AddVehicle(8, Vector(150, 0, 0));
    // PushAction returns null when the action's set-up refuses, here because there is no target.
    EXPECT_EQ(truck->PushAction<EActionLoadUp>(0, nullptr), nullptr);
    AnimatedVehicle* other = AddVehicle(8, Vector(0, 0, 0));
    // The carrier is filled directly, without a load-up action, so the next refusal comes from its
    // contents alone. Removing the same vehicle below makes the identical push succeed.
    truck->AddContained(other);
    EXPECT_EQ(truck->PushAction<EActionLoadUp>(0, wreck), nullptr);
    // Two pushes have been refused by now, and neither may leave an action behind in the list.
    EXPECT_EQ(truck->GetActionCount(), 0);
    truck->RemoveContained(other);
    EActionLoadUp* action = truck->PushAction<EActionLoadUp>(0, wreck);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->mTarget, wreck->GetId());
    // Loading cannot be interrupted from the start. The campaign test below shows this changing
    // once the wreck is inside.
    EXPECT_FALSE(action->IsInterruptible());
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), wreck->GetId());
}

TEST_F(LoadUpTest, ItFailsForAHeldOrDeletedTargetTooFarABurningWreckAndACrewedBoat)
{
    struct Case
    {
        const char* what;
        int32_t carrierType;
        int32_t targetType;
        Vector at;
        uint32_t flags;
        bool burning;
        bool crew;
        bool servedByLadder = false;
    };
    // Each row spoils one condition of a set-up that otherwise works: 150 units apart is close
    // enough in the recovery test below, while 450 already is not.
    const Case cases[] = {
        {"held", 4, 8, Vector(150, 0, 0), 0x80000000u, false, false},
        {"being deleted", 4, 8, Vector(150, 0, 0), 0x40000000u, false, false},
        {"too far", 4, 8, Vector(2000, 0, 0), 0, false, false},
        {"too far to start the recovery", 4, 8, Vector(450, 0, 0), 0, false, false},
        {"burning", 4, 8, Vector(150, 0, 0), 0, true, false},
        {"a crewed fire boat", 13, 12, Vector(150, 0, 0), 0, false, true},
        {"served by a turntable ladder", 4, 8, Vector(150, 0, 0), 0, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimatedVehicle* carrier = AddVehicle(c.carrierType, Vector(0, 0, 0));
        AnimatedVehicle* target = AddVehicle(c.targetType, c.at);
        if (c.flags != 0)
            target->SetFlags(c.flags);
        if (c.burning)
            target->mDefect = 1;
        if (c.crew)
        {
            // The seat is opened before the person boards, and the ASSERT guards the case: with
            // nobody aboard the boat would not be crewed and the row would prove nothing.
            target->SetNumSeats(1, true);
            ASSERT_TRUE(target->AddPassenger(AddPerson(c.at)));
        }
        if (c.servedByLadder)
        {
            // The ladder stands 600 units off to the side, so its link to the target is through
            // SetTarget. The two ASSERTs make sure the equipment exists and has the right type
            // before the static_cast.
            AnimatedVehicle* ladder = AddVehicle(EVFTurntableLadder::kFunctionType, Vector(0, 600, 0));
            ASSERT_NE(ladder->GetEquipment(), nullptr);
            ASSERT_EQ(ladder->GetEquipment()->GetType(), EVFTurntableLadder::kFunctionType);
            static_cast<EVFTurntableLadder*>(ladder->GetEquipment())->SetTarget(target);
        }
        EActionLoadUp* action = carrier->PushAction<EActionLoadUp>(0, target);
        // The push succeeds in every row. These conditions are checked by the first Update, not by
        // the set-up, unlike a null target or a full carrier.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionFailed);
    }
}

TEST_F(LoadUpTest, TheRecoveryTruckTakesTheWreckInAndDrivesItHomeInACampaign)
{
    struct Case
    {
        const char* what;
        bool freeplay;
        int32_t gameType;
        bool transportWreck;
        bool tripHome;
        bool serving;
    };
    // The trip home needs all three: no freeplay, game type 0 and an unset transport-wreck flag.
    // Each later row breaks one of them. The loaded-model event depends on the network game alone.
    const Case cases[] = {
        {"campaign", false, 0, false, true, false},
        {"freeplay", true, 0, false, false, false},
        {"network game", false, 3, false, false, true},
        {"transport-wreck flag", false, 0, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The network row leaves game type 3 behind, so it is reset before the next vehicles are
        // added. The event queue and the loaded list are emptied too, as the checks below expect
        // exact contents.
        mGame->SetGameType(0);
        mGame->GetEventsToClients().Clear();
        mLoads->loaded.clear();
        AnimatedVehicle* truck = AddVehicle(4, Vector(0, 0, 0));
        AnimatedVehicle* wreck = AddVehicle(8, Vector(150, 0, 0));
        wreck->mSavedByteD = c.transportWreck ? 1 : 0;
        truck->mHomePosition = Vector(-600, 200, 0);
        MakeRotationZ(0.5f * kit::kPi, truck->mHomeRotation);
        // This delay comes back at the end as the duration of the queued EActionWait.
        truck->mReturnDelay = 4.0f;
        truck->SetCommandable(true, 0);
        mGame->SetFreeplay(c.freeplay);
        mGame->SetGameType(c.gameType);

        EActionLoadUp* action = truck->PushAction<EActionLoadUp>(0, wreck);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->mState, EActionLoadUp::kStateDoorOpen);
        // With a trip home ahead, the truck stops being commandable on the very first update, long
        // before the trip is queued. In the other rows it stays commandable.
        EXPECT_EQ(truck->GetCommandable() == 0, c.tripHome);

        // One RunState call goes from kStateDoorOpen straight to kStateLoaded, so everything up to
        // the wreck being inside happens within that single state.
        EXPECT_EQ(RunState(*action), kActionRunning);
        EXPECT_EQ(action->mState, EActionLoadUp::kStateLoaded);
        // Containment is kept on both sides, the truck's id list and the wreck's container
        // pointer, and the two must agree.
        EXPECT_EQ(truck->GetContainedIds(), std::vector<int32_t>{wreck->GetId()});
        EXPECT_EQ(wreck->GetContainer(), truck);
        EXPECT_TRUE(wreck->IsHidden());
        EXPECT_EQ(mLoads->loaded, std::vector<int32_t>{wreck->GetId()});
        EXPECT_TRUE(action->IsInterruptible());
        EXPECT_EQ(ModelEvents(), c.serving ? 1 : 0);
        // The tag goes in ahead of the load-up action. This is an ASSERT because the queue
        // positions used below count on it.
        ASSERT_STREQ(truck->GetActionList().GetHead()->GetClassName(), "EActionTag");

        EXPECT_EQ(RunState(*action), kActionDone);
        std::vector<std::string> queue = Queue(*truck);
        ASSERT_GE(queue.size(), 2u);
        EXPECT_EQ(queue[1], "EActionLoadUp");
        // Update is called directly, so the finished load-up action stays in the list at index 1
        // behind the tag. Dropping these two leaves what was queued for the way home.
        queue.erase(queue.begin(), queue.begin() + 2);
        if (!c.tripHome)
        {
            EXPECT_TRUE(queue.empty());
            continue;
        }
        EXPECT_EQ(queue, (std::vector<std::string>{"EActionReturnToBase", "EActionUnload", "EActionWait",
                                                   "EActionShowIfNotColliding", "EActionFindPath",
                                                   "EActionUnitArrived"}));
        EXPECT_EQ(truck->GetCommandable(), 0);
        // GetAt counts the full list, with the tag and the load-up action still in front: the wait
        // is third of the six, so 2 + 2 = 4, and the arrival is sixth, so 2 + 5 = 7.
        EXPECT_FLOAT_EQ(static_cast<EActionWait*>(truck->GetActionList().GetAt(4))->GetDuration(), 4.0f);
        EXPECT_TRUE(static_cast<EActionUnitArrived*>(truck->GetActionList().GetAt(7))->mNoticeOff);
    }
}

TEST_F(LoadUpTest, AnAlreadyContainedWreckClosesTheDoorsAndFails)
{
    AnimatedVehicle* truck = AddVehicle(4, Vector(0, 0, 0));
    AnimatedVehicle* wreck = AddVehicle(8, Vector(150, 0, 0));
    AnimatedVehicle* other = AddVehicle(4, Vector(0, 300, 0));
    EActionLoadUp* action = truck->PushAction<EActionLoadUp>(0, wreck);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->Update(), kActionRunning);
    // The wreck is put into another vehicle after the first update has accepted it, so the action
    // has to notice the change while it is under way.
    wreck->SetContainer(other);
    EXPECT_EQ(RunState(*action), kActionFailed);
    EXPECT_TRUE(truck->GetContainedIds().empty());
}

TEST_F(LoadUpTest, StopReleasesTheObjectTheTargetHeldOnItsLink)
{
    AnimatedVehicle* truck = AddVehicle(4, Vector(0, 0, 0));
    AnimatedVehicle* wreck = AddVehicle(8, Vector(150, 0, 0));
    AnimatedVehicle* held = AddVehicle(8, Vector(150, 100, 0));
    held->SetName(BLWString(u"towed_trailer"));
    // This is the same bit as in the "held" row of the failure table. It sits on the linked
    // object, not on the wreck, so the push below is still accepted.
    held->SetFlags(0x80000000u);
    // The link is by name: the wreck stores the name of the object it holds, which has to match
    // the one given to that object above.
    wreck->mLinkName = BLWString(u"towed_trailer");
    wreck->mHasLink = true;
    EActionLoadUp* action = truck->PushAction<EActionLoadUp>(0, wreck);
    ASSERT_NE(action, nullptr);
    // Stop comes before any Update, so the release must not depend on how far the loading got. It
    // clears the link and the flag and tells the mission, through OnPickedUp, the id of the
    // released object.
    action->Stop(false);
    EXPECT_FALSE(wreck->mHasLink);
    EXPECT_EQ(held->GetFlags() & 0x80000000u, 0u);
    EXPECT_EQ(mLoads->released, std::vector<int32_t>{held->GetId()});
}

TEST_F(LoadUpTest, TheRecordRoundTripsAndACutRecordChangesNothing)
{
    AnimatedVehicle* truck = AddVehicle(4, Vector(0, 0, 0));
    AnimatedVehicle* wreck = AddVehicle(8, Vector(150, 0, 0));
    EActionLoadUp* action = truck->PushAction<EActionLoadUp>(0, wreck);
    ASSERT_NE(action, nullptr);
    // The fields get values that a fresh action would not be expected to hold, so finding them
    // after the read shows they came from the record.
    action->mState = 2;
    action->mTimer = 1.5f;
    action->mRampStarted = true;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionLoadUp loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), truck);
    EXPECT_EQ(loaded.mTarget, wreck->GetId());
    EXPECT_EQ(loaded.mState, 2);
    EXPECT_FLOAT_EQ(loaded.mTimer, 1.5f);
    EXPECT_TRUE(loaded.mRampStarted);
    // Sizes are in bits and each cut is one byte shorter. For a record of 400 bits the cuts run
    // from 392 down to 304, twelve in all, covering the last twelve bytes.
    for (int32_t bits = static_cast<int32_t>(written.GetSize()) - 8;
         bits > static_cast<int32_t>(written.GetSize()) - 104; bits -= 8)
    {
        EActionLoadUp cut;
        EXPECT_FALSE(cut.SerializeFrom(Cut(written, bits).get())) << bits;
        // A failed read leaves the target and the ramp flag at their initial values, even when the
        // cut falls behind the place where they were stored. A fresh action is used for each cut,
        // so nothing carries over.
        EXPECT_EQ(cut.mTarget, 0);
        EXPECT_FALSE(cut.mRampStarted);
    }
}

} // namespace
