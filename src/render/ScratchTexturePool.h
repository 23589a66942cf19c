#pragma once
// Render targets that screen effects borrow for intermediate results. A
// texture stays reserved for a caller only while the caller holds it: the
// next request drops the ones nobody holds any more, and the device's release
// callback drops them all.
//
// The pool keeps 128 textures; a request beyond them gets a render target the
// pool does not keep (with one console line), so the caller still draws.
//
// Main thread only.

#include "platform/kit/KitDeviceCallbacks.h"
#include "platform/kit/KitTexture.h"

#include <array>
#include <cstdint>
#include <memory>

class ScratchTexturePool : public kit::CallbackHandler
{
public:
    static constexpr int32_t kSlotCount = 128;

    static ScratchTexturePool& Instance();

    // With the device's release callback; once each.
    void Register();
    void Deregister();
    bool IsRegistered() const { return mRegistered; }

    // The first pooled texture of that size, format and key, or a new one
    // named "<ScratchTexture%i>" after its slot. Null when the size is no
    // render target's.
    std::shared_ptr<kit::Texture> Get(int32_t width, int32_t height, kit::TextureFormat format, int32_t key);
    // Keeps only the textures somebody else holds, moved forward with their
    // keys.
    void Purge();
    void ReleaseAll();

    int32_t GetCount() const { return mCount; }
    int32_t GetKey(int32_t slot) const { return mKeys[static_cast<size_t>(slot)]; }
    const std::shared_ptr<kit::Texture>& GetTexture(int32_t slot) const
    {
        return mTextures[static_cast<size_t>(slot)];
    }

    void OnHandleCallback(kit::Callback& callback) override;

private:
    int32_t mCount = 0;
    std::array<int32_t, kSlotCount> mKeys{};
    std::array<std::shared_ptr<kit::Texture>, kSlotCount> mTextures;
    bool mRegistered = false;
};
