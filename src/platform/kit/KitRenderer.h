#pragma once
// The kit's renderer: video modes and gamma, the render contexts with their
// priorities, the 2D overlay (quads, triangles, texts), screen masks, debug
// lines, boxes and 3-D text labels, and the presentation of a frame.
//
// Everything drawn between two presentations is collected in one
// FrameRecord; UpdateScreen hands it to the active backend and starts the
// next one. The default backend is headless: it keeps the last presented
// record, so that tests and screenshots can look at what a frame would
// draw. Which backend runs is chosen once, before InitEngine; nothing above
// the kit depends on which one it is.
//
// Environment (read by CreateBackendFromEnvironment and InitEngine):
//   VX_KIT_BACKEND  "headless" (the default when unset or empty), "window"
//                   (OpenGL in an SDL2 window) or "offscreen" (OpenGL on
//                   EGL without a display); both drawing backends record the
//                   same frames as the headless one
//   VX_KIT_DRAW     when the off-screen backend draws a presented frame's
//                   picture: "when-read" (the default when unset or empty:
//                   only when a screenshot or a read wants it) or
//                   "every-frame" (each one, as a window does; for measuring
//                   what drawing costs)
//   VX_KIT_FRAMES   after this many presented frames the kit asks the
//                   application to quit (unset or 0: no limit)
//   VX_KIT_DESKTOP  "WIDTHxHEIGHT", the headless and off-screen desktop
//                   (1920x1080)
//   VX_KIT_INPUT    headless and off-screen key presses: "FRAME:KEY" items separated by
//                   commas; the key goes down at the start of that frame
//                   (1 is the first) and up at the next
//   VX_KIT_FRAME_MS whole milliseconds from 1 to 1000: the engine timer's
//                   clock (and so every animation, video and frame time)
//                   then advances by that much per polled frame instead of
//                   by the real time, so that a key script's frame numbers
//                   meet the same state however fast the machine draws
//                   (unset or empty: real time)
//
// Main thread only.

#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

class Entity;
class InputDeviceManager;
class LightSource;
class MeshBuffer;
class MeshBufferObject;
class RenderContext;
class Technique;
class Texture;
struct Image;

struct VideoMode
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 32;
    int32_t refreshRate = 60;
};

struct VideoConfig
{
    int32_t width = 1024;
    int32_t height = 768;
    bool fullscreen = false;
    bool vsync = true;
    int32_t backBuffers = 1;
    std::string title;
};

// The 2D render state's transparency type that every overlay caller uses:
// alpha blending. The backends blend every overlay record this way.
inline constexpr int32_t kBlendModeAlpha = 2;
// The 2D render state's alternative flag (font pages set it).
inline constexpr uint32_t kStateFlagAlternative = 0x80u;

// The part of the screen an overlay record may draw into, in screen pixels
// (x1, y1 inside, x2, y2 the first pixels outside); a record without one
// draws anywhere. Clipped widgets (the editor's toolkit) set it per record.
struct Scissor2D
{
    bool enabled = false;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;

    bool operator==(const Scissor2D&) const = default;
};

// Colours are RGBA with red in the lowest byte.
struct Quad2D
{
    float x1, y1, x2, y2;
    float u1, v1, u2, v2;
    uint32_t color;
    std::string texture;
    std::string technique;
    // the texture is a render target whose pixels only the backend has
    bool renderTarget = false;
    // the technique itself, when the backend needs its samplers (the video
    // planes of "yuv_converter")
    std::shared_ptr<Technique> techniqueObject = nullptr;
    // the texture itself, when its pixels were filled in memory rather than
    // read from the file of its name (a save game's picture)
    std::shared_ptr<Texture> textureObject = nullptr;
    // the render state: the transparency type and the state flag word
    // (kStateFlagAlternative or 0)
    int32_t blendMode = kBlendModeAlpha;
    uint32_t stateFlags = 0;
    // place among the frame's quads, triangles and triangle lists (set by
    // the renderer): the overlay draws them in the order they were given
    uint32_t order = 0;
    Scissor2D scissor{};
};

