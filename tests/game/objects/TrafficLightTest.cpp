// Traffic lights: the set-up from the object's name, the phases of a group
// and the hand-over, the area's terrain, vehicles holding a green light,
// missing areas and indices, clients, group switching, a light that leaves
// the scene, and the light-type queries.

#include "../scene/PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/ELightSource.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/SceneRegistries.h"
#include "game/vehicles/EVehicle.h"
#include "support/VxTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int32_t kGreen = 0;
constexpr int32_t kYellow = 1;
constexpr int32_t kRed = 2;
constexpr int32_t kBlinking = 3;

class TrafficLightTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // the phases count world ticks at the normal speed, whatever a test
        // before left paused
        k7_gamespeed.SetFloat(1.0f);
        ERouteFinder::Create();
        // green, yellow and red lamps and a blue light that the lamps leave
        for (int32_t type : {5, 6, 7, 2})
        {
            PrototypeLight* light = mPrototype.AddLight(nullptr);
            light->mLightType = type;
            light->mBurnStatus = 7;
        }
    }

    void TearDown() override
    {
        mScene->Clear();
        // the sample's persistent entity leaves the kit before the kit clears
        mSample.reset();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        PrototypeTest::TearDown();
    }

    static QOR::Game* Start(int32_t type)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    // A plain object of the lamp prototype, named, in the scene.
    EObject* Light(const char16_t* name)
    {
        auto* object = new EObject(&mPrototype);
        object->SetName(BLWString(name));
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    EVirtualObject* Area(const char16_t* name)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        area->SetTerrainType(BLString("Street"));
        // the square -200 ... 200 up to 512
        EPolygon outline;
        outline.SetRecordUndo(false);
        for (const auto& [x, y] :
             {std::pair{-200.0f, -200.0f}, {200.0f, -200.0f}, {200.0f, 200.0f}, {-200.0f, 200.0f}})
            outline.AddPoint(x, y, 0.0f, false);
        area->SetOutline(outline);
        area->UpdateRouter();
        return area;
    }
    // The set-up of a light with its area.
    EObject* LightWithArea(const char16_t* light, const char16_t* area)
    {
        Area(area);
        EObject* object = Light(light);
        object->InitTrafficLight();
        return object;
    }

    // The lamp value of the object's traffic lamps; they must agree, and
    // the blue light keeps its lamp off.
    static int32_t Lamp(const EGenericObject& object)
    {
        int32_t lamp = -1;
        for (const auto& source : object.GetLights())
        {
            if (source->GetLightType() < 5 || source->GetLightType() > 7)
            {
                EXPECT_EQ(source->GetLamp(), 0);
                continue;
            }
            if (lamp == -1)
                lamp = source->GetLamp();
            EXPECT_EQ(source->GetLamp(), lamp);
        }
        return lamp;
    }
    static std::string Terrain(const EVirtualObject* area)
    {
        return area != nullptr && area->GetTerrainName().GetText() != nullptr
                   ? area->GetTerrainName().GetText()
                   : "";
    }
    TrafficLightGroup* Group(int32_t number)
    {
        auto* node = mScene->GetTrafficLightGroups().Find(number);
        return node != nullptr ? &node->mValue : nullptr;
    }

    float Step() const { return QOR::Game::GetInstance()->GetTickStep(); }
    // World ticks for at least the seconds.
    void Run(float seconds)
    {
        const int ticks = static_cast<int>(std::ceil(seconds / Step() - 1e-4f));
        for (int i = 0; i < ticks; ++i)
            mScene->Tick();
    }
    // World ticks until the condition holds; how many ran, or -1 past the
    // limit (in simulated seconds).
    int Until(const std::function<bool()>& condition, float limit)
    {
        int ticks = 0;
        while (!condition())
        {
            if (static_cast<float>(ticks) * Step() > limit)
                return -1;
            mScene->Tick();
            ++ticks;
        }
        return ticks;
    }
    // A phase of that many simulated seconds ends within one tick after
    // them.
    void ExpectPhase(int ticks, float seconds) const
    {
        const int least = static_cast<int>(std::ceil(seconds / Step() - 1e-4f));
        EXPECT_GE(ticks, least);
        EXPECT_LE(ticks, least + 1);
    }

    int32_t TerrainRefreshes() const { return ERouteFinder::GetInstance()->GetTerrainUpdateCount(); }

    EPrototype mPrototype{EPrototype::kTypeObject, BLWString(u""), BLWString(u"signal"),
                          BLWString(u"mod:Prototypes/Objects/signal.k7p")};
    // An object of the scene whose box stands in the areas' square (at x
    // 0) or far off it (x 5000), in the scene grid.
    template <typename T>
    T* Stand(T* object, float x)
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        MoveBox(object, x);
        return object;
    }
    void MoveBox(EActor* object, float x)
    {
        mScene->GetGrid().RemoveActor(object, true);
        object->ResetBoundingBox();
        object->ExtendBoundingBox(x - 20.0f, -20.0f, 0.0f);
        object->ExtendBoundingBox(x + 20.0f, 20.0f, 100.0f);
        mScene->GetGrid().InsertActor(object);
    }
    static bool Holds(const EVirtualObject* area, const EActor* actor)
    {
        const std::vector<EActor*> inside = area->GetInside();
        return std::find(inside.begin(), inside.end(), actor) != inside.end();
    }
    std::unique_ptr<EPrototype> mSample;
};

