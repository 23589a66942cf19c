/*
 * Carries a lobby from the dialog's settings to a started match or a closed lobby. OpenAsHost and
 * JoinServer fill the state and raise a pending flag; the session itself is opened some frames
 * later by StartPendingSession, which Update calls. Changes to the rows land in mRows, and
 * AnnounceChangedRows compares them with mShownRows to tell the view and, on the host, the
 * clients. StartMatch and Leave clear mFilled, after which Update does nothing until a lobby is
 * filled again.
 */
#include "game/controller/CQorLobby.h"

#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/QueryHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPLobbyEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "net/EVersionCheck.h"
#include "platform/kit/KitMemory.h"
#include "render/GameClock.h"

#include <memory>

namespace
{

// A function-local static is built on first use, so it does not depend on the order in which
// globals of other sources are initialised.
std::unique_ptr<CQorLobby>& LobbyInstance()
{
    static std::unique_ptr<CQorLobby> instance;
    return instance;
}

// GetRow and GetChatLine return references, so their answer for an index out of range must be an
// object that outlives the call.
const LobbyPlayerRow kEmptyLobbyRow{};
const BLWString kNoLobbyLine{};

// An empty text counts as blank because the loop never runs. Only the space character is skipped:
// a tab makes the name not blank.
bool IsBlankLobbyName(const BLWString& text)
{
    const int32_t length = text.Length();
    for (int32_t i = 0; i < length; ++i)
        if (text.GetAt(i) != u' ')
            return false;
    return true;
}

BLWString LobbyLabel(const char* id, const BLWString& value)
{
    BLWString line = StringsMetaList::GetInstance()->Lookup(BLWString(id));
    line += u"  ";
    line += value;
    return line;
}

void ShowLobbyNotice(const char* id)
{
    QueryHooks& hooks = GetQueryHooks();
    if (hooks.showMessageBox)
        hooks.showMessageBox(id);
}

// A version check that runs holds the start; one without an update waiting
// lets it go. No check at all lets it go too.
enum class CheckState
{
    kRunning,
    kClear,
    kUpdate,
};

// A running check is tested first and hides the other two signs. After that either a redirect or a
// shown notice is enough for kUpdate.
CheckState VersionCheckState()
{
    const EVersionCheck* check = EVersionCheck::GetInstance();
    if (check == nullptr)
        return CheckState::kClear;
    if (check->IsRunning())
        return CheckState::kRunning;
    return check->HasUpdateRedirect() || check->IsNoticed() ? CheckState::kUpdate : CheckState::kClear;
}

// Slot 0 is counted like the others, so a host alone gives 1 at most, which CanStart refuses.
int32_t CountAdmittedPlayers(QOR::Game& game)
{
    int32_t players = 0;
    for (int32_t i = 0; i < CQorLobby::kRows; ++i)
    {
        const EPlayerInfo* player = game.GetPlayerSlot(i);
        if (player->IsConnected() && player->HasName())
            ++players;
    }
    return players;
}

} // namespace

