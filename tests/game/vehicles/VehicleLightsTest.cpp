// The vehicle's siren, light switching, hazard blinkers, base-slot number
// icons and the status bar over it.

#include "../scene/PrototypeTestFixture.h"
#include "audio/AHelper.h"
#include "game/actions/EAction.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/ELightSource.h"
#include "game/objects/EObject.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitScreenMask.h"

#include <list>
#include <memory>
#include <vector>

namespace
{

// Light ids of the test prototype, in the order they are added.
constexpr int32_t kStandardLight = 1;
// Prototype adds light types 0, 1, 2, 3, 8 and 9 in that order and ids count up from 1, so type 1
// gets id 2 and type 8 gets id 5. Reordering that loop means renumbering these constants.
constexpr int32_t kBrakeLight = 2;
constexpr int32_t kBlueLight = 3;
constexpr int32_t kHeadLight = 4;
constexpr int32_t kBlinkerLeft = 5;
constexpr int32_t kBlinkerRight = 6;

// An action that ends on its first update; or one that keeps running.
class OneStepAction : public EAction
{
public:
    // The flag is fixed for the action's life, so Update gives the same answer on each call: true
    // ends the action in the first vehicle update that runs it, false keeps the vehicle busy until
    // the test clears the list.
    explicit OneStepAction(bool ends) : mEnds(ends) {}
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionVehicleLightsTestStep"; }
    int32_t Update() override { return mEnds ? kActionDone : kActionRunning; }

private:
    bool mEnds;
};

struct MaskRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t colour = 0;
};

// Reads back what the status bar code wrote to the kit mask, so tests compare final screen values.
// The mask must not be null; ExpectRect checks that first.
MaskRect RectOf(const EScreenMask* mask)
{
    MaskRect r;
    mask->GetKitMask()->GetPos(r.x, r.y);
    mask->GetKitMask()->GetTargetSize(r.width, r.height);
    r.colour = mask->GetKitMask()->GetColor();
    return r;
}

// Red sits in the lowest byte and alpha in the highest: Rgba(220, 226, 0, 255) gives 0xFF00E2DC.
// Components must stay within 0..255, or their upper bits run into the next channel.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Positions and sizes may differ by a thousandth of a pixel, since they come from a float
// projection; the colour must match exactly. A null mask ends only this helper, and the calling
// test goes on.
void ExpectRect(const EScreenMask* mask, float x, float y, float width, float height, uint32_t colour)
{
    ASSERT_NE(mask, nullptr);
    const MaskRect r = RectOf(mask);
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, width, 1e-3f);
    EXPECT_NEAR(r.height, height, 1e-3f);
    EXPECT_EQ(r.colour, colour);
}

class VehicleLightsTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        AHelper::Create();
        // An instance may already exist at this point, and then it is used as it is. TearDown
        // destroys it either way.
        if (EGameSound::GetInstance() == nullptr)
            EGameSound::Create();
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
    }
    void TearDown() override
    {
        // The vehicles go first, while the game, the sound objects and the prototypes they were
        // built from still exist. Clearing mPrototypes earlier would leave the scene's vehicles
        // with prototypes that are gone.
        mScene->Clear();
        QOR::Game::Destroy();
        EGameSound::Destroy();
        AHelper::Destroy();
        mPrototypes.clear();
        PrototypeTest::TearDown();
    }

    // A vehicle prototype of the type with a standard, brake, blue, head and
    // two blinker lights.
    EVehiclePrototype* Prototype(int32_t type)
    {
        // Each prototype has its own heap block, so the raw pointer handed to a vehicle stays
        // valid when a later call makes the vector grow.
        mPrototypes.push_back(std::make_unique<EVehiclePrototype>(
            BLWString(u"vehicles"), BLWString(u"Unit"), BLWString(u"mod:Prototypes/Vehicles/unit.k7p")));
        EVehiclePrototype* prototype = mPrototypes.back().get();
        prototype->mTaskType = type;
        // The order of this list decides the light ids: the first entry becomes id 1
        // (kStandardLight), the last, type 9, becomes id 6 (kBlinkerRight).
        for (int32_t lightType : {0, 1, 2, 3, 8, 9})
        {
            PrototypeLight* light = prototype->AddLight(nullptr);
            light->mLightType = lightType;
            light->mBurnStatus = 7;
        }
        return prototype;
    }
    // Builds a new prototype per vehicle, so changing one vehicle's prototype can't affect
    // another. The scene has to accept the actor and return the same pointer. EXPECT is used
    // because ASSERT can't be used in a function that returns a value.
    EVehicle* AddVehicle(int32_t type)
    {
        auto* vehicle = new EVehicle(Prototype(type));
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        vehicle->SetPosition(kit::Vector(100.0f, 200.0f, 0.0f));
        return vehicle;
    }
    // Searches the vehicle's own sources by id and returns a borrowed pointer, or null if no
    // source has that id.
    static const ELightSource* Light(const EVehicle& vehicle, int32_t id)
    {
        for (const auto& source : vehicle.GetLights())
        {
            if (source->GetLightId() == id)
                return source.get();
        }
        return nullptr;
    }
    // A light that doesn't exist counts as disabled, so a true result proves both that the source
    // was created and that it is enabled.
    static bool Enabled(const EVehicle& vehicle, int32_t id)
    {
        const ELightSource* light = Light(vehicle, id);
        return light != nullptr && light->IsEnabled();
    }
    // Reads the switch for the whole head light type, which is separate from the source's own
    // enabled state. It relies on the head light that Prototype gives to all vehicles made here.
    static bool HeadlightSwitch(const EVehicle& vehicle)
    {
        return Light(vehicle, kHeadLight)->GetTypeSwitch(EGenericObject::kLightTypeHead);
    }
    // The siren's sample plays in the audio layer until EndSample.
    static void Playing(int32_t handle) { AHelper::GetInstance()->StartSample(handle, kit::Vector()); }

    // Borrowed: the game is released through QOR::Game::Destroy, not through this pointer.
    QOR::Game* mGame = nullptr;
    std::vector<std::unique_ptr<EVehiclePrototype>> mPrototypes;
};

} // namespace

