// The helicopter equipment: what Init builds per type, the hover sway, the
// rotor sound and dust, the stretcher rope and its band, destruction with a
// person on the stretcher, the save record and the network state.

#include "HelicopterTestFixture.h"

#include "game/events/MPHelicopterEvents.h"
#include "game/sound/EGameSound.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using archivecuts::Cut;
using archivecuts::Readable;
using helitest::HelicopterTest;
using helitest::TestLetDownOnRope;
using helitest::TestLiftWithRope;

namespace
{

// Checks the helicopter equipment by setting its public fields, calling one step such as
// UpdateRopeMesh or a whole Update, and reading back the fields, the stretcher entity, the sound
// handle and the dust effect. State that leaves a helicopter is written to a memory archive and
// read into a second helicopter placed elsewhere, so that restored values cannot be mistaken for
// the receiver's own. Cut archives show what a reader does when the data ends early. The network
// tests also give a vehicle a last-sent copy, against which WriteNetworkState compares and which
// it brings up to date when it writes.
const kit::Vector kAir(0.0f, 0.0f, 1000.0f);

// A missing entity or model gives an empty name, so a check on it fails with a message instead of
// crashing the test.
std::string ModelOf(const kit::Entity* entity)
{
    return entity != nullptr && entity->GetModel() != nullptr ? entity->GetModel()->GetFileName() : "";
}

// Only the text is lowered, so the part has to be given in lower case; an upper case letter in it
// would never match.
bool Contains(const std::string& text, const char* part)
{
    std::string lower = text;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find(part) != std::string::npos;
}

// A vertex's texture coordinates (at byte 12 of 24).
void TexCoords(const kit::MeshBuffer& mesh, int32_t index, float& u, float& v)
{
    float uv[2] = {0.0f, 0.0f};
    // Copies the bytes, since the vertex data is a plain byte array. With 24 bytes a vertex, the
    // pair of vertex 3 starts at 3 x 24 + 12 = 84.
    std::memcpy(uv, mesh.GetVertexData() + index * EVFHelicopter::kRopeVertexBytes + 12, sizeof(uv));
    u = uv[0];
    v = uv[1];
}

} // namespace

// ---- Init ----

TEST_F(HelicopterTest, OnlyTheAmbulanceHelicopterGetsARopeAndAHiddenEmptyStretcher)
{
    for (int32_t type : {16, 29})
    {
        SCOPED_TRACE(type);
        EVehicle* vehicle = AddHeli(type, kAir);
        EVFHelicopter& heli = Heli(vehicle);
        EXPECT_TRUE(heli.IsAircraft());
        EXPECT_EQ(heli.GetStretcher(), nullptr);
        EXPECT_EQ(heli.GetRopeMesh(), nullptr);
        EXPECT_FALSE(heli.HasRope());
        EXPECT_EQ(heli.mRotorSound, 0);
        EXPECT_EQ(heli.mRopePersonId, -1);
        // rope operations on a helicopter without a rope are ignored
        EPerson* person = AddPerson(kit::Vector(0, 0, 0));
        // None of these calls may create a stretcher, note the person or mark the rope active.
        // Callers can therefore issue them without asking for the helicopter's type first.
        heli.LowerRope(kit::Vector(0, 0, 0));
        heli.AttachRopePerson(person);
        heli.RaiseRope();
        heli.RaiseRopeAboveVehicle();
        EXPECT_FALSE(heli.mRopeActive);
        EXPECT_EQ(heli.mRopePersonId, -1);
        EXPECT_EQ(heli.GetStretcher(), nullptr);
        EXPECT_TRUE(heli.Update());
        EXPECT_FALSE(heli.CanLetDownRopePersonAt(nullptr, kit::Vector(0, 0, 0)));
    }

    EVehicle* ambulance = AddHeli(22, kAir);
    EVFHelicopter& heli = Heli(ambulance);
    ASSERT_NE(heli.GetStretcher(), nullptr);
    EXPECT_TRUE(heli.GetStretcher()->IsInvisible());
    EXPECT_TRUE(Contains(ModelOf(heli.GetStretcher()), "rhc_stretcher_empty"));
    ASSERT_NE(heli.GetRopeMesh(), nullptr);
    // Four vertices in a strip make two triangles, which is one flat band.
    EXPECT_EQ(heli.GetRopeMesh()->GetVertexCount(), 4);
    EXPECT_EQ(heli.GetRopeMesh()->GetLayout().stride, 24);
    EXPECT_EQ(heli.GetRopeMesh()->GetPrimitiveType(), kit::PrimitiveType::TriangleStrip);
    EXPECT_FALSE(heli.IsRopeVisible());
    EXPECT_FALSE(heli.mRopeActive);
    EXPECT_FLOAT_EQ(heli.mRopeLength, 0.0f);
}

// ---- Hover sway ----

