/*
 * Runs the changing weather of a freeplay map as a set of named states with weighted transitions,
 * loaded from a climate's XML. LoadClimate fills the list, Start enters the first state, and
 * Update picks a new state when the time is up, blends from the old settings to the new ones and
 * hands the result to the scene. An incident can take the weather over by claiming, activating and
 * later releasing a special state, which stops the timed changes. Clients make no timed changes of
 * their own; the serving game announces each state it enters. The save record holds the blend, the
 * state's name and the random generator.
 */
#include "game/freeplay/EWeatherStateMachine.h"

#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplayParameters.h"
#include "game/freeplay/FreeplayNetHooks.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>
#include <cmath>

namespace
{

int32_t HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Two hexadecimal digits at text; -1 when they are not.
int32_t HexByte(const char16_t* text)
{
    // The second character is read only after the first proved to be a digit, so a text that ends
    // early is not read past its terminator. ParseColor relies on this for short texts.
    const int32_t high = HexDigit(text[0]);
    if (high < 0)
        return -1;
    const int32_t low = HexDigit(text[1]);
    return low < 0 ? -1 : high * 16 + low;
}

// Fills the settings from a weather element's attributes and child elements. Hail and meteors are
// not read here, and the wind's direction is chosen by EnterState.
void ReadSettings(const BLXmlElement* weather, EWeatherSettings& settings)
{
    // The lower limit of 0.1 keeps a climate's blend from having a length of zero, by which Update
    // would divide.
    if (const char16_t* change = weather->Attribute("changeduration"))
        settings.mChangeDuration = std::max(static_cast<float>(BLWtof(change)), 0.1f);
    ReadAttributeFloat(weather, "fog", "intensity", settings.mFogIntensity);
    BLWString color;
    // The result of ParseColor can be ignored, because a broken colour leaves the previous one
    // untouched.
    if (ReadAttributeText(weather, "fog", "color", color))
        EWeatherStateMachine::ParseColor(color.GetText(), settings.mFogColor);
    ReadAttributeFloat(weather, "rain", "intensity", settings.mRainIntensity);
    ReadAttributeFloat(weather, "snow", "intensity", settings.mSnowIntensity);
    ReadAttributeFloat(weather, "storm", "intensity", settings.mStormIntensity);
    ReadAttributeFloat(weather, "wind", "intensity", settings.mWindStrength);
    ReadAttributeFloat(weather, "flash", "frequencyfactor", settings.mFlashFrequencyFactor);
    ReadAttributeText(weather, "sound", "name", settings.mSound);
    ReadAttributeText(weather, "sound2", "name", settings.mSound2);
}

// One "weather" element; null (with the console lines) when it is broken.
std::unique_ptr<EWeatherState> ReadState(const BLXmlElement* weather)
{
    const char16_t* name = weather->Attribute("name");
    if (name == nullptr)
    {
        ConsolePrintf("?missing name in weather state");
        return nullptr;
    }
    auto state = std::make_unique<EWeatherState>();
    state->mName = BLWString(name);
    if (const char16_t* minimum = weather->Attribute("minduration"))
        state->mMinDuration = static_cast<float>(BLWtof(minimum));
    if (const char16_t* maximum = weather->Attribute("maxduration"))
        state->mMaxDuration = static_cast<float>(BLWtof(maximum));
    ReadSettings(weather, state->mSettings);
    // Only the destination's name is stored for now, since it may belong to a state further down
    // in the file. ResolveTransitions turns the names into pointers once all states are loaded.
    for (const BLXmlElement* transition = weather->FirstChildElement("transition"); transition != nullptr;
         transition = transition->NextSiblingElement("transition"))
    {
        const char16_t* destination = transition->Attribute("state");
        if (destination == nullptr)
        {
            ConsolePrintf("?missing state in weather transition");
            ConsolePrintf("?failed loading transition in weather state '%S'", state->mName.GetText());
            return nullptr;
        }
        EWeatherTransition entry;
        entry.mStateName = BLWString(destination);
        if (const char16_t* weight = transition->Attribute("weight"))
            entry.mWeight = static_cast<float>(BLWtof(weight));
        state->mTransitions.push_back(entry);
    }
    return state;
}

} // namespace

