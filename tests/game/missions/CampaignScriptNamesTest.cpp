// The campaign scripts' name constants: every list with its texts, widths
// and counts, case-blind whole and partial comparisons, constants of equal
// text that stay separate objects, and the constants' life until exit.

#include "game/missions/CampaignScriptNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace
{

using namespace scriptnames;

std::string TextOf(const ScriptName& name)
{
    const BLString narrow = name.mWide != nullptr ? name.mWide->ToNarrow() : *name.mNarrow;
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

TEST(CampaignScriptNamesTest, EachMissionHasItsListWithOneWidthPerConstant)
{
    struct Case
    {
        int32_t mission;
        size_t count;
    };
    const Case cases[] = {{0, 0},  {3, 0},  {4, 50},  {5, 57},  {6, 29},  {7, 15},
                          {8, 21}, {9, 39}, {10, 95}, {11, 26}, {12, 46}, {13, 0}};
    size_t total = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mission);
        const std::span<const ScriptName> names = MissionNames(c.mission);
        EXPECT_EQ(names.size(), c.count);
        total += names.size();
        for (const ScriptName& name : names)
        {
            // exactly one width, never empty
            EXPECT_NE(name.mNarrow == nullptr, name.mWide == nullptr);
            EXPECT_FALSE(TextOf(name).empty());
        }
    }
    EXPECT_EQ(AllNames().size(), total);
    // mission 4's come first
    EXPECT_EQ(AllNames().front().mNarrow, &m04::kTimerHint03);
    EXPECT_EQ(AllNames().back().mNarrow, &m12::kUnusedNarrow[1]);
}

