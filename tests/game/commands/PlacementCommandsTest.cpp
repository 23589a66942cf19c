// The placement and tool commands through the game's issue: the lock that
// "Halt" and "UseRoadBlock" put on the command table, the pick commands'
// preview at the cursor (one unit only, its turn, red where it collides and
// green again, one recreation per change, a map change under it), their
// executions, the jump pad in front of a house and the shears on a car
// with an enclosed person.

#include "game/commands/PlacementCommands.h"
#include "ObjectHandlingCommandsFixture.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using handlingtest::CommandIssueTest;
using kit::Vector;

constexpr int32_t kBarrierTape = 0x1000000;
constexpr int32_t kRoadBlock = 16;
constexpr int32_t kJumpPad = 8;
constexpr int32_t kShears = 2;

// These paths serve as keys twice: SetUp registers a prototype under each, and the tests look it
// up again to tell by pointer which preview is shown.
constexpr const char16_t* kGreen = u"mod:Prototypes/Objects/Equipment/barrier_tape2_green.k7p";
constexpr const char16_t* kRed = u"mod:Prototypes/Objects/Equipment/barrier_tape2_red.k7p";
constexpr const char16_t* kRoadBlockPreview = u"mod:Prototypes/Objects/Equipment/roadblock02.k7p";

// Gives the pick commands prototypes built in memory and a collision answer that a test switches
// with mBlocked, so no model files or real obstacles are needed.
class PlacementCommandsTest : public CommandIssueTest
{
protected:
    void SetUp() override
    {
        CommandIssueTest::SetUp();
        EPrototypeManager* manager = EPrototypeManager::Create();
        for (const char16_t* path : {kGreen, kRed, kRoadBlockPreview})
        {
            // the manager owns them
            auto* prototype = new EPrototype(EPrototype::kTypeObject, BLWString(u"known"),
                                             BLWString(u"preview"), BLWString(path));
            // The directory name and the path must match those the prototype was built with, since
            // GetPrototype later finds it by the path alone.
            manager->GetDirectory(EPrototype::kTypeObject, BLWString(u"known"))
                .Insert(BLWString(path), prototype);
        }
        // The collector ignores position and size, so a test decides by itself whether a spot is
        // blocked. It captures this, which is why TearDown has to take it out again.
        ERouteFinder::GetInstance()->SetCollisionCollector(
            [this](EActor*, const Vector&, const kit::Matrix3&, int32_t, float,
                   std::vector<ECollisionObject*>& hits)
            {
                // The list is emptied first so that hits from an earlier query cannot linger. The
                // list and the return value then agree: one obstacle with true, or none with
                // false.
                hits.clear();
                if (mBlocked)
                    hits.push_back(&mObstacle);
                return mBlocked;
            });
    }
    void TearDown() override
    {
        // The route finder would otherwise keep a function that points into a test object about to
        // be destroyed.
        ERouteFinder::GetInstance()->SetCollisionCollector(nullptr);
        // Previews refer to prototypes that the manager owns, so the actors have to go before the
        // manager does. The base class destroys the command table last.
        mScene->Clear();
        EPrototypeManager::Destroy();
        CommandIssueTest::TearDown();
    }

