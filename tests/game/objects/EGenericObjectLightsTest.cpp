// The generic object's light sources, its particle effect and the sounds
// that follow it.

#include "../scene/PrototypeTestFixture.h"
#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPObjectEffectEvents.h"
#include "game/map/ELightSource.h"
#include "game/objects/EGenericObject.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "render/GameEntities.h"
#include "support/VxTest.h"

#include <array>
#include <memory>
#include <vector>

namespace
{

class ObjectLightsTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        NetInstallBitStreamFactory();
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
    }
    void TearDown() override
    {
        mObjects.clear();
        mScene->Clear();
        mPrototype.reset();
        QOR::Game::Destroy();
        AHelper::Destroy();
        PrototypeTest::TearDown();
    }

    // A prototype light of that type existing in those burn stages.
    void AddLight(int32_t type, int32_t stages)
    {
        PrototypeLight* light = mPrototype->AddLight(nullptr);
        light->mLightType = type;
        light->mBurnStatus = stages;
    }

    EGenericObject* MakeObject(int32_t type = kActorObject)
    {
        mObjects.push_back(std::make_unique<EGenericObject>(type, mPrototype.get()));
        return mObjects.back().get();
    }

    // The object's light source of that prototype light id, or null.
    static const ELightSource* Source(const EGenericObject& object, int32_t id)
    {
        for (const auto& source : object.GetLights())
        {
            if (source->GetLightId() == id)
                return source.get();
        }
        return nullptr;
    }

    static QOR::Game* Serve(int32_t gameType)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(gameType);
        game->GetEventsToClients().Clear();
        return game;
    }

    std::unique_ptr<EPrototype> mPrototype =
        std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"lamp"),
                                     BLWString(u"mod:Prototypes/Objects/lamp.k7p"));
    std::vector<std::unique_ptr<EGenericObject>> mObjects;
};

