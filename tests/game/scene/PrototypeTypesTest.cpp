// Person, vehicle and open-house prototypes: defaults, their fields in both
// forms, copies and part lists.

#include "PrototypeTestFixture.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"

#include <cstdlib>

namespace
{

// Lets one XML string exercise both readers: ReadInto either loads it from a file or converts it
// with CopyTyped and hands the tree to ReadBinaryXml.
class PrototypeTypesTest : public PrototypeTest
{
protected:
    // A root element in the form asked for, read by the prototype.
    template <class T>
    void ReadInto(T& prototype, bool binary, const std::string& xmlRoot)
    {
        // 0 selects the XML form and stays set after the call. A failed ASSERT in here leaves this
        // helper but not the calling test, which goes on to its own checks.
        k7_loadbinary.SetInt(0);
        WriteData("Prototypes/t.k7p", Utf16(xmlRoot));
        if (!binary)
        {
            ASSERT_TRUE(prototype.Load(Mod("Prototypes/t.k7p")));
            return;
        }
        // the same tree in BinaryXML: typed as the writers type it
        BLXmlDocument xml;
        ASSERT_TRUE(xml.LoadFile(Mod("Prototypes/t.k7p").GetText()));
        // No binary file is made for this case: the tree lives on the stack for the length of the
        // call and goes straight to the prototype's reader.
        BinaryXMLElement root("Prototype");
        CopyTyped(xml.RootElement(), root);
        prototype.ReadBinaryXml(&root);
    }

    // Numbers with a '.' become floats, other numbers ints, the rest text.
    static void CopyTyped(const BLXmlElement* from, BinaryXMLElement& to)
    {
        for (const BLXmlAttribute* a = from->FirstAttribute(); a != nullptr; a = a->Next())
        {
            const std::string name = BLWString(a->Name()).ToNarrow().GetText();
            const std::string value = BLWString(a->Value()).ToNarrow().GetText();
            char* end = nullptr;
            // strtod leaves end at the first character it could not use, so a value is a number
            // when end reaches the terminator. "0.75" becomes a float and "4" an int, while
            // "mod:d.k7p" has a dot but stops at the "m" and stays text. An empty value also ends
            // at the terminator; without the empty() checks it would turn into the int 0.
            const double number = std::strtod(value.c_str(), &end);
            if (!value.empty() && *end == '\0' && value.find('.') != std::string::npos)
                to.SetAttribute(name.c_str(), static_cast<float>(number));
            else if (!value.empty() && *end == '\0')
                to.SetAttribute(name.c_str(), static_cast<int32_t>(number));
            else
                to.SetAttribute(name.c_str(), a->Value());
        }
        for (const BLXmlElement* child = from->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
        {
            auto* copy = new BinaryXMLElement(BLWString(child->Value()));
            // Linking at the end keeps the siblings in file order, which the part lists and their
            // indexes in the tests rely on.
            CopyTyped(child, *copy);
            to.LinkEndChild(copy);
        }
    }
};

} // namespace

// The test writes no files under these paths, so the values checked come from the constructors.
TEST_F(PrototypeTypesTest, NewPrototypesHaveTheirClassDefaults)
{
    const BLWString none(u"");
    EPersonPrototype person(none, BLWString(u"P"), Mod("Prototypes/p.k7p"));
    EXPECT_EQ(person.GetType(), 1);
    EXPECT_EQ(person.GetTerrainClass(), 9);
    EXPECT_EQ(person.mVoice, -1);
    for (int32_t k = 0; k < EPrototype::kBurnStageCount; ++k)
        EXPECT_STREQ(person.GetTerrainTypeName(k).GetText(), "Barricade No Shootblocker");
    EVehiclePrototype vehicle(none, BLWString(u"V"), Mod("Prototypes/v.k7p"));
    EXPECT_EQ(vehicle.GetTerrainClass(), 1);
    EXPECT_TRUE(vehicle.mReflection);
    EXPECT_EQ(vehicle.mSound, -1);
    EXPECT_FLOAT_EQ(vehicle.mSmokeLevelDuration, 1.5f);
    EOpenHousePrototype house(none, BLWString(u"H"), Mod("Prototypes/h.k7p"));
    EXPECT_EQ(house.GetType(), 5);
    EXPECT_EQ(house.mCeiling, nullptr);
    EXPECT_EQ(house.FindEntranceDoor(), nullptr);
    // Index 3 is the fourth component of the position and index 4 the middle of the 3x3 matrix's
    // diagonal; arrays merely set to zero would fail both checks.
    EXPECT_FLOAT_EQ(house.mJumppadPosition[3], 1.0f);
    EXPECT_FLOAT_EQ(house.mJumppadOrientation[4], 1.0f);
}

TEST_F(PrototypeTypesTest, PersonFieldsInBothForms)
{
    // The entry without an index counts as index 0, so slot 0 gets 0.5. The 9.5 under 8 and -1
    // must be dropped: it may neither replace that 0.5 nor be clamped into slot 7.
    const std::string root = "<Prototype Voice=\"3\" Role=\"2\" Material=\"Wood\" AnimalRole=\"4\" "
                             "TerrainNameN=\"Street\"><Resistance><Type index=\"1\" value=\"0.75\"/>"
                             "<Type index=\"8\" value=\"9.5\"/><Type index=\"-1\" value=\"9.5\"/>"
                             "<Type value=\"0.5\"/></Resistance></Prototype>";
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary);
        EPersonPrototype p(BLWString(u""), BLWString(u"P"), Mod("Prototypes/t.k7p"));
        // Set to something other than 0 so that a reader that leaves the field alone can be told
        // from one that writes 0.
        p.mSquadType = 6;
        ReadInto(p, binary, root);
        EXPECT_EQ(p.mVoice, 3);
        EXPECT_EQ(p.mRole, 2);
        EXPECT_EQ(p.mGender, 0);
        // absent: XML reads 0, BinaryXML keeps the value
        EXPECT_EQ(p.mSquadType, binary ? 6 : 0);
        EXPECT_FLOAT_EQ(p.mResistances[0], 0.5f);
        EXPECT_FLOAT_EQ(p.mResistances[1], 0.75f);
        EXPECT_FLOAT_EQ(p.mResistances[7], 0.0f);
        EXPECT_STREQ(p.mMaterial.GetText(), "Wood");
        EXPECT_EQ(p.mAnimalRole, 4);
    }
    // resistances keep two decimals in XML; an unknown material is "Person"
    EPersonPrototype p(BLWString(u""), BLWString(u"P"), Mod("Prototypes/r.k7p"));
    p.mResistances[3] = 0.75f;
    p.mMaterial = BLString("Marzipan");
    // Save follows this setting too, and the text search below needs the XML form.
    k7_loadbinary.SetInt(0);
    ASSERT_TRUE(p.Save());
    EXPECT_NE(Narrow(ReadData("Prototypes/r.k7p")).find("index=\"3\" value=\"0.75\""), std::string::npos);
    // With two arguments the constructor reads the file; the three-argument form used above starts
    // a new prototype.
    EPersonPrototype read(BLWString(u""), Mod("Prototypes/r.k7p"));
    EXPECT_FLOAT_EQ(read.mResistances[3], 0.75f);
    EXPECT_STREQ(read.mMaterial.GetText(), "Person");
    // the file said otherwise: persons always take this terrain type
    EXPECT_STREQ(read.GetTerrainTypeName(0).GetText(), "Barricade No Shootblocker");
}

