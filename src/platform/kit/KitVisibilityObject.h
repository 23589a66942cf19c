#pragma once
// Visibility objects: a box that the renderer's visibility test checks once
// for the mesh buffer objects it lists, so that objects lying close together
// are tested together. An object belongs to at most one visibility object
// and keeps it alive; adding it to another takes it out of the first.
// Setting a visibility box on a mesh buffer object that belongs to none
// gives it one of its own. The box is the union of the members' boxes,
// computed again on the first request after its bounds were marked changed.
// Headless, the test flags are data for the backend that culls.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{

class MeshBufferObject;

class VisibilityObject : public std::enable_shared_from_this<VisibilityObject>
{
public:
    // The frustum test.
    static constexpr uint32_t kTestFrustum = 0x1;

    static std::shared_ptr<VisibilityObject> Create();
    VisibilityObject(const VisibilityObject&) = delete;
    VisibilityObject& operator=(const VisibilityObject&) = delete;

    // Takes the object out of its current visibility object first. Marks the
    // bounds changed. Nothing for null.
    void AddObject(MeshBufferObject* object);
    // Nothing when the object is not a member. Marks the bounds changed; the
    // visibility object goes when its last member leaves and nobody else
    // holds it.
    void RemoveObject(MeshBufferObject* object);
    bool Contains(const MeshBufferObject* object) const;
    int32_t GetObjectCount() const { return static_cast<int32_t>(mObjects.size()); }

    void SetBoundsChanged() { mBoundsChanged = true; }
    bool AreBoundsChanged() const { return mBoundsChanged; }
    // The union of the members' visibility boxes, each moved by its
    // object's position (recomputed when the bounds changed).
    const BoundingBox& GetBoundingBox();

    void SetVisTestFlags(uint32_t flags) { mTestFlags = flags; }
    uint32_t GetVisTestFlags() const { return mTestFlags; }

private:
    friend class MeshBufferObject;
    VisibilityObject() = default;
    // A member that is being destroyed leaves the list.
    void ForgetObject(MeshBufferObject* object);

    std::vector<MeshBufferObject*> mObjects;
    BoundingBox mBox;
    bool mBoundsChanged = true;
    uint32_t mTestFlags = kTestFrustum;
};

} // namespace kit
