// The map file's scene chunk: a populated scene written and read back, older
// chunk versions built by hand, and damaged chunks refused.

#include "game/map/EStartEntryPoint.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EWaitingPoint.h"
#include "game/scene/CameraLocation.h"
#include "game/scene/EScene_MapChunk.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/scene/SceneRegistries.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EDecal.h"
#include "game/world/EFireObject.h"
#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/FSDeviceBase.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "render/PhysicsManager.h"
#include "render/Terrain.h"

#include "../world/WorldRecordHelpers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

// Shared settings of the program. A map that stores 0, 0 as its base position is expected to take
// this pair instead.
extern ConsoleVar k7_defaultbasepos_x;
extern ConsoleVar k7_defaultbasepos_y;
// Decides whether prototype names are turned into their k7p form. The test of those names sets it
// to 0 and then to 2, and it stays at 2 afterwards.
extern ConsoleVar k7_loadbinary;

namespace
{

// Stands in front of the router's value, so the reading hook notices when the chunk reader arrives
// at the wrong offset instead of taking any number it finds there.
constexpr int32_t kRouterTag = 0x52545231;

// Options of a hand-built chunk of an older version.
struct OldChunk
{
    // The newest version the reader accepts; a chunk marked 310 is refused.
    int32_t version = 309;
    // 513 samples are 16 tiles of 32 cells plus the closing row. With two bytes for each sample
    // the full height block takes 526338 bytes.
    int32_t width = 513;
    int32_t height = 513;
    // heights cut to this many bytes (-1: all)
    int32_t heightBytes = -1;
    std::string floorFile = "base:/maps/x.dud";
    // Only the first entry is ever written, since the chunk ends with its record.
    std::vector<std::pair<int32_t, std::string>> objects; // stored type, chunk
    std::vector<std::string> decals;                      // map records
    std::string ambientGradient = "stored.tga";
    float baseX = 10.0f;
    float baseY = 20.0f;
    int32_t waypointLists = 3;
    float fogStart = 1.0f;
    float fogRange = 2.0f;
    float stormSpeed = 1.5f;
    // a decal list size other than the real one (-1: real)
    int32_t decalListSize = -1;
    // liquids listed (the chunk then ends inside the first one's record)
    int32_t liquids = 0;
    // an entry point record of this version (0: none)
    int32_t entryPointVersion = 0;
    // the prototype list; its count field when not -1
    std::vector<std::string> prototypes;
    // A count larger than the list makes the reader run into the end of the chunk while it looks
    // for names.
    int32_t prototypeCount = -1;
};

// Starts from the defaults above and lets the caller change only what its test is about, so that a
// chunk can be built inside a single expression.
template <typename Fn>
OldChunk Chunk(Fn set)
{
    OldChunk chunk;
    set(chunk);
    return chunk;
}

// Writes the sample's own index as its height, low byte first: sample 300 becomes the bytes 44 and
// 1. The index wraps at 65536, so sample 148000 holds 16928. An odd byte count ends in half a
// sample, which is how a block one byte short is made.
void Heights(RecordBytes& b, int32_t bytes)
{
    for (int32_t i = 0; i < bytes / 2; ++i)
        b.Byte(static_cast<uint8_t>(i & 0xFF)).Byte(static_cast<uint8_t>(i >> 8 & 0xFF));
    if (bytes % 2 != 0)
        b.Byte(0);
}

// Both map boundaries use this triangle, and the tests recognise a boundary that was read by its
// three points.
void Polygon(RecordBytes& b)
{
    PolygonRecord(b, 258, {{0, 0}, {100, 0}, {100, 100}});
}

// The chunk of the given version, field by field, gated as the versions
// introduced the fields; every actor list is empty but the decals.
std::string BuildChunk(const OldChunk& c)
{
    const int32_t v = c.version;
    std::string out;
    RecordBytes b;
    // Moves what has been collected to the result and starts afresh, so that finished records,
    // which are already raw bytes, can be put between the fields in the right order. A return
    // after a flush must put out in front of what it adds.
    auto flush = [&]
    {
        out += b.Str();
        b = RecordBytes();
    };
    b.Int(v);
    if (v >= 292)
        b.Byte(7);
    // 4000 is the next actor identifier, which the tests read back from the scene.
    b.Int(4000).Int(c.width).Int(c.height);
    Heights(b, c.heightBytes >= 0 ? c.heightBytes : c.width * c.height * 2);
    // A cut height block is the last thing in the chunk, so the reader meets the end of the file
    // inside the heights or right behind them.
    if (c.heightBytes >= 0)
        return b.Str();
    b.Narrow(c.floorFile);
    if (v >= 295)
        b.Float(2.0f).Float(0.5f);
    if (v >= 296)
        b.Float(0.1f).Float(1.2f).Float(0.9f);
    if (v >= 297)
        b.Byte(1).Float(0.1f).Float(2.0f).Float(0.5f).Float(0.2f).Float(0.7f);
    if (v >= 263)
        Polygon(b);
    if (v >= 285)
        Polygon(b);
    // The object count comes before the prototype list and the objects come after it, so a wrongly
    // read list also spoils the first object's type.
    b.Int(static_cast<int32_t>(c.objects.size()));
    if (v >= 279)
    {
        b.Int(c.prototypeCount >= 0 ? c.prototypeCount : static_cast<int32_t>(c.prototypes.size()));
        for (const std::string& name : c.prototypes)
        {
            // Names are wide from 290 on and narrow before; a reader that mixes up the two forms
            // loses its place in the chunk.
            if (v >= 290)
                b.Wide(name);
            else
                b.Narrow(name);
        }
    }
    for (const auto& [type, chunk] : c.objects)
    {
        // no object can be read yet: the chunk ends with the first record
        b.Int(type);
        flush();
        return out + chunk;
    }
    b.Int(c.liquids);
    // The record stops after its version number, 259, so a reader that goes on to the liquid's
    // fields finds nothing.
    if (c.liquids > 0)
        return out + b.Int(259).Str();
    // One zero count for each list that the version already has. Version 260 gets six of them:
    // 257, 258, three for 259, and 260. Version 263 gets all eight.
    for (int32_t since : {257, 258, 259, 259, 259, 260, 262, 262})
        if (v >= since)
            b.Int(0);
    if (v >= 261)
        b.Int(8).Int(30).Int(15);
    if (v >= 265 && c.entryPointVersion == 0)
        b.Int(0);
    else if (v >= 265)
    {
        // A single record with its version in front. Version 258 is read, while 259 is refused as
        // an invalid point.
        b.Int(1).Int(c.entryPointVersion).Int(0).Int(0);
        for (int i = 0; i < 7; ++i)
            b.Float(1.0f);
        b.Int(500);
    }
    if (v >= 266)
    {
        // The weather block runs in the order rain, hail, fog, storm, snow, wind and fog colour.
        // The intensities all differ, so a version gate that reads one field too many or too few
        // shows up as a wrong value in a later one.
        b.Float(0.5f);
        if (v >= 309)
            b.Float(0.25f);
        // From 307 on the fog has a mode, a start and a range; before that it is one single value,
        // which the reader has to turn into those three.
        if (v >= 307)
            b.Byte(1).Float(c.fogStart).Float(c.fogRange);
        else
            b.Float(0.1f);
        b.Float(0.3f);
        // This byte is present only before 283. A reader that does not step over it gets a wrong
        // snow value, since the snow follows directly.
        if (v < 283)
            b.Byte(9);
        if (v >= 307)
            b.Float(c.stormSpeed);
        b.Float(0.4f);
        if (v >= 269)
            b.Float(0.6f);
        // More than a full turn on purpose: the reader wraps 400 degrees to 40.
        if (v >= 306)
            b.Float(400.0f);
        if (v >= 270)
            b.Byte(10).Byte(20).Byte(30);
    }
    // The name is in the chunk from 267 on, but a map of version 303 still loads with default.tga;
    // only from 304 on is the stored name used.
    if (v >= 267)
        b.Narrow(c.ambientGradient);
    if (v >= 305)
        b.Narrow("sun.tga");
    // From 294 on the list has its size in bytes in front. The 4 covers the count that follows,
    // which is all an empty list consists of.
    if (v >= 294)
        b.Int(4).Int(0); // detail polygons
    else if (v >= 268)
        b.Int(0);
    for (int32_t since : {271, 272})
        if (v >= since)
            b.Int(0);
    if (v >= 273)
        b.Float(1).Float(2).Float(3).Float(45).Float(30).Float(0);
    if (v >= 274)
        b.Int(0);
    if (v >= 275)
        b.Int(0);
    if (v >= 276)
        b.Narrow("Default");
    for (int32_t since : {277, 278})
        if (v >= since)
            b.Int(0);
    // The base position comes first and then the target at 30, 40. The number of waypoint lists is
    // stored, so a chunk can hold more lists than the scene keeps.
    if (v >= 280)
    {
        b.Float(c.baseX).Float(c.baseY).Float(30.0f).Float(40.0f);
        b.Int(c.waypointLists);
        // List n holds n + 1 points, so list 2 has the three points 20, 21 and 22 with a y of 1.
        // Lists of different lengths show whether each one was read with its own count.
        for (int32_t list = 0; list < c.waypointLists; ++list)
        {
            b.Int(list + 1);
            for (int32_t k = 0; k <= list; ++k)
                b.Float(static_cast<float>(list * 10 + k)).Float(1.0f);
        }
    }
    if (v >= 281)
        b.Narrow("target");
    if (v >= 286)
    {
        RecordBytes count;
        count.Int(static_cast<int32_t>(c.decals.size()));
        std::string list = count.Str();
        for (const std::string& decal : c.decals)
            list += decal;
        // The size counts the four bytes of the list's count as well as the records, so it is 4
        // for a list without decals. The game skips the list by this number and the editor
        // compares it with what it has read.
        if (v >= 294)
            b.Int(c.decalListSize >= 0 ? c.decalListSize : static_cast<int32_t>(list.size()));
        flush();
        out += list;
    }
    // Versions before 308 store 23 scoring values and later ones 26. Each holds its position in
    // the file plus one, so the tests can tell which stored entry ended up in which place.
    if (v >= 282)
        for (int32_t i = 0; i < (v >= 308 ? 26 : 23); ++i)
            b.Int(i + 1);
    // The flash intensity came with 283, the same version that dropped the extra byte from the
    // weather block.
    if (v >= 283)
        b.Float(0.8f);
    // The sizes 256 and 256 are followed by 65536 bytes, and from 287 on 21 more bytes stand in
    // front of them. The router's tag comes right behind, so a wrong length here makes the router
    // hook fail.
    if (v >= 284)
    {
        if (v >= 287)
            for (int i = 0; i < 21; ++i)
                b.Byte(0);
        b.Int(256).Int(256);
        for (int i = 0; i < 256 * 256; ++i)
            b.Byte(static_cast<uint8_t>(i % 7));
    }
    // The same two numbers the fixture's writing hook would produce, so the reading hook takes
    // them and mRouterValue becomes 77.
    if (v >= 288)
        b.Int(kRouterTag).Int(77);
    if (v >= 289)
        b.Float(0).Float(1).Float(0).Float(0.5f).Float(1.5f);
    if (v >= 291)
        b.Float(5).Float(6).Float(7).Float(1000.0f).Int(20).Int(21).Int(0);
    if (v >= 293)
        b.Int(0);
    flush();
    return out;
}

// Adds two things to the scene fixture: a router whose whole state is one number, and a list of
// the progress values a load reports. The installed hooks capture this object and live outside it,
// so they must be gone before it is.
class MapChunkTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ScenePartHooks& parts = GetScenePartHooks();
        parts.writeRouterMapChunk = [this](BLFile* file)
        { return maprecord::WriteInt(file, kRouterTag) && maprecord::WriteInt(file, mRouterValue); };
        parts.readRouterMapChunk = [this](BLFile* file)
        {
            int32_t tag = 0;
            int32_t value = 0;
            // The tag is checked before the value is read, and mRouterValue changes only when both
            // were there, so a failed load leaves the number as it was. Returning false makes the
            // whole load fail.
            if (!maprecord::ReadInt(file, tag) || tag != kRouterTag || !maprecord::ReadInt(file, value))
                return false;
            mRouterValue = value;
            return true;
        };
        GetSceneAppHooks().setLoadingProgress = [this](float fraction) { mProgress.push_back(fraction); };
    }
    void TearDown() override
    {
        // Resets the hooks while the fixture still exists, so that none of them is left pointing
        // at it when the next test runs.
        GetScenePartHooks() = ScenePartHooks();
        GetSceneAppHooks() = SceneAppHooks();
        SceneTest::TearDown();
    }

    // Writes the same file each time but returns its bytes, so a test can hold several saves and
    // compare them.
    std::string Save()
    {
        BLFile* out = OpenWrite("map.bin");
        EXPECT_TRUE(mScene->SaveMap(out));
        Close(out);
        return mDir.Read("map.bin");
    }
    // Loads the bytes; *end receives whether the whole input was read.
    bool Load(const std::string& bytes, bool* atEnd = nullptr)
    {
        BLFile* in = OpenRead("load.bin", bytes);
        const bool ok = mScene->LoadMap(in);
        // Has to be asked before the file is closed. It is also set when the load fails, and it is
        // true only if nothing was left over behind the chunk.
        if (atEnd != nullptr)
            *atEnd = in->GetPosition() == in->GetSize();
        Close(in);
        return ok;
    }
    // Each actor's map record by identifier.
    std::map<int32_t, std::string> Records()
    {
        // Keyed by identifier, so two scenes compare equal whatever order they visit their actors
        // in.
        std::map<int32_t, std::string> records;
        mScene->ForEachActor([&](EActor* actor) { records[actor->GetId()] = MapRecordOf(*actor); });
        return records;
    }
    std::string DecalRecord(int32_t id)
    {
        // The decal never enters the scene; it exists only to have its record written, and the
        // identifier comes from the caller so that lists of distinct decals can be built.
        EDecal decal;
        decal.SetId(id);
        decal.SetName(BLWString(u"mark"));
        return MapRecordOf(decal);
    }
    int32_t CountOf(int32_t type) const { return mScene->GetMapOfKind(type)->GetCount(); }
    MapWeatherValues Weather() const { return mScene->GetMapWeather(); }

    int32_t mRouterValue = 0;
    std::vector<float> mProgress;
};

