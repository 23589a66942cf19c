// The turntable ladder: the telescope's stages, the pose of its seven parts,
// the person in the basket, the save record, the network state, a truck
// without all its parts, and the automatic search's queue.

#include "TurntableLadderFixture.h"

#include "game/actions/EActionCannonExtinguish.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionTurnBase.h"
#include "game/map/EWaterJet.h"
#include "game/router/ERouteFinder.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"

#include <cmath>
#include <optional>

using laddertest::kParts;
using laddertest::TurntableLadderTest;

namespace
{

constexpr float kEpsilon = 0.01f;

void ExpectNear(const kit::Vector& actual, const kit::Vector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kEpsilon) << what;
    EXPECT_NEAR(actual.y, expected.y, kEpsilon) << what;
    EXPECT_NEAR(actual.z, expected.z, kEpsilon) << what;
}

kit::Vector Rest(size_t index)
{
    return kParts[index].rest;
}

// Indices into kParts.
constexpr size_t kBaseIndex = 0;
constexpr size_t kL1Index = 1;
constexpr size_t kL4Index = 4;
constexpr size_t kBasketIndex = 5;
constexpr size_t kCannonIndex = 6;

std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& written, int32_t version)
{
    auto readable = std::make_unique<EMemoryArchive>(*written.GetStream());
    readable->SetVersion(version);
    return readable;
}

std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& written, int32_t bits, int32_t version)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(written.GetSize() + 7) / 8 + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    EMemoryArchive cut;
    cut.AppendBits(bytes.data(), bits);
    auto readable = std::make_unique<EMemoryArchive>(*cut.GetStream());
    readable->SetVersion(version);
    return readable;
}

} // namespace

// ---- The telescope ----

TEST_F(TurntableLadderTest, EachStageMovesItsSegmentUntilTheLimitAndTheTopRefusesMore)
{
    EVehicle vehicle;
    EVFTurntableLadder ladder(&vehicle, EVFTurntableLadder::kFunctionType);
    // L4 never counts
    ladder.mLengths = {100.0f, 100.0f, 100.0f, 999.0f};
    EXPECT_FLOAT_EQ(ladder.GetMaxExtension(), 240.0f);

    struct Stage
    {
        float until;
        size_t segment;
    };
    for (const Stage& stage : {Stage{80.0f, 1}, Stage{160.0f, 2}, Stage{240.0f, 3}})
    {
        const kit::Vector before = ladder.mSegmentOffsets[stage.segment];
        const float start = ladder.mExtension;
        while (ladder.mExtension < stage.until)
            ladder.Extend(2.0f);
        EXPECT_FLOAT_EQ(ladder.mExtension, stage.until);
        // only this stage's segment moved, by the whole stage
        EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[stage.segment].x - before.x, stage.until - start);
    }
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[1].x, 80.0f);
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[2].x, 80.0f);
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[3].x, 80.0f);

    // at the top a further positive step changes nothing
    ladder.Extend(2.0f);
    EXPECT_FLOAT_EQ(ladder.mExtension, 240.0f);
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[3].x, 80.0f);

    // the first retracting step from the top takes l4 back with it
    ladder.Extend(-2.0f);
    EXPECT_FLOAT_EQ(ladder.mExtension, 238.0f);
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[3].x, 78.0f);
}

TEST_F(TurntableLadderTest, TheStageIsPickedBeforeTheStepSoAStepMayPassTheLimit)
{
    EVehicle vehicle;
    EVFTurntableLadder ladder(&vehicle, EVFTurntableLadder::kFunctionType);
    ladder.mLengths = {100.0f, 100.0f, 100.0f, 100.0f};
    // 78 lies in the first stage: the step of 3 carries l2 to 81
    for (int k = 0; k < 27; ++k)
        ladder.Extend(3.0f);
    EXPECT_FLOAT_EQ(ladder.mExtension, 81.0f);
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[1].x, 81.0f);
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[2].x, 0.0f);
    ladder.Extend(3.0f);
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[2].x, 3.0f);
}

