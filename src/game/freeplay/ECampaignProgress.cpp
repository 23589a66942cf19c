/*
 * Reads the campaign's mission list, keeps the player's results per mission index and works out
 * which mission comes next. LoadCampaign rebuilds the list, sizes four parallel arrays by the
 * largest index and then has LoadProgress fill them; the recording methods change them in memory
 * and SaveProgress writes them out. Scores, efficiencies and medals are recorded for
 * mCurrentMission, which has to be set before. The constructor puts lambdas that hold this into
 * the global session and frame hooks, and g_hookOwner tells the destructor whether they are still
 * its own. Reading the campaign again also reads the progress again, so unsaved results are lost
 * then.
 */
#include "game/freeplay/ECampaignProgress.h"

#include "game/controller/FrameHooks.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EAwards.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/scene/EScene_SaveBody.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace
{

constexpr const char16_t* kCampaignFile = u"mod:/Specs/campaign.xml";

// The record whose hooks are installed (the last one made).
ECampaignProgress* g_hookOwner = nullptr;

// The fallback stands in for a missing attribute only; one that is present gives whatever BLWtoi
// makes of its text.
int32_t IntAttribute(const BLXmlElement& element, const char* name, int32_t fallback)
{
    const char16_t* value = element.Attribute(name);
    return value != nullptr ? BLWtoi(value) : fallback;
}

// Any number but 0 sets the flag, and a missing attribute leaves it false.
bool FlagAttribute(const BLXmlElement& element, const char* name)
{
    return IntAttribute(element, name, 0) != 0;
}

BLWString TextAttribute(const BLXmlElement& element, const char* name, const BLWString& fallback)
{
    const char16_t* value = element.Attribute(name);
    return value != nullptr ? BLWString(value) : fallback;
}

// The mission number of the running game's mission object; -1 without one.
int32_t RunningMissionNumber()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr ? mission->GetMissionNumber() : -1;
}

} // namespace

// The hooks go in before anything is loaded; until Load has run, the list is empty and the
// look-ups find no entry.
ECampaignProgress::ECampaignProgress()
{
    InstallSessionHooks();
}

ECampaignProgress::~ECampaignProgress()
{
    // A record made later has taken the hooks over; emptying them here would cut off that newer
    // record.
    if (g_hookOwner != this)
        return;
    g_hookOwner = nullptr;
    SessionHooks& hooks = GetSessionHooks();
    // Each of these lambdas holds this, so none may stay behind once the record is gone.
    hooks.hasCampaignEntry = nullptr;
    hooks.isCampaignVideo = nullptr;
    hooks.playCampaignVideo = nullptr;
    hooks.campaignEntryName = nullptr;
    hooks.setCampaignCurrentMission = nullptr;
    hooks.campaignCurrentMission = nullptr;
    hooks.startCampaignMission = nullptr;
    // The reload gets back what it did before, instead of being emptied, because others may have
    // set it up.
    hooks.reloadModTables = std::move(mPreviousReload);
    FrameHooks& frame = GetFrameHooks();
    frame.startCampaignMission = nullptr;
    frame.nextTestRunMission = nullptr;
}

bool ECampaignProgress::Load()
{
    const bool loaded = LoadCampaign();
    // The ranking total has a file of its own, so it is read even when the campaign failed; its
    // result does not change the answer.
    LoadRankingTotal();
    return loaded;
}

