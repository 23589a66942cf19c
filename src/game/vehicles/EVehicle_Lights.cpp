// The vehicle's siren, its light switching (parking, brake lights, hazard
// blinkers), the base-slot number shown over it while voice control is on,
// and the status bar over a selected vehicle.

#include "audio/AHelper.h"
#include "game/controller/GameQueries.h"
#include "game/map/ELightSource.h"
#include "game/objects/EObject.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{

// The number icons and the bar draw over the 3D view with this hook.
constexpr uint32_t kOverlayRenderHook = 0x200000u;
constexpr int32_t kNumberIconOrder = -2;
constexpr int32_t kEnergyBarOrder = -1;
// The number label's colour, and its stem's.
constexpr uint8_t kLabelRed = 220;
constexpr uint8_t kLabelGreen = 226;
constexpr uint8_t kLabelBlue = 0;
constexpr uint8_t kLabelAlpha = 255;
// The editor's display flag that hides the status bars.
constexpr uint32_t kEditorHidesStatusBars = 0x8000u;
// Below this share of its maximum energy (or while its car fire burns) the
// bar shows how far the fire is from exploding the vehicle.
constexpr float kLowEnergyShare = 0.1f;
constexpr float kBarLength = 40.0f;
// The hazard blinkers: both sides at once.
constexpr int32_t kBlinkBoth = 3;
// Icon slots: tens (or only) digit, units digit, voice icon, frame.
constexpr int32_t kFirstDigit = 0;
constexpr int32_t kSecondDigit = 1;
constexpr int32_t kVoiceIcon = 2;
constexpr int32_t kFrame = 3;

uint32_t Rgba(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    // Red lands in the lowest byte and alpha in the highest, so the label colour 220, 226, 0, 255
    // packs to 0xFF00E2DC.
    return red | (green << 8) | (blue << 16) | (alpha << 24);
}

bool VoiceControlOn()
{
    // The handle is static, so it is built on the first call and reused afterwards. A variable
    // that does not exist counts as voice control being off.
    static ConsoleVarHandle setting("k7_voiceactive");
    const ConsoleVar* var = setting.Get();
    return var != nullptr && var->GetBool();
}

bool FileExists(const BLWString& path)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    // Without a file system the answer is false, the same as for a missing file, so callers take
    // their fallback path.
    return files != nullptr && files->Exists(path, true);
}

// A sample file that a record names is played only from the program's own
// data devices.
bool IsDataDevicePath(const BLWString& path)
{
    // Case is ignored, and the lengths 5 and 4 match the prefixes with their colons. A path that
    // starts with a drive letter or a plain folder name fails here, and PlaySiren then uses the
    // sample for the vehicle's type.
    return path.Left(5).EqualsNoCase(u"base:") || path.Left(4).EqualsNoCase(u"mod:");
}

void HideMask(EScreenMask* mask)
{
    if (mask != nullptr)
        mask->Hide();
}

void ShowMask(EScreenMask* mask)
{
    if (mask != nullptr)
        mask->Show();
}

BLWString DigitTexture(int32_t digit)
{
    std::u16string path = u"mod:Textures/number";
    // One character is appended, so the argument must be 0 to 9: 7 gives
    // "mod:Textures/number7.dds". SetBaseSlot splits a two-digit slot before it calls this.
    path.push_back(static_cast<char16_t>(u'0' + digit));
    path += u".dds";
    return BLWString(path.c_str());
}

// The model's collision box at the entity, the actor box without a model;
// false when there is neither.
bool GetEntityBox(const EGenericObject& object, kit::Vector& lo, kit::Vector& hi)
{
    const kit::Entity* entity = object.GetEntity();
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    // A model whose box is not valid falls through to the actor box below, just like an entity
    // without a model.
    if (model != nullptr && model->GetCollisionBoundingBox().IsValid())
    {
        const kit::BoundingBox& box = model->GetCollisionBoundingBox();
        const kit::Vector& at = entity->GetPosition();
        // The box is moved to the entity's position but not turned with it, so lo and hi stay
        // aligned to the world axes whatever the vehicle's heading.
        lo = kit::Vector(at.x + box.min.x, at.y + box.min.y, at.z + box.min.z, 1.0f);
        hi = kit::Vector(at.x + box.max.x, at.y + box.max.y, at.z + box.max.z, 1.0f);
        return true;
    }
    if (object.IsBoxEmpty())
        return false;
    lo = object.GetBoxMin();
    hi = object.GetBoxMax();
    return true;
}

} // namespace

