/*
 * Drives the file-system devices through "save:", "lang:", "base:", "mod:" and "local:" URLs and
 * compares the results with the real files of a temporary tree. A test first lays down whatever
 * has to exist at start-up, then calls MakeDevices, then reads, writes, searches or deletes by
 * URL. Effects are mostly checked by going round the devices with ReadFile and FileThere, so a
 * mapping mistake cannot cancel itself out. Refused paths are also checked through the captured
 * console lines, which start with '?'. The modification name is a global console variable shared
 * by the tests, and it may change after the devices are made.
 */
#include "FileSystemTestTree.h"

#include <set>

// The modification manager's settings, which the "mod" device finds by name.
ConsoleVar g_testK7Mod("k7_mod", u"", ConsoleVar::kFlagReadOnly);
// Counts from the working folder game/bin, so "../mods/" is <tmp>/game/mods/ and the name "mymod"
// gives the root game/mods/mymod.
ConsoleVar g_testModPath("fs_modpath", "../mods/", ConsoleVar::kFlagReadOnly);

namespace
{

// Relative to <tmp> and ending in a separator, so a file name can be appended directly. Checks
// that expect no trailing separator spell the folder out instead.
const char kUser[] = "xdg/Palomir Games/Vantorix 4100/";

} // namespace

class FSDeviceTest : public FileSystemTest
{
protected:
    void TearDown() override
    {
        // The variable outlives the test. A name left in it would still select a modification when
        // a later test calls MakeDevices(true).
        g_testK7Mod.SetWideText(u"");
        FileSystemTest::TearDown();
    }
};

TEST_F(FSDeviceTest, UserFolderIsTheSaveSubfolderUnderXdgDataHome)
{
    MakeDevices();
    // SetUp emptied fs_savepath, so the value compared here was filled in during start-up. It
    // keeps its trailing separator, while the screenshot path below has none.
    EXPECT_EQ(U(fs_savepath.GetWideText()), Path(kUser).string());
    EXPECT_TRUE(std::filesystem::is_directory(Path(kUser)));
    // No pictures folder: screenshots stay in the user folder.
    EXPECT_EQ(U(fs_screenshotpath.GetWideText()), Path("xdg/Palomir Games/Vantorix 4100").string());

    ASSERT_TRUE(WriteUrl("save:Settings.cfg", "<config/>"));
    EXPECT_EQ(ReadFile(std::string(kUser) + "Settings.cfg"), "<config/>");
}

