#pragma once
// The freeplay weather-state machine. It keeps the climate of the freeplay
// parameter file ("climate" section): named weather states, each with a
// duration range in weather minutes (minutes of the scene's clock), the
// weather values it blends towards and weighted transitions to other
// states. The machine stays in a state for a drawn time, blends the
// scene's weather from where it was towards the state's values over the
// state's change duration, applies the blend to the scene's weather objects
// every tick and then moves on along a transition chosen by weight. Weather
// incidents claim the one special state, fill it, activate it and release
// it. A serving host tells its clients of every state change; clients only
// follow and blend.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.
// Main thread only.

#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <memory>
#include <vector>

class BLXmlElement;
class EArchive;

// One set of weather values.
struct EWeatherSettings
{
    // weather minutes over which the blend towards these values runs
    float mChangeDuration = 15.0f;
    float mChangeDurationOverride = 0.0f;
    float mFogIntensity = 0.0f;
    // red, green, blue, alpha
    uint8_t mFogColor[4] = {255, 255, 255, 255};
    float mRainIntensity = 0.0f;
    float mHailIntensity = 0.0f;
    float mMeteorIntensity = 0.0f;
    float mSnowIntensity = 0.0f;
    float mStormIntensity = 0.0f;
    float mWindStrength = 0.0f;
    // degrees
    float mWindDirection = 0.0f;
    float mFlashFrequencyFactor = 0.0f;
    BLWString mSound;
    BLWString mSound2;
};

struct EWeatherState;
class EWeatherStateList;

struct EWeatherTransition
{
    // the destination once the climate is loaded
    EWeatherState* mState = nullptr;
    float mWeight = 1.0f;
    // the destination's name until it is resolved
    BLWString mStateName;
};

struct EWeatherState
{
    BLWString mName;
    float mMinDuration = 60.0f;
    float mMaxDuration = 180.0f;
    EWeatherSettings mSettings;
    std::vector<EWeatherTransition> mTransitions;

    // Points each transition at the state of its name in the list; false
    // (with the console lines) for a name no state has.
    bool ResolveTransitions(const EWeatherStateList& list);
    // The next state: itself without transitions; with one, its destination
    // without a draw; else transition i replaces the choice when
    // Chance(weight_i / running sum) holds. Transitions of weight 0 or below
    // are never chosen; when no weight is above 0 the state itself is.
    EWeatherState* ChooseTransition(BLRandom& random);
};

// The climate's states in file order; it owns them.
class EWeatherStateList
{
public:
    void Clear()
    {
        mStates.clear();
        mInitialState = nullptr;
    }
    // The first state of the name, any case; null when none has it.
    EWeatherState* FindState(const BLWString& name) const;
    // The initial state when one is named, else one drawn from the
    // generator; the built-in calm state when the climate has none.
    EWeatherState* ChooseInitialState(BLRandom& random);
    int32_t GetCount() const { return static_cast<int32_t>(mStates.size()); }
    EWeatherState* GetState(int32_t index) const
    {
        return index >= 0 && index < GetCount() ? mStates[static_cast<size_t>(index)].get() : nullptr;
    }
    EWeatherState* GetInitialState() const { return mInitialState; }
    void SetInitialState(EWeatherState* state) { mInitialState = state; }
    void Append(std::unique_ptr<EWeatherState> state) { mStates.push_back(std::move(state)); }
    // The state incidents fill with their own weather: the list's last
    // state when it is named "SpecialState" (any case), else a new one of
    // that name with the state defaults, appended. The list keeps it.
    EWeatherState* GetSpecialState();
    // The state that stands in for an empty climate: no name, 60 to 180
    // minutes, calm weather, no transitions.
    static EWeatherState& GetDefaultState();

private:
    std::vector<std::unique_ptr<EWeatherState>> mStates;
    EWeatherState* mInitialState = nullptr;
};

class EWeatherStateMachine : public BLSingleton<EWeatherStateMachine>
{
public:
    EWeatherStateMachine() = default;
    virtual ~EWeatherStateMachine() = default;

