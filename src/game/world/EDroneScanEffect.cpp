/*
 * Draws a circular radar sweep on the ground below a drone and makes objects glow and carry a
 * blinking sign as the sweep passes them. Settings come from an XML file into one shared record,
 * which both the scan effect and the highlights read. The effect is placed once by Anchor, then
 * each Update moves its fade and ray angle and rewrites its three meshes, and UpdateSound follows
 * that fade. A highlight is handed a ray angle and compares it with the heading of its object seen
 * from a fixed centre. Both classes hold ids and look the object up in the scene at each step, so
 * they do not depend on its lifetime.
 */
#include "game/world/EDroneScanEffect.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/BLXmlDocument.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/CoreTime.h"
#include "render/RenderUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

const char16_t kSettingsFile[] = u"mod:Specs/firedroneeffects.xml";
const char16_t kScanSound[] = u"mod:Audio/FX/vehicles/firedrone_scan.wav";

// ---------------------------------------------------------------------------
// Settings

// An absent attribute reads 0.
float FloatOf(const BLXmlElement* element, const char* name)
{
    const char16_t* value = element->Attribute(name);
    return value != nullptr ? static_cast<float>(BLWtof(value)) : 0.0f;
}

float MetersOf(const BLXmlElement* element, const char* name)
{
    return RenderUtil::GetInstance()->MetersToWorldUnits(FloatOf(element, name));
}

// Each channel of 0..255 into the colour's float form; values outside are
// held to the range, as the float form would wrap them.
BLColor ReadColor(const BLXmlElement* element)
{
    // A channel of 51 gives 0.2 and one of 300 is held at 1. A missing channel reads 0, so a
    // colour written without "a" is fully transparent.
    const auto channel = [element](const char* name)
    { return std::clamp(FloatOf(element, name) / 255.0f, 0.0f, 1.0f); };
    return BLColor(channel("r"), channel("g"), channel("b"), channel("a"));
}

bool NameIs(const BLXmlElement* element, const char* attribute, const char* value)
{
    // A missing attribute matches nothing, not even an empty value.
    const char16_t* text = element->Attribute(attribute);
    return text != nullptr && BLWString(text).EqualsNoCase(BLWString(value));
}

// "level" as an integer (absent or not a number: 0); -1 outside 0..2.
int32_t LevelOf(const BLXmlElement* element)
{
    int32_t level = 0;
    element->Attribute("level", &level);
    return (level >= 0 && level <= 2) ? level : -1;
}

// Visits direct children only, in document order, so where two elements set the same field the
// later one wins.
template <class Visit>
void ForEachChild(const BLXmlElement* parent, Visit visit)
{
    for (const BLXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        visit(child, BLString(BLWString(child->Value()).ToNarrow()));
    }
}

// An element that is not in the file leaves its field at the default, but one that is there
// without its attribute writes 0.
void ReadRadar(FireDroneEffects& fx, const BLXmlElement* radar)
{
    ForEachChild(radar,
                 [&fx](const BLXmlElement* e, const BLString& name)
                 {
                     if (name.EqualsNoCase("timing"))
                         fx.mDuration = FloatOf(e, "duration");
                     else if (name.EqualsNoCase("color") && NameIs(e, "element", "bg"))
                         fx.mColorBg = ReadColor(e);
                     else if (name.EqualsNoCase("color") && NameIs(e, "element", "scan"))
                         fx.mColorScan = ReadColor(e);
                     else if (name.EqualsNoCase("color") && NameIs(e, "element", "raydown"))
                         fx.mColorRayDown = ReadColor(e);
                 });
}

