/*
 * Checks how entities are made, removed, run each frame, placed and configured. The fixture's
 * tests put model bytes into `files`, create entities in the game that GetGame() returns and read
 * the counters of CountingEntity to see which callbacks ran; the plain tests use entities on the
 * stack or static type descriptions and need no game. The class registry is shared by the whole
 * process, so a test that registers a class name also unregisters it at its end. Removed entities
 * leave the game's list at once but keep their memory for a while, and several checks read them in
 * that interval.
 */
#include "KitTestModels.h"

#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitShader.h"

#include <gtest/gtest.h>

using kit::Vector;
using kittest::CountingEntity;
using kittest::KitFixture;

using KitEntity = KitFixture;

TEST_F(KitEntity, CreatedByClassPositionAndModel)
{
    // The entry has to exist before CreateEntity asks for the name. A name without an entry, like
    // missing.model below, makes the creation fail.
    files["box.model"] = kittest::BoxGltf(Vector(1, 1, 1));
    kit::Entity* e = kit::GetGame().CreateEntity("testentity", Vector(1, 2, 3), "box.model", "key=value");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetClassName(), "testentity");
    EXPECT_EQ(e->GetParameters(), "key=value");
    EXPECT_TRUE(e->GetPosition().IsNear(Vector(1, 2, 3), 0.0f));
    ASSERT_NE(e->GetModel(), nullptr);
    // The cast is unchecked and relies on this class name creating a CountingEntity.
    EXPECT_EQ(static_cast<CountingEntity*>(e)->inits, 1);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), 1);

    // No model is fine; an unknown class or an unreadable model is not.
    EXPECT_NE(kit::GetGame().CreateEntity(kittest::kTestEntityClass, Vector(), nullptr, nullptr), nullptr);
    EXPECT_EQ(kit::GetGame().CreateEntity("NoSuchClass", Vector(), "box.model", ""), nullptr);
    EXPECT_EQ(kit::GetGame().CreateEntity(kittest::kTestEntityClass, Vector(), "missing.model", ""), nullptr);
    // Two of the four creations succeeded, the first and the one without a model. A failed
    // creation must leave nothing in the list.
    EXPECT_EQ(kit::GetGame().GetEntityCount(), 2);
}

TEST(KitEntityClasses, FirstRegistrationOfANameStays)
{
    auto make = []() -> std::unique_ptr<kit::Entity> { return std::make_unique<kit::Entity>(); };
    EXPECT_TRUE(kit::EntityClassRegistry::Register("PlainEntity", make));
    // Names are compared without regard to case, so this is the name registered one line above,
    // and the second registration is refused.
    EXPECT_FALSE(kit::EntityClassRegistry::Register("PLAINENTITY", make));
    EXPECT_FALSE(kit::EntityClassRegistry::Register("", make));
    EXPECT_TRUE(kit::EntityClassRegistry::IsRegistered("plainentity"));
    kit::EntityClassRegistry::Unregister("PlainEntity");
    EXPECT_FALSE(kit::EntityClassRegistry::IsRegistered("PlainEntity"));
    EXPECT_EQ(kit::EntityClassRegistry::Create("PlainEntity"), nullptr);
}

TEST_F(KitEntity, RemovalDeinitialisesNowAndFreesLater)
{
    CountingEntity* a = Create(nullptr);
    CountingEntity* b = Create(nullptr);
    kit::GetGame().RemoveEntity(a);
    EXPECT_EQ(a->deinits, 1); // still valid memory until the free step
    EXPECT_TRUE(a->IsRemoved());
    EXPECT_FALSE(kit::GetGame().IsLive(a));
    // Removing an entity again before it is freed must change nothing: deinits stays at 1 and the
    // count does not drop a second time.
    kit::GetGame().RemoveEntity(a);
    EXPECT_EQ(a->deinits, 1);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), 1);
    // With a gone from the list, b moves from index 1 to index 0.
    EXPECT_EQ(kit::GetGame().GetEntity(0), b);
    // From here on a may no longer be dereferenced, so the checks after this use only the count.
    kit::GetGame().FreeRemovedEntities();
    kit::GetGame().RemoveEntity(nullptr);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), 1);
}

