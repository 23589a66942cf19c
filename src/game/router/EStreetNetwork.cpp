#include "game/router/EStreetNetwork.h"

// Least bodies: the segment and node passes come next.

EStreetNetwork::EStreetNetwork() = default;
EStreetNetwork::~EStreetNetwork() = default;
void EStreetNetwork::AddStreet(EActor*, bool) {}
void EStreetNetwork::AddOrUpdateStreet(EActor*, bool) {}
void EStreetNetwork::RemoveStreet(EActor*, bool) {}
bool EStreetNetwork::HasStreet(const EActor*) const
{
    return false;
}
void EStreetNetwork::Rebuild() {}
void EStreetNetwork::RebuildFromScene() {}
void EStreetNetwork::Clear() {}
bool EStreetNetwork::IsConnected() const
{
    return true;
}
void EStreetNetwork::DebugDraw() const {}
