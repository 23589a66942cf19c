#pragma once
// The glTF reader behind models and sequence-set files (kit-internal).
//
// glTF is y-up with its assets facing +z; the kit is z-up facing +x. Every
// position, direction and rotation is turned on the way in:
// kit (x, y, z) = glTF (z, x, y).

#include "platform/kit/KitModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

struct GltfContent
{
    std::vector<Vector> vertices;
    std::vector<int32_t> indices;
    // Empty, or one per vertex (see Model::GetNormals and GetColors).
    std::vector<Vector> normals;
    std::vector<uint32_t> colors;
    std::vector<VertexSkin> skin;
    std::vector<Surface> surfaces;
    std::shared_ptr<const Skeleton> skeleton;
    std::vector<MorphTarget> morphTargets;
    std::vector<std::shared_ptr<AnimSequence>> sequences;
};

// Reads a whole glTF file (JSON or binary). Buffers outside the file are
// read through the kit's file reader, relative to the file's folder and
// only from inside it. False for anything damaged; content may then be
// partly filled and is to be thrown away.
bool LoadGltf(const std::vector<uint8_t>& bytes, const std::string& fileName, GltfContent& content);

// From glTF axes to the kit's and back.
inline Vector GltfToKit(float x, float y, float z)
{
    return Vector(z, x, y);
}
inline void KitToGltf(const Vector& v, float out[3])
{
    out[0] = v.y;
    out[1] = v.z;
    out[2] = v.x;
}

} // namespace kit
