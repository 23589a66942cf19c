/*
 * Runs one light of a game object: whether it is lit, how strongly, and what shows it. The light
 * owns its copy of a prototype and shows itself in two ways, through an optional kit point light
 * and through icons registered with the scene's icon renderer. Setters mostly store the owner's
 * state; Update, called once a tick, turns that state, the scene's clock and the sun into on or
 * off, intensity, colour and corona visibility. The mCached fields and stored texture paths hold
 * what was last applied, so Refresh can find edits of the definition and UnregisterIcons can
 * remove what was registered. SerializeTo and SerializeFrom share one fixed field order, and a
 * load rebuilds paths, icons and engine light from the record.
 */
#include "game/map/ELightSource.h"

#include "game/controller/GameQueries.h"
#include "game/map/ESunLight.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/PrototypeLight.h"
#include "game/scene/SceneAppHooks.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitLight.h"
#include "render/CoreTime.h"

#include <cmath>

namespace
{

using saverecord::Reader;
using saverecord::WriteVector;

// Size of one polygon bound in the record: two vectors of three 4-byte floats, 2 x 3 x 4 = 24.
constexpr int64_t kBoundBytes = 24;
constexpr float kPi = 3.1415927f;
// Half the edge of the box the occlusion query tests around the corona.
constexpr float kOcclusionHalfSize = 8.0f;
// The radius of the owner's sphere the corona needs in the view.
constexpr float kOwnerSphereRadius = 50.0f;
// The sun's noon values, for a light without a scene.
constexpr int32_t kNoonNightFactor = 51;
constexpr int32_t kNoonDayFactor = 255;
// Has to match the type number that UpdateActivation ties to mBlueSwitch.
constexpr int32_t kLightTypeBlue = 2;
// At this detail a light of any type may have an engine light; blue lights get theirs already at a
// detail above kBlueLightDetail, that is from 3 up.
constexpr int32_t kFullLightingDetail = 5;
constexpr int32_t kBlueLightDetail = 2;

// Shared by both constructors. The serial is not part of the record, so a light keeps its own
// number through a load.
int32_t gNextSerial = 0;

using Clock = std::array<int32_t, 3>;

// The scene's clock; noon without a scene.
Clock SceneClock()
{
    if (const EScene* scene = EScene::GetInstance())
    {
        const SceneTime& time = scene->GetTimeOfDay();
        return {time.hours, time.minutes, time.seconds};
    }
    return {12, 0, 0};
}

// Without a hook the detail is 0, which means no engine lights and no glow suppressed by
// ComputeNoGlow.
int32_t LightingDetail()
{
    const SceneAppHooks& hooks = GetSceneAppHooks();
    return hooks.lightingDetail ? hooks.lightingDetail() : 0;
}

// Looked up afresh for each use. Null without a scene, so callers must test the result before
// registering.
EIconRenderer* IconRenderer()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetIconRenderer() : nullptr;
}

// Random 60 to 159 seconds to the next switch of a flickering light.
float NextFlickerTime()
{
    return static_cast<float>(BLRand() % 100 + 60);
}

} // namespace

// The definition is copied, so later changes to the caller's prototype do not reach this light.
// The cached values start equal to the copy, otherwise the first Refresh would take them for
// edits.
ELightSource::ELightSource(EGenericObject* owner, const PrototypeLight& definition)
    : mDef(std::make_unique<PrototypeLight>(definition)), mOwner(owner), mSerial(gNextSerial++)
{
    mCachedRadiate = definition.mRadiate;
    mCachedCorona = definition.mCorona;
    mCachedBillboard = definition.mBillboard;
    mCachedHasPolygons = definition.mPolygon;
    for (size_t k = 0; k < mCachedPoints.size(); ++k)
        mCachedPoints[k] = definition.mPoints[k];
    // Not yet rotated: the offset is turned into the owner's orientation by the first SetRotation
    // or ApplyPlacement.
    mCoronaOffset = definition.mOffset;
    mCachedOffset = definition.mOffset;
    mCachedColor = definition.mColor;
    mEngineIntensity = definition.mVisionLightIntensity;
    mEngineZOffset = definition.mVisionLightZOffset;
    mFlickerTimer = NextFlickerTime();
    // The order matters: RegisterIcons uses the paths built here and the mNoGlow flag computed
    // after them.
    BuildTexturePaths();
    ComputeNoGlow();
    RegisterIcons();
}

// The flicker timer of an empty light comes from its record: no random
// number is drawn for it.
ELightSource::ELightSource(EGenericObject* owner) : mOwner(owner), mSerial(gNextSerial++) {}

