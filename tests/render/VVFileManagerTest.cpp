// The engine's files through the program's devices, on a temporary program
// tree: texture fallbacks, device fallbacks, data directories, stamps and
// names that try to leave the tree.

#include "render/VVFileManager.h"
#include "../ge_baselib/FileSystemTestTree.h"
#include "ge_baselib/FSDeviceMod.h"
#include "platform/kit/KitFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Needs an open stream: GetSize gives -1 on a closed one, and the cast to size_t would turn that
// into a huge length.
std::string ReadAll(VVFileInStream& stream)
{
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    const int32_t n = stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Read gives -1 on failure, so the count is clamped before the cast. A short read leaves a
    // shorter string, which then fails the caller's comparison.
    bytes.resize(static_cast<size_t>(n > 0 ? n : 0));
    return bytes;
}

} // namespace

class VVFileManagerTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
        InstallEngineFileManager();
        mFiles = VVFileManager::Get();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use mFiles
        // without checking it.
        ASSERT_NE(mFiles, nullptr);
    }
    void TearDown() override
    {
        // The kit reads its files through the manager, so its reader is taken away before the
        // manager is uninstalled.
        kit::SetFileReader(nullptr);
        VVFileManager::Install(nullptr);
        FileSystemTest::TearDown();
    }

    // The stream's name and bytes, or "-" when nothing opens.
    std::string Opened(const std::string& name)
    {
        // The name comes from the stream, not from the argument, so the result also shows which
        // fallback answered: asking for "textures/rock_c.dds" gives "textures/rock.dds=rock".
        std::unique_ptr<VVFileInStream> stream = mFiles->Open(name.c_str());
        if (stream == nullptr)
            return "-";
        return std::string(stream->GetFileName()) + "=" + ReadAll(*stream);
    }

    // Borrowed from VVFileManager::Get and not deleted here; not to be used after TearDown has
    // uninstalled the manager.
    VVFileManager* mFiles = nullptr;
};

