// The campaign mission played on a freeplay map: its event areas, the quest
// that finishes it, and the upgrade tasks a loaded game brings back.

#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EVirtualObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"

namespace
{

// How long the task panel shows the finished quest and a special message.
constexpr float kQuestDoneSeconds = 150.0f;
constexpr float kSpecialMessageSeconds = 60.0f;
// The panel states reach the hook as plain numbers, so a changed value here has to be changed on
// the hook's side too.
constexpr int32_t kPanelOpen = 0;
constexpr int32_t kPanelDone = 1;
constexpr int32_t kPanelSpecialMessage = 5;

void ShowTaskPanel(int32_t state, float seconds)
{
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.showTaskPanel)
        hooks.showTaskPanel(state, seconds);
}

// The mission being played is the one at the progress's next mission index. Without campaign
// progress it counts as not complete.
bool IsPlayedMissionComplete()
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    return progress != nullptr && progress->IsQuestComplete(progress->GetNextMissionIndex());
}

} // namespace

// The limit applies only to the campaign sub-mode, and only when the mission names areas;
// otherwise any point is accepted. Once areas are named, a missing scene or an area that cannot be
// found rejects the point instead.
bool EFreeplay::IsInMissionArea(float x, float y) const
{
    if (mSubMode != kMissions || mMission.mAreas.empty())
        return true;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* areas = scene != nullptr ? scene->GetMapOfKind(kActorVirtualObject) : nullptr;
    if (areas == nullptr)
        return false;
    for (const EScene::ActorMap::Node* node = areas->First(); node != nullptr; node = areas->Next(node))
    {
        const EVirtualObject* area = EActor::AsVirtualObject(node->mValue);
        if (area == nullptr)
            continue;
        for (const BLWString& name : mMission.mAreas)
        {
            // One matching area is enough. The search goes on after a miss, so several virtual
            // objects may share a name and together form one area.
            if (area->GetName().EqualsNoCase(name) && area->GetOutline().IsPointInside(x, y))
                return true;
        }
    }
    return false;
}

// Tick calls this on the host after the events have been updated. It looks for the first
// unfinished task and shows the panel that fits. Once mCampaignFinished is set, it does nothing
// until Start clears the flag.
void EFreeplay::UpdateQuest()
{
    if (mSubMode != kMissions || mCampaignFinished)
        return;
    SessionHooks& hooks = GetSessionHooks();

    // a mission finished in an earlier game is replayed with its quest done
    if (mTickCount <= 1 && IsPlayedMissionComplete())
    {
        // Tick has already raised the tick count to 1 at the first call, so this branch belongs to
        // the start of the game. Setting the flag keeps the later calls from playing the solved
        // message and opening the panel window.
        mCampaignFinished = true;
        for (IncidentEntry& task : mIncidentEntries)
        {
            task.finished = true;
            // SetUpBuyMenus has locked these units earlier in the same tick, as their tasks were
            // still unfinished then. Without the unlock they would stay locked in a replayed
            // mission.
            if (task.state == 1 && hooks.lockBuyMenuUnit)
                hooks.lockBuyMenuUnit(task.mVehicleId, false);
        }
        ShowTaskPanel(kPanelDone, kQuestDoneSeconds);
        return;
    }

    IncidentEntry* open = nullptr;
    // The order of the entries is the order of the quest: a later task gets its panel and its
    // special message only when all those before it are finished.
    for (IncidentEntry& task : mIncidentEntries)
    {
        if (!task.finished)
        {
            open = &task;
            break;
        }
    }
    if (open == nullptr)
    {
        // This is reached when no entry is unfinished, which includes a mission without entries.
        // The flag makes the message, the saved result and the window happen once.
        mCampaignFinished = true;
        PlaySupervisor(mMission.mSolvedText);
        if (ECampaignProgress* progress = ECampaignProgress::GetInstance())
            progress->SetQuestSolved(progress->GetNextMissionIndex());
        if (hooks.openTaskPanelWindow)
            hooks.openTaskPanelWindow();
        ShowTaskPanel(kPanelDone, kQuestDoneSeconds);
        return;
    }
    // A budget equal to the check value is enough. While the condition holds, each further tick
    // shows the special panel again, but the emptied id keeps the message from being repeated.
    if (open->state != 3 && open->mCheckSpecialMessage && GetBudget() >= open->mCheckBudget)
    {
        open->mSpecialMessageGiven = true;
        // the message is given once: its id goes with it
        if (!open->mSpecialMessageId.IsEmpty())
        {
            PlaySupervisor(open->mSpecialMessageId);
            open->mSpecialMessageId = BLWString();
        }
        ShowTaskPanel(kPanelSpecialMessage, kSpecialMessageSeconds);
        return;
    }
    ShowTaskPanel(kPanelOpen, 0.0f);
}

