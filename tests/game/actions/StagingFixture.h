#pragma once
// What the staging action tests share: a scene with a running single-player
// game at 20 ticks per second (0.05 s per step), a loaded shader library for
// the render techniques, objects with box-shaped entities, and stepping an
// object's action list.

#include "../SceneTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "render/GameEntities.h"

#include <memory>
#include <string>

namespace staging
{

// The seconds of one step.
inline constexpr float kStep = 0.05f;

class StagingTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(GameEntityClassesRegistered());
        k7_tickspersecond.SetInt(20);
        mGame = StartGame(0);
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
    }
    void TearDown() override
    {
        mScene->Clear();
        kit::GetShaderLibraryManager().Clear();
        SceneTest::TearDown();
        kit::GetGame().FreeRemovedEntities();
    }

    // Registers the object and puts it at the point.
    template <typename T>
    T* Add(T* object, const kit::Vector& at = kit::Vector(0, 0, 0))
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetTransformRaw(at, kit::Matrix3());
        return object;
    }
    // Gives the object an entity whose model's box spans min to max (in the
    // object's frame) and puts it at the point; its actor box follows.
    template <typename T>
    T* WithBox(T* object, const kit::Vector& min, const kit::Vector& max, const kit::Vector& at)
    {
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(kit::BoundingBox(min, max));
        kit::Entity* entity = kit::GetGame().CreateEntity("BaseGameEntity_cl", at, nullptr, "");
        EXPECT_NE(entity, nullptr);
        entity->SetModel(model);
        object->SetEntity(entity);
        object->SetTransformRaw(at, kit::Matrix3());
        return object;
    }
    // One step of the object's action list; its result.
    static int32_t Step(EGenericObject& object) { return object.GetActionList().Update(); }

    // The action's saved state, as the save body holds it.
    std::string Save(EAction& action) { return SaveRecordOf(action); }
    bool Load(EAction& action, const std::string& bytes) { return ReadSaveRecord(action, bytes); }

    QOR::Game* mGame = nullptr;
};

} // namespace staging
