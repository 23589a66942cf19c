// A person setting down the person it carries: the diver on land (at once,
// 50 ahead, result 2), the "putinjuredup" unit (refused in another house,
// the blood spot, the lying animation by life state) and the paramedic
// pair (its prototype back, "unconscious03" for a dead person, the person
// kept when no spot is free), and the saved record.

#include "DroneFlightFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnloadPerson.h"
#include "game/persons/PersonRole.h"
#include "ge_baselib/EMemoryArchive.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;

// Steps the action by which a carrier sets down its person through its states, one Update at a
// time, with the end of each animation under the test's control. CarryingPerson records the
// animations it is told to play and reports them finished when the test says so. The fixture
// builds such persons with chosen commands and role, joins two of them with Carry and scripts the
// finder's answers. Carry has to come before PushAction, because the action is refused for an
// owner that carries nobody. The diver flag or the owner's command then decides which way the
// person is put down.
class CarryingPerson : public EPerson
{
public:
    using EPerson::EPerson;
    // Notes the name and still passes the call on, so the real animation handling runs as well.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EPerson::PlayAnimation(name, looped, immediate, wait);
    }
    // Replaces the base's answer: the action sees a running animation for as many Updates as the
    // test wants, until finished is set.
    bool IsAnimationFinished() const override { return finished; }
    // Finds the name anywhere in the list, without order or count; clear played first to ask about
    // a later step alone.
    bool Played(const char* name) const
    {
        return std::find(played.begin(), played.end(), name) != played.end();
    }

    std::vector<std::string> played;
    bool finished = false;
};

class UnloadPersonTest : public dronetest::DroneFlightTest
{
protected:
    // The finder's callbacks are dropped here, so a test that an ASSERT ends early does not leave
    // its own answers in place.
    void TearDown() override
    {
        mFinder->SetFreePositionSearch(nullptr);
        mFinder->SetCollisionTest(nullptr);
        DroneFlightTest::TearDown();
    }
    CarryingPerson* Make(const Vector& at, std::initializer_list<const char*> commands, int32_t role)
    {
        // The number in the name comes from the objects owned so far, such as carrier3.k7p after
        // three, to give each prototype its own file name.
        const std::string file = "mod:Prototypes/Persons/carrier" + std::to_string(mOwned.size()) + ".k7p";
        auto* prototype = Own(std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Person"),
                                                                 BLWString(file.c_str())));
        prototype->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        // The commands are added before the person is created from the prototype; they are what
        // the tests use to choose the way of unloading.
        for (const char* command : commands)
            prototype->AddCommand(BLString(command));
        Know(file, prototype);
        auto* person = new CarryingPerson(prototype);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->InitInstance();
        person->SetRole(role);
        person->SetTransformRaw(at, kit::Matrix3());
        // Forgets what the set-up above may have played, so that Played speaks of the action under
        // test.
        person->played.clear();
        return person;
    }
    // The carrier holding the person.
    static void Carry(EGenericObject& carrier, EPerson& person)
    {
        // The tie has two sides, the carrier's contents and the person's carrier, and the tests
        // check that both are undone.
        carrier.AddContained(&person);
        person.SetCarrier(&carrier, false);
    }
    // Every free-spot search finds the spot (or none).
    void FreeSpots(bool found, const Vector& spot = Vector(0, 0, 0))
    {
        // The lambda holds copies of found and spot, because it is called long after this function
        // has returned and a reference to spot could be dangling by then. Without a free spot it
        // leaves the position as it came.
        mFinder->SetFreePositionSearch(
            [found, spot](EActor*, Vector& position, float, float, int32_t, const EActor*)
            {
                if (found)
                    position = spot;
                return found;
            });
    }
};

