// A person jumping down along an arc: the stages and their animations, the
// step limit, the counters, the landing on ground and in water (drowning
// for a non-diver), an arc between equal heights, a person already at its
// target, the refusals and the record.

#include "TechnicalWorkFixture.h"
#include "game/actions/EActionJump.h"
#include "game/objects/EObject.h"
#include "game/persons/PersonRole.h"

#include <algorithm>
#include <cmath>

namespace
{

using kit::Vector;

// The search list mSearches, the answer mFreePlace, the console and SoundCount used below are
// inherited. The tests call Update on the jump directly, which leaves the person's list out of the
// flight.
class JumpTest : public TechnicalWorkTest
{
protected:
    // A person standing in free placement at the height.
    techwork::WorkPerson* Jumper(const Vector& at)
    {
        // The worker is made on the ground and raised afterwards. Position and height offset both
        // get the height, so the jump finds the same start whichever of the two it reads.
        techwork::WorkPerson* person = Worker(Vector(at.x, at.y, 0.0f));
        person->SetPlacement(EGenericObject::kPlacementFree);
        person->SetPosition(at);
        person->SetHeightOffset(at.z);
        return person;
    }
    // Height is left out, because the step limit applies to the way over the ground. At 875 / 4 a
    // tick may cover 218.75 units there, however steep the arc is.
    static float Distance2D(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // 875 units a second, four ticks a second
    static constexpr float kStep = 875.0f / 4.0f;
};

TEST_F(JumpTest, TheJumpRisesFallsAndLandsWithItsAnimationsAndCounters)
{
    techwork::WorkPerson* person = Jumper(Vector(0.0f, 0.0f, 500.0f));
    // a ground placement: the jump starts at the position and puts the
    // placement back on landing
    person->SetPlacement(EGenericObject::kPlacementLowestCorner);
    // Read after the placement has changed, since this is the position the jump will start from.
    const float startZ = person->GetPosition().z;
    EActionJump* jump = person->PushAction<EActionJump>(0, 1200.0f, 0.0f, 0.0f);
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->IsInterruptible());
    EXPECT_EQ(jump->GetRestorePlacement(), EGenericObject::kPlacementLowestCorner);
    EXPECT_FALSE(jump->GetFreeSpotAtEnd());
    // outside free placement the start is the position
    EXPECT_FLOAT_EQ(jump->GetStart().z, startZ);

    std::vector<int32_t> stages;
    std::vector<float> heights;
    Vector last = person->GetPosition();
    int32_t result = kActionRunning;
    // 1200 units at 218.75 a tick take about five and a half steps. The limit of 40 only keeps a
    // jump that never lands from hanging the test.
    for (int32_t tick = 0; tick < 40 && result == kActionRunning; ++tick)
    {
        result = jump->Update();
        // The landing tick already lowers the counters and restores the placement, so it must not
        // reach the checks below, which hold in flight only.
        if (result != kActionRunning)
            break;
        stages.push_back(jump->GetStage());
        heights.push_back(person->GetHeightOffset());
        EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementFree);
        // never more than the step along the line to the target
        EXPECT_LE(Distance2D(person->GetPosition(), last), kStep + 0.01f) << tick;
        last = person->GetPosition();
        // Both counters go up once for the whole jump. A count made on each tick would already
        // read 2 on the second pass.
        EXPECT_EQ(person->mJumpCount, 1);
        EXPECT_EQ(person->mAirborneCount, 1);
    }
    ASSERT_EQ(result, kActionDone);
    // The checks below use the first two stages and subtract 2 from the unsigned size, so fewer
    // than three entries would break them.
    ASSERT_GE(stages.size(), 3u);
    EXPECT_EQ(stages[0], EActionJump::kStageRising);
    EXPECT_EQ(stages[1], EActionJump::kStageFalling);
    // "jump" once on the first tick, "jump02" from the third on
    ASSERT_GE(person->played.size(), 2u);
    EXPECT_EQ(person->played[0], "jump");
    EXPECT_EQ(std::count(person->played.begin(), person->played.end(), "jump"), 1);
    EXPECT_EQ(person->played[1], "jump02");
    // "jump02" is played again on each running tick from the third on. Five running ticks would
    // give three plays, and the landing tick adds none.
    EXPECT_EQ(static_cast<size_t>(std::count(person->played.begin(), person->played.end(), "jump02")),
              stages.size() - 2);
    // the arc first rises above the start, then comes down
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()), startZ);
    EXPECT_LT(heights.back(), heights.front());
    // landed: counters down, one above the target, the placement back
    EXPECT_EQ(person->mJumpCount, 0);
    EXPECT_EQ(person->mAirborneCount, 0);
    EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementLowestCorner);
    // The push left out the free-spot argument, so the landing must not look for one.
    EXPECT_TRUE(mSearches.empty());
}

