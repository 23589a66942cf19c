// Route curve and route path records: the packed format, network games
// without distances, deltas in ranges, damaged records and debug drawing.

#include "game/router/ERouterCurve.h"
#include "game/router/ERouterPath.h"
#include "game/router/RouterDebugDraw.h"

#include "../SceneTestFixture.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitRenderer.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The fixture adds nothing of its own; the tests use what it inherits: mDir and PathOf for files,
// mScene for the ground heights, mConsole for logged messages and StartGame to switch to a network
// game. A test that never calls StartGame works with records that include the distances.
class ERouterPathRecordTest : public SceneTest
{
};

// A type-4 path: start point, a quarter bend and a reversing straight.
ERouterPath SamplePath()
{
    // Several tests count on this exact shape: three nodes, whole-number coordinates that the
    // integer packing leaves unchanged, and a last segment of 90 units (y from 120 to 210) that is
    // the only one reversing. Changing it also changes the bytes compared with the committed
    // sample.
    ERouterPath path(ERouterPath::kTypeCurve);
    path.AppendPoint(kit::Vector(10, 20, 3), 0.0f, 0);
    ERouterCurve bend;
    bend.SetCubic(kit::Vector(10, 20, 3), kit::Vector(60, 20, 3), kit::Vector(110, 70, 3),
                  kit::Vector(110, 120, 3));
    path.AppendCurve(kit::Vector(110, 120, 3), bend, 1);
    ERouterCurve back;
    back.SetLine(kit::Vector(110, 120, 3), kit::Vector(110, 165, 3), kit::Vector(110, 210, 3));
    path.AppendCurve(kit::Vector(110, 210, 3), back, 2);
    return path;
}

TEST_F(ERouterPathRecordTest, CurveRecordRoundTripsWithIntegerPoints)
{
    ERouterCurve curve;
    // Fractions on both sides of zero tell truncation from rounding down: -2.9 has to come back as
    // -2 and -5.5 as -5, where rounding down would give -3 and -6.
    curve.SetCubic(kit::Vector(1.7f, -2.9f, 3.2f), kit::Vector(40.5f, 0, 0), kit::Vector(80, 40.9f, 0),
                   kit::Vector(80, 80, -5.5f));
    EMemoryArchive out;
    ASSERT_TRUE(curve.SerializeTo(&out));
    EMemoryArchive in(*out.GetStream());
    ERouterCurve back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetDegree(), 3);
    // truncated toward zero
    EXPECT_EQ(back.GetControlPoint(0).x, 1.0f);
    EXPECT_EQ(back.GetControlPoint(0).y, -2.0f);
    EXPECT_EQ(back.GetControlPoint(3).z, -5.0f);
    // Curve equality ignores w, so the comparison at the end of this test would not notice a wrong
    // one; it needs its own check.
    EXPECT_EQ(back.GetControlPoint(3).w, 1.0f);
    // the length follows the integer points
    ERouterCurve integer;
    // Built directly from the truncated points, this curve gives the length a reader has to arrive
    // at. The lengths are compared exactly, so a length carried over from the fractional curve
    // would fail.
    integer.SetCubic(kit::Vector(1, -2, 3), kit::Vector(40, 0, 0), kit::Vector(80, 40, 0),
                     kit::Vector(80, 80, -5));
    EXPECT_EQ(back.GetLength(), integer.GetLength());
    EXPECT_TRUE(back == integer);
}

