#pragma once
// A virtual object: an invisible area with a terrain type for the route
// finder (water, blocked ground, traffic areas ...).

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLString.h"

class ETerrainType;

class EVirtualObject : public EActor
{
public:
    EVirtualObject() : EActor(kActorVirtualObject) {}

    EPolygon& GetPolygon() { return mPolygon; }
    const EPolygon& GetPolygon() const { return mPolygon; }
    // Copies the points (EPolygon::CopyFrom) into the object's shape.
    void SetPolygon(const EPolygon& polygon) { mPolygon.CopyFrom(polygon); }
    // Registers the object's shape again with the route finder.
    void UpdateRouter();
    // The terrain type by name; looked up in the terrain table on use, so a
    // table reload leaves nothing dangling.
    void SetTerrainType(const BLString& name) { mTerrainName = name; }
    const BLString& GetTerrainTypeName() const { return mTerrainName; }
    // Null when the name is empty or the table does not know it.
    ETerrainType* GetTerrainType() const;
    // A water area: its terrain type has no cars and boats, ships or divers.
    bool IsWater() const;
    // The height that a virtual floor rises to above the polygon's top.
    float GetHeight() const { return mHeight; }
    void SetHeight(float height) { mHeight = height; }
    // The two marker bytes that the scene grid turns into corner flags 1 and
    // 0x10 while the area covers a corner.
    uint8_t mMarker1 = 0;
    uint8_t mMarker2 = 0;
    // The editor's mesh of the area.
    void SetMeshVisible(bool visible) { mMeshVisible = visible; }
    bool IsMeshVisible() const { return mMeshVisible; }

private:
    EPolygon mPolygon;
    BLString mTerrainName;
    float mHeight = 512.0f;
    bool mMeshVisible = false;
};
