// The rescue dog's dig: done at once outside snow, the snow effect and the
// dig time inside, the effect gone with Stop and with the action, the push
// by the squad role's name, and the saved state that starts the effect
// again.

#include "PersonActionsFixture.h"
#include "game/actions/EActionDogDig.h"
#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/world/EActorTypes.h"
#include "render/ParticleManager.h"

namespace
{

class DogDigTest : public PersonActionsTest
{
protected:
    void SetUp() override
    {
        PersonActionsTest::SetUp();
        mParticles = ParticleManager::Create();
    }
    void TearDown() override
    {
        PersonActionsTest::TearDown();
        ParticleManager::Destroy();
    }
    // A square area 200 wide around the point; with or without snow.
    EVirtualObject* Area(const kit::Vector& centre, bool snow)
    {
        auto* area = EActor::AsVirtualObject(mScene->CreateVirtualObject());
        EPolygon outline;
        outline.AddPoint(centre.x - 100.0f, centre.y - 100.0f, 0.0f, false);
        outline.AddPoint(centre.x + 100.0f, centre.y - 100.0f, 0.0f, false);
        outline.AddPoint(centre.x + 100.0f, centre.y + 100.0f, 0.0f, false);
        outline.AddPoint(centre.x - 100.0f, centre.y + 100.0f, 0.0f, false);
        area->SetOutline(outline);
        area->mSnowEffects = snow;
        area->ResetBoundingBox();
        area->ExtendBoundingBox(kit::Vector(centre.x - 100.0f, centre.y - 100.0f, 0.0f, 1.0f),
                                kit::Vector(centre.x + 100.0f, centre.y + 100.0f, 512.0f, 1.0f));
        mScene->GetGrid().RemoveActor(area, true);
        mScene->GetGrid().InsertActor(area);
        // an inactive area occupies no cells
        area->SetActive(true);
        return area;
    }
    // A dog whose box stands around it, as a model would give it.
    boarding::BoardingPerson* DogAt(const kit::Vector& at)
    {
        auto* dog = AddDog(at);
        dog->ResetBoundingBox();
        dog->ExtendBoundingBox(at - kit::Vector(10.0f, 10.0f, 0.0f), at + kit::Vector(10.0f, 10.0f, 20.0f));
        return dog;
    }
    ParticleManager* mParticles = nullptr;
};

TEST_F(DogDigTest, OutsideSnowTheDigEndsInTheSameTickWithoutEffect)
{
    auto* dog = DogAt(kit::Vector(0.0f, 0.0f, 0.0f));
    // an area without snow and a snowy one elsewhere do not count
    Area(kit::Vector(0.0f, 0.0f, 0.0f), false);
    Area(kit::Vector(500.0f, 0.0f, 0.0f), true);
    EActionDogDig* dig = dog->PushAction<EActionDogDig>(0, 3.0f);
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->Update(), kActionDone);
    EXPECT_EQ(dig->GetEffect(), nullptr);
    EXPECT_EQ(mParticles->GetEffectCount(), 0);
    EXPECT_EQ(Played(*dog), std::vector<std::string>{});
}

TEST_F(DogDigTest, InsideSnowTheDogDigsWithTheEffectForTheDigTime)
{
    auto* dog = DogAt(kit::Vector(0.0f, 20.0f, 0.0f));
    Area(kit::Vector(0.0f, 0.0f, 0.0f), true);
    ASSERT_TRUE(EActionDogDig::IsInSnow(*dog));
    auto dig = std::make_unique<EActionDogDig>();
    ASSERT_TRUE(dig->Init(dog, 1.0f));
    EXPECT_EQ(dig->Update(), kActionRunning);
    ASSERT_NE(dig->GetEffect(), nullptr);
    EXPECT_EQ(dig->GetEffect()->GetName(), "dogsnow01");
    EXPECT_EQ(Played(*dog), (std::vector<std::string>{"findperson"}));
    // a quarter second per tick: three more ticks dig, the fourth ends
    EXPECT_EQ(dig->Update(), kActionRunning);
    EXPECT_EQ(dig->Update(), kActionRunning);
    EXPECT_EQ(dig->Update(), kActionDone);
    EXPECT_EQ(mParticles->GetEffectCount(), 1);
    dig->Stop(false);
    EXPECT_EQ(dig->GetEffect(), nullptr);
    EXPECT_EQ(mParticles->GetEffectCount(), 0);

    // the action that goes takes its effect along
    auto second = std::make_unique<EActionDogDig>();
    ASSERT_TRUE(second->Init(dog, 1.0f));
    EXPECT_EQ(second->Update(), kActionRunning);
    EXPECT_EQ(mParticles->GetEffectCount(), 1);
    second.reset();
    EXPECT_EQ(mParticles->GetEffectCount(), 0);
}

TEST_F(DogDigTest, TheSquadRolesPushByNameMakesTheRealDig)
{
    auto* dog = AddDog(kit::Vector(0.0f, 0.0f, 0.0f));
    EAction* pushed = ActionPush::PushByName(*dog, 0, "EActionDogDig",
                                             [](EAction& action, EGenericObject* owner)
                                             { return action.InitDogDig(owner, 3.0f); });
    ASSERT_NE(pushed, nullptr);
    auto* dig = dynamic_cast<EActionDogDig*>(pushed);
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->GetTimeLeft(), 3.0f);
    EXPECT_FALSE(dig->IsStartedDigging());
}

TEST_F(DogDigTest, ALoadedDigStartsItsEffectAgain)
{
    auto* dog = DogAt(kit::Vector(0.0f, 0.0f, 0.0f));
    Area(kit::Vector(0.0f, 0.0f, 0.0f), true);
    EActionDogDig dig;
    ASSERT_TRUE(dig.Init(dog, 2.0f));
    ASSERT_EQ(dig.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(dig);
    auto loaded = Reload<EActionDogDig>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTimeLeft(), 1.75f);
    EXPECT_FALSE(loaded->IsStartedDigging());
    EXPECT_EQ(loaded->GetEffect(), nullptr);
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    EXPECT_EQ(loaded->Update(), kActionRunning);
    EXPECT_NE(loaded->GetEffect(), nullptr);
    EXPECT_EQ(mParticles->GetEffectCount(), 2);
    ExpectCutRecordsRefused<EActionDogDig>(saved);
}

} // namespace
