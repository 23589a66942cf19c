// The freeplay weather-state machine on a scene and a game whose tick the
// test sets: durations in game ticks, the choice of transitions by weight,
// the blend applied to the scene's weather objects, the special state that
// weather incidents claim, a network client that only follows, the save
// record, and a climate reloaded while the machine runs.

#include "game/SceneTestFixture.h"
#include "game/controller/Game.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/freeplay/FreeplayNetHooks.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace weatherstatemachinetest
{

// The cast keeps only the low byte of a character, which is enough for the plain state and sound
// names used here. A null text gives an empty string.
std::string Narrow(const BLWString& text)
{
    std::string out;
    for (const char16_t* c = text.GetText(); c != nullptr && *c != 0; ++c)
        out.push_back(static_cast<char>(*c));
    return out;
}

// The shorter angle between two directions, 0 to 180.
float AngleBetween(float a, float b)
{
    // The remainder handles directions beyond a full turn: 370 and 5 differ by 365, which leaves
    // 5. For 350 and 10 the difference is 340, and the shorter way is 360 - 340 = 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

class WeatherTest : public SceneTest
{
protected:
    // Time speed 24 is what the tick counts in the tests rest on: a game minute lasts 2.5 seconds,
    // or 50 ticks at 20 ticks a second. The hooks record messages instead of sending them, as
    // "change <name> <wind>" and "special <hail in percent>", with the numbers cut to whole ones.
    void SetUp() override
    {
        SceneTest::SetUp();
        mWeather = EWeatherStateMachine::Create();
        mGame = StartGame(0);
        mScene->SetTimeSpeed(24);
        FreeplayNetHooks& net = GetFreeplayNetHooks();
        net.sendWeatherChange = [this](const BLWString& name, float wind)
        { mSent.push_back("change " + Narrow(name) + " " + std::to_string(static_cast<int>(wind))); };
        net.sendSpecialWeather = [this](const EWeatherSettings& settings)
        { mSent.push_back("special " + std::to_string(static_cast<int>(settings.mHailIntensity * 100))); };
    }
    // The hooks hold this fixture's pointer, so they are replaced before it goes. The tick rate is
    // global and changed by one test, so it is set back to 20. The machine is destroyed before the
    // scene it acts on.
    void TearDown() override
    {
        GetFreeplayNetHooks() = FreeplayNetHooks();
        k7_tickspersecond.SetInt(20);
        EWeatherStateMachine::Destroy();
        SceneTest::TearDown();
    }

    // The climate of the text (a "climate" element) loaded into the machine.
    static void Load(EWeatherStateMachine& machine, const std::string& climate)
    {
        BLXmlDocument document;
        // The document lives only in this helper, so the machine may not rely on its elements once
        // LoadClimate has returned. A text that does not parse fails the test here and loads
        // nothing.
        ASSERT_TRUE(document.ParseFileBytes(reinterpret_cast<const uint8_t*>(climate.data()),
                                            static_cast<int32_t>(climate.size())));
        machine.LoadClimate(document.RootElement());
    }
    void Load(const std::string& climate) { Load(*mWeather, climate); }
    // The result is null for an unknown name. A climate load replaces the states, so pointers
    // obtained earlier must be looked up again.
    EWeatherState* State(const char16_t* name) const
    {
        return mWeather->GetStates().FindState(BLWString(name));
    }
    // The game tick, then one update.
    void UpdateAt(int32_t tick)
    {
        mGame->SetTick(tick);
        mWeather->Update();
    }

    // Made by Create() and removed by Destroy(); the fixture never deletes it itself.
    EWeatherStateMachine* mWeather = nullptr;
    QOR::Game* mGame = nullptr;
    // The recorded messages in the order they were sent.
    std::vector<std::string> mSent;
};

// Two calm states A and B, each lasting exactly its minutes.
const char* const kTwoStates = R"(<climate initial="A">
    <weather name="A" minduration="600" maxduration="600"><transition state="B"/></weather>
    <weather name="B" minduration="600" maxduration="600" changeduration="15">
        <fog intensity="1" color="ff8000:80"/><rain intensity="1"/><snow intensity="0.5"/>
        <storm intensity="0.25"/><wind intensity="0.75"/><flash frequencyfactor="0.5"/>
        <sound name="b1"/><sound2 name="b2"/>
        <transition state="A"/>
    </weather></climate>)";

// ---- Durations, transitions and the wind

TEST_F(WeatherTest, AStateWithoutTransitionsIsEnteredAgainWithANewDurationAndTheWindTurnedAtMost60Degrees)
{
    // With no initial state named, the machine starts in the only one there is.
    Load(R"(<climate><weather name="Only" minduration="10" maxduration="100"/></climate>)");
    mWeather->Start();
    EWeatherState* only = State(u"Only");
    ASSERT_EQ(mWeather->GetCurrentState(), only);
    std::vector<int32_t> durations;
    for (int32_t i = 0; i < 12; ++i)
    {
        // The wind is stored in the state's own settings, and entering the state again overwrites
        // it, so the old value has to be copied before the update.
        const float wind = only->mSettings.mWindDirection;
        const int32_t entered = mWeather->GetEnteredTick();
        const int32_t due = entered + mWeather->GetDurationTicks();
        // 10 to 100 minutes at 24 times real time, 20 ticks a second
        EXPECT_GE(mWeather->GetDurationTicks(), 500);
        EXPECT_LE(mWeather->GetDurationTicks(), 5000);
        // The change happens exactly when the duration is over: one tick earlier the entry tick
        // and the wind are still the old ones.
        UpdateAt(due - 1);
        EXPECT_EQ(mWeather->GetEnteredTick(), entered) << "not yet";
        EXPECT_FLOAT_EQ(only->mSettings.mWindDirection, wind);
        UpdateAt(due);
        EXPECT_EQ(mWeather->GetCurrentState(), only);
        EXPECT_EQ(mWeather->GetEnteredTick(), due);
        EXPECT_LE(AngleBetween(only->mSettings.mWindDirection, wind), 60.0f + 1e-3f);
        EXPECT_GE(only->mSettings.mWindDirection, 0.0f);
        EXPECT_LT(only->mSettings.mWindDirection, 360.0f);
        durations.push_back(mWeather->GetDurationTicks());
    }
    std::sort(durations.begin(), durations.end());
    EXPECT_LT(durations.front(), durations.back()) << "each entry draws its duration";
}

TEST_F(WeatherTest, TransitionsAreChosenByWeight)
{
    // The transitions hold plain pointers to these states, so they have to outlive every from
    // state below.
    EWeatherState to[3];
    struct Case
    {
        const char* what;
        std::vector<float> weights;
        // the expected share of each destination; -1: the state itself
        std::vector<double> shares;
        double self;
    };
    const std::vector<Case> cases = {
        {"equal weights", {1.0f, 1.0f, 1.0f}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 0.0},
        {"three to one", {3.0f, 1.0f}, {0.75, 0.25}, 0.0},
        {"weights 0 and -1 never chosen", {0.0f, -1.0f, 2.0f}, {0.0, 0.0, 1.0}, 0.0},
        {"no weight above 0: the state itself", {0.0f, -1.0f}, {0.0, 0.0}, 1.0},
    };
    for (const Case& c : cases)
    {
        EWeatherState from;
        for (size_t i = 0; i < c.weights.size(); ++i)
            from.mTransitions.push_back({&to[i], c.weights[i], BLWString()});
        BLRandom random;
        // The fixed seed makes the counts the same on every run.
        random.Seed(5);
        const int32_t draws = 40000;
        std::vector<int32_t> counts(c.weights.size(), 0);
        int32_t self = 0;
        for (int32_t n = 0; n < draws; ++n)
        {
            EWeatherState* next = from.ChooseTransition(random);
            // Without a usable transition the state returns itself, not null, so the caller has a
            // state in any case.
            self += next == &from ? 1 : 0;
            for (size_t i = 0; i < c.weights.size(); ++i)
                counts[i] += next == &to[i] ? 1 : 0;
        }
        // With 40000 draws the standard deviation of a share is at most about 0.0024, so 0.015
        // leaves roughly six of them on either side.
        for (size_t i = 0; i < c.weights.size(); ++i)
            EXPECT_NEAR(static_cast<double>(counts[i]) / draws, c.shares[i], 0.015) << c.what << " " << i;
        EXPECT_NEAR(static_cast<double>(self) / draws, c.self, 0.001) << c.what;
    }

    // one transition: its destination, and the generator not advanced;
    // none: the state itself
    EWeatherState single;
    // With one transition the size of its weight does not matter as long as it is above 0.
    single.mTransitions.push_back({&to[0], 0.5f, BLWString()});
    BLRandom random;
    random.Seed(9);
    uint32_t before[4];
    uint32_t after[4];
    random.GetState(before);
    EXPECT_EQ(single.ChooseTransition(random), &to[0]);
    random.GetState(after);
    EXPECT_EQ(0, std::memcmp(before, after, sizeof(before)));
    EXPECT_EQ(to[1].ChooseTransition(random), &to[1]);
    // A weight of 0 rules out even the only transition. The last comparison with before covers all
    // three calls, so none of them drew a number.
    single.mTransitions[0].mWeight = 0.0f;
    EXPECT_EQ(single.ChooseTransition(random), &single);
    random.GetState(after);
    EXPECT_EQ(0, std::memcmp(before, after, sizeof(before)));
}

TEST_F(WeatherTest, DurationsCountGameTicksAtTheClocksSpeed)
{
    struct Case
    {
        int32_t speed;
        int32_t ticksPerSecond;
        int32_t ticks;
    };
    // floor(60 / ((speed / 60) / ticks per second) + 0.5); a speed of 1 or
    // less counts as 24
    const Case cases[] = {{24, 20, 3000}, {48, 20, 1500}, {1, 20, 3000},
                          {0, 20, 3000},  {24, 10, 1500}, {7, 20, 10286}};
    // The shortest and longest duration are equal, so the draw cannot vary and the tick counts are
    // exact.
    Load(R"(<climate><weather name="Hour" minduration="60" maxduration="60"/></climate>)");
    for (const Case& c : cases)
    {
        // Speed and tick rate must be set before Start(), which turns the minutes into ticks as it
        // enters the state. At speed 7 one tick is 7 / 60 / 20 = 0.005833 minutes, and 60 /
        // 0.005833 = 10285.7 is rounded to 10286.
        mScene->SetTimeSpeed(c.speed);
        k7_tickspersecond.SetInt(c.ticksPerSecond);
        mWeather->Start();
        EXPECT_EQ(mWeather->GetDurationTicks(), c.ticks) << "speed " << c.speed;
    }
}

// ---- The blend

TEST_F(WeatherTest, TheBlendRunsOverTheChangeDurationAndIsAppliedToTheScene)
{
    Load(kTwoStates);
    mWeather->GetStates().FindState(BLWString(u"A"))->mSettings.mWindDirection = 350.0f;
    mGame->SetTick(100);
    mWeather->Start();
    // The name is found although its case differs. B is entered at tick 100, so all blend times
    // below count from there.
    mWeather->SetStateByName(BLWString(u"b"), 10.0f);
    ASSERT_EQ(mWeather->GetCurrentState(), State(u"B"));
    // The blend starts from a copy of what was in force at the change, here the 350 degrees of A.
    EXPECT_FLOAT_EQ(mWeather->GetFromSettings().mWindDirection, 350.0f);
    struct Case
    {
        int32_t ticks;
        float t;
        uint8_t color[4];
        float wind;
    };
    // 15 minutes at 24 times real time and 20 ticks a second: 750 ticks;
    // colour bytes rounded, the wind along the shorter arc and not wrapped
    const Case cases[] = {
        {0, 0.0f, {255, 255, 255, 255}, 350.0f},
        {375, 0.5f, {255, 192, 128, 192}, 360.0f},
        {750, 1.0f, {255, 128, 0, 128}, 370.0f},
        {3000, 1.0f, {255, 128, 0, 128}, 370.0f},
    };
    for (const Case& c : cases)
    {
        UpdateAt(100 + c.ticks);
        const EWeatherSettings& s = mWeather->GetCurrentSettings();
        EXPECT_FLOAT_EQ(s.mFogIntensity, c.t) << c.ticks;
        EXPECT_FLOAT_EQ(s.mRainIntensity, c.t) << c.ticks;
        EXPECT_FLOAT_EQ(s.mSnowIntensity, 0.5f * c.t) << c.ticks;
        EXPECT_FLOAT_EQ(s.mStormIntensity, 0.25f * c.t) << c.ticks;
        EXPECT_FLOAT_EQ(s.mWindStrength, 0.75f * c.t) << c.ticks;
        EXPECT_FLOAT_EQ(s.mFlashFrequencyFactor, 0.5f * c.t) << c.ticks;
        EXPECT_EQ(0, std::memcmp(s.mFogColor, c.color, 4)) << c.ticks;
        EXPECT_NEAR(s.mWindDirection, c.wind, 1e-3f) << c.ticks;
        // The change duration is not blended; the value of the new state counts from the first
        // tick.
        EXPECT_FLOAT_EQ(s.mChangeDuration, 15.0f);
        EXPECT_EQ(Narrow(s.mSound), "b1") << "the sounds are taken at once";
        EXPECT_EQ(Narrow(s.mSound2), "b2");
        // what the scene's weather objects show
        EXPECT_FLOAT_EQ(mScene->GetFog().GetIntensity(), c.t) << c.ticks;
        EXPECT_EQ(mScene->GetFog().GetColorComponent(0), c.color[0]);
        EXPECT_EQ(mScene->GetFog().GetColorComponent(1), c.color[1]);
        EXPECT_EQ(mScene->GetFog().GetColorComponent(2), c.color[2]);
        EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), c.t);
        EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), 0.5f * c.t);
        EXPECT_FLOAT_EQ(mScene->GetStorm().GetIntensity(), 0.25f * c.t);
        EXPECT_FLOAT_EQ(mScene->GetWind().GetStrength(), 0.75f * c.t);
        // The machine's own direction may pass 360, but the scene receives it wrapped: 370 becomes
        // 10.
        EXPECT_NEAR(mScene->GetWind().GetDirection(), std::fmod(c.wind, 360.0f), 1e-3f);
        // The scene's flash intensity is fed from the flash frequency factor.
        EXPECT_FLOAT_EQ(mScene->GetFlash().GetIntensity(), 0.5f * c.t);
    }

    // with the clock standing still the blend holds at its start
    mScene->SetTimeSpeed(0);
    mWeather->SetStateByName(BLWString(u"A"), 90.0f);
    // The duration falls back to speed 24 when the clock stands still, 600 * 50 = 30000 ticks,
    // while the blend uses the real speed of 0. That is why 5000 ticks later the rain is still the
    // 1.0 of B, although A has none.
    EXPECT_EQ(mWeather->GetDurationTicks(), 30000) << "600 minutes, counted at speed 24";
    const int32_t entered = mWeather->GetEnteredTick();
    UpdateAt(entered + 5000);
    EXPECT_FLOAT_EQ(mWeather->GetCurrentSettings().mRainIntensity, 1.0f);
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 1.0f);
}

