#pragma once
// EPrototype: the template from which physical objects are made, one per
// prototype file, owned by the prototype manager. So far only what the
// scene's factories and the replication rules ask of it exists.

#include "ge_baselib/BLWString.h"

#include <cstdint>

class EPrototype
{
public:
    // Type codes: 0 object, 1 person, 2 house, 3 vehicle, 4 vehicle part,
    // 5 open house, 6 open-house part.
    EPrototype(int32_t type, const BLWString& directory, const BLWString& name, const BLWString& path)
        : mType(type), mDirectory(directory), mName(name), mPath(path)
    {
    }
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

private:
    int32_t mType;
    BLWString mDirectory;
    BLWString mName;
    BLWString mPath;
    // the animation table comes with the prototype readers; its size is
    // what the object rules look at
    int32_t mAnimationCount = 0;
    bool mIsParticle = false;
};
