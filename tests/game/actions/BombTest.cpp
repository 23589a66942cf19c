// The planted bomb: the countdown (0 explodes at the first update), a
// hidden bomb that never explodes, the fire and culprit of the bomb and of
// an open house right below it (not one deeper than 100), the wait and the
// hiding it queues, the free-play lose delay, and its saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionBomb.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EScriptActions.h"
#include "game/freeplay/EFreeplay.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"

#include <memory>

namespace
{

using combattest::CombatTest;

class BombTest : public CombatTest
{
protected:
    EObject* AddBomb(const kit::Vector& at)
    {
        auto* bomb = new EObject();
        EXPECT_EQ(mScene->AddActor(bomb, false), bomb);
        Place(*bomb, at, 5.0f, 10.0f);
        return bomb;
    }
    EFireObject* AddFire(EGenericObject* owner, const kit::Vector& at)
    {
        auto* fire = new EFireObject(at, 20.0f, 40.0f, "Standard");
        EXPECT_EQ(mScene->AddActor(fire, false), fire);
        fire->SetOwner(owner);
        owner->mFireObjects.push_back(fire);
        return fire;
    }
    // An open house whose roof (a traced box) lies at the height.
    EOpenHouse* AddHouse(float x, float roof)
    {
        auto* house = new EOpenHouse();
        EXPECT_EQ(mScene->AddActor(house, false), house);
        kit::Entity* entity =
            kit::GetGame().CreateEntity("VxPhysXEntity", kit::Vector(0.0f, 0.0f, 0.0f), nullptr, "");
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(kit::BoundingBox(kit::Vector(x - 200.0f, -200.0f, roof - 300.0f),
                                                        kit::Vector(x + 200.0f, 200.0f, roof)));
        entity->SetModel(model);
        entity->SetTraceAccuracy(kit::kTraceBox);
        house->SetEntity(entity);
        return house;
    }
};

} // namespace

TEST_F(BombTest, TheCountdownRunsThenTheBombBurnsExplodesAndHidesLater)
{
    // ticks of 0.5 s: the bomb explodes in the update after its time
    const struct
    {
        float bombTime;
        int32_t updates;
    } cases[] = {{0.0f, 1}, {1.0f, 3}, {1.2f, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bombTime);
        EObject* bomb = AddBomb(kit::Vector(0.0f, 0.0f, 0.0f));
        EFireObject* own = AddFire(bomb, kit::Vector(0.0f, 0.0f, 0.0f));
        own->SetCulpritId(5);
        auto* action = bomb->PushAction<EActionBomb>(0, c.bombTime, 31);
        ASSERT_NE(action, nullptr);
        int32_t updates = 0;
        EXPECT_EQ(RunToEnd(*action, 20, &updates), kActionDone);
        EXPECT_EQ(updates, c.updates);
        EXPECT_TRUE(own->IsFireBurning());
        EXPECT_EQ(own->GetCulpritId(), 31);
        // the wait of 5 s replaced the bomb's action; the hiding follows
        ASSERT_EQ(bomb->GetActionCount(), 2);
        const auto* wait = dynamic_cast<const EActionWait*>(bomb->GetActionList().GetAt(0));
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->GetDuration(), 5.0f);
        const auto* hide = dynamic_cast<const EActionShowHide*>(bomb->GetActionList().GetAt(1));
        ASSERT_NE(hide, nullptr);
        EXPECT_TRUE(hide->IsHiding());
    }
}

TEST_F(BombTest, AHiddenBombEndsWithoutExploding)
{
    EObject* bomb = AddBomb(kit::Vector(0.0f, 0.0f, 0.0f));
    EFireObject* own = AddFire(bomb, kit::Vector(0.0f, 0.0f, 0.0f));
    bomb->Hide();
    auto* action = bomb->PushAction<EActionBomb>(0, 0.0f, 31);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_FALSE(own->IsFireBurning());
    EXPECT_EQ(own->GetCulpritId(), -1);
    EXPECT_EQ(bomb->GetActionCount(), 1);
}

TEST_F(BombTest, AnOpenHouseRightBelowCatchesFireButNotOneDeeper)
{
    const struct
    {
        float roof;
        bool burns;
    } cases[] = {{-50.0f, true}, {-99.0f, true}, {-150.0f, false}};
    // each case on its own spot: houses of earlier cases stay apart
    float x = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.roof);
        x += 2000.0f;
        EObject* bomb = AddBomb(kit::Vector(x, 0.0f, 0.0f));
        EOpenHouse* house = AddHouse(x, c.roof);
        EFireObject* blamed = AddFire(house, kit::Vector(x + 50.0f, 0.0f, c.roof));
        blamed->SetCulpritId(9);
        EFireObject* open = AddFire(house, kit::Vector(x - 50.0f, 0.0f, c.roof));
        auto* action = bomb->PushAction<EActionBomb>(0, 0.0f, 31);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionDone);
        EXPECT_EQ(open->IsFireBurning(), c.burns);
        EXPECT_EQ(blamed->IsFireBurning(), c.burns);
        // a culprit is given only where there was none
        EXPECT_EQ(open->GetCulpritId(), c.burns ? 31 : -1);
        EXPECT_EQ(blamed->GetCulpritId(), 9);
    }
}

TEST_F(BombTest, InFreePlayTheExplosionHoldsOffALostChallenge)
{
    auto* freeplay = new EFreeplay(); // the game's mission from here on
    mMission = nullptr;
    EXPECT_EQ(freeplay->GetLoseDelay(), 0.0f);
    EObject* bomb = AddBomb(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* action = bomb->PushAction<EActionBomb>(0, 0.0f, -1);
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_EQ(freeplay->GetLoseDelay(), 2.0f);
}

TEST_F(BombTest, TheSavedStateRoundTripsAndDamagedOnesAreRefused)
{
    EObject* bomb = AddBomb(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* action = bomb->PushAction<EActionBomb>(0, 30.0f, 17);
    EXPECT_EQ(action->Update(), kActionRunning);
    const std::string bytes = SaveRecordOf(*action);
    EActionBomb loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetBombTime(), 30.0f);
    EXPECT_EQ(loaded.GetElapsed(), 0.5f);
    EXPECT_EQ(loaded.GetCulprit(), 17);
    for (size_t cut = CommonRecordSize(*action); cut < bytes.size(); ++cut)
    {
        EActionBomb damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
    }
}