// ---- Siren ----

TEST_F(VehicleLightsTest, APositiveTimeRestartsARunningSirenAndASinglePlayLeavesItAlone)
{
    EVehicle* vehicle = AddVehicle(5);
    // A siren needs a blue light, so without this precondition the PlaySiren calls below would
    // prove nothing about restarting.
    ASSERT_TRUE(vehicle->IsBlueLightOn());

    vehicle->PlaySiren(60.0f);
    const int32_t first = vehicle->mSirenSound;
    ASSERT_GT(first, 0);
    EXPECT_FLOAT_EQ(vehicle->mSirenTime, 60.0f);
    // Marks the sample as active in the audio layer; the checks below that it keeps playing, and
    // later that it was stopped, depend on this.
    Playing(first);

    // 0 during a siren: nothing changes
    vehicle->PlaySiren(0.0f);
    EXPECT_EQ(vehicle->mSirenSound, first);
    EXPECT_FLOAT_EQ(vehicle->mSirenTime, 60.0f);
    EXPECT_TRUE(AHelper::GetInstance()->IsSampleActive(first));

    // 30 over a running 60: the old sample stops, a new one sounds for 30
    vehicle->PlaySiren(30.0f);
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(first));
    EXPECT_GT(vehicle->mSirenSound, 0);
    // A different handle shows that a new sample was started, not that the old one merely had its
    // time changed.
    EXPECT_NE(vehicle->mSirenSound, first);
    EXPECT_FLOAT_EQ(vehicle->mSirenTime, 30.0f);
}

TEST_F(VehicleLightsTest, ASinglePlayWithoutSirenSoundsOnceAndEndsWithItsSample)
{
    EVehicle* vehicle = AddVehicle(14);
    vehicle->SoundSirenOnce();
    const int32_t handle = vehicle->mSirenSound;
    ASSERT_GT(handle, 0);
    // A time of 0 together with a valid handle marks a single play: there is nothing to count
    // down, and the sample's own end finishes it.
    EXPECT_FLOAT_EQ(vehicle->mSirenTime, 0.0f);

    // no time runs: the sample follows the vehicle until it ends
    Playing(handle);
    vehicle->SetPosition(kit::Vector(300.0f, 0.0f, 0.0f));
    // One update moves the sample to the vehicle's new place, x from 100 to 300, and keeps the
    // handle because the sample is still active.
    vehicle->UpdateSiren();
    EXPECT_EQ(vehicle->mSirenSound, handle);
    EXPECT_FLOAT_EQ(AHelper::GetInstance()->GetSamplePosition(handle).x, 300.0f);
    AHelper::GetInstance()->EndSample(handle);
    // The sample is no longer active, so this update gives up the handle. -1 is the value for no
    // siren.
    vehicle->UpdateSiren();
    EXPECT_EQ(vehicle->mSirenSound, -1);
}