LobbyViewHooks& GetLobbyViewHooks()
{
    static LobbyViewHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- the row

bool LobbyPlayerRow::SameAs(const LobbyPlayerRow& other) const
{
    // Compares the fields even when both rows are unused, so rows are best emptied by assigning a
    // whole LobbyPlayerRow, as FollowPlayerRecords does.
    return mInUse == other.mInUse && mReady == other.mReady && QOR::SameUnits(mName, other.mName);
}

// An unused row is a single false; a used one is true, the name, then the ready flag. Read expects
// exactly this order, so the two must change together.
void LobbyPlayerRow::Write(EMemoryArchive* archive) const
{
    archive->WriteBool(mInUse);
    if (!mInUse)
        return;
    archive->WriteWideText(mName.GetText() != nullptr ? mName.GetText() : u"");
    archive->WriteBool(mReady);
}

// Reads into a local row and assigns it only at the end, so a failed read leaves this row as it
// was. An unused row comes out with the default name and ready flag.
bool LobbyPlayerRow::Read(EMemoryArchive* archive)
{
    LobbyPlayerRow read;
    if (archive->ReadBool(&read.mInUse) <= 0)
        return false;
    if (read.mInUse)
    {
        char16_t* text = nullptr;
        if (archive->ReadWideText(&text) < 0 || text == nullptr)
            return false;
        read.mName = BLWString(text);
        // The archive hands over a heap buffer. It is freed once mName is built and before the
        // next read, so a failure there does not leak it.
        kit::HeapFree(text);
        if (archive->ReadBool(&read.mReady) <= 0)
            return false;
    }
    *this = read;
    return true;
}

// ---------------------------------------------------------------- the lobby

CQorLobby* CQorLobby::Create()
{
    std::unique_ptr<CQorLobby>& instance = LobbyInstance();
    if (instance == nullptr)
        instance.reset(new CQorLobby());
    return instance.get();
}

CQorLobby* CQorLobby::GetInstance()
{
    return LobbyInstance().get();
}

// Only frees the object and makes pointers from GetInstance invalid; stopping the server or client
// is the work of Leave.
void CQorLobby::Destroy()
{
    LobbyInstance().reset();
}

// Both openers call this only after the name has passed its test, so a refused name leaves the
// current lobby untouched.
void CQorLobby::Reset()
{
    mRows.fill(LobbyPlayerRow());
    mShownRows.fill(LobbyPlayerRow());
    // -1 means not known yet. UpdateRow searches for the own row only while this value stands.
    mOwnRow = -1;
    mSelectedRow = -1;
    mChat.fill(BLWString());
    mFilled = false;
    mHostPending = false;
    mJoinPending = false;
    mLanOnly = false;
    mContentVariant = 0;
    mConnectingShown = true;
    mStartDelay = kStartDelay;
    mWaitStart = GameClock::Instance()->GetTime();
    mServerAddress = BLString();
    // a network game still running ends quietly
    QOR::Game* game = QOR::Game::GetInstance();
    // This comes before the openers set the new name, password and game type, so ending the old
    // session cannot disturb them.
    if (game != nullptr && (game->HasServer() || IsNetworkGameType(game->GetGameType())))
        game->LeaveGame(true);
}

bool CQorLobby::OpenAsHost(const LobbyHostSettings& settings)
{
    QOR::Game* game = QOR::Game::GetInstance();
    // The name is cut first and the cut form is tested, so an overlong name is judged by what will
    // really be used.
    const BLWString name = QOR::CutPlayerName(settings.mPlayerName);
    if (game == nullptr || !QOR::IsValidPlayerName(name))
    {
        ShowLobbyNotice("ID_MULTIPLAYER_INVALIDNAME");
        return false;
    }
    Reset();
    mGameMode = settings.mGameMode;
    game->SetLocalPlayerName(name);
    // Read back from the game, so that later comparisons with mPlayerName use the name as the game
    // holds it.
    mPlayerName = game->GetLocalPlayerName();
    game->SetServerPassword(settings.mPassword);
    mMapName = settings.mMapName;
    const bool campaignMap = mMapName.EqualsNoCase(u"4100_fpd.k7m") || mMapName.EqualsNoCase(u"4200_fp.k7m");
    mContentVariant = mMapName.EqualsNoCase(u"4200_fp.k7m") ? 2 : (campaignMap ? 1 : 0);
    // An empty or all-space server name falls back to the player's name; any other is cut to
    // kNameLength, so 40 characters become the first 32.
    const BLWString serverName = settings.mServerName.IsEmpty() || IsBlankLobbyName(settings.mServerName)
                                     ? mPlayerName
                                     : settings.mServerName.Left(kNameLength);
    game->SetServerName(serverName);
    game->SetMapVersions(settings.mContent[0], settings.mContent[1], settings.mContent[2]);
    // The host takes row 0 and is ready from the start. FollowPlayerRecords begins at row 1 and
    // SelectRow refuses row 0, so neither touches this entry.
    mRows[0] = LobbyPlayerRow{true, mPlayerName, true};
    mOwnRow = 0;
    mLanOnly = settings.mLanOnly;
    if (!mLanOnly)
    {
        if (EVersionCheck* check = EVersionCheck::GetInstance())
            check->Start();
    }
    mHostPending = true;
    mFilled = true;
    const BLWString mode(settings.mGameMode == 4 ? u"ID_GAMEMODE_CHALLENGE" : u"ID_GAMEMODE_FREEPLAY");
    BuildTexts(mPlayerName, serverName, StringsMetaList::GetInstance()->Lookup(mode),
               BLWString::Formatted(u" %d", settings.mMaxPlayers));
    game->SetGameType(7);
    game->SetMaxPlayers(settings.mMaxPlayers);
    return true;
}

// No row is filled here: a joining player learns the rows through UpdateRow, which also finds the
// own row by name. The address is kept until StartPendingSession connects.
bool CQorLobby::JoinServer(const LobbyJoinEntry& entry)
{
    QOR::Game* game = QOR::Game::GetInstance();
    const BLWString name = QOR::CutPlayerName(entry.mPlayerName);
    if (game == nullptr || !QOR::IsValidPlayerName(name))
    {
        ShowLobbyNotice("ID_MULTIPLAYER_INVALIDNAME");
        return false;
    }
    Reset();
    game->SetLocalPlayerName(name);
    mPlayerName = game->GetLocalPlayerName();
    game->SetMapVersions(entry.mContent[0], entry.mContent[1], entry.mContent[2]);
    game->SetServerPassword(entry.mPassword);
    if (entry.mVersionCheck)
    {
        if (EVersionCheck* check = EVersionCheck::GetInstance())
            check->Start();
    }
    mServerAddress = entry.mAddress;
    mJoinPending = true;
    mFilled = true;
    game->SetGameType(8);
    BuildTexts(mPlayerName, entry.mServerName, entry.mGameModeText,
               BLWString::Formatted(u"%d", entry.mPlayerCount));
    return true;
}

void CQorLobby::BuildTexts(const BLWString& playerName, const BLWString& serverName,
                           const BLWString& gameMode, const BLWString& count)
{
    mPlayerNameLine = LobbyLabel("ID_STATIC_PLAYERNAME", playerName);
    mServerNameLine = LobbyLabel("ID_MP_SERVERNAME", serverName);
    mGameModeLine = LobbyLabel("ID_MP_GAMEMODE", gameMode);
    mPlayerCountLine = LobbyLabel("ID_MP_PLAYERCOUNT", count);
}

bool CQorLobby::IsHostSide() const
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsHost();
}

