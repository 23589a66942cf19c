// The water jet: setters and switching, the path walk with its trace, the
// splash and spray effects, the tube mesh and the shader time.

#include "game/map/EWaterJet.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/SceneAppHooks.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLBaseSettings.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/CoreTime.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* kSplashEffect = "splash";
constexpr const char* kSprayEffect = "waterjet01";
constexpr const char* kTechniqueName = "waterstream";
constexpr const char* kTexture = "base:Textures/wstream.tga";

// A distance of 150 units or less is therefore covered from the first update, with no visible
// growth.
constexpr float kStartReach = 150.0f;
// the jet grows by six times its full length per second
constexpr float kGrowthRate = 6.0f;
// In degrees. It keeps the tangent above zero even when the owner asks for a flat or downward
// elevation.
constexpr float kMinElevation = 0.1f;
constexpr float kDegreesToRadians = 0.017453292f;
// the splash starts only once the jet has nearly reached its full length
constexpr float kSplashReach = 0.9f;
// Must yield at least as many entries as the spray loop in PlaceEffects visits; see the count
// there before changing this, kSprayEvery or kMaxPoints.
constexpr float kSprayShare = 0.33f;
constexpr int32_t kSprayEvery = 3;
constexpr float kMinHalfWidth = 7.5f;
constexpr float kDiagonal = 0.7071f;
// objects, houses, vehicles, persons and open houses stop the jet
constexpr int32_t kTraceTypes = 0x201e;
constexpr int32_t kTraceColumn = 16;
// blue, RGBA with red in the lowest byte
constexpr uint32_t kDebugColour = 0xFFFF0000u;
constexpr float kDebugWidth = 2.0f;

// Tube vertex: position, colour R G B A, texture coordinate and a normal
// slot the jet leaves alone.
constexpr int32_t kVertexSize = 36;
// The offsets add up to the stride: 12 bytes of position, 4 of colour, 8 of texture coordinate and
// 12 of normal make 36.
constexpr int32_t kColourOffset = 12;
constexpr int32_t kTexCoordOffset = 16;
constexpr int32_t kNormalOffset = 24;

kit::VertexLayout TubeLayout()
{
    kit::VertexLayout layout;
    layout.stride = kVertexSize;
    layout.positionOffset = 0;
    layout.colorOffset = kColourOffset;
    layout.texCoordOffset = kTexCoordOffset;
    layout.normalOffset = kNormalOffset;
    return layout;
}

// Moves the caller's pointer on by one whole vertex, so consecutive calls fill the locked buffer
// in order. The caller must have locked room for each vertex it writes.
void WriteVertex(uint8_t*& at, const kit::Vector& position, uint8_t alpha, float u, float v)
{
    const float xyz[3] = {position.x, position.y, position.z};
    std::memcpy(at, xyz, sizeof(xyz));
    const uint8_t colour[4] = {255, 255, 255, alpha};
    std::memcpy(at + kColourOffset, colour, sizeof(colour));
    const float uv[2] = {u, v};
    std::memcpy(at + kTexCoordOffset, uv, sizeof(uv));
    at += kVertexSize;
}

// The effect, or null when the manager no longer runs it (a reset of all
// effects takes ours too); the pointer is cleared then.
ParticleEffect* Live(ParticleEffect*& effect)
{
    // The manager can drop effects on its own, so a stored pointer has to pass through here before
    // it is used. Because the parameter is a reference, a stale pointer is also cleared in the
    // member or vector entry it came from.
    const ParticleManager* manager = ParticleManager::GetInstance();
    if (effect != nullptr && (manager == nullptr || !manager->IsLive(effect)))
        effect = nullptr;
    return effect;
}

// A finished effect counts as stopped, so callers can restart it; a paused one is asked about
// separately. The pointer must not be null.
bool IsStoppedEffect(const ParticleEffect* effect)
{
    return effect->IsStopped() || effect->IsFinished();
}

// Without a running game both the start time and the current time are zero, which holds the jet at
// its starting reach.
float GameTimeNow()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

} // namespace

// Only the splash is made here. Sprays are created by PlaceEffects and the mesh by BuildMesh, once
// there is a path to show.
EWaterJet::EWaterJet(EGenericObject* owner) : mOwner(owner)
{
    if (ParticleManager* manager = ParticleManager::GetInstance())
    {
        mSplash = manager->CreateEffect(kSplashEffect);
        if (mSplash != nullptr)
            mSplash->Stop();
    }
}