// The renderer was handed this object's pointer, so the registrations have to go before the object
// does.
ELightSource::~ELightSource()
{
    RemoveEngineLight();
    UnregisterIcons();
}

// An empty light answers 0, the same as a definition whose identifier is 0.
int32_t ELightSource::GetLightId() const
{
    return mDef != nullptr ? mDef->mId : 0;
}

int32_t ELightSource::GetLightType() const
{
    return mDef != nullptr ? mDef->mLightType : 0;
}

// ------------------------------------------------------------ owner's values

void ELightSource::SetTypeSwitch(int32_t type, bool on)
{
    // Stores the switch and nothing more; the lamp follows at the next UpdateActivation. The
    // numbers are the light types 1 to 4, and other types are ignored because they take no switch.
    switch (type)
    {
    case 1:
        mBrakeSwitch = on;
        break;
    case 2:
        mBlueSwitch = on;
        break;
    case 3:
        mHeadlightSwitch = on;
        break;
    case 4:
        mSpecialSwitch = on;
        break;
    default:
        break;
    }
}

bool ELightSource::GetTypeSwitch(int32_t type) const
{
    switch (type)
    {
    case 1:
        return mBrakeSwitch;
    case 2:
        return mBlueSwitch;
    case 3:
        return mHeadlightSwitch;
    case 4:
        return mSpecialSwitch;
    default:
        return false;
    }
}

void ELightSource::SetMorningTime(int32_t hours, int32_t minutes, int32_t seconds)
{
    mMorningTime = {hours, minutes, seconds};
}

void ELightSource::SetEveningTime(int32_t hours, int32_t minutes, int32_t seconds)
{
    mEveningTime = {hours, minutes, seconds};
}

// Repeating the current state does nothing. Enabling does not light the lamp by itself:
// UpdateActivation decides from the type, the switches and the clock. Disabling must turn it off
// here, since Update returns at once for a disabled light.
void ELightSource::SetEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    ApplyPlacement();
    if (mEnabled)
        UpdateActivation();
    else
        TurnOff();
}

// The corona needs no work here, because Update adds mCoronaOffset to mPosition each time; the
// engine light holds its own position and has to be moved.
void ELightSource::SetPosition(const kit::Vector& position)
{
    mPosition = kit::Vector(position.x, position.y, position.z);
    PlaceEngineLight();
}

void ELightSource::SetRotation(const kit::Matrix3& rotation)
{
    mRotation = rotation;
    mEulerAngles = kit::MatrixToEuler(rotation);
    // mCoronaOffset is the definition's offset in world directions, so it must be computed again
    // whenever the rotation changes.
    if (mDef != nullptr && mDef->mCorona)
        mCoronaOffset = mRotation * mDef->mOffset;
    PlaceEngineLight();
}

void ELightSource::SetEulerAngles(const kit::Vector& angles)
{
    // SetRotation derives angles from the matrix, and these can differ from the ones passed in
    // though they mean the same rotation, for example when a full turn was added. The caller's
    // angles are therefore stored after it; in the other order they would be lost.
    SetRotation(kit::EulerToMatrix(angles));
    mEulerAngles = kit::Vector(angles.x, angles.y, angles.z);
}

// The Euler angles stay as they are.
void ELightSource::ApplyPlacement()
{
    if (mDef != nullptr && mDef->mCorona)
        mCoronaOffset = mRotation * mDef->mOffset;
    PlaceEngineLight();
}

// ----------------------------------------------------------------- lit or not

bool ELightSource::IsDay() const
{
    // Arrays compare element by element, so hours decide first, then minutes, then seconds. Both
    // limits are excluded: with morning 6:00:00 and evening 20:00:00, 6:00:00 still counts as
    // night and 6:00:01 as day. If the morning is not earlier than the evening, it is never day.
    const Clock now = SceneClock();
    return now > mMorningTime && now < mEveningTime;
}

void ELightSource::TurnOn()
{
    // Acts on a change of state alone, so it can be called every tick without touching the engine
    // light again.
    if (mOn)
        return;
    mOn = true;
    if (mEngineLight != nullptr)
        mEngineLight->SetEnabled(true);
}

void ELightSource::TurnOff()
{
    if (!mOn)
        return;
    mOn = false;
    if (mEngineLight != nullptr)
        mEngineLight->SetEnabled(false);
}

