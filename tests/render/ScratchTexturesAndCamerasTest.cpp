// The scratch render targets a caller borrows, and the named cameras of
// which the active one drives the kit's main camera.

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitDeviceCallbacks.h"
#include "render/CameraManager.h"
#include "render/ScratchTexturePool.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The pool is one instance for the whole process, so each test starts with it emptied and leaves
// neither textures nor a registered callback to the next.
class ScratchTexturePoolTest : public ::testing::Test
{
protected:
    void SetUp() override { Pool().ReleaseAll(); }
    void TearDown() override
    {
        Pool().Deregister();
        Pool().ReleaseAll();
    }
    static ScratchTexturePool& Pool() { return ScratchTexturePool::Instance(); }
};

constexpr kit::TextureFormat kFormat = kit::TextureFormat::Rgba8;

TEST_F(ScratchTexturePoolTest, HeldTexturesAreReservedAndReleasedOnesPurged)
{
    auto first = Pool().Get(512, 512, kFormat, 0);
    auto second = Pool().Get(512, 512, kFormat, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetFilename(), "<ScratchTexture0>");
    EXPECT_EQ(second->GetFilename(), "<ScratchTexture1>");
    EXPECT_TRUE(first->IsRenderable());
    // While a caller holds the texture, the same size, format and key lead back to it.
    EXPECT_EQ(Pool().Get(512, 512, kFormat, 0), first);
    // another size, format or key is another texture
    EXPECT_NE(Pool().Get(256, 512, kFormat, 0), first);
    // The results of these two calls are dropped at once, so their slots count as released at the
    // next request.
    EXPECT_NE(Pool().Get(512, 512, kit::TextureFormat::Rgba16F, 0), first);

    first.reset();
    // This request first purges the released slots, which moves second from slot 1 to slot 0, and
    // then puts the new texture in slot 1.
    auto again = Pool().Get(512, 512, kFormat, 0);
    // the released slot went; the key-1 texture moved forward with its key
    EXPECT_EQ(Pool().GetCount(), 2);
    EXPECT_EQ(Pool().GetTexture(0), second);
    EXPECT_EQ(Pool().GetKey(0), 1);
    // The name follows the slot the texture lands in, 1, and not its key, 0.
    EXPECT_EQ(again->GetFilename(), "<ScratchTexture1>");
    EXPECT_EQ(Pool().GetKey(1), 0);
}

TEST_F(ScratchTexturePoolTest, BeyondTheSlotsATextureIsHandedOutUnpooled)
{
    // Holding every pointer keeps the slots taken; otherwise each request would purge the one
    // before.
    std::vector<std::shared_ptr<kit::Texture>> held;
    for (int i = 0; i < ScratchTexturePool::kSlotCount; ++i)
        held.push_back(Pool().Get(8, 8, kFormat, i));
    EXPECT_EQ(Pool().GetCount(), ScratchTexturePool::kSlotCount);
    auto extra = Pool().Get(8, 8, kFormat, 999);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Pool().GetCount(), ScratchTexturePool::kSlotCount);
    // A zero width yields null instead of a texture.
    EXPECT_EQ(Pool().Get(0, 8, kFormat, 0), nullptr);
}

TEST_F(ScratchTexturePoolTest, TheDeviceReleaseDropsEveryTextureOnceRegistered)
{
    auto held = Pool().Get(64, 64, kFormat, 0);
    kit::Callback& release = kit::GetDeviceCallbacks().onReleaseResources;
    // Other code may have handlers on this shared callback, so the count is compared with its
    // starting value.
    const int32_t before = release.GetHandlerCount();
    Pool().Register();
    // Registering again must not add a second handler.
    Pool().Register();
    EXPECT_EQ(release.GetHandlerCount(), before + 1);
    kit::GetDeviceCallbacks().onRestoreResources.TriggerCallbacks();
    EXPECT_EQ(Pool().GetCount(), 1);
    // The release empties the pool even though held still owns its texture; the restore event
    // before it changed nothing.
    release.TriggerCallbacks();
    EXPECT_EQ(Pool().GetCount(), 0);
    Pool().Deregister();
    Pool().Deregister();
    EXPECT_EQ(release.GetHandlerCount(), before);
}

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CameraManager::Create();
        // The main camera outlives the manager, so a position left by an earlier test has to be
        // cleared.
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3());
    }
    void TearDown() override { CameraManager::Destroy(); }
    static CameraManager& Cameras() { return *CameraManager::GetInstance(); }
    static kit::Vector MainPosition() { return kit::GetMainCamera().GetPosition(); }
};

