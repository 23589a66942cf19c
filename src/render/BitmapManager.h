#pragma once
// The flat pictures of the interface. A ManagedBitmap is a texture with a
// screen rectangle, a source rectangle, a colour, a blend mode, a rotation,
// a layer and a visible flag; the BitmapManager makes them, owns them and,
// once a frame in the overlay pass, draws the visible ones through the
// kit's 2D overlay, larger layers first (behind), smaller layers last (in
// front).
//
// Callers make a bitmap with LoadBitmap (kind 1, blend mode 2) or wrap a
// texture with CreateFromTexture, position and show it every frame, and
// give it back with ReleaseBitmap; a null result means the texture could
// not be loaded (nothing is reported here). The font pages are managed
// bitmaps too: text queues glyph quads on them with AddQuads, drawn once in
// place of the page's own rectangle.
//
// Screen positions and sizes are pixels, (0, 0) the top left; free-form
// vertex lists are given in a virtual 1024 x 768 screen. The graphics
// start-up creates the manager and the application's shutdown deletes it,
// with every bitmap still made. Main thread only.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "render/Transform2D.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace kit
{
class Renderer;
class Technique;
class Texture;
} // namespace kit

// One glyph of a text, as the text code hands it to a font page.
struct GlyphQuad
{
    // in texture pixels
    float srcX = 0.0f;
    float srcY = 0.0f;
    float srcWidth = 0.0f;
    float srcHeight = 0.0f;
    // in screen pixels
    float destX = 0.0f;
    float destY = 0.0f;
    float destWidth = 0.0f;
    float destHeight = 0.0f;
    BLColor color;
    // the glyph's colour is drawn in place of the page's
    bool ownColor = false;
    float rotation = 0.0f;
};

// One corner of a free-form triangle list, in the 1024 x 768 virtual screen.
struct BitmapVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    BLColor color;
};

class ManagedBitmap
{
public:
    // Width and height of the virtual screen of vertex lists.
    static constexpr float kVirtualWidth = 1024.0f;
    static constexpr float kVirtualHeight = 768.0f;
    // The most bytes of the narrowed texture name.
    static constexpr int32_t kMaxNameBytes = 1024;

    ManagedBitmap(const BLWString& name, int32_t kind, int32_t blendMode);
    virtual ~ManagedBitmap();
    ManagedBitmap(const ManagedBitmap&) = delete;
    ManagedBitmap& operator=(const ManagedBitmap&) = delete;

    // Loads the texture of the name (kinds 0 and 1 only; ".dds" is appended
    // to a name without any '.'); the size and source rectangle come from
    // the first texture held. Whether a texture is held.
    bool Load();

    const BLWString& GetName() const { return mName; }
    int32_t GetKind() const { return mKind; }

    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    void SetPosition(float x, float y)
    {
        mX = x;
        mY = y;
    }
    void SetPosition(float x, float y, float depth)
    {
        SetPosition(x, y);
        mDepth = depth;
    }
    // A null depth is skipped.
    void GetPosition(float* x, float* y, float* depth = nullptr) const;
    void SetDepth(float depth) { mDepth = depth; }
    float GetDepth() const { return mDepth; }
    void SetSize(float width, float height)
    {
        mWidth = width;
        mHeight = height;
    }
    void GetSize(float& width, float& height) const
    {
        width = mWidth;
        height = mHeight;
    }
    void SetSourceRect(float left, float top, float right, float bottom);
    void GetSourceRect(float& left, float& top, float& right, float& bottom) const;
    void SetRotation(float degrees) { mRotation = degrees; }
    float GetRotation() const { return mRotation; }
    void SetLayer(int32_t layer) { mLayer = layer; }
    int32_t GetLayer() const { return mLayer; }
    // Red, green and blue; alpha stays.
    void SetColor(uint8_t red, uint8_t green, uint8_t blue);
    void GetColor(uint8_t& red, uint8_t& green, uint8_t& blue) const;
    // All four bytes.
    void SetColorRef(const BLColor& color) { mColor = color; }
    const BLColor& GetColorRef() const { return mColor; }
    // Also sets the colour's alpha byte to alpha x 255, truncated.
    void SetBlend(int32_t blendMode, float alpha);
    int32_t GetBlendMode() const { return mBlendMode; }
    float GetAlpha() const { return mAlpha; }
    // Draws with the render state's alternative flag (font pages).
    void SetRenderFlag(bool flag) { mRenderFlag = flag; }
    bool GetRenderFlag() const { return mRenderFlag; }
    // Stored only.
    void SetAuxFlags(uint8_t first, uint8_t second)
    {
        mAuxFlags[0] = first;
        mAuxFlags[1] = second;
    }
    uint8_t GetAuxFlag(int index) const { return mAuxFlags[index != 0 ? 1 : 0]; }
    // Draws with a shader technique in place of the plain blend state; null
    // drops it.
    void SetTechnique(std::shared_ptr<kit::Technique> technique) { mTechnique = std::move(technique); }
    const std::shared_ptr<kit::Technique>& GetTechnique() const { return mTechnique; }
    // The size reported to layout code; values of 0 or less mean the
    // texture's own.
    void SetBaseSize(float width, float height)
    {
        mBaseWidth = width;
        mBaseHeight = height;
    }
    void GetBaseSize(float& width, float& height) const;
    float GetBaseWidth() const;
    float GetBaseHeight() const;
    // 0, 0 without a texture.
    void GetTextureSize(float& width, float& height) const;
    const std::shared_ptr<kit::Texture>& GetTexture() const { return mTexture; }
    void SetTexture(std::shared_ptr<kit::Texture> texture) { mTexture = std::move(texture); }

