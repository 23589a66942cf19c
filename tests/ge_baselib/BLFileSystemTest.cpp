/*
 * Tests how the file system turns a URL such as base:gui/a.xml into a device and a path, and what
 * happens when that device holds no such file. The tests write real files into a directory tree,
 * ask for them through FS(), and compare the answers with the disk and with the lines gathered in
 * mConsole. Relative names count from game/bin, base: looks in game/data first, and mounts lead on
 * to game/media. Console lines stay until Forget is called, which matters wherever a test counts
 * or compares them.
 */
#include "FileSystemTestTree.h"

namespace
{

// A device that holds nothing, for the registration rules.
class NamedDevice : public FSDevice
{
public:
    // The FSDevice constructor registers the object under its name and its destructor removes the
    // entry, so a test controls registration through the scope of a local variable.
    explicit NamedDevice(const char16_t* name) : FSDevice(BLWString(name)) {}
    bool Open(BLFile*, const BLWString&, int32_t, int32_t*) override { return false; }
    bool Delete(const BLWString&) override { return false; }
    void Close(BLFile*) override {}
    int32_t Read(BLFile*, void*, int32_t) override { return 0; }
    int32_t Write(BLFile*, const void*, int32_t) override { return 0; }
    int32_t Seek(BLFile*, int32_t, int32_t) override { return -1; }
    bool Resolve(const BLWString&, BLWString&) override { return false; }
    int32_t GetFileFlags(const BLWString&, int32_t, int32_t flags) override { return flags; }
    BLWString GetRealPath(const BLWString& path) override { return path; }
};

} // namespace

class BLFileSystemTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // The base fixture has to be set up first; after this call local, base, lang and save are
        // registered, with their default mounts.
        MakeDevices();
    }
};

TEST_F(BLFileSystemTest, StartUpDevicesAndMountsAreInPlace)
{
    for (const char* name : {"local", "base", "lang", "save"})
        EXPECT_TRUE(mConsole->Has(std::string("Registered FS device \"") + name + "\"")) << name;
    EXPECT_EQ(FS().GetDefaultDevice(), mLocal.get());
    EXPECT_EQ(FS().GetDevice(W("BaSe")), mBase.get());
    EXPECT_EQ(mBase->GetMounts().GetCount(), 2);
    EXPECT_EQ(mLocal->GetMounts().GetCount(), 1);
    // Looking up a name gives null when no device has it. Only resolving a whole URL falls back to
    // the default device.
    EXPECT_EQ(FS().GetDevice(W("mod")), nullptr);
}

TEST_F(BLFileSystemTest, ATakenNameIsRefusedInAnyCaseAndKeepsItsDevice)
{
    {
        // Constructing the twin is itself the attempt to register. Names are compared without
        // regard to case, so LOCAL collides with local, the first device keeps the entry, and the
        // twin lives on unregistered until the block ends.
        NamedDevice twin(u"LOCAL");
        EXPECT_TRUE(mConsole->Has("?BLFileSystem::RegisterDevice(\"LOCAL\"): device already registered"));
        EXPECT_EQ(FS().GetDevice(W("local")), mLocal.get());
    }
    // The refused twin's end does not take the registered device's entry.
    EXPECT_EQ(FS().GetDevice(W("local")), mLocal.get());
    EXPECT_EQ(FS().GetDefaultDevice(), mLocal.get());

    EXPECT_FALSE(FS().RegisterDevice(nullptr));
    EXPECT_TRUE(mConsole->Has("?BLFileSystem::RegisterDevice(): attempt to register NULL device"));

    {
        NamedDevice extra(u"extra");
        EXPECT_EQ(FS().GetDevice(W("EXTRA")), &extra);
    }
    EXPECT_EQ(FS().GetDevice(W("extra")), nullptr);
}

TEST_F(BLFileSystemTest, UrlsChooseTheirDevice)
{
    EXPECT_EQ(FS().DeviceFromFilename(W("C:\\data\\x.txt")), mLocal.get()); // a drive letter
    // A registered name before the colon picks its device; the next URL has no colon and goes to
    // the default device.
    EXPECT_EQ(FS().DeviceFromFilename(W("save:quicksave.vsg")), mSave.get());
    EXPECT_EQ(FS().DeviceFromFilename(W("../media/x")), mLocal.get());
    // The comparison below takes the complete list of lines, so the registration lines from SetUp
    // must be gone first.
    mConsole->Forget();
    EXPECT_EQ(FS().DeviceFromFilename(W("nope:x")), mLocal.get());
    EXPECT_EQ(mConsole->Lines(),
              std::vector<std::string>{
                  "?BLFileSystem::DeviceFromFilename(\"nope:x\"): unknown device name in URL"});

    // An unknown name is opened whole on the default device.
    WriteFile("game/bin/nope:x", "odd name");
    // The colon is part of the file name here, and the relative name is looked up from game/bin,
    // where the file was just written.
    EXPECT_EQ(ReadUrl("nope:x"), "odd name");

    // "local:" names the local device like any other device name.
    ASSERT_TRUE(WriteUrl("local:" + Path("game/bin/l.txt").string(), "via local"));
    EXPECT_EQ(ReadUrl("local:../bin/l.txt"), "via local");
}