    static ECommandPlacementPick* Pick(const char* name)
    {
        // The cast is unchecked, so only names of pick commands may be passed. A command that is
        // not found has already failed the expectation in Command() and stays null here.
        return static_cast<ECommandPlacementPick*>(Command(name));
    }
    static EPrototype* Prototype(const char16_t* path)
    {
        return EPrototypeManager::GetInstance()->GetPrototype(BLWString(path));
    }
    // A tape holder locked by "Halt", selected.
    EPerson* TapeHolder(const Vector& at = Vector(0.0f, 0.0f, 0.0f))
    {
        // "MoveTo" and "PickUp" are assigned to give the lock something to switch off, and
        // "PickUp" is also what must be left once the tape is placed.
        EPerson* unit = Unit({"Halt", "PickHaltPosition", "MoveTo", "PickUp"}, kBarrierTape, at);
        // Unit() has already selected the person, which the issue relies on. Running "Halt" is
        // what sets the lock, so the helper leaves the unit ready for the pick command.
        EXPECT_TRUE(Issue("Halt", unit));
        return unit;
    }
    EPerson* RoadBlockHolder()
    {
        EPerson* unit = Unit({"UseRoadBlock", "PickUseRoadblockPosition", "MoveTo", "PickUp"}, kRoadBlock);
        // The command was assigned as "UseRoadBlock" and is issued here with a small b; both
        // spellings have to lead to the same lock.
        EXPECT_TRUE(Issue("UseRoadblock", unit));
        return unit;
    }
    // The names come back in the order of the list below, not in the order of assignment, so
    // expected vectors must follow that order.
    static std::vector<std::string> Enabled(const EGenericObject& unit)
    {
        std::vector<std::string> names;
        for (const char* name :
             {"Halt", "PickHaltPosition", "UseRoadBlock", "PickUseRoadblockPosition", "MoveTo", "PickUp"})
        {
            // A command that was not assigned is skipped before its state is asked for, so one
            // list serves both kinds of holder.
            if (unit.HasCommand(BLString(name)) && unit.IsCommandEnabled(BLString(name)) != 0)
                names.emplace_back(name);
        }
        return names;
    }
    static float Heading(const kit::Matrix3& rotation)
    {
        // The first column is the facing axis. A facing of (0, 1) gives 90 degrees and (0, -1)
        // gives -90; results run from -180 to 180, so comparisons across that seam need
        // std::remainder.
        const Vector facing = rotation.Column(0);
        return std::atan2(facing.y, facing.x) * 57.29578f;
    }

    bool mBlocked = false;
    // A member rather than a local, because the collector hands out its address and the caller
    // reads it after the lambda has returned.
    ECollisionBox mObstacle;
};

TEST_F(PlacementCommandsTest, HaltAndUseRoadBlockLockTheTableToTheirPick)
{
    EPerson* tape = TapeHolder();
    // Four commands were assigned and enabled; after "Halt" just the pick is left, with "Halt"
    // itself locked too.
    EXPECT_EQ(Enabled(*tape), std::vector<std::string>{"PickHaltPosition"});
    // The tape holder has to leave the selection and the scene, or the next issue would meet two
    // units.
    mScene->ClearSelectionOf(0, false);
    mScene->Clear();
    EPerson* block = RoadBlockHolder();
    EXPECT_EQ(Enabled(*block), std::vector<std::string>{"PickUseRoadblockPosition"});
    // the roadblock's command is also found under its other spelling
    EXPECT_TRUE(Pick("PickUseRoadblockPosition")->CheckActor(block));
}

