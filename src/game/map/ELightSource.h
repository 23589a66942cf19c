#pragma once
// ELightSource: one lamp of a generic object, made from a prototype light
// description (its definition): street lamps, lit windows, vehicle head,
// brake, blue and blinker lights, traffic-light lamps. Every update it
// decides whether it is lit (by its light type, its visibility mode, the
// scene's clock and the switches its owner sets), flashes, takes its
// brightness from the sun's light factors, drives an engine point light
// when its definition asks for one, and hands its billboards (corona, glow
// quad and lit polygons) to the scene's icon renderer.
//
// Light types: 0 standard (by visibility: 0 always, 1 at night, 2 random
// at night), 1 brake light, 2 blue light, 3 headlight (also needs the
// night), 4 special light (each by its owner's switch), 5 to 7 traffic
// green, yellow, red (by the owner's lamp 1, 2, 3), 8 and 9 blinker left
// and right (by the owner's blinker value: 1 left, 2 right, 3 both).
//
// The owner (EGenericObject) builds, drives and destroys its lights. Main
// thread only.
//
// Save record (SerializeTo): the switch, the definition (a flag, then its
// record), the intensities, the cached flags, the switches, the placement,
// the day and night times, the flicker, the polygon bounds, the flashing
// phase, the values the drawing keeps, then the owner's identifier; see
// ELightSource.cpp for the order.

#include "game/map/EIconRenderer.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class EArchive;
class EGenericObject;
struct PrototypeLight;

namespace kit
{
class LightSource;
}

class ELightSource : public EIconItem
{
public:
    // The icon renderer's kinds of billboard.
    static constexpr int32_t kKindCorona = 1;
    static constexpr int32_t kKindLitPolygon = 2;
    static constexpr int32_t kKindGlow = 4;
    static constexpr int32_t kVertexBytes = 24;
    static constexpr int32_t kRenderOrder = 0x8000;

    // A light from a definition, of which it keeps a copy: caches its flags,
    // points, offset and colour, builds the texture paths and registers its
    // billboards (and makes its engine light).
    ELightSource(EGenericObject* owner, const PrototypeLight& definition);
    // An empty light for loading: no definition, nothing registered.
    explicit ELightSource(EGenericObject* owner);
    // Removes the engine light and unregisters the billboards.
    ~ELightSource() override;
    ELightSource(const ELightSource&) = delete;
    ELightSource& operator=(const ELightSource&) = delete;

    EGenericObject* GetOwner() const { return mOwner; }
    // The definition's id and light type; 0 without a definition.
    int32_t GetLightId() const;
    int32_t GetLightType() const;
    // The light's own definition; null without one. The editor edits it in
    // place; the light follows the edits at its next update in the editor.
    const PrototypeLight* GetDefinition() const { return mDef.get(); }
    PrototypeLight* EditDefinition() { return mDef.get(); }

    // ---- What the owner sets ----
    // Unchanged: nothing. Otherwise placement applied again, then an
    // enabled light decides at once whether it is lit, a disabled one goes
    // dark.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    // The switches of types 1 (brake), 2 (blue), 3 (headlight) and 4
    // (special); other types change nothing and read false.
    void SetTypeSwitch(int32_t type, bool on);
    bool GetTypeSwitch(int32_t type) const;
    // The traffic-light lamp (types 5 to 7): 0 none, 1 green, 2 yellow, 3 red.
    void SetLamp(int32_t lamp) { mTrafficPhase = lamp; }
    int32_t GetLamp() const { return mTrafficPhase; }
    // The blinker value (types 8 and 9): 1 left, 2 right, 3 both.
    void SetBlinkValue(int32_t value) { mBlinkerState = value; }
    int32_t GetBlinkValue() const { return mBlinkerState; }
    // Night ends after the morning time and begins at the evening time.
    void SetMorningTime(int32_t hours, int32_t minutes, int32_t seconds);
    void SetEveningTime(int32_t hours, int32_t minutes, int32_t seconds);
    const std::array<int32_t, 3>& GetMorningTime() const { return mMorningTime; }
    const std::array<int32_t, 3>& GetEveningTime() const { return mEveningTime; }
    // Seconds added to the running time when the light flashes.
    void SetFlashPhase(float phase) { mFlashPhase = phase; }
    float GetFlashPhase() const { return mFlashPhase; }
    void SetOwnerFlag(bool flag) { mOwnerFlag = flag; }
    bool GetOwnerFlag() const { return mOwnerFlag; }
    // An extra offset of the glow quad (vehicle equipment).
    void SetGlowOffset(const kit::Vector& offset) { mGlowOffset = offset; }
    const kit::Vector& GetGlowOffset() const { return mGlowOffset; }

    // The lamp's place; the engine light follows.
    void SetPosition(const kit::Vector& position);
    const kit::Vector& GetPosition() const { return mPosition; }
    // Rotation as a matrix or as Euler angles (degrees); the corona offset
    // turns with it.
    void SetRotation(const kit::Matrix3& rotation);
    void SetEulerAngles(const kit::Vector& angles);
    const kit::Matrix3& GetRotation() const { return mRotation; }
    const kit::Vector& GetEulerAngles() const { return mEulerAngles; }

    // The editor's preview: 1 forced dark, 2 forced lit, 0 neither.
    void SetEditorOverride(int32_t value) { mEditorOverride = value; }

    // Once per update of the owner: edits followed (editor), lit or dark,
    // flashing, sun factor, billboard facing, corona visibility, colour.
    void Update();

