/*
 * Builds a benchmark map from a plan and its seed, saves it as a map file, and later drives and
 * hashes the units of such a map. GenerateMap works on the shared EScene: streets first, then the
 * actors, each on a spot that FindSpot draws at random and Occupancy keeps free, then the goals
 * and the choice of fires, and last the file. The identifiers given out here tie the two halves
 * together. OrderUnits, IgniteFires and HashPositions look actors up by them, so they need the
 * saved map loaded into the scene again.
 */
#include "WorldMapGenerator.h"

#include "BenchWorld.h"

#include "game/map/EStreet.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/Conditions.h"
#include "game/world/EActor.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace worldbench
{

namespace
{

// The map container: tag "QORM", the version with conditions and shadow
// values, and the shadow values the editor writes by default.
constexpr int32_t kMapTag = 0x4D524F51;
constexpr int32_t kMapVersion = 259;
constexpr int32_t kShadowObject = 64;
constexpr int32_t kShadowTerrain = 64;

// The street grid and the room the generator keeps free around it.
constexpr float kStreetSpacing = 3072.0f;
// With an odd count the middle line runs through 0: the five lines lie at -6144, -3072, 0, 3072
// and 6144.
constexpr int32_t kStreetLines = 5;
constexpr float kStreetReach = 7200.0f;
constexpr float kStreetClearance = 150.0f;
// Everything stays this far inside the ground.
constexpr float kPlaceHalf = 7600.0f;
// Must stay below about 10,748, the distance from the centre of the placing square to its corner
// (7600 times the root of 2). Beyond that a unit in the middle has no possible goal, and the goal
// loop in GenerateMap would not end.
constexpr float kMinGoalDistance = 5000.0f;
// The room each kind keeps around its centre.
constexpr float kVehicleRadius = 260.0f;
constexpr float kHouseRadius = 215.0f;
constexpr float kSmallRadius = 40.0f;

// Identifier ranges per kind, so that records and hashes stay in one order;
// the identifiers after each are left for the actor's own fire objects and
// parts, which the scene numbers on from it.
constexpr int32_t kFirstHouseId = 100000;
constexpr int32_t kFirstCrateId = 200000;
constexpr int32_t kFirstPersonId = 300000;
constexpr int32_t kFirstVehicleId = 400000;
// At this stride 6,250 actors of a kind fit into its range: house 6249 gets 199984, while house
// 6250 would get 200000, the first crate's identifier.
constexpr int32_t kIdStride = 16;

float StreetLine(int32_t index)
{
    return kStreetSpacing * static_cast<float>(index - kStreetLines / 2);
}

// A coordinate in -half ... half from the generator.
float RandomCoordinate(float half)
{
    return (2.0f * BLRand01() - 1.0f) * half;
}

// Treats each street line as endless, so the strip beyond kStreetReach is kept free as well. A
// point exactly at the clearance counts as free; a vehicle's centre, asked with 150 + 260, stays
// at least 410 from every line.
bool NearStreet(float x, float y, float clearance)
{
    for (int32_t i = 0; i < kStreetLines; ++i)
    {
        const float line = StreetLine(i);
        if (std::fabs(x - line) < clearance || std::fabs(y - line) < clearance)
            return true;
    }
    return false;
}

// What is already placed: centres and radii, in a coarse grid of cells.
class Occupancy
{
public:
    // IsFree looks two cells to each side, which is sure to find any centre nearer than 1024. The
    // largest pair of radii, two vehicles, needs 520; a smaller cell or larger radii must keep
    // that relation.
    static constexpr float kCell = 512.0f;
    // The grid spans -8704 to 8704, wider than the placing square.
    static constexpr int32_t kCells = 34;

    bool IsFree(float x, float y, float radius) const
    {
        const int32_t cx = CellOf(x);
        const int32_t cy = CellOf(y);
        // (two radii together stay below two cells)
        for (int32_t dy = -2; dy <= 2; ++dy)
        {
            for (int32_t dx = -2; dx <= 2; ++dx)
            {
                const int32_t gx = cx + dx;
                const int32_t gy = cy + dy;
                // Positions within kPlaceHalf fall into cells 2 to 31, so their search stays
                // inside the grid; this matters for positions nearer the rim.
                if (gx < 0 || gy < 0 || gx >= kCells || gy >= kCells)
                    continue;
                for (const Spot& spot : mCells[static_cast<size_t>(gy * kCells + gx)])
                {
                    if (std::hypot(spot.x - x, spot.y - y) < spot.radius + radius)
                        return false;
                }
            }
        }
        return true;
    }
    void Add(float x, float y, float radius)
    {
        mCells[static_cast<size_t>(CellOf(y) * kCells + CellOf(x))].push_back({x, y, radius});
    }

private:
    struct Spot
    {
        float x;
        float y;
        float radius;
    };
    // The grid is centred on 0: a coordinate of 600 gives (600 + 8704) / 512 = 18.2, cell 18.
    // Values outside are clamped to the edge cells, so the index into mCells is valid for them
    // too.
    static int32_t CellOf(float v)
    {
        const auto cell = static_cast<int32_t>(std::floor((v + kCell * kCells / 2) / kCell));
        return cell < 0 ? 0 : (cell >= kCells ? kCells - 1 : cell);
    }
    std::vector<Spot> mCells[kCells * kCells];
};

// A free spot off the streets; false when none was found in many tries.
bool FindSpot(Occupancy& occupied, float radius, float& x, float& y)
{
    for (int32_t attempt = 0; attempt < 5000; ++attempt)
    {
        // Two statements fix the order of the draws, x before y; as arguments of one call their
        // order would be open and the same seed could give another map.
        x = RandomCoordinate(kPlaceHalf);
        y = RandomCoordinate(kPlaceHalf);
        if (!NearStreet(x, y, kStreetClearance + radius) && occupied.IsFree(x, y, radius))
        {
            // The spot is taken here, before the actor exists, so callers need not add it
            // themselves.
            occupied.Add(x, y, radius);
            return true;
        }
    }
    std::fprintf(stderr, "world bench: no free spot of radius %.0f left\n", static_cast<double>(radius));
    return false;
}

// Lays two sets of kStreetLines straight streets, the first running along x and the second along
// y, each from two end points. It draws no random numbers, so the seed does not affect the grid.
bool LayStreets(EScene* scene, GeneratedMap& out)
{
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        for (int32_t i = 0; i < kStreetLines; ++i)
        {
            auto* street = static_cast<EStreet*>(scene->CreateStreet());
            if (street == nullptr)
                return false;
            street->SetStreetType(EStreet::kCarStreet);
            street->SetTerrainType(BLString(EStreet::kDefaultTerrain));
            const float line = StreetLine(i);
            const EPolygonPoint* first = nullptr;
            for (const float along : {-kStreetReach, kStreetReach})
            {
                const float x = axis == 0 ? along : line;
                const float y = axis == 0 ? line : along;
                const EPolygonPoint* point =
                    street->GetCentreLine().AddPoint(kit::Vector(x, y, GroundHeight(x, y)), false);
                first = first != nullptr ? first : point;
            }
            // The width is set once, on the street's first point.
            street->SetWidth(first, EStreet::kDefaultWidth, false);
            ++out.streets;
        }
    }
    return true;
}

// Fails when the scene gives the actor another identifier than the one asked for, because the
// orders and the list of fires name actors by the computed number.
bool Place(EScene* scene, EPrototype* prototype, int32_t id, float x, float y)
{
    EActor* actor = scene->CreateObject(prototype, id);
    EGenericObject* object = actor != nullptr ? EActor::AsGenericObject(actor) : nullptr;
    if (object == nullptr || object->GetId() != id)
    {
        std::fprintf(stderr, "world bench: cannot place actor %d\n", id);
        return false;
    }
    object->SetPosition(kit::Vector(x, y, GroundHeight(x, y)));
    return true;
}

// The order of the writes is the layout of the file. The first failing write skips the rest, but
// the file is closed either way.
bool WriteMap(EScene* scene, const BLWString& path)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    BLFile* file = files->Open(path, BLFM_WRITE, false, 0);
    if (file == nullptr)
        return false;
    Conditions conditions;
    const bool written = maprecord::WriteInt(file, kMapTag) && maprecord::WriteInt(file, kMapVersion) &&
                         scene->SaveMap(file) && conditions.WriteMapChunk(file) &&
                         maprecord::WriteInt(file, kShadowObject) &&
                         maprecord::WriteInt(file, kShadowTerrain);
    files->Close(file);
    return written;
}

} // namespace

