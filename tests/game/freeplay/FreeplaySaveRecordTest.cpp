// The freeplay controller's save record: round trips, the version branches,
// foreign and damaged records, and the step after a load.

#include "FreeplayRulesFixture.h"
#include "game/freeplay/EFPObserverFactory.h"
#include "ge_baselib/EArchive.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace freeplaysaverecordtest
{

using freeplayrules::FreeplayRulesTest;

// An incident whose Prepare gathers a list that its record does not hold.
class ListIncident : public EFreeplayEvent
{
public:
    explicit ListIncident(const BLWString& name) : EFreeplayEvent(name) {}
    void Prepare() override
    {
        EFreeplayEvent::Prepare();
        // Counts the calls, so a test can tell a list filled here from one filled by
        // RebuildMapLists.
        ++prepared;
        sites = {1, 2, 3};
    }
    void RebuildMapLists() override
    {
        // Fills an empty list only, so a list that Prepare has gathered is left as it is.
        if (sites.empty())
            sites = {1, 2, 3};
    }
    int32_t prepared = 0;
    std::vector<int32_t> sites;
};

// Serves as creator for each class name the tests register; the incidents then differ by name
// only.
std::unique_ptr<EFreeplayEvent> MakeList(const BLWString& name)
{
    return std::make_unique<ListIncident>(name);
}

class FreeplaySaveRecordTest : public FreeplayRulesTest
{
protected:
    void TearDown() override
    {
        // The creators are registered statically and would outlive the test, changing the number
        // of incidents the next one creates.
        EFreeplay::ClearEventCreators();
        EFPObserverFactory::ClearCreators();
        FreeplayRulesTest::TearDown();
    }
    std::string Save(EFreeplay& freeplay)
    {
        {
            // The inner block ends the archive's life before the file is read back, so that
            // everything it wrote is in the bytes returned.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("fp.vsg").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(freeplay.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "fp.vsg");
    }
    bool Load(EFreeplay& freeplay, const std::string& bytes, int32_t version = kVersion)
    {
        // A file of its own, so a load does not overwrite what Save wrote.
        mDir.Write("load.vsg", bytes);
        EArchive archive;
        // A file that cannot be opened as an archive counts as a refused record, just like one
        // that SerializeFrom rejects.
        if (!archive.Open(PathOf("load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        // Set after opening and before reading, so the caller's number picks the version branch.
        archive.SetVersion(version);
        return freeplay.SerializeFrom(&archive);
    }
    // A controller with two incidents, a task, a ring key and a limit.
    void Fill(EFreeplay& freeplay)
    {
        // Creates incidents from the registered creators, so SetEventCreator has to be called
        // before Fill.
        freeplay.CreateEvents();
        // The value doubles as a landmark: WithoutHints finds its place in the bytes by it. The
        // key, the task name and the two limits serve other tests in the same way, so changing one
        // here affects those searches.
        freeplay.SetBudget(777777);
        freeplay.SetPoints(345);
        freeplay.SetNextRunningNumber(7);
        // Room for three keys but only one pushed, so that the capacity and the count differ in
        // the source.
        freeplay.GetRecentEvents().SetMaxSize(3);
        freeplay.GetRecentEvents().Push(BLWString(u"KEYMARK"));
        EFreeplay::IncidentEntry task;
        task.state = 2;
        task.mEventName = BLWString(u"TASKMARK");
        task.mUpgradeId = BLWString(u"UPG");
        task.mUpgradeLevel = 2;
        freeplay.GetIncidentEntries().push_back(task);
        freeplay.GetMission().mMaxConcurrentlyEvents = 3;
        freeplay.GetMission().mFinalMaxConcurrentlyEvents = 6;
    }
    // A wide text as the archive writes it: its length, then its units.
    static std::string Wide(const char* text)
    {
        std::string bytes = RecordBytes().Int(static_cast<int32_t>(std::string(text).size())).Str();
        // The list form of the string keeps the zero byte. "UPG" becomes a four-byte 3 and then U
        // 0 P 0 G 0, ten bytes with no terminator.
        for (const char* c = text; *c != 0; ++c)
            bytes += std::string{*c, '\0'};
        return bytes;
    }
    // An older archive has no hint records in the mission's part: the empty
    // list's count after the budget goes.
    static std::string WithoutHints(std::string bytes)
    {
        // The budget followed by a zero count gives eight bytes to search for. Erasing four bytes
        // from offset 4 keeps the budget and removes the count.
        const std::string budget = RecordBytes().Int(777777).Int(0).Str();
        const size_t at = bytes.find(budget);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            bytes.erase(at + 4, 4);
        return bytes;
    }
    // the save games' archive version
    static constexpr int32_t kVersion = 309;
};

TEST_F(FreeplaySaveRecordTest, RecordsRoundTripByteForByte)
{
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeList));
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventStroke", MakeList));
    struct Case
    {
        const char* what;
        bool filled;
    };
    for (const Case c : {Case{"empty: counts 0", false}, Case{"filled", true}})
    {
        SCOPED_TRACE(c.what);
        EFreeplay source;
        // The target below gets no such call: its incidents come from the load itself.
        source.CreateEvents();
        if (c.filled)
            Fill(source);
        const std::string bytes = Save(source);
        EFreeplay target;
        ASSERT_TRUE(Load(target, bytes));
        EXPECT_EQ(target.GetPoints(), source.GetPoints());
        EXPECT_EQ(target.GetNextRunningNumber(), source.GetNextRunningNumber());
        EXPECT_EQ(target.GetRecentEvents().GetCount(), source.GetRecentEvents().GetCount());
        EXPECT_EQ(target.GetIncidentEntries().size(), source.GetIncidentEntries().size());
        EXPECT_TRUE(target.AreMarkersEnabled());
        // Saving the loaded controller again also catches values that have no comparison of their
        // own above.
        EXPECT_EQ(Save(target), bytes);
        if (c.filled)
        {
            // the ring holds as many keys as were saved
            EXPECT_EQ(target.GetRecentEvents().GetMaxSize(), 1);
            // The campaign limit is the 3 that Fill stored as the current maximum; the 6 is the
            // final one.
            EXPECT_EQ(target.GetCampaignConcurrencyLimit(), 3);
            EXPECT_EQ(target.GetMission().mFinalMaxConcurrentlyEvents, 6);
        }
    }
}

TEST_F(FreeplaySaveRecordTest, OlderVersionsLeaveOutTheFinalLimitAndTheUpgradePair)
{
    // The creator must stay registered for the loads too, since a record is refused when its
    // number of incidents differs.
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeList));
    EFreeplay source;
    Fill(source);
    const std::string bytes = Save(source);
    // a version-272 record has no final limit: take it out of the bytes
    const std::string limits = RecordBytes().Int(3).Int(6).Str();
    const size_t limitsAt = bytes.find(limits);
    ASSERT_NE(limitsAt, std::string::npos);
    // a record of version 278 or older has no upgrade pair in its tasks
    const std::string pair = Wide("UPG") + RecordBytes().Int(2).Str();
    // The pair is the ten bytes of the text and a four-byte level, 14 in all. This search only
    // proves that it is there.
    const size_t pairAt = bytes.find(pair);
    ASSERT_NE(pairAt, std::string::npos);
    std::string v272 = WithoutHints(bytes);
    // Positions are searched anew for each erase, because removing the hint count and the pair
    // shifts the bytes behind them.
    v272.erase(v272.find(pair), pair.size());
    // Skips the 3 and removes the 6 behind it, so the record holds the current limit alone.
    v272.erase(v272.find(limits) + 4, 4);
    // This version still has the final limit, so only the hint count and the upgrade pair go.
    std::string v278 = WithoutHints(bytes);
    v278.erase(v278.find(pair), pair.size());

    EFreeplay old272;
    ASSERT_TRUE(Load(old272, v272, 272));
    EXPECT_EQ(old272.GetMission().mFinalMaxConcurrentlyEvents, 3) << "equal to the current limit";
    EFreeplay old278;
    ASSERT_TRUE(Load(old278, v278, 278));
    ASSERT_EQ(old278.GetIncidentEntries().size(), 1u);
    EXPECT_TRUE(old278.GetIncidentEntries()[0].mUpgradeId.IsEmpty());
    EXPECT_EQ(old278.GetMission().mFinalMaxConcurrentlyEvents, 6);
}

TEST_F(FreeplaySaveRecordTest, ForeignAndDamagedRecordsAreRefused)
{
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeList));
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventStroke", MakeList));
    EFreeplay source;
    Fill(source);
    const std::string good = Save(source);
    // Works on a copy, so each case starts from the intact record.
    auto replaced = [&](const std::string& what, const std::string& with)
    {
        std::string bytes = good;
        const size_t at = bytes.find(what);
        EXPECT_NE(at, std::string::npos);
        bytes.replace(at, what.size(), with);
        return bytes;
    };
    // A count of 1 alone could match in many places; together with the first key it marks the
    // ring's count.
    const std::string ringCount = RecordBytes().Int(1).Str() + Wide("KEYMARK");
    const std::string taskCount = RecordBytes().Int(1).Str() + Wide("TASKMARK");
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Each replacement is as long as what it replaces, so the rest of the record stays in place
    // and only the count is wrong. 2000 is a modest number that the ring's bound must catch, while
    // 0x7fffffff and 0x40000000 ask for more than the record could hold.
    const Case cases[] = {
        {"ring count beyond the record",
         replaced(ringCount, RecordBytes().Int(0x7fffffff).Str() + Wide("KEYMARK"))},
        {"ring count above the ring's bound",
         replaced(ringCount, RecordBytes().Int(2000).Str() + Wide("KEYMARK"))},
        {"negative task count", replaced(taskCount, RecordBytes().Int(-1).Str() + Wide("TASKMARK"))},
        {"huge task count", replaced(taskCount, RecordBytes().Int(0x40000000).Str() + Wide("TASKMARK"))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay target;
        EXPECT_FALSE(Load(target, c.bytes));
        // A refused record must leave no task behind, not even part of the list.
        EXPECT_TRUE(target.GetIncidentEntries().empty());
    }
    // every cut of the record fails without crashing
    for (size_t length = 0; length < good.size(); length += 11)
    {
        SCOPED_TRACE(length);
        EFreeplay target;
        // The lengths are 0, 11, 22 and so on, below the full size. As 11 is no multiple of 4, the
        // cuts fall at different offsets within four-byte values.
        EXPECT_FALSE(Load(target, good.substr(0, length)));
    }
    // a save of another set of incident classes
    EFreeplay::ClearEventCreators();
    // The record holds two incidents but only one class is registered now, so the counts disagree.
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeList));
    // Drops the messages of the refusals above, so the one found below must come from this load.
    mConsole->Forget();
    EFreeplay fewer;
    EXPECT_FALSE(Load(fewer, good));
    EXPECT_TRUE(mConsole->Has("EFreeplay::SerializeFrom: invalid number of events in savegame"));
}

