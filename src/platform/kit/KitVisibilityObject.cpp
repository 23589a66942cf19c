/*
 * Keeps a list of mesh buffer objects and one box around them. The list holds plain pointers while
 * each member holds a shared reference back, so the members keep the group alive and not the
 * reverse. Changes to the list just mark the box stale, and GetBoundingBox rebuilds it when next
 * asked.
 */
#include "platform/kit/KitVisibilityObject.h"

#include "platform/kit/KitMeshBuffer.h"

#include <algorithm>

namespace kit
{

std::shared_ptr<VisibilityObject> VisibilityObject::Create()
{
    return std::shared_ptr<VisibilityObject>(new VisibilityObject());
}

void VisibilityObject::AddObject(MeshBufferObject* object)
{
    if (object == nullptr || Contains(object))
        return;
    // Needs a shared owner, which Create gives.
    const std::shared_ptr<VisibilityObject> self = shared_from_this();
    if (object->mVisibilityObject != nullptr)
        object->mVisibilityObject->RemoveObject(object);
    mObjects.push_back(object);
    object->mVisibilityObject = self;
    mBoundsChanged = true;
}

void VisibilityObject::RemoveObject(MeshBufferObject* object)
{
    const auto found = std::find(mObjects.begin(), mObjects.end(), object);
    if (found == mObjects.end())
        return;
    mObjects.erase(found);
    mBoundsChanged = true;
    // the member's reference may be the last one: this goes last
    object->mVisibilityObject.reset();
}

void VisibilityObject::ForgetObject(MeshBufferObject* object)
{
    // Leaves the member's own reference alone, since that object is being destroyed.
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
    mBoundsChanged = true;
}

bool VisibilityObject::Contains(const MeshBufferObject* object) const
{
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

const BoundingBox& VisibilityObject::GetBoundingBox()
{
    if (mBoundsChanged)
    {
        mBox.Reset();
        for (const MeshBufferObject* object : mObjects)
        {
            const BoundingBox& box = object->GetVisibilityBoundingBox();
            if (!box.IsValid())
                continue;
            // Two opposite corners are enough for an axis-aligned box; the position moves them,
            // and no rotation is applied.
            mBox.Inflate(box.min + object->GetPosition());
            mBox.Inflate(box.max + object->GetPosition());
        }
        mBoundsChanged = false;
    }
    return mBox;
}

} // namespace kit
