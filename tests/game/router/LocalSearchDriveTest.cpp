// The local search's manoeuvres driven through the environment: free and
// blocked straight runs, fallback items, the ignored start volume, curves
// that keep the realised end height, two-curve moves, the volume classes
// and the move records with their chain.

#include "../world/WorldTestGround.h"
#include "LocalSearchTestFixture.h"
#include "game/persons/EPerson.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EPersonPrototype.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <cmath>
#include <gtest/gtest.h>

namespace localsearchtest
{
namespace
{

using envtest::Matrix3;

class LocalSearchDriveTest : public LocalSearchTest
{
protected:
    void SetUp() override
    {
        LocalSearchTest::SetUp();
        mTargetPoint = std::make_unique<EPositionTarget>(Vector(400, 0, 0));
    }

    // A person-sized search (no object) whose volume is a 10 x 10 x 20 box.
    Search& Prepare()
    {
        Search& search = MakeSearch(*mTargetPoint);
        search.SetRadius2D(7.0f);
        search.SetCollisionBox(ECollisionBox(Vector(5, 5, 10), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0),
                                             Matrix3(), nullptr, false));
        search.SetCheckLength(100.0f);
        search.SetStepLength(5.0f);
        mFrom = search.CreateNode(Vector(0, 0, 0));
        mTo = search.CreateNode(Vector(400, 0, 0));
        mFrom->mNeighbours.insert(mTo->mId);
        return search;
    }
    Item Straight(uint8_t direction = 1, int32_t parent = 0) const
    {
        return Item(At(Vector(0, 0, 0), 0.0f, 1), parent, *mFrom, *mTo, 2, 0.0f, direction, *mTargetPoint);
    }
    EObject* Wall(const Vector& centre, const Vector& size)
    {
        EObject* box = PlaceBox(centre, size);
        mEnv->AddObject(box);
        return box;
    }