void ELightSource::UpdateActivation()
{
    if (mDef == nullptr)
        return;
    auto set = [this](bool on) { on ? TurnOn() : TurnOff(); };
    // Types 1 to 9 follow the owner's state and return from the switch. Type 0 alone goes on to
    // the visibility rules below it.
    switch (mDef->mLightType)
    {
    case 0:
        break;
    case 1:
        set(mBrakeSwitch);
        return;
    case 2:
        set(mBlueSwitch);
        return;
    // Headlights need both the switch and the night; by day they stay dark even when switched on.
    case 3:
        set(mHeadlightSwitch && !IsDay());
        return;
    case 4:
        set(mSpecialSwitch);
        return;
    // Types 5, 6 and 7 are the three lamps of one traffic light: phase 1, 2 or 3 lights exactly
    // one of them, and any other phase leaves all three dark.
    case 5:
        set(mTrafficPhase == 1);
        return;
    case 6:
        set(mTrafficPhase == 2);
        return;
    case 7:
        set(mTrafficPhase == 3);
        return;
    // The blinker state works like two bits: 1 lights type 8, 2 lights type 9, and 3 lights both.
    case 8:
        set(mBlinkerState == 1 || mBlinkerState == 3);
        return;
    case 9:
        set(mBlinkerState == 2 || mBlinkerState == 3);
        return;
    // An unknown type leaves the lamp as it is, neither lit nor darkened.
    default:
        return;
    }
    // Visibility 0 is lit at all hours, 1 at night, and 2 flickers at night.
    switch (mDef->mLightVisibility)
    {
    case 0:
        TurnOn();
        break;
    case 1:
        set(!IsDay());
        break;
    case 2:
        // By day the flicker timer stands still, so the time left over carries on into the next
        // night.
        if (IsDay())
        {
            TurnOff();
            break;
        }
        mFlickerTimer -= TickSeconds();
        // The lamp toggles when the timer falls below zero and a new wait is drawn. With 60 to 159
        // seconds between switches, it stays in each state for at least a minute of the night.
        if (mFlickerTimer < 0.0f)
        {
            set(!mOn);
            mFlickerTimer = NextFlickerTime();
        }
        break;
    default:
        break;
    }
}

int32_t ELightSource::SunFactor() const
{
    const EScene* scene = EScene::GetInstance();
    const ESunLight* sun = scene != nullptr ? scene->GetSun() : nullptr;
    // A bright light follows the sun's day factor and others the night factor. An empty light
    // counts as not bright.
    const bool bright = mDef != nullptr && mDef->mBrightLight;
    if (sun == nullptr)
        return bright ? kNoonDayFactor : kNoonNightFactor;
    return bright ? sun->GetDayLightFactor() : sun->GetNightLightFactor();
}