// Takes six hexadecimal digits, optionally followed by a colon and two more for the fourth
// component. "ff8000:40" gives 255, 128, 0, 64, and without the last part the fourth is 255.
// Anything behind that makes the text invalid.
bool EWeatherStateMachine::ParseColor(const char16_t* text, uint8_t color[4])
{
    if (text == nullptr)
        return false;
    int32_t parts[4] = {0, 0, 0, 255};
    for (int32_t i = 0; i < 3; ++i)
    {
        parts[i] = HexByte(text + i * 2);
        if (parts[i] < 0)
            return false;
    }
    const char16_t* rest = text + 6;
    if (*rest == u':')
    {
        parts[3] = HexByte(rest + 1);
        if (parts[3] < 0)
            return false;
        // Skips the colon and its two digits, so that the end test below holds for both forms.
        rest += 3;
    }
    if (*rest != 0)
        return false;
    // Written only after the whole text was accepted; a failure leaves the caller's colour as it
    // was.
    for (int32_t i = 0; i < 4; ++i)
        color[i] = static_cast<uint8_t>(parts[i]);
    return true;
}

// Must run after the last state was appended. It stops at the first unknown destination, and
// LoadClimate then drops the whole climate.
bool EWeatherState::ResolveTransitions(const EWeatherStateList& list)
{
    for (EWeatherTransition& transition : mTransitions)
    {
        transition.mState = list.FindState(transition.mStateName);
        if (transition.mState == nullptr)
        {
            ConsolePrintf("?destination weather state '%S' not found", transition.mStateName.GetText());
            ConsolePrintf("?in state '%S'", mName.GetText());
            return false;
        }
    }
    return true;
}

// Letter case is ignored, and of several states with one name the first is found.
EWeatherState* EWeatherStateList::FindState(const BLWString& name) const
{
    for (const auto& state : mStates)
    {
        if (state->mName.EqualsNoCase(name))
            return state.get();
    }
    return nullptr;
}

// A single state shared by all machines, used when a climate has no states. It is not in any list,
// so FindState does not find it, and having no transitions it follows itself.
EWeatherState& EWeatherStateList::GetDefaultState()
{
    static EWeatherState calm;
    return calm;
}

// Prefers the named initial state and otherwise draws one, each state being a candidate. An empty
// list gives the shared default state, so callers get a state even after a failed load.
EWeatherState* EWeatherStateList::ChooseInitialState(BLRandom& random)
{
    if (mStates.empty())
        return &GetDefaultState();
    if (mInitialState != nullptr)
        return mInitialState;
    return mStates[random.NextInt() % mStates.size()].get();
}

// Replaces all states and works on a running machine as well as a new one. A climate with one
// broken element is rejected as a whole and leaves an empty list, from which ChooseInitialState
// gives the default state.
void EWeatherStateMachine::LoadClimate(const BLXmlElement* climate)
{
    // a machine that runs (a reload during a game) takes its states again
    // by name once the new climate stands
    const bool running = mCurrentState != nullptr;
    // Names and settings are copied here because clearing the list destroys the states that the
    // pointers refer to.
    const BLWString current = GetCurrentStateName();
    const BLWString before = mStateBeforeSpecial != nullptr ? mStateBeforeSpecial->mName : BLWString();
    const bool claimed = mSpecialState != nullptr;
    const bool specialCurrent = claimed && mCurrentState == mSpecialState;
    const EWeatherSettings special = claimed ? mSpecialState->mSettings : EWeatherSettings();

    mStates.Clear();
    // The pointers into the old list must not outlive it.
    mCurrentState = nullptr;
    mSpecialState = nullptr;
    mStateBeforeSpecial = nullptr;
    // Loading sits in a lambda so that its early returns end only the loading; the running machine
    // is still moved to a valid state afterwards.
    [&]
    {
        if (climate == nullptr)
            return;
        for (const BLXmlElement* weather = climate->FirstChildElement("weather"); weather != nullptr;
             weather = weather->NextSiblingElement("weather"))
        {
            std::unique_ptr<EWeatherState> state = ReadState(weather);
            if (state == nullptr)
            {
                mStates.Clear();
                return;
            }
            mStates.Append(std::move(state));
        }
        // A second pass, because a transition may lead to a state appended later.
        for (int32_t i = 0; i < mStates.GetCount(); ++i)
        {
            if (!mStates.GetState(i)->ResolveTransitions(mStates))
            {
                mStates.Clear();
                return;
            }
        }
        if (const char16_t* initial = climate->Attribute("initial"))
            mStates.SetInitialState(mStates.FindState(BLWString(initial)));
    }();
    if (running)
        FollowReloadedClimate(current, before, claimed, specialCurrent, special);
}

