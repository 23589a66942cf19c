// Letting go of a led person: the step away, the free place searches and
// their console lines, the released rescue dog's free search, and the
// owner's idle.

#include "PersonActionsFixture.h"
#include "game/actions/EActionUnlinkPerson.h"

namespace
{

using UnlinkPersonTest = PersonActionsTest;

// Checks how an owner lets go of the person it leads: the link and the carried state end, the
// person is moved off, and a dog released by its handler is set searching. The fixture answers the
// place searches through mFreePlace and records them in mSearches. A test links the two persons
// before it gives the action its owner, and then runs a single Update.
TEST_F(UnlinkPersonTest, WithoutAFreePlaceThePersonStillStepsTwentyAwayAfterThreeLines)
{
    auto* officer = AddPerson();
    auto* person = AddCivilian(kit::Vector(30.0f, 40.0f, 0.0f));
    officer->SetLinkedPerson(person->GetId());
    person->SetCarried(true, officer);
    // Refuses each search and leaves the position untouched, so the final place can come from the
    // step away alone.
    mFreePlace = [](EActor*, kit::Vector&) { return false; };
    EActionUnlinkPerson* unlink = officer->PushAction<EActionUnlinkPerson>(0);
    ASSERT_NE(unlink, nullptr);
    Played(*officer);
    // Searches and console lines from the set-up are dropped, so the counts below belong to the
    // one Update.
    mSearches.clear();
    mConsole->Forget();
    EXPECT_EQ(officer->GetActionList().Update(), kActionDone);
    EXPECT_EQ(officer->mLinkedPersonId, -1);
    EXPECT_EQ(person->mCarried, 0);
    ASSERT_EQ(mSearches.size(), 3u);
    EXPECT_EQ(mSearches[0].radius, 100.0f);
    EXPECT_EQ(mSearches[1].radius, 200.0f);
    EXPECT_EQ(mSearches[2].radius, 300.0f);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(
            mConsole->Has("EActionUnlinkPerson::Update - FindFreePosition failed " + std::to_string(n)));
    // 20 further along the line from the officer: (30, 40) is 50 away
    EXPECT_NEAR(person->GetPosition().x, 42.0f, 1e-3f);
    // The direction is (30, 40) / 50 = (0.6, 0.8), and 20 along it adds (12, 16), which ends at
    // (42, 56), 70 from the officer.
    EXPECT_NEAR(person->GetPosition().y, 56.0f, 1e-3f);
    EXPECT_EQ(Played(*officer), (std::vector<std::string>{"<idle>"}));
}

TEST_F(UnlinkPersonTest, TheHandlerSendsTheReleasedDogToSearchAlongHisFacing)
{
    auto* handler = AddPerson({"CallDog", "SendDog"});
    handler->SetRotation(kit::EulerToMatrix(45.0f, 0.0f, 0.0f));
    auto* dog = AddDog(kit::Vector(0.0f, -35.0f, 0.0f));
    PersonRoleSquad* role = Squad(*dog);
    // A target is set beforehand, so that the -1 below shows that the release clears it.
    role->mDogTargetId = 77;
    handler->SetLinkedPerson(dog->GetId());
    dog->SetCarried(true, handler);
    Played(*handler);
    EActionUnlinkPerson unlink;
    ASSERT_TRUE(unlink.Init(handler));
    EXPECT_EQ(unlink.Update(), kActionDone);
    // The action keeps the id after the link is cut; being a local object, it can still be asked
    // once Update has ended.
    EXPECT_EQ(unlink.GetLedPersonId(), dog->GetId());
    EXPECT_EQ(role->mDogState, 3);
    EXPECT_EQ(role->mDogGoAhead, 1);
    EXPECT_EQ(role->mDogTargetId, -1);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(role->mDogDirection.m[k], handler->GetRotation().m[k]) << k;
    // the handler does not idle; the dog took its own idle on release
    EXPECT_EQ(Played(*handler), std::vector<std::string>{});
    EXPECT_EQ(dog->mCarried, 0);
}

TEST_F(UnlinkPersonTest, AnOfficerReleasingAPersonWithASquadRoleSendsNothingToSearch)
{
    auto* officer = AddPerson();
    // The led person is not a dog and the officer has no dog commands: a squad role alone must
    // leave mDogState at 0.
    auto* colleague = AddPerson({}, nullptr, kit::Vector(30.0f, 0.0f, 0.0f));
    officer->SetLinkedPerson(colleague->GetId());
    EActionUnlinkPerson unlink;
    ASSERT_TRUE(unlink.Init(officer));
    EXPECT_EQ(unlink.Update(), kActionDone);
    EXPECT_EQ(Squad(*colleague)->mDogState, 0);
}

} // namespace
