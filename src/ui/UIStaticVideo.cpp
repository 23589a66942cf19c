/*
 * Plays a video file inside a GUI element. StartVideo opens the player, takes three textures for
 * the brightness and colour planes from a cache shared by all videos, and builds a bitmap whose
 * technique combines them. Update then advances the player, whose plane sink fills the textures,
 * and Draw places the bitmap. StopVideo undoes all this and is the common way out for hiding, the
 * end of the file, the time limit, device resource release and destruction.
 */
#include "ui/UIStaticVideo.h"

#include "audio/AHelper.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitTimer.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"

#include <cstdio>
#include <vector>

namespace
{

struct CachedPlane
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t plane = 0;
    std::shared_ptr<kit::Texture> texture;
};

// A function-local static is created at first use, so the cache does not depend on the
// initialisation order of other files.
std::vector<CachedPlane>& TextureCache()
{
    static std::vector<CachedPlane> cache;
    return cache;
}

// Counts the existing elements, playing or not; when it falls to 0 the destructor empties the
// shared cache.
int32_t gLiveVideos = 0;

bool IsVideoAttribute(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

// The application's raw frame time: the core timer's difference since the
// previous frame, or the engine timer's last step when that is not above 0.
// Frames drawn out of turn (a full-screen video) measure no raw time: they
// advance by the engine timer, which every such frame updates.
float RawFrameTime()
{
    const ICoreTime* time = GetCoreTimeSource();
    const float raw = time != nullptr ? time->GetFrameDelta() : 0.0f;
    return raw > 0.0f ? raw : kit::GetTimer().GetTimeDifference();
}

} // namespace

UIStaticVideo::UIStaticVideo()
{
    ++gLiveVideos;
    kit::GetDeviceCallbacks().onReleaseResources.RegisterCallback(this);
    kit::GetDeviceCallbacks().onRestoreResources.RegisterCallback(this);
    mPlayer.SetPlaneSink(
        [this](int32_t plane, const uint8_t* data, int32_t width, int32_t)
        {
            // mPlaneTextures is empty before StartVideo fills it and after StopVideo, so planes
            // arriving then are dropped.
            if (plane >= 0 && plane < 3 && mPlaneTextures[plane] != nullptr)
                mPlaneTextures[plane]->UpdateLevel0(data, width);
        });
}

UIStaticVideo::~UIStaticVideo()
{
    StopVideo();
    kit::GetDeviceCallbacks().onReleaseResources.DeregisterCallback(this);
    kit::GetDeviceCallbacks().onRestoreResources.DeregisterCallback(this);
    // StopVideo closes the player only while mPlaying is set; this call closes it in any case.
    mPlayer.Close();
    if (--gLiveVideos == 0)
        EmptyTextureCache();
}

int32_t UIStaticVideo::GetCachedTextureCount()
{
    return static_cast<int32_t>(TextureCache().size());
}

// Drops only the cache's references. A playing video holds its own in mPlaneTextures, so its
// textures live on until it stops.
void UIStaticVideo::EmptyTextureCache()
{
    TextureCache().clear();
}

int32_t UIStaticVideo::GetLiveCount()
{
    return gLiveVideos;
}

// The plane number is part of the key because both colour planes have the same size and would
// otherwise share one texture. A 1280 x 720 video with 640 x 360 colour planes thus takes three
// entries, and a later video of that size reuses them.
std::shared_ptr<kit::Texture> UIStaticVideo::CachedTexture(int32_t width, int32_t height, int32_t plane)
{
    for (const CachedPlane& entry : TextureCache())
    {
        if (entry.width == width && entry.height == height && entry.plane == plane)
            return entry.texture;
    }
    // The longest name fits: 21 characters of prefix, three numbers of at most 11, two underscores
    // and the terminator make 57.
    char name[64];
    std::snprintf(name, sizeof(name), "video_cached_texture_%d_%d_%d", width, height, plane);
    std::shared_ptr<kit::Texture> texture =
        kit::GetTextureManager().CreateTexture(name, width, height, kit::TextureFormat::L8);
    TextureCache().push_back({width, height, plane, texture});
    return texture;
}

bool UIStaticVideo::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (!context.IsEmpty())
        return UISelectable::ProcessAttribute(context, name, value);
    if (IsVideoAttribute(name, u"source"))
        mSource = BLWString(value);
    else if (IsVideoAttribute(name, u"fitratio"))
        mFitRatio = ParseBool(value);
    else if (IsVideoAttribute(name, u"virtualcoords"))
        mVirtualCoords = ParseBool(value);
    else
        return UISelectable::ProcessAttribute(context, name, value);
    return true;
}

