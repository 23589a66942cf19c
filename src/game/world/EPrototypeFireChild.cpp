/*
 * Keeps the template of one burning place: its size, its smut patch and two owned lists of effect
 * slots. Ids come from a counter shared by all instances in the process; the full constructor
 * takes one, while a copy keeps the id of its source. The add methods hand out raw pointers into
 * the lists, and the remove methods take those same pointers back.
 */
#include "game/world/EPrototypeFireChild.h"

#include <algorithm>

namespace
{

// Starts at 1, so ids taken from it stay apart from the -1 of a default-made child.
int32_t g_nextFireChildId = 1;

// Matches by address, not content, so two slots with equal names stay distinct. Erasing destroys
// the slot: after true the caller's pointer is dead.
bool RemoveSlot(std::vector<std::unique_ptr<PrototypeFireEffect>>& list, PrototypeFireEffect* slot)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [slot](const auto& s) { return s.get() == slot; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Makes a new object for each slot, so pointers into the source list never match the copy's. It
// appends, so the target must start empty.
void CopySlots(const std::vector<std::unique_ptr<PrototypeFireEffect>>& from,
               std::vector<std::unique_ptr<PrototypeFireEffect>>& to)
{
    for (const auto& slot : from)
        to.push_back(std::make_unique<PrototypeFireEffect>(*slot));
}

} // namespace

EPrototypeFireChild::EPrototypeFireChild() = default;

EPrototypeFireChild::EPrototypeFireChild(const BLWString& name, const kit::Vector& position,
                                         float innerRadius, float outerRadius, const BLString& material)
    : mName(name), mPosition(position), mInnerRadius(innerRadius), mOuterRadius(outerRadius),
      mMaterial(material), mId(g_nextFireChildId++), mSmutCenter(position), mSmutTarget(0.0f, 0.0f, 0.0f),
      mRayRadius(outerRadius)
{
}

EPrototypeFireChild::EPrototypeFireChild(const EPrototypeFireChild& other)
    : mName(other.mName), mPosition(other.mPosition), mInnerRadius(other.mInnerRadius),
      mOuterRadius(other.mOuterRadius), mMaterial(other.mMaterial), mInHouse(other.mInHouse), mId(other.mId),
      mSmutWidth(other.mSmutWidth), mSmutHeight(other.mSmutHeight), mSmutTexture(other.mSmutTexture),
      mSmutCenter(other.mSmutCenter), mSmutTarget(other.mSmutTarget), mRayRadius(other.mRayRadius),
      mUnlink(other.mUnlink)
{
    // A patch with width 0 and height 5 copies its size but no points: HasSmutData still holds,
    // HasBuildableSmutPatch does not.
    if (other.mSmutWidth > 0 && other.mSmutHeight > 0)
        mSmutPoints = other.mSmutPoints;
    CopySlots(other.mSmallFires, mSmallFires);
    CopySlots(other.mLargeFires, mLargeFires);
}

EPrototypeFireChild::~EPrototypeFireChild() = default;

int32_t EPrototypeFireChild::GetNextId()
{
    return g_nextFireChildId;
}

// With the counter at 3, id 7 moves it to 8 and id 2 leaves it alone. INT32_MAX is ignored because
// id + 1 would overflow.
void EPrototypeFireChild::RaiseNextId(int32_t id)
{
    if (id < INT32_MAX && g_nextFireChildId <= id)
        g_nextFireChildId = id + 1;
}

void EPrototypeFireChild::SetInnerRadius(float radius)
{
    // The inner std::max keeps the upper bound at 0 or more, since std::clamp needs its bounds in
    // order. With an outer radius of 100, 150 becomes 100.
    mInnerRadius = std::clamp(radius, 0.0f, std::max(mOuterRadius, 0.0f));
}

// Each radius is limited by the other, so order matters: shrink the inner one first, grow the
// outer one first. From 10 and 100, asking for an outer 8 gives 10.
void EPrototypeFireChild::SetOuterRadius(float radius)
{
    mOuterRadius = std::max(radius, mInnerRadius);
}

// The size is stored unchecked against the number of points; HasBuildableSmutPatch makes that
// comparison.
void EPrototypeFireChild::SetSmutPatch(std::vector<SmutPatchPoint> points, int32_t width, int32_t height)
{
    mSmutPoints = std::move(points);
    mSmutWidth = width;
    mSmutHeight = height;
}

PrototypeFireEffect* EPrototypeFireChild::AddSmallFireEffect(const BLString& name, const kit::Vector& offset,
                                                             const kit::Vector& rotation)
{
    // The list owns the slot through a pointer, so the returned address stays valid while the list
    // grows.
    mSmallFires.push_back(std::make_unique<PrototypeFireEffect>(PrototypeFireEffect{name, offset, rotation}));
    return mSmallFires.back().get();
}

PrototypeFireEffect* EPrototypeFireChild::AddLargeFireEffect(const BLString& name, const kit::Vector& offset,
                                                             const kit::Vector& rotation)
{
    mLargeFires.push_back(std::make_unique<PrototypeFireEffect>(PrototypeFireEffect{name, offset, rotation}));
    return mLargeFires.back().get();
}

bool EPrototypeFireChild::RemoveSmallFireEffect(PrototypeFireEffect* slot)
{
    return RemoveSlot(mSmallFires, slot);
}

bool EPrototypeFireChild::RemoveLargeFireEffect(PrototypeFireEffect* slot)
{
    return RemoveSlot(mLargeFires, slot);
}