TEST_F(ERouterPathRecordTest, DamagedCurveRecordsLeaveTheCurve)
{
    ERouterCurve kept;
    kept.SetLine(kit::Vector(1, 1, 1), kit::Vector(2, 2, 2), kit::Vector(3, 3, 3));
    // No control point of the kept curve equals this one, so a read that stored even one point
    // before failing would show in the comparison.
    const float point[3] = {5, 5, 5};
    const std::vector<std::pair<const char*, std::function<void(EMemoryArchive&)>>> cases = {
        // degree 5 fails before any point is read
        {"degree 5", [&](EMemoryArchive& a) { a.WriteChar(5); }},
        {"degree 100 with points",
         [&](EMemoryArchive& a)
         {
             // A curve has one point more than its degree, so 101 points make this record
             // complete. It has to be refused for its degree, not because the data runs out.
             a.WriteChar(100);
             for (int i = 0; i < 101; ++i)
                 a.WritePosition(point);
         }},
        {"points cut short",
         [&](EMemoryArchive& a)
         {
             // Degree 2 needs three points and only two follow. The failure comes after good
             // points have been read, which catches a reader that writes straight into the curve.
             a.WriteChar(2);
             a.WritePosition(point);
             a.WritePosition(point);
         }},
        {"nothing", [](EMemoryArchive&) {}},
    };
    for (const auto& [what, write] : cases)
    {
        EMemoryArchive out;
        write(out);
        EMemoryArchive in(*out.GetStream());
        ERouterCurve curve = kept;
        EXPECT_FALSE(curve.SerializeFrom(&in)) << what;
        EXPECT_TRUE(curve == kept) << what;
        // The length is checked as well as the points, because a refused read must not leave the
        // two out of step.
        EXPECT_EQ(curve.GetLength(), kept.GetLength()) << what;
    }
}

TEST_F(ERouterPathRecordTest, PackedRecordLayout)
{
    ERouterPath path(ERouterPath::kTypePolyline);
    // Each value of this node meets a packing rule: -5.9 and 7.9 lose their fractions towards
    // zero, z lies just past the lowest 16-bit value, and the heading 6.28 is stored as 628
    // hundredths.
    path.AppendPoint(kit::Vector(-5.9f, 7.9f, -32768.4f), 6.28f, 0);
    path.AppendPoint(kit::Vector(100.5f, 7, 2), 0.019f, 2);
    EMemoryArchive out;
    ASSERT_TRUE(path.SerializeTo(&out));

    // The raw reads must follow the writer's order and widths exactly: type, node count, then per
    // node z, y, x, heading, distance and flags. One wrong width would shift every value after it.
    // No network game is running, so the distance is present.
    EMemoryArchive raw(*out.GetStream());
    uint8_t type = 0;
    int16_t count = 0;
    int16_t z = 0;
    int16_t y = 0;
    int16_t x = 0;
    int16_t heading = 0;
    float distance = -1.0f;
    char flags = 0;
    raw.ReadUChar(&type);
    raw.ReadShort(&count);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(count, 2);
    // z, y, x truncated toward zero; a z of -32768 goes out as -32767 so that
    // it is not taken for the one-value invalid marker
    raw.ReadShort(&z);
    raw.ReadShort(&y);
    raw.ReadShort(&x);
    EXPECT_EQ(z, -32767);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(x, -5);
    raw.ReadShort(&heading);
    EXPECT_EQ(heading, 628);
    raw.ReadFloat(&distance);
    EXPECT_EQ(distance, 0.0f);
    raw.ReadChar(&flags);
    EXPECT_EQ(flags, 0);

    // read back in step: the second node keeps its own values
    EMemoryArchive in(*out.GetStream());
    ERouterPath back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    ASSERT_EQ(back.GetNodeCount(), 2);
    EXPECT_EQ(back.GetNode(0).mPosition.z, -32767.0f);
    EXPECT_FLOAT_EQ(back.GetNode(0).mDirection, 6.28f);
    // 0.019 is 1.9 hundredths, is stored as 1 and so returns as 0.01.
    EXPECT_FLOAT_EQ(back.GetNode(1).mDirection, 0.01f);
    EXPECT_EQ(back.GetNode(1).mPosition.x, 100.0f);
    EXPECT_EQ(back.GetNode(1).mMoveFlags, 2);
    // The distance travels as a full float. It still matches the one computed from the unrounded
    // positions, although the positions themselves have lost their fractions.
    EXPECT_FLOAT_EQ(back.GetNode(1).mDistance, path.GetNode(1).mDistance);
    EXPECT_EQ(back.GetCurveCount(), 0);
    EXPECT_TRUE(back.IsChanged());

    // the invalid position travels as the marker alone
    ERouterPath invalid(ERouterPath::kTypePolyline);
    // These coordinates do not fit 16 bits and are stored as a single value instead of three. The
    // heading check below proves that the reader takes only that one value; taking three would
    // read the heading from the wrong place.
    invalid.AppendPoint(kit::Vector(-65500, 65500, -65500), 1.0f, 0);
    EMemoryArchive marker;
    invalid.SerializeTo(&marker);
    EMemoryArchive markerIn(*marker.GetStream());
    ERouterPath markerBack;
    ASSERT_TRUE(markerBack.SerializeFrom(&markerIn));
    EXPECT_EQ(markerBack.GetNode(0).mPosition.y, 65500.0f);
    EXPECT_FLOAT_EQ(markerBack.GetNode(0).mDirection, 1.0f);
}

