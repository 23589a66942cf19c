#pragma once
// The editor's display of an outlined volume (triggers, virtual objects): a
// translucent prism in one vertex buffer of 16-byte vertices (x, y, z and a
// colour of four bytes), drawn by two mesh objects that share it, the faces
// and the lines, both at render order 512. Built only while the editor
// exists. Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

class EditorPrismMesh
{
public:
    EditorPrismMesh();
    ~EditorPrismMesh();
    EditorPrismMesh(const EditorPrismMesh&) = delete;
    EditorPrismMesh& operator=(const EditorPrismMesh&) = delete;

    // Fills the buffer: 6 x (triangles + points) vertices and 2 x
    // (triangles + points) triangles. The cap at z + height from the
    // triangulation (three corners per triangle), with bottomCap also the cap
    // at the points' z (second and third corners exchanged), and two wall
    // triangles per edge of the ring (the last point joins the first).
    void Fill(const std::vector<kit::Vector>& triangles, const std::vector<kit::Vector>& ring, float height,
              const uint8_t colour[4], bool bottomCap);
    // Both mesh objects shown or hidden (visibility mask 0).
    void Show(bool show);
    bool IsShown() const { return mShown; }
    int32_t GetVertexCount() const;
    int32_t GetPrimitiveCount() const;
    const kit::MeshBuffer* GetBuffer() const { return mBuffer.get(); }

private:
    std::shared_ptr<kit::MeshBuffer> mBuffer;
    std::shared_ptr<kit::MeshBufferObject> mFillMesh;
    std::shared_ptr<kit::MeshBufferObject> mLineMesh;
    bool mShown = false;
};
