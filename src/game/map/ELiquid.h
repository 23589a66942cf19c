#pragma once
// A liquid: a placed water surface. An area (kind 0) is a lake or sea inside
// a closed outline; a river (kind 1) follows an open centre line with a half
// width on each side. Both get a fading border outside the full water.
//
// - The surface is a flat mesh 10 units above the outline's points, drawn
//   with the water effect "liquid" whatever the stored effect name says;
//   vertex colours are white, the full water's alpha is trunc(255 x level),
//   the border's 0.
// - Setters always store; the ones that change the shape rebuild only while
//   the liquid is active. The surface is rebuilt on changes, never per
//   frame.
// - Active and shown: built, drawn and in the scene grid, whose cells under
//   the water take the surface as their ground when mUpdateHeight is set.
//   Inactive: hidden, out of the grid, keeps its last vertices. Hidden but
//   active: not drawn and out of the grid until shown again.
// - Paint order -49..50 orders liquids among each other: the mesh object's
//   sub-order is 6549 - paint order.
// Main thread only.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class Technique;
} // namespace kit

// Map record versions: every older one reads with the defaults of the
// fields it lacks; newer ones are read too.
inline constexpr int32_t kLiquidMapVersion = 273;
inline constexpr int32_t kLiquidMapFirstWithShape = 257;
inline constexpr int32_t kLiquidMapFirstWithEffect = 258;
inline constexpr int32_t kLiquidMapFirstWithActive = 259;
inline constexpr int32_t kLiquidMapFirstWithReserved = 260;
inline constexpr int32_t kLiquidMapFirstWithUpdateHeight = 261;
inline constexpr int32_t kLiquidMapFirstWithPropertySet = 262;
inline constexpr int32_t kLiquidMapFirstWithMaterial = 263;
inline constexpr int32_t kLiquidMapFirstWithLevel = 264;
inline constexpr int32_t kLiquidMapFirstWithPaintOrder = 265;
inline constexpr int32_t kLiquidMapFirstWithFlowDirection = 272;
inline constexpr int32_t kLiquidMapFirstWithFullbright = 273;
// The first save-game archive version whose liquids store mFullbright.
inline constexpr int32_t kLiquidSaveFirstWithFullbright = 289;

// One water vertex as the mesh buffer holds it (48 bytes).
struct LiquidVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
    // the tangent
    float tx, ty, tz;
    float nx, ny, nz;
};
static_assert(sizeof(LiquidVertex) == 48, "the water vertex layout is 48 bytes");

class ELiquid : public EActor
{
public:
    static constexpr int32_t kKindArea = 0;
    static constexpr int32_t kKindRiver = 1;
    static constexpr int32_t kMinPaintOrder = -49;
    static constexpr int32_t kMaxPaintOrder = 50;
    // The mesh object's render order and the base of its sub-order.
    static constexpr int32_t kRenderOrder = 128;
    static constexpr int32_t kSubOrderBase = 6549;
    // Visibility masks: drawn from the application's water render list, or
    // by the main pass when the application keeps none.
    static constexpr uint32_t kWaterListMask = 0x10000000u;
    static constexpr uint32_t kPlainMask = 1u;
    // The surface lies this far above the outline's points.
    static constexpr float kSurfaceLift = 10.0f;
    // A river covers grid corners up to its width plus this margin.
    static constexpr float kRiverCoverMargin = 64.0f;
    static constexpr float kTexCoordScale = 1.0f / 2048.0f;

    ELiquid();
    ~ELiquid() override;

    // Switches.

    // No effect when unchanged. On: built, shown and in the grid. Off:
    // hidden and out of the grid.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    // Clamped to 0..1.
    void SetLevel(float level);
    float GetLevel() const { return mLevel; }
    // No effect when unchanged; an area's outline is closed, a river's open.
    void SetKind(int32_t kind);
    int32_t GetKind() const { return mKind; }
    void SetUpdateHeight(bool update);
    bool GetUpdateHeight() const { return mUpdateHeight; }
    // Not clamped.
    void SetWidth(float width);
    float GetWidth() const { return mWidth; }
    void SetBorderWidth(float width);
    float GetBorderWidth() const { return mBorderWidth; }
    // Copies the points in; rebuilds when asked (and active).
    void SetPolygon(const EPolygon& polygon, bool rebuild);
    EPolygon& GetPolygon() { return mPolygon; }
    const EPolygon& GetPolygon() const { return mPolygon; }