TEST_F(ObjectLightsTest, OnlyLightsOfTheBurnStageGetASourceAndRememberedStatesSurviveStages)
{
    AddLight(0, 1); // id 1: intact only
    AddLight(0, 3); // id 2: intact and half burned
    AddLight(0, 4); // id 3: burned out only
    EGenericObject* object = MakeObject();
    ASSERT_EQ(object->GetLights().size(), 2u);
    EXPECT_NE(Source(*object, 1), nullptr);
    EXPECT_NE(Source(*object, 2), nullptr);
    EXPECT_EQ(Source(*object, 3), nullptr);
    // every light is remembered, on, the one without a source too
    EXPECT_EQ(object->mLightStates, (std::map<int32_t, uint8_t>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(object->mLightsDirty);

    // light 3 switched off while it has no source
    object->SetLightState(3, 0);
    object->SetLightState(2, 0);
    EXPECT_FALSE(Source(*object, 2)->IsEnabled());

    object->SetBurnStage(2);
    object->CreateLights();
    ASSERT_EQ(object->GetLights().size(), 1u);
    EXPECT_FALSE(Source(*object, 2)->IsEnabled());

    // back at stage 4 the remembered off is applied to the new source
    object->SetBurnStage(4);
    object->CreateLights();
    ASSERT_EQ(object->GetLights().size(), 1u);
    ASSERT_NE(Source(*object, 3), nullptr);
    EXPECT_FALSE(Source(*object, 3)->IsEnabled());
    EXPECT_EQ(object->mLightStates, (std::map<int32_t, uint8_t>{{1, 1}, {2, 0}, {3, 0}}));
}

TEST_F(ObjectLightsTest, RememberedStatesAreAlignedWithThePrototypesLights)
{
    AddLight(0, 1);
    AddLight(0, 1);
    EGenericObject* object = MakeObject();
    // too many: rebuilt from the prototype's lights, each keeping its state
    object->mLightStates = {{1, 0}, {7, 0}, {8, 1}};
    object->CreateLights();
    EXPECT_EQ(object->mLightStates, (std::map<int32_t, uint8_t>{{1, 0}, {2, 1}}));
    EXPECT_FALSE(Source(*object, 1)->IsEnabled());
    EXPECT_TRUE(Source(*object, 2)->IsEnabled());

    // too few: the missing ones come on, the others keep theirs
    object->mLightStates = {{2, 0}};
    object->CreateLights();
    EXPECT_EQ(object->mLightStates, (std::map<int32_t, uint8_t>{{1, 1}, {2, 0}}));

    // deleting frees the sources and switches every remembered state off
    object->DeleteLights();
    EXPECT_TRUE(object->GetLights().empty());
    EXPECT_EQ(object->mLightStates, (std::map<int32_t, uint8_t>{{1, 0}, {2, 0}}));
}

TEST_F(ObjectLightsTest, FlashingValuesAreDrawnOncePerRebuildInOrder)
{
    AddLight(0, 1);
    AddLight(2, 1);
    const struct
    {
        int32_t type;
        bool withOffset;
    } kCases[] = {{kActorObject, false}, {kActorVehicle, true}};
    for (const auto& c : kCases)
    {
        // the object draws the two minutes and, for a vehicle, the phase;
        // then each light draws its flicker time
        BLSRand(1234);
        const int32_t s1 = BLRand() % 60;
        const int32_t s2 = BLRand() % 60;
        const float t = c.withOffset ? static_cast<float>(BLRand()) / 32767.0f : 0.0f;
        const float flicker1 = static_cast<float>(BLRand() % 100 + 60);
        const float flicker2 = static_cast<float>(BLRand() % 100 + 60);
        const int32_t next = BLRand();

        BLSRand(1234);
        EGenericObject* object = MakeObject(c.type);
        ASSERT_EQ(object->GetLights().size(), 2u);
        for (const auto& source : object->GetLights())
        {
            EXPECT_EQ(source->GetMorningTime(), (std::array<int32_t, 3>{7, s1, 0}));
            EXPECT_EQ(source->GetEveningTime(), (std::array<int32_t, 3>{19, s2, 0}));
            EXPECT_FLOAT_EQ(source->GetFlashPhase(), t) << c.type;
        }
        EXPECT_FLOAT_EQ(object->GetLights()[0]->GetFlickerTimer(), flicker1);
        EXPECT_FLOAT_EQ(object->GetLights()[1]->GetFlickerTimer(), flicker2);
        EXPECT_EQ(BLRand(), next) << c.type;
    }
}

TEST_F(ObjectLightsTest, LightTypeSwitchesQueueOnlyWhenALightMatchedAndThisMachineServes)
{
    AddLight(1, 1); // brake light
    AddLight(3, 1); // headlight
    EGenericObject* object = MakeObject(kActorVehicle);

    // single player: switched, nothing queued
    Serve(0);
    object->SetBrakeLights(1);
    EXPECT_TRUE(Source(*object, 1)->GetTypeSwitch(1));
    EXPECT_TRUE(object->GetLightChanges().empty());

    QOR::Game* game = Serve(3);
    // no type-2 light: nothing for the network, the switch is kept
    object->SetBlueLights(true);
    EXPECT_TRUE(object->AreBlueLightsOn());
    EXPECT_TRUE(object->GetLightChanges().empty());

    object->SetType3LightsState(1);
    object->SetBrakeLights(0);
    object->SetType4LightsState(1);
    EXPECT_TRUE(Source(*object, 2)->GetTypeSwitch(3));
    EXPECT_FALSE(Source(*object, 1)->GetTypeSwitch(1));
    using Change = std::pair<uint8_t, uint8_t>;
    EXPECT_EQ(object->GetLightChanges(), (std::vector<Change>{{3, 1}, {1, 0}}));
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // a client switches but queues nothing
    game->SetGameType(4);
    object->ResetNetworkState();
    object->SetType3LightsState(0);
    EXPECT_FALSE(Source(*object, 2)->GetTypeSwitch(3));
    EXPECT_TRUE(object->GetLightChanges().empty());
}

TEST_F(ObjectLightsTest, UpdateLightsRebuildsAfterAPrototypeChangeAndSkipsHiddenCellsInAGame)
{
    AddLight(0, 1);
    EGenericObject* object = MakeObject();
    object->UpdateLights(false);
    ASSERT_EQ(object->GetLights().size(), 1u);
    // a standard light that always shines comes on at its first update
    EXPECT_TRUE(object->GetLights()[0]->IsOn());
    const ELightSource* first = object->GetLights()[0].get();

    // a light added to the prototype: rebuilt before the update
    AddLight(0, 1);
    object->UpdateLights(false);
    ASSERT_EQ(object->GetLights().size(), 2u);
    EXPECT_NE(object->GetLights()[0].get(), first);
    EXPECT_TRUE(object->GetLights()[0]->IsOn());
    EXPECT_TRUE(object->GetLights()[1]->IsOn());

    // in a game an object with an entity off the visible cells waits for
    // a forced update
    Serve(0);
    auto entity = std::make_unique<kit::Entity>();
    object->SetEntity(entity.get());
    object->Hide();
    // fresh lights are dark until their first update
    object->CreateLights();
    object->UpdateLights(false);
    EXPECT_FALSE(object->GetLights()[0]->IsOn());
    object->UpdateLights(true);
    EXPECT_TRUE(object->GetLights()[0]->IsOn());
    object->SetEntity(nullptr);
}

// ---- Particle effect ----

class ObjectParticleTest : public ObjectLightsTest
{
protected:
    // effects here are made of the layers each test gives them
    void SetUp() override
    {
        ObjectLightsTest::SetUp();
        RemoveShippedEmitters();
    }
    // A particle-effect object whose emitter carries an effect with the
    // layers (minimum detail each).
    // Registered: the scene makes and owns it.
    EGenericObject* MakeParticleObject(const std::vector<int32_t>& minDetails, bool registered = false)
    {
        mPrototype->SetParticle(true);
        mPrototype->mModelName = BLWString(u"smoke");
        EGenericObject* object =
            registered ? static_cast<EGenericObject*>(mScene->CreateObject(mPrototype.get(), -1))
                       : MakeObject();
        if (object == nullptr)
            return nullptr;
        if (!registered)
            object->LoadModel(static_cast<const char*>(nullptr));
        mEffect = object->GetParticleEffect();
        EXPECT_NE(mEffect, nullptr);
        if (mEffect == nullptr)
            return object;
        mEffect->SetDetailLevel(2);
        for (int32_t i = 0; i < static_cast<int32_t>(minDetails.size()); ++i)
        {
            ParticleLayerDesc layer;
            layer.mBirthRate = 10.0f * static_cast<float>(i + 1);
            layer.mStartSpeed = 1.0f;
            layer.mEndSpeed = 2.0f;
            layer.mStartSize = 3.0f;
            layer.mEndSize = 4.0f;
            layer.mDetail = minDetails[static_cast<size_t>(i)];
            mEffect->AddLayer(layer);
            mEffect->SetLayerState(i, false, false);
        }
        return object;
    }

    ParticleEffect* mEffect = nullptr;
};

TEST_F(ObjectParticleTest, ObjectsWithoutAnEffectAreStoppedButNotFinished)
{
    EGenericObject* object = MakeObject();
    EXPECT_EQ(object->GetParticleEffect(), nullptr);
    EXPECT_TRUE(object->IsParticleEffectStopped());
    EXPECT_FALSE(object->IsParticleEffectFinished());
    Serve(3);
    object->StartParticleEffect();
    object->ScaleParticleEffect(2.0f);
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToClients().GetCount(), 0);
}

TEST_F(ObjectParticleTest, FinishedWhenStoppedLayerlessOrNoRunningLayerAtTheDetailLevel)
{
    EGenericObject* layerless = MakeParticleObject({});
    ASSERT_NE(mEffect, nullptr);
    EXPECT_TRUE(layerless->IsParticleEffectFinished());

    EGenericObject* object = MakeParticleObject({1, 3});
    ASSERT_NE(mEffect, nullptr);
    EXPECT_FALSE(object->IsParticleEffectStopped());
    EXPECT_TRUE(object->IsParticleEffectFinished());
    // a layer above the detail level does not count
    mEffect->SetLayerState(1, true, true);
    EXPECT_TRUE(object->IsParticleEffectFinished());
    // live particles of a counting layer do
    mEffect->SetLayerState(0, false, true);
    EXPECT_FALSE(object->IsParticleEffectFinished());
    mEffect->SetLayerState(0, true, false);
    EXPECT_FALSE(object->IsParticleEffectFinished());
    object->StopParticleEffect();
    EXPECT_TRUE(object->IsParticleEffectStopped());
    EXPECT_TRUE(object->IsParticleEffectFinished());
    object->StartParticleEffect();
    EXPECT_FALSE(object->IsParticleEffectStopped());
    EXPECT_EQ(mEffect->GetStartCount(), 1);
}

TEST_F(ObjectParticleTest, ControlEventsAreQueuedOnlyByTheServingSide)
{
    EGenericObject* object = MakeParticleObject({0}, true);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(mEffect, nullptr);
    QOR::Game* game = Serve(0);
    object->PauseParticleEffect();
    EXPECT_TRUE(mEffect->IsPaused());
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    game->SetGameType(3);
    object->StartParticleEffect();
    object->StopParticleEffect();
    object->PauseParticleEffect();
    object->ResumeParticleEffect();
    const int32_t kIds[] = {kMPStartParticleEffectEvent, kMPStopParticleEffectEvent,
                            kMPPauseParticleEffectEvent, kMPResumeParticleEffectEvent};
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* event = static_cast<MPObjectParticleEvent*>(game->GetEventsToClients().GetAt(i));
        EXPECT_EQ(event->GetWireId(), kIds[i]);
        EXPECT_EQ(event->mObjectId, object->GetId());
    }

    // on a client the events run the operation on the object, queuing
    // nothing
    game->SetGameType(4);
    game->GetEventsToClients().Clear();
    MPStopParticleEffectEvent(object->GetId()).Execute();
    EXPECT_TRUE(mEffect->IsStopped());
    MPStartParticleEffectEvent(object->GetId()).Execute();
    EXPECT_FALSE(mEffect->IsStopped());
    MPPauseParticleEffectEvent(object->GetId()).Execute();
    EXPECT_TRUE(mEffect->IsPaused());
    MPResumeParticleEffectEvent(object->GetId()).Execute();
    EXPECT_FALSE(mEffect->IsPaused());
    // through the wire, and a damaged event refused with its id kept
    EMemoryArchive archive;
    ASSERT_TRUE(MPPauseParticleEffectEvent(object->GetId()).Write(&archive));
    EMemoryArchive reader(*archive.GetStream());
    MPPauseParticleEffectEvent received;
    ASSERT_TRUE(received.Read(&reader));
    EXPECT_EQ(received.mObjectId, object->GetId());
    EXPECT_FALSE(received.Read(&reader));
    EXPECT_EQ(received.mObjectId, object->GetId());
    MPStopParticleEffectEvent(object->GetId() + 100).Execute();
    EXPECT_FALSE(mEffect->IsStopped());
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
}

