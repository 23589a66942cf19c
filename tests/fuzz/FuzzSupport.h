#pragma once
// What every fuzz target shares: a private folder tree laid out like the
// program's (bin/, data/, media/, mods/ and a user folder), the file system
// with its devices, and a way to put the input into a file there. The readers
// are the program's own, reached through device URLs as the game reaches them.

#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

// Writes the bytes as a file below the program folder's data/ and answers
// its device URL ("base:<name>").
BLWString PutFile(const std::string& name, const uint8_t* data, size_t size);

} // namespace vxfuzz

// The entry points libFuzzer calls; the replay driver calls them the same way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