TEST_F(PlacementCommandsTest, PickActorCheckDropsThePreviewWhenItRefuses)
{
    // Each refused case changes one condition of the first, so a failure points at that condition.
    const struct
    {
        const char* what;
        bool secondSelected;
        bool unlock;
        int32_t equipment;
        bool accepted;
    } cases[] = {
        {"one unit, locked, with the tape", false, false, kBarrierTape, true},
        {"two units selected", true, false, kBarrierTape, false},
        {"the lock ended", false, true, kBarrierTape, false},
        {"the tape gone", false, false, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->ClearSelectionOf(0, false);
        mScene->Clear();
        EPerson* unit = TapeHolder();
        ECommandPlacementPick* pick = Pick("PickHaltPosition");
        mCursor = Vector(300.0f, 0.0f, 0.0f);
        // CheckTarget is what creates the preview. Without it the actor check would have nothing
        // to drop and the refusals would prove little.
        ASSERT_TRUE(pick->CheckTarget(unit, nullptr, 0));
        EGenericObject* preview = pick->GetPreview();
        ASSERT_NE(preview, nullptr);
        // The identifier is kept because the pointer may no longer be valid once the preview has
        // been dropped.
        const int32_t previewId = preview->GetId();
        // Unit() also selects the new person; it needs no commands, since the mere count of
        // selected units refuses the pick.
        if (c.secondSelected)
            Unit({}, 0, Vector(0.0f, 500.0f, 0.0f));
        // "Halt" being enabled again is what the pick command takes as the end of the lock.
        if (c.unlock)
            unit->SetCommandEnabled(BLString("Halt"), 1);
        unit->SetEquipment(c.equipment);

        EXPECT_EQ(pick->CheckActor(unit), c.accepted);
        EXPECT_EQ(pick->GetPreview() != nullptr, c.accepted);
        // Forgetting the preview is not enough: the actor must also have left the scene, or it
        // would stay on the map.
        EXPECT_EQ(mScene->GetGenericObject(previewId) != nullptr, c.accepted);
    }
}

TEST_F(PlacementCommandsTest, PreviewFollowsTheCursorAndKeepsItsTurnWithinThirty)
{
    EPerson* unit = TapeHolder(Vector(100.0f, 100.0f, 0.0f));
    ECommandPlacementPick* pick = Pick("PickHaltPosition");
    // The order matters, because the third step relies on the turn left by the second. Its cursor
    // is (10, 20) from the unit, about 22.4 away and so under 30; the direction would be about 63
    // degrees, but 90 stays.
    const struct
    {
        Vector cursor;
        float heading;
    } steps[] = {
        {Vector(400.0f, 100.0f, 0.0f), 0.0f},
        {Vector(100.0f, 400.0f, 0.0f), 90.0f},
        // within 30: the turn stays
        {Vector(110.0f, 120.0f, 0.0f), 90.0f},
        {Vector(100.0f, -200.0f, 0.0f), -90.0f},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.heading);
        mCursor = step.cursor;
        ASSERT_TRUE(pick->CheckTarget(unit, nullptr, 0));
        EGenericObject* preview = pick->GetPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_NEAR(Heading(preview->GetRotation()), step.heading, 0.01f);
        // beside the unit, 40 along the preview's facing
        const float radians = step.heading / 57.29578f;
        // With the unit at (100, 100) and a heading of 90, the preview stands at (100, 140),
        // however far away the cursor is.
        EXPECT_NEAR(preview->GetPosition().x, 100.0f + 40.0f * std::cos(radians), 0.01f);
        EXPECT_NEAR(preview->GetPosition().y, 100.0f + 40.0f * std::sin(radians), 0.01f);
        EXPECT_FALSE(preview->IsHidden());
        // the unit faces a quarter turn further
        EXPECT_NEAR(std::remainder(Heading(unit->GetRotation()) - step.heading - 90.0f, 360.0f), 0.0f, 0.01f);
    }
}

TEST_F(PlacementCommandsTest, PreviewTurnsRedOnCollisionAndGreenAgainOncePerChange)
{
    EPerson* unit = TapeHolder();
    ECommandPlacementPick* pick = Pick("PickHaltPosition");
    mCursor = Vector(300.0f, 0.0f, 0.0f);
    // A new preview is expected only where the blocked state differs from the step before. Steps
    // three and five repeat their state and must keep the same actor.
    const struct
    {
        bool blocked;
        bool accepted;
        bool recreated;
        const char16_t* prototype;
    } steps[] = {
        {false, true, true, kGreen}, {true, false, true, kRed},    {true, false, false, kRed},
        {false, true, true, kGreen}, {false, true, false, kGreen},
    };
    // Stands for no preview yet: the first step then counts as recreated, and the check that the
    // old one is gone is skipped.
    int32_t lastId = -1;
    int32_t step = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(step++);
        mBlocked = s.blocked;
        // A blocked spot refuses the target but still shows a preview, which is why the pointer is
        // asserted on every step.
        EXPECT_EQ(pick->CheckTarget(unit, nullptr, 0), s.accepted);
        EGenericObject* preview = pick->GetPreview();
        ASSERT_NE(preview, nullptr);
        // Identifiers are compared instead of pointers, as a new actor may be given the address of
        // a deleted one.
        EXPECT_EQ(preview->GetId() != lastId, s.recreated);
        EXPECT_EQ(preview->GetPrototype(), Prototype(s.prototype));
        EXPECT_EQ(pick->IsPreviewBlocked(), s.blocked);
        // the old preview left the scene
        if (s.recreated && lastId != -1)
        {
            EXPECT_EQ(mScene->GetGenericObject(lastId), nullptr);
        }
        lastId = preview->GetId();
    }
}