TEST_F(PrototypeTypesTest, VehicleFieldsInBothForms)
{
    // Takes away the effects the fixture copied, before a vehicle asks for one.
    RemoveShippedEmitters();
    // Two values here are meant to be refused: the material "Cheese" falls back to "Car", and the
    // wheel child of type 9 is left out, so one wheel remains. The duration is written "1.0"
    // because CopyTyped would turn "1" into an int.
    const std::string root =
        "<Prototype NumPassengers=\"4\" Material=\"Cheese\" ResistanceShot=\"2.5\" Driver=\"mod:d.k7p\" "
        "SmokeLevelDuration=\"1.0\"><Explosion Emitter=\"base:Emitters/bang.xml\" Wreck=\"mod:wreck.k7p\"/>"
        "<Wheels><Child Type=\"2\"><VehicleWheel Steering=\"1\"/></Child><Child Type=\"9\"/></Wheels>"
        "<Doors><Child Type=\"3\"/></Doors><Superstructures><Child "
        "Type=\"4\"/></Superstructures></Prototype>";
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary);
        EVehiclePrototype v(BLWString(u""), BLWString(u"V"), Mod("Prototypes/t.k7p"));
        ReadInto(v, binary, root);
        EXPECT_EQ(v.mPassengerCount, 4);
        EXPECT_EQ(v.mTransportCount, 0);
        EXPECT_EQ(v.mSound, -1);
        EXPECT_STREQ(v.mMaterial.GetText(), "Car");
        EXPECT_FLOAT_EQ(v.mShotResistance, 2.5f);
        EXPECT_EQ(std::u16string(v.mDriver.GetText()), u"mod:d.k7p");
        EXPECT_EQ(std::u16string(v.mWreck.GetText()), u"mod:wreck.k7p");
        // stored files rely on a binary 1.0 reading as 1.5
        EXPECT_FLOAT_EQ(v.mSmokeLevelDuration, binary ? 1.5f : 1.0f);
        ASSERT_EQ(v.mWheels.size(), 1u);
        // The cast is unchecked and relies on type 2 having made a wheel object; the ASSERT on the
        // size keeps index 0 valid.
        EXPECT_TRUE(static_cast<EPrototypeVehicleWheel&>(*v.mWheels[0]).mSteering);
        ASSERT_EQ(v.mDoors.size(), 1u);
        EXPECT_NE(v.mDoors[0]->AsDoor(), nullptr);
        EXPECT_EQ(v.mSuperstructures.size(), 1u);
        EXPECT_EQ(v.FindChildById(v.mDoors[0]->mId), v.mDoors[0].get());
    }
    // asked for at load; neither it nor "missing" is there
    EXPECT_FALSE(ParticleManager::GetInstance()->LoadParticleEffect("bang")->IsLoaded());
    // absent: the smoke duration differs by form
    for (bool binary : {false, true})
    {
        EVehiclePrototype v(BLWString(u""), BLWString(u"V"), Mod("Prototypes/t.k7p"));
        // 1.5 is also what a new vehicle starts with, so the binary form ends at the same value
        // whether the attribute is absent or 1.0, while XML replaces it with 1.0.
        ReadInto(v, binary, "<Prototype/>");
        EXPECT_FLOAT_EQ(v.mSmokeLevelDuration, binary ? 1.5f : 1.0f);
    }
}

