#pragma once
// GameObject: the handle of one generic object (plain object, house,
// vehicle, person, open house). It keeps the object as an actor and as a
// generic object, neither owned. This file pair holds the life cycle, the
// operations each handle kind shares (placement, position, rotation) and
// the geometry queries; an invalid handle does nothing and getters answer
// the value in brackets.
//
// Rotations travel as nine floats m1 ... m9 in the object's storage order
// (three rows of three); m1, m4, m7, the first column, is the facing axis.
// Main thread only.

#include "game/commands/interface/ObjectHandle.h"

class EGenericObject;

// The kind code of an actor type: 1 object, 2 person, 3 house, 4 vehicle,
// 5 open house, 0 anything else.
int32_t ActorTypeToKind(int32_t actorType);

class GameObject : public ObjectHandle
{
public:
    GameObject() = default;
    GameObject(const GameObject& other) = default;
    GameObject& operator=(const GameObject& other) = default;
    explicit GameObject(EGenericObject* object);
    // The other handle's actor as the generic object. An actor of another
    // kind, or one the scene no longer holds, leaves the generic pointer
    // null: the handle stays empty instead of reading the actor as
    // something it is not, or reading freed memory.
    explicit GameObject(const ObjectHandle& other);
    ~GameObject() override = default;

    // Replaces only the generic object pointer.
    void SetGenericObject(EGenericObject* object) { mObject = object; }
    EGenericObject* GetGenericObject() const { return mObject; }

    // ---- The operations the kinds share
    // Placement mode 0 reports the height value as z, so that a position
    // read and written back leaves the object in place [(0, 0, 0)].
    kit::Vector& GetPosition(kit::Vector& out) const override;
    // Placement mode 0 also keeps z as the height value.
    void SetPosition(const kit::Vector& position) override;
    bool IsValid() const override;
    // Marks the placement dirty and applies it at once.
    virtual void UpdatePlacement();
    // Placement mode 0, free height.
    virtual void ResetPlacement();
    virtual void SetPlacement(int32_t mode);
    // The point (x, y, z) with the present rotation, adjusted to the ground
    // by the object's kind (persons and vehicles stand on it; plain objects
    // and houses keep it); only z is written back.
    virtual void AdjustHeight(const float* x, const float* y, float* z);
    // Placement mode, position and height value of the other object, in
    // that order; nothing for a null or invalid other.
    virtual void CopyPlacement(const GameObject* other);
    virtual void SetRotation(float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                             float m9);
    // Nothing for a null or invalid other.
    virtual void CopyRotation(const GameObject* other);
    // Keeps only the heading of the matrix: an upright turn about the
    // vertical axis towards (m1, m4) flattened and normalised; a vertical
    // first column leaves the heading zero.
    virtual void SetHeading(float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                            float m9);
    // Writes the matrix, then prints it on the console, on every call.
    virtual void GetRotation(float* m1, float* m2, float* m3, float* m4, float* m5, float* m6, float* m7,
                             float* m8, float* m9) const;
    // (m1, m4, m7); untouched when not valid.
    virtual void GetDirection(float* x, float* y, float* z) const;
    virtual kit::Vector& GetDirectionVector(kit::Vector& out) const;
    virtual void SetDirection(const kit::Vector& direction);
    // The look-at rotation towards the direction, up (0, 0, 1).
    virtual void SetDirection(float x, float y, float z);
    // Where the engine entity stands (it may trail the logical position).
    virtual void GetEntityPosition(float* x, float* y, float* z) const;
    // The height value: above the ground, absolute in placement mode 0 [0]
    // (the plain handle's box height is hidden by it).
    virtual float GetHeight() const;

    // ---- Kinds and geometry
    int32_t GetKind() const; // [0]
    // 3-D distance of the positions [1e30 for a null or invalid other].
    float GetDistance(const GameObject* other) const;
    float GetDistanceTo(const GameObject* other) const { return GetDistance(other); }
    float GetDistance(float x, float y, float z) const; // [1e30]
    float GetDistance2D(const GameObject* other) const; // [1e30]
    float GetDistance2DTo(const GameObject* other) const { return GetDistance2D(other); }
    // The range is greater than the distance to the order target point.
    bool IsNearOrderTarget(float range) const;
    // The local offset turned and moved by the engine entity [the local
    // vector].
    kit::Vector& LocalToWorld(kit::Vector& out, const kit::Vector& local) const;
    // Corner 0 (min x, min y, min z), 1 (max x, min y), 2 (max x, max y),
    // 3 (min x, max y), 4 to 7 the same at max z; turned about the position.
    void GetBoxCorner(int32_t index, float* x, float* y, float* z) const;
    void DrawBoxCorners(int32_t red, int32_t green, int32_t blue) const;
    kit::Vector& GetChildPosition(kit::Vector& out, int32_t childId) const;
    // The last prototype child of that name wins [(0, 0, 0)].
    kit::Vector& GetChildPositionByName(kit::Vector& out, const char* name) const;
    bool IsInsideMapBounds() const; // [false]
    // The volumes at the position with the present rotation collide [true].
    bool HasCollisionAt(const kit::Vector& position) const;
    // The router's speed factor for the object at the point (x, y, z) [0].
    float GetGroundSpeedAt(const float* point) const;
    // How much this object's ground slows the other [0 for either invalid].
    float GetSpeedFactorFor(const GameObject* other) const;
    // Two console lines that rebuild the placement as script calls on the
    // variable name: the stored position (raw z) and the nine values.
    void PrintScript(const char* name) const;

protected:
    EGenericObject* mObject = nullptr;
};