TEST_F(CameraTest, OnlyAnActiveCameraMovesTheMainCamera)
{
    auto a = Cameras().CreateCamera("A");
    auto b = Cameras().CreateCamera("B");
    a->SetPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(MainPosition().x, 0.0f);

    Cameras().SetActiveCamera(a.get());
    EXPECT_EQ(Cameras().GetActiveCamera(), a.get());
    a->MoveBy(10.0f, 0.0f, 0.0f);
    // The move adds to the position set before activation: 1 + 10 = 11.
    EXPECT_EQ(MainPosition().x, 11.0f);
    EXPECT_EQ(a->GetPosition().z, 3.0f);
    a->RotateBy(90.0f, 0.0f, 0.0f);
    EXPECT_EQ(a->GetOrientation().x, 90.0f);
    const kit::Matrix3 turned = kit::GetMainCamera().GetRotationMatrix();
    EXPECT_EQ(turned.Column(0).x, a->GetRotationMatrix().Column(0).x);
    EXPECT_NEAR(turned.Column(0).y, kit::EulerToMatrix(90.0f, 0.0f, 0.0f).Column(0).y, 1e-6f);

    // the old camera keeps its flag when another becomes active
    Cameras().SetActiveCamera(b.get());
    EXPECT_TRUE(a->IsActive());
    b->SetPosition(5.0f, 5.0f, 5.0f);
    EXPECT_EQ(MainPosition().x, 5.0f);

    // Names match without regard to case. The local b still owns the camera, yet the manager must
    // forget it as the active one.
    Cameras().RemoveCamera("b");
    EXPECT_EQ(Cameras().GetActiveCamera(), nullptr);
    EXPECT_EQ(Cameras().FindCamera("B"), nullptr);
    auto c = Cameras().CreateCamera("C");
    c->SetPosition(7.0f, 7.0f, 7.0f);
    // The new camera is not active, so the main camera stays at 5, where b left it.
    EXPECT_EQ(MainPosition().x, 5.0f);
    // Camera a kept its active flag, and Apply writes its own x of 11 to the main camera although
    // the manager has no active camera now.
    a->Apply();
    EXPECT_EQ(MainPosition().x, 11.0f);
}

TEST_F(CameraTest, RemovalsDuringIterationAreDeferredAndUnknownNamesIgnored)
{
    auto a = Cameras().CreateCamera("A");
    auto b = Cameras().CreateCamera("B");
    Cameras().RemoveCamera("nobody");
    // The cast picks the overload that takes a camera; null is ignored like the unknown name.
    Cameras().RemoveCamera(static_cast<const ECamera*>(nullptr));
    std::vector<std::string> seen;
    Cameras().ForEachCamera(
        [&](ECamera& camera)
        {
            seen.emplace_back(camera.GetName().GetText());
            // B is removed while A is being visited. The loop must go on undisturbed and not reach
            // B any more, so seen holds just "A".
            Cameras().RemoveCamera("B");
        });
    EXPECT_EQ(seen, std::vector<std::string>{"A"});
    EXPECT_EQ(Cameras().FindCamera("A"), a.get());
    EXPECT_EQ(Cameras().FindCamera("B"), nullptr);

    Cameras().SetActiveCamera(a.get());
    // This was the last owner, since the manager does not keep cameras alive; the active pointer
    // must be cleared with the camera or it would dangle.
    a.reset();
    EXPECT_EQ(Cameras().GetActiveCamera(), nullptr);
}

TEST(CameraNames, DefaultNamesCountFromOneProcessWideCounter)
{
    ECamera first;
    ECamera named("Named");
    ECamera second;
    ECamera third;
    // "Camera" has six letters, so the rest is the number. It is read rather than assumed because
    // other tests may already have used the counter; named takes no number from it.
    const int n = std::stoi(std::string(first.GetName().GetText()).substr(6));
    EXPECT_EQ(std::string(second.GetName().GetText()), "Camera" + std::to_string(n + 1));
    EXPECT_EQ(std::string(third.GetName().GetText()), "Camera" + std::to_string(n + 2));
    EXPECT_STREQ(named.GetName().GetText(), "Named");
}

} // namespace
