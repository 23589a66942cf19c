// The person's status display: the escape icon, the contamination icons and
// the life bar above the person, placed once per frame from its projected
// box.

#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EScreenMask.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <memory>

namespace
{

// Each frame UpdateDisplay runs UpdateStatusDisplay, which hides the contamination and escape
// icons, decides what may be seen, and shows it again at a point projected from the world and
// scaled to GUI units. The person owns the masks, and they can be null until they are first
// needed. The escape and special icons are handled before the early returns, while the life bar
// comes last and needs a valid anchor and both of its masks.
constexpr uint32_t kLifeBarRenderHook = 0x200000u;
constexpr int32_t kLifeBarOrder = -1;
// The editor's display flag that hides the persons' life bars.
constexpr uint32_t kEditorHidesLifeBars = 0x8000u;
// The fill is 14 units long when full.
constexpr float kLifeBarLength = 14.0f;
constexpr uint8_t kLifeBarBackAlpha = 128;
constexpr uint8_t kLifeBarFillAlpha = 170;

void HideMask(EScreenMask* mask)
{
    if (mask != nullptr)
        mask->Hide();
}

// Without a running mission the icons count as switched on.
bool IconDisplayOff()
{
    const EMission* mission = RunningMission();
    return mission != nullptr && mission->IsIconDisplayOff();
}

// Screen pixels to GUI units.
void ScaleToGui(float& x, float& y)
{
    // The scale comes from an optional hook; when it is not set, the pixel coordinates are used as
    // they are.
    const ObjectHooks& hooks = GetObjectHooks();
    if (!hooks.guiScale)
        return;
    float sx = 1.0f;
    float sy = 1.0f;
    hooks.guiScale(sx, sy);
    x *= sx;
    y *= sy;
}

// The four top corners of the model's collision box at the entity; the
// actor box's without a model. False when there is neither.
bool GetTopCorners(const EGenericObject& object, kit::Vector (&corners)[4])
{
    kit::Vector lo;
    kit::Vector hi;
    const kit::Entity* entity = object.GetEntity();
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model != nullptr && model->GetCollisionBoundingBox().IsValid())
    {
        // The box is only shifted to the entity's position, not rotated with it, so the corners
        // stay aligned to the world axes.
        const kit::BoundingBox& box = model->GetCollisionBoundingBox();
        const kit::Vector& at = entity->GetPosition();
        lo = kit::Vector(at.x + box.min.x, at.y + box.min.y, at.z + box.min.z, 1.0f);
        hi = kit::Vector(at.x + box.max.x, at.y + box.max.y, at.z + box.max.z, 1.0f);
    }
    else if (!object.IsBoxEmpty())
    {
        lo = object.GetBoxMin();
        hi = object.GetBoxMax();
    }
    else
    {
        return false;
    }
    // Corners 0 and 3 must stay diagonal to each other, because PlaceIconOver averages them to
    // find the middle of the top face.
    corners[0] = kit::Vector(lo.x, lo.y, hi.z, 1.0f);
    corners[1] = kit::Vector(hi.x, lo.y, hi.z, 1.0f);
    corners[2] = kit::Vector(lo.x, hi.y, hi.z, 1.0f);
    corners[3] = kit::Vector(hi.x, hi.y, hi.z, 1.0f);
    return true;
}

// The icon rectangle over the point: 16 x 16, its bottom 4 above it.
void SetIconRect(EScreenMask& icon, float x, float y)
{
    // A point at (100, 50) gives a rectangle from (92, 30) to (108, 46).
    icon.SetRect(x - 8.0f, y - 20.0f, x + 8.0f, y - 4.0f, 255, 255, 255, 255);
}