// Puts a running machine back on states of the new list, after LoadClimate has set all its state
// pointers to null. The claim is restored first, then the current state by name.
void EWeatherStateMachine::FollowReloadedClimate(const BLWString& current, const BLWString& before,
                                                 bool claimed, bool specialCurrent,
                                                 const EWeatherSettings& special)
{
    if (claimed)
    {
        // the incident that holds the claim keeps its weather
        mSpecialState = mStates.GetSpecialState();
        mSpecialState->mSettings = special;
        // A claim that was never activated has no state to return to and gets none here.
        if (!before.IsEmpty() || specialCurrent)
        {
            // The former state may be missing from the new climate; the release then leads to an
            // initial state instead.
            mStateBeforeSpecial = mStates.FindState(before);
            if (mStateBeforeSpecial == nullptr || mStateBeforeSpecial == mSpecialState)
                mStateBeforeSpecial = mStates.ChooseInitialState(mRandom);
        }
        if (specialCurrent)
        {
            // Set directly and not through EnterState, so the entry tick and the running blend
            // stay and no message is sent.
            mCurrentState = mSpecialState;
            return;
        }
    }
    // the same name goes on where it was (its duration and blend kept); a
    // name the climate no longer has enters the initial state
    EWeatherState* state = current.IsEmpty() ? nullptr : mStates.FindState(current);
    if (state != nullptr && state != mSpecialState)
    {
        mCurrentState = state;
        return;
    }
    // mCurrentState is null here, so EnterState draws the wind's direction from the full circle.
    EnterState(mStates.ChooseInitialState(mRandom), -1.0f);
}

// ---- Choosing states

EWeatherState* EWeatherState::ChooseTransition(BLRandom& random)
{
    // transitions of weight 0 or below take no part: the first one that
    // counts is the choice without a draw (so a single transition draws
    // nothing) until a later one wins its draw
    int32_t choice = -1;
    // The sum of the weights so far. Replacing the choice with the chance weight / sum gives each
    // transition its share in a single pass: for weights 1 and 3 the first is taken, then the
    // second replaces it with 3 / 4, leaving 1 / 4 and 3 / 4.
    float sum = 0.0f;
    for (size_t i = 0; i < mTransitions.size(); ++i)
    {
        const float weight = mTransitions[i].mWeight;
        // Written as a negated comparison so that a weight that is no number is skipped too.
        if (!(weight > 0.0f) || mTransitions[i].mState == nullptr)
            continue;
        sum += weight;
        if (choice < 0 || random.Chance(weight / sum))
            choice = static_cast<int32_t>(i);
    }
    // Without a usable transition the state follows itself, and EnterState gives it a new duration
    // and wind.
    return choice >= 0 ? mTransitions[static_cast<size_t>(choice)].mState : this;
}

// The special state lives at the end of the list and is created on first use, so only the last
// element needs checking. The list holds its states by pointer, so adding one does not move the
// others and the transitions' pointers stay valid.
EWeatherState* EWeatherStateList::GetSpecialState()
{
    const BLWString name(u"SpecialState");
    if (!mStates.empty() && mStates.back()->mName.EqualsNoCase(name))
        return mStates.back().get();
    auto state = std::make_unique<EWeatherState>();
    state->mName = name;
    mStates.push_back(std::move(state));
    return mStates.back().get();
}

// ---- Running

namespace
{

// Without a running game the tick is 0.
int32_t WeatherGameTick()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetTick() : 0;
}

int32_t WeatherTimeSpeed()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetTimeSpeed() : 0;
}

