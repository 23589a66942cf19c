/*
 * Switches a recovery truck between its loaded and unloaded model. Execute looks the vehicle up in
 * the scene by its id, and the two free functions derive the model path from the prototype and put
 * it on the truck.
 */
#include "game/events/MPChangeModelAsfEvent.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

// ".MODEL"
constexpr int32_t kExtensionLength = 6;

} // namespace

BLWString RecoveryTruckModelName(const BLWString& prototypeModel, bool loaded)
{
    const int32_t length = prototypeModel.Length();
    if (length <= kExtensionLength)
        return prototypeModel;
    // For "trucks/asf.MODEL", 16 characters, Left(10) keeps "trucks/asf"; a loaded truck then gets
    // "trucks/asf2".
    BLWString name = prototypeModel.Left(length - kExtensionLength);
    if (loaded)
        name += u"2";
    return name;
}

void ApplyRecoveryTruckModel(EVehicle& truck, bool loaded)
{
    const EPrototype* prototype = truck.GetPrototype();
    if (prototype == nullptr)
        return;
    // The name starts from the prototype's path, not from the model the truck has now, so applying
    // the same state twice never adds a second "2".
    const BLWString name = RecoveryTruckModelName(prototype->mModelName, loaded);
    truck.ReplaceModelW(name.GetText());
}

MPChangeModelAsfEvent::MPChangeModelAsfEvent() : MPEvent(kMPChangeModelAsfEvent) {}

MPChangeModelAsfEvent::MPChangeModelAsfEvent(int32_t vehicleId, bool loaded)
    : MPEvent(kMPChangeModelAsfEvent), mVehicleId(vehicleId), mLoaded(loaded)
{
}

void MPChangeModelAsfEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    if (EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr)
        ApplyRecoveryTruckModel(*vehicle, mLoaded);
}

bool MPChangeModelAsfEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mVehicleId);
    archive->WriteBool(mLoaded);
    return true;
}

bool MPChangeModelAsfEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mVehicleId) > 0 && archive->ReadBool(&mLoaded) > 0;
}
