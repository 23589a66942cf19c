// Leading a person: the refusals, the leash of the rescue dog at 40 and 60,
// an officer leading an arrested person, a swimming leader, a gangster's
// equipment, a person already led, the ignored distance, the refused
// interruption and the saved state.

#include "PersonActionsFixture.h"
#include "game/actions/EActionLinkPerson.h"
#include "game/actions/EScriptActions.h"

namespace
{

using LinkPersonTest = PersonActionsTest;

TEST_F(LinkPersonTest, TheSetUpNeedsAPersonAndTheActionIsNotInterruptible)
{
    auto* officer = AddPerson();
    // The cast gives the argument the type EGenericObject*. A bare nullptr would be passed on as
    // std::nullptr_t.
    EXPECT_EQ(officer->PushAction<EActionLinkPerson>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_FALSE(officer->HasActions());
    auto* person = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    EActionLinkPerson* link = officer->PushAction<EActionLinkPerson>(0, static_cast<EGenericObject*>(person));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLedPersonId(), person->GetId());
    EXPECT_FALSE(link->IsIgnoringDistance());
    EXPECT_FALSE(link->IsInterruptible());
    // an order in mode 4 waits for the link
    EXPECT_EQ(officer->PushAction<EActionWait>(4, 1.0f), nullptr);
}

TEST_F(LinkPersonTest, AMissingOrUnhealthyPersonFails)
{
    auto* officer = AddPerson();
    auto* person = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    EActionLinkPerson link;
    // Here the link is set up and updated by itself, in no action list. That allows the same link
    // to be tried again after a failure.
    ASSERT_TRUE(link.Init(officer, person, false));
    person->mLifeState = kPersonInjured;
    EXPECT_EQ(link.Update(), kActionFailed);
    // The person is still injured from the first check, so this second failure adds the case of an
    // id that no longer leads to anyone.
    mScene->RemoveActor(person);
    EXPECT_EQ(link.Update(), kActionFailed);
    EXPECT_EQ(officer->mLinkedPersonId, -1);
}

TEST_F(LinkPersonTest, APersonFastenedToAVehicleIsNotLed)
{
    auto* officer = AddPerson();
    auto* person = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    auto* helicopter = AddVehicle(0, kit::Vector(500.0f, 0.0f, 0.0f));
    EActionLinkPerson link;
    ASSERT_TRUE(link.Init(officer, person, false));
    person->SetLinkedVehicle(helicopter);
    EXPECT_EQ(link.Update(), kActionFailed);
    EXPECT_EQ(officer->mLinkedPersonId, -1);
    // A refusal must leave both sides untouched. That is also why the same link can succeed below
    // once the person is unfastened.
    EXPECT_EQ(person->mCarried, 0);
    // unfastened, the same link leads him
    person->SetLinkedVehicle(nullptr);
    EXPECT_EQ(link.Update(), kActionDone);
    EXPECT_EQ(officer->mLinkedPersonId, person->GetId());
}

TEST_F(LinkPersonTest, AnOfficerLeadsAnArrestedGangsterWithinSeventyFive)
{
    struct Case
    {
        float x;
        bool ignoreDistance;
        int32_t result;
    };
    // The limit of 75 lies between the first two cases: 70 is led and 80 is not. The third is far
    // beyond it at 500 and is led only because the distance is ignored.
    const Case cases[] = {
        {70.0f, false, kActionDone}, {80.0f, false, kActionFailed}, {500.0f, true, kActionDone}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        auto* officer = AddPerson({}, nullptr, kit::Vector(0.0f, 0.0f, 0.0f));
        // The officer is turned by 90 degrees so that an anchor offset applied without his
        // rotation would put the gangster in a different place.
        officer->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        auto* gangster = AddPerson({}, nullptr, kit::Vector(c.x, 0.0f, 0.0f));
        gangster->SetRole(kPersonRoleGangster);
        gangster->SetEquipment(64);
        SetGap(*officer, *gangster, c.x);
        // Checked before the link runs, so that a wrong result points to the limit and not to the
        // placing of the two persons.
        ASSERT_NEAR(officer->GetDistance(gangster), c.x, 1e-3f);
        EActionLinkPerson link;
        ASSERT_TRUE(link.Init(officer, gangster, c.ignoreDistance));
        EXPECT_EQ(link.Update(), c.result);
        if (c.result == kActionDone)
        {
            EXPECT_EQ(officer->mLinkedPersonId, gangster->GetId());
            EXPECT_EQ(gangster->mCarried, 1);
            EXPECT_EQ(gangster->mCarrierPersonId, officer->GetId());
            // Being led takes the gangster's equipment away: the 64 set above becomes 0.
            EXPECT_EQ(gangster->GetEquipment(), 0);
            EXPECT_EQ(Played(*officer), (std::vector<std::string>{"arrestidle"}));
            EXPECT_EQ(Played(*gangster), (std::vector<std::string>{"<idle>"}));
            // placed at the officer with its anchor offset turned by him
            kit::Vector anchor;
            gangster->GetAnchorOffset(anchor);
            // The anchor is turned by the officer's rotation first and then added to his position.
            // Only x and y are compared below, the height is left open.
            const kit::Vector expected = officer->GetPosition() + officer->GetRotation() * anchor;
            EXPECT_NEAR(gangster->GetPosition().x, expected.x, 1e-3f);
            EXPECT_NEAR(gangster->GetPosition().y, expected.y, 1e-3f);
        }
        else
        {
            EXPECT_EQ(officer->mLinkedPersonId, -1);
            EXPECT_EQ(gangster->mCarried, 0);
        }
        // Both persons go before the next case, which puts a new officer at the same origin.
        mScene->RemoveActor(officer);
        mScene->RemoveActor(gangster);
    }
}

TEST_F(LinkPersonTest, ASwimmingLeaderSwimsAndThePersonGetsNoIdle)
{
    auto* diver = AddPerson();
    diver->mInWater = true;
    diver->mMayDive = true;
    auto* person = AddCivilian(kit::Vector(30.0f, 0.0f, 0.0f));
    EActionLinkPerson link;
    ASSERT_TRUE(link.Init(diver, person, false));
    EXPECT_EQ(link.Update(), kActionDone);
    // Swimming replaces the arrest idle that a leader on land plays for an arrested gangster.
    EXPECT_EQ(Played(*diver), (std::vector<std::string>{"swimidle"}));
    // the release from its own actions idles it; the link adds nothing
    EXPECT_EQ(Played(*person), std::vector<std::string>{});
}

TEST_F(LinkPersonTest, APersonAlreadyLedIsDoneWithoutANewLink)
{
    auto* first = AddPerson();
    auto* second = AddPerson({}, nullptr, kit::Vector(100.0f, 0.0f, 0.0f));
    auto* person = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    person->SetCarried(true, first);
    EActionLinkPerson link;
    ASSERT_TRUE(link.Init(second, person, false));
    // The result alone does not tell whether a link was made, because an already led person also
    // gives kActionDone. The two ids below show that the second leader got nothing and the first
    // kept the person.
    EXPECT_EQ(link.Update(), kActionDone);
    EXPECT_EQ(second->mLinkedPersonId, -1);
    EXPECT_EQ(person->mCarrierPersonId, first->GetId());
}

TEST_F(LinkPersonTest, ADogLinkingToItsHandlerTurnsIntoTheHandlerLeadingTheDog)
{
    struct Case
    {
        float gap;
        int32_t result;
        bool led;
    };
    // The two gaps lie on either side of the leash's limit: at 40 the dog is taken over, at 60 its
    // link fails.
    for (const Case c : {Case{40.0f, kActionDone, true}, Case{60.0f, kActionFailed, false}})
    {
        SCOPED_TRACE(c.gap);
        auto* handler = AddPerson({"CallDog", "SendDog"});
        auto* dog = AddDog(kit::Vector(c.gap, 0.0f, 0.0f));
        SetGap(*handler, *dog, c.gap);
        EActionLinkPerson* link =
            dog->PushAction<EActionLinkPerson>(0, static_cast<EGenericObject*>(handler));
        ASSERT_NE(link, nullptr);
        // Only the dog's list is updated here. Its link ends at once by giving the handler a link
        // of his own, and nobody is led until the handler's list is updated as well.
        EXPECT_EQ(dog->GetActionList().Update(), c.result);
        // The dog's state is 0 after the hand-over and 3 when the handler was too far away.
        EXPECT_EQ(Squad(*dog)->mDogState, c.led ? 0 : 3);
        if (c.led)
        {
            // the handler's own link leads the dog: a handler plays no
            // arrest idle
            ASSERT_EQ(ActionNames(*handler), (std::vector<std::string>{"EActionLinkPerson"}));
            EXPECT_EQ(handler->GetActionList().Update(), kActionDone);
            EXPECT_EQ(handler->mLinkedPersonId, dog->GetId());
            EXPECT_EQ(dog->mCarrierPersonId, handler->GetId());
            EXPECT_EQ(Played(*handler), std::vector<std::string>{});
        }
        else
        {
            EXPECT_FALSE(handler->HasActions());
        }
        mScene->RemoveActor(handler);
        mScene->RemoveActor(dog);
    }
}

TEST_F(LinkPersonTest, ADogWithoutSquadRoleFailsAndAHandlerUnderPhysicsEndsIt)
{
    auto* handler = AddPerson({"CallDog"});
    auto* stray = AddDog(kit::Vector(20.0f, 0.0f, 0.0f));
    // Takes the dog out of its squad role. Distance is not the cause of the failure, since 20 is
    // well within the 40 that works above.
    stray->SetRole(kPersonRoleAnimal);
    EActionLinkPerson link;
    ASSERT_TRUE(link.Init(stray, handler, false));
    EXPECT_EQ(link.Update(), kActionFailed);

    auto* dog = AddDog(kit::Vector(-20.0f, 0.0f, 0.0f));
    handler->mPhysicsDriven = true;
    EActionLinkPerson second;
    ASSERT_TRUE(second.Init(dog, handler, false));
    EXPECT_EQ(second.Update(), kActionDone);
    // A successful hand-over returns kActionDone too. The empty action list shows that in this
    // case the handler was given no link.
    EXPECT_FALSE(handler->HasActions());
    handler->mPhysicsDriven = false;
}

TEST_F(LinkPersonTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    auto* officer = AddPerson();
    auto* person = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    EActionLinkPerson link;
    // The distance is ignored here because false is what a plain push gives. A loaded true must
    // therefore have come from the record.
    ASSERT_TRUE(link.Init(officer, person, true));
    const std::string saved = SaveRecordOf(link);
    auto loaded = Reload<EActionLinkPerson>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLedPersonId(), person->GetId());
    EXPECT_TRUE(loaded->IsIgnoringDistance());
    // Saving the loaded link again and comparing the records also covers saved values that have no
    // check of their own above.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionLinkPerson>(saved);
}

} // namespace
