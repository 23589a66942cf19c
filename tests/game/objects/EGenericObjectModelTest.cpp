// The generic object's entity, child models, fire objects and hiding, on
// the program's folder tree with small box models.

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPObjectChildEvents.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Supplies box models, prototypes and objects for tests of entity loading, child models, fire
// objects, hiding and the overlay. A test makes a prototype with MakePrototype, may hang child
// descriptions on it with AddChild, wraps the object in Keep, then drives it through LoadModel,
// the child switches or Hide and Show. Results are read back from the entity, the scene's maps and
// the console. The fixture owns the prototypes, and the objects point at them, so TearDown has to
// release objects first.
class ObjectModelTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // The three numbers are half extents: the first test measures a box 50 wide from this 25.
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        // The real empty model is copied in from the source tree, because a failed load replaces
        // the model by this file and the missing-model test expects its name.
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
        WriteData("Models/Objects/lamp.model", prototest::BoxGltf(2.0f, 2.0f, 10.0f));
    }

    void TearDown() override
    {
        // Kept objects are deleted while the scene, the game and their prototypes still exist. The
        // prototypes wait until after mScene->Clear(), since the scene can hold objects built from
        // them too, such as the one made with CreateObject.
        mObjects.clear();
        // the scene's objects go before the kit's entities
        mScene->Clear();
        mPrototypes.clear();
        // Runs after tests that never called Game::Create() as well, so it has to cope with there
        // being no game.
        QOR::Game::Destroy();
        PrototypeTest::TearDown();
    }

    // Picks the prototype class by type, which the tests rely on when they cast a kTypePerson
    // result to EPersonPrototype. The returned pointer is borrowed: mPrototypes owns the object,
    // and growth of that vector moves the unique_ptr but not the prototype, so earlier pointers
    // stay valid until TearDown.
    EPrototype* MakePrototype(int32_t type, const char16_t* name, const char16_t* model)
    {
        const BLWString none(u"");
        // The name "Crate" gives mod:Prototypes/Objects/Crate.k7p. The fixture writes no such
        // file; the prototype is filled in memory instead.
        const BLWString path = BLWString(u"mod:Prototypes/Objects/") + BLWString(name) + BLWString(u".k7p");
        std::unique_ptr<EPrototype> prototype;
        if (type == EPrototype::kTypePerson)
            prototype = std::make_unique<EPersonPrototype>(none, BLWString(name), path);
        else if (type == EPrototype::kTypeOpenHouse)
            prototype = std::make_unique<EOpenHousePrototype>(none, BLWString(name), path);
        else
            prototype = std::make_unique<EPrototype>(type, none, BLWString(name), path);
        prototype->mModelName = BLWString(model);
        mPrototypes.push_back(std::move(prototype));
        return mPrototypes.back().get();
    }

    // A child description of the prototype showing the child prototype.
    static EPrototypeChild* AddChild(EPrototype* owner, EPrototype* child, int32_t id, int32_t stages,
                                     bool separate, const char16_t* name = u"part")
    {
        EPrototypeChild* description = owner->AddChild(child);
        description->mId = id;
        // A bit mask of burn stages: 1 | 2 shows the child in stages 1 and 2 but not in 4, and 7
        // covers all three.
        description->mBurnStatus = stages;
        // True makes the child a scene object of its own, false an entity held by the parent
        // object.
        description->mInstantiate = separate;
        description->mName = BLWString(name);
        // The 10 along x is the offset that the child placement check adds to the object's
        // position.
        description->mPosition = kit::Vector(10.0f, 0.0f, 5.0f);
        return description;
    }

    // Takes ownership and hands back the derived pointer, so a test can create and keep an object
    // in one expression. Deletion goes through EGenericObject, so T has to derive from it. An
    // object made by the scene must not be passed here, or it would be deleted twice.
    template <class T>
    T* Keep(T* object)
    {
        mObjects.emplace_back(object);
        return object;
    }

    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    // Declared after mPrototypes, so even plain member destruction would release the objects
    // before the prototypes they point at.
    std::vector<std::unique_ptr<EGenericObject>> mObjects;
};

