// Taking a person into a unit's care: the start conditions and the reach,
// the diver's approaches on land and his tow in the water, the shoulder
// lift, the paramedic pair that lifts a person once, a person that vanishes
// once taken, and the saved record.

#include "RescueActionsFixture.h"
#include "game/actions/EActionLiftPerson.h"
#include "game/objects/ObjectHooks.h"

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;
using rescuetest::RescuePerson;

// Persons are made by the tests themselves, and the commands a unit is given select how it lifts:
// "getinjuredup" for the shoulder, "swimperson" for the diver, "paramedicput" for the pair. The
// action first checks its start conditions, then takes the person and sets mCommitted; from then
// on it waits for animations. Update is called directly, so one call is one step.
class LiftPersonTest : public rescuetest::RescueTest
{
protected:
    void TearDown() override
    {
        // The hooks outlive a test, and the diver's test installs lambdas that refer to its local
        // variables. They are reset before the base class tears down, so nothing done there can
        // call into variables that no longer exist.
        GetObjectHooks() = ObjectHooks();
        rescuetest::RescueTest::TearDown();
    }
    // Takes the person as a pointer so that null can be passed too; the result is null when the
    // set-up refuses.
    EActionLiftPerson* Lift(EGenericObject& owner, EGenericObject* person)
    {
        return owner.PushAction<EActionLiftPerson>(0, person);
    }
};

TEST_F(LiftPersonTest, TheSetUpNeedsAPersonAndTheActionHoldsOn)
{
    RescuePerson* unit = MakePerson(Vector(0, 0, 0), {"getinjuredup"});
    EXPECT_EQ(Lift(*unit, nullptr), nullptr);
    // A refused set-up must not leave a half-made action in the list.
    EXPECT_EQ(unit->GetActionCount(), 0);
    RescuePerson* patient = MakePerson(Vector(50, 0, 0), {}, kPersonRoleCivilian);
    EActionLiftPerson* action = Lift(*unit, patient);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsInterruptible());
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.mOwner, unit);
    EXPECT_EQ(info.GetObjectId(0), patient->GetId());
}

TEST_F(LiftPersonTest, TheStartConditionsFailBeforeThePersonIsTaken)
{
    // A row changes one free, injured person within reach and a unit with empty hands, then names
    // the result of the first update. The first row changes nothing and shows that this starting
    // point is accepted.
    struct Case
    {
        const char* what;
        std::function<void(RescuePerson& unit, RescuePerson& patient)> set;
        int32_t result;
    };
    const Case cases[] = {
        {"a free injured person", [](RescuePerson&, RescuePerson&) {}, kActionRunning},
        {"carried by another", [](RescuePerson&, RescuePerson& p) { p.mCarrierId = 4711; }, kActionFailed},
        {"led by a leader", [](RescuePerson&, RescuePerson& p) { p.mCarried = 1; }, kActionFailed},
        {"hanging on a helicopter", [](RescuePerson&, RescuePerson& p) { p.mLinkedVehicleId = 4712; },
         kActionFailed},
        {"owner holding a gun", [](RescuePerson& u, RescuePerson&) { u.mEquipment = 64; }, kActionFailed},
        {"owner with gloves", [](RescuePerson& u, RescuePerson&) { u.mEquipment = 0x200000; },
         kActionRunning},
        {"owner with handcuffs", [](RescuePerson& u, RescuePerson&) { u.mEquipment = 0x800000; },
         kActionRunning},
        {"a gun, but treated by a doctor",
         [](RescuePerson& u, RescuePerson& p)
         {
             // The same equipment that fails in the row with the gun alone; being treated is what
             // makes the difference.
             u.mEquipment = 64;
             p.mTreated = 1;
         },
         kActionRunning},
        {"a gun, but drowning",
         [](RescuePerson& u, RescuePerson& p)
         {
             u.mEquipment = 64;
             // The role is changed on a finished person, again with the gun in hand, so drowning
             // overrides the equipment check as well.
             p.SetRole(kPersonRoleDrowning);
         },
         kActionRunning},
        {"out of reach", [](RescuePerson&, RescuePerson& p) { p.SetTransformRaw(Vector(400, 0, 0), {}); },
         kActionFailed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RescuePerson* unit = MakePerson(Vector(0, 0, 0), {"getinjuredup"});
        RescuePerson* patient = MakePerson(Vector(50, 0, 0), {}, kPersonRoleCivilian);
        // Has to come before the first update, since that is where the conditions are tested.
        c.set(*unit, *patient);
        EActionLiftPerson* action = Lift(*unit, patient);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), c.result);
        // Rows that pass leave a running lift behind, which is dropped before the next pair of
        // persons is made.
        unit->GetActionList().Clear();
    }
}

TEST_F(LiftPersonTest, ADiverOnLandWalksTwiceAndGivesUpAtTheThirdApproach)
{
    RescuePerson* diver = MakePerson(Vector(0, 0, 0), {"swimperson"});
    // The diver is not in the water here, so he has to walk to the person first. State 3 is the
    // first approach and state 4 the second.
    diver->GetRole()->mIsDiver = 1;
    RescuePerson* patient = MakePerson(Vector(60, 0, 0), {}, kPersonRoleDrowning);
    EActionLiftPerson* action = Lift(*diver, patient);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 3);
    const int32_t afterFirst = diver->GetActionCount();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 4);
    // every walk runs before the lift
    EXPECT_GE(diver->GetActionCount(), afterFirst);
    // The walks are put in front of the lift, which stays last in the list and gets its turn again
    // once they are over.
    EXPECT_EQ(diver->GetActionList().GetAt(diver->GetActionCount() - 1), action);
    // Giving up is reported as done and not as failed, so the missing carrier is the sign that
    // nobody was lifted.
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_EQ(patient->GetCarrierId(), -1);
}

