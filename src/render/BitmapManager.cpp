/*
 * Owns the 2D bitmaps and draws the visible ones, highest layer first. LoadBitmap and
 * CreateFromTexture put a bitmap in the manager's list, and ReleaseBitmap or Clear deletes it,
 * after which pointers to it are invalid. DrawAll rebuilds a heap of raw pointers from that list
 * and pops it empty, so bitmaps must not be released while it runs. Each bitmap draws its own
 * vertices if it has some, else the quads queued for this draw, else one rectangle. The scratch
 * records behind these draws are shared by all bitmaps, so each draw fills them anew.
 */
#include "render/BitmapManager.h"

#include "ge_baselib/BLError.h"

#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include <cstring>
#include <new>
#include <string>

// ---- ManagedBitmap

ManagedBitmap::ManagedBitmap(const BLWString& name, int32_t kind, int32_t blendMode)
    : mName(name), mKind(kind), mBlendMode(blendMode)
{
}

ManagedBitmap::~ManagedBitmap() = default;

bool ManagedBitmap::Load()
{
    if (mKind != 0 && mKind != 1)
        return false;
    // The extension is stored in the name, so a reload finds the dot and does not add it again. A
    // dot anywhere in the name, even in a folder, counts as an extension.
    if (mName.Find(u'.') < 0)
        mName += u".dds";
    // The fraction is cut off, not rounded: an alpha of 0.5 gives 127.
    mColor.SetAlpha(static_cast<uint8_t>(static_cast<int32_t>(mAlpha * 255.0f)));
    // the texture manager takes narrow names; a name is cut at the buffer
    // the narrowing fills
    const BLString narrow = mName.ToNarrow();
    std::string fileName = narrow.GetText() != nullptr ? narrow.GetText() : "";
    // Leaves one byte of the limit for a terminating zero.
    if (fileName.size() > static_cast<size_t>(kMaxNameBytes - 1))
        fileName.resize(static_cast<size_t>(kMaxNameBytes - 1));
    mTexture = kit::GetTextureManager().Load2DTexture(fileName);
    // Only the first successful load takes size and source rectangle from the texture; a reload
    // leaves both as they are.
    if (!mSizeKnown && mTexture != nullptr)
    {
        mWidth = static_cast<float>(mTexture->GetTextureWidth());
        mHeight = static_cast<float>(mTexture->GetTextureHeight());
        mSrcRight = mWidth;
        mSrcBottom = mHeight;
        mSizeKnown = true;
    }
    return mTexture != nullptr;
}

void ManagedBitmap::GetPosition(float* x, float* y, float* depth) const
{
    if (x != nullptr)
        *x = mX;
    if (y != nullptr)
        *y = mY;
    if (depth != nullptr)
        *depth = mDepth;
}

void ManagedBitmap::SetSourceRect(float left, float top, float right, float bottom)
{
    mSrcLeft = left;
    mSrcTop = top;
    mSrcRight = right;
    mSrcBottom = bottom;
}

void ManagedBitmap::GetSourceRect(float& left, float& top, float& right, float& bottom) const
{
    left = mSrcLeft;
    top = mSrcTop;
    right = mSrcRight;
    bottom = mSrcBottom;
}

// Leaves alpha alone, which SetBlend and Load derive from mAlpha.
void ManagedBitmap::SetColor(uint8_t red, uint8_t green, uint8_t blue)
{
    mColor.SetRed(red);
    mColor.SetGreen(green);
    mColor.SetBlue(blue);
}

void ManagedBitmap::GetColor(uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    red = mColor.GetRed();
    green = mColor.GetGreen();
    blue = mColor.GetBlue();
}

// Alpha is expected from 0 to 1, as the byte it becomes cannot hold more than 255. It is also kept
// as a float because Load computes the colour's alpha from it again.
void ManagedBitmap::SetBlend(int32_t blendMode, float alpha)
{
    mBlendMode = blendMode;
    mAlpha = alpha;
    mColor.SetAlpha(static_cast<uint8_t>(static_cast<int32_t>(alpha * 255.0f)));
}

void ManagedBitmap::GetTextureSize(float& width, float& height) const
{
    width = mTexture != nullptr ? static_cast<float>(mTexture->GetTextureWidth()) : 0.0f;
    height = mTexture != nullptr ? static_cast<float>(mTexture->GetTextureHeight()) : 0.0f;
}

