#pragma once
// What the fire hose tests share: a scene on flat ground at height 0, the
// connector models, and makers of a hose's two ends.

#include "../SceneTestFixture.h"
#include "WorldTestGround.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFirehose.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <memory>

class FirehoseTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(GameEntityClassesRegistered());
        kit::GetModelManager().AddModel(EFirehose::kSourceConnectorModel, mSourceModel);
        kit::GetModelManager().AddModel(EFirehose::kJointConnectorModel, mJointModel);
        // the nozzle the person holds: without and with a hose
        for (const char* nozzle : {"mod:/Models/Objects/Equipment/firehose01.MODEL",
                                   "mod:/Models/Objects/Equipment/firehose02.MODEL"})
            kit::GetModelManager().AddModel(nozzle, mNozzleModel);
        InstallFlatGround(0.0f);
        EFirehose::SetIdCounter(0);
        EFirehose::SetTextureV(0.0f);
    }

    void TearDown() override
    {
        SceneTest::TearDown();
        ClearGround();
        kit::GetGame().FreeRemovedEntities();
    }

    // A hydrant-like object at the position, facing +x, without a box.
    EObject* MakeSource(const kit::Vector& at)
    {
        auto* source = new EObject();
        source->SetPosition(at);
        // positioning gives an object without a model a box around it
        source->ResetBoundingBox();
        EXPECT_EQ(mScene->AddActor(source, false), source);
        return source;
    }

    EPerson* MakePerson()
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        return person;
    }

    // Puts the person's nozzle end at the point: the equipment entity stands
    // 10 units ahead of it along its facing axis.
    static void HoldNozzleAt(EPerson* person, const kit::Vector& end, float yawDegrees = 0.0f)
    {
        kit::Entity* entity = person->GetEquipmentEntity();
        ASSERT_NE(entity, nullptr);
        entity->SetOrientation(kit::Vector(yawDegrees, 0.0f, 0.0f));
        entity->SetPosition(end + entity->GetDirection() * 10.0f);
    }

    std::shared_ptr<kit::Model> mSourceModel = std::make_shared<kit::Model>();
    std::shared_ptr<kit::Model> mJointModel = std::make_shared<kit::Model>();
    std::shared_ptr<kit::Model> mNozzleModel = std::make_shared<kit::Model>();
};
