/*
 * Builds the rows of the campaign's mission list and draws them. Fill copies the missions reached
 * so far from the progress into the entries, in campaign order, and tells the caller which mission
 * is the newest. Each row element then gets an item number through SetData, looks its entry up
 * with EntryAt and sets its texts and medal. A press on a row goes back to the nearest enclosing
 * list as a selection of that item number.
 */
#include "gui/front/QorMissionList.h"

#include "game/freeplay/ECampaignProgress.h"
#include "gui/front/QorSettings.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

bool IsSpecial(const ECampaignMissionEntry& entry)
{
    return entry.mSpecialMission || entry.mSpecialMission4200;
}

void ShowIf(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

// Shows one of the pair with the text, hides the other.
void ShowOneOf(UIStaticText* shown, UIStaticText* hidden, const BLWString& text, bool isId)
{
    if (hidden != nullptr)
        hidden->Hide();
    if (shown == nullptr)
        return;
    shown->Show();
    if (isId)
        shown->SetTextId(text);
    else
        shown->SetText(text);
}

} // namespace

// ---------------------------------------------------------------- list

UIQorMissionList::UIQorMissionList()
{
    mEntries.SetGrowStep(kGrowStep);
}

const char* UIQorMissionList::GetElementClassName(int32_t /*kind*/) const
{
    return "UIQorMissionListElement";
}

bool UIQorMissionList::SetDefaults()
{
    if (!UIList::SetDefaults())
        return false;
    StepRowsByOffset();
    return true;
}

// Null for an item out of range, such as a selection of -1. The pointer leads into the entries, so
// it must not be kept across a Fill.
const QorMissionListEntry* UIQorMissionList::EntryAt(int32_t item) const
{
    if (item < 0 || item >= mEntries.GetCount())
        return nullptr;
    return &mEntries.At(item);
}

// Lists completed missions and the first one not yet completed, then stops. With orders 0 and 1
// completed and 2 not, three rows result and the mission index of the third is returned. The
// result is -1 for special missions, an empty list, missing progress, or once the final mission is
// listed.
int32_t UIQorMissionList::Fill(bool specialMissions, bool vx4200Missions)
{
    mEntries.Clear();
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress == nullptr)
        return -1;

    // For the base campaign this is only an upper bound, as the loop ends at the first gap or
    // special mission.
    int32_t count = progress->GetCampaignLength() + progress->CountSpecialMissions();
    int32_t firstOrder = progress->FirstSpecialMissionOrder();
    if (vx4200Missions)
    {
        count += progress->CountSpecial4200Missions();
        firstOrder = progress->FirstSpecial4200MissionOrder();
    }

    auto append = [&](const ECampaignMissionEntry* entry)
    {
        // A negative efficiency means never completed. The entry is pushed before the test, so the
        // next mission to play gets its row too.
        const float best = progress->GetEfficiency(entry->mIndex);
        mEntries.Push(QorMissionListEntry{entry, best});
        // the first mission never completed is the last row
        return best >= 0.0f;
    };

    if (specialMissions)
    {
        const int32_t n =
            vx4200Missions ? progress->CountSpecial4200Missions() : progress->CountSpecialMissions();
        for (int32_t order = firstOrder; order < firstOrder + n; ++order)
        {
            const ECampaignMissionEntry* entry = progress->FindMissionByOrder(order);
            // The special flag is demanded only outside the 4200 mode; there the order range alone
            // decides.
            if (entry == nullptr || (!entry->mSpecialMission && !vx4200Missions))
                break;
            if (!append(entry))
                break;
        }
        return -1;
    }

    for (int32_t order = 0; order < count; ++order)
    {
        const ECampaignMissionEntry* entry = progress->FindMissionByOrder(order);
        if (entry == nullptr || IsSpecial(*entry))
            break;
        if (!append(entry))
            break;
    }
    if (mEntries.GetCount() == 0)
        return -1;

    // Base rows start at order 0 and follow without gaps, so the highest order is also the number
    // of its row: five rows have orders 0 to 4, and EntryAt(4) is the last.
    int32_t highest = 0;
    for (int32_t i = 0; i < mEntries.GetCount(); ++i)
        highest = std::max(highest, mEntries.At(i).mission->mOrder);
    const int32_t last = mEntries.At(mEntries.GetCount() - 1).mission->mIndex;
    const QorMissionListEntry* atHighest = EntryAt(highest);
    if (atHighest != nullptr && atHighest->mission->mFinal)
        return -1;
    return last;
}

bool UIQorMissionList::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    if (kind == kUIEventGame1000 || kind == kUIEventGame1001)
    {
        UIBase* over = event.GetSource();
        UIElement* element = over != nullptr ? over->AsElement() : nullptr;
        // The cast is valid only because the kind was tested above; other events are not wheel
        // events.
        const float value = static_cast<const UIWheelEvent&>(event).GetValue();
        if ((element == this || IsAncestorOf(element)) && value > 0.0f)
        {
            Scroll(kind == kUIEventGame1000 ? -1 : 1);
            return true;
        }
    }
    return UIList::OnEvent(event);
}

// ---------------------------------------------------------------- rows

