// The game controller's section of a save game: sections of older and
// current versions written by hand and read back, the writer's bytes against
// them, the freeplay controller made on reading, the interface rebuilt, and
// damaged sections.

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionFactory.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/Conditions.h"
#include "game/world/EActor.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"
#include "render/ParticleManager.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// The dialogs' parts write their tag; reading records the order.
std::vector<int32_t> g_dialogReads;

// Builds one dialog's pair of functions, the writer first. Both hold their own copy of the tag,
// and the reader fails on a short read or on another part's number, so a dialog read out of turn
// is noticed.
SceneArchivePart DialogPart(int32_t tag)
{
    return {[tag](EArchive* archive) { return archive->WriteInt(tag) > 0; },
            [tag](EArchive* archive)
            {
                int32_t read = 0;
                // Noted before the read is checked, so a part that then fails still shows in the
                // order.
                g_dialogReads.push_back(tag);
                return archive->ReadInt(&read) == 4 && read == tag;
            }};
}

// What a hand-written section holds.
struct Section
{
    // Decides which fields WriteSection puts in. The number itself is not written, so it has to be
    // handed to Read as well.
    int32_t version = EScene::kSaveBodyVersion;
    int32_t fadeStart = 1234;
    int32_t fadeState = 0;
    // stored inside the section before version 272
    int32_t clockTicks = 7;
    int32_t frames = 77;
    // The reader is expected to leave 0.05 here whatever was stored, so the byte-for-byte test
    // needs this default.
    float accumulator = 0.05f;
    int32_t cycleActor = -1;
    std::u16string map = u"mod:Maps/harbour.k7m";
    std::u16string missionName = u"Harbour";
    // Written twice, ahead of the mission's record and inside it. SetUp registers makers for 3 and
    // 5 only.
    int32_t mission = 3;
    int32_t counter = 42;
    int32_t reserved = 5;
    int32_t tick = 4351;
    int32_t shadowObject = 32;
    int32_t shadowTerrain = 256;
    std::u16string minimap;
    bool camera[4] = {false, true, false, true};
    int32_t cycleIdle = 12;
    bool inputLocked = true;
    float velocity[3] = {1.0f, 2.0f, 3.0f};
    std::u16string message = u"Hello";
    float messageTime = 2.5f;
    // written as the effect count, with no effects behind it
    int32_t effectCount = 0;
    // Three ints in a row with different values, 3, 2 and 1, so that a reader taking them in the
    // wrong order fails the checks.
    int32_t gameType = 3;
    int32_t localPlayer = 2;
    int32_t activePlayer = 1;
    std::vector<int32_t> highlighted = {4, 8, 15};
    // -1: the number of ids
    int32_t highlightedCount = -1;
    bool ticksWhilePaused = true;
    const char* unitListGroup = "Vehicles";
    int32_t freeplayMap = 6;
};