// Compares without a tolerance, because the file keeps the floats as raw values and nothing may be
// lost on the way. Values outside the reader's limits would not compare equal, so the tests stay
// within them.
bool SameWeather(const MapWeatherValues& a, const MapWeatherValues& b)
{
    return a.rain == b.rain && a.hail == b.hail && a.fogMode == b.fogMode && a.fogStart == b.fogStart &&
           a.fogRange == b.fogRange && a.fogDensity == b.fogDensity && a.storm == b.storm &&
           a.stormSpeed == b.stormSpeed && a.snow == b.snow && a.windStrength == b.windStrength &&
           a.windDirection == b.windDirection && a.fogColor[0] == b.fogColor[0] &&
           a.fogColor[1] == b.fogColor[1] && a.fogColor[2] == b.fogColor[2] && a.flash == b.flash;
}

// Fills the parts of a map with recognisable values, so that a part which the writer or the reader
// leaves out or exchanges with another shows up. Weather, time of day and the router's number are
// left to the test.
void Populate(EScene& scene)
{
    scene.SetMapFlag(3);
    // The first and the last of the 263169 samples, so a block that is shifted or cut short
    // changes at least one of them.
    scene.GetHeights()[0] = 1;
    scene.GetHeights()[513 * 513 - 1] = 65535;
    scene.SetTerrainFile(BLString("base:/maps/town/town.dud"));
    scene.SetTerrainSpecularExponent(4.0f);
    scene.SetToneContrast(1.1f);
    scene.SetBloomActive(true);
    scene.SetGlowBlurOffset(0.25f);
    scene.SetSunIntensity(0.6f);
    for (EPolygon* polygon : {&scene.GetMapBoundary(), &scene.GetMapInnerBoundary()})
    {
        polygon->SetRecordUndo(false);
        polygon->AddPoint(-1000, -1000, 0, false);
        polygon->AddPoint(1000, -1000, 0, false);
        // Two points exist by now, so the third lies at y = 1002.
        polygon->AddPoint(0, 1000 + static_cast<float>(polygon->GetPointCount()), 0, false);
    }
    scene.CreateFireObject(false)->SetName(BLWString(u"campfire"));
    scene.AddActor(new EForceField(kit::Vector(100, 200, 0), 300.0f, 1500.0f), false);
    scene.AddActor(new EForceVolume(), false);
    scene.CreateDecal()->SetName(BLWString(u"decal"));
    scene.CreateDetailPolygon()->SetName(BLWString(u"detail"));
    scene.CreateAmbientPolygon()->SetName(BLWString(u"ambient"));
    scene.CreateBridgeInstallPoint()->SetName(BLWString(u"bridge"));
    scene.CreateDecal()->SetName(BLWString(u"decal 2"));
    scene.SetAmbientGradient(BLString("dusk.tga"));
    scene.SetSunGradient(BLString("sun.tga"));
    scene.SetCameraStart(kit::Vector(10, 20, 1500), kit::Vector(45, 60, 5));
    scene.SetBasePosition(300, 400);
    scene.SetTargetPosition(-50, 60);
    scene.AddWaypoint(0, {1, 2});
    // List 1 stays empty between two filled ones, so the reader must keep the place of an empty
    // list.
    scene.AddWaypoint(2, {3, 4});
    scene.AddWaypoint(2, {5, 6});
    scene.SetTargetName(BLString("harbour"));
    for (int32_t i = 0; i < EScene::kScoringValues; ++i)
        scene.SetScoringValue(i, 100 + i);
    scene.SetCurrent(kit::Vector(0, 1, 0), 0.5f, 2.5f);
    for (int32_t kind : {EntryExitPoint::kEntry, EntryExitPoint::kExit})
    {
        auto* point = new EntryExitPoint();
        point->mKind = kind;
        point->mMode = EntryExitPoint::kSea;
        // An entry gets vehicle type 7 and an exit 8, which lets the test recognise them and check
        // that their order is kept.
        point->mVehicleType = 7 + kind;
        scene.AddEntryExitPoint(point);
    }
    scene.AddCameraLocation(BLString("Tower"), kit::Vector(1, 2, 3), kit::Vector(10, 20, 30));
    scene.AddCameraLocation(BLString("Bridge"), kit::Vector(4, 5, 6), kit::Vector(40, 50, 60));
    scene.CreateMessagePool(BLString("Crowd"));
    scene.AddMessage(BLString("Crowd"), BLWString(u"Help!"));
    scene.AddMessage(BLString("Crowd"), BLWString(u"Fire!"));
    // A pool without messages has to come back too, not just those that hold something.
    scene.CreateMessagePool(BLString("Quiet"));
    scene.SetDefaultMessagePool(BLString("Crowd"));
    scene.SetVoiceGrid(kit::Vector(-100, -200, 0), 800.0f, 12, 14);
    scene.AddVoiceLocation(BLString("Station"), kit::Vector(7, 8, 9), 3);
}

