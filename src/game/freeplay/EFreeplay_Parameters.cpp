// The freeplay controller's parameter files: which files a map and sub-mode
// read, in which order, and every key of them.

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

// The file of the load with defaults; the map, mode and player files are laid over it.
constexpr const char16_t* kBaseParameterFile = u"mod:Specs/freeplayparameters.xml";

// The ring of recent incidents holds at most this many keys whatever a
// (mod's) parameter file asks for.
constexpr int32_t kMaxRepeatDistance = EFreeplay::kMaxRecentEvents;
// The ring's size after each load of the base file, until a file gives a valid
// MinEventRepeatDistance.
constexpr int32_t kDefaultRepeatDistance = 2;

// the map files by map number (1 to 5)
constexpr const char16_t* kFreeplayMaps[] = {u"4100_fp1.k7m", u"4100_fp2.k7m", u"4100_fp3.k7m",
                                             u"4100_fpd.k7m", u"4200_fp.k7m"};

// A global key read from the root: an integer or a float field.
struct GlobalKey
{
    // Exactly one of the two member pointers is set, and ReadKeys tells the type of the key by
    // whether intField is null. Build entries with Int or Float to keep it that way.
    const char* name;
    int32_t FreeplayParameters::*intField;
    float FreeplayParameters::*floatField;
};

constexpr GlobalKey Int(const char* name, int32_t FreeplayParameters::*field)
{
    return GlobalKey{name, field, nullptr};
}
constexpr GlobalKey Float(const char* name, float FreeplayParameters::*field)
{
    return GlobalKey{name, nullptr, field};
}

// the keys before "StartTime", in file-reading order
constexpr GlobalKey kKeysBeforeStartTime[] = {
    Int("Seed", &FreeplayParameters::mSeed),
    Float("BuyFactor", &FreeplayParameters::mBuyFactor),
    Float("SellFactor", &FreeplayParameters::mSellFactor),
    Float("GlobalEventFrequencyFactor", &FreeplayParameters::mGlobalEventFrequencyFactor),
    Float("MinDurationBetweenEvents", &FreeplayParameters::mMinDurationBetweenEvents),
    Float("MaxIdleDuration", &FreeplayParameters::mMaxIdleDuration),
    Float("TimeSpeedFactor", &FreeplayParameters::mTimeSpeedFactor),
    Int("StartBudget", &FreeplayParameters::mStartBudget),
    Int("MaxBudget", &FreeplayParameters::mMaxBudget),
    Int("Earnings", &FreeplayParameters::mEarnings),
    Int("InjuredSavedReward", &FreeplayParameters::mInjuredSavedReward),
    Int("CivilInjuredPenalty", &FreeplayParameters::mCivilInjuredPenalty),
};
// the keys after "StartTime" up to the score keys
constexpr GlobalKey kKeysAfterStartTime[] = {
    Float("SquadPriceGrowth", &FreeplayParameters::mSquadPriceGrowth),
    Float("InitialEventFrequencyBoost", &FreeplayParameters::mInitialEventFrequencyBoost),
    Float("InitialEventWaitDuration", &FreeplayParameters::mInitialEventWaitDuration),
    Float("InitialScorePerMinute", &FreeplayParameters::mInitialScorePerMinute),
    Float("InnocentPersonWoundedPermanentPenalty",
          &FreeplayParameters::mInnocentPersonWoundedPermanentPenalty),
    Float("InnocentPersonKilledPermanentPenalty", &FreeplayParameters::mInnocentPersonKilledPermanentPenalty),
    Float("InnocentVehicleShotPermanentPenalty", &FreeplayParameters::mInnocentVehicleShotPermanentPenalty),
    Float("RegeneratePermanentPenaltyPerMinute", &FreeplayParameters::mRegeneratePermanentPenaltyPerMinute),
    Float("MaxScoreStepPerMinute", &FreeplayParameters::mMaxScoreStepPerMinute),
    Int("CheatPenaltyMinSpawnsBlockedPerMinute", &FreeplayParameters::mCheatPenaltyMinSpawnsBlockedPerMinute),
    Int("CheatPenaltyMaxSpawnsBlockedPerMinute", &FreeplayParameters::mCheatPenaltyMaxSpawnsBlockedPerMinute),
    Float("CheatPenaltyMinTrafficJamRatio", &FreeplayParameters::mCheatPenaltyMinTrafficJamRatio),
    Float("CheatPenalityScaling", &FreeplayParameters::mCheatPenalityScaling),
    Int("MaxParkingSpace", &FreeplayParameters::mMaxParkingSpace),
    Float("FirePlaneTimeOut", &FreeplayParameters::mFirePlaneTimeOut),
    Float("TimeActivePlayerSwitchMP", &FreeplayParameters::mTimeActivePlayerSwitchMP),
};
// read after the individual score table
constexpr GlobalKey kKeysAfterIndividualScore[] = {
    Float("ContaminationRange", &FreeplayParameters::mContaminationRange),
    Float("TrainCycle", &FreeplayParameters::mTrainCycle),
};