// ---- The special state

TEST_F(WeatherTest, TheSpecialStateIsClaimedFilledActivatedAndReleased)
{
    Load(kTwoStates);
    // With this game type the machine reports its changes through the hooks, as the two messages
    // below show.
    mGame->SetGameType(3);
    mWeather->Start();
    EWeatherState* a = State(u"A");
    ASSERT_EQ(mWeather->GetCurrentState(), a);
    // Drops anything Start() reported, so that the count of messages below covers the activation
    // alone.
    mSent.clear();
    // what the scene shows now goes into the claimed state
    mScene->GetRain().SetIntensity(0.3f);
    mScene->GetFog().SetIntensity(0.4f);
    mScene->GetFog().SetColorComponent(1, 20);
    mScene->GetWind().SetDirection(123.0f);
    mScene->GetFlash().SetIntensity(0.6f);
    // The reference leads straight into the special state, so the caller fills it in place between
    // the claim and the activation.
    EWeatherSettings& settings = mWeather->ClaimSpecialState();
    EWeatherState* special = mWeather->GetSpecialState();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(&settings, &special->mSettings);
    EXPECT_EQ(Narrow(special->mName), "SpecialState");
    EXPECT_FLOAT_EQ(settings.mChangeDuration, 15.0f);
    EXPECT_FLOAT_EQ(settings.mChangeDurationOverride, 15.0f);
    EXPECT_FLOAT_EQ(settings.mRainIntensity, 0.3f);
    EXPECT_FLOAT_EQ(settings.mFogIntensity, 0.4f);
    EXPECT_EQ(settings.mFogColor[1], 20);
    EXPECT_EQ(settings.mFogColor[3], 255);
    EXPECT_FLOAT_EQ(settings.mWindDirection, 123.0f);
    EXPECT_FLOAT_EQ(settings.mFlashFrequencyFactor, 0.6f);
    settings.mHailIntensity = 1.0f;
    settings.mMeteorIntensity = 0.5f;
    // a second claim: the same state, its meteor kept (the hail is what the
    // scene shows), one special state
    EXPECT_EQ(&mWeather->ClaimSpecialState(), &settings);
    EXPECT_FLOAT_EQ(settings.mMeteorIntensity, 0.5f);
    EXPECT_FLOAT_EQ(settings.mHailIntensity, 0.0f);
    // The second claim has just replaced the hail by the scene's 0, so it must be set again before
    // the activation.
    settings.mHailIntensity = 1.0f;
    // A, B and the special state: the second claim added no further one.
    EXPECT_EQ(mWeather->GetStates().GetCount(), 3);
    EXPECT_EQ(mWeather->GetStates().FindState(BLWString(u"specialstate")), special);
    EXPECT_EQ(mWeather->GetCurrentState(), a) << "a claim alone changes nothing";

    mWeather->ActivateSpecialState();
    EXPECT_EQ(mWeather->GetCurrentState(), special);
    EXPECT_EQ(mWeather->GetStateBeforeSpecial(), a);
    // The ASSERT guards the two index accesses that follow.
    ASSERT_EQ(mSent.size(), 2u);
    // The settings go first so that a receiver already has them when the change names the state.
    // 100 is the hail of 1.0 times 100.
    EXPECT_EQ(mSent[0], "special 100") << "the settings before the change";
    // A search with rfind at position 0 tests for a prefix, so the wind at the end of the message
    // is left open.
    EXPECT_EQ(mSent[1].rfind("change SpecialState ", 0), 0u);
    // no change of its own while claimed, however long it lasts
    UpdateAt(mWeather->GetEnteredTick() + mWeather->GetDurationTicks() + 100);
    EXPECT_EQ(mWeather->GetCurrentState(), special);
    EXPECT_FLOAT_EQ(mScene->GetHail().GetIntensity(), 1.0f);
    EXPECT_FLOAT_EQ(mScene->GetMeteor().GetIntensity(), 0.5f);
    // a second activation keeps the state to return to
    mWeather->ActivateSpecialState();
    // The second activation happens while the special state is current. Had it been remembered as
    // the state before, the release would lead back into it.
    EXPECT_EQ(mWeather->GetStateBeforeSpecial(), a);

    mWeather->ReleaseSpecialState();
    EXPECT_EQ(mWeather->GetSpecialState(), nullptr);
    EXPECT_EQ(mWeather->GetStateBeforeSpecial(), nullptr);
    EXPECT_EQ(mWeather->GetCurrentState(), a);
    // released with nothing remembered: only the claim ends
    mWeather->ClaimSpecialState();
    // The special state was claimed but not activated, so there is no state to return to and the
    // current one is left alone.
    mWeather->ReleaseSpecialState();
    EXPECT_EQ(mWeather->GetCurrentState(), a);
    EXPECT_EQ(mWeather->GetSpecialState(), nullptr);
    // an activation without a claim does nothing
    mWeather->ActivateSpecialState();
    EXPECT_EQ(mWeather->GetCurrentState(), a);

    // a climate whose last state is named so has it taken over
    Load(R"(<climate><weather name="Calm"/><weather name="specialSTATE" minduration="5"/></climate>)");
    mWeather->ClaimSpecialState();
    // The count stays at 2 because the existing state is reused, found without regard to case.
    EXPECT_EQ(mWeather->GetStates().GetCount(), 2);
    EXPECT_EQ(mWeather->GetSpecialState(), mWeather->GetStates().GetState(1));
}