TEST_F(MapChunkTest, APopulatedSceneReadsBackFieldForFieldInTheEditor)
{
    // The editor has to be active for the load as well, since a load in the game leaves out the
    // decals and detail polygons that Populate creates.
    EnterEditor();
    SceneTime editorTime{7, 45, 30};
    GetEditorHooks().getTimeOfDay = [&](int32_t& h, int32_t& m, int32_t& s)
    {
        h = editorTime.hours;
        m = editorTime.minutes;
        s = editorTime.seconds;
    };
    int32_t poolsListed = 0;
    GetEditorHooks().onMessagePoolRead = [&](MessagePool*) { ++poolsListed; };
    std::vector<SceneTime> editorTimes;
    GetEditorHooks().onTimeOfDay = [&](int32_t h, int32_t m, int32_t s) { editorTimes.push_back({h, m, s}); };
    Populate(*mScene);
    MapWeatherValues weather;
    weather.rain = 0.5f;
    weather.hail = 0.25f;
    weather.fogMode = 2;
    weather.fogStart = 3.0f;
    weather.fogRange = 4.0f;
    weather.storm = 0.75f;
    weather.stormSpeed = 2.5f;
    weather.snow = 0.125f;
    weather.windStrength = 0.625f;
    weather.windDirection = 270.0f;
    weather.fogColor[0] = 1;
    weather.fogColor[1] = 2;
    weather.fogColor[2] = 3;
    weather.flash = 0.375f;
    mScene->ApplyMapWeather(weather);
    mRouterValue = 4242;

    // Types and names are copied here because loading replaces the actors; pointers to the old
    // ones could not be used for the comparison.
    std::map<int32_t, std::pair<int32_t, BLString>> actors;
    mScene->ForEachActor(
        [&](EActor* actor) {
            actors[actor->GetId()] = {actor->GetType(), actor->GetNameA()};
        });
    const int32_t counter = mScene->GetNextActorId();
    // The current is compared by its effect on movement along and against it. The later check that
    // the two factors differ keeps the comparison from passing with no current at all.
    const float along = mScene->GetCurrentFactor(kit::Vector(0, 1, 0));
    const float against = mScene->GetCurrentFactor(kit::Vector(0, -1, 0));
    const std::vector<uint16_t> heights = mScene->GetHeights();
    const std::string bytes = Save();

    // Weather, router number, flag and counter are overwritten, so that the saved values can only
    // come back from the file. The actors are left in place: the load itself has to empty the
    // scene, or their number would not match.
    mScene->ApplyMapWeather(MapWeatherValues());
    mRouterValue = 0;
    mScene->SetMapFlag(0);
    mScene->SetNextActorId(9);
    bool atEnd = false;
    ASSERT_TRUE(Load(bytes, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_FALSE(mScene->IsLoadingMap());

    // the same actors under the same identifiers
    std::map<int32_t, std::pair<int32_t, BLString>> loaded;
    mScene->ForEachActor(
        [&](EActor* actor) {
            loaded[actor->GetId()] = {actor->GetType(), actor->GetNameA()};
        });
    EXPECT_EQ(loaded.size(), actors.size());
    for (const auto& [id, actor] : actors)
    {
        ASSERT_TRUE(loaded.count(id) != 0) << id;
        EXPECT_EQ(loaded[id].first, actor.first) << id;
        EXPECT_STREQ(loaded[id].second.GetText(), actor.second.GetText()) << id;
    }
    EXPECT_EQ(mScene->GetNextActorId(), counter);
    EXPECT_EQ(mScene->GetMapFlag(), 3);
    EXPECT_TRUE(mScene->GetHeights() == heights);
    EXPECT_STREQ(mScene->GetTerrainFile().GetText(), "base:/maps/town/town.dud");
    EXPECT_EQ(mScene->GetTerrainSpecularExponent(), 4.0f);
    EXPECT_EQ(mScene->GetToneContrast(), 1.1f);
    EXPECT_TRUE(mScene->IsBloomActive());
    EXPECT_EQ(mScene->GetGlowBlurOffset(), 0.25f);
    EXPECT_EQ(mScene->GetSunIntensity(), 0.6f);
    EXPECT_EQ(mScene->GetMapBoundary().GetPointCount(), 3);
    EXPECT_EQ(mScene->GetMapInnerBoundary().GetPointCount(), 3);
    // the editor's own time was stored, and the editor is told the loaded one
    EXPECT_EQ(mScene->GetTimeOfDay(), editorTime);
    ASSERT_FALSE(editorTimes.empty());
    EXPECT_EQ(editorTimes.back(), editorTime);
    EXPECT_STREQ(mScene->GetAmbientGradient().GetText(), "dusk.tga");
    EXPECT_STREQ(mScene->GetSunGradient().GetText(), "sun.tga");
    EXPECT_EQ(mScene->GetCameraStartPosition().z, 1500.0f);
    EXPECT_EQ(mScene->GetCameraStartRotation().y, 60.0f);
    EXPECT_EQ(mScene->GetBasePosition().x, 300.0f);
    EXPECT_EQ(mScene->GetTargetPosition().y, 60.0f);
    EXPECT_TRUE(mScene->GetWaypoints(0) == (std::vector<EScene::MapPoint>{{1, 2}}));
    EXPECT_TRUE(mScene->GetWaypoints(1).empty());
    EXPECT_TRUE(mScene->GetWaypoints(2) == (std::vector<EScene::MapPoint>{{3, 4}, {5, 6}}));
    EXPECT_STREQ(mScene->GetTargetName().GetText(), "harbour");
    for (int32_t i = 0; i < EScene::kScoringValues; ++i)
        EXPECT_EQ(mScene->GetScoringValue(i), 100 + i) << i;
    EXPECT_EQ(mScene->GetCurrentFactor(kit::Vector(0, 1, 0)), along);
    EXPECT_EQ(mScene->GetCurrentFactor(kit::Vector(0, -1, 0)), against);
    EXPECT_NE(along, against);
    EXPECT_EQ(mRouterValue, 4242);
    EXPECT_TRUE(SameWeather(Weather(), weather));
    // no game controller: no progress
    EXPECT_TRUE(mProgress.empty());

    // the side registries
    ASSERT_EQ(mScene->GetEntryExitPoints().GetCount(), 2);
    EXPECT_EQ(mScene->GetEntryExitPoints().GetTail()->mItem->mVehicleType, 8);
    EXPECT_NE(mScene->FindEntryPoint(EntryExitPoint::kSea, 7), nullptr);
    ASSERT_NE(mScene->FindCameraLocation(BLString("Tower")), nullptr);
    EXPECT_EQ(mScene->FindCameraLocation(BLString("Tower"))->mRotation.z, 30.0f);
    EXPECT_EQ(mScene->FindCameraLocation(BLString("Bridge"))->mPosition.y, 5.0f);
    ASSERT_NE(mScene->GetMessagePool(BLString("Crowd")), nullptr);
    const BLList<BLWString>& messages = mScene->GetMessagePool(BLString("Crowd"))->mMessages;
    ASSERT_EQ(messages.GetCount(), 2);
    EXPECT_TRUE(messages.GetHead()->mItem == BLWString(u"Help!"));
    EXPECT_TRUE(messages.GetTail()->mItem == BLWString(u"Fire!"));
    EXPECT_NE(mScene->GetMessagePool(BLString("Quiet")), nullptr);
    // The hook is told about both pools, including the one that holds no messages.
    EXPECT_EQ(poolsListed, 2);
    EXPECT_STREQ(mScene->GetDefaultMessagePool().GetText(), "Crowd");
    EXPECT_EQ(mScene->GetVoiceGridOrigin().y, -200.0f);
    EXPECT_EQ(mScene->GetVoiceGridCellSize(), 800.0f);
    EXPECT_EQ(mScene->GetVoiceGridColumns(), 12);
    EXPECT_EQ(mScene->GetVoiceGridRows(), 14);
    ASSERT_NE(mScene->FindVoiceLocation(BLString("Station")), nullptr);
    EXPECT_EQ(mScene->FindVoiceLocation(BLString("Station"))->mValue, 3);
    EXPECT_EQ(mScene->FindVoiceLocation(BLString("Station"))->mPosition.z, 9.0f);

    // the actors' records, as their classes complete them when read, and the
    // chunk stay the same through a second round
    const std::map<int32_t, std::string> records = Records();
    const std::string again = Save();
    poolsListed = 0;
    ASSERT_TRUE(Load(again));
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Save(), again);
}

TEST_F(MapChunkTest, ALoneFireObjectReadsBackAndWritesTheSameBytes)
{
    for (bool editor : {true, false})
    {
        SCOPED_TRACE(editor ? "editor" : "game");
        // The second pass runs without the editor, so the scene and the hooks that the first pass
        // set up must go first.
        mScene->Reset();
        GetEditorHooks() = EditorHooks();
        if (editor)
            EnterEditor();
        // (an empty terrain file reads back as the default one)
        mScene->SetTerrainFile(BLString("base:/maps/town/town.dud"));
        auto* fire = EActor::AsFireObject(mScene->CreateFireObject(false));
        ASSERT_NE(fire, nullptr);
        fire->SetName(BLWString(u"campfire"));
        fire->SetTransform(kit::Vector(120.0f, -40.0f, 5.0f), kit::Matrix3());
        fire->SetOuterRadius(90.0f);
        fire->SetInnerRadius(30.0f);
        const int32_t id = fire->GetId();
        const std::string record = MapRecordOf(*fire);
        const std::string bytes = Save();

        // With the scene empty, the fire object found after the load can only come from the file.
        mScene->Reset();
        ASSERT_EQ(CountOf(kActorFireObject), 0);
        bool atEnd = false;
        ASSERT_TRUE(Load(bytes, &atEnd));
        EXPECT_TRUE(atEnd);
        ASSERT_EQ(CountOf(kActorFireObject), 1);
        EFireObject* back = EActor::AsFireObject(mScene->GetActor(id));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetOwner(), nullptr);
        EXPECT_STREQ(back->GetNameA().GetText(), "campfire");
        EXPECT_FLOAT_EQ(back->GetPosition().x, 120.0f);
        EXPECT_FLOAT_EQ(back->GetOuterRadius(), 90.0f);
        EXPECT_FLOAT_EQ(back->GetInnerRadius(), 30.0f);
        EXPECT_EQ(MapRecordOf(*back), record);
        const std::string again = Save();
        // Given both ends, mismatch stops at the shorter of the two saves, so files of different
        // length can be compared and the message names the first byte that differs.
        const auto differ = std::mismatch(bytes.begin(), bytes.end(), again.begin(), again.end());
        EXPECT_TRUE(again == bytes) << "first difference at byte " << (differ.first - bytes.begin()) << " of "
                                    << bytes.size() << " and " << again.size();
    }
}