// Each axis is decided separately: a base size of 64 x 0 over a 128 x 32 texture gives 64 x 32.
void ManagedBitmap::GetBaseSize(float& width, float& height) const
{
    GetTextureSize(width, height);
    if (mBaseWidth > 0.0f)
        width = mBaseWidth;
    if (mBaseHeight > 0.0f)
        height = mBaseHeight;
}

float ManagedBitmap::GetBaseWidth() const
{
    float width = 0.0f;
    float height = 0.0f;
    GetBaseSize(width, height);
    return width;
}

float ManagedBitmap::GetBaseHeight() const
{
    float width = 0.0f;
    float height = 0.0f;
    GetBaseSize(width, height);
    return height;
}

// Replaces the earlier vertices. A null pointer or a count of 0 leaves none, and Draw goes back to
// quads or the rectangle.
void ManagedBitmap::SetVertices(const BitmapVertex* vertices, int32_t count)
{
    mVertices.clear();
    if (vertices == nullptr || count <= 0)
        return;
    mVertices.assign(vertices, vertices + count);
}

// Texture coordinates and colour are fixed here, so the texture must be loaded already and a later
// SetColor does not affect queued quads. Both edges are moved by half a texel: srcX 16 and width 8
// in a 256 wide texture give 16.5/256 to 24.5/256. Calls add up until the next Draw takes the
// queue.
void ManagedBitmap::AddQuads(const GlyphQuad* glyphs, int32_t count)
{
    float w = 0.0f;
    float h = 0.0f;
    GetTextureSize(w, h);
    for (int32_t i = 0; glyphs != nullptr && i < count; ++i)
    {
        const GlyphQuad& g = glyphs[i];
        mQueued.push_back(QueuedQuad{g.destX, g.destY, g.destX + g.destWidth, g.destY + g.destHeight,
                                     (g.srcX + 0.5f) / w, (g.srcY + 0.5f) / h,
                                     (g.srcX + g.srcWidth + 0.5f) / w, (g.srcY + g.srcHeight + 0.5f) / h,
                                     g.ownColor ? g.color : mColor});
    }
    // Set even when no glyph was added, so that Draw then shows nothing instead of the whole
    // rectangle.
    mHasQueuedQuads = true;
}

uint32_t ManagedBitmap::StateFlags() const
{
    return mRenderFlag ? kit::kStateFlagAlternative : 0u;
}

namespace
{

// Main thread only, as all drawing.
kit::Quad2D& ScratchQuad()
{
    static kit::Quad2D quad{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0u, std::string(), std::string()};
    return quad;
}

void SetCorners(kit::Quad2D& quad, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                float v2)
{
    quad.x1 = x1;
    quad.y1 = y1;
    quad.x2 = x2;
    quad.y2 = y2;
    quad.u1 = u1;
    quad.v1 = v1;
    quad.u2 = u2;
    quad.v2 = v2;
}

// Clearing the static list keeps its memory, so later draws seldom allocate.
kit::TriangleList2D& ScratchList()
{
    static kit::TriangleList2D list;
    return list;
}

// Draws the scratch list with the bitmap's texture and render state; the
// list keeps no texture afterwards.
void DrawList(kit::Renderer& renderer, kit::TriangleList2D& list,
              const std::shared_ptr<kit::Texture>& texture, int32_t blendMode, uint32_t flags)
{
    list.texture = texture->GetFilename();
    list.textureObject = texture;
    list.blendMode = blendMode;
    list.stateFlags = flags;
    renderer.Draw2DTriangleList(static_cast<const kit::TriangleList2D&>(list));
    // The list is static, so a pointer left here would keep the texture alive after its bitmap is
    // gone.
    list.textureObject.reset();
}

// The scratch record holds no texture or technique between draws.
void LetGo(kit::Quad2D& quad)
{
    quad.techniqueObject.reset();
    quad.textureObject.reset();
}

} // namespace