struct Triangle2D
{
    float x[3];
    float y[3];
    uint32_t color;
    std::string texture;
    uint32_t order = 0;
};

// One corner of a free-form 2D triangle list.
struct Vertex2D
{
    float x, y;
    float u, v;
    uint32_t color;
};

// Triangles (three vertices each) with their own texture coordinates and
// colours, drawn with one texture and render state.
struct TriangleList2D
{
    std::vector<Vertex2D> vertices;
    std::string texture;
    // as a quad's: the texture filled in memory, when it is one
    std::shared_ptr<Texture> textureObject = nullptr;
    int32_t blendMode = kBlendModeAlpha;
    uint32_t stateFlags = 0;
    uint32_t order = 0;
    Scissor2D scissor{};
};

struct Text2D
{
    float x, y;
    uint32_t color;
    std::string text;
};

struct Line3D
{
    Vector start;
    Vector end;
    uint32_t color;
    float width;
};

// A debug triangle: transparency 0 draws it opaque; flags as the kit's
// debug primitives (1: depth-tested).
struct Triangle3D
{
    Vector a;
    Vector b;
    Vector c;
    uint32_t color;
    int32_t transparency;
    int32_t flags;
};

struct Box3D
{
    BoundingBox box;
    uint32_t color;
    float width;
};

struct Text3D
{
    Vector position;
    uint32_t color;
    std::string text;
};

// What a render context looked through when it was drawn.
struct ContextView
{
    Vector position;
    Matrix3 rotation;
    float fovX = 90.0f;
    float fovY = 90.0f;
    float nearClip = 5.0f;
    float farClip = 32000.0f;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t filterMask = 0xFFFFFFFFu;
};

// What a render loop draws is recorded per kind; `step` numbers the
// entities, mesh objects and passes of one loop in the order they were
// drawn, which is the order a backend draws them in (a pass reads what was
// drawn before it).

// An entity a render loop drew, with the technique it was drawn with ("":
// its own surfaces).
struct LoopEntityDraw
{
    std::string model;
    std::string technique;
    // the technique's constants when it was drawn
    std::map<std::string, std::array<float, 4>> constants;
    // the entity itself, for a backend drawing the frame it belongs to;
    // not to be read once the frame was presented
    const Entity* entity = nullptr;
    int32_t step = 0;
};

// A mesh object a render loop drew with a technique. The buffer is a copy
// taken when it was drawn: callers turn and refresh their buffers for one
// loop and turn them back right after.
struct LoopMeshDraw
{
    std::shared_ptr<const MeshBuffer> buffer;
    Vector position;
    Matrix3 rotation;
    std::string technique;
    std::map<std::string, std::array<float, 4>> constants;
    int32_t step = 0;
};

// A full-target pass a render loop drew: a quad over the target with a
// technique, reading a texture ("": none).
struct LoopPassDraw
{
    std::string technique;
    std::string source;
    std::string target;
    std::map<std::string, std::array<float, 4>> constants;
    // the source when its pixels are its own (a file, or filled in memory);
    // null for a render target, whose pixels only the backend has
    std::shared_ptr<Texture> sourceTexture;
    // the target's size
    int32_t width = 0;
    int32_t height = 0;
    // the technique's textures by sampler, and its filter mode
    std::map<int32_t, std::shared_ptr<Texture>> samplers;
    int32_t filterMode = 0;
    int32_t step = 0;
};

struct ContextDraw
{
    std::string name;
    float priority;
    int32_t entities;
    int32_t meshObjects;
    ContextView view;
    // the colour target the context rendered into ("": the screen), the
    // clears of the targets its loop made and the last clear's colour
    std::string target;
    int32_t clears = 0;
    uint32_t clearColor = 0;
    std::vector<LoopEntityDraw> loopEntities;
    std::vector<LoopMeshDraw> loopMeshes;
    std::vector<LoopPassDraw> loopPasses;
    // A context with a render loop draws what its loop handed in, not the
    // world: the mesh objects it gave without a technique (drawn as the
    // world draws them) and the entities above. Not to be read once the
    // frame was presented.
    bool renderLoop = false;
    std::vector<const MeshBufferObject*> loopObjects;

