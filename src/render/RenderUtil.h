#pragma once
// The render layer's utility object: metres and world units (50 world units
// to the metre), the physics scale, positions packed into 16-bit values at a
// resolution of 2 world units, view math and debug drawing.

#include "ge_baselib/BLSingleton.h"
#include "platform/kit/KitMath.h"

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

    // A world point on a camera's screen: sx and sy in 0 .. 1, (0, 0) top
    // left. A point less than 0.001 in front of the camera answers false and
    // writes nothing; otherwise both are written and the answer is whether
    // they lie on the screen. Fields of view in degrees.
    bool ProjectToScreen(const kit::Vector& point, const kit::Vector& cameraPosition,
                         const kit::Matrix3& cameraRotation, float fovX, float fovY, float& sx,
                         float& sy) const;
    // The unit direction (w 1) through the screen offsets sx and sy, each -1
    // .. 1 across the screen: the inverse of the projection. Answers out.
    kit::Vector& ViewRay(kit::Vector& out, const kit::Matrix3& cameraRotation, float fovX, float fovY,
                         float sx, float sy) const;
    // Three angles in radians (the physics descriptions' convention) to the
    // kit's Euler angles in radians.
    void AnglesToEngineEuler(float a1, float a2, float a3, float out[3]) const;
    // Each of x, y and z swapped between the corners where the first is
    // greater.
    void SortBoxCorners(kit::Vector& first, kit::Vector& second) const;
    // Inverts in place; false (matrix unchanged) for a determinant of
    // exactly 0.
    bool InvertMatrix3(kit::Matrix3& matrix) const;
    // The smallest power of two not below n; 1 for n <= 1.
    int32_t NextPowerOfTwo(int32_t n) const;

    // A 3-D label of the program's own format text (outside text only as an
    // argument), cut at 1022 characters.
    void DebugText3D(const kit::Vector& position, const char* format, ...) const;
    // Thirty lines of the given length from the centre: ten for each Euler
    // angle at 0, 36, ... 324 degrees. The colour's components are 0 .. 255.
    void DebugStar(const kit::Vector& centre, float length, float red, float green, float blue,
                   float width) const;

private:
    friend class BLSingleton<RenderUtil>;
    RenderUtil();
};
