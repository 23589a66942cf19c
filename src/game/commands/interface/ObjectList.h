#pragma once
// ObjectList: the list in which the command interface hands back many
// actors at once, one heap handle per entry. The list owns its handles and
// deletes them when it is emptied, reassigned or destroyed; a handle got
// with GetAt stays the list's. The handles never own their actors.
//
// Filling is two-step so that the storage is made once at its exact size:
// Allocate(n) makes n empty slots, SetAt fills each. A slot left empty
// answers null from GetAt and is skipped by the queries, on deletion and
// copying. Allocate and SetAt delete what they replace.
//
// Every kind fills itself from its scene map by name (null or empty: the
// whole map), in the map's order (ascending identifier); lists of plain
// handles also by actor type, of persons by role type, of vehicles by a
// range of function types. Lists of game objects (and their kinds) answer
// the group queries; invalid handles never count.
// Main thread only.

#include "game/commands/interface/GameObject.h"
#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLError.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class FireObject;
class OpenHouseObject;
class PathObject;
class PersonObject;
class SpawnPointObject;
class VehicleObject;

namespace objectlist
{
// Where an exhausted allocation of the slots is reported from.
inline constexpr const char* kSource = "game\\interface\\objectlist";
inline constexpr int32_t kAllocateLine = 1;

// The actors of a kind's scene map whose name equals the text, ignoring
// case; null or empty: all of them. mapType 0 is the map of all actors,
// -1 that of the generic objects; else an actor type bit.
std::vector<EActor*> CollectByName(int32_t mapType, const char* name);
// Actors whose type equals the value exactly.
std::vector<EActor*> CollectByType(int32_t type);
std::vector<EActor*> CollectByRoleType(int32_t roleType);
// Vehicles whose function type lies in min .. max, both included.
std::vector<EActor*> CollectByFunctionTypes(int32_t minimum, int32_t maximum);

// The group queries over valid handles.
int32_t CountBurning(const std::vector<const GameObject*>& handles);
int32_t CountBurnStage(const std::vector<const GameObject*>& handles, int32_t mask);
bool ContainsSquadUnit(const std::vector<const GameObject*>& handles);
bool ContainsCivilian(const std::vector<const GameObject*>& handles);
bool ContainsPoliceUnit(const std::vector<const GameObject*>& handles);

// The scene map a kind fills from, and a new handle of the kind on an actor.
template <typename H>
int32_t MapTypeOf();
template <typename H>
H* MakeHandle(EActor* actor);

#define VX_OBJECT_LIST_KIND(H)                                                                               \
    template <>                                                                                              \
    int32_t MapTypeOf<H>();                                                                                  \
    template <>                                                                                              \
    H* MakeHandle<H>(EActor * actor);
VX_OBJECT_LIST_KIND(ObjectHandle)
VX_OBJECT_LIST_KIND(GameObject)
VX_OBJECT_LIST_KIND(PersonObject)
VX_OBJECT_LIST_KIND(VehicleObject)
VX_OBJECT_LIST_KIND(FireObject)
VX_OBJECT_LIST_KIND(OpenHouseObject)
VX_OBJECT_LIST_KIND(PathObject)
VX_OBJECT_LIST_KIND(SpawnPointObject)
#undef VX_OBJECT_LIST_KIND
} // namespace objectlist

template <typename H>
class ObjectList
{
public:
    ObjectList() = default;
    ObjectList(const ObjectList& other) { CopyFrom(other); }
    ObjectList& operator=(const ObjectList& other) { return Assign(other); }
    ObjectList(ObjectList&&) noexcept = default;
    ObjectList& operator=(ObjectList&&) noexcept = default;
    ~ObjectList() = default;
    explicit ObjectList(const char* name) { FillByName(name); }

