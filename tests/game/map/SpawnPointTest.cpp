// Spawn points, with the game's generator seeded: the timer's intervals and
// carried overshoot, alternation of two entries, a blocked place reported
// once per interval, clients doing nothing, the "firecheck" house watch, the
// map record (paths by name, prototype names, damaged entry counts) and the
// save record with the last-spawned index.

#include "AreaTestFixture.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeManager.h"
#include "ge_baselib/BLRandom.h"

#include <string>
#include <vector>

namespace
{

// Each test runs against a freshly started game and moves time on itself by calling Tick or Update
// on a point. Results are read from the scene's map of generic objects, from the point's getters
// and from the console lines. The map is shared by everything placed or spawned, so a test either
// takes a count beforehand or allows for its own obstacles.
class SpawnPointTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        // The fixed seed repeats the same interval draws in every run. The first test needs that,
        // since it expects some gap below 8 seconds and some above 12 among only 39 draws.
        BLSRand(11);
        mGame = StartGame(0);
        mCrate = Prototype("crate");
        mBarrel = Prototype("barrel");
    }

    EPrototype* Prototype(const std::string& name)
    {
        return EPrototypeManager::GetInstance()->CreatePrototype(
            EPrototype::kTypeObject, BLWString(u"Samples"),
            Mod("Prototypes/Objects/Samples/" + name + ".k7p"));
    }
    // A spawn point far from everything else, with no path.
    ESpawnPoint* MakePoint(const char16_t* name = u"spawn")
    {
        auto* point = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        point->SetName(BLWString(name));
        point->SetPositionRaw(kit::Vector(3000.0f, 3000.0f, 0.0f));
        // A timer of 0 makes the point due at its first update, so tests needn't wait out a first
        // interval.
        point->SetTimer(0.0f);
        return point;
    }
    // The prototypes of the objects spawned so far, in identifier order.
    std::vector<EPrototype*> Spawned() const
    {
        std::vector<EPrototype*> made;
        // Reading the map as a spawn sequence works because later objects get higher identifiers.
        // The alternation test depends on this order.
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
            made.push_back(static_cast<EGenericObject*>(node->mValue)->GetPrototype());
        return made;
    }
    // Counts every generic object in the scene, spawned or placed; the houses of the "firecheck"
    // test are included.
    int32_t Count() const { return mScene->GetGenericObjects().GetCount(); }
    // The time by which one Tick or Update runs the timer down, in seconds.
    float Step() const { return mGame->GetTickStep(); }

    QOR::Game* mGame = nullptr;
    EPrototype* mCrate = nullptr;
    EPrototype* mBarrel = nullptr;
};

