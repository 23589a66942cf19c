#pragma once
// Route targets: where a route search may stop. Every search and the
// find-path action hold one behind ERouteTarget and ask it three things: is
// a candidate placement of the moving object close enough to count as
// arrived (IsReached), how far a point still is from the goal (GetHeuristic,
// the searches' remaining-distance estimate), and which points and headings
// seed the search (the positions, headings and approach points).
//
// Kinds: 1 a point with an optional heading, 2 a sphere, 3 a list of
// points, 4 another game object, 5 another game object that must also be in
// free line of sight.
//
// - Headings are radians in [0, 2 pi); a placement's heading is that of its
//   rotation's first column, and two headings match below 10 degrees.
// - Reach radii of point targets are kept squared and compared, equality
//   included, with the squared ground distance.
// - The estimates add a height penalty of 10 x |dz| when the height
//   difference is above 100.
// - Object targets hold their object by identifier and look it up in the
//   scene at each use: a target outlives the object it names. Without the
//   object they keep the position and the box copies taken when they were
//   made, and their line of sight ends at that position.
// - Targets are values: searches clone the target they are given, write it
//   into save games and read it back through CreateRouteTarget. A search
//   made for every try of a shortcut clones one, so targets take their
//   memory from the small-block allocator's free lists, not the heap.
// Main thread only.

#include "game/router/ECollisionObject.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class EGenericObject;

class ERouteTarget : public ISerializable
{
public:
    static constexpr int32_t kTypePosition = 1;
    static constexpr int32_t kTypeSphere = 2;
    static constexpr int32_t kTypeMultiPosition = 3;
    static constexpr int32_t kTypeObject = 4;
    static constexpr int32_t kTypeSightObject = 5;

    // Heading modes of object targets.
    static constexpr int32_t kHeadingNone = 0;
    static constexpr int32_t kHeadingFaceTarget = 1;
    static constexpr int32_t kHeadingFaceAway = 2;

    // Headings closer than this (10 degrees) match.
    static constexpr float kHeadingTolerance = 0.17453294f;
    // The squared reach radius of point targets unless a caller sets one.
    static constexpr float kDefaultRadiusSq = 25.0f;

    explicit ERouteTarget(int32_t type) : mType(type) {}
    ~ERouteTarget() override = default;

    // Every kind's blocks of up to 256 bytes come from the small-block
    // allocator and go back to it (the size given back is the kind's own:
    // the destructor is virtual); larger ones from the heap.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    // The record starts with the kind again after the one the owner wrote
    // in front of it; a record of another kind than this target's is
    // refused.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    virtual std::unique_ptr<ERouteTarget> Clone() const = 0;
    // Whether the moving object standing at the placement counts as arrived.
    virtual bool IsReached(const EGenericObject* object, const kit::Vector& position,
                           const kit::Matrix3& rotation) const = 0;
    virtual float GetHeuristic(const kit::Vector& point) const = 0;
    // The same value as the heuristic in every kind.
    virtual float GetDistance(const kit::Vector& point) const { return GetHeuristic(point); }
    virtual int32_t GetPositionCount() const = 0;
    // Null for an index the target does not have.
    virtual const kit::Vector* GetPosition(int32_t index) const = 0;
    virtual void SetPosition(int32_t index, const kit::Vector& position);
    virtual bool HasHeading(int32_t index) const = 0;
    virtual float GetHeading(int32_t index) const = 0;
    virtual int32_t GetHeadingMode(int32_t index) const = 0;
    virtual void SetRadiusSq(int32_t index, float radiusSq);
    virtual void SetRadiusSqAll(float radiusSq);

    int32_t GetType() const { return mType; }

    // 10 x |dz| when |dz| is above 100, else 0.
    static float HeightPenalty(float dz);
    // The estimate towards a round goal (a sphere, an object): the distance
    // less the radius, with the height penalty only where the height
    // difference is also above twice the radius; never below 0.
    static float RoundGoalEstimate(const kit::Vector& centre, float radius, const kit::Vector& point);

protected:
    ERouteTarget(const ERouteTarget&) = default;
    ERouteTarget& operator=(const ERouteTarget&) = default;

    int32_t mType;
};

// An empty target of the kind (positions at the origin, no object, no
// boxes) that SerializeFrom fills; null for a kind outside 1 to 5.
std::unique_ptr<ERouteTarget> CreateRouteTarget(int32_t kind);