// ---- The pose ----

TEST_F(TurntableLadderTest, ALevelTruckPlacesEveryPartFromItsRestPosition)
{
    const kit::Vector at(1000.0f, 2000.0f, 0.0f);
    EVehicle* truck = AddTruck(at);
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    ASSERT_TRUE(ladder.HasAllParts());
    EXPECT_EQ(ladder.mParts.size(), 7u);
    EXPECT_FLOAT_EQ(ladder.mLengths[0], 400.0f);
    EXPECT_FLOAT_EQ(ladder.mLengths[3], 340.0f);
    // picking a part picks the truck
    EXPECT_EQ(ladder.GetBasket()->GetEntity()->GetUserData(), truck);
    EXPECT_EQ(ladder.GetBasket()->GetEntity()->GetTraceAccuracy(), kit::kTraceCustomBox);

    ASSERT_TRUE(truck->GetEquipment()->Update());
    ExpectNear(ladder.GetBase()->GetPosition(), at + Rest(kBaseIndex), "base");
    for (int32_t k = 0; k < 4; ++k)
        ExpectNear(ladder.GetSegment(k)->GetPosition(), at + Rest(kL1Index + static_cast<size_t>(k)),
                   "segment");
    // the basket's offset is taken from the tip as if l4 were as long as
    // l1 (400), while the pose adds l4's 340: the basket stands 60 short
    ExpectNear(ladder.GetBasket()->GetPosition(), at + Rest(kBasketIndex) + kit::Vector(-60.0f, 0.0f, 0.0f),
               "basket");
    const kit::Vector cannon = at + Rest(kCannonIndex) + kit::Vector(-60.0f, 0.0f, 0.0f);
    ExpectNear(ladder.GetCannon()->GetPosition(), cannon, "cannon");
    // the nozzle 15 short of the cannon's far end (60 long), 5 to the right
    ExpectNear(ladder.GetNozzlePosition(), cannon + kit::Vector(45.0f, -5.0f, 0.0f), "nozzle");
}

TEST_F(TurntableLadderTest, ARaisedLadderOnATiltedBodyFollowsTheEntityAndTheBasketStaysLevelWhenUp)
{
    const kit::Vector at(0.0f, 0.0f, 0.0f);
    EVehicle* truck = AddTruck(at);
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    ASSERT_TRUE(ladder.HasAllParts());

    // raised by 30 degrees: the tip rises by 340 x sin 30 above l4
    ladder.RotatePitch(-30.0f);
    EXPECT_FLOAT_EQ(ladder.mPitch, -30.0f);
    truck->GetEquipment()->Update();
    const kit::Vector l4 = ladder.GetSegment(3)->GetPosition();
    const kit::Vector basketOffset = Rest(kBasketIndex) - Rest(kL4Index) - kit::Vector(400.0f, 0.0f, 0.0f);
    ExpectNear(ladder.GetBasket()->GetPosition(),
               l4 + kit::Vector(340.0f * std::cos(0.5235988f), 0.0f, 340.0f * 0.5f) + basketOffset,
               "raised basket");
    // l2 hangs off l1 along the raised ladder
    const kit::Vector l2Offset = Rest(kL1Index + 1) - Rest(kL1Index);
    ExpectNear(ladder.GetSegment(1)->GetPosition() - ladder.GetSegment(0)->GetPosition(),
               kit::EulerToMatrix(0.0f, -30.0f, 0.0f) * l2Offset, "l2 from l1");

    // the body rocks: its entity shows it turned by 90 degrees while the
    // truck's own rotation stays level; the parts follow the entity
    ladder.RotatePitch(30.0f);
    const kit::Matrix3 tilted = kit::EulerToMatrix(90.0f, 8.0f, 0.0f);
    truck->mRocking = 1;
    truck->GetEntity()->SetRotationMatrix(tilted);
    truck->GetEquipment()->Update();
    ExpectNear(ladder.GetBase()->GetPosition(), at + tilted * Rest(kBaseIndex), "tilted base");
    ExpectNear(ladder.GetSegment(0)->GetPosition(), at + tilted * Rest(kL1Index), "tilted l1");
    EXPECT_TRUE(ladder.GetSegment(2)->GetRotation().IsNear(tilted, 0.001f));
    // stowed, the basket takes the body's full tilt
    EXPECT_TRUE(ladder.GetBasket()->GetRotation().IsNear(tilted, 0.001f));

    // installed and up, it keeps only the body's heading
    ladder.SetInstalled(1);
    ladder.mBasketUp = 1;
    truck->GetEquipment()->Update();
    EXPECT_TRUE(ladder.GetBasket()->GetRotation().IsNear(kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 0.001f));
    // the turntable turns with its own joint
    ladder.RotateYaw(45.0f);
    truck->GetEquipment()->Update();
    EXPECT_TRUE(
        ladder.GetBase()->GetRotation().IsNear(tilted * kit::EulerToMatrix(45.0f, 0.0f, 0.0f), 0.001f));
}