// Gives an empty string for a missing entity or model, so a failed load shows up as a wrong name
// in the comparison instead of a null access.
std::string ModelFileOf(const kit::Entity* entity)
{
    return entity != nullptr && entity->GetModel() != nullptr ? entity->GetModel()->GetFileName()
                                                              : std::string();
}

TEST_F(ObjectModelTest, TheModelSuffixIsAppendedOnlyWhenMissing)
{
    struct Case
    {
        const char* given;
        const char* used;
    };
    // The suffix is recognised in any mix of cases and the name is then kept as given. The last
    // row shows that a partial ending does not count: "d.mod" becomes "d.mod.MODEL".
    const Case cases[] = {
        {"mod:Models/Objects/a", "mod:Models/Objects/a.MODEL"},
        {"mod:Models/Objects/b.model", "mod:Models/Objects/b.model"},
        {"mod:Models/Objects/c.MoDeL", "mod:Models/Objects/c.MoDeL"},
        {"mod:Models/Objects/d.mod", "mod:Models/Objects/d.mod.MODEL"},
    };
    // The files are written with a lower-case suffix while the loads ask for ".MODEL" and
    // ".MoDeL", so finding them also depends on a lookup that ignores case.
    for (const char* name : {"a.model", "b.model", "c.model", "d.mod.model"})
        WriteData(std::string("Models/Objects/") + name, prototest::BoxGltf(25.0f, 25.0f, 25.0f));
    EObject* object = Keep(new EObject(MakePrototype(0, u"Crate", u"mod:Models/Objects/crate.model")));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        // Empties the console so that a message from an earlier row cannot decide this one.
        mConsole->Forget();
        EXPECT_TRUE(object->LoadModel(c.given));
        ASSERT_NE(object->GetEntity(), nullptr);
        EXPECT_EQ(ModelFileOf(object->GetEntity()), c.used);
        EXPECT_FALSE(mConsole->Has("Model not found"));
    }
    // the box and radii come from the model's extent at the object
    EXPECT_FLOAT_EQ(object->GetBoxMax().x - object->GetBoxMin().x, 50.0f);
    // The flat radius is half the diagonal of the 50 by 50 base, 25 * sqrt(2) or about 35.36; the
    // height plays no part in it.
    EXPECT_NEAR(object->mBoundRadius2D, 25.0f * std::sqrt(2.0f), 0.01f);
}

