/*
 * Builds the award catalogue from XML elements and answers which award a mission result earns.
 * ReadAwardElement sends each element by its id either to the special award, held apart, or to the
 * list; both ways share ReadAwardHeader, and listed awards then take their conditions. Document
 * order is kept and matters, because the look-ups return the first match and the scene picks its
 * award by position. The catalogue owns what the look-ups return, and pointers to listed awards
 * end with Clear.
 */
#include "game/freeplay/EAwards.h"

#include "game/scene/EScene.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

namespace
{

constexpr const char* kSpecialName = "special";

BLString Narrow(const char16_t* text)
{
    return BLWString(text).ToNarrow();
}

// Gives printf-style output an empty text in place of null, which a %s conversion must not
// receive.
const char* TextOf(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

} // namespace

// Repeats count too, which is how CheckDuplicateMissions notices a mission named twice in one
// award.
int32_t EAward::CountConditionsForMission(int32_t missionIndex) const
{
    int32_t count = 0;
    for (const EAwardCondition& condition : mConditions)
        if (condition.mMissionIndex == missionIndex)
            ++count;
    return count;
}

int32_t MedalKindFromName(const BLString& name)
{
    if (name.EqualsNoCase("gold"))
        return 1;
    if (name.EqualsNoCase("silver"))
        return 2;
    if (name.EqualsNoCase("bronze"))
        return 3;
    return 0;
}

EAwards::EAwards()
{
    // room for a catalogue's usual size before the list grows
    mAwards.reserve(16);
}

EAwards::~EAwards() = default;

bool EAwards::Clear()
{
    mAwards.clear();
    mHasSpecialAward = false;
    return true;
}

// ---- Reading

void EAwards::ReadAwardElement(const BLXmlElement* element)
{
    if (element == nullptr)
        return;
    const char16_t* id = element->Attribute("id");
    if (id == nullptr)
    {
        ConsolePrintf("?Award without id");
        return;
    }
    if (Narrow(id).EqualsNoCase(kSpecialName))
        ReadSpecialAward(element);
    else
        ReadAward(element);
}

void EAwards::ReadSpecialAward(const BLXmlElement* element)
{
    // the special award has no conditions of its own
    mHasSpecialAward = ReadAwardHeader(element, mSpecialAward);
}

void EAwards::ReadAward(const BLXmlElement* element)
{
    // Built outside the list, so an award whose header fails is dropped without taking up a
    // position.
    auto award = std::make_unique<EAward>();
    if (!ReadAwardHeader(element, *award))
        return;
    for (const BLXmlElement* child = element->FirstChildElement("condition"); child != nullptr;
         child = child->NextSiblingElement("condition"))
    {
        EAwardCondition condition;
        // A condition that cannot be read is left out alone; the award keeps its others.
        if (ReadCondition(child, award->mName, condition))
            award->mConditions.push_back(condition);
    }
    // an award that no mission can earn stays listed: the scene's own award
    // finds it by position
    if (award->mConditions.empty())
        ConsolePrintf("?Award '%s' without conditions", TextOf(award->mName));
    // Grows in steps of 16, so a full list of 16 asks for room for 32. Growth moves only the
    // unique_ptrs, and award pointers already handed out stay valid.
    if (mAwards.size() == mAwards.capacity())
        mAwards.reserve(mAwards.size() + 16);
    mAwards.push_back(std::move(award));
}

// Fills the award as it goes, so a missing text or model leaves the name and medal kind already
// replaced. For the special award the false result then clears mHasSpecialAward, which hides the
// half-filled one.
bool EAwards::ReadAwardHeader(const BLXmlElement* element, EAward& award)
{
    const char16_t* id = element->Attribute("id");
    if (id == nullptr)
    {
        ConsolePrintf("?Award without id");
        return false;
    }
    award.mName = Narrow(id);
    award.mMedalKind = MedalKindFromName(award.mName);
    const char16_t* text = element->Attribute("text");
    if (text == nullptr)
    {
        ConsolePrintf("?Award '%S' without text", id);
        return false;
    }
    award.mText = BLWString(text);
    const char16_t* model = element->Attribute("model");
    if (model == nullptr)
    {
        ConsolePrintf("?Award '%S' without image", id);
        return false;
    }
    award.mModel = BLWString(model);
    return true;
}

bool EAwards::ReadCondition(const BLXmlElement* element, const BLString& awardName,
                            EAwardCondition& condition)
{
    const char16_t* mission = element->Attribute("missionindex");
    if (mission == nullptr)
    {
        ConsolePrintf("?Condition without missionindex in award '%s'", TextOf(awardName));
        return false;
    }
    const char16_t* efficiency = element->Attribute("minefficiency");
    if (efficiency == nullptr)
    {
        ConsolePrintf("?Condition without minefficiency in award '%s'", TextOf(awardName));
        return false;
    }
    condition.mMissionIndex = BLWtoi(mission);
    // Percent to fraction, the scale FindAwardFor compares on: "75" becomes 0.75.
    condition.mMinEfficiency = static_cast<float>(BLWtof(efficiency)) / 100.0f;
    return true;
}

// ---- Look-ups

const EAward* EAwards::FindAwardFor(int32_t missionIndex, float efficiency) const
{
    // After the loops this tells whether the last award's last condition names another mission. It
    // is reset for each award, so a last award without conditions leaves it false.
    bool otherMissionLast = false;
    for (const auto& award : mAwards)
    {
        otherMissionLast = false;
        for (const EAwardCondition& condition : award->mConditions)
        {
            if (condition.mMissionIndex == missionIndex)
            {
                // The first minimum reached wins, not the highest. With gold at 0.9 listed before
                // silver at 0.7, an efficiency of 0.8 earns silver; with silver listed first, 0.95
                // would earn silver as well.
                if (efficiency >= condition.mMinEfficiency)
                    return award.get();
                otherMissionLast = false;
            }
            else
            {
                otherMissionLast = true;
            }
        }
    }
    // This step no longer looks at the mission. Take award A (mission 1, minimum 0.9) before award
    // B (mission 2, minimum 0.5): mission 1 at 0.6 misses A, the flag ends true through B, and B
    // is returned.
    if (otherMissionLast)
    {
        // an award without conditions has no first minimum to reach
        for (const auto& award : mAwards)
            if (!award->mConditions.empty() && efficiency >= award->mConditions.front().mMinEfficiency)
                return award.get();
    }
    const EScene* scene = EScene::GetInstance();
    // Index 0 means the scene has no award of its own, so the first listed award cannot be reached
    // this way. The threshold is a percentage, like the file's minimum.
    if (scene != nullptr && scene->GetAwardIndex() != 0 &&
        efficiency >= static_cast<float>(scene->GetAwardThreshold()) / 100.0f)
    {
        const int32_t position = scene->GetAwardIndex();
        // The sign is tested before the cast, which would turn a negative index into a huge
        // position. An index outside the list ends in null.
        if (position > 0 && static_cast<size_t>(position) < mAwards.size())
            return mAwards[static_cast<size_t>(position)].get();
    }
    return nullptr;
}

// Kind 0 is shared by all names other than the three medals, so asking for 0 gives the first such
// award. The special award is not searched.
const EAward* EAwards::FindByMedalKind(int32_t medalKind) const
{
    for (const auto& award : mAwards)
        if (award->mMedalKind == medalKind)
            return award.get();
    return nullptr;
}

const EAward* EAwards::FindByName(const BLString& name) const
{
    // Answered before the list is searched, and null when no special award has been read.
    if (name.EqualsNoCase(kSpecialName))
        return GetSpecialAward();
    for (const auto& award : mAwards)
        if (award->mName.EqualsNoCase(name))
            return award.get();
    return nullptr;
}

int32_t EAwards::CountAwardsForMission(int32_t missionIndex) const
{
    int32_t count = 0;
    // Adds up conditions rather than awards: one award naming the mission twice contributes 2.
    for (const auto& award : mAwards)
        count += award->CountConditionsForMission(missionIndex);
    return count;
}

// ---- Checks

void EAwards::CheckDuplicateMissions() const
{
    // Runs once per condition, so a mission named twice in an award prints two lines.
    for (const auto& award : mAwards)
        for (const EAwardCondition& condition : award->mConditions)
            if (award->CountConditionsForMission(condition.mMissionIndex) != 1)
                ConsolePrintf("?Mission #%d duplicate in award '%s'", condition.mMissionIndex,
                              TextOf(award->mName));
}

void EAwards::CheckMissionAwardCounts() const
{
    for (const auto& award : mAwards)
        for (const EAwardCondition& condition : award->mConditions)
        {
            // The mission comes from a listed condition, so the count is at least 1 and a line
            // means two or more. A mission that no award names does not come up here.
            const int32_t count = CountAwardsForMission(condition.mMissionIndex);
            if (count != 1)
                ConsolePrintf("?Mission #%d has %d awards", condition.mMissionIndex, count);
        }
}
