/*
 * Checks the input given to a physics world and answers for the settings kept on a body beside its
 * simulation. IsValidBodyDesc passes each shape through IsValidShape and sums the masses, while
 * IsValidMeshData judges raw triangles; both only answer yes or no. The label methods go through
 * FindLabels, which the concrete world supplies: on null a setter does nothing and a getter
 * returns zero, null or an empty name. AppendBoxOutline adds to its output without clearing it.
 */
#include "platform/physics/PhysWorld.h"

#include <cmath>

namespace phys
{

// The default for a world that keeps no record. The empty list is static so that the returned
// reference outlives the call.
const std::vector<Record>& World::GetRecords() const
{
    static const std::vector<Record> kNone;
    return kNone;
}

bool IsFinite(const kit::Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsValidMeshData(const std::vector<float>& vertices, const std::vector<uint32_t>& indices)
{
    if (vertices.empty() || indices.empty() || vertices.size() % 3 != 0 || indices.size() % 3 != 0)
        return false;
    for (float v : vertices)
    {
        if (!std::isfinite(v))
            return false;
    }
    // Indices count vertices, not floats: nine floats make three vertices, so index 2 passes and
    // index 3 is refused.
    const size_t count = vertices.size() / 3;
    for (uint32_t index : indices)
    {
        if (index >= count)
            return false;
    }
    return true;
}

namespace
{

bool IsValidShape(const Shape& shape, bool moves)
{
    // Finiteness is tested before sign because a NaN answers false to every < comparison and would
    // slip through the tests for negative sizes.
    if (!IsFinite(shape.mLocalPosition) || !IsFinite(shape.mHalfExtents) || !std::isfinite(shape.mRadius) ||
        !std::isfinite(shape.mHeight) || !std::isfinite(shape.mMass))
        return false;
    for (float v : shape.mLocalRotation.m)
    {
        if (!std::isfinite(v))
            return false;
    }
    if (shape.mHalfExtents.x < 0.0f || shape.mHalfExtents.y < 0.0f || shape.mHalfExtents.z < 0.0f ||
        shape.mRadius < 0.0f || shape.mHeight < 0.0f || shape.mMass < 0.0f)
        return false;
    switch (shape.mKind)
    {
    case Shape::kBox:
    case Shape::kSphere:
    case Shape::kCapsule:
        return true;
    case Shape::kMesh:
        // the recording world takes a mesh without triangles for its box
        return !moves;
    case Shape::kHeightField:
    {
        if (moves || !shape.mHeightField)
            return false;
        const HeightFieldDesc& field = *shape.mHeightField;
        // Two rows and two columns are the least that enclose a cell. The product is taken in
        // size_t because the largest grid, 65536 by 65536, has more samples than an int32_t can
        // count. heightScale may be zero or negative, unlike the other two scales.
        return field.rows >= 2 && field.columns >= 2 && field.rows <= 65536 && field.columns <= 65536 &&
               field.samples.size() == static_cast<size_t>(field.rows) * static_cast<size_t>(field.columns) &&
               std::isfinite(field.rowScale) && std::isfinite(field.columnScale) &&
               std::isfinite(field.heightScale) && field.rowScale > 0.0f && field.columnScale > 0.0f;
    }
    default:
        return false;
    }
}

} // namespace

bool IsValidBodyDesc(const BodyDesc& desc)
{
    if (desc.mShapes.empty() || !IsFinite(desc.mPosition))
        return false;
    for (float v : desc.mRotation.m)
    {
        if (!std::isfinite(v))
            return false;
    }
    const bool moves = !desc.mStatic && !desc.mKinematic;
    float mass = 0.0f;
    for (const Shape& shape : desc.mShapes)
    {
        if (!IsValidShape(shape, moves))
            return false;
        mass += shape.mMass;
    }
    // Only mStatic lifts the demand for mass, so a kinematic body needs some too. The sum decides:
    // shapes of mass 0 and 3 pass together.
    return desc.mStatic || mass > 0.0f;
}

void AppendBoxOutline(const kit::BoundingBox& box, uint32_t color, DebugGeometry& out)
{
    const kit::Vector& a = box.min;
    const kit::Vector& b = box.max;
    const kit::Vector corners[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                                    {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    // Corners 0 to 3 go round the face at min z and 4 to 7 lie above them in the same order, so
    // the pairs give the lower ring, the upper ring and then the four uprights.
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges)
        out.lines.push_back(DebugLine{corners[edge[0]], corners[edge[1]], color});
}

void LabelledWorld::SetContactReportFlags(BodyId body, uint32_t flags)
{
    if (BodyLabels* labels = FindLabels(body))
        labels->mContactFlags = flags;
}

uint32_t LabelledWorld::GetContactReportFlags(BodyId body) const
{
    const BodyLabels* labels = FindLabels(body);
    return labels != nullptr ? labels->mContactFlags : 0;
}

void LabelledWorld::SetContactReportThreshold(BodyId body, float threshold)
{
    if (BodyLabels* labels = FindLabels(body))
        labels->mContactThreshold = threshold;
}

float LabelledWorld::GetContactReportThreshold(BodyId body) const
{
    const BodyLabels* labels = FindLabels(body);
    return labels != nullptr ? labels->mContactThreshold : 0.0f;
}

void LabelledWorld::SetName(BodyId body, const std::string& name)
{
    if (BodyLabels* labels = FindLabels(body))
        labels->mName = name;
}

std::string LabelledWorld::GetName(BodyId body) const
{
    const BodyLabels* labels = FindLabels(body);
    return labels != nullptr ? labels->mName : std::string();
}

void* LabelledWorld::GetUserData(BodyId body) const
{
    const BodyLabels* labels = FindLabels(body);
    return labels != nullptr ? labels->mUserData : nullptr;
}

int32_t LabelledWorld::GetUserKind(BodyId body) const
{
    const BodyLabels* labels = FindLabels(body);
    return labels != nullptr ? labels->mUserKind : 0;
}

} // namespace phys
