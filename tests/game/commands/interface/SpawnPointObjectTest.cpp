// The spawn point handle: which handles see a spawn point, the position
// outputs, switching on with the timer reset, and spawning: the weighted
// draw over seeded runs, a single entry of weight 0, the name, and the
// empty results.
#include "game/commands/interface/SpawnPointObject.h"

#include "../../map/AreaTestFixture.h"
#include "game/commands/interface/GameObject.h"
#include "game/map/ESpawnPoint.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "ge_baselib/BLRandom.h"

#include <map>
#include <string>

namespace
{

// Gives the tests a started game, object prototypes to spawn from and a spawn point at a known
// place.
class SpawnHandleTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        StartGame(0);
    }
    // Uses the prototype manager without a null check, so the manager has to exist before this is
    // called.
    EPrototype* Prototype(const std::string& name)
    {
        return EPrototypeManager::GetInstance()->CreatePrototype(
            EPrototype::kTypeObject, BLWString(u"Samples"),
            Mod("Prototypes/Objects/Samples/" + name + ".k7p"));
    }
    ESpawnPoint* MakePoint()
    {
        auto* point = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        // The three coordinates differ, so outputs written in the wrong order would be noticed.
        point->SetPositionRaw(kit::Vector(3000.0f, 2000.0f, 15.0f));
        return point;
    }
};

TEST_F(SpawnHandleTest, OnlyASpawnPointMakesTheHandleValid)
{
    ESpawnPoint* point = MakePoint();
    auto* person = new EPerson();
    ASSERT_EQ(mScene->AddActor(person, false), person);

    const SpawnPointObject fromPerson{ObjectHandle(person)};
    EXPECT_FALSE(fromPerson.IsValid());
    EXPECT_EQ(fromPerson.GetSpawnPoint(), nullptr);
    // This handle starts out on a real spawn point. Setting a person must make it invalid, not
    // leave the old point in place.
    SpawnPointObject set(point);
    set.SetSpawnPoint(person);
    EXPECT_FALSE(set.IsValid());

    for (const SpawnPointObject* handle : std::initializer_list<const SpawnPointObject*>{&fromPerson, &set})
    {
        // The two position calls fail differently: this one leaves the caller's values as they
        // were, while GetPosition returns the zero vector. The non-zero starting values make both
        // visible.
        float x = 1.0f, y = 2.0f, z = 3.0f;
        handle->GetPositionXYZ(&x, &y, &z);
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(y, 2.0f);
        EXPECT_EQ(z, 3.0f);
        kit::Vector out(4.0f, 5.0f, 6.0f);
        EXPECT_TRUE(handle->GetPosition(out).IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
        // The result handle starts out valid, so a failed spawn has to clear it and not merely
        // leave it alone.
        GameObject spawned(person);
        handle->Spawn(spawned, "never");
        EXPECT_FALSE(spawned.IsValid());
    }

    const SpawnPointObject handle{ObjectHandle(point)};
    ASSERT_TRUE(handle.IsValid());
    float x = 0.0f, y = 0.0f, z = 0.0f;
    handle.GetPositionXYZ(&x, &y, &z);
    EXPECT_TRUE(kit::Vector(x, y, z).IsNear(kit::Vector(3000.0f, 2000.0f, 15.0f), 0.0f));
    kit::Vector out;
    EXPECT_TRUE(handle.GetPosition(out).IsNear(kit::Vector(3000.0f, 2000.0f, 15.0f), 0.0f));
}

TEST_F(SpawnHandleTest, SwitchingOnResetsTheTimer)
{
    ESpawnPoint* point = MakePoint();
    point->SetActive(false, false);
    // The timer is set after the point was switched off, so the zero read below can only come from
    // switching on.
    point->SetTimer(5.0f);
    SpawnPointObject handle(point);
    handle.SetActive(true);
    EXPECT_TRUE(point->IsActive());
    EXPECT_EQ(point->GetTimer(), 0.0f);
    handle.SetActive(false);
    EXPECT_FALSE(point->IsActive());
}

TEST_F(SpawnHandleTest, TheDrawFollowsTheWeights)
{
    EPrototype* a = Prototype("a");
    EPrototype* b = Prototype("b");
    EPrototype* c = Prototype("c");
    ESpawnPoint* point = MakePoint();
    // The weights add up to 4, so a is due 1/4 of the draws and c 3/4. Over 4000 draws that is
    // about 1000 for a, and the tolerance of 0.03 accepts roughly 880 to 1120.
    point->AddEntry(a, 1.0f);
    point->AddEntry(b, 0.0f);
    point->AddEntry(c, 3.0f);
    const SpawnPointObject handle(point);
    // A fixed seed makes the run repeatable, so the share can't drift out of tolerance from one
    // run to the next.
    BLSRand(7);
    std::map<EPrototype*, int32_t> drawn;
    constexpr int32_t kDraws = 4000;
    for (int32_t i = 0; i < kDraws; ++i)
    {
        GameObject spawned;
        handle.Spawn(spawned, "made");
        // Must be an ASSERT, since the next line goes through the object pointer.
        ASSERT_TRUE(spawned.IsValid());
        ++drawn[spawned.GetGenericObject()->GetPrototype()];
        // the objects are the scene's; drop them as they come
        mScene->RemoveActor(spawned.GetGenericObject());
    }
    // Reading a key that was never drawn inserts it with 0, so this also works when b has no
    // entry. Together with the sum below it shows that no other prototype was made.
    EXPECT_EQ(drawn[b], 0);
    EXPECT_EQ(drawn[a] + drawn[c], kDraws);
    EXPECT_NEAR(static_cast<double>(drawn[a]) / kDraws, 0.25, 0.03);
    // the spawn point's own alternation is not used
    EXPECT_EQ(point->GetLastSpawned(), nullptr);
}

TEST_F(SpawnHandleTest, ASingleEntryIsTakenWhateverItsWeightAndNamed)
{
    EPrototype* a = Prototype("a");
    ESpawnPoint* point = MakePoint();
    const SpawnPointObject handle(point);
    GameObject spawned;
    // no entries: nothing made
    const int32_t before = mScene->GetGenericObjects().GetCount();
    handle.Spawn(spawned, "none");
    EXPECT_FALSE(spawned.IsValid());
    EXPECT_EQ(mScene->GetGenericObjects().GetCount(), before);

    // The total weight is 0 here, yet the only entry is still taken. Among several entries a
    // weight of 0 means never drawn, as b shows in the test above.
    point->AddEntry(a, 0.0f);
    // Comparing addresses shows that the call returns the very handle passed in, not a copy.
    EXPECT_EQ(&handle.Spawn(spawned, "Crate One"), &spawned);
    ASSERT_TRUE(spawned.IsValid());
    EXPECT_EQ(spawned.GetGenericObject()->GetPrototype(), a);
    EXPECT_EQ(std::string(spawned.GetName().GetText()), "Crate One");
    // The count dates from before the empty attempt, so both calls together added exactly one
    // object.
    EXPECT_EQ(mScene->GetGenericObjects().GetCount(), before + 1);
}

} // namespace
