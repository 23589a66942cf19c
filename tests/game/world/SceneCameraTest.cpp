// The scene camera's moves, look-at, limits and save record, and the circle
// billboard's mesh.

#include "../SceneTestFixture.h"
#include "game/world/CircleBillboard.h"
#include "game/world/ESceneCamera.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/CameraManager.h"

#include <cmath>

namespace
{

using SceneCameraTest = SceneTest;

TEST_F(SceneCameraTest, RecordRoundTripIgnoresTheThirdValue)
{
    ESceneCamera camera("Cam");
    camera.SetPosition(kit::Vector(10.0f, 20.0f, 2000.0f));
    camera.SetOrientation(45.0f, 50.0f, 0.0f);
    camera.SetViewDistance(3000.0f);
    camera.SetActive(true);
    EMemoryArchive archive;
    // The version is set before anything is written, as on the other archives in this test.
    archive.SetVersion(EScene::kNetworkCopyVersion);
    ASSERT_TRUE(camera.SerializeTo(&archive));

    ESceneCamera copy("Other");
    ASSERT_TRUE(copy.SerializeFrom(&archive));
    EXPECT_STREQ(copy.GetName().GetText(), "Cam");
    EXPECT_TRUE(copy.IsActive());
    EXPECT_TRUE(copy.GetPosition().IsNear(kit::Vector(10.0f, 20.0f, 2000.0f), 1e-4f));
    EXPECT_FLOAT_EQ(copy.GetOrientation().x, 45.0f);
    EXPECT_FLOAT_EQ(copy.GetViewDistance(), 3000.0f);
    EXPECT_FLOAT_EQ(copy.GetMinHeight(), camera.GetMinHeight());
    EXPECT_FLOAT_EQ(copy.GetMaxPitch(), camera.GetMaxPitch());
    // The record carries angles and no matrix, as the one written by hand below shows, so loading
    // has to rebuild the matrix from them.
    EXPECT_TRUE(copy.GetRotationMatrix().IsNear(camera.GetRotationMatrix(), 1e-5f));

    // a third value other than 0 is read and ignored
    EMemoryArchive written;
    written.SetVersion(EScene::kNetworkCopyVersion);
    const float position[3] = {1.0f, 2.0f, 3.0f};
    const float angles[3] = {90.0f, 0.0f, 0.0f};
    // The order is name, active flag, the ignored value (77 here), position, angles and five
    // floats. The first of those is the view distance and the last the maximum pitch, so swapping
    // two writes would shift values silently.
    written.WriteString(BLString("X"));
    written.WriteBool(false);
    written.WriteFloat(77.0f);
    written.WriteVector(position);
    written.WriteVector(angles);
    for (float value : {100.0f, 1.0f, 2.0f, 3.0f, 4.0f})
        written.WriteFloat(value);
    ESceneCamera read("Y");
    ASSERT_TRUE(read.SerializeFrom(&written));
    EXPECT_FLOAT_EQ(read.GetPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(read.GetMaxPitch(), 4.0f);

    // a record cut short changes nothing
    EMemoryArchive shortRecord;
    shortRecord.SetVersion(EScene::kNetworkCopyVersion);
    shortRecord.WriteString(BLString("Z"));
    shortRecord.WriteBool(true);
    // The name and flag are present and readable, and the record ends after them. That the camera
    // is still called X shows that nothing is applied before the whole record has been read.
    EXPECT_FALSE(read.SerializeFrom(&shortRecord));
    EXPECT_STREQ(read.GetName().GetText(), "X");
    EXPECT_FLOAT_EQ(read.GetViewDistance(), 100.0f);
}

TEST_F(SceneCameraTest, MovesByYawOnlyAndLooksAtAPoint)
{
    ESceneCamera camera;
    camera.SetPosition(kit::Vector(0.0f, 0.0f, 1800.0f));
    camera.SetOrientation(90.0f, 50.0f, 0.0f);
    // At yaw 90 forward is +y, so 100 ahead leads to (0, 100, 1800). The pitch of 50 must not
    // count, or the height would change as well.
    camera.MoveByHeading(100.0f, 0.0f, 0.0f);
    EXPECT_TRUE(camera.GetPosition().IsNear(kit::Vector(0.0f, 100.0f, 1800.0f), 1e-3f));
    // Turn adds to the angles: 90 + 10 = 100 and 50 - 5 = 45.
    camera.Turn(10.0f, -5.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetOrientation().x, 100.0f);
    EXPECT_FLOAT_EQ(camera.GetOrientation().y, 45.0f);

    const kit::Vector target(500.0f, -200.0f, 0.0f);
    camera.LookAt(target);
    EXPECT_TRUE(camera.GetLookAtPoint().IsNear(target, 0.05f));
    // The camera must also stand exactly its view distance from the target; facing the target from
    // any other distance would not be enough.
    EXPECT_NEAR((camera.GetPosition() - target).Length(), camera.GetViewDistance(), 0.05f);

    // Asking clears the mark, so a change is reported once, and a second asker gets false until
    // something changes again or MarkChanged is called.
    EXPECT_TRUE(camera.ConsumeChanged());
    EXPECT_FALSE(camera.ConsumeChanged());
    camera.MarkChanged();
    EXPECT_TRUE(camera.ConsumeChanged());
}

TEST_F(SceneCameraTest, HeightLimitsFollowTheSettingsAtOnce)
{
    ESceneCamera* camera = mScene->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetMinHeight(), k7_mincamz.GetFloat());
    ASSERT_TRUE(k7_mincamz.SetFloat(1500.0f));
    ASSERT_TRUE(k7_maxcamz.SetFloat(4000.0f));
    EXPECT_FLOAT_EQ(camera->GetMinHeight(), 1500.0f);
    EXPECT_FLOAT_EQ(camera->GetMaxHeight(), 4000.0f);
    // The settings outlive the scene, so the limits are set again here to keep 1500 and 4000 out
    // of later tests.
    k7_mincamz.SetInt(1800);
    k7_maxcamz.SetInt(3400);
    // without a scene a change reaches nothing
    EScene::Destroy();
    EXPECT_TRUE(k7_mincamz.SetInt(1800));
    // Destroy left mScene pointing at a dead scene; a new one takes its place before the fixture's
    // teardown.
    mScene = EScene::Create();
}

TEST_F(SceneCameraTest, TheCameraManagerFilesTheFirstCameraOfAName)
{
    CameraManager* cameras = CameraManager::Create();
    {
        auto first = cameras->CreateCamera<ESceneCamera>("SceneCamera");
        // Names are compared without regard to case, so this one clashes with the first. The
        // camera is still created, but lookups keep finding the first.
        auto second = cameras->CreateCamera<ESceneCamera>("scenecamera");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(cameras->FindCamera("SCENECAMERA"), first.get());
    }
    // a deleted camera leaves the file
    EXPECT_EQ(cameras->FindCamera("SceneCamera"), nullptr);
    // The manager goes last, after the block has ended both cameras, because a dying camera is
    // taken out of its file.
    CameraManager::Destroy();
}

TEST_F(SceneCameraTest, CircleBillboardMeshFacesTheEye)
{
    const kit::Vector eye(0.0f, -1000.0f, 0.0f);
    CircleBillboard circle(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f, 20.0f, 10, &eye);
    // One centre vertex and two for each of the 10 segments make 21.
    ASSERT_EQ(circle.GetVertices().size(), 21u);
    // Each segment has one triangle inside the inner ring and two between the rings, 9 indices, so
    // 10 segments need 90.
    ASSERT_EQ(circle.GetIndices().size(), 90u);
    for (uint16_t index : circle.GetIndices())
        EXPECT_LT(index, 21);
    // the disc stands in the plane facing the eye: y = 0
    for (const CircleBillboard::Vertex& v : circle.GetVertices())
        EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    // After the centre at 0 the rings alternate, odd indices on the inner one and even on the
    // outer.
    const CircleBillboard::Vertex& inner = circle.GetVertices()[1];
    const CircleBillboard::Vertex& outer = circle.GetVertices()[2];
    EXPECT_NEAR(std::hypot(inner.x, inner.z), 10.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(outer.x, outer.z), 20.0f, 1e-3f);
    // The disc fades outwards, from alpha 150 at the centre to 50 at the rim.
    EXPECT_EQ(outer.a, 50);
    EXPECT_EQ(circle.GetVertices()[0].a, 150);

    // the eye straight above the centre still gives a disc, now level
    const kit::Vector above(5.0f, 5.0f, 900.0f);
    // Here the view direction runs along z, where a cross product with the up axis is zero and
    // gives no sideways direction.
    CircleBillboard level(kit::Vector(5.0f, 5.0f, 0.0f), 10.0f, 20.0f, 10, &above);
    for (size_t i = 1; i < level.GetVertices().size(); ++i)
    {
        const CircleBillboard::Vertex& v = level.GetVertices()[i];
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
        EXPECT_NEAR(std::hypot(v.x - 5.0f, v.y - 5.0f), (i % 2) == 1 ? 10.0f : 20.0f, 1e-3f);
    }
    // The box reaches the centre plus the outer radius, 5 + 20 = 25, and must follow a new radius
    // at once: 5 + 30 = 35.
    EXPECT_FLOAT_EQ(level.GetBox().max.x, 25.0f);
    level.SetOuterRadius(30.0f);
    EXPECT_FLOAT_EQ(level.GetBox().max.x, 35.0f);
}

} // namespace
