/*
 * Runs the music player against soundtrack lists written as XML and tones generated on the spot,
 * and checks which piece sits on which channel, in which state and at what volume. A test writes
 * its files before LoadSoundtracks reads the list, then PlaySoundtrack starts a piece. After that
 * mLevel asks for another piece, Step runs the updates in which the player notices it, and Play
 * consumes the streams. The last tests check the committed sound files and play the shipped list
 * in the same way.
 */
#include "MusicTestFixture.h"

#include "ge_baselib/CommandManager.h"

#include <cmath>

// The world settings own it in the program; the audio tests stand in.
ConsoleVar k7_musiclevel("k7_musiclevel", 0.0f, 0);

namespace
{

using musictest::MusicTest;

// The entry mid leaves out its level and relies on the default of 0.5. The levels are not in
// ascending order, so the choice cannot rest on file order. Every next names the piece's own id,
// which makes the piece loop.
constexpr char kThreeLevels[] = R"(<soundtracks>
  <soundtrack name="calm">
    <music file="mod:Audio/low.wav" level="0.0" id="low" next="low"/>
    <music file="mod:Audio/mid.wav" id="mid" next="mid"/>
    <music file="mod:Audio/high.wav" level="1.0" id="high" next="high"/>
    <music file="mod:Audio/up.wav" level="0.55" id="up" next="up"/>
  </soundtrack>
</soundtracks>)";

// Seconds of the stream not yet read. The position runs ahead of what has been heard by the amount
// buffered, about three seconds for an Ogg stream that has just started.
float RemainingOf(const AStream* stream)
{
    float position = 0.0f;
    stream->GetTime(position);
    return stream->GetDuration() - position;
}

TEST_F(MusicTest, FadeToMillibelFollowsTheLogarithmicCurve)
{
    // The values fit 2500 * (ln(1 + (e - 1) * v) - 1) with the fraction cut off. For 0.5 the
    // logarithm is 0.6201, which gives -949.7 and so -949.
    const std::pair<float, int32_t> cases[] = {
        {0.0f, -2500}, {0.25f, -1606}, {0.5f, -949}, {0.75f, -430}, {1.0f, 0}};
    for (const auto& [volume, millibel] : cases)
        EXPECT_EQ(EMusicManager::FadeToMillibel(volume), millibel) << volume;
}

TEST_F(MusicTest, LoadingSkipsIncompleteEntriesAndKeepsTheFirstOfEachName)
{
    // The soundtrack without a name and the music without a file are dropped, the second
    // transition to 0.7 loses to the first, and ONE counts as a duplicate of one because names
    // compare without case.
    WriteSoundtracks(R"(<root>
  <soundtrack><music file="mod:Audio/low.wav"/></soundtrack>
  <soundtrack name="one">
    <music level="0.2" id="nofile"/>
    <music file="mod:Audio/low.wav" id="a" next="b">
      <transition target="0.7" mode="FADE_SYNC" file="mod:Audio/bridge.wav"/>
      <transition target="0.7" mode="shortfade_start"/>
      <transition mode="whatever"/>
    </music>
  </soundtrack>
  <soundtrack name="ONE"><music file="mod:Audio/other.wav"/></soundtrack>
</root>)");
    mMusic->LoadSoundtracks();
    ASSERT_EQ(mMusic->GetSoundtrackCount(), 1);
    const MusicSoundtrack* one = mMusic->FindSoundtrack("One");
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->mEntries.size(), 1u);
    const MusicEntry& entry = *one->mEntries[0];
    EXPECT_EQ(entry.mFile, BLWString(u"mod:Audio/low.wav"));
    EXPECT_FLOAT_EQ(entry.mLevel, 0.5f);
    EXPECT_EQ(entry.mNext, BLString("b"));
    ASSERT_EQ(entry.mTransitions.size(), 2u);
    // Transitions are keyed by their target as a float and at() needs the exact value, so the text
    // 0.7 has to parse to the same number as 0.7f.
    const MusicTransition& bridged = entry.mTransitions.at(0.7f);
    EXPECT_EQ(bridged.mMode, kMusicFadeSync);
    EXPECT_EQ(bridged.mFile, BLWString(u"mod:Audio/bridge.wav"));
    // The transition without a target lands on the key 0.5, and its unknown mode falls back to a
    // plain start instead of dropping the transition.
    const MusicTransition& plain = entry.mTransitions.at(0.5f);
    EXPECT_EQ(plain.mMode, kMusicStart);
    EXPECT_TRUE(plain.mFile.IsEmpty());
}

