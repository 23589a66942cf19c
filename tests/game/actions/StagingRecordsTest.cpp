// The saved states of the staging, lift and seat-check actions: the bytes
// of each class's own fields, the round trip through the class made by
// name, and damaged records (cut short, a phase out of range, a name longer
// than the record) refused with the defaults kept.

#include "StagingFixture.h"
#include "game/actions/EActionAppear.h"
#include "game/actions/EActionCheckSeat.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionEmitParticles.h"
#include "game/actions/EActionEnablePhysXActor.h"
#include "game/actions/EActionLiftDown.h"
#include "game/actions/EActionLightOn.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVehicle.h"

#include <functional>
#include <memory>
#include <string>

namespace
{

using kit::Vector;
using staging::StagingTest;

// Checks the saved states from both sides: expected bytes are put together by hand with
// RecordBytes and compared with what Save writes, and the same bytes are loaded into a fresh
// action made by the type registry. A class's own fields stand at the end of its record, behind a
// common part, so the tests find them by counting back from the end. The damage test relies on
// that layout too, both for cutting records and for overwriting single fields. A change to the
// order or size of a field therefore has to be followed in the tails, the byte counts and the
// offsets.
class StagingRecordsTest : public StagingTest
{
};

TEST_F(StagingRecordsTest, EveryClassWritesItsOwnFieldsBehindTheCommonPartAndReadsThemBack)
{
    EVehicle* owner = Add(new EVehicle());
    auto* seat = new EWaitingPoint();
    mScene->AddActor(seat, false);

    EActionAppear appear;
    appear.Init(owner, 12.5f);
    EActionDisappear disappear;
    disappear.Init(owner, 3.0f, 2.0f, false);
    EActionDeleteOwner deleteOwner;
    deleteOwner.Init(owner);
    EActionEmitParticles emit;
    emit.Init(owner, BLString("fx"), 1.5f);
    EActionEnablePhysXActor physics;
    physics.Init(owner);
    EActionLightOn lightOn;
    ASSERT_TRUE(lightOn.Init(owner, true));
    EActionLiftDown lift;
    // Init takes the target height before the speed, while the record holds the speed first: 25,
    // then -40.
    lift.Init(owner, -40.0f, 25.0f, 1);
    EActionCheckSeat check;
    ASSERT_TRUE(check.Init(owner, seat));

    struct Case
    {
        EAction* saved;
        // Only the bytes behind the common part. It is empty for a class without fields of its
        // own, where the tail check passes trivially and the round trip does the testing.
        std::string ownTail;
    };
    const Case cases[] = {
        {&appear, RecordBytes().Float(12.5f).Str()},
        // duration, delay, phase, target height, fade, sink speed
        {&disappear, RecordBytes().Float(3).Float(2).Int(0).Float(0).Byte(0).Float(0).Str()},
        {&deleteOwner, ""},
        // the name (its length, then its characters), duration, elapsed
        {&emit, RecordBytes().Int(2).Str() + "fx" + RecordBytes().Float(1.5f).Float(0).Str()},
        {&physics, ""},
        // on, then waiting
        {&lightOn, RecordBytes().Byte(1).Byte(0).Str()},
        // speed, target height, down
        {&lift, RecordBytes().Float(25).Float(-40).Byte(1).Str()},
        {&check, RecordBytes().Int(seat->GetId()).Str()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.saved->GetClassName());
        const std::string bytes = Save(*c.saved);
        // Keeps the subtraction below from wrapping round, as both sizes are unsigned.
        ASSERT_GE(bytes.size(), c.ownTail.size());
        EXPECT_EQ(bytes.substr(bytes.size() - c.ownTail.size()), c.ownTail);
        std::unique_ptr<EAction> loaded(
            EActionTypeRegistry::GetInstance()->CreateByName(c.saved->GetClassName()));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetTypeId(), c.saved->GetTypeId());
        ASSERT_TRUE(Load(*loaded, bytes));
        EXPECT_EQ(loaded->GetOwner(), owner);
        EXPECT_EQ(loaded->IsInterruptible(), c.saved->IsInterruptible());
        // Saving again compares the whole record, so the common part is covered without spelling
        // out its bytes.
        EXPECT_EQ(Save(*loaded), bytes);
    }
    // the fixed type ids of the classes
    EXPECT_EQ(EActionAppear::StaticTypeId(), 4);
    EXPECT_EQ(EActionCheckSeat::StaticTypeId(), 18);
    EXPECT_EQ(EActionDeleteOwner::StaticTypeId(), 26);
    EXPECT_EQ(EActionDisappear::StaticTypeId(), 27);
    EXPECT_EQ(EActionEmitParticles::StaticTypeId(), 35);
    EXPECT_EQ(EActionEnablePhysXActor::StaticTypeId(), 37);
    EXPECT_EQ(EActionLiftDown::StaticTypeId(), 71);
    EXPECT_EQ(EActionLightOn::StaticTypeId(), 75);

