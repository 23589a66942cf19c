// The map-start notifications: once a map was read, the game controller lets
// the persons and vehicles begin what the editor gave them.

#include "game/scene/EScene.h"

#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"

void EScene::StartPathMovement()
{
    {
        ActorMap::ScopedIterationLock lock(mPersons);
        for (ActorMap::Node* node = mPersons.First(); node != nullptr; node = mPersons.Next(node))
        {
            if (EPerson* person = EActor::AsPerson(node->mValue))
                person->StartDefaultPath();
        }
    }
    ActorMap::ScopedIterationLock lock(mVehicles);
    for (ActorMap::Node* node = mVehicles.First(); node != nullptr; node = mVehicles.Next(node))
    {
        if (EVehicle* vehicle = EActor::AsVehicle(node->mValue))
            vehicle->ApplyStandardPath();
    }
}

void EScene::PlaceVehiclesAtStart()
{
    ActorMap::ScopedIterationLock lock(mVehicles);
    for (ActorMap::Node* node = mVehicles.First(); node != nullptr; node = mVehicles.Next(node))
    {
        if (EVehicle* vehicle = EActor::AsVehicle(node->mValue))
            vehicle->StartFromEntryPoint();
    }
}
