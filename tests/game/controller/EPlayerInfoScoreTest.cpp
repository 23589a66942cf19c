// A player's freeplay score: counters, points and stars by the freeplay
// controller's score rules.

#include "../SceneTestFixture.h"
#include "game/controller/EPlayerInfo.h"
#include "game/freeplay/EFreeplay.h"

#include <gtest/gtest.h>

namespace
{

class EPlayerInfoScoreTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        mGame->SetFreeplay(true);
        // the controller owns it as its mission from here on
        mFreeplay = new EFreeplay();
    }

    QOR::Game* mGame = nullptr;
    EFreeplay* mFreeplay = nullptr;
    EPlayerInfo mPlayer;
};

TEST_F(EPlayerInfoScoreTest, OneStarPerThresholdPassedStrictly)
{
    // the first call passes threshold 0
    mPlayer.AddScore(0);
    EXPECT_EQ(mPlayer.GetStars(), 1);
    // The count starts at 1 because one call came before the loop: 1 + 999 calls make 1000, each
    // worth one point under the rules as they stand after SetUp.
    for (int i = 1; i < 1000; ++i)
        mPlayer.AddScore(0);
    EXPECT_EQ(mPlayer.GetCounter(0), 1000);
    EXPECT_DOUBLE_EQ(mPlayer.GetScore(), 1000.0);
    // 1000 is not above threshold 1000
    EXPECT_EQ(mPlayer.GetStars(), 1);
    mPlayer.AddScore(0);
    EXPECT_EQ(mPlayer.GetStars(), 2);
    EXPECT_EQ(mPlayer.GetCounter(1), 0);
}

TEST_F(EPlayerInfoScoreTest, ABigScoreGainsOneStarPerCall)
{
    mFreeplay->SetScorePoints(4, 5000);
    mPlayer.AddScore(4);
    // 5000 points are already above the thresholds 0 and 1000, yet a single call grants a single
    // star.
    EXPECT_DOUBLE_EQ(mPlayer.GetScore(), 5000.0);
    EXPECT_EQ(mPlayer.GetStars(), 1);
    // the next calls catch up one star at a time
    const int expected[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (const int stars : expected)
    {
        mPlayer.AddScore(4);
        EXPECT_EQ(mPlayer.GetStars(), stars);
    }
}

TEST_F(EPlayerInfoScoreTest, StarsStopAtTwentyOneButTheScoreGoesOn)
{
    mFreeplay->SetScorePoints(2, 100000);
    // 30 calls at 100000 points each make 3000000, so counter and score keep growing long after
    // the star count has met its limit.
    for (int i = 0; i < 30; ++i)
        mPlayer.AddScore(2);
    EXPECT_EQ(mPlayer.GetStars(), EPlayerInfo::kMaxStars);
    EXPECT_EQ(mPlayer.GetCounter(2), 30);
    EXPECT_DOUBLE_EQ(mPlayer.GetScore(), 3000000.0);

    EPlayerInfo given;
    // This player begins at the limit with no points behind it. One more score adds its 100000
    // points but no star, so the limit holds for the star count itself, however it was reached.
    given.SetStars(21);
    given.AddScore(2);
    EXPECT_EQ(given.GetStars(), 21);
    EXPECT_DOUBLE_EQ(given.GetScore(), 100000.0);
}

TEST_F(EPlayerInfoScoreTest, TheThresholdsAreTheRules)
{
    // At one point per call the scores run 1, 2, 3, 4. 2 is not above 2.0, so no star comes yet; 3
    // is above both 2.0 and 2.5 but brings only the first star, and the call that makes 4 brings
    // the second.
    mFreeplay->SetStarThreshold(0, 2.0);
    mFreeplay->SetStarThreshold(1, 2.5);
    mPlayer.AddScore(0);
    mPlayer.AddScore(0);
    EXPECT_EQ(mPlayer.GetStars(), 0);
    mPlayer.AddScore(0);
    EXPECT_EQ(mPlayer.GetStars(), 1);
    mPlayer.AddScore(0);
    EXPECT_EQ(mPlayer.GetStars(), 2);
}

TEST_F(EPlayerInfoScoreTest, OutsideFreeplayNothingCounts)
{
    mGame->SetFreeplay(false);
    mPlayer.AddScore(0);
    EXPECT_EQ(mPlayer.GetCounter(0), 0);
    EXPECT_DOUBLE_EQ(mPlayer.GetScore(), 0.0);
    EXPECT_EQ(mPlayer.GetStars(), 0);
    // nor a category outside the table
    mGame->SetFreeplay(true);
    // One index lies past the upper end and one below zero. Freeplay is on again here, so the
    // score staying at 0 is due to the category alone.
    mPlayer.AddScore(21);
    mPlayer.AddScore(-1);
    EXPECT_DOUBLE_EQ(mPlayer.GetScore(), 0.0);
}

} // namespace
