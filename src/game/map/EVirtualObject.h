#pragma once
// A virtual object: an invisible area with a terrain type for the route
// finder (water, blocked ground, traffic areas ...).

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <functional>
#include <vector>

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

    // What stands in the area: CollectInside fills the list with the actors
    // of the type mask that are inside (hidden ones left out), and callers
    // read it. Finding them takes the area's volume in the scene grid, which
    // comes with the volume rebuild; until then the search is installed
    // (null: nothing is found).
    using InsideSearch =
        std::function<void(const EVirtualObject& area, int32_t typeMask, std::vector<EActor*>& out)>;
    static void SetInsideSearch(InsideSearch search);
    void CollectInside(int32_t typeMask);
    const std::vector<EActor*>& GetInside() const { return mInside; }

private:
    EPolygon mPolygon;
    BLString mTerrainName;
    float mHeight = 512.0f;
    bool mMeshVisible = false;
    std::vector<EActor*> mInside;
};