TEST_F(MapChunkTest, InGameTheEditorOnlyListsAreSkippedAndProgressIsReported)
{
    EnterEditor();
    Populate(*mScene);
    const std::string bytes = Save();
    // The editor's hooks are removed before the game starts, so the map that was saved in the
    // editor is now loaded as the game would load it.
    GetEditorHooks() = EditorHooks();
    StartGame(0);
    bool atEnd = false;
    // the icons wait for a map
    EXPECT_FALSE(mScene->GetIconRenderer()->IsEnabled());
    ASSERT_TRUE(Load(bytes, &atEnd));
    EXPECT_TRUE(mScene->GetIconRenderer()->IsEnabled());
    EXPECT_TRUE(atEnd);
    // The file holds two decals and one detail polygon. None is created, while the force field and
    // the bridge point, stored in other lists, are.
    EXPECT_EQ(CountOf(kActorDecal), 0);
    EXPECT_EQ(CountOf(kActorDetailPolygon), 0);
    EXPECT_EQ(CountOf(kActorForceField), 1);
    EXPECT_EQ(CountOf(kActorBridgeInstallPoint), 1);
    ASSERT_FALSE(mProgress.empty());
    EXPECT_EQ(mProgress.front(), 0.0f);
    EXPECT_EQ(mProgress.back(), 1.0f);
    // Progress may stand still between two reports but must not go back.
    EXPECT_TRUE(std::is_sorted(mProgress.begin(), mProgress.end()));

    // the same from a compressed file, where the skip seeks in the stream
    BLFile* packed =
        BLFileSystem::GetInstance()->Open(PathOf("packed.k7m"), BLFM_WRITE, false, BLFF_COMPRESSED);
    ASSERT_NE(packed, nullptr);
    packed->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    Close(packed);
    mScene->Clear();
    BLFile* in = BLFileSystem::GetInstance()->Open(PathOf("packed.k7m"), BLFM_READ, false, 0);
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->IsCompressed());
    EXPECT_TRUE(mScene->LoadMap(in));
    // The position counts unpacked bytes, so it ends at the size of the plain chunk and not at the
    // size of the file on disk.
    EXPECT_EQ(in->GetPosition(), static_cast<int32_t>(bytes.size()));
    Close(in);
    EXPECT_EQ(CountOf(kActorForceField), 1);
    EXPECT_EQ(CountOf(kActorDecal), 0);
}

