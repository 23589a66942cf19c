// Person animations: the walk and run table, the idle table, the lying
// table, the idle variations under a seeded generator, and the idle
// helpers' look-out with its pushed actions (small action classes under the
// real names record what was pushed).

#include "game/SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionTreatPerson.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUnloadPerson.h"
#include "game/actions/EScriptActions.h"
#include "game/actions/OrderLegTestActions.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitEntity.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Records every animation it starts, then starts it as a person does.
class AnimPerson : public EPerson
{
public:
    using EPerson::EPerson;

    // Sees each start a person makes on itself and also those another person makes on it, such as
    // a leader starting the animation of the one it leads. The call must still reach the base
    // class, because that is where mCollapsing and mIdlePlaying are cleared, and several tests
    // check those marks.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        // Sticky: one call with other flags turns it false for the rest of the person's life, so a
        // single check at the end of a case covers all the starts before it.
        plainFlags = plainFlags && looped == 1 && immediate == 0 && wait == 0;
        EPerson::PlayAnimation(name, looped, immediate, wait);
    }
    // The tests decide whether an animation is over, so no model or clock is needed. It defaults
    // to true, and the idle tests set animationFinished to false to imitate a running animation.
    bool IsAnimationFinished() const override { return animationFinished; }

    // Names in the order they were started. Tests that reuse a person clear it between steps,
    // otherwise the earlier names would still be in the comparison.
    std::vector<std::string> played;
    bool plainFlags = true;
    bool animationFinished = true;
};

// Adds nothing to EMission. The tests need a mission on the game mainly to set its "Injured
// Persons" counter.
class TestMission : public EMission
{
};

// The process-wide 15-bit generator, written out once more: the tests pick
// their seeds with it.
class Lcg
{
public:
    explicit Lcg(uint32_t seed) : mState(seed) {}
    int Next()
    {
        // The unsigned state wraps modulo 2^32, which the sequence relies on. Bits 16 to 30 become
        // the draw, so it lies in 0 to 32767. Seed 1 gives the state 2745024 and thus the draw 41.
        mState = mState * 214013u + 2531011u;
        return static_cast<int>((mState >> 16) & 0x7FFFu);
    }

private:
    uint32_t mState;
};

// The first seed whose draws pass the test.
uint32_t FindSeed(const std::function<bool(Lcg&)>& wanted)
{
    // Tries the seeds in ascending order with a new generator for each, so the result is the same
    // on every run. The predicate takes its draws in the order the tested code does, and its &&
    // chain stops at the first draw that does not fit.
    for (uint32_t seed = 1; seed < 10000000u; ++seed)
    {
        Lcg lcg(seed);
        if (wanted(lcg))
            return seed;
    }
    // Marks the test as failed without ending it. The caller still gets a usable seed and runs on,
    // so later failures in the same test may just follow from this one.
    ADD_FAILURE() << "no seed";
    return 1;
}

// Class names of the queued actions from index 0 to the end of the list. The names are copied, so
// the result stays valid when the list changes later.
std::vector<std::string> ClassesOf(EGenericObject& object)
{
    std::vector<std::string> names;
    EActionList& list = object.GetActionList();
    for (int32_t i = 0; i < list.GetCount(); ++i)
        names.emplace_back(list.GetAt(i)->GetClassName());
    return names;
}

using Names = std::vector<std::string>;

// Shared ground for all the tests here: a started game with a mission, a few commands, and makers
// for persons and prototypes. The scene holds the persons while the fixture holds the prototypes
// and the weapon they point to, so the teardown order matters.
class PersonAnimationTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EActionTypeRegistry& registry = *EActionTypeRegistry::GetInstance();
        ordertest::RegisterOrderTestActions(registry);
        // The manager has to exist before the commands are made. The prototypes and AssignCommand
        // later refer to commands by name, and "SendDog" is one a test assigns to a person.
        ECommandManager::Create();
        for (const char* name : {"SendDog", "Repair", "Heal"})
            new ECommand(name);
        mGame = StartGame(0);
        mMission = new TestMission();
        mGame->SetMission(mMission);
    }
    void TearDown() override
    {
        // The weapon is a plain member of the fixture and not a heap object of the person's own.
        // The pointer is taken away before the scene is cleared, so that no person goes down still
        // holding it.
        for (AnimPerson* person : mPersons)
            person->mWeaponEntity = nullptr;
        // The persons go here, while the prototypes they were built with are still alive:
        // mPrototypes is destroyed with the fixture, after TearDown. The pointers in mPersons must
        // not be used after this line.
        mScene->Clear();
        ECommandManager::Destroy();
        SceneTest::TearDown();
    }

    // Builds a prototype that has just the given commands, since many animation choices depend on
    // which commands a person's prototype carries. The fixture keeps ownership and the returned
    // pointer is valid until the fixture is destroyed. Gender 1 selects the female animation
    // names.
    EPersonPrototype* Prototype(std::initializer_list<const char*> commands, int32_t gender = 0)
    {
        mPrototypes.push_back(
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"person"), BLWString(u"person.k7p")));
        for (const char* command : commands)
            mPrototypes.back()->AddCommand(BLString(command));
        mPrototypes.back()->mGender = gender;
        return mPrototypes.back().get();
    }

    // A person standing at the point, in the scene and its grid.
    AnimPerson* Make(int32_t role = kPersonRoleCivilian, EPrototype* prototype = nullptr,
                     const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = new AnimPerson(prototype);
        // The scene must hand back the very same object, because the test goes on using its own
        // pointer as an AnimPerson.
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        Place(*person, at);
        // Taking a role or being placed may already start animations. Clearing the record here
        // means a test sees the names its own calls caused and nothing else.
        person->played.clear();
        mPersons.push_back(person);
        return person;
    }
    void Place(EGenericObject& object, const kit::Vector& at)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        // Extending a box can only make it larger, so the old one is dropped first. Without that,
        // an object placed a second time would cover both places.
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f),
                                 kit::Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        // Taken out and put in again so that the grid files the object under its new box. The box
        // is 20 units wide in x and y and 180 high, starting at the point.
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }

public:
    // Public because the case tables call it from lambdas through a PersonAnimationTest reference.
    // Each test body is a derived class, and C++ does not let it reach a protected member through
    // a reference to the base.
    void GiveWeapon(AnimPerson& person) { person.mWeaponEntity = &mWeapon; }

protected:
    static void Command(EPerson& person, const char* name) { person.AssignCommand(BLString(name), 1); }

    QOR::Game* mGame = nullptr;
    TestMission* mMission = nullptr;
    kit::Entity mWeapon;
    std::vector<AnimPerson*> mPersons;
    std::vector<std::unique_ptr<EPersonPrototype>> mPrototypes;
};

// ---- Walking and running

struct MoveCase
{
    const char* name;
    // Runs on a fresh person after its role is set, so it may cast the role to the class that
    // belongs to the role named in the case.
    std::function<void(PersonAnimationTest&, AnimPerson&)> setUp;
    int32_t role;
    // walk and run are passed on to UpdateMoveAnimation as they are. With both false the person
    // has to decide by itself, as the fleeing case shows.
    bool walk;
    bool run;
    // The full list of started names in order. Some cases start two, such as "walkequipped2"
    // followed by "walk_equipped2" for a weapon.
    Names expected;
};

// Each row gets its own person, so nothing set by one row reaches the next. The equipment rows
// come first, then those where mEquipment stays untouched and weapon, water, behaviour, pulled
// object, diver flag or flight decide.
TEST_F(PersonAnimationTest, MoveAnimationByEquipmentWeaponWaterAndRole)
{
    const auto none = [](PersonAnimationTest&, AnimPerson&) {};
    const auto equip = [](int32_t value)
    { return [value](PersonAnimationTest&, AnimPerson& p) { p.mEquipment = value; }; };
    const auto weapon = [](PersonAnimationTest& t, AnimPerson& p) { t.GiveWeapon(p); };
    // Two values pick among three animations: mMayDive gives "swim" whatever the life, and without
    // it life 100 gives "drown1" and life 0 gives "drown3".
    const auto water = [](bool swims, float life)
    {
        return [swims, life](PersonAnimationTest&, AnimPerson& p)
        {
            p.mInWater = true;
            p.mMayDive = swims;
            p.mLife = life;
        };
    };
    const MoveCase cases[] = {
        {"0x10000 running", equip(0x10000), kPersonRoleSquad, false, true, {"runequipped"}},
        {"0x10000 walking", equip(0x10000), kPersonRoleSquad, true, false, {"walkequipped"}},
        {"2 running", equip(2), kPersonRoleSquad, false, true, {"runequipped5"}},
        {"2 walking", equip(2), kPersonRoleSquad, true, false, {"walkequipped2"}},
        {"0x800 running", equip(0x800), kPersonRoleSquad, false, true, {"runequipped2"}},
        {"0x8000 running", equip(0x8000), kPersonRoleSquad, false, true, {"runequipped3"}},
        {"0x2000 walking", equip(0x2000), kPersonRoleSquad, true, false, {"walkequipped"}},
        {"rifle running", equip(0x80), kPersonRoleSquad, false, true, {"runrifle"}},
        {"walk wins over run", equip(0x40), kPersonRoleSquad, true, true, {"walkgun"}},
        {"weapon walking", weapon, kPersonRoleCivilian, true, false, {"walkequipped2", "walk_equipped2"}},
        {"weapon running", weapon, kPersonRoleCivilian, false, true, {"runequipped2", "walk_equipped2"}},
        {"unlisted value takes the rules", equip(0x4000000), kPersonRoleCivilian, false, true, {"run"}},
        {"nobody runs in water",
         [](PersonAnimationTest&, AnimPerson& p)
         {
             // Water and equipment together show which goes first. The equipment still picks the
             // name, so it is not a swimming or drowning one, but the water turns the requested
             // run into "walkequipped".
             p.mInWater = true;
             p.mEquipment = 0x10000;
         },
         kPersonRoleSquad,
         false,
         true,
         {"walkequipped"}},
        {"swimmer", water(true, 100.0f), kPersonRoleCivilian, false, true, {"swim"}},
        {"non-swimmer alive", water(false, 100.0f), kPersonRoleCivilian, false, false, {"drown1"}},
        {"non-swimmer at life 0", water(false, 0.0f), kPersonRoleCivilian, false, false, {"drown3"}},
        {"zombie",
         [](PersonAnimationTest&, AnimPerson& p) { p.SetBehaviour(7); },
         kPersonRoleCivilian,
         false,
         true,
         {"zombiewalk"}},
        {"ice skater",
         [](PersonAnimationTest&, AnimPerson& p)
         {
             // Skating needs both values: behaviour 8 with mCivState 2 plays "iceskating" even
             // with walk and run false. The next row leaves the state alone and gets the plain
             // "walk".
             p.SetBehaviour(8);
             static_cast<PersonRoleCivilian*>(p.GetRole())->mCivState = 2;
         },
         kPersonRoleCivilian,
         false,
         false,
         {"iceskating"}},
        {"ice rink, other state",
         [](PersonAnimationTest&, AnimPerson& p) { p.SetBehaviour(8); },
         kPersonRoleCivilian,
         true,
         false,
         {"walk"}},
        {"dragging",
         [](PersonAnimationTest&, AnimPerson& p) { p.mPulledObjectId = 77; },
         kPersonRoleCivilian,
         false,
         false,
         {"dragheavyobj"}},
        {"diver",
         [](PersonAnimationTest&, AnimPerson& p) { p.GetRole()->mIsDiver = 1; },
         kPersonRoleSquad,
         false,
         false,
         {"diverwalk"}},
        {"plain walking", none, kPersonRoleCivilian, true, false, {"walk"}},
        {"plain running", none, kPersonRoleCivilian, false, true, {"run"}},
        {"fleeing runs by itself",
         [](PersonAnimationTest&, AnimPerson& p) { p.mFleeMode = 2; },
         kPersonRoleCivilian,
         false,
         false,
         {"run"}},
    };
    for (const MoveCase& c : cases)
    {
        AnimPerson* person = Make(c.role);
        c.setUp(*this, *person);
        // Set beforehand so that the check below proves the move cleared it. A person that walks
        // off must no longer count as standing idle.
        person->mIdlePlaying = 1;
        person->UpdateMoveAnimation(c.walk, c.run);
        EXPECT_EQ(person->played, c.expected) << c.name;
        EXPECT_TRUE(person->plainFlags) << c.name;
        EXPECT_EQ(person->mIdlePlaying, 0) << c.name;
    }
}