    // The number of the next step of the context's render loop.
    int32_t NextLoopStep() const
    {
        return static_cast<int32_t>(loopEntities.size() + loopMeshes.size() + loopPasses.size());
    }
};

// Linear depth fog: none before start, full colour from end on.
struct DepthFog
{
    bool enabled = false;
    uint32_t color = 0xFFFFFFFFu;
    float start = 0.0f;
    float end = 0.0f;
};

struct FrameRecord
{
    int64_t number = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<ContextDraw> contexts;
    std::vector<Quad2D> quads;
    std::vector<Triangle2D> triangles;
    std::vector<TriangleList2D> triangleLists;
    std::vector<Text2D> texts;
    std::vector<Line3D> lines;
    std::vector<Triangle3D> debugTriangles;
    std::vector<Box3D> boxes;
    std::vector<Text3D> labels;
    int32_t lights = 0;
    DepthFog fog;
    // RGBA, red in the lowest byte; lights the world beside the sun
    uint32_t ambientColor = 0xFF404040u;
    float gamma = 1.0f;
};

// Calls onQuad, onTriangle and onList for the frame's quads, triangles and
// triangle lists in the order they were given (by their order numbers;
// records with equal numbers go quads first, then triangles, then lists).
template <typename OnQuad, typename OnTriangle, typename OnList>
void ForEachOverlayRecord(const FrameRecord& frame, OnQuad&& onQuad, OnTriangle&& onTriangle, OnList&& onList)
{
    size_t q = 0;
    size_t t = 0;
    size_t l = 0;
    const size_t quads = frame.quads.size();
    const size_t triangles = frame.triangles.size();
    const size_t lists = frame.triangleLists.size();
    while (q < quads || t < triangles || l < lists)
    {
        const uint32_t qo = q < quads ? frame.quads[q].order : UINT32_MAX;
        const uint32_t to = t < triangles ? frame.triangles[t].order : UINT32_MAX;
        const uint32_t lo = l < lists ? frame.triangleLists[l].order : UINT32_MAX;
        if (q < quads && qo <= to && qo <= lo)
            onQuad(frame.quads[q++]);
        else if (t < triangles && to <= lo)
            onTriangle(frame.triangles[t++]);
        else
            onList(frame.triangleLists[l++]);
    }
}

// One pass of a drawn picture as a backend's pass timing reports it.
struct PassTime
{
    const char* name;
    // the GPU time summed over `pictures` pictures
    double gpuMs;
    int64_t pictures;
    // the fragments its draw calls wrote (passed the depth test), summed
    // over the same pictures: per picture and screen pixel, its overdraw
    uint64_t samples = 0;
};

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    virtual const char* GetName() const = 0;
    // Opens the output (a window, or nothing); false when it cannot.
    virtual bool Open(const VideoConfig& config) = 0;
    virtual void Close() = 0;
    virtual void GetAdapterModes(std::vector<VideoMode>& out) const = 0;
    virtual bool GetCurrentAdapterMode(VideoMode& out) const = 0;
    virtual bool SetGammaRamp(float red, float green, float blue) = 0;
    // Feeds the input devices for the frame about to run (1 is the first);
    // false when the user asked to close the program.
    virtual bool PollEvents(InputDeviceManager& input, int64_t frame) = 0;
    virtual bool IsDeviceUsable() const { return true; }
    virtual void Present(const FrameRecord& frame) = 0;
    // The picture of the last presented frame as the output shows it; false
    // for a backend that draws nothing (screenshots then paint the record).
    virtual bool ReadBackBuffer(Image& /*out*/) const { return false; }
    // How many presented frames' pictures it has drawn (a backend drawing
    // a picture only when it is read counts it when it is read); 0 for a
    // backend that draws nothing.
    virtual int64_t GetPicturesDrawn() const { return 0; }
    // Times each pass of the pictures drawn from now on (off forgets the
    // times); a backend that draws nothing has no passes.
    virtual void SetPassTiming(bool /*on*/) {}
    // The passes' times so far, in the order a picture draws them (waits
    // for the pictures drawn to be finished).
    virtual void GetPassTimes(std::vector<PassTime>& out) { out.clear(); }
    // Why the last Open failed when the cause was not the size asked for
    // (no display, no GL driver); empty otherwise.
    virtual std::string GetUnavailableReason() const { return {}; }
};