TEST_F(MusicTest, AMissingFileLoadsNothingAndSaysSo)
{
    mMusic->LoadSoundtracks();
    EXPECT_EQ(mMusic->GetSoundtrackCount(), 0);
    EXPECT_TRUE(mConsole->Has("?Could not open mod:Audio/Soundtracks/soundtracks.xml"));
}

TEST_F(MusicTest, ASoundtrackStartsThePieceOfTheNearestLevelNotAbove)
{
    WriteSoundtracks(kThreeLevels);
    for (const char* name : {"low.wav", "mid.wav", "high.wav", "up.wav"})
        WriteWaveTone(name, 22050);
    mMusic->LoadSoundtracks();
    // A level may exceed the request by about 0.01 and still count: 0.49 takes mid at 0.5, while
    // 0.48 falls back to low. At 0.52 the piece at 0.55 is too far above, and -0.5 lies below them
    // all.
    const std::pair<float, const char*> cases[] = {
        {0.48f, "low"}, {0.49f, "mid"}, {0.5f, "mid"}, {0.52f, "mid"}, {1.2f, "high"}, {-0.5f, "(none)"},
    };
    for (const auto& [level, piece] : cases)
    {
        // Clearing the console on each pass means the check after the loop sees the output of the
        // last case alone, so -0.5 has to stay last in the table.
        mConsole->Forget();
        mMusic->PlaySoundtrack("CALM", level, false);
        EXPECT_EQ(PieceOn(0), BLString(piece)) << level;
        // The level variable takes the request unclamped, even 1.2 or -0.5, and also when no piece
        // is found.
        EXPECT_FLOAT_EQ(mLevel->GetFloat(), level);
        EXPECT_EQ(mMusic->GetCurrentSoundtrackName(), BLString("calm"));
        if (Channel(0).mStream != nullptr)
        {
            EXPECT_EQ(Channel(0).mState, EMusicManager::kPlaying);
            EXPECT_TRUE(Channel(0).mStream->GetLoop()) << "next names the piece itself";
        }
    }
    EXPECT_TRUE(mConsole->Has("?No music entry found for level -0.500000"));
    // a name that is not loaded changes nothing but the level
    mMusic->PlaySoundtrack("storm", 0.3f, false);
    EXPECT_EQ(mMusic->GetCurrentSoundtrackName(), BLString("calm"));
    EXPECT_FLOAT_EQ(mLevel->GetFloat(), 0.3f);
}

TEST_F(MusicTest, LevelChangesBelowAStepOfFiveHundredthsAreIgnored)
{
    WriteSoundtracks(kThreeLevels);
    for (const char* name : {"low.wav", "mid.wav", "high.wav", "up.wav"})
        WriteWaveTone(name, 22050 * 4);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("calm", 0.5f, false);
    Step(0);
    // 0.53 is 0.03 away from the level being played, less than the step. The two updates add up to
    // 199 ms, so the check that comes every 100 ms has run and turned the change down.
    mLevel->SetFloat(0.53f);
    Step(99);
    Step(100);
    EXPECT_EQ(PieceOn(0), BLString("mid"));
    EXPECT_FLOAT_EQ(mMusic->GetLevel(), 0.5f);
    // As floats, 0.55f - 0.5f is 0.050000012, a hair above 0.05f, so this change just gets
    // through.
    mLevel->SetFloat(0.55f);
    Step(50);
    EXPECT_EQ(PieceOn(0), BLString("mid")) << "not within 100 ms";
    Step(50);
    // no transition: everything stops and the piece starts on channel 0
    EXPECT_EQ(PieceOn(0), BLString("up"));
    EXPECT_EQ(Channel(0).mState, EMusicManager::kPlaying);
    EXPECT_EQ(Channel(1).mStream, nullptr);
    EXPECT_EQ(Channel(2).mStream, nullptr);
    EXPECT_FLOAT_EQ(mMusic->GetLevel(), 0.55f);
}

