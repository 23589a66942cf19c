// The person's update: the dying countdown and death with its counters, the
// atomic spread from the dead, healing, force fields, the in-water flag's
// bridge rule, the patient search and the house after a map load.

#include "game/SceneTestFixture.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/world/ECrosshair.h"
#include "game/world/EForceField.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/CommandManager.h"
#include "platform/kit/KitInput.h"
#include "render/ParticleManager.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Hears of every death and keeps the counters as the base does.
class RecordingMission : public EMission
{
public:
    // Only records the identifier and does not call the base. The death counters checked below are
    // therefore booked outside this hook, so overriding it does not disturb them.
    void OnPersonDied(EPerson* person) override { died.push_back(person->GetId()); }
    std::vector<int32_t> died;
};

// Records what the update hands on to the code of other parts.
class RecordingPerson : public EPerson
{
public:
    // Records the request and sets the mark itself. Without the mark the person would still count
    // as uncontaminated, and a dead neighbour would ask again at later updates.
    void TryContaminate(int32_t kind, int32_t causeId) override
    {
        contaminations.emplace_back(kind, causeId);
        mContaminated[kind] = 1;
    }
    // Recorded but not carried out, so the person's life and state stay as the test set them.
    void ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse) override
    {
        damages.push_back({kind, amount, attackerId, collapse});
    }
    void ApplyForceToAllBodies(const kit::Vector& force) override { forces.push_back(force); }
    void EnablePhysics() override
    {
        // Counts the call and then runs the real start, unlike the overrides above, which replace
        // the behaviour.
        ++physicsStarts;
        EPerson::EnablePhysics();
    }

    struct Damage
    {
        int32_t kind;
        float amount;
        int32_t attackerId;
        bool collapse;
    };
    std::vector<std::pair<int32_t, int32_t>> contaminations;
    std::vector<Damage> damages;
    std::vector<kit::Vector> forces;
    int physicsStarts = 0;
};

// An action that only carries a class name.
class NamedAction : public EAction
{
public:
    // Keeps the pointer and does not copy the text, so the name has to outlive the action. The
    // tests pass string literals.
    explicit NamedAction(const char* name) : mClass(name) {}
    // The identifier is derived from the class name, so code that recognises an action by either
    // of them takes this one for the real action.
    uint8_t GetTypeId() const override { return ActionTypeIdOf(mClass); }
    const char* GetClassName() const override { return mClass; }
    int32_t Update() override { return kActionRunning; }

private:
    const char* mClass;
};

// Builds persons that record their calls and places them in the scene's grid. The updates read
// state that the tests set directly, so no case needs real damage or movement to reach its
// starting point.
class PersonUpdateTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
    }
    void TearDown() override
    {
        // The actors go while the particle manager still exists, because their destruction may
        // still need it. The base fixture ends the scene itself afterwards.
        mScene->Clear();
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    // Starts a game with the recording mission and, on request, in freeplay mode. Calling it again
    // needs the former game destroyed first, as the loop over the roles does.
    RecordingMission* StartMission(bool freeplay = false)
    {
        QOR::Game* game = StartGame(0);
        auto* mission = new RecordingMission();
        game->SetMission(mission);
        game->SetFreeplay(freeplay);
        return mission;
    }

    // A person standing at the point, in the scene and its grid.
    RecordingPerson* AddPerson(const kit::Vector& at, int32_t role = kPersonRoleCivilian)
    {
        // InitInstance is not run here, unlike in the tests of the data model, so these persons do
        // not get the fire object that it would make.
        auto* person = new RecordingPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        Place(*person, at);
        return person;
    }

    // Moves an object in three steps that belong together: the transform, the bounding box and the
    // entry in the grid. Searches by distance go wrong if one of them keeps the old place.
    void Place(EGenericObject& object, const kit::Vector& at)
    {
        object.SetTransformRaw(at, kit::Matrix3());
        // Extending only ever enlarges a box. Without the reset, a person placed a second time
        // would have a box that spans the old and the new place.
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f),
                                 kit::Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        // Taking the object out before inserting it makes this usable for moving too, as the
        // patient search does when it shifts a person from 1300 to 1340.
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }

    EOpenHouse* AddHouse()
    {
        auto* house = new EOpenHouse();
        EXPECT_EQ(mScene->AddActor(house, false), house);
        return house;
    }

    // Sets state and life directly, so a test can begin at any point of the countdown without the
    // effects of real damage.
    static void MakeDying(EPerson& person, float life)
    {
        person.mLifeState = kPersonDying;
        person.mLife = life;
    }

    // Along x with the force everywhere inside its radius.
    static std::unique_ptr<EForceField> Field(float force)
    {
        // The field sits at the origin with a radius of 500 and no fall-off, so a person placed at
        // the origin gets exactly the force given here, along x.
        auto field = std::make_unique<EForceField>(kit::Vector(0.0f, 0.0f, 0.0f), 500.0f, force);
        field->SetType(EForceField::kDirectional);
        field->SetDirection(kit::Vector(1.0f, 0.0f, 0.0f));
        field->SetForceType(EForceField::kFallOffNone);
        return field;
    }
};

