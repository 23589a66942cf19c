#pragma once
// The lobby's dialog over the lobby's state (CQorLobby): four player rows
// with names and ready lamps, the four text lines (player, server, game
// mode, player count), the chat, the ready button of a client and the
// start and kick buttons of the host. It keeps no state of the lobby's own:
// it draws what CQorLobby tells it through LobbyViewHooks, which it
// installs while it is attached, and hands its buttons and the chat field
// to CQorLobby's operations. One global instance.

#include "game/events/MPChatEvents.h"
#include "gui/front/QorMultiplayerParts.h"
#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>

class UIDualButton;
class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;
class UITextEdit;

class CQorLobbyDialog : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Multiplayer/lobby.xml";
    static constexpr int32_t kChatLength = kMPChatLineMaxLength;

    CQorLobbyDialog() = default;
    ~CQorLobbyDialog() override;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorLobbyDialog"; }
    // UIDialog: false when the layout cannot be loaded.
    bool Create() override;
    // CQorSlidingDialog: chat lines reach the lobby's state, which shows
    // them here.
    void AddChatLine(const BLWString& sender, const BLWString& text) override;

    // Host: ready hidden, start shown and disabled; client: ready shown.
    // The chat field takes the keyboard; the text lines are shown.
    void Open();
    // The row as the lobby holds it now.
    void DrawRow(int32_t row);
    void ShowChat();
    void SendChat();
    // A player button of the host: the row is selected for the kick.
    void SelectRow(int32_t row);
    void Kick();

    // LobbyViewHooks over the global dialog (all but the chat line's
    // format), installed once by the game GUI root.
    static void InstallViewHooks();
    static void RemoveViewHooks();

    UIStaticText* GetRowName(int32_t row) const { return mRows[static_cast<size_t>(row)].name; }
    UIStaticBitmap* GetRowGreen(int32_t row) const { return mRows[static_cast<size_t>(row)].green; }
    UIStaticBitmap* GetRowRed(int32_t row) const { return mRows[static_cast<size_t>(row)].red; }
    UIStaticBitmap* GetRowHighlight(int32_t row) const { return mRows[static_cast<size_t>(row)].highlight; }
    UIGeneralButton* GetRowButton(int32_t row) const { return mRows[static_cast<size_t>(row)].button; }
    UIDualButton* GetStartButton() const { return mStart; }
    UIDualButton* GetKickButton() const { return mKick; }
    UIGeneralButton* GetReadyButton() const { return mReady; }
    UIDualButton* GetBackButton() const { return mBack; }
    UITextEdit* GetChatEdit() const { return mChat; }
    UIStaticText* GetChatBox() const { return mChatBox; }
    UIElement* GetConnectingBox() const { return mConnecting; }
    UIElement* GetNoOtherPlayers() const { return mNoOtherPlayers; }
    UIStaticText* GetLine(int32_t line) const { return mLines[static_cast<size_t>(line)]; }

private:
    struct Row
    {
        UIStaticBitmap* highlight = nullptr;
        UIStaticText* name = nullptr;
        UIStaticBitmap* red = nullptr;
        UIStaticBitmap* green = nullptr;
        UIGeneralButton* button = nullptr;
    };

    void ForgetChildren();
    void ShowLines();
    void ShowHighlights();
    void CloseToDialog(bool toCreateServer);

    UIDualButton* mBack = nullptr;
    UIDualButton* mBack2 = nullptr;
    UIDualButton* mStart = nullptr;
    UIDualButton* mStart2 = nullptr;
    UIDualButton* mKick = nullptr;
    UIDualButton* mKick2 = nullptr;
    UIGeneralButton* mReady = nullptr;
    std::array<UIStaticText*, 4> mLines{};
    std::array<Row, 4> mRows{};
    UIElement* mNoOtherPlayers = nullptr;
    UITextEdit* mChat = nullptr;
    UIGeneralButton* mSendChat = nullptr;
    UIStaticText* mChatBox = nullptr;
    UIElement* mConnecting = nullptr;
    qormp::Slides mSlides;

    // presentation (read from the layout)
    BLColor mColorReady = BLColor::White();
    BLColor mColorNotReady = BLColor::White();
    BLColor mColorHighlight = BLColor::White();
    bool mBackgroundHeld = false;
};

CQorLobbyDialog& GetQorLobbyDialog();
