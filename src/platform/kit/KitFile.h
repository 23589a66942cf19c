#pragma once
// How the kit reads its files (models, sequence sets). By default a name is a
// path of the operating system; the program installs a reader that resolves
// the names through its own devices, so that the kit opens files the way the
// rest of the program does.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit
{

// Fills bytes with the whole file; false when it cannot be read.
using FileReader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

// Null puts the plain reader back.
void SetFileReader(FileReader reader);
// Counts the SetFileReader calls: what a reader could not find may be
// there for the next one.
uint64_t GetFileReaderChangeCount();
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes);

// Whether a file is there, asked without reading it and without reporting
// a missing one; the program installs it beside its reader. Setting a
// reader drops it, and without one the question reads the file.
using FileProbe = std::function<bool(const std::string& name)>;
void SetFileProbe(FileProbe probe);
bool FileExists(const std::string& name);

// The largest file the plain reader accepts.
inline constexpr uint64_t kMaxKitFileSize = 512ull * 1024 * 1024;

// The folder part of a name ("a/b/c.model" -> "a/b/"; "" without one); both
// separators count.
std::string FolderOf(const std::string& name);

// A relative reference inside a file (a buffer next to a model) is accepted
// only when it stays inside the referring file's folder: no absolute path, no
// device or scheme prefix, no ".." component.
bool IsContainedReference(const std::string& reference);

} // namespace kit
