// The ground spots' shared parts: the clock, the registration, the vertex
// writer and the save-record readers; and the blood spot.

#include "game/world/EGroundSpots.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/world/EGroundSpotsDetail.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace groundspot
{

// A setting of 0 or less counts as one tick a second, which keeps the division defined; 25 gives
// 0.04 s.
float TickLength()
{
    const int32_t ticks = k7_tickspersecond.GetInt();
    return 1.0f / static_cast<float>(ticks > 0 ? ticks : 1);
}

// Without a game `now` is left as it was, so EBloodSpot::Place, which ignores the answer, keeps
// its old clock.
bool GameTime(float& now)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return false;
    now = game->GetClock().GetGameTime();
    return true;
}

SceneGrid* Grid()
{
    return GetSceneGrid();
}

bool IsSphereInView(const kit::Vector& centre, float radius)
{
    return kit::GetMainRenderContext().IsSphereVisible(centre, radius);
}

// Copies bytes at the given offsets, so the buffer needs no float alignment and each spot kind can
// order the fields its own way. They add up to 12 + 4 + 8 + 12 + 12 = 48 bytes, the whole vertex.
void WriteVertex(uint8_t* out, const VertexOffsets& at, const kit::Vector& position, const uint8_t colour[4],
                 float u, float v, const kit::Vector& normal, const kit::Vector& tangent)
{
    const float xyz[3] = {position.x, position.y, position.z};
    const float uv[2] = {u, v};
    const float n[3] = {normal.x, normal.y, normal.z};
    const float t[3] = {tangent.x, tangent.y, tangent.z};
    std::memcpy(out + at.position, xyz, sizeof(xyz));
    std::memcpy(out + at.colour, colour, 4);
    std::memcpy(out + at.texCoord, uv, sizeof(uv));
    std::memcpy(out + at.normal, n, sizeof(n));
    std::memcpy(out + at.tangent, t, sizeof(t));
}

void SurfaceAt(SceneGrid& grid, float x, float y, kit::Vector& normal, kit::Vector& tangent)
{
    normal = grid.GetCornerRecord(x, y).normal;
    tangent = TangentFromNormal(normal);
}

// u and v are half edges, so a u of length 48 gives a square 96 across. Without a scene grid it
// returns 0 before any vertices are appended, with the primitive count already at 0.
int32_t FillSquare(EIconVertexWriter& out, const VertexOffsets& at, const kit::Vector& centre,
                   const kit::Vector& u, const kit::Vector& v, float lift, const uint8_t colour[4],
                   int32_t* primitiveCount)
{
    if (primitiveCount != nullptr)
        *primitiveCount = 0;
    SceneGrid* grid = Grid();
    if (grid == nullptr)
        return 0;
    uint8_t* vertices = out.Append(6);
    kit::Vector corners[4] = {centre - u - v, centre - u + v, centre + u - v, centre + u + v};
    const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    // On something other than the terrain (a roof, a bridge) the spot lies
    // flat at that height; on open ground every corner follows the terrain.
    const float ground = grid->GetGroundHeight(centre);
    const float terrain = grid->GetTerrainHeight(centre.x, centre.y);
    // With the ground at 12 and the terrain at 2, the gap of 10 marks the spot as raised; a gap of
    // 5 or less counts as terrain. A raised spot's height is asked again from 50 above the centre,
    // and that one answer serves all four corners.
    const bool raised = std::fabs(ground - terrain) > 5.0f;
    const float raisedHeight =
        raised ? grid->GetGroundHeight(kit::Vector(centre.x, centre.y, centre.z + 50.0f)) : 0.0f;
    for (kit::Vector& corner : corners)
        corner.z = (raised ? raisedHeight : grid->GetTerrainHeight(corner.x, corner.y)) + lift;
    // The triangles 0-1-2 and 3-2-1 share the edge between corners 1 and 2 and wind the same way,
    // so both face the same side.
    static constexpr int32_t kOrder[6] = {0, 1, 2, 3, 2, 1};
    for (int32_t k = 0; k < 6; ++k)
    {
        const kit::Vector& corner = corners[kOrder[k]];
        kit::Vector normal;
        kit::Vector tangent;
        SurfaceAt(*grid, corner.x, corner.y, normal, tangent);
        WriteVertex(vertices + static_cast<size_t>(k) * kGroundSpotVertexBytes, at, corner, colour,
                    uvs[kOrder[k]][0], uvs[kOrder[k]][1], normal, tangent);
    }
    if (primitiveCount != nullptr)
        *primitiveCount = 2;
    return 6;
}

// Has to be given the offsets that WriteVertex filled with, or the fields would be read from the
// wrong bytes.
kit::VertexLayout Layout(const VertexOffsets& at)
{
    kit::VertexLayout layout;
    layout.stride = kGroundSpotVertexBytes;
    layout.positionOffset = at.position;
    layout.colorOffset = at.colour;
    layout.texCoordOffset = at.texCoord;
    layout.normalOffset = at.normal;
    layout.texCoord2Offset = at.tangent;
    return layout;
}

