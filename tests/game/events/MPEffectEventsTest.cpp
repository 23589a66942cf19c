// Free-standing particle effects mirrored to the clients: the run event's
// wire form and what a client does with it, and the actions' broadcast.

#include "game/events/MPEffectEvents.h"
#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// The least that makes EAction concrete: fixed answers for its three overrides, so that a test can
// call BroadcastParticleEffect, which comes from the base class, without a real action.
class EffectAction : public EAction
{
public:
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionEffectForTest"; }
    int32_t Update() override { return kActionRunning; }
};

// Sets up what the event needs beside the scene: a particle manager, where Execute makes and finds
// effects, and the string table the effect's name travels through.
class MPEffectEventsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mParticles = ParticleManager::Create();
        EArchiveStringTable::Create();
    }
    void TearDown() override
    {
        // Goes before the scene, the reverse of SetUp; mParticles must not be used after this.
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    // A quarter turn about the vertical axis.
    static kit::Matrix3 QuarterTurn()
    {
        return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 1.5707964f);
    }

    static void ExpectSameRotation(const kit::Matrix3& a, const kit::Matrix3& b)
    {
        // The rotation goes from matrix to quaternion and back on the way, so the elements agree
        // only within rounding.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << i;
    }

    ParticleManager* mParticles = nullptr;
};

TEST_F(MPEffectEventsTest, TheRunEventCarriesIdNameAndPlacement)
{
    ParticleEffect* effect = mParticles->CreateEffect("sparks");
    effect->SetNetworkId(7);
    effect->SetPosition(kit::Vector(10.0f, -20.0f, 3.5f));
    effect->SetRotation(QuarterTurn());

    MPRunParticleEffectEvent out(*effect);
    EXPECT_EQ(out.GetWireId(), 79);
    EMemoryArchive archive;
    // Write puts down the payload without the wire id. Six letters take seven bytes in a table
    // string, and the sum below is 313 bits.
    ASSERT_TRUE(out.Write(&archive));
    // id 32, new table string 1 + 8 x 7, vector 96, quaternion 128
    EXPECT_EQ(archive.GetSize(), 32 + 1 + 8 * 7 + 96 + 128);

    // the reader's table is its own
    EArchiveStringTable::Destroy();
    // Both ends share one process and one table here; left as it was, the table would already know
    // "sparks" from the writing.
    EArchiveStringTable::Create();
    MPRunParticleEffectEvent in;
    EMemoryArchive reader(*archive.GetStream());
    ASSERT_TRUE(in.Read(&reader));
    EXPECT_EQ(in.mEffectId, 7);
    EXPECT_STREQ(in.mEffectName.GetText(), "sparks");
    EXPECT_FLOAT_EQ(in.mPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(in.mPosition.y, -20.0f);
    EXPECT_FLOAT_EQ(in.mPosition.z, 3.5f);
    // Compared as matrices, since a quaternion and its negative stand for the same rotation.
    ExpectSameRotation(in.mOrientation.ToMatrix(), QuarterTurn());
}

TEST_F(MPEffectEventsTest, ADamagedRunEventIsRefusedAndChangesNothing)
{
    ParticleEffect* effect = mParticles->CreateEffect("sparks");
    effect->SetNetworkId(7);
    MPRunParticleEffectEvent out(*effect);
    EMemoryArchive archive;
    ASSERT_TRUE(out.Write(&archive));
    const int32_t bits = archive.GetSize();
    // Rounded up to whole bytes: 313 bits need 40.
    std::vector<char> bytes(static_cast<size_t>((bits + 7) / 8));
    archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));

    // every cut short of the whole event fails and keeps the defaults
    for (int32_t cut : {0, 16, 40, 33 + 8 * 7, bits - 1})
    {
        // An attempt that got past the name may have entered it in the table, so each cut starts
        // with an empty one.
        EArchiveStringTable::Destroy();
        EArchiveStringTable::Create();
        EMemoryArchive part;
        // Of the 313 bits the cuts leave nothing, half the id, part of the name, id and name
        // without a position (89 bits), and all but the last bit.
        part.AppendBits(bytes.data(), cut);
        MPRunParticleEffectEvent in;
        EXPECT_FALSE(in.Read(&part)) << cut;
        // With 89 bits the id and the name arrive whole, yet they must not show in the event: Read
        // takes over all fields or none.
        EXPECT_EQ(in.mEffectId, -1) << cut;
        EXPECT_TRUE(in.mEffectName.IsEmpty()) << cut;
        EXPECT_FLOAT_EQ(in.mPosition.x, 0.0f) << cut;
        EXPECT_FLOAT_EQ(in.mOrientation.w, 1.0f) << cut;
    }
}

