// The hose distributor's four connectors: made through the scene, carried at
// their rest transforms, asked which are free, saved, sent once to the
// clients and taken out of the scene again.

#include "game/vehicles/EVFHoseConnectors.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/world/SaveRecordIO.h"

#include <algorithm>

namespace
{

// The position in this table is the slot number shared by the reference, identifier and rest pose
// arrays: "connector2" is slot 2 in each of them. Changing the order would move names to other
// slots.
constexpr const char16_t* kChildNames[EVFHoseConnectors::kConnectorCount] = {u"connector0", u"connector1",
                                                                             u"connector2", u"connector3"};

// Guards the fixed arrays: 0 to 3 pass, while -1 and 4 do not.
bool IsSlot(int32_t index)
{
    return index >= 0 && index < EVFHoseConnectors::kConnectorCount;
}

// Slots hold identifiers and turn them into objects here at each use, so no pointer is kept
// between calls. A negative identifier, the mark of an empty slot, is not looked up. Callers must
// test the result for null.
EGenericObject* LookUp(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return id >= 0 && scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

// A whole value: a file archive answers bytes, a memory archive bits.
bool Whole(int32_t result, int32_t bytes)
{
    // For a 32-bit integer bytes is 4, so 4 and 32 both pass, while 0 or 16 means the value did
    // not arrive whole.
    return result == bytes || result == bytes * 8;
}

} // namespace

EVFHoseConnectors::EVFHoseConnectors(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFHoseConnectors::~EVFHoseConnectors()
{
    // Release reads mVehicle, so the vehicle must still exist here. After OnDestroyed the slots
    // are already at -1 and this second call finds nothing to remove.
    Release();
}

bool EVFHoseConnectors::Init()
{
    EScene* scene = EScene::GetInstance();
    // Making nothing still counts as success: the slots stay at -1 and the other methods skip
    // them. A network client fills its slots later in ReadNetworkState.
    if (mVehicle->mDestroyed != 0 || scene == nullptr || scene->IsBuildingNetworkCopy() ||
        mVehicle->GetCreationFlag() != 0 || InClientGame())
        return true;
    const EPrototype* prototype = mVehicle->GetPrototype();
    if (prototype == nullptr)
        return true;
    for (const auto& child : prototype->GetChildren())
    {
        if (child == nullptr)
            continue;
        const auto* name = std::find_if(std::begin(kChildNames), std::end(kChildNames),
                                        [&child](const char16_t* n) { return child->mName.EqualsNoCase(n); });
        if (name == std::end(kChildNames))
            continue;
        // The distance from the table's start is the slot: a match on the third name gives 2.
        const int32_t k = static_cast<int32_t>(name - std::begin(kChildNames));
        EPrototype* childPrototype = equipmentparts::ChildPrototype(*child);
        // a second child of the same name takes the slot: the first one's
        // connector does not stay behind in the scene
        if (EGenericObject* previous = GetConnector(k))
        {
            // The part list must drop the object while it is still in the scene; afterwards the
            // list would keep a pointer to an object that has left.
            mParts.remove(EActor::AsObject(previous));
            equipmentparts::RemoveFromGrid(*previous);
            equipmentparts::RemoveFromScene(*previous);
            mConnectorRefs[k] = -1;
            mConnectorIds[k] = -1;
        }
        EActor* made = childPrototype != nullptr ? scene->CreateObject(childPrototype, -1) : nullptr;
        EGenericObject* connector = EActor::AsGenericObject(made);
        // Stored before PlaceConnector runs, because that method finds the object through
        // mConnectorRefs. A failed creation leaves -1, and PlaceConnector then does nothing.
        mConnectorRefs[k] = connector != nullptr ? connector->GetId() : -1;
        PlaceConnector(child.get(), k);
    }
    return true;
}

void EVFHoseConnectors::PlaceConnector(const EPrototypeChild* child, int32_t k)
{
    EGenericObject* connector = IsSlot(k) ? GetConnector(k) : nullptr;
    if (child == nullptr || connector == nullptr)
        return;
    equipmentparts::PointEntityAtVehicle(*connector, *mVehicle);
    // The child's position is kept as a point, with w at 1, and is not changed by the vehicle's
    // motion. PlaceConnectors combines it with the vehicle's current transform.
    mRestPositions[k] = kit::Vector(child->mPosition.x, child->mPosition.y, child->mPosition.z, 1.0f);
    mRestRotations[k] = child->mRotation;
    mConnectorIds[k] = connector->GetId();
    EObject* part = EActor::AsObject(connector);
    // The same connector can come through here again, for instance when ReadNetworkState repeats
    // an identifier, so the list is searched first to hold it only once.
    if (part != nullptr && std::find(mParts.begin(), mParts.end(), part) == mParts.end())
        mParts.push_back(part);
}

void EVFHoseConnectors::PlaceConnectors()
{
    if (mVehicle->mDestroyed != 0)
        return;
    kit::Vector position;
    kit::Matrix3 rotation;
    // The vehicle's transform is read once, so all four connectors follow the same pose in this
    // pass.
    equipmentparts::EntityTransform(*mVehicle, position, rotation);
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        EGenericObject* connector = GetConnector(k);
        if (connector == nullptr)
            continue;
        equipmentparts::PointEntityAtVehicle(*connector, *mVehicle);
        equipmentparts::PlaceAtRest(*connector, position, rotation, mRestPositions[k], mRestRotations[k]);
    }
}

bool EVFHoseConnectors::Update()
{
    PlaceConnectors();
    return true;
}

bool EVFHoseConnectors::UpdateReplica()
{
    PlaceConnectors();
    return true;
}

bool EVFHoseConnectors::UpdateParts(const kit::Vector&)
{
    PlaceConnectors();
    return true;
}

void EVFHoseConnectors::OnDestroyed()
{
    Release();
    mParts.clear();
}

void EVFHoseConnectors::Release()
{
    // the last-sent copy only names the live vehicle's connectors
    const bool owner = !mVehicle->IsNetCopy();
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        // Goes by mConnectorIds, not mConnectorRefs. Both arrays are reset below even when no
        // object was found, which makes a repeated Release do nothing.
        if (EGenericObject* connector = LookUp(mConnectorIds[k]))
        {
            mParts.remove(EActor::AsObject(connector));
            if (owner)
            {
                equipmentparts::RemoveFromGrid(*connector);
                equipmentparts::RemoveFromScene(*connector);
            }
        }
        mConnectorRefs[k] = -1;
        mConnectorIds[k] = -1;
    }
}

