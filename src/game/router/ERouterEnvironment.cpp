// The collision environment: registration of objects, virtual objects and
// streets, the containment boxes, clearing, the speed factor and the debug
// drawing. Making volumes and the load-time passes are in
// ERouterEnvironment_Volumes.cpp, the box merging in
// ERouterEnvironment_Merge.cpp.

#include "game/router/ERouterEnvironment.h"

#include "game/controller/GameQueries.h"
#include "game/map/EStreet.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/RouterDebugDraw.h"
#include "game/scene/EPrototype.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EActorTypes.h"

#include <algorithm>
#include <cmath>

namespace
{

// A terrain that slows and forbids nothing.
bool IsNeutralTerrain(const ETerrainType* terrain)
{
    // No terrain at all does not count as neutral, so an area without one is still registered.
    if (terrain == nullptr)
        return false;
    for (int32_t i = 0; i < ECollisionObject::kMovementClasses; ++i)
    {
        // The negated comparison also turns away a NaN value. A single class at 0.8 is enough to
        // make the area count, while exactly 1 in every class passes on to the virtual floor test.
        if (!(terrain->mValues[i] >= 1.0f))
            return false;
    }
    return terrain->mValues[kTerrainVirtualFloor] > 0.0f;
}

// The box's outline and bounds from its current placement.
void RecomputeGeometry(ECollisionObject* volume)
{
    auto* box = ToCollisionBox(volume);
    // A volume that is not a box has no outline to rebuild here and is left as it is.
    if (box == nullptr)
        return;
    box->GetBox().ComputeBounds();
    box->RebuildFootprint();
}

void SetBoundsFromVolume(EGenericObject& object, ECollisionObject* volume)
{
    const auto* box = ToCollisionBox(volume);
    if (box == nullptr)
        return;
    const kit::Vector& e = box->GetBox().GetExtents();
    // The extents are half sizes, so the two radii reach from the centre to a corner, in space and
    // in the ground plane: (3, 4, 12) gives 13 and 5.
    object.SetBounds(box->GetBox().GetCenter(), e.Length(), std::sqrt(e.x * e.x + e.y * e.y));
}

} // namespace

ERouterEnvironment::ERouterEnvironment() = default;

ERouterEnvironment::~ERouterEnvironment()
{
    DeleteAll();
}

// ---- Maps ----

int64_t ERouterEnvironment::NextKey(const EActor* object)
{
    const int64_t id = object != nullptr ? object->GetId() : -1;
    const int64_t serial = static_cast<int64_t>(mNextSerial++);
    // The identifier fills the upper 32 bits and the serial the lower, so keys sort by identifier
    // first: identifier 5 with serial 7 gives 21474836487. The serial is an unsigned 32-bit number
    // and cannot spill into the next identifier's range. Multiplying instead of shifting keeps the
    // -1 of a null actor well defined; its keys sort before those of identifier 0. Object entries
    // and containment entries draw from the same serial.
    return id * (int64_t(1) << 32) + serial;
}

ERouterEnvironment::ObjectEntry* ERouterEnvironment::FindEntry(const EActor* object) const
{
    const auto found = mEntries.find(object);
    // Null actors are never entered, so a null argument ends here as "not registered"; several
    // callers rely on that instead of testing for it.
    return found != mEntries.end() ? found->second : nullptr;
}

ERouterEnvironment::ObjectEntry* ERouterEnvironment::InsertEntry(EActor* object)
{
    auto* entry = new ObjectEntry();
    entry->object = object;
    entry->key = NextKey(object);
    // The tree is filled first: when it refuses the key, mEntries has not been touched and the two
    // maps still agree. The caller keeps ownership of its volumes in that case.
    if (mObjectVolumes.Insert(entry->key, entry) == nullptr)
    {
        delete entry;
        return nullptr;
    }
    mEntries[object] = entry;
    return entry;
}

void ERouterEnvironment::RemoveEntry(ObjectEntry* entry)
{
    if (entry == nullptr)
        return;
    // Both look-ups read their key from the entry, so it is deleted last. Its volumes are not
    // deleted with it; a caller that is done with them has to do that before.
    mObjectVolumes.Remove(entry->key);
    mEntries.erase(entry->object);
    delete entry;
}

