// The extinguishing aircraft (type 9): the engine sound, the water cloud by
// the distance to the target, the one drop per target on the square around
// the aircraft, its save record and its network state.

#include "../SceneTestFixture.h"
#include "ArchiveCuts.h"
#include "audio/AHelper.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFAirExtinguish.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleLayerDesc.h"
#include "render/ParticleManager.h"

#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;

// Game types handed to StartGame through Start. The score test runs all three, and of them just
// the host counts a drop on a burning fire.
constexpr int32_t kSinglePlayer = 0;
constexpr int32_t kHost = 3;
constexpr int32_t kClient = 4;

// Records what the aircraft reports to the mission. The list grows by one entry per report, so its
// size is the number of drops, while the radius keeps just the latest value.
class DropMission : public EMission
{
public:
    bool OnAirplaneDrop(const Vector& position, float radius) override
    {
        mDrops.push_back(position);
        mRadius = radius;
        return true;
    }
    std::vector<Vector> mDrops;
    float mRadius = 0.0f;
};

// Brings up a scene with particles and audio around SceneTest. A test calls Start first, since
// that creates the game and its DropMission, then adds an aircraft, reaches its equipment through
// Air and drives it by MoveTo followed by Update or UpdateReplica.
class AirExtinguishTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
        // The audio helper is created just when none exists yet. mAudio stays null otherwise, and
        // TearDown uses that to leave a helper alone that this fixture did not create.
        if (AHelper::GetInstance() == nullptr)
            mAudio = AHelper::Create();
    }

    void TearDown() override
    {
        // The scene goes first, while the particle manager and the audio helper still exist,
        // because its aircraft may still hold a water cloud and a sound handle.
        mScene->Clear();
        if (mAudio != nullptr)
            AHelper::Destroy();
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    // Must run before a test uses mGame or mMission. A later call replaces both pointers, so the
    // score test destroys the old game before it starts the next one.
    void Start(int32_t type)
    {
        mGame = StartGame(type);
        mMission = new DropMission();
        mGame->SetMission(mMission);
    }

    // Gives the object a box 40 wide and 20 high standing on the point: at (5000, 5150, 400) it
    // spans (4980, 5130, 400) to (5020, 5170, 420). The object is taken out of the grid and put
    // back afterwards, so that its entry is made from the new box.
    void Place(EGenericObject& object, const Vector& at)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        object.ResetBoundingBox();
        object.ExtendBoundingBox(at - Vector(20.0f, 20.0f, 0.0f), at + Vector(20.0f, 20.0f, 20.0f));
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }

    EVehicle* AddVehicle(int32_t type, const Vector& at)
    {
        auto* vehicle = static_cast<EVehicle*>(mScene->AddActor(new EVehicle(), false));
        vehicle->SetFunctionType(type);
        Place(*vehicle, at);
        return vehicle;
    }

    EPerson* AddPerson(const Vector& at)
    {
        auto* person = static_cast<EPerson*>(mScene->AddActor(new EPerson(), false));
        Place(*person, at);
        return person;
    }

    // The fire gets its position from the constructor, so just the box and the grid entry are made
    // here, as in Place but with half the size. The burning state is set last, once the fire is in
    // the scene.
    EFireObject* AddFire(const Vector& at, bool burning)
    {
        auto* fire = new EFireObject(at, 10.0f, 20.0f, "Standard");
        mScene->AddActor(fire, false);
        fire->ResetBoundingBox();
        fire->ExtendBoundingBox(at - Vector(10.0f, 10.0f, 0.0f), at + Vector(10.0f, 10.0f, 10.0f));
        mScene->GetGrid().RemoveActor(fire, true);
        mScene->GetGrid().InsertActor(fire);
        fire->SetFireBurning(burning);
        return fire;
    }

    // The aircraft at the point, its equipment set up.
    EVehicle* AddAircraft(const Vector& at)
    {
        EVehicle* plane = AddVehicle(EVFAirExtinguish::kType, at);
        // Owner 1 is the player whose slot the score test reads; slot 0 serves there as the player
        // who must get nothing.
        plane->SetOwner(1);
        return plane;
    }

    // The cast makes a vehicle that carries other equipment, or none, show up as a test failure
    // here.
    static EVFAirExtinguish& Air(EVehicle* vehicle)
    {
        auto* equipment =
            vehicle != nullptr ? dynamic_cast<EVFAirExtinguish*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }

    // Sets the transform alone, without the box and grid steps of Place.
    static void MoveTo(EVehicle* plane, const Vector& at) { plane->SetTransformRaw(at, kit::Matrix3()); }

    AHelper* mAudio = nullptr;
    QOR::Game* mGame = nullptr;
    DropMission* mMission = nullptr;
};

