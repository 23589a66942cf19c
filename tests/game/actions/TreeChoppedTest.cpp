// A felled tree: a low one becomes a flattened bush at once, a tall one gets
// a log turned to the first free heading around the fall direction, turns
// over along that heading (slowly at first), lands with dust and the
// mission's hooks, and ends five seconds later; the record during the fall
// and after the landing; a log that others delete meanwhile.

#include "TechnicalWorkFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EActionTreeChopped.h"
#include "game/objects/EObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{

using kit::Vector;

// The paths serve twice: SetUp registers both prototypes under them, and two tests take one out
// again to see how the action copes without it.
constexpr const char* kBushPath = "mod:Prototypes/Objects/Bushes/destroyedbush.k7p";
constexpr const char* kLogPath = "mod:Prototypes/Objects/Trees/log01.k7p";
constexpr float kPi = 3.14159265f;

// Records the felling hooks.
class FellingMission : public boarding::BoardingMission
{
public:
    void OnTreeChopped(const int32_t* values, int32_t count) override
    {
        // The values are copied because the tests read them long after the call has returned.
        chopped.emplace_back(values, values + count);
    }
    // Ids are kept instead of pointers, so a record can still be compared after its object was
    // deleted.
    void OnTreeReplaced(EGenericObject* object) override { replaced.push_back(object->GetId()); }
    std::vector<std::vector<int32_t>> chopped;
    std::vector<int32_t> replaced;
};

