#pragma once
// What the tests of the grenade, fist fight and shoot actions share: a
// running game at 2 ticks a second (tick 0.5 s, exact in floats), the
// particle manager, persons and vehicles standing in the scene and its grid
// that record their animations, blows, dangers and damage, and a mission
// that records and answers the shot and flash hooks.

#include "../SceneTestFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionShoot.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"
#include "render/ParticleManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace combattest
{

class CombatPerson : public EPerson
{
public:
    using EPerson::EPerson;
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)looped;
        (void)immediate;
        (void)wait;
        // "none" stops the animation, as it does for a real object
        animation = name.EqualsNoCase("none") ? BLString() : name;
        played.emplace_back(name.GetText());
        finished = false;
    }
    BLString GetCurrentAnimationName() const override { return animation; }
    bool IsAnimationFinished() const override { return finished; }
    void PlayIdleAnimation() override
    {
        ++idles;
        animation = BLString("idle");
        played.emplace_back("<idle>");
    }
    void PlayInjuredAnimation() override { ++injuredAnimations; }
    // The damage rule without the injury's side effects.
    void ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse) override
    {
        (void)attackerId;
        (void)collapse;
        blows.emplace_back(kind, amount);
        const float net = amount - mResistance[kind];
        if (mLifeState != kPersonHealthy || net <= 0.0f)
            return;
        mEnergy -= net;
        if (mEnergy <= 0.0f)
        {
            mEnergy = 0.0f;
            mLifeState = kPersonInjured;
        }
    }
    void OnDanger(int32_t type, float amount, EActor* source) override
    {
        dangers.emplace_back(type, amount, source != nullptr ? source->GetId() : -1);
    }

    BLString animation;
    bool finished = false;
    std::vector<std::string> played;
    int idles = 0;
    int injuredAnimations = 0;
    std::vector<std::tuple<int32_t, float>> blows;
    std::vector<std::tuple<int32_t, float, int32_t>> dangers;
};

class CombatVehicle : public EVehicle
{
public:
    void ApplyDamage(float amount) override { damages.push_back(amount); }
    void AddHeat(int32_t kind, float amount, EActor* source) override
    {
        (void)source;
        heats.emplace_back(kind, amount);
    }
    std::vector<float> damages;
    std::vector<std::tuple<int32_t, float>> heats;
};

class CombatMission : public EMission
{
public:
    bool CanShootAt(EPerson* shooter, EGenericObject* target, const kit::Vector& position) override
    {
        shotHits.emplace_back(shooter != nullptr ? shooter->GetId() : -1,
                              target != nullptr ? target->GetId() : -1, position);
        return allowShots;
    }
    bool OnShot(EPerson* shooter, EGenericObject* target) override
    {
        (void)shooter;
        (void)target;
        ++fired;
        return true;
    }
    float GetShotDamage(EPerson* shooter, EPerson* target) override
    {
        (void)shooter;
        (void)target;
        return shotDamage;
    }
    bool CanShoot(EPerson* shooter, EGenericObject* target) override
    {
        (void)shooter;
        (void)target;
        ++injureAsks;
        return canInjure;
    }
    float GetFlashRadius() override { return flashRadius; }
    void OnFlashExplosion(float x, float y, float z, float w) override { flashes.push_back({x, y, z, w}); }

    bool allowShots = true;
    float shotDamage = 0.0f;
    bool canInjure = true;
    float flashRadius = -1.0f;
    int fired = 0;
    int injureAsks = 0;
    std::vector<std::tuple<int32_t, int32_t, kit::Vector>> shotHits;
    std::vector<std::vector<float>> flashes;
};

class CombatTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        mMission = new CombatMission();
        mGame->SetMission(mMission);
        k7_tickspersecond.SetInt(2);
        mGame->GetClock().Tick();
        ParticleManager::Create();
        mOwnSound = EGameSound::GetInstance() == nullptr;
        if (mOwnSound)
            EGameSound::Create();
        // the commands the tests give their persons
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        for (const char* name : {"DriveAwayPerson", "Arrest"})
        {
            if (ECommandManager::GetInstance()->Find(name) == nullptr)
                new ECommand(name); // the manager owns it
        }
        BLSRand(1234);
    }
    void TearDown() override
    {
        mScene->Clear();
        mPrototypes.clear();
        EActionShoot::SetLineTest({});
        ParticleManager::Destroy();
        if (mOwnSound)
            EGameSound::Destroy();
        if (mOwnsCommands)
            ECommandManager::Destroy();
        cheat_hegren.SetBool(false);
        cheat_sharpshooterphysic.SetBool(false);
        k7_tickspersecond.SetInt(20);
        SceneTest::TearDown();
    }

    // A person with a 20 x 20 x 180 box at the point, in the scene and its
    // grid; healthy with 1000 energy.
    CombatPerson* AddPerson(const kit::Vector& at, int32_t role,
                            const std::vector<const char*>& commands = {}, EPrototype* prototype = nullptr)
    {
        auto* person = new CombatPerson(prototype);
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        Place(*person, at, 10.0f, 180.0f);
        // what the person played when it was made
        person->played.clear();
        return person;
    }
    CombatVehicle* AddVehicle(const kit::Vector& at, int32_t functionType = -1)
    {
        auto* vehicle = new CombatVehicle();
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        if (functionType >= 0)
            vehicle->SetFunctionType(functionType);
        Place(*vehicle, at, 50.0f, 100.0f);
        return vehicle;
    }
    // A person prototype of the animal kind (0: none).
    EPersonPrototype* PersonPrototype(int32_t animalKind)
    {
        mPrototypes.push_back(
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"person"), BLWString(u"person.k7p")));
        mPrototypes.back()->mAnimalRole = animalKind;
        return mPrototypes.back().get();
    }
    void Place(EGenericObject& object, const kit::Vector& at, float half, float height)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - half, at.y - half, at.z, 1.0f));
        object.ExtendBoundingBox(kit::Vector(at.x + half, at.y + half, at.z + height, 1.0f));
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }
    // Updates until the action answers something else than running; the
    // answer, or -1 after the limit.
    static int32_t RunToEnd(EAction& action, int32_t limit = 200, int32_t* updates = nullptr)
    {
        for (int32_t n = 1; n <= limit; ++n)
        {
            const int32_t result = action.Update();
            if (result != kActionRunning)
            {
                if (updates != nullptr)
                    *updates = n;
                return result;
            }
        }
        return -1;
    }
    // The length of an action's save record up to the end of the common
    // part (the class's own part follows).
    size_t CommonRecordSize(EAction& action)
    {
        struct CommonPart
        {
            EAction& action;
            bool SerializeTo(EArchive* archive) { return action.EAction::SerializeTo(archive); }
        } common{action};
        return SaveRecordOf(common).size();
    }
    static int32_t EffectCount() { return ParticleManager::GetInstance()->GetEffectCount(); }
    static int32_t SoundCount() { return EGameSound::GetInstance()->GetCounter(); }

    QOR::Game* mGame = nullptr;
    CombatMission* mMission = nullptr;
    bool mOwnsCommands = false;
    bool mOwnSound = false;
    std::vector<std::unique_ptr<EPersonPrototype>> mPrototypes;
};

} // namespace combattest
