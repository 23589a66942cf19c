// The car accidents: the classes' names, texts and scores, the parameters,
// which set pieces the preparation pools, hides or removes for each
// prefix, the accident built from the pool car and its suffix's pieces,
// the copies, the course to a solved or failed end, and the save record.

#include "../freeplay/FreeplayRulesFixture.h"
#include "game/freeplay/EDestructionMarkerTypes.h"
#include "game/incidents/EFPEventCarAccident.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCamera.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace caraccidenttest
{

using freeplayrules::Narrow;
using kit::Vector;

// Each test gets a fresh scene and freeplay, but the main camera and the event creators are
// global, so this fixture saves or clears them itself. The helpers only put actors into the scene;
// a test that runs several cases in one scene removes what it staged, because Named looks actors
// up by name.
class CarAccidentTest : public freeplayrules::FreeplayRulesTest
{
protected:
    void SetUp() override
    {
        FreeplayRulesTest::SetUp();
        mFreeplay = Begin();
        // Tests below count the freeplay's destruction markers, both after an accident starts and
        // after it ends, so markers are switched on for all of them.
        mFreeplay->SetMarkersEnabled(true);
        // the view looks along x from high above: no set piece on the
        // ground is on screen unless a test turns the view to it
        mViewPosition = kit::GetMainCamera().GetPosition();
        // LookFrom overwrites position and orientation alike, so both are saved before its first
        // call.
        mViewRotation = kit::GetMainCamera().GetRotationMatrix();
        LookFrom(Vector(0.0f, 0.0f, 1.0e7f));
    }
    void TearDown() override
    {
        // The camera outlives the test, so the saved view is put back before the base fixture is
        // torn down.
        kit::GetMainCamera().SetPosition(mViewPosition);
        kit::GetMainCamera().SetRotationMatrix(mViewRotation);
        // A failed ASSERT leaves a test body at once and can skip UnregisterCarAccidents; clearing
        // here keeps the creators from reaching the next test.
        EFreeplay::ClearEventCreators();
        FreeplayRulesTest::TearDown();
    }

    // A car under the name; with a driver name, its driver sits inside.
    EVehicle* AddCar(const char16_t* name, const Vector& at, const char16_t* driver = nullptr)
    {
        // The cast is unchecked and relies on mCarPrototype being a vehicle prototype.
        auto* car = static_cast<EVehicle*>(mScene->CreateObjectFromPrototype(&mCarPrototype, -1));
        EXPECT_EQ(mScene->AddActor(car, false), car);
        car->SetName(BLWString(name));
        car->SetPosition(at);
        // A recognisable energy, which the accident test expects to find again on the wreck copy.
        car->mEnergy = 800.0f;
        if (driver != nullptr)
        {
            // The driver is tied to the car from both sides: the person points to its vehicle, and
            // the car carries the enclosed flag and the driver's name. The person stands at the
            // car's position and is hidden like someone sitting inside.
            EPerson* person = AddPerson(driver, at);
            person->SetVehicle(car);
            person->Hide();
            car->SetFlags(EVehicle::kPersonEnclosedFlag);
            car->mDriverName = BLWString(driver);
        }
        return car;
    }
    EPerson* AddPerson(const char16_t* name, const Vector& at)
    {
        auto* person = static_cast<EPerson*>(mScene->CreateObjectFromPrototype(&mPersonPrototype, -1));
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetName(BLWString(name));
        person->SetPosition(at);
        return person;
    }
    // A person standing at the point as the route finder's area queries
    // see it.
    EPerson* AddPasserBy(const Vector& at)
    {
        EPerson* person = AddPerson(u"passer-by", at);
        // The box is rebuilt around the point, 20 units wide and deep and 180 high, before the
        // route finder receives the person. At x = 20590 it spans 20580 to 20600, which matters
        // for the cases close to the edge of the safety square.
        person->ResetBoundingBox();
        person->ExtendBoundingBox(Vector(at.x - 10.0f, at.y - 10.0f, at.z - 10.0f, 1.0f));
        person->ExtendBoundingBox(Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        ERouteFinder::GetInstance()->AddObject(person);
        return person;
    }
    EGenericObject* AddObject(const char16_t* name, const Vector& at)
    {
        EGenericObject* object = mScene->CreateObjectFromPrototype(&mObjectPrototype, -1);
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetName(BLWString(name));
        object->SetPosition(at);
        return object;
    }
    // Walks all generic objects and returns the first with this name, or null when there is none.
    // With two actors of one name the map's order decides, so callers keep names unique.
    EGenericObject* Named(const char16_t* name) const
    {
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
            if (node->mValue->GetName() == BLWString(name))
                return EActor::AsGenericObject(node->mValue);
        return nullptr;
    }
    // Turns the pooled ids into names in pool order. Each id must still belong to an object in the
    // scene, because the lookup result is used unchecked.
    std::vector<std::string> PoolNames(const EFPEventCarAccident& accident) const
    {
        std::vector<std::string> names;
        for (const int32_t id : accident.GetCarPool())
            names.push_back(Narrow(mScene->GetGenericObject(id)->GetName()));
        return names;
    }
    // The map's set pieces of the car with suffix 7 and of others.
    void StageSetPieces()
    {
        // The names probe the matching. "CCAR17" differs in case and its suffix also ends in 7,
        // "ccard7" is a vehicle but no pool car, and "ccard7b" merely begins like a piece of
        // suffix 7. "ccard7" and "ccars7" stand 300 and 400 units from "ccar7", inside its safety
        // square, and must not keep its accident from starting.
        AddCar(u"ccar7", Vector(20000.0f, 20000.0f, 0.0f), u"driver7");
        AddCar(u"CCAR17", Vector(40000.0f, 20000.0f, 0.0f), u"driver17");
        AddCar(u"ccard7", Vector(20300.0f, 20000.0f, 0.0f), u"driverd7");
        AddPerson(u"ccars7", Vector(20000.0f, 20400.0f, 0.0f));
        AddObject(u"ccard17", Vector(40300.0f, 20000.0f, 0.0f));
        AddObject(u"ccarp7", Vector(20000.0f, 19600.0f, 0.0f));
        AddObject(u"ccard7b", Vector(20100.0f, 19900.0f, 0.0f));
        AddCar(u"mp_ccar3", Vector(60000.0f, 20000.0f, 0.0f));
        AddObject(u"mp_ccard3", Vector(60300.0f, 20000.0f, 0.0f));
        AddObject(u"lamp", Vector(1000.0f, 1000.0f, 0.0f));
    }

    // The view from the point along x, level.
    static void LookFrom(const Vector& at)
    {
        kit::GetMainCamera().SetPosition(at);
        kit::GetMainCamera().SetOrientation(Vector(0.0f, 0.0f, 0.0f));
    }

    // Handed out by Begin in SetUp; nothing in this fixture deletes it.
    EFreeplay* mFreeplay = nullptr;
    Vector mViewPosition;
    kit::Matrix3 mViewRotation;
    // The prototypes are members, so they live until after TearDown and outlast every use the
    // tests make of the actors created from them.
    EVehiclePrototype mCarPrototype{BLWString(u"vehicles"), BLWString(u"car"), BLWString(u"car.k7p")};
    EPersonPrototype mPersonPrototype{BLWString(u"persons"), BLWString(u"civilian"), BLWString(u"civ.k7p")};
    EPrototype mObjectPrototype{0, BLWString(u"objects"), BLWString(u"debris"), BLWString(u"debris.k7p")};
};

// ---- Classes and parameters ----

TEST_F(CarAccidentTest, TheThreeClassesCarryTheirNamesTextsAndScoreKeys)
{
    struct Case
    {
        const char* className;
        const char* textId;
        const char* scoreKey;
    };
    const Case cases[] = {
        {"EFPEventCarAccident", "ID_FREEPLAY_EVENT_CARACCIDENT", "ScoreCarAccident"},
        {"EFPCarAccidentNoWater", "ID_FREEPLAY_EVENT_CAR_ACCIDENT_NO_WATER", "ScoreCarAccidentNoWater"},
        {"EFPEventMassCarambolage", "ID_FREEPLAY_EVENT_MASS_CARAMBOLAGE", "ScoreEventMassCarambolage"},
    };
    std::string scores;
    // The keys get 30, 31 and 32 in table order. Since the values differ, a class that read
    // another's key would show the wrong score.
    for (size_t i = 0; i < std::size(cases); ++i)
        scores += std::string("<") + cases[i].scoreKey + " value=\"" + std::to_string(30 + i) + "\"/>";
    mDir.Write("scores.xml", "<f>" + scores + "</f>");
    mFreeplay->LoadParameters(false, PathOf("scores.xml").GetText());

    // CreateEvents builds from the registered creators, so the registration has to come first.
    RegisterCarAccidents();
    mFreeplay->CreateEvents();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.className);
        EFreeplayEvent* event = nullptr;
        for (const auto& made : mFreeplay->GetEvents())
            if (Narrow(made->GetClassName()) == c.className)
                event = made.get();
        // A dynamic_cast of null is null, so the one assertion below catches a missing event as
        // well as one of the wrong type.
        auto* accident = dynamic_cast<EFPEventCarAccident*>(event);
        ASSERT_NE(accident, nullptr);
        EXPECT_EQ(Narrow(accident->GetTextId()), c.textId);
        EXPECT_EQ(accident->GetScore(), static_cast<int32_t>(30 + i));
        // The scores file holds no settings for the events themselves, so radius and drain are
        // still the defaults.
        EXPECT_FLOAT_EQ(accident->GetSafetyRadius(), 600.0f);
        EXPECT_FLOAT_EQ(accident->GetLifeDrain(), 2.0f);
        EXPECT_EQ(accident->GetAccidentVehicleId(), -1);
    }
    UnregisterCarAccidents();
    // Creating again replaces the earlier list: with the creators gone, no event may be left over
    // from the first call.
    mFreeplay->CreateEvents();
    EXPECT_TRUE(mFreeplay->GetEvents().empty());
}