EWaterJet::~EWaterJet()
{
    if (ParticleManager* manager = ParticleManager::GetInstance())
    {
        if (Live(mSplash) != nullptr)
            manager->DestroyEffect(mSplash);
        for (ParticleEffect*& spray : mSprays)
        {
            if (Live(spray) != nullptr)
                manager->DestroyEffect(spray);
        }
    }
    mSplash = nullptr;
    mSprays.clear();
    mMeshObject.reset();
    mMesh.reset();
    mTechnique.reset();
}

void EWaterJet::SetStart(const kit::Vector& start)
{
    if (start.x != mStart.x || start.y != mStart.y || start.z != mStart.z)
        mDirty = true;
    mStart = start;
}

void EWaterJet::SetTarget(const kit::Vector& target)
{
    if (target.x != mTarget.x || target.y != mTarget.y || target.z != mTarget.z)
        mDirty = true;
    mTarget = target;
}

void EWaterJet::SetElevation(float degrees)
{
    if (degrees != mElevation)
        mDirty = true;
    mElevation = degrees;
}

void EWaterJet::SetRotation(const kit::Matrix3& rotation)
{
    mRotation = rotation;
}

void EWaterJet::SetActive(bool on)
{
    // Owners may pass the same state every frame; without this test each call would restart the
    // growth.
    if (on == mActive)
        return;
    mActive = on;
    // Switching off stops the effects, so the next active update has to run in full even if nozzle
    // and target stayed the same. Otherwise a jet that is full-grown at once would skip
    // PlaceEffects and stay without them.
    mDirty = true;
    if (on)
    {
        if (mMeshObject != nullptr)
            mMeshObject->SetVisibleBitmask(0xFFFFFFFFu);
        mShaderTime = 0.0f;
        mStartTime = GameTimeNow();
        return;
    }
    if (mMeshObject != nullptr)
        mMeshObject->SetVisibleBitmask(0);
    if (Live(mSplash) != nullptr)
        mSplash->Stop();
    StopEffects();
}

void EWaterJet::StopEffects()
{
    // Covers the sprays alone; callers deal with the splash themselves. The stopped sprays stay in
    // the vector, and PlaceEffects restarts them.
    for (ParticleEffect*& spray : mSprays)
    {
        if (Live(spray) != nullptr)
            spray->Stop();
    }
}

float EWaterJet::HeightAt(float d, float reach, float tanElevation, float drop) const
{
    // With start height 200, a tangent of 1, reach 1000 and drop 1200, the height at 500 is 200 +
    // 500 - 1200 * 0.25 = 400, and at 1000 it is 200 + 1000 - 1200 = 0.
    const float line = mStart.z + d * tanElevation;
    // without reach the jet has no arc to fall along
    if (!(reach > 0.0f))
        return line;
    const float ratio = d / reach;
    return line - drop * ratio * ratio;
}

