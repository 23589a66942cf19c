/*
 * Turns a polygon into a water surface, either a filled area or a ribbon along an open centre
 * line, and keeps it in the scene grid and the render lists. Shape setters store their value and
 * go through Rebuild, which makes the vertices, uploads them and lets FinishBuild renew the box
 * and the grid entry. Look setters go straight to UpdateMaterial and leave the mesh alone. While
 * the liquid is inactive Rebuild does nothing, so shape changes wait for SetActive(true). The
 * hidden flag decides the visible mask and the grid entry.
 */
#include "game/map/ELiquid.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "ge_baselib/BLFormat.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitVisibilityObject.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <vector>

namespace
{

const char* const kTechniqueName = "liquid";
// The parameter text is cut to this many characters.
constexpr size_t kParameterChars = 127;

// A hook that is not set counts as no. The answer picks the visible mask in UpdateRenderState and
// decides whether PreRender hands the mesh to the scene's liquid collection.
bool KeepsWaterRenderList()
{
    const auto& keeps = GetSceneAppHooks().keepsWaterRenderList;
    return keeps && keeps();
}

// The first test is negated on purpose: NaN fails every comparison, so a plain `value < low` would
// let it through and the last line would return it.
float Clamp(float value, float low, float high)
{
    // NaN takes the low end
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

kit::VertexLayout WaterLayout()
{
    kit::VertexLayout layout;
    layout.stride = static_cast<int32_t>(sizeof(LiquidVertex));
    layout.positionOffset = static_cast<int32_t>(offsetof(LiquidVertex, x));
    layout.colorOffset = static_cast<int32_t>(offsetof(LiquidVertex, r));
    layout.texCoordOffset = static_cast<int32_t>(offsetof(LiquidVertex, u));
    // The tangent travels in the second texture coordinate slot.
    layout.texCoord2Offset = static_cast<int32_t>(offsetof(LiquidVertex, tx));
    layout.normalOffset = static_cast<int32_t>(offsetof(LiquidVertex, nx));
    return layout;
}

// The colour is plain white; callers vary just the alpha, which is 0 on the outer rim of a border
// and the full value elsewhere.
LiquidVertex MakeVertex(const kit::Vector& position, uint8_t alpha, float u, float v,
                        const kit::Vector& tangent, const kit::Vector& normal)
{
    LiquidVertex vertex{};
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.r = vertex.g = vertex.b = 255;
    vertex.a = alpha;
    vertex.u = u;
    vertex.v = v;
    vertex.tx = tangent.x;
    vertex.ty = tangent.y;
    vertex.tz = tangent.z;
    vertex.nx = normal.x;
    vertex.ny = normal.y;
    vertex.nz = normal.z;
    return vertex;
}

// The ground-plane distance of (x, y) from the segment a-b.
float SegmentDistance2D(float x, float y, const EPolygonPoint& a, const EPolygonPoint& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = 0.0f;
    // Two equal points give length 0; t then stays 0 and the distance is taken to a, with no
    // division by zero. Example: a (0,0), b (10,0) and the point (13,4) give t = 1.3, clamped to
    // 1, and so the distance 5 to b.
    if (length2 > 0.0f)
        t = Clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0f, 1.0f);
    const float px = a.x + t * dx - x;
    const float py = a.y + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// The generic objects the grid holds in the liquid's cells.
void CollectObjectsOnWater(EActor* liquid, std::set<EGenericObject*>& out)
{
    SceneGrid* grid = GetSceneGrid();
    if (grid == nullptr || liquid->IsBoxEmpty() ||
        !grid->CollectActorsNearActor(liquid, 0.0f, kActorGenericMask))
        return;
    // Results are added to what the set already holds, so two calls with different boxes yield the
    // union without duplicates.
    for (EActor* actor : grid->GetResults())
        if (EGenericObject* object = EActor::AsGenericObject(actor))
            out.insert(object);
}

} // namespace

ELiquid::ELiquid()
    : EActor(kActorLiquid), mBaseTexture("liquid6.dds"), mNormalMap("water_normal1.dds"),
      mCubeMap("___japan_sky.dds"), mBaseTextureDir("base:textures/water/base/"),
      mNormalMapDir("base:textures/water/normal/"), mCubeMapDir("base:textures/skyboxes/")
{
    // The buffer starts with no vertices but exists from here on. The mesh object is created from
    // it, and the two update calls below use both without a null check, so they come last.
    mMeshBuffer = std::make_shared<kit::MeshBuffer>();
    mMeshBuffer->AllocateVertices(WaterLayout(), 0);
    mMeshBuffer->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    mMeshBuffer->SetPrimitiveCount(0);
    mMeshBuffer->SetResourceName("<ELiquid_mesh>");
    mMeshObject = kit::MeshBufferObject::Create(mMeshBuffer);
    UpdateRenderState();
    UpdateMaterial();
}

ELiquid::~ELiquid()
{
    // The grid and the visibility object were handed raw pointers to this liquid and its mesh
    // object, so both entries go before the memory does.
    LeaveGrid();
    if (mMeshObject != nullptr && mMeshObject->GetVisibilityObject() != nullptr)
        mMeshObject->GetVisibilityObject()->RemoveObject(mMeshObject.get());
}

// --- switches ---

void ELiquid::SetActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    if (active)
    {
        // shown before the build so that the build enters the grid
        EActor::Show();
        Rebuild();
        // Needed although FinishBuild does the same: a build that ends in ClearSurface never
        // reaches FinishBuild.
        UpdateRenderState();
        return;
    }
    // The base class hides first because UpdateRenderState reads the hidden flag. The mesh itself
    // is kept.
    EActor::Hide();
    UpdateRenderState();
    LeaveGrid();
}

