#pragma once
// A small dialog that names the save game being loaded: its name and its
// creation time. One object for the whole run; the GUI root detaches it
// with the front end.

#include "gui/front/QorSlidingDialog.h"

class UIStaticText;

class CQorLoadingSavegame : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/loadingsavegame.xml";

    const char* GetClassName() const override { return "CQorLoadingSavegame"; }
    bool Create() override;
    void Clear() override;

    void SetName(const BLWString& text);
    void SetCreationTime(const BLWString& text);

    UIStaticText* GetNameText() const { return mName; }
    UIStaticText* GetCreationTimeText() const { return mCreationTime; }

private:
    UIStaticText* mName = nullptr;
    UIStaticText* mCreationTime = nullptr;
};

// The one loading-savegame dialog of the run.
CQorLoadingSavegame& GetQorLoadingSavegame();
