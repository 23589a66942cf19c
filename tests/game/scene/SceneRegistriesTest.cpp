// The scene's side registries: traffic light groups, message pools, camera
// locations, drone scan effects, entry points, the voice grid and its
// locations, and the camera input block.

#include "../SceneTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/scene/EScene.h"
#include "game/world/EntryExitPoint.h"

#include <string>
#include <vector>

// Exercises the scene's registries through mScene: a test fills one with its add or create call,
// looks entries up by key, and in most cases ends with Clear to see what goes and what stays.
// Names are matched without regard to case, while vehicle types and light group numbers must match
// exactly. Two helpers turn message pools into plain string vectors, so contents and order can be
// compared in one assertion. The last test covers a rule instead of a registry: whether the
// editor, a pause or a cutscene blocks camera input.
class SceneRegistriesTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // Runs after every test although only the voice grid test installs ground, so it has to
        // cope with there being none.
        ClearGround();
        SceneTest::TearDown();
    }

    // Copies a pool's messages in stored order, narrowed to char so that they compare with plain
    // literals. A missing pool gives the single entry "<no pool>", which keeps it apart from a
    // pool that exists but is empty.
    std::vector<std::string> Messages(const char* pool) const
    {
        std::vector<std::string> out;
        const MessagePool* found = mScene->GetMessagePool(pool);
        if (found == nullptr)
            return {"<no pool>"};
        for (const BLWString& message : found->mMessages)
            out.emplace_back(BLString(message.GetText()).GetText());
        return out;
    }
    // Walks the map in key order, so names come out sorted whatever the order of creation: a pool
    // made first and later called Police is still listed after Other.
    std::vector<std::string> PoolNames() const
    {
        std::vector<std::string> out;
        const EScene::MessagePoolMap& pools = mScene->GetMessagePools();
        for (auto* node = pools.First(); node != nullptr; node = pools.Next(node))
        {
            // The name is held twice, as the map key and inside the pool. A rename has to change
            // both, or lookup and displayed name would drift apart.
            EXPECT_TRUE(node->mKey == node->mValue->mName);
            out.emplace_back(node->mValue->mName.GetText());
        }
        return out;
    }
    static BLWString W(const char* text) { return BLString(text).ToWide(); }

    // Returns a heap object that the tests hand straight to AddEntryExitPoint and do not delete
    // themselves.
    static EntryExitPoint* Point(int32_t kind, int32_t mode, int32_t vehicleType)
    {
        auto* point = new EntryExitPoint();
        point->mKind = kind;
        point->mMode = mode;
        point->mVehicleType = vehicleType;
        return point;
    }
};

TEST_F(SceneRegistriesTest, TrafficLightGroupIsCreatedOnceAndJoinedByLaterLights)
{
    // The groups keep bare pointers to these stack objects, so the scene is cleared at the end of
    // the test while both still exist.
    EObject first;
    EObject second;
    BLMapTree<int32_t, EObject*> lights;
    lights.Insert(1, &first);
    // 4 is the group's key, the map supplies its first lights, and 1 becomes the current light.
    // All of this counts only when the group does not exist yet.
    TrafficLightGroup* group = mScene->GetOrCreateTrafficLightGroup(4, lights, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mCurrentLight, 1);
    EXPECT_EQ(group->mLights.GetCount(), 1);
    EXPECT_EQ(group->mLights.FindValue(1), &first);

    // light 2 of group 4 finds the group; its arguments are ignored
    BLMapTree<int32_t, EObject*> own;
    own.Insert(2, &second);
    TrafficLightGroup* again = mScene->GetOrCreateTrafficLightGroup(4, own, 7);
    ASSERT_EQ(again, group);
    EXPECT_EQ(group->mCurrentLight, 1);
    EXPECT_EQ(group->mLights.GetCount(), 1);
    // Joining is a separate step left to the caller: the lookup did not merge its map into the
    // group, so light 2 is inserted by hand.
    group->mLights.Insert(2, &second);
    EXPECT_EQ(mScene->GetTrafficLightGroups().GetCount(), 1);

    // Number 3 is not taken, so this call does create a group and the count goes from 1 to 2.
    EXPECT_NE(mScene->GetOrCreateTrafficLightGroup(3, own, 1), group);
    EXPECT_EQ(mScene->GetTrafficLightGroups().GetCount(), 2);
    mScene->Clear();
    EXPECT_TRUE(mScene->GetTrafficLightGroups().IsEmpty());
}