TEST_F(HelicopterTest, TheSwayTurnsBackOnItsFortyThirdUpdateOnTheDrawnModelOnly)
{
    EVehicle* vehicle = AddHeli(16, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    const kit::Matrix3 own = vehicle->GetRotation();
    for (int32_t k = 0; k < 42; ++k)
        heli.UpdateHoverSway();
    // 42 steps of 0.07 give 2.94, still short of the turn. The 43rd gives 3.01 and flips the sign
    // of the step; the value is not clamped, so the 44th comes back through 2.94.
    EXPECT_NEAR(heli.mSwayPitch, 2.94f, 1e-4f);
    EXPECT_FLOAT_EQ(heli.mSwayPitchStep, 0.07f);
    heli.UpdateHoverSway();
    EXPECT_NEAR(heli.mSwayPitch, 3.01f, 1e-4f);
    EXPECT_FLOAT_EQ(heli.mSwayPitchStep, -0.07f);
    heli.UpdateHoverSway();
    EXPECT_NEAR(heli.mSwayPitch, 2.94f, 1e-4f);
    // the roll turns back once it passes 1.6 (on the 64th or 65th step, as
    // the float sum falls at 1.6)
    EXPECT_FLOAT_EQ(heli.mSwayRollStep, 0.025f);
    // 44 updates have been made so far. The loop adds 19 to reach 63, and 63 x 0.025 = 1.575.
    for (int32_t k = 44; k < 63; ++k)
        heli.UpdateHoverSway();
    EXPECT_NEAR(heli.mSwayRoll, 1.575f, 1e-4f);
    EXPECT_FLOAT_EQ(heli.mSwayRollStep, 0.025f);
    // If the 64th sum counts as past 1.6, the 65th step already comes back to 1.575; if not, the
    // 65th reaches 1.625 and turns there. The bounds 1.57 and 1.63 admit both, and the step is
    // negative either way.
    heli.UpdateHoverSway();
    heli.UpdateHoverSway();
    EXPECT_GT(heli.mSwayRoll, 1.57f);
    EXPECT_LT(heli.mSwayRoll, 1.63f);
    EXPECT_FLOAT_EQ(heli.mSwayRollStep, -0.025f);

    // the entity shows the sway; the vehicle's own rotation is untouched
    EXPECT_TRUE(vehicle->GetRotation().IsNear(own, 1e-6f));
    ASSERT_NE(vehicle->GetEntity(), nullptr);
    // The sway multiplies the vehicle's rotation from the left. Swapping the factors gives a
    // different matrix as soon as the vehicle is turned.
    const kit::Matrix3 expected = kit::EulerToMatrix(0.0f, heli.mSwayPitch, heli.mSwayRoll) * own;
    EXPECT_TRUE(vehicle->GetEntity()->GetRotationMatrix().IsNear(expected, 1e-5f));
    // Without this check a sway that never reached the entity could be missed if the expected
    // matrix were close to the vehicle's own.
    EXPECT_FALSE(vehicle->GetEntity()->GetRotationMatrix().IsNear(own, 1e-3f));
}

// A height of 10 above the ground still counts as landed.
TEST_F(HelicopterTest, ALandedHelicopterDoesNotSway)
{
    EVehicle* vehicle = AddHeli(16, kit::Vector(0, 0, 10));
    EVFHelicopter& heli = Heli(vehicle);
    ASSERT_TRUE(heli.IsLanded());
    for (int32_t k = 0; k < 5; ++k)
        heli.Update();
    EXPECT_FLOAT_EQ(heli.mSwayPitch, 0.0f);
    Place(*vehicle, kAir);
    heli.Update();
    // One update in the air gives exactly one step of 0.07, so the five on the ground left nothing
    // behind, neither in the angle nor in the step.
    EXPECT_NEAR(heli.mSwayPitch, 0.07f, 1e-6f);
}

// ---- Rotor sound ----

TEST_F(HelicopterTest, TheRotorLoopStartsOnlyAirborneAndSilentAndLandingKeepsIt)
{
    EVehicle* vehicle = AddHeli(16, kit::Vector(0, 0, 0));
    EVFHelicopter& heli = Heli(vehicle);
    AHelper* audio = AHelper::GetInstance();

    // landed: none
    heli.Update();
    EXPECT_EQ(heli.mRotorSound, 0);
    // the audio layer paused: none
    Place(*vehicle, kAir);
    // The helicopter is airborne from here on, so the paused audio is the one reason left for
    // silence.
    audio->Suspend(true);
    heli.Update();
    EXPECT_EQ(heli.mRotorSound, 0);
    audio->Suspend(false);

    heli.Update();
    const int32_t handle = heli.mRotorSound;
    ASSERT_GT(handle, 0);
    EXPECT_STREQ(heli.mRotorSoundName.GetText(), "mod:Audio/FX/Vehicles/Rotor01.wav");
    EXPECT_TRUE(heli.mRotorSoundLooped);
    EXPECT_FLOAT_EQ(audio->GetSampleVolume(handle), 0.3f);
    // Bound by reference, so the search at the end of the test sees the list as it is then, after
    // the handle has been taken out.
    const auto& attached = vehicle->GetAttachedSounds();
    EXPECT_NE(std::find(attached.begin(), attached.end(), handle), attached.end());

    // a playing loop is not started again, and landing does not stop it
    Play(handle, kAir);
    heli.Update();
    EXPECT_EQ(heli.mRotorSound, handle);
    Place(*vehicle, kit::Vector(0, 0, 0));
    heli.Update();
    EXPECT_TRUE(audio->IsSampleActive(handle));

    // a new sound replaces a playing one, which leaves the vehicle
    heli.PlayRotorSound(BLString("mod:Audio/FX/Vehicles/Rotor03.wav"), false);
    EXPECT_FALSE(audio->IsSampleActive(handle));
    EXPECT_NE(heli.mRotorSound, handle);
    EXPECT_FALSE(heli.mRotorSoundLooped);
    EXPECT_EQ(std::find(attached.begin(), attached.end(), handle), attached.end());
}

// Each case writes the record of one helicopter and reads it into another. The name and the loop
// flag come back in every case; whether a sound starts is decided separately.
TEST_F(HelicopterTest, ASavedRotorLoopRestartsOnLoadOnlyWhenItPlayedAndFromData)
{
    struct Case
    {
        const char* name;
        bool playing;
        bool restarts;
    };
    // A restart needs both a sound that was playing and a name under "mod:" or "base:". The last
    // case did play but names a file under "save:", so a record cannot make the loader open a path
    // outside the data.
    for (const Case& c :
         {Case{"mod:Audio/FX/Vehicles/Rotor01.wav", true, true}, Case{"base:Audio/rotor.wav", true, true},
          Case{"mod:Audio/FX/Vehicles/Rotor01.wav", false, false}, Case{"save:../rotor.wav", true, false}})
    {
        SCOPED_TRACE(c.name);
        EVehicle* vehicle = AddHeli(16, kAir);
        EVFHelicopter& heli = Heli(vehicle);
        heli.PlayRotorSound(BLString(c.name), true);
        if (c.playing)
            Play(heli.mRotorSound, kAir);
        EMemoryArchive archive;
        ASSERT_TRUE(heli.SerializeTo(&archive));

        EVehicle* loaded = AddHeli(16, kit::Vector(0, 3000, 1000));
        EVFHelicopter& fresh = Heli(loaded);
        auto readable = Readable(archive);
        ASSERT_TRUE(fresh.SerializeFrom(readable.get()));
        EXPECT_STREQ(fresh.mRotorSoundName.GetText(), c.name);
        EXPECT_TRUE(fresh.mRotorSoundLooped);
        if (c.restarts)
        {
            EXPECT_GT(fresh.mRotorSound, 0);
            // The reader starts a sample of its own; sharing the handle would let one helicopter
            // stop the other's sound.
            EXPECT_NE(fresh.mRotorSound, heli.mRotorSound);
        }
        else
            EXPECT_EQ(fresh.mRotorSound, 0);
    }
}

// The last-sent copy exists for comparison only, so reading a record into it must have no effect
// that can be heard or seen, and releasing it must not touch what the live helicopter holds.
TEST_F(HelicopterTest, ALastSentCopyStartsNoSoundAndLeavesTheLiveOnePlaying)
{
    EVehicle* vehicle = AddHeli(22, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    heli.Update();
    const int32_t handle = heli.mRotorSound;
    ASSERT_GT(handle, 0);
    Play(handle, kAir);
    heli.StartRotorDust(kit::Vector(0, 0, 0));
    heli.LowerRope(kit::Vector(0, 0, 0));

    // the copy is flagged, then reads the live helicopter's record
    auto* copy = new EVehicle(vehicle->GetPrototype());
    // The flag has to be set before the record is read, because reading is when the sound would
    // start and the stretcher would be made anew.
    copy->SetIsNetCopy(true);
    vehicle->SetNetCopy(copy);
    EMemoryArchive archive;
    ASSERT_TRUE(heli.SerializeTo(&archive));
    auto readable = Readable(archive);
    EVFHelicopter& sent = Heli(copy);
    const kit::Entity* ownStretcher = sent.GetStretcher();
    ASSERT_TRUE(sent.SerializeFrom(readable.get()));
    // The name arrives although no handle does: the copy knows which sound the record speaks of
    // without playing it.
    EXPECT_EQ(sent.mRotorSound, 0);
    EXPECT_FALSE(sent.mRotorSoundName.IsEmpty());
    EXPECT_TRUE(sent.mRopeActive);
    // its stretcher is not made anew, and its dust effect is not updated
    EXPECT_EQ(sent.GetStretcher(), ownStretcher);
    ASSERT_NE(sent.mDustEffect, nullptr);
    EXPECT_TRUE(sent.mDustEffect->IsUpdateSkipped());
    EXPECT_FALSE(heli.mDustEffect->IsUpdateSkipped());

    // even a copy that names the live sound leaves it playing
    sent.mRotorSound = handle;
    // The copy goes here, so neither it nor the reference to its equipment is used after this
    // line.
    mScene->ReleaseNetworkCopy(vehicle);
    EXPECT_TRUE(AHelper::GetInstance()->IsSampleActive(handle));
    EXPECT_TRUE(ParticleManager::GetInstance()->IsLive(heli.mDustEffect));
}

// ---- Rotor dust ----

TEST_F(HelicopterTest, TheDustPlaysAtTheVehicleAndGoesOnceFinished)
{
    EVehicle* vehicle = AddHeli(16, kit::Vector(100, 200, 0));
    EVFHelicopter& heli = Heli(vehicle);
    heli.StartRotorDust(kit::Vector(0, 0, 5));
    ParticleEffect* dust = heli.mDustEffect;
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->GetName(), "helidust01");
    // The argument is an offset from the vehicle: (100, 200, 0) plus (0, 0, 5).
    EXPECT_TRUE(dust->GetPosition().IsNear(kit::Vector(100, 200, 5), 1e-4f));
    // a second start replaces the first
    heli.StartRotorDust(kit::Vector(0, 0, 0));
    // The old effect is gone by now. The pointer serves only as a key for the lookup and must not
    // be dereferenced.
    EXPECT_FALSE(ParticleManager::GetInstance()->IsLive(dust));
    dust = heli.mDustEffect;
    // a continuous layer: the dust blows until it is finished
    dust->AddLayer(ParticleLayerDesc());
    heli.Update();
    EXPECT_EQ(heli.mDustEffect, dust);
    dust->SetFinished(true);
    heli.Update();
    // The pointer has to be cleared together with the effect, or the next update would work on a
    // destroyed one.
    EXPECT_EQ(heli.mDustEffect, nullptr);
    EXPECT_FALSE(ParticleManager::GetInstance()->IsLive(dust));
    // no event outside a network game
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);
}

