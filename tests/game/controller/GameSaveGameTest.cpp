// Save-game files: the header, index and sub-mode byte for byte, the play
// time and comment, the header reader's refusals, a failed save keeping the
// earlier file, loading and a failed load; and a whole round: a map written
// here, a mission started on it, frames run, saved, loaded and compared.

#include "game/controller/Game.h"
#include "audio/EMusicManager.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionFactory.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/Conditions.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"
#include "platform/system/SysLocalTime.h"
#include "render/ParticleManager.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

// Offsets into a saved file. A zero byte and a four-byte size come first, so the header starts at
// 5; it is 125040 bytes long, which puts the index at 125045, the sub-mode four bytes later and
// the body at 125053.
constexpr size_t kHeaderAt = 5;
constexpr size_t kIndexAt = 125045;
constexpr size_t kSubModeAt = 125049;
constexpr size_t kBodyAt = 125053;

// Reads four little-endian bytes at any offset, aligned or not. There is no bounds check, so
// callers must know that the string reaches at + 4.
int32_t IntAt(const std::string& bytes, size_t at)
{
    return static_cast<int32_t>(BLGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + at));
}

// The inverse of IntAt: four little-endian bytes, used by WriteMap to build a container in memory.
std::string Int(int32_t v)
{
    std::string out(4, '\0');
    BLPutLE32(reinterpret_cast<uint8_t*>(out.data()), static_cast<uint32_t>(v));
    return out;
}

// A mission whose ticks are counted and saved with its counters.
class CountingMission : public EMission
{
public:
    explicit CountingMission(int32_t number) { SetMissionNumber(number); }
    void Tick() override { SetCounter("Ticks", GetCounter("Ticks") + 1); }
};

// The world parts of the body: each a tag, and a value for the router.
int32_t g_routerValue = 0;
// When true, the router's write function reports failure without writing, which makes a save fail
// while its body is being written.
bool g_routerWriteFails = false;

// Builds a write and read pair for one scene part. Reading succeeds only if four bytes arrive and
// equal the same tag, so a part read out of order or from a shifted position fails the load. The
// tag is captured by value because the functions outlive this call.
SceneArchivePart TagPart(int32_t tag)
{
    return {[tag](EArchive* archive) { return archive->WriteInt(tag) > 0; },
            [tag](EArchive* archive)
            {
                int32_t read = 0;
                return archive->ReadInt(&read) == 4 && read == tag;
            }};
}

class GameSaveGameTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first and is torn down last, since the paths, files and console
        // used here belong to it.
        FileSystemTest::SetUp();
        MakeDevices(true);
        NetInstallBitStreamFactory();
        mScene = EScene::Create();
        ERouteFinder::Create();
        EMusicManager::Create();
        ParticleManager::Create();
        Conditions::Create();
        mGame = QOR::Game::Create();
        // Two numbers are enough: 5 is the mission that gets saved, and 20 is the other game that
        // a load has to replace.
        for (int32_t number : {5, 20})
            MissionFactory::Register(number, [number] { return new CountingMission(number); });
        k7_mod.SetWideText(u"");
        g_routerValue = 0;
        g_routerWriteFails = false;

        ScenePartHooks& parts = GetScenePartHooks();
        // The three tags differ, so a part reading another part's value would be noticed.
        parts.sun = TagPart(25);
        parts.ambientEmitters = TagPart(40);
        parts.radar = TagPart(41);
        parts.router = {[](EArchive* archive)
                        { return !g_routerWriteFails && archive->WriteInt(g_routerValue) > 0; },
                        [](EArchive* archive) { return archive->ReadInt(&g_routerValue) == 4; }};
        // The map's router chunk is reduced to a single integer; the reader insists on 77, so
        // loading a map also checks that its chunks are consumed in step.
        parts.writeRouterMapChunk = [](BLFile* file) { return maprecord::WriteInt(file, 77); };
        parts.readRouterMapChunk = [](BLFile* file)
        {
            int32_t value = 0;
            return maprecord::ReadInt(file, value) && value == 77;
        };

        SessionHooks& session = GetSessionHooks();
        // The campaign's current mission is kept in the fixture, where a test can set it before a
        // save and check it after a load.
        session.campaignCurrentMission = [this] { return mCampaign; };
        session.setCampaignCurrentMission = [this](int32_t n) { mCampaign = n; };
        // Only the number in mCampaignEntry counts as a campaign entry, so a test decides whether
        // the default comment can find a name.
        session.hasCampaignEntry = [this](int32_t n) { return n == mCampaignEntry; };
        session.campaignEntryName = [](int32_t) { return BLWString(u"ID_MISSION_05"); };
        session.isMainMenuOpen = [this] { return mMainMenuOpen; };
        // Opening the menu also flips the flag that isMainMenuOpen reports, so the controller sees
        // the effect of its own call.
        session.openMainMenu = [this]
        {
            mMainMenuOpen = true;
            Note("openMainMenu");
        };
        // The map and sub-mode numbers go into the note, which lets the load tests check what was
        // read from the file before the game itself is restored.
        session.openLoadingScreen = [this](int32_t map, int32_t subMode)
        { Note("openLoadingScreen " + std::to_string(map) + " " + std::to_string(subMode)); };
        session.setLoadingText = [this](const char* id) { Note(std::string("text ") + id); };
        session.setLoadingFinished = [this] { Note("loading finished"); };
        session.closeLoadingScreen = [this] { Note("closeLoadingScreen"); };
        SaveGameHooks& save = GetSaveGameHooks();
        save.showSaveNotice = [this](const char* id) { Note(std::string("notice ") + id); };
        save.closeSaveNotice = [this] { Note("notice closed"); };
        // These settings are global, so their texts are kept here and put back by TearDown.
        mShadowObject = k7_shadow_object.GetText();
        mShadowTerrain = k7_shadow_terrain.GetText();
        // Drops whatever the setup printed, so the console checks see only lines from the test
        // itself.
        mConsole->Forget();
    }

    void TearDown() override
    {
        // The hooks capture this fixture, so they are replaced by empty ones before anything is
        // destroyed; no later call can then reach a fixture that is gone.
        GetSessionHooks() = SessionHooks();
        GetScenePartHooks() = ScenePartHooks();
        GetSaveGameHooks() = SaveGameHooks();
        MissionFactory::Clear();
        // Some tests change the tick rate, and later tests must not inherit it.
        k7_tickspersecond.SetInt(20);
        k7_shadow_object.SetText(mShadowObject);
        k7_shadow_terrain.SetText(mShadowTerrain);
        // From here the singletons go in the reverse of their creation order in SetUp, the game
        // first and the scene last.
        QOR::Game::Destroy();
        Conditions::Destroy();
        ParticleManager::Destroy();
        EMusicManager::Destroy();
        ERouteFinder::Destroy();
        EScene::Destroy();
        EArchiveStringTable::Destroy();
        FileSystemTest::TearDown();
    }

    void Note(const std::string& what) { mCalls.push_back(what); }
    // True if the exact text was noted at any point. Tests that care about order or about extra
    // calls compare mCalls as a whole instead.
    bool Called(const std::string& what) const
    {
        for (const std::string& call : mCalls)
        {
            if (call == what)
                return true;
        }
        return false;
    }

    BLWString At(const std::string& name) const { return W((mRoot / name).string()); }

    // A campaign mission of that number runs.
    void StartCampaignMission(int32_t number)
    {
        // Sets both the game's rule object and the campaign number behind the hooks. No map is
        // loaded, so the scene stays as it was.
        mGame->SetMission(MissionFactory::Create(number));
        mCampaign = number;
    }

    // A map container (version 259) around the scene's chunk of a scene
    // holding two bridge install points; the scene is emptied afterwards.
    void WriteMap(const std::string& name)
    {
        // Clearing first keeps actors left by the test out of the chunk, so the map holds exactly
        // the two points created below.
        mScene->Clear();
        mScene->CreateBridgeInstallPoint();
        mScene->CreateBridgeInstallPoint();
        const std::string chunkPath = (mRoot / "chunk.bin").string();
        BLFile* out = FS().Open(W(chunkPath), BLFM_WRITE, false, 0);
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(mScene->SaveMap(out));
        // The file must be closed before ReadFileBytes opens the same path below, or buffered
        // bytes could be missing from the container.
        FS().Close(out);
        const std::string conditionsPath = (mRoot / "conditions.bin").string();
        out = FS().Open(W(conditionsPath), BLFM_WRITE, false, 0);
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(Conditions().WriteMapChunk(out));
        FS().Close(out);
        // With the scene empty again, actors found after loading this map must have come from the
        // file.
        mScene->Clear();
        WriteFile("game/data/maps/" + name, "QORM" + Int(259) + vxtest::ReadFileBytes(chunkPath) +
                                                vxtest::ReadFileBytes(conditionsPath) + Int(64) + Int(128));
    }

    // Lists the key and type of each actor in the order the map walks them. Two lists are equal
    // only if identifiers, kinds and order all agree, so an actor restored under a new identifier
    // counts as a difference.
    std::vector<std::pair<int32_t, int32_t>> Directory() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        const EScene::ActorMap& actors = mScene->GetActors();
        for (EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
            out.emplace_back(node->mKey, node->mValue->GetType());
        return out;
    }

    std::vector<std::string> ProgressLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : mConsole->Lines())
        {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test.
            if (line.rfind("Serialize->", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    EScene* mScene = nullptr;
    QOR::Game* mGame = nullptr;
    int32_t mCampaign = -1;
    // Matches no mission number used here, so the default comment finds no entry until a test
    // changes it.
    int32_t mCampaignEntry = -100;
    bool mMainMenuOpen = false;
    // Notes from the hooks in call order. Tests clear it before the step they check.
    std::vector<std::string> mCalls;
    BLString mShadowObject;
    BLString mShadowTerrain;
};

TEST_F(GameSaveGameTest, TheFileIsHeaderIndexSubModeAndBody)
{
    StartCampaignMission(5);
    k7_tickspersecond.SetInt(10);
    mGame->SetTick(4355);
    const BLWString comment(u"Harbour at dusk");
    // The clock is read before and after the save, so the stored time can be checked against a
    // range without fixing the clock.
    const sys::LocalTime before = sys::GetLocalTime();
    ASSERT_TRUE(SaveGame(At("one.vsg"), &comment));
    const sys::LocalTime after = sys::GetLocalTime();
    const std::string bytes = ReadFile("one.vsg");

    // Makes sure that the fixed offsets read below, up to the four bytes of the body version, lie
    // inside the file.
    ASSERT_GT(bytes.size(), kBodyAt + 4);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_EQ(IntAt(bytes, 1), 125040);
    EXPECT_EQ(IntAt(bytes, kHeaderAt), 2);
    // The time is stored low half first. Each half goes through uint32_t because a negative
    // int32_t widened directly would fill the upper 32 bits with ones and spoil the combined
    // value.
    const uint64_t stamp = static_cast<uint32_t>(IntAt(bytes, kHeaderAt + 4)) |
                           static_cast<uint64_t>(static_cast<uint32_t>(IntAt(bytes, kHeaderAt + 8))) << 32;
    EXPECT_GE(stamp, LocalTimeToFileTime(before.year, before.month, before.day, before.hour, before.minute,
                                         before.second, before.millisecond));
    EXPECT_LE(stamp, LocalTimeToFileTime(after.year, after.month, after.day, after.hour, after.minute,
                                         after.second, after.millisecond));
    // 4355 ticks at 10 per second: 435.5, half up
    EXPECT_EQ(IntAt(bytes, kHeaderAt + 12), 436);
    // The comment is stored as two bytes per character, low byte first. The length 6 is given
    // because the literal contains zero bytes that would otherwise end it.
    EXPECT_EQ(bytes.substr(kHeaderAt + 16, 6), std::string("H\0a\0r\0", 6));
    // "Harbour at dusk" has 15 characters, so its terminator lies 30 bytes into the comment.
    EXPECT_EQ(bytes.substr(kHeaderAt + 16 + 2 * 15, 2), std::string(2, '\0'));
    // headless: no thumbnail
    EXPECT_EQ(bytes.substr(kHeaderAt + 528, 12 + 124500), std::string(12 + 124500, '\0'));
    EXPECT_EQ(IntAt(bytes, kIndexAt), 5);
    // A campaign mission has no freeplay sub-mode and stores -1.
    EXPECT_EQ(IntAt(bytes, kSubModeAt), -1);
    EXPECT_EQ(IntAt(bytes, kBodyAt), EScene::kSaveBodyVersion);

    // The whole list is compared, so a step that is added, dropped or moved fails the test. A
    // comment was passed in, hence no line about a default one.
    EXPECT_EQ(ProgressLines(),
              (std::vector<std::string>{"Serialize->Init SaveGameHeader", "Serialize->Computing CreationTime",
                                        "Serialize->SettingComment", "Serialize->SaveScreenshotToBuffer",
                                        "Serialize->Opening file"}));
    EXPECT_EQ(mCalls, (std::vector<std::string>{"notice ID_GAME_IS_SAVED", "notice closed"}));
}

TEST_F(GameSaveGameTest, AFreeplayChallengeOnTheThirdMapStoresThreeAndOne)
{
    WriteMap("4100_fp3.k7m");
    ASSERT_TRUE(mGame->StartFreeplay(EFreeplay::kChallenge, W("4100_fp3.k7m")));
    // Starting the game may print progress lines too; without this, front() below might not be the
    // first line of the save.
    mConsole->Forget();
    // Takes the narrow-string overload of SaveGame, with no comment, so the default one is built
    // first.
    ASSERT_TRUE(SaveGame(BLString((mRoot / "fp.vsg").string().c_str()), nullptr));
    const std::string bytes = ReadFile("fp.vsg");
    EXPECT_EQ(IntAt(bytes, kIndexAt), 3);
    EXPECT_EQ(IntAt(bytes, kSubModeAt), 1);
    EXPECT_EQ(ProgressLines().front(), "Serialize->GetDefaultSaveGameComment");
    SaveGameHeader header;
    ASSERT_TRUE(ReadSaveGameHeader(At("fp.vsg"), header));
    EXPECT_EQ(std::u16string(header.comment.data()), u"ID_FREEPLAY_CHALLENGE");
}

TEST_F(GameSaveGameTest, PlaySecondsRoundHalfUpAndLongCommentsAreCut)
{
    StartCampaignMission(5);
    struct Case
    {
        int32_t perSecond;
        int32_t ticks;
        int32_t seconds;
    };
    // The comment field has room for 256 characters including the terminator, so 255 of these 300
    // survive.
    const std::u16string longComment(300, u'c');
    const BLWString comment(longComment.c_str());
    // 4351 ticks at 10 per second are 435.1 and give 435; 30 ticks at 20 per second are 1.5 and
    // give 2. Zero ticks stay zero.
    for (const Case& c : {Case{10, 4351, 435}, Case{10, 4355, 436}, Case{20, 30, 2}, Case{20, 0, 0}})
    {
        SCOPED_TRACE(c.ticks);
        k7_tickspersecond.SetInt(c.perSecond);
        mGame->SetTick(c.ticks);
        // Each round saves over the same file, so the seconds read back also show that a
        // successful save replaces the earlier one.
        ASSERT_TRUE(SaveGame(At("time.vsg"), &comment));
        SaveGameHeader header;
        ASSERT_TRUE(ReadSaveGameHeader(At("time.vsg"), header));
        EXPECT_EQ(header.playSeconds, c.seconds);
        EXPECT_EQ(std::u16string(header.comment.data()), longComment.substr(0, 255));
    }
}

TEST_F(GameSaveGameTest, TheDefaultCommentNamesTheMissionOrTheFreeplayMode)
{
    // File times count units of 100 nanoseconds from the start of 1601, so that moment is 0 and
    // 1970 is 11644473600 seconds times ten million.
    EXPECT_EQ(LocalTimeToFileTime(1601, 1, 1, 0, 0, 0, 0), 0u);
    EXPECT_EQ(LocalTimeToFileTime(1970, 1, 1, 0, 0, 0, 0), 116444736000000000u);
    // A leap day in a century year divisible by 400, with a fraction: the 250 milliseconds add
    // 2500000 units.
    EXPECT_EQ(LocalTimeToFileTime(2000, 2, 29, 12, 30, 15, 250), 125963010152500000u);

    // Starts with text in it, so the checks show that the function replaces the old content.
    BLWString comment(u"old");
    StartCampaignMission(5);
    GetDefaultSaveGameComment(comment);
    EXPECT_EQ(U(comment), "unknown mission");
    mCampaignEntry = 5;
    GetDefaultSaveGameComment(comment);
    EXPECT_EQ(U(comment), "ID_MISSION_05");

    struct Case
    {
        int32_t subMode;
        const char* comment;
    };
    // Sub-mode 7 has no name and must give an empty comment. It comes last, so the text left by
    // sub-mode 4 would show if the function did not clear it.
    for (const Case& c :
         {Case{0, "ID_FREEPLAY_NEVERENDING"}, Case{1, "ID_FREEPLAY_CHALLENGE"}, Case{2, "ID_STATIC_CAMPAIGN"},
          Case{3, "ID_FREEPLAY_NEVERENDING_MP"}, Case{4, "ID_FREEPLAY_CHALLENGE_MP"}, Case{7, ""}})
    {
        auto* freeplay = new EFreeplay();
        freeplay->SetMissionNumber(-1);
        freeplay->SetSubMode(c.subMode);
        mGame->SetFreeplay(true);
        GetDefaultSaveGameComment(comment);
        EXPECT_EQ(U(comment), c.comment) << c.subMode;
    }
    // Without a game instance the comment falls back to the same text as for a mission with no
    // entry.
    QOR::Game::Destroy();
    GetDefaultSaveGameComment(comment);
    EXPECT_EQ(U(comment), "unknown mission");
    // The old pointer is dangling after Destroy, so the fixture's member is renewed.
    mGame = QOR::Game::Create();
}

TEST_F(GameSaveGameTest, TheHeaderReaderRefusesWhatItCannotShow)
{
    // Writes a file that holds a header block and nothing after it, so the reader is shown to need
    // neither the index nor the body.
    auto headerFile = [this](const std::string& name, const std::string& header)
    {
        EArchive archive;
        ASSERT_TRUE(
            archive.Create(At(name).GetText(), header.data(), static_cast<int32_t>(header.size()), 1));
    };
    SaveGameHeader valid;
    valid.version = 2;
    valid.playSeconds = 61;
    valid.thumbWidth = 250;
    valid.thumbHeight = 166;
    valid.thumbBytesPerPixel = 3;
    // A mark in the pixels: it must survive a good read and be gone when the thumbnail is
    // rejected.
    valid.thumbnail[7] = 99;
    const std::vector<uint8_t> bytes = valid.ToBytes();
    const std::string good(bytes.begin(), bytes.end());

    headerFile("good.vsg", good);
    SaveGameHeader header;
    ASSERT_TRUE(ReadSaveGameHeader(At("good.vsg"), header));
    EXPECT_EQ(header.playSeconds, 61);
    EXPECT_EQ(header.thumbWidth, 250);
    EXPECT_EQ(header.thumbnail[7], 99);

    struct Case
    {
        const char* name;
        std::string header;
        std::string line; // empty: read, with the checks below
    };
    std::string version3 = good;
    // The version is the first field, low byte first, so changing byte 0 turns version 2 into 3.
    version3[0] = 3;
    std::string unterminated = good;
    // Sets the low byte of all 256 characters and leaves the high bytes zero, so the field is full
    // of 'A' with no terminator.
    for (size_t i = 16; i < 16 + 512; i += 2)
        unterminated[i] = 'A';
    std::string wideThumb = good;
    // Byte 528 is the low byte of the width, which becomes 251 instead of 250. The cast is needed
    // where char is signed, as 251 does not fit.
    wideThumb[528] = static_cast<char>(251);
    std::string deepThumb = good;
    // Byte 536 is the low byte of the bytes per pixel, changed from 3 to 4.
    deepThumb[536] = 4;
    // The path of a file named x without its last character, which leaves the folder prefix that
    // the console messages show.
    const std::string shown = U(At("x")).substr(0, U(At("x")).size() - 1);
    // The first two cases miss the exact header size of 125040 by one byte, below and above. The
    // last three are flawed in content only and are still read.
    const Case cases[] = {
        {"short.vsg", good.substr(0, 125039), "Invalid save game '" + shown + "short.vsg'"},
        {"long.vsg", good + "x", "Invalid save game '" + shown + "long.vsg'"},
        {"v3.vsg", version3, "Save game '" + shown + "v3.vsg': version 3 not supported"},
        {"open.vsg", unterminated, ""},
        {"wide.vsg", wideThumb, ""},
        {"deep.vsg", deepThumb, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        headerFile(c.name, c.header);
        mConsole->Forget();
        SaveGameHeader read;
        // A value no file here contains, so the check below can tell that a refused read leaves
        // the caller's header untouched.
        read.playSeconds = -5;
        const bool ok = ReadSaveGameHeader(At(c.name), read);
        EXPECT_EQ(ok, c.line.empty());
        if (!ok)
        {
            EXPECT_TRUE(mConsole->Has(c.line)) << mConsole->Lines().size();
            EXPECT_EQ(read.playSeconds, -5);
            continue;
        }
        // The reader forces the last character to zero, so a full field yields 255 characters and
        // can be used as a terminated string.
        EXPECT_EQ(read.comment[255], u'\0');
        if (std::string(c.name) == "open.vsg")
        {
            EXPECT_EQ(std::u16string(read.comment.data()), std::u16string(255, u'A'));
        }
        else
        {
            // other dimensions than the room holds: no thumbnail
            EXPECT_EQ(read.thumbWidth, 0);
            EXPECT_EQ(read.thumbHeight, 0);
            EXPECT_EQ(read.thumbBytesPerPixel, 0);
            EXPECT_EQ(read.thumbnail[7], 0);
        }
    }
    mConsole->Forget();
    EXPECT_FALSE(ReadSaveGameHeader(At("missing.vsg"), header));
    EXPECT_TRUE(mConsole->Has("Can't open file '" + shown + "missing.vsg'"));
}

TEST_F(GameSaveGameTest, AFailedSaveKeepsTheEarlierFile)
{
    StartCampaignMission(5);
    ASSERT_TRUE(SaveGame(At("keep.vsg"), nullptr));
    const std::string earlier = ReadFile("keep.vsg");

    mCalls.clear();
    g_routerWriteFails = true;
    // Changes the game, so a file written by the failing save would differ from the earlier one.
    mGame->SetTick(99);
    mConsole->Forget();
    EXPECT_FALSE(SaveGame(At("keep.vsg"), nullptr));
    EXPECT_TRUE(mConsole->Has("Serialization to '" + U(At("keep.vsg")) + "' failed"));
    EXPECT_EQ(ReadFile("keep.vsg"), earlier);
    // The notice has to be closed on the failure path as well, or it would stay on screen.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"notice ID_GAME_IS_SAVED", "notice closed"}));

    // a folder that is not there
    g_routerWriteFails = false;
    mCalls.clear();
    mConsole->Forget();
    EXPECT_FALSE(SaveGame(At("no/such/folder.vsg"), nullptr));
    EXPECT_TRUE(mConsole->Has("Can't create file '" + U(At("no/such/folder.vsg")) + "'"));
    EXPECT_EQ(mCalls, (std::vector<std::string>{"notice ID_GAME_IS_SAVED", "notice closed"}));

    // no rule object: nothing replaces the earlier file either
    mGame->EndSession();
    EXPECT_FALSE(SaveGame(At("keep.vsg"), nullptr));
    EXPECT_EQ(ReadFile("keep.vsg"), earlier);
}

TEST_F(GameSaveGameTest, LoadingEndsTheRunningGameAndReadsTheSave)
{
    StartCampaignMission(5);
    mGame->GetMission()->SetCounter("Ticks", 17);
    mGame->SetTick(300);
    g_routerValue = 61;
    ASSERT_TRUE(SaveGame(At("load.vsg"), nullptr));
    const std::string bytes = ReadFile("load.vsg");

    // another game runs
    mGame->SetMission(MissionFactory::Create(20));
    // The running game now differs from the saved one in mission, tick and router value, so the
    // values expected below can come only from the file.
    mGame->SetTick(1);
    g_routerValue = 0;
    mCalls.clear();
    ASSERT_TRUE(LoadGame(BLString(U(At("load.vsg")).c_str())));
    // The loading screen gets index 5 and sub-mode -1 from the file. The exact list also shows
    // that a successful load neither closes the screen through the hook nor opens the main menu.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"openLoadingScreen 5 -1", "text ID_GAME_IS_LOADING",
                                                "loading finished"}));
    ASSERT_NE(mGame->GetMission(), nullptr);
    EXPECT_EQ(mGame->GetMission()->GetMissionNumber(), 5);
    EXPECT_EQ(mGame->GetMission()->GetCounter("Ticks"), 17);
    EXPECT_EQ(mGame->GetTick(), 300);
    EXPECT_EQ(g_routerValue, 61);

    // a version-1 file holds no index and sub-mode
    std::string old = bytes;
    old[kHeaderAt] = 1;
    // Index and sub-mode are four bytes each; without them the body follows the header directly at
    // 125045.
    old.erase(kIndexAt, 8);
    WriteFile("old.vsg", old);
    mCalls.clear();
    ASSERT_TRUE(LoadGame(At("old.vsg")));
    // With nothing stored, both numbers are reported as -1.
    EXPECT_EQ(mCalls.front(), "openLoadingScreen -1 -1");
    EXPECT_EQ(mGame->GetMission()->GetCounter("Ticks"), 17);
}