// Reads one table of keys into the parameters. The table's length is deduced from the array, so a
// new key needs only a new row.
template <size_t N>
void ReadKeys(const BLXmlElement* root, bool withDefaults, FreeplayParameters& parameters,
              const GlobalKey (&keys)[N])
{
    // A default-constructed object supplies the reset values, so the defaults live in
    // FreeplayParameters alone and not in the key tables.
    static const FreeplayParameters kDefaults;
    for (const GlobalKey& key : keys)
    {
        if (key.intField != nullptr)
        {
            // Only the base file resets a field, and before it is read, so nothing of an earlier
            // map's load survives. An override file skips this and builds on the value already
            // there.
            if (withDefaults)
                parameters.*key.intField = kDefaults.*key.intField;
            EFreeplayEvent::ReadIntParameter(root, key.name, parameters.*key.intField);
        }
        else
        {
            if (withDefaults)
                parameters.*key.floatField = kDefaults.*key.floatField;
            EFreeplayEvent::ReadFloatParameter(root, key.name, parameters.*key.floatField);
        }
    }
}

// "%d:%d": hour modulo 24 and minute modulo 60, a negative part 0; a
// minute that does not follow keeps its value.
void ReadStartTime(const BLXmlElement* root, bool withDefaults, FreeplayParameters& parameters)
{
    static const FreeplayParameters kDefaults;
    if (withDefaults)
    {
        parameters.mStartHour = kDefaults.mStartHour;
        parameters.mStartMinute = kDefaults.mStartMinute;
    }
    BLWString text;
    if (!EFreeplayEvent::ReadTextParameter(root, "StartTime", text))
        return;
    // "25:75" becomes 1:15, and "-3:10" becomes 0:10, because the remainder of a negative number
    // stays negative and is then raised to 0. A plain "7" sets the hour to 7 and leaves the minute
    // alone.
    int32_t hour = BLWtoi(text.GetText());
    int32_t minute = parameters.mStartMinute;
    const int32_t colon = text.Find(u':');
    if (colon >= 0)
        minute = BLWtoi(text.GetText() + colon + 1);
    hour %= 24;
    minute %= 60;
    parameters.mStartHour = hour < 0 ? 0 : hour;
    parameters.mStartMinute = minute < 0 ? 0 : minute;
}

// Returns null alike for a missing element, child or attribute, so the readers built on it need a
// single test.
const char16_t* AttributeOf(const BLXmlElement* element, const char* child, const char* attribute)
{
    const BLXmlElement* found = element != nullptr ? element->FirstChildElement(child) : nullptr;
    return found != nullptr ? found->Attribute(attribute) : nullptr;
}

// The pattern takes the number first and the suffix second. A pattern with only "%d" is fine too,
// since snprintf ignores surplus arguments; the buffer cuts a name off after 95 characters.
BLWString MapFile(const char* pattern, int32_t number, const char* suffix = "")
{
    char name[96];
    std::snprintf(name, sizeof(name), pattern, number, suffix);
    return BLWString(name);
}

} // namespace