void ReadHighlighting(FireDroneEffects& fx, const BLXmlElement* highlighting)
{
    // The order fixes the index in mGlowColor, which EDroneScanHighlight::Update picks as 0 for
    // cool, 1 for warm and 2 for burning.
    static const char* const kStates[3] = {"cool", "warn", "burn"};
    ForEachChild(highlighting,
                 [&fx](const BLXmlElement* e, const BLString& name)
                 {
                     if (name.EqualsNoCase("angle"))
                     {
                         // Both angles are in degrees, since GetFactor converts its difference to
                         // degrees before dividing by them.
                         fx.mAngleBefore = FloatOf(e, "before");
                         fx.mAngleAfter = FloatOf(e, "after");
                     }
                     else if (name.EqualsNoCase("intensity"))
                         fx.mGlowMin = FloatOf(e, "min");
                     else if (name.EqualsNoCase("color"))
                     {
                         for (int k = 0; k < 3; ++k)
                         {
                             if (NameIs(e, "state", kStates[k]))
                                 fx.mGlowColor[k] = ReadColor(e);
                         }
                     }
                 });
}

void ReadSigns(FireDroneEffects& fx, const BLXmlElement* signs)
{
    ForEachChild(signs,
                 [&fx](const BLXmlElement* e, const BLString& name)
                 {
                     if (name.EqualsNoCase("size"))
                     {
                         fx.mSignWidth = MetersOf(e, "width");
                         fx.mSignHeight = MetersOf(e, "height");
                     }
                     else if (name.EqualsNoCase("blinklevels"))
                     {
                         fx.mStep1 = FloatOf(e, "step1");
                         fx.mStep2 = FloatOf(e, "step2");
                     }
                     else if (name.EqualsNoCase("blinking") || name.EqualsNoCase("color"))
                     {
                         // The level indexes arrays of three, so an element with a bad level is
                         // dropped before anything is written.
                         const int32_t level = LevelOf(e);
                         if (level < 0)
                             return;
                         if (name.EqualsNoCase("color"))
                         {
                             fx.mSignColor[level] = ReadColor(e);
                             return;
                         }
                         fx.mBlinkDuration[level] = FloatOf(e, "duration");
                         fx.mBlinkIntensity[level] = FloatOf(e, "intensity");
                     }
                 });
}

// ---------------------------------------------------------------------------
// Meshes

float Frac(float x)
{
    // Rounding down, not toward zero, keeps negative input in range too: -0.25 gives 0.75.
    return x - std::floor(x);
}

// The scale of a colour's alpha: alpha * scale / 255, whole.
BLColor WithAlpha(const BLColor& color, int32_t scale)
{
    // Alpha 200 at scale 127 gives 25400 / 255, cut to 99. The clamp is needed because the scale
    // can go negative: a sign's brightness does so when its blink intensity is above 1.
    BLColor c = color;
    c.SetAlpha(static_cast<uint8_t>(std::clamp(int32_t(color.GetAlpha()) * scale / 255, 0, 255)));
    return c;
}

// Fills 24 bytes: five floats, then the colour as blue, green, red, alpha. The offsets must agree
// with EffectLayout, and the copy by memcpy asks no alignment of the target.
void PutVertex(uint8_t* at, float x, float y, float z, float u, float v, const BLColor& c)
{
    const float values[5] = {x, y, z, u, v};
    std::memcpy(at, values, sizeof(values));
    at[20] = c.GetBlue();
    at[21] = c.GetGreen();
    at[22] = c.GetRed();
    at[23] = c.GetAlpha();
}

kit::VertexLayout EffectLayout()
{
    kit::VertexLayout layout;
    layout.stride = EDroneScanEffect::kVertexSize;
    layout.positionOffset = 0;
    // Three position floats take bytes 0 to 11 and two texture floats bytes 12 to 19, which puts
    // the colour at 20.
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    return layout;
}

std::shared_ptr<kit::Technique> MakeTechnique(const char* effect)
{
    const kit::VideoConfig& video = kit::GetRenderer().GetVideoConfig();
    char parameters[64];
    // Two integers of at most 11 characters bring the text to 42 characters, so the buffer holds
    // it with its end mark.
    std::snprintf(parameters, sizeof(parameters), "gScreenResolution=%d,%d;", video.width, video.height);
    return kit::GetShaderLibraryManager().CreateTechnique(effect, parameters);
}