TEST_F(VehicleLightsTest, ASirenLastsAtMostSixtySecondsAndFadesOverItsLastSecond)
{
    EVehicle* vehicle = AddVehicle(20);
    vehicle->PlaySiren(100.0f);
    const int32_t handle = vehicle->mSirenSound;
    ASSERT_GT(handle, 0);
    // The requested 100 seconds are cut to 60 when the siren starts, not during the countdown.
    EXPECT_FLOAT_EQ(vehicle->mSirenTime, 60.0f);
    Playing(handle);

    const float step = TickSeconds();
    ASSERT_GT(step, 0.0f);
    // above one second left: full volume
    vehicle->mSirenTime = 1.0f + 2.0f * step;
    // The update takes one step off, leaving 1 + step seconds. That is still above the last
    // second, so no fading has begun.
    vehicle->UpdateSiren();
    EXPECT_FLOAT_EQ(AHelper::GetInstance()->GetSampleVolume(handle), 1.0f);
    // within the last second the volume is the time left
    vehicle->mSirenTime = 0.5f + step;
    // 0.5 + step minus one step leaves 0.5 seconds, and that number is used directly as the
    // volume.
    vehicle->UpdateSiren();
    EXPECT_NEAR(AHelper::GetInstance()->GetAppliedVolume(handle), 0.5f, 1e-5f);
    EXPECT_EQ(vehicle->mSirenSound, handle);
    // at 0 the sample stops
    vehicle->mSirenTime = step * 0.5f;
    // Only half a step is left, so this update passes zero and has to stop the sample as well as
    // reset the handle.
    vehicle->UpdateSiren();
    EXPECT_EQ(vehicle->mSirenSound, -1);
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(handle));
}

TEST_F(VehicleLightsTest, NoSirenSoundsWithoutABlueLightOrASampleForTheType)
{
    EVehicle* dark = AddVehicle(5);
    dark->SetBlueLights(false);
    dark->PlaySiren(10.0f);
    // Both ways of starting a siren are refused without a blue light, and the handle keeps its -1.
    dark->SoundSirenOnce();
    EXPECT_EQ(dark->mSirenSound, -1);

    // type 4 has no siren, even with its blue lights on
    EVehicle* quiet = AddVehicle(4);
    // Rules out the blue light as the reason for the silence, so that only the type's missing
    // sample is left.
    ASSERT_TRUE(quiet->IsBlueLightOn());
    quiet->PlaySiren(10.0f);
    EXPECT_EQ(quiet->mSirenSound, -1);
}

TEST_F(VehicleLightsTest, TheSirenSampleFollowsTheTypeAndTheFirstGroupNeedsItsFile)
{
    struct Case
    {
        int32_t type;
        const char16_t* sample;
    };
    const Case cases[] = {
        {1, u""},
        {101, u""},
        {5, u"mod:Audio/FX/sirens/Vxsiren01.wav"},
        {201, u"mod:Audio/FX/sirens/Vxsiren01.wav"},
        {10, u"mod:Audio/FX/sirens/Vxsiren05.wav"},
        {300, u"mod:Audio/FX/sirens/Vxsiren02.wav"},
        {24, u"mod:Audio/FX/sirens/Vxsiren04.wav"},
        {0, u""},
        {19, u""},
        {100, u""},
        {301, u""},
    };
    // This table has to run before Vxsiren03.wav is written below, because types 1 and 101 change
    // their result once that file exists.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(EVehicle::SirenSampleForType(c.type), BLWString(c.sample));
    }
    // Four bytes are enough: the lookup depends on the file being there, and nothing in this test
    // plays it.
    WriteData("Audio/FX/sirens/Vxsiren03.wav", "RIFF");
    for (int32_t type : {1, 2, 3, 101})
        EXPECT_EQ(EVehicle::SirenSampleForType(type), BLWString(u"mod:Audio/FX/sirens/Vxsiren03.wav"))
            << type;
}