TEST_F(PersonUpdateTest, DyingFromZeroDiesAfterSixHundredUpdates)
{
    RecordingMission* mission = StartMission();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    MakeDying(*person, 0.0f);

    // A dying person loses 0.05 life per update and dies at -30, so 30 / 0.05 = 600 updates. After
    // 599 the life is about -29.95 and the person must still be dying.
    for (int i = 0; i < 599; ++i)
        ASSERT_FALSE(person->Update());
    EXPECT_EQ(person->mLifeState, kPersonDying);
    EXPECT_TRUE(mission->died.empty());

    EXPECT_FALSE(person->Update());
    EXPECT_EQ(person->mLifeState, kPersonDead);
    EXPECT_FLOAT_EQ(person->mLife, -30.0f);
    EXPECT_EQ(mission->died, std::vector<int32_t>{person->GetId()});

    // dead stays dead and is told once
    person->Update();
    EXPECT_EQ(mission->died.size(), 1u);
}

TEST_F(PersonUpdateTest, LifeSetToMinusThirtyDiesAtTheNextUpdate)
{
    RecordingMission* mission = StartMission();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // Already at the limit. The update must take this for death and not wait until the value has
    // passed below it.
    MakeDying(*person, -30.0f);
    person->Update();
    EXPECT_EQ(person->mLifeState, kPersonDead);
    EXPECT_EQ(mission->died.size(), 1u);
}

TEST_F(PersonUpdateTest, DeathCountersByRole)
{
    struct Case
    {
        const char* name;
        int32_t role;
        bool rescueDog;
        // Names just the counters expected to change. The loop below goes through all five names
        // and expects 0 for those not listed, so a death booked twice or in the wrong place is
        // noticed.
        std::map<std::string, int32_t> counters;
    };
    const Case cases[] = {
        {"civilian", kPersonRoleCivilian, false, {{"Civil deaths", 1}, {"Person deaths", 1}}},
        {"squad", kPersonRoleSquad, false, {{"Squad deaths", 1}, {"Person deaths", 1}}},
        {"gangster", kPersonRoleGangster, false, {{"Gangster deaths", 1}, {"Person deaths", 1}}},
        {"drowning", kPersonRoleDrowning, false, {{"Civil deaths", 1}, {"Person deaths", 1}}},
        {"animal", kPersonRoleAnimal, false, {{"Animal deaths", 1}}},
        {"rescue dog", kPersonRoleSquad, true, {{"Animal deaths", 1}}},
    };
    const char* const names[] = {"Civil deaths", "Squad deaths", "Gangster deaths", "Animal deaths",
                                 "Person deaths"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingMission* mission = StartMission();
        RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), c.role);
        // The rescue dog has the squad role, but this mark takes precedence: its death counts as
        // an animal's and not as a squad or person death.
        person->GetRole()->mIsRescueDog = c.rescueDog ? 1 : 0;
        // One update away from death: -29.99 - 0.05 = -30.04, which is below -30.
        MakeDying(*person, -29.99f);
        person->Update();
        ASSERT_EQ(person->mLifeState, kPersonDead);
        for (const char* name : names)
        {
            const auto it = c.counters.find(name);
            EXPECT_EQ(mission->GetCounter(name), it != c.counters.end() ? it->second : 0) << name;
        }
        EXPECT_EQ(mission->died.size(), 1u);
        // Each case gets its own game and mission, so the counters start at 0 again. The scene is
        // cleared first, while the game its persons belong to still exists.
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(PersonUpdateTest, DeathWithoutMissionBooksNothingAndStillDies)
{
    // A game without a mission: there is nobody to tell and nowhere to book, and the change to
    // dead must not depend on either.
    StartGame(0);
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    MakeDying(*person, -29.99f);
    person->Update();
    EXPECT_EQ(person->mLifeState, kPersonDead);
}

