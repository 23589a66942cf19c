#pragma once
// The lobby-finish dialog every player of a multiplayer freeplay match sees
// when it has ended: a message about the result and the online score, a
// chat with the other players, and a button that ends the network game.
// One global instance.
//
// A score is published only without a modification and in the freeplay
// modes 1 and 4; the host tells the clients whether it was, and hands the
// score to the online high-score request.

#include "ge_baselib/BLString.h"
#include "gui/front/QorSlidingDialog.h"

#include <functional>

class UIGeneralButton;
class UIQorScrollText;
class UIStaticText;
class UITextEdit;

// The online high-score request the finish hands a published score to. The
// front end's high-score pages install it; until then the score goes
// nowhere.
struct OnlineScoreHooks
{
    std::function<void(const BLString& score)> publishScore;
};
OnlineScoreHooks& GetOnlineScoreHooks();

class CQorLobbyFinish : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Multiplayer/lobby_finish.xml";

    CQorLobbyFinish() = default;
    ~CQorLobbyFinish() override;

    // UIBase
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorLobbyFinish"; }
    // UIDialog: false when the layout cannot be loaded.
    bool Create() override;
    // CQorSlidingDialog: a client resumes its network first; then the
    // message for the match's mode.
    void ShowInstantly() override;
    void AddChatLine(const BLWString& sender, const BLWString& text) override;

    // No modification and the freeplay's mode 1 or 4.
    static bool CanPublishScore();
    void ScorePublished(const BLString& score);
    void ScoreNotPublished();
    void SendChat();

    UIStaticText* GetMessage() const { return mMessage; }
    UITextEdit* GetChatEdit() const { return mChat; }
    UIQorScrollText* GetChatList() const { return mChatList; }
    UIGeneralButton* GetFinishButton() const { return mFinish; }

private:
    void ShowIfHidden();

    UIGeneralButton* mFinish = nullptr;
    UIStaticText* mMessage = nullptr;
    UITextEdit* mChat = nullptr;
    UIQorScrollText* mChatList = nullptr;
    UIGeneralButton* mSendChat = nullptr;
    bool mBackgroundHeld = false;
};

CQorLobbyFinish& GetQorLobbyFinish();