TEST_F(VehicleLightsTest, AVehiclesOwnSirenFilePlaysOnlyFromADataDevice)
{
    // a civil type has no siren of its own type
    EVehicle* vehicle = AddVehicle(0);
    // Without a blue light the siren would stay silent whatever file is set, and the test would
    // say nothing about the file.
    vehicle->SetBlueLights(true);
    WriteData("Audio/custom.wav", "RIFF");

    vehicle->mSirenSoundFile = Mod("Audio/custom.wav");
    vehicle->PlaySiren(5.0f);
    EXPECT_GT(vehicle->mSirenSound, 0);

    // the same file named by an outside path is not played
    EVehicle* other = AddVehicle(0);
    other->SetBlueLights(true);
    other->mSirenSoundFile = FSDevice::FromOsPath(Path("game/data/Audio/custom.wav").string());
    // Proves that the file can be found under the outside path, so the silence below comes from
    // where the path points and not from a missing file.
    ASSERT_TRUE(BLFileSystem::GetInstance()->Exists(other->mSirenSoundFile, true));
    other->PlaySiren(5.0f);
    // The refused file has no replacement here, as type 0 has no sample of its own to fall back
    // to.
    EXPECT_EQ(other->mSirenSound, -1);

    // a missing file falls back to the type's sample
    EVehicle* squad = AddVehicle(5);
    squad->mSirenSoundFile = Mod("Audio/missing.wav");
    squad->PlaySiren(5.0f);
    EXPECT_GT(squad->mSirenSound, 0);
}

// ---- Lights ----

TEST_F(VehicleLightsTest, LightsOffSwitchesEverySourceAndTheHeadlightsAndOnKeepsEachLightsState)
{
    // a civil vehicle starts with its lights off, a squad vehicle with them on
    EVehicle* civil = AddVehicle(0);
    // Three separate states are checked here: the vehicle's lights-off value, the enabled state of
    // a single source, and the switch for the head light type.
    EXPECT_TRUE(civil->AreLightsOff());
    EXPECT_FALSE(Enabled(*civil, kStandardLight));
    EXPECT_FALSE(HeadlightSwitch(*civil));

    EVehicle* vehicle = AddVehicle(5);
    EXPECT_FALSE(vehicle->AreLightsOff());
    for (int32_t id : {kStandardLight, kBrakeLight, kBlueLight, kHeadLight, kBlinkerLeft, kBlinkerRight})
        EXPECT_TRUE(Enabled(*vehicle, id)) << id;
    EXPECT_TRUE(HeadlightSwitch(*vehicle));

    // Set while the lights are on, so the light has a state of its own that the off and on
    // switching below must not overwrite.
    vehicle->SetLightState(kStandardLight, 0);
    vehicle->SetLightsOff(true);
    for (int32_t id : {kStandardLight, kBrakeLight, kBlueLight, kHeadLight, kBlinkerLeft, kBlinkerRight})
        EXPECT_FALSE(Enabled(*vehicle, id)) << id;
    EXPECT_FALSE(HeadlightSwitch(*vehicle));

    // back on: the light switched off by itself stays off
    vehicle->SetLightsOff(false);
    EXPECT_FALSE(Enabled(*vehicle, kStandardLight));
    for (int32_t id : {kBrakeLight, kBlueLight, kHeadLight, kBlinkerLeft, kBlinkerRight})
        EXPECT_TRUE(Enabled(*vehicle, id)) << id;
    EXPECT_TRUE(HeadlightSwitch(*vehicle));
}

TEST_F(VehicleLightsTest, TheLastSentCopyOnlyKeepsTheLightsOffValue)
{
    EVehicle* vehicle = AddVehicle(5);
    // On a net copy SetLightsOff stores the value and stops there: the sources and the head light
    // switch stay as they were, as the checks below show.
    vehicle->SetIsNetCopy(true);
    vehicle->SetLightsOff(true);
    EXPECT_TRUE(vehicle->AreLightsOff());
    EXPECT_TRUE(Enabled(*vehicle, kHeadLight));
    EXPECT_TRUE(HeadlightSwitch(*vehicle));
    // Put back so that TearDown clears an ordinary vehicle.
    vehicle->SetIsNetCopy(false);
}

TEST_F(VehicleLightsTest, BrakeLightsLastOneSecondAfterTheySwitchOn)
{
    EVehicle* vehicle = AddVehicle(5);
    vehicle->SetBrakeLights(1);
    EXPECT_TRUE(vehicle->IsBrakeLightOn());
    EXPECT_FLOAT_EQ(vehicle->mBrakeLightTime, 1.0f);

    // the update counts the second down and switches them off at its end
    vehicle->mBrakeLightTime = TickSeconds() * 0.5f;
    // Half a step is left on the timer, so a single update reaches the end of the second without
    // the test running through all of it.
    vehicle->Update();
    EXPECT_FALSE(vehicle->IsBrakeLightOn());
    // The remainder would be half a step below zero; the timer must end at exactly 0.
    EXPECT_FLOAT_EQ(vehicle->mBrakeLightTime, 0.0f);
}