void EWaterJet::Update()
{
    if (!mActive)
    {
        if (Live(mSplash) != nullptr)
            mSplash->Stop();
        return;
    }

    const float ax = std::fabs(mTarget.x - mStart.x);
    const float ay = std::fabs(mTarget.y - mStart.y);
    const float distance = std::sqrt(ax * ax + ay * ay);
    const float elapsed = GameTimeNow() - mStartTime;
    // For a target 1000 units away the reach is 750 after 0.1 seconds and full after about 0.14.
    // Since the time counts from switching on, a jet that has run longer than a sixth of a second
    // follows a moved target at full length instead of growing again.
    const float reach = std::min(distance, kGrowthRate * distance * elapsed + kStartReach);

    // The exact comparison works because std::min hands back the distance itself once the jet is
    // full-grown. While it grows, the path is recomputed on every update and the dirty flag stays
    // set, which guarantees one full pass at the final length.
    if (reach == distance)
    {
        // full-grown: unchanged inputs keep path, effects and mesh
        if (!mDirty)
            return;
        mDirty = false;
    }
    mOutOfReach = false;

    kit::Vector step(0.0f, kStepLength, 0.0f);
    // Below this the division would blow up, so the default step straight along y is kept. The
    // angle comes from absolute differences and lies between 0 and 90 degrees; the signs are put
    // back afterwards. A target at (-300, 400) from the nozzle gives (30, 40), then (-30, 40).
    if (ax >= 0.01f)
    {
        const float angle = std::atan(ay / ax);
        step = kit::Vector(kStepLength * std::cos(angle), kStepLength * std::sin(angle), 0.0f);
    }
    if (mStart.x > mTarget.x)
        step.x = -step.x;
    if (mStart.y > mTarget.y)
        step.y = -step.y;

    const float elevation = std::max(mElevation, kMinElevation) * kDegreesToRadians;
    const float tanElevation = std::tan(elevation);
    // Chosen so that HeightAt gives the target's height at the current reach, which means the arc
    // is bent anew for each length while the jet grows.
    float drop = reach * tanElevation + mStart.z - mTarget.z;
    if (drop < 0.0f)
    {
        // the target lies above the line of the elevation: a straight jet
        drop = 0.0f;
        // This can be set early in the growth and clear later. With a tangent of 1 and a target
        // 300 units higher and 1000 away, the drop is -150 at reach 150 but 700 at full reach.
        mOutOfReach = true;
    }

    WalkPath(step, reach, distance, tanElevation, drop);

    // Only a distance or reach that is not finite leads here, as even a target right at the nozzle
    // yields one point. PlaceEffects reads the last point, so it must not run on an empty path.
    if (mPointCount == 0)
    {
        // Paused rather than stopped, so that PlaceEffects can resume it when a path exists again.
        if (Live(mSplash) != nullptr)
            mSplash->Pause();
        if (mMeshObject != nullptr)
            mMeshObject->SetVisibleBitmask(0);
        StopEffects();
        return;
    }

    PlaceEffects(reach, distance);
    BuildMesh();
}

bool EWaterJet::StopsPath(const EGenericObject* object) const
{
    if (object == nullptr || object == mOwner)
        return false;
    // Without an owner there is nothing to exempt, so any object that was hit ends the path.
    if (mOwner == nullptr)
        return true;
    // -1 is "held by nobody", never the identifier of an owner
    if (object->GetCarrierId() != -1 && object->GetCarrierId() == mOwner->GetId())
        return false;
    const kit::Entity* entity = object->GetEntity();
    return entity == nullptr || entity->GetUserData() != mOwner;
}

void EWaterJet::AppendPoint(const kit::Vector& point)
{
    if (mPointCount >= kMaxPoints)
        return;
    mPoints[static_cast<size_t>(mPointCount)] = kit::Vector(point.x, point.y, point.z, 1.0f);
    ++mPointCount;
}

void EWaterJet::WalkPath(const kit::Vector& step, float reach, float distance, float tanElevation, float drop)
{
    // Cleared before the early return below, so neither old points nor an old hit outlive a
    // recomputation.
    mPointCount = 0;
    mHitObject = nullptr;
    // a target at no finite distance gives no path
    if (!std::isfinite(distance) || !std::isfinite(reach))
        return;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    const float lastFull = std::trunc(reach);
    // Holds the horizontal position only; the height of each point comes from HeightAt.
    kit::Vector ground(mStart.x, mStart.y, 0.0f);
    kit::Vector previous(mStart.x, mStart.y, mStart.z, 1.0f);

    // The distance counts whole steps so that it cannot stall on a far
    // target; the walk ends at the last step or once the points are full,
    // since water is neither drawn nor thrown beyond them.
    for (int32_t index = 0;; ++index)
    {
        const float d = static_cast<float>(index) * kStepLength;
        if (!(d <= distance + kStepLength))
            break;
        const bool last = d > lastFull;
        // Pulls the last point back to the reach on the ground. With a reach of 120 the walk gets
        // to 150 and goes back 0.6 of a step, giving points at 50, 100 and 120.
        if (last)
            ground -= step * ((d - reach) / kStepLength);
        const kit::Vector point(ground.x, ground.y, HeightAt(d, reach, tanElevation, drop), 1.0f);

        // The nozzle itself, at distance zero, is not stored. The first point lies one step out,
        // and BuildMesh adds the nozzle back as the start of the first segment.
        if (d > 0.0f && mTraceEnabled)
        {
            if (s_debug.GetBool())
                kit::GetRenderer().DrawSingleLine(previous, point, kDebugColour, kDebugWidth);
            EActor* actor = nullptr;
            kit::Vector hitPoint = point;
            EGenericObject* hit = nullptr;
            if (router != nullptr &&
                router->TraceLine(previous, point, kTraceColumn, kTraceTypes, actor, hitPoint) &&
                actor != nullptr && IsGenericActorType(actor->GetType()))
                hit = static_cast<EGenericObject*>(actor);
            // A hit on the owner, on something it carries or on an actor that is no generic object
            // lets the path go on, and then the full step is stored instead of the hit point.
            if (StopsPath(hit))
            {
                mHitObject = hit;
                AppendPoint(hitPoint);
                break;
            }
            mHitObject = nullptr;
            AppendPoint(point);
        }
        else if (d > 0.0f)
        {
            AppendPoint(point);
        }

        // With 100 points of 50 units each, the path ends 5000 units out at the latest, however
        // far the target is.
        if (last || mPointCount >= kMaxPoints)
            break;
        previous = point;
        ground += step;
    }
}

