// The burned spot: a scorch mark where an object or a vehicle burned out.

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EGroundSpots.h"
#include "game/world/EGroundSpotsDetail.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>

using namespace groundspot;

namespace
{

// FillVertices writes by these offsets and GetVertexDescriptor describes the vertex with them, so
// both have to use the same table.
constexpr VertexOffsets kBurnedOffsets{0, 44, 12, 20, 32};
constexpr int32_t kFullyBurned = 4;

} // namespace

EBurnedSpot::EBurnedSpot()
{
    // A random number of 4 gives 4 % 3 + 1 = 2 and so burned_spot02.dds. The name is chosen here,
    // but the texture is registered in Place or SerializeFrom.
    mTexture.Format("burned_spot0%i", BLRand() % 3 + 1);
    mTexture += ".dds";
}

EBurnedSpot::~EBurnedSpot() = default;

void EBurnedSpot::Place(EActor* owner, const kit::Vector& position, float size, float lifetime, bool unused)
{
    (void)unused;
    mRegistration.Register(this, mTexture);
    mOwnerId = owner != nullptr ? owner->GetId() : -1;
    mSize = size;
    mLifetime = lifetime;
    mPosition = position;
    GameTime(mTime);
    // The start equals the current time, so the age mTime - mStart begins at 0.
    mStart = mTime;
}

// Returns false once the spot is over. In the editor a spot with an owner follows that owner and
// has no age; otherwise it stays for its lifetime and then fades.
bool EBurnedSpot::Update()
{
    if (IsEditorMode() && mOwnerId != -1)
    {
        // the spot shows while its owner stays burned out
        EScene* scene = EScene::GetInstance();
        EGenericObject* owner = scene != nullptr ? scene->GetGenericObject(mOwnerId) : nullptr;
        if (owner == nullptr || owner->IsEntityRemoved())
            return false;
        mPosition = owner->GetPosition();
        // The type is checked before the cast. A vehicle is judged by its destroyed flag, other
        // owners by their burn stage.
        if (owner->GetType() == kActorVehicle)
            return static_cast<EVehicle*>(owner)->mDestroyed;
        return owner->GetBurnStage() == kFullyBurned;
    }

    // The step is the time since the last update when the game clock answers. Otherwise one tick
    // is added to mTime, so the age still grows.
    float dt = TickLength();
    float now = 0.0f;
    if (GameTime(now))
    {
        dt = now - mTime;
        mTime = now;
    }
    else
    {
        mTime += dt;
    }
    switch (mState)
    {
    case kLifetime:
        if (mLifetime > mTime - mStart)
            return true;
        // The update that ends the lifetime just switches the state; fading starts with the next
        // one.
        mState = kFading;
        mAlpha = 1.0f;
        return true;
    case kFading:
        if (mAlpha <= 0.0f)
            return false;
        // Alpha falls by 0.1 per unit of game time, so a full fade takes about 10 units. The
        // update that reaches 0 still returns true, and the following one returns false.
        mAlpha = std::max(0.0f, mAlpha - 0.1f * dt);
        return true;
    default:
        return true;
    }
}

int32_t EBurnedSpot::FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                                  int32_t* primitiveCount)
{
    (void)kind;
    (void)extra;
    const kit::Vector u = mOrientation * kit::Vector(0.0f, mSize, 0.0f);
    const kit::Vector v = mOrientation * kit::Vector(mSize, 0.0f, 0.0f);
    const uint8_t colour[4] = {255, 255, 255, AlphaByte(mAlpha)};
    return FillSquare(out, kBurnedOffsets, mPosition, u, v, 2.0f, colour, primitiveCount);
}

bool EBurnedSpot::IsVisible()
{
    return IsSphereInView(mPosition, mSize);
}

kit::VertexLayout EBurnedSpot::GetVertexDescriptor() const
{
    return Layout(kBurnedOffsets);
}

BLString EBurnedSpot::GetEffectParameters() const
{
    // The string is empty when no hook is set or the hook gives no size. A size of 1920 by 1080
    // yields gScreenResolution=1920,1080; as the parameter.
    int32_t width = 0;
    int32_t height = 0;
    const auto& upscale = GetSceneAppHooks().upscaleResolution;
    if (!upscale || !upscale(width, height))
        return BLString();
    BLString parameters;
    parameters.Format("gScreenResolution=%d,%d;", width, height);
    return parameters;
}

bool EBurnedSpot::SerializeTo(EArchive* archive) const
{
    archive->WriteFloat(mLifetime);
    archive->WriteFloat(mSize);
    archive->WriteFloat(mAlpha);
    archive->WriteFloat(mTime);
    archive->WriteFloat(mStart);
    archive->WriteInt(mState);
    WriteXyz(archive, mPosition);
    archive->WriteMatrix3x3(mOrientation.m);
    archive->WriteString(mTexture);
    return true;
}

bool EBurnedSpot::SerializeFrom(EArchive* archive)
{
    float lifetime = 0.0f, size = 0.0f, alpha = 0.0f, time = 0.0f, start = 0.0f;
    int32_t state = 0;
    kit::Vector position;
    kit::Matrix3 orientation;
    BLString texture;
    // The reads follow the order of SerializeTo and stop at the first failure, before any member
    // is changed. The 36 bytes are the nine floats of the orientation.
    const bool whole = ReadFloat(archive, lifetime) && ReadFloat(archive, size) &&
                       ReadFloat(archive, alpha) && ReadFloat(archive, time) && ReadFloat(archive, start) &&
                       ReadInt(archive, state) && ReadXyz(archive, position) &&
                       maprecord::ArchiveComplete(archive->ReadMatrix3x3(orientation.m), 36) &&
                       ReadText(archive, texture);
    if (!whole)
        return false;
    mLifetime = lifetime;
    mSize = size;
    mAlpha = alpha;
    mTime = time;
    mStart = start;
    mState = state;
    mPosition = position;
    mOrientation = orientation;
    mTexture = texture;
    mRegistration.Register(this, mTexture);
    return true;
}
