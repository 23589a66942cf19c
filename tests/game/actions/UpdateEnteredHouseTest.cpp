// The record of the house a person walked into or out of: the set-up, the
// distance check, the houses of the person, the person it leads and the
// person it carries, the pulled object joining and leaving the house's
// object list (also when the house it was in is gone), and the saved state.

#include "HouseActionsFixture.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/objects/EObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Checks how one Update moves a person, with everyone and everything attached to it, into or out
// of a house. The action is set up with the owner, the point where it is expected and the house,
// or null when it leaves. The links are plain identifiers on the person, which the tests fill in
// directly before Tick lets the action run. Membership is then checked from both sides, in the
// house's lists and on the person or object itself.
class UpdateEnteredHouseTest : public HouseActionsTest
{
protected:
    // Reads the house's own list. An object's mHouseId is a separate record of the same fact, so
    // tests look at both.
    static bool Lists(const EOpenHouse& house, int32_t id)
    {
        return std::find(house.mOccupantIds.begin(), house.mOccupantIds.end(), id) !=
               house.mOccupantIds.end();
    }
};

TEST_F(UpdateEnteredHouseTest, TheSetUpNeedsAPersonAndTheActionCannotBeInterrupted)
{
    EOpenHouse* house = AddHouse();
    auto* person = Walker(Inside());
    auto* object = Add(new EObject(), Inside());
    // The owner must be a person, so the push on a plain object gives null.
    EXPECT_EQ(object->PushAction<EActionUpdateEnteredHouse>(0, Inside(), house), nullptr);
    auto* update = person->PushAction<EActionUpdateEnteredHouse>(0, Inside(), house);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->GetTypeId(), 132);
    EXPECT_FALSE(update->IsInterruptible());
    EXPECT_EQ(update->GetHouseId(), house->GetId());
    EActionInfo info;
    update->GetInfo(&info);
    // Slot 0 holds the house, and slots 1 and 2 the x and y of the point.
    EXPECT_EQ(info.GetInt(0), house->GetId());
    EXPECT_EQ(info.GetFloat(1), Inside().x);
    EXPECT_EQ(info.GetFloat(2), Inside().y);
    // the head is not interruptible: an order that would replace it is
    // refused
    EXPECT_EQ(person->PushAction<EActionUpdateEnteredHouse>(4, Inside(), house), nullptr);
    auto* leaving = person->PushAction<EActionUpdateEnteredHouse>(0, Outside(), nullptr);
    ASSERT_NE(leaving, nullptr);
    // Without a house the identifier is 0, not the -1 that a pulled object carries when it is in
    // none.
    EXPECT_EQ(leaving->GetHouseId(), 0);
    person->GetActionList().Clear();
}

TEST_F(UpdateEnteredHouseTest, APersonAwayFromTheExpectedPointFails)
{
    struct Case
    {
        float away;
        int32_t result;
    };
    // The limit lies between the two distances: 59 away is accepted and 61 is refused.
    const Case cases[] = {{59.0f, kActionDone}, {61.0f, kActionFailed}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.away);
        // Forgets earlier messages, so that a line found below was written in this turn.
        mConsole->Forget();
        EOpenHouse* house = AddHouse();
        auto* person = Walker(kit::Vector(Inside().x, Inside().y + c.away, 0.0f));
        EActionUpdateEnteredHouse action;
        // The action is set up outside the person's list, so that the result of Update can be read
        // directly.
        ASSERT_TRUE(action.Init(person, Inside(), house));
        EXPECT_EQ(action.Update(), c.result);
        EXPECT_EQ(mConsole->Has("?ActionUpdateEnteredHouse: Owner is to far away from desired position."),
                  c.result == kActionFailed);
        // A refused person must not be entered halfway: its house is still null after the failure.
        EXPECT_EQ(person->GetHouse(), c.result == kActionDone ? house : nullptr);
        mScene->RemoveActor(person);
        mScene->RemoveActor(house);
    }
}

TEST_F(UpdateEnteredHouseTest, APersonEnteringWithALedAndACarriedPersonAndAPulledObjectBringsThemAll)
{
    EOpenHouse* house = AddHouse();
    // Set to 0 by hand, so that the 1 at the end is known to come from the entering.
    house->mInteriorShown = 0;
    auto* person = Walker(Inside());
    auto* led = AddPerson({}, nullptr, Inside());
    // The role decides the list: as civilians the led and the carried person are counted as the
    // two other occupants, while the walker is the only one of the squad.
    led->SetRole(kPersonRoleCivilian);
    auto* carried = AddPerson({}, nullptr, Inside());
    carried->SetRole(kPersonRoleCivilian);
    auto* pulled = Add(new EObject(), Inside());
    person->mLinkedPersonId = led->GetId();
    person->mCarriedPersonId = carried->GetId();
    person->mPulledObjectId = pulled->GetId();

    ASSERT_NE(person->PushAction<EActionUpdateEnteredHouse>(0, Inside(), house), nullptr);
    Tick(*house, *person);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(person->GetHouse(), house);
    EXPECT_EQ(led->GetHouse(), house);
    EXPECT_EQ(carried->GetHouse(), house);
    EXPECT_EQ(pulled->mHouseId, house->GetId());
    EXPECT_TRUE(Lists(*house, pulled->GetId()));
    EXPECT_EQ(house->GetSquadOccupants(), std::vector<int32_t>{person->GetId()});
    EXPECT_EQ(house->GetOtherOccupants().size(), 2u);
    // a unit inside: the house shows its interior
    EXPECT_EQ(house->mInteriorShown, 1);
}