TEST_F(CarAccidentTest, TheSafetyRadiusIsReadInMetresAndBothKeysAreNeeded)
{
    // The reset field is passed as the second argument of LoadParameters, and complete is the
    // result expected from it.
    struct Case
    {
        const char* keys;
        bool reset;
        bool complete;
        float radius;
        float drain;
    };
    // These keys are present in every case, so a false result can only come from the radius or the
    // drain.
    const std::string base = R"(<Enabled value="1"/><AverageFrequency value="3"/><Worth value="5"/>)";
    // One metre is 50 units: 20 becomes 1000 and 2 becomes 100. The default of 600 is already in
    // units; converting it too would give 30000.
    const Case cases[] = {
        {R"(<SafetyRadius value="20"/><LifeDrain value="4"/>)", true, true, 1000.0f, 4.0f},
        // a missing key keeps the default, not converted
        {R"(<LifeDrain value="4"/>)", true, false, 600.0f, 4.0f},
        {R"(<SafetyRadius value="2"/>)", true, false, 100.0f, 2.0f},
        // without the defaults pass the earlier values stay
        {"", false, false, 1000.0f, 4.0f},
    };
    // One accident serves all cases, so values carry over from case to case. The second case
    // therefore also shows the reset: the radius falls from 1000 back to 600.
    EFPEventCarAccident accident;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        // The case before leaves 100 and 2 behind. Loading 20 and 4 first gives the case without a
        // reset known values to keep, 1000 and 4.
        if (!c.reset)
        {
            BLXmlDocument first;
            first.Parse(
                BLWString(("<a>" + base + R"(<SafetyRadius value="20"/><LifeDrain value="4"/></a>)").c_str())
                    .GetText());
            accident.LoadParameters(first.RootElement(), true);
        }
        BLXmlDocument document;
        document.Parse(BLWString(("<a>" + base + c.keys + "</a>").c_str()).GetText());
        // An incomplete element is not thrown away: the third case returns false and still takes
        // its radius of 100.
        EXPECT_EQ(accident.LoadParameters(document.RootElement(), c.reset), c.complete);
        EXPECT_FLOAT_EQ(accident.GetSafetyRadius(), c.radius);
        EXPECT_FLOAT_EQ(accident.GetLifeDrain(), c.drain);
    }
}