TEST_F(SpawnPointTest, IntervalsVaryWithinTheVariationAndCarryTheOvershoot)
{
    ESpawnPoint* point = MakePoint();
    point->AddEntry(mCrate, 1.0f);
    std::vector<float> times;
    float now = 0.0f;
    // The limit of 1000 ends the loop if spawning stops. 39 gaps of at most 15 seconds take 585,
    // so 40 spawns fit well inside it.
    while (times.size() < 40 && now < 1000.0f)
    {
        const int32_t before = Count();
        point->Tick();
        now += Step();
        if (Count() != before)
            times.push_back(now);
    }
    ASSERT_EQ(times.size(), 40u);
    float shortest = 100.0f;
    float longest = 0.0f;
    for (size_t i = 1; i < times.size(); ++i)
    {
        const float gap = times[i] - times[i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
        // The interval is 10 with a variation of 5, hence 5 to 15. A spawn can only fall on a
        // tick, so a measured gap may be off by up to one step either way.
        EXPECT_GE(gap, 5.0f - Step());
        EXPECT_LE(gap, 15.0f + Step());
    }
    // the draws spread over the range
    EXPECT_LT(shortest, 8.0f);
    EXPECT_GT(longest, 12.0f);

    // without variation: exactly the interval plus what the last frame
    // overshot
    point->mIntervalVariation = 0.0f;
    // The update takes a whole step from a quarter step, leaving the timer at -0.75 steps. That
    // remainder is added to the next interval instead of being dropped: with a step of 0.1, 0.025
    // - 0.1 = -0.075 and the new timer is 9.925. The variation is cleared first because this
    // update already sets the next interval.
    point->SetTimer(0.25f * Step());
    point->Update();
    EXPECT_NEAR(point->GetTimer(), 10.0f - 0.75f * Step(), 1e-4f);
    const int32_t before = Count();
    float waited = 0.0f;
    while (Count() == before && waited < 20.0f)
    {
        point->Update();
        waited += Step();
    }
    // The wait is the remaining 10 - 0.75 steps rounded up to whole updates, so it is at least
    // that and less than one step more. The 1e-3 covers the rounding of the summed steps.
    EXPECT_GE(waited, 10.0f - 0.75f * Step() - 1e-3f);
    EXPECT_LE(waited, 10.0f + 0.25f * Step() + 1e-3f);
}

TEST_F(SpawnPointTest, TheRateFactorScalesHowOftenItSpawnsAndZeroSpawnsNothing)
{
    struct Case
    {
        float rate;
        // What the getter returns after setting the rate: a negative one such as -3 is held as 0
        // and so spawns nothing.
        float stored;
        int32_t spawns;
    };
    // 100 seconds at an interval of 10 without variation: the first spawn
    // at once, then one per interval divided by the rate
    const Case cases[] = {
        {1.0f, 1.0f, 10}, {2.0f, 2.0f, 20}, {0.5f, 0.5f, 5}, {0.0f, 0.0f, 0}, {-3.0f, 0.0f, 0}};
    for (const Case& c : cases)
    {
        ESpawnPoint* point = MakePoint();
        EXPECT_FLOAT_EQ(point->GetRateFactor(), 1.0f);
        point->AddEntry(mCrate, 1.0f);
        point->mIntervalVariation = 0.0f;
        point->SetRateFactor(c.rate);
        EXPECT_FLOAT_EQ(point->GetRateFactor(), c.stored);
        // Taken anew for each rate, so objects left from earlier rates don't count.
        const int32_t before = Count();
        // Stopping just short of 100 seconds keeps out a spawn due exactly at the end. At rate 1
        // the spawns fall at 0, 10 ... 90, which is 10; at rate 2 at 0, 5 ... 95, which is 20; at
        // rate 0.5 at 0, 20 ... 80, which is 5.
        const int32_t ticks = static_cast<int32_t>(99.9f / Step());
        for (int32_t i = 0; i < ticks; ++i)
            point->Update();
        EXPECT_EQ(Count() - before, c.spawns) << "rate " << c.rate;
        mScene->DeleteActor(point);
    }
}

TEST_F(SpawnPointTest, TwoEntriesAlternateWhateverTheirWeights)
{
    ESpawnPoint* point = MakePoint();
    point->AddEntry(mCrate, 1.0f);
    // With weights of 1 and 1000 a weighted draw would pick the crate about once in a thousand
    // spawns, so strict alternation can't come about by chance.
    point->AddEntry(mBarrel, 1000.0f);
    point->mIntervalVariation = 0.0f;
    for (int32_t i = 0; i < 8; ++i)
    {
        // Setting the timer back makes every update spawn, giving eight objects from eight
        // updates.
        point->SetTimer(0.0f);
        point->Update();
    }
    const std::vector<EPrototype*> made = Spawned();
    ASSERT_EQ(made.size(), 8u);
    // With only two entries, differing from the neighbour at each place is the same as
    // alternating.
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_NE(made[i], made[i - 1]) << i;
    // The point remembers the prototype it used last, not the object it made.
    EXPECT_EQ(point->GetLastSpawned(), made.back());

    // a single entry repeats
    ESpawnPoint* single = MakePoint(u"single");
    single->AddEntry(mCrate, 1.0f);
    for (int32_t i = 0; i < 3; ++i)
    {
        single->SetTimer(0.0f);
        single->Update();
    }
    const std::vector<EPrototype*> all = Spawned();
    // The first eight objects belong to the other point, so only the last three are compared.
    EXPECT_EQ(std::vector<EPrototype*>(all.end() - 3, all.end()), std::vector<EPrototype*>(3, mCrate));
}

TEST_F(SpawnPointTest, ABlockedPlaceIsReportedOncePerInterval)
{
    ESpawnPoint* point = MakePoint(u"gate");
    point->AddEntry(mCrate, 1.0f);
    point->mIntervalVariation = 0.0f;
    // A box of 20 by 20 centred on the point's position.
    Place(new EObject(), kit::Vector(2990.0f, 2990.0f, 0.0f), kit::Vector(3010.0f, 3010.0f, 50.0f));
    // Taken after the obstacle is placed, so the obstacle can't be mistaken for a spawn.
    const int32_t before = Count();
    mConsole->Forget();
    // 25 seconds take in the attempts at 0, 10 and 20 but not the one at 30. A blocked attempt
    // must restart the interval like a spawn does; otherwise the message would come with every
    // tick.
    const int32_t ticks = static_cast<int32_t>(25.0f / Step()) + 1;
    for (int32_t i = 0; i < ticks; ++i)
        point->Tick();
    EXPECT_EQ(Count(), before);
    // at 0, 10 and 20 seconds
    EXPECT_EQ(Printed("?SpawnPoint \"gate\" is blocked."), 3);
}

TEST_F(SpawnPointTest, AClientDoesNothing)
{
    mGame->SetGameType(6);
    ESpawnPoint* point = MakePoint();
    point->AddEntry(mCrate, 1.0f);
    for (int32_t i = 0; i < 100; ++i)
        point->Tick();
    EXPECT_EQ(Count(), 0);
    // The timer isn't even run down on a client: it stays at exactly 0 although the point has been
    // due all along.
    EXPECT_FLOAT_EQ(point->GetTimer(), 0.0f);
}

TEST_F(SpawnPointTest, AFirecheckPointWatchesTheLastHouseNearItInAnyCase)
{
    mGame->SetFreeplay(true);
    // none in the spawn point's own grid cell (2944 ... 3072), which would
    // block its spawns
    Place(new EHouse(), kit::Vector(3300.0f, 3000.0f, 0.0f), kit::Vector(3400.0f, 3100.0f, 300.0f));
    // This house begins 100 to the right of the point and the next one ends 70 to the left of it.
    // The one before begins 300 away and must not be chosen.
    Place(new EHouse(), kit::Vector(3100.0f, 2950.0f, 0.0f), kit::Vector(3190.0f, 3040.0f, 300.0f));
    Place(new EHouse(), kit::Vector(2840.0f, 3000.0f, 0.0f), kit::Vector(2930.0f, 3090.0f, 300.0f));
    // the last of the grid's houses within 200 is watched
    ASSERT_TRUE(mScene->GetGrid().CollectActorsNearPoint(3000.0f, 3000.0f, 0.0f, 200.0f, kActorHouse));
    // The expected house is worked out from the grid's own result order, since "last" means last
    // in that order and not nearest. The distance is tested again because the grid collects by
    // cells and can return actors beyond the radius asked for.
    EActor* last = nullptr;
    for (EActor* house : mScene->GetGrid().GetResults())
        if (house->GetDistanceToPoint(kit::Vector(3000.0f, 3000.0f, 0.0f)) < 200.0f)
            last = house;
    ASSERT_NE(last, nullptr);
    // Mixed case and a suffix: the name only has to begin with "firecheck", in whatever case.
    ESpawnPoint* point = MakePoint(u"FireCheck_north");
    point->AddEntry(mCrate, 1.0f);
    point->mIntervalVariation = 0.0f;
    point->Update();
    // The house is looked up during the first update, which then sets this flag.
    EXPECT_TRUE(point->IsHouseChecked());
    EXPECT_EQ(point->GetFireCheckId(), last->GetId());
    const int32_t made = Count();
    // One crate and the three houses.
    EXPECT_EQ(made, 1 + 3);

    last->SetBurning(true);
    // The spawn before restarted the interval. Without this the point would not be due, and the
    // missing spawn would say nothing about the fire.
    point->SetTimer(0.0f);
    point->Update();
    EXPECT_EQ(Count(), made);
    last->SetBurning(false);
    point->SetTimer(0.0f);
    point->Update();
    EXPECT_EQ(Count(), made + 1);

    // another name watches nothing; outside freeplay nothing is looked up
    ESpawnPoint* plain = MakePoint(u"north");
    plain->AddEntry(mCrate, 1.0f);
    plain->Update();
    // An identifier of 0 means that no house is watched.
    EXPECT_EQ(plain->GetFireCheckId(), 0);
    mGame->SetFreeplay(false);
    ESpawnPoint* outside = MakePoint(u"firecheck");
    outside->AddEntry(mCrate, 1.0f);
    outside->Update();
    // The name matches here, so it is the missing freeplay alone that prevents the lookup.
    EXPECT_FALSE(outside->IsHouseChecked());
}

TEST_F(SpawnPointTest, MapRecordResolvesPathsAndPrototypesAndMarksAVehiclePath)
{
    // The map record holds path names, so both paths must be in the scene under their names before
    // the record is read.
    auto* road = static_cast<EPath*>(mScene->CreatePath());
    road->SetName(BLWString(u"road"));
    auto* escape = static_cast<EPath*>(mScene->CreatePath());
    escape->SetName(BLWString(u"exit"));
    ESpawnPoint* point = MakePoint(u"traffic");
    point->SetStandardPath(road);
    point->SetEscapePath(escape);
    point->AddEntry(mCrate, 2.0f);
    point->AddEntry(mBarrel, 3.0f);
    point->mCategory = ESpawnPoint::kCategoryVehicle;
    point->mInitialSpeed = 7.0f;
    point->mCivilianBehaviour = 4;
    point->mExtraDistance = 123.0f;
    const std::string record = MapRecordOf(*point);

    // The copy is never added to the scene, yet it finds its paths and prototypes there by name.
    ESpawnPoint copy;
    bool atEnd = false;
    ASSERT_TRUE(ReadMapRecord(copy, record, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(copy.GetStandardPath(), road);
    EXPECT_EQ(copy.GetEscapePath(), escape);
    // For this vehicle point the standard path is marked as preferred and the escape path is left
    // alone.
    EXPECT_TRUE(road->mPreferred);
    EXPECT_FALSE(escape->mPreferred);
    ASSERT_EQ(copy.GetEntries().size(), 2u);
    EXPECT_EQ(copy.GetEntries()[1].prototype, mBarrel);
    EXPECT_FLOAT_EQ(copy.GetEntries()[1].weight, 3.0f);
    EXPECT_FLOAT_EQ(copy.mInitialSpeed, 7.0f);
    EXPECT_EQ(copy.mCivilianBehaviour, 4);
    EXPECT_FLOAT_EQ(copy.mExtraDistance, 123.0f);
    EXPECT_FLOAT_EQ(copy.GetPosition().x, 3000.0f);
    // Writing the copy again must give identical bytes, which also covers the fields not compared
    // one by one.
    EXPECT_EQ(MapRecordOf(copy), record);

    // version 258: narrow names; a prototype outside the data trees and
    // an unknown one are skipped; a missing path says so
    EActor base(kActorSpawnPoint);
    // The actor's part includes the name, so this blank actor needs the same name for its record
    // to have the right length.
    base.SetName(BLWString(u"traffic"));
    const std::string head = record.substr(0, MapRecordOf(base).size());
    RecordBytes body;
    // In the order of the record: version, category, interval, variation and two flag bytes. Then
    // come the two path names, position, extra distance and entry count, the entries as name and
    // weight, and last the initial speed and civilian behaviour.
    body.Int(258).Int(ESpawnPoint::kCategoryPerson).Float(10.0f).Float(5.0f).Byte(1).Byte(1);
    body.Narrow("nowhere").Narrow("").Float(1.0f).Float(2.0f).Float(3.0f).Float(100.0f).Int(3);
    body.Narrow("mod:Prototypes/Objects/Samples/crate.k7p").Float(1.0f);
    body.Narrow("/etc/crate.k7p").Float(1.0f);
    body.Narrow("mod:Prototypes/Objects/Samples/missing.k7p").Float(1.0f);
    body.Float(6.0f).Int(1);
    mConsole->Forget();
    ESpawnPoint old;
    ASSERT_TRUE(ReadMapRecord(old, head + body.Str(), &atEnd));
    EXPECT_TRUE(atEnd);
    // Three entries are announced and one is kept. The weights of the skipped ones must still be
    // consumed, or the fields behind them would be read from the wrong place.
    ASSERT_EQ(old.GetEntries().size(), 1u);
    EXPECT_EQ(old.GetEntries()[0].prototype, mCrate);
    EXPECT_EQ(old.GetStandardPath(), nullptr);
    EXPECT_EQ(old.mCivilianBehaviour, 1);
    EXPECT_EQ(Printed("!Illegal path \"nowhere\" defined for Spawnpoint \"traffic\"."), 1);
    EXPECT_EQ(Printed("!Prototype \"/etc/crate.k7p\" used at spawnpoint \"traffic\" not defined."), 1);
    EXPECT_EQ(Printed("!Prototype \"mod:Prototypes/Objects/Samples/missing.k7p\" used at spawnpoint "
                      "\"traffic\" not defined."),
              1);
}

TEST_F(SpawnPointTest, DamagedEntryCountsAreRefused)
{
    ESpawnPoint* point = MakePoint(u"traffic");
    point->AddEntry(mCrate, 2.0f);
    const std::string record = MapRecordOf(*point);
    EActor base(kActorSpawnPoint);
    base.SetName(BLWString(u"traffic"));
    const size_t head = MapRecordOf(base).size();
    // version, category, two floats, two bytes, two empty wide names,
    // position, extra distance: then the count
    const size_t countAt = head + 4 + 4 + 8 + 2 + 6 + 6 + 12 + 4;
    // A negative count, the largest 32-bit one, which would overflow when multiplied by an entry's
    // size, and a harmless-looking one that the record is too short for. The count sits 46 bytes
    // behind the actor's part; an empty wide name takes 6, four for its length and two for the
    // terminator.
    for (int32_t count : {-1, 0x7FFFFFFF, 1000})
    {
        SCOPED_TRACE(count);
        std::string bytes = record;
        bytes.replace(countAt, 4, RecordBytes().Int(count).Str());
        ESpawnPoint copy;
        // Marks to recognise the old state by: a refused read must leave the point untouched, even
        // the name and interval that stand before the bad count.
        copy.SetName(BLWString(u"before"));
        copy.mInterval = 42.0f;
        EXPECT_FALSE(ReadMapRecord(copy, bytes));
        EXPECT_EQ(copy.GetName(), BLWString(u"before"));
        EXPECT_FLOAT_EQ(copy.mInterval, 42.0f);
        EXPECT_TRUE(copy.GetEntries().empty());
    }
    // a record cut inside its entries
    ESpawnPoint cut;
    // The last 8 bytes are the speed and the behaviour, so cutting 12 also takes the weight of the
    // only entry.
    EXPECT_FALSE(ReadMapRecord(cut, record.substr(0, record.size() - 12)));
    EXPECT_TRUE(cut.GetEntries().empty());

    // the save record: a count beyond what the archive holds
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    EActor actor(kActorSpawnPoint);
    ASSERT_TRUE(actor.SerializeTo(&out));
    out.WriteInt(1);
    for (float value : {10.0f, 5.0f, 1.0f})
        out.WriteFloat(value);
    out.WriteBool(true);
    out.WriteBool(true);
    // Path identifiers, -1 standing for no path.
    out.WriteInt(-1);
    out.WriteInt(-1);
    const float at[3] = {0.0f, 0.0f, 0.0f};
    out.WriteVector(at);
    out.WriteFloat(100.0f);
    // Announces 268,435,456 entries with nothing behind it, so the reader has to check the count
    // against the bytes left before making room.
    out.WriteInt(0x10000000);
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kSaveVersion);
    ESpawnPoint saved;
    saved.mInterval = 42.0f;
    EXPECT_FALSE(saved.SerializeFrom(&in));
    EXPECT_FLOAT_EQ(saved.mInterval, 42.0f);
    EXPECT_TRUE(saved.GetEntries().empty());
}

TEST_F(SpawnPointTest, SaveRecordKeepsTheLastSpawnedIndexAndPathsById)
{
    auto* road = static_cast<EPath*>(mScene->CreatePath());
    ESpawnPoint* point = MakePoint(u"traffic");
    point->SetStandardPath(road);
    point->AddEntry(mCrate, 2.0f);
    point->AddEntry(mBarrel, 3.0f);
    // The barrel is entry 1, so an index lost and read as 0 would give the crate and be noticed.
    point->SetLastSpawned(mBarrel);
    point->SetTimer(3.5f);
    // The second argument asks for a reset of the timer. Passing false keeps the 3.5 set just
    // before, which is compared after the round trip.
    point->SetActive(false, false);
    point->mCivilianBehaviour = 2;
    point->mExtraDistance = 77.0f;

    ESpawnPoint copy;
    mConsole->Forget();
    ASSERT_TRUE(SaveRoundTrip(*point, copy));
    EXPECT_EQ(copy.GetLastSpawned(), mBarrel);
    EXPECT_EQ(copy.GetStandardPath(), road);
    EXPECT_EQ(copy.GetEscapePath(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetTimer(), 3.5f);
    EXPECT_FALSE(copy.IsActive());
    EXPECT_EQ(copy.mCivilianBehaviour, 2);
    EXPECT_FLOAT_EQ(copy.mExtraDistance, 77.0f);
    ASSERT_EQ(copy.GetEntries().size(), 2u);
    EXPECT_EQ(Printed("!Illegal path id"), 0);

    // none spawned yet, and no path: -1 both, the path message once
    point->SetLastSpawned(nullptr);
    point->SetStandardPath(nullptr);
    ESpawnPoint again;
    ASSERT_TRUE(SaveRoundTrip(*point, again));
    EXPECT_EQ(again.GetLastSpawned(), nullptr);
    // The console was last cleared before the first round trip, so this counts over both. The
    // escape path is missing in both, and it is only the missing standard path that brings this
    // line.
    EXPECT_EQ(Printed("!Illegal path id \"-1\" defined for Spawnpoint \"traffic\"."), 1);

    // switching on with the reset spawns at the next update
    again.SetActive(true, true);
    // The record left the point switched off with 3.5 seconds to go; the reset drops that
    // remainder.
    EXPECT_FLOAT_EQ(again.GetTimer(), 0.0f);
}

} // namespace