TEST_F(WeatherTest, AClientChangesOnlyByTheHostsMessages)
{
    Load(kTwoStates);
    // With this game type the machine follows the host: it neither changes by itself nor reports
    // anything.
    mGame->SetGameType(4);
    mWeather->Start();
    EWeatherState* a = State(u"A");
    ASSERT_EQ(mWeather->GetCurrentState(), a);
    UpdateAt(mWeather->GetEnteredTick() + mWeather->GetDurationTicks() + 10);
    EXPECT_EQ(mWeather->GetCurrentState(), a) << "no change of its own";

    // An unknown name is ignored, and the current state stays.
    mWeather->SetStateByName(BLWString(u"NoSuchState"), 45.0f);
    EXPECT_EQ(mWeather->GetCurrentState(), a);
    const int32_t now = mWeather->GetEnteredTick() + 20000;
    mGame->SetTick(now);
    mWeather->SetStateByName(BLWString(u"b"), 45.0f);
    EXPECT_EQ(mWeather->GetCurrentState(), State(u"B"));
    // The wind that came with the message is stored as it is, without the random turn of a change
    // made by the machine itself.
    EXPECT_FLOAT_EQ(State(u"B")->mSettings.mWindDirection, 45.0f);
    // the blend still runs here
    UpdateAt(now + 750);
    // 750 ticks are the 15 minutes of B's change duration, so the rain is complete.
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 1.0f);

    // The fog's fourth byte and the sound are given values that must not arrive: the state ends up
    // with 255 and an empty sound.
    EWeatherSettings received;
    received.mChangeDuration = 3.0f;
    received.mChangeDurationOverride = 4.0f;
    received.mFogColor[0] = 10;
    received.mFogColor[3] = 7;
    received.mHailIntensity = 0.8f;
    received.mMeteorIntensity = 0.4f;
    received.mWindDirection = 200.0f;
    received.mSound = BLWString(u"not taken");
    mWeather->ReceiveSpecialState(received);
    EWeatherState* special = mWeather->GetSpecialState();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(mWeather->GetCurrentState(), special);
    EXPECT_FLOAT_EQ(special->mSettings.mChangeDuration, 3.0f);
    EXPECT_FLOAT_EQ(special->mSettings.mChangeDurationOverride, 4.0f);
    EXPECT_EQ(special->mSettings.mFogColor[0], 10);
    EXPECT_EQ(special->mSettings.mFogColor[3], 255);
    EXPECT_FLOAT_EQ(special->mSettings.mHailIntensity, 0.8f);
    EXPECT_FLOAT_EQ(special->mSettings.mMeteorIntensity, 0.4f);
    EXPECT_TRUE(special->mSettings.mSound.IsEmpty());
    // The list was not cleared in this test, so this covers Start() and the received changes
    // alike.
    EXPECT_TRUE(mSent.empty()) << "a client tells nobody";
}