// The position in this table is the index into mEventScores, and the text is the key looked up in
// the files, so the spelling has to match them. Each place up to kFreeplayScoreKeyCount must be
// filled, because strings are built from the entries without a null test.
const char* const kFreeplayScoreKeys[kFreeplayScoreKeyCount] = {
    "ScoreForestFire",
    "ScoreBombExplosion",
    "ScoreCarAccidentNoWater",
    "ScoreEventMassCarambolage",
    "ScoreRiotMob",
    "ScorePunchFest",
    "ScoreRandomFire",
    "ScoreRandomFireNoHouses",
    "ScoreCigarette",
    "ScoreCigaretteNoHouses",
    "ScoreHeartAttack",
    "ScoreFall",
    "ScoreShock",
    "ScoreCirculatoryCollapse",
    "ScoreFoodPoisoning",
    "ScoreStroke",
    "ScoreFlashStrike",
    "ScoreShopLifting",
    "ScoreCarTheft",
    "ScorePickpocketing",
    "ScoreTrafficLightFailure",
    "ScoreRailwayCrossingFailure",
    "ScoreSuicideDrowning",
    "ScoreCarAccident",
    "ScoreBomber",
    "ScoreRowdy",
    "ScoreHostageTaking",
    "ScoreArsonist",
    "ScoreRabidDog",
    "ScoreDemonstration",
    "ScoreBankRobbery",
    "ScoreSuicideTrack",
    "ScoreSuicideWindow",
    "ScoreGasExplosion",
    "ScoreRunningAmok",
    "ScoreBecomingMurderer",
    "ScoreEarthquake",
    "ScoreCivilcarDefect",
    "ScoreShortCircuit",
    "ScoreAnimalCadaver",
    "ScoreHail",
    "ScoreAmokDrive",
    "ScoreTrafficJam",
    "ScoreHydrantDamaged",
    "ScoreSaboteur",
    "ScoreElectricShock",
    "ScoreSniper",
    "ScoreMissingPerson",
    "ScoreHomicide",
    "ScoreRadioactiveCloud",
    "ScoreZombie",
    "ScoreSylvester",
    "ScoreJailbreak",
    "ScoreSnowChaos",
    "ScoreInjuredPersonAfterStorm",
    "ScorePlunder",
    "ScoreTumbledTree",
    "ScoreSwineFlue",
    "ScoreChopperCrash",
    "ScoreMissingaPersonAfterSnowStorm",
    "ScoreSavageDogs",
    "ScoreBrokenPowerLine",
    "ScoreKillerBees",
    "ScoreSmog",
    "ScoreCaveIceSkater",
    "ScoreOverflowAfterRain",
    "ScoreTrafficChaos",
    "ScoreCramp",
    "ScoreSunStroke",
    "ScoreHeatStroke",
    "ScoreSlippedPerson",
    "ScoreUnderCooling",
    "ScoreFrostbite",
    "ScorePneumonia",
    "ScoreHitByDebris",
    "ScoreFluEpidemic",
    "ScoreFreezingRain",
    "ScoreHydrantDamagedIcing",
    "ScoreTraining",
    "ScoreBlackout",
    "ScoreHydrophobia",
    "ScoreStormDisaster",
    "ScoreTerroristAttack",
    "ScoreTerrorist",
    "ScoreMPKillerBees",
    "ScoreForestFireMP",
    "ScoreMeteorShower",
    "ScoreSnowStormMP",
    "ScoreAvalancheMP",
    "ScoreChristmasTreeBurn",
};

// The score before a file is read: 1 for a normal key, 0 for the two named here and for an index
// outside the table.
int32_t DefaultFreeplayScore(int32_t index)
{
    if (index < 0 || index >= kFreeplayScoreKeyCount)
        return 0;
    const std::string key = kFreeplayScoreKeys[index];
    return key == "ScoreTraining" || key == "ScoreBlackout" ? 0 : 1;
}

// When the attribute is missing, out is not touched. LoadCleanup and LoadTimeZones depend on this:
// they fill in defaults first and ignore the result.
bool ReadAttributeInt(const BLXmlElement* element, const char* child, const char* attribute, int32_t& out)
{
    const char16_t* value = AttributeOf(element, child, attribute);
    if (value == nullptr)
        return false;
    out = BLWtoi(value);
    return true;
}

// Keeps the same promise as the integer reader: out changes only when the attribute exists.
bool ReadAttributeFloat(const BLXmlElement* element, const char* child, const char* attribute, float& out)
{
    const char16_t* value = AttributeOf(element, child, attribute);
    if (value == nullptr)
        return false;
    out = static_cast<float>(BLWtof(value));
    return true;
}

bool ReadAttributeText(const BLXmlElement* element, const char* child, const char* attribute, BLWString& out)
{
    const char16_t* value = AttributeOf(element, child, attribute);
    if (value == nullptr)
        return false;
    out = BLWString(value);
    return true;
}