// ---- Siren ----

BLWString EVehicle::SirenSampleForType(int32_t type)
{
    switch (type)
    {
    case 1:
    case 2:
    case 3:
    case 101:
    {
        const BLWString file(u"mod:Audio/FX/sirens/Vxsiren03.wav");
        // This group of types checks that its file exists and returns an empty name if it does
        // not; the other groups return their names unchecked.
        return FileExists(file) ? file : BLWString();
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 11:
    case 13:
    case 200:
    case 201:
        return BLWString(u"mod:Audio/FX/sirens/Vxsiren01.wav");
    case 10:
        return BLWString(u"mod:Audio/FX/sirens/Vxsiren05.wav");
    case 14:
    case 15:
    case 17:
    case 18:
    case 300:
        return BLWString(u"mod:Audio/FX/sirens/Vxsiren02.wav");
    case 20:
    case 21:
    case 23:
    case 24:
        return BLWString(u"mod:Audio/FX/sirens/Vxsiren04.wav");
    default:
        // An empty name means that the type has no siren, and PlaySiren then returns without
        // starting a sound.
        return BLWString();
    }
}

// A positive time loops the sample until UpdateSiren has counted it down; zero or a negative time
// plays it once. The handle in mSirenSound decides whether a siren counts as running: values below
// 1 mean none.
void EVehicle::PlaySiren(float seconds)
{
    // a new time restarts a running siren; a single play leaves it running
    if (mSirenSound > 0 && seconds > 0.0f)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSampleLocal(mSirenSound);
        // The handle is dropped even when there was no sound system to stop it with, since the
        // check below would otherwise refuse the new siren.
        mSirenSound = -1;
    }
    if (mSirenSound > 0)
        return;
    // This test comes after the stop above, so a timed request with the blue light off still ends
    // a running siren but starts no new one.
    if (!IsBlueLightOn())
        return;

    // Clamping turns a negative time into 0, which selects the single play, and limits long
    // requests to kMaxSirenSeconds.
    mSirenTime = std::clamp(seconds, 0.0f, kMaxSirenSeconds);
    const bool loop = mSirenTime > 0.0f;

    BLWString file;
    // The vehicle's own sample needs to be set, lie on a data device and exist. If one of these
    // fails, the type's sample takes its place.
    if (!mSirenSoundFile.IsEmpty() && IsDataDevicePath(mSirenSoundFile) && FileExists(mSirenSoundFile))
        file = mSirenSoundFile;
    else
        file = SirenSampleForType(GetFunctionType());
    if (file.IsEmpty())
        return;
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return;
    mSirenSound = sound->PlaySample3D(file, mPosition.x, mPosition.y, mPosition.z, loop);
}

// Runs the siren's countdown, fade and position. It must be called repeatedly while a siren
// sounds, because a looping sample has no end of its own.
void EVehicle::UpdateSiren()
{
    if (mSirenSound < 1)
        return;
    AHelper* channels = AHelper::GetInstance();
    // A single play that has run out is noticed here. Clearing the handle lets the next PlaySiren
    // start a new sample.
    if (channels == nullptr || !channels->IsSampleActive(mSirenSound))
    {
        mSirenSound = -1;
        return;
    }
    // A single play has mSirenTime 0, so it skips the countdown and the fade and runs to the end
    // of its sample.
    if (mSirenTime > 0.0f)
    {
        mSirenTime -= TickSeconds();
        if (mSirenTime <= 0.0f)
        {
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->StopSampleLocal(mSirenSound);
            mSirenSound = -1;
            return;
        }
        // the last second fades out
        if (mSirenTime <= 1.0f)
        {
            // The seconds left serve directly as the volume: with 0.25 s to go the volume is 0.25.
            channels->SetSampleVolume(mSirenSound, mSirenTime);
            channels->UpdateSampleVolume(mSirenSound);
        }
    }
    channels->SetSamplePosition(mSirenSound, mPosition);
}

// ---- Lights ----