TEST_F(TurntableLadderTest, AnAnimatedCannonTurnsAboutAPointBelowItAndItsNozzleLiesLower)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    EObject* fire = AddFire(kit::Vector(900.0f, 0.0f, 0.0f));
    ladder.SetCannonTarget(fire);
    truck->GetEquipment()->Update();
    EXPECT_TRUE(ladder.GetWaterJet()->IsActive());
    const kit::Vector plainCannon = ladder.GetCannon()->GetPosition();
    // the aim of this update and the jet's elevation the next one reads
    const kit::Matrix3 firstAim = ladder.mCannonRotation;
    const float elevation = ladder.GetWaterJet()->GetElevation();
    ASSERT_GT(elevation, 0.0f);

    ladder.GetCannon()->PlayAnimation(BLString("dlk_basket_up"), 0, 1, 0);
    ASSERT_FALSE(ladder.GetCannon()->GetCurrentAnimationName().IsEmpty());
    truck->GetEquipment()->Update();
    const kit::Matrix3 turn = ladder.mCannonRotation;
    EXPECT_TRUE(turn.IsNear(ladder.GetCannon()->GetRotation(), 0.001f));
    // the cannon's pitch is minus the jet's elevation of the last update
    EXPECT_NEAR(kit::MatrixToEuler(turn).y, 360.0f - elevation, 0.01f);
    const kit::Vector up(0.0f, 0.0f, 1.0f);
    ExpectNear(ladder.GetCannon()->GetPosition(), plainCannon + (turn * up - up) * 107.0f, "pivot");
    // the nozzle came from the aim before this update's, 112 lower
    ExpectNear(ladder.GetNozzlePosition(),
               plainCannon + firstAim * kit::Vector(45.0f, -5.0f, 0.0f) - kit::Vector(0.0f, 0.0f, 112.0f),
               "nozzle");

    // without a target the cannon looks ahead again and the jet is off
    ladder.SetCannonTarget(nullptr);
    truck->GetEquipment()->Update();
    EXPECT_FALSE(ladder.GetWaterJet()->IsActive());
    EXPECT_TRUE(ladder.mCannonRotation.IsNear(kit::Matrix3::Identity(), 0.0001f));
}

// ---- The person in the basket ----