std::shared_ptr<kit::MeshBuffer> MakeMesh(int32_t vertices, kit::PrimitiveType type, const char* texture,
                                          const std::shared_ptr<kit::Technique>& technique)
{
    auto mesh = std::make_shared<kit::MeshBuffer>();
    mesh->AllocateVertices(EffectLayout(), vertices);
    mesh->SetPrimitiveType(type);
    // a texture that is not there leaves the slot empty; the shape still draws
    mesh->SetBaseTexture(texture);
    mesh->SetDefaultTechnique(technique);
    return mesh;
}

std::shared_ptr<kit::MeshBufferObject> MakeObject(const std::shared_ptr<kit::MeshBuffer>& mesh, int32_t stage,
                                                  int32_t key)
{
    auto object = kit::MeshBufferObject::Create(mesh);
    object->SetVisibleBitmask(1);
    object->SetOrder(stage, key);
    return object;
}

// The highlight's timers advance by this fixed amount per Update, not by frame time, so they keep
// their pace only if Update runs once a tick. At 20 ticks a second it is 0.05.
float TickSeconds()
{
    return 1.0f / k7_tickspersecond.GetFloat();
}

} // namespace

// ---------------------------------------------------------------------------
// FireDroneEffects

FireDroneEffects& FireDroneEffects::Get()
{
    static FireDroneEffects record;
    return record;
}

void FireDroneEffects::Reset()
{
    // Assigns over the one record, so references from Get stay valid. The loaded mark returns to
    // its default along with the settings.
    Get() = FireDroneEffects();
}

bool FireDroneEffects::Load()
{
    FireDroneEffects& fx = Get();
    // Only a complete load sets the mark. After a failure the record keeps its values, and the
    // next call tries the file again.
    if (fx.mLoaded)
        return true;
    BLXmlDocument document;
    if (!document.LoadFile(kSettingsFile))
    {
        ConsolePrintf("?Could not load firedroneeffects.xml");
        return false;
    }
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
    {
        ConsolePrintf("?No root element found in firedroneeffects.xml");
        return false;
    }
    ForEachChild(root,
                 [&fx](const BLXmlElement* section, const BLString& name)
                 {
                     if (name.EqualsNoCase("general"))
                     {
                         ForEachChild(section,
                                      [&fx](const BLXmlElement* e, const BLString& child)
                                      {
                                          if (child.EqualsNoCase("radar"))
                                              fx.mRadius = MetersOf(e, "radius");
                                      });
                     }
                     else if (name.EqualsNoCase("radar"))
                         ReadRadar(fx, section);
                     else if (name.EqualsNoCase("highlighting"))
                         ReadHighlighting(fx, section);
                     else if (name.EqualsNoCase("signs"))
                         ReadSigns(fx, section);
                 });
    fx.mLoaded = true;
    return true;
}

float FireDroneEffects::GetRadius()
{
    // The result of the load is ignored on purpose of the fallback: without the file the answer is
    // the radius already in the record.
    Load();
    return Get().mRadius;
}

// ---------------------------------------------------------------------------
// Sound

namespace
{

DroneScanSound DefaultSound()
{
    // Playback goes through replaceable functions. Without a sound front end play answers 0, which
    // UpdateSound takes for a started sample, so it does not ask again at every step.
    DroneScanSound sound;
    // before the game made the sound front end nothing plays
    sound.play = [](const BLWString& url, const kit::Vector& p, bool loop)
    {
        EGameSound* gameSound = EGameSound::GetInstance();
        return gameSound != nullptr ? gameSound->PlaySample3D(url, p.x, p.y, p.z, loop) : 0;
    };
    sound.stop = [](int32_t handle)
    {
        if (EGameSound* gameSound = EGameSound::GetInstance())
            gameSound->StopSampleLocal(handle);
    };
    // the sound layer has no moving samples yet
    sound.move = [](int32_t, const kit::Vector&) {};
    return sound;
}

} // namespace

