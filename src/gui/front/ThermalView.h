#pragma once
// The police drone's thermal camera picture in the HUD's thermal view
// window: a render view whose camera hangs 500 units above the followed
// drone, turned with it. Only warm things are drawn (persons, vehicles
// and the flames of burning fire objects within 1000 units, each at its own
// lightness), then three full-target passes add noise and an occasional
// flicker. With the drone's camera off the picture fades to an animated
// noise screen; after 3 seconds without an active drone the window slides
// out. A drone becoming active opens the window, unless the player closed
// it for that drone. The scene is drawn on one frame in three.

#include "platform/kit/KitMath.h"
#include "ui/UIRenderView.h"

#include <array>
#include <memory>

class CQorSlidingDialog;
class EVehicle;
class EVFPoliceDrone;
namespace kit
{
class Technique;
class Texture;
} // namespace kit

class UIThermalView : public UIRenderView
{
public:
    enum TechniqueIndex : int32_t
    {
        kThermal = 0,
        kThermalAlpha,
        kNoise,
        kPost1,
        kPost2,
        kPost3,
        kTechniqueCount,
    };
    static constexpr int32_t kRenderInterval = 3;
    static constexpr float kCameraHeight = 500.0f;
    static constexpr float kRange = 1000.0f;
    static constexpr float kHorizontalFov = 40.0f;
    static constexpr float kCloseAfter = 3.0f;
    static constexpr float kParkingX = -65500.0f;
    static constexpr float kParkingY = 65500.0f;
    static constexpr int32_t kMaxMeshObjects = 1024;
    static constexpr const char* kPerlinNoise = "base:vbase/perlinnoise.dds";
    static constexpr const char* kAlphaNoise = "base:vbase/AlphaNoise256.dds";

    UIThermalView();
    ~UIThermalView() override;

    // UIBase
    bool OnLoaded() override;
    const char* GetClassName() const override { return "UIThermalView"; }
    void Update() override;
    // UIElement
    void Hide() override;
    void Show() override;

    // The police drone with the highest priority (the first of equals in
    // the scene's vehicle map); null for none.
    static EVehicle* FindDrone();
    // The drone's thermal-camera state.
    static EVFPoliceDrone* DroneFunction(const EVehicle* drone);
    // The camera 500 above the drone, turned with it.
    void FollowDrone(const EVehicle& drone);
    // Flies the game's camera to the followed drone in half a second.
    void FlyCameraToDrone();

    // The flicker strength of a timer value: strongest (0.04) at 1, none
    // outside (0, 2).
    static float Flicker(float timer);

    const kit::Vector& GetCameraPosition() const { return mCameraPosition; }
    const kit::Matrix3& GetCameraRotation() const { return mCameraRotation; }
    float GetFade() const { return mFade; }
    float GetOffTime() const { return mOffTime; }
    float GetFlickerTimer() const { return mFlickerTimer; }
    void SetFlickerTimer(float seconds) { mFlickerTimer = seconds; }
    bool IsAutoOpenSuppressed() const { return mSuppressAutoOpen; }
    // Forgets that the view was hidden: an active drone opens it again.
    void AllowAutoOpen() { mSuppressAutoOpen = false; }
    const EVehicle* GetFollowedDrone() const { return mDrone; }
    int32_t GetFrameCounter() const { return mFrameCounter; }

protected:
    void RenderContent() override;

private:
    // The window holding the view (the HUD's thermal view window); null
    // while there is none.
    CQorSlidingDialog* Dialog() const;
    void DrawWarmThings();

    std::array<std::shared_ptr<kit::Technique>, kTechniqueCount> mTechniques;
    std::shared_ptr<kit::Texture> mPerlinNoise;
    std::shared_ptr<kit::Texture> mAlphaNoise;
    kit::Vector mCameraPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mCameraRotation;
    // compared and read only while it is in the scene
    const EVehicle* mDrone = nullptr;
    int32_t mRenderInterval = kRenderInterval;
    int32_t mFrameCounter = 0;
    float mFade = 0.0f;
    float mFlickerTimer = 0.0f;
    float mOffTime = 0.0f;
    bool mSuppressAutoOpen = false;
};
