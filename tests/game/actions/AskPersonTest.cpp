// An officer questioning a witness: a civilian with something to tell
// within 50 turns to him and waits, its message shows in the officer's
// player's ticker, the officer puts the megaphone away and talks until his
// animation ends (at most 50 ticks); a clear status flag or a witness too
// far ends at once; a gangster reacts through its role; the saved state.

#include "StreetActionsFixture.h"
#include "game/actions/EActionAskPerson.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/scene/SceneRegistries.h"

namespace
{

using AskNames = std::vector<std::string>;

// An officer whose talk animation ends when the test says so.
class TalkingOfficer : public boarding::BoardingPerson
{
public:
    // With the flag left false, the talk animation looks endless, so the action can then end only
    // through its own tick limit.
    bool IsAnimationFinished() const override { return finished; }
    bool finished = false;
};

class AskPersonTest : public StreetActionsTest
{
protected:
    void SetUp() override
    {
        StreetActionsTest::SetUp();
        MessagePool* pool = mScene->CreateMessagePool(mScene->GetDefaultMessagePool());
        ASSERT_NE(pool, nullptr);
        // The first test compares the ticker with this exact text, so the two must change
        // together.
        pool->mMessages.PushBack(BLWString(u"I saw a red car"));
        mOfficer = Add(new TalkingOfficer(), kit::Vector(0.0f, 0.0f, 0.0f));
        mOfficer->SetRole(kPersonRoleSquad);
        SetBox(*mOfficer, mOfficer->GetPosition(), 0.1f);
        // This number comes back as the player of the ticker entry, which shows that the message
        // goes to the owner of the officer and not to that of the witness.
        mOfficer->SetOwner(2);
        // Drops what was recorded up to here, so that Played() lists only the animations the
        // action itself starts.
        mOfficer->played.clear();
    }
    // A witness at the distance along x, with or without something to tell.
    boarding::BoardingPerson* Witness(float x, bool tells = true)
    {
        // Placed on the x axis with the officer at the origin, so x is the distance that the limit
        // of 50 is held against.
        auto* person = AddCivilian(kit::Vector(x, 0.0f, 0.0f));
        SetBox(*person, person->GetPosition(), 0.1f);
        person->mHasMessages = tells ? 1 : 0;
        return person;
    }
    TalkingOfficer* mOfficer = nullptr;
};

TEST_F(AskPersonTest, AWitnessTurnsWaitsAndTellsAndTheOfficerTalks)
{
    auto* witness = Witness(40.0f);
    // Something has to be in hand first, or the later check for 0 would pass without the action
    // doing anything.
    mOfficer->SetEquipment(0x4000);
    auto* ask = mOfficer->PushAction<EActionAskPerson>(0, witness);
    ASSERT_NE(ask, nullptr);
    // One update does all the opening work: the witness gets its orders, the message is shown, the
    // talk animation starts and the count goes to 1.
    EXPECT_EQ(ask->Update(), kActionRunning);
    EXPECT_EQ(ActionNames(*witness), (AskNames{"EActionTurnTo", "EActionWait"}));
    EXPECT_FLOAT_EQ(dynamic_cast<EActionWait*>(witness->FindAction("EActionWait"))->GetDuration(), 5.0f);
    ASSERT_EQ(mTicker.size(), 1u);
    EXPECT_TRUE(mTicker[0].textId == BLWString(u"I saw a red car"));
    EXPECT_EQ(mTicker[0].player, 2);
    EXPECT_EQ(mOfficer->GetEquipment(), 0) << "the megaphone is put away";
    EXPECT_EQ(Played(*mOfficer), (AskNames{"talkto"}));
    EXPECT_EQ(ask->GetWaitCount(), 1);

    // the talk animation never finishes here: 49 more ticks, then the end
    int32_t ticks = 0;
    // The first update left the count at 1. Of the 50 updates run here, 49 raise it to 50 and the
    // last one returns done without counting. The cap of 100 leaves room for a late end to show up
    // as a wrong tick count.
    EXPECT_EQ(RunToEnd(*ask, &ticks, 100), kActionDone);
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(ask->GetWaitCount(), 50);
    EXPECT_EQ(Played(*mOfficer), (AskNames{"talkto", "<idle>"}));
}

TEST_F(AskPersonTest, TheActionEndsWithTheOfficersAnimation)
{
    auto* witness = Witness(40.0f);
    auto* ask = mOfficer->PushAction<EActionAskPerson>(0, witness);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->Update(), kActionRunning);
    EXPECT_EQ(ask->Update(), kActionRunning);
    EXPECT_EQ(ask->Update(), kActionRunning);
    // Three updates have counted to 3. The fourth sees the finished animation and ends before
    // counting, so the count stays 3, far below the limit.
    mOfficer->finished = true;
    EXPECT_EQ(ask->Update(), kActionDone);
    EXPECT_EQ(ask->GetWaitCount(), 3);
    EXPECT_EQ(Played(*mOfficer), (AskNames{"talkto", "<idle>"}));
}