TEST_F(BLFileSystemTest, MissingFileIsReportedOnceAndOnlyWhenMountsAreTried)
{
    // The second argument says whether mounts are tried. Without them a miss is an ordinary answer
    // and stays silent; with them it is the final failure and writes one line.
    EXPECT_EQ(ReadUrl("base:nothing.xml", false), std::nullopt);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);

    EXPECT_EQ(ReadUrl("base:nothing.xml", true), std::nullopt);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 1u);
    EXPECT_TRUE(mConsole->Has("?BLFileSystem::Open(\"base:nothing.xml\",BLFM_READ): Could not open"));

    mConsole->Forget();
    // At level 0 the same failed read writes no line at all, but the result is still nullopt.
    s_debuglevel.SetInt(0);
    EXPECT_EQ(ReadUrl("base:nothing.xml", true), std::nullopt);
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(BLFileSystemTest, NoMissingMessageWordsExemptFailedReadsOnly)
{
    // Mounts are tried by default, so this miss would normally be reported; the .v3s in the name
    // keeps it silent. The write below carries the same ending and is reported all the same.
    EXPECT_EQ(ReadUrl("base:models/x.v3s"), std::nullopt);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    EXPECT_FALSE(WriteUrl("nofolder/x.v3s", "x"));
    EXPECT_TRUE(mConsole->Has("?BLFileSystem::Open(\"nofolder/x.v3s\",BLFM_WRITE): Could not open"));
    // Error 2 is "no such file or directory": the folder is missing, and opening for writing does
    // not create it.
    EXPECT_TRUE(mConsole->Has("?FSDeviceLocal: could not create file nofolder/x.v3s (error 00000002)!"));

    // Commas separate the words. The quotes keep the space inside one word and stay part of it, so
    // a name must contain "a b" with its quotes to match. The empty entry between the two commas
    // is dropped; as a word it would be found in every name, and the two negative checks would
    // fail.
    fs_nomissingmsg.SetWideText(u"\"a b\", .tmp,,.V3S");
    EXPECT_TRUE(BLFileSystem::IsExemptFromMissingMessage(W("base:x\"a b\"y")));
    EXPECT_FALSE(BLFileSystem::IsExemptFromMissingMessage(W("base:a b")));
    EXPECT_TRUE(BLFileSystem::IsExemptFromMissingMessage(W("save:x.tmp")));
    EXPECT_FALSE(BLFileSystem::IsExemptFromMissingMessage(W("base:x.v3s"))); // the case counts
    // Leaves .v3s as the only word, so that later readers of this setting do not meet the odd list
    // above.
    fs_nomissingmsg.SetWideText(u".v3s");
}

TEST_F(BLFileSystemTest, MountsMatchByPrefixWithoutRegardToCase)
{
    const FSMount any{BLWString(u""), BLWString(u"../media/")};
    const FSMount base{BLWString(u"base"), BLWString(u"../media")};
    EXPECT_TRUE(BLFileSystem::MountMatches(any, W("whatever/x")));
    EXPECT_TRUE(BLFileSystem::MountMatches(base, W("BASE/x")));
    EXPECT_TRUE(BLFileSystem::MountMatches(base, W("basement/x"))); // no separator needed
    EXPECT_FALSE(BLFileSystem::MountMatches(base, W("bas")));
    // The prefix is cut off by length and the rest is appended to the target as it stands:
    // "base/gui/a.xml" loses 4 characters, and "../media" + "/gui/a.xml" gives the result. The
    // slash comes from the path, not from the mount.
    EXPECT_EQ(U(BLFileSystem::ApplyMount(base, W("base/gui/a.xml"))), "../media/gui/a.xml");

    // Both sides name the same device. The stored prefix has lost the device name, and its
    // backslash has become a slash.
    EXPECT_TRUE(FS().Mount(W("save:old\\"), W("save:archive/")));
    EXPECT_EQ(U(mSave->GetMounts().GetTail()->mItem->mPrefix), "old/");
    // Prefix and target must both match before a mount is removed; case is ignored in both.
    EXPECT_FALSE(FS().Unmount(W("save:old/"), W("save:other/")));
    EXPECT_TRUE(FS().Unmount(W("save:OLD/"), W("SAVE:archive/")));
    EXPECT_EQ(mSave->GetMounts().GetCount(), 0);
}