    // Deletes the own handles, then copies each of the other's.
    ObjectList& Assign(const ObjectList& other)
    {
        if (this != &other)
        {
            mItems.clear();
            CopyFrom(other);
        }
        return *this;
    }
    // n empty slots in place of what the list held (deleted). Storage that
    // cannot be had raises the base library's BLError "Out of memory" and
    // leaves the list empty; so does a size whose bytes do not fit in 32
    // bits, which is never requested.
    void Allocate(int32_t n)
    {
        mItems.clear();
        const int32_t count = n > 0 ? n : 0;
        if (bl_detail::ItemBytes<std::unique_ptr<H>>(count) < 0)
            BLRaiseOutOfMemory(objectlist::kSource, objectlist::kAllocateLine);
        try
        {
            mItems.resize(static_cast<size_t>(count));
        }
        catch (const std::bad_alloc&)
        {
            BLRaiseOutOfMemory(objectlist::kSource, objectlist::kAllocateLine);
        }
    }
    int32_t GetCount() const { return static_cast<int32_t>(mItems.size()); }
    // Null outside 0 .. count - 1 and for an empty slot.
    H* GetAt(int32_t index) const
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return mItems[static_cast<size_t>(index)].get();
    }
    // The list owns the handle from now on; a handle already in the slot is
    // deleted. An index outside the list deletes the handle and stores
    // nothing.
    void SetAt(int32_t index, H* handle)
    {
        std::unique_ptr<H> owned(handle);
        if (index < 0 || index >= GetCount())
            return;
        mItems[static_cast<size_t>(index)] = std::move(owned);
    }

    // ---- Fills; each deletes what the list held
    void FillByName(const char* name) { Fill(objectlist::CollectByName(objectlist::MapTypeOf<H>(), name)); }
    void FillByType(int32_t type) requires std::same_as<H, ObjectHandle>
    {
        Fill(objectlist::CollectByType(type));
    }
    void FillByRoleType(int32_t roleType) requires std::same_as<H, PersonObject>
    {
        Fill(objectlist::CollectByRoleType(roleType));
    }
    void FillByFunctionTypes(int32_t minimum, int32_t maximum) requires std::same_as<H, VehicleObject>
    {
        Fill(objectlist::CollectByFunctionTypes(minimum, maximum));
    }

    // ---- Group queries of game objects
    int32_t CountBurning() const requires std::derived_from<H, GameObject>
    {
        return objectlist::CountBurning(Handles());
    }
    // Burn stages (1, 2, 4) with a bit in the mask.
    int32_t CountBurnStage(int32_t mask) const requires std::derived_from<H, GameObject>
    {
        return objectlist::CountBurnStage(Handles(), mask);
    }
    // A squad person, or a vehicle that is not civil.
    bool ContainsSquadUnit() const requires std::derived_from<H, GameObject>
    {
        return objectlist::ContainsSquadUnit(Handles());
    }
    bool ContainsCivilian() const requires std::derived_from<H, GameObject>
    {
        return objectlist::ContainsCivilian(Handles());
    }
    // A squad person with one of the police commands, or a police vehicle
    // (not civil; function types 14 to 18 and 300).
    bool ContainsPoliceUnit() const requires std::derived_from<H, GameObject>
    {
        return objectlist::ContainsPoliceUnit(Handles());
    }

private:
    void CopyFrom(const ObjectList& other)
    {
        mItems.resize(other.mItems.size());
        for (size_t i = 0; i < other.mItems.size(); ++i)
            if (other.mItems[i] != nullptr)
                mItems[i] = std::make_unique<H>(*other.mItems[i]);
    }
    void Fill(const std::vector<EActor*>& actors)
    {
        Allocate(static_cast<int32_t>(actors.size()));
        for (size_t i = 0; i < actors.size(); ++i)
            mItems[i].reset(objectlist::MakeHandle<H>(actors[i]));
    }
    std::vector<const GameObject*> Handles() const
    {
        std::vector<const GameObject*> handles;
        handles.reserve(mItems.size());
        for (const std::unique_ptr<H>& item : mItems)
            if (item != nullptr)
                handles.push_back(item.get());
        return handles;
    }

    std::vector<std::unique_ptr<H>> mItems;
};
