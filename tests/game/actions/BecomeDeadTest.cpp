// Becoming dead at once: the fatal attack of the damage kind, an owner that
// is no person, the information record and the saved state.

#include "PersonActionsFixture.h"
#include "game/actions/EActionBecomeDead.h"
#include "game/objects/EObject.h"

namespace
{

using BecomeDeadTest = PersonActionsTest;

TEST_F(BecomeDeadTest, TheOwnerSuffersAFatalAttackOfTheKindInOneTick)
{
    // Each pass adds a fresh pair, so neither kind meets a person already hurt by the other.
    for (const uint32_t kind : {2u, 4u})
    {
        SCOPED_TRACE(kind);
        // what the same attack leaves on a twin
        auto* twin = AddCivilian(kit::Vector(500.0f, 0.0f, 0.0f));
        // The twin takes the attack directly, without the action. Its life state and life then
        // serve as the expected values, so the test holds no damage figures of its own.
        twin->InjureBy(static_cast<int32_t>(kind), nullptr);
        auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_EQ(person->mLifeState, kPersonHealthy);
        EActionBecomeDead* action = person->PushAction<EActionBecomeDead>(0, kind);
        ASSERT_NE(action, nullptr);
        EActionInfo info;
        action->GetInfo(&info);
        EXPECT_EQ(info.GetInt(0), static_cast<int32_t>(kind));
        // A single list update has to both run the action and drop it, which is why no action may
        // be left at the end of the pass.
        EXPECT_EQ(person->GetActionList().Update(), kActionDone);
        // The comparison with the twin would also hold if both had stayed healthy; this check
        // rules that out.
        EXPECT_NE(person->mLifeState, kPersonHealthy);
        EXPECT_EQ(person->mLifeState, twin->mLifeState);
        EXPECT_EQ(person->mLife, twin->mLife);
        EXPECT_FALSE(person->HasActions());
    }
}

TEST_F(BecomeDeadTest, AnOwnerThatIsNoPersonIsDone)
{
    auto* object = Add(new EObject());
    EActionBecomeDead action;
    // Init accepts an owner of any object class here, so it is Update that has to cope with one
    // that cannot die.
    ASSERT_TRUE(action.Init(object, 2u));
    EXPECT_EQ(action.Update(), kActionDone);
}

TEST_F(BecomeDeadTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    EActionBecomeDead action;
    // The top bit is set on purpose: the value does not fit a signed 32-bit integer, so a record
    // that narrowed or clamped the kind would show.
    ASSERT_TRUE(action.Init(person, 0x80000004u));
    const std::string saved = SaveRecordOf(action);
    auto loaded = Reload<EActionBecomeDead>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDamageKind(), 0x80000004u);
    EXPECT_EQ(loaded->GetOwner(), person);
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionBecomeDead>(saved);
}

} // namespace