TEST_F(MusicTest, ASyncedFadeStartsTheNewPieceWhereTheOldOneWas)
{
    WriteSoundtracks(R"(<s><soundtrack name="t">
  <music file="mod:Audio/a.ogg" level="0" id="a" next="a"><transition target="1" mode="fade_sync"/></music>
  <music file="mod:Audio/b.ogg" level="1" id="b" next="b"/>
</soundtrack></s>)");
    WriteOggTone("a.ogg", 12.0);
    WriteOggTone("b.ogg", 12.0, 550.0);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("t", 0.0f, false);
    Step(0);
    // After two seconds of playing, the read position is past three seconds because of the buffer.
    // A piece started from its beginning would read about 3.0, so the check on old keeps a restart
    // and a synced start apart.
    Play(2.0);
    float old = 0.0f;
    ASSERT_TRUE(Channel(0).mStream->GetTime(old));
    ASSERT_GT(old, 3.0f);

    mLevel->SetFloat(1.0f);
    Step(100);
    // channel 0 plays at full volume, so the last free channel takes it
    EXPECT_EQ(mMusic->GetCurrentChannel(), 2);
    ASSERT_EQ(PieceOn(2), BLString("b"));
    EXPECT_EQ(Channel(2).mState, EMusicManager::kFadeInLong);
    EXPECT_EQ(Channel(0).mState, EMusicManager::kFadeOutLong);
    float started = 0.0f;
    ASSERT_TRUE(Channel(2).mStream->GetTime(started));
    // the new stream has filled its three-second buffer from the old place
    const float buffered = 16.0f * 4134.0f / 22050.0f;
    EXPECT_NEAR(started, old + buffered, 0.1f);

    // 2.5 s in, 5 s out
    Step(1250);
    // Halfway through the 2500 ms fade in the volume is 0.5, and after the same 1250 ms of a 5000
    // ms fade out it is 1 - 0.25. The two do not add up to one while they cross.
    EXPECT_NEAR(Channel(2).mVolume, 0.5f, 1e-4f);
    EXPECT_NEAR(Channel(0).mVolume, 0.75f, 1e-4f);
    int32_t millibel = 0;
    ASSERT_TRUE(Channel(2).mStream->GetVolume(millibel));
    EXPECT_EQ(millibel, -949);
    Step(1250);
    Step(100);
    EXPECT_EQ(Channel(2).mState, EMusicManager::kPlaying);
    Step(2500);
    // With this step 5200 ms have gone by since the fades began, past the 5000 ms of the long fade
    // out.
    Step(100);
    EXPECT_EQ(Channel(0).mStream, nullptr) << "faded out and released";
    EXPECT_EQ(Channel(0).mState, EMusicManager::kIdle);
}

TEST_F(MusicTest, ABridgeHandsOverThreeSecondsBeforeItsEndAndIsReleasedAfterIt)
{
    WriteSoundtracks(R"(<s><soundtrack name="t">
  <music file="mod:Audio/a.ogg" level="0" id="a" next="a">
    <transition target="1" mode="fade_start" file="mod:Audio/bridge.ogg"/>
  </music>
  <music file="mod:Audio/b.ogg" level="1" id="b" next="b"/>
</soundtrack></s>)");
    WriteOggTone("a.ogg", 12.0);
    WriteOggTone("b.ogg", 12.0, 550.0);
    WriteOggTone("bridge.ogg", 8.0, 660.0);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("t", 0.0f, false);
    Step(0);
    mLevel->SetFloat(1.0f);
    Step(100);
    // A bridge plays under an entry with the id -1 that is in no soundtrack, and its next carries
    // the id of the piece the level asked for.
    ASSERT_EQ(PieceOn(2), BLString("-1"));
    EXPECT_EQ(Channel(2).mState, EMusicManager::kFadeInLong);
    EXPECT_EQ(Channel(2).mEntry->mNext, BLString("b"));
    EXPECT_EQ(Channel(0).mState, EMusicManager::kFadeOutLong);

    float before = 0.0f;
    float lastWithout = 100.0f;
    int32_t follower = -1;
    // The loop brackets the moment of the hand-over. The remaining time is taken between Play and
    // Step, because Step is what lets the player act on it: before ends as the value the update
    // acted on, lastWithout as the last one it let pass. The limit of 80 passes ends the wait when
    // no follower turns up.
    for (int32_t i = 0; i < 80 && follower < 0; ++i)
    {
        Play(0.25);
        before = RemainingOf(Channel(2).mStream);
        Step(250);
        for (int32_t c = 0; c < 3; ++c)
        {
            if (PieceOn(c) == BLString("b"))
                follower = c;
        }
        if (follower < 0)
            lastWithout = before;
    }
    ASSERT_EQ(follower, 1) << "the free channel beside the bridge";
    EXPECT_LE(before, 3.0f);
    EXPECT_GT(lastWithout, 3.0f);
    EXPECT_EQ(Channel(1).mState, EMusicManager::kFadeInLong);
    EXPECT_EQ(mMusic->GetCurrentChannel(), 1);
    EXPECT_EQ(PieceOn(2), BLString("-1"));
    // With next rewritten to stop, the bridge no longer points to b, which already plays on
    // channel 1 and must not be started again when the bridge ends.
    EXPECT_EQ(Channel(2).mEntry->mNext, BLString("stop"));

    for (int32_t i = 0; i < 40 && Channel(2).mStream != nullptr; ++i)
    {
        Play(0.25);
        Step(250);
    }
    EXPECT_EQ(Channel(2).mStream, nullptr) << "the bridge ends without a follower of its own";
    EXPECT_EQ(PieceOn(1), BLString("b"));
    EXPECT_EQ(Channel(1).mState, EMusicManager::kPlaying);
}

