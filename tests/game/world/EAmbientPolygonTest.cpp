/*
 * Feeds hand-built byte records to an ambient polygon and checks what it keeps of them. Most tests
 * first give the polygon two points and a name, so that a read which replaces, clears or keeps the
 * old contents can be told apart. A good record must be consumed to its last byte, and a damaged
 * one must change neither points nor name. The same contents also go through writing and through
 * the save record, and the editor hook shows when a polygon read from a map is reported.
 */
#include "game/world/EAmbientPolygon.h"

#include "WorldRecordHelpers.h"

#include <vector>

namespace
{

class EAmbientPolygonTest : public SceneTest
{
protected:
    // Fills the polygon with a triangle and a name so that a test can see
    // what a failed read kept.
    static void Prime(EAmbientPolygon& polygon)
    {
        polygon.GetPolygon().SetRecordUndo(false);
        polygon.GetPolygon().AddPoint(1.0f, 2.0f, 3.0f, false);
        polygon.GetPolygon().AddPoint(4.0f, 5.0f, 6.0f, false);
        polygon.SetSoundName(BLWString(u"old.wav"));
    }

    // Writes the bytes to a file and reads the polygon from it. The result is that of ReadMapData;
    // whether the whole record was used is left in mAtEnd for the caller.
    bool Read(EAmbientPolygon& polygon, const std::string& bytes)
    {
        BLFile* file = OpenRead("ambient.bin", bytes);
        if (file == nullptr)
            return false;
        const bool read = polygon.ReadMapData(file);
        // Taken before Close, while the file can still be asked for its position. It catches a
        // name read in the wrong width, which would stop short of the end or beyond the right
        // place.
        mAtEnd = file->GetPosition() == file->GetSize();
        Close(file);
        return read;
    }

    bool mAtEnd = false;
};

const std::vector<std::pair<float, float>> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST_F(EAmbientPolygonTest, EveryVersionIsReadWithItsFormOfTheName)
{
    // below 257 the name is narrow; every version is taken, newer ones too
    for (int32_t version : {0, 255, 256, 257, 300})
    {
        SCOPED_TRACE(version);
        RecordBytes b;
        ActorRecord(b, kActorAmbientPolygon, 7, "Forest");
        b.Int(version);
        // The polygon part carries its own version, 258 throughout this loop, independent of the
        // version of the record around it.
        PolygonRecord(b, 258, kSquare);
        if (version >= 257)
            b.Wide("birds.wav");
        else
            b.Narrow("birds.wav");
        EAmbientPolygon polygon;
        Prime(polygon);
        ASSERT_TRUE(Read(polygon, b.Str()));
        EXPECT_TRUE(mAtEnd);
        EXPECT_EQ(polygon.GetId(), 7);
        EXPECT_EQ(polygon.GetSoundName().ToNarrow(), "birds.wav");
        // the read points replace the old ones
        ASSERT_EQ(polygon.GetPolygon().GetPointCount(), 4);
        EXPECT_FLOAT_EQ(polygon.GetPolygon().GetPoint(2)->x, 100.0f);
        EXPECT_TRUE(polygon.GetPolygon().IsClosed());
    }
}

TEST_F(EAmbientPolygonTest, DamagedRecordsKeepThePointsAndTheName)
{
    // Builds a record that is sound up to the version 257 and leaves the polygon and the name to
    // the caller, so that each case damages one part.
    auto record = [](auto polygonPart, auto namePart)
    {
        RecordBytes b;
        ActorRecord(b, kActorAmbientPolygon, 7, "Forest");
        b.Int(257);
        polygonPart(b);
        namePart(b);
        return b.Str();
    };
    auto goodPolygon = [](RecordBytes& b) { PolygonRecord(b, 258, kSquare); };
    // In the cut-short case the length promises 50 characters but only four bytes follow. The
    // length 0x7fffffff has nothing behind it at all, so it must be refused and not used as a
    // size. The last case ends right after the actor part.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"polygon of a newer version",
         record([](RecordBytes& b) { PolygonRecord(b, 300, kSquare); }, [](RecordBytes& b) { b.Wide("x"); })},
        {"name cut short", record(goodPolygon, [](RecordBytes& b) { b.Int(50).Int(0); })},
        {"name length past the end", record(goodPolygon, [](RecordBytes& b) { b.Int(0x7fffffff); })},
        {"no name", record(goodPolygon, [](RecordBytes&) {})},
        {"no version",
         []
         {
             RecordBytes b;
             return ActorRecord(b, kActorAmbientPolygon, 7, "F").Str();
         }()},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        EAmbientPolygon polygon;
        Prime(polygon);
        EXPECT_FALSE(Read(polygon, bytes));
        // In the three name cases the polygon part with its four points is good, yet the two old
        // points remain. New points may therefore be taken over only once the name has been read
        // as well.
        EXPECT_EQ(polygon.GetPolygon().GetPointCount(), 2);
        EXPECT_EQ(polygon.GetSoundName().ToNarrow(), "old.wav");
    }
}

