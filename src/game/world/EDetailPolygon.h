#pragma once
// A detail polygon: a detail texture laid over the terrain, over an area
// bounded by an outline (mode 0) or along a path as a strip of given width
// (mode 1), with a soft border in which the texture fades out.
//
// - The terrain painter bakes it into the floor from its outline, widths,
//   texture placement fields and its two images from the TGA image cache;
//   the painter reads them on its own thread, without a lock. Whenever the
//   mesh is uploaded or the polygon is destroyed it marks the terrain
//   sectors under its painted box.
// - It shows a mesh that follows the ground (EDetailPolygon_Mesh.cpp): in
//   the editor, and in the game while k7_detaillevel is at least 2.
// - Every setter rebuilds the mesh. A map record of version 258 or later
//   carries the mesh; older ones are rebuilt from the outline.
// Main thread only.

#include "game/map/EPolygon.h"
#include "game/scene/TgaImagePair.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class BLFile;
class EArchive;

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class Technique;
class Texture;
} // namespace kit

// Map record versions of the detail polygon.
inline constexpr int32_t kDetailPolygonMapVersion = 263;
inline constexpr int32_t kDetailPolygonMapFirstWithHeightOffset = 257;
inline constexpr int32_t kDetailPolygonMapFirstWithTriangles = 258;
inline constexpr int32_t kDetailPolygonMapFirstWithOrder = 259;
inline constexpr int32_t kDetailPolygonMapLastWithIgnoredFields = 259;
inline constexpr int32_t kDetailPolygonMapFirstWithPlacement = 260;
inline constexpr int32_t kDetailPolygonMapFirstWithWorldAnchor = 261;
inline constexpr int32_t kDetailPolygonMapFirstWithNotPainted = 262;
inline constexpr int32_t kDetailPolygonMapFirstWithPainterOption = 263;

// One vertex of the mesh, 36 bytes as in the records: world position, the
// colour as blue, green, red, alpha bytes (alpha carries the border fade),
// texture coordinates and the ground normal.
struct DetailVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
    float nx, ny, nz;
};
static_assert(sizeof(DetailVertex) == 36, "the record's vertex is 36 bytes");

class EDetailPolygon : public EActor
{
public:
    static constexpr int32_t kModeArea = 0;
    static constexpr int32_t kModePath = 1;
    static constexpr int32_t kMaxOrder = 50;
    static constexpr int32_t kMinOrder = -49;
    static constexpr int32_t kRenderStage = 0x8000;
    static constexpr int32_t kSortKeyBase = -1549;
    // The cells of the grid triangulation.
    static constexpr float kCellSize = 128.0f;
    static constexpr const char* kTextureFolder = "base:Textures/Detailpoly/";

    EDetailPolygon();
    ~EDetailPolygon() override;

    bool WriteMapData(BLFile* file) override;
    // Refuses a damaged record (a triangle count beyond the bytes left, a
    // damaged outline), leaving the polygon as it was.
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The editor's drawing of the outline.
    void SetOutlineVisible(bool visible) { mOutlineVisible = visible; }
    bool IsOutlineVisible() const { return mOutlineVisible; }

    // Setters of the map scene editors; each rebuilds the mesh.
    void SetMode(int32_t mode);
    void SetHalfWidth(float halfWidth);
    void SetBorderWidth(float borderWidth);
    void SetTextureScale(float scale);
    void SetTextureOffset1(float offset);
    void SetTextureOffset2(float offset);
    void SetTextureRotation(float degrees);
    void SetWorldAnchored(bool anchored);
    void SetNotPainted(bool notPainted);
    void SetPainterOption(bool option);
    // Stores the mode and reloads the textures; no rebuild.
    void SetBlendMode(int32_t blendMode);
    void SetHeightOffset(float offset) { mHeightOffset = offset; }
    // The name under "base:Textures/Detailpoly/": "x_c.tga" or "x_c.dds"
    // name the diffuse file, any other "x.tga" the base of "x_c.tga" and
    // "x_n.tga".
    void SetTexture(const BLString& name);

    // Builds the mesh of the mode in the editor or with k7_detaillevel at
    // least 2; hides it otherwise.
    void Rebuild();
    void RaiseOrder();
    void LowerOrder();
    void SetVisible(bool visible);
    // Marks the terrain sectors under the painted box.
    void MarkTerrain() const;
    // In the editor: the technique "editor_detailpoly" with the texture
    // scale as its parameter.
    void RefreshEditorTechnique();

    // The mesh (EDetailPolygon_Mesh.cpp).
    void BuildAreaMesh();
    void BuildPathMesh();
    // Copies the triangles into the mesh buffer and places the polygon.
    void UploadMesh();

