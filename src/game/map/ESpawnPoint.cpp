/*
 * Counts down at timed intervals and turns one weighted prototype into a scene object each time
 * the countdown ends. Tick leads to Update, which re-arms the timer, looks for a house around the
 * point once in freeplay, draws a prototype with ChooseEntry and hands it to Spawn. Spawn settles
 * position, terrain class and heading and tests that the place is free before it creates the
 * object, configures it and tells the mission. The house identifiers that CheckHouse finds steer
 * later spawns: a burning house stops them. Only a successful spawn updates mLastSpawned, which
 * the next draw steers away from.
 */
#include "game/map/ESpawnPoint.h"

#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/PrototypeLookup.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitProfiling.h"

#include <algorithm>
#include <cmath>

namespace
{

// A terrain class of 20 stands for no override.
constexpr int32_t kNoTerrainOverride = 20;
constexpr int32_t kAnimalTerrainClass = 8;
// Given to vehicles sent along a path, unless the mission chose a class or the vehicle's own class
// is 5 or 6.
constexpr int32_t kTrafficTerrainClass = 15;
constexpr int32_t kAnimalPlacement = 6;
constexpr uint32_t kPersonSpawnClearedFlag = 256;
constexpr float kSpawnTestRadius = 32.0f;
// Actor kinds that block a spawn whose prototype has no model. Spawn adds open houses to the mask
// when the point has no house of its own.
constexpr int32_t kOccupiedMask = kActorObject | kActorHouse | kActorVehicle | kActorPerson;
constexpr int32_t kHouseMask = kActorHouse | kActorOpenHouse;
constexpr float kFireCheckRadius = 200.0f;
bool InFreeplay()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && game->IsFreeplay();
}

// Null outside freeplay, so callers test the pointer and need no separate mode check.
EFreeplay* Freeplay()
{
    return InFreeplay() ? EFreeplay::GetController() : nullptr;
}

bool StartsWithNoCase(const BLWString& text, const char16_t* prefix)
{
    const BLWString head(prefix);
    return text.Length() >= head.Length() && text.Mid(0, head.Length()).EqualsNoCase(head);
}

// The lane a spawn takes: the opposite lane of a "Backward" path, else its
// travel lane.
const EPolygon& SpawnLane(const EPath& path)
{
    return path.GetKind() == kPathBackward ? path.GetOppositeLane() : path.GetLane();
}

// The point after the given one in the lane; null for the last.
const EPolygonPoint* PointAfter(const EPolygon& lane, const EPolygonPoint* point)
{
    const int32_t n = lane.GetPointCount();
    for (int32_t i = 0; i + 1 < n; ++i)
        if (lane.GetPoint(i) == point)
            return lane.GetPoint(i + 1);
    return nullptr;
}

} // namespace

// A point that is already active keeps its countdown whatever resetTimer says. Switching off
// leaves the timer alone, so switching on again without a reset resumes where it stopped.
void ESpawnPoint::SetActive(bool active, bool resetTimer)
{
    if (active && !mActive && resetTimer)
        mTimer = 0.0f;
    mActive = active;
}

void ESpawnPoint::SetPosition(const kit::Vector& position)
{
    mPosition = position;
    SnapToGround(mPosition, 150.0f);
}

EPath* ESpawnPoint::GetStandardPath() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mStandardPathId != -1 ? scene->GetPath(mStandardPathId) : nullptr;
}

EPath* ESpawnPoint::GetEscapePath() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mEscapePathId != -1 ? scene->GetPath(mEscapePathId) : nullptr;
}

void ESpawnPoint::SetStandardPath(const EPath* path)
{
    mStandardPathId = path != nullptr ? path->GetId() : -1;
}

void ESpawnPoint::SetEscapePath(const EPath* path)
{
    mEscapePathId = path != nullptr ? path->GetId() : -1;
}

void ESpawnPoint::Tick()
{
    // Shared by all spawn points: the first tick of any of them registers the profiling element,
    // and later ticks skip it.
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        kit::GetProfiling().AddElement("Spawn points");
    }
    const QOR::Game* game = RunningGame();
    if (game != nullptr && IsClientReplicaGameType(game->GetGameType()))
        return;
    Update();
}