TEST_F(PersonAnimationTest, MoveAnimationOfWomenSquadRunnersAndTheSniffingDog)
{
    AnimPerson* woman = Make(kPersonRoleCivilian, Prototype({}, 1));
    woman->UpdateMoveAnimation(true, false);
    woman->UpdateMoveAnimation(false, true);
    EXPECT_EQ(woman->played, (Names{"walkfemale", "runfemale"}));

    // a squad member runs by the prototype's "run" unless the caller decides
    AnimPerson* runner = Make(kPersonRoleSquad, Prototype({"run"}));
    // Same role and same call as the runner. The missing "run" command alone turns the result into
    // "walk".
    AnimPerson* walker = Make(kPersonRoleSquad, Prototype({}));
    runner->UpdateMoveAnimation(false, false);
    walker->UpdateMoveAnimation(false, false);
    EXPECT_EQ(runner->played, Names{"run"});
    EXPECT_EQ(walker->played, Names{"walk"});

    // the dog on the search sniffs after its walk; in another state it only
    // walks
    AnimPerson* dog = Make(kPersonRoleSquad, Prototype({"bark"}));
    // The cast relies on Make having been given the squad role. mDogState belongs to that role
    // class and not to the person.
    auto* squad = static_cast<PersonRoleSquad*>(dog->GetRole());
    squad->mDogState = 3;
    dog->UpdateMoveAnimation(true, false);
    EXPECT_EQ(dog->played, (Names{"walk", "snif"}));
    dog->played.clear();
    squad->mDogState = 4;
    dog->UpdateMoveAnimation(true, false);
    EXPECT_EQ(dog->played, Names{"walk"});
}

