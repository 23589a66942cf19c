#pragma once
// Small shared helpers for the tests: per-test temporary folders and
// environment variables that are restored when the scope ends.

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vxtest
{

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string Str() const { return mPath.string(); }

    // Writes a file below the folder (folders are created as needed) and
    // returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::filesystem::path mPath;
};

// Sets (or with nullopt, unsets) an environment variable until the scope ends.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// Bytes written as a list of numbers and characters, each cut to its low
// eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values);

// Reads a whole file as bytes; an empty string when it cannot be opened.
std::string ReadFileBytes(const std::filesystem::path& path);

// The repository's top folder and the staged program folder, as the build
// passes them to every test.
std::filesystem::path SourceDir();
std::filesystem::path StageDir();

// The AddressSanitizer options for a child program a test starts: the
// given ones (may be null) with leak checking off, unless they say
// themselves whether to check leaks. At a process's exit LeakSanitizer
// stops all its threads to scan their stacks; in a child that ends while
// its threads (llvmpipe's, the transports', the thread manager's) still
// wind down, its tracer crashes now and then on a loaded machine ("Tracer
// caught signal 11") and fails the run by chance. The test processes,
// which run the same code, keep their leak checks.
std::string ChildAsanOptions(const char* options);

// Committed samples under data/: whether VX_WRITE_SAMPLES asks the tests to
// regenerate them from what the writers make.
bool RegeneratingSamples();

// Whether the committed file is one of the sample models or animation sets
// under data/data/models, which tools/samples/make_models.py writes: the
// tests' writers leave those alone.
bool IsGeneratedModel(const std::filesystem::path& committed);

// Overwrites the committed sample at the path with the bytes, making its
// folder as needed (never a generated model).
void WriteCommittedSample(const std::filesystem::path& committed, const std::string& bytes);

// The committed-sample check: with VX_WRITE_SAMPLES set the committed sample
// is first overwritten with what was made; then the committed bytes must be
// what was made.
::testing::AssertionResult MatchesCommittedSample(const std::filesystem::path& committed,
                                                  const std::string& made);

} // namespace vxtest