void ECampaignProgress::InstallSessionHooks()
{
    SessionHooks& hooks = GetSessionHooks();
    // With a record already installed, hooks.reloadModTables is that record's own lambda. Taking
    // the action saved behind it keeps the new chain from calling into the older record, which may
    // be deleted first, and from reading the campaign once per record.
    if (g_hookOwner != nullptr)
        mPreviousReload = g_hookOwner->mPreviousReload;
    else
        mPreviousReload = hooks.reloadModTables;
    g_hookOwner = this;
    hooks.hasCampaignEntry = [this](int32_t number) { return FindMission(number) != nullptr; };
    // an entry with a video plays it in place of starting the mission
    hooks.isCampaignVideo = [this](int32_t number)
    {
        const ECampaignMissionEntry* entry = FindMission(number);
        return entry != nullptr && !entry->mVideo.IsEmpty();
    };
    // the main menu's backdrop video stops for the entry's own
    hooks.playCampaignVideo = [this](int32_t number)
    {
        // Looked up again because this hook can be called without asking isCampaignVideo first;
        // without a video the main menu's backdrop has to keep playing.
        const ECampaignMissionEntry* entry = FindMission(number);
        if (entry == nullptr || entry->mVideo.IsEmpty())
            return;
        SessionHooks& session = GetSessionHooks();
        if (session.releaseMainMenuVideo)
            session.releaseMainMenuVideo();
        if (session.playFullscreenVideo)
            session.playFullscreenVideo(entry->mVideo);
    };
    hooks.campaignEntryName = [this](int32_t number)
    {
        const ECampaignMissionEntry* entry = FindMission(number);
        return entry != nullptr ? entry->mName : BLWString();
    };
    hooks.setCampaignCurrentMission = [this](int32_t number) { mCurrentMission = number; };
    // A mission started without the campaign (the `mission` command on a
    // number the campaign does not list) is saved under its own number, so
    // that the save game starts it again.
    hooks.campaignCurrentMission = [this]
    {
        // Index 0 is a valid mission, so only a negative number counts as no current mission.
        if (mCurrentMission >= 0)
            return mCurrentMission;
        const QOR::Game* game = QOR::Game::GetInstance();
        return game != nullptr && !game->IsFreeplay() ? RunningMissionNumber() : -1;
    };
    // the console's `mission` command and the menus start missions here
    hooks.startCampaignMission = [this](int32_t number) { StartMission(number, false); };
    FrameHooks& frame = GetFrameHooks();
    frame.startCampaignMission = [this](int32_t index, bool flag) { StartMission(index, flag); };
    frame.nextTestRunMission = [this] { return GetMissionAfterCurrent(); };
    // The earlier reload action runs first, then the awards are emptied, then the campaign is
    // read. A successful LoadCampaign ends in LoadProgress, so the progress changes over to the
    // active modification's file as well.
    hooks.reloadModTables = [this]
    {
        if (mPreviousReload)
            mPreviousReload();
        // the awards belong to the modification too: emptied before the
        // campaign is read again
        if (EAwards* awards = EAwards::GetInstance())
            awards->Clear();
        LoadCampaign();
    };
}

// ---- The campaign file ----