void CQorLobby::UpdateRow(int32_t row, const LobbyPlayerRow& record)
{
    if (row < 0 || row >= kRows)
        return;
    mRows[static_cast<size_t>(row)] = record;
    // The first used row with the local name becomes the own row and later updates do not move it.
    // If rows 1 and 2 both carry that name and row 1 arrives first, the own row stays 1.
    if (mOwnRow == -1 && record.mInUse && QOR::SameUnits(record.mName, mPlayerName))
        mOwnRow = row;
}

void CQorLobby::SetRowReady(int32_t row, bool ready)
{
    if (row < 0 || row >= kRows || !mRows[static_cast<size_t>(row)].mInUse)
        return;
    mRows[static_cast<size_t>(row)].mReady = ready;
}

// On a client, clearing mConnectingShown also ends the server-not-found wait in Update. A host
// only stores the name.
void CQorLobby::SetServerName(const BLWString& name)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    game->SetServerName(name);
    if (game->IsClient())
    {
        // the server's name is the sign of the admission
        mConnectingShown = false;
        mServerNameLine = LobbyLabel("ID_MP_SERVERNAME", name);
        if (const auto& show = GetLobbyViewHooks().showConnecting)
            show(false);
    }
}

void CQorLobby::SendLobbyState()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !IsHostSide() || (game->GetGameType() != 7 && game->GetGameType() != 8))
        return;
    // The rows are brought up to date first, so a player admitted since the last Update is already
    // in what is sent.
    if (game->HasServer())
        FollowPlayerRecords();
    game->QueueEventToClients(new MPLobbyServerNameEvent(game->GetServerName()));
    for (int32_t row = 0; row < kRows; ++row)
        game->QueueEventToClients(new MPLobbyAnnouncementEvent(row, mRows[static_cast<size_t>(row)]));
}

void CQorLobby::AddChatLine(const BLWString& sender, const BLWString& text)
{
    const LobbyViewHooks& view = GetLobbyViewHooks();
    BLWString line;
    if (view.formatChatLine)
    {
        line = view.formatChatLine(sender, text);
    }
    else
    {
        line = sender;
        line += u": ";
        line += text;
    }
    // Lines move down by one, so index 0 is the oldest and index 10 the newest. After three lines
    // in an empty chat they stand at 8, 9 and 10; a twelfth pushes out the first.
    for (size_t i = 0; i + 1 < mChat.size(); ++i)
        mChat[i] = mChat[i + 1];
    mChat[mChat.size() - 1] = line;
    if (view.chatChanged)
        view.chatChanged();
}