void ERouterEnvironment::RemoveContainment(const EActor* object)
{
    const auto found = mContainmentEntries.find(object);
    if (found == mContainmentEntries.end())
        return;
    ContainmentEntry* entry = found->second;
    // The look-up cells hold plain pointers to the entry, so it leaves them before it is deleted.
    // The pointer was copied out of the iterator because the erase below invalidates that.
    UnindexContainment(entry);
    mContainmentVolumes.Remove(entry->key);
    mContainmentEntries.erase(found);
    delete entry;
}

void ERouterEnvironment::ForgetVolumeId(const ECollisionObject* volume)
{
    VolumeIdMap::Node* node = mVolumesById.Find(volume->GetId());
    // If the identifier now leads to another volume, that one keeps its place.
    if (node != nullptr && node->mValue == volume)
        mVolumesById.RemoveEntry(node);
}

void ERouterEnvironment::RememberVolumeId(ECollisionObject* volume)
{
    mVolumesById.Insert(volume->GetId(), volume);
}

bool ERouterEnvironment::IsRegistered(const EActor* object) const
{
    return FindEntry(object) != nullptr;
}

const ERouterEnvironment::VolumeList* ERouterEnvironment::GetVolumes(const EActor* object) const
{
    const ObjectEntry* entry = FindEntry(object);
    // The pointer leads into the entry itself and dies with it: RemoveObject, RebuildObject and an
    // UpdateObject in the editor all end its life.
    return entry != nullptr ? &entry->volumes : nullptr;
}

std::vector<EActor*> ERouterEnvironment::GetRegisteredObjects() const
{
    std::vector<EActor*> objects;
    // The tree is walked rather than mEntries, whose hash order over addresses could differ from
    // run to run.
    for (const ObjectMap::Node* node = mObjectVolumes.First(); node != nullptr;
         node = mObjectVolumes.Next(node))
        objects.push_back(node->mValue->object);
    return objects;
}

ECollisionObject* ERouterEnvironment::GetVolumeById(int32_t id) const
{
    return mVolumesById.FindValue(id);
}

const OrientedBox* ERouterEnvironment::GetContainmentVolume(const EActor* object) const
{
    const auto found = mContainmentEntries.find(object);
    return found != mContainmentEntries.end() ? &found->second->box : nullptr;
}

// ---- Objects ----

bool ERouterEnvironment::BuildContainmentBox(const EGenericObject& object, OrientedBox& box)
{
    const EPrototype* prototype = object.GetPrototype();
    const OrientedBox* source = prototype != nullptr ? prototype->GetCollisionBox() : nullptr;
    if (source == nullptr)
        return false;
    const kit::Matrix3& turn = object.GetRotation();
    // The source centre is given along the box's own axes, so the box's rotation is applied first,
    // then the object's, then the position. With an unrotated source, centre (10, 0, 0), an object
    // at (100, 0, 0) and a turn that takes x to y, the result is (100, 10, 0).
    const kit::Vector centre = turn * (source->GetRotation() * source->GetCenter()) + object.GetPosition();
    box.Init(source->GetExtents(), centre, turn * source->GetRotation());
    // The bounds of the tilted box are needed for the height below, before the second Init
    // replaces its shape.
    box.ComputeBounds();
    // upright: as high as the turned box reaches, turned about z only
    const float height = box.GetBoundsMax().z - box.GetBoundsMin().z;
    const kit::Vector forward = box.GetRotation().Column(0);
    const float heading = std::atan2(forward.y, forward.x);
    const kit::Vector& e = box.GetExtents();
    // Only the height follows the tilt; the half extents in x and y are kept. Half extents (10, 4,
    // 2) rolled by 90 degrees about x reach 8 from bottom to top and become (10, 4, 4).
    box.Init(kit::Vector(e.x, e.y, height * 0.5f), centre,
             kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading));
    return true;
}