// Weather minutes per game tick at the time speed.
double WeatherMinutesPerTick(int32_t speed)
{
    // At speed 24 and, say, 20 ticks per second, 24 / 60 / 20 makes 0.02 minutes per tick. Speed 0
    // gives 0, so a caller that divides by the result has to rule it out.
    return static_cast<double>(speed) / 60.0 / static_cast<double>(TicksPerSecond());
}

// x modulo 360 in [0, 360).
float WeatherDegrees(float x)
{
    // fmod keeps the sign of x, so -90 stays -90 and needs the added turn to become 270. Update
    // uses this for the shorter arc: from 350 to 10 degrees, 10 - 350 + 540 = 200, less 180, is a
    // turn of +20.
    float m = std::fmod(x, 360.0f);
    if (m < 0.0f)
        m += 360.0f;
    return m;
}

float WeatherLerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

} // namespace

void EWeatherStateMachine::Start()
{
    // Seeded first, since the choice of the initial state may draw from it.
    mRandom.SeedFromTime();
    EWeatherState* state = mStates.ChooseInitialState(mRandom);
    mFromSettings = state->mSettings;
    // EnterState starts its blend from the current settings. Giving them the values of the initial
    // state makes the game begin in that weather instead of fading in from the last one.
    mCurrentSettings = state->mSettings;
    // a claim left by the game before would hold the weather for good
    mSpecialState = nullptr;
    mStateBeforeSpecial = nullptr;
    EnterState(state, -1.0f);
}

// Makes the state current and starts its blend, its duration and its announcement. A wind
// direction of -1 asks for a draw; any other value is taken as it is. A null state changes
// nothing.
void EWeatherStateMachine::EnterState(EWeatherState* state, float windDirection)
{
    if (state == nullptr)
        return;
    // A reference into the state itself: the direction is stored there, and Update blends towards
    // it.
    float& wind = state->mSettings.mWindDirection;
    if (windDirection != -1.0f)
        wind = windDirection;
    else if (mCurrentState == nullptr)
        wind = BLRand01() * 360.0f;
    else
        wind =
            std::fmod(BLRand01() * 120.0f - 60.0f + mCurrentState->mSettings.mWindDirection + 360.0f, 360.0f);

    // Must follow the wind's draw, which starts from the direction of the state being left: from
    // 10 degrees, a draw of 0.25 turns by -30 and gives 340. The added 360 keeps the sum from
    // going negative.
    mCurrentState = state;
    mEnteredTick = WeatherGameTick();
    // The blend starts from what is shown right now, so a change in the middle of another blend
    // does not jump.
    mFromSettings = mCurrentSettings;

    // A minimum of 60, a maximum of 120 and a draw of 0.5 make 90 minutes.
    const float minutes =
        state->mMinDuration + mRandom.NextFloat() * (state->mMaxDuration - state->mMinDuration);
    int32_t speed = WeatherTimeSpeed();
    // A speed of 0 would divide by zero below and a speed of 1 would stretch the duration, so both
    // are counted as 24.
    if (speed <= 1)
        speed = 24;
    // Rounded to the nearest tick: 90 minutes at 0.02 minutes per tick are 4500 ticks.
    const double ticks = std::floor(static_cast<double>(minutes) / WeatherMinutesPerTick(speed) + 0.5);
    // a range that is no number or runs past the counter lasts as long as
    // the counter goes
    mDurationTicks = std::isfinite(ticks)
                         ? static_cast<int32_t>(std::clamp(ticks, -2147483647.0, 2147483647.0))
                         : 2147483647;

    if (InServingGame())
    {
        FreeplayNetHooks& net = GetFreeplayNetHooks();
        // The drawn wind goes along with the name, because a client that drew its own would get
        // another direction.
        if (net.sendWeatherChange)
            net.sendWeatherChange(state->mName, wind);
    }
}

// An unknown name leaves the weather as it is.
void EWeatherStateMachine::SetStateByName(const BLWString& name, float windDirection)
{
    EWeatherState* state = mStates.FindState(name);
    if (state != nullptr)
        EnterState(state, windDirection);
}