// Game type 3 makes this side the server and type 4 the client. The same helicopter plays both
// parts, so its effect and the event list are reset in between.
TEST_F(HelicopterTest, AServerSendsTheDustAndAClientStartsItOnAircraftOnly)
{
    EVehicle* vehicle = AddHeli(29, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    mGame->SetGameType(3);
    ASSERT_TRUE(InNetworkGame() && InServingGame());
    heli.StartRotorDust(kit::Vector(0, 0, 0));
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    auto* sent = dynamic_cast<MPStartHeliDustEffectEvent*>(mGame->GetEventsToClients().GetAt(0));
    ASSERT_NE(sent, nullptr);
    // The number identifies the event on the wire, so sender and receiver have to agree on it.
    EXPECT_EQ(sent->GetWireId(), 46);
    EXPECT_EQ(sent->mVehicleId, vehicle->GetId());

    EMemoryArchive archive;
    ASSERT_TRUE(sent->Write(&archive));
    auto readable = Readable(archive);
    MPStartHeliDustEffectEvent received;
    ASSERT_TRUE(received.Read(readable.get()));
    EXPECT_EQ(received.mVehicleId, vehicle->GetId());

    // the client starts it without sending anything
    mGame->SetGameType(4);
    // The server's own event is still in the list; it has to go for the count of 0 below to show
    // that the client sent nothing.
    mGame->GetEventsToClients().Clear();
    // Clears the server's effect as well, so that the one found after Execute can only come from
    // the received event.
    ParticleManager::GetInstance()->DestroyEffect(heli.mDustEffect);
    heli.mDustEffect = nullptr;
    received.Execute();
    ASSERT_NE(heli.mDustEffect, nullptr);
    EXPECT_TRUE(heli.mDustEffect->GetPosition().IsNear(kAir, 1e-4f));
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // a vehicle whose equipment is no aircraft ignores it
    EVehicle* truck = AddHeli(0, kit::Vector(0, 500, 0));
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    MPStartHeliDustEffectEvent other(truck->GetId());
    other.Execute();
    // An identifier that no vehicle has must be ignored too, since a vehicle may be gone by the
    // time an event arrives.
    MPStartHeliDustEffectEvent missing(99999);
    missing.Execute();
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);

    // Sixteen bits end inside the vehicle's identifier, so Read has to report failure and not a
    // half-read number.
    auto cut = Cut(archive, 16);
    MPStartHeliDustEffectEvent damaged;
    EXPECT_FALSE(damaged.Read(cut.get()));
}