void ERouterEnvironment::AddObject(EActor* object)
{
    if (object == nullptr || FindEntry(object) != nullptr)
        return;
    VolumeList volumes;
    // Without volumes the object gets no entry, no flags and no containment box either.
    if (CreateVolumes(object, volumes) == 0)
        return;
    auto* generic = EActor::AsGenericObject(object);

    OrientedBox containment;
    // The box is optional and does not decide whether the object is registered. An object that
    // still has one, because its volumes went but the box stayed, keeps it and gets no second
    // entry.
    if (generic != nullptr && mContainmentEntries.count(object) == 0 &&
        BuildContainmentBox(*generic, containment))
    {
        auto* entry = new ContainmentEntry();
        entry->object = object;
        entry->key = NextKey(object);
        entry->box = containment;
        if (mContainmentVolumes.Insert(entry->key, entry) != nullptr)
        {
            mContainmentEntries[object] = entry;
            IndexContainment(entry);
        }
        else
        {
            delete entry;
        }
    }

    for (ECollisionObject* volume : volumes)
    {
        mVolumeGrid.AddVolume(volume);
        RememberVolumeId(volume);
    }
    ObjectEntry* entry = InsertEntry(object);
    // The volumes are already in the grid and the id map, which hold plain pointers, so a refused
    // entry means taking them out of both before deleting them.
    if (entry == nullptr)
    {
        for (ECollisionObject* volume : volumes)
        {
            mVolumeGrid.RemoveVolume(volume);
            ForgetVolumeId(volume);
            delete volume;
        }
        return;
    }
    // The move hands ownership to the entry. The grid and the id map point at the volumes, not at
    // the list, so they stay valid.
    entry->volumes = std::move(volumes);

    if (generic == nullptr)
        return;
    generic->SetRouteRegistered(true);
    const bool single = entry->volumes.size() == 1;
    if (single)
        SetBoundsFromVolume(*generic, entry->volumes.front());
    generic->SetSingleRouteVolume(single);
}

void ERouterEnvironment::RemoveObject(EActor* object)
{
    if (object == nullptr)
        return;
    // a later object at the same address must not get this one's answer
    ForgetSpeedFactorOf(object);
    ObjectEntry* entry = FindEntry(object);
    if (entry != nullptr)
    {
        for (ECollisionObject* volume : entry->volumes)
        {
            mVolumeGrid.RemoveVolume(volume);
            ForgetVolumeId(volume);
            delete volume;
        }
        RemoveEntry(entry);
    }
    // also when the merging took every volume: no box may outlive its object
    RemoveContainment(object);
    // The entry is already deleted by now; the pointer serves only to tell whether the object had
    // been registered.
    if (entry == nullptr)
        return;
    if (auto* generic = EActor::AsGenericObject(object))
    {
        generic->SetRouteRegistered(false);
        generic->SetSingleRouteVolume(false);
    }
}

bool ERouterEnvironment::UpdateObject(EActor* object)
{
    ObjectEntry* entry = FindEntry(object);
    if (entry == nullptr)
        return false;
    if (IsEditorMode())
    {
        // This deletes the entry found above, so nothing below may use it, hence the return. Here
        // the containment box is made anew too; on the path below it keeps its placement.
        RemoveObject(object);
        AddObject(object);
        return false;
    }
    auto* generic = EActor::AsGenericObject(object);
    if (generic == nullptr)
        return false;
    for (ECollisionObject* volume : entry->volumes)
    {
        auto* box = ToCollisionBox(volume);
        if (box == nullptr)
            continue;
        // The order matters: bounds and outline are worked out from the placement just set, and
        // the grid is brought up to date last, once the volume is in its final state.
        box->SetTransform(generic->GetPosition(), generic->GetRotation(), true);
        RecomputeGeometry(box);
        mVolumeGrid.UpdateVolume(box);
    }
    // With several volumes no single one can stand for the object, so its bounds are left alone.
    if (entry->volumes.size() != 1)
        return false;
    SetBoundsFromVolume(*generic, entry->volumes.front());
    return true;
}

void ERouterEnvironment::RebuildObject(EActor* object)
{
    // Without this test the call would register an object that was not registered before. The new
    // entry gets a fresh serial, so the object moves behind others of the same identifier, and it
    // stays out if no volumes result this time.
    if (FindEntry(object) == nullptr)
        return;
    RemoveObject(object);
    AddObject(object);
}

void ERouterEnvironment::RefreshObject(EActor* object)
{
    ObjectEntry* entry = FindEntry(object);
    if (entry == nullptr)
        return;
    // Neither the transform nor the grid cells are changed here; UpdateObject does those.
    for (ECollisionObject* volume : entry->volumes)
        RecomputeGeometry(volume);
}

void ERouterEnvironment::UpdateObjectTerrain(EActor* object)
{
    ObjectEntry* entry = FindEntry(object);
    if (entry == nullptr)
        return;
    for (ECollisionObject* volume : entry->volumes)
        volume->SetTerrainType(object, nullptr);
    // The speed factor is read from area volumes, so a terrain change of another kind of actor
    // leaves the kept answer valid.
    if (object->GetType() == kActorVirtualObject)
        ForgetSpeedFactor();
}