// An entity whose clean-up removes its partner (as an object's removes its
// child entities).
class PartnerEntity : public kit::Entity
{
public:
    // Not owned. Null is allowed, since RemoveEntity accepts it.
    kit::Entity* partner = nullptr;
    // Runs inside the RemoveEntity call for this entity and so enters RemoveEntity again. When two
    // partners point at each other, an entity must already count as removed before its clean-up
    // runs, or the calls would never end.
    void DeInitFunction() override { kit::GetGame().RemoveEntity(partner); }
};

TEST_F(KitEntity, RemovalsKeepTheOthersInTheirOrder)
{
    std::vector<CountingEntity*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(Create(nullptr));
    kit::Game& game = kit::GetGame();
    // Copies the list by index at each call, so a comparison checks the order as well as who is in
    // it.
    const auto live = [&game]
    {
        std::vector<kit::Entity*> out;
        for (int32_t i = 0; i < game.GetEntityCount(); ++i)
            out.push_back(game.GetEntity(i));
        return out;
    };
    game.RemoveEntity(made[1]);
    game.RemoveEntity(made[3]);
    game.RemoveEntity(made[5]);
    EXPECT_FALSE(game.IsLive(made[3]));
    EXPECT_TRUE(game.IsLive(made[4]));
    EXPECT_FALSE(game.IsLive(nullptr));
    // one made after the removals comes last
    CountingEntity* late = Create(nullptr);
    EXPECT_EQ(live(), (std::vector<kit::Entity*>{made[0], made[2], made[4], late}));
    game.RemoveEntity(made[0]);
    EXPECT_EQ(game.GetEntity(0), made[2]);
    game.RunThinkFunctions();
    // Reads an entity that was removed but not yet freed. This relies on RunThinkFunctions leaving
    // the memory of removed entities alone.
    EXPECT_EQ(made[0]->thinks, 0);
    EXPECT_EQ(made[2]->thinks, 1);
    EXPECT_EQ(late->thinks, 1);

    // a clean-up that removes another entity: both leave, each once
    ASSERT_TRUE(kit::EntityClassRegistry::Register(
        "PartnerEntity", []() -> std::unique_ptr<kit::Entity> { return std::make_unique<PartnerEntity>(); }));
    auto* first = static_cast<PartnerEntity*>(game.CreateEntity("PartnerEntity", Vector(), nullptr, nullptr));
    CountingEntity* between = Create(nullptr);
    auto* second =
        static_cast<PartnerEntity*>(game.CreateEntity("PartnerEntity", Vector(), nullptr, nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->partner = second;
    second->partner = first;
    // The calls nest: removing first cleans it up, which removes second, whose clean-up asks to
    // remove first again and must find that already done.
    game.RemoveEntity(first);
    EXPECT_TRUE(first->IsRemoved());
    EXPECT_TRUE(second->IsRemoved());
    // `between` was made after first and before second, so it shows that a nested removal on both
    // sides of an entity neither skips nor moves it.
    EXPECT_EQ(live(), (std::vector<kit::Entity*>{made[2], made[4], late, between}));
    kit::EntityClassRegistry::Unregister("PartnerEntity");

    // an entity of another game is not this one's to remove
    kit::Game other;
    // The new game finds the fixture's class because the registry does not belong to one game.
    kit::Entity* stranger = other.CreateEntity(kittest::kTestEntityClass, Vector(), nullptr, nullptr);
    ASSERT_NE(stranger, nullptr);
    game.RemoveEntity(stranger);
    EXPECT_FALSE(stranger->IsRemoved());
    // The four are made[2], made[4], late and between.
    EXPECT_EQ(game.GetEntityCount(), 4);
    EXPECT_EQ(other.GetEntityCount(), 1);

    // Read while the entity is still live; the pointer is not used after Clear.
    EXPECT_EQ(between->deinits, 0);
    game.Clear();
    EXPECT_EQ(game.GetEntityCount(), 0);
}

TEST_F(KitEntity, ThinkSwitchesGateTheFrameCalls)
{
    CountingEntity* a = Create(nullptr);
    CountingEntity* b = Create(nullptr);
    b->SetThinkFunctionStatus(false);
    b->SetPreThinkFunctionStatus(false);
    a->SetPreThinkFunctionStatus(false);
    // The think switch of a was never touched, so its two calls in two frames also show that
    // thinking is on by default.
    kit::GetGame().RunThinkFunctions();
    kit::GetGame().RunThinkFunctions();
    EXPECT_EQ(a->thinks, 2);
    EXPECT_EQ(a->preThinks, 0);
    EXPECT_EQ(b->thinks, 0);
    EXPECT_EQ(b->preThinks, 0);
}

TEST_F(KitEntity, TransformVisibilityAndUserData)
{
    files["box.model"] = kittest::BoxGltf(Vector(1, 2, 3));
    kit::Entity* e = Create("box.model", Vector(10, 0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsInvisible());
    // With no bit set in its mask an entity counts as invisible.
    e->SetVisibleBitmask(0);
    EXPECT_TRUE(e->IsInvisible());
    int owner = 0;
    e->SetUserData(&owner);
    EXPECT_EQ(e->GetUserData(), &owner);

    // The first angle turns about the z axis, so 90 degrees takes the forward direction from +x to
    // +y.
    e->SetOrientation(Vector(90, 0, 0));
    EXPECT_TRUE(e->GetDirection().IsNear(Vector(0, 1, 0), 1e-6f));
    EXPECT_NEAR(e->GetOrientation().x, 90.0f, 1e-4f);
    e->SetScaling(Vector(2, 2, 2));
    // Scale comes first, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
    // 0), then (10, 2, 0).
    EXPECT_TRUE(e->ToWorld(Vector(1, 0, 0)).IsNear(Vector(10, 2, 0), 1e-5f));
    const kit::BoundingBox box = e->GetWorldBoundingBox();
    // The box's half sizes (1, 2, 3) double to (2, 4, 6), and the quarter turn swaps x and y to
    // give (4, 2, 6). Around x = 10 that is 6 to 14 in x, -2 to 2 in y and -6 to 6 in z.
    EXPECT_TRUE(box.min.IsNear(Vector(6, -2, -6), 1e-5f));
    EXPECT_TRUE(box.max.IsNear(Vector(14, 2, 6), 1e-5f));
    e->UpdateEntityChangedStatus();
    // Orientation and scaling both changed, yet one status update counts them as a single change.
    EXPECT_EQ(e->GetChangeCount(), 1);

    // A new model drops the old model's animation configuration.
    files["quad.model"] = kittest::MorphGltf();
    e->SetAnimConfig(kit::AnimConfig::CreateVertex(e->GetModelShared()));
    std::vector<kit::Entity*> animated;
    kit::GetGame().GetAnimatedEntities(animated);
    EXPECT_EQ(animated.size(), 1u);
    ASSERT_TRUE(e->SetModelFile("quad.model"));
    EXPECT_EQ(e->GetAnimConfig(), nullptr);
    EXPECT_FALSE(e->SetModelFile("missing.model"));
    // A failed load keeps the current model: these are still the four vertices of quad.model.
    EXPECT_EQ(e->GetModel()->GetNumOfVertices(), 4);
}

TEST_F(KitEntity, AModelThatDidNotLoadHasNoVertices)
{
    files["box.model"] = kittest::BoxGltf(Vector(1, 1, 1));
    kit::Entity* loaded = kit::GetGame().CreateEntity(kittest::kTestEntityClass, Vector(), "box.model", "");
    ASSERT_NE(loaded, nullptr);
    EXPECT_GT(loaded->GetModelVertexCount(), 0);
    EXPECT_EQ(loaded->GetModelVertexCount(), loaded->GetModel()->GetNumOfVertices());

    kit::Entity* bare = kit::GetGame().CreateEntity(kittest::kTestEntityClass, Vector(), nullptr, "");
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->SetModelFile("missing.model"));
    // Asked of the entity and not through GetModel(), because this entity never got a model; the
    // answer has to be 0.
    EXPECT_EQ(bare->GetModelVertexCount(), 0);
}

TEST_F(KitEntity, AnEntityDrawsWithItsOwnShaderSetOrItsModels)
{
    auto model = std::make_shared<kit::Model>();
    ASSERT_TRUE(model->SetGeometry("two", {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}, {0, 1, 2},
                                   {kit::Surface{"a"}, kit::Surface{"b"}}));
    // Lives on the stack, outside any game; choosing a shader set needs only the entity and its
    // model.
    kit::Entity entity;
    EXPECT_EQ(entity.GetShaderSet(), nullptr);
    entity.SetModel(model);
    const std::shared_ptr<kit::ShaderSet> own = model->GetShaderSet();
    ASSERT_NE(own, nullptr);
    // One slot for each surface, here "a" and "b". The slots start out empty, as the null at index
    // 1 further down shows.
    EXPECT_EQ(own->GetCount(), 2);
    EXPECT_EQ(model->GetShaderSet(), own);
    // The same pointer, not an equal copy: entities without a set of their own share the model's,
    // which is why the code below clones it before changing anything.
    EXPECT_EQ(entity.GetShaderSet(), own);
    EXPECT_FALSE(entity.HasOwnShaderSet());

    // a copy with one surface replaced and one technique added
    auto glow = std::make_shared<kit::Technique>("glow", "");
    auto fade = std::make_shared<kit::Technique>("fade", "");
    std::shared_ptr<kit::ShaderSet> copy = own->Clone();
    EXPECT_TRUE(copy->SetAt(1, glow));
    // SetAt only replaces existing slots. The copy has slots 0 and 1, so index 2 is refused until
    // Add appends one there.
    EXPECT_FALSE(copy->SetAt(2, glow));
    copy->Add(fade);
    entity.SetShaderSet(copy);
    EXPECT_TRUE(entity.HasOwnShaderSet());
    EXPECT_EQ(entity.GetShaderSet()->GetAt(1), glow);
    EXPECT_EQ(entity.GetShaderSet()->GetAt(2), fade);
    EXPECT_EQ(entity.GetShaderSet()->GetAt(3), nullptr);
    // the model's own set is untouched
    EXPECT_EQ(own->GetAt(1), nullptr);
    EXPECT_EQ(own->GetCount(), 2);

    // an empty set, like none, gives the model's back
    entity.SetShaderSet(std::make_shared<kit::ShaderSet>());
    EXPECT_FALSE(entity.HasOwnShaderSet());
    EXPECT_EQ(entity.GetShaderSet(), own);
    entity.SetShaderSet(copy);
    entity.SetShaderSet(nullptr);
    EXPECT_EQ(entity.GetShaderSet(), own);
}

namespace
{

// A class with one variable of each kind, derived from another with one.
class LampEntity : public kit::Entity
{
public:
    // A static inside the function keeps the type at one address for the whole run, which matters
    // because derived types hold a pointer to it. Each variable is given as name, kind and default
    // text.
    static const kit::EntityType& Base()
    {
        static const kit::EntityType type{
            "Fixture", &kit::Entity::GetClassTypeId(), {{"Label", kit::EntityVariableKind::String, "none"}}};
        return type;
    }
    static const kit::EntityType& Type()
    {
        static const kit::EntityType type{"Lamp",
                                          &Base(),
                                          {{"Count", kit::EntityVariableKind::Int, "1"},
                                           {"Brightness", kit::EntityVariableKind::Float, "0.5"},
                                           {"On", kit::EntityVariableKind::Bool, "false"}}};
        return type;
    }
    // Gives the most derived type; its chain of Lamp, Fixture and Entity supplies the variables an
    // instance can have.
    const kit::EntityType* GetTypeId() const override { return &Type(); }
    std::string labelAtInit;
    // Keeps the label as it stood when init ran, so a test can tell whether the creation
    // parameters had been applied by then.
    void InitFunction() override { labelAtInit = GetVariable("label"); }
};

} // namespace

TEST(KitEntityVariables, TypesKnowTheirBasesAndVariables)
{
    const kit::EntityType& lamp = LampEntity::Type();
    EXPECT_TRUE(lamp.IsDerivedFrom(LampEntity::Base()));
    EXPECT_TRUE(lamp.IsDerivedFrom(kit::Entity::GetClassTypeId()));
    EXPECT_FALSE(LampEntity::Base().IsDerivedFrom(lamp));
    ASSERT_NE(lamp.FindVariable("BRIGHTNESS"), nullptr);
    // The search goes on into the base type and returns the base's own entry, not a copy.
    EXPECT_EQ(lamp.FindVariable("label"), &LampEntity::Base().variables[0]);
    EXPECT_EQ(lamp.FindVariable("Colour"), nullptr);
    const auto all = lamp.ListVariables();
    // One variable from the base and three of its own, the base's first.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->name, "Label");
    EXPECT_EQ(all[3]->name, "On");
    EXPECT_TRUE(kit::Entity::GetClassTypeId().ListVariables().empty());
}

TEST(KitEntityVariables, SetByNameOnlyWithAValueOfTheirKind)
{
    LampEntity lamp;
    // A variable that was never set gives its default text.
    EXPECT_EQ(lamp.GetVariable("Count"), "1");
    const struct
    {
        const char* name;
        const char* value;
        bool accepted;
    } cases[] = {
        {"Count", "12", true},    {"count", "-3", true},        {"Count", "1.5", false},
        {"Count", "", false},     {"Brightness", "0.25", true}, {"Brightness", "x", false},
        {"On", "TRUE", true},     {"On", "yes", false},         {"Label", "any text", true},
        {"Colour", "red", false},
    };
    // The rows run in order on one lamp, and the checks below depend on that: Count takes 12, then
    // -3, and the refused "1.5" and "" leave -3 in place.
    for (const auto& c : cases)
        EXPECT_EQ(lamp.SetVariable(c.name, c.value), c.accepted) << c.name << "=" << c.value;
    EXPECT_EQ(lamp.GetVariable("COUNT"), "-3");
    EXPECT_EQ(lamp.GetVariable("Brightness"), "0.25");
    // The text is kept as it was given; an accepted value is not rewritten to a standard spelling.
    EXPECT_EQ(lamp.GetVariable("On"), "TRUE");
    EXPECT_EQ(lamp.GetVariable("Label"), "any text");
    EXPECT_EQ(lamp.GetVariable("Colour"), "");
    // a plain entity declares nothing
    kit::Entity plain;
    EXPECT_FALSE(plain.SetVariable("Count", "1"));
}

TEST_F(KitEntity, TheCreationParametersSetTheVariablesBeforeInit)
{
    kit::EntityClassRegistry::Register(
        "Lamp", []() -> std::unique_ptr<kit::Entity> { return std::make_unique<LampEntity>(); });
    // The quotes keep the blank inside the label. "oops" is no float, so Brightness stays at its
    // default; "stray" has no equals sign and "Unknown" names no variable, and neither stops the
    // creation.
    kit::Entity* e = kit::GetGame().CreateEntity(
        "Lamp", Vector(), nullptr, "Label=\"hall light\" Count=4 Brightness=oops stray Unknown=1");
    ASSERT_NE(e, nullptr);
    auto* lamp = static_cast<LampEntity*>(e);
    EXPECT_EQ(lamp->labelAtInit, "hall light");
    EXPECT_EQ(e->GetVariable("Count"), "4");
    EXPECT_EQ(e->GetVariable("Brightness"), "0.5");
    kit::EntityClassRegistry::Unregister("Lamp");
}

TEST(KitEntityVariables, ParameterTextsSplitIntoPairs)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(kit::ParseEntityParameters(""), Pairs{});
    // Blanks and tabs end a value unless it is quoted. "c= word" therefore gives c an empty value
    // and leaves "word" as a stray that is dropped, while the unclosed quote of d runs to the end
    // of the text.
    EXPECT_EQ(kit::ParseEntityParameters("  a=1\tb=\"two words\"  c= word d=\"open"),
              (Pairs{{"a", "1"}, {"b", "two words"}, {"c", ""}, {"d", "open"}}));
    // "=x" has no name and "plain" has no equals sign, so only e remains.
    EXPECT_EQ(kit::ParseEntityParameters("=x plain e=5"), (Pairs{{"e", "5"}}));
}

TEST(KitEntityVariables, BaseSettersMoveWithoutTheClassSeeingIt)
{
    // Counts the calls that reach its overrides. Each passes the value on by naming the
    // kit::Entity version, since a plain call would come back to the override itself.
    struct Follower : kit::Entity
    {
        int moves = 0;
        void SetPosition(const Vector& p) override
        {
            ++moves;
            kit::Entity::SetPosition(p);
        }
        void SetRotationMatrix(const kit::Matrix3& r) override
        {
            ++moves;
            kit::Entity::SetRotationMatrix(r);
        }
    } follower;
    follower.SetBasePosition(Vector(1, 2, 3));
    follower.SetBaseRotationMatrix(kit::EulerToMatrix(90, 0, 0));
    // The base setters must not go through the virtual ones, or this would be 2.
    EXPECT_EQ(follower.moves, 0);
    EXPECT_TRUE(follower.GetPosition().IsNear(Vector(1, 2, 3), 0.0f));
    EXPECT_TRUE(follower.GetRotationMatrix().IsNear(kit::EulerToMatrix(90, 0, 0), 1e-6f));
    follower.SetPosition(Vector(0, 0, 0));
    EXPECT_EQ(follower.moves, 1);
}