TEST_F(JumpTest, TheArcMatchesTheCurveAndStaysFiniteBetweenEqualHeights)
{
    // h x y(t) of the quadratic curve (0, 1), (200 / d, 100 / h + 1), (1, 0)
    for (const float h : {500.0f, 40.0f, -30.0f})
    {
        for (const float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
        {
            // Multiplied out, h * y is h * (u * u + 2tu) + 200tu. For h 40 and t 0.5 that is 30 +
            // 50 = 80. The result is the height above the target: h at the start and 0 at the end.
            const float u = 1.0f - t;
            const float y = u * u + 2.0f * t * u * (100.0f / h + 1.0f);
            EXPECT_NEAR(EActionJump::ArcHeight(h, t), h * y, 1e-3f) << h << " " << t;
        }
    }
    // Height 0 is checked apart because the formula in the loop divides by h. What remains of the
    // arc is 200tu, which is 50 at the middle.
    EXPECT_FLOAT_EQ(EActionJump::ArcHeight(0.0f, 0.5f), 50.0f);

    techwork::WorkPerson* person = Jumper(Vector(0.0f, 0.0f, 100.0f));
    EActionJump* jump = person->PushAction<EActionJump>(0, 1000.0f, 0.0f, 100.0f);
    ASSERT_NE(jump, nullptr);
    float highest = 0.0f;
    int32_t ticks = 0;
    while (jump->Update() == kActionRunning && ticks < 40)
    {
        ++ticks;
        ASSERT_TRUE(std::isfinite(person->GetHeightOffset()));
        ASSERT_TRUE(std::isfinite(person->GetPosition().x));
        highest = std::max(highest, person->GetHeightOffset());
    }
    EXPECT_LT(ticks, 40);
    EXPECT_GT(highest, 100.0f);
    // The arc adds at most 50 to the common height of 100. The ticks may step over the very top,
    // so the peak is checked as a range. One hundredth allows for rounding.
    EXPECT_LE(highest, 150.0f + 0.01f);
    EXPECT_FLOAT_EQ(person->GetHeightOffset(), 101.0f);
    EXPECT_EQ(person->mJumpCount, 0);
}

TEST_F(JumpTest, APersonAlreadyAtTheTargetLandsAtOnce)
{
    techwork::WorkPerson* person = Jumper(Vector(50.0f, 60.0f, 20.0f));
    // Start and target are the same point, so the distance is zero, and a direction or progress
    // divided by it would not be finite. The last argument asks for the free spot at the end.
    EActionJump* jump = person->PushAction<EActionJump>(0, 50.0f, 60.0f, 20.0f, true);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->Update(), kActionDone);
    EXPECT_FLOAT_EQ(person->GetHeightOffset(), 21.0f);
    EXPECT_TRUE(std::isfinite(person->GetPosition().x));
    EXPECT_EQ(person->mJumpCount, 0);
    EXPECT_EQ(person->mAirborneCount, 0);
    // the free spot at the end
    ASSERT_EQ(mSearches.size(), 1u);
    // Radius 500 with flags 0 marks the search at the end of a jump. The search made in water uses
    // 200 and 8.
    EXPECT_FLOAT_EQ(mSearches[0].radius, 500.0f);
    EXPECT_EQ(mSearches[0].flags, 0);
}

