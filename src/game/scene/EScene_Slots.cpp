// Vehicle base slot numbers: handing them out and taking them back, in
// common numbering or per vehicle kind.

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"

namespace
{

// Outside the freeplay's campaign sub-mode: no controller counts as such.
bool FreeplayNumbersPerKind()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay == nullptr || freeplay->GetSubMode() != EFreeplay::kMissions;
}

} // namespace

// Turns a function type into an index into mFreeVehicleSlots, or -1 for a type without a list.
// AssignVehicleSlot and ReleaseVehicleSlot both go through it, so a number comes back to the list
// it is later taken from.
int32_t EScene::VehicleSlotKind(int32_t functionType)
{
    // Type 1 gives 0, 18 gives 17, 20 gives 19 and 24 gives 23. Type 19 falls through to -1, so
    // index 18 stays without a type.
    if ((functionType >= 1 && functionType <= 18) || (functionType >= 20 && functionType <= 24))
        return functionType - 1;
    switch (functionType)
    {
    case 100:
        return 24;
    case 101:
        return 25;
    case 102:
        return 26;
    case 200:
        return 27;
    case 300:
        return 28;
    case 400:
        return 29;
    case 301:
        return 30;
    case 201:
        return 31;
    default:
        return -1;
    }
}

const BLList<int32_t>* EScene::GetFreeVehicleSlots(int32_t kind) const
{
    return kind >= 0 && kind < kFreeSlotListCount ? &mFreeVehicleSlots[kind] : nullptr;
}

bool EScene::AssignVehicleSlot(EVehicle* vehicle)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || vehicle == nullptr || vehicle->IsCivilVehicle() || !vehicle->IsPlayerUnit())
        return false;

    // A network game counts here even without the freeplay flag.
    const bool perKind =
        (game->IsFreeplay() || IsNetworkGameType(game->GetGameType())) && FreeplayNumbersPerKind();
    if (perKind)
    {
        const int32_t kind = VehicleSlotKind(vehicle->GetFunctionType());
        if (kind < 0)
            return false;
        // Free lists are per kind, but fresh numbers come from the one counter: with it at 7 and
        // an empty list, this vehicle gets 7 and the next fresh number is 8, whatever the kind.
        BLList<int32_t>& free = mFreeVehicleSlots[kind];
        if (!free.IsEmpty())
        {
            // Releases append, so the number given back last is reused first.
            BLList<int32_t>::Node* last = free.GetTail();
            vehicle->SetBaseSlot(last->mItem);
            free.RemoveNode(last);
        }
        else
        {
            vehicle->SetBaseSlot(mNextVehicleSlot++);
        }
        return true;
    }

    // The reverse order of the branch above: fresh numbers up to and including kMaxCommonSlot go
    // first, returned ones after that.
    if (mNextVehicleSlot <= kMaxCommonSlot)
    {
        vehicle->SetBaseSlot(mNextVehicleSlot++);
        return true;
    }
    BLList<int32_t>& common = mFreeVehicleSlots[0];
    if (common.IsEmpty())
        return false;
    BLList<int32_t>::Node* last = common.GetTail();
    vehicle->SetBaseSlot(last->mItem);
    common.RemoveNode(last);
    return true;
}

// True only when a number went back in common numbering; the per-kind branch returns false even
// after filing one.
bool EScene::ReleaseVehicleSlot(EVehicle* vehicle, bool wasLast)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || vehicle == nullptr || vehicle->IsCivilVehicle())
        return false;
    const int32_t number = vehicle->GetSlotNumber();
    if (number < 1 || number > kMaxCommonSlot)
        return false;

    // only the freeplay flag decides here; a network game without it gives
    // its numbers back to the common list
    if (game->IsFreeplay() && FreeplayNumbersPerKind())
    {
        const int32_t kind = VehicleSlotKind(vehicle->GetFunctionType());
        if (kind >= 0)
        {
            mFreeVehicleSlots[kind].PushBack(number);
            vehicle->SetBaseSlot(-1);
        }
        return false;
    }

    // With wasLast the caller vouches that this is the highest number handed out: the counter
    // steps from 8 back to 7 and 7 is issued afresh. Listing it as well would hand it out twice.
    if (wasLast)
        --mNextVehicleSlot;
    else
        mFreeVehicleSlots[0].PushBack(number);
    vehicle->SetBaseSlot(-1);
    return true;
}