void ELightSource::Update()
{
    if (!mEnabled || mDef == nullptr)
        return;

    bool occluded = false;
    const SceneAppHooks& hooks = GetSceneAppHooks();
    // Asked before it is known whether the lamp is lit, so a dark lamp with a corona is queried
    // too. The box is a cube with an edge of 16 around the corona's centre. Without working hooks
    // the corona counts as not occluded.
    if (mDef->mCorona && hooks.hasOcclusionQueries && hooks.hasOcclusionQueries() && hooks.isOccluded)
    {
        const kit::Vector centre = mPosition + mCoronaOffset;
        const kit::Vector half(kOcclusionHalfSize, kOcclusionHalfSize, kOcclusionHalfSize);
        occluded = hooks.isOccluded(this, kit::BoundingBox(centre - half, centre + half));
    }

    // Definitions are compared for edits every tick in the editor alone. Refresh comes before
    // UpdateActivation so that the decision uses the edited type and visibility.
    const bool editor = IsEditorMode();
    if (editor)
        Refresh();
    UpdateActivation();
    // The override comes after UpdateActivation and so has the last word: 1 forces the lamp dark,
    // 2 forces it lit, and other values leave the decision alone.
    if (editor)
    {
        if (mEditorOverride == 1)
            TurnOff();
        else if (mEditorOverride == 2)
            TurnOn();
    }
    // A dark lamp stops here, and its intensity, billboard rotation and corona visibility keep
    // their last values.
    if (!mOn)
        return;

    bool colourChanged = false;
    if (mDef->mFlashFrequency > 0.001f)
    {
        const float time = GetCoreTime() + mFlashPhase;
        // A wave between 0 and 1 with a period of 2 / frequency. With frequency 1 and no offset or
        // phase it is 0.5 at time 0, 1 at 0.5 and 0 at 1.5.
        const float c = 0.5f + 0.5f * std::sin(kPi * (time * mDef->mFlashFrequency + mDef->mFlashOffset));
        // With the cap, the low part of the wave is shown as darkness: with a limit of 0.3 the
        // lamp is off while c is below 0.3. UpdateActivation runs again at the next tick and can
        // relight a lamp whose rules say it is on.
        if (mDef->mCapIntensity && c < mDef->mIntensityLimit)
        {
            TurnOff();
            return;
        }
        const int32_t intensity = static_cast<int32_t>(c * static_cast<float>(mBaseIntensity));
        // The intensity is a whole number, so tiny steps of the wave that truncate to the same
        // value do not send a colour to the engine light. A base of 200 at c = 0.5 gives 100.
        colourChanged = intensity != mIntensity;
        mIntensity = intensity;
    }
    else
        mIntensity = mBaseIntensity;

    const int32_t factor = SunFactor();
    // UpdateColor multiplies by the sun's factor, so a steady lamp also needs a new colour when
    // the sun moves.
    if (factor != mLastSunFactor)
        colourChanged = true;
    mLastSunFactor = factor;

    kit::Vector camera = kit::GetMainCamera().GetPosition();
    const EditorHooks& editorHooks = GetEditorHooks();
    // In the editor the free camera replaces the main one when its hook reports a position;
    // otherwise the billboard would turn towards the wrong viewpoint.
    kit::Vector freeCamera;
    if (editor && editorHooks.freeCameraPosition && editorHooks.freeCameraPosition(freeCamera))
        camera = freeCamera;
    if (mDef->mBillboard)
        mBillboardRotation = kit::MatrixLookAt(camera, mPosition);

    if (mDef->mCorona)
    {
        // The view test uses a sphere around the owner, not the corona's own point; a light
        // without an owner uses its own position.
        const kit::Vector ownerPosition = mOwner != nullptr ? mOwner->GetPosition() : mPosition;
        const bool ownerInView =
            kit::GetMainRenderContext().GetViewFrustum().ContainsSphere(ownerPosition, kOwnerSphereRadius);
        // Visibility is all or nothing: the corona needs a visible light, the owner's sphere in
        // the view and no occlusion.
        if (!IsVisible() || !ownerInView)
            mCoronaVisibility = 0.0f;
        else
            mCoronaVisibility = occluded ? 0.0f : 1.0f;
    }

    // Comes last because UpdateColor reads the mIntensity set above.
    if (colourChanged)
        UpdateColor();
}

// -------------------------------------------------------------- engine light

void ELightSource::UpdateColor()
{
    // Without an engine light mEngineColor is left as it was; CreateEngineLight calls this again
    // for a new one.
    if (mEngineLight == nullptr || mDef == nullptr)
        return;
    // Sun and intensity combine into one factor where 255 is full strength. Sun 51 and intensity
    // 200 give 10200 / 255 = 40, and a channel of 200 then becomes 8000 / 255 = 31, the remainder
    // dropped at both steps.
    const int32_t k = SunFactor() * mIntensity / 255;
    const auto scale = [k](uint32_t value)
    { return static_cast<uint32_t>(static_cast<int32_t>(value) * k / 255); };
    const uint32_t red = scale((mDef->mColor >> 16) & 0xFFu);
    const uint32_t green = scale((mDef->mColor >> 8) & 0xFFu);
    const uint32_t blue = scale(mDef->mColor & 0xFFu);
    // Alpha is in the highest byte, then red, green and blue. Adding works as packing as long as
    // each channel fits in a byte, which holds for k from 0 to 255.
    mEngineColor = 0xFF000000u + red * 65536u + green * 256u + blue;
    // the kit takes red in the lowest byte
    mEngineLight->SetColor((red & 0xFFu) | (green & 0xFFu) << 8 | (blue & 0xFFu) << 16 | 0xFF000000u);
}

void ELightSource::RemoveEngineLight()
{
    mEngineLight.reset();
}

void ELightSource::PlaceEngineLight()
{
    if (mEngineLight == nullptr || mDef == nullptr)
        return;
    kit::Vector position = mPosition + mRotation * mDef->mOffset;
    // Added after the rotation, so it shifts the light along the world's z axis however the owner
    // is tilted.
    position.z += mEngineZOffset;
    mEngineLight->SetPosition(position);
    mEngineLight->SetRotationMatrix(mRotation);
}

