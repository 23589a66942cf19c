#pragma once
// The campaign menu's mission list: one row per unlocked mission with its
// number, its name, its best efficiency and its medal. Fill rebuilds the
// entries from the campaign progress; the rows (UIQorMissionListElement)
// read them through EntryAt when the list binds them. The entries point
// into the campaign progress, so a list is filled again whenever the
// campaign is read anew (the campaign menu fills it at every opening).

#include "ge_baselib/BLRingBuffer.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIList.h"

#include <cstdint>

class UIQorSimpleButton;
class UIStaticBitmap;
class UIStaticText;
class UIElement;
struct ECampaignMissionEntry;

// One row of the list: the campaign entry and its best efficiency (a
// percentage, negative while the mission was never completed).
struct QorMissionListEntry
{
    const ECampaignMissionEntry* mission = nullptr;
    float bestEfficiency = -1.0f;
};

class UIQorMissionList : public UIList
{
public:
    static constexpr int32_t kGrowStep = 16;

    UIQorMissionList();

    const char* GetClassName() const override { return "UIQorMissionList"; }
    const char* GetElementClassName(int32_t kind) const override;
    bool SetDefaults() override;
    int32_t GetItemCount() const override { return mEntries.GetCount(); }
    bool OnEvent(const UIEvent& event) override;

    // Rebuilds the entries: the special missions (the second block as
    // well with vx4200Missions), or the campaign's missions in order up to
    // and including the first one never completed. The mission index of the
    // newest row, or -1 when that row is the final mission (and always -1
    // for the special set).
    int32_t Fill(bool specialMissions, bool vx4200Missions);
    // The entry at the item's position; null outside the entries.
    const QorMissionListEntry* EntryAt(int32_t item) const;

private:
    BLRingBuffer<QorMissionListEntry> mEntries;
};

class UIQorMissionListElement : public UIListElement
{
public:
    const char* GetClassName() const override { return "UIQorMissionListElement"; }
    bool OnLoaded() override;
    bool OnEvent(const UIEvent& event) override;
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override;

    // The efficiency column's text of a stored best (a percentage): "-"
    // for a negative one, whole numbers at 100 and above, else two
    // decimals without a ".00".
    static BLWString FormatEfficiency(float best);

    int32_t GetIndex() const { return mIndex; }
    UIElement* GetSelectButton() const { return mBtnSelect; }

private:
    UIElement* mBtnSelect = nullptr;
    UIStaticText* mTextIndexNormal = nullptr;
    UIStaticText* mTextIndexSelected = nullptr;
    UIStaticText* mTextNameNormal = nullptr;
    UIStaticText* mTextNameSelected = nullptr;
    UIStaticText* mTextEfficiencyNormal = nullptr;
    UIStaticText* mTextEfficiencySelected = nullptr;
    UIElement* mBmpSelectedBG = nullptr;
    UIElement* mBmpMedal = nullptr;
    UIElement* mBmpMedalBronze = nullptr;
    UIElement* mBmpMedalSilver = nullptr;
    UIElement* mBmpMedalGold = nullptr;
    int32_t mIndex = -1;
};