TEST_F(JumpTest, ALandingInWaterDrownsANonDiverWithASplashAndLowersTheCounters)
{
    // The last two values are the expected role and number of searches. Water always costs one
    // search, for divers too, and a wanted free spot adds a second.
    const struct
    {
        bool diver;
        bool freeSpot;
        bool placeFound;
        int32_t role;
        size_t searches;
    } cases[] = {
        {false, false, true, kPersonRoleDrowning, 1},
        {true, false, true, kPersonRoleSquad, 1},
        {false, true, true, kPersonRoleDrowning, 2},
        {true, false, false, kPersonRoleSquad, 1},
    };
    for (const auto& c : cases)
    {
        // The fixture is shared by all cases, so searches and console lines of the previous case
        // must go before the next is judged.
        mSearches.clear();
        mConsole->Forget();
        mFreePlace = [&c](EActor*, Vector&) { return c.placeFound; };
        techwork::WorkPerson* person = Jumper(Vector(0.0f, 0.0f, 400.0f));
        if (c.diver)
            person->GetRole()->mIsDiver = 1;
        EActionJump* jump = person->PushAction<EActionJump>(0, 900.0f, 0.0f, 0.0f, c.freeSpot);
        ASSERT_NE(jump, nullptr);
        ASSERT_EQ(jump->Update(), kActionRunning);
        EXPECT_EQ(person->mJumpCount, 1);
        const int32_t sounds = SoundCount();
        // The water is switched on after the first tick. At that point most of the 900 units are
        // still ahead, so the water itself must end the jump and not the arrival.
        person->mInWater = true;
        EXPECT_EQ(jump->Update(), kActionDone);
        EXPECT_EQ(SoundCount(), sounds + 1);
        EXPECT_EQ(person->GetRoleType(), c.role) << c.diver;
        EXPECT_NE(std::find(person->played.begin(), person->played.end(), "<idle>"), person->played.end());
        EXPECT_EQ(person->mJumpCount, 0);
        EXPECT_EQ(person->mAirborneCount, 0);
        // Jumper puts the person in free placement before the jump, so this is also the placement
        // restored on landing.
        EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementFree);
        ASSERT_EQ(mSearches.size(), c.searches);
        EXPECT_FLOAT_EQ(mSearches[0].radius, 200.0f);
        EXPECT_EQ(mSearches[0].flags, 8);
        if (c.searches == 2)
        {
            EXPECT_FLOAT_EQ(mSearches[1].radius, 500.0f);
        }
        // The message has to appear exactly when no place was found. The last case shows it for a
        // diver as well, whose role stays unchanged.
        EXPECT_EQ(mConsole->Has("EActionJump: No free position for drowning found."), !c.placeFound);
        mScene->DeleteActor(person);
    }
}

TEST_F(JumpTest, AJumpRefusesNonPersonsAndCannotBeReplacedInFlight)
{
    auto* object = Add(new EObject(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(object->PushAction<EActionJump>(0, 100.0f, 0.0f, 0.0f), nullptr);
    EXPECT_FALSE(object->HasActions());

    techwork::WorkPerson* person = Jumper(Vector(0.0f, 0.0f, 300.0f));
    EActionJump* jump = person->PushAction<EActionJump>(0, 600.0f, 0.0f, 0.0f);
    ASSERT_NE(jump, nullptr);
    ASSERT_EQ(jump->Update(), kActionRunning);
    // Both modes must be turned down while the jump is in the air. The count of 1 below also shows
    // that the refused jump was not queued behind it.
    for (const int32_t mode : {4, 5})
        EXPECT_EQ(person->PushAction<EActionJump>(mode, 0.0f, 0.0f, 0.0f), nullptr) << mode;
    EXPECT_EQ(person->GetCurrentAction(), jump);
    EXPECT_EQ(person->GetActionCount(), 1);
}

TEST_F(JumpTest, TheRecordKeepsTheNineValues)
{
    techwork::WorkPerson* person = Jumper(Vector(10.0f, 20.0f, 300.0f));
    // Start and target share no coordinate and the free spot is asked for, so a swapped or skipped
    // value in the record would show.
    EActionJump* jump = person->PushAction<EActionJump>(0, 610.0f, -40.0f, 12.0f, true);
    ASSERT_NE(jump, nullptr);
    ASSERT_EQ(jump->Update(), kActionRunning);
    // The way is about 603 units, which takes three ticks, so after two the record is written in
    // mid-flight.
    ASSERT_EQ(jump->Update(), kActionRunning);
    std::unique_ptr<EActionJump> read = RoundTrip(*jump);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), person);
    EXPECT_EQ(read->GetStage(), jump->GetStage());
    EXPECT_FALSE(read->IsInterruptible());
    for (int32_t k = 0; k < 3; ++k)
    {
        // Steps from x to y and z as consecutive floats, so the check depends on Vector storing
        // them in that order without gaps.
        EXPECT_FLOAT_EQ((&read->GetStart().x)[k], (&jump->GetStart().x)[k]);
        EXPECT_FLOAT_EQ((&read->GetTarget().x)[k], (&jump->GetTarget().x)[k]);
    }
    EXPECT_EQ(read->GetRestorePlacement(), jump->GetRestorePlacement());
    EXPECT_TRUE(read->GetFreeSpotAtEnd());
    ExpectCutsRefused(*jump);
}

} // namespace