// The order ties each name to its place in mFactors. The names are looked up as child elements of
// a time zone, so their mixed spelling belongs to the file format.
const char* const FreeplayTimeZone::kFactorNames[kFactorCount] = {
    "PickPocketing", "RunningAmok", "Murderer",      "ShopLifting", "VehicleTraffic", "PersonTraffic",
    "Bomber",        "Rowdy",       "HostageTaking", "Arsonist",    "RabidDog",       "Demonstration",
    "BankRobbery",   "killerbees",  "jailbreak",     "smog",        "blackout",       "meteor"};

// ---- File choice ----

int32_t EFreeplay::GetMapNumber(const BLWString& mapName)
{
    // the game passes a map's name with or without its extension
    BLWString file = mapName;
    // Only a name without any dot gets the extension, so "4100_fp1" and "4100_fp1.k7m" both lead
    // to map 1. An empty name stays empty and ends as 0.
    if (!file.IsEmpty() && file.Find(u'.') < 0)
        file += BLWString(u".k7m");
    for (int32_t i = 0; i < 5; ++i)
    {
        // The position plus one is the number used in the file names, so reordering the table
        // would point maps to other files. Case does not matter; 0 means that the map is none of
        // these.
        if (file.EqualsNoCase(kFreeplayMaps[i]))
            return i + 1;
    }
    return 0;
}

BLWString EFreeplay::GetMapParameterFile(const BLWString& mapName)
{
    const int32_t number = GetMapNumber(mapName);
    // For "4100_fpd" the number is 4 and the file "mod:Specs/fp_params_map4.xml". Whether it
    // exists is checked only when loading.
    return number != 0 ? MapFile("mod:Specs/fp_params_map%d.xml", number) : BLWString();
}

BLWString EFreeplay::GetModeParameterFile(const BLWString& mapName) const
{
    const int32_t number = GetMapNumber(mapName);
    if (number == 0)
        return BLWString();
    // A sub-mode without its own file, the campaign among them, gets an empty name, which the
    // loader skips.
    switch (GetSubMode())
    {
    case kEndless:
        return MapFile("mod:Specs/fp_params_map%d%s.xml", number, "_endless");
    case kChallenge:
        return MapFile("mod:Specs/fp_params_map%d%s.xml", number, "_challenge");
    case kNetworkEndless:
        return MapFile("mod:Specs/fp_params_map%d%s.xml", number, "_mp_endless");
    case kNetworkChallenge:
        return MapFile("mod:Specs/fp_params_map%d%s.xml", number, "_mp_challenge");
    default:
        return BLWString();
    }
}

BLWString EFreeplay::GetPlayerCountParameterFile(const BLWString& mapName, int32_t playerCount) const
{
    const int32_t number = GetMapNumber(mapName);
    // More than three players have no file of their own and play with the values of the mode file.
    if (number == 0 || playerCount > 3)
        return BLWString();
    // A count of 0 or 1 also takes the file for two players.
    const char* players = playerCount <= 2 ? "_2" : "_3";
    switch (GetSubMode())
    {
    case kNetworkEndless:
        return MapFile("mod:Specs/fp_params_map%d_mp_endless%s.xml", number, players);
    case kNetworkChallenge:
        return MapFile("mod:Specs/fp_params_map%d_mp_challenge%s.xml", number, players);
    default:
        return BLWString();
    }
}

BLWString EFreeplay::GetVehicleLimitFile(const BLWString& mapName) const
{
    const int32_t number = GetMapNumber(mapName);
    if (number == 0)
        return BLWString();
    // The two network sub-modes share one file per map: for map 2 it is
    // "freeplaybase_map2_mp.xml", and for the others "freeplaybase_map2.xml".
    const bool network = GetSubMode() == kNetworkEndless || GetSubMode() == kNetworkChallenge;
    return MapFile("mod:Specs/freeplaybase_map%d%s.xml", number, network ? "_mp" : "");
}

void EFreeplay::LoadParameterFiles(const BLWString& mapName, int32_t playerCount)
{
    LoadVehicleLimits(mapName);
    // The base load must come first because it resets the values; run later, it would wipe out
    // what the override files had set.
    LoadParameters(true);
    // the override files are optional: a map without one reads nothing
    for (const BLWString& file : {GetMapParameterFile(mapName), GetModeParameterFile(mapName),
                                  GetPlayerCountParameterFile(mapName, playerCount)})
    {
        if (!file.IsEmpty() && BLFileSystem::GetInstance() != nullptr &&
            BLFileSystem::GetInstance()->Exists(file, true))
            LoadParameters(false, file.GetText());
    }
}

