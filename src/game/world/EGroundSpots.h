#pragma once
// Ground spots: small textured quads laid flat on the ground for a while and
// then faded out. Blood under injured persons (EBloodSpot), scorch marks
// where an object or a vehicle burned out (EBurnedSpot), and footprints and
// skid marks (ETrackPrint).
//
// They are not actors: the scene keeps each kind in a list of its own,
// updates them every world tick and deletes a spot whose Update answers
// false; clearing the scene deletes them all. A spot draws itself through
// the scene's icon renderer, all spots of one texture in one batch, with the
// shader effect "dirtspot"; it registers there (the blood spot when it is
// made, the others when placed or loaded) and unregisters when destroyed.
//
// Owners are held by identifier and looked up when used, so a spot never
// points at an actor that is gone.
//
// Vertices are 48 bytes: position (3 floats), colour (4 bytes, red first),
// texture coordinate (2 floats), normal (3 floats) and the tangent, which
// travels as the second texture coordinate set (3 floats). The burned spot
// orders them differently (see its layout).

#include "game/map/EIconRenderer.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EActor;
class EArchive;

// The shader effect every ground spot draws with.
inline constexpr const char* kGroundSpotEffect = "dirtspot";
inline constexpr int32_t kGroundSpotVertexBytes = 48;
inline constexpr int32_t kGroundSpotRenderOrder = 128;

// The filter mask and effect parameters the spots report: they depend on
// whether the application renders the 3D view into a smaller target.
int32_t GroundSpotFilterMask();

// A spot's registration with the scene's icon renderer: registered at most
// once, and always unregistered under the texture it registered with.
class GroundSpotRegistration
{
public:
    GroundSpotRegistration() = default;
    GroundSpotRegistration(const GroundSpotRegistration&) = delete;
    GroundSpotRegistration& operator=(const GroundSpotRegistration&) = delete;
    ~GroundSpotRegistration() { Unregister(); }

    // Registers the item under the texture; a registration under another
    // texture is given up first, one under the same texture kept.
    void Register(EIconItem* item, const BLString& texture);
    void Unregister();
    bool IsRegistered() const { return mItem != nullptr; }

private:
    EIconItem* mItem = nullptr;
    BLString mTexture;
};

class EBloodSpot : public EIconItem
{
public:
    static constexpr int32_t kRenderSubOrder = -2;

    // Picks one of the textures bloodspot01.dds to bloodspot03.dds at random
    // and registers.
    EBloodSpot();
    ~EBloodSpot() override;
    EBloodSpot(const EBloodSpot&) = delete;
    EBloodSpot& operator=(const EBloodSpot&) = delete;

    // Lays the spot at the position, turned by a random whole number of
    // degrees about the vertical. It grows to size x 2.5 (at once when
    // growAtOnce is set) and, once finished and left by its owner, stays for
    // the lifetime in seconds. The owner (null for none) is kept by
    // identifier.
    void Place(EActor* owner, const kit::Vector& position, float size, float lifetime, bool growAtOnce);
    // Advances the spot; false when it has faded out.
    bool Update();
    // Not drawn any more.
    void Deactivate() { mActive = false; }
    // Small, transparent and growing again.
    void Reset();

    // EIconItem
    int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                         int32_t* primitiveCount) override;
    bool IsVisible() override;
    kit::VertexLayout GetVertexDescriptor() const override;
    int32_t GetRenderOrder() const override { return kGroundSpotRenderOrder; }
    int32_t GetRenderSubOrder() const override { return kRenderSubOrder; }
    int32_t OnBatchDrawn() const override { return GroundSpotFilterMask(); }
    BLString GetEffectParameters() const override { return BLString(); }
    int32_t GetMaxVertexCount(int32_t kind) const override
    {
        (void)kind;
        return 6;
    }

    // The save-game record. A record that did not arrive whole changes
    // nothing and answers false.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

    // States.
    static constexpr int32_t kGrowing = 0;
    static constexpr int32_t kWaitingForOwner = 1;
    static constexpr int32_t kLifetime = 2;
    static constexpr int32_t kFading = 3;

    float mLifetime = 60.0f;
    float mTargetSize = 48.0f;
    float mSize = 2.0f;
    float mAlpha = 0.0f;
    float mTime = 0.0f;
    float mWaitStart = 0.0f;
    int32_t mState = kGrowing;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mAxisU{0.0f, 1.0f, 0.0f, 1.0f};
    kit::Vector mAxisV{1.0f, 0.0f, 0.0f, 1.0f};
    int32_t mOwnerId = -1;
    bool mActive = true;
    BLString mTexture;