void EWaterJet::PlaceEffects(float reach, float distance)
{
    const kit::Vector& end = mPoints[static_cast<size_t>(mPointCount - 1)];
    if (Live(mSplash) != nullptr)
    {
        mSplash->SetPosition(end);
        if (mSplash->IsPaused())
            mSplash->Resume();
        // For a target at 1000 units the splash starts from a reach of 900. The test for a stopped
        // effect keeps a running splash from being restarted on each update.
        if (IsStoppedEffect(mSplash) && reach >= kSplashReach * distance)
            mSplash->Restart();
    }

    // Ten points give ceil(3.3) = 4 entries while the loop below visits three, at k = 0, 3 and 6.
    // At the limit of 100 points both are 33. At 200 points there would be 66 entries for 67
    // visits, so a higher kMaxPoints needs another formula.
    const size_t wanted = static_cast<size_t>(std::ceil(static_cast<float>(mPointCount) * kSprayShare));
    if (mSprays.size() < wanted)
        mSprays.resize(wanted, nullptr);

    ParticleManager* manager = ParticleManager::GetInstance();
    size_t spray = 0;
    // Stops one short of the last point because each spray is aimed at the point after its own; a
    // path of a single point has no sprays.
    for (int32_t k = 0; k < mPointCount - 1; k += kSprayEvery, ++spray)
    {
        ParticleEffect*& effect = mSprays[spray];
        if (Live(effect) == nullptr && manager != nullptr)
            effect = manager->CreateEffect(kSprayEffect);
        if (effect == nullptr)
            continue;
        const kit::Vector& from = mPoints[static_cast<size_t>(k)];
        const kit::Vector& to = mPoints[static_cast<size_t>(k + 1)];
        effect->SetPosition(from);
        effect->SetRotation(kit::MatrixLookAt(from, to));
        if (IsStoppedEffect(effect))
            effect->Restart();
    }
    // When the path got shorter, the entries beyond it are stopped but kept for a later, longer
    // one.
    for (; spray < mSprays.size(); ++spray)
    {
        if (Live(mSprays[spray]) != nullptr)
            mSprays[spray]->Stop();
    }
}

