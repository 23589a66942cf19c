// The player's records as the program reads them. The first byte picks the
// reader (its value modulo 5): the campaign file "mod:/Specs/campaign.xml"
// (ECampaignProgress::LoadCampaign), the progress file
// "save:campaignprogress.xml" (read by the same load over a fixed campaign,
// then saved and read again, which must give the same progress), a campaign
// mission's high-score file (ECampaignHighscores::LoadForMission), a freeplay
// high-score file (EHighscores::Load) and an online ranking text
// (ECampaignHighscores::LoadFromText). The rest is the file or the text. No
// table may hold more than ten entries; every file goes again afterwards.

#include "FuzzSupport.h"
#include "game/freeplay/ECampaignHighscores.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EHighscores.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kReaders = 5;

// A small campaign: missions 1 to 3 (3 final) and a special mission 5.
constexpr const char* kCampaign =
    "<campaign><mission index=\"1\" order=\"0\" hasCampaign=\"1\"/>"
    "<mission index=\"2\" order=\"1\" hasCampaign=\"1\"/>"
    "<mission index=\"3\" order=\"2\" hasCampaign=\"1\" final=\"1\"/>"
    "<mission index=\"5\" order=\"5\" hasCampaign=\"1\" specialMission=\"1\"/></campaign>";

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The file below the program's data folder, which "mod:" reaches while no
// modification is active.
void PutData(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path(vxfuzz::Root() + "/game/data/" + name);
    std::filesystem::create_directories(path.parent_path());
    vxfuzz::PutFile(name, data, size);
}

// The file in the user folder, through the "save:" device.
void PutSave(const char16_t* url, const uint8_t* data, size_t size)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    BLFile* file = files->Open(BLWString(url), BLFM_WRITE, true, 0);
    if (file == nullptr)
        Fail("the user folder takes no file");
    file->Write(data, static_cast<int32_t>(size));
    files->Close(file);
}

void RemoveSave(const char16_t* url)
{
    BLFileSystem::GetInstance()->Delete(BLWString(url), true);
}

// What the progress file keeps of the fixed campaign: the missions it
// writes (those with a score or a solved quest), the medal flags 1 to 3 and
// the two flags.
struct Snapshot
{
    std::vector<std::string> missions;
    std::vector<bool> flags;

    explicit Snapshot(const ECampaignProgress& progress)
    {
        for (int32_t i : {1, 2, 3, 5})
        {
            const int32_t score = progress.GetScore(i);
            const bool quest = progress.IsQuestComplete(i);
            if (score < 0 && !quest)
                continue;
            // "%f" keeps six decimals
            const float efficiency = progress.GetEfficiency(i);
            char text[96];
            std::snprintf(text, sizeof(text), "%d:%d:%d:%d", i, score, progress.GetMedal(i), quest ? 1 : 0);
            std::string line = text;
            if (std::isfinite(efficiency) && std::abs(efficiency) < 1e6f)
            {
                std::snprintf(text, sizeof(text), ":%.3f", static_cast<double>(efficiency));
                line += text;
            }
            missions.push_back(line);
        }
        for (int32_t flag = 1; flag < 4; ++flag)
            flags.push_back(progress.GetMedalFlag(flag));
        flags.push_back(progress.IsTutorialDone());
        flags.push_back(progress.IsPlusaraStarted());
    }
    bool operator==(const Snapshot& other) const
    {
        return missions == other.missions && flags == other.flags;
    }
};

void Campaign(const uint8_t* data, size_t size)
{
    ECampaignProgress progress;
    PutData("Specs/campaign.xml", data, size);
    if (progress.LoadCampaign())
    {
        for (const ECampaignMissionEntry& entry : progress.GetMissions())
        {
            if (entry.mIndex < 0 || entry.mIndex > ECampaignProgress::kMaxMissionIndex)
                Fail("a campaign entry outside the index range");
        }
        progress.UnlockEverything();
        progress.GetNextMissionIndex();
        progress.HasProgress();
    }
}

void Progress(const uint8_t* data, size_t size)
{
    PutData("Specs/campaign.xml", reinterpret_cast<const uint8_t*>(kCampaign),
            std::char_traits<char>::length(kCampaign));
    PutSave(u"save:campaignprogress.xml", data, size);
    ECampaignProgress progress;
    if (!progress.LoadCampaign())
        Fail("the fixed campaign does not load");
    // what the file keeps survives a save and a load
    const Snapshot loaded(progress);
    if (progress.SaveProgress())
    {
        ECampaignProgress back;
        if (!back.LoadCampaign())
            Fail("the fixed campaign does not load");
        if (!(Snapshot(back) == loaded))
            Fail("the progress changed through a save and a load");
    }
    progress.GetNextMissionIndex();
    RemoveSave(u"save:campaignprogress.xml");
}

void CampaignTable(const uint8_t* data, size_t size)
{
    PutSave(u"save:highscores4.xml", data, size);
    ECampaignHighscores table;
    table.LoadForMission(4);
    if (table.GetCount() > HighscoreTable::kMaxEntries)
        Fail("a campaign table of more than ten entries");
    for (int32_t i = 0; i < table.GetCount(); ++i)
    {
        BLWString text;
        table.GetEntry(i).FormatPlayTime(text);
        table.GetEntry(i).FormatDate(text);
    }
    table.AddEntry(BLWString(u"Fuzz"), 1000, 0.5f, 1, 3.0f);
    if (table.GetCount() > HighscoreTable::kMaxEntries)
        Fail("an insertion made more than ten entries");
    RemoveSave(u"save:highscores4.xml");
}

void FreeplayTable(const uint8_t* data, size_t size)
{
    PutSave(u"save:highscores1ch.xml", data, size);
    EHighscores list;
    list.Load(1, 1, 1);
    if (list.GetCount() > HighscoreTable::kMaxEntries)
        Fail("a freeplay list of more than ten entries");
    list.Insert(BLWString(u"Fuzz"), 1000, 60);
    if (list.GetCount() > HighscoreTable::kMaxEntries)
        Fail("an insertion made more than ten entries");
    RemoveSave(u"save:highscores1ch.xml");
}

void RankingText(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ECampaignHighscores table;
    table.LoadFromText(text.c_str());
    if (table.GetCount() > HighscoreTable::kMaxEntries)
        Fail("a ranking of more than ten entries");
    EHighscores list;
    list.ParseOnlineList(text.c_str());
    if (list.GetCount() > HighscoreTable::kMaxEntries)
        Fail("an online list of more than ten entries");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    if (size == 0)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    switch (data[0] % kReaders)
    {
    case 0:
        Campaign(rest, restSize);
        break;
    case 1:
        Progress(rest, restSize);
        break;
    case 2:
        CampaignTable(rest, restSize);
        break;
    case 3:
        FreeplayTable(rest, restSize);
        break;
    default:
        RankingText(rest, restSize);
        break;
    }
    return 0;
}
