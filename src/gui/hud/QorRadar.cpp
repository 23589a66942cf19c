/*
 * Turns the scene's vehicles, persons, fires and landing places into small pictures on a map,
 * marks where the camera looks, and turns clicks on the map back into world points. While the
 * panel is open, Update runs Refresh: objects get a style and go to AddBlip, which merges them
 * into a near blip or makes one, and Purge then moves the kept blips and pools the rest.
 * WorldToRadar and ButtonToWorld are each other's inverse and need SetWorldBounds first. Map data
 * from the hooks is also kept in g_mapFacts for a radar made later.
 */
#include "gui/hud/QorRadar.h"

#include "game/commands/ECommand.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPRadarEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPolygon.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/OrientedBox.h"
#include "game/persons/EPerson.h"
#include "game/scene/DefaultRadar.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorNavigator.h"
#include "input/InputManager.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr const char* kLayout = "base:gui/radar/radar.xml";
// Both distances are taken from the right edge of the virtual screen, so the panel travels 259 -
// 23 = 236 units between open and closed.
constexpr float kOpenFromRight = 259.0f;
constexpr float kClosedFromRight = 23.0f;
// The view marker's picture is 32 x 32: its corner sits this far from the
// point it marks.
constexpr float kMarkerOffset = -16.0f;
// Played by AddPing along with the blip.
constexpr const char16_t* kPingSound = u"mod:Audio/FX/misc/72_ecg_heartbeat.wav";

// The actor type bits of vehicles and persons.
constexpr int32_t kVehicleKind = 8;
constexpr int32_t kPersonKind = 16;

CQorRadar* g_radar = nullptr;
// The save body's radar record while no in-game radar exists.
DefaultRadar g_standInState;

// What the map load told the radar: the in-game set is made anew after the
// map is loaded, and its new radar takes these over when it is made.
struct MapFacts
{
    BLWString picture;
    bool boundsSet = false;
    // The order is maxX, maxY, minX, minY, the same as the arguments of SetWorldBounds; Create
    // passes the four on by index.
    float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Centres of the bridge install points, each of which a new radar adds as a hidden spot.
    std::vector<kit::Vector> bridgeSpots;
};
MapFacts g_mapFacts;

struct StyleName
{
    const char16_t* name;
    // rows 3 to 13 are accepted in any case
    bool anyCase;
};

// The index of a row is the style number that StyleOfNode returns, so the rows must stay in the
// order of the style constants and of the narrow names in GetStyleName.
constexpr StyleName kStyleNames[CQorRadar::kStyleCount] = {
    {u"teammatevehicle", false},
    {u"teammateperson", false},
    {u"ambulanceVehicle", true},
    {u"ambulancePerson", true},
    {u"fireDeptVehicle", true},
    {u"fireDeptPerson", true},
    {u"policeVehicle", true},
    {u"policePerson", true},
    {u"civilProtectionVehicle", true},
    {u"civilProtectionPerson", true},
    {u"missionSpot", true},
    {u"tfmbSpot", true},
    {u"fgrbSpot", true},
    {u"fire", false},
    {u"injured", false},
    {u"gangster", false},
    {u"border", false},
    {u"mark", false},
    {u"ping", false},
};

// The three pictures of each filter button: rest, hover, pressed while on.
constexpr const char16_t* kFilterPictures[4][3] = {
    {u"base:gui/radar/btn_map-vehicles_down.dds", u"base:gui/radar/btn_map-vehicles_over.dds",
     u"base:gui/radar/btn_map-vehicles.dds"},
    {u"base:gui/radar/btn_map-staff_down.dds", u"base:gui/radar/btn_map-staff_over.dds",
     u"base:gui/radar/btn_map-staff.dds"},
    {u"base:gui/radar/btn_map-fire_down.dds", u"base:gui/radar/btn_map-fire_over.dds",
     u"base:gui/radar/btn_map-fire.dds"},
    {u"base:gui/radar/btn_map-casualty_down.dds", u"base:gui/radar/btn_map-casualty_over.dds",
     u"base:gui/radar/btn_map-casualty.dds"},
};

// The loop stops at the first difference or at the end of a. The texts are equal only if both stop
// at their terminator: "fire" against "fireDeptPerson" stops at 0 against D and fails.
bool SameText(const char16_t* a, const char16_t* b)
{
    for (; *a != 0 && *a == *b; ++a, ++b)
    {
    }
    return *a == *b;
}

UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
}

UIGeneralButton* FindButton(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsGeneralButton() : nullptr;
}

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

// The one clock for blinking and for the refresh interval, so the two can be compared with each
// other.
float Now()
{
    return GetCoreTime();
}

bool IsFreeplay()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsFreeplay();
}

// The running mission asks for the person to be shown as one to rescue.
bool IsHighlightedByMission(const EPerson& person)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // the mission's check only reads the person
    return mission != nullptr && mission->CheckUnit(const_cast<EPerson*>(&person));
}

bool IsNetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

// False without a game, so nothing counts as another player's then.
bool IsOtherPlayers(int32_t owner)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && owner != game->GetLocalPlayerIndex();
}

// Centred on the point, in its parent's pixels.
void Place(UIElement* element, float x, float y)
{
    // An element 16 wide that is placed at x = 100 gets its left edge at 92.
    element->SetPosX(x - element->GetWidth() * 0.5f, false, true);
    element->SetPosY(y - element->GetHeight() * 0.5f, false, true);
}

} // namespace

CQorRadar::CQorRadar()
{
    g_radar = this;
}

CQorRadar::~CQorRadar()
{
    ClearBlips();
    // Since the in-game set is made anew after a map load, a newer radar may already be
    // registered; only this radar's own entry is cleared.
    if (g_radar == this)
        g_radar = nullptr;
}

CQorRadar* CQorRadar::GetInstance()
{
    return g_radar;
}

const char* CQorRadar::GetStyleName(int32_t style)
{
    static const char* const kNarrow[kStyleCount] = {"teammatevehicle",
                                                     "teammateperson",
                                                     "ambulanceVehicle",
                                                     "ambulancePerson",
                                                     "fireDeptVehicle",
                                                     "fireDeptPerson",
                                                     "policeVehicle",
                                                     "policePerson",
                                                     "civilProtectionVehicle",
                                                     "civilProtectionPerson",
                                                     "missionSpot",
                                                     "tfmbSpot",
                                                     "fgrbSpot",
                                                     "fire",
                                                     "injured",
                                                     "gangster",
                                                     "border",
                                                     "mark",
                                                     "ping"};
    // A number outside the table, kNoStyle included, gives an empty text and not null.
    return style >= 0 && style < kStyleCount ? kNarrow[style] : "";
}

int32_t CQorRadar::StyleOfNode(const char16_t* name)
{
    if (name == nullptr)
        return kNoStyle;
    for (int32_t i = 0; i < kStyleCount; ++i)
    {
        const StyleName& entry = kStyleNames[i];
        // "FIREDEPTVEHICLE" finds its row, while "Fire" finds none because that row asks for the
        // exact spelling.
        if (entry.anyCase ? BLWString::CompareNoCase(name, entry.name) == 0 : SameText(name, entry.name))
            return i;
    }
    return kNoStyle;
}