bool ECampaignProgress::LoadCampaign()
{
    BLXmlDocument document;
    if (!document.LoadFile(kCampaignFile))
    {
        ConsolePrintf("?Could not load campaign data");
        return false;
    }
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
    {
        ConsolePrintf("?Error in campaign data");
        return false;
    }

    // The old list is dropped only once the new file has a root, so a failed read leaves the
    // earlier missions in place. Entry pointers handed out by FindMission are invalid from here
    // on.
    mMissions.clear();
    // Lies above kMaxMissionIndex, so in a campaign without a final entry no mission index reaches
    // it.
    mFinalMission = 99999;
    int32_t largest = -1;
    for (const BLXmlElement* element = root->FirstChildElement("mission"); element != nullptr;
         element = element->NextSiblingElement("mission"))
    {
        // Entries without numbers follow the last accepted one: the first gets index 1 and order
        // 0, the next index 2 and order 1. The default order is the previous index, not the
        // previous order plus one.
        const int32_t previous = mMissions.empty() ? 0 : mMissions.back().mIndex;
        ECampaignMissionEntry entry;
        entry.mName = TextAttribute(*element, "name", entry.mName);
        entry.mIndex = IntAttribute(*element, "index", previous + 1);
        entry.mOrder = IntAttribute(*element, "order", previous);
        // the index sizes the progress arrays: a number no campaign uses
        // is refused
        if (entry.mIndex < 0 || entry.mIndex > kMaxMissionIndex)
        {
            ConsolePrintf("?Campaign: mission index %i out of range (0 to %i), entry skipped", entry.mIndex,
                          kMaxMissionIndex);
            // The refused entry is not stored, so it does not move the default numbering: after
            // indexes 3 and 12000, an entry without an index becomes 4.
            continue;
        }
        entry.mMap = TextAttribute(*element, "map", entry.mMap);
        entry.mScript = TextAttribute(*element, "script", entry.mScript);
        entry.mVideo = TextAttribute(*element, "video", entry.mVideo);
        entry.mBudget = IntAttribute(*element, "budget", 999999);
        // In the file -1 means the same as leaving the budget out.
        if (entry.mBudget == -1)
            entry.mBudget = 999999;
        entry.mFinal = FlagAttribute(*element, "final");
        entry.mTutorial = FlagAttribute(*element, "tutorial");
        entry.mTransEvac = FlagAttribute(*element, "transevac");
        entry.mTransEvacBudget = IntAttribute(*element, "transevacBudget", 10000);
        entry.mHasCampaign = FlagAttribute(*element, "hasCampaign");
        entry.mSpecialMission = FlagAttribute(*element, "specialMission");
        entry.mSpecialMission4200 = FlagAttribute(*element, "specialMission4200");
        if (entry.mFinal)
            mFinalMission = entry.mIndex;
        largest = std::max(largest, entry.mIndex);
        mMissions.push_back(std::move(entry));
    }
    ConsolePrintf("Campaign: %i entries loaded", static_cast<int32_t>(mMissions.size()));

    // Indexes 1, 2 and 40 give 41 slots, 0 to 40, the unused ones staying at their defaults.
    // Without any entry, -1 + 1 gives empty arrays and HasIndex refuses every index. HasIndex
    // looks at mScores alone, so all four arrays must keep the same size.
    const size_t size = static_cast<size_t>(largest + 1);
    mScores.assign(size, -1);
    mEfficiencies.assign(size, -1.0f);
    mMedals.assign(size, 0);
    mQuestSolved.assign(size, false);
    // Has to come after the sizing, since LoadProgress fills the arrays but never grows them, and
    // drops saved missions that lie outside.
    LoadProgress();
    return true;
}

// ---- The progress file ----

BLWString ECampaignProgress::ProgressFileName()
{
    const BLString mod = savebody::ActiveModName();
    if (mod.Length() == 0)
        return BLWString(u"save:campaignprogress.xml");
    // A name that fails the check yields an empty path; LoadProgress then stops at the reset state
    // and SaveProgress returns false.
    if (!IsSafeModFolderName(mod))
        return BLWString();
    return BLWString(u"save:") + BLWString(mod.GetText()) + BLWString(u"/campaignprogress.xml");
}

void ECampaignProgress::ResetProgress(bool reset4200Specials, bool resetSpecials, bool resetNormal)
{
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        if (!entry.mHasCampaign || !HasIndex(entry.mIndex))
            continue;
        const bool normal = !entry.mSpecialMission && !entry.mSpecialMission4200;
        // An entry in both special blocks is cleared when either one is chosen; an entry in
        // neither counts as normal. With (false, true, false) only the entries flagged
        // mSpecialMission lose their results.
        if ((reset4200Specials && entry.mSpecialMission4200) || (resetSpecials && entry.mSpecialMission) ||
            (resetNormal && normal))
        {
            const size_t i = static_cast<size_t>(entry.mIndex);
            mScores[i] = -1;
            mEfficiencies[i] = -1.0f;
            mMedals[i] = 0;
            mQuestSolved[i] = false;
        }
    }
    // The flags are shared by all missions, so they are worked out anew from the medals left: if a
    // 2 and a 3 remain, flags 2 and 3 are set and the others stay false. The range test is needed
    // because medal values arrive unchecked and index a four-element array.
    std::fill(std::begin(mMedalFlags), std::end(mMedalFlags), false);
    for (int32_t medal : mMedals)
    {
        if (medal >= 1 && medal <= 3)
            mMedalFlags[medal] = true;
    }
    mUnitLevels.clear();
    mTutorialDone = false;
}