TEST_F(PlacementCommandsTest, APreviewDroppedWhileRedComesBackRedWhereItCollides)
{
    EPerson* unit = TapeHolder();
    ECommandPlacementPick* pick = Pick("PickHaltPosition");
    mCursor = Vector(300.0f, 0.0f, 0.0f);
    mBlocked = true;
    // The very first check is already blocked, so the preview has to be created red without a
    // green one before it.
    EXPECT_FALSE(pick->CheckTarget(unit, nullptr, 0));
    ASSERT_TRUE(pick->IsPreviewBlocked());
    // a second unit joins the selection: the red preview goes
    EPerson* second = Unit({}, 0, Vector(0.0f, 500.0f, 0.0f));
    EXPECT_FALSE(pick->CheckActor(unit));
    ASSERT_EQ(pick->GetPreview(), nullptr);
    // The second person stays in the scene; leaving the selection is enough to make the unit the
    // only one again.
    mScene->RemoveFromSelection(second);
    // on the same blocked spot the new preview shows red, not green
    EXPECT_FALSE(pick->CheckTarget(unit, nullptr, 0));
    ASSERT_NE(pick->GetPreview(), nullptr);
    // The blocked state was the same before the drop and after it. A command that changed the
    // prototype only when that state changes would show green here.
    EXPECT_EQ(pick->GetPreview()->GetPrototype(), Prototype(kRed));
    EXPECT_TRUE(pick->IsPreviewBlocked());
}

TEST_F(PlacementCommandsTest, RoadBlockPreviewUsesOnePrototypeForBothStates)
{
    EPerson* unit = RoadBlockHolder();
    ECommandPlacementPick* pick = Pick("PickUseRoadblockPosition");
    // The cursor lies straight along y, a heading of 90, so a quarter turn further puts the unit
    // at 180 at the end.
    mCursor = Vector(0.0f, 300.0f, 0.0f);
    mBlocked = true;
    EXPECT_FALSE(pick->CheckTarget(unit, nullptr, 0));
    ASSERT_NE(pick->GetPreview(), nullptr);
    // One prototype serves both states, so the picture cannot tell them apart and
    // IsPreviewBlocked() is the only sign.
    EXPECT_EQ(pick->GetPreview()->GetPrototype(), Prototype(kRoadBlockPreview));
    EXPECT_TRUE(pick->IsPreviewBlocked());
    mBlocked = false;
    EXPECT_TRUE(pick->CheckTarget(unit, nullptr, 0));
    EXPECT_FALSE(pick->IsPreviewBlocked());
    // free: the unit ends a quarter turn past the way to the cursor
    EXPECT_NEAR(std::remainder(Heading(unit->GetRotation()) - 180.0f, 360.0f), 0.0f, 0.01f);
}

TEST_F(PlacementCommandsTest, AMapChangeUnderThePreviewLeavesNoneBehindAndTheNextMoveMakesANewOne)
{
    TapeHolder();
    ECommandPlacementPick* pick = Pick("PickHaltPosition");
    mCursor = Vector(300.0f, 0.0f, 0.0f);
    ASSERT_TRUE(pick->CheckTarget(mScene->GetSelection().front(), nullptr, 0));
    ASSERT_NE(pick->GetPreview(), nullptr);

    // the new map's actors take the identifiers again
    mScene->ClearSelectionOf(0, false);
    mScene->Clear();
    // The test calls nothing on the command between the clear and this line, so GetPreview() must
    // not hand out the actor that went with the old map.
    EXPECT_EQ(pick->GetPreview(), nullptr);
    EPerson* unit = TapeHolder();
    // Added right after the holder, as the preview was on the first map, so it can take over the
    // preview's old identifier.
    EObject* other = Object(Vector(0.0f, 700.0f, 0.0f));
    ASSERT_TRUE(pick->CheckTarget(unit, nullptr, 0));
    EGenericObject* preview = pick->GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview, static_cast<EGenericObject*>(unit));
    EXPECT_NE(preview, static_cast<EGenericObject*>(other));
    // If the command still trusted the old identifier, it could remove one of the new actors as
    // its preview. Both must still be found under their own identifiers.
    EXPECT_EQ(mScene->GetGenericObject(unit->GetId()), unit);
    EXPECT_EQ(mScene->GetGenericObject(other->GetId()), other);
}

TEST_F(PlacementCommandsTest, PlacingTheTapeLaysWalksTurnsAndHaltsThenLeavesOnlyPickUp)
{
    EPerson* unit = TapeHolder();
    mCursor = Vector(300.0f, 0.0f, 0.0f);
    // There is no target object; the place comes from the cursor. No CheckTarget call precedes
    // this, so the issue has to work without an existing preview.
    ASSERT_TRUE(Issue("PickHaltPosition", nullptr, 5));
    EXPECT_EQ(Pick("PickHaltPosition")->GetPreview(), nullptr);
    EXPECT_EQ(Queued(*unit), (std::vector<std::string>{"EActionUseEquipment", "EActionMove", "EActionTurnTo",
                                                       "EActionHalt"}));
    // The lock moves on instead of ending: "MoveTo", "Halt" and the pick itself stay disabled
    // while the tape is out.
    EXPECT_EQ(Enabled(*unit), std::vector<std::string>{"PickUp"});
}