// ---- Styles of objects

int32_t CQorRadar::StyleOf(const EVehicle& vehicle)
{
    if (vehicle.IsHidden())
        return kNoStyle;
    // a wreck, a vehicle a mission or an incident marked as its target, and
    // (only while a freeplay runs) one an incident marked
    if (vehicle.mDestroyed != 0 || vehicle.mIncidentVehicle != 0 || (vehicle.mEventMark && IsFreeplay()))
        return kMissionSpot;
    // Asked after the marks above, so another player's wreck still shows as a mission spot. Civil
    // vehicles go on to the type test whoever owns them.
    if (IsNetworkGame() && IsOtherPlayers(vehicle.GetOwner()) && !vehicle.IsCivilVehicle())
        return kTeammateVehicle;
    // The function type picks the department. The ranges leave gaps: type 19, for example, matches
    // none of them and the vehicle gets no blip.
    const int32_t type = vehicle.GetFunctionType();
    if ((type >= 1 && type <= 4) || (type >= 100 && type <= 102))
        return kCivilProtectionVehicle;
    if ((type >= 5 && type <= 13) || type == 200 || type == 201 || type == 410 || type == 411)
        return kFireDeptVehicle;
    if ((type >= 14 && type <= 18) || (type >= 300 && type <= 303))
        return kPoliceVehicle;
    if (type >= 20 && type <= 24)
        return kAmbulanceVehicle;
    if (type == 28)
        return kGangster;
    return kNoStyle;
}

int32_t CQorRadar::StyleOf(const EPerson& person)
{
    // The mission's wish comes before the tests below, so a person it asks for shows as injured
    // whatever their life state or role.
    if (IsHighlightedByMission(person))
        return kInjured;
    const int32_t life = person.mLifeState;
    // Illness, contamination or role type 4 is enough to enter here, and the branch always
    // returns: such a person is either injured or, when carried, hidden, blocked or an animal,
    // without a style.
    if (life >= 1 || person.IsContaminated() || person.GetRoleType() == 4)
    {
        if (person.IsAnimal() || person.IsHidden() || person.IsInVehicle() || person.IsRescueDog() ||
            (person.GetFlags() & (kObjectFlagInvisible | kObjectFlagBlocked)) != 0)
            return kNoStyle;
        return kInjured;
    }
    // The branches below read the role without asking again, so a person without one must leave
    // here.
    if (person.GetRole() == nullptr)
        return kNoStyle;
    // the type of the freeplay observer watching the person (-1: none)
    const int32_t watched = person.mIncidentRole;
    const bool fleeing = person.mEscapeIcon != nullptr;
    if (person.IsGangster())
    {
        // Fleeing wins over being watched: a fleeing gangster with observer type 7 shows as a
        // gangster, not as a mission spot.
        if (fleeing)
            return kGangster;
        return watched == 7 || watched == 11 || watched == 12 ? kMissionSpot : kNoStyle;
    }
    if (person.IsAnimal())
        return watched == 10 || watched == 41 ? kGangster : kNoStyle;
    // Only squad members get past this block, so the ownership test and the department switch
    // below never see a civilian.
    if (!person.IsSquad())
    {
        if (fleeing || (person.IsCivilian() && person.GetRole()->IsZombie()))
            return kGangster;
        return watched == 16 ? kMissionSpot : kNoStyle;
    }
    if (IsNetworkGame() && IsOtherPlayers(person.GetOwner()))
        return kTeammatePerson;
    // The role's behaviour number gives a person's department, as the function type does for a
    // vehicle.
    switch (person.GetRole()->GetBehaviour())
    {
    case 1:
        return kFireDeptPerson;
    case 2:
        return kPolicePerson;
    case 3:
        return kAmbulancePerson;
    case 4:
        return kCivilProtectionPerson;
    default:
        return kNoStyle;
    }
}

// ---- Layout

bool CQorRadar::AcceptNode(UILoadContext& context)
{
    // A style name counts only while the context holds exactly one node; the same name at another
    // depth goes to the base class. ProcessAttribute makes the same test, and the two must agree
    // or an accepted node's attributes would end up in the wrong place.
    if (context.GetCount() == 1 && StyleOfNode(context.GetNewest()) != kNoStyle)
        return true;
    return CQorSlidingDialog::AcceptNode(context);
}

bool CQorRadar::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    const int32_t style = context.GetCount() == 1 ? StyleOfNode(context.GetNewest()) : kNoStyle;
    if (style == kNoStyle)
        return CQorSlidingDialog::ProcessAttribute(context, name, value);
    // The attributes land in the style's record, which CreateBlip reads when it makes an element.
    // An element that already exists keeps the look it was made with.
    BlipStyle& record = mStyles[static_cast<size_t>(style)];
    // A size from the layout is at least 1: "0" and "-5" both become 1.
    auto size = [value] { return std::max(ParseFloat(value), 1.0f); };
    if (BLWString::CompareNoCase(name, u"image") == 0)
        record.image = BLWString(value);
    else if (BLWString::CompareNoCase(name, u"imagewidth") == 0)
        record.imageWidth = size();
    else if (BLWString::CompareNoCase(name, u"imageheight") == 0)
        record.imageHeight = size();
    else if (BLWString::CompareNoCase(name, u"width") == 0)
        record.width = size();
    else if (BLWString::CompareNoCase(name, u"height") == 0)
        record.height = size();
    else if (BLWString::CompareNoCase(name, u"color") == 0 ||
             BLWString::CompareNoCase(name, u"imagecolor") == 0)
        record.colour.FromString(value);
    else
        return CQorSlidingDialog::ProcessAttribute(context, name, value);
    return true;
}

