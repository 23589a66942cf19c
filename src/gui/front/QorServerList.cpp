/*
 * Keeps one entry for each server address that has answered and shows the entries as sorted rows.
 * AddOrUpdate turns an answer into an entry: a new one is inserted by sort order, a known one is
 * changed where it stands. The order comes from a key table shared by all lists, which Compare
 * walks until one key decides. Rows take their texts from the entries in Fill and hand button
 * presses back to OnRowPressed, which selects and recognises double clicks. The selection is an
 * index, so code that moves entries must move it too.
 */
#include "gui/front/QorServerList.h"

#include "ge_baselib/StringsMetaList.h"
#include "render/CoreTime.h"
#include "render/GameClock.h"
#include "ui/UIDefine.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <algorithm>

namespace
{

using SortKeys = std::array<std::array<int32_t, 2>, UIQorServerList::kSortKeyCount>;

// Pairs of sort key and direction, the most important first. The table is one static object, so a
// change made through one list counts for all of them, though only the list it was made on is
// sorted again at once.
SortKeys& SharedSortKeys()
{
    static SortKeys keys = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}};
    return keys;
}

// Links a map's file name to the string id of its title.
struct MapTitleRow
{
    const char16_t* file;
    const char16_t* textId;
};

constexpr MapTitleRow kMapTitles[] = {
    {u"4100_fp1.k7m", u"ID_FP_TITLE_MAP1"},    {u"4100_fp2.k7m", u"ID_FP_TITLE_MAP2"},
    {u"4100_fp3.k7m", u"ID_FP_TITLE_MAP3"},    {u"4100_fpd.k7m", u"ID_FP_TITLE_MAP_PLUSARA_1"},
    {u"4200_fp.k7m", u"ID_FP_TITLE_MAP_4200"},
};

// in 64 bits: the values come from the network and may be anything
int32_t ServerSign(int64_t value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Negative when a goes before b, positive when after, 0 when this key cannot tell them apart. An
// unknown key gives 0 as well, so the next key in the table decides.
int32_t CompareByKey(int32_t key, const ServerEntry& a, const ServerEntry& b)
{
    switch (key)
    {
    case UIQorServerList::kSortPing:
        return ServerSign(int64_t{a.mPing} - b.mPing);
    // With a at 3 of 8 players and b at 7 of 8, the free slots are 5 and 1; 1 - 5 is negative, so
    // a goes first.
    case UIQorServerList::kSortFreeSlots:
        // more free slots first
        return ServerSign((int64_t{b.mMaxPlayers} - b.mPlayerCount) -
                          (int64_t{a.mMaxPlayers} - a.mPlayerCount));
    case UIQorServerList::kSortProtected:
        // False counts as 0, so servers without protection come before protected ones.
        return ServerSign(int64_t{a.mProtected} - int64_t{b.mProtected});
    case UIQorServerList::kSortGameMode:
        return ServerSign(int64_t{a.mGameMode} - b.mGameMode);
    case UIQorServerList::kSortServerName:
        return ServerSign(BLWString::CompareNoCase(a.mServerName.GetText(), b.mServerName.GetText()));
    case UIQorServerList::kSortMapTitle:
        return ServerSign(BLWString::CompareNoCase(a.mMapTitle.GetText(), b.mMapTitle.GetText()));
    default:
        return 0;
    }
}

// Entries are stamped with GameClock time, while OnRowPressed uses the core time source; values of
// the two must not be compared.
double ServerListNow()
{
    return GameClock::Instance()->GetTime();
}

// The fallback is used when the define is missing and also when it has no "value" attribute.
BLColor DefineColor(UIContainer& row, const char* id, const BLColor& fallback)
{
    const UIDefine* define = row.FindDefine(BLString(id), true);
    const char16_t* value = define != nullptr ? define->GetAttribute(u"value") : nullptr;
    if (value == nullptr)
        return fallback;
    BLColor color;
    color.FromString(value);
    return color;
}

void SetRowText(UIStaticText* text, const BLWString& value, const BLColor& color)
{
    // A row layout may lack this part, so null is skipped here and callers need no test.
    if (text == nullptr)
        return;
    text->SetText(value);
    text->SetTextColor(color);
}

void ShowRowPart(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

} // namespace

// ---------------------------------------------------------------- the list

const char* UIQorServerList::GetElementClassName(int32_t /*kind*/) const
{
    return "UIQorServerListElement";
}

BLWString UIQorServerList::MapTitle(const BLWString& mapFile)
{
    // Case is ignored, so "4200_FP.K7M" finds its title too. A file that is not in the table is
    // shown under its own name.
    for (const MapTitleRow& row : kMapTitles)
    {
        if (mapFile.EqualsNoCase(row.file))
            return StringsMetaList::GetInstance()->Lookup(BLWString(row.textId));
    }
    return mapFile;
}

// The address is what identifies an entry; two spellings that differ only in case are the same
// server.
int32_t UIQorServerList::Find(const BLString& address) const
{
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i]->mAddress.EqualsNoCase(address))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const ServerEntry* UIQorServerList::GetEntry(int32_t index) const
{
    return index >= 0 && index < GetCount() ? mEntries[static_cast<size_t>(index)].get() : nullptr;
}

