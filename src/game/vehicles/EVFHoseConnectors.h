#pragma once
// The hose distributor's equipment (function type 200): up to four hose
// connectors, objects of the scene made from the prototype's children
// "connector0" to "connector3", that ride on the vehicle and at which fire
// fighters attach hoses. A connector's hose marker (EGenericObject::
// mHoseMarker) counts the hoses attached to it: above 0 the connector is in
// use. The connectors are made once, on the serving machine or in a single
// player game; clients learn their identifiers from the network state.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>

class EGenericObject;
class EPrototypeChild;

class EVFHoseConnectors : public EVehicleFunction
{
public:
    static constexpr int32_t kConnectorCount = 4;

    EVFHoseConnectors(EVehicle* vehicle, int32_t type);
    ~EVFHoseConnectors() override;

    // Makes the connectors through the scene; nothing for a destroyed
    // vehicle, a last-sent copy, a vehicle with its creation flag set or on
    // a network client.
    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    bool UpdateParts(const kit::Vector& velocity) override;
    // Release, then the part list emptied.
    void OnDestroyed() override;
    // The connectors leave the scene (a last-sent copy leaves the live
    // vehicle's connectors alone).
    void Release() override;
    // Per connector: rest position, rest rotation, identifier. Reading looks
    // the connectors up by identifier; a save read keeps exactly these.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The identifiers go out once; every later delta carries a mark of 0.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;

    // The connector of the slot 0 to 3; null otherwise and for an empty
    // slot.
    EGenericObject* GetConnector(int32_t index) const;
    // The slot's connector exists and carries a hose.
    bool IsConnectorUsed(int32_t index) const;
    // True at the first slot without a connector or whose connector carries
    // no hose (an empty slot counts as free here; EVehicle::
    // HasFreeHoseConnector counts only present connectors).
    bool HasFreeConnector() const;
    // The existing connector without a hose nearest to the point (the first
    // of equally near ones); -1 when there is none.
    int32_t FindNearestFreeConnector(const kit::Vector& point) const;
    // Connector k is the object of the slot: its entity names the vehicle,
    // the child's transform becomes the rest transform, its identifier the
    // slot's and it joins the part list. Nothing without the child or the
    // connector.
    void PlaceConnector(const EPrototypeChild* child, int32_t k);

    // The object each slot holds, by identifier (-1 none), looked up when
    // used.
    int32_t mConnectorRefs[kConnectorCount] = {-1, -1, -1, -1};
    // The identifier each slot saves, sends and releases (-1 none).
    int32_t mConnectorIds[kConnectorCount] = {-1, -1, -1, -1};
    kit::Vector mRestPositions[kConnectorCount] = {{0.0f, 0.0f, 0.0f, 1.0f},
                                                   {0.0f, 0.0f, 0.0f, 1.0f},
                                                   {0.0f, 0.0f, 0.0f, 1.0f},
                                                   {0.0f, 0.0f, 0.0f, 1.0f}};
    kit::Matrix3 mRestRotations[kConnectorCount];
    // the identifiers went out in a network delta
    uint8_t mConnectorsSent = 0;

private:
    void PlaceConnectors();
};
