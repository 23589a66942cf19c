// The house: its map record's version word and legacy text, a taken
// identifier, the water cannon's aim point, and houses and plain objects
// carried through the scene's map chunk.

#include "game/objects/EHouse.h"
#include "KindTestFixture.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"

#include <memory>
#include <vector>

namespace
{

// Adds nothing to KindTest. The prototypes mHouse and mBarrel, the scene, the console and the
// shared record checks all come from that fixture.
class HouseTest : public KindTest
{
};

TEST_F(HouseTest, VersionWordsAndLegacyTexts)
{
    // The template argument names the kind under test, so one fixture check serves several kinds.
    // The text starts with '?', the same mark that the map chunk test below counts on the console.
    CheckVersionWords<EHouse>(mHouse.get(), "?House record ends early or holds a bad legacy text");
}

TEST_F(HouseTest, ATakenIdentifierFailsTheRead)
{
    CheckTakenIdentifier<EHouse>(mHouse.get());
}

// A house whose fire objects the test places; they are the test's.
class AimHouse : public EHouse
{
public:
    // Empties the list before the EHouse destructor runs, so the base class finds no fires to deal
    // with. The tests declare their fires after the house, so those are already gone here;
    // clearing drops only the pointers.
    ~AimHouse() override { mFireObjects.clear(); }
    void AddFire(EActor* fire) { mFireObjects.push_back(fire); }
};

// The plain description of one fire in a table row. The loop below turns it into a real
// EFireObject at this distance from the origin, where the vehicle stands.
struct Fire
{
    float distance;
    bool burning;
    bool inside;
};

TEST_F(HouseTest, TheCannonAimsAtTheNearestExteriorFire)
{
    struct Case
    {
        const char* what;
        std::vector<Fire> fires;
        // With kind 26 a fire may be chosen; with kind 28 the answer is the generic one even for a
        // burning fire 100 away.
        int32_t kind;
        // the fire object chosen; -1 the generic answer
        int32_t chosen;
    };
    // The rows fix the order of the rules. Inside fires and fires at 1400 or more drop out first,
    // then a burning fire beats one that is not burning whatever their distances, and only among
    // equals does the nearer win. An equal distance does not replace the earlier choice.
    const Case cases[] = {
        {"burning at 1300 wins over not burning at 200", {{200, false, false}, {1300, true, false}}, 26, 1},
        {"every fire beyond range", {{1500, true, false}, {1500, false, false}}, 26, -1},
        {"an inside fire is never chosen", {{50, true, true}, {600, false, false}}, 26, 1},
        {"only inside fires", {{50, true, true}, {60, false, true}}, 26, -1},
        {"burning out of range, not burning within", {{1450, true, false}, {300, false, false}}, 26, 1},
        {"a tie keeps the first", {{800, true, false}, {800, true, false}}, 26, 0},
        {"strictly nearer replaces", {{800, true, false}, {799, true, false}}, 26, 1},
        {"1399 is within range", {{1399, false, false}}, 26, 0},
        {"1400 is not", {{1400, false, false}}, 26, -1},
        {"another kind", {{100, true, false}}, 28, -1},
        {"no fire objects", {}, 26, -1},
    };
    auto vehicle = std::make_unique<EVehicle>();
    // The vehicle stays at the origin for all rows, so the distance in a row is also the length of
    // the fire's position vector.
    vehicle->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AimHouse house;
        // The house stands about 4243 from the vehicle, far beyond the range of 1400. The rows
        // that choose a fire therefore show that the range is not measured to the house's own
        // position.
        house.SetPosition(kit::Vector(3000.0f, 3000.0f, 0.0f));
        std::vector<std::unique_ptr<EFireObject>> fires;
        for (const Fire& f : c.fires)
        {
            fires.push_back(std::make_unique<EFireObject>());
            // straight 3-D distance: the fire stands above the cannon and
            // beside it, each on another side
            const float side = f.distance * 0.6f;
            // The new fire is already counted, so the first has size 1 and goes along x, the
            // second along y. Shares of 0.6 and 0.8 keep the length: 1400 gives 840 across and
            // 1120 up, and the root of their squares is 1400. Two fires at 800 land on (480, 0,
            // 640) and (0, 480, 640), so a tie still shows which one was taken.
            const kit::Vector at = fires.size() % 2 == 1 ? kit::Vector(side, 0.0f, f.distance * 0.8f)
                                                         : kit::Vector(0.0f, side, f.distance * 0.8f);
            fires.back()->SetTransform(at, kit::Matrix3());
            fires.back()->SetFireBurning(f.burning);
            fires.back()->SetInHouse(f.inside);
            house.AddFire(fires.back().get());
        }
        // The qualified call skips the override in EHouse and asks the base class directly, which
        // gives the expected value for rows with -1.
        const kit::Vector generic =
            house.EGenericObject::GetCommandTargetPosition(vehicle.get(), c.kind, nullptr);
        const kit::Vector aim = house.GetCommandTargetPosition(vehicle.get(), c.kind, nullptr);
        // Fires are pushed in the order of the row, so the index in the table is also the index
        // here.
        const kit::Vector expected =
            c.chosen >= 0 ? fires[static_cast<size_t>(c.chosen)]->GetPosition() : generic;
        EXPECT_FLOAT_EQ(aim.x, expected.x);
        EXPECT_FLOAT_EQ(aim.y, expected.y);
        EXPECT_FLOAT_EQ(aim.z, expected.z);
    }
}