// ---- Preparation ----

// Single play pools the plain accident cars (never a "ccard" vehicle),
// hides every plain set piece and removes the "mp_" pieces; a multiplayer
// freeplay pools the "mp_" cars and only hides the plain pieces.
TEST_F(CarAccidentTest, PreparationPoolsTheCarsOfItsPrefixAndDisposesOfTheOtherVariant)
{
    struct Case
    {
        int32_t subMode;
        std::vector<std::string> pool;
        std::vector<std::string> hidden;
        std::vector<std::string> removed;
    };
    const std::vector<std::string> plainPieces = {"ccar7",   "CCAR17", "ccard7", "ccars7",
                                                  "ccard17", "ccarp7", "ccard7b"};
    // The pools are listed in the order of staging. In the network mode the "mp_" pieces are
    // hidden as well, the pooled car among them, and nothing is removed.
    const Case cases[] = {
        {EFreeplay::kEndless, {"ccar7", "CCAR17"}, plainPieces, {"mp_ccar3", "mp_ccard3"}},
        {EFreeplay::kNetworkEndless,
         {"mp_ccar3"},
         [&]
         {
             std::vector<std::string> all = plainPieces;
             all.push_back("mp_ccar3");
             all.push_back("mp_ccard3");
             return all;
         }(),
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMode);
        // a car takes its passengers along: look each one up again
        std::vector<int32_t> staged;
        // The ids are collected first, since removing actors during the walk would change the map
        // being walked.
        for (const auto* node = mScene->GetGenericObjects().First(); node != nullptr;
             node = mScene->GetGenericObjects().Next(node))
            staged.push_back(node->mKey);
        for (const int32_t id : staged)
            if (EActor* actor = mScene->GetActor(id))
                mScene->RemoveActor(actor);
        // Prepare chooses its prefix by the sub mode, so the mode is set before it runs.
        mFreeplay->SetSubMode(c.subMode);
        StageSetPieces();
        EFPEventCarAccident accident;
        accident.Prepare();
        EXPECT_EQ(PoolNames(accident), c.pool);
        for (const std::string& name : c.hidden)
        {
            const EGenericObject* object = Named(BLWString(name.c_str()).GetText());
            ASSERT_NE(object, nullptr) << name;
            EXPECT_TRUE(object->IsHidden()) << name;
        }
        for (const std::string& name : c.removed)
            EXPECT_EQ(Named(BLWString(name.c_str()).GetText()), nullptr) << name;
        // a person set piece is hidden with its flag; one in a car keeps it
        EXPECT_NE(Named(u"ccars7")->GetFlags() & kObjectFlagInvisible, 0u);
        // AddCar has already called Hide on this driver, yet the flag is expected to be clear:
        // being hidden and carrying the invisible flag are separate states.
        EXPECT_EQ(Named(u"driver7")->GetFlags() & kObjectFlagInvisible, 0u);
        EXPECT_FALSE(Named(u"lamp")->IsHidden());
        EXPECT_EQ(accident.GetAccidentVehicleId(), -1);
        EXPECT_FALSE(accident.IsNoWater());
    }
    // The last case left the network mode set; the no-water accident is prepared in single play.
    mFreeplay->SetSubMode(EFreeplay::kEndless);
    EFPCarAccidentNoWater noWater;
    noWater.Prepare();
    EXPECT_TRUE(noWater.IsNoWater());
}