void ELiquid::SetLevel(float level)
{
    // The level sets the opacity of the water, not its height. It is stored as alpha in each
    // vertex, so a change needs a rebuild: 0.5 gives 127, cut down from 127.5.
    mLevel = Clamp(level, 0.0f, 1.0f);
    Rebuild();
}

void ELiquid::SetKind(int32_t kind)
{
    if (kind == mKind)
        return;
    mKind = kind;
    // An area needs a closed outline, a river an open centre line. Another kind leaves the flag
    // alone, and Rebuild then leaves the mesh as it was.
    if (kind == kKindArea)
        mPolygon.SetClosed(true);
    else if (kind == kKindRiver)
        mPolygon.SetClosed(false);
    Rebuild();
}

void ELiquid::SetUpdateHeight(bool update)
{
    mUpdateHeight = update;
    Rebuild();
}

void ELiquid::SetWidth(float width)
{
    // Measured from the centre line to one bank, so 5 makes a river 10 wide, with the border added
    // on both sides. An area does not use it.
    mWidth = width;
    Rebuild();
}

void ELiquid::SetBorderWidth(float width)
{
    mBorderWidth = width;
    Rebuild();
}

void ELiquid::SetPolygon(const EPolygon& polygon, bool rebuild)
{
    mPolygon.CopyFrom(polygon);
    // Without the rebuild the mesh and the box keep the old outline until some later call
    // rebuilds, so several changes can share one build.
    if (rebuild)
        Rebuild();
}

void ELiquid::SetFlowSpeed(float speed)
{
    // This value reaches the shader through the technique's parameter text, so no vertices are
    // rebuilt.
    mFlowSpeed = Clamp(speed, 0.0f, 1.0f);
    UpdateMaterial();
}

void ELiquid::SetFlowDirX(float x)
{
    mFlowDirX = Clamp(x, -1.0f, 1.0f);
    UpdateMaterial();
}

void ELiquid::SetFlowDirY(float y)
{
    mFlowDirY = Clamp(y, -1.0f, 1.0f);
    UpdateMaterial();
}