    // The outline; the editors edit it in place and rebuild.
    EPolygon& GetOutline() { return mOutline; }
    const EPolygon& GetOutline() const { return mOutline; }
    const EPolygon& GetSecondOutline() const { return mSecondOutline; }
    int32_t GetMode() const { return mMode; }
    int32_t GetBlendMode() const { return mBlendMode; }
    float GetHalfWidth() const { return mHalfWidth; }
    float GetBorderWidth() const { return mBorderWidth; }
    float GetHeightOffset() const { return mHeightOffset; }
    float GetTextureScale() const { return mTextureScale; }
    float GetTextureOffset1() const { return mTextureOffset1; }
    float GetTextureOffset2() const { return mTextureOffset2; }
    float GetTextureRotation() const { return mTextureRotation; }
    bool IsWorldAnchored() const { return mWorldAnchored != 0; }
    bool IsNotPainted() const { return mNotPainted != 0; }
    bool GetPainterOption() const { return mPainterOption != 0; }
    int32_t GetOrder() const { return mOrder; }
    bool IsVisible() const { return mVisible != 0; }
    const BLString& GetTextureName() const { return mTextureName; }
    const std::vector<DetailVertex>& GetTriangleVertices() const { return mTriangles; }
    int32_t GetTriangleCount() const { return static_cast<int32_t>(mTriangles.size() / 3); }
    const TgaImage* GetDiffuseImage() const { return mImages.diffuse; }
    const TgaImage* GetNormalImage() const { return mImages.normal; }
    const std::shared_ptr<kit::MeshBuffer>& GetMeshBuffer() const { return mMeshBuffer; }
    const std::shared_ptr<kit::MeshBufferObject>& GetMeshObject() const { return mMeshObject; }

    // The console's "dpDoubleScaling": doubles every detail polygon's
    // texture scale and rebuilds it.
    static bool DoubleScalingCommand(const BLString& args);
    // After a change of k7_detaillevel: every detail polygon of the scene
    // builds or hides its mesh again.
    static void RebuildAllInScene();
    // The value of k7_detaillevel (2 while the setting does not exist).
    static int32_t GetDetailLevel();

private:
    void ApplyOrder(int32_t extra);
    // The setters' step: the field takes the value and the mesh is rebuilt.
    template <typename T>
    void SetAndRebuild(T& field, T value);
    // Hides the mesh and frees its vertices.
    void HideAndFree();
    // count vertices of the mesh's layout; false when the kit refuses.
    bool AllocateMeshVertices(int32_t count);
    // The outline's box grown by the border width, and in path mode by the
    // half width as well, on x and y.
    kit::BoundingBox GetPaintedBox() const;

    // saved
    int32_t mMode = kModeArea;
    int32_t mBlendMode = 0;
    EPolygon mOutline;
    EPolygon mSecondOutline;
    float mHalfWidth = 150.0f;
    float mBorderWidth = 0.0f;
    std::vector<DetailVertex> mTriangles;
    BLString mTextureName;
    float mHeightOffset = 1.0f;
    float mTextureScale = 2.0f;
    float mTextureOffset1 = 0.0f;
    float mTextureOffset2 = 0.0f;
    uint8_t mWorldAnchored = 1;
    float mTextureRotation = 0.0f;
    uint8_t mNotPainted = 0;
    uint8_t mPainterOption = 0;
    int32_t mOrder = 0;
    // derived (rebuilt after load)
    TgaImagePair mImages;
    std::shared_ptr<kit::Texture> mDiffuseTexture;
    // presentation (never saved)
    std::shared_ptr<kit::MeshBuffer> mMeshBuffer;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    std::shared_ptr<kit::Technique> mEditorTechnique;
    uint8_t mVisible = 0;
    bool mOutlineVisible = false;
};

// The grid triangulation of the mesh builder, for its tests: appends the
// triangles of the polygon's interior, cut along the 128-unit world grid,
// to out (three points a triangle, z the physics ground); false when a cell
// cannot be handled (the triangles of the cells handled so far stay).
bool GridTriangulate(const EPolygon& polygon, std::vector<kit::Vector>& out);
// Orders the points of one cell into a walk around them; false when the walk
// cannot be finished (exactly two points always fail).
bool OrderCellPoints(std::vector<kit::Vector>& points);
// The physics ground under x, y: 0 and (0, 0, 0) where nothing is hit.
float GetPhysicsGroundHeight(float x, float y);
kit::Vector GetPhysicsGroundNormal(float x, float y);