// The felling hook carries floats as raw bits within an int32_t array. A cast would convert the
// number, while the byte copy keeps the bits: 0x3F800000 gives 1.0, not 1065353216.0.
float FloatOf(int32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The heading in degrees of a rotation about the vertical axis.
float HeadingOf(const kit::Matrix3& r)
{
    // For a turn about the vertical axis alone, m[0] holds the cosine and m[3] the sine. The
    // result lies between -180 and 180, so a heading of 190 reads back as -170; compare headings
    // with HeadingGap, not by plain subtraction.
    return std::atan2(r.m[3], r.m[0]) * 180.0f / kPi;
}

// The wrapped difference of two headings in degrees.
float HeadingGap(float a, float b)
{
    // fmod keeps the sign and leaves a value within (-360, 360), so one fold by 360 is enough. For
    // a = -170 and b = 20 the difference is -190, which folds to 170.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return std::fabs(d);
}

// Replaces the mission and the collision test with recording ones. A test steers the outcome
// through mBlocked and mFreePlace, drives the action by calling Update itself, then reads what was
// asked and reported.
class TreeChoppedTest : public TechnicalWorkTest
{
protected:
    void SetUp() override
    {
        TechnicalWorkTest::SetUp();
        mFelling = new FellingMission();
        mGame->SetMission(mFelling);
        KnowObjectPrototype(kBushPath);
        KnowObjectPrototype(kLogPath);
        // The ask is recorded before it is answered, so refused headings count as well. The answer
        // depends on the heading alone, not on the position. mBlocked is looked up at each call,
        // so a test may change it in the middle of a fall; while it is empty nothing collides.
        ERouteFinder::GetInstance()->SetCollisionTest(
            [this](EActor* object, const Vector& position, const kit::Matrix3& rotation, int32_t, int32_t)
            {
                mTests.push_back({object != nullptr ? object->GetId() : -1, position, rotation});
                return mBlocked ? mBlocked(HeadingOf(rotation)) : false;
            });
    }

    // A tree of the height at the point.
    EObject* Tree(float height, const Vector& at = Vector(500.0f, 200.0f, 30.0f))
    {
        auto* tree = Add(new EObject(), at);
        // The height reaches the action only through this box.
        Box(*tree, at, 30.0f, height);
        tree->SetFlags(EActionTreeChopped::kCutableFlag);
        return tree;
    }
    // Felled towards the heading in degrees.
    EActionTreeChopped* Fell(EObject& tree, float heading)
    {
        // The direction passed on is a unit vector in the horizontal plane: 0 degrees is +x, 90
        // degrees is +y.
        const float h = heading * kPi / 180.0f;
        return tree.PushAction<EActionTreeChopped>(0, Vector(std::cos(h), std::sin(h), 0.0f));
    }
    EGenericObject* Log(const EActionTreeChopped& action) const
    {
        // Looked up by id each time, so the tests hold no pointer to a log that may have been
        // deleted in the meantime.
        return mScene->GetGenericObject(action.GetLogId());
    }
    // The first generic object made after the tree; null when none.
    EGenericObject* MadeAfter(const EGenericObject& tree) const
    {
        // Relies on ids rising in order of creation. It looks at the nine ids after the tree's and
        // returns the lowest one in use, so nothing else may be created between the tree and the
        // object looked for.
        for (int32_t id = tree.GetId() + 1; id < tree.GetId() + 10; ++id)
        {
            if (EGenericObject* object = mScene->GetGenericObject(id))
                return object;
        }
        return nullptr;
    }

    struct CollisionAsk
    {
        int32_t id;
        Vector position;
        kit::Matrix3 rotation;
    };
    FellingMission* mFelling = nullptr;
    // Gets the heading as HeadingOf returns it, between -180 and 180 degrees, and returns true
    // when the log would collide there.
    std::function<bool(float heading)> mBlocked;
    std::vector<CollisionAsk> mTests;
};

TEST_F(TreeChoppedTest, ATreeLowerThan290BecomesAFlattenedBushAtOnce)
{
    // The two heights sit on either side of the limit, which is strict: 289 is low, 290 already
    // counts as tall.
    for (const float height : {289.0f, 290.0f})
    {
        SCOPED_TRACE(height);
        EObject* tree = Tree(height);
        // Counted before the action is pushed, so a sound from either the push or the first Update
        // would show.
        const int32_t sounds = SoundCount();
        EActionTreeChopped* chop = Fell(*tree, 0.0f);
        ASSERT_NE(chop, nullptr);
        // Checked before the first Update, so pushing the action is what changes the placement.
        EXPECT_EQ(tree->GetPlacement(), EGenericObject::kPlacementFree);
        const int32_t result = chop->Update();
        if (height < 290.0f)
        {
            EXPECT_EQ(result, kActionDoneRemoveOwner);
            EXPECT_TRUE(tree->IsHidden());
            EXPECT_EQ(chop->GetLogId(), -1);
            EXPECT_EQ(SoundCount(), sounds);
            EXPECT_TRUE(mFelling->chopped.empty());
            // the bush is the newest scene object
            EGenericObject* bush = MadeAfter(*tree);
            ASSERT_NE(bush, nullptr);
            EXPECT_EQ(bush->GetPrototype(), mKnown[kBushPath]);
            EXPECT_EQ(bush->GetTerrainClass(), EActionTreeChopped::kTerrainClass);
            EXPECT_EQ(bush->GetPlacement(), EGenericObject::kPlacementFree);
            EXPECT_FLOAT_EQ(bush->GetPosition().x, 500.0f);
            EXPECT_FLOAT_EQ(bush->GetPosition().y, 200.0f);
            EXPECT_FLOAT_EQ(bush->GetHeightOffset(), 30.0f);
            EXPECT_FALSE(bush->HasFlags(EActionTreeChopped::kCutableFlag));
            mScene->DeleteActor(bush);
        }
        else
        {
            EXPECT_EQ(result, kActionRunning);
            EXPECT_FALSE(tree->IsHidden());
            EXPECT_NE(Log(*chop), nullptr);
            EXPECT_EQ(SoundCount(), sounds + 1);
            EXPECT_FALSE(tree->HasFlags(EActionTreeChopped::kCutableFlag));
        }
        // Clearing the actions comes before deleting the tree they act on; chop must not be used
        // after this.
        tree->ClearActions();
        mScene->DeleteActor(tree);
    }
}

TEST_F(TreeChoppedTest, WithoutTheBushPrototypeTheLowTreeIsOnlyHidden)
{
    // The directory entry stays and only its value becomes null, so the path is still listed but
    // has no prototype behind it.
    EPrototypeManager::GetInstance()
        ->GetDirectory(0, BLWString(u"known"))
        .Find(BLWString(kBushPath))
        ->mValue = nullptr;
    mKnown.erase(kBushPath);
    EObject* tree = Tree(100.0f);
    EActionTreeChopped* chop = Fell(*tree, 0.0f);
    ASSERT_NE(chop, nullptr);
    // A missing bush is not a failure: the action still ends at once and asks for the removal of
    // its owner.
    EXPECT_EQ(chop->Update(), kActionDoneRemoveOwner);
    EXPECT_TRUE(tree->IsHidden());
    EXPECT_EQ(MadeAfter(*tree), nullptr);
}

TEST_F(TreeChoppedTest, TheLogAndTheFallTakeTheFirstFreeHeading)
{
    struct Case
    {
        const char* what;
        std::function<bool(float)> blocked;
        float heading;
        int32_t tests;
    };
    const float h = 30.0f;
    // Headings are tried on alternating sides with a growing offset: with h = 30 that is 30, 20,
    // 50. Each rule blocks less than one degree around a heading, so it stops exactly the headings
    // it names.
    const Case cases[] = {
        {"h free", [](float) { return false; }, h, 1},
        {"h blocked, h - 10 free", [h](float a) { return HeadingGap(a, h) < 1.0f; }, h - 10.0f, 2},
        {"h and h - 10 blocked, h + 20 free",
         [h](float a) { return HeadingGap(a, h) < 1.0f || HeadingGap(a, h - 10.0f) < 1.0f; }, h + 20.0f, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mBlocked = c.blocked;
        mTests.clear();
        mSearches.clear();
        EObject* tree = Tree(800.0f);
        EActionTreeChopped* chop = Fell(*tree, h);
        ASSERT_NE(chop, nullptr);
        // Before the first Update the action still has the heading it was given; the search for a
        // free one happens in that Update.
        EXPECT_NEAR(chop->GetHeading(), h, 1e-3f);
        EXPECT_EQ(chop->Update(), kActionRunning);
        EGenericObject* log = Log(*chop);
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(static_cast<int32_t>(mTests.size()), c.tests);
        // The asks are made for the log, not for the tree.
        for (const CollisionAsk& ask : mTests)
            EXPECT_EQ(ask.id, log->GetId());
        EXPECT_LT(HeadingGap(HeadingOf(log->GetRotation()), c.heading), 1e-3f);
        const float f = c.heading * kPi / 180.0f;
        // The axis is the fall heading turned by 90 degrees, so a positive turn about it tips the
        // top towards the heading. For 20 degrees it is about (-0.342, 0.940).
        EXPECT_NEAR(chop->GetFallAxis().x, -std::sin(f), 1e-5f);
        EXPECT_NEAR(chop->GetFallAxis().y, std::cos(f), 1e-5f);
        // the log lies hidden at the tree until the landing; the tree shows
        EXPECT_TRUE(log->IsHidden());
        EXPECT_FALSE(tree->IsHidden());
        EXPECT_FLOAT_EQ(mTests.back().position.x, 500.0f);
        EXPECT_EQ(log->GetTerrainClass(), EActionTreeChopped::kTerrainClass);
        EXPECT_EQ(log->GetPlacement(), EGenericObject::kPlacementFaceOnTerrainGrid);
        // A free heading was found, so no search for another place may have been made.
        EXPECT_TRUE(mSearches.empty());
        tree->ClearActions();
        // The next case fells a tree at the same point, so this log has to go as well.
        mScene->DeleteActor(log);
        mScene->DeleteActor(tree);
    }
}

TEST_F(TreeChoppedTest, WhenEveryHeadingIsBlockedTheLogGoesToAFreePlaceAndTheTreeFallsAlongH)
{
    mBlocked = [](float) { return true; };
    // Stands in for the place search and shifts the log by 120 along x, which makes the result
    // easy to recognise below.
    mFreePlace = [](EActor*, Vector& position)
    {
        position = Vector(position.x + 120.0f, position.y, position.z, 1.0f);
        return true;
    };
    EObject* tree = Tree(800.0f);
    EActionTreeChopped* chop = Fell(*tree, 30.0f);
    ASSERT_NE(chop, nullptr);
    EXPECT_EQ(chop->Update(), kActionRunning);
    // k runs from 0 to 17. The last two headings are 30 + 160 = 190, read back as -170, and 30 -
    // 170 = -140.
    EXPECT_EQ(mTests.size(), 18u);
    // the tested headings: h, h - 10, h + 20, h - 30, ... h + 160, h - 170
    for (size_t k = 0; k < mTests.size(); ++k)
    {
        const float step = 10.0f * static_cast<float>(k);
        const float expected = (k % 2 == 0) ? 30.0f + step : 30.0f - step;
        EXPECT_LT(HeadingGap(HeadingOf(mTests[k].rotation), expected), 1e-3f) << k;
    }
    EGenericObject* log = Log(*chop);
    ASSERT_NE(log, nullptr);
    // The log keeps the last heading tried, -140, although that was blocked too, while the fall
    // axis checked below goes back to the given 30. Log and fall may therefore differ in direction
    // here.
    EXPECT_LT(HeadingGap(HeadingOf(log->GetRotation()), 30.0f - 170.0f), 1e-3f);
    ASSERT_EQ(mSearches.size(), 1u);
    EXPECT_EQ(mSearches[0].objectId, log->GetId());
    EXPECT_FLOAT_EQ(mSearches[0].radius, 500.0f);
    EXPECT_FLOAT_EQ(mSearches[0].margin, 0.5f);
    EXPECT_EQ(mSearches[0].flags, 0);
    // The start position follows the place search: 500 + 120.
    EXPECT_FLOAT_EQ(chop->GetStartPosition().x, 620.0f);
    const float h = 30.0f * kPi / 180.0f;
    EXPECT_NEAR(chop->GetFallAxis().x, -std::sin(h), 1e-5f);
    EXPECT_NEAR(chop->GetFallAxis().y, std::cos(h), 1e-5f);
}

TEST_F(TreeChoppedTest, HalfWayThroughTheFallTheTreeHasTurnedByAFourthPowerOfNinetyDegrees)
{
    // The figures below hold only for this fall time, so the test stops here if the setting
    // differs.
    ASSERT_FLOAT_EQ(k7_chop_time.GetFloat(), 3.5f);
    EObject* tree = Tree(800.0f);
    EActionTreeChopped* chop = Fell(*tree, 30.0f);
    ASSERT_NE(chop, nullptr);
    // a quarter second a tick: 1.75 s after 7 updates
    for (int32_t n = 0; n < 7; ++n)
        EXPECT_EQ(chop->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(chop->GetElapsed(), 1.75f);
    const kit::Matrix3& r = tree->GetRotation();
    // m[8] is the cosine of the angle between the tree's own up axis and the vertical. Rounding
    // can lift it just above 1, where acos would give NaN, hence the min.
    const float tilt = std::acos(std::min(1.0f, r.m[8])) * 180.0f / kPi;
    // 1.75 / 3.5 is 0.5, its fourth power is 1/16, and 90 / 16 is 5.625.
    EXPECT_NEAR(tilt, 5.625f, 1e-3f);
    // the top goes along the fall heading
    const Vector up = r * Vector(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(std::atan2(up.y, up.x) * 180.0f / kPi, 30.0f, 1e-2f);
    EXPECT_FALSE(chop->IsFelled());
}

TEST_F(TreeChoppedTest, TheLandingTellsTheMissionOnceAndTheActionEndsAfterEightAndAHalfSeconds)
{
    EObject* tree = Tree(800.0f);
    // Taken before the fall, to show that the mission is told where the tree stood.
    const Vector at = tree->GetPosition();
    EActionTreeChopped* chop = Fell(*tree, 30.0f);
    ASSERT_NE(chop, nullptr);
    int32_t updates = 0;
    // The limit of 100 keeps the test from hanging if the action never lands.
    while (!chop->IsFelled() && updates < 100)
    {
        EXPECT_EQ(chop->Update(), kActionRunning);
        ++updates;
    }
    // 3.5 s: the 14th update lands
    EXPECT_EQ(updates, 14);
    EGenericObject* log = Log(*chop);
    ASSERT_NE(log, nullptr);
    // Tree and log swap visibility at the landing.
    EXPECT_TRUE(tree->IsHidden());
    EXPECT_FALSE(log->IsHidden());
    ASSERT_NE(chop->GetDustEffect(), nullptr);
    EXPECT_EQ(chop->GetDustEffect()->GetName(), "lumberdust01");
    ASSERT_EQ(mFelling->chopped.size(), 1u);
    // The record starts with the tree's id, followed by the position at 1 to 3 and the nine
    // rotation values at 5 to 13, floats as raw bits. The checks on 5, 6 and 13 pick two diagonal
    // values and one off the diagonal.
    const std::vector<int32_t>& values = mFelling->chopped[0];
    ASSERT_EQ(values.size(), 14u);
    EXPECT_EQ(values[0], tree->GetId());
    EXPECT_FLOAT_EQ(FloatOf(values[1]), at.x);
    EXPECT_FLOAT_EQ(FloatOf(values[2]), at.y);
    EXPECT_FLOAT_EQ(FloatOf(values[3]), at.z);
    // the rotation at Init: the identity
    EXPECT_FLOAT_EQ(FloatOf(values[5]), 1.0f);
    EXPECT_FLOAT_EQ(FloatOf(values[6]), 0.0f);
    EXPECT_FLOAT_EQ(FloatOf(values[13]), 1.0f);
    EXPECT_EQ(mFelling->replaced, (std::vector<int32_t>{log->GetId()}));

    // five seconds of dust: 8.5 s in all, the update after ends
    while (chop->GetElapsed() < 8.5f - 1e-4f)
        EXPECT_EQ(chop->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(chop->GetElapsed(), 8.5f);
    EXPECT_EQ(chop->Update(), kActionDoneRemoveOwner);
    EXPECT_EQ(mFelling->chopped.size(), 1u);
    EXPECT_EQ(mFelling->replaced.size(), 1u);
}

TEST_F(TreeChoppedTest, ALogWithoutAFreePlaceIsDeletedAndALogDeletedMeanwhileIsForgotten)
{
    // colliding where it lies after the fall, and no free place
    {
        EObject* tree = Tree(800.0f);
        EActionTreeChopped* chop = Fell(*tree, 0.0f);
        ASSERT_NE(chop, nullptr);
        EXPECT_EQ(chop->Update(), kActionRunning);
        const int32_t logId = chop->GetLogId();
        ASSERT_NE(Log(*chop), nullptr);
        // Set only after the first Update, so the log was created on a free heading and first
        // collides when it is tested again at the landing.
        mBlocked = [](float) { return true; };
        mFreePlace = [](EActor*, Vector&) { return false; };
        while (!chop->IsFelled())
            chop->Update();
        EXPECT_EQ(mScene->GetGenericObject(logId), nullptr);
        EXPECT_EQ(chop->GetLogId(), -1);
        // The felling is reported even though the log is gone; only the replacement hook stays
        // silent.
        EXPECT_EQ(mFelling->chopped.size(), 1u);
        EXPECT_TRUE(mFelling->replaced.empty());
        tree->ClearActions();
    }
    // colliding, and a free place found: the log moves there
    {
        // The blocks share one fixture, so the rule of the block before must be lifted, or the new
        // log would find no free heading at its creation.
        mBlocked = nullptr;
        EObject* tree = Tree(800.0f, Vector(-500.0f, 0.0f, 0.0f));
        EActionTreeChopped* chop = Fell(*tree, 0.0f);
        ASSERT_NE(chop, nullptr);
        EXPECT_EQ(chop->Update(), kActionRunning);
        mBlocked = [](float) { return true; };
        mFreePlace = [](EActor*, Vector& position)
        {
            position.y += 77.0f;
            return true;
        };
        while (!chop->IsFelled())
            chop->Update();
        ASSERT_NE(Log(*chop), nullptr);
        EXPECT_FLOAT_EQ(Log(*chop)->GetPosition().y, 77.0f);
        // The block before added nothing to this list, so the single entry belongs to this log.
        EXPECT_EQ(mFelling->replaced.size(), 1u);
        tree->ClearActions();
    }
    // another part of the game deletes the log during the fall
    {
        mBlocked = nullptr;
        // Both earlier blocks left records behind; without clearing them the counts below would be
        // wrong.
        mFelling->chopped.clear();
        mFelling->replaced.clear();
        EObject* tree = Tree(800.0f, Vector(0.0f, 900.0f, 0.0f));
        EActionTreeChopped* chop = Fell(*tree, 0.0f);
        ASSERT_NE(chop, nullptr);
        EXPECT_EQ(chop->Update(), kActionRunning);
        ASSERT_NE(Log(*chop), nullptr);
        mScene->DeleteActor(Log(*chop));
        while (!chop->IsFelled())
            EXPECT_EQ(chop->Update(), kActionRunning);
        // The action notices by itself that the log is gone, lands as usual and drops the id.
        EXPECT_EQ(chop->GetLogId(), -1);
        EXPECT_EQ(mFelling->chopped.size(), 1u);
        EXPECT_TRUE(mFelling->replaced.empty());
        tree->ClearActions();
    }
}

TEST_F(TreeChoppedTest, WithoutTheLogPrototypeTheTreeFallsAlongTheGivenHeading)
{
    EPrototypeManager::GetInstance()->GetDirectory(0, BLWString(u"known")).Find(BLWString(kLogPath))->mValue =
        nullptr;
    mKnown.erase(kLogPath);
    // Every heading would be refused if asked about, so the empty mTests below shows that no
    // collision test is made without a log.
    mBlocked = [](float) { return true; };
    EObject* tree = Tree(800.0f);
    EActionTreeChopped* chop = Fell(*tree, 45.0f);
    ASSERT_NE(chop, nullptr);
    const int32_t sounds = SoundCount();
    EXPECT_EQ(chop->Update(), kActionRunning);
    // The sound belongs to the felling and does not depend on a log.
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_EQ(chop->GetLogId(), -1);
    EXPECT_TRUE(mTests.empty());
    while (!chop->IsFelled())
        EXPECT_EQ(chop->Update(), kActionRunning);
    EXPECT_EQ(mFelling->chopped.size(), 1u);
    EXPECT_TRUE(mFelling->replaced.empty());
}

TEST_F(TreeChoppedTest, AGameSavedDuringTheFallTurnsOnAndOneSavedAfterTheLandingKeepsTheLog)
{
    EObject* tree = Tree(800.0f);
    EActionTreeChopped* chop = Fell(*tree, 30.0f);
    ASSERT_NE(chop, nullptr);
    for (int32_t n = 0; n < 7; ++n)
        EXPECT_EQ(chop->Update(), kActionRunning);
    // A copy, because the read action turns the same tree further below.
    const kit::Matrix3 halfWay = tree->GetRotation();
    std::unique_ptr<EActionTreeChopped> during = RoundTrip(*chop);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(during->GetOwner(), tree);
    EXPECT_FLOAT_EQ(during->GetElapsed(), 1.75f);
    EXPECT_FLOAT_EQ(during->GetFallTime(), 3.5f);
    EXPECT_FLOAT_EQ(during->GetHeading(), chop->GetHeading());
    EXPECT_FLOAT_EQ(during->GetFallAxis().x, chop->GetFallAxis().x);
    EXPECT_EQ(during->GetLogId(), chop->GetLogId());
    // The dust belongs to the landing, so an action read during the fall has none.
    EXPECT_EQ(during->GetDustEffect(), nullptr);
    // the read action goes on from the saved time, without a second log
    const int32_t logs = chop->GetLogId();
    EXPECT_EQ(during->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(during->GetElapsed(), 2.0f);
    EXPECT_EQ(during->GetLogId(), logs);
    const float tilt = std::acos(std::min(1.0f, tree->GetRotation().m[8])) * 180.0f / kPi;
    // 2.0 / 3.5 to the fourth power is about 0.1066, which makes roughly 9.6 degrees.
    EXPECT_NEAR(tilt, 90.0f * std::pow(2.0f / 3.5f, 4.0f), 1e-3f);
    EXPECT_NE(tree->GetRotation().m[8], halfWay.m[8]);

    // The first action carries on from its own 1.75 s. The read one is not updated again, so only
    // one of the two lands and the mission hears of it once.
    while (!chop->IsFelled())
        chop->Update();
    ASSERT_EQ(mFelling->chopped.size(), 1u);
    std::unique_ptr<EActionTreeChopped> after = RoundTrip(*chop);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->IsFelled());
    EXPECT_EQ(after->GetLogId(), chop->GetLogId());
    ASSERT_NE(after->GetDustEffect(), nullptr);
    // The effect is made anew on reading, so the two actions do not share one.
    EXPECT_NE(after->GetDustEffect(), chop->GetDustEffect());
    EXPECT_EQ(after->Update(), kActionRunning);
    // Updating an action read after the landing must not call the hooks a second time.
    EXPECT_EQ(mFelling->chopped.size(), 1u);
    EXPECT_EQ(mFelling->replaced.size(), 1u);

    // a log that went before the read is none
    mScene->DeleteActor(Log(*chop));
    // The action written here still carries the id of the log just deleted; reading turns an id
    // without an object into -1.
    std::unique_ptr<EActionTreeChopped> logless = RoundTrip(*after);
    ASSERT_NE(logless, nullptr);
    EXPECT_EQ(logless->GetLogId(), -1);

    // This action has landed, so its record is one whose reading makes a dust effect. The count
    // before and after shows that refused reads leave no effect behind.
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    ExpectCutsRefused(*chop);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
}

} // namespace
