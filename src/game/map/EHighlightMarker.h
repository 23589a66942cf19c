#pragma once
// The highlight icon a generic object shows over itself while it is a
// possible command target: a screen-space quad cut from an atlas of 16
// columns and 4 rows, drawn through the scene's icon renderer. The owner
// projects its position each frame and shows or hides the marker.
// Main thread only.

#include "game/map/EIconRenderer.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EArchive;

class EHighlightMarker : public EIconItem
{
public:
    static constexpr int32_t kVertexBytes = 24;
    static constexpr int32_t kRenderOrder = 0x800000;
    static constexpr int32_t kRenderSubOrder = -1;
    // Within this many pixels of the cursor the icon fades, down to a
    // quarter of its opacity right under it.
    static constexpr int32_t kCursorFadeRadius = 100;

    // Registers with the scene's icon renderer under mTexture (effect
    // "highlighting", kind 0, extra value -1); nothing without a scene.
    EHighlightMarker();
    ~EHighlightMarker() override;
    EHighlightMarker(const EHighlightMarker&) = delete;
    EHighlightMarker& operator=(const EHighlightMarker&) = delete;

    // Shown starts at opacity 0.
    void Show()
    {
        mShown = true;
        mAlpha = 0.0f;
    }
    void Hide() { mShown = false; }

    // EIconItem
    int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                         int32_t* primitiveCount) override;
    bool IsVisible() override;
    kit::VertexLayout GetVertexDescriptor() const override;
    int32_t GetRenderOrder() const override { return kRenderOrder; }
    int32_t GetRenderSubOrder() const override { return kRenderSubOrder; }
    int32_t OnBatchDrawn() const override { return 1; }
    BLString GetEffectParameters() const override { return BLString(); }
    int32_t GetMaxVertexCount(int32_t kind) const override
    {
        (void)kind;
        return 6;
    }

    // The shown byte alone; a read that does not arrive whole changes
    // nothing and answers false.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

    float mScreenX = 0.0f;
    float mScreenY = 0.0f;
    float mSize = 64.0f;
    // Atlas cell: column mFrame % 16, row mFrame / 16.
    int32_t mFrame = 0;
    bool mShown = false;
    float mAlpha = 0.0f;
    // The owner still wants the marker.
    bool mKeep = false;
    BLString mTexture{"../gui/icons/highlighting/highlighting_01.dds"};

private:
    bool mRegistered = false;
};