// ---- The accident ----

TEST_F(CarAccidentTest, TheAccidentCopiesTheCarAndThePiecesOfItsSuffixAroundIt)
{
    // Of the two pooled cars just one can be used here, so the outcome does not depend on which of
    // them Trigger would pick.
    StageSetPieces();
    EFPEventCarAccident accident;
    accident.Prepare();
    // the car with suffix 17 has a person in its square and is left out
    AddPasserBy(Vector(40000.0f + 550.0f, 20000.0f - 550.0f, 0.0f));
    const int32_t carId = Named(u"ccar7")->GetId();

    Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    EGenericObject* focus = nullptr;
    // Trigger returns 2 when the accident has started and 0 when no car could be used. It also
    // writes the place of the accident into position, which starts at the origin to make that
    // visible.
    ASSERT_EQ(accident.Trigger(position, focus, false), 2);
    EXPECT_TRUE(accident.IsActive());
    const int32_t number = accident.GetRunningNumber();
    EXPECT_GE(number, 0);
    EXPECT_EQ(position.x, 20000.0f);
    EXPECT_EQ(position.y, 20000.0f);
    EXPECT_EQ(accident.GetSourceCarId(), carId);
    // The car in use leaves the pool, so it cannot be taken twice; it comes back when the accident
    // ends.
    EXPECT_EQ(PoolNames(accident), std::vector<std::string>{"CCAR17"});

    // the wreck stands where the car stood, marked, with the injured driver
    auto* wreck = EActor::AsVehicle(Named(u"_ccar7accident"));
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(accident.GetAccidentVehicleId(), wreck->GetId());
    EXPECT_FALSE(wreck->IsHidden());
    EXPECT_NE(wreck->mIncidentVehicle, 0);
    EXPECT_EQ(wreck->GetPosition().x, 20000.0f);
    EXPECT_FLOAT_EQ(wreck->mEnergy, 800.0f);
    EXPECT_TRUE(Named(u"ccar7")->IsHidden());
    auto* driver = EActor::AsPerson(wreck->FindDriver());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(Narrow(driver->GetName()), "_driver7enclosedperson");
    EXPECT_EQ(driver->GetVehicle(), wreck);
    EXPECT_GE(driver->mLifeState, kPersonInjured);
    // The running number on a casualty ties it to this incident, the same link the solving test
    // sets by hand on its passer-by.
    EXPECT_EQ(driver->mCulpritId, number);

    // ccard7 and ccars7 are copied; ccard17, ccarp7 and ccard7b are not
    auto* further = EActor::AsVehicle(Named(u"_ccard7accident"));
    ASSERT_NE(further, nullptr);
    EXPECT_EQ(EActor::AsPerson(further->FindDriver())->mCulpritId, number);
    EXPECT_EQ(Named(u"_ccars7copy")->mCulpritId, number);
    // "ccard17" belongs to suffix 17 and "ccard7b" to suffix 7b, while "ccarp7" has the right
    // suffix but a prefix that is not copied. The last name would be the wreck of the car left
    // out.
    for (const char16_t* name : {u"_ccard17debris", u"_ccarp7debris", u"_ccard7bdebris", u"_CCAR17accident"})
        EXPECT_EQ(Named(name), nullptr) << Narrow(BLWString(name));
    // the further wreck is cleared away by a marker that takes its driver
    ASSERT_EQ(mFreeplay->GetDestructionMarkers().size(), 1u);
    const auto* marker =
        dynamic_cast<const EDestructionMarkerDeleteWreck*>(mFreeplay->GetDestructionMarkers().front().get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetObjectId(), further->GetId());
    EXPECT_FALSE(marker->GetKeepDriver());
}