void UIQorServerList::AddOrUpdate(const ServerAnswer& answer)
{
    const int32_t found = Find(answer.mAddress);
    std::unique_ptr<ServerEntry> made;
    ServerEntry* entry = found >= 0 ? mEntries[static_cast<size_t>(found)].get() : nullptr;
    if (entry == nullptr)
    {
        // made owns the new entry until it is inserted below and stays null for a known address;
        // entry points at the object to fill in both cases.
        made = std::make_unique<ServerEntry>();
        entry = made.get();
        entry->mAddress = answer.mAddress;
    }
    entry->mServerName = answer.mServerName;
    entry->mGameMode = answer.mGameMode;
    // A running game gets ping -1, which Fill shows as a dash.
    entry->mPing = answer.mRunning ? -1 : answer.mPing;
    entry->mProtected = answer.mProtected;
    entry->mPlayers = answer.mPlayers;
    entry->mNationality = answer.mNationality;
    entry->mNationality.ToUpper();
    // The title is stored rather than the file name, so sorting by map compares the text that the
    // row shows.
    entry->mMapTitle = MapTitle(answer.mMapFile);
    entry->mLastSeen = ServerListNow();
    entry->mPlayerCount = answer.mPlayerCount;
    entry->mMaxPlayers = answer.mMaxPlayers;
    entry->mRunning = answer.mRunning;
    // Only a new entry is placed by sort order. A known one keeps its row until the next Sort,
    // even when its ping or player count has changed.
    if (made != nullptr)
    {
        // before the first entry that goes after it
        size_t at = 0;
        // Entries that compare equal are stepped over too, so the new one lands behind them.
        while (at < mEntries.size() && Compare(*mEntries[at], *made) <= 0)
            ++at;
        // With row 2 selected, an insert at 1 or 2 moves the selection to 3, while an insert at 3
        // leaves it alone.
        mEntries.insert(mEntries.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
        // the selection stays on its entry, the first row's too
        if (mSelected >= 0 && static_cast<int32_t>(at) <= mSelected)
            ++mSelected;
    }
    Redraw();
}

void UIQorServerList::ClearServers()
{
    mEntries.clear();
    // Selection and first visible row are indices into the entries just dropped, so both are reset
    // before the redraw.
    mSelected = -1;
    mFirstVisible = 0;
    Redraw();
}

int32_t UIQorServerList::Compare(const ServerEntry& a, const ServerEntry& b)
{
    // Running games go last whatever the keys say. This is settled before any direction is
    // applied, so reversing the sort does not bring them to the top.
    if (a.mRunning != b.mRunning)
        return a.mRunning ? 1 : -1;
    // The first key that tells the two apart decides, and direction 1 reverses that key alone. If
    // all six find no difference the result is 0.
    for (const auto& [key, direction] : SharedSortKeys())
    {
        const int32_t result = CompareByKey(key, a, b);
        if (result != 0)
            return direction == 1 ? -result : result;
    }
    return 0;
}

void UIQorServerList::Sort()
{
    // Sorting moves the owning pointers, not the entries themselves, so this plain pointer still
    // identifies the selected entry afterwards.
    const ServerEntry* selected = GetEntry(mSelected);
    // The test must be "less than 0": the standard sort needs equal entries to compare as false.
    // Being stable, it leaves them in their former order.
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [](const std::unique_ptr<ServerEntry>& a, const std::unique_ptr<ServerEntry>& b)
                     { return Compare(*a, *b) < 0; });
    Reselect(selected);
    Redraw();
}

