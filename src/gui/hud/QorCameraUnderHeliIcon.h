#pragma once
// The button at the top edge of the screen above a helicopter that flies
// over the camera's view: the helicopters place and show it every frame
// (through OverheadIconHooks) and hide it during cut-scenes and camera
// flights; a click selects exactly that helicopter.
//
// Layout "base:gui/CameraUnderHeliIcon/cameraUnderHeli.xml". One instance
// at a time, reached through GetInstance. Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class CQorCameraUnderHeliIcon : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/CameraUnderHeliIcon/cameraUnderHeli.xml";

    CQorCameraUnderHeliIcon();
    ~CQorCameraUnderHeliIcon() override;

    static CQorCameraUnderHeliIcon* GetInstance();

    const char* GetClassName() const override { return "CQorCameraUnderHeliIcon"; }
    bool Create() override;
    bool OnEvent(const UIEvent& event) override;

    // Its top-left corner on the screen.
    void Place(float left, float top) { MoveTo(left, top); }
    int32_t GetObjectId() const { return mObjectId; }
    void SetObjectId(int32_t id) { mObjectId = id; }
    UIElement* GetButton() const { return mButton; }

    // OverheadIconHooks whole, reaching the icon of the moment.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    UIElement* mButton = nullptr;
    int32_t mObjectId = -1;
};
