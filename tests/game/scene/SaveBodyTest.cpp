// The save-game body: a populated scene written and read back, older
// bodies, the refusals before and after the scene is emptied, the radar's
// part with and without an interface, and damaged bodies.

#include "../world/FirehoseTestFixture.h"
#include "audio/EMusicManager.h"
#include "game/controller/SessionHooks.h"
#include "game/map/EPath.h"
#include "game/map/EStreet.h"
#include "game/map/ESunLight.h"
#include "game/missions/MissionFactory.h"
#include "game/objects/EHouse.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene_SaveBody.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/EDecal.h"
#include "game/world/EFireObject.h"
#include "game/world/EForceField.h"
#include "game/world/ESceneCamera.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Stands in for the owners of the body's parts: each part is a tag and a
// value. The radar writes the interface's value, or 0 for a default radar
// when there is no interface, and reads into a throw-away radar then.
struct PartDoubles
{
    // These four floats are what the doubled parts write and read back. A test sets them to
    // distinct numbers before a write and to others before a read, so a value that comes back must
    // have travelled through the body.
    float sun = 0.0f;
    float router = 0.0f;
    float ambient = 0.0f;
    float radar = 0.0f;
    // Starts at -1, which no test writes as a radar value, so a 7.5 found here shows that the
    // radar record was consumed although no interface took it.
    float throwAwayRadar = -1.0f;
    bool interfaceExists = true;
    // the part whose read fails, by tag; 0 none
    int32_t failingRead = 0;
    BLString soundtrack;
    BLString startedSoundtrack;
    float startedLevel = -1.0f;
    int32_t progressReports = 0;
    float lastProgress = -1.0f;
    // whether the scene said it restores saved state while a part read
    bool readWhileRestoring = false;
};

// The installed hooks keep pointers to this object's fields or reach it by name, so it has to
// outlive them. Tests reset it by assignment, which keeps the addresses valid.
PartDoubles g_parts;

// Builds a writer and reader pair for one part: a four-byte tag followed by a four-byte float. The
// tag makes a shift in the stream visible, because a part read at the wrong place finds another
// number there and fails instead of taking a neighbour's bytes as its value.
SceneArchivePart TaggedPart(int32_t tag, float* value)
{
    // The lambdas copy the tag and the pointer, not the float, so a write takes the value that
    // stands there when the body is written, and what value points to must live as long as the
    // hook.
    return {[tag, value](EArchive* archive)
            { return archive->WriteInt(tag) > 0 && archive->WriteFloat(*value) > 0; },
            [tag, value](EArchive* archive)
            {
                int32_t read = 0;
                float stored = 0.0f;
                // The conditions run left to right: the float is read only once the tag has
                // matched, and on a failure the target keeps its old value.
                if (archive->ReadInt(&read) <= 0 || read != tag || archive->ReadFloat(&stored) <= 0)
                    return false;
                // The forced failure comes after both values have been read, so it stands for a
                // part that rejects its own intact data, not for a stream that ended.
                if (g_parts.failingRead == tag)
                    return false;
                // Asks the scene during the read, since the flag is expected to be down again when
                // the load returns. Each successful read of a tagged part overwrites the answer,
                // so what remains is that of the last one.
                const EScene* scene = EScene::GetInstance();
                g_parts.readWhileRestoring = scene != nullptr && scene->IsReadingSaveGame();
                *value = stored;
                return true;
            }};
}

// Puts the doubles behind the scene's hooks. Radar has a pair of its own because its source and
// target depend on interfaceExists at the time of the call, while the other three are bound to one
// float for good.
void InstallParts()
{
    // Clears what an earlier test left, before any hook can be called. The object is assigned over
    // and not replaced, so the pointers taken below stay good.
    g_parts = PartDoubles();
    ScenePartHooks& hooks = GetScenePartHooks();
    hooks.sun = TaggedPart(25, &g_parts.sun);
    hooks.router = TaggedPart(38, &g_parts.router);
    hooks.ambientEmitters = TaggedPart(40, &g_parts.ambient);
    hooks.radar = {[](EArchive* archive)
                   {
                       // Without an interface the part is still written, tag and value, so the
                       // body has the same length either way and the parts behind it keep their
                       // places.
                       const float value = g_parts.interfaceExists ? g_parts.radar : 0.0f;
                       return archive->WriteInt(41) > 0 && archive->WriteFloat(value) > 0;
                   },
                   [](EArchive* archive)
                   {
                       int32_t tag = 0;
                       float value = 0.0f;
                       // Tag and value are consumed before the forced failure is looked at, as in
                       // TaggedPart. On any failure neither the interface's value nor the
                       // throw-away one changes.
                       if (archive->ReadInt(&tag) <= 0 || tag != 41 || archive->ReadFloat(&value) <= 0 ||
                           g_parts.failingRead == 41)
                           return false;
                       (g_parts.interfaceExists ? g_parts.radar : g_parts.throwAwayRadar) = value;
                       return true;
                   }};
    hooks.getSoundtrack = [] { return g_parts.soundtrack; };
    // Only records the call. A body with an empty soundtrack name is expected to leave
    // startedSoundtrack empty; one with a name hands over the name and the stored music level.
    hooks.playSoundtrack = [](const BLString& name, float level)
    {
        g_parts.startedSoundtrack = name;
        g_parts.startedLevel = level;
    };
    GetSceneAppHooks().setLoadingProgress = [](float fraction)
    {
        // Counts the reports and keeps the last fraction, which lets a test demand both that the
        // page moved along the way and that it ended at 1.
        g_parts.progressReports += 1;
        g_parts.lastProgress = fraction;
    };
}

// Fixture for whole save bodies. Populate fills a scene, WriteBody turns it into bytes through a
// real archive file, and ReadBody loads bytes into the same scene. WriteHead and HandBody make
// bodies by hand for refusals that a proper writer would not produce. Tests change the bytes
// between the two steps to get old, cut or contradictory bodies.
class SaveBodyTest : public FirehoseTest
{
protected:
    void SetUp() override
    {
        FirehoseTest::SetUp();
        InstallParts();
        EMusicManager::Create();
        // The mod name is written into the body and compared on reading, so it must be the same at
        // both ends. With the empty name the record is a zero length alone, four bytes, which the
        // byte offsets in the tests count on.
        k7_mod.SetWideText(u"");
        k7_musiclevel.SetFloat(0.0f);
    }

    void TearDown() override
    {
        // Registered missions and the three hook tables outlive a test, so they are put back to
        // their defaults here, before the base fixture takes the scene down. Tests that exchange
        // single hooks rely on this and do not restore them.
        MissionFactory::Clear();
        GetSessionHooks() = SessionHooks();
        GetScenePartHooks() = ScenePartHooks();
        GetSceneAppHooks() = SceneAppHooks();
        EMusicManager::Destroy();
        k7_mod.SetWideText(u"");
        // the loads set the music level: leave the default for later tests
        k7_musiclevel.SetFloat(0.0f);
        FirehoseTest::TearDown();
    }

    // The controller's section needs a campaign mission: mission 3 here,
    // made again when the body is read.
    static QOR::Game* StartGame(int32_t type)
    {
        // The factory has to know the mission before a body is read, since the mission is created
        // again from its number. The lambda needs no capture because kMission is a static
        // constant.
        MissionFactory::Register(kMission,
                                 []
                                 {
                                     auto* mission = new EMission();
                                     mission->SetMissionNumber(kMission);
                                     return mission;
                                 });
        GetSessionHooks().campaignCurrentMission = [] { return kMission; };
        // Qualified because this StartGame hides the base fixture's; an unqualified call would
        // call itself. The mission can be set only on the game that this call returns.
        QOR::Game* game = SceneTest::StartGame(type);
        game->SetMission(MissionFactory::Create(kMission));
        return game;
    }
    static constexpr int32_t kMission = 3;

    std::string Lines() const
    {
        std::string text;
        for (const std::string& line : mConsole->Lines())
            text += line + "\n";
        return text;
    }

    BLWString PathText(const std::string& name) const { return PathOf(name); }

