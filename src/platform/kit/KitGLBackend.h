#pragma once
// The OpenGL drawing backends: "offscreen" draws with EGL on Mesa's
// software rasteriser (or any EGL driver) without a display, "window" draws
// in an SDL2 window and takes its input from SDL2's events. Both keep the
// frame record as the headless backend does and draw it: the world of each
// render context that saw something (mesh buffer objects and entity models,
// lit by the sun, the ambient colour and point lights, with the linear depth
// fog), then debug lines, boxes and labels, then the 2D overlay (quads,
// triangles, texts with a dark shadow). Contexts rendering into a texture
// come first; one with a render loop draws what its loop recorded, through
// the backend's own programs for the techniques it knows (the thermal
// camera's among them). Screenshots read the picture back.
//
// The off-screen backend draws a frame's picture only when something reads
// it: what later frames read (render targets, uploaded textures and meshes)
// is made with every frame, the picture's own draw calls are kept and made
// when the picture is read, so that it is the picture every frame drawn
// would have shown. The window backend draws every frame.

#include "platform/kit/KitRenderer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kit
{

class MeshBuffer;
class Model;
class Font;
class LightSource;
class MeshBufferObject;
class Texture;

// When the off-screen backend draws a presented frame's picture.
enum class OffscreenDrawing
{
    // when something reads it (a screenshot, a read of the back buffer)
    kWhenRead,
    // with every presented frame
    kEveryFrame,
};

// The off-screen backend; the headless backend given keeps the desktop, the
// video modes, the gamma and the input script.
std::unique_ptr<RenderBackend> CreateOffscreenBackend(std::unique_ptr<HeadlessBackend> settings,
                                                      OffscreenDrawing drawing = OffscreenDrawing::kWhenRead);
// The window backend (SDL2).
std::unique_ptr<RenderBackend> CreateWindowBackend();

// Draws frames with the GL context current on the calling thread into a
// framebuffer of its own (kit-internal; both backends use it).
class GLFrameDrawer
{
public:
    GLFrameDrawer();
    ~GLFrameDrawer();
    GLFrameDrawer(const GLFrameDrawer&) = delete;
    GLFrameDrawer& operator=(const GLFrameDrawer&) = delete;

    // Needs a current GL 3.3 core context; false with the reason.
    bool Init(int32_t width, int32_t height, std::string& error);
    // Frees the GL objects (the context must still be current).
    void Shutdown();
    bool IsReady() const { return mReady; }
    // With onRead, Draw keeps the picture's draw calls (with copies of what
    // they read) until BlitToScreen or ReadPixels wants the picture; a frame
    // drawn after it drops them. Render targets are drawn at once either way.
    void SetDrawOnRead(bool onRead) { mDrawOnRead = onRead; }
    // The presented frames whose picture was drawn (render targets aside).
    int64_t GetPicturesDrawn() const { return mPicturesDrawn; }
    // Times each pass of the pictures drawn from now on with GL timer
    // queries (read back when the driver has them, without waiting); off
    // stops timing and forgets the times.
    void SetPassTiming(bool on);
    // The GPU time of each pass summed over the pictures timed so far, in
    // the order a picture draws them (waits for the driver to finish them).
    void GetPassTimes(std::vector<PassTime>& out);

    void Draw(const FrameRecord& frame);
    // Copies the picture to the context's default framebuffer.
    void BlitToScreen(int32_t width, int32_t height);
    bool ReadPixels(Image& out);

private:
    struct GpuMesh
    {
        std::weak_ptr<const void> owner;
        uint64_t revision = 0;
        uint32_t vao = 0;
        uint32_t vbo = 0;
        uint32_t ebo = 0;
        int32_t count = 0;
        bool indexed = false;
        bool hasNormals = false;
        // a weather mesh cut to its texture's rows: the triangles cut and
        // the texture they were cut for
        int32_t cutFrom = -1;
        uint32_t cutTexture = 0;
    };
    // the rows of a texture that hold any colour: first to end, of height
    struct ShownRows
    {
        int32_t first = 0;
        int32_t end = 0;
        int32_t height = 0;
        // every row shows
        bool Whole() const;
    };
    static ShownRows RowsShown(const uint8_t* rgba, int32_t width, int32_t height);
    // Notes whether the texture of the name is a flat normal map.
    void NoteFlatNormals(uint32_t name, const uint8_t* rgba, size_t pixels);
    // a vertex of a weather mesh cut to its texture's rows
    struct CutGpuVertex
    {
        float position[3];
        float uv[2];
        uint8_t color[4];
    };
    // a texture filled in memory (UpdateLevel0), uploaded again when it
    // was filled again
    struct GpuTexture
    {
        std::weak_ptr<const void> owner;
        int32_t uploads = -1;
        uint32_t name = 0;
    };
    // a render target's pixels: a colour texture and a depth-stencil buffer
    // behind a framebuffer of their own
    struct GpuTarget
    {
        uint32_t framebuffer = 0;
        uint32_t color = 0;
        uint32_t depth = 0;
        int32_t width = 0;
        int32_t height = 0;
        // the frame that drew into it last
        int64_t drawn = -1;
    };
    struct Vertex2D
    {
        float x, y, u, v;
        uint32_t color;
    };
    struct Batch2D
    {
        uint32_t texture;
        int32_t mode;
        int32_t first;
        int32_t count;
        // the Cb and Cr planes of a video batch
        uint32_t planes[2] = {0, 0};
        // where its records may draw
        Scissor2D scissor{};
    };
    struct ModelVertex
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
    };
    // The corner `corner` (0 to 2) of triangle t of a model at the given
    // positions: the model's normal there (its face's when it has none) and
    // its colour.
    static ModelVertex CornerVertex(const Model& model, const Vector* positions, size_t t, int corner);
    // a mesh buffer's draw call, read from the buffer when it was drawn
    struct MeshDraw
    {
        uint32_t vao = 0;
        bool normals = false;
        bool texCoords = false;
        bool colors = false;
        uint32_t mode = 0;
        int32_t count = 0;
        bool elements = false;
    };

    // The picture's draw calls go through Issue: made now, or kept for when
    // the picture is read. What they read from the scene is read before and
    // captured by value; each group binds the program, textures and vertex
    // arrays it draws with.
    template <typename Calls>
    void Issue(Calls&& calls)
    {
        if (mKeeping)
            mKept.emplace_back(std::forward<Calls>(calls));
        else
            calls();
    }
    // Makes the kept draw calls of the last frame.
    void DrawKept();

    // The passes a picture is timed by.
    enum Pass
    {
        kPassTargets,
        kPassClear,
        kPassEntities,
        kPassTerrain,
        kPassMeshes,
        kPassEffects,
        kPassWeather,
        kPassDebug,
        kPassOverlay,
        kPassCount,
    };
    // The draw calls from here on belong to the pass (through Issue, so a
    // kept picture times its calls when it makes them); a pass changes
    // only between draw calls.
    void TimePass(Pass pass);
    // Ends the open query and begins one for the pass (kPassCount: none).
    void SwitchPassQuery(Pass pass);
    // Ends the picture's timing (through Issue).
    void EndPictureTiming();
    // Adds what the driver has of the queries in flight, oldest first.
    void CollectPassQueries(bool wait);

    // The render loops' programs: the thermal techniques and the passes.
    bool InitLoopPrograms(std::string& error);
    void ShutdownLoopPrograms();

    // The texture of a file, read on first use; 0 when it cannot be read
    // (told once on the console unless quiet).
    uint32_t GetTexture(const std::string& name, bool quiet = false);
    uint32_t MemoryTexture(const std::shared_ptr<Texture>& texture);
    // An overlay record's texture: the one filled in memory when it is
    // given, else the file of the name.
    uint32_t OverlayTexture(const std::string& name, const std::shared_ptr<Texture>& texture);
    // A texture's GL name wherever its pixels are: a render target drawn
    // before, filled in memory, or a file; 0 for none.
    uint32_t TextureName(const std::shared_ptr<Texture>& texture, const std::string& name);
    // The world through the view; for a context with a render loop only
    // what its loop handed in (its entities and mesh objects).
    void DrawWorld(const ContextView& view, const FrameRecord& frame, const ContextDraw* loop = nullptr);
    // The world program with the view, the lights and the fog, and the
    // world's depth and blend states.
    void SetUpWorldProgram(const ContextView& view, const FrameRecord& frame);
    // Whether a point light of the frame reaches into the box (any does for
    // a box that is not valid).
    bool PointLightReaches(const BoundingBox& box) const;
    // An entity through the world program: a model without material colours
    // in the tint, one with them in its own.
    void DrawWorldEntity(const Entity* entity, const float tint[4], bool lit);
    // An entity's triangles through the program in use, whose model matrix
    // is at uModel.
    void DrawEntityGeometry(const Entity& entity, int32_t uModel);
    // A mesh buffer uploaded before, through the program in use.
    static MeshDraw MeshDrawOf(const MeshBuffer& buffer, const GpuMesh& mesh);
    static void DrawMesh(const MeshDraw& draw);
    // A weather mesh (rain, hail) uploaded cut to the rows its texture
    // shows, and its draw call; null for one that is drawn whole (its
    // texture shows every row, or its vertices are not a plain list with
    // texture coordinates alone).
    const GpuMesh* WeatherMeshFor(const std::shared_ptr<MeshBuffer>& buffer, uint32_t texture,
                                  MeshDraw& draw);
    uint32_t BaseTextureName(const MeshBuffer& buffer);
    // Whether the buffer is an effect (a particle layer or the weather, by
    // its technique) whose texture file cannot be read: such an effect is
    // not drawn, told once per texture (or per effect when the file is not
    // there at all) on the console.
    bool EffectTextureMissing(const MeshBuffer& buffer);
    // Draws a context that renders into a texture: its clear, then the world
    // through its view, into the target's own framebuffer.
    void DrawTargetContext(const ContextDraw& context, const FrameRecord& frame);
    // A render loop's entities, mesh objects and passes in the order it drew
    // them, into the context's target (never kept: its calls are made now).
    void DrawLoop(const ContextDraw& context, const FrameRecord& frame, const GpuTarget& target);
    // A thermal technique's entity or mesh: its heat in grey ("lightness").
    void DrawThermalEntity(const LoopEntityDraw& drawn);
    void DrawThermalMesh(const LoopMeshDraw& drawn);
    // A pass over a whole target; false when it could not be drawn.
    bool DrawPass(const LoopPassDraw& pass);
    uint32_t PassProgram(const std::string& technique);
    GpuTarget* TargetFor(const std::string& name, int32_t width, int32_t height);
    void DrawDebug(const ContextView& view, const FrameRecord& frame);
    void DrawOverlay(const FrameRecord& frame, const ContextView* view);
    GpuMesh* MeshFor(const std::shared_ptr<MeshBuffer>& buffer);
    void UploadMesh(const MeshBuffer& buffer, GpuMesh& mesh, uint32_t usage);
    GpuMesh* ModelFor(const std::shared_ptr<Model>& model);
    void AddQuad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
                 uint32_t color, uint32_t texture, int32_t mode, const Scissor2D& scissor = Scissor2D());
    void AddText(float x, float y, const std::string& text, uint32_t color);
    void LogOnce(const std::string& key, const std::string& message);
    void DropStaleMeshes();

    bool mReady = false;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t mFramebuffer = 0;
    uint32_t mColor = 0;
    uint32_t mDepth = 0;
    // the world program of the frame being drawn: one of the two builds
    uint32_t mWorldProgram = 0;
    uint32_t mWorldPlainProgram = 0;
    uint32_t mWorldPointsProgram = 0;
    // the terrain's: lit at its vertices
    uint32_t mTerrainProgram = 0;
    uint32_t mTerrainMappedProgram = 0;
    // the point lights of the frame being drawn, by place and reach
    struct PointReach
    {
        Vector position;
        float radius;
    };
    std::vector<PointReach> mFramePoints;
    uint32_t mOverlayProgram = 0;
    uint32_t mOverlayVao = 0;
    uint32_t mOverlayVbo = 0;
    uint32_t mLineVao = 0;
    uint32_t mLineVbo = 0;
    uint32_t mPosedVao = 0;
    uint32_t mPosedVbo = 0;
    uint32_t mFontTexture = 0;
    uint32_t mWhiteTexture = 0;
    uint32_t mOverlaySampler = 0;
    uint32_t mFontSampler = 0;
    // the render loops: the thermal program, the passes by technique (""
    // copies), an empty vertex array for the passes' strips, the samplers
    // the passes read with, and the buffers of mesh copies drawn once
    uint32_t mThermalProgram = 0;
    std::unordered_map<std::string, uint32_t> mPassPrograms;
    uint32_t mPassVao = 0;
    uint32_t mClampSampler = 0;
    uint32_t mRepeatSampler = 0;
    uint32_t mRepeatPointSampler = 0;
    uint32_t mBlackTexture = 0;
    GpuMesh mStreamMesh;
    std::unique_ptr<Font> mFont;
    std::unordered_map<std::string, uint32_t> mTextures;
    // the rows that show of the textures read from files, by GL name
    std::unordered_map<uint32_t, ShownRows> mShownRows;
    std::vector<CutGpuVertex> mCutVertices;
    // the textures (file or memory) whose every texel is the normal straight
    // up: as a normal map they change nothing
    std::unordered_set<uint32_t> mFlatNormalMaps;
    std::unordered_map<const void*, GpuMesh> mMeshes;
    std::unordered_map<const void*, GpuTexture> mMemoryTextures;
    std::unordered_map<std::string, GpuTarget> mTargets;
    std::unordered_map<std::string, bool> mLogged;
    int64_t mFrames = 0;
    int64_t mPicturesDrawn = 0;
    // the pass timing: queries in flight, oldest first, free ones, the
    // nanoseconds of each pass and the pictures whose queries all came in
    struct PassQuery
    {
        uint32_t query;
        // the fragments written beside the time
        uint32_t samples;
        Pass pass;
        // the last query of its picture
        bool last = false;
    };
    bool mPassTiming = false;
    bool mInTarget = false;
    Pass mOpenPass = kPassCount;
    std::deque<PassQuery> mPassQueries;
    // (a query keeps the kind it was first begun as: the timer queries and
    // the fragment counts have a free list each)
    std::array<std::vector<uint32_t>, 2> mFreeQueries;
    std::array<uint64_t, kPassCount> mPassNs{};
    std::array<uint64_t, kPassCount> mPassSamples{};
    int64_t mTimedPictures = 0;
    // the picture's draw calls kept until it is read (see SetDrawOnRead)
    bool mDrawOnRead = false;
    bool mKeeping = false;
    std::vector<std::function<void()>> mKept;

    // reused every frame: no allocation once they have grown (the overlay's
    // and the debug lines' are read by the picture's kept draw calls)
    std::vector<Vertex2D> mVertices2D;
    std::vector<Batch2D> mBatches;
    std::vector<float> mLineVertices;
    std::vector<ModelVertex> mPosed;
    std::vector<MeshBufferObject*> mObjects;
    std::vector<LightSource*> mLights;
    std::vector<const ContextView*> mDrawnViews;
    std::vector<uint8_t> mReadBuffer;
};

} // namespace kit