TEST_F(AskPersonTest, NothingToTellOrTooFarEndsAtOnce)
{
    struct Case
    {
        const char* what;
        float x;
        bool tells;
    };
    // Each case breaks one condition and keeps the other: 40 is within reach but the flag is
    // clear, 60 is out of reach but the flag is set.
    for (const Case c : {Case{"clear flag", 40.0f, false}, Case{"too far", 60.0f, true}})
    {
        SCOPED_TRACE(c.what);
        auto* witness = Witness(c.x, c.tells);
        auto* ask = mOfficer->PushAction<EActionAskPerson>(0, witness);
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->Update(), kActionDone);
        EXPECT_TRUE(witness->GetActionList().IsEmpty());
        EXPECT_TRUE(Played(*mOfficer).empty());
        EXPECT_TRUE(mTicker.empty());
        // The officer serves both cases, so his order and the old witness have to go before the
        // next round.
        mOfficer->ClearActions();
        mScene->RemoveActor(witness);
    }
    // nobody to ask
    EXPECT_EQ(mOfficer->PushAction<EActionAskPerson>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    // The order is accepted while the witness exists, and the witness leaves before the first
    // update. The action has to cope with that itself and ends as done.
    auto* gone = Witness(40.0f);
    auto* ask = mOfficer->PushAction<EActionAskPerson>(0, gone);
    ASSERT_NE(ask, nullptr);
    mScene->RemoveActor(gone);
    EXPECT_EQ(ask->Update(), kActionDone);
}

TEST_F(AskPersonTest, AGangsterReactsThroughItsRole)
{
    auto* gangster = Witness(40.0f);
    gangster->SetRole(kPersonRoleGangster);
    // Set again after the role change, so the flag is certain to be set and cannot be the reason
    // for the early end.
    gangster->mHasMessages = 1;
    auto* role = static_cast<PersonRoleGangster*>(gangster->GetRole());
    ASSERT_EQ(role->mAlerted, 0);
    auto* ask = mOfficer->PushAction<EActionAskPerson>(0, gangster);
    ASSERT_NE(ask, nullptr);
    // Done on the first update: the role takes over, and neither the ticker nor the talk animation
    // is used.
    EXPECT_EQ(ask->Update(), kActionDone);
    EXPECT_EQ(role->mAlerted, 1);
    EXPECT_TRUE(mTicker.empty());
    EXPECT_TRUE(Played(*mOfficer).empty());
}

TEST_F(AskPersonTest, ABusyWitnessStillTellsAndTheStateRoundTrips)
{
    auto* witness = Witness(40.0f);
    auto* busy = witness->PushAction<EActionWait>(0, 30.0f);
    ASSERT_NE(busy, nullptr);
    // An order that cannot be interrupted keeps the turn and the wait off the witness, yet the
    // message is still shown and the officer's action keeps running.
    busy->SetInterruptible(false);
    auto* ask = mOfficer->PushAction<EActionAskPerson>(0, witness);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->Update(), kActionRunning);
    EXPECT_EQ(ActionNames(*witness), (AskNames{"EActionWait"})) << "not turned";
    EXPECT_EQ(mTicker.size(), 1u);

    EActionInfo info;
    ask->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), witness->GetId());
    const auto copy = RoundTrip<EActionAskPerson>(*ask);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPersonId(), witness->GetId());
    // One update ran before saving, so the copy has to continue from there, with the first tick
    // behind it and the count at 1.
    EXPECT_FALSE(copy->IsFirstTick());
    EXPECT_EQ(copy->GetWaitCount(), 1);
    EXPECT_FALSE(ReadsCutShortRecord<EActionAskPerson>(*ask));
}

} // namespace
