/*
 * Checks the game's entity classes as the kit creates them by name: their type, their variables,
 * the owner link, the shadow bit and the think switches. Entities are created through the shared
 * kit game, which the fixture empties after each test, so no test sees those of another.
 */
#include "render/GameEntities.h"

#include "platform/kit/KitGame.h"
#include "render/VxPhysXEntity.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class GameEntities : public ::testing::Test
{
protected:
    void TearDown() override
    {
        kit::GetGame().Clear();
        kit::GetGame().FreeRemovedEntities();
    }
};

} // namespace

TEST_F(GameEntities, CreatedByClassNameWithTheirTypesAndVariables)
{
    // Creation by name depends on the classes being registered, so the test stops here if they are
    // not.
    ASSERT_TRUE(GameEntityClassesRegistered());
    const struct
    {
        const char* name;
        const kit::EntityType* type;
        // Decides two expectations for the row: whether the variables are listed and whether the
        // cast to the emitter succeeds.
        bool emitter;
    } cases[] = {
        {"BaseGameEntity_cl", &BaseGameEntity::GetClassTypeId(), false},
        {"VxPhysXEntity", &VxPhysXEntity::GetClassTypeId(), false},
        {"Emitter_cl", &Emitter::GetClassTypeId(), true},
    };
    for (const auto& c : cases)
    {
        kit::Entity* entity = kit::GetGame().CreateEntity(c.name, kit::Vector(), nullptr, "");
        ASSERT_NE(entity, nullptr) << c.name;
        EXPECT_EQ(entity->GetTypeId(), c.type);
        EXPECT_EQ(entity->GetTypeId()->name, c.name);
        EXPECT_TRUE(entity->GetTypeId()->IsDerivedFrom(BaseGameEntity::GetClassTypeId()));
        // the kit entity has no variables; the emitter has its effect name
        // and switch
        std::vector<std::string> names;
        // The names are compared as an ordered list, so a variable that is added, missing or moved
        // makes the test fail.
        for (const kit::EntityVariable* variable : entity->GetTypeId()->ListVariables())
            names.push_back(variable->name);
        const std::vector<std::string> expected =
            c.emitter ? std::vector<std::string>{"EmitterFile", "Active"} : std::vector<std::string>{};
        EXPECT_EQ(names, expected);
        BaseGameEntity* game = AsGameEntity(entity);
        // The cast must return the very same object. The owner of a new entity is null until one
        // is set.
        ASSERT_EQ(game, entity);
        EXPECT_EQ(game->GetOwnerEntity(), nullptr);
        EXPECT_EQ(AsEmitter(entity) != nullptr, c.emitter);
    }
    // a plain kit entity is none of the game's
    kit::Entity plain;
    // A kit entity outside the game's class tree gives null, and so does a null pointer, so
    // callers can test the result alone.
    EXPECT_EQ(AsGameEntity(&plain), nullptr);
    EXPECT_EQ(AsGameEntity(nullptr), nullptr);
}

TEST_F(GameEntities, OwnerLinkAndShadowBit)
{
    kit::Entity* main = kit::GetGame().CreateEntity("BaseGameEntity_cl", kit::Vector(), nullptr, "");
    auto* child = AsGameEntity(kit::GetGame().CreateEntity("BaseGameEntity_cl", kit::Vector(), nullptr, ""));
    ASSERT_NE(child, nullptr);
    child->SetOwnerEntity(main);
    EXPECT_EQ(child->GetOwnerEntity(), main);

    // Casting shadows is the top bit of the visibility mask, and the other 31 bits must survive.
    // Switching it on turns 0x00000005 into 0x80000005, and switching it off turns 0x80000000 into
    // 0.
    const struct
    {
        uint32_t before;
        bool on;
        uint32_t after;
    } cases[] = {{0xFFFFFFFFu, false, 0x7FFFFFFFu},
                 {0x7FFFFFFFu, true, 0xFFFFFFFFu},
                 {0x00000005u, true, 0x80000005u},
                 {0x80000000u, false, 0u}};
    for (const auto& c : cases)
    {
        child->SetVisibleBitmask(c.before);
        child->SetCastShadows(c.on);
        EXPECT_EQ(child->GetVisibleBitmask(), c.after);
        EXPECT_EQ(child->GetCastShadows(), c.on);
    }
}

TEST_F(GameEntities, ThinkAndPreThinkSwitchThemselvesOffAfterOneFrame)
{
    kit::Entity* entity = kit::GetGame().CreateEntity("BaseGameEntity_cl", kit::Vector(), nullptr, "");
    // A new entity starts with both functions switched on; without this check the two expectations
    // at the end would prove little.
    ASSERT_TRUE(entity->GetThinkFunctionStatus());
    ASSERT_TRUE(entity->GetPreThinkFunctionStatus());
    // One run calls both functions, and each is off afterwards.
    kit::GetGame().RunThinkFunctions();
    EXPECT_FALSE(entity->GetThinkFunctionStatus());
    EXPECT_FALSE(entity->GetPreThinkFunctionStatus());
}