// The clamp keeps the product within a byte; the cast drops the fraction, so 0.5 gives 127.
uint8_t AlphaByte(float alpha)
{
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    return static_cast<uint8_t>(a * 255.0f);
}

bool ReadFloat(EArchive* archive, float& value)
{
    return maprecord::ArchiveComplete(archive->ReadFloat(&value), 4);
}

bool ReadInt(EArchive* archive, int32_t& value)
{
    return maprecord::ArchiveComplete(archive->ReadInt(&value), 4);
}

bool ReadXyz(EArchive* archive, kit::Vector& value)
{
    float xyz[3] = {};
    if (!maprecord::ArchiveComplete(archive->ReadVector(xyz), 12))
        return false;
    value = kit::Vector(xyz[0], xyz[1], xyz[2], 1.0f);
    return true;
}

bool ReadText(EArchive* archive, BLString& value)
{
    // an empty text moves no payload: it shows in the string being emptied
    BLString read("\x01<unread>");
    // Nothing read and the marker still in place means the read failed; nothing read but an
    // emptied string is a stored empty text and passes.
    if (archive->ReadString(&read) <= 0 && !read.IsEmpty())
        return false;
    value = read;
    return true;
}

void WriteXyz(EArchive* archive, const kit::Vector& value)
{
    const float xyz[3] = {value.x, value.y, value.z};
    archive->WriteVector(xyz);
}

} // namespace groundspot

using namespace groundspot;

int32_t GroundSpotFilterMask()
{
    int32_t width = 0;
    int32_t height = 0;
    const auto& upscale = GetSceneAppHooks().upscaleResolution;
    return upscale && upscale(width, height) ? 0x10000000 : 1;
}

void GroundSpotRegistration::Register(EIconItem* item, const BLString& texture)
{
    if (mItem != nullptr)
    {
        if (mItem == item && mTexture.EqualsNoCase(texture))
            return;
        Unregister();
    }
    EScene* scene = EScene::GetInstance();
    EIconRenderer* renderer = scene != nullptr ? scene->GetIconRenderer() : nullptr;
    // With no renderer the registration stays empty, so a later Register call tries again.
    if (renderer == nullptr || item == nullptr)
        return;
    renderer->Register(item, texture, BLString(kGroundSpotEffect), 0, -1);
    mItem = item;
    mTexture = texture;
}

void GroundSpotRegistration::Unregister()
{
    if (mItem == nullptr)
        return;
    EScene* scene = EScene::GetInstance();
    if (EIconRenderer* renderer = scene != nullptr ? scene->GetIconRenderer() : nullptr)
        renderer->Unregister(mItem, mTexture);
    // Cleared even when the scene or its renderer is gone, so that a repeated call, such as the
    // destructor's, does nothing.
    mItem = nullptr;
}

// ---------------------------------------------------------------- blood spot

namespace
{

constexpr VertexOffsets kBloodOffsets{0, 12, 16, 24, 36};

} // namespace

EBloodSpot::EBloodSpot()
{
    mTexture.Format("bloodspot0%i", BLRand() % 3 + 1);
    mTexture += ".dds";
    mRegistration.Register(this, mTexture);
}

// mRegistration is the last member declared and so the first destroyed: the spot unregisters while
// its other members still exist.
EBloodSpot::~EBloodSpot() = default;

void EBloodSpot::Place(EActor* owner, const kit::Vector& position, float size, float lifetime,
                       bool growAtOnce)
{
    kit::Matrix3 turn;
    MakeRotationZDegrees(static_cast<float>(BLRand() % 360), turn);
    // Both axes get the same turn and stay at right angles. It is applied to the current axes, so
    // a second Place adds to the first turn.
    mAxisU = turn * mAxisU;
    mAxisV = turn * mAxisV;
    mTargetSize = size * 2.5f;
    // Without growAtOnce the size starts from where it stands: for size 20 the target is 50, and
    // growing there from 2 at 5 a second takes 9.6 s.
    if (growAtOnce)
        mSize = size * 2.5f;
    mLifetime = lifetime;
    mPosition = position;
    if (owner != nullptr)
        mOwnerId = owner->GetId();
    GameTime(mTime);
}

// Clock, owner, position and target size stay as they are, so the spot grows towards its last
// target again.
void EBloodSpot::Reset()
{
    mSize = 2.0f;
    mAlpha = 0.0f;
    mState = kGrowing;
    mActive = true;
}

