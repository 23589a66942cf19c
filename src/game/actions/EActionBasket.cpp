/*
 * Shared helpers through which raising and lowering the basket find the ladder, run the winch loop
 * and report arrival to a house. The caller owns the handle from StartLoop and must give it to
 * StopLoop; 0 stands for no sound, so it can be passed on unchecked.
 */
#include "game/actions/EActionBasket.h"

#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLWString.h"

namespace basketaction
{

EVFTurntableLadder* LadderOf(EGenericObject* object)
{
    EVehicle* vehicle = EActor::AsVehicle(object);
    if (vehicle == nullptr || vehicle->GetFunctionType() != EVFTurntableLadder::kFunctionType)
        return nullptr;
    return dynamic_cast<EVFTurntableLadder*>(vehicle->GetEquipment());
}

int32_t StartLoop(const char16_t* url, const EGenericObject* at)
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr || at == nullptr)
        return 0;
    const kit::Vector& position = at->GetPosition();
    return sound->PlaySample3D(BLWString(url), position.x, position.y, position.z, true);
}

void StopLoop(int32_t handle)
{
    if (handle == 0)
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(handle);
}

void SetArrived(EGenericObject* served, bool arrived)
{
    EOpenHouse* house = EActor::AsOpenHouse(served);
    const uint8_t value = arrived ? 1 : 0;
    // Lowering calls this on each update of its first phase; leaving when the value is unchanged
    // keeps UpdateEntrance to real changes.
    if (house == nullptr || house->mBasketAtHouse == value)
        return;
    house->mBasketAtHouse = value;
    house->UpdateEntrance();
}

} // namespace basketaction