TEST_F(CarAccidentTest, AMapWithoutAccidentCarsNeverStartsOne)
{
    // "ccard1" also begins with "ccar" and "car1" only resembles the prefix, so neither may reach
    // the pool.
    AddObject(u"ccard1", Vector(100.0f, 100.0f, 0.0f));
    AddCar(u"car1", Vector(300.0f, 100.0f, 0.0f));
    EFPEventCarAccident accident;
    accident.Prepare();
    EXPECT_TRUE(accident.GetCarPool().empty());
    Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    EGenericObject* focus = nullptr;
    EXPECT_EQ(accident.Trigger(position, focus, false), 0);
}

// A pool car is left out while a person or vehicle stands in the square
// of twice the safety radius around it, or while it is on screen.
TEST_F(CarAccidentTest, APoolCarWithPeopleNearOrOnScreenIsLeftOut)
{
    struct Case
    {
        const char* name;
        Vector passerBy;
        bool onScreen;
        int32_t result;
    };
    const Vector car(20000.0f, 20000.0f, 0.0f);
    // The default radius of 600 gives a square from 19400 to 20600 on both axes. The person at
    // (20590, 19410) stands in its corner. At x = 20620 the person's box begins at 20610, just
    // past the edge.
    const Case cases[] = {
        {"alone", Vector(30000.0f, 30000.0f, 0.0f), false, 2},
        {"a person inside the square", Vector(20590.0f, 19410.0f, 0.0f), false, 0},
        {"a person just outside it", Vector(20620.0f, 20000.0f, 0.0f), false, 2},
        {"on screen", Vector(30000.0f, 30000.0f, 0.0f), true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EVehicle* pooled = AddCar(u"ccar1", car, u"driver1");
        EPerson* person = AddPasserBy(c.passerBy);
        // The camera stands 3000 units before the car and looks along x towards it. The passer-by
        // is far away in this case, so only the view can cause the refusal, even though Prepare
        // has hidden the car.
        if (c.onScreen)
            LookFrom(Vector(car.x - 3000.0f, car.y, 500.0f));
        EFPEventCarAccident accident;
        accident.Prepare();
        ASSERT_EQ(accident.GetCarPool().size(), 1u);
        Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        EGenericObject* focus = nullptr;
        EXPECT_EQ(accident.Trigger(position, focus, false), c.result);
        EXPECT_EQ(accident.IsActive(), c.result == 2);
        EXPECT_EQ(Named(u"_ccar1accident") != nullptr, c.result == 2);
        // The view goes back up before the next case, which would otherwise find its car on
        // screen.
        LookFrom(Vector(0.0f, 0.0f, 1.0e7f));
        // Names repeat in every case, so the copies have to go. Each is looked up just before its
        // removal, because removing the wreck can take its driver along.
        for (const char16_t* name : {u"_ccar1accident", u"_driver1enclosedperson"})
            if (EGenericObject* copy = Named(name))
                mScene->RemoveActor(copy);
        mScene->RemoveActor(person);
        // The driver goes before the car: removing the car first would take him along, and the
        // lookup by name would find nothing.
        mScene->RemoveActor(Named(u"driver1"));
        mScene->RemoveActor(pooled);
    }
}

// A copy of a hidden source is shown and the source stays hidden; a person
// copy is injured only when its source is; a house is not copied.
TEST_F(CarAccidentTest, CopiesStandInForTheirSourcesOfEachKind)
{
    // The kind selects the helper that makes the source: 'v' a car, 'p' a person, anything else a
    // plain object. The copy's name ending follows it: "accident", "copy" or "debris".
    struct Case
    {
        const char16_t* name;
        char kind;
        bool hidden;
        bool injured;
        const char* copyName;
    };
    const Case cases[] = {
        {u"van", 'v', true, false, "_vanaccident"},      {u"walker", 'p', true, false, "_walkercopy"},
        {u"victim", 'p', false, true, "_victimcopy"},    {u"crate", 'o', true, false, "_cratedebris"},
        {u"crate2", 'o', false, false, "_crate2debris"},
    };
    EXPECT_EQ(CreateAccidentCopy(nullptr), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Narrow(BLWString(c.name)));
        const Vector at(500.0f, 700.0f, 0.0f);
        EGenericObject* source = c.kind == 'v'   ? AddCar(c.name, at)
                                 : c.kind == 'p' ? AddPerson(c.name, at)
                                                 : AddObject(c.name, at);
        // A flag with no part in hiding, set to show that the copy takes over its source's flags.
        source->SetFlags(0x4);
        if (c.injured)
            EActor::AsPerson(source)->Injure(kDamageGeneral, false, -1);
        if (c.hidden)
            source->Hide();
        EGenericObject* copy = CreateAccidentCopy(source);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Narrow(copy->GetName()), c.copyName);
        EXPECT_EQ(copy->GetType(), source->GetType());
        EXPECT_FALSE(copy->IsHidden());
        EXPECT_EQ(source->IsHidden(), c.hidden);
        EXPECT_EQ(copy->GetPosition().x, 500.0f);
        EXPECT_EQ(copy->GetPosition().y, 700.0f);
        // The mask looks at two flags at once: the result 0x4 means that the source's flag came
        // along and that the invisible flag is clear.
        EXPECT_EQ(copy->GetFlags() & (0x4 | kObjectFlagInvisible), 0x4u);
        if (c.kind == 'p')
        {
            EXPECT_EQ(EActor::AsPerson(copy)->mLifeState > kPersonHealthy, c.injured);
        }
    }
    EPrototype housePrototype(2, BLWString(u"houses"), BLWString(u"house"), BLWString(u"house.k7p"));
    EGenericObject* house = mScene->CreateObjectFromPrototype(&housePrototype, -1);
    ASSERT_EQ(mScene->AddActor(house, false), house);
    // Hidden like the first crate, which does get a copy, so the refusal comes from the house's
    // type and not from its state.
    house->Hide();
    EXPECT_EQ(CreateAccidentCopy(house), nullptr);
    EXPECT_TRUE(house->IsHidden());
}

