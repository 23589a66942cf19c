// The burning bottle's check: it waits while flying, bursts on contact or
// at rest, heats the fire objects within the radius with the culprit
// (never a helicopter's; in free play never a demonstrator's), sounds when
// it caught any, applies the "Molotov" blast when that material exists,
// hides the bottle and ends for good once its effect has died out; and its
// saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionCheckMolotov.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "game/scene/EMaterial.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

using combattest::CombatTest;

class CheckMolotovTest : public CombatTest
{
protected:
    void TearDown() override
    {
        mGame->SetFreeplay(false);
        CombatTest::TearDown();
    }
    EObject* AddBottle(const kit::Vector& at)
    {
        auto* bottle = new EObject();
        EXPECT_EQ(mScene->AddActor(bottle, false), bottle);
        Place(*bottle, at, 2.0f, 4.0f);
        bottle->mPhysicsSettled = false;
        return bottle;
    }
    // A fire object at the point on the owner (or free), in the scene.
    EFireObject* AddFire(EGenericObject* owner, const kit::Vector& at)
    {
        auto* fire = new EFireObject(at, 20.0f, 40.0f, "Standard");
        EXPECT_EQ(mScene->AddActor(fire, false), fire);
        // a burning-ready fire object stands in the grid
        mScene->GetGrid().InsertActor(fire);
        if (owner != nullptr)
        {
            fire->SetOwner(owner);
            owner->mFireObjects.push_back(fire);
        }
        return fire;
    }
};

} // namespace

TEST_F(CheckMolotovTest, TheBottleBurstsOnContactOrAtRestAndHeatsWhatIsNotSpared)
{
    const struct
    {
        bool freeplay;
        bool contact; // else at rest
    } cases[] = {{false, true}, {false, false}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.freeplay);
        mScene->Clear();
        mGame->SetFreeplay(c.freeplay);
        EObject* bottle = AddBottle(kit::Vector(0.0f, 0.0f, 0.0f));
        EObject* shed = new EObject();
        ASSERT_EQ(mScene->AddActor(shed, false), shed);
        Place(*shed, kit::Vector(150.0f, 0.0f, 0.0f), 10.0f, 20.0f);
        EFireObject* onShed = AddFire(shed, kit::Vector(150.0f, 0.0f, 0.0f));
        EFireObject* free = AddFire(nullptr, kit::Vector(0.0f, 120.0f, 0.0f));
        EFireObject* far = AddFire(nullptr, kit::Vector(700.0f, 0.0f, 0.0f));
        std::vector<EFireObject*> helicopters;
        for (int32_t kind : {16, 22, 102})
            helicopters.push_back(AddFire(AddVehicle(kit::Vector(-150.0f, 0.0f, 0.0f), kind),
                                          kit::Vector(-150.0f, 0.0f, 0.0f)));
        EFireObject* car =
            AddFire(AddVehicle(kit::Vector(0.0f, -150.0f, 0.0f), 14), kit::Vector(0.0f, -150.0f, 0.0f));
        auto* demonstrator = AddPerson(kit::Vector(100.0f, 100.0f, 0.0f), kPersonRoleCivilian);
        demonstrator->SetName(BLWString(u"Person_Demonstrant"));
        EFireObject* onDemonstrator = AddFire(demonstrator, kit::Vector(100.0f, 100.0f, 0.0f));

        auto* check = bottle->PushAction<EActionCheckMolotov>(0, 2000.0f, 250.0f, 77);
        ASSERT_NE(check, nullptr);
        const int32_t sounds = SoundCount();
        // flying: nothing yet
        EXPECT_EQ(check->Update(), kActionRunning);
        EXPECT_EQ(check->GetState(), EActionCheckMolotov::kStateFlying);
        EXPECT_FALSE(bottle->IsHidden());
        if (c.contact)
            bottle->mContactHit = true;
        else
            bottle->mPhysicsSettled = true;
        EXPECT_EQ(check->Update(), kActionRunning);
        EXPECT_EQ(check->GetState(), EActionCheckMolotov::kStateBurst);
        ASSERT_NE(check->GetExplosion(), nullptr);
        EXPECT_EQ(check->GetExplosion()->GetName(), "explosioncar01");
        EXPECT_TRUE(bottle->IsHidden());
        EXPECT_EQ(SoundCount(), sounds + 1);

        for (EFireObject* heated : {onShed, free, car})
        {
            EXPECT_EQ(heated->GetHeatInput(), 2000.0f);
            EXPECT_EQ(heated->GetCulpritId(), 77);
        }
        for (EFireObject* spared : helicopters)
        {
            EXPECT_EQ(spared->GetHeatInput(), 0.0f);
            EXPECT_EQ(spared->GetCulpritId(), -1);
        }
        EXPECT_EQ(far->GetHeatInput(), 0.0f);
        EXPECT_EQ(onDemonstrator->GetHeatInput(), c.freeplay ? 0.0f : 2000.0f);

        // until the effect has died out (a continuous layer runs until then)
        const_cast<ParticleEffect*>(check->GetExplosion())->AddLayer(ParticleLayerDesc());
        EXPECT_EQ(check->Update(), kActionRunning);
        const_cast<ParticleEffect*>(check->GetExplosion())->SetFinished(true);
        EXPECT_EQ(check->Update(), kActionDoneRemoveOwner);
    }
}

