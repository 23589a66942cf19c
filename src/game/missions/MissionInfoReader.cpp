/*
 * Loads one XML file of tuning values and looks them up by element name. The getters go through
 * Find, which sets mLastFailed anew, so LastFailed speaks of the latest look-up and has to be read
 * before the next one.
 */
#include "game/missions/MissionInfoReader.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLXmlDocument.h"

#include <string>

namespace
{

BLString LowBytes(const char16_t* text)
{
    std::string narrow;
    // The unit U+0141 becomes 0x41, "A"; a null text gives an empty string.
    for (; text != nullptr && *text != 0; ++text)
        narrow.push_back(static_cast<char>(static_cast<uint8_t>(*text & 0xFF)));
    return BLString(narrow.c_str());
}

} // namespace

MissionInfoReader::MissionInfoReader() = default;
MissionInfoReader::~MissionInfoReader() = default;

bool MissionInfoReader::Load(const char* fileName)
{
    if (mLoaded || fileName == nullptr)
        return false;
    // mRoot points into mDocument, so it is cleared before the document left by a failed Load is
    // replaced.
    mRoot = nullptr;
    mDocument = std::make_unique<BLXmlDocument>();
    const std::string path = std::string("base:specs/missions/") + fileName;
    if (!mDocument->LoadFile(path.c_str()))
        return false;
    BLXmlElement* root = mDocument->FirstChildElement("missioninfo");
    if (root == nullptr)
        return false;
    mRoot = root;
    // Set only once the root is found: after a failed call, Load can be tried again.
    mLoaded = true;
    return true;
}

const char16_t* MissionInfoReader::Find(const char* name, const char* attribute)
{
    const char16_t* value = nullptr;
    if (mLoaded && mRoot != nullptr && name != nullptr)
    {
        if (const BLXmlElement* element = mRoot->FirstChildElement(name))
            value = element->Attribute(attribute);
    }
    mLastFailed = value == nullptr;
    return value;
}

int32_t MissionInfoReader::GetInt(const char* name)
{
    const char16_t* value = Find(name, "value");
    return value != nullptr ? BLWtoi(value) : 0;
}

float MissionInfoReader::GetFloat(const char* name)
{
    const char16_t* value = Find(name, "value");
    return value != nullptr ? static_cast<float>(BLWtof(value)) : 0.0f;
}

BLString MissionInfoReader::GetString(const char* name)
{
    return LowBytes(Find(name, "value"));
}

BLString MissionInfoReader::GetAttribute(const char* name, const char* attribute)
{
    // Without an attribute name Find is not called, so the failure is recorded here.
    return attribute != nullptr ? LowBytes(Find(name, attribute)) : (mLastFailed = true, BLString(""));
}