// ---- The course ----

class CarAccidentRunTest : public CarAccidentTest
{
protected:
    // Starts one accident for every test of the course. A fatal failure here keeps the test body
    // from running, so the tests may use mWreck and mDriver without checking them.
    void SetUp() override
    {
        CarAccidentTest::SetUp();
        AddCar(u"ccar1", Vector(20000.0f, 20000.0f, 0.0f), u"driver1");
        mAccident.Prepare();
        Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        EGenericObject* focus = nullptr;
        ASSERT_EQ(mAccident.Trigger(position, focus, false), 2);
        mWreck = EActor::AsVehicle(Named(u"_ccar1accident"));
        ASSERT_NE(mWreck, nullptr);
        mDriver = EActor::AsPerson(mWreck->FindDriver());
        ASSERT_NE(mDriver, nullptr);
    }

    EFPEventCarAccident mAccident;
    // The scene owns the wreck and its driver; once a test removes the wreck, neither pointer may
    // be used again.
    EVehicle* mWreck = nullptr;
    EPerson* mDriver = nullptr;
};

TEST_F(CarAccidentRunTest, SolvedOnceTheWreckIsGoneAndNobodyIsInjuredAndTheCarReturns)
{
    // a passer-by of the incident hurt beside the wreck
    EPerson* hurt = AddPerson(u"hurt", Vector(20100.0f, 20000.0f, 0.0f));
    hurt->Injure(kDamageBlow, false, -1);
    // The passer-by counts for this incident through its running number, so the injury keeps the
    // incident open after the wreck is gone.
    hurt->mCulpritId = mAccident.GetRunningNumber();
    mAccident.CheckStatus();
    EXPECT_TRUE(mAccident.IsActive()) << "the wreck still stands";
    // the wreck towed away with its driver
    mScene->RemoveActor(mWreck);
    mAccident.CheckStatus();
    EXPECT_TRUE(mAccident.IsActive()) << "the passer-by is still injured";
    mScene->RemoveActor(hurt);
    // Switched on so that the check below can show that the end of the incident switches it off.
    mFreeplay->SetTrainingActive(true);
    mAccident.CheckStatus();
    EXPECT_FALSE(mAccident.IsActive());
    EXPECT_EQ(mAccident.GetAccidentVehicleId(), -1);
    EXPECT_EQ(mAccident.GetSourceCarId(), -1);
    EXPECT_EQ(PoolNames(mAccident), std::vector<std::string>{"ccar1"});
    EXPECT_FALSE(mFreeplay->IsTrainingActive());
    EXPECT_TRUE(mFreeplay->GetDestructionMarkers().empty());
}