DroneScanSound& GetDroneScanSound()
{
    static DroneScanSound sound = DefaultSound();
    return sound;
}

void ResetDroneScanSound()
{
    GetDroneScanSound() = DefaultSound();
}

// ---------------------------------------------------------------------------
// EDroneScanEffect

EDroneScanEffect::EDroneScanEffect(const EVehicle* drone) : mDroneId(drone != nullptr ? drone->GetId() : -1)
{
    FireDroneEffects::Load();
    const auto technique = MakeTechnique("dronescan");
    // The vertex counts given here are the ones Update locks and fills, so the two places must
    // change together. All three meshes share one technique and differ in texture.
    mBgMesh = MakeMesh(4, kit::PrimitiveType::TriangleStrip, "base:textures/DroneScan_BG.dds", technique);
    mScanMesh = MakeMesh(kScanVertices, kit::PrimitiveType::TriangleList,
                         "base:textures/DroneScan_ScanLines.dds", technique);
    mRayMesh =
        MakeMesh(3, kit::PrimitiveType::TriangleList, "base:textures/DroneScan_RayDown.dds", technique);
    mBgObject = MakeObject(mBgMesh, 2048, 0);
    mScanObject = MakeObject(mScanMesh, 2048, -1);
    mRayObject = MakeObject(mRayMesh, 2048, -2);
}

EDroneScanEffect::~EDroneScanEffect() = default;

void EDroneScanEffect::SetVisible(bool visible)
{
    const uint32_t mask = visible ? 1u : 0u;
    mBgObject->SetVisibleBitmask(mask);
    mScanObject->SetVisibleBitmask(mask);
    mRayObject->SetVisibleBitmask(mask);
}

void EDroneScanEffect::Anchor()
{
    EScene* scene = EScene::GetInstance();
    const EVehicle* drone = scene != nullptr ? scene->GetVehicle(mDroneId) : nullptr;
    // An active effect is not placed again, so the scan stays where it was anchored while the
    // drone flies on. Without a drone it stays inactive and a later call can still place it.
    if (mActive || drone == nullptr)
        return;
    const kit::Vector& position = drone->GetPosition();
    const float ground = GetGroundHeightAt(position);
    const kit::Vector anchor(position.x, position.y, ground + 5.0f);
    mBgObject->SetPosition(anchor);
    mScanObject->SetPosition(anchor);
    mRayObject->SetPosition(anchor);
    // Measured from the anchor, not the ground, because the ray's vertices are relative to the
    // anchor. With ground at 20 and the drone at 105 the anchor is at 25 and the height 80.
    mDroneHeight = position.z - (ground + 5.0f);
    mActive = true;
}

