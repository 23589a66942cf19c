#pragma once
// The terrain types (ETerrainType records) read from the terrain description
// file: how ground, streets and objects of each type serve every movement
// class. The game systems' start-up creates the table and loads
// "mod:Specs/terrain.xml"; their shutdown deletes it, and an exit holder
// deletes it at process end when the shutdown did not.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <string>

class BLXmlElement;
class EGenericObject;

// Movement classes: the index into a terrain type's values. An object's
// class is its own override or its prototype's (persons 9, vehicles 1,
// everything else 0).
enum TerrainClass : int32_t
{
    kTerrainAnything = 0,
    kTerrainCar = 1,
    kTerrainTruck = 2,
    kTerrainOffroad = 3,
    kTerrainTrack = 4,
    kTerrainBoat = 5,
    kTerrainShip = 6,
    kTerrainDiver = 7,
    kTerrainAirplane = 8,
    kTerrainCivilian = 9,
    kTerrainSquad = 10,
    kTerrainUnused = 11, // no element sets it: 0 in every type read from the file
    kTerrainHeliLanding = 12,
    kTerrainAnimal = 13,
    kTerrainVirtualFloor = 14,
    kTerrainTraffic = 15,
    kTerrainShootable = 16,
    kTerrainSeeThrough = 17,
    kTerrainForceStreet = 18,
    kTerrainClassCount = 19,
};

// The element name that sets a class's value in the file; null for the
// unused class and out of range.
const char* GetTerrainClassElement(int32_t terrainClass);

// One terrain type: how ground, street or object of this type serves each
// movement class.
class ETerrainType
{
public:
    ETerrainType();
    virtual ~ETerrainType() = default;

    // Fills the type from a "terrain" element: the name, and for each class
    // the first child of its name that has a "value".
    void ReadXml(const BLXmlElement* element);
    // The value at the object's movement class; 0 for a null object.
    float GetValue(const EGenericObject* object) const;
    float GetValue(int32_t terrainClass) const
    {
        return terrainClass >= 0 && terrainClass < kTerrainClassCount ? mValues[terrainClass] : 0.0f;
    }
    void SetValue(int32_t terrainClass, float value)
    {
        if (terrainClass >= 0 && terrainClass < kTerrainClassCount)
            mValues[terrainClass] = value;
    }
    // Every value at least 1, the virtual floor's only above 0.
    bool IsFullyPassable() const;
    // Water: no cars, and boats, ships or divers.
    bool IsWater() const;

    BLString mName;
    float mValues[kTerrainClassCount] = {};
};

class ETerrainTable : public BLSingleton<ETerrainTable>
{
public:
    ETerrainTable() = default;
    virtual ~ETerrainTable();

    using TypeMap = BLMapTree<BLString, ETerrainType*>;

    // Clear, then read every "terrain" element of the file in order; the
    // first of two names (ignoring case) wins. A file that cannot be read
    // leaves the table empty, silently.
    bool Load(const char* path);
    const std::string& GetPath() const { return mPath; }
    // Deletes every type.
    void Clear();
    // Null for an empty or unknown name.
    ETerrainType* GetTerrainType(const char* name) const;
    ETerrainType* GetTerrainType(const BLString& name) const { return GetTerrainType(name.GetText()); }
    const TypeMap& GetTypes() const { return mTypes; }

private:
    // The names asked for last and what they found: objects and streets ask
    // for a few names over and over. Forgotten whenever the table changes.
    struct Remembered
    {
        std::string name;
        ETerrainType* type = nullptr;
        bool used = false;
    };
    static constexpr size_t kRemembered = 16;
    void Forget();

    std::string mPath;
    TypeMap mTypes;
    mutable Remembered mRemembered[kRemembered];
};
