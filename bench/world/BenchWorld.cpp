/*
 * Builds a small game installation in a temporary folder and runs the game's scene, prototypes,
 * route finder and mission code in it under a controlled clock. Start copies the sample data,
 * mounts the file devices, creates the singletons and installs the hooks; after it LoadMap brings
 * in a map with a quiet mission, and Frame moves the time and updates the game once. ResetGame
 * puts a fresh game and route finder in place between maps. The route finder's clock is replaced
 * by a counted one, whose readings also mark the real start and end of its work in a frame. The
 * destructor undoes the hooks and singletons and removes the folder.
 */
#include "BenchWorld.h"

#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionFactory.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceLang.h"
#include "ge_baselib/FSDeviceMod.h"
#include "ge_baselib/FSDeviceSave.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitHeightField.h"
#include "platform/system/SysFolders.h"
#include "render/CoreTime.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace worldbench
{

namespace
{

// The number ties three places together: the mission's own number, its registration with
// MissionFactory and the campaign number handed out for saves. They must agree for a save to find
// this mission again.
constexpr int32_t kMissionNumber = 20;

// Keeps the console quiet: counts the lines and keeps the first errors.
class BenchConsole : public BLDefaultConsole
{
public:
    // Counts a line before looking at it, so mLines includes null texts, repeats and errors alike.
    // A leading '?' is what marks an error; once twenty are held, further ones are counted but not
    // kept.
    void AddLine(const char* text) override
    {
        ++mLines;
        // each distinct error once, the first twenty of them
        if (text == nullptr || text[0] != '?' || mErrors.size() >= 20)
            return;
        for (const std::string& error : mErrors)
        {
            if (error == text)
                return;
        }
        mErrors.emplace_back(text);
    }
    int64_t mLines = 0;
    std::vector<std::string> mErrors;
};

// The core timer, moved by hand in whole milliseconds.
class BenchTime : public ICoreTime
{
public:
    // 1500 in mMs reads as 1.5 seconds. Whole milliseconds add up exactly over a long run, with no
    // rounding drift.
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    // Stays zero even when Frame has moved the time, so code that goes by the frame delta sees no
    // time pass.
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

// A mission that only lets the ticks run.
class QuietMission : public EMission
{
public:
    QuietMission() { SetMissionNumber(kMissionNumber); }
};

// A save-body part of a subsystem the benchmark leaves out (the sun, the
// ambient emitters, the radar): its tag alone.
SceneArchivePart TagOnlyPart(int32_t tag)
{
    // Writer and reader must stay a matching pair: the reader takes back the one integer the
    // writer put down, which keeps the archive in step for the part that follows. A different tag
    // makes the load of this part fail.
    return {[tag](EArchive* archive) { return archive->WriteInt(tag) > 0; },
            [tag](EArchive* archive)
            {
                int32_t read = 0;
                return archive->ReadInt(&read) > 0 && read == tag;
            }};
}

} // namespace

// The console and the time live here while the engine holds plain pointers to them, so the
// destructor of BenchWorld detaches both before this is freed. The file devices are owned here
// too. top and root hold the same path: top is the one removed at the end, root the one paths are
// built from.
struct BenchWorld::Impl
{
    std::string top;
    std::string root;
    std::string source;
    BenchConsole console;
    BenchTime time;
    std::unique_ptr<FSDeviceLocal> local;
    std::unique_ptr<FSDeviceBase> base;
    std::unique_ptr<FSDeviceLang> lang;
    std::unique_ptr<FSDeviceSave> save;
    std::unique_ptr<FSDeviceMod> mod;
    bool started = false;
};

// CPU time of the calling thread alone, so two readings can be compared only when the same thread
// took both.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time summed over all threads of the process; over an interval it can exceed the wall time.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Stopwatch::Stopwatch() : mWall(std::chrono::steady_clock::now()), mCpu(ProcessCpuSeconds()) {}

double Stopwatch::WallSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mWall).count();
}

double Stopwatch::CpuSeconds() const
{
    return ProcessCpuSeconds() - mCpu;
}