TEST_F(PersonUpdateTest, DeathKeepsOnlyAtomicContaminationExceptAnimalsKeepAll)
{
    StartMission();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // Placed far away, so that the atomic contamination of one dead body cannot reach the other
    // and blur the result.
    RecordingPerson* animal = AddPerson(kit::Vector(5000.0f, 0.0f, 0.0f), kPersonRoleAnimal);
    for (RecordingPerson* p : {person, animal})
    {
        // Both start with all three kinds. Death removes the chemical and biological ones from the
        // person, while the animal keeps them.
        p->mContaminated[kContaminationAtomic] = 1;
        p->mContaminated[kContaminationChemical] = 1;
        p->mContaminated[kContaminationBiological] = 1;
        MakeDying(*p, -29.99f);
        p->Update();
        ASSERT_EQ(p->mLifeState, kPersonDead);
    }
    EXPECT_EQ(person->mContaminated[kContaminationAtomic], 1);
    EXPECT_EQ(person->mContaminated[kContaminationChemical], 0);
    EXPECT_EQ(person->mContaminated[kContaminationBiological], 0);
    EXPECT_EQ(animal->mContaminated[kContaminationChemical], 1);
    EXPECT_EQ(animal->mContaminated[kContaminationBiological], 1);
}

TEST_F(PersonUpdateTest, OutsideTheFreeplayPlayAreaTheCountdownStops)
{
    StartMission(true);
    // A square of 100 units to each side of the origin. The point at x = 500 lies outside and 0
    // inside, so just the inner person loses its 0.05, from -10 to -10.05.
    EPolygon& bounds = mScene->GetMapInnerBoundary();
    bounds.AddPoint(kit::Vector(-100.0f, -100.0f, 0.0f), false);
    bounds.AddPoint(kit::Vector(100.0f, -100.0f, 0.0f), false);
    bounds.AddPoint(kit::Vector(100.0f, 100.0f, 0.0f), false);
    bounds.AddPoint(kit::Vector(-100.0f, 100.0f, 0.0f), false);
    RecordingPerson* outside = AddPerson(kit::Vector(500.0f, 0.0f, 0.0f));
    RecordingPerson* inside = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    MakeDying(*outside, -10.0f);
    MakeDying(*inside, -10.0f);
    outside->Update();
    inside->Update();
    EXPECT_FLOAT_EQ(outside->mLife, -10.0f);
    EXPECT_FLOAT_EQ(inside->mLife, -10.05f);
}

