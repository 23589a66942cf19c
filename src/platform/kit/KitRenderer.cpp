/*
 * Collects what a frame shows into a record and hands that record to a backend. Draw calls append
 * to the current record, RenderContexts adds one entry per enabled context in the asked range, and
 * UpdateScreen completes the record, presents it and rotates it with two older ones so their
 * storage is used again. The backend is the one set before InitEngine, or else one chosen from
 * environment variables. The headless backend plays its input from a script keyed by frame number,
 * and PumpEvents supplies that number. Calls meant for a render loop take effect only while
 * RenderContexts runs such a loop.
 */
#include "platform/kit/KitRenderer.h"

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitError.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitScreenMask.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitTimer.h"
#include "platform/system/SysCharCase.h"

#include <algorithm>
#include <cstdlib>

namespace kit
{

namespace
{

// A whole decimal number filling the text; false for anything else.
bool ParseCount(const std::string& text, int64_t& out)
{
    // Twelve digits at most keep the value far inside 64 bits, so the sum below cannot overflow.
    // Signs, spaces and points fail the digit test, so a result is never negative.
    if (text.empty() || text.size() > 12)
        return false;
    int64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// The input script's mouse buttons: 0 left, 1 right, 2 middle; -1 for any
// other name.
int32_t FindScriptButton(const std::string& name)
{
    // The position in this array becomes the button number that PollEvents passes to the mouse, so
    // the order matters.
    const char* const names[Mouse::kButtonCount] = {"MouseLeft", "MouseRight", "MouseMiddle"};
    for (int32_t i = 0; i < Mouse::kButtonCount; ++i)
    {
        if (sys::EqualsNoCase(name, names[i]))
            return i;
    }
    return -1;
}

std::string Env(const char* name)
{
    // An unset variable and an empty one look the same to callers, which then use their default.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool ParseDesktop(const std::string& text, VideoMode& out)
{
    // "1280x720" splits into 1280 and 720. A second x would fall into the height text and fail its
    // digit test. The result is written only after both sides pass, so the caller's default
    // survives a bad text.
    const size_t x = text.find_first_of("xX");
    int64_t w = 0;
    int64_t h = 0;
    if (x == std::string::npos || !ParseCount(text.substr(0, x), w) || !ParseCount(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Headless backend

HeadlessBackend::HeadlessBackend(VideoMode desktop) : mDesktop(desktop)
{
    static const int32_t kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                                        {1280, 768},  {1280, 1024}, {1366, 768},  {1600, 900},
                                        {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}};
    // Twelve sizes give 24 modes: even indices run at 60 and odd ones at 75, so index 2 is 800x600
    // at 60.
    for (const auto& size : kSizes)
    {
        // each size twice, at two refresh rates, as adapters list them
        mModes.push_back(VideoMode{size[0], size[1], 32, 60});
        mModes.push_back(VideoMode{size[0], size[1], 32, 75});
    }
}

bool HeadlessBackend::Open(const VideoConfig& config)
{
    if (config.width < 1 || config.height < 1 || config.width > 16384 || config.height > 16384)
        return false;
    mOpen = true;
    return true;
}

void HeadlessBackend::GetAdapterModes(std::vector<VideoMode>& out) const
{
    out = mModes;
}

bool HeadlessBackend::GetCurrentAdapterMode(VideoMode& out) const
{
    out = mDesktop;
    return true;
}

bool HeadlessBackend::SetGammaRamp(float red, float /*green*/, float /*blue*/)
{
    // Written as !(red > 0) so that a NaN is refused as well, which red <= 0 would let through.
    // Red alone decides and is stored.
    if (mRefuseGamma || !(red > 0.0f) || red > 10.0f)
        return false;
    mGamma = red;
    return true;
}

bool HeadlessBackend::SetInputScript(const std::string& script)
{
    std::string error;
    return SetInputScript(script, error);
}

bool HeadlessBackend::SetInputScript(const std::string& script, std::string& error)
{
    // Presses are gathered here and replace the current script only when every item was
    // understood, so a bad script leaves the old one playing. An empty script replaces it with
    // nothing.
    std::vector<KeyPress> presses;
    size_t at = 0;
    int32_t number = 0;
    while (at < script.size())
    {
        // A comma at the very end is accepted, because the loop stops there. An empty item
        // anywhere else has no colon and is refused.
        size_t end = script.find(',', at);
        if (end == std::string::npos)
            end = script.size();
        const std::string item = script.substr(at, end - at);
        ++number;
        const std::string which = "item " + std::to_string(number) + " \"" + item + "\": ";
        const size_t colon = item.find(':');
        if (colon == std::string::npos)
        {
            error = which + "no frame (expected FRAME:KEY)";
            return false;
        }
        const std::string frameText = item.substr(0, colon);
        int64_t frame = 0;
        if (!ParseCount(frameText, frame) || frame < 1)
        {
            error = which + "bad frame \"" + frameText + "\" (expected a whole number from 1)";
            return false;
        }
        const std::string keyText = item.substr(colon + 1);
        bool handled = false;
        std::string reason;
        // There are three outcomes: false for a malformed action, true with handled set when its
        // presses were already added, and true without it when the text is still to be tried as a
        // button name and then as a key name.
        if (!ParseScriptAction(frame, keyText, presses, handled, reason))
        {
            error = which + reason;
            return false;
        }
        if (handled)
        {
            at = end + 1;
            continue;
        }
        const int32_t button = FindScriptButton(keyText);
        if (button >= 0)
        {
            // The code stays -1 for a mouse button; playback looks at the button field first.
            presses.push_back(KeyPress{frame, -1, button});
            at = end + 1;
            continue;
        }
        const int32_t code = FindKeyCode(keyText);
        if (code < 0)
        {
            error = which + "unknown key \"" + keyText + "\" (the README lists the key names)";
            return false;
        }
        presses.push_back(KeyPress{frame, code});
        at = end + 1;
    }
    mScript = std::move(presses);
    error.clear();
    return true;
}

bool HeadlessBackend::ParseScriptAction(int64_t frame, const std::string& text,
                                        std::vector<KeyPress>& presses, bool& handled, std::string& reason)
{
    handled = false;
    const size_t equals = text.find('=');
    // Text without an equals sign, or with an unknown name before it, returns true with handled
    // still false. The caller then looks up the whole text as a button or key and reports it if
    // that fails.
    if (equals == std::string::npos)
        return true;
    const std::string name = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    if (sys::EqualsNoCase(name, "Move"))
    {
        handled = true;
        // The coordinates are separated by a semicolon because the comma already ends a script
        // item: "3:Move=640;360" puts the pointer at (640, 360) in frame 3.
        const size_t semicolon = value.find(';');
        int64_t x = 0;
        int64_t y = 0;
        if (semicolon == std::string::npos || !ParseCount(value.substr(0, semicolon), x) ||
            !ParseCount(value.substr(semicolon + 1), y) || x > 16384 || y > 16384)
        {
            reason = "bad pointer position \"" + value + "\" (expected Move=X;Y in pixels)";
            return false;
        }
        KeyPress press{frame, -1};
        press.move = true;
        press.x = static_cast<int32_t>(x);
        press.y = static_cast<int32_t>(y);
        presses.push_back(press);
        return true;
    }
    if (sys::EqualsNoCase(name, "Wheel"))
    {
        handled = true;
        // ParseCount takes no sign, so the minus is cut off and put back afterwards: "-3" is
        // parsed as 3 and stored as -3. Zero steps are refused; PollEvents reads a wheel value of
        // 0 as "not a wheel action".
        const bool down = !value.empty() && value[0] == '-';
        int64_t steps = 0;
        if (!ParseCount(down ? value.substr(1) : value, steps) || steps < 1 || steps > 1000)
        {
            reason = "bad wheel steps \"" + value + "\" (expected Wheel=N or Wheel=-N, N from 1 to 1000)";
            return false;
        }
        KeyPress press{frame, -1};
        press.wheel = static_cast<int32_t>(down ? -steps : steps);
        presses.push_back(press);
        return true;
    }
    if (sys::EqualsNoCase(name, "Down") || sys::EqualsNoCase(name, "Up"))
    {
        handled = true;
        KeyPress press{frame, -1};
        // Mouse names are tried first and the key table only when none matches, so exactly one of
        // button and code is set when the lookup succeeds.
        press.button = FindScriptButton(value);
        if (press.button < 0)
            press.code = FindKeyCode(value);
        if (press.button < 0 && press.code < 0)
        {
            reason = "unknown key \"" + value + "\" (expected " + name + "=NAME of a key or mouse button)";
            return false;
        }
        // A hold has no release of its own. The key or button stays down until the script reaches
        // an Up item for it.
        press.kind = sys::EqualsNoCase(name, "Down") ? KeyPress::kHold : KeyPress::kRelease;
        presses.push_back(press);
        return true;
    }
    if (sys::EqualsNoCase(name, "Type"))
    {
        handled = true;
        if (value.empty() || value.size() > 256)
        {
            reason = "bad text \"" + value + "\" (expected Type=TEXT of 1 to 256 letters, digits and spaces)";
            return false;
        }
        const int32_t shift = FindKeyCode("LShift");
        // Each character takes two frames: "5:Type=Ab" presses A with the left shift key in frame
        // 5, releases both in frame 6 and presses b in frame 7. Items that follow in the script
        // keep their own frame numbers and are not pushed back.
        int64_t at = frame;
        for (const char c : value)
        {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            // Presses of the characters before a bad one are already in the list at this point;
            // SetInputScript drops the whole list on failure.
            if (!letter && !digit && c != ' ')
            {
                reason = "bad text \"" + value + "\" (only letters, digits and spaces can be typed)";
                return false;
            }
            const std::string key = c == ' ' ? std::string("Space") : std::string(1, c);
            presses.push_back(KeyPress{at, FindKeyCode(key)});
            if (c >= 'A' && c <= 'Z')
                presses.push_back(KeyPress{at, shift});
            // a frame with every key up between two characters, so the same
            // key twice is two presses
            at += 2;
        }
        return true;
    }
    return true;
}

bool HeadlessBackend::PollEvents(InputDeviceManager& input, int64_t frame)
{
    input.BeginFrame();
    Keyboard& keyboard = input.GetKeyboard();
    Mouse& mouse = input.GetMouse();
    const auto set = [&](const KeyPress& press, bool down)
    {
        // Pointer moves and wheel steps have no up state, so they act on the down call only.
        // Without that test a release would apply the same wheel steps a second time.
        if (press.move)
        {
            if (down)
                mouse.SetPosition(static_cast<float>(press.x), static_cast<float>(press.y));
        }
        else if (press.wheel != 0)
        {
            if (down)
                mouse.AddWheel(static_cast<float>(press.wheel));
        }
        else if (press.button >= 0)
            mouse.SetButtonDown(press.button, down);
        else
            keyboard.SetKeyDown(press.code, down);
    };
    // Releases get a pass of their own before the presses. A key clicked in frames 5 and 6 is let
    // go and pressed again in frame 6 and ends that frame down; a single pass could leave it up,
    // depending on the order of the script's items.
    for (const KeyPress& press : mScript)
    {
        // A click lasts one frame, so it is released in the frame after its own.
        if (press.kind == KeyPress::kClick && press.frame == frame - 1)
            set(press, false);
        else if (press.kind == KeyPress::kRelease && press.frame == frame)
            set(press, false);
    }
    for (const KeyPress& press : mScript)
    {
        if (press.kind != KeyPress::kRelease && press.frame == frame)
            set(press, true);
    }
    return !mCloseRequested;
}

void HeadlessBackend::Present(const FrameRecord& frame)
{
    // A copy is needed because UpdateScreen recycles the record's storage after this returns.
    mLast = frame;
    ++mPresented;
}

// ---------------------------------------------------------------------------
// Renderer

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    // the engine timer must not go on reading this renderer's frames
    if (mFrameClock)
        GetTimer().SetClockSource(nullptr);
}

std::unique_ptr<RenderBackend> Renderer::CreateBackendFromEnvironment(std::string& error)
{
    const std::string name = Env("VX_KIT_BACKEND");
    // Both choices are checked before any backend is made, so a bad VX_KIT_DRAW is an error even
    // for a backend that does not use it. No name at all leads to the headless backend.
    if (!name.empty() && name != "headless" && name != "offscreen" && name != "window")
    {
        error = "unknown renderer backend \"" + name +
                "\" (VX_KIT_BACKEND; this build has: headless, offscreen, window)";
        return nullptr;
    }
    const std::string draw = Env("VX_KIT_DRAW");
    if (!draw.empty() && draw != "when-read" && draw != "every-frame")
    {
        error = "bad drawing choice \"" + draw + "\" (VX_KIT_DRAW, expected when-read or every-frame)";
        return nullptr;
    }
    // This returns before the desktop size and the input script are read, so those two settings
    // have no effect on this path.
    if (name == "window")
        return CreateWindowBackend();
    auto backend = std::make_unique<HeadlessBackend>();
    if (!ConfigureFromEnvironment(*backend, error))
        return nullptr;
    // The offscreen backend is handed the headless one that was just configured, along with its
    // desktop size and input script.
    if (name == "offscreen")
        return CreateOffscreenBackend(std::move(backend), draw == "every-frame"
                                                              ? OffscreenDrawing::kEveryFrame
                                                              : OffscreenDrawing::kWhenRead);
    return backend;
}

bool Renderer::ConfigureFromEnvironment(HeadlessBackend& backend, std::string& error)
{
    VideoMode desktop{1920, 1080, 32, 60};
    const std::string desktopText = Env("VX_KIT_DESKTOP");
    if (!desktopText.empty() && !ParseDesktop(desktopText, desktop))
    {
        error = "bad desktop size \"" + desktopText + "\" (VX_KIT_DESKTOP, expected WIDTHxHEIGHT)";
        return false;
    }
    backend.SetDesktop(desktop);
    const std::string script = Env("VX_KIT_INPUT");
    std::string scriptError;
    if (!backend.SetInputScript(script, scriptError))
    {
        error = "bad input script \"" + script + "\" (VX_KIT_INPUT, expected FRAME:KEY,...): " + scriptError;
        return false;
    }
    return true;
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    // Once the engine runs the call has no effect, and the backend passed in is destroyed with the
    // parameter.
    if (!mInitialized)
        mBackend = std::move(backend);
}

bool Renderer::InitEngine(const VideoConfig& config)
{
    if (mInitialized)
        return true;
    mLastError.clear();
    // Raised below only when the backend refuses the output without giving a reason, which sets
    // that case apart from a backend that cannot start at all.
    mOutputRefused = false;
    // The frame limit and frame time are parsed before a backend is made or opened, so a bad value
    // fails with nothing to undo.
    const std::string limit = Env("VX_KIT_FRAMES");
    int64_t frames = 0;
    if (!limit.empty() && !ParseCount(limit, frames))
    {
        mLastError = "bad frame limit \"" + limit + "\" (VX_KIT_FRAMES, expected a whole number)";
        return false;
    }
    const std::string frameTime = Env("VX_KIT_FRAME_MS");
    int64_t frameMs = 0;
    if (!frameTime.empty() && (!ParseCount(frameTime, frameMs) || frameMs < 1 || frameMs > 1000))
    {
        mLastError = "bad frame time \"" + frameTime +
                     "\" (VX_KIT_FRAME_MS, expected whole milliseconds from 1 to 1000)";
        return false;
    }
    // A backend made here stays when Open fails. A second call, perhaps with another size, tries
    // the same one again without reading the backend variables.
    if (!mBackend)
    {
        mBackend = CreateBackendFromEnvironment(mLastError);
        if (!mBackend)
            return false;
    }
    if (!mBackend->Open(config))
    {
        const std::string reason = mBackend->GetUnavailableReason();
        if (!reason.empty())
        {
            mLastError = std::string("the ") + mBackend->GetName() + " renderer cannot start: " + reason;
            ReportError(ErrorKind::Error, mLastError.c_str());
            return false;
        }
        mLastError = std::string("the ") + mBackend->GetName() + " renderer could not open a " +
                     std::to_string(config.width) + "x" + std::to_string(config.height) + " output";
        mOutputRefused = true;
        ReportError(ErrorKind::Error, mLastError.c_str());
        return false;
    }
    // A limit of 0, or none, leaves the current limit as it was.
    if (frames > 0)
        mFrameLimit = frames;
    mConfig = config;
    mInitialized = true;
    mQuit = false;
    // a fresh engine has shown nothing yet
    mPresented = 0;
    mLastPresented = FrameRecord();
    mSpare = FrameRecord();
    mFrame = FrameRecord();
    mFrame.width = config.width;
    mFrame.height = config.height;
    if (frameMs > 0)
    {
        // frame k of the key script starts at (k - 1) steps
        mFrameClock = true;
        // Time follows the number of polled frames instead of a real clock: with steps of 20 ms
        // and mPolled at 50 it reads 1.0 second however long the frames took. The function holds
        // this renderer's pointer, so DeInitEngine and the destructor must take it out of the
        // timer.
        GetTimer().SetClockSource([this, frameMs]
                                  { return static_cast<double>(mPolled * frameMs) / 1000.0; });
    }
    GetInputDeviceManager();
    return true;
}

void Renderer::DeInitEngine()
{
    if (!mInitialized)
        return;
    // The backend is closed but kept, so a later InitEngine opens it again unless SetBackend
    // replaces it in between. The contexts are forgotten and have to be added again.
    if (mBackend)
        mBackend->Close();
    mContexts.clear();
    mInitialized = false;
    if (mFrameClock)
    {
        GetTimer().SetClockSource(nullptr);
        mFrameClock = false;
    }
}

int32_t Renderer::GetAdapterModeCount() const
{
    if (!mBackend)
        return 0;
    std::vector<VideoMode> modes;
    mBackend->GetAdapterModes(modes);
    return static_cast<int32_t>(modes.size());
}

bool Renderer::EnumAdapterModes(int32_t index, VideoMode& out) const
{
    if (!mBackend || index < 0)
        return false;
    // The whole list is fetched on each call, so an index is meaningful only while the backend
    // keeps reporting the same list.
    std::vector<VideoMode> modes;
    mBackend->GetAdapterModes(modes);
    if (index >= static_cast<int32_t>(modes.size()))
        return false;
    out = modes[static_cast<size_t>(index)];
    return true;
}

bool Renderer::GetCurrentAdapterMode(VideoMode& out) const
{
    return mBackend && mBackend->GetCurrentAdapterMode(out);
}

bool Renderer::SetGamma(float red, float green, float blue)
{
    // The stored value changes only after the backend accepted the ramp. It holds red alone, and
    // UpdateScreen copies it into each frame's record.
    if (!mBackend || !mBackend->SetGammaRamp(red, green, blue))
        return false;
    mGamma = red;
    return true;
}

void Renderer::RestoreGamma()
{
    if (mBackend && mBackend->SetGammaRamp(mSavedGamma, mSavedGamma, mSavedGamma))
        mGamma = mSavedGamma;
}

void Renderer::AddContext(RenderContext* context, const std::string& name, float priority, int32_t list)
{
    if (context == nullptr)
        return;
    // Removing first turns the adding of a known context into an update, so a context is listed at
    // most once.
    RemoveContext(context);
    mContexts.push_back(ContextEntry{context, name, priority, list});
    // The sort is stable, so contexts of equal priority stay in the order they were added. Adding
    // a second context of priority 10 to a list of 10 and 20 puts it between the two.
    std::stable_sort(mContexts.begin(), mContexts.end(),
                     [](const ContextEntry& a, const ContextEntry& b) { return a.priority < b.priority; });
}

void Renderer::RemoveContext(RenderContext* context)
{
    mContexts.erase(std::remove_if(mContexts.begin(), mContexts.end(),
                                   [&](const ContextEntry& e) { return e.context == context; }),
                    mContexts.end());
}

bool Renderer::SetContextPriority(RenderContext* context, float priority)
{
    for (const ContextEntry& entry : mContexts)
    {
        if (entry.context == context)
        {
            // Name and list are copied out because AddContext erases this very entry and reorders
            // the vector. The reference and the loop's position are invalid afterwards, hence the
            // immediate return.
            const std::string name = entry.name;
            const int32_t list = entry.list;
            AddContext(context, name, priority, list);
            return true;
        }
    }
    return false;
}

bool Renderer::GetContextPriority(const RenderContext* context, float& priority) const
{
    for (const ContextEntry& entry : mContexts)
    {
        if (entry.context == context)
        {
            priority = entry.priority;
            return true;
        }
    }
    return false;
}

void Renderer::RenderMeshBufferObjects(const std::vector<MeshBufferObject*>& objects, uint32_t filter,
                                       const Technique* technique)
{
    // The pointer is set only while RenderContexts runs a context's own loop; at other times there
    // is no record to draw into.
    if (mLoopDraw == nullptr)
        return;
    for (const MeshBufferObject* object : objects)
    {
        const MeshBuffer* buffer = object != nullptr ? object->GetMeshBuffer().get() : nullptr;
        if (buffer == nullptr || buffer->IsLocked() || buffer->GetCurrentPrimitiveCount() == 0)
            continue;
        // One common bit is enough: mask 6 passes filter 4 but not filter 1.
        if ((object->GetVisibleBitmask() & filter) == 0)
            continue;
        ++mLoopDraw->meshObjects;
        // Without a technique the object's address is all that is recorded. With one, the draw is
        // captured in full, so the same object can appear in several passes with different
        // settings.
        if (technique == nullptr)
        {
            mLoopDraw->loopObjects.push_back(object);
            continue;
        }
        LoopMeshDraw drawn;
        // The copy includes all vertices and indices, so a loop that refills the buffer later does
        // not change this draw. Textures stay shared with the original.
        drawn.buffer = std::make_shared<const MeshBuffer>(*buffer);
        drawn.position = object->GetPosition();
        drawn.rotation = object->GetRotation();
        drawn.technique = technique->GetEffectName();
        drawn.constants = technique->GetConstants();
        // Meshes, entities and screen passes go into separate lists and all take their step from
        // this one source, which ties them together in call order.
        drawn.step = mLoopDraw->NextLoopStep();
        mLoopDraw->loopMeshes.push_back(std::move(drawn));
    }
}

void Renderer::ClearRenderTarget(uint32_t color)
{
    if (mLoopDraw == nullptr)
        return;
    // Every clear is counted, but only the last colour is kept.
    ++mLoopDraw->clears;
    mLoopDraw->clearColor = color;
}

void Renderer::RenderEntities(const std::vector<const Entity*>& entities, const Technique* technique)
{
    if (mLoopDraw == nullptr)
        return;
    for (const Entity* entity : entities)
    {
        // The caller's list is taken as it is. Entities without a model are skipped, but no
        // visibility or filter test is made here, unlike in the counting that RenderContexts does
        // itself.
        if (entity == nullptr || entity->GetModel() == nullptr)
            continue;
        ++mLoopDraw->entities;
        LoopEntityDraw drawn;
        drawn.model = entity->GetModel()->GetFileName();
        // The record keeps a plain pointer, so it must be used only while the entity lives.
        drawn.entity = entity;
        if (technique != nullptr)
        {
            drawn.technique = technique->GetEffectName();
            drawn.constants = technique->GetConstants();
        }
        drawn.step = mLoopDraw->NextLoopStep();
        mLoopDraw->loopEntities.push_back(std::move(drawn));
    }
}

namespace
{

// The place of the next quad, triangle or triangle list in the frame.
uint32_t NextOverlayOrder(const FrameRecord& frame)
{
    // Each of these calls adds one element to one of the three lists, so the sum rises by one per
    // call: after 2 quads and 1 triangle the next item gets 3. It has to be read before the new
    // element is added.
    return static_cast<uint32_t>(frame.quads.size() + frame.triangles.size() + frame.triangleLists.size());
}

// A context's record for the frame, made of the spare record's one at the
// same place when there is one (its strings and lists keep their room).
ContextDraw SpareContextDraw(FrameRecord& spare, size_t slot)
{
    if (slot >= spare.contexts.size())
        return ContextDraw{std::string(), 0.0f, 0, 0, ContextView(), std::string(), 0, 0, {}, {}, {},
                           false,         {}};
    ContextDraw draw = std::move(spare.contexts[slot]);
    // Name and priority are left alone because RenderContexts overwrites them at once. Any other
    // field must be reset here, or values from an older frame would show through; that goes for
    // newly added fields too.
    draw.entities = 0;
    draw.meshObjects = 0;
    draw.view = ContextView();
    draw.target.clear();
    draw.clears = 0;
    draw.clearColor = 0;
    draw.loopEntities.clear();
    draw.loopMeshes.clear();
    draw.loopPasses.clear();
    draw.renderLoop = false;
    draw.loopObjects.clear();
    return draw;
}

// An empty record of the frame's size whose lists keep the room they had
// (every other field as a new record has it).
void StartFrameRecord(FrameRecord& frame, int32_t width, int32_t height)
{
    // Starting from a fresh record gives every plain field its default. Only the lists are moved
    // across and emptied, which keeps their capacity. A list left out of the calls below would
    // merely start without room.
    FrameRecord fresh;
    fresh.width = width;
    fresh.height = height;
    const auto keepRoom = [](auto& to, auto& from)
    {
        to = std::move(from);
        to.clear();
    };
    keepRoom(fresh.contexts, frame.contexts);
    keepRoom(fresh.quads, frame.quads);
    keepRoom(fresh.triangles, frame.triangles);
    keepRoom(fresh.triangleLists, frame.triangleLists);
    keepRoom(fresh.texts, frame.texts);
    keepRoom(fresh.lines, frame.lines);
    keepRoom(fresh.debugTriangles, frame.debugTriangles);
    keepRoom(fresh.boxes, frame.boxes);
    keepRoom(fresh.labels, frame.labels);
    frame = std::move(fresh);
}

// The spare record keeps only what lends room (strings, lists): the
// objects its records held go with the frame that drew them.
void LetGoOfObjects(FrameRecord& spare)
{
    for (ContextDraw& draw : spare.contexts)
    {
        draw.loopEntities.clear();
        draw.loopMeshes.clear();
        draw.loopPasses.clear();
        draw.loopObjects.clear();
    }
    // The elements stay in place, because the 2D draw calls look them up by slot to reuse their
    // strings. Only the owning pointers are let go.
    for (Quad2D& quad : spare.quads)
    {
        quad.techniqueObject.reset();
        quad.textureObject.reset();
    }
    for (TriangleList2D& list : spare.triangleLists)
        list.textureObject.reset();
}

} // namespace

void Renderer::RenderScreenPass(const Technique* technique, const std::shared_ptr<Texture>& source,
                                const std::shared_ptr<Texture>& target)
{
    // A pass needs a target to draw into; a missing source or technique just leaves those fields
    // unset.
    if (mLoopDraw == nullptr || target == nullptr)
        return;
    LoopPassDraw pass;
    if (technique != nullptr)
    {
        pass.technique = technique->GetEffectName();
        pass.constants = technique->GetConstants();
        pass.samplers = technique->GetTextures();
        pass.filterMode = technique->GetFilterMode();
    }
    if (source != nullptr)
    {
        pass.source = source->GetFilename();
        // a render target is not held: pooled targets are free again once
        // their borrower lets them go
        if (!source->IsRenderable())
            pass.sourceTexture = source;
    }
    pass.target = target->GetFilename();
    pass.width = target->GetTextureWidth();
    pass.height = target->GetTextureHeight();
    pass.step = mLoopDraw->NextLoopStep();
    mLoopDraw->loopPasses.push_back(std::move(pass));
}

void Renderer::RenderContexts(float minPriority, float maxPriority, int32_t list)
{
    Game& game = GetGame();
    // a copy: a context hook may add or remove contexts (a call from within
    // a hook finds the held list taken and makes its own)
    std::vector<ContextEntry> contexts;
    contexts.swap(mContextsHeld);
    contexts = mContexts;
    for (const ContextEntry& entry : contexts)
    {
        // The lower bound is included and the upper one is not, so a caller that draws 0 to 100
        // and then 100 to 200 draws a context of priority 100 once.
        if (entry.list != list || entry.priority < minPriority || entry.priority >= maxPriority)
            continue;
        if (!entry.context->IsRenderingEnabled())
            continue;
        // The number of contexts recorded so far is the slot, so each spare entry is used at most
        // once per frame.
        ContextDraw draw = SpareContextDraw(mSpare, mFrame.contexts.size());
        draw.name = entry.name;
        draw.priority = entry.priority;
        if (const std::shared_ptr<Texture>& target = entry.context->GetColorTarget())
            draw.target = target->GetFilename();
        const RenderContext& context = *entry.context;
        draw.view.position = context.GetCamera().GetPosition();
        draw.view.rotation = context.GetCamera().GetRotationMatrix();
        context.GetFinalFOV(draw.view.fovX, draw.view.fovY);
        context.GetClipPlanes(draw.view.nearClip, draw.view.farClip);
        context.GetSize(draw.view.width, draw.view.height);
        draw.view.filterMask = context.GetRenderFilterMask();
        // A context with its own loop fills the record through the Render calls and
        // ClearRenderTarget, and the automatic counting below is skipped for it.
        if (context.HasRenderLoop())
        {
            draw.renderLoop = true;
            mLoopDraw = &draw;
            context.RunRenderLoop();
            // The pointer leads to a local record, so it is cleared before that record is moved
            // into the frame.
            mLoopDraw = nullptr;
            mFrame.contexts.push_back(std::move(draw));
            continue;
        }
        // nothing below runs code of the context's owner, so its camera,
        // filter and the objects stay as they are for the whole count
        const Frustum frustum = context.GetViewFrustum();
        const uint32_t filter = draw.view.filterMask;
        for (int32_t i = 0; i < game.GetEntityCount(); ++i)
        {
            const Entity* entity = game.GetEntity(i);
            if (entity != nullptr && entity->GetModel() != nullptr &&
                context.IsEntityVisible(*entity, frustum))
                ++draw.entities;
        }
        // a count: the draw order does not matter here
        for (const MeshBufferObject* object : GetLiveMeshBufferObjects())
        {
            const MeshBuffer* buffer = object->GetMeshBuffer().get();
            if (buffer == nullptr || buffer->IsLocked() || buffer->GetCurrentPrimitiveCount() == 0)
                continue;
            // The mask test comes before the box test, since the box may first have to be
            // transformed.
            if ((object->GetVisibleBitmask() & filter) == 0)
                continue;
            // the box is the object's own: moved and turned with it
            const BoundingBox& box = object->GetVisibilityBoundingBox();
            if (box.IsValid() && !frustum.TouchesBox(object->GetWorldVisibilityBox()))
                continue;
            ++draw.meshObjects;
        }
        mFrame.contexts.push_back(std::move(draw));
    }
    // Hands the list's storage back for the next call.
    contexts.swap(mContextsHeld);
}

void Renderer::Draw2DQuad(const Quad2D& quad)
{
    const uint32_t order = NextOverlayOrder(mFrame);
    const size_t slot = mFrame.quads.size();
    // The new quad and the spare one share a slot number, so a spare is used at most once per
    // frame. Past the end of the spares the quad is simply copied.
    if (slot < mSpare.quads.size())
    {
        // copied into the spare record's strings, then moved with them
        Quad2D& spare = mSpare.quads[slot];
        spare = quad;
        mFrame.quads.push_back(std::move(spare));
    }
    else
    {
        mFrame.quads.push_back(quad);
    }
    // Whatever order the caller put into the quad is overwritten.
    mFrame.quads.back().order = order;
}

void Renderer::Draw2DTriangle(const Triangle2D& triangle)
{
    const uint32_t order = NextOverlayOrder(mFrame);
    mFrame.triangles.push_back(triangle);
    mFrame.triangles.back().order = order;
}

void Renderer::Draw2DTriangleList(TriangleList2D&& list)
{
    list.order = NextOverlayOrder(mFrame);
    mFrame.triangleLists.push_back(std::move(list));
}

void Renderer::Draw2DTriangleList(const TriangleList2D& list)
{
    const size_t slot = mFrame.triangleLists.size();
    // Without a spare in this slot a temporary copy goes to the moving overload. Either way that
    // overload assigns the order, so it is set in one place.
    if (slot >= mSpare.triangleLists.size())
        return Draw2DTriangleList(TriangleList2D(list));
    TriangleList2D& spare = mSpare.triangleLists[slot];
    spare = list;
    Draw2DTriangleList(std::move(spare));
}

void Renderer::DrawSolidQuad(float x1, float y1, float x2, float y2, uint32_t color)
{
    Draw2DQuad(Quad2D{x1, y1, x2, y2, 0.0f, 0.0f, 1.0f, 1.0f, color, "", ""});
}

void Renderer::DrawText2D(float x, float y, const std::string& text, uint32_t color)
{
    const size_t slot = mFrame.texts.size();
    if (slot < mSpare.texts.size())
    {
        Text2D& spare = mSpare.texts[slot];
        // The fields are assigned one by one so that the spare's string can keep its buffer. A
        // field added to Text2D has to be assigned here too, or it would carry a value from an
        // older frame.
        spare.x = x;
        spare.y = y;
        spare.color = color;
        spare.text = text;
        mFrame.texts.push_back(std::move(spare));
        return;
    }
    mFrame.texts.push_back(Text2D{x, y, color, text});
}

void Renderer::RenderScreenMasks()
{
    std::vector<ScreenMask*> masks;
    GetScreenMasks(masks);
    for (const ScreenMask* mask : masks)
    {
        if (!mask->IsVisible())
            continue;
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        mask->GetPos(x, y);
        mask->GetTargetSize(w, h);
        const std::string texture = mask->GetTexture() ? mask->GetTexture()->GetFilename() : "";
        // Position and size become two corners: a mask at (100, 50) of size 200 by 80 spans to
        // (300, 130). The masks are ordinary quads in the overlay order, so the moment of this
        // call decides what they come after.
        Draw2DQuad(Quad2D{x, y, x + w, y + h, 0.0f, 0.0f, 1.0f, 1.0f, mask->GetColor(), texture, ""});
    }
}

void Renderer::SetLinearDepthFog(bool enabled, uint32_t color, float start, float end)
{
    // The setting persists until it is changed; UpdateScreen copies it into every frame. Lines,
    // triangles, boxes and labels drawn by the calls below belong to one frame and must be drawn
    // again for the next.
    mFog = DepthFog{enabled, color, start, end};
}

void Renderer::DrawSingleLine(const Vector& start, const Vector& end, uint32_t color, float width)
{
    mFrame.lines.push_back(Line3D{start, end, color, width});
}

void Renderer::DrawSingleTriangle(const Vector& a, const Vector& b, const Vector& c, uint32_t color,
                                  int32_t transparency, int32_t flags)
{
    mFrame.debugTriangles.push_back(Triangle3D{a, b, c, color, transparency, flags});
}

void Renderer::DrawBoundingBox(const BoundingBox& box, uint32_t color, float width)
{
    mFrame.boxes.push_back(Box3D{box, color, width});
}

void Renderer::DrawText3D(const Vector& position, const std::string& text, uint32_t color)
{
    mFrame.labels.push_back(Text3D{position, color, text});
}

void Renderer::UpdateScreen()
{
    GetLightSources(mLightsHeld);
    mFrame.lights = static_cast<int32_t>(std::count_if(mLightsHeld.begin(), mLightsHeld.end(),
                                                       [](const LightSource* l) { return l->IsEnabled(); }));
    // the profiling display lies over everything else of the frame
    GetProfiling().AppendDisplay(mFrame);
    mFrame.fog = mFog;
    mFrame.ambientColor = mAmbientColor;
    mFrame.gamma = mGamma;
    // The count rises before the frame is presented, so the first frame after InitEngine carries
    // number 1. Frames are counted even without a backend.
    ++mPresented;
    mFrame.number = mPresented;
    if (mBackend)
        mBackend->Present(mFrame);
    // a texture file missing in this frame may be there in the next
    GetTextureManager().ForgetMisses();
    // three records take turns: the one drawn becomes the last presented,
    // the last presented the spare, and the spare's lists (emptied, their
    // room kept) take the next frame
    std::swap(mSpare, mLastPresented);
    // Take A as the record just drawn, B as the last presented and C as the spare. The swap above
    // made B the spare, so B is the one stripped of its objects. The next swap makes A the last
    // presented and C the current record, which is then emptied.
    LetGoOfObjects(mSpare);
    std::swap(mLastPresented, mFrame);
    StartFrameRecord(mFrame, mConfig.width, mConfig.height);
    // With a limit of 3 the quit flag goes up once the third frame has been presented. A limit of
    // 0 or less never raises it.
    if (mFrameLimit > 0 && mPresented >= mFrameLimit)
        mQuit = true;
}

bool Renderer::PumpEvents()
{
    // Raised before polling, and without a backend too, so the input script and the frame clock go
    // by the same number.
    ++mPolled;
    if (!mBackend)
        return true;
    return mBackend->PollEvents(GetInputDeviceManager(), mPolled);
}

bool Renderer::SaveScreenShot(const std::string& path, bool jpeg, int32_t quality, bool presented,
                              std::string* why) const
{
    if (presented && mPresented == 0)
    {
        if (why != nullptr)
            *why = "no frame was shown yet";
        return false;
    }
    Image image;
    // Only a presented frame can be read back from the backend. For the frame still being built,
    // or when reading back fails, the picture is made from the frame record instead.
    if (!presented || !mBackend || !mBackend->ReadBackBuffer(image))
        image = RasterizeOverlay(presented ? mLastPresented : mFrame);
    std::vector<uint8_t> bytes;
    // The quality applies to JPEG alone; a BMP ignores it.
    if (jpeg ? !EncodeJpeg(image, quality, bytes) : !EncodeBmp(image, bytes))
    {
        if (why != nullptr)
            *why = "the picture could not be encoded";
        return false;
    }
    return WriteImageFile(path, bytes, why);
}

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

} // namespace kit
