#pragma once
// The closing picture: a full-screen dialog on which any left press ends
// the program.

#include "ui/UIDialog.h"

class CQorEndScreen : public UIDialog
{
public:
    static constexpr const char* kLayout = "base:gui/demoend.xml";

    ~CQorEndScreen() override;

    const char* GetClassName() const override { return "CQorEndScreen"; }
    bool Create() override;
    bool OnEvent(const UIEvent& event) override;

    // Attached at the top level, which loads and shows it.
    void Open();
};
