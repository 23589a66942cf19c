#pragma once
// What the move tests share: the following fixture (a game at 20 ticks per
// second, a route finder whose collision query answers the test's volumes),
// a mission whose collision answer the test sets, units that record what
// they are asked to do, and a map path along x.

#include "FindPathFollowTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/PersonRole.h"

#include <memory>
#include <string>
#include <vector>

namespace movetest
{

using namespace findpathfollowtest;

// Answers every collision with the value set and remembers what it was
// asked.
class CollisionMission : public EMission
{
public:
    int32_t GetPathMode(EGenericObject* mover, EActor* met, int32_t step) override
    {
        asked.push_back({mover, met, step});
        return answer;
    }
    struct Asked
    {
        EGenericObject* mover;
        EActor* met;
        int32_t step;
    };
    int32_t answer = 0;
    std::vector<Asked> asked;
};

// A person that counts being run over and handed to physics.
class MovePerson : public RecordingPerson
{
public:
    void EnablePhysics() override { ++physics; }
    int physics = 0;
};

class MoveTest : public FollowingTest
{
protected:
    void SetUp() override
    {
        FollowingTest::SetUp();
        k7_rf_stepsinadvance_move.SetInt(3);
        k7_rf_acf.SetFloat(0.05f);
    }
    void TearDown() override
    {
        ERouteFinder::GetInstance()->SetCollisionTest(nullptr);
        FollowingTest::TearDown();
    }

    MovePerson* AddWalker(const kit::Vector& at, float speed)
    {
        auto* person = Add(new MovePerson(), at, 10.0f);
        person->speed = speed;
        return person;
    }
    EVehicle* AddCar(const kit::Vector& at, float speed, int32_t functionType = 0)
    {
        auto* car = Add(new EVehicle(), at, 30.0f);
        if (functionType != 0)
            car->SetFunctionType(functionType);
        car->SetMoveSpeed(speed);
        return car;
    }
    // A map path in the scene whose travel lane runs through the points.
    EPath* AddPath(const std::vector<kit::Vector>& lane, int32_t collisionMode)
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->mKind = kPathForward;
        path->mCollisionMode = collisionMode;
        path->mBezierOffset = 10.0f;
        for (const kit::Vector& point : lane)
            path->GetLane().AddPoint(point, false);
        return path;
    }
    // The class names of the object's queued actions, head first.
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }
    // Runs the object's head action once.
    static int32_t Step(EAction& action) { return action.Update(); }
};

} // namespace movetest