TEST_F(CarAccidentRunTest, ADeathFailsOnlyAfterTheCountdownAndClearsTheWreckWithItsDriver)
{
    // The state is set directly, without going through an injury, so the next status check finds a
    // dead casualty.
    mDriver->mLifeState = kPersonDead;
    mAccident.CheckStatus();
    EXPECT_TRUE(mAccident.IsActive());
    // The first check after the death only starts the countdown, at nine tenths of the shortest
    // cleanup wait: a minimum of 300 would give 270.
    EXPECT_FLOAT_EQ(mAccident.GetCountdown(), 0.9f * mFreeplay->GetCleanup().mWaitMin);
    // The countdown is set by hand so that no time has to pass: at 12 the incident goes on, at 0
    // the next check ends it.
    mAccident.SetCountdown(12.0f);
    mAccident.CheckStatus();
    EXPECT_TRUE(mAccident.IsActive());
    mAccident.SetCountdown(0.0f);
    mAccident.CheckStatus();
    EXPECT_FALSE(mAccident.IsActive());
    ASSERT_EQ(mFreeplay->GetDestructionMarkers().size(), 1u);
    const auto* marker =
        dynamic_cast<const EDestructionMarkerDeleteWreck*>(mFreeplay->GetDestructionMarkers().front().get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetObjectId(), mWreck->GetId());
    // This is the opposite of the further wreck's marker, which is made at the start and does not
    // keep its driver.
    EXPECT_TRUE(marker->GetKeepDriver());
    // A failed accident gives its car back to the pool just as a solved one does.
    EXPECT_EQ(PoolNames(mAccident), std::vector<std::string>{"ccar1"});
}

