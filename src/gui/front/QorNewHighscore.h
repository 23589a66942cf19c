#pragma once
// The name entry after a freeplay result that made the local top ten: the
// points, a name field filled with the player's last name, "Next" (stored
// locally, then the local list) and, in a challenge, a blinking "Publish"
// that also sends the result to the online high-score service and shows the
// online list its reply carries.
//
// One object for the whole run, attached and hidden by the GUI root with
// the in-game set and shown when a result qualifies. Layout
// "base:gui/MissionResult/NewHighscore.xml". Main thread only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIModalDialog.h"

#include <cstdint>

class EHighscores;
class UIGeneralButton;
class UIStaticText;
class UITextEdit;

// Shared by both name entries: a name is blank when it is empty or holds
// only blanks and underscores.
bool IsBlankHighscoreName(const BLWString& name);
// The name as the service receives it: narrow, with ',' '{' '}' turned into
// '.' '(' ')' so that it cannot break the service's record syntax.
BLString HighscoreNameForService(const BLWString& name);
// A number with dots between its groups of thousands ("1.234.567").
BLWString HighscoreNumberText(int32_t value);
// The points as the entries show them: grouped, a blank and the localised
// "ID_CHALLENGE_HIGHSCORE_SCORE".
BLWString HighscorePointsText(int32_t points);

class CQorNewHighscore : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/NewHighscore.xml";
    static constexpr int32_t kPublishNameLength = 17;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorNewHighscore"; }
    // UIDialog
    bool Create() override;

    // Opens the entry for a result of `points` in `seconds`. The table is
    // the result's local list (null: nothing is stored); publishOnly comes
    // from the publish question, which has no table.
    void ShowNewHighscore(EHighscores* table, int32_t points, int32_t seconds, bool publishOnly);

    // Stores the name locally and opens the local list.
    void Next();
    // Sends the result (challenges only), then shows the online list or,
    // without one, goes on as Next.
    void Publish();

    UITextEdit* GetNameEdit() const { return mEditName; }
    UIGeneralButton* GetNextButton() const { return mBtnNext; }
    UIGeneralButton* GetPublishButton() const { return mBtnPublish; }
    UIStaticText* GetScoreText() const { return mTextScore; }
    UIStaticText* GetMessageText() const { return mTextMessage; }
    UIStaticText* GetEnterNameText() const { return mTextEnterName; }
    bool IsPublishAllowed() const { return mPublishAllowed; }
    bool IsPublishRequested() const { return mPublishRequested; }
    bool WasPublished() const { return mPublished; }

private:
    void ForgetChildren();
    // After Next, Publish or Enter: the entered name becomes k7_playername.
    void RememberName();

    UIStaticText* mTextMessage = nullptr;
    UIStaticText* mTextEnterName = nullptr;
    UIStaticText* mTextScore = nullptr;
    UITextEdit* mEditName = nullptr;
    UIGeneralButton* mBtnNext = nullptr;
    UIGeneralButton* mBtnPublish = nullptr;
    UIElement* mBox = nullptr;
    EHighscores* mTable = nullptr;
    int32_t mPoints = 0;
    int32_t mSeconds = 0;
    bool mPublishRequested = false;
    bool mWasNetworkGame = false;
    bool mPublishAllowed = false;
    bool mPublished = false;
};

// The one freeplay name entry of the run.
CQorNewHighscore& GetQorNewHighscore();