// A saved path read back and saved again gives the same bytes: every
// heading in hundredths from -7.00 to 7.00 comes back as the value that
// packs to the same hundredths (29 / 100 times 100 is 28.99..., which the
// truncating pack would store as 28).
TEST_F(ERouterPathRecordTest, SavedHeadingsSurviveAReadAndASecondSave)
{
    ERouterPath path(ERouterPath::kTypePolyline);
    // This gives 1401 nodes, where node i carries the heading of i - 700 hundredths; the check
    // after loading relies on that relation.
    for (int32_t hundredths = -700; hundredths <= 700; ++hundredths)
    {
        // a little beyond the hundredth, away from zero, packs to it
        const float heading = (static_cast<float>(hundredths) + (hundredths < 0 ? -0.25f : 0.25f)) / 100.0f;
        // For -29 the heading is -0.2925, which is -29.25 hundredths and truncates to -29. The
        // positions are whole numbers, so packing does not alter them between the two saves.
        path.AppendPoint(kit::Vector(static_cast<float>(hundredths), 4, 1), heading, 0);
    }
    const auto save = [this](const ERouterPath& saved, const char* name)
    {
        {
            // The inner scope destroys the archive before the file is read, since the file is only
            // committed at that point.
            EArchive out;
            EXPECT_TRUE(out.Create(PathOf(name), nullptr, 0, 1));
            EXPECT_TRUE(saved.SerializeTo(&out));
        }
        return vxtest::ReadFileBytes(mDir.Path() / name);
    };
    const std::string first = save(path, "first.arc");
    // Without this check, two saves that both produced nothing would compare as equal at the end.
    ASSERT_FALSE(first.empty());

    ERouterPath back;
    {
        EArchive in;
        void* header = nullptr;
        int32_t length = 0;
        ASSERT_TRUE(in.Open(PathOf("first.arc"), &header, &length, 0, false));
        ASSERT_TRUE(back.SerializeFrom(&in));
    }
    ASSERT_EQ(back.GetNodeCount(), path.GetNodeCount());
    for (int32_t i = 0; i < back.GetNodeCount(); ++i)
    {
        // the loaded heading stays within a few float steps of the quotient
        const float stored = static_cast<float>(i - 700) / 100.0f;
        // Node 729, for example, stands for 29 hundredths and is compared with 0.29. Near 7
        // neighbouring floats lie about 4.8e-7 apart, so the tolerance allows about two steps
        // there, far less than one hundredth.
        EXPECT_NEAR(back.GetNode(i).mDirection, stored, 1e-6f) << i;
    }
    EXPECT_EQ(save(back, "second.arc"), first);
}

TEST_F(ERouterPathRecordTest, CurvePathRoundTripAndSample)
{
    const ERouterPath path = SamplePath();
    {
        // the file is committed when the archive goes
        EArchive out;
        ASSERT_TRUE(out.Create(PathOf("path.arc"), nullptr, 0, 1));
        ASSERT_TRUE(path.SerializeTo(&out));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "path.arc");
    ASSERT_FALSE(bytes.empty());

    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/routerpath_curve.arc";
    EXPECT_TRUE(vxtest::MatchesCommittedSample(golden, bytes));

    EArchive in;
    void* header = nullptr;
    int32_t length = 0;
    // The read below uses a copy of the committed sample, not the file just written, so the reader
    // is tested against the stored bytes even if writer and reader were to change together.
    mDir.Write("golden.arc", vxtest::ReadFileBytes(golden));
    ASSERT_TRUE(in.Open(PathOf("golden.arc"), &header, &length, 0, false));
    ERouterPath back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetType(), ERouterPath::kTypeCurve);
    ASSERT_EQ(back.GetNodeCount(), path.GetNodeCount());
    // Every node of a curve path has a curve entry, including the start point, which was appended
    // without one.
    ASSERT_EQ(back.GetCurveCount(), path.GetNodeCount());
    for (int32_t i = 0; i < path.GetNodeCount(); ++i)
    {
        EXPECT_EQ(back.GetNode(i).mPosition.y, path.GetNode(i).mPosition.y) << i;
        EXPECT_EQ(back.GetNode(i).mDistance, path.GetNode(i).mDistance) << i;
        EXPECT_EQ(back.GetNode(i).mMoveFlags, path.GetNode(i).mMoveFlags) << i;
        // headings keep two decimals
        EXPECT_NEAR(back.GetNode(i).mDirection, path.GetNode(i).mDirection, 0.01f) << i;
        EXPECT_TRUE(back.GetCurve(i) == path.GetCurve(i)) << i;
        EXPECT_EQ(back.GetCurve(i).GetLength(), path.GetCurve(i).GetLength()) << i;
    }
}

