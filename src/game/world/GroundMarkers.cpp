/*
 * Builds and draws simple marker geometry: squares on the ground, a coloured sphere and an arrow.
 * For a ring, SampleCircle gives the samples, CollectRingPoints picks points from them by the
 * caller's flags, and BuildSquares turns points into one mesh with its scene object. The sphere is
 * kept by the caller and refilled in place on each ShowEditorSphere call, while the arrow is drawn
 * as plain lines and leaves nothing to keep. No state is held here between calls.
 */
#include "game/world/GroundMarkers.h"

#include "game/world/SceneGrid.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "render/DebugLines.h"

#include <cmath>
#include <cstring>

namespace groundmarkers
{

namespace
{

// Marker vertices: position, texture coordinate, colour.
constexpr int32_t kMarkerVertexBytes = 24;
// Where the probes of a marker's corners start before any ground is found.
constexpr float kNoGround = -42424244.0f;
// Sphere vertices: position, then the colour bytes.
constexpr int32_t kSphereVertexBytes = 16;
// 10 bands x 10 sectors x 6 vertices. The loops in FillEditorSphere write exactly this many, so
// the three numbers must change together or the writes leave the locked range.
constexpr int32_t kSphereVertices = 600;

} // namespace

std::vector<kit::Vector> SampleCircle(float x, float y, float radius)
{
    std::vector<kit::Vector> ring;
    // The angle is a sum of rounded steps, so whether a last sample falls on the full turn depends
    // on rounding. Take the number of samples from the ring's size, not from an assumed 360 or
    // 361.
    for (float theta = 0.0f; theta <= 2.0f * kit::kPi; theta += kit::kDegToRad)
        ring.emplace_back(x + radius * std::cos(theta), y + radius * std::sin(theta), 0.0f);
    return ring;
}

std::vector<kit::Vector> CollectRingPoints(const std::vector<kit::Vector>& ring,
                                           const std::vector<bool>& marked)
{
    std::vector<kit::Vector> points;
    int32_t start = -1;
    int32_t end = -1;
    // Samples without a flag, or flags without a sample, are ignored.
    for (size_t i = 0; i < ring.size() && i < marked.size(); ++i)
    {
        if (marked[i] && i % 10 == 0)
            points.push_back(ring[i]);
        if (i == 0)
            continue;
        // Later runs overwrite earlier ones. With samples 85 to 130 marked, start is 85 and end is
        // 130. A run that passes through index 0, such as 340 to the last sample and 0 to 20,
        // gives start 340 and end 20, which are still its two ends.
        if (marked[i] && !marked[i - 1])
            start = static_cast<int32_t>(i);
        if (marked[i - 1] && !marked[i])
            end = static_cast<int32_t>(i) - 1;
    }
    // A ring marked throughout, or not at all, has no such change and gets no chord.
    if (start >= 0 && end >= 0)
    {
        const kit::Vector& from = ring[static_cast<size_t>(start)];
        const kit::Vector& to = ring[static_cast<size_t>(end)];
        // Gives 17 points, the last at about 0.97 of the way, since the next step would be 1.03.
        for (float t = 0.01f; t <= 1.0f; t += 0.06f)
            points.push_back(from + (to - from) * t);
    }
    return points;
}

MarkerMesh BuildSquares(const std::vector<kit::Vector>& points, float halfSize, float lift, SceneGrid* grid,
                        int32_t renderStage)
{
    MarkerMesh out;
    // The mesh and object pointers both stay null here, so a caller must test them before use.
    if (points.empty())
        return out;
    const int32_t vertices = 6 * static_cast<int32_t>(points.size());
    out.mesh = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = kMarkerVertexBytes;
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    out.mesh->AllocateVertices(layout, vertices);
    out.mesh->SetBaseTexture("base:textures/bridgeinstall.tga");
    out.mesh->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique("hardparticle_alpha", ""));
    if (uint8_t* p = out.mesh->LockVertices(0, vertices))
    {
        for (const kit::Vector& point : points)
        {
            const float xs[4] = {point.x - halfSize, point.x + halfSize, point.x + halfSize,
                                 point.x - halfSize};
            const float ys[4] = {point.y - halfSize, point.y - halfSize, point.y + halfSize,
                                 point.y + halfSize};
            const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
            const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            float height = kNoGround;
            // The square is flat, so it takes the highest of its corners to keep the others from
            // sinking into a slope: grounds of 10, 12, 11 and 15 with a lift of 5 put it at 20.
            // Ground between the corners is not probed.
            for (int32_t c = 0; c < 4; ++c)
            {
                const float ground = grid != nullptr
                                         ? grid->GetGroundHeight(kit::Vector(xs[c], ys[c], 32000.0f))
                                         : SceneGrid::kOutsideHeight;
                height = std::fmax(height, ground);
            }
            height += lift;
            // Two triangles that share the diagonal from corner 0 to corner 2, with no index
            // buffer, hence 6 vertices per point.
            for (int32_t c : {0, 1, 2, 0, 2, 3})
            {
                const float values[5] = {xs[c], ys[c], height, us[c], vs[c]};
                std::memcpy(p, values, 20);
                std::memset(p + 20, 255, 4);
                p += kMarkerVertexBytes;
            }
        }
        out.mesh->UnlockVertices();
    }
    out.mesh->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    out.mesh->SetPrimitiveCount(vertices / 3);
    out.object = kit::MeshBufferObject::Create(out.mesh);
    out.object->SetOrder(renderStage, 0);
    out.object->SetVisibleBitmask(0xFFFFFFFFu);
    return out;
}