const BLWString& CQorLobby::GetChatLine(int32_t line) const
{
    return line >= 0 && line < kChatLines ? mChat[static_cast<size_t>(line)] : kNoLobbyLine;
}

const LobbyPlayerRow& CQorLobby::GetRow(int32_t row) const
{
    return row >= 0 && row < kRows ? mRows[static_cast<size_t>(row)] : kEmptyLobbyRow;
}

// The own row changes at once without waiting for the server. A client reports the change itself;
// on the host the next AnnounceChangedRows sends it.
void CQorLobby::SetOwnReady(bool ready)
{
    if (mOwnRow < 0 || !mRows[static_cast<size_t>(mOwnRow)].mInUse)
        return;
    mRows[static_cast<size_t>(mOwnRow)].mReady = ready;
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsClient())
        game->QueueEventToServer(new MPLobbyReadyStateEvent(ready));
}

void CQorLobby::SendChat(const BLWString& text)
{
    if (text.IsEmpty())
        return;
    if (const auto& send = GetLobbyViewHooks().sendChat)
        send(mPlayerName, text);
}

void CQorLobby::SelectRow(int32_t row)
{
    if (!IsHostSide() || row < 1 || row >= kRows || !mRows[static_cast<size_t>(row)].mInUse)
        return;
    mSelectedRow = row;
}

// The row is not emptied here; FollowPlayerRecords does that once the record is no longer
// connected. The selection is dropped even if the player had already gone.
void CQorLobby::KickSelected()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !IsHostSide() || mSelectedRow < 1 || mSelectedRow >= kRows)
        return;
    const EPlayerInfo* player = game->GetPlayerSlot(mSelectedRow);
    if (player != nullptr && player->IsConnected())
        game->DisconnectPlayer(mSelectedRow, "ID_MULTIPLAYER_KICKED");
    mSelectedRow = -1;
}

// Combines the player records for the count with the rows for readiness. Two admitted players with
// row 1 still not ready give false, and so does a ready host alone.
bool CQorLobby::CanStart() const
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->HasServer())
        return false;
    // admitted players: a connection still without its hello is nobody's
    // row and is not waited for
    if (CountAdmittedPlayers(*game) <= 1)
        return false;
    for (const LobbyPlayerRow& row : mRows)
        if (row.mInUse && !row.mReady)
            return false;
    return true;
}

void CQorLobby::StartMatch()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !IsHostSide() || !CanStart())
        return;
    // no longer advertised
    game->ResetMasterServer();
    const int32_t players = CountAdmittedPlayers(*game);
    mMatchPlayers = players;
    mFilled = false;
    game->QueueEventToClients(new MPLoadMapEvent(mGameMode, players, mMapName));
    // Pumped before StartFreeplay, so the queued map event gets its chance to go out before the
    // host turns to its own load.
    game->PumpNetworkNow();
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.closeLobbyDialogs)
        hooks.closeLobbyDialogs();
    // With a type other than 7 or 8, SendLobbyState sends nothing more and Update stays idle.
    game->SetGameType(1);
    // the match starts when every client has reported its map loaded
    game->StartFreeplay(mGameMode, mMapName);
}

void CQorLobby::Leave()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // Must be worked out before the flags are cleared and the server is stopped. The pending flag
    // covers a host who leaves before the server has been opened.
    const bool toCreateServer = IsHostSide() || mHostPending;
    mFilled = false;
    // Clearing both pending flags keeps StartPendingSession from opening a session for a lobby
    // that was left.
    mHostPending = false;
    mJoinPending = false;
    if (game != nullptr)
    {
        game->SetSessionEnded(true);
        game->StopServer();
        game->StopClient();
        game->SetGameType(0);
    }
    if (const auto& close = GetLobbyViewHooks().closeLobby)
        close(toCreateServer);
}

// The caller must make sure that the game exists and has a server. A connected player without a
// name leaves the row as it is, and an unchanged name keeps its ready flag. If "Ann", ready, is
// replaced in slot 2 by "Ben", row 2 becomes in use, "Ben", not ready.
void CQorLobby::FollowPlayerRecords()
{
    QOR::Game* game = QOR::Game::GetInstance();
    for (int32_t row = 1; row < kRows; ++row)
    {
        const EPlayerInfo* player = game->GetPlayerSlot(row);
        LobbyPlayerRow& shown = mRows[static_cast<size_t>(row)];
        if (!player->IsConnected())
        {
            shown = LobbyPlayerRow();
        }
        else if (player->HasName())
        {
            // a new player starts not ready
            if (!shown.mInUse || !QOR::SameUnits(shown.mName, player->GetName()))
                shown = LobbyPlayerRow{true, player->GetName(), false};
        }
    }
}