// ---- Stretcher rope ----

TEST_F(HelicopterTest, ARopeOfLengthHundredEndsSixtyBelowTheVehicleWithTheStretcherHundredBelow)
{
    // Both cameras look from the same place, 2000 away along x. The band turns towards the viewer,
    // so its width then lies along y, which the vertex checks below rely on.
    kit::GetMainCamera().SetPosition(kit::Vector(-2000, 0, 1000));
    mScene->GetCamera()->SetPosition(kit::Vector(-2000, 0, 1000));
    EVehicle* vehicle = AddHeli(22, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    heli.LowerRope(kit::Vector(0, 0, 0));
    ASSERT_TRUE(heli.mRopeActive);
    EXPECT_FALSE(heli.GetStretcher()->IsInvisible());
    heli.mRopeLength = 100.0f;
    heli.UpdateRopeMesh();
    // The rope starts 40 above the vehicle: 1000 + 40 = 1040. Less the length of 100 that gives
    // 940 for its end, and the stretcher hangs another 40 lower at 900.
    EXPECT_TRUE(heli.mRopeTop.IsNear(kit::Vector(0, 0, 1040), 1e-4f));
    EXPECT_TRUE(heli.mRopeBottom.IsNear(kit::Vector(0, 0, 940), 1e-4f));
    EXPECT_TRUE(heli.GetStretcher()->GetPosition().IsNear(kit::Vector(0, 0, 900), 1e-4f));
    EXPECT_TRUE(heli.IsRopeVisible());

    // a band 5 wide across the view, the texture repeating every 50
    const kit::MeshBuffer& mesh = *heli.GetRopeMesh();
    EXPECT_FLOAT_EQ((mesh.GetVertexPosition(1) - mesh.GetVertexPosition(0)).Length(), 5.0f);
    EXPECT_FLOAT_EQ((mesh.GetVertexPosition(3) - mesh.GetVertexPosition(2)).Length(), 5.0f);
    // Half of the width of 5 lies on either side of the rope's line.
    EXPECT_NEAR(std::fabs(mesh.GetVertexPosition(0).y), 2.5f, 1e-4f);
    EXPECT_NEAR(mesh.GetVertexPosition(2).z, 940.0f, 1e-4f);
    float u = 0.0f;
    float v = 0.0f;
    TexCoords(mesh, 0, u, v);
    EXPECT_FLOAT_EQ(u, 0.0f);
    // The texture runs from 0 at the lower end to length / 50 at the top, here 100 / 50 = 2.
    // Anchored at the lower end, it does not slide along the stretcher as the rope grows.
    EXPECT_FLOAT_EQ(v, 2.0f);
    TexCoords(mesh, 1, u, v);
    EXPECT_FLOAT_EQ(u, 1.0f);
    EXPECT_FLOAT_EQ(v, 2.0f);
    TexCoords(mesh, 3, u, v);
    EXPECT_FLOAT_EQ(v, 0.0f);
    // The colour follows 12 bytes of position and 8 of texture coordinates, so that of vertex 0
    // starts at byte 20.
    const uint8_t* colour = mesh.GetVertexData() + 20;
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[3], 255);

    // the stretcher turns with the vehicle while the rope is active
    const kit::Matrix3 turned = kit::EulerToMatrix(30.0f, 0.0f, 0.0f);
    vehicle->SetTransformRaw(kAir, turned);
    heli.UpdateStretcherRotation();
    EXPECT_TRUE(heli.GetStretcher()->GetRotationMatrix().IsNear(turned, 1e-5f));

    // Hiding undoes what LowerRope did: the active flag, the band and the stretcher go together.
    heli.HideRope();
    EXPECT_FALSE(heli.mRopeActive);
    EXPECT_FALSE(heli.IsRopeVisible());
    EXPECT_TRUE(heli.GetStretcher()->IsInvisible());
}