TEST(CampaignScriptNamesTest, TheTextsStandExactlyAsListed)
{
    struct Case
    {
        const ScriptName* name;
        const char* text;
    };
    const auto at = [](int32_t mission, size_t index) { return &MissionNames(mission)[index]; };
    // first, last and odd spellings of some lists
    const Case cases[] = {
        {at(4, 0), "Timer_Hint03"},
        {at(4, 49), "WP"},
        {at(5, 56), "splash"},
        {at(6, 21), "shop eingang"},
        {at(6, 28), "zielpunkt_pluenderer"},
        {at(9, 18), "unfall lkw"},
        {at(10, 49), "cemical_swich"},
        {at(11, 18), "temp blockade"},
        {at(11, 19), "baricade3"},
        {at(12, 25), "swichbox01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(*c.name), c.text);
    EXPECT_EQ(m10::kSoundFiles[0], BLWString(u"mod:Audio/FX/destruction/mission_building_breakdown2.wav"));
    EXPECT_EQ(m07::kUnusedNarrow[3], BLString("Timer_ActivateCVehicleSpawnpoint2"));
}

TEST(CampaignScriptNamesTest, TheWidthFollowsTheKind)
{
    // timers, camera paths and markers and effects are narrow; scene
    // objects and paths wide, apart from what the lists give narrow
    for (const ScriptName& name : AllNames())
    {
        SCOPED_TRACE(TextOf(name));
        switch (name.mKind)
        {
        case NameKind::Timer:
        case NameKind::CameraPath:
        case NameKind::CameraMarker:
        case NameKind::ParticleEffect:
            EXPECT_NE(name.mNarrow, nullptr);
            break;
        case NameKind::Path:
        case NameKind::Person:
        case NameKind::SpawnPoint:
        case NameKind::SoundFile:
            EXPECT_NE(name.mWide, nullptr);
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(MissionNames(12)[8].mKind, NameKind::Trigger);
    EXPECT_NE(MissionNames(12)[8].mNarrow, nullptr);
    EXPECT_EQ(TextOf(MissionNames(12)[8]), "estate_storeroom");
}

TEST(CampaignScriptNamesTest, EqualTextsAreSeparateConstants)
{
    // mission 11's three "tv": a camera marker, a person and an area
    const void* tvs[] = {&m11::kCameraMarker, &m11::kPersons[0], &m11::kObjects[3]};
    EXPECT_EQ(std::set<const void*>(std::begin(tvs), std::end(tvs)).size(), 3u);
    EXPECT_EQ(m11::kCameraMarker, BLString("tv"));
    EXPECT_EQ(m11::kPersons[0], BLWString(u"tv"));
    EXPECT_EQ(m11::kObjects[3], BLWString(u"tv"));
    // twice each in missions 10 and 12, and every mission's own "cutscene"
    EXPECT_NE(&m10::kSoundFiles[2], &m10::kSoundFiles[5]);
    EXPECT_EQ(m10::kSoundFiles[2], m10::kSoundFiles[5]);
    EXPECT_NE(&m12::kObjects[7], &m12::kObjects[13]);
    EXPECT_EQ(m12::kObjects[7], m12::kObjects[13]);
    std::set<const BLString*> cutscenes;
    for (const ScriptName& name : AllNames())
    {
        if (name.mKind == NameKind::CameraPath)
            cutscenes.insert(name.mNarrow);
    }
    EXPECT_EQ(cutscenes.size(), 9u);
}

TEST(CampaignScriptNamesTest, ComparisonsIgnoreCaseAndAShorterNameNeverMatchesAPart)
{
    struct Case
    {
        const char16_t* name;
        const BLWString* constant;
        bool whole;
        bool part;
    };
    const Case cases[] = {
        {u"LEADER", &m12::kPersons[4], true, true},   {u"leader", &m12::kPersons[4], true, true},
        {u"leaders", &m12::kPersons[4], false, true}, {u"lead", &m12::kPersons[4], false, false},
        {u"WW", &m12::kNameParts[0], true, true},     {u"ww_guard", &m12::kNameParts[0], false, true},
        {u"wW7", &m12::kNameParts[0], false, true},   {u"W", &m12::kNameParts[0], false, false},
        {u"", &m12::kNameParts[0], false, false},     {u"xWW", &m12::kNameParts[0], false, false},
        {u"versch_12", &m04::kBuried, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BLWString(c.name).ToNarrow().GetText());
        EXPECT_EQ(NameIs(BLWString(c.name), *c.constant), c.whole);
        EXPECT_EQ(NameBeginsWith(BLWString(c.name), *c.constant), c.part);
    }
    // mission 9's "Left" with the trailing characters
    EXPECT_TRUE(NameEndsWith(BLWString(u"contAutoLEFT"), m09::kNameParts[1]));
    EXPECT_FALSE(NameEndsWith(BLWString(u"Lef"), m09::kNameParts[1]));
    EXPECT_FALSE(NameEndsWith(BLWString(u"Leftover"), m09::kNameParts[1]));
    // a narrow constant is widened before it meets a scene name
    EXPECT_TRUE(NameIs(BLWString(u"HAFENTRIGGER"), m09::kTrigger));
    EXPECT_TRUE(NameBeginsWith(BLWString(u"SNOWBANK03"), m04::kSnowbank));
    EXPECT_FALSE(NameBeginsWith(BLWString(u"snow"), m04::kSnowbank));
}

TEST(CampaignScriptNamesTest, NarrowAndWideLiteralsMakeEqualConstants)
{
    for (const ScriptName& name : AllNames())
    {
        if (name.mNarrow != nullptr)
        {
            const BLWString widened(name.mNarrow->GetText());
            EXPECT_EQ(widened.ToNarrow(), *name.mNarrow);
            EXPECT_TRUE(NameIs(widened, *name.mNarrow));
        }
        else
        {
            const BLWString fromNarrow(name.mWide->ToNarrow().GetText());
            EXPECT_EQ(fromNarrow, *name.mWide);
        }
    }
}

TEST(CampaignScriptNamesDeathTest, AConstantUsedNowhereLivesUntilExitAndGoesQuietly)
{
    // created before any test ran
    EXPECT_EQ(m04::kSpawnPointPart, BLWString(u"WS"));
    EXPECT_EQ(m12::kUnusedNarrow[0], BLString("hiddenGangsterDestination"));
    // a program that ends runs every constant's destruction and exits clean
    EXPECT_EXIT(
        {
            if (m06::kUnused[0].Length() != 9)
                std::exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