void ELightSource::CreateEngineLight()
{
    // Any earlier light is dropped first, so when a condition below fails, the lamp ends up
    // without an engine light.
    RemoveEngineLight();
    if (!mEnabled || mDef == nullptr || !mDef->mVisionLight || mDef->mVisionLightIntensity <= 1.0f)
        return;
    const int32_t detail = LightingDetail();
    // With detail 5 every type passes; with 3 or 4 only type 2 does; with 2 or less none does.
    if (detail != kFullLightingDetail && !(detail > kBlueLightDetail && mDef->mLightType == kLightTypeBlue))
        return;
    // The definition's intensity serves as the radius of the point light, as the SetRadius call in
    // Refresh shows. The light starts at the bare position, and PlaceEngineLight then applies
    // offset and rotation.
    mEngineLight =
        kit::LightSource::Create(kit::LightType::Point, mPosition, mDef->mVisionLightIntensity, 1.0f);
    PlaceEngineLight();
    UpdateColor();
    mEngineLight->SetMultiplier(1.0f);
    // Coronas are drawn through the icon renderer, so the kit's own is switched off to avoid a
    // second one.
    mEngineLight->SetCorona(false);
    mEngineLight->SetLensFlares(false);
    mEngineLight->SetCastShadows(false);
    mEngineLight->SetAttenuation(1);
    mEngineLight->SetAttenuationTexture("atten/smooth.dds");
    // a new engine light shows what the lamp shows now
    mEngineLight->SetEnabled(mOn);
}

// ------------------------------------------------------------- registrations

void ELightSource::BuildTexturePaths()
{
    if (mDef == nullptr)
        return;
    mLightmapPath = BLString("Lightmaps/") + mDef->mLightMap;
    mCoronaPath = BLString("Coronas/") + mDef->mCoronaTexture;
    BuildPolygonTextures("Lightmaps/");
}

void ELightSource::BuildPolygonTextures(const char* polygonFolder)
{
    mPolygonTextures.clear();
    if (mDef == nullptr)
        return;
    // One texture per lit polygon, in the same order: the index in this list is what the renderer
    // receives as the polygon's index.
    for (const auto& polygon : mDef->mLitPolygons)
        mPolygonTextures.push_back(BLString(polygonFolder) + polygon->mTexture);
}

void ELightSource::ComputeNoGlow()
{
    // The glow is left out where a real engine light does its work: an actor's radiating light in
    // a running game, at full detail, with an intensity that CreateEngineLight accepts.
    // RegisterIcons reads the flag, so this has to run before it.
    mNoGlow = RunningGame() != nullptr && mOwner != nullptr && mOwner->GetType() == kActorObject &&
              mDef != nullptr && mDef->mRadiate && mDef->mVisionLight && mDef->mVisionLightIntensity > 1.0f &&
              LightingDetail() == kFullLightingDetail;
}

void ELightSource::RegisterIcons()
{
    // The engine light does not depend on the icon renderer, so it is made before the renderer is
    // looked up.
    CreateEngineLight();
    if (mDef == nullptr || !mEnabled)
        return;
    EIconRenderer* renderer = IconRenderer();
    if (mDef->mRadiate && !mNoGlow && renderer != nullptr)
        renderer->Register(this, mLightmapPath, BLString("fakelight"), kKindGlow, -1);
    if (mDef->mPolygon)
    {
        // Sized even without a renderer, so there is one bound for each lit polygon.
        mPolygonBounds.resize(mDef->mLitPolygons.size());
        for (size_t i = 0; i < mPolygonTextures.size() && renderer != nullptr; ++i)
        {
            // The whole path is compared, folder included and case ignored; this one texture gets
            // the window effect.
            const char* effect = mPolygonTextures[i].EqualsNoCase("Lightmaps/rectangle2.tga")
                                     ? "fakelight_window"
                                     : "fakelight";
            renderer->Register(this, mPolygonTextures[i], BLString(effect), kKindLitPolygon,
                               static_cast<int32_t>(i));
        }
    }
    if (mDef->mCorona && renderer != nullptr)
        renderer->Register(this, mCoronaPath, BLString("light_corona"), kKindCorona, -1);
}

void ELightSource::UnregisterIcons()
{
    EIconRenderer* renderer = IconRenderer();
    if (renderer == nullptr)
        return;
    // Goes by the cached flags and stored paths, not the definition, which may have been edited
    // since the icons were registered.
    if (mCachedRadiate)
        renderer->Unregister(this, mLightmapPath);
    if (mCachedCorona)
        renderer->Unregister(this, mCoronaPath);
    for (const BLString& texture : mPolygonTextures)
        renderer->Unregister(this, texture);
}