TEST_F(PersonAnimationTest, LeadersAndTheLed)
{
    // a police officer leads an arrested gangster
    AnimPerson* officer = Make(kPersonRoleSquad, Prototype({"arrestidle"}));
    AnimPerson* gangster = Make(kPersonRoleGangster);
    // The link is set on the leader alone. One call on the leader starts both animations, and the
    // led person's own update is not called in this test.
    officer->mLinkedPersonId = gangster->GetId();
    officer->UpdateMoveAnimation(true, false);
    EXPECT_EQ(officer->played, Names{"arrest"});
    EXPECT_EQ(gangster->played, Names{"walk"});
    officer->played.clear();
    gangster->played.clear();
    officer->PlayIdleAnimation();
    EXPECT_EQ(officer->played, Names{"arrestidle"});
    EXPECT_EQ(gangster->played, Names{"idle"});

    // a dog handler with its dog
    AnimPerson* handler = Make(kPersonRoleSquad, Prototype({"arrestidle"}));
    // This handler has the same "arrestidle" prototype as the officer above, so the assigned
    // "SendDog" and the animal role are what differ. It gets "walk" and "idle" in place of
    // "arrest" and "arrestidle".
    Command(*handler, "SendDog");
    AnimPerson* dog = Make(kPersonRoleAnimal);
    handler->mLinkedPersonId = dog->GetId();
    handler->UpdateMoveAnimation(true, false);
    handler->PlayIdleAnimation();
    EXPECT_EQ(handler->played, (Names{"walk", "idle"}));
    EXPECT_EQ(dog->played, (Names{"walk", "idle"}));

    // leading an animal without "SendDog" still walks
    AnimPerson* farmer = Make(kPersonRoleCivilian, Prototype({"arrestidle"}));
    AnimPerson* cow = Make(kPersonRoleAnimal);
    farmer->mLinkedPersonId = cow->GetId();
    farmer->UpdateMoveAnimation(true, false);
    farmer->PlayIdleAnimation();
    EXPECT_EQ(farmer->played, (Names{"walk", "idle"}));

    // the led person is gone: the leader plays nothing, yet stands idle
    AnimPerson* alone = Make(kPersonRoleSquad, Prototype({"arrestidle"}));
    // An id that no person here has, so the lookup of the led person fails. Neither call may start
    // an animation, and neither may stumble over the missing partner.
    alone->mLinkedPersonId = 9999;
    alone->UpdateMoveAnimation(true, false);
    alone->PlayIdleAnimation();
    EXPECT_TRUE(alone->played.empty());
    // PlayIdleAnimation sets the mark even when it started nothing, so the mark tells that the
    // person stands idle and not that an animation was begun.
    EXPECT_EQ(alone->mIdlePlaying, 1);

    // without "arrestidle" the leader stands plainly
    AnimPerson* plain = Make(kPersonRoleSquad, Prototype({}));
    AnimPerson* led = Make(kPersonRoleGangster);
    plain->mLinkedPersonId = led->GetId();
    plain->PlayIdleAnimation();
    EXPECT_EQ(plain->played, Names{"idle"});
    // The missing command affects both: the leader falls back to "idle", and its call does not
    // reach the led person at all.
    EXPECT_TRUE(led->played.empty());
}

TEST_F(PersonAnimationTest, CarriersAndGangsterPartners)
{
    // a paramedic carrying a patient walks with it, then walks on
    AnimPerson* medic =
        Make(kPersonRoleSquad, Prototype({"run", "walkinjured", "paramedicget", "idleinjured"}));
    AnimPerson* patient = Make();
    // The medic refers to the patient by id, and its call starts the patient's animation too. The
    // patient gets the matching "02" form of the medic's name.
    medic->mCarriedPersonId = patient->GetId();
    medic->UpdateMoveAnimation(false, false);
    EXPECT_EQ(medic->played, (Names{"walkinjured", "run"}));
    EXPECT_EQ(patient->played, Names{"walkinjured02"});
    medic->played.clear();
    patient->played.clear();
    medic->PlayIdleAnimation();
    EXPECT_EQ(medic->played, Names{"idleinjured"});
    EXPECT_EQ(patient->played, Names{"idleinjured02"});

    // a carrier without "paramedicget" walks
    AnimPerson* bearer = Make(kPersonRoleSquad, Prototype({"run"}));
    AnimPerson* carried = Make();
    bearer->mCarriedPersonId = carried->GetId();
    bearer->UpdateMoveAnimation(false, false);
    EXPECT_TRUE(bearer->played.empty());
    // The prototype does have "run", yet carrying someone takes the ability away. The move call
    // itself starts no animation for this carrier.
    EXPECT_FALSE(bearer->CanRun());

    // a diver hands its person over once, whatever the move
    AnimPerson* diver = Make(kPersonRoleSquad, Prototype({}));
    diver->GetRole()->mIsDiver = 1;
    AnimPerson* rescued = Make();
    diver->mCarriedPersonId = rescued->GetId();
    diver->UpdateMoveAnimation(true, false);
    // The second call finds the unload action already queued and must not add another, which is
    // why the list below still holds a single entry.
    diver->UpdateMoveAnimation(true, false);
    EXPECT_EQ(ClassesOf(*diver), Names{"EActionUnloadPerson"});
    EXPECT_EQ(static_cast<EActionUnloadPerson*>(diver->GetCurrentAction())->mPersonId, rescued->GetId());
    EXPECT_TRUE(diver->played.empty());
    // standing, the diver idles and the person it carries lies
    rescued->mLifeState = kPersonInjured;
    diver->PlayIdleAnimation();
    EXPECT_EQ(diver->played, Names{"idle"});
    // The assertion has to stop the test here, since the next line reads the first element.
    ASSERT_EQ(rescued->played.size(), 1u);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The last
    // digit is drawn at random and is left open.
    EXPECT_EQ(rescued->played[0].rfind("layingwounded0", 0), 0u);

    // a gangster with a gun and its partner
    AnimPerson* gangster = Make(kPersonRoleGangster);
    AnimPerson* partner = Make(kPersonRoleCivilian, Prototype({}, 1));
    gangster->mEquipment = 0x40;
    gangster->mLinkedPersonId = partner->GetId();
    gangster->UpdateMoveAnimation(false, true);
    gangster->PlayIdleAnimation();
    EXPECT_EQ(gangster->played, (Names{"rungun", "idlegun"}));
    // The partner runs with its own female name but stands with the plain "idle". On her own, a
    // woman with the same prototype would play "idlefemale".
    EXPECT_EQ(partner->played, (Names{"runfemale", "idle"}));
}