TEST_F(PersonUpdateTest, FreeplayAnimalFadesUnlessItIsTheCadaverIncidentsOwn)
{
    StartGame(0)->SetFreeplay(true);
    // Not handed to SetMission, yet the deaths are booked in it, as the counter at the end shows:
    // creating it is enough to make it the game's freeplay.
    auto* freeplay = new EFreeplay();
    freeplay->SetAnimalCadaverIncidentId(77);
    RecordingPerson* roaming = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleAnimal);
    RecordingPerson* cadaver = AddPerson(kit::Vector(500.0f, 0.0f, 0.0f), kPersonRoleAnimal);
    // The same number as the incident's identifier, and the only difference in the setup besides
    // the position. It keeps this animal lying there while the other gets the fading action.
    cadaver->mCulpritId = 77;
    for (RecordingPerson* p : {roaming, cadaver})
    {
        MakeDying(*p, -29.99f);
        p->Update();
        ASSERT_EQ(p->mLifeState, kPersonDead);
    }
    const auto* fade = dynamic_cast<EActionDisappear*>(roaming->GetCurrentAction());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->GetDuration(), 25.0f);
    EXPECT_FLOAT_EQ(fade->GetDelay(), 0.0f);
    EXPECT_TRUE(fade->IsFading());
    EXPECT_FALSE(cadaver->HasActions());
    // Fading and staying are both counted; the exception concerns the body and not the booking.
    EXPECT_EQ(freeplay->GetCounter("Animal deaths"), 2);
}

TEST_F(PersonUpdateTest, AtomicSpreadReachesTheSameHouseWithinRange)
{
    StartMission();
    EOpenHouse* houseA = AddHouse();
    EOpenHouse* houseB = AddHouse();
    RecordingPerson* dead = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    dead->SetHouse(houseA);
    dead->mContaminated[kContaminationAtomic] = 1;
    dead->mContaminated[kContaminationChemical] = 1;
    MakeDying(*dead, -29.99f);

    RecordingPerson* sameHouse = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f));
    sameHouse->SetHouse(houseA);
    // Closer to the dead than the person who is reached, so distance cannot be what spares it. The
    // same goes for the one outdoors, at 30.
    RecordingPerson* otherHouse = AddPerson(kit::Vector(50.0f, 0.0f, 0.0f));
    otherHouse->SetHouse(houseB);
    RecordingPerson* outdoors = AddPerson(kit::Vector(0.0f, 30.0f, 0.0f));
    // In the right house but 130 up, while 100 is reached. Height therefore counts in the
    // distance, and a floor plan position straight above the dead is not enough.
    RecordingPerson* tooFar = AddPerson(kit::Vector(0.0f, 0.0f, 130.0f));
    tooFar->SetHouse(houseA);

    dead->Update();
    ASSERT_EQ(dead->mLifeState, kPersonDead);
    EXPECT_EQ(dead->mContaminated[kContaminationChemical], 0);
    // By the end of this second update the spread has run. The first one is needed to turn the
    // dying person into a dead one, which is what spreads.
    dead->Update();

    using Calls = std::vector<std::pair<int32_t, int32_t>>;
    // One request of the atomic kind, with -1 for the cause since no incident is behind it. The
    // chemical contamination is gone at death and is not passed on.
    EXPECT_EQ(sameHouse->contaminations, (Calls{{kContaminationAtomic, -1}}));
    EXPECT_TRUE(otherHouse->contaminations.empty());
    EXPECT_TRUE(outdoors->contaminations.empty());
    EXPECT_TRUE(tooFar->contaminations.empty());

    // already contaminated: not asked again
    dead->Update();
    EXPECT_EQ(sameHouse->contaminations.size(), 1u);
}

TEST_F(PersonUpdateTest, AtomicSpreadOutdoorsReachesOnlyTheOutdoors)
{
    StartMission();
    EOpenHouse* house = AddHouse();
    RecordingPerson* dead = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    dead->mContaminated[kContaminationAtomic] = 1;
    // Set dead directly, so nothing is booked and the first update can already spread.
    dead->mLifeState = kPersonDead;
    RecordingPerson* outdoors = AddPerson(kit::Vector(120.0f, 0.0f, 0.0f));
    RecordingPerson* inside = AddPerson(kit::Vector(20.0f, 0.0f, 0.0f));
    inside->SetHouse(house);
    dead->Update();
    // At 120 this is still in reach, while 130 was too far in the test before: the limit lies
    // between the two.
    EXPECT_EQ(outdoors->contaminations.size(), 1u);
    EXPECT_TRUE(inside->contaminations.empty());
}