void ELightSource::Refresh()
{
    if (mDef == nullptr)
        return;
    EIconRenderer* renderer = IconRenderer();

    const BLString lightmap = BLString("lightmaps/") + mDef->mLightMap;
    // The comparison must ignore case: BuildTexturePaths writes the folder with a capital and the
    // path here does not, so an exact comparison would report a change when there was none.
    if (lightmap.NotEqualsNoCase(mLightmapPath))
    {
        // The old path has to be unregistered before it is overwritten, since the renderer is told
        // by path which icon to drop.
        if (mCachedRadiate && renderer != nullptr)
            renderer->Unregister(this, mLightmapPath);
        mLightmapPath = lightmap;
        if (mDef->mRadiate && !mNoGlow && renderer != nullptr)
            renderer->Register(this, mLightmapPath, BLString("fakelight"), kKindGlow, -1);
    }
    const BLString corona = BLString("coronas/") + mDef->mCoronaTexture;
    if (corona.NotEqualsNoCase(mCoronaPath))
    {
        if (mCachedCorona && renderer != nullptr)
            renderer->Unregister(this, mCoronaPath);
        mCoronaPath = corona;
        if (mDef->mCorona && renderer != nullptr)
            renderer->Register(this, mCoronaPath, BLString("light_corona"), kKindCorona, -1);
    }

    // Polygon edits are recognised by the revision number instead of by comparing the polygons.
    // The old textures are unregistered before the list is rebuilt.
    if (mDef->mPolygonRevision != mCachedPolygonRevision)
    {
        mPolygonBounds.clear();
        if (mCachedHasPolygons && renderer != nullptr)
        {
            for (const BLString& texture : mPolygonTextures)
                renderer->Unregister(this, texture);
        }
        BuildPolygonTextures("lightmaps/");
        if (mDef->mPolygon && renderer != nullptr)
        {
            for (size_t i = 0; i < mPolygonTextures.size(); ++i)
                renderer->Register(this, mPolygonTextures[i], BLString("fakelight"), kKindLitPolygon,
                                   static_cast<int32_t>(i));
        }
        mPolygonBounds.resize(mDef->mLitPolygons.size());
        ApplyPlacement();
        mCachedPolygonRevision = mDef->mPolygonRevision;
    }

    if (mDef->mRadiate != mCachedRadiate || mDef->mCorona != mCachedCorona ||
        mDef->mBillboard != mCachedBillboard || mDef->mPolygon != mCachedHasPolygons)
    {
        mCachedRadiate = mDef->mRadiate;
        mCachedCorona = mDef->mCorona;
        mCachedBillboard = mDef->mBillboard;
        mCachedHasPolygons = mDef->mPolygon;
        ApplyPlacement();
    }
    // mCachedOffset holds the unrotated offset and is the one to compare; mCoronaOffset is already
    // rotated and would differ for any turned owner.
    if (mDef->mCorona && !mDef->mOffset.IsNear(mCachedOffset, 0.0f))
    {
        mCachedOffset = mDef->mOffset;
        mCoronaOffset = mRotation * mDef->mOffset;
    }
    if (mDef->mRadiate || mDef->mBillboard)
    {
        for (size_t k = 0; k < mCachedPoints.size(); ++k)
            mCachedPoints[k] = mDef->mPoints[k];
    }
    if (mDef->mColor != mCachedColor)
    {
        mCachedColor = mDef->mColor;
        UpdateColor();
    }

    // Happens once: the flag is cleared by day as well, so a light first refreshed in daylight
    // gets no random state. At night it starts randomly lit or dark, which keeps such lights from
    // switching together.
    if (mDef->mLightVisibility == 2 && mRandomStart)
    {
        mRandomStart = false;
        const Clock now = SceneClock();
        if (now > mEveningTime || now < mMorningTime)
        {
            mFlickerTimer = NextFlickerTime();
            mOn = BLRand() > 16384;
        }
    }

    // CreateEngineLight may decline, for example at low detail, and is then tried again at each
    // Refresh.
    if (mDef->mVisionLight && mEngineLight == nullptr)
        CreateEngineLight();
    else if (!mDef->mVisionLight)
        RemoveEngineLight();
    if (mDef->mVisionLightIntensity != mEngineIntensity)
    {
        mEngineIntensity = mDef->mVisionLightIntensity;
        if (mEngineLight != nullptr)
            mEngineLight->SetRadius(mEngineIntensity);
    }
    // The z offset is not in the record, so after a load this is the step that takes it from the
    // definition.
    if (mDef->mVisionLightZOffset != mEngineZOffset)
    {
        mEngineZOffset = mDef->mVisionLightZOffset;
        PlaceEngineLight();
    }
}