bool CQorRadar::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?radar.xml failed");
        return false;
    }
    mBox = Find(this, "radarbox");
    mDisplay = Find(this, "radardisplay");
    mClip = Find(this, "radar_clip");
    mBackground = Find(this, "radarbackground");
    mMap = dynamic_cast<UIStaticBitmap*>(Find(this, "radar_map"));
    mMapButton = FindButton(this, "radar_map_button");
    mOpen = Find(this, "btnOpen");
    mClose = Find(this, "btnClose");
    mFilterButtons[kShowPersons] = FindButton(this, "radar_men");
    mFilterButtons[kShowVehicles] = FindButton(this, "radar_vehicles");
    mFilterButtons[kShowFires] = FindButton(this, "radar_fires");
    mFilterButtons[kShowInjured] = FindButton(this, "radar_injuries");
    mSquare = Find(this, "radar_square");
    // The open button starts hidden because the panel starts open; ToggleOpenClosed and ReadState
    // swap the pair later.
    SetVisible(mOpen, false);

    const float w = UIRenderState::kVirtualWidth;
    SetSlide(w - kOpenFromRight, 0.0f, w - kClosedFromRight, 0.0f, kSlideTime, false);
    if (mMap != nullptr)
    {
        // The picture's size must be known before SetWorldBounds is called further down, since the
        // drawn rectangle is fitted into it.
        mMapWidth = mMap->GetWidth();
        mMapHeight = mMap->GetHeight();
    }
    for (int32_t filter = 0; filter < kFilterCount; ++filter)
        SetFilterPictures(filter);
    mLastRefresh = 0.0f;
    // These flags steer AddBlip and Purge. Mission spots are dropped outside freeplay, the two
    // landing and bridge spot styles stay until the blips are cleared, and fires are not merged,
    // so two fires side by side give two blips.
    mStyles[kMissionSpot].freeplayOnly = true;
    mStyles[kTfmbSpot].persistent = true;
    mStyles[kFgrbSpot].persistent = true;
    mStyles[kFire].merge = false;
    if (auto* headline = dynamic_cast<UIStaticText*>(Find(this, "text")))
        headline->SetTextId(BLWString(u"ID_HEADLINE_RADAR"));
    // a radar made after the map was loaded takes what the load said
    if (!mBoundsSet && g_mapFacts.boundsSet)
    {
        const float* bounds = g_mapFacts.bounds;
        // The bounds go first: a spot is projected when it is added, and it can be hidden again
        // only by a projection that gives exactly the same place.
        SetWorldBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        for (const kit::Vector& spot : g_mapFacts.bridgeSpots)
        {
            AddFgrbSpot(spot);
            SetFgrbSpotVisible(spot, false);
        }
    }
    else if (mBoundsSet)
        SetWorldBounds(mMaxX, mMaxY, mMinX, mMinY);
    // A picture this radar was already given wins over the one from the map load.
    if (mMapImagePath.IsEmpty())
        mMapImagePath = g_mapFacts.picture;
    // A copy is passed because SetMapImage assigns its argument to mMapImagePath itself.
    if (!mMapImagePath.IsEmpty())
        SetMapImage(BLWString(mMapImagePath));
    return true;
}

void CQorRadar::SetFilterPictures(int32_t filter)
{
    UIGeneralButton* button = mFilterButtons[static_cast<size_t>(filter)];
    if (button == nullptr)
        return;
    const auto& pictures = kFilterPictures[filter];
    // While on, the button rests on picture 0 and is pressed on picture 2; while off it is the
    // other way round. The hover picture stays the same.
    const bool on = mFilters[static_cast<size_t>(filter)];
    // off: rest and pressed swap
    button->SetStateImage(BLWString(on ? pictures[0] : pictures[2]), kUIStateNormal);
    button->SetStateImage(BLWString(pictures[1]), kUIStateHighlighted);
    button->SetStateImage(BLWString(on ? pictures[2] : pictures[0]), kUIStatePressed);
}

void CQorRadar::Clear()
{
    // The blips on the map and the pooled elements are separate lists, and an element is in one of
    // them at a time. Both must be emptied before the base class clears the tree that holds the
    // clip.
    ClearBlips();
    for (BlipStyle& style : mStyles)
    {
        for (UIStaticBitmap* element : style.pool)
        {
            // pooled elements stay children of the clip until here
            if (QORInterface::IsAttached(element))
                element->Detach();
            UIManager::DestroyElement(element);
        }
        style.pool.clear();
    }
    mBox = mDisplay = mClip = mBackground = mOpen = mClose = mSquare = nullptr;
    mMap = nullptr;
    mMapButton = nullptr;
    mFilterButtons.fill(nullptr);
    // With this off, the next Create takes its bounds and spots from g_mapFacts again.
    mBoundsSet = false;
    for (Bookmark& bookmark : mBookmarks)
        bookmark.valid = false;
    // Only the flags change here; Create sets the matching pictures once it has found the buttons.
    mFilters.fill(true);
    mMaxX = mMaxY = mMinX = mMinY = 0.0f;
    CQorSlidingDialog::Clear();
}

void CQorRadar::Hide()
{
    CQorSlidingDialog::Hide();
    // Update shows the square again when the panel is awake, open and no longer sliding.
    SetVisible(mSquare, false);
}

// ---- Projection

void CQorRadar::SetMapImage(const BLWString& path)
{
    mMapImagePath = path;
    if (mMap != nullptr)
        mMap->SetBitmap(path, false);
}

// Fits the world's rectangle into the map picture without stretching it and centres it in the side
// that is left over. A picture of 200 x 200 and a world of 4000 x 2000 give a drawn rectangle of
// 200 x 100 at offset (0, 50); a world of 2000 x 4000 gives 100 x 200 at offset (50, 0).
void CQorRadar::SetWorldBounds(float maxX, float maxY, float minX, float minY)
{
    mMaxX = maxX;
    mMaxY = maxY;
    mMinX = minX;
    mMinY = minY;
    mBoundsSet = true;
    const float worldHeight = maxY - minY;
    // A world or picture without height counts as square, which avoids a division by zero.
    mWorldAspect = worldHeight != 0.0f ? (maxX - minX) / worldHeight : 1.0f;
    const float mapAspect = mMapHeight != 0.0f ? mMapWidth / mMapHeight : 1.0f;
    if (mWorldAspect >= mapAspect)
    {
        mDrawWidth = mMapWidth;
        mDrawOffsetX = 0.0f;
        mDrawHeight = mWorldAspect != 0.0f ? mMapWidth / mWorldAspect : mMapHeight;
        mDrawOffsetY = (mMapHeight - mDrawHeight) * 0.5f;
    }
    else
    {
        mDrawHeight = mMapHeight;
        mDrawOffsetY = 0.0f;
        mDrawWidth = mWorldAspect * mMapHeight;
        mDrawOffsetX = (mMapWidth - mDrawWidth) * 0.5f;
    }
    if (mClip != nullptr)
    {
        // The clip takes the place of the drawn rectangle; PlaceBlip relies on this when it
        // subtracts the offsets.
        mClip->SetPosX(mDrawOffsetX, false, true);
        mClip->SetPosY(mDrawOffsetY, false, true);
        mClip->SetSize(mDrawWidth, mDrawHeight);
    }
}

// World y grows upwards and radar v downwards, hence the 1 minus. In a world from (0, 0) to (4000,
// 2000), drawn 200 x 100 at offset (0, 50), the point (1000, 500) gives u = 1000 * 200 / 4000 = 50
// and v = 0.75 * 100 + 50 = 125. An empty range gives the offset alone.
void CQorRadar::WorldToRadar(float x, float y, float& u, float& v) const
{
    const float width = mMaxX - mMinX;
    const float height = mMaxY - mMinY;
    u = width != 0.0f ? (x - mMinX) * mDrawWidth / width + mDrawOffsetX : mDrawOffsetX;
    v = height != 0.0f ? (1.0f - (y - mMinY) / height) * mDrawHeight + mDrawOffsetY : mDrawOffsetY;
}

