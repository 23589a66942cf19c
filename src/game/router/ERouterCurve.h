#pragma once
// ERouterCurve: the piece of trajectory between two nodes of a curve path, a
// Bezier curve of degree 2, 3 or 4 in 3-D whose arc length is measured in
// the ground plane (x, y). The difference vectors and the total length are
// kept ready for movement along the curve: every setter recomputes them, and
// nothing else writes them. A plain value, copied freely. Single precision
// throughout.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;

class ERouterCurve
{
public:
    static constexpr int32_t kMaxDegree = 4;
    // Steps of the bisection of GetParameterAtLength at most.
    static constexpr int32_t kBisectionSteps = 16;

    // Degree 0, every vector (0, 0, 0, 1), length 0.
    ERouterCurve() = default;

    // Degree 2. With p1 the midpoint of p0 and p2 the curve is the straight
    // segment p0-p2 at constant speed; three equal points make a point curve
    // of length 0.
    void SetLine(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2);
    void SetCubic(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2, const kit::Vector& p3);
    void SetQuartic(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& p2,
                    const kit::Vector& p3, const kit::Vector& p4);

    // The point and dB/dt at t in [0, 1]; (0, 0, 0, 1) for a degree other
    // than 2 to 4.
    kit::Vector GetPoint(float t) const;
    kit::Vector GetDerivative(float t) const;
    // The x and y of GetPoint(i / steps) for i = 0 to steps, to the bit,
    // into xs and ys (steps + 1 each; steps at least 1).
    void GetPlanePoints(int32_t steps, float* xs, float* ys) const;
    // Ground-plane arc length from 0 to t (10-point Gauss-Legendre).
    float GetLengthAt(float t) const;
    // The parameter at which the arc length from the start is the length: 0
    // for a length of 0 or less, 1 from the curve's length on; otherwise a
    // bisection of at most 16 steps that stops within 0.2 units.
    float GetParameterAtLength(float length) const;

    // The arc lengths at the bisection's first parameters (0.5, then 0.25
    // and 0.75, ...), measured when first needed: a caller that asks one
    // curve for many lengths keeps one and measures each of them once.
    // Clear it before it serves another curve.
    class LengthMemo
    {
    public:
        static constexpr int32_t kLevels = 7;
        void Clear() { mKnown = {}; }

    private:
        friend class ERouterCurve;
        // heap order: 1 the root, 2i and 2i + 1 the lower and upper halves
        float mLengths[1 << kLevels] = {};
        struct Known
        {
            uint64_t bits[(1 << kLevels) / 64] = {};
        } mKnown;
    };
    // The same answer as GetParameterAtLength(length), the bisection's first
    // levels read from the memo.
    float GetParameterAtLength(float length, LengthMemo& memo) const;

    // The arc lengths the last bisections measured, a few parameters per
    // step. A mover asks its curve tick after tick for lengths near those of
    // the last tick (its place, a look-ahead, the same length for the point
    // and for the heading): their bisections pass the same parameters in
    // their first steps, and each of these is measured once. A step's
    // parameter tells the path of decisions that led to it, so an entry is
    // found by the parameter alone. Clear it before it serves another curve.
    // The first levels of the bisection's tree (the parameters every
    // length's search starts with) are kept whole, one entry per parameter.
    class BisectionTrail
    {
    public:
        static constexpr int32_t kWays = 4;
        static constexpr int32_t kKeptLevels = 8;
        void Clear()
        {
            for (Step& step : mSteps)
                step.count = step.next = 0;
            mKept = {};
        }

    private:
        friend class ERouterCurve;
        // heap order: 1 the root, 2i and 2i + 1 the lower and upper halves
        float mKeptLengths[1 << kKeptLevels] = {};
        struct Known
        {
            uint64_t bits[(1 << kKeptLevels) / 64] = {};
        } mKept;
        struct Step
        {
            float parameters[kWays] = {};
            float lengths[kWays] = {};
            // entries in use; the one replaced next once all are
            uint8_t count = 0;
            uint8_t next = 0;
        };
        Step mSteps[kBisectionSteps];
    };
    // The same answer as GetParameterAtLength(length), the lengths at the
    // parameters the trail holds read from it, the others measured and kept.
    float GetParameterAtLength(float length, BisectionTrail& trail) const;

    // Equal when the degrees match and control points 0 to the degree agree
    // exactly in x, y and z; w, the deltas and the length are not compared.
    bool operator==(const ERouterCurve& other) const;
    bool operator!=(const ERouterCurve& other) const { return !(*this == other); }

    // The record: the degree as a byte, then the control points 0 to the
    // degree as coarse positions (whole units). Deltas and length are not
    // stored; the reader recomputes them. A degree above 4 or a cut-off
    // record fails the read and leaves the curve as it was.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);
    // SerializeFrom in two steps, for a reader that keeps only the points
    // of a curve its setter rebuilds: the record's degree and control
    // points (w 1, the others default), read without building the curve
    // (false, the outputs left as they were, where SerializeFrom fails);
    // and the curve SerializeFrom makes of them.
    static bool ReadRecord(EArchive* archive, int32_t& degree, kit::Vector (&points)[kMaxDegree + 1]);
    static ERouterCurve FromRecord(int32_t degree, const kit::Vector (&points)[kMaxDegree + 1]);

    // Whether a setter makes this very curve again of its control points: a
    // degree of 2 to 4, w 1 in each point, nothing past the degree (a curve
    // of a setter or of a record whose points carry w 1).
    bool IsRebuiltByItsSetter() const;
    // The curve the setter of the degree (2 to 4) makes of the points, their
    // w taken as 1, given the length that setter measured for them: the same
    // curve without measuring it again.
    void SetMeasured(int32_t degree, const kit::Vector* points, float length);

    int32_t GetDegree() const { return mDegree; }
    const kit::Vector& GetControlPoint(int32_t index) const { return mPoints[index]; }
    float GetLength() const { return mLength; }

private:
    void SetPoints(int32_t degree, const kit::Vector* points);
    // The deltas below the degree and the length, from the points.
    void Recompute();

    int8_t mDegree = 0;
    kit::Vector mPoints[kMaxDegree + 1];
    kit::Vector mDeltas[kMaxDegree];
    float mLength = 0.0f;
};

// Reads one coarse position (see EArchive::ReadPosition) into x, y and z with
// w 1; false, with out untouched, when the record is cut off.
bool ReadCoarsePosition(EArchive* archive, kit::Vector& out);
