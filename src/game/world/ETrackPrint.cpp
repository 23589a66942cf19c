// Track prints: the footprints of walking persons and the skid marks of
// driving vehicles.

#include "game/world/EGroundSpots.h"
#include "game/world/EGroundSpotsDetail.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

using namespace groundspot;

namespace
{

// The parts follow each other closely: 12 bytes of position, 4 of colour, 8 of texture
// coordinates, 12 of normal, then the tangent.
constexpr VertexOffsets kPrintOffsets{0, 12, 16, 24, 36};

} // namespace

ETrackPrint::~ETrackPrint() = default;

void ETrackPrint::Place(const kit::Vector& start, const kit::Vector& end, float halfWidth,
                        const BLString& texture, float lifetime, bool alternate)
{
    mStartPoint = start;
    mEndPoint = end;
    mHalfWidth = halfWidth;
    mTexture = texture;
    mLifetime = lifetime;
    mAlternate = alternate;
    // without a game the print runs on its own tick clock
    GameTime(mTime);
    // Start and current time are equal here with or without a game, so the age begins at 0 and
    // full shade fits.
    mStart = mTime;
    mShade = 255;
    mHasStrip = true;
    mRegistration.Register(this, mTexture);
}

// Fades linearly from 255 to 0 over the lifetime: at age 5 of 10 the level is 127.5, cut to 127.
uint8_t ETrackPrint::ComputeShade() const
{
    // Written as a negation so that NaN also ends here, along with the zero that would divide
    // below.
    if (!(mLifetime > 0.0f))
        return 0;
    const float level = (1.0f - (mTime - mStart) / mLifetime) * 255.0f;
    if (!(level > 0.0f))
        return 0;
    // A clock behind the start time gives more than 255, which must be capped before the cast to a
    // byte.
    return level >= 255.0f ? 255 : static_cast<uint8_t>(level);
}

// Tests the shade left by the previous call, so the call in which it reaches 0 still answers true
// and the next one answers false.
bool ETrackPrint::Update()
{
    if (mShade == 0)
        return false;
    float now = 0.0f;
    if (GameTime(now))
        mTime = now;
    else
        mTime += TickLength();
    // a print that is never drawn fades all the same
    mShade = ComputeShade();
    return true;
}

// Builds the strip as two triangles from the stored end points. Without a scene or a strip it
// returns 0 before anything is appended to the writer.
int32_t ETrackPrint::FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                                  int32_t* primitiveCount)
{
    (void)kind;
    (void)extra;
    if (primitiveCount != nullptr)
        *primitiveCount = 0;
    SceneGrid* grid = Grid();
    if (grid == nullptr || !mHasStrip)
        return 0;
    kit::Vector direction = mEndPoint - mStartPoint;
    // Flattened so that the strip keeps its full width on a slope.
    direction.z = 0.0f;
    direction.Normalize();
    const kit::Vector side = direction.Cross(kit::Vector(0.0f, 0.0f, 1.0f)) * mHalfWidth;
    // From (0, 0) to (100, 0) with half width 10, side is (0, -10) and the corners are (0, 10),
    // (0, -10), (100, 10) and (100, -10).
    kit::Vector corners[4] = {mStartPoint - side, mStartPoint + side, mEndPoint - side, mEndPoint + side};
    const float ends[4] = {mStartPoint.z, mStartPoint.z, mEndPoint.z, mEndPoint.z};
    // Each corner gets its own ground height, asked for with the z of its end of the print, and
    // lies 4 units above it.
    for (int32_t k = 0; k < 4; ++k)
        corners[k].z = grid->GetGroundHeight(kit::Vector(corners[k].x, corners[k].y, ends[k])) + 4.0f;

    mShade = ComputeShade();
    const uint8_t colour[4] = {mShade, mShade, mShade, mShade};
    // An alternate print runs from 0 to 1 along the texture, others from 0.5 to 1.5, half a
    // texture further on.
    const float offset = mAlternate ? 0.0f : 0.5f;
    const float uvs[4][2] = {{0.0f, offset}, {1.0f, offset}, {0.0f, offset + 1.0f}, {1.0f, offset + 1.0f}};
    // Both triangles share the edge between corners 1 and 2 and turn the same way.
    static constexpr int32_t kOrder[6] = {0, 1, 2, 3, 2, 1};
    uint8_t* vertices = out.Append(6);
    for (int32_t k = 0; k < 6; ++k)
    {
        const kit::Vector& corner = corners[kOrder[k]];
        kit::Vector normal;
        kit::Vector tangent;
        SurfaceAt(*grid, corner.x, corner.y, normal, tangent);
        WriteVertex(vertices + static_cast<size_t>(k) * kGroundSpotVertexBytes, kPrintOffsets, corner, colour,
                    uvs[kOrder[k]][0], uvs[kOrder[k]][1], normal, tangent);
    }
    if (primitiveCount != nullptr)
        *primitiveCount = 2;
    return 6;
}

// Tests a sphere of fixed radius around the middle of the strip, whatever the strip's length.
bool ETrackPrint::IsVisible()
{
    if (!mHasStrip)
        return false;
    const kit::Vector middle = (mStartPoint + mEndPoint) * 0.5f;
    return IsSphereInView(middle, kVisibleRadius);
}

kit::VertexLayout ETrackPrint::GetVertexDescriptor() const
{
    return Layout(kPrintOffsets);
}

// The order must match SerializeFrom. End points, half width and the alternate flag are not part
// of the record.
bool ETrackPrint::SerializeTo(EArchive* archive) const
{
    archive->WriteFloat(mLifetime);
    archive->WriteFloat(mTime);
    archive->WriteFloat(mStart);
    archive->WriteString(mTexture);
    return true;
}

bool ETrackPrint::SerializeFrom(EArchive* archive)
{
    float lifetime = 0.0f, time = 0.0f, start = 0.0f;
    BLString texture;
    // Everything is read into locals first, so a short record leaves the print as it was and
    // unregistered by this call.
    if (!ReadFloat(archive, lifetime) || !ReadFloat(archive, time) || !ReadFloat(archive, start) ||
        !ReadText(archive, texture))
        return false;
    mLifetime = lifetime;
    mTime = time;
    mStart = start;
    mTexture = texture;
    // Derived from the restored times, so a half-faded print comes back half-faded.
    mShade = ComputeShade();
    // Comes after the texture is restored, because the print is registered under it.
    mRegistration.Register(this, mTexture);
    return true;
}