// ---- The drop ----

TEST_F(AirExtinguishTest, APassBesideTheTargetDropsOnceAndSparesTheAirUnits)
{
    Start(kSinglePlayer);
    const Vector target(5000.0f, 5000.0f, 300.0f);
    // This start lies 2000 west and 150 north of the target, too far for a drop, so the first
    // Update must leave everything as it is.
    EVehicle* plane = AddAircraft(Vector(3000.0f, 5150.0f, 400.0f));
    EVFAirExtinguish& air = Air(plane);
    air.SetDropTarget(target);
    // The target is kept on the ground plane: the height of 300 given above becomes 0.
    EXPECT_FLOAT_EQ(air.GetDropTarget().z, 0.0f);

    const Vector drop(5000.0f, 5150.0f, 400.0f);
    std::vector<EVehicle*> spared;
    // Each of these stands 100 east of the drop point, well inside the square, so full energy
    // afterwards can come just from its type.
    for (int32_t type : {9, 16, 22, 102, 301, 400})
        spared.push_back(AddVehicle(type, drop + Vector(100.0f, 0.0f, 0.0f)));
    // hit whatever its height; a vehicle 700 east and 700 north is inside
    EVehicle* truck = AddVehicle(8, drop + Vector(0.0f, 0.0f, -400.0f));
    // The straight distance here is about 990, more than the radius of 750. A round area would
    // miss this vehicle; the square reaches 750 along each axis and includes it.
    EVehicle* corner = AddVehicle(0, drop + Vector(700.0f, 700.0f, 0.0f));
    // At 1200 east it is past the 750 of the square on one axis, which is enough to be left out.
    EVehicle* far = AddVehicle(0, drop + Vector(1200.0f, 0.0f, 0.0f));
    EPerson* person = AddPerson(drop + Vector(-300.0f, 200.0f, -400.0f));
    EFireObject* fire = AddFire(drop + Vector(0.0f, -500.0f, -400.0f), true);

    // far away: nothing
    air.Update();
    EXPECT_FALSE(air.HasDropped());
    // 150 beside the target: the drop
    MoveTo(plane, drop);
    air.Update();
    ASSERT_TRUE(air.HasDropped());
    EXPECT_FLOAT_EQ(truck->mEnergy, 0.25f * truck->mMaxEnergy);
    EXPECT_FLOAT_EQ(corner->mEnergy, 0.25f * corner->mMaxEnergy);
    EXPECT_FLOAT_EQ(far->mEnergy, far->mMaxEnergy);
    for (EVehicle* vehicle : spared)
        EXPECT_FLOAT_EQ(vehicle->mEnergy, vehicle->mMaxEnergy) << vehicle->GetFunctionType();
    EXPECT_FLOAT_EQ(plane->mEnergy, plane->mMaxEnergy);
    EXPECT_FLOAT_EQ(person->mEnergy, 0.25f * person->mMaxEnergy);
    EXPECT_FLOAT_EQ(fire->GetHeatInput(), -1000.0f);
    ASSERT_EQ(mMission->mDrops.size(), 1u);
    // The mission is told the flattened target, not the place of the aircraft, whose y is 5150.
    EXPECT_TRUE(mMission->mDrops[0].IsNear(Vector(5000.0f, 5000.0f, 0.0f), 1e-3f));
    EXPECT_FLOAT_EQ(mMission->mRadius, 750.0f);

    // once per target
    MoveTo(plane, drop + Vector(50.0f, 0.0f, 0.0f));
    // The aircraft is still about 158 from the target, near enough to drop, so it is the dropped
    // flag that holds back a second one.
    air.Update();
    EXPECT_FLOAT_EQ(truck->mEnergy, 0.25f * truck->mMaxEnergy);
    EXPECT_EQ(mMission->mDrops.size(), 1u);
    // a new target arms it again
    air.SetDropTarget(target);
    // Setting a target clears the flag even when the point is the same as before, and the next
    // Update drops again without a move.
    EXPECT_FALSE(air.HasDropped());
    air.Update();
    EXPECT_EQ(mMission->mDrops.size(), 2u);
}