private:
    GroundSpotRegistration mRegistration;
};

class EBurnedSpot : public EIconItem
{
public:
    static constexpr int32_t kRenderSubOrder = -1;

    // Picks one of the textures burned_spot01.dds to burned_spot03.dds at
    // random; registers only when placed or loaded.
    EBurnedSpot();
    ~EBurnedSpot() override;
    EBurnedSpot(const EBurnedSpot&) = delete;
    EBurnedSpot& operator=(const EBurnedSpot&) = delete;

    // Registers and lays the spot of half edge `size` at the position for
    // the lifetime in seconds; the owner (null for none) is kept by
    // identifier. The last argument is not used.
    void Place(EActor* owner, const kit::Vector& position, float size, float lifetime, bool unused);
    // Advances the spot; false when it has faded out, or in the editor when
    // its owner is no longer burned out.
    bool Update();

    // EIconItem
    int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                         int32_t* primitiveCount) override;
    bool IsVisible() override;
    kit::VertexLayout GetVertexDescriptor() const override;
    int32_t GetRenderOrder() const override { return kGroundSpotRenderOrder; }
    int32_t GetRenderSubOrder() const override { return kRenderSubOrder; }
    int32_t OnBatchDrawn() const override { return GroundSpotFilterMask(); }
    // "gScreenResolution=<w>,<h>;" with the 3D view's resolution when the
    // application renders into a smaller target; else empty.
    BLString GetEffectParameters() const override;
    int32_t GetMaxVertexCount(int32_t kind) const override
    {
        (void)kind;
        return 6;
    }

    // The save-game record; registers once it was read. A record that did
    // not arrive whole changes nothing and answers false.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

    static constexpr int32_t kLifetime = 0;
    static constexpr int32_t kFading = 1;

    float mLifetime = 60.0f;
    float mStart = 0.0f;
    float mTime = 0.0f;
    float mAlpha = 1.0f;
    float mSize = 0.0f;
    int32_t mState = kLifetime;
    int32_t mOwnerId = -1;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mOrientation;
    BLString mTexture;

private:
    GroundSpotRegistration mRegistration;
};

class ETrackPrint : public EIconItem
{
public:
    static constexpr int32_t kRenderSubOrder = -3;
    static constexpr float kVisibleRadius = 250.0f;

    ETrackPrint() = default;
    ~ETrackPrint() override;
    ETrackPrint(const ETrackPrint&) = delete;
    ETrackPrint& operator=(const ETrackPrint&) = delete;

    // A strip of half width `halfWidth` from start to end with the texture
    // ("footsteps.dds", "skidmarks.dds"), fading over the lifetime in
    // seconds; the alternate flag shifts the texture by half. Registers.
    void Place(const kit::Vector& start, const kit::Vector& end, float halfWidth, const BLString& texture,
               float lifetime, bool alternate);
    // Advances the print's clock and its shade; false once the shade has
    // reached 0.
    bool Update();
    // The grey level for the print's clock: 255 when placed, 0 when its
    // lifetime has run out.
    uint8_t ComputeShade() const;

    // EIconItem
    int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                         int32_t* primitiveCount) override;
    // A print read from a save game has no strip and is never drawn.
    bool IsVisible() override;
    kit::VertexLayout GetVertexDescriptor() const override;
    int32_t GetRenderOrder() const override { return kGroundSpotRenderOrder; }
    int32_t GetRenderSubOrder() const override { return kRenderSubOrder; }
    int32_t OnBatchDrawn() const override { return GroundSpotFilterMask(); }
    BLString GetEffectParameters() const override { return BLString(); }
    int32_t GetMaxVertexCount(int32_t kind) const override
    {
        (void)kind;
        return 6;
    }

    // The save-game record (clock and texture only); registers once it was
    // read. A record that did not arrive whole changes nothing and answers
    // false.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

    float mLifetime = 1.0f;
    float mTime = 0.0f;
    float mStart = 0.0f;
    float mHalfWidth = 0.0f;
    kit::Vector mStartPoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mEndPoint{0.0f, 0.0f, 0.0f, 1.0f};
    BLString mTexture;
    bool mAlternate = false;
    uint8_t mShade = 255;
    // Set by Place; a loaded print has no strip.
    bool mHasStrip = false;

private:
    GroundSpotRegistration mRegistration;
};
