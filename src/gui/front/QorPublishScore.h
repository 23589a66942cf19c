#pragma once
// The question whether a freeplay score goes to the online high-score
// list: yes opens the name entry for publishing only, no goes on to the
// match's end in a network game or to the main menu.
//
// A global object for the whole run, attached and hidden with the in-game
// set. Layout "base:gui/MissionResult/PublishScore.xml". Main thread only.

#include "ge_baselib/ProtectedInt.h"
#include "ui/UIModalDialog.h"

#include <cstdint>

class UIElement;

class CQorPublishScore : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/PublishScore.xml";

    // UIBase
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    // UIDialog
    bool Create() override;

    // Keeps the points and the play time and shows the question.
    void AskPublish(int32_t points, int32_t seconds);

    int32_t GetPoints() const { return mPoints.Get(); }
    int32_t GetSeconds() const { return mSeconds.Get(); }
    UIElement* GetYesButton() const { return mYes; }
    UIElement* GetNoButton() const { return mNo; }

private:
    UIElement* mYes = nullptr;
    UIElement* mNo = nullptr;
    ProtectedInt mPoints;
    ProtectedInt mSeconds;
};

// The one publish question of the run.
CQorPublishScore& GetQorPublishScore();
