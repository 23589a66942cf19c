// Runs a fuzz target over files without libFuzzer: every file named on the
// command line, and every file in every folder named there (in name order),
// is given once to the target's entry point. This is how CI replays the
// seed corpora with the ordinary compiler. Every target is compiled in, its
// LLVMFuzzerTestOneInput renamed vxFuzzTarget_<name>; the program runs the
// one it is called after (fuzz_<name>, a link to it) or else the one its
// first argument names:
//     fuzz_bmp FILE|FOLDER...
//     fuzz_replay bmp FILE|FOLDER...
// Exit status 0 when every input ran.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#define VX_FUZZ_TARGET(name) extern "C" int vxFuzzTarget_##name(const uint8_t* data, size_t size);
#include "FuzzTargets.inc"
#undef VX_FUZZ_TARGET

namespace
{

struct FuzzTarget
{
    std::string_view name;
    int (*run)(const uint8_t* data, size_t size);
};

constexpr FuzzTarget kTargets[] = {
#define VX_FUZZ_TARGET(name) {#name, vxFuzzTarget_##name},
#include "FuzzTargets.inc"
#undef VX_FUZZ_TARGET
};

const FuzzTarget* FindTarget(std::string_view name)
{
    for (const FuzzTarget& target : kTargets)
    {
        if (target.name == name)
            return &target;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::string called = fs::path(argv[0]).filename().string();
    constexpr std::string_view prefix = "fuzz_";
    int first = 1;
    std::string name;
    if (called.starts_with(prefix) && called != "fuzz_replay")
        name = called.substr(prefix.size());
    else if (argc > 1)
        name = argv[first++];
    const FuzzTarget* target = FindTarget(name);
    if (target == nullptr)
    {
        std::fprintf(stderr, "no such fuzz target: \"%s\"; the targets:", name.c_str());
        for (const FuzzTarget& known : kTargets)
            std::fprintf(stderr, " %.*s", static_cast<int>(known.name.size()), known.name.data());
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = first; i < argc; ++i)
    {
        // Absolute: the targets move the working folder into their tree.
        const fs::path given = fs::absolute(argv[i]);
        if (fs::is_directory(given))
        {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(given))
            {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        }
        else if (fs::is_regular_file(given))
            inputs.push_back(given);
        else
        {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty())
    {
        std::fprintf(stderr, "no inputs\n");
        return 2;
    }
    for (const fs::path& path : inputs)
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        target->run(bytes.data(), bytes.size());
    }
    std::printf("fuzz_%s: %zu inputs replayed\n", name.c_str(), inputs.size());
    return 0;
}