class EPositionTarget : public ERouteTarget
{
public:
    EPositionTarget() : ERouteTarget(kTypePosition) {}
    explicit EPositionTarget(const kit::Vector& position);
    EPositionTarget(const kit::Vector& position, float heading);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    std::unique_ptr<ERouteTarget> Clone() const override;
    bool IsReached(const EGenericObject* object, const kit::Vector& position,
                   const kit::Matrix3& rotation) const override;
    float GetHeuristic(const kit::Vector& point) const override;
    int32_t GetPositionCount() const override { return 1; }
    const kit::Vector* GetPosition(int32_t) const override { return &mPosition; }
    void SetPosition(int32_t, const kit::Vector& position) override { mPosition = position; }
    bool HasHeading(int32_t) const override { return mHasHeading; }
    float GetHeading(int32_t) const override { return mHeading; }
    int32_t GetHeadingMode(int32_t) const override { return kHeadingNone; }
    void SetRadiusSq(int32_t, float radiusSq) override { mRadiusSq = radiusSq; }
    void SetRadiusSqAll(float radiusSq) override { mRadiusSq = radiusSq; }

    float GetRadiusSq() const { return mRadiusSq; }

private:
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mHasHeading = false;
    float mHeading = 0.0f;
    float mRadiusSq = kDefaultRadiusSq;
};

class ESphereTarget : public ERouteTarget
{
public:
    ESphereTarget() : ERouteTarget(kTypeSphere) {}
    ESphereTarget(const kit::Vector& centre, float radius);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    std::unique_ptr<ERouteTarget> Clone() const override;
    // Strictly within the mover's ground radius plus the sphere's radius of
    // the centre, in 3-D; no height or heading test.
    bool IsReached(const EGenericObject* object, const kit::Vector& position,
                   const kit::Matrix3& rotation) const override;
    float GetHeuristic(const kit::Vector& point) const override;
    int32_t GetPositionCount() const override { return 1; }
    const kit::Vector* GetPosition(int32_t) const override { return &mCenter; }
    void SetPosition(int32_t, const kit::Vector& position) override { mCenter = position; }
    bool HasHeading(int32_t) const override { return false; }
    float GetHeading(int32_t) const override { return 0.0f; }
    int32_t GetHeadingMode(int32_t) const override { return kHeadingNone; }

    // The point on the line from the start towards the centre that lies
    // 0.8 x radius + the mover's radius from the centre; the centre itself
    // for a start already that close or a sphere of radius 0.
    kit::Vector GetApproachPoint(const kit::Vector& from, float objectRadius) const;
    float GetRadius() const { return mRadius; }

private:
    kit::Vector mCenter{0.0f, 0.0f, 0.0f, 1.0f};
    float mRadius = 0.0f;
};

class EMultiPositionTarget : public ERouteTarget
{
public:
    EMultiPositionTarget() : ERouteTarget(kTypeMultiPosition) {}
    // No headings; a squared radius of 25 per position.
    explicit EMultiPositionTarget(const std::vector<kit::Vector>& positions);
    // Headings and flags that are not one per position are left out.
    EMultiPositionTarget(const std::vector<kit::Vector>& positions, const std::vector<float>& headings,
                         const std::vector<bool>& hasHeadings);

    // A record whose radii are not one per position, or whose heading
    // arrays are neither empty nor one per position, is refused.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    std::unique_ptr<ERouteTarget> Clone() const override;
    // The positions are tried in order; the first that passes decides.
    bool IsReached(const EGenericObject* object, const kit::Vector& position,
                   const kit::Matrix3& rotation) const override;
    // 1e30 without positions.
    float GetHeuristic(const kit::Vector& point) const override;
    int32_t GetPositionCount() const override { return static_cast<int32_t>(mPositions.size()); }
    const kit::Vector* GetPosition(int32_t index) const override;
    void SetPosition(int32_t index, const kit::Vector& position) override;
    bool HasHeading(int32_t index) const override;
    float GetHeading(int32_t index) const override;
    int32_t GetHeadingMode(int32_t) const override { return kHeadingNone; }
    void SetRadiusSq(int32_t index, float radiusSq) override;
    void SetRadiusSqAll(float radiusSq) override;

    float GetRadiusSq(int32_t index) const;

private:
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetPositionCount(); }
    // Whether the placement's heading suits position i.
    bool AcceptsHeading(int32_t index, const kit::Matrix3& rotation) const;

    // One squared radius per position; the headings and their flags are
    // either both empty or both one per position.
    std::vector<kit::Vector> mPositions;
    std::vector<float> mHeadings;
    std::vector<uint8_t> mHasHeadings;
    std::vector<float> mRadiiSq;
};