void ESpawnPoint::Update()
{
    // a rate of 0 holds the timer: nothing spawns
    if (!mActive || mEntries.empty() || mRateFactor <= 0.0f)
        return;
    // With a factor of 2, a tick of 0.05 s takes 0.1 s off the timer, so a 10 s wait is over in 5
    // s.
    mTimer -= TickSeconds() * mRateFactor;
    if (mTimer > 0.0f)
        return;
    // re-armed first: the overshoot below zero is carried into the next
    // interval, and a spawn that fails waits one interval
    mTimer = mInterval + mIntervalVariation * (1.0f - static_cast<float>(BLRand()) / 16383.0f) + mTimer;

    if (!mHouseChecked && InFreeplay())
        CheckHouse();
    // The timer is already re-armed here, so a suppressed point loses this interval's spawn and
    // does not catch up later.
    if (EFreeplay* freeplay = Freeplay())
        if (freeplay->IsSpawnSuppressed(mCategory))
            return;
    EPrototype* prototype = ChooseEntry();
    if (prototype == nullptr)
        return;
    // A failed spawn leaves mLastSpawned alone, so the prototype that did not appear is not held
    // back in the next draw.
    if (Spawn(prototype))
        mLastSpawned = prototype;
}

EPrototype* ESpawnPoint::ChooseEntry() const
{
    // A lone entry may repeat; stepping past the last spawn needs a second entry to step to.
    if (mEntries.size() == 1)
        return mEntries.front().prototype;
    float total = 0.0f;
    for (const Entry& entry : mEntries)
        total += entry.weight;
    // The draw is a distance along the weights laid end to end. With weights 1 and 3 and a draw
    // halfway, r is 2: the first entry takes 1 off, leaving 1, which the second entry's 3 covers.
    // If the second was spawned last, (1 + 1) % 2 wraps to the first.
    float r = static_cast<float>(BLRand()) / static_cast<float>(kBLRandMax) * total;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        if (r <= 0.0f || mEntries[i].weight >= r)
        {
            if (mEntries[i].prototype != mLastSpawned)
                return mEntries[i].prototype;
            return mEntries[(i + 1) % mEntries.size()].prototype;
        }
        r -= mEntries[i].weight;
    }
    // Reached when rounding in the subtractions leaves a small remainder after the last entry;
    // Update then skips this interval.
    return nullptr;
}

void ESpawnPoint::ReportBlocked(const EPath* path) const
{
    if (EFreeplay* freeplay = Freeplay())
        freeplay->OnSpawnBlocked(const_cast<ESpawnPoint*>(this));
    if (path != nullptr)
        ConsolePrintf("?SpawnPoint \"%S\": Assigned path \"%S\" is blocked.", GetName().GetText(),
                      path->GetName().GetText());
    else
        ConsolePrintf("?SpawnPoint \"%S\" is blocked.", GetName().GetText());
}

