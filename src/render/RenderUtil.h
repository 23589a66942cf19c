#pragma once
// The render layer's utility object: metres and world units (50 world units
// to the metre), the physics scale, and positions packed into 16-bit values
// at a resolution of 2 world units.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

// Made on first use; Destroy deletes it, and a second Destroy does nothing.
class RenderUtil : public BLSingletonOnFirstUse<RenderUtil>
{
public:
    virtual ~RenderUtil();

    static constexpr double kWorldUnitsPerMeter = 50.0;

    float MetersToWorldUnits(float meters) const;
    float WorldUnitsToMeters(float worldUnits) const;

    // In place on three floats; each returns its argument.
    float* VectorMetersToWorldUnits(float* v) const;  // * 50
    float* VectorPhysicsToWorldUnits(float* v) const; // * 50
    float* VectorWorldUnitsToMeters(float* v) const;  // / 50
    float* VectorWorldUnitsToPhysics(float* v) const; // * 0.02

    // Each component halved, clamped to -32767 .. 32767 and truncated toward
    // zero; z sign-extended into 32 bits. A component that is not a number
    // packs as 0.
    void PackPosition(const float v[3], int16_t& x, int16_t& y, int32_t& z) const;
    // x from the low 16 bits of the word, y from the high 16, both signed;
    // every component times 2.
    void UnpackPosition(uint32_t word, int16_t z, float v[3]) const;

    // The blend factor the multiplayer display moves a value by toward a new
    // sample: always 0, so a displayed value keeps its first sample.
    float GetSmoothingFactor(float rate, float elapsed) const;

private:
    friend class BLSingleton<RenderUtil>;
    RenderUtil();
};
