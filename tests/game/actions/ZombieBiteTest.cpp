// The zombie bite: the first tick's turn, switch, wait and blood, the
// victim turned zombie after five seconds with the zombie's first attacker,
// the blood kept running, the victims it fails on and the saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionZombieBite.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"

#include <functional>
#include <string>
#include <vector>

namespace zombiebitetest
{

using combattest::CombatPerson;
using combattest::CombatTest;
using combattest::CombatVehicle;

// A zombie and a civilian are placed 50 apart, and the bite is run by direct Update calls while
// the tests look at the victim's action queue, the blood effect and the time left. The first
// update does the visible set-up, later ones run the time down, and the last one changes the
// victim. Unsuitable victims are accepted or refused at two points: what is no person when the
// action is pushed, a person who cannot turn on the first update.
class ZombieBiteTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        AddPair();
    }
    void AddPair()
    {
        mZombie = AddPerson(kit::Vector(50.0f, 0.0f, 0.0f), kPersonRoleCivilian);
        // Behaviour 7 is what makes the attacker a zombie; the failing cases below use the same
        // value on the victim.
        ASSERT_TRUE(mZombie->SetBehaviour(7));
        // A recognisable id that the victim must carry once it has turned.
        mZombie->mCulpritId = 321;
        mVictim = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    }
    static std::vector<std::string> Classes(EGenericObject& object)
    {
        std::vector<std::string> names;
        const EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }

    CombatPerson* mZombie = nullptr;
    CombatPerson* mVictim = nullptr;
};