// Changes the state when it is due and then recomputes the shown settings from the two ends of the
// blend. Nothing happens before a state has been entered.
void EWeatherStateMachine::Update()
{
    if (mCurrentState == nullptr)
        return;
    const int32_t tick = WeatherGameTick();
    // A claim alone, even before its activation, stops the timed change. The difference is taken
    // in 64 bits so that it cannot overflow.
    if (!InClientGame() && mSpecialState == nullptr &&
        static_cast<int64_t>(tick) - mEnteredTick >= static_cast<int64_t>(mDurationTicks))
        EnterState(mCurrentState->ChooseTransition(mRandom), -1.0f);

    // Taken after the possible change, so a state entered in this call is blended to at once.
    const EWeatherSettings& to = mCurrentState->mSettings;
    const EWeatherSettings& from = mFromSettings;
    const double elapsed = static_cast<double>(static_cast<int64_t>(tick) - mEnteredTick) *
                           WeatherMinutesPerTick(WeatherTimeSpeed());
    const float duration =
        from.mChangeDurationOverride > 0.0f ? from.mChangeDurationOverride : to.mChangeDuration;
    mCurrentSettings.mChangeDuration = duration;
    // a duration of 0 or below (a special state's caller may set one) shows
    // the target at once
    const float t = duration > 0.0f ? static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0)) : 1.0f;

    // Every value is computed from the fixed start and target, not from the last result, so
    // nothing adds up over the calls.
    EWeatherSettings& c = mCurrentSettings;
    c.mFogIntensity = WeatherLerp(from.mFogIntensity, to.mFogIntensity, t);
    for (int32_t i = 0; i < 4; ++i)
    {
        // The step is rounded to the nearest whole: from 100 to 103 at half time, 1.5 becomes 2
        // and the component 102.
        const float step = std::floor((static_cast<float>(to.mFogColor[i]) - from.mFogColor[i]) * t + 0.5f);
        c.mFogColor[i] = static_cast<uint8_t>(std::clamp(from.mFogColor[i] + step, 0.0f, 255.0f));
    }
    c.mRainIntensity = WeatherLerp(from.mRainIntensity, to.mRainIntensity, t);
    c.mHailIntensity = WeatherLerp(from.mHailIntensity, to.mHailIntensity, t);
    c.mMeteorIntensity = WeatherLerp(from.mMeteorIntensity, to.mMeteorIntensity, t);
    c.mSnowIntensity = WeatherLerp(from.mSnowIntensity, to.mSnowIntensity, t);
    c.mStormIntensity = WeatherLerp(from.mStormIntensity, to.mStormIntensity, t);
    c.mWindStrength = WeatherLerp(from.mWindStrength, to.mWindStrength, t);
    // along the shorter arc; the sum is not wrapped (the wind wraps it)
    c.mWindDirection =
        from.mWindDirection + t * (WeatherDegrees(to.mWindDirection - from.mWindDirection + 540.0f) - 180.0f);
    c.mFlashFrequencyFactor = WeatherLerp(from.mFlashFrequencyFactor, to.mFlashFrequencyFactor, t);
    // Sounds cannot be blended and switch at the start of the change.
    c.mSound = to.mSound;
    c.mSound2 = to.mSound2;
    ApplyToScene();
}

// Hands the blended values to the scene's effects; without a scene it does nothing. The sounds are
// not passed on here.
void EWeatherStateMachine::ApplyToScene() const
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EWeatherSettings& c = mCurrentSettings;
    scene->GetFog().SetIntensity(c.mFogIntensity);
    // Only the first three components go to the fog; the fourth is not used here.
    for (int32_t i = 0; i < 3; ++i)
        scene->GetFog().SetColorComponent(i, c.mFogColor[i]);
    scene->GetRain().SetIntensity(c.mRainIntensity);
    scene->GetHail().SetIntensity(c.mHailIntensity);
    scene->GetMeteor().SetIntensity(c.mMeteorIntensity);
    scene->GetSnow().SetIntensity(c.mSnowIntensity);
    scene->GetStorm().SetIntensity(c.mStormIntensity);
    scene->GetWind().SetStrength(c.mWindStrength);
    scene->GetWind().SetDirection(c.mWindDirection);
    scene->GetFlash().SetIntensity(c.mFlashFrequencyFactor);
}

// ---- The special state

