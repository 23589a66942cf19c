// The vehicle's equipment: the factory over the function types, the
// questions the rest of the game asks of the type, the prototype change and
// the editor's changes.

#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleFunctionFactory.h"
#include "game/world/SaveRecordIO.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

constexpr int32_t kHoseConnectorType = 200;
// A vehicle's speed value is the catalogue's speed figure divided by this.
constexpr float kCatalogueSpeedDivisor = 9.0f;

bool IsCivilType(int32_t type)
{
    return type == 0 || (type >= 25 && type <= 29);
}

// The civil types without lights of their own: 29, the television
// helicopter, is civil for commands and slots yet flies with its lights on.
bool KeepsBlueLightsOff(int32_t type)
{
    return type == 0 || (type >= 25 && type <= 28);
}

// The scene builds a last-sent copy: the copy gets its state from the
// record, so lights, Init, commands and base slots stay as they are.
bool BuildingNetworkCopy(const EScene* scene)
{
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

bool ReadingSaveGame(const EScene* scene)
{
    return scene != nullptr && (scene->IsLoadingSaveGame() || scene->IsReadingSaveGame());
}

std::vector<int32_t> ActorIds(const EScene& scene)
{
    std::vector<int32_t> ids;
    const EScene::ActorMap& actors = scene.GetActors();
    for (const EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
        ids.push_back(node->mKey);
    return ids;
}

// The hose connectors of a vehicle of type 200; null for any other.
const EVFHoseConnectors* HoseConnectorsOf(const EVehicle& vehicle)
{
    if (vehicle.GetFunctionType() != kHoseConnectorType)
        return nullptr;
    return dynamic_cast<const EVFHoseConnectors*>(vehicle.GetEquipment());
}

// The prototype's function type; 0 without a vehicle prototype.
int32_t PrototypeType(const EPrototype* prototype)
{
    const auto* vehicle = dynamic_cast<const EVehiclePrototype*>(prototype);
    return vehicle != nullptr ? vehicle->mTaskType : 0;
}

} // namespace

void EVehicle::SetFunctionType(int32_t type)
{
    if (mEquipment != nullptr && mEquipment->mType == type)
        return;
    EScene* scene = EScene::GetInstance();
    const bool copy = BuildingNetworkCopy(scene);

    if (!copy)
    {
        if (KeepsBlueLightsOff(type))
            SetBlueLights(false);
        else
        {
            SetBlueLights(true);
            SetLightsOff(false);
        }
    }

    std::unique_ptr<EVehicleFunction> equipment = VehicleFunctionFactory::GetInstance()->Create(this, type);
    if (equipment != nullptr)
    {
        // the old object goes first; while it is deleted the vehicle has no
        // equipment
        std::unique_ptr<EVehicleFunction> old = std::move(mEquipment);
        old.reset();
        mEquipment = std::move(equipment);
        if (RunningGame() != nullptr && !copy)
        {
            if (ReadingSaveGame(scene))
            {
                // what Init registers now is not what the save holds: noted,
                // and taken out again once the record is read
                const int32_t counter = scene->GetNextActorId();
                const std::vector<int32_t> before = ActorIds(*scene);
                mEquipment->Init();
                std::vector<int32_t> made;
                for (int32_t id : ActorIds(*scene))
                {
                    if (!std::binary_search(before.begin(), before.end(), id))
                        made.push_back(id);
                }
                mEquipment->NoteActorsMadeOnLoad(std::move(made), counter);
            }
            else
                mEquipment->Init();
        }
    }
    else if (mEquipment != nullptr)
        mEquipment->mType = type;
    else
        mEquipment = std::make_unique<EVehicleFunction>(this, type);

    if (copy)
        return;
    // a save read has brought the accepts-commands state and the command
    // switches with the vehicle's own record, before its type
    const bool keepCommandState = ReadingSaveGame(scene);
    if (IsCivilVehicle())
    {
        if (!keepCommandState)
            SetCommandable(false, 0);
        return;
    }
    if (!keepCommandState)
        SetCommandable(true, 0);
    if (mBaseSlot < 0 && GetCreationFlag() == 0 && scene != nullptr)
        scene->AssignVehicleSlot(this);
}

int32_t EVehicle::GetFunctionType() const
{
    return mEquipment != nullptr ? mEquipment->mType : 0;
}

bool EVehicle::IsCivilVehicle() const
{
    return mEquipment != nullptr && IsCivilType(mEquipment->mType);
}

bool EVehicle::IsHelicopter() const
{
    if (mEquipment == nullptr)
        return false;
    switch (mEquipment->mType)
    {
    case 16:
    case 22:
    case 29:
    case 102:
    case 301:
        return true;
    default:
        return false;
    }
}

// Unlike EVFHoseConnectors::HasFreeConnector, an empty slot is not a free
// connector here.
bool EVehicle::HasFreeHoseConnector() const
{
    const EVFHoseConnectors* connectors = HoseConnectorsOf(*this);
    if (connectors == nullptr)
        return false;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
    {
        if (connectors->GetConnector(k) != nullptr && !connectors->IsConnectorUsed(k))
            return true;
    }
    return false;
}

int32_t EVehicle::GetNumUsedHoseConnectors() const
{
    const EVFHoseConnectors* connectors = HoseConnectorsOf(*this);
    if (connectors == nullptr)
        return 0;
    int32_t used = 0;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        used += connectors->IsConnectorUsed(k) ? 1 : 0;
    return used;
}

// Types 6 (the ladder's basket cannon) and 8, 10, 11 (the cannons) switch
// their equipment's automatic aiming; other types stay unchanged.
void EVehicle::SetAutoCannon(bool on)
{
    if (mEquipment == nullptr)
        return;
    switch (GetFunctionType())
    {
    case 6:
    case 8:
    case 10:
    case 11:
        mEquipment->SetAutoCannon(on);
        break;
    default:
        break;
    }
}

void EVehicle::TakeCatalogueSpeed()
{
    if (RunningGame() == nullptr || mPrototype == nullptr || PrototypeType(mPrototype) == 0)
        return;
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (catalogue == nullptr)
        return;
    // A prototype the catalogue does not know keeps the plain vehicle speed.
    if (catalogue->FindVehicleByPrototype(mPrototype->GetFileName()) == nullptr)
        SetMoveSpeed(kDefaultVehicleSpeed);
    else
        SetMoveSpeed(catalogue->GetVehicleSpeed(mPrototype->GetFileName()) / kCatalogueSpeedDivisor);
}

void EVehicle::ChangePrototype(const BLWString& file)
{
    EGenericObject::ChangePrototype(file);
    mDoorMovers.clear();
    SetFunctionType(PrototypeType(mPrototype));
    SetCommandable(!IsCivilVehicle(), 0);
    TakeCatalogueSpeed();
}

void EVehicle::ApplyEditorChanges()
{
    if (mEnergy == 0.0f)
        mEnergy = 1.0f;
    if (!IsCivilType(GetFunctionType()))
        SetCommandable(true, 0);
}

bool EVehicle::SerializeEquipmentTo(EArchive* archive)
{
    if (archive == nullptr || mEquipment == nullptr)
        return false;
    return archive->WriteInt(mEquipment->mType) > 0 && mEquipment->SerializeTo(archive);
}

bool EVehicle::SerializeEquipmentFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader read(archive);
    int32_t type = 0;
    read.Int(type);
    if (!read.Ok())
        return false;
    SetFunctionType(type);
    const bool ok = mEquipment->SerializeFrom(archive);
    mEquipment->DiscardActorsMadeOnLoad();
    return ok;
}