void ManagedBitmap::Draw(kit::Renderer& renderer)
{
    if (mTexture == nullptr)
        return;
    const std::string& textureName = mTexture->GetFilename();
    const uint32_t flags = StateFlags();
    if (!mVertices.empty())
    {
        const kit::VideoConfig& screen = renderer.GetVideoConfig();
        // Vertices are in virtual screen units and are scaled, while the bitmap's position is
        // added unscaled. On a screen twice the virtual width, a vertex at x 10 with mX 5 lands at
        // 25.
        const float scaleX = static_cast<float>(screen.width) / kVirtualWidth;
        const float scaleY = static_cast<float>(screen.height) / kVirtualHeight;
        kit::TriangleList2D& list = ScratchList();
        list.vertices.clear();
        for (const BitmapVertex& v : mVertices)
            list.vertices.push_back(
                kit::Vertex2D{v.x * scaleX + mX, v.y * scaleY + mY, v.u, v.v, v.color.ToRGBA()});
        DrawList(renderer, list, mTexture, mBlendMode, flags);
        return;
    }
    // one quad record for every bitmap and frame: its names keep their room
    kit::Quad2D& quad = ScratchQuad();
    quad.texture = textureName;
    if (mTechnique != nullptr)
        quad.technique = mTechnique->GetEffectName();
    else
        quad.technique.clear();
    quad.blendMode = mBlendMode;
    quad.stateFlags = flags;
    // Reset here because the record still holds the value of the previous bitmap; the unrotated
    // rectangle below sets its own.
    quad.renderTarget = false;
    quad.techniqueObject = mTechnique;
    quad.textureObject = mTexture;
    if (mHasQueuedQuads)
    {
        for (const QueuedQuad& q : mQueued)
        {
            SetCorners(quad, q.x1, q.y1, q.x2, q.y2, q.u1, q.v1, q.u2, q.v2);
            quad.color = q.color.ToRGBA();
            renderer.Draw2DQuad(quad);
        }
        LetGo(quad);
        // Queued quads last for one draw, so text has to be added again each frame.
        mQueued.clear();
        mHasQueuedQuads = false;
        return;
    }
    float w = 0.0f;
    float h = 0.0f;
    GetTextureSize(w, h);
    const float u1 = mSrcLeft / w;
    const float v1 = mSrcTop / h;
    // one texel beyond the right and bottom edge of the source rectangle
    const float u2 = (mSrcRight + 1.0f) / w;
    const float v2 = (mSrcBottom + 1.0f) / h;
    const float x2 = mX + mWidth;
    const float y2 = mY + mHeight;
    const uint32_t color = mColor.ToRGBA();
    if (mRotation == 0.0f)
    {
        SetCorners(quad, mX, mY, x2, y2, u1, v1, u2, v2);
        quad.color = color;
        quad.renderTarget = mTexture != nullptr && mTexture->IsRenderable();
        renderer.Draw2DQuad(quad);
        LetGo(quad);
        return;
    }
    LetGo(quad);
    // turned about the top-left corner; a technique is not used here
    mTransform.SetIdentity();
    // Moves the top-left corner to the origin, turns, and moves back, so that corner stays in
    // place; in another order the bitmap would swing about the screen's origin.
    mTransform.Translate(-mX, -mY);
    mTransform.Rotate(-mRotation);
    mTransform.Translate(mX, mY);
    // Two triangles that share the diagonal from top-left to bottom-right; the list has no
    // indices, so both corners on it appear twice.
    const float corners[6][4] = {{mX, mY, u1, v1}, {x2, mY, u2, v1}, {x2, y2, u2, v2},
                                 {mX, mY, u1, v1}, {x2, y2, u2, v2}, {mX, y2, u1, v2}};
    kit::TriangleList2D& list = ScratchList();
    list.vertices.clear();
    for (const auto& corner : corners)
    {
        kit::Vertex2D v{0.0f, 0.0f, corner[2], corner[3], color};
        mTransform.TransformPoint(corner[0], corner[1], v.x, v.y);
        list.vertices.push_back(v);
    }
    DrawList(renderer, list, mTexture, mBlendMode, flags);
}

// ---- BitmapManager

BitmapManager::~BitmapManager()
{
    Clear();
}

// The stored position lets ReleaseBitmap remove the bitmap without a search, which relies on a
// container whose iterators survive other insertions and removals.
void BitmapManager::Append(ManagedBitmap* bitmap)
{
    BLOrOutOfMemory("BitmapManager", __LINE__, [&] { mBitmaps.push_back(bitmap); });
    bitmap->mNode = std::prev(mBitmaps.end());
    bitmap->mListed = true;
}

ManagedBitmap* BitmapManager::LoadBitmap(const BLWString& name, int32_t kind, int32_t blendMode)
{
    auto* bitmap =
        BLOrOutOfMemory("BitmapManager", __LINE__, [&] { return new ManagedBitmap(name, kind, blendMode); });
    // A bitmap that fails to load is deleted before it is listed, so the caller gets null and has
    // nothing to release.
    if (!bitmap->Load())
    {
        delete bitmap;
        return nullptr;
    }
    Append(bitmap);
    return bitmap;
}

