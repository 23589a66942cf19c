// A diver going under in a dive area: no water or no area ends at once,
// the diver hidden and out of orders under water for the duration, a
// sunken object marked by a buoy raised out of its collisions, a buoy that
// blocks a second find, a lost person found and lifted, an abort under
// water, and the record with its duration twice.

#include "RescueActionsFixture.h"
#include "game/actions/EActionDive.h"
#include "game/actions/EActionLiftPerson.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"

#include <string>

namespace
{

using archivecuts::Readable;
using kit::Vector;
using rescuetest::RescuePerson;

// Drives a dive action tick by tick against a real scene, with the person's animations and the
// collision test under the test's control. Most tests push the action onto the shared diver and
// then call its Update directly, so the state can be checked between two ticks. The diver's
// finished flag decides whether an animation state may end, while the time under water is counted
// in ticks. Searches are also probed on a separate action that is initialised but not run. The
// water area has to exist before the first Update, because a dive without one ends there.
class DiveTest : public rescuetest::RescueTest
{
protected:
    static constexpr const char* kBuoyFile = "mod:Prototypes/Objects/Misc/buoy01.k7p";

    void SetUp() override
    {
        RescueTest::SetUp();
        WriteData("Models/Objects/Misc/buoy01.model", prototest::BoxGltf(10.0f, 10.0f, 10.0f));
        // The box sizes count later: the buoy's own height is part of the height at which it is
        // first tried above the wreck.
        WriteData("Models/Objects/Misc/wreck.model", prototest::BoxGltf(80.0f, 40.0f, 30.0f));
        mBuoyPrototype =
            Own(std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"buoy01"),
                                             BLWString(u"mod:Prototypes/Objects/Misc/buoy01.k7p")));
        mBuoyPrototype->mModelName = BLWString(u"mod:Models/Objects/Misc/buoy01.model");
        Know(kBuoyFile, mBuoyPrototype);
        mWreckPrototype =
            Own(std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"wreck"),
                                             BLWString(u"mod:Prototypes/Objects/Misc/wreck.k7p")));
        mWreckPrototype->mModelName = BLWString(u"mod:Models/Objects/Misc/wreck.model");
        Know("mod:Prototypes/Objects/Misc/wreck.k7p", mWreckPrototype);

        mDiver = MakePerson(Vector(0.0f, 0.0f, 0.0f), {}, kPersonRoleSquad, "diver");
        mDiver->GetRole()->mIsDiver = 1;
        mDiver->mInWater = true;
        mDiver->SetCommandable(true, 0);
    }

    // A water area around the point, its volume from the ground up to the
    // height.
    EVirtualObject* AddWater(float x, float y, float half = 500.0f, float height = 200.0f)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        EPolygon outline;
        outline.SetRecordUndo(false);
        // The corners lie at -height, so with the defaults the outline sits at -200 and reaches
        // 500 to each side. A wreck at -150 or a person at -100 is therefore above the floor of
        // the area.
        outline.AddPoint(x - half, y - half, -height, false);
        outline.AddPoint(x + half, y - half, -height, false);
        outline.AddPoint(x + half, y + half, -height, false);
        outline.AddPoint(x - half, y + half, -height, false);
        area->SetOutline(outline);
        area->SetHeight(height);
        area->SetTerrainType(BLString("Water"));
        area->UpdateRouter();
        return area;
    }
    // A sunken wreck at the point (its top 30 above it).
    EObject* AddWreck(const Vector& at)
    {
        auto* wreck = dynamic_cast<EObject*>(mScene->CreateObject(mWreckPrototype, -1));
        EXPECT_NE(wreck, nullptr);
        wreck->SetPosition(at);
        wreck->SetHeightOffset(at.z);
        return wreck;
    }
    EActionDive* Dive(float seconds = 1.0f) { return mDiver->PushAction<EActionDive>(0, seconds); }
    EObject* BuoyOf(const EActionDive& action) const
    {
        return dynamic_cast<EObject*>(mScene->GetGenericObject(action.mBuoy));
    }
    int32_t ConsoleCount(const std::string& text) const
    {
        // Counts matching lines, not matches: a line that holds the text twice still adds 1.
        int32_t count = 0;
        for (const std::string& line : mConsole->Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    EPrototype* mBuoyPrototype = nullptr;
    EPrototype* mWreckPrototype = nullptr;
    RescuePerson* mDiver = nullptr;
};

TEST_F(DiveTest, OutOfTheWaterOrWithoutAnAreaTheDiveEndsAtOnce)
{
    // With the default half width the area spans x from 2500 to 3500, well away from the diver at
    // 0. The first pass thus fails for a diver out of the water, the second for one who is in
    // water but in no area.
    AddWater(3000.0f, 0.0f);
    for (bool inWater : {false, true})
    {
        SCOPED_TRACE(inWater);
        mDiver->mInWater = inWater;
        EActionDive* action = Dive();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionDone);
        EXPECT_TRUE(mDiver->played.empty());
        EXPECT_TRUE(mDiver->mCommandable);
        // The same diver is used in both passes, so the ended action has to leave the list before
        // the next push.
        mDiver->GetActionList().Clear();
    }
}

