// The route finder's searches: one pending search per object, the active
// list ordered by weight and the per-frame time slice shared among it.

#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTest.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterHeliSearch.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/ERouterSearch.h"
#include "game/router/ERouterStreetSearch.h"
#include "game/router/RouterSettings.h"
#include "platform/kit/KitProfiling.h"
#include "render/GameClock.h"

#include <algorithm>
#include <utility>

namespace
{

// The street networks of the running router's environment.
EStreetNetwork* RouterStreetNetwork(int32_t network)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr ||
        (network != ERouterEnvironment::kCarStreets && network != ERouterEnvironment::kWaterStreets))
        return nullptr;
    return &router->GetEnvironment().GetStreetNetwork(network);
}

ERouterEnvironment* RouterEnvironment()
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    return router != nullptr ? &router->GetEnvironment() : nullptr;
}

} // namespace

ERouteFinder::ERouteFinder() : mEnvironment(std::make_unique<ERouterEnvironment>())
{
    // the street searches and the router's console commands work on this
    // router's environment
    ERouterStreetSearch::SetNetworkSource(RouterStreetNetwork);
    SetRouterCommandEnvironment(RouterEnvironment);
}

ERouteFinder::~ERouteFinder()
{
    Clear();
}

double ERouteFinder::ClockTime() const
{
    if (mClock)
        return mClock();
    return GameClock::Instance()->GetTime();
}

// ---- The pending searches ----

const ERouteFinder::SearchEntry* ERouteFinder::FindSearchEntry(const EGenericObject* object) const
{
    const auto found = mSearchKeys.find(object);
    if (found == mSearchKeys.end())
        return nullptr;
    const auto at = std::lower_bound(mSearches.begin(), mSearches.end(), found->second,
                                     [](const SearchEntry& entry, int64_t key) { return entry.key < key; });
    return at != mSearches.end() && at->key == found->second ? &*at : nullptr;
}

ERouteFinder::SearchEntry* ERouteFinder::FindSearchEntry(const EGenericObject* object)
{
    return const_cast<SearchEntry*>(std::as_const(*this).FindSearchEntry(object));
}

bool ERouteFinder::InsertSearch(EGenericObject* object, ERouterSearch* search)
{
    if (mSearchKeys.find(object) != mSearchKeys.end())
        return false;
    const int64_t id = object != nullptr ? object->GetId() : -1;
    const int64_t key = id * (int64_t(1) << 32) + static_cast<int64_t>(mNextSearchSerial++);
    // after every entry of an equal key
    const auto at =
        std::upper_bound(mSearches.begin(), mSearches.end(), key,
                         [](int64_t value, const SearchEntry& entry) { return value < entry.key; });
    mSearches.insert(at, SearchEntry{key, object, search});
    if (mSpareSearchNodes.empty())
    {
        mSearchKeys.emplace(object, key);
        return true;
    }
    SearchKeys::node_type spare = std::move(mSpareSearchNodes.back());
    mSpareSearchNodes.pop_back();
    spare.key() = object;
    spare.mapped() = key;
    mSearchKeys.insert(std::move(spare));
    return true;
}

void ERouteFinder::Deactivate(const ERouterSearch* search)
{
    for (BLList<ERouterSearch*>::Node* node = mActiveSearches.GetHead(); node != nullptr; node = node->mNext)
    {
        if (node->mItem == search)
        {
            RemoveActive(node);
            return;
        }
    }
}

void ERouteFinder::RemoveActive(BLList<ERouterSearch*>::Node* node)
{
    if (mNextTurn == node)
        mNextTurn = node->mNext;
    mActiveSearches.RemoveNode(node);
}

void ERouteFinder::DiscardSearch(SearchEntry* entry)
{
    if (entry == nullptr)
        return;
    ERouterSearch* search = entry->search;
    if (SearchKeys::node_type spare = mSearchKeys.extract(entry->object))
        mSpareSearchNodes.push_back(std::move(spare));
    mSearches.erase(mSearches.begin() + (entry - mSearches.data()));
    Deactivate(search);
    delete search;
}

void ERouteFinder::StartSearch(EGenericObject* object, std::unique_ptr<ERouterSearch> search)
{
    DiscardSearch(FindSearchEntry(object));
    if (!search)
        return;
    ERouterSearch* owned = search.release();
    if (!InsertSearch(object, owned))
    {
        delete owned;
        return;
    }
    // a search may be final from its construction on (no street found): it
    // then waits for its poll outside the active list
    if (owned->GetStatus() == ERouterSearch::kStatusComputing)
        AddSearch(owned);
}

void ERouteFinder::AddSearch(ERouterSearch* search)
{
    if (search == nullptr)
        return;
    BLList<ERouterSearch*>::Node* after = mActiveSearches.GetTail();
    while (after != nullptr && after->mItem->GetWeight() < search->GetWeight())
        after = after->mPrev;
    // null: in front of every search of smaller weight, at the head
    mActiveSearches.InsertAfter(after, search);
}