TEST_F(FSDeviceTest, ScreenshotsGoToTheXdgPicturesFolder)
{
    // Has to be written before MakeDevices, because the screenshot path is already settled when
    // that returns. SetUp points XDG_CONFIG_HOME at home/.config and HOME at <tmp>/home, so
    // "$HOME/Bilder" becomes <tmp>/home/Bilder.
    WriteFile("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    std::filesystem::create_directories(Path("home/Bilder"));
    MakeDevices();
    EXPECT_EQ(U(fs_screenshotpath.GetWideText()), Path("home/Bilder").string());
}

TEST_F(FSDeviceTest, SavingReplacesTheCaseTwinInsteadOfAddingOne)
{
    MakeDevices();
    WriteFile(std::string(kUser) + "QuickSave.vsg", "old");
    ASSERT_TRUE(WriteUrl("save:quicksave.vsg", "new"));
    std::vector<std::string> names;
    // Lists the folder itself rather than asking the device, since a lookup that ignores case
    // could not tell one file from two twins.
    for (const auto& e : std::filesystem::directory_iterator(Path(kUser)))
        names.push_back(e.path().filename().string());
    // The old spelling stays and there is a single entry. On a file system that respects case, a
    // plain create would have left "quicksave.vsg" beside it.
    EXPECT_EQ(names, std::vector<std::string>{"QuickSave.vsg"});
    EXPECT_EQ(ReadUrl("save:QUICKSAVE.VSG"), "new");
}

TEST_F(FSDeviceTest, LanguageIsTheFirstLanguageFolderInSortedOrder)
{
    // The two decoys would win if they counted: ".svn" sorts before "De" in byte order, and so
    // does "aaa.txt" when case is ignored. Both must be skipped, which leaves "De" ahead of "en".
    std::filesystem::create_directories(Path("game/data/lang/en"));
    std::filesystem::create_directories(Path("game/data/lang/De"));
    std::filesystem::create_directories(Path("game/data/lang/.svn"));
    WriteFile("game/data/lang/aaa.txt", "not a folder");
    MakeDevices();
    EXPECT_EQ(U(s_language.GetWideText()), "De");
}

TEST_F(FSDeviceTest, LanguageChosenBeforeStartUpIsKept)
{
    // Only "de" has a folder, yet "en" must survive start-up: a preset language is neither
    // replaced by a folder that exists nor checked against the folders.
    std::filesystem::create_directories(Path("game/data/lang/de"));
    s_language.SetWideText(u"en");
    MakeDevices();
    EXPECT_EQ(U(s_language.GetWideText()), "en");
}

TEST_F(FSDeviceTest, LangLooksInTheOverrideThenTheLanguageThenTheNeutralFolder)
{
    s_language.SetWideText(u"de");
    MakeDevices();
    // The three copies are written after the devices exist, so the search has to happen at each
    // open. Removing the winner step by step then uncovers the next place.
    WriteFile(std::string(kUser) + "text/strings.xml", "override");
    WriteFile("game/data/lang/de/text/strings.xml", "german");
    WriteFile("game/data/lang/any/text/strings.xml", "neutral");

    EXPECT_EQ(ReadUrl("lang:text/strings.xml"), "override");
    std::filesystem::remove(Path(std::string(kUser) + "text/strings.xml"));
    // Spelled with other capitals than the file on disk, so the language folder is searched
    // without regard to case as well.
    EXPECT_EQ(ReadUrl("lang:TEXT/Strings.xml"), "german");
    std::filesystem::remove(Path("game/data/lang/de/text/strings.xml"));
    EXPECT_EQ(ReadUrl("lang:text/strings.xml"), "neutral");

    // A new file lands in the neutral folder.
    ASSERT_TRUE(WriteUrl("lang:text/new.xml", "fresh"));
    EXPECT_EQ(ReadFile("game/data/lang/any/text/new.xml"), "fresh");
    // The result is relative to the working folder game/bin, and names the neutral folder where
    // the file was just written, although the language is "de".
    EXPECT_EQ(U(FS().TransformFilename(W("lang:text/new.xml"))), "../data/lang/any/text/new.xml");
}

TEST_F(FSDeviceTest, BaseLooksThroughLangThenTheDataFolderAndWritesTheDataFolder)
{
    s_language.SetWideText(u"de");
    MakeDevices();
    WriteFile("game/data/lang/de/video/intro.ogv", "german video");
    WriteFile("game/data/specs/materials.xml", "data");
    // This folder starts empty, so the reads and the Exists check of intro.ogv below can succeed
    // only through the copy in lang/de.
    std::filesystem::create_directories(Path("game/data/video"));

    EXPECT_EQ(ReadUrl("base:video/intro.ogv"), "german video");
    EXPECT_EQ(ReadUrl("base:specs/materials.xml"), "data");
    EXPECT_TRUE(FS().Exists(W("base:video/intro.ogv"), false));

    // Reading and writing the same URL reach different files here: the write passes over the
    // language copy and makes a new file in the data folder.
    ASSERT_TRUE(WriteUrl("base:video/intro.ogv", "written"));
    EXPECT_EQ(ReadFile("game/data/video/intro.ogv"), "written");
    EXPECT_EQ(ReadFile("game/data/lang/de/video/intro.ogv"), "german video");
    EXPECT_EQ(ReadUrl("base:video/intro.ogv"), "german video"); // the language copy still comes first
}

TEST_F(FSDeviceTest, FilesOutliveTheDeviceTheyWereOpenedOnAndFailCleanly)
{
    MakeDevices();
    WriteFile("game/data/specs/materials.xml", "data");
    std::filesystem::create_directories(Path("game/data/video"));
    // Both files are opened with mounts off, and on the device that is destroyed below while they
    // are still open.
    BLFile* reading = FS().Open(W("base:specs/materials.xml"), BLFM_READ, false, 0);
    BLFile* writing = FS().Open(W("base:video/new.ogv"), BLFM_WRITE, false, 0);
    ASSERT_NE(reading, nullptr);
    ASSERT_NE(writing, nullptr);
    // The device is still alive, so all four bytes are accepted. What fails later is therefore the
    // commit at closing and not this write.
    ASSERT_EQ(writing->Write("half", 4), 4);

    // Destroys the device under its open files. TearDown resets the same pointer again, which does
    // nothing once it is empty.
    mBase.reset();
    char buffer[4];
    // Zero bytes alone could also mean the end of the file, so HasError has to tell the two apart.
    EXPECT_EQ(reading->Read(buffer, 4), 0);
    EXPECT_TRUE(reading->HasError());
    // Close must still be called on both files, and reports failure even for the one that was only
    // read.
    EXPECT_FALSE(FS().Close(reading));
    EXPECT_FALSE(FS().Close(writing));
    // the write was never committed
    EXPECT_FALSE(std::filesystem::exists(Path("game/data/video/new.ogv")));
    EXPECT_EQ(ReadFile("game/data/specs/materials.xml"), "data");
}

TEST_F(FSDeviceTest, BaseResolvesPathsWithoutRegardToCaseAndSearchesSorted)
{
    MakeDevices();
    WriteFile("game/data/GUI/Layouts/Main.XML", "layout");
    WriteFile("game/data/maps/b.k7m", "");
    WriteFile("game/data/maps/A.k7m", "");
    WriteFile("game/data/maps/c.K7M", "");
    // Backslashes and lower case together: each part of the path has to be matched to the spelling
    // on disk, here GUI/Layouts/Main.XML.
    EXPECT_EQ(ReadUrl("base:gui\\layouts\\main.xml"), "layout");
    // The files were made in the order b, A, c but are listed sorted. The pattern's ending also
    // ignores case, as "*.k7m" finds c.K7M.
    EXPECT_EQ(Listing(FS().FindFirst(W("base:Maps/*.k7m"), false)),
              (std::vector<std::string>{"A.k7m", "b.k7m", "c.K7M"}));
}

TEST_F(FSDeviceTest, DataPathFormsStayValidAndEscapesAreRefused)
{
    MakeDevices();
    WriteFile("game/media/video/intro_480p.ogv", "video");
    WriteFile("game/data/Audio/Ambient/wind.wav", "wind");
    // Lies directly in <tmp>, beside game/. From game/data it is two steps up, so
    // "../../outside.txt" names a file that exists, and a failed read means a refusal and not a
    // missing file.
    WriteFile("outside.txt", "secret");

    // The forms the game's data uses: a path through the media folder and
    // a leading separator of either kind.
    EXPECT_EQ(ReadUrl("base:../media/video/intro_480p.ogv"), "video");
    EXPECT_EQ(ReadUrl("base:/Audio/Ambient/wind.wav"), "wind");
    EXPECT_EQ(ReadUrl("base:\\Audio\\Ambient\\wind.wav"), "wind");
    // Paths through the media folder and leading separators are ordinary input, so they must not
    // leave a '?' line on the console.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    // Plain paths are the program's own and not restricted.
    EXPECT_EQ(ReadUrl("../../outside.txt"), "secret");

    struct Case
    {
        const char* url;
        // The expected console line quotes the path without its device prefix, and with
        // backslashes already turned into slashes.
        const char* refusal;
    };
    // Each path climbs just far enough to reach <tmp>: two steps from game/data, four from
    // game/data/lang/any, three from the user folder.
    const Case cases[] = {
        {"base:../../outside.txt",
         "?FSDeviceBase(\"../../outside.txt\"): the path leaves the program's folders"},
        {"base:..\\..\\outside.txt",
         "?FSDeviceBase(\"../../outside.txt\"): the path leaves the program's folders"},
        {"lang:../../../../outside.txt", "?FSDeviceLang(\"../../../../outside.txt\"): the path leaves the "
                                         "program's folders"},
        {"save:../../../outside.txt",
         "?FSDeviceSave(\"../../../outside.txt\"): the path leaves the user folder"},
    };
    for (const Case& c : cases)
    {
        // Drops the lines of earlier cases, so that the refusal found below belongs to this one.
        mConsole->Forget();
        EXPECT_EQ(ReadUrl(c.url), std::nullopt) << c.url;
        EXPECT_FALSE(FS().Exists(W(c.url), true)) << c.url;
        // A refused path transforms to an empty string, so a caller gets no usable name for a file
        // outside the tree.
        EXPECT_EQ(U(FS().TransformFilename(W(c.url))), "") << c.url;
        EXPECT_TRUE(mConsole->Has(c.refusal)) << c.url;
    }
    // One step up from the user folder is already too far: the target would be in "xdg/Palomir
    // Games", which still lies inside XDG_DATA_HOME.
    EXPECT_FALSE(WriteUrl("save:../escaped.txt", "x"));
    EXPECT_FALSE(FileThere("xdg/Palomir Games/escaped.txt"));
    EXPECT_FALSE(WriteUrl("base:../../escaped.txt", "x"));
    EXPECT_FALSE(FileThere("escaped.txt"));
    EXPECT_FALSE(FS().Delete(W("base:../../outside.txt"), true));
    EXPECT_EQ(FS().FindFirst(W("base:../../*.txt"), true), nullptr);
    EXPECT_EQ(ReadFile("outside.txt"), "secret");
}

TEST_F(FSDeviceTest, ModWithoutAnActiveModificationReadsLikeBase)
{
    MakeDevices(true);
    WriteFile("game/data/specs/unit.xml", "base unit");
    EXPECT_EQ(ReadUrl("mod:specs/unit.xml"), "base unit");
    EXPECT_EQ(ReadUrl("mod:/specs/unit.xml"), "base unit");
    // Reads fall back to the data folder but deletes do not, so the game's own file must survive
    // this call.
    EXPECT_FALSE(FS().Delete(W("mod:specs/unit.xml"), true));
    EXPECT_TRUE(FileThere("game/data/specs/unit.xml"));
    // Without a modification the URL has no transformed name, even though the same URL can be
    // read.
    EXPECT_EQ(U(FS().TransformFilename(W("mod:specs/unit.xml"))), "");
}

TEST_F(FSDeviceTest, ActiveModificationHidesBaseFilesAndListsEachNameOnce)
{
    MakeDevices(true);
    WriteFile("game/data/units/unit.xml", "base unit");
    WriteFile("game/data/units/Fire/x", "");
    WriteFile("game/data/units/Police/x", "");
    WriteFile("game/mods/mymod/units/unit.xml", "mod unit");
    WriteFile("game/mods/mymod/units/fire/x", "");
    WriteFile("game/mods/mymod/units/Ambulance/x", "");
    g_testK7Mod.SetWideText(u"mymod");

    EXPECT_EQ(ReadUrl("mod:units/unit.xml"), "mod unit");
    // The file is empty, and ReadUrl gives an empty string for it but nullopt for one that does
    // not open. The check therefore shows that the data folder was reached.
    EXPECT_EQ(ReadUrl("mod:units/Police/x"), "");
    // The modification's entries first, then the data folder's; a name of
    // the same kind comes once, whatever its case.
    const std::vector<std::string> expected = {"./", "../", "Ambulance/", "fire/", "unit.xml", "Police/"};
    // The modification supplies Ambulance, fire and unit.xml, with folders ahead of files. The
    // data folder's Fire and unit.xml are then dropped as already listed, which leaves only Police
    // to add.
    EXPECT_EQ(Listing(FS().FindFirst(W("mod:units/*.*"), true)), expected);

    // Writes go into the modification, with the folders below its root.
    ASSERT_TRUE(WriteUrl("mod:/maps/new/m.k7m", "map"));
    EXPECT_EQ(ReadFile("game/mods/mymod/maps/new/m.k7m"), "map");
    EXPECT_FALSE(FileThere("game/data/maps/new/m.k7m"));

    // The real path is the program folder joined to the relative one; its ".." is kept and not
    // resolved.
    EXPECT_EQ(U(FS().GetRealPath(W("mod:units/unit.xml"))),
              Path("game/bin").string() + "/../mods/mymod/units/unit.xml");
    EXPECT_EQ(U(FS().GetRealPath(W("mod:units/Police/x"))),
              Path("game/bin").string() + "/../data/units/Police/x");

    // Deleting takes the modification's copy only.
    EXPECT_TRUE(FS().Delete(W("mod:units/unit.xml"), true));
    EXPECT_EQ(ReadUrl("mod:units/unit.xml"), "base unit");
    // With the modification's copy gone, a second delete fails instead of falling through to the
    // data folder's file of that name.
    EXPECT_FALSE(FS().Delete(W("mod:units/unit.xml"), true));
    EXPECT_TRUE(FileThere("game/data/units/unit.xml"));
}

TEST_F(FSDeviceTest, ModificationNameMustBeASingleFolderName)
{
    MakeDevices(true);
    WriteFile("game/data/specs/a.xml", "base");
    WriteFile("game/mods/x/specs/a.xml", "mod");
    // Bait for the name "..": "../mods/" followed by "../specs/a.xml" would lead here.
    WriteFile("game/specs/a.xml", "wrong folder");
    for (const char16_t* name : {u"../x", u"..", u"x/..", u"mods\\x"})
    {
        g_testK7Mod.SetWideText(name);
        // A name that is refused counts as no modification, so the read falls back to the data
        // folder and does not fail.
        EXPECT_EQ(ReadUrl("mod:specs/a.xml"), "base");
    }
}

TEST_F(FSDeviceTest, ModificationPathsStayInTheProgramTree)
{
    MakeDevices(true);
    WriteFile("outside.txt", "secret");
    std::filesystem::create_directories(Path("game/mods/mymod"));
    g_testK7Mod.SetWideText(u"mymod");
    // Three steps up from game/mods/mymod is <tmp>, just outside the program's folders. Two steps
    // reach game/, which the last check of this test still allows.
    EXPECT_EQ(ReadUrl("mod:../../../outside.txt"), std::nullopt);
    EXPECT_TRUE(
        mConsole->Has("?FSDeviceMod(\"../../../outside.txt\"): the path leaves the program's folders"));
    EXPECT_EQ(FS().FindFirst(W("mod:../../../*.txt"), true), nullptr);
    EXPECT_FALSE(FS().Delete(W("mod:../../../outside.txt"), true));
    EXPECT_EQ(ReadFile("outside.txt"), "secret");
    // Inside the tree a modification may still reach the game's own folders.
    WriteFile("game/media/m.txt", "media");
    EXPECT_EQ(ReadUrl("mod:../../media/m.txt"), "media");
}

namespace
{

// Every folder below the test's temporary folder, relative to it.
std::set<std::string> FoldersBelow(const std::filesystem::path& root)
{
    // A set makes the comparison independent of the order in which the folder iterator visits
    // entries.
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.is_directory())
            folders.insert(std::filesystem::relative(entry.path(), root).generic_string());
    }
    return folders;
}

} // namespace