TEST_F(MusicTest, AWaveBridgeHandsOverAtTheFirstUpdate)
{
    WriteSoundtracks(R"(<s><soundtrack name="t">
  <music file="mod:Audio/a.wav" level="0" id="a" next="a">
    <transition target="1" mode="shortfade_start" file="mod:Audio/bridge.wav"/>
  </music>
  <music file="mod:Audio/b.wav" level="1" id="b" next="b"/>
</soundtrack></s>)");
    for (const char* name : {"a.wav", "b.wav", "bridge.wav"})
        WriteWaveTone(name, 22050 * 5);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("t", 0.0f, false);
    Step(0);
    mLevel->SetFloat(1.0f);
    Step(100);
    ASSERT_EQ(PieceOn(2), BLString("-1"));
    EXPECT_EQ(Channel(2).mState, EMusicManager::kFadeInShort);
    EXPECT_EQ(Channel(0).mState, EMusicManager::kFadeOutShort);
    // Nothing has been played between these steps and the bridge is five seconds long, yet the
    // next update hands over. The three seconds an Ogg bridge waits for do not hold back a wave
    // file.
    Step(100);
    EXPECT_EQ(PieceOn(1), BLString("b"));
    EXPECT_EQ(Channel(1).mState, EMusicManager::kFadeInLong);
    EXPECT_EQ(Channel(2).mEntry->mNext, BLString("stop"));
}

TEST_F(MusicTest, AnInterludeReturnsToThePieceBeforeIt)
{
    // PREV stands for the id to return to. With no transition on a, the change to b is a plain
    // start on channel 0.
    WriteSoundtracks(R"(<s><soundtrack name="t">
  <music file="mod:Audio/a.wav" level="0" id="a" next="a"/>
  <music file="mod:Audio/b.wav" level="0.5" id="b" next="PREV"/>
</soundtrack>
<soundtrack name="loop"><music file="mod:Audio/a.wav"/></soundtrack></s>)");
    WriteWaveTone("a.wav", 22050 * 6);
    WriteWaveTone("b.wav", 22050);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("t", 0.0f, false);
    EXPECT_EQ(mMusic->GetReturnId(), BLString("a"));
    Step(0);
    mLevel->SetFloat(0.5f);
    Step(100);
    ASSERT_EQ(PieceOn(0), BLString("b"));
    EXPECT_FALSE(Channel(0).mStream->GetLoop());
    EXPECT_EQ(mMusic->GetReturnId(), BLString("a")) << "a piece going back is no place to return to";
    for (int32_t i = 0; i < 20 && PieceOn(0) == BLString("b"); ++i)
    {
        Play(0.25);
        Step(100);
    }
    EXPECT_EQ(PieceOn(0), BLString("a"));
    EXPECT_EQ(Channel(0).mState, EMusicManager::kPlaying);
    // Both levels drop back to that of a. If mLevel stayed at 0.5, the next check would find it
    // 0.5 away from the level played and start b again.
    EXPECT_FLOAT_EQ(mMusic->GetLevel(), 0.0f);
    EXPECT_FLOAT_EQ(mLevel->GetFloat(), 0.0f);

    // neither id nor next: the empty next names the empty id, so it loops
    mMusic->PlaySoundtrack("loop", 0.5f, false);
    ASSERT_NE(Channel(0).mStream, nullptr);
    EXPECT_TRUE(Channel(0).mStream->GetLoop());
    mMusic->PlaySoundtrack("loop", 0.5f, true);
    EXPECT_FALSE(Channel(0).mStream->GetLoop()) << "unless the caller says no loop";
}

