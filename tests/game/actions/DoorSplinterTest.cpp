// Breaking a house door: the splinter effect at the door, the door broken
// for good, the sound once, the end a little over four seconds later, an
// owner that is no open house, and the record with its effect.

#include "TechnicalWorkFixture.h"
#include "game/actions/EActionDoorSplinter.h"
#include "game/objects/EObject.h"

namespace
{

using kit::Vector;

class DoorSplinterTest : public TechnicalWorkTest
{
};

TEST_F(DoorSplinterTest, TheDoorBreaksWithSplintersAndTheActionEndsAfterFourSeconds)
{
    EOpenHouse* house = AddHouse(Vector(0.0f, 0.0f, 0.0f));
    const Vector door = house->GetDoorPosition(kEntranceId, Vector(0.0f, 0.0f, 0.0f));
    EActionDoorSplinter* splinter = house->PushAction<EActionDoorSplinter>(0, kEntranceId);
    ASSERT_NE(splinter, nullptr);
    const int32_t sounds = SoundCount();

    EXPECT_EQ(splinter->Update(), kActionRunning);
    ASSERT_NE(splinter->GetEffect(), nullptr);
    EXPECT_EQ(splinter->GetEffect()->GetName(), "doorsplints01");
    EXPECT_FLOAT_EQ(splinter->GetEffect()->GetPosition().x, door.x);
    EXPECT_FLOAT_EQ(splinter->GetEffect()->GetPosition().y, door.y);
    EXPECT_EQ(house->GetDoorStates().at(kEntranceId).mState, EOpenHouse::kDoorAlwaysOpen);
    EXPECT_EQ(SoundCount(), sounds + 1);

    // a quarter second a tick: the timer passes 4.0 on the 17th update, the
    // 18th ends
    int32_t updates = 1;
    while (splinter->Update() == kActionRunning && updates < 100)
        ++updates;
    EXPECT_EQ(updates + 1, 18);
    EXPECT_GT(splinter->GetTimer(), 4.0f);
    EXPECT_EQ(SoundCount(), sounds + 1);

    EActionInfo info;
    splinter->GetInfo(&info);
    EXPECT_EQ(info.mOwner, house);
    EXPECT_EQ(info.GetInt(0), kEntranceId);
}

TEST_F(DoorSplinterTest, AnOwnerThatIsNoOpenHouseEndsAtOnce)
{
    auto* object = Add(new EObject(), Vector(0.0f, 0.0f, 0.0f));
    EActionDoorSplinter splinter;
    ASSERT_TRUE(splinter.Init(object, 3));
    const int32_t sounds = SoundCount();
    EXPECT_EQ(splinter.Update(), kActionDone);
    EXPECT_TRUE(mConsole->Has("?door splinter action on object that is no open house!"));
    EXPECT_EQ(splinter.GetEffect(), nullptr);
    EXPECT_EQ(SoundCount(), sounds);

    EActionDoorSplinter ownerless;
    ASSERT_TRUE(ownerless.Init(nullptr, 3));
    EXPECT_EQ(ownerless.Update(), kActionDone);
}

TEST_F(DoorSplinterTest, TheRecordKeepsTheTimerAndTheEffect)
{
    EOpenHouse* house = AddHouse(Vector(0.0f, 0.0f, 0.0f));
    EActionDoorSplinter* splinter = house->PushAction<EActionDoorSplinter>(0, kEntranceId);
    ASSERT_NE(splinter, nullptr);
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(splinter->Update(), kActionRunning);
    splinter->GetEffect()->SetPosition(Vector(7.0f, 8.0f, 9.0f));

    std::unique_ptr<EActionDoorSplinter> read = RoundTrip(*splinter);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), house);
    EXPECT_EQ(read->GetDoorId(), kEntranceId);
    EXPECT_FLOAT_EQ(read->GetTimer(), splinter->GetTimer());
    ASSERT_NE(read->GetEffect(), nullptr);
    EXPECT_NE(read->GetEffect(), splinter->GetEffect());
    EXPECT_EQ(read->GetEffect()->GetName(), "doorsplints01");
    // the read action does not break the door a second time
    const int32_t sounds = SoundCount();
    EXPECT_EQ(read->Update(), kActionRunning);
    EXPECT_EQ(SoundCount(), sounds);

    // one saved before its first update has no effect
    EActionDoorSplinter fresh;
    ASSERT_TRUE(fresh.Init(house, kEntranceId));
    std::unique_ptr<EActionDoorSplinter> none = RoundTrip(fresh);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetEffect(), nullptr);

    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    ExpectCutsRefused(*splinter);
    // the refused reads leave no effect behind
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
}

} // namespace