// ---- Virtual objects ----

void ERouterEnvironment::AddVirtualObject(EVirtualObject* area)
{
    if (area == nullptr || FindEntry(area) != nullptr)
        return;
    if (IsNeutralTerrain(area->GetTerrainType()))
        return;
    auto* volume = new ECollisionVObject(area);
    ObjectEntry* entry = InsertEntry(area);
    // The entry is made before the volume enters a grid, so a failure has only the volume itself
    // to delete.
    if (entry == nullptr)
    {
        delete volume;
        return;
    }
    // An area is listed in both grids: the first serves the collision queries, the second the
    // speed factor.
    mVolumeGrid.AddShapedVolume(volume);
    mAreaGrid.AddShapedVolume(volume);
    RememberVolumeId(volume);
    entry->volumes.push_back(volume);
    ForgetSpeedFactor();
}

void ERouterEnvironment::RemoveVirtualObject(EVirtualObject* area)
{
    ObjectEntry* entry = FindEntry(area);
    if (entry == nullptr)
        return;
    for (ECollisionObject* volume : entry->volumes)
    {
        mVolumeGrid.RemoveVolume(volume);
        // RemoveObject clears mVolumeGrid alone, so an area has to leave through this method, or
        // mAreaGrid would keep a pointer to a deleted volume.
        mAreaGrid.RemoveVolume(volume);
        ForgetVolumeId(volume);
        delete volume;
    }
    RemoveEntry(entry);
    ForgetSpeedFactor();
}

void ERouterEnvironment::UpdateVirtualObject(EVirtualObject* area)
{
    // Removing does nothing for an unregistered area, so a change of terrain works both ways: an
    // area that became neutral drops out, and one that stopped being neutral comes in.
    RemoveVirtualObject(area);
    AddVirtualObject(area);
}

// ---- Streets ----

namespace
{

int32_t NetworkIndexOf(const EActor* street)
{
    // The actor type is checked before the cast; another actor, null or a street of a third type
    // gives -1, which the callers take as nothing to do.
    const auto* s = street != nullptr && street->GetType() == kActorStreet
                        ? static_cast<const EStreet*>(street)
                        : nullptr;
    if (s == nullptr)
        return -1;
    if (s->GetStreetType() == EStreet::kCarStreet)
        return ERouterEnvironment::kCarStreets;
    if (s->GetStreetType() == EStreet::kWaterStreet)
        return ERouterEnvironment::kWaterStreets;
    return -1;
}

} // namespace

void ERouterEnvironment::AddStreet(EActor* street, bool rebuild)
{
    const int32_t index = NetworkIndexOf(street);
    if (index >= 0)
        mStreetNetworks[index].AddStreet(street, rebuild);
}

void ERouterEnvironment::UpdateStreet(EActor* street, bool rebuild)
{
    const int32_t index = NetworkIndexOf(street);
    if (index < 0)
        return;
    // This holds only while there are exactly two networks, numbered 0 and 1.
    EStreetNetwork& other = mStreetNetworks[1 - index];
    if (other.HasStreet(street))
        other.RemoveStreet(street, rebuild);
    mStreetNetworks[index].AddOrUpdateStreet(street, rebuild);
}

void ERouterEnvironment::RemoveStreet(EActor* street, bool rebuild)
{
    const int32_t index = NetworkIndexOf(street);
    // The network is chosen by the street's present type, so after a change of type UpdateStreet
    // has to run first, or the street is looked for in the wrong network.
    if (index >= 0)
        mStreetNetworks[index].RemoveStreet(street, rebuild);
}

// ---- Clearing ----

void ERouterEnvironment::DeleteAll()
{
    // The nodes stay in place while their values are deleted, which keeps the walk valid; the map
    // is emptied afterwards. Area volumes are listed in two grids but owned by one entry, so each
    // is deleted once.
    for (ObjectMap::Node* node = mObjectVolumes.First(); node != nullptr; node = mObjectVolumes.Next(node))
    {
        for (ECollisionObject* volume : node->mValue->volumes)
            delete volume;
        delete node->mValue;
    }
    mObjectVolumes.Clear();
    mEntries.clear();
    for (ContainmentMap::Node* node = mContainmentVolumes.First(); node != nullptr;
         node = mContainmentVolumes.Next(node))
        delete node->mValue;
    mContainmentVolumes.Clear();
    mContainmentEntries.clear();
    ClearContainmentIndex();
    mVolumesById.Clear();
    // Until here the id map and the grids still hold pointers to deleted volumes, so nothing may
    // query them earlier in this method.
    mVolumeGrid.ClearCells();
    mAreaGrid.ClearCells();
}

