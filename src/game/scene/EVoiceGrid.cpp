/*
 * Builds a flat-coloured, textured grid mesh over the terrain and fills one record per possible
 * voice cell. The constructor sets up an empty mesh whose visibility bits are all 0, and Rebuild
 * reads the scene's settings, rewrites the index and vertex buffers and then hands origin and cell
 * size to BuildLabels. Visibility lives only in the mesh object's bitmask, so Rebuild neither
 * shows nor hides the grid. The mesh covers just the configured cells, while the records cover the
 * full square of 26 by 26.
 */
#include "game/scene/EVoiceGrid.h"

#include "game/scene/EScene.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMeshBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

// position, colour, texture coordinate
constexpr int32_t kVertexSize = 24;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The labels' render hook and order; screen masks draw in the order they
// were made, so neither changes what is drawn.
constexpr uint32_t kLabelRenderHook = 0x200000;
constexpr int32_t kLabelOrder = -1;

// The position's three floats fill bytes 0 to 11, the colour 12 to 15 and the two texture floats
// 16 to 23. Rebuild copies its vertices to these same offsets, so the layout and those copies must
// change together.
kit::VertexLayout GridLayout()
{
    kit::VertexLayout layout;
    layout.stride = kVertexSize;
    layout.positionOffset = 0;
    layout.colorOffset = 12;
    layout.texCoordOffset = 16;
    return layout;
}

// "mod:Textures/<stem><n>.dds"
BLWString LabelTexture(const char* stem, int32_t n)
{
    char path[64];
    std::snprintf(path, sizeof(path), "mod:Textures/%s%d.dds", stem, static_cast<int>(n));
    return BLWString(path);
}

std::unique_ptr<EScreenMask> TexturedLabel(const char* stem, int32_t n)
{
    auto mask = std::make_unique<EScreenMaskTextured>(LabelTexture(stem, n), kLabelRenderHook, kLabelOrder);
    mask->Hide();
    return mask;
}

// Grid sizes come from map files and save games as they were stored; the
// mesh is built for 1 to 26 cells each way whatever they say.
int32_t CellCount(int32_t stored)
{
    // A stored 0 becomes 1 and a stored 40 becomes 26. With 0 rows the index count in Rebuild
    // would come out as -2; at the upper limit the mesh has 27 * 27 = 729 vertices, which 16-bit
    // indices can address.
    return std::clamp(stored, 1, EVoiceGrid::kMaxCells);
}

} // namespace

EVoiceGrid::EVoiceGrid(EScene* scene) : mScene(scene)
{
    mMesh = std::make_shared<kit::MeshBuffer>();
    mMesh->AllocateVertices(GridLayout(), 0);
    mMesh->SetPrimitiveType(kit::PrimitiveType::IndexedTriangleStrip);
    mMesh->SetPrimitiveCount(-1);
    mMesh->SetResourceName("<EVoiceGrid_mesh>");
    mMeshObject = kit::MeshBufferObject::Create(mMesh);
    mMeshObject->SetOrder(kOrderStage, kOrderSortKey);
    mMeshObject->SetVisibleBitmask(0);
}

EVoiceGrid::~EVoiceGrid()
{
    // The object made from the mesh gives up its share first, then this class gives up its own.
    mMeshObject.reset();
    mMesh.reset();
    // the cells' masks go with the cells
}