bool UIStaticVideo::StartVideo(float timeLimit, int32_t stopSound)
{
    mElapsed = 0.0f;
    mTimeLimit = 0.0f;
    mStopSound = -1;
    if (mSource.Length() == 0)
        return false;
    if (mPlaying)
        StopVideo();

    BLWString path = mSource;
    if (BLFileSystem* files = BLFileSystem::GetInstance())
        path = files->TransformFilename(mSource);
    // The second argument is true only with a time limit. Without one the video runs until the
    // player closes at the end of the file, which Update notices.
    mPlaying = mPlayer.Open(path, timeLimit > 0.0f);
    if (!mPlaying)
    {
        ConsolePrintf("?UIStaticVideo::StartVideo(): failed open video file '%S'", mSource.GetText());
        return false;
    }
    mTimeLimit = timeLimit;
    mStopSound = stopSound;
    if (timeLimit > kLoopLength)
        mPlayer.SetLoopWindow(0.0f, kLoopLength);

    // A file without a picture skips this block and still counts as started; mTarget stays null
    // and Draw shows nothing.
    if (mPlayer.HasVideo())
    {
        if (mPreDecodeTime > 0.0f)
            mPlayer.PreDecode(mPreDecodeTime);
        const int32_t lumaWidth = mPlayer.GetLumaWidth();
        const int32_t lumaHeight = mPlayer.GetLumaHeight();
        mPlaneTextures[0] = CachedTexture(lumaWidth, lumaHeight, 0);
        mPlaneTextures[1] = CachedTexture(mPlayer.GetChromaWidth(), mPlayer.GetChromaHeight(), 1);
        mPlaneTextures[2] = CachedTexture(mPlayer.GetChromaWidth(), mPlayer.GetChromaHeight(), 2);

        BitmapManager* bitmaps = BitmapManager::GetInstance();
        mTarget = bitmaps != nullptr ? bitmaps->CreateFromTexture(mPlaneTextures[0]) : nullptr;
        if (mTarget == nullptr)
        {
            // the video runs on without a picture until it ends or stops
            ConsolePrintf("?UIStaticVideo::StartVideo(): failed to create target buffer");
            return false;
        }

        // Cached textures may still hold the last picture of an earlier video, so they are painted
        // black first: brightness 0, and 128 in both colour planes, which means no colour. One
        // buffer of the brightness plane's size serves all three, which relies on the colour
        // planes being no larger.
        std::vector<uint8_t> scratch(static_cast<size_t>(lumaWidth) * static_cast<size_t>(lumaHeight), 0);
        if (mPlaneTextures[0] != nullptr)
            mPlaneTextures[0]->UpdateLevel0(scratch.data(), lumaWidth);
        std::fill(scratch.begin(), scratch.end(), uint8_t{128});
        for (int32_t plane = 1; plane < 3; ++plane)
        {
            if (mPlaneTextures[plane] != nullptr)
                mPlaneTextures[plane]->UpdateLevel0(scratch.data(), mPlayer.GetChromaWidth());
        }

        std::shared_ptr<kit::Technique> technique =
            kit::GetShaderLibraryManager().CreateTechnique("yuv_converter", "", 2);
        if (technique != nullptr)
        {
            // The bitmap was created from the brightness plane alone; the technique gets all
            // three, with the plane number as the texture slot.
            for (int32_t plane = 0; plane < 3; ++plane)
                technique->SetTexture(plane, mPlaneTextures[plane]);
            mTarget->SetTechnique(technique);
        }

        float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
        // The picture may fill only part of the decoded frame. The fractions are scaled to pixels:
        // for 1080 picture lines in a frame of 1088, y1 is 1080/1088 and the lower edge becomes
        // 1080.
        mPlayer.GetPictureRect(x0, y0, x1, y1);
        const auto w = static_cast<float>(lumaWidth);
        const auto h = static_cast<float>(lumaHeight);
        mTarget->SetSourceRect(x0 * w, y0 * h, x1 * w, y1 * h);
        mTarget->SetAuxFlags(0, 0);
        mTarget->SetVisible(true);
    }
    ConsolePrintf("?UIStaticVideo::StartVideo(): successfully opened video file '%S'", mSource.GetText());
    return true;
}

// Can be called at any time, also twice: each part checks its own state and resets it.
void UIStaticVideo::StopVideo()
{
    // The cache keeps its own references, so the plane textures survive this and the next start
    // can use them again.
    for (std::shared_ptr<kit::Texture>& texture : mPlaneTextures)
        texture.reset();
    kit::GetTextureManager().PurgeUnusedResources();
    if (mTarget != nullptr)
    {
        if (const std::shared_ptr<kit::Technique>& technique = mTarget->GetTechnique())
        {
            // The technique would otherwise go on holding the plane textures for as long as
            // anything else holds the technique.
            for (int32_t plane = 0; plane < 3; ++plane)
                technique->SetTexture(plane, nullptr);
        }
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->ReleaseBitmap(mTarget);
        mTarget = nullptr;
    }
    // Only a positive value names a sample to stop; -1 stands for none.
    if (mStopSound > 0)
    {
        if (AHelper* helper = AHelper::GetInstance())
            helper->StopSample(mStopSound);
        mStopSound = -1;
    }
    if (mPlaying)
    {
        mPlayer.Close();
        // Read after Close, so the player has to keep its statistics when it closes.
        const VideoPlayer::Statistics stats = mPlayer.GetStatistics();
        ConsolePrintf(
            "UIStaticVideo: Playback stopped; %d decodings, time taken: min=%.1f, max=%.1f, avg=%.1f ms",
            stats.mCount, static_cast<double>(stats.mMin), static_cast<double>(stats.mMax),
            static_cast<double>(stats.mMean));
        mPlaying = false;
    }
}