TEST_F(CheckMolotovTest, NothingCaughtPlaysNoSoundAndTheMaterialGivesTheBlast)
{
    // no fire object around: no sound
    EObject* lonely = AddBottle(kit::Vector(-3000.0f, 0.0f, 0.0f));
    lonely->mContactHit = true;
    auto* quiet = lonely->PushAction<EActionCheckMolotov>(0, 2000.0f, 250.0f, -1);
    const int32_t sounds = SoundCount();
    EXPECT_EQ(quiet->Update(), kActionRunning);
    EXPECT_EQ(SoundCount(), sounds);
    EXPECT_TRUE(lonely->IsHidden());

    // without the material nobody is blown over
    EObject* bottle = AddBottle(kit::Vector(0.0f, 0.0f, 0.0f));
    bottle->mContactHit = true;
    auto* bystander = AddPerson(kit::Vector(30.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    bystander->PushAction<EActionWait>(0, 30.0f);
    auto* check = bottle->PushAction<EActionCheckMolotov>(0, 2000.0f, 250.0f, -1);
    EXPECT_EQ(check->Update(), kActionRunning);
    EXPECT_TRUE(bottle->IsHidden());
    EXPECT_TRUE(bystander->HasActions());

    // with the material, a person beside the bottle is blown at
    EMaterial* material = mScene->AddMaterial(EActionCheckMolotov::kMaterial);
    ASSERT_NE(material, nullptr);
    material->mBlastRadius = 300.0f;
    material->mBlastForce = 500.0f;
    EObject* second = AddBottle(kit::Vector(1000.0f, 0.0f, 0.0f));
    second->mContactHit = true;
    auto* near = AddPerson(kit::Vector(1030.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    near->PushAction<EActionWait>(0, 30.0f);
    auto* blast = second->PushAction<EActionCheckMolotov>(0, 2000.0f, 250.0f, -1);
    EXPECT_EQ(blast->Update(), kActionRunning);
    // thrown off its feet: its actions are gone
    EXPECT_FALSE(near->HasActions());
}

TEST_F(CheckMolotovTest, TheSavedStateKeepsTheEffectAndDamagedOnesAreRefused)
{
    EObject* bottle = AddBottle(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* check = bottle->PushAction<EActionCheckMolotov>(0, 1500.0f, 200.0f, 12);
    for (bool burst : {false, true})
    {
        SCOPED_TRACE(burst);
        if (burst)
        {
            bottle->mContactHit = true;
            check->Update();
        }
        EActionCheckMolotov loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, SaveRecordOf(*check)));
        EXPECT_EQ(loaded.GetHeat(), 1500.0f);
        EXPECT_EQ(loaded.GetRadius(), 200.0f);
        EXPECT_EQ(loaded.GetCulprit(), 12);
        EXPECT_EQ(loaded.GetState(), burst ? 1 : 0);
        EXPECT_EQ(loaded.GetExplosion() != nullptr, burst);
        const size_t size = SaveRecordOf(*check).size();
        const std::string bytes = SaveRecordOf(*check);
        for (size_t cut = CommonRecordSize(*check); cut < size; ++cut)
        {
            EActionCheckMolotov damaged;
            EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
        }
    }
}