// ---- Vehicle limits ----

void EFreeplay::LoadVehicleLimits(const BLWString& mapName)
{
    // The vehicle limits stand apart from the parameter files: a map without a number or without
    // this file adds none, and the parameters load all the same.
    const BLWString file = GetVehicleLimitFile(mapName);
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (file.IsEmpty() || files == nullptr || !files->Exists(file, true))
        return;
    BLXmlDocument document;
    const BLXmlElement* root = document.LoadFile(file.GetText()) ? document.RootElement() : nullptr;
    if (root == nullptr)
        return;
    for (const BLXmlElement* vehicle = root->FirstChildElement("vehicle"); vehicle != nullptr;
         vehicle = vehicle->NextSiblingElement("vehicle"))
    {
        const char16_t* prototype = vehicle->Attribute("prototype");
        // The first entry of a prototype counts. Names compare without case, so a second entry
        // that differs only in its capitals is skipped as well.
        if (prototype == nullptr || GetVehicleLimit(BLWString(prototype)) != -1)
            continue;
        int32_t count = 0;
        vehicle->Attribute("count", &count);
        mVehicleLimits.emplace_back(BLWString(prototype), count);
    }
}

// -1 says that the prototype has no entry, which is different from a listed limit of 0;
// LoadVehicleLimits uses it to detect repeats.
int32_t EFreeplay::GetVehicleLimit(const BLWString& prototype) const
{
    for (const auto& [name, count] : mVehicleLimits)
    {
        if (name.EqualsNoCase(prototype))
            return count;
    }
    return -1;
}

// Finds the score by its exact key, case included. An unknown key gives 0, which cannot be told
// from a score set to 0, and the key must not be null.
int32_t EFreeplay::GetEventScore(const char* key) const
{
    for (int32_t i = 0; i < kFreeplayScoreKeyCount; ++i)
    {
        if (std::string(kFreeplayScoreKeys[i]) == key)
            return mEventScores[i];
    }
    return 0;
}

// ---- The parameter file ----

void EFreeplay::LoadParameters(bool withDefaults, const char16_t* file)
{
    // With defaults the file argument is ignored in favour of the base file. The counter goes up
    // for base loads only, and does so before it is known whether the file can be read.
    if (withDefaults)
    {
        file = kBaseParameterFile;
        ++mParameterLoadCount;
    }
    else if (file == nullptr)
    {
        ConsolePrintf("Missing specs xml: %S", file);
        return;
    }
    BLXmlDocument document;
    const BLXmlElement* root = document.LoadFile(file) ? document.RootElement() : nullptr;
    // Leaving here happens before any reset, so an unreadable base file keeps the parameters of
    // the previous load rather than the defaults.
    if (root == nullptr)
    {
        ConsolePrintf("Error reading specs xml: %S", file);
        return;
    }
    LoadEventParameters(root, withDefaults);
    // Missions are taken only from the override files; a "Missions" section in the base file is
    // not read.
    if (!withDefaults)
        LoadMissions(root->FirstChildElement("Missions"));
    LoadGlobalKeys(root, withDefaults);
    LoadIndividualScore(root, withDefaults);
    ReadKeys(root, withDefaults, mParameters, kKeysAfterIndividualScore);
    LoadCleanup(root, withDefaults);
    LoadTimeZones(root->FirstChildElement("timezones"), withDefaults);
    // Has to follow LoadTimeZones, which may have rebuilt the list: an index found by FindTimeZone
    // before that need not mean the same zone any more.
    FollowReloadedTimeZones();
    // without a "climate" section the climate loaded before stays
    const BLXmlElement* climate = root->FirstChildElement("climate");
    // The climate is handed on only while a weather state machine exists; otherwise the section is
    // passed over.
    if (climate != nullptr && EWeatherStateMachine::GetInstance() != nullptr)
        EWeatherStateMachine::GetInstance()->LoadClimate(climate);
    LoadRating(root, withDefaults);
    LoadRepeatDistance(root, withDefaults, file);
}

