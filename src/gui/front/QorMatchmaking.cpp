/*
 * Finds multiplayer servers, on the local network in mode 0 or through the master server in mode
 * 1, and joins the chosen one. Create binds the widgets and calls Open, which sets the mode; found
 * servers come in through AddServer, and the list's selection drives the details box, the password
 * field and the Enter buttons. OnEvent starts actions, while Update finishes those that take time:
 * the slide-out before leaving and the version check. A set mPendingButton means the screen is on
 * its way out, and mShownSelection tells Update whether the details are stale.
 */
#include "gui/front/QorMatchmaking.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/controller/QueryHooks.h"
#include "game/scene/EModManager.h"
#include "game/world/DataChecksum.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorServerList.h"
#include "gui/front/QorSettings.h"
#include "input/MouseCursor.h"
#include "net/EVersionCheck.h"
#include "render/CoreTime.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace
{

// The sort buttons in the order of the list's sort keys.
constexpr const char* kSortButtons[6] = {
    "MatchmakingBtnSortLatency",  "MatchmakingBtnSortSlots",      "MatchmakingBtnSortProtected",
    "MatchmakingBtnSortGametype", "MatchmakingBtnSortServerName", "MatchmakingBtnSortMission",
};

// Without a clock each reading is 0.0, so the time that Refresh measures stays 0.
double MatchmakingTime()
{
    const ICoreTime* clock = GetCoreTimeSource();
    return clock != nullptr ? clock->GetCoreTime() : 0.0;
}

CQorNotice* MatchmakingNotice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

MouseCursor* MatchmakingCursor()
{
    UIManager* manager = UIManager::GetInstance();
    return manager != nullptr ? manager->GetCursor() : nullptr;
}

// Keeps a null pointer away from %s, where it would be undefined behaviour. The result points into
// the given string, so it may be used only while that string lives; within one call expression
// this holds even for a temporary.
const char* MatchmakingText(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

} // namespace

CQorMatchmaking& GetQorMatchmaking()
{
    // Built on the first call and kept until the program ends, so callers share one dialog and its
    // state.
    static CQorMatchmaking dialog;
    return dialog;
}

CQorMatchmaking::~CQorMatchmaking()
{
    if (IsAttached())
        Detach();
}

bool CQorMatchmaking::Create()
{
    if (!Load(kLayout))
        return false;
    mEnter = FindChildAs<UIDualButton>(*this, "MatchmakingBtnEnter");
    mEnter2 = FindChildAs<UIDualButton>(*this, "MatchmakingBtnEnter2");
    mBack = FindChildAs<UIDualButton>(*this, "MatchmakingBtnBack");
    mBack2 = FindChildAs<UIDualButton>(*this, "MatchmakingBtnBack2");
    mCreateServer = FindChildAs<UIDualButton>(*this, "btnCreateServer");
    mCreateServer2 = FindChildAs<UIDualButton>(*this, "btnCreateServer2");
    mRefresh = FindChildAs<UIDualButton>(*this, "btnMatchmakingRefresh");
    mRefresh2 = FindChildAs<UIDualButton>(*this, "btnMatchmakingRefresh2");
    // The layout has two buttons for each of these actions. OnEvent accepts either one of a pair.
    qormp::Partner(mEnter, mEnter2);
    qormp::Partner(mBack, mBack2);
    qormp::Partner(mCreateServer, mCreateServer2);
    qormp::Partner(mRefresh, mRefresh2);
    mModeLeft = FindChildAs<UIGeneralButton>(*this, "MatchmakingBtnConnectionTypeLeft");
    mModeRight = FindChildAs<UIGeneralButton>(*this, "MatchmakingBtnConnectionTypeRight");
    mModeText = FindChildAs<UIStaticText>(*this, "textMode");
    mList = FindChildAs<UIQorServerList>(*this, "listServers");
    mEmptyList = FindChildAs<UIElement>(*this, "textEmptyList");
    mListUp = FindChildAs<UIGeneralButton>(*this, "MatchmakingBtnServerListUp");
    mListDown = FindChildAs<UIGeneralButton>(*this, "MatchmakingBtnServerListDown");
    mPlayers = FindChildAs<UIStaticText>(*this, "textPlayers");
    mNationality = FindChildAs<UIStaticText>(*this, "textNationality");
    mPlayerName = FindChildAs<UITextEdit>(*this, "editPlayerName");
    mPassword = FindChildAs<UITextEdit>(*this, "editPassword");
    mPasswordTitle = FindChildAs<UIElement>(*this, "MatchmakingPasswordTitle");
    mDetails = FindChildAs<UIElement>(*this, "boxServerDetails");
    mServerName = FindChildAs<UIStaticText>(*this, "textTitleServerName");
    // The index is also the sort key, because OnEvent passes it straight to SortBy. Index 4, for
    // instance, is the server name button, so the order of kSortButtons must not change by itself.
    for (int32_t i = 0; i < 6; ++i)
        mSortButtons[i] = FindChildAs<UIGeneralButton>(*this, kSortButtons[i]);
    qormp::ApplyFieldFilter(mPlayerName);
    qormp::ApplyFieldFilter(mPassword);

    // Create can run again on the same object; entries from an earlier run would point to elements
    // of the former layout.
    mSlides.Forget();
    mSlides.Add(FindChildAs<UIElement>(*this, "MatchmakingLeftTopSlider"), -400.0f);
    mSlides.Add(FindChildAs<UIElement>(*this, "MatchmakingLeftDownSlider"), -400.0f);
    mSlides.Add(FindChildAs<UIElement>(*this, "boxServerList"), 400.0f);
    for (UIElement* pair : {static_cast<UIElement*>(mEnter), static_cast<UIElement*>(mBack),
                            static_cast<UIElement*>(mCreateServer), static_cast<UIElement*>(mRefresh)})
        mSlides.Add(pair, 0.0f);
    mSlides.In();
    qormp::RequestBackground();
    // Remembers the request made above, so that Clear releases the background once, and not at all
    // when Load failed and nothing was requested.
    mBackgroundHeld = true;
    // Comes last, because SetMode needs the list and the mode text and may send a query at once.
    Open();
    return true;
}

void CQorMatchmaking::ForgetChildren()
{
    mEnter = mEnter2 = mBack = mBack2 = nullptr;
    mCreateServer = mCreateServer2 = mRefresh = mRefresh2 = nullptr;
    mModeLeft = mModeRight = nullptr;
    mModeText = nullptr;
    mList = nullptr;
    mEmptyList = nullptr;
    mListUp = mListDown = nullptr;
    mPlayers = mNationality = mServerName = nullptr;
    mPlayerName = mPassword = nullptr;
    mPasswordTitle = mDetails = nullptr;
    for (UIGeneralButton*& button : mSortButtons)
        button = nullptr;
    mSlides.Forget();
    // This points to one of the buttons forgotten above. Left set, it would also make StartLeaving
    // ignore later presses.
    mPendingButton = nullptr;
}

void CQorMatchmaking::Clear()
{
    ForgetChildren();
    CQorSlidingDialog::Clear();
    if (mBackgroundHeld)
    {
        // Dropped before the release, so a second Clear releases nothing.
        mBackgroundHeld = false;
        qormp::ReleaseBackground();
    }
}

void CQorMatchmaking::Open()
{
    int32_t mode = k7_matchmakingmode.GetInt();
    // The stored setting can hold any integer and is brought into the range 0 to 1: -3 becomes 0
    // and 7 becomes 1.
    mode = mode < 0 ? 0 : (mode > 1 ? 1 : mode);
    SetMode(mode);
    if (mPlayerName != nullptr)
        mPlayerName->SetText(qormp::RememberedPlayerName());
}

void CQorMatchmaking::SetMode(int32_t mode)
{
    mMode = mode;
    k7_createserver_visibility.SetInt(mode);
    k7_matchmakingmode.SetInt(mode);
    if (mList != nullptr)
        mList->ClearServers();
    // Differs from the -1 that stands for no selection, so the next Update sees a change and calls
    // ShowDetails even when nothing is selected.
    mShownSelection = -2;
    if (mode == 0)
    {
        Query();
        qormp::SetTextId(mModeText, "ID_MULTIPLAYER_LAN");
        return;
    }
    // Starts the check and returns without waiting. The message stays up and the cursor hidden
    // until UpdateVersionCheck, called from Update, finds that the check has ended and takes both
    // back.
    if (!mVersionCheckDone)
    {
        if (CQorNotice* notice = MatchmakingNotice())
            notice->ShowMessage(BLWString(u"ID_WAIT_WHILE_UPDATING"), true, true, nullptr);
        if (MouseCursor* cursor = MatchmakingCursor())
            cursor->Hide();
        if (EVersionCheck* check = EVersionCheck::GetInstance())
            check->Start();
        mVersionCheckPending = true;
    }
    qormp::SetTextId(mModeText, "ID_MULTIPLAYER_INTERNET");
}

void CQorMatchmaking::Query()
{
    // Stamped before the game is tested, so an attempt without a game starts the waiting time of
    // Refresh as well.
    mLastQuery = MatchmakingTime();
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    // The local broadcast carries only the game's id, while the master server also gets the mod
    // and the language. With no mod set and the language en, the text ends in ";mod=;lang=en".
    if (mMode == 0)
    {
        game->BroadcastGameServerQuery(BLString::Formatted("game=%s", QOR::Game::kGameId));
        return;
    }
    game->SendToMasterServer(BLString::Formatted("game=%s;mod=%s;lang=%s", QOR::Game::kGameId,
                                                 MatchmakingText(k7_mod.GetText()),
                                                 MatchmakingText(s_language.GetText())));
}

void CQorMatchmaking::Refresh()
{
    // A press that comes too early is dropped and the list keeps its servers. The time runs from
    // the last query of any kind, including the one SetMode sends.
    if (MatchmakingTime() - mLastQuery < kRefreshSeconds)
        return;
    if (mList != nullptr)
        mList->ClearServers();
    mShownSelection = -2;
    Query();
}

void CQorMatchmaking::AddServer(const FoundServer& server)
{
    if (mList == nullptr)
        return;
    ServerAnswer answer;
    answer.mAddress = BLString(server.mAddress.c_str());
    answer.mServerName = BLWString(server.mServerName.c_str());
    answer.mGameMode = server.mGameMode;
    answer.mPing = server.mPing;
    answer.mProtected = server.mPassword;
    answer.mPlayers = BLWString(server.mPlayers.c_str());
    answer.mNationality = BLWString(server.mNation.c_str());
    answer.mMapFile = BLWString(server.mMap.c_str());
    answer.mPlayerCount = server.mPlayerCount;
    answer.mMaxPlayers = server.mMaxPlayers;
    answer.mRunning = server.mRunning;
    mList->AddOrUpdate(answer);
    // The selected server's data may have changed while its index stayed the same, which the
    // comparison in Update would not notice.
    ShowDetails();
}

void CQorMatchmaking::ShowDetails()
{
    const ServerEntry* entry = mList != nullptr ? mList->GetSelectedEntry() : nullptr;
    // Recording -1 here keeps Update from calling this method again and again while nothing is
    // selected.
    if (entry == nullptr)
    {
        qormp::ShowIf(mDetails, false);
        mShownSelection = -1;
        return;
    }
    mShownSelection = mList->GetSelection();
    qormp::ShowIf(mDetails, true);
    qormp::SetText(mServerName, entry->mServerName);
    qormp::SetText(mPlayers, BLWString::Formatted(
                                 u"%s %s", qormp::Text("ID_MULTIPLAYER_PLAYERNAME").GetText(),
                                 entry->mPlayers.GetText() != nullptr ? entry->mPlayers.GetText() : u""));
    qormp::SetText(
        mNationality,
        BLWString::Formatted(u"%s %s", qormp::Text("ID_MULTIPLAYER_NATIONALITY").GetText(),
                             entry->mNationality.GetText() != nullptr ? entry->mNationality.GetText() : u""));
    // A running server cannot be entered, as CanEnter shows, so it gets no password field even
    // when it is protected.
    const bool password = entry->mProtected && !entry->mRunning;
    qormp::ShowIf(mPasswordTitle, password);
    if (mPassword != nullptr)
    {
        if (password)
            mPassword->Enable();
        else
        {
            // The text is cleared as well as the field disabled, because Enter copies whatever the
            // field holds and would send a leftover password.
            mPassword->Disable();
            mPassword->SetText(BLWString(u""));
        }
    }
}

// Update uses this to enable the Enter buttons, and Enter tests it again because a double click on
// the list gets there without them. A name made of blanks alone does not count.
bool CQorMatchmaking::CanEnter() const
{
    const ServerEntry* entry = mList != nullptr ? mList->GetSelectedEntry() : nullptr;
    return (mMode == 0 || mMode == 1) && entry != nullptr && !entry->mRunning && mPlayerName != nullptr &&
           qormp::HasNonBlank(mPlayerName->GetText());
}

bool CQorMatchmaking::Enter()
{
    if (!CanEnter())
        return false;
    // CanEnter has just shown that the list, its selected entry and the name field exist, so they
    // are used without further tests. The password field is not part of that check and is tested
    // below.
    const ServerEntry& entry = *mList->GetSelectedEntry();
    LobbyJoinEntry join;
    join.mPlayerName = mPlayerName->GetText();
    join.mPassword = mPassword != nullptr ? mPassword->GetText() : BLWString();
    join.mAddress = entry.mAddress;
    // the first value waits until the content's checksum is complete
    if (DataChecksum* checksum = DataChecksum::GetInstance())
    {
        for (int32_t i = 0; i < 3; ++i)
            join.mContent[static_cast<size_t>(i)] = checksum->Get(i);
    }
    join.mVersionCheck = mMode == 1;
    join.mPlayerCount = entry.mPlayerCount;
    join.mServerName = entry.mServerName;
    join.mGameModeText = entry.mGameMode == 4   ? qormp::Text("ID_GAMEMODE_CHALLENGE")
                         : entry.mGameMode == 3 ? qormp::Text("ID_GAMEMODE_FREEPLAY")
                                                : BLWString(u"");
    // a name the lobby cannot take (a remembered one with a ';', '=' or a
    // control character) is refused there with its notice
    if (!CQorLobby::Create()->JoinServer(join))
        return false;
    // Reached only when the lobby took the join; a refusal returns above and leaves the screen and
    // its fields as they were. There is no slide-out here, unlike with Back and Create server.
    Detach();
    qormp::OpenGlobal(QorGlobal::kLobby);
    return true;
}

void CQorMatchmaking::SortBy(int32_t key)
{
    if (mList == nullptr)
        return;
    // Choosing the active key again turns the direction round: 1 becomes 0, anything else becomes
    // 1. Another key only replaces the sort key here.
    if (UIQorServerList::GetPrimarySortKey() == key)
        mList->SetPrimaryDirection(UIQorServerList::GetPrimaryDirection() == 1 ? 0 : 1);
    else
        mList->SetPrimarySortKey(key);
    mList->Sort();
    // Sorting can change what stands at the selected row, so the box is filled again at once.
    ShowDetails();
}

// Leaves the way the Back button does, so the slide-out runs before Update detaches the screen.
void CQorMatchmaking::Close()
{
    if (mBack != nullptr)
        StartLeaving(mBack);
}

void CQorMatchmaking::StartLeaving(UIElement* button)
{
    // The first choice stands: pressing Create server while the screen slides out after Back
    // changes nothing.
    if (mPendingButton != nullptr)
        return;
    mPendingButton = button;
    mSlides.Out();
}

bool CQorMatchmaking::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    const UIBase* source = event.GetSource();
    // The null test keeps an event without a source from matching a list that is missing from the
    // layout.
    if (kind == kUIEventDoubleClick && source != nullptr && source == mList)
    {
        Enter();
        return true;
    }
    if (kind != kUIEventPress || source == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    // Either button of a pair starts the action, but leaving is recorded under the first one,
    // since Update compares with mCreateServer alone. The mode arrows wrap round: right from 1
    // gives 0, and left from 0 gives 1.
    if (source == mEnter || source == mEnter2)
        Enter();
    else if (source == mBack || source == mBack2)
        StartLeaving(mBack);
    else if (source == mCreateServer || source == mCreateServer2)
        StartLeaving(mCreateServer);
    else if (source == mRefresh || source == mRefresh2)
        Refresh();
    else if (source == mModeRight)
        SetMode(mMode + 1 > 1 ? 0 : mMode + 1);
    else if (source == mModeLeft)
        SetMode(mMode - 1 < 0 ? 1 : mMode - 1);
    else if (source == mListUp && mList != nullptr)
        mList->Scroll(-1);
    else if (source == mListDown && mList != nullptr)
        mList->Scroll(1);
    else
    {
        for (int32_t key = 0; key < 6; ++key)
        {
            if (source == mSortButtons[key])
            {
                SortBy(key);
                return true;
            }
        }
        return CQorSlidingDialog::OnEvent(event);
    }
    return true;
}

void CQorMatchmaking::UpdateVersionCheck()
{
    if (!mVersionCheckPending)
        return;
    EVersionCheck* check = EVersionCheck::GetInstance();
    // While the check runs, the message and the hidden cursor stay. Without a check object the
    // code goes on to the cleanup, so the message cannot stay up waiting for it.
    if (check != nullptr)
    {
        check->Update();
        if (check->IsRunning())
            return;
    }
    CQorNotice* notice = MatchmakingNotice();
    if (notice != nullptr && QORInterface::IsAttached(notice))
    {
        notice->Detach();
        notice->Hide();
    }
    if (MouseCursor* cursor = MatchmakingCursor())
        cursor->Show();
    if (check != nullptr && check->HasUpdateRedirect())
    {
        // only the address is shown: nothing is downloaded or run
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->DownloadPatch(check->GetRedirectUrl());
        mVersionCheckDone = true;
    }
    // Ends the polling whatever the outcome was; the method then returns at once until SetMode
    // starts another check.
    mVersionCheckPending = false;
}

void CQorMatchmaking::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;
    // Leaving is carried out here and not in OnEvent, so that the slide-out can be seen to its
    // end.
    if (mPendingButton != nullptr && !mSlides.LeaderMoving())
    {
        // The choice is read before mPendingButton is cleared, and the server creation screen
        // opens only after this one has been detached.
        const bool toCreateServer = mPendingButton == mCreateServer;
        mPendingButton = nullptr;
        Detach();
        if (toCreateServer)
            qormp::OpenGlobal(QorGlobal::kCreateServer);
        return;
    }
    UpdateVersionCheck();
    const int32_t selected = mList != nullptr ? mList->GetSelection() : -1;
    if (selected != mShownSelection)
        ShowDetails();
    qormp::ShowIf(mEmptyList, mList == nullptr || mList->GetCount() == 0);
    // Worked out in each update, because typing a name, selecting a row or a server's new answer
    // can each change the result.
    qormp::EnablePair(mEnter, mEnter2, CanEnter());
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->MasterServerKeepAlive();
}
