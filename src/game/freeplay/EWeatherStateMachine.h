#pragma once
// The freeplay weather-state machine. It keeps the climate of the freeplay
// parameter file ("climate" section): named weather states, each with a
// duration range in weather minutes (minutes of the scene's clock), the
// weather values it blends towards and weighted transitions to other
// states. Running the states comes with the weather's own rules.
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

private:
    EWeatherStateList mStates;
    BLRandom mRandom;
    EWeatherState* mCurrentState = nullptr;
    EWeatherState* mSpecialState = nullptr;
    EWeatherState* mStateBeforeSpecial = nullptr;
};
