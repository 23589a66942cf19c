// The campaign's steps on the running game: a mission started by its index
// (the old game ended, the mission's video, its loading page, map and
// budget), the way out of the campaign with or without the outro, and the
// ranking total with its rank title and the score file.

#include "audio/EMusicManager.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/EMission.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLSystemUtils.h"
#include "input/InputManager.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace
{

constexpr const char16_t* kOutroVideo = u"base:../media/video/outro_720p.ogg";
// A mission of this order has no navigator of its own.
constexpr int32_t kOrderWithoutNavigator = 99999;

// The format must take exactly one int. The two digits are a minimum width: "ID_%02i" gives
// "ID_07" for 7 and "ID_123" for 123. A text longer than 31 characters is cut, not written past
// the buffer.
BLWString MissionTextId(const char* format, int32_t index)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, index);
    return BLWString(text);
}

void StopMusic()
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->StopAll();
}

void StopSceneSounds()
{
    if (EScene* scene = EScene::GetInstance())
        scene->StopAllSounds();
}

// An unset hook is skipped without a word, so the steps that use this run with whichever hooks are
// set. The arguments are built in either case, and a hook's return value is dropped.
template <typename Hook, typename... Args>
void Call(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// Little-endian words, whatever the machine.
void PutWord(uint8_t* out, uint32_t word)
{
    // The lowest byte goes first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(word >> (8 * i));
}

uint32_t GetWord(const uint8_t* in)
{
    uint32_t word = 0;
    // Each byte is widened to unsigned before its shift; as a plain int, a byte from 0x80 up would
    // be shifted into the sign bit at the fourth step.
    for (int i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(in[i]) << (8 * i);
    return word;
}

// One step of the ranking: it holds from mBound on, the bound itself included. Titles repeat, and
// the stars tell the steps of one title apart.
struct RankRow
{
    int32_t mBound;
    const char16_t* mTitle;
    int32_t mStars;
};

// From the highest bound down; a total below the last bound is the lowest
// rank.
constexpr RankRow kRanks[] = {
    {30000000, u"Minister of Vantorix Management", 0},
    {26000000, u"Chief of State", 3},
    {24000000, u"Chief of State", 2},
    {22000000, u"Chief of State", 1},
    {20000000, u"Chief of State", 0},
    {18000000, u"Chief of County", 3},
    {16500000, u"Chief of County", 2},
    {15000000, u"Chief of County", 1},
    {13500000, u"Chief of County", 0},
    {12000000, u"Chief of District", 3},
    {11000000, u"Chief of District", 2},
    {10000000, u"Chief of District", 1},
    {9000000, u"Chief of District", 0},
    {8000000, u"Captain of District", 3},
    {7250000, u"Captain of District", 2},
    {6500000, u"Captain of District", 1},
    {5750000, u"Captain of District", 0},
    {5000000, u"Supreme Commander", 3},
    {4500000, u"Supreme Commander", 2},
    {4000000, u"Supreme Commander", 1},
    {3500000, u"Supreme Commander", 0},
    {2900000, u"Commander", 3},
    {2600000, u"Commander", 2},
    {2300000, u"Commander", 1},
    {2000000, u"Commander", 0},
    {1700000, u"Incident Commander", 3},
    {1500000, u"Incident Commander", 2},
    {1300000, u"Incident Commander", 1},
    {1100000, u"Incident Commander", 0},
    {900000, u"Deputy Incident Commander", 3},
    {800000, u"Deputy Incident Commander", 2},
    {700000, u"Deputy Incident Commander", 1},
    {600000, u"Deputy Incident Commander", 0},
    {450000, u"Group Leader", 3},
    {350000, u"Group Leader", 2},
    {250000, u"Group Leader", 1},
    {150000, u"Group Leader", 0},
};
constexpr const char16_t* kLowestRank = u"Deputy Group Leader";

} // namespace

// ---- Starting a mission ----

bool ECampaignProgress::StartMission(int32_t index, bool hudFlag)
{
    SessionHooks& hooks = GetSessionHooks();
    Call(hooks.releaseMainMenuVideo);
    const ECampaignMissionEntry* found = FindMission(index);
    // For an unknown index only the menu video has been released; the running session, the scene
    // and mCurrentMission are still as they were.
    if (found == nullptr)
        return false;
    // the entry is copied: loading the mission may read the campaign again
    const ECampaignMissionEntry entry = *found;

    for (int pass = 0; pass < 2; ++pass)
    {
        StopMusic();
        StopSceneSounds();
    }
    // Each use of the game below tests the pointer, so without a game the hooks still run and the
    // result is still true.
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr)
        game->EndSession();
    if (EScene* scene = EScene::GetInstance())
        scene->Reset();
    Call(hooks.runApplicationFrame);
    Call(hooks.stopSupervisor, false);
    Call(hooks.restoreHud);
    // Stops whatever has started to sound since the first stop, the application frame above
    // included.
    StopSceneSounds();

    // The navigator is held until the video is over and the devices are cleared. The hold and its
    // release are a pair: no return may come between them.
    Call(hooks.holdNavigator, true);
    if (!entry.mVideo.IsEmpty())
        Call(hooks.playFullscreenVideo, entry.mVideo);
    if (InputManager* input = InputManager::GetInstance())
        input->ClearDevices();
    Call(hooks.holdNavigator, false);

    // Used twice, on the loading page and as the title of the objectives. Index 3 gives "ID_03"
    // here and "M03_TIPS" for the tips below.
    const BLWString titleId = MissionTextId("ID_%02i", index);
    Call(hooks.showMissionLoading, index);
    Call(hooks.setLoadingTitle, titleId);
    Call(hooks.showCursor, false);

    // The empty literal stands in for a null text, as %S needs a string to read.
    ConsolePrintf("Load mission %S", entry.mScript.GetText() != nullptr ? entry.mScript.GetText() : u"");

    if (game != nullptr)
    {
        game->ClearPaused();
        game->LoadMission(index);
        game->LoadMap(entry.mMap);
    }
    mCurrentMission = index;
    if (game != nullptr)
        game->RegisterInputActions();
    if (const EScene* scene = EScene::GetInstance())
        scene->UpdateRadarBounds();

    // The mission is asked for only after LoadMission, and may still be null. With the difficulty
    // at 0 an entry budget of 50000 starts as 100000, with any other value as 50000.
    if (EMission* mission = game != nullptr ? game->GetMission() : nullptr)
    {
        // the easy difficulty doubles the start budget
        mission->SetBudget(k7_difficulty.GetInt() == 0 ? entry.mBudget * 2 : entry.mBudget);
        mission->SetMissionNumber(index);
    }

    Call(hooks.setObjectivesTitle, titleId);
    Call(hooks.showTips, MissionTextId("M%02i_TIPS", index));
    RefreshRadarOutlines();

    Call(hooks.restoreHud);
    Call(hooks.closeObjectivesDialog, entry.mOrder == kOrderWithoutNavigator);
    // A speed set in the mission before would otherwise carry over into this one.
    k7_gamespeed.SetFloat(1.0f);
    Call(hooks.setOptionalHudDialogs, hudFlag);
    if (InputManager* input = InputManager::GetInstance())
        input->ResetDevices();
    // The mission starts only after its budget, number, outlines and game speed are in place; the
    // loading page is reported finished after that.
    if (game != nullptr)
        game->StartMission();
    Call(hooks.setLoadingFinished);
    return true;
}

