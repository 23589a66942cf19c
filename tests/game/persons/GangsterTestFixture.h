/*
 * Extends SceneTest with a command manager, the order test actions, a game and a GangMission, all
 * made in SetUp. The Add helpers create persons and vehicles, give them role and behaviour, and
 * end in Place, which sets transform, box and grid entry together. GangPerson and GangVehicle
 * store the arguments of the calls they override, so a test can drive a gangster role and
 * afterwards read what its surroundings were told. What the gangster itself decided is read from
 * its action queue through Actions, ActionAt and ShotTargetAt.
 */
#pragma once
// A scene for the gangster behaviour tests: persons and vehicles standing in
// the scene and its grid with small boxes, a mission that answers the
// gangster's questions, the shared test action classes, and persons and
// vehicles that record what they are told (damage, dangers, animations).

#include "game/SceneTestFixture.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionShoot.h"
#include "game/actions/EScriptActions.h"
#include "game/actions/OrderLegTestActions.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace gangtest
{

class GangMission : public EMission
{
public:
    // While forbidden is false everyone may be targeted and forbiddenId is ignored; a test that
    // bars a person has to set both fields.
    bool CanTarget(EPerson* person) override { return !forbidden || person->GetId() != forbiddenId; }
    float GetShootRange() override { return shootRange; }
    bool OnLimitReached(EGenericObject* gangster) override
    {
        warnings.push_back(static_cast<EPerson*>(gangster));
        return true;
    }

    bool forbidden = false;
    int32_t forbiddenId = -1;
    float shootRange = -1.0f;
    std::vector<EPerson*> warnings;
};

class GangPerson : public EPerson
{
public:
    // The base class is not called, so the hit itself takes no energy and injures nobody; the
    // stored tuple is its whole effect.
    void ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse) override
    {
        damages.emplace_back(kind, amount, attackerId, collapse);
    }
    void PlayIdleAnimation() override { ++idles; }
    void OnDanger(int32_t type, float amount, EActor* source) override
    {
        // A danger without a source is stored with id -1, so a test can tell it from one sent by
        // an actor.
        dangers.emplace_back(type, amount, source != nullptr ? source->GetId() : -1);
    }
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)immediate;
        (void)wait;
        animation = name;
        lastLooped = looped;
    }
    // Answers the last name given to PlayAnimation, so a request shows at once and the animation
    // does not end by itself.
    BLString GetCurrentAnimationName() const override { return animation; }

    std::vector<std::tuple<int32_t, float, int32_t, bool>> damages;
    std::vector<std::tuple<int32_t, float, int32_t>> dangers;
    int idles = 0;
    BLString animation;
    uint8_t lastLooped = 0;
};

class GangVehicle : public EVehicle
{
public:
    void ApplyDamage(float amount) override { damages.push_back(amount); }
    std::vector<float> damages;
};

class GangsterTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create();
        new ECommand("Negotiate"); // the manager owns it
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mGame = StartGame(0);
        mMission = new GangMission();
        mGame->SetMission(mMission);
        // The fixed seed repeats the same random draws in each run, as long as the code draws in
        // the same order.
        BLSRand(4321);
    }
    void TearDown() override
    {
        // The actors go first, while the base fixture and the command manager that owns their
        // commands still exist.
        mScene->Clear();
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    // A person with a 20 x 20 x 180 box at the point, in the scene and its
    // grid.
    GangPerson* AddPerson(const kit::Vector& at, int32_t role, int32_t behaviour = -1,
                          const std::vector<const char*>& commands = {})
    {
        auto* person = new GangPerson();
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        // Has to follow the commands, because a new role takes its capability flags from them at
        // the moment it is made.
        person->SetRole(role);
        // The default -1 skips the call and leaves the role with the behaviour it starts with.
        if (behaviour >= 0)
        {
            EXPECT_TRUE(person->SetBehaviour(behaviour));
        }
        Place(*person, at, 10.0f, 180.0f);
        return person;
    }
    GangPerson* AddGangster(int32_t behaviour, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        GangPerson* gangster = AddPerson(at, kPersonRoleGangster, behaviour);
        // Fear is off for gangsters made here; a test about spreading it has to switch it on
        // again.
        Role(gangster)->mSpreadsFear = 0;
        return gangster;
    }
    // A vehicle with a 100 x 100 x 100 box at the point; type -1 leaves it
    // without equipment.
    GangVehicle* AddVehicle(const kit::Vector& at, int32_t functionType)
    {
        auto* vehicle = new GangVehicle();
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        if (functionType >= 0)
            vehicle->SetFunctionType(functionType);
        Place(*vehicle, at, 50.0f, 100.0f);
        return vehicle;
    }
    // Half is half the side length and the point is the centre of the base: at (100, 0, 0) with 10
    // and 180 the box runs from (90, -10, 0) to (110, 10, 180).
    void Place(EGenericObject& object, const kit::Vector& at, float half, float height)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - half, at.y - half, at.z, 1.0f));
        object.ExtendBoundingBox(kit::Vector(at.x + half, at.y + half, at.z + height, 1.0f));
        // Taken out before it goes in, so placing an object a second time leaves no entry behind
        // at the old position.
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }
    // The cast is unchecked: the person must hold a gangster role at the time of the call.
    static PersonRoleGangster* Role(EPerson* gangster)
    {
        return static_cast<PersonRoleGangster*>(gangster->GetRole());
    }
    // The class names of the person's queued actions, head first.
    static std::vector<std::string> Actions(const EGenericObject& object)
    {
        std::vector<std::string> names;
        // GetActionList cannot be called on a const object; the list is only read here.
        auto& list = const_cast<EGenericObject&>(object).GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }
    // Gives null when the action is of another class, so one call checks the kind and opens its
    // fields.
    template <typename T>
    static T* ActionAt(EGenericObject& object, int32_t index)
    {
        return dynamic_cast<T*>(object.GetActionList().GetAt(index));
    }
    // The shot's target, -1 when the action is no shot.
    static int32_t ShotTargetAt(EGenericObject& object, int32_t index)
    {
        auto* shot = ActionAt<EActionShoot>(object, index);
        return shot != nullptr ? shot->GetTargetId() : -1;
    }
    // Replaces the whole equipment value, so whatever the person carried before is gone.
    static void Arm(EPerson* person) { person->mEquipment = 64; }

    QOR::Game* mGame = nullptr;
    GangMission* mMission = nullptr;
};

} // namespace gangtest