// The same plan gives the same random draws, in the order vehicles, houses, crates, persons,
// goals; changing the count of one kind therefore moves everything drawn after it. On false, out
// may be partly filled.
bool GenerateMap(BenchWorld& world, const MapPlan& plan, const std::string& relativeFile, GeneratedMap& out)
{
    out = GeneratedMap();
    EScene* scene = EScene::GetInstance();
    world.ResetGame();
    // Seeded after the reset, so that random numbers drawn during it cannot shift the map.
    BLSRand(plan.seed);
    if (plan.streets && !LayStreets(scene, out))
    {
        std::fprintf(stderr, "world bench: cannot lay the streets\n");
        return false;
    }

    EPrototype* house = world.Prototype(kHouseFile);
    EPrototype* crate = world.Prototype(kCrateFile);
    EPrototype* person = world.Prototype(kPersonFile);
    EPrototype* vehicle = world.Prototype(kVehicleFile);
    if (house == nullptr || crate == nullptr || person == nullptr || vehicle == nullptr)
        return false;

    // the large ones first, so that the small ones fill the gaps
    Occupancy occupied;
    // Kept for the goal distances below, which are measured in x and y only; the height stays 0.
    std::vector<kit::Vector> vehicleSpots(static_cast<size_t>(plan.vehicles));
    std::vector<kit::Vector> personSpots(static_cast<size_t>(plan.persons));
    std::vector<int32_t> flammable;
    float x = 0.0f;
    float y = 0.0f;
    for (int32_t i = 0; i < plan.vehicles; ++i)
    {
        if (!FindSpot(occupied, kVehicleRadius, x, y) ||
            !Place(scene, vehicle, kFirstVehicleId + i * kIdStride, x, y))
            return false;
        vehicleSpots[static_cast<size_t>(i)] = kit::Vector(x, y, 0.0f);
    }
    for (int32_t i = 0; i < plan.houses; ++i)
    {
        if (!FindSpot(occupied, kHouseRadius, x, y) ||
            !Place(scene, house, kFirstHouseId + i * kIdStride, x, y))
            return false;
        flammable.push_back(kFirstHouseId + i * kIdStride);
    }
    for (int32_t i = 0; i < plan.crates; ++i)
    {
        if (!FindSpot(occupied, kSmallRadius, x, y) ||
            !Place(scene, crate, kFirstCrateId + i * kIdStride, x, y))
            return false;
        flammable.push_back(kFirstCrateId + i * kIdStride);
    }
    for (int32_t i = 0; i < plan.persons; ++i)
    {
        if (!FindSpot(occupied, kSmallRadius, x, y) ||
            !Place(scene, person, kFirstPersonId + i * kIdStride, x, y))
            return false;
        personSpots[static_cast<size_t>(i)] = kit::Vector(x, y, 0.0f);
    }
    // the units in identifier order; the orders alternate between persons
    // and vehicles, so that the moving ones are mixed
    for (int32_t i = 0; i < plan.persons; ++i)
        out.units.push_back(kFirstPersonId + i * kIdStride);
    for (int32_t i = 0; i < plan.vehicles; ++i)
        out.units.push_back(kFirstVehicleId + i * kIdStride);
    int32_t persons = 0;
    int32_t vehicles = 0;
    while (static_cast<int32_t>(out.orders.size()) < plan.movingUnits &&
           (persons < plan.persons || vehicles < plan.vehicles))
    {
        // Vehicles go first and the kinds take turns until one runs out: 2 vehicles and 3 persons
        // give V, P, V, P, P. Asking for more moving units than exist orders each unit once.
        const bool takeVehicle = vehicles < plan.vehicles && (persons >= plan.persons || vehicles <= persons);
        const int32_t index = takeVehicle ? vehicles++ : persons++;
        const int32_t id = (takeVehicle ? kFirstVehicleId : kFirstPersonId) + index * kIdStride;
        const kit::Vector& at =
            takeVehicle ? vehicleSpots[static_cast<size_t>(index)] : personSpots[static_cast<size_t>(index)];
        // a far goal off the streets
        float gx = 0.0f;
        float gy = 0.0f;
        // Draws until the goal is far enough away and off the streets; there is no limit on the
        // tries.
        do
        {
            gx = RandomCoordinate(kPlaceHalf);
            gy = RandomCoordinate(kPlaceHalf);
        } while (std::hypot(gx - at.x, gy - at.y) < kMinGoalDistance || NearStreet(gx, gy, kStreetClearance));
        out.orders.push_back({id, kit::Vector(gx, gy, GroundHeight(gx, gy))});
    }
    // the burning ones: spread over the houses and crates
    const int32_t count = static_cast<int32_t>(flammable.size());
    // Even steps through the list: 10 flammable actors and 4 fires pick entries 0, 2, 5 and 7.
    // With more fires than actors, entries repeat. The product is taken in 64 bits so that it
    // cannot overflow.
    for (int32_t i = 0; i < plan.burning && count > 0; ++i)
        out.burning.push_back(flammable[static_cast<size_t>(static_cast<int64_t>(i) * count / plan.burning)]);

    // Counted and saved before Clear empties the scene.
    out.actors = scene->GetActors().GetCount();
    const bool written = WriteMap(scene, BenchWorld::Mod(relativeFile));
    scene->Clear();
    if (!written)
        std::fprintf(stderr, "world bench: cannot write %s\n", relativeFile.c_str());
    return written;
}