// The way back from a point on the button to the world. With the drawn rectangle 200 x 100 at
// offset (0, 50) and a world of 4000 x 2000, (50, 125) gives the fractions 0.25 and 0.75 and so
// the world point (1000, 500). On false, x and y are left as they were.
bool CQorRadar::ButtonToWorld(float px, float py, float& x, float& y) const
{
    if (mMapButton == nullptr || mDrawWidth <= 0.0f || mDrawHeight <= 0.0f)
        return false;
    if (px < 0.0f || py < 0.0f || px > mMapButton->GetWidth() || py > mMapButton->GetHeight())
        return false;
    // The empty strips beside the drawn rectangle belong to the button but not to the world. The
    // right and bottom edges are outside, so both fractions stay below 1.
    if (px < mDrawOffsetX || px >= mDrawOffsetX + mDrawWidth || py < mDrawOffsetY ||
        py >= mDrawOffsetY + mDrawHeight)
        return false;
    const float fx = (px - mDrawOffsetX) / mDrawWidth;
    const float fy = (py - mDrawOffsetY) / mDrawHeight;
    x = mMinX + (mMaxX - mMinX) * fx;
    y = mMaxY - (mMaxY - mMinY) * fy;
    return true;
}

// Takes the mouse position less the corner of the button's screen rectangle, which makes it a
// point on the button for ButtonToWorld. False means the mouse is off the drawn map or there is
// nothing to ask.
bool CQorRadar::MouseToWorld(float& x, float& y) const
{
    const UIManager* manager = UIManager::GetInstance();
    if (manager == nullptr || mMapButton == nullptr)
        return false;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    manager->GetMousePosition(mouseX, mouseY);
    UIRenderState state;
    mMapButton->GetRenderState(state);
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    state.GetScreenRect(left, top, width, height);
    return ButtonToWorld(mouseX - left, mouseY - top, x, y);
}

// Makes the same test as MouseToWorld for a point the caller supplies, in the units of the
// button's screen rectangle. The world point is worked out only for the yes or no and then
// dropped.
bool CQorRadar::IsOverMap(float pointX, float pointY) const
{
    if (mMapButton == nullptr)
        return false;
    UIRenderState state;
    mMapButton->GetRenderState(state);
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    state.GetScreenRect(left, top, width, height);
    float x = 0.0f;
    float y = 0.0f;
    return ButtonToWorld(pointX - left, pointY - top, x, y);
}

// ---- Blips

void CQorRadar::AddBlip(const kit::Vector& position, int32_t style, bool blink)
{
    if (style < 0 || style >= kStyleCount)
        return;
    const BlipStyle& record = mStyles[static_cast<size_t>(style)];
    // Drops the blip before any search or creation, so such a style leaves no trace outside
    // freeplay.
    if (record.freeplayOnly && !IsFreeplay())
        return;
    float u = 0.0f;
    float v = 0.0f;
    WorldToRadar(position.x, position.y, u, v);
    if (record.merge)
    {
        for (Blip& blip : mBlips)
        {
            if (blip.style != style)
                continue;
            // Measured against where the blip stands now, not against its new target: x and y do
            // not change until Purge, so the order of the objects does not shift the merge range
            // during a pass.
            const float distance = std::hypot(blip.x - u, blip.y - v);
            if (distance >= kMergeDistance)
                continue;
            // This keeps the blip through the coming Purge, even when the object below turns out
            // not to be the nearest one.
            blip.seen = true;
            // A blink request starts the blink and takes the blip over: with nearest at 0, no
            // later object of this pass can be closer and pull the target away. A blip that blinks
            // already keeps its phase.
            if (blink && !blip.blinking)
            {
                blip.blinking = true;
                blip.blinkStart = Now();
                blip.nearest = 0.0f;
                blip.targetX = u;
                blip.targetY = v;
            }
            else if (distance < blip.nearest)
            {
                // Refresh sets nearest to a huge value, so the first object in range becomes the
                // target and only a closer one replaces it. With objects at distances 3 and then
                // 1, the blip moves to the second.
                blip.nearest = distance;
                blip.targetX = u;
                blip.targetY = v;
            }
            // The first blip of the style in range takes the object; the search does not look for
            // a closer blip.
            return;
        }
    }
    CreateBlip(u, v, style, blink);
}

void CQorRadar::PlaceBlip(UIElement* element, float u, float v) const
{
    // blips are children of the clip, which starts at the drawn
    // rectangle's corner: radar units less that corner are the clip's
    Place(element, u - mDrawOffsetX, v - mDrawOffsetY);
}

// Takes an element from the style's pool or makes one, then adds the blip record. When no element
// can be made, no record is added either.
void CQorRadar::CreateBlip(float u, float v, int32_t style, bool blink)
{
    BlipStyle& record = mStyles[static_cast<size_t>(style)];
    UIStaticBitmap* element = nullptr;
    if (!record.pool.empty())
    {
        // A pooled element is already sized, coloured and attached to the clip, so it needs only
        // to be shown and placed. Pools are kept per style for this reason.
        element = record.pool.back();
        record.pool.pop_back();
    }
    else
    {
        if (mClip == nullptr || mClip->AsContainer() == nullptr)
            return;
        UIBase* made = UIManager::CreateElement("UIStaticBitmap", true);
        element = dynamic_cast<UIStaticBitmap*>(made);
        if (element == nullptr)
        {
            // Something was made but is not a static bitmap, so it is destroyed here, as nothing
            // else would hold it.
            UIManager::DestroyElement(made);
            return;
        }
        element->SetSize(record.width, record.height);
        if (record.imageWidth > 0.0f)
            element->SetImageWidth(record.imageWidth);
        if (record.imageHeight > 0.0f)
            element->SetImageHeight(record.imageHeight);
        element->SetImageColor(record.colour);
        if (!record.image.IsEmpty())
            element->SetBitmap(record.image, false);
        // Blips lie over the map, and a blip that could be picked would take the clicks meant for
        // the map button.
        element->SetCanBePicked(false);
        element->Attach(mClip->AsContainer());
        // behind the view marker, except fires
        if (style != kFire && mSquare != nullptr)
            while (element->MoveBackward())
            {
            }
    }
    element->Show();
    PlaceBlip(element, u, v);
    Blip blip;
    blip.element = element;
    blip.style = style;
    blip.x = blip.targetX = u;
    blip.y = blip.targetY = v;
    blip.blinking = blink;
    blip.blinkStart = Now();
    // A new blip counts as seen, or the Purge at the end of the same refresh would take it away at
    // once. Its nearest of 0 keeps it in place for the rest of that pass.
    blip.seen = true;
    blip.nearest = 0.0f;
    blip.active = true;
    mBlips.push_back(blip);
}

