#pragma once
// The in-game page: the full-screen page behind the HUD's dialogs, loaded
// from "base:gui/IngamePage.xml". The game GUI root makes it first of the
// in-game set and shows it at once.

#include "gui/front/QorPage.h"

class UIQorPage : public CQorPage
{
public:
    static constexpr const char* kLayout = "base:gui/IngamePage.xml";

    const char* GetClassName() const override { return "UIQorPage"; }
    bool Create() override { return Load(kLayout); }
};