// The action at the head of the vehicle's list decides whether the rope moves. A let-down leaves
// it alone while the end is 15 from the target and moves it at 25; a lift moves it at either
// distance; with no action it stays.
TEST_F(HelicopterTest, TheRopeMovesUnderTheLiftAlwaysAndUnderTheLetDownBeyondTwenty)
{
    k7_tickspersecond.SetInt(10);
    struct Case
    {
        int32_t action; // 0 none, 1 let down, 2 lift
        float left;     // height of the rope end above its target
        float change;   // of the length, in steps
    };
    // A positive "left" puts the target below the rope's end, so the rope grows; a negative one
    // puts it above, so the rope shortens. For {1, 25, 1} the end is at 740 and the target at 715,
    // and the length goes from 300 to 300 plus one step.
    const Case cases[] = {
        {1, 15.0f, 0.0f}, {1, 25.0f, 1.0f},   {2, 15.0f, 1.0f},   {2, 25.0f, 1.0f},
        {0, 25.0f, 0.0f}, {1, -25.0f, -1.0f}, {2, -15.0f, -1.0f}, {1, -15.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " left " << c.left);
        EVehicle* vehicle = AddHeli(22, kAir);
        EVFHelicopter& heli = Heli(vehicle);
        if (c.action == 1)
            SetHead<TestLetDownOnRope>(vehicle);
        else if (c.action == 2)
            SetHead<TestLiftWithRope>(vehicle);
        heli.LowerRope(kit::Vector(0, 0, 0));
        heli.mRopeLength = 300.0f;
        heli.UpdateRopeMesh();
        // the end hangs at 740
        heli.mRopeTarget.z = heli.mRopeBottom.z - c.left;
        // The rope runs at 200 a second, so one update moves it by that times the length of a
        // tick. Working it out here keeps the check tied to the tick rate set above.
        const float step = 200.0f * TickSeconds();
        ASSERT_GT(step, 0.0f);
        heli.Update();
        EXPECT_NEAR(heli.mRopeLength, 300.0f + c.change * step, 1e-3f);
        // The end has to follow the new length within the same update: top at 1040 less the
        // length.
        EXPECT_NEAR(heli.mRopeBottom.z, 1040.0f - heli.mRopeLength, 1e-3f);
    }
}

// Three heights are derived from the vehicle at 1000: 1000 itself with an empty stretcher, 900
// with a person on it and 1030 for the raise above the vehicle, which ignores the person's extra
// 100.
TEST_F(HelicopterTest, RaisingTheRopeStopsHundredLowerWithAPersonAndArrivesWithinForty)
{
    EVehicle* vehicle = AddHeli(22, kit::Vector(10, 20, 1000));
    EVFHelicopter& heli = Heli(vehicle);
    EPerson* person = AddPerson(kit::Vector(10, 20, 0));
    EXPECT_FALSE(heli.HasRopePerson());
    heli.RaiseRope();
    EXPECT_TRUE(heli.mRopeActive);
    EXPECT_TRUE(heli.mRopeTarget.IsNear(kit::Vector(10, 20, 1000), 1e-4f));

    heli.AttachRopePerson(person);
    EXPECT_TRUE(heli.HasRopePerson());
    EXPECT_EQ(heli.mRopePersonId, person->GetId());
    EXPECT_TRUE(Contains(ModelOf(heli.GetStretcher()), "rhc_stretcher_full"));
    heli.RaiseRope();
    EXPECT_TRUE(heli.mRopeTarget.IsNear(kit::Vector(10, 20, 900), 1e-4f));
    heli.RaiseRopeAboveVehicle();
    EXPECT_TRUE(heli.mRopeTarget.IsNear(kit::Vector(10, 20, 1030), 1e-4f));

    // Passing null takes the person off: the identifier returns to -1 and the stretcher to its
    // empty model.
    heli.AttachRopePerson(nullptr);
    EXPECT_EQ(heli.mRopePersonId, -1);
    EXPECT_FALSE(heli.HasRopePerson());
    EXPECT_TRUE(Contains(ModelOf(heli.GetStretcher()), "rhc_stretcher_empty"));

    // The tolerance is strict and applies on both sides: 39.9 above or below counts as arrived,
    // while exactly 40 does not.
    for (const auto& [offset, arrived] :
         {std::pair{39.9f, true}, std::pair{-39.9f, true}, std::pair{40.0f, false}, std::pair{-45.0f, false}})
    {
        heli.mRopeBottom.z = heli.mRopeTarget.z + offset;
        EXPECT_EQ(heli.IsRopeAtTarget(), arrived) << offset;
    }
}

