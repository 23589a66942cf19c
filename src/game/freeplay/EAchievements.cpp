/*
 * Keeps the achievement flags and three counters in step with an XML file. Load remembers the path
 * and reads; if that fails, it saves the present state and reads again, so that the groups and
 * text ids, which only Read sets, are filled on a first start too. Unlock changes one flag and
 * rewrites the whole file through Save.
 */
#include "game/freeplay/EAchievements.h"

#include "ge_baselib/BLXmlDocument.h"

#include <cstdio>
#include <utility>

namespace
{

// A group is named by its first number: 20 lies in 18 to 23 and gives 18, and everything from 30
// up gives 30.
int32_t GroupOf(uint32_t number)
{
    if (number < 12)
        return 0;
    if (number < 18)
        return 12;
    if (number < 24)
        return 18;
    if (number < 30)
        return 24;
    return 30;
}

} // namespace

bool EAchievements::Load()
{
    return Load(BLWString(kFile));
}

bool EAchievements::Load(const BLWString& path)
{
    // Set first, because Read and Save both take the file from mPath.
    mPath = path;
    if (Read())
        return true;
    Save();
    return Read();
}

bool EAchievements::Read()
{
    BLXmlDocument document;
    if (!document.LoadFile(mPath.GetText()))
        return false;
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
        return false;
    for (uint32_t number = 0; number < kCount; ++number)
    {
        char name[32];
        // Element names count from 1 while numbers count from 0, so number 37 is "Achievement_38".
        std::snprintf(name, sizeof(name), "Achievement_%u", number + 1);
        const BLXmlElement* element = root->FirstChildElement(name);
        if (element == nullptr)
            continue;
        int32_t achieved = 0;
        const bool present = element->Attribute("achieved", &achieved) != nullptr;
        Entry& entry = mEntries[number];
        // Only the value 1 counts as achieved; a missing attribute clears the flag, whereas a
        // missing element above leaves the whole entry as it was.
        entry.mAchieved = present && achieved == 1;
        entry.mGroup = GroupOf(number);
        entry.mTitleId = BLString("Title_") + BLString(name);
        entry.mDescriptionId = BLString("Text_") + BLString(name);
    }
    const auto counter = [root](const char* name, int32_t& value)
    {
        // A counter absent from the file keeps its present value.
        if (const BLXmlElement* element = root->FirstChildElement(name))
            element->Attribute("value", &value);
    };
    counter("value1", mSinglePlayerSolved);
    counter("value2", mMultiplayerSolved);
    counter("value3", mClassMask);
    return true;
}

bool EAchievements::Save() const
{
    if (mPath.IsEmpty())
        return false;
    BLXmlDocument document;
    auto* root = new BLXmlElement("Achievements");
    document.AppendChild(root);
    for (uint32_t number = 0; number < kCount; ++number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "Achievement_%u", number + 1);
        auto* element = new BLXmlElement(name);
        element->SetAttribute("achieved", mEntries[number].mAchieved ? 1 : 0);
        root->AppendChild(element);
    }
    const std::pair<const char*, int32_t> counters[] = {
        {"value1", mSinglePlayerSolved}, {"value2", mMultiplayerSolved}, {"value3", mClassMask}};
    for (const auto& [name, value] : counters)
    {
        auto* element = new BLXmlElement(name);
        element->SetAttribute("value", value);
        root->AppendChild(element);
    }
    return document.SaveFile(mPath.GetText());
}

void EAchievements::Unlock(uint32_t number)
{
    if (number >= kCount)
        return;
    mEntries[number].mAchieved = true;
    Save();
}