// ---- Standing

struct IdleCase
{
    const char* name;
    std::function<void(PersonAnimationTest&, AnimPerson&)> setUp;
    Names expected;
};

// Several equipment values give the same "idle" as a person with nothing. To tell a table entry
// from a fall back to the general rules, the 0x200000 and 0x800000 rows also add a weapon or a
// pulled object and expect the name which that brings.
TEST_F(PersonAnimationTest, IdleAnimationByEquipmentAndRules)
{
    const auto equip = [](int32_t value)
    { return [value](PersonAnimationTest&, AnimPerson& p) { p.mEquipment = value; }; };
    const IdleCase cases[] = {
        {"0x10000", equip(0x10000), {"idle"}},
        {"0x20000", equip(0x20000), {"idle"}},
        {"2", equip(2), {"idleequipped2"}},
        {"0x800", equip(0x800), {"idleequipped2"}},
        {"0x8000", equip(0x8000), {"idleequipped3"}},
        {"0x20", equip(0x20), {"idleequipped"}},
        {"0x80", equip(0x80), {"idlerifle"}},
        {"0x4000000", equip(0x4000000), {"idle"}},
        {"0x200000 takes the rules",
         [](PersonAnimationTest& t, AnimPerson& p)
         {
             p.mEquipment = 0x200000;
             t.GiveWeapon(p);
         },
         {"idleequipped2"}},
        {"0x800000 takes the rules",
         [](PersonAnimationTest&, AnimPerson& p)
         {
             p.mEquipment = 0x800000;
             p.mPulledObjectId = 5;
         },
         {"idleheavyobj"}},
        {"swimmer",
         [](PersonAnimationTest&, AnimPerson& p) { p.mInWater = p.mMayDive = true; },
         {"swimidle"}},
        {"non-swimmer", [](PersonAnimationTest&, AnimPerson& p) { p.mInWater = true; }, {"drown1"}},
        {"zombie", [](PersonAnimationTest&, AnimPerson& p) { p.SetBehaviour(7); }, {"drunkenwaiting"}},
        {"plain", [](PersonAnimationTest&, AnimPerson&) {}, {"idle"}},
    };
    for (const IdleCase& c : cases)
    {
        AnimPerson* person = Make();
        c.setUp(*this, *person);
        person->PlayIdleAnimation();
        EXPECT_EQ(person->played, c.expected) << c.name;
        EXPECT_TRUE(person->plainFlags) << c.name;
        // Starting an animation clears this mark, so PlayIdleAnimation has to set it after the
        // start. In the other order this check would find 0.
        EXPECT_EQ(person->mIdlePlaying, 1) << c.name;
    }

    AnimPerson* woman = Make(kPersonRoleCivilian, Prototype({}, 1));
    woman->PlayIdleAnimation();
    EXPECT_EQ(woman->played, Names{"idlefemale"});

    // the injured lie instead, and are no idle players
    AnimPerson* injured = Make();
    injured->mLifeState = kPersonInjured;
    // On a healthy person this equipment gives "idle". Setting it here shows that the life state
    // is looked at before the equipment.
    injured->mEquipment = 0x10000;
    injured->PlayIdleAnimation();
    ASSERT_EQ(injured->played.size(), 1u);
    EXPECT_EQ(injured->played[0].rfind("layingwounded0", 0), 0u);
    EXPECT_EQ(injured->mIdlePlaying, 0);
}

// ---- Lying

TEST_F(PersonAnimationTest, LyingAnimationByRoleAndCarrier)
{
    // Both carriers have the squad role and differ in mIsParamedic alone. That flag decides
    // between "layingwounded03" and "layingwounded01" for the person carried.
    AnimPerson* paramedic = Make(kPersonRoleSquad);
    paramedic->GetRole()->mIsParamedic = 1;
    AnimPerson* firefighter = Make(kPersonRoleSquad);

    struct LyingCase
    {
        const char* name;
        int32_t role;
        std::function<void(AnimPerson&)> setUp;
        std::string expected;
    };
    // These rows compare whole names without seeding the generator, so none of the choices may
    // depend on a draw. The carrier rows capture the two carriers by reference, which works
    // because the table is used within this function only.
    const LyingCase cases[] = {
        {"carried by a paramedic", kPersonRoleCivilian,
         [&](AnimPerson& p) { p.mCarrierId = paramedic->GetId(); }, "layingwounded03"},
        {"carried by a firefighter", kPersonRoleCivilian,
         [&](AnimPerson& p) { p.mCarrierId = firefighter->GetId(); }, "layingwounded01"},
        {"contaminated", kPersonRoleCivilian, [](AnimPerson& p) { p.mContaminated[1] = 1; }, "layingcont"},
        {"in water", kPersonRoleCivilian, [](AnimPerson& p) { p.mInWater = true; }, "drown1"},
        {"drowning role at life 0", kPersonRoleDrowning, [](AnimPerson& p) { p.mLife = 0.0f; }, "drown3"},
        {"animal", kPersonRoleAnimal, [](AnimPerson&) {}, "die"},
        {"rescue dog", kPersonRoleSquad, [](AnimPerson& p) { p.GetRole()->mIsRescueDog = 1; }, "die"},
    };
    for (const LyingCase& c : cases)
    {
        AnimPerson* person = Make(c.role);
        c.setUp(*person);
        person->mLifeState = kPersonInjured;
        person->mIdlePlaying = 1;
        person->PlayInjuredAnimation();
        EXPECT_EQ(person->played, Names{c.expected}) << c.name;
        EXPECT_EQ(person->mIdlePlaying, 0) << c.name;
    }

    // a collapse goes on: nothing is played
    AnimPerson* collapsing = Make();
    collapsing->mLifeState = kPersonInjured;
    // With a collapse in progress the call must leave both the animation and this mark alone,
    // since any start would clear the mark. The idle mark is still taken away.
    collapsing->mCollapsing = 1;
    collapsing->mIdlePlaying = 1;
    collapsing->PlayInjuredAnimation();
    EXPECT_TRUE(collapsing->played.empty());
    EXPECT_EQ(collapsing->mIdlePlaying, 0);
    EXPECT_EQ(collapsing->mCollapsing, 1);
}