// Nothing is created until every check has passed, so a false return leaves no new object in the
// scene. Blocked places are reported, while a burning house stops the spawn silently.
bool ESpawnPoint::Spawn(EPrototype* prototype)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    const bool freeplay = InFreeplay();

    // where
    EPath* path = GetStandardPath();
    const EPolygonPoint* nearest = nullptr;
    kit::Vector position = mPosition;
    if (path != nullptr)
    {
        // The nearest node is needed even when the object starts at the point itself, because the
        // heading is taken towards it. A lane without nodes therefore fails the spawn in both
        // cases.
        nearest = SpawnLane(*path).FindNearestPoint(mPosition, nullptr);
        if (nearest == nullptr)
        {
            ConsolePrintf("?SpawnPoint \"%S\": Assigned path \"%S\" has no nodes.", GetName().GetText(),
                          path->GetName().GetText());
            return false;
        }
        if (mSpawnOnPath)
            position = nearest->GetPosition();
    }

    // nothing while the watched house burns
    if (mHouseId != 0)
        if (const EOpenHouse* house = scene->GetOpenHouse(mHouseId); house != nullptr && house->IsBurning())
            return false;
    // Both house checks go through the scene by identifier; a house that no longer exists does not
    // hold the spawn back.
    if (mFireCheckId != 0)
        if (const EActor* watched = EActor::AsGenericObject(scene->GetActor(mFireCheckId));
            watched != nullptr && watched->IsBurning())
            return false;

    // terrain class
    int32_t terrainClass = prototype->GetTerrainClass();
    bool overridden = false;
    // The call may write terrainClass. The result counts only if it returns true with a class
    // other than 20; otherwise the prototype's class is put back below, so the value written is
    // dropped.
    if (EMission* mission = RunningMission())
        if (mission->GetSpawnOverride(this, prototype, terrainClass))
            overridden = terrainClass != kNoTerrainOverride;
    if (!overridden)
        terrainClass = prototype->GetTerrainClass();

    // A path with collision mode 0 spawns without looking for obstacles; a point without a path is
    // tested in every case.
    const bool testPlace = path == nullptr || path->mCollisionMode != 0;
    float heading = 0.0f;
    const kit::Entity* entity = prototype->GetPersistentEntity();
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model != nullptr)
    {
        if (path != nullptr && path->GetLane().GetPointCount() >= 2)
        {
            kit::Vector d(0.0f, 0.0f, 0.0f);
            bool hasDirection = true;
            if (mSpawnOnPath)
            {
                // An object on the path faces the next node of its lane. The last node has no next
                // one, so the heading stays 0.
                const EPolygonPoint* next = PointAfter(SpawnLane(*path), nearest);
                hasDirection = next != nullptr;
                if (next != nullptr)
                    d = next->GetPosition() - position;
            }
            else
            {
                // Off the path, the object faces from the spawn point towards the nearest node.
                d = nearest->GetPosition() - mPosition;
            }
            if (hasDirection)
                heading = HeadingFromVector(d);
        }
        const kit::BoundingBox& box = model->GetCollisionBoundingBox();
        // Widens the tested box by 10 units on each side in x and y: a model 100 wide is tested
        // with a half width of 60. The height gets no margin, since half.z also sets how far the
        // position is raised above the ground.
        const kit::Vector half((box.max.x - box.min.x) * 0.5f + 10.0f, (box.max.y - box.min.y) * 0.5f + 10.0f,
                               (box.max.z - box.min.z) * 0.5f);
        const float lift = freeplay && mHouseId != 0 && mCategory == kCategoryPerson ? 10000.0f : 100.0f;
        position.z =
            scene->GetGrid().GetGroundHeight(kit::Vector(position.x, position.y, position.z + lift)) + half.z;
        if (testPlace)
        {
            kit::Matrix3 rotation;
            MakeRotationZ(heading, rotation);
            const ERouteFinder* router = ERouteFinder::GetInstance();
            if (router != nullptr && router->TestBox(half, position, rotation, terrainClass, 0))
            {
                ReportBlocked(path);
                return false;
            }
        }
    }
    else if (testPlace)
    {
        // A point tied to an open house would find that house in its own way, so open houses count
        // as obstacles only when there is no such tie.
        const int32_t mask = mHouseId != 0 ? kOccupiedMask : kOccupiedMask | kActorOpenHouse;
        if (scene->GetGrid().HasActorNear(position.x, position.y, position.z, kSpawnTestRadius, mask))
        {
            ReportBlocked(path);
            return false;
        }
    }

    // the object
    auto* object = EActor::AsGenericObject(scene->CreateObject(prototype, -1));
    if (object == nullptr)
        return false;
    EPerson* person = EActor::AsPerson(object);
    if (person != nullptr)
        object->ClearFlags(kPersonSpawnClearedFlag);
    object->SetName(GetName());
    kit::Matrix3 rotation;
    MakeRotationZ(heading, rotation);
    // Added after the occupancy test, which thus ran at ground height; only the placement starts
    // from the raised position.
    if (mHouseId != 0)
        position.z += 10000.0f;
    object->SetTransformAndPlace(position, rotation);
    // The later defaults for animals and path vehicles check the same flag, so the mission's class
    // survives them.
    if (overridden)
        object->SetTerrainClass(terrainClass);

    if (person != nullptr)
    {
        // Looks at the object's position after placement, not at the spawn point's, so it must
        // follow SetTransformAndPlace.
        if (EOpenHouse* house = EGenericObject::FindOpenHouseAt(object->GetPosition(), true))
            person->SetHouse(house);
        const PersonRoleInfo* role = person->GetRole();
        const int32_t behaviour = role != nullptr ? role->GetBehaviour() : -1;
        // Only animals whose role behaviour is 7, 8 or 9 get the special placement. A person
        // without a role has -1 and falls outside the range.
        if (person->IsAnimal() && behaviour >= 7 && behaviour <= 9)
        {
            object->SetPlacement(kAnimalPlacement);
            if (!overridden)
                object->SetTerrainClass(kAnimalTerrainClass);
        }
    }
    if (path != nullptr)
        object->AssignPath(path, 1, mInitialSpeed, 0);

    const BLWString* pathName = path != nullptr ? &path->GetName() : nullptr;
    EMission* mission = RunningMission();
    if (person != nullptr)
    {
        // Only civilians take the point's behaviour and path names. The escape path is recorded
        // only along with a standard path.
        if (person->IsCivilian())
        {
            person->SetBehaviour(mCivilianBehaviour);
            if (path != nullptr)
            {
                person->mPathName = path->GetName();
                if (const EPath* escape = GetEscapePath())
                    person->mEscapePathName = escape->GetName();
            }
        }
        // The mission is told last, once transform, path and behaviour are set, so its handler
        // sees the configured object.
        if (mission != nullptr)
            mission->OnSpawnedPerson(person, pathName);
    }
    else if (EVehicle* vehicle = EActor::AsVehicle(object))
    {
        if (path != nullptr)
        {
            vehicle->mStandardPath = path->GetName();
            const int32_t own = vehicle->GetTerrainClass();
            if (!overridden && own != 5 && own != 6)
                vehicle->SetTerrainClass(kTrafficTerrainClass);
        }
        if (mission != nullptr)
            mission->OnSpawnedVehicle(vehicle, pathName);
    }
    else if (mission != nullptr)
    {
        mission->OnSpawned(object, this, pathName);
    }
    return true;
}

