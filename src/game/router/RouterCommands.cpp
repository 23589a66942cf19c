// The router's maintenance and timing console commands: the load-time
// passes on demand, the street networks' rebuild and connectivity check,
// timings of the collision queries with a test vehicle, the open houses'
// entrances, and a street search with the test vehicle.

#include "game/map/EStreet.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterStreetSearch.h"
#include "game/router/EStreetNetwork.h"
#include "game/router/RouterSettings.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/CommandManager.h"
#include "render/GameClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr const char16_t* kTestVehiclePrototype = u"mod:Prototypes/Vehicles/Ambulance/rtw.k7p";
// Used both as the number of samples to prepare and as the divisor of the per-call time, so the
// two stay in step.
constexpr int32_t kTimingCalls = 100000;
// The picked volumes are tested each against each, so the work grows with the square: 1000 picks
// give up to 1,000,000 tests.
constexpr int32_t kPickedVolumes = 1000;
constexpr float kTestHeight = -780.0f;
// Half the side of the tested region: coordinates run from -4000 to +4000, a span of 8000.
constexpr float kWorldExtent = 4000.0f;
// The volume kind of a virtual object's area.
constexpr int32_t kAreaVolume = 3;

// The source lives inside the function so that it is constructed on first use. A setter called
// while other globals are still being initialised therefore finds it ready.
RouterEnvironmentSource& Source()
{
    static RouterEnvironmentSource source;
    return source;
}

double Now()
{
    return GameClock::Instance()->GetTime();
}

// A coordinate in [-4000, 4000] from the seeded generator.
float RandomCoordinate()
{
    // The quotient runs from 0 to 1, so a draw of 0 gives -4000, half the maximum gives about 0
    // and the maximum gives 4000. Both operands are cast first, as an integer division would leave
    // almost only 0.
    return static_cast<float>(BLRand()) / static_cast<float>(kBLRandMax) * (2.0f * kWorldExtent) -
           kWorldExtent;
}

// A turn about z by an angle in [-pi, pi].
kit::Matrix3 RandomTurn()
{
    const float a = static_cast<float>(BLRand()) / static_cast<float>(kBLRandMax) * 6.2831855f - 3.1415927f;
    // The third row and column are those of the identity, so z is left alone. For a quarter turn
    // the upper left block is (0, -1; 1, 0).
    kit::Matrix3 rotation;
    rotation(0, 0) = std::cos(a);
    rotation(0, 1) = -std::sin(a);
    rotation(0, 2) = 0.0f;
    rotation(1, 0) = std::sin(a);
    rotation(1, 1) = std::cos(a);
    rotation(1, 2) = 0.0f;
    rotation(2, 0) = 0.0f;
    rotation(2, 1) = 0.0f;
    rotation(2, 2) = 1.0f;
    return rotation;
}

// The test vehicle from the ambulance prototype, in the scene (which
// registers it with the router); null after printing the message when the
// prototype is missing or gives no object.
EGenericObject* MakeTestVehicle(const char* missing)
{
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    EScene* scene = EScene::GetInstance();
    // The prototype is looked up only when both the manager and the scene exist, so a prototype
    // that is not null also proves the scene is there for the creation below.
    EPrototype* prototype = manager != nullptr && scene != nullptr
                                ? manager->GetPrototype(BLWString(kTestVehiclePrototype))
                                : nullptr;
    EGenericObject* vehicle =
        prototype != nullptr ? EActor::AsGenericObject(scene->CreateObject(prototype, -1)) : nullptr;
    if (vehicle == nullptr)
        ConsolePrintf("%s", missing);
    // The caller must hand a vehicle that is not null to RemoveTestVehicle, unless it means to
    // leave it in the scene as the street search does.
    return vehicle;
}

void RemoveTestVehicle(EGenericObject* vehicle)
{
    // the scene deletes what it removes, except in the editor, where the
    // editor's undo decides: the test vehicle is no undo step
    EScene* scene = EScene::GetInstance();
    // Settled before the removal, since the vehicle may be gone afterwards. Exactly one side
    // deletes it: the scene in the running game, this function in the editor or when there is no
    // scene at all.
    const bool deletes = scene != nullptr && !IsEditorMode();
    if (scene != nullptr)
        scene->RemoveActor(vehicle);
    if (!deletes)
        delete vehicle;
}