TEST_F(MapChunkTest, OlderVersionsTakeTheirDefaults)
{
    // 263: no inner bounds, no prototype list, noon, no flag
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 263; }))));
    EXPECT_EQ(mScene->GetMapInnerBoundary().GetPointCount(), 0);
    EXPECT_EQ(mScene->GetMapBoundary().GetPointCount(), 3);
    // Version 263 already stores a time of day, so 8:30:15 comes from the chunk; noon applies only
    // to versions before 261, as the load of version 260 shows.
    EXPECT_EQ(mScene->GetTimeOfDay(), (SceneTime{8, 30, 15}));
    EXPECT_EQ(mScene->GetMapFlag(), 0);
    EXPECT_EQ(mScene->GetNextActorId(), 4000);
    EXPECT_EQ(Weather().rain, 0.0f);
    EXPECT_STREQ(mScene->GetSunGradient().GetText(), "default.tga");

    EXPECT_STREQ(mScene->GetTerrainFile().GetText(), "base:/maps/x.dud");
    // a map without a floor of its own gets the default floor file
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.floorFile.clear(); }))));
    EXPECT_STREQ(mScene->GetTerrainFile().GetText(), "base:/maps/default/default.vft");

    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 260; }))));
    EXPECT_EQ(mScene->GetTimeOfDay(), (SceneTime{12, 0, 0}));

    // 291: no flag byte, no start entry points; the decals a plain list
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 291; }))));
    EXPECT_EQ(mScene->GetMapFlag(), 0);
    EXPECT_EQ(mRouterValue, 77);
    // The specular, tone and glow values came with versions 295, 296 and 297, so a chunk of 291
    // leaves them at these defaults.
    EXPECT_EQ(mScene->GetTerrainSpecularMultiplier(), 0.1f);
    EXPECT_EQ(mScene->GetToneContrast(), 1.4f);
    EXPECT_EQ(mScene->GetGlowScale(), 0.333f);
    // the older single fog value
    EXPECT_FLOAT_EQ(mScene->GetFogIntensity(), 0.1f);
    // The single fog value of 0.1 turns into a range of 5.
    EXPECT_FLOAT_EQ(Weather().fogRange, 5.0f);
    EXPECT_EQ(Weather().stormSpeed, 2.0f);
    for (int32_t i = 0; i < 21; ++i)
        EXPECT_EQ(mScene->GetScoringValue(i), i + 1);
    // The last two of the old 23 entries belong in places 24 and 25. They hold 22 and 23, and the
    // places from 21 on that lie between have no entry in an old file, so place 21 is 0.
    EXPECT_EQ(mScene->GetScoringValue(24), 22);
    EXPECT_EQ(mScene->GetScoringValue(25), 23);
    EXPECT_EQ(mScene->GetScoringValue(21), 0);

    ASSERT_TRUE(Load(BuildChunk(Chunk(
        [](OldChunk& c)
        {
            c.version = 309;
            c.entryPointVersion = 258;
        }))));
    EXPECT_EQ(mScene->GetEntryExitPoints().GetCount(), 1);
    EXPECT_EQ(mScene->GetVoiceGridColumns(), 20);
    EXPECT_EQ(mScene->GetMapFlag(), 7);
    // The three entries added at the end of the newer list go into places 21 to 23: the entry with
    // 24 comes to place 21 and the one with 26 to place 23.
    EXPECT_EQ(mScene->GetScoringValue(21), 24);
    EXPECT_EQ(mScene->GetScoringValue(23), 26);
}

TEST_F(MapChunkTest, TheAmbientSoundsFollowTheLoadedPolygons)
{
    EAmbientPolygon* polygon = EActor::AsAmbientPolygon(mScene->CreateAmbientPolygon());
    ASSERT_NE(polygon, nullptr);
    polygon->GetPolygon().SetRecordUndo(false);
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {512.0f, 0.0f}, {512.0f, 512.0f}, {0.0f, 512.0f}})
        polygon->GetPolygon().AddPoint(x, y, 0.0f, false);
    polygon->SetSoundName(BLWString(u"surf.wav"));
    const std::string bytes = Save();
    mScene->Clear();
    // A sound left over from before, which the load has to remove; otherwise the count would be 2
    // and surf.wav would not be number 0.
    mScene->GetAmbientSounds()->AddSound(BLWString(u"stale.wav"));

    StartGame(0);
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(mScene->GetAmbientSounds()->GetSoundCount(), 1);
    EXPECT_EQ(mScene->GetAmbientSounds()->GetSoundName(0), BLWString(u"surf.wav"));
    // The square reaches from 0 to 512, so its middle lies in the cell at 256, 256. Sound number 0
    // shows there as the value 1.
    EXPECT_EQ(mScene->GetGrid().GetAmbientBits(SceneGrid::CellIndex(256.0f), SceneGrid::CellIndex(256.0f)),
              1);

    // a file from before the ambient polygons leaves no sound behind
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 263; }))));
    EXPECT_EQ(mScene->GetAmbientSounds()->GetSoundCount(), 0);
    EXPECT_EQ(mScene->GetGrid().GetAmbientBits(SceneGrid::CellIndex(256.0f), SceneGrid::CellIndex(256.0f)),
              0);
}

TEST_F(MapChunkTest, PrototypeListsOfBothFormsAreReadAndBounded)
{
    for (int32_t version : {285, 290})
    {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Load(BuildChunk(Chunk(
            [&](OldChunk& c)
            {
                c.version = version;
                // The first two names differ only in the case of one letter, and the list must
                // still load.
                c.prototypes = {"mod:/Prototypes/a.j6p", "mod:/Prototypes/A.j6p", "b.k7p"};
            }))));
        mConsole->Forget();
        EXPECT_FALSE(Load(BuildChunk(Chunk(
            [&](OldChunk& c)
            {
                c.version = version;
                // Claims 268435456 names with none behind the count, so the reader has to stop at
                // the end of the chunk and report it.
                c.prototypeCount = 1 << 28;
            }))));
        EXPECT_TRUE(mConsole->Has("?Scene chunk ends early"));
    }
}

TEST_F(MapChunkTest, GradientsOfVersions303And304)
{
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 303; }))));
    EXPECT_STREQ(mScene->GetAmbientGradient().GetText(), "default.tga");
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 304; }))));
    EXPECT_STREQ(mScene->GetAmbientGradient().GetText(), "stored.tga");
}

TEST_F(MapChunkTest, Version294DecalsAreSkippedInGameAndCreatedInTheEditor)
{
    OldChunk chunk = Chunk([&](OldChunk& c) { c.version = 294; });
    // 101 to 150 makes 50 decals, each with its own identifier, since a repeated one would be
    // refused.
    for (int32_t id = 101; id <= 150; ++id)
        chunk.decals.push_back(DecalRecord(id));
    const std::string bytes = BuildChunk(chunk);

    StartGame(0);
    bool atEnd = false;
    ASSERT_TRUE(Load(bytes, &atEnd));
    // Reaching the end shows that the game's skip landed exactly on the field behind the list.
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(CountOf(kActorDecal), 0);
    QOR::Game::Destroy();

    EnterEditor();
    std::vector<EActor*> listed;
    GetEditorHooks().onMapElementRead = [&](EActor* actor) { listed.push_back(actor); };
    ASSERT_TRUE(Load(bytes, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(CountOf(kActorDecal), 50);
    EXPECT_NE(mScene->GetActor(150), nullptr);
    EXPECT_EQ(listed.size(), 50u);
}

TEST_F(MapChunkTest, PlainDecalListsOfOlderFilesAreReadInGameAndDropped)
{
    // Lists of this version have no size in front, so even the game has to read each record to
    // find where the next field begins.
    OldChunk chunk = Chunk([&](OldChunk& c) { c.version = 290; });
    chunk.decals = {DecalRecord(5), DecalRecord(6)};
    StartGame(0);
    ASSERT_TRUE(Load(BuildChunk(chunk)));
    EXPECT_EQ(CountOf(kActorDecal), 0);
    QOR::Game::Destroy();
    EnterEditor();
    ASSERT_TRUE(Load(BuildChunk(chunk)));
    EXPECT_EQ(CountOf(kActorDecal), 2);
}

TEST_F(MapChunkTest, BasePositionsWaypointsAndClampedWeather)
{
    ASSERT_TRUE(Load(BuildChunk(Chunk(
        [](OldChunk& c)
        {
            // Zero in both coordinates counts as not set. The second chunk has only x at 0, and
            // its position is taken as it stands.
            c.baseX = 0.0f;
            c.baseY = 0.0f;
            c.waypointLists = 4;
        }))));
    EXPECT_EQ(mScene->GetBasePosition().x, k7_defaultbasepos_x.GetFloat());
    EXPECT_EQ(mScene->GetBasePosition().y, k7_defaultbasepos_y.GetFloat());
    // the fourth list is read past
    EXPECT_EQ(mScene->GetWaypoints(2).size(), 3u);
    // The target name follows the waypoints directly, so it is right only if the surplus list was
    // read with all its points.
    EXPECT_STREQ(mScene->GetTargetName().GetText(), "target");

    ASSERT_TRUE(Load(BuildChunk(Chunk(
        [](OldChunk& c)
        {
            c.baseX = 0.0f;
            c.baseY = 5.0f;
            // Each of the three values lies outside its range: a fog start of 12 becomes 10, a
            // range of -1 becomes 0, and a storm speed of 0.5 becomes 1. The speed's upper limit
            // is 3, as the last load shows with 7.
            c.fogStart = 12.0f;
            c.fogRange = -1.0f;
            c.stormSpeed = 0.5f;
        }))));
    EXPECT_EQ(mScene->GetBasePosition().x, 0.0f);
    EXPECT_EQ(mScene->GetBasePosition().y, 5.0f);
    EXPECT_EQ(Weather().fogStart, 10.0f);
    EXPECT_EQ(Weather().fogRange, 0.0f);
    EXPECT_EQ(Weather().stormSpeed, 1.0f);
    EXPECT_EQ(Weather().windDirection, 40.0f);
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.stormSpeed = 7.0f; }))));
    EXPECT_EQ(Weather().stormSpeed, 3.0f);
}