// The section as its version holds it, with the seven dialogs' parts.
void WriteSection(EArchive& a, const Section& s)
{
    // The order of these writes is the layout the reader has to meet. A field added to the game's
    // writer needs its line here at the same place, or the byte comparison fails.
    a.WriteInt(s.fadeStart);
    a.WriteInt(s.fadeState);
    if (s.version < 272)
    {
        // The clock is brought to its count by ticking it, then writes its own block: with
        // clockTicks at 7 the game's clock must report 7 after reading.
        SimulationClock clock;
        for (int32_t i = 0; i < s.clockTicks; ++i)
            clock.Tick();
        clock.SerializeTo(&a);
    }
    a.WriteInt(s.frames);
    a.WriteFloat(s.accumulator);
    a.WriteBool(false);
    a.WriteInt(s.cycleActor);
    a.WriteString(BLWString(s.map.c_str()));
    a.WriteString(BLWString(s.missionName.c_str()));
    a.WriteInt(s.mission);
    // the mission's record: its counters, objectives and timers, number,
    // result and budget, the hint records (from version 289) and the
    // countdown
    a.WriteCount(1);
    // The counter goes in twice with the same value, first under its name and then under the
    // name's hash, each list behind a count of 1.
    a.WriteString(BLString("Saved"));
    a.WriteInt(s.counter);
    a.WriteCount(1);
    a.WriteCount(BLString("Saved").GetHash());
    a.WriteInt(s.counter);
    // A fresh mission lends its objective and timer blocks, so their inner layout is not repeated
    // by hand.
    EMission blocks;
    blocks.GetObjectives().SerializeTo(&a);
    blocks.GetTimers().SerializeTo(&a);
    a.WriteInt(s.mission);
    a.WriteInt(0);
    a.WriteInt(999999);
    if (s.version >= 289)
        a.WriteCount(0);
    a.WriteInt(0);
    a.WriteBool(false);
    EOrderStack().SerializeTo(&a);
    a.WriteInt(s.reserved);
    a.WriteInt(0);
    a.WriteInt(s.tick);
    a.WriteInt(s.shadowObject);
    a.WriteInt(s.shadowTerrain);
    Conditions conditions;
    // One entry in a local Conditions object; after each read of the version test the shared
    // instance must hold exactly one, on the fourth round as on the first.
    conditions.AddAllOf()->mName = BLString("c1");
    conditions.SerializeTo(&a);
    a.WriteBool(true);
    a.WriteString(BLWString(s.minimap.c_str()));
    for (bool enabled : s.camera)
        a.WriteBool(enabled);
    a.WriteInt(s.cycleIdle);
    a.WriteBool(s.inputLocked);
    a.WriteVector(s.velocity);
    // These are the numbers the DialogPart readers compare with: tags 1 to 6 up to version 288,
    // and a seventh for the derrick dialog from 289.
    for (int32_t tag = 1; tag <= (s.version >= 289 ? 7 : 6); ++tag)
        a.WriteInt(tag);
    a.WriteBool(false);
    a.WriteBool(false);
    a.WriteString(BLWString(s.message.c_str()));
    a.WriteFloat(s.messageTime);
    a.WriteInt(s.effectCount);
    a.WriteInt(s.gameType);
    a.WriteInt(s.localPlayer);
    a.WriteInt(s.activePlayer);
    // An explicit count lets a damaged section promise more ids than follow, such as 0x3FFFFFFF
    // with three behind it.
    a.WriteInt(s.highlightedCount != -1 ? s.highlightedCount : static_cast<int32_t>(s.highlighted.size()));
    for (int32_t id : s.highlighted)
        a.WriteInt(id);
    if (s.version >= 265)
        a.WriteBool(s.ticksWhilePaused);
    a.WriteString(BLString(s.unitListGroup));
    a.WriteInt(s.freeplayMap);
}

// Reports into an int of the test, which starts at -1. That keeps three outcomes apart: never
// called (-1), hidden (0) and shown (1).
class FakeOverlay : public IFadeOverlay
{
public:
    explicit FakeOverlay(int32_t* visible) : mVisible(visible) {}
    void SetVisible(bool visible) override { *mVisible = visible ? 1 : 0; }
    void SetColor(uint32_t) override {}

private:
    int32_t* mVisible;
};