TEST_F(SceneRegistriesTest, MessagePoolsHoldTheirMessagesInOrder)
{
    // The default is a name, not a pool: after Crowd is created the map holds 1 entry, so nothing
    // is filed under Default.
    EXPECT_STREQ(mScene->GetDefaultMessagePool().GetText(), "Default");
    MessagePool* pool = mScene->CreateMessagePool("Crowd");
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->mName.GetText(), "Crowd");
    // Lookup ignores case, while mName keeps the spelling given at creation.
    EXPECT_EQ(mScene->GetMessagePool("CROWD"), pool);
    // a taken name hands back the pool that has it
    EXPECT_EQ(mScene->CreateMessagePool("crowd"), pool);
    EXPECT_EQ(mScene->GetMessagePools().GetCount(), 1);

    mScene->AddMessage("crowd", W("A"));
    mScene->AddMessage("Crowd", W("C"));
    // Adding to an unknown pool must leave the others alone: X does not turn up in Crowd.
    mScene->AddMessage("nobody", W("X"));
    EXPECT_EQ(Messages("Crowd"), (std::vector<std::string>{"A", "C"}));

    // The old text is removed and the new one appended at the end, not written in place: {A, C}
    // becomes {C, B} and not {B, C}.
    mScene->ReplaceMessage("Crowd", W("A"), W("B"));
    EXPECT_EQ(Messages("Crowd"), (std::vector<std::string>{"C", "B"}));
    // a message that is not there: nothing appended
    mScene->ReplaceMessage("Crowd", W("Z"), W("D"));
    mScene->ReplaceMessage("nobody", W("C"), W("D"));
    EXPECT_EQ(Messages("Crowd"), (std::vector<std::string>{"C", "B"}));

    // The pool now reads {C, B, C}. One removal takes out the first match and no more, leaving {B,
    // C}; taking the last match would leave {C, B}.
    mScene->AddMessage("Crowd", W("C"));
    mScene->RemoveMessage("Crowd", W("C"));
    EXPECT_EQ(Messages("Crowd"), (std::vector<std::string>{"B", "C"}));
    mScene->RemoveMessage("Crowd", W("Q"));
    mScene->RemoveMessage("nobody", W("B"));
    EXPECT_EQ(Messages("Crowd"), (std::vector<std::string>{"B", "C"}));

    mScene->SetDefaultMessagePool("Crowd");
    EXPECT_STREQ(mScene->GetDefaultMessagePool().GetText(), "Crowd");
}

TEST_F(SceneRegistriesTest, RenamingAPoolRefilesIt)
{
    MessagePool* pool = mScene->CreateMessagePool("Unnamed1");
    mScene->AddMessage("Unnamed1", W("hello"));
    MessagePool* other = mScene->CreateMessagePool("Other");

    // The pool object survives the rename. The same pointer is found under the new name with its
    // message still inside, so a caller that holds it can go on using it.
    mScene->RenameMessagePool("Unnamed1", "Police");
    EXPECT_EQ(mScene->GetMessagePool("Unnamed1"), nullptr);
    EXPECT_EQ(mScene->GetMessagePool("police"), pool);
    EXPECT_STREQ(pool->mName.GetText(), "Police");
    EXPECT_EQ(Messages("Police"), std::vector<std::string>{"hello"});

    // unknown old name, or a new name that another pool holds: no change
    mScene->RenameMessagePool("Unnamed1", "Fire");
    // OTHER equals Other when case is ignored, so the name counts as taken.
    mScene->RenameMessagePool("Police", "OTHER");
    EXPECT_EQ(PoolNames(), (std::vector<std::string>{"Other", "Police"}));
    EXPECT_EQ(mScene->GetMessagePool("Other"), other);

    // a change of case only
    mScene->RenameMessagePool("Police", "POLICE");
    EXPECT_EQ(PoolNames(), (std::vector<std::string>{"Other", "POLICE"}));
}

