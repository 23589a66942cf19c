// The freeplay session run: the "freeplay" command on the sample map with
// the sample parameter files (a fixed "Seed"), 30 simulated minutes at the
// controller's fixed step, twice. It reports how many times faster than
// real time the session runs, the tick time's 99th percentile, and whether
// the two runs saw the same incident starts and ends, points and budget. A
// third run is saved at minute 15 and loaded back: the incidents running at
// the save must end as they end in the first run.

#include "BenchWorld.h"
#include "WorldBenchRuns.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/scene/DefaultRadar.h"
#include "game/scene/SceneSaveParts.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/CommandManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace worldbench
{

namespace
{

constexpr int32_t kFreeplayMinutes = 30;
constexpr int32_t kFreeplaySeed = 4100;

constexpr int32_t kSaveMinute = 15;

struct FreeplayRun
{
    std::vector<std::string> record;
    // running numbers of the incidents that ran at the save
    std::vector<int32_t> runningAtSave;
    bool savedAndLoaded = false;
    std::vector<double> tickSeconds;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    bool started = false;
};

// The sample map and the unit list of the buy menus, beside the data set
// the world copied.
bool CopyFreeplayData(BenchWorld& world)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(world.GetSourceDir()) / "data/data";
    std::error_code error;
    fs::copy_file(source / "maps/4100_fp1.k7m", world.DataPath("maps/4100_fp1.k7m"),
                  fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::copy(source / "Units", world.DataPath("Units"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error)
        std::fprintf(stderr, "world bench: cannot copy the freeplay data: %s\n", error.message().c_str());
    return !error;
}

bool SetSeed(BenchWorld& world)
{
    const std::string path = world.DataPath("specs/freeplayparameters.xml");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string parameters = text.str();
    const std::string key = "<Seed value=\"0\"/>";
    const size_t at = parameters.find(key);
    if (at == std::string::npos)
        return parameters.find("<Seed value=\"" + std::to_string(kFreeplaySeed) + "\"/>") !=
               std::string::npos;
    parameters.replace(at, key.size(), "<Seed value=\"" + std::to_string(kFreeplaySeed) + "\"/>");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << parameters;
    return true;
}

bool SaveAndLoad(BenchWorld& world, FreeplayRun& run, EFreeplay*& freeplay)
{
    for (const auto& event : freeplay->GetEvents())
    {
        if (event->IsActive())
            run.runningAtSave.push_back(event->GetRunningNumber());
    }
    const BLString path(world.DataPath("freeplay.vsg").c_str());
    if (!SaveGame(path, nullptr) || !LoadGame(path))
        return false;
    freeplay = EFreeplay::GetController();
    run.savedAndLoaded = freeplay != nullptr;
    return run.savedAndLoaded;
}

// With a save minute, the game is saved at its end and loaded back before
// the next minute runs.
FreeplayRun RunFreeplay(BenchWorld& world, int32_t saveMinute = -1)
{
    FreeplayRun run;
    world.ResetGame();
    // the controller's own tick count: a load restores it, while the frame
    // after a load runs one tick more (the loaded controller owes one)
    const auto tick = [&world]
    { return world.GetGame() != nullptr ? world.GetGame()->GetClock().GetTickCount() : 0u; };
    SessionHooks& hooks = GetSessionHooks();
    hooks.addIncidentEntry = [&](const BLWString& textId, const kit::Vector&, int32_t, int32_t number)
    {
        run.record.push_back(std::string("start ") + textId.ToNarrow().GetText() + " " +
                             std::to_string(number) + " @" + std::to_string(tick()));
    };
    hooks.finishIncidentEntry = [&](int32_t number, bool solved, int32_t credits)
    {
        run.record.push_back("end " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(credits) + " @" + std::to_string(tick()));
    };
    BLSRand(77);
    std::srand(77);
    QOR::Game* game = world.GetGame();
    if (game == nullptr || !CommandManager::GetInstance()->Execute("freeplay 4100_fp1.k7m"))
        return run;
    EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay == nullptr)
        return run;
    run.started = true;
    const int32_t ticksPerMinute = kTicksPerSecond * 60;
    run.tickSeconds.reserve(static_cast<size_t>(ticksPerMinute) * kFreeplayMinutes);
    const Stopwatch watch;
    for (int32_t minute = 1; minute <= kFreeplayMinutes; ++minute)
    {
        for (int32_t i = 0; i < ticksPerMinute; ++i)
        {
            const double frame = ThreadCpuSeconds();
            world.Frame();
            run.tickSeconds.push_back(ThreadCpuSeconds() - frame);
        }
        run.record.push_back("minute " + std::to_string(minute) + " points " +
                             std::to_string(freeplay->GetPoints()) + " budget " +
                             std::to_string(freeplay->GetBudget()));
        if (minute == saveMinute && !SaveAndLoad(world, run, freeplay))
            return run;
    }
    run.wallSeconds = watch.WallSeconds();
    run.cpuSeconds = watch.CpuSeconds();
    hooks = SessionHooks();
    return run;
}

// The end line of the incident run of that number; empty when it did not
// end.
std::string EndOf(const FreeplayRun& run, int32_t number)
{
    const std::string key = "end " + std::to_string(number) + " ";
    for (const std::string& line : run.record)
    {
        if (line.rfind(key, 0) == 0)
            return line;
    }
    return std::string();
}

std::string Fixed(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

} // namespace

void MeasureFreeplay(BenchWorld& world, std::vector<Row>& rows)
{
    RegisterMedicalIncidents();
    if (!CopyFreeplayData(world) || !SetSeed(world))
    {
        rows.push_back({"freeplay session", "no parameter file", "-", "missed", ""});
        return;
    }
    const FreeplayRun first = RunFreeplay(world);
    const FreeplayRun second = RunFreeplay(world);
    // the save's body holds the sun, the ambient emitters and a radar record
    // of their own formats
    InstallSunAndAmbientParts();
    DefaultRadar radar;
    InstallDefaultRadarPart(radar);
    const FreeplayRun saved = RunFreeplay(world, kSaveMinute);
    world.ResetGame();
    if (!first.started || !second.started)
    {
        rows.push_back({"freeplay session", "did not start", "-", "missed", ""});
        return;
    }
    const double simulated = 60.0 * kFreeplayMinutes;
    const double ratio = simulated / std::max(first.cpuSeconds, 1e-9);
    const double wallRatio = simulated / std::max(first.wallSeconds, 1e-9);
    std::vector<double> ticks = first.tickSeconds;
    std::sort(ticks.begin(), ticks.end());
    const double p99 = ticks.empty() ? 0.0 : ticks[std::min(ticks.size() - 1, ticks.size() * 99 / 100)];
    int32_t starts = 0;
    for (const std::string& line : first.record)
        starts += line.rfind("start ", 0) == 0 ? 1 : 0;
    rows.push_back({"freeplay: 30 simulated minutes, times real time",
                    Fixed(ratio, 1) + "x by CPU (" + Fixed(wallRatio, 1) + "x by wall)", ">= 20x by CPU",
                    ratio >= 20.0 ? "met" : "missed",
                    std::to_string(starts) + " incidents started on the sample map"});
    rows.push_back({"freeplay: tick time p99", Fixed(p99 * 1000.0, 3) + " ms CPU", "-", "-", ""});
    rows.push_back({"freeplay: same record twice", first.record == second.record ? "yes" : "no", "yes",
                    first.record == second.record ? "met" : "missed", ""});
    // the incidents running at the save end after the load where they end in
    // a session never saved
    int32_t sameEnd = 0;
    for (const int32_t number : saved.runningAtSave)
    {
        const std::string end = EndOf(saved, number);
        sameEnd += !end.empty() && end == EndOf(first, number) ? 1 : 0;
    }
    const bool reached =
        saved.savedAndLoaded && !saved.record.empty() &&
        saved.record.back().rfind("minute " + std::to_string(kFreeplayMinutes) + " ", 0) == 0;
    const bool met = reached && !saved.runningAtSave.empty() &&
                     sameEnd == static_cast<int32_t>(saved.runningAtSave.size());
    rows.push_back({"freeplay: saved at minute 15, loaded, run to 30",
                    !saved.savedAndLoaded
                        ? "not saved or loaded"
                        : std::to_string(sameEnd) + " of " + std::to_string(saved.runningAtSave.size()) +
                              " running ended alike",
                    "all", met ? "met" : "missed", reached ? "" : "the loaded session stopped early"});
}

} // namespace worldbench
