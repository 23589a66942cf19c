#pragma once
// EPrototype: the template from which physical objects are made, one per
// prototype file, owned by the prototype manager. So far only what the
// scene's factories and the replication rules ask of it exists.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class EPrototype
{
public:
    // Type codes: 0 object, 1 person, 2 house, 3 vehicle, 4 vehicle part,
    // 5 open house, 6 open-house part.
    EPrototype(int32_t type, const BLWString& directory, const BLWString& name, const BLWString& path)
        : mType(type), mDirectory(directory), mName(name), mPath(path),
          mTerrainClass(type == kTypePerson ? 9 : (type == kTypeVehicle ? 1 : 0))
    {
    }

    static constexpr int32_t kTypePerson = 1;
    static constexpr int32_t kTypeVehicle = 3;
    // Burn stages, the index of the terrain type names.
    static constexpr int32_t kBurnStageCount = 3;
    // The default ObjectFlags bit of objects whose up-facing triangles are
    // floors that units stand on.
    static constexpr uint32_t kObjectFlagWalkable = 0x4000;
    virtual ~EPrototype() = default;
    EPrototype(const EPrototype&) = delete;
    EPrototype& operator=(const EPrototype&) = delete;

    int32_t GetType() const { return mType; }
    const BLWString& GetDirectory() const { return mDirectory; }
    const BLWString& GetName() const { return mName; }
    // The device path of the prototype file.
    const BLWString& GetFileName() const { return mPath; }
    int32_t GetAnimationCount() const { return mAnimationCount; }
    void SetAnimationCount(int32_t count) { mAnimationCount = count; }
    // The model names a particle effect, not a model.
    bool IsParticle() const { return mIsParticle; }
    void SetParticle(bool particle) { mIsParticle = particle; }

    // "TerrainClass": the movement class of objects made from it.
    int32_t GetTerrainClass() const { return mTerrainClass; }
    void SetTerrainClass(int32_t terrainClass) { mTerrainClass = terrainClass; }
    // The terrain type of each burn stage (unburned, half, fully burned);
    // empty when it has none.
    const BLString& GetTerrainTypeName(int32_t stage) const
    {
        static const BLString kNone;
        return stage >= 0 && stage < kBurnStageCount ? mTerrainTypes[stage] : kNone;
    }
    void SetTerrainTypeName(int32_t stage, const BLString& name)
    {
        if (stage >= 0 && stage < kBurnStageCount)
            mTerrainTypes[stage] = name;
    }
    uint32_t GetDefaultObjectFlags() const { return mDefaultObjectFlags; }
    void SetDefaultObjectFlags(uint32_t flags) { mDefaultObjectFlags = flags; }
    bool HasContainerVolume() const { return mHasContainerVolume; }
    void SetContainerVolume(bool has) { mHasContainerVolume = has; }

private:
    int32_t mType;
    BLWString mDirectory;
    BLWString mName;
    BLWString mPath;
    // the animation table comes with the prototype readers; its size is
    // what the object rules look at
    int32_t mAnimationCount = 0;
    bool mIsParticle = false;
    int32_t mTerrainClass;
    BLString mTerrainTypes[kBurnStageCount];
    uint32_t mDefaultObjectFlags = 0;
    bool mHasContainerVolume = false;
};
