#pragma once
// What the seed writer's files share: where the corpora go, how a seed is
// stored, and the files and messages the program's writers make of a record.
// The seeds of one area live in a file of their own (SeedWriter_<area>.cpp,
// or SeedWriter_<area>.h, included by SeedWriter.cpp).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class BLBitStream;
class BLFile;
class EArchive;
class EMemoryArchive;

namespace seeds
{

// The corpus folder: one folder per target below it.
extern std::filesystem::path g_corpus;

// A file of the test data folder as it lies on disk.
std::string DiskBytes(const std::string& name);
// A file of the repository (the sample data), by its path from the
// repository's top folder, the working folder the seed writer starts in;
// ends the program when it is missing.
std::string RepoBytes(const std::string& path);
// Writes one seed of a target; ends the program when it cannot.
void Seed(const std::string& target, const std::string& seed, const std::string& bytes);
// The file as the program stores it with the given flags.
std::string Stored(const std::string& bytes, int32_t flags);
// Every target takes the plain bytes and the three encodings of them.
void SeedEncodings(const std::string& target, const std::string& stem, const std::string& bytes);
// A stream's bits as the bytes a message carries.
std::string StreamBytes(BLBitStream& stream);
// The game's records: their targets take a first byte that picks the reader.
std::string Selected(uint8_t selector, const std::string& bytes);
// What the writer puts into a map file stored with the given flags.
std::string MapFile(const std::function<void(BLFile*)>& write, int32_t flags);
// What the writer puts into an archive file, packed or not.
std::string ArchiveFile(const std::function<void(EArchive&)>& write, bool pack);
// What the writer puts into a network message of the given version.
std::string Message(const std::function<void(EMemoryArchive&)>& write, int32_t version);

// The router's records: polygons, paths, searches and the route finder's
// map and save blocks.
void RouterPolygonSeeds();
void RouterPathSeeds();
void RouteSearchSeeds();
void RouteFinderSeeds();
// The freeplay parameter files (SeedWriter_Freeplay.cpp).
void FreeplayParameterSeeds();
// The floor files and Targa imports (SeedWriter_Floor.cpp).
void FloorSeeds();
// The lists, texts, videos and layouts the game and its menus read
// (SeedWriter_Lists.cpp).
void ListSeeds();

} // namespace seeds
