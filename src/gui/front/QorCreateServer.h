#pragma once
// The create-server dialog: the host chooses player name, server name,
// password, visibility (local network or internet), map, game mode and the
// number of players, and opens the lobby with them. Every choice is kept
// in its console variable, so the dialog opens with the last settings; Back
// returns to the matchmaking dialog. One global instance.

#include "gui/front/QorMultiplayerParts.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIDualButton;
class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;
class UITextEdit;

class CQorCreateServer : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Multiplayer/createserver.xml";
    static constexpr int32_t kMapCount = 3;

    CQorCreateServer() = default;
    ~CQorCreateServer() override;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorCreateServer"; }
    // UIDialog: false when the layout cannot be loaded.
    bool Create() override;
    // CQorSlidingDialog: Escape leaves the way Back does.
    void Close() override;

    // The remembered name and the settings from their console variables.
    void Open();
    void SetVisibility(int32_t visibility);
    void SetGameMode(int32_t mode);
    void SetNumPlayers(int32_t players);
    void SelectMap(int32_t index);
    // Fills the lobby as its host; false when nothing happened (a blank
    // name, or a name the lobby refuses).
    bool CreateGame();
    bool CanCreate() const;

    // The map file of a map index ("4100_fp1.k7m" for anything unknown).
    static const char16_t* MapFile(int32_t index);

    int32_t GetVisibility() const { return mVisibility; }
    int32_t GetGameMode() const { return mGameMode; }
    int32_t GetNumPlayers() const { return mNumPlayers; }
    int32_t GetMapIndex() const { return mMapIndex; }
    UITextEdit* GetPlayerNameEdit() const { return mPlayerName; }
    UITextEdit* GetServerNameEdit() const { return mServerName; }
    UITextEdit* GetPasswordEdit() const { return mPassword; }
    UIDualButton* GetCreateButton() const { return mCreate; }
    UIStaticText* GetNumPlayersText() const { return mNumPlayersText; }
    UIStaticText* GetMapText() const { return mMapText; }
    UIStaticBitmap* GetMapThumb() const { return mMapThumb; }
    bool IsNavigationPending() const { return mPendingButton != nullptr; }

private:
    void ForgetChildren();
    void StartLeaving(UIElement* button);

    UIDualButton* mCreate = nullptr;
    UIDualButton* mCreate2 = nullptr;
    UIDualButton* mBack = nullptr;
    UIDualButton* mBack2 = nullptr;
    UITextEdit* mPlayerName = nullptr;
    UITextEdit* mServerName = nullptr;
    UITextEdit* mPassword = nullptr;
    UIGeneralButton* mPrevVisibility = nullptr;
    UIGeneralButton* mNextVisibility = nullptr;
    UIStaticText* mVisibilityText = nullptr;
    UIGeneralButton* mPrevMap = nullptr;
    UIGeneralButton* mNextMap = nullptr;
    UIStaticText* mMapText = nullptr;
    UIGeneralButton* mPrevMode = nullptr;
    UIGeneralButton* mNextMode = nullptr;
    UIStaticText* mModeText = nullptr;
    UIGeneralButton* mPrevNumPlayers = nullptr;
    UIGeneralButton* mNextNumPlayers = nullptr;
    UIStaticText* mNumPlayersText = nullptr;
    UIStaticBitmap* mMapThumb = nullptr;
    qormp::Slides mSlides;

    // presentation (never saved; the choices live in console variables)
    int32_t mVisibility = 1;
    int32_t mMapIndex = 0;
    int32_t mGameMode = 3;
    int32_t mNumPlayers = 4;
    UIElement* mPendingButton = nullptr;
    bool mBackgroundHeld = false;
};

CQorCreateServer& GetQorCreateServer();