TEST_F(ERouterPathRecordTest, NetworkGamesLeaveDistancesOut)
{
    const ERouterPath path = SamplePath();
    EMemoryArchive offline;
    path.SerializeTo(&offline);
    // The same path is saved on both sides of this call, so the difference in size can only come
    // from the game mode. Sizes are counted in bits: three nodes at 32 bits each make 96.
    StartGame(3);
    EMemoryArchive online;
    path.SerializeTo(&online);
    // a float less per node
    EXPECT_EQ(offline.GetSize() - online.GetSize(), 3 * 32);

    // The network game is still running here, so the reader, too, expects a record without
    // distances.
    EMemoryArchive in(*online.GetStream());
    ERouterPath back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    ASSERT_EQ(back.GetNodeCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(back.GetNode(i).mDistance, 0.0f) << i;
    EXPECT_EQ(back.GetCurveCount(), 3);
    // appended onto an empty path the distances come back
    ERouterPath rebuilt;
    // Appending recomputes each distance from the curves, which is how a receiver regains the
    // length that the record leaves out.
    rebuilt.AppendPath(back, false);
    EXPECT_FLOAT_EQ(rebuilt.GetLength(), path.GetLength());
}

TEST_F(ERouterPathRecordTest, DeltaInTwoRangesRebuildsThePath)
{
    StartGame(3);
    const ERouterPath sent = SamplePath();
    // the receiver got [0, 2) first, then the sender's path grew and changed
    // from node 2 on
    ERouterPath receiver;
    {
        EMemoryArchive out;
        // The end index is exclusive: 0 to 2 sends nodes 0 and 1, as the node count below
        // confirms.
        ASSERT_TRUE(sent.SerializeRangeTo(&out, 0, 2));
        EMemoryArchive in(*out.GetStream());
        ERouterPath range;
        ASSERT_TRUE(range.SerializeFrom(&in));
        EXPECT_EQ(range.GetNodeCount(), 2);
        receiver.Truncate(0);
        receiver.AppendPath(range, false);
    }
    ERouterPath current = sent;
    ERouterCurve on;
    on.SetLine(kit::Vector(110, 210, 3), kit::Vector(160, 210, 3), kit::Vector(210, 210, 3));
    current.AppendCurve(kit::Vector(210, 210, 3), on, 1);
    // Nodes 0 and 1 agree and the receiver ends there, so the first difference is 2. The minimum
    // keeps the start from lying past the receiver's last node, where truncating and appending
    // would leave a gap.
    const int32_t start = std::min(current.FindFirstDifference(receiver), receiver.GetNodeCount());
    EXPECT_EQ(start, 2);
    {
        EMemoryArchive out;
        ASSERT_TRUE(current.SerializeRangeTo(&out, start, current.GetNodeCount()));
        EMemoryArchive in(*out.GetStream());
        ERouterPath range;
        ASSERT_TRUE(range.SerializeFrom(&in));
        receiver.Truncate(start);
        // The order matters: truncating first removes outdated nodes from the start index on, then
        // the range goes behind what is left. Passing false keeps the range's own first curve;
        // joining would put a straight line in its place.
        receiver.AppendPath(range, false);
    }
    ASSERT_EQ(receiver.GetNodeCount(), 4);
    EXPECT_FLOAT_EQ(receiver.GetLength(), current.GetLength());
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(receiver.GetNode(i).mPosition.y, current.GetNode(i).mPosition.y) << i;
        // The tolerance is finer than the hundredths in the record. It holds because appending
        // derives the headings of a curve path from its curves again, where the packed value of
        // 1.5708 would be 1.57.
        EXPECT_NEAR(receiver.GetNode(i).mDirection, current.GetNode(i).mDirection, 0.0001f) << i;
        EXPECT_TRUE(receiver.GetCurve(i) == current.GetCurve(i)) << i;
    }
}

