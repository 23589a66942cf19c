// The prototype manager on a small prototype tree: indexing by type and
// folder, lazy loading, precache and purge, the model scan and the batch
// commands.

#include "PrototypeTestFixture.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"

namespace
{

// Runs the prototype manager and its batch commands against files written into the fixture's data
// folder. Most tests follow one path: write prototypes or models, scan so that the manager indexes
// them, then look them up or run a command and check the files, the loaded count and the console
// lines. The manager is a singleton, so its index, loaded prototypes and remembered read failures
// carry over from step to step within a test. The order of writing, scanning and looking up
// therefore matters, and the console is cleared just before a step whose messages are checked.
class PrototypeManagerTest : public PrototypeTest
{
protected:
    // Dereferences the singleton without a null check, so it may be called only while the manager
    // exists.
    EPrototypeManager& Manager() { return *EPrototypeManager::GetInstance(); }

    // A prototype file written by the program's writer in the current form.
    void WritePrototype(const std::string& relative, int32_t type, const char16_t* name, int32_t notes = 0,
                        EPrototype* child = nullptr)
    {
        // The prototype lives only until the helper returns; the manager later sees nothing but
        // the file. Whether Save writes text or binary depends on k7_loadbinary, which some tests
        // set before calling this.
        EPrototype prototype(type, BLWString(u""), BLWString(name), Mod(relative));
        prototype.mEditingNotes = notes;
        // The caller's child must stay alive until Save has run. Its file name has to match a file
        // written separately, because loading the parent later brings in the child from there.
        if (child != nullptr)
            prototype.AddChild(child);
        // The folder is made first, so that a failing Save points at the writer and not at a
        // missing directory.
        std::filesystem::create_directories(Path("game/data/" + relative).parent_path());
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on without the file.
        ASSERT_TRUE(prototype.Save());
    }

    // The directory names of a type, in key order.
    std::vector<std::string> Directories(int32_t type)
    {
        std::vector<std::string> names;
        // Indexes run from 0 to the count minus one; asking one past the end gives an empty name,
        // not an error.
        for (int32_t i = 0; i < Manager().GetTypeCount(type); ++i)
            names.push_back(U(Manager().GetEntryName(type, i)));
        return names;
    }
    // Lists the files the index holds under one directory of a type. A directory without files
    // gives an empty vector. Type 5 is asked for with an empty directory name, since its files are
    // not grouped by folder.
    std::vector<std::string> Files(int32_t type, const char16_t* directory)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Manager().GetDirectoryCount(type, BLWString(directory)); ++i)
            names.push_back(U(Manager().GetPrototypeFileName(type, BLWString(directory), i)));
        return names;
    }
};

