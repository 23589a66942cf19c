/*
 * Plays one named animation on the basket and cannon of a turntable ladder. Broadcast queues the
 * event on a serving machine, Write and Read carry the vehicle id and then the name, and Execute
 * plays it on the receiver's copy of the vehicle.
 */
#include "game/events/MPLadderEvents.h"

#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/objects/EObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

MPPlayDLKBasketAnimEvent::MPPlayDLKBasketAnimEvent() : MPEvent(kMPPlayDLKBasketAnimEvent) {}

MPPlayDLKBasketAnimEvent::MPPlayDLKBasketAnimEvent(int32_t vehicleId, const BLString& animation)
    : MPEvent(kMPPlayDLKBasketAnimEvent), mVehicleId(vehicleId), mAnimation(animation)
{
}

void MPPlayDLKBasketAnimEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr;
    if (vehicle == nullptr || vehicle->GetFunctionType() != EVFTurntableLadder::kFunctionType)
        return;
    auto* ladder = dynamic_cast<EVFTurntableLadder*>(vehicle->GetEquipment());
    if (ladder == nullptr)
        return;
    // the host's ladder actions play both parts looped, without waiting
    for (EObject* part : {ladder->GetBasket(), ladder->GetCannon()})
    {
        // Each part is tested by itself, so a ladder with only one of them still animates that
        // one.
        if (part != nullptr)
            part->PlayAnimation(mAnimation, 1, 0, 0);
    }
}

bool MPPlayDLKBasketAnimEvent::Write(EMemoryArchive* archive)
{
    if (archive->WriteInt(mVehicleId) <= 0)
        return false;
    // The name goes through the string table, so Read has to fetch it through the table as well
    // and not as plain text.
    EArchiveStringTable::Create()->WriteString(archive, mAnimation);
    return true;
}

bool MPPlayDLKBasketAnimEvent::Read(EMemoryArchive* archive)
{
    // Read into locals first: an id that arrives without its name must not leave the event with a
    // new vehicle and an old animation.
    int32_t id = -1;
    BLString animation;
    if (archive->ReadInt(&id) <= 0 || !EArchiveStringTable::Create()->ReadString(archive, &animation))
        return false;
    mVehicleId = id;
    mAnimation = animation;
    return true;
}

void MPPlayDLKBasketAnimEvent::Broadcast(const EVehicle& vehicle, const char* animation)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->IsServing())
        return;
    game->QueueEventToClients(new MPPlayDLKBasketAnimEvent(vehicle.GetId(), BLString(animation)));
}