class HeadlessBackend : public RenderBackend
{
public:
    explicit HeadlessBackend(VideoMode desktop = VideoMode{1920, 1080, 32, 60});

    const char* GetName() const override { return "headless"; }
    bool Open(const VideoConfig& config) override;
    void Close() override { mOpen = false; }
    void GetAdapterModes(std::vector<VideoMode>& out) const override;
    bool GetCurrentAdapterMode(VideoMode& out) const override;
    bool SetGammaRamp(float red, float green, float blue) override;
    bool PollEvents(InputDeviceManager& input, int64_t frame) override;
    void Present(const FrameRecord& frame) override;

    // Key presses: the key goes down at the frame and up at the next; the
    // names "MouseLeft", "MouseRight" and "MouseMiddle" click the mouse's
    // buttons the same way (each change told to the button listeners).
    // "Move=X;Y" puts the pointer at the pixel (X, Y) at the start of the
    // frame, "Wheel=N" turns the wheel N steps (a minus sign turns it down),
    // "Type=TEXT" types the letters, digits and spaces of the text one
    // every second frame from the frame on (capitals with the left Shift
    // held), and "Down=NAME" and "Up=NAME" put a key or mouse button down
    // and leave it there, or let it up (a drag: the button down, moves, the
    // button up). False (nothing changed) for a malformed script or an unknown
    // key name; the error then names the item (counted from 1) and what is
    // wrong with it: no frame, a bad frame, an unknown key or a bad value.
    bool SetInputScript(const std::string& script);
    bool SetInputScript(const std::string& script, std::string& error);
    void SetAdapterModes(std::vector<VideoMode> modes) { mModes = std::move(modes); }
    void SetDesktop(const VideoMode& desktop) { mDesktop = desktop; }
    // A gamma the "driver" refuses, for tests.
    void SetRefuseGamma(bool refuse) { mRefuseGamma = refuse; }
    void RequestClose() { mCloseRequested = true; }

    bool IsOpen() const { return mOpen; }
    float GetGamma() const { return mGamma; }
    const FrameRecord& GetLastFrame() const { return mLast; }
    int64_t GetPresentedCount() const { return mPresented; }

private:
    struct KeyPress
    {
        int64_t frame;
        int32_t code;
        // a mouse button (0 left, 1 right, 2 middle) in place of a key
        int32_t button = -1;
        // a pointer move (code -1) in place of a key
        bool move = false;
        int32_t x = 0;
        int32_t y = 0;
        // wheel steps (code -1) in place of a key
        int32_t wheel = 0;
        // a click goes down at the frame and up at the next; a hold only
        // goes down and a release only up
        enum Kind : int8_t
        {
            kClick,
            kHold,
            kRelease,
        };
        Kind kind = kClick;
    };
    // Reads a "Move=", "Wheel=", "Type=", "Down=" or "Up=" item into the presses; false
    // with the error's reason for a bad value. `handled` stays false for an
    // item of none of these forms.
    static bool ParseScriptAction(int64_t frame, const std::string& text, std::vector<KeyPress>& presses,
                                  bool& handled, std::string& reason);

    VideoMode mDesktop;
    std::vector<VideoMode> mModes;
    std::vector<KeyPress> mScript;
    bool mOpen = false;
    bool mRefuseGamma = false;
    bool mCloseRequested = false;
    float mGamma = 1.0f;
    FrameRecord mLast;
    int64_t mPresented = 0;
};