void ECampaignProgress::LoadProgress()
{
    // Fills every slot, including those of entries without mHasCampaign, which ResetProgress
    // passes over.
    std::fill(mScores.begin(), mScores.end(), -1);
    std::fill(mEfficiencies.begin(), mEfficiencies.end(), -1.0f);
    std::fill(mMedals.begin(), mMedals.end(), 0);
    std::fill(mQuestSolved.begin(), mQuestSolved.end(), false);
    // The arrays are already clean here; this call is needed for the medal flags, the unit levels
    // and the tutorial flag.
    ResetProgress(true, true, true);

    // a player without progress has no file yet: that is no error
    const BLWString path = ProgressFileName();
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (path.IsEmpty() || files == nullptr || !files->Exists(path, true))
        return;
    BLXmlDocument document;
    if (!document.LoadFile(path.GetText()))
        return;
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
        return;

    if (const BLXmlElement* missions = root->FirstChildElement("missions"))
    {
        for (const BLXmlElement* mission = missions->FirstChildElement("mission"); mission != nullptr;
             mission = mission->NextSiblingElement("mission"))
        {
            const char16_t* index = mission->Attribute("index");
            const char16_t* score = mission->Attribute("score");
            // The file may have been written for a longer campaign, so an index beyond the present
            // arrays is skipped instead of being written out of bounds.
            if (index == nullptr || score == nullptr || !HasIndex(BLWtoi(index)))
                continue;
            const size_t i = static_cast<size_t>(BLWtoi(index));
            mScores[i] = BLWtoi(score);
            // Medal and quest state are read only beside an efficiency; a mission element without
            // one sets just the score and leaves the rest at the reset values.
            if (const char16_t* efficiency = mission->Attribute("efficiency"))
            {
                mEfficiencies[i] = static_cast<float>(BLWtof(efficiency));
                mMedals[i] = IntAttribute(*mission, "missionmedal", 0);
                mQuestSolved[i] = FlagAttribute(*mission, "questSolved");
            }
        }
    }
    if (const BLXmlElement* medals = root->FirstChildElement("medals"))
    {
        for (const BLXmlElement* medal = medals->FirstChildElement("medal"); medal != nullptr;
             medal = medal->NextSiblingElement("medal"))
        {
            const int32_t type = IntAttribute(*medal, "type", 0);
            // The type is used as an array index, so a number outside the range must not get
            // through.
            if (type >= 1 && type <= 3)
                mMedalFlags[type] = true;
        }
    }
    const BLXmlElement* tutorial = root->FirstChildElement("TutorialDone");
    mTutorialDone = tutorial != nullptr && FlagAttribute(*tutorial, "value");
    const BLXmlElement* plusara = root->FirstChildElement("PlusaraStarted");
    mPlusaraStarted = plusara != nullptr && FlagAttribute(*plusara, "value");

    if (const BLXmlElement* upgrades = root->FirstChildElement("UnitUpgrades"))
    {
        const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
        for (const BLXmlElement* upgrade = upgrades->FirstChildElement("UnitUpgrade"); upgrade != nullptr;
             upgrade = upgrade->NextSiblingElement("UnitUpgrade"))
        {
            const char16_t* id = upgrade->Attribute("id");
            if (id == nullptr)
                continue;
            const int32_t level = IntAttribute(*upgrade, "level", 0);
            // the level reaches every unit type of the id's upgrade group;
            // names already there keep theirs
            if (catalogue != nullptr)
            {
                for (const PersonnelUnit* unit : catalogue->ListUpgradeGroup(BLWString(id)))
                    mUnitLevels.emplace(unit->mId, level);
            }
            // The id itself is stored too, which covers an id the catalogue does not know or a
            // missing catalogue. As emplace does not overwrite, the first level stored for a name
            // wins when several upgrades reach it.
            mUnitLevels.emplace(BLWString(id), level);
        }
    }
}