void EVehicle::SetLightsOff(bool off)
{
    const uint8_t value = off ? 1 : 0;
    // An unchanged value returns before the light sources are touched, so calling this again does
    // not reapply their states.
    if (mLightsOff == value)
        return;
    mLightsOff = value;
    // the last-sent copy only keeps the value for the delta
    if (IsNetCopy())
        return;

    for (const auto& source : mLights)
    {
        if (source == nullptr)
            continue;
        const auto state = mLightStates.find(source->GetLightId());
        // A light with no recorded state counts as on. One recorded as 0 stays dark when the
        // vehicle's lights come back, because both conditions must hold below.
        const bool stateOn = state == mLightStates.end() || state->second != 0;
        source->SetEnabled(!off && stateOn);
    }
    SetType3LightsState(off ? 0 : 1);
}

void EVehicle::SetBrakeLights(uint8_t on)
{
    EGenericObject::SetBrakeLights(on);
    // Switching on again while the lights are lit sets the time back to 1; switching off clears it
    // at once.
    mBrakeLightTime = on != 0 ? 1.0f : 0.0f;
}

void EVehicle::UpdateLights(bool force)
{
    EGenericObject::UpdateLights(force);
    if (mEquipment == nullptr)
        return;
    // Equipment parts are objects with lights of their own, so the update is passed on to them
    // with the same force flag.
    for (EObject* part : mEquipment->GetParts())
    {
        if (part != nullptr)
            part->UpdateLights(force);
    }
}

void EVehicle::UpdateHazardLights()
{
    if (IsCivilVehicle())
        return;
    // The blinkers run while the vehicle has no actions and stop once it has some. The setter is
    // called just on a change, so the light value is not written again on each update.
    const bool busy = HasActions();
    if (busy && mHazardLights != 0)
        SetHazardLights(false);
    else if (!busy && mHazardLights == 0)
        SetHazardLights(true);
}

void EVehicle::SetHazardLights(bool on)
{
    mHazardLights = on ? 1 : 0;
    // Both sides get one shared value, kBlinkBoth or 0, so they switch together.
    SetType8And9LightValue(on ? kBlinkBoth : 0);
}

// ---- Base slot ----

void EVehicle::SetBaseSlot(int32_t slot)
{
    if (slot == mBaseSlot)
        return;
    // The number is stored even when it is out of range; such a slot simply has no icons, and
    // DrawStatusBar tests the range again before placing them.
    mBaseSlot = slot;
    for (EScreenMask*& icon : mNumberIcons)
    {
        // The vehicle owns these icons. Each pointer is cleared after the delete because the other
        // methods use null to tell that an icon is absent.
        delete icon;
        icon = nullptr;
    }
    if (slot < 1 || slot > 99)
        return;

    // A one-digit slot leaves kSecondDigit null, and PlaceNumberLabel picks the narrower frame
    // from that.
    if (slot < 10)
    {
        mNumberIcons[kFirstDigit] =
            new EScreenMaskTextured(DigitTexture(slot), kOverlayRenderHook, kNumberIconOrder);
    }
    else
    {
        // Slot 47 gives 47 / 10 = 4 here and 47 % 10 = 7 for the second icon; slot 50 gives 5 and
        // 0.
        mNumberIcons[kFirstDigit] =
            new EScreenMaskTextured(DigitTexture(slot / 10), kOverlayRenderHook, kNumberIconOrder);
        mNumberIcons[kSecondDigit] =
            new EScreenMaskTextured(DigitTexture(slot % 10), kOverlayRenderHook, kNumberIconOrder);
    }
    mNumberIcons[kVoiceIcon] = new EScreenMaskTextured(BLWString(u"mod:Textures/voice_vehicle.dds"),
                                                       kOverlayRenderHook, kNumberIconOrder);
    mNumberIcons[kFrame] = new EScreenMask(true, kOverlayRenderHook, kNumberIconOrder);
}

// ---- Status bar ----

void EVehicle::UpdateDisplay(float dt)
{
    (void)dt;
    DrawStatusBar();
}

void EVehicle::HideNumberIcons()
{
    for (EScreenMask* icon : mNumberIcons)
        HideMask(icon);
}

void EVehicle::HideEnergyBar()
{
    HideMask(mEnergyBar);
    HideMask(mEnergyBarFrame);
}