void EWaterJet::BuildMesh()
{
    if (mMesh == nullptr)
    {
        auto mesh = std::make_shared<kit::MeshBuffer>();
        // The member is assigned only after setup, so a failure here leaves it null and the next
        // call tries again.
        if (!mesh->AllocateVertices(TubeLayout(), 0))
            return;
        mesh->SetPrimitiveType(kit::PrimitiveType::TriangleList);
        // a texture that is not there leaves the slot empty; the tube still draws
        mesh->SetBaseTexture(kTexture);
        const kit::VideoConfig& video = kit::GetRenderer().GetVideoConfig();
        char parameters[96];
        std::snprintf(parameters, sizeof(parameters), "GlobalAmbientMultiplier=%d;gScreenResolution=%d,%d;",
                      0, video.width, video.height);
        mTechnique = kit::GetShaderLibraryManager().CreateTechnique(kTechniqueName, parameters);
        if (mTechnique != nullptr)
        {
            // the stream refracts what the 3D view rendered behind it
            const auto& sceneTexture = GetSceneAppHooks().sceneRenderTargetTexture;
            if (sceneTexture)
                mTechnique->SetTexture(1, sceneTexture());
        }
        mesh->SetDefaultTechnique(mTechnique);
        mMesh = mesh;
        mMeshObject = kit::MeshBufferObject::Create(mMesh);
    }

    const int32_t vertexCount = mPointCount * kVerticesPerSegment;
    // Eight blades of two triangles make 48 vertices per point, so ten points need 480. The buffer
    // is allocated again only when the number of points changes.
    if (mMesh->GetVertexCount() != vertexCount && !mMesh->AllocateVertices(TubeLayout(), vertexCount))
        return;
    uint8_t* at = mMesh->LockVertices(0, vertexCount);
    if (at == nullptr)
        return;

    // Flattened to the horizontal without being scaled back to unit length, so a tilted nozzle
    // axis makes the sideways blades narrower.
    kit::Vector side = mRotation * kit::Vector(0.0f, 1.0f, 0.0f);
    side.z = 0.0f;
    const float n = static_cast<float>(mPointCount);
    for (int32_t i = 0; i < mPointCount; ++i)
    {
        const kit::Vector& a = i == 0 ? mStart : mPoints[static_cast<size_t>(i - 1)];
        const kit::Vector& b = mPoints[static_cast<size_t>(i)];
        // The end width of one segment uses the same fraction as the start width of the next, so
        // the edges meet. With the default widths and ten points, the first segment runs from the
        // minimum 7.5 to 20 and the last one ends at 200.
        const float wa = std::max(mStartWidth + mWidthGrowth * static_cast<float>(i) / n, kMinHalfWidth);
        const float wb = std::max(mStartWidth + mWidthGrowth * static_cast<float>(i + 1) / n, kMinHalfWidth);
        const float ua = static_cast<float>(i) / n;
        const float ub = static_cast<float>(i + 1) / n;
        const bool lastSegment = i == mPointCount - 1;
        // Fades the centre line out at the tip, so the tube has no hard end.
        const uint8_t tipAlpha = lastSegment ? 0 : 255;

        // up, down, both sides and the four diagonals, each with the v of
        // its edge
        const struct
        {
            float along;
            float up;
            float v;
        } blades[8] = {
            {0.0f, 1.0f, 0.0f},
            {0.0f, -1.0f, 1.0f},
            {1.0f, 0.0f, 0.0f},
            {-1.0f, 0.0f, 1.0f},
            {kDiagonal, kDiagonal, 0.0f},
            {kDiagonal, -kDiagonal, 1.0f},
            {-kDiagonal, kDiagonal, 0.0f},
            {-kDiagonal, -kDiagonal, 1.0f},
        };
        for (const auto& blade : blades)
        {
            const kit::Vector offset(side.x * blade.along, side.y * blade.along, blade.up);
            const kit::Vector edgeA = a + offset * wa;
            const kit::Vector edgeB = b + offset * wb;
            // Two triangles span the strip from the opaque centre line, at v 0.5, to the
            // transparent outer edge.
            WriteVertex(at, a, 255, ua, 0.5f);
            WriteVertex(at, edgeA, 0, ua, blade.v);
            WriteVertex(at, edgeB, 0, ub, blade.v);
            WriteVertex(at, a, 255, ua, 0.5f);
            WriteVertex(at, edgeB, 0, ub, blade.v);
            WriteVertex(at, b, tipAlpha, ub, 0.5f);
        }
        if (lastSegment && Live(mSplash) != nullptr)
            mSplash->SetRotation(mRotation);
    }
    mMesh->UnlockVertices();
}

// Kept apart from Update, which returns early for an unchanged full-grown jet while its water
// still has to flow. Time adds up even before BuildMesh has created the technique.
void EWaterJet::UpdateShaderTime()
{
    if (!mActive)
        return;
    const ICoreTime* time = GetCoreTimeSource();
    const float frameTime = time != nullptr ? time->GetFrameDelta() : 0.0f;
    mShaderTime += frameTime * k7_gamespeed.GetFloat();
    if (mTechnique != nullptr)
        mTechnique->SetConstant("gTime", mShaderTime, 0.0f, 0.0f, 0.0f);
}
