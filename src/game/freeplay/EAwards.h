#pragma once
// The catalogue of campaign awards: named awards (gold, silver, bronze and
// others), each with the missions it can be earned in and the efficiency a
// mission must reach there, plus one "special" award held apart. It reads
// award elements, answers which award a mission result earns, by medal kind
// and by name, and checks itself for missions named twice.
//
// The game systems' start-up creates it and empties it (Load), as does each
// reload of the modification's tables; nothing in the game fills it yet, so
// its reader and look-ups wait for a caller. The shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.
// Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <memory>
#include <vector>

class BLXmlElement;

// One mission an award can be earned in.
struct EAwardCondition
{
    int32_t mMissionIndex = 0;
    // a fraction: the file's percentage divided by 100
    float mMinEfficiency = 0.0f;
};

struct EAward
{
    // the award's "id"
    BLString mName;
    BLWString mText;
    // the picture of the award
    BLWString mModel;
    int32_t mMedalKind = 0;
    // in document order
    std::vector<EAwardCondition> mConditions;

    int32_t CountConditionsForMission(int32_t missionIndex) const;
};

// "gold" 1, "silver" 2, "bronze" 3, any case; every other name 0.
int32_t MedalKindFromName(const BLString& name);

class EAwards : public BLSingleton<EAwards>
{
public:
    EAwards();
    virtual ~EAwards();
    EAwards(const EAwards&) = delete;
    EAwards& operator=(const EAwards&) = delete;

    // The start-up's and the modification reload's step: the catalogue is
    // emptied.
    bool Load() { return Clear(); }
    // Every award destroyed and the special award dropped (its texts stay
    // until the next special award is read). Always true.
    bool Clear();

    // One award element: "special" (any case) fills the special award from
    // its header alone; any other id is read with its conditions and
    // appended. Missing attributes are logged and skip what they concern.
    void ReadAwardElement(const BLXmlElement* element);
    void ReadAward(const BLXmlElement* element);
    void ReadSpecialAward(const BLXmlElement* element);
    bool ReadAwardHeader(const BLXmlElement* element, EAward& award);
    bool ReadCondition(const BLXmlElement* element, const BLString& awardName, EAwardCondition& condition);

    // The award a mission result earns: the first award with a condition of
    // the mission whose minimum the efficiency reaches; when the last award
    // read ends on a condition of another mission, the first award whose
    // first condition's minimum is reached; else the scene's own award.
    const EAward* FindAwardFor(int32_t missionIndex, float efficiency) const;
    const EAward* FindByMedalKind(int32_t medalKind) const;
    // "special" (any case) is the special award; other names any case.
    const EAward* FindByName(const BLString& name) const;
    const EAward* GetSpecialAward() const { return mHasSpecialAward ? &mSpecialAward : nullptr; }
    int32_t CountAwardsForMission(int32_t missionIndex) const;
    size_t GetAwardCount() const { return mAwards.size(); }
    const EAward* GetAward(size_t position) const
    {
        return position < mAwards.size() ? mAwards[position].get() : nullptr;
    }

    // Error lines for a mission named more than once in an award, and for a
    // mission that more or fewer than one award names.
    void CheckDuplicateMissions() const;
    void CheckMissionAwardCounts() const;

private:
    std::vector<std::unique_ptr<EAward>> mAwards;
    EAward mSpecialAward;
    bool mHasSpecialAward = false;
};
