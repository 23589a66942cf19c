#pragma once
// Point lights and the sun. A light source has a position, a colour, a
// radius, an intensity multiplier and an on switch; the kit keeps every live
// one in a list that HandleAllLightSources advances once per frame (a light
// attached to an entity follows it).

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

class Entity;

enum class LightType : int32_t
{
    Point = 0,
    Directional = 1,
};

class LightSource
{
public:
    static std::shared_ptr<LightSource> Create(LightType type, const Vector& position, float radius,
                                               float intensity);
    ~LightSource();
    LightSource(const LightSource&) = delete;
    LightSource& operator=(const LightSource&) = delete;

    LightType GetType() const { return mType; }
    void SetPosition(const Vector& position) { mPosition = position; }
    const Vector& GetPosition() const { return mPosition; }
    void SetRadius(float radius) { mRadius = radius; }
    float GetRadius() const { return mRadius; }
    void SetMultiplier(float intensity) { mIntensity = intensity; }
    float GetMultiplier() const { return mIntensity; }
    // RGBA, red in the lowest byte.
    void SetColor(uint32_t rgba) { mColor = rgba; }
    uint32_t GetColor() const { return mColor; }
    void SetEnabled(bool on) { mEnabled = on; }
    bool IsEnabled() const { return mEnabled; }
    void SetRotationMatrix(const Matrix3& rotation) { mRotation = rotation; }
    const Matrix3& GetRotationMatrix() const { return mRotation; }
    // The light's own corona, lens flares and shadows; all on for a new
    // light.
    void SetCorona(bool on) { mCorona = on; }
    bool HasCorona() const { return mCorona; }
    void SetLensFlares(bool on) { mLensFlares = on; }
    bool HasLensFlares() const { return mLensFlares; }
    void SetCastShadows(bool on) { mCastShadows = on; }
    bool CastsShadows() const { return mCastShadows; }
    // Fall-off: mode 0 linear over the radius, 1 read from the texture.
    void SetAttenuation(int32_t mode) { mAttenuation = mode; }
    int32_t GetAttenuation() const { return mAttenuation; }
    void SetAttenuationTexture(const std::string& name) { mAttenuationTexture = name; }
    const std::string& GetAttenuationTexture() const { return mAttenuationTexture; }
    // Colour animation: the base colour (red, green, blue bytes) times a
    // curve read along the first row of a picture (its red channel, 0 to
    // 255 for 0 to 1), run over duration seconds and repeated, starting at
    // phase (a fraction of the run). Handle advances it and sets the
    // colour. A picture that cannot be read leaves the base colour.
    // Animations happen only while enabled (on for a new light).
    void EnableColorAnimation(bool on) { mColorAnimationEnabled = on; }
    void StartColorAnimation(uint8_t red, uint8_t green, uint8_t blue, const std::string& curveTexture,
                             float duration, float phase);
    bool IsColorAnimationRunning() const { return mColorAnimationEnabled && !mColorCurve.empty(); }
    const std::string& GetColorCurveTexture() const { return mColorCurveTexture; }
    // Follows the entity's position plus the offset; null detaches.
    void AttachToEntity(Entity* entity, const Vector& offset);
    Entity* GetAttachedEntity() const { return mAttached; }

    // One frame's update; called for all lights by HandleAllLightSources.
    void Handle(float timeDelta);

private:
    LightSource() = default;

    LightType mType = LightType::Point;
    Vector mPosition{0.0f, 0.0f, 0.0f};
    Vector mOffset{0.0f, 0.0f, 0.0f};
    float mRadius = 0.0f;
    float mIntensity = 1.0f;
    uint32_t mColor = 0xFFFFFFFFu;
    bool mEnabled = true;
    Matrix3 mRotation;
    bool mCorona = true;
    bool mLensFlares = true;
    bool mCastShadows = true;
    int32_t mAttenuation = 0;
    std::string mAttenuationTexture;
    Entity* mAttached = nullptr;
    bool mColorAnimationEnabled = true;
    uint8_t mBaseColor[3] = {255, 255, 255};
    std::string mColorCurveTexture;
    std::vector<uint8_t> mColorCurve;
    float mColorDuration = 1.0f;
    float mColorTime = 0.0f;
};

void HandleAllLightSources(float timeDelta);
void GetLightSources(std::vector<LightSource*>& out);

} // namespace kit
