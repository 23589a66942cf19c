#pragma once
// The tuning values of a mission, read from its file in
// "base:specs/missions/": root element "missioninfo", one child element per
// value, named after it, with the value in the attribute "value" (the first
// element of a name counts). Each look-up records whether it failed, so
// that a caller can tell a stored 0 from a missing value.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <memory>

class BLXmlDocument;
class BLXmlElement;

class MissionInfoReader
{
public:
    MissionInfoReader();
    ~MissionInfoReader();
    MissionInfoReader(const MissionInfoReader&) = delete;
    MissionInfoReader& operator=(const MissionInfoReader&) = delete;

    // Loads "base:specs/missions/" + file name once: false when a file was
    // loaded already, or when the file is missing, damaged or has another
    // root element.
    bool Load(const char* fileName);

    // 0, 0.0 or empty when nothing is loaded or the element or its "value"
    // is missing.
    int32_t GetInt(const char* name);
    float GetFloat(const char* name);
    // Each UTF-16 unit made one character by keeping its low byte.
    BLString GetString(const char* name);
    BLString GetAttribute(const char* name, const char* attribute);

    bool IsLoaded() const { return mLoaded; }
    bool LastFailed() const { return mLastFailed; }

private:
    // The attribute of the first element of the name, or null; sets
    // mLastFailed.
    const char16_t* Find(const char* name, const char* attribute);

    bool mLoaded = false;
    std::unique_ptr<BLXmlDocument> mDocument;
    BLXmlElement* mRoot = nullptr;
    bool mLastFailed = false;
};
