/*
 * Tests how mesh buffer objects and visibility objects share ownership and bounds. An object holds
 * its visibility object alive, while a group drops a member that is destroyed. Bounds are checked
 * in world space as members join, leave and change their boxes.
 */
#include "platform/kit/KitVisibilityObject.h"
#include "platform/kit/KitMeshBuffer.h"

#include <gtest/gtest.h>

namespace
{

using kit::BoundingBox;
using kit::MeshBuffer;
using kit::MeshBufferObject;
using kit::Vector;
using kit::VisibilityObject;

std::shared_ptr<MeshBufferObject> MakeObject(const Vector& position)
{
    auto object = MeshBufferObject::Create(std::make_shared<MeshBuffer>());
    object->SetPosition(position);
    return object;
}

TEST(KitVisibilityObject, BoxGivesAnObjectItsOwnAndGroupsMoveIt)
{
    auto a = MakeObject(Vector(100, 0, 0));
    EXPECT_EQ(a->GetVisibilityObject(), nullptr);
    a->SetVisibilityBoundingBox(BoundingBox(Vector(-10, -10, 0), Vector(10, 10, 5)));
    // Held weakly so that the test doesn't keep it alive; a shared_ptr here would make the
    // expired() check below fail.
    std::weak_ptr<VisibilityObject> own = a->GetVisibilityObject();
    ASSERT_FALSE(own.expired());
    EXPECT_TRUE(own.lock()->Contains(a.get()));
    // Position 100 plus the local minimum -10.
    EXPECT_EQ(own.lock()->GetBoundingBox().min.x, 90.0f);

    // a shared group takes the object; its own goes with its last member
    auto group = VisibilityObject::Create();
    auto b = MakeObject(Vector(-100, 0, 0));
    b->SetVisibilityBoundingBox(BoundingBox(Vector(-10, -10, 0), Vector(10, 10, 5)));
    group->AddObject(a.get());
    group->AddObject(b.get());
    EXPECT_TRUE(own.expired());
    EXPECT_EQ(a->GetVisibilityObject(), group);
    EXPECT_EQ(group->GetObjectCount(), 2);
    // The union of both members: a covers x 90 to 110 and b covers -110 to -90. The changed flag
    // is expected to be clear once the box has been read.
    const BoundingBox box = group->GetBoundingBox();
    EXPECT_EQ(box.min.x, -110.0f);
    EXPECT_EQ(box.max.x, 110.0f);
    EXPECT_FALSE(group->AreBoundsChanged());

    // a member that goes leaves the group
    b.reset();
    // b was the only owner, so the reset destroyed the object. The bounds are now marked changed,
    // and the next read gives a's box alone.
    EXPECT_EQ(group->GetObjectCount(), 1);
    EXPECT_TRUE(group->AreBoundsChanged());
    EXPECT_EQ(group->GetBoundingBox().min.x, 90.0f);
    group->RemoveObject(a.get());
    // Removal leaves the object with no visibility object at all; the one it had before joining
    // doesn't come back.
    EXPECT_EQ(a->GetVisibilityObject(), nullptr);
    EXPECT_EQ(group->GetObjectCount(), 0);
    group->SetVisTestFlags(0x101);
    EXPECT_EQ(group->GetVisTestFlags(), 0x101u);
}

TEST(KitVisibilityObject, GroupOutlivedByItsMembersKeepsThemWorking)
{
    auto a = MakeObject(Vector(0, 0, 0));
    {
        // The local pointer ends with this scope, which leaves the member as the group's only
        // owner.
        auto group = VisibilityObject::Create();
        group->AddObject(a.get());
    }
    // the member holds the group
    ASSERT_NE(a->GetVisibilityObject(), nullptr);
    EXPECT_TRUE(a->GetVisibilityObject()->Contains(a.get()));
    a->SetVisibilityBoundingBox(BoundingBox(Vector(0, 0, 0), Vector(1, 1, 1)));
    EXPECT_TRUE(a->GetVisibilityObject()->AreBoundsChanged());
}

} // namespace
