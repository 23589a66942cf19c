#pragma once
// Emitter primitives: small volumes (box, cylinder, sphere) from which a
// shape-3 particle layer takes its start points, a list that picks one at
// random for each particle, and a definition that ties a list to an effect
// name and its running effect. All of them read and write themselves as XML
// attributes ("primitive" child elements for the list) and draw themselves
// as debug wire frames.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BLXmlElement;
class ParticleEffect;

class EmitterPrimitive
{
public:
    static constexpr int32_t kBox = 0;
    static constexpr int32_t kCylinder = 1;
    static constexpr int32_t kSphere = 2;

    EmitterPrimitive() = default;
    virtual ~EmitterPrimitive() = default;

    // A start point in the owner's space; the base gives its position.
    virtual void GetRandomPoint(kit::Vector& out) const;
    // Wire frame at the given placement; the base draws nothing.
    virtual void DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const;
    virtual void Write(BLXmlElement& element) const;
    // Every attribute but the type (missing ones read as 0).
    virtual void Read(const BLXmlElement& element);
    virtual std::unique_ptr<EmitterPrimitive> Clone() const = 0;

    int32_t GetType() const { return mType; }
    kit::Vector mPosition{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    uint8_t mDebugColor[4] = {255, 255, 255, 255};
    bool mHollow = true;

protected:
    explicit EmitterPrimitive(int32_t type) : mType(type) {}
    // Turned by the rotation, then moved to the position.
    kit::Vector Place(const kit::Vector& local) const { return mRotation * local + mPosition; }
    void DrawLine(const kit::Vector& from, const kit::Vector& to) const;

    int32_t mType = kBox;
};

class EmitterBox final : public EmitterPrimitive
{
public:
    EmitterBox() : EmitterPrimitive(kBox) {}
    void GetRandomPoint(kit::Vector& out) const override;
    void DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const override;
    void Write(BLXmlElement& element) const override;
    void Read(const BLXmlElement& element) override;
    std::unique_ptr<EmitterPrimitive> Clone() const override { return std::make_unique<EmitterBox>(*this); }

    kit::Vector mSize{100.0f, 100.0f, 100.0f};
};

class EmitterCylinder final : public EmitterPrimitive
{
public:
    EmitterCylinder() : EmitterPrimitive(kCylinder) {}
    void GetRandomPoint(kit::Vector& out) const override;
    void DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const override;
    void Write(BLXmlElement& element) const override;
    void Read(const BLXmlElement& element) override;
    std::unique_ptr<EmitterPrimitive> Clone() const override
    {
        return std::make_unique<EmitterCylinder>(*this);
    }

    float mRadius = 50.0f;
    float mLength = 200.0f;
};

class EmitterSphere final : public EmitterPrimitive
{
public:
    EmitterSphere() : EmitterPrimitive(kSphere) {}
    void GetRandomPoint(kit::Vector& out) const override;
    void DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const override;
    void Write(BLXmlElement& element) const override;
    void Read(const BLXmlElement& element) override;
    std::unique_ptr<EmitterPrimitive> Clone() const override
    {
        return std::make_unique<EmitterSphere>(*this);
    }

    float mRadius = 100.0f;
};

class EmitterPrimitiveList
{
public:
    // From a primitive chosen by rand() modulo the count; the origin for an
    // empty list.
    void GetRandomPoint(kit::Vector& out) const;
    // Appends one primitive per "primitive" child of a known type, in order.
    void Read(const BLXmlElement& element);
    void Write(BLXmlElement& element) const;
    void DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const;
    void Add(std::unique_ptr<EmitterPrimitive> primitive);
    // Takes a primitive of this list out and deletes it.
    void Remove(const EmitterPrimitive* primitive);
    std::unique_ptr<EmitterPrimitiveList> Clone() const;
    int32_t GetCount() const { return static_cast<int32_t>(mPrimitives.size()); }
    EmitterPrimitive* Get(int32_t index) const
    {
        return index >= 0 && index < GetCount() ? mPrimitives[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<EmitterPrimitive>> mPrimitives;
};

class EmitterDefinition
{
public:
    EmitterDefinition() : mList(std::make_unique<EmitterPrimitiveList>()) {}
    virtual ~EmitterDefinition();
    EmitterDefinition(const EmitterDefinition&) = delete;
    EmitterDefinition& operator=(const EmitterDefinition&) = delete;

    virtual void Write(BLXmlElement& element) const;
    virtual void Read(const BLXmlElement& element);
    // A definition of the same name and primitives, without an effect.
    virtual std::unique_ptr<EmitterDefinition> Clone() const;

    // Destroys the running effect; takes the given one, or makes one from
    // the effect name for null; the effect's layers take the list.
    void SetEffect(ParticleEffect* effect);
    ParticleEffect* GetEffect() const { return mEffect; }
    // Stores the name; a running effect is made again from it.
    void SetEffectName(const std::string& name);
    const std::string& GetEffectName() const { return mEffectName; }
    void SetPosition(const kit::Vector& position);
    void SetEulerAngles(const kit::Vector& angles);
    void DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const;
    EmitterPrimitiveList& GetList() { return *mList; }

private:
    void DestroyEffect();

    std::string mEffectName;
    std::unique_ptr<EmitterPrimitiveList> mList;
    ParticleEffect* mEffect = nullptr;
};
