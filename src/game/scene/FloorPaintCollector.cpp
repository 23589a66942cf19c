/*
 * Turns decals and detail polygons into records for the floor painter. Once installed in the
 * terrain floor's hooks, CollectFloorPaintObjects asks the scene grid for the actors in a square
 * and passes each to MakeFloorPaintObject, which fills one record from the actor's getters.
 * Outlines are copied into PolygonOutline objects, so the painter's questions about points and
 * distances go to the copy and not to the live polygon.
 */
#include "game/scene/FloorPaintCollector.h"

#include "game/map/EPolygon.h"
#include "game/scene/EScene.h"
#include "game/scene/TgaImageCache.h"
#include "game/world/EActorTypes.h"
#include "game/world/EDecal.h"
#include "game/world/EDetailPolygon.h"
#include "game/world/SceneGrid.h"

#include <memory>

namespace
{

// A copy of a detail polygon's outline that the painter's job owns.
class PolygonOutline : public FloorPaintOutline
{
public:
    // Only a closed outline with a positive border is grown outwards; an open strip, or an area
    // with border 0, is copied point for point.
    PolygonOutline(const EPolygon& source, bool closed, float grow)
    {
        // Undo recording is turned off before the points are filled in, since this copy is not
        // something a user edits.
        mPolygon.SetRecordUndo(false);
        mPolygon.SetClosed(closed);
        if (closed && grow > 0.0f)
        {
            source.BuildOuterOffset(grow, mPolygon);
            // GetBounds hands out the stored bounds, so they must be brought up to date after the
            // offset points are written.
            mPolygon.RecalcBounds();
        }
        else
        {
            mPolygon.CopyFrom(source);
        }
    }

    int32_t GetPointCount() const override { return mPolygon.GetPointCount(); }
    void GetBounds(float& minX, float& minY, float& maxX, float& maxY) const override
    {
        minX = mPolygon.GetBoundsMin().x;
        minY = mPolygon.GetBoundsMin().y;
        maxX = mPolygon.GetBoundsMax().x;
        maxY = mPolygon.GetBoundsMax().y;
    }
    bool IsInside(float x, float y) const override { return mPolygon.IsPointInside(x, y); }
    float GetEdgeDistance(float x, float y) const override
    {
        return mPolygon.GetDistance(kit::Vector(x, y, 0.0f, 1.0f), true, nullptr);
    }
    float GetSegmentDistance(float x, float y, float& startX, float& startY, bool& leftSide) const override
    {
        kit::Vector start;
        bool left = false;
        const float d =
            mPolygon.GetDistanceToOutline(kit::Vector(x, y, 0.0f, 1.0f), &start, &left, true, false, nullptr);
        // Only x and y of the segment's start are passed on; the query point itself is given with
        // height 0.
        startX = start.x;
        startY = start.y;
        leftSide = left;
        return d;
    }

private:
    EPolygon mPolygon;
};

// A null image gives a record with present left unset, while an image without pixels is marked
// present with size 0 by 0. The size is thus never larger than 0 without pixels behind it.
FloorPaintImage ImageOf(const TgaImage* image)
{
    FloorPaintImage out;
    if (image == nullptr)
        return out;
    out.present = true;
    out.pixels = image->GetPixels();
    out.width = out.pixels != nullptr ? image->GetWidth() : 0;
    out.height = out.pixels != nullptr ? image->GetHeight() : 0;
    return out;
}

bool g_installed = false;

} // namespace

// The type is tested as a bit mask and the decal bit comes first, so an actor with both bits would
// be recorded as a decal. For an actor with neither bit, out is left untouched.
bool MakeFloorPaintObject(const EActor& actor, FloorPaintObject& out)
{
    if ((actor.GetType() & kActorDecal) != 0)
    {
        const auto& decal = static_cast<const EDecal&>(actor);
        // Resetting the record first keeps fields of an earlier actor out of it when the caller
        // reuses the object.
        out = FloorPaintObject();
        out.kind = FloorPaintObject::Kind::Decal;
        out.paintOrder = decal.GetOrder();
        out.colour = ImageOf(decal.GetDiffuseImage());
        out.normal = ImageOf(decal.GetNormalImage());
        out.x = decal.GetPosition().x;
        out.y = decal.GetPosition().y;
        out.rotation = decal.GetRotation();
        out.width = decal.GetWidth();
        out.height = decal.GetHeight();
        return true;
    }
    if ((actor.GetType() & kActorDetailPolygon) != 0)
    {
        const auto& polygon = static_cast<const EDetailPolygon&>(actor);
        out = FloorPaintObject();
        out.kind = FloorPaintObject::Kind::DetailPolygon;
        out.paintOrder = polygon.GetOrder();
        out.colour = ImageOf(polygon.GetDiffuseImage());
        out.normal = ImageOf(polygon.GetNormalImage());
        out.closed = polygon.GetMode() == EDetailPolygon::kModeArea;
        out.overlay = polygon.GetBlendMode() == 1;
        out.stripWidth = polygon.GetHalfWidth();
        out.borderWidth = polygon.GetBorderWidth();
        out.scale = polygon.GetTextureScale();
        out.xOfs = polygon.GetTextureOffset1();
        out.yOfs = polygon.GetTextureOffset2();
        out.ofsGlobal = polygon.IsWorldAnchored();
        out.rot = polygon.GetTextureRotation();
        out.useOnlyNormalMap = polygon.IsNotPainted();
        out.ignoreSpec = polygon.GetPainterOption();
        // closed and borderWidth must be set before this line, because they decide whether the
        // copy is grown. A polygon without points still gives a record and true, but no outline is
        // created for it.
        if (polygon.GetOutline().GetPointCount() > 0)
            out.outline = std::make_shared<PolygonOutline>(polygon.GetOutline(), out.closed, out.borderWidth);
        return true;
    }
    return false;
}

void CollectFloorPaintObjects(float x0, float y0, float size, std::vector<FloorPaintObject>& out)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsInRect(x0, y0, size, size, kActorDecal | kActorDetailPolygon))
        return;
    // the grid's result list is refilled by the next query: taken at once
    const std::vector<EActor*> found = grid.GetResults();
    for (const EActor* actor : found)
    {
        // A fresh record is made for each actor because the last one was moved into the list. The
        // null test must stay ahead of the call, which dereferences the pointer.
        FloorPaintObject object;
        if (actor != nullptr && MakeFloorPaintObject(*actor, object))
            out.push_back(std::move(object));
    }
}

void InstallFloorPaintCollector()
{
    GetTerrainFloorHooks().collectPaintObjects = CollectFloorPaintObjects;
    g_installed = true;
}

void RemoveFloorPaintCollector()
{
    GetTerrainFloorHooks().collectPaintObjects = nullptr;
    g_installed = false;
}

bool IsFloorPaintCollectorInstalled()
{
    // Both conditions are needed: the flag alone would miss a hook emptied elsewhere, and the hook
    // alone could have been filled by someone other than InstallFloorPaintCollector.
    return static_cast<bool>(GetTerrainFloorHooks().collectPaintObjects) && g_installed;
}