TEST_F(ObjectParticleTest, ScalingUsesTheStoredBasesAndLeavesLayersWithoutOne)
{
    EGenericObject* object = MakeParticleObject({0, 0, 0});
    ASSERT_NE(mEffect, nullptr);
    // only two bases stored (an older prototype or a save game)
    object->mParticleLayerBase = {{5.0f, 1.0f, 2.0f, 3.0f, 4.0f}, {6.0f, 10.0f, 20.0f, 30.0f, 40.0f}};
    object->ScaleParticleEffect(2.0f);
    object->ScaleParticleSpeed(0.5f);
    object->ScaleParticleSize(3.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(0)->GetDesc().mBirthRate, 10.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(1)->GetDesc().mBirthRate, 12.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(1)->GetDesc().mStartSpeed, 5.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(1)->GetDesc().mEndSpeed, 10.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(1)->GetDesc().mStartSize, 90.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(1)->GetDesc().mEndSize, 120.0f);
    // the third layer keeps what it had
    EXPECT_FLOAT_EQ(mEffect->GetLayer(2)->GetDesc().mBirthRate, 30.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(2)->GetDesc().mStartSpeed, 1.0f);
    EXPECT_FLOAT_EQ(mEffect->GetLayer(2)->GetDesc().mEndSize, 4.0f);

    object->SetParticleDirection(1.0f, 2.0f, 3.0f);
    for (int32_t i = 0; i < 3; ++i)
    {
        const kit::Vector& d = mEffect->GetLayer(i)->GetDesc().mDirection;
        EXPECT_EQ((std::vector<float>{d.x, d.y, d.z, d.w}), (std::vector<float>{1.0f, 2.0f, 3.0f, 1.0f}));
    }
}