    // Copies the triangle list (three vertices a triangle); a count of 0 or
    // a null array clears it.
    void SetVertices(const BitmapVertex* vertices, int32_t count);
    int32_t GetVertexCount() const { return static_cast<int32_t>(mVertices.size()); }

    // Queues the glyphs to be drawn in place of the bitmap's own quad at
    // the next draw.
    void AddQuads(const GlyphQuad* glyphs, int32_t count);
    bool HasQueuedQuads() const { return mHasQueuedQuads; }
    int32_t GetQueuedQuadCount() const { return static_cast<int32_t>(mQueued.size()); }

    // Draws the vertex list, else the queued quads (once), else the own
    // quad; nothing without a texture.
    void Draw(kit::Renderer& renderer);

private:
    friend class BitmapManager;

    struct QueuedQuad
    {
        float x1, y1, x2, y2;
        float u1, v1, u2, v2;
        BLColor color;
    };

    uint32_t StateFlags() const;
    uint32_t ColorWord(const BLColor& color) const { return color.ToRGBA(); }

    // presentation (never saved)
    std::shared_ptr<kit::Texture> mTexture;
    Transform2D mTransform;
    std::vector<QueuedQuad> mQueued;
    bool mHasQueuedQuads = false;
    BLWString mName;
    bool mSizeKnown = false;
    BLColor mColor;
    std::shared_ptr<kit::Technique> mTechnique;
    int32_t mKind = 0;
    int32_t mBlendMode = 2;
    float mAlpha = 1.0f;
    uint8_t mAuxFlags[2] = {0, 0};
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mSrcLeft = 0.0f;
    float mSrcTop = 0.0f;
    float mSrcRight = 1.0f;
    float mSrcBottom = 1.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    float mDepth = 0.0f;
    float mRotation = 0.0f;
    bool mVisible = false;
    int32_t mLayer = 0;
    bool mRenderFlag = false;
    float mBaseWidth = -1.0f;
    float mBaseHeight = -1.0f;
    std::vector<BitmapVertex> mVertices;
    // the node in the manager's list that holds this bitmap
    std::list<ManagedBitmap*>::iterator mNode;
    bool mListed = false;
};

class BitmapManager : public BLSingleton<BitmapManager>
{
public:
    BitmapManager() = default;
    virtual ~BitmapManager();

    // A new bitmap of that name, kind and blend mode, loaded; null (and
    // nothing kept) when it cannot be loaded.
    ManagedBitmap* LoadBitmap(const BLWString& name, int32_t kind, int32_t blendMode);
    // A new bitmap showing the texture (kind 1, blend mode 2, base size the
    // texture's); null for a null texture.
    ManagedBitmap* CreateFromTexture(std::shared_ptr<kit::Texture> texture);
    // Keeps the texture of the name resident in a bitmap that is never
    // drawn; nothing when it cannot be loaded.
    void PrecacheTexture(const BLWString& name);
    // Deletes the bitmap; false for null.
    bool ReleaseBitmap(ManagedBitmap* bitmap);
    // Loads every bitmap's texture again.
    void ReloadAll();
    // Draws the visible bitmaps, larger layers first.
    void DrawAll(kit::Renderer& renderer);
    // Deletes every bitmap.
    void Clear();

    int32_t GetBitmapCount() const { return static_cast<int32_t>(mBitmaps.size()); }
    int32_t GetPrecachedCount() const { return static_cast<int32_t>(mPrecached.size()); }

private:
    void Append(ManagedBitmap* bitmap);
    void PushHeap(ManagedBitmap* bitmap);
    ManagedBitmap* PopHeap();

    std::list<ManagedBitmap*> mBitmaps;
    std::list<ManagedBitmap*> mPrecached;
    // the draw heap, kept from frame to frame so that drawing allocates
    // nothing once it is large enough
    std::vector<ManagedBitmap*> mHeap;
    size_t mHeapCount = 0;
};
