// Every setting and console command that a file under src/ defines as a
// static object is in the real program. Such objects register themselves
// while the program starts, but a linker takes an object file from a static
// library only when the program refers to something in it, so a file that
// does nothing but register would silently be left out of the program (and
// still be in every test executable that names it).
//
// The program offers no way to run a console command from outside (its only
// argument chooses the editor, and the game has no console input line), so
// "cmdlist" cannot be asked; instead the staged binary's symbol table is read:
// an object that is in the program is constructed at start-up and registers
// itself. Each definition is found in the sources by its declaration at the
// start of a line, `ConsoleVar name("...` or `ConsoleCommand name("...`.

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{

struct Definition
{
    std::string file;
    std::string kind;
    std::string object;
    std::string name;
};

std::vector<Definition> DefinitionsUnder(const std::filesystem::path& root)
{
    static const std::regex kDefinition(
        R"(^(?:static\s+)?(ConsoleVar|ConsoleCommand)\s+(\w+)\s*[({]\s*"([^"]*)\")");
    std::vector<Definition> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);)
        {
            if (line.rfind("Console", 0) != 0 && line.rfind("static Console", 0) != 0)
                continue;
            if (std::regex_search(line, match, kDefinition))
                found.push_back(
                    {std::filesystem::relative(entry.path(), root).string(), match[1], match[2], match[3]});
        }
    }
    return found;
}

// How many data objects of each unqualified name the binary defines ("k7_x"
// and "(anonymous namespace)::g_x" both count for their last name part).
std::map<std::string, int> DataObjectsOf(const std::filesystem::path& binary)
{
    std::map<std::string, int> objects;
    const std::string command = "nm --defined-only -C '" + binary.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return objects;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
    {
        line += buffer;
        if (line.empty() || line.back() != '\n')
            continue;
        line.pop_back();
        // "address type name"
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second != std::string::npos && second == first + 2 &&
            std::string("bBdD").find(line[first + 1]) != std::string::npos)
        {
            std::string name = line.substr(second + 1);
            const size_t scope = name.rfind("::");
            if (scope != std::string::npos)
                name = name.substr(scope + 2);
            ++objects[name];
        }
        line.clear();
    }
    ::pclose(pipe);
    return objects;
}

} // namespace

TEST(ProgramRegistrations, EverySettingAndCommandDefinedUnderSrcIsInTheProgram)
{
    const std::vector<Definition> definitions = DefinitionsUnder(vxtest::SourceDir() / "src");
    // the scan itself works: the base library's own commands and settings are there
    ASSERT_GT(definitions.size(), 300u);
    std::map<std::string, int> wanted;
    for (const Definition& d : definitions)
    {
        ++wanted[d.object];
        EXPECT_FALSE(d.name.empty()) << d.file << ": " << d.object;
    }
    const std::filesystem::path binary = vxtest::StageDir() / "bin/vantorix4100";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    const std::map<std::string, int> objects = DataObjectsOf(binary);
    ASSERT_GT(objects.count("fs_basepath"), 0u) << "no symbol table read from " << binary;

    // an object name defined in several files must be there as often
    for (const Definition& d : definitions)
    {
        const auto it = objects.find(d.object);
        const int present = it != objects.end() ? it->second : 0;
        EXPECT_GE(present, wanted[d.object])
            << d.kind << " \"" << d.name << "\" of " << d.file << " is not in the program";
    }
}