// A scene with one marked actor, to show what a refusal leaves.
class MapChunkRefusalTest : public MapChunkTest
{
protected:
    // Loads a damaged chunk and checks the refusal, its console line and what remains of the
    // scene. The count of force volumes tells the two kinds of refusal apart, so no other volume
    // may be in the scene when this is called, and it clears the scene for the next call.
    void Expect(const std::string& bytes, const std::string& line, bool beforeClear)
    {
        SCOPED_TRACE(line);
        mScene->AddActor(new EForceVolume(), false);
        // Older lines are dropped, so the line found below must come from this load.
        mConsole->Forget();
        EXPECT_FALSE(Load(bytes));
        EXPECT_TRUE(mConsole->Has(line));
        EXPECT_FALSE(mScene->IsLoadingMap());
        // what is checked before the scene is emptied leaves it as it was
        EXPECT_EQ(CountOf(kActorForceVolume), beforeClear ? 1 : 0);
        mScene->Clear();
    }
};

TEST_F(MapChunkRefusalTest, DamagedChunksAreRefusedWithTheirLines)
{
    Expect(BuildChunk(Chunk([](OldChunk& c) { c.version = 310; })), "?Invalid scene version", true);
    Expect(BuildChunk(Chunk([](OldChunk& c) { c.width = 512; })), "?Invalid map size", true);
    Expect(BuildChunk(Chunk([](OldChunk& c) { c.heightBytes = 1000; })), "?Error reading terrain data", true);
    Expect(BuildChunk(Chunk([](OldChunk& c) { c.heightBytes = 513 * 513 * 2 - 1; })),
           "?Error reading terrain data", true);
    // a size beyond the file is refused before it is skipped
    OldChunk tooLong = Chunk([&](OldChunk& c) { c.decalListSize = 1 << 30; });
    // A game is needed here, because only the game uses the stored size to skip the list.
    StartGame(0);
    Expect(BuildChunk(tooLong), "?Invalid Decal list size", false);
    QOR::Game::Destroy();
    // a size that does not match what the editor reads
    EnterEditor();
    OldChunk mismatch = Chunk(
        [&](OldChunk& c)
        {
            c.decals = {DecalRecord(3)};
            // Only the count fits into 4 bytes, but a decal's record follows, so the editor reads
            // more than the size allows.
            c.decalListSize = 4;
        });
    Expect(BuildChunk(mismatch), "?Invalid Decal list size", false);
    GetEditorHooks() = EditorHooks();
    // a damaged object record fails the load; a stored bit index names a
    // person
    OldChunk person = Chunk(
        [](OldChunk& c)
        {
            // Version 263 has no prototype list, so the object's type follows the object count
            // directly.
            c.version = 263;
            c.objects = {{4, "xxxx"}};
        });
    Expect(BuildChunk(person), "?Person object could not be read from the map", false);
    OldChunk unknown = Chunk([](OldChunk& c) { c.objects = {{3, "xxxx"}}; });
    Expect(BuildChunk(Chunk([](OldChunk& c) { c.entryPointVersion = 259; })), "?Invalid entry or exit point",
           false);
    Expect(BuildChunk(unknown), "?Map object of unknown type 3", false);
}

TEST_F(MapChunkRefusalTest, ActorListsCutShortOrDuplicatedAreRefused)
{
    EnterEditor();
    mScene->CreateDecal()->SetName(BLWString(u"ZZdecal"));
    mScene->AddActor(new EForceField(kit::Vector(1, 2, 0), 30.0f, 10.0f), false)
        ->SetName(BLWString(u"ZZfield"));
    mScene->AddActor(new EForceField(kit::Vector(3, 4, 0), 30.0f, 10.0f), false);
    const std::string bytes = Save();
    // Finds a name as it stands in the file, two bytes to a letter with the second one zero, and
    // returns an offset 3 bytes into it. The cut keeps Z, 0 and Z and so falls in the middle of
    // the second letter.
    auto inside = [&](const char* name)
    {
        std::string wide;
        for (const char* c = name; *c != 0; ++c)
            wide += std::string{*c, '\0'};
        const size_t at = bytes.find(wide);
        EXPECT_NE(at, std::string::npos) << name;
        return at + 3;
    };
    // One cut in the force field list, one in the decal list and one just before the end of the
    // chunk.
    for (size_t cut : {inside("ZZfield"), inside("ZZdecal"), bytes.size() - 3})
    {
        SCOPED_TRACE(cut);
        mScene->Clear();
        EXPECT_FALSE(Load(bytes.substr(0, cut)));
        EXPECT_FALSE(mScene->IsLoadingMap());
    }
    // The uncut bytes load, so the refusals above come from the cuts and not from the map itself.
    ASSERT_TRUE(Load(bytes));

    // the same identifier twice in one list
    mScene->Clear();
    EActor* first = mScene->AddActor(new EForceField(kit::Vector(1, 2, 0), 30.0f, 10.0f), false);
    EActor* second = mScene->AddActor(new EForceField(kit::Vector(1, 2, 0), 30.0f, 10.0f), false);
    const int32_t secondId = second->GetId();
    // The scene would not hand out an identifier twice, so the duplicate is forced on the actor
    // just for the save.
    second->SetId(first->GetId());
    const std::string duplicated = Save();
    // The actor gets back the identifier it was added with before the scene is cleared.
    second->SetId(secondId);
    mScene->Clear();
    mConsole->Forget();
    EXPECT_FALSE(Load(duplicated));
    EXPECT_TRUE(mConsole->Has("is used twice"));
    // The first field was already in the scene when the second was refused, so a failed load can
    // leave a partly filled scene behind.
    EXPECT_EQ(CountOf(kActorForceField), 1);
}