constexpr const char* kTimingMissing = "?test_getspeed: no prototype found";

bool OptimiseBoxesCommand(const BLString&)
{
    // The environment is asked for on each call and not kept, so a changed source takes effect
    // with the next command. Without one the command does nothing and still returns true.
    if (ERouterEnvironment* environment = GetRouterCommandEnvironment())
        environment->OptimiseBoxes();
    return true;
}

bool OptimiseAvoidanceCommand(const BLString&)
{
    if (ERouterEnvironment* environment = GetRouterCommandEnvironment())
        environment->OptimiseAvoidance();
    return true;
}

bool RemoveEnclosedCommand(const BLString&)
{
    if (ERouterEnvironment* environment = GetRouterCommandEnvironment())
        environment->RemoveEnclosedObjects();
    return true;
}

bool UpdateStreetsCommand(const BLString&)
{
    if (ERouterEnvironment* environment = GetRouterCommandEnvironment())
    {
        environment->GetStreetNetwork(ERouterEnvironment::kCarStreets).RebuildFromScene();
        environment->GetStreetNetwork(ERouterEnvironment::kWaterStreets).RebuildFromScene();
    }
    return true;
}

bool CheckStreetsCommand(const BLString&)
{
    // The two networks are tested independently: a failure of the first is printed and the second
    // is still checked. The result shows only in the console text, as the command returns true
    // either way.
    ERouterEnvironment* environment = GetRouterCommandEnvironment();
    if (environment == nullptr)
        return true;
    if (environment->GetStreetNetwork(ERouterEnvironment::kCarStreets).IsConnected())
        ConsolePrintf("StreetCheck ST_CARSTREET succeded");
    else
        ConsolePrintf("StreetCheck ST_CARSTREET failed: nodes not connected");
    if (environment->GetStreetNetwork(ERouterEnvironment::kWaterStreets).IsConnected())
        ConsolePrintf("StreetCheck ST_WATERSTREET succeded");
    else
        ConsolePrintf("StreetCheck ST_WATERSTREET failed: nodes not connected");
    return true;
}

bool TestGetSpeedCommand(const BLString&)
{
    ERouterEnvironment* environment = GetRouterCommandEnvironment();
    // Made before the environment is tested, so a missing prototype is reported and gives false
    // even when there is no environment to time.
    EGenericObject* vehicle = MakeTestVehicle(kTimingMissing);
    if (vehicle == nullptr)
        return false;
    if (environment != nullptr)
    {
        // A fixed seed gives the same positions on every run, so timings can be compared. It is
        // set after the vehicle is made, so that random numbers drawn during the creation cannot
        // shift the sequence.
        BLSRand(100);
        std::vector<kit::Vector> positions(kTimingCalls);
        for (kit::Vector& position : positions)
        {
            // Three separate statements fix the order of the draws. As arguments of one call they
            // could be evaluated in any order, and the positions could differ between compilers.
            const float x = RandomCoordinate();
            const float y = RandomCoordinate();
            const float z = RandomCoordinate();
            position = kit::Vector(x, y, z, 1.0f);
        }
        // The clock starts only after all positions exist, which keeps the random generator out of
        // the measured time.
        const double t0 = Now();
        for (const kit::Vector& position : positions)
            environment->GetSpeedFactorFor(vehicle, position);
        const double t1 = Now();
        ConsolePrintf("test_getspeed: %.4f", t1 - t0);
    }
    RemoveTestVehicle(vehicle);
    return true;
}

// One prepared sample for a collision query, made ahead so that the timed loop does nothing but
// read it.
struct Placement
{
    kit::Vector position;
    kit::Matrix3 rotation;
};

std::vector<Placement> RandomPlacements()
{
    // Reseeding here gives test_hascollision and test_findcollisions the same placements, so their
    // times can be set side by side.
    BLSRand(100);
    std::vector<Placement> placements(kTimingCalls);
    for (Placement& placement : placements)
    {
        const float x = RandomCoordinate();
        const float y = RandomCoordinate();
        placement.position = kit::Vector(x, y, kTestHeight, 1.0f);
        // Each placement takes its draws in the order x, y, angle; changing that order changes all
        // the placements that follow.
        placement.rotation = RandomTurn();
    }
    return placements;
}