// Gives the screen point that the label and the bar hang from: x from the vehicle's centre, y from
// its highest visible top corner. On false, x and y are left untouched.
bool EVehicle::GetLabelAnchor(float& x, float& y) const
{
    const kit::RenderContext& view = kit::GetMainRenderContext();
    const kit::Vector& at = mEntity->GetPosition();
    float centreX = 0.0f;
    float centreY = 0.0f;
    if (!view.Project2D(kit::Vector(at.x, at.y, GetCenter().z, 1.0f), centreX, centreY))
        return false;

    // the top of the vehicle on the screen: the highest of its box's top
    // corners
    float top = std::numeric_limits<float>::max();
    kit::Vector lo;
    kit::Vector hi;
    if (GetEntityBox(*this, lo, hi))
    {
        const kit::Vector corners[4] = {
            kit::Vector(lo.x, lo.y, hi.z, 1.0f), kit::Vector(hi.x, lo.y, hi.z, 1.0f),
            kit::Vector(lo.x, hi.y, hi.z, 1.0f), kit::Vector(hi.x, hi.y, hi.z, 1.0f)};
        for (const kit::Vector& corner : corners)
        {
            // A corner that cannot be projected is passed over. Screen y grows downwards, so the
            // smallest value is the highest point: 210, 198 and 205 give 198.
            float cx = 0.0f;
            float cy = 0.0f;
            if (view.Project2D(corner, cx, cy))
                top = std::min(top, cy);
        }
    }
    x = centreX;
    // With no box, or with no corner that could be projected, the label hangs from the projected
    // centre instead.
    y = top != std::numeric_limits<float>::max() ? top : centreY;
    return true;
}

void EVehicle::PlaceNumberLabel(float x, float y)
{
    auto place = [](EScreenMask* mask, float left, float top, float right, float bottom)
    {
        if (mask != nullptr)
            mask->SetRect(left, top, right, bottom, kLabelRed, kLabelGreen, kLabelBlue, kLabelAlpha);
    };
    // The icon is 64 by 16 pixels and ends 7 above the anchor, which leaves room for the energy
    // bar in the 5 pixels over y.
    place(mNumberIcons[kVoiceIcon], x - 38.0f, y - 23.0f, x + 26.0f, y - 7.0f);
    place(mNumberIcons[kFirstDigit], x + 23.0f, y - 23.0f, x + 31.0f, y - 7.0f);
    if (mNumberIcons[kSecondDigit] != nullptr)
    {
        // The second digit continues where the first one ends, at x + 31. The frame keeps one
        // pixel around the content, so its right edge moves from x + 32 to x + 40.
        place(mNumberIcons[kSecondDigit], x + 31.0f, y - 23.0f, x + 39.0f, y - 7.0f);
        place(mNumberIcons[kFrame], x - 39.0f, y - 24.0f, x + 40.0f, y - 6.0f);
    }
    else
    {
        place(mNumberIcons[kFrame], x - 39.0f, y - 24.0f, x + 32.0f, y - 6.0f);
    }
    for (EScreenMask* icon : mNumberIcons)
        ShowMask(icon);

    // a stem from the vehicle's middle up to the label
    kit::Vector lo;
    kit::Vector hi;
    // Without a box the half height is 0 and the stem starts at the entity's own position.
    const float halfHeight = GetEntityBox(*this, lo, hi) ? (hi.z - lo.z) * 0.5f : 0.0f;
    const kit::Vector& at = mEntity->GetPosition();
    float stemX = 0.0f;
    float stemY = 0.0f;
    if (!kit::GetMainRenderContext().Project2D(kit::Vector(at.x, at.y, at.z + halfHeight, 1.0f), stemX,
                                               stemY))
        return;
    int32_t width = 0;
    int32_t height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    // The lower bound is included and the upper is not: with a width of 1024, 0 passes and 1024
    // fails.
    auto onScreen = [](float value, int32_t size)
    { return value >= 0.0f && value < static_cast<float>(size); };
    const float labelBottom = y - 7.0f;
    // The stem is left out whole, not clipped, when one of its ends is off the screen. The label
    // itself has already been placed and shown.
    if (!onScreen(x, width) || !onScreen(labelBottom, height) || !onScreen(stemY, height))
        return;
    // The stem's point can lie above or below the label's bottom edge, so the two are sorted to
    // give the quad a top and a bottom.
    kit::GetRenderer().DrawSolidQuad(x - 0.5f, std::min(stemY, labelBottom), x + 0.5f,
                                     std::max(stemY, labelBottom),
                                     Rgba(kLabelRed, kLabelGreen, kLabelBlue, kLabelAlpha));
}