TEST_F(PlacementCommandsTest, PlacingTheRoadBlockOnlyLaysItThenLeavesOnlyPickUp)
{
    EPerson* unit = RoadBlockHolder();
    mCursor = Vector(300.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Issue("PickUseRoadblockPosition", nullptr));
    // The whole queue is compared, so a walk, a turn or a halt after the laying, as the tape has,
    // would fail here.
    EXPECT_EQ(Queued(*unit), std::vector<std::string>{"EActionUseEquipment"});
    EXPECT_EQ(Enabled(*unit), std::vector<std::string>{"PickUp"});
    // the pick-up group now shows for the placed road block
    EXPECT_TRUE(Command("PickUp")->CheckGroupVisibility(unit));
}

TEST_F(PlacementCommandsTest, JumpPadGoesOnlyBeforeAHouseWithoutOne)
{
    // The houses are given a raw pointer to this prototype, so it is declared outside the loop and
    // outlives each of them.
    auto prototype = std::make_unique<EOpenHousePrototype>(BLWString(u"known"), BLWString(u"house"),
                                                           BLWString(u"mod:house.k7p"));
    prototype->mJumppadUsed = true;
    const struct
    {
        const char* what;
        bool hasPoint;
        int32_t state;
        bool accepted;
    } cases[] = {
        {"free jump-pad point", true, 0, true},
        {"jump pad laid", true, 2, false},
        {"no jump-pad point", false, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->ClearSelectionOf(0, false);
        mScene->Clear();
        EPerson* unit = Unit({"UseJumppad"}, kJumpPad);
        auto* house =
            Add(new EOpenHouse(c.hasPoint ? prototype.get() : nullptr), Vector(500.0f, 0.0f, 0.0f), 100.0f);
        // The third case has state 0 like the first, so its refusal comes from the missing
        // prototype and not from a pad already laid.
        house->mJumpPadState = c.state;
        EXPECT_EQ(Issue("UseJumppad", house, 3), c.accepted);
        if (c.accepted)
        {
            const std::vector<std::string> queued = Queued(*unit);
            ASSERT_FALSE(queued.empty());
            // Searched for anywhere in the queue, because the steps around the laying are not what
            // this test fixes.
            EXPECT_NE(std::find(queued.begin(), queued.end(), "EActionUseEquipment"), queued.end());
        }
    }
    // The last house must go while its prototype still exists; the unique_ptr releases it at the
    // end of this function.
    mScene->Clear();
}

TEST_F(PlacementCommandsTest, ShearsNeedANamedEnclosedPersonInAnIntactFreeCar)
{
    // Name and flag are both required: the second case has just the flag, the third just the name.
    // The fourth has both and fails on the defect alone.
    const struct
    {
        const char* what;
        const char16_t* name;
        bool flag;
        bool defect;
        bool accepted;
    } cases[] = {
        {"enclosed driver", u"driver", true, false, true},
        {"empty name with the flag", u"", true, false, false},
        {"name without the flag", u"driver", false, false, false},
        {"defect car", u"driver", true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->ClearSelectionOf(0, false);
        mScene->Clear();
        // The counter satisfies the actor check in every case, as expected further down, so each
        // refusal must come from the car.
        mMission->SetCounter("Car with enclosed person", 1);
        EPerson* unit = Unit({"UseShears"}, kShears);
        EVehicle* car = Vehicle(0, Vector(400.0f, 0.0f, 0.0f));
        car->mDriverName = BLWString(c.name);
        if (c.flag)
            car->SetFlags(1);
        car->SetDefect(c.defect);
        EXPECT_TRUE(Command("UseShears")->CheckActor(unit));
        EXPECT_EQ(Issue("UseShears", car, 4), c.accepted);
        EXPECT_EQ(!Queued(*unit).empty() && Queued(*unit).back() == "EActionUseEquipment", c.accepted);
    }
}

} // namespace