void ECampaignProgress::RefreshRadarOutlines() const
{
    SessionHooks& hooks = GetSessionHooks();
    const EScene* scene = EScene::GetInstance();
    // hasMapOverlay is tested twice on purpose: first that the hook is set, then for its answer.
    // setMapOutline is called directly below, so it has to be set too.
    if (scene == nullptr || !hooks.hasMapOverlay || !hooks.hasMapOverlay() || !hooks.setMapOutline)
        return;
    // Every slot is sent, one without waypoints as an empty list.
    for (int32_t slot = 0; slot < EScene::kWaypointLists; ++slot)
    {
        std::vector<std::pair<float, float>> points;
        for (const EScene::MapPoint& point : scene->GetWaypoints(slot))
            points.emplace_back(point.x, point.y);
        hooks.setMapOutline(slot, points);
    }
}

// ---- Leaving the campaign ----

void ECampaignProgress::PlayOutro()
{
    SessionHooks& hooks = GetSessionHooks();
    StopMusic();
    // The cursor stays frozen for the length of the video and is released before the menu appears.
    Call(hooks.freezeCursor);
    Call(hooks.hideHud);
    StopSceneSounds();
    Call(hooks.playFullscreenVideo, BLWString(kOutroVideo));
    Call(hooks.unfreezeCursor);
    Call(hooks.showMenuWithCredits);
}

