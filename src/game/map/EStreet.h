#pragma once
// EStreet: a road or waterway drawn in the map editor as a centre line with
// a half-width per segment and a terrain type. The route finder builds its
// street networks from the streets: each belongs to the car-street or the
// water-street network by its street type, and every centre segment becomes
// a piece of that network. The two side outlines are kept for drawing.
//
// - Widths follow the path's rule: the width under a point applies to the
//   segment from it to the next; the last point answers its predecessor's.
//   Streets have no loops.
// - The terrain type is looked up by name in the terrain table. A name the
//   table does not know leaves the street without a type; the street keeps
//   the name, and its records write the name that was read.
// Main thread only.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class ETerrainType;

// The map record's versions.
inline constexpr int32_t kStreetRecordVersion = 258;
inline constexpr int32_t kStreetRecordFirstWithType = 257;
inline constexpr int32_t kStreetRecordFirstWithTerrain = 258;

class EStreet : public EActor
{
public:
    // Street types: the route finder's networks.
    static constexpr int32_t kCarStreet = 0;
    static constexpr int32_t kWaterStreet = 1;
    // The terrain a new street has.
    static constexpr const char* kDefaultTerrain = "Freely accessible";
    static constexpr float kDefaultWidth = 200.0f;

    EStreet();
    ~EStreet() override;

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;

    EPolygon& GetCentreLine() { return mCentreLine; }
    const EPolygon& GetCentreLine() const { return mCentreLine; }
    // Beside the centre line on the counter-clockwise side, in reverse
    // centre-line order, and on the clockwise side, in centre-line order.
    const EPolygon& GetSideA() const { return mSideA; }
    const EPolygon& GetSideB() const { return mSideB; }

    int32_t GetStreetType() const { return mStreetType; }
    // A different type is stored and the route finder moves the street into
    // the network of that type; the same type does nothing.
    void SetStreetType(int32_t type);
    // Null when the table does not know the name.
    ETerrainType* GetTerrainType() const { return mTerrainType; }
    const BLString& GetTerrainName() const { return mTerrainName; }
    // Keeps the name and looks the type up in the terrain table.
    void SetTerrainType(const BLString& name);

    // The stored width of a centre point (the last point answers its
    // predecessor's); 0 when none.
    float GetWidth(const EPolygonPoint* point) const;
    // Stores or replaces the width, rebuilds the sides and hands the street
    // to the route finder (at once with updateNow).
    void SetWidth(const EPolygonPoint* point, float width, bool updateNow);
    // After the centre line was edited: every point but the last without a
    // width takes the one before it, else after it, else 200; then the sides
    // are rebuilt and the route finder updates the street at once.
    void UpdateWidths();
    void RebuildSides();

    void DebugDraw(bool selected);

private:
    const float* FindWidth(const EPolygonPoint* point) const;

    // saved
    EPolygon mCentreLine;
    BLMapTree<int32_t, float> mWidths;
    int32_t mStreetType = kCarStreet;
    BLString mTerrainName;
    // derived (rebuilt after load)
    EPolygon mSideA;
    EPolygon mSideB;
    ETerrainType* mTerrainType = nullptr;
    int32_t mLastCentreChange = 0;
};