void EDroneScanEffect::Update()
{
    const ICoreTime* clock = GetCoreTimeSource();
    // Without a clock the step is 0, so both fade and sweep stand still.
    const float dt = (clock != nullptr ? clock->GetFrameDelta() : 0.0f) * k7_gamespeed.GetFloat();
    mElapsed += dt;
    const float step = dt / kFadeSeconds;
    // The fade runs linearly up while active and down otherwise. A step of a tenth of kFadeSeconds
    // moves it by 0.1.
    mFade = std::clamp(mActive ? mFade + step : mFade - step, 0.0f, 1.0f);
    if (mFade <= 0.0f)
    {
        SetVisible(false);
        return;
    }
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || scene->GetVehicle(mDroneId) == nullptr)
        return;

    const FireDroneEffects& fx = FireDroneEffects::Get();
    // The square root makes the circle grow quickly at first: at a fade of 0.25 it already has
    // half its radius.
    const float b = std::sqrt(mFade) * fx.mRadius;
    // The fade as an alpha scale of 0 to 255, where 0.25 gives 63. The ray angle set next falls
    // from a full turn toward 0 over each sweep, and the wedge and GetFactor both rely on that
    // direction.
    const int32_t u = static_cast<int32_t>(mFade * 255.0f);
    // no sweep time (or no settings yet): the ray stands still at 0
    mRayAngle = fx.mDuration > 0.0f ? (1.0f - Frac(mElapsed / fx.mDuration)) * kBLTwoPi : 0.0f;

    // Each mesh is locked by itself, and one that cannot be locked is left as it was while the
    // others are still updated.
    if (uint8_t* v = mBgMesh->LockVertices(0, 4))
    {
        const BLColor c = WithAlpha(fx.mColorBg, u);
        // The four corners are in strip order, so the two triangles share the diagonal from (-b,
        // -b) to (b, b).
        PutVertex(v + 0 * kVertexSize, -b, b, 0.0f, -1.0f, 1.0f, c);
        PutVertex(v + 1 * kVertexSize, -b, -b, 0.0f, -1.0f, -1.0f, c);
        PutVertex(v + 2 * kVertexSize, b, b, 0.0f, 1.0f, 1.0f, c);
        PutVertex(v + 3 * kVertexSize, b, -b, 0.0f, 1.0f, -1.0f, c);
        mBgMesh->UnlockVertices();
    }

    if (uint8_t* v = mScanMesh->LockVertices(0, kScanVertices))
    {
        // Two triangles per cell, each corner given as a step along the segment and a step along
        // the ring. Every cell writes six vertices, so kScanVertices must be at least kRings *
        // kSegments * 6 or the writes run past the lock.
        static const int32_t kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
        uint8_t* at = v;
        for (int32_t i = 0; i < kRings; ++i)
        {
            for (int32_t j = 0; j < kSegments; ++j)
            {
                for (const auto& corner : kCorners)
                {
                    // q runs from 0 at the ray to 1 at the far edge of the wedge. r grows by a
                    // quarter per ring and reaches 1 at the outer edge of the fourth.
                    const float q = static_cast<float>(j + corner[0]) / static_cast<float>(kSegments);
                    const float r = static_cast<float>(i + corner[1]) * 0.25f;
                    // The wedge covers 0.4 of a turn, 144 degrees, on the side of larger angles.
                    // As the ray angle falls with time, that is the side already swept, so the
                    // wedge trails the ray.
                    const float angle = q * 0.4f * kBLTwoPi + mRayAngle;
                    // Leaves a hole of a tenth of the radius in the middle; r = 0.5 lies at 0.55
                    // of the radius.
                    const float s = b * (0.1f + 0.9f * r);
                    BLColor c = fx.mColorScan;
                    const float alpha = static_cast<float>(fx.mColorScan.GetAlpha()) / 255.0f *
                                        static_cast<float>(u) * (1.0f - q);
                    // Alpha fades out along the trail: colour alpha 204, fade scale 127 and q =
                    // 0.5 give 0.8 * 127 * 0.5 = 50.8, stored as 50. The cast selects the byte
                    // form of SetAlpha, where highlights pass a float of 0 to 1.
                    c.SetAlpha(static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f)));
                    PutVertex(at, s * std::cos(angle), s * std::sin(angle), 0.0f, q, r, c);
                    at += kVertexSize;
                }
            }
        }
        mScanMesh->UnlockVertices();
    }

    if (uint8_t* v = mRayMesh->LockVertices(0, 3))
    {
        // The corners make an upright triangle along the ray: the outer rim at anchor level, the
        // inner end at anchor level, and the inner end at the drone's height. The inner end lies
        // at a tenth of the radius.
        static const float kCorners[3][2] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        const BLColor c = WithAlpha(fx.mColorRayDown, u);
        for (int k = 0; k < 3; ++k)
        {
            const float cu = kCorners[k][0];
            const float p = kCorners[k][1];
            const float s = b * (1.0f - 0.9f * p);
            PutVertex(v + k * kVertexSize, s * std::cos(mRayAngle), s * std::sin(mRayAngle),
                      (1.0f - cu) * mDroneHeight, cu, 1.0f - p, c);
        }
        mRayMesh->UnlockVertices();
    }
    // Shown only after the vertices are written, so the first visible frame has the current shape.
    SetVisible(true);
}