// Instructions run in user mode by one thread, or -1 when the kernel gives no counter. The count
// starts when the counter is opened, so the difference of two readings is what matters.
int64_t ThreadInstructions()
{
    // Opened once, at the first call, and kept open until the process ends. Process 0 with CPU -1
    // means the calling thread on whichever CPU it runs, so the counter belongs to the thread that
    // made the first call.
    static int descriptor = []
    {
        perf_event_attr attributes{};
        attributes.size = sizeof attributes;
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        return static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
    }();
    // The kernel may refuse, for instance by its perf settings or in a virtual machine without
    // hardware counters. The refusal is remembered, and later calls do not try again.
    if (descriptor < 0)
        return -1;
    uint64_t count = 0;
    // With no read format asked for, the kernel hands back a single 64-bit value; a shorter read
    // counts as no reading.
    if (read(descriptor, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
        return -1;
    return static_cast<int64_t>(count);
}

// A pure function of the position, so the ground is the same in each run. The two terms keep it
// within 85 of zero, and it is 0 at the origin.
float GroundHeight(float x, float y)
{
    // long, low swells: a few metres over a few hundred
    return 60.0f * std::sin(x * 0.0011f) * std::cos(y * 0.0009f) + 25.0f * std::sin((x + y) * 0.0023f);
}

// Samples GroundHeight into a square height field and makes it the world's ray cast. Heights,
// spacing and origin are all scaled by kBLToPhysics; leaving one out would put the ground out of
// place for the physics rays.
void InstallGround()
{
    std::vector<float> heights;
    heights.reserve(static_cast<size_t>(kGroundSamples) * kGroundSamples);
    // Rows run along y and columns along x, both from -kGroundHalf: column 0 lies at x =
    // -kGroundHalf, column 1 one kGroundSpacing further.
    for (int32_t row = 0; row < kGroundSamples; ++row)
    {
        for (int32_t column = 0; column < kGroundSamples; ++column)
        {
            const float x = -kGroundHalf + kGroundSpacing * static_cast<float>(column);
            const float y = -kGroundHalf + kGroundSpacing * static_cast<float>(row);
            heights.push_back(GroundHeight(x, y) * kBLToPhysics);
        }
    }
    // Shared, because the hook's function object may be copied: the field lives as long as the
    // last copy of the lambda that holds it.
    auto field = std::make_shared<kit::HeightField>();
    if (!field->Init(kGroundSamples, kGroundSamples, kGroundSpacing * kBLToPhysics,
                     -kGroundHalf * kBLToPhysics, -kGroundHalf * kBLToPhysics, std::move(heights)))
    {
        std::fprintf(stderr, "world bench: the ground does not fit\n");
        std::abort();
    }
    GetWorldHooks().physicsRaycast = [field](const kit::Vector& origin, const kit::Vector& direction,
                                             float maxDistance, kit::Vector& impact, kit::Vector& normal,
                                             float& distance)
    {
        kit::RayHit hit;
        // On a miss the caller's impact, normal and distance are left untouched.
        if (!field->RaycastClosest(origin, direction, maxDistance, hit))
            return false;
        impact = hit.impact;
        normal = hit.normal;
        distance = hit.distance;
        return true;
    };
}

BenchWorld::BenchWorld() : mImpl(std::make_unique<Impl>()) {}

BenchWorld::~BenchWorld()
{
    // Start sets the flag once the devices are mounted, before it creates the scene, so a Start
    // that fails later is still taken down here. That is why the game and the scene are tested for
    // null.
    if (!mImpl->started)
        return;
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetMission(nullptr);
    if (EScene* scene = EScene::GetInstance())
        scene->Clear();
    ERouteFinder::RemoveSceneParts();
    MissionFactory::Clear();
    GetSessionHooks() = SessionHooks();
    GetScenePartHooks() = ScenePartHooks();
    Conditions::Destroy();
    QOR::Game::Destroy();
    ERouteFinder::Destroy();
    // The time source points into Impl and must be gone before Impl is.
    SetCoreTimeSource(nullptr);
    GetWorldHooks().physicsRaycast = nullptr;
    EPrototypeManager::Destroy();
    ParticleManager::Destroy();
    ETerrainTable::Destroy();
    EScene::Destroy();
    // The devices go in the reverse of the order in which Start made them, and before the file
    // system itself.
    mImpl->mod.reset();
    mImpl->save.reset();
    mImpl->lang.reset();
    mImpl->base.reset();
    mImpl->local.reset();
    BLFileSystem::Destroy();
    // Detached late, so that what the teardown above prints still reaches the bench's console.
    BLConsole::SetCurrent(nullptr);
    // VX_BENCH_KEEP leaves the program tree (maps, saves) for a closer look
    if (std::getenv("VX_BENCH_KEEP") != nullptr)
    {
        std::fprintf(stderr, "world bench: kept %s\n", mImpl->top.c_str());
        return;
    }
    // The form with an error code does not throw for a file system error, which matters in a
    // destructor; a folder that cannot be removed is left behind silently.
    std::error_code error;
    std::filesystem::remove_all(mImpl->top, error);
}

bool BenchWorld::Start(const std::string& sourceDir)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the unique name over the six X's in place, so after the call pattern holds
    // the folder's real path.
    std::string pattern = (fs::temp_directory_path() / "vx-world-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "world bench: no temporary folder\n");
        return false;
    }
    mImpl->top = pattern;
    mImpl->root = pattern;
    mImpl->source = sourceDir;
    const fs::path root(mImpl->root);
    for (const char* folder : {"game/bin", "game/data/lang/any", "game/media", "game/mods", "xdg", "home"})
        fs::create_directories(root / folder);
    // the sample data set: specifications, prototypes, models and the
    // textures (the objects draw with textures of fixed names, the
    // selection marker and the char of burning objects among them: a
    // texture that is not there is looked for on every device again at each
    // use, which an installed game never does)
    std::error_code error;
    for (const char* folder :
         {"data/specs", "data/prototypes", "data/models", "data/textures", "media/Textures"})
    {
        fs::copy(fs::path(sourceDir) / "data" / folder, root / "game" / folder, fs::copy_options::recursive,
                 error);
        if (error)
        {
            std::fprintf(stderr, "world bench: cannot copy data/%s from %s: %s\n", folder, sourceDir.c_str(),
                         error.message().c_str());
            return false;
        }
    }
    fs::create_directories(root / "game/data/maps");

    // Set before the file devices are made, so that lookups of the home and XDG folders land in
    // the temporary tree and not in the user's own. The 1 overwrites values already set.
    setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    // The mount paths below begin with "..", so they count from game/bin: "../media" is
    // game/media.
    if (!sys::SetWorkingFolder((root / "game/bin").string()))
        return false;
    fs_execdir.SetWideText(FSDevice::FromOsPath((root / "game/bin").string() + "/"));
    fs_logfile.SetWideText(u"");
    s_language.SetWideText(u"");
    s_debuglevel.SetInt(0);
    BLConsole::SetCurrent(&mImpl->console);

    BLFileSystem::Create();
    BLFileSystem* files = BLFileSystem::GetInstance();
    mImpl->local = std::make_unique<FSDeviceLocal>();
    mImpl->base = std::make_unique<FSDeviceBase>();
    mImpl->lang = std::make_unique<FSDeviceLang>();
    mImpl->save = std::make_unique<FSDeviceSave>();
    files->Mount(BLWString(u"base:"), BLWString(u"../media/"));
    files->Mount(BLWString(u"base"), BLWString(u"../media"));
    files->Mount(BLWString(u"base:"), BLWString(u"lang:"));
    mImpl->mod = std::make_unique<FSDeviceMod>();
    files->Mount(BLWString(u"mod"), BLWString(u"../media"));
    NetInstallBitStreamFactory();
    mImpl->started = true;

    EScene* scene = EScene::Create();
    if (scene == nullptr)
        return false;
    scene->LoadMaterials();
    scene->LoadAnimationInfo();
    ETerrainTable::Create()->Load("mod:Specs/terrain.xml");
    if (EPrototypeManager::Create() == nullptr)
        return false;
    ParticleManager::Create();
    InstallKitFileReader();
    if (!GameEntityClassesRegistered())
        return false;
    k7_loadbinary.SetInt(2);
    EPrototypeManager::GetInstance()->ScanPrototypes();

    // Looks up the prototypes the benchmark needs once now, so a missing one stops the start with
    // its name printed and not a measurement halfway through.
    if (Prototype(kVehicleFile) == nullptr)
        return false;
    for (const char16_t* file : {kHouseFile, kCrateFile, kPersonFile})
    {
        if (Prototype(file) == nullptr)
            return false;
    }

    // Must come before the first LoadMap, which asks the factory for a mission of this number.
    if (!MissionFactory::Register(kMissionNumber, [] { return new QuietMission(); }))
        return false;
    // a save names the mission to start again by the campaign's number
    GetSessionHooks().campaignCurrentMission = [] { return kMissionNumber; };
    ScenePartHooks& parts = GetScenePartHooks();
    parts.sun = TagOnlyPart(25);
    parts.ambientEmitters = TagOnlyPart(40);
    parts.radar = TagOnlyPart(41);
    InstallGround();
    SetCoreTimeSource(&mImpl->time);
    // Also makes the first game: Start itself creates neither a game nor a route finder.
    ResetGame();
    return true;
}

// Returns null, after naming the file on stderr, when the prototype is not known.
EPrototype* BenchWorld::Prototype(const char16_t* file) const
{
    EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(BLWString(file));
    if (prototype == nullptr)
        std::fprintf(stderr, "world bench: no prototype %s\n", BLWString(file).ToNarrow().GetText());
    return prototype;
}

const std::string& BenchWorld::GetSourceDir() const
{
    return mImpl->source;
}

// A path for the operating system, while Mod gives the game's own form: "maps/a" becomes
// game/data/maps/a under the root here and "mod:maps/a" there.
std::string BenchWorld::DataPath(const std::string& relative) const
{
    return mImpl->root + "/game/data/" + relative;
}

BLWString BenchWorld::Mod(const std::string& relative)
{
    return BLWString(("mod:" + relative).c_str());
}

// Takes down mission, scene content, game and route finder, then makes the last two anew;
// prototypes, terrain table and devices stay loaded. Start calls it when there is no game yet,
// hence the null tests.
void BenchWorld::ResetGame()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetMission(nullptr);
    if (EScene* scene = EScene::GetInstance())
        scene->Clear();
    ERouteFinder::RemoveSceneParts();
    Conditions::Destroy();
    QOR::Game::Destroy();
    ERouteFinder::Destroy();
    // Points at the singleton just destroyed and is not owned here; it is set again below.
    mGame = nullptr;

    // every map starts at the same core time
    mImpl->time.mMs = 0;
    ERouteFinder::Create();
    // the route finder's own map chunk and save block
    ERouteFinder::InstallSceneParts();
    mClockTime = 0.0;
    // The route finder sees a clock that moves by kRouterClockStep at each reading, so how long it
    // believes it has worked depends on its number of readings and not on the machine's speed. The
    // real time is noted on the side. The lambda keeps this, so the route finder must not outlive
    // the BenchWorld.
    ERouteFinder::GetInstance()->SetClock(
        [this]()
        {
            mClockTime += kRouterClockStep;
            ++mClockReads;
            mSliceEnd = std::chrono::steady_clock::now();
            // A default time point marks that the clock has not been read since Frame cleared it.
            // The first reading sets the start values; later ones move just the end, so the slice
            // runs from the first reading to the last.
            if (mSliceStart == std::chrono::steady_clock::time_point())
            {
                mSliceStart = mSliceEnd;
                mSliceCpuStart = ThreadCpuSeconds();
                mSliceInstructionsStart = ThreadInstructions();
            }
            return mClockTime;
        });
    mGame = QOR::Game::Create();
    mGame->SetGameType(0);
}