// The aircraft flies about 14 from the origin and a truck stands right on it. An unset target
// taken for the point (0, 0, 0) would therefore cause a drop and show up here.
TEST_F(AirExtinguishTest, WithoutATargetTheAircraftNeitherDropsNorReleases)
{
    Start(kSinglePlayer);
    EVehicle* plane = AddAircraft(Vector(100.0f, 50.0f, 400.0f));
    EVehicle* truck = AddVehicle(8, Vector(0.0f, 0.0f, 0.0f));
    EVFAirExtinguish& air = Air(plane);
    MoveTo(plane, Vector(10.0f, 10.0f, 400.0f));
    air.Update();
    EXPECT_FALSE(air.HasDropped());
    EXPECT_FALSE(air.IsReleasing());
    EXPECT_EQ(air.GetWaterEffect(), nullptr);
    EXPECT_FLOAT_EQ(truck->mEnergy, truck->mMaxEnergy);
    EXPECT_TRUE(mMission->mDrops.empty());
}

TEST_F(AirExtinguishTest, ABurningFireScoresForTheOwnerOnlyOnTheHost)
{
    struct Case
    {
        int32_t gameType;
        bool burning;
        int32_t score;
    };
    // Each case changes one thing against the first: the fire does not burn, or the game is a
    // client's or a single player's. Just the first one scores.
    for (const Case& c :
         {Case{kHost, true, 1}, Case{kHost, false, 0}, Case{kClient, true, 0}, Case{kSinglePlayer, true, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.gameType << " " << c.burning);
        Start(c.gameType);
        mGame->SetFreeplay(true);
        EVehicle* plane = AddAircraft(Vector(2000.0f, 2000.0f, 300.0f));
        EFireObject* fire = AddFire(Vector(2100.0f, 2000.0f, 0.0f), c.burning);
        EVFAirExtinguish& air = Air(plane);
        // The target is 100 north of the aircraft and the fire 100 east of it, so a single Update
        // drops and reaches the fire without any move.
        air.SetDropTarget(Vector(2000.0f, 2100.0f, 0.0f));
        air.Update();
        ASSERT_TRUE(air.HasDropped());
        // The cooling is the same in all four cases; game type and burning state decide the score
        // alone.
        EXPECT_FLOAT_EQ(fire->GetHeatInput(), -1000.0f);
        EXPECT_EQ(mGame->GetPlayerSlot(1)->GetCounter(EVFAirExtinguish::kDropScoreCategory), c.score);
        EXPECT_EQ(mGame->GetPlayerSlot(0)->GetCounter(EVFAirExtinguish::kDropScoreCategory), 0);
        // Every round leaves an empty scene and no game behind, so that counters and actors of one
        // case cannot reach the next. The scene is cleared before the game goes, as in TearDown.
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

// ---- Water cloud and engine sound ----

TEST_F(AirExtinguishTest, TheCloudStartsWithin1000AndPausesBeyondIt)
{
    Start(kSinglePlayer);
    // The target is at y 1, so the distance is a little over 1001, just outside the limit of 1000.
    EVehicle* plane = AddAircraft(Vector(-1001.0f, 0.0f, 500.0f));
    EVFAirExtinguish& air = Air(plane);
    air.SetDropTarget(Vector(0.0f, 1.0f, 0.0f));
    air.UpdateReplica();
    EXPECT_FALSE(air.IsReleasing());
    EXPECT_EQ(air.GetWaterEffect(), nullptr);

    // The horizontal distance is now 999. With the height of 500 it would be about 1117, so the
    // release starting here shows that height does not count.
    MoveTo(plane, Vector(-999.0f, 1.0f, 500.0f));
    air.UpdateReplica();
    ASSERT_TRUE(air.IsReleasing());
    ParticleEffect* cloud = air.GetWaterEffect();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->GetName(), "watercloud01");
    EXPECT_FALSE(cloud->IsPaused());
    // it follows the aircraft; a replica never drops
    MoveTo(plane, Vector(0.0f, 1.0f, 500.0f));
    air.UpdateReplica();
    EXPECT_TRUE(cloud->GetPosition().IsNear(Vector(0.0f, 1.0f, 500.0f), 1e-3f));
    EXPECT_FALSE(air.HasDropped());

    // Past the target on the far side the same limit holds: 999 still releases, 1001 no longer
    // does.
    MoveTo(plane, Vector(999.0f, 1.0f, 500.0f));
    air.UpdateReplica();
    EXPECT_TRUE(air.IsReleasing());
    MoveTo(plane, Vector(1001.0f, 1.0f, 500.0f));
    air.UpdateReplica();
    EXPECT_FALSE(air.IsReleasing());
    // Ending the release pauses the effect but keeps the pointer, so the paused cloud can still be
    // read until a new release replaces it.
    EXPECT_EQ(air.GetWaterEffect(), cloud);
    EXPECT_TRUE(cloud->IsPaused());
    // the cloud still followed to where the release ended
    EXPECT_TRUE(cloud->GetPosition().IsNear(Vector(1001.0f, 1.0f, 500.0f), 1e-3f));
    MoveTo(plane, Vector(1500.0f, 1.0f, 500.0f));
    air.UpdateReplica();
    EXPECT_TRUE(cloud->GetPosition().IsNear(Vector(1001.0f, 1.0f, 500.0f), 1e-3f));

    // a new release replaces the old cloud
    MoveTo(plane, Vector(500.0f, 1.0f, 500.0f));
    air.UpdateReplica();
    ASSERT_NE(air.GetWaterEffect(), nullptr);
    EXPECT_FALSE(ParticleManager::GetInstance()->IsLive(cloud));
}

TEST_F(AirExtinguishTest, TheEngineSoundIsLocalFollowsTheAircraftAndEndsWithRelease)
{
    Start(kSinglePlayer);
    EVehicle* plane = AddAircraft(Vector(100.0f, 0.0f, 500.0f));
    EVFAirExtinguish& air = Air(plane);
    EXPECT_TRUE(air.IsSoundEnabled());
    // A replica update starts no engine sound; the handle stays 0 until the full Update runs.
    air.UpdateReplica();
    EXPECT_EQ(air.GetEngineSound(), 0);
    air.Update();
    const int32_t handle = air.GetEngineSound();
    ASSERT_NE(handle, 0);
    EXPECT_FALSE(EGameSound::IsNetworkHandle(handle));
    // The test starts the sample itself, so that its position and its active state can be asked
    // for below.
    AHelper::GetInstance()->StartSample(handle, plane->GetPosition());
    MoveTo(plane, Vector(300.0f, 0.0f, 500.0f));
    air.Update();
    EXPECT_EQ(air.GetEngineSound(), handle);
    EXPECT_TRUE(
        AHelper::GetInstance()->GetSamplePosition(handle).IsNear(Vector(300.0f, 0.0f, 500.0f), 1e-3f));

    air.Release();
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(handle));
    EXPECT_FALSE(air.IsSoundEnabled());
    // the handle stays, and no new sound starts
    air.Update();
    EXPECT_EQ(air.GetEngineSound(), handle);
}

TEST_F(AirExtinguishTest, ALastSentCopyLeavesTheLiveEngineSoundAlone)
{
    Start(kHost);
    EVehicle* plane = AddAircraft(Vector(100.0f, 0.0f, 500.0f));
    EVFAirExtinguish& air = Air(plane);
    air.Update();
    const int32_t handle = air.GetEngineSound();
    ASSERT_NE(handle, 0);
    AHelper::GetInstance()->StartSample(handle, plane->GetPosition());
    // The copy stands for the state last sent to the other players. It carries the same sound
    // handle as the aircraft, so releasing it must not be treated like the end of the aircraft.
    mScene->MakeNetworkCopy(plane);
    auto* copy = dynamic_cast<EVFAirExtinguish*>(EActor::AsVehicle(plane->GetNetCopy())->GetEquipment());
    ASSERT_NE(copy, nullptr);
    // the copy names the live sound, and its end does not stop it
    EXPECT_EQ(copy->GetEngineSound(), handle);
    mScene->ReleaseNetworkCopy(plane);
    EXPECT_TRUE(AHelper::GetInstance()->IsSampleActive(handle));
    // the aircraft's own end does
    air.OnDestroyed();
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(handle));
}