// The icon over the top centre of the object's box, shown; hidden when that
// point does not project.
void PlaceIconOver(EScreenMask& icon, const EGenericObject& object)
{
    // The object's centre is the fallback when it has neither a model box nor an actor box.
    kit::Vector top = object.GetCenter();
    kit::Vector corners[4];
    if (GetTopCorners(object, corners))
        top = kit::Vector((corners[0].x + corners[3].x) * 0.5f, (corners[0].y + corners[3].y) * 0.5f,
                          corners[0].z, 1.0f);
    float x = 0.0f;
    float y = 0.0f;
    if (!kit::GetMainRenderContext().Project2D(top, x, y))
    {
        icon.Hide();
        return;
    }
    // Scaling has to come before the rectangle is built, so that the icon keeps its 16 units at
    // any resolution.
    ScaleToGui(x, y);
    SetIconRect(icon, x, y);
    icon.Show();
}

} // namespace

void EPerson::UpdateDisplay(float dt)
{
    (void)dt;
    UpdateStatusDisplay();
}

// Takes x from the projected centre and y from the highest projected top corner. When the centre
// does not project, it returns false and leaves x and y unchanged.
bool EPerson::GetStatusAnchor(float& x, float& y) const
{
    const kit::RenderContext& context = kit::GetMainRenderContext();
    float cx = 0.0f;
    float cy = 0.0f;
    if (!context.Project2D(GetCenter(), cx, cy))
        return false;
    kit::Vector corners[4];
    if (GetTopCorners(*this, corners))
    {
        for (const kit::Vector& corner : corners)
        {
            float sx = 0.0f;
            float sy = 0.0f;
            // Screen y grows downwards, so the minimum is the highest point. A corner that does
            // not project is skipped and the others still count.
            if (context.Project2D(corner, sx, sy))
                cy = std::min(cy, sy);
        }
    }
    ScaleToGui(cx, cy);
    x = cx;
    y = cy;
    return true;
}

// Death comes first with a full black bar, then remaining energy in green, then the life fraction
// in red, paler for the dying. Energy 30 of 120 gives 0.25, a fill 3.5 units long.
void EPerson::GetLifeBarFill(float& fraction, uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    if (mLifeState == kPersonDead)
    {
        fraction = 1.0f;
        red = green = blue = 0;
        return;
    }
    if (mEnergy > 0.0f)
    {
        fraction = mEnergy / mMaxEnergy;
        red = 80;
        green = 250;
        blue = 80;
        return;
    }
    fraction = GetLifeFraction();
    if (mLifeState == kPersonDying)
    {
        red = 250;
        green = 128;
        blue = 128;
        return;
    }
    red = 250;
    green = 80;
    blue = 80;
}

