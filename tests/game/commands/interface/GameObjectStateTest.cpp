// The game object handle's state operations: the animation line printed
// before the validity test, flags applied again, fire counts and the
// heating test, the barricade model of each burn stage, selection,
// children by name and identifier, carrying and containment, ownership
// outside network games, and the prototype's narrow texts.
#include "HandleTestFixture.h"
#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectList.h"

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "platform/kit/KitEntity.h"

#include <memory>
#include <string>
#include <tuple>

namespace
{

using handletest::HandleTest;

// Keeps the prototypes the tests make and builds fire objects tied to an owner. The prototypes are
// held by the fixture, while objects only point to them, which fixes the order of the tear-down.
class GameObjectStateTest : public HandleTest
{
protected:
    void TearDown() override
    {
        // the objects go before the prototypes they name
        mScene->Clear();
        mPrototypes.clear();
        HandleTest::TearDown();
    }
    // The returned pointer stays valid until TearDown even when more prototypes are made: the
    // vector may move its unique_ptrs, but not the prototypes they hold.
    EPrototype* MakePrototype(const char16_t* name)
    {
        mPrototypes.push_back(std::make_unique<EPrototype>(
            0, BLWString(u""), BLWString(name), BLWString(u"mod:Prototypes/Objects/Test/crate.k7p")));
        return mPrototypes.back().get();
    }
    // Ties fire and owner in both directions: the fire knows its owner, and the owner lists the
    // fire. The handle's counts and lookups are asked of the owner, so a fire missing from
    // mFireObjects would not be found that way.
    EFireObject* AddOwnedFire(EGenericObject* owner, bool burning, float temperature, bool active = true)
    {
        auto* fire = new EFireObject(owner->GetPosition(), 20.0f, 40.0f, "Standard");
        EXPECT_EQ(mScene->AddActor(fire, false), fire);
        fire->SetOwner(owner);
        fire->SetFireBurning(burning);
        fire->SetTemperature(temperature);
        fire->SetActive(active);
        // The order of adding is the index used later: the first fire is GetFireObject(0), the
        // second GetFireObject(1).
        owner->mFireObjects.push_back(fire);
        return fire;
    }
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

TEST_F(GameObjectStateTest, PlayAnimationPrintsItsLineAlsoWhenNotValid)
{
    EObject* object = AddObject();
    GameObject stale(object);
    mScene->RemoveActor(object);
    mConsole->Forget();
    stale.PlayAnimation("wave");
    GameObject().PlayAnimation("none");
    // The complete list is compared, so exactly these two lines may appear, first from the handle
    // that lost its object, then from the empty one. Forget has to come before both calls.
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"set animation wave", "set animation none"}));
    // the other animation queries answer their neutral values
    EXPECT_TRUE(stale.IsAnimationFinished());
    EXPECT_FALSE(stale.IsCurrentAnimation("wave"));
    // A valid object with no animation started also counts as finished, so true does not tell an
    // invalid handle from an idle object.
    EXPECT_TRUE(GameObject(AddObject()).IsAnimationFinished());
}