bool ECampaignProgress::SaveProgress() const
{
    BLXmlDocument document;
    document.AppendChild(new BLXmlDeclaration("1.0", "", ""));
    auto* root = new BLXmlElement("progress");
    document.AppendChild(root);
    auto* missions = new BLXmlElement("missions");
    root->AppendChild(missions);
    // The length comes from the final mission's order but is compared with indexes: a final order
    // of 19 gives 20, so indexes 1 to 20 are written. Missions beyond that are written only when
    // flagged special.
    const int32_t length = GetCampaignLength();
    for (size_t i = 0; i < mScores.size(); ++i)
    {
        const int32_t index = static_cast<int32_t>(i);
        const bool campaign = index >= 1 && index <= length;
        const ECampaignMissionEntry* entry = FindMission(index);
        const bool special = entry != nullptr && (entry->mSpecialMission || entry->mSpecialMission4200);
        if (!campaign && !special)
            continue;
        // A solved quest is kept even without a score. It is written with score -1, which reads
        // back as unplayed.
        if (mScores[i] < 0 && !mQuestSolved[i])
            continue;
        auto* mission = new BLXmlElement("mission");
        mission->SetAttribute("index", index);
        mission->SetAttribute("score", mScores[i]);
        char efficiency[64];
        // The %f conversion takes a double. The longest float prints with 39 digits before the
        // point and 6 after it, so 64 characters are enough.
        std::snprintf(efficiency, sizeof(efficiency), "%f", static_cast<double>(mEfficiencies[i]));
        mission->SetAttribute("efficiency", efficiency);
        mission->SetAttribute("missionmedal", mMedals[i]);
        mission->SetAttribute("questSolved", mQuestSolved[i] ? 1 : 0);
        missions->AppendChild(mission);
    }
    auto* medals = new BLXmlElement("medals");
    root->AppendChild(medals);
    for (int32_t flag = 0; flag < 4; ++flag)
    {
        if (!mMedalFlags[flag])
            continue;
        auto* medal = new BLXmlElement("medal");
        medal->SetAttribute("type", flag);
        medals->AppendChild(medal);
    }
    auto* tutorial = new BLXmlElement("TutorialDone");
    tutorial->SetAttribute("value", mTutorialDone ? 1 : 0);
    root->AppendChild(tutorial);
    auto* plusara = new BLXmlElement("PlusaraStarted");
    plusara->SetAttribute("value", mPlusaraStarted ? 1 : 0);
    root->AppendChild(plusara);
    auto* upgrades = new BLXmlElement("UnitUpgrades");
    root->AppendChild(upgrades);
    for (const auto& [name, level] : mUnitLevels)
    {
        auto* upgrade = new BLXmlElement("UnitUpgrade");
        upgrade->SetAttribute("id", name.GetText() != nullptr ? name.GetText() : u"");
        upgrade->SetAttribute("level", level);
        upgrades->AppendChild(upgrade);
    }

    const BLWString path = ProgressFileName();
    // The elements have been built by now, but without a path nothing is written and no folder is
    // made.
    if (path.IsEmpty())
        return false;
    // a modification's progress lives in a folder of its name
    const BLString mod = savebody::ActiveModName();
    // The folder has to exist before SaveFile writes into it, and the first save under a
    // modification may come before anything else has made it.
    if (mod.Length() > 0)
        if (BLFileSystem* files = BLFileSystem::GetInstance())
            files->CreateDirectory(BLWString(u"save:") + BLWString(mod.GetText()));
    return document.SaveFile(path.GetText());
}

void ECampaignProgress::UnlockEverything()
{
    // Fills the slots of unused indexes as well. The medals per mission stay as they are, so a
    // later ResetProgress works the medal flags out from those and drops the ones set here.
    std::fill(mScores.begin(), mScores.end(), 100);
    std::fill(mQuestSolved.begin(), mQuestSolved.end(), true);
    std::fill(mEfficiencies.begin(), mEfficiencies.end(), 100.0f);
    std::fill(std::begin(mMedalFlags), std::end(mMedalFlags), true);
    mTutorialDone = true;
}