// ---- Save record and network state ----

TEST_F(AirExtinguishTest, ASaveDuringTheReleaseRestoresTheWaterCloud)
{
    Start(kSinglePlayer);
    EVehicle* plane = AddAircraft(Vector(400.0f, 300.0f, 500.0f));
    EVFAirExtinguish& air = Air(plane);
    // The aircraft is 400 from this target: near enough for the release, yet too far for the drop,
    // so the later Update starts the sound and leaves the dropped flag clear. The height of 77
    // must come back as 0.
    air.SetDropTarget(Vector(0.0f, 300.0f, 77.0f));
    air.UpdateReplica();
    ASSERT_NE(air.GetWaterEffect(), nullptr);
    // the test tree has no emitter file: the count travels in a layer
    air.GetWaterEffect()->AddLayer(ParticleLayerDesc());
    air.GetWaterEffect()->SetParticleCount(42);
    // Differs from the 750 a new aircraft has, so the load shows whether the value came from the
    // record.
    air.mDropRadius = 600.0f;
    air.Update();
    const int32_t sound = air.GetEngineSound();

    {
        // The inner block closes the archive before the file's bytes are read back.
        EArchive archive;
        ASSERT_TRUE(archive.Create(PathOf("air.vsg").GetText(), nullptr, 0, 1));
        archive.SetVersion(EScene::kSaveBodyVersion);
        ASSERT_TRUE(air.SerializeTo(&archive));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "air.vsg");
    ASSERT_FALSE(bytes.empty());

    EVehicle* other = AddAircraft(Vector(0.0f, 0.0f, 0.0f));
    EVFAirExtinguish& loaded = Air(other);
    // Writes the given bytes to a file and loads them into the second aircraft with the version
    // used for saving. An archive that does not open counts as a refused load too.
    const auto load = [&](const std::string& content)
    {
        mDir.Write("read.vsg", content);
        EArchive archive;
        if (!archive.Open(PathOf("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        return loaded.SerializeFrom(&archive);
    };
    // cut anywhere: refused, nothing changes and no effect is left over
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    for (size_t length : {bytes.size() - 1, bytes.size() - 8, bytes.size() / 2})
    {
        SCOPED_TRACE(length);
        EXPECT_FALSE(load(bytes.substr(0, length)));
        EXPECT_FLOAT_EQ(loaded.mDropRadius, 750.0f);
        EXPECT_EQ(loaded.GetWaterEffect(), nullptr);
        // A record cut after the cloud has been created must also take that cloud away again,
        // which the unchanged count checks.
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    }
    ASSERT_TRUE(load(bytes));
    ASSERT_NE(loaded.GetWaterEffect(), nullptr);
    // the cloud that was running, with its state
    EXPECT_EQ(loaded.GetWaterEffect()->GetName(), "watercloud01");
    EXPECT_EQ(loaded.GetWaterEffect()->GetActiveParticleCount(), 42);
    EXPECT_TRUE(loaded.IsReleasing());
    EXPECT_FLOAT_EQ(loaded.mDropRadius, 600.0f);
    EXPECT_TRUE(loaded.GetDropTarget().IsNear(Vector(0.0f, 300.0f, 0.0f), 1e-5f));
    EXPECT_FALSE(loaded.HasDropped());
    EXPECT_TRUE(loaded.IsSoundEnabled());
    // the handle as saved; no sound starts while it is not 0
    EXPECT_EQ(loaded.GetEngineSound(), sound);
    loaded.Update();
    EXPECT_EQ(loaded.GetEngineSound(), sound);
}

TEST_F(AirExtinguishTest, TheDropTargetTravelsOnceItMovedMoreThanATenth)
{
    Start(kHost);
    EVehicle* plane = AddAircraft(Vector(0.0f, 0.0f, 500.0f));
    // The copy is made before any target is set and serves as the last sent state that
    // WriteNetworkState compares with.
    mScene->MakeNetworkCopy(plane);
    EVFAirExtinguish& air = Air(plane);
    auto* sent = dynamic_cast<EVFAirExtinguish*>(EActor::AsVehicle(plane->GetNetCopy())->GetEquipment());
    ASSERT_NE(sent, nullptr);
    {
        EMemoryArchive probe;
        EXPECT_EQ(air.WriteNetworkState(&probe, 0), 0);
    }
    air.SetDropTarget(Vector(0.05f, 0.0f, 0.0f));
    {
        EMemoryArchive probe;
        // A move of 0.05 stays under the threshold of a tenth, so there is nothing to send.
        EXPECT_EQ(air.WriteNetworkState(&probe, 0), 0);
    }
    air.SetDropTarget(Vector(800.0f, -300.0f, 50.0f));
    {
        EMemoryArchive probe;
        // With 0 as second argument the call just reports that a change is waiting: it returns 2
        // and leaves the archive empty.
        EXPECT_EQ(air.WriteNetworkState(&probe, 0), 2);
        EXPECT_EQ(probe.GetSize(), 0);
    }
    EMemoryArchive written;
    // With 1 the target is really written, and the copy takes it over. That is why the next
    // question returns 0 again.
    EXPECT_EQ(air.WriteNetworkState(&written, 1), 1);
    EXPECT_TRUE(sent->GetDropTarget().IsNear(Vector(800.0f, -300.0f, 0.0f), 1e-5f));
    {
        EMemoryArchive again;
        EXPECT_EQ(air.WriteNetworkState(&again, 0), 0);
    }

    // the receiver takes it straight into its target
    EVehicle* client = AddAircraft(Vector(0.0f, 0.0f, 500.0f));
    EVFAirExtinguish& received = Air(client);
    // Eight bits short, the target cannot be read in full. The receiver then keeps its old target
    // at the origin and takes no part of the new one.
    auto cut = Cut(written, static_cast<int32_t>(written.GetSize()) - 8);
    received.ReadNetworkState(cut.get());
    EXPECT_TRUE(received.GetDropTarget().IsNear(Vector(0.0f, 0.0f, 0.0f), 1e-5f));
    auto whole = Readable(written);
    received.ReadNetworkState(whole.get());
    EXPECT_TRUE(received.GetDropTarget().IsNear(Vector(800.0f, -300.0f, 0.0f), 1e-5f));
}

} // namespace
