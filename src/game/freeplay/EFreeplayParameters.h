#pragma once
// The freeplay parameters that the controller reads from
// "mod:Specs/freeplayparameters.xml" and the map's override files: the
// global keys, the per-class scores, the clean-up waits and radii of the
// destruction markers and the rating section. The defaults here are the
// ones the defaults pass applies.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <utility>
#include <vector>

class BLXmlElement;

struct FreeplayParameters
{
    int32_t mSeed = 0;
    float mBuyFactor = 10.0f;
    float mSellFactor = 0.5f;
    float mGlobalEventFrequencyFactor = 1.0f;
    float mMinDurationBetweenEvents = 15.0f;
    float mMaxIdleDuration = 15.0f;
    float mTimeSpeedFactor = 1.0f;
    int32_t mStartBudget = 100000;
    int32_t mMaxBudget = 200000;
    int32_t mEarnings = 10000;
    int32_t mInjuredSavedReward = 10;
    int32_t mCivilInjuredPenalty = 500;
    // "StartTime" "%d:%d"
    int32_t mStartHour = 6;
    int32_t mStartMinute = 0;
    float mSquadPriceGrowth = 5.0f;
    float mInitialEventFrequencyBoost = 10.0f;
    float mInitialEventWaitDuration = 5.0f;
    float mInitialScorePerMinute = 100.0f;
    float mInnocentPersonWoundedPermanentPenalty = 50.0f;
    float mInnocentPersonKilledPermanentPenalty = 75.0f;
    float mInnocentVehicleShotPermanentPenalty = 50.0f;
    float mRegeneratePermanentPenaltyPerMinute = 0.0f;
    float mMaxScoreStepPerMinute = 1.0f;
    int32_t mCheatPenaltyMinSpawnsBlockedPerMinute = 1000;
    int32_t mCheatPenaltyMaxSpawnsBlockedPerMinute = 10000;
    float mCheatPenaltyMinTrafficJamRatio = 1.0f;
    float mCheatPenalityScaling = 0.0f;
    int32_t mMaxParkingSpace = 30;
    float mFirePlaneTimeOut = 120.0f;
    float mTimeActivePlayerSwitchMP = 30.0f;
    // metres
    float mContaminationRange = 10.0f;
    float mTrainCycle = 25.0f;
};

// The "cleanup" section: waits (seconds) and safety radii of the
// destruction markers.
struct FreeplayCleanup
{
    float mWaitMin = 300.0f;
    float mWaitMax = 480.0f;
    float mChoppedTreeNoPeople = 8.0f;
    float mChoppedTreeNoFire = 20.0f;
    float mKilledPerson = 10.0f;
    float mDeleteObject = 10.0f;
    float mDeleteWreck = 10.0f;
    float mUnburnObject = 10.0f;
    float mRestoreSource = 10.0f;
    float mRestoreDestination = 10.0f;
    int32_t mSliceableCarWaitMultiplier = 5;
};

// The "Rating" section: the upper limit of the current difficulty, the
// challenge's abort distance, the limit's growth per tick and the weights
// of mission statistics counters (by counter name).
struct FreeplayRating
{
    float mUpperLimit = 200.0f;
    float mChallengeAbortRatingDifference = 100.0f;
    float mTimeFactor = 0.0f;
    std::vector<std::pair<BLWString, float>> mFactors;
};

// A time zone of the day: its start and the frequency factors of its
// incidents and traffic ("timezones" section).
struct FreeplayTimeZone
{
    enum Factor : int32_t
    {
        kPickPocketing,
        kRunningAmok,
        kMurderer,
        kShopLifting,
        kVehicleTraffic,
        kPersonTraffic,
        kBomber,
        kRowdy,
        kHostageTaking,
        kArsonist,
        kRabidDog,
        kDemonstration,
        kBankRobbery,
        kKillerBees,
        kJailbreak,
        kSmog,
        kBlackout,
        kMeteor,
        kFactorCount
    };
    // the factors' element names in the section, in the order above
    static const char* const kFactorNames[kFactorCount];

    int32_t mStartHour = 0;
    int32_t mStartMinute = 0;
    float mFactors[kFactorCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// The campaign mission of a freeplay map ("Missions" section, the
// "Mission" element of the mission being played): its start values, its
// fixed weather and ambience, its concurrency limits and its event areas.
struct FreeplayMission
{
    int32_t mStartBudget = 100000;
    int32_t mStartHour = 12;
    int32_t mStartMinute = 0;
    // supervisor messages at the start and when every task is done
    BLWString mIntroText;
    BLWString mSolvedText;
    // incidents that may run at once now and the most it grows to
    int32_t mMaxConcurrentlyEvents = 2;
    int32_t mFinalMaxConcurrentlyEvents = 2;
    int32_t mInjuredSavedReward = 0;
    float mFogIntensity = 0.0f;
    // "rrggbb" with an optional ":aa"
    BLWString mFogColor{u"ffffff"};
    float mRainIntensity = 0.0f;
    float mSnowIntensity = 0.0f;
    float mStormIntensity = 0.0f;
    float mWindIntensity = 0.0f;
    float mFlashFrequencyFactor = 0.0f;
    // the two looping ambience sounds
    BLWString mSound;
    float mSoundVolume = 0.0f;
    BLWString mSound2;
    float mSound2Volume = 0.0f;
    // names of the virtual objects in which incidents of the mission happen
    std::vector<BLWString> mAreas;
};

// The per-class score keys in file order ("ScoreForestFire" ...).
constexpr int32_t kFreeplayScoreKeyCount = 90;
extern const char* const kFreeplayScoreKeys[kFreeplayScoreKeyCount];
// The default of a score key: 0 for "ScoreTraining" and "ScoreBlackout",
// else 1.
int32_t DefaultFreeplayScore(int32_t index);

// The attribute of the first child element named child, when both are
// there; otherwise the output stays as it was.
bool ReadAttributeInt(const BLXmlElement* element, const char* child, const char* attribute, int32_t& out);
bool ReadAttributeFloat(const BLXmlElement* element, const char* child, const char* attribute, float& out);
bool ReadAttributeText(const BLXmlElement* element, const char* child, const char* attribute, BLWString& out);