// ---- Look-ups ----

const ECampaignMissionEntry* ECampaignProgress::FindMission(int32_t index) const
{
    if (index == -1)
        return nullptr;
    // The first entry in file order wins when an index occurs twice. The pointer leads into
    // mMissions and must not be kept across a LoadCampaign.
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        if (entry.mIndex == index)
            return &entry;
    }
    return nullptr;
}

const ECampaignMissionEntry* ECampaignProgress::FindMissionByOrder(int32_t order) const
{
    // Orders are not range-checked on loading, so an entry could carry -1; this test keeps -1
    // meaning none all the same.
    if (order == -1)
        return nullptr;
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        if (entry.mOrder == order)
            return &entry;
    }
    return nullptr;
}

int32_t ECampaignProgress::GetCampaignLength() const
{
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        // Orders start at 0, hence the + 1: a final mission of order 19 makes a length of 20.
        if (entry.mFinal)
            return entry.mOrder + 1;
    }
    return 0;
}

int32_t ECampaignProgress::GetTutorialMissionIndex() const
{
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        if (entry.mTutorial)
            return entry.mIndex;
    }
    return -1;
}

int32_t ECampaignProgress::CountSpecialMissions() const
{
    return static_cast<int32_t>(std::count_if(mMissions.begin(), mMissions.end(),
                                              [](const ECampaignMissionEntry& e)
                                              { return e.mSpecialMission; }));
}

int32_t ECampaignProgress::FirstSpecialMissionOrder() const
{
    // Starting from the largest value lets std::min take any real order below it, and it is also
    // the answer when no entry is flagged.
    int32_t first = kNoOrder;
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        if (entry.mSpecialMission)
            first = std::min(first, entry.mOrder);
    }
    return first;
}

int32_t ECampaignProgress::CountSpecial4200Missions() const
{
    return static_cast<int32_t>(std::count_if(mMissions.begin(), mMissions.end(),
                                              [](const ECampaignMissionEntry& e)
                                              { return e.mSpecialMission4200; }));
}

int32_t ECampaignProgress::FirstSpecial4200MissionOrder() const
{
    int32_t first = kNoOrder;
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        if (entry.mSpecialMission4200)
            first = std::min(first, entry.mOrder);
    }
    return first;
}

// ---- Progress ----

void ECampaignProgress::RecordScore(int32_t score)
{
    if (mCurrentMission == -1 || !HasIndex(mCurrentMission))
        return;
    int32_t& stored = mScores[static_cast<size_t>(mCurrentMission)];
    // Unplayed is stored as -1, so even a score of 0 replaces it and makes the mission count as
    // played, while a later, smaller score changes nothing.
    stored = std::max(stored, score);
}

void ECampaignProgress::RecordEfficiency(float efficiency)
{
    if (mCurrentMission == -1 || !HasIndex(mCurrentMission))
        return;
    float& stored = mEfficiencies[static_cast<size_t>(mCurrentMission)];
    stored = std::max(stored, efficiency);
}

void ECampaignProgress::SetMedal(int32_t medal)
{
    if (mCurrentMission == -1 || !HasIndex(mCurrentMission))
        return;
    // Only the mission's own medal changes; the campaign-wide flag has to be set separately
    // through SetMedalFlag.
    mMedals[static_cast<size_t>(mCurrentMission)] = medal;
}

int32_t ECampaignProgress::GetScore(int32_t index) const
{
    return HasIndex(index) ? mScores[static_cast<size_t>(index)] : -1;
}

float ECampaignProgress::GetEfficiency(int32_t index) const
{
    return HasIndex(index) ? mEfficiencies[static_cast<size_t>(index)] : -1.0f;
}

int32_t ECampaignProgress::GetMedal(int32_t index) const
{
    return HasIndex(index) ? mMedals[static_cast<size_t>(index)] : 0;
}

bool ECampaignProgress::IsTutorialStyleStart(int32_t index) const
{
    const ECampaignMissionEntry* entry = FindMission(index);
    return entry != nullptr && entry->mTutorial;
}