void ELiquid::SetTextureScale(float scale)
{
    mTextureScale = Clamp(scale, 0.0f, 20.0f);
    UpdateMaterial();
}

void ELiquid::SetReflectionIntensity(float intensity)
{
    mReflectionIntensity = Clamp(intensity, 0.0f, 1.0f);
    UpdateMaterial();
}

void ELiquid::SetFullbright(bool fullbright)
{
    mFullbright = fullbright;
    UpdateMaterial();
}

void ELiquid::SetBaseTexture(const BLString& name)
{
    mBaseTexture = name;
    UpdateMaterial();
}

void ELiquid::SetNormalMap(const BLString& name)
{
    mNormalMap = name;
    UpdateMaterial();
}

void ELiquid::SetCubeMap(const BLString& name)
{
    mCubeMap = name;
    UpdateMaterial();
}

void ELiquid::SetEffectName(const BLString& name)
{
    // An empty name is ignored and the last one stays.
    if (!name.IsEmpty())
        mEffectName = name;
}

void ELiquid::RaisePaintOrder()
{
    if (mPaintOrder < kMaxPaintOrder)
        ++mPaintOrder;
    UpdateRenderState();
}

void ELiquid::LowerPaintOrder()
{
    if (mPaintOrder > kMinPaintOrder)
        --mPaintOrder;
    UpdateRenderState();
}

// --- drawing and visibility ---

void ELiquid::Hide()
{
    if (mHidden)
        return;
    EActor::Hide();
    UpdateRenderState();
    // The bounding box is kept, which lets Show enter the grid again without a rebuild.
    LeaveGrid();
}

void ELiquid::Show()
{
    if (!mHidden)
        return;
    EActor::Show();
    UpdateRenderState();
    // An inactive liquid stays out of the grid even when shown; SetActive(true) enters it through
    // the build.
    if (mActive)
        EnterGrid();
    else
        LeaveGrid();
}

void ELiquid::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void ELiquid::PreRender()
{
    if (!mHidden && !mBoxEmpty && KeepsWaterRenderList())
    {
        // The view test uses the actor's own box, the one FinishBuild sets, and the mesh is
        // offered again on each call that passes it.
        const kit::Frustum view = kit::GetMainRenderContext().GetViewFrustum();
        EScene* scene = EScene::GetInstance();
        if (scene != nullptr && view.TouchesBox(kit::BoundingBox(mBoxMin, mBoxMax)))
            scene->GetLiquidCollection().Add(mMeshObject.get());
    }
    const ICoreTime* time = GetCoreTimeSource();
    const float frameTime = time != nullptr ? time->GetFrameDelta() : 0.0f;
    // The clock runs on while the liquid is hidden, so the water does not resume from an old state
    // when shown. It follows the game speed: at 0 the water stands still. Without a time source
    // nothing is added.
    mTime += frameTime * k7_gamespeed.GetFloat();
    if (!mHidden && mTechnique != nullptr)
        mTechnique->SetConstant("gTime", mTime, 0.0f, 0.0f, 0.0f);
}

void ELiquid::UpdateCameraPosition()
{
    // Comes before the early return so that the mask is also refreshed for a hidden liquid, and
    // follows the hook behind KeepsWaterRenderList if its answer changes.
    UpdateRenderState();
    if (mTechnique == nullptr || mHidden)
        return;
    const kit::Vector& camera = kit::GetMainCamera().GetPosition();
    mTechnique->SetConstant("gCamWorldPos", camera.x, camera.y, camera.z, 0.0f);
}

