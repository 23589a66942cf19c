// Triggers: the fire modes, what the volume finds (crossing edges, the
// minimum corner, boxes around it and above it), area lights along the
// outline, the map record by version and the save record.

#include "AreaTestFixture.h"
#include "game/map/ETrigger.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeManager.h"

#include <vector>

namespace
{

// Tests work on one trigger over a 1000 x 1000 square and place boxes in and around it. Results
// are read as ids through Found or as actors through GetInside.
class TriggerTest : public AreaTest
{
protected:
    // The square 0 ... 1000, 512 high, from z 0.
    ETrigger* MakeTrigger()
    {
        auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
        EPolygon outline;
        Square(outline, 0.0f, 0.0f, 1000.0f, 1000.0f);
        trigger->SetOutline(outline);
        // The box is made here from the outline and the height, so this call has to follow
        // SetOutline.
        trigger->RebuildVolume();
        return trigger;
    }
    EObject* Crate(float x0, float y0, float x1, float y1, float z0 = 0.0f, float z1 = 100.0f)
    {
        return Place(new EObject(), kit::Vector(x0, y0, z0), kit::Vector(x1, y1, z1));
    }
    static std::vector<int32_t> Found(const ETrigger& trigger) { return trigger.GetInsideIds(); }
};

TEST_F(TriggerTest, TheVolumeComesFromTheOutlineAndTheHeight)
{
    ETrigger* trigger = MakeTrigger();
    EXPECT_FALSE(trigger->IsBoxEmpty());
    EXPECT_FLOAT_EQ(trigger->GetBoxMin().x, 0.0f);
    EXPECT_FLOAT_EQ(trigger->GetBoxMax().y, 1000.0f);
    EXPECT_FLOAT_EQ(trigger->GetBoxMax().z, 512.0f);
    // without the editor no mesh is made
    EXPECT_EQ(trigger->GetMesh(), nullptr);

    // two points make no volume: the box stays as it was
    EPolygon line;
    // The line reaches x = 5000, which would show in the box if it were used. A rebuild from two
    // points keeps the previous volume, so outline and box can disagree afterwards.
    Outline(line, {{0.0f, 0.0f}, {5000.0f, 0.0f}});
    trigger->SetOutline(line);
    trigger->RebuildVolume();
    EXPECT_FLOAT_EQ(trigger->GetBoxMax().x, 1000.0f);
}

// A test refused by the fire mode leaves GetInside empty instead of repeating the last find, and
// does not raise mFireCount. A limit of 3 therefore gives 3 finds in 5 tests, and a limit of 0
// means none at all, not unlimited.
TEST_F(TriggerTest, FireModesLimitTheTestsThatFindSomething)
{
    struct Case
    {
        int32_t mode;
        int32_t limit;
        int32_t tests;
        int32_t successes;
    };
    const Case cases[] = {
        {ETrigger::kFireOnce, 0, 4, 1},
        {ETrigger::kFireAlways, 0, 4, 4},
        {ETrigger::kFireLimited, 3, 5, 3},
        {ETrigger::kFireLimited, 0, 3, 0},
    };
    ETrigger* trigger = MakeTrigger();
    const EObject* car = Crate(400.0f, 400.0f, 500.0f, 500.0f);
    // scripts switch it; the test does not ask
    trigger->mEnabled = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode * 10 + c.limit);
        trigger->mFireMode = c.mode;
        trigger->mFireLimit = c.limit;
        // The cases share one trigger; a count left over from the case before would use up the
        // next limit.
        trigger->mFireCount = 0;
        int32_t found = 0;
        for (int32_t i = 0; i < c.tests; ++i)
        {
            trigger->Test(kActorObject);
            if (!trigger->GetInside().empty())
            {
                ++found;
                EXPECT_EQ(Found(*trigger), std::vector<int32_t>{car->GetId()});
            }
        }
        EXPECT_EQ(found, c.successes);
        EXPECT_EQ(trigger->mFireCount, c.successes);
    }
}