TEST_F(GameObjectStateTest, FlagsAnyBitAndReapplied)
{
    EObject* object = AddObject();
    GameObject handle(object);
    handle.SetFlagWord(0x5);
    // The word is 0x5 and the question 0x104. They share only 0x4, and that one bit is enough;
    // 0x100 alone shares none.
    EXPECT_TRUE(handle.HasFlags(0x4 | 0x100));
    EXPECT_FALSE(handle.HasFlags(0x100));
    // 0x5 with 0x1 toggled is 0x4, as the bit was set before.
    handle.ToggleFlags(0x1);
    EXPECT_EQ(handle.GetFlags(), 0x4u);

    // an entity made visible behind the object's back is hidden again
    kit::Entity entity;
    // The entity lives on this test's stack, while the object stays in the scene until TearDown.
    // It must be detached again before the test ends, or the object would keep a pointer to a dead
    // entity.
    object->SetEntity(&entity);
    handle.SetFlags(kObjectFlagInvisible);
    EXPECT_EQ(entity.GetVisibleBitmask(), 0u);
    // Changes the entity alone. The object's flag word still says invisible, so the two disagree
    // until the flags are applied again.
    entity.SetVisibleBitmask(8);
    // A second setting that applying the flags must overwrite: the accuracy is 2 here and
    // kTraceIgnore afterwards.
    handle.SetTraceAccuracy2();
    EXPECT_EQ(entity.GetTraceAccuracy(), 2);
    // Kept for comparison, because reapplying must correct the entity without changing the word
    // itself.
    const uint32_t word = handle.GetFlags();
    handle.ReapplyFlags();
    EXPECT_EQ(handle.GetFlags(), word);
    EXPECT_EQ(entity.GetVisibleBitmask(), 0u);
    EXPECT_EQ(entity.GetTraceAccuracy(), kit::kTraceIgnore);
    object->SetEntity(nullptr);
    EXPECT_EQ(GameObject().GetFlags(), 0u);
    EXPECT_FALSE(GameObject().HasFlags(~0u));
}

TEST_F(GameObjectStateTest, FireCountsAndHeating)
{
    EVehicle* vehicle = AddVehicle();
    GameObject car(vehicle);
    // The test has added no fire of its own to the vehicle, yet one is counted. Marking the
    // vehicle destroyed brings the count to 0.
    EXPECT_EQ(car.CountActiveFireObjects(), 1);
    vehicle->mDestroyed = 1;
    EXPECT_EQ(car.CountActiveFireObjects(), 0);

    struct Case
    {
        const char* what;
        std::vector<std::tuple<bool, float, bool>> fires; // burning, temperature, active
        int32_t stage;
        int32_t active;
        bool notHeating;
    };
    // One fire that is not burning but warmer than 0 is enough to count as heating up. In the row
    // with two, the second fire (1.0, inactive) does so although it is left out of the active
    // count of 1. A destroyed object answers false even without fires.
    const std::vector<Case> cases = {
        {"no fire objects", {}, 1, 0, true},
        {"cold and out", {{false, 0.0f, true}}, 1, 1, true},
        {"warming up", {{false, 10.0f, true}}, 1, 1, false},
        {"burning and hot", {{true, 500.0f, true}}, 2, 1, true},
        {"one of two warming", {{true, 500.0f, true}, {false, 1.0f, false}}, 1, 1, false},
        {"destroyed", {}, 4, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject* object = AddObject();
        for (const auto& [burning, temperature, active] : c.fires)
            AddOwnedFire(object, burning, temperature, active);
        // New objects are expected to be in stage 1 already, so only other stages are set; the
        // rows with stage 1 check that default.
        if (c.stage != 1)
            object->SetBurnStage(c.stage);
        GameObject handle(object);
        EXPECT_EQ(handle.CountActiveFireObjects(), c.active);
        EXPECT_EQ(handle.IsNotHeatingUp(), c.notHeating);
        // This counts every fire object, active or not: the row with two fires gives 2 here and 1
        // as the active count.
        EXPECT_EQ(handle.GetFireObjectCount(), static_cast<int32_t>(c.fires.size()));
        EXPECT_EQ(handle.GetBurnStage(), c.stage);
    }
    // An empty handle answers false, whereas a valid object without fires answers true.
    EXPECT_FALSE(GameObject().IsNotHeatingUp());
    EXPECT_EQ(GameObject().GetBurnStage(), 1);
}

TEST_F(GameObjectStateTest, FireObjectsByNameAndIndex)
{
    EObject* object = AddObject();
    EFireObject* first = AddOwnedFire(object, false, 0.0f);
    EFireObject* second = AddOwnedFire(object, false, 0.0f);
    first->SetName(BLWString(u"Roof"));
    second->SetName(BLWString(u"roof"));
    GameObject handle(object);
    // Case is ignored, so "ROOF" fits both fires, and the one added first is answered.
    EXPECT_EQ(handle.GetFireObject("ROOF").GetId(), first->GetId());
    EXPECT_FALSE(handle.GetFireObject("cellar").IsValid());
    EXPECT_EQ(handle.GetFireObject(1).GetId(), second->GetId());
    // Two fires give the indices 0 and 1, so -1 and 2 are the nearest values outside on either
    // side.
    for (int32_t index : {-1, 2})
        EXPECT_FALSE(handle.GetFireObject(index).IsValid()) << index;
}

TEST_F(GameObjectStateTest, TheBarricadeIsTheModelOfTheBurnStage)
{
    EPrototype* prototype = MakePrototype(u"Blocker");
    // Only entry 2 is a barricade at first. Stage 4 must read that entry and stages 1 and 2 must
    // not, so the stage number is not used directly as the index.
    prototype->SetTerrainTypeName(0, BLString("Road"));
    prototype->SetTerrainTypeName(1, BLString("Road"));
    prototype->SetTerrainTypeName(2, BLString("barricade"));
    auto* object = Add(new EObject(prototype));
    GameObject handle(object);
    struct Case
    {
        int32_t stage;
        bool barricade;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{4, true}})
    {
        object->SetBurnStage(c.stage);
        EXPECT_EQ(handle.IsBarricade(), c.barricade) << c.stage;
    }
    // Now entry 0 carries the name, with a capital letter this time. Back in stage 1 the object
    // must count as a barricade, so the spelling's case does not matter.
    prototype->SetTerrainTypeName(0, BLString("Barricade"));
    object->SetBurnStage(1);
    EXPECT_TRUE(handle.IsBarricade());
    // no prototype, or not valid
    EXPECT_FALSE(GameObject(AddObject()).IsBarricade());
    EXPECT_FALSE(GameObject().IsBarricade());
}