// A folder made for a write lies in the device's tree at every step of its
// path, not only at its end: a path that leaves the tree and comes back makes
// nothing at all.
TEST_F(FSDeviceTest, FoldersForWritesAreMadeOnlyInsideTheDevicesTree)
{
    MakeDevices(true);
    std::filesystem::create_directories(Path("game/mods/mymod"));
    g_testK7Mod.SetWideText(u"mymod");
    const std::string user = "xdg/Palomir Games/Vantorix 4100";
    const std::string tmp = mRoot.generic_string();

    enum class Op
    {
        WriteFile,
        MakeFolder,
    };
    struct Case
    {
        // Selects the call for the case: WriteUrl, which may make parent folders on its way, or
        // CreateDirectory on the path itself.
        Op op;
        std::string url;
        bool succeeds;
        std::set<std::string> made; // the folders that appear, below <tmp>
    };
    // Several refused paths end inside the tree again. For example
    // "../../../escaped_dir/../game/x.txt" climbs from game/mods/mymod to <tmp> and returns to
    // game/x.txt, so checking only the end point would let it through and could leave escaped_dir
    // behind.
    const Case cases[] = {
        // inside the modification
        {Op::WriteFile, "mod:maps/new/m.txt", true, {"game/mods/mymod/maps", "game/mods/mymod/maps/new"}},
        {Op::WriteFile,
         "mod:\\units\\fire\\u.xml",
         true,
         {"game/mods/mymod/units", "game/mods/mymod/units/fire"}},
        // out of the modification but inside the program's folders
        {Op::WriteFile, "mod:../../media/made/x.txt", true, {"game/media/made"}},
        // leaving the program's folders, then coming back
        {Op::WriteFile, "mod:../../../escaped_dir/../game/x.txt", false, {}},
        {Op::WriteFile, "mod:../../../game/mods/mymod/back/x.txt", false, {}},
        {Op::WriteFile, "mod:a\\..\\..\\..\\..\\escaped_bs\\..\\game\\x.txt", false, {}},
        {Op::MakeFolder, "mod:../../../escaped_dir/../game/made", false, {}},
        // an absolute path counts from the device's root
        {Op::WriteFile, "mod:" + tmp + "/escaped_abs/x.txt", true, {}},
        {Op::MakeFolder, "save:Profiles", true, {user + "/Profiles"}},
        {Op::MakeFolder, "save:/abs_inside", true, {user + "/abs_inside"}},
        {Op::MakeFolder, "save:../escaped_save", false, {}},
        {Op::MakeFolder, "save:../Vantorix 4100/back", false, {}},
        {Op::MakeFolder, "save:sub/../../escaped_save", false, {}},
        {Op::MakeFolder, "base:../../escaped_base/../game/data/made", false, {}},
        // "local:" knows no tree, but makes only the folder its path names,
        // never one on the way
        {Op::MakeFolder, "local:" + tmp + "/missing/../local_made", false, {}},
        {Op::MakeFolder, "local:" + tmp + "/local_made", true, {"local_made"}},
    };
    for (const Case& c : cases)
    {
        // Taken anew for each case, because folders made by earlier cases stay on disk and must
        // not be counted again.
        const std::set<std::string> before = FoldersBelow(mRoot);
        mConsole->Forget();
        const bool done = c.op == Op::WriteFile ? WriteUrl(c.url, "x") : FS().CreateDirectory(W(c.url));
        EXPECT_EQ(done, c.succeeds) << c.url;
        std::set<std::string> made;
        for (const std::string& folder : FoldersBelow(mRoot))
        {
            if (before.count(folder) == 0)
                made.insert(folder);
        }
        // The folders made here repeat the temporary folder's absolute path below game/mods/mymod,
        // so their names differ from run to run and cannot stand in the table. Only their common
        // beginning is checked, and the comparison with c.made is skipped.
        if (c.url == "mod:" + tmp + "/escaped_abs/x.txt")
        {
            // Below the modification's root, wherever the temporary folder is.
            for (const std::string& folder : made)
                EXPECT_EQ(folder.rfind("game/mods/mymod/", 0), 0u) << folder;
            EXPECT_FALSE(FileThere("escaped_abs"));
            continue;
        }
        EXPECT_EQ(made, c.made) << c.url;
        // rfind with position 0 tests for a prefix. "local:" is left out because it has no tree to
        // leave, so its failure need not give this message.
        if (!c.succeeds && c.url.rfind("local:", 0) != 0)
        {
            // refused as any path that leaves the tree
            ASSERT_FALSE(mConsole->Lines().empty()) << c.url;
            // Matches the part shared by both messages, which end in "program's folders" or "user
            // folder". The assertion before it ends the test when no line exists, as front() needs
            // one.
            EXPECT_NE(mConsole->Lines().front().find("): the path leaves the "), std::string::npos) << c.url;
        }
    }
    EXPECT_EQ(ReadFile("game/mods/mymod/maps/new/m.txt"), "x");
    EXPECT_EQ(ReadFile("game/media/made/x.txt"), "x");
    // The place where the first path that leaves and returns would have put its file.
    EXPECT_FALSE(FileThere("game/x.txt"));
}