TEST_F(VVFileManagerTest, OpensThroughTextureRulesDevicesAndDataDirectories)
{
    WriteFile("game/media/textures/rock.dds", "rock");
    WriteFile("game/media/vbase/NoNormals.dds", "flat");
    WriteFile("game/media/_black.tga", "black");
    WriteFile("game/data/textures/a.dds", "a");
    WriteFile("game/data/basedata/body.dds", "body");
    WriteFile("game/data/basedata/lost.dds", "lost");
    WriteFile("game/media/textures/wood_c.dds", "wood colour");

    struct Case
    {
        const char* name;
        const char* expected;
    };
    // A missing "_c" texture falls back to the name without the suffix, "_n" to the flat normal
    // map and "_s" to the black picture. A leading "@xyz:" is dropped before the lookup.
    // "body.dds" and "lost.dds" are both found in basedata by their bare file names, but only the
    // "base:" request reports the new path.
    const Case cases[] = {
        {"textures/rock_c.dds", "textures/rock.dds=rock"},
        {"textures/wood_c.dds", "textures/wood_c.dds=wood colour"}, // present: no rewrite
        {"textures/rock_n.dds", "NoNormals.dds=flat"},
        {"textures/rock_s.dds", "_black.tga=black"},
        {"@xyz:base:textures/a.dds", "base:textures/a.dds=a"},
        {"base:models/car/body.dds", "base:basedata/body.dds=body"},
        {"models/lost.dds", "models/lost.dds=lost"}, // last fallback keeps the asked name
        {"textures/none.dds", "-"},
        {"base:textures/none.dds", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Opened(c.name), c.expected) << c.name;

    // Exists follows the same fallbacks as Open: no rock_c.dds is on the disk, yet the answer is
    // true because rock.dds stands in for it.
    EXPECT_TRUE(mFiles->Exists("textures/rock_c.dds"));
    EXPECT_TRUE(mFiles->Exists("base:models/car/body.dds"));
    EXPECT_FALSE(mFiles->Exists("textures/none.dds"));
}

TEST_F(VVFileManagerTest, ModTexturesComeFromTheDataFolderNotTheMediaFolder)
{
    // "mod:" falls back to the base device itself, which has no media
    // folder: only "base:" names reach the media folder through its mounts.
    BLFileSystem* fs = BLFileSystem::GetInstance();
    mMod = std::make_unique<FSDeviceMod>();
    fs->Mount(W("mod"), W("../media"));
    WriteFile("game/media/Textures/icon.dds", "media");
    WriteFile("game/data/textures/badge.dds", "data");
    // Empties the recorded console output, so the message checked below can only come from the
    // opens that follow.
    mConsole->Forget();

    EXPECT_EQ(Opened("mod:Textures/icon.dds"), "-");
    EXPECT_TRUE(mConsole->Has("BLFileSystem::Open(\"mod:Textures/icon.dds\",BLFM_READ): Could not open"));
    EXPECT_EQ(Opened("base:Textures/icon.dds"), "base:Textures/icon.dds=media");
    // the data folder's "textures", whatever the case the name is spelt in
    EXPECT_EQ(Opened("mod:Textures/badge.dds"), "mod:Textures/badge.dds=data");
    EXPECT_TRUE(mFiles->Exists("mod:Textures/badge.dds"));
}

TEST_F(VVFileManagerTest, NamesLeavingTheProgramTreeAreNeitherFoundNorCreated)
{
    WriteFile("outside.dds", "secret");
    WriteFile("game/media/inside.dds", "ok");
    const std::string absolute = Path("outside.dds").string();
    // Two steps up lead from game/media or game/data to the file, three steps from
    // game/media/vbase. The other spellings are the absolute path, a drive letter and a climb
    // behind a device name.
    for (const std::string& name :
         {std::string("../../outside.dds"), std::string("../../../outside.dds"), absolute,
          std::string("c:/outside.dds"), std::string("base:../../outside.dds")})
    {
        EXPECT_EQ(Opened(name), "-") << name;
        EXPECT_FALSE(mFiles->Exists(name.c_str())) << name;
        EXPECT_EQ(mFiles->Create(name.c_str()), nullptr) << name;
    }
    // The refused Create calls must not have truncated or replaced the file either.
    EXPECT_EQ(ReadFile("outside.dds"), "secret");
    // The counter-check: an ordinary name still opens, so the refusals above do not come from a
    // lookup that finds nothing at all.
    EXPECT_EQ(Opened("inside.dds"), "inside.dds=ok");
}

TEST_F(VVFileManagerTest, CreateWritesBelowTheFirstDataDirectoryOrTheDevice)
{
    std::filesystem::create_directories(Path("game/media/vbase/shaders"));
    // A name without a device goes below data directory 0, which is game/media/vbase here.
    auto out = mFiles->Create("shaders/cache.bin");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Write("abc", 3), 3);
    out->Close();
    EXPECT_EQ(out->Write("x", 1), -1);
    EXPECT_EQ(ReadFile("game/media/vbase/shaders/cache.bin"), "abc");

    // Once "@tag:" is stripped the name still has a device, "save:", so the data directories play
    // no part.
    out = mFiles->Create("@tag:save:shot.bin");
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->GetFileName(), "save:shot.bin");
    out->Write("zz", 2);
    // Releases the stream before the file is looked up.
    out.reset();
    EXPECT_TRUE(mFiles->Exists("save:shot.bin"));

    // With every slot cleared, a name without a device has no place to go and Create returns null.
    for (int i = 0; i < VVFileManager::kDataDirectoryCount; ++i)
        mFiles->SetDataDirectory(i, nullptr);
    EXPECT_EQ(mFiles->Create("shaders/other.bin"), nullptr);
    EXPECT_EQ(mFiles->GetDataDirectory(0), nullptr);
}

TEST_F(VVFileManagerTest, StreamsSeekWithTheKitsOriginsAndFlagTheEnd)
{
    WriteFile("game/media/data.bin", "0123456789");
    auto in = mFiles->Open("data.bin");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetSize(), 10);
    // The second argument is the origin: 0 the start, 1 the current position, 2 the end. The
    // result is the new absolute position, so 4 and then 2 further on gives 6.
    EXPECT_EQ(in->SetPos(4, 0), 4);
    EXPECT_EQ(in->SetPos(2, 1), 6); // from the current position
    char c[4] = {};
    EXPECT_EQ(in->Read(c, 2), 2);
    EXPECT_EQ(std::string(c, 2), "67");
    EXPECT_FALSE(in->IsEof());
    EXPECT_EQ(in->SetPos(-3, 2), 7); // 3 bytes before the end
    // Four bytes are asked for at position 7 of 10, so only three come back, and that short read
    // sets the end flag.
    EXPECT_EQ(in->Read(c, 4), 3);
    EXPECT_TRUE(in->IsEof());
    in->Close();
    EXPECT_EQ(in->Read(c, 1), -1);
    EXPECT_EQ(in->GetPos(), -1);
    EXPECT_EQ(in->GetSize(), -1);
    // A closed stream has an empty name, not a null one, while its numbers all turn to -1.
    EXPECT_STREQ(in->GetFileName(), "");
}