// Only finished entries of state 2 count. Running this twice does no harm, since ApplyUnitUpgrade
// skips a unit that already has the level.
void EFreeplay::ApplyDoneUpgradeTasks()
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (progress == nullptr || catalogue == nullptr)
        return;
    for (const IncidentEntry& task : mIncidentEntries)
    {
        if (task.state != 2 || !task.finished)
            continue;
        std::vector<const PersonnelUnit*> covered = catalogue->ListUpgradeGroup(task.mUpgradeId);
        if (covered.empty())
        {
            // a unit of no group is covered alone
            if (const PersonnelUnit* unit = catalogue->FindPersonnel(task.mUpgradeId))
                covered.push_back(unit);
        }
        for (const PersonnelUnit* unit : covered)
            ApplyUnitUpgrade(*unit, task.mUpgradeLevel);
    }
}

// Raises the recorded level of one unit type and brings the persons already in the scene up to it.
// They are recognised by the prototype file they use, compared with the unit's two prototypes of
// level 0.
void EFreeplay::ApplyUnitUpgrade(const PersonnelUnit& unit, int32_t level)
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // The level only ever rises: for a unit at level 2, a request for 1 or 2 ends here, and its
    // persons are left alone.
    if (progress == nullptr || progress->GetUnitLevel(unit.mId.GetText()) >= level)
        return;
    // The level is recorded before the scene is looked at, so it holds even when there are no
    // settings, no scene or no persons to change.
    progress->RaiseUnitLevel(unit.mId, level);
    const PersonnelSettings* settings = unit.GetCurrentSettings();
    const EScene* scene = EScene::GetInstance();
    if (settings == nullptr || scene == nullptr)
        return;
    // the unit's two prototypes before the upgrade and at its level
    const auto base = settings->mPrototypeLevels.find(0);
    if (base == settings->mPrototypeLevels.end())
        return;
    // The level may have no prototypes of its own. That is checked for each person further down,
    // so that the person still gets the upgrade level.
    const auto upgraded = settings->mPrototypeLevels.find(level);
    const EScene::ActorMap* persons = scene->GetMapOfKind(kActorPerson);
    if (persons == nullptr)
        return;
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        EPerson* person = EActor::AsPerson(node->mValue);
        if (person == nullptr)
            continue;
        const BLString file = person->GetPrototypeFileA();
        const BLWString prototype(file.GetText() != nullptr ? file.GetText() : "");
        const bool first = prototype.EqualsNoCase(base->second.mFirst);
        // An empty second name means that the unit has no second prototype. Without this test it
        // would match a person whose file name is empty.
        const bool second =
            !first && !base->second.mSecond.IsEmpty() && prototype.EqualsNoCase(base->second.mSecond);
        if (!first && !second)
            continue;
        person->SetUpgradeLevel(level);
        if (upgraded == settings->mPrototypeLevels.end())
            continue;
        // A person keeps its place in the pair: the first base prototype turns into the first
        // upgraded one, the second into the second. An empty or identical replacement leaves the
        // prototype as it is.
        const BLWString& replacement = first ? upgraded->second.mFirst : upgraded->second.mSecond;
        if (!replacement.IsEmpty() && !replacement.EqualsNoCase(prototype))
            person->ChangePrototype(replacement);
    }
}
