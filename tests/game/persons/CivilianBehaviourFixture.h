/*
 * Builds a running game with a scene in which tests place people and waiting points by hand and
 * then read back the actions a behaviour queued. An actor goes into the scene first, gets its role
 * next, and is then given a position, a box and a grid entry, since behaviours look for their
 * neighbours through the grid. Tests call the role's update themselves, so each call is one
 * decision. The scene holds the actors, while the fixture holds the prototypes they were made
 * from.
 */
#pragma once
// A scene with the test action classes registered, persons and waiting
// points placed in the scene and its grid, and readers of what a person
// pushed.

#include "game/SceneTestFixture.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/OrderLegTestActions.h"
#include "game/map/EWaitingPoint.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"

#include <memory>
#include <string>
#include <vector>

class CivilianBehaviourTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mGame = StartGame(0);
    }
    void TearDown() override
    {
        // Clears the actors while mPrototypes still exists, since persons were built from raw
        // pointers into it.
        mScene->Clear();
        SceneTest::TearDown();
    }

    // A 20 x 20 x 180 box standing at the point, entered into the grid.
    void Place(EActor& actor, const kit::Vector& at)
    {
        // Actors that are not generic objects have no transform to set here and get just the box
        // and grid entry.
        if (auto* object = dynamic_cast<EGenericObject*>(&actor))
            object->SetTransformRaw(at, kit::Matrix3());
        actor.ResetBoundingBox();
        actor.ExtendBoundingBox(kit::Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f),
                                kit::Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        // Tests move an actor by placing it again, so its old grid entry has to go before the new
        // one is made.
        mScene->GetGrid().RemoveActor(&actor, true);
        mScene->GetGrid().InsertActor(&actor);
    }
    EPersonPrototype* Prototype(int32_t gender)
    {
        mPrototypes.push_back(
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"person"), BLWString(u"person.k7p")));
        mPrototypes.back()->mGender = gender;
        // The pointer stays valid when the vector grows, because the vector moves the unique_ptr
        // and not the prototype.
        return mPrototypes.back().get();
    }
    EPerson* AddCivilian(int32_t behaviour, const kit::Vector& at, int32_t gender = 0)
    {
        auto* person = new EPerson(Prototype(gender));
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        Civil(*person).mBehaviour = behaviour;
        Place(*person, at);
        return person;
    }
    static PersonRoleCivilian& Civil(EPerson& person)
    {
        return *static_cast<PersonRoleCivilian*>(person.GetRole());
    }
    // A waiting point whose box covers its radius.
    EWaitingPoint* AddPoint(int32_t kind, const kit::Vector& at, float radius, float probability = 1.0f)
    {
        auto* point = new EWaitingPoint();
        EXPECT_EQ(mScene->AddActor(point, false), point);
        point->mKind = kind;
        point->SetPosition(at);
        point->SetRadius(radius);
        point->SetCatchmentRadius(radius * 4.0f);
        point->mProbability = probability;
        point->mDuration = 4.0f;
        point->mDurationVariance = 2.0f;
        point->ResetBoundingBox();
        // The box reaches as far as the catchment radius: a radius of 200 gives 800 to each side.
        const float reach = radius * 4.0f;
        point->ExtendBoundingBox(kit::Vector(at.x - reach, at.y - reach, at.z, 1.0f),
                                 kit::Vector(at.x + reach, at.y + reach, at.z + 100.0f, 1.0f));
        mScene->GetGrid().InsertActor(point);
        return point;
    }
    static std::vector<std::string> Classes(EGenericObject& object)
    {
        std::vector<std::string> names;
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }
    template <typename T>
    static T* Find(EGenericObject& object, const char* className)
    {
        // Gives null both when no such action is queued and when it has another type, so callers
        // assert before reading it.
        return dynamic_cast<T*>(object.FindAction(className));
    }

    QOR::Game* mGame = nullptr;
    std::vector<std::unique_ptr<EPersonPrototype>> mPrototypes;
};