class EObjectTarget : public ERouteTarget
{
public:
    // The approach factor that the heading-mode constructor uses.
    static constexpr float kDefaultApproachFactor = 0.75f;
    // Half extents of the box that stands for an object without volumes.
    static constexpr float kDefaultBoxHalfExtent = 5.0f;

    EObjectTarget() : EObjectTarget(kTypeObject) {}
    EObjectTarget(EGenericObject* object, float radius, float approachFactor);
    EObjectTarget(EGenericObject* object, float radius, int32_t headingMode);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    std::unique_ptr<ERouteTarget> Clone() const override;
    bool IsReached(const EGenericObject* object, const kit::Vector& position,
                   const kit::Matrix3& rotation) const override;
    float GetHeuristic(const kit::Vector& point) const override;
    int32_t GetPositionCount() const override { return 1; }
    const kit::Vector* GetPosition(int32_t) const override { return &mPosition; }
    void SetPosition(int32_t, const kit::Vector& position) override { mPosition = position; }
    bool HasHeading(int32_t) const override { return false; }
    float GetHeading(int32_t) const override { return 0.0f; }
    int32_t GetHeadingMode(int32_t) const override { return mHeadingMode; }

    // The point on the way from the start that keeps approach factor x
    // radius + the mover's radius from the nearest box; the object's
    // position for a start already that close or a radius of 0.
    kit::Vector GetApproachPoint(const kit::Vector& from, float objectRadius) const;

    // The target object as the scene holds it now; null once it is gone.
    EGenericObject* GetObject() const;
    int32_t GetObjectId() const { return mObjectId; }
    const std::vector<ECollisionBox>& GetBoxes() const { return mBoxes; }
    float GetRadius() const { return mRadius; }
    float GetApproachFactor() const { return mApproachFactor; }

protected:
    explicit EObjectTarget(int32_t type) : ERouteTarget(type) {}
    EObjectTarget(int32_t type, EGenericObject* object, float radius, int32_t headingMode,
                  float approachFactor);
    EObjectTarget(const EObjectTarget&) = default;

    // The box test of IsReached without the line of sight.
    bool IsNearBoxes(const EGenericObject* object, const kit::Vector& position,
                     const kit::Matrix3& rotation) const;
    // Where a line of sight to the object ends: its box centre as seen from
    // the stored position, or the stored position once the object is gone.
    kit::Vector GetSightEnd() const;
    // The object target's part of the record after the kind.
    bool WriteObjectFields(EArchive* archive);
    bool ReadObjectFields(EArchive* archive);

    // saved
    int32_t mObjectId = -1;
    std::vector<ECollisionBox> mBoxes;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float mRadius = 0.0f;
    int32_t mHeadingMode = kHeadingNone;
    float mApproachFactor = kDefaultApproachFactor;
};

class ESightObjectTarget : public EObjectTarget
{
public:
    // The approach factor without a heading mode.
    static constexpr float kSightApproachFactor = 0.8f;
    // What the line of sight can be blocked by: objects, houses, vehicles,
    // persons, virtual objects and open houses.
    static constexpr int32_t kSightTypeMask = 0x205E;

    ESightObjectTarget() : EObjectTarget(kTypeSightObject) {}
    ESightObjectTarget(EGenericObject* object, uint8_t sightClass, float radius);
    ESightObjectTarget(EGenericObject* object, uint8_t sightClass, float radius, int32_t headingMode);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    std::unique_ptr<ERouteTarget> Clone() const override;
    // The object target's test, then a free line of sight from the mover's
    // box centre to the target's.
    bool IsReached(const EGenericObject* object, const kit::Vector& position,
                   const kit::Matrix3& rotation) const override;

    // The object target's approach point when the target can be seen from
    // it, else the target's position.
    kit::Vector GetApproachPoint(const EGenericObject* object, const kit::Vector& from,
                                 float objectRadius) const;

    uint8_t GetSightClass() const { return mSightClass; }

private:
    ESightObjectTarget(const ESightObjectTarget&) = default;
    // Whether the trace from the mover's box centre (the mover standing at
    // the point) to the target's box centre hits nothing.
    bool HasLineOfSight(const EGenericObject* object, const kit::Vector& position) const;

    // saved
    uint8_t mSightClass = 0;
};