TEST_F(VVFileManagerTest, EveryFileSharesOneStampThatTouchMovesOn)
{
    VFileTime a, b, missing;
    EXPECT_TRUE(mFiles->GetTimeStamp("textures/rock.dds", a));
    // A missing file gets the same stamp and also returns true, so a stamp says nothing about
    // whether a file exists.
    EXPECT_TRUE(mFiles->GetTimeStamp("nowhere.dds", missing));
    EXPECT_EQ(a, missing);
    EXPECT_TRUE(mFiles->Touch());
    EXPECT_TRUE(mFiles->GetTimeStamp("textures/rock.dds", b));
    // Strictly later, although no file was changed between the two calls.
    EXPECT_TRUE(b.IsLaterThan(a));
    EXPECT_GE(b.year, 2000);

    EXPECT_STREQ(mFiles->GetName(), "VVFileManager");
    EXPECT_EQ(mFiles->GetDataDirectoryCount(), 8);
    EXPECT_STREQ(mFiles->GetDataDirectory(1), "../media");
    EXPECT_TRUE(mFiles->SetDataDirectory(1, nullptr));
    EXPECT_EQ(mFiles->GetDataDirectory(1), nullptr);
    // Only a leading "@...:" part is removed; a plain device prefix such as "a:" stays.
    EXPECT_STREQ(VVFileManager::StripPrefix("@a:b:c"), "b:c");
    EXPECT_STREQ(VVFileManager::StripPrefix("a:b"), "a:b");
}

TEST_F(VVFileManagerTest, TheKitReadsItsFilesThroughTheManager)
{
    WriteFile("game/media/Models/crate.model", "model bytes");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kit::ReadWholeFile("Models/crate.model", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "model bytes");
    EXPECT_FALSE(kit::ReadWholeFile("../../outside.model", bytes));
    // The vector still held the model's bytes from the first read, so a failed read must clear it.
    EXPECT_TRUE(bytes.empty());
}

TEST_F(VVFileManagerTest, AMissingFileIsLookedForOnceUntilTheFilesOrTheModsChange)
{
    WriteFile("game/media/vbase/NoNormals.dds", "flat");
    BLFileSystem* fs = BLFileSystem::GetInstance();
    // These three questions plant the remembered misses: a plain name, a name with a device, and a
    // bump map answered by its fallback.
    EXPECT_FALSE(mFiles->Exists("textures/late.dds"));
    EXPECT_EQ(Opened("base:textures/late.dds"), "-");
    EXPECT_EQ(Opened("textures/late_n.dds"), "NoNormals.dds=flat");
    // files put on the disk behind the file system's back: asked again, the
    // answers are remembered, not looked for
    WriteFile("game/media/textures/late.dds", "late");
    WriteFile("game/media/textures/late_n.dds", "bumps");
    EXPECT_FALSE(mFiles->Exists("textures/late.dds"));
    EXPECT_EQ(Opened("base:textures/late.dds"), "-");
    EXPECT_EQ(Opened("textures/late_n.dds"), "NoNormals.dds=flat");
    // a mod switch forgets them
    EXPECT_TRUE(mFiles->Touch());
    EXPECT_TRUE(mFiles->Exists("textures/late.dds"));
    EXPECT_EQ(Opened("base:textures/late.dds"), "base:textures/late.dds=late");
    EXPECT_EQ(Opened("textures/late_n.dds"), "textures/late_n.dds=bumps");

    // so do a file written through the file system, a mount and a data
    // directory set
    const std::function<void()> changes[] = {
        [this] { EXPECT_NE(mFiles->Create("written.txt"), nullptr); },
        [fs] { EXPECT_TRUE(fs->Mount(W("mod"), W("../media"))); },
        [this] { EXPECT_TRUE(mFiles->SetDataDirectory(2, "../media/textures")); },
    };
    int32_t round = 0;
    for (const std::function<void()>& change : changes)
    {
        // A new name each round, "textures/later0.dds" first, because the name of the round before
        // has been found by now and would no longer test a miss.
        const std::string name = "textures/later" + std::to_string(round++) + ".dds";
        EXPECT_FALSE(mFiles->Exists(name.c_str())) << name;
        EXPECT_EQ(Opened(name), "-");
        WriteFile("game/media/" + name, "later");
        // Shows that the miss is still remembered with the file on the disk, so the success below
        // is due to the change alone.
        EXPECT_FALSE(mFiles->Exists(name.c_str())) << name;
        change();
        EXPECT_TRUE(mFiles->Exists(name.c_str())) << name;
        // The asked name comes back unchanged in the last round too: directory 1 is still
        // "../media", and setting directory 2 only has to drop the remembered miss.
        EXPECT_EQ(Opened(name), name + "=later");
    }
}