// The index checks come first and the loaded count must still be 0 after them, which shows that
// scanning and listing build no prototypes. Only then do the look-ups start to load.
TEST_F(PrototypeManagerTest, ScanIndexesByTypeAndFolderAndLoadsOnce)
{
    WritePrototype("Prototypes/Objects/Misc/crate.k7p", 0, u"Crate");
    // The scan has to pass over the CVS and .svn folders. If it did not, type 0 would list more
    // directories than Misc.
    WritePrototype("Prototypes/Objects/CVS/hidden.k7p", 0, u"Hidden");
    WritePrototype("Prototypes/Objects/.svn/hidden.k7p", 0, u"Hidden");
    WritePrototype("Prototypes/Vehicles/Truck/truck.k7p", 3, u"Truck");
    // The index goes by folder and file name, not by the type saved in the file. This door is
    // saved as type 4, but its name ends in "_l", so it is also listed as a type 3 file.
    WritePrototype("Prototypes/Vehicles/Truck/truck_door_l.k7p", 4, u"Door");
    WritePrototype("Prototypes/Vehicles/Truck/truck_wheel.k7p", 4, u"Wheel");
    // Both files lie in Barn, yet the floor goes to type 5 and the wall to type 6 under "Walls".
    // The digit at the end of "wall2" does not get in the way.
    WritePrototype("Prototypes/OpenHouses/Barn/barn_floor.k7p", 5, u"Barn");
    WritePrototype("Prototypes/OpenHouses/Barn/barn_wall2.k7p", 6, u"Wall");
    Manager().ScanPrototypes();

    EXPECT_EQ(Directories(0), std::vector<std::string>{"Misc"});
    EXPECT_EQ(Manager().GetTypeCount(2), 0);
    // Type 0 has one directory, at index 0, so index 1 is just past the end and must give an empty
    // name.
    EXPECT_EQ(U(Manager().GetEntryName(0, 1)), "");
    // The directories of type 4 are made from the part in the file name: truck_door_l gives
    // "Doors" and truck_wheel gives "Wheels", though both files lie in Truck.
    EXPECT_EQ(Directories(4), (std::vector<std::string>{"Doors", "Wheels"}));
    // "_l" is the tail of truck_door_l: it stands in types 3 and 4
    EXPECT_EQ(Files(3, u"Truck"),
              (std::vector<std::string>{"mod:Prototypes/Vehicles/Truck/truck.k7p",
                                        "mod:Prototypes/Vehicles/Truck/truck_door_l.k7p"}));
    EXPECT_EQ(Files(5, u""), std::vector<std::string>{"mod:Prototypes/OpenHouses/Barn/barn_floor.k7p"});
    EXPECT_EQ(Files(6, u"Walls"), std::vector<std::string>{"mod:Prototypes/OpenHouses/Barn/barn_wall2.k7p"});
    EXPECT_EQ(U(Manager().GetTypeName(5)), "OpenHouses");
    EXPECT_EQ(U(Manager().GetTypeName(7)), "");
    // Misc holds one file, at index 0, so index 3 is out of range and gives an empty name.
    EXPECT_EQ(U(Manager().GetPrototypeFileName(0, BLWString(u"Misc"), 3)), "");
    EXPECT_EQ(Manager().GetLoadedCount(), 0);

    bool loaded = false;
    // The path is in capitals while the file was written in mixed case: look-ups must ignore case.
    // The flag tells whether this very call loaded the prototype.
    EPrototype* door =
        Manager().FindPrototype(BLWString(u"MOD:PROTOTYPES/VEHICLES/TRUCK/TRUCK_DOOR_L.K7P"), &loaded);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(loaded);
    // The file says type 4, but the look-up went through the entry of type 3, and the index entry
    // decides.
    EXPECT_EQ(door->GetType(), 3);
    EXPECT_EQ(U(door->GetName()), "Door");
    // The second look-up returns the same object and sets the flag to false, so callers share one
    // prototype per file.
    EXPECT_EQ(Manager().FindPrototype(Mod("Prototypes/Vehicles/Truck/truck_door_l.k7p"), &loaded), door);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Manager().GetLoadedCount(), 1);

    mConsole->Forget();
    // Asked twice on purpose: a name missing from the index is reported on each look-up, unlike a
    // damaged file, which is reported once per scan.
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(Manager().GetPrototype(Mod("Prototypes/Objects/Misc/none.k7p")), nullptr);
    EXPECT_EQ(mConsole->Lines(),
              std::vector<std::string>(2, "?Prototype not found: mod:Prototypes/Objects/Misc/none.k7p"));
    // a registered file that cannot be read gives no prototype (the
    // damaged-file cases have their own test)
    WriteData("Prototypes/Objects/Misc/broken.k7p", "not a prototype");
    Manager().RegisterFile(0, BLWString(u"Misc"), Mod("Prototypes/Objects/Misc/broken.k7p"));
    EXPECT_EQ(Manager().GetPrototype(Mod("Prototypes/Objects/Misc/broken.k7p")), nullptr);
    // a type without a class
    Manager().RegisterFile(9, BLWString(u"X"), Mod("Prototypes/x.k7p"));
    // No x.k7p was ever written, yet the message expected is about the type and not about a
    // missing file.
    EXPECT_EQ(Manager().GetPrototype(Mod("Prototypes/x.k7p")), nullptr);
    EXPECT_TRUE(mConsole->Has("?Prototype not compatible: mod:Prototypes/x.k7p"));

    // "misc" differs from the existing "Misc" only in case, so it counts as a duplicate and is
    // refused.
    EXPECT_FALSE(Manager().AddDirectory(0, BLWString(u"misc")));
    EXPECT_TRUE(Manager().AddDirectory(0, BLWString(u"New")));
    EXPECT_TRUE(DataThere("Prototypes/Objects/New"));
    // Directories of type 4 come from file names and have no folder of their own, so adding one
    // changes the index only. For type 0 the same call also makes the folder on disk.
    EXPECT_TRUE(Manager().AddDirectory(4, BLWString(u"Hoods")));
    EXPECT_FALSE(DataThere("Prototypes/Vehicles/Hoods"));
    EXPECT_FALSE(Manager().RemoveDirectory(0, BLWString(u"New")));
    // The crate is already in the index; creating a prototype over an existing name gives null and
    // does not replace it.
    EXPECT_EQ(Manager().CreatePrototype(0, BLWString(u"Misc"), Mod("Prototypes/Objects/Misc/crate.k7p")),
              nullptr);
}