    // Material values: clamped, then the material is made again.
    void SetFlowSpeed(float speed);
    float GetFlowSpeed() const { return mFlowSpeed; }
    void SetFlowDirX(float x);
    float GetFlowDirX() const { return mFlowDirX; }
    void SetFlowDirY(float y);
    float GetFlowDirY() const { return mFlowDirY; }
    void SetTextureScale(float scale);
    float GetTextureScale() const { return mTextureScale; }
    void SetReflectionIntensity(float intensity);
    float GetReflectionIntensity() const { return mReflectionIntensity; }
    void SetFullbright(bool fullbright);
    bool IsFullbright() const { return mFullbright; }
    // Texture file names inside their folders.
    void SetBaseTexture(const BLString& name);
    const BLString& GetBaseTexture() const { return mBaseTexture; }
    void SetNormalMap(const BLString& name);
    const BLString& GetNormalMap() const { return mNormalMap; }
    void SetCubeMap(const BLString& name);
    const BLString& GetCubeMap() const { return mCubeMap; }
    const BLString& GetBaseTextureDir() const { return mBaseTextureDir; }
    const BLString& GetNormalMapDir() const { return mNormalMapDir; }
    const BLString& GetCubeMapDir() const { return mCubeMapDir; }
    // Stored only when not empty; drawing never uses it.
    void SetEffectName(const BLString& name);
    const BLString& GetEffectName() const { return mEffectName; }
    // One step while inside -49..50.
    void RaisePaintOrder();
    void LowerPaintOrder();
    int32_t GetPaintOrder() const { return mPaintOrder; }

    // Drawing and visibility.

    void Hide() override;
    void Show() override;
    // Hide or Show by the argument.
    void SetVisible(bool visible);
    // Once per frame: a shown liquid in view joins the application's water
    // render list (the scene's liquid collection), and the shader time
    // advances by the frame time times k7_gamespeed.
    void PreRender();
    // Once per world tick: the render state, then the camera position as the
    // shader's "gCamWorldPos" unless hidden.
    void UpdateCameraPosition();
    // Whether a grid corner lies under the water: inside an area's outline;
    // for a river, nearer than width + 64 to the centre line in the ground
    // plane (the border plays no part).
    bool ContainsPoint(float x, float y) const;
    float GetTime() const { return mTime; }

    // Builds the surface for the kind and makes the material again; nothing
    // while inactive.
    void Rebuild();
    // The parameter text from the material values, the technique "liquid"
    // and the three textures.
    void UpdateMaterial();
    // Order, visibility mask and visibility box of the mesh object.
    void UpdateRenderState();
    // Every liquid of the scene rebuilds (after a detail level change).
    static void RebuildAllInScene();

    kit::MeshBuffer* GetMeshBuffer() const { return mMeshBuffer.get(); }
    kit::MeshBufferObject* GetMeshObject() const { return mMeshObject.get(); }
    kit::Technique* GetTechnique() const { return mTechnique.get(); }
    // The alpha of the full water's vertices at the current level.
    uint8_t GetFullAlpha() const;

    // Records: the map record (version 273) after the actor's, the save
    // record after the actor's. A damaged record leaves the liquid as it
    // was and answers false.
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ---- Kept from earlier code ----
    // The liquid's factor setting (the console's liquidfactor sets it for
    // every liquid).
    void SetLiquidFactor(float factor) { mLiquidFactor = factor; }
    float GetLiquidFactor() const { return mLiquidFactor; }

private:
    void BuildRiver();
    void BuildArea();
    // Out of the grid, nothing drawn, vertices freed.
    void ClearSurface();
    // Uploads the triangles (three vertices each) as the surface.
    bool UploadSurface(const std::vector<LiquidVertex>& vertices);
    // After a build: drawn state, the grid entry over the new box and, in
    // the editor, the objects standing on the water placed again.
    void FinishBuild(float grow);
    void LeaveGrid();
    // Out of the grid first, so that an entry is never made twice.
    void EnterGrid();

    // saved
    int32_t mKind = kKindArea;
    EPolygon mPolygon;
    float mWidth = 150.0f;
    float mBorderWidth = 50.0f;
    BLString mEffectName{"water_forward_default"};
    bool mActive = true;
    int32_t mReserved = 1;
    bool mUpdateHeight = true;
    float mLevel = 1.0f;
    float mReservedFloat = 0.0f;
    float mFlowSpeed = 0.025f;
    float mFlowDirX = 1.0f;
    float mFlowDirY = 1.0f;
    float mTextureScale = 1.0f;
    float mReflectionIntensity = 0.55f;
    bool mFullbright = false;
    BLString mBaseTexture;
    BLString mNormalMap;
    BLString mCubeMap;
    BLString mBaseTextureDir;
    BLString mNormalMapDir;
    BLString mCubeMapDir;
    int32_t mPaintOrder = 0;
    // derived (reset on load)
    float mTime = 0.0f;
    // presentation (never saved)
    float mLiquidFactor = 1.0f;
    std::shared_ptr<kit::MeshBuffer> mMeshBuffer;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    std::shared_ptr<kit::Technique> mTechnique;
};