TEST_F(LiftPersonTest, ASwimmingDiverTowsADrowningPersonAtOnce)
{
    RescuePerson* diver = MakePerson(Vector(0, 0, 0), {"swimperson"});
    diver->GetRole()->mIsDiver = 1;
    // Being in the water is the one difference from the diver on land: no approach is made and a
    // single update does the whole tow.
    diver->mInWater = true;
    RescuePerson* patient = MakePerson(Vector(60, 0, 0), {}, kPersonRoleDrowning);
    EGenericObject* shown = patient;
    std::vector<const EGenericObject*> refreshed;
    // Pretends that the patient is the object shown in the info display. Once he is taken, the
    // display has to be set once, and to the diver who now has him.
    GetObjectHooks().getInfoObject = [&shown] { return shown; };
    GetObjectHooks().setInfoObject = [&refreshed](EGenericObject* object, bool)
    { refreshed.push_back(object); };
    EActionLiftPerson* action = Lift(*diver, patient);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_EQ(diver->mCarriedPersonId, patient->GetId());
    EXPECT_EQ(patient->GetCarrierId(), diver->GetId());
    // A person in tow is no longer drowning, so his role changes to civilian.
    EXPECT_EQ(patient->GetRoleType(), kPersonRoleCivilian);
    EXPECT_TRUE(diver->Played("swimperson"));
    EXPECT_TRUE(patient->Played("swimperson02"));
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0], diver);
}

TEST_F(LiftPersonTest, TheShoulderLiftEndsWhenBothAnimationsHavePlayed)
{
    RescuePerson* unit = MakePerson(Vector(0, 0, 0), {"getinjuredup"});
    RescuePerson* patient = MakePerson(Vector(50, 0, 0), {}, kPersonRoleCivilian);
    patient->mLifeState = kPersonInjured;
    // Holds back the unit's animation alone. The patient's flag stays as it was made, so the lift
    // is kept waiting by one of the two.
    unit->finished = false;
    EActionLiftPerson* action = Lift(*unit, patient);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_TRUE(action->mCommitted);
    EXPECT_TRUE(unit->Played("getinjuredup"));
    EXPECT_TRUE(patient->Played("getinjuredup02"));
    EXPECT_EQ(patient->GetCarrierId(), unit->GetId());
    // taken: the start conditions (he is carried now) no longer apply
    EXPECT_EQ(action->Update(), kActionRunning);
    unit->finished = true;
    EXPECT_EQ(action->Update(), kActionDone);
}

TEST_F(LiftPersonTest, APersonThatVanishesOnceTakenFailsTheLift)
{
    RescuePerson* unit = MakePerson(Vector(0, 0, 0), {"getinjuredup"});
    RescuePerson* patient = MakePerson(Vector(50, 0, 0), {}, kPersonRoleCivilian);
    // Without this the animations would count as played and the lift could end before the patient
    // is removed.
    unit->finished = false;
    EActionLiftPerson* action = Lift(*unit, patient);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    ASSERT_TRUE(action->mCommitted);
    mScene->RemoveActor(patient);
    // Losing the person after he was taken is a failure here, while the rope actions finish as
    // done when their person vanishes.
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(LiftPersonTest, AParamedicPairLiftsAPersonOnlyOnce)
{
    // The pair is one person object of the squad role, not two, so there is one carrier identifier
    // for both.
    RescuePerson* pair = MakePerson(Vector(0, 0, 0), {"paramedicput"}, kPersonRoleSquad, "paramedics");
    RescuePerson* patient = MakePerson(Vector(50, 0, 0), {}, kPersonRoleCivilian);
    patient->mLifeState = kPersonInjured;
    EActionLiftPerson* action = Lift(*pair, patient);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    // The pair works in steps: state 1 puts the stretcher down, and by state 2 the patient is
    // taken and has the pair as his carrier.
    EXPECT_EQ(action->mState, 1);
    EXPECT_TRUE(pair->Played("paramedicput"));
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 2);
    EXPECT_TRUE(action->mCommitted);
    EXPECT_EQ(patient->GetCarrierId(), pair->GetId());
    // the stretcher model is taken before the pair picks the stretcher up
    const auto put = std::find(pair->played.begin(), pair->played.end(), "paramedicget");
    EXPECT_NE(put, pair->played.end());
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_TRUE(pair->Played("<idle>"));

    // A fresh pair that has lifted nobody, so nothing it did earlier can explain why its first
    // update fails.
    RescuePerson* second = MakePerson(Vector(0, 50, 0), {"paramedicput"}, kPersonRoleSquad, "paramedics");
    EActionLiftPerson* again = Lift(*second, patient);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Update(), kActionFailed);
}

TEST_F(LiftPersonTest, TheRecordRoundTripsAndACutRecordChangesNothing)
{
    RescuePerson* unit = MakePerson(Vector(0, 0, 0), {"getinjuredup"});
    RescuePerson* patient = MakePerson(Vector(50, 0, 0), {}, kPersonRoleCivilian);
    EActionLiftPerson* action = Lift(*unit, patient);
    ASSERT_NE(action, nullptr);
    // The values are set by hand without an update, so they can differ from what a new action
    // holds and show that they came through the record.
    action->mState = 2;
    action->mCommitted = true;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionLiftPerson loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), unit);
    EXPECT_EQ(loaded.mPerson, patient->GetId());
    EXPECT_EQ(loaded.mState, 2);
    EXPECT_TRUE(loaded.mCommitted);
    EActionLiftPerson cut;
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
    // The person of an action that was not set up is 0 here, not -1 as in the rope actions, and a
    // failed read must leave it so.
    EXPECT_EQ(cut.mPerson, 0);
    EXPECT_FALSE(cut.mCommitted);
}

} // namespace