// A failed read is remembered with the index entry until the next scan. Each damage case therefore
// needs its own scan, and the last part shows that mending the file is not enough without one.
TEST_F(PrototypeManagerTest, DamagedFileIsRefusedOnceNamedAndNotPrecachedUntilTheNextScan)
{
    WritePrototype("Prototypes/Vehicles/Police/car.k7p", 3, u"Car");
    // The good bytes are kept both to cut the damaged variants from and to mend the file at the
    // end.
    const std::string whole = ReadData("Prototypes/Vehicles/Police/car.k7p");
    // Guards the "cut short" case: with more than 40 bytes, half the file is at least 20 bytes and
    // not close to an empty file.
    ASSERT_GT(whole.size(), 40u);
    std::string noise(whole.size(), '\0');
    // Noise made by formula, so that each run tests the same bytes. They start 13, 151, 38 and
    // stay below 251; for i = 1, 7919 + 13 = 7932, which leaves 151.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);
    // One way to damage the file: a label for failure output, the bytes to write, and the
    // beginning of the reason the console must give.
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* why;
    };
    // The cut XML text holds zero bytes, so its length of 12 is passed along: two bytes of mark
    // and five characters of two bytes each. Without the length the string would end after "<", at
    // 3 bytes.
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), "the file is neither a whole BinaryXML document"},
        {"emptied", "", "the file is empty"},
        {"random bytes", noise, "the file is neither a whole BinaryXML document"},
        {"cut XML", std::string("\xFF\xFE<\0P\0r\0o\0t\0", 12),
         "the file is neither a whole BinaryXML document"},
    };
    const BLWString path = Mod("Prototypes/Vehicles/Police/car.k7p");
    for (const Case& c : cases)
    {
        WriteData("Prototypes/Vehicles/Police/car.k7p", c.bytes);
        // Clears the failure remembered from the previous case. Without it the new bytes would not
        // be read and no message would appear.
        Manager().ScanPrototypes();
        mConsole->Forget();
        // Precaching comes first and causes both console lines. The calls after it must find the
        // remembered failure and add nothing.
        EXPECT_FALSE(Manager().PrecacheSinglePrototype(path)) << c.what;
        EXPECT_FALSE(Manager().IsPrecached(path)) << c.what;
        EXPECT_EQ(Manager().GetPrototype(path), nullptr) << c.what;
        EXPECT_EQ(Manager().GetLoadedCount(), 0) << c.what;
        // one message that names the file and why; the next look-ups are quiet
        const std::vector<std::string> lines = mConsole->Lines();
        // An ASSERT, because the next checks index both lines.
        ASSERT_EQ(lines.size(), 2u) << c.what;
        const std::string start = "?Prototype mod:Prototypes/Vehicles/Police/car.k7p cannot be read: ";
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test; the message may go on after the reason.
        EXPECT_EQ(lines[0].rfind(start + c.why, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "Precaching of prototype mod:Prototypes/Vehicles/Police/car.k7p failed.");
    }
    // mended, it loads after the next scan
    WriteData("Prototypes/Vehicles/Police/car.k7p", whole);
    // The good bytes are back, but the remembered failure still holds, so the look-up gives null
    // until the scan below.
    EXPECT_EQ(Manager().GetPrototype(path), nullptr);
    Manager().ScanPrototypes();
    EXPECT_TRUE(Manager().PrecacheSinglePrototype(path));
    ASSERT_NE(Manager().GetPrototype(path), nullptr);
    EXPECT_EQ(U(Manager().GetPrototype(path)->GetName()), "Car");
}

