/*
 * Gathers what a bound render context can see, as pointer lists for walking and as bitsets for
 * lookup by table index. Bind stores the context and its filter mask; Collect then reads the view
 * frustum from that context, so without a bound context it leaves everything empty. Clear sizes
 * the bitsets to the current tables before Set marks entries, and Test answers the visibility
 * queries from them.
 */
#include "app/GameVisibilityCollector.h"

#include "app/RenderPipeline.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitLight.h"

namespace
{

// The entity bit each kind collects.
constexpr uint32_t kSceneEntityBit = 1u << 0;
constexpr uint32_t kBit31EntityBit = 1u << 31;

} // namespace

uint32_t GameVisibilityCollector::ComputeFilterMask(uint32_t renderFlags)
{
    // Flags for bits 1 and 3 together give 255 - 2 - 8 = 245.
    uint32_t mask = (renderFlags & ContextFlag::kFilterOutBit0) != 0 ? 254u : 255u;
    if ((renderFlags & ContextFlag::kFilterOutBit1) != 0)
        mask &= ~(1u << 1);
    if ((renderFlags & ContextFlag::kFilterOutBit2) != 0)
        mask &= ~(1u << 2);
    if ((renderFlags & ContextFlag::kFilterOutBit3) != 0)
        mask &= ~(1u << 3);
    return mask;
}

void GameVisibilityCollector::Bind(const kit::RenderContext& context)
{
    // Only the address is kept, so the context must outlive later Collect calls.
    mContext = &context;
    mFilterMask = ComputeFilterMask(context.GetRenderFlags());
}

void GameVisibilityCollector::Collect(bool worldShown)
{
    kit::Game& game = kit::GetGame();
    // the list of every light keeps its room from frame to frame
    std::vector<kit::LightSource*>& lights = mAllLights;
    kit::GetLightSources(lights);
    mEntities.clear();
    mLights.clear();
    // Sized and zeroed before the early return, so a hidden world doesn't keep the last frame's
    // bits.
    Clear(mEntityBits, game.GetEntityCount());
    Clear(mLightBits, static_cast<int32_t>(lights.size()));
    if (!worldShown || mContext == nullptr)
        return;
    mFrustum = mContext->GetViewFrustum();

    if (mKind == kKindScene)
    {
        for (int32_t i = 0; i < static_cast<int32_t>(lights.size()); ++i)
        {
            kit::LightSource* light = lights[static_cast<size_t>(i)];
            if (!light->IsEnabled() || !mFrustum.ContainsSphere(light->GetPosition(), light->GetRadius()))
                continue;
            mLights.push_back(light);
            // The bit follows the position in the full light list, which differs from that in
            // mLights once a light is skipped.
            Set(mLightBits, i);
        }
    }

    const uint32_t bit = mKind == kKindScene ? kSceneEntityBit : kBit31EntityBit;
    for (int32_t i = 0; i < game.GetEntityCount(); ++i)
    {
        kit::Entity* entity = game.GetEntity(i);
        if (entity == nullptr || (entity->GetVisibleBitmask() & bit) == 0 || entity->GetModel() == nullptr)
            continue;
        if (!mFrustum.TouchesBox(entity->GetWorldBoundingBox()))
            continue;
        mEntities.push_back(entity);
        Set(mEntityBits, i);
    }
}

bool GameVisibilityCollector::Test(const std::vector<uint8_t>& bits, int32_t index)
{
    // The sign test is needed: -1 / 8 is 0 and would pass the size check.
    if (index < 0 || static_cast<size_t>(index / 8) >= bits.size())
        return false;
    return (bits[static_cast<size_t>(index / 8)] & (1u << (index % 8))) != 0;
}

void GameVisibilityCollector::Set(std::vector<uint8_t>& bits, int32_t index)
{
    // No range check here: Clear must have covered the index. Index 13 sets bit 5 of byte 1.
    bits[static_cast<size_t>(index / 8)] |= static_cast<uint8_t>(1u << (index % 8));
}

void GameVisibilityCollector::Clear(std::vector<uint8_t>& bits, int32_t count)
{
    // The extra byte holds a partial last group: 13 entries need 2 bytes, and 0 entries still get
    // 1.
    bits.assign(static_cast<size_t>(count / 8 + 1), 0);
}
