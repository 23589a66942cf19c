#pragma once
// What the command interface's handle tests share: a fresh scene with the
// command manager and the commands the handles ask about by name, and small
// helpers that put persons, vehicles, plain objects, fire objects and areas
// into the scene with small boxes.

#include "game/SceneTestFixture.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace handletest
{

class HandleTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create();
        // the manager owns them
        for (const char* name :
             {"Dive", "Extinguish", "GetShears", "Negotiate", "Aim", "GetFlashgrenade", "Shoot", "Arrest",
              "ScoutHouse", "Heal", "CallDog", "SendDog", "Repair", "Use", "paramedicput"})
            new ECommand(name);
    }
    void TearDown() override
    {
        mScene->Clear();
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    template <typename T>
    T* Add(T* actor)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }
    // Placed raw at the point with a box of the half size and the height.
    static void Place(EGenericObject& object, const kit::Vector& at, float half, float height)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - half, at.y - half, at.z, 1.0f));
        object.ExtendBoundingBox(kit::Vector(at.x + half, at.y + half, at.z + height, 1.0f));
    }
    EPerson* AddPerson(int32_t role, std::initializer_list<const char*> commands = {},
                       const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = new EPerson();
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        Add(person);
        person->SetRole(role);
        Place(*person, at, 10.0f, 180.0f);
        return person;
    }
    EVehicle* AddVehicle(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* vehicle = Add(new EVehicle());
        Place(*vehicle, at, 50.0f, 100.0f);
        return vehicle;
    }
    EObject* AddObject(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* object = Add(new EObject());
        Place(*object, at, 5.0f, 10.0f);
        return object;
    }
    EFireObject* AddFire(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
        fire->SetTransform(at, kit::Matrix3());
        return fire;
    }
    EVirtualObject* AddArea()
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        EPolygon outline;
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}})
            outline.AddPoint(kit::Vector(x, y, 0.0f), false);
        area->SetOutline(outline);
        return area;
    }
};

} // namespace handletest