// ---- Destruction ----

TEST_F(HelicopterTest, AWreckSetsThePersonOnTheStretcherDownInjuredBelowIt)
{
    EVehicle* vehicle = AddHeli(22, kit::Vector(300, 400, 800));
    vehicle->SetHeightOffset(800.0f);
    EVFHelicopter& heli = Heli(vehicle);
    EPerson* person = AddPerson(kit::Vector(0, 0, 0));
    // Being listed as transported, hidden and tied to the vehicle is the state of a person on
    // board. Destruction has to undo all three, or the person would stay hidden in a wreck.
    ASSERT_TRUE(vehicle->AddTransported(person));
    person->Hide();
    person->SetVehicle(vehicle);
    heli.LowerRope(kit::Vector(300, 400, 0));
    heli.AttachRopePerson(person);
    heli.mRopeLength = 200.0f;
    heli.UpdateRopeMesh();
    // This update starts the rotor loop, whose handle is kept below because the release clears the
    // way to check it through the helicopter.
    heli.Update();
    Play(heli.mRotorSound, vehicle->GetPosition());
    const int32_t sound = heli.mRotorSound;
    ASSERT_GT(sound, 0);

    heli.OnDestroyed();
    // The identifier is 0 here, where an empty rope elsewhere has -1. HasRopePerson is false for
    // both, so code should ask it and not compare with one of the values.
    EXPECT_EQ(heli.mRopePersonId, 0);
    EXPECT_FALSE(heli.HasRopePerson());
    EXPECT_EQ(vehicle->GetNumTransported(), 0);
    EXPECT_FALSE(person->IsHidden());
    EXPECT_EQ(person->GetVehicle(), nullptr);
    EXPECT_GE(person->mLifeState, 1);
    // The person comes down at the helicopter's x and y, not at the place (0, 0) where it was
    // added.
    EXPECT_FLOAT_EQ(person->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(person->GetPosition().y, 400.0f);
    EXPECT_EQ(vehicle->GetPlacement(), EGenericObject::kPlacementPhysics);
    // the helicopter part is released
    EXPECT_EQ(heli.GetStretcher(), nullptr);
    EXPECT_EQ(heli.GetRopeMesh(), nullptr);
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(sound));
    EXPECT_TRUE(heli.mParts.empty());
    // nothing to lower any more
    heli.LowerRope(kit::Vector(0, 0, 0));
    EXPECT_EQ(heli.GetStretcher(), nullptr);
}

// ---- Save record ----