    // The body in an archive file of its own, and the file's bytes.
    std::string WriteBody(bool expectOk = true)
    {
        {
            // The archive lives in a scope of its own, so it is destroyed before the file's bytes
            // are read back. Reading while it is still open could miss data it has not yet put on
            // disk.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathText("body.vsg").GetText(), nullptr, 0, 1));
            EXPECT_EQ(mScene->SerializeTo(&archive), expectOk);
        }
        return vxtest::ReadFileBytes(mDir.Path() / "body.vsg");
    }

    // Writes the bytes to a file and loads them into the current scene. False means either that
    // the archive did not open or that the body was refused, so tests for a particular refusal
    // also look at the console line or at the scene.
    bool ReadBody(const std::string& bytes)
    {
        mDir.Write("read.vsg", bytes);
        EArchive archive;
        if (!archive.Open(PathText("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        return mScene->SerializeFrom(&archive);
    }

    // Where the values begin: the flag byte and the empty header's length.
    static constexpr size_t kValuesAt = 5;

    // Overwrites four bytes in place in the machine's byte order, so nothing behind them moves.
    // The caller must see to it that at + 4 does not pass the end of the string. PutInt(bytes,
    // kValuesAt, 292), for example, changes bytes 5 to 8, the version.
    static void PutInt(std::string& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

    // A body up to and including the terrain heights, through the archive.
    void WriteHead(EArchive& archive, int32_t version = EScene::kSaveBodyVersion)
    {
        // The version goes into the archive object and then into the body as its first value. The
        // order that follows is fixed: mod name, clock, next actor ID, prototype count, terrain
        // size, heights. A change to the real head must be repeated here, or the hand-made bodies
        // fail before they reach what they test.
        archive.SetVersion(version);
        archive.WriteCount(static_cast<uint32_t>(version));
        archive.WriteString(BLString(""));
        if (version >= savebody::kFirstWithClock)
        {
            ASSERT_TRUE(QOR::Game::GetInstance()->SerializeClockTo(&archive));
        }
        // The next actor ID is 100, above the small IDs the hand-made directories use, and the 0
        // after it says that no prototypes follow.
        archive.WriteInt(100);
        archive.WriteInt(0);
        archive.WriteInt(513);
        archive.WriteInt(513);
        // Two bytes per height, 513 * 513 * 2 = 526338 bytes in all. The block is preceded by its
        // four-byte length, which the offset computations further down add separately.
        const std::vector<uint8_t> heights(513 * 513 * 2, 0);
        archive.WriteBlock(heights.data(), static_cast<int32_t>(heights.size()));
    }

    // A hand-made body: the head, then what write adds.
    std::string HandBody(const std::function<void(EArchive&)>& write)
    {
        {
            // Scoped like the archive in WriteBody. The callback gets the archive just behind the
            // heights, so the first value it writes is taken as the actor directory's count.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathText("hand.vsg").GetText(), nullptr, 0, 1));
            WriteHead(archive);
            write(archive);
        }
        return vxtest::ReadFileBytes(mDir.Path() / "hand.vsg");
    }

    // Copies a list into a vector so that it can be compared with ==. A missing list gives an
    // empty vector, the same as a list without entries.
    std::vector<int32_t> Ids(const BLList<int32_t>* list) const
    {
        std::vector<int32_t> out;
        if (list != nullptr)
        {
            for (int32_t value : *list)
                out.push_back(value);
        }
        return out;
    }

    // A scene with something in every part of the body.
    void Populate()
    {
        // The game must run first, because the body contains the controller's section with clock
        // and mission. Populate returns void since the ASSERT macros leave the function with a
        // plain return. Numbers are mostly chosen unlike each other, so two fields swapped between
        // writer and reader show up as wrong values.
        StartGame(0);
        mPerson = MakePerson();
        mPerson->SetName(BLWString(u"Paramedic"));
        mSource = MakeSource(kit::Vector(100.0f, 0.0f, 0.0f));
        mSource->SetName(BLWString(u"traffic_4_1_0"));
        // Left without a name, so it stays static. Together with the named object below, the
        // directory then has generic objects of both sorts, and the load must put back the flag of
        // each.
        mPlain = new EObject();
        ASSERT_EQ(mScene->AddActor(mPlain, false), mPlain);
        ASSERT_TRUE(mPlain->IsStatic());
        // a named object has a per-frame update
        auto* named = new EObject();
        named->SetName(BLWString(u"Barrel"));
        ASSERT_EQ(mScene->AddActor(named, false), named);
        ASSERT_FALSE(named->IsStatic());
        mVehicle = new EVehicle();
        mVehicle->SetFunctionType(1);
        mVehicle->SetPlayerUnit(true);
        ASSERT_EQ(mScene->AddActor(mVehicle, false), mVehicle);
        ASSERT_NE(mScene->CreateDecal(), nullptr);
        auto* field = new EForceField();
        ASSERT_EQ(mScene->AddActor(field, false), field);
        auto* house = new EHouse();
        ASSERT_EQ(mScene->AddActor(house, false), house);
        // Set by hand, so that the load has an exact number to bring back. The round trip test
        // sets the counter to 5 in between and expects 40 again.
        mScene->SetNextActorId(40);

        ASSERT_NE(mScene->AddFirehose(mPerson, mSource, 7), nullptr);
        // Players 0 and 2 get one unit each while 1 and 3 stay empty, so the body holds filled and
        // empty selections in turn and a skipped player would be noticed.
        ASSERT_TRUE(mScene->AddToSelectionOf(0, mPerson, false));
        ASSERT_TRUE(mScene->AddToSelectionOf(2, mVehicle, false));
        // The person is in two groups and the vehicle in one: group 0 must come back with exactly
        // the person, group 5 with two members.
        mScene->AddToGroup(mPerson, 0);
        mScene->AddToGroup(mVehicle, 5);
        mScene->AddToGroup(mPerson, 5);
        // per-kind numbering: three vehicles of kind 0, two numbers back
        std::vector<std::unique_ptr<EVehicle>> others;
        // These vehicles only take numbers and are never added as actors. They are owned by the
        // local vector and go when Populate returns, while the scene's numbering remains.
        for (int i = 0; i < 3; ++i)
        {
            others.push_back(std::make_unique<EVehicle>());
            others.back()->SetFunctionType(1);
            others.back()->SetPlayerUnit(true);
            ASSERT_TRUE(mScene->AssignVehicleSlot(others.back().get()));
        }
        // Giving back the first two of three leaves two entries in the free list and the third
        // number in use. The list's order and the next number are kept in the fixture, for the
        // load must restore both as they are.
        ASSERT_TRUE(mScene->ReleaseVehicleSlot(others[0].get(), false));
        ASSERT_TRUE(mScene->ReleaseVehicleSlot(others[1].get(), false));
        mFreeSlots = Ids(mScene->GetFreeVehicleSlots(0));
        ASSERT_EQ(mFreeSlots.size(), 2u);
        mNextSlot = mScene->GetNextVehicleSlot();

        // Light 1 of group 4 is the same object that serves as the hose's source. After the load
        // the group has to point at the newly made object, which the test finds by its name.
        BLMapTree<int32_t, EObject*> lights;
        lights.Insert(1, mSource);
        mScene->GetOrCreateTrafficLightGroup(4, lights, 1);
        mScene->AddCameraLocation(BLString("Harbour"), kit::Vector(10.0f, 20.0f, 900.0f),
                                  kit::Vector(45.0f, 30.0f, 0.0f));
        mScene->SetTerrainFile(BLString("base:/maps/test/test.dud"));
        mScene->GetMapBoundary().AddPoint(0.0f, 0.0f, 0.0f, false);
        mScene->GetMapBoundary().AddPoint(1000.0f, 0.0f, 0.0f, false);
        mScene->GetMapBoundary().AddPoint(1000.0f, 1000.0f, 0.0f, false);
        auto* point = new EntryExitPoint();
        point->mKind = EntryExitPoint::kExit;
        point->mVehicleType = 3;
        point->mPosition = kit::Vector(300.0f, 400.0f, 0.0f);
        mScene->AddEntryExitPoint(point);
        mScene->GetCamera()->SetPosition(kit::Vector(500.0f, 600.0f, 1500.0f));
        mScene->SetBoundsEnabled(true);
        mScene->SetCameraStart(kit::Vector(1.0f, 2.0f, 3.0f), kit::Vector(90.0f, 45.0f, 0.0f));
        // Rain, meteor, snow, storm and flash all get different intensities, and each fog setting
        // its own number, so a value read into the neighbouring effect cannot pass.
        mScene->GetRain().SetIntensity(0.5f);
        mScene->GetMeteor().SetIntensity(0.25f);
        mScene->GetSnow().SetIntensity(0.75f);
        mScene->GetFog().SetMode(1);
        mScene->GetFog().SetStart(2.0f);
        mScene->GetFog().SetFade(4.0f);
        mScene->GetFog().SetColorComponent(1, 200);
        mScene->GetWind().SetDirection(270.0f);
        mScene->GetStorm().SetIntensity(0.6f);
        mScene->GetFlash().SetIntensity(0.3f);
        // These go to the doubled parts through g_parts. The four numbers differ, so parts stored
        // in one order and restored in another would be caught even without their tags.
        g_parts.sun = 3.5f;
        g_parts.router = 5.5f;
        g_parts.ambient = 6.5f;
        g_parts.radar = 7.5f;
        mScene->SetTimeOfDay(18, 30, 15);
        mScene->SetTimeSpeed(4);
        mScene->SetSunIntensity(0.7f);
        mScene->SetBloomActive(true);
        mScene->SetGlowScale(0.9f);
        mScene->SetToneContrast(1.1f);
        mScene->GetBloodSpots().emplace_back(new EBloodSpot());
        mScene->GetBloodSpots().back()->mSize = 3.0f;
        mScene->GetBurnedSpots().emplace_back(new EBurnedSpot());
        mScene->SetAmbientGradient(BLString("dusk.tga"));
        mScene->SetSunGradient(BLString("sun.tga"));
        mScene->CreateMessagePool(BLString("Harbour"));
        mScene->AddMessage(BLString("Harbour"), BLWString(u"Help!"));
        mScene->AddMessage(BLString("Harbour"), BLWString(u"Over here"));
        mScene->SetDefaultMessagePool(BLString("Harbour"));
        mScene->AddWaypoint(1, {10.0f, 20.0f});
        mScene->AddWaypoint(2, {30.0f, 40.0f});
        mScene->AddWaypoint(2, {50.0f, 60.0f});
        mScene->SetBasePosition(111.0f, 222.0f);
        mScene->SetTargetPosition(333.0f, 444.0f);
        mScene->SetTargetName(BLString("Depot"));
        // Each value names its index: 1007 belongs to index 7. A slip in the order of the stored
        // values is then readable from the failure message.
        for (int32_t i = 0; i < EScene::kScoringValues; ++i)
            mScene->SetScoringValue(i, 1000 + i);
        mScene->SetCurrent(kit::Vector(0.0f, 1.0f, 0.0f), 0.5f, 2.0f);
        // With an empty soundtrack name the load puts the stored level, 0.4, into k7_musiclevel.
        // With a name, the level goes to the playSoundtrack hook instead and k7_musiclevel stays
        // as it was.
        g_parts.soundtrack = BLString("");
        k7_musiclevel.SetFloat(0.4f);
        // In the body the grid takes 24 bytes: 12 for the corner, then four each for the cell size
        // and the two counts. The test for older bodies counts on this length, and on one location
        // with a six-letter name behind it.
        mScene->SetVoiceGrid(kit::Vector(-100.0f, -200.0f, 0.0f), 800.0f, 12, 14);
        mScene->AddVoiceLocation(BLString("Bridge"), kit::Vector(5.0f, 6.0f, 0.0f), 3);
        mScene->SetMapFlag(1);
        // One changed height among defaults. The load is checked here and at index 1235 beside it,
        // so heights shifted by one would be noticed.
        mScene->GetHeights()[1234] = 777;
    }

    EPerson* mPerson = nullptr;
    EObject* mSource = nullptr;
    EObject* mPlain = nullptr;
    EVehicle* mVehicle = nullptr;
    // What the numbering looked like when the scene was filled, kept as plain numbers because it
    // must still be there after the scene has been emptied and read again.
    std::vector<int32_t> mFreeSlots;
    int32_t mNextSlot = 0;
};

// One actor as plain values. The name is a copy and no pointer is held, so a line taken before the
// scene is emptied can be compared with one taken after the load.
struct ActorLine
{
    int32_t id;
    int32_t type;
    std::u16string name;
    bool isStatic;
    bool operator==(const ActorLine&) const = default;
};

// Lists the actors in the order in which the map hands them out, so comparing two lists also
// compares that order. A null name becomes an empty text, and an actor that is no generic object
// counts as not static.
std::vector<ActorLine> Directory(const EScene& scene)
{
    std::vector<ActorLine> out;
    const EScene::ActorMap& actors = scene.GetActors();
    for (EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        EActor* actor = node->mValue;
        const EGenericObject* object = EActor::AsGenericObject(actor);
        const char16_t* name = actor->GetName().GetText();
        out.push_back({actor->GetId(), actor->GetType(), name != nullptr ? name : u"",
                       object != nullptr && object->IsStatic()});
    }
    return out;
}

TEST_F(SaveBodyTest, APopulatedSceneComesBackWhole)
{
    Populate();
    const std::vector<ActorLine> before = Directory(*mScene);
    const int32_t hoseCounter = EFirehose::GetIdCounter();
    const std::string bytes = WriteBody();
    // the writer lists its directory
    size_t listed = 0;
    // rfind with position 0 tests whether the line begins with the text. The bool adds 0 or 1, so
    // listed ends as the number of directory lines, one per actor.
    for (const std::string& line : mConsole->Lines())
        listed += line.rfind("EScene::SerializeTo()  index = ", 0) == 0;
    EXPECT_EQ(listed, before.size());

    // a different scene in between
    mScene->Reset();
    // The counter and the extra decal below belong to a scene that the load must throw away. If it
    // only added to what is there, the decal or the 5 would show in the later comparisons.
    mScene->SetNextActorId(5);
    ASSERT_NE(mScene->CreateDecal(), nullptr);
    // A copy taken before the values are zeroed. The checks after the load compare g_parts with
    // it, so they cannot pass merely because nothing was touched.
    const PartDoubles written = g_parts;
    g_parts.sun = g_parts.router = g_parts.ambient = 0.0f;
    mScene->ApplyBodyWeather(BodyWeatherValues());
    mScene->GetStorm().SetIntensity(0.0f);
    mScene->GetFlash().SetIntensity(0.0f);
    g_parts.radar = 0.0f;
    k7_musiclevel.SetFloat(0.0f);
    // Pushes the hose counter back below the stored hose's ID 7. The load has to raise it again,
    // as a new hose could otherwise be given a number already in use.
    EFirehose::SetIdCounter(0);

    ASSERT_TRUE(ReadBody(bytes)) << Lines();
    EXPECT_FALSE(mScene->IsLoadingSaveGame());
    EXPECT_FALSE(mScene->IsReadingSaveGame());
    EXPECT_TRUE(g_parts.readWhileRestoring);
    EXPECT_EQ(Directory(*mScene), before);
    // Every generic object must be in the update table exactly when it is not static. The flag
    // alone would not show this, since the table is built from it during the load.
    for (const ActorLine& line : before)
    {
        EActor* actor = mScene->GetActor(line.id);
        if (EActor::AsGenericObject(actor) != nullptr)
        {
            EXPECT_EQ(mScene->GetUpdateTable().Contains(actor), !line.isStatic) << line.id;
        }
    }
    EXPECT_EQ(mScene->GetNextActorId(), 40);
    EXPECT_EQ(mScene->GetHeights()[1234], 777);
    EXPECT_EQ(mScene->GetHeights()[1235], EScene::kDefaultHeight);

    // the hose joined its two ends again, and the counter is above it
    EFirehose* hose = mScene->GetFirehose(7);
    ASSERT_NE(hose, nullptr);
    // Takes the first directory entry for the person, which holds because Populate makes the
    // person before the other actors. An actor placed ahead of it in Populate would break this
    // comparison.
    EXPECT_EQ(hose->GetPerson(), mScene->GetPerson(before[0].id));
    EXPECT_GE(EFirehose::GetIdCounter(), 7);
    EXPECT_GE(EFirehose::GetIdCounter(), hoseCounter);

    // selections, unit groups, vehicle slots
    EPerson* person = mScene->FindPersonByName("Paramedic");
    // The person is looked up by name and mPerson is not used, since the load makes new actor
    // objects and the fixture's pointers still mean the ones from before.
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(mScene->GetSelectionOf(0), EScene::Selection{person});
    ASSERT_EQ(mScene->GetSelectionOf(2).size(), 1u);
    EXPECT_EQ(mScene->GetSelectionOf(2).front()->GetType(), kActorVehicle);
    EXPECT_TRUE(mScene->GetSelectionOf(2).front()->IsSelectedBy(2));
    EXPECT_TRUE(person->IsSelectedBy(0));
    EXPECT_FALSE(person->IsSelectedBy(2));
    EXPECT_TRUE(mScene->GetSelectionOf(1).empty());
    EXPECT_EQ(Ids(mScene->GetGroup(0)), std::vector<int32_t>{person->GetId()});
    EXPECT_EQ(Ids(mScene->GetGroup(5)).size(), 2u);
    EXPECT_EQ(Ids(mScene->GetFreeVehicleSlots(0)), mFreeSlots);
    EXPECT_EQ(mScene->GetNextVehicleSlot(), mNextSlot);

    // registries
    TrafficLightGroup* group = mScene->GetTrafficLightGroups().Find(4) != nullptr
                                   ? &mScene->GetTrafficLightGroups().Find(4)->mValue
                                   : nullptr;
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->mLights.Find(1), nullptr);
    // Both sides are resolved in the loaded scene, so this shows that the stored reference was
    // turned into the new object and not kept as an old address.
    EXPECT_EQ(group->mLights.FindValue(1), mScene->FindObjectByName("traffic_4_1_0"));
    ASSERT_NE(mScene->FindCameraLocation(BLString("Harbour")), nullptr);
    EXPECT_EQ(mScene->FindCameraLocation(BLString("Harbour"))->mPosition.z, 900.0f);
    EXPECT_EQ(mScene->FindCameraLocation(BLString("Harbour"))->mRotation.x, 45.0f);
    EXPECT_STREQ(mScene->GetTerrainFile().GetText(), "base:/maps/test/test.dud");
    EXPECT_EQ(mScene->GetMapBoundary().GetPointCount(), 3);
    ASSERT_EQ(mScene->GetEntryExitPoints().GetCount(), 1);
    const EntryExitPoint* point = *mScene->GetEntryExitPoints().begin();
    EXPECT_EQ(point->mKind, EntryExitPoint::kExit);
    EXPECT_EQ(point->mVehicleType, 3);
    EXPECT_EQ(point->mPosition.y, 400.0f);
    EXPECT_EQ(mScene->GetCamera()->GetPosition().y, 600.0f);
    EXPECT_TRUE(mScene->IsBoundsEnabled());
    EXPECT_EQ(mScene->GetCameraStartPosition().z, 3.0f);
    EXPECT_EQ(mScene->GetCameraStartRotation().y, 45.0f);

    // weather, time, rendering, spots, gradients, pools
    EXPECT_EQ(mScene->GetRain().GetIntensity(), 0.5f);
    EXPECT_EQ(mScene->GetMeteor().GetIntensity(), 0.25f);
    EXPECT_EQ(mScene->GetSnow().GetIntensity(), 0.75f);
    EXPECT_EQ(mScene->GetFog().GetMode(), 1);
    EXPECT_EQ(mScene->GetFog().GetStart(), 2.0f);
    EXPECT_EQ(mScene->GetFog().GetFade(), 4.0f);
    EXPECT_EQ(mScene->GetFog().GetColorComponent(1), 200);
    EXPECT_EQ(mScene->GetWind().GetDirection(), 270.0f);
    EXPECT_FLOAT_EQ(mScene->GetStorm().GetIntensity(), 0.6f);
    EXPECT_FLOAT_EQ(mScene->GetFlash().GetIntensity(), 0.3f);
    for (auto [read, wrote] : {std::pair{g_parts.sun, written.sun},
                               {g_parts.router, written.router},
                               {g_parts.ambient, written.ambient},
                               {g_parts.radar, written.radar}})
        EXPECT_EQ(read, wrote);
    EXPECT_EQ(mScene->GetTimeOfDay(), (SceneTime{18, 30, 15}));
    // The time is kept twice, in the scene and in its sun light. The load must pass it on to the
    // sun, or the sky would show another hour than the clock.
    EXPECT_EQ(mScene->GetSun()->GetHours(), 18);
    EXPECT_EQ(mScene->GetTimeSpeed(), 4);
    EXPECT_EQ(mScene->GetSunIntensity(), 0.7f);
    EXPECT_TRUE(mScene->IsBloomActive());
    EXPECT_EQ(mScene->GetGlowScale(), 0.9f);
    EXPECT_EQ(mScene->GetToneContrast(), 1.1f);
    ASSERT_EQ(mScene->GetBloodSpots().size(), 1u);
    EXPECT_EQ(mScene->GetBloodSpots().front()->mSize, 3.0f);
    EXPECT_EQ(mScene->GetBurnedSpots().size(), 1u);
    EXPECT_TRUE(mScene->GetTrackPrints().empty());
    EXPECT_STREQ(mScene->GetAmbientGradient().GetText(), "dusk.tga");
    EXPECT_STREQ(mScene->GetSunGradient().GetText(), "sun.tga");
    const MessagePool* pool = mScene->GetMessagePool(BLString("Harbour"));
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->mMessages.GetCount(), 2);
    EXPECT_TRUE(pool->mMessages.GetTail()->mItem == BLWString(u"Over here"));
    EXPECT_STREQ(mScene->GetDefaultMessagePool().GetText(), "Harbour");

    // waypoints, places, scoring, current, music, voice grid, map flag
    EXPECT_TRUE(mScene->GetWaypoints(0).empty());
    // Player 2's two points must come back in the order they were added, since the comparison is
    // by position; player 0, who has none, must stay empty.
    EXPECT_EQ(mScene->GetWaypoints(2), (std::vector<EScene::MapPoint>{{30.0f, 40.0f}, {50.0f, 60.0f}}));
    EXPECT_EQ(mScene->GetBasePosition().y, 222.0f);
    EXPECT_EQ(mScene->GetTargetPosition().x, 333.0f);
    EXPECT_STREQ(mScene->GetTargetName().GetText(), "Depot");
    for (int32_t i = 0; i < EScene::kScoringValues; ++i)
        EXPECT_EQ(mScene->GetScoringValue(i), 1000 + i) << i;
    EXPECT_FLOAT_EQ(k7_musiclevel.GetFloat(), 0.4f);
    EXPECT_TRUE(g_parts.startedSoundtrack.IsEmpty());
    EXPECT_EQ(mScene->GetVoiceGridCellSize(), 800.0f);
    EXPECT_EQ(mScene->GetVoiceGridRows(), 14);
    ASSERT_NE(mScene->FindVoiceLocation(BLString("Bridge")), nullptr);
    EXPECT_EQ(mScene->FindVoiceLocation(BLString("Bridge"))->mValue, 3);
    EXPECT_EQ(mScene->GetMapFlag(), 1);

    // the loading page ran up to 1, and the music goes on
    EXPECT_EQ(g_parts.lastProgress, 1.0f);
    EXPECT_GT(g_parts.progressReports, 10);
    EXPECT_FALSE(EMusicManager::GetInstance()->IsPaused());
}

TEST_F(SaveBodyTest, WrittenReadAndWrittenAgainTheBodyIsTheSame)
{
    Populate();
    // (without the decals: QueryStampsAndGroupedDecalsAreWrittenAgainAsTheyWereSaved has them)
    std::vector<EActor*> decals;
    // The decals are collected first and removed afterwards. Removing one during the walk would
    // take away the node from which the next step is made.
    for (auto* node = mScene->GetActors().First(); node != nullptr; node = mScene->GetActors().Next(node))
    {
        if (node->mValue->GetType() == kActorDecal)
            decals.push_back(node->mValue);
    }
    ASSERT_FALSE(decals.empty());
    for (EActor* decal : decals)
        mScene->RemoveActor(decal);
    const std::string bytes = WriteBody();
    mScene->Reset();
    ASSERT_TRUE(ReadBody(bytes)) << Lines();
    const std::string again = WriteBody();
    // The form with both end iterators copes with bodies of different length. Only the position of
    // the first difference is printed: EXPECT_EQ would put two bodies of more than half a megabyte
    // into the message.
    const auto differ = std::mismatch(bytes.begin(), bytes.end(), again.begin(), again.end());
    EXPECT_TRUE(again == bytes) << "first difference at byte " << (differ.first - bytes.begin()) << " of "
                                << bytes.size() << " and " << again.size();
}

// The grid's query stamps the actors carry, the counter and the decals'
// grouping marks come back as the save holds them: the grouping that the
// load makes anew leaves them alone.
TEST_F(SaveBodyTest, QueryStampsAndGroupedDecalsAreWrittenAgainAsTheyWereSaved)
{
    Populate();
    SceneGrid& grid = mScene->GetGrid();
    // two decals side by side make one group; a third stands alone
    std::vector<EDecal*> decals;
    // With a width of 64, the decals at 0 and 100 are near enough to be grouped, and the one at
    // 6000 is far from both.
    for (const float x : {0.0f, 100.0f, 6000.0f})
    {
        decals.push_back(EActor::AsDecal(mScene->CreateDecal()));
        ASSERT_NE(decals.back(), nullptr);
        decals.back()->SetWidth(64.0f);
        decals.back()->SetHeight(64.0f);
        decals.back()->SetPosition(kit::Vector(x, 0.0f, 0.0f, 1.0f));
        decals.back()->Rebuild();
    }
    // The second decal is then marked with -1 as taken into the first one's group, while the lone
    // third keeps the positive stamp of its own query. Both kinds of mark have to survive the
    // save.
    mScene->GroupDecalVisibility();
    ASSERT_EQ(decals[1]->mQueryStamp, -1);
    ASSERT_GT(decals[2]->mQueryStamp, 0);
    const int32_t lone = decals[2]->mQueryStamp;
    // the plain object stands in the grid and was met by a query of the game
    mPlain->ExtendBoundingBox(2950.0f, 2950.0f, 0.0f);
    mPlain->ExtendBoundingBox(3050.0f, 3050.0f, 100.0f);
    grid.InsertActor(mPlain);
    // The point (3000, 3000) lies between the corners given to the plain object, so the query
    // meets it and stamps it. The counter is read only after this, because the query itself moves
    // it on.
    ASSERT_TRUE(grid.CollectActorsNearPoint(3000.0f, 3000.0f, 0.0f, 200.0f, kActorObject));
    const int32_t counter = grid.GetStamp();
    ASSERT_EQ(mPlain->mQueryStamp, counter);
    // IDs and stamps are noted as numbers while the actors still exist. After Reset the pointers
    // in decals and mPlain must not be followed any more.
    const int32_t expected[][2] = {
        {mPlain->GetId(), counter}, {decals[1]->GetId(), -1}, {decals[2]->GetId(), lone}};

    const std::string bytes = WriteBody();
    mScene->Reset();
    ASSERT_TRUE(ReadBody(bytes)) << Lines();
    EXPECT_EQ(mScene->GetGrid().GetStamp(), counter);
    for (const auto& [id, stamp] : expected)
    {
        const EActor* back = mScene->GetActor(id);
        ASSERT_NE(back, nullptr) << id;
        EXPECT_EQ(back->mQueryStamp, stamp) << id;
    }
    const std::string again = WriteBody();
    const auto differ = std::mismatch(bytes.begin(), bytes.end(), again.begin(), again.end());
    EXPECT_TRUE(again == bytes) << "first difference at byte " << (differ.first - bytes.begin()) << " of "
                                << bytes.size() << " and " << again.size();
}

TEST_F(SaveBodyTest, ALoneFireObjectOfAMapComesBackAndWritesTheSameBody)
{
    StartGame(0);
    // the map: one fire object on its own
    ScenePartHooks& parts = GetScenePartHooks();
    // A map file has a router chunk of its own, which InstallParts does not provide. A single zero
    // count stands for an empty one, and the reader starts from -1 so that a failed read cannot
    // pass for that zero.
    parts.writeRouterMapChunk = [](BLFile* file) { return maprecord::WriteInt(file, 0); };
    parts.readRouterMapChunk = [](BLFile* file)
    {
        int32_t count = -1;
        return maprecord::ReadInt(file, count) && count == 0;
    };
    mScene->SetTerrainFile(BLString("base:/maps/town/town.dud"));
    auto* placed = EActor::AsFireObject(mScene->CreateFireObject(false));
    ASSERT_NE(placed, nullptr);
    placed->SetName(BLWString(u"campfire"));
    placed->SetTransform(kit::Vector(120.0f, -40.0f, 5.0f), kit::Matrix3());
    placed->SetOuterRadius(90.0f);
    placed->SetInnerRadius(30.0f);
    const int32_t id = placed->GetId();
    {
        BLFile* out = OpenWrite("lone.map");
        ASSERT_TRUE(mScene->SaveMap(out));
        Close(out);
    }
    const std::string map = mDir.Read("lone.map");
    mScene->Reset();
    {
        BLFile* in = OpenRead("lone-in.map", map);
        ASSERT_TRUE(mScene->LoadMap(in)) << Lines();
        Close(in);
    }
    EFireObject* fire = EActor::AsFireObject(mScene->GetActor(id));
    ASSERT_NE(fire, nullptr);
    // Set only after the map has been written and loaded, so the 60 checked at the end can have
    // come through the save body alone.
    fire->SetTemperature(60.0f);

    // saved, loaded and saved again
    const std::string bytes = WriteBody();
    mScene->Reset();
    ASSERT_TRUE(ReadBody(bytes)) << Lines();
    EFireObject* back = EActor::AsFireObject(mScene->GetActor(id));
    ASSERT_NE(back, nullptr);
    // Exactly one fire object without an owner: the load must neither drop it nor make a second
    // one beside it.
    EXPECT_EQ(mScene->GetMapOfKind(kActorFireObject)->GetCount(), 1);
    EXPECT_EQ(back->GetOwner(), nullptr);
    EXPECT_STREQ(back->GetNameA().GetText(), "campfire");
    EXPECT_FLOAT_EQ(back->GetPosition().y, -40.0f);
    EXPECT_FLOAT_EQ(back->GetOuterRadius(), 90.0f);
    EXPECT_FLOAT_EQ(back->GetInnerRadius(), 30.0f);
    EXPECT_FLOAT_EQ(back->GetTemperature(), 60.0f);
    const std::string again = WriteBody();
    const auto differ = std::mismatch(bytes.begin(), bytes.end(), again.begin(), again.end());
    EXPECT_TRUE(again == bytes) << "first difference at byte " << (differ.first - bytes.begin()) << " of "
                                << bytes.size() << " and " << again.size();
}

TEST_F(SaveBodyTest, HousesPlainObjectsAndPersonsComeBackAsTheirOwnClasses)
{
    Populate();
    const EScene::ActorMap* houses = mScene->GetMapOfKind(kActorHouse);
    ASSERT_EQ(houses->GetCount(), 1);
    const int32_t houseId = houses->First()->mKey;
    mScene->GetActor(houseId)->SetName(BLWString(u"Old mill"));
    // Populate has already named another object "Barrel", so a search by name would not tell the
    // two apart. The actors are therefore followed by their IDs, taken before the scene is
    // emptied.
    mPlain->SetName(BLWString(u"Barrel"));
    const int32_t plainId = mPlain->GetId();
    const int32_t personId = mPerson->GetId();
    const std::string bytes = WriteBody();
    mScene->Reset();

    ASSERT_TRUE(ReadBody(bytes)) << Lines();
    EHouse* house = EActor::AsHouse(mScene->GetActor(houseId));
    EObject* plain = EActor::AsObject(mScene->GetActor(plainId));
    EPerson* person = EActor::AsPerson(mScene->GetActor(personId));
    ASSERT_NE(house, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(house->GetNameA(), "Old mill");
    EXPECT_EQ(plain->GetNameA(), "Barrel");
    EXPECT_EQ(person->GetNameA(), "Paramedic");
    // each in its kind's list and among the generic objects, once
    EXPECT_EQ(mScene->GetMapOfKind(kActorHouse)->FindValue(houseId), house);
    // The directory gives only an ID and a kind for each actor. The load must create the right
    // class from that and file the same object under its kind; comparing pointers shows it is no
    // second copy.
    EXPECT_EQ(mScene->GetMapOfKind(kActorObject)->FindValue(plainId), plain);
    EXPECT_EQ(mScene->GetMapOfKind(kActorPerson)->FindValue(personId), person);
    EXPECT_EQ(mScene->GetGenericObject(houseId), house);
}

TEST_F(SaveBodyTest, PathsAndStreetsComeBackWithTheirLines)
{
    Populate();
    auto* path = static_cast<EPath*>(mScene->CreatePath());
    ASSERT_NE(path, nullptr);
    path->GetCentreLine().AddPoint(0.0f, 0.0f, 0.0f, false);
    path->GetCentreLine().AddPoint(1000.0f, 0.0f, 0.0f, false);
    path->SetKind(kPathPingPong);
    path->mPreferred = true;
    // Made with ID -1 and registered by the AddActor call that follows, so the ID is read from the
    // street only later, once the scene has taken it.
    auto* street = static_cast<EStreet*>(mScene->CreateActor(kActorStreet, -1, 0, false));
    ASSERT_EQ(mScene->AddActor(street, false), street);
    street->GetCentreLine().AddPoint(0.0f, 500.0f, 0.0f, false);
    street->GetCentreLine().AddPoint(1000.0f, 500.0f, 0.0f, false);
    street->UpdateWidths();
    street->SetStreetType(EStreet::kWaterStreet);
    const int32_t pathId = path->GetId();
    const int32_t streetId = street->GetId();
    const std::string bytes = WriteBody();
    mScene->Reset();

    ASSERT_TRUE(ReadBody(bytes)) << Lines();
    EPath* pathBack = EActor::AsPath(mScene->GetActor(pathId));
    EStreet* streetBack = EActor::AsStreet(mScene->GetActor(streetId));
    ASSERT_NE(pathBack, nullptr);
    ASSERT_NE(streetBack, nullptr);
    EXPECT_EQ(pathBack->GetKind(), kPathPingPong);
    EXPECT_TRUE(pathBack->mPreferred);
    // No width is set in this test, so 200 is what a path point has by default. Lane and side line
    // are checked for two points because they accompany a centre line of two points.
    EXPECT_FLOAT_EQ(pathBack->GetWidth(pathBack->GetCentreLine().GetPoint(0)), 200.0f);
    EXPECT_EQ(pathBack->GetLane().GetPointCount(), 2);
    EXPECT_EQ(streetBack->GetStreetType(), EStreet::kWaterStreet);
    EXPECT_EQ(streetBack->GetSideA().GetPointCount(), 2);
    EXPECT_EQ(mScene->GetMapOfKind(kActorPath)->FindValue(pathId), pathBack);
}

TEST_F(SaveBodyTest, TheScoringValuesAreStoredInTheirOwnOrder)
{
    StartGame(0);
    // Each value is its index plus one, so the stored run reads as a permutation: the 21 that
    // comes first is the value at index 20, the 9 in fourth place that at index 8.
    for (int32_t i = 0; i < EScene::kScoringValues; ++i)
        mScene->SetScoringValue(i, i + 1);
    const std::string bytes = WriteBody();
    // the 26 values stand behind the target name "" and before the grid:
    // find the run 21, 20, 19, 9 that begins them
    const int32_t expected[EScene::kScoringValues] = {21, 20, 19, 9, 8, 7,  15, 14, 13, 12, 11, 10, 6,
                                                      5,  4,  3,  2, 1, 26, 18, 17, 16, 22, 23, 24, 25};
    // The numbers are compared as raw bytes of 26 * 4 = 104, so the whole run must stand in the
    // body without a gap. Changing the order in the writer would make existing saves load their
    // scores into the wrong places.
    std::string run(sizeof(expected), '\0');
    std::memcpy(run.data(), expected, sizeof(expected));
    EXPECT_NE(bytes.find(run), std::string::npos);
}

TEST_F(SaveBodyTest, OlderBodiesReadWhatTheyHold)
{
    Populate();
    // the controller's section begins with the fade's start: a marker
    constexpr uint32_t kFadeMarker = 0x5EC71A2Bu;
    // The tick source is fixed before the fade starts, so the fade's start time becomes the
    // marker, and the controller's section can be found by searching for these four bytes.
    QOR::Game::GetInstance()->SetTickSource([]() -> uint32_t { return kFadeMarker; });
    QOR::Game::GetInstance()->StartFadeOut();
    // the vehicle's siren file, which bodies older than 279 do not hold
    const std::string siren = "mod:SirenMark.wav";
    mVehicle->mSirenSoundFile = BLWString(siren.c_str());
    // The text as the body holds it: a four-byte length in units, then two bytes per unit. The 17
    // characters of the name give 4 + 34 = 38 bytes. Setting only the first length byte is enough
    // below 256 units.
    std::string sirenText(4, '\0');
    sirenText[0] = static_cast<char>(siren.size());
    for (char c : siren)
        sirenText += std::string{c, '\0'};
    // the mission's countdown stands right behind its hint records, which
    // bodies older than 289 do not hold (here none: their count alone)
    EMission* mission = QOR::Game::GetInstance()->GetMission();
    ASSERT_NE(mission, nullptr);
    mission->StartCountdown(0x123457);
    // Read back from the mission and not taken from the argument, so the pattern searched for is
    // the number the mission really writes.
    const int32_t countdown = mission->GetCountdownTicks();
    std::string countdownText(4, '\0');
    std::memcpy(countdownText.data(), &countdown, 4);
    const std::string current = WriteBody();
    int32_t version = 0;
    std::memcpy(&version, &current[kValuesAt], 4);
    // The cuts below turn exactly this layout into older ones. When the body's version rises, this
    // check stops the test until the cuts have been adapted.
    ASSERT_EQ(version, 291);
    // base game: the empty mod name is its length alone
    const size_t clockAt = kValuesAt + 4 + 4;
    constexpr size_t kClockBytes = 16;

    // behind the free slot lists: the voice grid (24 bytes), one location
    // ("Bridge": 4 + 6, a vector, an int) and the map flag
    const size_t tail = 24 + 4 + (4 + 6 + 12 + 4) + 1;
    // bodies older than 289 hold 38 lists: the last two (empty) go
    auto older = [&](int32_t olderVersion, bool withClock)
    {
        // Works on a copy of the current body and takes out what the older version lacks. The
        // clock's place, byte 13, lies before all the cuts and stays right; the lists' end is
        // computed from the back, so the earlier cuts do not disturb it.
        std::string old = current;
        PutInt(old, kValuesAt, olderVersion);
        const size_t countdownAt = old.find(countdownText);
        EXPECT_NE(countdownAt, std::string::npos);
        // Makes sure that the four bytes ahead of the countdown are the zero count of hint
        // records. If the mission had hints, their records would lie between, and erasing four
        // bytes would damage the body.
        EXPECT_EQ(old.substr(countdownAt - 4, 4), std::string(4, '\0'));
        old.erase(countdownAt - 4, 4);
        if (olderVersion < EVehicle::kFirstSaveWithSirenFile)
        {
            const size_t at = old.find(sirenText);
            EXPECT_NE(at, std::string::npos);
            old.erase(at, sirenText.size());
        }
        // The tail is 24 + 4 + 26 + 1 = 55 bytes long. The eight bytes before it are the counts of
        // the last two lists, both zero, which is checked before they are erased.
        const size_t listsEnd = old.size() - tail;
        EXPECT_EQ(old.substr(listsEnd - 8, 8), std::string(8, '\0'));
        old.erase(listsEnd - 8, 8);
        if (!withClock)
        {
            // older bodies hold the clock inside the controller's section,
            // behind the fade's start and state
            const std::string clock = old.substr(clockAt, kClockBytes);
            old.erase(clockAt, kClockBytes);
            std::string marker(4, '\0');
            std::memcpy(marker.data(), &kFadeMarker, 4);
            const size_t section = old.find(marker);
            EXPECT_NE(section, std::string::npos);
            // Behind the marker come four bytes of fade start and four of state, hence section +
            // 8. The clock was erased from the head first, so the section is searched for in the
            // already shortened text.
            old.insert(section + 8, clock);
        }
        return old;
    };

    // 271: no clock record either
    for (auto [olderVersion, withClock] : {std::pair{271, false}, {288, true}})
    {
        mScene->Reset();
        ASSERT_TRUE(ReadBody(older(olderVersion, withClock))) << olderVersion << Lines();
        EXPECT_EQ(mScene->GetNextActorId(), 40);
        EXPECT_EQ(Ids(mScene->GetFreeVehicleSlots(0)), mFreeSlots);
        EXPECT_EQ(mScene->GetVoiceGridRows(), 14);
        EXPECT_EQ(mScene->GetMapFlag(), 1);
        // The radar part and what follows it are read right only if all earlier cuts matched the
        // version's layout; a few bytes too many or too few would shift the tag.
        EXPECT_EQ(g_parts.radar, 7.5f);
    }
    std::string old = older(291, true);
    // a 291 body cut like that is short
    PutInt(old, kValuesAt, 291);
    // The same cuts under the current version number leave the body 12 bytes short, so it must be
    // refused. This shows that the reader goes by the version and does not guess from the data.
    EXPECT_FALSE(ReadBody(old));
}

TEST_F(SaveBodyTest, TheRadarPartIsAlwaysThere)
{
    Populate();
    // written without an interface: a default radar's part
    g_parts.interfaceExists = false;
    const std::string withoutInterface = WriteBody();
    g_parts.interfaceExists = true;
    g_parts.radar = 9.0f;
    ASSERT_TRUE(ReadBody(withoutInterface)) << Lines();
    // The 9 set before the load must give way to the default radar's 0, so the part was really
    // read into the interface and not passed over.
    EXPECT_EQ(g_parts.radar, 0.0f);
    // what follows the part is read in its place
    EXPECT_EQ(Ids(mScene->GetFreeVehicleSlots(0)), mFreeSlots);
    EXPECT_EQ(mScene->GetMapFlag(), 1);

    // written with one, read without: the part goes into a throw-away radar
    g_parts.radar = 7.5f;
    const std::string withInterface = WriteBody();
    g_parts.interfaceExists = false;
    g_parts.radar = 1.0f;
    ASSERT_TRUE(ReadBody(withInterface)) << Lines();
    EXPECT_EQ(g_parts.throwAwayRadar, 7.5f);
    // The interface's own value must stay at 1: without an interface the stored 7.5 goes only into
    // the throw-away radar.
    EXPECT_EQ(g_parts.radar, 1.0f);
    EXPECT_EQ(mScene->GetVoiceGridRows(), 14);

    // a failing radar read has its line
    g_parts.failingRead = 41;
    mConsole->Forget();
    EXPECT_FALSE(ReadBody(withInterface));
    EXPECT_TRUE(mConsole->Has("QORInterface::Radar->SerializeFrom failed"));
    EXPECT_FALSE(mScene->IsLoadingSaveGame());
}

TEST_F(SaveBodyTest, RefusedBeforeTheSceneIsEmptied)
{
    StartGame(0);
    const std::string bytes = WriteBody();
    // Made after the body was written, so the body does not know it. Finding the same pointer
    // after a refusal proves that the scene was not emptied.
    EActor* kept = mScene->CreateDecal();
    ASSERT_NE(kept, nullptr);

    struct Case
    {
        const char* what;
        std::function<std::string()> body;
        const char* line;
    };
    const Case cases[] = {
        {"version 292",
         [&]
         {
             std::string b = bytes;
             PutInt(b, kValuesAt, 292);
             return b;
         },
         "Wrong fileversion detected!"},
        {"a foreign mod", [&] { return bytes; }, "Wrong mod in use!"},
        {"no version", [&] { return bytes.substr(0, kValuesAt + 2); }, "?Save game ends early"},
        {"no mod name", [&] { return bytes.substr(0, kValuesAt + 4); }, "?Save game ends early"},
    };
    for (const Case& c : cases)
    {
        // In the one case of a foreign mod the bytes are intact and the running mod differs: the
        // body was written under the empty name. The other cases run under that name too, so their
        // own reason is the one reported.
        k7_mod.SetWideText(std::string(c.what) == "a foreign mod" ? u"Firefighters" : u"");
        mConsole->Forget();
        EXPECT_FALSE(ReadBody(c.body())) << c.what;
        EXPECT_TRUE(mConsole->Has(c.line)) << c.what << ": " << Lines();
        EXPECT_EQ(mScene->GetActor(kept->GetId()), kept) << c.what;
        EXPECT_FALSE(mScene->IsLoadingSaveGame());
    }
    k7_mod.SetWideText(u"");

    // a part without its owner: neither written nor read
    GetScenePartHooks().router = SceneArchivePart();
    // With the router's hooks empty the writer must give up as well. The read then uses the
    // complete body from the beginning of the test, so the refusal comes from the missing owner
    // and not from the data.
    WriteBody(false);
    mConsole->Forget();
    EXPECT_FALSE(ReadBody(bytes));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 1u);
    EXPECT_EQ(mScene->GetActor(kept->GetId()), kept);
}

TEST_F(SaveBodyTest, DirectoryAndStateFailures)
{
    StartGame(0);
    struct Case
    {
        const char* what;
        std::function<void(EArchive&)> write;
        const char* line;
    };
    // One filed state: the ID under which it is filed, then the object's own record, which carries
    // its ID again. Here the two agree; the cases about foreign IDs write them by hand so that
    // they differ.
    auto state = [](EArchive& a, int32_t id)
    {
        a.WriteInt(id);
        EObject object;
        object.SetId(id);
        object.SerializeTo(&a);
    };
    const Case cases[] = {
        {"an unknown kind",
         [](EArchive& a)
         {
             a.WriteCount(1);
             a.WriteInt(5);
             a.WriteInt(3);
         },
         "?Save game: unknown actor type 3 (ID = 5)"},
        {"an identifier listed twice",
         [](EArchive& a)
         {
             // The two entries have different kinds, so the second cannot be taken for a harmless
             // repetition of the first. It must be refused, because an actor map holds one actor
             // per ID.
             a.WriteCount(2);
             a.WriteInt(5);
             a.WriteInt(kActorObject);
             a.WriteBool(false);
             a.WriteInt(5);
             a.WriteInt(kActorDecal);
         },
         "?Save game: actor ID 5 is listed twice"},
        {"a state whose identifier is not in the directory",
         [&](EArchive& a)
         {
             a.WriteCount(1);
             a.WriteInt(5);
             a.WriteInt(kActorObject);
             a.WriteBool(false);
             a.WriteCount(0);
             state(a, 6);
         },
         "node->GetElement()->SerializeFrom failed (ID = 6)"},
        {"a state cut short",
         [&](EArchive& a)
         {
             a.WriteCount(2);
             a.WriteInt(5);
             a.WriteInt(kActorObject);
             a.WriteBool(false);
             a.WriteInt(6);
             a.WriteInt(kActorObject);
             a.WriteBool(true);
             a.WriteCount(0);
             // The state of 6 is complete and comes first, although 5 is listed first. The error
             // must name 5, which shows that states are matched by their ID and not by their place
             // in the directory.
             state(a, 6);
             a.WriteInt(5);
         },
         "node->GetElement()->SerializeFrom failed (name = Unnamed, ID = 5)"},
        // the record under 5 carries identifier 6, the one of the other
        // actor: a read that took it would leave two actors named 6
        {"a state naming another actor's identifier",
         [](EArchive& a)
         {
             a.WriteCount(2);
             a.WriteInt(5);
             a.WriteInt(kActorObject);
             a.WriteBool(false);
             a.WriteInt(6);
             a.WriteInt(kActorObject);
             a.WriteBool(false);
             a.WriteCount(0);
             a.WriteInt(5);
             EObject object;
             object.SetId(6);
             object.SerializeTo(&a);
         },
         "?Save game: the state filed under actor ID 5 names ID 6"},
        {"a state naming an identifier of no actor",
         [](EArchive& a)
         {
             a.WriteCount(1);
             a.WriteInt(5);
             a.WriteInt(kActorObject);
             a.WriteBool(false);
             a.WriteCount(0);
             a.WriteInt(5);
             EObject object;
             object.SetId(9);
             object.SerializeTo(&a);
         },
         "?Save game: the state filed under actor ID 5 names ID 9"},
    };
    for (const Case& c : cases)
    {
        mConsole->Forget();
        EXPECT_FALSE(ReadBody(HandBody(c.write))) << c.what;
        EXPECT_TRUE(mConsole->Has(c.line)) << c.what << ": " << Lines();
        EXPECT_FALSE(mScene->IsLoadingSaveGame());
        // every actor stays filed under its own identifier
        const EScene::ActorMap& actors = mScene->GetActors();
        // Walks the map even after a failed load, because an ID taken over from a bad record would
        // leave an actor filed under a key that is no longer its own.
        for (EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
        {
            EXPECT_EQ(node->mValue->GetId(), node->mKey) << c.what;
        }
        // what was read stays for the caller's recovery, and goes cleanly
        mScene->Clear();
    }
}

TEST_F(SaveBodyTest, AWrongTerrainSizeIsRefused)
{
    StartGame(0);
    std::string bytes = HandBody([](EArchive&) {});
    // height and width stand before the heights block (length + bytes)
    const size_t widthAt = bytes.size() - 513 * 513 * 2 - 4 - 4;
    // The four bytes directly before the block's length are the second of the two size values.
    // With 512 in place of 513 the size is wrong although the heights themselves are complete.
    PutInt(bytes, widthAt, 512);
    EXPECT_FALSE(ReadBody(bytes));
    EXPECT_TRUE(mConsole->Has("?Invalid map size"));
}

TEST_F(SaveBodyTest, SelectionsSkipWhatIsNoObjectAndTheSoundtrackStarts)
{
    Populate();
    g_parts.soundtrack = BLString("Theme");
    k7_musiclevel.SetFloat(0.8f);
    // The level 0.8 is written now and the setting is put to 0 before the load, so the check at
    // the end can tell whether the level went to the soundtrack hook or into the setting.
    std::string bytes = WriteBody();
    // the acting player's selection names an identifier without an object
    const int32_t personId = mPerson->GetId();
    // the four selections: (1, person), (0), (1, vehicle), (0)
    const int32_t selections[6] = {1, personId, 0, 1, mVehicle->GetId(), 0};
    std::string entry(sizeof(selections), '\0');
    std::memcpy(entry.data(), selections, sizeof(selections));
    const size_t at = bytes.find(entry);
    ASSERT_NE(at, std::string::npos);
    // The pattern of six numbers must occur once only, otherwise the patch could hit another
    // place. At + 4 skips the count of player 0's selection and lands on the person's ID.
    ASSERT_EQ(bytes.find(entry, at + 1), std::string::npos);
    PutInt(bytes, at + 4, 9999);
    k7_musiclevel.SetFloat(0.0f);
    ASSERT_TRUE(ReadBody(bytes)) << Lines();
    // An ID without an actor is left out and the load goes on: player 0 ends with nothing
    // selected, while player 2's entry further on is still read correctly.
    EXPECT_TRUE(mScene->GetSelectionOf(0).empty());
    EXPECT_EQ(mScene->GetSelectionOf(2).size(), 1u);
    EXPECT_STREQ(g_parts.startedSoundtrack.GetText(), "Theme");
    EXPECT_FLOAT_EQ(g_parts.startedLevel, 0.8f);
    EXPECT_FLOAT_EQ(k7_musiclevel.GetFloat(), 0.0f);
}

TEST_F(SaveBodyTest, ABodyCutAnywhereIsRefusedCleanly)
{
    Populate();
    const std::string bytes = WriteBody();
    // everything behind the heights, cut at many places
    // version, mod, clock, counter, no prototypes, the size, the block
    const size_t heightsEnd = kValuesAt + 4 + 4 + 16 + 4 + 4 + 8 + 4 + 513 * 513 * 2;
    // every few bytes from inside the heights to the last value (each read
    // takes its time: the heights alone are half a megabyte)
    const size_t step = (bytes.size() - heightsEnd) / 24 + 1;
    // The first cut lies 100 bytes inside the heights block, the others are spread to the end of
    // the body in about 25 steps. The loop stops before the full length, so each body tried lacks
    // at least one byte.
    for (size_t cut = heightsEnd - 100; cut < bytes.size(); cut += step)
    {
        EXPECT_FALSE(ReadBody(bytes.substr(0, cut))) << cut;
        EXPECT_FALSE(mScene->IsLoadingSaveGame());
        // A load halts the music while it runs. The failing ways out must let it go on too, or a
        // refused save would leave the game silent.
        EXPECT_FALSE(EMusicManager::GetInstance()->IsPaused());
    }
    // The whole body must still load after all these failures on the same scene, which shows that
    // none of them left a state behind that blocks the next load.
    ASSERT_TRUE(ReadBody(bytes));
}

} // namespace

namespace
{

TEST_F(SaveBodyTest, AStormOrFlashRecordCutShortHasItsOwnLine)
{
    StartGame(0);
    // The three values have uncommon bit patterns, so searching for their four bytes finds the
    // records themselves. A plain 0.5 could turn up in many other places.
    mScene->GetWind().SetDirection(123.25f);
    mScene->GetStorm().SetIntensity(0.43217f);
    mScene->GetFlash().SetIntensity(0.81234f);
    const std::string bytes = WriteBody();
    auto at = [&bytes](float value, size_t from)
    {
        std::string pattern(4, '\0');
        std::memcpy(pattern.data(), &value, 4);
        return bytes.find(pattern, from);
    };
    const size_t wind = at(123.25f, 0);
    ASSERT_NE(wind, std::string::npos);
    // The search starts at the wind's value, since storm and flash are stored behind it. That
    // keeps an accidental match in the earlier parts of the body from being taken.
    const size_t storm = at(0.43217f, wind);
    const size_t flash = at(0.81234f, wind);
    ASSERT_NE(storm, std::string::npos);
    ASSERT_NE(flash, std::string::npos);
    ASSERT_LT(storm, flash);
    // Storm + 2 ends the body in the middle of the storm's intensity. Flash + 6 lies two bytes
    // beyond the flash's intensity, inside the value after it, so the storm record is complete and
    // the flash record is the one that fails.
    for (const auto& [cut, line] : {std::pair{storm + 2, "mStorm->SerializeFrom failed"},
                                    std::pair{flash + 6, "mFlash->SerializeFrom failed"}})
    {
        mConsole->Forget();
        EXPECT_FALSE(ReadBody(bytes.substr(0, cut))) << line;
        EXPECT_TRUE(mConsole->Has(line)) << Lines();
        EXPECT_FALSE(mScene->IsLoadingSaveGame());
    }
}

} // namespace
