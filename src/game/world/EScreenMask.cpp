/*
 * Wraps one kit screen mask as a rectangle that its owner places, colours and toggles, with a
 * variant drawing a texture through an optional technique. The shown flag mirrors the mask's
 * visibility, so both change together in Show and Hide. For the textured variant, SetTechnique has
 * to come before SetAlpha, which writes to the current technique.
 */
#include "game/world/EScreenMask.h"

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitScreenMask.h"
#include "platform/kit/KitShader.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr const char* kPlainTexture = "PlainWhite.dds";

} // namespace

EScreenMask::EScreenMask(bool flag, uint32_t renderHook, int32_t order) : mFlag(flag)
{
    (void)renderHook;
    (void)order;
    mMask = kit::ScreenMask::Create(kPlainTexture);
    // an untextured mask draws in its colour, as the plain white one would
    if (!mMask)
        mMask = kit::ScreenMask::Create();
    // a tinted overlay: the colour's alpha blends it over the view
    mMask->SetTransparency(kit::Transparency::Alpha);
    mMask->SetVisible(false);
    mShown = false;
}

EScreenMask::~EScreenMask() = default;

void EScreenMask::SetRect(float x1, float y1, float x2, float y2, uint8_t red, uint8_t green, uint8_t blue,
                          uint8_t alpha)
{
    // Corners (30, 50) and (10, 20) give position (10, 20) and size 20 x 30.
    mMask->SetPos(std::min(x1, x2), std::min(y1, y2));
    mMask->SetTargetSize(std::fabs(x2 - x1), std::fabs(y2 - y1));
    // Red is the lowest byte, alpha the highest: 255, 128, 0, 64 packs to 0x400080FF. The casts
    // keep a high alpha from being shifted into the sign bit of an int.
    mMask->SetColor(static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
                    (static_cast<uint32_t>(blue) << 16) | (static_cast<uint32_t>(alpha) << 24));
}

// Owners may call this every frame; the mask is touched only when the state changes.
void EScreenMask::Show()
{
    if (mShown)
        return;
    mShown = true;
    mMask->SetVisible(true);
}

void EScreenMask::Hide()
{
    if (!mShown)
        return;
    mShown = false;
    mMask->SetVisible(false);
}

// The base gets fixed arguments, so GetFlag is false here whatever the caller passes.
EScreenMaskTextured::EScreenMaskTextured(const BLWString& texturePath, uint32_t renderHook, int32_t order)
    : EScreenMask(false, 0x200000, -1)
{
    (void)renderHook;
    (void)order;
    // Kept in a local so that the text pointer stays valid during the load.
    const BLString narrow = texturePath.ToNarrow();
    if (narrow.GetText() != nullptr)
        mMask->LoadTexture(narrow.GetText());
}

EScreenMaskTextured::~EScreenMaskTextured()
{
    // The mask is shared and may outlive this object, so the technique is taken off it first.
    if (mMask)
        mMask->SetTechnique(nullptr);
}

void EScreenMaskTextured::SetAlpha(float value)
{
    if (mTechnique)
        mTechnique->SetConstant("alpha", value, 0.0f, 0.0f, 0.0f);
}

void EScreenMaskTextured::SetTechnique(const BLString& effect, const BLString& parameters)
{
    // GetText can return null, which is turned into an empty text before the call.
    const char* effectText = effect.GetText() != nullptr ? effect.GetText() : "";
    const char* parameterText = parameters.GetText() != nullptr ? parameters.GetText() : "";
    mTechnique = kit::GetShaderLibraryManager().CreateTechnique(effectText, parameterText);
    mMask->SetTechnique(mTechnique);
}