int32_t ERouteFinder::GetSearchResult(EGenericObject* object, ERouterPath& path)
{
    SearchEntry* entry = FindSearchEntry(object);
    if (entry == nullptr)
        return ERouterSearch::kStatusNoPath;
    // a search that answered is discarded next: its path moves out
    const int32_t status = entry->search->HandOverResult(path);
    if (status != ERouterSearch::kStatusComputing)
        DiscardSearch(entry);
    return status;
}

void ERouteFinder::CancelSearch(EGenericObject* object)
{
    DiscardSearch(FindSearchEntry(object));
}

ERouterSearch* ERouteFinder::GetSearch(const EGenericObject* object) const
{
    const SearchEntry* entry = FindSearchEntry(object);
    return entry != nullptr ? entry->search : nullptr;
}

ERouterSearch* ERouteFinder::GetNextTurn() const
{
    if (mNextTurn != nullptr)
        return mNextTurn->mItem;
    return mActiveSearches.IsEmpty() ? nullptr : mActiveSearches.GetHead()->mItem;
}

std::vector<ERouterSearch*> ERouteFinder::GetActiveSearches() const
{
    std::vector<ERouterSearch*> searches;
    for (ERouterSearch* search : mActiveSearches)
        searches.push_back(search);
    return searches;
}

void ERouteFinder::StartHeliSearch(EGenericObject* object, const kit::Vector& startPosition,
                                   const kit::Matrix3& startRotation, const ERouteTarget* target,
                                   int32_t flags, float arrivalHeading)
{
    StartSearch(object, std::make_unique<ERouterHeliSearch>(object, startPosition, startRotation, target,
                                                            flags, arrivalHeading));
}

// ---- Local searches ----

void ERouteFinder::StartLocalSearch(EGenericObject* object, const kit::Vector& startPosition,
                                    const kit::Matrix3& startRotation, const ERouteTarget* target,
                                    int32_t flags)
{
    StartSearch(object, std::make_unique<ERouterLocalSearch>(object, startPosition, startRotation, target,
                                                             flags, mEnvironment.get()));
}

// ---- The time slice ----

void ERouteFinder::Update()
{
    // a named element for the engine's profiler; no timings are recorded
    static const int32_t profiling = kit::GetProfiling().AddElement("ERouteFinder::Update");
    (void)profiling;
    ++mUpdates;
    // the storage of the searches that ended or went since the last frame
    ERouterLocalSearch::GiveBackStorage();
    if (mActiveSearches.IsEmpty())
        return;

    int32_t weights = 0;
    for (const ERouterSearch* search : mActiveSearches)
        weights += search->GetWeight();
    double budget = static_cast<double>(kFrameBudget);

    // one round at most, from where the last frame's stopped
    BLList<ERouterSearch*>::Node* node = mNextTurn != nullptr ? mNextTurn : mActiveSearches.GetHead();
    int32_t turns = mActiveSearches.GetCount();
    while (node != nullptr && turns-- > 0 && budget > 0.0)
    {
        const double started = ClockTime();
        ERouterSearch* search = node->mItem;
        const double share =
            std::max(budget / static_cast<double>(weights) * static_cast<double>(search->GetWeight()),
                     static_cast<double>(kMinimumTurn));
        weights -= search->GetWeight();
        search->Compute(share);
        // the next node first, wrapping round to the head: a finished search
        // leaves the list below
        BLList<ERouterSearch*>::Node* next = node->mNext != nullptr ? node->mNext : mActiveSearches.GetHead();
        if (next == node)
            next = nullptr;
        if (search->GetStatus() != ERouterSearch::kStatusComputing)
            RemoveActive(node);
        // the time actually used is charged, not the share
        budget -= ClockTime() - started;
        node = next;
    }
    mNextTurn = node;
}

// ---- Clearing and drawing ----

void ERouteFinder::Clear()
{
    ClearRouteTests();
    mFormationCount = 0;
    mEnvironment->Clear();
    mLaneSide = mEnvironment->GetLaneSide() != 0;
    mActiveSearches.Clear();
    mNextTurn = nullptr;
    for (SearchEntry& entry : mSearches)
    {
        delete entry.search;
        entry.search = nullptr;
    }
    mSearches.clear();
    mSearchKeys.clear();
    mObjects.clear();
    mHeldObjects.clear();
    mVirtualObjects.clear();
    mStreets.clear();
    // the storage of the searches stays for the scene that comes next (a
    // load fills it at once); the searches' ends give back what stays free
}

void ERouteFinder::DebugDraw()
{
    if (!IsDebugDrawOn())
        return;
    mEnvironment->DebugDraw();
    for (const SearchEntry& entry : mSearches)
    {
        if (entry.search != nullptr)
            entry.search->DebugDraw();
    }
}