TEST_F(TurntableLadderTest, AnInjuredBasketPersonDropsOutButStaysOnAClient)
{
    const kit::Vector at(500.0f, 500.0f, 0.0f);
    EVehicle* truck = AddTruck(at);
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    EPerson* person = AddPerson();
    ladder.SetBasketPerson(person);
    ladder.mUsingCannon = 0;

    // healthy: 20 ahead of the basket's origin, 110 below it
    truck->GetEquipment()->Update();
    const kit::Vector basket = ladder.GetBasket()->GetPosition();
    ExpectNear(person->GetPosition(), basket + kit::Vector(20.0f, 0.0f, -110.0f), "standing");
    EXPECT_EQ(ladder.GetBasketPerson(), person);

    struct Case
    {
        int32_t gameType;
        bool staysIn;
    };
    // type 4: the client side of a network game
    for (const Case& c : {Case{4, true}, Case{0, false}})
    {
        SCOPED_TRACE(c.gameType);
        QOR::Game::GetInstance()->SetGameType(c.gameType);
        ladder.SetBasketPerson(person);
        ladder.mUsingCannon = 1;
        person->mLifeState = kPersonInjured;
        truck->GetEquipment()->UpdateReplica();
        if (c.staysIn)
        {
            EXPECT_EQ(ladder.GetBasketPerson(), person);
            EXPECT_EQ(ladder.mUsingCannon, 1);
            EXPECT_NEAR(person->GetPosition().z, basket.z - 110.0f, kEpsilon);
        }
        else
        {
            EXPECT_EQ(ladder.GetBasketPerson(), nullptr);
            EXPECT_EQ(ladder.GetBasketPersonId(), -1);
            EXPECT_EQ(ladder.mUsingCannon, 0);
            EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementCustom);
            EXPECT_GE(person->mLifeState, kPersonInjured);
        }
    }
}

TEST_F(TurntableLadderTest, AWreckedTruckDropsItsBasketPersonAndFreesTheServedHouse)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    EPerson* person = AddPerson();
    EPerson* rescued = AddPerson();
    person->AddContained(rescued);
    ladder.SetBasketPerson(person);
    truck->GetEquipment()->OnDestroyed();
    EXPECT_EQ(ladder.GetBasketPersonId(), -1);
    EXPECT_EQ(person->mCarriedPersonId, -1);
    EXPECT_GE(person->mLifeState, kPersonInjured);
    EXPECT_GE(rescued->mLifeState, kPersonInjured);
    EXPECT_FALSE(ladder.HasAllParts());
    EXPECT_TRUE(ladder.mParts.empty());
    EXPECT_EQ(ladder.GetWaterJet(), nullptr);
}

// ---- The save record ----

TEST_F(TurntableLadderTest, ASaveWithTheSupportsOutRestoresTheAnimationsAndACutOneIsRefused)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    EObject* fire = AddFire(kit::Vector(900.0f, 0.0f, 0.0f));
    ladder.SetInstalled(1);
    ladder.mBasketUp = 1;
    ladder.RotatePitch(-25.0f);
    ladder.RotateYaw(70.0f);
    ladder.Extend(50.0f);
    ladder.SetTarget(fire);
    ladder.SetAutoCannon(false);
    ladder.GetBasket()->PlayAnimation(BLString("dlk_basket_up"), 0, 1, 0);
    ladder.GetBasket()->SetAnimationTime(1.5f, false);
    ladder.GetCannon()->PlayAnimation(BLString("dlk_basket_up"), 0, 1, 0);
    ladder.GetCannon()->SetAnimationTime(2.5f, false);
    const float basketTime = ladder.GetBasket()->GetAnimationTime();
    const float cannonTime = ladder.GetCannon()->GetAnimationTime();
    ASSERT_GT(basketTime, 0.0f);

    EMemoryArchive written;
    ASSERT_TRUE(truck->SerializeEquipmentTo(&written));

    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    EVFTurntableLadder& restored = Ladder(other);
    kit::BoundingBox before;
    ASSERT_TRUE(restored.GetBasket()->GetEntity()->GetCustomTraceBBox(before));

    // cut short: refused, nothing taken
    for (const int32_t bits : {static_cast<int32_t>(written.GetSize()) - 8, 200})
    {
        SCOPED_TRACE(bits);
        auto cut = Cut(written, bits, 291);
        int32_t type = 0;
        ASSERT_EQ(cut->ReadInt(&type), 32);
        EXPECT_FALSE(restored.SerializeFrom(cut.get()));
        EXPECT_EQ(restored.mInstalled, 0);
        EXPECT_FLOAT_EQ(restored.mYaw, 0.0f);
        EXPECT_EQ(restored.GetTargetId(), -1);
    }

    auto readable = Readable(written, 291);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    EVFTurntableLadder& back = Ladder(other);
    EXPECT_EQ(back.mInstalled, 1);
    EXPECT_EQ(back.mBasketUp, 1);
    EXPECT_FLOAT_EQ(back.mPitch, -25.0f);
    EXPECT_FLOAT_EQ(back.mYaw, 70.0f);
    EXPECT_FLOAT_EQ(back.mExtension, 50.0f);
    EXPECT_FLOAT_EQ(back.mSegmentOffsets[1].x, ladder.mSegmentOffsets[1].x);
    EXPECT_TRUE(back.mTurntable.IsNear(ladder.mTurntable, 0.0001f));
    EXPECT_EQ(back.GetTarget(), fire);
    EXPECT_EQ(back.mAutoCannon, 0);
    // the supports stand out and no deinstall runs: the basket is shown
    // coming down from the saved time less 0.01
    EXPECT_TRUE(back.GetBasket()->GetCurrentAnimationName().EqualsNoCase("dlk_basket_down"));
    EXPECT_TRUE(back.GetCannon()->GetCurrentAnimationName().EqualsNoCase("dlk_basket_down"));
    EXPECT_NEAR(back.GetBasket()->GetAnimationTime(), basketTime - 0.01f, 0.001f);
    EXPECT_NEAR(back.GetCannon()->GetAnimationTime(), cannonTime - 0.01f, 0.001f);
    kit::BoundingBox lowered;
    ASSERT_TRUE(back.GetBasket()->GetEntity()->GetCustomTraceBBox(lowered));
    EXPECT_FLOAT_EQ(lowered.min.z, before.min.z - 110.0f);
    EXPECT_FLOAT_EQ(lowered.max.z, before.max.z - 110.0f);
}

