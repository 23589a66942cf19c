// Vehicle base slot numbers: common numbering up to 50, per-kind numbering
// with reuse of the latest released number, and the release table.

#include "../SceneTestFixture.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"

#include <memory>
#include <vector>

// Checks how the scene hands out vehicle slot numbers and takes them back. AssignVehicleSlot
// writes a number into the vehicle; ReleaseVehicleSlot resets it to -1 and either files the number
// in a free list or steps the counter back. Common numbering uses list 0, while per-kind numbering
// uses the list of the vehicle's kind; fresh numbers come from one shared counter in both. Game
// type, freeplay flag and sub-mode choose between them, so a game must be running first. The
// vehicles belong to the fixture, not the scene.
class SceneSlotsTest : public SceneTest
{
protected:
    // A player's vehicle, not registered.
    EVehicle* Vehicle(int32_t functionType, int32_t slot = -1)
    {
        auto vehicle = std::make_unique<EVehicle>();
        // a held number keeps the type change from asking for one
        vehicle->SetBaseSlot(0);
        vehicle->SetFunctionType(functionType);
        vehicle->SetPlayerUnit(true);
        // Replaces the temporary 0 with the number the test wants; -1 means none. It has to follow
        // the type change.
        vehicle->SetBaseSlot(slot);
        mVehicles.push_back(std::move(vehicle));
        return mVehicles.back().get();
    }

    // Lists numbers from the oldest release to the latest. The kind must be a valid list index,
    // because the scene returns null for others and the result is dereferenced here.
    std::vector<int32_t> FreeList(int32_t kind) const
    {
        std::vector<int32_t> out;
        for (int32_t number : *mScene->GetFreeVehicleSlots(kind))
            out.push_back(number);
        return out;
    }

    // A freeplay game of that sub-mode; the controller owns the freeplay.
    void StartFreeplay(int32_t subMode)
    {
        // The game comes first: the EFreeplay made below is not stored here, so a controller has
        // to be there to take it.
        QOR::Game* game = StartGame(0);
        game->SetFreeplay(true);
        (new EFreeplay())->SetSubMode(subMode);
    }

    std::vector<std::unique_ptr<EVehicle>> mVehicles;
};

TEST_F(SceneSlotsTest, KindTableCoversTheFunctionTypes)
{
    struct Case
    {
        int32_t type;
        int32_t kind;
    };
    // For 1, 18, 20 and 24 the kind is the type minus one, and 19 has none. The higher kinds do
    // not follow the order of types: 201 gives 31 while 301 gives 30.
    for (const Case c :
         {Case{1, 0}, Case{18, 17}, Case{19, -1}, Case{20, 19}, Case{24, 23}, Case{25, -1}, Case{99, -1},
          Case{100, 24}, Case{101, 25}, Case{102, 26}, Case{200, 27}, Case{201, 31}, Case{300, 28},
          Case{301, 30}, Case{400, 29}, Case{0, -1}, Case{-1, -1}, Case{401, -1}})
        EXPECT_EQ(EScene::VehicleSlotKind(c.type), c.kind) << c.type;
}

TEST_F(SceneSlotsTest, CommonNumberingStopsAtFiftyAndReusesReleasedNumbers)
{
    StartGame(0);
    for (int32_t n = 1; n <= 50; ++n)
    {
        // Alternates two types to show that they share one sequence. Type 19 has no kind, yet
        // common numbering serves it.
        EVehicle* vehicle = Vehicle(n % 2 == 0 ? 3 : 19);
        ASSERT_TRUE(mScene->AssignVehicleSlot(vehicle));
        EXPECT_EQ(vehicle->GetSlotNumber(), n);
    }
    EVehicle* fiftyFirst = Vehicle(3);
    EXPECT_FALSE(mScene->AssignVehicleSlot(fiftyFirst));
    EXPECT_EQ(fiftyFirst->GetSlotNumber(), -1);

    // An index is the number minus one here, so these two release 7 and 12. The later release, 12,
    // is handed out first, even though the counter is used up.
    EXPECT_TRUE(mScene->ReleaseVehicleSlot(mVehicles[6].get(), false));
    EXPECT_TRUE(mScene->ReleaseVehicleSlot(mVehicles[11].get(), false));
    EXPECT_EQ(mVehicles[6]->GetSlotNumber(), -1);
    EXPECT_EQ(FreeList(0), (std::vector<int32_t>{7, 12}));
    EXPECT_TRUE(mScene->AssignVehicleSlot(fiftyFirst));
    EXPECT_EQ(fiftyFirst->GetSlotNumber(), 12);
    EXPECT_EQ(FreeList(0), std::vector<int32_t>{7});
}