// Returns how many units were found and ordered; identifiers without an actor in the scene are
// skipped.
int32_t OrderUnits(const GeneratedMap& map)
{
    EScene* scene = EScene::GetInstance();
    int32_t given = 0;
    for (const UnitOrder& order : map.orders)
    {
        EGenericObject* unit = scene->GetGenericObject(order.id);
        if (unit == nullptr)
            continue;
        unit->GoToPosition(4, nullptr, order.goal, false);
        ++given;
    }
    return given;
}

// Lights only the first fire object of each listed actor and counts those that report burning
// afterwards, so the result can be lower than the length of the list.
int32_t IgniteFires(const GeneratedMap& map)
{
    EScene* scene = EScene::GetInstance();
    int32_t burning = 0;
    for (const int32_t id : map.burning)
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr || object->mFireObjects.empty())
            continue;
        if (EFireObject* fire = EActor::AsFireObject(object->mFireObjects.front()))
        {
            fire->Ignite();
            burning += fire->IsFireBurning() ? 1 : 0;
        }
    }
    return burning;
}

// A 64-bit FNV-1a hash over each identifier and the raw bits of its position. The order of the
// units counts, and so does the smallest change in a coordinate, so two runs are comparable only
// with the same list.
uint64_t HashPositions(const std::vector<int32_t>& units)
{
    EScene* scene = EScene::GetInstance();
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](uint32_t word)
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            // Takes the low byte first by shifting, which makes the result independent of the
            // machine's byte order.
            hash ^= (word >> (8 * k)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    for (const int32_t id : units)
    {
        mix(static_cast<uint32_t>(id));
        const EGenericObject* unit = scene->GetGenericObject(id);
        if (unit == nullptr)
        {
            // A missing unit still leaves a mark after its identifier, so its disappearance
            // changes the hash.
            mix(0xFFFFFFFFu);
            continue;
        }
        const kit::Vector& at = unit->GetPosition();
        for (const float v : {at.x, at.y, at.z})
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            mix(bits);
        }
    }
    return hash;
}

} // namespace worldbench
