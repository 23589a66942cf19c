// The clean-up of a running freeplay on the sample freeplay map, through the
// game's own ticks: a dead civilian is removed and an exploded house stands
// again once nobody looks, a felled tree grows again and a dragged car goes
// back to its place, with a short "wait" from the parameter file.

#include "../objects/KindTestFixture.h"
#include "FreeplaySampleMapFiles.h"
#include "game/actions/EActionTreeChopped.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace freeplaycleanupruntest
{

class SteppedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 10.0;
};

class FreeplayCleanupRunTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        for (const char* folder : {"Maps", "Specs"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kFreeplaySampleMapFiles);
        ERouteFinder::Create();
        mPreviousTime = GetCoreTimeSource();
        SetCoreTimeSource(&mTime);
        mCameraPosition = kit::GetMainCamera().GetPosition();
        mCameraRotation = kit::GetMainCamera().GetRotationMatrix();
        const kit::RenderContext& context = kit::GetMainRenderContext();
        context.GetFOV(mFovX, mFovY);
        context.GetClipPlanes(mNear, mFar);
        context.GetSize(mWidth, mHeight);
    }
    void TearDown() override
    {
        // the main camera is every later test's too
        kit::GetMainCamera().SetPosition(mCameraPosition);
        kit::GetMainCamera().SetRotationMatrix(mCameraRotation);
        kit::RenderContext& context = kit::GetMainRenderContext();
        context.SetFOV(mFovX, mFovY);
        context.SetClipPlanes(mNear, mFar);
        context.SetSize(mWidth, mHeight);
        SetCoreTimeSource(mPreviousTime);
        GetSessionHooks() = SessionHooks();
        EFreeplay::ClearEventCreators();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // A freeplay on the sample map, markers looked at after 20 s and acting
    // on screen after 40 s of visibility.
    QOR::Game* StartOnSampleMap()
    {
        CopyCommittedSample("Maps/4100_fp1.k7m", "data/data/maps/4100_fp1.k7m");
        WriteData("Specs/freeplayparameters.xml",
                  "<f><events/><cleanup><wait min=\"20\" max=\"40\"/></cleanup></f>");
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        if (!game->StartFreeplay(EFreeplay::kEndless, BLWString(u"4100_fp1.k7m")))
            return nullptr;
        return game;
    }
    // The camera above the map looking down, or up into the sky.
    static void LookDown(bool down)
    {
        kit::Camera& camera = kit::GetMainCamera();
        camera.SetPosition(kit::Vector(5000.0f, 4500.0f, 12000.0f));
        const float z = down ? -1.0f : 1.0f;
        camera.SetRotationMatrix(kit::Matrix3::FromColumns(
            kit::Vector(0.0f, 0.0f, z), kit::Vector(0.0f, 1.0f, 0.0f), kit::Vector(-z, 0.0f, 0.0f)));
    }
    static bool Seen(const kit::Vector& position)
    {
        float x = 0.0f;
        float y = 0.0f;
        return kit::GetMainRenderContext().Project2D(position, x, y);
    }
    void RunUntil(QOR::Game& game, double seconds)
    {
        while (mTime.now < seconds)
        {
            mTime.now += 0.5;
            game.UpdateTick();
        }
    }

    SteppedCoreTime mTime;
    // the source that was installed before, given back afterwards
    ICoreTime* mPreviousTime = nullptr;
    kit::Vector mCameraPosition;
    kit::Matrix3 mCameraRotation;
    float mFovX = 0.0f;
    float mFovY = 0.0f;
    float mNear = 0.0f;
    float mFar = 0.0f;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

TEST_F(FreeplayCleanupRunTest, TheDeadAndTheBurntAreClearedOnceNobodyLooks)
{
    CopyCommittedSample("Maps/4100_fp1.k7m", "data/data/maps/4100_fp1.k7m");
    // no incidents; markers looked at after 20 s, acting on screen after 40
    WriteData("Specs/freeplayparameters.xml",
              "<f><events/><cleanup><wait min=\"20\" max=\"40\"/></cleanup></f>");
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    ASSERT_TRUE(game->StartFreeplay(EFreeplay::kEndless, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    ASSERT_TRUE(freeplay->AreMarkersEnabled());
    ASSERT_FLOAT_EQ(freeplay->GetCleanup().mWaitMin, 20.0f);

    // the camera looks at the civilian 220 and the house 100 from above
    EPerson* civilian = mScene->GetPerson(220);
    EGenericObject* house = mScene->GetGenericObject(100);
    ASSERT_NE(civilian, nullptr);
    ASSERT_NE(house, nullptr);
    kit::Camera& camera = kit::GetMainCamera();
    camera.SetPosition(kit::Vector(5000.0f, 4500.0f, 12000.0f));
    camera.SetRotationMatrix(kit::Matrix3::FromColumns(
        kit::Vector(0.0f, 0.0f, -1.0f), kit::Vector(0.0f, 1.0f, 0.0f), kit::Vector(1.0f, 0.0f, 0.0f)));
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(kit::GetMainRenderContext().Project2D(civilian->GetPosition(), x, y));
    ASSERT_TRUE(kit::GetMainRenderContext().Project2D(house->GetPosition(), x, y));

    civilian->mLifeState = kPersonDead;
    game->GetMission()->OnPersonDied(civilian);
    ASSERT_TRUE(house->Explode());
    ASSERT_EQ(house->GetBurnStage(), 4);
    ASSERT_EQ(freeplay->GetDestructionMarkers().size(), 2u);

    auto runUntil = [&](double seconds)
    {
        while (mTime.now < seconds)
        {
            mTime.now += 0.5;
            game->UpdateTick();
        }
    };
    // on screen: nothing happens before 40 s of visibility
    runUntil(45.0);
    EXPECT_NE(mScene->GetPerson(220), nullptr);
    EXPECT_EQ(house->GetBurnStage(), 4);
    // the camera turns away: the house stands again at once, the civilian
    // waits out its three restarts
    camera.SetRotationMatrix(kit::Matrix3::FromColumns(
        kit::Vector(0.0f, 0.0f, 1.0f), kit::Vector(0.0f, 1.0f, 0.0f), kit::Vector(-1.0f, 0.0f, 0.0f)));
    ASSERT_FALSE(kit::GetMainRenderContext().Project2D(civilian->GetPosition(), x, y));
    runUntil(56.0);
    EXPECT_EQ(house->GetBurnStage(), 1);
    EXPECT_NE(mScene->GetPerson(220), nullptr);
    runUntil(100.0);
    EXPECT_NE(mScene->GetPerson(220), nullptr) << "three restarts of 20 s each";
    runUntil(110.0);
    EXPECT_EQ(mScene->GetPerson(220), nullptr);
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
}

TEST_F(FreeplayCleanupRunTest, AFelledTreeGrowsAgainAndADraggedCarGoesBackOnceNobodyLooks)
{
    QOR::Game* game = StartOnSampleMap();
    ASSERT_NE(game, nullptr);
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    EGenericObject* tree = mScene->GetGenericObject(400);
    EGenericObject* car = mScene->GetGenericObject(410);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(U(car->GetName()), "ccar01");
    const kit::Vector treeAt = tree->GetPosition();
    const kit::Vector carAt = car->GetPosition();
    LookDown(true);
    ASSERT_TRUE(Seen(treeAt));
    ASSERT_TRUE(Seen(carAt));

    // the tree is felled towards the east and lies as a log
    ASSERT_NE(tree->PushAction<EActionTreeChopped>(0, kit::Vector(1.0f, 0.0f, 0.0f)), nullptr);
    for (int32_t tick = 0; tick < 400 && mScene->GetGenericObject(400) != nullptr; ++tick)
    {
        mTime.now += 0.05;
        game->UpdateTick();
    }
    ASSERT_EQ(mScene->GetGenericObject(400), nullptr) << "the felled tree leaves the scene";
    // the tree to grow again and the log to be taken away
    ASSERT_EQ(freeplay->GetDestructionMarkers().size(), 2u);
    const int32_t logId = freeplay->GetDestructionMarkers().back()->GetObjectId();
    ASSERT_NE(mScene->GetGenericObject(logId), nullptr);

    // a unit drags the car away down the road
    freeplay->OnPulled(car);
    car->SetPosition(kit::Vector(8600.0f, 2000.0f, 0.0f));
    // dragging it on does not queue a second marker
    freeplay->OnPulled(car);
    ASSERT_EQ(freeplay->GetDestructionMarkers().size(), 3u);

    // on screen nothing comes back before 40 s of visibility
    const double start = mTime.now;
    RunUntil(*game, start + 35.0);
    EXPECT_EQ(freeplay->GetDestructionMarkers().size(), 3u);
    EXPECT_FLOAT_EQ(car->GetPosition().x, 8600.0f);

    // the camera turns away: all of it is put right at the next look
    LookDown(false);
    ASSERT_FALSE(Seen(treeAt));
    RunUntil(*game, start + 50.0);
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
    EXPECT_EQ(mScene->GetGenericObject(logId), nullptr) << "the log is gone";
    EXPECT_FLOAT_EQ(car->GetPosition().x, carAt.x);
    EXPECT_FLOAT_EQ(car->GetPosition().y, carAt.y);
    // a tree of the same prototype stands where the felled one stood
    ASSERT_EQ(mScene->CountObjectsWithPrototype(BLWString(u"mod:Prototypes/Objects/Trees/tree01.k7p")), 1);
    const EGenericObject* grown = nullptr;
    mScene->ForEachActor(
        [&grown](EActor* actor)
        {
            const EGenericObject* object = EActor::AsGenericObject(actor);
            if (object != nullptr && object->GetPrototype() != nullptr &&
                object->GetPrototype()->GetFileName().EqualsNoCase(
                    u"mod:Prototypes/Objects/Trees/tree01.k7p"))
                grown = object;
        });
    ASSERT_NE(grown, nullptr);
    EXPECT_FLOAT_EQ(grown->GetPosition().x, treeAt.x);
    EXPECT_FLOAT_EQ(grown->GetPosition().y, treeAt.y);
}

} // namespace freeplaycleanupruntest