TEST_F(DiveTest, TheDiverIsHiddenForTheDurationAndComesUpWithTheFind)
{
    EVirtualObject* water = AddWater(0.0f, 0.0f);
    EObject* wreck = AddWreck(Vector(100.0f, 50.0f, -150.0f));
    // The test answers true for 3, 2 and 1 and false from 0 on, so exactly three tries collide.
    // This gives both the 15 units of lift and the three console lines checked below.
    int32_t collisions = 3;
    mFinder->SetCollisionTest([&collisions](EActor*, const Vector&, const kit::Matrix3&, int32_t, int32_t)
                              { return collisions-- > 0; });
    EActionDive* action = Dive(1.0f);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsInterruptible());
    EXPECT_EQ(action->FindDiveArea(), water);
    // An unfinished animation holds the dive in state 1, however often it is updated. Only when
    // the flag turns true does the next Update hide the diver and enter state 2.
    mDiver->finished = false;
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_TRUE(mDiver->Played("diverdown"));
    EXPECT_FALSE(mDiver->mCommandable);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 1);
    mDiver->finished = true;
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 2);
    EXPECT_TRUE(mDiver->IsHidden());
    // 1 s at 20 ticks a second
    int32_t ticks = 0;
    // Cleared again before surfacing, as the way up waits for its animation too. Left true, the
    // Update after the loop could already end the dive.
    mDiver->finished = false;
    while (action->mState == 2 && ticks < 100)
    {
        action->Update();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 20, 1);
    EXPECT_FALSE(mDiver->IsHidden());
    EXPECT_TRUE(mDiver->Played("diverup"));
    // The first search for a free place asks for a radius of 200.
    EXPECT_EQ(mFreeRadii.front(), 200.0f);
    EXPECT_EQ(action->mFound, wreck->GetId());
    EObject* buoy = BuoyOf(*action);
    ASSERT_NE(buoy, nullptr);
    EXPECT_EQ(action->mBuoy, buoy->GetId());
    EXPECT_TRUE(wreck->HasFlags(0x800));
    // three steps of 5 out of the collisions, from the wreck's top + its own height
    const float start = wreck->GetBoxMax().z + (buoy->GetBoxMax().z - buoy->GetBoxMin().z);
    EXPECT_NEAR(buoy->GetPosition().z, start + 15.0f, 1e-3f);
    EXPECT_EQ(ConsoleCount("DIVE: Buoy is in collision!!!! :"), 3);
    EXPECT_NEAR(buoy->GetAnchorPosition().x, 100.0f, 1e-3f);
    EXPECT_EQ(action->Update(), kActionRunning);
    mDiver->finished = true;
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_TRUE(mDiver->mCommandable);
    EXPECT_TRUE(mDiver->Played("<idle>"));
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), wreck->GetId());
    EXPECT_EQ(info.GetObjectId(1), buoy->GetId());
    EXPECT_EQ(info.GetObjectId(2), water->GetId());
}

TEST_F(DiveTest, ABuoyInTheAreaBlocksAnyFurtherFind)
{
    EVirtualObject* water = AddWater(0.0f, 0.0f);
    EObject* wreck = AddWreck(Vector(100.0f, 50.0f, -150.0f));
    EActionDive diver;
    ASSERT_TRUE(diver.Init(mDiver, 1.0f));
    EXPECT_EQ(diver.FindInArea(water), wreck);
    auto* buoy = dynamic_cast<EObject*>(mScene->CreateObject(mBuoyPrototype, -1));
    buoy->SetName(BLWString(u"fgrr_signal"));
    // The buoy stands 300 away from the wreck along x, so it is not its place beside the wreck
    // that counts but that it lies in the same area. Nothing else changes between the two
    // searches.
    buoy->SetPosition(Vector(-200.0f, 0.0f, -20.0f));
    EXPECT_EQ(diver.FindInArea(water), nullptr);
}