void EDroneScanEffect::UpdateSound()
{
    DroneScanSound& sound = GetDroneScanSound();
    // The fade decides here, not the active flag, so the sound lasts until the picture has faded
    // out.
    if (mFade <= 0.0f)
    {
        // faded out: the sample stops, and none starts while invisible
        if (mSound >= 0)
        {
            if (sound.stop)
                sound.stop(mSound);
            // Marks that no sample is held, which lets the next fade-in start a new one.
            mSound = -1;
        }
        return;
    }
    EScene* scene = EScene::GetInstance();
    const EVehicle* drone = scene != nullptr ? scene->GetVehicle(mDroneId) : nullptr;
    if (drone == nullptr)
        return;
    // With no play function the handle becomes 0, so this branch is not taken again until the next
    // fade-out.
    if (mSound == -1)
        mSound = sound.play ? sound.play(BLWString(kScanSound), drone->GetPosition(), true) : 0;
    // The sound is placed at the drone's current position, while the meshes stay at the anchor.
    if (sound.move)
        sound.move(mSound, drone->GetPosition());
}

// ---------------------------------------------------------------------------
// EDroneScanHighlight

EDroneScanHighlight::EDroneScanHighlight(EGenericObject* object, const kit::Vector& dronePosition)
    : mObjectId(object != nullptr ? object->GetId() : -1), mCentre(dronePosition)
{
    FireDroneEffects::Load();
    mSignMesh = MakeMesh(4, kit::PrimitiveType::TriangleStrip, "base:textures/DroneScan_TextBox.dds",
                         MakeTechnique("dronesign"));
    mSignObject = MakeObject(mSignMesh, 0x800000, 0);
    // The destructor takes this flag back, so a highlight must live as long as its object should
    // be marked.
    if (object != nullptr)
        object->SetDroneHighlight(true);
    mHeatTimer = 0.0f;
}

EDroneScanHighlight::~EDroneScanHighlight()
{
    EScene* scene = EScene::GetInstance();
    if (EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr)
        object->SetDroneHighlight(false);
}

float EDroneScanHighlight::GetFactor(float rayAngle) const
{
    EScene* scene = EScene::GetInstance();
    const EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr;
    if (object == nullptr)
        return 0.0f;
    // How far the object's heading lies beyond the ray. Because the ray angle falls, a small
    // difference means the ray has just passed the object, and one near 360 degrees means it is
    // about to arrive.
    float d = HeadingFromVector(object->GetPosition() - mCentre) - rayAngle;
    WrapRadians2Pi(d);
    d *= 180.0f / kBLPi;
    const FireDroneEffects& fx = FireDroneEffects::Get();
    // a side without an angle gives no flare
    const float after = fx.mAngleAfter > 0.0f ? 1.0f - d / fx.mAngleAfter : 0.0f;
    // With 40 degrees after and 20 before, an object at 10 gives 1 - 10 / 40 = 0.75, and one at
    // 350 gives 1 - 10 / 20 = 0.5. Outside both ranges the two values are negative and the result
    // is 0.
    const float before = fx.mAngleBefore > 0.0f ? 1.0f - (360.0f - d) / fx.mAngleBefore : 0.0f;
    const float factor = std::max(after, before);
    return factor > 0.0f ? factor : 0.0f;
}