void UIQorServerList::Reselect(const ServerEntry* selected)
{
    if (selected == nullptr)
        return;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i].get() == selected)
            mSelected = static_cast<int32_t>(i);
    }
}

void UIQorServerList::SetPrimarySortKey(int32_t key)
{
    SortKeys& keys = SharedSortKeys();
    if (keys[0][0] == key)
        return;
    const auto it =
        std::find_if(keys.begin(), keys.end(), [key](const auto& pair) { return pair[0] == key; });
    if (it == keys.end())
        return;
    // Moves the chosen pair to the front and shifts those before it down by one: with keys 0 1 2 3
    // 4 5, choosing 3 gives 3 0 1 2 4 5. The former primary key thus becomes the first
    // tie-breaker, and each key keeps its own direction.
    std::rotate(keys.begin(), it, it + 1);
    Sort();
}

void UIQorServerList::SetPrimaryDirection(int32_t direction)
{
    SortKeys& keys = SharedSortKeys();
    if (keys[0][1] == direction)
        return;
    // The direction is stored with the key and stays with it when another key becomes primary. Any
    // value other than 1 leaves the key's natural order.
    keys[0][1] = direction;
    Sort();
}

int32_t UIQorServerList::GetPrimarySortKey()
{
    return SharedSortKeys()[0][0];
}

int32_t UIQorServerList::GetPrimaryDirection()
{
    return SharedSortKeys()[0][1];
}

const std::array<std::array<int32_t, 2>, UIQorServerList::kSortKeyCount>& UIQorServerList::GetSortKeys()
{
    return SharedSortKeys();
}

void UIQorServerList::ResetSortKeys()
{
    SharedSortKeys() = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}};
}

void UIQorServerList::Redraw()
{
    // Without row elements there is nothing to refresh yet, so the flag stays set; otherwise it is
    // cleared right after the update.
    mRedraw = true;
    if (!mElements.empty())
    {
        UpdateSlider(1);
        mRedraw = false;
    }
}

void UIQorServerList::OnRowPressed(int32_t row, int32_t index, bool select)
{
    // index is the entry's place in the whole list, row its place on the screen. Selecting depends
    // on index alone, so it happens even if the row is rejected below.
    if (select && index >= 0 && index < GetCount())
    {
        SetSelection(index);
        Redraw();
    }
    if (row < 0 || row >= GetDisplayCount())
        return;
    auto* element = dynamic_cast<UIQorServerListElement*>(GetRow(row));
    if (element == nullptr)
        return;
    const ICoreTime* clock = GetCoreTimeSource();
    const double now = clock != nullptr ? clock->GetCoreTime() : 0.0;
    const double previous = element->GetLastPress();
    // The time is kept per row element and both of its buttons feed it, so a press on one followed
    // quickly by a press on the other is a double click.
    element->SetLastPress(now);
    if (now - previous < kDoubleClickSeconds)
    {
        // the press that made the double click does not start another
        element->SetLastPress(-1.0e9);
        // The event names the list as its source, not the row or the button.
        if (UIManager* gui = UIManager::GetInstance())
            gui->SendEvent(UIKindEvent(kUIEventDoubleClick, this));
    }
}

bool UIQorServerList::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    int32_t wheel = 0;
    if (kind == kUIEventGame1000 || kind == kUIEventGame1001)
    {
        UIBase* over = event.GetSource();
        UIElement* element = over != nullptr ? over->AsElement() : nullptr;
        // The pointer may be over the list itself or over something inside it; a wheel event from
        // elsewhere goes to the base class.
        if (element == this || IsAncestorOf(element))
            wheel = kind;
    }
    else if (kind == kUIEventAction)
    {
        const auto& action = static_cast<const UIActionEvent&>(event);
        if (action.GetActionId() == kUIEventGame1000 || action.GetActionId() == kUIEventGame1001)
            wheel = action.GetActionId();
    }
    if (wheel != 0)
    {
        Scroll(wheel == kUIEventGame1000 ? -1 : 1);
        return true;
    }
    return UIList::OnEvent(event);
}

// ---------------------------------------------------------------- a row