// The loaded count tells the story: 2 after precaching tree and leaf, 4 once rock and sand are
// loaded, 3 after the purge that keeps sand, and 2 again when only precached ones may stay.
TEST_F(PrototypeManagerTest, PrecacheMarksChildrenAndPurgeKeepsThem)
{
    WritePrototype("Prototypes/Objects/Misc/leaf.k7p", 0, u"Leaf");
    EPrototype leaf(0, BLWString(u""), BLWString(u"Leaf"), Mod("Prototypes/Objects/Misc/leaf.k7p"));
    WritePrototype("Prototypes/Objects/Misc/tree.k7p", 0, u"Tree", 0, &leaf);
    WritePrototype("Prototypes/Objects/Misc/rock.k7p", 0, u"Rock");
    WritePrototype("Prototypes/Objects/Misc/sand.k7p", 0, u"Sand");
    // List paths are relative to the Prototypes folder. The entry with an empty path must not make
    // the whole list fail. The file is written under "specs" and asked for under "Specs", so case
    // is ignored here too.
    WriteData(
        "specs/protoprecache.xml",
        Utf16("<list><prototype filepath=\"Objects/Misc/tree.k7p\"/><prototype filepath=\"\"/></list>"));
    Manager().ScanPrototypes();
    mConsole->Forget();

    ASSERT_TRUE(Manager().PrecachePrototypes(BLWString(u"mod:Specs/protoprecache.xml")));
    EXPECT_TRUE(mConsole->Has("!Precaching prototypes"));
    EXPECT_TRUE(mConsole->Has("Prototype mod:Prototypes/Objects/Misc/tree.k7p precached"));
    // The list names only the tree. The leaf must be marked along with it, or a later unload would
    // take the child from a precached parent.
    EXPECT_TRUE(Manager().IsPrecached(Mod("Prototypes/Objects/Misc/leaf.k7p")));
    EXPECT_EQ(Manager().GetLoadedCount(), 2);
    mConsole->Forget();
    // False here means that nothing new was precached, not that the prototype is missing; no
    // second message is printed either.
    EXPECT_FALSE(Manager().PrecacheSinglePrototype(Mod("Prototypes/Objects/Misc/tree.k7p")));
    EXPECT_FALSE(mConsole->Has("precached"));
    EXPECT_FALSE(Manager().PrecachePrototypes(BLWString(u"mod:Specs/none.xml")));

    // The results are dropped because the calls serve only to load two prototypes that are not
    // precached.
    Manager().GetPrototype(Mod("Prototypes/Objects/Misc/rock.k7p"));
    Manager().GetPrototype(Mod("Prototypes/Objects/Misc/sand.k7p"));
    BLMapTree<BLWString, uint8_t> keep;
    // The key is written in another case than the file, so the purge must compare names without
    // regard to case.
    keep.Insert(BLWString(u"MOD:Prototypes/Objects/Misc/SAND.k7p"), 1);
    Manager().PurgeUnused(keep);
    EXPECT_EQ(Manager().GetLoadedCount(), 3);
    EXPECT_TRUE(mConsole->Has("ModelManager unloaded"));
    // The keep map counted only for the purge. Sand is not precached, so it goes now.
    Manager().UnloadAllButPrecached();
    EXPECT_EQ(Manager().GetLoadedCount(), 2);
    // an unloaded entry loads again
    EXPECT_NE(Manager().GetPrototype(Mod("Prototypes/Objects/Misc/rock.k7p")), nullptr);
}

// A purge that went by the map alone would unload the leaf while the kept tree still refers to it.
// The test therefore leaves the leaf out of the map and checks that it survives.
TEST_F(PrototypeManagerTest, PurgeKeepsEveryPrototypeAKeptOneReaches)
{
    // grove -> tree -> leaf; the map lists the grove and its own child only
    WritePrototype("Prototypes/Objects/Misc/leaf.k7p", 0, u"Leaf");
    EPrototype leaf(0, BLWString(u""), BLWString(u"Leaf"), Mod("Prototypes/Objects/Misc/leaf.k7p"));
    WritePrototype("Prototypes/Objects/Misc/tree.k7p", 0, u"Tree", 0, &leaf);
    // This tree has no child of its own. The loaded tree gets its leaf from tree.k7p, so the
    // grove's file only has to refer to that file.
    EPrototype tree(0, BLWString(u""), BLWString(u"Tree"), Mod("Prototypes/Objects/Misc/tree.k7p"));
    WritePrototype("Prototypes/Objects/Misc/grove.k7p", 0, u"Grove", 0, &tree);
    WritePrototype("Prototypes/Objects/Misc/rock.k7p", 0, u"Rock");
    Manager().ScanPrototypes();

    EPrototype* grove = Manager().GetPrototype(Mod("Prototypes/Objects/Misc/grove.k7p"));
    ASSERT_NE(grove, nullptr);
    ASSERT_NE(Manager().GetPrototype(Mod("Prototypes/Objects/Misc/rock.k7p")), nullptr);
    EPrototype* loadedTree = grove->GetChildren().at(0)->GetPrototype();
    ASSERT_NE(loadedTree, nullptr);
    EPrototype* loadedLeaf = loadedTree->GetChildren().at(0)->GetPrototype();
    ASSERT_NE(loadedLeaf, nullptr);
    // Two look-ups give four loaded prototypes: the grove brings in the tree, and the tree the
    // leaf.
    ASSERT_EQ(Manager().GetLoadedCount(), 4);

    BLMapTree<BLWString, uint8_t> keep;
    keep.Insert(Mod("Prototypes/Objects/Misc/grove.k7p"), 1);
    keep.Insert(Mod("Prototypes/Objects/Misc/tree.k7p"), 1);
    Manager().PurgeUnused(keep);
    // only the rock goes; the tree's child is still the loaded leaf
    EXPECT_EQ(Manager().GetLoadedCount(), 3);
    // Compares pointers, since a leaf that was unloaded and loaded again would have the right name
    // too. The count is checked before this call because a look-up could load the leaf again and
    // hide the loss.
    EXPECT_EQ(Manager().GetPrototype(Mod("Prototypes/Objects/Misc/leaf.k7p")), loadedLeaf);
    EXPECT_EQ(U(loadedTree->GetChildren().at(0)->GetPrototype()->GetName()), "Leaf");
}

