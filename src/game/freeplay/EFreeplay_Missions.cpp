// The campaign played on a freeplay map: the "Missions" section of the
// parameter files, which gives the mission being played its start values,
// weather, limits, quest tasks, incident settings and event areas.

#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>

namespace
{

// Fills the mission's values, start budget and task list from the one Mission element whose index
// equals the next index of the campaign progress. LoadMissions resets them, finds the element
// through IndexOf, where a missing index counts as -1, and then reads it piece by piece, with
// ReadTask turning each quest task into an entry. The events in mEvents take their settings
// directly from the element, so they must exist before the call. When no element matches, the
// defaults remain.
int32_t IndexOf(const BLXmlElement* mission)
{
    const char16_t* index = mission->Attribute("index");
    return index != nullptr ? BLWtoi(index) : -1;
}

// One "Task" element; the fields of other kinds stay at their defaults.
EFreeplay::IncidentEntry ReadTask(const BLXmlElement* task)
{
    EFreeplay::IncidentEntry entry;
    if (const char16_t* kind = task->Attribute("Type"))
        entry.state = BLWtoi(kind);
    ReadAttributeText(task, "Text", "id", entry.mTextId);
    // The number decides which child elements are looked at. An unlisted one reads just the shared
    // fields, and LoadMissions still adds the task to the list.
    switch (entry.state)
    {
    case 1:
        ReadAttributeText(task, "Vehicle", "id", entry.mVehicleId);
        ReadAttributeInt(task, "Vehicle", "price", entry.mVehiclePrice);
        break;
    case 2:
        ReadAttributeInt(task, "Upgrade", "price", entry.mUpgradePrice);
        ReadAttributeText(task, "Upgrade", "id", entry.mUpgradeId);
        ReadAttributeInt(task, "Upgrade", "level", entry.mUpgradeLevel);
        break;
    case 3:
        ReadAttributeText(task, "Event", "id", entry.mEventName);
        ReadAttributeInt(task, "Event", "number", entry.mEventCount);
        break;
    default:
        break;
    }
    // Reduced to a flag, so 2 gives true and 0 or -1 gives false; CheckBudget below keeps its
    // number.
    if (const char16_t* check = task->Attribute("CheckSpecialMessage"))
        entry.mCheckSpecialMessage = BLWtoi(check) > 0;
    ReadAttributeText(task, "SpecialMessage", "id", entry.mSpecialMessageId);
    if (const char16_t* budget = task->Attribute("CheckBudget"))
        entry.mCheckBudget = BLWtoi(budget);
    return entry;
}

} // namespace

void EFreeplay::LoadMissions(const BLXmlElement* section)
{
    // Without a section the values of an earlier load stay, because the reset comes after this
    // test.
    if (section == nullptr)
        return;
    // Reset before the next early returns, so that no tasks, areas or budget of the previous
    // mission survive when there is no progress or no matching element.
    mMission = FreeplayMission();
    mIncidentEntries.clear();
    mMissionStartBudget = mMission.mStartBudget;

    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress == nullptr)
        return;
    const int32_t wanted = progress->GetNextMissionIndex();
    const BLXmlElement* mission = section->FirstChildElement("Mission");
    // Stops at the first match, so a later mission with the same index is ignored.
    while (mission != nullptr && IndexOf(mission) != wanted)
        mission = mission->NextSiblingElement("Mission");
    if (mission == nullptr)
        return;

    FreeplayMission& m = mMission;
    ReadAttributeInt(mission, "StartBudget", "value", m.mStartBudget);
    // Taken a second time because the copy made at the reset holds only the default budget.
    mMissionStartBudget = m.mStartBudget;
    ReadAttributeInt(mission, "StartTime", "hour", m.mStartHour);
    ReadAttributeInt(mission, "StartTime", "minute", m.mStartMinute);
    // Keeps the start a valid time of day whatever the file says: 24:75 becomes 23:59, and a
    // negative hour becomes 0.
    m.mStartHour = std::clamp(m.mStartHour, 0, 23);
    m.mStartMinute = std::clamp(m.mStartMinute, 0, 59);
    ReadAttributeText(mission, "IntroText", "id", m.mIntroText);
    ReadAttributeText(mission, "SolvedText", "id", m.mSolvedText);
    ReadAttributeInt(mission, "MaxConcurrentlyEvents", "value", m.mMaxConcurrentlyEvents);
    // Must stand between the two reads: the final limit starts out equal to the limit just read,
    // before its own element is looked up.
    m.mFinalMaxConcurrentlyEvents = m.mMaxConcurrentlyEvents;
    ReadAttributeInt(mission, "FinalMaxConcurrentlyEvents", "value", m.mFinalMaxConcurrentlyEvents);
    ReadAttributeInt(mission, "InjuredSavedReward", "value", m.mInjuredSavedReward);
    // Goes into mParameters and not into the mission, so the reset above does not touch it.
    ReadAttributeFloat(mission, "InitialEventWaitDuration", "value", mParameters.mInitialEventWaitDuration);

    if (const BLXmlElement* weather = mission->FirstChildElement("Weather"))
    {
        ReadAttributeFloat(weather, "Fog", "intensity", m.mFogIntensity);
        ReadAttributeText(weather, "Fog", "color", m.mFogColor);
        ReadAttributeFloat(weather, "Rain", "intensity", m.mRainIntensity);
        ReadAttributeFloat(weather, "Snow", "intensity", m.mSnowIntensity);
        ReadAttributeFloat(weather, "Storm", "intensity", m.mStormIntensity);
        ReadAttributeFloat(weather, "Wind", "intensity", m.mWindIntensity);
        ReadAttributeFloat(weather, "Flash", "frequencyfactor", m.mFlashFrequencyFactor);
        ReadAttributeText(weather, "Sound", "name", m.mSound);
        ReadAttributeFloat(weather, "Sound", "volume", m.mSoundVolume);
        ReadAttributeText(weather, "Sound2", "name", m.mSound2);
        ReadAttributeFloat(weather, "Sound2", "volume", m.mSound2Volume);
    }

    if (const BLXmlElement* quest = mission->FirstChildElement("Quest"))
    {
        for (const BLXmlElement* task = quest->FirstChildElement("Task"); task != nullptr;
             task = task->NextSiblingElement("Task"))
            mIncidentEntries.push_back(ReadTask(task));
    }

    if (const BLXmlElement* events = mission->FirstChildElement("events"))
    {
        // Walks the events and not the XML, so an element that names no existing event class is
        // passed over, and an event without an element keeps its present parameters.
        for (const auto& event : mEvents)
        {
            const BLXmlElement* element = events->FirstChildElement(event->GetClassName().GetText());
            if (element == nullptr)
                continue;
            ConsolePrintf("Loading parameters for event %S", event->GetClassName().GetText());
            event->LoadParameters(element, false);
        }
    }

    if (const BLXmlElement* areas = mission->FirstChildElement("EventAreas"))
    {
        for (const BLXmlElement* area = areas->FirstChildElement("Area"); area != nullptr;
             area = area->NextSiblingElement("Area"))
        {
            // An area without a name is skipped. Names are appended in file order, and a repeated
            // one is kept twice; the reset of mMission is what empties the list between loads.
            if (const char16_t* name = area->Attribute("name"))
                m.mAreas.emplace_back(name);
        }
    }
}