TEST_F(VehicleLightsTest, ASquadVehicleWithoutOrdersFlashesBothBlinkersFromTheUpdateItsLastActionEnds)
{
    EVehicle* vehicle = AddVehicle(5);
    // A running action counts as an order, so the vehicle isn't idle and the hazard blinkers must
    // stay off.
    vehicle->GetActionList().Insert(0, new OneStepAction(false));
    vehicle->Update();
    EXPECT_EQ(vehicle->mHazardLights, 0);
    EXPECT_EQ(vehicle->GetType8And9LightValue(), 0);

    // The running action has to go first; otherwise the vehicle would still have an order after
    // the ending one is done.
    vehicle->GetActionList().Clear();
    vehicle->GetActionList().Insert(0, new OneStepAction(true));
    // The action ends and the blinkers start within this one update, so the check for orders has
    // to come after the actions have run. Checking before them would delay the flashing by one
    // update.
    vehicle->Update();
    EXPECT_FALSE(vehicle->HasActions());
    EXPECT_EQ(vehicle->mHazardLights, 1);
    EXPECT_EQ(Light(*vehicle, kBlinkerLeft)->GetBlinkValue(), 3);
    EXPECT_EQ(Light(*vehicle, kBlinkerRight)->GetBlinkValue(), 3);

    // a new order ends the flashing
    vehicle->GetActionList().Insert(0, new OneStepAction(false));
    vehicle->Update();
    EXPECT_EQ(vehicle->mHazardLights, 0);
    EXPECT_EQ(vehicle->GetType8And9LightValue(), 0);
    vehicle->GetActionList().Clear();

    // a civil vehicle never flashes
    EVehicle* civil = AddVehicle(0);
    civil->Update();
    EXPECT_EQ(civil->mHazardLights, 0);
    EXPECT_EQ(civil->GetType8And9LightValue(), 0);
}

// The part is an object of its own, lent to the vehicle's equipment, and its light must come on
// through the vehicle's UpdateLights call alone.
TEST_F(VehicleLightsTest, TheEquipmentsPartsUpdateTheirLightsWithTheVehicle)
{
    EVehicle* vehicle = AddVehicle(5);
    std::unique_ptr<EVehiclePrototype> partPrototype = std::make_unique<EVehiclePrototype>(
        BLWString(u"vehicles"), BLWString(u"Part"), BLWString(u"mod:Prototypes/Vehicles/part.k7p"));
    PrototypeLight* light = partPrototype->AddLight(nullptr);
    light->mLightType = 0;
    light->mBurnStatus = 7;
    auto part = std::make_unique<EObject>(partPrototype.get());
    ASSERT_EQ(part->GetLights().size(), 1u);
    // The light has to start off, or the check after the update would pass without the part being
    // reached.
    ASSERT_FALSE(part->GetLights().front()->IsOn());

    std::list<EObject*>& parts = vehicle->GetEquipment()->GetParts();
    // The list takes a plain pointer while the unique_ptr keeps ownership, so the part must leave
    // the list again before it is destroyed.
    parts.push_back(part.get());
    vehicle->UpdateLights(true);
    // Done before the check, so the equipment holds no pointer to the part once the test releases
    // it.
    parts.remove(part.get());
    EXPECT_TRUE(part->GetLights().front()->IsOn());
    // The part goes before partPrototype, from which it was built.
    part.reset();
}

// ---- Base slot ----

