#pragma once
// The matchmaking dialog's list of found games. Each entry is keyed by its
// address (compared without regard to case); an answer from a known address
// updates its entry. Entries are kept sorted by a priority list of sort
// keys that all lists share; a running game always comes after the open
// ones. The selection follows its entry through insertions and sorts, so
// that Enter always joins the game the player picked.
//
// Each visible entry is drawn by one UIQorServerListElement row; a second
// press on a row within 0.3 seconds is a double click, which the list
// passes on as a double-click event with itself as the source.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;

struct ServerEntry
{
    BLString mAddress;
    BLWString mServerName;
    // milliseconds; -1 while the match runs
    int32_t mPing = 0;
    int32_t mGameMode = 0;
    bool mProtected = false;
    BLWString mPlayers;
    BLWString mNationality;
    BLWString mMapTitle;
    double mLastSeen = 0.0;
    int32_t mPlayerCount = 0;
    int32_t mMaxPlayers = 0;
    bool mRunning = false;
};

// What an answer tells about one game (the map as its file name).
struct ServerAnswer
{
    BLString mAddress;
    BLWString mServerName;
    int32_t mGameMode = 0;
    int32_t mPing = 0;
    bool mProtected = false;
    BLWString mPlayers;
    BLWString mNationality;
    BLWString mMapFile;
    int32_t mPlayerCount = 0;
    int32_t mMaxPlayers = 0;
    bool mRunning = false;
};

class UIQorServerList : public UIList
{
public:
    enum SortKey : int32_t
    {
        kSortPing = 0,
        kSortFreeSlots = 1,
        kSortProtected = 2,
        kSortGameMode = 3,
        kSortServerName = 4,
        kSortMapTitle = 5,
        kSortKeyCount = 6,
    };
    static constexpr double kDoubleClickSeconds = 0.3;

    UIQorServerList() = default;
    ~UIQorServerList() override = default;

    // UIBase
    const char* GetClassName() const override { return "UIQorServerList"; }
    bool OnEvent(const UIEvent& event) override;
    // UIList
    const char* GetElementClassName(int32_t kind) const override;
    int32_t GetItemCount() const override { return GetCount(); }

    void AddOrUpdate(const ServerAnswer& answer);
    // Every entry goes; nothing is selected.
    void ClearServers();
    int32_t Find(const BLString& address) const;
    const ServerEntry* GetEntry(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    const ServerEntry* GetSelectedEntry() const { return GetEntry(mSelected); }

    // The sort keys are shared by every list of the process.
    void SetPrimarySortKey(int32_t key);
    void SetPrimaryDirection(int32_t direction);
    static int32_t GetPrimarySortKey();
    static int32_t GetPrimaryDirection();
    // The priority list as (key, direction) pairs, the primary first.
    static const std::array<std::array<int32_t, 2>, kSortKeyCount>& GetSortKeys();
    // Back to keys 0 to 5, all ascending (the program's start).
    static void ResetSortKeys();
    // Negative: a goes first.
    static int32_t Compare(const ServerEntry& a, const ServerEntry& b);
    void Sort();

    // The localised title of a freeplay map, or the file name itself.
    static BLWString MapTitle(const BLWString& mapFile);

    // A row was pressed; a second press within 0.3 s sends the double click.
    void OnRowPressed(int32_t row, int32_t index, bool select);
    bool IsRedrawNeeded() const { return mRedraw; }

private:
    void Redraw();
    // the entries' order changed: the selection goes where its entry went
    void Reselect(const ServerEntry* selected);

    std::vector<std::unique_ptr<ServerEntry>> mEntries;
    bool mRedraw = false;
};

class UIQorServerListElement : public UIListElement
{
public:
    UIQorServerListElement() = default;

    // UIBase
    const char* GetClassName() const override { return "UIQorServerListElement"; }
    bool SetDefaults() override;
    bool OnEvent(const UIEvent& event) override;
    // UIListElement
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override;

    void Fill(UIQorServerList* list, int32_t index, bool selected);
    double GetLastPress() const { return mLastPress; }
    void SetLastPress(double time) { mLastPress = time; }
    UIStaticText* GetText(const char* id) const;
    UIStaticBitmap* GetLock() const { return mLock; }
    UIStaticBitmap* GetHighlight() const { return mHighlight; }

private:
    UIQorServerList* mList = nullptr;
    UIGeneralButton* mSelect = nullptr;
    UIGeneralButton* mDoubleSelect = nullptr;
    UIStaticBitmap* mLock = nullptr;
    UIElement* mLockHelp = nullptr;
    UIStaticText* mServerName = nullptr;
    UIStaticText* mSlots = nullptr;
    UIStaticText* mGameMode = nullptr;
    UIStaticText* mMap = nullptr;
    UIStaticText* mPing = nullptr;
    UIStaticBitmap* mHighlight = nullptr;
    BLColor mColorOpen = BLColor::White();
    BLColor mColorRunning = BLColor::White();
    // presentation: the time of the previous press on this row, far back
    // at first
    double mLastPress = -1.0e9;
};