void EFreeplay::LoadEventParameters(const BLXmlElement* root, bool withDefaults)
{
    const BLXmlElement* events = root->FirstChildElement("events");
    // An override file may well leave the section out, so only the base file's lack of it is
    // reported.
    if (events == nullptr)
    {
        if (withDefaults)
            ConsolePrintf("Event root not found in freeplayparameters.xml");
        return;
    }
    for (const auto& event : mEvents)
    {
        // The element is named after the event's class, and only the first of that name is used.
        // An event without an element is not called at all, so it resets nothing either.
        const BLXmlElement* element = events->FirstChildElement(event->GetClassName().GetText());
        if (element == nullptr)
            continue;
        ConsolePrintf("Loading parameters for event %S", event->GetClassName().GetText());
        // LoadParameters runs for both kinds of file, but a failure is reported for the base file
        // only.
        if (!event->LoadParameters(element, withDefaults) && withDefaults)
            ConsolePrintf("LoadParameters() failed for event %S", event->GetClassName().GetText());
    }
}

void EFreeplay::LoadGlobalKeys(const BLXmlElement* root, bool withDefaults)
{
    ReadKeys(root, withDefaults, mParameters, kKeysBeforeStartTime);
    // in the campaign the mission's own start budget wins over the files
    // that follow the base file
    if (!withDefaults && GetSubMode() == kMissions)
        mParameters.mStartBudget = mMissionStartBudget;
    ReadStartTime(root, withDefaults, mParameters);
    ReadKeys(root, withDefaults, mParameters, kKeysAfterStartTime);
    // Table and score array are walked by the same index. The default is set before reading, so a
    // key absent from the base file does not keep a score from an earlier map.
    for (int32_t i = 0; i < kFreeplayScoreKeyCount; ++i)
    {
        if (withDefaults)
            mEventScores[i] = DefaultFreeplayScore(i);
        EFreeplayEvent::ReadIntParameter(root, kFreeplayScoreKeys[i], mEventScores[i]);
    }
}

void EFreeplay::LoadIndividualScore(const BLXmlElement* root, bool withDefaults)
{
    if (withDefaults)
    {
        // The defaults give 1 point in each category and thresholds of 0, 1000, 2000 and so on, in
        // steps of 1000.
        for (int32_t i = 0; i < kScoreCategories; ++i)
        {
            mScorePoints[i] = 1;
            mStarThresholds[i] = i * 1000.0;
        }
        mMedalStars = 3;
    }
    // The section is optional in any file; after a base load without it the defaults above remain.
    const BLXmlElement* section = root->FirstChildElement("IndividualScore");
    if (section == nullptr)
        return;
    for (const BLXmlElement* entry = section->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement())
    {
        // The element's name decides what it sets. "medal" is handled first because it has no id
        // and would be dropped by the test below.
        const BLXmlString& kind = entry->ValueString();
        if (kind.Equals(u"medal"))
        {
            if (const char16_t* stars = entry->Attribute("stars"))
                mMedalStars = BLWtoi(stars);
            continue;
        }
        const char16_t* id = entry->Attribute("id");
        const char16_t* points = entry->Attribute("points");
        // An entry lacking either attribute is skipped whole, so it cannot set its category to 0.
        if (id == nullptr || points == nullptr)
            continue;
        // ids outside the table (negative ones too) are ignored
        const int32_t index = BLWtoi(id);
        if (index < 0 || index >= kScoreCategories)
            continue;
        // The same id addresses two tables: "score" sets the points, "star" the threshold.
        // Elements with other names change nothing.
        if (kind.Equals(u"score"))
            mScorePoints[index] = BLWtoi(points);
        else if (kind.Equals(u"star"))
            mStarThresholds[index] = BLWtof(points);
    }
}