// Sets up the managers and a game for each test and replaces the interface hooks by ones that note
// their calls in mCalls. Bytes turns writes into a plain string, Read feeds such a string to the
// game under a chosen version, and Written returns what the game itself writes.
class GameSaveStateTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        CopyShippedEmitters();
        NetInstallBitStreamFactory();
        mScene = EScene::Create();
        ERouteFinder::Create();
        ParticleManager::Create();
        Conditions::Create();
        mGame = QOR::Game::Create();
        // With just these two numbers registered, a section naming mission 7 or -1 finds no maker
        // and has to be refused.
        for (int32_t number : {3, 5})
        {
            MissionFactory::Register(number,
                                     [number]
                                     {
                                         auto* mission = new EMission();
                                         mission->SetMissionNumber(number);
                                         return mission;
                                     });
        }
        SessionHooks& session = GetSessionHooks();
        // The campaign's current mission lives in mCampaign, so a test can see that reading
        // mission 3 also moved the campaign to 3.
        session.campaignCurrentMission = [this] { return mCampaign; };
        session.setCampaignCurrentMission = [this](int32_t n) { mCampaign = n; };
        session.showFreeplayHud = [this](bool campaign)
        { Note(campaign ? "freeplay hud 1" : "freeplay hud 0"); };
        session.setRadarPicture = [this](const BLWString& path) { Note("picture " + U(path)); };
        GetGameHooks().refreshInterfaceForMission = [this] { Note("mission hud"); };
        SaveGameHooks& dialogs = GetSaveGameHooks();
        // The tags follow the order in which the section stores the dialogs, so a correct read
        // leaves 1, 2, 3 and so on in g_dialogReads.
        dialogs.objectives = DialogPart(1);
        dialogs.baseWindow = DialogPart(2);
        dialogs.messageTicker = DialogPart(3);
        dialogs.infoBar = DialogPart(4);
        dialogs.navigator = DialogPart(5);
        dialogs.radar = DialogPart(6);
        dialogs.derrickProgress = DialogPart(7);
        dialogs.setMissionTexts = [this](const BLString& objectives, const BLWString& tips)
        { Note(std::string("texts ") + objectives.GetText() + " " + U(tips)); };
        dialogs.refreshHud = [this] { Note("refresh hud"); };
        g_dialogReads.clear();
        // Reading a section overwrites these two global settings, so their texts are kept for
        // TearDown to put back.
        mShadowObject = k7_shadow_object.GetText();
        mShadowTerrain = k7_shadow_terrain.GetText();
    }

    void TearDown() override
    {
        // The hooks hold lambdas that captured this fixture, so they are emptied before the game
        // and the managers are taken down. Those then go in the reverse order of their creation.
        GetSessionHooks() = SessionHooks();
        GetGameHooks() = GameHooks();
        GetSaveGameHooks() = SaveGameHooks();
        MissionFactory::Clear();
        k7_shadow_object.SetText(mShadowObject);
        k7_shadow_terrain.SetText(mShadowTerrain);
        // A section's camera switches land in globals; without this line the next test would start
        // with some of them off.
        CameraMoveEnabled = CameraZoomEnabled = CameraRotateEnabled = CameraEntryEnabled = true;
        QOR::Game::Destroy();
        Conditions::Destroy();
        ParticleManager::Destroy();
        ERouteFinder::Destroy();
        EScene::Destroy();
        EArchiveStringTable::Destroy();
        FileSystemTest::TearDown();
    }

    void Note(const std::string& what) { mCalls.push_back(what); }
    bool Called(const std::string& what) const
    {
        // Looks for the whole text, not a part of it, and says nothing about how often or in which
        // order calls came.
        for (const std::string& call : mCalls)
        {
            if (call == what)
                return true;
        }
        return false;
    }

    // The bytes an archive holds behind its flag and empty header.
    std::string Bytes(const std::function<void(EArchive&)>& write)
    {
        const std::string path = (mRoot / "section.bin").string();
        {
            // The archive lives only in this block, so its destructor has run before the file is
            // read back.
            EArchive archive;
            EXPECT_TRUE(archive.Create(W(path).GetText(), nullptr, 0, 1));
            write(archive);
        }
        // A file of 5 + n bytes gives a section of n bytes. A file shorter than 5 bytes would make
        // substr throw.
        return ReadFile("section.bin").substr(5);
    }
    bool Read(const std::string& section, int32_t version)
    {
        // Puts five zero bytes where Bytes cut five off, so a string from Bytes can be passed on
        // as it is.
        WriteFile("read.bin", std::string(5, '\0') + section);
        EArchive archive;
        if (!archive.Open(W((mRoot / "read.bin").string()).GetText(), nullptr, nullptr, 0, false))
            return false;
        // Has to come before the game reads, because the version tells the reader which fields to
        // expect.
        archive.SetVersion(version);
        return mGame->SerializeFrom(&archive);
    }
    std::string Written()
    {
        return Bytes(
            [this](EArchive& a)
            {
                a.SetVersion(EScene::kSaveBodyVersion);
                EXPECT_TRUE(mGame->SerializeTo(&a));
            });
    }

    EScene* mScene = nullptr;
    QOR::Game* mGame = nullptr;
    int32_t mCampaign = -1;
    std::vector<std::string> mCalls;
    BLString mShadowObject;
    BLString mShadowTerrain;
};