TEST_F(ObjectModelTest, AMissingModelTakesTheEmptyModel)
{
    EObject* object = Keep(new EObject(MakePrototype(0, u"Ghost", u"mod:Models/Objects/nothing.model")));
    // A null name makes LoadModel fall back to the prototype's model name, as the message below
    // shows. The result is true even though the empty model had to be used. The cast gives the
    // bare null its parameter type.
    EXPECT_TRUE(object->LoadModel(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(mConsole->Has("!Model not found: mod:Models/Objects/nothing.model"));
    EXPECT_EQ(ModelFileOf(object->GetEntity()), "mod:Models/Objects/Misc/empty.MODEL");
    // a second load removes the first entity
    const int32_t entities = kit::GetGame().GetEntityCount();
    object->LoadModel(static_cast<const char*>(nullptr));
    EXPECT_EQ(kit::GetGame().GetEntityCount(), entities);
}

TEST_F(ObjectModelTest, EntityWordsFollowTheKind)
{
    EPrototype* particle = MakePrototype(0, u"Smoke", u"smoke01");
    // With this flag the model name is taken as the name of a particle effect. "smoke01" is no
    // model file, yet the load must produce an emitter and log no missing model.
    particle->SetParticle(true);
    EObject* smoke = Keep(new EObject(particle));
    smoke->LoadModel(static_cast<const char*>(nullptr));
    Emitter* emitter = AsEmitter(smoke->GetEntity());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetTraceAccuracy(), 0);
    ASSERT_NE(emitter->GetParticleEffect(), nullptr);
    EXPECT_EQ(emitter->GetParticleEffect()->GetName(), "smoke01");
    EXPECT_EQ(emitter->GetCategory(), 1);
    EXPECT_FALSE(mConsole->Has("Model not found"));

    EPrototype* kidPrototype =
        MakePrototype(EPrototype::kTypePerson, u"Kid", u"mod:Models/Objects/crate.model");
    // The cast holds because MakePrototype built an EPersonPrototype for kTypePerson. Gender 2 is
    // the case whose entity is scaled to 0.7.
    static_cast<EPersonPrototype*>(kidPrototype)->mGender = 2;
    EPerson* kid = Keep(new EPerson(kidPrototype));
    kid->LoadModel(static_cast<const char*>(nullptr));
    ASSERT_NE(kid->GetEntity(), nullptr);
    EXPECT_FLOAT_EQ(kid->GetEntity()->GetScaling().x, 0.7f);
    EXPECT_EQ(kid->GetEntity()->GetTraceAccuracy(), kit::kTraceCustomBox);
    // The user data leads from an entity back to its object, for instance after a trace has hit
    // it.
    EXPECT_EQ(kid->GetEntity()->GetUserData(), kid);

    // plain objects take traces only with "Collision", other kinds always
    EPrototype* plain = MakePrototype(0, u"Plain", u"mod:Models/Objects/crate.model");
    // Both objects below share this prototype, so the different trace results, 0 against polygons,
    // can come only from their classes.
    plain->mCollision = false;
    EObject* loose = Keep(new EObject(plain));
    EHouse* house = Keep(new EHouse(plain));
    loose->LoadModel(static_cast<const char*>(nullptr));
    house->LoadModel(static_cast<const char*>(nullptr));
    EXPECT_EQ(loose->GetEntity()->GetTraceAccuracy(), 0);
    EXPECT_EQ(house->GetEntity()->GetTraceAccuracy(), kit::kTracePolygons);
}

// A child's entry and its entity have separate lives: the entry stays once made, while the entity
// comes and goes with the enabled flag and the burn stage.
TEST_F(ObjectModelTest, ChildrenExistOnlyWhileEnabledAndInTheirStages)
{
    EPrototype* lamp = MakePrototype(0, u"Lamp", u"mod:Models/Objects/lamp.model");
    EPrototype* crate = MakePrototype(0, u"Crate", u"mod:Models/Objects/crate.model");
    AddChild(crate, lamp, 7, 1 | 2, false);
    EObject* object = Keep(new EObject(crate));
    object->LoadModel(static_cast<const char*>(nullptr));
    // no entries, no fire objects: nothing is made
    EXPECT_TRUE(object->GetChildModels().empty());

    // The first switch creates the entry for id 7 and, as the object's stage is in the mask, its
    // entity too.
    object->SetChildEnabledById(7, true);
    const ChildModelState& state = object->GetChildModels().at(7);
    ASSERT_NE(state.mEntity, nullptr);
    EXPECT_EQ(object->GetChildIdByEntity(state.mEntity), 7);
    EXPECT_EQ(object->mChildEntities.size(), 1u);
    // placed at the object's transform of the description
    EXPECT_FLOAT_EQ(state.mEntity->GetPosition().x, object->GetPosition().x + 10.0f);

    struct Step
    {
        int32_t stage;
        bool enabled;
        bool entity;
    };
    // The mask is 3. Stage 4 gives 4 & 3 = 0, so the entity goes although the child is enabled;
    // stage 1 with the switch off fails on the flag alone. The last row checks that a removed
    // entity can be made again.
    const Step steps[] = {
        {2, true, true}, {4, true, false}, {1, true, true}, {1, false, false}, {2, true, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.stage);
        object->SetBurnStage(step.stage);
        object->SetChildEnabledById(7, step.enabled);
        // at() throws when the key is absent, so this also checks that the entry outlives its
        // entity.
        EXPECT_EQ(object->GetChildModels().at(7).mEntity != nullptr, step.entity);
        EXPECT_EQ(object->mChildEntities.size(), step.entity ? 1u : 0u);
    }
    // The last step left the child shown, and in that state the object must not count as static,
    // neither by the stored flag nor by the result of UpdateStaticFlag.
    EXPECT_FALSE(object->IsStatic());
    EXPECT_FALSE(object->UpdateStaticFlag());
}

// Unlike the object's own model, a child's missing model is not replaced by the empty one. Its
// entry is kept with mEnabled turned off.
TEST_F(ObjectModelTest, AChildWhoseModelIsMissingIsSwitchedOffAlone)
{
    EPrototype* lamp = MakePrototype(0, u"Lamp", u"mod:Models/Objects/lamp.model");
    EPrototype* broken = MakePrototype(0, u"Broken", u"mod:Models/Objects/broken.model");
    EPrototype* crate = MakePrototype(0, u"Crate", u"mod:Models/Objects/crate.model");
    AddChild(crate, lamp, 1, 7, false);
    AddChild(crate, broken, 2, 7, false);
    EObject* object = Keep(new EObject(crate));
    // The good child is switched on first, so that the later failure has something to leave
    // untouched. No LoadModel call is needed before switching children.
    object->SetChildEnabledById(1, true);
    object->SetChildEnabledById(2, true);
    EXPECT_TRUE(mConsole->Has("?Could not load child model mod:Models/Objects/broken.model"));
    EXPECT_NE(object->GetChildModels().at(1).mEntity, nullptr);
    EXPECT_FALSE(object->GetChildModels().at(2).mEnabled);
    EXPECT_EQ(object->GetChildModels().at(2).mEntity, nullptr);
}

TEST_F(ObjectModelTest, ServingSendsTheChildSwitchAndTheEventReplaysIt)
{
    EPrototype* lamp = MakePrototype(0, u"Lamp", u"mod:Models/Objects/lamp.model");
    EPrototype* crate = MakePrototype(0, u"Crate", u"mod:Models/Objects/crate.model");
    AddChild(crate, lamp, 3, 7, false);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(3);
    // Made by the scene, which owns it and releases it in Clear(), hence no Keep. The id it gets
    // here is what the event carries to find the object again.
    auto* object = static_cast<EGenericObject*>(mScene->CreateObject(crate, -1));
    ASSERT_NE(object, nullptr);
    // Drops whatever creating the object has queued, so that the count of 1 below belongs to the
    // switch.
    game->GetEventsToClients().Clear();
    object->SetChildEnabledById(3, true);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 1);
    auto* sent = static_cast<MPChildEnabledEvent*>(game->GetEventsToClients().GetAt(0));
    EXPECT_EQ(sent->GetWireId(), kMPChildEnabledEvent);
    EXPECT_EQ(sent->mObjectId, object->GetId());
    EXPECT_EQ(sent->mChildId, 3);
    EXPECT_TRUE(sent->mOn);

    // a client executes the switch on its copy
    game->SetGameType(6);
    // One object plays both sides: its child 3 is still on from the serving half, so Execute has a
    // real change to make.
    MPChildEnabledEvent off(object->GetId(), 3, false);
    off.Execute();
    EXPECT_FALSE(object->GetChildModels().at(3).mEnabled);
    EXPECT_EQ(object->GetChildModels().at(3).mEntity, nullptr);
    // The count stays at 1: a client carrying out the event must not queue it again, or the switch
    // would echo.
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 1);
}

