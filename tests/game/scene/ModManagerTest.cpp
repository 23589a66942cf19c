// The modification manager on a temporary mods folder: the scan with good,
// damaged and missing info files, switching by display and folder name,
// the console command and the order of the reload chain.

#include "PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/scene/EModManager.h"
#include "game/scene/ModReloadHooks.h"
#include "game/world/DataChecksum.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLSystemUtils.h"

namespace
{

// Gives each test a mods folder holding one sound modification, two with faulty info files, one
// without any, and two folders that the scan leaves out.
class ModManagerTest : public PrototypeTest
{
protected:
    // The folders are written before Initialize because the tests look entries up straight away,
    // without another scan.
    void SetUp() override
    {
        PrototypeTest::SetUp();
        WriteFile("game/mods/Good/k7mod.info", Utf16("<root><mod name=\"Good Mod\" author=\"Ann\" "
                                                     "comment=\"c\" major=\"2\" minor=\"7\"/></root>"));
        WriteFile("game/mods/Good/k7mod.dds", "DDS ");
        // The text breaks off inside an attribute, so it cannot be parsed; the entry then falls
        // back to the folder name and the author "unknown".
        WriteFile("game/mods/Damaged/k7mod.info", "<root><mod name=");
        // This one parses but has no mod element, which gives an empty name and author instead of
        // the fallback values.
        WriteFile("game/mods/Bare/k7mod.info", Utf16("<root/>"));
        std::filesystem::create_directories(Path("game/mods/NoInfo"));
        std::filesystem::create_directories(Path("game/mods/CVS"));
        std::filesystem::create_directories(Path("game/mods/.svn"));
        // The one object prototype in the mods folder: a count of 1 for type 0 tells that the
        // mod's own folder was scanned.
        WriteFile("game/mods/Good/Prototypes/Objects/Modded/thing.k7p", Utf16("<Prototype Name=\"Thing\"/>"));
        mMods = EModManager::Create();
        DataChecksum::Create();
        mMods->Initialize();
        mConsole->Forget();
    }
    void TearDown() override
    {
        // k7_mod is global and outlives the fixture, so a mod left active here would carry over
        // into the next test.
        k7_mod.SetWideText(u"");
        // The switching test installs lambdas that hold references to its local variables; empty
        // hooks keep a later reload from calling into a finished test.
        GetModReloadHooks() = ModReloadHooks();
        QOR::Game::Destroy();
        DataChecksum::Destroy();
        EModManager::Destroy();
        PrototypeTest::TearDown();
    }
    EModManager* mMods = nullptr;
};

TEST_F(ModManagerTest, ScanListsFoldersWithTheirInfoOrDefaults)
{
    std::vector<std::string> folders;
    for (int32_t i = 0; i < mMods->GetCount(); ++i)
        folders.push_back(U(mMods->GetEntry(i)->mFolder));
    // Entry 0 is the base game, with an empty folder name; the others follow in alphabetical
    // order, without CVS and .svn.
    EXPECT_EQ(folders, (std::vector<std::string>{"", "Bare", "Damaged", "Good", "NoInfo"}));
    const EModEntry* good = mMods->FindByFolder(BLWString(u"good"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(U(good->mDisplayName), "Good Mod");
    EXPECT_EQ(U(good->mAuthor), "Ann");
    EXPECT_EQ(good->mMajor, 2);
    EXPECT_EQ(good->mMinor, 7);
    // the icon is the one beside the info file, and it can be read
    EXPECT_EQ(U(good->mIconPath), "base:../mods/Good/k7mod.dds");
    EXPECT_TRUE(BLFileSystem::GetInstance()->Exists(good->mIconPath, true)) << U(good->mIconPath);
    const EModEntry* damaged = mMods->FindByFolder(BLWString(u"Damaged"));
    EXPECT_EQ(U(damaged->mDisplayName), "Damaged");
    EXPECT_EQ(U(damaged->mAuthor), "unknown");
    const EModEntry* bare = mMods->FindByFolder(BLWString(u"Bare"));
    EXPECT_EQ(U(bare->mDisplayName), "");
    EXPECT_EQ(U(bare->mAuthor), "");
    EXPECT_EQ(U(mMods->FindByFolder(BLWString(u"NoInfo"))->mDisplayName), "NoInfo");
}

TEST_F(ModManagerTest, SwitchingReloadsInOrderAndOnlyTakesScannedFolders)
{
    // switching to the base game while it is active does nothing
    EXPECT_EQ(mMods->SwitchMod(mMods->GetEntry(0)->mDisplayName), 0);
    // An unknown name means the base game, which is active already, hence 0; the text itself never
    // reaches k7_mod.
    EXPECT_EQ(mMods->SwitchMod(BLWString(u"../../etc")), 0);
    EXPECT_TRUE(k7_mod.GetWideText().IsEmpty());

    QOR::Game::Create();
    std::vector<std::string> steps;
    ModReloadHooks& hooks = GetModReloadHooks();
    // The hooks write down their calls, so one comparison of the list checks both the paths and
    // the order.
    hooks.loadVoiceCommands = [&](const char16_t* path)
    {
        // the prototypes were scanned from the new folder before
        const bool scanned = EPrototypeManager::GetInstance()->GetTypeCount(0) == 1;
        steps.push_back(std::string("commands ") + U(BLWString(path)) + (scanned ? " after scan" : ""));
    };
    hooks.loadVoiceScreams = [&](const char16_t* path) { steps.push_back("screams " + U(BLWString(path))); };
    hooks.loadTransAid = [&] { steps.push_back("transaid"); };
    // The display name is matched without regard to case, yet k7_mod receives the folder name
    // "Good".
    EXPECT_EQ(mMods->SwitchMod(BLWString(u"GOOD MOD")), 1);
    EXPECT_EQ(U(k7_mod.GetWideText()), "Good");
    EXPECT_EQ(steps, (std::vector<std::string>{"commands mod:/Specs/audiocommands.xml after scan",
                                               "screams mod:/Specs/audioscreams.xml", "transaid"}));
    EXPECT_TRUE(DataChecksum::GetInstance()->GetScanner().IsRunning());
    EXPECT_NE(EPrototypeManager::GetInstance()->GetPrototype(Mod("Prototypes/Objects/Modded/thing.k7p")),
              nullptr);

    // an unknown name while a mod is active goes back to the base game
    EXPECT_EQ(mMods->SwitchMod(BLWString(u"nothing")), 1);
    EXPECT_TRUE(k7_mod.GetWideText().IsEmpty());
    // The way back scans again as well: the prototype of Good is gone.
    EXPECT_EQ(EPrototypeManager::GetInstance()->GetTypeCount(0), 0);
}

TEST_F(ModManagerTest, SwitchModCommandNeedsAKnownFolderName)
{
    EXPECT_FALSE(SwitchModCommand(BLString("")));
    EXPECT_TRUE(mConsole->Has("?usage: switchmod <modification name>"));
    // SwitchMod takes display names, the command does not: "Good Mod" is refused and the active
    // mod stays.
    EXPECT_FALSE(SwitchModCommand(BLString("Good Mod")));
    EXPECT_TRUE(mConsole->Has("?switchmod: unknown modification 'Good Mod'"));
    EXPECT_TRUE(k7_mod.GetWideText().IsEmpty());
    // Blanks around the name and its case are ignored. The message repeats the typed spelling,
    // while k7_mod gets the folder's own.
    EXPECT_TRUE(SwitchModCommand(BLString(" gOOd ")));
    EXPECT_TRUE(mConsole->Has("Mod switched to gOOd"));
    EXPECT_EQ(U(k7_mod.GetWideText()), "Good");
}

} // namespace

namespace
{

// The four bytes of a key, little-endian.
std::string KeyBytes(uint32_t value)
{
    std::string key;
    // Lowest byte first: 0x11223344 becomes 44 33 22 11.
    for (int32_t i = 0; i < 4; ++i)
        key.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return key;
}

TEST_F(ModManagerTest, OnlyAKeyOfThisMachineLetsAModificationPassTheCheck)
{
    const uint32_t here = MachineFingerprint();
    struct Case
    {
        const char* folder;
        const char* what;
        std::string key;
        bool passes;
    };
    // The key must be exactly four bytes long and equal to the fingerprint. The XOR flips one bit
    // in the first and one in the last byte, so that key differs on whatever machine the test
    // runs.
    const Case cases[] = {
        {"Good", "this machine's key", KeyBytes(here), true},
        {"Bare", "a key cut short", KeyBytes(here).substr(0, 3), false},
        {"Damaged", "a key with a byte more", KeyBytes(here) + "x", false},
        {"NoInfo", "another machine's key", KeyBytes(here ^ 0x01000001u), false},
    };
    // These keys appear after the scan of SetUp, so CheckMod has to look at the file when it is
    // called; the removal below relies on the same.
    for (const Case& c : cases)
        WriteFile(std::string("game/mods/") + c.folder + "/k7mod.key", c.key);
    for (const Case& c : cases)
    {
        const EModEntry* mod = mMods->FindByFolder(BLWString(c.folder));
        ASSERT_NE(mod, nullptr) << c.folder;
        EXPECT_EQ(mMods->CheckMod(*mod), c.passes) << c.what;
    }
    // the base game always; a modification without a key never
    EXPECT_TRUE(mMods->CheckMod(*mMods->GetEntry(0)));
    std::filesystem::remove(Path("game/mods/Good/k7mod.key"));
    EXPECT_FALSE(mMods->CheckMod(*mMods->FindByFolder(BLWString(u"Good"))));
}

} // namespace