bool UIQorMissionListElement::OnLoaded()
{
    mBtnSelect = FindChildAs<UIElement>(*this, "btnSelect");
    mTextIndexNormal = FindChildAs<UIStaticText>(*this, "textIndexNormal");
    mTextIndexSelected = FindChildAs<UIStaticText>(*this, "textIndexSelected");
    mTextNameNormal = FindChildAs<UIStaticText>(*this, "textNameNormal");
    mTextNameSelected = FindChildAs<UIStaticText>(*this, "textNameSelected");
    mTextEfficiencyNormal = FindChildAs<UIStaticText>(*this, "textEfficiencyNormal");
    mTextEfficiencySelected = FindChildAs<UIStaticText>(*this, "textEfficiencySelected");
    mBmpSelectedBG = FindChildAs<UIElement>(*this, "bmpSelectedBG");
    mBmpMedal = FindChildAs<UIElement>(*this, "bitmapMissionMedal");
    mBmpMedalBronze = FindChildAs<UIElement>(*this, "bitmapMissionMedalBronze");
    mBmpMedalSilver = FindChildAs<UIElement>(*this, "bitmapMissionMedalSilver");
    mBmpMedalGold = FindChildAs<UIElement>(*this, "bitmapMissionMedalGold");
    // the frame stays as the layout has it; the medals show once filled
    ShowIf(mBmpMedalBronze, false);
    ShowIf(mBmpMedalSilver, false);
    ShowIf(mBmpMedalGold, false);
    return UIListElement::OnLoaded();
}

bool UIQorMissionListElement::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventPress && mBtnSelect != nullptr && event.GetSource() == mBtnSelect)
    {
        // The row may sit inside further containers, so the walk goes up to the first list. The
        // press counts as handled even when none is found.
        for (UIContainer* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        {
            if (auto* list = dynamic_cast<UIList*>(parent))
            {
                list->SetSelection(mIndex);
                break;
            }
        }
        return true;
    }
    return UIContainer::OnEvent(event);
}

// Cuts the decimals instead of rounding: 87.259 reads 87.25%, 99.999 reads 99.99%, 87 reads 87%
// and 123.9 reads 123%. A negative value, a mission never completed, reads as a dash.
BLWString UIQorMissionListElement::FormatEfficiency(float best)
{
    if (best < 0.0f)
        return BLWString(u"-");
    char text[96];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(best));
    char* point = std::strchr(text, '.');
    if (point != nullptr)
    {
        if (best >= 100.0f)
            *point = '\0';
        else
        {
            // Keeps the point and two digits; the comparison with .00 below works only after this
            // cut.
            if (std::strlen(point) > 3)
                point[3] = '\0';
            if (std::strcmp(point, ".00") == 0)
                *point = '\0';
        }
    }
    // The bound leaves room for the terminator.
    std::strncat(text, "%", sizeof(text) - std::strlen(text) - 1);
    return BLWString(text);
}

void UIQorMissionListElement::SetData(UIList* list, int32_t item, int32_t row, bool selected)
{
    // Kept for OnEvent, which selects this item when the row is pressed.
    mIndex = item;
    const auto* missions = dynamic_cast<UIQorMissionList*>(list);
    const QorMissionListEntry* entry = missions != nullptr ? missions->EntryAt(item) : nullptr;
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (entry != nullptr && entry->mission != nullptr && progress != nullptr)
    {
        const ECampaignMissionEntry& mission = *entry->mission;
        char number[64];
        // The 4200 mode is tested first and so wins over the special flag. Special missions are
        // numbered from 1 within their own group: with a first order of 20, order 22 reads PLUSARA
        // 03.
        if (IsVx4200Mode())
            std::snprintf(number, sizeof(number), "4200 %02d.",
                          mission.mOrder - progress->FirstSpecial4200MissionOrder() + 1);
        else if (mission.mSpecialMission)
            std::snprintf(number, sizeof(number), "PLUSARA %02d.",
                          mission.mOrder - progress->FirstSpecialMissionOrder() + 1);
        else
            std::snprintf(number, sizeof(number), "%02d.", mission.mOrder + 1);
        const BLWString efficiency = FormatEfficiency(progress->GetEfficiency(mission.mIndex));

        // Slot 0 holds the normal text and slot 1 the selected one, so the row's state picks the
        // text to show and 1 - on the one to hide.
        UIStaticText* const index[2] = {mTextIndexNormal, mTextIndexSelected};
        UIStaticText* const name[2] = {mTextNameNormal, mTextNameSelected};
        UIStaticText* const eff[2] = {mTextEfficiencyNormal, mTextEfficiencySelected};
        const int32_t on = selected ? 1 : 0;
        ShowOneOf(index[on], index[1 - on], BLWString(number), false);
        ShowOneOf(name[on], name[1 - on], mission.mName, true);
        ShowOneOf(eff[on], eff[1 - on], efficiency, false);
        ShowIf(mBmpSelectedBG, selected);

        const int32_t medal = progress->GetMedal(mission.mIndex);
        // All three are set each time, because an earlier item in this row may have left another
        // medal showing; a code outside 1 to 3 hides them all.
        ShowIf(mBmpMedalGold, medal == 1);
        ShowIf(mBmpMedalSilver, medal == 2);
        ShowIf(mBmpMedalBronze, medal == 3);
    }
    UIListElement::SetData(list, item, row, selected);
}