TEST_F(PrototypeTypesTest, VehicleCopiesAreDeepAndResolveDropsUnknownParts)
{
    // Declared first, so it is destroyed after the vehicles and the wheel that refer to it.
    EPrototype wheelPrototype(4, BLWString(u""), BLWString(u"W"), Mod("Prototypes/w.k7p"));
    Know("mod:Prototypes/w.k7p", &wheelPrototype);
    EVehiclePrototype v(BLWString(u""), BLWString(u"V"), Mod("Prototypes/v.k7p"));
    EPrototypeVehicleWheel wheel(&wheelPrototype);
    wheel.mSteering = true;
    v.AddWheel(wheel);
    EPrototypeDoor door;
    // Nothing is known or stored under this path, so the door copies like any other part but
    // cannot be resolved later.
    door.mFileName = BLWString(u"mod:Prototypes/nothere.k7p");
    v.AddDoor(door);
    v.mTaskType = 7;
    // The driver is kept as the prototype's device path, which the copy is checked for below.
    v.SetDriver(&wheelPrototype);
    EVehiclePrototype copy(v);
    ASSERT_EQ(copy.mWheels.size(), 1u);
    EXPECT_NE(copy.mWheels[0].get(), v.mWheels[0].get());
    EXPECT_TRUE(static_cast<EPrototypeVehicleWheel&>(*copy.mWheels[0]).mSteering);
    EXPECT_NE(copy.mDoors[0]->AsDoor(), nullptr);
    EXPECT_EQ(copy.mTaskType, 7);
    EXPECT_EQ(std::u16string(copy.mDriver.GetText()), u"mod:Prototypes/w.k7p");
    // Copying onto itself must neither empty the part lists nor double them.
    copy.Copy(copy);
    EXPECT_EQ(copy.mWheels.size(), 1u);

    // Clears earlier output, so the message looked for below must come from ResolveChildren.
    mConsole->Forget();
    v.ResolveChildren();
    EXPECT_EQ(v.mWheels.size(), 1u);
    EXPECT_TRUE(v.mDoors.empty());
    EXPECT_TRUE(mConsole->Has("?Prototype not found: mod:Prototypes/nothere.k7p"));
    std::vector<BLWString> files;
    v.CollectPrototypeFiles(files);
    // The wheel and the driver both name w.k7p, yet the list holds one entry; the unresolved door
    // is gone by now.
    ASSERT_EQ(files.size(), 1u);
    // Removal goes by the address of the stored child, not that of the local wheel it was added
    // from.
    v.RemoveWheel(v.mWheels[0].get());
    EXPECT_TRUE(v.mWheels.empty());
}

