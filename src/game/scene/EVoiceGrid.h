#pragma once
// The voice grid's overlay: a mesh draped over the terrain that shows the
// lettered columns and numbered rows which voice commands name, and one
// record per possible cell (26 by 26) with the cell's centre and its label
// masks. The scene creates it with itself and deletes it with itself; it is
// invisible until the editor's voice dialog shows it. The labels are made
// hidden and nothing shows them. The cell centres that voice commands use
// come from the scene's settings at the moment of the command, never from
// here.

#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>

class EScene;
class EScreenMask;
namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

class EVoiceGrid
{
public:
    static constexpr int32_t kMaxCells = 26;
    // The mesh's render order: stage and sort key.
    static constexpr int32_t kOrderStage = 8;
    static constexpr int32_t kOrderSortKey = 1998;

    struct Cell
    {
        kit::Vector mCentre{0.0f, 0.0f, 0.0f, 1.0f};
        // column letter, row number (its tens digit from row 10 on), the
        // units digit from row 10 on, and a plain backdrop
        std::unique_ptr<EScreenMask> mLetterMask;
        std::unique_ptr<EScreenMask> mDigitMask;
        std::unique_ptr<EScreenMask> mSecondDigitMask;
        std::unique_ptr<EScreenMask> mBackMask;
    };

    // An empty, invisible mesh; the settings and the ground are read from
    // the scene at each Rebuild.
    explicit EVoiceGrid(EScene* scene);
    virtual ~EVoiceGrid();
    EVoiceGrid(const EVoiceGrid&) = delete;
    EVoiceGrid& operator=(const EVoiceGrid&) = delete;

    // The mesh from the scene's current settings, then the labels of all
    // 26 by 26 records (masks made once, kept afterwards). Always true.
    bool Rebuild();
    // All visibility bits or none.
    void SetVisible(bool visible);
    bool IsVisible() const;
    // The labels stay hidden: nothing happens. Always true.
    bool ShowLabels(bool show);

    const kit::MeshBuffer& GetMesh() const { return *mMesh; }
    const kit::MeshBufferObject& GetMeshObject() const { return *mMeshObject; }
    // Row and column count from 0; null outside 0..25.
    const Cell* GetCell(int32_t row, int32_t column) const;
    bool AreLabelsBuilt() const { return mLabelsBuilt; }

private:
    void BuildLabels(float originX, float originY, float size);

    EScene* mScene;
    std::shared_ptr<kit::MeshBuffer> mMesh;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    // row-major: row i, column j at i * 26 + j
    std::array<Cell, kMaxCells * kMaxCells> mCells;
    bool mLabelsBuilt = false;
};
