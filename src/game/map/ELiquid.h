#pragma once
// A liquid: a water or other liquid surface of the map, outlined by a
// polygon.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"

#include <memory>

namespace kit
{
class MeshBufferObject;
} // namespace kit

class ELiquid : public EActor
{
public:
    ELiquid() : EActor(kActorLiquid) {}

    // Switching a liquid off also takes it out of the scene grid.
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    // The liquid's factor setting (the console's liquidfactor sets it for
    // every liquid).
    void SetLiquidFactor(float factor) { mLiquidFactor = factor; }
    float GetLiquidFactor() const { return mLiquidFactor; }

    EPolygon& GetPolygon() { return mPolygon; }
    const EPolygon& GetPolygon() const { return mPolygon; }
    bool IsPointInside(float x, float y) const { return mPolygon.IsPointInside(x, y); }
    // The "UpdateHeight" option: the ground under the liquid rises to its
    // surface while it is in the scene grid.
    bool GetUpdateHeight() const { return mUpdateHeight; }
    void SetUpdateHeight(bool update) { mUpdateHeight = update; }

    // The surface the renderer's liquid pass draws; none until the liquid
    // has built it.
    kit::MeshBufferObject* GetSurface() const { return mSurface.get(); }
    void SetSurface(std::shared_ptr<kit::MeshBufferObject> surface) { mSurface = std::move(surface); }

private:
    std::shared_ptr<kit::MeshBufferObject> mSurface;
    bool mVisible = true;
    float mLiquidFactor = 1.0f;
    bool mUpdateHeight = false;
    EPolygon mPolygon;
};