TEST_F(TrafficLightTest, GroupZeroBlinksInAnyLetterCaseAndRulesNoArea)
{
    for (const char16_t* name : {u"traffic_0_1_10", u"TRAFFIC_0_1_10", u"Traffic_0_1_10"})
    {
        SCOPED_TRACE(BLString(BLWString(name)).GetText());
        Start(0);
        EVirtualObject* area = Area(u"traffic_0_1");
        EObject* light = Light(name);
        const int32_t refreshes = TerrainRefreshes();
        light->InitTrafficLight();
        EXPECT_EQ(light->mTrafficState, kBlinking);
        EXPECT_EQ(light->mTrafficGroup, 0);
        EXPECT_EQ(light->mTrafficIndex, 1);
        EXPECT_FLOAT_EQ(light->mTrafficDuration, 10.0f);
        EXPECT_TRUE(light->mTrafficBlinkOn);
        EXPECT_FLOAT_EQ(light->mTrafficTimer, 0.85f);
        EXPECT_EQ(Lamp(*light), 2);
        EXPECT_FALSE(light->IsTrafficLight());
        EXPECT_TRUE(mScene->GetTrafficLightGroups().IsEmpty());

        // the object's own update runs a lone blinking light: off after
        // 0.85 s, on again after another 0.85 s
        int ticks = 0;
        while (Lamp(*light) == 2 && static_cast<float>(ticks) * Step() < 2.0f)
        {
            ASSERT_FALSE(light->Tick());
            ++ticks;
        }
        ExpectPhase(ticks, 0.85f);
        EXPECT_EQ(Lamp(*light), 0);
        EXPECT_FALSE(light->mTrafficBlinkOn);
        ticks = 0;
        while (Lamp(*light) == 0 && static_cast<float>(ticks) * Step() < 2.0f)
        {
            ASSERT_FALSE(light->Tick());
            ++ticks;
        }
        ExpectPhase(ticks, 0.85f);
        EXPECT_EQ(Lamp(*light), 2);
        EXPECT_EQ(Terrain(area), "Street");
        EXPECT_EQ(TerrainRefreshes(), refreshes);

        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(TrafficLightTest, OtherNamesAndTheEditorLeaveTheObjectOrdinary)
{
    Area(u"traffic_1_2");
    // no game controller: the editor
    EObject* editor = Light(u"traffic_1_2_10");
    editor->InitTrafficLight();
    EXPECT_EQ(editor->mTrafficGroup, -1);

    Start(0);
    for (const char16_t* name : {u"traffic_1_2", u"traffic_a_1_10", u"trafficx1_2_10", u"signal_1_2_10", u""})
    {
        SCOPED_TRACE(BLString(BLWString(name)).GetText());
        EObject* light = Light(name);
        light->InitTrafficLight();
        EXPECT_EQ(light->mTrafficGroup, -1);
        EXPECT_EQ(light->mTrafficState, kGreen);
        EXPECT_FALSE(light->IsTrafficLight());
        EXPECT_EQ(Lamp(*light), 0);
    }
    EXPECT_TRUE(mScene->GetTrafficLightGroups().IsEmpty());
    EXPECT_EQ(Terrain(mScene->FindVirtualObjectByName("traffic_1_2")), "Street");
}

TEST_F(TrafficLightTest, TwoLightsOfTenSecondsHandOverAfterTheYellowPhase)
{
    Start(0);
    EObject* first = LightWithArea(u"Traffic_1_1_10", u"TRAFFIC_1_1");
    EObject* second = LightWithArea(u"traffic_1_2_10", u"traffic_1_2");
    EVirtualObject* firstArea = mScene->FindVirtualObjectByName("traffic_1_1");
    EVirtualObject* secondArea = mScene->FindVirtualObjectByName("traffic_1_2");
    ASSERT_TRUE(first->IsTrafficLight());
    ASSERT_TRUE(second->IsTrafficLight());
    // a person in the areas' square keeps no light green
    EPerson* walker = Stand(new EPerson(), 0.0f);

    // index 1 starts green and opens its area, the other red and closed
    EXPECT_EQ(first->mTrafficState, kGreen);
    EXPECT_EQ(Lamp(*first), 1);
    EXPECT_EQ(Terrain(firstArea), "Road");
    EXPECT_EQ(second->mTrafficState, kRed);
    EXPECT_EQ(Lamp(*second), 3);
    EXPECT_EQ(Terrain(secondArea), "TLRed");
    EXPECT_EQ(TerrainRefreshes(), 2);
    TrafficLightGroup* group = Group(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mLights.GetCount(), 2);
    EXPECT_EQ(group->mCurrentLight, 1);

    // green for 10 s; the waiting light's timer stands
    ExpectPhase(Until([&] { return first->mTrafficState != kGreen; }, 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(second->mTrafficTimer, 10.0f);
    // yellow already closes the area
    EXPECT_EQ(first->mTrafficState, kYellow);
    EXPECT_EQ(Lamp(*first), 2);
    EXPECT_EQ(Terrain(firstArea), "TLRed");
    EXPECT_EQ(second->mTrafficState, kRed);
    EXPECT_EQ(TerrainRefreshes(), 3);

    // 1.5 s of yellow, then the hand-over
    ExpectPhase(Until([&] { return first->mTrafficState != kYellow; }, 5.0f), 1.5f);
    EXPECT_EQ(first->mTrafficState, kRed);
    EXPECT_EQ(Lamp(*first), 3);
    EXPECT_EQ(second->mTrafficState, kGreen);
    EXPECT_EQ(Lamp(*second), 1);
    EXPECT_EQ(Terrain(secondArea), "Road");
    EXPECT_EQ(group->mCurrentLight, 2);

    // the second light's turn, then back to the first
    ExpectPhase(Until([&] { return second->mTrafficState == kRed; }, 20.0f), 11.5f);
    EXPECT_EQ(first->mTrafficState, kGreen);
    EXPECT_EQ(Terrain(firstArea), "Road");
    EXPECT_EQ(Terrain(secondArea), "TLRed");
    EXPECT_EQ(group->mCurrentLight, 1);
    // it asked about what stands in its area when its green ran out
    EXPECT_TRUE(Holds(firstArea, walker));
}

TEST_F(TrafficLightTest, AVehicleInTheAreaHoldsGreenButPersonsAndObjectsDoNot)
{
    Start(0);
    EObject* light = LightWithArea(u"traffic_2_1_10", u"traffic_2_1");
    LightWithArea(u"traffic_2_2_10", u"traffic_2_2");
    const EVirtualObject* area = mScene->FindVirtualObjectByName("traffic_2_1");
    EVehicle* vehicle = Stand(new EVehicle(), 0.0f);
    EPerson* person = Stand(new EPerson(), 0.0f);
    EObject* crate = Stand(new EObject(), 0.0f);

    Run(25.0f);
    EXPECT_EQ(light->mTrafficState, kGreen);
    EXPECT_EQ(Terrain(area), "Road");
    // it asked in its updates since its time ran out
    EXPECT_TRUE(Holds(area, vehicle));

    // the vehicle leaves: yellow in the first update after
    MoveBox(vehicle, 5000.0f);
    mScene->Tick();
    EXPECT_TRUE(Holds(area, person));
    EXPECT_TRUE(Holds(area, crate));
    EXPECT_FALSE(Holds(area, vehicle));
    EXPECT_EQ(light->mTrafficState, kYellow);
    EXPECT_EQ(Terrain(area), "TLRed");
    EXPECT_FLOAT_EQ(light->mTrafficTimer, 1.5f);
}

TEST_F(TrafficLightTest, AMissingAreaIsLoggedAndTheLightNeverChanges)
{
    Start(0);
    EObject* first = Light(u"traffic_3_1_10");
    EObject* second = Light(u"traffic_3_2_10");
    mConsole->Forget();
    first->InitTrafficLight();
    second->InitTrafficLight();
    EXPECT_TRUE(mConsole->Has("No virtual object with name traffic_3_1 found for traffic light"));
    EXPECT_TRUE(mConsole->Has("No virtual object with name traffic_3_2 found for traffic light"));
    EXPECT_FALSE(first->IsTrafficLight());
    EXPECT_EQ(TerrainRefreshes(), 0);

    Run(30.0f);
    EXPECT_EQ(first->mTrafficState, kGreen);
    EXPECT_EQ(Lamp(*first), 1);
    EXPECT_FLOAT_EQ(first->mTrafficTimer, 10.0f);
    EXPECT_EQ(second->mTrafficState, kRed);
    EXPECT_EQ(Lamp(*second), 3);
    ASSERT_NE(Group(3), nullptr);
    EXPECT_EQ(Group(3)->mCurrentLight, 1);
}

TEST_F(TrafficLightTest, AGroupWithoutTheNextIndexGivesTheTurnBackAndATakenIndexKeepsItsLight)
{
    Start(0);
    EObject* first = LightWithArea(u"traffic_4_1_10", u"traffic_4_1");
    EObject* third = LightWithArea(u"traffic_4_3_10", u"traffic_4_3");
    // a second light under index 1 sets itself up but does not join
    EObject* twin = Light(u"traffic_4_1_5");
    twin->InitTrafficLight();
    EXPECT_EQ(twin->mTrafficState, kGreen);
    TrafficLightGroup* group = Group(4);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mLights.GetCount(), 2);
    EXPECT_EQ(group->mLights.FindValue(1), first);

    // green 10, yellow 1.5: no light 2, so the turn stays with index 1
    ExpectPhase(Until([&] { return first->mTrafficState == kRed; }, 20.0f), 11.5f);
    EXPECT_EQ(group->mCurrentLight, 1);
    EXPECT_EQ(third->mTrafficState, kRed);
    // red for its own duration, then green again
    ExpectPhase(Until([&] { return first->mTrafficState == kGreen; }, 20.0f), 10.0f);
    EXPECT_EQ(Terrain(mScene->FindVirtualObjectByName("traffic_4_1")), "Road");
    EXPECT_EQ(third->mTrafficState, kRed);
    EXPECT_FLOAT_EQ(third->mTrafficTimer, 10.0f);
    // the light outside the group was never run
    EXPECT_FLOAT_EQ(twin->mTrafficTimer, 5.0f);
}

TEST_F(TrafficLightTest, AClientOnlyBlinks)
{
    // a client whose world runs (a running match)
    Start(6);
    EObject* first = LightWithArea(u"traffic_5_1_10", u"traffic_5_1");
    EObject* second = LightWithArea(u"traffic_5_2_10", u"traffic_5_2");
    Stand(new EPerson(), 0.0f);
    const int32_t refreshes = TerrainRefreshes();
    Run(15.0f);
    EXPECT_EQ(first->mTrafficState, kGreen);
    EXPECT_EQ(Lamp(*first), 1);
    EXPECT_EQ(second->mTrafficState, kRed);
    EXPECT_EQ(TerrainRefreshes(), refreshes);
    // it never asked what stands in its area
    EXPECT_TRUE(mScene->FindVirtualObjectByName("traffic_5_1")->GetInside().empty());

    // the server's delta made it blink: the blinking runs here
    first->mTrafficState = kBlinking;
    first->mTrafficBlinkOn = true;
    first->mTrafficTimer = 0.85f;
    first->SetTrafficLamps(2);
    ExpectPhase(Until([&] { return Lamp(*first) == 0; }, 2.0f), 0.85f);
    ExpectPhase(Until([&] { return Lamp(*first) == 2; }, 2.0f), 0.85f);
    EXPECT_EQ(second->mTrafficState, kRed);
    EXPECT_EQ(TerrainRefreshes(), refreshes);
}

TEST_F(TrafficLightTest, AGroupSwitchedToBlinkingAndBack)
{
    Start(0);
    EObject* first = LightWithArea(u"traffic_6_1_10", u"traffic_6_1");
    EObject* second = LightWithArea(u"traffic_6_2_10", u"traffic_6_2");
    const EVirtualObject* firstArea = mScene->FindVirtualObjectByName("traffic_6_1");
    const EVirtualObject* secondArea = mScene->FindVirtualObjectByName("traffic_6_2");
    Run(12.0f);
    ASSERT_EQ(Group(6)->mCurrentLight, 2);

    second->SwitchTrafficLightGroup(true, true);
    for (EObject* light : {first, second})
    {
        EXPECT_EQ(light->mTrafficState, kBlinking);
        EXPECT_EQ(Lamp(*light), 2);
        EXPECT_TRUE(light->mTrafficBlinkOn);
        EXPECT_NE(light->GetFlags() & 0x4u, 0u);
    }
    EXPECT_EQ(Terrain(firstArea), "Road");
    EXPECT_EQ(Terrain(secondArea), "Road");
    // every light of the group blinks while the current one does
    ExpectPhase(Until([&] { return Lamp(*first) == 0; }, 2.0f), 0.85f);
    EXPECT_EQ(Lamp(*second), 0);
    Run(30.0f);
    EXPECT_EQ(first->mTrafficState, kBlinking);
    EXPECT_EQ(second->mTrafficState, kBlinking);

    first->SwitchTrafficLightGroup(false, true);
    EXPECT_EQ(first->mTrafficState, kGreen);
    EXPECT_EQ(Lamp(*first), 1);
    EXPECT_EQ(Terrain(firstArea), "Road");
    EXPECT_EQ(second->mTrafficState, kRed);
    EXPECT_EQ(Lamp(*second), 3);
    EXPECT_EQ(Terrain(secondArea), "TLRed");
    EXPECT_EQ(first->GetFlags() & 0x4u, 0u);
    EXPECT_EQ(second->GetFlags() & 0x4u, 0u);
    EXPECT_EQ(Group(6)->mCurrentLight, 1);
    // the cycle runs again from the first light
    ExpectPhase(Until([&] { return second->mTrafficState == kGreen; }, 20.0f), 11.5f);

    // without setUsable the flags stay as they are
    first->SetFlags(0x4u);
    first->SwitchTrafficLightGroup(true, false);
    EXPECT_NE(first->GetFlags() & 0x4u, 0u);
    EXPECT_EQ(second->GetFlags() & 0x4u, 0u);
}

TEST_F(TrafficLightTest, ADeletedLightLeavesItsGroupBeforeTheNextWorldTick)
{
    Start(0);
    EObject* first = LightWithArea(u"traffic_7_1_10", u"traffic_7_1");
    EObject* second = LightWithArea(u"traffic_7_2_10", u"traffic_7_2");
    EObject* third = LightWithArea(u"traffic_7_3_10", u"traffic_7_3");
    TrafficLightGroup* group = Group(7);
    ASSERT_EQ(group->mLights.GetCount(), 3);

    // a waiting light goes: two lights left, and no light at index 2, so
    // the turn comes back to the first
    mScene->RemoveActor(second);
    EXPECT_EQ(group->mLights.GetCount(), 2);
    EXPECT_EQ(group->mLights.Find(2), nullptr);
    ExpectPhase(Until([&] { return first->mTrafficState == kRed; }, 20.0f), 11.5f);
    EXPECT_EQ(group->mCurrentLight, 1);
    EXPECT_EQ(third->mTrafficState, kRed);

    // the whole group blinks, then one of them goes while it blinks
    third->SwitchTrafficLightGroup(true, false);
    mScene->RemoveActor(third);
    Run(3.0f);
    EXPECT_EQ(first->mTrafficState, kBlinking);

    // the current light itself goes: the ticks find nothing to run
    first->SwitchTrafficLightGroup(false, false);
    mScene->RemoveActor(first);
    EXPECT_TRUE(group->mLights.IsEmpty());
    Run(25.0f);
    EXPECT_EQ(Group(7), group);
}

TEST_F(TrafficLightTest, LightTypeQueriesAndSetters)
{
    EPrototype prototype(EPrototype::kTypeObject, BLWString(u""), BLWString(u"car"),
                         BLWString(u"mod:Prototypes/Objects/car.k7p"));
    for (int32_t type : {1, 2, 4, 4, 8, 9, 0})
    {
        PrototypeLight* light = prototype.AddLight(nullptr);
        light->mLightType = type;
        light->mBurnStatus = 7;
    }
    EObject object(&prototype);
    EXPECT_FALSE(object.IsBrakeLightOn());
    EXPECT_FALSE(object.IsBlueLightOn());
    EXPECT_FALSE(object.GetType4LightState());
    EXPECT_EQ(object.GetType8And9LightValue(), 0);

    object.SetLightTypeState(1, 1);
    EXPECT_TRUE(object.IsBrakeLightOn());
    EXPECT_FALSE(object.IsBlueLightOn());
    object.SetBlueLights(true);
    EXPECT_TRUE(object.IsBlueLightOn());
    // the first type-4 light answers
    object.GetLights()[3]->SetTypeSwitch(4, true);
    EXPECT_FALSE(object.GetType4LightState());
    object.GetLights()[2]->SetTypeSwitch(4, true);
    EXPECT_TRUE(object.GetType4LightState());

    object.SetType8And9LightValue(5);
    EXPECT_EQ(object.GetLights()[4]->GetBlinkValue(), 5);
    EXPECT_EQ(object.GetLights()[5]->GetBlinkValue(), 5);
    EXPECT_EQ(object.GetLights()[6]->GetBlinkValue(), 0);
    object.GetLights()[4]->SetBlinkValue(7);
    EXPECT_EQ(object.GetType8And9LightValue(), 7);
    // traffic lamps reach only types 5 to 7
    object.SetTrafficLamps(3);
    for (const auto& light : object.GetLights())
        EXPECT_EQ(light->GetLamp(), 0);

    EObject bare;
    EXPECT_FALSE(bare.IsBrakeLightOn());
    EXPECT_FALSE(bare.GetType4LightState());
    EXPECT_EQ(bare.GetType8And9LightValue(), 0);
}

TEST_F(TrafficLightTest, TheSampleTrafficLightSwitchesItsThreeLamps)
{
    const std::filesystem::path repo = vxtest::SourceDir() / "data/data";
    WriteData("Prototypes/Objects/Samples/trafficlight.k7p",
              vxtest::ReadFileBytes(repo / "prototypes/objects/samples/trafficlight.k7p"));
    WriteData("Models/Objects/trafficlight.model",
              vxtest::ReadFileBytes(repo / "models/objects/trafficlight.model"));
    mSample = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""),
                                           Mod("Prototypes/Objects/Samples/trafficlight.k7p"),
                                           EPrototype::LoadMode::kLoad);
    ASSERT_TRUE(mSample->WasRead());
    Start(0);
    Area(u"traffic_8_2");
    auto* light = new EObject(mSample.get());
    light->SetName(BLWString(u"traffic_8_2_20"));
    ASSERT_EQ(mScene->AddActor(light, false), light);
    ASSERT_EQ(light->GetLights().size(), 3u);
    light->InitTrafficLight();
    for (const auto& source : light->GetLights())
        EXPECT_EQ(source->GetLamp(), 3) << source->GetLightType();
    EXPECT_EQ(Terrain(mScene->FindVirtualObjectByName("traffic_8_2")), "TLRed");
    EXPECT_NE(ETerrainTable::GetInstance()->GetTerrainType("TLRed"), nullptr);
    EXPECT_NE(ETerrainTable::GetInstance()->GetTerrainType("Road"), nullptr);
}

} // namespace