// Works on the ground plane; height plays no part. An area counts its outline without the border.
// A river counts what lies closer to the centre line than the width plus a fixed margin, again
// without the border.
bool ELiquid::ContainsPoint(float x, float y) const
{
    if (mKind != kKindRiver)
        return mPolygon.IsPointInside(x, y);
    const int32_t n = mPolygon.GetPointCount();
    if (n == 0)
        return false;
    const float reach = mWidth + kRiverCoverMargin;
    // The nearest centre-line point is tried first, then the segments that touch it. With points
    // at (0,0) and (100,0) and a reach of 10, the position (50,4) is 50 from either point but 4
    // from the segment, so it is covered.
    const EPolygonPoint* nearest = mPolygon.FindNearestPoint(kit::Vector(x, y, 0.0f), nullptr);
    if (nearest == nullptr)
        return false;
    const float dx = nearest->x - x;
    const float dy = nearest->y - y;
    if (std::sqrt(dx * dx + dy * dy) < reach)
        return true;
    // the segments before and after the nearest point
    const EPolygonPoint* previous = nullptr;
    const EPolygonPoint* next = nullptr;
    bool found = false;
    // The nearest point is recognised by its address. If it is the first point, previous stays
    // null, and if it is the last, next does; that side then has no segment to test.
    for (const EPolygonPoint* point : mPolygon.GetPoints())
    {
        if (found)
        {
            next = point;
            break;
        }
        if (point == nearest)
            found = true;
        else
            previous = point;
    }
    if (previous != nullptr && SegmentDistance2D(x, y, *previous, *nearest) < reach)
        return true;
    return next != nullptr && SegmentDistance2D(x, y, *nearest, *next) < reach;
}

uint8_t ELiquid::GetFullAlpha() const
{
    // a level from outside never passes the byte
    return static_cast<uint8_t>(255.0f * Clamp(mLevel, 0.0f, 1.0f));
}

// --- surface ---

void ELiquid::Rebuild()
{
    if (!mActive)
        return;
    if (mKind == kKindArea)
        BuildArea();
    else if (mKind == kKindRiver)
        BuildRiver();
    UpdateMaterial();
}

void ELiquid::RebuildAllInScene()
{
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* liquids = scene != nullptr ? scene->GetMapOfKind(kActorLiquid) : nullptr;
    if (liquids == nullptr)
        return;
    // The next node is looked up after the rebuild, so a rebuild must not take its liquid out of
    // this map. Inactive liquids drop out inside Rebuild.
    for (const EScene::ActorMap::Node* node = liquids->First(); node != nullptr; node = liquids->Next(node))
        if (ELiquid* liquid = EActor::AsLiquid(node->mValue))
            liquid->Rebuild();
}

// Empties the buffer instead of dropping it, as the mesh object still refers to it. The builders
// come here when there are too few points or the upload fails.
void ELiquid::ClearSurface()
{
    LeaveGrid();
    mMeshBuffer->AllocateVertices(WaterLayout(), 0);
    mMeshBuffer->AllocateIndices(0);
    mMeshBuffer->SetPrimitiveCount(0);
}

bool ELiquid::UploadSurface(const std::vector<LiquidVertex>& vertices)
{
    const auto count = static_cast<int32_t>(vertices.size());
    // The size is checked first, so a count too large for the buffer is never passed on to the
    // allocation.
    if (vertices.size() > static_cast<size_t>(kit::MeshBuffer::kMaxVertices) ||
        !mMeshBuffer->AllocateVertices(WaterLayout(), count))
        return false;
    mMeshBuffer->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    // The surface is a plain triangle list without indices, three vertices each. The count is set
    // before the vertices are written, so callers must answer a false from here with ClearSurface.
    mMeshBuffer->SetPrimitiveCount(count / 3);
    if (count == 0)
        return true;
    uint8_t* at = mMeshBuffer->LockVertices(0, count);
    if (at == nullptr)
        return false;
    // A raw byte copy: LiquidVertex and WaterLayout must keep describing the same bytes.
    std::copy_n(reinterpret_cast<const uint8_t*>(vertices.data()), vertices.size() * sizeof(LiquidVertex),
                at);
    mMeshBuffer->UnlockVertices();
    return true;
}