TEST_F(GameSaveGameTest, AFailedLoadLeavesNoGameAndAnEmptyScene)
{
    StartCampaignMission(5);
    // Puts an actor in the scene, so finding it empty after a failed load means something.
    mScene->CreateBridgeInstallPoint();
    ASSERT_TRUE(SaveGame(At("cut.vsg"), nullptr));
    const std::string bytes = ReadFile("cut.vsg");
    ASSERT_GT(mScene->GetActors().GetCount(), 0);
    ParticleManager::GetInstance()->CreateEffect("unitmove_b");

    struct Case
    {
        const char* what;
        std::string file;
    };
    // One cut lies near the end of the body and the other 5000 bytes into it, so the load fails
    // after different amounts of state have been read.
    const Case cases[] = {
        {"a body cut short", bytes.substr(0, bytes.size() - 40)},
        {"a body cut in the terrain", bytes.substr(0, kBodyAt + 5000)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A failed load leaves no game and no actors, so each case has to set up both again.
        StartCampaignMission(5);
        mScene->CreateBridgeInstallPoint();
        // The case before left this true through the openMainMenu hook; each case starts with the
        // menu closed.
        mMainMenuOpen = false;
        mCalls.clear();
        WriteFile("bad.vsg", c.file);
        mConsole->Forget();
        EXPECT_FALSE(LoadGame(At("bad.vsg")));
        EXPECT_TRUE(mConsole->Has("Serialization failed"));
        EXPECT_EQ(mGame->GetMission(), nullptr);
        EXPECT_EQ(mScene->GetActors().GetCount(), 0);
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 0);
        EXPECT_TRUE(Called("closeLoadingScreen"));
        EXPECT_TRUE(Called("openMainMenu"));
        EXPECT_FALSE(Called("loading finished"));
    }
    mConsole->Forget();
    EXPECT_FALSE(LoadGame(At("missing.vsg")));
    EXPECT_TRUE(mConsole->Has("Can't open file '" + U(At("missing.vsg")) + "'"));
}