void UIStaticVideo::Pause()
{
    if (mPlayer.IsOpen())
        mPlayer.Pause();
}

void UIStaticVideo::Resume()
{
    if (mPlayer.IsOpen())
        mPlayer.Resume();
}

void UIStaticVideo::Update()
{
    if (mPlaying)
    {
        if (mPlayer.IsOpen())
        {
            const float dt = RawFrameTime();
            mPlayer.Update(dt);
            mElapsed += dt;
            // A limit of 0 never stops the video. The check follows the addition, so the frame
            // that reaches the limit is also the one that stops it.
            if (mTimeLimit > 0.0f && mElapsed >= mTimeLimit)
                StopVideo();
        }
        else
        {
            StopVideo(); // the file ended
        }
    }
    UISelectable::Update();
}

int32_t UIStaticVideo::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping || mTarget == nullptr)
        return order;
    UIRenderState derived;
    DeriveState(parentState, derived);
    float x = derived.GetLeft();
    float y = derived.GetTop();
    float width = mState.GetWidth();
    float height = mState.GetHeight();
    if (mVirtualCoords)
    {
        // a 1280 x 720 screen's size in GUI units: it fills the same part
        // of the screen at every resolution
        width = width * UIRenderState::kVirtualWidth / kVirtualWidth;
        height = height * UIRenderState::kVirtualHeight / kVirtualHeight;
    }
    if (mFitRatio)
    {
        const float videoRatio = mPlayer.GetAspectRatio();
        // Written as negated comparisons so that NaN is caught as well as zero and negative
        // values; the divisions below need all three above 0.
        if (!(height > 0.0f) || !(width > 0.0f) || !(videoRatio > 0.0f))
        {
            // an empty box shows nothing
            mTarget->SetVisible(false);
            return order;
        }
        const float boxRatio = width / height;
        if (boxRatio > videoRatio)
        {
            // The box is wider than the video, so the height stays and bars are left at the sides.
            // A 400 x 100 box with a video ratio of 2 has a ratio of 4: the width becomes 200 and
            // x moves by 100.
            const float fitted = width * videoRatio / boxRatio;
            x += (width - fitted) * 0.5f;
            width = fitted;
        }
        else
        {
            // The box is narrower or equal, so the width stays. A 400 x 400 box with a video ratio
            // of 2 gives a height of 200 and moves y by 100; equal ratios change nothing.
            const float fitted = height * boxRatio / videoRatio;
            y += (height - fitted) * 0.5f;
            height = fitted;
        }
    }
    // a scaled picture may reach beyond the element's own rectangle
    if (mVirtualCoords)
        derived.SetNoClip();
    derived.DrawBitmap(mTarget, x, y, width, height,
                       BLColor(uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{255}), false);
    // the drawn part of the picture, mapped into the picture's place in the
    // decoded frame
    float baseWidth = 0.0f, baseHeight = 0.0f;
    mTarget->GetBaseSize(baseWidth, baseHeight);
    if (baseWidth > 0.0f && baseHeight > 0.0f)
    {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        mTarget->GetSourceRect(left, top, right, bottom);
        float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
        mPlayer.GetPictureRect(x0, y0, x1, y1);
        // Must run once after DrawBitmap, since mapping a rectangle already mapped would shrink it
        // again. With a base height of 1088 and 1080 picture lines, 1088 maps to 1080 and 544 to
        // 540.
        const auto mapX = [&](float u) { return (x0 + u / baseWidth * (x1 - x0)) * baseWidth; };
        const auto mapY = [&](float v) { return (y0 + v / baseHeight * (y1 - y0)) * baseHeight; };
        mTarget->SetSourceRect(mapX(left), mapY(top), mapX(right), mapY(bottom));
    }
    mTarget->SetLayer(order);
    return order + 1;
}

// Stops playback instead of only hiding the bitmap, so the video does not continue where it was.
void UIStaticVideo::HideDrawnObjects()
{
    StopVideo();
}

void UIStaticVideo::Hide()
{
    UISelectable::Hide();
    StopVideo();
}

// Opens the file anew, with no time limit and no sound to stop, whatever an earlier StartVideo was
// given.
void UIStaticVideo::Show()
{
    UISelectable::Show();
    StartVideo(0.0f, -1);
}

void UIStaticVideo::OnHandleCallback(kit::Callback& callback)
{
    // Both device callbacks arrive here and are told apart by address. On release the video stops
    // first and the cache is emptied after it, so neither keeps a texture. Restoring does nothing:
    // the video stays stopped, and the next StartVideo creates new textures.
    if (&callback == &kit::GetDeviceCallbacks().onReleaseResources)
    {
        StopVideo();
        EmptyTextureCache();
    }
}