void ESpawnPoint::CheckHouse()
{
    // Set before the search, so a search that finds nothing is not repeated at every interval.
    // Reading a map record clears it again.
    mHouseChecked = true;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    BLTraceHit hit;
    // The line runs from 5000 above the point to 200 below it, so it can meet a roof overhead as
    // well as a floor just under the point.
    const kit::Vector from(mPosition.x, mPosition.y, mPosition.z + 5000.0f);
    const kit::Vector to(mPosition.x, mPosition.y, mPosition.z - 200.0f);
    if (TraceWorldLine(from, to, kBLTraceEngine | kBLTracePhysics, &hit, -1, nullptr))
    {
        EGenericObject* owner =
            hit.entity != nullptr ? scene->FindGenericObjectByEntity(hit.entity) : nullptr;
        if (owner == nullptr)
            return;
        // The object hit may be the open house itself or something standing inside one; in the
        // second case the containing house is taken.
        if (EActor::AsOpenHouse(owner) != nullptr)
            mHouseId = owner->GetId();
        else if (const EOpenHouse* house = owner->FindContainingOpenHouse())
            mHouseId = house->GetId();
        return;
    }
    // Watching a nearby house for fire is chosen by the point's name: it must begin with
    // "firecheck", in upper or lower case.
    if (!StartsWithNoCase(GetName(), u"firecheck"))
        return;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearPoint(mPosition.x, mPosition.y, mPosition.z, kFireCheckRadius, kHouseMask))
        return;
    const std::vector<EActor*> near = grid.GetResults();
    // The distance is measured again for each actor, so one at exactly 200 is left out. With
    // several in range, the last in the list is kept.
    for (const EActor* house : near)
        if (house->GetDistanceToPoint(mPosition) < kFireCheckRadius)
            mFireCheckId = house->GetId();
}