// ---- The save record ----

TEST_F(CarAccidentRunTest, TheRecordComesBackOverItsVersionsAndAShortOneChangesNothing)
{
    // The inner block ends the archive's life before the file is read back, so the bytes returned
    // are those of a finished file.
    auto write = [this](int32_t version)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("record.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(version);
            EXPECT_TRUE(mAccident.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "record.vsg");
    };
    auto read = [this](EFPEventCarAccident& into, const std::string& bytes, int32_t version)
    {
        mDir.Write("load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(PathOf("load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        // The version is set before the record is read, since it decides whether a source car id
        // is expected at the end.
        archive.SetVersion(version);
        return into.SerializeFrom(&archive);
    };
    // the older record ends after the no-water flag
    for (const int32_t version : {275, 276})
    {
        SCOPED_TRACE(version);
        const std::string record = write(version);
        EFPEventCarAccident back;
        ASSERT_TRUE(read(back, record, version));
        EXPECT_EQ(back.GetAccidentVehicleId(), mWreck->GetId());
        EXPECT_TRUE(back.IsActive());
        EXPECT_EQ(back.GetRunningNumber(), mAccident.GetRunningNumber());
        // Version 275 has no field for the source car, so the id stays at its default of -1 there.
        EXPECT_EQ(back.GetSourceCarId(), version > 275 ? mAccident.GetSourceCarId() : -1);

        if (version == 275)
            continue;
        // The record is cut by its last byte, by five bytes and by half, so that reading breaks
        // off at different points.
        for (const size_t cut : {record.size() - 1, record.size() - 5, record.size() / 2})
        {
            // A new accident for each cut: the defaults checked below show that a refused record
            // leaves nothing half loaded, not even the fields that could still be read.
            EFPEventCarAccident refused;
            EXPECT_FALSE(read(refused, record.substr(0, cut), version)) << cut;
            EXPECT_EQ(refused.GetAccidentVehicleId(), -1) << cut;
            EXPECT_EQ(refused.GetRunningNumber(), -1) << cut;
            EXPECT_FALSE(refused.IsActive()) << cut;
        }
    }
}

} // namespace caraccidenttest
