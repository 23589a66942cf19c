#pragma once
// What the tests of diving, lifting persons, the recovery crane and the
// rope helicopters share: the twin-rope helicopter fixture (a running game
// on flat ground, prototypes on the "mod:" device), persons that record
// their animations and whose animations finish when the test says, a
// mission that records the hooks these actions call, the route finder's
// free-place search and collision test answered by the test, and helpers
// that let a rope arrive.

#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/RescueHelicopterFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "ge_baselib/EMemoryArchive.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace rescuetest
{

// A person that records what it plays; its animations have played when the
// test says so.
class RescuePerson : public EPerson
{
public:
    using EPerson::EPerson;
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EPerson::PlayAnimation(name, looped, immediate, wait);
    }
    void PlayIdleAnimation() override { played.emplace_back("<idle>"); }
    void PlayInjuredAnimation() override { played.emplace_back("<injured>"); }
    bool IsAnimationFinished() const override { return finished; }
    bool Played(const char* name) const
    {
        return std::find(played.begin(), played.end(), name) != played.end();
    }

    std::vector<std::string> played;
    bool finished = true;
};

// Records the hooks of the lifting and letting-down actions.
class RescueMission : public EMission
{
public:
    void OnDebrisTouched(EGenericObject* object) override { touched.push_back(Id(object)); }
    void OnDebrisAttached(EGenericObject* object) override { attached.push_back(Id(object)); }
    void OnLetDownOnRope(EGenericObject* object) override { letDown.push_back(Id(object)); }
    static int32_t Id(const EGenericObject* object) { return object != nullptr ? object->GetId() : -1; }
    std::vector<int32_t> touched;
    std::vector<int32_t> attached;
    std::vector<int32_t> letDown;
};

class RescueTest : public helitest::TwinRopeTest
{
protected:
    void SetUp() override
    {
        helitest::TwinRopeTest::SetUp();
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        for (const char* name : {"Repair", "Extinguish", "Arrest"})
        {
            if (ECommandManager::GetInstance()->Find(name) == nullptr)
                new ECommand(name); // the manager owns it
        }
        mRescueMission = new RescueMission();
        mGame->SetMission(mRescueMission);
        mMission = mRescueMission;
        mFinder->SetFreePositionSearch(
            [this](EActor*, kit::Vector& position, float radius, float, int32_t, const EActor*)
            {
                mFreeRadii.push_back(radius);
                if (mFreeSpot == nullptr)
                    return true;
                return mFreeSpot(position, radius);
            });
    }
    void TearDown() override
    {
        mFinder->SetFreePositionSearch(nullptr);
        mFinder->SetCollisionTest(nullptr);
        helitest::TwinRopeTest::TearDown();
        if (mOwnsCommands)
            ECommandManager::Destroy();
    }

    // A person of a new prototype with the commands and the role.
    RescuePerson* MakePerson(const kit::Vector& at, std::initializer_list<const char*> commands = {},
                             int32_t role = kPersonRoleSquad, const char* name = nullptr)
    {
        const std::string file = std::string("mod:Prototypes/Persons/") +
                                 (name != nullptr ? name : "rescuer") + std::to_string(mOwned.size()) +
                                 ".k7p";
        auto* prototype = Own(std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Person"),
                                                                 BLWString(file.c_str())));
        prototype->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        for (const char* command : commands)
            prototype->AddCommand(BLString(command));
        Know(file, prototype);
        auto* person = new RescuePerson(prototype);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->InitInstance();
        person->SetRole(role);
        for (const char* command : commands)
            person->AssignCommand(BLString(command), 1);
        person->SetTransformRaw(at, kit::Matrix3());
        person->played.clear();
        return person;
    }

    // Lets the stretcher rope or the second rope arrive at its target.
    static void StretcherArrives(EVFHelicopter& rope) { rope.mRopeBottom.z = rope.mRopeTarget.z; }
    static void Rope2Arrives(EVFTwinRopeHelicopter& rope) { rope.mRope2Bottom.z = rope.mRope2Target.z; }
    static void Rope2Away(EVFTwinRopeHelicopter& rope) { rope.mRope2Bottom.z = rope.mRope2Target.z + 500.0f; }
    static void StretcherAway(EVFHelicopter& rope) { rope.mRopeBottom.z = rope.mRopeTarget.z + 500.0f; }

    // Updates the action up to the limit while it runs; its result.
    static int32_t RunWhile(EAction& action, int32_t limit, const std::function<void()>& between = {})
    {
        for (int32_t n = 0; n < limit; ++n)
        {
            const int32_t result = action.Update();
            if (result != kActionRunning)
                return result;
            if (between)
                between();
        }
        return kActionRunning;
    }

    RescueMission* mRescueMission = nullptr;
    bool mOwnsCommands = false;
    // null: every free-place search finds the place it is asked about
    std::function<bool(kit::Vector& position, float radius)> mFreeSpot;
    std::vector<float> mFreeRadii;
};

} // namespace rescuetest