TEST_F(TurntableLadderTest, OlderArchivesHoldTwoTimesAndOnlyWithTheSupportsOut)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    struct Case
    {
        uint8_t installed;
        size_t timeBytes;
    };
    // a stowed ladder writes no times; an installed one three; an archive
    // of 277 holds two of them
    size_t stowedBits = 0;
    for (const Case& c : {Case{0, 0}, Case{1, 12}})
    {
        ladder.SetInstalled(c.installed);
        EMemoryArchive written;
        ASSERT_TRUE(ladder.SerializeTo(&written));
        if (c.installed == 0)
            stowedBits = static_cast<size_t>(written.GetSize());
        else
            EXPECT_EQ(static_cast<size_t>(written.GetSize()), stowedBits + c.timeBytes * 8);
    }

    // the old form: two floats after the installed record
    EMemoryArchive old;
    ladder.SetInstalled(1);
    {
        EMemoryArchive full;
        ASSERT_TRUE(ladder.SerializeTo(&full));
        auto cut = Cut(full, static_cast<int32_t>(full.GetSize()) - 32, 277);
        EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(Ladder(other).SerializeFrom(cut.get()));
        EXPECT_EQ(Ladder(other).mInstalled, 1);
        // the same bits as a current archive lack the third time
        auto current = Cut(full, static_cast<int32_t>(full.GetSize()) - 32, 291);
        EXPECT_FALSE(Ladder(other).SerializeFrom(current.get()));
    }
}

// ---- The network state ----

class TurntableLadderNetTest : public TurntableLadderTest
{
protected:
    void SetUp() override
    {
        TurntableLadderTest::SetUp();
        mLive = std::make_unique<EVehicle>();
        mCopy = std::make_unique<EVehicle>();
        mLive->SetFunctionType(EVFTurntableLadder::kFunctionType);
        mCopy->SetFunctionType(EVFTurntableLadder::kFunctionType);
        mLive->SetNetCopy(mCopy.get());
        for (EVehicle* vehicle : {mLive.get(), mCopy.get()})
            Ladder(vehicle).mLengths = {400.0f, 380.0f, 360.0f, 340.0f};
    }
    void TearDown() override
    {
        mLive.reset();
        mCopy.reset();
        TurntableLadderTest::TearDown();
    }

    std::unique_ptr<EVehicle> mLive;
    std::unique_ptr<EVehicle> mCopy;
};