// Three of the versions sit just below a change of layout: 264 is the last without the paused
// flag, 271 the last with the clock inside and 288 the last with six dialogs. Version 291 lies
// above all three changes.
TEST_F(GameSaveStateTest, SectionsOfEachVersionReadWhatTheyHold)
{
    struct Case
    {
        int32_t version;
        bool clockInside;
        bool derrick;
        bool pausedFlag;
    };
    for (const Case& c : {Case{264, true, false, false}, Case{271, true, false, true},
                          Case{288, false, false, true}, Case{291, false, true, true}})
    {
        SCOPED_TRACE(c.version);
        // Clock and paused flag are set before each read so that leftovers cannot pass for a
        // result: a section without a clock must leave 0 ticks, and version 264 must turn the flag
        // from true to false.
        mGame->GetClock().Reset();
        mGame->SetMissionTicksWhilePaused(true);
        g_dialogReads.clear();
        mCalls.clear();
        // The cycle actor's id must belong to an object in the scene, or the reader turns it into
        // -1.
        EActor* fire = mScene->CreateFireObject(false);
        ASSERT_NE(fire, nullptr);
        Section s;
        s.version = c.version;
        // Far from the expected 0.05, which is one tick at 20 ticks a second (1 / 20), so using
        // the stored value would show.
        s.accumulator = 9.0f;
        s.cycleActor = fire->GetId();
        s.ticksWhilePaused = true;
        ASSERT_TRUE(Read(Bytes([&](EArchive& a) { WriteSection(a, s); }), c.version))
            << mConsole->Lines().size();

        EXPECT_EQ(mGame->GetClock().GetTickCount(), c.clockInside ? 7u : 0u);
        EXPECT_EQ(mGame->GetFrameCount(), 77);
        // the stored accumulator is not used: one tick is owed
        EXPECT_FLOAT_EQ(mGame->GetTickAccumulator(), 0.05f);
        EXPECT_FALSE(mGame->IsFreeplay());
        EXPECT_EQ(mGame->GetCycleActor(), fire->GetId());
        EXPECT_EQ(U(mGame->GetMapFileName()), "mod:Maps/harbour.k7m");
        ASSERT_NE(mGame->GetMission(), nullptr);
        EXPECT_EQ(mGame->GetMission()->GetMissionNumber(), 3);
        EXPECT_EQ(mGame->GetMission()->GetCounter("Saved"), 42);
        EXPECT_EQ(mCampaign, 3);
        EXPECT_EQ(mGame->GetTick(), 4351);
        EXPECT_EQ(k7_shadow_object.GetInt(), 32);
        EXPECT_EQ(k7_shadow_terrain.GetInt(), 256);
        EXPECT_EQ(Conditions::GetInstance()->GetAllOf().size(), 1u);
        EXPECT_TRUE(mGame->HasPendingAircraftOrders());
        EXPECT_FALSE(CameraMoveEnabled);
        EXPECT_TRUE(CameraZoomEnabled);
        EXPECT_TRUE(mGame->IsInputLocked());
        EXPECT_FALSE(mGame->IsDragSelectEnabled());
        EXPECT_FALSE(mGame->HasSinglePlayerRules());
        // stored as it was, without the game type's change
        EXPECT_EQ(mGame->GetGameType(), 3);
        EXPECT_EQ(mGame->GetLocalPlayerIndex(), 2);
        EXPECT_EQ(mGame->GetActivePlayerIndex(), 1);
        EXPECT_FALSE(mGame->IsRemoteCommandActive());
        // WriteSection stores no autosave countdown; after a read it starts from the setting.
        EXPECT_FLOAT_EQ(mGame->GetAutosaveCountdown(), k7_autosave_time.GetFloat());
        EXPECT_EQ(mGame->IsMissionTicksWhilePaused(), c.pausedFlag);
        EXPECT_STREQ(mGame->GetUnitListGroup().GetText(), "Vehicles");
        EXPECT_EQ(mGame->GetFreeplayMap(), 6);
        const std::vector<int32_t> dialogs =
            c.derrick ? std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7} : std::vector<int32_t>{1, 2, 3, 4, 5, 6};
        EXPECT_EQ(g_dialogReads, dialogs);
        EXPECT_TRUE(Called("mission hud"));
        // The mission's number appears with two digits in both text names: 3 gives ID_03 and
        // M03_TIPS.
        EXPECT_TRUE(Called("texts ID_03 M03_TIPS"));
        EXPECT_TRUE(Called("refresh hud"));
        mScene->Clear();
    }
}

