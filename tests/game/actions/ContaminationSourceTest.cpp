// The contamination sources: who is exposed (the flat box query, then the
// 3-D radius; bound, carried and contaminated persons skipped), following
// an object or a vehicle 50 above it, pausing while carried, the set-up's
// refusals and the saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionContaminationByObject.h"
#include "game/actions/EActionContaminationByVehicle.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "platform/kit/KitGame.h"
#include "render/GameEntities.h"

#include <string>
#include <vector>

namespace contaminationtest
{

using combattest::CombatPerson;
using combattest::CombatTest;
using combattest::CombatVehicle;

// A person that counts its exposures; with resistance 1 it stays clean,
// with resistance 0 the first exposure contaminates it.
class ExposedPerson : public EPerson
{
public:
    // Notes the call before the real rule runs, so an exposure counts even when the resistance
    // keeps the person clean.
    void TryContaminate(int32_t kind, int32_t causeId) override
    {
        exposures.emplace_back(kind, causeId);
        EPerson::TryContaminate(kind, causeId);
    }
    std::vector<std::pair<int32_t, int32_t>> exposures;
};

class ContaminationSourceTest : public CombatTest
{
protected:
    // Makes a person that counts exposures and places it like the fixture's other persons. The
    // default resistance of 1 keeps it clean, so it can be exposed again and again.
    ExposedPerson* AddExposed(const kit::Vector& at, float resistance = 1.0f)
    {
        auto* person = new ExposedPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        Place(*person, at, 10.0f, 180.0f);
        // The three contamination kinds, 0 to 2, have their resistances side by side from the
        // radiation entry on.
        for (int32_t kind = 0; kind < 3; ++kind)
            person->mResistance[kDamageRadiation + kind] = resistance;
        ERouteFinder::GetInstance()->AddObject(person);
        return person;
    }
    // A plain object at the point whose entity runs a particle effect.
    EObject* AddSource(const kit::Vector& at)
    {
        auto* object = new EObject();
        EXPECT_EQ(mScene->AddActor(object, false), object);
        Place(*object, at, 10.0f, 10.0f);
        // The emitter below is created by its class name, so the entity classes have to be
        // registered first.
        EXPECT_TRUE(GameEntityClassesRegistered());
        kit::Entity* entity = kit::GetGame().CreateEntity("Emitter_cl", at, nullptr, "");
        Emitter* emitter = AsEmitter(entity);
        EXPECT_NE(emitter, nullptr);
        // An expectation does not end the function, so the null case needs its own guard.
        if (emitter != nullptr)
        {
            ParticleEffect* effect = ParticleManager::GetInstance()->CreateEffect("gas01");
            // Started here so that a later stop or restart by the action can be seen.
            effect->Start();
            emitter->SetParticleEffect(effect);
        }
        // From here on the object's particle effect is the emitter's.
        object->SetEntity(entity);
        return object;
    }
    // An object without an effect also counts as stopped. A false answer therefore proves that an
    // effect exists and runs, while a true one doesn't prove that it exists.
    static bool EffectStopped(const EGenericObject& object)
    {
        const ParticleEffect* effect = object.GetParticleEffect();
        return effect == nullptr || effect->IsStopped();
    }
};

// The source stands at the origin with kind 1 and radius 300. The corner person is inside the box
// of 300 to either side, but the square root of 250² + 250² is about 353, so the radius test has
// to drop it.
TEST_F(ContaminationSourceTest, ExposesThePersonsWithinTheRadiusEveryTick)
{
    EObject* barrel = AddSource(kit::Vector(0.0f, 0.0f, 0.0f));
    // in the box but 353 away; in range; out of the box; in range but each
    // spoiled in one way
    ExposedPerson* corner = AddExposed(kit::Vector(250.0f, 250.0f, 0.0f));
    ExposedPerson* near = AddExposed(kit::Vector(200.0f, 0.0f, 0.0f));
    ExposedPerson* far = AddExposed(kit::Vector(400.0f, 0.0f, 0.0f));
    ExposedPerson* bound = AddExposed(kit::Vector(0.0f, 100.0f, 0.0f));
    // The ids given to the bound and the carried person name no actor made in this test; being set
    // is enough to spare the person.
    bound->mLinkedVehicleId = 999;
    ExposedPerson* carried = AddExposed(kit::Vector(0.0f, -100.0f, 0.0f));
    carried->mCarrierId = 998;
    ExposedPerson* dirty = AddExposed(kit::Vector(-100.0f, 0.0f, 0.0f));
    // Kind 2 while the source spreads kind 1: being contaminated with another kind spares the
    // person too.
    dirty->mContaminated[2] = 1;

    // Without a followed object the barrel itself is the source and stays where it is.
    auto* source = barrel->PushAction<EActionContaminationByObject>(0, nullptr, 1, 300.0f);
    ASSERT_NE(source, nullptr);
    for (int32_t tick = 1; tick <= 3; ++tick)
    {
        EXPECT_EQ(source->Update(), kActionRunning);
        // One exposure an update, with no pause in between.
        EXPECT_EQ(near->exposures.size(), static_cast<size_t>(tick));
    }
    // The kind comes first, then the cause, which is -1 for this source.
    EXPECT_EQ(near->exposures.front(), std::make_pair(1, -1));
    for (const ExposedPerson* spared : {corner, far, bound, carried, dirty})
        EXPECT_TRUE(spared->exposures.empty());
    EXPECT_FALSE(near->IsContaminated());

    // a person without resistance is contaminated with the source's kind,
    // and then skipped by every source, also one of another kind
    ExposedPerson* weak = AddExposed(kit::Vector(0.0f, 150.0f, 0.0f), 0.0f);
    EXPECT_EQ(source->Update(), kActionRunning);
    EXPECT_EQ(weak->mContaminated[1], 1);
    EObject* other = AddSource(kit::Vector(50.0f, 150.0f, 0.0f));
    auto* atomic = other->PushAction<EActionContaminationByObject>(0, nullptr, 0, 300.0f);
    ASSERT_NE(atomic, nullptr);
    EXPECT_EQ(atomic->Update(), kActionRunning);
    EXPECT_EQ(source->Update(), kActionRunning);
    // Both sources have the weak person in range, at 150 and at 50, yet the count stays at its
    // first exposure.
    EXPECT_EQ(weak->exposures.size(), 1u);
    EXPECT_EQ(weak->mContaminated[0], 0);
}

TEST_F(ContaminationSourceTest, ALiftedBarrelPausesAndStartsAgainWhenSetDown)
{
    EObject* barrel = AddSource(kit::Vector(0.0f, 0.0f, 0.0f));
    ExposedPerson* near = AddExposed(kit::Vector(100.0f, 0.0f, 0.0f));
    auto* source = barrel->PushAction<EActionContaminationByObject>(0, nullptr, 0, 300.0f);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(barrel->GetParticleEffect(), nullptr);
    // The effect has been started before this point, so restarts are counted from here and not
    // from zero.
    const int32_t starts = barrel->GetParticleEffect()->GetStartCount();

    barrel->mCarrierId = 77;
    // The second round checks that the source stays paused and keeps answering running, as an
    // ended action could not start again.
    for (int32_t tick = 0; tick < 2; ++tick)
    {
        EXPECT_EQ(source->Update(), kActionRunning);
        EXPECT_TRUE(EffectStopped(*barrel));
        EXPECT_FALSE(source->IsEffectRunning());
    }
    EXPECT_TRUE(near->exposures.empty());

    barrel->mCarrierId = -1;
    EXPECT_EQ(source->Update(), kActionRunning);
    EXPECT_FALSE(EffectStopped(*barrel));
    EXPECT_TRUE(source->IsEffectRunning());
    EXPECT_EQ(barrel->GetParticleEffect()->GetStartCount(), starts + 1);
    // The update that restarts the effect also exposes: there is no idle tick after the barrel is
    // set down.
    EXPECT_EQ(near->exposures.size(), 1u);
    // running on, the effect is not started again
    EXPECT_EQ(source->Update(), kActionRunning);
    EXPECT_EQ(barrel->GetParticleEffect()->GetStartCount(), starts + 1);
}

// Runs the same course for both classes, with a cloud that is moved to what it follows. The
// followed one is at height 20, so the cloud's height becomes 20 + 50 = 70.
TEST_F(ContaminationSourceTest, FollowsFiftyAboveAndEndsForGoodWhenTheFollowedIsGone)
{
    struct Case
    {
        const char* what;
        bool vehicle;
    };
    for (const Case c : {Case{"object", false}, Case{"vehicle", true}})
    {
        SCOPED_TRACE(c.what);
        EObject* cloud = AddSource(kit::Vector(0.0f, 0.0f, 0.0f));
        EGenericObject* followed = nullptr;
        EAction* source = nullptr;
        if (c.vehicle)
        {
            followed = AddVehicle(kit::Vector(500.0f, 0.0f, 20.0f));
            source = cloud->PushAction<EActionContaminationByVehicle>(4, followed, 1, 200.0f);
        }
        else
        {
            followed = AddSource(kit::Vector(500.0f, 0.0f, 20.0f));
            source = cloud->PushAction<EActionContaminationByObject>(4, followed, 1, 200.0f);
        }
        ASSERT_NE(source, nullptr);
        // 600 from the cloud's first place but about 112 from its new one (100 across, 50 up),
        // with a radius of 200. An exposure in the first update shows that the cloud moves before
        // it looks for persons.
        ExposedPerson* near = AddExposed(kit::Vector(600.0f, 0.0f, 20.0f));
        EXPECT_EQ(source->Update(), kActionRunning);
        EXPECT_FLOAT_EQ(cloud->GetPosition().x, 500.0f);
        EXPECT_FLOAT_EQ(cloud->GetHeightOffset(), 70.0f);
        EXPECT_EQ(near->exposures.size(), 1u);

        // a carried followed object pauses the source
        followed->mCarrierId = 5;
        EXPECT_EQ(source->Update(), kActionRunning);
        EXPECT_TRUE(EffectStopped(*cloud));
        EXPECT_EQ(near->exposures.size(), 1u);
        followed->mCarrierId = -1;

        const kit::Vector before = cloud->GetPosition();
        mScene->RemoveActor(followed);
        // The answer asks for the owner's removal, but the update doesn't carry it out: the cloud
        // is still in the scene and has not moved.
        EXPECT_EQ(source->Update(), kActionDoneRemoveOwner);
        EXPECT_EQ(cloud->GetPosition().x, before.x);
        EXPECT_NE(mScene->GetGenericObject(cloud->GetId()), nullptr);
        // Clears the scene for the second case, where a leftover cloud or person would stand at
        // the same points.
        mScene->RemoveActor(near);
        mScene->RemoveActor(cloud);
    }
}

// Unlike a lifted barrel, a carried vehicle that is itself the source keeps its effect flag on;
// just the exposures are left out. The first update after the release exposes again.
TEST_F(ContaminationSourceTest, AVehicleOwnerSkipsWhileCarriedAndLeavesItsEffect)
{
    CombatVehicle* car = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    ExposedPerson* near = AddExposed(kit::Vector(100.0f, 0.0f, 0.0f));
    auto* source = car->PushAction<EActionContaminationByVehicle>(0, nullptr, 2, 300.0f);
    ASSERT_NE(source, nullptr);
    car->mCarrierId = 9;
    EXPECT_EQ(source->Update(), kActionRunning);
    EXPECT_TRUE(near->exposures.empty());
    EXPECT_TRUE(source->IsEffectRunning());
    car->mCarrierId = -1;
    EXPECT_EQ(source->Update(), kActionRunning);
    EXPECT_EQ(near->exposures, (std::vector<std::pair<int32_t, int32_t>>{{2, -1}}));
}

TEST_F(ContaminationSourceTest, TheObjectSourceRefusesOwnersAndFollowedThatAreNoObjects)
{
    EObject* barrel = AddSource(kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* other = AddSource(kit::Vector(100.0f, 0.0f, 0.0f));
    CombatVehicle* car = AddVehicle(kit::Vector(500.0f, 0.0f, 0.0f));
    CombatPerson* person = AddPerson(kit::Vector(900.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    struct Case
    {
        const char* what;
        EGenericObject* owner;
        EGenericObject* followed;
        bool made;
    };
    for (const Case& c :
         {Case{"object alone", barrel, nullptr, true}, Case{"object after object", barrel, other, true},
          Case{"vehicle owner", car, nullptr, false}, Case{"person owner", person, nullptr, false},
          Case{"after a vehicle", barrel, car, false}, Case{"after a person", barrel, person, false}})
    {
        SCOPED_TRACE(c.what);
        // The barrel is the owner in several cases, so its earlier actions go first; HasActions
        // then speaks for this push alone.
        c.owner->ClearActions();
        EAction* made = c.owner->PushAction<EActionContaminationByObject>(0, c.followed, 0, 100.0f);
        EXPECT_EQ(made != nullptr, c.made);
        // A refused action must not stay behind in the owner's list.
        EXPECT_EQ(c.owner->HasActions(), c.made);
    }
    // the vehicle source refuses nothing
    for (EGenericObject* owner : {static_cast<EGenericObject*>(barrel), static_cast<EGenericObject*>(car),
                                  static_cast<EGenericObject*>(person)})
    {
        owner->ClearActions();
        // The last owner follows itself here, and even that is accepted.
        EXPECT_NE(owner->PushAction<EActionContaminationByVehicle>(0, person, 0, 100.0f), nullptr);
    }
}

TEST_F(ContaminationSourceTest, InfoAndSavedStateRoundTrip)
{
    EObject* cloud = AddSource(kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* barrel = AddSource(kit::Vector(300.0f, 0.0f, 0.0f));
    auto* source = cloud->PushAction<EActionContaminationByObject>(0, barrel, 2, 250.0f);
    ASSERT_NE(source, nullptr);
    // Pausing switches the effect flag off, so the saved record holds a flag that differs from
    // that of a running source.
    barrel->mCarrierId = 3;
    EXPECT_EQ(source->Update(), kActionRunning);

    EActionInfo info;
    source->GetInfo(&info);
    EXPECT_EQ(info.mOwner, cloud);
    // The slots are the followed id, the kind, the radius and the effect flag, in the same order
    // as in the record.
    EXPECT_EQ(info.GetObjectId(0), barrel->GetId());
    EXPECT_EQ(info.GetInt(1), 2);
    EXPECT_FLOAT_EQ(info.GetFloat(2), 250.0f);
    EXPECT_FALSE(info.GetFlag(3));

    // common part, then id, kind as a count, radius, flag
    const std::string record = SaveRecordOf(*source);
    const size_t common = CommonRecordSize(*source);
    // Three values of 4 bytes and a flag of 1 make 13. The common part is measured by saving the
    // same action through its base class.
    ASSERT_EQ(record.size(), common + 13);
    // The record of an object source is read into a vehicle source, so the two classes have to
    // keep the same layout.
    EActionContaminationByVehicle copy;
    ASSERT_TRUE(ReadSaveRecord(copy, record));
    EXPECT_EQ(copy.GetFollowedId(), barrel->GetId());
    EXPECT_EQ(copy.GetKind(), 2);
    EXPECT_FLOAT_EQ(copy.GetRadius(), 250.0f);
    EXPECT_FALSE(copy.IsEffectRunning());
    // The cuts leave from 0 to 12 of the 13 bytes, so a record lacking just its flag is refused
    // too.
    for (size_t cut = common; cut < record.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        EActionContaminationByObject shortened;
        EXPECT_FALSE(ReadSaveRecord(shortened, record.substr(0, cut)));
    }
}

} // namespace contaminationtest