// The whole round: a map written here, a mission started on it through the
// controller, frames, a save, another game, the load, the state compared.
TEST_F(GameSaveGameTest, AMissionOnAMapComesBackFromItsSave)
{
    WriteMap("harbour.k7m");
    mGame->LoadMission(5);
    ASSERT_NE(mGame->GetMission(), nullptr);
    // The mission exists before its map is loaded, and it is started only once both are in place.
    ASSERT_TRUE(mGame->LoadMap(W("mod:Maps/harbour.k7m")));
    mGame->StartMission();
    mCampaign = 5;
    for (int i = 0; i < 12; ++i)
        mGame->UpdateFrame(1);
    // the frames may already have ticked the mission
    const int32_t ticksAfterFrames = mGame->GetMission()->GetCounter("Ticks");
    // Nine direct updates on top of whatever the frames did; the check below expects exactly one
    // tick from each.
    for (int i = 0; i < 9; ++i)
        mGame->UpdateMission();
    mGame->SetTick(180);
    mGame->SetMissionTicksWhilePaused(true);

    struct State
    {
        int32_t frames;
        int32_t tick;
        int32_t ticks;
        // identifier and kind of each actor
        std::vector<std::pair<int32_t, int32_t>> actors;
        std::string map;
        bool pausedTicks;
        // Compares member by member, so a field added to State takes part in the comparison
        // without further changes.
        bool operator==(const State&) const = default;
    };
    auto state = [this]
    {
        return State{mGame->GetFrameCount(),
                     mGame->GetTick(),
                     mGame->GetMission() != nullptr ? mGame->GetMission()->GetCounter("Ticks") : -1,
                     Directory(),
                     U(mGame->GetMapFileName()),
                     mGame->IsMissionTicksWhilePaused()};
    };
    const State saved = state();
    ASSERT_EQ(saved.ticks, ticksAfterFrames + 9);
    // The two bridge install points that WriteMap put in the map.
    ASSERT_EQ(saved.actors.size(), 2u);
    ASSERT_TRUE(SaveGame(At("round.vsg"), nullptr));

    // the player goes on, then loads
    for (int i = 0; i < 5; ++i)
    {
        mGame->UpdateFrame(1);
        mGame->UpdateMission();
    }
    // A third actor that the save does not know; the load has to remove it and not merely add its
    // own.
    mScene->CreateBridgeInstallPoint();
    // If playing on had changed nothing, the comparison after the load would prove nothing.
    ASSERT_FALSE(state() == saved);
    ASSERT_TRUE(LoadGame(At("round.vsg")));
    EXPECT_TRUE(state() == saved);
    EXPECT_EQ(mCampaign, 5);
    EXPECT_TRUE(Called("loading finished"));
}

} // namespace
