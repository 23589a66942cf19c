// The route finder's save-game block and its parts of the scene's records.

#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/ERouterSearch.h"
#include "game/scene/EScene.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"

#include <vector>

namespace
{

// The scene grid's area map asks the environment for the volumes of an
// object through this.
class RouterVolumeQuery : public IRouteVolumeQuery
{
public:
    int32_t GetVolumeCount(const EGenericObject* object) const override
    {
        const ERouteFinder* router = ERouteFinder::GetInstance();
        return router != nullptr ? router->GetEnvironment().GetVolumeCount(object) : 0;
    }
    bool VolumeIntersects(const EGenericObject* object, int32_t index,
                          const ECollisionBox& box) const override
    {
        const ERouteFinder* router = ERouteFinder::GetInstance();
        const ECollisionBox* volume =
            router != nullptr ? router->GetEnvironment().GetVolume(object, index) : nullptr;
        return volume != nullptr && volume->Intersects(box);
    }
};

// The grid is handed this object's address, so it has to outlive every installation. It holds no
// state: the running router is looked up on each call, and without one every object counts as
// having no volumes.
RouterVolumeQuery g_volumeQuery;

// A local search to read: it finds its volumes in the finder's environment.
std::unique_ptr<ERouterSearch> NewLocalSearch(ERouterEnvironment& environment)
{
    auto search = std::make_unique<ERouterLocalSearch>();
    // The default constructor is given no environment, so it is set here, before SerializeFrom
    // reads the search's data.
    search->SetEnvironment(&environment);
    return search;
}

} // namespace

// Block layout: formation count, search count, then for each search its object's id, its kind and
// its own data. SerializeFrom reads in exactly this order, so a change here needs the same change
// there.
bool ERouteFinder::SerializeTo(EArchive* archive)
{
    // the environment keeps nothing in a save game
    archive->PutInt(mFormationCount);
    archive->PutInt(static_cast<int32_t>(mSearches.size()));
    bool written = true;
    for (const SearchEntry& entry : mSearches)
    {
        archive->PutInt(entry.object != nullptr ? entry.object->GetId() : -1);
        archive->PutInt(entry.search->GetKind());
        // The call stands left of the && so that a search is still written after an earlier one
        // has failed; swapped round, the block would hold fewer searches than its count says.
        written = entry.search->SerializeTo(archive) && written;
    }
    return written;
}

// Adds to the searches already pending instead of clearing them first. On a false return, the
// formation count and the entries inserted so far stay in place.
bool ERouteFinder::SerializeFrom(EArchive* archive)
{
    int32_t formations = 0;
    int32_t count = 0;
    if (!maprecord::ReadInt(archive, formations) || !maprecord::ReadInt(archive, count) || count < 0)
        return false;
    mFormationCount = formations;
    const EScene* scene = EScene::GetInstance();
    // every entry holds at least its identifier: a block cut short ends at
    // the first identifier that does not arrive
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t id = -1;
        int32_t kind = 0;
        if (!maprecord::ReadInt(archive, id) || !maprecord::ReadInt(archive, kind))
            return false;
        // CreateSearchOfKind returns null for the local kind, hence the separate branch. An
        // unknown kind ends the load: no length is stored with an entry, so its data could not be
        // skipped.
        std::unique_ptr<ERouterSearch> search =
            kind == ERouterSearch::kKindLocal ? NewLocalSearch(*mEnvironment) : CreateSearchOfKind(kind);
        if (!search || !search->SerializeFrom(archive))
            return false;
        EGenericObject* object = scene != nullptr ? scene->GetGenericObject(id) : nullptr;
        // a foreign block may name an object that is not there, or one
        // twice: the search was read to keep the stream in step, and goes
        if (object == nullptr)
        {
            ConsolePrintf("?ERouteFinder::SerializeFrom: no object %d for a saved search", id);
            continue;
        }
        if (FindSearchEntry(object) != nullptr)
        {
            ConsolePrintf("?ERouteFinder::SerializeFrom: a second search for object %d", id);
            continue;
        }
        // InsertSearch takes a raw pointer. Once it succeeds the entry in mSearches owns the
        // search and DiscardSearch or Clear deletes it; on failure it is still ours to delete.
        ERouterSearch* owned = search.release();
        if (!InsertSearch(object, owned))
        {
            delete owned;
            return false;
        }
        // A search saved with its result already final stays out of the active list and waits for
        // GetSearchResult. AddSearch sorts by weight and puts equals behind each other, so
        // searches of equal weight take their turns in saved order, which is by object id.
        if (owned->GetStatus() == ERouterSearch::kStatusComputing)
            AddSearch(owned);
    }
    return true;
}

void ERouteFinder::RebuildStreetNetworks()
{
    for (int32_t network : {ERouterEnvironment::kCarStreets, ERouterEnvironment::kWaterStreets})
        mEnvironment->GetStreetNetwork(network).Rebuild();
}

// ---- The scene's parts ----

void ERouteFinder::PrepareLoadedMap(bool inGame)
{
    if (EScene* scene = EScene::GetInstance())
    {
        const EScene::ActorMap& objects = scene->GetGenericObjects();
        for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
            mEnvironment->RefreshObject(node->mValue);
    }
    // Runs after the loop so that it works on the refreshed state of all the scene's objects.
    mEnvironment->RemoveEnclosedObjects();
    if (inGame)
        mEnvironment->OptimiseBoxes();
}

void ERouteFinder::InstallSceneParts()
{
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().SetRouteVolumeQuery(&g_volumeQuery);
    ScenePartHooks& parts = GetScenePartHooks();
    // The hooks capture nothing and fetch the router when called, so they report failure, not a
    // stale pointer, if it is gone by then.
    parts.writeRouterMapChunk = [](BLFile* file)
    {
        const ERouteFinder* router = GetInstance();
        return router != nullptr && router->WriteRouteTests(file);
    };
    parts.readRouterMapChunk = [](BLFile* file)
    {
        ERouteFinder* router = GetInstance();
        return router != nullptr && router->ReadRouteTests(file);
    };
    parts.router.write = [](EArchive* archive)
    {
        ERouteFinder* router = GetInstance();
        return router != nullptr && router->SerializeTo(archive);
    };
    parts.router.read = [](EArchive* archive)
    {
        ERouteFinder* router = GetInstance();
        return router != nullptr && router->SerializeFrom(archive);
    };
}

// Undoes InstallSceneParts: the grid drops its pointer to the volume query and the hooks are
// emptied.
void ERouteFinder::RemoveSceneParts()
{
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().SetRouteVolumeQuery(nullptr);
    ScenePartHooks& parts = GetScenePartHooks();
    parts.writeRouterMapChunk = nullptr;
    parts.readRouterMapChunk = nullptr;
    // A default-constructed part replaces the read and write hooks together.
    parts.router = SceneArchivePart();
}