void EVehicle::PlaceEnergyBar(float x, float y)
{
    float fraction = 0.0f;
    uint8_t frame[3] = {0, 0, 0};
    uint8_t fill[3] = {0, 0, 0};
    // The comparison is strict: with a maximum of 200, an energy of 20 takes the red branch, while
    // 21 is green with a fraction of 0.105.
    if (mCarFireActive == 0 && mEnergy > kLowEnergyShare * mMaxEnergy)
    {
        // The test keeps a maximum of 0 from dividing by zero and gives an empty bar.
        fraction = mMaxEnergy != 0.0f ? mEnergy / mMaxEnergy : 0.0f;
        frame[0] = 40, frame[1] = 140, frame[2] = 40;
        fill[0] = 80, fill[1] = 250, fill[2] = 80;
    }
    else
    {
        // how far the car fire is from its explosion
        fraction = (kMaxFireIntensity - mFireIntensity) / kMaxFireIntensity;
        frame[0] = 140, frame[1] = 40, frame[2] = 40;
        fill[0] = 250, fill[1] = 80, fill[2] = 80;
    }
    // The clamp keeps the fill inside its frame. At 0.5 the fill is 20 pixels long and ends
    // exactly at x.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Both masks are used without a null test, so they must exist by now; DrawStatusBar creates
    // them before it calls this.
    mEnergyBarFrame->SetRect(x - 21.0f, y - 5.0f, x + 21.0f, y, frame[0], frame[1], frame[2], 150);
    mEnergyBar->SetRect(x - 20.0f, y - 4.0f, x - 20.0f + kBarLength * fraction, y - 1.0f, fill[0], fill[1],
                        fill[2], 170);
    mEnergyBarFrame->Show();
    mEnergyBar->Show();
}

void EVehicle::DrawStatusBar()
{
    // The highlight is updated before the entity test, so it is also handled for a vehicle that
    // has no entity.
    UpdateTargetHighlight();
    if (mEntity == nullptr)
        return;

    const bool hidden = IsHidden();
    const bool voice = VoiceControlOn();
    if (hidden || !voice)
        HideNumberIcons();
    // Leaving the visible cells hides the bars here but not the number icons, which depend on
    // voice control and on the vehicle being hidden.
    if (hidden || !IsOnVisibleCell())
    {
        HideEnergyBar();
        HideMask(mHeatBar.get());
        HideMask(mHeatBarBack.get());
    }
    if (hidden || !kit::GetMainRenderContext().IsEntityVisible(*mEntity))
        return;

    // the frame first: masks draw in the order they were made
    if (mEnergyBarFrame == nullptr)
        mEnergyBarFrame = new EScreenMask(true, kOverlayRenderHook, kEnergyBarOrder);
    if (mEnergyBar == nullptr)
        mEnergyBar = new EScreenMask(false, kOverlayRenderHook, kEnergyBarOrder);

    float x = 0.0f;
    float y = 0.0f;
    if (!GetLabelAnchor(x, y))
    {
        // behind the camera there is nowhere to hang anything
        HideNumberIcons();
        HideEnergyBar();
        return;
    }

    // The range matches the one in SetBaseSlot, which makes icons for slots 1 to 99.
    if (mBaseSlot >= 1 && mBaseSlot <= 99 && voice)
        PlaceNumberLabel(x, y);

    const bool inGame = RunningGame() != nullptr && !IsEditorMode();
    bool barShown = inGame && IsSelected();
    if (IsEditorMode())
    {
        const EditorHooks& editor = GetEditorHooks();
        // The hook may be unset. The flags are then 0, and the bars are shown.
        const uint32_t flags = editor.displayFlags ? editor.displayFlags() : 0;
        // In the editor the display flag alone decides, whether the vehicle is selected or not.
        barShown = (flags & kEditorHidesStatusBars) == 0;
    }
    if (barShown)
    {
        PlaceEnergyBar(x, y);
        if (inGame)
            UpdateHeatBar();
        return;
    }
    // a burning vehicle that is not selected shows its heat instead
    if (IsBurning())
        UpdateHeatBar();
    // Reached when the bar is not wanted, for example after the vehicle was deselected; the masks
    // would otherwise stay on the screen.
    HideEnergyBar();
}
