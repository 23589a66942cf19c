#include "game/objects/OrientedBox.h"

#include "../SceneTestFixture.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>

namespace
{

class OrientedBoxTest : public SceneTest
{
};

TEST_F(OrientedBoxTest, BoundsFollowTheSettersAndRadiiTheExtents)
{
    OrientedBox none;
    EXPECT_FALSE(none.AreBoundsValid());
    EXPECT_FLOAT_EQ(none.GetRadius(), 0.0f);

    kit::Matrix3 quarter;
    MakeRotationZDegrees(90.0f, quarter);
    OrientedBox box(kit::Vector(30, 10, 5), kit::Vector(100, 0, 0), quarter);
    ASSERT_TRUE(box.AreBoundsValid());
    // turned a quarter: the long side lies along y
    EXPECT_NEAR(box.GetBoundsMin().x, 90.0f, 1e-4f);
    EXPECT_NEAR(box.GetBoundsMax().y, 30.0f, 1e-4f);
    EXPECT_NEAR(box.GetBoundsMin().z, -5.0f, 1e-4f);
    EXPECT_NEAR(box.GetRadius(), std::sqrt(1025.0f), 1e-4f);
    EXPECT_NEAR(box.GetGroundRadius(), std::sqrt(1000.0f), 1e-4f);

    box.SetExtents(kit::Vector(3, 4, 12));
    EXPECT_FALSE(box.AreBoundsValid());
    EXPECT_FLOAT_EQ(box.GetRadius(), 13.0f);
    EXPECT_FLOAT_EQ(box.GetGroundRadius(), 5.0f);
    box.ComputeBounds();
    EXPECT_TRUE(box.AreBoundsValid());
    box.SetCenter(kit::Vector(0, 0, 0));
    EXPECT_FALSE(box.AreBoundsValid());
}

TEST_F(OrientedBoxTest, MapFormIsEightyEightBytesAndAShortOneIsRefused)
{
    kit::Matrix3 turn;
    MakeRotationZDegrees(30.0f, turn);
    OrientedBox box(kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), turn);
    BLFile* out = OpenWrite("box.bin");
    ASSERT_TRUE(box.WriteMapData(out));
    Close(out);
    const std::string bytes = mDir.Read("box.bin");
    ASSERT_EQ(bytes.size(), 88u);

    OrientedBox back;
    BLFile* in = OpenRead("box.bin", bytes);
    ASSERT_TRUE(back.ReadMapData(in));
    Close(in);
    EXPECT_FLOAT_EQ(back.GetExtents().z, 3.0f);
    EXPECT_FLOAT_EQ(back.GetCenter().y, 5.0f);
    EXPECT_TRUE(back.GetRotation().IsNear(turn, 1e-6f));
    EXPECT_FLOAT_EQ(back.GetRadius(), box.GetRadius());
    EXPECT_FLOAT_EQ(back.GetGroundRadius(), box.GetGroundRadius());
    // the stored bounds are not taken as valid
    EXPECT_FALSE(back.AreBoundsValid());

    OrientedBox kept(kit::Vector(9, 9, 9), kit::Vector(0, 0, 0), kit::Matrix3::Identity());
    BLFile* cut = OpenRead("cut.bin", bytes.substr(0, 87));
    EXPECT_FALSE(kept.ReadMapData(cut));
    Close(cut);
    EXPECT_FLOAT_EQ(kept.GetExtents().x, 9.0f);
    EXPECT_TRUE(kept.AreBoundsValid());

    OrientedBox saved;
    EMemoryArchive archive;
    ASSERT_TRUE(box.SerializeTo(&archive));
    EMemoryArchive read(*archive.GetStream());
    ASSERT_TRUE(saved.SerializeFrom(&read));
    EXPECT_FLOAT_EQ(saved.GetCenter().z, 6.0f);
    EXPECT_TRUE(saved.GetRotation().IsNear(turn, 1e-6f));
    EXPECT_FLOAT_EQ(saved.GetGroundRadius(), box.GetGroundRadius());
    EXPECT_FALSE(saved.AreBoundsValid());
}

} // namespace
