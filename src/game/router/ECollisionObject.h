#pragma once
// Collision volumes: how the router sees the world. Oriented boxes stand for
// the parts of objects, houses, vehicles and persons; upright prisms over an
// outline stand for virtual objects (areas that slow down, forbid or allow
// movement classes, or mark no-flight zones). Every volume carries the 19
// speed values of a terrain type (one per movement class; a value not above
// 0 blocks the class), an owner, a kind that tells the searches how to treat
// it, an identifier saved searches refer to it by, and a footprint: its
// outline on the ground plane.
//
// Kinds: 0 static (no owner, an owner of another type, or the owner
// ignored); 1 a vehicle or person that is neither kinematic nor without
// collision; 2 a vehicle or person that is kinematic or without collision;
// 3 a virtual object's prism.
//
// Identifiers come from one program-wide counter; default-constructed
// volumes have 0 until they are read or assigned, and loading raises the
// counter past every loaded identifier. Copies keep the identifier.
//
// The collision environment owns the volumes; the owner actor is only
// referred to. Main thread only.

#include "game/objects/OrientedBox.h"
#include "game/router/ERouterPolygon.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <utility>

class EActor;
class ECollisionBox;
class ECollisionVObject;
class EVirtualObject;
class ETerrainType;
class IRouterDebugDraw;

class ECollisionObject : public ISerializable
{
public:
    static constexpr int32_t kMovementClasses = 19;

    // Default: identifier 0, no owner, kind 0, an empty outline.
    ECollisionObject() = default;
    // A new identifier; the terrain from the owner, then the kind and the
    // stamp.
    ECollisionObject(EActor* owner, bool ignoreOwner);
    ECollisionObject(const ECollisionObject& other) = default;
    ECollisionObject& operator=(const ECollisionObject& other) = default;
    ~ECollisionObject() override = default;

    bool SerializeTo(EArchive* archive) override;
    // False with "ECollisionObject::SerializeFrom failed" when the outline's
    // record fails; members read before the failure keep their new values.
    bool SerializeFrom(EArchive* archive) override;
    // After a load: the kind again from the owner.
    virtual void OnLoaded();
    virtual void UpdateKind();
    // The outline; a box rebuilds it first when it is dirty.
    virtual const ERouterPolygon& GetFootprint();
    virtual bool IsConcave() const = 0;
    // Whether the segment start..end meets the volume; the hit point when
    // asked (may be null).
    virtual bool IntersectsSegment(const kit::Vector& start, const kit::Vector& end, kit::Vector* hit) const;
    virtual bool ContainsPoint(const kit::Vector& point) const;
    virtual kit::Vector GetBoundsMin() const = 0;
    virtual kit::Vector GetBoundsMax() const = 0;
    // Copies the controller's tick counter into the stamp (0 without one).
    virtual void Touch();
    virtual uint32_t GetStamp() const { return mStamp; }
    // Through the kit's renderer unless another drawer is given.
    virtual void DebugDraw(bool highlighted, IRouterDebugDraw* draw = nullptr);

    // Speed values from the given terrain type, or, without one, from the
    // owner (see the constructor); no terrain leaves zeros and no name.
    void SetTerrainType(EActor* owner, const ETerrainType* terrain);
    // The value in the column of the actor's movement class; 0 for other
    // actor types or none.
    float GetSpeedValue(EActor* actor) const;
    float GetSpeedValueAt(int32_t movementClass) const;

    int32_t GetId() const { return mId; }
    int32_t GetKind() const { return mKind; }
    // The volume as a box or as a prism; null when it is the other (or
    // neither). The shape is fixed by the constructor, so the hot paths
    // need no dynamic cast.
    const ECollisionBox* AsBox() const;
    ECollisionBox* AsBox();
    const ECollisionVObject* AsPrism() const;
    EActor* GetOwner() const { return mOwner; }
    bool IgnoresOwner() const { return mIgnoreOwner; }
    const BLString& GetTerrainName() const { return mTerrainName; }
    const std::array<float, kMovementClasses>& GetSpeedValues() const { return mSpeedValues; }
    // The outline as it stands (a box's may be stale; see GetFootprint).
    const ERouterPolygon& GetOutline() const { return mFootprint; }
    // Trades the outline and the terrain name with the given ones, storage
    // and values: a holder of copies made again and again (a route search's
    // own volume) passes the room of one on to the next instead of growing
    // it from nothing.
    void SwapOutlineStorage(ERouterPolygon& outline, BLString& terrainName) noexcept
    {
        std::swap(mFootprint, outline);
        std::swap(mTerrainName, terrainName);
    }
    // The avoidance distance of an outline corner (ignored outside the
    // corners); a box's rebuilt outline starts again at 0.
    void SetOutlineAvoidance(int32_t index, float value) { mFootprint.SetAvoidance(index, value); }

