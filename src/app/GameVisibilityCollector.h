#pragma once
// The game's visibility collector: once per render context and frame it
// collects the entities (and, for the scene's own view, the lights) that
// the context's view frustum touches, and answers "is it visible" from one
// bit per element of the kit's tables.
//
// Two kinds exist. Kind 0 collects for the scene view: entities whose
// visible bitmask has bit 0 set, and the lights that are on. Kind 1 takes
// entities with bit 31 set and no lights. Nothing is collected while the
// world is hidden. An element index outside the bitsets answers not
// visible.

#include "platform/kit/KitCamera.h"

#include <cstdint>
#include <vector>

namespace kit
{
class Entity;
class LightSource;
} // namespace kit

class GameVisibilityCollector
{
public:
    static constexpr int32_t kKindScene = 0;
    static constexpr int32_t kKindBit31 = 1;

    explicit GameVisibilityCollector(int32_t kind) : mKind(kind) {}

    // The entity filter mask of a context: 255, less bit 0 for render flag
    // bit 0, bit 1 for flag 0x4000, bit 2 for 0x8000, bit 3 for 0x10000.
    static uint32_t ComputeFilterMask(uint32_t renderFlags);

    // Takes the context's filter mask and view (camera, final field of view,
    // clip planes); the frustum follows the context's camera.
    void Bind(const kit::RenderContext& context);
    // Empties the collections and bitsets and, while the world is shown,
    // collects from the kit's entity and light tables.
    void Collect(bool worldShown);

    int32_t GetKind() const { return mKind; }
    uint32_t GetFilterMask() const { return mFilterMask; }
    // By index in the kit's entity table (kit::Game) and light list.
    bool IsEntityVisible(int32_t index) const { return Test(mEntityBits, index); }
    bool IsLightVisible(int32_t index) const { return Test(mLightBits, index); }
    const std::vector<kit::Entity*>& GetEntities() const { return mEntities; }
    const std::vector<kit::LightSource*>& GetLights() const { return mLights; }

private:
    static bool Test(const std::vector<uint8_t>& bits, int32_t index);
    static void Set(std::vector<uint8_t>& bits, int32_t index);
    // count / 8 + 1 bytes, all clear
    static void Clear(std::vector<uint8_t>& bits, int32_t count);

    int32_t mKind;
    uint32_t mFilterMask = 255;
    const kit::RenderContext* mContext = nullptr;
    kit::Frustum mFrustum{};
    std::vector<kit::Entity*> mEntities;
    std::vector<kit::LightSource*> mLights;
    std::vector<kit::LightSource*> mAllLights; // every light, refilled each frame
    std::vector<uint8_t> mEntityBits;
    std::vector<uint8_t> mLightBits;
};
