#pragma once
// What every fuzz target shares: a private folder tree laid out like the
// program's (bin/, data/, media/, mods/ and a user folder), the file system
// with its devices, and a way to put the input into a file there. The readers
// are the program's own, reached through device URLs as the game reaches them.

#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class BLFile;
class EArchive;
class EMemoryArchive;

namespace vxfuzz
{

// Sets up the tree and the file system once per process.
void Start();

// The private folder; the tree lies a few levels below it (Root()), so that
// a path that climbs out of the tree still lands in this folder.
const std::string& Top();
// The folder holding game/ (the program's folders) and xdg/ (the user
// folder's parent).
const std::string& Root();

// Writes the bytes as a file below the program folder's data/ (its folders
// made) and answers its device URL ("base:<name>"); "mod:" reaches it too
// while no modification is active. RemoveFile takes it away again.
BLWString PutFile(const std::string& name, const uint8_t* data, size_t size);
BLWString PutFile(const std::string& name, const std::string& bytes);
void RemoveFile(const std::string& name);

// The input as the sources the game's records come from. The record targets
// take a first byte that picks the reader and the source; the rest is the
// source's bytes.

// A file opened for reading through the file system, as map files are
// (compressed and scrambled files decode); null when it cannot be opened.
// CloseFile closes it.
BLFile* OpenFile(const std::string& name, const uint8_t* data, size_t size);
void CloseFile(BLFile* file);
// An archive file, as save games are; false when its flag or header is
// refused.
bool OpenArchive(EArchive& archive, const uint8_t* data, size_t size, bool preload);
// A memory archive on received bytes, as network messages are read. The
// network's bit streams are installed on the first call.
std::unique_ptr<EMemoryArchive> ReceivedArchive(const uint8_t* data, size_t size);
// True while the memory archive has bits left to read.
bool HasBitsLeft(EMemoryArchive& archive);

// How a record target is read from a map file and from a save-game or
// network archive.
struct RecordReaders
{
    std::function<bool(BLFile*)> map;
    std::function<bool(EArchive*)> save;
};

// Where the records come from: 0 a map file, 1 an archive file (preloaded
// or not), anything else a received message.
// Reads records one after another into the same target until one fails,
// at most maxRecords; an archive gets the version first unless it is
// negative.
void ReadRecords(const RecordReaders& readers, int source, bool preload, int32_t version, const uint8_t* data,
                 size_t size, int maxRecords = 16);

} // namespace vxfuzz

// The entry points libFuzzer calls; the replay driver calls them the same way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