// ---------------------------------------------------------------- save record

bool ELightSource::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    // The order of these calls is the record's format. SerializeFrom reads the same fields in the
    // same order, so a field added or moved here must be added or moved there too.
    archive->PutBool(mEnabled);
    // Tells the reader whether a definition follows; an empty light writes none.
    archive->PutBool(mDef != nullptr);
    if (mDef != nullptr)
        mDef->SerializeTo(archive);
    archive->PutInt(mBaseIntensity);
    archive->PutInt(mIntensity);
    archive->PutFloat(mCoronaVisibility);
    archive->PutBool(mCachedRadiate);
    archive->PutBool(mCachedCorona);
    archive->PutBool(mCachedBillboard);
    archive->PutBool(mCachedHasPolygons);
    // Not in the order of the type numbers: brake, blue, special, then headlight, which is types
    // 1, 2, 4, 3.
    archive->PutBool(mBrakeSwitch);
    archive->PutBool(mBlueSwitch);
    archive->PutBool(mSpecialSwitch);
    archive->PutBool(mHeadlightSwitch);
    archive->PutInt(mTrafficPhase);
    WriteVector(archive, mPosition);
    WriteVector(archive, mEulerAngles);
    WriteVector(archive, mCoronaOffset);
    WriteVector(archive, mCachedOffset);
    archive->PutMatrix3x3(mRotation.m);
    archive->PutMatrix3x3(mBillboardRotation.m);
    WriteVector(archive, mReservedA[0]);
    WriteVector(archive, mReservedA[1]);
    archive->PutInt(mLastSunFactor);
    for (const Clock* time : {&mMorningTime, &mEveningTime})
    {
        for (int32_t value : *time)
            archive->PutInt(value);
    }
    archive->PutFloat(mFlickerTimer);
    archive->PutBool(mOn);
    archive->PutBool(mRandomStart);
    archive->PutCount(static_cast<uint32_t>(mPolygonBounds.size()));
    for (const auto& bound : mPolygonBounds)
    {
        WriteVector(archive, bound[0]);
        WriteVector(archive, bound[1]);
    }
    archive->PutFloat(mFlashPhase);
    WriteVector(archive, mReservedB[0]);
    WriteVector(archive, mReservedB[1]);
    WriteVector(archive, mGlowOffset);
    archive->PutInt(mBlinkerState);
    archive->PutBool(mOwnerFlag);
    // An unsigned 32-bit value, stored with the call used for counts; the reader likewise takes it
    // with Count.
    archive->PutCount(mCachedColor);
    archive->PutFloat(mCoronaRadius);
    archive->PutFloat(mPolygonRadius);
    archive->PutFloat(mGlowRadius);
    archive->PutFloat(mEngineIntensity);
    // The owner is stored by identifier, with -1 for none.
    archive->PutInt(mOwner != nullptr ? mOwner->GetId() : -1);
    return true;
}