TEST_F(SceneRegistriesTest, PoolsRemovedWhileIteratingAndClearedWithTheScene)
{
    for (const char* name : {"A", "B", "C"})
        mScene->CreateMessagePool(name);
    mScene->RemoveMessagePool("nobody");
    {
        // The lock takes a mutable map but the accessor returns a const one, hence the cast. The
        // map itself is still changed through the scene.
        EScene::MessagePoolMap& pools = const_cast<EScene::MessagePoolMap&>(mScene->GetMessagePools());
        // While this lock lives, a pool may be removed without breaking the walk. B goes while the
        // loop stands on A, and Next must then pass over it to C.
        EScene::MessagePoolMap::ScopedIterationLock lock(pools);
        std::vector<std::string> seen;
        for (auto* node = pools.First(); node != nullptr; node = pools.Next(node))
        {
            seen.emplace_back(node->mKey.GetText());
            if (seen.size() == 1)
                mScene->RemoveMessagePool("B");
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"A", "C"}));
    }
    // Read again once the lock is gone: B must not reappear when the iteration has ended.
    EXPECT_EQ(PoolNames(), (std::vector<std::string>{"A", "C"}));

    EnterEditor();
    int refreshed = 0;
    // The hook holds a reference to a local, so it has to be unset before the test returns.
    GetEditorHooks().onMessagePoolsCleared = [&refreshed] { ++refreshed; };
    mScene->SetDefaultMessagePool("A");
    mScene->Clear();
    EXPECT_TRUE(mScene->GetMessagePools().IsEmpty());
    EXPECT_STREQ(mScene->GetDefaultMessagePool().GetText(), "Default");
    // Two pools, A and C, went in that clear, yet the hook fires once for the whole map.
    EXPECT_EQ(refreshed, 1);
    // the scene's end clears once more
    GetEditorHooks().onMessagePoolsCleared = nullptr;
}

TEST_F(SceneRegistriesTest, CameraLocationsAreFoundByNameAndFreedByClear)
{
    CameraLocation* location = mScene->AddCameraLocation("intro1", kit::Vector(1.0f, 2.0f, 3.0f, 0.0f),
                                                         kit::Vector(90.0f, 40.0f, 0.0f, 0.0f));
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(mScene->FindCameraLocation("INTRO1"), location);
    EXPECT_STREQ(location->mName.GetText(), "intro1");
    EXPECT_EQ(location->mPosition.y, 2.0f);
    // Both vectors were passed with w = 0 and are stored with w = 1; the other components checked
    // here keep their values.
    EXPECT_EQ(location->mPosition.w, 1.0f);
    EXPECT_EQ(location->mRotation.x, 90.0f);
    EXPECT_EQ(location->mRotation.w, 1.0f);
    EXPECT_FALSE(location->mOwned);
    EXPECT_EQ(mScene->FindCameraLocation("intro2"), nullptr);
    mScene->Clear();
    EXPECT_TRUE(mScene->GetCameraLocations().IsEmpty());
}

TEST_F(SceneRegistriesTest, DroneScanEffectsAreListedOnceAndNeverDeleted)
{
    // the scene only keeps the pointers
    alignas(16) unsigned char storage[2][16] = {};
    // These are two distinct addresses with no effect object behind them. The test works only as
    // long as the scene neither reads through the pointers nor deletes them.
    auto* a = reinterpret_cast<EDroneScanEffect*>(storage[0]);
    auto* b = reinterpret_cast<EDroneScanEffect*>(storage[1]);
    mScene->AddDroneScanEffect(a);
    // The repeat is ignored, so three adds of two pointers leave 2 entries. In the same way the
    // second removal of a finds nothing and b stays.
    mScene->AddDroneScanEffect(a);
    mScene->AddDroneScanEffect(b);
    EXPECT_EQ(mScene->GetDroneScanEffects().GetCount(), 2);
    mScene->RemoveDroneScanEffect(a);
    mScene->RemoveDroneScanEffect(a);
    ASSERT_EQ(mScene->GetDroneScanEffects().GetCount(), 1);
    EXPECT_EQ(mScene->GetDroneScanEffects().GetHead()->mItem, b);
    // the clear leaves them alone
    mScene->Clear();
    EXPECT_EQ(mScene->GetDroneScanEffects().GetCount(), 1);
    // Taken out by hand because Clear keeps it; otherwise the scene would still hold an address in
    // storage after that array is gone.
    mScene->RemoveDroneScanEffect(b);
}