TEST_F(ERouterPathRecordTest, DamagedPathRecordsAreRefusedAndChangeNothing)
{
    const float point[3] = {1, 2, 3};
    // Writes one complete node in the layout used outside network games, distance included. The
    // cases built on it would be read out of step if a game were started in this test.
    auto node = [&](EMemoryArchive& a)
    {
        a.WritePosition(point);
        a.WriteShort(100);
        a.WriteFloat(5.0f);
        a.WriteChar(1);
    };
    // Degree 2 with its three points is a valid curve record, so the cases using it can only fail
    // because of their counts.
    auto pointCurve = [&](EMemoryArchive& a)
    {
        a.WriteChar(2);
        for (int i = 0; i < 3; ++i)
            a.WritePosition(point);
    };
    const std::vector<std::pair<const char*, std::function<void(EMemoryArchive&)>>> cases = {
        {"negative node count",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(1);
             a.WriteShort(-2);
         }},
        {"node count beyond the record",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(1);
             // The largest 16-bit count with a single node behind it: the first node reads well
             // and the data ends at the second.
             a.WriteShort(32767);
             node(a);
         }},
        {"node cut short",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(1);
             a.WriteShort(1);
             a.WritePosition(point);
             a.WriteShort(100);
         }},
        {"fewer curves than nodes",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(4);
             a.WriteShort(2);
             node(a);
             node(a);
             a.WriteShort(1);
             pointCurve(a);
         }},
        {"more curves than nodes",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(3);
             a.WriteShort(1);
             node(a);
             a.WriteShort(2);
             pointCurve(a);
             pointCurve(a);
         }},
        {"negative curve count",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(4);
             // A node count of zero leaves the negative curve count as the only thing wrong with
             // this record.
             a.WriteShort(0);
             a.WriteShort(-1);
         }},
        {"curve of degree 5",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(4);
             a.WriteShort(1);
             node(a);
             a.WriteShort(1);
             a.WriteChar(5);
         }},
        {"curves missing",
         [&](EMemoryArchive& a)
         {
             a.WriteUChar(4);
             a.WriteShort(1);
             node(a);
         }},
    };
    const ERouterPath kept = SamplePath();
    for (const auto& [what, write] : cases)
    {
        EMemoryArchive out;
        write(out);
        EMemoryArchive in(*out.GetStream());
        ERouterPath path = kept;
        // Cleared beforehand, so that a refused read which marks the path as changed is caught
        // below.
        path.SetChanged(false);
        EXPECT_FALSE(path.SerializeFrom(&in)) << what;
        EXPECT_EQ(path.FindFirstDifference(kept), -1) << what;
        EXPECT_EQ(path.GetType(), kept.GetType()) << what;
        EXPECT_FALSE(path.IsChanged()) << what;
    }
    // The degree 5 record passes its node and its curve count and then fails at its first curve,
    // whose index is the one in the message.
    EXPECT_TRUE(mConsole->Has("?ERouterPath::SerializeFrom failed at curve 0"));
}

// Records what the path draws; nodes at x < 0 lie behind the camera.
class RecordingDraw : public IRouterDebugDraw
{
public:
    struct Line
    {
        kit::Vector start;
        kit::Vector end;
        uint32_t color;
        float width;
    };
    void DrawLine(const kit::Vector& start, const kit::Vector& end, uint32_t color, float width) override
    {
        lines.push_back({start, end, color, width});
    }
    void DrawText3D(const kit::Vector&, const std::string& text, uint32_t) override { texts.push_back(text); }
    // World x and y serve as screen coordinates, and the result tells whether the point is in
    // front of the camera. A segment is left out only if both of its ends are behind: -50 to -10
    // is skipped, while -10 to 30 is drawn.
    bool Project2D(const kit::Vector& world, float& x, float& y) const override
    {
        x = world.x;
        y = world.y;
        return world.x >= 0.0f;
    }
    kit::Vector GetCameraPosition() const override { return camera; }