TEST_F(MusicTest, TheMusicVolumeAtZeroPausesTheChannelsAndBringsThemBack)
{
    WriteSoundtracks(kThreeLevels);
    WriteWaveTone("mid.wav", 22050 * 4);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("calm", 0.5f, false);
    Step(0);
    AHelper::GetInstance()->SetMusicVolume(0.0f, false);
    Step(100);
    EXPECT_EQ(Channel(0).mState, EMusicManager::kPaused);
    EXPECT_TRUE(Channel(0).mStream->IsPaused());
    EXPECT_FALSE(mMusic->IsPaused()) << "the volume pauses channels, not the player";
    AHelper::GetInstance()->SetMusicVolume(0.5f, false);
    Step(100);
    EXPECT_EQ(Channel(0).mState, EMusicManager::kPlaying);
    EXPECT_FALSE(Channel(0).mStream->IsPaused());
    int32_t millibel = 0;
    ASSERT_TRUE(Channel(0).mStream->GetVolume(millibel));
    // The channel is back at full fade volume, so what remains is the music volume through its own
    // conversion, VolumeToMillibel, and not the fade curve.
    EXPECT_EQ(millibel, AHelper::VolumeToMillibel(0.5f));
}

TEST_F(MusicTest, ASoundtrackStartedWhilePausedWaitsForTheResume)
{
    WriteSoundtracks(kThreeLevels);
    WriteWaveTone("mid.wav", 22050 * 4);
    WriteWaveTone("low.wav", 22050 * 4);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("calm", 0.0f, false);
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("k7_pausemusic"));
    EXPECT_TRUE(mMusic->IsPaused());
    EXPECT_EQ(Channel(0).mState, EMusicManager::kPaused);
    mMusic->PlaySoundtrack("calm", 0.5f, false);
    EXPECT_EQ(PieceOn(0), BLString("mid"));
    EXPECT_EQ(Channel(0).mState, EMusicManager::kPaused);
    EXPECT_TRUE(Channel(0).mStream->IsPaused());
    // PlaySoundtrack has set mLevel to 0.5, so this is a pending request for low. Within the 500
    // ms below a running player would have followed it.
    mLevel->SetFloat(0.0f);
    Step(0);
    Step(500);
    EXPECT_EQ(PieceOn(0), BLString("mid")) << "a paused player does not update";
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("k7_resumemusic"));
    EXPECT_FALSE(mMusic->IsPaused());
    EXPECT_EQ(Channel(0).mState, EMusicManager::kPlaying);
    EXPECT_FALSE(Channel(0).mStream->IsPaused());
}

TEST_F(MusicTest, ReloadingWhileABridgePlaysStopsTheMusicFirst)
{
    WriteSoundtracks(R"(<s><soundtrack name="t">
  <music file="mod:Audio/a.wav" level="0" id="a" next="a">
    <transition target="1" mode="fade_start" file="mod:Audio/bridge.wav"/>
  </music>
  <music file="mod:Audio/b.wav" level="1" id="b" next="b"/>
</soundtrack></s>)");
    for (const char* name : {"a.wav", "b.wav", "bridge.wav"})
        WriteWaveTone(name, 22050 * 5);
    mMusic->LoadSoundtracks();
    mMusic->PlaySoundtrack("t", 0.0f, false);
    Step(0);
    mLevel->SetFloat(1.0f);
    Step(100);
    ASSERT_EQ(PieceOn(2), BLString("-1"));

    // Reloading replaces the entries that the channels point to through mEntry, so the channels
    // must let go of streams and entries before the old list goes.
    mMusic->ReloadSoundtracks();
    for (int32_t c = 0; c < 3; ++c)
    {
        EXPECT_EQ(Channel(c).mStream, nullptr) << c;
        EXPECT_EQ(Channel(c).mEntry, nullptr) << c;
    }
    EXPECT_EQ(AManager::GetInstance()->GetStreamCount(), 0);
    EXPECT_TRUE(mMusic->GetCurrentSoundtrackName().IsEmpty());
    // the updates that follow touch nothing freed
    Step(100);
    Step(100);
    mMusic->PlaySoundtrack("t", 1.0f, false);
    EXPECT_EQ(PieceOn(0), BLString("b"));
}

} // namespace