class Renderer
{
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The backend that VX_KIT_BACKEND names; null with a message for an
    // unknown name or bad settings.
    static std::unique_ptr<RenderBackend> CreateBackendFromEnvironment(std::string& error);
    // The off-screen desktop and input script of the environment go into
    // the headless backend given; false with a message for bad settings.
    static bool ConfigureFromEnvironment(HeadlessBackend& backend, std::string& error);

    // Only before InitEngine; the renderer owns the backend.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* GetBackend() const { return mBackend.get(); }

    // Opens the backend (made from the environment when none was set) and
    // reads the frame limit; the presented frames count from 0 again. False
    // when the backend cannot start; the reason is kept for GetLastError.
    bool InitEngine(const VideoConfig& config);
    void DeInitEngine();
    bool IsInitialized() const { return mInitialized; }
    const VideoConfig& GetVideoConfig() const { return mConfig; }
    const std::string& GetLastError() const { return mLastError; }
    // The last InitEngine failed because the backend could not open an
    // output of the asked size and mode.
    bool IsOutputRefused() const { return mOutputRefused; }

    // Video.
    int32_t GetAdapterModeCount() const;
    bool EnumAdapterModes(int32_t index, VideoMode& out) const;
    bool GetCurrentAdapterMode(VideoMode& out) const;
    void SaveGamma() { mSavedGamma = mGamma; }
    bool SetGamma(float red, float green, float blue);
    void RestoreGamma();
    float GetGamma() const { return mGamma; }

    // The filter textures are sampled with unless a technique sets its own
    // (the kit's filter numbers; 0 until set).
    void SetDefaultTextureFilterMode(int32_t mode) { mDefaultFilterMode = mode; }
    int32_t GetDefaultTextureFilterMode() const { return mDefaultFilterMode; }

    // Render contexts, drawn in priority order (lower first); a context
    // added twice keeps one entry with the new values. List 0 is the main
    // list; a renderer node keeps its own contexts in list 1.
    static constexpr int32_t kMainList = 0;
    static constexpr int32_t kNodeList = 1;
    void AddContext(RenderContext* context, const std::string& name, float priority,
                    int32_t list = kMainList);
    void RemoveContext(RenderContext* context);
    void RemoveAllContexts() { mContexts.clear(); }
    bool SetContextPriority(RenderContext* context, float priority);
    bool GetContextPriority(const RenderContext* context, float& priority) const;
    int32_t GetContextCount() const { return static_cast<int32_t>(mContexts.size()); }
    // Records every context of the list with a priority in
    // [minPriority, maxPriority) in order, with the entities and mesh
    // objects it sees.
    void RenderContexts(float minPriority, float maxPriority, int32_t list = kMainList);

    // A render loop's drawing: the mesh objects whose visible bitmask
    // shares a bit with the filter count as drawn by the context being
    // rendered (nothing outside a render loop). With a technique they are
    // drawn with it, as they stand now (see LoopMeshDraw).
    void RenderMeshBufferObjects(const std::vector<MeshBufferObject*>& objects, uint32_t filter,
                                 const Technique* technique = nullptr);
    // A render loop's clear of the context's targets (colour RGBA, red in
    // the lowest byte); nothing outside a render loop.
    void ClearRenderTarget(uint32_t color);
    // A render loop's drawing of entities with a technique (null: their own
    // surfaces), whatever their visible bitmask; nothing outside a render
    // loop.
    void RenderEntities(const std::vector<const Entity*>& entities, const Technique* technique);
    // A render loop's pass over a whole target with a technique, reading
    // the source (null: none); nothing outside a render loop or without a
    // target.
    void RenderScreenPass(const Technique* technique, const std::shared_ptr<Texture>& source,
                          const std::shared_ptr<Texture>& target);

    void BeginRendering() { mRendering = true; }
    void EndRendering() { mRendering = false; }
    bool IsRendering() const { return mRendering; }
    bool CheckLostDevice() const { return !mBackend || mBackend->IsDeviceUsable(); }