TEST_F(HelicopterTest, TheRecordRoundTripsWithoutTheSpotTargetAndRemakesTheDustAndStretcher)
{
    EVehicle* vehicle = AddHeli(22, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    EPerson* person = AddPerson(kit::Vector(0, 0, 0));
    heli.LowerRope(kit::Vector(5, 6, 7));
    heli.AttachRopePerson(person);
    heli.mRopeLength = 123.0f;
    heli.UpdateRopeMesh();
    for (int32_t k = 0; k < 10; ++k)
        heli.UpdateHoverSway();
    heli.mSpotPosition = kit::Vector(11, 12, 13);
    // A value unlike any default, so that the zero vector found after loading shows that the
    // target is not part of the record.
    heli.mSpotTarget = kit::Vector(21, 22, 23);
    heli.StartRotorDust(kit::Vector(0, 0, 0));
    EMemoryArchive archive;
    ASSERT_TRUE(heli.SerializeTo(&archive));

    // Stands 5000 to the side, so the rope ends compared below have to come from the record and
    // cannot match by being worked out from this vehicle's position.
    EVehicle* other = AddHeli(22, kit::Vector(0, 5000, 1000));
    EVFHelicopter& fresh = Heli(other);
    auto readable = Readable(archive);
    ASSERT_TRUE(fresh.SerializeFrom(readable.get()));
    EXPECT_EQ(fresh.mRopePersonId, person->GetId());
    EXPECT_FLOAT_EQ(fresh.mSwayPitch, heli.mSwayPitch);
    EXPECT_FLOAT_EQ(fresh.mSwayPitchStep, heli.mSwayPitchStep);
    EXPECT_FLOAT_EQ(fresh.mSwayRoll, heli.mSwayRoll);
    EXPECT_FLOAT_EQ(fresh.mSwayRollStep, heli.mSwayRollStep);
    EXPECT_TRUE(fresh.mSpotPosition.IsNear(kit::Vector(11, 12, 13), 1e-5f));
    EXPECT_TRUE(fresh.mSpotTarget.IsNear(kit::Vector(0, 0, 0), 1e-5f));
    EXPECT_FLOAT_EQ(fresh.mRopeLength, 123.0f);
    EXPECT_TRUE(fresh.mRopeTop.IsNear(heli.mRopeTop, 1e-4f));
    EXPECT_TRUE(fresh.mRopeBottom.IsNear(heli.mRopeBottom, 1e-4f));
    EXPECT_TRUE(fresh.mRopeSide.IsNear(heli.mRopeSide, 1e-4f));
    EXPECT_TRUE(fresh.mRopeView.IsNear(heli.mRopeView, 1e-4f));
    EXPECT_TRUE(fresh.mRopeActive);
    EXPECT_TRUE(fresh.mRopeTarget.IsNear(kit::Vector(5, 6, 7), 1e-5f));
    ASSERT_NE(fresh.mDustEffect, nullptr);
    EXPECT_EQ(fresh.mDustEffect->GetName(), "helidust01");
    // Unlike the last-sent copy, a helicopter that is really loaded keeps its dust running.
    EXPECT_FALSE(fresh.mDustEffect->IsUpdateSkipped());
    // The model follows from the restored person: an occupied stretcher has to look full without a
    // further AttachRopePerson.
    EXPECT_TRUE(Contains(ModelOf(fresh.GetStretcher()), "rhc_stretcher_full"));
}

// The record has to be read to its end before any of it is applied, since a half-applied one would
// leave a rope without its length or an effect that nobody owns.
TEST_F(HelicopterTest, ACutRecordIsRefusedAndChangesNothing)
{
    EVehicle* vehicle = AddHeli(22, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    heli.LowerRope(kit::Vector(5, 6, 7));
    heli.mRopeLength = 123.0f;
    heli.StartRotorDust(kit::Vector(0, 0, 0));
    EMemoryArchive archive;
    ASSERT_TRUE(heli.SerializeTo(&archive));

    EVehicle* other = AddHeli(22, kit::Vector(0, 5000, 1000));
    EVFHelicopter& fresh = Heli(other);
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    // The cuts run from an empty record to one that lacks just its last 8 bits. The same
    // helicopter takes all of them, so a trace left by one refusal would show in the next round
    // too.
    for (int32_t bits : {0, 20, 200, static_cast<int32_t>(archive.GetSize()) - 8})
    {
        SCOPED_TRACE(bits);
        auto cut = Cut(archive, bits);
        EXPECT_FALSE(fresh.SerializeFrom(cut.get()));
        EXPECT_FALSE(fresh.mRopeActive);
        EXPECT_FLOAT_EQ(fresh.mRopeLength, 0.0f);
        EXPECT_EQ(fresh.mDustEffect, nullptr);
        // The count catches an effect that was created during the read and then dropped without
        // being destroyed.
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    }
}

// ---- Network state ----

class HelicopterNetTest : public HelicopterTest
{
protected:
    // A helicopter with its last-sent copy: a vehicle of the same prototype
    // outside the scene, which deletes it with the vehicle.
    EVehicle* Replicated(int32_t type, const kit::Vector& at, bool searchlight = false)
    {
        EVehicle* vehicle = AddHeli(type, at, searchlight);
        vehicle->SetNetCopy(new EVehicle(vehicle->GetPrototype()));
        return vehicle;
    }
    // Needs a vehicle that went through Replicated, as the copy's equipment is returned by
    // reference. On the sending side it shows what was last sent, on the receiving side the last
    // values received.
    static EVFHelicopter& Sent(EVehicle* vehicle) { return Heli(EActor::AsVehicle(vehicle->GetNetCopy())); }
};

// Mode 0 only asks how urgent an update is: it writes nothing and leaves the last-sent copy alone,
// so every call here is measured against the same untouched copy.
TEST_F(HelicopterNetTest, TheProbeWeighsTheRopeLengthAndTheSpotOnlyWhileTheLightIsOn)
{
    EVehicle* vehicle = Replicated(22, kAir, true);
    EVFHelicopter& heli = Heli(vehicle);
    EMemoryArchive probe;
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 0);
    struct Case
    {
        float change;
        int32_t priority;
    };
    // The result grows with the distance from the last-sent length: 1 is too little to matter, 30
    // and 50 give 1, and 60 gives 2.
    for (const Case& c : {Case{1.0f, 0}, Case{30.0f, 1}, Case{50.0f, 1}, Case{60.0f, 2}})
    {
        heli.mRopeLength = c.change;
        EXPECT_EQ(heli.WriteNetworkState(&probe, 0), c.priority) << c.change;
    }
    // Each field goes back to its sent value before the next is tried, or its priority would mask
    // the other's.
    heli.mRopeLength = 0.0f;
    EXPECT_EQ(probe.GetSize(), 0);

    // the spot: unchanged while the light is off
    heli.mSpotTarget = kit::Vector(500, 0, 0);
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 0);
    vehicle->SetType4LightsState(1);
    ASSERT_TRUE(vehicle->IsSearchlightOn());
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 2);
    // The spot is weighed by distance as well: 500 gave 2 above, 50 gives 1.
    heli.mSpotTarget = kit::Vector(50, 0, 0);
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 1);
    heli.mSpotTarget = kit::Vector(0, 0, 0);

    // discrete fields
    heli.mRopeActive = true;
    // A flag or an identifier has no small change, so any difference gives the higher priority at
    // once.
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 2);
    heli.mRopeActive = false;
    heli.mRopePersonId = 7;
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 2);
}

