// An officer sending bystanders away: only healthy, free, visible
// civilians in front of him walk to the point; the starter flag marks the
// point as soon as anyone was collected, waits 5 s and removes itself;
// nobody in range ends at once without a flag; the action ends about 2 s
// later and idles the officer; the saved state.

#include "StreetActionsFixture.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionSendPeople.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeManager.h"

namespace
{

using SentNames = std::vector<std::string>;

const kit::Vector kSendTo(0.0f, 3000.0f, 0.0f, 1.0f);

class SendPeopleTest : public StreetActionsTest
{
protected:
    void SetUp() override
    {
        StreetActionsTest::SetUp();
        mManager = EPrototypeManager::Create();
        mFlag = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Flag"),
                                             BLWString(EActionSendPeople::kStarterFlag));
        mManager->GetDirectory(EPrototype::kTypeObject, BLWString(u"known"))
            .Insert(BLWString(EActionSendPeople::kStarterFlag), mFlag.get());
        // the officer at the origin looks along +x
        mOfficer = AddOfficer(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f);
    }
    void TearDown() override
    {
        mScene->Clear();
        auto& known = mManager->GetDirectory(EPrototype::kTypeObject, BLWString(u"known"));
        for (auto* node = known.First(); node != nullptr; node = known.Next(node))
            node->mValue = nullptr;
        EPrototypeManager::Destroy();
        StreetActionsTest::TearDown();
        mFlag.reset();
    }
    // The starter flags in the scene.
    std::vector<EGenericObject*> Flags() const
    {
        std::vector<EGenericObject*> flags;
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
        {
            auto* object = static_cast<EGenericObject*>(node->mValue);
            if (object->GetPrototype() == mFlag.get())
                flags.push_back(object);
        }
        return flags;
    }
    static bool IsSent(EGenericObject& person)
    {
        kit::Vector goal;
        return LastOrderTarget(person, goal) && std::fabs(goal.x - kSendTo.x) < 1.0f &&
               std::fabs(goal.y - kSendTo.y) < 1.0f;
    }

    EPrototypeManager* mManager = nullptr;
    std::unique_ptr<EPrototype> mFlag;
    boarding::BoardingPerson* mOfficer = nullptr;
};

TEST_F(SendPeopleTest, OnlyCiviliansInFrontAreSentAndTheFlagMarksThePoint)
{
    auto* front = AddCivilian(kit::Vector(300.0f, 0.0f, 0.0f));
    auto* behind = AddCivilian(kit::Vector(-300.0f, 0.0f, 0.0f));
    // seen from the officer 75 degrees off his facing: the direction to him
    // is 105 degrees off it, in front; 85 degrees off is not
    auto* side = AddCivilian(kit::Vector(77.6f, 289.8f, 0.0f));
    auto* wide = AddCivilian(kit::Vector(26.1f, -298.9f, 0.0f));
    auto* farAway = AddCivilian(kit::Vector(900.0f, 0.0f, 0.0f));
    auto* injured = AddCivilian(kit::Vector(250.0f, 50.0f, 0.0f));
    injured->mLifeState = kPersonInjured;
    auto* hidden = AddCivilian(kit::Vector(250.0f, -50.0f, 0.0f));
    hidden->Hide();
    auto* fastened = AddCivilian(kit::Vector(200.0f, 60.0f, 0.0f));
    fastened->mLinkedVehicleId = 77;
    auto* colleague = AddOfficer(kit::Vector(200.0f, -60.0f, 0.0f));

    auto* send = mOfficer->PushAction<EActionSendPeople>(0, 500.0f, kSendTo);
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->Update(), kActionRunning);
    EXPECT_EQ(Played(*mOfficer), (SentNames{"stopperson"}));
    EXPECT_TRUE(IsSent(*front));
    EXPECT_TRUE(IsSent(*side));
    for (auto* person :
         std::vector<EGenericObject*>{behind, wide, farAway, injured, hidden, fastened, colleague})
        EXPECT_TRUE(person->GetActionList().IsEmpty()) << person->GetId();

    const std::vector<EGenericObject*> flags = Flags();
    ASSERT_EQ(flags.size(), 1u);
    EGenericObject* flag = flags[0];
    EXPECT_FLOAT_EQ(flag->GetPosition().x, kSendTo.x);
    EXPECT_FLOAT_EQ(flag->GetPosition().y, kSendTo.y);
    ASSERT_EQ(ActionNames(*flag), (SentNames{"EActionWait", "EActionDeleteOwner"}));
    EXPECT_FLOAT_EQ(dynamic_cast<EActionWait*>(flag->GetCurrentAction())->GetDuration(), 5.0f);

    // elapsed starts at one tick (0.25 s): seven more reach 2 s
    int32_t ticks = 0;
    EXPECT_EQ(RunToEnd(*send, &ticks), kActionDone);
    EXPECT_EQ(ticks, 7);
}

TEST_F(SendPeopleTest, TheFlagNeedsSomeoneCollectedNotSomeoneSent)
{
    // nobody within the radius: done at once, no flag
    AddCivilian(kit::Vector(2000.0f, 0.0f, 0.0f));
    auto* alone = mOfficer->PushAction<EActionSendPeople>(0, 500.0f, kSendTo);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->Update(), kActionDone);
    EXPECT_TRUE(Flags().empty());
    mOfficer->ClearActions();

    // someone behind the officer is collected but not sent: the flag is set
    auto* behind = AddCivilian(kit::Vector(-300.0f, 0.0f, 0.0f));
    auto* send = mOfficer->PushAction<EActionSendPeople>(0, 500.0f, kSendTo);
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->Update(), kActionRunning);
    EXPECT_TRUE(behind->GetActionList().IsEmpty());
    ASSERT_EQ(Flags().size(), 1u);

    // the flag's wait ends after 5 s (20 ticks), then the flag asks to be
    // removed
    EGenericObject* flag = Flags()[0];
    int32_t ticks = 0;
    bool removed = false;
    while (!removed && ticks < 40)
    {
        removed = flag->GetActionList().Update() == kActionDoneRemoveOwner;
        ++ticks;
    }
    EXPECT_TRUE(removed);
    EXPECT_GE(ticks, 20);
    EXPECT_LE(ticks, 22);
}

TEST_F(SendPeopleTest, OnlyAPersonSendsAndStopIdles)
{
    auto* car = AddVehicle(0);
    EXPECT_EQ(car->PushAction<EActionSendPeople>(0, 500.0f, kSendTo), nullptr);
    auto* send = mOfficer->PushAction<EActionSendPeople>(0, 500.0f, kSendTo);
    ASSERT_NE(send, nullptr);
    send->Stop(true);
    EXPECT_EQ(Played(*mOfficer), (SentNames{"<idle>"}));
}

TEST_F(SendPeopleTest, InfoAndSavedState)
{
    AddCivilian(kit::Vector(300.0f, 0.0f, 0.0f));
    auto* send = mOfficer->PushAction<EActionSendPeople>(0, 450.0f, kSendTo);
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->Update(), kActionRunning);
    EActionInfo info;
    send->GetInfo(&info);
    EXPECT_EQ(info.mOwner, mOfficer);
    EXPECT_FLOAT_EQ(info.GetFloat(0), 450.0f);
    const auto copy = RoundTrip<EActionSendPeople>(*send);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetRadius(), 450.0f);
    EXPECT_FLOAT_EQ(copy->GetElapsed(), 0.25f);
    EXPECT_FLOAT_EQ(copy->GetPoint().y, kSendTo.y);
    EXPECT_FALSE(ReadsCutShortRecord<EActionSendPeople>(*send));
}

} // namespace