bool ELightSource::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Everything is read into locals first, and members change only once the whole record has been
    // read. A failed read returns false and leaves the light as it was.
    Reader in(archive);
    bool enabled = mEnabled;
    bool hasDefinition = false;
    std::unique_ptr<PrototypeLight> definition;
    in.Bool(enabled);
    in.Bool(hasDefinition);
    if (in.Ok() && hasDefinition)
    {
        definition = std::make_unique<PrototypeLight>();
        if (!definition->SerializeFrom(archive))
            in.Fail();
    }
    int32_t intensities[2] = {0, 0};
    for (int32_t& value : intensities)
        in.Int(value);
    float coronaVisibility = 0.0f;
    in.Float(coronaVisibility);
    bool cached[4] = {false, false, false, false};
    for (bool& flag : cached)
        in.Bool(flag);
    bool switches[4] = {false, false, false, false};
    for (bool& flag : switches)
        in.Bool(flag);
    int32_t trafficPhase = 0;
    in.Int(trafficPhase);
    kit::Vector vectors[4];
    for (kit::Vector& value : vectors)
        in.Vector(value);
    kit::Matrix3 rotation;
    kit::Matrix3 billboardRotation;
    in.Matrix(rotation);
    in.Matrix(billboardRotation);
    std::array<kit::Vector, 2> reservedA;
    in.Vector(reservedA[0]);
    in.Vector(reservedA[1]);
    int32_t lastSunFactor = 0;
    in.Int(lastSunFactor);
    Clock morning{};
    Clock evening{};
    for (Clock* time : {&morning, &evening})
    {
        for (int32_t& value : *time)
            in.Int(value);
    }
    float flickerTimer = 0.0f;
    in.Float(flickerTimer);
    bool on = false;
    bool randomStart = false;
    in.Bool(on);
    in.Bool(randomStart);
    uint32_t boundCount = 0;
    in.CountOf(boundCount, kBoundBytes);
    std::vector<std::array<kit::Vector, 2>> bounds;
    // The loop ends at the first failed read, so a wrong count cannot keep adding bounds.
    for (uint32_t k = 0; in.Ok() && k < boundCount; ++k)
    {
        std::array<kit::Vector, 2> bound;
        in.Vector(bound[0]);
        in.Vector(bound[1]);
        bounds.push_back(bound);
    }
    float flashPhase = 0.0f;
    in.Float(flashPhase);
    std::array<kit::Vector, 2> reservedB;
    in.Vector(reservedB[0]);
    in.Vector(reservedB[1]);
    kit::Vector glowOffset;
    in.Vector(glowOffset);
    int32_t blinkerState = 0;
    in.Int(blinkerState);
    bool ownerFlag = false;
    in.Bool(ownerFlag);
    uint32_t cachedColor = 0;
    in.Count(cachedColor);
    float radii[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (float& value : radii)
        in.Float(value);
    int32_t ownerId = -1;
    in.Int(ownerId);
    if (!in.Ok())
        return false;

    // Must come before the assignments: UnregisterIcons needs the old cached flags and paths, and
    // after them the old icons could no longer be named.
    RemoveEngineLight();
    UnregisterIcons();
    mEnabled = enabled;
    mDef = std::move(definition);
    mBaseIntensity = intensities[0];
    mIntensity = intensities[1];
    mCoronaVisibility = coronaVisibility;
    mCachedRadiate = cached[0];
    mCachedCorona = cached[1];
    mCachedBillboard = cached[2];
    mCachedHasPolygons = cached[3];
    mBrakeSwitch = switches[0];
    mBlueSwitch = switches[1];
    mSpecialSwitch = switches[2];
    mHeadlightSwitch = switches[3];
    mTrafficPhase = trafficPhase;
    mPosition = vectors[0];
    mEulerAngles = vectors[1];
    mCoronaOffset = vectors[2];
    mCachedOffset = vectors[3];
    mRotation = rotation;
    mBillboardRotation = billboardRotation;
    mReservedA = reservedA;
    mLastSunFactor = lastSunFactor;
    mMorningTime = morning;
    mEveningTime = evening;
    mFlickerTimer = flickerTimer;
    mOn = on;
    mRandomStart = randomStart;
    mPolygonBounds = std::move(bounds);
    mFlashPhase = flashPhase;
    mReservedB = reservedB;
    mGlowOffset = glowOffset;
    mBlinkerState = blinkerState;
    mOwnerFlag = ownerFlag;
    mCachedColor = cachedColor;
    mCoronaRadius = radii[0];
    mPolygonRadius = radii[1];
    mGlowRadius = radii[2];
    mEngineIntensity = radii[3];
    // a light read by an object stays with it; an ownerless one finds its
    // owner by identifier
    if (mOwner == nullptr && ownerId != -1)
    {
        // The lookup succeeds only if the owner is already in the scene; otherwise the light stays
        // ownerless. The type test is what makes the cast to EGenericObject valid. ComputeNoGlow
        // reads the owner, so this has to come first.
        const EScene* scene = EScene::GetInstance();
        EActor* actor = scene != nullptr ? scene->GetActor(ownerId) : nullptr;
        if (actor != nullptr && IsGenericActorType(actor->GetType()))
            mOwner = static_cast<EGenericObject*>(actor);
    }

    // With the cached revision at 0, Refresh rebuilds the polygon icons for a definition whose
    // revision is anything else.
    mCachedPolygonRevision = 0;
    // BuildTexturePaths returns early for an empty light, which would otherwise keep the textures
    // of its former definition.
    mPolygonTextures.clear();
    BuildTexturePaths();
    ComputeNoGlow();
    RegisterIcons();
    // For a light with a corona this replaces the offset just read with one computed from the
    // rotation and the definition.
    ApplyPlacement();
    // Runs in the game as well as in the editor, and fills in what the record lacks, such as the
    // cached points.
    Refresh();
    return true;
}
