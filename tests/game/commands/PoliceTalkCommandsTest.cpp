// The police talk, crowd and traffic commands issued as a player would:
// whom a negotiator talks to and how he walks there, who may question a
// witness, sending people away around a clicked point within reach, and
// redirecting traffic with or without a target.

#include "MedicalCommandsTestFixture.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionSendPeople.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"

#include <functional>

namespace
{

using persontest::PersonCommandTest;

constexpr int32_t kGun = 64;
constexpr int32_t kSignalPaddle = 4096;
constexpr int32_t kMegaphone = 0x4000;
constexpr int32_t kGloves = 0x200000;

class PoliceTalkCommandsTest : public PersonCommandTest
{
protected:
    static int32_t WalkKind(EGenericObject& unit)
    {
        // The approach kind can be read only while the walk is at the head of the queue. Any other
        // action there gives -1, which matches neither of the expected kinds.
        auto* walk = dynamic_cast<EActionFindPath*>(unit.GetActionList().GetHead());
        return walk != nullptr ? walk->mApproachKind : -1;
    }
    EOpenHouse* House(float x, float y, uint32_t flags)
    {
        auto* house = new EOpenHouse();
        // The box is given in world coordinates, 200 wide and 300 high around (x, y), so it has to
        // agree with the position set next.
        Place(house, kit::Vector(x - 100.0f, y - 100.0f, 0.0f), kit::Vector(x + 100.0f, y + 100.0f, 300.0f));
        house->SetTransformRaw(kit::Vector(x, y, 0.0f), kit::Matrix3());
        house->SetFlags(flags);
        return house;
    }
};

TEST_F(PoliceTalkCommandsTest, NegotiateWithGangstersDesperateCiviliansAndMegaphoneHouses)
{
    // One negotiator serves all cases, so his queue has to be cleared before each of them, or an
    // accepted case would show up in the next.
    EPerson* negotiator = Unit({"Negotiate"});
    struct Case
    {
        const char* what;
        int32_t role;
        int32_t behaviour;
        int32_t lifeState;
        bool accepted;
    };
    // Health is required of both roles, as the injured rows show. Among the civilians tried,
    // behaviour 6 is accepted and 0 and 2 are not.
    const Case cases[] = {
        {"sound gangster", kPersonRoleGangster, 0, kPersonHealthy, true},
        {"injured gangster", kPersonRoleGangster, 0, kPersonInjured, false},
        {"civilian of behaviour 6", kPersonRoleCivilian, 6, kPersonHealthy, true},
        {"civilian of behaviour 2", kPersonRoleCivilian, 2, kPersonHealthy, false},
        {"civilian of behaviour 0", kPersonRoleCivilian, 0, kPersonHealthy, false},
        {"injured civilian of behaviour 6", kPersonRoleCivilian, 6, kPersonInjured, false},
        {"squad member", kPersonRoleSquad, 0, kPersonHealthy, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        negotiator->ClearActions();
        EPerson* person = Person(c.role, kit::Vector(500.0f, 0.0f, 0.0f));
        // Behaviour 0 skips the call. For the others a failed SetBehaviour stops the test, since
        // the case would otherwise check a person in the wrong state.
        ASSERT_TRUE(c.behaviour == 0 || person->SetBehaviour(c.behaviour));
        person->mLifeState = c.lifeState;
        EXPECT_EQ(Issue("Negotiate", person), c.accepted);
        EXPECT_EQ(Classes(*negotiator), c.accepted ? "EActionFindPath EActionTurnTo EActionNegotiate" : "");
        if (c.accepted)
        {
            // A walk to a person uses kind 25, while the house further down gets 15, so the two
            // approaches must not be merged.
            EXPECT_EQ(WalkKind(*negotiator), 25);
        }
        // The next case puts its person on the same spot, so this one has to be gone first.
        mScene->RemoveActor(person);
    }

    // houses: only those whose occupants hear the megaphone
    negotiator->ClearActions();
    EXPECT_FALSE(Issue("Negotiate", House(2000.0f, 0.0f, 0)));
    EXPECT_EQ(Classes(*negotiator), "");
    // The flag is what separates this house from the refused one. It stands on the opposite side,
    // 4000 away, so the two boxes do not overlap.
    EOpenHouse* house = House(-2000.0f, 0.0f, 1024);
    ASSERT_TRUE(Issue("Negotiate", house));
    EXPECT_EQ(Classes(*negotiator), "EActionFindPath EActionTurnTo EActionNegotiate");
    EXPECT_EQ(WalkKind(*negotiator), 15);
}

TEST_F(PoliceTalkCommandsTest, AskPersonNeedsAWitnessAndAnOfficerWithoutTheGun)
{
    struct Case
    {
        const char* what;
        int32_t equipment;
        int32_t role;
        uint8_t witness;
        bool accepted;
    };
    // Each refused row differs from the first in one value: the equipment, the witness mark or the
    // role.
    const Case cases[] = {
        {"signal paddle, witness", kSignalPaddle, kPersonRoleCivilian, 1, true},
        {"empty hands, witness", 0, kPersonRoleCivilian, 1, true},
        {"gun, witness", kGun, kPersonRoleCivilian, 1, false},
        {"signal paddle, no witness", kSignalPaddle, kPersonRoleCivilian, 0, false},
        {"signal paddle, gangster witness", kSignalPaddle, kPersonRoleGangster, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Officers of earlier cases stay in the scene; dropping the selection keeps the issue to
        // the new one.
        mScene->ClearSelection(false);
        EPerson* officer = Unit({"AskPerson"}, c.equipment);
        EPerson* person = Person(c.role, kit::Vector(500.0f, 0.0f, 0.0f));
        person->mHasMessages = c.witness;
        EXPECT_EQ(Issue("AskPerson", person), c.accepted);
        EXPECT_EQ(Classes(*officer), c.accepted ? "EActionFindPath EActionTurnTo EActionAskPerson" : "");
    }
    // an officer who leads or carries somebody asks nobody
    mScene->ClearSelection(false);
    EPerson* officer = Unit({"AskPerson"});
    EPerson* witness = Person(kPersonRoleCivilian, kit::Vector(500.0f, 0.0f, 0.0f));
    witness->mHasMessages = 1;
    // Empty hands and a civilian witness were accepted in the table above, so the link to another
    // person is the only reason left to refuse.
    officer->mLinkedPersonId = Person(kPersonRoleGangster, kit::Vector(0.0f, 50.0f, 0.0f))->GetId();
    EXPECT_FALSE(Command("AskPerson")->CheckActor(officer));
    EXPECT_FALSE(Issue("AskPerson", witness));
}

TEST_F(PoliceTalkCommandsTest, SendPeopleTakesAGroundClickOrAnObjectWithin800)
{
    EPerson* officer = Unit({"SendPeople"}, kMegaphone);
    auto* crate = new EObject();
    // The box is centred on x = 300, the point clicked in the object case, so target and click
    // agree.
    Place(crate, kit::Vector(290.0f, -10.0f, 0.0f), kit::Vector(310.0f, 10.0f, 50.0f));
    struct Case
    {
        const char* what;
        float x;
        bool onObject;
        bool accepted;
    };
    // The reach is exclusive: 799 is accepted and 800 is not.
    const Case cases[] = {
        {"ground 300 away", 300.0f, false, true},    {"object 300 away", 300.0f, true, true},
        {"ground 799 away", 799.0f, false, true},    {"ground 800 away", 800.0f, false, false},
        {"ground 2000 away", 2000.0f, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        officer->ClearActions();
        mClicked = kit::Vector(c.x, 0.0f, 0.0f);
        EXPECT_EQ(Issue("SendPeople", c.onObject ? crate : nullptr), c.accepted);
        if (!c.accepted)
        {
            // A refusal must leave the queue empty. The case ends here because the checks below
            // need a queued action.
            EXPECT_EQ(Classes(*officer), "");
            continue;
        }
        ASSERT_EQ(Classes(*officer), "EActionSendPeople");
        // The class name asserted just before is what makes this unchecked cast valid.
        const auto* send = static_cast<EActionSendPeople*>(officer->GetActionList().GetHead());
        // The action takes the clicked point, with the same radius of 250 for ground and object.
        EXPECT_FLOAT_EQ(send->GetPoint().x, c.x);
        EXPECT_FLOAT_EQ(send->GetRadius(), 250.0f);
    }
    // what the officer may hold; a person in a house does not count as a
    // target of the command's kinds
    mClicked = kit::Vector(300.0f, 0.0f, 0.0f);
    for (const auto& [equipment, accepted] :
         {std::pair{0, true}, {kSignalPaddle, true}, {kGloves, true}, {kGun, false}})
    {
        officer->ClearActions();
        officer->mEquipment = equipment;
        // The equipment value is printed on failure, as this loop has no trace to name the case.
        EXPECT_EQ(Issue("SendPeople", nullptr), accepted) << equipment;
    }
    // The loop ended with the gun, which is refused anyway. With the megaphone back, the refusal
    // below can come only from the person as target.
    officer->mEquipment = kMegaphone;
    EXPECT_FALSE(Issue("SendPeople", Person(kPersonRoleCivilian, kit::Vector(300.0f, 0.0f, 0.0f))));
}

TEST_F(PoliceTalkCommandsTest, RedirectWithoutATargetOrOnTheUnitItself)
{
    EPerson* officer = Unit({"Redirect"}, kSignalPaddle);
    EXPECT_TRUE(Command("Redirect")->IsImmediate());
    ASSERT_TRUE(Issue("Redirect", nullptr));
    EXPECT_EQ(Classes(*officer), "EActionRedirect");
    officer->ClearActions();
    // The unit as its own target must give the same single action as no target at all.
    EXPECT_TRUE(Issue("Redirect", officer));
    EXPECT_EQ(Classes(*officer), "EActionRedirect");
    officer->ClearActions();
    // The paddle is still held, so it is the other person as target that is refused.
    EXPECT_FALSE(Issue("Redirect", Person(kPersonRoleCivilian, kit::Vector(300.0f, 0.0f, 0.0f))));
    // without the paddle
    officer->mEquipment = kGloves;
    // Gloves were enough for sending people away, but not for this command.
    EXPECT_FALSE(Command("Redirect")->CheckActor(officer));
    EXPECT_FALSE(Issue("Redirect", nullptr));
    // The queue was last cleared before the refused person, so an empty one shows that neither
    // refused issue added anything.
    EXPECT_EQ(Classes(*officer), "");
}

} // namespace