void ELiquid::BuildRiver()
{
    const int32_t n = mPolygon.GetPointCount();
    // One point gives no direction to lay the ribbon along.
    if (n < 2)
    {
        ClearSurface();
        return;
    }
    std::vector<kit::Vector> points;
    points.reserve(static_cast<size_t>(n));
    for (const EPolygonPoint* point : mPolygon.GetPoints())
        points.push_back(kit::Vector(point->x, point->y, point->z));

    const bool border = mBorderWidth > 0.0f;
    const uint8_t full = GetFullAlpha();
    const float w = mWidth;
    const float b = mBorderWidth;
    // Left to right across the flow: width 5 and border 2 give -7, -5, 0, 5, 7. The first and last
    // are used just with a border.
    const float offsets[5] = {-(w + b), -w, 0.0f, w, w + b};
    const kit::Vector up(0.0f, 0.0f, 1.0f);

    // five section vertices per centre-line point
    std::vector<LiquidVertex> sections(static_cast<size_t>(n) * 5);
    // Length travelled so far, slope included. It becomes the v coordinate, so unevenly spaced
    // points do not stretch the texture: steps of 10 and 5 give 0, 10 and 15 before scaling.
    float along = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const auto at = static_cast<size_t>(i);
        if (i > 0)
        {
            const kit::Vector step = points[at] - points[at - 1];
            along += step.Length();
        }
        // Inner points take the direction from their previous to their next neighbour, and both
        // adjoining quads share that one section, so a bend has no gap. For (0,0), (10,0), (10,10)
        // the middle section faces (10,10).
        kit::Vector direction;
        if (i == 0)
            direction = points[1] - points[0];
        else if (i == n - 1)
            direction = points[at] - points[at - 1];
        else
            direction = points[at + 1] - points[at - 1];
        // The cross product with up is horizontal and points right of the flow: flow (1,0,0) gives
        // side (0,-1,0). Both banks therefore keep the height of their centre point, while the
        // normal below still tilts with the slope.
        const kit::Vector side = direction.Cross(up).Normalized();
        const kit::Vector normal = side.Cross(direction).Normalized();
        const kit::Vector tangent = direction.Normalized();
        for (int32_t k = 0; k < 5; ++k)
        {
            kit::Vector position = points[at] + side * offsets[k];
            position.z += kSurfaceLift;
            const uint8_t alpha = k == 0 || k == 4 ? 0 : full;
            sections[at * 5 + static_cast<size_t>(k)] = MakeVertex(
                position, alpha, offsets[k] * kTexCoordScale, along * kTexCoordScale, tangent, normal);
        }
    }

    // quads between neighbouring section vertices: outer left, inner left,
    // inner right, outer right; the inner two only without a border
    const int32_t firstQuad = border ? 0 : 1;
    const int32_t lastQuad = border ? 3 : 2;
    std::vector<LiquidVertex> vertices;
    // Six vertices per quad: four quads per segment with a border, two without.
    vertices.reserve(static_cast<size_t>(n - 1) * (border ? 24 : 12));
    for (int32_t i = 0; i + 1 < n; ++i)
    {
        const LiquidVertex* a = &sections[static_cast<size_t>(i) * 5];
        const LiquidVertex* c = &sections[static_cast<size_t>(i + 1) * 5];
        for (int32_t q = firstQuad; q <= lastQuad; ++q)
        {
            // Both triangles run counter-clockwise seen from above; keep the vertex order when
            // changing this.
            vertices.insert(vertices.end(), {a[q], a[q + 1], c[q + 1]});
            vertices.insert(vertices.end(), {a[q], c[q + 1], c[q]});
        }
    }
    if (!UploadSurface(vertices))
    {
        ClearSurface();
        return;
    }
    FinishBuild(mWidth + mBorderWidth);
}