TEST_F(PersonUpdateTest, HealBringsADyingPersonBackOnlyAboveTheLossRate)
{
    StartMission();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));

    MakeDying(*person, -5.0f);
    // -5 + 10 = 5 is enough to leave the dying state. Below, -4 + 5 = 1 is above zero but too
    // little, so the person stays dying and goes on losing life.
    EXPECT_TRUE(person->Heal(10.0f));
    EXPECT_FLOAT_EQ(person->mLife, 5.0f);
    EXPECT_EQ(person->mLifeState, kPersonInjured);

    MakeDying(*person, -4.0f);
    EXPECT_TRUE(person->Heal(5.0f));
    EXPECT_FLOAT_EQ(person->mLife, 1.0f);
    EXPECT_EQ(person->mLifeState, kPersonDying);

    // capped at the maximum, which answers false
    person->mLifeState = kPersonInjured;
    person->mLife = 990.0f;
    // 990 + 50 would be 1040 and is cut to 1000. False here means that there is nothing more to
    // heal, not that the call had no effect, so a caller can use it to stop.
    EXPECT_FALSE(person->Heal(50.0f));
    EXPECT_FLOAT_EQ(person->mLife, 1000.0f);

    person->mLifeState = kPersonDead;
    person->mLife = -30.0f;
    EXPECT_FALSE(person->Heal(100.0f));
    EXPECT_FLOAT_EQ(person->mLife, -30.0f);
}

TEST_F(PersonUpdateTest, HealOfTheHealthy)
{
    StartMission();
    RecordingPerson* civilian = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    RecordingPerson* squad = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f), kPersonRoleSquad);
    civilian->mEnergy = 500.0f;
    squad->mEnergy = 500.0f;
    // A healthy person regains energy and not life, and a civilian without contamination not even
    // that. The squad role, or a contamination as further below, opens the way: 500 + 100 = 600.
    EXPECT_FALSE(civilian->Heal(100.0f));
    EXPECT_FLOAT_EQ(civilian->mEnergy, 500.0f);
    EXPECT_TRUE(squad->Heal(100.0f));
    EXPECT_FLOAT_EQ(squad->mEnergy, 600.0f);
    civilian->mContaminated[kContaminationBiological] = 1;
    EXPECT_TRUE(civilian->Heal(100.0f));
    EXPECT_FLOAT_EQ(civilian->mEnergy, 600.0f);

    // a squad member under treatment with pending actions refuses
    squad->mUnderTreatment = 1;
    // Both conditions are needed to match the refusal tested here: the treatment mark and an
    // action waiting in the list. The energy stays at 600.
    squad->GetActionList().Insert(0, new NamedAction("EActionNOP"));
    EXPECT_FALSE(squad->Heal(100.0f));
    EXPECT_FLOAT_EQ(squad->mEnergy, 600.0f);
}