TEST_F(BLFileSystemTest, OpenFallsBackThroughTheMountsInOrder)
{
    WriteFile("game/media/gui/a.xml", "from media");
    EXPECT_EQ(ReadUrl("base:gui/a.xml", false), std::nullopt);
    // The data folder has no such file, so the base device's mount supplies the copy in
    // game/media.
    EXPECT_EQ(ReadUrl("base:gui/a.xml"), "from media");
    EXPECT_EQ(ReadUrl("base/gui/a.xml"), "from media"); // the local mount
    // Backslashes in a URL are accepted as separators, and Exists follows the mounts only when
    // told to, just as reading does.
    EXPECT_TRUE(FS().Exists(W("base:gui\\a.xml"), true));
    EXPECT_FALSE(FS().Exists(W("base:gui/a.xml"), false));

    // A data file hides the media file of the same name.
    WriteFile("game/data/gui/a.xml", "from data");
    EXPECT_EQ(ReadUrl("base:gui/a.xml"), "from data");

    // Deleting through mounts takes the first copy the mounts find.
    WriteFile("game/media/gui/b.xml", "b");
    EXPECT_FALSE(FS().Delete(W("base:gui/b.xml"), false));
    // Nothing in game/data has this name, so the file removed is the one in game/media. With a
    // copy in both places the one in game/data would go first.
    EXPECT_TRUE(FS().Delete(W("base:gui/b.xml"), true));
    EXPECT_FALSE(FileThere("game/media/gui/b.xml"));
}

TEST_F(BLFileSystemTest, SearchesContinueThroughMatchingMounts)
{
    WriteFile("game/data/sounds/B.wav", "");
    WriteFile("game/media/sounds/b.wav", "");
    WriteFile("game/media/sounds/a.wav", "");
    WriteFile("game/media/music/x.ogg", "");

    // The device's own entries, then each mount's: a name may come twice.
    EXPECT_EQ(Listing(FS().FindFirst(W("base:sounds/*.wav"), true)),
              (std::vector<std::string>{"B.wav", "a.wav", "b.wav"}));
    // The pattern ignores case, and without mounts the two files in game/media stay out of the
    // list.
    EXPECT_EQ(Listing(FS().FindFirst(W("base:sounds\\*.WAV"), false)), std::vector<std::string>{"B.wav"});
    // Nothing on the device itself: the first mount with entries answers.
    EXPECT_EQ(Listing(FS().FindFirst(W("base:music/*.ogg"), true)), std::vector<std::string>{"x.ogg"});
    // A search without a single match returns null rather than an empty search, so FindClose and
    // FindNext must both accept null.
    EXPECT_EQ(FS().FindFirst(W("base:music/*.ogg"), false), nullptr);
    EXPECT_EQ(FS().FindFirst(W("base:none/*"), true), nullptr);
    FS().FindClose(nullptr);
    EXPECT_FALSE(FS().FindNext(nullptr));
}

TEST_F(BLFileSystemTest, TransformFilenameGivesTheRealPathOfExistingFiles)
{
    WriteFile("game/data/GUI/Main.xml", "x");
    // The answer carries the spelling found on disk, GUI/Main.xml, not the one asked for. The ".."
    // after game/bin is kept and not folded away.
    EXPECT_EQ(U(FS().TransformFilename(W("base:gui/main.XML"))),
              Path("game/bin").string() + "/../data/GUI/Main.xml");
    EXPECT_EQ(U(FS().TransformFilename(W("base:gui/none.xml"))), "");
    mConsole->Forget();
    // Unlike DeviceFromFilename, this call does not fall back to the default device for an unknown
    // name: it reports the name and returns an empty path.
    EXPECT_EQ(U(FS().TransformFilename(W("nope:gui/main.xml"))), "");
    EXPECT_TRUE(
        mConsole->Has("?BLFileSystem::TransformFilename(\"nope:gui/main.xml\"): unknown device name in URL"));
}

TEST_F(BLFileSystemTest, CloseOfNullDoesNothing)
{
    // Close takes the pointer by reference and clears it, so closing the same variable twice ends
    // up here and counts as success.
    BLFile* file = nullptr;
    EXPECT_TRUE(FS().Close(file));
    EXPECT_EQ(file, nullptr);
}

