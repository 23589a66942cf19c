// The flash grenade's fuse on the grenade object: the smoke, the flash,
// bang and screen flash, who is stunned (never the squad or the injured;
// vehicles only with cheat_hegren), the mission's radius and notice, the
// end for good ten seconds later, and the saved state during the fuse and
// after the flash.

#include "CombatTestFixture.h"
#include "game/actions/EActionFlashExplosion.h"
#include "game/actions/EActionSetStunned.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EWeather.h"
#include "game/objects/EObject.h"
#include "game/world/SceneGrid.h"
#include "render/ParticleLayerDesc.h"

namespace
{

using combattest::CombatPerson;
using combattest::CombatTest;
using combattest::CombatVehicle;

class FlashExplosionTest : public CombatTest
{
protected:
    EObject* AddGrenade(const kit::Vector& at)
    {
        auto* grenade = new EObject();
        EXPECT_EQ(mScene->AddActor(grenade, false), grenade);
        Place(*grenade, at, 2.0f, 4.0f);
        return grenade;
    }
    // Shows the grid cells around the origin.
    void ShowCellsAroundOrigin()
    {
        mScene->GetGrid().UpdateVisibleArea(
            kit::Vector(-2000.0f, -2000.0f, 0.0f), kit::Vector(2000.0f, -2000.0f, 0.0f),
            kit::Vector(2000.0f, 2000.0f, 0.0f), kit::Vector(-2000.0f, 2000.0f, 0.0f));
    }
    static bool IsStunnedHead(EGenericObject& object)
    {
        const EAction* head = object.GetCurrentAction();
        return head != nullptr && head->IsClass("EActionSetStunned");
    }
};

TEST_F(FlashExplosionTest, TheFuseSmokesThenFlashesStunsHidesAndEndsForGoodTenSecondsLater)
{
    ShowCellsAroundOrigin();
    EObject* grenade = AddGrenade(kit::Vector(100.0f, 100.0f, 0.0f));
    CombatPerson* civilian = AddPerson(kit::Vector(200.0f, 100.0f, 0.0f), kPersonRoleCivilian);
    CombatPerson* gangster = AddPerson(kit::Vector(100.0f, 250.0f, 0.0f), kPersonRoleGangster);
    gangster->PlayAnimation(BLString("walk"), 1, 0, 0);
    gangster->PushAction<EActionWait>(0, 30.0f);
    CombatPerson* squad = AddPerson(kit::Vector(150.0f, 100.0f, 0.0f), kPersonRoleSquad);
    CombatPerson* injured = AddPerson(kit::Vector(100.0f, 50.0f, 0.0f), kPersonRoleCivilian);
    injured->mLifeState = kPersonInjured;
    CombatPerson* far = AddPerson(kit::Vector(100.0f, 800.0f, 0.0f), kPersonRoleCivilian);
    CombatVehicle* car = AddVehicle(kit::Vector(0.0f, 100.0f, 0.0f));

    auto* fuse = grenade->PushAction<EActionFlashExplosion>(0, 4.0f);
    ASSERT_NE(fuse, nullptr);
    ASSERT_NE(grenade->GetSmoke(), nullptr);
    const int32_t sounds = SoundCount();

    // 4 s are 8 ticks: the eighth update flashes
    for (int k = 1; k < 8; ++k)
    {
        EXPECT_EQ(fuse->Update(), kActionRunning);
        EXPECT_EQ(fuse->GetFlash(), nullptr);
    }
    grenade->SetTransformRaw(kit::Vector(110.0f, 100.0f, 0.0f), kit::Matrix3());
    EXPECT_EQ(fuse->Update(), kActionRunning);
    ASSERT_NE(fuse->GetFlash(), nullptr);
    EXPECT_EQ(fuse->GetFlash()->GetName(), "flashgrenade01");
    EXPECT_TRUE(fuse->GetFlash()->GetPosition().IsNear(kit::Vector(110.0f, 100.0f, 0.0f), 0.001f));
    EXPECT_EQ(grenade->GetSmoke(), nullptr);
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_TRUE(mScene->GetFlash().IsFlashActive());
    EXPECT_TRUE(grenade->IsHidden());
    ASSERT_EQ(mMission->flashes.size(), 1u);
    EXPECT_EQ(mMission->flashes[0], (std::vector<float>{110.0f, 100.0f, 0.0f, 1.0f}));

    // a person playing nothing idles first; one playing something does not
    EXPECT_TRUE(IsStunnedHead(*civilian));
    EXPECT_EQ(civilian->idles, 1);
    EXPECT_TRUE(IsStunnedHead(*gangster));
    EXPECT_EQ(gangster->idles, 0);
    // before the head: the wait stays behind it
    EXPECT_EQ(gangster->GetActionList().GetCount(), 2);
    EXPECT_FALSE(squad->HasActions());
    EXPECT_FALSE(injured->HasActions());
    EXPECT_FALSE(far->HasActions());
    EXPECT_TRUE(car->damages.empty());

    // once only; then ten seconds (20 ticks) after the flash it ends for good
    int32_t updates = 0;
    EXPECT_EQ(RunToEnd(*fuse, 100, &updates), kActionDoneRemoveOwner);
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(mMission->flashes.size(), 1u);
    EXPECT_EQ(civilian->GetActionList().GetCount(), 1);
}

TEST_F(FlashExplosionTest, TheRadiusIsTheMissionsUnlessItAnswersMinusOne)
{
    // The flash takes everyone the scene grid holds in the cells (128 wide,
    // on multiples of 128) that the square of the radius around it touches:
    // radius 300 reaches the cells up to 384 either way, corners included.
    struct Case
    {
        float answer;
        float x;
        float y;
        bool stunned;
    };
    const Case cases[] = {
        {-1.0f, 280.0f, 0.0f, true},   {-1.0f, 340.0f, 0.0f, true},   {-1.0f, 250.0f, 250.0f, true},
        {-1.0f, 420.0f, 0.0f, false},  {-1.0f, 0.0f, -420.0f, false}, {500.0f, 450.0f, 0.0f, true},
        {100.0f, 150.0f, 0.0f, false}, {100.0f, 100.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.answer << " at " << c.x << ", " << c.y);
        mScene->Clear();
        mMission->flashRadius = c.answer;
        EObject* grenade = AddGrenade(kit::Vector(0.0f, 0.0f, 0.0f));
        CombatPerson* civilian = AddPerson(kit::Vector(c.x, c.y, 0.0f), kPersonRoleCivilian);
        auto* fuse = grenade->PushAction<EActionFlashExplosion>(0, 0.5f);
        ASSERT_NE(fuse, nullptr);
        fuse->Update();
        ASSERT_TRUE(grenade->IsHidden());
        EXPECT_EQ(IsStunnedHead(*civilian), c.stunned);
    }
}

TEST_F(FlashExplosionTest, VehiclesTakeTheBlastOnlyWithTheCheat)
{
    for (bool cheat : {false, true})
    {
        SCOPED_TRACE(cheat);
        mScene->Clear();
        cheat_hegren.SetBool(cheat);
        EObject* grenade = AddGrenade(kit::Vector(0.0f, 0.0f, 0.0f));
        CombatVehicle* car = AddVehicle(kit::Vector(150.0f, 0.0f, 0.0f));
        CombatPerson* civilian = AddPerson(kit::Vector(0.0f, 150.0f, 0.0f), kPersonRoleCivilian);
        auto* fuse = grenade->PushAction<EActionFlashExplosion>(0, 0.5f);
        fuse->Update();
        EXPECT_EQ(car->damages, cheat ? std::vector<float>{100000.0f} : std::vector<float>{});
        EXPECT_TRUE(IsStunnedHead(*civilian));
    }
}

TEST_F(FlashExplosionTest, OnAHiddenCellThereIsNoScreenFlash)
{
    EObject* grenade = AddGrenade(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_FALSE(grenade->IsOnVisibleCell());
    auto* fuse = grenade->PushAction<EActionFlashExplosion>(0, 0.5f);
    fuse->Update();
    EXPECT_NE(fuse->GetFlash(), nullptr);
    EXPECT_FALSE(mScene->GetFlash().IsFlashActive());
}

TEST_F(FlashExplosionTest, SavesDuringTheFuseAndAfterTheFlashComeBackWithSmokeAndFlash)
{
    EObject* grenade = AddGrenade(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* fuse = grenade->PushAction<EActionFlashExplosion>(0, 4.0f);
    fuse->Update();
    fuse->Update();
    const std::string during = SaveRecordOf(*fuse);
    for (int k = 0; k < 6; ++k)
        fuse->Update();
    ASSERT_NE(fuse->GetFlash(), nullptr);
    // the test tree has no emitter file: the count travels in a layer
    fuse->GetFlash()->AddLayer(ParticleLayerDesc());
    fuse->GetFlash()->SetParticleCount(17);
    const std::string after = SaveRecordOf(*fuse);
    const int32_t effects = EffectCount();
    ASSERT_EQ(grenade->GetSmoke(), nullptr);

    {
        // during the fuse: the smoke starts again, no flash
        EActionFlashExplosion loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, during));
        EXPECT_EQ(loaded.GetOwner(), grenade);
        EXPECT_EQ(loaded.GetFuse(), 4.0f);
        EXPECT_EQ(loaded.GetElapsed(), 1.0f);
        EXPECT_EQ(loaded.GetFlash(), nullptr);
        EXPECT_NE(grenade->GetSmoke(), nullptr);
        loaded.Stop(false);
    }
    // the loaded action's end stopped the smoke again
    EXPECT_EQ(grenade->GetSmoke(), nullptr);
    {
        EActionFlashExplosion loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, after));
        ASSERT_NE(loaded.GetFlash(), nullptr);
        EXPECT_EQ(loaded.GetFlash()->GetName(), "flashgrenade01");
        EXPECT_EQ(loaded.GetFlash()->GetActiveParticleCount(), 17);
        EXPECT_EQ(loaded.GetElapsed(), 4.0f);
    }
    // the loaded flash went with its action
    EXPECT_EQ(EffectCount(), effects);

    // cut short: refused, and no effect is left behind
    const size_t common = CommonRecordSize(*fuse);
    for (size_t cut = common; cut < after.size(); ++cut)
    {
        EActionFlashExplosion damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, after.substr(0, cut))) << cut;
        EXPECT_EQ(damaged.GetFlash(), nullptr);
        EXPECT_EQ(damaged.GetFuse(), 0.0f);
    }
    EXPECT_EQ(grenade->GetSmoke(), nullptr);
    EXPECT_EQ(EffectCount(), effects);
}

} // namespace
