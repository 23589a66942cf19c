#pragma once
// An Ogg Theora video (with its Vorbis sound, when wanted) inside a GUI
// element. The element owns a VideoPlayer, advances it by the raw frame time
// in its update, and shows the current picture's three planes (Y, Cb, Cr,
// one-byte textures) through one screen bitmap whose "yuv_converter"
// technique turns them into colour on the graphics card. Showing the
// element starts the video; hiding it, the time limit, the end of the file
// and the device's release of its resources stop it.
//
// The plane textures are shared by every video element through a cache of
// {width, height, plane}; the last element to go empties it.

#include "platform/kit/KitDeviceCallbacks.h"
#include "ui/UISelectable.h"
#include "ui/VideoPlayer.h"

#include <memory>

class ManagedBitmap;
namespace kit
{
class Texture;
}

class UIStaticVideo : public UISelectable, public kit::CallbackHandler
{
public:
    // A picture wider than the box (or taller) is scaled for this screen.
    static constexpr float kVirtualWidth = 1280.0f;
    static constexpr float kVirtualHeight = 720.0f;
    // A time limit above this loops the first stretch of that length.
    static constexpr float kLoopLength = 20.0f;

    UIStaticVideo();
    ~UIStaticVideo() override;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    const char* GetClassName() const override { return "UIStaticVideo"; }
    bool OnLoaded() override { return true; }
    void Update() override;

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;
    void Hide() override;
    void Show() override;

    // kit::CallbackHandler: the device's release stops the video and empties
    // the texture cache; its restore is ignored.
    void OnHandleCallback(kit::Callback& callback) override;

    // Takes effect at the next start.
    void SetSource(const BLWString& source) { mSource = source; }
    const BLWString& GetSource() const { return mSource; }
    // Starts the source from its beginning. A limit above 0 stops after that
    // many seconds and plays without the file's own sound; a sound handle
    // above 0 is stopped with the video. True when the video opened and its
    // picture resources exist.
    bool StartVideo(float timeLimit = 0.0f, int32_t stopSound = -1);
    void StopVideo();
    bool IsPlaying() const { return mPlaying; }
    void Pause();
    void Resume();

    // Seconds of video decoded before playback starts (set by the owner).
    void SetPreDecodeTime(float seconds) { mPreDecodeTime = seconds; }
    float GetPreDecodeTime() const { return mPreDecodeTime; }
    bool GetFitRatio() const { return mFitRatio; }
    bool GetVirtualCoords() const { return mVirtualCoords; }
    float GetElapsed() const { return mElapsed; }
    float GetTimeLimit() const { return mTimeLimit; }
    int32_t GetStopSound() const { return mStopSound; }
    ManagedBitmap* GetTarget() const { return mTarget; }
    const VideoPlayer& GetPlayer() const { return mPlayer; }
    VideoPlayer& GetPlayer() { return mPlayer; }
    const std::shared_ptr<kit::Texture>& GetPlaneTexture(int32_t plane) const
    {
        return mPlaneTextures[plane];
    }

    // The shared plane textures.
    static int32_t GetCachedTextureCount();
    static void EmptyTextureCache();
    static int32_t GetLiveCount();

private:
    static std::shared_ptr<kit::Texture> CachedTexture(int32_t width, int32_t height, int32_t plane);

    BLWString mSource;
    bool mFitRatio = false;
    bool mVirtualCoords = false;
    ManagedBitmap* mTarget = nullptr; // owned
    VideoPlayer mPlayer;
    std::shared_ptr<kit::Texture> mPlaneTextures[3];
    bool mPlaying = false;
    float mElapsed = 0.0f;
    float mTimeLimit = 0.0f;
    int32_t mStopSound = -1;
    float mPreDecodeTime = 0.0f;
};