    std::vector<Line> lines;
    std::vector<std::string> texts;
    kit::Vector camera{0, 0, 1200};
};

TEST_F(ERouterPathRecordTest, DebugDrawingOfPolylinesAndCurves)
{
    // heights are the scene grid's ground, asked from 50 units above
    auto ground = [&](float x, float y, float z)
    { return mScene->GetGrid().GetGroundHeight(kit::Vector(x, y, z + 50.0f)); };
    ERouterPath polyline(ERouterPath::kTypePolylineForward);
    polyline.AppendPoint(kit::Vector(-50, 0, 0), 0.0f, 0);
    polyline.AppendPoint(kit::Vector(-10, 0, 0), 0.0f, 1);
    polyline.AppendPoint(kit::Vector(30, 0, 0), 0.0f, 1);
    RecordingDraw draw;
    // The camera height is set relative to the ground, so the test does not depend on the height
    // of the scene's terrain.
    draw.camera.z = ground(0, 0, 1200) + 1200.0f;
    polyline.DebugDraw(255, 0, 0, false, true, true, false, false, &draw);
    // the first segment lies wholly behind the camera
    ASSERT_EQ(draw.lines.size(), 1u);
    EXPECT_EQ(draw.lines[0].width, 2.0f);
    // The colour has alpha in its top byte, then red, green and blue, so 255, 0, 0 becomes opaque
    // red.
    EXPECT_EQ(draw.lines[0].color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(draw.lines[0].start.z, ground(-10, 0, 0) + 10.0f);
    // All three nodes get their labels in path order, even those behind the camera, since only the
    // lines are left out there.
    const std::vector<std::string> texts = {"-50.00, 0.00", "0", "-10.00, 0.00", "1", "30.00, 0.00", "2"};
    EXPECT_EQ(draw.texts, texts);

    // curve path: camera 1200 above the ground gives a step of 20 units
    const ERouterPath curve = SamplePath();
    RecordingDraw curveDraw;
    curveDraw.camera.z = ground(0, 0, 1200) + 1200.0f;
    curve.DebugDraw(200, 100, 50, false, false, false, true, true, &curveDraw);
    int32_t reversing = 0;
    int32_t markers = 0;
    for (const auto& line : curveDraw.lines)
    {
        // Reversing stretches are drawn at half the given colour, so 200, 100, 50 turns into 100,
        // 50, 25; this is how they are told from the forward ones.
        reversing += line.color == RouterDebugColor(100, 50, 25, 255);
        markers += line.color == RouterDebugColor(128, 255, 128, 255);
    }
    // 90 units reversing in steps of 20: four samples inside (the fifth lies
    // past the end), and the bend's last sample, which overshoots its
    // segment into the reversing one
    EXPECT_EQ(reversing, 5);
    EXPECT_EQ(markers, 3);
    // every node gets two arrow lines of width 0.5
    int32_t arrows = 0;
    for (const auto& line : curveDraw.lines)
        arrows += line.width == 0.5f;
    // Only the arrows use a width of 0.5, so counting by width separates them from the path and
    // the markers: three nodes with two lines each.
    EXPECT_EQ(arrows, 6);

    // unknown types draw nothing; the kit's side records the frame
    RecordingDraw none;
    ERouterPath(7).DebugDraw(1, 1, 1, false, true, true, true, true, &none);
    EXPECT_TRUE(none.lines.empty());
    // The frame may already hold lines, so only the increase is checked. Three nodes make two
    // segments, and both arrive here, as the recorder's rule for negative x plays no part.
    const size_t before = kit::GetRenderer().GetCurrentFrame().lines.size();
    polyline.DebugDraw(0, 0, 255, true, false, false, false, false);
    EXPECT_EQ(kit::GetRenderer().GetCurrentFrame().lines.size(), before + 2);
}

} // namespace
