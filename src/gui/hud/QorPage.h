#pragma once
// The in-game page: the full-screen page behind the HUD's dialogs, loaded
// from its file in the GUI root's table ("base:gui/IngamePage.xml"). The
// root makes it first of the in-game set and shows it at once.

#include "gui/front/QORInterface.h"
#include "gui/front/QorPage.h"

class UIQorPage : public CQorPage
{
public:
    const char* GetClassName() const override { return "UIQorPage"; }
    bool Create() override { return Load(QORInterface::GetIngameLayout(QorIngame::kPage)); }
};