ManagedBitmap* BitmapManager::CreateFromTexture(std::shared_ptr<kit::Texture> texture)
{
    if (texture == nullptr)
        return nullptr;
    auto* bitmap =
        BLOrOutOfMemory("BitmapManager", __LINE__, [] { return new ManagedBitmap(BLWString(), 1, 2); });
    bitmap->mColor.SetAlpha(uint8_t(255));
    // The sizes are read before the texture pointer is moved away below.
    bitmap->SetBaseSize(static_cast<float>(texture->GetTextureWidth()),
                        static_cast<float>(texture->GetTextureHeight()));
    bitmap->mTexture = std::move(texture);
    Append(bitmap);
    return bitmap;
}

// The bitmap goes into a separate list that DrawAll does not visit; it is there only to hold a
// reference to the texture.
void BitmapManager::PrecacheTexture(const BLWString& name)
{
    auto* bitmap = BLOrOutOfMemory("BitmapManager", __LINE__, [&] { return new ManagedBitmap(name, 1, 2); });
    if (!bitmap->Load())
    {
        delete bitmap;
        return;
    }
    BLOrOutOfMemory("BitmapManager", __LINE__, [&] { mPrecached.push_back(bitmap); });
}

// An unlisted bitmap has no valid position in the list, so it is only deleted.
bool BitmapManager::ReleaseBitmap(ManagedBitmap* bitmap)
{
    if (bitmap == nullptr)
        return false;
    if (bitmap->mListed)
        mBitmaps.erase(bitmap->mNode);
    delete bitmap;
    return true;
}

// A bitmap whose reload fails stays listed without a texture, and Draw skips it until a later
// reload succeeds.
void BitmapManager::ReloadAll()
{
    for (ManagedBitmap* bitmap : mBitmaps)
        bitmap->Load();
    for (ManagedBitmap* bitmap : mPrecached)
        bitmap->Load();
}

void BitmapManager::Clear()
{
    for (ManagedBitmap* bitmap : mBitmaps)
        delete bitmap;
    mBitmaps.clear();
    for (ManagedBitmap* bitmap : mPrecached)
        delete bitmap;
    mPrecached.clear();
    // Old pointers may remain in the heap's storage, but entries at or beyond the count are not
    // read.
    mHeapCount = 0;
}

// The entry with the highest layer is kept at index 0, and the parent of index 4 is index 1.
// Parents with a lower layer move down until the new bitmap's place is found: pushing layer 5
// after layer 3 moves 3 to index 1 and puts 5 at index 0.
void BitmapManager::PushHeap(ManagedBitmap* bitmap)
{
    if (mHeapCount == mHeap.size())
        mHeap.resize(mHeap.size() + 16);
    size_t at = mHeapCount++;
    const int32_t key = bitmap->GetLayer();
    while (at > 0)
    {
        const size_t parent = (at - 1) / 2;
        if (mHeap[parent]->GetLayer() >= key)
            break;
        mHeap[at] = mHeap[parent];
        at = parent;
    }
    mHeap[at] = bitmap;
}

// Needs at least one entry, as the count would wrap below 0. The last entry fills the gap at the
// root and sinks below children with a higher layer. Equal layers do not keep their list order: A,
// B and C on one layer come out as A, C, B.
ManagedBitmap* BitmapManager::PopHeap()
{
    ManagedBitmap* root = mHeap[0];
    ManagedBitmap* last = mHeap[--mHeapCount];
    const int32_t key = last->GetLayer();
    size_t at = 0;
    for (;;)
    {
        const size_t left = at * 2 + 1;
        if (left >= mHeapCount)
            break;
        size_t child = left;
        const size_t right = left + 1;
        if (right < mHeapCount && mHeap[right]->GetLayer() > mHeap[left]->GetLayer())
            child = right;
        // With a single entry left, the loop has already ended and the entry is written back to
        // index 0, outside the new count.
        if (key >= mHeap[child]->GetLayer())
            break;
        mHeap[at] = mHeap[child];
        at = child;
    }
    mHeap[at] = last;
    return root;
}

void BitmapManager::DrawAll(kit::Renderer& renderer)
{
    // The heap is built anew on each call, so changes of layer or visibility since the last one
    // take effect. Layers must not change while it is being emptied, because its order depends on
    // them.
    mHeapCount = 0;
    for (ManagedBitmap* bitmap : mBitmaps)
    {
        if (bitmap->IsVisible())
            PushHeap(bitmap);
    }
    while (mHeapCount > 0)
        PopHeap()->Draw(renderer);
}