    // a state in the middle of its work comes back as it was
    EObject* crate = WithBox(Add(new EObject()), Vector(-5, -5, 0), Vector(5, 5, 10), Vector(0, 0, 0));
    // The box is 10 high and the target height is -12, which puts its top 2 below the starting
    // height. Covering 12 units in 2 seconds gives the sink speed of -6.
    auto* sinking = crate->PushAction<EActionDisappear>(0, 2.0f, 0.0f, false);
    // Four steps are 0.2 s of the 2 s, so the action is saved while it is still sinking.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Step(*crate), kActionRunning);
    EActionDisappear loadedSinking;
    ASSERT_TRUE(Load(loadedSinking, Save(*sinking)));
    EXPECT_EQ(loadedSinking.GetPhase(), EActionDisappear::kRunning);
    EXPECT_FLOAT_EQ(loadedSinking.GetTargetHeight(), -12.0f);
    EXPECT_FLOAT_EQ(loadedSinking.GetSinkSpeed(), -6.0f);
    EXPECT_FLOAT_EQ(loadedSinking.GetDelay(), sinking->GetDelay());
    EXPECT_FALSE(loadedSinking.IsFading());
    EActionLightOn waiting;
    waiting.Init(owner, false);
    EActionLightOn loadedWaiting;
    ASSERT_TRUE(Load(loadedWaiting, Save(waiting)));
    // A fresh action is off as well, so this value alone does not prove that the record was read.
    EXPECT_FALSE(loadedWaiting.IsOn());
    EXPECT_FALSE(loadedWaiting.IsInterruptible());
}

