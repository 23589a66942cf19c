// The bee swarm: a fixed step per tick whatever the tick time, the sinking
// height, the arrival (waving, or nothing for a fire fighter in protective
// gear), the injury 50 ticks later and the saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionBeeAttack.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace beeattacktest
{

using combattest::CombatPerson;
using combattest::CombatTest;

// Records the attacker of every blow.
class StungPerson : public CombatPerson
{
public:
    // The id is noted before the base class applies the damage, so the victim is still hurt as
    // usual. The list shows both how many blows fell and who is blamed for them.
    void ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse) override
    {
        attackers.push_back(attackerId);
        CombatPerson::ApplyDamage(kind, amount, attackerId, collapse);
    }
    std::vector<int32_t> attackers;
};

class BeeAttackTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The names have to be known to the manager before AddVictim assigns them. One that is
        // already registered is left alone, so no second command of that name is created.
        for (const char* name : {"Extinguish", "GetShears"})
        {
            if (ECommandManager::GetInstance()->Find(name) == nullptr)
                new ECommand(name); // the manager owns it
        }
    }
    StungPerson* AddVictim(const kit::Vector& at, const std::vector<const char*>& commands = {})
    {
        auto* person = new StungPerson();
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleSquad);
        Place(*person, at, 10.0f, 180.0f);
        // Animations played while the person was being set up are forgotten, so the list holds
        // only what the test causes.
        person->played.clear();
        return person;
    }
    EObject* AddSwarm(const kit::Vector& at)
    {
        auto* swarm = new EObject();
        EXPECT_EQ(mScene->AddActor(swarm, false), swarm);
        Place(*swarm, at, 5.0f, 5.0f);
        return swarm;
    }
};

TEST_F(BeeAttackTest, StepsFourTimesItsSpeedATickWhateverTheTick)
{
    // The rates lie far apart, yet the same distances are expected for each; a step scaled by the
    // tick time would fail.
    for (const int32_t ticksPerSecond : {2, 20, 7})
    {
        SCOPED_TRACE(ticksPerSecond);
        k7_tickspersecond.SetInt(ticksPerSecond);
        // The clock takes over the new rate only with a tick, so this has to come before the swarm
        // moves.
        mGame->GetClock().Tick();
        StungPerson* victim = AddVictim(kit::Vector(0.0f, 0.0f, 0.0f));
        EObject* swarm = AddSwarm(kit::Vector(500.0f, 0.0f, 300.0f));
        swarm->SetHeightOffset(300.0f);
        auto* bees = swarm->PushAction<EActionBeeAttack>(0, victim, 10.0f, 77);
        ASSERT_NE(bees, nullptr);
        // The swarm has 300 to sink over 500 of ground, which gives -0.6. The divisor is the
        // distance in the plane; the slanted distance of about 583 would give a flatter slope.
        EXPECT_FLOAT_EQ(bees->GetSlope(), -300.0f / 500.0f);

        const kit::Vector start = swarm->GetPosition();
        EXPECT_EQ(bees->Update(), kActionRunning);
        // Speed 10 times 4 makes a step of 40.
        EXPECT_NEAR((swarm->GetPosition() - start).Length(), 40.0f, 1e-3f);
        // The victim stands at the origin, so the swarm's distance from it is the length of its
        // position. A loss of the full 40 shows that the step points straight at the victim.
        EXPECT_NEAR(swarm->GetPosition().Length(), start.Length() - 40.0f, 1e-3f);
        // 300 + 40 x -0.6 x 8, then no lower than the victim's z
        EXPECT_FLOAT_EQ(swarm->GetHeightOffset(), 300.0f - 192.0f);
        EXPECT_EQ(bees->Update(), kActionRunning);
        // The first update left 108; another 192 down would give -84, so the height is held at the
        // victim's z of 0.
        EXPECT_FLOAT_EQ(swarm->GetHeightOffset(), 0.0f);
        EXPECT_TRUE(bees->IsApproaching());
        EXPECT_FALSE(bees->IsFirstTick());
        // Victim and swarm of this rate are removed before the next pass adds its own; the
        // pointers above must not be used after this.
        mScene->Clear();
    }
}