// Expects Start to have succeeded. The map comes first, then the quiet mission, then one update at
// an unchanged core time: it calls UpdateFrame directly, not Frame, so after ResetGame the first
// update runs at time 0.
bool BenchWorld::LoadMap(const std::string& relative)
{
    if (!mGame->LoadMap(Mod(relative)))
        return false;
    mGame->SetMission(MissionFactory::Create(kMissionNumber));
    if (mGame->GetMission() == nullptr)
        return false;
    mGame->UpdateFrame(1);
    return true;
}

void BenchWorld::Frame()
{
    // Time moves before the update, so the game sees the new time within this frame.
    mImpl->time.mMs += kFrameMs;
    // Start and end are made equal, so a frame in which the route finder never reads its clock
    // gives a slice of 0 seconds. The -1 values mark the CPU and instruction starts as not taken.
    mSliceStart = std::chrono::steady_clock::time_point();
    mSliceEnd = mSliceStart;
    mSliceCpuStart = -1.0;
    mSliceInstructionsStart = -1;
    mGame->UpdateFrame(1);
}

// Wall time between the first and the last clock reading of the latest frame; a single reading
// gives 0. Work after the last reading is not included.
double BenchWorld::GetLastRouterSliceSeconds() const
{
    return std::chrono::duration<double>(mSliceEnd - mSliceStart).count();
}

int64_t BenchWorld::GetConsoleLines() const
{
    return mImpl->console.mLines;
}

// Hands out a copy, so the caller's list does not change when more errors arrive.
std::vector<std::string> BenchWorld::GetConsoleErrors() const
{
    return mImpl->console.mErrors;
}

} // namespace worldbench