void ELiquid::BuildArea()
{
    const int32_t n = mPolygon.GetPointCount();
    if (n < 3)
    {
        ClearSurface();
        return;
    }
    std::vector<kit::Vector> points;
    points.reserve(static_cast<size_t>(n));
    for (const EPolygonPoint* point : mPolygon.GetPoints())
        points.push_back(kit::Vector(point->x, point->y, point->z));

    // an outline that cannot be cut whole keeps the triangles cut so far
    std::vector<kit::Vector> triangles;
    TriangulatePolygon(points.data(), n, triangles);
    // Drops a trailing incomplete triangle, as UploadSurface counts in threes.
    triangles.resize(triangles.size() - triangles.size() % 3);

    const uint8_t full = GetFullAlpha();
    const kit::Vector up(0.0f, 0.0f, 1.0f);
    const kit::Vector tangent(1.0f, 0.0f, 0.0f);
    const bool border = mBorderWidth > 0.0f;
    std::vector<LiquidVertex> vertices;
    vertices.reserve(triangles.size() + (border ? static_cast<size_t>(6) * n : 0));
    // Texture coordinates come from the world position, so the way the outline is cut into
    // triangles does not show in the texture.
    auto inner = [&](const kit::Vector& point)
    {
        const kit::Vector position(point.x, point.y, point.z + kSurfaceLift);
        return MakeVertex(position, full, point.x * kTexCoordScale, point.y * kTexCoordScale, tangent, up);
    };
    for (const kit::Vector& point : triangles)
        vertices.push_back(inner(point));

    if (border)
    {
        // the outward side of an edge d is its right for a counter-clockwise
        // outline, its left for a clockwise one
        const float side = mPolygon.IsCounterClockwise() ? 1.0f : -1.0f;
        // For a counter-clockwise outline the edge direction (10,0) gives (0,-1), which is
        // outside.
        auto outward = [side](const kit::Vector& from, const kit::Vector& to)
        {
            const kit::Vector d = to - from;
            return kit::Vector(side * d.y, -side * d.x, 0.0f).Normalized();
        };
        std::vector<LiquidVertex> outer(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
        {
            // Adding n before the modulo keeps the index from going negative: point 0 gets n - 1
            // as its predecessor.
            const kit::Vector& previous = points[static_cast<size_t>((i + n - 1) % n)];
            const kit::Vector& point = points[static_cast<size_t>(i)];
            const kit::Vector& next = points[static_cast<size_t>((i + 1) % n)];
            // A corner moves by exactly the border width along the mean of its two edge normals.
            // With border 2, the corner (0,0) of a counter-clockwise square goes to about
            // (-1.41,-1.41). No rim point strays further than the border width, which the box
            // growth passed to FinishBuild relies on.
            const kit::Vector mean = ((outward(previous, point) + outward(point, next)) * 0.5f).Normalized();
            const kit::Vector position = point + mean * mBorderWidth;
            const kit::Vector lifted(position.x, position.y, point.z + kSurfaceLift);
            outer[static_cast<size_t>(i)] =
                MakeVertex(lifted, 0, position.x * kTexCoordScale, position.y * kTexCoordScale, tangent, up);
        }
        // One quad per edge, including the closing edge from the last point back to the first.
        for (int32_t i = 0; i < n; ++i)
        {
            const auto a = static_cast<size_t>(i);
            const auto c = static_cast<size_t>((i + 1) % n);
            const LiquidVertex innerA = inner(points[a]);
            const LiquidVertex innerC = inner(points[c]);
            vertices.insert(vertices.end(), {innerA, outer[a], outer[c]});
            vertices.insert(vertices.end(), {innerA, outer[c], innerC});
        }
    }
    if (!UploadSurface(vertices))
    {
        ClearSurface();
        return;
    }
    FinishBuild(mBorderWidth);
}

void ELiquid::FinishBuild(float grow)
{
    UpdateRenderState();
    const bool editor = IsEditorMode();
    std::set<EGenericObject*> placed;
    // Taken while the box is still the old one: objects that the new shape no longer covers must
    // be placed again too. The second call below adds those under the new box.
    if (editor)
        CollectObjectsOnWater(this, placed);

    LeaveGrid();
    const kit::Vector& lo = mPolygon.GetBoundsMin();
    const kit::Vector& hi = mPolygon.GetBoundsMax();
    ResetBoundingBox();
    // The box grows sideways by the border and, for a river, the width; its height range stays
    // that of the outline.
    ExtendBoundingBox(lo.x - grow, lo.y - grow, lo.z);
    ExtendBoundingBox(hi.x + grow, hi.y + grow, hi.z);
    // a hidden liquid stays out of the grid until it is shown
    if (!mHidden)
        EnterGrid();

    if (editor)
    {
        CollectObjectsOnWater(this, placed);
        // objects settle on the new water surface
        for (EGenericObject* object : placed)
        {
            object->mPlacementDirty = true;
            object->UpdatePlacement();
        }
    }
}

void ELiquid::LeaveGrid()
{
    if (SceneGrid* grid = GetSceneGrid())
        grid->RemoveActor(this, true);
}

void ELiquid::EnterGrid()
{
    SceneGrid* grid = GetSceneGrid();
    if (grid == nullptr || mBoxEmpty)
        return;
    // Removing first keeps a second call from entering the liquid twice.
    grid->RemoveActor(this, true);
    grid->InsertActor(this);
}

// --- material and render state ---

void ELiquid::UpdateMaterial()
{
    char parameters[kParameterChars + 1] = {};
    // The last value is inverted: 0 means fullbright, 1 means lit.
    BLSnprintf(parameters, kParameterChars, "gAttribs=%.8f,%.4f,%.4f; gAttribs2=%.8f,%.4f,%.4f;",
               static_cast<double>(mFlowSpeed), static_cast<double>(mTextureScale),
               static_cast<double>(mReflectionIntensity), static_cast<double>(mFlowDirX),
               static_cast<double>(mFlowDirY), mFullbright ? 0.0 : 1.0);
    // The parameters are part of the text given here, so each change asks for a technique again.
    // Time and camera position are not in it; PreRender and UpdateCameraPosition send them to
    // whichever technique is held.
    mTechnique = kit::GetShaderLibraryManager().CreateTechnique(kTechniqueName, parameters);
    mMeshBuffer->SetDefaultTechnique(mTechnique);
    auto join = [](const BLString& folder, const BLString& name)
    {
        BLString path = folder;
        path.Append(name);
        // A null text must not reach the std::string constructor, so it becomes an empty path.
        return std::string(path.GetText() != nullptr ? path.GetText() : "");
    };
    mMeshBuffer->SetChannelTexture(0, join(mBaseTextureDir, mBaseTexture));
    mMeshBuffer->SetChannelTexture(1, join(mNormalMapDir, mNormalMap));
    // the sky's cube map
    mMeshBuffer->SetChannelTexture(2, join(mCubeMapDir, mCubeMap));
}

void ELiquid::UpdateRenderState()
{
    // The paint order is subtracted: raising it by one lowers the sub-order by one.
    mMeshObject->SetOrder(kRenderOrder, kSubOrderBase - mPaintOrder);
    uint32_t mask = 0;
    if (!mHidden)
        mask = KeepsWaterRenderList() ? kWaterListMask : kPlainMask;
    mMeshObject->SetVisibleBitmask(mask);
    mMeshObject->SetVisibilityBoundingBox(kit::BoundingBox());
    // The local shared pointer keeps the visibility object alive during the removal.
    if (const std::shared_ptr<kit::VisibilityObject> zone = mMeshObject->GetVisibilityObject())
        zone->RemoveObject(mMeshObject.get());
}