// Finds the spot by comparing floats exactly. That works because the blip's place came from the
// same projection of the same position; a position that differs slightly, or changed bounds, would
// find nothing.
void CQorRadar::SetSpotVisible(const kit::Vector& position, int32_t style, bool visible)
{
    float u = 0.0f;
    float v = 0.0f;
    WorldToRadar(position.x, position.y, u, v);
    for (Blip& blip : mBlips)
    {
        if (blip.style != style || blip.x != u || blip.y != v)
            continue;
        // The blink starts from its beginning only when it was off, so repeated calls do not
        // disturb its rhythm.
        if (visible && !blip.blinking)
            blip.blinkStart = Now();
        // A hidden spot must not blink either, or Refresh would show it again in its next blink
        // phase.
        blip.blinking = visible;
        SetVisible(blip.element, visible);
    }
}

void CQorRadar::SendPing(float x, float y, int32_t player)
{
    // the network's share; the ping shows here through the ping hook
    SendRadarPing(x, y, player);
}

void CQorRadar::AddPing(float x, float y)
{
    // The blip blinks for kBlinkDuration and is kept that long although no object offers it again.
    // After that, the next full refresh finds it neither seen nor blinking and removes it.
    AddBlip(kit::Vector(x, y, 0.0f), kPing, true);
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample2DLocal(BLWString(kPingSound), false);
}

// Destroys the elements instead of returning them to the pools, unlike Purge.
void CQorRadar::ClearBlips()
{
    for (Blip& blip : mBlips)
        if (blip.element != nullptr)
        {
            if (QORInterface::IsAttached(blip.element))
                blip.element->Detach();
            UIManager::DestroyElement(blip.element);
        }
    mBlips.clear();
}

// ---- Refresh

void CQorRadar::Refresh()
{
    // Blinking runs in each call so that it stays smooth; the scene is walked only once per
    // kRefreshInterval.
    const float now = Now();
    for (Blip& blip : mBlips)
    {
        if (!blip.active || !blip.blinking)
            continue;
        const float t = now - blip.blinkStart;
        // The remainder of the time within one period decides: the blip shows in the first
        // kBlinkOn of each period and is hidden in the rest. Persistent styles never run out of
        // time here.
        if (t < kBlinkDuration || mStyles[static_cast<size_t>(blip.style)].persistent)
            SetVisible(blip.element, std::fmod(t, kBlinkPeriod) < kBlinkOn);
        else
        {
            // The blink may end in a dark phase, so the blip is shown once more.
            blip.blinking = false;
            SetVisible(blip.element, true);
        }
    }
    // The second test covers a clock that has gone back: without it, the radar would wait until
    // the old time was reached again.
    if (now - mLastRefresh < kRefreshInterval && now >= mLastRefresh)
        return;
    mLastRefresh = now;
    for (Blip& blip : mBlips)
    {
        // Each pass starts with no blip seen. RefreshObjects then marks those that objects still
        // support, and Purge removes the others, so these three steps must keep their order.
        blip.seen = false;
        blip.nearest = 1e12f;
    }
    RefreshObjects();
    Purge();
}

void CQorRadar::RefreshObjects()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EScene::ActorMap* vehicles = scene->GetMapOfKind(kVehicleKind);
    if (vehicles != nullptr)
        for (const auto* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
        {
            const EVehicle* vehicle = EActor::AsVehicle(node->mValue);
            if (vehicle == nullptr)
                continue;
            const int32_t style = StyleOf(*vehicle);
            // The vehicle filter does not cover civil vehicles: with the filter off, one that has
            // a style still shows.
            if (style != kNoStyle && (vehicle->IsCivilVehicle() || mFilters[kShowVehicles]))
                AddBlip(vehicle->GetPosition(), style, false);
        }
    const EScene::ActorMap* persons = scene->GetMapOfKind(kPersonKind);
    if (persons != nullptr)
        for (const auto* node = persons->First(); node != nullptr; node = persons->Next(node))
        {
            const EPerson* person = EActor::AsPerson(node->mValue);
            // Hidden persons are skipped before StyleOf, which would otherwise return injured for
            // one the mission asks for.
            if (person == nullptr || person->IsHidden())
                continue;
            const int32_t style = StyleOf(*person);
            if (style == kNoStyle)
                continue;
            // The life state picks the filter, not the style. Someone contaminated but with a life
            // state below 1 has the injured style and yet is not under the injured filter.
            if (person->mLifeState >= 1)
            {
                if (mFilters[kShowInjured])
                    AddBlip(person->GetPosition(), style, false);
            }
            else if (person->IsSquad())
            {
                if (mFilters[kShowPersons])
                    AddBlip(person->GetPosition(), style, false);
            }
            else if (const EVehicle* car = person->IsGangster() ? person->GetVehicle() : nullptr;
                     car != nullptr && car->IsCivilVehicle() && !car->IsHidden())
                // a gangster driving off shows where the car is
                AddBlip(car->GetPosition(), style, false);
            else
                AddBlip(person->GetPosition(), style, false);
        }
    RefreshGenericObjects(*scene);
    RefreshLandingSpots(*scene);
}

void CQorRadar::RefreshGenericObjects(EScene& scene)
{
    const bool freeplay = IsFreeplay();
    // Outside freeplay the mission's counters tell whether the walk over the generic objects is
    // worth doing.
    if (!freeplay)
    {
        // a campaign mission without such things on its map skips the pass
        const QOR::Game* game = QOR::Game::GetInstance();
        const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
        if (mission == nullptr)
            return;
        int32_t things = 0;
        // The counters are added up, so one thing of any of these kinds is enough for the pass to
        // run.
        for (const char* counter :
             {"Usable Objects", "Injured Persons Blocked", "AreaLights", "Burning Houses", "Burning Objects"})
            things += mission->GetCounter(counter);
        if (things <= 0)
            return;
    }
    const EScene::ActorMap& objects = scene.GetGenericObjects();
    for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        const EGenericObject* object = EActor::AsGenericObject(node->mValue);
        // persons and vehicles had their passes
        if (object == nullptr || object->GetType() == kVehicleKind || object->GetType() == kPersonKind)
            continue;
        if (object->IsBurning())
        {
            // A burning object is done here even with the fire filter off; it does not go on to
            // show as something else.
            if (mFilters[kShowFires])
                AddBlip(object->GetPosition(), kFire, false);
            continue;
        }
        // the link flag is the blocker trait: a person is trapped under the
        // object, and pulling it away frees the person
        const bool blocker = object->mHasLink;
        const bool pullable = object->HasFlags(kObjectFlagPullable);
        // In freeplay a trapped person shows whatever the injured filter says; a campaign mission
        // asks the filter. An area light asks for a blink in each pass, so AddBlip starts its
        // blink again once it has run out.
        if (freeplay)
        {
            // an incident's usable object, or one its observer watches
            const int32_t watched = object->mIncidentRole;
            // Observer type 30 is enough alone; the link flag or type 5 counts only together with
            // the usable flag.
            if (((object->mHasLink || watched == 5) && object->HasFlags(kObjectFlagUsable)) || watched == 30)
                AddBlip(object->GetPosition(), kMissionSpot, false);
            else if (blocker && pullable)
                AddBlip(object->GetPosition(), kInjured, false);
        }
        else if (object->mIsAreaLight && !object->IsHidden())
            AddBlip(object->GetPosition(), kBorder, true);
        else if (blocker && pullable && !object->HasFlags(kObjectFlagRecoverable) &&
                 !object->HasFlags(kObjectFlagCarryableByBulldozer) && mFilters[kShowInjured])
            AddBlip(object->GetPosition(), kInjured, false);
    }
    // the objects the running incidents point to
    if (const EFreeplay* controller = freeplay ? EFreeplay::GetController() : nullptr)
        for (const EGenericObject* target : controller->CollectEventTargets())
            AddBlip(target->GetPosition(), kMissionSpot, false);
}

