#pragma once
// The matchmaking dialog: where a player looks for a multiplayer game. It
// lists the games found on the local network (queried at once) or through
// the master server (queried by Refresh only, at most every 2 seconds),
// shows the selected game's details, takes the player's name and, for a
// protected game, the password, and hands the chosen game to the lobby.
// From here the player goes on to host a game (the create-server dialog) or
// back to the main menu. One global instance.
//
// The mode (0 local network, 1 internet) lives in k7_matchmakingmode and is
// also written to k7_createserver_visibility. Entering the internet mode
// runs the version check first; an update found there is only shown as its
// address: nothing is downloaded or run.

#include "gui/front/QorMultiplayerParts.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

struct FoundServer;
class UIDualButton;
class UIGeneralButton;
class UIQorServerList;
class UIStaticText;
class UITextEdit;

class CQorMatchmaking : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Multiplayer/matchmaking.xml";
    static constexpr double kRefreshSeconds = 2.0;

    CQorMatchmaking() = default;
    ~CQorMatchmaking() override;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorMatchmaking"; }
    // UIDialog: false when the layout cannot be loaded.
    bool Create() override;
    // CQorSlidingDialog: Escape leaves the way Back does.
    void Close() override;

    // The mode from k7_matchmakingmode (held to 0 or 1) and the player's
    // remembered name.
    void Open();
    void SetMode(int32_t mode);
    void Query();
    // Nothing within 2 seconds of the last query.
    void Refresh();
    // A found game (from the game controller's query answers).
    void AddServer(const FoundServer& server);
    void ShowDetails();
    // Joins the selected game through the lobby; false when nothing
    // happened (no mode, no selection, a running game, a blank name, or a
    // name the lobby refuses).
    bool Enter();
    // A sort button: its key becomes the primary one, or, when it is
    // already, its direction turns.
    void SortBy(int32_t key);
    bool CanEnter() const;

    int32_t GetMode() const { return mMode; }
    int32_t GetShownSelection() const { return mShownSelection; }
    bool IsVersionCheckPending() const { return mVersionCheckPending; }
    UIQorServerList* GetList() const { return mList; }
    UITextEdit* GetPlayerNameEdit() const { return mPlayerName; }
    UITextEdit* GetPasswordEdit() const { return mPassword; }
    UIDualButton* GetEnterButton() const { return mEnter; }
    UIElement* GetDetailsBox() const { return mDetails; }
    UIElement* GetPasswordTitle() const { return mPasswordTitle; }
    UIElement* GetEmptyListText() const { return mEmptyList; }
    UIStaticText* GetModeText() const { return mModeText; }
    UIStaticText* GetPlayersText() const { return mPlayers; }
    UIStaticText* GetNationalityText() const { return mNationality; }
    UIStaticText* GetServerNameText() const { return mServerName; }

private:
    void ForgetChildren();
    void StartLeaving(UIElement* button);
    void UpdateVersionCheck();
    // the button pairs' partners and the sort buttons' keys
    UIElement* SourceOf(const UIEvent& event) const;

    UIDualButton* mEnter = nullptr;
    UIDualButton* mEnter2 = nullptr;
    UIDualButton* mBack = nullptr;
    UIDualButton* mBack2 = nullptr;
    UIDualButton* mCreateServer = nullptr;
    UIDualButton* mCreateServer2 = nullptr;
    UIDualButton* mRefresh = nullptr;
    UIDualButton* mRefresh2 = nullptr;
    UIGeneralButton* mModeLeft = nullptr;
    UIGeneralButton* mModeRight = nullptr;
    UIStaticText* mModeText = nullptr;
    UIQorServerList* mList = nullptr;
    UIElement* mEmptyList = nullptr;
    UIGeneralButton* mListUp = nullptr;
    UIGeneralButton* mListDown = nullptr;
    UIStaticText* mPlayers = nullptr;
    UIStaticText* mNationality = nullptr;
    UITextEdit* mPlayerName = nullptr;
    UITextEdit* mPassword = nullptr;
    UIElement* mPasswordTitle = nullptr;
    UIElement* mDetails = nullptr;
    UIStaticText* mServerName = nullptr;
    UIGeneralButton* mSortButtons[6] = {};
    qormp::Slides mSlides;

    // presentation (never saved)
    int32_t mMode = 0;
    int32_t mShownSelection = -2;
    double mLastQuery = -1.0e9;
    bool mVersionCheckPending = false;
    bool mVersionCheckDone = false;
    UIElement* mPendingButton = nullptr;
    bool mBackgroundHeld = false;
};

// The global instance, handed to the game GUI root.
CQorMatchmaking& GetQorMatchmaking();
