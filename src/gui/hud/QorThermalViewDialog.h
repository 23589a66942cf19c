#pragma once
// The HUD window at the right edge that holds the police drone's thermal
// camera view: it slides in and out with its open and close buttons, the
// view shown only while it is open, and its view button moves the game's
// camera to the followed drone. The view opens and closes the window by
// itself as drones start and land.

#include "gui/front/QorSlidingDialog.h"

class UIThermalView;

class CQorThermalViewDialog : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/thermalview/thermalview.xml";
    static constexpr float kOpenFromRight = 259.0f;
    static constexpr float kClosedFromRight = 23.0f;
    static constexpr float kTop = 217.0f;
    static constexpr float kSlideTime = 0.15f;

    const char* GetClassName() const override { return "CQorThermalViewDialog"; }
    bool Create() override;
    bool OnEvent(const UIEvent& event) override;
    void SlideIn(float delay) override;
    void SlideOut() override;
    // Slides out when open, else in at once.
    void Toggle();

    UIThermalView* GetView() const { return mView; }

private:
    void ShowButtons(bool open);

    UIElement* mBackground = nullptr;
    UIThermalView* mView = nullptr;
    UIElement* mOpen = nullptr;
    UIElement* mClose = nullptr;
    UIElement* mViewButton = nullptr;
};
