#pragma once
// ObjectHandle: the command interface's light value that names one actor of
// the scene by its identifier and keeps a pointer to it that it does not
// own. Commands and scripts make handles on the stack, copy them and drop
// them; lists hold them on the heap (ObjectList.h). A handle never creates,
// owns or deletes its actor.
//
// Contracts:
// - Every operation first asks IsValid (the virtual one, so a kind's
//   stricter test applies); an invalid handle does nothing and answers the
//   neutral value its operation names.
// - Valid means: the scene still holds an actor under the stored
//   identifier, and it is the very actor the handle was made on. An actor
//   that was removed and whose identifier was handed out again (network,
//   editor undo, a map load) leaves the handle empty instead of pointing it
//   at freed memory.
// - Text goes in and out as narrow text.
// Main thread only, like the scene.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EActor;

class ObjectHandle
{
public:
    ObjectHandle() = default;
    explicit ObjectHandle(EActor* actor);
    ObjectHandle(const ObjectHandle& other) = default;
    ObjectHandle& operator=(const ObjectHandle& other) = default;
    // Never touches the actor.
    virtual ~ObjectHandle() = default;

    // As the pointer constructor, on an existing handle.
    void Attach(EActor* actor);

    // ---- The operations each kind may replace
    // (0, 0, 0) when not valid; else the actor's centre.
    virtual kit::Vector& GetPosition(kit::Vector& out) const;
    // Nothing for a plain handle.
    virtual void SetPosition(const kit::Vector& position);
    // The actor's debug box in that colour.
    virtual void DrawBoundingBox(uint8_t red, uint8_t green, uint8_t blue) const;
    virtual bool IsValid() const;

    // ---- The table every kind shares; the invalid value in brackets
    int32_t GetId() const;    // [0]
    int32_t GetType() const;  // [1, the unknown bit]
    BLString GetName() const; // [""]
    // The name equals the text, ignoring case [false; false for null].
    bool HasName(const char* name) const;
    // The name begins with the text, ignoring case; an empty text matches
    // [false; false for null].
    bool NameStartsWith(const char* prefix) const;
    bool IsHidden() const; // [true]
    void Hide();
    void Show();
    float GetRadius() const;   // [0]
    float GetRadius2D() const; // [0]
    // Box top minus box bottom [0].
    float GetHeight() const;
    // The gap between the two actors in the ground plane [0; also for a
    // null or invalid other].
    float GetDistance(const ObjectHandle* other) const;
    // Where the other actor (none: null) stands to act on this one
    // [(0, 0, 0)]. The second entry is the same.
    kit::Vector& GetCommandTargetPosition(kit::Vector& out, const ObjectHandle* other, int32_t mode) const;
    kit::Vector& GetCommandTargetPositionFor(kit::Vector& out, const ObjectHandle* other, int32_t mode) const
    {
        return GetCommandTargetPosition(out, other, mode);
    }
    // Generic kinds only (object, house, vehicle, person, open house): the
    // value the map record keeps after the object flags, then the route
    // finder takes the object's volumes again [false, also for other kinds].
    bool SetRouteFinderValue(int32_t value);
    // Generic kinds only [false].
    bool RemoveFromRouteFinder();
    // Virtual objects only: the terrain type by name, then the route finder
    // takes its speed values again [false, also for other kinds].
    bool SetTerrainType(const char* name);
    // Virtual objects only: the point inside the area's outline [false].
    bool IsPointInside(float x, float y) const;
    // The actor's saved 32-bit value [nothing / 0].
    void SetActorValue(int32_t value);
    int32_t GetActorValue() const;

    // The actor as the handle saw it; only for the kinds' own constructors.
    EActor* GetActorPointer() const { return mActor; }

protected:
    int32_t mObjectId = 0;
    EActor* mActor = nullptr;
};