TEST_F(SceneRegistriesTest, FindEntryPointComparesTheVehicleTypeExactly)
{
    mScene->AddEntryExitPoint(Point(EntryExitPoint::kEntry, EntryExitPoint::kLand, 500));
    mScene->AddEntryExitPoint(Point(EntryExitPoint::kExit, EntryExitPoint::kLand, 3));
    // The mode comes first, then the vehicle type. The entry point has type 500 and the type 3
    // point is an exit, so neither fits.
    EXPECT_EQ(mScene->FindEntryPoint(0, 3), nullptr);
    const EntryExitPoint* all = mScene->FindEntryPoint(0, 500);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->mVehicleType, 500);

    EntryExitPoint* airFirst = Point(EntryExitPoint::kEntry, EntryExitPoint::kAir, 3);
    EntryExitPoint* airSecond = Point(EntryExitPoint::kEntry, EntryExitPoint::kAir, 3);
    mScene->AddEntryExitPoint(airFirst);
    mScene->AddEntryExitPoint(airSecond);
    // Both air points match in mode and type; the one added first wins.
    EXPECT_EQ(mScene->FindEntryPoint(1, 3), airFirst);
    EXPECT_EQ(mScene->FindEntryPoint(1, 500), nullptr);
    EXPECT_EQ(mScene->FindEntryPoint(2, 3), nullptr);

    mScene->Clear();
    EXPECT_TRUE(mScene->GetEntryExitPoints().IsEmpty());
    EXPECT_EQ(mScene->FindEntryPoint(0, 500), nullptr);
}