TEST_F(ObjectModelTest, SeparateChildrenAreSpawnedOncePerMapLoadAndJoinTheHouse)
{
    EPrototype* lamp = MakePrototype(0, u"Lamp", u"mod:Models/Objects/lamp.model");
    EPrototype* shed = MakePrototype(EPrototype::kTypeOpenHouse, u"Shed", u"mod:Models/Objects/crate.model");
    AddChild(shed, lamp, 11, 7, true, u"inside");
    AddChild(shed, lamp, 12, 7, true, u"NotInHouse");
    QOR::Game::Create()->SetGameType(0);
    EOpenHouse* house = Keep(new EOpenHouse(shed));
    house->SetId(900);
    // The entries are written by hand because SetChildEnabledById would already act on the
    // children; this way UpdateChildModels does the spawning.
    house->GetChildModels().emplace(11, ChildModelState{});
    house->GetChildModels().at(11).mId = 11;
    house->GetChildModels().at(11).mEnabled = true;
    house->GetChildModels().emplace(12, ChildModelState{});
    house->GetChildModels().at(12).mId = 12;
    house->GetChildModels().at(12).mEnabled = true;
    const int32_t before = mScene->GetMapOfKind(kActorObject)->GetCount();
    house->UpdateChildModels();
    EXPECT_EQ(mScene->GetMapOfKind(kActorObject)->GetCount(), before + 2);
    // the map reader marks them made: later updates spawn nothing
    house->mSeparateChildrenMade = true;
    house->UpdateChildModels();
    house->LoadModel(static_cast<const char*>(nullptr));
    EXPECT_EQ(mScene->GetMapOfKind(kActorObject)->GetCount(), before + 2);

    int32_t joined = 0;
    int32_t apart = 0;
    for (auto* node = mScene->GetMapOfKind(kActorObject)->First(); node != nullptr;
         node = mScene->GetMapOfKind(kActorObject)->Next(node))
    {
        auto* child = static_cast<EGenericObject*>(node->mValue);
        // The two descriptions differ in id and name, and the name decides: "inside" gets the
        // house's id 900, while "NotInHouse" stays at -1.
        if (child->GetName() == BLWString(u"inside"))
        {
            EXPECT_EQ(child->mHouseId, 900);
            joined = child->GetId();
        }
        else if (child->GetName() == BLWString(u"NotInHouse"))
        {
            EXPECT_EQ(child->mHouseId, -1);
            apart = child->GetId();
        }
        // Checked for each object in the map, not just the two looked up by name.
        EXPECT_EQ(child->mPlacement, 5);
    }
    ASSERT_NE(joined, 0);
    ASSERT_NE(apart, 0);
    // Comparing the whole list also rules out a duplicate entry and the id of the child that stays
    // apart.
    EXPECT_EQ(house->mOccupantIds, std::vector<int32_t>{joined});
    // a separate child gets no entity of this object
    EXPECT_EQ(house->GetChildModels().at(11).mEntity, nullptr);
}