// ---- Save record

TEST_F(WeatherTest, TheSaveRecordComesBackAndADamagedOneChangesNothing)
{
    Load(kTwoStates);
    mWeather->Start();
    mWeather->SetStateByName(BLWString(u"B"), 30.0f);
    // 300 of the 750 blend ticks have passed, so the record is taken at 40 percent of the blend,
    // with values that belong to neither A nor B alone.
    UpdateAt(mWeather->GetEnteredTick() + 300);
    EMemoryArchive written;
    ASSERT_TRUE(mWeather->SerializeTo(&written));
    uint32_t words[4];
    mWeather->GetRandom().GetState(words);

    struct Case
    {
        const char* what;
        const char* climate;
        const char* state;
    };
    const Case cases[] = {
        {"the same climate", kTwoStates, "B"},
        {"an unknown name takes the initial state",
         R"(<climate initial="Z"><weather name="Y"/><weather name="Z"/></climate>)", "Z"},
    };
    for (const Case& c : cases)
    {
        EWeatherStateMachine loaded;
        Load(loaded, c.climate);
        loaded.Start();
        // The duration is not restored from the record, so the one drawn by Start() is remembered
        // to compare it after the read.
        const int32_t drawn = loaded.GetDurationTicks();
        // Each case reads through an archive of its own, made from the stream of the written one.
        EMemoryArchive read(*written.GetStream());
        ASSERT_TRUE(loaded.SerializeFrom(&read)) << c.what;
        EXPECT_EQ(Narrow(loaded.GetCurrentStateName()), c.state) << c.what;
        EXPECT_EQ(loaded.GetEnteredTick(), mWeather->GetEnteredTick()) << c.what;
        EXPECT_EQ(loaded.GetDurationTicks(), drawn) << "the duration Start drew stays";
        uint32_t got[4];
        loaded.GetRandom().GetState(got);
        EXPECT_EQ(0, std::memcmp(got, words, sizeof(words))) << c.what;
        // The blended values come from the record itself, so they agree even where the state's
        // name was not found and Z took its place.
        const EWeatherSettings& a = loaded.GetCurrentSettings();
        const EWeatherSettings& b = mWeather->GetCurrentSettings();
        EXPECT_FLOAT_EQ(a.mRainIntensity, b.mRainIntensity);
        EXPECT_FLOAT_EQ(a.mWindDirection, b.mWindDirection);
        EXPECT_EQ(0, std::memcmp(a.mFogColor, b.mFogColor, 4));
        EXPECT_EQ(a.mSound, b.mSound);
        EXPECT_FLOAT_EQ(loaded.GetFromSettings().mFogIntensity, mWeather->GetFromSettings().mFogIntensity);
        EXPECT_EQ(loaded.GetSpecialState(), nullptr);
    }

    // cut anywhere: refused, and the machine as it was
    const int32_t bits = written.GetSize();
    // The archive counts in bits, so the byte count is rounded up: 13 bits need 2 bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8));
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The cuts run from an empty record to one that lacks a single bit, so the machine may take
    // over nothing before the whole record has been read.
    for (int32_t cut : {0, 8, 40, bits / 2, bits - 40, bits - 1})
    {
        EWeatherStateMachine loaded;
        Load(loaded, kTwoStates);
        loaded.Start();
        const EWeatherState* state = loaded.GetCurrentState();
        const int32_t entered = loaded.GetEnteredTick();
        EMemoryArchive truncated;
        truncated.AppendBits(bytes.data(), cut);
        EMemoryArchive read(*truncated.GetStream());
        EXPECT_FALSE(loaded.SerializeFrom(&read)) << cut;
        EXPECT_EQ(loaded.GetCurrentState(), state) << cut;
        EXPECT_EQ(loaded.GetEnteredTick(), entered) << cut;
        // A fresh machine in A has no rain. A value above 0 would mean that part of the record had
        // been taken over.
        EXPECT_FLOAT_EQ(loaded.GetCurrentSettings().mRainIntensity, 0.0f) << cut;
    }
}