TEST_F(PersonAnimationTest, LyingWoundedNumberComesFromTheGeneratorAndThePartnerStands)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        Lcg lcg(seed);
        // The lying number is 1 plus the first draw modulo 3. Seed 1 draws 41 and gives 03, seed 2
        // draws 45 and gives 01, seed 6 draws 58 and gives 02, so the six seeds reach all three
        // forms.
        const std::string expected = "layingwounded0" + std::to_string(1 + lcg.Next() % 3);

        AnimPerson* gangster = Make(kPersonRoleGangster);
        AnimPerson* partner = Make();
        gangster->mLinkedPersonId = partner->GetId();
        gangster->mLifeState = kPersonInjured;
        // Seeded after both persons exist and directly before the call. Any draw made in between
        // would shift the sequence and break the expected number.
        BLSRand(seed);
        gangster->PlayInjuredAnimation();
        EXPECT_EQ(gangster->played, Names{expected}) << seed;
        // The partner is never called itself. The fallen gangster's call puts it into "idle", so
        // that it does not go on with an earlier move.
        EXPECT_EQ(partner->played, Names{"idle"}) << seed;
    }

    // the dying lie unconscious
    AnimPerson* dying = Make();
    dying->mLifeState = kPersonDying;
    dying->PlayInjuredAnimation();
    ASSERT_EQ(dying->played.size(), 1u);
    EXPECT_EQ(dying->played[0].rfind("unconscious0", 0), 0u);
}

// Both marks describe the animation now running, so any new start makes them stale. The name
// "wave" stands for an arbitrary one that is neither a collapse nor an idle animation.
TEST_F(PersonAnimationTest, EveryStartedAnimationEndsTheCollapseAndTheIdleMark)
{
    AnimPerson* person = Make();
    person->mCollapsing = 1;
    person->mIdlePlaying = 1;
    person->PlayAnimation(BLString("wave"), 1, 0, 0);
    EXPECT_EQ(person->mCollapsing, 0);
    EXPECT_EQ(person->mIdlePlaying, 0);
}

// ---- Idle variations

class IdleVariationTest : public PersonAnimationTest
{
protected:
    // A healthy person that has stood idle for over a minute.
    AnimPerson* Idler(EPrototype* prototype = nullptr)
    {
        AnimPerson* person = Make(kPersonRoleCivilian, prototype);
        // A little past the minute, so the time condition holds at the next UpdateIdle and the
        // draws alone decide whether a variation comes.
        person->mIdleOffset = 61.0f;
        person->mIdlePlaying = 1;
        return person;
    }
    // Returns the current action if it is an EActionInterruptAnim, else null, also for an empty
    // list. The class is checked by name before the cast. The action still belongs to the person's
    // list, so the pointer must not be kept beyond further updates.
    static const EActionInterruptAnim* Pushed(EGenericObject& person)
    {
        EAction* head = person.GetCurrentAction();
        if (head == nullptr || !head->IsClass("EActionInterruptAnim"))
            return nullptr;
        return static_cast<const EActionInterruptAnim*>(head);
    }
};

TEST_F(IdleVariationTest, WomanDrawsTheSecondFormWithFour)
{
    // a variation, not the first form, the number 2 + 2
    const uint32_t seed =
        FindSeed([](Lcg& g) { return g.Next() <= 327 && g.Next() % 3 != 2 && g.Next() % 5 == 2; });
    AnimPerson* woman = Idler(Prototype({}, 1));
    BLSRand(seed);
    woman->UpdateIdle();
    const EActionInterruptAnim* action = Pushed(*woman);
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->GetAnimation().GetText(), "idle04_f");
    EXPECT_TRUE(action->GetFlag());
    EXPECT_EQ(woman->mIdlePlaying, 1);

    // the offset starts again between -5 and 5, from the next draw
    Lcg lcg(seed);
    // Skips the three draws the variation used up, so the fourth is the one behind the new offset.
    // A draw of 0 would give -5 and 32767 would give 5, which spreads the next variations of
    // different persons apart.
    for (int i = 0; i < 3; ++i)
        lcg.Next();
    EXPECT_NEAR(woman->mIdleOffset, 10.0f * static_cast<float>(lcg.Next()) / 32767.0f - 5.0f, 1e-5f);
}