TEST_F(MapChunkRefusalTest, PointsSaveAndLoadBackAndAMissingRouterIsRefused)
{
    // waiting, stopping and start entry points travel in the map's lists
    auto* waiting = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    waiting->mPosition = kit::Vector(100.0f, 200.0f, 0.0f, 1.0f);
    waiting->mKind = EWaitingPoint::kGangsterStop;
    auto* stopping = static_cast<EStoppingPoint*>(mScene->CreateStoppingPoint());
    stopping->mKind = EStoppingPoint::kCarHalt;
    stopping->mPosition = kit::Vector(-300.0f, 50.0f, 0.0f, 1.0f);
    auto* entry = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
    entry->SetName(BLWString(u"north"));
    entry->mDirection = kit::Vector(0.0f, -1.0f, 0.0f, 1.0f);
    entry->mPosition = kit::Vector(700.0f, -900.0f, 12.0f, 1.0f);
    entry->mRadius = 40.0f;
    const int32_t entryId = entry->GetId();
    const std::string bytes = Save();
    // Refusals are reported in lines that begin with a question mark, so none of them means that
    // the three kinds of points were written without complaint.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    mScene->Clear();

    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(CountOf(kActorWaitingPoint), 1);
    ASSERT_EQ(CountOf(kActorStoppingPoint), 1);
    ASSERT_EQ(CountOf(kActorStartEntryPoint), 1);
    const EStartEntryPoint* read = mScene->FindStartEntryPointByName("north");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetId(), entryId);
    EXPECT_EQ(read->mDirection.y, -1.0f);
    EXPECT_EQ(read->mPosition.x, 700.0f);
    EXPECT_EQ(read->mPosition.z, 12.0f);
    // the map keeps no radius
    EXPECT_EQ(read->mRadius, 100.0f);
    mScene->ForEachActor(
        [](EActor* actor)
        {
            if (actor->GetType() == kActorWaitingPoint)
            {
                EXPECT_EQ(static_cast<EWaitingPoint*>(actor)->mKind, EWaitingPoint::kGangsterStop);
            }
            if (actor->GetType() == kActorStoppingPoint)
            {
                EXPECT_EQ(static_cast<EStoppingPoint*>(actor)->mKind, EStoppingPoint::kCarHalt);
            }
        });
    mScene->Clear();

    // a liquid whose record is cut short fails the whole map
    mScene->AddActor(new EForceVolume(), false);
    EXPECT_FALSE(Load(BuildChunk(Chunk([](OldChunk& c) { c.liquids = 1; }))));
    EXPECT_FALSE(mScene->IsLoadingMap());
    EXPECT_EQ(CountOf(kActorLiquid), 0);
    mScene->Clear();
    // Without a reading hook the length of the router's part is unknown and the fields behind it
    // cannot be found, so the load has to fail rather than leave it out.
    GetScenePartHooks().readRouterMapChunk = nullptr;
    Expect(BuildChunk({}), "?No router to read the map's router chunk", false);
}

TEST(MapChunkRules, PrototypeNamesFollowTheBinarySetting)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* expected;
    };
    // The first name changes its extension. In a.xmlrest the three letters after the dot go and
    // k7p is added at the very end, behind rest. A name without a dot stays as it is.
    const Case cases[] = {
        {u"mod:/Prototypes/car.j6p", u"mod:/Prototypes/car.k7p"},
        {u"a.xmlrest", u"a.restk7p"},
        {u"noextension", u"noextension"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(mapchunk::MapPrototypeName(BLWString(c.name)) == BLWString(c.expected));
    k7_loadbinary.SetInt(0);
    EXPECT_TRUE(mapchunk::MapPrototypeName(BLWString(u"car.j6p")) == BLWString(u"car.j6p"));
    k7_loadbinary.SetInt(2);
    // -90 plus a full turn is 270, and two full turns end at 0, not at 360.
    EXPECT_EQ(mapchunk::WrapDegrees(-90.0f), 270.0f);
    EXPECT_EQ(mapchunk::WrapDegrees(720.0f), 0.0f);
    // NaN compares false with both limits, so a plain comparison would let it through; it has to
    // come out as the lower limit, here 1.
    EXPECT_EQ(mapchunk::Clamp(std::numeric_limits<float>::quiet_NaN(), 1.0f, 3.0f), 1.0f);
}

} // namespace

TEST_F(MapChunkTest, TheWeatherBlockFollowsItsVersionGates)
{
    // what a block leaves out keeps the scene's value
    auto preset = [this]
    {
        // Values that the built chunks do not contain, so that each field shows after a load
        // whether it was read, reset or left alone.
        mScene->GetHail().SetIntensity(0.7f);
        mScene->GetStorm().SetSecondLayerSpeed(2.7f);
        mScene->GetWind().SetStrength(0.9f);
        mScene->GetWind().SetDirection(33.0f);
        mScene->GetFog().SetColorComponent(1, 99);
        mScene->GetFog().SetStart(4.0f);
        mScene->GetFog().SetFade(3.0f);
        mScene->GetFlash().SetIntensity(0.5f);
    };

    // 300: no hail, one fog intensity, storm speed 2.0, no wind direction
    preset();
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 300; }))));
    EXPECT_EQ(mScene->GetRain().GetIntensity(), 0.5f);
    // Hail came with 309. A block without it sets the intensity to 0, while the wind direction,
    // also not stored yet, keeps its 33 degrees.
    EXPECT_EQ(mScene->GetHail().GetIntensity(), 0.0f);
    EXPECT_FLOAT_EQ(mScene->GetFogIntensity(), 0.1f);
    EXPECT_EQ(mScene->GetFog().GetMode(), 1);
    EXPECT_EQ(mScene->GetFog().GetStart(), 0.0f);
    EXPECT_FLOAT_EQ(mScene->GetFog().GetFade(), 5.0f);
    EXPECT_FLOAT_EQ(mScene->GetStorm().GetIntensity(), 0.3f);
    EXPECT_TRUE(mScene->GetStorm().IsVisible());
    // The preset 2.7 is replaced although the block holds no speed; a map without any weather
    // block leaves it at 2.7.
    EXPECT_EQ(mScene->GetStorm().GetSecondLayerSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), 0.4f);
    EXPECT_FLOAT_EQ(mScene->GetWind().GetStrength(), 0.6f);
    EXPECT_EQ(mScene->GetWind().GetDirection(), 33.0f);
    EXPECT_EQ(mScene->GetFog().GetColorComponent(1), 20);
    EXPECT_FLOAT_EQ(mScene->GetFlash().GetIntensity(), 0.8f);
    EXPECT_TRUE(mScene->GetFlash().IsEnabled());

    // 282: a legacy byte behind the storm, no thunder of its own
    preset();
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 282; }))));
    // The snow lies right behind the extra byte, so 0.4 shows that the byte was stepped over.
    EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), 0.4f);
    EXPECT_EQ(mScene->GetFlash().GetIntensity(), 0.0f);
    EXPECT_FALSE(mScene->GetFlash().IsEnabled());

    // 265: no block: the intensities and the fog mode go, the rest stays
    preset();
    // The preset does not touch these four, so they are set here to show that loading a map
    // without the block clears them.
    mScene->GetRain().SetIntensity(0.5f);
    mScene->GetSnow().SetIntensity(0.5f);
    mScene->GetStorm().SetIntensity(0.5f);
    mScene->GetFog().SetMode(1);
    ASSERT_TRUE(Load(BuildChunk(Chunk([](OldChunk& c) { c.version = 265; }))));
    EXPECT_EQ(mScene->GetRain().GetIntensity(), 0.0f);
    EXPECT_EQ(mScene->GetHail().GetIntensity(), 0.0f);
    EXPECT_EQ(mScene->GetSnow().GetIntensity(), 0.0f);
    EXPECT_FALSE(mScene->GetSnow().IsVisible());
    EXPECT_EQ(mScene->GetStorm().GetIntensity(), 0.0f);
    EXPECT_FALSE(mScene->GetStorm().IsVisible());
    EXPECT_EQ(mScene->GetFog().GetMode(), 0);
    EXPECT_EQ(mScene->GetFog().GetStart(), 4.0f);
    EXPECT_EQ(mScene->GetFog().GetFade(), 3.0f);
    EXPECT_EQ(mScene->GetFog().GetColorComponent(1), 99);
    EXPECT_FLOAT_EQ(mScene->GetWind().GetStrength(), 0.9f);
    EXPECT_EQ(mScene->GetStorm().GetSecondLayerSpeed(), 2.7f);
}