    // The outline's distance from the segment (0 when an end lies inside;
    // 1e30 without an outline).
    float GetSegmentDistance(const kit::Vector& start, const kit::Vector& end);
    // 0 inside, else the distance to the outline and its nearest point.
    float GetFootprintDistance(const kit::Vector& point, kit::Vector* nearest);

    // The program-wide identifier counter (the last identifier handed out).
    static int32_t GetIdCounter();
    // Raises the counter to the identifier when it is lower.
    static void RaiseIdCounter(int32_t id);
    // For the tests: sets the counter.
    static void ResetIdCounter(int32_t value);

    // ---- Volume grid bookkeeping (EVolumeGrid) ----
    int32_t mQueryMark = 0;
    int32_t mCellMinX = 0;
    int32_t mCellMinY = 0;
    int32_t mCellMaxX = 0;
    int32_t mCellMaxY = 0;
    // ---- end of the grid bookkeeping ----
    // The number of the box merging pass that found the volume no partner
    // (ERouterEnvironment::OptimiseBoxes); 0 for none.
    uint32_t mMergePass = 0;

protected:
    enum class Shape : uint8_t
    {
        kOther,
        kBox,
        kPrism,
    };

    static int32_t NextId();
    // The base record's values, taken only when all of them arrived; the
    // base's failure line otherwise.
    bool ReadBaseRecord(EArchive* archive);
    bool ReadBaseValues(EArchive* archive);

    uint32_t mStamp = 0;
    int32_t mId = 0;
    int32_t mKind = 0;
    Shape mShape = Shape::kOther;
    bool mIgnoreOwner = false;
    EActor* mOwner = nullptr;
    ERouterPolygon mFootprint;
    std::array<float, kMovementClasses> mSpeedValues{};
    BLString mTerrainName;
};

// The upright prism over a virtual object's outline.
class ECollisionVObject : public ECollisionObject
{
public:
    ECollisionVObject() { mShape = Shape::kPrism; }
    // The outline at each point's height plus half the object's height,
    // counter-clockwise; the prism reaches from the lowest point to the
    // highest plus the height.
    explicit ECollisionVObject(EVirtualObject* object);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool IsConcave() const override { return mConcave; }
    bool IntersectsSegment(const kit::Vector& start, const kit::Vector& end, kit::Vector* hit) const override;
    bool ContainsPoint(const kit::Vector& point) const override;
    kit::Vector GetBoundsMin() const override { return mMin; }
    kit::Vector GetBoundsMax() const override { return mMax; }
    void DebugDraw(bool highlighted, IRouterDebugDraw* draw = nullptr) override;

    // All eight corners of the box inside the prism.
    bool ContainsBox(const OrientedBox& box) const;

private:
    kit::Vector mMin{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mMax{0.0f, 0.0f, 0.0f, 1.0f};
    bool mConcave = false;
};

class ECollisionBox : public ECollisionObject
{
public:
    ECollisionBox() { mShape = Shape::kBox; }
    ECollisionBox(const kit::Vector& halfExtents, const kit::Vector& centre, const kit::Matrix3& rotation,
                  const kit::Vector& localOffset, const kit::Matrix3& localRotation, EActor* owner,
                  bool ignoreOwner);
    ECollisionBox(const ECollisionBox& other) = default;
    ECollisionBox& operator=(const ECollisionBox& other) = default;
    ~ECollisionBox() override = default;

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    const ERouterPolygon& GetFootprint() override;
    bool IsConcave() const override { return false; }
    bool IntersectsSegment(const kit::Vector& start, const kit::Vector& end, kit::Vector* hit) const override;
    bool ContainsPoint(const kit::Vector& point) const override;
    kit::Vector GetBoundsMin() const override;
    kit::Vector GetBoundsMax() const override;
    void DebugDraw(bool highlighted, IRouterDebugDraw* draw = nullptr) override;