void EDroneScanHighlight::Update(float rayAngle)
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr;
    if (object == nullptr)
        return;
    // Counted down before the heating test below, so an object still being heated has its full
    // second again in the same step.
    mHeatTimer -= TickSeconds();
    const FireDroneEffects& fx = FireDroneEffects::Get();

    int32_t state = 0;
    QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // A state set by the mission overrides what the object itself shows; 0 means the mission has
    // no say.
    const int32_t forced = mission != nullptr ? mission->GetHeatGlowState(mObjectId) : 0;
    if (forced != 0)
        state = forced;
    else if (object->IsBurning())
        state = kBurning;
    else
    {
        // Keeps the warm state for about a second after heating stops, so short gaps do not make
        // the sign flicker.
        if (object->IsHeating())
            mHeatTimer = 1.0f;
        if (mHeatTimer > 0.0f)
        {
            if (object->GetType() == kActorPerson)
                state = kWarmPerson;
            else
                state = object->GetMaxFireTemperature() > fx.mStep2 ? kWarmHigh : kWarmLow;
        }
    }
    mState = state;

    // An object without a surface shader gets no glow but can still carry a sign.
    if (object->mSurfaceShader)
    {
        BLColor c = fx.mGlowColor[state == kCool ? 0 : (state == kBurning ? 2 : 1)];
        // mGlowMin is the glow away from the ray, and the flare fills the rest: a minimum of 0.2
        // and a factor of 0.5 give 0.6, which the colour's own alpha then scales.
        const float alpha = (fx.mGlowMin + (1.0f - fx.mGlowMin) * GetFactor(rayAngle)) *
                            static_cast<float>(c.GetAlpha()) / 255.0f;
        c.SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        object->mSurfaceShader->SetConstant("GlowColor", c.GetRed() / 255.0f, c.GetGreen() / 255.0f,
                                            c.GetBlue() / 255.0f, c.GetAlpha() / 255.0f);
    }

    // a mission's state outside 1..3 shows no sign either
    const int32_t level = state - 1;
    if (level < 0 || level > 2)
    {
        mSignObject->SetVisibleBitmask(0);
        return;
    }
    // A duration of 0 means no blinking, and the sign stays at full brightness.
    const float duration = fx.mBlinkDuration[level];
    int32_t brightness = 255;
    if (duration > 0.0f)
    {
        // The phase is accumulated instead of derived from a total time, so a change of level
        // alters the pace without a jump in the blink.
        mBlinkPhase = Frac(mBlinkPhase + TickSeconds() / duration);
        // A cosine dip from full brightness: phase 0 gives 255, and phase 0.5 with intensity 0.6
        // gives 255 * 0.4, about 102.
        brightness = static_cast<int32_t>(std::floor(
            255.0f * (1.0f - (1.0f - std::cos(kBLTwoPi * mBlinkPhase)) * 0.5f * fx.mBlinkIntensity[level])));
    }
    mSignObject->SetPosition(object->GetCenter());
    // Taking over the camera's rotation keeps the flat sign turned to the viewer. Without a camera
    // it keeps its last rotation.
    if (const ESceneCamera* camera = scene->GetCamera())
        mSignObject->SetRotation(camera->GetRotationMatrix());
    if (uint8_t* v = mSignMesh->LockVertices(0, 4))
    {
        const float w = fx.mSignWidth;
        const float h = fx.mSignHeight;
        const BLColor c = WithAlpha(fx.mSignColor[level], brightness);
        // The sign lies in its local x = 0 plane, with one lower corner at the object's centre,
        // and extends by its width toward negative y and by its height upward. Only the first
        // 0.625 of the texture's v range is used.
        PutVertex(v + 0 * EDroneScanEffect::kVertexSize, 0.0f, 0.0f, h, 0.0f, 0.0f, c);
        PutVertex(v + 1 * EDroneScanEffect::kVertexSize, 0.0f, 0.0f, 0.0f, 0.0f, 0.625f, c);
        PutVertex(v + 2 * EDroneScanEffect::kVertexSize, 0.0f, -w, h, 1.0f, 0.0f, c);
        PutVertex(v + 3 * EDroneScanEffect::kVertexSize, 0.0f, -w, 0.0f, 1.0f, 0.625f, c);
        mSignMesh->UnlockVertices();
    }
    mSignObject->SetVisibleBitmask(1);
}