void CQorRadar::RefreshLandingSpots(EScene& scene)
{
    // a fire boat or a boat transporter at the head of the selection shows
    // where it may land
    const EScene::Selection& selection = scene.GetSelection();
    // Only the first of the selected actors is asked; a boat further back in the selection shows
    // no landing places.
    const EVehicle* vehicle = selection.empty() ? nullptr : EActor::AsVehicle(selection.front());
    const int32_t type = vehicle != nullptr ? vehicle->GetFunctionType() : 0;
    if (type != 12 && type != 13)
        return;
    const EScene::ActorMap* points = scene.GetMapOfKind(kActorWaitingPoint);
    if (points == nullptr)
        return;
    for (const auto* node = points->First(); node != nullptr; node = points->Next(node))
    {
        const auto* point = static_cast<const EWaitingPoint*>(node->mValue);
        // Type 12 goes with points of kind 7 and type 13 with points of kind 6. The style is
        // persistent, so these blips outlast the pass, and a point offered again merges into its
        // standing blip.
        if (point != nullptr && point->IsActive() && point->mKind == (type == 12 ? 7 : 6))
            AddBlip(point->GetPosition(), kTfmbSpot, false);
    }
}

// Ends a refresh: kept blips move to the target chosen in AddBlip, and the others give their
// element back to the pool of their style.
void CQorRadar::Purge()
{
    for (auto it = mBlips.begin(); it != mBlips.end();)
    {
        Blip& blip = *it;
        if (blip.seen || blip.blinking || mStyles[static_cast<size_t>(blip.style)].persistent)
        {
            // The move waits until here so that all objects of the pass were measured against the
            // same old place.
            blip.x = blip.targetX;
            blip.y = blip.targetY;
            if (blip.element != nullptr)
                PlaceBlip(blip.element, blip.x, blip.y);
            ++it;
            continue;
        }
        if (blip.element != nullptr)
        {
            // The element stays attached to the clip while pooled, so it must be hidden or it
            // would remain on the map.
            blip.element->Hide();
            mStyles[static_cast<size_t>(blip.style)].pool.push_back(blip.element);
        }
        // Erase returns the next blip, which is why the loop head does not step on by itself.
        it = mBlips.erase(it);
    }
}

// ---- Per frame

void CQorRadar::Update()
{
    CQorSlidingDialog::Update();
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without bounds nothing can be projected, and without a mission there is nothing to show.
    if (!mBoundsSet || game == nullptr || game->GetMission() == nullptr)
        return;
    if (IsOpen() && !IsSleeping())
        Refresh();
    // The square waits for the slide to end, so it does not appear while the panel is still moving
    // in.
    if (IsOpen() && !IsSleeping() && !IsSliding() && mSquare != nullptr && mSquare->IsSleeping())
        mSquare->Show();
    if (!IsOpen())
        return;
    UpdateViewMarker();
}

void CQorRadar::UpdateViewMarker()
{
    const EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Kept in a member because MoveCameraTo measures the camera's offset from this point.
    mCameraFocus = camera->GetLookAtPoint();
    // the marker follows the camera only while it looks inside the map's
    // camera bounds
    const EPolygon& bounds = scene->GetEffectiveBounds();
    // Fewer than three points make no area, so the marker then follows the camera everywhere.
    if (bounds.GetPointCount() >= 3 && !bounds.IsPointInside(mCameraFocus.x, mCameraFocus.y))
        return;
    float u = 0.0f;
    float v = 0.0f;
    WorldToRadar(mCameraFocus.x, mCameraFocus.y, u, v);
    // One turn is added or taken off, which brings a yaw of -30 to 330 and one of 370 to 10.
    float yaw = camera->GetOrientation().x;
    if (yaw < 0.0f)
        yaw += 360.0f;
    else if (yaw > 360.0f)
        yaw -= 360.0f;
    // the offset turns about the vertical axis as the world does; the map's
    // y runs downwards, so on the map it turns the way the marker's picture
    // turns about its top-left corner, and the picture's middle stays on the
    // camera's point
    const float radians = yaw * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // At yaw 0 this adds (-16, -16) and at yaw 90 (-16, +16), so the corner travels around the
    // point while the middle stays on it.
    u += kMarkerOffset * c + kMarkerOffset * s;
    v += kMarkerOffset * c - kMarkerOffset * s;
    // the camera was moved by the radar in this frame: the marker stays
    // until the game has taken the move
    const QOR::Game* game = QOR::Game::GetInstance();
    // Leaving here also holds back the next drag step below, so the camera is not moved again
    // until the game has cleared the flag.
    if (game != nullptr && game->IsCameraMovedByRadar())
        return;
    // Keeps the marker's corner at least one unit inside the right and bottom edges of the drawn
    // rectangle. The left and top edges are not limited.
    v = std::min(v, mDrawOffsetY + mDrawHeight - 1.0f);
    u = std::min(u, mDrawOffsetX + mDrawWidth - 1.0f);
    if (mDisplay != nullptr)
    {
        mDisplay->SetRotation(yaw);
        mDisplay->SetPosX(u, false, true);
        mDisplay->SetPosY(v, false, true);
    }
    // The button's state is read each frame and not its event, so the camera keeps following the
    // mouse while the button is held. Ctrl is left out because a press with it sends a ping.
    if (mMapButton != nullptr && mMapButton->GetState() == kUIStatePressed && !IsCtrlDown())
        MoveCamera();
}

void CQorRadar::MoveCamera()
{
    float x = 0.0f;
    float y = 0.0f;
    if (MouseToWorld(x, y))
        MoveCameraTo(x, y);
}

