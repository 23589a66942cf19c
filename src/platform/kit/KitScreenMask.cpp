/*
 * Creates screen masks and lists them in draw order through one static list of raw pointers.
 * Creating a mask registers it and its destructor takes it out again, so the list owns nothing and
 * a mask lives only as long as its shared pointers.
 */
#include "platform/kit/KitScreenMask.h"

#include "platform/kit/KitTexture.h"

#include <algorithm>

namespace kit
{

namespace
{

std::vector<ScreenMask*>& LiveMasks()
{
    static std::vector<ScreenMask*> masks;
    return masks;
}

uint64_t g_nextMask = 1;

} // namespace

std::shared_ptr<ScreenMask> ScreenMask::Create()
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<ScreenMask> mask(new ScreenMask());
    mask->mCreation = g_nextMask++;
    LiveMasks().push_back(mask.get());
    return mask;
}

std::shared_ptr<ScreenMask> ScreenMask::Create(const std::string& textureFile)
{
    // Loading comes before the mask is made, so a failed load registers nothing and uses up no
    // creation number.
    std::shared_ptr<Texture> texture = GetTextureManager().Load2DTexture(textureFile);
    if (!texture)
        return nullptr;
    std::shared_ptr<ScreenMask> mask = Create();
    mask->mTexture = texture;
    mask->mWidth = static_cast<float>(texture->GetTextureWidth());
    mask->mHeight = static_cast<float>(texture->GetTextureHeight());
    return mask;
}

bool ScreenMask::LoadTexture(const std::string& textureFile)
{
    std::shared_ptr<Texture> texture = GetTextureManager().Load2DTexture(textureFile);
    if (!texture)
        return false;
    mTexture = texture;
    // This replaces a size set earlier with SetTargetSize.
    mWidth = static_cast<float>(texture->GetTextureWidth());
    mHeight = static_cast<float>(texture->GetTextureHeight());
    return true;
}

ScreenMask::~ScreenMask()
{
    auto& live = LiveMasks();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void GetScreenMasks(std::vector<ScreenMask*>& out)
{
    out = LiveMasks();
    // Works on the caller's copy, leaving the live list in creation order. Masks created 1, 2, 3
    // with orders 5, 0, 5 come out as 2, 1, 3.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScreenMask* a, const ScreenMask* b)
                     {
                         if (a->GetOrder() != b->GetOrder())
                             return a->GetOrder() < b->GetOrder();
                         return a->GetCreationNumber() < b->GetCreationNumber();
                     });
}

} // namespace kit
