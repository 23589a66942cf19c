/*
 * Gathers input for a range of unrelated readers in three ways: output of the program's own
 * writers, sample files from the repository, and short texts or byte strings made by hand. Most
 * groups pair a well-formed input with cut or malformed ones. Where one target serves several
 * readers, a leading number picks the reader. The settings and save-game groups write a real file
 * first and read it back, so their steps depend on order. An unreadable settings file, a save file
 * that cannot be created or a recording with another layout ends the program with status 1.
 */
#pragma once
// The seeds of the settings file, the console's command line, the XML
// data tables, the save-game header, recordings and the network's
// frames and the version service's replies (included once, by SeedWriter.cpp).

#include "HeaderFiles.h"
#include "SeedWriter.h"
#include "game/controller/Game.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/EArchive.h"
#include "net/NetPropertyList.h"
#include "net/NetUdpSocket.h"
#include "platform/system/SysPath.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace seeds
{

namespace specs
{

// Reads the whole file in binary mode, so line ends stay as they are on disk. A file that cannot
// be opened ends the run, since an empty seed would hide the failure.
inline std::string OsFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void ConfigSeeds()
{
    const BLWString wide = ConfigManager::GetConfigPath();
    const std::filesystem::path path = sys::Utf16ToUtf8(std::u16string_view(wide.GetText()));
    // The folder may not exist on a fresh machine, so it is made before the settings are saved.
    std::filesystem::create_directories(path.parent_path());
    ConfigManager::GetInstance()->SaveConfig();
    const std::string saved = OsFileBytes(path.string());
    Seed("config", "saved", saved);
    // cut inside an element: the complete ones before it apply
    Seed("config", "saved-cut", saved.substr(0, saved.size() * 2 / 3));
    // Two ordinary variables, then an unknown name, an element without a value and one without a
    // name.
    Seed("config", "hand",
         "<?xml version=\"1.0\"?>\n<config>\n  <var name=\"s_debuglevel\" value=\"2\"/>\n"
         "  <var name=\"r_xres\" value=\"640\"/>\n  <var name=\"no_such_var\" value=\"1\"/>\n"
         "  <var name=\"s_language\"/>\n  <var value=\"orphan\"/>\n</config>\n");
    // Two elements side by side with neither an XML declaration nor an enclosing root.
    Seed("config", "rootless",
         "<var name=\"s_debuglevel\" value=\"1\"/><var name=\"s_language\" value=\"de\"/>");
    // With an error code the removal does not throw, so a file that is already gone does not stop
    // the run. The folder stays.
    std::error_code error;
    std::filesystem::remove(path, error);
}

inline void ConsoleSeeds()
{
    // Beside ordinary commands there are empty arguments, a quote left open, an alias that names
    // itself, an unknown command and an unknown variable.
    const char* lines[] = {
        "echo hello, world",
        "say \"a, b\" c,,d   \"unclosed",
        "set s_debuglevel 1$ echo $s_debuglevel$!$ set",
        "alias greet \"echo hi $$5\"$ greet there$ alias greet$ greet",
        "alias loop loop$ loop",
        "fuzzrecord a,\"b c\"$ fuzzrecord 123$ nosuchcommand x",
        "$$$ $$ $unknown_variable_name$ echo x",
        "cmdlist$ alias$ clear$ reloadstrings",
    };
    // Names follow the position, line0 to line7, so a line put in the middle renames the later
    // seeds.
    int n = 0;
    for (const char* line : lines)
        Seed("console", "line" + std::to_string(n++), line);
}

inline void SpecTableSeeds()
{
    // The number is the selector of the table's reader, and files of the same format share it, as
    // the three unit files do with 2.
    const std::pair<uint8_t, const char*> files[] = {
        {0, "data/data/specs/materials.xml"},
        {1, "data/data/specs/terrain.xml"},
        {2, "data/data/Units/Equipment/Hose/unit.xml"},
        {2, "data/data/Units/Vehicles/Fire Department/LF/unit.xml"},
        {2, "data/data/Units/Personnel/Police/PO/unit.xml"},
        {3, "data/mods/samplemod/k7mod.info"},
        {4, "data/data/specs/missions/mission_sample.xml"},
        {5, "data/data/Emitters/splash.xml"},
        {6, "data/data/specs/userdeftextures.xml"},
    };
    for (const auto& [table, file] : files)
    {
        // Takes the last folder and the file name without extension, so the LF vehicle becomes
        // LF-unit and its seed 2-LF-unit. Without the folder the three unit files would share one
        // name and overwrite each other.
        std::string name = std::filesystem::path(file).parent_path().filename().string() + "-" +
                           std::filesystem::path(file).stem().string();
        // Keeps spaces out of the seed names: a folder called Fire Department would give
        // Fire_Department.
        for (char& c : name)
            c = c == ' ' ? '_' : c;
        Seed("spectables", std::to_string(table) + "-" + name, Selected(table, RepoBytes(file)));
    }
    // a layer whose particles are whole effects of the same file, each as
    // large as a layer may be: the children's budget holds them to one
    Seed("spectables", "5-child-budget",
         Selected(
             5, "<?xml version=\"1.0\"?>\n<effect version=\"0.1\">\n"
                "<layer><maxparticles count=\"16384\"/><birthrate value=\"100000\"/>"
                "<emitter name=\"fuzz\"/></layer>\n"
                "<layer><maxparticles count=\"16384\"/><birthrate value=\"100000\"/></layer>\n</effect>\n"));
}

inline void SaveGameSeeds()
{
    SaveGameHeader header;
    header.version = SaveGameHeader::kVersion;
    header.creationTime = LocalTimeToFileTime(2024, 5, 17, 14, 30, 5, 250);
    // 1 hour, 2 minutes and 5 seconds: 3600 + 120 + 5.
    header.playSeconds = 3725;
    const std::u16string comment = u"Harbour fire \u00E4";
    // Copies 14 UTF-16 units, the last one beyond ASCII. The copy does not check the room in the
    // field, so a longer comment still has to fit.
    std::copy(comment.begin(), comment.end(), header.comment.begin());
    header.thumbWidth = SaveGameHeader::kThumbWidth;
    header.thumbHeight = SaveGameHeader::kThumbHeight;
    header.thumbBytesPerPixel = SaveGameHeader::kThumbBytesPerPixel;
    // The cast keeps the low byte, so pixel byte 20 becomes 260 - 256 = 4. The pattern repeats
    // after 256 bytes.
    for (size_t i = 0; i < header.thumbnail.size(); ++i)
        header.thumbnail[i] = static_cast<uint8_t>(i * 13);
    const std::vector<uint8_t> bytes = header.ToBytes();
    const std::string block(bytes.begin(), bytes.end());
    // the header's fields and the thumbnail's first rows
    Seed("savegame", "header", Selected(1, block.substr(0, 2048)));
    // Only the version is set; the other fields keep what the constructor gives them.
    SaveGameHeader none;
    none.version = SaveGameHeader::kVersion;
    const std::vector<uint8_t> plain = none.ToBytes();
    Seed("savegame", "header-without-thumbnail",
         Selected(1, std::string(plain.begin(), plain.begin() + 1024)));
    // the whole file as the archive writes it, and one whose header block
    // has another size
    {
        // The inner block ends the archive's life before DiskBytes reads the file back.
        EArchive archive;
        if (!archive.Create("base:seed.sav", bytes.data(), SaveGameHeader::kSize, BLFM_WRITE))
            std::exit(1);
        int32_t index = 3;
        archive.WriteInt(index);
    }
    Seed("savegame", "file", Selected(0, DiskBytes("seed.sav")));
    {
        EArchive archive;
        // Reuses the same file name, so the full file must have been read before this. The header
        // block is 600 bytes instead of kSize, and no value follows it.
        if (!archive.Create("base:seed.sav", bytes.data(), 600, BLFM_WRITE))
            std::exit(1);
    }
    Seed("savegame", "file-short-header", Selected(0, DiskBytes("seed.sav")));
}

// The values behind the header of a recording file of the sample data.
inline std::string RecordingBody(const std::string& file)
{
    // Skips one byte, a four-byte header size and the header itself. The length is tested first,
    // so reading file[1], the low byte of that size, stays within the string.
    const size_t head = 1 + 4 + static_cast<size_t>(QOR::Game::kRecordingHeaderSize);
    if (file.size() < head || static_cast<uint8_t>(file[1]) != (QOR::Game::kRecordingHeaderSize & 0xFF))
    {
        std::fprintf(stderr, "the sample recording has another layout\n");
        std::exit(1);
    }
    return file.substr(head);
}

inline void RecordingSeeds()
{
    const std::string rec = RecordingBody(RepoBytes("data/recordings/sample.rec"));
    const std::string reca = RecordingBody(RepoBytes("data/recordings/sample.reca"));
    // Layout: a leading 1, the length of the first body in two bytes with the low one first, then
    // both bodies. A length of 300 is written as 0x2C 0x01. The second body needs no length
    // because it runs to the end, and the first has to stay below 65536 bytes.
    std::string input(1, '\1');
    input.push_back(static_cast<char>(rec.size() & 0xFF));
    input.push_back(static_cast<char>(rec.size() >> 8));
    Seed("recording", "sample", input + rec + reca);
    // no objects and no steps
    Seed("recording", "empty", std::string("\1\4\0\0\0\0\0", 7));
    // whole files whose header is no recording's
    const std::string small = vxfuzz::ArchiveWithHeader(8, reinterpret_cast<const uint8_t*>("\1\0\0\0"), 4,
                                                        reinterpret_cast<const uint8_t*>(rec.data()), 16);
    // The leading 0 marks whole files. The high length byte is fixed at 0, so the small archive
    // has to stay below 256 bytes. It is used for both files.
    std::string whole(1, '\0');
    whole.push_back(static_cast<char>(small.size()));
    whole.push_back(0);
    Seed("recording", "short-header", whole + small + small);
}

// Writes sequence and bit count as 32-bit numbers, highest byte first, then the payload. A count
// of 264 becomes 00 00 01 08. The count is not checked against the payload, which lets callers
// build frames that contradict themselves.
inline std::string Frame(uint32_t sequence, uint32_t bits, const std::string& payload)
{
    std::string out;
    for (uint32_t value : {sequence, bits})
        for (int k = 3; k >= 0; --k)
            out.push_back(static_cast<char>(value >> (8 * k)));
    return out + payload;
}

inline void NetFrameSeeds()
{
    Seed("netframe", "one", Frame(0, 16, "ab"));
    // Three frames in one stream. 264 bits are exactly the 33 bytes given, while 1 and 7 bits
    // still take a whole byte each.
    Seed("netframe", "several", Frame(0, 1, "\x80") + Frame(1, 264, std::string(33, 'x')) + Frame(2, 7, "z"));
    // Two frames without payload, at the lowest and the highest sequence number, and then an
    // ordinary one.
    Seed("netframe", "probes", Frame(0, 0, "") + Frame(0xFFFFFFFFu, 0, "") + Frame(5, 8, "q"));
    // Announces 800 bits, which is 100 bytes, but only 16 follow.
    Seed("netframe", "cut", Frame(3, 800, "only a few bytes"));
    // 8388609 is one bit more than 2^23, the number of bits in 1 MiB.
    Seed("netframe", "too-large", Frame(4, 8388609u, "x"));
}

// Discovery datagrams as the socket sends them: a padded request, the game
// information of a host, a short request, and damaged ones.
inline void QueryDatagramSeeds()
{
    NetPropertyList* request = CreatePropertyList();
    request->Parse(QOR::Game::kDiscoveryRequest);
    // The filler is 16 characters shorter than the padded length; the rest of the request comes on
    // top of it.
    request->Set(QOR::Game::kQueryPadKey, std::string(QOR::Game::kPaddedQueryLength - 16, 'x'));
    Seed("querydatagram", "padded-request", NetUdpSocket::BuildDatagram(0x1234, false, request->ToText()));
    // The list was padded above, so the short form starts again from the plain request text.
    request->Parse(QOR::Game::kDiscoveryRequest);
    Seed("querydatagram", "short-request", NetUdpSocket::BuildDatagram(0x0001, false, request->ToText()));
    NetPropertyList* info = CreatePropertyList();
    info->Parse("game_mode=1;map=maps/mp.k7m;maxpl=4;numpl=2;password=0;players=Host, Bob;server_name=S;"
                "server_port=58282");
    Seed("querydatagram", "game-info", NetUdpSocket::BuildDatagram(0x1234, true, info->ToText()));
    info->Parse("inet=1;run=0;server_addr=10.0.0.7");
    Seed("querydatagram", "master-entry", NetUdpSocket::BuildDatagram(0x7FFF, true, info->ToText()));
    // Both lists are released by hand, after the last text has been taken from them.
    ReleasePropertyList(request);
    ReleasePropertyList(info);
    // The explicit length of 4 is needed because the literal starts with a zero byte, at which a
    // plain conversion would stop. The last two bytes make 10, but only 3 characters follow.
    Seed("querydatagram", "cut", std::string("\x00\x05\x00\x0A", 4) + "a=1");
    // The last two bytes, 0x0B 0xB8, make 3000, far more than the 40 characters behind them.
    Seed("querydatagram", "oversize", std::string("\x00\x01\x0B\xB8", 4) + std::string(40, 'a'));
    // The datagram is built normally; only its text is malformed, with an empty entry and an entry
    // without a key.
    Seed("querydatagram", "not-a-list", NetUdpSocket::BuildDatagram(9, false, "a=1;;=2"));
}

// The player's records: the sample campaign and progress, the sample
// high-score tables of both kinds (each cut short as well) and ranking texts.
inline void CampaignSeeds()
{
    // The number picks the reader and also starts the seed's name. Reader 4 has no file here and
    // gets the ranking texts below.
    const std::pair<uint8_t, const char*> files[] = {
        {0, "data/data/specs/campaign.xml"},
        {1, "data/records/campaignprogress.xml"},
        {2, "data/records/highscores7.xml"},
        {3, "data/records/highscores2ch.xml"},
    };
    for (const auto& [reader, file] : files)
    {
        const std::string bytes = RepoBytes(file);
        const std::string stem = std::filesystem::path(file).stem().string();
        Seed("campaign", std::to_string(reader) + "-" + stem, Selected(reader, bytes));
        Seed("campaign", std::to_string(reader) + "-" + stem + "-cut",
             Selected(reader, bytes.substr(0, bytes.size() / 2)));
    }
    Seed("campaign", "4-ranking",
         Selected(4, "{1,Anna,1520,1290,2011-03-05 14:20:00}{2,Bo,1210,900,2011-03-06 09:05:00}"));
    // A stray character in front, a first record with three of its five fields, and a second one
    // that breaks off in its date without a closing brace.
    Seed("campaign", "4-ranking-short", Selected(4, "x{1,Anna,1520}{2,Bo,1210,900,2011"));
}

// Replies of the version service as a server sends them (status line,
// headers, the answer line), the sample endpoint list file and damaged ones.
inline void VersionReplySeeds()
{
    // Ends with the empty line that closes the headers, so whatever is appended is the reply's
    // body.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    Seed("versionreply", "ack", head + "ACK:1,5\r\n");
    Seed("versionreply", "nack", head + "NACK: unknown\r\n");
    // One answer line with two endpoints, separated by a space.
    Seed("versionreply", "list", head + "ACK:192.0.2.1/x.php 192.0.2.2/y.php\r\n");
    Seed("versionreply", "no-line-end", "ACK:1,5");
    Seed("versionreply", "no-marker", head + "hello");
    // The space after \x01 also ends the escape: without it the d would be read as a further hex
    // digit.
    Seed("versionreply", "control-characters", "ACK: a/x.php b\tc/y.php\x01 d\r\n");
    Seed("versionreply", "list-file", RepoBytes("data/records/UpdateNotify"));
}

} // namespace specs

inline void SpecSeeds()
{
    specs::ConfigSeeds();
    specs::ConsoleSeeds();
    specs::SpecTableSeeds();
    specs::SaveGameSeeds();
    specs::RecordingSeeds();
    specs::NetFrameSeeds();
    specs::QueryDatagramSeeds();
    specs::VersionReplySeeds();
    specs::CampaignSeeds();
}

} // namespace seeds
