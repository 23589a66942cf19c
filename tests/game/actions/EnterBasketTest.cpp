// A person stepping into the basket of a turntable ladder: the wait for the
// vehicle, the walk out of an open house with company, the failures, the
// step in with the basket sent the other way, the end when the raised flag
// changes, and the flags a loaded action reads off the ladder.

#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/TurntableLadderFixture.h"
#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionBasketUp.h"
#include "game/actions/EActionEnterBasket.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EOpenHouse.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Puts a person into a ladder's basket by calling the action's Update by hand, then reads the
// outcome off the ladder, the person, and the truck's queue. Set-up leaves a truck at the origin,
// ladder unpacked, with the person 50 beside the basket. No basket move runs here: the tests clear
// the truck's queue and write the moving and raised flags themselves to play the move's progress.
// Helpers and the two pointers are public because the lambdas of the failure table reach them
// through a reference to this class, which protected access would not allow.
class EnterBasketTest : public laddertest::TurntableLadderTest
{
protected:
    void SetUp() override
    {
        TurntableLadderTest::SetUp();
        mTruck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mTruck, nullptr);
        Ladder(mTruck).PlaceParts();
        // The action fails while this is 0, as the "packed ladder" row shows, so the default scene
        // has to set it.
        Ladder(mTruck).mInstalled = 1;
        mPerson = AddPerson();
        // Computed from the basket's current position, so it comes after the parts are placed.
        mPerson->SetPosition(BasketGround(50.0f));
    }

public:
    EPerson* NewPerson() { return AddPerson(); }
    EVFTurntableLadder& TheLadder() { return Ladder(mTruck); }
    // On the ground beside the basket, this far from it (2-D).
    kit::Vector BasketGround(float away)
    {
        // The offset runs along x alone, so the 2-D distance is exactly the size of the argument:
        // -120 stands 120 away on the other side. Height is dropped to 0.
        const kit::Vector basket = TheLadder().GetBasket()->GetPosition();
        return kit::Vector(basket.x + away, basket.y, 0.0f);
    }
    // Goes in at the head of the person's list. The tests push anew after clearing that list and
    // don't go on with the old pointer.
    EActionEnterBasket* Push() { return mPerson->PushAction<EActionEnterBasket>(0, mTruck); }
    EOpenHouse* AddHouse(const kit::Vector& at)
    {
        auto* house = static_cast<EOpenHouse*>(mScene->AddActor(new EOpenHouse(), false));
        house->SetPosition(at);
        return house;
    }

    EVehicle* mTruck = nullptr;
    EPerson* mPerson = nullptr;
};

TEST_F(EnterBasketTest, ALoweredBasketTakesThePersonAndGoesUp)
{
    auto* enter = Push();
    ASSERT_NE(enter, nullptr);
    EXPECT_TRUE(enter->IsInterruptible());
    EActionInfo info;
    enter->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), mTruck->GetId());

    // the vehicle is busy: nothing happens
    ASSERT_NE(mTruck->PushAction<EActionWait>(0, 100.0f), nullptr);
    EXPECT_EQ(enter->Update(), kActionRunning);
    EXPECT_FALSE(enter->IsMoveOrdered());
    EXPECT_EQ(TheLadder().GetBasketPerson(), nullptr);
    // An empty queue is what the action waits for, so the next update is the one that steps in.
    mTruck->ClearActions();

    // Set to something other than the expected end value, so that the check for the free placement
    // below proves the action changed it.
    mPerson->SetPlacement(EGenericObject::kPlacementTerrain);
    // One update does the whole step in: it remembers the raised flag, seats and links the person,
    // and orders the move, yet still answers running because the basket has to arrive first.
    EXPECT_EQ(enter->Update(), kActionRunning);
    EXPECT_TRUE(enter->IsMoveOrdered());
    EXPECT_FALSE(enter->GetBasketWasUp());
    EXPECT_EQ(TheLadder().GetBasketPerson(), mPerson);
    EXPECT_EQ(mPerson->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_EQ(mPerson->mLinkedVehicleId, mTruck->GetId());
    EXPECT_EQ(mPerson->GetVehicle(), mTruck) << "it stands in the truck's basket";
    ASSERT_EQ(mTruck->GetActionCount(), 1);
    EXPECT_NE(dynamic_cast<EActionBasketUp*>(mTruck->GetCurrentAction()), nullptr);

    // the basket goes up: the action waits for the vehicle, then ends once
    // the raised flag has changed
    EXPECT_EQ(enter->Update(), kActionRunning);
    // Clearing the queue plays the end of the move. With the flag still 0, equal to the remembered
    // state, the action keeps running; an idle truck alone doesn't end it.
    mTruck->ClearActions();
    EXPECT_EQ(enter->Update(), kActionRunning);
    TheLadder().mBasketUp = 1;
    EXPECT_EQ(enter->Update(), kActionDone);
}