void ERouterEnvironment::Clear()
{
    DeleteAll();
    ForgetSpeedFactor();
    mStreetNetworks[0].Clear();
    mStreetNetworks[1].Clear();
    // Without a running mission the lane side keeps its previous value. The serial is not reset
    // either.
    if (const EMission* mission = RunningMission())
        mLaneSide = mission->GetLaneSide();
}

// ---- Queries ----

float ERouterEnvironment::GetSpeedFactor(int32_t movementClass, const kit::Vector& position) const
{
    const EVolumeGrid::CellList& cell =
        mAreaGrid.GetCell(mAreaGrid.GetColumn(position.x), mAreaGrid.GetRow(position.y));
    // Starting at 1 means that areas can only slow: overlapping areas of 0.5 and 0.8 give 0.5, and
    // a lone area of 1.5 still gives 1.
    float result = 1.0f;
    for (int32_t i = 0; i < cell.GetCount(); ++i)
    {
        const ECollisionObject* volume = cell[i];
        // Being listed in the cell only means that the area may be near; the point itself decides.
        if (volume->ContainsPoint(position))
            result = std::min(result, volume->GetSpeedValueAt(movementClass));
    }
    return result;
}

void ERouterEnvironment::GetSpeedFactors(const kit::Vector& position, float* factors, int32_t count) const
{
    const EVolumeGrid::CellList& cell =
        mAreaGrid.GetCell(mAreaGrid.GetColumn(position.x), mAreaGrid.GetRow(position.y));
    // Every factor is set before the walk, so an empty cell still leaves valid answers. The array
    // must have room for count values.
    for (int32_t c = 0; c < count; ++c)
        factors[c] = 1.0f;
    for (int32_t i = 0; i < cell.GetCount(); ++i)
    {
        const ECollisionObject* volume = cell[i];
        if (!volume->ContainsPoint(position))
            continue;
        for (int32_t c = 0; c < count; ++c)
            factors[c] = std::min(factors[c], volume->GetSpeedValueAt(c));
    }
}

// ---- Debug drawing ----

void ERouterEnvironment::DebugDraw(IRouterDebugDraw* draw)
{
    KitRouterDebugDraw kitDraw;
    IRouterDebugDraw& out = draw != nullptr ? *draw : kitDraw;
    for (ObjectMap::Node* node = mObjectVolumes.First(); node != nullptr; node = mObjectVolumes.Next(node))
    {
        for (ECollisionObject* volume : node->mValue->volumes)
            volume->DebugDraw(false, &out);
    }
    const uint32_t cyan = RouterDebugColor(0, 255, 255, 255);
    for (ContainmentMap::Node* node = mContainmentVolumes.First(); node != nullptr;
         node = mContainmentVolumes.Next(node))
    {
        const OrientedBox& box = node->mValue->box;
        const kit::Vector& e = box.GetExtents();
        kit::Vector corners[8];
        // corner k has the signs (x, y, z) of bits 4, 2, 1
        for (int32_t k = 0; k < 8; ++k)
        {
            // For example, k = 5 has bits 4 and 1 set and gives (+x, -y, +z).
            const kit::Vector local((k & 4) != 0 ? e.x : -e.x, (k & 2) != 0 ? e.y : -e.y,
                                    (k & 1) != 0 ? e.z : -e.z);
            corners[k] = box.GetCenter() + box.GetRotation() * local;
        }
        for (int32_t k = 0; k < 8; ++k)
        {
            for (int32_t bit : {4, 2, 1})
            {
                // Drawing only from the corner without the bit to the one with it gives each of
                // the 12 edges once: corner 0 starts three lines, corner 7 none.
                if ((k & bit) == 0)
                    out.DrawLine(corners[k], corners[k | bit], cyan, 1.0f);
            }
        }
    }
    mStreetNetworks[0].DebugDraw();
    mStreetNetworks[1].DebugDraw();
}
