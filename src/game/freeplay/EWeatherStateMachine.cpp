#include "game/freeplay/EWeatherStateMachine.h"

#include "game/freeplay/EFreeplayParameters.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>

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
    const int32_t high = HexDigit(text[0]);
    if (high < 0)
        return -1;
    const int32_t low = HexDigit(text[1]);
    return low < 0 ? -1 : high * 16 + low;
}

void ReadSettings(const BLXmlElement* weather, EWeatherSettings& settings)
{
    if (const char16_t* change = weather->Attribute("changeduration"))
        settings.mChangeDuration = std::max(static_cast<float>(BLWtof(change)), 0.1f);
    ReadAttributeFloat(weather, "fog", "intensity", settings.mFogIntensity);
    BLWString color;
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
        rest += 3;
    }
    if (*rest != 0)
        return false;
    for (int32_t i = 0; i < 4; ++i)
        color[i] = static_cast<uint8_t>(parts[i]);
    return true;
}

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

EWeatherState* EWeatherStateList::FindState(const BLWString& name) const
{
    for (const auto& state : mStates)
    {
        if (state->mName.EqualsNoCase(name))
            return state.get();
    }
    return nullptr;
}

EWeatherState& EWeatherStateList::GetDefaultState()
{
    static EWeatherState calm;
    return calm;
}

EWeatherState* EWeatherStateList::ChooseInitialState(BLRandom& random)
{
    if (mStates.empty())
        return &GetDefaultState();
    if (mInitialState != nullptr)
        return mInitialState;
    return mStates[random.NextInt() % mStates.size()].get();
}

void EWeatherStateMachine::LoadClimate(const BLXmlElement* climate)
{
    mStates.Clear();
    mCurrentState = nullptr;
    mSpecialState = nullptr;
    mStateBeforeSpecial = nullptr;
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
}