TEST_F(GameObjectStateTest, SelectAndDeselect)
{
    EObject* object = AddObject();
    GameObject handle(object);
    // Deselecting an object that is not selected answers false, while selecting one that already
    // is answers true again.
    EXPECT_FALSE(handle.Deselect());
    EXPECT_TRUE(handle.Select());
    EXPECT_TRUE(handle.IsSelected());
    EXPECT_TRUE(handle.Select());
    EXPECT_TRUE(handle.Deselect());
    EXPECT_FALSE(handle.IsSelected());
    EXPECT_FALSE(GameObject().Select());
}

TEST_F(GameObjectStateTest, ChildrenByNameAndIdentifier)
{
    EPrototype* prototype = MakePrototype(u"Truck");
    // Identifiers 11 and 13 carry the same name apart from case, with another child between them.
    // This pair separates "the first of the name" from "any of the name".
    const std::pair<int32_t, const char16_t*> children[] = {{11, u"Lamp"}, {12, u"Hook"}, {13, u"lamp"}};
    for (const auto& [id, name] : children)
    {
        EPrototypeChild* child = prototype->AddChild(nullptr);
        child->mId = id;
        child->mName = BLWString(name);
    }
    auto* object = Add(new EObject(prototype));
    GameObject handle(object);
    // This pointer is kept while another child's name is asked for. A single buffer shared by all
    // answers would turn it into "Lamp".
    const char* name = handle.GetChildName(12);
    ASSERT_NE(name, nullptr);
    // the text outlives the call and later calls
    EXPECT_STREQ(handle.GetChildName(11), "Lamp");
    EXPECT_STREQ(name, "Hook");
    EXPECT_EQ(handle.GetChildName(99), nullptr);
    EXPECT_EQ(GameObject().GetChildName(12), nullptr);

    // the first child of the name; the second of the name counts for "any"
    object->GetChildModels()[13].mEnabled = true;
    EXPECT_FALSE(handle.IsChildEnabled("LAMP"));
    EXPECT_TRUE(handle.IsAnyChildEnabled("LAMP"));
    EXPECT_TRUE(handle.IsChildEnabledById(13));
    EXPECT_FALSE(handle.IsChildEnabledById(11));
    // With the first lamp enabled as well, the question by name alone is answered with true.
    object->GetChildModels()[11].mEnabled = true;
    EXPECT_TRUE(handle.IsChildEnabled("Lamp"));
    EXPECT_FALSE(handle.IsChildEnabled("ladder"));
    EXPECT_FALSE(GameObject().IsAnyChildEnabled("lamp"));
}