// The writer's bytes are the hand-written section: every field in its place.
TEST_F(GameSaveStateTest, WhatWasReadIsWrittenBackByteForByte)
{
    EActor* fire = mScene->CreateFireObject(false);
    ASSERT_NE(fire, nullptr);
    Section s;
    // A real id is needed for equal bytes: an unknown one is read as -1 and would be written back
    // as -1.
    s.cycleActor = fire->GetId();
    const std::string hand = Bytes([&](EArchive& a) { WriteSection(a, s); });
    ASSERT_TRUE(Read(hand, EScene::kSaveBodyVersion));
    EXPECT_EQ(Written(), hand);

    // a fire cursor on an object that is not there is none
    s.cycleActor = 9999;
    ASSERT_TRUE(Read(Bytes([&](EArchive& a) { WriteSection(a, s); }), EScene::kSaveBodyVersion));
    EXPECT_EQ(mGame->GetCycleActor(), -1);
}

// Stored state 1 comes back as 2 and -1 as -2, both with a new start time. State 0 keeps the
// stored start of 1234 and hides the overlay, while the positive states do not touch it.
TEST_F(GameSaveStateTest, TheFadeStartsAgainFromTheLoadingTime)
{
    struct Case
    {
        int32_t stored;
        int32_t state;
        int32_t overlayVisible; // -1 untouched
    };
    // A fixed time that differs from the stored 1234 tells a restarted fade from one that was
    // merely read.
    mGame->SetTickSource([]() -> uint32_t { return 999u; });
    for (const Case& c : {Case{1, 2, -1}, Case{2, 2, -1}, Case{-1, -2, 1}, Case{0, 0, 0}})
    {
        SCOPED_TRACE(c.stored);
        int32_t visible = -1;
        mGame->SetFadeOverlay(new FakeOverlay(&visible));
        Section s;
        s.fadeState = c.stored;
        ASSERT_TRUE(Read(Bytes([&](EArchive& a) { WriteSection(a, s); }), s.version));
        EXPECT_EQ(mGame->GetFadeState(), c.state);
        EXPECT_EQ(mGame->GetFadeStartTicks(), c.stored != 0 ? 999u : 1234u);
        EXPECT_EQ(visible, c.overlayVisible);
    }
}

TEST_F(GameSaveStateTest, TheFreeplayControllerIsMadeForAFreeplaySection)
{
    for (int32_t subMode : {EFreeplay::kChallenge, EFreeplay::kMissions})
    {
        SCOPED_TRACE(subMode);
        mCalls.clear();
        // Constructing the object is enough to make it the game's mission, as the next line
        // checks; no SetMission call is needed.
        auto* freeplay = new EFreeplay();
        ASSERT_EQ(mGame->GetMission(), freeplay);
        freeplay->SetCounter("Fires", 9);
        mGame->SetFreeplay(true);
        freeplay->Initialise(subMode, BLWString(u"mod:Maps/city.k7m"));
        const std::string bytes = Written();

        // Drops the controller, so that the one found after reading can only have been made by the
        // read.
        mGame->EndSession();
        ASSERT_EQ(EFreeplay::GetController(), nullptr);
        ASSERT_TRUE(Read(bytes, EScene::kSaveBodyVersion));
        EFreeplay* loaded = EFreeplay::GetController();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(mGame->GetMission(), loaded);
        EXPECT_TRUE(mGame->IsFreeplay());
        EXPECT_EQ(loaded->GetSubMode(), subMode);
        EXPECT_EQ(loaded->GetCounter("Fires"), 9);
        EXPECT_EQ(U(loaded->GetMapName()), U(mGame->GetMapFileName()));
        EXPECT_TRUE(Called(subMode == EFreeplay::kMissions ? "freeplay hud 1" : "freeplay hud 0"));
        EXPECT_EQ(Written(), bytes);
        // Leaves no controller behind for the next sub mode, which constructs its own.
        mGame->EndSession();
    }
}

