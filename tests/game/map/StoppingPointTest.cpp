// Stopping points: the trigger rectangle, its height-free inside test, the
// waiting points that bus stops and taxi stands make in a game (none for a
// car halt or in the editor), old map records with narrow path names, a
// missing path, refused versions and the save record.

#include "../SceneTestFixture.h"
#include "game/map/EPath.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EWaitingPoint.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Stopping points are tested mostly through records. Since the writer produces just the current
// version, older ones are made by writing a current record and replacing its version and its end.
class StoppingPointTest : public SceneTest
{
protected:
    EStoppingPoint* MakePoint(int32_t kind)
    {
        auto* point = new EStoppingPoint();
        EXPECT_EQ(mScene->AddActor(point, false), point);
        point->mKind = kind;
        return point;
    }

    // A map record as the writers of version 256 (narrow name, no
    // random-halt byte) or later wrote it.
    std::string Record(int32_t version, const std::string& pathName, int32_t kind)
    {
        EStoppingPoint source;
        // A quarter turn about z, so that mixed-up axes or a lost rotation show in the results.
        source.mRotation = kit::Matrix3::FromAxisAngle(kit::Vector(0, 0, 1), kit::kPi * 0.5f);
        source.mPosition = kit::Vector(100.0f, 200.0f, 0.0f, 1.0f);
        // The corners are worked out from the position and rotation, so both must be set first.
        source.BuildTriggerArea();
        source.mKind = kind;
        source.mRandomHalt = false;
        std::string bytes = MapRecordOf(source);
        // the actor's part and the fields up to the polygon stay; the name
        // and what follows are rewritten for the version
        const std::string name16 = "none";
        // A point without a path is written with the name "none". The end to remove is 4 bytes of
        // length, 5 wide characters with the terminator, 4 bytes of kind and 1 for the random
        // halt: 4 + 10 + 4 + 1 = 19.
        const size_t tail = 4 + (name16.size() + 1) * 2 + 4 + 1;
        bytes.resize(bytes.size() - tail);
        // Counted back from the polygon's end, which is now the end of the record: the polygon,
        // fifteen floats (60 bytes) and the version itself. This holds only after the end has been
        // cut off.
        const size_t versionAt = bytes.size() - Polygon(source).size() - 4 * (3 + 3 + 9) - 4;
        std::memcpy(&bytes[versionAt], &version, 4);
        const int32_t n = static_cast<int32_t>(pathName.size());
        // The length leaves out the terminator, which is still written, as one byte in a narrow
        // name and two in a wide one.
        bytes.append(reinterpret_cast<const char*>(&n), 4);
        if (version >= 257)
        {
            // Widening character by character is enough for the plain ASCII names used here.
            for (char c : pathName)
            {
                const char16_t unit = static_cast<char16_t>(c);
                bytes.append(reinterpret_cast<const char*>(&unit), 2);
            }
            bytes.append(2, '\0');
        }
        else
        {
            bytes += pathName;
            bytes.push_back('\0');
        }
        bytes.append(reinterpret_cast<const char*>(&kind), 4);
        // The random-halt byte exists from version 258 on and is written as 0, meaning off.
        if (version >= 258)
            bytes.push_back('\0');
        return bytes;
    }
    // The area's own record, needed for its length inside the point's record.
    std::string Polygon(EStoppingPoint& point) { return MapRecordOf(point.mTriggerArea); }
};