TEST_F(BLFileSystemTest, DirectoryOperationsGoToTheNamedDevice)
{
    // The save path ends with a separator, which is why folder names can be appended to it
    // directly.
    const std::string user = U(fs_savepath.GetWideText());
    EXPECT_TRUE(FS().CreateDirectory(W("save:Profiles")));
    EXPECT_TRUE(std::filesystem::is_directory(user + "Profiles"));
    EXPECT_FALSE(FS().CreateDirectory(W("save:profiles"))); // exists without regard to case
    ASSERT_TRUE(WriteUrl("save:Profiles/a.txt", "copied"));
    EXPECT_TRUE(FS().CopyFile(W("save:profiles/A.TXT"), W("save:Profiles/b.txt")));
    EXPECT_EQ(ReadUrl("save:Profiles/b.txt"), "copied");
    EXPECT_FALSE(FS().RemoveDirectory(W("save:Profiles"))); // not empty
    EXPECT_TRUE(FS().Delete(W("save:Profiles/a.txt"), false));
    EXPECT_TRUE(FS().Delete(W("save:Profiles/b.txt"), false));
    EXPECT_TRUE(FS().RemoveDirectory(W("save:profiles")));
    EXPECT_FALSE(FS().CreateDirectory(W("nope:x")));
}

TEST_F(BLFileSystemTest, CopyFileWritesThroughTheTargetsDevice)
{
    // The same save folder, seen from the root of the test tree, so that ReadFile can check the
    // disk without going through a device.
    const std::string user = "xdg/Palomir Games/Vantorix 4100/";
    ASSERT_TRUE(WriteUrl("save:slot.txt", "saved"));

    // Within one device the device copies; base paths count from the data
    // folder.
    WriteFile("game/data/specs/a.xml", "spec");
    EXPECT_TRUE(FS().CopyFile(W("base:specs/a.xml"), W("base:specs/b.xml")));
    EXPECT_EQ(ReadFile("game/data/specs/b.xml"), "spec");

    // Across devices the copy lands where the target's URL points, replacing
    // an older file there, and nothing appears beside the source.
    WriteFile("game/data/slot.txt", "older");
    EXPECT_TRUE(FS().CopyFile(W("save:slot.txt"), W("base:slot.txt")));
    EXPECT_EQ(ReadFile("game/data/slot.txt"), "saved");
    // A copy would turn up here if the target were taken as a plain relative name instead of going
    // through the base device.
    EXPECT_FALSE(FileThere("game/bin/slot.txt"));
    EXPECT_TRUE(FS().CopyFile(W("base:specs/a.xml"), W("save:a.xml")));
    EXPECT_EQ(ReadFile(user + "a.xml"), "spec");
    EXPECT_EQ(ReadFile(user + "slot.txt"), "saved");

    // A compressed, scrambled source gives a copy with the same flags that
    // reads back the same.
    const std::string packed(5000, 'p');
    ASSERT_TRUE(WriteUrl("save:packed.bin", packed, BLFF_COMPRESSED | BLFF_SCRAMBLED));
    EXPECT_TRUE(FS().CopyFile(W("save:packed.bin"), W("base:packed.bin")));
    EXPECT_EQ(ReadUrl("base:packed.bin"), packed);
    // Opened with no flags on purpose: a reader learns both encodings from the file's header, so
    // they must have been written into the copy.
    BLFile* copy = FS().Open(W("base:packed.bin"), BLFM_READ, false, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsCompressed());
    EXPECT_TRUE(copy->IsScrambled());
    FS().Close(copy);

    // A missing source leaves the target alone.
    EXPECT_FALSE(FS().CopyFile(W("save:none.txt"), W("base:slot.txt")));
    EXPECT_EQ(ReadFile("game/data/slot.txt"), "saved");
}

TEST_F(BLFileSystemTest, CopyFileRefusesTargetsOutsideTheirTree)
{
    ASSERT_TRUE(WriteUrl("save:slot.txt", "saved"));
    // One forbidden target and the console line it must cause.
    struct Case
    {
        const char* target;
        const char* refusal; // null: refused without a line
    };
    // The paths climb exactly to the root of the test tree: two steps up from game/data, three
    // from the save folder below xdg. That is where outside.txt would appear if a copy got
    // through.
    const Case cases[] = {
        {"base:../../outside.txt",
         "?FSDeviceBase(\"../../outside.txt\"): the path leaves the program's folders"},
        {"save:../../../outside.txt",
         "?FSDeviceSave(\"../../../outside.txt\"): the path leaves the user folder"},
        {"nope:outside.txt", nullptr},
    };
    for (const Case& c : cases)
    {
        // Drops the lines of the case before, so that each refusal has to come from its own copy.
        mConsole->Forget();
        EXPECT_FALSE(FS().CopyFile(W("save:slot.txt"), W(c.target))) << c.target;
        if (c.refusal != nullptr)
        {
            EXPECT_TRUE(mConsole->Has(c.refusal)) << c.target;
        }
        EXPECT_FALSE(FileThere("outside.txt")) << c.target;
        EXPECT_FALSE(FileThere("xdg/outside.txt")) << c.target;
    }
}