// The seconds are a double, so the division by the whole count keeps its fraction: 2.5 s over
// 100000 calls prints 0.0250 ms. The count must not be 0.
void PrintTiming(const char* name, int32_t count, double seconds)
{
    ConsolePrintf("%s: num: %d    total: %.4f s    per call: %.4f ms", name, count, seconds,
                  seconds / count * 1000.0);
}

// Times one collision query over the random placements of a test vehicle;
// false when no test vehicle can be made.
template <class Query>
bool TimeCollisionQuery(const char* name, Query query)
{
    // The query is a template parameter, so the lambda is called directly and no function wrapper
    // adds to each measured call.
    ERouterEnvironment* environment = GetRouterCommandEnvironment();
    EGenericObject* vehicle = MakeTestVehicle(kTimingMissing);
    if (vehicle == nullptr)
        return false;
    if (environment != nullptr)
    {
        const std::vector<Placement> placements = RandomPlacements();
        const double t0 = Now();
        for (const Placement& placement : placements)
            query(*environment, vehicle, placement);
        // The elapsed time is computed as an argument, before PrintTiming runs, so the console
        // output is not measured.
        PrintTiming(name, kTimingCalls, Now() - t0);
    }
    // Reached without an environment too, because the vehicle was made regardless of it.
    RemoveTestVehicle(vehicle);
    return true;
}

bool TestHasCollisionCommand(const BLString&)
{
    return TimeCollisionQuery(
        "test_hascollision",
        [](ERouterEnvironment& environment, EGenericObject* vehicle, const Placement& placement)
        { environment.HasCollision(vehicle, placement.position, placement.rotation, 0, 0.0f); });
}

bool TestFindCollisionsCommand(const BLString&)
{
    return TimeCollisionQuery(
        "test_findcollisions",
        [](ERouterEnvironment& environment, EGenericObject* vehicle, const Placement& placement)
        {
            // A new set for each call keeps the results from piling up; making and destroying it
            // is part of the measured time.
            EVolumeSet found;
            environment.FindCollisions(vehicle, placement.position, placement.rotation, found, 0, 0.0f);
        });
}

bool TestIntersectsCommand(const BLString&)
{
    ERouterEnvironment* environment = GetRouterCommandEnvironment();
    EGenericObject* vehicle = MakeTestVehicle(kTimingMissing);
    if (vehicle == nullptr)
        return false;
    EVolumeSet found;
    if (environment != nullptr)
        environment->QueryBox(kit::Vector(-kWorldExtent, -kWorldExtent, -kWorldExtent, 1.0f),
                              kit::Vector(kWorldExtent, kWorldExtent, kWorldExtent, 1.0f), found, 0);
    // This also catches a missing environment, which leaves the set empty, and it keeps the modulo
    // below from dividing by 0.
    if (found.size() <= 1)
    {
        ConsolePrintf("?not enough boxes");
        RemoveTestVehicle(vehicle);
        return true;
    }
    // Copied into a vector because the random pick needs access by index.
    const std::vector<ECollisionObject*> volumes(found.begin(), found.end());
    BLSRand(100);
    std::vector<ECollisionObject*> picked(kPickedVolumes);
    // Picks are made with replacement, so a volume can occur several times and two volumes are
    // enough to fill all 1000 places. With 5 volumes a draw of 7 picks index 2.
    for (ECollisionObject*& volume : picked)
        volume = volumes[static_cast<size_t>(BLRand()) % volumes.size()];
    const double t0 = Now();
    for (ECollisionObject* volume : picked)
    {
        // The cast below holds only for volumes that are boxes, so areas are left out on this
        // side. They can still appear as the other volume.
        if (volume->GetKind() == kAreaVolume)
            continue;
        const auto* box = static_cast<const ECollisionBox*>(volume);
        for (const ECollisionObject* other : picked)
            box->Intersects(*other);
    }
    const double seconds = Now() - t0;
    constexpr int32_t kTests = kPickedVolumes * kPickedVolumes;
    ConsolePrintf("test_intersects: num: %d    total: %.4f s    per call:    %.4f ms", kTests, seconds,
                  seconds / kTests * 1000.0);
    RemoveTestVehicle(vehicle);
    return true;
}