TEST_F(SceneRegistriesTest, VoiceGridCellCentresAndRefusals)
{
    InstallFlatGround(50.0f);
    // Cells count from 1 and a centre lies at origin + (n - 0.5) x size. With the origin at 0,
    // column 2 gives 1.5 x 1200 = 1800 and column 26 gives 25.5 x 1200 = 30600.
    EXPECT_EQ(mScene->GetVoiceGridColumns(), 26);
    EXPECT_EQ(mScene->GetVoiceGridRows(), 26);
    EXPECT_EQ(mScene->GetVoiceGridCellSize(), 1200.0f);
    struct Case
    {
        int32_t column;
        int32_t row;
        bool ok;
        float x;
        float y;
    };
    for (const Case c :
         {Case{1, 1, true, 600.0f, 600.0f}, Case{2, 3, true, 1800.0f, 3000.0f},
          Case{26, 26, true, 30600.0f, 30600.0f}, Case{27, 1, false, 0, 0}, Case{1, 27, false, 0, 0},
          Case{0, 5, false, 0, 0}, Case{5, 0, false, 0, 0}, Case{-3, -3, false, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.column) + ", " + std::to_string(c.row));
        // No valid cell here yields these values, so a refused call can be seen to leave the
        // output untouched.
        kit::Vector position(-1.0f, -2.0f, -3.0f);
        ASSERT_EQ(mScene->GetVoiceGridCellCentre(c.column, c.row, &position), c.ok);
        if (!c.ok)
        {
            EXPECT_EQ(position.x, -1.0f);
            EXPECT_EQ(position.y, -2.0f);
            EXPECT_EQ(position.z, -3.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(position.x, c.x);
        EXPECT_FLOAT_EQ(position.y, c.y);
        // beyond the grid's square the terrain reads as outside
        EXPECT_NEAR(position.z, c.x < 16384.0f ? 50.0f : -780.0f, 0.05f);
    }

    // a smaller grid from another origin
    mScene->SetVoiceGrid(kit::Vector(-2000.0f, -1000.0f, 0.0f), 500.0f, 4, 3);
    kit::Vector position;
    ASSERT_TRUE(mScene->GetVoiceGridCellCentre(4, 3, &position));
    EXPECT_FLOAT_EQ(position.x, -250.0f);
    EXPECT_FLOAT_EQ(position.y, 250.0f);
    EXPECT_NEAR(position.z, 50.0f, 0.05f);
    EXPECT_FALSE(mScene->GetVoiceGridCellCentre(5, 1, &position));
    EXPECT_FALSE(mScene->GetVoiceGridCellCentre(1, 4, &position));
}

TEST_F(SceneRegistriesTest, VoiceLocationsKeepASecondOfOneName)
{
    VoiceLocation* first = mScene->AddVoiceLocation("Hospital", kit::Vector(1.0f, 2.0f, 3.0f, 0.0f), 7);
    // Differs from the first name in case alone. Unlike a message pool, it gets an entry of its
    // own instead of handing back the existing one.
    VoiceLocation* second = mScene->AddVoiceLocation("hospital", kit::Vector(4.0f, 5.0f, 6.0f), 8);
    VoiceLocation* alpha = mScene->AddVoiceLocation("Airport", kit::Vector(), 8);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->mPosition.w, 1.0f);
    EXPECT_EQ(first->mValue, 7);
    const VoiceLocation* found = mScene->FindVoiceLocation("HOSPITAL");
    // Which of two entries with the same name is found is left open, so either pointer passes.
    EXPECT_TRUE(found == first || found == second);

    // the first in name order
    EXPECT_EQ(mScene->FindVoiceLocationByValue(8), alpha);
    EXPECT_EQ(mScene->FindVoiceLocationByValue(7), first);
    EXPECT_EQ(mScene->FindVoiceLocationByValue(9), nullptr);

    mScene->Clear();
    EXPECT_EQ(mScene->FindVoiceLocation("Hospital"), nullptr);
    EXPECT_EQ(mScene->FindVoiceLocationByValue(8), nullptr);
}

TEST_F(SceneRegistriesTest, CameraInputBlocked)
{
    // no game, no editor
    EXPECT_FALSE(mScene->IsCameraInputBlocked());

    int32_t lock = 2;
    GetEditorHooks().lockCounter = [&lock] { return lock; };
    // The counter reads 2, but without the editor it has no effect.
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
    EnterEditor();
    EXPECT_TRUE(mScene->IsCameraInputBlocked());
    lock = 0;
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
    // An empty hook counts as unlocked, so the scene must check it before calling it.
    GetEditorHooks().lockCounter = nullptr;
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
    GetEditorHooks() = EditorHooks();

    QOR::Game* game = StartGame(0);
    // These settings live outside the test, so their values are kept here and written back after
    // the pauses.
    const float speed = k7_gamespeed.GetFloat();
    const int32_t difficulty = k7_difficulty.GetInt();
    k7_difficulty.SetInt(0);
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
    // a pause that keeps the camera locked, then one that frees it
    game->Pause(false, false);
    EXPECT_TRUE(mScene->IsCameraInputBlocked());
    // Pausing again without a resume replaces the earlier camera setting; the first argument
    // decides whether the camera is free.
    game->Pause(true, false);
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
    game->Resume();
    EXPECT_FALSE(mScene->IsCameraInputBlocked());

    auto* mission = new EMission();
    game->SetMission(mission);
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
    mission->GetCutsceneController().BeginCutscene();
    EXPECT_TRUE(mScene->IsCameraInputBlocked());
    // a pause that frees the camera does not lift the cutscene's block
    game->Pause(true, false);
    EXPECT_TRUE(mScene->IsCameraInputBlocked());
    // The game is still paused with a free camera, so ending the cutscene is enough to lift the
    // block.
    mission->GetCutsceneController().EndCutscene();
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
    game->Resume();
    k7_gamespeed.SetFloat(speed);
    k7_difficulty.SetInt(difficulty);

    // with a game controller the editor's lock is not asked
    EnterEditor();
    // A count of 5 would block in the editor alone. Here the running game decides, and it is
    // neither paused nor in a cutscene.
    GetEditorHooks().lockCounter = [] { return 5; };
    EXPECT_FALSE(mScene->IsCameraInputBlocked());
}
