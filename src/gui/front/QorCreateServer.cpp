/*
 * Lets the player set up a multiplayer game and opens the lobby as its host. The selectors keep
 * their state in console variables: each setter corrects its value, stores it and updates the
 * label, so the next opening starts from the last choice. Create and Back both go through
 * StartLeaving, which remembers the button and slides the parts out; Update then detaches the
 * dialog and opens the lobby or the matchmaking dialog. The lobby is already open as host by the
 * time the slide begins.
 */
#include "gui/front/QorCreateServer.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/world/DataChecksum.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSettings.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace
{

struct CreateMapRow
{
    const char* titleId;
    const char16_t* thumbnail;
    const char16_t* file;
};

// The position in this table is the number kept in v4100_multiplay_map, so reordering the rows
// changes which map a stored number selects.
constexpr CreateMapRow kMaps[CQorCreateServer::kMapCount] = {
    {"ID_FP_TITLE_MAP1", u"base:gui/MainMenu/Freeplay/vx4100_fp01_thumb_server.dds", u"4100_fp1.k7m"},
    {"ID_FP_TITLE_MAP2", u"base:gui/MainMenu/Freeplay/vx4100_fp02_thumb_server.dds", u"4100_fp2.k7m"},
    {"ID_FP_TITLE_MAP3", u"base:gui/MainMenu/Freeplay/vx4100_fp03_thumb_server.dds", u"4100_fp3.k7m"},
};

// A field missing from the layout reads as empty text, so a missing name field keeps CanCreate
// from passing.
BLWString CreateFieldText(const UITextEdit* edit)
{
    return edit != nullptr ? edit->GetText() : BLWString();
}

} // namespace

CQorCreateServer& GetQorCreateServer()
{
    static CQorCreateServer dialog;
    return dialog;
}

// Detached here and not left to the base destructor, because by then this class's overrides, Clear
// among them, are no longer reached by virtual calls.
CQorCreateServer::~CQorCreateServer()
{
    if (IsAttached())
        Detach();
}

// Any index outside the table yields the first map's file, so the result is never null or read
// past the end.
const char16_t* CQorCreateServer::MapFile(int32_t index)
{
    return kMaps[index >= 0 && index < kMapCount ? index : 0].file;
}

bool CQorCreateServer::Create()
{
    if (!Load(kLayout))
        return false;
    mCreate = FindChildAs<UIDualButton>(*this, "CreateServerBtnCreate");
    mCreate2 = FindChildAs<UIDualButton>(*this, "CreateServerBtnCreate2");
    mBack = FindChildAs<UIDualButton>(*this, "CreateServerBtnBack");
    mBack2 = FindChildAs<UIDualButton>(*this, "CreateServerBtnBack2");
    qormp::Partner(mCreate, mCreate2);
    qormp::Partner(mBack, mBack2);
    mPlayerName = FindChildAs<UITextEdit>(*this, "editPlayerName");
    mServerName = FindChildAs<UITextEdit>(*this, "editServerName");
    mPassword = FindChildAs<UITextEdit>(*this, "editPassword");
    qormp::ApplyFieldFilter(mPlayerName);
    qormp::ApplyFieldFilter(mServerName);
    qormp::ApplyFieldFilter(mPassword);
    mPrevVisibility = FindChildAs<UIGeneralButton>(*this, "btnPrevVisibility");
    mNextVisibility = FindChildAs<UIGeneralButton>(*this, "btnNextVisibility");
    mVisibilityText = FindChildAs<UIStaticText>(*this, "textVisibility");
    mPrevMap = FindChildAs<UIGeneralButton>(*this, "btnPrevMap");
    mNextMap = FindChildAs<UIGeneralButton>(*this, "btnNextMap");
    mMapText = FindChildAs<UIStaticText>(*this, "textMap");
    mPrevMode = FindChildAs<UIGeneralButton>(*this, "btnPrevMode");
    mNextMode = FindChildAs<UIGeneralButton>(*this, "btnNextMode");
    mModeText = FindChildAs<UIStaticText>(*this, "textMode");
    mPrevNumPlayers = FindChildAs<UIGeneralButton>(*this, "btnPrevNumPlayers");
    mNextNumPlayers = FindChildAs<UIGeneralButton>(*this, "btnNextNumPlayers");
    mNumPlayersText = FindChildAs<UIStaticText>(*this, "textNumPlayers");
    mMapThumb = FindChildAs<UIStaticBitmap>(*this, "picMapThumb");

    // Emptied first, so that loading the dialog again does not add the same parts twice. The
    // decorations get offsets of 400 to their own side, the two buttons an offset of 0.
    mSlides.Forget();
    mSlides.Add(FindChildAs<UIElement>(*this, "CreateServerSliderTopLeft"), -400.0f);
    mSlides.Add(FindChildAs<UIElement>(*this, "CreateServerLeftDownSlider"), -400.0f);
    mSlides.Add(FindChildAs<UIElement>(*this, "CreateServerRightSlider"), 400.0f);
    mSlides.Add(mCreate, 0.0f);
    mSlides.Add(mBack, 0.0f);
    mSlides.In();

    // These calls need the labels and the thumbnail found above. They also write the corrected
    // values back, so Open reads valid settings. The map is set only here; Open does not touch it.
    SetGameMode(k7_createserver_gamemode.GetInt());
    SelectMap(v4100_multiplay_map.GetInt());
    SetNumPlayers(k7_createserver_numplayers.GetInt());
    SetVisibility(k7_createserver_visibility.GetInt());
    qormp::RequestBackground();
    // Remembers the request so that Clear releases the background once per request, even if it
    // runs again or Create failed before this point.
    mBackgroundHeld = true;
    Open();
    return true;
}