    // Replaces the climate with the section's states. A state without a
    // name, a transition without a destination or a destination that no
    // state has discards the whole climate (with console lines); so does a
    // missing section.
    void LoadClimate(const BLXmlElement* climate);
    const EWeatherStateList& GetStates() const { return mStates; }
    EWeatherStateList& GetStates() { return mStates; }
    // The name of the state being shown; empty when there is none.
    BLWString GetCurrentStateName() const
    {
        return mCurrentState != nullptr ? mCurrentState->mName : BLWString();
    }

    // Reads "rrggbb" with an optional ":aa" (hexadecimal) into red, green,
    // blue and alpha; alpha 255 when it is not given. False, leaving the
    // colour, for a text that is not of that form.
    static bool ParseColor(const char16_t* text, uint8_t color[4]);

    // ---- Running the weather
    // At each freeplay start: the generator seeded from the tick count, the
    // initial state chosen and entered (its settings are the blend's start).
    void Start();
    // Every game tick: on a host or in single player, unless the special
    // state is claimed, the next state once the current one has lasted its
    // ticks; then, everywhere, the blend applied to the scene. Nothing
    // before the first Start.
    void Update();
    // Enters the state: the wind direction given (-1: uniform for the first
    // state, else within 60 degrees of the state before), the blend's start
    // snapshot, a drawn duration, and the clients told when serving.
    void EnterState(EWeatherState* state, float windDirection);
    // A client's change to the named state (any case) with the host's wind
    // direction; an unknown name is ignored.
    void SetStateByName(const BLWString& name, float windDirection);
    EWeatherState* GetCurrentState() const { return mCurrentState; }
    const EWeatherSettings& GetCurrentSettings() const { return mCurrentSettings; }
    const EWeatherSettings& GetFromSettings() const { return mFromSettings; }
    int32_t GetEnteredTick() const { return mEnteredTick; }
    int32_t GetDurationTicks() const { return mDurationTicks; }
    BLRandom& GetRandom() { return mRandom; }

    // ---- The special state
    // Claims the special state and returns its settings to fill: both
    // change durations 15, the values the scene's weather shows now; its
    // meteor intensity and sounds stay. A second claim returns the same.
    EWeatherSettings& ClaimSpecialState();
    // Switches to the claimed special state (the clients get its settings
    // first when serving) and remembers the state to return to. Nothing
    // without a claim.
    void ActivateSpecialState();
    // Ends the claim and enters the remembered state again, if any.
    void ReleaseSpecialState();
    // A client's special state from the host: claimed, the numeric values
    // taken (alpha 255, not the sounds) and activated.
    void ReceiveSpecialState(const EWeatherSettings& settings);
    // The claimed special state; null while none is claimed.
    EWeatherState* GetSpecialState() const { return mSpecialState; }
    EWeatherState* GetStateBeforeSpecial() const { return mStateBeforeSpecial; }

    // ---- Save record and messages
    // The two settings blocks, the current state's name, the generator's
    // four words and the entered tick. Reading a record that is cut short
    // fails and changes nothing; an unknown name takes the initial state.
    bool SerializeTo(EArchive* archive);
    bool SerializeFrom(EArchive* archive);
    // One settings block in the record's layout (also the special state's
    // message). Reading fails, leaving the settings, when it is cut short.
    static void WriteSettingsRecord(EArchive* archive, const EWeatherSettings& settings);
    static bool ReadSettingsRecord(EArchive* archive, EWeatherSettings& settings);

    // The machine plays no sound of its own.
    void PauseSounds() {}
    void ResumeSounds() {}
    void StopSound() {}

private:
    void ApplyToScene() const;
    // After a climate was loaded into a running machine: the states of the
    // names it showed, claimed and remembered are taken again.
    void FollowReloadedClimate(const BLWString& current, const BLWString& before, bool claimed,
                               bool specialCurrent, const EWeatherSettings& special);

    EWeatherStateList mStates;
    BLRandom mRandom;
    EWeatherState* mCurrentState = nullptr;
    EWeatherState* mSpecialState = nullptr;
    EWeatherState* mStateBeforeSpecial = nullptr;
    int32_t mEnteredTick = 0;
    int32_t mDurationTicks = 0;
    EWeatherSettings mFromSettings;
    EWeatherSettings mCurrentSettings;
};