    EPersonPrototype mPersonPrototype{BLWString(), BLWString(u"man"), BLWString(u"man.k7p")};
    std::unique_ptr<EPositionTarget> mTargetPoint;
    Node* mFrom = nullptr;
    Node* mTo = nullptr;
};

TEST_F(LocalSearchDriveTest, AFreeStraightRunBecomesMoveOneWithoutAnySample)
{
    Search& search = Prepare();
    // a box far off the line: the stretch queries find nothing near
    Wall(Vector(200, 400, 0), Vector(40, 40, 40));
    Search::Placement end;
    const int32_t id = search.DriveItem(Straight(), end);

    ASSERT_EQ(id, 1);
    ExpectNear(end.mPosition, Vector(400, 0, 0), "end at the target node");
    EXPECT_EQ(end.mDirection, 1);
    const Search::SearchMove& move = search.GetMoves().at(1);
    EXPECT_EQ(move.mCurve.GetDegree(), 2);
    ExpectNear(move.mCurve.GetControlPoint(0), Vector(0, 0, 0), "curve start");
    ExpectNear(move.mCurve.GetControlPoint(1), Vector(200, 0, 0), "curve midpoint");
    ExpectNear(move.mCurve.GetControlPoint(2), Vector(400, 0, 0), "curve end");
    EXPECT_EQ(search.GetParents().at(1), 0);
    // the volume was never placed along the way
    ExpectNear(search.GetCollisionBox().GetBox().GetCenter(), Vector(0, 0, 0), "volume untouched");
}

TEST_F(LocalSearchDriveTest, BlockedRunsAddCornersUnlessTheyAreFallbacks)
{
    struct Case
    {
        const char* what;
        uint8_t direction;
        bool cornersAdded;
    };
    const Case cases[] = {
        {"ordinary straight item", 1, true},
        {"fallback item", 1 + Search::kFallbackMark, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Search& search = Prepare();
        Wall(Vector(200, 0, 0), Vector(40, 40, 40));
        const size_t nodesBefore = search.GetNodes().size();
        Search::Placement end;
        EXPECT_EQ(search.DriveItem(Straight(c.direction), end), 0);
        EXPECT_TRUE(search.GetMoves().empty());
        EXPECT_EQ(search.GetNodes().size() > nodesBefore, c.cornersAdded);
        // the direct edge is given up only by an ordinary item
        EXPECT_EQ(mFrom->mNeighbours.count(mTo->mId) == 0, c.cornersAdded);
    }
}

TEST_F(LocalSearchDriveTest, TheIgnoredStartVolumeDoesNotBlock)
{
    EObject* around = Wall(Vector(0, 0, 0), Vector(60, 60, 40));
    ECollisionObject* volume = mEnv->GetCollisionObject(around);
    ASSERT_NE(volume, nullptr);
    Search::Placement end;
    EXPECT_EQ(Prepare().DriveItem(Straight(), end), 0) << "the box around the start blocks";

    Search& again = Prepare();
    again.SetIgnoredVolumeId(volume->GetId());
    EXPECT_EQ(again.Classify(*volume), Search::kVolumeIgnored);
    EXPECT_EQ(again.DriveItem(Straight(), end), 1);
}

TEST_F(LocalSearchDriveTest, VolumeClassesFollowOwnerPassabilityAndKind)
{
    Search& search = Prepare();
    search.SetMovementClass(kCar);
    EObject* stone = Wall(Vector(0, 300, 0), Vector(20, 20, 20));
    EObject* grass = PlaceBox(Vector(0, 500, 0), Vector(20, 20, 20), "Grass");
    mEnv->AddObject(grass);
    EPerson* person = Place(new EPerson(&mPersonPrototype), Vector(0, 700, 0));
    mEnv->AddObject(person);
    ECollisionObject* personVolume = mEnv->GetCollisionObject(person);
    ASSERT_NE(personVolume, nullptr);
    TestPrism wall({Vector(0, 0, 0), Vector(10, 0, 0), Vector(10, 10, 0)}, {});
    TestPrism water({Vector(0, 0, 0), Vector(10, 0, 0), Vector(10, 10, 0)}, {{kCar, 0.0f}, {kBoat, 1.0f}});

    EXPECT_EQ(search.Classify(*mEnv->GetCollisionObject(stone)), Search::kVolumeTestedWhenNear);
    EXPECT_EQ(search.Classify(*mEnv->GetCollisionObject(grass)), Search::kVolumeIgnored) << "passable";
    EXPECT_EQ(search.Classify(*personVolume), Search::kVolumeTestedWhenNear);
    person->mNoRouteCollision = 1;
    EXPECT_EQ(search.Classify(*personVolume), Search::kVolumeIgnored) << "left out of route collisions";
    EXPECT_EQ(search.Classify(wall), Search::kVolumeAlwaysTested) << "impassable prism";

    // a water prism passable for boats counts only for a search on water
    search.SetMovementClass(kBoat);
    EXPECT_EQ(search.Classify(water), Search::kVolumeIgnored);
    search.SetWaterVolumeId(water.GetId());
    EXPECT_EQ(search.Classify(water), Search::kVolumeAlwaysTested);
}

TEST_F(LocalSearchDriveTest, MoveIdentifiersCountUpAndKeepTheFirstParent)
{
    Search& search = Prepare();
    Search::SearchMove move;
    EXPECT_EQ(search.RegisterMove(0, move), 1);
    EXPECT_EQ(search.RegisterMove(1, move), 2);
    EXPECT_EQ(search.RegisterMove(1, move), 3);
    EXPECT_EQ(search.GetParents().at(3), 1);
    EXPECT_EQ(search.GetMoves().size(), 3u);
}

TEST_F(LocalSearchDriveTest, TwoCurvesRecordTwoMovesChainedToTheItemsParent)
{
    Search& search = Prepare();
    // a box near the first curve, so that both curves are sampled
    Wall(Vector(150, 150, 0), Vector(20, 20, 20));
    ERouterCurve first;
    first.SetCubic(Vector(0, 0, 0), Vector(100, 0, 0), Vector(400, 0, 0), Vector(500, 0, 0));
    ERouterCurve second;
    second.SetLine(Vector(500, 0, 0), Vector(450, 0, 0), Vector(400, 0, 0));
    const Item item(At(Vector(0, 0, 0), 0.0f, 1), 7, *mFrom, *mTo, 2, 0.0f, 1, *mTargetPoint, first, second);
    Search::Placement end;
    const int32_t id = search.DriveItem(item, end);

    ASSERT_EQ(id, 2);
    EXPECT_EQ(search.GetParents().at(1), 7);
    EXPECT_EQ(search.GetParents().at(2), 1);
    EXPECT_EQ(search.GetMoves().at(1).mDirection, 1);
    EXPECT_EQ(search.GetMoves().at(2).mDirection, 2) << "the second curve runs the other way";
    ExpectNear(search.GetMoves().at(1).mEnd.mPosition, Vector(500, 0, 0), "first curve's end", 0.5f);
    ExpectNear(end.mPosition, Vector(400, 0, 0), "second curve's end", 0.5f);
    EXPECT_NEAR(std::cos(end.mHeading), 1.0f, 1e-4f) << "backing up, the nose stays towards +x";
    EXPECT_EQ(end.mDirection, 2);
}

TEST_F(LocalSearchDriveTest, ABlockOnTheSecondCurveRegistersNoMove)
{
    Search& search = Prepare();
    Wall(Vector(450, 50, 0), Vector(20, 20, 20));
    ERouterCurve first;
    first.SetLine(Vector(0, 0, 0), Vector(150, 100, 0), Vector(300, 200, 0));
    ERouterCurve second;
    second.SetLine(Vector(300, 200, 0), Vector(400, 100, 0), Vector(500, 0, 0));
    const Item item(At(Vector(0, 0, 0), 0.0f, 1), 0, *mFrom, *mTo, 2, 0.0f, 1, *mTargetPoint, first, second);
    Search::Placement end;
    EXPECT_EQ(search.DriveItem(item, end), 0);
    EXPECT_TRUE(search.GetMoves().empty());
}

TEST_F(LocalSearchDriveTest, ACurveMoveSamplesCloselyAndEndsAtTheCurvesEnd)
{
    Search& search = Prepare();
    // beside the curve, near enough to be sampled against
    Wall(Vector(200, 22, 0), Vector(20, 20, 20));
    ERouterCurve curve;
    curve.SetCubic(Vector(0, 0, 0), Vector(100, 0, 0), Vector(300, 0, 30), Vector(400, 0, 30));
    const Item item(At(Vector(0, 0, 0), 0.0f, 1), 0, *mFrom, *mTo, 2, 0.0f, 1, *mTargetPoint, curve);
    Search::Placement end;
    ASSERT_EQ(search.DriveItem(item, end), 1);
    ExpectNear(end.mPosition, Vector(400, 0, 30), "the curve's end");
    const ERouterCurve& recorded = search.GetMoves().at(1).mCurve;
    EXPECT_EQ(recorded.GetDegree(), 3);
    EXPECT_FLOAT_EQ(recorded.GetControlPoint(3).z, 30.0f);

    // a curve through the box is blocked
    ERouterCurve through;
    through.SetLine(Vector(0, 0, 0), Vector(200, 44, 0), Vector(400, 0, 0));
    const Item blocked(At(Vector(0, 0, 0), 0.0f, 1), 0, *mFrom, *mTo, 2, 0.0f, 1, *mTargetPoint, through);
    EXPECT_EQ(search.DriveItem(blocked, end), 0);
}

TEST_F(LocalSearchDriveTest, AfterAFreeRunTheVolumeStandsAtTheLastSampleEvenWhenNoVolumeWasNearIt)
{
    // The wall beside the line is sampled against on the stretch that
    // passes it; the samples after it reach no volume. The box still ends
    // where the last sample puts it: the corners and the saved search read
    // it there.
    Search& search = Prepare();
    // near enough to the line to stay in the stretch's list
    search.SetRadius2D(20.0f);
    Wall(Vector(200, 22, 0), Vector(20, 20, 20));
    Search::Placement end;
    ASSERT_EQ(search.DriveItem(Straight(), end), 1);
    ExpectNear(end.mPosition, Vector(400, 0, 0), "end at the target node");
    ExpectNear(search.GetCollisionBox().GetBox().GetCenter(), Vector(400, 0, 0), "the volume at the end");
}

TEST_F(LocalSearchDriveTest, AVolumeOffsetFromTheMoverStillMeetsWhatOnlyTheOffsetReaches)
{
    // The mover's box sits 100 units to the left of the sampled points: a
    // small block beside the box's track is passed, one on it blocks,
    // though the samples themselves pass 100 units from either.
    const auto prepare = [this]() -> Search&
    {
        Search& search = Prepare();
        search.SetRadius2D(140.0f);
        search.SetCollisionBox(ECollisionBox(Vector(5, 5, 10), Vector(0, 100, 0), Matrix3(),
                                             Vector(0, 100, 0), Matrix3(), nullptr, false));
        return search;
    };
    Wall(Vector(200, 130, 0), Vector(10, 10, 10));
    Search::Placement end;
    EXPECT_EQ(prepare().DriveItem(Straight(), end), 1);
    Wall(Vector(200, 100, 0), Vector(10, 10, 10));
    EXPECT_EQ(prepare().DriveItem(Straight(), end), 0);
}

TEST_F(LocalSearchDriveTest, APersonsBoxKeepsItsOwnRotationAndItsOffsetAtEverySample)
{
    // Turned a quarter, the person's box offset 100 along its x lies 100
    // units to the left of the samples at every one of them.
    EPerson* person = Place(new EPerson(&mPersonPrototype), Vector(0, -900, 0));
    const Matrix3 turned = envtest::TurnZ(kit::kPi * 0.5f);
    const auto prepare = [&]() -> Search&
    {
        Search& search = Prepare();
        search.SetRadius2D(140.0f);
        const ECollisionBox box(Vector(5, 5, 10), turned * Vector(100, 0, 0), turned, Vector(100, 0, 0),
                                Matrix3(), person, false);
        EXPECT_TRUE(box.HasFixedRotation());
        search.SetCollisionBox(box);
        return search;
    };
    Wall(Vector(200, 130, 0), Vector(10, 10, 10));
    Search::Placement end;
    EXPECT_EQ(prepare().DriveItem(Straight(), end), 1);
    Wall(Vector(200, 100, 0), Vector(10, 10, 10));
    EXPECT_EQ(prepare().DriveItem(Straight(), end), 0);
}

TEST_F(LocalSearchDriveTest, ALongBoxMeetsWhatItsSidesTouchAtItsHeadingAndPassesWhatTheyMiss)
{
    // A box 80 long and 6 wide drives along x, past a small block beside
    // the line: its sides (lengthwise, crosswise, or shifted by an offset)
    // decide, half a unit either way, whether a sample meets the block;
    // its bounding circle reaches the block in every case.
    struct Case
    {
        const char* what;
        float heading;
        Vector offset;
        // the block's centre beside the line, from the near edge the box's
        // side reaches: + half the block's width + gap
        float edge;
        float gap;
        bool blocked;
    };
    const float half = kit::kPi * 0.5f;
    const Case cases[] = {
        {"lengthwise, half a unit clear", 0.0f, Vector(0, 0, 0), 3.0f, 0.5f, false},
        {"lengthwise, half a unit in", 0.0f, Vector(0, 0, 0), 3.0f, -0.5f, true},
        {"lengthwise, ten units clear", 0.0f, Vector(0, 0, 0), 3.0f, 10.0f, false},
        {"crosswise, half a unit clear", half, Vector(0, 0, 0), 40.0f, 0.5f, false},
        {"crosswise, half a unit in", half, Vector(0, 0, 0), 40.0f, -0.5f, true},
        {"crosswise, where the lengthwise box misses it", half, Vector(0, 0, 0), 40.0f, -30.0f, true},
        {"shifted 20 to the left, half a unit in", 0.0f, Vector(0, 20, 0), 23.0f, -0.5f, true},
        {"shifted 20 to the left, half a unit clear", 0.0f, Vector(0, 20, 0), 23.0f, 0.5f, false},
        {"shifted 20 to the left, a block on the right it left behind", 0.0f, Vector(0, 20, 0), -3.0f, 0.5f,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Search& search = Prepare();
        search.SetRadius2D(90.0f);
        search.SetCollisionBox(
            ECollisionBox(Vector(40, 3, 10), c.offset, Matrix3(), c.offset, Matrix3(), nullptr, false));
        // the block's own half width, as the environment holds it
        EObject* probe = Wall(Vector(0, 5000, 0), Vector(4, 4, 20));
        const ECollisionObject* probeVolume = mEnv->GetCollisionObject(probe);
        ASSERT_NE(probeVolume, nullptr);
        const float blockHalf = BoxOf(probeVolume).GetBox().GetExtents().y;
        mEnv->RemoveObject(probe);
        const float side = c.edge < 0.0f ? -1.0f : 1.0f;
        EObject* block = Wall(Vector(202, c.edge + side * (blockHalf + c.gap), 0), Vector(4, 4, 20));
        const Item item(At(Vector(0, 0, 0), c.heading, 1), 0, *mFrom, *mTo, 2, 0.0f, 1, *mTargetPoint);
        Search::Placement end;
        EXPECT_EQ(search.DriveItem(item, end) == 0, c.blocked);
        mEnv->RemoveObject(block);
    }
}

TEST_F(LocalSearchDriveTest, OnSlopesASampleIsPassedOverOnlyWhenItsPlacedBoxMeetsNothing)
{
    // A mover 80 long, 6 wide and 20 high rests on its face on ground that
    // slopes across its track, along it or both, tilting it, and drives
    // 400 units along x past a tall thin block beside the line, half a unit
    // further out each time: the drive is blocked exactly when the box
    // placed at one of its samples meets the block. Near the edge the
    // block lies inside the allowance for the steepest tilt but outside
    // what the slope allows.
    ASSERT_TRUE(GameEntityClassesRegistered());
    struct Ground
    {
        const char* name;
        float alongX;
        float alongY;
    };
    const Ground grounds[] = {
        {"flat", 0.0f, 0.0f},  {"gentle across", 0.0f, 0.05f}, {"across", 0.0f, 0.3f},
        {"along", 0.3f, 0.0f}, {"both", 0.4f, -0.45f},
    };
    EObject* probe = Wall(Vector(0, 5000, 0), Vector(4, 4, 400));
    ASSERT_NE(mEnv->GetCollisionObject(probe), nullptr);
    const float blockHalf = BoxOf(mEnv->GetCollisionObject(probe)).GetBox().GetExtents().y;
    mEnv->RemoveObject(probe);
    for (const Ground& ground : grounds)
    {
        SCOPED_TRACE(ground.name);
        const auto height = [&ground](float x, float y) { return ground.alongX * x + ground.alongY * y; };
        InstallGround(2, 2, 4096.0f, -2048.0f, -2048.0f,
                      {height(-2048, -2048), height(2048, -2048), height(-2048, 2048), height(2048, 2048)});
        mScene->GetGrid().MarkStale(0.0f, 0.0f, 0.0f, 3000.0f);
        mScene->GetGrid().RetraceSquare(0.0f, 0.0f, 0.0f, 1500.0f);

        auto* mover = new EObject();
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(kit::BoundingBox(Vector(-40, -3, 0), Vector(40, 3, 20)));
        kit::Entity* entity = kit::GetGame().CreateEntity("VxPhysXEntity", Vector(0, 0, 0), nullptr, "");
        ASSERT_NE(entity, nullptr);
        entity->SetModel(model);
        mover->SetEntity(entity);
        mover->mPlacement = EGenericObject::kPlacementFaceOnTerrain;
        Place(mover, Vector(0, 0, 0));
        const ECollisionBox moverBox(Vector(40, 3, 10), Vector(0, 0, 10), Matrix3(), Vector(0, 0, 10),
                                     Matrix3(), mover, false);

        int32_t blocked = 0;
        int32_t clear = 0;
        for (float side : {-1.0f, 1.0f})
        {
            for (float gap = 2.0f; gap <= 14.0f; gap += 0.5f)
            {
                SCOPED_TRACE(testing::Message() << "block at " << side * gap << " from the line");
                const float y = side * (gap + blockHalf);
                EObject* block = Wall(Vector(200, y, height(200, y)), Vector(4, 4, 400));
                const ECollisionObject* volume = mEnv->GetCollisionObject(block);
                ASSERT_NE(volume, nullptr);
                // the box placed at every sample the drive takes
                bool meets = false;
                ECollisionBox placedBox = moverBox;
                for (float driven = 5.0f; driven <= 400.0f && !meets; driven += 5.0f)
                {
                    Vector placed;
                    Matrix3 rotation;
                    PoseAtHeading(mover, Vector(driven, 0, 0), 0.0f, placed, rotation);
                    placedBox.PlaceFast(placed, rotation);
                    meets = placedBox.Intersects(*volume);
                }

                mSearch = std::make_unique<Search>(mover, Vector(0, 0, 0), Matrix3(), mTargetPoint.get(), 0);
                Search& search = *mSearch;
                search.SetEnvironment(mEnv.get());
                search.SetManoeuvreLength(250.0f);
                search.SetRadius2D(90.0f);
                search.SetCollisionBox(moverBox);
                search.SetCheckLength(100.0f);
                search.SetStepLength(5.0f);
                mFrom = search.CreateNode(Vector(0, 0, 0));
                mTo = search.CreateNode(Vector(400, 0, 0));
                mFrom->mNeighbours.insert(mTo->mId);
                Search::Placement end;
                EXPECT_EQ(search.DriveItem(Straight(), end) == 0, meets);
                (meets ? blocked : clear) += 1;
                mEnv->RemoveObject(block);
            }
        }
        // the blocks span the edge of the tilted box on either side
        EXPECT_GE(blocked, 2);
        EXPECT_GE(clear, 2);
        mSearch.reset();
        mScene->RemoveActor(mover);
    }
}

} // namespace
} // namespace localsearchtest