// Runs the states in the order growing, waiting, lifetime, fading. It answers false only when the
// fade is over or, in the editor, when the owner is gone or no longer bleeds.
bool EBloodSpot::Update()
{
    EScene* scene = EScene::GetInstance();
    EPerson* owner = scene != nullptr && mOwnerId != -1 ? scene->GetPerson(mOwnerId) : nullptr;
    if (IsEditorMode())
    {
        if (owner == nullptr || owner->IsEntityRemoved())
            return false;
        mPosition = owner->GetPosition();
        const bool bleeds = owner->mLifeState >= 1 && owner->mLeavesBloodSpots && owner->mInjuryKind >= 1 &&
                            owner->mInjuryKind <= 3;
        if (!bleeds)
            return false;
    }
    const float distance = owner != nullptr ? (owner->GetPosition() - mPosition).Length() : 0.0f;
    // Returns before the clock moves on. With a game running, the first step after the owner has
    // left therefore spans the whole wait; the waiting state ignores dt and starts the lifetime at
    // the new mTime.
    if (mState == kWaitingForOwner && owner != nullptr && distance < 5.0f)
        return true;
    // A spot that was placed without an owner grows and fades in first; a
    // spot whose owner left or vanished stops growing.
    if (mState == kGrowing && mOwnerId != -1 && (owner == nullptr || distance > 5.0f))
        mState = kWaitingForOwner;

    float dt = TickLength();
    float now = 0.0f;
    if (GameTime(now))
    {
        dt = now - mTime;
        mTime = now;
        // A game clock behind the stored time gives a negative step; one tick replaces it so that
        // growth and fading cannot run backwards.
        if (dt < 0.0f)
            dt = TickLength();
    }
    else
    {
        mTime += dt;
    }

    switch (mState)
    {
    case kGrowing:
    {
        bool grew = false;
        if (mTargetSize > mSize)
        {
            mSize += 5.0f * dt;
            grew = true;
        }
        if (mAlpha < 1.0f)
        {
            mAlpha = std::min(1.0f, mAlpha + 0.1f * dt);
            grew = true;
        }
        // Growth ends on the first call in which neither size nor alpha had anything left to gain.
        // Alpha rises by 0.1 a second, so a transparent spot needs 10 s even when placed at full
        // size.
        if (!grew)
            mState = kWaitingForOwner;
        return true;
    }
    case kWaitingForOwner:
        mState = kLifetime;
        mWaitStart = mTime;
        return true;
    case kLifetime:
        // With a wait start of 100 and a lifetime of 60, fading is set on the first update past
        // 160.
        if (mTime - mWaitStart > mLifetime)
            mState = kFading;
        return true;
    case kFading:
        if (mAlpha > 0.0f)
        {
            // The call that brings alpha to 0 still answers true; the next one answers false and
            // ends the spot.
            mAlpha = std::max(0.0f, mAlpha - 0.1f * dt);
            return true;
        }
        return false;
    default:
        return true;
    }
}

int32_t EBloodSpot::FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra, int32_t* primitiveCount)
{
    (void)kind;
    (void)extra;
    // Dropping z keeps the half edges level; FillSquare sets the corner heights itself.
    const kit::Vector u = kit::Vector(mAxisU.x, mAxisU.y, 0.0f) * mSize;
    const kit::Vector v = kit::Vector(mAxisV.x, mAxisV.y, 0.0f) * mSize;
    const uint8_t colour[4] = {255, 255, 255, AlphaByte(mAlpha)};
    return FillSquare(out, kBloodOffsets, mPosition, u, v, 0.4f, colour, primitiveCount);
}

bool EBloodSpot::IsVisible()
{
    return mActive && IsSphereInView(mPosition, mSize);
}

kit::VertexLayout EBloodSpot::GetVertexDescriptor() const
{
    return Layout(kBloodOffsets);
}

// SerializeFrom reads the same order, 69 bytes: six floats, the state, three vectors of 12, the
// owner and one byte. The texture is not written, so a loaded spot keeps the one its constructor
// picked.
bool EBloodSpot::SerializeTo(EArchive* archive) const
{
    archive->WriteFloat(mLifetime);
    archive->WriteFloat(mTargetSize);
    archive->WriteFloat(mSize);
    archive->WriteFloat(mAlpha);
    archive->WriteFloat(mTime);
    archive->WriteFloat(mWaitStart);
    archive->WriteInt(mState);
    WriteXyz(archive, mPosition);
    WriteXyz(archive, mAxisU);
    WriteXyz(archive, mAxisV);
    archive->WriteInt(mOwnerId);
    archive->WriteBool(mActive);
    return true;
}

bool EBloodSpot::SerializeFrom(EArchive* archive)
{
    float lifetime = 0.0f, targetSize = 0.0f, size = 0.0f, alpha = 0.0f, time = 0.0f, waitStart = 0.0f;
    int32_t state = 0;
    int32_t ownerId = -1;
    kit::Vector position, axisU, axisV;
    bool active = false;
    const bool whole = ReadFloat(archive, lifetime) && ReadFloat(archive, targetSize) &&
                       ReadFloat(archive, size) && ReadFloat(archive, alpha) && ReadFloat(archive, time) &&
                       ReadFloat(archive, waitStart) && ReadInt(archive, state) &&
                       ReadXyz(archive, position) && ReadXyz(archive, axisU) && ReadXyz(archive, axisV) &&
                       ReadInt(archive, ownerId) && maprecord::ArchiveComplete(archive->ReadBool(&active), 1);
    if (!whole)
        return false;
    mLifetime = lifetime;
    mTargetSize = targetSize;
    mSize = size;
    mAlpha = alpha;
    mTime = time;
    mWaitStart = waitStart;
    mState = state;
    mPosition = position;
    mAxisU = axisU;
    mAxisV = axisV;
    mOwnerId = ownerId;
    mActive = active;
    return true;
}