// Moves the camera so that it looks at the given world point. It relies on mCameraFocus matching
// the camera's present position, which UpdateViewMarker sees to before it calls MoveCamera.
bool CQorRadar::MoveCameraTo(float x, float y)
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return false;
    // a point off the camera bounds goes to the nearest point of their
    // outline; without an outline nothing moves. A map without camera
    // bounds (fewer than three points) has no outside, as for the view
    // marker and the camera control.
    const EPolygon& bounds = scene->GetEffectiveBounds();
    if (bounds.GetPointCount() >= 3 && !bounds.IsPointInside(x, y))
    {
        kit::Vector nearest;
        // Also fills nearest, which replaces the point below; without a distance, nearest holds
        // nothing to go to.
        if (bounds.GetDistance(kit::Vector(x, y, 0.0f), true, &nearest) == EPolygon::kNoDistance)
            return false;
        x = nearest.x;
        y = nearest.y;
    }
    // the camera keeps its offset from the point it looks at, and so its
    // height
    const kit::Vector offset = camera->GetPosition() - mCameraFocus;
    // A camera at (100, 50, 80) that looks at (100, 90, 0) has the offset (0, -40, 80); a click on
    // (500, 300) puts it at (500, 260, 80).
    camera->SetPosition(kit::Vector(x + offset.x, y + offset.y, mCameraFocus.z + offset.z));
    camera->MarkChanged();
    // Set by hand so that another move before the next marker update measures its offset from the
    // new point.
    mCameraFocus = kit::Vector(x, y, mCameraFocus.z);
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        // UpdateViewMarker reads this flag and leaves the marker alone while it is set.
        game->SetCameraMovedByRadar(true);
        game->UpdateCameraControl(1.0f, true);
    }
    return true;
}

bool CQorRadar::IsCtrlDown() const
{
    const InputManager* input = InputManager::GetInstance();
    return input != nullptr && input->IsCtrlDown();
}

// ---- Input

void CQorRadar::PingAtMouse()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // Outside network games the click has no effect, although OnEvent still consumes it.
    if (game == nullptr || !IsNetworkGameType(game->GetGameType()))
        return;
    float x = 0.0f;
    float y = 0.0f;
    if (MouseToWorld(x, y))
        SendPing(x, y, -1);
}

void CQorRadar::ToggleFilter(int32_t filter)
{
    // Nothing is removed at once: at the next full refresh the filtered objects are no longer
    // offered, and Purge takes their blips away.
    mFilters[static_cast<size_t>(filter)] = !mFilters[static_cast<size_t>(filter)];
    SetFilterPictures(filter);
}

void CQorRadar::ToggleOpenClosed()
{
    if (IsOpen())
    {
        // Hidden before the slide starts, so it does not travel along with the panel; Update
        // brings it back after the panel has slid in.
        SetVisible(mSquare, false);
        SlideOut();
        SetVisible(mOpen, true);
        SetVisible(mClose, false);
    }
    else
    {
        SlideIn(0.0f);
        SetVisible(mOpen, false);
        SetVisible(mClose, true);
    }
}

