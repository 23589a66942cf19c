// The selection bits, ownership and command queries of generic objects.

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"

namespace
{

// Every slot is checked against this bound before it is used as a shift count, because shifting 1u
// by a negative or too large number is undefined.
constexpr int32_t kSlotCount = 4;

// With no game instance slot 0 answers, so IsSelected still works then.
int32_t ActingSlot()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetActingPlayerIndex() : 0;
}

} // namespace

void EGenericObject::Select(int32_t slot)
{
    if (slot >= 0 && slot < kSlotCount)
        mSelectionMask |= 1u << slot;
}

void EGenericObject::Deselect(int32_t slot)
{
    if (slot >= 0 && slot < kSlotCount)
        mSelectionMask &= ~(1u << slot);
}

// A slot out of range counts as not selected. Slot 2 tests the bit of value 4.
bool EGenericObject::IsSelectedBy(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount && (mSelectionMask & (1u << slot)) != 0;
}

bool EGenericObject::IsSelected() const
{
    return IsSelectedBy(ActingSlot());
}

bool EGenericObject::IsCommandable() const
{
    if (!mCommandable)
        return false;
    const QOR::Game* game = QOR::Game::GetInstance();
    // Ownership matters in network game types only; elsewhere mCommandable alone decides.
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
        return mOwner == game->GetActingPlayerIndex();
    return true;
}

bool EGenericObject::IsSquadUnit() const
{
    // The casts take a non-const pointer; the object is only read through the result.
    EActor* self = const_cast<EGenericObject*>(this);
    if (const EPerson* person = EActor::AsPerson(self))
        return person->mRole == EPerson::kRoleSquad;
    if (const EVehicle* vehicle = EActor::AsVehicle(self))
        return !vehicle->IsCivilVehicle();
    return false;
}

kit::Vector EGenericObject::GetWorldPosition() const
{
    // An object without an entity answers with its centre instead.
    if (mEntity != nullptr)
        return mEntity->GetPosition();
    return GetCenter();
}