// A link inside a tree that leads out of it: "mod" follows none for reading
// or writing, and no device writes through one. Links that stay in the tree
// work as before.
TEST_F(FSDeviceTest, LinksOutOfTheTreeAreRefusedForModReadsAndForWrites)
{
    namespace fs = std::filesystem;
    MakeDevices(true);
    WriteFile("outside/secret.txt", "secret");
    fs::create_directories(Path("outside/dir"));
    fs::create_directories(Path("game/mods/mymod"));
    g_testK7Mod.SetWideText(u"mymod");
    fs::create_symlink(Path("outside/secret.txt"), Path("game/mods/mymod/leak.txt"));
    fs::create_directory_symlink(Path("outside"), Path("game/mods/mymod/Out"));
    // Its target is a subfolder, so "deep/../secret.txt" tells two readings apart. Shortened as
    // text it is mymod/secret.txt, which does not exist; followed through the link it is
    // outside/secret.txt, which does.
    fs::create_directory_symlink(Path("outside/dir"), Path("game/mods/mymod/deep"));
    fs::create_directory_symlink(Path("outside"), Path("game/data/evil"));
    const std::string user = "xdg/Palomir Games/Vantorix 4100/";
    fs::create_directories(Path(user));
    fs::create_directory_symlink(Path("outside"), Path(user + "Link"));

    struct Case
    {
        std::string url;
        bool write;
        std::string refusal; // the console line
    };
    // Reads through a link are tried for "mod:" alone, while writes are tried for "mod:", "base:"
    // and "save:".
    const Case cases[] = {
        {"mod:leak.txt", false,
         "?FSDeviceMod(\"leak.txt\"): a link leads the path out of the program's folders"},
        // the link's name matched without regard to case
        {"mod:out/secret.txt", false, "?FSDeviceMod(\"out/secret.txt\"): a link leads the path out"},
        // ".." after a link goes up from where the link leads
        {"mod:deep/../secret.txt", false, "?FSDeviceMod(\"deep/../secret.txt\"): a link leads the path out"},
        {"mod:Out/new.txt", true, "?FSDeviceMod(\"Out/new.txt\"): a link leads the path out"},
        {"mod:Out/made/new.txt", true, "?FSDeviceMod(\"Out/made/new.txt\"): a link leads the path out"},
        {"mod:leak.txt", true, "?FSDeviceMod(\"leak.txt\"): a link leads the path out"},
        {"base:evil/new.txt", true, "?FSDeviceBase(\"evil/new.txt\"): a link leads the path out"},
        {"save:Link/new.txt", true,
         "?FSDeviceSave(\"Link/new.txt\"): a link leads the path out of the user folder"},
    };
    for (const Case& c : cases)
    {
        mConsole->Forget();
        if (c.write)
            EXPECT_FALSE(WriteUrl(c.url, "x")) << c.url;
        else
            EXPECT_EQ(ReadUrl(c.url), std::nullopt) << c.url;
        EXPECT_TRUE(mConsole->Has(c.refusal)) << c.url;
    }
    // The write to "mod:leak.txt" aimed at this file, so its old content shows that it was not
    // even truncated.
    EXPECT_EQ(ReadFile("outside/secret.txt"), "secret");
    EXPECT_FALSE(FileThere("outside/new.txt"));
    // "Out/made/new.txt" needs a parent folder first; the refusal has to come before that folder
    // is made on the far side of the link.
    EXPECT_FALSE(FileThere("outside/made"));
    EXPECT_FALSE(FS().CreateDirectory(W("mod:Out/folder")));
    EXPECT_FALSE(FS().CreateDirectory(W("save:Link/folder")));
    EXPECT_FALSE(FileThere("outside/folder"));
    EXPECT_FALSE(FS().Delete(W("mod:Out/secret.txt"), true));
    EXPECT_EQ(ReadFile("outside/secret.txt"), "secret");

    // links that stay inside the tree, and the game's own "base:../media"
    WriteFile("game/media/m.txt", "media");
    // Leads out of the modification but stays below game/, and the program's folders are the limit
    // that counts for "mod:".
    fs::create_directory_symlink(Path("game/media"), Path("game/mods/mymod/inner"));
    // The link is made before its target, which is allowed; it dangles until the next line creates
    // Profiles.
    fs::create_directory_symlink(Path(user + "Profiles"), Path(user + "Current"));
    fs::create_directories(Path(user + "Profiles"));
    EXPECT_EQ(ReadUrl("mod:inner/m.txt"), "media");
    EXPECT_TRUE(WriteUrl("mod:inner/w.txt", "w"));
    EXPECT_EQ(ReadFile("game/media/w.txt"), "w");
    EXPECT_TRUE(WriteUrl("save:Current/p.cfg", "p"));
    EXPECT_EQ(ReadFile(user + "Profiles/p.cfg"), "p");
    EXPECT_EQ(ReadUrl("base:../media/m.txt"), "media");
}