TEST_F(IdleVariationTest, TheFirstFormDrawsZeroOrOne)
{
    for (const int wanted : {0, 1})
    {
        // Here the second draw must leave 2 modulo 3, and the third one modulo 2 is the last
        // digit. The names are therefore "idle10" and "idle11", without the "_f" of the female
        // form.
        const uint32_t seed = FindSeed(
            [wanted](Lcg& g) { return g.Next() <= 327 && g.Next() % 3 == 2 && g.Next() % 2 == wanted; });
        AnimPerson* man = Idler();
        BLSRand(seed);
        man->UpdateIdle();
        const EActionInterruptAnim* action = Pushed(*man);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(std::string(action->GetAnimation().GetText()), "idle1" + std::to_string(wanted));
    }
}

TEST_F(IdleVariationTest, NoVariationWithoutTheMinuteTheChanceOrWithEquipment)
{
    // the chance draw fails just above 0.01
    const uint32_t unlucky = FindSeed([](Lcg& g) { return g.Next() == 328; });
    AnimPerson* person = Idler();
    BLSRand(unlucky);
    person->UpdateIdle();
    EXPECT_FALSE(person->HasActions());

    // before the minute nothing is drawn
    AnimPerson* fresh = Idler();
    fresh->mIdleOffset = 59.0f;
    BLSRand(1);
    fresh->UpdateIdle();
    EXPECT_FALSE(fresh->HasActions());
    // The next draw is still the first one of seed 1, which is 41. That proves UpdateIdle took
    // nothing from the generator, so other users of the shared sequence are not disturbed.
    EXPECT_EQ(BLRand(), Lcg(1).Next());

    AnimPerson* equipped = Idler();
    equipped->mEquipment = 0x10000;
    BLSRand(1);
    equipped->UpdateIdle();
    EXPECT_FALSE(equipped->HasActions());
    EXPECT_EQ(BLRand(), Lcg(1).Next());
    // Equipment stops the variation but not the clock: the offset has grown past its 61 seconds
    // and was neither cleared nor started again.
    EXPECT_GT(equipped->mIdleOffset, 61.0f);
}

TEST_F(IdleVariationTest, PlacedOnlookerGapes)
{
    // The chance is the only draw that has to fit. A placed onlooker gets "gape" directly, without
    // a draw for the form or number being prescribed here.
    const uint32_t seed = FindSeed([](Lcg& g) { return g.Next() <= 327; });
    AnimPerson* onlooker = Idler();
    onlooker->SetBehaviour(1);
    auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    auto* civilian = static_cast<PersonRoleCivilian*>(onlooker->GetRole());
    civilian->SetWaitingPoint(point);
    // The waiting point alone is not enough for this setup: behaviour 1, the point and the arrival
    // together make the placed onlooker of the test's name.
    civilian->mArrived = 1;
    BLSRand(seed);
    onlooker->UpdateIdle();
    const EActionInterruptAnim* action = Pushed(*onlooker);
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->GetAnimation().GetText(), "gape");
    EXPECT_FLOAT_EQ(action->GetDuration(), 6.0f);
    EXPECT_TRUE(action->GetFlag());
}

TEST_F(IdleVariationTest, WhoIsNotStandingIdleHasTheOffsetCleared)
{
    struct GateCase
    {
        const char* name;
        std::function<void(AnimPerson&)> setUp;
    };
    // Each row spoils one condition of standing idle on a person that otherwise has its 61
    // seconds. The offset must drop to exactly 0, so the waiting starts anew afterwards.
    const GateCase cases[] = {
        {"busy", [](AnimPerson& p) { p.PushAction<EActionNOP>(0); }},
        {"injured", [](AnimPerson& p) { p.mLifeState = kPersonInjured; }},
        {"carried", [](AnimPerson& p) { p.mCarried = 1; }},
        {"carried by an object", [](AnimPerson& p) { p.mCarrierId = 3; }},
        {"under treatment", [](AnimPerson& p) { p.mUnderTreatment = 1; }},
        {"in water", [](AnimPerson& p) { p.mInWater = true; }},
        {"another animation runs",
         [](AnimPerson& p)
         {
             // Both values are needed. An unfinished animation with the idle mark still set counts
             // as standing, which is checked further down.
             p.mIdlePlaying = 0;
             p.animationFinished = false;
         }},
    };
    for (const GateCase& c : cases)
    {
        AnimPerson* person = Idler();
        c.setUp(*person);
        person->UpdateIdle();
        EXPECT_EQ(person->mIdleOffset, 0.0f) << c.name;
    }

    // a waiting person stands idle: its time grows
    AnimPerson* waiting = Idler();
    waiting->mIdleOffset = 10.0f;
    // A wait is an action too, but unlike the EActionNOP of the busy row it does not end the
    // standing.
    waiting->PushAction<EActionWait>(0, 3.0f);
    waiting->UpdateIdle();
    // One update adds exactly one tick step, so the offset is measured in game time and not in
    // calls.
    EXPECT_FLOAT_EQ(waiting->mIdleOffset, 10.0f + mGame->GetTickStep());

    // the idle animation still playing counts as standing
    AnimPerson* idling = Idler();
    idling->mIdleOffset = 10.0f;
    idling->animationFinished = false;
    idling->UpdateIdle();
    EXPECT_FLOAT_EQ(idling->mIdleOffset, 10.0f + mGame->GetTickStep());

    // hidden: kept as it is
    AnimPerson* hidden = Idler();
    hidden->mIdleOffset = 10.0f;
    // Hiding is a third outcome beside growing and clearing: the offset freezes and the person
    // goes on from there once it is shown.
    hidden->Hide();
    hidden->UpdateIdle();
    EXPECT_EQ(hidden->mIdleOffset, 10.0f);
}