TEST_F(GameObjectStateTest, CarryingAndContainment)
{
    EVehicle* vehicle = AddVehicle();
    EPerson* inside = AddPerson(kPersonRoleCivilian);
    GameObject handle(vehicle);
    EXPECT_FALSE(handle.IsLoaded());
    vehicle->mContainedIds.push_back(inside->GetId());
    // No object has this identifier. It must still give an entry, so the list keeps one handle per
    // stored identifier, and callers have to test each handle for validity.
    vehicle->mContainedIds.push_back(987654);
    EXPECT_TRUE(handle.IsLoaded());
    EXPECT_TRUE(handle.HasContainedObjects());
    ObjectList<GameObject> contained;
    handle.GetContainedObjects(contained);
    ASSERT_EQ(contained.GetCount(), 2);
    EXPECT_EQ(contained.GetAt(0)->GetId(), inside->GetId());
    // The entry itself exists; it is the handle in it that is not valid.
    ASSERT_NE(contained.GetAt(1), nullptr);
    EXPECT_FALSE(contained.GetAt(1)->IsValid());
    vehicle->mContainedIds.clear();
    // A carried person makes the vehicle loaded but is not contained, so the two questions part
    // here.
    vehicle->mCarriedPersonId = inside->GetId();
    EXPECT_TRUE(handle.IsLoaded());
    EXPECT_FALSE(handle.HasContainedObjects());
    // The list still holds the two entries from before, and an empty handle must clear it rather
    // than leave them.
    GameObject().GetContainedObjects(contained);
    EXPECT_EQ(contained.GetCount(), 0);
}

TEST_F(GameObjectStateTest, OwnerOnlyInNetworkGames)
{
    EObject* object = AddObject();
    // The owner is set on the object itself, past the handle. No network game is running here, so
    // the handle answers -1 and its SetOwner(1) leaves the stored 2 alone.
    object->SetOwner(2);
    GameObject handle(object);
    EXPECT_EQ(handle.GetOwner(), -1);
    handle.SetOwner(1);
    EXPECT_EQ(object->GetOwner(), 2);
    EXPECT_EQ(GameObject().GetOwner(), -1);
}

TEST_F(GameObjectStateTest, PrototypeTextsAreThePrototypesOwnCopies)
{
    EPrototype* prototype = MakePrototype(u"Fire Truck");
    prototype->mModelName = BLWString(u"mod:Models/truck.model");
    auto* object = Add(new EObject(prototype));
    GameObject handle(object);
    // The pointer is held across the calls for file and model name and must still read the same.
    // Those texts therefore may not share one buffer with the name.
    const char* name = handle.GetPrototypeName();
    EXPECT_STREQ(name, "Fire Truck");
    EXPECT_STREQ(handle.GetPrototypeFile(), "mod:Prototypes/Objects/Test/crate.k7p");
    EXPECT_STREQ(handle.GetModelName(), "mod:Models/truck.model");
    // the name's copy stays while the other texts are asked for
    EXPECT_STREQ(name, "Fire Truck");
    // After a rename the name has to be asked for again; the pointer from before is not read any
    // more.
    prototype->SetName(BLWString(u"Ladder Truck"));
    EXPECT_STREQ(handle.GetPrototypeName(), "Ladder Truck");
    // No prototype and no object both give null, so callers must test the text before using it.
    EXPECT_EQ(GameObject(AddObject()).GetPrototypeName(), nullptr);
    EXPECT_EQ(GameObject().GetModelName(), nullptr);
}

} // namespace