// The program's own folders may be links of the installation: reads and
// writes below them work wherever they lead.
TEST_F(FSDeviceTest, TheProgramsOwnFoldersMayLeadElsewhere)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"data", "media", "mods"})
    {
        fs::create_directories(Path(std::string("install/") + folder));
        // SetUp has already made these as real folders, and a link cannot be created under a name
        // that is taken.
        fs::remove_all(Path(std::string("game/") + folder));
        fs::create_directory_symlink(Path(std::string("install/") + folder),
                                     Path(std::string("game/") + folder));
    }
    // The lang folder from SetUp went away with game/data, so it is made again at the new place
    // before the devices start.
    fs::create_directories(Path("install/data/lang"));
    MakeDevices(true);
    WriteFile("install/media/m.txt", "media");
    WriteFile("install/mods/mymod/units/u.xml", "unit");
    g_testK7Mod.SetWideText(u"mymod");

    EXPECT_EQ(ReadUrl("base:../media/m.txt"), "media");
    EXPECT_EQ(ReadUrl("mod:units/u.xml"), "unit");
    EXPECT_TRUE(WriteUrl("mod:maps/new.map", "map"));
    EXPECT_EQ(ReadFile("install/mods/mymod/maps/new.map"), "map");
    // Ends the modification, so the base write below runs with only the installation's own links
    // in play.
    g_testK7Mod.SetWideText(u"");
    fs::create_directories(Path("install/data/maps"));
    EXPECT_TRUE(WriteUrl("base:maps/b.map", "b"));
    EXPECT_EQ(ReadFile("install/data/maps/b.map"), "b");
    for (const std::string& line : mConsole->Lines())
        EXPECT_NE(line.rfind('?', 0), 0u) << line;
}
