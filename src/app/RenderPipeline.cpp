/*
 * Holds the renderer node's post-processors and sun light, the blending of glare into the sun
 * colour, and a registry of occlusion queries answered by frustum tests. The sun light is made on
 * the first time-of-day update; colour and intensity set before that are kept on the node. A query
 * goes round in three steps: IsOccluded records the box and answers from the last result, Issue
 * marks the recorded boxes, and Collect tests the marked ones.
 */
#include "app/RenderPipeline.h"

#include "app/RenderSettings.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <cmath>

PostProcessor* RendererNode::Find(PostProcessKind kind) const
{
    for (const auto& p : postProcessors)
    {
        if (p->kind == kind)
            return p.get();
    }
    return nullptr;
}

// Does not look for an existing component of the kind; with duplicates Find returns the first one
// added. The returned pointer outlives growth of the vector, because each component has its own
// heap allocation.
PostProcessor* RendererNode::Add(PostProcessKind kind)
{
    postProcessors.push_back(std::make_unique<PostProcessor>());
    postProcessors.back()->kind = kind;
    return postProcessors.back().get();
}

void RendererNode::UpdateTimeOfDay(const GameTimeOfDay& timeOfDay)
{
    if (!sunLight)
        sunLight = kit::LightSource::Create(kit::LightType::Directional, kit::Vector(0.0f, 0.0f, 1.0f), 0.0f,
                                            sunLightIntensity);
    // a directional light lies along the way towards the sun; before the
    // scene's sun has spoken it stands overhead
    const kit::Vector towards = timeOfDay.GetSunDirection();
    // A zero vector gives no direction, so anything shorter than about 1e-6 is replaced by
    // straight up.
    sunLight->SetPosition(towards.LengthSquared() > 1e-12f ? towards : kit::Vector(0.0f, 0.0f, 1.0f));
    kit::GetRenderer().SetGlobalAmbientColor(timeOfDay.GetAmbientColor());
}

void RendererNode::SetSunLight(uint32_t color, float intensity)
{
    sunColor = color;
    sunLightIntensity = intensity;
    sunIntensity = intensity;
    // Without a light the stored intensity is enough: UpdateTimeOfDay passes it on when it creates
    // the light.
    if (!sunLight)
        return;
    sunLight->SetColor(color);
    sunLight->SetMultiplier(intensity);
}

void ComputeSunLight(uint32_t curveColor, float curveIntensity, float intensityScale, float glare,
                     uint32_t& color, float& total)
{
    total = intensityScale * curveIntensity + glare;
    color = curveColor;
    if (!(glare > 0.0f))
        return;
    // The test below also turns a negative or NaN share into 0, so the curve colour then stays as
    // it is.
    float share = total != 0.0f ? glare / total : 0.0f;
    if (!(share > 0.0f))
        share = 0.0f;
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 32; shift += 8)
    {
        const int32_t channel = static_cast<int32_t>((curveColor >> shift) & 0xFF);
        const int32_t room = std::max(255 - channel, 0);
        // With a glare of 1 in a total of 4 the share is 0.25: a channel of 155 has room for 100,
        // gains 25 and becomes 180. A channel at 255 has no room and stays.
        const int32_t added = std::min(ClampToInt(static_cast<float>(room) * share), 255);
        out |= static_cast<uint32_t>(std::min(channel + added, 255)) << shift;
    }
    color = out;
}

bool OcclusionQueries::IsOccluded(const void* owner, const kit::BoundingBox& box,
                                  const kit::Frustum* snapshot)
{
    if (owner == nullptr)
        return false;
    // Returning before a slot is touched means no query is renewed for this box, so its slot can
    // be freed by a later Issue.
    if (snapshot != nullptr && !snapshot->TouchesBox(box))
        return false;
    Slot* slot = nullptr;
    for (Slot& s : mSlots)
    {
        if (s.owner == owner)
        {
            slot = &s;
            break;
        }
    }
    if (slot == nullptr)
    {
        for (Slot& s : mSlots)
        {
            if (s.owner == nullptr)
            {
                slot = &s;
                break;
            }
        }
    }
    if (slot == nullptr)
        return false;
    slot->owner = owner;
    slot->box = box;
    slot->pending = true;
    return !slot->visible;
}

void OcclusionQueries::Issue()
{
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        Slot& s = mSlots[i];
        mIssued[i] = false;
        if (s.owner == nullptr)
            continue;
        // Collect clears pending, so a slot still clear here was not asked about since. An
        // uncollected query stays pending and is marked again.
        if (s.pending)
            mIssued[i] = true;
        else
            s.owner = nullptr;
    }
}

void OcclusionQueries::Collect(const kit::Frustum& view)
{
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        Slot& s = mSlots[i];
        // A slot first taken after Issue has no mark yet and waits for the next round.
        if (s.owner == nullptr || !s.pending || !mIssued[i])
            continue;
        s.pending = false;
        s.visible = view.TouchesBox(s.box);
    }
}

int32_t OcclusionQueries::GetUsedCount() const
{
    return static_cast<int32_t>(std::count_if(std::begin(mSlots), std::end(mSlots),
                                              [](const Slot& s) { return s.owner != nullptr; }));
}