void EFreeplay::LoadCleanup(const BLXmlElement* root, bool withDefaults)
{
    // Reset before the section is looked for, so a base file without "cleanup" still gives the
    // defaults.
    if (withDefaults)
        mCleanup = FreeplayCleanup();
    const BLXmlElement* section = root->FirstChildElement("cleanup");
    if (section == nullptr)
        return;
    // Each value is an attribute of a child of "cleanup" and is read on its own. An override file
    // may therefore change just the "max" of "wait" and leave the "min" from the earlier file.
    ReadAttributeFloat(section, "wait", "min", mCleanup.mWaitMin);
    ReadAttributeFloat(section, "wait", "max", mCleanup.mWaitMax);
    ReadAttributeFloat(section, "choppedtree", "safetyradius_nopeople", mCleanup.mChoppedTreeNoPeople);
    ReadAttributeFloat(section, "choppedtree", "safetyradius_nofire", mCleanup.mChoppedTreeNoFire);
    ReadAttributeFloat(section, "killedperson", "safetyradius", mCleanup.mKilledPerson);
    ReadAttributeFloat(section, "deleteobject", "safetyradius", mCleanup.mDeleteObject);
    ReadAttributeFloat(section, "deletewreck", "safetyradius", mCleanup.mDeleteWreck);
    ReadAttributeFloat(section, "unburnobject", "safetyradius", mCleanup.mUnburnObject);
    ReadAttributeFloat(section, "restoreposition", "safetyradius_source", mCleanup.mRestoreSource);
    ReadAttributeFloat(section, "restoreposition", "safetyradius_destination", mCleanup.mRestoreDestination);
    ReadAttributeInt(section, "sliceablecar", "waitmultiplier", mCleanup.mSliceableCarWaitMultiplier);
}

