// The window backend: an SDL2 window with a GL 3.3 core context. Frames are
// drawn into the frame drawer's framebuffer and copied to the window; SDL2's
// events feed the kit's input devices.

#include "platform/kit/KitCursor.h"
#include "platform/kit/KitError.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace kit
{

namespace
{

// SDL scancodes to the kit's key names.
struct ScancodeName
{
    SDL_Scancode scancode;
    const char* name;
};

// Keys whose names can't be computed from a run of scancodes; KitKeyCode handles letters, digits
// and F1 to F12 itself. It takes the first row that matches, so a second row for the same scancode
// would have no effect. The names written as \x escapes are single bytes and must stay escapes, or
// the encoding of the source file would change them.
const ScancodeName kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_RETURN, "Return"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PgUp"},
    {SDL_SCANCODE_PAGEDOWN, "PgDown"},
    {SDL_SCANCODE_LCTRL, "LCtrl"},
    {SDL_SCANCODE_RCTRL, "RCtrl"},
    {SDL_SCANCODE_LSHIFT, "LShift"},
    {SDL_SCANCODE_RSHIFT, "RShift"},
    {SDL_SCANCODE_LALT, "LAlt"},
    {SDL_SCANCODE_RALT, "RAlt"},
    {SDL_SCANCODE_MINUS, "-"},
    {SDL_SCANCODE_SLASH, "/"},
    {SDL_SCANCODE_BACKSLASH, "\\"},
    {SDL_SCANCODE_EQUALS, "="},
    {SDL_SCANCODE_COMMA, ","},
    {SDL_SCANCODE_PERIOD, "."},
    {SDL_SCANCODE_NONUSBACKSLASH, "<"},
    {SDL_SCANCODE_LEFTBRACKET, "\xDC"},
    {SDL_SCANCODE_SEMICOLON, "\xD6"},
    {SDL_SCANCODE_APOSTROPHE, "\xC4"},
    {SDL_SCANCODE_GRAVE, "\xDF"},
    {SDL_SCANCODE_KP_ENTER, "Enter"},
    {SDL_SCANCODE_KP_0, "NP0"},
    {SDL_SCANCODE_KP_1, "NP1"},
    {SDL_SCANCODE_KP_2, "NP2"},
    {SDL_SCANCODE_KP_3, "NP3"},
    {SDL_SCANCODE_KP_4, "NP4"},
    {SDL_SCANCODE_KP_5, "NP5"},
    {SDL_SCANCODE_KP_6, "NP6"},
    {SDL_SCANCODE_KP_7, "NP7"},
    {SDL_SCANCODE_KP_8, "NP8"},
    {SDL_SCANCODE_KP_9, "NP9"},
    {SDL_SCANCODE_KP_PLUS, "NP+"},
    {SDL_SCANCODE_KP_MINUS, "NP-"},
    {SDL_SCANCODE_KP_PERIOD, "NP."},
    {SDL_SCANCODE_KP_DIVIDE, "NP/"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_INSERT, "Insert"},
};

// Goes by scancode, the key's place on the board, so the user's keyboard layout doesn't change the
// result. A scancode without a name gives -1, which PollEvents drops.
int32_t KitKeyCode(SDL_Scancode scancode)
{
    // SDL numbers the letters without gaps: SDL_SCANCODE_C lies 2 after SDL_SCANCODE_A, so 'A' + 2
    // gives "C".
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return FindKeyCode(std::string(1, static_cast<char>('A' + (scancode - SDL_SCANCODE_A))));
    // SDL places 0 after 9, not before 1, so the run covers 1 to 9 and 0 needs its own test below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return FindKeyCode(std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1))));
    if (scancode == SDL_SCANCODE_0)
        return FindKeyCode("0");
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    {
        char name[8];
        std::snprintf(name, sizeof name, "F%d", 1 + (scancode - SDL_SCANCODE_F1));
        return FindKeyCode(name);
    }
    for (const ScancodeName& entry : kScancodes)
    {
        if (entry.scancode == scancode)
            return FindKeyCode(entry.name);
    }
    return -1;
}

// Owns the window, its GL context and the SDL cursors. It is also the system cursor's output: Open
// registers it there and Close takes it back, so the cursor code holds a plain pointer to this
// object in between.
class WindowBackend : public RenderBackend, public CursorOutput
{
public:
    // Close also withdraws this object as cursor output, so no pointer to it stays there after
    // destruction.
    ~WindowBackend() override { Close(); }

    const char* GetName() const override { return "window"; }

    // Expects that no window is open, since the old handles are overwritten. A size outside 1 to
    // 16384 fails with an empty reason; the later failures leave their text in mReason. From the
    // window's creation on, each failure calls Close to undo the steps already done.
    bool Open(const VideoConfig& config) override
    {
        mReason.clear();
        if (config.width < 1 || config.height < 1 || config.width > 16384 || config.height > 16384)
            return false;
        if (!StartVideo())
            return false;
        // the GL library stays loaded for the process like the video (one
        // load more than the windows hold): unloading it unloads the driver
        if (!mGLLoaded)
            mGLLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
        // This flag is SDL's real fullscreen, which switches the display's mode to fit the window,
        // unlike the desktop variant that keeps the desktop's mode.
        if (config.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN;
        const std::string title = config.title.empty() ? "Vantorix 4100" : config.title;
        mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width, config.height, flags);
        if (mWindow == nullptr)
        {
            // The error text is fetched before Close, whose own SDL calls could replace it. The
            // same order holds for the context below.
            mReason = std::string("SDL2 makes no OpenGL window: ") + SDL_GetError();
            Close();
            return false;
        }
        mContext = SDL_GL_CreateContext(mWindow);
        if (mContext == nullptr)
        {
            mReason = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            Close();
            return false;
        }
        // The interval applies to the current context, which SDL_GL_CreateContext has just set.
        // The result isn't checked, so a driver that refuses vsync doesn't make Open fail.
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        std::string error;
        if (!mDrawer.Init(config.width, config.height, error))
        {
            mReason = error;
            Close();
            return false;
        }
        // the system cursor shows over this window from now on
        GetSystemCursor().SetOutput(this);
        return true;
    }

    // Works on a half-opened backend and may be called again: handles are tested before use and
    // set to null afterwards. The context goes before the window it was made for.
    void Close() override
    {
        if (mContext != nullptr)
        {
            // GL calls act on the current context, and another one may have been made current
            // since. The drawer therefore shuts down after this call and before the context is
            // deleted.
            SDL_GL_MakeCurrent(mWindow, mContext);
            mDrawer.Shutdown();
            SDL_GL_DeleteContext(mContext);
            mContext = nullptr;
        }
        // Another output may have been registered in the meantime; clearing without this test
        // would cut that one off.
        if (GetSystemCursor().GetOutput() == this)
            GetSystemCursor().SetOutput(nullptr);
        for (const auto& [id, cursor] : mCursors)
            SDL_FreeCursor(cursor);
        mCursors.clear();
        if (mWindow != nullptr)
        {
            SDL_DestroyWindow(mWindow);
            mWindow = nullptr;
        }
        // SDL's video stays started for the process: quitting it unloads the
        // display libraries, whose last allocations then show as leaks
    }

    void GetAdapterModes(std::vector<VideoMode>& out) const override
    {
        out.clear();
        // A mode query may come before Open and so be the first to start SDL's video, which
        // changes members; hence the cast in a const method. On failure the list stays empty.
        if (!const_cast<WindowBackend*>(this)->StartVideo())
            return;
        // Modes are those of display 0, the first one. SDL returns a negative number on error, so
        // the loop doesn't run.
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) == 0)
                out.push_back(VideoMode{mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)),
                                        mode.refresh_rate});
        }
    }

    // Reports the desktop's own mode, even while a fullscreen window has switched the display to
    // another. On failure out is left as it was.
    bool GetCurrentAdapterMode(VideoMode& out) const override
    {
        SDL_DisplayMode mode;
        if (!const_cast<WindowBackend*>(this)->StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return false;
        out =
            VideoMode{mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
        return true;
    }

    bool SetGammaRamp(float red, float green, float blue) override
    {
        // Written as !(x > 0) so that NaN is refused too; x <= 0 is false for NaN and would let it
        // through.
        if (mWindow == nullptr || !(red > 0.0f) || !(green > 0.0f) || !(blue > 0.0f))
            return false;
        Uint16 ramps[3][256];
        const float gammas[3] = {red, green, blue};
        // Each channel gets 256 entries of 16 bits. A gamma of 1.0 yields the identity ramp, so
        // {1, 1, 1} leaves the colors unchanged.
        for (int c = 0; c < 3; ++c)
            SDL_CalculateGammaRamp(gammas[c], ramps[c]);
        return SDL_SetWindowGammaRamp(mWindow, ramps[0], ramps[1], ramps[2]) == 0;
    }

    // BeginFrame and BeginPoll must come before the first event is fed. A quit event doesn't end
    // the loop, so events queued behind it are still handled; the return value is false from then
    // on.
    bool PollEvents(InputDeviceManager& input, int64_t /*frame*/) override
    {
        input.BeginFrame();
        Keyboard& keyboard = input.GetKeyboard();
        Mouse& mouse = input.GetMouse();
        mKeyFeed.BeginPoll(keyboard);
        SDL_Event event;
        while (NextEvent(event))
        {
            switch (event.type)
            {
            case SDL_QUIT:
                mCloseRequested = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            {
                const int32_t code = KitKeyCode(event.key.keysym.scancode);
                // Repeats that the system sends for a held key arrive as SDL_KEYDOWN and are fed
                // like first presses.
                if (code >= 0)
                    mKeyFeed.Feed(keyboard, code, event.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEMOTION:
                mouse.SetPosition(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            {
                // the kit's buttons: left, right, middle
                const int32_t button = event.button.button == SDL_BUTTON_LEFT     ? 0
                                       : event.button.button == SDL_BUTTON_RIGHT  ? 1
                                       : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                                  : -1;
                // every event reaches the mouse's button listeners
                if (button >= 0)
                    mouse.SetButtonDown(button, event.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                mouse.AddWheel(static_cast<float>(event.wheel.y));
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                {
                    // keys let go while another window has the focus never
                    // reach us: release everything
                    keyboard.Reset();
                    // Keys still waiting in the feed are dropped as well; otherwise they could
                    // come through after the reset.
                    mKeyFeed.Clear();
                    for (int32_t b = 0; b < Mouse::kButtonCount; ++b)
                        mouse.SetButtonDown(b, false);
                }
                break;
            default:
                break;
            }
        }
        return !mCloseRequested;
    }

    // The next event of this poll. A mouse button pressed or let go after
    // keys that still wait in the key feed waits with everything after it
    // until those keys are through: a name typed quickly and a click on the
    // next field reach the game in that order, and no letter lands in the
    // field the click moved to.
    bool NextEvent(SDL_Event& event)
    {
        if (mKeyFeed.GetPendingCount() > 0)
        {
            // SDL_PeepEvents doesn't gather new input itself, so the queue is filled first.
            SDL_PumpEvents();
            SDL_Event next;
            // SDL_PEEKEVENT leaves the event in the queue. With a key pending and the queue
            // holding button down, motion, key, the false return ends this poll before the button,
            // and all three are met in the same order by the next PollEvents.
            if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                (next.type == SDL_MOUSEBUTTONDOWN || next.type == SDL_MOUSEBUTTONUP))
                return false;
        }
        return SDL_PollEvent(&event) != 0;
    }

    bool IsDeviceUsable() const override { return mContext != nullptr; }

    void Present(const FrameRecord& frame) override
    {
        if (mContext == nullptr)
            return;
        // GL and the swap need this window's context, and other code may have made a different one
        // current since the last frame.
        SDL_GL_MakeCurrent(mWindow, mContext);
        mDrawer.Draw(frame);
        int width = 0;
        int height = 0;
        // The drawable is measured in pixels and need not match the size the drawer was set up
        // with; asking on each frame lets the copy follow the window.
        SDL_GL_GetDrawableSize(mWindow, &width, &height);
        mDrawer.BlitToScreen(width, height);
        SDL_GL_SwapWindow(mWindow);
        ++mPresented;
    }

    bool ReadBackBuffer(Image& out) const override
    {
        // Before the first Present there is no drawn frame to read.
        if (mContext == nullptr || mPresented == 0)
            return false;
        SDL_GL_MakeCurrent(mWindow, mContext);
        return mDrawer.ReadPixels(out);
    }

    int64_t GetPicturesDrawn() const override { return mDrawer.GetPicturesDrawn(); }

    std::string GetUnavailableReason() const override { return mReason; }

    // The system cursor: SDL2 cursors made from the kit's pictures when
    // first shown, kept until the kit forgets them or the window closes.
    void SetCursor(uint32_t id, const CursorImage* image) override
    {
        if (mWindow == nullptr)
            return;
        // SDL owns its default cursor, so it is kept out of mCursors and not freed here.
        if (id == 0 || image == nullptr)
        {
            SDL_SetCursor(SDL_GetDefaultCursor());
            return;
        }
        // The id alone decides: new pixels under a known id are ignored until ForgetCursor has
        // removed the old cursor.
        auto found = mCursors.find(id);
        if (found == mCursors.end())
        {
            // The surface borrows the image's memory instead of copying it, so rgba must hold
            // width * height * 4 bytes: a 32 by 32 picture has rows of 128 bytes and needs 4096.
            // SDL copies the pixels into the cursor, which is why the surface can be freed right
            // after.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint8_t*>(image->rgba.data()), image->width, image->height, 32, image->width * 4,
                SDL_PIXELFORMAT_RGBA32);
            SDL_Cursor* cursor = surface != nullptr
                                     ? SDL_CreateColorCursor(surface, image->hotspotX, image->hotspotY)
                                     : nullptr;
            if (surface != nullptr)
                SDL_FreeSurface(surface);
            // The cursor shown before stays, and as nothing is stored the next call with this id
            // tries again.
            if (cursor == nullptr)
                return;
            found = mCursors.emplace(id, cursor).first;
        }
        SDL_SetCursor(found->second);
    }

    void ForgetCursor(uint32_t id) override
    {
        const auto found = mCursors.find(id);
        if (found == mCursors.end())
            return;
        // SDL goes back to its default cursor if the freed one is in use.
        SDL_FreeCursor(found->second);
        mCursors.erase(found);
    }

    void ShowCursor(bool shown) override
    {
        if (mWindow != nullptr)
            SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }

    void WarpPointer(int32_t x, int32_t y) override
    {
        // Coordinates are relative to the window. SDL normally queues a motion event for the warp,
        // which PollEvents then passes to the mouse.
        if (mWindow != nullptr)
            SDL_WarpMouseInWindow(mWindow, x, y);
    }

    // Reads SDL's key state directly and so sees keys that still wait in mKeyFeed. The return
    // value says whether the state could be read; the answer is in down. Pass a valid code: -1
    // would match a held key that has no name.
    bool ReadKeyNow(int32_t code, bool& down) override
    {
        if (mWindow == nullptr)
            return false;
        // Pumping brings the state up to date but leaves the events queued, so PollEvents still
        // gets them.
        SDL_PumpEvents();
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        down = false;
        // Walks scancodes rather than translating code back, since KitKeyCode works one way. Names
        // are looked up for held keys alone.
        for (int scancode = 0; scancode < count; ++scancode)
        {
            if (state[scancode] != 0 && KitKeyCode(static_cast<SDL_Scancode>(scancode)) == code)
                down = true;
        }
        return true;
    }

private:
    // Tries once per backend and keeps the outcome. Later calls repeat it, copying the failure
    // into mReason again because Open clears that text.
    bool StartVideo()
    {
        if (mVideoStarted)
        {
            if (!mVideoFailure.empty())
                mReason = mVideoFailure;
            return mVideoFailure.empty();
        }
        // Set before the attempt, so that a failure is remembered as well and not tried again.
        mVideoStarted = true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            mVideoFailure = mReason = std::string("no display for SDL2 (") + SDL_GetError() + ")";
            return false;
        }
        // without a display SDL2 falls back to drivers that show nothing; a
        // window that nobody sees is not what "window" asks for
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const std::string name = driver != nullptr ? driver : "";
        // A driver that shows nothing passes if it was asked for by name. With SDL_VIDEODRIVER
        // unset, "dummy" is refused; with it set to "dummy", it is accepted. The whole string is
        // compared, so a list such as "x11,dummy" that ends up on "dummy" is refused.
        if ((name == "offscreen" || name == "dummy") && (asked == nullptr || name != asked))
        {
            mVideoFailure = mReason =
                "no display (SDL2 finds no X11, Wayland or KMS/DRM display; without one "
                "use VX_KIT_BACKEND=offscreen)";
            return false;
        }
        return true;
    }

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    bool mVideoStarted = false;
    bool mGLLoaded = false;
    std::string mVideoFailure;
    // Set by SDL_QUIT and not reset, so later polls report false too.
    bool mCloseRequested = false;
    KeyEventFeed mKeyFeed;
    int64_t mPresented = 0;
    // Mutable gives const methods such as ReadBackBuffer a drawer they can call without
    // restriction.
    mutable GLFrameDrawer mDrawer;
    std::string mReason;
    // Owns the cursors by the kit's id; an entry's cursor is freed in ForgetCursor or Close.
    std::map<uint32_t, SDL_Cursor*> mCursors;
};

} // namespace

// Video isn't started here: the first Open or mode query does that, so a missing display shows up
// there.
std::unique_ptr<RenderBackend> CreateWindowBackend()
{
    return std::make_unique<WindowBackend>();
}

} // namespace kit
