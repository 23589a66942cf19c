/*
 * Gives tests their scratch folders, scoped environment variables and whole-file reads, and
 * compares made samples with the committed ones. The sample check writes first when regeneration
 * is asked for and then reads the file back, so both modes end in the same comparison. Settings
 * come from environment variables read at each call.
 */
#include "support/VxTest.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vxtest
{

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "vxtest-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // zero.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    mPath = buf.data();
}

TempDir::~TempDir()
{
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& bytes) const
{
    // An absolute path would replace the folder instead of being put below it.
    std::filesystem::path full = mPath / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string TempDir::Read(const std::string& relative) const
{
    return ReadFileBytes(mPath / relative);
}

bool TempDir::Exists(const std::string& relative) const
{
    return std::filesystem::exists(mPath / relative);
}

std::string ChildAsanOptions(const char* options)
{
    const std::string given = options != nullptr ? options : "";
    if (given.find("detect_leaks=") != std::string::npos)
        return given;
    // Options are joined with ':', so "a=1" becomes "a=1:detect_leaks=0".
    return given.empty() ? "detect_leaks=0" : given + ":detect_leaks=0";
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : mName(name)
{
    // The old value is copied before the change, since getenv's pointer may not outlast setenv. A
    // variable that was set but empty is kept apart from one that was unset, and each is restored
    // as it was.
    if (const char* old = std::getenv(name))
        mOld = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (mOld)
        setenv(mName.c_str(), mOld->c_str(), 1);
    else
        unsetenv(mName.c_str());
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool RegeneratingSamples()
{
    return std::getenv("VX_WRITE_SAMPLES") != nullptr;
}

bool IsGeneratedModel(const std::filesystem::path& committed)
{
    const std::string path = committed.generic_string();
    std::string ext = committed.extension().string();
    // Only the extension ignores case; the folder part must match exactly, with the forward
    // slashes that generic_string gives. The cast is needed because tolower is undefined for
    // negative values other than EOF.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (ext == ".model" || ext == ".anim") && path.find("data/data/models/") != std::string::npos;
}

void WriteCommittedSample(const std::filesystem::path& committed, const std::string& bytes)
{
    if (IsGeneratedModel(committed))
        return;
    std::filesystem::create_directories(committed.parent_path());
    // The unnamed stream is closed at the end of this statement, so a read right after it sees all
    // the bytes.
    std::ofstream(committed, std::ios::binary | std::ios::trunc) << bytes;
}

::testing::AssertionResult MatchesCommittedSample(const std::filesystem::path& committed,
                                                  const std::string& made)
{
    // the sample models are tools/samples/make_models.py's, checked against
    // it by their own test; a writer's stand-in of one is not compared
    if (IsGeneratedModel(committed))
        return ::testing::AssertionSuccess();
    if (RegeneratingSamples())
        WriteCommittedSample(committed, made);
    if (ReadFileBytes(committed) == made)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "regenerate with VX_WRITE_SAMPLES=1";
}

std::filesystem::path SourceDir()
{
    const char* s = std::getenv("VX_SOURCE_DIR");
    return s ? std::filesystem::path(s) : std::filesystem::current_path();
}

std::filesystem::path StageDir()
{
    const char* s = std::getenv("VX_STAGE_DIR");
    return s ? std::filesystem::path(s) : std::filesystem::current_path();
}

} // namespace vxtest
