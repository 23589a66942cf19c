#include "game/missions/EMission.h"

#include "game/controller/GameQueries.h"
#include "ge_baselib/EArchive.h"

#include <string>

namespace
{

// The counters are set by name about a hundred times a tick; the look-up key
// is built in one reused buffer, so that a long name costs no allocation.
const std::string& CounterKey(const char* name)
{
    thread_local std::string key;
    key.assign(name);
    return key;
}

} // namespace

int32_t EMission::GetCounter(const char* name) const
{
    if (name == nullptr)
        return 0;
    const auto it = mCounters.find(CounterKey(name));
    return it != mCounters.end() ? it->second : 0;
}

int32_t EMission::SetCounter(const char* name, int32_t value)
{
    if (name == nullptr)
        return value;
    mCounters[CounterKey(name)] = value;
    return value;
}

bool EMission::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || archive->WriteInt(static_cast<int32_t>(mCounters.size())) <= 0)
        return false;
    for (const auto& [name, value] : mCounters)
    {
        if (archive->WriteString(BLString(name.c_str())) <= 0 || archive->WriteInt(value) <= 0)
            return false;
    }
    return true;
}

bool EMission::SerializeFrom(EArchive* archive)
{
    int32_t count = 0;
    if (archive == nullptr || archive->ReadInt(&count) != 4 || count < 0)
        return false;
    // a name takes at least its length, a value four bytes
    if (static_cast<int64_t>(count) * 8 > archive->GetBytesLeft())
        return false;
    std::map<std::string, int32_t> counters;
    for (int32_t i = 0; i < count; ++i)
    {
        BLString name;
        int32_t value = 0;
        if (!archive->ReadStringChecked(&name) || archive->ReadInt(&value) != 4)
            return false;
        counters[name.GetText() != nullptr ? name.GetText() : ""] = value;
    }
    mCounters = std::move(counters);
    return true;
}

int32_t MissionOnActionStart(const char* className, const EActionInfo& info)
{
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnActionStart(className, info) : 0;
}

int32_t MissionOnActionFinished(const char* className, const EActionInfo& info)
{
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnActionFinished(className, info) : 0;
}

int32_t MissionOnActionAborted(const char* className, const EActionInfo& info)
{
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnActionAborted(className, info) : 0;
}

int32_t MissionOnTag(EGenericObject* owner, const char* tag)
{
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnTag(owner, tag) : 1;
}

// ---- Movement hooks ----

namespace
{

EMission::HintDisplay& InstalledHintDisplay()
{
    static EMission::HintDisplay display;
    return display;
}

} // namespace

void EMission::SetHintDisplay(HintDisplay display)
{
    InstalledHintDisplay() = std::move(display);
}

void EMission::PlayHint(const BLWString& name)
{
    const HintDisplay& display = InstalledHintDisplay();
    if (!display)
        return;
    BLWString voice(u"lang:Audio/FX/Voices/Hints/");
    voice += name;
    voice += BLWString(u".wav");
    display(name, voice);
}
// ---- end of movement hooks
