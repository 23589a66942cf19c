// The game object handle's pass-through rows: the stored flag and the
// linked bridge install point of a laid pontoon, the bridge-area flag and
// the stored value, on valid, unlinked and invalid handles.
#include "HandleTestFixture.h"
#include "game/commands/interface/GameObject.h"

#include "game/actions/EActionCrossBridge.h"
#include "game/world/EBridgeInstallPoint.h"

namespace
{

using handletest::HandleTest;

TEST_F(HandleTest, ALaidPontoonAnswersItsStoredFlagAndItsBridge)
{
    auto* point = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    EObject* pontoon = AddObject();
    pontoon->mSavedByteB = 1;
    pontoon->mBridgeInstallPoint = point;
    const GameObject handle(pontoon);

    struct Case
    {
        bool installed;
        bool inUse;
    };
    // installing cannot be undone: the installed cases come last
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "installed " << c.installed << " in use " << c.inUse);
        if (c.installed)
            point->MarkInstalled();
        point->SetInUse(c.inUse);
        EXPECT_TRUE(handle.GetStoredFlag());
        EXPECT_EQ(handle.GetLinkedActorFlag(), c.installed);
        EXPECT_EQ(handle.GetLinkedActorState(), c.inUse);
        EXPECT_EQ(handle.GetLinkedActorId(), point->GetId());
    }
}

TEST_F(HandleTest, WithoutALinkAndOnAnInvalidHandleTheNeutralValuesDiffer)
{
    // an object without a bridge: false, false, -1
    const GameObject crate(AddObject());
    EXPECT_FALSE(crate.GetStoredFlag());
    EXPECT_FALSE(crate.GetLinkedActorFlag());
    EXPECT_FALSE(crate.GetLinkedActorState());
    EXPECT_EQ(crate.GetLinkedActorId(), -1);

    // an invalid handle: the state answers true
    EObject* gone = AddObject();
    auto* point = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    point->MarkInstalled();
    gone->mSavedByteB = 1;
    gone->mBridgeInstallPoint = point;
    const GameObject stale(gone);
    mScene->RemoveActor(gone);
    const GameObject empty;
    for (const GameObject* handle : {&stale, &empty})
    {
        const GameObject& h = *handle;
        EXPECT_FALSE(h.GetStoredFlag());
        EXPECT_FALSE(h.GetLinkedActorFlag());
        EXPECT_TRUE(h.GetLinkedActorState());
        EXPECT_EQ(h.GetLinkedActorId(), -1);
        EXPECT_FALSE(h.IsInBridgeArea());
    }
}

TEST_F(HandleTest, BridgeAreaGoesThroughTheObjectsOwnReaction)
{
    EObject* crate = AddObject();
    EPerson* swimmer = AddPerson(kPersonRoleCivilian);
    for (EGenericObject* object :
         {static_cast<EGenericObject*>(crate), static_cast<EGenericObject*>(swimmer)})
    {
        GameObject handle(object);
        EXPECT_FALSE(handle.IsInBridgeArea());
        handle.SetInBridgeArea(true);
        EXPECT_TRUE(handle.IsInBridgeArea());
        EXPECT_TRUE(object->mInWater);
        handle.SetInBridgeArea(false);
        EXPECT_FALSE(handle.IsInBridgeArea());
    }
    // a person crossing a bridge does not enter the area under it; a crate
    // has no such reaction
    auto* bridge = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    for (EGenericObject* object :
         {static_cast<EGenericObject*>(crate), static_cast<EGenericObject*>(swimmer)})
    {
        ASSERT_NE(object->PushAction<EActionCrossBridge>(0, bridge), nullptr);
        ASSERT_TRUE(object->IsCurrentAction("EActionCrossBridge"));
        GameObject(object).SetInBridgeArea(true);
    }
    EXPECT_TRUE(GameObject(crate).IsInBridgeArea());
    EXPECT_FALSE(GameObject(swimmer).IsInBridgeArea());
}

TEST_F(HandleTest, StoredValueKeepsItsLowByteBesideTheFlags)
{
    EObject* crate = AddObject();
    crate->SetFlags(0x2000);
    GameObject handle(crate);
    struct Case
    {
        int32_t value;
        uint8_t stored;
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{0x1FF, 0xFF}, Case{0x100, 0}, Case{-1, 0xFF}})
    {
        SCOPED_TRACE(c.value);
        handle.SetStoredValue(c.value);
        EXPECT_EQ(crate->mReplicatedByte, c.stored);
        EXPECT_EQ(crate->GetFlags(), 0x2000u);
    }
    // nothing through an empty handle
    GameObject empty;
    empty.SetStoredValue(7);
    EXPECT_EQ(crate->mReplicatedByte, 0xFF);
}

} // namespace