void CQorCreateServer::ForgetChildren()
{
    mCreate = mCreate2 = mBack = mBack2 = nullptr;
    mPlayerName = mServerName = mPassword = nullptr;
    mPrevVisibility = mNextVisibility = mPrevMap = mNextMap = nullptr;
    mPrevMode = mNextMode = mPrevNumPlayers = mNextNumPlayers = nullptr;
    mVisibilityText = mMapText = mModeText = mNumPlayersText = nullptr;
    mMapThumb = nullptr;
    mSlides.Forget();
    mPendingButton = nullptr;
}

void CQorCreateServer::Clear()
{
    ForgetChildren();
    CQorSlidingDialog::Clear();
    if (mBackgroundHeld)
    {
        mBackgroundHeld = false;
        qormp::ReleaseBackground();
    }
}

void CQorCreateServer::Open()
{
    if (mPlayerName != nullptr)
        mPlayerName->SetText(qormp::RememberedPlayerName());
    SetVisibility(k7_createserver_visibility.GetInt());
    SetGameMode(k7_createserver_gamemode.GetInt());
    SetNumPlayers(k7_createserver_numplayers.GetInt());
    if (mServerName != nullptr)
        mServerName->SetText(k7_createserver_servername.GetWideText());
}

void CQorCreateServer::SetVisibility(int32_t visibility)
{
    // Limited to 0 and 1: -3 becomes 0, the private server, and 7 becomes 1, the public one.
    mVisibility = visibility < 0 ? 0 : (visibility > 1 ? 1 : visibility);
    k7_createserver_visibility.SetInt(mVisibility);
    // the matchmaking dialog opens next in the visibility chosen here
    k7_matchmakingmode.SetInt(mVisibility);
    qormp::SetTextId(mVisibilityText,
                     mVisibility == 0 ? "ID_MULTIPLAYER_PRIVATSERVER" : "ID_MULTIPLAYER_PUBLICSERVER");
}

void CQorCreateServer::SetGameMode(int32_t mode)
{
    // Only modes 3 and 4 exist here; any other stored number, such as 0 or 9, becomes 3.
    mGameMode = mode == 4 ? 4 : 3;
    k7_createserver_gamemode.SetInt(mGameMode);
    qormp::SetTextId(mModeText, mGameMode == 4 ? "ID_FREEPLAY_CHALLENGE" : "ID_FREEPLAY_NEVERENDING");
}

void CQorCreateServer::SetNumPlayers(int32_t players)
{
    // Limited to 2 to 4 players. A stored 9 becomes 4, is written back as 4 and shows the text
    // ID_MULTIPLAYER_NUMBER_OF_PLAYERS_4, so a wider range needs a text for each new number.
    mNumPlayers = players < 2 ? 2 : (players > 4 ? 4 : players);
    k7_createserver_numplayers.SetInt(mNumPlayers);
    qormp::SetTextId(mNumPlayersText,
                     BLString::Formatted("ID_MULTIPLAYER_NUMBER_OF_PLAYERS_%d", mNumPlayers).GetText());
}