TEST_F(MPEffectEventsTest, AClientMakesTheEffectOnceAndRestartsItAfterwards)
{
    MPRunParticleEffectEvent event;
    event.mEffectId = 12;
    event.mEffectName = BLString("sparks");
    event.mPosition = kit::Vector(1.0f, 2.0f, 3.0f);
    event.mOrientation = kit::Quaternion::FromMatrix(QuarterTurn());

    event.Execute();
    ASSERT_EQ(mParticles->GetEffectCount(), 1);
    ParticleEffect* made = mParticles->FindEffectByNetworkId(12);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "sparks");
    EXPECT_FLOAT_EQ(made->GetPosition().y, 2.0f);
    ExpectSameRotation(made->GetRotation(), QuarterTurn());
    EXPECT_EQ(made->GetRestartCount(), 0);

    // the same id again: moved and restarted, no second effect
    event.mPosition = kit::Vector(5.0f, 6.0f, 7.0f);
    event.mOrientation = kit::Quaternion();
    event.Execute();
    EXPECT_EQ(mParticles->GetEffectCount(), 1);
    EXPECT_FLOAT_EQ(made->GetPosition().x, 5.0f);
    // Checked through the pointer from the first run: the same object was moved.
    ExpectSameRotation(made->GetRotation(), kit::Matrix3::Identity());
    EXPECT_EQ(made->GetRestartCount(), 1);

    // an event without a name still makes an effect (the manager's stand-in
    // for a name it cannot load) under its network id
    MPRunParticleEffectEvent nameless;
    nameless.mEffectId = 13;
    nameless.Execute();
    EXPECT_EQ(mParticles->GetEffectCount(), 2);
    EXPECT_NE(mParticles->FindEffectByNetworkId(13), nullptr);
}

TEST_F(MPEffectEventsTest, OnlyAServingMachineBroadcastsAnActionsEffect)
{
    EffectAction action;
    ParticleEffect* effect = mParticles->CreateEffect("smoke");
    effect->SetPosition(kit::Vector(4.0f, 5.0f, 6.0f));

    // no controller, then a game type that does not serve
    action.BroadcastParticleEffect(effect);
    QOR::Game* game = StartGame(0);
    action.BroadcastParticleEffect(effect);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
    // A broadcast that goes nowhere must not use up an id either, or the numbers below would not
    // start at 1.
    EXPECT_EQ(effect->GetNetworkId(), 0);

    for (int32_t type : {3, 7, 9, 12})
    {
        game->SetGameType(type);
        // Emptied for each type so that the count of one belongs to this round's call.
        game->GetEventsToClients().Clear();
        action.BroadcastParticleEffect(effect);
        ASSERT_EQ(game->GetEventsToClients().GetCount(), 1) << type;
        auto* event = static_cast<MPRunParticleEffectEvent*>(game->GetEventsToClients().GetAt(0));
        EXPECT_EQ(event->GetWireId(), 79);
        // the id given once is kept
        EXPECT_EQ(event->mEffectId, 1) << type;
        EXPECT_STREQ(event->mEffectName.GetText(), "smoke");
        EXPECT_FLOAT_EQ(event->mPosition.z, 6.0f);
    }
    EXPECT_EQ(effect->GetNetworkId(), 1);
    // the next effect gets the next id
    ParticleEffect* second = mParticles->CreateEffect("smoke");
    action.BroadcastParticleEffect(second);
    EXPECT_EQ(second->GetNetworkId(), 2);
    // A null effect adds nothing: the two events counted next are the one from type 12, the last
    // round, and the one for the second effect.
    action.BroadcastParticleEffect(nullptr);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 2);
}

} // namespace