TEST_F(UpdateEnteredHouseTest, APulledObjectLeavesTheHouseWithItsPuller)
{
    EOpenHouse* house = AddHouse();
    EOpenHouse* other = AddHouse(kit::Vector(3000.0f, 0.0f, 0.0f));
    auto* person = Walker(Outside());
    auto* pulled = Add(new EObject(), Outside());
    auto* stays = Add(new EObject(), Inside());
    // Builds the state of a person already inside: its house, the object's house and the house's
    // list are three separate entries and must agree.
    person->SetHouse(house);
    person->mPulledObjectId = pulled->GetId();
    pulled->mHouseId = house->GetId();
    house->AddObjectId(stays->GetId());
    house->AddObjectId(pulled->GetId());
    // The other house lists the object as well, though mHouseId does not name it. A removal that
    // searched all houses would wrongly clear this entry.
    other->AddObjectId(pulled->GetId());

    ASSERT_NE(person->PushAction<EActionUpdateEnteredHouse>(0, Outside(), nullptr), nullptr);
    Tick(*house, *person);
    EXPECT_EQ(person->GetHouse(), nullptr);
    EXPECT_EQ(pulled->mHouseId, -1);
    EXPECT_EQ(house->mOccupantIds, std::vector<int32_t>{stays->GetId()});
    EXPECT_TRUE(Lists(*other, pulled->GetId())) << "only the house it was in is touched";
}

TEST_F(UpdateEnteredHouseTest, APulledObjectWhoseHouseIsGoneOnlyLosesItsHouse)
{
    EOpenHouse* gone = AddHouse();
    EOpenHouse* other = AddHouse(kit::Vector(3000.0f, 0.0f, 0.0f));
    auto* person = Walker(Outside());
    auto* pulled = Add(new EObject(), Outside());
    person->mPulledObjectId = pulled->GetId();
    // The identifier stays on the object when the house is removed below, so the lookup finds
    // nothing. The action must still finish and reset it to -1.
    pulled->mHouseId = gone->GetId();
    other->AddObjectId(pulled->GetId());
    mScene->RemoveActor(gone);

    ASSERT_NE(person->PushAction<EActionUpdateEnteredHouse>(0, Outside(), nullptr), nullptr);
    Tick(*other, *person);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(pulled->mHouseId, -1);
    EXPECT_EQ(other->mOccupantIds, std::vector<int32_t>{pulled->GetId()});
}

TEST_F(UpdateEnteredHouseTest, ALoadedActionKeepsItsHouseAndPointAndCutRecordsAreRefused)
{
    EOpenHouse* house = AddHouse();
    auto* person = Walker(Inside());
    auto* update = person->PushAction<EActionUpdateEnteredHouse>(0, kit::Vector(40.0f, 5.0f, 2.0f), house);
    ASSERT_NE(update, nullptr);
    const std::string bytes = SaveRecordOf(*update);
    // What the action adds to the record: the house, the three coordinates and an empty string. It
    // is compared from the end because the common part comes first.
    const std::string tail = RecordBytes().Int(house->GetId()).Float(40.0f).Float(5.0f).Float(2.0f).Str();
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    // Made by its registered name instead of its type, which also proves that the name is known to
    // the registry.
    EAction* created = EActionTypeRegistry::GetInstance()->CreateByName("EActionUpdateEnteredHouse");
    ASSERT_NE(created, nullptr);
    auto* loaded = static_cast<EActionUpdateEnteredHouse*>(created);
    ASSERT_TRUE(ReadSaveRecord(*loaded, bytes));
    EXPECT_EQ(loaded->GetOwner(), person);
    EXPECT_EQ(loaded->GetHouseId(), house->GetId());
    EXPECT_EQ(loaded->GetPosition().y, 5.0f);
    EXPECT_FALSE(loaded->IsInterruptible());
    // Writing the loaded action again must give the same bytes, which covers fields that have no
    // getter.
    EXPECT_EQ(SaveRecordOf(*loaded), bytes);
    delete loaded;

    // Tries each shorter length, from none of the tail to all but its last byte. Every cut must be
    // refused and leave the house and the point at their initial values.
    for (size_t size = bytes.size() - tail.size(); size < bytes.size(); ++size)
    {
        EActionUpdateEnteredHouse cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, size))) << size;
        EXPECT_EQ(cut.GetHouseId(), 0);
        EXPECT_EQ(cut.GetPosition().x, 0.0f);
    }
    person->GetActionList().Clear();
}

} // namespace