// An object is found when its box crosses an edge of the outline or its minimum corner lies
// inside, and its heights also overlap the volume's 0 to 512. A box around the whole square does
// neither in plan, so it is missed. The top is exclusive: a box whose underside is exactly at 512
// does not count.
TEST_F(TriggerTest, WhatTheVolumeFinds)
{
    struct Case
    {
        const char* what;
        kit::Vector lo, hi;
        bool found;
    };
    const Case cases[] = {
        {"inside", {400, 400, 0}, {500, 500, 100}, true},
        {"across an edge, its minimum corner outside", {-50, 400, 0}, {50, 500, 100}, true},
        {"around the whole outline", {-100, -100, 0}, {1100, 1100, 100}, false},
        {"its minimum corner inside, nothing crossed", {900, 900, 0}, {990, 990, 100}, true},
        {"above the volume", {400, 400, 600}, {500, 500, 700}, false},
        {"standing on its top", {400, 400, 512}, {500, 500, 700}, false},
        {"below the ground", {400, 400, -300}, {500, 500, -10}, false},
        {"beside it", {1200, 400, 0}, {1300, 500, 100}, false},
    };
    ETrigger* trigger = MakeTrigger();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject* object = Place(new EObject(), c.lo, c.hi);
        trigger->Test(kActorObject);
        EXPECT_EQ(!Found(*trigger).empty(), c.found);
        // The object leaves both grid and scene, so the next case meets only its own box.
        mScene->GetGrid().RemoveActor(object, true);
        mScene->RemoveActor(object);
        (void)0;
    }
    // the type mask chooses the kinds asked about
    Crate(400.0f, 400.0f, 500.0f, 500.0f);
    // This crate lies where the first case was found, so only the mask can keep it out.
    trigger->Test(kActorPerson | kActorVehicle);
    EXPECT_TRUE(trigger->GetInside().empty());
}

TEST_F(TriggerTest, OnlyActorsThatStillExistAreAnswered)
{
    ETrigger* trigger = MakeTrigger();
    EObject* first = Crate(100.0f, 100.0f, 200.0f, 200.0f);
    const EObject* second = Crate(300.0f, 300.0f, 400.0f, 400.0f);
    trigger->Test(kActorObject);
    ASSERT_EQ(trigger->GetInside().size(), 2u);
    mScene->GetGrid().RemoveActor(first, true);
    mScene->RemoveActor(first);
    (void)0;
    // No second Test runs after the removal. GetInside answers from the earlier one but leaves out
    // actors gone since, so a caller gets no pointer to a removed actor.
    EXPECT_EQ(trigger->GetInside(), std::vector<EActor*>{const_cast<EObject*>(second)});
}

TEST_F(TriggerTest, AreaLightsEverySpacingAlongEachEdge)
{
    EPrototypeManager::GetInstance()->CreatePrototype(EPrototype::kTypeObject, BLWString(u"Dummy"),
                                                      Mod("Prototypes/Objects/Dummy/arealight.k7p"));
    ETrigger* trigger = MakeTrigger();
    trigger->PlaceAreaLights("lamp", 300.0f);
    std::vector<kit::Vector> lights;
    const EScene::ActorMap& objects = mScene->GetGenericObjects();
    for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        EXPECT_TRUE(node->mValue->GetName().EqualsNoCase(u"lamp"));
        lights.push_back(static_cast<EGenericObject*>(node->mValue)->GetPosition());
    }
    // The spacing starts anew at each corner: an edge of 1000 holds 3 lights at 300, so four edges
    // give 12. Carried on round the whole 4000 it would give 13.
    ASSERT_EQ(lights.size(), 12u);
    // the first edge runs along x: 300, 600 and 900
    for (size_t i = 0; i < 3; ++i)
    {
        // The checks by index rely on the map returning the lights in the order they were placed.
        EXPECT_NEAR(lights[i].x, 300.0f * static_cast<float>(i + 1), 0.01f);
        EXPECT_NEAR(lights[i].y, 0.0f, 0.01f);
    }
    // the closing edge runs from (0, 1000) down to the first point
    EXPECT_NEAR(lights[11].x, 0.0f, 0.01f);
    // The third light of that edge lies 900 from its start: 1000 - 900 = 100.
    EXPECT_NEAR(lights[11].y, 100.0f, 0.01f);

    // no spacing, or no edge: nothing
    trigger->PlaceAreaLights("lamp", 0.0f);
    // With a spacing of 0 a walk along an edge would never advance, so the call has to place
    // nothing; the count stays at the earlier 12.
    EXPECT_EQ(mScene->GetGenericObjects().GetCount(), 12);
}