EWeatherSettings& EWeatherStateMachine::ClaimSpecialState()
{
    // The claim comes in steps: this call reserves the state and returns its settings, the caller
    // alters them, and ActivateSpecialState enters it. The reference is valid only until the state
    // list is cleared.
    EWeatherState* special = mStates.GetSpecialState();
    mSpecialState = special;
    EWeatherSettings& s = special->mSettings;
    // Both durations are in weather minutes, the unit Update measures the blend in.
    s.mChangeDuration = 15.0f;
    s.mChangeDurationOverride = 15.0f;
    // The state starts out with values the scene shows now, so a caller that wants only more rain
    // need not set the rest.
    if (const EScene* scene = EScene::GetInstance())
    {
        s.mFogIntensity = scene->GetFog().GetIntensity();
        for (uint32_t i = 0; i < 3; ++i)
            s.mFogColor[i] = scene->GetFog().GetColorComponent(i);
        s.mFogColor[3] = 255;
        s.mRainIntensity = scene->GetRain().GetIntensity();
        s.mHailIntensity = scene->GetHail().GetIntensity();
        s.mSnowIntensity = scene->GetSnow().GetIntensity();
        s.mStormIntensity = scene->GetStorm().GetIntensity();
        s.mWindStrength = scene->GetWind().GetStrength();
        s.mWindDirection = scene->GetWind().GetDirection();
        s.mFlashFrequencyFactor = scene->GetFlash().GetIntensity();
    }
    return s;
}

void EWeatherStateMachine::ActivateSpecialState()
{
    // Without a claim there is no state to enter.
    if (mSpecialState == nullptr)
        return;
    if (InServingGame())
    {
        // The name sent by EnterState does not carry the values the caller chose, so the settings
        // are sent on their own.
        FreeplayNetHooks& net = GetFreeplayNetHooks();
        if (net.sendSpecialWeather)
            net.sendSpecialWeather(mSpecialState->mSettings);
    }
    // a second activation keeps the state to return to
    if (mCurrentState != mSpecialState)
        mStateBeforeSpecial = mCurrentState;
    EnterState(mSpecialState, -1.0f);
}

// Ends the claim and returns to the state before it. If the special state was never activated,
// none is stored: the weather stays and the timed changes resume.
void EWeatherStateMachine::ReleaseSpecialState()
{
    mSpecialState = nullptr;
    if (mStateBeforeSpecial != nullptr)
    {
        // Copied so that the member can be cleared before the state is entered.
        EWeatherState* before = mStateBeforeSpecial;
        mStateBeforeSpecial = nullptr;
        EnterState(before, -1.0f);
    }
}

// Goes through the same claim and activation as a local incident, with received values written
// over those taken from the scene.
void EWeatherStateMachine::ReceiveSpecialState(const EWeatherSettings& settings)
{
    EWeatherSettings& s = ClaimSpecialState();
    s.mChangeDuration = settings.mChangeDuration;
    s.mChangeDurationOverride = settings.mChangeDurationOverride;
    s.mFogIntensity = settings.mFogIntensity;
    for (int32_t i = 0; i < 3; ++i)
        s.mFogColor[i] = settings.mFogColor[i];
    s.mFogColor[3] = 255;
    s.mRainIntensity = settings.mRainIntensity;
    s.mHailIntensity = settings.mHailIntensity;
    s.mMeteorIntensity = settings.mMeteorIntensity;
    s.mSnowIntensity = settings.mSnowIntensity;
    s.mStormIntensity = settings.mStormIntensity;
    s.mWindStrength = settings.mWindStrength;
    s.mWindDirection = settings.mWindDirection;
    s.mFlashFrequencyFactor = settings.mFlashFrequencyFactor;
    ActivateSpecialState();
}

// ---- Save record

void EWeatherStateMachine::WriteSettingsRecord(EArchive* archive, const EWeatherSettings& s)
{
    // ReadSettingsRecord expects this same order. The archive must not be null; SerializeTo tests
    // it before calling.
    archive->WriteFloat(s.mChangeDuration);
    archive->WriteFloat(s.mChangeDurationOverride);
    archive->WriteFloat(s.mFogIntensity);
    for (uint8_t byte : s.mFogColor)
        archive->WriteUChar(byte);
    for (float value : {s.mRainIntensity, s.mHailIntensity, s.mMeteorIntensity, s.mSnowIntensity,
                        s.mStormIntensity, s.mWindStrength, s.mWindDirection, s.mFlashFrequencyFactor})
        archive->WriteFloat(value);
    archive->WriteString(s.mSound);
    archive->WriteString(s.mSound2);
}