// Of four models only fire_hydrant may get a prototype: two are burned variants by their name
// endings, and one is already used by a prototype.
TEST_F(PrototypeManagerTest, GenPrototypesNamesNewModelsAndSkipsBurnedVariants)
{
    // The third name has its ending and extension in capitals, so the burned check must ignore
    // case.
    for (const char* model :
         {"Models/Objects/Misc/fire_hydrant.model", "Models/Objects/Misc/fire_hydrant_hbrnd.model",
          "Models/Objects/Misc/bin_FBRND.MODEL", "Models/Objects/Misc/used.model"})
        WriteData(model, "model");
    // Built by hand because WritePrototype sets no model name, and that name is what marks the
    // model as used.
    EPrototype used(0, BLWString(u""), BLWString(u"Used"), Mod("Prototypes/Objects/Misc/used.k7p"));
    used.mModelName = BLWString(u"mod:Models/Objects/Misc/used.model");
    std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Misc"));
    ASSERT_TRUE(used.Save());
    Manager().ScanPrototypes();
    mConsole->Forget();

    EXPECT_TRUE(GenPrototypesCommand(BLString("")));
    EXPECT_TRUE(DataThere("Prototypes/Objects/Misc/fire_hydrant.k7p"));
    EXPECT_FALSE(DataThere("Prototypes/Objects/Misc/fire_hydrant_hbrnd.k7p"));
    EXPECT_FALSE(DataThere("Prototypes/Objects/Misc/bin_FBRND.k7p"));
    size_t created = 0;
    // Adds 1 for each line that starts with the text. A total of 1 also rules out a prototype for
    // used.model, which has no check of its own.
    for (const std::string& line : mConsole->Lines())
        created += line.rfind("Created prototype for model ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(created, 1u);
    EXPECT_TRUE(mConsole->Has("Created prototype for model mod:Models/Objects/Misc/fire_hydrant.model"));
    EXPECT_FALSE(mConsole->Has("Scan for new models"));
    EPrototype* made = Manager().GetPrototype(Mod("Prototypes/Objects/Misc/fire_hydrant.k7p"));
    ASSERT_NE(made, nullptr);
    // The name comes from the model's file name, with underscores turned into spaces and "_new_ "
    // put in front: fire_hydrant becomes "_new_ fire hydrant".
    EXPECT_EQ(U(made->GetName()), "_new_ fire hydrant");
    EXPECT_EQ(made->mPlacement, 1);
    // read back from the file
    EPrototype reread(0, BLWString(u"Misc"), Mod("Prototypes/Objects/Misc/fire_hydrant.k7p"),
                      EPrototype::LoadMode::kLoad);
    EXPECT_EQ(U(reread.GetName()), "_new_ fire hydrant");
    EXPECT_EQ(U(reread.mModelName), "mod:Models/Objects/Misc/fire_hydrant.model");
}

TEST_F(PrototypeManagerTest, LoadSaveRewritesEveryFileInTheBinaryForm)
{
    // With 0 the writer makes UTF-16 text that starts with the bytes FF FE; with 2 it makes the
    // binary form. The files must start as text for the rewrite to show.
    k7_loadbinary.SetInt(0);
    WritePrototype("Prototypes/Objects/Misc/a.k7p", 0, u"A", 5);
    WritePrototype("Prototypes/Persons/Civil/b.k7p", 1, u"B");
    const std::string xml = ReadData("Prototypes/Objects/Misc/a.k7p");
    // If the file were binary already, the check after the command would pass without proving
    // anything.
    ASSERT_EQ(xml.substr(0, 2), "\xFF\xFE");
    k7_loadbinary.SetInt(2);
    mConsole->Forget();
    // The test calls no scan before the command, yet both files must be counted.
    EXPECT_TRUE(LoadSavePrototypesCommand(BLString("")));
    EXPECT_TRUE(mConsole->Has("loadsaveprototypes: 2 prototype files written"));
    EXPECT_NE(ReadData("Prototypes/Objects/Misc/a.k7p").substr(0, 2), "\xFF\xFE");
    EXPECT_FALSE(Manager().GetLoadOnRegister());

    EXPECT_TRUE(ResetEditNotesCommand(BLString("")));
    // Set again so that the read below does not depend on what the command left in the variable.
    k7_loadbinary.SetInt(2);
    EPrototype reread(0, BLWString(u"Misc"), Mod("Prototypes/Objects/Misc/a.k7p"),
                      EPrototype::LoadMode::kLoad);
    EXPECT_TRUE(reread.WasRead());
    // The notes were saved as 5. A 0 alone could come from an object that read nothing, so WasRead
    // and the name are checked with it.
    EXPECT_EQ(reread.mEditingNotes, 0);
    EXPECT_EQ(U(reread.GetName()), "A");
}

TEST_F(PrototypeManagerTest, ConvertWritesTheBinaryFileBesideTheOldOne)
{
    k7_loadbinary.SetInt(0);
    WritePrototype("Prototypes/Vehicles/Trucks/truck.j6p", 3, u"Truck");
    // Kept to show that converting writes a new file and leaves the old one byte for byte as it
    // was.
    const std::string old = ReadData("Prototypes/Vehicles/Trucks/truck.j6p");
    k7_loadbinary.SetInt(2);
    EXPECT_TRUE(ConvertPrototypesCommand(BLString("")));
    EXPECT_EQ(ReadData("Prototypes/Vehicles/Trucks/truck.j6p"), old);
    ASSERT_TRUE(DataThere("Prototypes/Vehicles/Trucks/truck.k7p"));
    EXPECT_EQ(U(Manager().GetExtension()), ".k7p");
    // still registered under the old name until the next scan
    EXPECT_EQ(Files(3, u"Trucks"), std::vector<std::string>{"mod:Prototypes/Vehicles/Trucks/truck.j6p"});
}

TEST_F(PrototypeManagerTest, BatchCommandsReportFailuresAndRefuseWhileObjectsExist)
{
    k7_loadbinary.SetInt(0);
    WritePrototype("Prototypes/Vehicles/Trucks/truck.j6p", 3, u"Truck");
    // the binary file's name is taken by a folder: the write fails
    std::filesystem::create_directories(Path("game/data/Prototypes/Vehicles/Trucks/truck.k7p/inner"));
    // Gives the command one file it cannot read, beside the truck it can read but not write. Each
    // failure has its own count in the report.
    WriteData("Prototypes/Objects/Misc/broken.k7p", "broken");
    k7_loadbinary.SetInt(2);
    mConsole->Forget();
    EXPECT_FALSE(ConvertPrototypesCommand(BLString("")));
    EXPECT_TRUE(
        mConsole->Has("?convertprototypes: 0 prototype files written, 1 could not be written, 1 could not "
                      "be read"));
    // the unreadable file was not overwritten with defaults
    EXPECT_EQ(ReadData("Prototypes/Objects/Misc/broken.k7p"), "broken");

    // Both obstacles go before the second half, and the scan below then drops them from the index.
    // The folder needs remove_all because it is not empty.
    std::filesystem::remove_all(Path("game/data/Prototypes/Vehicles/Trucks/truck.k7p"));
    std::filesystem::remove(Path("game/data/Prototypes/Objects/Misc/broken.k7p"));
    WritePrototype("Prototypes/Objects/Misc/crate.k7p", 0, u"Crate");
    Manager().ScanPrototypes();
    EPrototype* crate = Manager().GetPrototype(Mod("Prototypes/Objects/Misc/crate.k7p"));
    ASSERT_NE(crate, nullptr);
    // One object in the scene is enough to make all three commands refuse, since it points at a
    // loaded prototype.
    ASSERT_NE(mScene->CreateObject(crate, 7), nullptr);
    mConsole->Forget();
    for (auto* command : {LoadSavePrototypesCommand, ConvertPrototypesCommand, ResetEditNotesCommand})
        EXPECT_FALSE(command(BLString("")));
    // Exactly one message for each command: a refusal must stop the command before it reports
    // anything else.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 3u);
    EXPECT_TRUE(mConsole->Has("?reset_editnotes: not while the scene holds objects"));
    // the prototype the object points at is still there
    EXPECT_EQ(Manager().GetPrototype(Mod("Prototypes/Objects/Misc/crate.k7p")), crate);
    // The scene is emptied last, while the manager still holds the prototype its object points at.
    mScene->Reset();
}

TEST_F(PrototypeManagerTest, GenPrototypesMakesEveryMissingFolderOfANestedModel)
{
    WriteData("Models/Objects/Sub/deep/tree.model", "model");
    Manager().ScanPrototypes();
    // Both Sub and deep must be missing at this point, or the command would have no nested folders
    // to make.
    ASSERT_FALSE(DataThere("Prototypes/Objects/Sub"));
    mConsole->Forget();

    EXPECT_TRUE(GenPrototypesCommand(BLString("")));
    EXPECT_TRUE(DataThere("Prototypes/Objects/Sub/deep/tree.k7p"));
    EXPECT_TRUE(mConsole->Has("Created prototype for model mod:Models/Objects/Sub/deep/tree.model"));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    // listed under its first folder, and read back from its file
    EXPECT_EQ(Files(0, u"Sub"), std::vector<std::string>{"mod:Prototypes/Objects/Sub/deep/tree.k7p"});
    EPrototype reread(0, BLWString(u"Sub"), Mod("Prototypes/Objects/Sub/deep/tree.k7p"),
                      EPrototype::LoadMode::kLoad);
    EXPECT_TRUE(reread.WasRead());
    EXPECT_EQ(U(reread.mModelName), "mod:Models/Objects/Sub/deep/tree.model");
}

TEST_F(PrototypeManagerTest, GenPrototypesSaysSoWhenThePrototypeCannotBeWritten)
{
    WriteData("Models/Objects/Blocked/rock.model", "model");
    // A second model that can be written, to show that one failure does not stop the run.
    WriteData("Models/Objects/Open/sand.model", "model");
    // a file where the prototype's folder should be
    WriteData("Prototypes/Objects/Blocked", "in the way");
    Manager().ScanPrototypes();
    mConsole->Forget();

    // The command still returns true when a prototype cannot be written; only the console tells of
    // it.
    EXPECT_TRUE(GenPrototypesCommand(BLString("")));
    EXPECT_TRUE(mConsole->Has("?Unable to write prototype mod:Prototypes/Objects/Blocked/rock.k7p for model "
                              "mod:Models/Objects/Blocked/rock.model"));
    EXPECT_FALSE(mConsole->Has("Created prototype for model mod:Models/Objects/Blocked/rock.model"));
    // The file in the way must be neither replaced nor removed.
    EXPECT_EQ(ReadData("Prototypes/Objects/Blocked"), "in the way");
    // the one that failed is not kept in the index; the others are made
    EXPECT_TRUE(Files(0, u"Blocked").empty());
    EXPECT_TRUE(mConsole->Has("Created prototype for model mod:Models/Objects/Open/sand.model"));
    EXPECT_TRUE(DataThere("Prototypes/Objects/Open/sand.k7p"));

    // once the way is clear, the next run makes it
    std::filesystem::remove(Path("game/data/Prototypes/Objects/Blocked"));
    // Clears the first run's lines, so that the message below can come only from the second run.
    mConsole->Forget();
    EXPECT_TRUE(GenPrototypesCommand(BLString("")));
    EXPECT_TRUE(mConsole->Has("Created prototype for model mod:Models/Objects/Blocked/rock.model"));
    EXPECT_TRUE(DataThere("Prototypes/Objects/Blocked/rock.k7p"));
}

// Loading a vehicle also loads what it carries, so a cycle would never end. The whole request is
// refused, and vehicles already loaded on the way are dropped again.
TEST_F(PrototypeManagerTest, SuperstructureCyclesAreRefusedAndNothingOfThemStaysLoaded)
{
    // vehicles, each carrying one superstructure
    std::filesystem::create_directories(Path("game/data/Prototypes/Vehicles/Loop"));
    // Saves a vehicle that names its superstructure by file only. The carried file need not exist
    // yet, which is what lets "a" name "b" before "b" is written.
    auto write = [](const char* name, const char* carried)
    {
        const auto path = [](const char* file)
        { return Mod(std::string("Prototypes/Vehicles/Loop/") + file + ".k7p"); };
        EVehiclePrototype vehicle(BLWString(u""), BLWString(name), path(name));
        EPrototypeVehicleSuperstructure superstructure;
        superstructure.mFileName = path(carried);
        vehicle.AddSuperstructure(superstructure);
        ASSERT_TRUE(vehicle.Save());
    };
    // a cycle of two and one of three
    write("a", "b");
    write("b", "a");
    write("c", "d");
    write("d", "e");
    write("e", "c");
    // an open row ending in a vehicle that carries itself
    write("f", "g");
    write("g", "g");
    // a vehicle carrying a cycle
    write("h", "a");
    Manager().ScanPrototypes();
    mConsole->Forget();

    // The cycle text starts at the first vehicle that is met again. Asking for d gives d, e, c, d;
    // asking for h gives a, b, a, because h leads into the cycle but is not part of it.
    const struct
    {
        const char* file;
        const char* cycle;
    } cases[] = {
        {"a", "mod:Prototypes/Vehicles/Loop/a.k7p -> mod:Prototypes/Vehicles/Loop/b.k7p -> "
              "mod:Prototypes/Vehicles/Loop/a.k7p"},
        {"d", "mod:Prototypes/Vehicles/Loop/d.k7p -> mod:Prototypes/Vehicles/Loop/e.k7p -> "
              "mod:Prototypes/Vehicles/Loop/c.k7p -> mod:Prototypes/Vehicles/Loop/d.k7p"},
        {"h", "mod:Prototypes/Vehicles/Loop/a.k7p -> mod:Prototypes/Vehicles/Loop/b.k7p -> "
              "mod:Prototypes/Vehicles/Loop/a.k7p"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.file);
        // Rows a and h expect the same cycle text, so old lines would let h pass without a message
        // of its own.
        mConsole->Forget();
        const std::string path = std::string("mod:Prototypes/Vehicles/Loop/") + row.file + ".k7p";
        EXPECT_EQ(Manager().GetPrototype(BLWString(path.c_str())), nullptr);
        EXPECT_TRUE(mConsole->Has(std::string("?Prototype cycle refused: ") + row.cycle));
        // The second message names the file that was asked for, which for h is not in the cycle
        // text.
        EXPECT_TRUE(mConsole->Has("?Prototype not loaded: " + path));
        EXPECT_EQ(Manager().GetLoadedCount(), 0);
    }

    // an open row loads, the vehicle carrying itself listed once and not
    // walked into
    mConsole->Forget();
    EPrototype* f = Manager().GetPrototype(Mod("Prototypes/Vehicles/Loop/f.k7p"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Manager().GetLoadedCount(), 2);
    std::vector<BLWString> files;
    EXPECT_TRUE(f->CollectPrototypeFiles(files));
    std::vector<std::string> names;
    for (const BLWString& file : files)
        names.push_back(U(file));
    // f adds g.k7p for its superstructure, and walking into g adds g.k7p for its own. The walk
    // ends there, which makes two entries.
    EXPECT_EQ(names, (std::vector<std::string>(2, "mod:Prototypes/Vehicles/Loop/g.k7p")));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}

// Links the vehicles in memory, without files or a scan, to test the walk itself: it appends to
// the caller's list, and on a cycle puts the list back as it was.
TEST_F(PrototypeManagerTest, CollectingFromVehiclesLinkedInACycleListsNothingOfIt)
{
    const BLWString none(u"");
    EVehiclePrototype x(none, BLWString(u"X"), Mod("Prototypes/x.k7p"));
    EVehiclePrototype y(none, BLWString(u"Y"), Mod("Prototypes/y.k7p"));
    EVehiclePrototype z(none, BLWString(u"Z"), Mod("Prototypes/z.k7p"));
    EPrototype wheel(4, none, BLWString(u"W"), Mod("Prototypes/w.k7p"));
    x.AddWheel(EPrototypeVehicleWheel(&wheel));
    x.AddSuperstructure(EPrototypeVehicleSuperstructure(&y));
    y.AddSuperstructure(EPrototypeVehicleSuperstructure(&z));
    std::vector<BLWString> files{BLWString(u"kept")};
    EXPECT_TRUE(x.CollectPrototypeFiles(files));
    // The entry that was there, then wheel, y and z; x does not list itself. z is reached through
    // y although y got it after x was linked to y.
    EXPECT_EQ(files.size(), 4u);

    // Closes the ring x, y, z, x. The wheel lies outside it, but must not stay in the list either.
    z.AddSuperstructure(EPrototypeVehicleSuperstructure(&x));
    files.assign(1, BLWString(u"kept"));
    mConsole->Forget();
    EXPECT_FALSE(x.CollectPrototypeFiles(files));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(U(files[0]), "kept");
    EXPECT_TRUE(mConsole->Has("?Prototype cycle refused: mod:Prototypes/x.k7p -> mod:Prototypes/y.k7p -> "
                              "mod:Prototypes/z.k7p -> mod:Prototypes/x.k7p"));
    // a walk that met a cycle leaves nothing behind: the next one starts
    // clean
    EXPECT_FALSE(y.CollectPrototypeFiles(files));
    // Starting at y names the same ring from y on, so the text depends on where the walk began.
    EXPECT_TRUE(mConsole->Has("?Prototype cycle refused: mod:Prototypes/y.k7p -> mod:Prototypes/z.k7p -> "
                              "mod:Prototypes/x.k7p -> mod:Prototypes/y.k7p"));
    EXPECT_EQ(files.size(), 1u);
}

} // namespace