bool UIQorServerListElement::SetDefaults()
{
    // The parts are looked up once by id and kept as plain pointers. The code that uses them
    // allows for null, so a layout can do without some of them.
    mSelect = FindChildAs<UIGeneralButton>(*this, "btnSelect");
    mDoubleSelect = FindChildAs<UIGeneralButton>(*this, "btnDoubleSelect");
    mLock = FindChildAs<UIStaticBitmap>(*this, "bmpLock");
    mLockHelp = FindChildAs<UIElement>(*this, "btnLockHelp");
    mServerName = FindChildAs<UIStaticText>(*this, "textServerName");
    mSlots = FindChildAs<UIStaticText>(*this, "textSlots");
    mGameMode = FindChildAs<UIStaticText>(*this, "textGameMode");
    mMap = FindChildAs<UIStaticText>(*this, "textMap");
    mPing = FindChildAs<UIStaticText>(*this, "textPing");
    mHighlight = FindChildAs<UIStaticBitmap>(*this, "bmpHighlight");
    mColorOpen = DefineColor(*this, "colorOpen", BLColor::White());
    mColorRunning = DefineColor(*this, "colorRunning", BLColor::White());
    return UIListElement::SetDefaults();
}

UIStaticText* UIQorServerListElement::GetText(const char* id) const
{
    const BLString wanted(id);
    // Only these five texts are searched; an absent one is skipped, and an id that matches none
    // gives null.
    for (UIStaticText* text : {mServerName, mSlots, mGameMode, mMap, mPing})
    {
        if (text != nullptr && text->GetId().EqualsNoCase(wanted))
            return text;
    }
    return nullptr;
}

void UIQorServerListElement::SetData(UIList* list, int32_t item, int32_t row, bool selected)
{
    // A list of another class turns into null here, and Fill then leaves the row's parts as they
    // are.
    Fill(dynamic_cast<UIQorServerList*>(list), item, selected);
    UIListElement::SetData(list, item, row, selected);
}

void UIQorServerListElement::Fill(UIQorServerList* list, int32_t index, bool selected)
{
    // Both are stored before the entry is looked up, because OnEvent needs them to report a press.
    mList = list;
    mItemIndex = index;
    const ServerEntry* entry = list != nullptr ? list->GetEntry(index) : nullptr;
    if (entry == nullptr)
        return;
    const BLColor color = entry->mRunning ? mColorRunning : mColorOpen;
    ShowRowPart(mLock, entry->mProtected);
    ShowRowPart(mLockHelp, entry->mProtected);
    SetRowText(mServerName, entry->mServerName, color);
    SetRowText(mSlots, BLWString::Formatted(u"%d/%d", entry->mPlayerCount, entry->mMaxPlayers), color);
    // Only modes 3 and 4 have a name; any other number an answer may carry is shown as a question
    // mark.
    const char16_t* mode = entry->mGameMode == 3   ? u"ID_FREEPLAY_NEVERENDING"
                           : entry->mGameMode == 4 ? u"ID_FREEPLAY_CHALLENGE"
                                                   : nullptr;
    SetRowText(mGameMode,
               mode != nullptr ? StringsMetaList::GetInstance()->Lookup(BLWString(mode)) : BLWString(u"?"),
               color);
    SetRowText(mMap, entry->mMapTitle, color);
    SetRowText(mPing, entry->mPing < 0 ? BLWString(u"-") : BLWString::Formatted(u"%d", entry->mPing), color);
    ShowRowPart(mHighlight, selected);
    if (mSelect != nullptr)
    {
        if (selected)
            mSelect->Highlight();
        else
            mSelect->Unhighlight();
    }
}

bool UIQorServerListElement::OnEvent(const UIEvent& event)
{
    // The source must not be null: a button missing from the layout is null as well, and the
    // comparisons below would take the two for a match.
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr && mList != nullptr)
    {
        const UIBase* source = event.GetSource();
        // Turns the entry's index into a screen row: entry 12 with entry 10 at the top is row 2. A
        // negative first visible index gives -1, which OnRowPressed rejects as a row.
        const int32_t row =
            static_cast<int32_t>(mList->GetFirstVisible() >= 0 ? mItemIndex - mList->GetFirstVisible() : -1);
        if (source == mSelect)
        {
            mList->OnRowPressed(row, mItemIndex, true);
            return true;
        }
        if (source == mDoubleSelect)
        {
            // This button passes false, so its press counts towards a double click but leaves the
            // selection unchanged.
            mList->OnRowPressed(row, mItemIndex, false);
            return true;
        }
    }
    return UIListElement::OnEvent(event);
}