namespace
{

// The shipped sounds of the music, the voices and the ambience: made by the
// writers here (VX_WRITE_SAMPLES=1 writes them again).
TEST(ShippedSounds, TheWaveSamplesMatchTheirWriters)
{
    const std::filesystem::path data = vxtest::SourceDir() / "data/data/Audio";
    struct Sample
    {
        const char* path;
        uint32_t frames;
        double frequency;
    };
    // 11025 frames at 22050 Hz make half a second, 5512 a quarter. No two samples share a
    // frequency, so files exchanged on disk do not match.
    const Sample samples[] = {
        {"Soundtracks/bridge.wav", 11025, 523.0},      {"Soundtracks/fireend.wav", 11025, 392.0},
        {"Soundtracks/alarm.wav", 11025, 880.0},       {"fx/voices/Man/0/ack01.wav", 5512, 300.0},
        {"fx/voices/Man/1/ack01.wav", 5512, 350.0},    {"fx/voices/Man/0/ack02.wav", 5512, 320.0},
        {"fx/voices/Man/0/scream01.wav", 5512, 700.0}, {"fx/voices/Man/1/scream01.wav", 5512, 760.0},
        {"Ambient/fire01.wav", 11025, 100.0},          {"Ambient/fire02.wav", 11025, 120.0},
        {"Ambient/fire03.wav", 11025, 140.0},          {"Ambient/surf.wav", 11025, 90.0},
    };
    for (const Sample& s : samples)
    {
        soundtest::WavSpec spec;
        const std::string made =
            soundtest::MakeWav(spec, soundtest::TonePcm(1, 22050, 16, s.frames, s.frequency, 0.4));
        EXPECT_TRUE(vxtest::MatchesCommittedSample(data / s.path, made)) << s.path;
    }
    // the encoder's bytes may differ between library builds: the committed
    // pieces are written only when asked
    if (vxtest::RegeneratingSamples())
    {
        vxtest::WriteCommittedSample(data / "Soundtracks/calm.ogg",
                                     soundtest::EncodeOggTone(1, 22050, 44100, 220.0));
        vxtest::WriteCommittedSample(data / "Soundtracks/fire.ogg",
                                     soundtest::EncodeOggTone(1, 22050, 44100, 330.0));
        // the front end's main theme: two seconds at 262 Hz
        vxtest::WriteCommittedSample(data / "Soundtracks/01_maintheme.ogg",
                                     soundtest::EncodeOggTone(1, 22050, 44100, 262.0));
    }
}

TEST_F(MusicTest, TheShippedSoundtracksLoadAndTheirPiecesPlay)
{
    const std::filesystem::path shipped = vxtest::SourceDir() / "data/data/Audio/Soundtracks";
    // The shipped files are copied into the test's own tree, where the mod:Audio paths find them.
    // The iterator does not descend, so a piece in a subfolder would not be copied.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        WriteFile("game/data/Audio/Soundtracks/" + entry.path().filename().string(),
                  vxtest::ReadFileBytes(entry.path()));
    mMusic->LoadSoundtracks();
    const MusicSoundtrack* theme = mMusic->FindSoundtrack("F01");
    ASSERT_NE(theme, nullptr);
    ASSERT_EQ(theme->mEntries.size(), 4u);
    const MusicEntry& calm = *theme->mEntries[0];
    ASSERT_EQ(calm.mTransitions.count(0.5f), 1u);
    EXPECT_FALSE(calm.mTransitions.at(0.5f).mFile.IsEmpty());
    for (const auto& entry : theme->mEntries)
    {
        // Opening each piece catches a list that names a file which is missing or cannot be
        // decoded.
        AStream* stream = AManager::GetInstance()->CreateStream(entry->mFile, 16);
        EXPECT_NE(stream, nullptr) << entry->mId.GetText();
        AManager::GetInstance()->ReleaseStream(stream);
    }
    // The bridge is named by a transition and not by an entry, so the loop above does not reach
    // it.
    AStream* bridge = AManager::GetInstance()->CreateStream(calm.mTransitions.at(0.5f).mFile, 16);
    EXPECT_NE(bridge, nullptr);
    AManager::GetInstance()->ReleaseStream(bridge);

    // the level rises over the bridge to the fire
    mMusic->PlaySoundtrack("F01", 0.0f, false);
    EXPECT_EQ(PieceOn(0), BLString("calm"));
    Step(0);
    mLevel->SetFloat(0.5f);
    Step(100);
    EXPECT_EQ(PieceOn(2), BLString("-1"));
    Step(100);
    EXPECT_EQ(PieceOn(1), BLString("fire"));
}

} // namespace