TEST_F(PersonUpdateTest, ForceFieldsBelowThousandNothingAboveTwoThousandCut)
{
    StartMission();
    struct Case
    {
        float force;
        int starts;
        float applied;
        float damage;
    };
    // The damage is 0.3 times the force applied: 1500 gives 450. A force of 5000 is first cut to
    // 2000, so its damage is 600 and not 1500. Below 1000 neither the push nor the damage happens.
    const Case cases[] = {
        {999.0f, 0, 0.0f, 0.0f}, {1500.0f, 1, 1500.0f, 450.0f}, {5000.0f, 1, 2000.0f, 600.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.force);
        // A new person per row, since the records belong to the person and would add up otherwise.
        RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        person->PushByForceField(*Field(c.force));
        EXPECT_EQ(person->physicsStarts, c.starts);
        if (c.starts == 0)
        {
            EXPECT_TRUE(person->forces.empty());
            EXPECT_TRUE(person->damages.empty());
            continue;
        }
        ASSERT_EQ(person->forces.size(), 1u);
        EXPECT_NEAR(person->forces[0].x, c.applied, 0.01f);
        EXPECT_NEAR(person->forces[0].y, 0.0f, 0.01f);
        ASSERT_EQ(person->damages.size(), 1u);
        EXPECT_EQ(person->damages[0].kind, kDamageBlow);
        EXPECT_NEAR(person->damages[0].amount, c.damage, 0.01f);
        EXPECT_EQ(person->damages[0].attackerId, -1);
        EXPECT_TRUE(person->damages[0].collapse);
    }

    // animals ignore force fields
    RecordingPerson* animal = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleAnimal);
    animal->PushByForceField(*Field(5000.0f));
    EXPECT_EQ(animal->physicsStarts, 0);
    EXPECT_TRUE(animal->damages.empty());
}

TEST_F(PersonUpdateTest, InWaterIsIgnoredWhileCrossingABridgeClearingIsNot)
{
    StartMission();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // The class name is all that marks the crossing; no bridge is in the scene.
    person->GetActionList().Insert(0, new NamedAction("EActionCrossBridge"));
    person->SetInWater(true);
    EXPECT_FALSE(person->mInWater);

    // Written directly because the setter has just refused to do it. Clearing must still work, or
    // a person who entered a bridge while marked would stay in the water.
    person->mInWater = true;
    person->SetInWater(false);
    EXPECT_FALSE(person->mInWater);

    person->GetActionList().Clear();
    person->SetInWater(true);
    EXPECT_TRUE(person->mInWater);
}

TEST_F(PersonUpdateTest, PatientSearchNeedsTheMissionsCounters)
{
    RecordingMission* mission = StartMission();
    RecordingPerson* medic = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
    RecordingPerson* near = AddPerson(kit::Vector(200.0f, 0.0f, 0.0f));
    near->mLifeState = kPersonInjured;
    RecordingPerson* nearer = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f));
    nearer->mLifeState = kPersonInjured;

    // Two injured persons are in reach, yet the search answers null because both counters are 0.
    // They act as a gate before the search, and one of them above 0 opens it.
    EXPECT_EQ(medic->FindNearestPatient(false), nullptr);

    mission->SetCounter("Contaminated Persons", 1);
    EXPECT_EQ(medic->FindNearestPatient(false), nearer);
    mission->SetCounter("Contaminated Persons", 0);
    mission->SetCounter("Injured Persons", 2);
    EXPECT_EQ(medic->FindNearestPatient(false), nearer);

    // an unclassified patient beats a nearer classified one
    nearer->mClassified = 1;
    // Classification ranks before distance: the unclassified person at 200 wins over the
    // classified one at 100.
    EXPECT_EQ(medic->FindNearestPatient(false), near);

    // treated ones are skipped; the second mark only by the strict search
    near->mTreated2 = 1;
    // mTreated2 matters only with the argument true. The strict search then passes over the better
    // patient and settles for the classified one, and with that one under treatment nobody is
    // left.
    EXPECT_EQ(medic->FindNearestPatient(false), near);
    EXPECT_EQ(medic->FindNearestPatient(true), nearer);
    nearer->mUnderTreatment = 1;
    EXPECT_EQ(medic->FindNearestPatient(true), nullptr);
}