TEST_F(VehicleLightsTest, ABaseSlotGetsOneOrTwoDigitIconsAVoiceIconAndAFrame)
{
    EVehicle* vehicle = AddVehicle(5);
    vehicle->SetBaseSlot(7);
    EXPECT_EQ(vehicle->GetSlotNumber(), 7);
    // Index 0 is the first digit, 1 the second digit, 2 the voice icon and 3 the frame. A slot of
    // 7 leaves index 1 empty.
    EXPECT_NE(vehicle->mNumberIcons[0], nullptr);
    EXPECT_EQ(vehicle->mNumberIcons[1], nullptr);
    EXPECT_NE(vehicle->mNumberIcons[2], nullptr);
    EXPECT_NE(vehicle->mNumberIcons[3], nullptr);
    // SetBaseSlot only creates the icons; they stay hidden until DrawStatusBar places them.
    EXPECT_FALSE(vehicle->mNumberIcons[0]->IsShown());

    // the same number keeps its icons
    const EScreenMask* digit = vehicle->mNumberIcons[0];
    vehicle->SetBaseSlot(7);
    // An unchanged pointer shows that setting the same number again doesn't rebuild the icons.
    EXPECT_EQ(vehicle->mNumberIcons[0], digit);

    vehicle->SetBaseSlot(42);
    for (EScreenMask* icon : vehicle->mNumberIcons)
        EXPECT_NE(icon, nullptr);

    // outside 1..99: the number is kept, no icons
    for (int32_t slot : {100, 0, -1})
    {
        // The first pass starts from the four icons of slot 42, so it checks that they are
        // removed. The later passes check that none are created.
        vehicle->SetBaseSlot(slot);
        EXPECT_EQ(vehicle->GetSlotNumber(), slot);
        for (EScreenMask* icon : vehicle->mNumberIcons)
            EXPECT_EQ(icon, nullptr) << slot;
    }
    // The upper edge of the range, reached from a state without icons, so the full set has to be
    // built again.
    vehicle->SetBaseSlot(99);
    EXPECT_NE(vehicle->mNumberIcons[1], nullptr);
}

// ---- Status bar ----

// The camera at the origin looks along x over a 1024 x 768 screen, 90
// degrees across (tan of half the height's angle 0.75). The vehicle stands
// 1000 ahead, its model box 200 long and 200 high: the label's x is the
// screen's middle, its y that of the nearest top corners (900 ahead, 200
// up).
class VehicleStatusBarTest : public VehicleLightsTest
{
protected:
    static constexpr float kX = 512.0f;
    // 200 / 900 / 0.75 is about 0.296, so the label lies at 384 * 0.704, about 270 pixels from the
    // top.
    static constexpr float kY = 384.0f * (1.0f - 200.0f / 900.0f / 0.75f);

    void SetUp() override
    {
        VehicleLightsTest::SetUp();
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
        kit::GetMainRenderContext().SetSize(1024, 768);
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
        // The visible area reaches 2000 units to all sides of the camera, so a vehicle at x =
        // -1000 is inside it too and can be hidden only because it lies behind the camera.
        ASSERT_TRUE(mScene->GetGrid().UpdateVisibleArea(
            kit::Vector(-2000.0f, -2000.0f, 0.0f), kit::Vector(2000.0f, -2000.0f, 0.0f),
            kit::Vector(2000.0f, 2000.0f, 0.0f), kit::Vector(-2000.0f, 2000.0f, 0.0f)));
        // Given relative to the entity: around x = 1000 it spans 900..1100, the same box
        // PlacedVehicle sets on the vehicle in world coordinates.
        mModel->SetCollisionBoundingBox(
            kit::BoundingBox(kit::Vector(-100.0f, -50.0f, 0.0f), kit::Vector(100.0f, 50.0f, 200.0f)));
    }

    // Gives the vehicle an entity with the test model and puts both at the same point. The
    // vehicle's box is reset before it is extended, or it would still include its earlier bounds.
    EVehicle* PlacedVehicle(int32_t type)
    {
        EVehicle* vehicle = AddVehicle(type);
        kit::Entity* entity = kit::GetGame().CreateEntity("VxPhysXEntity", kit::Vector(), nullptr, "");
        EXPECT_NE(entity, nullptr);
        entity->SetModel(mModel);
        vehicle->SetEntity(entity);
        vehicle->SetPosition(kit::Vector(1000.0f, 0.0f, 0.0f));
        entity->SetPosition(kit::Vector(1000.0f, 0.0f, 0.0f));
        vehicle->ResetBoundingBox();
        vehicle->ExtendBoundingBox(kit::Vector(900.0f, -50.0f, 0.0f), kit::Vector(1100.0f, 50.0f, 200.0f));
        return vehicle;
    }
    // A mask that was never created counts as not shown, so tests can use this before the first
    // draw as well.
    static bool Shown(const EScreenMask* mask) { return mask != nullptr && mask->IsShown(); }

    std::shared_ptr<kit::Model> mModel = std::make_shared<kit::Model>();
    // Starts switched on, because the number icons are drawn only while voice control is active.
    ConsoleVar mVoice{"k7_voiceactive", true, 0};
};

