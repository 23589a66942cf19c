// The camera pan follows the floating-point value of "k7_scrollspeed",
// which the options menu writes as 0.5, 1.0 or 2.0 beside the setting's
// registered integer form: a slow speed written as text and read back the
// way the settings file stores it moves the camera half as far.

#include "../SceneTestFixture.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/ConsoleVar.h"

#include <cmath>
#include <string>

namespace
{

class ScrollSpeedPanTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        mCamera = mScene->GetCamera();
        ASSERT_NE(mCamera, nullptr);
    }
    // How far one pan of 100 units ahead moves the camera.
    float PanDistance()
    {
        const kit::Vector before = mCamera->GetPosition();
        mGame->MoveCamera(100.0f, 0.0f, 0.0f);
        const kit::Vector moved = mCamera->GetPosition() - before;
        return std::sqrt(moved.x * moved.x + moved.y * moved.y);
    }

    // registered as the application registers it: an integer, default 1
    ConsoleVar mScrollSpeed{"k7_scrollspeed", 1, ConsoleVar::kFlagPersistent};
    QOR::Game* mGame = nullptr;
    ESceneCamera* mCamera = nullptr;
};

TEST_F(ScrollSpeedPanTest, SlowWrittenSavedAndReadBackPansHalfAsFar)
{
    const float normal = PanDistance();
    ASSERT_GT(normal, 1.0f);

    mScrollSpeed.SetFloat(0.5f);
    // the settings file keeps the text; the next start sets it from there
    const std::string saved = mScrollSpeed.GetText().GetText();
    mScrollSpeed.SetInt(1);
    ASSERT_TRUE(mScrollSpeed.SetText(saved.c_str())) << saved;
    EXPECT_FLOAT_EQ(mScrollSpeed.GetFloat(), 0.5f) << saved;
    EXPECT_NEAR(PanDistance(), normal * 0.5f, normal * 0.001f);

    mScrollSpeed.SetFloat(2.0f);
    EXPECT_NEAR(PanDistance(), normal * 2.0f, normal * 0.001f);
}

} // namespace