TEST_F(MapChunkTest, TheWriterWritesTheWholeWeatherBlockAndNoMeteors)
{
    MapWeatherValues weather;
    weather.rain = 0.5f;
    weather.hail = 0.25f;
    weather.fogMode = 1;
    weather.fogStart = 0.5f;
    weather.fogRange = 1.5f;
    weather.storm = 0.75f;
    weather.stormSpeed = 1.25f;
    weather.snow = 0.125f;
    weather.windStrength = 0.375f;
    weather.windDirection = 45.0f;
    weather.fogColor[0] = 7;
    weather.fogColor[1] = 8;
    weather.fogColor[2] = 9;
    weather.flash = 0.625f;
    mScene->ApplyMapWeather(weather);
    mScene->GetMeteor().SetIntensity(0.9f);
    const std::string bytes = Save();
    // the block's 309 layout, one run of raw values
    RecordBytes block;
    // Nine floats and four bytes make a run of 40 bytes that must occur in the file without a gap.
    // The flash is stored elsewhere and is checked by the comparison after the load.
    block.Float(0.5f).Float(0.25f).Byte(1).Float(0.5f).Float(1.5f).Float(0.75f).Float(1.25f).Float(0.125f);
    block.Float(0.375f).Float(45.0f).Byte(7).Byte(8).Byte(9);
    EXPECT_NE(bytes.find(block.Str()), std::string::npos);

    mScene->ApplyMapWeather(MapWeatherValues());
    mScene->GetMeteor().SetIntensity(0.2f);
    ASSERT_TRUE(Load(bytes));
    EXPECT_TRUE(SameWeather(Weather(), weather));
    // The intensity set after the save stays, neither the 0.9 from before it nor a default, so the
    // load does not touch the meteors.
    EXPECT_FLOAT_EQ(mScene->GetMeteor().GetIntensity(), 0.2f);
}

namespace
{

TEST_F(MapChunkTest, ALoadedMapHandsTheTerrainItsHeightsFloorAndSpecularValues)
{
    Terrain* terrain = Terrain::GetInstance();
    ASSERT_NE(terrain, nullptr) << "the scene makes its terrain";
    // The library is released at the end only if this test was the one to load it.
    const bool hadLibrary = kit::GetShaderLibraryManager().IsLoaded("shaders/scenetest");
    kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/scenetest");
    // a program tree whose data holds the shipped default floor: a map
    // without a floor of its own opens it; its one tile lies in the middle
    const std::filesystem::path bin = mDir.Path() / "game/bin";
    std::filesystem::create_directories(bin);
    mDir.Write("game/data/maps/default/default.vft",
               vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/maps/default/default.vft"));
    // Kept so that the program directory can be put back; the tests that follow share the setting.
    const BLWString oldExecDir = fs_execdir.GetWideText();
    fs_execdir.SetWideText(FSDevice::FromOsPath(bin.string() + "/"));
    auto base = std::make_unique<FSDeviceBase>();
    // The result is checked only after the file, the device and the setting are cleaned up, since
    // a failed ASSERT here would leave them changed.
    const bool loaded = Load(BuildChunk(Chunk([&](OldChunk& c) { c.floorFile.clear(); })));
    EXPECT_TRUE(terrain->GetFloor().IsFileOpen());
    // Tiles are numbered row by row with 16 in a row, so this is tile 120. An offset of 0 means
    // that the floor file holds nothing for a tile, as for tile 0.
    EXPECT_NE(terrain->GetFloor().GetTileOffset(7 * 16 + 8), 0);
    EXPECT_EQ(terrain->GetFloor().GetTileOffset(0), 0);
    // the floor's open file goes before its device
    terrain->GetFloor().Reset();
    base.reset();
    fs_execdir.SetWideText(oldExecDir);
    ASSERT_TRUE(loaded);
    ASSERT_NE(terrain->GetTechnique(0), nullptr);
    EXPECT_EQ(terrain->GetTechnique(0)->GetParameterText(), "specexp=2.0000;specmul=0.5000");

    // vertex heights: the northern row of the north-western tile lies on
    // grid row 0; the south-western corner of tile (8, 7) on row 288,
    // column 256
    float z = 0.0f;
    BaseTerrainMesh& corner = terrain->GetMesh(15 * 16 + 0);
    // A tile has 17 vertices in a row and 44 bytes for each, with the height 8 bytes in. Vertex 16
    // * 17 + 3 is the fourth of the top row. A tile spans 32 cells, so only every second sample
    // has a vertex, and column 3 takes sample 6: 6 * 0.064 = 0.384.
    std::memcpy(&z, corner.GetMeshBuffer()->GetVertexData() + (16 * 17 + 3) * 44 + 8, 4);
    EXPECT_FLOAT_EQ(z, mScene->GetHeights()[6] * 0.064f);
    BaseTerrainMesh& middle = terrain->GetMesh(7 * 16 + 8);
    std::memcpy(&z, middle.GetMeshBuffer()->GetVertexData() + 8, 4);
    // Grid rows run from north to south and tile rows from south to north: 512 - 7 * 32 = 288, and
    // column 8 * 32 = 256. That is sample 148000, which holds 16928, so z is about 1083.4.
    EXPECT_FLOAT_EQ(z, mScene->GetHeights()[288 * 513 + 256] * 0.064f);
    EXPECT_GT(z, 0.0f);

    // the editor's specular values make the techniques anew
    mScene->SetTerrainSpecularExponent(7.0f);
    // Only the exponent changes; the multiplier of 0.5 from the map has to stay.
    EXPECT_EQ(terrain->GetTechnique(0)->GetParameterText(), "specexp=7.0000;specmul=0.5000");
    if (!hadLibrary)
        kit::GetShaderLibraryManager().ReleaseShaderLibrary("shaders/scenetest");
}

} // namespace

namespace
{

// The program's ground stands on the terrain's physics height field; a
// loaded map's grid must sample the map's own ground, whatever field the
// terrain held before: none yet (the flat field of a program's first map),
// or the one of the map before.
TEST_F(MapChunkTest, TheGridSamplesTheLoadedMapsGroundNotTheOneBefore)
{
    Terrain* terrain = Terrain::GetInstance();
    ASSERT_NE(terrain, nullptr);
    ASSERT_TRUE(InitPhysics());
    // the height of a stored value, in world units
    const auto groundOf = [](uint16_t value)
    {
        // Stored heights are centred on 32768, which therefore lies exactly at the ground base.
        // The factor of 50 turns the height field's units into world units.
        return ((static_cast<float>(value) - 32768.0f) * Terrain::kFieldHeightScale +
                Terrain::PhysicsGroundBase()) *
               50.0f;
    };
    struct Case
    {
        const char* name;
        bool fieldBefore;
        // The height of the field in place before the load; it has no effect when fieldBefore is
        // false.
        uint16_t before;
        uint16_t loaded;
    };
    const Case cases[] = {
        {"the first map, over the flat field", false, 0, 32199},
        {"the first map at the default height", false, 0, EScene::kDefaultHeight},
        {"after a map at the default height", true, EScene::kDefaultHeight, 32199},
        {"after a higher map", true, 40000, EScene::kDefaultHeight},
    };
    for (const Case& c : cases)
    {
        // The whole map gets one height, so the expected ground is the same wherever it is
        // sampled.
        std::fill(mScene->GetHeights().begin(), mScene->GetHeights().end(), c.loaded);
        const std::string bytes = Save();
        const std::vector<uint16_t> before(513 * 513, c.before);
        // Done after the save and right before the load, so the old field is in place when loading
        // begins. A null pointer leaves the terrain without a field of its own.
        terrain->SetHeights(c.fieldBefore ? before.data() : nullptr, 513, 513);
        ASSERT_TRUE(Load(bytes)) << c.name;
        SceneGrid& grid = mScene->GetGrid();
        // The three points lie in different quarters of the map, so a grid that was only partly
        // sampled again is noticed.
        for (const auto& [x, y] :
             {std::pair{100.0f, 200.0f}, std::pair{-5000.0f, 7300.0f}, std::pair{12000.0f, -9000.0f}})
        {
            EXPECT_NEAR(grid.GetTerrainHeight(x, y), groundOf(c.loaded), 1.0f)
                << c.name << " at " << x << ", " << y;
            EXPECT_NEAR(grid.GetTerrainHeight(x, y), TraceGroundHeight(x, y), 0.5f) << c.name;
        }
        // a corner traced again later stays where the load put it
        const float loadedAt = grid.GetTerrainHeight(100.0f, 200.0f);
        // If the load had sampled the field of the map before, tracing this square again would now
        // give another height.
        grid.RetraceSquare(100.0f, 200.0f, 0.0f, 10.0f);
        EXPECT_FLOAT_EQ(grid.GetTerrainHeight(100.0f, 200.0f), loadedAt) << c.name;
    }
    ShutdownPhysics();
}

} // namespace