// ---- The idle helpers' look-out

class IdleHelperTest : public PersonAnimationTest
{
protected:
    AnimPerson* Medic()
    {
        AnimPerson* medic = Make(kPersonRoleSquad);
        // The ability to heal is what makes this squad member look out for patients. The offset is
        // set to 0 below so that no idle variation can push an action of its own into the checked
        // list.
        medic->GetRole()->mCanHeal = 1;
        medic->mIdleOffset = 0.0f;
        return medic;
    }
    AnimPerson* Patient(float x)
    {
        AnimPerson* patient = Make(kPersonRoleCivilian, nullptr, kit::Vector(x, 0.0f, 0.0f));
        patient->mLifeState = kPersonInjured;
        // The look-out depends on this mission counter as well as on the person's life state. With
        // the counter at 0 an injured person in the scene is not found, as the last test shows.
        mMission->SetCounter("Injured Persons", 1);
        return patient;
    }
};

TEST_F(IdleHelperTest, AnIdleMedicWalksToThePatientAfterFiveSeconds)
{
    AnimPerson* medic = Medic();
    AnimPerson* patient = Patient(300.0f);
    // Shows at once that a waiting medic still counts as idle and that the wait does not survive
    // the new orders.
    medic->PushAction<EActionWait>(0, 3.0f);

    // Half a tick short of five seconds. The update adds a whole tick and lands half a tick
    // beyond, so rounding at the exact limit cannot decide the test.
    medic->mIdleTimer = 5.0f - 0.5f * mGame->GetTickStep();
    medic->UpdateIdle();
    // the walk, the turn and the treatment: not first aid only, going on to
    // the next patient; the patient has its medic
    const Names classes = ClassesOf(*medic);
    // Guards the index size() - 2 below, which would wrap around for a shorter list. The walk may
    // consist of more than one action, so only the last two are compared by name.
    ASSERT_GE(classes.size(), 3u);
    EXPECT_EQ(classes[classes.size() - 2], "EActionTurnTo");
    ASSERT_EQ(classes.back(), "EActionTreatPerson");
    EActionList& list = medic->GetActionList();
    const auto* treat = static_cast<const EActionTreatPerson*>(list.GetAt(list.GetCount() - 1));
    EXPECT_EQ(treat->GetPatientId(), patient->GetId());
    EXPECT_FALSE(treat->IsFirstAidOnly());
    EXPECT_TRUE(treat->IsContinuingWithNext());
    // The patient is marked as soon as the orders are given and not when the medic arrives.
    // Another idle helper can thus see that it is taken.
    EXPECT_EQ(patient->mMedicId, medic->GetId());
    EXPECT_EQ(patient->mTreated, 1);
    // the walk cleared the list: the wait is gone
    EXPECT_EQ(medic->FindAction("EActionWait"), nullptr);
    EXPECT_EQ(medic->mIdleTimer, 0.0f);
}

TEST_F(IdleHelperTest, NoLookBeforeFiveSecondsWhenSelectedOrWithoutAPatient)
{
    AnimPerson* early = Medic();
    // The patient is within the same distance as in the test before, so the short timer is the one
    // thing that holds the medic back.
    Patient(300.0f);
    early->mIdleTimer = 4.0f;
    early->UpdateIdle();
    EXPECT_FALSE(early->HasActions());
    EXPECT_GT(early->mIdleTimer, 4.0f);

    AnimPerson* selected = Medic();
    // Six seconds would be enough for a look, but a selected person is under the player's hand.
    // The timer is set back to 0, so the five seconds count from the time it is let go.
    selected->mSelectionMask = 1u;
    selected->mIdleTimer = 6.0f;
    selected->UpdateIdle();
    EXPECT_FALSE(selected->HasActions());
    EXPECT_EQ(selected->mIdleTimer, 0.0f);

    // the mission counts nobody injured: the look finds nobody, the timer
    // starts again
    mMission->SetCounter("Injured Persons", 0);
    AnimPerson* lonely = Medic();
    lonely->mIdleTimer = 6.0f;
    lonely->UpdateIdle();
    EXPECT_FALSE(lonely->HasActions());
    // A look that finds nobody also resets the timer, so the search is repeated about every five
    // seconds and not on each tick.
    EXPECT_EQ(lonely->mIdleTimer, 0.0f);
}

} // namespace
