/*
 * Tests the sound front end's handles and the event that removes a particle effect on a client.
 * The first test follows one counter through networked and local calls, with and without a game,
 * and then looks at which stops are queued. The second sends the event through an archive and runs
 * the copy that was read.
 */
#include "game/sound/EGameSound.h"
#include "game/controller/Game.h"
#include "game/events/MPControllerEvents.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "render/ParticleManager.h"

#include <gtest/gtest.h>

namespace
{

// A refused call leaves the counter at 1, so the first local call returns 2 * 1 + 1 = 3. After the
// reset the calls use 1 to 5 in turn and return 2, 5, 6, 9 and 11: twice the counter, plus one for
// local calls.
TEST(EGameSound, HandlesShareOneCounter)
{
    vxtest::ConsoleCapture console;
    EGameSound sound;
    // without a game controller the networked calls take no handle
    EXPECT_EQ(sound.PlaySample2D(BLWString(u"a.wav"), false), 0);
    EXPECT_EQ(sound.PlaySample3D(BLWString(u"a.wav"), 1.0f, 2.0f, 3.0f, false), 0);
    EXPECT_EQ(sound.PlaySample3DAndReplace(BLWString(u"a.wav"), BLWString(u"b.wav"), 0, 0, 0), 0);
    EXPECT_FALSE(sound.ReplaySample3D(2, 0, 0, 0, false));
    EXPECT_EQ(sound.GetCounter(), 1);
    // the local calls do not ask
    EXPECT_EQ(sound.PlaySample2DLocal(BLWString(u"a.wav"), false), 3);
    sound.Reset();

    QOR::Game::Create();
    EXPECT_EQ(sound.PlaySample2D(BLWString(u"a.wav"), false), 2);
    EXPECT_EQ(sound.PlaySample2DLocal(BLWString(u"a.wav"), true), 5);
    EXPECT_EQ(sound.PlaySample3D(BLWString(u"a.wav"), 1.0f, 2.0f, 3.0f, false), 6);
    EXPECT_EQ(sound.PlaySample3DLocalAt(BLWString(u"a.wav"), kit::Vector{}), 9);
    EXPECT_EQ(sound.PlaySample2DChain(BLWString(u"a.wav"), BLWString(u"b.wav")), 11);
    EXPECT_TRUE(EGameSound::IsNetworkHandle(6));
    EXPECT_FALSE(EGameSound::IsNetworkHandle(9));
    // a serving game mirrors the stop of an even handle, not of an odd one
    QOR::Game::GetInstance()->SetGameType(3);
    sound.StopSample(5);
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToClients().GetCount(), 0);
    sound.StopSample(2);
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToClients().GetCount(), 1);
    QOR::Game::Destroy();
}

TEST(MPRemoveParticleEffectEvent, DestroysTheMirroredEffect)
{
    NetInstallBitStreamFactory();
    ParticleManager* particles = ParticleManager::Create();
    ParticleEffect* mirrored = particles->CreateEffect("unitmove");
    mirrored->SetNetworkId(12);
    ParticleEffect* other = particles->CreateEffect("unitmove");

    MPRemoveParticleEffectEvent out(12);
    EMemoryArchive archive;
    ASSERT_TRUE(out.Write(&archive));
    MPRemoveParticleEffectEvent in;
    EMemoryArchive reader(*archive.GetStream());
    ASSERT_TRUE(in.Read(&reader));
    EXPECT_EQ(in.GetEffectId(), 12);
    MPRemoveParticleEffectEvent cut;
    EMemoryArchive empty;
    // Reading from an archive with no data reports failure instead of returning an event with a
    // made-up id.
    EXPECT_FALSE(cut.Read(&empty));

    in.Execute();
    EXPECT_FALSE(particles->IsLive(mirrored));
    EXPECT_TRUE(particles->IsLive(other));
    // an id nobody has changes nothing
    MPRemoveParticleEffectEvent(99).Execute();
    // The other effect was never given a network id, and id 0 must not match it either.
    MPRemoveParticleEffectEvent(0).Execute();
    EXPECT_EQ(particles->GetEffectCount(), 1);
    ParticleManager::Destroy();
}

} // namespace