TEST_F(TurntableLadderNetTest, SmallExtensionsWaitAndTheBytesGoAtOnce)
{
    EVFTurntableLadder& live = Ladder(mLive.get());
    EVFTurntableLadder& sent = Ladder(mCopy.get());
    live.Extend(0.05f);
    EMemoryArchive idle;
    EXPECT_EQ(live.WriteNetworkState(&idle, 0), 0);
    EMemoryArchive quiet;
    EXPECT_EQ(live.WriteNetworkState(&quiet, 1), 0);
    EXPECT_FLOAT_EQ(sent.mExtension, 0.0f);

    live.Extend(0.15f);
    EMemoryArchive probe;
    EXPECT_EQ(live.WriteNetworkState(&probe, 0), 1);
    live.SetInstalled(1);
    EXPECT_EQ(live.WriteNetworkState(&probe, 0), 2);
    EXPECT_EQ(probe.GetSize(), 0);

    EMemoryArchive message;
    EXPECT_EQ(live.WriteNetworkState(&message, 1), 1);
    EXPECT_NEAR(sent.mExtension, 0.2f, 0.0001f);
    EXPECT_EQ(sent.mInstalled, 1);

    // the receiver takes the byte at once and the extension as its target;
    // its own joint reaches it through Extend
    EVehicle receiver;
    EVehicle receiverCopy;
    receiver.SetFunctionType(EVFTurntableLadder::kFunctionType);
    receiverCopy.SetFunctionType(EVFTurntableLadder::kFunctionType);
    receiver.SetNetCopy(&receiverCopy);
    EVFTurntableLadder& shown = Ladder(&receiver);
    shown.mLengths = {400.0f, 380.0f, 360.0f, 340.0f};
    auto readable = Readable(message, 291);
    shown.ReadNetworkState(readable.get());
    EXPECT_EQ(shown.mInstalled, 1);
    EXPECT_NEAR(Ladder(&receiverCopy).mExtension, 0.2f, 0.0001f);
    EXPECT_FLOAT_EQ(shown.mExtension, 0.0f);
    // a later message snaps the joint to this target first
    live.RotateYaw(30.0f);
    EMemoryArchive second;
    EXPECT_EQ(live.WriteNetworkState(&second, 1), 1);
    auto secondReadable = Readable(second, 291);
    shown.ReadNetworkState(secondReadable.get());
    EXPECT_NEAR(shown.mExtension, 0.2f, 0.0001f);
    EXPECT_NEAR(shown.mSegmentOffsets[1].x, 0.2f, 0.0001f);
    EXPECT_FLOAT_EQ(Ladder(&receiverCopy).mYaw, 30.0f);
    receiver.SetNetCopy(nullptr);
}

// ---- A truck without all its parts ----

TEST_F(TurntableLadderTest, ATruckWithoutL3StaysIdle)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f), u"l3");
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    EXPECT_FALSE(ladder.HasAllParts());
    EXPECT_EQ(ladder.GetSegment(2), nullptr);
    EXPECT_EQ(ladder.mParts.size(), 6u);
    // nothing is measured from the missing part
    EXPECT_FLOAT_EQ(ladder.mSegmentOffsets[3].x, 0.0f);
    EXPECT_FLOAT_EQ(ladder.mBasketOffset.x, 0.0f);

    const kit::Vector basketBefore = ladder.GetBasket()->GetPosition();
    EObject* fire = AddFire(kit::Vector(300.0f, 0.0f, 0.0f));
    ladder.SetCannonTarget(fire);
    EXPECT_TRUE(truck->GetEquipment()->Update());
    EXPECT_TRUE(truck->GetEquipment()->UpdateReplica());
    EXPECT_TRUE(truck->GetEquipment()->UpdateParts(kit::Vector(0.0f, 0.0f, 0.0f)));
    ExpectNear(ladder.GetBasket()->GetPosition(), basketBefore, "basket unmoved");
    EXPECT_FALSE(ladder.GetWaterJet()->IsActive());
    // no search either
    ladder.SetCannonTarget(nullptr);
    truck->GetEquipment()->Update();
    EXPECT_FALSE(truck->HasActions());
}