TEST_F(EAmbientPolygonTest, FreshPolygonWritesAnEmptyWideNameAndReadsBack)
{
    EAmbientPolygon polygon;
    BLFile* out = OpenWrite("fresh.bin");
    ASSERT_TRUE(polygon.WriteMapData(out));
    Close(out);
    const std::string bytes = mDir.Read("fresh.bin");
    // count 0 and one zero unit end the record
    EXPECT_EQ(bytes.substr(bytes.size() - 6), RecordBytes().Int(0).Str() + std::string(2, '\0'));

    EAmbientPolygon back;
    // Filled on purpose: an empty record has to clear the old points and the old name, not merely
    // add nothing.
    Prime(back);
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_TRUE(mAtEnd);
    EXPECT_EQ(back.GetPolygon().GetPointCount(), 0);
    EXPECT_TRUE(back.GetSoundName().IsEmpty());
}

TEST_F(EAmbientPolygonTest, SaveRecordRoundTripsAndEditorListsWhatIsRead)
{
    EAmbientPolygon polygon;
    Prime(polygon);
    polygon.SetName(BLWString(u"Harbour"));
    polygon.SetSoundName(BLWString(u"gulls.ogg"));
    EAmbientPolygon back;
    // Uses the save record instead of the map record. The polygon has two points and is not
    // closed, and the z value of the second shows that heights are kept.
    ASSERT_TRUE(SaveRoundTrip(polygon, back));
    EXPECT_EQ(back.GetNameA(), "Harbour");
    EXPECT_EQ(back.GetSoundName().ToNarrow(), "gulls.ogg");
    ASSERT_EQ(back.GetPolygon().GetPointCount(), 2);
    EXPECT_FLOAT_EQ(back.GetPolygon().GetPoint(1)->z, 6.0f);

    // only in the editor does a polygon read from a map join the list
    std::vector<EActor*> listed;
    // The hook is set for both reads below, so the empty list after the first one comes from the
    // editor being absent, not from a missing hook.
    GetEditorHooks().onMapElementRead = [&listed](EActor* actor) { listed.push_back(actor); };
    RecordBytes b;
    ActorRecord(b, kActorAmbientPolygon, 7, "Forest");
    b.Int(257);
    PolygonRecord(b, 258, kSquare);
    b.Wide("a");
    EAmbientPolygon inGame;
    ASSERT_TRUE(Read(inGame, b.Str()));
    EXPECT_TRUE(listed.empty());
    EnterEditor();
    EAmbientPolygon inEditor;
    ASSERT_TRUE(Read(inEditor, b.Str()));
    // Compares addresses: the list holds the very polygon that was read, once, and not the one
    // read before the editor was entered.
    EXPECT_EQ(listed, std::vector<EActor*>{&inEditor});
}

} // namespace