void EPerson::UpdateStatusDisplay()
{
    UpdateHeatBar();

    const bool inGame = RunningGame() != nullptr;
    const bool onVisibleCell = IsOnVisibleCell();
    // The bar has to be hidden here as well, because the return for hidden or unclassified persons
    // further down does not touch it.
    if (inGame && (IsHidden() || mUnderTreatment == 0 || mClassified == 0 || !onVisibleCell))
    {
        HideMask(mLifeBar.get());
        HideMask(mLifeBarBack.get());
    }
    // Both icons start hidden and are shown again only by the branches below, so an early return
    // leaves no stale icon on screen.
    HideMask(mContaminationIcon.get());
    HideMask(mEscapeIcon.get());

    const bool iconsOff = IconDisplayOff();
    const bool contaminated = IsContaminated();
    if (mEscapeIcon != nullptr && !iconsOff && !contaminated)
    {
        const EVehicle* vehicle = GetVehicle();
        // Inside a civil vehicle it is enough that the vehicle's cell is visible; otherwise the
        // person's own cell decides.
        if (vehicle != nullptr && vehicle->IsCivilVehicle() && vehicle->IsOnVisibleCell())
            PlaceEscapeIcon();
        else if (onVisibleCell)
            PlaceEscapeIcon();
    }
    PlaceSpecialIcon();

    if (IsHidden() || (mClassified == 0 && !contaminated))
        return;

    const bool lying = mLifeState == kPersonDying || mLifeState == kPersonDead;
    if (!onVisibleCell || (lying && mUnderTreatment != 0))
    {
        HideMask(mLifeBar.get());
        HideMask(mLifeBarBack.get());
        HideMask(mContaminationIcon.get());
        HideMask(mEscapeIcon.get());
        return;
    }

    // Both bar masks are created even if the bar stays hidden this frame, because the code below
    // uses them without a null test.
    if (mLifeBarBack == nullptr)
        mLifeBarBack = std::make_unique<EScreenMask>(true, kLifeBarRenderHook, kLifeBarOrder);
    if (mLifeBar == nullptr)
        mLifeBar = std::make_unique<EScreenMask>(false, kLifeBarRenderHook, kLifeBarOrder);
    if (mContaminationIcon != nullptr && !iconsOff)
        mContaminationIcon->Show();

    float x = 0.0f;
    float y = 0.0f;
    if (!GetStatusAnchor(x, y))
    {
        // behind the camera there is nowhere to hang anything
        mLifeBar->Hide();
        mLifeBarBack->Hide();
        HideMask(mContaminationIcon.get());
        HideMask(mEscapeIcon.get());
        return;
    }
    if (mContaminationIcon != nullptr)
        SetIconRect(*mContaminationIcon, x, y);
    // This replaces the rectangle from PlaceEscapeIcon, so the icon hangs from the same anchor as
    // the life bar.
    if (mEscapeIcon != nullptr)
        SetIconRect(*mEscapeIcon, x, y);

    bool barShown = false;
    if (mClassified != 0)
    {
        const EPerson* medic = GetMedic();
        const bool watched = IsSelected() || (medic != nullptr && medic->IsSelected());
        const EditorHooks& editor = GetEditorHooks();
        const uint32_t flags = editor.displayFlags ? editor.displayFlags() : 0;
        // In the game the bar needs treatment under way and either the person or the medic
        // selected. In the editor it shows unless the display flag is set; without the hook the
        // flags are 0 and it shows.
        barShown =
            (mUnderTreatment != 0 && watched) || (IsEditorMode() && (flags & kEditorHidesLifeBars) == 0);
    }
    if (!barShown)
    {
        mLifeBar->Hide();
        mLifeBarBack->Hide();
        return;
    }
    float fraction = 0.0f;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    GetLifeBarFill(fraction, red, green, blue);
    // The background is 16 by 5 units and starts where the icon ends, at y - 4. The fill lies one
    // unit inside it: a fraction of 0.5 reaches from x - 7 to x.
    mLifeBarBack->SetRect(x - 8.0f, y - 4.0f, x + 8.0f, y + 1.0f, 0, 0, 0, kLifeBarBackAlpha);
    mLifeBar->SetRect(x - 7.0f, y - 3.0f, x - 7.0f + kLifeBarLength * fraction, y, red, green, blue,
                      kLifeBarFillAlpha);
    mLifeBarBack->Show();
    mLifeBar->Show();
}

void EPerson::PlaceEscapeIcon()
{
    if (mEscapeIcon == nullptr)
        return;
    const EVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr)
        PlaceIconOver(*mEscapeIcon, *vehicle);
    else
        PlaceIconOver(*mEscapeIcon, *this);
}

void EPerson::PlaceSpecialIcon()
{
    if (mSpecialContaminationIcon == nullptr)
        return;
    // A person in a vehicle or being carried shows no special icon.
    if (GetVehicle() == nullptr && !IsCarried())
        PlaceIconOver(*mSpecialContaminationIcon, *this);
    else
        mSpecialContaminationIcon->Hide();
}

// Outside a running game the life bar is left as it is.
void EPerson::Hide()
{
    EGenericObject::Hide();
    if (RunningGame() == nullptr)
        return;
    if (mLifeBar != nullptr && mLifeBar->IsShown())
        mLifeBar->Hide();
    if (mLifeBarBack != nullptr && mLifeBarBack->IsShown())
        mLifeBarBack->Hide();
}
