#pragma once
// One layer of a particle effect as its effect file describes it: emission,
// motion, size, colour, texture, rendering and light. A plain record: a
// running layer keeps a whole copy, and game code reads one, changes it and
// sets it back to scale an effect.

#include "platform/kit/KitMath.h"
#include "render/ParticleCurve.h"

#include <cstdint>
#include <string>

class BLXmlElement;

struct ParticleColor
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const ParticleColor&) const = default;
};

struct ParticleLayerDesc
{
    static constexpr const char* kDefaultTexture = "base:/textures/particles/default.dds";

    // The values of a new layer at list position listIndex (counted from 0):
    // later layers draw behind earlier ones.
    explicit ParticleLayerDesc(int32_t listIndex = 0) : mPriority(-listIndex) {}

    // The layer element's children into this record (see the .cpp for the
    // element table); gameMode lights fire layers.
    void ReadElement(const BLXmlElement& layer, bool gameMode);
    // Every child element in the writer's order.
    void WriteElement(BLXmlElement& layer) const;

    // Every field, the reserved ones included; a curve compares only the
    // values it uses.
    bool operator==(const ParticleLayerDesc& other) const;

    float mBirthRate = 100.0f; // particles a second
    kit::Vector mRadius{0.0f, 0.0f, 0.0f};
    bool mEnabled = true;
    int32_t mPriority = 0;
    // only used to derive the new-speed curve of files that have none
    float mStartSpeed = 100.0f;
    float mEndSpeed = 100.0f;
    float mSpeedVariation = 0.0f;
    bool mWorldSpace = false;
    kit::Vector mDirection{0.0f, 0.0f, 1.0f};
    kit::Vector mDirectionVariation{0.2f, 0.2f, 0.2f};
    kit::Vector mGravity{0.0f, 0.0f, 0.0f};
    bool mRotation = false;
    float mRotationStartSpeed = 0.0f; // radians a second
    float mRotationStartVariation = 0.0f;
    float mRotationEndSpeed = 0.0f;
    float mRotationEndVariation = 0.0f;
    bool mDistort = false;
    kit::Vector mDistortionStart{0.0f, 0.0f, 0.0f};
    kit::Vector mDistortionEnd{0.0f, 0.0f, 0.0f};
    kit::Vector mReservedVector{0.0f, 0.0f, 0.0f}; // not in the file
    // start and end only derive the new-size curve of files that have none
    float mStartSize = 100.0f;
    float mStartSizeVariation = 0.0f;
    float mEndSize = 100.0f;
    float mEndSizeVariation = 0.0f;
    float mSizeVariation = 0.0f;
    float mLifetime = 2.0f; // seconds
    float mLifetimeVariation = 1.0f;
    float mDelay = 0.0f;
    float mReservedTime = 0.0f; // not in the file; 0 when a layer starts
    ParticleColor mStartColor{255, 255, 255, 255};
    ParticleColor mEndColor{0, 0, 0, 0};
    int32_t mType = 1;     // 1 continuous, 0 one-shot
    int32_t mBlending = 0; // 0 additive, else alpha
    std::string mTextureName = kDefaultTexture;
    int32_t mMaxParticles = 50;
    int32_t mShape = 0;     // 0 sphere, 1 cube, 2 hollow sphere, 3 primitives
    int32_t mCollision = 0; // 0 none, 1 entities, 2 world, 3 both
    bool mHasShader = false;
    std::string mShaderName;
    bool mRestart = false;
    float mRestartDelay = 0.0f;
    float mRestartDelayVariation = 0.0f;
    bool mFullInit = false;
    bool mComputeAlways = true;
    float mStayAlive = 0.0f;
    kit::Vector mCenter{0.0f, 0.0f, 0.0f};
    bool mHasEmitter = false;
    std::string mEmitterName;
    ParticleCurve mColorRed{255.0f, 1.0f, 0.0f};
    ParticleCurve mColorGreen{255.0f, 1.0f, 0.0f};
    ParticleCurve mColorBlue{255.0f, 1.0f, 0.0f};
    ParticleCurve mColorAlpha = DefaultAlpha();
    int32_t mAlignment = 0;
    bool mRotationRandomStart = true;
    ParticleCurve mNewSize{200.0f, 0.5f, 0.5f};
    ParticleCurve mNewSpeed{200.0f, 0.5f, 0.5f};
    bool mFlipU = false;
    bool mFlipV = false;
    bool mRandomFlipU = false;
    bool mRandomFlipV = false;
    int32_t mDetail = 1; // runs when the effect's detail level is at least this
    bool mHaze = false;
    int32_t mSubdivisionU = 1;
    int32_t mSubdivisionV = 1;
    int32_t mFrameCount = 1;
    bool mRandomStartFrame = false;
    int32_t mAnimationMode = 0; // 0 none, 1 fixed rate, 2 over the life
    float mAnimationTime = 10.0f;
    float mAnimationTimeVariation = 0.0f;
    int32_t mLightType = 0; // 0 none, 1 plain, 2 flicker, 3 pulse
    uint8_t mLightBlue = 255;
    uint8_t mLightGreen = 255;
    uint8_t mLightRed = 255;
    int32_t mLighting = 0; // 0 unlit, 1 ambient, 2 the renderer's lighting pass

private:
    static ParticleCurve DefaultAlpha()
    {
        ParticleCurve alpha(255.0f, 0.1f, 0.96f);
        alpha.mCount = 3;
        alpha.mValues[2] = 0.3f;
        return alpha;
    }
};