TEST_F(VehicleStatusBarTest, OneDigitTakesTheNarrowFrameAndTwoDigitsTheWideOne)
{
    const uint32_t yellow = Rgba(220, 226, 0, 255);
    EVehicle* vehicle = PlacedVehicle(5);
    vehicle->SetBaseSlot(7);
    vehicle->DrawStatusBar();
    for (EScreenMask* icon : {vehicle->mNumberIcons[0], vehicle->mNumberIcons[2], vehicle->mNumberIcons[3]})
        EXPECT_TRUE(Shown(icon));
    // The voice icon and the digit are 16 high from kY - 23, and the frame is 18 high from kY -
    // 24, which leaves a border of one pixel. On the right the digit ends at kX + 31 and the frame
    // at kX + 32.
    ExpectRect(vehicle->mNumberIcons[2], kX - 38.0f, kY - 23.0f, 64.0f, 16.0f, yellow);
    ExpectRect(vehicle->mNumberIcons[0], kX + 23.0f, kY - 23.0f, 8.0f, 16.0f, yellow);
    ExpectRect(vehicle->mNumberIcons[3], kX - 39.0f, kY - 24.0f, 71.0f, 18.0f, yellow);

    // the stem runs from the vehicle's middle (100 up, 1000 ahead) to the
    // label
    const auto& quads = kit::GetRenderer().GetCurrentFrame().quads;
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_FALSE(quads.empty());
    const kit::Quad2D& stem = quads.back();
    EXPECT_EQ(stem.color, yellow);
    EXPECT_NEAR((stem.x1 + stem.x2) * 0.5f, kX, 1e-3f);
    // The stem starts at the lower edge of the icons, kY - 23 + 16 = kY - 7. Its other end is the
    // projected middle of the vehicle, 384 * (1 - 0.1333) = 332.8.
    EXPECT_NEAR(stem.y1, kY - 7.0f, 1e-2f);
    EXPECT_NEAR(stem.y2, 384.0f * (1.0f - 100.0f / 1000.0f / 0.75f), 1e-2f);

    vehicle->SetBaseSlot(42);
    vehicle->DrawStatusBar();
    for (EScreenMask* icon : vehicle->mNumberIcons)
        EXPECT_TRUE(Shown(icon));
    ExpectRect(vehicle->mNumberIcons[0], kX + 23.0f, kY - 23.0f, 8.0f, 16.0f, yellow);
    ExpectRect(vehicle->mNumberIcons[1], kX + 31.0f, kY - 23.0f, 8.0f, 16.0f, yellow);
    // The second digit adds its 8 pixels to the frame, 71 + 8 = 79; the left edge and the first
    // digit stay in place.
    ExpectRect(vehicle->mNumberIcons[3], kX - 39.0f, kY - 24.0f, 79.0f, 18.0f, yellow);

    // voice control off, or the vehicle hidden: no number
    mVoice.SetBool(false);
    vehicle->DrawStatusBar();
    for (EScreenMask* icon : vehicle->mNumberIcons)
        EXPECT_FALSE(Shown(icon));
    mVoice.SetBool(true);
    vehicle->DrawStatusBar();
    // The number has to be back before the vehicle is hidden, so that its next disappearance can
    // be put down to Hide.
    EXPECT_TRUE(Shown(vehicle->mNumberIcons[0]));
    vehicle->Hide();
    vehicle->DrawStatusBar();
    for (EScreenMask* icon : vehicle->mNumberIcons)
        EXPECT_FALSE(Shown(icon));
}