TEST_F(StoppingPointTest, TriggerAreaLiesAgainstLocalY)
{
    EStoppingPoint* point = MakePoint(EStoppingPoint::kBusStop);
    point->SetPosition(kit::Vector(0, 0, 0));
    EXPECT_FLOAT_EQ(point->GetTriggerCentre().x, 0.0f);
    EXPECT_FLOAT_EQ(point->GetTriggerCentre().y, -250.0f);
    // The centre is at (0, -250) and the rectangle reaches 500 to each side in x and 125 in y, so
    // y runs from -375 to -125. The order of the corners is checked too.
    const float expected[4][2] = {{-500, -375}, {-500, -125}, {500, -125}, {500, -375}};
    ASSERT_EQ(point->GetTriggerArea().GetPointCount(), 4);
    for (int32_t k = 0; k < 4; ++k)
    {
        const kit::Vector corner = point->GetTriggerArea().GetPoint(k)->GetPosition();
        EXPECT_FLOAT_EQ(corner.x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(corner.y, expected[k][1]) << k;
        EXPECT_FLOAT_EQ(corner.z, point->GetTriggerCentre().z) << k;
    }
    // height does not count; the halt area is not the trigger area
    EXPECT_TRUE(point->IsInTriggerArea(0.0f, -250.0f));
    // The point's own position lies 125 outside the nearest edge, at y = -125.
    EXPECT_FALSE(point->IsInTriggerArea(0.0f, 0.0f));
}

TEST_F(StoppingPointTest, StopsMakeTheirWaitingPointOnlyInAGame)
{
    const std::string noneName = "none";
    struct Case
    {
        bool game;
        int32_t kind;
        // -1 means that no waiting point is expected.
        int32_t waitingKind;
    };
    for (const Case& c :
         {Case{true, EStoppingPoint::kBusStop, EWaitingPoint::kBusStop},
          Case{true, EStoppingPoint::kTaxiStand, EWaitingPoint::kTaxiStation},
          Case{true, EStoppingPoint::kCarHalt, -1}, Case{false, EStoppingPoint::kBusStop, -1}})
    {
        SCOPED_TRACE(c.kind);
        if (c.game)
            StartGame(0);
        // read as the map loader reads it: into a point not yet registered
        EStoppingPoint point;
        // The waiting point is made while the record is read, so the game has to be running before
        // this.
        ASSERT_TRUE(ReadMapRecord(point, Record(258, noneName, c.kind)));
        EWaitingPoint* waiting = point.GetWaitingPoint();
        if (c.waitingKind < 0)
        {
            EXPECT_EQ(waiting, nullptr);
        }
        else
        {
            ASSERT_NE(waiting, nullptr);
            EXPECT_EQ(waiting->mKind, c.waitingKind);
            EXPECT_FLOAT_EQ(waiting->GetRadius(), 125.0f);
            // the wait area's centre, facing the road: the rotation turns
            // local y to -x
            EXPECT_NEAR(waiting->GetPosition().x, 100.0f - 250.0f, 1e-3f);
            // The wait area lies opposite the trigger area, at local (0, 250). The quarter turn
            // makes that (-250, 0), and with the position (100, 200) it gives (-150, 200). The
            // direction (1, 0) looks back towards the stopping point.
            EXPECT_NEAR(waiting->GetPosition().y, 200.0f, 1e-3f);
            EXPECT_NEAR(waiting->GetDirection().x, 1.0f, 1e-5f);
        }
        // Each case must end without a game and with an empty scene; otherwise the last case,
        // which tests reading without a game, would still find the one before.
        QOR::Game::Destroy();
        mScene->Clear();
    }
}

TEST_F(StoppingPointTest, PathNamesByVersionAndMissingPaths)
{
    auto* path = static_cast<EPath*>(mScene->CreatePath());
    path->SetName(BLWString(u"route7"));

    struct Case
    {
        int32_t version;
        std::string name;
        bool found;
        // Versions 256 and 257 have no byte for this and read as true; version 258 takes the
        // stored 0.
        bool randomHalt;
    };
    for (const Case& c :
         {Case{256, "route7", true, true}, Case{257, "route7", true, true}, Case{258, "route7", true, false},
          Case{258, "nowhere", false, false}, Case{258, "none", false, false}})
    {
        SCOPED_TRACE(c.version);
        EStoppingPoint point;
        mConsole->Forget();
        // Starts at -1 so that the 0 expected below can only come from the reader having used up
        // the record.
        int64_t left = -1;
        ASSERT_TRUE(ReadMapRecord(point, Record(c.version, c.name, EStoppingPoint::kCarHalt), &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(point.GetPath(), c.found ? path : nullptr);
        EXPECT_EQ(point.mRandomHalt, c.randomHalt);
        EXPECT_EQ(point.GetTriggerArea().GetPointCount(), 4);
        EXPECT_FLOAT_EQ(point.GetPosition().y, 200.0f);
        // A path that can't be found leaves the pointer null; the read still succeeds and prints
        // nothing.
        EXPECT_TRUE(mConsole->Lines().empty());
    }

    // the writer names the path, or "none"
    EStoppingPoint written;
    ASSERT_TRUE(ReadMapRecord(written, Record(258, "route7", EStoppingPoint::kCarHalt)));
    // The name in the new bytes comes from the path that was found, so this checks the lookup and
    // the writer together.
    EXPECT_EQ(MapRecordOf(written), Record(258, "route7", EStoppingPoint::kCarHalt));
}

TEST_F(StoppingPointTest, DamagedRecordsAreRefused)
{
    const std::string good = Record(258, "none", EStoppingPoint::kBusStop);
    EStoppingPoint point;
    EXPECT_FALSE(ReadMapRecord(point, Record(259, "none", EStoppingPoint::kBusStop)));
    EXPECT_TRUE(mConsole->Has("?Invalid stopping point version"));
    // Of the 19 bytes behind the polygon, cutting 1 takes the random-halt byte, 6 reaches the
    // name's terminator and 40 reaches into the polygon.
    for (size_t cut : {size_t{1}, size_t{6}, size_t{40}})
        EXPECT_FALSE(ReadMapRecord(point, good.substr(0, good.size() - cut))) << cut;
    // The same point went through all the refused reads. Even the cut of one byte, where the whole
    // polygon could be read, must leave no corners behind.
    EXPECT_EQ(point.GetTriggerArea().GetPointCount(), 0);
}

TEST_F(StoppingPointTest, SaveRecordRoundTrips)
{
    StartGame(0);
    auto* path = static_cast<EPath*>(mScene->CreatePath());
    EStoppingPoint point;
    ASSERT_TRUE(ReadMapRecord(point, Record(258, "none", EStoppingPoint::kTaxiStand)));
    ASSERT_NE(point.GetWaitingPoint(), nullptr);
    // The map record named no path, so the identifier set here is the only way the copy can come
    // to one.
    point.mPathId = path->GetId();
    point.mFree = false;
    const std::string bytes = SaveRecordOf(point);

    EStoppingPoint back;
    ASSERT_TRUE(ReadSaveRecord(back, bytes));
    // The very same waiting point must be found again, not a second one made for the copy.
    EXPECT_EQ(back.GetWaitingPoint(), point.GetWaitingPoint());
    EXPECT_EQ(back.GetPath(), path);
    EXPECT_FALSE(back.mFree);
    EXPECT_EQ(back.mKind, EStoppingPoint::kTaxiStand);
    EXPECT_FALSE(back.mRandomHalt);
    EXPECT_EQ(back.GetTriggerArea().GetPointCount(), 4);
    // This element is off the diagonal: 0 without rotation and 1 in size after the quarter turn,
    // so a lost rotation would show.
    EXPECT_NEAR(back.mRotation.m[1], point.mRotation.m[1], 1e-6f);

    EStoppingPoint truncated;
    EXPECT_FALSE(ReadSaveRecord(truncated, bytes.substr(0, bytes.size() - 3)));
}

} // namespace
