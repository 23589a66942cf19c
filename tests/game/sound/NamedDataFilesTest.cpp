// Every sound the game's code or a "Specs" file names ("mod:Audio/...") and
// every particle effect it starts by name ("base:Emitters/<name>.xml") and
// every picture it shows through "mod:Textures/" is in
// the sample data, so that no play-through meets a "Could not open" for
// them. The game looks files up without regard to case, and so does the
// sweep. The voices are left out: their files follow the voice tables and
// the hint texts, which have their own checks.

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The files under data/data, as lower-case paths relative to it.
std::set<std::string> DataFiles()
{
    const fs::path root = vxtest::SourceDir() / "data/data";
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file())
            files.insert(Lower(fs::relative(entry.path(), root).generic_string()));
    }
    return files;
}

bool IsSource(const fs::path& path)
{
    return path.extension() == ".cpp" || path.extension() == ".h" || path.extension() == ".xml";
}

// Each match of the pattern's first group in the sources and XML files
// under the folder, with the first file that names it. Only the lines
// holding the needle are matched (the pattern on whole files is slow).
std::map<std::string, std::string> NamesIn(const char* folder, const std::regex& pattern,
                                           const std::string& needle)
{
    std::map<std::string, std::string> names;
    const fs::path root = vxtest::SourceDir() / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file() || !IsSource(entry.path()))
            continue;
        const std::string text = vxtest::ReadFileBytes(entry.path());
        const std::string source = fs::relative(entry.path(), vxtest::SourceDir()).generic_string();
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        {
            const size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(begin, end - begin);
            for (std::sregex_iterator it(line.begin(), line.end(), pattern), last; it != last; ++it)
                names.emplace((*it)[1].str(), source);
            at = end;
        }
    }
    return names;
}

TEST(NamedDataFiles, EverySoundTheGameCodeOrASpecsFileNamesIsInTheSampleData)
{
    const std::set<std::string> files = DataFiles();
    // "mod:Audio/FX/Animals/wolf04.WAV" and "mod:/Audio/..." alike; names
    // made with a format ("explosion0%i.wav") are filled in at run time
    const std::regex sound(R"re(u?"mod:/?(Audio/[^"%]+\.(?:wav|ogg))")re", std::regex::icase);
    std::map<std::string, std::string> named = NamesIn("src/game", sound, "mod:");
    ASSERT_FALSE(named.empty()) << "no sound names found in src/game";
    // and the "Specs" files (the freeplay weather's loops)
    named.merge(NamesIn("data/data/specs", sound, "mod:"));
    size_t checked = 0;
    for (const auto& [name, source] : named)
    {
        const std::string path = Lower(name);
        if (path.find("/voices/") != std::string::npos)
            continue;
        ++checked;
        EXPECT_TRUE(files.count(path) != 0) << source << " plays \"" << name << "\", which data/data lacks";
    }
    // the wolves' howls of the snow mission among them
    EXPECT_TRUE(named.count("Audio/FX/Animals/wolf04.WAV") != 0);
    EXPECT_TRUE(named.count("Audio/FX/weather/rain.wav") != 0);
    EXPECT_GT(checked, 0u);
}

TEST(NamedDataFiles, EveryParticleEffectTheGameCodeStartsIsInTheSampleData)
{
    const std::set<std::string> files = DataFiles();
    // the effect names: constants called ...Effect..., and names passed
    // straight to the particle manager or a vehicle's effect
    const std::regex constant(R"re(\bk\w*Effect\w*(?:\[\])?\s*(?:=\s*|\()"([^"]+)")re");
    const std::regex call(R"re(\b(?:CreateEffect|PlaceEffect|PlayEffect)\("([^"]+)")re");
    std::map<std::string, std::string> named = NamesIn("src/game", constant, "Effect");
    named.merge(NamesIn("src/game", call, "Effect(\""));
    // and both names of a choice made in the call ("CanDive() ? ... : ...")
    const std::regex choice(R"re([?:]\s*"([^"]+)")re");
    named.merge(NamesIn("src/game", choice, "CreateEffect("));
    // the ground spots' shading technique, which is no particle effect
    named.erase("dirtspot");
    ASSERT_FALSE(named.empty()) << "no particle effect names found in src/game";
    for (const auto& [name, source] : named)
    {
        EXPECT_TRUE(files.count(Lower("Emitters/" + name + ".xml")) != 0)
            << source << " starts the particle effect \"" << name << "\", which data/data/Emitters lacks";
    }
    // the wheel loader's snow of the snow mission among them
    EXPECT_TRUE(named.count("m04_thud04") != 0);
}

TEST(NamedDataFiles, EveryTextureNamedThroughTheModDeviceIsInTheDataFolder)
{
    // Without a modification "mod:" reads the base device, the language and
    // data folders, and none of the "base:" mounts: a "mod:Textures/..."
    // picture in the media folder is never found.
    const std::set<std::string> files = DataFiles();
    const std::regex texture(R"re(u?"mod:/?(Textures/[^"%<]+\.(?:dds|tga))")re", std::regex::icase);
    std::map<std::string, std::string> named = NamesIn("src/game", texture, "mod:");
    named.merge(NamesIn("src/gui", texture, "mod:"));
    for (const auto& [name, source] : named)
    {
        EXPECT_TRUE(files.count(Lower(name)) != 0)
            << source << " shows \"mod:" << name << "\", which data/data lacks";
    }
    // the contamination icons of the persons and of the selection bar among them
    EXPECT_TRUE(named.count("Textures/contam_biologic.dds") != 0);
    EXPECT_TRUE(named.count("Textures/escape_person.dds") != 0);
}

} // namespace