TEST_F(GameSaveStateTest, EffectsAreReadBackAndTheRadarGetsItsPicture)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* effect = particles->CreateEffect("unitmove_b");
    effect->SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
    const int32_t layers = effect->GetLayerCount();
    ASSERT_GT(layers, 0);
    mGame->AddParticleEffect(effect);
    mGame->SetMission(MissionFactory::Create(5));
    mCampaign = 5;
    WriteFile("radar.tga", "picture");
    const BLWString radar = W((mRoot / "radar.tga").string());
    mGame->SetMinimapPath(radar);
    const std::string bytes = Written();

    // the controller lets go of its effects before the manager drops them
    const std::vector<ParticleEffect*> held = mGame->GetParticleEffects();
    // The loop runs over a copy, because each call takes an effect out of the controller's own
    // list.
    for (ParticleEffect* heldEffect : held)
        mGame->DestroyParticleEffect(heldEffect);
    particles->DestroyAll();
    ASSERT_TRUE(mGame->GetParticleEffects().empty());
    // Taken after everything was destroyed, so the read has to raise it by exactly the one saved
    // effect.
    const int32_t before = particles->GetEffectCount();
    ASSERT_TRUE(Read(bytes, EScene::kSaveBodyVersion));
    // the effect's block is read whole (what follows it reads right) and
    // the effect comes back with its layers where it was
    ASSERT_EQ(mGame->GetParticleEffects().size(), 1u);
    const ParticleEffect* back = mGame->GetParticleEffects()[0];
    EXPECT_EQ(back->GetLayerCount(), layers);
    // The tolerance is zero: the position must come back as exactly the same floats.
    EXPECT_TRUE(back->GetPosition().IsNear(kit::Vector(10.0f, 20.0f, 30.0f), 0.0f));
    EXPECT_TRUE(back->GetLayer(0)->GetPosition().IsNear(kit::Vector(10.0f, 20.0f, 30.0f), 0.0f));
    EXPECT_FALSE(back->IsFinished());
    EXPECT_EQ(particles->GetEffectCount(), before + 1);
    EXPECT_TRUE(Called("picture " + U(radar)));
    EXPECT_TRUE(Called("texts ID_05 M05_TIPS"));
}

// SetUp gives the game no mission, so writing must return false and leave a single line starting
// with a question mark.
TEST_F(GameSaveStateTest, WritingNeedsARuleObject)
{
    mConsole->Forget();
    EArchive archive;
    ASSERT_TRUE(archive.Create(W((mRoot / "none.bin").string()).GetText(), nullptr, 0, 1));
    EXPECT_FALSE(mGame->SerializeTo(&archive));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 1u);
}

// Each case spoils one field of an otherwise intact section, so a refusal points to that field. A
// null line means that only the refusal is checked, not a message.
TEST_F(GameSaveStateTest, DamagedSectionsAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void(Section&)> damage;
        const char* line;
    };
    const Case cases[] = {
        {"an effect count beyond the file", [](Section& s) { s.effectCount = 0x40000000; }, nullptr},
        {"a negative effect count", [](Section& s) { s.effectCount = -1; }, nullptr},
        {"a highlight count beyond the file", [](Section& s) { s.highlightedCount = 0x3FFFFFFF; }, nullptr},
        {"a mission nobody makes", [](Section& s) { s.mission = 7; },
         "?QOR::Game::SerializeFrom: no mission of number 7"},
        {"a mission number outside the table", [](Section& s) { s.mission = -1; },
         "?QOR::Game::SerializeFrom: no mission of number -1"},
        {"a local player outside the slots", [](Section& s) { s.localPlayer = 9; }, nullptr},
        {"an active player outside the slots", [](Section& s) { s.activePlayer = -2; }, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Section s;
        c.damage(s);
        // Clears the lines of earlier cases, so a message found below belongs to this one.
        mConsole->Forget();
        EXPECT_FALSE(Read(Bytes([&](EArchive& a) { WriteSection(a, s); }), s.version));
        if (c.line != nullptr)
        {
            EXPECT_TRUE(mConsole->Has(c.line));
        }
        EXPECT_TRUE(mGame->GetParticleEffects().empty());
    }

    // cut anywhere
    const std::string whole = Bytes([&](EArchive& a) { WriteSection(a, Section()); });
    // Tries prefixes of 0, 3, 6 and so on bytes, all shorter than the whole; at 0 only the five
    // leading bytes are in the file.
    for (size_t cut = 0; cut < whole.size(); cut += 3)
        EXPECT_FALSE(Read(whole.substr(0, cut), EScene::kSaveBodyVersion)) << cut << " of " << whole.size();
    // The uncut section is still accepted after all the refused ones, which shows that the cuts
    // caused the refusals and that the game can go on reading.
    EXPECT_TRUE(Read(whole, EScene::kSaveBodyVersion));
}

} // namespace