TEST_F(EnterBasketTest, ARaisedBasketGoesDownAndTheActionEndsWhenTheFlagDrops)
{
    // Has to be set before the first update, which remembers it and picks the opposite direction:
    // 1 here gives a move down, and the later drop to 0 ends the action.
    TheLadder().mBasketUp = 1;
    mPerson->SetPosition(BasketGround(-120.0f));
    auto* enter = Push();
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->Update(), kActionRunning);
    EXPECT_TRUE(enter->GetBasketWasUp());
    ASSERT_EQ(mTruck->GetActionCount(), 1);
    const auto* down = dynamic_cast<EActionBasketDown*>(mTruck->GetCurrentAction());
    ASSERT_NE(down, nullptr);
    // Compared without tolerance: the order down has to carry a plain zero point, not the place
    // the person came from.
    EXPECT_EQ(down->GetExitPoint().x, 0.0f);
    EXPECT_EQ(down->GetExitPoint().y, 0.0f);
    EXPECT_EQ(down->GetExitPoint().z, 0.0f);
    mTruck->ClearActions();
    EXPECT_EQ(enter->Update(), kActionRunning);
    TheLadder().mBasketUp = 0;
    EXPECT_EQ(enter->Update(), kActionDone);
}

TEST_F(EnterBasketTest, TheFailuresAndTheWaitForAMovingBasket)
{
    // A plain function pointer suffices because the lambdas capture nothing; the running test is
    // passed in as the argument.
    struct Case
    {
        const char* what;
        int32_t result;
        void (*arrange)(EnterBasketTest& test);
    };
    // A row alters one thing on a ladder that is otherwise ready. The reach is inclusive: 200
    // still steps in, 201 fails. A moving basket is a reason to wait, while an occupied one is a
    // failure.
    const Case cases[] = {
        {"destroyed vehicle", kActionFailed, [](EnterBasketTest& t) { t.mTruck->mDestroyed = 1; }},
        {"packed ladder", kActionFailed, [](EnterBasketTest& t) { t.TheLadder().mInstalled = 0; }},
        {"moving basket", kActionRunning, [](EnterBasketTest& t) { t.TheLadder().mBasketMoving = 1; }},
        {"201 from the basket", kActionFailed,
         [](EnterBasketTest& t) { t.mPerson->SetPosition(t.BasketGround(201.0f)); }},
        {"200 from the basket", kActionRunning,
         [](EnterBasketTest& t) { t.mPerson->SetPosition(t.BasketGround(200.0f)); }},
        {"occupied basket", kActionFailed,
         [](EnterBasketTest& t) { t.TheLadder().SetBasketPerson(t.NewPerson()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        auto* enter = Push();
        ASSERT_NE(enter, nullptr);
        EXPECT_EQ(enter->Update(), c.result);
        // Compared with this person rather than with null, since the "occupied basket" row has
        // somebody else in there.
        const bool steppedIn = TheLadder().GetBasketPerson() == mPerson;
        // Tells apart the two rows that answer running: at 200 the person has stepped in, at the
        // moving basket it is still waiting outside.
        EXPECT_EQ(steppedIn, std::string(c.what) == "200 from the basket");
        // back to a ladder waiting for the person
        mPerson->ClearActions();
        // The row at 200 leaves a basket move in this queue. Left there, the truck would count as
        // busy and the "occupied basket" row would wait instead of failing.
        mTruck->ClearActions();
        mTruck->mDestroyed = 0;
        TheLadder().mInstalled = 1;
        TheLadder().mBasketMoving = 0;
        TheLadder().SetBasketPerson(nullptr);
        mPerson->SetPosition(BasketGround(50.0f));
    }

    // a vehicle that is gone, and a push without one
    auto* enter = Push();
    ASSERT_NE(enter, nullptr);
    // Removed after the push, so the failure has to come from the update finding no vehicle, not
    // from the push being refused.
    mScene->RemoveActor(mTruck);
    mTruck = nullptr;
    EXPECT_EQ(enter->Update(), kActionFailed);
    // The cast gives the null a pointer type; a bare nullptr would be deduced as a type of its
    // own. Such a push is refused outright.
    EXPECT_EQ(mPerson->PushAction<EActionEnterBasket>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
}

TEST_F(EnterBasketTest, APersonWithCompanyInAHouseFarFromTheBasketWalksToTheHouseFirst)
{
    EOpenHouse* house = AddHouse(BasketGround(900.0f));
    EPerson* carried = AddPerson();
    mPerson->SetPosition(BasketGround(900.0f));
    mPerson->SetHouse(house);
    carried->SetHouse(house);
    mPerson->mCarriedPersonId = carried->GetId();
    auto* enter = Push();
    ASSERT_NE(enter, nullptr);
    // At 900 the person is far beyond the reach of 200, yet the answer is running: being in a
    // house with company turns the failure into a walk.
    EXPECT_EQ(enter->Update(), kActionRunning);
    // a walk was put before the action; nothing changed at the ladder
    EXPECT_NE(mPerson->GetCurrentAction(), enter);
    EXPECT_GE(mPerson->GetActionCount(), 2);
    EXPECT_FALSE(enter->IsMoveOrdered());
    EXPECT_EQ(TheLadder().GetBasketPerson(), nullptr);
    EXPECT_EQ(mPerson->GetHouse(), house);

    // alone, the same person is simply too far away
    mPerson->ClearActions();
    // -1 stands for nobody carried. The person stays in the house, so company is the one thing
    // that differs from the first half.
    mPerson->mCarriedPersonId = -1;
    enter = Push();
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->Update(), kActionFailed);
    // Still the action itself, with no walk before it. It remains queued after failing because
    // Update was called directly and not through the list.
    EXPECT_EQ(mPerson->GetActionCount(), 1);
}

TEST_F(EnterBasketTest, EnteringFromAHouseTakesTheCarriedOrTheLedPersonOutOfIt)
{
    struct Case
    {
        const char* what;
        bool carries;
    };
    for (const Case& c : {Case{"carried", true}, Case{"led", false}})
    {
        SCOPED_TRACE(c.what);
        // The house is 100 from the basket and the person still stands at 50, both under 200, so
        // no walk comes first and one update does the step in.
        EOpenHouse* house = AddHouse(BasketGround(100.0f));
        EPerson* other = AddPerson();
        mPerson->SetHouse(house);
        other->SetHouse(house);
        if (c.carries)
            mPerson->mCarriedPersonId = other->GetId();
        else
            mPerson->mLinkedPersonId = other->GetId();
        auto* enter = Push();
        ASSERT_NE(enter, nullptr);
        EXPECT_EQ(enter->Update(), kActionRunning);
        EXPECT_EQ(TheLadder().GetBasketPerson(), mPerson);
        EXPECT_EQ(mPerson->GetHouse(), nullptr);
        EXPECT_EQ(other->GetHouse(), nullptr);
        // The house's own count is checked besides the two persons' references to it, as both
        // sides have to let go.
        EXPECT_EQ(house->GetOccupantCount(), 0);

        mPerson->ClearActions();
        mTruck->ClearActions();
        TheLadder().SetBasketPerson(nullptr);
        // House and second person are new in the next pass, but this person is reused; a carried
        // id left over would turn the "led" row into a carrying one.
        mPerson->mCarriedPersonId = -1;
        mPerson->mLinkedPersonId = -1;
    }
}

// ---- Saved state ----

std::unique_ptr<EMemoryArchive> Written(EAction& action)
{
    // The expectation is non-fatal because a fatal one needs a function returning void; the
    // archive is handed back in either case.
    auto archive = std::make_unique<EMemoryArchive>();
    EXPECT_TRUE(action.SerializeTo(archive.get()));
    return archive;
}

TEST_F(EnterBasketTest, ALoadedActionReadsItsMoveOffTheLadder)
{
    auto* enter = Push();
    ASSERT_NE(enter, nullptr);
    ASSERT_EQ(enter->Update(), kActionRunning);
    ASSERT_TRUE(enter->IsMoveOrdered());
    // Saved after the move was ordered. The same record serves the rows below, so differing
    // results can only come from the ladder's state.
    auto record = Written(*enter);

    struct Case
    {
        const char* what;
        bool basketPerson;
        uint8_t moving;
        uint8_t raised;
        int32_t result;
    };
    const Case cases[] = {
        // the move is over: the flag already changed
        {"up and still", true, 0, 1, kActionDone},
        // still moving up: wait for the flag
        {"moving", true, 1, 0, kActionRunning},
        // somebody else's move: the person is not in the basket
        {"not the basket person", false, 0, 0, kActionFailed},
    };
    // Drops the move ordered by the original action. A busy truck would hold up the loaded one,
    // and the later check that the queue is empty shows it orders no second move.
    mTruck->ClearActions();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionEnterBasket loaded;
        ASSERT_TRUE(loaded.SerializeFrom(archivecuts::Readable(*record).get()));
        EXPECT_EQ(loaded.GetOwner(), mPerson);
        EXPECT_EQ(loaded.GetVehicleId(), mTruck->GetId());
        TheLadder().SetBasketPerson(c.basketPerson ? mPerson : AddPerson());
        TheLadder().mBasketMoving = c.moving;
        TheLadder().mBasketUp = c.raised;
        EXPECT_EQ(loaded.Update(), c.result);
        // The record was written with the move ordered, yet the third row reads false: the flag
        // follows who is in the basket, not what was saved.
        EXPECT_EQ(loaded.IsMoveOrdered(), c.basketPerson);
        EXPECT_FALSE(mTruck->HasActions());
    }

    // the moving basket arrives up there: the loaded action ends
    EActionEnterBasket loaded;
    ASSERT_TRUE(loaded.SerializeFrom(archivecuts::Readable(*record).get()));
    TheLadder().SetBasketPerson(mPerson);
    TheLadder().mBasketMoving = 1;
    TheLadder().mBasketUp = 0;
    // This first update must see the basket moving and the flag at 0, so that it takes the move as
    // under way; the change to 1 afterwards then ends it.
    EXPECT_EQ(loaded.Update(), kActionRunning);
    TheLadder().mBasketMoving = 0;
    TheLadder().mBasketUp = 1;
    EXPECT_EQ(loaded.Update(), kActionDone);

    // a cut record is refused and leaves the vehicle unset
    const int32_t bits = record->GetSize();
    // Steps by 8 from an empty record up to the last one short of the full size; the complete
    // record is left out because it would load.
    for (int32_t cut = 0; cut < bits; cut += 8)
    {
        EActionEnterBasket fresh;
        EXPECT_FALSE(fresh.SerializeFrom(archivecuts::Cut(*record, cut).get())) << cut;
        EXPECT_EQ(fresh.GetVehicleId(), -1) << cut;
    }
}

} // namespace
