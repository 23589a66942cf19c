/*
 * Draws the marker as one two-triangle quad in screen space, faded near the cursor. The
 * constructor registers it with the scene's icon renderer, which then asks IsVisible and, on a
 * yes, calls FillVertices to append the six vertices. Screen position, size, frame and opacity are
 * public fields read at that moment, so the owner has to set them before the render. The vertex
 * bytes and GetVertexDescriptor share the same offset constants and must change together.
 */
#include "game/map/EHighlightMarker.h"

#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"

#include <cmath>
#include <cstring>

namespace
{

// Position takes bytes 0 to 11, colour 12 to 15 and the texture coordinates 16 to 23, which fills
// the 24 of kVertexBytes.
constexpr int32_t kColourOffset = 12;
constexpr int32_t kTexCoordOffset = 16;
constexpr int32_t kAtlasColumns = 16;

EIconRenderer* SceneIconRenderer()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetIconRenderer() : nullptr;
}

void ScreenSize(float& width, float& height)
{
    int32_t w = 0, h = 0;
    kit::GetMainRenderContext().GetSize(w, h);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}

} // namespace

EHighlightMarker::EHighlightMarker()
{
    if (EIconRenderer* renderer = SceneIconRenderer())
    {
        renderer->Register(this, mTexture, BLString("highlighting"), 0, -1);
        mRegistered = true;
    }
}

EHighlightMarker::~EHighlightMarker()
{
    // mTexture must still hold the name used at registration, because Unregister finds the group
    // by it.
    if (!mRegistered)
        return;
    if (EIconRenderer* renderer = SceneIconRenderer())
        renderer->Unregister(this, mTexture);
}

int32_t EHighlightMarker::FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                                       int32_t* primitiveCount)
{
    (void)kind;
    (void)extra;
    if (primitiveCount != nullptr)
        *primitiveCount = 0;
    float alpha = mAlpha;
    const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    // Both positions are cut to whole pixels, and the squares are compared so that the root is
    // taken only inside the radius.
    const int32_t dx = static_cast<int32_t>(mouse.GetX()) - static_cast<int32_t>(mScreenX);
    const int32_t dy = static_cast<int32_t>(mouse.GetY()) - static_cast<int32_t>(mScreenY);
    const int32_t squared = dx * dx + dy * dy;
    // At 50 pixels the factor is 0.25 + 0.75 * 50 / 100 = 0.625. Only the local copy is scaled;
    // mAlpha stays as the owner set it.
    if (squared < kCursorFadeRadius * kCursorFadeRadius)
        alpha *=
            0.25f + 0.75f * std::sqrt(static_cast<float>(squared)) / static_cast<float>(kCursorFadeRadius);

    float width = 0.0f, height = 0.0f;
    ScreenSize(width, height);
    const uint8_t colour[4] = {255, 255, 255, static_cast<uint8_t>(static_cast<int32_t>(alpha * 255.0f))};
    // Frame 18 is column 2, row 1, so u runs from 0.125 to 0.1875 and v from 0.25 to 0.5.
    const float column = static_cast<float>(mFrame % kAtlasColumns);
    const float row = static_cast<float>(mFrame / kAtlasColumns);
    uint8_t* vertices = out.Append(6);
    static constexpr float kCorners[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int32_t k = 0; k < 6; ++k)
    {
        const float u = kCorners[k][0];
        const float v = kCorners[k][1];
        const float x = (u - 0.5f) * mSize + mScreenX;
        const float y = (v - 0.5f) * mSize + mScreenY;
        // Pixels become clip coordinates from -1 to 1, with y flipped because pixel rows count
        // downwards. A target without size gives 0 instead of a division by zero.
        const float position[3] = {width > 0.0f ? x / width * 2.0f - 1.0f : 0.0f,
                                   height > 0.0f ? 1.0f - y / height * 2.0f : 0.0f, 0.0f};
        const float uv[2] = {(column + u) * 0.0625f, (row + v) * 0.25f};
        uint8_t* vertex = vertices + static_cast<size_t>(k) * kVertexBytes;
        std::memcpy(vertex, position, sizeof(position));
        std::memcpy(vertex + kColourOffset, colour, sizeof(colour));
        std::memcpy(vertex + kTexCoordOffset, uv, sizeof(uv));
    }
    if (primitiveCount != nullptr)
        *primitiveCount = 2;
    return 6;
}

bool EHighlightMarker::IsVisible()
{
    float width = 0.0f, height = 0.0f;
    ScreenSize(width, height);
    // Half the size is allowed beyond each edge, so an icon of 64 is still drawn with its centre
    // at -32. After Show the marker stays invisible until mAlpha is raised above 0.
    const float half = mSize * 0.5f;
    return mShown && mScreenX >= -half && mScreenX <= half + width && mScreenY >= -half &&
           mScreenY <= half + height && mAlpha > 0.0f;
}

kit::VertexLayout EHighlightMarker::GetVertexDescriptor() const
{
    kit::VertexLayout layout;
    layout.stride = kVertexBytes;
    layout.positionOffset = 0;
    layout.colorOffset = kColourOffset;
    layout.texCoordOffset = kTexCoordOffset;
    return layout;
}

bool EHighlightMarker::SerializeTo(EArchive* archive) const
{
    return archive != nullptr && archive->WriteBool(mShown) > 0;
}

bool EHighlightMarker::SerializeFrom(EArchive* archive)
{
    bool shown = false;
    if (archive == nullptr || !maprecord::ArchiveComplete(archive->ReadBool(&shown), 1))
        return false;
    mShown = shown;
    return true;
}