void CQorLobby::AnnounceChangedRows()
{
    QOR::Game* game = QOR::Game::GetInstance();
    const bool host = IsHostSide();
    const LobbyViewHooks& view = GetLobbyViewHooks();
    for (int32_t row = 0; row < kRows; ++row)
    {
        const LobbyPlayerRow& now = mRows[static_cast<size_t>(row)];
        LobbyPlayerRow& before = mShownRows[static_cast<size_t>(row)];
        if (now.SameAs(before))
            continue;
        // Stored before the hook and the event, so each difference is announced once. Several
        // changes between two calls go out as the last state only, and changes made while the
        // lobby is hidden wait until it is shown.
        before = now;
        if (view.rowChanged)
            view.rowChanged(row);
        if (host)
            game->QueueEventToClients(new MPLobbyAnnouncementEvent(row, now));
    }
}

void CQorLobby::Update()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // the lobby's part ends with the match's load
    if (game == nullptr || !mFilled || (game->GetGameType() != 7 && game->GetGameType() != 8))
        return;
    const LobbyViewHooks& view = GetLobbyViewHooks();
    const bool shown = !view.isShown || view.isShown();
    const bool host = IsHostSide();
    if (shown)
    {
        if (host && game->HasServer())
            FollowPlayerRecords();
        AnnounceChangedRows();
    }
    if (host && view.enableStart)
        view.enableStart(CanStart());

    // a joining player whom the server never answers gives up
    const double now = GameClock::Instance()->GetTime();
    if (mHostPending || mJoinPending)
    {
        // The clock restarts while the session is still pending, so time spent on the version
        // check or start delay does not count. A client started in the frame at 12.0 seconds gives
        // up from 17.0.
        mWaitStart = now;
    }
    else if (!host && mConnectingShown && VersionCheckState() == CheckState::kClear &&
             now - mWaitStart >= kServerNotFoundSeconds)
    {
        Leave();
        ShowLobbyNotice("ID_MULTIPLAYER_SERVERNOTFOUND");
        return;
    }

    StartPendingSession();
    // Counted after StartPendingSession and also while a check runs. From 3, the first three
    // updates leave 2, 1 and 0, so the fourth is the earliest that can open the session.
    if (mStartDelay > 0)
        --mStartDelay;
}

// Relies on Update having tested the game for null. The gates come in order: a running check, a
// waiting update, then the start delay.
void CQorLobby::StartPendingSession()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // the lobby steps the check that holds its start: on the front end the
    // game's frame waits, and the dialog that started the check may be gone
    if (EVersionCheck* running = EVersionCheck::GetInstance())
        running->Update();
    const CheckState check = VersionCheckState();
    if (check == CheckState::kRunning)
        return;
    // an update waiting stops a start that is still to come
    if (check == CheckState::kUpdate && (mHostPending || mJoinPending))
    {
        const auto& noticeShowing = GetLobbyViewHooks().isUpdateNoticeShowing;
        // While the update notice is on screen the lobby stays pending behind it; once it is gone,
        // or with no hook installed, the lobby is left.
        if (!(noticeShowing && noticeShowing()))
            Leave();
        return;
    }
    if (mHostPending && mStartDelay <= 0)
    {
        // Cleared before the attempt, so the server is tried once and not again in every frame.
        mHostPending = false;
        // a port that cannot be opened ends the lobby: nobody could join
        if (!game->StartServer(mPlayerName))
        {
            Leave();
            return;
        }
        if (!mLanOnly)
            game->JoinMasterServer();
        // A host has no admission to wait for, so the box goes as soon as the server is open.
        mConnectingShown = false;
        if (const auto& show = GetLobbyViewHooks().showConnecting)
            show(false);
    }
    else if (mJoinPending && mStartDelay <= 0)
    {
        mJoinPending = false;
        // Success here does not mean admission: the connecting box stays until SetServerName is
        // called, or until the wait in Update runs out.
        if (!game->StartClient(mServerAddress))
            Leave();
    }
}
