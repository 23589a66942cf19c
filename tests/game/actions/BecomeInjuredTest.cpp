// Becoming injured at once: the injury, the energy factor, an owner that is
// no person, and the saved state with its damaged forms.

#include "PersonActionsFixture.h"
#include "game/actions/EActionBecomeInjured.h"
#include "game/objects/EObject.h"

namespace
{

using BecomeInjuredTest = PersonActionsTest;

TEST_F(BecomeInjuredTest, TheInjuryLeavesTheFactorOfTheEnergyInOneTick)
{
    // the energy an injury of kind 1 leaves, on a twin
    auto* twin = AddCivilian(kit::Vector(500.0f, 0.0f, 0.0f));
    // The twin is injured directly with the same kind as the action uses below, which gives the
    // energy before any factor is applied.
    twin->Injure(1, true, -1);
    ASSERT_EQ(twin->mLifeState, kPersonInjured);
    const float left = twin->mLife;
    // If nothing were left, left * factor would be 0 for every factor and the comparison below
    // could not fail.
    ASSERT_GT(left, 0.0f);

    // The factors halve the energy, take all of it and keep all of it. With 0 the person ends at
    // no energy and still has to count as injured, so the factor must not change the life state.
    for (const float factor : {0.5f, 0.0f, 1.0f})
    {
        SCOPED_TRACE(factor);
        auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
        EActionBecomeInjured* action = person->PushAction<EActionBecomeInjured>(0, 1, factor);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetKind(), 1);
        EXPECT_EQ(person->GetActionList().Update(), kActionDone);
        EXPECT_EQ(person->mLifeState, kPersonInjured);
        EXPECT_FLOAT_EQ(person->mLife, left * factor);
        EXPECT_FALSE(person->HasActions());
        // The next pass puts its civilian on the same spot, so this one leaves the scene first.
        mScene->RemoveActor(person);
    }
}

TEST_F(BecomeInjuredTest, AnOwnerThatIsNoPersonIsDoneUnchanged)
{
    auto* object = Add(new EObject());
    EActionBecomeInjured action;
    // Init takes the plain object, and the action ends at its first update instead of waiting for
    // a person.
    ASSERT_TRUE(action.Init(object, 0, 0.5f));
    EXPECT_EQ(action.Update(), kActionDone);
}

TEST_F(BecomeInjuredTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    EActionBecomeInjured action;
    ASSERT_TRUE(action.Init(person, 3, 0.25f));
    const std::string saved = SaveRecordOf(action);
    auto loaded = Reload<EActionBecomeInjured>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetKind(), 3);
    // 0.25 has an exact binary form, so plain equality is right here: the factor has to come back
    // bit for bit.
    EXPECT_EQ(loaded->GetFactor(), 0.25f);
    EXPECT_EQ(loaded->GetOwner(), person);
    // Saving the loaded action again compares the whole record, including whatever the getters
    // above do not reach.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionBecomeInjured>(saved);
}

} // namespace