bool EWeatherStateMachine::ReadSettingsRecord(EArchive* archive, EWeatherSettings& settings)
{
    saverecord::Reader in(archive);
    // Filled on the side and copied out only when everything was read, so a failure leaves the
    // caller's settings alone.
    EWeatherSettings s;
    in.Float(s.mChangeDuration);
    in.Float(s.mChangeDurationOverride);
    in.Float(s.mFogIntensity);
    for (uint8_t& byte : s.mFogColor)
    {
        // a byte arrives whole: 1 from a file, 8 bits from a stream
        const int32_t got = in.Ok() ? archive->ReadUChar(&byte) : 0;
        if (got != 1 && got != 8)
            in.Fail();
    }
    for (float* value : {&s.mRainIntensity, &s.mHailIntensity, &s.mMeteorIntensity, &s.mSnowIntensity,
                         &s.mStormIntensity, &s.mWindStrength, &s.mWindDirection, &s.mFlashFrequencyFactor})
        in.Float(*value);
    in.Text(s.mSound);
    in.Text(s.mSound2);
    if (!in.Ok())
        return false;
    settings = s;
    return true;
}

bool EWeatherStateMachine::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Both ends matter: the start settings let a blend go on after loading, and the shown ones
    // serve as the special state's values if it was current.
    WriteSettingsRecord(archive, mFromSettings);
    WriteSettingsRecord(archive, mCurrentSettings);
    archive->WriteString(GetCurrentStateName());
    uint32_t words[4];
    // The generator's four words are saved so that its later draws continue the same sequence.
    mRandom.GetState(words);
    for (uint32_t word : words)
        archive->WriteCount(word);
    archive->WriteInt(mEnteredTick);
    return true;
}

bool EWeatherStateMachine::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Everything is read into locals first; a damaged record returns before any member has
    // changed.
    EWeatherSettings from;
    EWeatherSettings current;
    BLWString name;
    uint32_t words[4] = {};
    int32_t entered = 0;
    saverecord::Reader in(archive);
    // ReadSettingsRecord uses a reader of its own, so its failure has to be passed on to this one.
    if (!ReadSettingsRecord(archive, from) || !ReadSettingsRecord(archive, current))
        in.Fail();
    in.Text(name);
    for (uint32_t& word : words)
        in.Count(word);
    in.Int(entered);
    if (!in.Ok())
    {
        archive->MarkReadFailed();
        return false;
    }
    // From here on nothing fails. The climate must already be loaded, because the state is looked
    // up by name in the present list.
    mFromSettings = from;
    mCurrentSettings = current;
    mSpecialState = nullptr;
    mStateBeforeSpecial = nullptr;
    EWeatherState* state = nullptr;
    if (name.EqualsNoCase(BLWString(u"SpecialState")))
    {
        // saved while a weather incident held the special state: the claim
        // goes on with the values it showed, and its release returns to the
        // initial state
        state = mStates.GetSpecialState();
        state->mSettings = current;
        // The shown direction may lie outside one turn, as the blend does not wrap it: 370 becomes
        // 10.
        state->mSettings.mWindDirection = WeatherDegrees(current.mWindDirection);
        mSpecialState = state;
        mStateBeforeSpecial = mStates.ChooseInitialState(mRandom);
        // The special state is now part of the list, so the draw can return it. It cannot be its
        // own state to return to; null makes the release stay where it is.
        if (mStateBeforeSpecial == state)
            mStateBeforeSpecial = nullptr;
    }
    else if (!name.IsEmpty())
    {
        state = mStates.FindState(name);
    }
    // Covers an empty name as well as one the climate does not have.
    if (state == nullptr)
        state = mStates.ChooseInitialState(mRandom);
    mCurrentState = state;
    // Restored last, because the choices above may have drawn from the generator; the saved
    // sequence then goes on untouched.
    mRandom.SetState(words);
    // The state is set without EnterState, which would have replaced this tick and the start of
    // the blend.
    mEnteredTick = entered;
    return true;
}