TEST_F(UnloadPersonTest, TheSetUpNeedsACarriedPersonAndAMissingPersonFails)
{
    CarryingPerson* carrier = Make(Vector(0, 0, 0), {"putinjuredup"}, kPersonRoleSquad);
    // With nobody carried the push yields null and the action list stays empty, so callers must
    // check the pointer.
    EXPECT_EQ(carrier->PushAction<EActionUnloadPerson>(0), nullptr);
    EXPECT_EQ(carrier->GetActionCount(), 0);

    EPerson* patient = AddPerson(Vector(0, 0, 0));
    Carry(*carrier, *patient);
    EActionUnloadPerson* action = carrier->PushAction<EActionUnloadPerson>(0);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->mPersonId, patient->GetId());
    EXPECT_FALSE(action->IsInterruptible());
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), patient->GetId());
    // An id that belongs to no person stands for one that vanished after the set-up; Update looks
    // the person up by id and fails.
    action->mPersonId = 99999;
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(UnloadPersonTest, ADiverOnLandSetsThePersonDown50AheadAtOnceAndFails)
{
    // Both rounds must let go of the person; the finder's answer changes just the place where it
    // ends up.
    for (bool spotFree : {true, false})
    {
        SCOPED_TRACE(spotFree);
        FreeSpots(spotFree, Vector(70, 20, 0));
        CarryingPerson* diver = Make(Vector(0, 0, 0), {}, kPersonRoleSquad);
        diver->GetRole()->mIsDiver = 1;
        kit::Matrix3 facingY;
        // A quarter turn points the forward axis along +y, so the fallback step changes y from 0
        // to 50 and leaves the person's x at 10.
        MakeRotationZ(0.5f * kit::kPi, facingY);
        diver->SetTransformRaw(Vector(0, 0, 0), facingY);
        EPerson* rescued = AddPerson(Vector(10, 0, 0));
        rescued->mLifeState = kPersonInjured;
        Carry(*diver, *rescued);
        EActionUnloadPerson* action = diver->PushAction<EActionUnloadPerson>(0);
        ASSERT_NE(action, nullptr);
        // The failed result comes with a completed release, as the next checks show; it must not
        // be read as "still carried".
        EXPECT_EQ(action->Update(), kActionFailed);
        EXPECT_EQ(diver->mCarriedPersonId, -1);
        EXPECT_FALSE(rescued->IsCarried());
        const Vector at = rescued->GetPosition();
        if (spotFree)
        {
            EXPECT_NEAR(at.x, 70.0f, 0.01f);
            EXPECT_NEAR(at.y, 20.0f, 0.01f);
        }
        else
        {
            // 50 along the diver's forward axis from the person
            EXPECT_NEAR(at.x, 10.0f, 0.01f);
            EXPECT_NEAR(at.y, 50.0f, 0.01f);
        }
    }
}

TEST_F(UnloadPersonTest, PutInjuredUpIsRefusedWhenBlockedAndLaysThePersonDownByItsLifeState)
{
    // blocked where the person is
    mEnvironment.collides = [](const kit::Matrix3&) { return true; };
    // Both the environment and the finder report a collision, so the place is blocked whichever of
    // them is asked.
    mFinder->SetCollisionTest([](EActor*, const Vector&, const kit::Matrix3&, int32_t, int32_t)
                              { return true; });
    CarryingPerson* blocked = Make(Vector(0, 0, 0), {"putinjuredup"}, kPersonRoleSquad);
    EPerson* first = AddPerson(Vector(0, 0, 0));
    Carry(*blocked, *first);
    EActionUnloadPerson* refused = blocked->PushAction<EActionUnloadPerson>(0);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->Update(), kActionFailed);
    // A refusal leaves the person with its carrier, so nothing is lost and the unloading can be
    // ordered again elsewhere.
    EXPECT_EQ(blocked->mCarriedPersonId, first->GetId());
    // free ground from here on
    mFinder->SetCollisionTest([](EActor*, const Vector&, const kit::Matrix3&, int32_t, int32_t)
                              { return false; });
    mEnvironment.collides = nullptr;

    struct Case
    {
        int32_t lifeState;
        bool lying;
    };
    // Dying and dead persons are laid down with "unconscious01"; the injured one takes the same
    // path but must not play it.
    for (const Case c : {Case{kPersonDying, true}, Case{kPersonDead, true}, Case{kPersonInjured, false}})
    {
        SCOPED_TRACE(c.lifeState);
        CarryingPerson* unit = Make(Vector(0, 0, 0), {"putinjuredup"}, kPersonRoleSquad);
        CarryingPerson* person = Make(Vector(0, 0, 0), {}, kPersonRoleCivilian);
        person->mLifeState = c.lifeState;
        person->mLeavesBloodSpots = true;
        person->mInjuryKind = 2;
        Carry(*unit, *person);
        EActionUnloadPerson* action = unit->PushAction<EActionUnloadPerson>(0);
        ASSERT_NE(action, nullptr);
        // The rounds share one scene and its blood spots add up, so the count is taken anew and
        // one more is expected.
        const size_t spots = mScene->GetBloodSpots().size();
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_TRUE(unit->Played("putinjuredup"));
        // The two play matching animations under different names, the carrier "putinjuredup" and
        // the carried person "putinjuredup02".
        EXPECT_TRUE(person->Played("putinjuredup02"));
        EXPECT_EQ(mScene->GetBloodSpots().size(), spots + 1);
        // the unit's animation still runs: the person stays carried
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(unit->mCarriedPersonId, person->GetId());
        person->finished = true;
        unit->finished = true;
        // Emptied just before the last Update, so that "unconscious01" can only have been started
        // by that step.
        person->played.clear();
        EXPECT_EQ(action->Update(), kActionDone);
        EXPECT_EQ(person->Played("unconscious01"), c.lying);
        EXPECT_EQ(unit->mCarriedPersonId, -1);
        EXPECT_FALSE(person->IsCarried());
    }
}