TEST_F(ZombieBiteTest, AHostageTurnsZombieAfterFiveSeconds)
{
    ASSERT_TRUE(mVictim->SetBehaviour(2));
    auto* bite = mZombie->PushAction<EActionZombieBite>(0, mVictim);
    ASSERT_NE(bite, nullptr);
    // Counted after the push, so the bite's own blood effect is already included and the first
    // update must not add another.
    const int32_t effects = EffectCount();
    const int32_t sounds = SoundCount();

    EXPECT_EQ(bite->Update(), kActionRunning);
    EXPECT_FALSE(bite->IsFirstTick());
    // The queue runs in this order: the victim turns, switches animation and then waits.
    EXPECT_EQ(Classes(*mVictim),
              (std::vector<std::string>{"EActionTurnTo", "EActionSwitchAnim", "EActionWait"}));
    auto* wait = dynamic_cast<EActionWait*>(mVictim->GetActionList().GetAt(2));
    ASSERT_NE(wait, nullptr);
    // The wait is one second longer than the bite, so it does not run out before the victim turns.
    EXPECT_FLOAT_EQ(wait->GetDuration(), 6.0f);
    EXPECT_EQ(mZombie->played.back(), "fistfight01");
    EXPECT_GT(SoundCount(), sounds);
    // the blood 65 up, 0.6 of the victim's flat radius towards the zombie
    ParticleEffect* blood = bite->GetBloodEffect();
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(EffectCount(), effects);
    EXPECT_FALSE(blood->IsStopped());
    // The zombie stands on the positive x side of a victim at the origin, so the offset towards it
    // is all in x and y stays 0.
    EXPECT_NEAR(blood->GetPosition().x, 0.6f * mVictim->GetRadius2D(), 1e-4f);
    EXPECT_NEAR(blood->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(blood->GetPosition().z, 65.0f);

    // stopped blood runs again while the time runs down
    blood->Stop();
    EXPECT_EQ(bite->Update(), kActionRunning);
    EXPECT_FALSE(blood->IsStopped());
    // The start on the first update counted as one, this one as the second.
    EXPECT_EQ(blood->GetRestartCount(), 2);

    const float tick = TickSeconds();
    // Two updates have been made above and belong to the total. The limit of 100 ends the loop
    // should the bite never finish.
    int32_t updates = 2;
    int32_t result = kActionRunning;
    while (result == kActionRunning && updates < 100)
    {
        result = bite->Update();
        ++updates;
    }
    EXPECT_EQ(result, kActionDone);
    // running until the five seconds are spent, then the turn
    EXPECT_EQ(updates, static_cast<int32_t>(5.0f / tick) + 1);
    EXPECT_TRUE(mVictim->GetRole()->IsZombie());
    EXPECT_EQ(mVictim->mCulpritId, 321);
    EXPECT_NE(mVictim->mEscapeIcon, nullptr);
}

TEST_F(ZombieBiteTest, FailsOnVictimsThatCannotTurn)
{
    struct Case
    {
        const char* what;
        // Called after the pair is renewed, and through this, so it reaches the victim of the
        // current case.
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"squad member", [this] { mVictim->SetRole(kPersonRoleSquad); }},
        {"gangster", [this] { mVictim->SetRole(kPersonRoleGangster); }},
        {"zombie", [this] { mVictim->SetBehaviour(7); }},
        {"injured", [this] { mVictim->mLifeState = kPersonInjured; }},
        {"gone", [this] { mScene->RemoveActor(mVictim); }},
        {"far", [this] { Place(*mVictim, kit::Vector(-300.0f, 0.0f, 0.0f), 10.0f, 180.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        AddPair();
        auto* bite = mZombie->PushAction<EActionZombieBite>(0, mVictim);
        ASSERT_NE(bite, nullptr);
        // The push has already succeeded with a suitable victim, so the failure must come from the
        // update's own check.
        c.spoil();
        EXPECT_EQ(bite->Update(), kActionFailed);
    }
    // and what is no person is refused
    CombatVehicle* car = AddVehicle(kit::Vector(0.0f, 100.0f, 0.0f));
    // A vehicle is refused both as victim and as attacker, and already at the push.
    EXPECT_EQ(mZombie->PushAction<EActionZombieBite>(0, car), nullptr);
    EXPECT_EQ(car->PushAction<EActionZombieBite>(0, mVictim), nullptr);
}

TEST_F(ZombieBiteTest, StopIdlesBoth)
{
    auto* bite = mZombie->PushAction<EActionZombieBite>(0, mVictim);
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ(bite->Update(), kActionRunning);
    // The counts are taken after the first update, so that the differences below come from Stop
    // alone.
    const int zombieIdles = mZombie->idles;
    const int victimIdles = mVictim->idles;
    bite->Stop(true);
    EXPECT_EQ(mZombie->idles, zombieIdles + 1);
    EXPECT_EQ(mVictim->idles, victimIdles + 1);
}

TEST_F(ZombieBiteTest, InfoAndSavedState)
{
    auto* bite = mZombie->PushAction<EActionZombieBite>(0, mVictim);
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ(bite->Update(), kActionRunning);
    EActionInfo info;
    bite->GetInfo(&info);
    EXPECT_EQ(info.mOwner, mZombie);
    EXPECT_EQ(info.GetObjectId(0), mVictim->GetId());
    // One update has taken one tick off the five seconds, leaving 4.75 with a quarter-second tick.
    EXPECT_FLOAT_EQ(info.GetFloat(1), 5.0f - TickSeconds());

    const std::string record = SaveRecordOf(*bite);
    EActionZombieBite copy;
    ASSERT_TRUE(ReadSaveRecord(copy, record));
    EXPECT_EQ(copy.GetVictimId(), mVictim->GetId());
    EXPECT_FLOAT_EQ(copy.GetTimeLeft(), bite->GetTimeLeft());
    // The first update was made before saving, and the loaded bite has to know that it is over.
    EXPECT_FALSE(copy.IsFirstTick());
    EXPECT_NE(copy.GetBloodEffect(), nullptr);
    const size_t common = CommonRecordSize(*bite);
    // The cuts lie within the bite's own part of the record and move on by three bytes at a time,
    // always short of the full size.
    for (size_t cut = common; cut < record.size(); cut += 3)
    {
        SCOPED_TRACE(cut);
        EActionZombieBite shortened;
        EXPECT_FALSE(ReadSaveRecord(shortened, record.substr(0, cut)));
    }
}

} // namespace zombiebitetest