    // ---- State for the owner, the drawing and the tests ----
    bool IsOn() const { return mOn; }
    int32_t GetBaseIntensity() const { return mBaseIntensity; }
    int32_t GetIntensity() const { return mIntensity; }
    float GetCoronaVisibility() const { return mCoronaVisibility; }
    bool HasNoGlow() const { return mNoGlow; }
    float GetFlickerTimer() const { return mFlickerTimer; }
    const kit::Vector& GetCoronaOffset() const { return mCoronaOffset; }
    const BLString& GetLightmapPath() const { return mLightmapPath; }
    const BLString& GetCoronaPath() const { return mCoronaPath; }
    const std::vector<BLString>& GetPolygonTextures() const { return mPolygonTextures; }
    const std::vector<std::array<kit::Vector, 2>>& GetPolygonBounds() const { return mPolygonBounds; }
    float GetCoronaRadius() const { return mCoronaRadius; }
    float GetPolygonRadius() const { return mPolygonRadius; }
    float GetGlowRadius() const { return mGlowRadius; }
    // The engine point light, null without one, and the colour last given
    // to it (0xAARRGGBB).
    const kit::LightSource* GetEngineLight() const { return mEngineLight.get(); }
    uint32_t GetEngineColor() const { return mEngineColor; }

    // ---- Save record (ELightSource.cpp) ----
    bool SerializeTo(EArchive* archive) const;
    // False, with the light unchanged, for a record cut short or a count
    // that the archive cannot hold.
    bool SerializeFrom(EArchive* archive);
    // ---- end of the save record ----

    // ---- Billboards: EIconItem (ELightBillboard.cpp) ----
    // Kind 1 the corona, 2 lit polygon number `extra`, 4 the glow (not while
    // the engine light replaces it); anything else is logged and writes
    // nothing.
    int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                         int32_t* primitiveCount) override;
    // Enabled, lit, and one of its billboards' spheres in the view.
    bool IsVisible() override;
    kit::VertexLayout GetVertexDescriptor() const override;
    int32_t GetRenderOrder() const override { return kRenderOrder; }
    int32_t GetRenderSubOrder() const override { return 0; }
    int32_t OnBatchDrawn() const override { return 1; }
    BLString GetEffectParameters() const override { return BLString(); }
    // 6 for the glow and the corona, the points of all lit polygons for
    // kind 2 (less than a polygon writes: the writer grows).
    int32_t GetMaxVertexCount(int32_t kind) const override;
    // ---- end of the billboards ----

private:
    // Whether the clock lies strictly between morning and evening.
    bool IsDay() const;
    void TurnOn();
    void TurnOff();
    void UpdateActivation();
    void UpdateColor();
    void CreateEngineLight();
    void RemoveEngineLight();
    void PlaceEngineLight();
    void Refresh();
    void RegisterIcons();
    void UnregisterIcons();
    // The sun's factor this light scales with.
    int32_t SunFactor() const;
    // Position and rotation applied again (engine light moved).
    void ApplyPlacement();
    void ComputeNoGlow();
    // "Lightmaps/" and "Coronas/" paths of the definition's textures.
    void BuildTexturePaths();
    void BuildPolygonTextures(const char* polygonFolder);

    int32_t FillCorona(EIconVertexWriter& out, int32_t* primitiveCount);
    int32_t FillGlow(EIconVertexWriter& out, int32_t* primitiveCount);
    int32_t FillLitPolygon(EIconVertexWriter& out, int32_t number, int32_t* primitiveCount);

    bool mEnabled = true;
    std::unique_ptr<PrototypeLight> mDef;
    int32_t mBaseIntensity = 255;
    int32_t mIntensity = 255;
    float mCoronaVisibility = 0.0f;
    bool mNoGlow = false;
    EGenericObject* mOwner;
    // copies of the definition's flags, to see edits
    bool mCachedRadiate = false;
    bool mCachedCorona = false;
    bool mCachedBillboard = false;
    bool mCachedHasPolygons = false;
    int32_t mCachedPolygonRevision = 0;
    bool mBrakeSwitch = false;
    bool mBlueSwitch = false;
    bool mSpecialSwitch = false;
    bool mHeadlightSwitch = true;
    int32_t mTrafficPhase = 0;
    bool mOn = false;
    bool mRandomStart = true;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f};
    kit::Vector mEulerAngles{0.0f, 0.0f, 0.0f};
    kit::Vector mCoronaOffset{0.0f, 0.0f, 0.0f};
    kit::Vector mCachedOffset{0.0f, 0.0f, 0.0f};
    BLString mLightmapPath;
    BLString mCoronaPath;
    uint32_t mCachedColor = 0xFFFFFFFFu;
    kit::Matrix3 mRotation;
    kit::Matrix3 mBillboardRotation;
    int32_t mLastSunFactor = 0;
    std::array<int32_t, 3> mMorningTime{8, 0, 0};
    std::array<int32_t, 3> mEveningTime{20, 0, 0};
    float mFlickerTimer = 60.0f;
    float mFlashPhase = 0.0f;
    float mEngineIntensity = 0.0f;
    float mEngineZOffset = 0.0f;
    std::vector<BLString> mPolygonTextures;
    std::shared_ptr<kit::LightSource> mEngineLight;
    uint32_t mEngineColor = 0;
    // carried in save games only
    std::array<kit::Vector, 2> mReservedA{kit::Vector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f),
                                          kit::Vector(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f)};
    std::array<kit::Vector, 2> mReservedB{kit::Vector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f),
                                          kit::Vector(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f)};
    std::vector<std::array<kit::Vector, 2>> mPolygonBounds;
    std::array<kit::Vector, 4> mCachedPoints{};
    int32_t mSerial;
    int32_t mEditorOverride = 0;
    kit::Vector mGlowOffset{0.0f, 0.0f, 0.0f};
    int32_t mBlinkerState = 0;
    bool mOwnerFlag = false;
    float mCoronaRadius = 1.0f;
    float mPolygonRadius = 1.0f;
    float mGlowRadius = 1.0f;
};