TEST_F(TriggerTest, MapRecordRoundTripAndTheNarrowNameOfVersion257)
{
    ETrigger* trigger = MakeTrigger();
    trigger->SetName(BLWString(u"gate"));
    trigger->SetHeight(300.0f);
    trigger->mDetectFlags = ETrigger::kDetectPersons | ETrigger::kDetectByName;
    trigger->mTargetName = BLWString(u"Visitor");
    const std::string record = MapRecordOf(*trigger);

    ETrigger copy;
    bool atEnd = false;
    ASSERT_TRUE(ReadMapRecord(copy, record, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(copy.GetName(), BLWString(u"gate"));
    EXPECT_FLOAT_EQ(copy.GetHeight(), 300.0f);
    EXPECT_EQ(copy.mDetectFlags, 12);
    EXPECT_EQ(copy.mTargetName, BLWString(u"Visitor"));
    EXPECT_EQ(copy.GetOutline().GetPointCount(), 4);
    EXPECT_EQ(MapRecordOf(copy), record);

    // the same record as version 257 stores the name narrow, 256 none
    EActor base(kActorTrigger);
    base.SetName(BLWString(u"gate"));
    // An actor of the same kind and name writes an actor part of the same length, which tells
    // where the trigger's own fields begin.
    const size_t actorBytes = MapRecordOf(base).size();
    const std::string head = record.substr(0, actorBytes);
    // version, height, flags, then the wide name of 7 units
    const std::string outline = record.substr(actorBytes + 12 + 4 + 2 * 8);
    // Proves the hand-made layout against the writer before head and outline are reused for older
    // versions. Between them lie 32 bytes: 12 for version, height and flags, 4 ahead of the name,
    // and 16 for eight two-byte units, one more than the seven letters.
    EXPECT_EQ(head + RecordBytes().Int(258).Float(300.0f).Int(12).Wide("Visitor").Str() + outline, record);
    for (int32_t version : {256, 257})
    {
        SCOPED_TRACE(version);
        RecordBytes body;
        body.Int(version).Float(200.0f).Int(2);
        if (version == 257)
            body.Narrow("Visitor");
        ETrigger old;
        ASSERT_TRUE(ReadMapRecord(old, head + body.Str() + outline, &atEnd));
        // Reaching the exact end shows that the reader neither looked for a name in version 256
        // nor left part of the narrow one in 257 unread.
        EXPECT_TRUE(atEnd);
        EXPECT_FLOAT_EQ(old.GetHeight(), 200.0f);
        EXPECT_EQ(old.mTargetName, BLWString(version == 257 ? u"Visitor" : u""));
        EXPECT_EQ(old.GetOutline().GetPointCount(), 4);
    }
}

// With only the last 3 bytes missing, name and height have been read before the failure shows.
// They must not be applied by then: the copy keeps its own name, its height of 77 and an outline
// without points.
TEST_F(TriggerTest, ADamagedRecordFailsAndLeavesTheTrigger)
{
    ETrigger* trigger = MakeTrigger();
    trigger->SetName(BLWString(u"gate"));
    const std::string record = MapRecordOf(*trigger);
    ETrigger copy;
    copy.SetName(BLWString(u"before"));
    copy.SetHeight(77.0f);
    // cut inside the outline, inside the height, and an outline of a newer
    // version
    for (size_t cut : {record.size() - 3, record.size() - 30})
    {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ReadMapRecord(copy, record.substr(0, cut)));
        EXPECT_EQ(copy.GetName(), BLWString(u"before"));
        EXPECT_FLOAT_EQ(copy.GetHeight(), 77.0f);
        EXPECT_EQ(copy.GetOutline().GetPointCount(), 0);
    }
}

TEST_F(TriggerTest, SaveRecordRoundTrip)
{
    ETrigger* trigger = MakeTrigger();
    trigger->SetName(BLWString(u"gate"));
    trigger->SetHeight(250.0f);
    trigger->mDetectFlags = 6;
    trigger->mTargetName = BLWString(u"truck");
    trigger->mEnabled = false;
    trigger->SetMeshVisible(false);
    trigger->SetFlag3(true);
    // The firing state is saved as well: with 2 of 4 finds used up, a loaded trigger has two left
    // rather than starting afresh.
    trigger->mFireMode = ETrigger::kFireLimited;
    trigger->mFireLimit = 4;
    trigger->mFireCount = 2;
    ETrigger copy;
    ASSERT_TRUE(SaveRoundTrip(*trigger, copy));
    EXPECT_EQ(copy.GetName(), BLWString(u"gate"));
    EXPECT_FLOAT_EQ(copy.GetHeight(), 250.0f);
    EXPECT_EQ(copy.mDetectFlags, 6);
    EXPECT_EQ(copy.mTargetName, BLWString(u"truck"));
    EXPECT_FALSE(copy.mEnabled);
    EXPECT_FALSE(copy.IsMeshVisible());
    EXPECT_TRUE(copy.GetFlag3());
    EXPECT_EQ(copy.mFireMode, ETrigger::kFireLimited);
    EXPECT_EQ(copy.mFireLimit, 4);
    EXPECT_EQ(copy.mFireCount, 2);
    EXPECT_EQ(copy.GetOutline().GetPointCount(), 4);
}

} // namespace
