/*
 * Lends out render targets matched by size, format and key, with the shared_ptr reference count as
 * the one record of whether a texture is still in use. Get purges before it searches, so the live
 * textures and their keys sit without gaps in the slots below mCount. Once registered, the pool
 * also empties itself when the device's release callback arrives.
 */
#include "render/ScratchTexturePool.h"

#include "ge_baselib/BLConsole.h"

#include <cstdio>
#include <utility>

ScratchTexturePool& ScratchTexturePool::Instance()
{
    static ScratchTexturePool pool;
    return pool;
}

void ScratchTexturePool::Register()
{
    if (mRegistered)
        return;
    kit::GetDeviceCallbacks().onReleaseResources.RegisterCallback(this);
    mRegistered = true;
}

void ScratchTexturePool::Deregister()
{
    if (!mRegistered)
        return;
    kit::GetDeviceCallbacks().onReleaseResources.DeregisterCallback(this);
    mRegistered = false;
}

std::shared_ptr<kit::Texture> ScratchTexturePool::Get(int32_t width, int32_t height,
                                                      kit::TextureFormat format, int32_t key)
{
    Purge();
    for (int32_t i = 0; i < mCount; ++i)
    {
        const std::shared_ptr<kit::Texture>& texture = mTextures[static_cast<size_t>(i)];
        // Two callers that ask for the same size, format and key share one texture while either
        // holds it; a different key keeps them apart.
        if (texture->GetTextureWidth() == width && texture->GetTextureHeight() == height &&
            texture->GetFormat() == format && mKeys[static_cast<size_t>(i)] == key)
            return texture;
    }
    char name[48];
    std::snprintf(name, sizeof(name), "<ScratchTexture%i>", static_cast<int>(mCount));
    std::shared_ptr<kit::Texture> texture =
        kit::GetTextureManager().CreateRenderableTexture(name, width, height, format);
    if (texture == nullptr)
        return nullptr;
    if (mCount >= kSlotCount)
    {
        ConsolePrintf("?ScratchTexturePool::Get: all %d scratch textures are held; this one is not pooled",
                      static_cast<int>(kSlotCount));
        return texture;
    }
    mKeys[static_cast<size_t>(mCount)] = key;
    mTextures[static_cast<size_t>(mCount)] = texture;
    ++mCount;
    return texture;
}

void ScratchTexturePool::Purge()
{
    int32_t kept = 0;
    for (int32_t i = 0; i < mCount; ++i)
    {
        std::shared_ptr<kit::Texture>& texture = mTextures[static_cast<size_t>(i)];
        // the pool's own reference is the only one: nobody holds it
        if (texture.use_count() > 1)
        {
            // kept never passes i, so no unread slot is overwritten: with slots 1 and 3 of four
            // held, 1 moves to 0, 3 moves to 1, and mCount becomes 2.
            mKeys[static_cast<size_t>(kept)] = mKeys[static_cast<size_t>(i)];
            if (kept != i)
                mTextures[static_cast<size_t>(kept)] = std::move(texture);
            ++kept;
        }
        else
            texture.reset();
    }
    for (int32_t i = kept; i < mCount; ++i)
        mTextures[static_cast<size_t>(i)].reset();
    mCount = kept;
}

void ScratchTexturePool::ReleaseAll()
{
    // This drops the pool's references; a caller that still holds a texture keeps it alive.
    for (std::shared_ptr<kit::Texture>& texture : mTextures)
        texture.reset();
    mCount = 0;
}

void ScratchTexturePool::OnHandleCallback(kit::Callback& callback)
{
    if (&callback == &kit::GetDeviceCallbacks().onReleaseResources)
        ReleaseAll();
}