void FillEditorSphere(kit::MeshBuffer& mesh, float radius, const std::array<uint8_t, 4>& colour)
{
    // The buffer is allocated again only when its size differs, so repeated calls just rewrite the
    // vertices.
    if (mesh.GetVertexCount() != kSphereVertices)
    {
        kit::VertexLayout layout;
        layout.stride = kSphereVertexBytes;
        layout.positionOffset = 0;
        layout.colorOffset = 12;
        mesh.AllocateVertices(layout, kSphereVertices);
    }
    if (uint8_t* p = mesh.LockVertices(0, kSphereVertices))
    {
        auto put = [&p, &colour](const kit::Vector& v)
        {
            const float xyz[3] = {v.x, v.y, v.z};
            std::memcpy(p, xyz, 12);
            std::memcpy(p + 12, colour.data(), 4);
            p += kSphereVertexBytes;
        };
        // Ring 0 is the top pole (0, 0, radius), ring 5 the equator and ring 10 the bottom pole.
        // Sector 10 comes back to sector 0, up to rounding, and closes the sphere.
        auto at = [radius](int32_t ring, int32_t sector)
        {
            const float polar = static_cast<float>(ring) * 0.31415927f;
            const float azimuth = static_cast<float>(sector) * 0.62831855f;
            return kit::Vector(radius * std::cos(azimuth) * std::sin(polar),
                               radius * std::sin(azimuth) * std::sin(polar), radius * std::cos(polar));
        };
        for (int32_t k = 0; k < 10; ++k)
        {
            for (int32_t m = 0; m < 10; ++m)
            {
                put(at(k, m));
                put(at(k + 1, m));
                put(at(k, m + 1));
                // The second triangle runs along the shared edge in the opposite direction to the
                // first, so both face the same way. In the bands at the poles one of the two
                // shrinks to a line.
                put(at(k + 1, m + 1));
                put(at(k, m + 1));
                put(at(k + 1, m));
            }
        }
        mesh.UnlockVertices();
    }
    mesh.SetPrimitiveType(kit::PrimitiveType::TriangleList);
    mesh.SetPrimitiveCount(kSphereVertices / 3);
}

void ShowEditorSphere(std::shared_ptr<kit::MeshBuffer>& mesh, std::shared_ptr<kit::MeshBufferObject>& object,
                      const kit::Vector& position, float radius, const std::array<uint8_t, 4>& colour)
{
    // Only the mesh is tested, so the caller must keep and drop the two pointers together.
    if (!mesh)
    {
        mesh = std::make_shared<kit::MeshBuffer>();
        mesh->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique("PositionColor", ""));
        object = kit::MeshBufferObject::Create(mesh);
    }
    FillEditorSphere(*mesh, radius, colour);
    // The vertices stay centred on the origin; the object's position alone moves the sphere.
    object->SetPosition(position);
    object->SetVisibleBitmask(0xFFFFFFFFu);
}

void DrawEditorArrow(const kit::Vector& from, const kit::Vector& direction, float length, uint8_t red,
                     uint8_t green, uint8_t blue, uint8_t alpha, float width)
{
    kit::Vector d(direction.x, direction.y, direction.z, 0.0f);
    d.Normalize();
    const kit::Vector tip = from + d * length;
    DrawLine3D(from, tip, red, green, blue, alpha, width);
    const float c = std::cos(kit::kPi * 0.25f);
    const float s = std::sin(kit::kPi * 0.25f);
    const kit::Vector back(-d.x, -d.y, -d.z, 0.0f);
    // The reversed direction turned about the vertical axis by 45 degrees, and by -45 for the
    // other stroke. Direction (1, 0, 0) gives (-0.71, -0.71, 0) and (-0.71, 0.71, 0). As z is
    // kept, the head tilts with the arrow.
    const kit::Vector left(back.x * c - back.y * s, back.x * s + back.y * c, back.z, 0.0f);
    const kit::Vector right(back.x * c + back.y * s, -back.x * s + back.y * c, back.z, 0.0f);
    DrawLine3D(tip, tip + left * 20.0f, red, green, blue, alpha, width);
    DrawLine3D(tip, tip + right * 20.0f, red, green, blue, alpha, width);
}

} // namespace groundmarkers