TEST_F(StagingRecordsTest, DamagedRecordsAreRefusedAndKeepTheDefaults)
{
    EVehicle* owner = Add(new EVehicle());
    struct Case
    {
        const char* what;
        // Returns a new action that the caller has to delete; the loop below puts it into a
        // unique_ptr. Each one is filled with values that differ from the defaults, or the
        // untouched check could not tell a refused record from a loaded one.
        std::function<EAction*()> make;
        // the values a fresh action has, whatever it failed to read
        std::function<bool(const EAction&)> untouched;
        // The size of the class's own fields, for example 21 for disappear: five fields of 4 bytes
        // and one flag byte. For emit it is 4 for the length, 6 for the characters of "sparks" and
        // 8 for two floats, so 18.
        size_t ownBytes;
    };
    const Case cases[] = {
        {"appear",
         [owner]
         {
             auto* a = new EActionAppear();
             a->Init(owner, 9.0f);
             return a;
         },
         [](const EAction& a) { return static_cast<const EActionAppear&>(a).GetSpeed() == 0.0f; }, 4},
        {"disappear",
         [owner]
         {
             auto* a = new EActionDisappear();
             a->Init(owner, 3.0f, 2.0f, true);
             return a;
         },
         [](const EAction& a)
         {
             const auto& d = static_cast<const EActionDisappear&>(a);
             return d.GetDuration() == 0.0f && d.GetDelay() == 0.0f && !d.IsFading();
         },
         21},
        {"emit",
         [owner]
         {
             auto* a = new EActionEmitParticles();
             a->Init(owner, BLString("sparks"), 4.0f);
             return a;
         },
         [](const EAction& a)
         {
             const auto& e = static_cast<const EActionEmitParticles&>(a);
             return e.GetEffectName().IsEmpty() && e.GetDuration() == 0.0f;
         },
         18},
        {"light on",
         [owner]
         {
             auto* a = new EActionLightOn();
             a->Init(owner, true);
             return a;
         },
         [](const EAction& a) { return !static_cast<const EActionLightOn&>(a).IsOn(); }, 2},
        {"lift",
         [owner]
         {
             auto* a = new EActionLiftDown();
             a->Init(owner, 5.0f, 6.0f, 1);
             return a;
         },
         [](const EAction& a)
         {
             const auto& l = static_cast<const EActionLiftDown&>(a);
             return l.GetSpeed() == 0.0f && l.GetTargetHeight() == 0.0f && !l.IsDown();
         },
         9},
        {"seat check",
         [owner]
         {
             auto* a = new EActionCheckSeat();
             auto* seat = new EWaitingPoint();
             // The seat goes into the scene and is not deleted here.
             EScene::GetInstance()->AddActor(seat, false);
             a->Init(owner, seat);
             return a;
         },
         [](const EAction& a) { return static_cast<const EActionCheckSeat&>(a).GetWaitingPointId() == -1; },
         4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<EAction> saved(c.make());
        const std::string bytes = Save(*saved);
        // Starts with the common part alone and ends one byte short of the full record, so every
        // cut falls inside the class's own fields, in the middle of a value as well as between
        // two.
        for (size_t size = bytes.size() - c.ownBytes; size < bytes.size(); ++size)
        {
            // A new action for each cut, so nothing left from an earlier load can influence the
            // check.
            std::unique_ptr<EAction> cut(
                EActionTypeRegistry::GetInstance()->CreateByName(saved->GetClassName()));
            EXPECT_FALSE(Load(*cut, bytes.substr(0, size))) << size;
            // Holds even where the first fields were complete. A disappear record cut by one byte
            // still contains the duration 3.0, yet the action must report 0, so fields may be
            // taken over only once all of them have been read.
            EXPECT_TRUE(c.untouched(*cut)) << size;
        }
    }

    // a phase that does not exist
    EActionDisappear disappear;
    disappear.Init(owner, 3.0f, 2.0f, true);
    std::string bytes = Save(disappear);
    // The phase is followed by the target height (4), the fade flag (1) and the sink speed (4);
    // with its own 4 bytes it begins 13 before the end.
    const size_t phaseAt = bytes.size() - 13;
    // One value too high and one below zero, so both ends of the range have to be checked.
    for (int32_t phase : {3, -1})
    {
        std::string damaged = bytes;
        const std::string value = RecordBytes().Int(phase).Str();
        // Four bytes replace four, so the record keeps its length and only the value can be the
        // reason for refusing it.
        damaged.replace(phaseAt, 4, value);
        EActionDisappear loaded;
        EXPECT_FALSE(Load(loaded, damaged)) << phase;
        EXPECT_EQ(loaded.GetDuration(), 0.0f);
    }

    // a name longer than what is left of the record
    EActionEmitParticles emit;
    emit.Init(owner, BLString("sparks"), 4.0f);
    bytes = Save(emit);
    std::string damaged = bytes;
    // Behind the name stand two floats (8 bytes); the length and the six characters take 10. The
    // new length is still positive, so a test for negative values lets it through, and adding an
    // offset of 16 or more would overflow 32 bits. It has to be compared with the bytes that are
    // left.
    damaged.replace(bytes.size() - 8 - 10, 4, RecordBytes().Int(0x7ffffff0).Str());
    EActionEmitParticles loaded;
    EXPECT_FALSE(Load(loaded, damaged));
    EXPECT_TRUE(loaded.GetEffectName().IsEmpty());
}

} // namespace