EGenericObject* EVFHoseConnectors::GetConnector(int32_t index) const
{
    // The range test comes before the array access, so the -1 from FindNearestFreeConnector can be
    // passed in and gives null.
    return IsSlot(index) ? LookUp(mConnectorRefs[index]) : nullptr;
}

bool EVFHoseConnectors::IsConnectorUsed(int32_t index) const
{
    const EGenericObject* connector = GetConnector(index);
    return connector != nullptr && connector->mHoseMarker > 0;
}

bool EVFHoseConnectors::HasFreeConnector() const
{
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        const EGenericObject* connector = GetConnector(k);
        if (connector == nullptr || connector->mHoseMarker < 1)
            return true;
    }
    return false;
}

int32_t EVFHoseConnectors::FindNearestFreeConnector(const kit::Vector& point) const
{
    // -1 also means that no candidate has been seen yet, so the first free connector is taken
    // whatever its distance. With distances 5, 2 and 2 in slots 0 to 2 the answer is 1.
    int32_t nearest = -1;
    float best = 0.0f;
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        const EGenericObject* connector = GetConnector(k);
        if (connector == nullptr || connector->mHoseMarker > 0)
            continue;
        const float distance = (connector->GetPosition() - point).Length();
        if (nearest == -1 || distance < best)
        {
            nearest = k;
            best = distance;
        }
    }
    return nearest;
}