void EFreeplay::LoadRating(const BLXmlElement* root, bool withDefaults)
{
    // The fresh object also empties the list of factors; override files then add to it or replace
    // single weights.
    if (withDefaults)
        mRating = FreeplayRating();
    const BLXmlElement* section = root->FirstChildElement("Rating");
    if (section == nullptr)
        return;
    // only the limit of the difficulty being played
    const int32_t difficulty = k7_difficulty.GetInt();
    // Difficulty 0 reads the easy limit, 1 the medium one, and any other number the hard one. The
    // choice is made while loading, so a later change of difficulty shows only after the files are
    // read again.
    const char* limit = difficulty == 0   ? "UpperLimitEasy"
                        : difficulty == 1 ? "UpperLimitMedium"
                                          : "UpperLimitHard";
    EFreeplayEvent::ReadFloatParameter(section, limit, mRating.mUpperLimit);
    EFreeplayEvent::ReadFloatParameter(section, "ChallengeAbortRatingDifference",
                                       mRating.mChallengeAbortRatingDifference);
    EFreeplayEvent::ReadFloatParameter(section, "TimeFactor", mRating.mTimeFactor);
    for (const BLXmlElement* factor = section->FirstChildElement("Factor"); factor != nullptr;
         factor = factor->NextSiblingElement("Factor"))
    {
        const char16_t* name = factor->Attribute("name");
        const char16_t* value = factor->Attribute("value");
        if (name == nullptr || value == nullptr)
            continue;
        const float weight = static_cast<float>(BLWtof(value));
        bool replaced = false;
        // A factor already known gets the new weight in its old place, so a counter is never
        // listed twice. With 2.0 from the base file and 3.0 from the map file, one entry with 3.0
        // remains.
        for (auto& [counter, existing] : mRating.mFactors)
        {
            if (counter == BLWString(name))
            {
                existing = weight;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            mRating.mFactors.emplace_back(BLWString(name), weight);
    }
}

void EFreeplay::LoadRepeatDistance(const BLXmlElement* root, bool withDefaults, const char16_t* file)
{
    // A base load forgets the recent incidents and returns the ring to its default size, so
    // repeats are counted afresh. Override files leave the recorded incidents to SetMaxSize.
    if (withDefaults)
    {
        mRecentEvents.Clear();
        mRecentEvents.SetMaxSize(kDefaultRepeatDistance);
    }
    int32_t distance = 0;
    // A missing key or a distance below 1 leaves the ring at the size it has.
    if (!EFreeplayEvent::ReadIntParameter(root, "MinEventRepeatDistance", distance) || distance < 1)
        return;
    // Too large a distance is refused, not cut down to the maximum: a ring of size 2 stays at 2,
    // and the message names the size kept.
    if (distance > kMaxRepeatDistance)
    {
        ConsolePrintf("?%S: MinEventRepeatDistance %d is above %d; the ring keeps %d", file, distance,
                      kMaxRepeatDistance, mRecentEvents.GetMaxSize());
        return;
    }
    mRecentEvents.SetMaxSize(distance);
}

// ---- Time zones ----

void EFreeplay::LoadTimeZones(const BLXmlElement* section, bool withDefaults)
{
    // Zones are replaced as a whole, never merged. An override file with a "timezones" section
    // discards those loaded before, even if it holds no valid zone; one without it keeps them.
    if (withDefaults || section != nullptr)
        mTimeZones.clear();
    for (const BLXmlElement* zone = section != nullptr ? section->FirstChildElement("timezone") : nullptr;
         zone != nullptr; zone = zone->NextSiblingElement("timezone"))
    {
        const char16_t* start = zone->Attribute("starttime");
        if (start == nullptr)
        {
            ConsolePrintf("?missing attribute '%s'", "starttime");
            continue;
        }
        // "%d:%d": two numbers, each with optional white space and sign
        const BLWString text(start);
        const int32_t colon = text.Find(u':');
        // Looks only for the first digit behind white space and one sign: " +6:30" passes, while
        // ":30" fails on the colon and "6:" on the end of the text.
        const auto isNumber = [](const char16_t* at)
        {
            while (*at == u' ' || *at == u'\t')
                ++at;
            if (*at == u'+' || *at == u'-')
                ++at;
            return *at >= u'0' && *at <= u'9';
        };
        // The check is made before converting, so that text which is no number is reported instead
        // of being taken as a time.
        if (colon < 0 || !isNumber(start) || !isNumber(start + colon + 1))
        {
            ConsolePrintf("?invalid %s '%S'", "starttime", start);
            continue;
        }
        // Starts with the default factors, and is added to the list only after its time has passed
        // the checks below.
        FreeplayTimeZone entry;
        entry.mStartHour = BLWtoi(start);
        entry.mStartMinute = BLWtoi(start + colon + 1);
        // Out of range is refused here, not wrapped as for "StartTime": "24:00" is reported and
        // skipped, it does not become 0:00.
        if (entry.mStartHour < 0 || entry.mStartHour > 23)
        {
            ConsolePrintf("?invalid hour in %s '%S'", "starttime", start);
            continue;
        }
        if (entry.mStartMinute < 0 || entry.mStartMinute > 59)
        {
            ConsolePrintf("?invalid minute in %s '%S'", "starttime", start);
            continue;
        }
        // A factor that the zone does not name keeps the default of the new entry, not the value
        // of a neighbouring zone.
        for (int32_t i = 0; i < FreeplayTimeZone::kFactorCount; ++i)
            ReadAttributeFloat(zone, FreeplayTimeZone::kFactorNames[i], "factor", entry.mFactors[i]);
        mTimeZones.push_back(entry);
    }
    // The list must not stay empty, or FindTimeZone would have no zone to give. One default zone
    // fills in when the section is missing on a base load or when its entries were all refused.
    if (mTimeZones.empty())
    {
        mTimeZones.emplace_back();
        return;
    }
    // FindTimeZone relies on this ascending order, so the file may list its zones in any order.
    // Zones with the same start keep their order from the file.
    std::stable_sort(mTimeZones.begin(), mTimeZones.end(),
                     [](const FreeplayTimeZone& a, const FreeplayTimeZone& b) {
                         return a.mStartHour != b.mStartHour ? a.mStartHour < b.mStartHour
                                                             : a.mStartMinute < b.mStartMinute;
                     });
}

// Gives the index of the zone in force, or -1 without zones. With zones from 6:00 and 22:00, in
// minutes 360 and 1320, the time 7:30 is 450: the first start lies before it, the second after it,
// so the result is 0.
int32_t EFreeplay::FindTimeZone(int32_t hour, int32_t minute) const
{
    const int32_t count = static_cast<int32_t>(mTimeZones.size());
    if (count == 0)
        return -1;
    const int32_t time = hour * 60 + minute;
    for (int32_t i = 0; i < count; ++i)
    {
        const FreeplayTimeZone& zone = mTimeZones[static_cast<size_t>(i)];
        const int32_t start = zone.mStartHour * 60 + zone.mStartMinute;
        if (start < time)
            continue;
        // A zone begins with its own starting minute: at exactly 22:00 the zone of 22:00 already
        // holds.
        if (start == time)
            return i;
        // Before the first start of the day the last zone of the evening still runs: 3:00 is 180,
        // below 360 at index 0, so the result is count - 1, the zone from 22:00.
        return i == 0 ? count - 1 : i - 1;
    }
    // No start lies at or after the time, so the last zone holds until midnight: 23:00 is 1380,
    // past 1320.
    return count - 1;
}