TEST_F(UnloadPersonTest, AParamedicPairPutsThePersonDownOrKeepsItWithoutAFreeSpot)
{
    for (bool spotFree : {true, false})
    {
        SCOPED_TRACE(spotFree);
        FreeSpots(spotFree, Vector(30, -20, 0));
        CarryingPerson* pair = Make(Vector(0, 0, 0), {"paramedicput"}, kPersonRoleSquad);
        CarryingPerson* person = Make(Vector(0, 0, 0), {}, kPersonRoleCivilian);
        // A dead person is used because the "unconscious03" checked below belongs to that life
        // state.
        person->mLifeState = kPersonDead;
        Carry(*pair, *person);
        EActionUnloadPerson* action = pair->PushAction<EActionUnloadPerson>(0);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_TRUE(pair->Played("paramedicput"));
        // waiting for the animation
        EXPECT_EQ(action->Update(), kActionRunning);
        // The first Update started the animation and moved on to state 1; the action stays there
        // until the pair's animation has finished.
        EXPECT_EQ(action->mState, 1);
        pair->finished = true;
        EXPECT_EQ(action->Update(), kActionRunning);
        // State 2 is reached with or without a free spot. The set-down was tried in this same
        // Update, and the next one merely ends the action.
        EXPECT_EQ(action->mState, 2);
        EXPECT_EQ(person->Played("unconscious03"), spotFree);
        // Without a spot the pair still holds the person although the action goes on to end as
        // done, so the carried id, not the result, tells whether the unloading worked.
        EXPECT_EQ(pair->mCarriedPersonId, spotFree ? -1 : person->GetId());
        if (spotFree)
        {
            EXPECT_NEAR(person->GetPosition().x, 30.0f, 0.01f);
        }
        // a normal end either way
        EXPECT_EQ(action->Update(), kActionDone);
    }
}

TEST_F(UnloadPersonTest, AUnitWithNeitherCommandWaits)
{
    CarryingPerson* unit = Make(Vector(0, 0, 0), {}, kPersonRoleCivilian);
    EPerson* person = AddPerson(Vector(0, 0, 0));
    Carry(*unit, *person);
    EActionUnloadPerson* action = unit->PushAction<EActionUnloadPerson>(0);
    ASSERT_NE(action, nullptr);
    // With no command to choose a way, the action neither fails nor lets go: each of the three
    // Updates reports running.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(unit->mCarriedPersonId, person->GetId());
}

TEST_F(UnloadPersonTest, TheRecordRoundTrips)
{
    CarryingPerson* unit = Make(Vector(0, 0, 0), {"paramedicput"}, kPersonRoleSquad);
    EPerson* person = AddPerson(Vector(0, 0, 0));
    Carry(*unit, *person);
    EActionUnloadPerson* action = unit->PushAction<EActionUnloadPerson>(0);
    ASSERT_NE(action, nullptr);
    // Set by hand to differ from the 0 of a fresh action, so that the loaded value must have come
    // from the record.
    action->mState = 2;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionUnloadPerson loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), unit);
    EXPECT_EQ(loaded.mPersonId, person->GetId());
    EXPECT_EQ(loaded.mState, 2);
    EActionUnloadPerson cut;
    // Sizes are in bits, so this takes off the last byte. The load fails, and the fields read
    // before the gap must not show up in the action either.
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 8).get()));
    EXPECT_EQ(cut.mPersonId, 0);
    EXPECT_EQ(cut.mState, 0);
}

} // namespace