bool EVFHoseConnectors::SerializeTo(EArchive* archive)
{
    // Empty slots are written too, with an identifier of -1, so the record has the same layout
    // however many connectors exist. SerializeFrom must read the fields in this order.
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        saverecord::WriteVector(archive, mRestPositions[k]);
        archive->WriteMatrix3x3(mRestRotations[k].m);
        archive->WriteInt(mConnectorIds[k]);
    }
    return true;
}

bool EVFHoseConnectors::SerializeFrom(EArchive* archive)
{
    saverecord::Reader read(archive);
    // The record is read into locals first, so a failed read returns with the slots and the part
    // list as they were.
    kit::Vector positions[kConnectorCount];
    kit::Matrix3 rotations[kConnectorCount];
    int32_t ids[kConnectorCount] = {-1, -1, -1, -1};
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        read.Vector(positions[k]);
        read.Matrix(rotations[k]);
        read.Int(ids[k]);
    }
    if (!read.Ok())
        return false;
    // the slots hold the saved connectors only: what Init made on this read
    // leaves the scene once the record is read
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        // Must run before mConnectorRefs is overwritten below, since GetConnector still needs the
        // old identifier to find the part to drop.
        if (EGenericObject* before = GetConnector(k))
            mParts.remove(EActor::AsObject(before));
        mRestPositions[k] = positions[k];
        mRestRotations[k] = rotations[k];
        mConnectorIds[k] = ids[k];
        EGenericObject* connector = LookUp(ids[k]);
        // An identifier without an object stays in mConnectorIds but gives a reference of -1: if
        // 57 is not found, the slot counts as empty, yet the next save writes 57 again.
        mConnectorRefs[k] = connector != nullptr ? ids[k] : -1;
        if (connector == nullptr)
            continue;
        KeepActorMadeOnLoad(ids[k]);
        EObject* part = EActor::AsObject(connector);
        if (part != nullptr && std::find(mParts.begin(), mParts.end(), part) == mParts.end())
            mParts.push_back(part);
    }
    return true;
}

int32_t EVFHoseConnectors::WriteNetworkState(EArchive* stream, int32_t mode)
{
    // Mode 0 writes nothing and only answers whether there is something to send: 2 while the
    // identifiers are still waiting, 0 once they are out.
    if (mode == 0)
        return mConnectorsSent != 0 ? 0 : 2;
    if (mConnectorsSent != 0)
    {
        stream->WriteUChar(0);
        return 0;
    }
    stream->WriteUChar(1);
    mVehicle->SetNetRoundsWaited(0);
    if (mode == 1)
    {
        for (int32_t id : mConnectorIds)
            stream->WriteInt(id);
        // Set only where the identifiers were really written, so a call in mode 0 does not use up
        // the single sending.
        mConnectorsSent = 1;
    }
    return 1;
}

void EVFHoseConnectors::ReadNetworkState(EArchive* stream)
{
    uint8_t mark = 0;
    // The identifiers follow only a mark of 1. On a mark of 0 the method must stop here, or it
    // would read values that were not written.
    if (!Whole(stream->ReadUChar(&mark), 1) || mark != 1)
        return;
    int32_t ids[kConnectorCount] = {-1, -1, -1, -1};
    for (int32_t& id : ids)
    {
        // a message cut short changes nothing
        if (!Whole(stream->ReadInt(&id), 4))
            return;
    }
    for (int32_t k = 0; k < kConnectorCount; ++k)
    {
        // The reference has to be set first, as PlaceConnector looks the object up through it and
        // then stores the identifier and the rest pose.
        mConnectorRefs[k] = LookUp(ids[k]) != nullptr ? ids[k] : -1;
        PlaceConnector(equipmentparts::FindChild(*mVehicle, kChildNames[k]), k);
    }
}