bool CQorRadar::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    // This must come first: any of the buttons may be null when the layout lacks it, and a null
    // source would then match it.
    if (source == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    if (source == mMapButton)
    {
        // A press without Ctrl goes on to the base class; UpdateViewMarker moves the camera from
        // the button's pressed state.
        if ((kind == kUIEventPress || kind == kUIEventMiddlePress) && IsCtrlDown())
        {
            PingAtMouse();
            return true;
        }
        if (kind == kUIEventRightPress)
        {
            float x = 0.0f;
            float y = 0.0f;
            if (MouseToWorld(x, y))
                if (QOR::Game* game = QOR::Game::GetInstance())
                {
                    // The map gives only x and y, so the height is taken from the ground at that
                    // place.
                    const float z = GetGroundHeightAt(kit::Vector(x, y, 0.0f));
                    game->OnRadarClick(kit::Vector(x, y, z));
                }
            // The right press is consumed even when it hit an empty strip beside the drawn map.
            return true;
        }
    }
    if (kind == kUIEventPress)
        for (int32_t filter = 0; filter < kFilterCount; ++filter)
            if (source == mFilterButtons[static_cast<size_t>(filter)])
            {
                ToggleFilter(filter);
                return true;
            }
    // Opening and closing act on release, the filters above on press.
    if (kind == kUIEventRelease && (source == mOpen || source == mClose))
    {
        ToggleOpenClosed();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---- Bookmarks

bool CQorRadar::SetBookmark(int32_t index)
{
    if (index < 0 || index >= kBookmarkCount)
        return false;
    const EScene* scene = EScene::GetInstance();
    const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    Bookmark& bookmark = mBookmarks[static_cast<size_t>(index)];
    if (camera != nullptr)
    {
        bookmark.position = camera->GetPosition();
        bookmark.orientation = camera->GetOrientation();
    }
    bookmark.extra = kit::Vector(0.0f, 0.0f, 1.0f, 1.0f);
    bookmark.valid = true;
    return true;
}

bool CQorRadar::GoToBookmark(int32_t index)
{
    // The index is tested before the array is read, and an unset bookmark gives false without
    // touching the camera.
    if (index < 0 || index >= kBookmarkCount || !mBookmarks[static_cast<size_t>(index)].valid)
        return false;
    if (EScene* scene = EScene::GetInstance())
    {
        const Bookmark& bookmark = mBookmarks[static_cast<size_t>(index)];
        // Flights still waiting are dropped, so the camera goes straight to the bookmark.
        scene->ClearCameraFlights();
        scene->AddCameraFlight(bookmark.position, bookmark.orientation, kBookmarkFlight, false, false);
    }
    return true;
}

bool CQorRadar::ClearBookmark(int32_t index)
{
    if (index < 0 || index >= kBookmarkCount || !mBookmarks[static_cast<size_t>(index)].valid)
        return false;
    // Only the flag goes; the stored position stays until SetBookmark or ReadState writes over it.
    mBookmarks[static_cast<size_t>(index)].valid = false;
    return true;
}

// ---- Save state

bool CQorRadar::WriteState(EArchive* archive)
{
    DefaultRadar record;
    record.mOpen = IsOpen();
    for (int32_t i = 0; i < kBookmarkCount; ++i)
    {
        const Bookmark& bookmark = mBookmarks[static_cast<size_t>(i)];
        record.mBookmarks[i].mPosition = bookmark.position;
        record.mBookmarks[i].mOrientation = bookmark.orientation;
        record.mBookmarks[i].mExtra = bookmark.extra;
        record.mBookmarks[i].mValid = bookmark.valid;
    }
    return record.SerializeTo(archive);
}

bool CQorRadar::ReadState(EArchive* archive)
{
    // read whole first: a short or damaged block changes nothing
    DefaultRadar record;
    if (!record.SerializeFrom(archive))
        return false;
    // The panel jumps to its saved place without a slide, and the two buttons are set to match.
    if (record.mOpen)
        SnapOpen();
    else
        SnapClosed();
    SetVisible(mOpen, !record.mOpen);
    SetVisible(mClose, record.mOpen);
    for (int32_t i = 0; i < kBookmarkCount; ++i)
    {
        Bookmark& bookmark = mBookmarks[static_cast<size_t>(i)];
        bookmark.position = record.mBookmarks[i].mPosition;
        bookmark.orientation = record.mBookmarks[i].mOrientation;
        bookmark.extra = record.mBookmarks[i].mExtra;
        bookmark.valid = record.mBookmarks[i].mValid;
    }
    return true;
}

// ---- Hooks

void CQorRadar::InstallHooks()
{
    // Each handler looks the radar up when it is called, so the hooks stay valid while radars come
    // and go.
    SessionHooks& session = GetSessionHooks();
    session.setRadarPicture = [](const BLWString& picture)
    {
        // Stored before the radar is asked, so the picture is kept even when no radar exists yet.
        g_mapFacts.picture = picture;
        if (CQorRadar* radar = GetInstance())
            radar->SetMapImage(picture);
    };
    session.addRadarMarker = [](const kit::Vector& position)
    {
        if (CQorRadar* radar = GetInstance())
            radar->AddMissionSpot(position);
    };
    // a bridge install point of the loaded map: its spot, hidden until a
    // unit that can use it is selected
    session.addRadarArea = [](const OrientedBox& area)
    {
        // The centre is the spot's key: the same point must be given later to show or hide it.
        g_mapFacts.bridgeSpots.push_back(area.GetCenter());
        if (CQorRadar* radar = GetInstance())
        {
            radar->AddFgrbSpot(area.GetCenter());
            radar->SetFgrbSpotVisible(area.GetCenter(), false);
        }
    };
    SceneAppHooks& scene = GetSceneAppHooks();
    scene.setRadarWorldBounds = [](float maxX, float maxY, float minX, float minY)
    {
        // Bounds that repeat the stored ones keep the spots gathered so far; different bounds mean
        // another map, and its old spots are dropped.
        const float bounds[4] = {maxX, maxY, minX, minY};
        // another map: its spots come after its bounds
        if (!g_mapFacts.boundsSet || !std::equal(bounds, bounds + 4, g_mapFacts.bounds))
            g_mapFacts.bridgeSpots.clear();
        std::copy(bounds, bounds + 4, g_mapFacts.bounds);
        g_mapFacts.boundsSet = true;
        if (CQorRadar* radar = GetInstance())
            radar->SetWorldBounds(maxX, maxY, minX, minY);
    };
    // the scene names the spot by its place: a waiting point's or a bridge
    // install point's, never both
    scene.setRadarMarker = [](const kit::Vector& position, bool shown)
    {
        if (CQorRadar* radar = GetInstance())
        {
            // Both styles are asked, and the one without a blip at exactly this place does
            // nothing.
            radar->SetTfmbSpotVisible(position, shown);
            radar->SetFgrbSpotVisible(position, shown);
        }
    };
    GetGameHooks().pingRadar = [](const kit::Vector& position)
    {
        if (CQorRadar* radar = GetInstance())
            radar->AddMark(position);
    };
    GetRadarPingHooks().addPing = [](float x, float y)
    {
        if (CQorRadar* radar = GetInstance())
            radar->AddPing(x, y);
    };
    // the save body's radar record: the in-game radar's, else the stand-in
    // state that keeps what a load read
    ScenePartHooks& parts = GetScenePartHooks();
    parts.radar.write = [](EArchive* archive)
    {
        if (CQorRadar* radar = GetInstance())
            return radar->WriteState(archive);
        // Without a radar, a load followed by a save passes the bookmarks and the open state
        // through unchanged.
        return g_standInState.SerializeTo(archive);
    };
    parts.radar.read = [](EArchive* archive)
    {
        if (CQorRadar* radar = GetInstance())
            return radar->ReadState(archive);
        return g_standInState.SerializeFrom(archive);
    };
    // the controller's section keeps the same record at its own place
    GetSaveGameHooks().radar = parts.radar;
    GetClickHooks().updateCapturedCursor = [] { UpdateCapturedCursor(); };
}

void CQorRadar::UpdateCapturedCursor()
{
    ClickHooks& clicks = GetClickHooks();
    // The default picture is set first and the armed command's picture below replaces it. Without
    // this step, that picture would remain after the mouse has left the map.
    if (clicks.showDefaultCursor)
        clicks.showDefaultCursor();
    float x = 0.0f;
    float y = 0.0f;
    if (clicks.cursorPosition)
    {
        // the cursor answers screen pixels; the radar lies in GUI units
        clicks.cursorPosition(&x, &y);
        x = UIScreenToVirtualX(x);
        y = UIScreenToVirtualY(y);
    }
    else if (const UIManager* manager = UIManager::GetInstance())
        manager->GetMousePosition(x, y);
    const CQorRadar* radar = GetInstance();
    // The radar must be open, because IsOverMap alone looks only at the button's rectangle.
    if (radar != nullptr && radar->IsOpen() && radar->IsOverMap(x, y))
    {
        const CommandBarHooks& bar = GetCommandBarHooks();
        const ECommand* armed = bar.armedCommand ? bar.armedCommand() : nullptr;
        // Only these two commands have a picture here, since they can take a point on the map as
        // their target. The temporary string lives until the call ends, so its pointer holds long
        // enough.
        if (armed != nullptr &&
            (armed->GetName().EqualsNoCase("MoveTo") || armed->GetName().EqualsNoCase("FlyTo")) &&
            !armed->GetCursorPath().IsEmpty() && clicks.setCursorImage)
            clicks.setCursorImage(BLString(armed->GetCursorPath().GetText()).GetText(), -1);
    }
    const CQorNavigator* navigator = CQorNavigator::GetInstance();
    // The look-up at the cursor runs wherever the mouse is, not only over the radar, as long as
    // the navigator is open.
    if (navigator != nullptr && navigator->IsOpen())
    {
        if (CQorActions* actions = CQorActions::GetInstance())
            actions->LookUpAtCursor(x, y, false);
    }
}

void CQorRadar::RemoveHooks()
{
    GetClickHooks().updateCapturedCursor = nullptr;
    SessionHooks& session = GetSessionHooks();
    session.setRadarPicture = nullptr;
    session.addRadarMarker = nullptr;
    session.addRadarArea = nullptr;
    GetSceneAppHooks().setRadarWorldBounds = nullptr;
    GetSceneAppHooks().setRadarMarker = nullptr;
    GetGameHooks().pingRadar = nullptr;
    GetRadarPingHooks().addPing = nullptr;
    // An empty part replaces both handlers, reading and writing, in one step.
    GetScenePartHooks().radar = SceneArchivePart();
    GetSaveGameHooks().radar = SceneArchivePart();
    // The kept data goes with the hooks, so a later installation does not start with the
    // bookmarks, bounds or spots of an earlier map.
    g_standInState.Reset();
    g_mapFacts = MapFacts();
}

bool CQorRadar::HooksInstalled()
{
    // True only if each hook is set; one that was cleared elsewhere makes the whole answer false.
    const SessionHooks& session = GetSessionHooks();
    const SceneAppHooks& scene = GetSceneAppHooks();
    return session.setRadarPicture && session.addRadarMarker && session.addRadarArea &&
           scene.setRadarWorldBounds && scene.setRadarMarker && GetGameHooks().pingRadar &&
           GetRadarPingHooks().addPing && GetScenePartHooks().radar.IsInstalled() &&
           GetSaveGameHooks().radar.IsInstalled() && GetClickHooks().updateCapturedCursor;
}
