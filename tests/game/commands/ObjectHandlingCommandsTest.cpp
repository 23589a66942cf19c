// The object handling commands through the game's issue: picking up laid
// road blocks and jump pads, the fire boat's free places, dropping what is
// contained (not a carried person), repair by the energy share, putting
// equipment away around the gun and the paddle, and use by the mission's
// counter.

#include "game/commands/ObjectHandlingCommands.h"
#include "ObjectHandlingCommandsFixture.h"
#include "game/commands/interface/GameObject.h"

#include <string>
#include <vector>

namespace
{

using handlingtest::CommandIssueTest;
using kit::Vector;

// Equipment values handed to Unit. The table in the equipment test shows that the gun and the
// paddle follow rules of their own there.
constexpr int32_t kGun = 64;
constexpr int32_t kPaddle = 4096;
constexpr int32_t kFireBoat = 12;
constexpr int32_t kAmbulance = 20;

class ObjectHandlingCommandsTest : public CommandIssueTest
{
protected:
    // Laid-out equipment remembers who laid it.
    EObject* RoadBlock(int32_t layerId)
    {
        // The default spot for a unit is the origin, so the block lies 200 away along x.
        EObject* block = Object(Vector(200.0f, 0.0f, 0.0f));
        block->mIsRoadBlock = true;
        // Ownership is compared by identifier, so the layer has to be in the scene before its
        // GetId() is passed in here.
        block->mLinkedPersonId = layerId;
        return block;
    }
};

TEST_F(ObjectHandlingCommandsTest, PickUpTakesBackOnlyTheUnitsOwnRoadBlock)
{
    mMission->SetCounter("Installed Roadblocks", 1);
    EPerson* unit = Unit({"PickUp", "GetRoadBlock"});
    // Person() leaves this one unselected, so the command is issued for the first unit alone. It
    // is there to supply a real identifier that differs from the unit's.
    EPerson* other = Person(kPersonRoleSquad, {"PickUp", "GetRoadBlock"}, 0, Vector(0.0f, 300.0f, 0.0f));
    EXPECT_TRUE(Command("PickUp")->CheckActor(unit));

    EXPECT_FALSE(Issue("PickUp", RoadBlock(other->GetId())));
    EXPECT_TRUE(Queued(*unit).empty());
    EObject* own = RoadBlock(unit->GetId());
    // The refused block came first and left the queue empty, so the actions compared next stem
    // from this issue alone.
    ASSERT_TRUE(Issue("PickUp", own));
    // no walk to a road block: it lies at hand
    EXPECT_EQ(Queued(*unit), (std::vector<std::string>{"EActionTurnTo", "EActionPickUp"}));

    // without the counter the unit cannot pick up at all
    mMission->SetCounter("Installed Roadblocks", 0);
    EXPECT_FALSE(Command("PickUp")->CheckActor(unit));
}

TEST_F(ObjectHandlingCommandsTest, PickUpRefusesAJumpPadThatStillHasActions)
{
    EPerson* unit = Unit({"PickUp", "Extinguish"});
    EObject* pad = Object(Vector(200.0f, 0.0f, 0.0f));
    pad->mIsJumpPad = true;
    // The wait is what makes the pad busy. The assert after it proves that the action is queued,
    // so the refusal cannot pass for another reason.
    GameObject(pad).PushWait(0, 5.0f);
    ASSERT_TRUE(pad->HasActions());
    EXPECT_FALSE(Command("PickUp")->CheckTarget(unit, pad, 0));
    // Emptying the list is the only change between the refusal and the acceptance, which pins the
    // answer to the pending action.
    pad->GetActionList().Clear();
    EXPECT_TRUE(Command("PickUp")->CheckTarget(unit, pad, 0));
    // a unit without "Extinguish" has no business with it
    EPerson* other = Unit({"PickUp"}, 0, Vector(0.0f, 300.0f, 0.0f));
    EXPECT_FALSE(Command("PickUp")->CheckTarget(other, pad, 0));
}

TEST_F(ObjectHandlingCommandsTest, FireBoatFishesOnlyWithAFreePlace)
{
    // The accepted case runs second, so this counter has to survive the mScene->Clear() at the
    // start of each pass.
    mMission->SetCounter("Drowning", 1);
    const struct
    {
        const char* what;
        int32_t places;
        int32_t taken;
        bool accepted;
    } cases[] = {
        {"all places taken", 2, 2, false},
        {"one place free", 2, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EVehicle* boat = Vehicle(kFireBoat, Vector(0.0f, 0.0f, 0.0f), {"PickUp"});
        ASSERT_TRUE(mScene->AddToSelection(boat, false));
        boat->SetNumTransportPlaces(c.places, true);
        // With 2 places and 2 taken the boat is full and refuses; with 2 and 1 there is one place
        // left and it accepts.
        for (int32_t i = 0; i < c.taken; ++i)
            ASSERT_TRUE(
                boat->AddTransported(Person(kPersonRoleCivilian, {}, 0, Vector(0.0f, 500.0f + i, 0.0f))));
        EPerson* drowning = Person(kPersonRoleDrowning, {}, 0, Vector(400.0f, 0.0f, 0.0f));
        // Free places are already judged on the actor, before a target is known, so both checks
        // must give the same answer.
        EXPECT_EQ(Command("PickUp")->CheckActor(boat), c.accepted);
        EXPECT_EQ(Issue("PickUp", drowning), c.accepted);
        // The emptiness test has to come first, because back() on an empty vector is undefined.
        // Only the last action is compared, which leaves the approach to the command.
        EXPECT_EQ(!Queued(*boat).empty() && Queued(*boat).back() == "EActionPickUp", c.accepted);
    }
}

TEST_F(ObjectHandlingCommandsTest, DropWantsContainedObjectsNotACarriedPerson)
{
    EPerson* unit = Unit({"Drop"});
    // Only the identifier is stored and nothing is contained, so the group check and the issue
    // must come to different answers.
    unit->mCarriedPersonId = Person(kPersonRoleCivilian, {}, 0, Vector(0.0f, 300.0f, 0.0f))->GetId();
    // the button shows: the unit is loaded
    EXPECT_TRUE(Command("Drop")->CheckGroupVisibility(unit));
    EXPECT_FALSE(Issue("Drop", unit));

    // The carried person's identifier is still set, so the contained object alone turns the
    // refusal into an acceptance.
    unit->AddContained(Object(Vector(0.0f, 600.0f, 0.0f)));
    ASSERT_TRUE(Issue("Drop", unit));
    EXPECT_EQ(Queued(*unit), std::vector<std::string>{"EActionDrop"});
}

TEST_F(ObjectHandlingCommandsTest, RepairWantsEnergyAboveATenthAndBelowTheMaximum)
{
    // Both limits are exclusive: 1.0 and 0.1 are refused, 0.5 and 0.11 accepted. The last two
    // cases use 0.5 as well, so there it is the vehicle's function type that refuses.
    const struct
    {
        const char* what;
        int32_t functionType;
        float share;
        bool accepted;
    } cases[] = {
        {"full", kAmbulance, 1.0f, false},    {"half", kAmbulance, 0.5f, true},
        {"a tenth", kAmbulance, 0.1f, false}, {"just above a tenth", kAmbulance, 0.11f, true},
        {"civil car", 0, 0.5f, false},        {"news helicopter", 29, 0.5f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPerson* unit = Unit({"Repair"});
        EVehicle* vehicle = Vehicle(c.functionType, Vector(300.0f, 0.0f, 0.0f));
        // Scaling the vehicle's own maximum keeps the cases valid whatever that maximum is.
        vehicle->mEnergy = vehicle->mMaxEnergy * c.share;
        EXPECT_EQ(Issue("Repair", vehicle), c.accepted);
        EXPECT_EQ(!Queued(*unit).empty() && Queued(*unit).back() == "EActionRepair", c.accepted);
    }
}

TEST_F(ObjectHandlingCommandsTest, RemoveEquipmentLeavesTheGunToTheHolsterAndKeepsThePaddle)
{
    const struct
    {
        const char* what;
        int32_t equipment;
        bool holsterEnabled;
        bool accepted;
    } cases[] = {
        {"gun while holstering is enabled", kGun, true, false},
        {"gun once holstering is disabled", kGun, false, true},
        {"signal paddle", kPaddle, false, false},
        {"chainsaw", 4, true, true},
        {"nothing", 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPerson* unit = Unit({"RemoveEquipment", "HolsterWeapon"}, c.equipment);
        // The fixture assigned the command as enabled; this overrides it. It flips the answer for
        // the gun, while the chainsaw is accepted although holstering is enabled.
        unit->SetCommandEnabled(BLString("HolsterWeapon"), c.holsterEnabled ? 1 : 0);
        EXPECT_EQ(Command("RemoveEquipment")->CheckActor(unit), c.accepted);
        EXPECT_EQ(Issue("RemoveEquipment", unit), c.accepted);
        EXPECT_EQ(Queued(*unit), c.accepted ? std::vector<std::string>{"EActionRemoveEquipment"}
                                            : std::vector<std::string>{});
    }
}

TEST_F(ObjectHandlingCommandsTest, UseIsOfferedWhileTheMissionCountsUsableObjects)
{
    EPerson* unit = Unit({"Use"});
    EObject* thing = Object(Vector(300.0f, 0.0f, 0.0f), 0x4);
    // No counter has been set yet, so this refusal and the acceptance two lines on differ by the
    // counter alone.
    EXPECT_FALSE(Command("Use")->CheckActor(unit));
    mMission->SetCounter("Usable Objects", 1);
    EXPECT_TRUE(Command("Use")->CheckActor(unit));
    ASSERT_TRUE(Issue("Use", thing));
    const std::vector<std::string> queued = Queued(*unit);
    // The size is unsigned, so size() - 2 would wrap round for a shorter queue. This assert must
    // stop the test before that index is used.
    ASSERT_GE(queued.size(), 2u);
    EXPECT_EQ(queued[queued.size() - 2], "EActionTurnTo");
    EXPECT_EQ(queued.back(), "EActionUse");
    // an object without the usable flag is refused by the requirements
    EXPECT_FALSE(Command("Use")->CheckTarget(unit, Object(Vector(0.0f, 300.0f, 0.0f)), 0));
}

} // namespace