TEST_F(WeatherTest, AGameSavedInTheSpecialStateKeepsItClaimedAndReturnsToTheInitialState)
{
    Load(kTwoStates);
    mWeather->Start();
    // B is the state in force before the claim. After loading, the machine names A instead, the
    // initial state of the climate, so the test can tell the two apart.
    mWeather->SetStateByName(BLWString(u"B"), 30.0f);
    EWeatherSettings& settings = mWeather->ClaimSpecialState();
    settings.mHailIntensity = 1.0f;
    mWeather->ActivateSpecialState();
    UpdateAt(mWeather->GetEnteredTick() + 20000);
    EMemoryArchive written;
    ASSERT_TRUE(mWeather->SerializeTo(&written));

    EWeatherStateMachine loaded;
    Load(loaded, kTwoStates);
    loaded.Start();
    EMemoryArchive read(*written.GetStream());
    ASSERT_TRUE(loaded.SerializeFrom(&read));
    // The climate text has no special state. It comes from the record, with its settings and still
    // claimed.
    EWeatherState* special = loaded.GetSpecialState();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(loaded.GetCurrentState(), special);
    EXPECT_FLOAT_EQ(special->mSettings.mHailIntensity, 1.0f);
    EXPECT_EQ(Narrow(loaded.GetStateBeforeSpecial()->mName), "A");
    loaded.ReleaseSpecialState();
    EXPECT_EQ(Narrow(loaded.GetCurrentStateName()), "A");
}