TEST_F(SceneSlotsTest, ReleasingTheLastNumberHandsItOutAgain)
{
    StartGame(0);
    EVehicle* a = Vehicle(1);
    EVehicle* b = Vehicle(1);
    ASSERT_TRUE(mScene->AssignVehicleSlot(a));
    ASSERT_TRUE(mScene->AssignVehicleSlot(b));
    // True says this was the last number given out. The counter steps back from 3 to 2 and nothing
    // enters the free list, so 2 is not on offer twice.
    EXPECT_TRUE(mScene->ReleaseVehicleSlot(b, true));
    EXPECT_EQ(b->GetSlotNumber(), -1);
    EXPECT_EQ(mScene->GetNextVehicleSlot(), 2);
    EXPECT_TRUE(FreeList(0).empty());
    EVehicle* c = Vehicle(5);
    ASSERT_TRUE(mScene->AssignVehicleSlot(c));
    EXPECT_EQ(c->GetSlotNumber(), 2);
}

TEST_F(SceneSlotsTest, FunctionTypes19And0InBothModes)
{
    struct Case
    {
        const char* mode;
        int32_t gameType;
        bool freeplay;
        int32_t subMode;
        bool perKind;
    };
    // Per-kind numbering applies to sub-mode 0 and to a network match without freeplay. Sub-mode 2
    // keeps common numbering, even in a network game.
    for (const Case c :
         {Case{"local game", 0, false, -1, false}, Case{"freeplay endless", 0, true, 0, true},
          Case{"freeplay missions", 0, true, 2, false}, Case{"network match", 3, false, -1, true},
          Case{"network freeplay missions", 3, true, 2, false}})
    {
        SCOPED_TRACE(c.mode);
        QOR::Game::Destroy();
        QOR::Game* game = StartGame(c.gameType);
        game->SetFreeplay(c.freeplay);
        if (c.subMode >= 0)
            (new EFreeplay())->SetSubMode(c.subMode);
        // The scene outlives the games of the earlier cases, so its numbering is reset for each
        // one.
        mScene->Clear();

        EVehicle* nineteen = Vehicle(19);
        EXPECT_EQ(mScene->AssignVehicleSlot(nineteen), !c.perKind);
        EXPECT_EQ(nineteen->GetSlotNumber(), c.perKind ? -1 : 1);
        // function type 0 is traffic: never numbered
        EVehicle* zero = Vehicle(0);
        EXPECT_FALSE(mScene->AssignVehicleSlot(zero));
        EXPECT_EQ(zero->GetSlotNumber(), -1);
        // a numbered kind is numbered in both modes
        EVehicle* ladder = Vehicle(6);
        EXPECT_TRUE(mScene->AssignVehicleSlot(ladder));
        // Where type 19 was refused the ladder gets 1; where it took 1 the ladder gets 2. Refusals
        // use up no number.
        EXPECT_EQ(ladder->GetSlotNumber(), c.perKind ? 1 : 2);
    }
}

TEST_F(SceneSlotsTest, PerKindNumberingReusesTheLatestReleasedNumberOfTheKind)
{
    StartFreeplay(0);
    EVehicle* first = Vehicle(6);
    EVehicle* second = Vehicle(6);
    EVehicle* other = Vehicle(3);
    ASSERT_TRUE(mScene->AssignVehicleSlot(first));
    ASSERT_TRUE(mScene->AssignVehicleSlot(second));
    ASSERT_TRUE(mScene->AssignVehicleSlot(other));
    EXPECT_EQ(first->GetSlotNumber(), 1);
    EXPECT_EQ(second->GetSlotNumber(), 2);
    // A vehicle of another kind continues with 3 instead of starting at 1, because the counter is
    // shared between kinds.
    EXPECT_EQ(other->GetSlotNumber(), 3);

    // per-kind releases answer false
    EXPECT_FALSE(mScene->ReleaseVehicleSlot(first, false));
    EXPECT_FALSE(mScene->ReleaseVehicleSlot(second, false));
    EXPECT_EQ(first->GetSlotNumber(), -1);
    EXPECT_EQ(FreeList(5), (std::vector<int32_t>{1, 2}));

    EVehicle* otherKind = Vehicle(3);
    ASSERT_TRUE(mScene->AssignVehicleSlot(otherKind));
    // 1 and 2 are free, but in the list for type 6. Type 3 finds its own list empty and takes 4
    // from the counter.
    EXPECT_EQ(otherKind->GetSlotNumber(), 4);
    // 2 was released last and comes back first, then 1; after that the list is empty and the
    // counter gives 5.
    const int32_t expected[] = {2, 1, 5};
    for (int32_t number : expected)
    {
        EVehicle* ladder = Vehicle(6);
        ASSERT_TRUE(mScene->AssignVehicleSlot(ladder));
        EXPECT_EQ(ladder->GetSlotNumber(), number);
    }
}