TEST_F(DiveTest, ALostPersonIsFoundShownAndLifted)
{
    EVirtualObject* water = AddWater(0.0f, 0.0f);
    RescuePerson* lost = MakePerson(Vector(80.0f, 0.0f, -100.0f), {}, kPersonRoleDrowning, "lost");
    lost->SetFlags(0x2000);
    // Carries the same flag and lies as far from the diver as the lost person does, 80 to the
    // other side at the same depth. Distance therefore can't settle the choice between the two.
    RescuePerson* otherDiver = MakePerson(Vector(-80.0f, 0.0f, -100.0f), {}, kPersonRoleSquad, "diver");
    otherDiver->GetRole()->mIsDiver = 1;
    otherDiver->SetFlags(0x2000);
    EActionDive probe;
    ASSERT_TRUE(probe.Init(mDiver, 1.0f));
    EXPECT_EQ(probe.FindInArea(water), lost);

    EActionDive* action = Dive(0.5f);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(RunWhile(*action, 200), kActionDone);
    EXPECT_EQ(action->mFound, lost->GetId());
    // A person is lifted rather than marked, so the buoy id stays at -1.
    EXPECT_EQ(action->mBuoy, -1);
    EXPECT_FALSE(lost->HasFlags(0x2000));
    // The finished dive is still at index 0, since the test runs the action itself and nothing has
    // taken it off the list. The lift is queued behind it at index 1.
    ASSERT_EQ(mDiver->GetActionCount(), 2);
    EXPECT_STREQ(mDiver->GetActionList().GetAt(1)->GetClassName(), "EActionLiftPerson");
}

TEST_F(DiveTest, AnAbortUnderWaterShowsTheDiverWhereHeWentDown)
{
    for (int32_t stage : {1, 2})
    {
        SCOPED_TRACE(stage);
        AddWater(0.0f, 0.0f);
        EActionDive* action = Dive(5.0f);
        ASSERT_NE(action, nullptr);
        // False keeps the dive in state 1, true lets it pass on to state 2. The 5 s under water
        // are about 100 ticks, so the five updates allowed here can't use them up.
        mDiver->finished = stage == 2;
        for (int32_t n = 0; n < 5 && action->mState != stage; ++n)
            action->Update();
        ASSERT_EQ(action->mState, stage);
        EXPECT_FALSE(mDiver->mCommandable);
        // The updates were called directly and not through the list, so the action is marked as
        // started by hand before the list aborts it.
        action->SetStarted();
        mDiver->GetActionList().AbortAll(true);
        mDiver->GetActionList().Clear();
        EXPECT_FALSE(mDiver->IsHidden());
        EXPECT_TRUE(mDiver->mCommandable);
        EXPECT_FLOAT_EQ(mDiver->GetPosition().x, 0.0f);
    }
}

TEST_F(DiveTest, TheRecordCarriesTheDurationTwiceAndTheSecondIsKept)
{
    EActionDive* action = Dive(7.0f);
    ASSERT_NE(action, nullptr);
    action->mState = 2;
    action->mFound = 5;
    action->mBuoy = 6;
    action->mTimer = 3.5f;
    action->mRestoreCommandable = false;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionDive loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_FLOAT_EQ(loaded.mDuration, 7.0f);
    EXPECT_EQ(loaded.mState, 2);
    EXPECT_EQ(loaded.mFound, 5);
    EXPECT_EQ(loaded.mBuoy, 6);
    EXPECT_FLOAT_EQ(loaded.mTimer, 3.5f);
    EXPECT_FALSE(loaded.mRestoreCommandable);

    // a record whose two durations differ: the second one counts
    EActionDive base;
    base.Init(mDiver, 0.0f);
    EMemoryArchive manual;
    // The qualified call writes only the part common to all actions. The fields of the dive follow
    // by hand, in the order the loader reads them: duration, state, the two ids, duration again,
    // timer and the flag.
    ASSERT_TRUE(base.EAction::SerializeTo(&manual));
    manual.WriteFloat(3.0f);
    manual.WriteInt(2);
    manual.WriteInt(-1);
    manual.WriteInt(-1);
    manual.WriteFloat(9.0f);
    manual.WriteFloat(1.0f);
    manual.WriteBool(true);
    EActionDive twice;
    ASSERT_TRUE(twice.SerializeFrom(Readable(manual).get()));
    EXPECT_FLOAT_EQ(twice.mDuration, 9.0f);
    // Sizes are in bits, so this record lacks just its last one. The duration staying at 0 shows
    // that a failed load doesn't leave the values it had already read in the action.
    EActionDive cut;
    EXPECT_FALSE(
        cut.SerializeFrom(archivecuts::Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
    EXPECT_FLOAT_EQ(cut.mDuration, 0.0f);
}

} // namespace