TEST_F(FreeplaySaveRecordTest, ALoadGathersTheIncidentsMapListsAgainWithoutPrepare)
{
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeList));
    EFreeplay source;
    source.CreateEvents();
    source.PrepareEvents();
    const std::string bytes = Save(source);
    EFreeplay target;
    ASSERT_TRUE(Load(target, bytes));
    ASSERT_EQ(target.GetEvents().size(), 1u);
    // The cast holds because the only registered creator makes ListIncident objects.
    auto* incident = static_cast<ListIncident*>(target.GetEvents()[0].get());
    EXPECT_EQ(incident->prepared, 0) << "a loaded game does not prepare again";
    // With the counter at 0, the list can only have come from RebuildMapLists.
    EXPECT_EQ(incident->sites, (std::vector<int32_t>{1, 2, 3}));
}

// The committed sample record, made by the writer here. To regenerate it
// after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='FreeplaySaveRecord*Sample*'
TEST_F(FreeplaySaveRecordTest, TheCommittedSampleRecordLoadsAndWritesItselfBack)
{
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeList));
    // The sample holds both incidents, so both classes are needed for it to load.
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventStroke", MakeList));
    const std::filesystem::path committed = vxtest::SourceDir() / "data/saverecords/freeplay.bin";
    EFreeplay source;
    Fill(source);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(committed, Save(source)));
    EFreeplay target;
    // Reads the committed bytes and not the fresh ones, so the file on disk is itself shown to be
    // loadable.
    ASSERT_TRUE(Load(target, vxtest::ReadFileBytes(committed)));
    EXPECT_EQ(target.GetPoints(), 345);
    EXPECT_EQ(Save(target), vxtest::ReadFileBytes(committed));
}

} // namespace freeplaysaverecordtest