// ---- The automatic search ----

TEST_F(TurntableLadderTest, TheSearchQueuesTurnAndCannonAtTheNearestFireAndInstallOnlyInReach)
{
    // the fires are placed without a world tick, so their collision volumes
    // stay where they were made: the stand points come from the crates'
    // radii instead
    ERouteFinder::GetInstance()->SetNearestVolumeSearch(
        [](const EActor*, const kit::Vector&, kit::Vector&, float*) { return false; });
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    truck->GetEquipment()->Update();
    ASSERT_FALSE(truck->HasActions());

    const kit::Vector basket = ladder.GetBasket()->GetPosition();
    // distances count from where the truck would stand to extinguish: the
    // crate's centre less the two radii (about 490) towards the truck; the
    // refused and the held fire would be the nearest
    EObject* far = AddFire(basket + kit::Vector(700.0f, 0.0f, 0.0f));
    EObject* near = AddFire(basket + kit::Vector(500.0f, 0.0f, 0.0f));
    EObject* refused = AddFire(basket + kit::Vector(490.0f, 0.0f, 0.0f));
    EObject* held = AddFire(basket + kit::Vector(486.0f, 0.0f, 0.0f));
    mMission->mRefusedId = refused->GetId();
    held->SetFlags(kObjectFlagBlocked);

    truck->GetEquipment()->Update();
    ASSERT_EQ(truck->GetActionCount(), 2);
    auto* turn = dynamic_cast<EActionTurnBase*>(truck->GetCurrentAction());
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetTargetId(), near->GetId());
    auto* cannon = dynamic_cast<EActionCannonExtinguish*>(truck->GetSecondAction());
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->GetTargetId(), near->GetId());
    EXPECT_FLOAT_EQ(cannon->GetStrength(), 25.0f);
    EXPECT_FALSE(cannon->IsBoosted());

    // with actions queued there is no new search
    near->SetBurning(false);
    truck->GetEquipment()->Update();
    EXPECT_EQ(dynamic_cast<EActionTurnBase*>(truck->GetCurrentAction())->GetTargetId(), near->GetId());

    // the cannon rule: only fires within reach of the nozzle, install first
    truck->ClearActions();
    mMission->mCannonRule = true;
    mMission->mReach = -2000.0f;
    truck->GetEquipment()->Update();
    ASSERT_EQ(truck->GetActionCount(), 3);
    EXPECT_TRUE(truck->GetCurrentAction()->IsClass("EActionInstall"));
    EXPECT_EQ(dynamic_cast<EActionTurnBase*>(truck->GetSecondAction())->GetTargetId(), far->GetId());

    truck->ClearActions();
    mMission->mReach = 100.0f;
    truck->GetEquipment()->Update();
    EXPECT_FALSE(truck->HasActions());

    // a weak truck, an installed ladder or a served object: no search
    mMission->mCannonRule = false;
    struct Case
    {
        const char* what;
        float energy;
        uint8_t installed;
        EGenericObject* served;
    };
    for (const Case& c : {Case{"energy at 10 %", 500.0f, 0, nullptr}, Case{"installed", 5000.0f, 1, nullptr},
                          Case{"served", 5000.0f, 0, far}})
    {
        SCOPED_TRACE(c.what);
        truck->mEnergy = c.energy;
        ladder.SetInstalled(c.installed);
        ladder.SetTarget(c.served);
        truck->GetEquipment()->Update();
        EXPECT_FALSE(truck->HasActions());
    }
    ladder.SetTarget(nullptr);
    ladder.SetInstalled(0);
    truck->mEnergy = 5000.0f;
    ladder.SetAutoCannon(false);
    truck->GetEquipment()->Update();
    EXPECT_FALSE(truck->HasActions());
    ladder.SetAutoCannon(true);
    truck->GetEquipment()->Update();
    EXPECT_TRUE(truck->HasActions());
}