TEST_F(PrototypeTypesTest, OpenHouseSavesItsPartsAndAlwaysTheJumppad)
{
    const BLWString none(u"");
    EPrototype ceiling(6, none, BLWString(u"Roof"), Mod("Prototypes/OpenHouses/roof.k7p"));
    EPrototype wall(6, none, BLWString(u"Wall"), Mod("Prototypes/OpenHouses/wall.k7p"));
    Know("mod:Prototypes/OpenHouses/roof.k7p", &ceiling);
    Know("mod:Prototypes/OpenHouses/wall.k7p", &wall);
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary);
        k7_loadbinary.SetInt(binary ? 2 : 0);
        // Without this the XML round's roof.k7p would still be there in the binary round and fail
        // the check that the first save writes no part files. The folder is made again because
        // saving does not create it.
        std::filesystem::remove_all(Path("game/data/Prototypes/OpenHouses"));
        std::filesystem::create_directories(Path("game/data/Prototypes/OpenHouses"));
        EOpenHousePrototype house(none, BLWString(u"House"), Mod("Prototypes/OpenHouses/house.k7p"));
        ASSERT_TRUE(house.Save());
        std::string text = ReadData("Prototypes/OpenHouses/house.k7p");
        // an empty wall list writes no "Walls"; the jump pad is always there
        const auto has = [&](const char* name)
        {
            std::string wide;
            // Names are stored as two bytes a character in both forms, so "Walls" is searched as
            // W, 0, a, 0 and so on. The lambda holds text by reference and therefore sees the
            // second save as well.
            for (const char* c = name; *c != '\0'; ++c)
                wide += std::string(1, *c) + '\0';
            return text.find(wide) != std::string::npos;
        };
        EXPECT_FALSE(has("Walls"));
        EXPECT_TRUE(has("JumppadTarget"));
        EXPECT_FALSE(DataThere("Prototypes/OpenHouses/roof.k7p"));

        house.SetCeiling(EPrototypeChild(&ceiling));
        house.AddWall(EPrototypeChild(&wall));
        EPrototypeDoor door;
        door.mEntrance = true;
        door.mFileName = BLWString(u"mod:Prototypes/OpenHouses/door.k7p");
        // The returned child is the one the house keeps; its id and address are compared with the
        // lookups below, which the local door could not serve for.
        EPrototypeChild* added = house.AddDoor(door);
        const float position[4] = {1.5f, 2.0f, 3.0f, 1.0f};
        // A quarter turn about the third axis. It is not symmetric: element 3 is -1 and element 1
        // is 1, so a transposed matrix would be noticed when element 3 is read back.
        const float matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        house.SetJumppadTarget(position, matrix);
        ASSERT_TRUE(house.Save());
        text = ReadData("Prototypes/OpenHouses/house.k7p");
        EXPECT_TRUE(has("Walls"));
        // the parts' prototypes were saved to their own files, in the same form
        EXPECT_TRUE(DataThere("Prototypes/OpenHouses/roof.k7p"));
        EXPECT_TRUE(DataThere("Prototypes/OpenHouses/wall.k7p"));
        // The byte-order mark opens the XML form and must be missing from the binary one, which
        // shows that the wall followed the house's form.
        EXPECT_EQ(ReadData("Prototypes/OpenHouses/wall.k7p").compare(0, 2, "\xFF\xFE") == 0, !binary);
        // The door has a file name but no prototype behind it, so there is nothing to save for it.
        EXPECT_FALSE(DataThere("Prototypes/OpenHouses/door.k7p"));
        EXPECT_EQ(house.FindEntranceDoor(), added->AsDoor());
        EXPECT_EQ(house.FindDoorById(added->mId), added->AsDoor());

        // Reads the house back in the form this round wrote, since the setting has not changed in
        // between.
        EOpenHousePrototype read(none, Mod("Prototypes/OpenHouses/house.k7p"));
        ASSERT_NE(read.mCeiling, nullptr);
        EXPECT_EQ(std::u16string(read.mCeiling->mFileName.GetText()), u"mod:Prototypes/OpenHouses/roof.k7p");
        EXPECT_EQ(read.mWalls.size(), 1u);
        ASSERT_EQ(read.mDoors.size(), 1u);
        EXPECT_NE(read.FindEntranceDoor(), nullptr);
        EXPECT_TRUE(read.mJumppadUsed);
        EXPECT_FLOAT_EQ(read.mJumppadPosition[0], 1.5f);
        EXPECT_FLOAT_EQ(read.mJumppadOrientation[3], -1.0f);
        EOpenHousePrototype copy(read);
        // The ceiling must be a separate object in the copy, not shared with the source.
        EXPECT_NE(copy.mCeiling.get(), read.mCeiling.get());
        EXPECT_EQ(copy.mDoors.size(), 1u);
        EXPECT_TRUE(copy.mJumppadUsed);
        // The roof is found, so the ceiling stays; door.k7p was never written, so the door is
        // dropped, although it came through saving, reading and copying.
        read.ResolveChildren();
        EXPECT_NE(read.mCeiling, nullptr);
        EXPECT_TRUE(read.mDoors.empty());
    }
}