TEST_F(ObjectModelTest, HidingTwiceAndShowingOnceRestoresThePlace)
{
    EObject* object = Keep(new EObject(MakePrototype(0, u"Crate", u"mod:Models/Objects/crate.model")));
    QOR::Game::Create()->SetGameType(0);
    object->SetPosition(kit::Vector(100.0f, 200.0f, 5.0f));
    object->LoadModel(static_cast<const char*>(nullptr));
    object->Hide();
    // A second Hide must not save the place again: the object already stands at kUnsetPosition,
    // and Show would then bring it back there instead of to (100, 200).
    object->Hide();
    EXPECT_TRUE(object->IsHidden());
    EXPECT_FLOAT_EQ(object->GetPosition().x, kUnsetPosition.x);
    EXPECT_EQ(object->GetEntity()->GetVisibleBitmask(), 0u);
    EXPECT_EQ(object->GetEntity()->GetTraceAccuracy(), 0);
    object->Show();
    EXPECT_FALSE(object->IsHidden());
    EXPECT_FLOAT_EQ(object->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(object->GetPosition().y, 200.0f);
    // Just the lowest visibility bit is compared, so the other bits may be set or clear.
    EXPECT_EQ(object->GetEntity()->GetVisibleBitmask() & 1u, 1u);

    // kept in place while hidden; shown where it stands now
    object->HideKeepPosition();
    object->HideKeepPosition();
    EXPECT_TRUE(object->IsHidden());
    EXPECT_FLOAT_EQ(object->GetPosition().x, 100.0f);
    // Moved while hidden, so Show has to leave the position alone. Writing back a place remembered
    // at hiding time would give 100 instead of 7.
    object->SetPosition(kit::Vector(7.0f, 8.0f, 0.0f));
    object->Show();
    EXPECT_FLOAT_EQ(object->GetPosition().x, 7.0f);
}

TEST_F(ObjectModelTest, FireObjectsAreRebuiltWithTheirRememberedStates)
{
    EPrototype* crate = MakePrototype(0, u"Crate", u"mod:Models/Objects/crate.model");
    for (int32_t id : {4, 5})
    {
        auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"Top"), kit::Vector(0, 0, 20), 10.0f,
                                                          40.0f, BLString("Wood"));
        fire->mId = id;
        crate->AddFireChild(std::move(fire));
    }
    EObject* object = Keep(new EObject(crate));
    object->SetPosition(kit::Vector(50.0f, 0.0f, 0.0f));
    // Has to be set before LoadModel, which builds the fire objects and looks up their states by
    // id. Id 4 has no entry and therefore starts active.
    object->mFireStates[5] = {false, false};
    object->LoadModel(static_cast<const char*>(nullptr));
    ASSERT_EQ(object->mFireObjects.size(), 2u);
    // Fire objects follow the order of the descriptions, so index 0 is id 4 and index 1 is id 5.
    const auto* first = EActor::AsFireObject(object->mFireObjects[0]);
    const auto* second = EActor::AsFireObject(object->mFireObjects[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetFireChildId(), 4);
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(first->GetOwner(), object);
    // The object's place plus the description's offset: 50 + 0 along x and 0 + 20 along z.
    EXPECT_FLOAT_EQ(first->GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(first->GetPosition().z, 20.0f);
    EXPECT_EQ(mScene->GetMapOfKind(kActorFireObject)->GetCount(), 2);
    // a new model makes them anew, the old ones leave the scene
    object->LoadModel(static_cast<const char*>(nullptr));
    // Still 2 and not 4, so the rebuild also took the old ones out of the scene's map.
    EXPECT_EQ(mScene->GetMapOfKind(kActorFireObject)->GetCount(), 2);
}

TEST_F(ObjectModelTest, TheOverlayIsMadeInTheForegroundAndRemoved)
{
    EPrototype* crate = MakePrototype(0, u"Crate", u"mod:Models/Objects/crate.model");
    EObject* object = Keep(new EObject(crate));
    object->LoadModel(static_cast<const char*>(nullptr));
    object->CreateOverlayEntity(crate);
    ASSERT_NE(object->mOverlayEntity, nullptr);
    EXPECT_TRUE(object->mOverlayEntity->GetAlwaysInForeGround());
    // The overlay lacks visibility bit 2, so a view that draws by that bit alone leaves it out.
    EXPECT_EQ(object->mOverlayEntity->GetVisibleBitmask() & 2u, 0u);
    EXPECT_EQ(AsGameEntity(object->mOverlayEntity)->GetOwnerEntity(), object->GetEntity());
    EXPECT_FLOAT_EQ(object->mOverlayEntity->GetPosition().z, object->GetBoxMax().z);
    // Removing the main entity has to take the overlay along, since the overlay names it as its
    // owner, and the remembered overlay prototype is dropped with it.
    object->RemoveEntity();
    EXPECT_EQ(object->mOverlayEntity, nullptr);
    EXPECT_EQ(object->GetOverlayPrototype(), nullptr);
}

} // namespace