void ECampaignProgress::SetMedalFlag(int32_t flag)
{
    if (flag >= 0 && flag < 4)
        mMedalFlags[flag] = true;
}

void ECampaignProgress::SetQuestSolved(int32_t index)
{
    // An index inside the arrays may still be a gap without an entry, so both tests are needed.
    if (FindMission(index) != nullptr && HasIndex(index))
        mQuestSolved[static_cast<size_t>(index)] = true;
    SaveProgress();
}

bool ECampaignProgress::IsQuestComplete(int32_t index) const
{
    const ECampaignMissionEntry* entry = FindMission(index);
    if (entry == nullptr)
        return false;
    // Such an entry has no quest to wait for, so it must not hold anything up.
    if (!entry->mHasCampaign)
        return true;
    return HasIndex(index) && mQuestSolved[static_cast<size_t>(index)];
}

bool ECampaignProgress::HasProgress() const
{
    if (mTutorialDone)
        return true;
    for (size_t i = 0; i < mScores.size(); ++i)
    {
        // Scores in the first special block do not count as campaign progress. A slot without an
        // entry is still tested, and a solved quest without a score is not enough.
        const ECampaignMissionEntry* entry = FindMission(static_cast<int32_t>(i));
        if (entry != nullptr && entry->mSpecialMission)
            continue;
        if (mScores[i] != -1)
            return true;
    }
    return std::any_of(std::begin(mMedalFlags), std::end(mMedalFlags), [](bool set) { return set; });
}

// ---- Units ----

int32_t ECampaignProgress::GetUnitLevel(const char16_t* unitId) const
{
    const BLWString name(unitId != nullptr ? unitId : u"");
    // Goes by the mission that is actually running, not by mCurrentMission; without one the number
    // is -1, FindMission gives null and the unit is treated as in a normal campaign game.
    const ECampaignMissionEntry* running = FindMission(RunningMissionNumber());
    const bool special = running != nullptr && running->mSpecialMission;
    if (!special)
    {
        const EFreeplay* freeplay = EFreeplay::GetController();
        // Without a freeplay controller, or with one in its missions mode, the stored level
        // applies, and a unit never upgraded has level 0.
        if (freeplay == nullptr || freeplay->GetSubMode() == EFreeplay::kMissions)
        {
            const auto found = mUnitLevels.find(name);
            return found != mUnitLevels.end() ? found->second : 0;
        }
    }
    // freeplay and the special missions take the level the unit's current
    // settings offer
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    const PersonnelUnit* unit = catalogue != nullptr ? catalogue->FindPersonnel(name) : nullptr;
    const PersonnelSettings* settings = unit != nullptr ? unit->GetCurrentSettings() : nullptr;
    if (settings == nullptr)
        return 0;
    const auto& levels = settings->mPrototypeLevels;
    // The highest level on offer wins: with 2 and 3 both present the answer is 3, but for SHARP
    // SHOOTER it is 2. Level 1 is never answered here; a unit offering neither gets 0.
    if (!name.EqualsNoCase(u"SHARP SHOOTER") && levels.count(3) != 0)
        return 3;
    if (levels.count(2) != 0)
        return 2;
    return 0;
}

void ECampaignProgress::RaiseUnitLevel(const BLWString& unitId, int32_t level)
{
    const auto found = mUnitLevels.find(unitId);
    if (found != mUnitLevels.end() && found->second >= level)
        return;
    // The old entry has to go first, because emplace leaves an existing key untouched and the
    // raised level would be lost. The new key also takes over the spelling of unitId, as names are
    // compared without regard to case.
    if (found != mUnitLevels.end())
        mUnitLevels.erase(found);
    mUnitLevels.emplace(unitId, level);
}

// ---- The sequence ----