TEST_F(HelicopterNetTest, AModeOneDeltaCarriesEveryFieldToTheReceiver)
{
    EVehicle* sender = Replicated(22, kAir, true);
    EVFHelicopter& heli = Heli(sender);
    EPerson* person = AddPerson(kit::Vector(0, 0, 0));
    // The light has to be on for the spot's target to count as changed and go into the delta.
    sender->SetType4LightsState(1);
    heli.LowerRope(kit::Vector(0, 0, 0));
    heli.mRopeLength = 300.0f;
    heli.AttachRopePerson(person);
    heli.mSpotTarget = kit::Vector(400, 10, 0);

    EMemoryArchive full;
    EXPECT_EQ(heli.WriteNetworkState(&full, 1), 1);
    // marks of a byte each, a bool (one bit), a float, an int, a vector
    EXPECT_EQ(full.GetSize(), 4 * 8 + 1 + 32 + 32 + 96);
    // Writing also stores the values in the last-sent copy, which is why the second call finds
    // nothing to send.
    EXPECT_TRUE(Sent(sender).mRopeActive);
    EXPECT_FLOAT_EQ(Sent(sender).mRopeLength, 300.0f);
    EXPECT_EQ(Sent(sender).mRopePersonId, person->GetId());
    EXPECT_TRUE(Sent(sender).mSpotTarget.IsNear(kit::Vector(400, 10, 0), 1e-5f));
    // nothing left to send
    EMemoryArchive again;
    EXPECT_EQ(heli.WriteNetworkState(&again, 1), 0);
    // The marks are written even when no field follows them, so the size does not tell whether
    // there was a change; the return value of 0 does.
    EXPECT_EQ(again.GetSize(), 4 * 8);

    EVehicle* receiver = Replicated(22, kit::Vector(0, 5000, 1000));
    EVFHelicopter& mirror = Heli(receiver);
    auto readable = Readable(full);
    mirror.ReadNetworkState(readable.get());
    EXPECT_TRUE(mirror.mRopeActive);
    // The received length goes into the receiver's copy as the goal, while the length on show
    // stays at 0 and is brought there by InterpolateNetworkState.
    EXPECT_FLOAT_EQ(Sent(receiver).mRopeLength, 300.0f);
    // the shown length snapped to the previous target and approaches the new
    EXPECT_FLOAT_EQ(mirror.mRopeLength, 0.0f);
    // The bound ends the loop if the length never arrives. The exact comparison works because the
    // approach ends on the target itself.
    for (int32_t frame = 0; frame < 1000 && mirror.mRopeLength != 300.0f; ++frame)
        mirror.InterpolateNetworkState();
    EXPECT_FLOAT_EQ(mirror.mRopeLength, 300.0f);
    EXPECT_EQ(mirror.mRopePersonId, person->GetId());
    EXPECT_TRUE(Contains(ModelOf(mirror.GetStretcher()), "rhc_stretcher_full"));
    EXPECT_TRUE(mirror.mSpotTarget.IsNear(kit::Vector(400, 10, 0), 1e-5f));

    // the rope goes: the receiver hides it; a person it does not know is none
    mirror.UpdateReplica();
    EXPECT_TRUE(mirror.IsRopeVisible());
    heli.HideRope();
    // No person has this identifier, so the receiver must fall back to -1 and not keep a number it
    // cannot resolve.
    heli.mRopePersonId = 99999;
    EMemoryArchive hidden;
    EXPECT_EQ(heli.WriteNetworkState(&hidden, 1), 1);
    auto readHidden = Readable(hidden);
    mirror.ReadNetworkState(readHidden.get());
    EXPECT_FALSE(mirror.mRopeActive);
    EXPECT_FALSE(mirror.IsRopeVisible());
    EXPECT_TRUE(mirror.GetStretcher()->IsInvisible());
    EXPECT_EQ(mirror.mRopePersonId, -1);
}

// Nobody with the identifier 42 was added, yet it is sent as it stands: the writer does not look
// the person up. In mode 2 the delta is 4 marks and one int, 64 bits, and the last-sent copy is
// updated as in mode 1.
TEST_F(HelicopterNetTest, ThePersonIsAPlainIdentifierInEveryWritingMode)
{
    EVehicle* sender = Replicated(22, kAir);
    EVFHelicopter& heli = Heli(sender);
    heli.mRopePersonId = 42;
    EMemoryArchive marks;
    EXPECT_EQ(heli.WriteNetworkState(&marks, 2), 1);
    EXPECT_EQ(marks.GetSize(), 4 * 8 + 32);
    EXPECT_EQ(Sent(sender).mRopePersonId, 42);
}

TEST_F(HelicopterNetTest, ACutDeltaStopsTheReaderWhereItEnds)
{
    EVehicle* sender = Replicated(22, kAir, true);
    EVFHelicopter& heli = Heli(sender);
    sender->SetType4LightsState(1);
    heli.LowerRope(kit::Vector(0, 0, 0));
    heli.mRopeLength = 300.0f;
    heli.mRopePersonId = 5;
    heli.mSpotTarget = kit::Vector(400, 10, 0);
    EMemoryArchive full;
    ASSERT_EQ(heli.WriteNetworkState(&full, 1), 1);

    // cut inside the length: the flag arrived, nothing after it
    EVehicle* receiver = Replicated(22, kit::Vector(0, 5000, 1000));
    EVFHelicopter& mirror = Heli(receiver);
    // These 33 bits hold the mark and bit of the flag, then the mark and half of the float for the
    // length.
    auto cut = Cut(full, 8 + 1 + 8 + 16);
    mirror.ReadNetworkState(cut.get());
    EXPECT_TRUE(mirror.mRopeActive);
    // The half-read length must not be stored, and the person and the spot behind it keep their
    // defaults.
    EXPECT_FLOAT_EQ(Sent(receiver).mRopeLength, 0.0f);
    EXPECT_EQ(mirror.mRopePersonId, -1);
    EXPECT_TRUE(mirror.mSpotTarget.IsNear(kit::Vector(0, 0, 0), 1e-5f));
    // an empty delta changes nothing
    auto empty = Cut(full, 0);
    mirror.ReadNetworkState(empty.get());
    // The flag was set by the cut delta before this one, so an empty delta does not reset it
    // either.
    EXPECT_TRUE(mirror.mRopeActive);
}