TEST_F(PersonUpdateTest, PatientSearchSkipsWhoCannotBeTreated)
{
    RecordingMission* mission = StartMission();
    // Opens the counter gate by hand. A null result below then comes from the checks on the
    // persons themselves.
    mission->SetCounter("Injured Persons", 1);
    RecordingPerson* medic = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
    EOpenHouse* house = AddHouse();

    // From here on each person fails for a different reason and stands well within the radius of
    // 1333. If one check were missing, that person would be found.
    RecordingPerson* healthy = AddPerson(kit::Vector(50.0f, 0.0f, 0.0f));
    RecordingPerson* animal = AddPerson(kit::Vector(60.0f, 0.0f, 0.0f), kPersonRoleAnimal);
    animal->mLifeState = kPersonInjured;
    RecordingPerson* drowning = AddPerson(kit::Vector(70.0f, 0.0f, 0.0f), kPersonRoleDrowning);
    drowning->mLifeState = kPersonInjured;
    RecordingPerson* deadClassified = AddPerson(kit::Vector(80.0f, 0.0f, 0.0f));
    deadClassified->mLifeState = kPersonDead;
    deadClassified->mClassified = 1;
    RecordingPerson* indoors = AddPerson(kit::Vector(90.0f, 0.0f, 0.0f));
    indoors->mLifeState = kPersonInjured;
    indoors->SetHouse(house);
    RecordingPerson* carried = AddPerson(kit::Vector(95.0f, 0.0f, 0.0f));
    carried->mLifeState = kPersonInjured;
    carried->mCarried = 1;
    RecordingPerson* hidden = AddPerson(kit::Vector(97.0f, 0.0f, 0.0f));
    hidden->mLifeState = kPersonInjured;
    hidden->SetFlags(kObjectFlagInvisible);
    (void)healthy;
    EXPECT_EQ(medic->FindNearestPatient(false), nullptr);

    // a contaminated healthy person counts, and one beyond the radius not
    RecordingPerson* contaminated = AddPerson(kit::Vector(1300.0f, 0.0f, 0.0f));
    contaminated->mContaminated[kContaminationBiological] = 1;
    EXPECT_EQ(medic->FindNearestPatient(false), contaminated);
    // Moves the same person from 1300 to 1340, across the search radius of 1333, so nothing but
    // the distance has changed.
    Place(*contaminated, kit::Vector(1340.0f, 0.0f, 0.0f));
    EXPECT_EQ(medic->FindNearestPatient(false), nullptr);

    // in a house, only persons in a house
    medic->SetHouse(house);
    EXPECT_EQ(medic->FindNearestPatient(false), indoors);
}

TEST_F(PersonUpdateTest, ResolveHouseTakesTheMapReadersHouse)
{
    EOpenHouse* house = AddHouse();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // The map reader leaves just an identifier here, since the house may not exist yet at that
    // time. ResolveHouse turns it into the real link and resets the field to -1, so it is used up.
    person->mMapHouseId = house->GetId();
    person->ResolveHouse();
    EXPECT_EQ(person->GetHouse(), house);
    EXPECT_EQ(person->mHouseId, house->GetId());
    EXPECT_EQ(person->mMapHouseId, -1);

    RecordingPerson* stray = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // An identifier that names no object. It is dropped and not kept for a later try, and the
    // person ends up without a house.
    stray->mMapHouseId = 987654;
    stray->ResolveHouse();
    EXPECT_EQ(stray->GetHouse(), nullptr);
    EXPECT_EQ(stray->mHouseId, -1);
    EXPECT_EQ(stray->mMapHouseId, -1);
}

TEST_F(PersonUpdateTest, CheatRunRaisesOnlyLevelZero)
{
    RecordingPerson* fresh = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    RecordingPerson* veteran = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f));
    veteran->SetUpgradeLevel(2);
    ConsoleCommand* command = CommandManager::GetInstance()->FindCommand(BLString("cheat_run"));
    ASSERT_NE(command, nullptr);
    // The command takes no argument and works on the persons in the scene. It lifts level 0 to 1
    // and must not pull the veteran at level 2 down.
    EXPECT_TRUE(command->Execute(BLString("")));
    EXPECT_EQ(fresh->mUpgradeLevel, 1);
    EXPECT_EQ(veteran->mUpgradeLevel, 2);
}