TEST_F(SceneSlotsTest, ReleaseTable)
{
    struct Case
    {
        const char* name;
        int32_t gameType;
        bool freeplay;
        // -1 means that no EFreeplay is created for the case.
        int32_t subMode;
        int32_t functionType;
        int32_t number;
        bool wasLast;
        bool result;
        int32_t numberAfter;
        // Index of the free list that should receive the number, or -1 when none does.
        int32_t list;
        int32_t nextSlotChange;
    };
    // A per-kind release files the number under the kind and answers false; a common one uses list
    // 0 and answers true. A network match without freeplay releases the common way although it
    // assigns per kind. Numbers outside 1 to 50 are refused and stay on the vehicle, as does 9 on
    // type 19 in sub-mode 0 and on the civil vehicle.
    const Case cases[] = {
        {"sub-mode 0, type 201", 0, true, 0, 201, 9, false, false, -1, 31, 0},
        {"sub-mode 0, was last ignored", 0, true, 0, 201, 9, true, false, -1, 31, 0},
        {"sub-mode 0, type 19 keeps its number", 0, true, 0, 19, 9, false, false, 9, -1, 0},
        {"sub-mode 3, type 5", 3, true, 3, 5, 9, false, false, -1, 4, 0},
        {"freeplay flag without controller", 0, true, -1, 5, 9, false, false, -1, 4, 0},
        {"sub-mode 2, type 201", 0, true, 2, 201, 9, false, true, -1, 0, 0},
        {"network game without freeplay", 3, false, -1, 201, 9, false, true, -1, 0, 0},
        {"network game without freeplay, was last", 3, false, -1, 201, 9, true, true, -1, -1, -1},
        {"local game", 0, false, -1, 1, 50, false, true, -1, 0, 0},
        {"number 0", 0, false, -1, 1, 0, false, false, 0, -1, 0},
        {"number 51", 0, false, -1, 1, 51, false, false, 51, -1, 0},
        {"number 51 in freeplay", 0, true, 0, 1, 51, false, false, 51, -1, 0},
        {"civil vehicle", 0, false, -1, 26, 9, false, false, 9, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QOR::Game::Destroy();
        QOR::Game* game = StartGame(c.gameType);
        game->SetFreeplay(c.freeplay);
        if (c.subMode >= 0)
            (new EFreeplay())->SetSubMode(c.subMode);
        mScene->Clear();
        // five numbers handed out
        for (int k = 0; k < 5; ++k)
            mScene->AssignVehicleSlot(Vehicle(1));
        // With 1 to 5 handed out the counter stands at 6, so a step back shows as 5.
        const int32_t next = mScene->GetNextVehicleSlot();

        // The number is set directly: 9 was not handed out in this case, and the release works
        // from what the vehicle holds.
        EVehicle* vehicle = Vehicle(c.functionType, c.number);
        EXPECT_EQ(mScene->ReleaseVehicleSlot(vehicle, c.wasLast), c.result);
        EXPECT_EQ(vehicle->GetSlotNumber(), c.numberAfter);
        EXPECT_EQ(mScene->GetNextVehicleSlot(), next + c.nextSlotChange);
        // Looks at every list, so a number filed in the wrong one fails too.
        for (int32_t list = 0; list < EScene::kFreeSlotListCount; ++list)
        {
            const std::vector<int32_t> expected =
                list == c.list ? std::vector<int32_t>{c.number} : std::vector<int32_t>{};
            EXPECT_EQ(FreeList(list), expected) << "list " << list;
        }
    }
}

TEST_F(SceneSlotsTest, NothingIsNumberedOrReleasedWithoutAGameOrForOthersUnits)
{
    EVehicle* vehicle = Vehicle(1, 4);
    EXPECT_FALSE(mScene->AssignVehicleSlot(vehicle));
    EXPECT_FALSE(mScene->ReleaseVehicleSlot(vehicle, false));
    // Without a game both calls refuse and leave the number alone.
    EXPECT_EQ(vehicle->GetSlotNumber(), 4);

    StartGame(0);
    EXPECT_FALSE(mScene->AssignVehicleSlot(nullptr));
    EXPECT_FALSE(mScene->ReleaseVehicleSlot(nullptr, false));
    EVehicle* foreign = Vehicle(1);
    foreign->SetPlayerUnit(false);
    EXPECT_FALSE(mScene->AssignVehicleSlot(foreign));
    EXPECT_EQ(foreign->GetSlotNumber(), -1);
    // The refused calls did not use up a number.
    EXPECT_EQ(mScene->GetNextVehicleSlot(), 1);
}

TEST_F(SceneSlotsTest, ClearStartsTheNumberingAgain)
{
    StartFreeplay(0);
    EVehicle* a = Vehicle(6);
    EVehicle* b = Vehicle(6);
    mScene->AssignVehicleSlot(a);
    mScene->AssignVehicleSlot(b);
    mScene->ReleaseVehicleSlot(a, false);
    ASSERT_EQ(FreeList(5).size(), 1u);
    // Both the counter and the lists must be reset: a 1 left in list 5 could be handed out a
    // second time after the counter had given out 1 again.
    mScene->Clear();
    EXPECT_EQ(mScene->GetNextVehicleSlot(), 1);
    for (int32_t list = 0; list < EScene::kFreeSlotListCount; ++list)
        EXPECT_TRUE(FreeList(list).empty()) << list;
    // Kinds outside the range of lists give null instead of an empty list.
    EXPECT_EQ(mScene->GetFreeVehicleSlots(40), nullptr);
    EXPECT_EQ(mScene->GetFreeVehicleSlots(-1), nullptr);
}