// ---- A climate loaded while the machine runs

TEST_F(WeatherTest, AClimateReloadedWhileRunningKeepsTheStateOfTheSameName)
{
    Load(kTwoStates);
    mWeather->Start();
    mWeather->SetStateByName(BLWString(u"B"), 30.0f);
    const int32_t entered = mWeather->GetEnteredTick();
    const int32_t duration = mWeather->GetDurationTicks();

    // B still there: the new B is current, its time goes on
    Load(R"(<climate><weather name="b" changeduration="30"><rain intensity="0.5"/></weather>
        <weather name="C"/></climate>)");
    ASSERT_NE(mWeather->GetCurrentState(), nullptr);
    // State() looks the name up after the load, so this compares with the new state and not with
    // the one it replaced.
    EXPECT_EQ(mWeather->GetCurrentState(), State(u"B"));
    EXPECT_EQ(mWeather->GetEnteredTick(), entered);
    EXPECT_EQ(mWeather->GetDurationTicks(), duration);
    // The new change duration of 30 minutes is 30 * 50 = 1500 ticks, so the blend is just
    // complete.
    UpdateAt(entered + 1500);
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 0.5f) << "towards the new values";

    // B gone: the initial state is entered, and the game runs on
    Load(
        R"(<climate initial="D"><weather name="C"/><weather name="D"><snow intensity="1"/></weather></climate>)");
    EXPECT_EQ(mWeather->GetCurrentState(), State(u"D"));
    // D is entered at the current game tick, which the last update left at entered + 1500.
    EXPECT_EQ(mWeather->GetEnteredTick(), entered + 1500);
    // D names no change duration, and 750 ticks, which are 15 minutes, are enough for its full
    // snow.
    UpdateAt(entered + 1500 + 750);
    EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), 1.0f);

    // a broken climate: the calm state without a name stands in
    Load(R"(<climate><weather/></climate>)");
    // The current state is not null even after a climate without a usable state, so the updates
    // below have something to work on.
    ASSERT_NE(mWeather->GetCurrentState(), nullptr);
    EXPECT_TRUE(mWeather->GetCurrentStateName().IsEmpty());
    UpdateAt(mWeather->GetEnteredTick() + 750);
    // The calm state has no snow, so the full snow of D has faded out over the same 750 ticks.
    EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), 0.0f);
    // a machine that never started has nothing to update
    EWeatherStateMachine idle;
    idle.Update();
    EXPECT_EQ(idle.GetCurrentState(), nullptr);

    // a claim survives the reload, with the state to return to
    Load(kTwoStates);
    mWeather->SetStateByName(BLWString(u"A"), 0.0f);
    mWeather->ClaimSpecialState().mHailIntensity = 1.0f;
    mWeather->ActivateSpecialState();
    Load(kTwoStates);
    ASSERT_NE(mWeather->GetSpecialState(), nullptr);
    EXPECT_EQ(mWeather->GetCurrentState(), mWeather->GetSpecialState());
    EXPECT_FLOAT_EQ(mWeather->GetSpecialState()->mSettings.mHailIntensity, 1.0f);
    // The state to return to is the A of the new climate. It was found again by name, as the old
    // one was replaced in the load.
    EXPECT_EQ(mWeather->GetStateBeforeSpecial(), State(u"A"));
    mWeather->ReleaseSpecialState();
    EXPECT_EQ(mWeather->GetCurrentState(), State(u"A"));
}

} // namespace weatherstatemachinetest