TEST_F(VehicleStatusBarTest, ASelectedVehicleShowsItsEnergyOrItsCarFireInTheBar)
{
    struct Case
    {
        const char* what;
        float energy;
        bool carFire;
        float intensity;
        // Expected width of the bar in pixels, from 0 for empty to 40 for full.
        float fill;
        uint32_t frame;
        uint32_t fillColour;
    };
    const uint32_t greenFrame = Rgba(40, 140, 40, 150);
    const uint32_t greenFill = Rgba(80, 250, 80, 170);
    const uint32_t redFrame = Rgba(140, 40, 40, 150);
    const uint32_t redFill = Rgba(250, 80, 80, 170);
    // Energy fills 40 pixels at 5000, so 2500 gives 20, and 6000 is held at 40. The red bar shows
    // (10 - intensity) * 4 instead: 3 gives 28, 7.5 gives 10, and 12 is held at 0. Red appears at
    // 8 percent energy without a car fire, and at 4000 with one.
    const Case cases[] = {
        {"full", 5000.0f, false, 0.0f, 40.0f, greenFrame, greenFill},
        {"half", 2500.0f, false, 0.0f, 20.0f, greenFrame, greenFill},
        {"8 percent, fire at 3", 400.0f, false, 3.0f, 28.0f, redFrame, redFill},
        {"car fire at 7.5", 4000.0f, true, 7.5f, 10.0f, redFrame, redFill},
        {"fire above 10", 400.0f, false, 12.0f, 0.0f, redFrame, redFill},
        {"repaired beyond the maximum", 6000.0f, false, 0.0f, 40.0f, greenFrame, greenFill},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* vehicle = PlacedVehicle(5);
        vehicle->mSelectionMask = 1;
        vehicle->mEnergy = c.energy;
        vehicle->mCarFireActive = c.carFire ? 1 : 0;
        vehicle->mFireIntensity = c.intensity;
        vehicle->DrawStatusBar();
        ASSERT_TRUE(Shown(vehicle->mEnergyBar));
        ASSERT_TRUE(Shown(vehicle->mEnergyBarFrame));
        // The frame is one pixel larger than the full bar on all sides: 42 x 5 around 40 x 3. It
        // keeps its size whatever the fill, and a bar of width 0 still counts as shown.
        ExpectRect(vehicle->mEnergyBarFrame, kX - 21.0f, kY - 5.0f, 42.0f, 5.0f, c.frame);
        ExpectRect(vehicle->mEnergyBar, kX - 20.0f, kY - 4.0f, c.fill, 3.0f, c.fillColour);
        vehicle->mCarFireActive = 0;

        // deselected, the bar goes
        vehicle->mSelectionMask = 0;
        vehicle->DrawStatusBar();
        EXPECT_FALSE(Shown(vehicle->mEnergyBar));
        EXPECT_FALSE(Shown(vehicle->mEnergyBarFrame));
        // Takes the vehicle out before the next case puts a new one at the same place.
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(VehicleStatusBarTest, TheEditorShowsEveryBarUnlessItsDisplayFlagHidesThem)
{
    QOR::Game::Destroy();
    // The pointer would otherwise refer to the destroyed game for the rest of the test.
    mGame = nullptr;
    EnterEditor();
    uint32_t flags = 0;
    // The hook captures the local by reference, so the later change of flags takes effect without
    // setting the hook again. It must not be called after this test's scope has ended.
    GetEditorHooks().displayFlags = [&flags] { return flags; };

    EVehicle* vehicle = PlacedVehicle(5);
    vehicle->DrawStatusBar();
    // The vehicle was never selected here, so the bar is shown because of the editor alone.
    EXPECT_TRUE(Shown(vehicle->mEnergyBar));
    flags = 0x8000;
    vehicle->DrawStatusBar();
    EXPECT_FALSE(Shown(vehicle->mEnergyBar));
    EXPECT_FALSE(Shown(vehicle->mEnergyBarFrame));
}

TEST_F(VehicleStatusBarTest, NothingIsPlacedWithoutEntityOrOutOfView)
{
    // without an entity no masks are made
    EVehicle* bare = AddVehicle(5);
    // Selected, so the missing entity is the only thing that keeps the bar away.
    bare->mSelectionMask = 1;
    bare->DrawStatusBar();
    EXPECT_EQ(bare->mEnergyBar, nullptr);

    // behind the camera: the bar and the number stay hidden
    EVehicle* behind = PlacedVehicle(5);
    behind->SetBaseSlot(3);
    behind->mSelectionMask = 1;
    // The entity and the vehicle are moved together, as in PlacedVehicle, so that the two
    // positions agree.
    behind->GetEntity()->SetPosition(kit::Vector(-1000.0f, 0.0f, 0.0f));
    behind->SetPosition(kit::Vector(-1000.0f, 0.0f, 0.0f));
    behind->DrawStatusBar();
    EXPECT_FALSE(Shown(behind->mEnergyBar));
    EXPECT_FALSE(Shown(behind->mNumberIcons[0]));
}

TEST_F(VehicleStatusBarTest, TheScenesDisplayUpdateDrawsTheVehiclesStatusBar)
{
    EVehicle* vehicle = PlacedVehicle(5);
    vehicle->mSelectionMask = 1;
    EGenericObject* object = vehicle;
    // DrawStatusBar isn't called directly in this test, so the bar can only come from the display
    // update, reached here through the base class pointer.
    object->UpdateDisplay(0.02f);
    EXPECT_TRUE(Shown(vehicle->mEnergyBar));
}