// Every open house of the scene, in identifier order.
std::vector<EOpenHouse*> OpenHouses()
{
    // Collected into a list first, so that the commands act on the houses after the walk over the
    // map has ended. No scene or no map of this kind gives an empty list.
    std::vector<EOpenHouse*> houses;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* map = scene != nullptr ? scene->GetMapOfKind(kActorOpenHouse) : nullptr;
    if (map == nullptr)
        return houses;
    for (const EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
    {
        if (EOpenHouse* house = EActor::AsOpenHouse(node->mValue))
            houses.push_back(house);
    }
    return houses;
}

bool OpenHousesCommand(const BLString&)
{
    for (EOpenHouse* house : OpenHouses())
        house->OpenInterior(true);
    return true;
}

bool CloseHousesCommand(const BLString&)
{
    for (EOpenHouse* house : OpenHouses())
        house->CloseEntrance(true);
    return true;
}

// Exactly four numbers; false for any other count.
bool ReadFourNumbers(const BLString& args, float (&values)[4])
{
    // A null text is replaced by an empty one, since a std::string must not be built from a null
    // pointer. The stream then splits the words at any white space.
    std::istringstream words(args.GetText() != nullptr ? args.GetText() : "");
    std::vector<std::string> tokens;
    for (std::string token; words >> token;)
        tokens.push_back(token);
    // The count is tested before anything is written, so on false the caller's values are
    // untouched.
    if (tokens.size() != 4)
        return false;
    // Only the number of words is checked: strtof gives 0 for a word that is no number and reads
    // "12abc" as 12.
    for (size_t i = 0; i < 4; ++i)
        values[i] = std::strtof(tokens[i].c_str(), nullptr);
    return true;
}

// A street search with the test vehicle, which stays in the scene: from
// (x1, y1) to (x2, y2) at the test height with exactly four arguments,
// otherwise from and to (0, 0).
bool StreetSearchCommand(const BLString& args)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!ReadFourNumbers(args, values))
        std::fill(std::begin(values), std::end(values), 0.0f);
    EGenericObject* vehicle = MakeTestVehicle("?no prototype found");
    if (vehicle == nullptr)
        return true;
    // The vehicle is moved before the search starts, because the start position is read back from
    // it.
    vehicle->SetPosition(kit::Vector(values[0], values[1], kTestHeight, 1.0f));
    const EPositionTarget target(kit::Vector(values[2], values[3], kTestHeight, 1.0f));
    // Without a route finder the vehicle is still created and placed, but no search is started.
    if (ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        finder->StartStreetSearch(vehicle, vehicle->GetPosition(), vehicle->GetRotation(), &target, 0,
                                  ERouterStreetSearch::kCarStreets, ERouterStreetSearch::kCostLength);
        finder->Update();
    }
    return true;
}

} // namespace

// The handlers look up the environment when they run, so these globals can be constructed before
// any route finder exists.
ConsoleCommand g_rfOptBox("rfOptBox", OptimiseBoxesCommand);
ConsoleCommand g_rfOptAvoid("rfOptAvoid", OptimiseAvoidanceCommand);
ConsoleCommand g_k7_rf_rabso("k7_rf_rabso", RemoveEnclosedCommand);
ConsoleCommand g_update_streets("update_streets", UpdateStreetsCommand);
ConsoleCommand g_rfCheckStreets("rfCheckStreets", CheckStreetsCommand);
ConsoleCommand g_test_getspeed("test_getspeed", TestGetSpeedCommand);
ConsoleCommand g_test_hascollision("test_hascollision", TestHasCollisionCommand);
ConsoleCommand g_test_findcollisions("test_findcollisions", TestFindCollisionsCommand);
ConsoleCommand g_test_intersects("test_intersects", TestIntersectsCommand);
ConsoleCommand g_oh("oh", OpenHousesCommand);
ConsoleCommand g_ch("ch", CloseHousesCommand);
ConsoleCommand g_rss("rss", StreetSearchCommand);

// Replaces the earlier source. Passing an empty one brings back the route finder's own
// environment.
void SetRouterCommandEnvironment(RouterEnvironmentSource source)
{
    Source() = std::move(source);
}

ERouterEnvironment* GetRouterCommandEnvironment()
{
    const RouterEnvironmentSource& source = Source();
    // A source that is set decides alone: when it returns null the commands get null, with no
    // fallback to the route finder.
    if (source)
        return source();
    ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr ? &finder->GetEnvironment() : nullptr;
}

// The body is empty because the reference is what counts: a call from elsewhere makes the linker
// take this object file out of a static library, and the global commands with it.
void KeepRouterCommands() {}