TEST_F(BeeAttackTest, TheVictimWavesAndIsInjuredFiftyTicksAfterTheArrival)
{
    StungPerson* victim = AddVictim(kit::Vector(0.0f, 0.0f, 0.0f));
    // 35 is less than one step of 40, so the very first update is the arrival.
    EObject* swarm = AddSwarm(kit::Vector(35.0f, 0.0f, 0.0f));
    auto* bees = swarm->PushAction<EActionBeeAttack>(0, victim, 10.0f, 77);
    ASSERT_NE(bees, nullptr);
    EXPECT_EQ(bees->Update(), kActionRunning);
    EXPECT_TRUE(bees->IsAttacking());
    EXPECT_FALSE(bees->IsApproaching());
    // The arrival gives the victim an action of its own: a wait of 4 seconds, during which it
    // waves.
    auto* wait = dynamic_cast<EActionWait*>(victim->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->GetDuration(), 4.0f);
    ASSERT_FALSE(victim->played.empty());
    EXPECT_EQ(victim->played.back(), "wavehelp");

    int32_t updates = 0;
    // This count leaves out the update made above, hence the + 1 below: the arrival's tick and 50
    // more make 51.
    EXPECT_EQ(RunToEnd(*bees, 100, &updates), kActionDone);
    // the arrival's tick counted first
    EXPECT_EQ(updates + 1, 51);
    EXPECT_EQ(victim->mLifeState, kPersonInjured);
    // Exactly one blow falls, and it carries the id given at the push, not that of the swarm.
    EXPECT_EQ(victim->attackers, (std::vector<int32_t>{77}));
    EXPECT_FLOAT_EQ(victim->mLife, 0.7f * victim->mMaxLife);
}

TEST_F(BeeAttackTest, AFireFighterInProtectiveGearIsLeftAlone)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> commands;
        bool spared;
    };
    // Extinguish alone marks the protective gear. With GetShears as well the same person is stung,
    // and so is one with no commands, so both the presence of the first and the absence of the
    // second count.
    for (const Case& c : {Case{"protective gear", {"Extinguish"}, true},
                          Case{"with shears", {"Extinguish", "GetShears"}, false}, Case{"plain", {}, false}})
    {
        SCOPED_TRACE(c.what);
        StungPerson* victim = AddVictim(kit::Vector(0.0f, 0.0f, 0.0f), c.commands);
        EObject* swarm = AddSwarm(kit::Vector(0.0f, 35.0f, 0.0f));
        auto* bees = swarm->PushAction<EActionBeeAttack>(0, victim, 10.0f, 5);
        ASSERT_NE(bees, nullptr);
        victim->played.clear();
        EXPECT_EQ(bees->Update(), kActionRunning);
        // The swarm arrives in all three cases. Being spared changes only what follows: no wait,
        // no waving and no injury, while the action still runs to its end.
        EXPECT_TRUE(bees->IsAttacking()) << swarm->GetPosition().x << " " << swarm->GetPosition().y << " "
                                         << swarm->GetPosition().z << " victim " << victim->GetPosition().y;
        EXPECT_EQ(RunToEnd(*bees, 100), kActionDone);
        EXPECT_EQ(victim->HasActions(), !c.spared);
        EXPECT_EQ(std::count(victim->played.begin(), victim->played.end(), "wavehelp"), c.spared ? 0 : 1);
        EXPECT_EQ(victim->mLifeState, c.spared ? kPersonHealthy : kPersonInjured);
        mScene->Clear();
    }
}

TEST_F(BeeAttackTest, AVictimThatIsGoneEndsItAndTheStateRoundTrips)
{
    StungPerson* victim = AddVictim(kit::Vector(0.0f, 0.0f, 0.0f));
    // The ground distance is 500 and a step at speed 5 is 20, so one update leaves the swarm on
    // its way, with the first tick behind it. The record thus holds a state that differs from a
    // fresh action's.
    EObject* swarm = AddSwarm(kit::Vector(400.0f, 300.0f, 200.0f));
    auto* bees = swarm->PushAction<EActionBeeAttack>(0, victim, 5.0f, 9);
    ASSERT_NE(bees, nullptr);
    EXPECT_EQ(bees->Update(), kActionRunning);

    const std::string record = SaveRecordOf(*bees);
    // The copy is never initialised, so the values checked below have to come from the record.
    EActionBeeAttack copy;
    ASSERT_TRUE(ReadSaveRecord(copy, record));
    EXPECT_EQ(copy.IsApproaching(), bees->IsApproaching());
    EXPECT_EQ(copy.IsAttacking(), bees->IsAttacking());
    EXPECT_FLOAT_EQ(copy.GetSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(copy.GetSlope(), bees->GetSlope());
    EXPECT_EQ(copy.GetAttackerId(), 9);
    EXPECT_EQ(copy.GetVictimId(), victim->GetId());
    EXPECT_FALSE(copy.IsFirstTick());
    const size_t common = CommonRecordSize(*bees);
    // The action's own part is 3 + 24 = 27 bytes after the common one. A field added, dropped or
    // resized in the record changes this sum.
    EXPECT_EQ(record.size(), common + 3 + 4 * 6);
    // The cuts begin where the common part ends, so each one stops within the action's own fields,
    // the first having none of them.
    for (size_t cut = common; cut < record.size(); ++cut)
    {
        EActionBeeAttack shortened;
        EXPECT_FALSE(ReadSaveRecord(shortened, record.substr(0, cut))) << cut;
    }

    // The victim leaves while the swarm is still approaching; the next update has to notice this
    // and end the attack instead of going on towards someone no longer in the scene.
    mScene->RemoveActor(victim);
    EXPECT_EQ(bees->Update(), kActionDone);
}

} // namespace beeattacktest