TEST_F(HouseTest, OnlyObjectsVehiclesAndPersonsAimAtFires)
{
    AimHouse house;
    house.SetPosition(kit::Vector(3000.0f, 3000.0f, 0.0f));
    EFireObject fire;
    fire.SetTransform(kit::Vector(100.0f, 0.0f, 0.0f), kit::Matrix3());
    fire.SetFireBurning(true);
    house.AddFire(&fire);
    std::vector<std::unique_ptr<EGenericObject>> units;
    units.push_back(std::make_unique<EObject>());
    units.push_back(std::make_unique<EVehicle>());
    units.push_back(std::make_unique<EPerson>());
    units.push_back(std::make_unique<EHouse>());
    // Runs parallel to units: the acting house in the last place must get an answer other than the
    // fire.
    const bool aims[] = {true, true, true, false};
    for (size_t k = 0; k < units.size(); ++k)
    {
        SCOPED_TRACE(units[k]->GetType());
        units[k]->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        const kit::Vector aim =
            house.GetCommandTargetPosition(units[k].get(), EHouse::kCannonAimKind, nullptr);
        // Compares two truth values, so one line covers both outcomes. Exact comparison works
        // because 100 and 0 have exact float values; the height is not looked at.
        EXPECT_EQ(aim.x == 100.0f && aim.y == 0.0f, aims[k]);
    }
    // without an acting object: the generic answer, the house's centre
    const kit::Vector alone = house.GetCommandTargetPosition(nullptr, EHouse::kCannonAimKind, nullptr);
    const kit::Vector centre = house.EGenericObject::GetCommandTargetPosition(nullptr, 26, nullptr);
    EXPECT_FLOAT_EQ(alone.x, centre.x);
    EXPECT_FLOAT_EQ(alone.y, centre.y);
}

TEST_F(HouseTest, HousesAndPlainObjectsComeBackThroughTheMapChunk)
{
    EActor* house = mScene->CreateObject(mHouse.get(), 300);
    EActor* barrel = mScene->CreateObject(mBarrel.get(), 301);
    ASSERT_NE(house, nullptr);
    ASSERT_NE(barrel, nullptr);
    house->SetName(BLWString(u"Town hall"));
    EActor::AsGenericObject(house)->SetPosition(kit::Vector(1000.0f, 2000.0f, 0.0f));
    EActor::AsGenericObject(barrel)->SetPosition(kit::Vector(1100.0f, 2100.0f, 0.0f));
    // Drops what creating the objects may have logged, so the count of '?' lines covers the round
    // trip alone.
    mConsole->Forget();
    ASSERT_TRUE(MapRoundTrip());
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);

    // The actors are looked up again by identifier, because the pointers from before the round
    // trip no longer stand for what the scene holds.
    EHouse* houseBack = EActor::AsHouse(mScene->GetActor(300));
    EObject* barrelBack = EActor::AsObject(mScene->GetActor(301));
    ASSERT_NE(houseBack, nullptr);
    ASSERT_NE(barrelBack, nullptr);
    // The name was set as wide text and is read back in its narrow form.
    EXPECT_EQ(houseBack->GetNameA(), "Town hall");
    EXPECT_EQ(houseBack->GetPrototype(), mHouse.get());
    EXPECT_EQ(barrelBack->GetPrototype(), mBarrel.get());
    EXPECT_FLOAT_EQ(houseBack->GetPosition().x, 1000.0f);
    EXPECT_FLOAT_EQ(barrelBack->GetPosition().y, 2100.0f);
    // each registered once, in its kind's list and with its model
    EXPECT_EQ(mScene->GetActors().GetCount(), 2);
    EXPECT_EQ(mScene->GetMapOfKind(kActorHouse)->GetCount(), 1);
    EXPECT_EQ(mScene->GetMapOfKind(kActorObject)->GetCount(), 1);
    EXPECT_NE(houseBack->GetEntity(), nullptr);
    EXPECT_NE(barrelBack->GetEntity(), nullptr);
}

} // namespace