TEST_F(PersonUpdateTest, DiverInWaterMovesByTheCurrent)
{
    RecordingPerson* diver = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
    diver->GetRole()->mIsDiver = 1;
    mScene->SetCurrent(kit::Vector(-1.0f, 0.0f, 0.0f), 1.5f, 0.5f);
    // The speed on land, taken before the water mark is set, as the base for the comparison.
    const float dry = diver->GetMoveSpeed();
    diver->mInWater = true;
    // facing along x, against the current
    EXPECT_NEAR(diver->GetMoveSpeed(), dry * mScene->GetCurrentFactor(kit::Vector(1.0f, 0.0f, 0.0f)), 1e-4f);
    // Makes sure the current has an effect at all. With a factor of 1 the check above would hold
    // even if the current were ignored.
    EXPECT_NE(diver->GetMoveSpeed(), dry);
    // no diver: the role's own speed (in water too), without the current
    diver->GetRole()->mIsDiver = 0;
    EXPECT_FLOAT_EQ(diver->GetMoveSpeed(), diver->GetRole()->GetSpeed());
}

TEST_F(PersonUpdateTest, AimMarkerFollowsTheMouseWhileASelectedPersonAims)
{
    StartMission();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
    auto* aim = new EActionPrepareAim();
    aim->Init(person);
    person->GetActionList().Insert(0, aim);
    kit::GetInputDeviceManager().GetMouse().SetPosition(320.0f, 240.0f);

    // Selected and with the aiming action at the head of the list, but not yet in its aiming
    // stage, so the person does not count as aiming and no marker is created.
    person->mSelectionMask = 1;
    person->Update();
    EXPECT_EQ(person->mAiming, 0);
    EXPECT_EQ(mScene->FindCrosshair(), nullptr);

    aim->SetStage(EActionPrepareAim::kAimingStage);
    person->Update();
    EXPECT_EQ(person->mAiming, 1);
    // The marker comes into being at the first update that needs it and is placed at the mouse
    // position set above.
    ECrosshair* marker = mScene->FindCrosshair();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetShown(), 1);
    EXPECT_FLOAT_EQ(marker->GetCentre().x, 320.0f);
    EXPECT_FLOAT_EQ(marker->GetCentre().y, 240.0f);

    // not selected: aiming, but the marker is not placed
    marker->SetShown(0);
    person->mSelectionMask = 0;
    person->Update();
    EXPECT_EQ(marker->GetShown(), 0);
}

TEST_F(PersonUpdateTest, PushHelpersRefuseBehindAHeadThatCannotBeInterrupted)
{
    StartMission();
    RecordingPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* busy = new NamedAction("EActionNOP");
    // With this the current head may not be pushed aside. Both helpers then answer null when asked
    // to insert in front and leave the list as it was.
    busy->SetInterruptible(false);
    person->GetActionList().Insert(0, busy);
    EXPECT_EQ(person->PushStandUpAction(4, 3.0f), nullptr);
    EXPECT_EQ(person->PushInterruptAnimAction(5, BLString("cough"), true), nullptr);
    EXPECT_EQ(person->GetCurrentAction(), busy);

    // appended behind it
    EXPECT_NE(person->PushInterruptAnimAction(0, BLString("cough"), true), nullptr);
    EXPECT_EQ(person->GetActionCount(), 2);

    // a ragdoll gets up, but plays no interrupting animation
    person->GetActionList().Clear();
    // Set directly, without starting the physics. The same state that rules out an interrupting
    // animation is the one a stand-up action is for.
    person->mPhysicsDriven = true;
    EXPECT_EQ(person->PushInterruptAnimAction(0, BLString("cough"), true), nullptr);
    EAction* standUp = person->PushStandUpAction(1, 3.0f);
    ASSERT_NE(standUp, nullptr);
    EXPECT_STREQ(standUp->GetClassName(), "EActionStandUp");
}

} // namespace