// Terrain heights are sampled during the call, so a later change of the ground or of the scene's
// settings shows only after another Rebuild.
bool EVoiceGrid::Rebuild()
{
    const kit::Vector& origin = mScene->GetVoiceGridOrigin();
    const float ox = origin.x;
    const float oy = origin.y;
    const float size = mScene->GetVoiceGridCellSize();
    const int32_t nx = CellCount(mScene->GetVoiceGridColumns());
    const int32_t ny = CellCount(mScene->GetVoiceGridRows());
    SceneGrid& ground = mScene->GetGrid();

    // 1. one strip, its rows joined by repeated indices (degenerate
    // triangles)
    const int32_t indexCount = 2 * ny * (nx + 2) - 2;
    // For 2 by 2 cells the count is 2 * 2 * 4 - 2 = 14, and the loops write 0 3 1 4 2 5, then the
    // joints 5 and 3, then 3 6 4 7 5 8. The count has to match what the loops push, because it
    // sizes the buffer that the list is copied into.
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(indexCount));
    int32_t n = 0;
    for (int32_t r = 0; r < ny; ++r)
    {
        // The inner loop has moved n on by nx + 1 per row, so here it is the first vertex of row
        // r, which the loop pushes once more.
        if (r > 0)
            indices.push_back(static_cast<uint16_t>(n));
        for (int32_t c = 0; c <= nx; ++c)
        {
            indices.push_back(static_cast<uint16_t>(n));
            indices.push_back(static_cast<uint16_t>(n + nx + 1));
            ++n;
        }
        // n is already one past the row, so n + nx is the index pushed last, the far end of the
        // upper edge.
        if (r < ny - 1)
            indices.push_back(static_cast<uint16_t>(n + nx));
    }
    mMesh->AllocateIndices(indexCount);
    if (uint16_t* out = mMesh->LockIndices(0, indexCount))
    {
        std::memcpy(out, indices.data(), indices.size() * sizeof(uint16_t));
        mMesh->UnlockIndices();
    }

    // 2. the vertices row by row on the ground; every cell shows the whole
    // texture, mirrored in every other cell
    const int32_t vertexCount = (nx + 1) * (ny + 1);
    mMesh->AllocateVertices(GridLayout(), vertexCount);
    if (uint8_t* out = mMesh->LockVertices(0, vertexCount))
    {
        for (int32_t j = 0; j <= ny; ++j)
        {
            const float v = static_cast<float>(j % 2);
            for (int32_t i = 0; i <= nx; ++i)
            {
                const float x = static_cast<float>(i) * size + ox;
                const float y = static_cast<float>(j) * size + oy;
                // Only the cell corners take the ground's height; between them the triangles are
                // flat and do not follow bumps.
                const float vertex[3] = {x, y, ground.GetTerrainHeight(x, y)};
                const float uv[2] = {static_cast<float>(i % 2), v};
                std::memcpy(out, vertex, sizeof(vertex));
                std::memcpy(out + 12, &kWhite, sizeof(kWhite));
                std::memcpy(out + 16, uv, sizeof(uv));
                out += kVertexSize;
            }
        }
        mMesh->UnlockVertices();
    }

    // 3. and 4. the labels
    BuildLabels(ox, oy, size);
    mLabelsBuilt = true;
    return true;
}

void EVoiceGrid::BuildLabels(float originX, float originY, float size)
{
    SceneGrid& ground = mScene->GetGrid();
    for (int32_t i = 0; i < kMaxCells; ++i)
    {
        for (int32_t j = 0; j < kMaxCells; ++j)
        {
            // i counts rows along y and j counts columns along x. With an origin of 100 and a size
            // of 50, column 2 has its centre at 100 + 25 + 100 = 225. The centre is computed anew
            // in each call, even where the masks are kept.
            Cell& cell = mCells[static_cast<size_t>(i * kMaxCells + j)];
            const float x = originX + size * 0.5f + static_cast<float>(j) * size;
            const float y = originY + size * 0.5f + static_cast<float>(i) * size;
            cell.mCentre = kit::Vector(x, y, ground.GetTerrainHeight(x, y), 1.0f);
            // each texture is loaded once per overlay: masks made before stay
            if (!cell.mLetterMask)
                cell.mLetterMask = TexturedLabel("letter", j + 1);
            // Row index 4 shows 5; indices 9 to 18 (rows 10 to 19) show the tens digit 1, and 19
            // to 25 show 2.
            if (!cell.mDigitMask)
                cell.mDigitMask = TexturedLabel("number", i < 9 ? i + 1 : (i < 19 ? 1 : 2));
            // Row 10 gives 0 and row 26 gives 6. Rows 1 to 9 keep a null pointer here, so code
            // using the masks must check it.
            if (i >= 9 && !cell.mSecondDigitMask)
                cell.mSecondDigitMask = TexturedLabel("number", (i + 1) % 10);
            if (!cell.mBackMask)
            {
                cell.mBackMask = std::make_unique<EScreenMask>(true, kLabelRenderHook, kLabelOrder);
                cell.mBackMask->Hide();
            }
        }
    }
}

void EVoiceGrid::SetVisible(bool visible)
{
    mMeshObject->SetVisibleBitmask(visible ? 0xFFFFFFFFu : 0u);
}

bool EVoiceGrid::IsVisible() const
{
    return mMeshObject->GetVisibleBitmask() != 0;
}

bool EVoiceGrid::ShowLabels(bool show)
{
    (void)show;
    return true;
}

const EVoiceGrid::Cell* EVoiceGrid::GetCell(int32_t row, int32_t column) const
{
    // The limits are those of the records, not of the current mesh, so a cell beyond the
    // configured columns or rows is returned too. Before the first Rebuild its centre is still the
    // default and its masks are null.
    if (row < 0 || row >= kMaxCells || column < 0 || column >= kMaxCells)
        return nullptr;
    return &mCells[static_cast<size_t>(row * kMaxCells + column)];
}