    // Overlap with another volume: the box test against a box, the test mode
    // against a prism (0 corners, then the centre; 1 also the prism's outline
    // points first; any other value never).
    bool Intersects(const ECollisionObject& other) const;
    void RebuildFootprint();
    // What operator= does but for the outline, which keeps what it held and
    // is out of date (made again when asked for): a copy that a query
    // places and tests by its box only.
    void AssignWithoutOutline(const ECollisionBox& other);

    // Placement from the owner's position and rotation.
    void SetTransform(const kit::Vector& position, const kit::Matrix3& rotation, bool markDirty);
    void SetPlacement(const kit::Vector& position, const kit::Matrix3& rotation, bool markDirty)
    {
        SetTransform(position, rotation, markDirty);
    }
    // Centre and rotation only: no stamp, no dirty mark, no cache refresh.
    void PlaceFast(const kit::Vector& position, const kit::Matrix3& rotation);
    void SetPosition(const kit::Vector& position, bool markDirty);
    void SetLocalOffset(const kit::Vector& offset, bool markDirty);
    void SetLocalRotation(const kit::Matrix3& rotation, bool markDirty);
    void SetExtents(const kit::Vector& halfExtents, bool markDirty);
    void SetCenter(const kit::Vector& centre);
    void SetRotation(const kit::Matrix3& rotation);

    const OrientedBox& GetBox() const { return mBox; }
    OrientedBox& GetBox() { return mBox; }
    const kit::Vector& GetLocalOffset() const { return mLocalOffset; }
    const kit::Matrix3& GetLocalRotation() const { return mLocalRotation; }
    bool IsFootprintDirty() const { return mFootprintDirty; }
    int32_t GetVirtualTestMode() const { return mVirtualTestMode; }
    bool HasFixedRotation() const { return mFixedRotation; }

    // The bounding oriented box of two owned boxes: a new box (new
    // identifier) owned by a's owner with a's speed values and name.
    static ECollisionBox* MergeBoxes(const ECollisionBox& a, const ECollisionBox& b);
    // The merged box's volume; its half extents and footprint area out.
    static float MergedBoxVolume(const ECollisionBox& a, const ECollisionBox& b, kit::Vector* halfExtents,
                                 float* footprintArea);

protected:
    // (AssignWithoutOutline copies each member of both classes but the
    // outline: a member added here or in the base goes there too)
    OrientedBox mBox;
    kit::Vector mLocalOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mLocalRotation;
    bool mFootprintDirty = true;
    int32_t mVirtualTestMode = 0;
    bool mFixedRotation = false;
};

inline const ECollisionBox* ECollisionObject::AsBox() const
{
    return mShape == Shape::kBox ? static_cast<const ECollisionBox*>(this) : nullptr;
}

inline ECollisionBox* ECollisionObject::AsBox()
{
    return mShape == Shape::kBox ? static_cast<ECollisionBox*>(this) : nullptr;
}

inline const ECollisionVObject* ECollisionObject::AsPrism() const
{
    return mShape == Shape::kPrism ? static_cast<const ECollisionVObject*>(this) : nullptr;
}

// The same for a pointer that may be null.
inline const ECollisionBox* ToCollisionBox(const ECollisionObject* volume)
{
    return volume != nullptr ? volume->AsBox() : nullptr;
}

inline ECollisionBox* ToCollisionBox(ECollisionObject* volume)
{
    return volume != nullptr ? volume->AsBox() : nullptr;
}

inline const ECollisionVObject* ToCollisionPrism(const ECollisionObject* volume)
{
    return volume != nullptr ? volume->AsPrism() : nullptr;
}

// The owner's collision flag: a generic object whose prototype says no
// "Collision" never blocks route queries and counts as without collision;
// other owners, or none, have it.
bool OwnerHasCollisionFlag(const EActor* owner);

// The debug drawing's visibility test of a segment on the screen (through
// the kit's renderer unless another drawer is given).
bool IsSegmentVisible(const kit::Vector& a, const kit::Vector& b, const IRouterDebugDraw* draw = nullptr);