void CQorCreateServer::SelectMap(int32_t index)
{
    // An index out of range falls back to the first map, not to the nearest one: both -1 and 50
    // give 0.
    mMapIndex = index >= 0 && index < kMapCount ? index : 0;
    const CreateMapRow& map = kMaps[mMapIndex];
    qormp::SetTextId(mMapText, map.titleId);
    if (mMapThumb != nullptr)
        mMapThumb->SetBitmap(BLWString(map.thumbnail), false);
    v4100_multiplay_map.SetInt(mMapIndex);
}

bool CQorCreateServer::CanCreate() const
{
    return qormp::HasNonBlank(CreateFieldText(mPlayerName));
}

bool CQorCreateServer::CreateGame()
{
    if (!CanCreate())
        return false;
    LobbyHostSettings settings;
    settings.mPlayerName = CreateFieldText(mPlayerName);
    settings.mServerName = CreateFieldText(mServerName);
    settings.mPassword = CreateFieldText(mPassword);
    settings.mGameMode = mGameMode;
    // Visibility 0, shown as the private server, is what restricts the game to the local network.
    settings.mLanOnly = mVisibility == 0;
    if (DataChecksum* checksum = DataChecksum::GetInstance())
    {
        for (int32_t i = 0; i < 3; ++i)
            settings.mContent[static_cast<size_t>(i)] = checksum->Get(i);
    }
    settings.mMaxPlayers = mNumPlayers;
    settings.mMapName = BLWString(MapFile(mMapIndex));
    // The game is given the map's file name before the lobby opens, and it is the same name the
    // lobby settings carry.
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetMapFileName(settings.mMapName);
    // a name the lobby cannot take is refused there with its notice
    if (!CQorLobby::Create()->OpenAsHost(settings))
        return false;
    // Reached only when the lobby took the settings. After a refusal the dialog stays open with
    // its fields unchanged, so the player can correct them.
    StartLeaving(mCreate);
    return true;
}

void CQorCreateServer::Close()
{
    if (mBack != nullptr)
        StartLeaving(mBack);
}

void CQorCreateServer::StartLeaving(UIElement* button)
{
    // The first choice wins: Back pressed while the parts slide out after Create is ignored, and
    // Update still goes to the lobby.
    if (mPendingButton != nullptr)
        return;
    mPendingButton = button;
    mSlides.Out();
}

bool CQorCreateServer::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    // The null test also protects the comparisons below: buttons missing from the layout are null,
    // and an event without a source would otherwise match one of them. This dialog acts on the
    // press, not on the release.
    if (event.GetType() != kUIEventPress || source == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    if (source == mCreate || source == mCreate2)
    {
        // Stored before CreateGame runs, so the name is remembered even when the lobby refuses to
        // open. An empty field leaves the remembered name alone.
        if (!CreateFieldText(mPlayerName).IsEmpty())
            k7_playername.SetWideText(CreateFieldText(mPlayerName));
        CreateGame();
    }
    else if (source == mBack || source == mBack2)
        StartLeaving(mBack);
    else if (source == mPrevVisibility || source == mNextVisibility)
        SetVisibility(mVisibility == 0 ? 1 : 0);
    else if (source == mPrevMode || source == mNextMode)
        SetGameMode(mGameMode == 3 ? 4 : 3);
    else if (source == mPrevNumPlayers)
        SetNumPlayers(mNumPlayers == 2 ? 4 : mNumPlayers - 1);
    else if (source == mNextNumPlayers)
        SetNumPlayers(mNumPlayers == 4 ? 2 : mNumPlayers + 1);
    else if (source == mPrevMap)
        SelectMap(mMapIndex == 0 ? kMapCount - 1 : mMapIndex - 1);
    else if (source == mNextMap)
        SelectMap(mMapIndex + 1 >= kMapCount ? 0 : mMapIndex + 1);
    else
        return CQorSlidingDialog::OnEvent(event);
    return true;
}

void CQorCreateServer::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;
    if (mPendingButton != nullptr && !mSlides.LeaderMoving())
    {
        // Compared before Detach, because clearing the dialog sets mCreate to null and the choice
        // would be lost. The next dialog opens only after this one is gone.
        const bool toLobby = mPendingButton == mCreate;
        mPendingButton = nullptr;
        Detach();
        qormp::OpenGlobal(toLobby ? QorGlobal::kLobby : QorGlobal::kMatchmaking);
        return;
    }
    // Checked on each update, so the create pair follows the name while it is being typed. The
    // server name is stored the same way, which is how Open finds the last text again.
    qormp::EnablePair(mCreate, mCreate2, CanCreate());
    if (mServerName != nullptr)
        k7_createserver_servername.SetWideText(mServerName->GetText());
}