int32_t
ECampaignProgress::SmallestOrderAfter(const std::function<bool(const ECampaignMissionEntry&)>& accepts) const
{
    const ECampaignMissionEntry* best = nullptr;
    for (const ECampaignMissionEntry& entry : mMissions)
    {
        // The test passed in decides what counts as after; this loop only picks the smallest order
        // among the accepted entries, whatever their place in the file.
        if (accepts(entry) && (best == nullptr || entry.mOrder < best->mOrder))
            best = &entry;
    }
    return best != nullptr ? best->mIndex : -1;
}

int32_t ECampaignProgress::GetNextMissionIndex() const
{
    const ECampaignMissionEntry* first = FindMissionByOrder(0);
    const int32_t firstIndex = first != nullptr ? first->mIndex : -1;

    const int32_t length = GetCampaignLength();
    // Ends up as the played mission with the highest order, not the end of an unbroken run: with
    // orders 0 and 3 played, the campaign continues after 3 and does not return to 1 or 2.
    int32_t last = -1;
    for (int32_t order = 0; order < length; ++order)
    {
        const ECampaignMissionEntry* entry = FindMissionByOrder(order);
        if (entry != nullptr && GetScore(entry->mIndex) >= 0)
            last = entry->mIndex;
    }
    const ECampaignMissionEntry* lastEntry = FindMission(last);
    // Nothing has been played, or the campaign has no final entry and its length is 0, so the
    // first mission is offered.
    if (lastEntry == nullptr)
        return firstIndex;

    // With indexes 1 to 3 at orders 0 to 2 and 3 as the final one, a score on 2 leads to 3. Once 3
    // is played, 3 < 3 fails for every entry, the search gives -1 and the return below answers
    // kCampaignComplete.
    const int32_t next =
        SmallestOrderAfter([this, lastEntry](const ECampaignMissionEntry& x)
                           { return lastEntry->mIndex < mFinalMission && lastEntry->mOrder < x.mOrder; });
    if (next != -1)
        return next;
    // Reached before the final mission only when no entry has a larger order; the campaign then
    // starts over from its first mission.
    return lastEntry->mIndex >= mFinalMission ? kCampaignComplete : firstIndex;
}

int32_t ECampaignProgress::GetMissionAfterCurrent() const
{
    if (QOR::Game::GetInstance() == nullptr)
        return -1;
    const ECampaignMissionEntry* current = FindMission(RunningMissionNumber());
    if (current == nullptr)
        return -1;
    // Tested before anything else, so that a tutorial leads to the campaign's opening mission,
    // whatever order the tutorial entry itself has.
    if (current->mTutorial)
    {
        const ECampaignMissionEntry* first = FindMissionByOrder(0);
        return first != nullptr ? first->mIndex : -1;
    }
    const int32_t index = current->mIndex;
    const bool normal = index != mFinalMission && !current->mSpecialMission && !current->mSpecialMission4200;
    const int32_t special = FirstSpecialMissionOrder();
    const bool inSpecials = index >= special && index < special + CountSpecialMissions();
    const int32_t special4200 = FirstSpecial4200MissionOrder();
    const bool inSpecials4200 = index >= special4200 && index < special4200 + CountSpecial4200Missions();
    if (!normal && !inSpecials && !inSpecials4200)
        return -1;
    // With the running mission at order 4 and others at 5 and 7, the entry at 5 is chosen; it need
    // not have been played or unlocked. After the largest order the answer is -1.
    return SmallestOrderAfter([current](const ECampaignMissionEntry& x)
                              { return current->mOrder < x.mOrder; });
}

// ---- High-score tables ----

ECampaignHighscores& ECampaignProgress::GetMissionHighscores()
{
    // The file is read again on each call, so an entry added but not yet saved is lost by calling
    // this once more. The reference returned is to the same member each time, and earlier holders
    // see the new contents.
    mMissionHighscores.LoadForMission(mCurrentMission);
    return mMissionHighscores;
}

bool ECampaignProgress::LoadRankingText(const char* text)
{
    // A failed fill also withdraws a table that an earlier text had filled, since GetRankingTable
    // goes by the latest result.
    mRankingTableLoaded = mRankingTable.LoadFromText(text);
    return mRankingTableLoaded;
}
