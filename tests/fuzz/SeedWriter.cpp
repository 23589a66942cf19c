// Writes the seed corpora of the fuzz targets with the program's own writers:
//   fuzz_seeds <corpus folder>
// makes <corpus folder>/<target>/<seed> for every target. The corpora in the
// repository are this program's output; run it again when a format changes.

#include "SeedWriter.h"
#include "ArchiveRounds.h"
#include "FuzzActions.h"
#include "FuzzSupport.h"
#include "MapChunkParts.h"
#include "SaveBodyParts.h"
#include "SeedWriter_Media.h"
#include "SeedWriter_Objects.h"
#include "SeedWriter_Specs.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionAppear.h"
#include "game/actions/EActionCheckSeat.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionEmitParticles.h"
#include "game/actions/EActionEnablePhysXActor.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EActionLiftDown.h"
#include "game/actions/EActionLightOn.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/actions/EActionOpenDoor.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/actions/EActionUsePath.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/events/MPChatEvents.h"
#include "game/events/MPCommandEvents.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPDisconnectionReasonEvent.h"
#include "game/events/MPGetawayCarEvents.h"
#include "game/events/MPHelicopterEvents.h"
#include "game/events/MPHoseEvents.h"
#include "game/events/MPLoadEvents.h"
#include "game/events/MPObjectEffectEvents.h"
#include "game/events/MPObjectEvents.h"
#include "game/events/MPOrderEvents.h"
#include "game/events/MPPrototypeEvents.h"
#include "game/events/MPSceneEvents.h"
#include "game/events/MPSessionEvents.h"
#include "game/events/MPSpotEvents.h"
#include "game/events/MPVehicleDamageEvents.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/map/EStreet.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/OrientedBox.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/SceneRegistries.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/EActor.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EDecal.h"
#include "game/world/EFireObject.h"
#include "game/world/EFirehose.h"
#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"
#include "game/world/EPrototypeFireChild.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileStream.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMath.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace seeds
{

namespace fs = std::filesystem;

// Absolute, and set in main before vxfuzz::Start moves the working folder, so Seed can write to it
// at any later time.
fs::path g_corpus;
// The folder the program was started in, which RepoBytes resolves its paths against.
fs::path g_source;

// Reads a scratch file straight from the disk, past the device layer, so compression and
// scrambling stay in the bytes. The writer has to have closed the file first. A missing file gives
// an empty string, which PrototypeSeeds uses to tell whether a smut file was written.
std::string DiskBytes(const std::string& name)
{
    std::ifstream in(vxfuzz::Root() + "/game/data/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads an input from the folder the program was started in. Unlike DiskBytes it treats a file
// that does not open as fatal, because a seed made from nothing would go unnoticed.
std::string RepoBytes(const std::string& path)
{
    std::ifstream in(g_source / path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s (run from the repository's top folder)\n",
                     (g_source / path).c_str());
        std::exit(1);
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes one corpus file, making the target's folder when needed and replacing a seed of the same
// name. Names therefore have to be unique within a target, or a later seed silently takes the
// place of an earlier one.
void Seed(const std::string& target, const std::string& seed, const std::string& bytes)
{
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    std::ofstream out(folder / seed, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", (folder / seed).c_str());
        std::exit(1);
    }
}

// The file as the program stores it with the given flags.
std::string Stored(const std::string& bytes, int32_t flags)
{
    // The bytes take a round trip through one scratch file: written through the file system, which
    // applies the flags, and read back raw. Each call overwrites the result of the call before.
    BLFileSystem* fs = BLFileSystem::GetInstance();
    BLFile* file = fs->Open(BLWString(u"base:seed.bin"), BLFM_WRITE, false, flags);
    if (file == nullptr)
        std::exit(1);
    file->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Closed before the read back, since bytes still buffered in the open file would be absent
    // from the disk.
    fs->Close(file);
    return DiskBytes("seed.bin");
}

// Every target takes the plain bytes and the three encodings of them.
void SeedEncodings(const std::string& target, const std::string& stem, const std::string& bytes)
{
    // One stem gives four seeds; "text" becomes text, text-compressed, text-scrambled and
    // text-both.
    Seed(target, stem, bytes);
    Seed(target, stem + "-compressed", Stored(bytes, BLFF_COMPRESSED));
    Seed(target, stem + "-scrambled", Stored(bytes, BLFF_SCRAMBLED));
    Seed(target, stem + "-both", Stored(bytes, BLFF_COMPRESSED | BLFF_SCRAMBLED));
}

// A stream's bits as the bytes a message carries.
std::string StreamBytes(BLBitStream& stream)
{
    // A read of the exact length gives a last partial byte's bits at its low
    // end; a received message carries them first, the padding after.
    stream.SeekRead(0);
    // The whole bytes and the rest are read separately. With 19 bits, 19 / 8 gives 2 whole bytes
    // (16 bits) and 19 % 8 leaves a tail of 3 bits.
    const uint32_t bits = stream.GetBitLength();
    std::string bytes(bits / 8, '\0');
    // A stream of fewer than 8 bits has no whole byte, so the bulk read is skipped and only the
    // tail below is read.
    if (!bytes.empty() && !stream.ReadBits(bytes.data(), bits / 8 * 8))
        std::exit(1);
    if (bits % 8 != 0)
    {
        uint8_t tail = 0;
        if (!stream.ReadBits(&tail, bits % 8))
            std::exit(1);
        // Moves the tail to the high end of its byte. Three bits 101 are read as 0x05 and shifted
        // by 8 - 3 = 5, which gives 0xA0 with five zero bits of padding behind them.
        bytes.push_back(static_cast<char>(tail << (8 - bits % 8)));
    }
    return bytes;
}

// --- the game's records; their targets take a first byte that picks the
// reader, so every seed starts with it ---

std::string Selected(uint8_t selector, const std::string& bytes)
{
    // Puts the selector in front of the source's bytes. What its value means differs from target
    // to target, so each group of seeds below has its own numbering.
    return std::string(1, static_cast<char>(selector)) + bytes;
}

// What the writer puts into a map file stored with the given flags.
std::string MapFile(const std::function<void(BLFile*)>& write, int32_t flags)
{
    // The callback gets the open file and must leave it open, because it is closed here before the
    // stored bytes are read back.
    BLFileSystem* fs = BLFileSystem::GetInstance();
    BLFile* file = fs->Open(BLWString(u"base:seed.map"), BLFM_WRITE, false, flags);
    if (file == nullptr)
        std::exit(1);
    write(file);
    fs->Close(file);
    return DiskBytes("seed.map");
}

// What the writer puts into an archive file, packed or not.
std::string ArchiveFile(const std::function<void(EArchive&)>& write, bool pack)
{
    {
        // The inner block ends before the file is read, because the archive commits its file when
        // it is destroyed.
        EArchive archive;
        // The header block is the four letters of "save" without the terminating zero.
        if (!archive.Create("base:seed.arc", "save", 4, BLFM_WRITE))
            std::exit(1);
        write(archive);
        if (pack)
            archive.Pack();
    }
    return DiskBytes("seed.arc");
}

// Runs a writer on a memory archive and returns its bits as message bytes. The bit stream factory
// is installed on each call, so a caller does not depend on another seed function having run
// before it.
std::string Message(const std::function<void(EMemoryArchive&)>& write, int32_t version)
{
    NetInstallBitStreamFactory();
    EMemoryArchive archive;
    // The version is set before the writer runs, since a writer may choose its fields by it.
    archive.SetVersion(version);
    write(archive);
    return StreamBytes(*archive.GetStream());
}

} // namespace seeds

using namespace seeds;

namespace
{

void XmlSeeds()
{
    const char16_t* texts[] = {
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<config name=\"units\" count='3'>\n"
        u"  <unit id=\"1\" label=\"Fire &quot;engine&quot;\"/>\n  <unit id=\"2\">Heavy "
        u"&#x41;&lt;pump&gt;</unit>\n"
        u"  <if platform=\"WINDOWS\"><a/></if><!-- note --><![CDATA[ x ]]>\n</config>\n",
        // the settings file's shape
        u"<Settings><Var name=\"r_width\" value=\"1024\"/><Var name=\"s_language\" "
        u"value=\"any\"/></Settings>",
    };
    int n = 0;
    for (const char16_t* text : texts)
    {
        // The text is parsed and saved again, so the seed holds the form the document writer
        // produces and not the literal above.
        BLXmlDocument document;
        document.Parse(text);
        document.SaveFile(u"base:seed.xml");
        SeedEncodings("xml", "document" + std::to_string(n++), DiskBytes("seed.xml"));
    }
    // The single byte 0xE9 is a letter in Latin-1 but not valid UTF-8 in this position. The bytes
    // are written as they stand, because a pass through the document writer would encode them
    // anew.
    Seed("xml", "latin1", "<a b=\"\xE9\">text</a>");
}

void BinaryXmlSeeds()
{
    BinaryXMLDocument document(u"base:seed.bxml");
    // The elements are made with new and handed over through LinkEndChild; nothing here deletes
    // them. The root carries one attribute for each value type used: narrow string, float, integer
    // and wide string.
    auto* root = new BinaryXMLElement("vehicle");
    root->SetAttribute("name", "Pump");
    root->SetAttribute("speed", 12.5f);
    root->SetAttribute("crew", 6);
    root->SetAttribute("label", u"L\u00F6schfahrzeug");
    auto* child = new BinaryXMLElement("equipment");
    child->SetAttribute("hose", 3);
    root->LinkEndChild(child);
    document.LinkEndChild(root);
    document.Save();
    SeedEncodings("binaryxml", "vehicle", DiskBytes("seed.bxml"));
    // A document without a root element. It overwrites the same scratch file, which is possible
    // because the first document's bytes have already gone into its seeds.
    BinaryXMLDocument empty(u"base:seed.bxml");
    empty.Save();
    Seed("binaryxml", "empty", DiskBytes("seed.bxml"));
}

void ArchiveSeeds()
{
    // Gives two packed seeds, one with a single round and one with three, so that the corpus has a
    // short input and one with repetition.
    for (int rounds : {1, 3})
    {
        EArchive archive;
        archive.Create("base:seed.arc", "header", 6, BLFM_WRITE);
        // One string table serves the rounds of an archive, and a new archive starts with a new
        // table; a table carried over would refer to strings the new file does not hold.
        EArchiveStringTable table;
        for (int i = 0; i < rounds; ++i)
            vxfuzz::WriteRound(archive, table, i);
        archive.Pack();
        // The packed file is read while the archive still exists, after Pack; the unpacked one
        // below is read after the archive's block has ended.
        const std::string packed = DiskBytes("seed.arc");
        Seed("archive", "rounds" + std::to_string(rounds) + "-packed", packed);
    }
    {
        // The archive's file is committed when the archive goes.
        EArchive archive;
        // Creating the file again replaces the packed content of the loop above.
        archive.Create("base:seed.arc", "header", 6, BLFM_WRITE);
        EArchiveStringTable table;
        vxfuzz::WriteRound(archive, table, 0);
    }
    Seed("archive", "rounds1", DiskBytes("seed.arc"));
}

void BLFileSeeds()
{
    // Mixes both line endings in the narrow part, so a line reader meets a carriage return with a
    // line feed as well as a line feed alone.
    std::string text = "first line\r\nsecond line\n";
    const char16_t wide[] = u"wide line\r\n";
    // sizeof counts the terminating zero too: 12 units of 2 bytes are 24 bytes. The narrow part
    // before it is also 24 bytes long, so the wide text starts at an even offset.
    text.append(reinterpret_cast<const char*>(wide), sizeof wide);
    // Adds 2090 bytes of repetitive lines (10 of 9 bytes, 90 of 10 and 100 of 11), which gives the
    // compressed encodings something to shorten.
    for (int i = 0; i < 200; ++i)
        text += "filler " + std::to_string(i) + "\n";
    SeedEncodings("blfile", "text", text);
}

void SysUtilsSeeds()
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    // The flag is converted because the elements of the braced list need one common type.
    for (int32_t flags : {0, int32_t{BLFF_COMPRESSED}})
    {
        BLFile* file = fs->Open(BLWString(u"base:seed.dat"), BLFM_WRITE, false, flags);
        // The values follow one another without any tag, so a reader gets them right only in this
        // order: narrow string, wide string, vector, matrix.
        WriteStringToFile(file, BLString("narrow text"));
        WriteWStringToFile(file, BLWString(u"wide text \u00E4"));
        kit::Vector v;
        v.x = 1.0f;
        v.y = 2.0f;
        v.z = 3.0f;
        WriteVectorToFile(file, v);
        // The braces zero the matrix, so the seed's bytes do not depend on what was on the stack.
        kit::Matrix3 m{};
        WriteMatrixToFile(file, m);
        fs->Close(file);
        Seed("sysutils", flags == 0 ? "values" : "values-compressed", DiskBytes("seed.dat"));
    }
    // A 2 x 2 image of 24 and of 32 bits (the TGA header written out).
    for (int bits : {24, 32})
    {
        // Fields that are not set stay zero in the 18-byte header. Byte 2 is the image type for
        // uncompressed true colour, bytes 12 and 14 are the low bytes of width and height, and
        // byte 16 is the number of bits per pixel.
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = 2;
        tga[14] = 2;
        tga[16] = static_cast<char>(bits);
        // Four pixels take 4 * 24 / 8 = 12 bytes at 24 bits and 4 * 32 / 8 = 16 bytes at 32 bits.
        tga.append(static_cast<size_t>(4 * bits / 8), '\x7F');
        Seed("sysutils", "image" + std::to_string(bits), tga);
        Seed("sysutils", "image" + std::to_string(bits) + "-compressed", Stored(tga, BLFF_COMPRESSED));
    }
}

void FileStreamSeeds()
{
    BLFileStream stream;
    stream.OpenWrite(BLWString(u"base:seed.stream"), false, 0);
    // Two groups of the same fields, told apart by their first integer (7, then 8). The second
    // group shows whether a reader consumed the first one to its exact end.
    for (int i = 0; i < 2; ++i)
    {
        stream.WriteInt(7 + i);
        stream.WriteString("narrow");
        stream.WriteString(u"wide \u00E4");
        stream.WriteUShort(0x1234);
        stream.WriteFloat(1.5f);
        stream.WriteChar('c');
    }
    // The stream is closed before its file is read from the disk, as for the other scratch files.
    stream.Close();
    Seed("filestream", "values", DiskBytes("seed.stream"));
}

void DeviceUrlSeeds()
{
    // Each seed is the bare path text; no file is made for it. The list mixes a plain relative
    // path, paths that climb with "..", an absolute one and one with backslashes, and becomes the
    // seeds path0 to path6.
    const char* paths[] = {
        "maps/new/m.txt",         "../../media/made/x.txt", "../../../escaped_dir/../game/x.txt",
        "/abs/dir/x.txt",         "a\\..\\..\\b\\x.txt",    "Profiles/save.dat",
        "../Vantorix 4100/x.txt",
    };
    int n = 0;
    for (const char* path : paths)
        Seed("device_url", "path" + std::to_string(n++), path);
}

void BitStreamSeeds()
{
    NetInstallBitStreamFactory();
    // Written without Message because the archive's stream is needed twice: as it is, and as the
    // source of the compressed stream.
    EMemoryArchive archive;
    EArchiveStringTable table;
    for (int i = 0; i < 2; ++i)
        vxfuzz::WriteRound(archive, table, i);
    Seed("bitstream", "rounds", StreamBytes(*archive.GetStream()));
    // Compress hands out a separate stream that is owned here. When it returns null, the
    // compressed seed is left out and the plain one stands alone.
    std::unique_ptr<BLBitStream> compressed(archive.GetStream()->Compress());
    if (compressed != nullptr)
        Seed("bitstream", "rounds-compressed", StreamBytes(*compressed));
}

void ActionListSeeds()
{
    // The fuzz action classes are registered before any list is built or written.
    vxfuzz::RegisterFuzzActions();
    // This list is updated before it is written, so its record holds a head that has already run
    // and a second action that cannot be interrupted.
    EActionList running;
    auto* first = new vxfuzz::FuzzAction();
    first->InitWithName(nullptr, "magneto");
    first->mCount = 3;
    first->mSeconds = 2.5f;
    first->mTag = BLString("wait");
    running.Insert(0, first);
    auto* second = new vxfuzz::FuzzAction();
    second->SetInterruptible(false);
    running.Insert(0, second);
    running.Update(); // the head has run and is admitted
    // This list is never updated, so its action is recorded in the state before its first run.
    // Together with the running and the empty list it covers the three states a list is saved in
    // here.
    EActionList waiting;
    waiting.Insert(0, new vxfuzz::FuzzAction());
    EActionList empty;
    // The same writer serves the archive files and the message. The three lists are written back
    // to back, so a reader has to consume each one exactly to find the next.
    const auto save = [&](EArchive& archive)
    {
        running.SerializeTo(&archive);
        waiting.SerializeTo(&archive);
        empty.SerializeTo(&archive);
    };
    // In this target's selector, 0 goes with a message, 1 with an archive file and 3 with an
    // archive file that is preloaded.
    Seed("actionlist", "save", Selected(1, ArchiveFile(save, false)));
    Seed("actionlist", "save-packed-preloaded", Selected(3, ArchiveFile(save, true)));
    Seed("actionlist", "message", Selected(0, Message(save, 0)));

    // the scripted moves, show and hide and the animation interrupt, as a
    // saved list holds them
    EActionList scripted;
    // The actions get no owner, which suffices because this list is written but never updated.
    auto* move = new EActionMoveToPoint();
    move->Init(nullptr, kit::Vector(100.0f, 50.0f, 0.0f), kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 4.0f, 2.0f);
    scripted.Insert(0, move);
    auto* usePath = new EActionUsePath();
    // Neither an owner nor a path is given, so the record shows how the action is stored without a
    // path.
    usePath->InitUsePath(nullptr, nullptr, true, 3.0f);
    scripted.Insert(0, usePath);
    auto* showHide = new EActionShowHide();
    showHide->Init(nullptr, false, true, 32);
    scripted.Insert(0, showHide);
    auto* showWhenFree = new EActionShowIfNotColliding();
    showWhenFree->Init(nullptr);
    scripted.Insert(0, showWhenFree);
    auto* initial = new EActionSetInitialPosition();
    initial->Init(nullptr, kit::Vector(-200.0f, 300.0f, 10.0f));
    scripted.Insert(0, initial);
    auto* placement = new EActionSetPlacement();
    placement->Init(nullptr, 2);
    scripted.Insert(0, placement);
    auto* transform = new SetPositionAndRotationAndInterpolate();
    transform->Init(nullptr, kit::Vector(5.0f, 6.0f, 7.0f), kit::EulerToMatrix(10.0f, 20.0f, 30.0f), false);
    scripted.Insert(0, transform);
    auto* interrupt = new EActionInterruptAnim();
    interrupt->Init(nullptr, BLString("cough"), 1.5f, false);
    scripted.Insert(0, interrupt);
    // The lambda refers to the list by reference and is used for both seeds, so the archive file
    // and the message hold the same actions.
    const auto saveScripted = [&](EArchive& archive) { scripted.SerializeTo(&archive); };
    Seed("actionlist", "scripted", Selected(1, ArchiveFile(saveScripted, false)));
    Seed("actionlist", "scripted-message", Selected(0, Message(saveScripted, 0)));

    // the staging actions, the lift and the seat check
    EActionList staging;
    // Actions with an Init that accepts a null owner get values of their own here; the remaining
    // ones go in as constructed.
    auto* appear = new EActionAppear();
    appear->Init(nullptr, 40.0f);
    staging.Insert(0, appear);
    // without an owner the set-ups that need one keep their defaults
    staging.Insert(0, new EActionDisappear());
    staging.Insert(0, new EActionDeleteOwner());
    auto* emit = new EActionEmitParticles();
    emit->Init(nullptr, BLString("sparks"), 2.5f);
    staging.Insert(0, emit);
    staging.Insert(0, new EActionEnablePhysXActor());
    staging.Insert(0, new EActionLightOn());
    auto* lift = new EActionLiftDown();
    lift->Init(nullptr, -120.0f, 30.0f, 1);
    staging.Insert(0, lift);
    staging.Insert(0, new EActionCheckSeat());
    // Like the scripted list, this one is written without an update, so no action runs and the
    // null owner is not acted on.
    const auto saveStaging = [&](EArchive& archive) { staging.SerializeTo(&archive); };
    Seed("actionlist", "staging", Selected(1, ArchiveFile(saveStaging, false)));
    Seed("actionlist", "staging-message", Selected(0, Message(saveStaging, 0)));

    // walking into and out of open houses, the door and the house record
    EActionList houses;
    // These four go in without any set-up call, so the records hold the defaults of their
    // constructors.
    houses.Insert(0, new EActionEnterHouse());
    houses.Insert(0, new EActionLeaveHouse());
    houses.Insert(0, new EActionOpenDoor());
    houses.Insert(0, new EActionUpdateEnteredHouse());
    const auto saveHouses = [&](EArchive& archive) { houses.SerializeTo(&archive); };
    Seed("actionlist", "houses", Selected(1, ArchiveFile(saveHouses, false)));
    Seed("actionlist", "houses-message", Selected(0, Message(saveHouses, 0)));
}

void PolygonSeeds()
{
    // Three shapes share each file: a closed square, an open line and a polygon without points.
    // The corners of the square have the third coordinates 1 to 4, so a mixed-up point order would
    // show.
    EPolygon square;
    square.SetRecordUndo(false);
    square.AddPoint(0.0f, 0.0f, 1.0f, false);
    square.AddPoint(100.0f, 0.0f, 2.0f, false);
    square.AddPoint(100.0f, 100.0f, 3.0f, false);
    square.AddPoint(0.0f, 100.0f, 4.0f, false);
    square.SetColor(10, 20, 30, 255);
    EPolygon line;
    line.SetRecordUndo(false);
    // Makes this the open case; two points are enough for a line.
    line.SetClosed(false);
    line.AddPoint(-50.0f, 5.0f, 0.0f, false);
    line.AddPoint(50.0f, 5.0f, 0.0f, false);
    EPolygon empty;

    // The empty polygon is written last in both forms, so the reader meets a count of zero after
    // it has read shapes with points.
    const auto map = [&](BLFile* file)
    {
        square.WriteMapData(file);
        line.WriteMapData(file);
        empty.WriteMapData(file);
    };
    Seed("polygon", "map", Selected(0, MapFile(map, 0)));
    Seed("polygon", "map-compressed", Selected(0, MapFile(map, BLFF_COMPRESSED)));
    const auto save = [&](EArchive& archive)
    {
        square.SerializeTo(&archive);
        line.SerializeTo(&archive);
        empty.SerializeTo(&archive);
    };
    Seed("polygon", "save", Selected(1, ArchiveFile(save, false)));
    // The selectors here are 0 for the map file, 1 for the archive and 2 for the message; 4 is 1 +
    // 3, the archive with preloading.
    Seed("polygon", "save-packed-preloaded", Selected(4, ArchiveFile(save, true)));
    Seed("polygon", "message", Selected(2, Message(save, 0)));
}

void SceneGridSeeds()
{
    SceneGrid grid;
    // Draws both diagonals, area 1 on one and area 2 on the other. If the width is odd they meet
    // in the middle cell, where 2 stays because it is set last.
    for (int32_t i = 0; i < SceneGrid::kWidth; ++i)
    {
        grid.SetAreaId(i, i, 1);
        grid.SetAreaId(i, SceneGrid::kWidth - 1 - i, 2);
    }
    const auto map = [&](BLFile* file) { grid.WriteMapData(file); };
    Seed("scenegrid", "map", Selected(0, MapFile(map, 0)));
    Seed("scenegrid", "map-compressed", Selected(0, MapFile(map, BLFF_COMPRESSED)));
    // The grid also gets a seed that is compressed and scrambled at once, so its map reader is
    // reached through both decoders.
    Seed("scenegrid", "map-both", Selected(0, MapFile(map, BLFF_COMPRESSED | BLFF_SCRAMBLED)));
    const auto save = [&](EArchive& archive) { grid.SerializeTo(&archive); };
    Seed("scenegrid", "save", Selected(1, ArchiveFile(save, false)));
    // The archive source is 1 here and preloading adds 2, unlike the polygon target, where it adds
    // 3. The selectors cannot be copied from one target to another.
    Seed("scenegrid", "save-packed-preloaded", Selected(3, ArchiveFile(save, true)));
}

void ActorSeeds()
{
    // One actor with an id, a name, a box and an extra value, followed by one left at its
    // defaults, so a record with content and one without it follow each other.
    EActor actor(kActorVehicle);
    actor.SetId(7);
    // The name holds a letter outside ASCII, so the wide string cannot be read correctly as single
    // bytes.
    actor.SetName(BLWString(u"Pump \u00E4 1"));
    actor.ExtendBoundingBox(kit::Vector(-2.0f, -1.0f, 0.0f), kit::Vector(2.0f, 1.0f, 3.0f));
    actor.SetExtra(3);
    EActor unnamed(kActorPerson);

    const auto map = [&](BLFile* file)
    {
        actor.WriteMapData(file);
        unnamed.WriteMapData(file);
    };
    Seed("actor", "map", Selected(0, MapFile(map, 0)));
    Seed("actor", "map-compressed", Selected(0, MapFile(map, BLFF_COMPRESSED)));
    const auto save = [&](EArchive& archive)
    {
        actor.SerializeTo(&archive);
        unnamed.SerializeTo(&archive);
    };
    // the selector's second bit: the archive version with the network rounds
    Seed("actor", "save-before-rounds", Selected(1, ArchiveFile(save, false)));
    // The selectors add 4 to the source: 1 + 4 = 5 is the preloaded archive, 2 + 4 = 6 the copy
    // and, further down, 3 + 4 = 7 the deltas read with a copy.
    Seed("actor", "save-packed-preloaded", Selected(5, ArchiveFile(save, true)));
    Seed("actor", "copy", Selected(6, Message(save, kActorSaveFirstWithNetRounds)));

    // Two deltas: a new name, hidden and burning; then the same name again
    // (its table index) and both flags back.
    const auto deltas = [&](EMemoryArchive& archive)
    {
        // The string table is shared by the process and this writer runs twice. Without clearing
        // it, the second run would send the first name as an index into a table its reader has not
        // built up.
        EArchiveStringTable::Create()->Clear();
        // A new copy for each run means that both delta seeds start from the same blank last-sent
        // state.
        EActor copy(kActorVehicle);
        actor.SetNetCopy(&copy);
        actor.SetName(BLWString(u"Pump 2"));
        actor.Hide();
        actor.SetBurning(true);
        // The flags are changed together before this call and changed back before the next one, so
        // each delta carries several changes at once.
        actor.NetWriteDelta(&archive, 1);
        actor.SetName(BLWString(u"Pump 2"));
        actor.Show();
        actor.SetBurning(false);
        actor.NetWriteDelta(&archive, 1);
        // The copy is a local of this lambda, so the actor has to let go of it before it is
        // destroyed.
        actor.SetNetCopy(nullptr);
    };
    Seed("actor", "deltas", Selected(3, Message(deltas, 0)));
    Seed("actor", "deltas-with-copy", Selected(7, Message(deltas, 0)));
}

void MPEventSeeds()
{
    // A recorded stream split by direction: the server's events as a client
    // receives them (first byte 0), the clients' as the host receives them
    // from the client in slot 0 (first byte 1).
    const auto streams = [](const std::string& name, std::vector<std::unique_ptr<MPEvent>> list)
    {
        // Each list is walked once per direction. An event belongs to the client side when
        // HasSender is true, so a mixed list gives two seeds, one ending in -to-client and one in
        // -to-host.
        for (const bool fromClient : {false, true})
        {
            // Set when at least one event matched the direction; a direction without events gets
            // no seed.
            bool any = false;
            const std::string bytes = Message(
                [&](EMemoryArchive& archive)
                {
                    // Cleared for each direction, since the two seeds are read as separate streams
                    // and a table index in one must not refer to a string sent in the other.
                    EArchiveStringTable::Create()->Clear();
                    for (const auto& event : list)
                    {
                        if (event->HasSender() != fromClient)
                            continue;
                        any = true;
                        // The wire id goes ahead of the event's own fields, so the receiving side
                        // knows which event to read before it reads it.
                        archive.WriteInt(event->GetWireId());
                        event->Write(&archive);
                    }
                },
                0);
            if (any)
                Seed("mpevents", name + (fromClient ? "-to-host" : "-to-client"),
                     std::string(1, fromClient ? '\x01' : '\x00') + bytes);
        }
    };
    std::vector<std::unique_ptr<MPEvent>> session;
    session.push_back(std::make_unique<MPCreateObjectEvent>(5, BLString("mod:Prototypes/Vehicles/pump.e4p")));
    session.push_back(std::make_unique<MPCreateActorEvent>(kActorPerson, 9, true));
    session.push_back(std::make_unique<MPRemoveObjectEvent>(5));
    // the same prototype again travels as its table index
    session.push_back(std::make_unique<MPCreateObjectEvent>(6, BLString("mod:Prototypes/Vehicles/pump.e4p")));
    // The list is moved into the call and destroyed there, which is why each group below starts
    // with a vector of its own.
    streams("session", std::move(session));
    std::vector<std::unique_ptr<MPEvent>> one;
    one.push_back(std::make_unique<MPCreateActorEvent>(kActorVehicle, 1, false));
    streams("create-actor", std::move(one));
    // A filled-in order: four seats, a crew of two with the same prototype path, and a target
    // position that mHasTarget marks as present.
    EOrder order;
    order.mSeats = 4;
    order.mTimeLeft = 13.0f;
    order.mSpeed = 90.0f;
    order.mCost = 1200;
    order.mPrototype = u"mod:Prototypes/Vehicles/Samples/van.k7p";
    order.mCrew = {BLWString(u"mod:Prototypes/Persons/Samples/civilian.k7p"),
                   BLWString(u"mod:Prototypes/Persons/Samples/civilian.k7p")};
    order.mHasTarget = true;
    order.mTarget[0] = 100.0f;
    order.mTarget[1] = 50.0f;
    order.mPlayer = 1;
    std::vector<std::unique_ptr<MPEvent>> orders;
    orders.push_back(std::make_unique<MPOrderEvent>(order));
    orders.push_back(std::make_unique<MPAckOrderEvent>(9));
    streams("orders", std::move(orders));
    std::vector<std::unique_ptr<MPEvent>> turn;
    // Events of both directions may be put into one list without sorting; streams separates them
    // and keeps their order within each direction.
    turn.push_back(std::make_unique<MPSyncEvent>(120));
    turn.push_back(std::make_unique<MPPingEvent>());
    turn.push_back(std::make_unique<MPAckPingEvent>(6.5));
    turn.push_back(std::make_unique<MPSetActivePlayerEvent>(2));
    turn.push_back(std::make_unique<MPReportCommandPosEvent>(kit::Vector(1200.0f, -340.0f, 15.0f)));
    turn.push_back(std::make_unique<MPNetworkResumedEvent>());
    streams("session-step", std::move(turn));
    std::vector<std::unique_ptr<MPEvent>> hoses;
    hoses.push_back(std::make_unique<MPAddFirehoseEvent>(9, 5, 3));
    hoses.push_back(std::make_unique<MPRemoveFirehoseEvent>(3));
    streams("hoses", std::move(hoses));
    // Made outside the list because its fields are set one by one; after the move below the
    // pointer is empty and must not be used.
    auto blood = std::make_unique<MPAddBloodspotEvent>();
    blood->mOwnerId = 12;
    blood->mPosition = kit::Vector(100.0f, -50.0f, 4.0f, 1.0f);
    blood->mTargetSize = 80.0f;
    blood->mLifetime = 60.0f;
    blood->mFullSize = 1;
    std::vector<std::unique_ptr<MPEvent>> spots;
    spots.push_back(std::move(blood));
    streams("bloodspot", std::move(spots));
    std::vector<std::unique_ptr<MPEvent>> clock;
    // The time is thirty seconds before midnight, close to the upper end of each field.
    clock.push_back(std::make_unique<MPUpdateSceneTimeEvent>(23, 59, 30));
    streams("scene-time", std::move(clock));
    // the same prototype twice: the second time as its table index
    std::vector<std::unique_ptr<MPEvent>> changes;
    changes.push_back(
        std::make_unique<MPChangePrototypeEvent>(7, BLWString(u"mod:Prototypes/Objects/Test/hydrant.k7p")));
    changes.push_back(
        std::make_unique<MPChangePrototypeEvent>(8, BLWString(u"mod:Prototypes/Objects/Test/hydrant.k7p")));
    streams("prototype-change", std::move(changes));
    std::vector<std::unique_ptr<MPEvent>> sounds;
    // Both events name the same pair of ids, so the second one undoes the attachment made by the
    // first.
    sounds.push_back(std::make_unique<MPAttachSoundEvent>(7, 6));
    sounds.push_back(std::make_unique<MPUnattachSoundEvent>(7, 6));
    streams("attached-sounds", std::move(sounds));
    std::vector<std::unique_ptr<MPEvent>> explosions;
    explosions.push_back(std::make_unique<MPExplodeVehicleEvent>(12));
    explosions.push_back(std::make_unique<MPExplodeVehicleEvent>(13));
    streams("vehicle-explosions", std::move(explosions));
    std::vector<std::unique_ptr<MPEvent>> aircraft;
    aircraft.push_back(std::make_unique<MPStartHeliDustEffectEvent>(14));
    aircraft.push_back(std::make_unique<MPAddRifleToGetawayCarEvent>(15));
    streams("vehicle-equipment", std::move(aircraft));
    std::vector<std::unique_ptr<MPEvent>> models;
    // The same object is switched on and then back, so a reader that applies the events goes
    // through both values of the flag.
    models.push_back(std::make_unique<MPChangeModelAsfEvent>(16, true));
    models.push_back(std::make_unique<MPChangeModelAsfEvent>(16, false));
    streams("recovery-truck-model", std::move(models));
    std::vector<std::unique_ptr<MPEvent>> lobby;
    lobby.push_back(std::make_unique<MPMapLoadedEvent>());
    // Carries a list of three ids, which gives this group a record whose length depends on a
    // count.
    lobby.push_back(std::make_unique<MPSelectionChangedEvent>(std::vector<int32_t>{3, 4, 5}));
    lobby.push_back(std::make_unique<MPDisconnectionReasonEvent>(BLString("ID_MULTIPLAYER_GAMEFULL")));
    streams("lobby", std::move(lobby));
    // a chat line reported by a client and one sent to everyone, with a
    // colour escape in its text
    std::vector<std::unique_ptr<MPEvent>> chat;
    chat.push_back(std::make_unique<MPReportChatEvent>(BLWString(u"typed line")));
    chat.push_back(std::make_unique<MPChatEvent>(BLWString(u"Ann"), BLWString(u"\u00a7(6)hello")));
    streams("chat", std::move(chat));
}

// --- prototypes: the first byte picks the form (bit 0 BinaryXML), the kind
// (bits 1-2) and whether a smut file precedes the prototype file (bit 3,
// then its length in two bytes) ---

std::string PrototypeSeed(bool binary, int kind, const std::string& smut, const std::string& file)
{
    // The shift binds tighter than the or. A binary vehicle (kind 2) gives 1 | 4 = 5, and a smut
    // file in front makes it 5 | 8 = 13.
    uint8_t selector = static_cast<uint8_t>((binary ? 1 : 0) | kind << 1);
    std::string bytes;
    if (!smut.empty())
    {
        selector |= 8;
        // The length goes low byte first: 300 is 0x012C and is stored as 2C 01. Two bytes count up
        // to 65535, so a smut file has to stay within that.
        bytes.push_back(static_cast<char>(smut.size() & 0xFF));
        bytes.push_back(static_cast<char>(smut.size() >> 8 & 0xFF));
        bytes += smut;
    }
    return Selected(selector, bytes + file);
}

void PrototypeSeeds()
{
    const BLWString none(u"");
    // The four prototypes saved below share the path base:seed.k7p, so each save replaces the file
    // of the one before and has to be read back at once.
    EPrototype crate(EPrototype::kTypeObject, none, BLWString(u"Crate"), BLWString(u"base:seed.k7p"));
    crate.mModelName = BLWString(u"mod:Models/Objects/crate.model");
    crate.mFlags = 0x80;
    crate.AddCommand(BLString("Extinguish"));
    crate.SetDefaultAnimation(BLString("idle"));
    // The animation has the name that was set as the default animation above, so the default
    // refers to an entry that exists.
    PrototypeAnimation idle;
    idle.mName = BLString("idle");
    idle.mMode = 1;
    idle.mSpeed = 0.5f;
    crate.InsertAnimation(idle);
    auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"Top"), kit::Vector(0, 0, 25), 10.0f, 40.0f,
                                                      BLString("Wood"));
    fire->mId = 1;
    // A patch of two by two points. Index k gives the column k % 2 and the row k / 2: k = 0 lies
    // at (-10, -10) with u and v 0, and k = 3 at (10, 10) with u and v 1.
    std::vector<SmutPatchPoint> patch(4);
    for (size_t k = 0; k < patch.size(); ++k)
    {
        patch[k].position[0] = static_cast<float>(k % 2) * 20.0f - 10.0f;
        patch[k].position[1] = static_cast<float>(k / 2) * 20.0f - 10.0f;
        patch[k].normal[2] = 1.0f;
        patch[k].u = static_cast<float>(k % 2);
        patch[k].v = static_cast<float>(k / 2);
    }
    // The dimensions passed along have to multiply to the number of points, here 2 * 2 = 4.
    fire->SetSmutPatch(std::move(patch), 2, 2);
    fire->AddSmallFireEffect(BLString("smallfire01"), kit::Vector(0, 0, 0), kit::Vector(0, 0, 0));
    fire->AddLargeFireEffect(BLString("largefire01"), kit::Vector(0, 0, 10), kit::Vector(0, 0, 0));
    // The fire child is handed over here, so its effects and its patch are added before this line.
    crate.AddFireChild(std::move(fire));
    crate.AddLight(nullptr)->mOffset = kit::Vector(0.0f, 0.0f, 30.5f);
    OrientedBox box;
    box.Init(kit::Vector(25, 25, 25), kit::Vector(0, 0, 25), kit::Matrix3());
    crate.SetCollisionBox(&box);
    // Two bodies, the second joined to the first. The joint names its partner by index 0, which
    // exists by the time the second pass runs.
    for (int b = 0; b < 2; ++b)
    {
        // The reference is used within its own pass only, so it does not matter if the next
        // AddRigidBody moves the bodies.
        PhysicsRigidBody& body = crate.mPhysics.AddRigidBody();
        PhysicsGeom geom;
        geom.mClass = 1 + b;
        geom.mSize[0] = geom.mSize[1] = geom.mSize[2] = 50.0f;
        body.mGeoms.push_back(geom);
        body.mBoneJoints.emplace_back();
        if (b == 1)
        {
            PhysicsJoint joint;
            joint.mClass = 1;
            joint.mBody = 0;
            body.mJoints.push_back(joint);
        }
        // Comes after the geometry is in place, since the mass has to reflect the body's final
        // shapes.
        body.RecomputeMass();
    }
    // Refers to both bodies by index and therefore stands after the loop that makes them.
    crate.mPhysics.SetCollision(1, 0, false);
    crate.mPhysics.mEnabled = true;
    crate.mExplosionEmitter = BLWString(u"mod:Effects/explosion01.xml");

    // The door and the wall are never saved. They exist so that the vehicle and the open house
    // have parts to refer to, and as locals of this function they last until those have been
    // written.
    EPrototype door(EPrototype::kTypeVehiclePart, none, BLWString(u"Door"), BLWString(u"base:seed_door.k7p"));
    EPrototype wall(EPrototype::kTypeOpenHousePart, none, BLWString(u"Wall"),
                    BLWString(u"base:seed_wall.k7p"));
    EPersonPrototype person(none, BLWString(u"Civilian"), BLWString(u"base:seed.k7p"));
    person.mMaterial = BLString("Standard");
    person.mResistances[2] = 0.75f;
    EVehiclePrototype van(none, BLWString(u"Van"), BLWString(u"base:seed.k7p"));
    van.mPassengerCount = 2;
    van.mWreck = BLWString(u"base:seed_door.k7p");
    EPrototypeDoor doorPart(&door);
    doorPart.mId = 1;
    doorPart.SetPosition(kit::Vector(50, 90, 0));
    doorPart.mEntrance = true;
    van.AddDoor(doorPart);
    // The wheel is built on the door's prototype as well; the part record needs some prototype,
    // and one is enough for the vehicle's parts.
    EPrototypeVehicleWheel wheelPart(&door);
    wheelPart.mId = 2;
    wheelPart.mSteering = true;
    van.AddWheel(wheelPart);
    van.AddChild(&door);
    EOpenHousePrototype shed(none, BLWString(u"Shed"), BLWString(u"base:seed.k7p"));
    EPrototypeChild roofPart(&wall);
    roofPart.mId = 3;
    shed.SetCeiling(roofPart);
    EPrototypeChild wallPart(&wall);
    wallPart.mId = 4;
    shed.AddWall(wallPart);

    // Ties a seed's name to the two-bit kind number of the selector and to the prototype that is
    // saved for it.
    struct Kind
    {
        const char* name;
        int kind;
        EPrototype* prototype;
    };
    const Kind kinds[] = {
        {"object", 0, &crate}, {"person", 1, &person}, {"vehicle", 2, &van}, {"openhouse", 3, &shed}};
    for (const Kind& k : kinds)
    {
        for (const bool binary : {false, true})
        {
            // Switches the form that Save writes: 2 goes with the binary seeds and 0 with the XML
            // ones. It has to match the bit PrototypeSeed puts into the selector.
            k7_loadbinary.SetInt(binary ? 2 : 0);
            // Takes away the smut file of the round before. A prototype that writes none would
            // otherwise be paired with the smut of another one. Removing a missing file merely
            // returns an error, which is ignored.
            std::remove((vxfuzz::Root() + "/game/data/seed.smu").c_str());
            if (!k.prototype->Save())
                std::exit(1);
            const std::string file = DiskBytes("seed.k7p");
            const std::string smut = DiskBytes("seed.smu");
            const std::string stem = std::string(k.name) + (binary ? "-binary" : "-xml");
            Seed("prototype", stem, PrototypeSeed(binary, k.kind, smut, file));
            // With a smut file there is also a seed without it, in which the prototype file refers
            // to data that does not come along.
            if (!smut.empty())
                Seed("prototype", stem + "-nosmut", PrototypeSeed(binary, k.kind, "", file));
        }
    }
    // The setting is global to the process and is left at the binary form, whichever round ran
    // last.
    k7_loadbinary.SetInt(2);
}

// --- the map's gameplay objects: the first byte picks the object (modulo
// 7) and the source (the quotient modulo 3: map, archive file, memory
// archive); the next bit the archive version with the network rounds and
// the preloaded archive file ---

// The selector of an object, a source and the flag.
uint8_t WorldSelector(int kind, int source, bool flag)
{
    // Kind 3, source 2 and the flag give 3 + 14 + 21 = 38. Decoding goes backwards: 38 % 7 = 3, 38
    // / 7 = 5, then 5 % 3 = 2 and 5 / 3 = 1. The largest value, 6 + 14 + 21 = 41, fits into the
    // byte.
    return static_cast<uint8_t>(kind + 7 * source + 21 * (flag ? 1 : 0));
}

// Writes five seeds for one kind of object: the map file plain and compressed, the archive file at
// the newer and at the older version, and the memory archive. The map callback and the save
// callback are free to write several records in a row.
template <typename Write, typename Serialize>
void WorldObjectSeeds(const std::string& name, int kind, const Write& map, const Serialize& save)
{
    const auto mapFile = [&](BLFile* file) { map(file); };
    Seed("worldactors", name + "-map", Selected(WorldSelector(kind, 0, false), MapFile(mapFile, 0)));
    Seed("worldactors", name + "-map-compressed",
         Selected(WorldSelector(kind, 0, false), MapFile(mapFile, BLFF_COMPRESSED)));
    const auto archived = [&](EArchive& archive)
    {
        // The version is set before the save callback runs and has to agree with the selector's
        // flag, because the reader chooses its fields by that flag.
        archive.SetVersion(kActorSaveFirstWithNetRounds);
        save(&archive);
    };
    Seed("worldactors", name + "-save-packed-preloaded",
         Selected(WorldSelector(kind, 1, true), ArchiveFile(archived, true)));
    const auto older = [&](EArchive& archive)
    {
        // One below the first version with the rounds, so the record takes the older layout; the
        // flag in its selector is clear to match.
        archive.SetVersion(kActorSaveFirstWithNetRounds - 1);
        save(&archive);
    };
    Seed("worldactors", name + "-save-before-rounds",
         Selected(WorldSelector(kind, 1, false), ArchiveFile(older, false)));
    const auto message = [&](EMemoryArchive& archive) { save(&archive); };
    Seed("worldactors", name + "-copy",
         Selected(WorldSelector(kind, 2, true), Message(message, kActorSaveFirstWithNetRounds)));
}

// Appends four corners 500 units apart to the polygon, without undo records. Points that are
// already there stay, so the callers pass polygons that have none yet.
void Square(EPolygon& polygon)
{
    polygon.SetRecordUndo(false);
    polygon.AddPoint(0, 0, 0, false);
    polygon.AddPoint(500, 0, 0, false);
    polygon.AddPoint(500, 500, 0, false);
    polygon.AddPoint(0, 500, 0, false);
}

void WorldActorSeeds()
{
    EScene::Create();
    ERouteFinder::Create();
    {
        // Each kind of object lives in a block of its own, so it is destroyed while the scene and
        // the route finder still exist.
        EAmbientPolygon ambient;
        ambient.SetId(1);
        ambient.SetName(BLWString(u"Forest"));
        Square(ambient.GetPolygon());
        ambient.SetSoundName(BLWString(u"birds.ogg"));
        // Left at its defaults and written behind the filled-in polygon, which gives each source a
        // second record with an empty name and no points.
        EAmbientPolygon quiet;
        WorldObjectSeeds(
            "ambient", 0,
            [&](BLFile* f)
            {
                ambient.WriteMapData(f);
                quiet.WriteMapData(f);
            },
            [&](EArchive* a)
            {
                ambient.SerializeTo(a);
                quiet.SerializeTo(a);
            });
    }
    {
        // Covers both groups: one condition of the any-of kind bound to a trigger, and one of the
        // all-of kind that compares a counter with 3.
        Conditions conditions;
        Condition* any = conditions.AddAnyOf();
        any->mName = "gate open";
        any->mSource = Condition::kSourceTrigger;
        any->mSubject = BLWString(u"Gate");
        Condition* all = conditions.AddAllOf();
        all->mName = "few deaths";
        all->mSubject = BLWString(u"Civil deaths");
        all->mCompare = Condition::kCompareLess;
        all->mValue = 3;
        all->mText = "Keep the losses low";
        all->mFlag = true;
        WorldObjectSeeds(
            "conditions", 1, [&](BLFile* f) { conditions.WriteMapChunk(f); },
            [&](EArchive* a) { conditions.SerializeTo(a); });
    }
    {
        // The entry keeps its default kind and mode, while the exit sets both and a vehicle type,
        // so the two records differ in their enumerated fields.
        EntryExitPoint entry;
        entry.mPosition = kit::Vector(-8000, 1200, 0);
        entry.mDirection = kit::Vector(1, 0, 0);
        entry.mLength = 1400.0f;
        EntryExitPoint exit;
        exit.mKind = EntryExitPoint::kExit;
        exit.mMode = EntryExitPoint::kAir;
        exit.mVehicleType = 3;
        WorldObjectSeeds(
            "entryexit", 2,
            [&](BLFile* f)
            {
                entry.WriteMapRecord(f);
                exit.WriteMapRecord(f);
            },
            [&](EArchive* a)
            {
                entry.SerializeTo(a);
                exit.SerializeTo(a);
            });
    }
    {
        EForceField field(kit::Vector(100, 200, 0), 300.0f, 1500.0f);
        field.SetId(2);
        field.SetForceType(EForceField::kFallOffLinear);
        // The volume is given by name; nothing in this block creates one called so, and the record
        // holds the reference alone.
        field.SetForceVolume(BLWString(u"Hall"));
        WorldObjectSeeds(
            "forcefield", 3, [&](BLFile* f) { field.WriteMapData(f); },
            [&](EArchive* a) { field.SerializeTo(a); });
    }
    {
        EForceVolume volume;
        volume.SetId(3);
        EPolygon outline;
        Square(outline);
        // The outline is a local of this block and is complete before it is passed on.
        volume.SetPolygon(outline);
        volume.SetForce(40.0f);
        WorldObjectSeeds(
            "forcevolume", 4, [&](BLFile* f) { volume.WriteMapData(f); },
            [&](EArchive* a) { volume.SerializeTo(a); });
    }
    {
        EBridgeInstallPoint bridge;
        bridge.SetId(4);
        bridge.SetArea(kit::Vector(400, 100, 50), kit::Vector(0, 1000, 0), kit::Matrix3::Identity());
        bridge.mAreaIdA = 1;
        bridge.mAreaIdB = 2;
        WorldObjectSeeds(
            "bridge", 5, [&](BLFile* f) { bridge.WriteMapData(f); },
            [&](EArchive* a) { bridge.SerializeTo(a); });
    }
    {
        OrientedBox box(kit::Vector(10, 20, 30), kit::Vector(1, 2, 3), kit::Matrix3::Identity());
        // A box without height, the degenerate case next to the ordinary one.
        OrientedBox flat(kit::Vector(100, 100, 0), kit::Vector(0, 0, 0), kit::Matrix3::Identity());
        WorldObjectSeeds(
            "orientedbox", 6,
            [&](BLFile* f)
            {
                box.WriteMapData(f);
                flat.WriteMapData(f);
            },
            [&](EArchive* a)
            {
                box.SerializeTo(a);
                flat.SerializeTo(a);
            });
    }
    // Taken down in the reverse order of creation, after the blocks above have destroyed their
    // objects.
    ERouteFinder::Destroy();
    EScene::Destroy();
}

// --- the fire object: the first byte picks the source (modulo 3: map,
// archive file, memory archive) and, with its next bit, the archive version
// with the network rounds and the preloaded archive file ---

void FireObjectSeeds()
{
    EScene::Create();
    ERouteFinder::Create();
    // The particle manager has to exist before the fire object's effects are started below.
    ParticleManager::Create();
    {
        EFireObject fire(kit::Vector(100, 200, 30), 40.0f, 90.0f, "Standard");
        fire.SetId(9);
        fire.AddSmallFireEffect("fire_small", kit::Vector(0, 0, 10), kit::Vector(0, 0, 0));
        fire.AddLargeFireEffect("fire_large", kit::Vector(5, 0, 20), kit::Vector(0, 0, 90));
        // Starts the small effects but not the large ones, so the record describes a fire in the
        // middle of its life.
        fire.StartSmallFireEffects();
        // A second fire with another material name and no effects, which gives an effect list of
        // length zero.
        EFireObject plain(kit::Vector(-300, 0, 0), 20.0f, 40.0f, "Unknown");
        const auto mapFile = [&](BLFile* file)
        {
            fire.WriteMapData(file);
            plain.WriteMapData(file);
        };
        const auto save = [&](EArchive* archive)
        {
            fire.SerializeTo(archive);
            plain.SerializeTo(archive);
        };
        Seed("fireobject", "map", Selected(0, MapFile(mapFile, 0)));
        Seed("fireobject", "map-compressed", Selected(0, MapFile(mapFile, BLFF_COMPRESSED)));
        const auto archived = [&](EArchive& archive)
        {
            archive.SetVersion(kActorSaveFirstWithNetRounds);
            save(&archive);
        };
        // 1 + 3 = 4 decodes to source 4 % 3 = 1, the archive file, and flag 4 / 3 = 1. The archive
        // is written at the version that belongs to this flag.
        Seed("fireobject", "save-preloaded", Selected(1 + 3, ArchiveFile(archived, true)));
        const auto older = [&](EArchive& archive)
        {
            archive.SetVersion(kActorSaveFirstWithNetRounds - 1);
            save(&archive);
        };
        Seed("fireobject", "save-before-rounds", Selected(1, ArchiveFile(older, false)));
        const auto message = [&](EMemoryArchive& archive) { save(&archive); };
        // 2 + 3 = 5 decodes to source 5 % 3 = 2, the memory archive, with the flag set.
        Seed("fireobject", "copy", Selected(2 + 3, Message(message, kActorSaveFirstWithNetRounds)));
    }
    ParticleManager::Destroy();
    ERouteFinder::Destroy();
    EScene::Destroy();
}

// --- the scene's hose part of a save game: the first byte's bit 0 picks the
// memory archive, bit 1 the archive version with the fresh byte, bit 2 the
// preloaded archive file ---

void ObjectRecordSeeds()
{
    // Declared before the two objects that point to it, so it is destroyed after them.
    EPrototype dummy(EPrototype::kTypeObject, BLWString(u"Dummy"), BLWString(u"Missing"),
                     BLWString(u"mod:Prototypes/Objects/Dummy/missing.k7p"));
    EObject plain(&dummy);
    plain.SetId(12);
    EObject named(&dummy);
    named.SetId(13);
    named.SetName(BLWString(u"gate"));
    named.SetPosition(kit::Vector(100.0f, 200.0f, 5.0f));
    // The child model is stored under the key 7 and has the same number as its id; the two are set
    // separately and have to agree.
    named.mChildModels[7].mId = 7;
    named.mChildModels[7].mEnabled = true;
    // Names the id of the plain object above, so the reference points to a record that comes
    // earlier in the same file.
    named.mOccupantIds = {12};
    named.SetLightState(1, 0);
    named.mFireStates[2] = {false, false};
    named.mHasLink = true;
    named.mLinkName = BLWString(u"north");
    const auto mapFile = [&](BLFile* file)
    {
        plain.WriteMapData(file);
        named.WriteMapData(file);
    };
    Seed("objectrecord", "map", Selected(0, MapFile(mapFile, 0)));
    Seed("objectrecord", "map-compressed", Selected(0, MapFile(mapFile, BLFF_COMPRESSED)));
    // Set after the map seeds are finished, so those were written without contained objects and
    // only the archive and message seeds below have one.
    named.mContainedIds = {12};
    const auto save = [&](EArchive* archive)
    {
        plain.SerializeTo(archive);
        named.SerializeTo(archive);
    };
    const auto archived = [&](EArchive& archive)
    {
        // The records are written at the version of the whole save body, the same one that the
        // message seed below passes to Message.
        archive.SetVersion(EScene::kSaveBodyVersion);
        save(&archive);
    };
    Seed("objectrecord", "save", Selected(1, ArchiveFile(archived, false)));
    // 1 + 3 is the archive source with preloading, the numbering the fire object target uses too.
    Seed("objectrecord", "save-packed-preloaded", Selected(1 + 3, ArchiveFile(archived, true)));
    const auto message = [&](EMemoryArchive& archive) { save(&archive); };
    Seed("objectrecord", "message", Selected(2, Message(message, EScene::kSaveBodyVersion)));
}

// --- the generic object's network delta: deltas one after another, as a
// server object writes them against its last-sent copy ---

class SeedCommand : public ECommand
{
public:
    // The group is assigned in the body because a base class's member cannot stand in the
    // initialiser list.
    SeedCommand(const char* name, int32_t group) : ECommand(name) { mGroup = group; }
};

void ObjectDeltaSeeds()
{
    EScene::Create();
    ECommandManager::Create();
    // The commands are made after their manager and their pointers are not kept; the object below
    // refers to them by name. Two of the three share group 3.
    new SeedCommand("MoveTo", 0);
    new SeedCommand("Extinguish", 3);
    new SeedCommand("Cool", 3);
    {
        EGenericObject object(kActorObject);
        EGenericObject copy(kActorObject);
        // Deltas are written against this copy, which starts blank, so the first one carries
        // everything set up below.
        object.SetNetCopy(&copy);
        const auto deltas = [&](EMemoryArchive& archive)
        {
            // Starts the shared string table afresh, so the first delta sends its strings in full
            // and not as indexes left over from earlier seeds.
            EArchiveStringTable::Create()->Clear();
            // movement, a route window, the command table, ids and lamps
            object.SetName(BLWString(u"crate"));
            object.SetPosition(kit::Vector(600.0f, 100.0f, 0.0f));
            object.mReplicatedSpeed = 4.0f;
            ERouterPath& route = *object.GetRouterPath();
            route.SetType(ERouterPath::kTypePolyline);
            // Lays four points at 0, 1000, 2000 and 3000 along the first axis. The last argument
            // is 0 for the first point and 1 for the others.
            for (int i = 0; i < 4; ++i)
                route.AppendPoint(kit::Vector(1000.0f * static_cast<float>(i), 0.0f, 0.0f), 0.0f,
                                  i == 0 ? 0 : 1);
            for (const char* name : {"MoveTo", "Extinguish", "Cool"})
                object.AssignCommand(BLString(name), 1);
            object.mContainedIds = {4, 5};
            object.mTrafficState = 3;
            object.NetWriteDelta(&archive, 1);
            // a stop noted, a command switched off, the lights' switches
            object.mReplicatedSpeed = 0.0f;
            // Switches off a command that the first delta has already sent, so this one changes an
            // entry the receiver knows.
            object.SetCommandEnabled(BLString("Cool"), 0);
            object.SetLightTypeState(2, 1);
            object.mHeatBarTime = 0;
            object.NetWriteDelta(&archive, 1);
            // the stop itself
            object.NetWriteDelta(&archive, 1);
        };
        Seed("objectdelta", "deltas", Message(deltas, 0));
        // The copy is declared after the object and is destroyed first, so the object must not
        // keep pointing to it.
        object.SetNetCopy(nullptr);
    }
    ECommandManager::Destroy();
    EScene::Destroy();
}

void FirehoseSeeds()
{
    (void)GameEntityClassesRegistered();
    EScene* scene = EScene::Create();
    ERouteFinder::Create();
    {
        // The person and the source object are made on the heap and given to the scene, so they
        // are not deleted here.
        auto* person = new EPerson();
        person->SetId(1);
        scene->AddActor(person, false);
        auto* source = new EObject();
        source->SetId(2);
        scene->AddActor(source, false);
        // the nozzle model the hose's person holds
        kit::GetModelManager().AddModel("mod:/Models/Objects/Equipment/firehose02.MODEL",
                                        std::make_shared<kit::Model>());
        // a hose in three segments and one that was never laid out
        EFirehose* hose = scene->AddFirehose(person, source, 4);
        // Moves the nozzle to 20, 310, 710 and 1260 along the first axis and updates the hose
        // after each move, because the hose grows by following the nozzle.
        for (const float x : {10.0f, 300.0f, 700.0f, 1250.0f})
        {
            // The equipment entity may be null; the hose is then updated without a move.
            if (kit::Entity* nozzle = person->GetEquipmentEntity())
                nozzle->SetPosition(kit::Vector(x + 10.0f, 40.0f, 0.0f));
            hose->Update();
        }
        // A hose without a person has no nozzle to follow, so its record stays without a laid-out
        // course.
        scene->AddFirehose(nullptr, source, 11);
        // Returns a writer for the given version. Scene and version are captured by value because
        // the returned lambda outlives this call.
        const auto save = [&](int32_t version)
        {
            return [scene, version](EArchive& archive)
            {
                archive.SetVersion(version);
                scene->SerializeFireHosesTo(&archive);
            };
        };
        Seed("firehose", "save-preloaded",
             Selected(2 | 4, ArchiveFile(save(kFirehoseSaveFirstWithFresh), true)));
        // Version and selector agree: one below the first version with the fresh byte, and bit 1
        // clear.
        Seed("firehose", "save-without-fresh",
             Selected(0, ArchiveFile(save(kFirehoseSaveFirstWithFresh - 1), false)));
        const auto message = [&](EMemoryArchive& archive) { scene->SerializeFireHosesTo(&archive); };
        // 1 | 2 = 3 picks the memory archive and the layout with the fresh byte.
        Seed("firehose", "message", Selected(1 | 2, Message(message, kFirehoseSaveFirstWithFresh)));
    }
    ERouteFinder::Destroy();
    EScene::Destroy();
}

// --- the map's scene chunk: the first byte picks the mode (its lowest bit:
// 0 editor, 1 game) ---

void MapChunkSeeds()
{
    EScene* scene = EScene::Create();
    ERouteFinder::Create();
    // SaveMap also writes the router's part through these hooks, so they are installed before the
    // map is saved.
    vxfuzz::InstallMapChunkParts();
    {
        scene->SetMapFlag(1);
        // Raises a single height sample, so the height block is not uniform.
        scene->GetHeights()[1000] = 30000;
        // Gives both boundaries the same square; each is a polygon of the scene itself and is
        // filled in place.
        for (EPolygon* polygon : {&scene->GetMapBoundary(), &scene->GetMapInnerBoundary()})
            Square(*polygon);
        scene->CreateFireObject(false);
        scene->AddActor(new EForceField(kit::Vector(100, 200, 0), 300.0f, 1500.0f), false);
        scene->AddActor(new EForceVolume(), false);
        // One decal with a name and one without, like the waiting and stopping points below, so a
        // filled and an empty name both occur.
        scene->CreateDecal()->SetName(BLWString(u"oil"));
        scene->CreateDecal();
        scene->CreateAmbientPolygon();
        scene->CreateBridgeInstallPoint();
        scene->AddWaypoint(1, {5.0f, 6.0f});
        scene->SetTargetName(BLString("harbour"));
        scene->AddEntryExitPoint(new EntryExitPoint());
        scene->AddCameraLocation(BLString("Tower"), kit::Vector(1, 2, 3), kit::Vector(10, 20, 30));
        // The pool is created before the message that is put into it by the pool's name.
        scene->CreateMessagePool(BLString("Crowd"));
        scene->AddMessage(BLString("Crowd"), BLWString(u"Help!"));
        scene->AddVoiceLocation(BLString("Station"), kit::Vector(7, 8, 9), 3);
        scene->CreateWaitingPoint()->SetName(BLWString(u"Stand"));
        scene->CreateStoppingPoint();
        scene->CreateStartEntryPoint()->SetName(BLWString(u"Gate"));
        auto* vehicle = new EVehicle();
        vehicle->mStandardPath = BLWString(u"Road");
        vehicle->mDriverName = BLWString(u"Driver");
        scene->AddActor(vehicle, false);
        // The map is saved once in plain form and the other two seeds are encodings of the same
        // bytes, so the three differ only in storage and selector.
        const std::string map = MapFile([&](BLFile* file) { scene->SaveMap(file); }, 0);
        Seed("mapchunk", "editor", Selected(0, map));
        Seed("mapchunk", "game-compressed", Selected(1, Stored(map, BLFF_COMPRESSED)));
        Seed("mapchunk", "editor-both", Selected(0, Stored(map, BLFF_COMPRESSED | BLFF_SCRAMBLED)));
    }
    // The hooks are global; putting back the defaults keeps the replacement router part out of the
    // seeds written later.
    GetScenePartHooks() = ScenePartHooks();
    ERouteFinder::Destroy();
    EScene::Destroy();
}

// A small running world written by the body's writer: the target's
// bit-0 seeds begin behind the heights, the bit-0-clear ones are the head
// alone and a head of a newer version.
void SaveBodySeeds()
{
    (void)GameEntityClassesRegistered();
    EScene* scene = EScene::Create();
    ERouteFinder::Create();
    EMusicManager::Create();
    QOR::Game* game = QOR::Game::Create();
    // The parts and the missions are installed first, because the next step asks the factory for
    // mission 1 and the body's writer calls the part hooks.
    vxfuzz::InstallSaveBodyParts();
    vxfuzz::InstallSaveBodyMissions();
    game->SetMission(MissionFactory::Create(1));
    {
        auto* person = new EPerson();
        person->SetName(BLWString(u"Medic"));
        scene->AddActor(person, false);
        auto* source = new EObject();
        scene->AddActor(source, false);
        auto* vehicle = new EVehicle();
        scene->AddActor(vehicle, false);
        scene->CreateDecal();
        // Uses the person and the source added to the scene above, so the hose's record refers to
        // actors that are in the same body.
        scene->AddFirehose(person, source, 3);
        scene->AddToSelectionOf(0, person, false);
        scene->AddToGroup(vehicle, 2);
        scene->CreateMessagePool(BLString("Pool"));
        scene->AddMessage(BLString("Pool"), BLWString(u"Help"));
        scene->AddVoiceLocation(BLString("Bridge"), kit::Vector(1.0f, 2.0f, 0.0f), 4);
        scene->AddEntryExitPoint(new EntryExitPoint());
        scene->GetMapBoundary().AddPoint(0.0f, 0.0f, 0.0f, false);
        BLMapTree<int32_t, EObject*> lights;
        lights.Insert(1, source);
        // The group gets its only light through a map with the key 1, the source object that the
        // scene already holds.
        scene->GetOrCreateTrafficLightGroup(2, lights, 1);
        {
            EArchive archive;
            // No header is given, so the file starts with the flag byte and a header length of
            // zero, just as SaveBodyHead lays it out.
            if (!archive.Create("base:seed.vsg", nullptr, 0, BLFM_WRITE) || !scene->SerializeTo(&archive))
                std::exit(1);
        }
        const std::string body = DiskBytes("seed.vsg");
        // Only the length of this head is used: 1 byte, 12 integers and 513 * 513 * 2 height bytes
        // make 526387. The cut below is right as long as the written body's own head has that
        // length, for example as long as it lists no prototypes.
        const std::string head = vxfuzz::SaveBodyHead();
        // A body no longer than its head would leave an empty seed, so the program ends with an
        // error instead.
        if (body.size() <= head.size())
            std::exit(1);
        Seed("savebody", "world", Selected(1, body.substr(head.size())));
        Seed("savebody", "world-preloaded", Selected(1 | 2, body.substr(head.size())));
        // 64 bytes hold the 49 bytes of fields and the first 15 of the heights, so this input ends
        // in the middle of the height block.
        Seed("savebody", "head", Selected(0, body.substr(0, 64)));
        std::string newer = body.substr(0, 64);
        // The version is stored low byte first behind the flag byte and the header length, at
        // offsets 5 to 8. The bytes 24 01 make it 0x0124 = 292, one above the 291 of SaveBodyHead.
        newer[5] = 0x24;
        newer[6] = 0x01;
        Seed("savebody", "newer", Selected(0, newer));
    }
    // Parts, session hooks and mission makers are global, so they are reset before the managers
    // go; the map chunk seeds that follow install their own parts.
    GetScenePartHooks() = ScenePartHooks();
    GetSessionHooks() = SessionHooks();
    MissionFactory::Clear();
    QOR::Game::Destroy();
    EMusicManager::Destroy();
    ERouteFinder::Destroy();
    EScene::Destroy();
}

} // namespace

// Small pictures of the depths the texture builder reads, made by hand:
// header, palette, rows bottom-up padded to 4 bytes.
void BmpSeeds()
{
    const auto picture =
        [](int bits, int32_t width, int32_t height, const std::string& palette, const std::string& rows)
    {
        // 54 bytes are the 14-byte file header and the 40-byte info header. Fields that are not
        // set below stay zero.
        std::string b(54, '\0');
        // Stores the n low bytes of a value, lowest first. The pixel offset of the 8-bit picture,
        // 54 + 1024 = 1078 or 0x0436, becomes 36 04 00 00.
        const auto put = [&b](size_t at, uint32_t v, int n)
        {
            for (int k = 0; k < n; ++k)
                b[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
        };
        b[0] = 'B';
        b[1] = 'M';
        put(10, static_cast<uint32_t>(54 + palette.size()), 4);
        put(14, 40, 4);
        put(18, static_cast<uint32_t>(width), 4);
        put(22, static_cast<uint32_t>(height), 4);
        put(26, 1, 2);
        put(28, static_cast<uint32_t>(bits), 2);
        return b + palette + rows;
    };
    // 256 entries of 4 bytes in the order blue, green, red, zero. The first two entries become
    // blue and red, and the rest stay black.
    std::string palette256(256 * 4, '\0');
    palette256.replace(0, 8, std::string("\xff\0\0\0\0\0\xff\0", 8));
    // A row of 3 pixels takes 3 bytes and 1 of padding, so two rows are 8 bytes. The explicit
    // length is needed because the data contains zeros, at which a plain literal would end.
    Seed("bmp", "8bit", picture(8, 3, 2, palette256, std::string("\0\1\0\0\1\0\1\0", 8)));
    Seed("bmp", "24bit",
         picture(24, 2, 2, "", std::string("\xff\0\0\0\0\xff\0\0\x10\x20\x30\x40\x50\x60\0\0", 16)));
    // Nine pixels need 9 bits and so 2 bytes, padded to 4. A5 holds the first eight pixels, and
    // the top bit of 80 is the ninth.
    Seed("bmp", "1bit",
         picture(1, 9, 1, std::string("\0\0\0\0\xff\xff\xff\0", 8), std::string("\xa5\x80\0\0", 4)));
}

// --- the person roles: the first byte picks the role (modulo 5, plus 1),
// the source (the next factor 3), preloading and the role version ---
void PersonRoleSeeds()
{
    EScene::Create();
    ERouteFinder::Create();
    for (int32_t type = 1; type <= 5; ++type)
    {
        // A new person for each role, so nothing set for one role carries over into the records of
        // the next.
        EPerson person;
        // SetRole gets a variable of its own, so the loop counter stays out of its reach.
        int32_t role = type;
        person.SetRole(role, true);
        person.GetRole()->mEscapeMode = 1;
        (void)person.SetBehaviour(3);
        const std::string name = std::to_string(type);
        // The selector counts roles from 0, and each source adds 5. Role 3 from a preloaded
        // archive is 2 + 5 + 15 = 22, which decodes to 22 % 5 = 2, then 22 / 5 = 4, source 4 % 3 =
        // 1 and flag 4 / 3 = 1.
        const uint8_t base = static_cast<uint8_t>(type - 1);
        // The role writes itself; the person around it is not part of the record.
        const auto map = [&](BLFile* file) { person.GetRole()->WriteMapData(file); };
        Seed("personrole", "map-" + name, Selected(base, MapFile(map, 0)));
        const auto save = [&](EArchive& archive) { person.GetRole()->SerializeTo(&archive); };
        Seed("personrole", "save-" + name, Selected(base + 5, ArchiveFile(save, false)));
        Seed("personrole", "save-preloaded-" + name, Selected(base + 5 + 15, ArchiveFile(save, true)));
        Seed("personrole", "message-" + name, Selected(base + 10, Message(save, 0)));
    }
    ERouteFinder::Destroy();
    EScene::Destroy();
}

// --- the open house: the first byte's value modulo 4 picks the source (0
// map file, 1 archive file, 2 message, 3 deltas), bit value 4 preloads the
// archive file ---
void OpenHouseSeeds()
{
    EScene::Create();
    ERouteFinder::Create();
    {
        EOpenHousePrototype prototype(BLWString(u"Samples"), BLWString(u"Home"),
                                      BLWString(u"mod:Prototypes/OpenHouses/Samples/home_floor.k7p"));
        // The house refers to the prototype declared just before it, which is destroyed after the
        // house.
        EOpenHouse house(&prototype);
        house.SetId(40);
        house.SetName(BLWString(u"shed"));
        house.SetPosition(kit::Vector(300.0f, 400.0f, 0.0f));
        house.SetFlagWord(0x2 | 0x40);
        const auto mapFile = [&](BLFile* file) { house.WriteMapData(file); };
        // The map seed is taken at this point, before the parts, doors and occupants are set, so
        // those appear in the archive and message seeds only.
        Seed("openhouse", "map", Selected(0, MapFile(mapFile, 0)));

        // parts, door states with their swings, occupants and equipment
        house.mWallModels[4].mId = 4;
        // Both doors get a model and a state under the same id. Door 5 is open and door 6 closed,
        // and both have a swing that was started.
        for (int32_t id : {5, 6})
        {
            house.mDoorModels[id].mId = id;
            EOpenHouse::DoorState state;
            state.mId = id;
            state.mState = id == 5 ? EOpenHouse::kDoorOpen : EOpenHouse::kDoorClosed;
            state.mSwing.Open(1.0f);
            house.GetDoorStates().emplace(id, state);
        }
        house.mSquadOccupants = {12};
        house.mOtherOccupants = {13, 14};
        house.mInteriorForced = 1;
        house.mJumpPadState = 2;
        house.mJumpPadId = 15;
        house.mLadderVehicleId = 16;
        const auto save = [&](EArchive* archive) { house.SerializeTo(archive); };
        const auto archived = [&](EArchive& archive)
        {
            archive.SetVersion(EScene::kSaveBodyVersion);
            save(&archive);
        };
        Seed("openhouse", "save", Selected(1, ArchiveFile(archived, false)));
        // 1 + 4 = 5 keeps the source at 5 % 4 = 1 and sets the bit with the value 4 for
        // preloading.
        Seed("openhouse", "save-preloaded", Selected(1 + 4, ArchiveFile(archived, true)));
        const auto message = [&](EMemoryArchive& archive) { save(&archive); };
        Seed("openhouse", "message", Selected(2, Message(message, EScene::kSaveBodyVersion)));

        // deltas against the last-sent copy: the doors, then a door broken
        // away, the basket and the light
        EOpenHouse copy(&prototype);
        // The copy knows the same two doors but with default states, so the first delta has door
        // changes to report and no new doors.
        for (int32_t id : {5, 6})
        {
            EOpenHouse::DoorState state;
            state.mId = id;
            copy.GetDoorStates().emplace(id, state);
        }
        house.SetNetCopy(&copy);
        const auto deltas = [&](EMemoryArchive& archive)
        {
            EArchiveStringTable::Create()->Clear();
            // The door states are altered directly through their map, so the change mark is set by
            // hand before each of the two deltas.
            house.mDoorsChanged = 1;
            house.NetWriteDelta(&archive, 1);
            // Door 6 exists from the set-up above; at() would throw for an id that is not in the
            // map.
            house.GetDoorStates().at(6).mState = EOpenHouse::kDoorAlwaysOpen;
            house.mDoorsChanged = 1;
            house.mBasketAtHouse = 1;
            house.mHouseLightMode = 2;
            house.NetWriteDelta(&archive, 1);
        };
        Seed("openhouse", "deltas", Selected(3, Message(deltas, 0)));
        // The copy is declared after the house and is destroyed first, so the link is cut
        // beforehand.
        house.SetNetCopy(nullptr);
    }
    ERouteFinder::Destroy();
}

// --- paths and streets: the first byte picks the element (modulo 2), the
// source (the quotient modulo 3) and the archive version and preloading (the
// next bit) ---

uint8_t LinesSelector(int kind, int source, bool flag)
{
    // A street (1) from the memory archive (2) with the flag gives 1 + 4 + 6 = 11. Decoding: 11 %
    // 2 = 1, 11 / 2 = 5, then 5 % 3 = 2 and 5 / 3 = 1.
    return static_cast<uint8_t>(kind + 2 * source + 6 * (flag ? 1 : 0));
}

// Works for any element with WriteMapData and SerializeTo, here the path and the street, and
// writes four seeds for it. The element is taken by reference and has to be complete before the
// call.
template <typename T>
void LineSeeds(const std::string& name, int kind, T& element)
{
    const auto map = [&](BLFile* file) { element.WriteMapData(file); };
    Seed("lines", name + "-map", Selected(LinesSelector(kind, 0, false), MapFile(map, 0)));
    Seed("lines", name + "-map-compressed",
         Selected(LinesSelector(kind, 0, false), MapFile(map, BLFF_COMPRESSED)));
    const auto save = [&](EArchive& archive)
    {
        // Matches the flag in the selector of this seed; the memory archive below gets the same
        // version through Message.
        archive.SetVersion(kActorSaveFirstWithNetRounds);
        element.SerializeTo(&archive);
    };
    Seed("lines", name + "-save-preloaded", Selected(LinesSelector(kind, 1, true), ArchiveFile(save, true)));
    const auto message = [&](EMemoryArchive& archive) { element.SerializeTo(&archive); };
    Seed("lines", name + "-copy",
         Selected(LinesSelector(kind, 2, true), Message(message, kActorSaveFirstWithNetRounds)));
}

void LinesSeeds()
{
    EScene::Create();
    EPath path;
    path.SetName(BLWString(u"Ring"));
    path.GetCentreLine().SetRecordUndo(false);
    path.GetCentreLine().AddPoint(0.0f, 0.0f, 0.0f, false);
    path.GetCentreLine().AddPoint(9000.0f, 0.0f, 0.0f, false);
    path.GetCentreLine().AddPoint(9000.0f, 500.0f, 0.0f, false);
    // Makes the path a loop although its last point differs from its first, so the closing is
    // carried by the kind and not by the points.
    path.SetKind(kPathLoop);
    LineSeeds("path", 0, path);
    EStreet street;
    street.GetCentreLine().SetRecordUndo(false);
    street.GetCentreLine().AddPoint(0.0f, 0.0f, 0.0f, false);
    street.GetCentreLine().AddPoint(1000.0f, 0.0f, 0.0f, false);
    street.GetCentreLine().AddPoint(1000.0f, 1000.0f, 0.0f, false);
    // Called after the last point, so that the widths cover the finished centre line.
    street.UpdateWidths();
    LineSeeds("street", 1, street);
    EScene::Destroy();
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Both folders are taken before Start, which moves the working folder into the temporary tree;
    // a relative corpus path would otherwise end up there and be deleted at exit.
    g_corpus = fs::absolute(argv[1]);
    g_source = fs::current_path();
    // Everything below writes its scratch files through the devices, so the tree and the file
    // system have to be set up first.
    vxfuzz::Start();
    // The seed functions run one after another in a single process and share scratch files, hooks
    // and the string table, so each has to reset what it reads before using it.
    XmlSeeds();
    BinaryXmlSeeds();
    ArchiveSeeds();
    BLFileSeeds();
    SysUtilsSeeds();
    FileStreamSeeds();
    DeviceUrlSeeds();
    BitStreamSeeds();
    PolygonSeeds();
    ActionListSeeds();
    RouterPolygonSeeds();
    RouterPathSeeds();
    RouteSearchSeeds();
    RouteFinderSeeds();
    FreeplayParameterSeeds();
    SceneGridSeeds();
    ActorSeeds();
    MPEventSeeds();
    PrototypeSeeds();
    WorldActorSeeds();
    FireObjectSeeds();
    ObjectRecordSeeds();
    ObjectDeltaSeeds();
    FirehoseSeeds();
    SaveBodySeeds();
    BmpSeeds();
    MapChunkSeeds();
    PersonRoleSeeds();
    OpenHouseSeeds();
    LinesSeeds();
    MediaSeeds();
    SpecSeeds();
    ObjectSeeds();
    FloorSeeds();
    ListSeeds();
    // Reached only if no seed function ended the program early: a failed write in Seed, for
    // example, exits with status 1 and leaves the seeds written so far in place.
    std::printf("seeds written to %s\n", g_corpus.c_str());
    return 0;
}
