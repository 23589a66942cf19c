// The seeds of the lists and texts the game reads at its start and the
// files its menus show: the sound layer's lists, the localised texts, the
// player's achievements, the drone's scan settings, videos, GUI layouts and
// the credits. The sample data's own files, and the achievements as their
// own save writes them.

#include "FuzzSupport.h"
#include "SeedWriter.h"
#include "game/freeplay/EAchievements.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"

#include <string>
#include <vector>

namespace seeds
{

namespace
{

// The first byte picks what the target reads.
std::string ListSeed(uint8_t selector, const std::string& bytes)
{
    // The count constructor keeps the byte even for selector 0, where a plain "\0" literal would
    // convert to an empty string.
    return std::string(1, static_cast<char>(selector)) + bytes;
}

std::string FirstHalf(const std::string& bytes)
{
    // Rounds down: 7 bytes leave 3, and an empty input stays empty.
    return bytes.substr(0, bytes.size() / 2);
}

// What the achievements' save wrote, read back through the user folder.
std::string SavedAchievements(const std::vector<uint32_t>& unlocked)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    const BLWString url(EAchievements::kFile);
    // Removes what an earlier save left in the user folder, so that Load below cannot carry its
    // unlocked entries into this seed.
    files->Delete(url, true);
    EAchievements achievements;
    achievements.Load();
    // The solved count follows the list's length: four numbers give 4, the empty list 0.
    achievements.mSinglePlayerSolved = static_cast<int32_t>(unlocked.size());
    achievements.mClassMask = 5;
    for (const uint32_t number : unlocked)
        achievements.Unlock(number);
    achievements.Save();
    std::string bytes;
    if (BLFile* file = files->Open(url, BLFM_READ, true, 0))
    {
        // Reads in pieces until Read returns zero or less. Only the bytes got are appended, so a
        // short last piece brings no stale rest of the buffer with it.
        char chunk[4096];
        int32_t got = 0;
        while ((got = file->Read(chunk, static_cast<int32_t>(sizeof(chunk)))) > 0)
            bytes.append(chunk, static_cast<size_t>(got));
        files->Close(file);
    }
    // Leaves no seed data behind in the user folder, also when the open above failed.
    files->Delete(url, true);
    // A failed open and an empty file both end here, so neither becomes a seed without anyone
    // noticing.
    if (bytes.empty())
    {
        std::fprintf(stderr, "the achievements' save wrote nothing\n");
        std::exit(1);
    }
    return bytes;
}

} // namespace

// The targets audiolists, strings, video and guilayout take a selector byte first. The targets
// achievements, dronescan and credits get the bare file, and a selector there would become part of
// its content.
void ListSeeds()
{
    const std::string soundtracks = RepoBytes("data/data/Audio/Soundtracks/soundtracks.xml");
    Seed("audiolists", "soundtracks", ListSeed(0, soundtracks));
    Seed("audiolists", "soundtracks-cut", ListSeed(0, FirstHalf(soundtracks)));
    Seed("audiolists", "precache", ListSeed(1, RepoBytes("data/data/specs/audioprecache.xml")));
    Seed("audiolists", "commands", ListSeed(2, RepoBytes("data/data/specs/audiocommands.xml")));
    Seed("audiolists", "screams", ListSeed(3, RepoBytes("data/data/specs/audioscreams.xml")));

    Seed("strings", "metalist", ListSeed(0, RepoBytes("data/data/specs/metastrings.xml")));
    // A list written by hand: two XML names, one name with another extension and a file element
    // without a name.
    Seed("strings", "metalist-own",
         ListSeed(0,
                  "<metastrings><file name=\"mod:Specs/fuzzstrings.xml\"/><file name=\"mod:Specs/none.xml\"/>"
                  "<file name=\"mod:Specs/notes.txt\"/><file/></metastrings>"));
    const std::string strings = RepoBytes("data/data/lang/any/strings.xml");
    Seed("strings", "strings", ListSeed(1, strings));
    Seed("strings", "strings-cut", ListSeed(1, FirstHalf(strings)));

    const std::string achievements = SavedAchievements({0, 11, 12, 37});
    Seed("achievements", "saved", achievements);
    Seed("achievements", "saved-cut", FirstHalf(achievements));
    // Nothing is unlocked here, but the class mask of 5 is still saved.
    Seed("achievements", "fresh", SavedAchievements({}));

    const std::string drone = RepoBytes("data/data/specs/firedroneeffects.xml");
    Seed("dronescan", "sample", drone);
    Seed("dronescan", "sample-cut", FirstHalf(drone));

    const std::string video = RepoBytes("data/data/lang/any/video/publisher_480p.ogv");
    Seed("video", "video", ListSeed(0, video));
    // The same video bytes as above; only the selector differs.
    Seed("video", "video-silent", ListSeed(1, video));
    Seed("video", "video-cut", ListSeed(0, FirstHalf(video)));
    Seed("video", "intro", ListSeed(0, RepoBytes("data/media/video/intro_480p.ogg")));

    // For this target the selector is 0 for a layout, 1 for a page, 2 for a style sheet and 3 for
    // the radar file.
    Seed("guilayout", "popup", ListSeed(0, RepoBytes("data/data/gui/popupdialog.xml")));
    Seed("guilayout", "chat", ListSeed(0, RepoBytes("data/data/gui/ChatWindow/ChatWindow.xml")));
    Seed("guilayout", "credits", ListSeed(0, RepoBytes("data/data/gui/MainMenu/Credits/credits.xml")));
    Seed("guilayout", "page", ListSeed(1, RepoBytes("data/data/gui/IngamePage.xml")));
    Seed("guilayout", "page-pause", ListSeed(1, RepoBytes("data/data/gui/PausePage.xml")));
    // "tall" refers back to "wide" through its call attribute, and the last element names a
    // further sheet file.
    Seed("guilayout", "sheet",
         ListSeed(2, "<stylesheet version=\"1\"><Define id=\"wide\" width=\"50\"/>"
                     "<Define id=\"tall\" height=\"60\" call=\"wide\"/>"
                     "<StyleSheet file=\"base:gui/Fuzz/sheet.xml\"/></stylesheet>"));
    const std::string radar = RepoBytes("data/data/gui/radar/radar.xml");
    Seed("guilayout", "radar", ListSeed(3, radar));
    Seed("guilayout", "radar-cut", ListSeed(3, FirstHalf(radar)));

    const std::string credits = RepoBytes("data/data/gui/MainMenu/Credits/credits.txt");
    Seed("credits", "sample", credits);
    // Dropping one byte flips the length between even and odd: 100 bytes become 99.
    Seed("credits", "sample-odd", credits.substr(0, credits.size() - 1));
    Seed("credits", "sample-cut", FirstHalf(credits));
}

} // namespace seeds
