#pragma once
// A scene for the squad role's tests: squad members, rescue dogs, civilians,
// burning objects and vehicles standing in the scene and its grid with small
// boxes; a mission that records the dog's notices and may refuse commands;
// the sound front end, the audio layer's mute flag and the particle manager;
// the shared test action classes; and a water jet whose hits a test names.

#include "game/SceneTestFixture.h"

#include "audio/AHelper.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/actions/OrderLegTestActions.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaterJet.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"
#include "render/ParticleManager.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace squadtest
{

class SquadMission : public EMission
{
public:
    bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target) override
    {
        asked.emplace_back(command.GetText(), unit, target);
        return !refuse;
    }
    void OnDogFound(EGenericObject* object) override { found.push_back(object); }
    void OnDogBark(EGenericObject* dog, EGenericObject* person) override { barks.emplace_back(dog, person); }

    bool refuse = false;
    std::vector<std::tuple<std::string, EGenericObject*, EGenericObject*>> asked;
    std::vector<EGenericObject*> found;
    std::vector<std::pair<EGenericObject*, EGenericObject*>> barks;
};

// Records the animations it is told to play.
class SquadPerson : public EPerson
{
public:
    void PlayIdleAnimation() override { ++idles; }
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)immediate;
        (void)wait;
        animations.emplace_back(name.GetText());
        lastLooped = looped;
    }

    int idles = 0;
    std::vector<std::string> animations;
    uint8_t lastLooped = 0;
};

// A water jet whose stream hits what the test names.
class TestWaterJet : public EWaterJet
{
public:
    using EWaterJet::EWaterJet;
    EGenericObject* GetHitObject() const override { return hit; }

    EGenericObject* hit = nullptr;
};

class SquadTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create();
        new ECommand("Shoot"); // the manager owns it
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mGame = StartGame(0);
        mMission = new SquadMission();
        mGame->SetMission(mMission);
        EGameSound::Create();
        AHelper::Create();
        ParticleManager::Create();
        BLSRand(2024);
    }
    void TearDown() override
    {
        mScene->Clear();
        ParticleManager::Destroy();
        AHelper::Destroy();
        EGameSound::Destroy();
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    // A person with a 20 x 20 x 180 box at the point, in the scene and its
    // grid.
    SquadPerson* AddPerson(const kit::Vector& at, int32_t role, const std::vector<const char*>& commands = {})
    {
        auto* person = new SquadPerson();
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        Place(*person, at, 10.0f, 180.0f);
        return person;
    }
    SquadPerson* AddSquad(const kit::Vector& at, const std::vector<const char*>& commands = {})
    {
        return AddPerson(at, kPersonRoleSquad, commands);
    }
    // A squad member that the role takes for a rescue dog.
    SquadPerson* AddDog(const kit::Vector& at)
    {
        SquadPerson* dog = AddSquad(at);
        Role(dog)->mIsRescueDog = 1;
        return dog;
    }
    SquadPerson* AddCivilian(const kit::Vector& at, int32_t lifeState = kPersonHealthy)
    {
        SquadPerson* person = AddPerson(at, kPersonRoleCivilian);
        person->mLifeState = lifeState;
        return person;
    }
    // A plain object with a box of the half size at the point.
    EObject* AddObject(const kit::Vector& at, bool burning, float half = 5.0f)
    {
        auto* object = new EObject();
        EXPECT_EQ(mScene->AddActor(object, false), object);
        Place(*object, at, half, 2.0f * half);
        object->SetBurning(burning);
        return object;
    }
    EVehicle* AddVehicle(const kit::Vector& at)
    {
        auto* vehicle = new EVehicle();
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        Place(*vehicle, at, 50.0f, 100.0f);
        return vehicle;
    }
    void Place(EGenericObject& object, const kit::Vector& at, float half, float height)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        object.mPlacedPosition = at;
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - half, at.y - half, at.z, 1.0f));
        object.ExtendBoundingBox(kit::Vector(at.x + half, at.y + half, at.z + height, 1.0f));
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }
    // The play area: a square of the half side around the point.
    void SetPlayArea(const kit::Vector& centre, float half)
    {
        EPolygon& bounds = mScene->GetMapInnerBoundary();
        bounds.Clear();
        bounds.AddPoint(centre.x - half, centre.y - half, 0.0f, false);
        bounds.AddPoint(centre.x + half, centre.y - half, 0.0f, false);
        bounds.AddPoint(centre.x + half, centre.y + half, 0.0f, false);
        bounds.AddPoint(centre.x - half, centre.y + half, 0.0f, false);
    }
    void Mute(bool muted) { AHelper::GetInstance()->Suspend(muted); }

    static PersonRoleSquad* Role(EPerson* person) { return static_cast<PersonRoleSquad*>(person->GetRole()); }
    // The class names of the person's queued actions, head first.
    static std::vector<std::string> Actions(EGenericObject& object)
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
        return dynamic_cast<T*>(object.FindAction(className));
    }
    int32_t SoundCounter() const { return EGameSound::GetInstance()->GetCounter(); }

    QOR::Game* mGame = nullptr;
    SquadMission* mMission = nullptr;
};

} // namespace squadtest
