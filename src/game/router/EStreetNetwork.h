#pragma once
// The street graph that long vehicle and boat routes follow: the map's
// streets of one kind cut at every level crossing and into terrain-following
// pieces, with nodes where segment ends meet and edges both ways.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EActor;

class EStreetNetwork
{
public:
    EStreetNetwork();
    ~EStreetNetwork();
    EStreetNetwork(const EStreetNetwork&) = delete;
    EStreetNetwork& operator=(const EStreetNetwork&) = delete;

    // street is an EStreet; rebuild: run Rebuild afterwards.
    void AddStreet(EActor* street, bool rebuild);
    void AddOrUpdateStreet(EActor* street, bool rebuild);
    void RemoveStreet(EActor* street, bool rebuild);
    bool HasStreet(const EActor* street) const;
    // The segment pass, then the node pass.
    void Rebuild();
    // Empties the network and adds every street of the scene, rebuilding
    // after each.
    void RebuildFromScene();
    void Clear();
    // Whether every node is reachable from node 0 (true when empty).
    bool IsConnected() const;
    // The result of the last connectivity check (made in the editor only).
    bool GetConnectedState() const { return mConnected; }
    void DebugDraw() const;

private:
    bool mConnected = false;
};