// ---- Attached sounds ----

TEST_F(ObjectLightsTest, NetworkedSoundsAreSentWhenServingAndEndedOnesLeaveTheRing)
{
    auto* object = static_cast<EGenericObject*>(mScene->CreateObject(mPrototype.get(), -1));
    ASSERT_NE(object, nullptr);
    QOR::Game* game = Serve(3);
    AHelper* audio = AHelper::Create();
    for (int32_t handle : {2, 5, 6})
        audio->StartSample(handle, kit::Vector(0.0f, 0.0f, 0.0f));
    object->AttachSound(2);
    object->AttachSound(5); // odd: local only
    object->AttachSound(6);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 2);
    auto* sent = static_cast<MPAttachSoundEvent*>(game->GetEventsToClients().GetAt(1));
    EXPECT_EQ(sent->GetWireId(), kMPAttachSoundEvent);
    EXPECT_EQ(sent->mObjectId, object->GetId());
    EXPECT_EQ(sent->mHandle, 6);

    object->SetPositionXYZ(100.0f, 200.0f, 0.0f);
    audio->EndSample(5);
    object->UpdateAttachedSounds();
    EXPECT_EQ(object->GetAttachedSounds(), (std::deque<int32_t>{2, 6}));
    EXPECT_FLOAT_EQ(audio->GetSamplePosition(6).x, 100.0f);
    EXPECT_FLOAT_EQ(audio->GetSamplePosition(2).y, 200.0f);

    // the event on a client attaches without sending again
    EMemoryArchive archive;
    ASSERT_TRUE(sent->Write(&archive));
    game->SetGameType(4);
    game->GetEventsToClients().Clear();
    EMemoryArchive reader(*archive.GetStream());
    MPAttachSoundEvent received;
    ASSERT_TRUE(received.Read(&reader));
    received.Execute();
    EXPECT_EQ(object->GetAttachedSounds(), (std::deque<int32_t>{2, 6, 6}));
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // a damaged event is refused and keeps its fields
    EMemoryArchive shortArchive;
    shortArchive.WriteInt(17);
    EMemoryArchive shortReader(*shortArchive.GetStream());
    MPAttachSoundEvent damaged(3, 4);
    EXPECT_FALSE(damaged.Read(&shortReader));
    EXPECT_EQ(damaged.mObjectId, 3);
    EXPECT_EQ(damaged.mHandle, 4);

    // without the audio layer nothing plays any more
    AHelper::Destroy();
    object->UpdateAttachedSounds();
    EXPECT_TRUE(object->GetAttachedSounds().empty());
}

} // namespace