void ECampaignProgress::ReturnToMenu()
{
    SessionHooks& hooks = GetSessionHooks();
    StopMusic();
    Call(hooks.hideHud);
    StopSceneSounds();
    Call(hooks.showMenuWithCredits);
}

void ECampaignProgress::StopForMenu()
{
    // Unlike the two ways out above, this shows no menu and leaves the cursor frozen; both are up
    // to the caller.
    SessionHooks& hooks = GetSessionHooks();
    StopMusic();
    Call(hooks.freezeCursor);
    Call(hooks.hideHud);
    StopSceneSounds();
}

// ---- The ranking total ----

void ECampaignProgress::SetRankingTotal(int32_t total)
{
    // The total in memory is set first and stays set when the file can't be opened or written.
    mRankingTotal = total;
    const uint32_t machine = MachineFingerprint();
    // The record is the fingerprint, the total mixed with it by XOR, and a check over both. With
    // fingerprint 0x10 and total 5 the second word is 0x15, and the sum in the check is 0x25
    // before its XOR. The sum wraps at 32 bits, as it does in LoadRankingTotal, which must use the
    // same formula.
    const uint32_t totalWord = static_cast<uint32_t>(total) ^ machine;
    const uint32_t check = (machine + totalWord) ^ kScoreCheckConstant;
    uint8_t bytes[12];
    PutWord(bytes, machine);
    PutWord(bytes + 4, totalWord);
    PutWord(bytes + 8, check);

    BLFileSystem* files = BLFileSystem::GetInstance();
    BLFile* file = files != nullptr ? files->Open(BLWString(kScoreFile), BLFM_WRITE, false, 0) : nullptr;
    if (file == nullptr)
        return;
    if (file->Write(bytes, sizeof(bytes)) != static_cast<int32_t>(sizeof(bytes)))
    {
        // a short write keeps the file that was there
        files->Discard(file);
        return;
    }
    files->Close(file);
}

bool ECampaignProgress::LoadRankingTotal()
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (files == nullptr || !files->Exists(BLWString(kScoreFile), false))
        return false;
    BLFile* file = files->Open(BLWString(kScoreFile), BLFM_READ, false, 0);
    if (file == nullptr)
        return false;
    // One byte more than the record: a longer file then reads as 13 bytes and is refused, where a
    // buffer of 12 would hide the surplus.
    uint8_t bytes[13];
    const int32_t read = file->Read(bytes, sizeof(bytes));
    files->Close(file);
    // exactly three words
    if (read != 12)
        return false;
    const uint32_t machine = GetWord(bytes);
    const uint32_t totalWord = GetWord(bytes + 4);
    const uint32_t check = GetWord(bytes + 8);
    // A record written under another fingerprint fails here as well as a damaged one. On each
    // failure mRankingTotal keeps its value.
    if (machine != MachineFingerprint() || check != ((machine + totalWord) ^ kScoreCheckConstant))
        return false;
    // The same XOR again gives the total back: 0x10 ^ 0x15 is 5.
    mRankingTotal = static_cast<int32_t>(machine ^ totalWord);
    return true;
}

bool ECampaignProgress::GetRankTitle(BLWString& title, int32_t& stars) const
{
    const int32_t total = mRankingTotal.Get();
    // The first row that the total reaches wins, so the table has to stay sorted downwards.
    // 1250000 misses 1300000 and reaches 1100000: "Incident Commander" without stars.
    for (const RankRow& row : kRanks)
    {
        if (total >= row.mBound)
        {
            title = BLWString(row.mTitle);
            stars = row.mStars;
            return true;
        }
    }
    // Reached by totals under 150000, negative ones included.
    title = BLWString(kLowestRank);
    stars = 0;
    return true;
}