    // The 2D overlay and screen masks, in screen pixels.
    // Quads, triangles and triangle lists are drawn in the order given.
    void Draw2DQuad(const Quad2D& quad);
    void DrawSolidQuad(float x1, float y1, float x2, float y2, uint32_t color);
    void Draw2DTriangle(const Triangle2D& triangle);
    void Draw2DTriangleList(TriangleList2D&& list);
    // A list the caller keeps and refills: copied into held room.
    void Draw2DTriangleList(const TriangleList2D& list);
    void DrawText2D(float x, float y, const std::string& text, uint32_t color);
    // Every visible screen mask as a quad, in mask order.
    void RenderScreenMasks();

    // The kit's linear depth fog and the ambient light, for every frame from
    // now on.
    void SetLinearDepthFog(bool enabled, uint32_t color, float start, float end);
    const DepthFog& GetLinearDepthFog() const { return mFog; }
    void SetGlobalAmbientColor(uint32_t rgba) { mAmbientColor = rgba; }
    uint32_t GetGlobalAmbientColor() const { return mAmbientColor; }

    // Debug output for the current frame.
    void DrawSingleLine(const Vector& start, const Vector& end, uint32_t color, float width);
    void DrawSingleTriangle(const Vector& a, const Vector& b, const Vector& c, uint32_t color,
                            int32_t transparency, int32_t flags);
    void DrawBoundingBox(const BoundingBox& box, uint32_t color, float width);
    void DrawText3D(const Vector& position, const std::string& text, uint32_t color);

    // Hands the frame to the backend and starts the next one. The frame
    // limit counts presented frames.
    void UpdateScreen();
    const FrameRecord& GetCurrentFrame() const { return mFrame; }
    const FrameRecord& GetLastPresentedFrame() const { return mLastPresented; }
    int64_t GetPresentedFrameCount() const { return mPresented; }

    // Input for the next frame; false when the backend was asked to close.
    bool PumpEvents();
    // The frames polled so far (the input script's frame numbers count
    // them from 1).
    int64_t GetPolledFrameCount() const { return mPolled; }

    void SetFrameLimit(int64_t frames) { mFrameLimit = frames; }
    int64_t GetFrameLimit() const { return mFrameLimit; }
    void Quit() { mQuit = true; }
    bool WantsToQuit() const { return mQuit; }

    // Writes a frame as an image: JPEG at the quality when `jpeg` is set,
    // else BMP. With `presented` the last presented frame (false when
    // nothing was presented yet) as the backend's back buffer holds it, or
    // its 2D layer painted from the record when the backend draws nothing;
    // without, the 2D layer of the frame drawn so far. False when the file
    // cannot be written; why then says why when it is given.
    bool SaveScreenShot(const std::string& path, bool jpeg, int32_t quality, bool presented,
                        std::string* why = nullptr) const;

private:
    struct ContextEntry
    {
        RenderContext* context;
        std::string name;
        float priority;
        int32_t list;
    };

    std::unique_ptr<RenderBackend> mBackend;
    VideoConfig mConfig;
    bool mInitialized = false;
    bool mRendering = false;
    bool mQuit = false;
    bool mOutputRefused = false;
    std::string mLastError;
    float mGamma = 1.0f;
    float mSavedGamma = 1.0f;
    int32_t mDefaultFilterMode = 0;
    DepthFog mFog;
    uint32_t mAmbientColor = 0xFF404040u;
    std::vector<ContextEntry> mContexts;
    FrameRecord mFrame;
    FrameRecord mLastPresented;
    // The frame before the last presented one: its records lend their
    // strings' storage to the frame being drawn, so that a frame that draws
    // what the one before drew asks the heap for nothing.
    FrameRecord mSpare;
    // held lists RenderContexts and UpdateScreen refill every frame
    std::vector<ContextEntry> mContextsHeld;
    std::vector<LightSource*> mLightsHeld;
    int64_t mPresented = 0;
    int64_t mFrameLimit = 0;
    int64_t mPolled = 0;
    // the engine timer reads the frame clock (VX_KIT_FRAME_MS)
    bool mFrameClock = false;
    // the record of the context whose render loop runs
    ContextDraw* mLoopDraw = nullptr;
};

Renderer& GetRenderer();

} // namespace kit
