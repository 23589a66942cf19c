#pragma once
// The modifications menu: the list of installed modifications with the
// author and comment of the selected one below it; OK (or a double click
// on a compatible row) switches the game to the selected modification and
// closes the menu. A modification that fails the manager's check is only
// switched to after the player confirms the "ID_MOD_CHECK_FAILED" question;
// the menu acts on that question's answer only while it is its own, so the
// answer to any other notice never switches the modification.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

struct EModEntry;
class UIGeneralButton;
class UIQorModList;
class UIStaticText;

class CQorModsMenu : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/mods/modsmenu.xml";

    CQorModsMenu() = default;
    ~CQorModsMenu() override;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorModsMenu"; }
    // UIDialog
    bool Create() override;

    // Switches to the modification: the main theme stops, the manager
    // switches and rebuilds its list, the theme comes back after its delay.
    void Activate(const EModEntry& mod);

    UIQorModList* GetList() const { return mList; }
    UIGeneralButton* GetOkButton() const { return mOk; }
    UIGeneralButton* GetCancelButton() const { return mCancel; }
    UIStaticText* GetAuthorText() const { return mAuthor; }
    UIStaticText* GetCommentText() const { return mComment; }
    bool IsQuestionPending() const { return mQuestionPending; }

private:
    // Activates and closes when the manager's check passes; otherwise asks.
    void CheckAndActivate(const EModEntry& mod);

    UIGeneralButton* mOk = nullptr;
    UIGeneralButton* mCancel = nullptr;
    UIGeneralButton* mScrollUp = nullptr;
    UIGeneralButton* mScrollDown = nullptr;
    UIQorModList* mList = nullptr;
    UIStaticText* mAuthor = nullptr;
    UIStaticText* mComment = nullptr;
    int32_t mShownSelection = -1;
    // the check question is on screen and is this menu's
    bool mQuestionPending = false;
};

// The menu's one instance, handed to the GUI root with the front end.
CQorModsMenu& GetQorModsMenu();
