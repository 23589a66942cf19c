// The off-screen backend: a GL 3.3 core context of EGL without a surface
// (Mesa's surfaceless platform, else the default display), drawing into the
// frame drawer's own framebuffer. It needs no display; with Mesa's llvmpipe
// it needs no GPU either. Nobody looks at its pictures unless they are read
// back, so by default it draws a picture only when it is read.

#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitInput.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>
#include <dlfcn.h>

namespace kit
{

namespace
{

class OffscreenBackend : public RenderBackend
{
public:
    OffscreenBackend(std::unique_ptr<HeadlessBackend> settings, OffscreenDrawing drawing)
        : mSettings(std::move(settings))
    {
        mDrawer.SetDrawOnRead(drawing == OffscreenDrawing::kWhenRead);
    }
    ~OffscreenBackend() override { Close(); }

    const char* GetName() const override { return "offscreen"; }

    bool Open(const VideoConfig& config) override
    {
        mReason.clear();
        if (config.width < 1 || config.height < 1 || config.width > 16384 || config.height > 16384)
            return false;
        if (!OpenContext())
        {
            Close();
            return false;
        }
        std::string error;
        if (!mDrawer.Init(config.width, config.height, error))
        {
            mReason = error;
            Close();
            return false;
        }
        return mSettings->Open(config);
    }

    void Close() override
    {
        if (mContext != EGL_NO_CONTEXT)
        {
            eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext);
            mDrawer.Shutdown();
            eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(mDisplay, mContext);
            mContext = EGL_NO_CONTEXT;
        }
        // the display stays initialised for the process: terminating it
        // unloads the driver, and a driver loaded again for the next
        // context costs a second or more
        mDisplay = EGL_NO_DISPLAY;
        mSettings->Close();
    }

    void GetAdapterModes(std::vector<VideoMode>& out) const override { mSettings->GetAdapterModes(out); }
    bool GetCurrentAdapterMode(VideoMode& out) const override
    {
        return mSettings->GetCurrentAdapterMode(out);
    }
    bool SetGammaRamp(float red, float green, float blue) override
    {
        return mSettings->SetGammaRamp(red, green, blue);
    }
    bool PollEvents(InputDeviceManager& input, int64_t frame) override
    {
        return mSettings->PollEvents(input, frame);
    }
    bool IsDeviceUsable() const override { return mContext != EGL_NO_CONTEXT; }

    void Present(const FrameRecord& frame) override
    {
        mSettings->Present(frame);
        if (mContext == EGL_NO_CONTEXT)
            return;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext);
        mDrawer.Draw(frame);
        // Without a surface there is no swap to end the frame: the driver
        // would hold every frame's commands, and the stream buffers each one
        // replaced, until something reads pixels, growing a couple of MB a
        // frame. The flush hands the frame over as a swap does.
        glFlush();
    }

    bool ReadBackBuffer(Image& out) const override
    {
        if (mContext == EGL_NO_CONTEXT || mSettings->GetPresentedCount() == 0)
            return false;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext);
        return mDrawer.ReadPixels(out);
    }

    int64_t GetPicturesDrawn() const override { return mDrawer.GetPicturesDrawn(); }
    void SetPassTiming(bool on) override
    {
        if (mContext == EGL_NO_CONTEXT)
            return;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext);
        mDrawer.SetPassTiming(on);
    }
    void GetPassTimes(std::vector<PassTime>& out) override
    {
        out.clear();
        if (mContext == EGL_NO_CONTEXT)
            return;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext);
        mDrawer.GetPassTimes(out);
    }

    std::string GetUnavailableReason() const override { return mReason; }

private:
    bool OpenContext()
    {
        // the loader stops the program when it finds no EGL library: ask first
        void* library = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
        {
            mReason = "no EGL library (libEGL.so.1; install libegl1 and libegl-mesa0)";
            return false;
        }
        dlclose(library);
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        const bool surfaceless = clientExtensions != nullptr &&
                                 std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") != nullptr;
        if (surfaceless)
        {
            auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT"));
            if (getPlatformDisplay != nullptr)
                mDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        if (mDisplay == EGL_NO_DISPLAY)
            mDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        // initialising a display again only counts up; it is never
        // terminated (see Close)
        EGLint major = 0;
        EGLint minor = 0;
        if (mDisplay == EGL_NO_DISPLAY || !eglInitialize(mDisplay, &major, &minor))
        {
            mDisplay = EGL_NO_DISPLAY;
            mReason = "no EGL display (install libegl-mesa0 and libgl1-mesa-dri)";
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_API))
        {
            mReason = "the EGL driver offers no desktop OpenGL";
            return false;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        mContext = eglCreateContext(mDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (mContext == EGL_NO_CONTEXT)
        {
            mReason = "the EGL driver makes no OpenGL 3.3 core context without a surface";
            return false;
        }
        if (!eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext))
        {
            mReason = "the OpenGL context cannot be made current";
            return false;
        }
        return true;
    }

    std::unique_ptr<HeadlessBackend> mSettings;
    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLContext mContext = EGL_NO_CONTEXT;
    mutable GLFrameDrawer mDrawer;
    std::string mReason;
};

} // namespace

std::unique_ptr<RenderBackend> CreateOffscreenBackend(std::unique_ptr<HeadlessBackend> settings,
                                                      OffscreenDrawing drawing)
{
    if (!settings)
        settings = std::make_unique<HeadlessBackend>();
    return std::make_unique<OffscreenBackend>(std::move(settings), drawing);
}

} // namespace kit
